/*
 * Passes each data source name reported by ODBCListDataSources to a dialog's combo box; the
 * callback's context carries the dialog and the control.
 */
#include "repository/dbaccess/dbclient/windows/data_sources_combo.h"

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"

namespace {

struct Target {
  HWND dialog;
  int controlId;
};

void AddName(const char* name, void* context) {
  const auto* target = static_cast<const Target*>(context);
  SendDlgItemMessage(target->dialog, target->controlId, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(name));
}

}  // namespace

extern "C" int ODBCFillDataSourcesCombo(HSQL conn, HWND dialog, int controlId) {
  // Lives on this stack frame, so it is valid only for callbacks made during the call below.
  Target target{dialog, controlId};
  return ODBCListDataSources(conn, &AddName, &target);
}
