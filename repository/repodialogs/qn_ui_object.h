#pragma once
// The user-interface object the library hands to the repository layer when
// it loads: the layer asks it to show the results of a model consistency
// check, which it does in the modal "Model Consistency Results" dialog.
#include <string>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "repodialogs_export.h"
#include "repository/repomodels/plugin_repository.h"
#include "repository/repomodels/update_script.h"

inline constexpr UINT IDD_QN_CONSISTENCY_RESULTS = 30179;
inline constexpr UINT IDC_QN_CONSISTENCY_CONTINUE = 30230;
inline constexpr UINT IDC_QN_CONSISTENCY_TEXT = 30232;

class REPODIALOGS_API QNUIUserInterface : public QNOUserInterfaceI {
 public:
  // Runs the results dialog over the checker (no parent); its result is
  // not used.
  void ShowConsistencyResults(QNOChangeConsistencyCheckerI* checker) override;
  ~QNUIUserInterface() override = default;
};

class REPODIALOGS_API QNUIChangeConsistencyDlg : public CDialog {
 public:
  // The parent is always null.
  explicit QNUIChangeConsistencyDlg(QNOChangeConsistencyCheckerI* results, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  QNOChangeConsistencyCheckerI* m_pResults = nullptr;
  CEdit m_editText;
  CButton m_btnContinue;

 protected:
  // Acknowledges every result with 0 and ends the dialog with 1.
  void OnContinue();
};

// The modifications a checker reports: each result's description followed
// by an empty line; null results are left out. Empty without a checker.
REPODIALOGS_API std::string ConsistencyResultsText(QNOChangeConsistencyCheckerI* results);

// The library's user-interface object, made on first request and kept for
// the life of the process.
REPODIALOGS_API QNUIUserInterface* QNGetUserInterface();
// Deletes the object and clears the stored pointer (the layer's too when it
// holds this one).
REPODIALOGS_API void QNReleaseUserInterface();
