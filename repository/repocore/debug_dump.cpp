/*
 * Debug output takes two routes. Channels are found by key and keep a file open, together with an
 * indent level, a time mark and named time accumulators; a call for a key that is not open writes
 * nothing. The transit dump has one current file name, reopens that file for each piece of text
 * and works while its switch is on. Switches, dump name and dump indent are module-wide, while the
 * channels belong to the single controller that DebugDumpController returns.
 */
#include "repository/repocore/debug_dump.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/diagnostics_folder.h"
#include "repository/repocore/long_id.h"
#include "repository/repocore/phys_prop_handler.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repomodels/update_records.h"

namespace {

// The module's switches 1 to 7 (index 0 unused).
constexpr BYTE kStartSwitches[8] = {0, 0, 1, 0, 0, 1, 1, 0};
// The working copy, which ResetDebugDump overwrites from kStartSwitches; the two lists must agree
// for a reset to restore the starting state.
BYTE g_Switches[8] = {0, 0, 1, 0, 0, 1, 1, 0};
constexpr int kTransitSwitch = 3;
constexpr int kApiOnWriteSwitch = 2;
CString g_DumpName;
CString g_DumpIndent;

bool Transit() { return g_Switches[kTransitSwitch] != 0; }

CString Format(const char* format, va_list args) {
  // Formatting runs twice, first to measure and then to write. vsnprintf uses up its argument
  // list, so the measuring pass gets a copy.
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // A negative count is a formatting error and 0 is empty text; both give an empty string.
  if (n <= 0) return {};
  // The extra byte is for the terminator vsnprintf writes; it is left out of the returned text.
  std::vector<char> buffer(static_cast<size_t>(n) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  return CString(buffer.data(), static_cast<size_t>(n));
}

CString Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  CString text = Format(format, args);
  va_end(args);
  return text;
}

pm::platform::TimeB Now() {
  pm::platform::TimeB now;
  pm::platform::FTime(&now);
  return now;
}

void WriteAll(FILE* file, const CString& text) {
  if (file == nullptr) return;
  std::fwrite(text.data(), 1, text.size(), file);
  // Flushed after each write, so the text has left the program's buffer if the program ends
  // abruptly.
  std::fflush(file);
}

// A null object still yields a full line, with zero address and id, so records keep the same
// layout.
CString LongIdLine(CQNObject* object) {
  if (object == nullptr)
    return Printf("Address=0x%08x  Id=%lu  OriginId=%s", 0u, 0ul,
                  QNOLongId(false).DumpText().c_str());
  return Printf("Address=0x%08llx  Id=%lu  OriginId=%s",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(object)),
                static_cast<unsigned long>(object->GetId()),
                QNOLongId(object->GetOriginIdPtr()).DumpText().c_str());
}

}  // namespace

namespace pm::repocore {

// Returns the module to its starting state, closing the channels too. The environment variables
// are not read again. The cast relies on DebugDumpController returning a QNODebugDumpController.
void ResetDebugDump() {
  std::memcpy(g_Switches, kStartSwitches, sizeof g_Switches);
  g_DumpName.clear();
  g_DumpIndent.clear();
  static_cast<QNODebugDumpController*>(DebugDumpController())->CloseAllChannels();
}

}  // namespace pm::repocore

QNODebugDumpControllerI::~QNODebugDumpControllerI() = default;

QNODebugDumpController::QNODebugDumpController() = default;

QNODebugDumpController::~QNODebugDumpController() { CloseAllChannels(); }

// The files are closed before the map is cleared, since the map entries are the way to reach them.
void QNODebugDumpController::CloseAllChannels() {
  for (auto& [key, channel] : m_Channels) {
    if (channel->file != nullptr) std::fclose(channel->file);
  }
  m_Channels.clear();
}

QNODebugDumpController::Channel* QNODebugDumpController::Find(const CString& key) {
  auto it = m_Channels.find(key);
  return it == m_Channels.end() ? nullptr : it->second.get();
}

CString QNODebugDumpController::IndentText(const Channel& channel, short indent) {
  // An indent of -1 means the channel's own level; another value replaces it for this call alone.
  // Level 2 gives "|   |   ", and 0 or less gives no indent.
  short level = indent == -1 ? channel.level : indent;
  CString text;
  for (short i = 0; i < level; ++i) text += "|   ";
  return text;
}

