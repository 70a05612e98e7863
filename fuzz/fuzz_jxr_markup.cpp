// Arbitrary bytes as the model texts the HTML and RTF generators write:
// cell values wrapped at a width the first byte picks and HTML-encoded,
// names encoded for single-quoted attributes, texts in font markup, and
// texts escaped for RTF, also through a whole cell. Checks: the wrapped
// value differs from the text only where white space became a line feed;
// decoding the entities gives the wrapped value back; an attribute text
// holds no quote or angle bracket; unescaping the RTF text gives the text
// back and no brace is left unescaped.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "reports/rptdesigner/core/generators/html_target.h"
#include "reports/rptdesigner/core/generators/rtf_target.h"

namespace {

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "fuzz_jxr_markup: %s\n", why);
  std::abort();
}

bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string DecodeEntities(const std::string& s) {
  static const std::pair<const char*, char> entities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    bool matched = false;
    for (const auto& [name, c] : entities) {
      const std::size_t n = std::char_traits<char>::length(name);
      if (s.compare(i, n, name) == 0) {
        out += c;
        i += n;
        matched = true;
        break;
      }
    }
    if (!matched) {
      if (s[i] == '&') Fail("a bare ampersand in encoded text");
      out += s[i++];
    }
  }
  return out;
}

std::string UnescapeRtf(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '{' || c == '}') Fail("an unescaped brace");
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i + 1 >= s.size()) Fail("a backslash at the end");
    const char next = s[++i];
    if (next == '\\' || next == '{' || next == '}') {
      out += next;
    } else if ((next == '<' || next == '>') && i + 1 < s.size() && s[i + 1] == next) {
      out += next;
      ++i;
    } else {
      Fail("an unknown escape");
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int width = static_cast<int>(static_cast<int8_t>(data[0])) % 40;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::string wrapped = CGenHTMLTarget::WrapValue(text, width);
  if (wrapped.size() != text.size()) Fail("wrapping changed the length");
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (wrapped[i] != text[i] && !(IsWhite(text[i]) && wrapped[i] == '\n')) {
      Fail("wrapping changed a character that is no white space");
    }
  }
  if ((width <= 0 || text.size() <= static_cast<std::size_t>(width)) && wrapped != text) {
    Fail("a value that needs no wrapping was changed");
  }
  const std::string prepared = CGenHTMLTarget::PrepareValue(text, width);
  if (prepared.find_first_of("<>\"") != std::string::npos) Fail("markup left in a value");
  if (DecodeEntities(prepared) != wrapped) Fail("the value does not decode back");
  const std::string attribute = CGenHTMLTarget::Encode(text);
  if (attribute.find_first_of("<>\"'") != std::string::npos) Fail("a quote left in a name");
  if (DecodeEntities(attribute) != text) Fail("the name does not decode back");
  const std::string file = CGenHTMLTarget::SafeFileTitle(text);
  if (file.find_first_of(" \t\n\r\"'<>=`#?%&/\\") != std::string::npos) Fail("unsafe file title");

  LOGFONT font{};
  font.lfHeight = width;
  font.lfWeight = 700;
  const std::string markup = CGenHTMLTarget::FormatText(prepared, font, 0x123456);
  std::string plain = prepared;
  for (std::size_t p = plain.find("\r\n"); p != std::string::npos; p = plain.find("\r\n", p)) {
    plain.erase(p, 1);
  }
  if (markup.find(">" + plain + "</FONT>") == std::string::npos) Fail("the text left its FONT");

  const std::string escaped = CGenRTFTarget::EscapeText(text);
  if (UnescapeRtf(escaped) != text) Fail("the RTF text does not unescape back");
  CGenRTFTarget target(std::make_unique<CGenData>("T"), nullptr);
  CString cell;
  target.CaptureOutput(&cell);
  target.WriteCell(3, font, 0, escaped, JXR_COLUMN_TEXT);
  const std::string open = "\\pard\\nowidctlpar\\intbl\\adjustright {\\cgrid0\\ql \\b\\f-1\\fs" +
                           std::to_string(2 * width) + "\\cf-1 {";
  const std::string close = "}\\cell }\\pard\n";
  if (cell.compare(0, open.size(), open) != 0 || cell.size() < open.size() + close.size() ||
      cell.compare(cell.size() - close.size(), close.size(), close) != 0) {
    Fail("the cell is not one group");
  }
  return 0;
}
