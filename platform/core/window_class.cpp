/*
 * Keeps one table of window classes and a second that ties window handles to class keys.
 * Registering copies the caller's values and names; later calls go from handle to key to class, so
 * the windows of a class share one record. Each public function holds the registry's lock while it
 * uses the tables. A window has to be tied to a registered class with SetWindowClass before class
 * values can be reached through it.
 */
#include "platform/core/window_class.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/core/messages.h"
#include "platform/core/winerror.h"

namespace {

std::string Key(const std::string& name) {
  std::string k = name;
  std::transform(k.begin(), k.end(), k.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return k;
}

// The pointers in wc lead into name and menu of the same record, so a copied Class would still
// point at the strings of the first. std::map does not move its elements, which keeps these
// pointers valid until the entry is erased.
struct Class {
  WNDCLASS wc;
  std::string name;  // as registered; wc.lpszClassName points here
  std::string menu;
  bool hasMenuName = false;
  ATOM atom = 0;
};

struct Registry {
  std::mutex lock;
  std::map<std::string, Class> classes;  // by lower-case name
  std::map<HWND, std::string> windows;   // window -> class key
  ATOM nextAtom = 0xC000;
};

Registry& TheRegistry() {
  static Registry r;
  return r;
}

// The class of a live window, or null. Called under the lock.
Class* ClassOf(Registry& r, HWND hwnd) {
  auto w = r.windows.find(hwnd);
  if (w == r.windows.end()) return nullptr;
  // IsWindow runs here with the lock held, and the mutex is not recursive, so it must not call
  // back into this registry.
  if (!IsWindow(hwnd)) {
    r.windows.erase(w);
    return nullptr;
  }
  auto c = r.classes.find(w->second);
  // Unregistering a class leaves its windows' keys in place; they find nothing until the same name
  // is registered again.
  return c == r.classes.end() ? nullptr : &c->second;
}

// Reading and writing share this one mapping from index to member. The style is left to the
// callers because it is a UINT: a write through a wider ULONG_PTR would spill into the next
// member.
ULONG_PTR* Slot(WNDCLASS& wc, int index) {
  switch (index) {
    case GCLP_HBRBACKGROUND:
      return reinterpret_cast<ULONG_PTR*>(&wc.hbrBackground);
    case GCLP_HCURSOR:
      return reinterpret_cast<ULONG_PTR*>(&wc.hCursor);
    case GCLP_HICON:
      return reinterpret_cast<ULONG_PTR*>(&wc.hIcon);
    default:
      return nullptr;
  }
}

}  // namespace

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !*wc->lpszClassName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  const std::string key = Key(wc->lpszClassName);
  if (r.classes.count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  Class& c = r.classes[key];
  c.wc = *wc;
  c.name = wc->lpszClassName;
  c.wc.lpszClassName = c.name.c_str();
  // A menu given by number (MAKEINTRESOURCE) is kept as it is.
  if (wc->lpszMenuName && reinterpret_cast<std::uintptr_t>(wc->lpszMenuName) > 0xFFFF) {
    c.menu = wc->lpszMenuName;
    c.hasMenuName = true;
    c.wc.lpszMenuName = c.menu.c_str();
  }
  c.atom = r.nextAtom++;
  return c.atom;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR name, WNDCLASS* wc) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  auto it = name ? r.classes.find(Key(name)) : r.classes.end();
  if (it == r.classes.end()) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (wc) *wc = it->second.wc;
  return TRUE;
}

BOOL UnregisterClass(LPCSTR name, HINSTANCE) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  if (!name || r.classes.erase(Key(name)) == 0) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  const Class* c = ClassOf(r, hwnd);
  if (!c || !buffer || size <= 0) return 0;
  // With a size of 4, the name Button gives n = 3, and the buffer receives But and the terminator.
  const int n = std::min<int>(static_cast<int>(c->name.size()), size - 1);
  std::memcpy(buffer, c->name.data(), static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  Class* c = ClassOf(r, hwnd);
  if (!c) return 0;
  if (index == GCL_STYLE) return c->wc.style;
  ULONG_PTR* slot = Slot(c->wc, index);
  return slot ? *slot : 0;
}

ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  Class* c = ClassOf(r, hwnd);
  if (!c) return 0;
  if (index == GCL_STYLE) {
    const ULONG_PTR old = c->wc.style;
    c->wc.style = static_cast<UINT>(value);
    return old;
  }
  ULONG_PTR* slot = Slot(c->wc, index);
  if (!slot) return 0;
  const ULONG_PTR old = *slot;
  *slot = static_cast<ULONG_PTR>(value);
  return old;
}

namespace pm::platform {

bool SetWindowClass(HWND hwnd, const std::string& name) {
  if (!IsWindow(hwnd)) return false;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  const std::string key = Key(name);
  if (!r.classes.count(key)) return false;
  // Dead windows leave the table as new ones join it.
  for (auto it = r.windows.begin(); it != r.windows.end();)
    it = IsWindow(it->first) ? std::next(it) : r.windows.erase(it);
  // A second call for the same window replaces its class.
  r.windows[hwnd] = key;
  return true;
}

void ResetWindowClasses() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  // nextAtom is not reset, so atoms go on counting from where they were.
  r.classes.clear();
  r.windows.clear();
}

}  // namespace pm::platform
