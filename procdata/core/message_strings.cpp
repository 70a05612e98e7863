/*
 * Builds user messages from string resources and returns them as C strings inside one shared
 * buffer, g_buf. A request moves g_slot to the next slot of a ring and loads the resource; the
 * formatting forms load it into a separate template area, format it there with typed arguments and
 * copy the result into the slot. A returned pointer therefore stays good only until the ring comes
 * round to its slot again, and callers that need the text longer must copy it. MsgText stands
 * apart: it returns an owned string and touches neither the buffer nor the ring.
 */
#include "procdata/core/message_strings.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "procdata/core/heap.h"
#include "procdata/core/state_internal.h"

char* g_buf = nullptr;
HINSTANCE _rcInst = nullptr;

using pm::uiresources::NumberOf;
using pm::uiresources::StringId;

namespace {

// MsgStrIdx advances before a slot is used, so this offset is where the ring starts from, not
// where the first message goes. With slots larger than 30 bytes the first step passes 5400 and the
// first message lands at offset 0.
constexpr int kFirstSlotOffset = 5370;
// Highest offset at which a slot may start, not the end of the slot area: a slot starting here
// still extends kMsgSlotSize bytes further, and the buffer has to cover that.
constexpr int kLastSlotLimit = 5400;

int g_slot = kFirstSlotOffset;

// One argument of a message: an integer with the signedness of its C type,
// or a text (null prints as "(null)").
struct Arg {
  enum Kind { kSigned, kUnsigned, kText } kind;
  long long number = 0;
  // Borrowed pointer: the text must stay alive until FormatMessage has returned, after which the
  // slot holds its own copy.
  const char* text = nullptr;
};

Arg Int(long long v) { return {Arg::kSigned, v, nullptr}; }
Arg UInt(ULONG v) { return {Arg::kUnsigned, static_cast<long long>(v), nullptr}; }
Arg Text(const char* s) { return {Arg::kText, 0, s}; }

// The message buffer exists from the library's start-up on; a message asked
// for earlier gets one here rather than writing through a null pointer.
bool EnsureBuffer() {
  // A failed allocation leaves g_buf null, so the next message tries again.
  if (!g_buf) g_buf = static_cast<char*>(farzmalloc(kMsgBufferSize));
  return g_buf != nullptr;
}

// Formats one conversion spec (flags, width, precision as written, length
// dropped) with one argument. Integers print as the 32-bit values of their
// C types, as on the platform the table was written for.
std::string FormatOne(const std::string& spec, char conv, const Arg* arg) {
  char out[1024];  // enough for any number with a width of at most 999
  if (conv == 's') {
    std::string text;
    // A spec with no argument left formats an empty text, so its width still pads: %5s gives five
    // spaces.
    if (!arg) {
      text = "";
    } else if (arg->kind == Arg::kText) {
      text = arg->text ? arg->text : "(null)";
    } else {
      text = std::to_string(arg->number);
    }
    const std::string f = "%" + spec + "s";
    // The first call only measures, because a text can be longer than out; the second writes into
    // a string of that size plus the terminator, which is then removed.
    const int n = std::snprintf(nullptr, 0, f.c_str(), text.c_str());
    if (n <= 0) return {};
    std::string result(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(result.data(), result.size(), f.c_str(), text.c_str());
    result.pop_back();
    return result;
  }
  if (conv == 'c') {
    // A missing or text argument prints as a space. A value of 0 ends the C string in out, so
    // nothing from that point on reaches the result.
    const int c = arg && arg->kind != Arg::kText ? static_cast<unsigned char>(arg->number) : ' ';
    std::snprintf(out, sizeof out, ("%" + spec + "c").c_str(), c);
    return out;
  }
  // A text or missing argument counts as 0 here. The conversion letter, not the kind of the
  // argument, decides the sign: -1 prints as 4294967295 under %u, and 4294967295 prints as -1
  // under %d.
  long long v = 0;
  if (arg && arg->kind != Arg::kText) v = arg->number;
  if (conv == 'd' || conv == 'i') {
    std::snprintf(out, sizeof out, ("%" + spec + "lld").c_str(),
                  static_cast<long long>(static_cast<std::int32_t>(v)));
  } else if (conv == 'f' || conv == 'e' || conv == 'E' || conv == 'g' || conv == 'G') {
    std::snprintf(out, sizeof out, ("%" + spec + conv).c_str(), static_cast<double>(v));
  } else {
    const std::string f = "%" + spec + "ll" + conv;
    std::snprintf(out, sizeof out, f.c_str(),
                  static_cast<unsigned long long>(static_cast<std::uint32_t>(v)));
  }
  return out;
}

// printf-style formatting of a template with typed arguments, taken in order.
std::string Format(const char* format, const std::vector<Arg>& args) {
  std::string result;
  std::size_t next = 0;
  for (const char* p = format; *p;) {
    if (*p != '%') {
      result += *p++;
      continue;
    }
    ++p;
    if (*p == '%') {
      result += '%';
      ++p;
      continue;
    }
    std::string spec;
    while (*p && std::strchr("-+ #0", *p)) spec += *p++;
    for (int digits = 0; *p >= '0' && *p <= '9'; ++p) {
      // Further digits are read but dropped, so %12345d formats with width 123. This bound,
      // repeated for the precision, keeps numbers within the fixed buffer of FormatOne.
      if (++digits <= 3) spec += *p;  // widths beyond 999 are not honoured
    }
    if (*p == '.') {
      spec += *p++;
      for (int digits = 0; *p >= '0' && *p <= '9'; ++p) {
        if (++digits <= 3) spec += *p;
      }
    }
    while (*p == 'l' || *p == 'h' || *p == 'I' || *p == 'L') ++p;
    const char conv = *p;
    // A template that ends inside a spec loses that unfinished spec; the text before it is kept.
    if (!conv) break;
    ++p;
    // An unknown letter is copied out with its percent sign, flags and width, and uses up no
    // argument. A star width ends up here too, since only digits are read as a width.
    if (!std::strchr("diouxXcsfeEgG", conv)) {
      result += '%';
      result += spec;
      result += conv;
      continue;
    }
    // Null once the arguments run out; FormatOne then supplies an empty text, a space or 0 instead
    // of reading past the vector.
    const Arg* arg = next < args.size() ? &args[next] : nullptr;
    ++next;
    result += FormatOne(spec, conv, arg);
  }
  return result;
}

// Writes text into the current slot, cut to the slot's size.
char* PutInSlot(const std::string& text) {
  char* slot = g_buf + g_slot;
  const std::size_t n = text.size() < kMsgSlotSize - 1 ? text.size() : kMsgSlotSize - 1;
  std::memcpy(slot, text.data(), n);
  slot[n] = '\0';
  return slot;
}

// Gives callers a valid pointer even when the buffer cannot be allocated. All such callers share
// this single byte, so it must not be written to.
char* Empty() {
  static char empty[1] = {'\0'};
  return empty;
}

// The formatting forms: load the template, read the order prefix for two or
// more arguments, format the rest.
char* FormatMessage(StringId id, std::vector<Arg> args) {
  if (!EnsureBuffer()) return Empty();
  MsgStrIdx();
  char* tmpl = g_buf + kMsgTemplateOffset;
  // Clearing first makes a resource that cannot be loaded act as an empty template.
  tmpl[0] = '\0';
  LoadString(_rcInst, NumberOf(id), tmpl, kMsgTemplateSize);
  const char* format = tmpl;
  const std::size_t n = args.size();
  // One-argument templates carry no order prefix; their text starts at the first character.
  if (n >= 2) {
    const std::size_t length = std::strlen(tmpl);
    std::vector<Arg> ordered = args;
    if (n == 2) {
      // Two arguments are swapped unless the prefix starts with 1: "21%s: %s" with A and B gives
      // "B: A". The second prefix character is skipped without being looked at.
      if (length >= 1 && tmpl[0] != '1') std::swap(ordered[0], ordered[1]);
    } else {
      for (std::size_t k = 0; k < n && k < length; ++k) {
        const int digit = tmpl[k] - '0';
        // Digit k names the argument that goes to position k: prefix 312 with A, B, C gives the
        // order C, A, B. A character that is no digit from 1 to n leaves that position with its
        // own argument.
        if (digit >= 1 && static_cast<std::size_t>(digit) <= n) ordered[k] = args[digit - 1];
      }
    }
    // Skips one prefix character per argument, but never moves past the terminator of a shorter
    // template.
    format = tmpl + (length < n ? length : n);
    args = std::move(ordered);
  }
  // The text is complete before the slot is written, so an argument may itself point into the slot
  // now being reused.
  return PutInSlot(Format(format, args));
}

std::string Decimal(int v) { return std::to_string(v); }

}  // namespace

// Moves to the next slot without clearing it. Each extra call uses up a slot and shortens the life
// of the messages already handed out.
void MsgStrIdx() {
  g_slot += kMsgSlotSize;
  if (g_slot > kLastSlotLimit) g_slot = 0;
}

// Loads straight into the slot with no formatting, so percent signs and any order prefix appear as
// stored. The text is empty if the load fails.
char* LoadMsgStr(StringId id) {
  if (!EnsureBuffer()) return Empty();
  MsgStrIdx();
  char* slot = g_buf + g_slot;
  slot[0] = '\0';
  LoadString(_rcInst, NumberOf(id), slot, kMsgSlotSize);
  return slot;
}

// Falls back to the program's own module while _rcInst is unset, which the slot-based forms do not
// do. A string that is not found comes back empty.
std::string MsgText(StringId id) {
  HINSTANCE module = _rcInst != nullptr ? _rcInst : pm::platform::ProgramModule();
  return pm::platform::LoadResourceString(module, NumberOf(id)).value_or(std::string());
}

char* LoadMsgStr1(StringId id, const char* s1) { return FormatMessage(id, {Text(s1)}); }
char* LoadMsgStr1d(StringId id, int d1) { return FormatMessage(id, {Int(d1)}); }
char* LoadMsgStrlu(StringId id, ULONG lu1) { return FormatMessage(id, {UInt(lu1)}); }
char* LoadMsgStrld(StringId id, LONG ld1) { return FormatMessage(id, {Int(ld1)}); }
char* LoadMsgStr2(StringId id, const char* s1, const char* s2) {
  return FormatMessage(id, {Text(s1), Text(s2)});
}
char* LoadMsgStr2d(StringId id, int d1, int d2) { return FormatMessage(id, {Int(d1), Int(d2)}); }
char* LoadMsgStrsd(StringId id, const char* s1, int d2) {
  return FormatMessage(id, {Text(s1), Int(d2)});
}
char* LoadMsgStrslu(StringId id, const char* s1, ULONG lu2) {
  return FormatMessage(id, {Text(s1), UInt(lu2)});
}
char* LoadMsgStrds(StringId id, int d1, const char* s2) {
  return FormatMessage(id, {Int(d1), Text(s2)});
}
char* LoadMsgStrldld(StringId id, LONG ld1, LONG ld2) {
  return FormatMessage(id, {Int(ld1), Int(ld2)});
}
char* LoadMsgStrlulu(StringId id, ULONG lu1, ULONG lu2) {
  return FormatMessage(id, {UInt(lu1), UInt(lu2)});
}
char* LoadMsgStr3(StringId id, const char* s1, const char* s2, const char* s3) {
  return FormatMessage(id, {Text(s1), Text(s2), Text(s3)});
}
char* LoadMsgStrlululu(StringId id, ULONG lu1, ULONG lu2, ULONG lu3) {
  return FormatMessage(id, {UInt(lu1), UInt(lu2), UInt(lu3)});
}
char* LoadMsgStrsdd(StringId id, const char* s1, int d2, int d3) {
  return FormatMessage(id, {Text(s1), Int(d2), Int(d3)});
}
char* LoadMsgStrssd(StringId id, const char* s1, const char* s2, int d3) {
  return FormatMessage(id, {Text(s1), Text(s2), Int(d3)});
}
char* LoadMsgStrsslu(StringId id, const char* s1, const char* s2, ULONG lu3) {
  return FormatMessage(id, {Text(s1), Text(s2), UInt(lu3)});
}
char* LoadMsgStrdsd(StringId id, int d1, const char* s2, int d3) {
  return FormatMessage(id, {Int(d1), Text(s2), Int(d3)});
}
char* LoadMsgStrlulud(StringId id, ULONG lu1, ULONG lu2, int d3) {
  return FormatMessage(id, {UInt(lu1), UInt(lu2), Int(d3)});
}
char* LoadMsgStr4(StringId id, const char* s1, const char* s2, const char* s3, const char* s4) {
  return FormatMessage(id, {Text(s1), Text(s2), Text(s3), Text(s4)});
}
// The mixed forms of four and five arguments take every argument as a text.
char* LoadMsgStrsssd(StringId id, const char* s1, const char* s2, const char* s3, int d4) {
  const std::string t4 = Decimal(d4);
  return FormatMessage(id, {Text(s1), Text(s2), Text(s3), Text(t4.c_str())});
}
char* LoadMsgStrdssd(StringId id, int d1, const char* s2, const char* s3, int d4) {
  const std::string t1 = Decimal(d1);
  const std::string t4 = Decimal(d4);
  return FormatMessage(id, {Text(t1.c_str()), Text(s2), Text(s3), Text(t4.c_str())});
}
char* LoadMsgStr5(StringId id, const char* s1, const char* s2, const char* s3, const char* s4,
                  const char* s5) {
  return FormatMessage(id, {Text(s1), Text(s2), Text(s3), Text(s4), Text(s5)});
}
char* LoadMsgStrssdsd(StringId id, const char* s1, const char* s2, int d3, const char* s4, int d5) {
  const std::string t3 = Decimal(d3);
  const std::string t5 = Decimal(d5);
  return FormatMessage(id, {Text(s1), Text(s2), Text(t3.c_str()), Text(s4), Text(t5.c_str())});
}

namespace pm::procdata {

// Ends the life of every message pointer into g_buf, so texts still needed must be copied before
// this call. The ring restarts as at start-up, and _rcInst has to be set again before the
// slot-based forms load from that module.
void ResetMessageState() {
  g_buf = static_cast<char*>(farzfree(g_buf));
  _rcInst = nullptr;
  g_slot = kFirstSlotOffset;
}

}  // namespace pm::procdata
