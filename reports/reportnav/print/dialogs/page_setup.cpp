/*
 * Runs the page setup property sheet: three pages for layout, fonts and text, a column of buttons,
 * and a small drawing of the printed page. Pages load stored profile values into their own fields,
 * and edits stay there until the sheet's ApplyAll writes them back through the print job.
 * Meanwhile the sheet's GetProperty answers for a column by asking modified pages first, then the
 * print dialog, then the stored profile, so the drawing and samples show unsaved edits. Handlers
 * follow one pattern: update the page's field, call MarkModified, then highlight the affected part
 * of the drawing. The order matters because MarkModified refreshes controls from those fields.
 */
#include "reports/reportnav/print/dialogs/page_setup.h"

#include <algorithm>
#include <cctype>

#include "platform/core/services.h"
#include "platform/gdi/font_enum.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_menu.h"
#include "reportdata/labelmap/labelmap.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/print/core/print_parts.h"
#include "reports/reportnav/print/dialogs/print_dialog.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav::print {
namespace {

constexpr UINT kStrPageSetup = 6176;
constexpr UINT kStrPrintPreview = 6177;
constexpr COLORREF kButtonFace = RGB(240, 240, 240);
constexpr COLORREF kButtonShadow = RGB(160, 160, 160);

// Several schematic colours share one screen colour, so two items of different kinds can look
// alike; Light, Guide and Background are all the button face grey.
COLORREF ColourOf(schematic::Colour c) {
  using schematic::Colour;
  switch (c) {
    case Colour::Background:
      return kButtonFace;
    case Colour::Paper:
      return RGB(255, 255, 255);
    case Colour::Red:
      return RGB(255, 0, 0);
    case Colour::Element:
      return kButtonShadow;
    case Colour::Black:
      return RGB(0, 0, 0);
    case Colour::Normal:
      return kButtonShadow;
    case Colour::Light:
      return kButtonFace;
    case Colour::Guide:
      return kButtonFace;
    case Colour::Frame:
      return RGB(0, 0, 0);
  }
  // Reached for a value outside the listed enumerators; black keeps such an item visible.
  return RGB(0, 0, 0);
}

// LineTo leaves out the end point, so callers pass an end one past the last pixel they want, or
// start the next line there.
void Line(HDC dc, COLORREF c, int width, int x1, int y1, int x2, int y2) {
  HPEN pen = CreatePen(PS_SOLID, width, c);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  // The old pen goes back first, because GDI must not delete a pen that is still selected into a
  // device context.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void Fill(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH brush = CreateSolidBrush(c);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// The fallback is used when the sheet finds no value in any of its sources; a stored zero is
// returned as zero.
LONG Number(const CPageSetupSheet* sheet, const char* column, LONG fallback = 0) {
  RtmValue v;
  return sheet->GetProperty(column, v) ? v.AsLong() : fallback;
}

// A missing value and a value without text both come back as an empty string, so callers never
// handle a null pointer.
std::string Text(const CPageSetupSheet* sheet, const char* column) {
  RtmValue v;
  return sheet->GetProperty(column, v) && v.AsText() != nullptr ? v.AsText() : std::string();
}

// Compares face names without regard to case. The four-iterator form of equal also rejects names
// of different length, so "Arial" does not match "Arial Narrow".
bool SameFace(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The cast matters for characters above 127: tolower is undefined for negative values other
    // than EOF.
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// A sample: white, framed black, the text centred (never left of or above
// the corner) in the font, clipped inside the frame.
void PaintSample(CWnd* window, HFONT font, const std::string* text) {
  CPaintDC dc(window);
  RECT r{};
  window->GetClientRect(&r);
  Fill(dc, r, RGB(255, 255, 255));
  // The client rectangle's right and bottom lie one past the last pixel, hence the -1. The four
  // lines run round in a loop, so the corner each one leaves out is drawn by the next.
  Line(dc, RGB(0, 0, 0), 1, 0, 0, r.right - 1, 0);
  Line(dc, RGB(0, 0, 0), 1, r.right - 1, 0, r.right - 1, r.bottom - 1);
  Line(dc, RGB(0, 0, 0), 1, r.right - 1, r.bottom - 1, 0, r.bottom - 1);
  Line(dc, RGB(0, 0, 0), 1, 0, r.bottom - 1, 0, 0);
  // Null text means nothing to show and leaves the empty frame. A null font is different: the text
  // is then drawn in whatever font the device context has.
  if (text == nullptr) return;
  HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
  SIZE size{};
  GetTextExtentPoint32(dc, text->c_str(), static_cast<int>(text->size()), &size);
  // One pixel in from each edge, so that long text cannot paint over the frame.
  const RECT clip{1, 1, r.right - 1, r.bottom - 1};
  SetBkMode(dc, TRANSPARENT);
  ExtTextOut(dc, std::max<int>(0, (r.right - size.cx) / 2),
             std::max<int>(0, (r.bottom - size.cy) / 2), ETO_CLIPPED, &clip, text->c_str(),
             static_cast<UINT>(text->size()), nullptr);
  // Putting the old font back lets the pages delete their sample font between paints.
  if (old != nullptr) SelectObject(dc, old);
}

// a * b / c rounded to nearest.
LONG MulDivHmm(LONG a, LONG b, LONG c) {
  if (c == 0) return 0;
  // The product is taken in 64 bits so that large pixel counts times 1000 do not overflow. For 50
  // * 1000 / 118, 50000 + 59 divided by 118 gives 424, where plain division would give 423.
  // Negative products subtract the half instead; c is expected to be positive.
  const long long n = static_cast<long long>(a) * b;
  return static_cast<LONG>((n >= 0 ? n + c / 2 : n - c / 2) / c);
}

}  // namespace

// --- schematic ---

BOOL CPageSchematic::Create(CPageSetupSheet* sheet, const RECT& rect, UINT id) {
  sheet_ = sheet;
  return CStatic::Create("", WS_CHILD | WS_VISIBLE, rect, sheet, id);
}

// Pages may ask for a redraw before the drawing has a window, since the sheet creates it last.
// Such calls do nothing, and the first paint reads the current values anyway.
void CPageSchematic::Refresh() {
  if (GetSafeHwnd() != nullptr) InvalidateRect(nullptr);
}

// Gathers what the drawing needs through the sheet rather than the job, so unsaved edits on any
// page appear at once. Missing numbers become 0, and missing positions become 0x10, the centre
// bit.
schematic::Values CPageSchematic::ReadValues() const {
  schematic::Values v;
  if (sheet_ == nullptr) return v;
  v.options = static_cast<DWORD>(Number(sheet_, kProfileOptions));
  v.left = Number(sheet_, kProfileLeftMargin);
  v.top = Number(sheet_, kProfileTopMargin);
  v.right = Number(sheet_, kProfileRightMargin);
  v.bottom = Number(sheet_, kProfileBottomMargin);
  v.titleTemplate = Text(sheet_, kProfileTitleTemplate);
  v.headerTemplate = Text(sheet_, kProfileHeaderTemplate);
  v.footerTemplate = Text(sheet_, kProfileFooterTemplate);
  v.pageNoTemplate = Text(sheet_, kProfilePageNoTemplate);
  v.titlePosition = static_cast<WORD>(Number(sheet_, kProfileTitlePosition, 0x10));
  v.headerPosition = static_cast<WORD>(Number(sheet_, kProfileHeaderPosition, 0x10));
  v.footerPosition = static_cast<WORD>(Number(sheet_, kProfileFooterPosition, 0x10));
  v.pageNoPosition = static_cast<WORD>(Number(sheet_, kProfilePageNoPosition, 0x10));
  v.reportPosition = static_cast<WORD>(Number(sheet_, kProfileReportPosition, 0x10));
  v.borderPen = Number(sheet_, kProfileBorderPen);
  v.horizontalPen = Number(sheet_, kProfileHorizontalPen);
  v.verticalPen = Number(sheet_, kProfileVerticalPen);
  // The title block is as high as the title font's "X" on the printer.
  CPrintJob* job = sheet_->Job();
  // The height needs a live printer context, a title font and a positive resolution; without them
  // titleHeight keeps its default.
  if (job != nullptr && job->DeviceContext() != nullptr && job->TitleFont() != nullptr &&
      job->PixelsPerCmY() > 0) {
    HDC dc = job->DeviceContext();
    HGDIOBJ old = SelectObject(dc, job->TitleFont());
    SIZE size{};
    GetTextExtentPoint32(dc, "X", 1, &size);
    SelectObject(dc, old);
    // Pixels times 1000 over pixels per centimetre gives thousandths of a centimetre. A 59-pixel
    // "X" at 118 pixels per centimetre becomes 500, or 5 mm.
    v.titleHeight = schematic::TitleHeight(MulDivHmm(size.cy, 1000, job->PixelsPerCmY()));
  }
  return v;
}

void CPageSchematic::OnPaint() {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  const SIZE size{client.right - client.left, client.bottom - client.top};
  // Values are read afresh on each paint, so invalidating the window is enough to update it. Items
  // are drawn in list order and later ones cover earlier ones.
  for (const schematic::Item& item : schematic::Layout(ReadValues(), highlight_, size)) {
    const COLORREF c = ColourOf(item.colour);
    const RECT& r = item.rect;
    switch (item.kind) {
      case schematic::Item::Fill:
        Fill(dc, r, c);
        break;
      case schematic::Item::Line:
        Line(dc, c, 1, r.left, r.top, r.right, r.bottom);
        break;
      case schematic::Item::Outline:
        // The sides run clockwise from the top left, each starting on the corner that the previous
        // LineTo left out.
        Line(dc, c, 1, r.left, r.top, r.right, r.top);
        Line(dc, c, 1, r.right, r.top, r.right, r.bottom);
        Line(dc, c, 1, r.right, r.bottom, r.left, r.bottom);
        Line(dc, c, 1, r.left, r.bottom, r.left, r.top);
        break;
    }
  }
}

// --- line sample ---

void CLinePicture::OnPaint() {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  Fill(dc, client, RGB(255, 255, 255));
  const int y = (client.bottom - client.top) / 2;
  const int end = client.right - 1;
  if (weight_ == 1)
    Line(dc, kButtonFace, 1, 0, y, end, y);
  else if (weight_ == 2)
    Line(dc, RGB(0, 0, 0), 1, 0, y, end, y);
  else if (weight_ == 3)
    Line(dc, RGB(0, 0, 0), 2, 0, y, end, y);
}

// --- margin box ---

const pm::platform::ui::MessageMap* CMarginBox::GetMessageMap() const {
  using pm::platform::ui::OnMessageEntry;
  static const pm::platform::ui::MessageMap map{
      CStatic::GetMessageMap(),
      {OnMessageEntry(controls::WM_SPIN_UP, &CMarginBox::OnSpinUp),
       OnMessageEntry(controls::WM_SPIN_DOWN, &CMarginBox::OnSpinDown)}};
  return &map;
}

// Sets the limits and creates the child controls on the first call; a later call reuses them and
// replaces the value and limits. The box must have its window by then, because the children are
// laid out from its client area.
void CMarginBox::Init(int id, CPageSetupPage* owner, LONG value, LONG minimum, LONG maximum) {
  id_ = id;
  owner_ = owner;
  minimum_ = minimum;
  maximum_ = maximum;
  error_ = false;
  if (edit_.GetSafeHwnd() == nullptr) {
    RECT client{};
    GetClientRect(&client);
    // The spin button is a square at the right end. In a 60 by 20 box it covers x 40 to 60 and the
    // edit field x 1 to 39.
    const LONG side = client.bottom - client.top;
    const RECT editRect{client.left + 1, client.top + 1, client.right - side - 1,
                        client.bottom - 1};
    const RECT spinRect{client.right - side, client.top, client.right, client.bottom};
    edit_.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, editRect, this,
                 IDC_MARGIN_EDIT);
    spin_.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, spinRect, this, IDC_MARGIN_SPIN);
    spin_.SetBuddy(this);
  }
  value_ = value;
  Show();
}

