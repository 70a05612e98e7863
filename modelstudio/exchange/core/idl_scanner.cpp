#include "modelstudio/exchange/core/idl_scanner.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/basicutil/string_functions.h"
#include "modelstudio/drawing/core/text_drawing.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/objects.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::exchange {

namespace {

IdlReaderState g_state;

// Sorted in byte order; the number of a keyword is its position plus 1.
const char* const kKeywords[kIdlKeywordCount] = {
    "AP",        "ARROWSEG",   "AT",          "AUTHOR",      "BEND",        "BORDER",
    "BOX",       "BRANCH",     "C",           "C-NUMBER",    "CALL",        "COMMENT",
    "COMMENTER", "COMMENTERS", "COMMENTS",    "COMPLETE",    "CONTEXT",     "COORDINATES",
    "CREATION",  "CYCLE",      "DATE",        "DETAIL",      "DIAGRAM",     "DOCUMENT",
    "DRAFT",     "ENDBOX",     "ENDDIAGRAM",  "ENDGLOSS",    "ENDKIT",      "ENDMESSAGE",
    "ENDMODEL",  "ENDNOTE",    "ENDPROJECT",  "ENDREVIEWER", "ENDSEG",      "ENDSINK",
    "ENDSOURCE", "FAST",       "FEO",         "FL",          "GLOSSARY",    "GRAPHIC",
    "IDL",       "JOIN",       "KIT",         "LAB",         "LABEL",       "LIBRARY",
    "LIFE",      "MESSAGE",    "MODEL",       "N",           "NAME",        "NONE",
    "NORMAL",    "NOTE",       "NOTES",       "NUMBER",      "P",           "PAGE",
    "PATH",      "POINT",      "PREDECESSOR", "PROJECT",     "PUBLICATION", "PURPOSE",
    "READ",      "READER",     "RECOMMENDED", "REFERENCE",   "RESPOND",     "RESPONSES",
    "REVIEWER",  "REVIEWERS",  "REVISION",    "SINK",        "SLOW",        "SOURCE",
    "SQUIGGLE",  "STATUS",     "STEP",        "SUPERSEDES",  "SYSTEM",      "TASK",
    "TERM",      "TEXT",       "TITLE",       "TO",          "TUNNEL",      "TWOWAY",
    "TYPE",      "USED",       "VERSION",     "VIEWPOINT",   "WARNING",     "WORKING",
};

// The first entry of each letter A to Z (kIdlKeywordCount when none).
struct LetterIndex {
  int first[26];
  LetterIndex() {
    for (int& f : first) f = kIdlKeywordCount;
    for (int i = kIdlKeywordCount - 1; i >= 0; --i) first[kKeywords[i][0] - 'A'] = i;
  }
};
const LetterIndex g_letters;

}  // namespace

IdlReaderState& IdlReader() { return g_state; }

int IdlDialect() {
  if (g_metawiz >= 64) return 0;
  const int d = g_metawiz & 0x0F;
  return d >= 1 && d <= 3 ? d : 0;
}

void ResetIdlReader() {
  farzfree(g_state.tunnel.text);
  g_state = IdlReaderState{};
  const int dialect = IdlDialect();
  g_state.convert = dialect == 3 ? &idl_collapse_white : &CopyStringStripCRs;
  g_state.read_name = dialect == 2 ? &idl_read_name_dialect2 : &idl_read_name;
  g_state.read_text = dialect == 2 ? &idl_read_text_dialect2 : &idl_read_text;
}

void SetIdlError(int code) {
  if (g_state.error == 0) g_state.error = code;
}

const char* IdlKeywordText(int n) {
  return n >= 1 && n <= kIdlKeywordCount ? kKeywords[n - 1] : "";
}

}  // namespace pm::exchange

