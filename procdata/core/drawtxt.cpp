#include "procdata/core/drawtxt.h"

#include <cstring>

#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/hooks.h"

namespace {

// Characters of the first line: up to the first carriage return, line feed
// or the end.
int FirstLineLength(const char* text, int length) {
  int n = 0;
  while (n < length && text[n] != '\r' && text[n] != '\n') ++n;
  return n;
}

class Layout {
 public:
  Layout(HDC measure, const char* text, int length, int mode)
      : measure_(measure), text_(text), length_(length), mode_(mode) {}

  int Width(int start, int count) const { return WidthOn(measure_, start, count); }
  int WidthOn(HDC dc, int start, int count) const {
    SIZE size{0, 0};
    if (count > 0) ::GetTextExtentPoint32(dc, text_ + start, count, &size);
    return size.cx + g_fudge;
  }
  bool IsBlank(int k) const { return mode_ != 6 && text_[k] == ' '; }
  // The next stopping point at or after k: a blank (not in mode 6), a
  // carriage return, or the last character.
  int NextStop(int k) const {
    while (k < length_ - 1 && !IsBlank(k) && text_[k] != '\r') ++k;
    return k;
  }
  // End (exclusive) of the candidate line from i to the stop j.
  int CandidateEnd(int j) const { return (IsBlank(j) || text_[j] == '\r') ? j : j + 1; }

 private:
  HDC measure_;
  const char* text_;
  int length_;
  int mode_;
};

}  // namespace

char* dflt_drawtxt(HDC dc, HFONT font, char* text, int length, RECT* rect, int style, int mode,
                   DrawAt* target) {
  if (!text || !*text || !rect || length == 0 || length < -1) return nullptr;
  // A length never reaches past the terminator.
  length = length == -1 ? static_cast<int>(std::strlen(text))
                        : static_cast<int>(strnlen(text, static_cast<size_t>(length)));
  const bool clip = (mode & kDrawTxtClip) != 0;
  const bool own = (mode & kDrawTxtOwnContext) != 0;
  const bool break_words = (mode & kDrawTxtBreakWords) != 0;
  const int m = mode & ~(kDrawTxtClip | kDrawTxtOwnContext | kDrawTxtBreakWords);

  const bool use_given = own || m == 5;
  HDC measure = use_given ? dc : pm::procdata::GetFrameDC();
  if (!measure) return nullptr;
  HGDIOBJ old_font = font ? ::SelectObject(measure, font) : nullptr;

  g_fudge = ::GetTextCharacterExtra(measure) + 1;
  TEXTMETRIC tm{};
  ::GetTextMetrics(measure, &tm);
  const int line_height = tm.tmHeight + tm.tmExternalLeading;
  const int w_limit = rect->right - rect->left;
  int y = rect->top;
  int widest = 0;
  int widest_given = 0;
  char* rest = nullptr;
  bool stopped = false;

  Layout lay(measure, text, length, m);
  const auto output = [&](int start, int count) {
    const int width = lay.Width(start, count);
    if (m == 0 || m == 5 || m == 6 || m == 4) {
      drawlinetxt(dc, font, text + start, count, style, rect->left, y, w_limit, width, target);
    }
    if (m >= 1 && m <= 4) {
      if (width > widest) widest = width;
      if (m == 3) {
        // Measured again on the output: the drawing target when there is
        // one (its pre-scale applies), else the given context.
        int on_given = 0;
        if (target) {
          SIZE size{0, 0};
          if (count > 0) target->GetTextExtentPoint32A(text + start, count, &size);
          on_given = size.cx + g_fudge;
        } else {
          on_given = lay.WidthOn(dc, start, count);
        }
        if (on_given > widest_given) widest_given = on_given;
      }
    }
    y += line_height;
  };

  if ((FirstLineLength(text, length) >= length - 2 && lay.Width(0, length) <= w_limit) || m == 2) {
    output(0, length);
  } else {
    int i = 0;
    while (i < length) {
      if (m != 6) {
        while (i < length && text[i] == ' ') ++i;
        if (i >= length) break;
      }
      int j = lay.NextStop(i);
      int fitted_blank = -1;  // the last blank stop whose line fitted
      int line_end;
      int next;
      int empty_lines = 0;
      bool at_return = false;
      for (;;) {
        const int end = lay.CandidateEnd(j);
        const bool fits = lay.Width(i, end - i) <= w_limit;
        if (fits && (text[j] == '\r' || j == length - 1)) {
          line_end = end;
          at_return = text[j] == '\r';
          next = j + 1;
          break;
        }
        if (fits) {  // a blank that is not the last character: grow by a word
          fitted_blank = j;
          j = lay.NextStop(j + 1);
          continue;
        }
        if (fitted_blank >= 0) {
          // End before the last word, without the blanks in front of it.
          // The next line starts at the blank after the last word: the loop
          // skips it, and a clipped layout hands it back at the head of the
          // rest.
          line_end = fitted_blank;
          while (line_end > i && text[line_end - 1] == ' ') --line_end;
          next = line_end;
          break;
        }
        line_end = end;
        if (m == 4 || break_words) {
          // Break the over-long word where it fits, but keep at least one
          // character so that layout always moves on.
          while (line_end - i > 1 && lay.Width(i, line_end - i) > w_limit) --line_end;
          next = line_end;
          if (line_end == end && text[j] == '\r') {
            at_return = true;
            next = j + 1;
          }
        } else {
          // The over-wide word stays whole on its line.
          at_return = text[j] == '\r';
          next = j + 1;
          if (lay.IsBlank(j)) next = j;
        }
        if (next <= i) next = i + 1;
        break;
      }
      if (at_return) {
        // The line feed after the return, and further returns and line
        // feeds, each further line feed an empty line.
        if (next < length && text[next] == '\n') ++next;
        while (next < length && (text[next] == '\r' || text[next] == '\n')) {
          if (text[next] == '\n') ++empty_lines;
          ++next;
        }
      }
      output(i, line_end - i);
      y += empty_lines * line_height;
      i = next;
      if (clip && y > rect->bottom) {
        while (i < length && (text[i] == '\r' || text[i] == '\n')) ++i;
        rest = i < length ? text + i : nullptr;
        stopped = true;
        break;
      }
    }
  }

  // A layout that stopped below the rectangle leaves it as it was.
  if (!stopped) {
    if (m >= 1 && m <= 4) {
      const int old_bottom = rect->bottom;
      rect->right = rect->left + (m == 3 ? widest_given : widest);
      rect->bottom = rect->top + (y - rect->top) + (m == 3 ? 1 : 0) + g_fudge;
      if ((m == 1 || m == 3) && (style & 4)) {
        const int shift = old_bottom - rect->bottom;
        rect->top += shift;
        rect->bottom += shift;
      }
    } else if (m == 5) {
      rect->bottom = y + line_height;
    }
    s_ny = y;
  }

  if (!use_given) {
    if (old_font) ::SelectObject(measure, old_font);
    pm::procdata::ReleaseFrameDC(measure);
  }
  return rest;
}
