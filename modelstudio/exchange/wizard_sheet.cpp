/*
 * Runs a delimited import or export: the sheet shows a preview grid below its pages, and the pages
 * hand their choices to the grid object through the sheet. The grid holds the shared state, such
 * as delimiters and dictionary kind, and the first page reads the field delimiter back from it
 * when it becomes active. The transfer is the grid's Run, reached through RunStep or, on the retry
 * page, RunGrid. Without a grid the setters do nothing and the getters give a fallback or leave
 * their argument alone.
 */
#include "modelstudio/exchange/wizard_sheet.h"

#include <algorithm>
#include <vector>

#include "base/metaregistry/metadata.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

namespace {

constexpr int kHelpButton = 9;

std::string FirstChar(const std::string& text) { return text.empty() ? text : text.substr(0, 1); }

}  // namespace

// --- CImpExportPropertySheet ---

CImpExportPropertySheet::CImpExportPropertySheet(UINT captionId, CDelimiterGrid* grid,
                                                 int exportWizard, CWnd* parent, UINT selectPage)
    : CPropertySheet(captionId, parent, selectPage), m_bExport(exportWizard), m_pGrid(grid) {}

CImpExportPropertySheet::CImpExportPropertySheet(LPCSTR caption, CDelimiterGrid* grid,
                                                 int exportWizard, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage), m_bExport(exportWizard), m_pGrid(grid) {}

CImpExportPropertySheet::~CImpExportPropertySheet() {
  // The grid window goes before the sheet's window; the grid core is the
  // driver's.
  m_gridWnd.reset();
}

// Doubles the sheet's height to make room for the grid; without a grid the sheet keeps its size.
// The grid area is worked out from the size after the move, and the buttons go down only once the
// sheet has grown.
BOOL CImpExportPropertySheet::OnInitDialog() {
  CPropertySheet::OnInitDialog();
  if (!m_pGrid) return TRUE;
  FreezeLayout();
  RECT r{};
  GetWindowRect(&r);
  // Half the height is added above and below: top 200 and bottom 600 give a half of 200 and become
  // 0 and 800.
  const long half = (r.bottom - r.top) / 2;
  r.top -= half;
  r.bottom += half;
  MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
  GetWindowRect(&r);
  const long W = r.right - r.left;
  const long H = r.bottom - r.top;
  long h = 0;
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) {
    RECT b{};
    cancel->GetWindowRect(&b);
    h = b.bottom - b.top;
  }
  // The grid goes below the pages: where the pages come out taller than
  // half the sheet, it would cover their lowest controls (the column
  // page's "First row contains column names").
  const LONG top = std::max<LONG>(H / 2 - 20, GetPageAreaRect().bottom + 4);
  m_gridWnd = std::make_unique<CGXGridWnd>(*m_pGrid);
  // With H 800, a button height h of 23 and a top of 380, the grid's lower edge is 800 - 92 = 708.
  // The other bound keeps the grid at least four button heights tall when tall pages push its top
  // down.
  m_gridWnd->Create(
      "", kGridStyle,
      RECT{20, top, static_cast<LONG>(W - 20), std::max<LONG>(top + 4 * h, H - 4 * h)}, this,
      kGridId);
  if (auto* exportGrid = dynamic_cast<CExportInfoDataStrucure*>(m_pGrid))
    exportGrid->SetWindowCreated(true);
  m_pGrid->SetWindow(m_gridWnd.get());
  m_pGrid->InitializeGrid();
  MoveButtonsToBottom();
  return TRUE;
}

// Moves each button at most once. A button that is not found keeps its flag in m_bMove, so a later
// call, such as the one from CImportFinal, can still move it.
void CImpExportPropertySheet::MoveButtonsToBottom() {
  const int ids[5] = {IDCANCEL, ID_WIZFINISH, ID_WIZBACK, ID_WIZNEXT, kHelpButton};
  RECT client{};
  GetClientRect(&client);
  for (int i = 0; i < 5; ++i) {
    if (!m_bMove[i]) continue;
    CWnd* button = GetDlgItem(ids[i]);
    if (!button) continue;
    m_bMove[i] = 0;
    RECT b{};
    button->GetWindowRect(&b);
    ScreenToClient(&b);
    const long h = b.bottom - b.top;
    // Leaves one button height free below the button: with a client bottom of 780 and a height of
    // 23 it runs from 734 to 757.
    const long bottom = client.bottom - h;
    button->MoveWindow(b.left, bottom - h, b.right - b.left, h);
  }
}