// Loading a value this way clears a pending error and does not notify the owner, so showing stored
// settings does not mark the page modified.
void CMarginBox::SetValue(LONG value) {
  value_ = value;
  error_ = false;
  Show();
}

void CMarginBox::Show() { edit_.SetWindowText(FormatMargin(value_).c_str()); }

// Reports the rejected text and returns the focus to the field. It relies on error_, which Accept
// sets, and does not parse the text again, so it is true for a box whose text was never refused.
bool CMarginBox::Validate() {
  if (!error_) return true;
  const std::string text = edit_.GetWindowText();
  auto* message = new CMessage(kMsgMarginInvalid, kMessageWarning, 2, text.c_str());
  message->Log();
  message->Display();
  edit_.SetFocus();
  return false;
}

// Typed text is judged when the edit field loses the focus, not at each keystroke, so half-typed
// numbers raise no message.
BOOL CMarginBox::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_MARGIN_EDIT && HIWORD(wParam) == EN_KILLFOCUS) {
    Accept();
    return TRUE;
  }
  return CStatic::OnCommand(wParam, lParam);
}

// Takes over the typed margin if it parses and lies within the limits; otherwise value_ keeps the
// last good number while the field still shows the bad text.
void CMarginBox::Accept() {
  const std::optional<LONG> typed = ParseMargin(edit_.GetWindowText());
  if (typed && MarginInRange(*typed, minimum_, maximum_)) {
    value_ = *typed;
    error_ = false;
    // Writes the value back in its standard form, which may differ from what was typed.
    Show();
    Changed();
    return;
  }
  if (!error_) {
    // The flag is set before Validate, which would otherwise return at once. It also keeps the
    // message from repeating if showing it or moving the focus ends in another EN_KILLFOCUS.
    error_ = true;
    Validate();
  }
}

// Both messages are sent, not posted, so the page has finished with them on return. The first
// highlights this margin and adjusts the opposite box's maximum; the second stores the value.
void CMarginBox::Changed() {
  if (owner_ == nullptr) return;
  owner_->SendMessage(WM_MARGIN_ACTIVE, static_cast<WPARAM>(id_), 0);
  owner_->SendMessage(WM_MARGIN_CHANGED, static_cast<WPARAM>(id_), 0);
}

LRESULT CMarginBox::OnSpinUp(WPARAM, LPARAM) {
  // While the field holds refused text, a step would start from the older value_ and overwrite
  // what the user typed, so the button just beeps.
  if (error_) {
    MessageBeep(0);
    return 0;
  }
  // An empty result means there is no further step within the limit; the value stays and the owner
  // hears nothing.
  if (const std::optional<LONG> next = SpinMarginUp(value_, maximum_)) {
    value_ = *next;
    Show();
    Changed();
  }
  return 0;
}

LRESULT CMarginBox::OnSpinDown(WPARAM, LPARAM) {
  if (error_) {
    MessageBeep(0);
    return 0;
  }
  // Mirrors the upward step, but is bounded by the minimum, which for a layout page comes from the
  // printer's unprintable edge.
  if (const std::optional<LONG> next = SpinMarginDown(value_, minimum_)) {
    value_ = *next;
    Show();
    Changed();
  }
  return 0;
}

// --- pages ---

CPageSetupPage::CPageSetupPage(UINT templateId, HelpId helpContext)
    : CPropertyPage(templateId), helpContext_(helpContext) {}

// By default a page offers no value, which sends the sheet on to its next source.
bool CPageSetupPage::GetProperty(const char*, RtmValue&) const { return false; }

// The sheet's UpdateButtons also resets the layout page's controls from its fields. Handlers must
// therefore copy a control's state into the field before calling this, or the user's click is
// undone.
void CPageSetupPage::MarkModified(bool on) {
  modified_ = on;
  if (sheet_ != nullptr) sheet_->UpdateButtons();
}

// Controls are filled again on each activation, because another page may have changed something
// this one displays, such as the font of the text sample.
BOOL CPageSetupPage::OnSetActive() {
  CPropertyPage::OnSetActive();
  ShowSettings();
  if (sheet_ != nullptr) {
    sheet_->UpdateButtons();
    sheet_->SetHelpContext(helpContext_);
  }
  return TRUE;
}

void CPageSetupPage::Highlight(DWORD bits) {
  if (sheet_ == nullptr) return;
  sheet_->Schematic().SetHighlight(bits);
  sheet_->Schematic().Refresh();
}

CLayoutPage::CLayoutPage() : CPageSetupPage(IDD_PAGE_LAYOUT, kLayoutHelp) {}

