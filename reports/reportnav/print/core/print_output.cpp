// The print output: the document, page and line cycle, page ranges and the
// target-page mode, row numbering, keep-together marks, page-break lines
// and checkpoints, and the start of an output with its export events.
#include <algorithm>

#include "platform/core/messages.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/print/core/print_parts.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"

namespace pm::reportnav::print {

using report::CReportRow;

namespace {

constexpr UINT kStrStartDocFailed = 6155;
constexpr UINT kStrEndDocFailed = 6156;
constexpr UINT kStrStartPageFailed = 6157;
constexpr UINT kStrEndPageFailed = 6158;
constexpr UINT kStrPageBreakFailed = 6252;
constexpr UINT kStrTitleDetails = 6222;
constexpr UINT kStrPrintedToFile = 6162;
// The driver name of the printers that print into a file (PdfPrinter).
constexpr const char* kFileDriver = "pdf";
// SetState hands a change to these bits down to the sub-jobs. Code that writes state_ directly
// bypasses this and changes one job only.
constexpr DWORD kPropagatedStates =
    0x8 | 0x20 | 0x40 | 0x200 | 0x400 | 0x2000 | 0x10000 | 0x40000 | 0x80000 | 0x200000;

void ShowError(UINT id, const char* argument = nullptr) {
  auto* message = argument != nullptr ? new CMessage(id, kMessageWarning, kStyleOk, argument)
                                      : new CMessage(id, kMessageWarning, kStyleOk);
  message->Log();
  message->Display();
}

}  // namespace

// If the call touches even one propagated bit, the sub-jobs receive the whole of bits, including
// those outside the mask. Bits that must stay with this job therefore need a call of their own or
// a direct write to state_.
void CPrintJob::SetState(DWORD bits, bool on) {
  state_ = on ? state_ | bits : state_ & ~bits;
  if (bits & kPropagatedStates)
    for (auto& sub : subJobs_) sub->SetState(bits, on);
}

// With several options in the mask, one that is set is enough. Borders and rules are masked out
// first for a job split into page-width parts and for master-detail, so asking such a job for
// kOptBorder alone leaves a mask of 0 and gives false.
bool CPrintJob::IsOptionSet(DWORD mask) const {
  if ((state_ & kStateSpannedParent) || (options_ & kOptMasterDetail))
    mask &= ~(kOptBorder | kOptVerticalRules | kOptHorizontalRules);
  return (options_ & mask) != 0;
}

LONG CPrintJob::RowsToPrint() const {
  if (report_ == nullptr || report_->RowSet() == nullptr) return 0;
  if (options_ & kOptSelectedOnly) return report_->RowSet()->SelectedCount();
  return static_cast<LONG>(report_->RowSet()->GetRowCount());
}

// --- the run ---------------------------------------------------------------------

int CPrintJob::StartOutput(int interactive) {
  // A cancel left from an earlier run would end this one at its first row, so it is cleared first.
  // The return value is 0 only when the export target refuses the output; a run that fails or is
  // cancelled still gives 1.
  SetCancelled(false);
  if (GetExportTarget() != nullptr) {
    std::string title;
    ExpandTemplate("%Title", title);
    // A nonzero answer to event 1 refuses the export: the target is dropped and nothing is
    // printed. Otherwise the target gets the fonts, the title and event 5 before the first page,
    // and event 2 after the run.
    if (SendEvent(1, reinterpret_cast<LONG_PTR>(this), static_cast<LONG_PTR>(options_),
                  reinterpret_cast<LONG_PTR>(title.c_str())) != 0) {
      SetExportTarget(nullptr);
      return 0;
    }
    for (const char* element :
         {kProfileTitleFont, kProfileHeadingFont, kProfileHeaderFooterFont, kProfileNormalFont}) {
      RtmValue value;
      if (GetProfileValue(element, value))
        SendEvent(3, reinterpret_cast<LONG_PTR>(element),
                  reinterpret_cast<LONG_PTR>(value.AsText()));
    }
    const std::string titleText = GetTitleText();
    std::string details;
    ExpandTemplate(LoadBrowserString(kStrTitleDetails), details);
    SendEvent(4, reinterpret_cast<LONG_PTR>(titleText.c_str()), titlePos_,
              reinterpret_cast<LONG_PTR>(details.c_str()));
    SendEvent(5);
  }
  if (interactive != 0 && parent_ == nullptr) {
    PrintWindows().runWithProgress(this, [this] {
      // The host hears of the print; no box is shown.
      CMessage message(kMsgPrinting, kMessageNotice, kStyleHostOnly, GetTitleText().c_str());
      message.Display();
      RunOutput(nullptr);
    });
  } else {
    RunOutput(nullptr);
  }
  if (GetExportTarget() != nullptr) {
    SendEvent(2);
    SetExportTarget(nullptr);
  }
  return 1;
}

// Runs one job from its first page to its last. A sub-job comes through here too, but the document
// itself is started, ended and aborted by the root alone. The checkpoint reaches only the tabular
// and master-detail layouts.
bool CPrintJob::RunOutput(CPrintCheckpoint* resume) {
  SetState(kStateRerun | kStateLinePending | kStateComplete | kStateStop, false);
  if (!(state_ & kStatePaginating)) SetState(kStateOutputSuppressed, false);
  workMode_ = Root()->printer_.mode;
  pageNumber_ = 0;
  // These counters belong to the whole tree and live in the root. If a sub-job reset them,
  // totalLines_ would start again in mid-document and no longer match the line numbers held in
  // pageBreaks_ and keepMarks_.
  if (parent_ == nullptr) {
    totalLines_ = 0;
    rowsOutput_ = 0;
    firstRowOnPage_ = lastRowOnPage_ = 0;
    rootLinesOnPage_ = 0;
  }
  linesOnPage_ = rowLinesOnPage_ = 0;
  // With no current font, ResetPageLayout and NewLine select the normal font before they use the
  // line measures, which are cleared here as well.
  currentFont_ = nullptr;
  textHeight_ = lineHeight_ = 0;
  topRule_ = bottomRule_ = leftRule_ = rightRule_ = dividerRule_ = 0;
  topRuleColumns_.clear();
  SetState(kStateDividerPending, false);

  bool result = false;
  if (parent_ == nullptr && !StartDocument()) {
    // nothing started: nothing to end
  } else {
    if (dc_ != nullptr) {
      ApplyPageMapping();
      SetBkMode(dc_, TRANSPARENT);
      SetTextAlign(dc_, TA_LEFT | TA_TOP);
    }
    SetState(kStateStop | kStateNoDrawing, false);
    if (StartPage(false)) {
      PrintTitle();
      // The order matters: a job split into parts leaves the layout to those parts, whatever
      // layout options it has itself.
      if (state_ & kStateSpannedParent) {
        result = RunParts();
      } else if (options_ & kOptMasterDetail) {
        result = OutputMasterDetail(resume);
      } else if (options_ & kOptIndented) {
        result = OutputIndented();
      } else if (options_ & kOptItemPerLine) {
        result = OutputItemPerLine();
      } else {
        result = OutputTabular(resume);
      }
    }
    if (result) {
      SetState(kStateNoDrawing, true);
      if (parent_ == nullptr) result = EndDocument();
    } else if (parent_ == nullptr && docStarted_) {
      // A failed or cancelled run ends its document too: it is aborted.
      AbortDoc(dc_);
      docStarted_ = false;
    }
  }
  SetTargetPage(0);
  if (parent_ == nullptr && dc_ != nullptr && savedState_ != 0 && dc_ == printerDC_) {
    // RestoreDC brings back the objects selected when the state was saved, so the remembered font
    // no longer describes the context and is forgotten.
    RestoreDC(dc_, savedState_);
    savedState_ = 0;
    currentFont_ = nullptr;
  }
  return result;
}

// Export, preview, pagination and a job without a device context need no spooled document. They
// succeed with docStarted_ still false, which later tells EndDocument that there is nothing to
// close.
bool CPrintJob::StartDocument() {
  docStarted_ = false;
  if (GetExportTarget() != nullptr || (state_ & (kStatePreview | kStatePaginating)) ||
      dc_ == nullptr)
    return true;
  const std::string name = GetTitleText();
  DOCINFO info{sizeof(DOCINFO), name.c_str(), nullptr, nullptr, 0};
  if (::StartDoc(dc_, &info) <= 0) {
    ShowError(kStrStartDocFailed);
    return false;
  }
  docStarted_ = true;
  return true;
}

bool CPrintJob::EndDocument() {
  if (parent_ != nullptr || GetExportTarget() != nullptr) return true;
  // A cancelled run that gets this far is aborted but counts as a success, and the cancel mark is
  // cleared with it.
  if ((state_ & (kStateCancelled | kStatePreview | kStatePaginating)) != 0) {
    if (docStarted_) AbortDoc(dc_);
    docStarted_ = false;
    SetCancelled(false);
    return true;
  }
  if (!docStarted_) return true;
  docStarted_ = false;
  if (::EndDoc(dc_) <= 0) {
    ShowError(kStrEndDocFailed);
    AbortDoc(dc_);
    return false;
  }
  // A printer that writes a file says where the pages went: there is no
  // paper to look for.
  if (const platform::PrinterDefaults& printer = Printer();
      printer.driver == kFileDriver && !printer.port.empty()) {
    auto* message = new CMessage(kStrPrintedToFile, kMessageNotice, kStyleOk, printer.port.c_str());
    message->Log();
    message->Display();
  }
  return true;
}

// --- pages -------------------------------------------------------------------------

void CPrintJob::ResetPageLayout() {
  if (currentFont_ == nullptr) SelectFont(normalFont_);
  const int page = PageNumber();
  // A rectangle recorded by EndPage for this page number takes precedence over the general report
  // area.
  auto recorded = pageBodies_.find(page);
  pageBody_ = recorded != pageBodies_.end() ? recorded->second : reportArea_;
  tableTop_ = pageBody_.top;
  // A sub-job never starts above its parent's current position: with a body top of 100 and a
  // parent at 300, its first line starts at 300.
  if (parent_ != nullptr) tableTop_ = std::max(tableTop_, parent_->tableTop_);
  line_ = RECT{pageBody_.left, tableTop_, pageBody_.right, tableTop_ + lineHeight_ + lineGap_};
}

// Pages open from the outside in: the parent starts its page first, called with resume set. A
// parent split into parts returns early from that call, so it neither counts nor opens a page for
// each part. Passing the last wanted page sets kStateStop but does not by itself make the result
// false, so callers such as NewLine test the state afterwards.
bool CPrintJob::StartPage(bool resume) {
  if (state_ & kStateStop) return false;
  if (parent_ != nullptr && !parent_->StartPage(true)) return false;
  if ((state_ & kStateSpannedParent) && resume) return true;
  // A sub-job that shares its parent's pages shares its page number too,
  // which the parent's page start has counted already.
  if (parent_ == nullptr || (parent_->state_ & kStateSpannedParent))
    SetPageNumber(PageNumber() + 1);
  ResetPageLayout();
  state_ &= ~kStateOutputSuppressed;
  SetRowsOnPage(0, 0);
  const CPrintJob& root = *Root();
  const int page = PageNumber();
  bool suppress = false;
  // A limit of 0 means no limit. With a range of 3 to 5, pages 1 and 2 are counted but suppressed,
  // and page 6 is suppressed and stops the run.
  if (root.firstPage_ != 0 && page < root.firstPage_) suppress = true;
  if (root.lastPage_ != 0 && page > root.lastPage_) {
    suppress = true;
    state_ |= kStateStop;
  }
  // With target page 4, pages 1 to 3 are suppressed, page 4 is put out and reaching page 5 stops
  // the run.
  if ((state_ & kStateSinglePage) && page != targetPage_) {
    suppress = true;
    if (page > targetPage_) state_ |= kStateStop;
  }
  if (parent_ != nullptr && (parent_->state_ & kStateOutputSuppressed)) suppress = true;
  if (state_ & kStatePaginating) suppress = true;
  if (suppress) state_ |= kStateOutputSuppressed;
  state_ &= ~kStateLinePending;
  // The direct writes above reach this job only; repeating the bit through SetState lets it take
  // the path to the sub-jobs.
  if (state_ & kStateStop) SetState(kStateStop, true);

  if (CPrintJob* top = Root();
      top->progress_ != nullptr && !(state_ & kStatePaginating) && !suppress) {
    // A page-width part counts from 1 under its spanned parent.
    int part = 0;
    if (parent_ != nullptr && (parent_->state_ & kStateSpannedParent)) {
      for (size_t i = 0; i < parent_->subJobs_.size(); ++i)
        if (parent_->subJobs_[i].get() == this) part = static_cast<int>(i) + 1;
    }
    top->progress_->ShowPage(page, part);
  }
  if (state_ & kStateNoOwnPages) return true;
  if (GetExportTarget() != nullptr) {
    CPrintJob* top = Root();
    // An exporter that knows no pages says so once. The answer is kept in the root, so event 7 is
    // not sent again, EndPage leaves out event 8 and the page templates, and NewLine does not
    // repeat the headings.
    if (!top->refusedPages_ && SendEvent(7) == KWBR_NOT_SUPPORTED) top->refusedPages_ = true;
    return true;
  }
  CPrintJob* top = Root();
  // This must come before rootLinesOnPage_ is reset, as the count still describes the page just
  // left. A break already planned for this line needs no further check.
  if ((state_ & kStatePaginating) && !IsPageBreakLine() && top->rootLinesOnPage_ > 0) {
    // A block still open when the page breaks starts the page in later runs.
    std::vector<BREAKPOINT>& marks = top->keepMarks_;
    marks.erase(
        std::remove_if(marks.begin(), marks.end(),
                       [&](const BREAKPOINT& m) { return m.line + m.count < top->totalLines_; }),
        marks.end());
    if (!marks.empty()) {
      if (!AddPageBreakLine(marks.front().line)) {
        // Without a usable break line another run would not help, so both the pagination and the
        // rerun request are withdrawn.
        SetState(kStatePaginating | kStateRerun, false);
        SetState(kStateStop, true);
        return false;
      }
      SetState(kStateStop, true);
    }
  }
  top->keepMarks_.clear();
  top->rootLinesOnPage_ = 0;
  rowLinesOnPage_ = 0;
  for (auto& sub : subJobs_) sub->rowLinesOnPage_ = 0;
  if (dc_ != nullptr) {
    platform::PrinterMode mode = workMode_;
    mode.fields &= ~platform::DM_ORIENTATION;
    ApplyPageMapping();
    bool changed = false;
    if (options_ & kOptLandscape) {
      mode.fields |= platform::DM_ORIENTATION;
      mode.orientation = platform::DMORIENT_LANDSCAPE;
      changed = true;
    }
    if (copies_ > 1) {
      mode.copies = static_cast<short>(copies_);
      changed = true;
    }
    // Windows accepts a changed device mode only between pages, so this has to happen before
    // ::StartPage. The font is selected again so that the context and currentFont_ agree.
    if (changed && dc_ == printerDC_) {
      platform::CurrentPrintingService()->ResetContext(dc_, mode);
      if (currentFont_ != nullptr) SelectObject(dc_, currentFont_);
    }
  }
  // A suppressed page is never marked open, so EndPage does not try to close it on the printer.
  if (!(state_ & kStateOutputSuppressed)) {
    if (!(state_ & (kStatePreview | kStatePaginating)) && dc_ != nullptr) {
      if (::StartPage(dc_) <= 0) {
        ShowError(kStrStartPageFailed);
        return false;
      }
    }
    state_ |= kStatePageOpen;
  }
  return true;
}

// Pages close from the inside out, the reverse of StartPage: this job finishes its own page and
// then passes the call to its parent with resume set.
bool CPrintJob::EndPage(bool resume) {
  if (!((state_ & kStateSpannedParent) && resume)) {
    bool done = false;
    if (GetExportTarget() != nullptr) {
      if (Root()->refusedPages_) {
        done = true;
      } else {
        SendEvent(8);
      }
    }
    if (!done) {
      PrintPageTemplates();
      if (IsOptionSet(kOptBorder) && linesOnPage_ > 0) {
        RequestRuleBelow(3);
        DrawLineRules();
      }
      if (GetExportTarget() == nullptr && (state_ & kStatePageOpen)) {
        if (!(state_ & (kStatePreview | kStatePaginating)) && dc_ != nullptr) {
          if (::EndPage(dc_) <= 0) {
            ShowError(kStrEndPageFailed);
            return false;
          }
        }
        state_ &= ~kStatePageOpen;
      }
    }
  }
  if (parent_ == nullptr) return true;
  if ((parent_->state_ & kStateSpannedParent) && (options_ & kOptWrapParts)) {
    if (PageNumber() == targetPage_) state_ |= kStateStop;
    // Keeps the height this part really used. With a body from 100 to 900 and a last line ending
    // at 620, ResetPageLayout will give this page a body from 100 to 620.
    pageBodies_[PageNumber()] = RECT{pageBody_.left, pageBody_.top, pageBody_.right, line_.bottom};
  }
  return parent_->EndPage(true);
}

// --- lines ---------------------------------------------------------------------------

bool CPrintJob::NewLine(LONG height) {
  if (currentFont_ == nullptr) SelectFont(normalFont_);
  if (height > 0) line_.bottom = line_.top + height;
  const bool divider = (Root()->state_ & kStateDividerPending) != 0;
  // Room is needed for another line of the same height, two gaps and, if a divider is pending,
  // half a normal line. For a line from 100 to 120 with a gap of 2, that is 24, so the body must
  // reach at least 144.
  const LONG needed =
      (line_.bottom - line_.top) + 2 * lineGap_ + (divider ? normalLineHeight_ / 2 : 0);
  if (line_.bottom + needed <= pageBody_.bottom && !IsPageBreakLine()) {
    if (divider) {
      line_.bottom += normalLineHeight_ / 2;
      Root()->SetState(kStateDividerPending, false);
    }
    const LONG below = RuleWidth(bottomRule_);
    DrawLineRules();
    line_.top = line_.bottom + below;
    line_.bottom = line_.top + lineHeight_ + lineGap_;
    tableTop_ = line_.top;
    state_ &= ~kStateLinePending;
    if (GetExportTarget() != nullptr) SendEvent(16);
    return true;
  }
  Root()->SetState(kStateDividerPending, false);
  // Has to be worked out before the page changes, because StartPage sets rowLinesOnPage_ back to
  // 0.
  const bool headings =
      rowLinesOnPage_ > 0 && (GetExportTarget() == nullptr || !Root()->refusedPages_);
  if (!EndPage(false)) return false;
  if (!StartPage(false)) return false;
  Root()->keepMarks_.clear();
  if (state_ & kStateStop) return false;
  if (headings) PrintColumnHeadings();
  return true;
}

bool CPrintJob::EnsureLine() {
  // A loop, because a page change inside NewLine may print column headings, and these can leave a
  // line pending again.
  while (state_ & kStateLinePending) {
    if (!NewLine(0)) return false;
    if (state_ & kStateStop) return false;
    if (IsOptionSet(kOptBorder)) {
      RequestLeftBorder(3);
      RequestRightBorder(3);
    }
    if (IsOptionSet(kOptVerticalRules)) RequestColumnDividers(2);
  }
  return true;
}

void CPrintJob::EndLine() {
  // The position does not move yet. The step down waits until EnsureLine finds more to print, so a
  // last line that fills the page does not open an empty one after it.
  state_ |= kStateLinePending;
  CPrintJob* root = Root();
  ++root->totalLines_;
  ++linesOnPage_;
  ++root->rootLinesOnPage_;
}

void CPrintJob::NoteRow(const CReportRow& row) {
  CPrintJob* root = Root();
  if (!row.IsValid()) return;
  bool fresh = false;
  const LONG ordinal = root->ordinals_.Note(row.Handle(), root->ordinalCounter_ + 1, fresh);
  // The counter advances only for a row not numbered before: at 7, a new row is offered 8, while a
  // repeated row leaves the counter at 7. rowsOutput_ counts both.
  if (fresh) ++root->ordinalCounter_;
  if (root->firstRowOnPage_ == 0) root->firstRowOnPage_ = ordinal;
  if (root->lastRowOnPage_ < ordinal) root->lastRowOnPage_ = ordinal;
  ++root->rowsOutput_;
}

bool CPrintJob::ContinueAfterRow() {
  if (state_ & kStateCancelled) return false;
  CPrintJob* root = Root();
  // With an interval of 25, this happens after rows 25, 50 and so on. An interval of 0 turns off
  // both the display and the message pump.
  if (progressInterval_ > 0 && root->rowsOutput_ % progressInterval_ == 0) {
    if (root->progress_ != nullptr) root->progress_->ShowRows(root->rowsOutput_);
    // Pending window messages are delivered here, so a Cancel is seen.
    platform::PumpMessages();
    if (state_ & kStateCancelled) return false;
  }
  // Ends the run once all selected rows are out: with 3 selected, the third row gives false.
  if (options_ & kOptSelectedOnly)
    return report_ != nullptr && report_->RowSet() != nullptr &&
           root->rowsOutput_ < report_->RowSet()->SelectedCount();
  return true;
}

void CPrintJob::TakeOverPosition(CPrintJob& other) {
  // For the job itself, the layout reset below would lose the very position to be taken over.
  if (&other == this) return;
  ResetPageLayout();
  const LONG height = line_.bottom - line_.top;
  // Lines up the bottoms and keeps this job's own line height: a height of 14 against a bottom of
  // 300 gives 286 to 300. The pending mark then sends the next output below that line.
  line_.bottom = other.line_.bottom;
  line_.top = line_.bottom - height;
  state_ |= kStateLinePending;
  SelectFont(other.currentFont_);
}

// --- keep-together marks, page-break lines, checkpoints ------------------------------------

void CPrintJob::AddKeepTogether(LONG count) {
  CPrintJob* root = Root();
  std::vector<BREAKPOINT>& marks = root->keepMarks_;
  // Blocks that ended before the current line are dropped, so the front mark is the earliest one
  // that may still be open, which is the one StartPage uses.
  marks.erase(
      std::remove_if(marks.begin(), marks.end(),
                     [&](const BREAKPOINT& m) { return m.line + m.count < root->totalLines_; }),
      marks.end());
  marks.push_back({root->totalLines_, count});
}

bool CPrintJob::IsPageBreakLine() const {
  const CPrintJob* root = Root();
  // Right after a planned break totalLines_ still equals the break line. Without this test the new
  // page would break again before its first line.
  if (root->rootLinesOnPage_ <= 0) return false;
  for (LONG line : root->pageBreaks_) {
    if (line == root->totalLines_) return true;
    // The early exit relies on ascending order, which AddPageBreakLine enforces.
    if (line > root->totalLines_) break;
  }
  return false;
}

bool CPrintJob::AddPageBreakLine(LONG line) {
  CPrintJob* root = Root();
  if (!root->pageBreaks_.empty() && root->pageBreaks_.back() >= line) {
    auto* message =
        new CMessage(kStrPageBreakFailed, kMessageWarning, kStyleOk, static_cast<long>(line));
    message->Log();
    message->Display();
    root->pageBreaks_.clear();
    root->SetState(kStatePaginated, false);
    return false;
  }
  root->pageBreaks_.push_back(line);
  root->SetState(kStateRerun, true);
  return true;
}

}  // namespace pm::reportnav::print
