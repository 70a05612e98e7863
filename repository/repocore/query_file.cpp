#include "repository/repocore/query_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/module.h"
#include "platform/core/process.h"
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
constexpr WORD kChainTaken = 0x4000;
constexpr WORD kBranchTaken = 0x8000;
constexpr WORD kLevelZero = kBranchTaken | kBuildEqual | kDbmsEqual | kVersionEqual;

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNoCase(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
    if (a[i] == '\0') return true;
  }
  return true;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && SameNoCase(a.c_str(), b.c_str(), a.size());
}

// White space of the trims: blank, tab, line feed, carriage return,
// vertical tab, form feed.
bool IsTrimSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void TrimRight(std::string& s) {
  std::size_t n = s.size();
  while (n > 0 && IsTrimSpace(s[n - 1])) --n;
  s.resize(n);
}

std::string TrimmedLeft(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && IsTrimSpace(s[i])) ++i;
  return s.substr(i);
}

}  // namespace

// --- The file ----------------------------------------------------------------

namespace pm::repocore {

std::unique_ptr<QueryTextFile> QueryTextFile::Open(const std::string& path) {
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return std::unique_ptr<QueryTextFile>(new QueryTextFile(file));
}

QueryTextFile::~QueryTextFile() { CloseHandle(file_); }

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
  return true;
}

bool QueryTextFile::ReadLine(std::string& line) {
  line.clear();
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

bool QueryTextFile::ReadPiece(char* buffer, std::size_t size) {
  if (buffer == nullptr || size < 2) return false;
  std::size_t n = 0;
  while (n + 1 < size) {
    if (pos_ == end_ && !Fill()) break;
    const char c = buffer_[pos_++];
    buffer[n++] = c;
    if (c == '\n') break;
  }
  buffer[n] = '\0';
  return n > 0;
}

DWORD QueryTextFile::Length() const {
  const DWORD size = GetFileSize(file_, nullptr);
  return size == INVALID_FILE_SIZE ? 0 : size;
}

}  // namespace pm::repocore

// --- Construction and the query folder ---------------------------------------

CQueryFile::CQueryFile(const char* name) : m_strFileName(name != nullptr ? name : "") {
  m_strFullPath = m_strFileName;
  BuildFullPath(m_strFullPath);
}

CQueryFile::CQueryFile(const char* name, const char* runCommand, unsigned short dbms,
                       unsigned short version)
    : CQueryFile(name) {
  m_BranchStates.assign(10, 0);
  m_DbmsValues.assign(10, 0);
  m_VersionValues.assign(10, 0);
  m_BuildValues.assign(10, 0);
  m_BranchStates[0] = kLevelZero;
  m_DbmsValues[0] = dbms;
  m_VersionValues[0] = version;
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
  name = folder + "\\" + (cut == CString::npos ? name : name.substr(cut + 1));
  return name;
}

HINSTANCE QNSetAppInstance(HINSTANCE instance) {
  CQueryFile::SetAppInstance(instance);
  return instance;
}

int CQueryFile::CheckOpen() {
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

void CQueryFile::StripComments(std::string& line, bool& inComment) const {
  const bool hintLine = !m_strHintPrefix.empty() && line.find(m_strHintPrefix) != std::string::npos;
  auto search = [&](std::size_t& dash, std::size_t& start) {
    dash = line.find("--");
    start = hintLine ? std::string::npos : FindCommentStart(line, 0);
    if (start != std::string::npos) {
      std::string bare = line;
      bare.erase(std::remove_if(bare.begin(), bare.end(),
                                [](char c) { return c == '\n' || c == '\r'; }),
                 bare.end());
      bare = TrimmedLeft(bare);
      TrimRight(bare);
      if (EqualNoCase(bare, m_strRunCommand)) start = std::string::npos;
    }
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
        line = line.substr(0, start) + line.substr(end + m_strCommentEnd.size());
      } else {
        line.resize(start);
        inComment = true;
      }
    }
    search(dash, start);
  }
}