const pm::platform::ui::MessageMap* CLayoutPage::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  using pm::platform::ui::OnMessageEntry;
  static const pm::platform::ui::MessageMap map{
      CPageSetupPage::GetMessageMap(),
      {OnControlEntry(IDC_LAYOUT_LINE, CBN_SELCHANGE, &CLayoutPage::OnLineChange),
       OnControlEntry(IDC_LAYOUT_OMIT, BN_CLICKED, &CLayoutPage::OnWeight),
       OnControlEntry(IDC_LAYOUT_LIGHT, BN_CLICKED, &CLayoutPage::OnWeight),
       OnControlEntry(IDC_LAYOUT_NORMAL, BN_CLICKED, &CLayoutPage::OnWeight),
       OnControlEntry(IDC_LAYOUT_HEAVY, BN_CLICKED, &CLayoutPage::OnWeight),
       OnControlEntry(IDC_LAYOUT_PORTRAIT, BN_CLICKED, &CLayoutPage::OnOrientation),
       OnControlEntry(IDC_LAYOUT_LANDSCAPE, BN_CLICKED, &CLayoutPage::OnOrientation),
       OnControlEntry(IDC_LAYOUT_LEFT, BN_CLICKED, &CLayoutPage::OnPosition),
       OnControlEntry(IDC_LAYOUT_CENTER, BN_CLICKED, &CLayoutPage::OnPosition),
       OnControlEntry(IDC_LAYOUT_RIGHT, BN_CLICKED, &CLayoutPage::OnPosition),
       OnMessageEntry(WM_MARGIN_ACTIVE, &CLayoutPage::OnMarginActive),
       OnMessageEntry(WM_MARGIN_CHANGED, &CLayoutPage::OnMarginChanged)}};
  return &map;
}

// Ids other than the three named fall back to the left box, so the result is always a valid
// reference.
CMarginBox& CLayoutPage::Box(int id) {
  switch (id) {
    case IDC_LAYOUT_TOP:
      return top_;
    case IDC_LAYOUT_BOTTOM:
      return bottom_;
    case IDC_LAYOUT_RIGHT_MARGIN:
      return right_;
    default:
      return left_;
  }
}

void CLayoutPage::LoadSettings() {
  weights_[0] = static_cast<WORD>(Number(sheet_, kProfileBorderPen));
  weights_[1] = static_cast<WORD>(Number(sheet_, kProfileHorizontalPen));
  weights_[2] = static_cast<WORD>(Number(sheet_, kProfileVerticalPen));
  // Read past the page's own unsaved values: Restore reloads what is stored.
  const bool was = modified_;
  modified_ = false;
  margins_[0] = Number(sheet_, kProfileLeftMargin);
  margins_[1] = Number(sheet_, kProfileTopMargin);
  margins_[2] = Number(sheet_, kProfileRightMargin);
  margins_[3] = Number(sheet_, kProfileBottomMargin);
  position_ = static_cast<WORD>(Number(sheet_, kProfileReportPosition, 0x10));
  options_ = static_cast<DWORD>(Number(sheet_, kProfileOptions));
  (void)was;
  // Master-detail reports are pinned to the left: 4 is the left bit, and UpdateState disables the
  // three position buttons to match.
  if (options_ & kOptMasterDetail) position_ = 4;
  UpdateState();
  MarkModified(false);
}

// Shows the weight of the line kind chosen in the list: 0 border, 1 row dividers, 2 column
// dividers. The weight, 0 to 3, is also the index of its button in kIds.
void CLayoutPage::ShowWeight() {
  if (current_ < 0 || current_ > 2) return;
  static constexpr int kIds[4] = {IDC_LAYOUT_OMIT, IDC_LAYOUT_LIGHT, IDC_LAYOUT_NORMAL,
                                  IDC_LAYOUT_HEAVY};
  for (int w = 0; w < 4; ++w) CheckDlgButton(kIds[w], weights_[current_] == w ? 1 : 0);
  // Shifting relies on the border, row divider and column divider bits being neighbours in that
  // order: current_ 2 gives kBorder << 2.
  Highlight(schematic::kBorder << current_);
}

void CLayoutPage::ShowSettings() {
  if (GetSafeHwnd() == nullptr) return;
  ShowWeight();
  left_.SetValue(margins_[0]);
  top_.SetValue(margins_[1]);
  right_.SetValue(margins_[2]);
  bottom_.SetValue(margins_[3]);
  UpdateState();
}

// Sets the orientation and position buttons from options_ and position_. It runs on each
// MarkModified of any page, so it must not read the controls or mark anything itself.
void CLayoutPage::UpdateState() {
  if (GetSafeHwnd() == nullptr) return;
  CheckRadioButton(IDC_LAYOUT_PORTRAIT, IDC_LAYOUT_LANDSCAPE,
                   (options_ & kOptLandscape) ? IDC_LAYOUT_LANDSCAPE : IDC_LAYOUT_PORTRAIT);
  // The position is a bit set shared with the text page: 4 left, 8 right, 0x10 centre.
  CheckDlgButton(IDC_LAYOUT_LEFT, (position_ & 4) ? 1 : 0);
  CheckDlgButton(IDC_LAYOUT_CENTER, (position_ & 0x10) ? 1 : 0);
  CheckDlgButton(IDC_LAYOUT_RIGHT, (position_ & 8) ? 1 : 0);
  const BOOL free = (options_ & kOptMasterDetail) ? FALSE : TRUE;
  for (int id : {IDC_LAYOUT_LEFT, IDC_LAYOUT_CENTER, IDC_LAYOUT_RIGHT})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(free);
}

bool CLayoutPage::GetProperty(const char* column, RtmValue& value) const {
  // An unmodified page stays silent so that the print dialog or the stored profile can answer
  // instead of a copy held here.
  if (!modified_) return false;
  // Wrapped in a string so that the comparisons below go by content, not by pointer.
  const std::string c = column;
  LONG n = 0;
  if (c == kProfileBorderPen)
    n = weights_[0];
  else if (c == kProfileHorizontalPen)
    n = weights_[1];
  else if (c == kProfileVerticalPen)
    n = weights_[2];
  else if (c == kProfileOptions)
    n = static_cast<LONG>(options_);
  else if (c == kProfileLeftMargin)
    n = margins_[0];
  else if (c == kProfileTopMargin)
    n = margins_[1];
  else if (c == kProfileRightMargin)
    n = margins_[2];
  else if (c == kProfileBottomMargin)
    n = margins_[3];
  else if (c == kProfileReportPosition)
    n = position_;
  else
    return false;
  value = RtmValue::Number(n);
  return true;
}

// Writes all nine values, changed or not. It stops at the first refusal, leaving earlier ones
// stored and the page still modified so that a later attempt writes them again.
bool CLayoutPage::SaveSettings() {
  if (!modified_ || job_ == nullptr) return true;
  const std::pair<const char*, LONG> values[] = {
      {kProfileBorderPen, weights_[0]},    {kProfileHorizontalPen, weights_[1]},
      {kProfileVerticalPen, weights_[2]},  {kProfileLeftMargin, margins_[0]},
      {kProfileTopMargin, margins_[1]},    {kProfileRightMargin, margins_[2]},
      {kProfileBottomMargin, margins_[3]}, {kProfileOptions, static_cast<LONG>(options_)},
      {kProfileReportPosition, position_}};
  for (const auto& [column, n] : values)
    if (!job_->SetProfileValue(column, RtmValue::Number(n))) return false;
  MarkModified(false);
  return true;
}

// Returning FALSE keeps the page in front while a margin box holds refused text; the first such
// box shows its message and takes the focus.
BOOL CLayoutPage::OnKillActive() {
  for (CMarginBox* box : {&left_, &top_, &right_, &bottom_})
    if (!box->Validate()) return FALSE;
  return TRUE;
}

