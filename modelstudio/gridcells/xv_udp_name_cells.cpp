#include "modelstudio/gridcells/xv_udp_name_cells.h"

#include "modelstudio/dictionaries/core/choice_lists.h"
#include "modelstudio/gridcells/core/command_launcher.h"
#include "modelstudio/gridcells/xv_udp_value_edit.h"
#include "platform/core/services.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/ui/text_editor.h"
#include "uiresources/help_ids.h"

using namespace pm::gridcells;

void XVUdpNameButtonCell::OnClickedButton(CGXChild* child) {
  if (child == Button()) {
    RunButton(GetRow());
    return;
  }
  XVCGXBaseNameWithButton::OnClickedButton(child);
}

void XVUdpNameButtonCell::Launch(const std::string& command) const {
  CWnd* owner = Grid() ? Grid()->GridWnd() : nullptr;
  XVCommandLauncher launcher(owner ? owner->GetSafeHwnd() : nullptr);
  if (!launcher.Launch(command)) launcher.ReportError();
}

XVCGXTextWithSpellCheckUdpName::XVCGXTextWithSpellCheckUdpName(CGXGridCore* grid,
                                                               pm::gridcells::CellKind id)
    : XVUdpNameButtonCell(grid, id, kMsgBlowupCaption) {}

void XVCGXTextWithSpellCheckUdpName::RunButton(ROWCOL row) {
  CGXGridCore* grid = Grid();
  if (!grid || !grid->SetCurrentCell(row, 1, GX_SMART)) return;
  auto* edit = dynamic_cast<CGXEditControl*>(grid->GetCurrentCellControl());
  if (!edit) return;
  XVTextFieldEditorDlg editor(grid->GridWnd(), edit->GetCurrentText(), "", "", 0, 0);
  const pm::platform::HelpId savedHelp = g_helpid;
  g_helpid = pm::uiresources::kHelpTextFieldEditor;
  const INT_PTR answer = editor.DoModal();
  g_helpid = savedHelp;
  if (answer == IDOK && editor.IsTextDirty()) {
    const BOOL wasLocked = grid->LockUpdate(TRUE);
    char* text = editor.GetEditFieldText();
    grid->SetValueRange(row, 1, text ? text : "", GX_UPDATENOW);
    farzfree(text);
    // The control takes the new value as its editing text.
    edit->Init(row, 1);
    grid->LockUpdate(FALSE);
    if (!wasLocked) grid->Redraw();
  }
  grid->SetCurrentCell(row, 1, GX_SMART);
  if (auto* again = dynamic_cast<CGXEditControl*>(grid->GetCurrentCellControl()))
    again->SetSel(0, 0);
}

XVCommandUdpNameControl::XVCommandUdpNameControl(CGXGridCore* grid, pm::gridcells::CellKind id)
    : XVUdpNameButtonCell(grid, id, kMsgRunCaption) {}

void XVCommandUdpNameControl::RunButton(ROWCOL row) {
  if (!Grid()) return;
  const std::string command = Grid()->GetValueRowCol(row, 1);
  if (!command.empty()) Launch(command);
}

XVCmdSetUdpNameControl::XVCmdSetUdpNameControl(CGXGridCore* grid, pm::gridcells::CellKind id)
    : XVUdpNameButtonCell(grid, id, kMsgRunCaption) {}

void XVCmdSetUdpNameControl::RunButton(ROWCOL row) {
  auto* core = dynamic_cast<CUDPGridCore*>(Grid());
  if (!core) return;
  CGXStyle style;
  core->ComposeStyleRowCol(row, 1, &style);
  const auto* list = static_cast<const XVUdpMultiValueList*>(style.GetItemDataPtr());
  if (!list) return;
  XVUdpMultiValueListIter it(list);
  while (it.Next()) {
    if (!it.Current()->IsSelected()) continue;
    Launch(it.Current()->GetText());
    return;
  }
}

XVCGXUDPTypeCombo::XVCGXUDPTypeCombo(CGXGridCore* grid, pm::gridcells::CellKind id)
    : XVCGXStandardComboBox(grid, id) {}

XVBaseNameListIter* XVCGXUDPTypeCombo::GetChoiceIterator() {
  if (!m_pChoiceIter) m_pChoiceIter = std::make_unique<XVUDPTypeIter>();
  return m_pChoiceIter.get();
}

BOOL XVCGXUDPTypeCombo::OnEndEditing() {
  if (Grid() && Grid()->GridWnd()) Grid()->GridWnd()->SendMessage(kMsgTypeComboLeft, 0, 0);
  return XVCGXStandardComboBox::OnEndEditing();
}
