#include "reports/reportnav/print/core/print_dialog_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/core/trim.h"
#include "reports/reportnav/print/core/print_job.h"

namespace pm::reportnav::print {

namespace {

bool AllDigits(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

std::optional<long> ParseWholeNumber(const std::string& text) {
  const std::string t = pm::platform::Trim(text, pm::platform::kWhiteSpace);
  if (t.empty() || t.size() > 9 || !AllDigits(t)) return std::nullopt;
  return std::strtol(t.c_str(), nullptr, 10);
}

std::optional<int> CheckCopies(const std::string& text) {
  const auto n = ParseWholeNumber(text);
  if (!n || *n < 1 || *n > 1000) return std::nullopt;
  return static_cast<int>(*n);
}

std::optional<PageRange> CheckPageRange(const std::string& fromText, const std::string& toText) {
  PageRange range;
  if (!pm::platform::Trim(fromText, pm::platform::kWhiteSpace).empty()) {
    const auto n = ParseWholeNumber(fromText);
    if (!n || *n < 1) return std::nullopt;
    range.from = static_cast<int>(*n);
  }
  if (!pm::platform::Trim(toText, pm::platform::kWhiteSpace).empty()) {
    const auto n = ParseWholeNumber(toText);
    if (!n || *n < 1 || *n > 999 || *n < range.from) return std::nullopt;
    range.to = static_cast<int>(*n);
  }
  return range;
}

std::optional<int> CheckRepeatColumns(const std::string& text, int columnCount) {
  if (pm::platform::Trim(text, pm::platform::kWhiteSpace).empty()) return 0;
  const auto n = ParseWholeNumber(text);
  if (!n || *n >= columnCount) return std::nullopt;
  return static_cast<int>(*n);
}

Presentation PresentationFromOptions(DWORD options) {
  Presentation p;
  p.tabular = (options & kOptTabular) != 0;
  p.masterDetail = (options & kOptMasterDetail) != 0;
  p.indented = (options & kOptIndented) != 0;
  p.itemPerLine = (options & kOptItemPerLine) != 0;
  if (!p.masterDetail && !p.indented && !p.itemPerLine) p.tabular = true;
  p.wrap = (options & kOptWrapParts) != 0;
  return p;
}

DWORD ComputeOptions(DWORD stored, const Presentation& c) {
  DWORD o =
      stored & ~(kOptTabular | kOptMasterDetail | kOptIndented | kOptItemPerLine | kOptWrapParts);
  if (c.tabular) o |= kOptTabular;
  if (c.masterDetail) o |= kOptMasterDetail;
  if (c.indented) o |= kOptIndented;
  if (c.itemPerLine) o |= kOptItemPerLine;
  if (c.wrap && !c.masterDetail && !c.indented && !c.itemPerLine) o |= kOptWrapParts;
  return o;
}

std::string FormatMargin(LONG value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f \"", value / 2540.0);
  return buffer;
}

std::optional<LONG> ParseMargin(const std::string& text) {
  std::string t = text;
  if (!t.empty() && t.back() == '"') t.pop_back();
  t = pm::platform::Trim(t, pm::platform::kWhiteSpace);
  if (t.empty()) return std::nullopt;
  const size_t dot = t.find('.');
  const std::string whole = t.substr(0, dot);
  const std::string fraction = dot == std::string::npos ? std::string() : t.substr(dot + 1);
  if (!AllDigits(whole) || !AllDigits(fraction)) return std::nullopt;
  if (whole.size() > 5 || (whole.empty() && fraction.empty())) return std::nullopt;
  LONG value = whole.empty() ? 0 : std::strtol(whole.c_str(), nullptr, 10) * 2540;
  // Digits past the ninth cannot change a hundredth of a millimetre.
  const std::string digits = fraction.substr(0, 9);
  if (!digits.empty()) {
    LONG scale = 1;
    for (size_t i = 0; i < digits.size(); ++i) scale *= 10;
    value += MulDivRound(std::strtol(digits.c_str(), nullptr, 10), 2540, scale);
  }
  return value;
}

std::optional<LONG> SpinMarginUp(LONG value, LONG maximum) {
  const LONG delta = std::min(kMarginStep, maximum - value);
  if (delta <= 0) return std::nullopt;
  value += delta;
  if (delta == kMarginStep) value -= value % kMarginStep;
  return value;
}

std::optional<LONG> SpinMarginDown(LONG value, LONG minimum) {
  const LONG delta = std::min(kMarginStep, value - minimum);
  if (delta <= 0) return std::nullopt;
  value -= delta;
  if (delta == kMarginStep && value % kMarginStep != 0) value += kMarginStep - value % kMarginStep;
  return value;
}

const int kTrueTypeSizes[16] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

int NearestSizeIndex(const std::vector<int>& sizes, int wanted) {
  int best = -1;
  int bestDistance = 0;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const int distance = std::abs(sizes[i] - wanted);
    if (best < 0 || distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
    if (distance == 0) break;
  }
  return best;
}

std::string MakeFontSpec(const std::string& face, int tenths, int flags) {
  std::string spec = face + "^" + std::to_string(tenths);
  if (flags & 1) spec += "^Bold";
  if (flags & 2) spec += "^Italic";
  if (flags & 4) spec += "^Underline";
  return spec.substr(0, 63);
}

std::string DescribeFont(const std::string& face, int tenths, int flags) {
  std::string text = face + " " + std::to_string(tenths / 10) + " pt";
  if (flags & 1) text += " Bold";
  if (flags & 2) text += " Italic";
  if (flags & 4) text += " Underline";
  return text;
}

size_t FindTemplateField(const std::string& text, int row) {
  if (row < 0 || row >= kTemplateFieldCount) return std::string::npos;
  const std::string name = kTemplateFields[row].name;
  size_t at = text.find(name);
  while (at != std::string::npos) {
    size_t longer = 0;
    for (int i = 0; i < kTemplateFieldCount; ++i) {
      const std::string other = kTemplateFields[i].name;
      if (other.size() > name.size() && text.compare(at, other.size(), other) == 0)
        longer = std::max(longer, other.size());
    }
    if (longer == 0) return at;
    at = text.find(name, at + longer);
  }
  return std::string::npos;
}

bool RemoveTemplateField(std::string& text, int row) {
  const size_t at = FindTemplateField(text, row);
  if (at == std::string::npos) return false;
  text.erase(at, std::string(kTemplateFields[row].name).size());
  return true;
}

std::string ProgressPageText(int page, int part, DWORD options) {
  char buffer[32];
  if (part != 0 && (options & kOptWrapParts) == 0)
    std::snprintf(buffer, sizeof buffer, "%d.%d", page, part);
  else
    std::snprintf(buffer, sizeof buffer, "%d", page);
  return buffer;
}

std::optional<POINT> ParsePosition(const std::string& text) {
  std::vector<long> numbers;
  const char* p = text.c_str();
  while (*p != '\0') {
    char* end = nullptr;
    const long n = std::strtol(p, &end, 10);
    if (end == p) return std::nullopt;
    numbers.push_back(n);
    p = end;
    while (*p == ' ') ++p;
    if (*p == ',')
      ++p;
    else if (*p != '\0')
      return std::nullopt;
  }
  if (numbers.size() < 2) return std::nullopt;
  return POINT{static_cast<LONG>(numbers[0]), static_cast<LONG>(numbers[1])};
}

std::string FormatPosition(POINT corner) {
  return std::to_string(corner.x) + "," + std::to_string(corner.y);
}

namespace schematic {

namespace {

struct Painter {
  std::vector<Item>& items;
  DWORD highlight;
  Colour Pick(DWORD part, Colour normal) const { return (highlight & part) ? Colour::Red : normal; }
  void Fill(RECT r, Colour c, DWORD part) {
    if (r.right > r.left && r.bottom > r.top) items.push_back({Item::Fill, c, r, part});
  }
  void Line(LONG x1, LONG y1, LONG x2, LONG y2, Colour c, DWORD part) {
    items.push_back({Item::Line, c, RECT{x1, y1, x2, y2}, part});
  }
};

Colour PenColour(const Painter& p, DWORD part, int weight) {
  if (p.highlight & part) return Colour::Red;
  if (weight == 3) return Colour::Black;
  if (weight == 1) return Colour::Light;
  return Colour::Normal;
}

LONG BlockOffset(WORD position, LONG cw, LONG bw) {
  if (position & 0x44) return 0;
  if (position & 0x28) return cw - bw - 1;
  return (cw - bw) / 2;
}

RECT Clip(RECT r, const RECT& to) {
  r.left = std::max(r.left, to.left);
  r.top = std::max(r.top, to.top);
  r.right = std::min(r.right, to.right);
  r.bottom = std::min(r.bottom, to.bottom);
  return r;
}

enum class Kind { Tabular, Indented, ItemPerLine };

void Table(Painter& p, const Values& v, RECT R, Kind kind) {
  const LONG rw = R.right - R.left, rh = R.bottom - R.top;
  LONG n = 0, tw = 0;
  if (kind == Kind::Tabular) {
    n = (rw - kUnit / 2) / kUnit;
    tw = n * kUnit;
  } else {
    n = kind == Kind::Indented ? 1 : 2;
    tw = rw - 1;
  }
  const LONG m = (rh - 2) / kLine, th = m * kLine, y0 = R.top + 2;
  LONG offset = (rw - tw) / 2;
  if (v.reportPosition & 0x04)
    offset = 0;
  else if (v.reportPosition & 0x08)
    offset = rw - tw - 1;
  const LONG x0 = R.left + offset;
  if (v.horizontalPen != 0 && m > 2) {
    const LONG first = kind == Kind::Tabular ? 2 : kind == Kind::Indented ? 3 : 1;
    const LONG step = kind == Kind::Indented ? 3 : 1;
    const Colour c = PenColour(p, kRowDividers, v.horizontalPen);
    for (LONG k = first; k < m; k += step)
      p.Line(x0, y0 + k * kLine, x0 + tw, y0 + k * kLine, c, kRowDividers);
  }
  if (kind != Kind::Indented && v.verticalPen != 0 && n > 1) {
    const Colour c = PenColour(p, kColumnDividers, v.verticalPen);
    for (LONG i = 1; i < n; ++i)
      p.Line(x0 + i * kUnit, y0, x0 + i * kUnit, y0 + th, c, kColumnDividers);
  }
  const LONG mx = x0 + 1 + (kUnit - 3) / 2, my = y0 + 1 + (kLine - 3) / 2;
  auto mark = [&](LONG x, LONG y, DWORD part) {
    p.Fill(RECT{x, y, x + 3, y + 3}, Colour::Red, part);
  };
  auto indent = [](LONG k) { return k % 3 == 0 ? 0 : 6; };
  if (p.highlight & kHeadings) {
    if (kind == Kind::Tabular)
      for (LONG i = 0; i < n; ++i) mark(mx + i * kUnit, my, kHeadings);
    else
      for (LONG k = 0; k < m; ++k)
        mark(mx + (kind == Kind::Indented ? indent(k) : 0), my + k * kLine, kHeadings);
  }
  if (p.highlight & kValues) {
    if (kind == Kind::Tabular) {
      for (LONG k = 1; k < m; ++k)
        for (LONG i = 0; i < n; ++i) mark(mx + i * kUnit, my + k * kLine, kValues);
    } else if (kind == Kind::ItemPerLine) {
      for (LONG k = 0; k < m; ++k)
        mark(x0 + kUnit + 1 + (tw - kUnit - 3) / 2, my + k * kLine, kValues);
    } else {
      for (LONG k = 0; k < m; ++k)
        mark(x0 + kUnit + (kUnit - 3) / 2 + indent(k), my + k * kLine, kValues);
    }
  }
  if (v.borderPen != 0 && kUnit + 2 < rw) {
    const Colour c = PenColour(p, kBorder, v.borderPen);
    p.items.push_back({Item::Outline, c, RECT{x0, y0, x0 + tw, y0 + th}, kBorder});
    if (kind == Kind::Tabular) p.Line(x0, y0 + kLine, x0 + tw, y0 + kLine, c, kBorder);
  }
}

}  // namespace

int TitleHeight(LONG xHeightHmm) { return static_cast<int>(xHeightHmm / kScale); }

std::vector<Item> Layout(const Values& v, DWORD highlight, SIZE client) {
  std::vector<Item> items;
  Painter p{items, highlight};
  const bool portrait = (v.options & kOptLandscape) == 0;
  const LONG w = portrait ? kPortraitWidth : kPortraitHeight;
  const LONG h = portrait ? kPortraitHeight : kPortraitWidth;
  const LONG paperW = portrait ? 21590 : 27940, paperH = portrait ? 27940 : 21590;
  RECT P;
  P.left = (client.cx - w) / 2;
  P.top = (client.cy - h) / 2;
  P.right = P.left + w;
  P.bottom = P.top + h;
  p.Fill(RECT{0, 0, P.left, client.cy}, Colour::Background, 0);
  p.Fill(RECT{P.right, 0, client.cx, client.cy}, Colour::Background, 0);
  p.Fill(RECT{0, 0, client.cx, P.top}, Colour::Background, 0);
  p.Fill(RECT{0, P.bottom, client.cx, client.cy}, Colour::Background, 0);
  p.Fill(P, Colour::Paper, 0);
  const LONG l = MulDivRound(w, v.left, paperW), t = MulDivRound(h, v.top, paperH);
  const LONG r = MulDivRound(w, v.right, paperW), b = MulDivRound(h, v.bottom, paperH);
  const LONG x1 = P.left + l, y1 = P.top + t, x2 = P.right - (r + 1), y2 = P.bottom - (b + 1);
  if (l < w) p.Line(x1, P.top, x1, P.bottom, p.Pick(kLeftMargin, Colour::Guide), kLeftMargin);
  if (t < h) p.Line(P.left, y1, P.right, y1, p.Pick(kTopMargin, Colour::Guide), kTopMargin);
  if (r < w) p.Line(x2, P.top, x2, P.bottom, p.Pick(kRightMargin, Colour::Guide), kRightMargin);
  if (b < h) p.Line(P.left, y2, P.right, y2, p.Pick(kBottomMargin, Colour::Guide), kBottomMargin);
  const LONG cw = x2 - x1, ch = y2 - y1;
  auto block = [&](LONG top, LONG bw, LONG bh, WORD position, DWORD part) {
    const LONG left = x1 + BlockOffset(position, cw, bw);
    p.Fill(RECT{left, top, left + bw, top + bh}, p.Pick(part, Colour::Element), part);
  };
  if (!v.titleTemplate.empty() && kUnit < cw && ch > 5)
    block(y1 + 2, kUnit, std::max(v.titleHeight, 2), v.titlePosition, kTitle);
  if (!v.headerTemplate.empty() && t > 5) block(P.top + t / 2, kUnit, 2, v.headerPosition, kHeader);
  if (!v.footerTemplate.empty() && b > 5)
    block(P.top + h - b / 2 - 1, kUnit, 2, v.footerPosition, kFooter);
  const bool pageNoTop = (v.pageNoPosition & 0x0001) != 0;
  if (!v.pageNoTemplate.empty() && (pageNoTop ? t > 5 : b > 5))
    block(pageNoTop ? P.top + t / 2 : P.top + h - b / 2 - 1, kUnit / 3, 2, v.pageNoPosition,
          kPageNo);
  if ((v.options & kOptMasterDetail) == 0) {
    const Kind kind = (v.options & kOptIndented)      ? Kind::Indented
                      : (v.options & kOptItemPerLine) ? Kind::ItemPerLine
                                                      : Kind::Tabular;
    Table(p, v, RECT{x1, y1 + kLine, x2, y2}, kind);
  } else {
    const LONG d = kLine * 3 / 2;
    const RECT content{x1, y1, x2, y2};
    for (LONG k = 0; k < 2; ++k)
      p.Fill(Clip(RECT{x1, y1 + d + k * kLine, x1 + kUnit / 2, y1 + d + k * kLine + 2}, content),
             p.Pick(kHeadings, Colour::Element), kHeadings);
    for (LONG k = 0; k < 2; ++k)
      p.Fill(Clip(RECT{x1 + kUnit * 3 / 4, y1 + d + k * kLine, x1 + kUnit * 3 / 4 + kUnit,
                       y1 + d + k * kLine + 2},
                  content),
             p.Pick(kValues, Colour::Element), kValues);
    Table(p, v, RECT{x1 + kUnit / 3, y1 + d + 2 * kLine, x2, y2}, Kind::Tabular);
  }
  items.push_back({Item::Outline, p.Pick(kFrame, Colour::Frame),
                   RECT{P.left, P.top, P.right - 1, P.bottom - 1}, kFrame});
  return items;
}

}  // namespace schematic

}  // namespace pm::reportnav::print