// Settings are loaded first because the line list depends on options_ and the margin boxes on
// margins_. The page size must also be known before Init, which derives each maximum from it.
BOOL CLayoutPage::OnInitDialog() {
  CPageSetupPage::OnInitDialog();
  LoadSettings();
  static constexpr int kSamples[3] = {1103, 1104, 1105};
  for (int i = 0; i < 3; ++i) {
    samples_[i].SubclassDlgItem(kSamples[i], this);
    // The three sample boxes show weights 1 to 3; weight 0, no line, has no sample.
    samples_[i].SetWeight(static_cast<WORD>(i + 1));
  }
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_LAYOUT_LINE))) {
    list->ResetContent();
    list->SetItemData(list->AddString(LoadBrowserString(kStrBorder).c_str()), 0);
    list->SetItemData(list->AddString(LoadBrowserString(kStrRowDividers).c_str()), 1);
    // Indented reports are not offered column dividers. The kind is kept as item data, so handlers
    // need not care which entries are in the list.
    if (!(options_ & kOptIndented))
      list->SetItemData(list->AddString(LoadBrowserString(kStrColumnDividers).c_str()), 2);
    list->SetCurSel(0);
  }
  current_ = 0;
  left_.SubclassDlgItem(IDC_LAYOUT_LEFT_MARGIN, this);
  top_.SubclassDlgItem(IDC_LAYOUT_TOP, this);
  right_.SubclassDlgItem(IDC_LAYOUT_RIGHT_MARGIN, this);
  bottom_.SubclassDlgItem(IDC_LAYOUT_BOTTOM, this);
  if (job_ != nullptr && job_->PixelsPerCmX() > 0 && job_->PixelsPerCmY() > 0) {
    const RECT& area = job_->PrintableArea();
    // Page sizes use the margins' unit, 1000 to the centimetre. An area 2478 pixels wide at 118
    // pixels per centimetre gives 21000, or 21 cm.
    pageWidth_ = MulDivHmm(area.right - area.left, 1000, job_->PixelsPerCmX());
    pageHeight_ = MulDivHmm(area.bottom - area.top, 1000, job_->PixelsPerCmY());
  }
  // The side numbers here run left, right, top, bottom, while margins_ runs left, top, right,
  // bottom; hence minimum(2) beside margins_[1].
  auto minimum = [&](int side) { return job_ != nullptr ? job_->UnprintableMargin(side) : 0; };
  // Each maximum leaves at least 100 units, 1 mm, between opposite margins. With a width of 21000
  // and a right margin of 1000, the left one may reach 19900.
  left_.Init(IDC_LAYOUT_LEFT_MARGIN, this, margins_[0], minimum(0), pageWidth_ - margins_[2] - 100);
  top_.Init(IDC_LAYOUT_TOP, this, margins_[1], minimum(2), pageHeight_ - margins_[3] - 100);
  right_.Init(IDC_LAYOUT_RIGHT_MARGIN, this, margins_[2], minimum(1),
              pageWidth_ - margins_[0] - 100);
  bottom_.Init(IDC_LAYOUT_BOTTOM, this, margins_[3], minimum(3), pageHeight_ - margins_[1] - 100);
  ShowWeight();
  UpdateState();
  return TRUE;
}

void CLayoutPage::OnLineChange() {
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_LAYOUT_LINE));
  const int i = list != nullptr ? list->GetCurSel() : -1;
  if (i < 0) return;
  current_ = static_cast<int>(list->GetItemData(i));
  ShowWeight();
}

// No button among light, normal and heavy checked means omit, weight 0. The weight goes to the
// line kind selected in the list.
void CLayoutPage::OnWeight() {
  if (current_ < 0) return;
  WORD w = 0;
  if (IsDlgButtonChecked(IDC_LAYOUT_LIGHT))
    w = 1;
  else if (IsDlgButtonChecked(IDC_LAYOUT_NORMAL))
    w = 2;
  else if (IsDlgButtonChecked(IDC_LAYOUT_HEAVY))
    w = 3;
  weights_[current_] = w;
  MarkModified(true);
  Highlight(schematic::kBorder << current_);
}

void CLayoutPage::OnOrientation() {
  // The option is changed before MarkModified, whose refresh sets both radio buttons from
  // options_.
  options_ = IsDlgButtonChecked(IDC_LAYOUT_PORTRAIT) ? (options_ & ~kOptLandscape)
                                                     : (options_ | kOptLandscape);
  MarkModified(true);
  Highlight(schematic::kFrame);
}

void CLayoutPage::OnPosition() {
  // Exactly one bit results: left is tested first, then right, and centre is what remains.
  position_ = IsDlgButtonChecked(IDC_LAYOUT_LEFT)    ? 4
              : IsDlgButtonChecked(IDC_LAYOUT_RIGHT) ? 8
                                                     : 0x10;
  MarkModified(true);
  Highlight(schematic::kBorder);
}

// Moves the limit of the opposite box, since the two margins share the page. With a height of
// 28000 and a top margin of 2500, the bottom one may now reach 25400.
LRESULT CLayoutPage::OnMarginActive(WPARAM id, LPARAM) {
  switch (static_cast<int>(id)) {
    case IDC_LAYOUT_TOP:
      Highlight(schematic::kTopMargin);
      bottom_.SetMaximum(pageHeight_ - top_.Value() - 100);
      break;
    case IDC_LAYOUT_BOTTOM:
      Highlight(schematic::kBottomMargin);
      top_.SetMaximum(pageHeight_ - bottom_.Value() - 100);
      break;
    case IDC_LAYOUT_LEFT_MARGIN:
      Highlight(schematic::kLeftMargin);
      right_.SetMaximum(pageWidth_ - left_.Value() - 100);
      break;
    case IDC_LAYOUT_RIGHT_MARGIN:
      Highlight(schematic::kRightMargin);
      left_.SetMaximum(pageWidth_ - right_.Value() - 100);
      break;
  }
  return 0;
}

LRESULT CLayoutPage::OnMarginChanged(WPARAM id, LPARAM) {
  const int side = static_cast<int>(id);
  const int index = side == IDC_LAYOUT_LEFT_MARGIN    ? 0
                    : side == IDC_LAYOUT_TOP          ? 1
                    : side == IDC_LAYOUT_RIGHT_MARGIN ? 2
                                                      : 3;
  // Copies the accepted value from the box, because GetProperty and SaveSettings read margins_ and
  // not the controls.
  margins_[index] = Box(side).Value();
  MarkModified(true);
  if (sheet_ != nullptr) sheet_->Schematic().Refresh();
  return 0;
}

// --- fonts page ---

namespace {
struct FontRow {
  UINT name;
  const char* column;
  DWORD highlight;
};
// The row number doubles as the index into records_ and as item data in the element list, so the
// order must match in all three. Headers, footers and page numbers share one font and light up
// together.
constexpr FontRow kFontRows[4] = {{kStrTitleElement, kProfileTitleFont, schematic::kTitle},
                                  {kStrColumnHeadings, kProfileHeadingFont, schematic::kHeadings},
                                  {kStrHeadersAndFooters, kProfileHeaderFooterFont,
                                   schematic::kHeader | schematic::kFooter | schematic::kPageNo},
                                  {kStrBodyText, kProfileNormalFont, schematic::kValues}};

// Called back once per font, with data pointing to the family list. Faces that differ only in case
// are merged into one family, which keeps the type of the first font seen. Returning 1 continues
// the enumeration, also for skipped fonts.
int CollectFamily(const ENUMLOGFONTEX* font, const NEWTEXTMETRICEX* metrics, DWORD type,
                  LPARAM data) {
  auto* families = reinterpret_cast<std::vector<CFontPage::Family>*>(data);
  // Fonts that are neither raster nor TrueType are left out of the list.
  if (!(type & (RASTER_FONTTYPE | TRUETYPE_FONTTYPE))) return 1;
  const std::string face = font->elfLogFont.lfFaceName;
  auto same = [&](const CFontPage::Family& f) { return SameFace(f.face, face); };
  auto it = std::find_if(families->begin(), families->end(), same);
  if (it == families->end()) {
    families->push_back({face, type, {}});
    // push_back may move the vector's storage, so the iterator is taken again.
    it = families->end() - 1;
  }
  if (!(type & TRUETYPE_FONTTYPE)) {
    // The printer's height in points (the metrics are in its pixels).
    const int height =
        metrics != nullptr ? metrics->ntmTm.tm.tmHeight - metrics->ntmTm.tm.tmInternalLeading : 0;
    it->heights.push_back(height);
  }
  return 1;
}
}  // namespace

void CFontSample::OnPaint() {
  // Without a usable font the frame stays empty rather than showing the name in a default font
  // that would mislead.
  if (page_ == nullptr || page_->SampleFont() == nullptr || page_->CurrentIndex() < 0) {
    PaintSample(this, nullptr, nullptr);
    return;
  }
  const std::string text = LoadBrowserString(kFontRows[page_->CurrentIndex()].name);
  PaintSample(this, page_->SampleFont(), &text);
}

CFontPage::CFontPage() : CPageSetupPage(IDD_PAGE_FONTS, kFontsHelp) {}

// The page owns font_; UpdateSample replaces it during use and this releases the last one.
CFontPage::~CFontPage() {
  if (font_ != nullptr) DeleteObject(font_);
}

