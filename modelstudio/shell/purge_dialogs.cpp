/*
 * Fills a multiple-selection list with purge candidates and acts on the lines still selected at
 * OK. Each line carries its object's index as item data, and SelectedData turns the selection back
 * into those indexes, so the line order does not matter. One dialog only sets flags in its
 * caller's candidates, while the other collects items before opening and has the chosen ones
 * purged from the model.
 */
#include "modelstudio/shell/purge_dialogs.h"

#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/text_output.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {
constexpr int kNameBuffer = 8192;
}  // namespace

// --- The shared list ---

CPurgeListDialog::CPurgeListDialog(const char* word, CWnd* parent)
    : CXVBaseDialog(IDD_PURGE, parent), m_word(word ? word : "") {}

const pm::platform::ui::MessageMap* CPurgeListDialog::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CXVBaseDialog::GetMessageMap(),
      {OnCommandEntry(IDC_PURGE_SELECT_ALL, &CPurgeListDialog::OnSelectAll),
       OnCommandEntry(IDC_PURGE_DESELECT_ALL, &CPurgeListDialog::OnDeselectAll)}};
  return &map;
}

void CPurgeListDialog::DoDataExchange(CDataExchange* dx) {
  CXVBaseDialog::DoDataExchange(dx);
  // Attaches m_list to the control, so the derived dialogs call the base OnInitDialog before they
  // add lines.
  DDX_Control(dx, IDC_PURGE_LIST, m_list);
}

void CPurgeListDialog::OnSelectAll() {
  const int n = m_list.GetCount();
  // The range is inclusive: five lines give 0 to 4. An empty list is skipped, as n - 1 would be
  // -1.
  if (n > 0) m_list.SendMessage(LB_SELITEMRANGE, TRUE, MAKELPARAM(0, static_cast<WORD>(n - 1)));
}

void CPurgeListDialog::OnDeselectAll() {
  const int n = m_list.GetCount();
  if (n > 0) m_list.SendMessage(LB_SELITEMRANGE, FALSE, MAKELPARAM(0, static_cast<WORD>(n - 1)));
}

void CPurgeListDialog::SetPurgeCaption() {
  SetWindowText(LoadMsgStr1(kStrPurgeDictionary, m_word.c_str()));
}

std::vector<DWORD_PTR> CPurgeListDialog::SelectedData() {
  std::vector<DWORD_PTR> data;
  const int n = m_list.GetCount();
  // GetSel is positive for a selected line, 0 for an unselected one and negative on error, so a
  // failed query counts as unselected.
  for (int i = 0; i < n; ++i)
    if (m_list.GetSel(i) > 0) data.push_back(m_list.GetItemData(i));
  return data;
}

// --- The caller's candidates ---

CPurgeDictionaryDlg::CPurgeDictionaryDlg(const char* word, pm::shell::PurgeCandidate* candidates,
                                         CWnd* parent)
    : CPurgeListDialog(word, parent), m_pCandidates(candidates) {}

BOOL CPurgeDictionaryDlg::OnInitDialog() {
  CPurgeListDialog::OnInitDialog();
  const int count = pm::shell::PurgeCandidateCount(m_pCandidates);
  std::vector<char> buffer(kNameBuffer);
  for (int i = 0; i < count; ++i) {
    const pm::shell::PurgeCandidate* c = pm::shell::PurgeCandidateAt(m_pCandidates, i);
    if (!c) continue;
    // The buffer is reused for each name; clearing it keeps the previous name from showing if
    // nothing is copied.
    buffer[0] = '\0';
    CopyStrToBufStripCRs(c->name, buffer.data(), kNameBuffer);
    const int at = m_list.AddString(buffer.data());
    // AddString returns the line's position, which can differ from i in a sorted list, so the
    // candidate's number is stored with the line. A negative result means the line was not added.
    if (at >= 0) m_list.SetItemData(at, static_cast<DWORD_PTR>(i));
  }
  SetPurgeCaption();
  OnSelectAll();
  return TRUE;
}

void CPurgeDictionaryDlg::OnOK() {
  const int count = pm::shell::PurgeCandidateCount(m_pCandidates);
  for (DWORD_PTR data : SelectedData()) {
    // The unsigned comparison also drops a failed GetItemData, whose LB_ERR (-1) becomes a huge
    // value.
    if (data >= static_cast<DWORD_PTR>(count)) continue;  // not one of the candidates
    // Unselected candidates are not touched and keep the flag the caller gave them.
    pm::shell::PurgeCandidateAt(m_pCandidates, static_cast<int>(data))->purge = 1;
  }
  EndDialog(IDOK);
}

// --- The model's unused objects ---

COldStylePurgeDlg::COldStylePurgeDlg(const char* word, int kind, CWnd* parent)
    : CPurgeListDialog(word, parent), m_nKind(kind) {}

INT_PTR COldStylePurgeDlg::DoModal() {
  // The model is remembered here and used again in OnOK, so it must stay open while the dialog
  // runs.
  m_pModel = g_cww ? g_cww->model : nullptr;
  m_items = pm::shell::CollectPurgeItems(m_pModel, m_nKind);
  if (m_items.empty()) {
    // No icon: the box only informs.
    MessageBox(nullptr, LoadMsgStr(kStrAllObjectsDictionaryUse), pm::platform::AppName().c_str(),
               MB_OK);
    // 0 is neither IDOK nor IDCANCEL, so a caller can tell that no dialog was shown.
    return 0;
  }
  return CPurgeListDialog::DoModal();
}

BOOL COldStylePurgeDlg::OnInitDialog() {
  CPurgeListDialog::OnInitDialog();
  for (const pm::shell::PurgeItem& item : m_items) {
    const int at = m_list.AddString(item.text.c_str());
    if (at >= 0) m_list.SetItemData(at, static_cast<DWORD_PTR>(item.index));
  }
  SetPurgeCaption();
  // Selection comes after filling, because OnSelectAll works from the current line count.
  OnSelectAll();
  return TRUE;
}

void COldStylePurgeDlg::OnOK() {
  std::vector<int> chosen;
  for (DWORD_PTR data : SelectedData()) chosen.push_back(static_cast<int>(data));
  pm::shell::PurgeObjects(m_pModel, m_nKind, chosen);
  EndDialog(IDOK);
}
