#pragma once
// Small pieces the segment, label, frame, ruler and node tree layers share:
// heap copies of texts, measuring and drawing one text through drawtxt, and
// a pen or brush selected for the time of a scope.
#include <string>

#include "platform/core/wintypes.h"

class DrawAt;

namespace pm::drawing::layers {

// A new heap text (farzfree) with the bytes of text; null for null.
char* HeapText(const char* text);
// The heap text freed on destruction.
class OwnedText {
 public:
  explicit OwnedText(char* text = nullptr) : text_(text) {}
  ~OwnedText();
  OwnedText(const OwnedText&) = delete;
  OwnedText& operator=(const OwnedText&) = delete;
  char* get() const { return text_; }
  bool empty() const { return !text_ || !*text_; }
  std::string str() const { return text_ ? text_ : ""; }

 private:
  char* text_;
};

// drawtxt (through the library hook) of a copy of text in rect.
void DrawText(HDC dc, HFONT font, const std::string& text, RECT* rect, int align, int mode,
              DrawAt* target);
// The right edge drawtxt mode 2 gives for text in (0, 0, w, w).
int MeasureRight(HDC dc, HFONT font, const std::string& text, int w, DrawAt* target);
void Text(DrawAt* target, int x, int y, const std::string& text);

// A GDI object selected into dc; the previous one goes back and the object
// is deleted when the scope ends (an owned object only).
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object, bool owned);
  ~Selected();
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ object_;
  HGDIOBJ previous_;
  bool owned_;
};

}  // namespace pm::drawing::layers