const pm::platform::ui::MessageMap* CFontPage::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CPageSetupPage::GetMessageMap(),
      {OnControlEntry(IDC_FONT_ELEMENT, CBN_SELCHANGE, &CFontPage::SelectElement),
       OnControlEntry(IDC_FONT_FACE, CBN_SELCHANGE, &CFontPage::OnFace),
       OnControlEntry(IDC_FONT_SIZE, CBN_SELCHANGE, &CFontPage::Store),
       OnControlEntry(IDC_FONT_BOLD, BN_CLICKED, &CFontPage::Store),
       OnControlEntry(IDC_FONT_ITALIC, BN_CLICKED, &CFontPage::Store),
       OnControlEntry(IDC_FONT_UNDERLINE, BN_CLICKED, &CFontPage::Store)}};
  return &map;
}

// Reads straight from the job, so Restore bypasses unsaved edits. The face list must be filled
// beforehand, because each record stores its face as an index into that list.
void CFontPage::LoadSettings() {
  auto* faces =
      GetSafeHwnd() != nullptr ? static_cast<CComboBox*>(GetDlgItem(IDC_FONT_FACE)) : nullptr;
  for (int i = 0; i < 4; ++i) {
    Record& r = records_[i];
    RtmValue v;
    r.spec =
        job_ != nullptr && job_->GetProfileValue(kFontRows[i].column, v) && v.AsText() != nullptr
            ? v.AsText()
            : std::string();
    std::string face;
    // Cleared first so that a spec which cannot be parsed leaves no size or flags from the
    // previous load.
    r.size = r.flags = 0;
    ParseFontSpec(r.spec.c_str(), face, r.size, r.flags);
    // Stays -1 when the stored face is not in the printer's list. The spec itself is kept, so such
    // a font is not lost by merely opening the page.
    r.face = -1;
    if (faces != nullptr)
      for (int k = 0; k < faces->GetCount(); ++k)
        if (std::string name; faces->GetLBText(k, name) >= 0 && SameFace(name, face)) r.face = k;
  }
  MarkModified(false);
}

void CFontPage::ShowSettings() {
  if (GetSafeHwnd() != nullptr) SelectElement();
}

bool CFontPage::GetProperty(const char* column, RtmValue& value) const {
  if (!modified_) return false;
  for (int i = 0; i < 4; ++i)
    if (std::string(column) == kFontRows[i].column) {
      value = RtmValue::Text(records_[i].spec.c_str());
      return true;
    }
  return false;
}

// All four specs are written once any one has changed. A refusal stops the loop and leaves the
// page marked modified.
bool CFontPage::SaveSettings() {
  if (!modified_ || job_ == nullptr) return true;
  for (int i = 0; i < 4; ++i)
    if (!job_->SetProfileValue(kFontRows[i].column, RtmValue::Text(records_[i].spec.c_str())))
      return false;
  MarkModified(false);
  return true;
}

BOOL CFontPage::OnInitDialog() {
  CPageSetupPage::OnInitDialog();
  sample_.SubclassDlgItem(IDC_FONT_SAMPLE, this);
  sample_.SetPage(this);
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_FONT_ELEMENT))) {
    list->ResetContent();
    for (int i = 0; i < 4; ++i)
      list->SetItemData(list->AddString(LoadBrowserString(kFontRows[i].name).c_str()), i);
    list->SetCurSel(0);
  }
  // Families come from the printer's device context, not the screen's, so the list holds what the
  // printer offers. Without a job or context it is empty.
  families_.clear();
  if (job_ != nullptr && job_->DeviceContext() != nullptr) {
    LOGFONT all{};
    // With this character set and an empty face name, the enumeration covers fonts of all
    // character sets.
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesEx(job_->DeviceContext(), &all, &CollectFamily,
                       reinterpret_cast<LPARAM>(&families_), 0);
  }
  if (auto* faces = static_cast<CComboBox*>(GetDlgItem(IDC_FONT_FACE))) {
    faces->ResetContent();
    // Item data carries the index into families_, so the list's own order need not match the
    // vector's.
    for (size_t i = 0; i < families_.size(); ++i)
      faces->SetItemData(faces->AddString(families_[i].face.c_str()), i);
  }
  LoadSettings();
  SelectElement();
  return TRUE;
}

// Loads the chosen element's record into the controls without marking the page modified. The face
// is selected before FillSizes, which reads the selection to know which family's sizes to list.
void CFontPage::SelectElement() {
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_FONT_ELEMENT));
  const int i = list != nullptr ? list->GetCurSel() : -1;
  if (i < 0) return;
  current_ = static_cast<int>(list->GetItemData(i));
  const Record& r = records_[current_];
  CheckDlgButton(IDC_FONT_BOLD, (r.flags & kFontBold) ? 1 : 0);
  CheckDlgButton(IDC_FONT_ITALIC, (r.flags & kFontItalic) ? 1 : 0);
  CheckDlgButton(IDC_FONT_UNDERLINE, (r.flags & kFontUnderline) ? 1 : 0);
  auto* faces = static_cast<CComboBox*>(GetDlgItem(IDC_FONT_FACE));
  if (r.face >= 0 && faces != nullptr) {
    faces->SetCurSel(r.face);
    faceIndex_ = r.face;
    // Record sizes are in tenths of a point while the list holds whole points, so 120 looks for
    // 12.
    FillSizes(r.size / 10);
  } else {
    if (faces != nullptr) faces->SetCurSel(-1);
    if (auto* sizes = static_cast<CComboBox*>(GetDlgItem(IDC_FONT_SIZE))) sizes->ResetContent();
    // With an unknown face both remembered indexes are reset, so the next face picked counts as a
    // change in OnFace.
    faceIndex_ = sizeIndex_ = -1;
  }
  UpdateSample();
  Highlight(kFontRows[current_].highlight);
}

// Rebuilds the size list for the selected face: a fixed set for TrueType, the enumerated heights
// otherwise. A wanted size of 0 leaves nothing selected.
void CFontPage::FillSizes(int wantedPoints) {
  auto* sizes = static_cast<CComboBox*>(GetDlgItem(IDC_FONT_SIZE));
  auto* faces = static_cast<CComboBox*>(GetDlgItem(IDC_FONT_FACE));
  if (sizes == nullptr || faces == nullptr) return;
  sizes->ResetContent();
  sizeIndex_ = -1;
  const int face = faces->GetCurSel();
  if (face < 0) return;
  const Family& family = families_[faces->GetItemData(face)];
  std::vector<int> numbers;
  if (family.type & TRUETYPE_FONTTYPE)
    numbers.assign(std::begin(kTrueTypeSizes), std::end(kTrueTypeSizes));
  else
    numbers = family.heights;
  for (int n : numbers) sizes->SetItemData(sizes->AddString(std::to_string(n).c_str()), n);
  if (wantedPoints > 0) {
    // The position found in numbers is used directly as the list position, so the size list has to
    // keep the order in which entries were added.
    sizeIndex_ = NearestSizeIndex(numbers, wantedPoints);
    sizes->SetCurSel(sizeIndex_);
  }
}

void CFontPage::OnFace() {
  auto* faces = static_cast<CComboBox*>(GetDlgItem(IDC_FONT_FACE));
  auto* sizes = static_cast<CComboBox*>(GetDlgItem(IDC_FONT_SIZE));
  const int face = faces != nullptr ? faces->GetCurSel() : -1;
  // Picking the same face again changes nothing, and returning here keeps the size list and
  // selection as they are.
  if (face < 0 || face == faceIndex_) return;
  faceIndex_ = face;
  // The old size is read before FillSizes empties the list, so the new face starts at the nearest
  // size it has. With no earlier size, 10 points is the target.
  const int wanted = sizes != nullptr && sizeIndex_ >= 0 && sizeIndex_ < sizes->GetCount()
                         ? static_cast<int>(sizes->GetItemData(sizeIndex_))
                         : 10;
  FillSizes(wanted);
  Store();
}

