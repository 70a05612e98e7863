/*
 * Fills a combo box with the database names found in the server's master info table, preselects
 * the first one that begins with the current master database's name, and hands the user's choice
 * back to the repository layer. OnInitDialog builds the list; TakeSelection turns the list's
 * selection into m_strDatabase and the state of OK, and runs on a selection change through the
 * message map and again from OnOK. OnOK sets the new master database first and calls
 * ServerClearMasterInfo after it.
 */
#include "repository/repodialogs/master_db_dialog.h"

#include <cctype>

#include "repository/repocore/master_info.h"
#include "repository/repocore/qn_object.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace {
constexpr UINT kTemplate = 20317;
constexpr int kIdList = 30034;
}  // namespace

namespace pm::repodialogs {
int FindPrefix(const CComboBox& list, const std::string& prefix) {
  for (int i = 0; i < list.GetCount(); ++i) {
    std::string line;
    list.GetLBText(i, line);
    if (line.size() < prefix.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < prefix.size() && same; ++k)
      same = std::tolower(static_cast<unsigned char>(line[k])) ==
             std::tolower(static_cast<unsigned char>(prefix[k]));
    if (same) return i;
  }
  return -1;
}
}  // namespace pm::repodialogs

CQNMasterDBDlg::CQNMasterDBDlg(CWnd* parent) : CQNDialog(kTemplate, parent, 3) {
  module_ = pm::repodialogs::RepoDialogsModule();
}

BOOL CQNMasterDBDlg::OnInitDialog() {
  CQNDialog::OnInitDialog();
  m_pDatabases = dynamic_cast<CComboBox*>(GetDlgItem(kIdList));
  m_pOK = dynamic_cast<CButton*>(GetDlgItem(IDOK));
  if (m_pDatabases == nullptr) return TRUE;
  if (CQNBaseApp* app = QNGetBaseApp(); app != nullptr && app->m_fontNormal != nullptr)
    m_pDatabases->SetFont(app->m_fontNormal);
  const WORD dbms = QNGetAppServerDBMS(QNGetCurrentConnect());
  const char* current = QNGetUJMMasterDB();
  const std::string name = current != nullptr ? current : "";
  {
    CQNMasterInfo info(name.c_str(), dbms);
    const HRTM databases = info.GetRTM();
    if (databases != 0 && rtm_col_exists(databases, "name")) {
      const int column = rtm_col_index(databases, "name");
      for (HRTMROW row = rtm_nth_row(databases, 0); row != 0; row = rtm_row_next(databases, row)) {
        if (rtm_is_null(column, row)) continue;
        const char* text = rtm_row_val(column, row).AsText();
        if (text != nullptr) m_pDatabases->AddString(text);
      }
    }
  }
  // No match leaves the list without a selection.
  m_pDatabases->SetCurSel(pm::repodialogs::FindPrefix(*m_pDatabases, name));
  return TRUE;
}

void CQNMasterDBDlg::TakeSelection() {
  const int selected = m_pDatabases != nullptr ? m_pDatabases->GetCurSel() : -1;
  if (m_pOK != nullptr) m_pOK->EnableWindow(selected >= 0);
  m_strDatabase.clear();
  if (selected >= 0) m_pDatabases->GetLBText(selected, m_strDatabase);
}

void CQNMasterDBDlg::OnOK() {
  // OnInitDialog sets a selection without calling TakeSelection, so m_strDatabase can still be
  // empty when OK is pressed at once; reading the list again here picks up the preselected line.
  TakeSelection();
  // Without a name the dialog stays open and OK is disabled until a line is chosen.
  if (m_strDatabase.empty()) {
    if (m_pOK != nullptr) m_pOK->EnableWindow(FALSE);
    return;
  }
  QNSetUJMMasterDB(m_strDatabase.c_str());
  CQNObject::ServerClearMasterInfo();
  CQNMasterInfo info(m_strDatabase.c_str(), QNGetAppServerDBMS(QNGetCurrentConnect()));
  EndDialog(IDOK);
}

const pm::platform::ui::MessageMap* CQNMasterDBDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CQNDialog::GetMessageMap(),
      {OnControlEntry(kIdList, CBN_SELCHANGE, &CQNMasterDBDlg::TakeSelection)}};
  return &map;
}
