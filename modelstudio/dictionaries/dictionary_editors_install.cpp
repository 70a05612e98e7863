// Where the dialog-based dictionary editors meet the rest of the program:
// the external reference dialog of the method tree's drops and the arrow
// editor of the frame.
#include "modelstudio/dictionaries/arrow_dictionary_dialog.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/dictionaries/external_reference_dialog.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/method_trees.h"

namespace pm::dictionaries {

void InstallDictionaryEditors() {
  pm::shell::MethodTreeCalls trees = pm::shell::CurrentMethodTreeCalls();
  trees.externalReferenceDialog = [](HWND window) { return RunExternalReferenceDialog(window); };
  pm::shell::SetMethodTreeCalls(trees);
  pm::shell::SetTemplateDialogFactory(IDD_ARROW_DICTIONARY, &MakeArrowDictionaryDialog);
}

}  // namespace pm::dictionaries