// Builds the record from the controls after any change of face, size or style. Without both a face
// and a size, the spec is left alone and the page is not marked modified.
void CFontPage::Store() {
  if (current_ < 0) return;
  auto* faces = static_cast<CComboBox*>(GetDlgItem(IDC_FONT_FACE));
  auto* sizes = static_cast<CComboBox*>(GetDlgItem(IDC_FONT_SIZE));
  Record& r = records_[current_];
  const int face = faces != nullptr ? faces->GetCurSel() : -1;
  const int size = sizes != nullptr ? sizes->GetCurSel() : -1;
  sizeIndex_ = size;
  if (face >= 0) {
    r.face = face;
    if (size >= 0) {
      // List sizes are whole points and the spec wants tenths: 12 is stored as 120.
      r.size = static_cast<int>(sizes->GetItemData(size)) * 10;
      r.flags = (IsDlgButtonChecked(IDC_FONT_BOLD) ? kFontBold : 0) |
                (IsDlgButtonChecked(IDC_FONT_ITALIC) ? kFontItalic : 0) |
                (IsDlgButtonChecked(IDC_FONT_UNDERLINE) ? kFontUnderline : 0);
      std::string name;
      faces->GetLBText(face, name);
      r.spec = MakeFontSpec(name, r.size, r.flags);
      MarkModified(true);
    }
  }
  UpdateSample();
  Highlight(kFontRows[current_].highlight);
}

// Works from the spec rather than the controls, so description and sample show exactly what would
// be saved.
void CFontPage::UpdateSample() {
  if (current_ < 0) return;
  const Record& r = records_[current_];
  std::string face;
  int size = 0, flags = 0;
  ParseFontSpec(r.spec.c_str(), face, size, flags);
  SetDlgItemText(IDC_FONT_DESCRIPTION, DescribeFont(face, size, flags).c_str());
  if (font_ != nullptr) DeleteObject(font_);
  // Cleared right after deletion so that a failed creation cannot leave a dead handle for the
  // sample or the destructor.
  font_ = nullptr;
  HDC dc = sample_.GetDC();
  if (!CreateFontFromSpec(&font_, r.spec.c_str(), dc)) font_ = nullptr;
  sample_.ReleaseDC(dc);
  sample_.InvalidateRect(nullptr);
}

// --- text page ---

namespace {
struct ElementRow {
  UINT name;
  const char* templateColumn;
  const char* positionColumn;
  DWORD highlight;
};
// The order is relied on by index: SelectElement treats 0 as the title, entries below 2 as top
// elements, 2 as the bottom one and 3 as the page number.
constexpr ElementRow kElements[4] = {
    {kStrTitleElement, kProfileTitleTemplate, kProfileTitlePosition, schematic::kTitle},
    {kStrHeaderElement, kProfileHeaderTemplate, kProfileHeaderPosition, schematic::kHeader},
    {kStrFooterElement, kProfileFooterTemplate, kProfileFooterPosition, schematic::kFooter},
    {kStrPageNumber, kProfilePageNoTemplate, kProfilePageNoPosition, schematic::kPageNo}};
// Each alignment is one bit above the lowest two, which hold top (1) and bottom (2). That lets
// both settings share one position word.
constexpr std::pair<UINT, WORD> kAlignments[5] = {{kStrAlignLeft, 0x04},
                                                  {kStrAlignCenter, 0x10},
                                                  {kStrAlignRight, 0x08},
                                                  {kStrAlignInside, 0x20},
                                                  {kStrAlignOutside, 0x40}};
}  // namespace

const pm::platform::ui::MessageMap* CMenuButton::GetMessageMap() const {
  using pm::platform::ui::OnMessageEntry;
  static const pm::platform::ui::MessageMap map{
      CStatic::GetMessageMap(), {OnMessageEntry(WM_LBUTTONDOWN, &CMenuButton::OnLButtonDown)}};
  return &map;
}

// Sends the request to the page, which builds the menu; the message is synchronous, so the menu
// has closed by the time this returns.
LRESULT CMenuButton::OnLButtonDown(WPARAM, LPARAM) {
  if (owner_ != nullptr) owner_->SendMessage(WM_FIELD_MENU, 0, 0);
  return 0;
}

void CMenuButton::OnPaint() {
  CPaintDC dc(this);
  RECT r{};
  GetClientRect(&r);
  Fill(dc, r, kButtonFace);
  const int w = r.right, h = r.bottom;
  // Black and grey on the right and bottom with white on the top and left make the box look
  // raised.
  Line(dc, RGB(0, 0, 0), 1, w - 1, 0, w - 1, h);
  Line(dc, RGB(0, 0, 0), 1, 0, h - 1, w, h - 1);
  Line(dc, kButtonShadow, 1, w - 2, 1, w - 2, h - 1);
  Line(dc, kButtonShadow, 1, 1, h - 2, w - 1, h - 2);
  Line(dc, RGB(255, 255, 255), 1, 0, 0, w - 1, 0);
  Line(dc, RGB(255, 255, 255), 1, 0, 0, 0, h - 1);
  for (int i = 0; i < 4; ++i) {
    // Four vertical lines of 1, 3, 5 and 7 pixels form an arrow pointing right. In a 20 by 20
    // button they stand at x 12, 11, 10 and 9, centred on y 10.
    const int x = (w + 4) / 2 - i, y = h / 2 - i;
    Line(dc, RGB(0, 0, 0), 1, x, y, x, y + 2 * i + 1);
  }
}

void CTextSample::OnPaint() {
  std::string text;
  // The checks run in order so that ElementAt is not called with a negative index. An empty
  // template fails to expand, which leaves the sample as a bare frame.
  const bool shown = page_ != nullptr && page_->Current() >= 0 && page_->Job() != nullptr &&
                     page_->Job()->ExpandTemplate(page_->ElementAt(page_->Current()).text, text);
  PaintSample(this, page_ != nullptr ? page_->SampleFont() : nullptr, shown ? &text : nullptr);
}

CTextPage::CTextPage() : CPageSetupPage(IDD_PAGE_TEXT, kTextHelp) {}

CTextPage::~CTextPage() {
  if (font_ != nullptr) DeleteObject(font_);
}

const pm::platform::ui::MessageMap* CTextPage::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  using pm::platform::ui::OnMessageEntry;
  static const pm::platform::ui::MessageMap map{
      CPageSetupPage::GetMessageMap(),
      {OnControlEntry(IDC_TEXT_ELEMENT, CBN_SELCHANGE, &CTextPage::OnElement),
       OnControlEntry(IDC_TEXT_ALIGNMENT, CBN_SELCHANGE, &CTextPage::OnAlignment),
       OnControlEntry(IDC_TEXT_TOP, BN_CLICKED, &CTextPage::OnTopBottom),
       OnControlEntry(IDC_TEXT_BOTTOM, BN_CLICKED, &CTextPage::OnTopBottom),
       OnControlEntry(IDC_TEXT_TEMPLATE, EN_CHANGE, &CTextPage::OnTemplateChange),
       OnMessageEntry(WM_FIELD_MENU, &CTextPage::OnFieldMenu)}};
  return &map;
}

// Reads from the job, past unsaved edits. A missing template becomes empty text and a missing
// position becomes 0x10, centred with neither top nor bottom set.
void CTextPage::LoadSettings() {
  for (int i = 0; i < 4; ++i) {
    RtmValue v;
    elements_[i].text = job_ != nullptr && job_->GetProfileValue(kElements[i].templateColumn, v) &&
                                v.AsText() != nullptr
                            ? v.AsText()
                            : std::string();
    elements_[i].position = job_ != nullptr && job_->GetProfileValue(kElements[i].positionColumn, v)
                                ? static_cast<WORD>(v.AsLong())
                                : 0x10;
  }
  MarkModified(false);
}

// Selecting the current element again also rebuilds the sample font, which picks up a font just
// changed on the fonts page.
void CTextPage::ShowSettings() {
  if (GetSafeHwnd() != nullptr) SelectElement();
}

bool CTextPage::GetProperty(const char* column, RtmValue& value) const {
  if (!modified_) return false;
  const std::string c = column;
  for (int i = 0; i < 4; ++i) {
    if (c == kElements[i].templateColumn) {
      value = RtmValue::Text(elements_[i].text.c_str());
      return true;
    }
    if (c == kElements[i].positionColumn) {
      value = RtmValue::Number(elements_[i].position);
      return true;
    }
  }
  return false;
}

bool CTextPage::SaveSettings() {
  if (!modified_ || job_ == nullptr) return true;
  bool all = true;
  for (int i = 0; i < 4; ++i) {
    // The call stands before "&& all" so that it runs even after an earlier failure: everything
    // that can be stored is, and one refusal still makes the result false.
    all = job_->SetProfileValue(kElements[i].templateColumn,
                                RtmValue::Text(elements_[i].text.c_str())) &&
          all;
    all = job_->SetProfileValue(kElements[i].positionColumn,
                                RtmValue::Number(elements_[i].position)) &&
          all;
  }
  if (!all) return false;
  MarkModified(false);
  return true;
}

