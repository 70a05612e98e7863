// Where the dialog-based dictionary editors meet the rest of the program:
// the external reference dialog of the method tree's drops and the arrow
// editor of the frame.
#include "modelstudio/diagramwin/core/window_commands.h"
#include "modelstudio/dictionaries/arrow_dictionary_dialog.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/dictionaries/object_dictionary_dialog.h"
#include "modelstudio/dictionaries/udp_dictionary_editor.h"
#include "modelstudio/dictionaries/udp_filter_dialog.h"
#include "modelstudio/gridcells/core/udp_launchers.h"
#include "modelstudio/gridcells/xv_list_combos.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"

namespace pm::dictionaries {

INT_PTR UdpEditors::filter(HWND owner) { return edit_udp_filter(owner); }
void UdpEditors::dictionary(HWND owner) { edit_udp_dictionary(owner); }

namespace {
class DiagramWindowDictionaryEditors final : public pm::diagramwin::DictionaryEditorHost {
 public:
  void objectDictionary(HWND frame) override {
    dialog_box_with_help(IDD_OBJECT_DICTIONARY, frame, objdict_dlg_proc, 0, pm::platform::kNoHelp);
  }
  void udpDefinitionEditor(HWND frame) override { edit_udp_dictionary(frame); }
};
}  // namespace

void InstallDictionaryEditors() {
  // The diagram window's Diagram Object Editor (25274) and UDP Definition
  // Editor (25280).
  static DiagramWindowDictionaryEditors editors;
  pm::diagramwin::SetDictionaryEditorHost(&editors);
  pm::shell::SetTemplateDialogFactory(IDD_ARROW_DICTIONARY, &MakeArrowDictionaryDialog);
  // The Filter and Dictionary buttons of the UDP values.
  static UdpEditors udpEditors;
  pm::gridcells::SetUdpEditorHost(&udpEditors);
  // The data-box cells ask a dictionary grid for its kind and its view's
  // type.
  pm::gridcells::SetDictionaryGridHost(&TheDictionaryGrids());
}

}  // namespace pm::dictionaries