namespace {

using pm::exchange::g_letters;
using pm::exchange::IdlReader;
using pm::exchange::kKeywords;
using pm::exchange::SetIdlError;
namespace ex = pm::exchange;

ex::IdlReaderState& S() { return IdlReader(); }

char* NewText(const std::string& s) {
  auto* t = static_cast<char*>(farzmalloc(static_cast<DWORD>(s.size() + 1)));
  if (t) std::memcpy(t, s.c_str(), s.size() + 1);
  return t;
}
// Null for an empty text, as CopyStr.
char* NewTextOrNull(const std::string& s) { return s.empty() ? nullptr : NewText(s); }
std::string TakeText(char* t) {
  std::string s = t ? t : "";
  farzfree(t);
  return s;
}

bool White(int c) { return c == ' ' || c == '\t'; }

int SkipWhite(HANDLE file) {
  int c = idl_get_char(file);
  while (White(c)) c = idl_get_char(file);
  return c;
}

// Reads up to and including the next `end`; false (error 105) at the end
// of the input.
bool SkipTo(HANDLE file, int end) {
  for (int c = idl_get_char(file); c != end; c = idl_get_char(file)) {
    if (c == 0) {
      SetIdlError(ex::kIdlErrInputEnd);
      return false;
    }
  }
  return true;
}

bool Yes(int answer) { return answer == IDYES; }

// sscanf's "%d" / "%ld" / "%lx" on the collected digits, without the C
// library's locale and with values beyond 32 bits held at the limit.
bool ToLong(const std::string& s, int base, long long* out) {
  if (s.empty() || s == "-") return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, base);
  if (end == s.c_str()) return false;
  if (v > 0xFFFFFFFFLL) v = 0xFFFFFFFFLL;
  if (v < -2147483648LL) v = -2147483648LL;
  *out = v;
  return true;
}

std::string CollectNumber(HANDLE file, bool hex) {
  constexpr std::size_t kLimit = 78;
  std::string s;
  int c = SkipWhite(file);
  while (true) {
    const bool digit =
        (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    if (!(digit || (c == '-' && s.empty()))) break;
    s += static_cast<char>(c);
    if (s.size() >= kLimit) return s;  // the rest stays for the next read
    c = idl_get_char(file);
  }
  if (!White(c)) idl_unget_char(c);
  return s;
}

// The quoted readers: a name, a text with "<CR>" marks, or the model name.
enum class Quoted { Name, Text, Model };

char* ReadQuoted(HANDLE file, Quoted kind) {
  ex::IdlReaderState& st = S();
  if (!SkipTo(file, '\'')) return nullptr;
  st.in_string = 1;
  const int saved_brace = st.brace_text;
  if (kind != Quoted::Model) st.brace_text = 1;
  std::string text;
  text.reserve(998 + 10);
  bool closed = false;
  int c = idl_get_char(file);
  while (true) {
    if (c == 0) {
      SetIdlError(ex::kIdlErrInputEnd);
      break;
    }
    if (c == '\'') {
      closed = true;
      break;
    }
    if (c == '{' && kind != Quoted::Model) {
      idl_read_inline_tag(file);
      if (st.error) break;
      c = idl_get_char(file);
      continue;
    }
    if (c == '\\') {
      const int next = idl_get_char(file);
      if (next == 0) {
        SetIdlError(ex::kIdlErrInputEnd);
        break;
      }
      if (kind == Quoted::Model && next == '/') SetIdlError(ex::kIdlErrSlash);
      text += static_cast<char>(next);
      c = idl_get_char(file);
      continue;
    }
    if (c == '<' && kind == Quoted::Text) {
      // "<CR>" is a line break; a mark left unfinished stays as it stands
      // and the character that broke it is read as the next one.
      text += '<';
      c = idl_get_char(file);
      if (c != 'C') continue;
      text += 'C';
      c = idl_get_char(file);
      if (c != 'R') continue;
      text += 'R';
      c = idl_get_char(file);
      if (c != '>') continue;
      text.resize(text.size() - 3);
      text += "\r\n";
      c = idl_get_char(file);
      continue;
    }
    if (kind == Quoted::Model && c == '/') SetIdlError(ex::kIdlErrSlash);
    text += static_cast<char>(c);
    c = idl_get_char(file);
  }
  st.in_string = 0;
  st.brace_text = saved_brace;
  if (kind == Quoted::Model && closed && st.error) {
    const std::string q = LoadMsgStrlu(kStrInvalidCharacterLineDo, st.line);
    if (Yes(idl_message_box(q.c_str(), MB_YESNO | MB_ICONQUESTION))) st.error = 0;
  }
  return NewTextOrNull(text);
}

// The dialect-2 readers: a quote followed by anything but white space or
// ";" was part of the name.
char* ReadDialect2(HANDLE file, bool text) {
  ex::IdlReaderState& st = S();
  std::string result = TakeText(text ? idl_read_text(file) : idl_read_name(file));
  while (!st.error) {
    int c = idl_get_char(file);
    if (c == ';') {
      idl_unget_char(c);
      break;
    }
    if (White(c)) {
      c = SkipWhite(file);
      if (c != ';') {
        SetIdlError(text ? ex::kIdlErrText2 : ex::kIdlErrName2);
      } else {
        idl_unget_char(';');
        idl_unget_char(' ');
      }
      break;
    }
    if (c == 0) {
      SetIdlError(ex::kIdlErrInputEnd);
      break;
    }
    result += '\'';
    idl_unget_char(c);
    idl_unget_char('\'');
    result += TakeText(text ? idl_read_text(file) : idl_read_name(file));
  }
  return NewTextOrNull(result);
}

// The characters of a date part up to "/" or "-", at most 79 kept.
bool DatePart(HANDLE file, int first, int* value) {
  std::string s;
  for (int c = first;; c = idl_get_char(file)) {
    if (c == 0) {
      SetIdlError(ex::kIdlErrInputEnd);
      return false;
    }
    if (c == '/' || c == '-') break;
    if (s.size() < 79) s += static_cast<char>(c);
  }
  long long v = 0;
  *value = ToLong(TakeText(NewText(s)), 10, &v) ? static_cast<int>(v) : 0;
  return true;
}

// Two numbers of a coordinate pair ("%f %f"), without the C locale.
int ScanTwo(const std::string& s, float* a, float* b) {
  const char* p = s.c_str();
  const char* end = p + s.size();
  float* out[2] = {a, b};
  int n = 0;
  for (; n < 2; ++n) {
    while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (p < end && *p == '+') ++p;
    float v = 0;
    const auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc()) break;
    *out[n] = v;
    p = r.ptr;
  }
  return n;
}

