/*
 * Turns variable arguments into a std::string through the platform's formatters and escapes text
 * for HTML, keeping no state between calls.
 */
#include "uikits/corefound/fxformat.h"

#include "platform/core/format_message.h"

namespace pm::corefound {

std::string ExpandInserts(const char* text, va_list args) {
  return pm::platform::FormatMessageText(text, args);
}

std::string ExpandInsertsF(const char* text, ...) {
  va_list args;
  va_start(args, text);
  std::string out = pm::platform::FormatMessageText(text, args);
  va_end(args);
  return out;
}

std::string Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = pm::platform::FormatPrintfV(format, args);
  va_end(args);
  return out;
}

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // A single pass means the ampersand of an entity just written is not escaped again, while an
  // entity already present in the input is.
  for (char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += ch;
        break;
    }
  }
  return out;
}

}  // namespace pm::corefound
