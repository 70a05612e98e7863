/*
 * Writes nested scopes and messages as lines of an HTML log, all through one process-wide
 * TraceState. A tracer's constructor writes the enter line, reserves two anchor numbers and
 * deepens the indent; its destructor undoes the indent and writes the matching exit line. The
 * message methods first check the log, the restriction and a level, then expand their text, escape
 * it and pass it to WriteLine. Nothing is written until Activate has opened the file, and callers
 * may leave tracers in place at little cost while it is closed.
 */
#include "uikits/corefound/fxtracer.h"

#include <cstdarg>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/exclusive_file.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "uikits/corefound/fxformat.h"

namespace {

using pm::corefound::HtmlEscape;
using pm::corefound::Printf;

// Line colours by kind.
constexpr const char* kColours[] = {
    "000000",  // 0 scope enter and exit
    "ff0000",  // 1 exception
    "ffaa00",  // 2 warning
    "926095",  // 3 parameter, elapsed time
    "009900",  // 4 free text
    "0000ee",  // 5 event
    "b40064",  // 6 trace error
};

// The Wingdings symbols of the anchors, single 1252 bytes.
constexpr const char* kToExit = "\xCA";
constexpr const char* kToParent = "\xEF";
constexpr const char* kToEnter = "\xC7";

// One instance serves all tracers of the process, so depth, anchors and restriction span every
// function that traces.
struct TraceState {
  std::unique_ptr<pm::platform::ExclusiveFile> file;  // null while the log is closed
  bool activated = false;
  unsigned short tracing_level = 3;
  unsigned short indent_level = 0;
  // The highest anchor number handed out; each written scope takes the next two.
  unsigned int link_counter_max = 0;
  // Anchor of the open enter line at each depth, read to link a line to its enclosing scope.
  std::vector<unsigned int> link_stack;
  const CFXTracer* current = nullptr;  // the restriction; compared, never used
  std::string line;                    // the line being built between StartLine and EndLine
};

// Built on first use, so a tracer that runs during the static initialisation of another source
// still finds a ready state.
TraceState& State() {
  static TraceState state;
  return state;
}

unsigned int Now() { return static_cast<unsigned int>(std::time(nullptr)); }

void Emit(const std::string& text) {
  TraceState& s = State();
  // Written straight to the system: every line is in the file once written,
  // so the log survives a crash of the process. A failed write loses the line.
  if (s.file && !text.empty()) s.file->Write(text);
}

void CloseLog() { State().file.reset(); }

// A new log in the user's own folder. An older log is removed first (a link
// at that name is removed, never what it points to); the new file is made
// exclusively, so if anything reappears at the name meanwhile the log stays
// closed rather than writing through it. The file is the owner's only.
std::unique_ptr<pm::platform::ExclusiveFile> OpenLog() {
  CreateDirectory(pm::platform::UserConfigFolder().c_str(), nullptr);
  CreateDirectory(pm::platform::AppConfigFolder().c_str(), nullptr);
  const std::string path = pm::corefound::TraceLogPath();
  DeleteFile(path.c_str());
  return pm::platform::ExclusiveFile::Create(path);
}

std::string LocalTime(const char* format) {
  const std::time_t now = std::time(nullptr);
  const std::tm* tm = std::localtime(&now);
  char buffer[256] = "";
  if (tm) std::strftime(buffer, sizeof buffer, format, tm);
  return buffer;
}

// A source path does not count as a message text: its '%' must not be taken for inserts,
// which would read arguments nobody passed.
std::string EscapeInserts(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    // Doubling makes the expansion give the sign back: a%1.cpp becomes a%%1.cpp here and is
    // a%1.cpp again in the log.
    if (*p == '%') out += '%';
    out += *p;
  }
  return out;
}

// Expansion of a caller's text; no text at all is the platform's memory failure.
std::string Expand(const char* text, va_list args) {
  std::string out = pm::corefound::ExpandInserts(text, args);
  // An empty text counts as a failure as well, so a caller that passes "" gets the exception too.
  if (out.empty()) throw std::bad_alloc();
  return out;
}

}  // namespace

CFXTracer::CFXTracer(const char* name, unsigned short level) : m_pszName(name), m_nLevel(level) {
  if (IsActive() && IsTracing()) WriteBeginning();
}

CFXTracer::~CFXTracer() {
  // The conditions are tested afresh, so the log and level at the moment of leaving decide whether
  // WriteEnding runs.
  if (IsActive() && IsTracing()) WriteEnding();
}

