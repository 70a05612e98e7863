// The page layout of columns: measuring on the printer, fitting into the
// page width, wrapping long text, page-width parts, item-per-line widths
// and the detail tables of the master-detail presentation.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_tree.h"
#include "reports/reportnav/shell/core/message.h"

namespace pm::reportnav::print {

using report::CReport;
using report::CReportTree;

namespace {

constexpr UINT kStrNoStructure = 6205;
constexpr UINT kStrDetailTooWide = 6209;
constexpr UINT kStrWrapRepeated = 6203;
constexpr UINT kStrTruncate = 6159;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The segment after `from`: a word (blank-separated) or a line.
bool NextSegment(const char* text, LONG from, bool words, LONG& start, LONG& length) {
  if (text == nullptr) return false;
  const LONG size = static_cast<LONG>(std::strlen(text));
  LONG i = from;
  // Leading blanks are skipped, so text that ends in blanks yields no empty last word. Lines
  // differ: an empty line is a segment of length 0.
  if (words) {
    while (i < size && IsBlank(text[i])) ++i;
    if (i >= size) return false;
    LONG j = i;
    while (j < size && !IsBlank(text[j])) ++j;
    start = i;
    length = j - i;
    return true;
  }
  if (i >= size) return false;
  LONG j = i;
  while (j < size && !IsLineEnd(text[j])) ++j;
  start = i;
  length = j - i;
  return true;
}

// Walks the segments of each text once: the call for segment n + 1 of the
// text just asked goes on from segment n.
class SegmentWalker {
 public:
  explicit SegmentWalker(bool words) : words_(words) {}
  bool operator()(const char* text, int index, LONG& start, LONG& length) {
    // The text is recognised by its address, not its content. Any index other than the expected
    // one starts again from the beginning and steps forward to it.
    if (text != text_ || index != next_) {
      text_ = text;
      next_ = 0;
      end_ = 0;
      for (; next_ < index; ++next_)
        if (!Step(start, length)) return false;
    }
    if (!Step(start, length)) return false;
    ++next_;
    return true;
  }

