/*
 * Runs the junction type dialog and reports the chosen type as a number from 5 to 9. A button
 * press goes through the message map to its handler, which stores the type and ends the dialog;
 * the run functions read it afterwards. The button pictures are painted by a replaceable function
 * held in g_drawer.
 */
#include "modelstudio/diagramwin/junction_type_dlg.h"

#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

namespace {
// The first type button and the bitmap id offset of its face.
constexpr UINT kFirstTypeButton = 44800;
constexpr UINT kLastTypeButton = 44804;
// Subtracted from a button's id to get its bitmap: 44800 gives 13002 and 44804 gives 13006. Button
// ids must stay consecutive for this to hold.
constexpr int kBitmapOffset = 31798;
pm::diagramwin::ItemBitmapDrawer g_drawer = nullptr;
}  // namespace

JunctionTypeDlg::JunctionTypeDlg(CWnd* parent) : CXVDBaseDialog(IDD, parent, nullptr, TRUE) {}
JunctionTypeDlg::~JunctionTypeDlg() = default;

void JunctionTypeDlg::DoDataExchange(CDataExchange* dx) { CXVDBaseDialog::DoDataExchange(dx); }

BOOL JunctionTypeDlg::OnInitDialog() { return CXVDBaseDialog::OnInitDialog(); }

// The control id in the draw data goes first, and the message's own id is used when that is 0.
// Controls outside the button range are not painted, yet the message still counts as handled.
LRESULT JunctionTypeDlg::OnDrawItem(WPARAM id, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (item == nullptr) return FALSE;
  const UINT control = item->CtlID != 0 ? item->CtlID : static_cast<UINT>(id);
  if (control >= kFirstTypeButton && control <= kLastTypeButton && g_drawer != nullptr)
    g_drawer(item, static_cast<int>(control) - kBitmapOffset, 10, 20);
  return TRUE;
}

// The type must not be 0, which the run functions take as nothing chosen.
void JunctionTypeDlg::Choose(BYTE type) {
  m_nJunctionType = type;
  EndDialog(IDOK);
}
void JunctionTypeDlg::OnAsyncAnd() { Choose(5); }
void JunctionTypeDlg::OnSyncAnd() { Choose(6); }
void JunctionTypeDlg::OnAsyncOr() { Choose(7); }
void JunctionTypeDlg::OnSyncOr() { Choose(8); }
void JunctionTypeDlg::OnXor() { Choose(9); }

const pm::platform::ui::MessageMap* JunctionTypeDlg::GetMessageMap() const {
  using namespace pm::platform::ui;
  // Type codes follow the button ids, not the order of the entries: 44801 leads to 6 and 44802 to
  // 7. Messages without an entry here are left to the base dialog's map.
  static const MessageMap map{CXVDBaseDialog::GetMessageMap(),
                              {OnMessageEntry(WM_DRAWITEM, &JunctionTypeDlg::OnDrawItem),
                               OnCommandEntry(44800, &JunctionTypeDlg::OnAsyncAnd),
                               OnCommandEntry(44802, &JunctionTypeDlg::OnAsyncOr),
                               OnCommandEntry(44801, &JunctionTypeDlg::OnSyncAnd),
                               OnCommandEntry(44803, &JunctionTypeDlg::OnSyncOr),
                               OnCommandEntry(44804, &JunctionTypeDlg::OnXor)}};
  return &map;
}

namespace pm::diagramwin {

void SetItemBitmapDrawer(ItemBitmapDrawer drawer) { g_drawer = drawer; }

// OK alone is not enough: a dialog closed with IDOK before a type button was pressed still has
// type 0 and gives false. On false *type keeps its old value, and type may be null.
bool RunJunctionTypeDialogInContext(int* type) {
  JunctionTypeDlg dialog(nullptr);
  const bool ok = dialog.DoModal() == IDOK && dialog.GetJunctionType() != 0;
  if (ok && type != nullptr) *type = dialog.GetJunctionType();
  return ok;
}

// The help context is set to kHelpNone at the end, not put back to what it was before.
bool RunJunctionTypeDialog(int* type) {
  g_helpid = pm::uiresources::kHelpSelectJunctionType;
  const bool ok = RunJunctionTypeDialogInContext(type);
  g_helpid = pm::uiresources::kHelpNone;
  return ok;
}

}  // namespace pm::diagramwin