// The result does not depend on the file: without one the text is dropped and the answer is still
// true.
bool QNODebugDumpController::Write(Channel& channel, const CString& text) {
  WriteAll(channel.file, text);
  return true;
}

// A variable that is not set changes nothing. One that is set counts as on just for the exact text
// "TRUE"; "true" or "1" switches off, which for the timing channel means closing it.
void QNODebugDumpController::ReadEnvironmentSwitches() {
  if (const char* v = std::getenv("QN_SAVE_TIMING")) {
    SetChannel(DDCSaveTimingKey(), std::strcmp(v, "TRUE") == 0, true);
  }
  if (const char* v = std::getenv("QN_DEBUG_API_ON_WRITE")) {
    g_Switches[kApiOnWriteSwitch] = std::strcmp(v, "TRUE") == 0 ? 1 : 0;
  }
  if (const char* v = std::getenv("QN_API_TRANSIT")) {
    g_Switches[kTransitSwitch] = std::strcmp(v, "TRUE") == 0 ? 1 : 0;
  }
}

bool QNODebugDumpController::RestartChannel(const CString& key) {
  Channel* channel = Find(key);
  if (channel == nullptr) return false;
  if (channel->file != nullptr) {
    std::fflush(channel->file);
    std::fclose(channel->file);
  }
  // Mode "w" empties the file. The channel's indent level, time mark and accumulators are kept.
  channel->file = pm::platform::OpenDiagnosticsStream(key, "w");
  return true;
}

bool QNODebugDumpController::HasAccumulator(const CString& key, const CString& name) {
  Channel* channel = Find(key);
  return channel != nullptr && channel->accumulators.count(name) != 0;
}

BYTE QNODebugDumpController::GetSwitch(int number) {
  // Numbers outside 1 to 7 read as 0, which keeps the index inside the array.
  return number >= 1 && number <= 7 ? g_Switches[number] : 0;
}

bool QNODebugDumpController::HasChannel(const CString& key) { return Find(key) != nullptr; }

bool QNODebugDumpController::SetAccumulator(const CString& key, const CString& name, bool on) {
  Channel* channel = Find(key);
  if (channel == nullptr) return false;
  if (on) {
    // try_emplace leaves an existing accumulator alone, so switching it on twice does not lose its
    // running total.
    channel->accumulators.try_emplace(name);
  } else {
    channel->accumulators.erase(name);
  }
  return true;
}

void QNODebugDumpController::SetSwitch(int number, BYTE value) {
  if (number >= 1 && number <= 7) g_Switches[number] = value;
}

// Opens or closes a channel. Opening one that is already open does nothing, so overwrite has no
// effect then; RestartChannel is the way to empty such a file.
void QNODebugDumpController::SetChannel(const CString& key, bool open, bool overwrite) {
  auto it = m_Channels.find(key);
  if (it != m_Channels.end()) {
    if (!open) {
      // The file is closed first, because erasing the entry destroys the channel that holds its
      // pointer.
      if (it->second->file != nullptr) std::fclose(it->second->file);
      m_Channels.erase(it);
    }
    return;
  }
  if (!open) return;
  auto channel = std::make_unique<Channel>();
  // The key serves as the name of the diagnostics file too. The channel is registered even if no
  // file could be opened.
  channel->file = pm::platform::OpenDiagnosticsStream(key, overwrite ? "w" : "a");
  WriteAll(channel->file, "\n**** FILE OPENED ****\n");
  channel->level = 0;
  channel->mark = Now();
  m_Channels.emplace(key, std::move(channel));
}

short QNODebugDumpController::GetChannelIndent(const CString& key) {
  Channel* channel = Find(key);
  // The -1 for an unknown channel is also the value that IndentText takes as "use the channel's
  // own level".
  return channel == nullptr ? -1 : channel->level;
}

void QNODebugDumpController::FormatLongId(CString& out, const QNOLongId& id) {
  out = id.DumpText();
}

bool QNODebugDumpController::SetChannelIndent(const CString& key, short level) {
  Channel* channel = Find(key);
  if (channel == nullptr) return false;
  channel->level = level;
  return true;
}

bool QNODebugDumpController::WriteText(const CString& key, const CString& text, short indent) {
  Channel* channel = Find(key);
  if (channel == nullptr) return false;
  CString in = IndentText(*channel, indent);
  // Each entry starts with a line break instead of ending with one. At level 1, the text "x"
  // appears as "|   ----" and below it "|   x".
  return Write(*channel, Printf("\n%s----\n%s%s", in.c_str(), in.c_str(), text.c_str()));
}

