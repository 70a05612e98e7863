#pragma once
// Resources: the strings, menus, accelerator tables, toolbars, dialog
// templates, pictures and raw data of a library, compiled at build time by
// platform_rescomp from a script beside the library (see platform/core/rescomp/README.md)
// and attached to the library's module (module.h) when the library is loaded.
//
// The Windows calls keep their Windows behaviour: FindResource with a null
// module looks in the program module, names and types are numbers
// (MAKEINTRESOURCE) or case-insensitive texts ("#123" is the number 123).
// The current resource module, the resource chain of extension libraries and
// AfxFindResourceHandle are those of the class library. The typed loaders in
// pm::platform answer plain structures for the window layer to build from;
// given a null module they search like AfxFindResourceHandle.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform_core_export.h"

// Resource types by number.
inline LPCSTR const RT_CURSOR = MAKEINTRESOURCE(1);
inline LPCSTR const RT_BITMAP = MAKEINTRESOURCE(2);
inline LPCSTR const RT_ICON = MAKEINTRESOURCE(3);
inline LPCSTR const RT_MENU = MAKEINTRESOURCE(4);
inline LPCSTR const RT_DIALOG = MAKEINTRESOURCE(5);
inline LPCSTR const RT_STRING = MAKEINTRESOURCE(6);
inline LPCSTR const RT_ACCELERATOR = MAKEINTRESOURCE(9);
inline LPCSTR const RT_RCDATA = MAKEINTRESOURCE(10);
inline LPCSTR const RT_GROUP_CURSOR = MAKEINTRESOURCE(12);
inline LPCSTR const RT_GROUP_ICON = MAKEINTRESOURCE(14);
inline LPCSTR const RT_VERSION = MAKEINTRESOURCE(16);
inline LPCSTR const RT_TOOLBAR = MAKEINTRESOURCE(241);

// Menu item flags as a menu template and MenuItem::flags carry them.
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_MENUBARBREAK = 0x0020;
inline constexpr UINT MF_MENUBREAK = 0x0040;
inline constexpr UINT MF_END = 0x0080;  // last item of its level (templates only)
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_HELP = 0x4000;

// Accelerator flags (AccelEntry::fVirt).
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

PLATFORM_CORE_API HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
PLATFORM_CORE_API HGLOBAL LoadResource(HMODULE module, HRSRC resource);
PLATFORM_CORE_API LPVOID LockResource(HGLOBAL data);
PLATFORM_CORE_API DWORD SizeofResource(HMODULE module, HRSRC resource);
// Resources stay mapped while their library is loaded; answers FALSE.
PLATFORM_CORE_API BOOL FreeResource(HGLOBAL data);

// Copies string `id` as 1252 text: at most size-1 bytes and a terminating
// zero (longer strings are cut). Answers the bytes copied, 0 for a missing
// or empty string (buffer set to ""), -1 for a size of 0 or less (nothing
// written), as the ANSI form does. A null module is the program module.
PLATFORM_CORE_API int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int size);

// The class library's current resource module (the program module until set).
PLATFORM_CORE_API HINSTANCE AfxGetResourceHandle();
PLATFORM_CORE_API void AfxSetResourceHandle(HINSTANCE module);
// The module that holds the resource: the current resource module, then the
// program module, then the chain in join order; when none holds it, the
// current resource module.
PLATFORM_CORE_API HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type);

namespace pm::platform {

// --- Registration, used by the sources platform_rescomp generates ---------

// One compiled resource. A null type_name / name means "by number".
struct ResourceEntry {
  const char* type_name;
  WORD type_id;
  const char* name;
  WORD name_id;
  const BYTE* data;
  DWORD size;
  DWORD skip;  // leading bytes of data that are not part of the resource (a bitmap's file header)
};

PLATFORM_CORE_API void AttachResources(HINSTANCE module, const ResourceEntry* entries,
                                       std::size_t count);
PLATFORM_CORE_API void DetachResources(const ResourceEntry* entries);

// A static object of this class in the generated source attaches the table
// when the library is loaded and takes it away when it is unloaded.
class PLATFORM_CORE_API ResourceRegistration {
 public:
  ResourceRegistration(const char* module_name, const ResourceEntry* entries, std::size_t count);
  ~ResourceRegistration();
  ResourceRegistration(const ResourceRegistration&) = delete;
  ResourceRegistration& operator=(const ResourceRegistration&) = delete;

 private:
  const ResourceEntry* entries_;
};

// --- The resource chain ----------------------------------------------------

// An extension library joins the chain when it is loaded and leaves it when
// unloaded. Joining twice keeps the first place.
PLATFORM_CORE_API void JoinResourceChain(HINSTANCE module);
PLATFORM_CORE_API void LeaveResourceChain(HINSTANCE module);
// Tests: the current resource module back to the program module, chain empty.
// Attached resource tables stay (they belong to loaded libraries).
PLATFORM_CORE_API void ResetResourceState();

// Makes a module the current resource module for its scope and puts the
// previous one back on exit; scopes nest.
class ScopedResourceHandle {
 public:
  explicit ScopedResourceHandle(HINSTANCE module) : previous_(AfxGetResourceHandle()) {
    AfxSetResourceHandle(module);
  }
  ~ScopedResourceHandle() { AfxSetResourceHandle(previous_); }
  ScopedResourceHandle(const ScopedResourceHandle&) = delete;
  ScopedResourceHandle& operator=(const ScopedResourceHandle&) = delete;

