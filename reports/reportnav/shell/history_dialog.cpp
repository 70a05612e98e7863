/*
 * Lists the open results that have rows, latest first, and lets the user show or delete the chosen
 * one. FillList copies pointers from report::OpenReports() into m_listed, and the list box draws
 * from that same vector, so a list index and a vector index must mean the same result. OnDisplay
 * and OnDelete go from the selection back to the report through it. OnInitDialog measures the
 * margins that OnSize later keeps, and Close saves the position that OnInitDialog restores.
 */
#include "reports/reportnav/shell/history_dialog.h"

#include "platform/core/services.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/shell/browser_lists.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_dialogs.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "uikits/uicontrols/kw_helpers.h"

namespace pm::reportnav {

namespace {
constexpr const char* kPositionKey = "query history position";
constexpr UINT kBmpPlainResult = 2027;
constexpr UINT kBmpShownResult = 6101;
constexpr WORD kCaptionFlags = 75;

bool HasRows(const report::CReport* r) {
  return r && r->RowSet() && r->RowSet()->GetRowCount() > 0;
}
std::string Caption(const report::CReport* r) {
  std::string caption;
  r->GetCaption(caption, kCaptionFlags);
  return caption;
}
// Window rectangles come in screen coordinates; converting them lets OnSize compare them with the
// client size it is given.
RECT ClientRectOf(CWnd* child, CWnd* dialog) {
  RECT r{};
  child->GetWindowRect(&r);
  dialog->ScreenToClient(&r);
  return r;
}
}  // namespace

void CReportList::MeasureItem(MEASUREITEMSTRUCT* item) {
  item->itemHeight = PictureListItemHeight();
}

void CReportList::DrawItem(DRAWITEMSTRUCT* d) {
  // An empty list box can ask for item -1, which as an unsigned number is past the end and is
  // caught here too.
  if (!results || d->itemID >= results->size()) return;
  const report::CReport* r = (*results)[d->itemID];
  const int right =
      DrawPictureListItem(*d, r->OutputNode() != nullptr ? shown : plain, 2, Caption(r));
  // The scroll extent follows the widest text drawn so far.
  if (right > widest) {
    widest = right;
    SetHorizontalExtent(widest);
  }
}

const pm::platform::ui::MessageMap* CQueryHistoryDlg::GetMessageMap() const {
  using pm::platform::ui::OnCommandEntry;
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(IDC_HISTORY_LIST, LBN_SELCHANGE, &CQueryHistoryDlg::OnSelChange),
       OnControlEntry(IDC_HISTORY_LIST, LBN_DBLCLK, &CQueryHistoryDlg::OnDisplay),
       OnCommandEntry(IDC_HISTORY_DISPLAY, &CQueryHistoryDlg::OnDisplay),
       OnCommandEntry(IDC_HISTORY_DELETE, &CQueryHistoryDlg::OnDelete)}};
  return &map;
}

BOOL CQueryHistoryDlg::Create(CWnd* parent) { return CDialog::Create(IDD_RESULT_HISTORY, parent); }

BOOL CQueryHistoryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(IDC_HISTORY_LIST, this);
  // The list keeps the address of the vector, so FillList can refill m_listed without setting this
  // again.
  m_list.results = &m_listed;
  m_plain.Attach(LoadBitmap(BrowserModule(), MAKEINTRESOURCE(kBmpPlainResult)));
  m_shown.Attach(LoadBitmap(BrowserModule(), MAKEINTRESOURCE(kBmpShownResult)));
  m_list.plain = m_plain.Handle();
  m_list.shown = m_shown.Handle();
  RECT client{};
  GetClientRect(&client);
  // The margins are taken from the template's layout, before the saved position is applied,
  // because that move already lays the controls out through OnSize.
  if (CWnd* display = GetDlgItem(IDC_HISTORY_DISPLAY)) {
    const RECT b = ClientRectOf(display, this);
    const RECT l = ClientRectOf(&m_list, this);
    m_rightMargin = client.right - b.right;
    m_bottomMargin = client.bottom - l.bottom;
    m_listToButtons = b.left - l.right;
  }
  // Size messages that arrive before this point are ignored by OnSize, since the margins would
  // still be zero.
  m_bInitialised = TRUE;
  std::vector<DWORD> values;
  KWIntArrayFromString(values, BrowserApp().GetProfileString(kPositionKey).c_str());
  // Close writes exactly four numbers: left, top, right, bottom. With no saved position, or a
  // rectangle that KWIsValidWindowRect refuses, the dialog stays where it was created.
  if (values.size() == 4) {
    RECT r{static_cast<LONG>(values[0]), static_cast<LONG>(values[1]), static_cast<LONG>(values[2]),
           static_cast<LONG>(values[3])};
    if (KWIsValidWindowRect(&r)) MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  FillList();
  return TRUE;
}

