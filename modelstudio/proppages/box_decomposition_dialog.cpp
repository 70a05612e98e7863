/*
 * Asks how many boxes a decomposition gets and, outside the kSubordinates mode, which notation the
 * child diagram uses. OnInitDialog sets up one of the two modes; after that a click on a notation
 * goes through UpdateKind, which fits the label, the count range and the externals box to it. OnOK
 * checks the count again and passes it on through a replaceable target host. In kSubordinates mode
 * the host receives the count directly, while in the other mode count and notation travel in
 * globals that must be set before the window is opened.
 */
#include "modelstudio/proppages/box_decomposition_dialog.h"

#include "platform/core/services.h"

#include <string>

#include "modelstudio/diagramkinds/core/org_chart.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::proppages {
namespace {

constexpr int kLargestOrgCount = 99;

BuiltDecompositionTargets g_builtTargets;
DecompositionTargetHost* g_targets = &g_builtTargets;

// Lives as long as the program runs and is shared by its dialogs; 3 is what the first one offers.
int g_lastCount = 3;

// Notations a child diagram may have, by the notation being decomposed.
constexpr bool kAllowed[3][3] = {{true, true, true}, {false, true, true}, {false, false, true}};

}  // namespace

void BuiltDecompositionTargets::openDecompositionWindow() { CXVDecompWnd::Open(); }
void BuiltDecompositionTargets::setChildBoxCount(long box, int count) {
  COrgChart chart(g_cww);
  chart.SetChildBoxCount(box, count);
}

// Null brings back the built-in host. Only the pointer is kept, so a host passed in must live
// until it is replaced.
void SetDecompositionTargetHost(DecompositionTargetHost* host) {
  g_targets = host ? host : &g_builtTargets;
}

int GetLastDecompositionBoxCount() { return g_lastCount; }
void SetLastDecompositionBoxCount(int count) { g_lastCount = count; }

}  // namespace pm::proppages

namespace {

using Dlg = CBoxDecompositionDialog;
// The label and the spin button take the edit's help.
const XVHelpTopic kTopics[] = {{Dlg::IDC_IDEF0, Dlg::IDC_IDEF0},
                               {Dlg::IDC_DFD, Dlg::IDC_DFD},
                               {Dlg::IDC_IDEF3, Dlg::IDC_IDEF3},
                               {Dlg::IDC_EXTERNALS, Dlg::IDC_EXTERNALS},
                               {Dlg::IDC_LABEL, Dlg::IDC_COUNT},
                               {Dlg::IDC_COUNT, Dlg::IDC_COUNT},
                               {Dlg::IDC_SPIN, Dlg::IDC_COUNT},
                               {IDOK, Dlg::IDD},
                               {IDCANCEL, Dlg::IDD},
                               {0, 0}};

}  // namespace

CBoxDecompositionDialog::CBoxDecompositionDialog(CWnd* parent, BYTE mode)
    : CXVBaseDialog(IDD, parent, kTopics), m_nMode(mode) {}

CSpinButtonCtrl* CBoxDecompositionDialog::Spin() {
  return dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SPIN));
}

// The radio index counts from IDC_IDEF0, giving 0, 1 or 2. OnInitDialog adds the same number to
// IDC_IDEF0, so the ids of the three buttons must be consecutive.
void CBoxDecompositionDialog::DoDataExchange(CDataExchange* dx) {
  CXVBaseDialog::DoDataExchange(dx);
  DDX_Check(dx, IDC_EXTERNALS, m_nIncludeExternals);
  DDX_Radio(dx, IDC_IDEF0, m_nNotation);
  DDX_Text(dx, IDC_COUNT, m_nBoxCount);
}