int ToPoint(double area, double f, int offset) {
  double v = area * f + 0.5 + offset;
  if (!(v == v)) v = 0;  // not a number
  if (v > 2147483647.0) v = 2147483647.0;
  if (v < -2147483648.0) v = -2147483648.0;
  return static_cast<int>(v);
}

}  // namespace

// --- character layer ---

BYTE idl_read_byte(HANDLE file, int reset) {
  ex::IdlReaderState& st = S();
  if (reset) {
    st.position = st.count = ex::kIdlBufferSize;
    return 0;
  }
  if (st.position >= st.count) {
    if (st.count < static_cast<DWORD>(ex::kIdlBufferSize)) return 0;  // the last block was short
    DWORD read = 0;
    if (!file || !ReadFile(file, st.buffer, ex::kIdlBufferSize, &read, nullptr)) read = 0;
    st.count = read;
    st.position = 0;
    if (read == 0) return 0;
  }
  return st.buffer[st.position++];
}

void idl_unget_char(int c) {
  ex::IdlReaderState& st = S();
  if (st.npushed >= ex::kIdlPushBack) {
    idl_message_id(kStrInputCharacterStackOverflow, MB_OK | MB_ICONEXCLAMATION);
    SetIdlError(ex::kIdlErrPushBack);
    return;
  }
  st.pushed[st.npushed++] = static_cast<char>(c);
}

int idl_get_char(HANDLE file) {
  ex::IdlReaderState& st = S();
  if (st.npushed > 0) return static_cast<unsigned char>(st.pushed[--st.npushed]);
  while (true) {
    const int c = idl_read_byte(file, 0);
    if (c == 0) return 0;
    if (c == '{' && !st.brace_text) {
      // A comment: everything to the next "}"; its line ends are not counted.
      int k = idl_read_byte(file, 0);
      while (k != '}' && k != 0) k = idl_read_byte(file, 0);
      if (k == 0) {
        SetIdlError(ex::kIdlErrInputEnd);
        return 0;
      }
      continue;
    }
    if (c == '\n') {
      ++st.line;
      continue;
    }
    if (c == '\r') continue;
    if (c == ';' && !st.in_string) {
      idl_unget_char(';');
      return ' ';
    }
    return c;
  }
}

