#include "repository/repobridge/value_text.h"

#include <cstring>
#include <sstream>

#include "framework/proptypes/graphic_values.h"
#include "platform/core/rwstreams.h"

namespace pm::repobridge {

namespace {

template <class T>
std::string Write(const T& value) {
  std::stringbuf buffer;
  RWpostream stream(buffer);
  stream << value;
  return buffer.str();
}

// A read-only buffer over the text, so that nothing is copied.
class TextBuffer : public std::streambuf {
 public:
  explicit TextBuffer(const char* text) {
    char* first = const_cast<char*>(text != nullptr ? text : "");
    setg(first, first, first + std::strlen(first));
  }
};

template <class T>
T Read(const char* text) {
  T value{};
  TextBuffer buffer(text);
  RWpistream stream(buffer);
  stream >> value;
  return value;
}

}  // namespace

std::string PortableText(float value) { return Write(value); }
std::string PortableText(double value) { return Write(value); }
std::string PortableText(const POINT& value) { return Write(value); }
std::string PortableText(const RECT& value) { return Write(value); }
std::string PortableText(const LOGFONT& value) { return Write(value); }

float ParseFloatText(const char* text) { return Read<float>(text); }
double ParseDoubleText(const char* text) { return Read<double>(text); }
POINT ParsePointText(const char* text) { return Read<POINT>(text); }
RECT ParseRectText(const char* text) { return Read<RECT>(text); }
LOGFONT ParseFontText(const char* text) { return Read<LOGFONT>(text); }

}  // namespace pm::repobridge
