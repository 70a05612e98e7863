/*
 * Expands message texts with numbered inserts in two passes over the same text. FormatMessageText
 * first runs Walk to record, through Classify, how each insert number is read, then takes the
 * arguments off the va_list in number order, and runs Walk again to write literals and formatted
 * values. The second pass relies on the kinds, specs and values gathered before it. Each value is
 * rendered by FormatPrintf, which measures the result with vsnprintf before writing it.
 */
#include "platform/core/format_message.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace pm::platform {
namespace {

// Decides both the va_arg type an argument is read with and the ArgValue member that holds it, so
// the two switches in FormatMessageText must agree on every kind.
enum class ArgKind { Int, Long, LongLong, Double, String, Pointer };

// The printf conversion of an insert, checked to be one plain conversion
// without '*' (a '*' would read arguments the insert numbering does not know).
struct Conversion {
  std::string spec;  // what follows '%' in the printf format
  ArgKind kind = ArgKind::String;
};

// Parses in printf order: flags, width, precision, length, conversion letter. "05I64d" ends its
// flags and width at index 2, takes "ll" as its length and gives the spec "05lld" with LongLong.
Conversion Classify(std::string_view spec) {
  Conversion c;
  std::size_t i = 0;
  while (i < spec.size() && std::string_view("-+ #0").find(spec[i]) != std::string_view::npos) ++i;
  while (i < spec.size() && std::isdigit(static_cast<unsigned char>(spec[i]))) ++i;
  if (i < spec.size() && spec[i] == '.') {
    ++i;
    while (i < spec.size() && std::isdigit(static_cast<unsigned char>(spec[i]))) ++i;
  }
  const std::size_t flags_end = i;
  std::string length;
  // I64 is the platform's spelling of a 64-bit length; the C library's printf is given ll instead.
  if (spec.substr(i, 3) == "I64") {
    length = "ll";
    i += 3;
  } else if (spec.substr(i, 2) == "ll" || spec.substr(i, 2) == "hh") {
    length = std::string(spec.substr(i, 2));
    i += 2;
  } else if (i < spec.size() && (spec[i] == 'l' || spec[i] == 'h')) {
    length = std::string(1, spec[i]);
    ++i;
  }
  // Exactly one character, the conversion letter, may be left. This turns away an empty spec,
  // trailing text and a '*', which the scans above do not step over: "*d" still has two characters
  // here.
  if (i + 1 != spec.size()) return {"s", ArgKind::String};
  const char conv = spec[i];
  std::string head(spec.substr(0, flags_end));
  switch (conv) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
    case 'c':
      // h and hh count as Int because short and char arguments are promoted to int in a variadic
      // call.
      c.kind = length == "ll" ? ArgKind::LongLong : length == "l" ? ArgKind::Long : ArgKind::Int;
      c.spec = head + length + conv;
      return c;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
      if (!length.empty()) return {"s", ArgKind::String};
      return {head + conv, ArgKind::Double};
    case 's':
    case 'S':
      if (!length.empty() && length != "h" && length != "l") return {"s", ArgKind::String};
      return {head + 's', ArgKind::String};
    case 'p':
      return {head + 'p', ArgKind::Pointer};
    default:
      return {"s", ArgKind::String};
  }
}

union ArgValue {
  int i;
  long l;
  long long ll;
  double d;
  const void* p;
};

// Walks a text; calls on_char for literal output (a character) and
// on_insert for an insert (number, conversion). Stops at %0.
template <class OnChar, class OnInsert>
void Walk(const char* text, OnChar on_char, OnInsert on_insert) {
  for (const char* p = text; *p;) {
    if (*p != '%') {
      on_char(*p++);
      continue;
    }
    ++p;
    // A single % at the very end of the text is dropped.
    if (*p == '\0') break;
    if (*p == '0') break;
    if (*p >= '1' && *p <= '9') {
      int number = *p++ - '0';
      // At most two digits are taken, which keeps the number within the 100-element arrays: "%100"
      // is insert 10 followed by a literal 0.
      if (*p >= '0' && *p <= '9') number = number * 10 + (*p++ - '0');
      std::string_view spec = "s";
      if (*p == '!') {
        const char* close = p + 1;
        while (*close && *close != '!') ++close;
        // Without a closing '!' p stays on the opening one, so the insert is read as a string and
        // the rest is output as literal text.
        if (*close == '!') {
          spec = std::string_view(p + 1, static_cast<std::size_t>(close - p - 1));
          p = close + 1;
        }
      }
      on_insert(number, Classify(spec));
      continue;
    }
    switch (*p) {
      case 'n':
        on_char('\r');
        on_char('\n');
        break;
      case 't':
        on_char('\t');
        break;
      case 'r':
        on_char('\r');
        break;
      default:
        on_char(*p);
        break;  // %% %space %. %! and anything else: the character
    }
    ++p;
  }
}

}  // namespace

