/*
 * Cuts a SQL text file into statements or marker-led sections. QueryTextFile does the buffered
 * reading; CQueryFile opens one on the first read and keeps it, so a later call goes on where the
 * last one stopped. The statement reader takes a line through comment removal, the directive test,
 * the branch test and the run-command test, in that order. Branch state is a stack of levels that
 * outlives a call, with level 0 holding the server's own values that conditions are compared with.
 * The section reader works on bounded pieces instead and carries a marker line over to the next
 * call.
 */
#include "repository/repocore/query_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/module.h"
#include "platform/core/process.h"
#include "platform/core/trim.h"
#include "platform/core/winfile.h"
#include "repository/repocore/message.h"

HINSTANCE CQueryFile::hAppInstance = nullptr;

namespace {

// Branch state bits of one nesting level.
constexpr WORD kBuildEqual = 0x0001;
constexpr WORD kDbmsEqual = 0x0002;
constexpr WORD kVersionEqual = 0x0004;
constexpr WORD kBuildNotEqual = 0x0100;
constexpr WORD kDbmsNotEqual = 0x0200;
constexpr WORD kVersionNotEqual = 0x0400;
// An earlier branch of the chain was used, so what follows up to its #ENDIF is skipped; a level
// opened inside inherits the bit and is skipped too.
constexpr WORD kChainTaken = 0x4000;
constexpr WORD kBranchTaken = 0x8000;
// The equal bits hold for level 0 compared with itself, so a first-level condition passes the
// tests it does not name.
constexpr WORD kLevelZero = kBranchTaken | kBuildEqual | kDbmsEqual | kVersionEqual;

// Folds ASCII letters whatever the locale; bytes of 0x80 and above compare as they are.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNoCase(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
    if (a[i] == '\0') return true;
  }
  return true;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// White space of the trims: blank, tab, line feed, carriage return,
// vertical tab, form feed.
bool IsTrimSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// --- The file ----------------------------------------------------------------

namespace pm::repocore {

std::unique_ptr<QueryTextFile> QueryTextFile::Open(const std::string& path) {
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  // The constructor is private, which rules out make_unique. The object owns the handle from here
  // and its destructor closes it.
  return std::unique_ptr<QueryTextFile>(new QueryTextFile(file));
}

QueryTextFile::~QueryTextFile() { CloseHandle(file_); }

// Overwrites the buffer from its start, so it may run only when pos_ has reached end_. A failed
// read counts as the end of the file, and eof_ then stays set.
bool QueryTextFile::Fill() {
  if (eof_) return false;
  DWORD got = 0;
  if (!ReadFile(file_, buffer_.data(), static_cast<DWORD>(buffer_.size()), &got, nullptr) ||
      got == 0) {
    eof_ = true;
    return false;
  }
  pos_ = 0;
  end_ = got;
  // The places in next_ point into the contents just overwritten.
  nextValid_ = false;
  return true;
}

void QueryTextFile::Watch(char first, char second) {
  // The statement reader sets its pair at the start of a statement; keeping the places found so
  // far saves searching the rest of the buffer again.
  if (watched_[0] == first && watched_[1] == second) return;
  watched_[0] = first;
  watched_[1] = second;
  nextValid_ = false;
}

// With '-' watched and "ab\nc-d\n" in the buffer, the first line ends at 2 and the next dash lies
// at 4, so no bit is set. The second line runs from 3 to 6, keeps the place 4 without a search and
// sets bit 0.
bool QueryTextFile::ReadLineView(std::string_view& line, unsigned& seen) {
  seen = 0;
  if (pos_ == end_ && !Fill()) return false;
  const std::size_t start = pos_;
  const char* base = buffer_.data();
  const void* lf = std::memchr(base + pos_, '\n', end_ - pos_);
  if (lf == nullptr) {
    // The line crosses a refill: read it the plain way, every check made.
    seen = 3;
    // A last line without a line feed comes this way too. Bytes are left in the buffer here, so
    // ReadLine has a line to give.
    ReadLine(spill_);
    line = spill_;
    return true;
  }
  const std::size_t stop = static_cast<std::size_t>(static_cast<const char*>(lf) - base);
  for (int k = 0; k < 2; ++k) {
    std::size_t& next = next_[k];
    // A place before this line belongs to one already passed and is searched anew. A place of end_
    // stays, so a byte that no longer occurs costs no further search until the refill.
    if (!nextValid_ || next < start) {
      const void* at =
          watched_[k] == '\0' ? nullptr : std::memchr(base + start, watched_[k], end_ - start);
      next = at != nullptr ? static_cast<std::size_t>(static_cast<const char*>(at) - base) : end_;
    }
    if (next < stop) seen |= 1u << k;
  }
  nextValid_ = true;
  line = std::string_view(base + start, stop - start);
  pos_ = stop + 1;
  return true;
}

bool QueryTextFile::ReadLine(std::string& line) {
  line.clear();
  // Tells a last line without a line feed, which counts as a line, from the end of the file, where
  // nothing was read.
  bool any = false;
  for (;;) {
    if (pos_ == end_ && !Fill()) return any;
    any = true;
    const char* start = buffer_.data() + pos_;
    const void* lf = std::memchr(start, '\n', end_ - pos_);
    if (lf != nullptr) {
      const std::size_t n = static_cast<const char*>(lf) - start;
      line.append(start, n);
      pos_ += n + 1;
      return true;
    }
    line.append(start, end_ - pos_);
    pos_ = end_;
  }
}

std::size_t QueryTextFile::ReadPiece(char* buffer, std::size_t size) {
  // A piece needs room for at least one byte and the closing zero.
  if (buffer == nullptr || size < 2) return 0;
  std::size_t n = 0;
  while (n + 1 < size) {
    if (pos_ == end_ && !Fill()) break;
    const char c = buffer_[pos_++];
    buffer[n++] = c;
    if (c == '\n') break;
  }
  buffer[n] = '\0';
  return n;
}

DWORD QueryTextFile::Length() const {
  const DWORD size = GetFileSize(file_, nullptr);
  return size == INVALID_FILE_SIZE ? 0 : size;
}

}  // namespace pm::repocore