 private:
  HINSTANCE previous_;
};

// --- Typed loaders -----------------------------------------------------------
// A null module searches like AfxFindResourceHandle. Missing or malformed
// resources answer nullopt / an empty span and set the last error.

// The bytes of a resource of any type (for a bitmap: the DIB without file header).
PLATFORM_CORE_API std::span<const BYTE> FindResourceBytes(HINSTANCE module, LPCSTR name,
                                                          LPCSTR type);

// String `id` (its low 16 bits) as 1252 text; nullopt when missing or empty.
PLATFORM_CORE_API std::optional<std::string> LoadResourceString(HINSTANCE module, UINT id);

struct MenuItem {
  std::string text;             // 1252, '&' marks the access key, '\t' the shortcut column
  UINT id = 0;                  // 0 for pop-ups and separators
  UINT flags = 0;               // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED, ...
  std::vector<MenuItem> items;  // of a pop-up
};
struct MenuTemplate {
  std::vector<MenuItem> items;  // the menu bar (or the pop-ups of a context menu)
};

struct AccelEntry {
  BYTE fVirt = 0;  // FVIRTKEY, FSHIFT, FCONTROL, FALT, FNOINVERT
  WORD key = 0;    // virtual key, or the character without FVIRTKEY
  WORD cmd = 0;
};

struct ToolbarTemplate {
  WORD width = 0;  // button image size in pixels
  WORD height = 0;
  std::vector<WORD> items;  // command ids; 0 is a separator
};

struct DialogControl {
  DWORD id = 0;  // 16 bits: -1 is stored as 65535
  std::string
      window_class;  // "Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox" or a name
  std::string text;  // 1252
  WORD text_id = 0;  // nonzero when the text is a resource number (ICON controls)
  DWORD style = 0;
  DWORD ex_style = 0;
  DWORD help_id = 0;
  SHORT x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};
struct DialogTemplate {
  DWORD style = 0;
  DWORD ex_style = 0;
  DWORD help_id = 0;
  SHORT x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string caption;
  std::string menu;  // menu name, or empty with menu_id
  WORD menu_id = 0;
  std::string window_class;
  WORD point_size = 0;  // font, when the style has DS_SETFONT (0x40)
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 0;
  std::string font;
  std::vector<DialogControl> controls;
};

struct VersionInfo {
  DWORD file_version_ms = 0, file_version_ls = 0;
  DWORD product_version_ms = 0, product_version_ls = 0;
  DWORD file_flags_mask = 0, file_flags = 0, file_os = 0, file_type = 0, file_subtype = 0;
  struct StringTable {
    std::string key;  // language and code page in hex, "040904b0"
    std::vector<std::pair<std::string, std::string>> values;
  };
  std::vector<StringTable> string_tables;
  std::vector<DWORD> translations;  // language in the low word, code page in the high word
};

PLATFORM_CORE_API std::optional<MenuTemplate> LoadMenuTemplate(HINSTANCE module, LPCSTR name);
PLATFORM_CORE_API std::optional<std::vector<AccelEntry>> LoadAcceleratorTable(HINSTANCE module,
                                                                              LPCSTR name);
PLATFORM_CORE_API std::optional<ToolbarTemplate> LoadToolbarTemplate(HINSTANCE module, LPCSTR name);
PLATFORM_CORE_API std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE module, LPCSTR name);
PLATFORM_CORE_API std::optional<VersionInfo> LoadVersionInfo(HINSTANCE module);

// Pictures as the bytes of their files (.bmp, .cur, .ico), for the
// device-context layer to decode; empty when missing.
PLATFORM_CORE_API std::span<const BYTE> LoadBitmapFile(HINSTANCE module, LPCSTR name);
PLATFORM_CORE_API std::span<const BYTE> LoadCursorFile(HINSTANCE module, LPCSTR name);
PLATFORM_CORE_API std::span<const BYTE> LoadIconFile(HINSTANCE module, LPCSTR name);

// Parsers of the binary forms behind the loaders above; every count and
// length is checked, so malformed data answers nullopt.
PLATFORM_CORE_API std::optional<MenuTemplate> ParseMenuTemplate(std::span<const BYTE> data);
PLATFORM_CORE_API std::optional<std::vector<AccelEntry>> ParseAcceleratorTable(
    std::span<const BYTE> data);
PLATFORM_CORE_API std::optional<ToolbarTemplate> ParseToolbarTemplate(std::span<const BYTE> data);
PLATFORM_CORE_API std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> data);
PLATFORM_CORE_API std::optional<VersionInfo> ParseVersionInfo(std::span<const BYTE> data);

}  // namespace pm::platform
