/*
 * Runs a dialog around a replaceable check tree and hands the arrow of the current item to a
 * replaceable editor. The tree comes from a factory when the dialog is constructed and is attached
 * and filled once the model passes the refusal check. OK stores the tree's working data and Cancel
 * frees it. Starting the editor stores first and fills the tree afresh afterwards. The factory and
 * the editor call are shared by the whole process, so a new factory affects only dialogs
 * constructed later.
 */
#include "modelstudio/proppages/data_usage_tree.h"

#include "modelstudio/arrows/arrow_data_editor.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/model.h"
#include "uiresources/help_ids.h"

namespace pm::proppages {
namespace {

// Shows nothing and stores nothing.
class EmptyTree : public DataUsageTreeCtl {
 public:
  void Attach(CWnd*, UINT) override {}
  void Fill(sModel*, LONG, BYTE) override {}
  void Store() override {}
  void Free() override {}
  void Empty() override {}
  // The outputs stay untouched, so OnArrowData keeps its own defaults: no arrow name and no focus.
  BOOL CurrentArrow(LONG*, LONG*) override { return FALSE; }
};

// The static inside the function exists from the first call on, so the setter can run at any point
// of start-up.
DataUsageTreeFactory& Factory() {
  static DataUsageTreeFactory factory;
  return factory;
}

void RunArrowDataEditor(sModel* model, const char* arrow, CWnd* parent) {
  CXVArrowDataDlg dialog(XVModel(model), arrow ? arrow : "", parent);
  dialog.DoModal();
}

ArrowDataEditorCall& EditorCall() {
  static ArrowDataEditorCall call = &RunArrowDataEditor;
  return call;
}

}  // namespace

DataUsageTreeCtl::~DataUsageTreeCtl() = default;
void SetDataUsageTreeFactory(DataUsageTreeFactory factory) { Factory() = std::move(factory); }
void SetArrowDataEditorCall(ArrowDataEditorCall call) {
  // An empty call brings back the built-in editor, so EditorCall() can be invoked without a test.
  EditorCall() = call ? std::move(call) : ArrowDataEditorCall(&RunArrowDataEditor);
}

}  // namespace pm::proppages

using namespace pm::proppages;

CDataUsageTree::CDataUsageTree(sModel* model, LONG activityId, BYTE usageKind, CWnd* parent)
    : CXVBaseDialog(IDD, parent), m_pModel(model), m_nFocus(activityId), m_nUsageKind(usageKind) {
  // A missing factory and a factory that returns null both end in EmptyTree. m_pTree is therefore
  // never null, and the handlers use it unchecked.
  if (Factory()) m_pTree = Factory()();
  if (!m_pTree) m_pTree = std::make_unique<EmptyTree>();
}

CDataUsageTree::~CDataUsageTree() = default;

// The first failing test decides: a model with neither entities nor arrows reports 11015 only.
UINT CDataUsageTree::RefusalOf(const sModel* model) {
  if (!model || model->nents <= 0) return 11015;
  if (model->nicoms <= 0) return 14245;
  if (model->nassocs <= 0) return 14246;
  return 0;
}

BOOL CDataUsageTree::OnInitDialog() {
  // A refused model ends the dialog before the tree is attached or filled.
  if (const UINT refusal = RefusalOf(m_pModel)) {
    AfxMessageBox(refusal, MB_ICONEXCLAMATION);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  CXVBaseDialog::OnInitDialog();
  center_window(this);
  m_pTree->Attach(this, IDC_TREE);
  m_pTree->Fill(m_pModel, m_nFocus, m_nUsageKind);
  return TRUE;
}

void CDataUsageTree::OnOK() {
  m_pTree->Store();
  CXVBaseDialog::OnOK();
}

void CDataUsageTree::OnCancel() {
  m_pTree->Free();
  CXVBaseDialog::OnCancel();
}

void CDataUsageTree::OnArrowData() {
  // The old focus is dropped first. Without a current item, or with an arrow that has no parent of
  // level 0, the tree is filled again with focus -1.
  m_nFocus = -1;
  const char* arrow = nullptr;
  LONG arrowData = -1, rootData = -1;
  if (m_pTree->CurrentArrow(&arrowData, &rootData)) {
    if (m_pModel && arrowData >= 0 && arrowData < m_pModel->icomslots)
      arrow = m_pModel->icoms[arrowData].name;
    if (rootData >= 0) m_nFocus = rootData;
  }
  // Store lets the editor see the changes made here, but it also frees the tree's working data.
  // The tree must therefore be emptied and filled again before it is used further.
  m_pTree->Store();
  {
    const pm::platform::HelpId saved = g_helpid;
    g_helpid = pm::uiresources::kHelpArrowDataEditor;
    EditorCall()(m_pModel, arrow, this);
    g_helpid = saved;
  }
  m_pTree->Empty();
  m_pTree->Fill(m_pModel, m_nFocus, m_nUsageKind);
}

const pm::platform::ui::MessageMap* CDataUsageTree::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{CXVBaseDialog::GetMessageMap(),
                              {OnCommandEntry(IDC_ARROW_DATA, &CDataUsageTree::OnArrowData)}};
  return &map;
}