void CFXTracer::Activate(bool on) {
  TraceState& s = State();
  if (on == s.activated) return;
  // The flag records the request and not the outcome: if the file cannot be opened it stays set,
  // IsActive still says false, and a new attempt needs Activate(false) first.
  s.activated = on;
  CloseLog();
  if (!on) return;
  s.file = OpenLog();
  if (!s.file) return;
  Emit("<style> .CFXStyle { margin-bottom: -20 } </style>\n");
  Emit("<style> a { background-color: #d0d0d0 } </style>\n");
  Emit("<font face=\"Courier New\" size=\"2\">\n\n\n");
  Emit("<font size=\"3\"><b>\n");
  Emit("CFX Log File\n<br>\n");
  // Escaped text goes in as an argument and not as part of the format, so a percent sign in it has
  // no effect.
  Emit(Printf("Application: %s\n<br>\n", HtmlEscape(pm::platform::AppName()).c_str()));
  Emit(Printf("Log started: %s\n<br>\n", HtmlEscape(LocalTime("%A, %B %d, %Y %I:%M %p")).c_str()));
  Emit("</font><br>\n\n");
}

bool CFXTracer::IsActive() { return State().file != nullptr; }

// A lower number is more important: at the starting level 3 a level 3 tracer writes and a level 5
// tracer is silent.
bool CFXTracer::IsTracing() const { return State().tracing_level >= m_nLevel; }

void CFXTracer::SetTracingLevel(unsigned short level) { State().tracing_level = level; }

void CFXTracer::SetRestrict(CFXTracer* tracer) {
  TraceState& s = State();
  // The first restriction wins, so a nested call cannot take it over. Lifting does not check who
  // asks: a null from whichever tracer ends it.
  if (!tracer)
    s.current = nullptr;
  else if (!s.current)
    s.current = tracer;
}

// The texts follow two conventions. Code 3 is a printf format with three arguments, while codes 4
// and 5 use the insert %1 and belong with Write and its relatives.
std::string CFXTracer::String(int code) {
  switch (code) {
    case 0:
      return "Exception being thrown";
    case 1:
      return "Exception";
    case 2:
      return "Assertion Failure";
    case 3:
      return "Precondition failure in %s at line %d: '%s'";
    case 4:
      return "Precondition failure (throwing exception) '%1'";
    case 5:
      return "Assertion failure '%1'";
    default:
      return {};
  }
}

bool CFXTracer::MayWrite() const {
  const TraceState& s = State();
  // The restriction compares addresses, so a copy of the chosen tracer is not let through.
  return s.file && (!s.current || s.current == this);
}

void CFXTracer::StartLine(bool detail, int colour) {
  TraceState& s = State();
  // Zero means not yet set. The first line fixes the start from which WriteEnding counts the
  // elapsed time.
  if (m_nStart == 0) m_nStart = Now();
  // The colour indexes kColours without a check, so it must be 0 to 6.
  s.line = Printf("<font color=\"#%s\">", kColours[colour]);
  // A detail line is indented and gets a bullet; any other line shows the depth and the time in
  // seconds instead.
  s.line += Printf("<p class=\"CFXStyle\" style=\"margin-left: %d\">", detail ? 15 : 0);
  if (detail)
    s.line += "<font face=\"Wingdings\">u</font>\n";
  else
    s.line += Printf("<sup>%d</sup>%10u \n", s.indent_level, Now());
}

void CFXTracer::EndLine() {
  TraceState& s = State();
  s.line += "</font></p>\n\n";
  // The line goes out in one write once it is whole, so no half-built line reaches the file.
  Emit(s.line);
  s.line.clear();
}

void CFXTracer::WriteLine(bool detail, int colour, const std::string& body) {
  StartLine(detail, colour);
  State().line += body;
  EndLine();
}

