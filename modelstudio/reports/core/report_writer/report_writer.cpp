/*
 * Turns a report table into the bytes of a ".kwd" data file, saves them where the user chooses,
 * and starts the configured outside program on such a file. Writing and starting are separate
 * entries: rpt_write_kwd_report sorts the table, passes it to write_kwd_file and frees it, while
 * start_report_writer takes a path and needs no table. The bytes are built completely in memory
 * before the disk is touched, so an untitled column stops the save before any file changes. The
 * choice of the file and the start share find_report_writer, as the program's folder is the first
 * proposal while no folder is remembered.
 */
#include "modelstudio/reports/core/report_writer/report_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "modelstudio/reports/core/data_usage/usage_report.h"
#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_engine.h"
#include "modelstudio/reports/core/report_options.h"
#include "platform/core/binio.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "platform/core/services.h"
#include "platform/core/strcompare.h"
#include "platform/core/winerror.h"
#include "platform/core/winpath.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/geometry/startup.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

// The header stores the title's length plus its closing null in one byte: 254 + 1 = 255 is the
// largest that fits.
constexpr size_t kTitleRoom = 254;    // header title characters at most
// A column title has no closing null, so its single length byte allows the full 255.
constexpr size_t kColumnTitle = 255;  // column title bytes at most
// With its 16-bit length in front, a full cell takes 2 + 65533 = 65535 bytes.
constexpr size_t kCellText = 65533;   // cell text bytes at most

void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
// Low word first, which keeps all four bytes little-endian: 9 becomes 09 00 00 00.
void Put32(std::string& out, unsigned long v) {
  Put16(out, static_cast<unsigned>(v & 0xFFFF));
  Put16(out, static_cast<unsigned>((v >> 16) & 0xFFFF));
}

// The length of text cut to at most `room` bytes, one byte less when the
// cut would part a double-byte character.
size_t CutLength(const std::string& text, size_t room) {
  // The scan starts at the first byte, because a byte value alone does not tell a lead byte from a
  // trail byte. With room 3 and the text "ab" plus a double-byte character, byte 2 is a lead byte
  // whose partner falls outside, so the result is 2.
  if (text.size() <= room) return text.size();
  bool inside = false;  // byte i - 1 began a double-byte character
  for (size_t i = 0; i < room; ++i) {
    if (inside) {
      inside = false;
      continue;
    }
    inside = IsDBCSLeadByte(static_cast<BYTE>(text[i])) != 0;
  }
  return inside ? room - 1 : room;
}

