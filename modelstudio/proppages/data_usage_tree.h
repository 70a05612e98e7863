#pragma once
// "Data Usage Editor": the data usage of one activity in the multi-state
// check tree: the activity, its arrows and under each arrow the entities
// and attributes with their usage states. Changes reach the model on OK and
// before the Arrow Data Editor runs.
#include <functional>
#include <memory>

#include "modelstudio/proppages/base/xv_base_dialog.h"

struct sModel;

namespace pm::proppages {
// The check tree of the special diagram kinds as this dialog drives it.
class DataUsageTreeCtl {
 public:
  virtual ~DataUsageTreeCtl();
  // Takes the place of the dialog's tree control.
  virtual void Attach(CWnd* dialog, UINT controlId) = 0;
  // Fills the tree for the model, the focus activity (-1: none) and the
  // model's data-usage kind.
  virtual void Fill(sModel* model, LONG focus, BYTE usageKind) = 0;
  // Writes the usage states into the model's tables and frees the working
  // data; Free frees it without writing.
  virtual void Store() = 0;
  virtual void Free() = 0;
  virtual void Empty() = 0;
  // The current item's arrow (its ancestor of level 1): the arrow's item
  // data, and the item data of that arrow's parent of level 0 (-1 when it
  // has none). FALSE when no item is current.
  virtual BOOL CurrentArrow(LONG* arrowData, LONG* rootData) = 0;
};
// Makes the tree of each dialog; null gives an empty tree that shows and
// stores nothing.
using DataUsageTreeFactory = std::function<std::unique_ptr<DataUsageTreeCtl>()>;
void SetDataUsageTreeFactory(DataUsageTreeFactory factory);
// The Arrow Data Editor run by "Arrow Da&ta..." (model, arrow name, parent).
using ArrowDataEditorCall = std::function<void(sModel* model, const char* arrow, CWnd* parent)>;
void SetArrowDataEditorCall(ArrowDataEditorCall call);
}  // namespace pm::proppages

class CDataUsageTree : public CXVBaseDialog {
 public:
  enum { IDD = 394, IDC_TREE = 12179, IDC_ARROW_DATA = 741 };

  CDataUsageTree(sModel* model, LONG activityId, BYTE usageKind, CWnd* parent = nullptr);
  ~CDataUsageTree() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  LONG GetFocusObject() const { return m_nFocus; }
  pm::proppages::DataUsageTreeCtl& Tree() { return *m_pTree; }
  // The warning that keeps the dialog closed for a model (11015 no
  // entities, 14245 no arrows, 14246 no arrow data), 0 when it can open.
  static UINT RefusalOf(const sModel* model);

 private:
  void OnArrowData();

  std::unique_ptr<pm::proppages::DataUsageTreeCtl> m_pTree;
  sModel* m_pModel;
  LONG m_nFocus;
  BYTE m_nUsageKind;
};
