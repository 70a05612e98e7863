// Where the dictionaries meet the rest of the program at start-up: the
// shell's and the arrows' calls that the dictionaries' routines answer, then
// the installs of the dialog editors, the dictionary windows and the UDP
// grid's columns.
#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/dictionaries/udp_dictionary_core.h"
#include "modelstudio/shell/core/dictionary_purge.h"

namespace pm::dictionaries {

bool DictionaryPurge::icomInUse(const sModel* model, int icom) {
  return icom_in_use(model, icom) != FALSE;
}

void InstallDictionaries() {
  static DictionaryPurge purge;
  pm::shell::SetPurgeHost(&purge);
  pm::arrows::UpkeepCalls upkeep = pm::arrows::CurrentUpkeepCalls();
  upkeep.findAudf = &::find_audf;
  upkeep.isMultiselUdf = &::is_multisel_udf;
  pm::arrows::SetUpkeepCalls(upkeep);
  InstallDictionaryEditors();
  InstallDictionaryWindows();
  InstallUdpColumns();
}

}  // namespace pm::dictionaries
