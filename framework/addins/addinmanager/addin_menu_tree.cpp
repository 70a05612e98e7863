/*
 * Turns the add-in menu tree in the registry into a flat list of items and later runs the command
 * picked from such a list. OrderedItemKeys settles the order of one level, and ReadLevel uses it
 * to walk the tree depth first, closing a level with an end item. RunAddInCommand finds an item by
 * counting the commands in the list, so it needs the items in the order they had when the menu ids
 * were given out. Value names, key paths and messages come from the string table through
 * ModuleString.
 */
#include "framework/addins/addinmanager/addin_menu_tree.h"

#include <algorithm>
#include <map>

#include "platform/com/activation.h"
#include "platform/com/dispatch.h"
#include "platform/core/dynlib.h"
#include "platform/core/module.h"
#include "platform/core/process.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"

namespace pm::addinmanager {
namespace {

// The limit leaves out the terminator: the read buffer is one character larger.
constexpr DWORD kMaxValueText = 1023;
constexpr int kLastPlace = 99;

void Show(const std::string& text) { AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION); }

// One level of the tree: its items in menu order, each sub-menu followed by
// its own level, then the level's end item.
void ReadLevel(HKEY key, VCAddinItemArray& items, int depth) {
  // Bounds the recursion; the root's own level is depth 0.
  if (depth > 64) return;
  for (const std::string& name : OrderedItemKeys(key)) {
    HKEY item = nullptr;
    if (RegOpenKeyEx(key, name.c_str(), 0, KEY_READ, &item) != ERROR_SUCCESS) return;
    VCAddinItem record;
    record.text = name;
    // Keys below the item decide its kind, so command values stored in a sub-menu's key are not
    // read. Tools with Report below it, then Help, gives: Tools, Report, end, Help, end.
    if (HasItemKeys(item)) {
      record.popup = TRUE;
      items.push_back(record);
      ReadLevel(item, items, depth + 1);
    } else {
      ReadItemText(item, kStrProgId, record.command);
      ReadItemText(item, kStrInvokeMethod, record.secondText);
      record.kind = ReadItemNumber(item, kStrInvokeExe) != 0 ? 1 : 0;
      items.push_back(record);
    }
    RegCloseKey(item);
  }
  // A level without items still gets its end item, so an empty tree reads as a list of one.
  VCAddinItem end;
  end.end = TRUE;
  items.push_back(end);
}

void RunComCommand(const VCAddinItem& item) {
  // S_FALSE, for a thread already initialised, counts as success and needs its own CoUninitialize;
  // a failed call must not be balanced by one.
  const bool initialised = SUCCEEDED(CoInitialize(nullptr));
  const std::string progId = item.command.substr(0, 256);
  const pm::com::Bstr wide(progId);
  CLSID clsid{};
  IDispatch* object = nullptr;
  if (FAILED(CLSIDFromProgID(wide.get(), &clsid))) {
    Show(ModuleString(kStrComponentNotFound, item.command));
  } else if (const HRESULT hr =
                 CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                  IID_IDispatch, reinterpret_cast<void**>(&object));
             FAILED(hr) || object == nullptr) {
    // The component, and for a server library that would not load the
    // loader's reason naming the library, follow the message.
    std::string text = ModuleString(kStrComInstantiateFailed) + "\n" + item.command;
    // Only these two results point to a library that failed to load, so the loader's last error is
    // asked for here alone.
    if (hr == CO_E_DLLNOTFOUND || hr == CO_E_ERRORINDLL) {
      const std::string reason = pm::platform::LastLoadError();
      if (!reason.empty()) text += ": " + reason;
    }
    Show(text);
  } else {
    const pm::com::Bstr method(item.secondText);
    LPOLESTR names[] = {const_cast<LPOLESTR>(method.get())};
    DISPID id = 0;
    if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
      Show(ModuleString(kStrMethodNotFound, item.secondText));
    } else {
      // The method is called without arguments, and its result and exception details are not asked
      // for.
      DISPPARAMS none{};
      if (FAILED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr,
                                nullptr, nullptr)))
        Show(ModuleString(kStrInvokeMethodFailed, item.secondText));
    }
    // The object has to be released before COM is closed for the thread.
    object->Release();
  }
  if (initialised) CoUninitialize();
}

}  // namespace

