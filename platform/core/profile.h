#pragma once
// INI ("private profile") files and the user's win.ini with the rules of the
// Windows profile functions: section and key names compare without case;
// blanks around names and values are dropped; a value enclosed in a pair of
// matching quotes (' or ") loses them when read as one value; a line whose
// first non-blank character is ';' is a comment. Writes keep every other line
// of the file as it was and replace the file atomically under a lock on its
// folder, after reading it again under that lock.
//
// A file name without a folder lives in the Windows folder (WindowsFolder(), winfile.h);
// there an existing file whose name matches without case is used, so
// "MODELSTUDIO.INI" and "modelstudio.ini" are one file. Backslashes in other
// names are read as folder separators.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/winerror.h"
#include "platform/core/wintypes.h"
#include "platform_core_export.h"

// The value of key in section app, or the default (null: empty; trailing
// blanks dropped) when it is missing, copied into ret with at most size - 1
// characters and a terminating zero; answers the characters copied without
// the zero. With app null: the section names; with key null: the keys of the
// section; each name followed by a zero and the list by one more. A list that
// does not fit is cut, ends with two zeros and the call answers size - 2.
PLATFORM_CORE_API DWORD GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName,
                                                LPCSTR lpDefault, LPSTR lpReturnedString,
                                                DWORD nSize, LPCSTR lpFileName);
// The decimal number at the start of the value (after an optional sign), 0
// when it has none; the default when the key is missing or its value empty.
PLATFORM_CORE_API UINT GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault,
                                            LPCSTR lpFileName);
// Sets a value (creating the file, section and key as needed). A null key
// deletes the section, a null value deletes the key.
PLATFORM_CORE_API BOOL WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName,
                                                 LPCSTR lpString, LPCSTR lpFileName);
// The lines of a section as "key=value" texts, each followed by a zero and the
// list by one more; cut as GetPrivateProfileString cuts lists.
PLATFORM_CORE_API DWORD GetPrivateProfileSection(LPCSTR lpAppName, LPSTR lpReturnedString,
                                                 DWORD nSize, LPCSTR lpFileName);
// Replaces the whole section with the "key=value" texts of lpString (a list
// ending with two zeros); a null lpString deletes the section.
PLATFORM_CORE_API BOOL WritePrivateProfileSection(LPCSTR lpAppName, LPCSTR lpString,
                                                  LPCSTR lpFileName);
PLATFORM_CORE_API DWORD GetPrivateProfileSectionNames(LPSTR lpszReturnBuffer, DWORD nSize,
                                                      LPCSTR lpFileName);

// The same over the user's win.ini in the Windows folder.
PLATFORM_CORE_API DWORD GetProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                         LPSTR lpReturnedString, DWORD nSize);
PLATFORM_CORE_API UINT GetProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault);
PLATFORM_CORE_API BOOL WriteProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString);

namespace pm::platform {

// The host path of an INI file name as the profile functions use it.
PLATFORM_CORE_API std::string ResolveIniPath(std::string_view file_name);

// The parsed form of an INI file: its lines, each kept as written until it is changed.
struct IniLine {
  enum Kind { kOther, kSection, kEntry };
  Kind kind = kOther;
  std::string raw;    // the line as written, without its line break
  std::string name;   // section or key name, blanks dropped
  std::string value;  // entry value, blanks dropped
  bool has_equals = false;
};
struct IniFile {
  std::vector<IniLine> lines;
  std::string newline = "\r\n";  // the line break the file uses
  bool final_newline = true;     // the last line ends with a line break
};

// Parses INI bytes; every input is valid.
PLATFORM_CORE_API IniFile ParseIni(std::string_view bytes);
PLATFORM_CORE_API std::string SerializeIni(const IniFile& file);

// Lookups on a parsed file. A null key or section follows the rules of
// GetPrivateProfileString and fills names; found is false when nothing matched.
PLATFORM_CORE_API bool IniFindValue(const IniFile& file, std::string_view section,
                                    std::string_view key, std::string& value);
PLATFORM_CORE_API std::vector<std::string> IniSectionNames(const IniFile& file);
PLATFORM_CORE_API std::vector<std::string> IniKeyNames(const IniFile& file,
                                                       std::string_view section);
PLATFORM_CORE_API std::vector<std::string> IniSectionLines(const IniFile& file,
                                                           std::string_view section);

// Edits of a parsed file (null value deletes the key; DeleteSection removes
// the header and every line up to the next one).
PLATFORM_CORE_API void IniSetValue(IniFile& file, std::string_view section, std::string_view key,
                                   const char* value);
PLATFORM_CORE_API void IniDeleteSection(IniFile& file, std::string_view section);
PLATFORM_CORE_API void IniReplaceSection(IniFile& file, std::string_view section,
                                         const std::vector<std::string>& lines);

// Forgets the cached INI files (tests).
PLATFORM_CORE_API void ResetProfileCache();

}  // namespace pm::platform
