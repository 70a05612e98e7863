/*
 * Checks that a model can take an import of activity costs or of a node tree before letting the
 * user start it. Each dialog does its checks in OnInitDialog, where a failed one warns and ends
 * the dialog at once. What the checks find, a property index or a box index, is kept in a member
 * that OnOK hands to the import function. OnOK therefore relies on OnInitDialog having run to its
 * end.
 */
#include "modelstudio/exchange/import_check_dialogs.h"

#include "modelstudio/exchange/core/abc_files.h"
#include "modelstudio/shell/commands.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/udp.h"
#include "procdata/core/warning_message.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

// Compared with a box's whole inuse value, not tested as a bit, so a box counts as selected only
// when inuse is exactly 8.
constexpr BYTE kBoxSelected = 8;

using Cost = CImportCostDlg;
// Pairs a control with its help topic. The option buttons have topics of their own, OK and Cancel
// show the dialog's, and the zero pair closes the table.
const XVHelpTopic kCostTopics[] = {{Cost::IDC_IGNORE, Cost::IDC_IGNORE},
                                   {Cost::IDC_TO_DICTIONARY, Cost::IDC_TO_DICTIONARY},
                                   {Cost::IDC_TO_MODEL, Cost::IDC_TO_MODEL},
                                   {Cost::IDC_REPLACE, Cost::IDC_REPLACE},
                                   {Cost::IDC_ADD, Cost::IDC_ADD},
                                   {Cost::IDC_LEAF_ONLY, Cost::IDC_LEAF_ONLY},
                                   {Cost::IDC_ALL_COSTS, Cost::IDC_ALL_COSTS},
                                   {IDCANCEL, Cost::IDD},
                                   {IDOK, Cost::IDD},
                                   {0, 0}};

using Tree = CImportNodeTreeDlg;
const XVHelpTopic kTreeTopics[] = {{Tree::IDC_MODEL_NAME, Tree::IDC_MODEL_NAME},
                                   {IDCANCEL, Tree::IDD},
                                   {IDOK, Tree::IDD},
                                   {Tree::IDC_SAVE_MODEL, Tree::IDD},
                                   {0, 0}};

// The model must not be null; a null name and an empty one both become the "unnamed" text. That
// text may sit in the reused message buffer, so use the result before loading another message.
const char* ModelName(const sModel* m) {
  return m->name && *m->name ? m->name : LoadMsgStr(pm::uiresources::kStrUnnamed);
}

}  // namespace

// --- CImportCostDlg ---

CImportCostDlg::CImportCostDlg(CWnd* parent, sModel* model)
    : CXVBaseDialog(IDD, parent, kCostTopics, 0), m_pModel(model) {}

// Binds m_modelName to its control. The base OnInitDialog triggers this, which is why it has to
// run before the name is set.
void CImportCostDlg::DoDataExchange(CDataExchange* dx) {
  CXVBaseDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_MODEL_NAME, m_modelName);
}

BOOL CImportCostDlg::OnInitDialog() {
  CXVBaseDialog::OnInitDialog();
  if (!m_pModel) {
    WarnMessage(kStrNoModelActive);
    // A refusal closes with IDOK, the same code as a finished import, so DoModal's result does not
    // tell the two apart.
    EndDialog(IDOK);
    return TRUE;
  }
  m_nUdf = pm::exchange::find_abc_udf(m_pModel);
  // A negative index means no such property exists. This test must come before the next one, which
  // uses the index on udfs.
  if (m_nUdf < 0) {
    WarnMessage(kStrNoEasyABCRefIDs);
    EndDialog(IDOK);
    return TRUE;
  }
  if (m_pModel->udfs[m_nUdf].type != XVUdpDataType::kText) {
    WarnMessage(kStrABCRefIDUDP);
    EndDialog(IDOK);
    return TRUE;
  }
  m_modelName.SetWindowText(ModelName(m_pModel));
  // The members are what OnOK passes on; the buttons only change them through their handlers.
  // Defaults and checked buttons must therefore be kept in step: 1 is Replace, 0 is Leaf Only, and
  // 1 is To Dictionary.
  m_nReplace = 1;
  m_nAllCosts = 0;
  m_nNewActivities = 1;
  CheckRadioButton(IDC_REPLACE, IDC_ADD, IDC_REPLACE);
  CheckRadioButton(IDC_LEAF_ONLY, IDC_ALL_COSTS, IDC_LEAF_ONLY);
  CheckRadioButton(IDC_IGNORE, IDC_TO_MODEL, IDC_TO_DICTIONARY);
  // The third choice is not offered, although its handler and its value 2 exist.
  if (CWnd* toModel = GetDlgItem(IDC_TO_MODEL)) toModel->ShowWindow(SW_HIDE);
  if (CWnd* toDictionary = GetDlgItem(IDC_TO_DICTIONARY)) toDictionary->SetFocus();
  // FALSE tells the dialog manager that the focus has been set here; TRUE would move it to the
  // default control.
  return FALSE;
}

