/*
 * Keeps the tables of compiled resources that loaded modules attach, finds entries in them by type
 * and name, and decodes their bytes into plain structures. The typed loaders go through
 * FindResourceBytes to Find, which parses the two keys, takes the lock and scans the tables of one
 * module or of the search order; the bytes found then go to a parser built on Reader. The
 * Windows-style calls use the same lookup, with a pointer to the table entry as the resource
 * handle. The tables, the chain and the current module live in one shared state. Functions ending
 * in Locked expect the caller to hold its mutex, which must not be taken twice by one thread.
 */
#include "platform/core/resources.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/core/codepage.h"
#include "platform/core/module.h"
#include "platform/core/winerror.h"

namespace pm::platform {
namespace {

// Holds only the pointer and count given at attach, not a copy, so the entry array must stay in
// memory until it is detached.
struct Table {
  HINSTANCE module;
  const ResourceEntry* entries;
  std::size_t count;
};

struct ResourceState {
  std::mutex lock;
  std::vector<Table> tables;  // in attach order
  std::vector<HINSTANCE> chain;
  // Atomic, so that it can be read and set without taking the lock.
  std::atomic<HINSTANCE> current{nullptr};  // null: the program module
};

// A function-local static is built on first use, so registration objects in other sources can
// attach during static initialisation, whatever order those sources are initialised in.
ResourceState& State() {
  static ResourceState state;
  return state;
}

// A name or type argument: a number below 0x10000, "#123", or a text.
struct Key {
  bool is_number = false;
  WORD number = 0;
  // Points into the caller's argument, so a key must not outlive the call it was parsed for.
  std::string_view text;
};

// Answers false for what can name nothing: the number 0, an empty text, and a '#' followed by
// anything but a number from 1 to 65535. So "#12a" and "#70000" are refused rather than taken as
// texts, while a lone "#" is an ordinary text.
bool ParseKey(LPCSTR p, Key& key) {
  if (IS_INTRESOURCE(p)) {
    key.is_number = true;
    key.number = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(p));
    return key.number != 0;
  }
  std::string_view s(p);
  if (s.size() > 1 && s[0] == '#') {
    unsigned long v = 0;
    for (char c : s.substr(1)) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + static_cast<unsigned long>(c - '0');
      // Testing after each digit keeps v small, so a long run of digits cannot overflow it and
      // wrap round to a valid number.
      if (v > 0xFFFF) return false;
    }
    key.is_number = true;
    key.number = static_cast<WORD>(v);
    return v != 0;
  }
  key.text = s;
  return !s.empty();
}

// Numbers and texts never match each other: the key "#123" finds an entry numbered 123, not one
// whose text is "123".
bool Matches(const Key& key, const char* text, WORD number) {
  if (key.is_number) return text == nullptr && number == key.number;
  return text != nullptr && cp1252::EqualsNoCase(key.text, text);
}

// Looks one resource up in one module; sets the last error as Windows does.
const ResourceEntry* FindLocked(ResourceState& st, HINSTANCE module, const Key& name,
                                const Key& type, bool set_error) {
  // These two record how far the search got, so that the error can tell a module with no table
  // from a missing type and from a missing name.
  bool any = false, type_seen = false;
  for (const Table& t : st.tables) {
    if (t.module != module) continue;
    any = true;
    for (std::size_t i = 0; i < t.count; ++i) {
      const ResourceEntry& e = t.entries[i];
      if (!Matches(type, e.type_name, e.type_id)) continue;
      type_seen = true;
      if (Matches(name, e.name, e.name_id)) return &e;
    }
  }
  if (set_error) {
    SetLastError(!any         ? ERROR_RESOURCE_DATA_NOT_FOUND
                 : !type_seen ? ERROR_RESOURCE_TYPE_NOT_FOUND
                              : ERROR_RESOURCE_NAME_NOT_FOUND);
  }
  return nullptr;
}

// Tests a handle by address range, without reading through it, so a stale or foreign pointer is
// simply not found. A null module accepts an entry of any attached table.
bool IsEntryLocked(ResourceState& st, HINSTANCE module, const ResourceEntry* e) {
  for (const Table& t : st.tables) {
    if (module && t.module != module) continue;
    if (e >= t.entries && e < t.entries + t.count) return true;
  }
  return false;
}

HINSTANCE Current(ResourceState& st) {
  HINSTANCE h = st.current.load();
  return h ? h : ProgramModule();
}

