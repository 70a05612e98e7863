/*
 * Hooks the grid's cell controls, the value page and two dialogs into the registries through which
 * the grid core, the page factory and the main frame reach them. Cell and page factories form
 * chains: a new layer captures the factory current at that moment, answers its own ids and passes
 * the rest down. The cell chain starts from a plain switch over control kinds, and the picture
 * cells are laid over it, so the base has to be set first. The keyword command and the value
 * dialog are plain callbacks that run a modal dialog when called.
 */
#include "modelstudio/gridcells/grid_cells_install.h"

#include "modelstudio/gridcells/udp_category_dlg.h"
#include "modelstudio/gridcells/xv_calendar_cells.h"
#include "modelstudio/gridcells/xv_command_cells.h"
#include "modelstudio/gridcells/xv_picture_cells.h"
#include "modelstudio/gridcells/xv_role_cells.h"
#include "modelstudio/gridcells/xv_udp_list_cells.h"
#include "modelstudio/gridcells/xv_udp_list_push_btn.h"
#include "modelstudio/gridcells/xv_udp_name_cells.h"
#include "modelstudio/gridcells/xv_udp_value_edit.h"
#include "modelstudio/proppages/base/page_factory.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/qt/gridcontrols.h"
#include "procdata/core/globals.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"

namespace pm::gridcells {

namespace {
// Turns the raw control number into a kind before the switch. The kind is handed on to the
// control, except for the check box, which takes just the grid. The second number reaches the
// status combo and the list controls that have a parameter for it; the other cases drop it.
std::unique_ptr<CGXControl> MakeCell(CGXGridCore* grid, WORD number, UINT second) {
  const CellKind id = CellKindOfNumber(number);
  switch (id) {
    case kCtlUdpListButton:
      return std::make_unique<XVCGXUDPListPushBtn>(grid, id);
    case kCtlDataBoxName:
      return std::make_unique<XVCGXDataBoxName>(grid, id);
    case kCtlEdit:
      return std::make_unique<XVCGXEditControl>(grid, id);
    case kCtlDataBoxArrow:
      return std::make_unique<XVCGXDataBoxArrow>(grid, id);
    case kCtlDataBoxEntity:
      return std::make_unique<XVCGXDataBoxEntity>(grid, id);
    case kCtlStatusCombo:
      return std::make_unique<XVCGXStatusCombo>(grid, id, second);
    case kCtlJunctionCombo:
      return std::make_unique<XVCGXJunctionCombo>(grid, id);
    case kCtlEntityCombo:
      return std::make_unique<XVCGXEntityCombo>(grid, id);
    case kCtlIntegerSpin:
      return std::make_unique<CXVCGXSpinIntegerEdit>(grid, id);
    case kCtlPosNumSpin:
      return std::make_unique<CXVPosNumSpinEdit>(grid, id);
    case kCtlRealEdit:
      return std::make_unique<CXVCGXRealEdit>(grid, id);
    case kCtlCommandEdit:
      return std::make_unique<XVCGXCommandEdit>(grid, id);
    case kCtlScrollingText:
      return std::make_unique<XVCGXMultiLineEditControl>(grid, id);
    case kCtlDateTime:
      return std::make_unique<XVCGXCalendarCtrl>(grid, id);
    case kCtlKeywordList:
      return std::make_unique<XVCGXCategoryListCtrl>(grid, id, second);
    case kCtlCheckBox:
      return std::make_unique<XVCGXCheckBox>(grid);
    case kCtlStoreSpin:
      return std::make_unique<XVCGXSpinEdit>(grid, id);
    case kCtlImportanceCombo:
      return std::make_unique<XVCGXImportanceCombo>(grid, id);
    case kCtlMultiSelectUdp:
      return std::make_unique<XVCGXMultiSelectUdpControl>(grid, id, second);
    case kCtlSingleSelectUdp:
      return std::make_unique<XVCGXSingleSelectUdpControl>(grid, id, second);
    case kCtlNameWithBlowup:
      return std::make_unique<XVCGXTextWithSpellCheckUdpName>(grid, id);
    case kCtlCommandUdpName:
      return std::make_unique<XVCommandUdpNameControl>(grid, id);
    case kCtlCommandSetUdp:
      return std::make_unique<XVCmdSetUdpNameControl>(grid, id);
    case kCtlUdpTypeCombo:
      return std::make_unique<XVCGXUDPTypeCombo>(grid, id);
    case kCtlRoleCombo:
      return std::make_unique<XVCGXRoleCombo>(grid, id);
    case kCtlResourceCombo:
      return std::make_unique<XVCGXResourceCombo>(grid, id);
    case kCtlRoleTypeList:
      return std::make_unique<XVCGXRoleTypeListCtrl>(grid, id, second);
    case kCtlRoleAssociationList:
      return std::make_unique<XVCGXRRGAssociationListCtrl>(grid, id, second);
    // Null tells the caller that no control exists for the number. With the picture layer
    // installed on top, its three kinds are answered before this switch is reached.
    default:
      return nullptr;  // cells not built yet
  }
}
}  // namespace

void InstallPictureCells() {
  // The capture is evaluated while the argument is being built, so it holds the factory in force
  // before this call replaces it.
  SetCellControlFactory(
      [before = CurrentCellControlFactory()](CGXGridCore* grid, WORD number,
                                             UINT second) -> std::unique_ptr<CGXControl> {
        const CellKind id = CellKindOfNumber(number);
        switch (id) {
          case kCtlShapeTypeCombo:
            return std::make_unique<XVCGXShapeTypeCombo>(grid, id);
          case kCtlBitmapCombo:
            return std::make_unique<XVCGXBitmapCombo>(grid, id);
          case kCtlBitmapDisplay:
            return std::make_unique<CBmpControl>(grid, id);
          default:
            // An empty factory may have been captured, as when nothing was installed earlier;
            // calling it would throw, so null is returned instead.
            return before ? before(grid, number, second) : nullptr;
        }
      });
}

void InstallUdpKeywordCommand() {
  using namespace pm::uiresources;
  pm::shell::SetFrameCommandHandler(kCmdDictionaryUDPKeywords, [](pm::uiresources::CommandId) {
    // Without a current model the command ends here and leaves the help context as it was.
    if (!gp_cm) return;
    g_helpid = pm::platform::HelpIdOfNumber(IDD_UDP_LIST_EDITOR);
    CUDPCategoryDlg dialog(nullptr, CWnd::FromHandle(_hWndFrame), FALSE);
    dialog.DoModal();
    // The context goes back to none, not to the value it had before the dialog.
    g_helpid = kHelpNone;
    // The frame is looked up again after the modal loop and repainted at once if it is still
    // found.
    if (CWnd* frame = CWnd::FromHandle(_hWndFrame)) frame->UpdateWindow();
  });
}

void InstallUdpValueEditing() {
  SetUdpValueDialogCall([](const UdpValueDialogRequest& request) {
    // A request without a name passes null, which keeps it apart from a request whose name is
    // empty.
    CXVUdpValueDialog dialog(
        request.wrapper, request.handler, request.hasName ? request.name.c_str() : nullptr,
        pm::uiresources::StringIdOfNumber(static_cast<UINT>(request.labelMessage)),
        CWnd::FromHandle(request.parent));
    return static_cast<int>(dialog.DoModal());
  });
  // The same chaining as for the cells: the factory in force is captured before the new one takes
  // its place.
  pm::proppages::SetPageFactory([before = pm::proppages::CurrentPageFactory()](
                                    UINT templateId, UINT captionId, UINT extra) {
    if (templateId == kUdpPage)
      return std::unique_ptr<CXVBasePropertyPage>(std::make_unique<CXVUdpValuePropPage>());
    // The empty pointer is spelled out with its type because the returns of a lambda must all
    // deduce to one type.
    return before ? before(templateId, captionId, extra) : std::unique_ptr<CXVBasePropertyPage>();
  });
  // The frame is given just the address, so the object is static and outlives this call; a second
  // call hands over the same object.
  static GridFrameShutdown frame;
  pm::shell::SetFrameShutdownHost(&frame);
}

// The order matters for the cells: setting MakeCell replaces the whole chain, so a picture layer
// installed earlier would be lost. Calling this again starts the cell chain afresh but adds one
// more layer to the page chain.
void InstallGridCells() {
  SetCellControlFactory(&MakeCell);
  InstallUdpValueEditing();
  InstallUdpKeywordCommand();
  InstallPictureCells();
}

}  // namespace pm::gridcells