void CImportCostDlg::OnOK() {
  pm::exchange::import_abc_costs(GetSafeHwnd(), m_nUdf, m_nReplace, m_nNewActivities, m_nAllCosts);
  EndDialog(IDOK);
}

const pm::platform::ui::MessageMap* CImportCostDlg::GetMessageMap() const {
  using namespace pm::platform::ui;
  // Built once and chained to the base map, which gets the messages not listed here.
  static const MessageMap map{
      CXVBaseDialog::GetMessageMap(),
      {OnCommandEntry(IDC_IGNORE, &Cost::OnIgnore),
       OnCommandEntry(IDC_TO_DICTIONARY, &Cost::OnToDictionary),
       OnCommandEntry(IDC_TO_MODEL, &Cost::OnToModel),
       OnCommandEntry(IDC_REPLACE, &Cost::OnReplace), OnCommandEntry(IDC_ADD, &Cost::OnAdd),
       OnCommandEntry(IDC_LEAF_ONLY, &Cost::OnLeafOnly),
       OnCommandEntry(IDC_ALL_COSTS, &Cost::OnAllCosts)}};
  return &map;
}

// --- CImportNodeTreeDlg ---

CImportNodeTreeDlg::CImportNodeTreeDlg(CWnd* parent, sModel* model, sDiagr* diagram)
    : CXVBaseDialog(IDD, parent, kTreeTopics, 0), m_pModel(model), m_pDiagram(diagram) {}

void CImportNodeTreeDlg::DoDataExchange(CDataExchange* dx) {
  CXVBaseDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_MODEL_NAME, m_modelName);
}

BOOL CImportNodeTreeDlg::OnInitDialog() {
  CXVBaseDialog::OnInitDialog();
  auto refuse = [this](pm::uiresources::StringId id) {
    WarnMessage(id);
    EndDialog(IDCANCEL);
    return TRUE;
  };
  if (!m_pModel || !m_pDiagram) return refuse(kStrNoModelActive);
  const sPage* page = m_pDiagram->page;
  if (!page || page->ndabs <= 0) return refuse(kStrNoActivitySelected);
  // Counts the selected boxes and remembers the last one. With inuse values 1, 8, 8 the count is 2
  // and m_nBox is 2, and the count then causes the refusal, so m_nBox matters only when exactly
  // one box is selected.
  int selected = 0;
  for (int i = 0; i < page->ndabs; ++i) {
    if (page->dabs[i].inuse == kBoxSelected) {
      ++selected;
      m_nBox = i;
    }
  }
  // On a diagram with a single box the choice is clear, so it need not be selected.
  if (selected == 0 && page->ndabs == 1) {
    selected = 1;
    m_nBox = 0;
  }
  if (selected == 0) return refuse(kStrNoActivitySelected);
  if (selected > 1) return refuse(kStrMoreThanOneActivity);
  // An index of 0 or more means the activity already has a diagram, and the node tree is only
  // imported below one that has none.
  if (tc_get_dgr_of_actid(m_pModel, page->dabs[m_nBox].actid) >= 0)
    return refuse(kStrSelectedActivityAlreadyBeen);
  m_modelName.SetWindowText(ModelName(m_pModel));
  return FALSE;
}

void CImportNodeTreeDlg::OnOK() {
  // m_nBox is the box's position on the page, not an activity id.
  pm::exchange::import_abc_structure(GetSafeHwnd(), m_nBox);
  EndDialog(IDOK);
}

void CImportNodeTreeDlg::OnSaveModel() {
  // Runs the frame's own Save command and leaves the dialog open; without an installed handler the
  // button does nothing.
  if (auto save = pm::shell::GetFrameCommandHandler(kCmdFileSave)) save(kCmdFileSave);
}

const pm::platform::ui::MessageMap* CImportNodeTreeDlg::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{CXVBaseDialog::GetMessageMap(),
                              {OnCommandEntry(IDC_SAVE_MODEL, &Tree::OnSaveModel)}};
  return &map;
}
