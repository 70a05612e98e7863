/*
 * Converts and collects text for output: heap copies with changed line breaks, one growing print
 * buffer, exchange text in lines of limited length, and find and replace. The print buffer is
 * process-wide: pr_init allocates it, pr_append fills it, pr_reset empties it for reuse and
 * pr_free releases it. g_pridx is the length so far and g_prmax the capacity; once g_catmaxflg is
 * set, appends do nothing until pr_init succeeds or pr_free runs. The exchange writers share one
 * column counter that runs on from call to call.
 */
#include "procdata/core/text_output.h"

#include <cstring>

#include "base/basicutil/string_functions.h"
#include "platform/core/codepage.h"
#include "platform/core/services.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/state_internal.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

char* gfp_printbase = nullptr;
char* ghp_printbase = nullptr;
DWORD g_prmax = 0;
DWORD g_pridx = 0;
// An offset and not a pointer, so it stays right when the buffer moves.
DWORD g_prbody = 0;
int g_catmaxflg = 0;
int g_bFileCR = 0;

namespace {

int g_column = 0;

// The caller owns the copy; null means that memory ran out.
char* NewText(const std::string& s) {
  auto* t = static_cast<char*>(farzmalloc(static_cast<DWORD>(s.size() + 1)));
  if (t) std::memcpy(t, s.c_str(), s.size() + 1);
  return t;
}

char* Empty() { return NewText(std::string()); }

const char* LineBreak() { return g_bFileCR ? "\n" : "\r\n"; }

// Both names stand for the same block, which may move when it grows, so they are set together.
void SetPrintBase(char* block) {
  gfp_printbase = block;
  ghp_printbase = block;
}

// Writes one unit (a character, or an escape and its character) and breaks
// the line after its 78th character; an added escape is not counted.
void PutUnit(std::FILE* stream, const char* unit, std::size_t n) {
  std::fwrite(unit, 1, n, stream);
  ++g_column;
  if (g_column >= kExchangeLineLength) {
    std::fputc('\n', stream);
    g_column = 0;
  }
}

void WriteExchange(std::FILE* stream, const char* text, bool quoted) {
  if (!stream || !text) return;
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    // Dropped, so a carriage return and newline pair gives one line break.
    if (c == '\r') continue;
    if (c == '\n') {
      std::fputc('\n', stream);
      g_column = 0;
      continue;
    }
    bool escape = false;
    if (quoted) {
      if (c == '\'' || c == '{' || c == '}') {
        escape = true;
      } else if (c == '\\') {
        // A backslash goes out alone when '<' follows, except before the four characters compared
        // here, where it is escaped like any other. At the end of the text p[1] is the terminator,
        // so looking ahead stays inside the string.
        escape = p[1] != '<' || std::strncmp(p + 1, "<CR>", 4) == 0;
      }
    }
    // One array serves both cases: from its start for an escaped character, from its second byte
    // for a plain one.
    const char unit[2] = {'\\', c};
    if (escape)
      PutUnit(stream, unit, 2);
    else
      PutUnit(stream, unit + 1, 1);
  }
}

bool IsWordChar(unsigned char c) {
  if ((c >= '0' && c <= '9') || c == '_') return true;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  // Above 0x7F a byte counts as a letter when its upper and lower case differ.
  return c >= 0x80 && pm::cp1252::ToUpper(c) != pm::cp1252::ToLower(c);
}

}  // namespace

char* CopyStrCRtoPipe(const char* text) {
  if (!text || !*text) return Empty();
  std::string s;
  for (const char* p = text; *p; ++p) {
    if (*p == '\n')
      s += '|';
    else if (*p != '\r')
      s += *p;
  }
  // Text made only of carriage returns answers null, while empty text gets an empty block, so null
  // need not mean a lack of memory.
  return s.empty() ? nullptr : NewText(s);
}

char* CopyStrPipeToCR(const char* text) {
  if (!text) return Empty();
  std::string s;
  for (const char* p = text; *p; ++p) {
    if (*p == '|')
      s += "\r\n";
    else
      s += *p;
  }
  return NewText(s);
}

// Newlines become spaces and carriage returns vanish, so a pair leaves one space.
char* CopyStringStripCRs(const char* text) {
  if (!text || !*text) return Empty();
  std::string s;
  for (const char* p = text; *p; ++p) {
    if (*p == '\n')
      s += ' ';
    else if (*p != '\r')
      s += *p;
  }
  return s.empty() ? nullptr : NewText(s);
}

