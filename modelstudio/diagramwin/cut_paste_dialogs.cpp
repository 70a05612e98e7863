/*
 * Shows the cut and paste confirmation and the picker of two diagrams to compare.
 * confirm_cut_paste runs the first modally: OnInitDialog fills the rows from the request and, in
 * the options form, loads the check boxes from globals and the target model's flags, which OnOK
 * writes back. The second starts on the current model and diagram, tracks list selections in its
 * members and passes them to save_diff_image. Both dialogs refer to models through plain pointers,
 * so those models must outlive the dialog.
 */
#include "modelstudio/diagramwin/cut_paste_dialogs.h"

#include <string>

#include "modelstudio/diagramwin/core/diagram_images.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/shell/commands.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_controls.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

// The rename bits of a model's flags word.
constexpr int kRenameArrows = 0x04, kRenameDataStores = 0x08, kRenameExternals = 0x10;

// Makes a name fit one line: carriage returns are dropped and line feeds become spaces, so
// "A\r\nB" gives "A B". A null pointer gives an empty string.
std::string WithoutReturns(const char* text) {
  std::string out;
  for (const char* p = text; p && *p; ++p)
    if (*p != '\r') out += *p == '\n' ? ' ' : *p;
  return out;
}

// The tests run left to right, so the slot is read only once the table exists and the index lies
// in 0 to dgrslots - 1.
bool ValidDiagram(const sModel* m, int d) {
  return m && m->dgrs && d >= 0 && d < m->dgrslots && DiagSlotInUse(m->dgrs[d]);
}

}  // namespace

// Bit 0 of the flags picks the template here and is tested again by Options(), so the option check
// boxes are touched only in the form that has them.
CCutPasteDlg::CCutPasteDlg(const pm::shell::CutPasteConfirm& info, CWnd* parent)
    : CXVBaseDialog((info.flags & 1) ? IDD_OPTIONS : IDD_PLAIN, parent), m_info(info) {}

BOOL CCutPasteDlg::OnInitDialog() {
  CXVBaseDialog::OnInitDialog();
  // Without a prompt the caption of the dialog template stays.
  if (m_info.prompt != pm::shell::kNoCutPastePrompt) SetWindowText(LoadMsgStr(m_info.prompt));
  // A null text hides both the label and its value, so a row with nothing to say leaves no lone
  // label behind.
  auto show = [this](UINT label, UINT value, const std::string* text) {
    if (text) {
      SetDlgItemText(value, text->c_str());
      return;
    }
    if (CWnd* w = GetDlgItem(label)) w->ShowWindow(SW_HIDE);
    if (CWnd* w = GetDlgItem(value)) w->ShowWindow(SW_HIDE);
  };
  const sModel* source = m_info.source;
  const sModel* target = m_info.target;
  std::string activity;
  // The index is checked against actslots before the slot is read, and an activity with an empty
  // name counts as none.
  const bool hasActivity =
      source && source->acts && m_info.activity >= 0 && m_info.activity < source->actslots &&
      source->acts[m_info.activity].name && source->acts[m_info.activity].name[0];
  if (hasActivity) activity = WithoutReturns(source->acts[m_info.activity].name);
  show(IDC_ACTIVITY_LABEL, IDC_ACTIVITY, hasActivity ? &activity : nullptr);
  auto diagramRow = [&](sModel* model, int diagram, UINT label, UINT value) {
    std::string text;
    // The display name is a heap string owned by this code: it is copied into text and then
    // released with farzfree.
    char* name = ValidDiagram(model, diagram) ? mk_dgr_display_name(model, diagram) : nullptr;
    if (name) {
      text = WithoutReturns(name);
      farzfree(name);
    }
    // A valid diagram for which no name could be made keeps its row with an empty value; only an
    // invalid one hides it.
    show(label, value, name || ValidDiagram(model, diagram) ? &text : nullptr);
  };
  auto modelRow = [&](const sModel* model, UINT label, UINT value) {
    const std::string text = model && model->name && model->name[0] ? model->name : "";
    show(label, value, text.empty() ? nullptr : &text);
  };
  diagramRow(m_info.source, m_info.sourceDiagram, IDC_SOURCE_DIAGRAM_LABEL, IDC_SOURCE_DIAGRAM);
  modelRow(source, IDC_SOURCE_MODEL_LABEL, IDC_SOURCE_MODEL);
  diagramRow(m_info.target, m_info.targetDiagram, IDC_TARGET_DIAGRAM_LABEL, IDC_TARGET_DIAGRAM);
  modelRow(target, IDC_TARGET_MODEL_LABEL, IDC_TARGET_MODEL);
  if (Options()) {
    CheckDlgButton(IDC_OVERWRITE, g_ovwflg ? 1 : 0);
    CheckDlgButton(IDC_WHOLE_DICTIONARIES, g_mrgdicts ? 1 : 0);
    // The target's own flags win over the global ones. With 0x0C, for example, arrows and data
    // stores are ticked and externals is not.
    const int bits = target ? target->mflags : g_nomrgarrs;
    CheckDlgButton(IDC_RENAME_ARROWS, (bits & kRenameArrows) ? 1 : 0);
    CheckDlgButton(IDC_RENAME_DATA_STORES, (bits & kRenameDataStores) ? 1 : 0);
    CheckDlgButton(IDC_RENAME_EXTERNALS, (bits & kRenameExternals) ? 1 : 0);
  }
  return TRUE;
}

