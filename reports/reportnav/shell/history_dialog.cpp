#include "reports/reportnav/shell/history_dialog.h"

#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "uikits/uicontrols/kw_helpers.h"
#include "uikits/uicontrols/kw_syscolors.h"

namespace pm::reportnav {

namespace {
constexpr const char* kPositionKey = "query history position";

bool HasRows(const report::CReport* r) {
  return r && r->RowSet() && r->RowSet()->GetRowCount() > 0;
}
// The result's caption; its table's name until the caption is made.
std::string Caption(const report::CReport* r) {
  const std::string& caption = r->RowSet()->CaptionText();
  if (!caption.empty()) return caption;
  const char* name = rtm_name(r->RowSet()->Table());
  return name ? name : "";
}
}  // namespace

void CReportList::MeasureItem(MEASUREITEMSTRUCT* item) { item->itemHeight = 18; }

void CReportList::DrawItem(DRAWITEMSTRUCT* d) {
  if (!results || d->itemID >= results->size()) return;
  const bool selected = (d->itemState & ODS_SELECTED) != 0;
  HBRUSH b =
      CreateSolidBrush(pm::uicontrols::KWSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  FillRect(d->hDC, &d->rcItem, b);
  DeleteObject(b);
  SetBkMode(d->hDC, TRANSPARENT);
  SetTextColor(d->hDC,
               pm::uicontrols::KWSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  HGDIOBJ old = SelectObject(d->hDC, GetStockObject(DEFAULT_GUI_FONT));
  const report::CReport* r = (*results)[d->itemID];
  const std::string text = Caption(r);
  const int x = d->rcItem.left + 2 + 16 + 2;
  TextOut(d->hDC, x, d->rcItem.top + 1, text.c_str(), static_cast<int>(text.size()));
  SIZE s{};
  GetTextExtentPoint32(d->hDC, text.c_str(), static_cast<int>(text.size()), &s);
  if (x + s.cx > widest) widest = x + s.cx;
  SelectObject(d->hDC, old);
}

const pm::platform::ui::MessageMap* CQueryHistoryDlg::GetMessageMap() const {
  using pm::platform::ui::OnCommandEntry;
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(IDC_HISTORY_LIST, LBN_SELCHANGE, &CQueryHistoryDlg::OnSelChange),
       OnCommandEntry(IDC_HISTORY_DELETE, &CQueryHistoryDlg::OnDelete)}};
  return &map;
}

BOOL CQueryHistoryDlg::Create(CWnd* parent) { return CDialog::Create(IDD_RESULT_HISTORY, parent); }

BOOL CQueryHistoryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(IDC_HISTORY_LIST, this);
  m_list.results = &m_listed;
  std::vector<DWORD> values;
  KWIntArrayFromString(values, BrowserApp().GetProfileString(kPositionKey).c_str());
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
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if (HasRows(*it)) m_listed.push_back(*it);
  if (m_listed.empty()) {
    // Nothing left to show: the dialog closes.
    PostMessage(WM_CLOSE);
    return;
  }
  for (report::CReport* r : m_listed) m_list.AddString(Caption(r).c_str());
  UpdateButtons();
}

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

void CQueryHistoryDlg::OnDelete() {
  const int sel = m_list.GetCurSel();
  if (sel < 0 || sel >= static_cast<int>(m_listed.size())) return;
  report::CReport* r = m_listed[static_cast<size_t>(sel)];
  if (!HasRows(r)) return;
  delete r;  // its output node and list entry go with it
  FillList();
}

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