// The search order of AfxFindResourceHandle.
std::vector<HINSTANCE> SearchOrder(ResourceState& st) {
  std::vector<HINSTANCE> order{Current(st), ProgramModule()};
  for (HINSTANCE m : st.chain) order.push_back(m);
  return order;
}

// A given module is searched alone; a null one means the whole search order. The entry is used
// after the lock is released, so it relies on its table staying in memory.
const ResourceEntry* Find(HINSTANCE module, LPCSTR name, LPCSTR type) {
  Key n, t;
  if (!name || !type || !ParseKey(name, n) || !ParseKey(type, t)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto& st = State();
  std::lock_guard<std::mutex> guard(st.lock);
  if (module) {
    // An unknown handle gets its own error here; a known module without any table is reported by
    // FindLocked as having no resource data.
    if (!IsModule(module)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    return FindLocked(st, module, n, t, true);
  }
  for (HINSTANCE m : SearchOrder(st)) {
    // Misses in single modules set no error; only the failure of the whole search does, below.
    if (const ResourceEntry* e = FindLocked(st, m, n, t, false)) return e;
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

// The resource without its leading skip bytes. When skip equals size the span is empty but keeps
// its data pointer, which the typed loaders rely on to tell an empty resource from a missing one.
std::span<const BYTE> Body(const ResourceEntry* e) {
  if (!e || e->skip > e->size) return {};
  return {e->data + e->skip, e->size - e->skip};
}

// Little-endian reader over a resource; every read checks what remains.
class Reader {
 public:
  explicit Reader(std::span<const BYTE> d) : d_(d) {}
  bool ok() const { return ok_; }
  std::size_t pos() const { return pos_; }
  std::size_t left() const { return ok_ ? d_.size() - pos_ : 0; }
  WORD U16() {
    if (!Need(2)) return 0;
    WORD v = static_cast<WORD>(d_[pos_] | (d_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  DWORD U32() {
    DWORD lo = U16();
    DWORD hi = U16();
    return lo | (hi << 16);
  }
  BYTE U8() {
    if (!Need(1)) return 0;
    return d_[pos_++];
  }
  // A zero-terminated UTF-16 text, as 1252.
  std::string Wide() {
    std::u16string w;
    for (;;) {
      WORD c = U16();
      if (!ok_ || c == 0) break;
      w.push_back(static_cast<char16_t>(c));
    }
    return cp1252::FromUtf16(w);
  }
  // A text or an ordinal (0xFFFF and a number); 0x0000 is neither.
  void TextOrOrdinal(std::string& text, WORD& ordinal) {
    // Looks at the first word without consuming it, since it may already be the first character of
    // a text. A first word of 0 goes to Wide, which consumes it and gives an empty text.
    if (!Need(2)) return;
    WORD first = static_cast<WORD>(d_[pos_] | (d_[pos_ + 1] << 8));
    if (first == 0xFFFF) {
      pos_ += 2;
      ordinal = U16();
    } else {
      text = Wide();
    }
  }
  void Align4() {
    // Offsets count from the start of the span, not from a memory address: 5 becomes 8, and 8
    // stays 8.
    std::size_t to = (pos_ + 3) & ~static_cast<std::size_t>(3);
    if (to > d_.size()) {
      pos_ = d_.size();  // trailing padding may be cut at the end of the data
      return;
    }
    pos_ = to;
  }
  void Skip(std::size_t n) {
    if (Need(n)) pos_ += n;
  }
  void Seek(std::size_t to) {
    if (to > d_.size())
      ok_ = false;
    else
      pos_ = to;
  }

 private:
  bool Need(std::size_t n) {
    // pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ + n could for a huge
    // n.
    if (!ok_ || d_.size() - pos_ < n) ok_ = false;
    return ok_;
  }
  std::span<const BYTE> d_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// Reads items until one carries MF_END, so a level has at least one item. A pop-up has no id word,
// and its own level follows directly after its text. The depth limit stops malformed data from
// exhausting the stack.
bool MenuLevel(Reader& r, std::vector<MenuItem>& out, int depth) {
  if (depth > 32) return false;
  for (;;) {
    MenuItem item;
    WORD flags = r.U16();
    if (flags & MF_POPUP) {
      item.text = r.Wide();
      if (!r.ok() || !MenuLevel(r, item.items, depth + 1)) return false;
    } else {
      item.id = r.U16();
      item.text = r.Wide();
      if (item.id == 0 && item.text.empty()) flags |= MF_SEPARATOR;
    }
    if (!r.ok()) return false;
    item.flags = flags & ~MF_END;
    out.push_back(std::move(item));
    // Tests the local flags, because MF_END was removed from the stored item.
    if (flags & MF_END) return true;
  }
}

template <class T>
std::optional<T> Failed() {
  SetLastError(ERROR_INVALID_DATA);
  return std::nullopt;
}

// One block of the version tree. value points into the parsed data, which must outlive the node.
struct VNode {
  std::string key;
  std::span<const BYTE> value;
  WORD value_length = 0;
  WORD type = 0;
  std::vector<VNode> children;
};

// Reads the block at offset at, with its children, and sets end to the offset just past it, both
// counted within all. Children are read from this block's own bytes, so none can reach beyond its
// parent.
bool ReadVNode(std::span<const BYTE> all, std::size_t at, VNode& n, std::size_t& end, int depth) {
  if (depth > 8 || at > all.size()) return false;
  Reader r(all.subspan(at));
  WORD length = r.U16();
  n.value_length = r.U16();
  n.type = r.U16();
  if (!r.ok() || length < 6 || length > all.size() - at) return false;
  std::span<const BYTE> me = all.subspan(at, length);
  Reader in(me);
  in.Skip(6);
  n.key = in.Wide();
  in.Align4();
  if (!in.ok()) return false;
  // The length counts 16-bit units for type 1 and bytes otherwise.
  std::size_t value_bytes = n.type == 1 ? std::size_t{n.value_length} * 2 : n.value_length;
  if (value_bytes > in.left()) return false;
  n.value = me.subspan(in.pos(), value_bytes);
  // Children start at the next multiple of 4. For a root with the key VS_VERSION_INFO the header
  // and key take 6 + 32 = 38 bytes, so the value starts at 40; with 52 bytes of value the first
  // child is at 92.
  std::size_t pos = (in.pos() + value_bytes + 3) & ~static_cast<std::size_t>(3);
  // Each child is at least 6 bytes long, so pos always advances and the loop ends.
  while (pos < length) {
    VNode child;
    std::size_t child_end = 0;
    if (!ReadVNode(me, pos, child, child_end, depth + 1)) return false;
    n.children.push_back(std::move(child));
    pos = (child_end + 3) & ~static_cast<std::size_t>(3);
  }
  end = at + length;
  return true;
}

// Stops at the first zero or at the end of the value, so a text without a terminator is accepted;
// an odd last byte is ignored.
std::string TextValue(const VNode& n) {
  std::u16string w;
  for (std::size_t i = 0; i + 1 < n.value.size(); i += 2) {
    char16_t c = static_cast<char16_t>(n.value[i] | (n.value[i + 1] << 8));
    if (c == 0) break;
    w.push_back(c);
  }
  return cp1252::FromUtf16(w);
}

// Unlike Body, this keeps the leading skip bytes, because a picture file needs its file header to
// be decoded.
std::span<const BYTE> FileOf(HINSTANCE module, LPCSTR name, LPCSTR type) {
  const ResourceEntry* e = Find(module, name, type);
  if (!e) return {};
  return {e->data, e->size};
}

}  // namespace

void AttachResources(HINSTANCE module, const ResourceEntry* entries, std::size_t count) {
  if (!module || !entries) return;
  auto& st = State();
  std::lock_guard<std::mutex> guard(st.lock);
  st.tables.push_back(Table{module, entries, count});
}

void DetachResources(const ResourceEntry* entries) {
  auto& st = State();
  std::lock_guard<std::mutex> guard(st.lock);
  // The array address alone identifies a table, so every attachment of that array goes, whichever
  // module it was made for.
  std::erase_if(st.tables, [&](const Table& t) { return t.entries == entries; });
}

ResourceRegistration::ResourceRegistration(const char* module_name, const ResourceEntry* entries,
                                           std::size_t count)
    : entries_(entries) {
  AttachResources(GetOrCreateModule(module_name), entries, count);
}

ResourceRegistration::~ResourceRegistration() { DetachResources(entries_); }

void JoinResourceChain(HINSTANCE module) {
  if (!module) return;
  auto& st = State();
  std::lock_guard<std::mutex> guard(st.lock);
  if (std::find(st.chain.begin(), st.chain.end(), module) == st.chain.end())
    st.chain.push_back(module);
}

void LeaveResourceChain(HINSTANCE module) {
  auto& st = State();
  std::lock_guard<std::mutex> guard(st.lock);
  std::erase(st.chain, module);
}

void ResetResourceState() {
  auto& st = State();
  std::lock_guard<std::mutex> guard(st.lock);
  st.chain.clear();
  st.current.store(nullptr);
}

std::span<const BYTE> FindResourceBytes(HINSTANCE module, LPCSTR name, LPCSTR type) {
  return Body(Find(module, name, type));
}

std::optional<std::string> LoadResourceString(HINSTANCE module, UINT id) {
  id &= 0xFFFF;  // only the low word names a string, as on Windows
  if (!module) {
    // Each module in turn, so that a block of 16 in one module does not hide
    // the other strings of that block in the next.
    std::vector<HINSTANCE> order;
    {
      auto& st = State();
      std::lock_guard<std::mutex> guard(st.lock);
      order = SearchOrder(st);
    }
    // The lock is released by now, because each recursive call locks it again in Find.
    for (HINSTANCE m : order) {
      if (auto s = LoadResourceString(m, id)) return s;
    }
    return std::nullopt;
  }
  std::span<const BYTE> data =
      FindResourceBytes(module, MAKEINTRESOURCE(static_cast<WORD>((id >> 4) + 1)), RT_STRING);
  if (data.empty()) return std::nullopt;
  Reader r(data);
  // Each string is a length in 16-bit units followed by its characters, without a terminator, so
  // earlier ones must be stepped over one by one.
  for (UINT i = 0; i < (id & 15); ++i) r.Skip(std::size_t{r.U16()} * 2);
  WORD length = r.U16();
  std::u16string w;
  for (WORD i = 0; i < length && r.ok(); ++i) w.push_back(static_cast<char16_t>(r.U16()));
  if (!r.ok()) {
    SetLastError(ERROR_INVALID_DATA);
    return std::nullopt;
  }
  // An unused position in a block has length 0, so an empty string cannot be told from a missing
  // one.
  if (w.empty()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return std::nullopt;
  }
  return cp1252::FromUtf16(w);
}

std::optional<MenuTemplate> ParseMenuTemplate(std::span<const BYTE> data) {
  Reader r(data);
  WORD version = r.U16();
  WORD offset = r.U16();
  if (!r.ok() || version != 0) return Failed<MenuTemplate>();
  // The offset counts extra header bytes between these two words and the first item.
  r.Skip(offset);
  MenuTemplate m;
  if (!MenuLevel(r, m.items, 0)) return Failed<MenuTemplate>();
  return m;
}

std::optional<std::vector<AccelEntry>> ParseAcceleratorTable(std::span<const BYTE> data) {
  std::vector<AccelEntry> out;
  Reader r(data);
  // Entries are 8 bytes long, the last word being padding. Bit 0x80 marks the last entry and is
  // not stored: flags 0x89 give fVirt 0x09, FVIRTKEY with FCONTROL, and end the table. Data that
  // ends before that bit is seen is malformed, and so is empty data.
  for (;;) {
    WORD flags = r.U16();
    WORD key = r.U16();
    WORD cmd = r.U16();
    r.U16();
    if (!r.ok()) return Failed<std::vector<AccelEntry>>();
    out.push_back(AccelEntry{static_cast<BYTE>(flags & 0x7F), key, cmd});
    if (flags & 0x80) return out;
  }
}

std::optional<ToolbarTemplate> ParseToolbarTemplate(std::span<const BYTE> data) {
  Reader r(data);
  WORD version = r.U16();
  ToolbarTemplate t;
  t.width = r.U16();
  t.height = r.U16();
  WORD count = r.U16();
  // Checking the whole list up front means the reads in the loop cannot fail.
  if (!r.ok() || version != 1 || r.left() < std::size_t{count} * 2)
    return Failed<ToolbarTemplate>();
  for (WORD i = 0; i < count; ++i) t.items.push_back(r.U16());
  return t;
}

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> data) {
  Reader r(data);
  DialogTemplate d;
  WORD version = r.U16();
  WORD signature = r.U16();
  // Only the extended dialog form, version 1 with the 0xFFFF signature, is accepted.
  if (!r.ok() || version != 1 || signature != 0xFFFF) return Failed<DialogTemplate>();
  d.help_id = r.U32();
  d.ex_style = r.U32();
  d.style = r.U32();
  WORD count = r.U16();
  // Coordinates are signed: the word 0xFFFF becomes -1.
  d.x = static_cast<SHORT>(r.U16());
  d.y = static_cast<SHORT>(r.U16());
  d.cx = static_cast<SHORT>(r.U16());
  d.cy = static_cast<SHORT>(r.U16());
  r.TextOrOrdinal(d.menu, d.menu_id);
  // A window class given by number is read to keep the position right but not kept; window_class
  // then stays empty.
  WORD class_atom = 0;
  r.TextOrOrdinal(d.window_class, class_atom);
  d.caption = r.Wide();
  // The font fields are present only with this style bit; reading them without it would shift
  // everything after them.
  if (d.style & 0x40) {  // DS_SETFONT
    d.point_size = r.U16();
    d.weight = r.U16();
    d.italic = r.U8();
    d.charset = r.U8();
    d.font = r.Wide();
  }
  if (!r.ok()) return Failed<DialogTemplate>();
  static const char* const kAtoms[] = {"Button",  "Edit",      "Static",
                                       "ListBox", "ScrollBar", "ComboBox"};
  for (WORD i = 0; i < count; ++i) {
    r.Align4();
    DialogControl c;
    c.help_id = r.U32();
    c.ex_style = r.U32();
    c.style = r.U32();
    c.x = static_cast<SHORT>(r.U16());
    c.y = static_cast<SHORT>(r.U16());
    c.cx = static_cast<SHORT>(r.U16());
    c.cy = static_cast<SHORT>(r.U16());
    c.id = r.U32() & 0xFFFF;
    WORD atom = 0;
    r.TextOrOrdinal(c.window_class, atom);
    // Predefined classes come as numbers 0x80 to 0x85: 0x82 is kAtoms[2], "Static". Zero means
    // that the class came as text and is already in place.
    if (atom) {
      if (atom < 0x80 || atom > 0x85) return Failed<DialogTemplate>();
      c.window_class = kAtoms[atom - 0x80];
    }
    r.TextOrOrdinal(c.text, c.text_id);
    // Creation data of the control is stepped over, not kept; the next Align4 then finds the
    // following control.
    WORD extra = r.U16();
    r.Skip(extra);
    if (!r.ok()) return Failed<DialogTemplate>();
    d.controls.push_back(std::move(c));
  }
  return d;
}

std::optional<VersionInfo> ParseVersionInfo(std::span<const BYTE> data) {
  VNode root;
  std::size_t end = 0;
  // The fixed part is 52 bytes, of which 44 are read below, so after this check those reads cannot
  // fail.
  if (!ReadVNode(data, 0, root, end, 0) || root.key != "VS_VERSION_INFO" || root.value.size() < 52)
    return Failed<VersionInfo>();
  Reader f(root.value);
  if (f.U32() != 0xFEEF04BD) return Failed<VersionInfo>();
  f.U32();
  VersionInfo v;
  v.file_version_ms = f.U32();
  v.file_version_ls = f.U32();
  v.product_version_ms = f.U32();
  v.product_version_ls = f.U32();
  v.file_flags_mask = f.U32();
  v.file_flags = f.U32();
  v.file_os = f.U32();
  v.file_type = f.U32();
  v.file_subtype = f.U32();
  for (const VNode& block : root.children) {
    if (block.key == "StringFileInfo") {
      for (const VNode& table : block.children) {
        VersionInfo::StringTable t;
        t.key = table.key;
        for (const VNode& value : table.children)
          t.values.emplace_back(value.key, TextValue(value));
        v.string_tables.push_back(std::move(t));
      }
    } else if (block.key == "VarFileInfo") {
      for (const VNode& var : block.children) {
        if (var.key != "Translation") continue;
        // Each pair is one DWORD: the bytes 09 04 B0 04 read as 0x04B00409, language 0x0409 and
        // code page 0x04B0. Fewer than 4 bytes left over are ignored.
        Reader tr(var.value);
        while (tr.left() >= 4) v.translations.push_back(tr.U32());
      }
    }
  }
  return v;
}

std::optional<MenuTemplate> LoadMenuTemplate(HINSTANCE module, LPCSTR name) {
  std::span<const BYTE> d = FindResourceBytes(module, name, RT_MENU);
  // Tests the pointer, not the size: a missing resource keeps the error set by Find, while one
  // that exists but is empty goes on to the parser and is reported as invalid data.
  if (!d.data()) return std::nullopt;
  return ParseMenuTemplate(d);
}

std::optional<std::vector<AccelEntry>> LoadAcceleratorTable(HINSTANCE module, LPCSTR name) {
  std::span<const BYTE> d = FindResourceBytes(module, name, RT_ACCELERATOR);
  if (!d.data()) return std::nullopt;
  return ParseAcceleratorTable(d);
}

std::optional<ToolbarTemplate> LoadToolbarTemplate(HINSTANCE module, LPCSTR name) {
  std::span<const BYTE> d = FindResourceBytes(module, name, RT_TOOLBAR);
  if (!d.data()) return std::nullopt;
  return ParseToolbarTemplate(d);
}

std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE module, LPCSTR name) {
  std::span<const BYTE> d = FindResourceBytes(module, name, RT_DIALOG);
  if (!d.data()) return std::nullopt;
  return ParseDialogTemplate(d);
}

std::optional<VersionInfo> LoadVersionInfo(HINSTANCE module) {
  std::span<const BYTE> d = FindResourceBytes(module, MAKEINTRESOURCE(1), RT_VERSION);
  if (!d.data()) return std::nullopt;
  return ParseVersionInfo(d);
}

std::span<const BYTE> LoadBitmapFile(HINSTANCE module, LPCSTR name) {
  return FileOf(module, name, RT_BITMAP);
}
std::span<const BYTE> LoadCursorFile(HINSTANCE module, LPCSTR name) {
  return FileOf(module, name, RT_GROUP_CURSOR);
}
std::span<const BYTE> LoadIconFile(HINSTANCE module, LPCSTR name) {
  return FileOf(module, name, RT_GROUP_ICON);
}

}  // namespace pm::platform

using namespace pm::platform;

HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type) {
  // Null is replaced here because Find would take it as a request to search the chain.
  const ResourceEntry* e = Find(module ? module : ProgramModule(), name, type);
  return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(e));
}

namespace {
// Turns a handle back into its entry only while the entry's table is attached to the given module,
// or to any module when that is null. A handle from a detached table gives null.
const ResourceEntry* Checked(HMODULE module, HRSRC resource) {
  auto* e = reinterpret_cast<const ResourceEntry*>(resource);
  auto& st = State();
  std::lock_guard<std::mutex> guard(st.lock);
  if (!e || !IsEntryLocked(st, module, e)) return nullptr;
  return e;
}
}  // namespace

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  const ResourceEntry* e = Checked(module, resource);
  if (!e) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  // Resource data is read-only; writing through the pointer faults as on Windows.
  return const_cast<BYTE*>(Body(e).data());
}

// LoadResource already answers the address of the bytes, so there is nothing left to lock.
LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  const ResourceEntry* e = Checked(module, resource);
  if (!e) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return 0;
  }
  // Leaves out the skip bytes, to agree with the pointer that LoadResource answers.
  return static_cast<DWORD>(Body(e).size());
}

BOOL FreeResource(HGLOBAL) { return FALSE; }

int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int size) {
  if (size <= 0 || !buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return size <= 0 ? -1 : 0;
  }
  // Only one module is asked, so a null module does not reach the chain here as it does in
  // LoadResourceString.
  std::optional<std::string> text = LoadResourceString(module ? module : ProgramModule(), id);
  if (!text) {
    buffer[0] = '\0';
    return 0;
  }
  // One byte is kept for the zero: with a size of 5, "Hello" is cut to "Hell" and 4 is answered.
  std::size_t n = std::min(text->size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text->data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

HINSTANCE AfxGetResourceHandle() { return Current(State()); }

// Null makes the program module current again.
void AfxSetResourceHandle(HINSTANCE module) { State().current.store(module); }

HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type) {
  Key n, t;
  auto& st = State();
  // A name or type that cannot be parsed skips the search and falls through to the current module.
  if (name && type && ParseKey(name, n) && ParseKey(type, t)) {
    std::lock_guard<std::mutex> guard(st.lock);
    for (HINSTANCE m : SearchOrder(st)) {
      if (FindLocked(st, m, n, t, false)) return m;
    }
  }
  return Current(st);
}
