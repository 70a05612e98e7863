// The print engine's drawing: fonts and line metrics, cell texts with
// their alignment and margin, the rules requested while a line is built,
// the margins in device units, and the title, page number, header and
// footer on the page.
#include <algorithm>
#include <cstring>

#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/marked_text.h"

namespace pm::reportnav::print {

namespace {

// Rule kinds as the request methods store them: 0 is no rule, 1 a row rule and 3 a border.
// RuleWidth and SelectRulePen take any other value as a column rule.
constexpr int kRuleRow = 1;
constexpr int kRuleBorder = 3;

}  // namespace

// Keeps the chosen font in currentFont_ and measures it on the context, so a repeated call with
// the same font costs nothing. While an export target is bound or there is no context, just the
// handle is noted and the line metrics stay as they were.
void CPrintJob::SelectFont(HFONT font) {
  if (font == nullptr || font == currentFont_) return;
  currentFont_ = font;
  if (GetExportTarget() != nullptr || dc_ == nullptr) return;
  SelectObject(dc_, font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc_, &tm);
  textHeight_ = tm.tmHeight;
  lineHeight_ = tm.tmHeight + tm.tmExternalLeading;
  // Rules requested before the font change keep their room here; those requested later add their
  // own width. Text 40 high with leading 5, gap 4 and a top rule of 9 makes a line of 58.
  line_.bottom = line_.top + lineHeight_ + lineGap_ + RuleWidth(topRule_) + RuleWidth(bottomRule_);
}

bool CPrintJob::DrawCell(const std::string& text, WORD code, LONG x, LONG width, LONG margin,
                         bool markedUp) {
  // Width 0 marks a column that is not printed; leaving it out is no failure, hence true.
  if (width == 0) return true;
  RECT cell{};
  cell.left = line_.left + x;
  // A cell is cut at the line's right edge. One that starts beyond that edge gets an empty
  // rectangle, which DrawCellText skips.
  cell.right = std::min(cell.left + width, line_.right);
  const LONG free = (line_.bottom - line_.top) - textHeight_;
  cell.top = free < 1 ? line_.top : line_.top + free / 2;
  cell.bottom = cell.top + lineHeight_;
  return DrawCellText(text, code, cell, margin < 0 ? cellMargin_ : margin, markedUp);
}

// Turns the alignment into an offset from the left edge of the rectangle. With room 300, text 100
// wide and margin 10, centre gives 100, right gives 190, and left or code 0 gives 10.
bool CPrintJob::DrawCellText(const std::string& text, WORD code, RECT rect, LONG margin,
                             bool markedUp) {
  // Suppressed output answers true as well, so the pagination pass goes through the same steps as
  // a real run without drawing.
  if ((state_ & (kStateOutputSuppressed | kStateNoDrawing)) || rect.right <= rect.left ||
      rect.bottom <= rect.top || GetExportTarget() != nullptr || dc_ == nullptr)
    return true;
  LONG offset = margin;
  if (code != 0) {
    LONG width = 0;
    if (markedUp) {
      // Without a rectangle the call serves to measure. Markup changes fonts within the text, so
      // the plain extent used below would not fit it.
      width = DrawMarkedUpText(dc_, text.c_str(), text.c_str(), static_cast<int>(text.size()),
                               nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, normalFont_,
                               boldFont_, normalFont_);
    } else {
      SIZE size{};
      GetTextExtentPoint32(dc_, text.c_str(), static_cast<int>(text.size()), &size);
      width = size.cx;
    }
    const LONG room = rect.right - rect.left;
    if (code & kPosCentre) {
      offset = (room - width) / 2;
    } else if (code & kPosRight) {
      offset = room - width - margin;
    }
  }
  // A text wider than its room would start left of the cell: room 100 and width 140 centred give
  // -20. From 0 the beginning stays readable and the clipping cuts the end.
  if (offset < 0) offset = 0;
  // The indent moves both edges after the offset is worked out, so width and alignment stay the
  // same. Level 2 with a step of 30 moves the cell by 60.
  if (indentLevel_ > 0) {
    rect.left += indentLevel_ * indentStep_;
    rect.right += indentLevel_ * indentStep_;
  }
  if (markedUp) {
    DrawMarkedUpText(dc_, text.c_str(), text.c_str(), static_cast<int>(text.size()), &rect, offset,
                     nullptr, nullptr, nullptr, nullptr, nullptr, normalFont_, boldFont_,
                     normalFont_);
  } else {
    ExtTextOut(dc_, rect.left + offset, rect.top, ETO_CLIPPED, &rect, text.c_str(),
               static_cast<UINT>(text.size()), nullptr);
  }
  return true;
}

// The width a rule takes in the line, 0 when its option is off or its weight is kPenOmit. The
// request methods reserve this room and DrawLineRules uses the same answer to decide whether to
// draw, so both must go through here.
LONG CPrintJob::RuleWidth(int kind) const {
  if (kind == 0) return 0;
  const DWORD option = kind == kRuleBorder ? kOptBorder
                       : kind == kRuleRow  ? kOptHorizontalRules
                                           : kOptVerticalRules;
  if (!IsOptionSet(option)) return 0;
  const WORD style = weights_[kind == kRuleBorder ? 0 : kind == kRuleRow ? 1 : 2];
  // Weights start at 1 while the array starts at 0, so kPenOmit has to be caught before the index
  // is formed. Weight 3 reads penWidths_[2].
  return style == kPenOmit ? 0 : penWidths_[style - 1];
}

void CPrintJob::SelectRulePen(int kind) {
  if (GetExportTarget() != nullptr || dc_ == nullptr || kind == 0) return;
  const WORD style = weights_[kind == kRuleBorder ? 0 : kind == kRuleRow ? 1 : 2];
  if (style != kPenOmit && pens_[style - 1] != nullptr) SelectObject(dc_, pens_[style - 1]);
}

// Asks for a rule on top of the current line. The first kind requested wins and makes the line
// higher once; later calls can still add columns to it.
void CPrintJob::RequestRuleAbove(int kind, LONG column) {
  if (!IsOptionSet(kOptBorder)) return;
  if (topRule_ == 0) {
    topRule_ = static_cast<BYTE>(kind);
    const LONG width = RuleWidth(kind);
    line_.bottom += width;
    tableTop_ += width;
  }
  // A single column entry is enough to make the rule partial: DrawLineRules then draws it above
  // the listed columns instead of across the line. A negative column adds no entry.
  if (column >= 0) topRuleColumns_.push_back(static_cast<WORD>(column));
}

// A second request for the same line is ignored, so the line's height grows by one rule at most.
void CPrintJob::RequestRuleBelow(int kind) {
  if (!IsOptionSet(kOptBorder) || bottomRule_ != 0) return;
  bottomRule_ = static_cast<BYTE>(kind);
  line_.bottom += RuleWidth(kind);
}

// Side borders take no room in the line's height, so a later request may simply replace the kind.
void CPrintJob::RequestLeftBorder(int kind) {
  if (IsOptionSet(kOptBorder)) leftRule_ = static_cast<BYTE>(kind);
}

void CPrintJob::RequestRightBorder(int kind) {
  if (IsOptionSet(kOptBorder)) rightRule_ = static_cast<BYTE>(kind);
}

// No option is tested here; if the kind's option is off, RuleWidth gives 0 and DrawLineRules
// leaves the dividers out.
void CPrintJob::RequestColumnDividers(int kind) { dividerRule_ = static_cast<BYTE>(kind); }

// Draws what the request methods collected for the current line and then forgets it. It has to run
// while line_ still describes that line, as the rules are placed on its edges.
void CPrintJob::DrawLineRules() {
  const bool draws = GetExportTarget() == nullptr && dc_ != nullptr &&
                     !(state_ & (kStateOutputSuppressed | kStateNoDrawing));
  if (draws) {
    RECT rule = line_;
    if (indentLevel_ > 0) {
      rule.left += indentLevel_ * indentStep_;
      rule.right += indentLevel_ * indentStep_;
    }
    auto line = [&](int kind, LONG x1, LONG y1, LONG x2, LONG y2) {
      if (RuleWidth(kind) == 0) return;
      SelectRulePen(kind);
      MoveToEx(dc_, x1, y1, nullptr);
      LineTo(dc_, x2, y2);
    };
    // x adds up the printed widths in display order, and a divider stands before each printed
    // column except the first. Widths 50, 0 and 80 give one divider, at 50. Indented output has
    // none.
    if (dividerRule_ != 0 && !(options_ & kOptIndented) && report_ != nullptr) {
      LONG x = 0;
      bool first = true;
      const LONG count = static_cast<LONG>(report_->GetColumnCount());
      for (LONG p = 0; p < count; ++p) {
        const LONG c = static_cast<LONG>(report_->ColumnAtPosition(p));
        const LONG width = ColumnWidth(c);
        if (width == 0) continue;
        if (!first) {
          // A column with the colon flag is set off by a border rule in place of the ordinary
          // divider, and so follows the border's option and weight.
          const bool colon = report_->RowSet() != nullptr && report_->RowSet()->HasColonFlag(c);
          line(colon ? kRuleBorder : dividerRule_, rule.left + x, line_.top, rule.left + x,
               line_.bottom);
        }
        first = false;
        x += width;
      }
    }
    if (topRule_ != 0) {
      if (topRuleColumns_.empty()) {
        line(topRule_, rule.left, line_.top, rule.right, line_.top);
      } else {
        for (WORD column : topRuleColumns_) {
          int left = 0, right = 0;
          if (GetColumnSpan(column, rule.left, left, right))
            line(topRule_, left, line_.top, right, line_.top);
        }
      }
    }
    if (bottomRule_ != 0) line(bottomRule_, rule.left, line_.bottom, rule.right, line_.bottom);
    if (leftRule_ != 0) line(leftRule_, rule.left, line_.top, rule.left, line_.bottom);
    if (rightRule_ != 0) line(rightRule_, rule.right, line_.top, rule.right, line_.bottom);
  }
  // Cleared even when nothing was drawn; otherwise requests made during a suppressed pass would
  // turn up on the next line.
  topRule_ = bottomRule_ = leftRule_ = rightRule_ = dividerRule_ = 0;
  topRuleColumns_.clear();
}

// Margins count from the paper's edge, device coordinates from the printable area, so the
// unprintable strip is taken off. With 236 pixels per cm, a margin of 2540 is 599 pixels; an
// offset of 100 leaves 499.
LONG CPrintJob::LeftMarginPixels() const {
  return MulDivRound(margins_[0], pxPerCmX_, 1000) - offsetX_;
}
LONG CPrintJob::RightMarginPixels() const {
  // The strip the printer cannot reach on the right is what remains of the paper: 5100 wide, 4900
  // printable and offset 100 leave 100.
  return MulDivRound(margins_[1], pxPerCmX_, 1000) - (physWidth_ - horzRes_ - offsetX_);
}
LONG CPrintJob::TopMarginPixels() const {
  return MulDivRound(margins_[2], pxPerCmY_, 1000) - offsetY_;
}
LONG CPrintJob::BottomMarginPixels() const {
  return MulDivRound(margins_[3], pxPerCmY_, 1000) - (physHeight_ - vertRes_ - offsetY_);
}

// --- templates on the page ---------------------------------------------------------

void CPrintJob::PrintTitle() {
  if (titleTemplate_.empty() || (state_ & kStateNoOwnPages)) return;
  // When parts wrap, the title stands above the first part and is not repeated for the others.
  if ((options_ & kOptWrapParts) && partNumber_ > 1) return;
  std::string title;
  ExpandTemplate(titleTemplate_, title);
  // Kept because CreateDeviceObjects hands the expanded title on to sub-jobs.
  expandedTitle_ = title;
  // The font comes first, since selecting it sets the line height that the rectangle below is
  // built from.
  SelectFont(titleFont_);
  RECT rect{printable_.left, tableTop_, printable_.right, tableTop_ + lineHeight_};
  const WORD code = (titlePos_ & kPosCentre)  ? kPosCentre
                    : (titlePos_ & kPosRight) ? kPosRight
                                              : kPosLeft;
  DrawCellText(title, code, rect, cellMargin_, false);
  NewLine(0);
  // Tabular output puts a further line after the title at once; the other presentations just note
  // a pending line.
  if (options_ & kOptTabular) {
    NewLine(0);
  } else {
    state_ |= kStateLinePending;
  }
}

// Places page number, header and footer in the margin strips above and below the printable
// rectangle. An element needs its option bit, a template that is not empty and a successful
// expansion; otherwise the loop goes on to the next one.
void CPrintJob::PrintPageTemplates() {
  if ((state_ & (kStateNoOwnPages | kStateOutputSuppressed))) return;
  struct Element {
    DWORD option;
    const std::string* text;
    WORD position;
    bool top;
  };
  const Element elements[] = {
      {kOptPageNumber, &pageNoTemplate_, pageNoPos_, (pageNoPos_ & kPosTop) != 0},
      {kOptHeader, &headerTemplate_, headerPos_, true},
      {kOptFooter, &footerTemplate_, footerPos_, false},
  };
  const HFONT previous = currentFont_;
  const int page = PageNumber();
  for (const Element& e : elements) {
    if (!(options_ & e.option) || e.text->empty()) continue;
    std::string text;
    if (!ExpandTemplate(*e.text, text)) continue;
    RECT strip{printable_.left, 0, printable_.right, 0};
    if (e.top) {
      strip.bottom = printable_.top;
      strip.top = printable_.top - TopMarginPixels();
    } else {
      strip.top = printable_.bottom;
      strip.bottom = printable_.bottom + BottomMarginPixels();
    }
    SelectFont(headerFooterFont_);
    const LONG height = strip.bottom - strip.top;
    // Trims the strip to the text height around its middle: a strip of 200 with text 40 high loses
    // 80 at both ends. A strip lower than the text stays as it is.
    if (height > textHeight_) {
      const LONG half = (height - textHeight_) / 2;
      strip.top += half;
      strip.bottom -= half;
    }
    WORD code = kPosCentre;
    // Left is tested before centre and centre before right, so the first of these bits decides
    // when several are set. With none of the position bits the text is centred.
    if (e.position & kPosLeft) {
      code = kPosLeft;
    } else if (e.position & kPosCentre) {
      code = kPosCentre;
    } else if (e.position & kPosRight) {
      code = kPosRight;
    } else if (e.position & 0x20) {
      // Bit 0x20 puts the text on the right of odd pages and the left of even ones, bit 0x40 the
      // other way round: page 3 gives right with 0x20 and left with 0x40.
      code = (page % 2 == 1) ? kPosRight : kPosLeft;
    } else if (e.position & 0x40) {
      code = (page % 2 == 1) ? kPosLeft : kPosRight;
    }
    DrawCellText(text, code, strip, cellMargin_, false);
  }
  // Brings back the font and with it the line metrics of the body, which the header and footer
  // font replaced. If no font was selected before, this call does nothing.
  SelectFont(previous);
}

}  // namespace pm::reportnav::print
