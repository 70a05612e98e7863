#pragma once
// The data sources of an ODBC connection's driver manager into a combo box
// of a dialog, through the control's CB_ADDSTRING.
#include "dbclient_windows_export.h"
#include "platform/core/wintypes.h"
#include "repository/dbaccess/dbclient/dbclient.h"

extern "C" {

// 0 when at least one name was added, else 2 (also for the server types
// that have no data sources, see ODBCListDataSources); the combo box keeps
// what it held and gets the names after it.
DBCLIENT_WINDOWS_API int ODBCFillDataSourcesCombo(HSQL conn, HWND dialog, int controlId);

}  // extern "C"