// The size includes the terminator: a size of 4 takes 3 characters. The answer points at the
// terminator, not at the start of the buffer.
char* CopyStrToBufStripCRs(const char* text, char* buffer, int size) {
  if (!buffer || size < 1) return nullptr;
  char* out = buffer;
  char* const last = buffer + size - 1;
  for (const char* p = text; p && *p && out < last; ++p) {
    if (*p == '\n')
      *out++ = ' ';
    else if (*p != '\r')
      *out++ = *p;
  }
  *out = '\0';
  return out;
}

// Takes over the old string: on success it is freed, so callers must go on with the answer. The
// text must not lie inside that string, because it is copied after the release.
char* AppendStr(char* string, const char* text) {
  if (!text) return string;
  const std::size_t old_length = string ? std::strlen(string) : 0;
  const std::size_t add = std::strlen(text);
  if (old_length + add + 1 > 0xFFFFFFFFu) return string;
  // A new block rather than fardrealloc: that answers the old block both
  // when it grew in place and when it failed, and only a failure may leave
  // the string unchanged.
  auto* grown = static_cast<char*>(farzmalloc(static_cast<DWORD>(old_length + add + 1)));
  if (!grown) return string;
  if (old_length) std::memcpy(grown, string, old_length);
  farzfree(string);
  std::memcpy(grown + old_length, text, add + 1);
  return grown;
}

char* AppendCR(char* string) { return AppendStr(string, LineBreak()); }

// The result is terminated even when the text is cut, and no more than size - 1 characters of the
// text are read.
void tvrstrncpy(char* buffer, int size, const char* text) {
  if (!buffer || size < 1) return;
  const std::size_t n = text ? strnlen(text, static_cast<std::size_t>(size - 1)) : 0;
  if (n) std::memcpy(buffer, text, n);
  buffer[n] = '\0';
}

bool tvrstr_is_empty(const char* text) {
  if (!text) return true;
  for (const char* p = text; *p; ++p) {
    if (*p != ' ') return false;
  }
  return true;
}

// A buffer still present from before is released with a message first. The answer is the failure
// flag, so 0 means success.
int pr_init() {
  if (gfp_printbase) {
    AfxMessageBox(LoadMsgStr(kStrPrintBufferAllocationMemory), MB_ICONEXCLAMATION);
    pr_free();
  }
  pm::procdata::HeapHost& heap = pm::procdata::CurrentHeapHost();
  DWORD size = kPrintBufferStart;
  char* block = static_cast<char*>(heap.allocate(size));
  // The bound keeps the size above zero after the subtraction: 40000 is tried again as 7232, and
  // then the search ends.
  while (!block && size >= 32769) {
    size -= 32768;
    block = static_cast<char*>(heap.allocate(size));
  }
  if (block) {
    block[0] = '\0';
    SetPrintBase(block);
    g_prmax = size;
    g_catmaxflg = 0;
  } else {
    AfxMessageBox(LoadMsgStr(kStrInsufficientMemoryGenerateReport), MB_ICONEXCLAMATION);
    g_catmaxflg = 1;
    g_prmax = 0;
  }
  g_pridx = 0;
  g_prbody = 0;
  return g_catmaxflg;
}

void pr_append(const char* text) {
  if (g_catmaxflg || !text) return;
  const std::size_t length = std::strlen(text);
  // Summed in 64 bits so that it cannot wrap; the 1 is for the terminator.
  const std::uint64_t need = static_cast<std::uint64_t>(g_pridx) + length + 1;
  if (need > g_prmax || !gfp_printbase) {
    std::uint64_t size = g_prmax;
    while (size < need) size += kPrintBufferStep;
    void* grown = nullptr;
    if (size <= 0xFFFFFFFFu) {
      grown = pm::procdata::CurrentHeapHost().reallocate(gfp_printbase, size);
    }
    if (!grown) {
      AfxMessageBox(
          LoadMsgStrlu(kStrInsufficientMemoryRequestedReallocation, static_cast<ULONG>(size)),
          MB_ICONEXCLAMATION);
      // The text collected so far is kept, and the flag stops later appends, so nothing is added
      // after the gap.
      g_catmaxflg = 1;
      return;
    }
    SetPrintBase(static_cast<char*>(grown));
    g_prmax = static_cast<DWORD>(size);
  }
  // The terminator is copied but not counted, so the next append overwrites it: after "ab" at 0
  // the index is 2.
  std::memcpy(gfp_printbase + g_pridx, text, length + 1);
  g_pridx += static_cast<DWORD>(length);
}

