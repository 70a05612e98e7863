// platform_rescomp: compiles a resource script into a C++ source that holds
// the resources as constant data and attaches them to a module at load time.
//
//   platform_rescomp <script.rc> <out.cpp> --module <name> [--depfile <out.d>]
//
// Errors stop with "file:line: error: message" on stderr and exit status 1.
// The script format is described in platform/core/rescomp/README.md. Binary forms follow
// the platform's: string blocks of 16 counted UTF-16 strings, menu templates,
// accelerator entries of 8 bytes, toolbar records, extended dialog templates
// and version blocks; pictures keep their file bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/trim.h"

namespace fs = std::filesystem;

namespace {

struct Loc {
  std::string file;
  int line = 0;
};

struct CompileError : std::runtime_error {
  CompileError(const Loc& loc, const std::string& msg)
      : std::runtime_error(loc.file + ":" + std::to_string(loc.line) + ": error: " + msg) {}
};

[[noreturn]] void Fail(const Loc& loc, const std::string& msg) { throw CompileError(loc, msg); }

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(pm::cp1252::ToUpper(static_cast<unsigned char>(c)));
  return s;
}

// ---------------------------------------------------------------- constants

const std::map<std::string, int64_t>& Builtins() {
  static const std::map<std::string, int64_t> table = [] {
    std::map<std::string, int64_t> t = {
        // window styles
        {"WS_OVERLAPPED", 0},
        {"WS_TILED", 0},
        {"WS_POPUP", 0x80000000},
        {"WS_CHILD", 0x40000000},
        {"WS_CHILDWINDOW", 0x40000000},
        {"WS_MINIMIZE", 0x20000000},
        {"WS_ICONIC", 0x20000000},
        {"WS_VISIBLE", 0x10000000},
        {"WS_DISABLED", 0x08000000},
        {"WS_CLIPSIBLINGS", 0x04000000},
        {"WS_CLIPCHILDREN", 0x02000000},
        {"WS_MAXIMIZE", 0x01000000},
        {"WS_CAPTION", 0x00C00000},
        {"WS_BORDER", 0x00800000},
        {"WS_DLGFRAME", 0x00400000},
        {"WS_VSCROLL", 0x00200000},
        {"WS_HSCROLL", 0x00100000},
        {"WS_SYSMENU", 0x00080000},
        {"WS_THICKFRAME", 0x00040000},
        {"WS_SIZEBOX", 0x00040000},
        {"WS_GROUP", 0x00020000},
        {"WS_TABSTOP", 0x00010000},
        {"WS_MINIMIZEBOX", 0x00020000},
        {"WS_MAXIMIZEBOX", 0x00010000},
        {"WS_OVERLAPPEDWINDOW", 0x00CF0000},
        {"WS_TILEDWINDOW", 0x00CF0000},
        {"WS_POPUPWINDOW", 0x80880000},
        // extended window styles
        {"WS_EX_DLGMODALFRAME", 0x1},
        {"WS_EX_NOPARENTNOTIFY", 0x4},
        {"WS_EX_TOPMOST", 0x8},
        {"WS_EX_ACCEPTFILES", 0x10},
        {"WS_EX_TRANSPARENT", 0x20},
        {"WS_EX_MDICHILD", 0x40},
        {"WS_EX_TOOLWINDOW", 0x80},
        {"WS_EX_WINDOWEDGE", 0x100},
        {"WS_EX_CLIENTEDGE", 0x200},
        {"WS_EX_CONTEXTHELP", 0x400},
        {"WS_EX_RIGHT", 0x1000},
        {"WS_EX_LEFT", 0},
        {"WS_EX_RTLREADING", 0x2000},
        {"WS_EX_LTRREADING", 0},
        {"WS_EX_LEFTSCROLLBAR", 0x4000},
        {"WS_EX_RIGHTSCROLLBAR", 0},
        {"WS_EX_CONTROLPARENT", 0x10000},
        {"WS_EX_STATICEDGE", 0x20000},
        {"WS_EX_APPWINDOW", 0x40000},
        {"WS_EX_OVERLAPPEDWINDOW", 0x300},
        {"WS_EX_PALETTEWINDOW", 0x188},
        {"WS_EX_NOACTIVATE", 0x08000000},
        // dialog styles
        {"DS_ABSALIGN", 0x1},
        {"DS_SYSMODAL", 0x2},
        {"DS_3DLOOK", 0x4},
        {"DS_FIXEDSYS", 0x8},
        {"DS_NOFAILCREATE", 0x10},
        {"DS_LOCALEDIT", 0x20},
        {"DS_SETFONT", 0x40},
        {"DS_MODALFRAME", 0x80},
        {"DS_NOIDLEMSG", 0x100},
        {"DS_SETFOREGROUND", 0x200},
        {"DS_CONTROL", 0x400},
        {"DS_CENTER", 0x800},
        {"DS_CENTERMOUSE", 0x1000},
        {"DS_CONTEXTHELP", 0x2000},
        {"DS_SHELLFONT", 0x48},
        // edit styles
        {"ES_LEFT", 0},
        {"ES_CENTER", 1},
        {"ES_RIGHT", 2},
        {"ES_MULTILINE", 4},
        {"ES_UPPERCASE", 8},
        {"ES_LOWERCASE", 0x10},
        {"ES_PASSWORD", 0x20},
        {"ES_AUTOVSCROLL", 0x40},
        {"ES_AUTOHSCROLL", 0x80},
        {"ES_NOHIDESEL", 0x100},
        {"ES_OEMCONVERT", 0x400},
        {"ES_READONLY", 0x800},
        {"ES_WANTRETURN", 0x1000},
        {"ES_NUMBER", 0x2000},
        // button styles
        {"BS_PUSHBUTTON", 0},
        {"BS_DEFPUSHBUTTON", 1},
        {"BS_CHECKBOX", 2},
        {"BS_AUTOCHECKBOX", 3},
        {"BS_RADIOBUTTON", 4},
        {"BS_3STATE", 5},
        {"BS_AUTO3STATE", 6},
        {"BS_GROUPBOX", 7},
        {"BS_USERBUTTON", 8},
        {"BS_AUTORADIOBUTTON", 9},
        {"BS_PUSHBOX", 0xA},
        {"BS_OWNERDRAW", 0xB},
        {"BS_TYPEMASK", 0xF},
        {"BS_LEFTTEXT", 0x20},
        {"BS_RIGHTBUTTON", 0x20},
        {"BS_TEXT", 0},
        {"BS_ICON", 0x40},
        {"BS_BITMAP", 0x80},
        {"BS_LEFT", 0x100},
        {"BS_RIGHT", 0x200},
        {"BS_CENTER", 0x300},
        {"BS_TOP", 0x400},
        {"BS_BOTTOM", 0x800},
        {"BS_VCENTER", 0xC00},
        {"BS_PUSHLIKE", 0x1000},
        {"BS_MULTILINE", 0x2000},
        {"BS_NOTIFY", 0x4000},
        {"BS_FLAT", 0x8000},
        // static styles
        {"SS_LEFT", 0},
        {"SS_CENTER", 1},
        {"SS_RIGHT", 2},
        {"SS_ICON", 3},
        {"SS_BLACKRECT", 4},
        {"SS_GRAYRECT", 5},
        {"SS_WHITERECT", 6},
        {"SS_BLACKFRAME", 7},
        {"SS_GRAYFRAME", 8},
        {"SS_WHITEFRAME", 9},
        {"SS_USERITEM", 0xA},
        {"SS_SIMPLE", 0xB},
        {"SS_LEFTNOWORDWRAP", 0xC},
        {"SS_OWNERDRAW", 0xD},
        {"SS_BITMAP", 0xE},
        {"SS_ENHMETAFILE", 0xF},
        {"SS_ETCHEDHORZ", 0x10},
        {"SS_ETCHEDVERT", 0x11},
        {"SS_ETCHEDFRAME", 0x12},
        {"SS_TYPEMASK", 0x1F},
        {"SS_REALSIZECONTROL", 0x40},
        {"SS_NOPREFIX", 0x80},
        {"SS_NOTIFY", 0x100},
        {"SS_CENTERIMAGE", 0x200},
        {"SS_RIGHTJUST", 0x400},
        {"SS_REALSIZEIMAGE", 0x800},
        {"SS_SUNKEN", 0x1000},
        {"SS_EDITCONTROL", 0x2000},
        {"SS_ENDELLIPSIS", 0x4000},
        {"SS_PATHELLIPSIS", 0x8000},
        {"SS_WORDELLIPSIS", 0xC000},
        // list box styles
        {"LBS_NOTIFY", 0x1},
        {"LBS_SORT", 0x2},
        {"LBS_NOREDRAW", 0x4},
        {"LBS_MULTIPLESEL", 0x8},
        {"LBS_OWNERDRAWFIXED", 0x10},
        {"LBS_OWNERDRAWVARIABLE", 0x20},
        {"LBS_HASSTRINGS", 0x40},
        {"LBS_USETABSTOPS", 0x80},
        {"LBS_NOINTEGRALHEIGHT", 0x100},
        {"LBS_MULTICOLUMN", 0x200},
        {"LBS_WANTKEYBOARDINPUT", 0x400},
        {"LBS_EXTENDEDSEL", 0x800},
        {"LBS_DISABLENOSCROLL", 0x1000},
        {"LBS_NODATA", 0x2000},
        {"LBS_NOSEL", 0x4000},
        {"LBS_COMBOBOX", 0x8000},
        {"LBS_STANDARD", 0xA00003},
        // combo box styles
        {"CBS_SIMPLE", 0x1},
        {"CBS_DROPDOWN", 0x2},
        {"CBS_DROPDOWNLIST", 0x3},
        {"CBS_OWNERDRAWFIXED", 0x10},
        {"CBS_OWNERDRAWVARIABLE", 0x20},
        {"CBS_AUTOHSCROLL", 0x40},
        {"CBS_OEMCONVERT", 0x80},
        {"CBS_SORT", 0x100},
        {"CBS_HASSTRINGS", 0x200},
        {"CBS_NOINTEGRALHEIGHT", 0x400},
        {"CBS_DISABLENOSCROLL", 0x800},
        {"CBS_UPPERCASE", 0x2000},
        {"CBS_LOWERCASE", 0x4000},
        // scroll bar styles
        {"SBS_HORZ", 0},
        {"SBS_VERT", 1},
        {"SBS_TOPALIGN", 2},
        {"SBS_LEFTALIGN", 2},
        {"SBS_BOTTOMALIGN", 4},
        {"SBS_RIGHTALIGN", 4},
        {"SBS_SIZEBOX", 8},
        {"SBS_SIZEGRIP", 0x10},
        // up-down control styles
        {"UDS_WRAP", 0x1},
        {"UDS_SETBUDDYINT", 0x2},
        {"UDS_ALIGNRIGHT", 0x4},
        {"UDS_ALIGNLEFT", 0x8},
        {"UDS_AUTOBUDDY", 0x10},
        {"UDS_ARROWKEYS", 0x20},
        {"UDS_HORZ", 0x40},
        {"UDS_NOTHOUSANDS", 0x80},
        {"UDS_HOTTRACK", 0x100},
        // dialog command ids
        {"IDOK", 1},
        {"IDCANCEL", 2},
        {"IDABORT", 3},
        {"IDRETRY", 4},
        {"IDIGNORE", 5},
        {"IDYES", 6},
        {"IDNO", 7},
        {"IDCLOSE", 8},
        {"IDHELP", 9},
        {"IDC_STATIC", -1},
        // virtual keys
        {"VK_BACK", 0x08},
        {"VK_TAB", 0x09},
        {"VK_CLEAR", 0x0C},
        {"VK_RETURN", 0x0D},
        {"VK_SHIFT", 0x10},
        {"VK_CONTROL", 0x11},
        {"VK_MENU", 0x12},
        {"VK_PAUSE", 0x13},
        {"VK_CAPITAL", 0x14},
        {"VK_ESCAPE", 0x1B},
        {"VK_SPACE", 0x20},
        {"VK_PRIOR", 0x21},
        {"VK_NEXT", 0x22},
        {"VK_END", 0x23},
        {"VK_HOME", 0x24},
        {"VK_LEFT", 0x25},
        {"VK_UP", 0x26},
        {"VK_RIGHT", 0x27},
        {"VK_DOWN", 0x28},
        {"VK_SELECT", 0x29},
        {"VK_PRINT", 0x2A},
        {"VK_EXECUTE", 0x2B},
        {"VK_SNAPSHOT", 0x2C},
        {"VK_INSERT", 0x2D},
        {"VK_DELETE", 0x2E},
        {"VK_HELP", 0x2F},
        {"VK_MULTIPLY", 0x6A},
        {"VK_ADD", 0x6B},
        {"VK_SEPARATOR", 0x6C},
        {"VK_SUBTRACT", 0x6D},
        {"VK_DECIMAL", 0x6E},
        {"VK_DIVIDE", 0x6F},
        {"VK_NUMLOCK", 0x90},
        {"VK_SCROLL", 0x91},
        // version block
        {"VS_FF_DEBUG", 0x1},
        {"VS_FF_PRERELEASE", 0x2},
        {"VS_FF_PATCHED", 0x4},
        {"VS_FF_PRIVATEBUILD", 0x8},
        {"VS_FF_INFOINFERRED", 0x10},
        {"VS_FF_SPECIALBUILD", 0x20},
        {"VS_FFI_FILEFLAGSMASK", 0x3F},
        {"VOS_UNKNOWN", 0},
        {"VOS__WINDOWS32", 0x4},
        {"VOS_NT", 0x40000},
        {"VOS_NT_WINDOWS32", 0x40004},
        {"VFT_UNKNOWN", 0},
        {"VFT_APP", 1},
        {"VFT_DLL", 2},
        {"VFT2_UNKNOWN", 0},
    };
    for (int i = 0; i <= 9; ++i) t["VK_NUMPAD" + std::to_string(i)] = 0x60 + i;
    for (int i = 1; i <= 24; ++i) t["VK_F" + std::to_string(i)] = 0x6F + i;
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------- lexer

enum class Tok { End, Ident, Number, String, Punct };

struct Token {
  Tok kind = Tok::End;
  std::string text;  // identifier, punctuation, or string bytes (1252)
  int64_t number = 0;
  bool long_suffix = false;  // 123L: a 32-bit item in raw data
  Loc loc;
};

struct Define {
  std::vector<Token> tokens;
  Loc loc;
};

class Lexer {
 public:
  std::vector<Token> tokens;
  std::map<std::string, Define> defines;
  std::vector<std::string> files;  // every file read, for the depfile

  void LexFile(const fs::path& path, const Loc* from, int depth) {
    if (depth > 16) Fail(*from, "includes nested too deeply");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      if (from) Fail(*from, "cannot open included file '" + path.string() + "'");
      throw std::runtime_error(path.string() + ": error: cannot open the script");
    }
    files.push_back(path.string());
    std::string src((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (src.size() >= 3 && src.compare(0, 3, "\xEF\xBB\xBF") == 0) src.erase(0, 3);
    State st{path, src, 0, 1, 65001};
    Run(st, depth);
  }

 private:
  struct State {
    fs::path path;
    std::string src;
    size_t pos;
    int line;
    int code_page;  // 65001 (UTF-8, the default) or 1252
  };

  Loc Here(const State& st) const { return Loc{st.path.string(), st.line}; }

  static bool IdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
  static bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

  void Run(State& st, int depth) {
    bool line_start = true;
    std::vector<Token>* out = &tokens;
    while (st.pos < st.src.size()) {
      char c = st.src[st.pos];
      if (c == '\n') {
        ++st.line;
        ++st.pos;
        line_start = true;
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++st.pos;
        continue;
      }
      if (SkipComment(st)) continue;
      if (c == '#' && line_start) {
        Directive(st, depth);
        continue;
      }
      line_start = false;
      out->push_back(Next(st));
    }
  }

  bool SkipComment(State& st) {
    if (st.src.compare(st.pos, 2, "//") == 0) {
      while (st.pos < st.src.size() && st.src[st.pos] != '\n') ++st.pos;
      return true;
    }
    if (st.src.compare(st.pos, 2, "/*") == 0) {
      Loc start = Here(st);
      size_t end = st.src.find("*/", st.pos + 2);
      if (end == std::string::npos) Fail(start, "unterminated comment");
      st.line += static_cast<int>(std::count(st.src.begin() + static_cast<long>(st.pos),
                                             st.src.begin() + static_cast<long>(end), '\n'));
      st.pos = end + 2;
      return true;
    }
    return false;
  }

  // The rest of a directive line (comments removed, line continuations joined).
  std::string DirectiveLine(State& st) {
    std::string line;
    while (st.pos < st.src.size() && st.src[st.pos] != '\n') {
      if (st.src[st.pos] == '\\' && st.pos + 1 < st.src.size() &&
          (st.src[st.pos + 1] == '\n' ||
           (st.src[st.pos + 1] == '\r' && st.pos + 2 < st.src.size() &&
            st.src[st.pos + 2] == '\n'))) {
        st.pos = st.src.find('\n', st.pos) + 1;
        ++st.line;
        line += ' ';
        continue;
      }
      if (st.src.compare(st.pos, 2, "//") == 0) {
        while (st.pos < st.src.size() && st.src[st.pos] != '\n') ++st.pos;
        break;
      }
      if (st.src.compare(st.pos, 2, "/*") == 0) {
        size_t end = st.src.find("*/", st.pos + 2);
        if (end == std::string::npos) Fail(Here(st), "unterminated comment");
        st.line += static_cast<int>(std::count(st.src.begin() + static_cast<long>(st.pos),
                                               st.src.begin() + static_cast<long>(end), '\n'));
        st.pos = end + 2;
        line += ' ';
        continue;
      }
      line += st.src[st.pos++];
    }
    return line;
  }

  void Directive(State& st, int depth) {
    Loc loc = Here(st);
    ++st.pos;  // '#'
    std::string line = DirectiveLine(st);
    size_t i = line.find_first_not_of(" \t");
    size_t j = i == std::string::npos ? i : line.find_first_of(" \t(\"<", i);
    std::string word =
        i == std::string::npos ? "" : line.substr(i, j == std::string::npos ? j : j - i);
    std::string rest = j == std::string::npos ? "" : line.substr(j);
    rest = pm::platform::Trim(rest, " \t\r");
    if (word == "define") {
      size_t k = 0;
      while (k < rest.size() && IdentChar(rest[k])) ++k;
      std::string name = rest.substr(0, k);
      if (name.empty() || !IdentStart(name[0])) Fail(loc, "#define needs a name");
      if (k < rest.size() && rest[k] == '(') Fail(loc, "#define with parameters is not supported");
      auto prev = defines.find(name);
      State sub{st.path, rest.substr(k), 0, loc.line, st.code_page};
      Define d;
      d.loc = loc;
      while (sub.pos < sub.src.size()) {
        char c = sub.src[sub.pos];
        if (c == ' ' || c == '\t' || c == '\r') {
          ++sub.pos;
          continue;
        }
        d.tokens.push_back(Next(sub));
      }
      if (d.tokens.empty()) Fail(loc, "#define " + name + " has no value");
      // As in C, a name may be defined again only with the same value.
      if (prev != defines.end()) {
        auto same = [](const Token& a, const Token& b) {
          return a.kind == b.kind && a.text == b.text && a.number == b.number;
        };
        if (!std::equal(d.tokens.begin(), d.tokens.end(), prev->second.tokens.begin(),
                        prev->second.tokens.end(), same))
          Fail(loc, "'" + name + "' is already defined differently at " + prev->second.loc.file +
                        ":" + std::to_string(prev->second.loc.line));
        return;
      }
      defines.emplace(name, std::move(d));
    } else if (word == "include") {
      if (rest.size() < 2 || !((rest.front() == '"' && rest.back() == '"') ||
                               (rest.front() == '<' && rest.back() == '>')))
        Fail(loc, "#include needs a file name in quotes");
      fs::path p = st.path.parent_path() / rest.substr(1, rest.size() - 2);
      LexFile(p, &loc, depth + 1);
    } else if (word == "pragma") {
      std::string r = rest;
      r.erase(std::remove(r.begin(), r.end(), ' '), r.end());
      if (r == "once") return;
      if (r == "code_page(65001)") {
        st.code_page = 65001;
      } else if (r == "code_page(1252)") {
        st.code_page = 1252;
      } else {
        Fail(loc, "unknown #pragma '" + rest + "' (code_page(65001), code_page(1252), once)");
      }
    } else {
      Fail(loc, "unknown directive '#" + word + "'");
    }
  }

  Token Next(State& st) {
    Token t;
    t.loc = Here(st);
    char c = st.src[st.pos];
    if (IdentStart(c)) {
      size_t b = st.pos;
      while (st.pos < st.src.size() && IdentChar(st.src[st.pos])) ++st.pos;
      t.kind = Tok::Ident;
      t.text = st.src.substr(b, st.pos - b);
      return t;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t b = st.pos;
      int base = 10;
      if (c == '0' && st.pos + 1 < st.src.size() &&
          (st.src[st.pos + 1] == 'x' || st.src[st.pos + 1] == 'X')) {
        base = 16;
        st.pos += 2;
      }
      uint64_t v = 0;
      size_t digits = 0;
      while (st.pos < st.src.size()) {
        char d = st.src[st.pos];
        int dv = std::isdigit(static_cast<unsigned char>(d)) ? d - '0'
                 : (base == 16 && std::isxdigit(static_cast<unsigned char>(d)))
                     ? std::tolower(static_cast<unsigned char>(d)) - 'a' + 10
                     : -1;
        if (dv < 0) break;
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(dv);
        if (v > 0xFFFFFFFFull) Fail(t.loc, "number too large");
        ++digits;
        ++st.pos;
      }
      if (digits == 0) Fail(t.loc, "bad number");
      while (st.pos < st.src.size() && std::strchr("lLuU", st.src[st.pos])) {
        if (st.src[st.pos] == 'l' || st.src[st.pos] == 'L') t.long_suffix = true;
        ++st.pos;
      }
      if (st.pos < st.src.size() && IdentChar(st.src[st.pos]))
        Fail(t.loc, "bad number '" + st.src.substr(b, st.pos + 1 - b) + "'");
      t.kind = Tok::Number;
      t.number = static_cast<int64_t>(v);
      return t;
    }
    if (c == '"') return StringLiteral(st);
    if (std::strchr(",|&+-~(){}", c)) {
      ++st.pos;
      t.kind = Tok::Punct;
      t.text = std::string(1, c);
      return t;
    }
    Fail(t.loc, std::string("unexpected character '") + c + "'");
  }

  // One source character (UTF-8 or 1252 by the file's code page) as a 1252 byte.
  char SourceChar(State& st, const Loc& loc) {
    unsigned char b = static_cast<unsigned char>(st.src[st.pos]);
    if (st.code_page == 1252 || b < 0x80) {
      ++st.pos;
      return static_cast<char>(b);
    }
    int len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (len == 0 || st.pos + static_cast<size_t>(len) > st.src.size())
      Fail(loc, "text is not valid UTF-8 (add #pragma code_page(1252) for a 1252 file)");
    bool lossy = false;
    std::string one = pm::cp1252::FromUtf8(
        std::string_view(st.src).substr(st.pos, static_cast<size_t>(len)), &lossy);
    if (lossy || one.size() != 1)
      Fail(loc, "character '" + st.src.substr(st.pos, static_cast<size_t>(len)) +
                    "' has no code page 1252 byte (or the text is not valid UTF-8)");
    st.pos += static_cast<size_t>(len);
    return one[0];
  }

  Token StringLiteral(State& st) {
    Token t;
    t.loc = Here(st);
    t.kind = Tok::String;
    ++st.pos;
    for (;;) {
      if (st.pos >= st.src.size() || st.src[st.pos] == '\n') Fail(t.loc, "unterminated string");
      char c = st.src[st.pos];
      if (c == '"') {
        if (st.pos + 1 < st.src.size() && st.src[st.pos + 1] == '"') {
          t.text += '"';
          st.pos += 2;
          continue;
        }
        ++st.pos;
        break;
      }
      if (c != '\\') {
        t.text += SourceChar(st, t.loc);
        continue;
      }
      if (st.pos + 1 >= st.src.size()) Fail(t.loc, "unterminated string");
      char e = st.src[st.pos + 1];
      st.pos += 2;
      switch (e) {
        case 'n':
          t.text += '\n';
          break;
        case 't':
          t.text += '\t';
          break;
        case 'r':
          t.text += '\r';
          break;
        case 'a':
          t.text += '\a';
          break;
        case 'b':
          t.text += '\b';
          break;
        case 'f':
          t.text += '\f';
          break;
        case 'v':
          t.text += '\v';
          break;
        case '\\':
          t.text += '\\';
          break;
        case '"':
          t.text += '"';
          break;
        case '\'':
          t.text += '\'';
          break;
        case '?':
          t.text += '?';
          break;
        case 'x':
        case 'X': {
          int v = 0, n = 0;
          while (n < 2 && st.pos < st.src.size() &&
                 std::isxdigit(static_cast<unsigned char>(st.src[st.pos]))) {
            char d = static_cast<char>(std::tolower(static_cast<unsigned char>(st.src[st.pos++])));
            v = v * 16 + (std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : d - 'a' + 10);
            ++n;
          }
          if (n == 0) Fail(t.loc, "\\x needs hex digits");
          t.text += static_cast<char>(v);
          break;
        }
        default:
          if (e >= '0' && e <= '7') {
            int v = e - '0', n = 1;
            while (n < 3 && st.pos < st.src.size() && st.src[st.pos] >= '0' &&
                   st.src[st.pos] <= '7') {
              v = v * 8 + (st.src[st.pos++] - '0');
              ++n;
            }
            if (v > 255) Fail(t.loc, "octal escape above \\377");
            t.text += static_cast<char>(v);
          } else {
            Fail(t.loc, std::string("unknown escape '\\") + e + "'");
          }
      }
    }
    return t;
  }
};

// ---------------------------------------------------------------- output

struct Bytes {
  std::vector<uint8_t> v;
  void U8(uint32_t x) { v.push_back(static_cast<uint8_t>(x)); }
  void U16(uint32_t x) {
    U8(x & 0xFF);
    U8((x >> 8) & 0xFF);
  }
  void U32(uint32_t x) {
    U16(x & 0xFFFF);
    U16(x >> 16);
  }
  void Align4() {
    while (v.size() % 4) v.push_back(0);
  }
  void Wide(const std::string& text1252) {  // zero-terminated UTF-16
    for (char16_t c : pm::cp1252::ToUtf16(text1252)) U16(c);
    U16(0);
  }
  void PatchU16(size_t at, uint32_t x) {
    v[at] = static_cast<uint8_t>(x & 0xFF);
    v[at + 1] = static_cast<uint8_t>((x >> 8) & 0xFF);
  }
};

struct ResName {
  bool is_number = true;
  uint32_t number = 0;
  std::string text;  // upper-cased
  std::string Show() const { return is_number ? std::to_string(number) : text; }
};

struct Resource {
  ResName type;
  ResName name;
  std::vector<uint8_t> data;
  uint32_t skip = 0;
  Loc loc;
};

enum RtType : uint32_t {
  kCursor = 1,
  kBitmap = 2,
  kIcon = 3,
  kMenu = 4,
  kDialog = 5,
  kString = 6,
  kAccel = 9,
  kRcData = 10,
  kGroupCursor = 12,
  kGroupIcon = 14,
  kVersion = 16,
  kToolbar = 241
};

// ---------------------------------------------------------------- parser

class Parser {
 public:
  Parser(Lexer& lx, fs::path script) : lx_(lx), script_(std::move(script)) {}

  std::vector<Resource> resources;

  void Run() {
    while (!AtEnd()) Statement();
    FinishStrings();
  }

 private:
  Lexer& lx_;
  fs::path script_;
  size_t pos_ = 0;
  std::map<uint32_t, std::pair<std::string, Loc>> strings_;

  // -- token helpers
  bool AtEnd() const { return pos_ >= lx_.tokens.size(); }
  const Token& Peek(size_t ahead = 0) const {
    static Token end;
    if (pos_ + ahead >= lx_.tokens.size()) {
      end.loc = lx_.tokens.empty() ? Loc{script_.string(), 1} : lx_.tokens.back().loc;
      return end;
    }
    return lx_.tokens[pos_ + ahead];
  }
  const Token& Take() {
    const Token& t = Peek();
    if (!AtEnd()) ++pos_;
    return t;
  }
  static std::string Describe(const Token& t) {
    switch (t.kind) {
      case Tok::End:
        return "end of file";
      case Tok::Ident:
        return "'" + t.text + "'";
      case Tok::Number:
        return "number " + std::to_string(t.number);
      case Tok::String:
        return "string \"" + t.text + "\"";
      case Tok::Punct:
        return "'" + t.text + "'";
    }
    return "?";
  }
  bool IsWord(const Token& t, const char* w) const {
    return t.kind == Tok::Ident && Upper(t.text) == w;
  }
  bool IsPunct(const Token& t, const char* p) const { return t.kind == Tok::Punct && t.text == p; }
  bool AcceptPunct(const char* p) {
    if (IsPunct(Peek(), p)) {
      Take();
      return true;
    }
    return false;
  }
  void ExpectComma() {
    if (!AcceptPunct(",")) Fail(Peek().loc, "expected ',' but found " + Describe(Peek()));
  }
  bool IsBegin(const Token& t) const { return IsWord(t, "BEGIN") || IsPunct(t, "{"); }
  bool IsEnd(const Token& t) const { return IsWord(t, "END") || IsPunct(t, "}"); }
  void ExpectBegin(const char* what) {
    if (!IsBegin(Peek()))
      Fail(Peek().loc, std::string("expected BEGIN of ") + what + " but found " + Describe(Peek()));
    Take();
  }
  std::string ExpectString(const char* what) {
    if (Peek().kind != Tok::String)
      Fail(Peek().loc,
           std::string("expected ") + what + " (a string) but found " + Describe(Peek()));
    std::string s = Take().text;
    while (Peek().kind == Tok::String) s += Take().text;  // adjacent literals join
    return s;
  }
  void SkipMemoryOptions() {
    static const std::set<std::string> opts = {"PRELOAD", "LOADONCALL",  "MOVEABLE",
                                               "FIXED",   "DISCARDABLE", "PURE",
                                               "IMPURE",  "SHARED",      "NONSHARED"};
    while (Peek().kind == Tok::Ident && opts.count(Upper(Peek().text))) Take();
  }

  // -- expressions: numbers, names of #defines and predefined constants,
  // ( ), unary - ~, binary | & + - evaluated left to right; in styles,
  // "NOT x" clears the bits of x from what came before.
  int64_t Primary(int depth) {
    const Token& t = Take();
    if (depth > 64) Fail(t.loc, "expression nested too deeply (or a #define refers to itself)");
    if (t.kind == Tok::Number) return t.number;
    if (t.kind == Tok::Punct && t.text == "(") {
      int64_t v = ExprDepth(nullptr, depth + 1);
      if (!AcceptPunct(")")) Fail(Peek().loc, "expected ')' but found " + Describe(Peek()));
      return v;
    }
    if (t.kind == Tok::Punct && t.text == "-") return -Primary(depth + 1);
    if (t.kind == Tok::Punct && t.text == "~") return ~Primary(depth + 1);
    if (t.kind == Tok::Ident) {
      if (auto v = NamedValue(t, depth)) return *v;
      Fail(t.loc, "unknown name " + Describe(t));
    }
    Fail(t.loc, "expected a number but found " + Describe(t));
  }
  std::optional<int64_t> NamedValue(const Token& t, int depth) {
    // A header's own #define of a predefined name (IDC_STATIC) wins.
    auto d = lx_.defines.find(t.text);
    if (d == lx_.defines.end()) {
      auto b = Builtins().find(t.text);
      if (b != Builtins().end()) return b->second;
      return std::nullopt;
    }
    // Evaluate the define's tokens on their own.
    std::vector<Token> saved;
    saved.swap(lx_.tokens);
    size_t saved_pos = pos_;
    lx_.tokens = d->second.tokens;
    pos_ = 0;
    int64_t v = 0;
    try {
      v = ExprDepth(nullptr, depth + 1);
      if (!AtEnd()) Fail(d->second.loc, "#define " + t.text + " is not a number");
    } catch (...) {
      lx_.tokens.swap(saved);
      pos_ = saved_pos;
      throw;
    }
    lx_.tokens.swap(saved);
    pos_ = saved_pos;
    return v;
  }
  int64_t Expr(const int64_t* base) { return ExprDepth(base, 0); }
  int64_t ExprDepth(const int64_t* base, int depth) {
    int64_t v = base ? *base : 0;
    bool first = true;
    for (;;) {
      std::string op = first ? "|" : "";
      if (!first) {
        if (IsPunct(Peek(), "|") || IsPunct(Peek(), "&") || IsPunct(Peek(), "+") ||
            IsPunct(Peek(), "-"))
          op = Take().text;
        else
          break;
      }
      bool is_not = false;
      if (IsWord(Peek(), "NOT")) {
        Take();
        is_not = true;
      }
      int64_t x = Primary(depth);
      if (is_not) {
        v &= ~x;
      } else if (first && !base) {
        v = x;
      } else if (op == "|") {
        v |= x;
      } else if (op == "&") {
        v &= x;
      } else if (op == "+") {
        v += x;
      } else {
        v -= x;
      }
      first = false;
    }
    return v;
  }
  uint32_t Word(const char* what) {
    Loc loc = Peek().loc;
    int64_t v = Expr(nullptr);
    if (v < -32768 || v > 65535)
      Fail(loc, std::string(what) + " " + std::to_string(v) + " does not fit in 16 bits");
    return static_cast<uint32_t>(v) & 0xFFFF;
  }
  uint32_t Dword(const char* what) {
    Loc loc = Peek().loc;
    int64_t v = Expr(nullptr);
    if (v < INT32_MIN || v > static_cast<int64_t>(UINT32_MAX))
      Fail(loc, std::string(what) + " does not fit in 32 bits");
    return static_cast<uint32_t>(v);
  }
  int32_t Coord() {
    Loc loc = Peek().loc;
    int64_t v = Expr(nullptr);
    if (v < -32768 || v > 32767) Fail(loc, "coordinate " + std::to_string(v) + " out of range");
    return static_cast<int32_t>(v);
  }
  uint32_t Style(uint32_t base) {
    int64_t b = base;
    return static_cast<uint32_t>(Expr(&b));
  }

  // A resource name: a number, a #defined name (its number), or a text.
  ResName Name() {
    const Token& t = Peek();
    ResName n;
    if (t.kind == Tok::String) {
      Take();
      if (t.text.empty()) Fail(t.loc, "empty resource name");
      n.is_number = false;
      n.text = Upper(t.text);
      return n;
    }
    if (t.kind == Tok::Ident && !Builtins().count(t.text) && !lx_.defines.count(t.text)) {
      Take();
      n.is_number = false;
      n.text = Upper(t.text);
      return n;
    }
    n.number = Word("resource number");
    if (n.number == 0) Fail(t.loc, "resource number 0 is not allowed");
    return n;
  }

  void Add(ResName type, ResName name, std::vector<uint8_t> data, const Loc& loc,
           uint32_t skip = 0) {
    for (const Resource& r : resources) {
      if (r.type.is_number == type.is_number && r.type.number == type.number &&
          r.type.text == type.text && r.name.is_number == name.is_number &&
          r.name.number == name.number && r.name.text == name.text)
        Fail(loc, "duplicate resource " + name.Show() + " of type " + type.Show() + " (first at " +
                      r.loc.file + ":" + std::to_string(r.loc.line) + ")");
    }
    resources.push_back(Resource{std::move(type), std::move(name), std::move(data), skip, loc});
  }
  static ResName Rt(uint32_t n) { return ResName{true, n, {}}; }

  std::vector<uint8_t> ReadFileNamed(const Token& t) {
    fs::path p = fs::path(t.loc.file).parent_path() / t.text;
    std::ifstream in(p, std::ios::binary);
    if (!in) Fail(t.loc, "cannot open file '" + p.string() + "'");
    lx_.files.push_back(p.string());
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  }

  // -- statements
  void Statement() {
    const Token& first = Peek();
    if (IsWord(first, "STRINGTABLE")) {
      Take();
      StringTable();
      return;
    }
    Loc loc = first.loc;
    ResName name = Name();
    const Token& type = Peek();
    if (type.kind == Tok::End) Fail(type.loc, "expected a resource type after " + name.Show());
    std::string kw = type.kind == Tok::Ident ? Upper(type.text) : "";
    if (kw == "MENU") {
      Take();
      Menu(name, loc);
    } else if (kw == "ACCELERATORS") {
      Take();
      Accelerators(name, loc);
    } else if (kw == "TOOLBAR") {
      Take();
      Toolbar(name, loc);
    } else if (kw == "DIALOG" || kw == "DIALOGEX") {
      Take();
      Dialog(name, loc, kw == "DIALOGEX");
    } else if (kw == "BITMAP") {
      Take();
      Picture(name, loc, kBitmap);
    } else if (kw == "CURSOR") {
      Take();
      Picture(name, loc, kGroupCursor);
    } else if (kw == "ICON") {
      Take();
      Picture(name, loc, kGroupIcon);
    } else if (kw == "RCDATA") {
      Take();
      Data(name, loc, Rt(kRcData));
    } else if (kw == "VERSIONINFO") {
      Take();
      Version(name, loc);
    } else if (kw == "STRINGTABLE" || kw == "BEGIN" || kw == "END" || kw == "MENUITEM" ||
               kw == "POPUP" || kw == "CONTROL")
      Fail(type.loc, "unexpected " + Describe(type) + " after resource name " + name.Show());
    else if (type.kind == Tok::Ident) {
      Take();
      ResName t;
      t.is_number = false;
      t.text = Upper(type.text);
      Data(name, loc, t);
    } else if (type.kind == Tok::Number) {
      uint32_t n = Word("resource type");
      static const std::set<uint32_t> reserved = {1, 2, 3, 4, 5, 6, 9, 12, 14, 16, 241};
      if (reserved.count(n))
        Fail(type.loc, "type " + std::to_string(n) + " must be written with its keyword");
      Data(name, loc, Rt(n));
    } else {
      Fail(type.loc, "expected a resource type but found " + Describe(type));
    }
  }

  void StringTable() {
    SkipMemoryOptions();
    ExpectBegin("STRINGTABLE");
    while (!IsEnd(Peek())) {
      if (AtEnd()) Fail(Peek().loc, "STRINGTABLE has no END");
      Loc loc = Peek().loc;
      uint32_t id = Word("string id");
      AcceptPunct(",");
      std::string text = ExpectString("string text");
      auto prev = strings_.find(id);
      if (prev != strings_.end())
        Fail(loc, "duplicate string id " + std::to_string(id) + " (first at " +
                      prev->second.second.file + ":" + std::to_string(prev->second.second.line) +
                      ")");
      if (text.size() > 65535) Fail(loc, "string longer than 65535 characters");
      strings_.emplace(id, std::make_pair(text, loc));
    }
    Take();
  }

  void FinishStrings() {
    std::map<uint32_t, std::vector<const std::pair<std::string, Loc>*>> blocks;
    for (auto& [id, entry] : strings_) {
      auto& b = blocks[(id >> 4) + 1];
      b.resize(16);
      b[id & 15] = &entry;
    }
    for (auto& [block, entries] : blocks) {
      Bytes out;
      const Loc* loc = nullptr;
      for (auto* e : entries) {
        if (!e) {
          out.U16(0);
          continue;
        }
        if (!loc) loc = &e->second;
        std::u16string w = pm::cp1252::ToUtf16(e->first);
        out.U16(static_cast<uint32_t>(w.size()));
        for (char16_t c : w) out.U16(c);
      }
      Add(Rt(kString), Rt(block), std::move(out.v), *loc);
    }
  }

  // Menu templates: header (version 0, offset 0), then items; a pop-up is
  // flags and text followed by its items, a command is flags, id and text;
  // MF_END marks the last item of each level.
  void Menu(const ResName& name, const Loc& loc) {
    SkipMemoryOptions();
    Bytes out;
    out.U16(0);
    out.U16(0);
    MenuItems(out, "MENU", 0);
    Add(Rt(kMenu), name, std::move(out.v), loc);
  }
  void MenuItems(Bytes& out, const char* owner, int depth) {
    Loc begin = Peek().loc;
    if (depth > 16) Fail(begin, "pop-ups nested too deeply");
    ExpectBegin(owner);
    size_t last_flags = SIZE_MAX;
    while (!IsEnd(Peek())) {
      const Token& t = Peek();
      if (AtEnd()) Fail(begin, std::string(owner) + " has no END");
      if (IsWord(t, "MENUITEM")) {
        Take();
        last_flags = out.v.size();
        if (IsWord(Peek(), "SEPARATOR")) {
          Take();
          out.U16(0x0800);  // MF_SEPARATOR
          out.U16(0);
          out.U16(0);
          continue;
        }
        std::string text = ExpectString("menu item text");
        ExpectComma();
        uint32_t id = Word("menu item id");
        uint32_t flags = MenuOptions();
        out.U16(flags);
        out.U16(id);
        out.Wide(text);
      } else if (IsWord(t, "POPUP")) {
        Take();
        last_flags = out.v.size();
        std::string text = ExpectString("pop-up text");
        uint32_t flags = MenuOptions() | 0x10;  // MF_POPUP
        out.U16(flags);
        out.Wide(text);
        if (IsEnd(Peek(1)) && IsBegin(Peek()))
          Fail(Peek().loc, "pop-up \"" + text + "\" has no items");
        MenuItems(out, "POPUP", depth + 1);
      } else {
        Fail(t.loc, "unknown keyword " + Describe(t) + " in " + owner + " (MENUITEM, POPUP)");
      }
    }
    if (last_flags == SIZE_MAX) Fail(Peek().loc, std::string(owner) + " has no items");
    Take();
    uint32_t f = out.v[last_flags] | (static_cast<uint32_t>(out.v[last_flags + 1]) << 8);
    out.PatchU16(last_flags, f | 0x80);  // MF_END
  }
  uint32_t MenuOptions() {
    uint32_t flags = 0;
    for (;;) {
      size_t save = pos_;
      bool comma = AcceptPunct(",");
      const Token& t = Peek();
      std::string w = t.kind == Tok::Ident ? Upper(t.text) : "";
      uint32_t f = w == "GRAYED"         ? 0x1
                   : w == "INACTIVE"     ? 0x2
                   : w == "CHECKED"      ? 0x8
                   : w == "MENUBARBREAK" ? 0x20
                   : w == "MENUBREAK"    ? 0x40
                   : w == "HELP"         ? 0x4000
                                         : 0;
      if (!f) {
        if (comma)
          Fail(t.loc, "unknown menu option " + Describe(t) +
                          " (GRAYED, INACTIVE, CHECKED, MENUBREAK, MENUBARBREAK, HELP)");
        pos_ = save;
        return flags;
      }
      Take();
      flags |= f;
    }
  }

  // Accelerator entries: flags, key, command, padding; 0x80 marks the last.
  void Accelerators(const ResName& name, const Loc& loc) {
    SkipMemoryOptions();
    Loc begin = Peek().loc;
    ExpectBegin("ACCELERATORS");
    Bytes out;
    size_t last = SIZE_MAX;
    while (!IsEnd(Peek())) {
      if (AtEnd()) Fail(begin, "ACCELERATORS has no END");
      Loc eloc = Peek().loc;
      uint32_t key = 0;
      bool ascii_text = false;
      if (Peek().kind == Tok::String) {
        std::string s = Take().text;
        if (s.size() == 2 && s[0] == '^') {
          char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
          if (c < '@' || c > '_') Fail(eloc, "bad control key \"" + s + "\"");
          key = static_cast<uint32_t>(c - '@');
        } else if (s.size() == 1) {
          key = static_cast<unsigned char>(s[0]);
        } else {
          Fail(eloc, "accelerator key \"" + s + "\" must be one character or ^ and a letter");
        }
        ascii_text = true;
      } else {
        key = Word("accelerator key");
      }
      ExpectComma();
      uint32_t cmd = Word("command id");
      uint32_t flags = 0;
      bool virt = false, ascii = false;
      while (AcceptPunct(",")) {
        const Token& t = Peek();
        std::string w = t.kind == Tok::Ident ? Upper(t.text) : "";
        if (w == "VIRTKEY")
          virt = true;
        else if (w == "ASCII")
          ascii = true;
        else if (w == "NOINVERT")
          flags |= 0x02;
        else if (w == "SHIFT")
          flags |= 0x04;
        else if (w == "CONTROL")
          flags |= 0x08;
        else if (w == "ALT")
          flags |= 0x10;
        else
          Fail(t.loc, "unknown accelerator option " + Describe(t) +
                          " (VIRTKEY, ASCII, NOINVERT, SHIFT, CONTROL, ALT)");
        Take();
      }
      if (virt && ascii) Fail(eloc, "an accelerator is VIRTKEY or ASCII, not both");
      if (virt) {
        flags |= 0x01;
        if (ascii_text && key >= 'a' && key <= 'z')
          key -= 32;  // virtual keys of letters are capitals
      } else if (!ascii_text && !ascii) {
        Fail(eloc, "a numeric accelerator key needs VIRTKEY or ASCII");
      }
      last = out.v.size();
      out.U16(flags);
      out.U16(key);
      out.U16(cmd);
      out.U16(0);
    }
    Take();
    if (last == SIZE_MAX) Fail(loc, "ACCELERATORS has no entries");
    out.PatchU16(last, out.v[last] | 0x80);
    Add(Rt(kAccel), name, std::move(out.v), loc);
  }

  // Toolbar record: version 1, button width, height, count, ids (0 separator).
  void Toolbar(const ResName& name, const Loc& loc) {
    SkipMemoryOptions();
    uint32_t w = Word("button width");
    ExpectComma();
    uint32_t h = Word("button height");
    Loc begin = Peek().loc;
    ExpectBegin("TOOLBAR");
    std::vector<uint32_t> ids;
    while (!IsEnd(Peek())) {
      const Token& t = Peek();
      if (AtEnd()) Fail(begin, "TOOLBAR has no END");
      if (IsWord(t, "BUTTON")) {
        Take();
        Loc bl = Peek().loc;
        uint32_t id = Word("button id");
        if (id == 0) Fail(bl, "button id 0 is the separator; write SEPARATOR");
        ids.push_back(id);
      } else if (IsWord(t, "SEPARATOR")) {
        Take();
        ids.push_back(0);
      } else {
        Fail(t.loc, "unknown keyword " + Describe(t) + " in TOOLBAR (BUTTON, SEPARATOR)");
      }
    }
    Take();
    Bytes out;
    out.U16(1);
    out.U16(w);
    out.U16(h);
    out.U16(static_cast<uint32_t>(ids.size()));
    for (uint32_t id : ids) out.U16(id);
    Add(Rt(kToolbar), name, std::move(out.v), loc);
  }

  // Dialogs are compiled to the extended template form.
  struct Control {
    uint32_t help = 0, ex_style = 0, style = 0;
    int32_t x = 0, y = 0, cx = 0, cy = 0;
    uint32_t id = 0;
    uint32_t class_atom = 0;  // 0x80.. predefined, 0 for a named class
    std::string class_name;
    bool text_is_id = false;
    uint32_t text_id = 0;
    std::string text;
  };

  static uint32_t ClassAtom(const std::string& name) {
    std::string u = Upper(name);
    if (u == "BUTTON") return 0x80;
    if (u == "EDIT") return 0x81;
    if (u == "STATIC") return 0x82;
    if (u == "LISTBOX") return 0x83;
    if (u == "SCROLLBAR") return 0x84;
    if (u == "COMBOBOX") return 0x85;
    return 0;
  }

  void Dialog(const ResName& name, const Loc& loc, bool ex) {
    SkipMemoryOptions();
    int32_t x = Coord();
    ExpectComma();
    int32_t y = Coord();
    ExpectComma();
    int32_t cx = Coord();
    ExpectComma();
    int32_t cy = Coord();
    uint32_t help = 0;
    if (ex && AcceptPunct(",")) help = Dword("help id");
    uint32_t style = 0x80000000 | 0x00800000 | 0x00080000;  // WS_POPUP | WS_BORDER | WS_SYSMENU
    uint32_t ex_style = 0;
    std::optional<std::string> caption;
    bool has_font = false;
    uint32_t point = 0, weight = 0, italic = 0, charset = 1;
    std::string face;
    ResName menu;
    bool has_menu = false;
    std::string klass;
    std::set<std::string> seen;
    while (!IsBegin(Peek())) {
      const Token& t = Peek();
      std::string w = t.kind == Tok::Ident ? Upper(t.text) : "";
      if (!w.empty() && !seen.insert(w).second) Fail(t.loc, w + " given twice");
      if (w == "STYLE") {
        Take();
        style = Style(0);
      } else if (w == "EXSTYLE") {
        Take();
        ex_style = Dword("extended style");
      } else if (w == "CAPTION") {
        Take();
        caption = ExpectString("caption");
      } else if (w == "FONT") {
        Take();
        has_font = true;
        point = Word("font size");
        ExpectComma();
        face = ExpectString("font face");
        if (AcceptPunct(",")) weight = Word("font weight");
        if (AcceptPunct(",")) italic = Word("font italic") & 0xFF;
        if (AcceptPunct(",")) charset = Word("font character set") & 0xFF;
        if (!ex && (weight || italic)) Fail(t.loc, "font weight and italic need DIALOGEX");
      } else if (w == "MENU") {
        Take();
        menu = Name();
        has_menu = true;
      } else if (w == "CLASS") {
        Take();
        klass = ExpectString("window class");
      } else
        Fail(t.loc, "unknown dialog statement " + Describe(t) +
                        " (STYLE, EXSTYLE, CAPTION, FONT, MENU, CLASS, then BEGIN)");
    }
    if (caption) style |= 0x00C00000;  // WS_CAPTION
    if (has_font) style |= 0x40;       // DS_SETFONT
    Take();                            // BEGIN
    std::vector<Control> controls;
    while (!IsEnd(Peek())) {
      if (AtEnd()) Fail(loc, "DIALOG has no END");
      controls.push_back(ParseControl(ex));
    }
    Take();
    if (controls.size() > 65535) Fail(loc, "too many controls");

    Bytes out;
    out.U16(1);
    out.U16(0xFFFF);
    out.U32(help);
    out.U32(ex_style);
    out.U32(style);
    out.U16(static_cast<uint32_t>(controls.size()));
    out.U16(static_cast<uint32_t>(x));
    out.U16(static_cast<uint32_t>(y));
    out.U16(static_cast<uint32_t>(cx));
    out.U16(static_cast<uint32_t>(cy));
    if (!has_menu)
      out.U16(0);
    else if (menu.is_number) {
      out.U16(0xFFFF);
      out.U16(menu.number);
    } else
      out.Wide(menu.text);
    if (klass.empty())
      out.U16(0);
    else
      out.Wide(klass);
    out.Wide(caption.value_or(""));
    if (has_font) {
      out.U16(point);
      out.U16(weight);
      out.U8(italic);
      out.U8(charset);
      out.Wide(face);
    }
    for (const Control& c : controls) {
      out.Align4();
      out.U32(c.help);
      out.U32(c.ex_style);
      out.U32(c.style);
      out.U16(static_cast<uint32_t>(c.x));
      out.U16(static_cast<uint32_t>(c.y));
      out.U16(static_cast<uint32_t>(c.cx));
      out.U16(static_cast<uint32_t>(c.cy));
      out.U32(c.id);
      if (c.class_atom) {
        out.U16(0xFFFF);
        out.U16(c.class_atom);
      } else
        out.Wide(c.class_name);
      if (c.text_is_id) {
        out.U16(0xFFFF);
        out.U16(c.text_id);
      } else
        out.Wide(c.text);
      out.U16(0);  // no creation data
    }
    Add(Rt(kDialog), name, std::move(out.v), loc);
  }

  // Control text: a string, or a resource number / name for pictures.
  void ControlText(Control& c, bool allow_id) {
    const Token& t = Peek();
    if (t.kind == Tok::String) {
      c.text = ExpectString("control text");
      return;
    }
    if (!allow_id) Fail(t.loc, "expected control text (a string) but found " + Describe(t));
    ResName n = Name();
    if (n.is_number) {
      c.text_is_id = true;
      c.text_id = n.number;
    } else {
      c.text = n.text;
    }
  }

  void Rect(Control& c) {
    c.x = Coord();
    ExpectComma();
    c.y = Coord();
    ExpectComma();
    c.cx = Coord();
    ExpectComma();
    c.cy = Coord();
  }

  void Tail(Control& c, bool ex, bool style_allowed) {
    if (style_allowed && AcceptPunct(",")) c.style = Style(c.style);
    if (AcceptPunct(",")) c.ex_style = Dword("extended style");
    if (AcceptPunct(",")) {
      if (!ex) Fail(Peek().loc, "a control help id needs DIALOGEX");
      c.help = Dword("help id");
    }
  }

  Control ParseControl(bool ex) {
    const Token& t = Take();
    std::string kw = t.kind == Tok::Ident ? Upper(t.text) : "";
    Control c;
    const uint32_t child = 0x40000000 | 0x10000000;  // WS_CHILD | WS_VISIBLE
    const uint32_t tab = 0x00010000, group = 0x00020000, border = 0x00800000;
    const uint32_t button = 0x80, edit = 0x81, stat = 0x82, list = 0x83, scroll = 0x84,
                   combo = 0x85;  // class atoms
    struct TextKind {
      const char* kw;
      uint32_t atom;
      uint32_t style;
    };
    const TextKind text_kinds[] = {
        {"LTEXT", stat, 0x0 | group},         {"RTEXT", stat, 0x2 | group},
        {"CTEXT", stat, 0x1 | group},         {"PUSHBUTTON", button, 0x0 | tab},
        {"DEFPUSHBUTTON", button, 0x1 | tab}, {"CHECKBOX", button, 0x2 | tab},
        {"AUTOCHECKBOX", button, 0x3 | tab},  {"RADIOBUTTON", button, 0x4},
        {"AUTORADIOBUTTON", button, 0x9},     {"STATE3", button, 0x5 | tab},
        {"AUTO3STATE", button, 0x6 | tab},    {"GROUPBOX", button, 0x7},
        {"PUSHBOX", button, 0xA | tab},
    };
    for (const TextKind& k : text_kinds) {
      if (kw != k.kw) continue;
      c.class_atom = k.atom;
      c.style = child | k.style;
      ControlText(c, false);
      ExpectComma();
      c.id = Word("control id");
      ExpectComma();
      Rect(c);
      Tail(c, ex, true);
      return c;
    }
    if (kw == "EDITTEXT" || kw == "COMBOBOX" || kw == "LISTBOX" || kw == "SCROLLBAR") {
      if (kw == "EDITTEXT") {
        c.class_atom = edit;
        c.style = child | border | tab;  // ES_LEFT
      } else if (kw == "COMBOBOX") {
        c.class_atom = combo;
        c.style = child | tab;
      } else if (kw == "LISTBOX") {
        c.class_atom = list;
        c.style = child | 0x1 | border;  // LBS_NOTIFY
      } else {
        c.class_atom = scroll;
        c.style = child;  // SBS_HORZ
      }
      c.id = Word("control id");
      ExpectComma();
      Rect(c);
      Tail(c, ex, true);
      // The kind of combo box (simple, drop-down, drop-down list) is the
      // style's low two bits: a written kind stands alone, CBS_SIMPLE when
      // none is written. Or-ing it into the default would turn every
      // CBS_DROPDOWN into a fixed list.
      if (c.class_atom == combo && (c.style & 0x3) == 0) c.style |= 0x1;
      return c;
    }
    if (kw == "ICON") {
      c.class_atom = stat;
      c.style = child | 0x3;  // SS_ICON
      ControlText(c, true);
      ExpectComma();
      c.id = Word("control id");
      ExpectComma();
      c.x = Coord();
      ExpectComma();
      c.y = Coord();
      if (AcceptPunct(",")) {
        c.cx = Coord();
        ExpectComma();
        c.cy = Coord();
        Tail(c, ex, true);
      }
      return c;
    }
    if (kw == "CONTROL") {
      ControlText(c, true);
      ExpectComma();
      c.id = Word("control id");
      ExpectComma();
      const Token& k = Peek();
      if (k.kind == Tok::String) {
        c.class_name = ExpectString("window class");
        c.class_atom = ClassAtom(c.class_name);
      } else if (k.kind == Tok::Ident && ClassAtom(k.text)) {
        c.class_atom = ClassAtom(Take().text);
      } else {
        Fail(k.loc, "expected a window class but found " + Describe(k));
      }
      ExpectComma();
      c.style = Style(child);
      ExpectComma();
      Rect(c);
      Tail(c, ex, false);
      return c;
    }
    Fail(t.loc, "unknown control " + Describe(t) +
                    " (CONTROL, LTEXT, RTEXT, CTEXT, PUSHBUTTON, DEFPUSHBUTTON, EDITTEXT, "
                    "COMBOBOX, LISTBOX, GROUPBOX, CHECKBOX, AUTOCHECKBOX, RADIOBUTTON, "
                    "AUTORADIOBUTTON, STATE3, AUTO3STATE, SCROLLBAR, ICON)");
  }

  // BITMAP / CURSOR / ICON: a file beside the script.
  void Picture(const ResName& name, const Loc& loc, uint32_t type) {
    SkipMemoryOptions();
    if (Peek().kind != Tok::String)
      Fail(Peek().loc, "expected a file name (a string) but found " + Describe(Peek()));
    const Token& f = Peek();
    std::vector<uint8_t> data = ReadFileNamed(f);
    Take();
    if (Peek().kind == Tok::String) Fail(Peek().loc, "one file per picture");
    auto u16 = [&](size_t at) { return data[at] | (data[at + 1] << 8); };
    if (type == kBitmap) {
      if (data.size() < 14 + 12 || data[0] != 'B' || data[1] != 'M')
        Fail(f.loc, "'" + f.text + "' is not a BMP file");
      Add(Rt(type), name, std::move(data), loc, 14);
    } else {
      uint32_t want = type == kGroupIcon ? 1 : 2;
      if (data.size() < 6 + 16 || u16(0) != 0 || static_cast<uint32_t>(u16(2)) != want ||
          u16(4) == 0)
        Fail(f.loc, "'" + f.text + "' is not " + (want == 1 ? "an ICO" : "a CUR") + " file");
      Add(Rt(type), name, std::move(data), loc);
    }
  }

  // RCDATA and user types: a file, or BEGIN items END where a string adds its
  // bytes (no terminator; write "\0"), a number a 16-bit word, 123L a 32-bit word.
  void Data(const ResName& name, const Loc& loc, const ResName& type) {
    SkipMemoryOptions();
    if (Peek().kind == Tok::String) {
      const Token& f = Peek();
      std::vector<uint8_t> data = ReadFileNamed(f);
      Take();
      Add(type, name, std::move(data), loc);
      return;
    }
    Loc begin = Peek().loc;
    ExpectBegin("data");
    Bytes out;
    while (!IsEnd(Peek())) {
      if (AtEnd()) Fail(begin, "data block has no END");
      const Token& t = Peek();
      if (t.kind == Tok::String) {
        for (char c : Take().text) out.U8(static_cast<unsigned char>(c));
      } else {
        bool is_long = t.kind == Tok::Number && t.long_suffix;
        Loc nl = t.loc;
        int64_t v = Expr(nullptr);
        if (is_long) {
          if (v < INT32_MIN || v > static_cast<int64_t>(UINT32_MAX))
            Fail(nl, "value does not fit in 32 bits");
          out.U32(static_cast<uint32_t>(v));
        } else {
          if (v < -32768 || v > 65535) Fail(nl, "value does not fit in 16 bits (write it with L)");
          out.U16(static_cast<uint32_t>(v) & 0xFFFF);
        }
      }
      if (!IsEnd(Peek())) ExpectComma();
    }
    Take();
    Add(type, name, std::move(out.v), loc);
  }

  // Version blocks: nested nodes {length, value length, type, key, value,
  // children}, each 32-bit aligned; the root carries the fixed file info.
  struct VNode {
    std::string key;
    bool text = false;
    std::string text_value;  // 1252
    std::vector<uint8_t> bin_value;
    std::vector<VNode> children;
  };

  static void WriteNode(Bytes& out, const VNode& n) {
    out.Align4();
    size_t start = out.v.size();
    out.U16(0);
    size_t value_words = 0;
    if (n.text)
      value_words = n.text_value.empty() ? 0 : pm::cp1252::ToUtf16(n.text_value).size() + 1;
    else
      value_words = n.bin_value.size();
    out.U16(static_cast<uint32_t>(value_words));
    out.U16(n.text ? 1 : 0);
    out.Wide(n.key);
    out.Align4();
    if (n.text) {
      if (!n.text_value.empty()) out.Wide(n.text_value);
    } else {
      out.v.insert(out.v.end(), n.bin_value.begin(), n.bin_value.end());
    }
    for (const VNode& c : n.children) WriteNode(out, c);
    out.PatchU16(start, static_cast<uint32_t>(out.v.size() - start));
  }

  VNode VersionBlock(const char* owner, int depth) {
    Loc begin = Peek().loc;
    ExpectBegin(owner);
    VNode n;
    while (!IsEnd(Peek())) {
      if (AtEnd()) Fail(begin, std::string(owner) + " has no END");
      const Token& t = Peek();
      if (IsWord(t, "BLOCK")) {
        Take();
        std::string key = ExpectString("block name");
        if (depth > 8) Fail(t.loc, "blocks nested too deeply");
        VNode child = VersionBlock("BLOCK", depth + 1);
        child.key = key;
        n.children.push_back(std::move(child));
      } else if (IsWord(t, "VALUE")) {
        Take();
        VNode v;
        v.key = ExpectString("value name");
        bool any = false;
        while (AcceptPunct(",")) {
          const Token& x = Peek();
          if (x.kind == Tok::String) {
            if (!v.bin_value.empty()) Fail(x.loc, "a value is text or numbers, not both");
            v.text = true;
            v.text_value += ExpectString("value");
          } else {
            if (v.text) Fail(x.loc, "a value is text or numbers, not both");
            bool is_long = x.kind == Tok::Number && x.long_suffix;
            int64_t num = Expr(nullptr);
            Bytes b;
            if (is_long)
              b.U32(static_cast<uint32_t>(num));
            else
              b.U16(static_cast<uint32_t>(num) & 0xFFFF);
            v.bin_value.insert(v.bin_value.end(), b.v.begin(), b.v.end());
          }
          any = true;
        }
        if (!any) Fail(t.loc, "VALUE \"" + v.key + "\" has no value");
        while (!v.text_value.empty() && v.text_value.back() == '\0') v.text_value.pop_back();
        n.children.push_back(std::move(v));
      } else {
        Fail(t.loc, "unknown keyword " + Describe(t) + " in " + owner + " (BLOCK, VALUE)");
      }
    }
    Take();
    return n;
  }

  void Version(const ResName& name, const Loc& loc) {
    uint32_t fixed[13] = {0xFEEF04BD, 0x00010000, 0, 0, 0, 0, 0x3F, 0, 0x4, 0x1, 0, 0, 0};
    std::set<std::string> seen;
    while (!IsBegin(Peek())) {
      const Token& t = Peek();
      std::string w = t.kind == Tok::Ident ? Upper(t.text) : "";
      if (!w.empty() && !seen.insert(w).second) Fail(t.loc, w + " given twice");
      if (w == "FILEVERSION" || w == "PRODUCTVERSION") {
        Take();
        uint32_t p[4] = {0, 0, 0, 0};
        p[0] = Word("version part");
        for (int i = 1; i < 4 && AcceptPunct(","); ++i) p[i] = Word("version part");
        int at = w == "FILEVERSION" ? 2 : 4;
        fixed[at] = (p[0] << 16) | p[1];
        fixed[at + 1] = (p[2] << 16) | p[3];
      } else if (w == "FILEFLAGSMASK") {
        Take();
        fixed[6] = Dword("flags mask");
      } else if (w == "FILEFLAGS") {
        Take();
        fixed[7] = Dword("flags");
      } else if (w == "FILEOS") {
        Take();
        fixed[8] = Dword("os");
      } else if (w == "FILETYPE") {
        Take();
        fixed[9] = Dword("file type");
      } else if (w == "FILESUBTYPE") {
        Take();
        fixed[10] = Dword("file subtype");
      } else
        Fail(t.loc, "unknown VERSIONINFO statement " + Describe(t) +
                        " (FILEVERSION, PRODUCTVERSION, FILEFLAGSMASK, FILEFLAGS, FILEOS, "
                        "FILETYPE, FILESUBTYPE, then BEGIN)");
    }
    VNode root = VersionBlock("VERSIONINFO", 0);
    root.key = "VS_VERSION_INFO";
    Bytes fb;
    for (uint32_t f : fixed) fb.U32(f);
    root.bin_value = fb.v;
    Bytes out;
    WriteNode(out, root);
    Add(Rt(kVersion), name, std::move(out.v), loc);
  }
};

// ---------------------------------------------------------------- generator

std::string CString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '_' || c == ' ' || c == '.' || c == '-') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + "\"";
}

std::string Generate(const std::vector<Resource>& res, const std::string& module,
                     const std::string& script) {
  std::ostringstream o;
  o << "// Generated by platform_rescomp from " << script << "; do not edit.\n"
    << "#include \"platform/core/resources.h\"\n\nnamespace {\n\n";
  // Data as string literals (a byte array may be initialised from one; the
  // extra byte is the literal's terminator): far quicker to compile than
  // lists of numbers for large bitmaps.
  for (size_t i = 0; i < res.size(); ++i) {
    const auto& d = res[i].data;
    o << "alignas(4) const BYTE kData" << i << "[" << d.size() + 1 << "] =";
    if (d.empty()) o << " \"\"";
    for (size_t j = 0; j < d.size(); ++j) {
      if (j % 64 == 0) o << (j ? "\"\n    \"" : "\n    \"");
      unsigned char c = d[j];
      if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
        o << static_cast<char>(c);
      } else {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\%03o", c);
        o << buf;
      }
    }
    if (!d.empty()) o << '"';
    o << ";\n";
  }
  o << "\nconst pm::platform::ResourceEntry kEntries[] = {\n";
  for (size_t i = 0; i < res.size(); ++i) {
    const Resource& r = res[i];
    o << "    {" << (r.type.is_number ? "nullptr" : CString(r.type.text)) << ", "
      << (r.type.is_number ? r.type.number : 0) << ", "
      << (r.name.is_number ? "nullptr" : CString(r.name.text)) << ", "
      << (r.name.is_number ? r.name.number : 0) << ", kData" << i << ", " << r.data.size() << ", "
      << r.skip << "},\n";
  }
  if (res.empty()) o << "    {nullptr, 0, nullptr, 0, nullptr, 0, 0},\n";
  o << "};\n\nconst pm::platform::ResourceRegistration kRegistration(" << CString(module)
    << ", kEntries, " << res.size() << ");\n\n}  // namespace\n";
  return o.str();
}