// The lists, menu button and sample are set up before SelectElement, which looks up an entry in
// each list and draws into the sample window.
BOOL CTextPage::OnInitDialog() {
  CPageSetupPage::OnInitDialog();
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_TEXT_ELEMENT))) {
    list->ResetContent();
    for (int i = 0; i < 4; ++i)
      list->SetItemData(list->AddString(LoadBrowserString(kElements[i].name).c_str()), i);
    list->SetCurSel(0);
  }
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_TEXT_ALIGNMENT))) {
    list->ResetContent();
    for (const auto& [name, bits] : kAlignments)
      list->SetItemData(list->AddString(LoadBrowserString(name).c_str()), bits);
  }
  menu_.SubclassDlgItem(IDC_TEXT_MENU, this);
  menu_.SetOwnerPage(this);
  sample_.SubclassDlgItem(IDC_TEXT_SAMPLE, this);
  sample_.SetPage(this);
  LoadSettings();
  SelectElement();
  return TRUE;
}

// Shows the chosen element's alignment, place, font and template. current_ is updated first, since
// handlers triggered by filling the controls write to the element it names.
void CTextPage::SelectElement() {
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_TEXT_ELEMENT));
  const int i = list != nullptr ? list->GetCurSel() : -1;
  if (i < 0) return;
  current_ = static_cast<int>(list->GetItemData(i));
  const Element& e = elements_[current_];
  if (auto* align = static_cast<CComboBox*>(GetDlgItem(IDC_TEXT_ALIGNMENT))) {
    int chosen = -1;
    for (int k = 0; k < align->GetCount(); ++k)
      if (align->GetItemData(k) == static_cast<DWORD_PTR>(e.position & ~3)) chosen = k;
    align->SetCurSel(chosen);
  }
  // Only the page number can move between top and bottom. For the others the buttons are disabled
  // and show a fixed place: title and header at the top, footer at the bottom.
  const bool pageNo = current_ == 3;
  const bool top = pageNo ? (e.position & 1) != 0 : current_ < 2;
  const bool bottom = pageNo ? (e.position & 2) != 0 : current_ == 2;
  CheckDlgButton(IDC_TEXT_TOP, top ? 1 : 0);
  CheckDlgButton(IDC_TEXT_BOTTOM, bottom ? 1 : 0);
  for (int id : {IDC_TEXT_TOP, IDC_TEXT_BOTTOM})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(pageNo ? TRUE : FALSE);
  if (font_ != nullptr) DeleteObject(font_);
  font_ = nullptr;
  const std::string spec =
      Text(sheet_, current_ == 0 ? kProfileTitleFont : kProfileHeaderFooterFont);
  if (!spec.empty()) {
    HDC dc = sample_.GetDC();
    CreateFontFromSpec(&font_, spec.c_str(), dc);
    sample_.ReleaseDC(dc);
  }
  // If this raises EN_CHANGE, OnTemplateChange finds the text equal to the element's and returns,
  // so selecting an element does not mark the page modified.
  SetDlgItemText(IDC_TEXT_TEMPLATE, e.text.c_str());
  sample_.InvalidateRect(nullptr);
  Highlight();
}

void CTextPage::Highlight() {
  // Qualified because this method hides the base one that takes the bits.
  if (current_ >= 0) CPageSetupPage::Highlight(kElements[current_].highlight);
}

void CTextPage::OnElement() { SelectElement(); }

void CTextPage::OnAlignment() {
  auto* align = static_cast<CComboBox*>(GetDlgItem(IDC_TEXT_ALIGNMENT));
  const int k = align != nullptr ? align->GetCurSel() : -1;
  if (current_ < 0 || k < 0) return;
  Element& e = elements_[current_];
  // Replaces the alignment and keeps the place: 0x12 changed to right alignment, 0x08, becomes
  // 0x0A.
  e.position = static_cast<WORD>(align->GetItemData(k) | (e.position & 3));
  MarkModified(true);
  sample_.InvalidateRect(nullptr);
  Highlight();
}

void CTextPage::OnTopBottom() {
  if (current_ < 0) return;
  Element& e = elements_[current_];
  // Sets one place bit and clears the other, leaving the alignment alone: 0x11 moved to the bottom
  // becomes 0x12.
  e.position = IsDlgButtonChecked(IDC_TEXT_TOP) ? static_cast<WORD>((e.position | 1) & ~2)
                                                : static_cast<WORD>((e.position | 2) & ~1);
  MarkModified(true);
  Highlight();
}

void CTextPage::OnTemplateChange() {
  if (current_ < 0) return;
  const std::string text = GetDlgItemText(IDC_TEXT_TEMPLATE);
  // Separates real edits from text the page set itself, and makes a repeated call for the same
  // edit harmless.
  if (text == elements_[current_].text) return;
  elements_[current_].text = text;
  sample_.InvalidateRect(nullptr);
  MarkModified(true);
  Highlight();
}

// Lists the fields the job can fill in at present, ticking those already in the edit field's text.
// The command is derived from the table row, so skipped rows do not shift the others.
std::vector<CTextPage::Field> CTextPage::FieldMenu() const {
  std::vector<Field> fields;
  const std::string text = GetDlgItemText(IDC_TEXT_TEMPLATE);
  for (int i = 0; i < kTemplateFieldCount; ++i) {
    if (job_ == nullptr || !job_->IsFieldAvailable(i)) continue;
    const char* label = KWGetLabelFromName(kTemplateFields[i].label);
    // Falls back to the table's own label when the label map has no entry.
    fields.push_back({FieldMenuCommand(i), label != nullptr ? label : kTemplateFields[i].label,
                      FindTemplateField(text, i) != std::string::npos});
  }
  return fields;
}

LRESULT CTextPage::OnFieldMenu(WPARAM, LPARAM) {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return 0;
  for (const Field& f : FieldMenu())
    menu.AppendMenu(MF_STRING | (f.checked ? MF_CHECKED : 0), NumberOf(f.command), f.label.c_str());
  RECT r{};
  menu_.GetWindowRect(&r);
  // The menu opens at the middle of the button, and this page is its owner, so the choice arrives
  // in OnCommand.
  menu.TrackPopupMenu(TPM_LEFTALIGN, (r.left + r.right) / 2, (r.top + r.bottom) / 2, this);
  return 0;
}

BOOL CTextPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int row = FieldMenuRow(CommandIdOfNumber(LOWORD(wParam)));
  // A zero lParam marks a command from a menu; controls pass their window handle there.
  if (row >= 0 && lParam == 0) {
    std::string text = GetDlgItemText(IDC_TEXT_TEMPLATE);
    auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_TEXT_TEMPLATE));
    // The menu item works as a toggle: a field found in the template is removed, otherwise its
    // name replaces the selection or goes in at the caret, with a copy on the clipboard.
    if (RemoveTemplateField(text, row)) {
      SetDlgItemText(IDC_TEXT_TEMPLATE, text.c_str());
    } else if (edit != nullptr) {
      CopyTextToClipboard(kTemplateFields[row].name);
      edit->ReplaceSel(kTemplateFields[row].name);
    }
    // Called directly so that the element is updated whether or not the edit control reported the
    // change.
    OnTemplateChange();
    return TRUE;
  }
  return CPageSetupPage::OnCommand(wParam, lParam);
}

// --- sheet ---

CPageSetupSheet::CPageSetupSheet(CPrintDlg* owner, CPrintJob* job, UINT startPage)
    : CPropertySheet(kStrPageSetup, owner, startPage), owner_(owner), job_(job) {
  // The sheet has its own column of buttons, so the standard Apply button is not wanted.
  SetNoApplyButton(TRUE);
  AddSetupPage(&layout_);
  AddSetupPage(&fonts_);
  AddSetupPage(&text_);
}

// Pops the help context still pushed by the last active page, keeping the frame's pushes and pops
// in balance.
CPageSetupSheet::~CPageSetupSheet() { SetHelpContext(kNoHelp); }

void CPageSetupSheet::AddSetupPage(CPageSetupPage* page) {
  // Attached before being added, so the page already has its sheet and job when its first message
  // arrives.
  page->Attach(this, job_);
  AddPage(page);
}

namespace {
// The innermost sheet now in DoModal, or null; it does not own the sheet.
CPageSetupSheet* running = nullptr;
}

CPageSetupSheet* CPageSetupSheet::Running() { return running; }