void ShowWriterError(HWND parent, const std::string& text) {
  MessageBox(parent, text.c_str(), LoadMsgStr(kStrArdelError), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

std::string kwd_title(const char* modelName, bool toBe) {
  std::string name = modelName ? modelName : "";
  const std::string suffix = LoadMsgStr(toBe ? kStrTOBE : kStrAS);
  // The 8 is the length of " (AS-IS)" and " (TO-BE)". A name of 300 characters gives room 254, so
  // 246 of its characters stay in front of the suffix.
  const size_t room = std::min(name.size() + 8, kTitleRoom);
  if (name.size() + suffix.size() > room) {
    const size_t keep = room > suffix.size() ? room - suffix.size() : 0;
    name.resize(CutLength(name, keep));
  }
  std::string title = name + suffix;
  // Takes effect when the suffix alone exceeds the room, for example a 10-character suffix behind
  // an empty name, where the room is 8.
  if (title.size() > room) title.resize(room);
  return title;
}

// The output pointers may each be null, and they stay untouched when the result is 0.
int kwd_column_info(std::string* title, int* width, int* type, const sRptTable* t, int column) {
  if (!t || column < 0 || column >= t->ncolumns) return 0;
  const sRptColumn& c = t->columns[column];
  if (!c.title) return 0;
  const std::string text = c.title;
  if (title) *title = text.substr(0, CutLength(text, kColumnTitle));
  if (width) *width = static_cast<int>(c.width);
  if (type) *type = c.flag;
  return 1;
}

void cut_at_space(char* text) {
  if (!text) return;
  for (char* p = text; *p; ++p) {
    if (std::isspace(static_cast<unsigned char>(*p))) {
      *p = '\0';
      return;
    }
  }
}

// Collects the rows first, because the row count and the offsets stand in front of the row data.
// The caller keeps the title within 254 bytes, as kwd_title does, or its length byte would wrap.
// The table stays the caller's.
std::string kwd_file_bytes(sRptTable* t, const std::string& title) {
  if (!t) return {};
  const int n = static_cast<int>(t->ncolumns);
  // The rows and their cell texts, filled slots only.
  std::vector<std::vector<std::string>> rows;
  for (LONG r = 0; r < t->nrows; ++r) {
    sRptRow* row = t->rows ? t->rows[r] : nullptr;
    if (!row) continue;
    std::vector<std::string>& cells = rows.emplace_back();
    cells.reserve(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
      // The cell text is a heap copy that must be freed here. The row number passed is the table's
      // own, which runs ahead of the written rows once an empty slot was skipped.
      char* text = rpt_cell_text(t, c, rpt_get_cell(c, row), r);
      std::string s = text ? text : "";
      farzfree(text);
      if (s.size() > kCellText) s.resize(kCellText);
      cells.push_back(std::move(s));
    }
  }
  std::string out;
  // Header: the row count is the number of rows written.
  out += "KPZN";
  Put16(out, 512);
  Put16(out, static_cast<unsigned>(n));
  Put32(out, static_cast<unsigned long>(rows.size()));
  out += static_cast<char>(title.size() + 1);
  out += title;
  out += '\0';
  // Column order.
  Put16(out, static_cast<unsigned>(n));
  // Columns keep the table's order; each entry is a 16-bit column number and a zero byte.
  for (int c = 0; c < n; ++c) {
    Put16(out, static_cast<unsigned>(c));
    out += '\0';
  }
  // Column definitions.
  for (int c = 0; c < n; ++c) {
    std::string name;
    int width = 0;
    int type = 0;
    // Gives up the whole file, not just this column; write_kwd_file takes the empty result as a
    // failure.
    if (!kwd_column_info(&name, &width, &type, t, c)) return {};
    Put16(out, static_cast<unsigned>(width));
    out += static_cast<char>(type);
    out += static_cast<char>(name.size());
    out += name;
  }
  // Row offsets.
  unsigned long offset = 0;
  for (const auto& cells : rows) {
    // Offsets count from the start of the row data, not of the file. A first row of "x", "yz" and
    // "" takes 3 + 4 + 2 = 9 bytes, so the second row's offset is 9.
    Put32(out, offset);
    for (const std::string& s : cells) offset += 2 + s.size();
  }
  // Row data.
  for (const auto& cells : rows) {
    for (const std::string& s : cells) {
      Put16(out, static_cast<unsigned>(s.size()));
      out += s;
    }
  }
  return out;
}

// The buffer must hold MAX_PATH bytes: it brings in the bare name and takes back the full path. On
// cancel both the buffer and the remembered folder stay as they were.
int choose_kwd_file(char* fileName, HWND parent) {
  if (!fileName) return 0;
  std::string folder = GetDefaultSectProfileString("kwdpath", "");
  std::string program;
  if (folder.empty() && find_report_writer(&program)) {
    char drive[_MAX_DRIVE] = {};
    char dir[_MAX_DIR] = {};
    _splitpath(program.c_str(), drive, dir, nullptr, nullptr);
    folder = std::string(drive) + dir;
  }
  const std::string proposed = std::string(fileName) + ".kwd";
  pm::reports::ReportWindowHost& windows = pm::reports::CurrentReportWindowHost();
  std::string path;
  // The counter marks an open dialog and must come down again before any return, so the result is
  // tested after the decrement.
  ++g_inadialog;
  const bool chosen = windows.chooseNamedSaveFile("KWD", LoadMsgStr(kStrFextelDataKwdKwd),
                                                  proposed.c_str(), folder, parent, &path);
  --g_inadialog;
  if (!chosen || path.empty()) return 0;
  std::snprintf(fileName, MAX_PATH, "%s", path.c_str());
  std::string chosenFolder = path;
  const size_t cut = chosenFolder.find_last_of("\\/");
  chosenFolder = cut == std::string::npos ? std::string() : chosenFolder.substr(0, cut);
  WriteDefaultSectProfileString("kwdpath", chosenFolder.c_str());
  return 1;
}

int write_kwd_file(sRptTable* table, HWND parent, char* fileName) {
  if (!table || !fileName) return 0;
  // Works on a copy, so that the caller's name changes only after the file is written. The folder
  // is remembered as soon as the user confirms, even if the write then fails.
  char chosen[MAX_PATH];
  std::snprintf(chosen, sizeof chosen, "%s", fileName);
  if (!choose_kwd_file(chosen, parent)) return 0;
  const std::string title =
      kwd_title(gp_cm ? gp_cm->name : nullptr, gp_cm != nullptr && gp_cm->timeframe != 0);
  const std::string bytes = kwd_file_bytes(table, title);
  if (bytes.empty()) return 0;
  // A temporary file, synced and renamed into place: a failed write leaves
  // the old file as it was.
  if (!pm::platform::AtomicWriteFile(chosen, bytes.data(), bytes.size())) return 0;
  std::snprintf(fileName, MAX_PATH, "%s", chosen);
  return 1;
}

// Takes over the table and frees it on both paths, so the caller must not use it afterwards.
int rpt_write_kwd_report(sRptOpts* o, sRptTable* t, int sort, HWND parent, char* fileName) {
  if (!o || !t || t->nrows <= 0) {
    rpt_free_table(t);
    AfxMessageBox(LoadMsgStr(kStrNothingReport), MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  set_decurse();
  int* list = nullptr;
  rptopt_column_list(o, &list, nullptr);
  // Sorting comes before the write because the file's rows follow the table's row order.
  if (sort && list) rpt_sort_rows(t, list);
  const int written = write_kwd_file(t, parent, fileName);
  farzfree(list);
  rpt_free_table(t);
  end_decurse();
  return written;
}

int find_report_writer(std::string* program) {
  char value[MAX_PATH] = {};
  GetProfileString("Extensions", "KWD", "", value, sizeof value);
  std::string text = value;
  const size_t start = text.find_first_not_of(" \t");
  text = start == std::string::npos ? std::string() : text.substr(start);
  if (text.empty()) return 0;
  std::string path;
  if (text[0] == '"') {
    // A quoted program path may hold blanks.
    const size_t end = text.find('"', 1);
    path = text.substr(1, end == std::string::npos ? std::string::npos : end - 1);
  } else {
    // The longest part before a blank that names a program, so that a
    // program path with blanks stays whole; else cut at the first blank.
    for (size_t i = text.size();; --i) {
      if (i == text.size() || std::isspace(static_cast<unsigned char>(text[i]))) {
        const std::string part = text.substr(0, i);
        if (!part.empty() && !pm::platform::FindProgram(part).empty()) {
          path = part;
          break;
        }
      }
      // The index is unsigned, so the loop must leave at 0 before the decrement wraps it round.
      if (i == 0) break;
    }
    if (path.empty()) {
      // No part names a program; the path is still returned, so that the start fails with an error
      // that start_report_writer can show.
      std::vector<char> cut(text.begin(), text.end());
      cut.push_back('\0');
      cut_at_space(cut.data());
      path = cut.data();
    }
  }
  if (path.size() >= MAX_PATH) path.resize(MAX_PATH - 1);
  if (path.empty()) return 0;
  if (program) *program = path;
  return 1;
}

// Changes just the last letter: "x.kwd" becomes "x.kwR" if the report file "x.kwr" can be opened,
// else "x.kwD".
std::string report_writer_argument(const char* dataFile) {
  std::string arg = dataFile ? dataFile : "";
  if (arg.empty()) return arg;
  std::string report = arg;
  report.back() = 'R';
  // Opened for reading as a test, without regard to case.
  std::FILE* f = std::fopen(pm::platform::ResolvePath(report).c_str(), "rb");
  if (f) std::fclose(f);
  arg.back() = f ? 'R' : 'D';
  return arg;
}

int start_report_writer(HWND parent, const char* dataFile) {
  std::string program;
  if (!find_report_writer(&program)) {
    ShowWriterError(parent, LoadMsgStr(kStrFextelInstalled));
    return 0;
  }
  // The program and the file go as separate arguments, never through a
  // shell: blanks in either path do not split them, and a file name cannot
  // add arguments.
  const DWORD error = pm::platform::SpawnProgram(program, {report_writer_argument(dataFile)});
  if (error == ERROR_SUCCESS) return 1;
  // This message doubles as the mark for an error without a text of its own; it is then shown with
  // the error number filled in.
  pm::uiresources::StringId message = kStrWinExecReturnedErrorNo;
  switch (error) {
    case ERROR_BAD_FORMAT:
      message = kStrFextelExecutableFileMay;
      break;
    case ERROR_FILE_NOT_FOUND:
      message = kStrFextelFileFound;
      break;
    case ERROR_PATH_NOT_FOUND:
      message = kStrFextelPathFound;
      break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      message = kStrInsufficientMemoryRunFextel;
      break;
    default:
      break;
  }
  ShowWriterError(parent, message == kStrWinExecReturnedErrorNo
                              ? LoadMsgStr1d(kStrWinExecReturnedErrorNo, static_cast<int>(error))
                              : LoadMsgStr(message));
  return 0;
}
