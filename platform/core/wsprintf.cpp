/*
 * Formats printf-like text into a buffer whose size the caller gives. FormatWindowsText walks the
 * format once, gathers a conversion's flags, width and precision in a Spec and takes its argument
 * from the list; Number turns integers into digits, and Field pads numbers, characters and narrow
 * texts, while wide texts are padded where they are read. All output passes through one Out, which
 * drops what does not fit, so the conversions need no room checks of their own.
 */
#include "platform/core/wsprintf.h"

#include <cwchar>

namespace {

// Appends into a bounded buffer; everything past the room is dropped.
class Out {
 public:
  // One byte is kept back for the terminating zero, so sizes 0 and 1 both leave no room for text.
  Out(char* buffer, std::size_t size) : buffer_(buffer), room_(size == 0 ? 0 : size - 1) {}
  void Put(char c) {
    if (used_ < room_) buffer_[used_++] = c;
  }
  void Repeat(char c, int n) {
    for (int i = 0; i < n; ++i) Put(c);
  }
  // Must get the size the constructor got. used_ never passes room_, so the zero lands at size - 1
  // at the latest; a size of 0 has no byte even for that.
  int Finish(std::size_t size) {
    if (size != 0) buffer_[used_] = '\0';
    return static_cast<int>(used_);
  }

 private:
  char* buffer_;
  std::size_t room_;
  std::size_t used_ = 0;
};

struct Spec {
  bool left = false;
  bool alt = false;
  bool zero = false;
  int width = 0;
  // -1 means that no precision was given, which is not the same as 0: "%.0d" of 0 writes nothing,
  // "%d" writes "0".
  int precision = -1;
};

// Reads a run of digits, capped so that a huge width cannot overflow.
int Digits(const char*& f) {
  int n = 0;
  while (*f >= '0' && *f <= '9') {
    // Digits past the cap are still consumed, so parsing goes on at the character after the
    // number.
    if (n < 100000) n = n * 10 + (*f - '0');
    ++f;
  }
  return n;
}

// Zeros go between prefix and digits, blanks before the prefix: 255 gives "0x00ff" with "%#06x"
// and "  0xff" with "%#6x". The flag '-' wins over '0' and pads with blanks on the right.
void Field(Out& out, const Spec& spec, const char* body, int length, const char* prefix = "",
           bool numeric = false) {
  int prefixLength = 0;
  while (prefix[prefixLength] != '\0') ++prefixLength;
  int pad = spec.width - length - prefixLength;
  if (pad < 0) pad = 0;
  if (spec.left) {
    for (int i = 0; i < prefixLength; ++i) out.Put(prefix[i]);
    for (int i = 0; i < length; ++i) out.Put(body[i]);
    out.Repeat(' ', pad);
    return;
  }
  if (spec.zero && numeric) {
    for (int i = 0; i < prefixLength; ++i) out.Put(prefix[i]);
    out.Repeat('0', pad);
  } else {
    out.Repeat(' ', pad);
    for (int i = 0; i < prefixLength; ++i) out.Put(prefix[i]);
  }
  for (int i = 0; i < length; ++i) out.Put(body[i]);
}

// The digits come out lowest first into reversed and are then copied backwards, after the zeros
// that the precision asks for: -5 with "%.3d" gives "-005".
void Number(Out& out, const Spec& spec, unsigned long long magnitude, bool negative, unsigned base,
            bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  const bool nonzero = magnitude != 0;
  char text[80];
  int n = 0;
  char reversed[32];
  int r = 0;
  do {
    reversed[r++] = digits[magnitude % base];
    magnitude /= base;
  } while (magnitude != 0);
  // The cap of 40 keeps the leading zeros within text.
  int precision = spec.precision < 0 ? 1 : (spec.precision > 40 ? 40 : spec.precision);
  // A precision of 0 and the value 0 write no digit, as the C family does.
  if (spec.precision == 0 && r == 1 && reversed[0] == '0') r = 0;
  for (int i = r; i < precision; ++i) text[n++] = '0';
  while (r > 0) text[n++] = reversed[--r];
  const char* prefix = "";
  if (negative) {
    prefix = "-";
  } else if (spec.alt && base == 16 && nonzero) {
    prefix = upper ? "0X" : "0x";
  }
  Spec padded = spec;
  // A given precision switches zero padding off, so "%05.3d" of 5 gives "  005".
  if (spec.precision >= 0) padded.zero = false;
  Field(out, padded, text, n, prefix, true);
}

char NarrowOf(wint_t c) { return c < 256 ? static_cast<char>(c) : '?'; }

}  // namespace