// --- token readers ---

int idl_read_keyword(HANDLE file, int expected) {
  ex::IdlReaderState& st = S();
  int c = 0;
  while (true) {
    c = SkipWhite(file);
    if (expected != -1 || (c >= 'A' && c <= 'Z')) break;
    if (c != '{' || !st.brace_text) {
      idl_unget_char(c);
      return 0;
    }
    // A tool tag in keyword position: {KWI Q...} is a tunnel tag, any
    // other is skipped.
    bool kwi = true;
    for (const char want : {'K', 'W', 'I'}) {
      const int k = idl_get_char(file);
      if (k == '}') {
        kwi = false;
        break;
      }
      if (k != want) {
        kwi = false;
        if (!SkipTo(file, '}')) return 0;
        break;
      }
    }
    if (!kwi) continue;
    int k = SkipWhite(file);
    if (k != 'Q') {
      if (k != '}' && !SkipTo(file, '}')) return 0;
      continue;
    }
    st.tunnel.flag = 1;
    st.tunnel.kind = 0;
    st.tunnel.text = static_cast<char*>(farzfree(st.tunnel.text));
    k = idl_get_char(file);
    int last = k;
    if (k == '1') {
      st.tunnel.kind = 1;
      last = idl_get_char(file);
      if (last == '0') {
        st.tunnel.style = '0';
        st.tunnel.text = idl_read_text(file);
        last = '\'';
      }
    } else if (k == '2') {
      st.tunnel.kind = 2;
      last = idl_get_char(file);
      if (last == '2' || last == '3' || last == '4') {
        st.tunnel.style = static_cast<char>(last);
        st.tunnel.text = idl_read_text(file);
        last = '\'';
      }
    }
    if (st.error) return 0;
    if (last == 0) {
      SetIdlError(ex::kIdlErrInputEnd);
      return 0;
    }
    if (last != '}' && !SkipTo(file, '}')) return 0;
  }
  while (c == '/') {
    if (idl_get_char(file) != '*') {
      SetIdlError(ex::kIdlErrKeyword);
      return 0;
    }
    // To the next "*/"; a "/" right after the opening "*" closes it.
    for (int prev = '*';;) {
      const int k = idl_get_char(file);
      if (k == 0) {
        SetIdlError(ex::kIdlErrInputEnd);
        return 0;
      }
      if (k == '/' && prev == '*') break;
      prev = k;
    }
    c = SkipWhite(file);
  }
  std::string word;
  for (; c != 0 && !White(c); c = idl_get_char(file)) {
    if (word.size() >= 79) {
      SetIdlError(ex::kIdlErrKeyword);
      return 0;
    }
    word += static_cast<char>(c);
  }
  if (word.empty() || word[0] < 'A' || word[0] > 'Z') {
    SetIdlError(ex::kIdlErrKeyword);
    return 0;
  }
  int found = 0;
  for (int i = g_letters.first[word[0] - 'A'];
       i < ex::kIdlKeywordCount && kKeywords[i][0] == word[0]; ++i) {
    if (std::strcmp(kKeywords[i], word.c_str()) == 0) {
      found = i + 1;
      break;
    }
  }
  if (!found || (expected > 0 && found != expected)) {
    SetIdlError(ex::kIdlErrKeyword);
    return 0;
  }
  return found;
}

void idl_check_version(HANDLE file, const char* expected) {
  std::string found;
  int c = SkipWhite(file);
  for (; !White(c); c = idl_get_char(file)) {
    if (c == 0) {
      SetIdlError(ex::kIdlErrInputEnd);
      return;
    }
    if (found.size() < 79) found += static_cast<char>(c);
  }
  const std::string want = expected ? expected : "";
  if (found == want) return;
  const std::string q = LoadMsgStr2(kStrExpectingVersionFoundVersion, want.c_str(), found.c_str());
  if (!Yes(idl_message_box(q.c_str(), MB_YESNO | MB_ICONQUESTION))) SetIdlError(ex::kIdlErrVersion);
}