bool CQueryFile::RunCommandLine(const std::string& trimmed, bool exact) const {
  if (m_strRunCommand.empty()) return false;
  if (exact) return EqualNoCase(trimmed, m_strRunCommand);
  return trimmed.size() >= m_strRunCommand.size() &&
         SameNoCase(trimmed.c_str(), m_strRunCommand.c_str(), m_strRunCommand.size());
}

int CQueryFile::Read(CString& statement, bool exact) {
  if (!CheckOpen()) return 1;
  statement.clear();
  bool inComment = false;
  std::string line;
  while (m_pFile->ReadLine(line)) {
    ++m_nLines;
    m_nBytesRead += static_cast<long>(line.size());
    if (inComment) {
      const std::size_t end = line.find(m_strCommentEnd);
      if (end == std::string::npos) continue;
      line.erase(0, end + m_strCommentEnd.size());
      inComment = false;
    }
    StripComments(line, inComment);
    TrimRight(line);
    const std::string trimmed = TrimmedLeft(line);
    if (trimmed.empty()) continue;
    if (trimmed[0] == '#') {
      Directive(trimmed);
      continue;
    }
    if (m_BranchStates.empty() || (m_BranchStates[m_nLevel] & kBranchTaken) == 0) continue;
    if (RunCommandLine(trimmed, exact)) {
      if (statement.empty()) continue;
      return 1;
    }
    statement += line;
    statement += '\n';
  }
  return 0;
}

// --- Directives --------------------------------------------------------------------

void CQueryFile::Grow(int level) {
  const std::size_t need = static_cast<std::size_t>(level) + 1;
  if (m_BranchStates.size() < need) {
    const std::size_t size = need + 10;
    m_BranchStates.resize(size, 0);
    m_DbmsValues.resize(size, 0);
    m_VersionValues.resize(size, 0);
    m_BuildValues.resize(size, 0);
  }
}

void CQueryFile::Directive(const std::string& line) {
  // A catalogue reader has no levels: it never meets directives.
  if (m_BranchStates.empty()) return;
  std::size_t i = 1;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::size_t k = i;
  while (k < line.size() && line[k] != ' ' && line[k] != '\t') ++k;
  const std::string keyword = line.substr(i, k - i);
  const std::string rest = k < line.size() ? TrimmedLeft(line.substr(k)) : std::string();
  const int up = m_nLevel - 1;
  if (EqualNoCase(keyword, "IF")) {
    ++m_nLevel;
    Grow(m_nLevel);
    m_BranchStates[m_nLevel] = m_BranchStates[m_nLevel - 1];
    if ((m_BranchStates[m_nLevel] & kChainTaken) != 0) return;
    m_DbmsValues[m_nLevel] = m_DbmsValues[m_nLevel - 1];
    m_VersionValues[m_nLevel] = m_VersionValues[m_nLevel - 1];
    m_BuildValues[m_nLevel] = m_BuildValues[m_nLevel - 1];
    Evaluate(m_nLevel, rest);
  } else if (EqualNoCase(keyword, "ELIF")) {
    if (m_nLevel == 0) return;
    WORD& state = m_BranchStates[m_nLevel];
    if ((state & kChainTaken) != 0) return;
    if ((state & kBranchTaken) != 0) {
      state = static_cast<WORD>((state & ~kBranchTaken) | kChainTaken);
      return;
    }
    state = m_BranchStates[up];
    m_DbmsValues[m_nLevel] = m_DbmsValues[up];
    m_VersionValues[m_nLevel] = m_VersionValues[up];
    m_BuildValues[m_nLevel] = m_BuildValues[up];
    Evaluate(m_nLevel, rest);
  } else if (EqualNoCase(keyword, "ELSE")) {
    if (m_nLevel == 0) return;
    WORD& state = m_BranchStates[m_nLevel];
    if ((state & kChainTaken) != 0) return;
    if ((state & kBranchTaken) != 0) {
      state = static_cast<WORD>((state & ~kBranchTaken) | kChainTaken);
    } else if ((m_BranchStates[up] & kBranchTaken) != 0) {
      state = static_cast<WORD>((state | kBranchTaken) & ~kChainTaken);
    }
  } else if (EqualNoCase(keyword, "ENDIF")) {
    if (m_nLevel == 0) return;
    m_BranchStates[m_nLevel] = 0;
    m_DbmsValues[m_nLevel] = 0;
    m_VersionValues[m_nLevel] = 0;
    m_BuildValues[m_nLevel] = 0;
    --m_nLevel;
  }
}

