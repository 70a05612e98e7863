// The program's start-up wiring (see program_install.h).
#include "modelstudio/program/program_install.h"
#include "modelstudio/program/program_hosts.h"
#include "modelstudio/program/program_wiring.h"

#include "modelstudio/arrows/arrows_install.h"
#include "modelstudio/diagramkinds/core/node_tree.h"
#include "modelstudio/diagramkinds/diagramkinds_install.h"
#include "modelstudio/diagramwin/core/deletion.h"
#include "modelstudio/diagramwin/diagram_pictures_window.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/diagramwin/drawing_calls.h"
#include "modelstudio/diagramwin/editing_install.h"
#include "modelstudio/diagramwin/junction_type_dlg.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/dictionaries/spell_check_dialogs.h"
#include "modelstudio/drawing/drawing_window_install.h"
#include "modelstudio/exchange/core/arena_export.h"
#include "modelstudio/exchange/core/exchange_install.h"
#include "modelstudio/exchange/cost_dialogs.h"
#include "modelstudio/exchange/exchange_window_install.h"
#include "modelstudio/gridcells/core/udp_list_calls_fill.h"
#include "modelstudio/gridcells/grid_cells_install.h"
#include "modelstudio/modelfiles/core/model_merge.h"
#include "modelstudio/modelfiles/model_files_install.h"
#include "modelstudio/modelfiles/palette_dialogs.h"
#include "modelstudio/modelfiles/split_merge_commands.h"
#include "modelstudio/program/dictionary_hosts_install.h"
#include "modelstudio/program/shell_hosts_install.h"
#include "modelstudio/propframework/core/name_list_calls.h"
#include "modelstudio/propframework/methodology_uis.h"
#include "modelstudio/proppages/editing_dialogs_install.h"
#include "modelstudio/proppages/model_pages_install.h"
#include "modelstudio/proppages/pages_install.h"
#include "modelstudio/proppages/picture_pages_install.h"
#include "modelstudio/proppages/release_calls_install.h"
#include "modelstudio/reports/core/cell_texts/cell_texts.h"
#include "modelstudio/reports/report_dialogs.h"
#include "modelstudio/repository/repository_install.h"
#include "modelstudio/repository/xv_registration.h"
#include "platform/qt/qt_window.h"
#include "procdata/ui/install.h"

namespace pm::program {

void InstallProgram() {
  pm::arrows::InstallArrows();
  pm::diagramkinds::InstallDiagramKinds();
  pm::diagramwin::InstallDiagramWindow();
  pm::diagramwin::InstallDrawingCalls();
  // The editor core highlights through drawing, asks the main frame for its
  // tool and the merge whether an IDEF3 box number is taken.
  static pm::diagramwin::DiagramEditorHost editor(&pm::modelfiles::i3_boxnum_in_use);
  pm::diagramwin::SetEditorHost(&editor);
  pm::diagramwin::InstallDeletion();
  pm::diagramwin::InstallEditingCalls();
  pm::exchange::InstallExchange();
  pm::exchange::InstallExchangeWindow();
  pm::exchange::InstallCostExchange();
  pm::propframework::InstallNameLists();
  pm::propframework::InstallMethodologies();
  pm::dictionaries::InstallDictionaries();
  pm::dictionaries::InstallSpellCheck();
  pm::gridcells::InstallGridCells();
  pm::dictionaries::InstallUdpListCalls();
  pm::modelfiles::InstallModelFiles();
  // The model file code opens its diagram windows through this one host.
  static pm::modelfiles::DiagramPageWindows pageWindows;
  pm::diagramwin::SetPageWindowHost(&pageWindows);
  InstallDictionaryHosts();
  pm::modelfiles::InstallPaletteAndOldModelFiles();
  pm::proppages::InstallPages();
  pm::proppages::InstallModelPages();
  pm::proppages::InstallEditingDialogs();
  pm::proppages::InstallReleaseCalls();
  pm::proppages::InstallPicturePages();
  pm::diagramwin::InstallPictures(layout_node_tree);
  pm::diagramwin::SetItemBitmapDrawer(&draw_item_bitmap);
  pm::modelfiles::InstallSplitMerge();
  pm::reports::InstallReports();
  pm::repository::InstallRepositoryCommands();
  static ReportUdpTexts udpTexts;
  pm::exchange::SetUdpTextHost(&udpTexts);
  static DictionarySheetHelpers sheetHelpers;
  pm::proppages::SetSheetHost(&sheetHelpers);
  // After InstallDiagramKinds: its IDEF3 numbers with the arrow code's role
  // associations.
  static EditorDiagramKinds diagramKinds;
  pm::diagramkinds::SetDiagramKindsHost(&diagramKinds);
  static DrawingRepaints drawingRepaints;
  pm::propframework::SetWrapperDrawingHost(&drawingRepaints);
  static PrintedDiagramExtras printedExtras;
  pm::drawing::SetPrintedPagesHost(&printedExtras);
  // After InstallDictionaries: its dictionary views with the exchange link
  // check and the role repair.
  static ProgramDictionaryCommands dictionaryCommands;
  pm::shell::SetDictionaryCommandHost(&dictionaryCommands);
  // After InstallDiagramWindow: its diagram sort with the arrow code's lists.
  static ProgramDictionaryLists dictionaryLists;
  pm::dictionaries::SetDictionaryListHost(&dictionaryLists);
  InstallRepositoryIntegration();
  // The application object's start-up over the arrows' and the
  // repository's start-up layers, and the frame's close, after the grid
  // cells' frame host.
  InstallShellHosts();
  WireBuiltCalls();
}

void InstallLibraryDialogs() { pm::procdata::ui::InstallProcdataUi(); }

}  // namespace pm::program
