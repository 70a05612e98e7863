// Text output, measuring and DrawText's layout, over the device's text
// engine. Widths are measured in device pixels and given back in logical
// units; the character extra is added after every character.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/winerror.h"
#include "platform/gdi/gdi_objects.h"

using namespace pm::platform::gdi;

namespace {

// Device advances of a string, character extra included.
int MeasureDevice(DC& dc, const char* text, int n) {
  // At least one element is kept, so data() points at real storage even for an empty string. The
  // buffer belongs to the DC and is left filled for ExtTextOut, so any later measurement on the
  // same DC overwrites it.
  dc.advances.resize(std::max(n, 1));
  if (n <= 0) return 0;
  dc.device->Text().Advances(dc.Font(), text, n, dc.advances.data());
  const int extra = std::clamp(dc.WidthToDevice(dc.st.charExtra), -32767, 32767);
  long long total = 0;
  for (int i = 0; i < n; ++i) {
    dc.advances[i] += extra;
    total += dc.advances[i];
  }
  // Summed in 64 bits and held to 2^30 either way: 40,000 characters of 32,767 pixels make
  // 1,310,680,000, which comes back as 1,073,741,824.
  return static_cast<int>(std::clamp<long long>(total, -(1 << 30), 1 << 30));
}

}  // namespace