void CQueryFile::Evaluate(int level, const std::string& condition) {
  WORD& state = m_BranchStates[level];
  const WORD enclosing = m_BranchStates[level - 1];
  std::size_t i = 0;
  while (i < condition.size() && condition[i] != ' ' && condition[i] != '\t' &&
         condition[i] != '!' && condition[i] != '=')
    ++i;
  const std::string name = condition.substr(0, i);
  while (i < condition.size() && (condition[i] == ' ' || condition[i] == '\t')) ++i;
  // A two-character operator ending in "="; anything else names no test.
  if (i + 1 < condition.size() && condition[i + 1] == '=') {
    const bool notEqual = condition[i] == '!';
    i += 2;
    while (i < condition.size() && (condition[i] == ' ' || condition[i] == '\t')) ++i;
    const std::string value = condition.substr(i);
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
      static const struct {
        const char* name;
        WORD kind;
      } kinds[] = {{"SQLSERVER", kDbmsSqlServer}, {"SYBASE", kDbmsSybase},
                   {"ORACLE", kDbmsOracle},       {"INFORMIX", kDbmsInformix},
                   {"POSTGRESQL", kDbmsPostgreSql}, {"SQLITE", kDbmsSqlite}};
      for (const auto& k : kinds) {
        if (value == k.name) {
          m_DbmsValues[level] = k.kind;
          setBits(kDbmsEqual, kDbmsNotEqual);
        }
      }
    } else if (name == "VERSION") {
      m_VersionValues[level] = static_cast<WORD>(std::atoi(value.c_str()));
      setBits(kVersionEqual, kVersionNotEqual);
    }
  }
  auto holds = [&](WORD mine, WORD env, WORD equalBit, WORD notEqualBit) {
    return (mine == env && (state & equalBit) != 0) || (mine != env && (state & notEqualBit) != 0);
  };
  const bool all = holds(m_BuildValues[level], m_BuildValues[0], kBuildEqual, kBuildNotEqual) &&
                   holds(m_DbmsValues[level], m_DbmsValues[0], kDbmsEqual, kDbmsNotEqual) &&
                   holds(m_VersionValues[level], m_VersionValues[0], kVersionEqual,
                         kVersionNotEqual);
  if (all && (state & kChainTaken) == 0 && (enclosing & kBranchTaken) != 0) {
    state |= kBranchTaken;
  } else {
    state = static_cast<WORD>(state & ~kBranchTaken);
  }
}

// --- Section reader -------------------------------------------------------------

bool CQueryFile::ReadPiece() {
  if (!m_pFile->ReadPiece(m_szLine, kLineBufferSize - 1)) return false;
  ++m_nLines;
  m_nBytesRead += static_cast<long>(std::strlen(m_szLine));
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
  const char next = at[n];
  return next == '\0' || IsTrimSpace(next);
}

int CQueryFile::Read(CString* section, const char* marker, int wholeWord, int keepMarker) {
  if (!CheckOpen()) return 1;
  bool held = false;
  if (m_bHeldMarker != 0) {
    m_bHeldMarker = 0;
    held = true;
  } else if (!ReadPiece()) {
    return 0;
  }
  if (marker == nullptr) {
    if (section != nullptr) *section = m_szLine;
    return 1;
  }
  if (section != nullptr) section->clear();
  for (;;) {
    if (held) {
      if (keepMarker != 0 && section != nullptr) *section += m_szLine;
    } else if (IsMarkerLine(m_szLine, marker, wholeWord)) {
      m_bHeldMarker = 1;
      return 1;
    } else if (section != nullptr) {
      *section += m_szLine;
    }
    held = false;
    if (!ReadPiece()) return 1;
  }
}
