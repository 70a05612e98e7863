/*
 * Wraps text layout, heap texts and GDI selection so that callers need not manage buffers or
 * restore the DC themselves.
 */
#include "modelstudio/drawing/core/layer_parts.h"

#include <cstring>
#include <vector>

#include "modelstudio/drawing/core/text_drawing.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/heap.h"
#include "procdata/geometry/drawat.h"

namespace pm::drawing::layers {

// Also null when the allocation fails, so a null result does not prove that text was null.
char* HeapText(const char* text) {
  if (!text) return nullptr;
  const size_t n = std::strlen(text);
  char* copy = static_cast<char*>(farzmalloc(static_cast<DWORD>(n + 1)));
  if (copy) std::memcpy(copy, text, n + 1);
  return copy;
}

OwnedText::~OwnedText() { farzfree(text_); }

void DrawText(HDC dc, HFONT font, const std::string& text, RECT* rect, int align, int mode,
              DrawAt* target) {
  std::vector<char> buf(text.begin(), text.end());
  // The terminator is in the buffer but not in the length passed on; it also keeps the buffer from
  // being empty.
  buf.push_back('\0');
  pm::drawing::lay_text(dc, font, buf.data(), static_cast<int>(text.size()), rect, align, mode,
                        target);
}

int MeasureRight(HDC dc, HFONT font, const std::string& text, int w, DrawAt* target) {
  RECT r{0, 0, w, w};
  DrawText(dc, font, text, &r, 0, 2, target);
  return r.right;
}

void Text(DrawAt* target, int x, int y, const std::string& text) {
  if (target && !text.empty()) target->TextOutA(x, y, text.c_str(), static_cast<int>(text.size()));
}

// A null object selects nothing and leaves the DC as it is.
Selected::Selected(HDC dc, HGDIOBJ object, bool owned)
    : dc_(dc),
      object_(object),
      previous_(object ? SelectObject(dc, object) : nullptr),
      owned_(owned) {}

// The old object goes back first, because GDI does not delete one that is still selected.
Selected::~Selected() {
  if (previous_) SelectObject(dc_, previous_);
  if (owned_ && object_) DeleteObject(object_);
}

}  // namespace pm::drawing::layers