// --- Construction and the query folder ---------------------------------------

CQueryFile::CQueryFile(const char* name) : m_strFileName(name != nullptr ? name : "") {
  // The path is settled here, though the file is opened only at the first read.
  m_strFullPath = m_strFileName;
  BuildFullPath(m_strFullPath);
}

CQueryFile::CQueryFile(const char* name, const char* runCommand, unsigned short dbms,
                       unsigned short version)
    : CQueryFile(name) {
  // Room for levels 0 to 9; Grow adds more. The catalogue constructor leaves the four vectors
  // empty, which marks a reader without directives.
  m_BranchStates.assign(10, 0);
  m_DbmsValues.assign(10, 0);
  m_VersionValues.assign(10, 0);
  m_BuildValues.assign(10, 0);
  m_BranchStates[0] = kLevelZero;
  m_DbmsValues[0] = dbms;
  m_VersionValues[0] = version;
  // Evaluate gives NDEBUG the value 0 and _DEBUG the value 1, so "BUILD == NDEBUG" holds and
  // "BUILD == _DEBUG" does not.
  m_BuildValues[0] = 0;
  m_strCommentStart = dbms == kDbmsInformix ? "{" : "/*";
  m_strCommentEnd = dbms == kDbmsInformix ? "}" : "*/";
  m_strHintPrefix = dbms == kDbmsOracle ? "/*+" : "";
  m_strRunCommand = runCommand != nullptr ? runCommand : "";
}

CQueryFile::~CQueryFile() = default;

CString& CQueryFile::GetQueryPath(CString& folder) {
  if (hAppInstance == nullptr) hAppInstance = pm::platform::GetOrCreateModule("repoobjects");
  char path[260] = {};
  const DWORD n = GetModuleFileName(hAppInstance, path, sizeof path);
  // A path too long for the buffer is reported with the buffer's size, so the length is cut to 259
  // to leave out the closing zero.
  folder.assign(path, n < sizeof path ? n : sizeof path - 1);
  // The platform's paths may use either separator.
  const std::size_t cut = folder.find_last_of("\\/");
  folder.resize(cut == CString::npos ? 0 : cut);
  return folder;
}

CString& CQueryFile::BuildFullPath(CString& name) {
  CString folder;
  GetQueryPath(folder);
  const std::size_t cut = name.find_last_of("\\/");
  // A folder part in the name is dropped: with the folder "C:\app", "sub/a.sql" becomes
  // "C:\app\a.sql".
  name = folder + "\\" + (cut == CString::npos ? name : name.substr(cut + 1));
  return name;
}