// Writes the enter line and records its anchor for the exit line and for nested scopes. The depth
// grows last, so the line shows the depth of the scope around it.
void CFXTracer::WriteBeginning() {
  TraceState& s = State();
  if (s.current && s.current != this) return;
  // Without a name only an error line appears. m_nLink stays 0, which tells WriteEnding to write
  // no exit line.
  if (!m_pszName || !*m_pszName) {
    WriteTraceError("c'tor", __LINE__);
    return;
  }
  StartLine(false, 0);
  // Anchors go in pairs, enter then exit. The first scope gets 1 and 2, a scope nested in it 3 and
  // 4, so the exit anchor is known to be link + 1 before that line exists.
  const unsigned int link = s.link_counter_max + 1;
  s.link_counter_max = link + 1;
  m_nLink = link;
  const std::string name = HtmlEscape(m_pszName);
  const unsigned short depth = s.indent_level;
  // An outermost scope has no parent to link to; the symbol is still written, in white, in place
  // of the link.
  if (depth == 0) {
    s.line += Printf(
        "<a href=\"#%u\"><font face=\"Wingdings\">%s</font></a>\n <font color=\"#ffffff\"face=\""
        "Wingdings\">%s</font>\n <a name=\"%u\"></a>\nEnter: %s\n",
        link + 1, kToExit, kToParent, link, name.c_str());
  } else {
    s.line += Printf(
        "<a href=\"#%u\"><font face=\"Wingdings\">%s</font></a>\n <a href=\"#%u\"><font face=\""
        "Wingdings\">%s</font></a>\n <a name=\"%u\"></a>\nEnter: %s\n",
        link + 1, kToExit, s.link_stack[depth - 1], kToParent, link, name.c_str());
  }
  EndLine();
  // The slot of this depth is reused by later scopes at the same depth, while the slots below it
  // keep the anchors of the scopes still open.
  if (s.link_stack.size() <= depth) s.link_stack.resize(depth + 1u);
  s.link_stack[depth] = link;
  // Stops at 65535, since wrapping to 0 would make a deep scope look outermost.
  if (s.indent_level < 0xFFFF) ++s.indent_level;
}

void CFXTracer::WriteEnding() {
  TraceState& s = State();
  // The state keeps only the address of the restricting tracer, which is about to go out of
  // existence, hence the message to the developer.
  if (s.current == this)
    AfxMessageBox("Trace suppression not turned off before exiting local block.",
                  MB_OK | MB_ICONSTOP);
  if (s.current) return;
  // Only a scope whose enter line was written has an exit line: a tracer made
  // while the log was closed or the level too low would otherwise take the
  // depth below zero and read an anchor of a depth that was never entered.
  if (m_nLink == 0 || s.indent_level == 0) return;
  // Lowered before the line is started, so that the exit line shows the same depth as its enter
  // line.
  --s.indent_level;
  StartLine(false, 0);
  // Whole seconds, so a scope that begins and ends within the same second shows 0.
  const unsigned int elapsed = Now() - m_nStart;
  const std::string name = HtmlEscape(m_pszName ? m_pszName : "");
  const unsigned short depth = s.indent_level;
  if (depth == 0) {
    s.line += Printf(
        "<a href=\"#%u\"><font face=\"Wingdings\">%s</font></a>\n <font color=\"#ffffff\"face=\""
        "Wingdings\">%s</font>\n <a name=\"%u\"></a>\nExit: %s\n",
        m_nLink, kToEnter, kToParent, m_nLink + 1, name.c_str());
  } else {
    // Nested scopes wrote only to deeper slots, so the slot one below still holds the parent's
    // anchor.
    s.line += Printf(
        "<a href=\"#%u\"><font face=\"Wingdings\">%s</font></a>\n <a href=\"#%u\"><font face=\""
        "Wingdings\">%s</font></a>\n <a name=\"%u\"></a>\nExit: %s\n",
        m_nLink, kToEnter, s.link_stack[depth - 1], kToParent, m_nLink + 1, name.c_str());
  }
  EndLine();
  // At the starting level 3 this line is left out.
  if (s.tracing_level >= 4) WriteLine(true, 3, Printf("Elapsed = %u seconds", elapsed));
}

void CFXTracer::WriteTraceError(const char* operation, unsigned int line) {
  WriteLine(false, 6, Printf("*** TRACE ERROR IN %s AT LINE %u ***\n", operation, line));
}