void CImpExportPropertySheet::HideGrid() {
  if (m_gridWnd) m_gridWnd->ShowWindow(SW_HIDE);
}
void CImpExportPropertySheet::SetGridFieldDelimiter(const std::string& text) {
  if (m_pGrid) m_pGrid->SetFieldDelimiter(text);
}
void CImpExportPropertySheet::SetGridSubFieldDelimiter(const std::string& text) {
  if (m_pGrid) m_pGrid->SetSubFieldDelimiter(text);
}
void CImpExportPropertySheet::GetGridFieldDelimiter(std::string& text) const {
  if (m_pGrid) text = m_pGrid->GetFieldDelimiter();
}
void CImpExportPropertySheet::GetGridSubFieldDelimiter(std::string& text) const {
  if (m_pGrid) text = m_pGrid->GetSubFieldDelimiter();
}
void CImpExportPropertySheet::SetGridTextQualifier(char c) {
  if (m_pGrid) m_pGrid->SetTextQualifier(c);
}
void CImpExportPropertySheet::SetGridFirstRowNames(BOOL on) {
  if (m_pGrid) m_pGrid->SetFirstRowNames(on);
}
void CImpExportPropertySheet::SetGridDictionaryKind(int kind) {
  if (m_pGrid) m_pGrid->SetObjectType(kind);
}
int CImpExportPropertySheet::GetGridDictionaryKind() const {
  return m_pGrid ? m_pGrid->GetObjectType() : -1;
}
void CImpExportPropertySheet::MarkGridColumn(int code, BOOL hide) {
  if (m_pGrid) m_pGrid->MarkPropertyColumn(code, hide);
}
// Without a grid the result is -1, which for RunStep's callers means staying on the page.
int CImpExportPropertySheet::RunGrid() { return m_pGrid ? m_pGrid->Run() : -1; }

int CImpExportPropertySheet::RunStep() {
  const int left = RunGrid();
  // An import that stored every record ends here: the count is said before
  // the wizard closes, as the retry page says it when some were refused.
  if (left == 0 && !m_bExport) SayImportResult();
  return left;
}

// Serves both the result box and the retry page. One record inserted and three overridden give the
// singular text, a line break and the plural text with 3; when none was overridden, that line is
// left out.
std::string CImpExportPropertySheet::ImportResultText(bool columns) const {
  using namespace pm::uiresources;
  const int added = CountInsertedRows();
  const int updated = CountUpdatedRows();
  // Records that went into objects of the same name are not new ones.
  std::string said =
      added == 1 ? MsgText(kStrOneRecordInserted) : LoadMsgStr1d(kStrRecordsInserted, added);
  if (updated > 0)
    said += '\n' + (updated == 1 ? MsgText(kStrOneExistingRecordOverridden)
                                 : LoadMsgStr1d(kStrExistingRecordsOverridden, updated));
  if (columns && m_pGrid && !m_pGrid->LeftOutText().empty()) said += '\n' + m_pGrid->LeftOutText();
  return said;
}

void CImpExportPropertySheet::SayImportResult() const {
  AfxMessageBox(ImportResultText(true).c_str(), MB_OK | MB_ICONINFORMATION);
}
int CImpExportPropertySheet::CountInsertedRows() const {
  return m_pGrid ? m_pGrid->CountAddedRows() : -1;
}
// 0 rather than -1 without a grid, so ImportResultText adds no line on overridden records.
int CImpExportPropertySheet::CountUpdatedRows() const {
  return m_pGrid ? m_pGrid->CountUpdatedRows() : 0;
}
void CImpExportPropertySheet::SetGridOverrideExisting(BOOL on) {
  if (m_pGrid) m_pGrid->SetOverrideExisting(on);
}
void CImpExportPropertySheet::SetGridRetryMode(BOOL on) {
  if (m_pGrid) m_pGrid->SetRetryMode(on);
}
void CImpExportPropertySheet::SetGridRecordDelimiter(char c) {
  if (m_pGrid) m_pGrid->SetRecordDelimiter(c);
}

