#pragma once
// The report writer's data file (".kwd") of a report table and the start of
// the outside report writer on it (report format 7).
//
// The file holds, little-endian: a header with the tag "KPZN", the column
// and row counts and the title (model name and its as-is / to-be suffix);
// the column order; one definition per column (width, data type, title);
// the offsets of the rows; the rows' cell texts, each behind its 16-bit
// length. It is written to a temporary file that replaces the old one only
// when every byte is on disk.
#include <string>

#include "platform/core/wintypes.h"

struct sRptOpts;
struct sRptTable;

// The file's bytes for a table and a title (no file is touched); empty
// when a column has no title.
std::string kwd_file_bytes(sRptTable* table, const std::string& title);
// The header's title of a model name: the name and " (AS-IS)" or
// " (TO-BE)", the name cut so that both fit in the header.
std::string kwd_title(const char* modelName, bool toBe);
// 1 and the column's title (cut to 255 bytes, 254 before a lead byte),
// width and data type; 0 when the column has no title.
int kwd_column_info(std::string* title, int* width, int* type, const sRptTable* table, int column);
// Ends a text at its first white-space character.
void cut_at_space(char* text);

// Lets the user choose the file (filter 9014, folder "kwdpath", the name
// proposed with ".kwd"); 1 with the full path in fileName (260 bytes).
int choose_kwd_file(char* fileName, HWND parent);
// Chooses and writes the file of the current model; 1 with the full path in
// fileName, 0 when cancelled or any write failed (the old file then stays).
int write_kwd_file(sRptTable* table, HWND parent, char* fileName);
// Options, table, sort flag: sorts by the options' column list when asked,
// writes the file and frees the table ("Nothing to report." without rows).
int rpt_write_kwd_report(sRptOpts* options, sRptTable* table, int sort, HWND parent,
                         char* fileName);

// The report writer program: the "KWD" key of the [Extensions] section,
// cut at its first blank. 1 and the path, 0 when none is configured.
int find_report_writer(std::string* program);
// The data file's argument: the path with a last character "R" when a file
// of its name with the extension's last letter "R" exists (found without
// regard to case), else "D".
std::string report_writer_argument(const char* dataFile);
// Starts the report writer with the program and the data file as separate
// arguments, never through a shell; failures show 9030 to 9035 in an
// "Ardel Error" box. 1 when started.
int start_report_writer(HWND parent, const char* dataFile);

namespace pm::reports {
// Hands the report writer to the reports and the Data Usage Report.
void InstallReportWriter();
}  // namespace pm::reports