void idl_expect_semicolon(HANDLE file) {
  if (SkipWhite(file) != ';') SetIdlError(ex::kIdlErrSemicolon);
}

void idl_skip_statement(HANDLE file) {
  while (true) {
    const int c = idl_get_char(file);
    if (c == ';') return;
    if (c == 0) {
      SetIdlError(ex::kIdlErrStatementEnd);
      return;
    }
    if (c == '\'' || c == '(') {
      const int end = c == '\'' ? '\'' : ')';
      for (int k = idl_get_char(file); k != end; k = idl_get_char(file)) {
        if (k == '\\') k = idl_get_char(file);
        if (k == 0) {
          SetIdlError(ex::kIdlErrInputEnd);
          return;
        }
      }
    }
  }
}

int idl_read_int(HANDLE file) {
  long long v = 0;
  if (!ToLong(CollectNumber(file, false), 10, &v)) return ex::kIdlNoNumber;
  return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}

LONG idl_read_long(HANDLE file) {
  long long v = 0;
  if (!ToLong(CollectNumber(file, false), 10, &v)) return 0;
  return static_cast<LONG>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}

DWORD idl_read_hex(HANDLE file) {
  const std::string s = CollectNumber(file, true);
  if (s.empty() || s == "-") return 0;
  errno = 0;
  char* end = nullptr;
  const unsigned long long u = std::strtoull(s.c_str(), &end, 16);
  if (end == s.c_str()) return 0;
  return static_cast<DWORD>(u > 0xFFFFFFFFULL ? 0xFFFFFFFFULL : u);
}

double idl_read_real(HANDLE file) {
  std::string s;
  int c = SkipWhite(file);
  if (c != 0) {
    s += static_cast<char>(c);
    for (c = idl_get_char(file); s.size() < 57; c = idl_get_char(file)) {
      if (!((c >= '0' && c <= '9') || c == '.')) break;
      s += static_cast<char>(c);
    }
  }
  idl_unget_char(c);
  double value = 0.0;
  if (s.empty() || !scan_double(s.c_str(), &value)) return 0.0;
  return value;
}

bool idl_read_finite_real(HANDLE file, double* value) {
  ex::IdlReaderState& st = S();
  std::string s;
  int c = SkipWhite(file);
  const DWORD line = st.line;
  // The token runs to a blank, a semicolon, a closing brace or the end of
  // its line: all of it must be the number, so "8x0" is refused rather than
  // read as 8.
  while (c != 0 && s.size() < 80 && !White(c) && c != ';' && c != '}' && st.line == line) {
    s += static_cast<char>(c);
    c = idl_get_char(file);
  }
  idl_unget_char(c);
  const char* p = s.c_str();
  if (*p == '+') ++p;
  double v = 0.0;
  const auto r = std::from_chars(p, s.c_str() + s.size(), v);
  if (r.ec != std::errc() || r.ptr == p || r.ptr != s.c_str() + s.size() || !std::isfinite(v)) {
    // The refusal names the line the token stands on, not the next one the
    // look past it reached.
    st.line = line;
    return false;
  }
  *value = v;
  return true;
}

char* idl_read_word(HANDLE file) {
  std::string s;
  for (int c = SkipWhite(file); c != 0 && !White(c); c = idl_get_char(file)) {
    s += static_cast<char>(c);
    if (s.size() >= 79) {
      idl_get_char(file);  // the character after the 79th
      break;
    }
  }
  return NewText(s);
}

char* idl_read_name(HANDLE file) { return ReadQuoted(file, Quoted::Name); }
char* idl_read_text(HANDLE file) { return ReadQuoted(file, Quoted::Text); }
char* idl_read_model_name(HANDLE file) { return ReadQuoted(file, Quoted::Model); }
char* idl_read_name_dialect2(HANDLE file) { return ReadDialect2(file, false); }
char* idl_read_text_dialect2(HANDLE file) { return ReadDialect2(file, true); }