void CImpExportPropertySheet::EnableSheetItem(int id, BOOL enable) {
  if (CWnd* item = GetDlgItem(id)) item->EnableWindow(enable);
}

void CImpExportPropertySheet::SetSheetItemText(int id, const char* text) {
  CWnd* item = GetDlgItem(id);
  if (!item) return;
  // The caption is saved before the first change only. Saving on a later call would store a
  // replaced text, and RestoreNextCaption would bring back that one.
  if (id == ID_WIZNEXT && !m_bNextSaved) {
    m_strNextCaption = item->GetWindowText();
    m_bNextSaved = true;
  }
  item->SetWindowText(text);
}

void CImpExportPropertySheet::RestoreNextCaption() {
  if (!m_bNextSaved) return;
  if (CWnd* next = GetDlgItem(ID_WIZNEXT)) next->SetWindowText(m_strNextCaption.c_str());
}

// --- CImportDelimiterPPage ---

CImportDelimiterPPage::CImportDelimiterPPage(int kind)
    : BaseImportWizardPPage(IDD), m_nKind(kind) {}

// Null when the page has no sheet or one of another class, so callers test the result.
CImpExportPropertySheet* CImportDelimiterPPage::Sheet() const {
  return dynamic_cast<CImpExportPropertySheet*>(m_pSheet);
}

void CImportDelimiterPPage::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_FIELD_TAB, m_fieldTab);
  DDX_Control(dx, IDC_FIELD_COMMA, m_fieldComma);
  DDX_Control(dx, IDC_FIELD_OTHER, m_fieldOther);
  DDX_Control(dx, IDC_FIELD_EDIT, m_fieldEdit);
  DDX_Control(dx, IDC_QUALIFIER, m_qualifier);
  DDX_Control(dx, IDC_SUB_NEWLINE, m_subNewLine);
  DDX_Control(dx, IDC_SUB_TAB, m_subTab);
  DDX_Control(dx, IDC_SUB_COMMA, m_subComma);
  DDX_Control(dx, IDC_SUB_OTHER, m_subOther);
  DDX_Control(dx, IDC_SUB_EDIT, m_subEdit);
  DDX_Control(dx, IDC_DICTIONARY, m_dictionary);
}

BOOL CImportDelimiterPPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // A kind of 1 or more is fixed by the caller and locks the list; a smaller one becomes -1 and
  // leaves the choice to the user.
  if (m_nKind < 1)
    m_nKind = -1;
  else
    m_dictionary.EnableWindow(FALSE);
  std::vector<CXVMetaObject> objects;
  CXVMetaData::GetObjectList(objects);
  std::string chosen;
  // Starts at 1, so the first entry of the object list is not offered. The meta type is stored at
  // the index AddString returns, because skipped entries make positions in the box differ from
  // those in objects.
  for (size_t i = 1; i < objects.size(); ++i) {
    if (!objects[i].IsExportable()) continue;
    const int at = m_dictionary.AddString(objects[i].GetName());
    m_dictionary.SetItemData(at, static_cast<DWORD_PTR>(objects[i].GetMetaType()));
    if (static_cast<int>(objects[i].GetMetaType()) == m_nKind) chosen = objects[i].GetName();
  }
  if (m_nKind != -1) {
    // Looked up by name for the same reason; a kind that is not found selects the first entry.
    const int at = m_dictionary.FindStringExact(-1, chosen.c_str());
    m_dictionary.SetCurSel(at < 0 ? 0 : at);
  } else {
    m_dictionary.SetCurSel(-1);
  }
  // Setting the selection from code sends no CBN_SELCHANGE, so the handler is called by hand to
  // give the grid the kind and to set the Next button.
  OnSelChangeDictionary();
  m_subNewLine.SetCheck(1);
  m_fieldComma.SetCheck(1);
  m_fieldEdit.SetLimitText(1);
  m_subEdit.SetLimitText(1);
  m_fieldEdit.EnableWindow(FALSE);
  m_subEdit.EnableWindow(FALSE);
  m_qualifier.SetWindowText(m_strQualifier.c_str());
  return TRUE;
}