// Must run before a CQueryFile is built: the constructor fixes the path, and a later change does
// not move it.
HINSTANCE QNSetAppInstance(HINSTANCE instance) {
  CQueryFile::SetAppInstance(instance);
  return instance;
}

int CQueryFile::CheckOpen() {
  // The opening is tried once, so a missing file gives one message; later calls just answer 0.
  if (m_bOpenAttempted == 0) {
    m_pFile = pm::repocore::QueryTextFile::Open(m_strFullPath);
    if (m_pFile == nullptr) {
      pm::repocore::ReportString(kIdsBatchFileReadError, 0, kSeverityError, m_strFileName.c_str());
    }
    m_nBytesRead = 0;
    m_bOpenAttempted = 1;
  }
  return m_pFile != nullptr ? 1 : 0;
}

unsigned long CQueryFile::GetLength() { return CheckOpen() ? m_pFile->Length() : 0; }

// --- Statement reader ----------------------------------------------------------

std::size_t CQueryFile::FindCommentStart(const std::string& line, std::size_t from) const {
  // An empty search string would be found at every position.
  if (m_strCommentStart.empty()) return std::string::npos;
  std::size_t p = line.find(m_strCommentStart, from);
  // A comment start at which the run command stands ("{go}") is no comment;
  // the search goes on behind it, so the loop always advances.
  while (p != std::string::npos && !m_strRunCommand.empty() &&
         m_strCommentStart.size() <= m_strRunCommand.size() &&
         line.compare(p, m_strRunCommand.size(), m_strRunCommand) == 0) {
    p = line.find(m_strCommentStart, p + m_strRunCommand.size());
  }
  return p;
}

// FindCommentStart compares the run command with its exact case; this test also spares a line
// "{GO}" when the run command is "{go}".
bool CQueryFile::IsBareRunCommand(std::string_view line) const {
  const std::string_view t = pm::platform::TrimView(line, pm::platform::kWhiteSpace);
  std::size_t k = 0;
  for (char c : t) {
    if (c == '\n' || c == '\r') continue;
    if (k >= m_strRunCommand.size() || Lower(c) != Lower(m_strRunCommand[k])) return false;
    ++k;
  }
  return k == m_strRunCommand.size();
}

void CQueryFile::StripComments(std::string& line, bool& inComment) const {
  // On a line with a hint, block comments stay in place, since the hint itself has the form of
  // one; "--" is still cut.
  const bool hintLine = !m_strHintPrefix.empty() && line.find(m_strHintPrefix) != std::string::npos;
  auto search = [&](std::size_t& dash, std::size_t& start) {
    dash = line.find("--", 0, 2);
    start = hintLine ? std::string::npos : FindCommentStart(line, 0);
    if (start != std::string::npos && IsBareRunCommand(line)) start = std::string::npos;
  };
  std::size_t dash = 0;
  std::size_t start = 0;
  search(dash, start);
  while (dash != std::string::npos || start != std::string::npos) {
    if (dash != std::string::npos && (start == std::string::npos || dash < start)) {
      line.resize(dash);
    } else {
      const std::size_t end = line.find(m_strCommentEnd, start);
      if (end != std::string::npos) {
        line.erase(start, end + m_strCommentEnd.size() - start);
      } else {
        line.resize(start);
        inComment = true;
      }
    }
    // The cut moved the text behind it, so both places are looked up afresh. A pass shortens the
    // line, so the loop ends.
    search(dash, start);
  }
}

// With the run command "go", a line "GO 5" counts when exact is false and does not when it is
// true.
bool CQueryFile::RunCommandLine(std::string_view trimmed, bool exact) const {
  if (m_strRunCommand.empty()) return false;
  if (exact) return EqualNoCase(trimmed, m_strRunCommand);
  return trimmed.size() >= m_strRunCommand.size() &&
         EqualNoCase(trimmed.substr(0, m_strRunCommand.size()), m_strRunCommand);
}