void CFXTracer::Write(const char* text, ...) {
  // Uses the tracer's own level, whereas events and warnings compare the tracing level with a
  // fixed number.
  if (!MayWrite() || !IsTracing()) return;
  if (!text) {
    WriteTraceError("Write()", __LINE__);
    return;
  }
  va_list args;
  va_start(args, text);
  std::string body;
  // Expand can throw, and va_end has to run on that path as well before the exception moves on.
  try {
    body = Expand(text, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  // Escaping comes after the expansion so that the inserts are covered too, not just the caller's
  // text.
  WriteLine(true, 4, HtmlEscape(body));
}

void CFXTracer::WriteEvent(const char* text, ...) {
  // A fixed threshold of 3, whatever the tracer's level: a level 5 tracer without an enter line
  // still writes its events at level 3.
  if (!MayWrite() || State().tracing_level < 3) return;
  if (!text) {
    WriteTraceError("WriteEvent()", __LINE__);
    return;
  }
  va_list args;
  va_start(args, text);
  std::string body;
  try {
    body = Expand(text, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  WriteLine(false, 5, HtmlEscape(body));
}

void CFXTracer::WriteParameter(const char* name, const char* value) {
  if (!MayWrite() || !IsTracing()) return;
  if (!name || !value) {
    WriteTraceError("WriteParameter( const _TCHAR * )", __LINE__);
    return;
  }
  // Name and value are escaped before the quotes are put round them, so a quote inside the value
  // appears as an entity in the file.
  WriteLine(
      true, 3,
      Printf("Parameter '%s': \"%s\"\n", HtmlEscape(name).c_str(), HtmlEscape(value).c_str()));
}

void CFXTracer::WriteParameter(const char* name, long value) {
  if (!MayWrite() || !IsTracing()) return;
  if (!name) {
    WriteTraceError("WriteParameter( signed long )", __LINE__);
    return;
  }
  WriteLine(true, 3, Printf("Parameter '%s': %ld\n", HtmlEscape(name).c_str(), value));
}

void CFXTracer::WriteParameter(const char* name, unsigned long value) {
  if (!MayWrite() || !IsTracing()) return;
  if (!name) {
    WriteTraceError("WriteParameter( unsigned long )", __LINE__);
    return;
  }
  WriteLine(true, 3, Printf("Parameter '%s': %lu\n", HtmlEscape(name).c_str(), value));
}

void CFXTracer::WriteParameter(const char* name, void* value) {
  if (!MayWrite() || !IsTracing()) return;
  if (!name) {
    WriteTraceError("WriteParameter( void * )", __LINE__);
    return;
  }
  // At least eight digits, more if the address needs them: 0x1234 appears as 0x00001234.
  WriteLine(true, 3,
            Printf("Parameter '%s': 0x%08llx\n", HtmlEscape(name).c_str(),
                   static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(value))));
}

#define CFX_WARNING_BODY(threshold)                                                               \
  if (!MayWrite() || State().tracing_level < (threshold) || !text) return;                        \
  if (!source) {                                                                                  \
    WriteTraceError("WriteWarning()", __LINE__);                                                  \
    return;                                                                                       \
  }                                                                                               \
  const std::string formed = Printf("Warning in '%s' at line '%d': %s",                           \
                                    EscapeInserts(source).c_str(), static_cast<int>(line), text); \
  va_list args;                                                                                   \
  va_start(args, text);                                                                           \
  std::string body;                                                                               \
  try {                                                                                           \
    body = Expand(formed.c_str(), args);                                                          \
  } catch (...) {                                                                                 \
    va_end(args);                                                                                 \
    throw;                                                                                        \
  }                                                                                               \
  va_end(args);                                                                                   \
  WriteLine(true, 2, HtmlEscape(body));

void CFXTracer::WriteWarning(const char* source, unsigned long line, const char* text, ...) {
  CFX_WARNING_BODY(2)
}

void CFXTracer::WriteSevereWarning(const char* source, unsigned long line, const char* text, ...) {
  // The lower threshold keeps severe warnings in the log at tracing level 1, where ordinary ones
  // are dropped.
  CFX_WARNING_BODY(1)
}

#undef CFX_WARNING_BODY

void CFXTracer::WriteException(const char* domain, int code) {
  TraceState& s = State();
  // With no tracer at hand, neither a restriction nor a tracer's level applies: an open log and
  // level 1 are enough.
  if (!s.file || s.tracing_level < 1) return;
  std::string text = Printf("\n<font color=\"#%s\">", kColours[1]);
  text += Printf("\n<p class=\"CFXStyle\" style=\"margin-left: %d\">\n", 15);
  text += "<font face=\"Wingdings\">u</font>";
  text += Printf(" Exception thrown: domain = %s code = %d",
                 HtmlEscape(domain ? domain : "").c_str(), code);
  text += "\n</font>";
  text += "\n</p>";
  // Built in a local string and not in the shared line, so a line under construction stays intact.
  Emit(text);
}

namespace pm::corefound {

std::string TraceLogPath() { return pm::platform::AppConfigFolder() + "/CFXLog.html"; }

void ResetTracer() {
  CloseLog();
  // This clears the activation flag as well, so the next Activate(true) opens a new log instead of
  // returning early.
  State() = TraceState{};
}

}  // namespace pm::corefound