// Brings the page in line with the grid when it is shown, and again on each change of dictionary
// through OnSelChangeDictionary. It also undoes what later pages set: first-row names, the Next
// caption and the help id of the column pages.
BOOL CImportDelimiterPPage::OnSetActive() {
  if (g_helpid == pm::uiresources::kHelpImportColumns)
    g_helpid = pm::uiresources::kHelpImportWizard;
  if (g_helpid == pm::uiresources::kHelpExportColumns)
    g_helpid = pm::uiresources::kHelpExportWizard;
  CImpExportPropertySheet* sheet = Sheet();
  if (sheet) {
    sheet->SetGridFirstRowNames(FALSE);
    sheet->RestoreNextCaption();
  }
  if (CPropertySheet* ps = GetSheet())
    ps->SetWizardButtons(m_dictionary.GetCurSel() >= 0 ? PSWIZB_NEXT : 0);
  std::string field;
  if (sheet) sheet->GetGridFieldDelimiter(field);
  // The handler runs as well as the checks, so that an equal sub-field choice is moved away. A
  // delimiter other than comma or tab leaves the radio buttons as they are.
  if (field == ",") {
    m_fieldComma.SetCheck(1);
    m_fieldTab.SetCheck(0);
    OnFieldComma();
  } else if (field == "\t") {
    m_fieldTab.SetCheck(1);
    m_fieldComma.SetCheck(0);
    OnFieldTab();
  }
  return CPropertyPage::OnSetActive();
}

void CImportDelimiterPPage::OnSelChangeDictionary() {
  OnSetActive();
  const int at = m_dictionary.GetCurSel();
  if (at < 0) return;
  if (CImpExportPropertySheet* sheet = Sheet())
    sheet->SetGridDictionaryKind(static_cast<int>(m_dictionary.GetItemData(at)));
  if (CPropertySheet* ps = GetSheet()) ps->SetWizardButtons(PSWIZB_NEXT);
}

// Field and sub-field delimiters must differ, so a sub-field tab gives way to a comma. The old
// check is cleared before OnSubComma is called: these handlers call each other, and a clash left
// standing would send them round again.
void CImportDelimiterPPage::OnFieldTab() {
  m_fieldEdit.EnableWindow(FALSE);
  if (CImpExportPropertySheet* sheet = Sheet()) sheet->SetGridFieldDelimiter("\t");
  if (m_subTab.GetCheck()) {
    m_subTab.SetCheck(0);
    m_subComma.SetCheck(1);
    OnSubComma();
  }
}

// Here the sub-field falls back to a newline: comma for both becomes comma and newline.
void CImportDelimiterPPage::OnFieldComma() {
  m_fieldEdit.EnableWindow(FALSE);
  if (CImpExportPropertySheet* sheet = Sheet()) sheet->SetGridFieldDelimiter(",");
  if (m_subComma.GetCheck()) {
    m_subComma.SetCheck(0);
    m_subNewLine.SetCheck(1);
    OnSubNewLine();
  }
}

// The box is enabled before it gets the focus, since a disabled window cannot take it. A character
// left in it applies at once; while it is empty the grid keeps its delimiter.
void CImportDelimiterPPage::OnFieldOther() {
  m_fieldEdit.EnableWindow(TRUE);
  OnFieldEditChange();
  m_fieldEdit.SetFocus();
}

void CImportDelimiterPPage::OnSubNewLine() {
  m_subEdit.EnableWindow(FALSE);
  if (CImpExportPropertySheet* sheet = Sheet()) sheet->SetGridSubFieldDelimiter("\n");
}

void CImportDelimiterPPage::OnSubTab() {
  m_subEdit.EnableWindow(FALSE);
  if (CImpExportPropertySheet* sheet = Sheet()) sheet->SetGridSubFieldDelimiter("\t");
  if (m_fieldTab.GetCheck()) {
    m_fieldTab.SetCheck(0);
    m_fieldComma.SetCheck(1);
    OnFieldComma();
  }
}

