#pragma once
// DDE output of the reports: a report table sent into a running word
// processor or spreadsheet as macro commands, one execute transaction per
// command, through the platform's DDE client service. The user chooses the
// server (or one to start) in the choices dialog.
#include <string>

#include "platform/core/wintypes.h"

// One supported server program (texts owned by the table).
struct sDdeServer {
  char* service;
  char* display;
  char* executable;
  char* extension;
  LONG kind;
};
inline constexpr int kDdeServers = 5;
extern sDdeServer g_ddeservers[kDdeServers];

// A conversation record; the same layout is an entry of the chooser's list.
struct sDdeConv {
  DWORD conversation;  // 0: none
  char* service;       // owned
  char* topic;         // owned
  LONG newDocument;    // the topic is "System": the table goes into a new document
  LONG start;          // a list entry of a server that is started first
  LONG kind;           // 0 to 4, -1 unknown
  LONG column;
  LONG row;
  LONG columns;
  LONG firstCell;
  LONG version;
};

extern DWORD g_ddeinst;
extern int g_ddeusers;
extern LONG g_ddecount;  // execute transactions since the program started

void dde_load_servers();
void dde_free_servers();
int dde_server_kind(const char* service);
std::string dde_server_name(const char* service);
const char* dde_server_exe(const char* service);

sDdeConv* dde_open();
int dde_connect(sDdeConv* record, HWND parent);
int dde_begin_table(sDdeConv* record, int columns, int rows);
int dde_send_cell(sDdeConv* record, const char* text, int header);
void dde_end_table(sDdeConv* record);
void dde_close(sDdeConv* record);
int dde_execute(sDdeConv* record, const char* command);
UINT dde_report_error(const char* operation, const char* detail);

// Replaces every occurrence of pattern in a heap text, going on behind each
// replacement; answers the text, possibly moved.
char* str_replace_all(char* text, const char* replacement, const char* pattern);
// The drive and folder of a path.
std::string path_drive_dir(const char* path);

namespace pm::reports {
// Fills the report output's DDE client and the start-up and exit hooks of
// the server table (the exit hook also ends the report designer).
void InstallDdeOutput();
// Back to the start of a program run (tests); the transfer count stays.
void ResetDdeOutput();
}  // namespace pm::reports
