// The print job: construction and release, the device objects made from
// the profile for the printer, the preview hand-over, page ranges and the
// pagination pass.
#include "reports/reportnav/print/core/print_job.h"

#include <algorithm>

#include "platform/core/services.h"
#include "reports/reportnav/print/core/print_parts.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"

namespace pm::reportnav::print {

namespace {

constexpr UINT kStrNoPrinter = 6169;
constexpr UINT kStrNoPrinterInfo = 6154;
constexpr UINT kStrNoLandscape = 6167;

// Logs the message before showing it and returns the result of Display, which CreateDeviceObjects
// compares with 1 to learn whether to go on.
WORD ShowMessage(UINT id, int kind, int style, const char* argument = nullptr) {
  auto* message =
      argument != nullptr ? new CMessage(id, kind, style, argument) : new CMessage(id, kind, style);
  message->Log();
  return message->Display();
}

}  // namespace

CPrintJob::CPrintJob(report::CReport* report, CPrintJob* parent)
    : report_(report), parent_(parent) {}

CPrintJob::~CPrintJob() { Reset(); }

// Removes the sub-jobs from the back, so the one added last goes first.
void CPrintJob::DestroySubJobs() {
  while (!subJobs_.empty()) subJobs_.pop_back();
}

// Takes the job back to the state without device objects. The order matters: the preview ends
// while the sub-jobs still exist and can put their contexts back, and the sub-jobs go before the
// fonts and pens whose handles they have copied.
void CPrintJob::Reset() {
  EndPreview(true);
  while (!longStrings_.empty()) longStrings_.pop_back();
  DestroySubJobs();
  SetState(kStateSpannedParent, false);
  DeleteCheckpoints();
  // Fonts, pens and the printer context belong to the root. A sub-job that deleted its copies
  // would leave the root and the other sub-jobs with dead handles.
  if (parent_ == nullptr) {
    DeleteDeviceObjects();
    hasInfo_ = false;
    hasMode_ = false;
  }
}

void CPrintJob::DeleteCheckpoints() { checkpoints_.clear(); }

void CPrintJob::DeleteDeviceObjects() {
  if (printerDC_ != nullptr) {
    // Restoring the context takes the job's fonts and pens out of it. GDI does not delete an
    // object properly while it is selected, so this precedes the DeleteObject calls below.
    if (savedState_ != 0) RestoreDC(printerDC_, savedState_);
    savedState_ = 0;
    DeleteDC(printerDC_);
    printerDC_ = nullptr;
  }
  dc_ = nullptr;
  savedDC_ = nullptr;
  currentFont_ = nullptr;
  for (HFONT* font : {&normalFont_, &boldFont_, &headingFont_, &titleFont_, &headerFooterFont_}) {
    if (*font != nullptr) DeleteObject(*font);
    *font = nullptr;
  }
  for (HPEN& pen : pens_) {
    if (pen != nullptr) DeleteObject(pen);
    pen = nullptr;
  }
}

// Stores the choice in the root, whichever job is asked. Reset leaves printerChosen_ alone, so
// AttachPrinter still prefers this printer when the device objects are made again.
void CPrintJob::ChoosePrinter(const platform::PrinterDefaults& printer) {
  CPrintJob* root = Root();
  root->printer_ = printer;
  root->printerChosen_ = true;
  root->hasMode_ = true;
}

// Opens the printer context of the root job; a sub-job passes the call up. Answers false without a
// message for an export and before CreateDeviceObjects has set hasInfo_.
bool CPrintJob::AttachPrinter() {
  if (parent_ != nullptr) return parent_->AttachPrinter();
  if (exportTarget_ != nullptr || !hasInfo_) return false;
  if (printerDC_ != nullptr) {
    if (savedState_ != 0) {
      RestoreDC(printerDC_, savedState_);
      // The restored context no longer has the job's font selected. Without forgetting it,
      // SelectFont would take the same handle for current and skip selecting it.
      currentFont_ = nullptr;
      savedState_ = 0;
    }
    if (dc_ == printerDC_) dc_ = nullptr;
    DeleteDC(printerDC_);
    printerDC_ = nullptr;
  }
  platform::PrintingService& service = *platform::CurrentPrintingService();
  platform::PrinterDefaults defaults;
  // The defaults are needed even when another printer is chosen, because a printer named in the
  // profile comes without a device mode and borrows theirs.
  if (!service.GetDefaults(defaults)) {
    ShowMessage(kStrNoPrinter, kMessageWarning, kStyleOk);
    return false;
  }
  // The printer chosen for this job, else the one its profile names, else
  // the application's default; the device mode is the chosen printer's or
  // the default's.
  platform::PrinterDefaults printer = defaults;
  if (printerChosen_) {
    printer = printer_;
  } else {
    RtmValue stored;
    platform::PrinterDefaults named;
    // If the profile has no printer or its text does not split into names, the default printer
    // stays.
    if (GetProfileValue(kProfilePrinter, stored) && stored.AsText() != nullptr &&
        platform::SplitPrinterNames(stored.AsText(), named)) {
      named.mode = defaults.mode;
      printer = named;
    }
  }
  printerDC_ = service.CreatePrinterContext(printer);
  if (printerDC_ == nullptr) {
    ShowMessage(kStrNoPrinterInfo, kMessageWarning, kStyleOk);
    return false;
  }
  dc_ = printerDC_;
  printer_ = printer;
  hasMode_ = true;
  // Writes the printer really used into the profile row, provided there is a row and the table has
  // the column; older tables may lack it.
  if (profileTable_ != 0 && currentRow_ != 0) {
    const int column = ProfileColumnIndex(profileTable_, kProfilePrinter);
    const std::string names = platform::JoinPrinterNames(printer_);
    if (column >= 0) rtm_row_set(profileTable_, currentRow_, column, RtmValue::Text(names.c_str()));
  }
  // Saved before any font or pen of the job is selected, so that a later RestoreDC brings back a
  // context free of them. MM_TEXT then makes one unit one pixel, which the layout counts on.
  savedState_ = SaveDC(printerDC_);
  SetMapMode(printerDC_, MM_TEXT);
  return true;
}

// Applies a profile value, or the given default where the profile has none. Since the default is
// not stored, the profile still shows the setting as missing and a later default can take effect.
void CPrintJob::ApplyDefault(const char* column, RtmValue value) {
  RtmValue stored;
  if (GetProfileValue(column, stored)) {
    SetProfileValue(column, stored);
  } else {
    // A value the profile lacks is the job's own default: applied, not stored.
    std::string text;
    if (value.AsText() != nullptr) text = value.AsText();
    ApplyProfileValue(column, value.AsText() != nullptr ? RtmValue::Text(text.c_str()) : value);
  }
}

// Gives a job its settings, fonts, pens and page measures. A root builds them from profile and
// printer, in steps that depend on one another: profile, printer, options, orientation,
// resolution, margins, then fonts and templates. False means there is no printer context or the
// user declined to go on.
bool CPrintJob::CreateDeviceObjects() {
  // A sub-job takes over its parent's values as they are now, so the parent must be ready first.
  // Handles are borrowed, and Reset in a sub-job leaves them alone. Later changes in the parent do
  // not arrive by themselves.
  if (parent_ != nullptr) {
    const CPrintJob& p = *parent_;
    profileTable_ = p.profileTable_;
    currentRow_ = p.currentRow_;
    defaultRow_ = p.defaultRow_;
    dc_ = p.dc_;
    options_ = p.options_;
    reportPos_ = p.reportPos_;
    titlePos_ = p.titlePos_;
    pageNoPos_ = p.pageNoPos_;
    headerPos_ = p.headerPos_;
    footerPos_ = p.footerPos_;
    titleTemplate_ = p.titleTemplate_;
    headerTemplate_ = p.headerTemplate_;
    footerTemplate_ = p.footerTemplate_;
    pageNoTemplate_ = p.pageNoTemplate_;
    expandedTitle_ = p.expandedTitle_;
    exportTargetName_ = p.exportTargetName_;
    normalFont_ = p.normalFont_;
    boldFont_ = p.boldFont_;
    headingFont_ = p.headingFont_;
    titleFont_ = p.titleFont_;
    headerFooterFont_ = p.headerFooterFont_;
    std::copy(std::begin(p.weights_), std::end(p.weights_), std::begin(weights_));
    std::copy(std::begin(p.pens_), std::end(p.pens_), std::begin(pens_));
    std::copy(std::begin(p.penWidths_), std::end(p.penWidths_), std::begin(penWidths_));
    lineGap_ = p.lineGap_;
    cellMargin_ = p.cellMargin_;
    indentStep_ = p.indentStep_;
    normalTextHeight_ = p.normalTextHeight_;
    normalLineHeight_ = p.normalLineHeight_;
    printable_ = p.printable_;
    std::copy(std::begin(p.margins_), std::end(p.margins_), std::begin(margins_));
    std::copy(std::begin(p.unprintable_), std::end(p.unprintable_), std::begin(unprintable_));
    pxPerCmX_ = p.pxPerCmX_;
    pxPerCmY_ = p.pxPerCmY_;
    horzRes_ = p.horzRes_;
    vertRes_ = p.vertRes_;
    physWidth_ = p.physWidth_;
    physHeight_ = p.physHeight_;
    offsetX_ = p.offsetX_;
    offsetY_ = p.offsetY_;
    // For example, 0x203f in the parent becomes 0x403f here.
    if (p.options_ & kOptMasterDetail) {
      // A detail table prints tabular; the switch stays in the job.
      options_ = (options_ & ~kOptMasterDetail) | kOptTabular;
    }
    return true;
  }

  Reset();
  // Set after Reset, which clears it, and before AttachPrinter, which refuses to work without it.
  hasInfo_ = true;
  // The profile comes before the printer because AttachPrinter reads the printer's name from it.
  if (!LoadProfile()) CreateDefaultProfiles();
  if (exportTarget_ == nullptr && !AttachPrinter()) return false;

  RtmValue value;
  if (GetProfileValue(kProfileOptions, value)) {
    DWORD options = value.low;
    // A stored word without a presentation bit reads as tabular: 0x003f becomes 0x403f.
    if ((options & kOptPresentations) == 0) options |= kOptTabular;
    SetProfileValue(kProfileOptions, RtmValue::Number(static_cast<LONG>(options)));
  } else {
    options_ = kDefaultOptions;
  }

  platform::PrinterMode& mode = printer_.mode;
  if (dc_ != nullptr) {
    const bool landscape = (options_ & kOptLandscape) != 0;
    mode.fields |= platform::DM_ORIENTATION;
    mode.orientation = landscape ? platform::DMORIENT_LANDSCAPE : platform::DMORIENT_PORTRAIT;
    // If the printer refuses landscape, the user decides: OK goes on in portrait, anything else
    // ends the set-up. The bit is cleared in options_ directly, so the profile keeps the wish for
    // landscape.
    if (!platform::CurrentPrintingService()->ResetContext(dc_, mode) && landscape) {
      if (ShowMessage(kStrNoLandscape, kMessageQuestion, kStyleOkCancel) != 1) return false;
      options_ &= ~kOptLandscape;
    }
    // Read after the orientation is set, because turning the page changes these sizes.
    horzRes_ = GetDeviceCaps(dc_, HORZRES);
    vertRes_ = GetDeviceCaps(dc_, VERTRES);
    physWidth_ = GetDeviceCaps(dc_, PHYSICALWIDTH);
    physHeight_ = GetDeviceCaps(dc_, PHYSICALHEIGHT);
    offsetX_ = GetDeviceCaps(dc_, PHYSICALOFFSETX);
    offsetY_ = GetDeviceCaps(dc_, PHYSICALOFFSETY);
    // Pixels per inch become pixels per centimetre, rounded: 600 gives 236 and 300 gives 118.
    pxPerCmX_ = MulDivRound(GetDeviceCaps(dc_, LOGPIXELSX), 1000, 2540);
    pxPerCmY_ = MulDivRound(GetDeviceCaps(dc_, LOGPIXELSY), 1000, 2540);
    const LONG rightEdge = physWidth_ - horzRes_ - offsetX_;
    const LONG bottomEdge = physHeight_ - vertRes_ - offsetY_;
    // The unprintable strips in hundredths of a millimetre, the unit of the margins: 100 pixels at
    // 236 per cm are 424. The order is left, right, top, bottom, as in margins_.
    unprintable_[0] = MulDivRound(offsetX_, 1000, pxPerCmX_);
    unprintable_[1] = MulDivRound(rightEdge, 1000, pxPerCmX_);
    unprintable_[2] = MulDivRound(offsetY_, 1000, pxPerCmY_);
    unprintable_[3] = MulDivRound(bottomEdge, 1000, pxPerCmY_);
    // Light, normal and heavy pens grow with the resolution: 236 pixels per cm give 3, 5 and 9.
    // The lower limits keep lines visible on coarse devices, where 38 would give 0, 0 and 1 and
    // yields 1, 1 and 2.
    penWidths_[0] = std::max<LONG>(1, pxPerCmX_ / 65);
    penWidths_[1] = std::max<LONG>(1, pxPerCmX_ / 40);
    penWidths_[2] = std::max<LONG>(2, pxPerCmX_ * 4 / 100);
    lineGap_ = penWidths_[1];
    for (int i = 0; i < 3; ++i) pens_[i] = CreatePen(PS_SOLID, penWidths_[i], RGB(0, 0, 0));
  }

  struct PositionDefault {
    const char* column;
    WORD* field;
    WORD bits;
  };
  // Looks at the options, so it has to follow the block that settled them.
  const WORD reportDefault = (options_ & kOptMasterDetail) ? kPosLeft : kPosCentre;
  const PositionDefault positions[] = {
      {kProfileReportPosition, &reportPos_, reportDefault},
      {kProfileTitlePosition, &titlePos_, kPosCentre},
      {kProfilePageNoPosition, &pageNoPos_, static_cast<WORD>(kPosCentre | kPosBottom)},
      {kProfileHeaderPosition, &headerPos_, kPosCentre},
      {kProfileFooterPosition, &footerPos_, kPosLeft},
  };
  for (const PositionDefault& p : positions) {
    if (GetProfileValue(p.column, value)) {
      SetProfileValue(p.column, value);
    } else {
      *p.field |= p.bits;
    }
  }

  if (dc_ != nullptr) {
    // Starts from the whole printable area and moves the edges in by the margins. The four margins
    // must be applied first, since the lines below read margins_; the default of 2540 is one inch.
    printable_ = RECT{0, 0, horzRes_, vertRes_};
    ApplyDefault(kProfileLeftMargin, RtmValue::Number(2540));
    ApplyDefault(kProfileRightMargin, RtmValue::Number(2540));
    ApplyDefault(kProfileTopMargin, RtmValue::Number(2540));
    ApplyDefault(kProfileBottomMargin, RtmValue::Number(2540));
    printable_.left += MulDivRound(margins_[0], pxPerCmX_, 1000) - offsetX_;
    printable_.right -=
        MulDivRound(margins_[1], pxPerCmX_, 1000) - (physWidth_ - horzRes_ - offsetX_);
    printable_.top += MulDivRound(margins_[2], pxPerCmY_, 1000) - offsetY_;
    printable_.bottom -=
        MulDivRound(margins_[3], pxPerCmY_, 1000) - (physHeight_ - vertRes_ - offsetY_);
  }

  const std::vector<std::string> fonts = DefaultProfileFonts(SystemPrimaryLanguage());
  // The list runs normal, title, heading, header and footer, so the heading font is entry 2 and
  // the title font entry 1.
  ApplyDefault(kProfileNormalFont, RtmValue::Text(fonts[0].c_str()));
  ApplyDefault(kProfileHeadingFont, RtmValue::Text(fonts[2].c_str()));
  ApplyDefault(kProfileTitleFont, RtmValue::Text(fonts[1].c_str()));
  ApplyDefault(kProfileHeaderFooterFont, RtmValue::Text(fonts[3].c_str()));

  ApplyDefault(kProfileBorderPen, RtmValue::Number(kPenHeavy));
  ApplyDefault(kProfileHorizontalPen, RtmValue::Number(kPenLight));
  ApplyDefault(kProfileVerticalPen, RtmValue::Number(kPenLight));

  titleTemplate_ = ProfileText(kProfileTitleTemplate, LoadBrowserString(kStrTitleTemplate));
  pageNoTemplate_ = ProfileText(kProfilePageNoTemplate, LoadBrowserString(kStrPageNoTemplate));
  headerTemplate_ = ProfileText(kProfileHeaderTemplate, LoadBrowserString(kStrHeaderTemplate));
  footerTemplate_ = ProfileText(kProfileFooterTemplate, LoadBrowserString(kStrFooterTemplate));
  exportTargetName_ = ProfileText(kProfileExportTarget, "HTML");
  return true;
}

void CPrintJob::SetColumnSubset(const std::vector<WORD>& flags) {
  subset_ = flags;
  SetState(kStateColumnSubset, true);
}

// Finds the left and right edge of a column by adding up the widths in display order up to its
// position. From startX 10 with widths 50, 0 and 80, the third column spans 60 to 140. The widths
// must be settled by then, as a column not sized yet counts as -1.
bool CPrintJob::GetColumnSpan(LONG column, int startX, int& left, int& right) const {
  if (report_ == nullptr || column < 0 || static_cast<DWORD>(column) >= report_->GetColumnCount())
    return false;
  left = right = startX;
  const DWORD position = report_->PositionOfColumn(column);
  for (DWORD p = 0; p <= position; ++p) {
    left = right;
    right += ColumnWidth(static_cast<LONG>(report_->ColumnAtPosition(p)));
  }
  return true;
}

// The page breaks belong to the whole output, so a sub-job passes the call up to the root. The
// next Paginate then works them out afresh.
void CPrintJob::InvalidatePagination() {
  if (parent_ != nullptr) {
    parent_->InvalidatePagination();
    return;
  }
  pageBreaks_.clear();
  SetState(kStatePaginated, false);
}

// Finds the page breaks by running the whole output without drawing, and repeats from a checkpoint
// while the run asks for it. A finished result is kept until InvalidatePagination.
bool CPrintJob::Paginate() {
  if (state_ & kStatePaginated) return true;
  InvalidatePagination();
  if (parent_ != nullptr || GetExportTarget() != nullptr || (state_ & kStateSpannedParent))
    return true;
  const HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  SetState(kStatePaginating | kStateOutputSuppressed | kStateCheckpoints, true);
  bool result = RunOutput(nullptr);
  while (result != 0 && (state_ & kStatePaginating) && (state_ & kStateRerun)) {
    // Go on from the latest checkpoint the run has passed; without one the
    // pass starts again from the beginning (every re-run adds a later break
    // line or fails, so the loop ends).
    auto best = checkpoints_.end();
    for (auto it = checkpoints_.begin(); it != checkpoints_.end(); ++it) {
      // Relies on the checkpoints standing in output order, so the last match is the latest: with
      // checkpoints at 0, 50 and 100 lines and a run stopped at 70, the one at 50 is taken.
      if ((*it)->totalLines <= totalLines_) best = it;
    }
    // Cleared before the next run, so that the loop goes on just when that run asks again.
    SetState(kStateRerun, false);
    if (best == checkpoints_.end()) {
      checkpoints_.clear();
      result = RunOutput(nullptr);
      continue;
    }
    // Taken out before the list is cleared, which would destroy it. The other checkpoints go,
    // because the run records positions anew from here.
    std::unique_ptr<CPrintCheckpoint> kept = std::move(*best);
    checkpoints_.clear();
    checkpoints_.push_back(std::move(kept));
    result = RunOutput(checkpoints_.back().get());
  }
  SetState(kStatePaginating | kStateOutputSuppressed | kStateCheckpoints, false);
  SetState(kStatePaginated, true);
  SetCursor(previous);
  return result;
}

bool CPrintJob::PreparePreview() { return Paginate(); }

void CPrintJob::BeginPreview(HDC preview) {
  // Ending an earlier preview first puts the job's own context back into dc_. Otherwise the old
  // preview context would be saved below and come back at the end.
  EndPreview(true);
  savedDC_ = dc_;
  dc_ = preview;
  for (auto& sub : subJobs_) sub->BeginPreview(preview);
  // Set after the sub-jobs have begun, because SetState passes this bit down to them. With the bit
  // already set, their own EndPreview call would replace dc_ by a saved context they do not have
  // yet.
  SetState(kStatePreview, true);
  if (parent_ == nullptr) PrintFrame().pushHelpContext(kPreviewHelpContext);
}

// Swaps the drawing context from page to page and leaves savedDC_ untouched, so EndPreview still
// finds the original. The root alone sets the mapping, as the sub-jobs draw into the same context.
void CPrintJob::SetPreviewContext(HDC page) {
  if (!(state_ & kStatePreview) || page == nullptr) return;
  dc_ = page;
  if (parent_ == nullptr) ApplyPageMapping();
  for (auto& sub : subJobs_) sub->SetPreviewContext(page);
}

void CPrintJob::ApplyPageMapping() {
  if (dc_ == nullptr) return;
  SetMapMode(dc_, MM_TEXT);
  if (!(state_ & kStatePreview) || horzRes_ <= 0 || vertRes_ <= 0) return;
  const int width = GetDeviceCaps(dc_, HORZRES);
  const int height = GetDeviceCaps(dc_, VERTRES);
  if (width <= 0 || height <= 0 || (width == horzRes_ && height == vertRes_)) return;
  // The window takes the printer's pixels and the viewport the preview's: with 4800 against 800,
  // position 2400 lands at 400. The mode must come first, because GDI ignores the extents under
  // MM_TEXT.
  SetMapMode(dc_, MM_ANISOTROPIC);
  SetWindowExtEx(dc_, horzRes_, vertRes_, nullptr);
  SetViewportExtEx(dc_, width, height, nullptr);
}

void CPrintJob::EndPreview(bool close) {
  if (!(state_ & kStatePreview)) return;
  if (close && parent_ == nullptr) PrintWindows().closePreview();
  dc_ = savedDC_;
  savedDC_ = nullptr;
  // The sub-jobs go before the bit is cleared: SetState clears it in them too, and their
  // EndPreview would then return early without putting their contexts back.
  for (auto& sub : subJobs_) sub->EndPreview(false);
  SetState(kStatePreview, false);
  if (parent_ == nullptr) PrintFrame().popHelpContext();
}

// Zero for both ends switches the range off; any other value sets the option bit.
void CPrintJob::SetPageRange(int first, int last) {
  firstPage_ = first;
  lastPage_ = last;
  SetOption(kOptPageRange, first != 0 || last != 0);
}

// Page 0 lifts the restriction to a single page. The number itself is passed on to the sub-jobs,
// since SetState hands down bits alone.
void CPrintJob::SetTargetPage(int page) {
  targetPage_ = page;
  SetState(kStateSinglePage, page != 0);
  for (auto& sub : subJobs_) sub->SetTargetPage(page);
}

void CPrintJob::SetPreviewPage(int page) {
  SetTargetPage(page);
  // Follows the bit SetTargetPage has just set or cleared, so page 0 ends this state as well.
  SetState(kStatePreviewPage, (state_ & kStateSinglePage) != 0);
}

}  // namespace pm::reportnav::print