std::string DepEscape(const std::string& p) {
  std::string out;
  for (char c : p) {
    if (c == ' ' || c == '#') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

bool WriteIfChanged(const std::string& path, const std::string& text) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (old == text) return true;
    }
  }
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  return !ec;
}

int Usage() {
  std::fprintf(
      stderr,
      "usage: platform_rescomp <script.rc> <out.cpp> --module <name> [--depfile <out.d>]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string script, output, module, depfile;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--module" && i + 1 < args.size())
      module = args[++i];
    else if (args[i] == "--depfile" && i + 1 < args.size())
      depfile = args[++i];
    else if (script.empty())
      script = args[i];
    else if (output.empty())
      output = args[i];
    else
      return Usage();
  }
  if (script.empty() || output.empty() || module.empty()) return Usage();
  try {
    Lexer lx;
    lx.LexFile(script, nullptr, 0);
    Parser p(lx, script);
    p.Run();
    if (!WriteIfChanged(output, Generate(p.resources, module, script))) {
      std::fprintf(stderr, "%s: error: cannot write '%s'\n", script.c_str(), output.c_str());
      return 1;
    }
    if (!depfile.empty()) {
      std::string d = DepEscape(output) + ":";
      for (const std::string& f : lx.files) d += " \\\n  " + DepEscape(f);
      d += "\n";
      if (!WriteIfChanged(depfile, d)) {
        std::fprintf(stderr, "%s: error: cannot write '%s'\n", script.c_str(), depfile.c_str());
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