bool QNODebugDumpController::AddToAccumulator(const CString& key, const CString& name, long seconds,
                                              long millis) {
  Channel* channel = Find(key);
  if (channel == nullptr) return false;
  auto it = channel->accumulators.find(name);
  // An accumulator must have been switched on with SetAccumulator; time for an unknown name is not
  // recorded.
  if (it == channel->accumulators.end()) return false;
  it->second.seconds += seconds;
  it->second.millis += millis;
  // Whole seconds are carried over so that milliseconds stay below 1000. Adding 0 s 600 ms to 1 s
  // 700 ms gives 1 s 1300 ms, stored as 2 s 300 ms.
  it->second.seconds += it->second.millis / 1000;
  it->second.millis %= 1000;
  return true;
}

void QNODebugDumpController::ClearAccumulators(const CString& key) {
  Channel* channel = Find(key);
  if (channel == nullptr) return;
  // Totals return to zero but the names stay, so timing can go on without SetAccumulator.
  for (auto& [name, acc] : channel->accumulators) acc = Accumulator{};
}

bool QNODebugDumpController::ClearAccumulator(const CString& key, const CString& name) {
  Channel* channel = Find(key);
  if (channel == nullptr) return false;
  auto it = channel->accumulators.find(name);
  if (it == channel->accumulators.end()) return false;
  it->second = Accumulator{};
  return true;
}

bool QNODebugDumpController::ResetChannelTimer(const CString& key, bool note) {
  Channel* channel = Find(key);
  if (channel == nullptr) return false;
  if (note) {
    CString in = IndentText(*channel, -1);
    Write(*channel, Printf("\n%s----\n%s** Internal timer reset **", in.c_str(), in.c_str()));
  }
  // The mark is taken after the note is written, so the time spent writing is not counted in the
  // new interval.
  channel->mark = Now();
  return true;
}

bool QNODebugDumpController::WriteAccumulator(const CString& key, const CString& name,
                                              const CString& text, bool drop, short indent) {
  Channel* channel = Find(key);
  if (channel == nullptr) return false;
  auto it = channel->accumulators.find(name);
  if (it == channel->accumulators.end()) return false;
  CString in = IndentText(*channel, indent);
  Write(*channel,
        Printf("\n%s----\n%s%s\n%sAccumulator-%s: %d seconds %d milliseconds", in.c_str(),
               in.c_str(), text.c_str(), in.c_str(), name.c_str(),
               static_cast<int>(it->second.seconds), static_cast<int>(it->second.millis)));
  // Dropped after the write, because erasing the entry makes the iterator used above invalid.
  if (drop) SetAccumulator(key, name, false);
  return true;
}

bool QNODebugDumpController::WriteAccumulators(const CString& key, const CString& text,
                                               short indent) {
  Channel* channel = Find(key);
  if (channel == nullptr) return false;
  CString in = IndentText(*channel, indent);
  // The caller's text is repeated above each accumulator. With none switched on nothing is
  // written, and the result is still true.
  for (const auto& [name, acc] : channel->accumulators) {
    Write(*channel, Printf("\n%s----\n%s%s\n%sAccumulator-%s: %d seconds %d milliseconds",
                           in.c_str(), in.c_str(), text.c_str(), in.c_str(), name.c_str(),
                           static_cast<int>(acc.seconds), static_cast<int>(acc.millis)));
  }
  return true;
}

// Writes a duration the caller has measured; the channel's own timer is neither read nor reset.
bool QNODebugDumpController::WriteElapsed(const CString& key, const CString& text, long seconds,
                                          long millis, short indent) {
  Channel* channel = Find(key);
  if (channel == nullptr) return false;
  CString in = IndentText(*channel, indent);
  return Write(*channel, Printf("\n%s----\n%s%s\n%sElapsed time: %d seconds %d milliseconds",
                                in.c_str(), in.c_str(), text.c_str(), in.c_str(),
                                static_cast<int>(seconds), static_cast<int>(millis)));
}