bool ReadItemText(HKEY key, UINT nameId, std::string& text) {
  const std::string name = ModuleString(nameId);
  char buffer[kMaxValueText + 1] = {};
  DWORD size = sizeof buffer, type = 0;
  // A value larger than the buffer makes the query fail and so counts as missing. With its
  // terminator, a text of 1023 characters just fits.
  if (RegQueryValueEx(key, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ) {
    text.clear();
    return false;
  }
  // A stored text need not carry a terminator, so one is set behind the bytes read, at index 1023
  // at the latest.
  buffer[std::min<DWORD>(size, kMaxValueText)] = '\0';
  text = buffer;
  return true;
}

DWORD ReadItemNumber(HKEY key, UINT nameId) {
  const std::string name = ModuleString(nameId);
  DWORD value = 0, size = sizeof value, type = 0;
  if (RegQueryValueEx(key, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD)
    return 0;
  return value;
}

bool HasItemKeys(HKEY key) {
  char name[kRegMaxKeyNameLength + 1];
  return RegEnumKey(key, 0, name, sizeof name) == ERROR_SUCCESS;
}

HINSTANCE ModuleHandle() {
  static const HINSTANCE module = pm::platform::GetOrCreateModule("addinmanager");
  return module;
}

std::string ModuleString(UINT id) {
  return pm::platform::LoadResourceString(ModuleHandle(), id).value_or(std::string());
}

std::string ModuleString(UINT id, const std::string& text) {
  std::string s = ModuleString(id);
  // The text is put in literally; in a string without %s it does not appear.
  const auto at = s.find("%s");
  if (at != std::string::npos) s.replace(at, 2, text);
  return s;
}

std::string AddInsKeyPath(const std::string& application) {
  return ModuleString(kStrAddInsKeyPath, application);
}
std::string AddInsParentPath(const std::string& application) {
  return ModuleString(kStrAddInsParentPath, application);
}

std::vector<std::string> OrderedItemKeys(HKEY key) {
  std::map<DWORD, std::string> placed;
  std::vector<std::string> aside;
  DWORD next = 1;
  char name[kRegMaxKeyNameLength + 1];
  for (DWORD i = 0; RegEnumKey(key, i, name, sizeof name) == ERROR_SUCCESS; ++i) {
    DWORD place = 0;
    HKEY item = nullptr;
    if (RegOpenKeyEx(key, name, 0, KEY_READ, &item) == ERROR_SUCCESS) {
      place = ReadItemNumber(item, kStrMenuIdentifier);
      RegCloseKey(item);
    }
    // With A at 2, B unnumbered, C also at 2 and D at 5, A and D keep their places and B and C get
    // 6 and 7, giving A, D, B, C.
    if (place != 0 && placed.find(place) == placed.end()) {
      placed[place] = name;
      next = std::max(next, place + 1);
    } else {
      aside.push_back(name);
    }
  }
  for (const std::string& n : aside) {
    if (next > static_cast<DWORD>(kLastPlace)) break;
    placed[next++] = n;
  }
  std::vector<std::string> ordered;
  for (const auto& [place, n] : placed)
    if (place >= 1 && place <= static_cast<DWORD>(kLastPlace)) ordered.push_back(n);
  return ordered;
}

void ReadAddInTree(const std::string& application, VCAddinItemArray& items) {
  HKEY root = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, AddInsKeyPath(application).c_str(), 0, KEY_READ, &root) !=
      ERROR_SUCCESS)
    return;
  // Cleared only once the key is open, so a failed open leaves the caller's list alone.
  items.clear();
  ReadLevel(root, items, 0);
  RegCloseKey(root);
}

void RunAddInCommand(int command, int base, const VCAddinItemArray& items) {
  // With base 25801, command 25803 gives index 1, the second command in the list.
  const int index = command - base - 1;
  int count = 0;
  for (const VCAddinItem& item : items) {
    // Sub-menus and end items take no command id and must not be counted.
    if (item.popup || item.end) continue;
    if (count++ != index) continue;
    if (item.kind != 0) {
      std::string folder = item.secondText;
      // Without a stored folder the program starts in the current directory.
      if (folder.empty()) {
        char current[512] = {};
        if (GetCurrentDirectory(sizeof current, current) > 0) folder = current;
      }
      if (pm::platform::StartCommandLineIn(item.command, folder) != ERROR_SUCCESS)
        Show(ModuleString(kStrInvokeFailed, item.command));
    } else {
      RunComCommand(item);
    }
    return;
  }
}

CallState& LastCall() {
  static CallState state;
  return state;
}

}  // namespace pm::addinmanager