void CCutPasteDlg::OnOK() {
  // The plain form skips this block, so confirming it leaves the merge globals and the target's
  // flags as they were.
  if (Options()) {
    g_ovwflg = IsDlgButtonChecked(IDC_OVERWRITE) ? 1 : 0;
    g_mrgdicts = IsDlgButtonChecked(IDC_WHOLE_DICTIONARIES) ? 1 : 0;
    // Starting from the target's flags keeps the bits that have no check box. From 0x15, clearing
    // arrows and ticking data stores and externals gives 0x11, then 0x19, and bit 0x01 survives.
    if (m_info.target) g_nomrgarrs = m_info.target->mflags;
    auto set = [](int bit, bool on) {
      g_nomrgarrs = on ? (g_nomrgarrs | bit) : (g_nomrgarrs & ~bit);
    };
    set(kRenameArrows, IsDlgButtonChecked(IDC_RENAME_ARROWS) != 0);
    set(kRenameDataStores, IsDlgButtonChecked(IDC_RENAME_DATA_STORES) != 0);
    set(kRenameExternals, IsDlgButtonChecked(IDC_RENAME_EXTERNALS) != 0);
    // The dialog's copy of the request still points at the caller's model, so this changes the
    // model itself. With no target the choice lives only in g_nomrgarrs.
    if (m_info.target) m_info.target->mflags = g_nomrgarrs;
  }
  CXVBaseDialog::OnOK();
}

int confirm_cut_paste(CWnd* owner, const pm::shell::CutPasteConfirm& info) {
  ++g_inadialog;
  g_helpid = (info.flags & 1) ? pm::uiresources::kHelpConfirmCutPasteOptions
                              : pm::uiresources::kHelpConfirmCutPaste;
  CCutPasteDlg dialog(info, owner);
  const INT_PTR result = dialog.DoModal();
  g_helpid = kHelpNone;
  if (g_inadialog > 0) --g_inadialog;
  return result == IDOK ? 0 : 1;
}

// --- CDlgVDiff ---

CDlgVDiff::CDlgVDiff(CWnd* parent) : CXVBaseDialog(IDD, parent) {
  // Both sides start on the same model and diagram. Without a current workspace the diagrams are
  // -1, which OnCompare refuses until both have been picked.
  m_pFirstModel = m_pSecondModel = gp_cm;
  m_nFirstDiagram = m_nSecondDiagram = g_cww ? g_cww->dgrid : -1;
}

const pm::platform::ui::MessageMap* CDlgVDiff::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CXVBaseDialog::GetMessageMap(),
      {OnControlEntry(IDC_FIRST_MODEL, CBN_SELCHANGE, &CDlgVDiff::OnFirstModel),
       OnControlEntry(IDC_SECOND_MODEL, CBN_SELCHANGE, &CDlgVDiff::OnSecondModel),
       OnControlEntry(IDC_FIRST_DIAGRAM, LBN_SELCHANGE, &CDlgVDiff::OnFirstDiagram),
       OnControlEntry(IDC_SECOND_DIAGRAM, LBN_SELCHANGE, &CDlgVDiff::OnSecondDiagram),
       OnCommandEntry(IDC_COMPARE, &CDlgVDiff::OnCompare)}};
  return &map;
}

void CDlgVDiff::DoDataExchange(CDataExchange* dx) {
  CXVBaseDialog::DoDataExchange(dx);
  DDX_Check(dx, IDC_DISPLAY, m_nDisplay);
}

BOOL CDlgVDiff::OnInitDialog() {
  CXVBaseDialog::OnInitDialog();
  // With no model open the dialog still appears after the message, but its lists are not filled.
  if (!gp_modelhead) {
    AfxMessageBox(LoadMsgStr(kStrNoModelsExist), MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
  }
  for (UINT combo : {IDC_FIRST_MODEL, IDC_SECOND_MODEL})
    fill_open_models_list(m_hWnd, static_cast<int>(combo), 1, 1);
  fill_dgr_listbox(m_hWnd, IDC_FIRST_DIAGRAM, m_pFirstModel, -5, 1, 0);
  fill_dgr_listbox(m_hWnd, IDC_SECOND_DIAGRAM, m_pSecondModel, -5, 1, 0);
  return TRUE;
}

// Serves both sides: the reference names the member to update, and that side's diagram list is
// refilled for the new model. No selection changes nothing.
void CDlgVDiff::ModelChosen(UINT comboId, UINT listId, sModel*& model) {
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(comboId));
  const int at = combo ? combo->GetCurSel() : -1;
  if (at < 0) return;
  model = reinterpret_cast<sModel*>(combo->GetItemData(at));
  fill_dgr_listbox(m_hWnd, static_cast<int>(listId), model, -5, 1, 0);
}

// The item data, not the list position, is the diagram index, so the order of the list does not
// matter.
void CDlgVDiff::DiagramChosen(UINT listId, int& diagram) {
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(listId));
  const int at = list ? list->GetCurSel() : -1;
  if (at >= 0) diagram = static_cast<int>(list->GetItemData(at));
}

void CDlgVDiff::OnFirstModel() { ModelChosen(IDC_FIRST_MODEL, IDC_FIRST_DIAGRAM, m_pFirstModel); }
void CDlgVDiff::OnSecondModel() {
  ModelChosen(IDC_SECOND_MODEL, IDC_SECOND_DIAGRAM, m_pSecondModel);
}
void CDlgVDiff::OnFirstDiagram() { DiagramChosen(IDC_FIRST_DIAGRAM, m_nFirstDiagram); }
void CDlgVDiff::OnSecondDiagram() { DiagramChosen(IDC_SECOND_DIAGRAM, m_nSecondDiagram); }

void CDlgVDiff::OnCompare() {
  // Brings the check box into m_nDisplay; the models and diagrams are already current from the
  // selection handlers.
  UpdateData(TRUE);
  if (m_nFirstDiagram < 0 || m_nSecondDiagram < 0) return;
  save_diff_image(m_pFirstModel, m_nFirstDiagram, m_pSecondModel, m_nSecondDiagram, m_nDisplay);
}