void idl_read_inline_tag(HANDLE file) {
  ex::IdlReaderState& st = S();
  bool ok = true;
  for (const char want : {'K', 'W', 'I'}) {
    const int c = idl_get_char(file);
    if (c != want) {
      idl_unget_char(c);
      ok = false;
      break;
    }
  }
  if (ok) {
    int c = SkipWhite(file);
    if (c != 'I') {
      idl_unget_char(c);
      ok = false;
    } else if (c = idl_get_char(file); !White(c)) {
      idl_unget_char(c);
      ok = false;
    }
  }
  if (ok) {
    const int font = idl_read_int(file);
    if (font != ex::kIdlNoNumber) st.font = font;
    st.colour_a = st.colour_b = st.colour_c = 255;
    if (st.tool_revision > 30) {
      BYTE* colours[3] = {&st.colour_a, &st.colour_b, &st.colour_c};
      for (BYTE* colour : colours) {
        const int v = idl_read_int(file);
        if (v == ex::kIdlNoNumber) break;
        *colour = static_cast<BYTE>(v);
      }
    }
  }
  SkipTo(file, '}');
}

void idl_read_date(HANDLE file, uDate* date) {
  int first = 0, second = 0;
  if (!DatePart(file, SkipWhite(file), &first)) return;
  if (!DatePart(file, idl_get_char(file), &second)) return;
  int c = SkipWhite(file);
  std::string year;
  if (c < '0' || c > '9') {
    SetIdlError(ex::kIdlErrYear);
    idl_unget_char(c);
  } else {
    for (; c >= '0' && c <= '9'; c = idl_get_char(file))
      if (year.size() < 79) year += static_cast<char>(c);
    // The character after the year is consumed (c).
  }
  int day = first, month = second;
  if (ex::IdlDialect() == 1) std::swap(day, month);
  if (!date) return;
  date->day = static_cast<BYTE>(day);
  date->month = static_cast<BYTE>(month);
  long long y = 0;
  if (!year.empty() && ToLong(year, 10, &y)) {
    if (y > 65535) y = 65535;
    date->year = static_cast<WORD>(fix_year(static_cast<int>(y)));
  }
}

char* idl_read_reference(HANDLE file) {
  const int c = SkipWhite(file);
  if (c == 'C' || c == 'N') return idl_read_word(file);
  if (c == 'P') return S().read_name ? S().read_name(file) : idl_read_name(file);
  return nullptr;
}

void idl_read_coordinates(HANDLE file, int clamp) {
  ex::IdlReaderState& st = S();
  double w = g_aawdt, h = g_aahgt;
  int d = 0;
  if (ex::IdlDialect() == 2) {
    w = g_aawdt - 50;
    h = g_aahgt - 50;
    d = 25;
  }
  const char decimal = g_intl.sdecimal && *g_intl.sdecimal ? *g_intl.sdecimal : '.';
  const char list = g_intl.slist && *g_intl.slist ? *g_intl.slist : ',';
  std::string pair;
  bool open = false;
  st.outside_unit = false;
  while (true) {
    if (pair.size() >= 298 || st.npoints >= ex::kIdlMaxPoints) {
      if (!Yes(idl_message_id(kStrBufferOverflowReadingCoordinates, MB_YESNO | MB_ICONQUESTION)))
        SetIdlError(ex::kIdlErrCoordinatesFull);
      return;
    }
    const int c = SkipWhite(file);
    if (!open) {
      if (c != '(') {
        idl_unget_char(c);
        return;
      }
      open = true;
      continue;
    }
    if (c == 0) {
      SetIdlError(ex::kIdlErrInputEnd);
      return;
    }
    if (c != ')') {
      pair += static_cast<char>(c);
      continue;
    }
    for (char& ch : pair) {
      if (ch == decimal)
        ch = '.';
      else if (ch == list)
        ch = ' ';
    }
    float fx = 0.5f, fy = 0.5f;
    const int n = ScanTwo(pair, &fx, &fy);
    if (n < 2) {
      const std::string q = LoadMsgStrlu(kStrInvalidCoordinateLineDo, st.line);
      if (!Yes(idl_message_box(q.c_str(), MB_YESNO | MB_ICONQUESTION))) {
        SetIdlError(ex::kIdlErrCoordinate);
        return;
      }
      if (n < 1) fx = 0.5f;
      fy = 0.5f;
    }
    if (!(fx >= 0.0f && fx <= 1.0f && fy >= 0.0f && fy <= 1.0f)) st.outside_unit = true;
    int x = ToPoint(w, fx, d);
    int y = ToPoint(h, fy, d);
    if (clamp) {
      x = x < 0 ? 0 : (x > g_aawdt ? g_aawdt : x);
      y = y < 0 ? 0 : (y > g_aahgt ? g_aahgt : y);
      if (clamp != kIdlClampOnly) snapgridinc(&x, &y);
    }
    st.xs[st.npoints] = x;
    st.ys[st.npoints] = y;
    ++st.npoints;
    pair.clear();
    open = false;
  }
}