void CQueryHistoryDlg::FillList() {
  m_list.ResetContent();
  m_listed.clear();
  const std::vector<report::CReport*>& open = report::OpenReports();
  int current = -1;
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if (!HasRows(*it)) continue;
    // The index is taken before the push, so it is the place the current report is about to get.
    if ((*it)->IsCurrentReport()) current = static_cast<int>(m_listed.size());
    m_listed.push_back(*it);
  }
  if (m_listed.empty()) {
    // Nothing left to show: the dialog closes.
    PostMessage(WM_CLOSE);
    return;
  }
  for (report::CReport* r : m_listed) m_list.AddString(Caption(r).c_str());
  // If no listed result is the current one, current is still -1, which clears the selection, and
  // UpdateButtons then disables Display and Delete.
  m_list.SetCurSel(current);
  UpdateButtons();
}

// A result that is not listed leaves the selection as it was.
void CQueryHistoryDlg::SelectResult(report::CReport* result) {
  for (size_t i = 0; i < m_listed.size(); ++i)
    if (m_listed[i] == result) m_list.SetCurSel(static_cast<int>(i));
  UpdateButtons();
}

void CQueryHistoryDlg::UpdateButtons() {
  const BOOL any = m_list.GetCurSel() >= 0;
  if (CWnd* b = GetDlgItem(IDC_HISTORY_DISPLAY)) b->EnableWindow(any);
  if (CWnd* b = GetDlgItem(IDC_HISTORY_DELETE)) b->EnableWindow(any);
}

void CQueryHistoryDlg::OnSelChange() { UpdateButtons(); }

void CQueryHistoryDlg::OnDisplay() {
  const int sel = m_list.GetCurSel();
  if (sel < 0 || sel >= static_cast<int>(m_listed.size())) return;
  report::CReport* r = m_listed[static_cast<size_t>(sel)];
  // Rows are checked again because the result may have changed since the list was filled; showing
  // the current report again would do nothing new.
  if (HasRows(r) && !r->IsCurrentReport()) FrameHost().showReport(r);
}

void CQueryHistoryDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (!m_bInitialised) return;
  CWnd* buttons[3] = {GetDlgItem(IDC_HISTORY_DISPLAY), GetDlgItem(IDC_HISTORY_DELETE),
                      GetDlgItem(IDOK)};
  for (CWnd* b : buttons)
    if (b == nullptr) return;
  const RECT d = ClientRectOf(buttons[0], this);
  const RECT l = ClientRectOf(&m_list, this);
  // One shift moves all three buttons, which keeps their spacing. With cx 400, a right margin of
  // 10 and Display's right edge at 360, the shift is 390 - 360 = 30.
  const int shift = (cx - m_rightMargin) - d.right;
  // The list's right edge follows the moved Display button at the measured gap, and its bottom
  // follows the client's bottom.
  const int listRight = d.left + shift - m_listToButtons;
  const int listBottom = cy - m_bottomMargin;
  // A size that leaves the list narrower or shorter than 3 pixels is ignored.
  if (listRight - l.left < 3 || listBottom - l.top < 3) return;
  for (CWnd* b : buttons) {
    const RECT r = ClientRectOf(b, this);
    b->MoveWindow(r.left + shift, r.top, r.right - r.left, r.bottom - r.top);
  }
  m_list.MoveWindow(l.left, l.top, listRight - l.left, listBottom - l.top);
  KWIntegralHeight(&m_list, PictureListItemHeight());
  m_list.InvalidateRect(nullptr);
}

void CQueryHistoryDlg::OnDelete() {
  const int sel = m_list.GetCurSel();
  if (sel < 0 || sel >= static_cast<int>(m_listed.size())) return;
  report::CReport* r = m_listed[static_cast<size_t>(sel)];
  if (!HasRows(r)) return;
  delete r;  // its output node and list entry go with it
  // The refill drops the deleted pointer from m_listed before the list is drawn or used again, and
  // closes the dialog if that was the last result.
  FillList();
}

// The position must be read while the window still exists, so DestroyWindow comes last. OK and
// Cancel both end here, as the dialog is modeless and has no result to return.
void CQueryHistoryDlg::Close() {
  RECT r{};
  GetWindowRect(&r);
  std::string text;
  KWIntArrayToString({static_cast<DWORD>(r.left), static_cast<DWORD>(r.top),
                      static_cast<DWORD>(r.right), static_cast<DWORD>(r.bottom)},
                     text);
  BrowserApp().WriteProfileString(kPositionKey, text.c_str());
  DestroyWindow();
}

void CQueryHistoryDlg::OnOK() { Close(); }
void CQueryHistoryDlg::OnCancel() { Close(); }

}  // namespace pm::reportnav