int CQueryFile::Read(CString& statement, bool exact) {
  if (!CheckOpen()) return 1;
  statement.clear();
  bool inComment = false;
  // Lines without a dash or the comment start's first byte need no comment
  // removal (the hint prefix starts with that byte too); they are used in
  // place, the others are copied and cut.
  pm::repocore::QueryTextFile* const file = m_pFile.get();
  file->Watch('-', m_strCommentStart.empty() ? '\0' : m_strCommentStart[0]);
  // Counters and the branch state live in locals while the loop runs: the
  // statement's byte writes could otherwise alias them on every line.
  long lines = 0;
  long bytes = 0;
  // The level and its state are members, so an #IF may span several statements and still holds
  // when the next call begins.
  bool taken = !m_BranchStates.empty() && (m_BranchStates[m_nLevel] & kBranchTaken) != 0;
  const std::string_view runCommand = m_strRunCommand;
  auto finish = [&](int result) {
    m_nLines += lines;
    m_nBytesRead += bytes;
    return result;
  };
  unsigned seen = 0;
  std::string_view line;
  while (file->ReadLineView(line, seen)) {
    ++lines;
    // The line feed is not in this count, whereas the section reader counts it.
    bytes += static_cast<long>(line.size());
    if (!inComment && (seen & 1u) != 0) {
      // A line that starts with "--" is a comment whole: nothing before it
      // can open a block comment.
      const std::string_view lead = pm::platform::TrimLeftView(line, pm::platform::kWhiteSpace);
      if (lead.size() >= 2 && lead[0] == '-' && lead[1] == '-') continue;
    }
    if (inComment || seen != 0) {
      m_strLine.assign(line);
      if (inComment) {
        const std::size_t end = m_strLine.find(m_strCommentEnd);
        // The whole line lies inside the block comment; a directive or run command on it has no
        // effect.
        if (end == std::string::npos) continue;
        m_strLine.erase(0, end + m_strCommentEnd.size());
        inComment = false;
      }
      StripComments(m_strLine, inComment);
      line = m_strLine;
    }
    while (!line.empty() && IsTrimSpace(line.back())) line.remove_suffix(1);
    const std::string_view trimmed = pm::platform::TrimLeftView(line, pm::platform::kWhiteSpace);
    if (trimmed.empty()) continue;
    // Tested before the branch test, because directives in a skipped branch must still be followed
    // to find the matching #ENDIF. A line starting with "#" never reaches the statement.
    if (trimmed[0] == '#') {
      Directive(trimmed);
      taken = !m_BranchStates.empty() && (m_BranchStates[m_nLevel] & kBranchTaken) != 0;
      continue;
    }
    if (!taken) continue;
    if (trimmed.size() >= runCommand.size() && RunCommandLine(trimmed, exact)) {
      // Run commands in a row, or one before the first text, give no empty statement.
      if (statement.empty()) continue;
      return finish(1);
    }
    // Leading blanks stay; trailing ones, with the carriage return, are already gone.
    statement.append(line.data(), line.size());
    statement.push_back('\n');
  }
  return finish(0);
}

// --- Directives --------------------------------------------------------------------

void CQueryFile::Grow(int level) {
  // The four vectors grow together, since only the size of the first is checked. Level 10 needs 11
  // entries and gets 21.
  const std::size_t need = static_cast<std::size_t>(level) + 1;
  if (m_BranchStates.size() < need) {
    const std::size_t size = need + 10;
    m_BranchStates.resize(size, 0);
    m_DbmsValues.resize(size, 0);
    m_VersionValues.resize(size, 0);
    m_BuildValues.resize(size, 0);
  }
}