BOOL CBoxDecompositionDialog::OnInitDialog() {
  CSpinButtonCtrl* spin = nullptr;
  if (m_nMode == kSubordinates) {
    // Set before the base call, because the dialog's first data exchange copies the field into the
    // edit.
    m_nBoxCount = 3;
    CXVBaseDialog::OnInitDialog();
    for (int id : {IDC_EXTERNALS, IDC_IDEF0, IDC_DFD, IDC_IDEF3})
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    if ((spin = Spin()) != nullptr) {
      spin->SetBuddy(GetDlgItem(IDC_COUNT));
      spin->SetRange(0, 99);
      spin->SetPos(m_nBoxCount);
    }
    SetDlgItemText(IDC_LABEL, LoadMsgStr(kStrHowManyBoxes));
    SetDlgItemInt(IDC_COUNT, static_cast<UINT>(m_nBoxCount));
    return TRUE;
  }
  m_nBoxCount = pm::proppages::GetLastDecompositionBoxCount();
  CXVBaseDialog::OnInitDialog();
  // One character is enough, as the largest count in this mode is 9. The other mode returns before
  // this line and so can take two digits.
  if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(IDC_COUNT))) edit->SetLimitText(1);
  if ((spin = Spin()) != nullptr) spin->SetBuddy(GetDlgItem(IDC_COUNT));
  // Stays 0 when there is no current diagram or its meth lies outside 0 to 2, since the value is
  // used as a row index into kAllowed.
  m_nCurrentKind = 0;
  if (g_cww && g_cww->model && g_cww->dgrs && g_cww->dgrid >= 0 &&
      g_cww->dgrid < g_cww->model->dgrslots) {
    const int meth = g_cww->dgrs[g_cww->dgrid].meth;
    if (meth >= 0 && meth <= 2) m_nCurrentKind = meth;
  }
  m_nSelectedKind = m_nCurrentKind;
  m_nNotation = m_nSelectedKind;
  // The button is checked by hand because the data exchange in the base call ran before the
  // notation was known.
  CheckRadioButton(IDC_IDEF0, IDC_IDEF3, IDC_IDEF0 + m_nSelectedKind);
  // With a DFD as the current diagram (1), the IDEF0 button is disabled while DFD and IDEF3 can be
  // chosen.
  for (int k = 0; k < 3; ++k)
    if (CWnd* w = GetDlgItem(IDC_IDEF0 + k))
      w->EnableWindow(pm::proppages::kAllowed[m_nCurrentKind][k] ? TRUE : FALSE);
  UpdateKind();
  return TRUE;
}

void CBoxDecompositionDialog::UpdateKind() {
  // The count is read leniently: a text that is no number keeps the field.
  m_nIncludeExternals = IsDlgButtonChecked(IDC_EXTERNALS) ? 1 : 0;
  BOOL translated = FALSE;
  const int typed = static_cast<int>(GetDlgItemInt(IDC_COUNT, &translated, TRUE));
  if (translated) m_nBoxCount = typed;
  CWnd* externals = GetDlgItem(IDC_EXTERNALS);
  CSpinButtonCtrl* spin = Spin();
  // IDEF3 allows up to 9 boxes and the other notations up to 8. Only the lower limit is enforced
  // here by changing the number: a 9 entered for IDEF3 becomes 8 on a switch to IDEF0.
  if (m_nSelectedKind == 2) {
    SetDlgItemText(IDC_LABEL, LoadMsgStr(kStrNumberActivitiesDecomposition09));
    if (spin) spin->SetRange(0, 9);
    m_nIncludeExternals = 0;
    if (externals) externals->EnableWindow(FALSE);
  } else {
    SetDlgItemText(IDC_LABEL, LoadMsgStr(kStrNumberActivitiesDecomposition08));
    if (spin) spin->SetRange(0, 8);
    // Externals can be included only when a DFD is decomposed into a DFD; in other cases the mark
    // is cleared and the box disabled.
    if (m_nSelectedKind == 0 || m_nCurrentKind != 1) m_nIncludeExternals = 0;
    if (externals)
      externals->EnableWindow(m_nSelectedKind == 1 && m_nCurrentKind == 1 ? TRUE : FALSE);
    if (m_nBoxCount < 0) m_nBoxCount = 0;
    if (m_nBoxCount > 8) m_nBoxCount = 8;
  }
  // The check box must be written before ApplyExternals runs, because that method reads the state
  // from the control and not from the field.
  CheckDlgButton(IDC_EXTERNALS, m_nIncludeExternals ? 1 : 0);
  SetDlgItemInt(IDC_COUNT, static_cast<UINT>(m_nBoxCount));
  if (spin) spin->SetPos(m_nBoxCount);
  ApplyExternals();
}