// The latest choice wins: picking comma while the field is on comma too moves the field to tab.
void CImportDelimiterPPage::OnSubComma() {
  m_subEdit.EnableWindow(FALSE);
  if (CImpExportPropertySheet* sheet = Sheet()) sheet->SetGridSubFieldDelimiter(",");
  if (m_fieldComma.GetCheck()) {
    m_fieldComma.SetCheck(0);
    m_fieldTab.SetCheck(1);
    OnFieldTab();
  }
}

void CImportDelimiterPPage::OnSubOther() {
  m_subEdit.EnableWindow(TRUE);
  OnSubEditChange();
  m_subEdit.SetFocus();
}

// Applies the character as it is typed. SetWindowText sends EN_CHANGE again, and m_bInEdit makes
// that nested call return at once. Empty text is left for OnFieldEditKillFocus to settle.
void CImportDelimiterPPage::OnFieldEditChange() {
  if (m_bInEdit || !m_fieldOther.GetCheck()) return;
  const std::string text = m_fieldEdit.GetWindowText();
  if (text.empty()) return;
  const std::string c = FirstChar(text);
  m_bInEdit = true;
  if (c != text) m_fieldEdit.SetWindowText(c.c_str());
  m_strFieldOther = c;
  // Comma and tab have their own radio buttons, so typing one empties the box and moves the check
  // there; that button's handler then sets the grid.
  if (c == "," || c == "\t") {
    m_fieldEdit.SetWindowText("");
    m_strFieldOther.clear();
    m_fieldOther.SetCheck(0);
    (c == "," ? m_fieldComma : m_fieldTab).SetCheck(1);
    (c == "," ? m_fieldTab : m_fieldComma).SetCheck(0);
    m_bInEdit = false;
    c == "," ? OnFieldComma() : OnFieldTab();
    return;
  }
  m_bInEdit = false;
  CImpExportPropertySheet* sheet = Sheet();
  if (sheet) sheet->SetGridFieldDelimiter(c);
  std::string sub;
  if (sheet) sheet->GetGridSubFieldDelimiter(sub);
  // Typing ; while the sub-field's own character is ; moves the sub-field to comma. The field
  // cannot be a comma here, since that case returned above.
  if (sub == c && m_subOther.GetCheck()) {
    m_subOther.SetCheck(0);
    m_subComma.SetCheck(1);
    OnSubComma();
  }
}

// Works like OnFieldEditChange, but a clash moves the field instead: with ; in both, the field
// becomes a tab.
void CImportDelimiterPPage::OnSubEditChange() {
  if (m_bInEdit || !m_subOther.GetCheck()) return;
  const std::string text = m_subEdit.GetWindowText();
  if (text.empty()) return;
  const std::string c = FirstChar(text);
  m_bInEdit = true;
  if (c != text) m_subEdit.SetWindowText(c.c_str());
  m_strSubOther = c;
  if (c == "," || c == "\t") {
    m_subEdit.SetWindowText("");
    m_strSubOther.clear();
    m_subOther.SetCheck(0);
    (c == "," ? m_subComma : m_subTab).SetCheck(1);
    (c == "," ? m_subTab : m_subComma).SetCheck(0);
    m_bInEdit = false;
    c == "," ? OnSubComma() : OnSubTab();
    return;
  }
  m_bInEdit = false;
  CImpExportPropertySheet* sheet = Sheet();
  if (sheet) sheet->SetGridSubFieldDelimiter(c);
  std::string field;
  if (sheet) sheet->GetGridFieldDelimiter(field);
  if (field == c && m_fieldOther.GetCheck()) {
    m_fieldOther.SetCheck(0);
    m_fieldTab.SetCheck(1);
    OnFieldTab();
  }
}

// An empty box is settled when the focus leaves it: the field falls back to tab, and OnFieldTab
// moves a sub-field tab to comma.
void CImportDelimiterPPage::OnFieldEditKillFocus() {
  if (!m_fieldOther.GetCheck()) return;
  const std::string c = FirstChar(m_fieldEdit.GetWindowText());
  if (c.empty()) {
    m_fieldOther.SetCheck(0);
    m_fieldTab.SetCheck(1);
    OnFieldTab();
    return;
  }
  CImpExportPropertySheet* sheet = Sheet();
  if (sheet) sheet->SetGridFieldDelimiter(c);
  std::string sub;
  if (sheet) sheet->GetGridSubFieldDelimiter(sub);
  if (sub == c && m_subOther.GetCheck()) {
    m_subOther.SetCheck(0);
    m_subComma.SetCheck(1);
    OnSubComma();
  }
}

