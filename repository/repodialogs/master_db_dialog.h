#pragma once
// The master database selection: the databases of the server in a sorted
// list; the choice becomes the repository layer's master database.
#include <string>

#include "platform/qt/qt_controls.h"
#include "repodialogs_export.h"
#include "repository/repodialogs/qn_dialog.h"

class REPODIALOGS_API CQNMasterDBDlg : public CQNDialog {
 public:
  explicit CQNMasterDBDlg(CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  CButton* m_pOK = nullptr;
  CComboBox* m_pDatabases = nullptr;
  // The chosen database after IDOK.
  std::string m_strDatabase;

 private:
  // OK enabled exactly with a selection; the chosen name follows it.
  void TakeSelection();
};

namespace pm::repodialogs {
// The first line of the list that begins with `prefix` (case ignored), -1
// when none does.
REPODIALOGS_API int FindPrefix(const CComboBox& list, const std::string& prefix);
}  // namespace pm::repodialogs
