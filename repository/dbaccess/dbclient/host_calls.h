#pragma once
// Calls of the DBMS client library that only host programs make: the
// table-driver calls of the file server types (1 to 5), the Oracle and
// Informix exports. Flat functions, 0 for success and 2 for failure unless
// a function says otherwise.
#include "repository/dbaccess/dbclient/dbclient.h"

// An item of serverParams on an Oracle connection.
struct OracleParamItem {
  LONG Position;
  void* Value;
  LONG Length;  // -1: a terminated text
  SHORT Type;   // external type
  const char* Name;
};

extern "C" {

// --- File server types through the table drivers --------------------------------
// Column numbers count from 1. The column descriptions and the outs are the
// drivers' own (repository/drivers/xbase_server.h, ascii_server.h).
DBCLIENT_API void serverSetOverwrite(HSQL conn, int flag);
DBCLIENT_API int _serverCreateTable(HSQL conn, const char* table, const void* columns, int count);
DBCLIENT_API int _serverOpenTable(HSQL conn, const char* table, void* out1, void* out2);
DBCLIENT_API int _serverCloseTable(HSQL conn);
DBCLIENT_API int _serverSendRow(HSQL conn);
DBCLIENT_API int _serverSetNumColumn(HSQL conn, LONG value);
DBCLIENT_API int _serverSetLongColumn(HSQL conn, const char* text);
DBCLIENT_API int _serverSetStrColumn(HSQL conn, const char* text, int flag);
DBCLIENT_API int serverNextCol(HSQL conn);
DBCLIENT_API int serverOpenIndex(HSQL conn, const char* index, int flag, void* tags, int* count);
// The delimited-text driver's import context (import_init_globals).
DBCLIENT_API int serverInitTvxGlobals(const void* context);
// Fields of the locked table-driver state (server_lock_conn_data): the
// directory (the driver's block of its text) and the index file name.
DBCLIENT_API void* dbf_get_server_directory(HSQL conn);
DBCLIENT_API const char* dbf_get_index_file(HSQL conn);
DBCLIENT_API void dbf_set_index_file(HSQL conn, const char* name);

// --- Oracle -------------------------------------------------------------------------
// The OCI 7 module's values for host programs (0 without its state).
DBCLIENT_API LONG oracle_get_no_rollback_segs_priv(HSQL conn);
DBCLIENT_API LONG oracle_get_no_data_files_priv(HSQL conn);
DBCLIENT_API LONG oracle_has_trigger_tables(HSQL conn);
DBCLIENT_API void oracle_set_no_rollback_segs_priv(HSQL conn, LONG value);
DBCLIENT_API void oracle_set_no_data_files_priv(HSQL conn, LONG value);
DBCLIENT_API void oracle_set_trigger_tables(HSQL conn, LONG value);
// The OCI 8 module's: whether the client is there (probed once per
// process), whether a connection uses the module, and its flags.
DBCLIENT_API int oracleOci_client_is_available();
DBCLIENT_API int oracleOci_is_available(HSQL conn);
DBCLIENT_API int oracleOci_get_no_rollback_segs_priv(HSQL conn);
DBCLIENT_API int oracleOci_get_no_data_files_priv(HSQL conn);
DBCLIENT_API int oracleOci_has_trigger_tables(HSQL conn);
DBCLIENT_API void oracleOci_set_no_rollback_segs_priv(HSQL conn, int value);
DBCLIENT_API void oracleOci_set_no_data_files_priv(HSQL conn, int value);
DBCLIENT_API void oracleOci_set_trigger_tables(HSQL conn, int value);

// --- Informix -----------------------------------------------------------------------
// Whether the connection is to a Standard Engine (the system beep sounds
// first when it is).
DBCLIENT_API LONG informix_se_connection(HSQL conn);

}  // extern "C"