void CQueryFile::Directive(std::string_view line) {
  // A catalogue reader has no levels: it never meets directives.
  if (m_BranchStates.empty()) return;
  std::size_t i = 1;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::size_t k = i;
  while (k < line.size() && line[k] != ' ' && line[k] != '\t') ++k;
  const std::string_view keyword = line.substr(i, k - i);
  const std::string_view rest =
      k < line.size() ? pm::platform::TrimLeftView(line.substr(k), pm::platform::kWhiteSpace)
                      : std::string_view();
  // This is -1 at level 0; the branches below that use it return first when no #IF is open.
  const int up = m_nLevel - 1;
  using namespace std::string_view_literals;
  if (EqualNoCase(keyword, "IF"sv)) {
    ++m_nLevel;
    Grow(m_nLevel);
    m_BranchStates[m_nLevel] = m_BranchStates[m_nLevel - 1];
    // Inside a finished chain nothing can be taken, so the inherited state stands and the
    // condition is not evaluated.
    if ((m_BranchStates[m_nLevel] & kChainTaken) != 0) return;
    m_DbmsValues[m_nLevel] = m_DbmsValues[m_nLevel - 1];
    m_VersionValues[m_nLevel] = m_VersionValues[m_nLevel - 1];
    m_BuildValues[m_nLevel] = m_BuildValues[m_nLevel - 1];
    Evaluate(m_nLevel, rest);
  } else if (EqualNoCase(keyword, "ELIF"sv)) {
    if (m_nLevel == 0) return;
    WORD& state = m_BranchStates[m_nLevel];
    if ((state & kChainTaken) != 0) return;
    if ((state & kBranchTaken) != 0) {
      // The branch that ends here was the one used; marking the chain keeps later branches out
      // even if their conditions hold.
      state = static_cast<WORD>((state & ~kBranchTaken) | kChainTaken);
      return;
    }
    // Starts again from the enclosing level, so the failed test of the previous branch does not
    // count against this one.
    state = m_BranchStates[up];
    m_DbmsValues[m_nLevel] = m_DbmsValues[up];
    m_VersionValues[m_nLevel] = m_VersionValues[up];
    m_BuildValues[m_nLevel] = m_BuildValues[up];
    Evaluate(m_nLevel, rest);
  } else if (EqualNoCase(keyword, "ELSE"sv)) {
    if (m_nLevel == 0) return;
    WORD& state = m_BranchStates[m_nLevel];
    if ((state & kChainTaken) != 0) return;
    if ((state & kBranchTaken) != 0) {
      state = static_cast<WORD>((state & ~kBranchTaken) | kChainTaken);
    } else if ((m_BranchStates[up] & kBranchTaken) != 0) {
      // No earlier branch was used, so this one is, provided the enclosing level is being read.
      state = static_cast<WORD>((state | kBranchTaken) & ~kChainTaken);
    }
  } else if (EqualNoCase(keyword, "ENDIF"sv)) {
    if (m_nLevel == 0) return;
    m_BranchStates[m_nLevel] = 0;
    m_DbmsValues[m_nLevel] = 0;
    m_VersionValues[m_nLevel] = 0;
    m_BuildValues[m_nLevel] = 0;
    --m_nLevel;
  }
}

// Replaces one of the three inherited tests with the one the condition names, then requires all
// three to hold. An unknown name or value replaces none, leaving the inherited tests to decide.
// Names and values must match in case, unlike the directive keywords.
void CQueryFile::Evaluate(int level, std::string_view condition) {
  WORD& state = m_BranchStates[level];
  const WORD enclosing = m_BranchStates[level - 1];
  std::size_t i = 0;
  while (i < condition.size() && condition[i] != ' ' && condition[i] != '\t' &&
         condition[i] != '!' && condition[i] != '=')
    ++i;
  const std::string_view name = condition.substr(0, i);
  while (i < condition.size() && (condition[i] == ' ' || condition[i] == '\t')) ++i;
  // A two-character operator ending in "="; anything else names no test.
  if (i + 1 < condition.size() && condition[i + 1] == '=') {
    const bool notEqual = condition[i] == '!';
    i += 2;
    while (i < condition.size() && (condition[i] == ' ' || condition[i] == '\t')) ++i;
    const std::string_view value = condition.substr(i);
    auto setBits = [&](WORD equalBit, WORD notEqualBit) {
      state = static_cast<WORD>(state & ~(equalBit | notEqualBit));
      state = static_cast<WORD>(state | (notEqual ? notEqualBit : equalBit));
    };
    if (name == "BUILD") {
      if (value == "NDEBUG" || value == "_DEBUG") {
        m_BuildValues[level] = value == "NDEBUG" ? 0 : 1;
        setBits(kBuildEqual, kBuildNotEqual);
      }
    } else if (name == "DBMS") {
      static constexpr struct {
        std::string_view name;
        WORD kind;
      } kinds[] = {{"SQLSERVER", kDbmsSqlServer},   {"SYBASE", kDbmsSybase},
                   {"ORACLE", kDbmsOracle},         {"INFORMIX", kDbmsInformix},
                   {"POSTGRESQL", kDbmsPostgreSql}, {"SQLITE", kDbmsSqlite}};
      for (const auto& k : kinds) {
        if (value == k.name) {
          m_DbmsValues[level] = k.kind;
          setBits(kDbmsEqual, kDbmsNotEqual);
        }
      }
    } else if (name == "VERSION") {
      // Takes the leading digits: "9.2" gives 9, and a text without a leading number gives 0.
      m_VersionValues[level] = static_cast<WORD>(std::atoi(std::string(value).c_str()));
      setBits(kVersionEqual, kVersionNotEqual);
    }
  }
  // For "DBMS != ORACLE" the level holds 174 with the not-equal bit. On PostgreSQL (200) the
  // values differ and the test holds; on Oracle they are equal, the equal bit is clear, and it
  // fails.
  auto holds = [&](WORD mine, WORD env, WORD equalBit, WORD notEqualBit) {
    return (mine == env && (state & equalBit) != 0) || (mine != env && (state & notEqualBit) != 0);
  };
  const bool all =
      holds(m_BuildValues[level], m_BuildValues[0], kBuildEqual, kBuildNotEqual) &&
      holds(m_DbmsValues[level], m_DbmsValues[0], kDbmsEqual, kDbmsNotEqual) &&
      holds(m_VersionValues[level], m_VersionValues[0], kVersionEqual, kVersionNotEqual);
  // The enclosing level must be taken as well, else a matching condition inside a skipped branch
  // would switch reading back on.
  if (all && (state & kChainTaken) == 0 && (enclosing & kBranchTaken) != 0) {
    state |= kBranchTaken;
  } else {
    state = static_cast<WORD>(state & ~kBranchTaken);
  }
}

