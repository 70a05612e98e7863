#pragma once
// CFXTracer: the scope tracer of the user-interface kits and the process-wide
// HTML trace log it writes to. A function puts a tracer on its stack with a
// name and a level; while the log is open and the tracing level is at least
// the tracer's level, the tracer writes an enter line now and an exit line
// when it goes, both cross-linked by anchors so that a browser can jump
// between matching lines and to the enclosing scope.
//
// The log is the file CFXLog.html in the user's own folder of this system
// (pm::platform::AppConfigFolder()). Activate(true) removes an older log and
// creates the new one exclusively, so a link planted at that name is never
// followed. Every text that comes from a caller is HTML-escaped.
#include <string>

#include "corefound_export.h"

class COREFOUND_API CFXTracer {
 public:
  // The name is not copied: it must outlive the tracer.
  CFXTracer(const char* name, unsigned short level);
  virtual ~CFXTracer();
  CFXTracer(const CFXTracer&) = default;
  CFXTracer& operator=(const CFXTracer&) = default;

  // Opens (a new file each time) or closes the log; asking for the state
  // it already has does nothing.
  static void Activate(bool on);
  static bool IsActive();
  bool IsTracing() const;
  static void SetTracingLevel(unsigned short level);
  // With a tracer: only that tracer writes from now on, unless a restriction
  // is set already. With null: the restriction is lifted.
  void SetRestrict(CFXTracer* tracer);
  // The texts of the tracer's messages; any other code gives "".
  static std::string String(int code);

  // The texts are expanded by FormatMessage's rules (%1 to %99, with an
  // optional !printf-format!, default !s!), the further arguments being the
  // inserts. An expansion that yields no text throws std::bad_alloc.
  void Write(const char* text, ...);
  void WriteEvent(const char* text, ...);
  void WriteParameter(const char* name, const char* value);
  void WriteParameter(const char* name, long value);
  void WriteParameter(const char* name, unsigned long value);
  void WriteParameter(const char* name, int value) { WriteParameter(name, long{value}); }
  void WriteParameter(const char* name, unsigned int value) {
    WriteParameter(name, static_cast<unsigned long>(value));
  }
  void WriteParameter(const char* name, void* value);
  void WriteWarning(const char* source, unsigned long line, const char* text, ...);
  void WriteSevereWarning(const char* source, unsigned long line, const char* text, ...);

 private:
  friend class CFXException;

  void StartLine(bool detail, int colour);
  void EndLine();
  void WriteBeginning();
  void WriteEnding();
  void WriteTraceError(const char* operation, unsigned int line);
  void WriteLine(bool detail, int colour, const std::string& body);
  bool MayWrite() const;
  static void WriteException(const char* domain, int code);

  unsigned int m_nLink = 0;  // anchor of the enter line; 0 until it is written
  const char* m_pszName = nullptr;
  unsigned short m_nLevel = 0;
  unsigned int m_nStart = 0;  // seconds since 1970 of the first line written
};

namespace pm::corefound {

// Where Activate(true) writes the log.
COREFOUND_API std::string TraceLogPath();
// Tests: closes the log and puts every process-wide state of the tracer back
// to its start (level 3, depth 0, no anchors, no restriction).
COREFOUND_API void ResetTracer();

}  // namespace pm::corefound
