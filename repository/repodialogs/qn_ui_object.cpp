// The user-interface object of the repository layer and the consistency
// results dialog it shows.
#include "repository/repodialogs/qn_ui_object.h"

#include "repository/repodialogs/repodialogs_module.h"

namespace {

QNUIUserInterface* g_userInterface = nullptr;

// At library load the layer gets the object.
struct HandOver {
  // The pointer above is set to null before any constructor runs, so the object made here is not
  // overwritten afterwards.
  HandOver() { SetUserInterface(QNGetUserInterface()); }
};
[[maybe_unused]] const HandOver g_handOver;

}  // namespace

QNUIUserInterface* QNGetUserInterface() {
  if (g_userInterface == nullptr) g_userInterface = new QNUIUserInterface;
  return g_userInterface;
}

// The layer's pointer is cleared before the delete so that it can't dangle; an object that someone
// else has set there stays. A later QNGetUserInterface makes a new object but does not hand it to
// the layer.
void QNReleaseUserInterface() {
  if (g_userInterface == nullptr) return;
  if (UserInterface() == g_userInterface) SetUserInterface(nullptr);
  delete g_userInterface;
  g_userInterface = nullptr;
}

// DoModal returns only when the dialog has closed, so the checker is borrowed for that time and
// must live as long.
void QNUIUserInterface::ShowConsistencyResults(QNOChangeConsistencyCheckerI* checker) {
  QNUIChangeConsistencyDlg dialog(checker, nullptr);
  dialog.DoModal();
}

std::string ConsistencyResultsText(QNOChangeConsistencyCheckerI* results) {
  std::string text;
  if (results == nullptr) return text;
  const int count = results->GetResultCount();
  for (int i = 0; i < count; ++i) {
    QNOChangeConsistencyResultI* result = results->GetResult(i);
    if (result == nullptr) continue;
    const char* description = result->GetDescription();
    // A null description still adds its empty line: the descriptions "A" and null give "A", then
    // two blank separators. The edit control needs "\r\n" to break a line.
    text += description != nullptr ? description : "";
    text += "\r\n\r\n";
  }
  return text;
}

QNUIChangeConsistencyDlg::QNUIChangeConsistencyDlg(QNOChangeConsistencyCheckerI* results,
                                                   CWnd* parent)
    : CDialog(IDD_QN_CONSISTENCY_RESULTS, parent), m_pResults(results) {
  // The template is this library's, whichever resources come first.
  module_ = pm::repodialogs::RepoDialogsModule();
}

BOOL QNUIChangeConsistencyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The controls exist only after the base's initialisation, and the edit member must be attached
  // before its text can be set.
  m_editText.SubclassDlgItem(IDC_QN_CONSISTENCY_TEXT, this);
  m_btnContinue.SubclassDlgItem(IDC_QN_CONSISTENCY_CONTINUE, this);
  if (m_pResults != nullptr) m_editText.SetText(ConsistencyResultsText(m_pResults));
  return TRUE;
}

void QNUIChangeConsistencyDlg::OnContinue() {
  if (m_pResults != nullptr) {
    const int count = m_pResults->GetResultCount();
    for (int i = 0; i < count; ++i) {
      // Results are acknowledged before the dialog ends, while the checker is still in the
      // caller's hands; null entries are skipped.
      if (QNOChangeConsistencyResultI* result = m_pResults->GetResult(i)) result->Acknowledge(0);
    }
  }
  EndDialog(1);
}

const pm::platform::ui::MessageMap* QNUIChangeConsistencyDlg::GetMessageMap() const {
  using namespace pm::platform::ui;
  // Built once on the first call and chained to the base's map, which handles whatever has no
  // entry here.
  static const MessageMap map{CDialog::GetMessageMap(),
                              {
                                  OnControlEntry(IDC_QN_CONSISTENCY_CONTINUE, BN_CLICKED,
                                                 &QNUIChangeConsistencyDlg::OnContinue),
                              }};
  return &map;
}
