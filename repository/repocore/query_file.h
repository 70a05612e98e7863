#pragma once
// CQueryFile reads the layer's two kinds of SQL text files: batch scripts,
// one statement per call with comments removed and conditional sections
// (#IF, #ELIF, #ELSE, #ENDIF over BUILD, DBMS and VERSION) evaluated, and
// query catalogue files, one marker-led section per call. It also fixes the
// query folder: the folder of the module registered with SetAppInstance.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/collections.h"
#include "platform/core/wintypes.h"
#include "repoobjects_export.h"

// The message of a file that cannot be opened.
inline constexpr UINT kIdsBatchFileReadError = 21440;

// DBMS kinds that conditions name.
inline constexpr WORD kDbmsSqlServer = 172;
inline constexpr WORD kDbmsSybase = 173;
inline constexpr WORD kDbmsOracle = 174;
inline constexpr WORD kDbmsInformix = 179;
inline constexpr WORD kDbmsPostgreSql = 200;
inline constexpr WORD kDbmsSqlite = 201;

namespace pm::repocore {

// A read-only file opened shared with every other reader and writer, read
// whole lines at a time (the line feed removed, a carriage return kept) or
// in pieces of a bounded size (the line feed kept), through a buffer of
// its own.
class REPOOBJECTS_API QueryTextFile {
 public:
  // Null when the file cannot be opened.
  static std::unique_ptr<QueryTextFile> Open(const std::string& path);
  ~QueryTextFile();
  QueryTextFile(const QueryTextFile&) = delete;
  QueryTextFile& operator=(const QueryTextFile&) = delete;

  // The next line; false at the end of the file (nothing read).
  bool ReadLine(std::string& line);
  // The next line as a view that stays valid until the next read, and
  // which of the two watched bytes it holds (bit 0 the first, bit 1 the
  // second; a line that crosses a refill of the buffer reports both). The
  // buffer is searched once for each byte, not once a line.
  bool ReadLineView(std::string_view& line, unsigned& seen);
  void Watch(char first, char second);
  // At most size - 1 bytes up to and including the next line feed, ended
  // by a zero; answers how many bytes it took (0 at the end of the file).
  std::size_t ReadPiece(char* buffer, std::size_t size);
  // The file's length in bytes.
  DWORD Length() const;

 private:
  explicit QueryTextFile(HANDLE file) : file_(file) {}
  bool Fill();

  HANDLE file_;
  std::vector<char> buffer_ = std::vector<char>(1 << 16);
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
  char watched_[2] = {'\0', '\0'};
  // The next place of each watched byte at or after pos_ in the buffer
  // (end_ when there is none before it).
  std::size_t next_[2] = {0, 0};
  bool nextValid_ = false;
  std::string spill_;  // a line that crossed a refill
};

}  // namespace pm::repocore

class REPOOBJECTS_API CQueryFile {
 public:
  static constexpr std::size_t kLineBufferSize = 2049;

  // A catalogue file.
  explicit CQueryFile(const char* name);
  // A batch script for a server of that run command, DBMS kind and version.
  CQueryFile(const char* name, const char* runCommand, unsigned short dbms, unsigned short version);
  CQueryFile(const CQueryFile&) = delete;
  CQueryFile& operator=(const CQueryFile&) = delete;
  virtual ~CQueryFile();

  // The file's length; 0 when it cannot be opened.
  unsigned long GetLength();
  // The next statement of a batch script: nonzero with a statement ended by
  // the run command, 0 at the end of the file with whatever followed the
  // last run command. Exact: the whole line must be the run command, else
  // its first characters. A file that cannot be opened answers nonzero and
  // leaves the statement as it was.
  int Read(CString& statement, bool exact);
  // The next section of a catalogue file: the text before the first marker
  // line, then one section per marker line (with it when keepMarker); 0
  // after the last. A null section reads and counts without keeping; a
  // null marker gives one piece per call. A file that cannot be opened
  // answers 1 and leaves the section as it was.
  int Read(CString* section, const char* marker, int wholeWord, int keepMarker);

  // The folder of the registered module, without a trailing separator.
  static CString& GetQueryPath(CString& folder);
  // The query folder, a backslash and the last component of the name.
  static CString& BuildFullPath(CString& name);
  static void SetAppInstance(HINSTANCE instance) { hAppInstance = instance; }

  const char* GetFileName() const { return m_strFileName.c_str(); }
  const char* GetFullPath() const { return m_strFullPath.c_str(); }
  long GetNumLines() const { return m_nLines; }
  long GetBytesRead() const { return m_nBytesRead; }

  static HINSTANCE hAppInstance;

 protected:
  int CheckOpen();

 private:
  // Removes "--" and block comments from a line; inComment carries an
  // unclosed block comment to the next line.
  void StripComments(std::string& line, bool& inComment) const;
  // Where the next comment start that counts lies at or after `from`.
  std::size_t FindCommentStart(const std::string& line, std::size_t from) const;
  // Whether the line, line feeds and carriage returns removed and trimmed,
  // is the run command (ignoring case).
  bool IsBareRunCommand(std::string_view line) const;
  void Directive(std::string_view line);
  void Evaluate(int level, std::string_view condition);
  bool RunCommandLine(std::string_view trimmed, bool exact) const;
  bool IsMarkerLine(const char* piece, const char* marker, int wholeWord) const;
  bool ReadPiece();
  void Grow(int level);

  std::unique_ptr<pm::repocore::QueryTextFile> m_pFile;
  CString m_strFileName;
  CString m_strFullPath;
  char m_szLine[kLineBufferSize] = {};
  std::size_t m_nLineLength = 0;
  std::string m_strLine;  // a line whose comments go, kept for its capacity
  int m_bOpenAttempted = 0;
  int m_bHeldMarker = 0;
  long m_nLines = 0;
  long m_nBytesRead = 0;
  CString m_strRunCommand;
  CString m_strCommentStart;
  CString m_strCommentEnd;
  CString m_strHintPrefix;
  int m_nLevel = 0;
  std::vector<WORD> m_BranchStates;
  std::vector<WORD> m_DbmsValues;
  std::vector<WORD> m_VersionValues;
  std::vector<WORD> m_BuildValues;
};

// Registers the module whose folder holds the query files; answers it.
extern "C" REPOOBJECTS_API HINSTANCE QNSetAppInstance(HINSTANCE instance);