std::string FormatMessageText(const char* text, va_list args) {
  if (!text) return {};
  // First pass: what each insert number is read as.
  std::array<ArgKind, 100> kinds;
  // Covers numbers the text skips. In "%1!d! %3" argument 2 is still taken, as a pointer, so that
  // argument 3 is found in its place.
  kinds.fill(ArgKind::Pointer);
  std::array<bool, 100> known{};
  std::array<std::string, 100> specs;
  int highest = 0;
  Walk(
      text, [](char) {},
      [&](int number, const Conversion& c) {
        // The first mention of a number fixes its type, since an argument can be taken from the
        // list just once.
        if (!known[number]) {
          known[number] = true;
          kinds[number] = c.kind;
          specs[number] = c.spec;
        }
        if (number > highest) highest = number;
      });
  std::array<ArgValue, 100> values{};
  va_list copy;
  // Reading from a copy leaves the caller's list where it was.
  va_copy(copy, args);
  for (int n = 1; n <= highest; ++n) {
    switch (kinds[n]) {
      case ArgKind::Int:
        values[n].i = va_arg(copy, int);
        break;
      case ArgKind::Long:
        values[n].l = va_arg(copy, long);
        break;
      case ArgKind::LongLong:
        values[n].ll = va_arg(copy, long long);
        break;
      case ArgKind::Double:
        values[n].d = va_arg(copy, double);
        break;
      case ArgKind::String:
      case ArgKind::Pointer:
        values[n].p = va_arg(copy, const void*);
        break;
    }
  }
  va_end(copy);

  std::string out;
  Walk(
      text, [&](char ch) { out += ch; },
      [&](int number, const Conversion&) {
        // An insert named twice is shown by the conversion it was read with.
        const std::string format = "%" + specs[number];
        const ArgValue& v = values[number];
        switch (kinds[number]) {
          case ArgKind::Int:
            out += FormatPrintf(format.c_str(), v.i);
            break;
          case ArgKind::Long:
            out += FormatPrintf(format.c_str(), v.l);
            break;
          case ArgKind::LongLong:
            out += FormatPrintf(format.c_str(), v.ll);
            break;
          case ArgKind::Double:
            out += FormatPrintf(format.c_str(), v.d);
            break;
          case ArgKind::String:
            // Passing null to %s is undefined in C, so a null string is replaced by a visible
            // text.
            out += FormatPrintf(format.c_str(), v.p ? static_cast<const char*>(v.p) : "(null)");
            break;
          case ArgKind::Pointer:
            out += FormatPrintf("%p", v.p);
            break;
        }
      });
  return out;
}

std::string FormatMessageTextF(const char* text, ...) {
  va_list args;
  va_start(args, text);
  std::string out = FormatMessageText(text, args);
  va_end(args);
  return out;
}

std::string FormatPrintfV(const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  // The first call only measures; its result excludes the terminator, hence the extra byte in the
  // buffer. Each vsnprintf uses up its list, so each gets a fresh copy. A negative result (a
  // failed conversion) gives an empty string, like a length of zero.
  const int n = std::vsnprintf(nullptr, 0, format, again);
  va_end(again);
  std::string out;
  if (n > 0) {
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    va_copy(again, args);
    std::vsnprintf(buffer.data(), buffer.size(), format, again);
    va_end(again);
    out.assign(buffer.data(), static_cast<std::size_t>(n));
  }
  return out;
}

std::string FormatPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = FormatPrintfV(format, args);
  va_end(args);
  return out;
}

}  // namespace pm::platform