bool QNODebugDumpController::WriteTimes(const CString& key, const CString& text, short indent) {
  Channel* channel = Find(key);
  if (channel == nullptr) return false;
  pm::platform::TimeB now = Now();
  long seconds = static_cast<long>(now.time - channel->mark.time);
  long millis = static_cast<long>(now.millitm) - static_cast<long>(channel->mark.millitm);
  // Borrows a second when the milliseconds come out negative. From a mark of 10 s 900 ms to 12 s
  // 100 ms the differences are 2 and -800, which become 1 s 200 ms.
  if (millis < 0) {
    seconds -= 1;
    millis += 1000;
  }
  CString in = IndentText(*channel, indent);
  Write(*channel,
        Printf("\n%s----\n%s%s\n%sAbsolute time:%d seconds %d milliseconds\n%sElapsed time on "
               "internal timer: %d seconds %d milliseconds",
               in.c_str(), in.c_str(), text.c_str(), in.c_str(), static_cast<int>(now.time),
               static_cast<int>(now.millitm), in.c_str(), static_cast<int>(seconds),
               static_cast<int>(millis)));
  // The next interval starts at the time just reported, not after the write, so successive
  // intervals join without gaps.
  channel->mark = now;
  return true;
}

// Builds the part of the dump's file name that depends on the object. Characters Windows does not
// allow in file names are each replaced by a different permitted one: loading "C:\a/b" gives
// "LOAD-C;[a]b". While the transit switch is off the previous name stays.
void QNODebugDumpController::SetDumpName(const char* name, bool load) {
  if (!Transit()) return;
  CString dump = load ? "LOAD-" : "SAVE-";
  for (const char* p = name != nullptr ? name : ""; *p != '\0'; ++p) {
    switch (*p) {
      case '\\':
        dump += '[';
        break;
      case '/':
        dump += ']';
        break;
      case ':':
        dump += ';';
        break;
      case '*':
        dump += '~';
        break;
      case '?':
        dump += '$';
        break;
      case '"':
        dump += '\'';
        break;
      case '<':
        dump += '{';
        break;
      case '>':
        dump += '}';
        break;
      case '|':
        dump += '!';
        break;
      default:
        dump += *p;
    }
  }
  g_DumpName = dump;
}

// The indent is handed to callers to put into their own text; DumpPrintf and DumpValue do not add
// it.
CString QNODebugDumpController::GetDumpIndent() { return g_DumpIndent; }

void QNODebugDumpController::IndentDump() {
  if (Transit()) g_DumpIndent += "    ";
}

void QNODebugDumpController::OutdentDump() {
  if (!Transit()) return;
  // Takes off one step of four spaces. The size test stops the unsigned subtraction from wrapping
  // when there is less than a full step.
  g_DumpIndent.resize(g_DumpIndent.size() >= 4 ? g_DumpIndent.size() - 4 : 0);
}

// Follows the current dump name, so a change through SetDumpName sends later text to another file.
// Saving "A" uses "QNDbgSAVE-A.txt".
CString QNODebugDumpController::DumpFileName() const { return "QNDbg" + g_DumpName + ".txt"; }

