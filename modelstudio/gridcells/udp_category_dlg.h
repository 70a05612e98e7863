#pragma once
// The UDP keyword dictionary (template 202): the model's keywords in an
// editable list, renamed, added and deleted there and applied to the model
// only on OK; the list is exported to and imported from a keyword file.
#include <string>
#include <vector>

#include "modelstudio/gridcells/udp_list_editor_dlg.h"
#include "procdata/core/model.h"

class CategoryListBoxEditor : public XVListEditorBase {
 public:
  explicit CategoryListBoxEditor(sModel* model);

  void OnItemEdited(int index, const std::string& oldText, const std::string& newText) override;
  void OnItemAdded(int index, const std::string& text) override;
  BOOL OnItemDeleting(int index, const std::string& text) override;
  BOOL OnDeleteRequest(int index) override;

  // The keywords to delete on OK.
  std::vector<int> m_toDelete;
  sModel* m_pModel;
};

class CUDPCategoryDlg : public CXVBaseDialog {
 public:
  // A null model: the current one.
  CUDPCategoryDlg(sModel* model, CWnd* parent, BOOL importOption);

  BOOL OnInitDialog() override;
  void OnOK() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  void OnExport();
  void OnImport();
  // Writes the listed keywords (13059 when that fails, the old file kept).
  void ExportFile(const std::string& path);
  // Appends the keyword file's lines that the list lacks (case ignored);
  // "file read error" at a blank line, 10028 when it can't be read.
  void ImportFile(const std::string& path);

  CategoryListBoxEditor& Editor() { return m_editor; }

 private:
  void FillList();
  std::string StartFolder() const;

  CategoryListBoxEditor m_editor;
  sModel* m_pModel;
  BOOL m_bImport;
};