// A negative count draws nothing. Cast straight to UINT, -1 would turn into 4,294,967,295
// characters.
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
  return ExtTextOut(hdc, x, y, 0, nullptr, text, count < 0 ? 0 : UINT(count), nullptr);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCSTR text, UINT count,
                const int* dx) {
  DC* dc = DCOf(hdc);
  if (!dc) return FALSE;
  if (count > 0 && !text) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const int n = static_cast<int>(std::min<UINT>(count, 0x7FFFFFFF));
  // Recorded before the current position replaces x and y, so the record holds the caller's own
  // arguments. The data is n text bytes followed, if dx was given, by n ints; the two 0/1
  // arguments tell whether rc and dx were present. Drawing then goes on as usual.
  if (dc->recording) {
    RECT r = rc ? *rc : RECT{0, 0, 0, 0};
    std::string bytes(text ? text : "", n);
    if (dx) bytes.append(reinterpret_cast<const char*>(dx), sizeof(int) * n);
    Record(*dc, Op::ExtTextOut,
           {x, y, int(options), rc ? 1 : 0, int(r.left), int(r.top), int(r.right), int(r.bottom), n,
            dx ? 1 : 0},
           bytes.data(), bytes.size());
  }
  if (dc->st.align & TA_UPDATECP) {
    x = dc->st.pos.x;
    y = dc->st.pos.y;
  }
  DrawState st = dc->Draw();
  // Declared at function level because st.clip may point at it until the device has drawn the run.
  Region clipCopy;
  if (rc && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
    // The mapping may mirror an axis, so the corners are sorted afterwards. If x maps to 100 - x,
    // left 10 and right 50 become 90 and 50, and the sorted rectangle runs from 50 to 90.
    POINT a = dc->ToDevice(rc->left, rc->top), b = dc->ToDevice(rc->right, rc->bottom);
    RECT d{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    if (options & ETO_OPAQUE) {
      // The fill comes before the clip is narrowed and uses a copy of the state, so its R2_COPYPEN
      // does not carry over to the text.
      BrushInfo bi;
      bi.color = st.bkColor;
      DrawState copy = st;
      copy.rop2 = R2_COPYPEN;
      dc->device->FillRegion(Region::FromRect(d.left, d.top, d.right, d.bottom), bi, copy);
    }
    if (options & ETO_CLIPPED) {
      // The intersection is made on a copy; the DC's own clip region must outlast this call
      // unchanged.
      if (st.clip) {
        clipCopy = *st.clip;
        clipCopy.IntersectRect(d);
      } else {
        clipCopy.SetRect(d.left, d.top, d.right, d.bottom);
      }
      st.clip = &clipCopy;
    }
  }
  int width;
  // Caller-given spacing replaces the measured advances entirely, so the character extra is not
  // added here.
  if (dx) {
    dc->advances.resize(std::max(n, 1));
    long long total = 0;
    for (int i = 0; i < n; ++i) {
      dc->advances[i] = std::clamp(dc->WidthToDevice(dx[i]), -32767, 32767);
      total += dc->advances[i];
    }
    width = static_cast<int>(std::clamp<long long>(total, -(1 << 30), 1 << 30));
  } else {
    width = MeasureDevice(*dc, text, n);
  }
  // Tested only after the rectangle was filled: an empty string with ETO_OPAQUE is a way to paint
  // a plain rectangle.
  if (n == 0) return TRUE;
  const FontInfo& font = dc->Font();
  TEXTMETRIC tm{};
  dc->device->Text().Metrics(font, tm);
  TextRun run;
  POINT p = dc->ToDevice(x, y);
  // Far outside any device the text is not seen; the bound keeps the
  // rasteriser's sums inside int.
  run.x = std::clamp<LONG>(p.x, -(1 << 30), 1 << 30);
  run.y = std::clamp<LONG>(p.y, -(1 << 30), 1 << 30);
  UINT h = dc->st.align & TA_CENTER;
  // Shift from the reference point to the left edge of the run: a width of 101 gives -101 for
  // right alignment and -50 for centred.
  run.offsetX = h == TA_RIGHT ? -width : (h == TA_CENTER ? -width / 2 : 0);
  UINT v = dc->st.align & TA_BASELINE;
  // Distance from y down to the baseline. With ascent 12 and descent 3 it is 12 for top, -3 for
  // bottom and 0 for baseline alignment.
  run.baseline = v == TA_BASELINE ? 0 : (v == TA_BOTTOM ? -tm.tmDescent : tm.tmAscent);
  run.text = text;
  run.count = n;
  run.advances = dc->advances.data();
  run.font = &font;
  run.opaque = dc->st.bkMode == OPAQUE;
  dc->device->DrawText(run, st);
  // The current position moves on past left-aligned text and back before right-aligned text, so
  // the next call continues there. Centred text leaves it alone.
  if (dc->st.align & TA_UPDATECP) {
    int lw = dc->WidthToLogical(width);
    if (h == TA_LEFT) dc->st.pos.x += lw;
    if (h == TA_RIGHT) dc->st.pos.x -= lw;
  }
  return TRUE;
}

// Unlike TextOut, this refuses a negative count. An empty string is valid and still reports the
// height of the font.
BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE out) {
  DC* dc = DCOf(hdc);
  if (!dc || !out || count < 0 || (count > 0 && !text)) {
    if (dc) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int w = MeasureDevice(*dc, text, count);
  TEXTMETRIC tm{};
  dc->device->Text().Metrics(dc->Font(), tm);
  out->cx = dc->WidthToLogical(w);
  out->cy = dc->HeightToLogical(tm.tmHeight);
  return TRUE;
}

// The device fills the caller's struct in pixels, then the seven size fields are converted in
// place; the remaining fields stay as the device gave them.
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* out) {
  DC* dc = DCOf(hdc);
  if (!dc || !out) return FALSE;
  dc->device->Text().Metrics(dc->Font(), *out);
  out->tmHeight = dc->HeightToLogical(out->tmHeight);
  out->tmAscent = dc->HeightToLogical(out->tmAscent);
  out->tmDescent = dc->HeightToLogical(out->tmDescent);
  out->tmInternalLeading = dc->HeightToLogical(out->tmInternalLeading);
  out->tmExternalLeading = dc->HeightToLogical(out->tmExternalLeading);
  out->tmAveCharWidth = dc->WidthToLogical(out->tmAveCharWidth);
  out->tmMaxCharWidth = dc->WidthToLogical(out->tmMaxCharWidth);
  return TRUE;
}

// The answer counts the terminator only when out is null. For "Arial", a null buffer gives 6, a
// size of 10 gives 5, and a size of 4 stores "Ari" and gives 3.
int GetTextFace(HDC hdc, int size, LPSTR out) {
  DC* dc = DCOf(hdc);
  if (!dc) return 0;
  const char* face = dc->Font().lf.lfFaceName;
  int len = static_cast<int>(std::strlen(face));
  if (!out) return len + 1;
  if (size <= 0) return 0;
  int n = std::min(len, size - 1);
  std::memcpy(out, face, n);
  out[n] = '\0';
  return n;
}

// ---- DrawText --------------------------------------------------------------

