/*
 * Loads message texts from the string table and fills in their arguments. The formatter scans the
 * format once, taking one argument for each conversion it recognizes and appending the result
 * until the limit is reached.
 */
#include "automation/autoapi/apiobjects/message_text.h"

#include <cstdio>
#include <cstring>

#include "platform/core/module.h"
#include "platform/core/resources.h"

namespace Ulmec {

std::string LoadModuleString(unsigned id) {
  // One more than the limit, for the closing zero.
  char buffer[kMaxStringChars + 1] = {};
  int n = LoadString(pm::platform::GetOrCreateModule("autoapi"), id, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

std::string FormatMessageText(std::string_view format, const MessageArgs& args,
                              std::size_t maxChars) {
  std::string out;
  std::size_t next = 0;
  auto full = [&] { return out.size() >= maxChars; };
  for (std::size_t i = 0; i < format.size() && !full(); ++i) {
    char c = format[i];
    if (c != '%') {
      out += c;
      continue;
    }
    // Remembers the percent sign, so an unknown conversion can be copied from its beginning.
    std::size_t start = i++;
    if (i < format.size() && format[i] == '%') {
      out += '%';
      continue;
    }
    // Flags, width, precision, length (widths of at most four digits).
    std::string flags;
    while (i < format.size() && std::strchr("-+ #0", format[i])) flags += format[i++];
    auto number = [&] {
      int value = -1, digits = 0;
      while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        // Digits after the fourth are consumed but not counted: "%12345d" has width 1234. The
        // result -1 means no digits were found.
        if (digits++ < 4) value = (value < 0 ? 0 : value * 10) + (format[i] - '0');
        ++i;
      }
      return value;
    };
    int width = number();
    int precision = -1;
    if (i < format.size() && format[i] == '.') {
      ++i;
      precision = number();
      if (precision < 0) precision = 0;
    }
    while (i < format.size() && (format[i] == 'l' || format[i] == 'h')) ++i;
    // No argument is used up here: in "%q %d" the first argument still goes to %d. A lone "%" at
    // the end is copied too.
    if (i >= format.size() || !std::strchr("sdiuxXc", format[i])) {
      // Not a conversion of ours: copied as written.
      std::size_t end = i < format.size() ? i : format.size() - 1;
      out.append(format.substr(start, end - start + 1));
      i = end;
      continue;
    }
    char conv = format[i];
    const MessageArg* arg = next < args.size() ? &args[next] : nullptr;
    ++next;
    std::string piece;
    if (conv == 's') {
      // A text never passes through a format: width and precision by hand.
      piece = arg ? (arg->isText ? arg->text : std::to_string(arg->number)) : "";
      // Precision cuts before width pads: "%5.3s" with "Quorba" gives two blanks and "Quo".
      if (precision >= 0 && piece.size() > static_cast<std::size_t>(precision))
        piece.resize(static_cast<std::size_t>(precision));
      if (width > 0 && piece.size() < static_cast<std::size_t>(width)) {
        std::string pad(static_cast<std::size_t>(width) - piece.size(), ' ');
        piece = flags.find('-') != std::string::npos ? piece + pad : pad + piece;
      }
    } else {
      // A text given to a numeric conversion counts as 0, so its pointer is never read as a
      // number.
      long value = arg ? (arg->isText ? 0 : arg->number) : 0;
      // Rebuilt from the parsed parts without l or h, to match the 32-bit casts below: "%08lX"
      // becomes "%08X", and 42 prints as "0000002A".
      std::string spec = "%" + flags;
      if (width >= 0) spec += std::to_string(width);
      if (precision >= 0) spec += "." + std::to_string(precision);
      spec += conv;
      char buffer[64];
      if (conv == 'd' || conv == 'i' || conv == 'c')
        std::snprintf(buffer, sizeof buffer, spec.c_str(), static_cast<int>(value));
      else
        std::snprintf(buffer, sizeof buffer, spec.c_str(), static_cast<unsigned>(value));
      piece = buffer;
    }
    out += piece;
  }
  // The loop checks the limit only between pieces, so the last one may overshoot.
  if (out.size() > maxChars) out.resize(maxChars);
  return out;
}

}  // namespace Ulmec
