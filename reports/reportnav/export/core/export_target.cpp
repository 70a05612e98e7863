/*
 * Keeps the process-wide list of export targets and turns the print engine's numbered events into
 * calls on a target. A target with a call-back passes events on; a local one runs them through a
 * switch that keeps a stack of open states and calls a virtual operation for each event. The text
 * those operations write gathers in a clipboard buffer or in a buffered temporary file. Event 1
 * clears what an earlier export left, and event 2 delivers the output and then clears again. A
 * file takes its chosen name only after every write, the close and the flush to disk have
 * succeeded.
 */
#include "reports/reportnav/export/core/export_target.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "platform/core/host_slot.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/print/core/print_parts.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"

namespace pm::reportnav {
namespace {

// Built on first use, so a target constructed while a library loads finds it. The vector is never
// freed, so a target destroyed late in process shutdown can still take itself out.
std::vector<CExportTarget*>& List() {
  static auto* list = new std::vector<CExportTarget*>();  // used until the process ends
  return *list;
}

// Made on first use: the window part hands its host over while it loads.
pm::platform::HostSlot<ExportWindowHost, NoExportWindows>& Windows() {
  static pm::platform::HostSlot<ExportWindowHost, NoExportWindows> slot;
  return slot;
}

constexpr UINT kStrExportDirectory = 6248;
constexpr UINT kStrErrorOpening = 6240;
// 65536 bytes: file text gathers up to this size before it is written, so a cell does not cost a
// system call.
constexpr size_t kFileChunk = 1 << 16;

}  // namespace

ExportWindowHost* SetExportWindowHost(ExportWindowHost* host) { return Windows().Set(host); }

ExportWindowHost& Exports() { return Windows().Get(); }

TargetAfterHtmlHost* SetTargetAfterHtmlHost(TargetAfterHtmlHost* host) {
  // Set and Get must name the same two types, here and in TargetAfterHtml(), to reach the same
  // slot.
  return pm::platform::SharedHostSlot<TargetAfterHtmlHost, NoTargetAfterHtml>().Set(host);
}
TargetAfterHtmlHost& TargetAfterHtml() {
  return pm::platform::SharedHostSlot<TargetAfterHtmlHost, NoTargetAfterHtml>().Get();
}

// --- the target and the list ------------------------------------------------------

CExportTarget::CExportTarget(const std::string& name, KWBREXPORTPROC callback)
    : callback_(callback), name_(name) {
  // The pointer is listed while a derived class is still under construction, so no virtual may be
  // called through the list until the constructor has returned. Names are not checked here; with
  // duplicates FindExportTarget() answers the oldest.
  List().push_back(this);
}

CExportTarget::~CExportTarget() {
  auto& list = List();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The default for targets that work through events: FALSE, nothing exported here.
BOOL CExportTarget::ExportDirect(CBrowseNode*) { return FALSE; }

// Answers failure rather than KWBR_NOT_SUPPORTED, so SendEvent() does not record the code as
// unsupported. A plain target registered with a null call-back ends up here for each event.
KWBRRC CExportTarget::HandleEvent(int, LONG_PTR, LONG_PTR, LONG_PTR) { return KWBR_FAILED; }

// The single way in for events. The call-back gets the same three arguments recast as pointers,
// even where they carry numbers. A code answered with KWBR_NOT_SUPPORTED is remembered for
// IsEventSupported(), and Reset() does not clear that memory.
KWBRRC CExportTarget::SendEvent(int code, LONG_PTR a, LONG_PTR b, LONG_PTR c) {
  const KWBRRC result = callback_ != nullptr
                            ? callback_(static_cast<unsigned>(code), reinterpret_cast<void*>(a),
                                        reinterpret_cast<void*>(b), reinterpret_cast<void*>(c))
                            : HandleEvent(code, a, b, c);
  if (result == KWBR_NOT_SUPPORTED) unsupported_.insert(static_cast<WORD>(code));
  return result;
}

KWBRRC CExportTarget::SendRow(const print::ExportCell* cells, size_t count) {
  return print::SendRowEvents(
      [this](int code, LONG_PTR a, LONG_PTR b, LONG_PTR c) { return SendEvent(code, a, b, c); },
      cells, count);
}

const std::vector<CExportTarget*>& ExportTargets() { return List(); }

CExportTarget* FindExportTarget(const std::string& name) {
  for (CExportTarget* target : List())
    if (target->Name() == name) return target;
  return nullptr;
}

int RegisterExportTarget(const char* name, KWBREXPORTPROC callback) {
  if (!Browser().frame) return 0;
  // A null name is listed as the empty name, so a second null name finds the first one's target
  // and adds nothing.
  const std::string text = name != nullptr ? name : "";
  if (FindExportTarget(text) != nullptr) return 1;
  new CExportTarget(text, callback);  // the list owns it
  return 1;
}

void DeleteExportTargets() {
  // Deleting a target erases it from the list, which would invalidate iterators over the list
  // itself, so the loop walks a copy. The newest target goes first.
  std::vector<CExportTarget*> targets = List();
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) delete *it;
  List().clear();
}

// Works byte by byte and keeps the length: "Sales 2024/Q1.a" becomes "Sales_2024_Q1_a". Dots,
// colons and slashes are replaced too, so a title cannot bring in a folder or an extension. An
// empty title gives an empty base.
std::string FileNameBase(const std::string& title) {
  std::string base;
  base.reserve(title.size());
  // The bytes are taken as unsigned because the test against 0x80 would never hold for a signed
  // char, and accented letters would turn into '_'.
  for (unsigned char c : title) {
    const bool kept = c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                      (c >= 'a' && c <= 'z') || c == '_';
    base.push_back(kept ? static_cast<char>(c) : '_');
  }
  return base;
}

// --- the local target ---------------------------------------------------------------

CLocalExportTarget::CLocalExportTarget(const std::string& name) : CExportTarget(name, nullptr) {}

// After event 2 there is nothing left to do here: the clipboard buffer is empty and file_ is
// HFILE_ERROR.
CLocalExportTarget::~CLocalExportTarget() {
  // An export the engine never ended: the clipboard text goes on the
  // clipboard as the end would put it, a file is finished.
  FinishOutput();
}

void CLocalExportTarget::AbandonOutput() {
  if (file_ != HFILE_ERROR) {
    // The file must be closed before DeleteFile, which fails on a file still open without delete
    // sharing.
    _lclose(file_);
    file_ = HFILE_ERROR;
    DeleteFile(temporaryPath_.c_str());
  }
  fileOpen_ = false;
  fileBuffer_.clear();
  temporaryPath_.clear();
}

// Runs at both ends of an export. Properties, title, details, medium and output path are left
// alone, so properties set before event 1 still hold and OutputPath() can be asked after the end.
void CLocalExportTarget::Reset() {
  AbandonOutput();
  job_ = nullptr;
  options_ = 0;
  rows_ = columns_ = 0;
  lineCount_ = linesWritten_ = 0;
  indent_ = 0;
  border_ = horizontal_ = vertical_ = 0;
  attrNames_.clear();
  attrValues_.clear();
  // The attribute lists are now empty, so the remembered cell key must not match. Without this
  // step the first cell of the next export could skip setting NOWRAP or ALIGN.
  ++attrChanges_;
  clip_.clear();
  clip_.shrink_to_fit();
  clipUsed_ = 0;
  clipPieces_ = 0;
  states_.clear();
  stateCounts_.fill(0);
  fileBase_ = "*";
  alignment_ = 16;
  atLineStart_ = true;
  writeFailed_ = false;
}

// Opens no file; it stores the job and the name that OpenOutputFile() proposes later. A null title
// gives an empty base, not the "*" that Reset() leaves.
KWBRRC CLocalExportTarget::BeginExport(print::CPrintJob* job, DWORD options, const char* title) {
  job_ = job;
  options_ = options;
  fileBase_ = FileNameBase(title != nullptr ? title : "");
  return KWBR_OK;
}

// A short write sets writeFailed_, which stays set until Reset(). The buffer is emptied even then,
// so later pieces may still reach the file, but each later flush answers false and FinishOutput()
// discards the whole file.
bool CLocalExportTarget::FlushFile() {
  if (file_ == HFILE_ERROR || fileBuffer_.empty()) return !writeFailed_;
  if (_lwrite(file_, fileBuffer_.data(), static_cast<UINT>(fileBuffer_.size())) !=
      fileBuffer_.size())
    writeFailed_ = true;
  fileBuffer_.clear();
  return !writeFailed_;
}

// Can be called again: with an empty buffer and no open file it does nothing and answers true. The
// answer speaks of the file, not of the clipboard.
bool CLocalExportTarget::FinishOutput() {
  bool ok = true;
  if (ToClipboard() && clipUsed_ > 0) {
    // The clipboard needs a real owner window: after OpenClipboard with a null window,
    // EmptyClipboard leaves no owner and setting data fails.
    const HWND frame = FolderFrame().frameWindow();
    if (Browser().frame && frame != nullptr && OpenClipboard(frame)) {
      EmptyClipboard();
      platform::SetClipboardText(std::string(clip_.data(), clipUsed_));
      CloseClipboard();
    }
  }
  clip_.clear();
  clipUsed_ = 0;
  clipPieces_ = 0;
  if (file_ != HFILE_ERROR) {
    ok = FlushFile();
    if (_lclose(file_) == HFILE_ERROR) ok = false;
    file_ = HFILE_ERROR;
    if (ok) {
      // The closed file is opened once more just to force its data to disk before the rename.
      // Otherwise a crash soon after could leave the chosen name on a file whose contents were
      // never stored. FlushFileBuffers needs a handle with write access.
      HANDLE sync = CreateFile(temporaryPath_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
      ok = sync != INVALID_HANDLE_VALUE && FlushFileBuffers(sync);
      if (sync != INVALID_HANDLE_VALUE) CloseHandle(sync);
    }
    if (ok)
      ok = MoveFileEx(temporaryPath_.c_str(), outputPath_.c_str(), MOVEFILE_REPLACE_EXISTING) !=
           FALSE;
    if (!ok) DeleteFile(temporaryPath_.c_str());
    temporaryPath_.clear();
  }
  fileOpen_ = false;
  return ok;
}

KWBRRC CLocalExportTarget::EndExport() {
  const bool ok = FinishOutput();
  indent_ = 0;
  atLineStart_ = true;
  return ok ? KWBR_OK : KWBR_FAILED;
}

KWBRRC CLocalExportTarget::SetProperty(const char* name, const char* value) {
  properties_[name != nullptr ? name : ""] = value != nullptr ? value : "";
  return KWBR_OK;
}

KWBRRC CLocalExportTarget::BeginTable(LONG rows, LONG columns) {
  rows_ = rows;
  columns_ = columns;
  return KWBR_OK;
}

KWBRRC CLocalExportTarget::SetPens(WORD border, WORD horizontal, WORD vertical) {
  border_ = border;
  horizontal_ = horizontal;
  vertical_ = vertical;
  return KWBR_OK;
}

KWBRRC CLocalExportTarget::BeginLine() {
  ++lineCount_;
  return KWBR_OK;
}

// False without a job or report, in which case SetCellAttributes() treats the column as one that
// does not wrap.
bool CLocalExportTarget::IsTextColumn(LONG column) const {
  report::CReport* report = job_ != nullptr ? job_->Report() : nullptr;
  return report != nullptr && report->GetColumnType(column) == RTM_COL_STRING;
}

// Bit 1 of the flags asks for right alignment; bit 2 allows wrapping, but only in a text column.
// The key sums up the outcome: flags 3 give key 1 in a text column (right, wraps) and key 3 in a
// number column (right, no wrap); flags 0 give key 2.
void CLocalExportTarget::SetCellAttributes(DWORD flags, LONG column) {
  const bool wraps = (flags & 2) && IsTextColumn(column);
  const int key = ((flags & 1) ? 1 : 0) | (wraps ? 0 : 2);
  // The key alone is not enough: another caller may have changed the attributes since the last
  // cell, and the change count shows that.
  if (key == cellAttrKey_ && attrChanges_ == cellAttrChanges_) return;
  if (flags & 1)
    SetAttribute("ALIGN", "RIGHT");
  else
    RemoveAttribute("ALIGN");
  if (wraps)
    RemoveAttribute("NOWRAP");
  else
    SetAttribute("NOWRAP", nullptr);
  cellAttrKey_ = key;
  // Taken after the calls above, so the changes this cell made itself do not count as foreign
  // ones.
  cellAttrChanges_ = attrChanges_;
}

KWBRRC CLocalExportTarget::BeginCell(DWORD flags, LONG, LONG column) {
  SetCellAttributes(flags, column);
  return KWBR_OK;
}

KWBRRC CLocalExportTarget::BeginReport(const char* title, DWORD alignment, const char* details) {
  title_ = title != nullptr ? title : "";
  alignment_ = alignment;
  details_ = details != nullptr ? details : "";
  // The title serves as the current text until a heading, an item or a cell replaces it.
  currentText_ = title_;
  return KWBR_OK;
}

KWBRRC CLocalExportTarget::Heading(const char* text, LONG column, DWORD flags) {
  currentText_ = text != nullptr ? text : "";
  SetCellAttributes(flags, column);
  return KWBR_OK;
}

KWBRRC CLocalExportTarget::Item(const char* text, LONG, DWORD) { return SetCurrentText(text); }

KWBRRC CLocalExportTarget::SetCurrentText(const char* text) {
  currentText_ = text != nullptr ? text : "";
  return KWBR_OK;
}

KWBRRC CLocalExportTarget::WriteCellText(const char* text) { return SetCurrentText(text); }
KWBRRC CLocalExportTarget::WriteItemText(const char* text) { return SetCurrentText(text); }

KWBRRC CLocalExportTarget::SetValue(const void* value) {
  // Copies eight bytes, so a non-null pointer must lead to at least that many. Null keeps the
  // value of the cell before.
  if (value != nullptr) std::memcpy(&value_, value, sizeof value_);
  return KWBR_OK;
}

// Arguments arrive as integers and are cast back according to the code, so strings and pointers
// need to live only as long as the call. A state is pushed before its Begin operation and popped
// before its End operation: Begin sees its own state as open, End sees just the surrounding ones.
KWBRRC CLocalExportTarget::HandleEvent(int code, LONG_PTR a, LONG_PTR b, LONG_PTR c) {
  const auto text = [](LONG_PTR p) { return reinterpret_cast<const char*>(p); };
  switch (code) {
    case 1:
      // Comes first because BeginExport() fills fields that Reset() clears, and a file left open
      // by an export without event 2 is dropped here.
      Reset();
      return BeginExport(reinterpret_cast<print::CPrintJob*>(a), static_cast<DWORD>(b), text(c));
    case 2: {
      // The result is kept and Reset() follows, never the other way round: Reset() deletes an open
      // temporary file and empties the clipboard buffer.
      const KWBRRC result = EndExport();
      Reset();
      return result;
    }
    case 3:
      return SetProperty(text(a), text(b));
    case 4:
      return BeginReport(text(a), static_cast<DWORD>(b), text(c));
    case 5:
      PushState(kInBody);
      return BeginBody();
    case 6:
      PopState(kInBody);
      return EndBody();
    case 9:
      PushState(kInTable);
      return BeginTable(static_cast<LONG>(a), static_cast<LONG>(b));
    case 10:
      PopState(kInTable);
      return EndTable();
    case 11:
      return SetPens(static_cast<WORD>(a), static_cast<WORD>(b), static_cast<WORD>(c));
    case 12:
      PushState(kInHeadings);
      return BeginHeadings();
    case 13:
      PopState(kInHeadings);
      return EndHeadings();
    case 14:
      PushState(kInRow);
      return BeginRow();
    case 15:
      PopState(kInRow);
      return EndRow();
    case 16:
      // The engine never ends a line (17): a new line ends the one before,
      // else the stack grew by one entry a line.
      DropLineState();
      PushState(kInLine);
      return BeginLine();
    case 17:
      PopState(kInLine);
      return EndLine();
    case 18: {
      // One code serves headings and items; the open states decide which is meant.
      const KWBRRC result = IsInState(kInHeadings)
                                ? Heading(text(a), static_cast<LONG>(b), static_cast<DWORD>(c))
                                : Item(text(a), static_cast<LONG>(b), static_cast<DWORD>(c));
      // Set again here so that the text is current even when an override of Heading() or Item()
      // does not call the base.
      return result == KWBR_OK ? SetCurrentText(text(a)) : result;
    }
    case 20:
      PushState(kInCell);
      // The repeat mark lies above the cell on the stack, so the single PopState(kInCell) at event
      // 21 removes both. SuppressesCell() looks for it.
      if (a & 2) PushState(kInRepeatedCell);
      return IsInState(kInTable)
                 ? BeginCell(static_cast<DWORD>(a), static_cast<LONG>(b), static_cast<LONG>(c))
                 : BeginItem(static_cast<DWORD>(a), static_cast<LONG>(b), static_cast<LONG>(c));
    case 21:
      PopState(kInCell);
      return IsInState(kInTable) ? EndCell() : EndItem();
    case 22:
      return SetValue(reinterpret_cast<const void*>(a));
    case 23:
      return IsInState(kInTable) ? WriteCellText(text(a)) : WriteItemText(text(a));
    case 24:
      return BeginLink(a, static_cast<WORD>(b));
    case 25:
      return EndLink(a, static_cast<WORD>(b));
    case 26:
      return BeginMasterDetail();
    case 27:
      return EndMasterDetail();
    case 28:
      return BeginMasterRecord();
    case 29:
      return EndMasterRecord();
    case 30:
      return BeginMasterFields();
    case 31:
      return EndMasterFields();
    case 32:
      return BeginDetailTable();
    case 33:
      return EndDetailTable();
    case 34:
      return BeginTabular();
    case 35:
      return EndTabular();
    case 36:
      return BeginResultLine();
    case 37:
      return EndResultLine();
    case 38:
      PushState(kInItemTable);
      return BeginItemTable(static_cast<LONG>(a));
    case 39:
      PopState(kInItemTable);
      return EndItemTable();
    default:
      return KWBR_NOT_SUPPORTED;  // 7, 8, 19 and codes outside 1-39
  }
}

// Gives the same order as the events 14, then per cell 24, 20, 22, 23, 21, 25, then 15, without
// going through the switch. Overrides of HandleEvent() therefore do not see rows sent this way.
// Failures of the row, link or cell openings stop the row; answers to value, text and closings are
// just noted.
KWBRRC CLocalExportTarget::SendRow(const print::ExportCell* cells, size_t count) {
  if (HasCallback()) return CExportTarget::SendRow(cells, count);
  PushState(kInRow);
  if (const KWBRRC r = Noted(14, BeginRow()); r != KWBR_OK) return r;
  for (size_t i = 0; i < count; ++i) {
    const print::ExportCell& cell = cells[i];
    const WORD number = static_cast<WORD>(cell.linkNumber);
    if (cell.linked) {
      if (const KWBRRC r = Noted(24, BeginLink(cell.linkObject, number)); r != KWBR_OK) return r;
    }
    PushState(kInCell);
    if (cell.flags & 2) PushState(kInRepeatedCell);
    const DWORD flags = static_cast<DWORD>(cell.flags);
    const KWBRRC begun = Noted(20, IsInState(kInTable) ? BeginCell(flags, cell.row, cell.column)
                                                       : BeginItem(flags, cell.row, cell.column));
    if (begun != KWBR_OK) return begun;
    Noted(22, SetValue(&cell.value));
    // A null or empty text sends no text operation, so a target that must write something for an
    // empty cell has to do it in its begin or end operation.
    if (cell.text != nullptr && *cell.text != '\0')
      Noted(23, IsInState(kInTable) ? WriteCellText(cell.text) : WriteItemText(cell.text));
    PopState(kInCell);
    Noted(21, IsInState(kInTable) ? EndCell() : EndItem());
    if (cell.linked) Noted(25, EndLink(cell.linkObject, number));
  }
  PopState(kInRow);
  return Noted(15, EndRow());
}

// --- states and attributes ----------------------------------------------------------

void CLocalExportTarget::ForgetStates(std::vector<WORD>::iterator first,
                                      std::vector<WORD>::iterator last) {
  // The counts go down before the entries are erased, since IsInState() answers from the counts
  // alone for states below kStateKinds.
  for (auto it = first; it != last; ++it)
    if (*it < kStateKinds) --stateCounts_[*it];
  states_.erase(first, last);
}

// Closes the innermost entry of the state and everything opened after it. With the stack 1, 2, 4,
// 7, 8, popping 7 leaves 1, 2, 4.
void CLocalExportTarget::PopState(WORD state) {
  const auto top = std::find(states_.rbegin(), states_.rend(), state);
  // An end without its begin empties the whole stack, so afterwards no state counts as open, the
  // body and table included.
  if (top == states_.rend()) {
    states_.clear();
    stateCounts_.fill(0);
    return;
  }
  ForgetStates(std::prev(top.base()), states_.end());
}

void CLocalExportTarget::DropLineState() {
  // Only the line's own entry goes: states opened after it stay open.
  const auto line = std::find(states_.rbegin(), states_.rend(), kInLine);
  // base() of a reverse iterator points one past the element found, hence std::prev. With the
  // stack 1, 6, 2 this leaves 1, 2, where PopState(6) would leave 1.
  if (line != states_.rend()) ForgetStates(std::prev(line.base()), line.base());
}

bool CLocalExportTarget::IsInState(WORD state) const {
  if (state < kStateKinds) return stateCounts_[state] > 0;
  return std::find(states_.begin(), states_.end(), state) != states_.end();
}

// Exact, case-sensitive comparison. The index holds for attrNames_ and attrValues_ alike, which
// must grow and shrink together.
int CLocalExportTarget::FindAttribute(std::string_view name) const {
  for (size_t i = 0; i < attrNames_.size(); ++i)
    if (attrNames_[i] == name) return static_cast<int>(i);
  return -1;
}

void CLocalExportTarget::SetAttribute(std::string_view name, const char* value) {
  const int i = FindAttribute(name);
  if (i >= 0) {
    // A null value leaves an existing attribute as it is, and an equal value does not count as a
    // change, so the shortcut in SetCellAttributes() keeps working.
    if (value != nullptr && attrValues_[i] != value) {
      attrValues_[i] = value;
      ++attrChanges_;
    }
    return;
  }
  ++attrChanges_;
  attrNames_.emplace_back(name);
  attrValues_.emplace_back(value != nullptr ? value : "");
}

void CLocalExportTarget::RemoveAttribute(std::string_view name) {
  const int i = FindAttribute(name);
  if (i < 0) return;
  ++attrChanges_;
  attrNames_.erase(attrNames_.begin() + i);
  attrValues_.erase(attrValues_.begin() + i);
}

bool CLocalExportTarget::GetAttribute(std::string_view name, std::string& value) const {
  const int i = FindAttribute(name);
  if (i < 0) return false;
  value = attrValues_[i];
  return true;
}

// --- output ---------------------------------------------------------------------------

std::string ExportDirectoryKey(const std::string& targetName) {
  // Only the first "%1" is replaced, and a string without one is used as it stands. The cut to 255
  // bytes comes last, so it covers the inserted name too.
  std::string key = LoadBrowserString(kStrExportDirectory);
  const size_t mark = key.find("%1");
  if (mark != std::string::npos) key.replace(mark, 2, targetName);
  if (key.size() > 255) key.resize(255);
  return key;
}

bool CLocalExportTarget::OpenOutputFile() {
  // The clipboard needs no file and no dialog, so callers can go on writing at once.
  if (ToClipboard()) return true;
  const std::string keyText = ExportDirectoryKey(name_);
  const char* key = keyText.c_str();
  const std::string folder = BrowserApp().GetProfileString(key);
  std::string proposed = folder;
  if (!proposed.empty()) proposed += '\\';
  proposed += fileBase_;
  std::string path;
  if (!Exports().chooseSaveFile(defaultExt_, proposed, filter_, path) || path.empty()) return false;
  // The text goes to a new file beside the chosen one, which takes the
  // chosen name when the export ends well; until then an existing file
  // stays as it was.
  temporaryPath_ = path + ".new" + std::to_string(std::random_device{}());
  // The temporary file lies in the chosen folder and so on the same volume, which MoveFileEx needs
  // here, as it is not told it may copy. The random number keeps the name apart from other files
  // there.
  file_ = _lcreat(temporaryPath_.c_str(), 0);
  if (file_ == HFILE_ERROR) {
    temporaryPath_.clear();
    ShowBrowserMessage(kStrErrorOpening, kMessageError, path.c_str());
    return false;
  }
  outputPath_ = path;
  fileOpen_ = true;
  // The folder is remembered for the next export; the settings file is
  // rewritten (and synced) only when it changes.
  const size_t slash = path.find_last_of("\\/");
  // For "C:\out\a.htm" the last separator is at 6 and "C:\out" is stored, unless it is the stored
  // folder already. A path without a separator, or with its only one at the start, stores nothing.
  if (slash != std::string::npos && slash != 0 && path.compare(0, slash, folder) != 0)
    BrowserApp().WriteProfileString(key, path.substr(0, slash).c_str());
  return true;
}

void CLocalExportTarget::AppendClipboard(const char* bytes, size_t n) {
  // The "<=" keeps at least one zero byte behind the text. With 1000 of 1024 bytes used, adding 24
  // would just fit, yet the block grows by 1024 to 2048. The growth is always more than n, so one
  // step is enough.
  if (clip_.size() <= clipUsed_ + n) {
    const size_t grow = ((n + 1024) / 1024) * 1024;
    clip_.resize(clip_.size() + grow, '\0');
  }
  std::memcpy(clip_.data() + clipUsed_, bytes, n);
  clipUsed_ += n;
}

// Adds no indent and does not touch atLineStart_; WriteText() and NewLine() see to both. False
// means no open file or a write that failed at some point in this export.
bool CLocalExportTarget::WriteRaw(std::string_view bytes) {
  if (file_ == HFILE_ERROR) return false;
  fileBuffer_ += bytes;
  if (fileBuffer_.size() >= kFileChunk) return FlushFile();
  return true;
}

// Answers 1 in every case; a failed write shows later, in the result of FinishOutput().
int CLocalExportTarget::WriteText(std::string_view text) {
  if (ToClipboard()) {
    // Empty pieces count as well, so "a", "" and "b" give "a,,b" and the columns keep their
    // places.
    if (clipboardCommas_ && clipPieces_ > 0) AppendClipboard(",", 1);
    AppendClipboard(text.data(), text.size());
    ++clipPieces_;
    return 1;
  }
  if (file_ == HFILE_ERROR) return 1;
  if (atLineStart_) {
    // Three spaces per level, before the first piece of a line only: level 2 gives six spaces.
    for (int i = 0; i < indent_; ++i) fileBuffer_.append("   ", 3);
  }
  WriteRaw(text);
  atLineStart_ = false;
  return 1;
}

void CLocalExportTarget::NewLine() {
  if (ToClipboard()) {
    AppendClipboard("\r\n", 2);
    // Starts the count afresh, so the next line does not begin with a comma.
    clipPieces_ = 0;
    return;
  }
  if (file_ == HFILE_ERROR) return;
  WriteRaw("\r\n");
  atLineStart_ = true;
  ++linesWritten_;
}

}  // namespace pm::reportnav
