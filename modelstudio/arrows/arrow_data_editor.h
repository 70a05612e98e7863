#pragma once
// The Arrow Data Editor: the user picks an arrow from the list and checks
// the entities and attributes it carries; Migrate carries the data of the
// origin arrows through branches and joins. The Migrate and entity editing
// steps it shares with the Arrow Data page live here too.
#include <string>

#include "modelstudio/arrows/arrow_data_tree.h"
#include "modelstudio/arrows/core/arrow_assoc_data.h"
#include "modelstudio/proppages/base/xv_base_dialog.h"
#include "platform/qt/qt_controls.h"

class CXVArrowDataDlg : public CXVBaseDialog {
 public:
  enum {
    IDD = 460,
    IDC_ARROWS = 46000,
    IDC_TREE = 46001,
    IDC_CLEAR = 46002,
    IDC_MIGRATE = 46003,
    IDC_COPY_IN = 46004,
    IDC_LEAF_ONLY = 46005,
    IDC_COMMIT = 46006,
    IDC_ENT_ATT = 46007,
  };

  // `name` selects the arrow shown first (empty: the first of the list).
  CXVArrowDataDlg(const XVModel& model, const std::string& name, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // The tree cancels; the dialog stays open.
  virtual void CancelEdits();
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  XVArrowAssocData& Data() { return m_data; }
  pm::arrows::ArrowDataTree& Tree() { return m_tree; }
  CSftBox* ArrowList() const { return static_cast<CSftBox*>(GetDlgItem(IDC_ARROWS)); }
  const std::string& GetName() const { return m_strName; }

 private:
  void OnSelChange();
  void OnLeafOnly();
  void OnClear();
  void OnMigrate();
  void OnCopyIn();
  void OnCommit();
  void OnEntAttEditor();
  void FillList(bool originOnly);

  XVArrowAssocData m_data;
  pm::arrows::ArrowDataTree m_tree;
  sModel* m_pModel;
  std::string m_strName;
};

namespace pm::arrows {

// What the arrow data windows ask of the editing dialogs above them. The
// pages hand their host over at start-up; until then NoEntityEditor
// answers.
class ArrowDataWindowHost {
 public:
  virtual ~ArrowDataWindowHost() = default;
  // The Entity and Attribute Dictionary Editor (dialog 383), modal.
  virtual void entAttEditor(CWnd* parent, sModel* model) = 0;
};
// No editor: nothing opens.
class NoEntityEditor : public ArrowDataWindowHost {
 public:
  void entAttEditor(CWnd*, sModel*) override {}
};
// The host is not owned; null puts NoEntityEditor back.
void SetArrowDataWindowHost(ArrowDataWindowHost* host);
ArrowDataWindowHost& CurrentArrowDataWindowHost();

// Migrate: commits the checks, runs the arrow data network over the data's
// model, shows the summary (help kHelpArrowDataChanges) and, when the user accepts it,
// stores the migrated data and loads the arrow again. Without a summary the
// page says "Nothing to Migrate" (showEmpty false); the editor shows an
// empty summary. Answers IDOK when the data were stored.
int MigrateArrowData(XVArrowAssocData& data, XVCkTree& tree, CWnd* parent, bool showEmpty);

// Entity and attribute editing: commit, the editor (help kHelpEntityAttributeEditor), then the
// tree filled and the arrow loaded again.
void EditEntitiesAndAttributes(XVArrowAssocData& data, XVCkTree& tree, CWnd* parent);

}  // namespace pm::arrows