 private:
  bool Step(LONG& start, LONG& length) {
    if (!NextSegment(text_, end_, words_, start, length)) return false;
    end_ = start + length;
    // Moves past the line end, taking CR LF as one. In "a\r\nb" the first line ends at 1, end_
    // goes to 2 and then 3, and the next line starts at "b". A line break at the very end of the
    // text adds no empty line.
    if (!words_ && text_[end_] == '\r' && text_[end_ + 1] == '\n') ++end_;
    if (!words_ && text_[end_] != '\0') ++end_;
    return true;
  }
  bool words_;
  const char* text_ = nullptr;
  int next_ = 0;
  LONG end_ = 0;
};

// Returns false in every case, so a layout step can report and fail in one statement.
bool ShowStop(UINT id, const std::string& argument) {
  auto* message = new CMessage(id, kMessageWarning, kStyleOk, argument.c_str());
  message->Log();
  message->Display();
  return false;
}

}  // namespace

// Each call walks from the start of the text. To go through many segments, keep one SegmentWalker,
// as LayoutPages does.
bool NextWord(const char* text, int index, LONG& start, LONG& length) {
  SegmentWalker walker(true);
  return walker(text, index, start, length);
}

bool NextTextLine(const char* text, int index, LONG& start, LONG& length) {
  SegmentWalker walker(false);
  return walker(text, index, start, length);
}

LONG CPrintJob::ColumnWidth(LONG column) const {
  // A page-width part prints its own columns with the widths its parent fitted.
  const bool part = (state_ & kStatePagePart) && parent_ != nullptr;
  // The subset is the part's own even though the widths are the parent's, so a column of another
  // part counts as width 0 here.
  if (part && (state_ & kStateColumnSubset) &&
      !(column >= 0 && static_cast<size_t>(column) < subset_.size() && subset_[column] != 0))
    return 0;
  const CPrintJob& owner = part ? *parent_ : *this;
  if (column < 0 || static_cast<size_t>(column) >= owner.widths_.size()) return 0;
  return owner.widths_[column];
}

void CPrintJob::SetColumnWidth(LONG column, LONG width) {
  if (column < 0) return;
  // Columns skipped over by the growth get width 0, which means not printed.
  if (static_cast<size_t>(column) >= widths_.size()) widths_.resize(column + 1, 0);
  widths_[column] = width;
}

// Only width 0 excludes a column. The -1 that LayoutPages gives a column still to be fitted counts
// as printed.
bool CPrintJob::IsColumnPrinted(LONG column) const {
  // An export is not laid out in widths: every column of the part goes out.
  if (ColumnWidth(column) == 0 && (GetExportTarget() == nullptr || column < 0)) return false;
  if (!(state_ & kStateColumnSubset)) return true;
  return static_cast<size_t>(column) < subset_.size() && subset_[column] != 0;
}

LONG CPrintJob::AvailableWidth() const {
  // An empty printable rectangle falls back to the device's width less the margins.
  if (printable_.right > printable_.left && printable_.bottom > printable_.top)
    return printable_.right - printable_.left;
  return horzRes_ - LeftMarginPixels() - RightMarginPixels();
}

bool CPrintJob::IsDetailTableJob() const {
  return parent_ != nullptr && (parent_->options_ & kOptMasterDetail) != 0;
}

// Shifts the area only when the columns leave room. With 1000 available and 600 used, centring
// moves it by 200 and right alignment by 400. Wider content stays at the left edge.
void CPrintJob::PlaceReportArea() {
  reportArea_ = printable_;
  reportArea_.right = reportArea_.left + totalWidth_;
  const LONG width = AvailableWidth();
  if (totalWidth_ < width) {
    const LONG room = width - totalWidth_;
    const LONG shift = (reportPos_ & kPosCentre) ? room / 2 : (reportPos_ & kPosRight) ? room : 0;
    reportArea_.left += shift;
    reportArea_.right += shift;
  }
}

// Turns the flagged columns into one sub-job and clears the flags for the next group. With no flag
// set there is nothing to add and the call succeeds, which lets the caller flush before the first
// group.
bool CPrintJob::AddDetailTableJob(std::vector<WORD>& flags) {
  if (std::none_of(flags.begin(), flags.end(), [](WORD f) { return f != 0; })) return true;
  auto job = std::make_unique<CPrintJob>(report_, this);
  job->CreateDeviceObjects();
  // Set before the layout, since PlaceReportArea reads it there.
  job->reportPos_ = kPosLeft;
  job->SetColumnSubset(flags);
  if (!job->LayoutPages(0)) return false;
  job->SetState(kStateNoOwnPages, true);
  subJobs_.push_back(std::move(job));
  // Counted after the push, so part numbers start at 1; 0 marks a job that is not a part.
  subJobs_.back()->partNumber_ = static_cast<WORD>(subJobs_.size());
  std::fill(flags.begin(), flags.end(), WORD{0});
  return true;
}

// Fits the columns to the page and makes sub-jobs where one page width is not enough. A job can be
// laid out again, so the results of the last run are dropped first. Option 0 keeps the current
// presentation, any other value replaces it. The device objects must exist by now, as the
// measuring uses their context and fonts. False means that there is no report, a message stopped
// the layout, a sub-job failed or the user cancelled.
bool CPrintJob::LayoutPages(DWORD option) {
  reportArea_ = printable_;
  // A sub-job keeps these states, because its parent may have set them before calling this.
  if (parent_ == nullptr) SetState(kStateSpannedParent | kStateNoOwnPages, false);
  DestroySubJobs();
  ordinals_.Clear();
  ordinalCounter_ = 0;
  exportColumnsReady_ = false;
  lastExportedRow_ = 0;
  if (option != 0) {
    SetOption(kOptPresentations, false);
    SetOption(option, true);
  }
  if (report_ == nullptr) return false;
  const LONG count = static_cast<LONG>(report_->GetColumnCount());

  if (options_ & kOptIndented) return true;

  if (options_ & kOptMasterDetail) {
    CReportTree* tree = report_->GetPrintTree();
    std::string caption;
    if (tree == nullptr) {
      report_->GetCaption(caption, 0);
      return ShowStop(kStrNoStructure, caption);
    }
    std::vector<WORD> flags(count, 0);
    int previousGroup = -1;
    for (LONG p = 0; p < count; ++p) {
      const LONG c = static_cast<LONG>(report_->ColumnAtPosition(p));
      const LONG line = tree->LineNumber(p);
      if (!report_->IsColumnVisible(c) || line <= 0) continue;
      const int group = report_->GetColumnGroupIndex(c, 0);
      if (line == 1 || group != previousGroup) {
        if (!AddDetailTableJob(flags)) return false;
      }
      if (!tree->HasLinesBelow(c)) flags[c] = 1;
      previousGroup = group;
    }
    // The last group has no following column to close it, so it is added here.
    return AddDetailTableJob(flags);
  }

  // The parent has already fitted the widths, so a part only adds up its own columns and places
  // itself.
  if (state_ & kStatePagePart) {
    totalWidth_ = 0;
    for (LONG p = 0; p < count; ++p) {
      const LONG c = static_cast<LONG>(report_->ColumnAtPosition(p));
      if (!IsColumnPrinted(c)) continue;
      totalWidth_ += ColumnWidth(c);
      if (firstColumn_ < 0) firstColumn_ = c;
    }
    PlaceReportArea();
    return true;
  }

  // An export needs no page widths, so nothing is measured.
  if (GetExportTarget() != nullptr) return true;

  // Measure every column on the printer.
  const LONG width = AvailableWidth();
  if (static_cast<LONG>(widths_.size()) < count) widths_.resize(count, 0);
  if (static_cast<LONG>(longStrings_.size()) < count) longStrings_.resize(count);
  totalWidth_ = 0;
  std::vector<UNSIZED_COL> unsized;
  LONG unsizedMin = 0;
  const BOOL selectedOnly = (options_ & kOptSelectedOnly) != 0;
  const LONG margins = 2 * cellMargin_;
  for (LONG c = 0; c < count; ++c) {
    const bool wrap = report_->RowSet() != nullptr && report_->RowSet()->IsWrapColumn(c) != 0;
    LONG w = 0;
    if (!report_->IsColumnVisible(c)) {
      widths_[c] = 0;
      continue;  // the long-text slot keeps what it held
    }
    if ((state_ & kStateColumnSubset) &&
        !(static_cast<size_t>(c) < subset_.size() && subset_[c] != 0)) {
      w = 0;
    } else if (!wrap) {
      w = report_->CalcColumnWidth(c, nullptr, dc_, selectedOnly, normalFont_, boldFont_,
                                   headingFont_);
    } else {
      // Measuring by words gives the narrowest useful width, measuring by lines the width at which
      // no line has to wrap.
      const CReport::LineCallback words = SegmentWalker(true);
      const CReport::LineCallback lines = SegmentWalker(false);
      LONG minWidth = report_->CalcColumnWidth(c, nullptr, dc_, selectedOnly, normalFont_,
                                               boldFont_, headingFont_, nullptr, &words) +
                      margins;
      LONG maxWidth = report_->CalcColumnWidth(c, nullptr, dc_, selectedOnly, normalFont_,
                                               boldFont_, headingFont_, nullptr, &lines) +
                      margins;
      // With a page of 3000, a column whose lines need less than 1000 gets its full width, and so
      // does one that needs 2500 but could shrink only to 2300. The last column may take what is
      // left: after 1800 used, one needing between 400 and 5000 gets 1200. The rest wait until the
      // fixed widths are known.
      if (maxWidth < width / 3) {
        w = maxWidth;
      } else if (maxWidth <= width && maxWidth - minWidth < width / 10) {
        w = maxWidth;
      } else if (c == count - 1 && width - totalWidth_ > minWidth) {
        w = std::min(maxWidth, width - totalWidth_);
      } else {
        // A word wider than the page would keep the column out of even an empty part, so the
        // minimum is cut to half a page.
        if (minWidth >= width) {
          minWidth = width / 2;
          maxWidth = width;
        }
        unsized.push_back({c, minWidth, maxWidth});
        unsizedMin += minWidth;
        // -1 marks a column still to be fitted; it is left out of totalWidth_ and counted in
        // unsizedMin instead.
        w = -1;
      }
    }
    widths_[c] = w;
    if (w >= 0) totalWidth_ += w;
    if (w != 0 && wrap) {
      auto text = std::make_unique<LONG_STRING>();
      // For a column at -1 this is a placeholder, replaced when the column is fitted.
      text->maxWidth = w - margins;
      longStrings_[c] = std::move(text);
    } else {
      longStrings_[c].reset();
    }
  }

  if (options_ & kOptItemPerLine) {
    // GetTextExtentPoint32 measures with the font selected in the context, so the heading font
    // must be selected before the titles are measured.
    if (dc_ != nullptr && headingFont_ != nullptr) SelectObject(dc_, headingFont_);
    currentFont_ = headingFont_;
    LONG label = 0;
    LONG value = 0;
    for (LONG c = 0; c < count; ++c) {
      if (!IsColumnPrinted(c)) continue;
      const char* title = report_->GetColumnTitle(c);
      SIZE size{};
      if (dc_ != nullptr && title != nullptr)
        GetTextExtentPoint32(dc_, title, static_cast<int>(std::strlen(title)), &size);
      label = std::max(label, size.cx + margins);
      value = std::max(value, widths_[c]);
    }
    // The titles come first and the values get the rest: with a page of 3000 and labels of 700, a
    // value width of 2600 becomes 2300.
    value = std::min(value, width - label);
    // From here on widths_ no longer describes the report's columns: slot 0 is the label width,
    // slot 1 the value width.
    for (LONG c = 0; c < count; ++c) widths_[c] = c == 0 ? label : c == 1 ? value : 0;
    for (auto& text : longStrings_)
      if (text) text->maxWidth = value - margins;
    return true;
  }

  // Shares the spare room equally. With 3000 available, 1200 fixed and minimums of 400 and 600,
  // each column gets 400 more and ends at 800 and 1000, or at its maximum if that is less. The
  // division rounds down, so the sum cannot pass the page width.
  if (!unsized.empty() && totalWidth_ + unsizedMin <= width) {
    const LONG extra = (width - totalWidth_ - unsizedMin) / static_cast<LONG>(unsized.size());
    for (const UNSIZED_COL& u : unsized) {
      const LONG w = std::min(u.minWidth + extra, u.maxWidth);
      widths_[u.column] = w;
      if (longStrings_[u.column]) longStrings_[u.column]->maxWidth = w - margins;
      totalWidth_ += w;
    }
    // Emptied so that the test below sees every column as fitted.
    unsized.clear();
  }

  // The first column in display order, which need not be column 0.
  firstColumn_ = -1;
  for (LONG p = 0; p < count && firstColumn_ < 0; ++p) {
    const LONG c = static_cast<LONG>(report_->ColumnAtPosition(p));
    if (IsColumnPrinted(c)) firstColumn_ = c;
  }

  if (totalWidth_ <= width && unsized.empty()) {
    PlaceReportArea();
    return true;
  }

  // A detail table is itself a sub-job and is not split further, so one that is too wide stops the
  // layout.
  if (IsDetailTableJob()) {
    std::string caption;
    report_->GetCaption(caption, 0);
    return ShowStop(kStrDetailTooWide, caption);
  }

  // Page-width parts.
  auto minimumOf = [&](LONG c) {
    for (const UNSIZED_COL& u : unsized)
      if (u.column == c) return u;
    return UNSIZED_COL{c, 0, 0};
  };
  LONG pos = 0;
  const int repeat = repeatColumns_;
  // Each pass makes one part: the repeated columns, then as many further ones as fit. With a page
  // of 1000, widths 300, 400, 500, 200 and one repeated column, the parts are 300+400 and
  // 300+500+200.
  for (;;) {
    std::vector<WORD> flags(count, 0);
    int taken = 0;
    LONG used = 0;
    if (repeat != 0) {
      LONG p = 0;
      for (; p < count && taken < repeat; ++p) {
        const LONG c = static_cast<LONG>(report_->ColumnAtPosition(p));
        const LONG w = widths_[c];
        if (w == 0) continue;
        // A repeated column needs one fixed width for all parts, so one still to be fitted ends
        // the layout.
        if (w < 0) {
          DestroySubJobs();
          return ShowStop(kStrWrapRepeated,
                          report_->GetColumnTitle(c) ? report_->GetColumnTitle(c) : "");
        }
        flags[c] = 1;
        used += w;
        ++taken;
      }
      // On the first pass this steps over the repeated columns, so they are not taken twice; later
      // passes leave pos where it was.
      pos = std::max(pos, p);
    }
    for (; pos < count; ++pos) {
      const LONG c = static_cast<LONG>(report_->ColumnAtPosition(pos));
      const LONG w = widths_[c];
      if (w == 0) continue;
      if (w > 0) {
        if (used + w > width) break;
        flags[c] = 1;
        used += w;
        ++taken;
        continue;
      }
      const UNSIZED_COL u = minimumOf(c);
      if (used + u.minWidth > width) break;
      // Takes the rest of this part, up to its maximum. The width is stored in the parent, where
      // the part reads it.
      const LONG fitted = std::min(u.maxWidth, width - used);
      widths_[c] = fitted;
      if (longStrings_[c]) longStrings_[c]->maxWidth = fitted - margins;
      flags[c] = 1;
      used += fitted;
      ++taken;
    }
    // Nothing was added beyond the repeated columns, so a further pass would end the same way and
    // the loop would not finish.
    if (taken == repeat) break;
    auto part = std::make_unique<CPrintJob>(report_, this);
    part->SetColumnSubset(flags);
    part->SetState(kStatePagePart, true);
    if (options_ & kOptWrapParts) part->SetState(kStateNoOwnPages, true);
    subJobs_.push_back(std::move(part));
    subJobs_.back()->partNumber_ = static_cast<WORD>(subJobs_.size());
    if (pos >= count) break;
  }

  // The parts count only when they cover all the columns. They are set up after the loop, when the
  // widths they read from this job are final.
  if (!subJobs_.empty() && pos >= count) {
    bool result = true;
    for (auto& part : subJobs_) {
      // A failing part does not stop the loop; the others are still laid out and the result is
      // false.
      if (!part->CreateDeviceObjects() || !part->LayoutPages(0)) result = false;
    }
    // With this state each part keeps its own page number. Pages belong either to the parts or,
    // with kOptWrapParts, to this job, and the other side gets kStateNoOwnPages.
    SetState(kStateSpannedParent, true);
    if (!(options_ & kOptWrapParts)) SetState(kStateNoOwnPages, true);
    return result;
  }

  // Reached when some column fits no part. The user decides whether to print all the same, and
  // cancelling makes the layout fail.
  auto* message = new CMessage(kStrTruncate, kMessageQuestion, kStyleOkCancel);
  message->Log();
  const bool printAnyway = message->Display() == 1;
  // The parts made so far are never set up: they go, and the job prints its
  // columns at their measured widths, cut at the page's edge.
  DestroySubJobs();
  // A column left at -1 would still count as printed, so it is set to 0 and dropped.
  for (LONG c = 0; c < count; ++c)
    if (widths_[c] < 0) widths_[c] = 0;
  return printAnyway;
}

}  // namespace pm::reportnav::print
