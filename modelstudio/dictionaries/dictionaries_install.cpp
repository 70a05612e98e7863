// Where the dictionaries meet the rest of the program at start-up: the
// shell's calls that the dictionaries' routines answer, then
// the installs of the dialog editors, the dictionary windows and the UDP
// grid's columns; and the spelling commands, which the program installs
// apart.
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/dictionaries/spell_check_dialogs.h"
#include "modelstudio/dictionaries/udp_dictionary_core.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/dictionary_purge.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/main_frame.h"
#include "uiresources/command_ids.h"

namespace pm::dictionaries {

void InstallDictionaryWindows() {
  RegisterDictionaryViewClasses();
  pm::shell::SetDictionaryTemplateFactories([] { return std::make_unique<CGridDocument>(); },
                                            [] { return std::make_unique<CGridWnd>(); },
                                            [] { return std::make_unique<CGridView>(); });
  // The frame's dictionary commands show the dictionary's own view.
  static DictionaryGridCommands commands;
  pm::shell::SetDictionaryCommandHost(&commands);
  // The data-box cells ask a grid for its kind and its view's type.
  pm::gridcells::SetDictionaryGridHost(&TheDictionaryGrids());
}

void InstallSpellCheck() {
  using namespace pm::uiresources;
  pm::shell::SetFrameCommandHandler(kCmdToolsSpelling,
                                    [](pm::uiresources::CommandId) { RunModelSpellCheck(); });
  pm::shell::SetFrameCommandHandler(kCmdToolsSpellingOptions,
                                    [](pm::uiresources::CommandId) { RunSpellCheckOptions(); });
}

void InstallUdpColumns() {
  static DictionaryUdpIterators iterators;
  pm::propframework::SetWrapperUdpHost(&iterators);
}

bool DictionaryPurge::icomInUse(const sModel* model, int icom) {
  return icom_in_use(model, icom) != FALSE;
}

void InstallDictionaries() {
  static DictionaryPurge purge;
  pm::shell::SetPurgeHost(&purge);
  InstallDictionaryEditors();
  InstallDictionaryWindows();
  InstallUdpColumns();
}

}  // namespace pm::dictionaries