// An empty box falls back to comma; if the field is on comma as well, OnSubComma moves the field
// to tab.
void CImportDelimiterPPage::OnSubEditKillFocus() {
  if (!m_subOther.GetCheck()) return;
  const std::string c = FirstChar(m_subEdit.GetWindowText());
  if (c.empty()) {
    m_subOther.SetCheck(0);
    m_subComma.SetCheck(1);
    OnSubComma();
    return;
  }
  CImpExportPropertySheet* sheet = Sheet();
  if (sheet) sheet->SetGridSubFieldDelimiter(c);
  std::string field;
  if (sheet) sheet->GetGridFieldDelimiter(field);
  if (field == c && m_fieldOther.GetCheck()) {
    m_fieldOther.SetCheck(0);
    m_fieldComma.SetCheck(1);
    OnFieldComma();
  }
}

// Writes the first character back, so the box shows what the grid was given. An emptied box passes
// '\0'.
void CImportDelimiterPPage::OnQualifierKillFocus() {
  m_strQualifier = FirstChar(m_qualifier.GetWindowText());
  if (CImpExportPropertySheet* sheet = Sheet())
    sheet->SetGridTextQualifier(m_strQualifier.empty() ? '\0' : m_strQualifier[0]);
  m_qualifier.SetWindowText(m_strQualifier.c_str());
}

const pm::platform::ui::MessageMap* CImportDelimiterPPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  using P = CImportDelimiterPPage;
  static const MessageMap map{
      CPropertyPage::GetMessageMap(),
      {OnControlEntry(IDC_DICTIONARY, CBN_SELCHANGE, &P::OnSelChangeDictionary),
       OnCommandEntry(IDC_FIELD_TAB, &P::OnFieldTab),
       OnCommandEntry(IDC_FIELD_COMMA, &P::OnFieldComma),
       OnCommandEntry(IDC_FIELD_OTHER, &P::OnFieldOther),
       OnCommandEntry(IDC_SUB_NEWLINE, &P::OnSubNewLine), OnCommandEntry(IDC_SUB_TAB, &P::OnSubTab),
       OnCommandEntry(IDC_SUB_COMMA, &P::OnSubComma), OnCommandEntry(IDC_SUB_OTHER, &P::OnSubOther),
       OnControlEntry(IDC_FIELD_EDIT, EN_CHANGE, &P::OnFieldEditChange),
       OnControlEntry(IDC_SUB_EDIT, EN_CHANGE, &P::OnSubEditChange),
       OnControlEntry(IDC_FIELD_EDIT, EN_KILLFOCUS, &P::OnFieldEditKillFocus),
       OnControlEntry(IDC_SUB_EDIT, EN_KILLFOCUS, &P::OnSubEditKillFocus),
       OnControlEntry(IDC_QUALIFIER, EN_KILLFOCUS, &P::OnQualifierKillFocus)}};
  return &map;
}

// --- CImportRetryPPage ---

CImportRetryPPage::CImportRetryPPage() : BaseImportWizardPPage(IDD) {}

CImpExportPropertySheet* CImportRetryPPage::Sheet() const {
  return dynamic_cast<CImpExportPropertySheet*>(m_pSheet);
}

void CImportRetryPPage::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_RETRY, m_retry);
  DDX_Control(dx, IDC_GENERATE, m_generate);
  DDX_Control(dx, IDC_OVERRIDE, m_override);
}

void CImportRetryPPage::ShowCount() {
  const std::string said = Sheet() ? Sheet()->ImportResultText(false) : std::string();
  if (CWnd* text = GetDlgItem(IDC_COUNT)) text->SetWindowText(said.c_str());
}

// OnRetryClicked is called by hand so that the buttons, the options and the grid's retry mode
// match the check box before it is clicked. Cancel is off while the page shows; OnKillActive turns
// it on again.
BOOL CImportRetryPPage::OnSetActive() {
  g_helpid = pm::platform::HelpIdOfNumber(IDD);
  OnRetryClicked();
  ShowCount();
  if (Sheet()) Sheet()->EnableSheetItem(IDCANCEL, FALSE);
  return CPropertyPage::OnSetActive();
}