namespace {

// start and length index the string made by Visible, not the caller's text; width is in logical
// units.
struct Line {
  int start;
  int length;
  int width;
};

// The text DrawText shows: prefixes resolved, tabs kept for measuring.
std::string Visible(const char* text, int n, UINT format) {
  std::string s;
  s.reserve(n);
  for (int i = 0; i < n; ++i) {
    char c = text[i];
    // With prefixes on, "A&&B &C" becomes "A&B C", and an & at the very end simply disappears.
    if (!(format & DT_NOPREFIX) && c == '&') {
      if (i + 1 < n && text[i + 1] == '&') {
        s.push_back('&');
        ++i;
      }
      continue;  // a single & underlines the next character: not shown here
    }
    s.push_back(c);
  }
  return s;
}

// Measures and draws through the public calls on the same HDC, so the font and mapping must not
// change between Wrap and Draw.
class Layout {
 public:
  Layout(HDC hdc, UINT format) : hdc_(hdc), format_(format) {
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    lineHeight_ = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    // The lower bound of 1 keeps tabWidth_ at 8 or more, so the divisions by it below cannot hit
    // zero.
    tabWidth_ = 8 * std::max<int>(1, tm.tmAveCharWidth);
  }

  int Width(const std::string& s, int start, int len) const {
    if (!(format_ & DT_EXPANDTABS)) {
      SIZE sz{};
      GetTextExtentPoint32(hdc_, s.data() + start, len, &sz);
      return sz.cx;
    }
    int x = 0, runStart = start;
    // Runs one step past the last character so that the text after the final tab is measured too.
    for (int i = start; i <= start + len; ++i) {
      if (i == start + len || s[i] == '\t') {
        SIZE sz{};
        GetTextExtentPoint32(hdc_, s.data() + runStart, i - runStart, &sz);
        x += sz.cx;
        // A tab moves to the next stop even from a stop: with stops every 64, 50 goes to 64 and 64
        // goes to 128.
        if (i < start + len) x = (x / tabWidth_ + 1) * tabWidth_;
        runStart = i + 1;
      }
    }
    return x;
  }

  // Repeats the tab arithmetic of Width exactly. If the two differed, centred and right-aligned
  // lines would be placed by a width they do not have.
  void Draw(const std::string& s, const Line& l, int x, int y) const {
    if (!(format_ & DT_EXPANDTABS)) {
      TextOut(hdc_, x, y, s.data() + l.start, l.length);
      return;
    }
    int cx = 0, runStart = l.start;
    for (int i = l.start; i <= l.start + l.length; ++i) {
      if (i == l.start + l.length || s[i] == '\t') {
        TextOut(hdc_, x + cx, y, s.data() + runStart, i - runStart);
        SIZE sz{};
        GetTextExtentPoint32(hdc_, s.data() + runStart, i - runStart, &sz);
        cx += sz.cx;
        if (i < l.start + l.length) cx = (cx / tabWidth_ + 1) * tabWidth_;
        runStart = i + 1;
      }
    }
  }

  // Breaks one paragraph [start, end) into lines no wider than limit.
  void Wrap(const std::string& s, int start, int end, int limit, std::vector<Line>& out) const {
    if (!(format_ & DT_WORDBREAK) || (format_ & DT_SINGLELINE)) {
      out.push_back({start, end - start, Width(s, start, end - start)});
      return;
    }
    int pos = start;
    // A blank paragraph still yields a line, which keeps its height in the layout; the loop below
    // would add none.
    if (pos == end) {
      out.push_back({start, 0, 0});
      return;
    }
    while (pos < end) {
      // A word wider than the line, as an edit control breaks it: as many
      // of its characters as fit (at least one), the rest on the next line.
      if (format_ & DT_EDITCONTROL) {
        int wordEnd = pos;
        while (wordEnd < end && s[wordEnd] != ' ') ++wordEnd;
        if (Width(s, pos, wordEnd - pos) > limit) {
          // Starting at one guarantees progress even with a limit of 0. At 10 units a character
          // and a limit of 35, "abcdefgh" is split into "abc", "def" and then "gh" by the greedy
          // part.
          int fit = 1;
          while (pos + fit < wordEnd && Width(s, pos, fit + 1) <= limit) ++fit;
          out.push_back({pos, fit, Width(s, pos, fit)});
          pos += fit;
          if (pos == wordEnd)
            while (pos < end && s[pos] == ' ') ++pos;
          continue;
        }
      }
      // Greedy: the first word always goes on the line, later ones while they fit.
      int lineEnd = -1, i = pos;
      while (i < end) {
        int wordEnd = i;
        while (wordEnd < end && s[wordEnd] != ' ') ++wordEnd;
        if (lineEnd >= 0 && Width(s, pos, wordEnd - pos) > limit) break;
        lineEnd = wordEnd;
        i = wordEnd;
        while (i < end && s[i] == ' ') ++i;
      }
      // Leading spaces make an empty first word. For a paragraph of three spaces lineEnd is 0 and
      // i is 3, so the line takes in the spaces.
      if (lineEnd <= pos) lineEnd = std::max(lineEnd, i);
      out.push_back({pos, lineEnd - pos, Width(s, pos, lineEnd - pos)});
      pos = lineEnd;
      while (pos < end && s[pos] == ' ') ++pos;
    }
  }

