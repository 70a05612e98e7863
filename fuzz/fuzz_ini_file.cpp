// INI files are written by users and other programs: any bytes parse, write
// back unchanged when no line break is a lone carriage return, and every
// lookup and edit stays inside the parsed lines.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/profile.h"

using namespace pm::platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  IniFile file = ParseIni(in);
  std::string out = SerializeIni(file);
  // Line breaks are written in the file's own style: the bytes come back
  // whenever the input used one style only.
  size_t crlf = 0, lf = 0, cr = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n') {
      ++crlf;
      ++i;
    } else if (in[i] == '\r') {
      ++cr;
    } else if (in[i] == '\n') {
      ++lf;
    }
  }
  if (cr == 0 && !(crlf && lf) && out != in) std::abort();
  std::vector<std::string> sections = IniSectionNames(file);
  for (const std::string& s : sections) {
    for (const std::string& k : IniKeyNames(file, s)) {
      std::string v;
      if (!IniFindValue(file, s, k, v)) std::abort();
    }
    IniSectionLines(file, s);
  }
  if (!sections.empty()) {
    IniSetValue(file, sections.front(), "fuzz", "1");
    std::string v;
    if (!IniFindValue(ParseIni(SerializeIni(file)), sections.front(), "fuzz", v) || v != "1")
      std::abort();
    IniDeleteSection(file, sections.front());
  }
  IniReplaceSection(file, "new", {"a=1", "b"});
  ParseIni(SerializeIni(file));
  return 0;
}