LONG idl_read_row_number(HANDLE file, LONG expected) {
  const LONG n = idl_read_long(file);
  if (n != expected) {
    const std::string q = LoadMsgStrlululu(kStrTableLineIDDoes, static_cast<ULONG>(n),
                                           static_cast<ULONG>(expected), S().line);
    if (!Yes(idl_message_box(q.c_str(), MB_YESNO | MB_ICONQUESTION)))
      SetIdlError(ex::kIdlErrRowNumber);
  }
  return n;
}

void idl_syntax_error(int keyword) {
  const std::string m = LoadMsgStr1(kStrSyntaxErrorIDLToken, ex::IdlKeywordText(keyword));
  idl_message_box(m.c_str(), MB_OK | MB_ICONEXCLAMATION);
  SetIdlError(ex::kIdlErrSyntax);
}

// --- text helpers ---

char* idl_trim_line_breaks(char* text) {
  if (!text) return nullptr;
  std::string s = text;
  farzfree(text);
  const std::size_t a = s.find_first_not_of("\r\n");
  if (a == std::string::npos) return NewText("");
  const std::size_t b = s.find_last_not_of("\r\n");
  return NewText(s.substr(a, b - a + 1));
}

int idl_has_line_break(const char* text) { return text && std::strpbrk(text, "\r\n") ? 1 : 0; }

char* idl_remove_line_breaks(const char* text) {
  std::string s;
  for (const char* p = text; p && *p; ++p)
    if (*p != '\r' && *p != '\n') s += *p;
  return NewText(s);
}

char* idl_collapse_white(const char* text) {
  std::string s;
  bool in_white = true;  // leading white is dropped
  bool pending = false;
  for (const char* p = text; p && *p; ++p) {
    if (is_any_white(static_cast<unsigned char>(*p))) {
      if (!in_white) pending = true;
      in_white = true;
      continue;
    }
    if (pending) s += ' ';
    pending = false;
    in_white = false;
    s += *p;
  }
  if (pending) s += ' ';
  return NewText(s);
}

void idl_trim_trailing_blanks(char* text) {
  if (!text) return;
  std::size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
}

bool idl_point_on_segment(int x1, int y1, int x2, int y2, int x, int y) {
  auto between = [](int v, int a, int b) { return a <= b ? a <= v && v <= b : b <= v && v <= a; };
  if (x1 == x2) return x == x1 && between(y, y1, y2);
  if (y1 == y2) return y == y1 && between(x, x1, x2);
  return false;
}

// --- placement helpers ---

