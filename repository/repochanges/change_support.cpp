// Shared routines of the change manager's windows.
#include "repository/repochanges/change_support.h"

#include <limits>

#include <cstdio>
#include <cstdlib>

#include "platform/qt/qt_window.h"
#include "repository/repochanges/update_app.h"

namespace pm::repochanges {

// Tabs go as well, and nothing takes the place of a removed character: "a\r\nb" becomes "ab".
std::string StripLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n' && c != '\t') out += c;
  return out;
}

// The result has one entry more than the text has commas. A field without digits counts as 0,
// because strtol finds nothing to convert: "3,,x" gives 3, 0, 0.
std::vector<long> SplitNumbers(std::string_view text) {
  std::vector<long> numbers;
  // Without this return the loop would add a single 0 for an empty text.
  if (text.empty()) return numbers;
  std::string rest(text);
  size_t from = 0;
  while (true) {
    const size_t comma = rest.find(',', from);
    const std::string field =
        rest.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    numbers.push_back(std::strtol(field.c_str(), nullptr, 10));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return numbers;
}

std::string JoinNumbers(const std::vector<long>& numbers) {
  std::string out;
  // Room for the longest 64-bit long: 19 digits, a sign and the terminator.
  char buffer[24];
  for (size_t i = 0; i < numbers.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%ld", numbers[i]);
    if (i != 0) out += ',';
    out += buffer;
  }
  return out;
}

std::string KindText(int kind) {
  switch (kind) {
    case 1:
      return ChangeString(kIdsCreate);
    case 2:
      return ChangeString(kIdsDelete);
    case 3:
      return ChangeString(kIdsUpdate);
    default:
      return {};
  }
}

// A rectangle may hang partly off the screen, and it may be up to 100 larger than the screen each
// way: at a screen width of 1024, a width of 1124 still passes.
bool IsUsableRect(const RECT& r, int screenWidth, int screenHeight) {
  return r.left < r.right && r.top < r.bottom && r.right >= 0 && r.bottom >= 0 &&
         r.left <= screenWidth && r.top <= screenHeight && r.right - r.left <= screenWidth + 100 &&
         r.bottom - r.top <= screenHeight + 100;
}

// Numbers after the fourth are ignored. *rect is written only on success, so a caller's default
// survives a false result.
bool UsablePosition(const std::string& text, int screenWidth, int screenHeight, RECT* rect) {
  const std::vector<long> n = SplitNumbers(text);
  if (n.size() < 4) return false;
  // A number a coordinate cannot hold does not count as a position (it would wrap).
  for (size_t i = 0; i < 4; ++i)
    if (n[i] < std::numeric_limits<LONG>::min() || n[i] > std::numeric_limits<LONG>::max())
      return false;
  const RECT r{static_cast<LONG>(n[0]), static_cast<LONG>(n[1]), static_cast<LONG>(n[2]),
               static_cast<LONG>(n[3])};
  if (!IsUsableRect(r, screenWidth, screenHeight)) return false;
  if (rect != nullptr) *rect = r;
  return true;
}

int ScreenWidth() {
  const int w = GetSystemMetrics(SM_CXSCREEN);
  return w > 0 ? w : 1024;
}

int ScreenHeight() {
  const int h = GetSystemMetrics(SM_CYSCREEN);
  return h > 0 ? h : 768;
}

// With no item rectangle DrawRichText only measures, here on a temporary memory DC. It puts the
// old font back before it returns, so no font of the application is still selected when the DC is
// deleted.
int TextWidth(std::string_view text) {
  HDC dc = CreateCompatibleDC(nullptr);
  const int width = DrawRichText(dc, text, nullptr, 0);
  if (dc != nullptr) DeleteDC(dc);
  return width;
}

std::string ToCrLf(std::string_view text) {
  const size_t lf = text.find('\n');
  // The first line feed decides for the whole text: if a carriage return precedes it, the text is
  // returned unchanged.
  if (lf == std::string_view::npos || (lf > 0 && text[lf - 1] == '\r')) return std::string(text);
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

namespace {

enum class Run { kNormal, kBold, kLink };

// Length of a marker at i (0: none): "{\" and one character, or "\}".
size_t MarkerAt(std::string_view t, size_t i, Run* run) {
  // A "{\" at the very end, with no character after it, is ordinary text. A letter other than b or
  // u is still skipped as a marker but leaves the run as it was.
  if (i + 2 < t.size() && t[i] == '{' && t[i + 1] == '\\') {
    if (run != nullptr) {
      if (t[i + 2] == 'b')
        *run = Run::kBold;
      else if (t[i + 2] == 'u')
        *run = Run::kLink;
    }
    return 3;
  }
  // Runs do not nest: the closing marker returns to normal whatever was opened before it.
  if (i + 1 < t.size() && t[i] == '\\' && t[i + 1] == '}') {
    if (run != nullptr) *run = Run::kNormal;
    return 2;
  }
  return 0;
}

}  // namespace

// One pass over the pattern, so a "%1" inside an inserted text is not filled again. "%1 of %2"
// with "3" and "7" gives "3 of 7"; any other "%" is copied.
std::string FillPlaceholders(const std::string& pattern, const std::string& first,
                             const std::string& second) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() &&
        (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
      out += pattern[i + 1] == '1' ? first : second;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

std::string PlainText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t m = MarkerAt(text, i, nullptr);
    if (m != 0) {
      i += m;
      continue;
    }
    out += text[i++];
  }
  return out;
}

// start and length count the raw text, markers included; a length of 0 or less means up to the
// end. Without item nothing is drawn, and without dc the width stays 0, but plain is still filled.
int DrawRichText(HDC dc, std::string_view text, const RECT* item, int x, int start, int length,
                 RECT* link, std::string* plain) {
  if (start < 0 || static_cast<size_t>(start) > text.size()) return 0;
  const size_t end =
      length > 0 ? std::min(text.size(), static_cast<size_t>(start + length)) : text.size();
  CQNUpdateApp& app = UpdateApp();
  Run run = Run::kNormal;
  // Reads the markers before start to learn which run is in force there: in "{\bAB\}" with start
  // 4, the "B" begins bold.
  for (size_t i = 0; i < static_cast<size_t>(start);) {
    const size_t m = MarkerAt(text, i, &run);
    i += m != 0 ? m : 1;
  }
  const HGDIOBJ oldFont = dc != nullptr ? GetCurrentObject(dc, OBJ_FONT) : nullptr;
  const COLORREF oldColor = dc != nullptr ? GetTextColor(dc) : 0;
  int width = 0;
  bool linkOpen = false;
  bool linkDone = false;
  auto select = [&](Run r) {
    if (dc == nullptr) return;
    HFONT f = r == Run::kBold   ? app.BoldFont()
              : r == Run::kLink ? app.UnderlinedFont()
                                : app.NormalFont();
    if (f != nullptr) SelectObject(dc, f);
    SetTextColor(dc, r == Run::kLink ? kDarkBlue : oldColor);
  };
  auto piece = [&](size_t from, size_t to) {
    // Adjacent markers give an empty piece, and a marker that crosses end leaves from beyond it;
    // to - from would wrap there.
    if (to <= from) return;
    const std::string_view p = text.substr(from, to - from);
    SIZE size{0, 0};
    if (dc != nullptr) GetTextExtentPoint32(dc, p.data(), static_cast<int>(p.size()), &size);
    if (item != nullptr && dc != nullptr)
      ExtTextOut(dc, x + item->left + width, item->top, ETO_CLIPPED, item, p.data(),
                 static_cast<int>(p.size()), nullptr);
    if (plain != nullptr) plain->append(p);
    width += size.cx;
  };
  select(run);
  size_t from = static_cast<size_t>(start);
  for (size_t i = from; i < end;) {
    Run next = run;
    const size_t m = MarkerAt(text, i, &next);
    if (m == 0) {
      ++i;
      continue;
    }
    // The text before the marker must be measured and drawn before select changes the font.
    piece(from, i);
    if (next != run) {
      // Only the first link opened within the range is reported, and only when measuring. Just
      // left and right are set, so the caller supplies top and bottom.
      if (link != nullptr && item == nullptr && !linkDone) {
        if (next == Run::kLink) {
          link->left = x + width;
          linkOpen = true;
        } else if (run == Run::kLink && linkOpen) {
          link->right = x + width;
          linkOpen = false;
          linkDone = true;
        }
      }
      run = next;
      select(run);
    }
    i += m;
    from = i;
  }
  piece(from, end);
  // A link with no closing marker in the range ends where the text ends.
  if (linkOpen && link != nullptr) link->right = x + width;
  if (dc != nullptr) {
    if (oldFont != nullptr) SelectObject(dc, oldFont);
    SetTextColor(dc, oldColor);
  }
  return width;
}

}  // namespace pm::repochanges