// --- Section reader -------------------------------------------------------------

bool CQueryFile::ReadPiece() {
  // A piece holds at most 2047 bytes, so a line of 3000 bytes arrives as 2047 and 953 and counts
  // as two lines.
  m_nLineLength = m_pFile->ReadPiece(m_szLine, kLineBufferSize - 1);
  if (m_nLineLength == 0) return false;
  ++m_nLines;
  m_nBytesRead += static_cast<long>(m_nLineLength);
  return true;
}

bool CQueryFile::IsMarkerLine(const char* piece, const char* marker, int wholeWord) const {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(piece);
  // Lead bytes of the code page never count as white space.
  while (*p != 0 && *p < 0x80 && IsTrimSpace(static_cast<char>(*p))) ++p;
  const std::size_t n = std::strlen(marker);
  const char* at = reinterpret_cast<const char*>(p);
  if (std::strlen(at) < n || !SameNoCase(at, marker, n)) return false;
  if (wholeWord == 0) return true;
  // With wholeWord, the marker "Q" matches "Q 1" but not "Q1".
  const char next = at[n];
  return next == '\0' || IsTrimSpace(next);
}

// With the marker "Q", wholeWord 0 and keepMarker set, the lines "intro", "Q1", "a", "Q2", "b"
// give "intro", then "Q1" with "a", then "Q2" with "b", then 0. A file that starts with a marker
// line gives an empty first section.
int CQueryFile::Read(CString* section, const char* marker, int wholeWord, int keepMarker) {
  if (!CheckOpen()) return 1;
  bool held = false;
  if (m_bHeldMarker != 0) {
    // The marker line that ended the previous section is still in m_szLine, so nothing is read
    // before it is used.
    m_bHeldMarker = 0;
    held = true;
  } else if (!ReadPiece()) {
    return 0;
  }
  if (marker == nullptr) {
    if (section != nullptr) section->assign(m_szLine, m_nLineLength);
    return 1;
  }
  if (section != nullptr) section->clear();
  for (;;) {
    // The held line opens this section and must not be tested again, or it would end its own
    // section at once, call after call.
    if (held) {
      if (keepMarker != 0 && section != nullptr) section->append(m_szLine, m_nLineLength);
    } else if (IsMarkerLine(m_szLine, marker, wholeWord)) {
      m_bHeldMarker = 1;
      return 1;
    } else if (section != nullptr) {
      section->append(m_szLine, m_nLineLength);
    }
    held = false;
    // The end of the file closes the last section, which still answers 1; the next call finds
    // nothing to read and answers 0.
    if (!ReadPiece()) return 1;
  }
}