namespace pm::platform {

int FormatWindowsText(char* buffer, std::size_t size, const char* format, va_list args) {
  if (buffer == nullptr) return 0;
  Out out(buffer, size);
  if (format == nullptr) return out.Finish(size);
  for (const char* f = format; *f != '\0'; ++f) {
    if (*f != '%') {
      out.Put(*f);
      continue;
    }
    ++f;
    if (*f == '\0') break;
    Spec spec;
    // Every leading '0' is taken here as a flag, so the width that follows starts with another
    // digit.
    for (;; ++f) {
      if (*f == '-') {
        spec.left = true;
      } else if (*f == '#') {
        spec.alt = true;
      } else if (*f == '0') {
        spec.zero = true;
      } else {
        break;
      }
    }
    spec.width = Digits(f);
    if (*f == '.') {
      ++f;
      spec.precision = Digits(f);
    }
    char size_prefix = 0;
    if (*f == 'h' || *f == 'l') size_prefix = *f++;
    if (*f == '\0') break;
    char type = *f;
    switch (type) {
      case 'd':
      case 'i': {
        long long v = va_arg(args, int);
        if (size_prefix == 'h') v = static_cast<short>(v);
        bool negative = v < 0;
        // v is 64 bits wide, so even the lowest 32-bit value can be negated without overflow.
        unsigned long long m = negative ? static_cast<unsigned long long>(-v) : v;
        Number(out, spec, m, negative, 10, false);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        unsigned long long v = va_arg(args, unsigned int);
        if (size_prefix == 'h') v = static_cast<unsigned short>(v);
        Number(out, spec, v, false, type == 'u' ? 10 : 16, type == 'X');
        break;
      }
      case 'c':
      case 'C': {
        bool wide = type == 'C' ? size_prefix != 'h' : size_prefix == 'l';
        char c = wide ? NarrowOf(static_cast<wint_t>(va_arg(args, wint_t)))
                      : static_cast<char>(va_arg(args, int));
        Field(out, spec, &c, 1);
        break;
      }
      case 's':
      case 'S': {
        bool wide = type == 'S' ? size_prefix != 'h' : size_prefix == 'l';
        if (wide) {
          const wchar_t* w = va_arg(args, const wchar_t*);
          if (w == nullptr) w = L"(null)";
          std::size_t length = 0;
          while (w[length] != 0 &&
                 (spec.precision < 0 || length < static_cast<std::size_t>(spec.precision)))
            ++length;
          int pad = spec.width - static_cast<int>(length);
          if (!spec.left && pad > 0) out.Repeat(' ', pad);
          for (std::size_t i = 0; i < length; ++i) out.Put(NarrowOf(static_cast<wint_t>(w[i])));
          if (spec.left && pad > 0) out.Repeat(' ', pad);
        } else {
          const char* s = va_arg(args, const char*);
          if (s == nullptr) s = "(null)";
          int length = 0;
          while (s[length] != '\0' && (spec.precision < 0 || length < spec.precision)) {
            ++length;
          }
          Field(out, spec, s, length);
        }
        break;
      }
      default:
        // "%%" and any conversion the platform does not know: the character itself.
        out.Put(type);
        break;
    }
  }
  return out.Finish(size);
}

}  // namespace pm::platform

// The limit is assumed, not checked: the buffer needs 1024 bytes unless the caller knows that the
// output is shorter.
int wvsprintfA(LPSTR buffer, LPCSTR format, va_list args) {
  return pm::platform::FormatWindowsText(buffer, WSPRINTF_LIMIT, format, args);
}

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  int n = wvsprintfA(buffer, format, args);
  va_end(args);
  return n;
}
