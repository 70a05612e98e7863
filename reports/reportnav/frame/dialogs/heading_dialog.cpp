/*
 * Edits one column heading in a modal dialog, keeping its control codes apart from the title the
 * user sees. OnInitDialog splits m_heading into m_prefix and a title, the check box handled in
 * OnCommand switches between the title and the full text, and OnOK joins them again. The caller
 * sets m_report, m_column and m_heading before DoModal and takes m_heading back after IDOK. OK and
 * Cancel both store the window position and the check-box state for the next run.
 */
#include "reports/reportnav/frame/dialogs/heading_dialog.h"

#include <vector>

#include "platform/core/services.h"
#include "reports/reportnav/frame/core/edit_rules.h"
#include "reports/reportnav/frame/queryframe/query_frame.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "uikits/uicontrols/kw_helpers.h"

namespace pm::reportnav::frame {

namespace {
constexpr const char* kPositionKey = "column heading dialog position";
}  // namespace

void PushDialogHelp(HelpId context) {
  if (queryframe::CQueryFrame* frame = queryframe::BrowserFrame()) frame->PushHelpContext(context);
}
void PopDialogHelp(HelpId context) {
  if (queryframe::CQueryFrame* frame = queryframe::BrowserFrame()) frame->PopHelpContext(context);
}
void ReplaceDialogHelp(HelpId context) {
  if (queryframe::CQueryFrame* frame = queryframe::BrowserFrame()) frame->SetHelpContext(context);
}

CQueryEditHeadingDlg::CQueryEditHeadingDlg(CWnd* parent) : CDialog(IDD_COLUMN_HEADING, parent) {
  PushDialogHelp(kNoHelp);
}

CQueryEditHeadingDlg::~CQueryEditHeadingDlg() { PopDialogHelp(kNoHelp); }

// Gives the heading back unchanged when there is no report to parse it or the parse returns null.
std::string CQueryEditHeadingDlg::TitleOf(const std::string& heading) {
  if (m_report == nullptr) return heading;
  const char* title = m_report->ParseColumnHeading(heading.c_str(), m_column, nullptr, nullptr,
                                                   nullptr, FALSE, nullptr);
  return title != nullptr ? title : heading;
}

BOOL CQueryEditHeadingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  std::vector<DWORD> values;
  KWIntArrayFromString(values, BrowserApp().GetProfileString(kPositionKey).c_str());
  // With fewer than two stored values the window stays where it was created. The cast to LONG
  // restores a negative coordinate: a left of -8 is held as 4294967288 and becomes -8 again.
  if (values.size() >= 2) {
    RECT r{};
    GetWindowRect(&r);
    MoveWindow(static_cast<LONG>(values[0]), static_cast<LONG>(values[1]), r.right - r.left,
               r.bottom - r.top);
    if (values.size() >= 3) m_showCodes = values[2] != 0;
  }
  // Comes after the stored state is read, so that a remembered "show codes" cannot take effect
  // where the browser does not allow codes.
  const bool codesAllowed = (Browser().flags & KWBR_SYSTEM_FOLDERS) != 0;
  if (CWnd* box = GetDlgItem(IDC_HEADING_CODES)) {
    if (!codesAllowed) {
      box->ShowWindow(SW_HIDE);
      m_showCodes = false;
    }
  }
  CheckDlgButton(IDC_HEADING_CODES, m_showCodes ? BST_CHECKED : BST_UNCHECKED);
  m_prefix.clear();
  if (m_report != nullptr) m_report->GetColumnControlCodes(m_heading.c_str(), m_column, m_prefix);
  if (CWnd* edit = GetDlgItem(IDC_HEADING_EDIT)) {
    if (report::Graphics().normal != nullptr) edit->SetFont(report::Graphics().normal);
  }
  SetDlgItemText(IDC_HEADING_EDIT, (m_showCodes ? m_heading : TitleOf(m_heading)).c_str());
  return TRUE;
}

BOOL CQueryEditHeadingDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_HEADING_CODES && HIWORD(wParam) == BN_CLICKED) {
    const bool on = IsDlgButtonChecked(IDC_HEADING_CODES) == BST_CHECKED;
    const std::string text = GetDlgItemText(IDC_HEADING_EDIT);
    // Acts only on a real change of state; otherwise a second notice would put m_prefix in front
    // of the text twice.
    if (on && !m_showCodes) {
      SetDlgItemText(IDC_HEADING_EDIT, (m_prefix + text).c_str());
    } else if (!on && m_showCodes) {
      // The codes may have been edited while visible, so the prefix is taken anew from the text
      // before TitleOf strips them from view.
      m_prefix.clear();
      if (m_report != nullptr) m_report->GetColumnControlCodes(text.c_str(), m_column, m_prefix);
      SetDlgItemText(IDC_HEADING_EDIT, TitleOf(text).c_str());
    }
    m_showCodes = on;
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CQueryEditHeadingDlg::StorePosition() {
  RECT r{};
  GetWindowRect(&r);
  std::string text;
  KWIntArrayToString({static_cast<DWORD>(r.left), static_cast<DWORD>(r.top),
                      static_cast<DWORD>(m_showCodes ? 1 : 0)},
                     text);
  BrowserApp().WriteProfileString(kPositionKey, text.c_str());
}

void CQueryEditHeadingDlg::OnOK() {
  std::string heading;
  if (m_report != nullptr &&
      !HeadingFromEdit(m_report, m_column, m_prefix, GetDlgItemText(IDC_HEADING_EDIT), m_showCodes,
                       heading))
    return;  // codes that do not parse: stay open
  if (m_report == nullptr) heading = m_prefix + GetDlgItemText(IDC_HEADING_EDIT);
  // Reached only with an accepted heading, so a refused one leaves m_heading as it was.
  m_heading = heading;
  StorePosition();
  EndDialog(IDOK);
}

void CQueryEditHeadingDlg::OnCancel() {
  StorePosition();
  EndDialog(IDCANCEL);
}

}  // namespace pm::reportnav::frame