void pr_appendCR() { pr_append(LineBreak()); }

DWORD pr_startbody() {
  g_prbody = g_pridx;
  return g_prbody;
}

// The block and its capacity stay, so the next report starts without a new allocation.
void pr_reset() {
  g_pridx = 0;
  g_prbody = 0;
  if (gfp_printbase) gfp_printbase[0] = '\0';
}

void pr_free() {
  if (gfp_printbase) pm::procdata::CurrentHeapHost().release(gfp_printbase);
  SetPrintBase(nullptr);
  g_prmax = 0;
  g_pridx = 0;
  g_catmaxflg = 0;
}

// Drops carriage returns like the exchange writers, but neither breaks lines nor moves their
// column.
void pr_fputs(std::FILE* stream, const char* text) {
  if (!stream || !text) return;
  for (const char* p = text; *p; ++p) {
    if (*p != '\r') std::fputc(*p, stream);
  }
}

void ltoidl(std::FILE* stream, const char* text) { WriteExchange(stream, text, false); }

void ltoidliq(std::FILE* stream, const char* text) { WriteExchange(stream, text, true); }

// Frees the text after writing it, so the caller must not use it again.
char* fltoidl(std::FILE* stream, char* text) {
  ltoidl(stream, text);
  return static_cast<char*>(farzfree(text));
}

char* fltoidliq(std::FILE* stream, char* text) {
  ltoidliq(stream, text);
  return static_cast<char*>(farzfree(text));
}

int FindStringInString(const std::string& text, const std::string& pattern, int case_sensitive,
                       int whole_word) {
  if (pattern.empty() || pattern.size() > text.size()) return -1;
  std::size_t pos = 0;
  if (case_sensitive) {
    pos = text.find(pattern);
  } else {
    // The position is used in the original text, which relies on lower case taking one byte for
    // each byte.
    pos = pm::cp1252::ToLower(text).find(pm::cp1252::ToLower(pattern));
  }
  if (pos == std::string::npos) return -1;
  if (whole_word) {
    // The start and the end of the text count as word borders.
    const bool before = pos == 0 || !IsWordChar(static_cast<unsigned char>(text[pos - 1]));
    const std::size_t end = pos + pattern.size();
    const bool after = end >= text.size() || !IsWordChar(static_cast<unsigned char>(text[end]));
    if (!before || !after) return -1;
  }
  return static_cast<int>(pos);
}

void ReplaceStringInString(std::string& text, const std::string& replacement, int length,
                           int start) {
  const std::size_t size = text.size();
  const std::size_t s =
      start < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(start), size);
  const std::size_t n = length < 0 ? 0 : static_cast<std::size_t>(length);
  // A length reaching past the end is cut: 3 characters from 4 in a text of 5 replace just the
  // last one.
  const std::size_t tail = s + n < size ? s + n : size;
  text = text.substr(0, s) + replacement + text.substr(tail);
}

void ReplaceAllInstancesOfStringInString(std::string& text, const std::string& replacement,
                                         const std::string& pattern, int case_sensitive,
                                         int whole_word) {
  if (text.empty() && replacement.empty()) return;
  std::string result;
  std::string rest = text;
  int pos = FindStringInString(rest, pattern, case_sensitive, whole_word);
  bool found = false;
  while (pos != -1) {
    found = true;
    result += rest.substr(0, static_cast<std::size_t>(pos));
    rest = rest.substr(static_cast<std::size_t>(pos));
    ReplaceStringInString(rest, replacement, static_cast<int>(pattern.size()), 0);
    // The replacement moves to the result and out of the text still searched, so it is never
    // matched again: replacing "a" by "aa" in "aba" ends with "aabaa".
    result += rest.substr(0, replacement.size());
    rest = rest.substr(std::min(replacement.size(), rest.size()));
    if (rest.empty()) break;
    pos = FindStringInString(rest, pattern, case_sensitive, whole_word);
  }
  if (found) text = result + rest;
}

namespace pm::procdata {

// For the start of a new output, since the column otherwise carries on from the last text written.
void ResetIdlColumn() { g_column = 0; }

void ResetTextOutputState() {
  pr_free();
  // Cleared here because pr_free leaves it as it was.
  g_prbody = 0;
  g_bFileCR = 0;
  g_column = 0;
}

}  // namespace pm::procdata