void idl_measure_text(int font, RECT* rect, const char* text, int flags, int mode) {
  if (!rect) return;
  HDC dc = pm::procdata::GetFrameDC();
  const sModel* m = gp_cm;
  HFONT f = nullptr, own = nullptr;
  if (m && m->fonts && font >= 0 && font < m->fontslots) {
    f = m->fonts[font].font;
    if (!f && m->fonts[font].inuse) f = own = CreateFontIndirect(&m->fonts[font].logfont);
  }
  HGDIOBJ old = dc && f ? SelectObject(dc, f) : nullptr;
  SIZE h{0, 0};
  if (dc) GetTextExtentPoint32(dc, "H", 1, &h);
  const int dialect = ex::IdlDialect();
  int widest = 0, lines = 0;
  const std::string s = text ? text : "";
  for (std::size_t start = 0; start <= s.size();) {
    std::size_t end = s.find('\r', start);
    if (end == std::string::npos) end = s.size();
    SIZE w{0, 0};
    if (dc && end > start) GetTextExtentPoint32(dc, s.data() + start, int(end - start), &w);
    if (w.cx > widest) widest = w.cx;
    ++lines;
    if (end >= s.size()) break;
    start = end + (end + 1 < s.size() && s[end + 1] == '\n' ? 2 : 1);
  }
  if (dialect != 3) lines = 1;
  rect->top -= lines * h.cy;
  rect->bottom -= lines * h.cy;
  rect->right = rect->left + widest + h.cx + (dc ? GetTextCharacterExtra(dc) : 0);
  char* laid = dialect == 3 ? NewText(s) : (S().convert ? S().convert(s.c_str()) : NewText(s));
  if (laid) pm::drawing::drawtxt(dc, f, laid, -1, rect, flags, mode | 0x40, nullptr);
  farzfree(laid);
  if (old) SelectObject(dc, old);
  if (own) DeleteObject(own);
  if (dc) pm::procdata::ReleaseFrameDC(dc);
}

char* idl_make_label(sDiagr* diagram, RECT* rect, char* text, int x, int y) {
  RECT r{x, y, x + 10, y + 10};
  int font = S().font;
  if (font < 0 && diagram && diagram->page) font = diagram->page->lab_fnt;
  idl_measure_text(font, &r, text, 0, 1);
  if (rect) *rect = r;
  char* converted = S().convert ? S().convert(text) : NewText(text ? text : "");
  farzfree(text);
  return converted;
}

// The label of a net: its rectangle, its anchor (the label end of the
// squiggle) and its reference point (the arrow end).
void idl_snap_label_anchor(int index) {
  sPage* p = g_cww ? g_cww->page : nullptr;
  if (!p || !p->nets || index < 0 || index >= p->netslots) return;
  sNet& n = p->nets[index];
  auto snap = [](int ref, int lo, int hi) {
    if (ref <= lo) return lo;
    if (ref >= hi) return hi;
    return ref - lo <= hi - ref ? lo : hi;
  };
  n.zag_tx = snap(n.zag_ax, n.lab_rect[0], n.lab_rect[2]);
  n.zag_ty = snap(n.zag_ay, n.lab_rect[1], n.lab_rect[3]);
}

void idl_add_text_block(sDiagr* diagram, const char* text, int x, int y, const char* replacement,
                        int font) {
  if (!diagram || !diagram->page) return;
  if (!replacement && !(text && *text)) return;
  const int i = new_txt(diagram);
  if (i < 0) return;
  sTxt& t = diagram->page->notes[i];
  RECT r{x, y, x + 5, y + 5};
  // A replacement may be the code of a model text (viewpoint, purpose): the
  // block then shows that text and owns none; the text measures it.
  const bool code = NoteShowsModelText(replacement);
  const char* shown = replacement && !code ? replacement : text;
  idl_measure_text(font, &r, shown, 0, 1);
  t.text = code ? const_cast<char*>(replacement) : NewText(shown ? shown : "");
  t.rect[0] = r.left;
  t.rect[1] = r.top;
  t.rect[2] = r.right;
  t.rect[3] = r.bottom;
  t.fnt = font;
  t.clr = S().colour_a;
}

// --- messages ---

int idl_message_box(const char* text, UINT flags) {
  sModel* const model = gp_cm;
  _sCww* const cww = g_cww;
  _sCww* const kept = gp_cww;
  gp_cm = nullptr;
  g_cww = nullptr;
  gp_cww = nullptr;
  const int answer = AfxMessageBox(text ? text : "", flags, pm::platform::kNoHelp);
  gp_cm = model;
  g_cww = cww;
  gp_cww = kept;
  return answer;
}

int idl_message_id(pm::uiresources::StringId id, UINT flags) {
  return idl_message_box(LoadMsgStr(id), flags);
}
