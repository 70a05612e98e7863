#pragma once
// Two dialogs that pick a source among models: the merge of another open
// model's dictionaries into a target model (template 388) and the choice of
// the data model an exchange export is written for (template 458).
#include "modelstudio/proppages/base/xv_base_dialog.h"
#include "modelstudio/shell/core/dictionary_merge.h"

struct sModel;

inline constexpr int IDC_MERGE_TARGET = 38800;
inline constexpr int IDC_MERGE_SOURCES = 38801;
inline constexpr int IDC_MERGE_OVERWRITE = 38802;
inline constexpr int IDC_MERGE_RENAME_ARROWS = 38803;
inline constexpr int IDC_MERGE_RENAME_DATA_STORES = 38804;
inline constexpr int IDC_MERGE_RENAME_EXTERNALS = 38805;
inline constexpr int IDC_XVX_TARGETS = 45800;

namespace pm::shell {
// Fills the list control with the open models other than the current one
// (and the target), item data the model; answers the count. 10260 when no
// model is open at all.
int fill_open_models_list(CDialog& dialog, int listId, const sModel* target);
}  // namespace pm::shell

class MergeModelDictionariesDlg : public CXVBaseDialog {
 public:
  MergeModelDictionariesDlg(CWnd* parent, sModel* target);

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  sModel* m_pTarget;
};

class XVXTargetDlg : public CXVBaseDialog {
 public:
  // Sets *index to -1; after DoModal it holds the chosen entry of the
  // model's data model list, or -1.
  XVXTargetDlg(int* index, CWnd* parent, sModel* model);

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  int* m_pIndex;
  sModel* m_pModel;
};