void QNODebugDumpController::AppendDump(const CString& text) {
  // Opened in append mode and closed again for each piece, so no handle stays open between calls.
  FILE* file = pm::platform::OpenDiagnosticsStream(DumpFileName(), "ab");
  if (file == nullptr) return;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

void QNODebugDumpController::DumpPrintf(const char* format, ...) {
  if (!Transit() || format == nullptr) return;
  va_list args;
  va_start(args, format);
  CString text = Format(format, args);
  va_end(args);
  AppendDump(text);
}

void QNODebugDumpController::DumpValue(const char* text) {
  if (!Transit()) return;
  if (text == nullptr) {
    AppendDump("null ");
    return;
  }
  size_t length = std::strlen(text);
  // The cut to 50 bytes comes before characters are removed, so a long value can show fewer than
  // 50. The dots mark that something was cut off.
  CString cut(text, length > 50 ? 50 : length);
  if (length > 50) cut += "...";
  CString clean;
  for (char c : cut) {
    // Without line breaks the value stays on one line of the dump: "a%b" is written as "<ab> ".
    if (c != '%' && c != '\n' && c != '\r') clean += c;
  }
  AppendDump("<" + clean + "> ");
}

void QNODebugDumpController::StartDump(const char* name, bool load) {
  if (!Transit()) return;
  // The name must be set first because DumpFileName is built from it. Mode "wb" then discards an
  // earlier dump of the same name, and the first line records the name before character
  // replacement.
  SetDumpName(name, load);
  FILE* file = pm::platform::OpenDiagnosticsStream(DumpFileName(), "wb");
  if (file == nullptr) return;
  CString line = Printf("\n%s\n", name != nullptr ? name : "");
  std::fwrite(line.data(), 1, line.size(), file);
  std::fclose(file);
}

bool QNODebugDumpController::DumpUpdateRecords(const CString& key, CQNUpdate* update) {
  Channel* channel = Find(key);
  if (channel == nullptr || update == nullptr) return false;
  DumpUpdateRecord(channel->file, update, 0);
  if (channel->file != nullptr) std::fflush(channel->file);
  return true;
}

// Writes one record and then, by recursion, its children, each level indented by two more tabs. A
// null file or record ends the call at once.
void QNODebugDumpController::DumpUpdateRecord(FILE* file, CQNUpdate* update, short level) {
  if (file == nullptr || update == nullptr) return;
  CString in;
  for (short i = 0; i < level; ++i) in += "\t\t";
  // Points into the string above, which must stay unchanged while this pointer is in use.
  const char* ind = in.c_str();
  CQNObject* object = update->GetObjectA();
  CString text = Printf("\n%sScript entry 0x%08llx", ind,
                        static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(update)));
  const char* className = object != nullptr ? object->GetClassName() : nullptr;
  if (className == nullptr) className = "";
  switch (update->GetOperation()) {
    case kTvrUpdateCreate:
      text += Printf("\n%s\tCREATE: %s", ind, className);
      break;
    case kTvrUpdateDelete:
      text += Printf("\n%s\tDELETE: %s", ind, className);
      break;
    case kTvrUpdateOther:
      text += Printf("\n%s\tMODIFY: %s", ind, className);
      break;
    default:
      break;
  }
  const char* name = object != nullptr ? object->GetName() : nullptr;
  text += Printf("\n%s\tName: %s", ind, name != nullptr ? name : "");
  text += Printf("\n%s\tIdentifiers: %s", ind, LongIdLine(object).c_str());
  if (update->GetParentCount() > 1) text += Printf("\n%s\tMultiparented", ind);
  // Property and target are written for modifications alone.
  if (update->GetOperation() == kTvrUpdateOther) {
    unsigned propertyId = update->GetPropertyId();
    CQNRepository* repository = CQNObject::GetCurrentRepository();
    const char* propName =
        repository != nullptr ? repository->GetPhysicalPropName(propertyId) : nullptr;
    text += Printf("\n%s\tProperty: %s", ind, propName != nullptr ? propName : "");
    CQNObject* target = update->GetTo();
    text += Printf("\n%s\t\tTarget Object Identifiers: %s", ind, LongIdLine(target).c_str());
    text += Printf("\n%s\t\tProperty Id: %d", ind, static_cast<int>(propertyId));
    // The cast gives null both for a null target and for one that is not a property handler; the
    // value is then left out.
    auto* handler = dynamic_cast<CQNDefaultPhysPropHandler*>(target);
    if (handler != nullptr) {
      int number = handler->FindPhysicalProp(propertyId);
      // A negative number means the target has no such property, so there is no value line.
      if (number >= 0) {
        CString value;
        handler->GetPhysicalPropString(number, value, 0);
        text += Printf("\n%s\t\tTarget Value: %s", ind, value.c_str());
      }
    }
  }
  // Written before the children are visited, so that a parent's text stands above theirs.
  std::fwrite(text.data(), 1, text.size(), file);
  if (update->GetChildCount() > 0) {
    CString line = Printf("\n%s\tChild records:", ind);
    std::fwrite(line.data(), 1, line.size(), file);
    for (CQNUpdate* child : update->Children()) {
      DumpUpdateRecord(file, child, static_cast<short>(level + 1));
    }
  }
}

QNODebugDumpControllerI* DebugDumpController() {
  // Created on the first call and destroyed at normal program exit, when its destructor closes the
  // channels still open.
  static QNODebugDumpController controller;
  return &controller;
}

// Gives code outside this module the same answer as Transit, which is local to it.
bool ATActivated() { return g_Switches[kTransitSwitch] != 0; }

const CString& DDCAPITransitKey() {
  // A function-local static, so the returned reference stays valid between calls and the key
  // exists before its first use.
  static const CString key = "APITransit";
  return key;
}

const CString& DDCSaveTimingKey() {
  static const CString key = "QuillonSaveTiming.txt";
  return key;
}

const CString& DDCUpdateRecordKey() {
  static const CString key = "QuillonUpdateRecords.txt";
  return key;
}