  int LineHeight() const { return lineHeight_; }

 private:
  HDC hdc_;
  UINT format_;
  int lineHeight_ = 0;
  int tabWidth_ = 64;
};

}  // namespace

int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rc, UINT format) {
  DC* dc = DCOf(hdc);
  if (!dc || !rc || (!text && count != 0)) {
    if (dc) SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int n = count < 0 ? static_cast<int>(std::strlen(text)) : count;
  std::string s = Visible(text ? text : "", n, format);
  Layout layout(hdc, format);
  const int limit = rc->right - rc->left;
  std::vector<Line> lines;
  if (format & DT_SINGLELINE) {
    // Replaced one for one, so a CR LF pair shows as two spaces.
    for (char& c : s) {
      if (c == '\r' || c == '\n') c = ' ';
    }
    layout.Wrap(s, 0, static_cast<int>(s.size()), limit, lines);
  } else {
    int start = 0;
    const int len = static_cast<int>(s.size());
    for (int i = 0; i <= len; ++i) {
      if (i == len || s[i] == '\r' || s[i] == '\n') {
        // A break at the very end adds no further line: "a\n" gives one line. An empty string has
        // no lines yet, so it passes on to Wrap and gets one.
        if (i == len && i == start && !lines.empty() && start > 0) break;
        layout.Wrap(s, start, i, limit, lines);
        if (i < len && s[i] == '\r' && i + 1 < len && s[i + 1] == '\n') ++i;
        start = i + 1;
      }
    }
  }
  const int lh = layout.LineHeight();
  const int height = lh * static_cast<int>(lines.size());
  int widest = 0;
  for (const Line& l : lines) widest = std::max(widest, l.width);
  if (format & DT_CALCRECT) {
    // Only the rectangle is changed, with its top fixed. Centring 0 to 100 around a widest line of
    // 31 gives 35 to 66.
    if (format & DT_CENTER) {
      int mid = (rc->left + rc->right) / 2;
      rc->left = mid - widest / 2;
      rc->right = rc->left + widest;
    } else if (format & DT_RIGHT) {
      rc->left = rc->right - widest;
    } else {
      rc->right = rc->left + widest;
    }
    rc->bottom = rc->top + height;
    return height;
  }
  int y = rc->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = rc->top + (rc->bottom - rc->top - height) / 2;
    if (format & DT_BOTTOM) y = rc->bottom - height;
  }
  const int top = y;
  // Clears TA_UPDATECP as well, which would make TextOut ignore the x and y computed below. It is
  // set before SaveDC, so RestoreDC brings back this alignment and the caller's must be restored
  // after it.
  UINT savedAlign = SetTextAlign(hdc, TA_LEFT | TA_TOP);
  int saved = 0;
  if (!(format & DT_NOCLIP)) {
    saved = SaveDC(hdc);
    IntersectClipRect(hdc, rc->left, rc->top, rc->right, rc->bottom);
  }
  for (const Line& l : lines) {
    int x = rc->left;
    if (format & DT_CENTER) x = rc->left + (limit - l.width) / 2;
    if (format & DT_RIGHT) x = rc->right - l.width;
    layout.Draw(s, l, x, y);
    y += lh;
  }
  if (saved) RestoreDC(hdc, saved);
  SetTextAlign(hdc, savedAlign);
  // Measured from the top of the rectangle to the bottom of the text: a 20-unit line centred in 0
  // to 50 starts at 15 and gives 35.
  if (format & (DT_VCENTER | DT_BOTTOM)) return top - rc->top + height;
  return height;
}
