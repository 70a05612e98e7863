// The main program's start-up hands the XML exchange server its dialogs.
#include "automation/xmlexchange/ui_calls.h"
#include "automation/xmlexchange/windows/file_exists_dialog.h"

namespace xmlexchange {

void InstallXmlExchangeWindows() {
  static DialogUi dialogs;
  SetUiHost(&dialogs);
}

}  // namespace xmlexchange