INT_PTR CPageSetupSheet::DoModal() {
  // The previous sheet is remembered and put back, so a nested run does not leave the pointer on a
  // finished sheet.
  CPageSetupSheet* outer = running;
  running = this;
  const INT_PTR result = CPropertySheet::DoModal();
  running = outer;
  // 1 is OK, 2 cancel, 3 print and 4 preview. Anything else, such as 0 or -1 from a dialog that
  // failed to open, counts as cancel.
  if (result >= 1 && result <= 4) return result;
  return IDCANCEL;
}

// The search order decides what the user sees: unsaved page edits win over the print dialog's
// values, and those win over the stored profile. Value is meaningful only when the result is true.
bool CPageSetupSheet::GetProperty(const char* column, RtmValue& value) const {
  if (layout_.GetProperty(column, value) || fonts_.GetProperty(column, value) ||
      text_.GetProperty(column, value))
    return true;
  if (owner_ != nullptr && owner_->GetProperty(column, value)) return true;
  return job_ != nullptr && job_->GetProfileValue(column, value);
}

void CPageSetupSheet::UpdateButtons() {
  // Pages call this while the sheet is still being built, when the buttons have no windows yet.
  if (!buttonsMade_) return;
  layout_.UpdateState();
  text_.UpdateState();
  for (CButton& b : buttons_) b.EnableWindow(TRUE);
  const auto* page = static_cast<const CPageSetupPage*>(GetActivePage());
  // Index 2 is Restore, following the order of kIds in OnInitDialog. It is enabled while the
  // active page has something to discard.
  buttons_[2].EnableWindow(page != nullptr && page->Modified() ? TRUE : FALSE);
}

// Saves the pages in turn and stops at the first failure, in which case the callers leave the
// dialog open. Pages saved before the failure stay saved.
bool CPageSetupSheet::ApplyAll() {
  if (!layout_.SaveSettings() || !fonts_.SaveSettings() || !text_.SaveSettings()) return false;
  // Margins, fonts and templates affect where pages break, so the old pagination is dropped once
  // everything is stored.
  if (job_ != nullptr) job_->InvalidatePagination();
  return true;
}

// Keeps at most one context of this sheet on the frame's stack by popping the previous one before
// pushing the next. Passing kNoHelp just pops.
void CPageSetupSheet::SetHelpContext(HelpId id) {
  if (helpPushed_) PrintFrame().popHelpContext();
  helpPushed_ = false;
  if (id != kNoHelp) {
    PrintFrame().pushHelpContext(id);
    helpPushed_ = true;
  }
}

BOOL CPageSetupSheet::OnInitDialog() {
  CPropertySheet::OnInitDialog();
  FreezeLayout();
  RECT sheet{}, page{};
  GetWindowRect(&sheet);
  const RECT area = GetPageAreaRect();
  CButton* ok = nullptr;
  // The standard buttons are hidden, not destroyed, and OK lends its size to the sheet's own
  // buttons.
  for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW})
    if (CWnd* b = GetDlgItem(id)) {
      b->ShowWindow(SW_HIDE);
      if (id == IDOK) ok = static_cast<CButton*>(b);
    }
  RECT okRect{0, 0, 75, 23};
  if (ok != nullptr) ok->GetClientRect(&okRect);
  const int height = okRect.bottom - okRect.top;
  int width = okRect.right - okRect.left;
  {
    HDC dc = GetDC();
    const std::string preview = LoadBrowserString(kStrPrintPreview);
    SIZE text{};
    GetTextExtentPoint32(dc, preview.c_str(), static_cast<int>(preview.size()), &text);
    ReleaseDC(dc);
    // Leaves a third more than the preview caption needs: a caption 60 wide asks for 80, which
    // beats a standard button of 75.
    width = std::max<int>(width, text.cx * 4 / 3);
  }
  RECT client{};
  GetClientRect(&client);
  // The page area may touch the sheet's edge here: keep a small margin.
  const int margin = std::max<int>(area.left, 6);
  // The column to the right of the pages must hold both the buttons and the square drawing, so the
  // wider one decides.
  const int column = std::max(width, schematic::kSide);
  const int newWidth = (client.right - client.left) + column + 2 * margin;
  const int newHeight = area.bottom + margin;
  const int frameX = (sheet.right - sheet.left) - (client.right - client.left);
  const int frameY = (sheet.bottom - sheet.top) - (client.bottom - client.top);
  // Centred on the owner, the print dialog, when it has a window. The
  // client areas are centred: before it shows, the sheet has no frame yet.
  RECT placed{sheet.left, sheet.top, sheet.left + newWidth + frameX,
              sheet.top + newHeight + frameY};
  if (owner_ != nullptr && owner_->GetSafeHwnd() != nullptr) {
    RECT o{};
    owner_->GetClientRect(&o);
    POINT ownerAt{0, 0}, sheetAt{0, 0};
    owner_->ClientToScreen(&ownerAt);
    ClientToScreen(&sheetAt);
    // The shift is the distance between the two client centres. An owner client 400 wide at x 100
    // and a sheet 300 wide at x 50 give 300 - 200, so the sheet moves 100 to the right.
    const LONG dx = ownerAt.x + o.right / 2 - (sheetAt.x + newWidth / 2);
    const LONG dy = ownerAt.y + o.bottom / 2 - (sheetAt.y + newHeight / 2);
    placed = RECT{placed.left + dx, placed.top + dy, placed.right + dx, placed.bottom + dy};
  }
  MoveWindow(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top);
  const int space = newWidth - area.right;
  // Centres the buttons in the space right of the pages.
  const int left = area.right + (space - width) / 2;
  int top = margin;
  static constexpr UINT kIds[5] = {IDC_SETUP_PRINT, IDC_SETUP_PREVIEW, IDC_SETUP_RESTORE,
                                   IDC_SETUP_OK, IDC_SETUP_CANCEL};
  // The gap after each button; the wider one sets Print and Preview apart. With a margin of 6 and
  // a height of 23 the tops are 6, 33, 68, 95 and 122.
  static constexpr int kGaps[5] = {4, 12, 4, 4, 0};
  for (int i = 0; i < 5; ++i) {
    const RECT r{left, top, left + width, top + height};
    buttons_[i].Create(LoadBrowserString(kIds[i]).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, r,
                       this, kIds[i]);
    top += height + kGaps[i];
  }
  // Set only after the loop, so UpdateButtons does not touch a button without a window.
  buttonsMade_ = true;
  UpdateButtons();
  // Centres the drawing in its column when there is room, but never closer to the edge than the
  // margin. It sits at the bottom right, below the buttons.
  const int inset = std::max((column - schematic::kSide) / 2, margin);
  const RECT s{newWidth - inset - schematic::kSide, newHeight - margin - schematic::kSide,
               newWidth - inset, newHeight - margin};
  schematic_.Create(this, s, IDC_SETUP_SCHEMATIC);
  schematic_.Refresh();
  (void)page;
  return TRUE;
}

BOOL CPageSetupSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_SETUP_PRINT:
      // The dialog closes only if saving worked. The codes 3 and 4 tell the caller whether to
      // print or preview next.
      if (ApplyAll()) EndDialog(3);
      return TRUE;
    case IDC_SETUP_PREVIEW:
      if (ApplyAll()) EndDialog(4);
      return TRUE;
    case IDC_SETUP_OK:
      if (ApplyAll()) EndDialog(IDOK);
      return TRUE;
    case IDC_SETUP_CANCEL:
      // Ends without saving; the edits live in the page objects and disappear with the sheet.
      EndDialog(IDCANCEL);
      return TRUE;
    case IDC_SETUP_RESTORE:
      // Restore affects the active page alone. LoadSettings must come first, since ShowSettings
      // fills the controls from the fields it reloads.
      if (auto* page = static_cast<CPageSetupPage*>(GetActivePage())) {
        page->LoadSettings();
        page->ShowSettings();
      }
      schematic_.Refresh();
      UpdateButtons();
      return TRUE;
  }
  return CPropertySheet::OnCommand(wParam, lParam);
}

// Runs the sheet, opened on the layout page, and returns 1 to 4 as DoModal does. An owner that is
// not a print dialog becomes null, so its values are not consulted and the sheet is not centred on
// it.
int RunPageSetup(CWnd* owner, CPrintJob* job) {
  CPageSetupSheet sheet(dynamic_cast<CPrintDlg*>(owner), job, 0);
  return static_cast<int>(sheet.DoModal());
}

}  // namespace pm::reportnav::print
