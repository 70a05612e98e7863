// The two word wraps of the IDL writer, measured on the main frame's device
// context (the library's frame source: the frame's screen context in the
// program, a measuring context with fixed metrics in tests).
#include <cstring>
#include <string>

#include "modelstudio/exchange/core/idl_writer.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/geometry/drawat.h"

namespace {

char* NewText(const std::string& s) {
  auto* t = static_cast<char*>(farzmalloc(static_cast<DWORD>(s.size() + 1)));
  if (t) std::memcpy(t, s.c_str(), s.size() + 1);
  return t;
}

// A font of the current model's font table, or null (the context's own).
HFONT ModelFont(int font) {
  const sModel* m = gp_cm;
  if (!m || !m->fonts || font < 0 || font >= m->fontslots) return nullptr;
  return m->fonts[font].font;
}
const LOGFONT* ModelLogFont(int font) {
  const sModel* m = gp_cm;
  if (!m || !m->fonts || font < 0 || font >= m->fontslots || !m->fonts[font].inuse) return nullptr;
  return &m->fonts[font].logfont;
}

// The frame's context with a font selected for the length of a wrap. A
// font record whose handle is not made yet is selected from its LOGFONT.
class FontContext {
 public:
  FontContext(HFONT font, const LOGFONT* logfont) : dc_(pm::procdata::GetFrameDC()) {
    if (!dc_) return;
    if (!font && logfont) font = own_ = CreateFontIndirect(logfont);
    if (font) old_ = SelectObject(dc_, font);
  }
  ~FontContext() {
    if (!dc_) return;
    if (old_) SelectObject(dc_, old_);
    if (own_) DeleteObject(own_);
    pm::procdata::ReleaseFrameDC(dc_);
  }
  FontContext(const FontContext&) = delete;
  FontContext& operator=(const FontContext&) = delete;

  int Width(const char* text, std::size_t n) const {
    SIZE size{0, 0};
    if (dc_ && n) GetTextExtentPoint32(dc_, text, static_cast<int>(n), &size);
    return size.cx;
  }
  int HeightOfH() const {
    SIZE size{0, 0};
    if (dc_) GetTextExtentPoint32(dc_, "H", 1, &size);
    return size.cy;
  }
  int LineHeight() const {
    TEXTMETRIC tm{};
    if (dc_ && GetTextMetrics(dc_, &tm)) return tm.tmHeight + tm.tmExternalLeading;
    return 0;
  }
  int Extra() const { return dc_ ? GetTextCharacterExtra(dc_) : 0; }

 private:
  HDC dc_ = nullptr;
  HFONT own_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// The greedy wrap: lines start at their first non-blank, break at the last
// blank that still fits; a word wider than the width stands alone. Every
// line but the last is followed by the join; label wraps (join_last) also
// end the last line with it.
std::string Wrap(const FontContext& fc, const std::string& text, int width, const char* join,
                 bool join_last) {
  std::string out;
  const std::size_t n = text.size();
  std::size_t start = 0;
  while (true) {
    while (start < n && text[start] == ' ') ++start;
    if (start >= n) break;
    std::size_t opportunity = std::string::npos;
    bool line_done = false;
    for (std::size_t i = start; i < n && !line_done; ++i) {
      const bool last = i + 1 == n;
      const bool blank = text[i] == ' ';
      if (!blank && !last) continue;
      const std::size_t end = blank ? i : i + 1;
      const int w = fc.Width(text.data() + start, end - start) + g_fudge;
      if (w <= width) {
        if (blank && !last) {
          opportunity = i;
          continue;
        }
        out.append(text, start, n - start);
        if (join_last) out += join;
        return out;
      }
      if (opportunity != std::string::npos) {
        std::size_t e = opportunity;
        while (e > start && text[e - 1] == ' ') --e;
        out.append(text, start, e - start);
        start = opportunity;
      } else {
        out.append(text, start, end - start);
        start = end;
      }
      if (start < n || join_last) out += join;
      line_done = true;
    }
    if (!line_done) break;
  }
  return out;
}

char* WrapTextCr(HFONT font, const LOGFONT* logfont, int width, const char* text, int* height,
                 int line_break) {
  FontContext fc(font, logfont);
  if (height) *height = fc.HeightOfH();
  if (!text || !*text) return nullptr;
  const std::string s = text;
  if (fc.Width(s.data(), s.size()) < width) return NewText(s);
  g_fudge = fc.Extra() + 1;
  return NewText(Wrap(fc, s, width, line_break ? "\r\n" : "<CR>", false));
}

}  // namespace

char* wrap_text_cr(int font, const RECT* rect, const char* text, int* height, int line_break) {
  const int width = rect ? rect->right - rect->left : 0;
  return WrapTextCr(ModelFont(font), ModelLogFont(font), width, text, height, line_break);
}

char* wrap_label_text(int font, const RECT* rect, const char* text, int* height) {
  FontContext fc(ModelFont(font), ModelLogFont(font));
  if (height) *height = fc.LineHeight();
  if (!text || !*text) return nullptr;
  const int width = rect ? rect->right - rect->left : 0;
  std::string s = text;
  g_fudge = fc.Extra() + 1;
  const std::size_t first_line = s.find_first_of("\r\n");
  const bool second_line = first_line != std::string::npos && first_line + 2 < s.size();
  if (!second_line && fc.Width(s.data(), s.size()) + g_fudge <= width) return NewText(s);
  // A CR standing last is not part of the last line.
  if (!s.empty() && s.back() == '\r') s.pop_back();
  std::string out = Wrap(fc, s, width, "<CR>", true);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  while (out.size() > 4 && out.compare(out.size() - 4, 4, "<CR>") == 0) {
    out.resize(out.size() - 4);
    while (!out.empty() && out.back() == ' ') out.pop_back();
  }
  return NewText(out);
}

int text_line_height(int font) {
  FontContext fc(ModelFont(font), ModelLogFont(font));
  return fc.HeightOfH();
}

namespace pm::exchange {

char* WrapTextOnFont(HFONT font, int width, const char* text, int* height, int line_break) {
  return WrapTextCr(font, nullptr, width, text, height, line_break);
}

}  // namespace pm::exchange
