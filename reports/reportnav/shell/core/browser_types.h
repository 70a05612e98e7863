#pragma once
// What the Data Browser and its hosts share: the session record, the host
// call-backs, the browser flags and the result codes of the browser's
// protocols. The words that carried pointers in a 32-bit build (the
// connection text, the hook's arguments) are pointer-sized here.
#include <cstdint>

#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"

// The host's session record, filled by its session call-back.
struct KWBRSESSION {
  LONG_PTR session = 0;    // repository session handle; 0 = no repository
  LONG_PTR reserved1 = 0;  // set to 0 by hosts, not read
  LONG_PTR reserved2 = 0;
  const char* connection = nullptr;  // connection text: the browser logs in itself when set
  LONG_PTR reserved3 = 0;
};

// With a record: fill it and answer nonzero (0 refuses). With null: the
// browser frame is closing.
using KWBRSESSIONPROC = int (*)(KWBRSESSION* record);
// Receives the text of every browser message before it is shown.
using KWBRMESSAGEPROC = void (*)(const char* text);
// Code 1: the query editor saves (query name, SQL text, second text);
// code 2: the "folder tree" table of report nodes. Nonzero: handled / kept.
using KWBRHOOKPROC = int (*)(int code, LONG_PTR a, LONG_PTR b, LONG_PTR c);

// The parameter call-back of the repository's query execution: (context,
// parameter name, buffer or block, mode) answering nonzero to go on.
using KWQUERYPARAMPROC = int (*)(void* context, const char* name, void* value, int mode);

// Browser flags (the sixth argument of KwBrowse; 0x04 and 0x40 are always added).
inline constexpr DWORD KWBR_SYSTEM_FOLDERS = 0x01;
inline constexpr DWORD KWBR_UNATTENDED = 0x02;
inline constexpr DWORD KWBR_NO_AVAILABLE_REPORTS = 0x04;
inline constexpr DWORD KWBR_NO_SAVE_CHANGES = 0x08;
inline constexpr DWORD KWBR_READ_ONLY_RESULTS = 0x10;
inline constexpr DWORD KWBR_NO_EXPORT = 0x20;
inline constexpr DWORD KWBR_NO_WEB = 0x40;
inline constexpr DWORD KWBR_NO_REPORT_DELETE = 0x80;

// Result codes of the report-server and export-target protocols.
using KWBRRC = int;
inline constexpr KWBRRC KWBR_OK = 0;
inline constexpr KWBRRC KWBR_FAILED = 3;
inline constexpr KWBRRC KWBR_CANCELLED = 4;
inline constexpr KWBRRC KWBR_NOT_SUPPORTED = 8;

// Report-server messages the shell sends.
inline constexpr int KWBR_BROWSER_CLOSED = 11;
inline constexpr int KWBR_FRAME_CLOSING = 13;

// A report server's call-back: (session handle, server data, message, three
// arguments); arguments that carry addresses are pointer-sized.
using KWBRSERVERPROC = KWBRRC (*)(LONG_PTR session, LONG_PTR data, int message, LONG_PTR a1,
                                  LONG_PTR a2, LONG_PTR a3);