void CBoxDecompositionDialog::ApplyExternals() {
  const bool checked = IsDlgButtonChecked(IDC_EXTERNALS) != 0;
  // With externals the count is fixed at 1 and cannot be edited. Clearing the box enables the edit
  // again but leaves the "1" in it.
  if (checked) SetDlgItemText(IDC_COUNT, "1");
  for (int id : {IDC_COUNT, IDC_SPIN})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(checked ? FALSE : TRUE);
}

void CBoxDecompositionDialog::OnIdef0() {
  m_nSelectedKind = 0;
  UpdateKind();
}
void CBoxDecompositionDialog::OnDfd() {
  m_nSelectedKind = 1;
  UpdateKind();
}
void CBoxDecompositionDialog::OnIdef3() {
  m_nSelectedKind = 2;
  UpdateKind();
}
void CBoxDecompositionDialog::OnExternals() { ApplyExternals(); }

// Keeps the dialog open with the largest allowed count selected, ready to be typed over. A
// negative count is replaced by the largest one too.
void CBoxDecompositionDialog::RefuseCount(int largest) {
  SetDlgItemText(IDC_COUNT, std::to_string(largest).c_str());
  if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(IDC_COUNT))) {
    edit->SetSel(0, -1);
    GotoDlgCtrl(edit);
  }
}

void CBoxDecompositionDialog::OnOK() {
  // A failed data exchange leaves the dialog open with nothing passed on.
  if (!UpdateData(TRUE)) return;
  if (m_nMode == kSubordinates) {
    // A slip of the keyboard must not give a chart box thousands of boxes.
    if (m_nBoxCount < 0 || m_nBoxCount > pm::proppages::kLargestOrgCount) {
      RefuseCount(pm::proppages::kLargestOrgCount);
      return;
    }
    // This mode ends here, so neither the decomposition globals nor the remembered count is
    // touched.
    EndDialog(IDOK);
    pm::proppages::g_targets->setChildBoxCount(g_editidx, m_nBoxCount);
    return;
  }
  int count = m_nBoxCount;
  if (m_nSelectedKind == 1 && m_nIncludeExternals) {
    count = 1;
  } else {
    // The limit is tested again because a typed count reaches this point without passing through
    // UpdateKind.
    const int largest = m_nSelectedKind == 2 ? 9 : 8;
    if (count < 0 || count > largest) {
      RefuseCount(largest);
      return;
    }
  }
  // The open call takes no arguments, so count and notation must be in the globals before it.
  // g_extype goes back to 0 once the dialog is done.
  g_newdiagboxes = count;
  g_extype = static_cast<BYTE>(m_nSelectedKind);
  pm::proppages::g_targets->openDecompositionWindow();
  // A count of 9 is not remembered, as it fits IDEF3 alone; the next dialog then offers the count
  // stored before it.
  if (count >= 0 && count <= 8) pm::proppages::SetLastDecompositionBoxCount(count);
  EndDialog(IDOK);
  g_extype = 0;
}

const pm::platform::ui::MessageMap* CBoxDecompositionDialog::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CXVBaseDialog::GetMessageMap(),
      {OnControlEntry(IDC_IDEF0, BN_CLICKED, &CBoxDecompositionDialog::OnIdef0),
       OnControlEntry(IDC_DFD, BN_CLICKED, &CBoxDecompositionDialog::OnDfd),
       OnControlEntry(IDC_IDEF3, BN_CLICKED, &CBoxDecompositionDialog::OnIdef3),
       OnControlEntry(IDC_EXTERNALS, BN_CLICKED, &CBoxDecompositionDialog::OnExternals)}};
  return &map;
}