BOOL CImportRetryPPage::OnKillActive() {
  if (Sheet()) Sheet()->EnableSheetItem(IDCANCEL, TRUE);
  return CPropertyPage::OnKillActive();
}

// Switches the page between two states: with the box checked, Next becomes the retry button and
// the options can be set; unchecked, the wizard is to be finished. The grid is told the mode
// either way.
void CImportRetryPPage::OnRetryClicked() {
  const bool retry = m_retry.GetCheck() != 0;
  CPropertySheet* ps = GetSheet();
  // Finish stays beside Retry: the records still refused may be left out.
  if (ps && retry) {
    ps->ShowFinishWithNext();
    // In the row of the other buttons, left of Back.
    CWnd* finish = ps->GetDlgItem(ID_WIZFINISH);
    CWnd* back = ps->GetDlgItem(ID_WIZBACK);
    if (finish && back) {
      RECT f{}, b{};
      finish->GetWindowRect(&f);
      back->GetWindowRect(&b);
      ps->ScreenToClient(&f);
      ps->ScreenToClient(&b);
      const long width = f.right - f.left;
      // Finish ends 6 to the left of Back: with Back at 200 and a width of 75 it starts at 119.
      // The lower bound of 0 keeps it inside the left edge.
      finish->MoveWindow(std::max(0L, b.left - width - 6), b.top, width, b.bottom - b.top);
    }
  }
  if (ps) ps->SetWizardButtons(retry ? PSWIZB_NEXT : PSWIZB_FINISH);
  if (retry && Sheet())
    Sheet()->SetSheetItemText(ID_WIZNEXT, LoadMsgStr(pm::uiresources::kStrRetry));
  m_generate.EnableWindow(retry);
  m_override.EnableWindow(retry);
  if (Sheet()) Sheet()->SetGridRetryMode(retry);
}

void CImportRetryPPage::OnOverrideClicked() {
  if (Sheet()) Sheet()->SetGridOverrideExisting(m_override.GetCheck() != 0);
}

// Returns -1 on every path, so Next does not change the page: the dialog is either ended here or
// stays open for another try.
LRESULT CImportRetryPPage::OnWizardNext() {
  CPropertySheet* ps = GetSheet();
  if (!m_retry.GetCheck()) {
    if (ps) ps->EndDialog(IDOK);
    return -1;
  }
  const int left = Sheet() ? Sheet()->RunGrid() : -1;
  // A result of 0 can come only from a sheet's run, so Sheet() is not null here. Otherwise the
  // counts are refreshed, as the run may have changed them.
  if (left == 0 && ps) {
    Sheet()->SayImportResult();
    ps->EndDialog(IDOK);
  } else {
    ShowCount();
  }
  return -1;
}

const pm::platform::ui::MessageMap* CImportRetryPPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CPropertyPage::GetMessageMap(),
      {OnCommandEntry(IDC_RETRY, &CImportRetryPPage::OnRetryClicked),
       OnCommandEntry(IDC_OVERRIDE, &CImportRetryPPage::OnOverrideClicked)}};
  return &map;
}

// --- CImportFinal ---

CImportFinal::CImportFinal() : BaseImportWizardPPage(IDD) {}

CImpExportPropertySheet* CImportFinal::Sheet() const {
  return dynamic_cast<CImpExportPropertySheet*>(m_pSheet);
}

// Also moves down a button that was not found when the sheet opened, and turns Cancel off until
// the page is left.
BOOL CImportFinal::OnSetActive() {
  if (CPropertySheet* ps = GetSheet()) ps->SetWizardButtons(PSWIZB_FINISH);
  if (CImpExportPropertySheet* sheet = Sheet()) {
    sheet->MoveButtonsToBottom();
    sheet->HideGrid();
    sheet->EnableSheetItem(IDCANCEL, FALSE);
  }
  return CPropertyPage::OnSetActive();
}

BOOL CImportFinal::OnKillActive() {
  if (CImpExportPropertySheet* sheet = Sheet()) sheet->EnableSheetItem(IDCANCEL, TRUE);
  return CPropertyPage::OnKillActive();
}
