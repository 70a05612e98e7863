#pragma once
// CQNMasterInfo: what the master database of a repository server says
// before a client connects: whether the master table of the current schema
// generation ("qnMaster") holds its row, whether the previous generation's
// ("tvr_Master") is still there, and whether a conversion from it has been
// made ("qnzConvertObject"). CQNObject::ServerGetMasterInfo keeps one
// cached instance for the layer. Every query is a built-in command of the
// connection's server type.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "repoobjects_export.h"
#include "reportdata/resulttable/resulttable.h"

// Bits of the install type.
using QN_INSTALL_TYPE = DWORD;
inline constexpr QN_INSTALL_TYPE kInstallCurrentRow = 0x1;
inline constexpr QN_INSTALL_TYPE kInstallPreviousTables = 0x2;
inline constexpr QN_INSTALL_TYPE kInstallConverted = 0x4;

class REPOOBJECTS_API CQNMasterInfo {
 public:
  // One value that ProceedRTM stores: its kind says what the address holds.
  struct Output {
    enum Kind { kLong, kText, kTime, kBytes };
    Kind kind;
    void* address;         // LONG, std::string, std::time_t or a byte buffer
    std::size_t size = 0;  // the byte buffer's size
  };

  // Loads when the name is given or the server is Oracle.
  CQNMasterInfo(const char* masterDatabase, int dbmsKind);
  CQNMasterInfo(const CQNMasterInfo& other);
  CQNMasterInfo& operator=(const CQNMasterInfo& other);
  // The last instance frees the shared tables.
  ~CQNMasterInfo();

  QN_INSTALL_TYPE Load(const char* masterDatabase);
  // Rereads the master information in place.
  QN_INSTALL_TYPE Refresh();
  // The server's databases (or schemas) with their sizes (shared; replaced
  // by the next call), or none.
  HRTM GetRTM();
  // The server's data files and whether each grows ("autoextend"), or none
  // when the server type has no such command.
  HRTM GetAutoResizeRTM();
  // Whether the server has a database of that name (blanks around and case
  // do not count; Oracle and Informix always).
  bool FindDB(const char* name);

  // Stores the values of the table's cells, row by row and column by column,
  // into the outputs in order (as many as there are); a value of another
  // kind is converted (a number as its decimal text, a text as its number).
  static void ProceedRTM(HRTM table, const std::vector<Output>& outputs);
  // Whether the name can stand in SQL as a database or schema name:
  // letters, digits, "_" and "$", at most 128 characters, not empty.
  static bool IsValidName(const std::string& name);

  QN_INSTALL_TYPE GetInstallType() const { return m_nInstallType; }
  bool IsCurrentMasterPresent() const { return m_bCurrentMaster != 0; }
  const std::string& GetMasterDatabase() const { return m_strMasterDB; }
  void ForgetMasterDatabase() { m_strMasterDB.clear(); }
  const std::string& GetRepositoryName() const { return m_strRepository; }
  const std::string& GetPreviousRepositoryName() const { return m_strPreviousRepository; }
  const std::string& GetSecondValue() const { return m_strSecond; }
  const std::string& GetPreviousSecondValue() const { return m_strPreviousSecond; }
  LONG GetThirdValue() const { return m_nThird; }
  LONG GetFourthValue() const { return m_nFourth; }
  LONG GetFifthValue() const { return m_nFifth; }
  LONG GetPreviousThirdValue() const { return m_nPreviousThird; }
  LONG GetPreviousFourthValue() const { return m_nPreviousFourth; }
  LONG GetPreviousFifthValue() const { return m_nPreviousFifth; }

  static int m_nServerType;
  static int m_nCounter;
  static HRTM m_hDBInfoRTM;
  static HRTM m_hRtmDBAutoResize;

 private:
  // The built-in command of that number with the master database name in
  // each of its places; false when the connection has none (or the name
  // cannot stand in SQL).
  bool GetQueryText(std::string& text, int command) const;
  // Runs the command; its table or none.
  HRTM Run(int command) const;
  static void FreeShared();

  BYTE m_bCurrentMaster = 0;
  QN_INSTALL_TYPE m_nInstallType = 0;
  std::string m_strMasterDB;
  std::string m_strSpare;
  std::string m_strRepository;
  std::string m_strPreviousRepository;
  std::string m_strSecond;
  std::string m_strPreviousSecond;
  LONG m_nFourth = 0;
  LONG m_nPreviousFourth = 0;
  LONG m_nFifth = 0;
  LONG m_nPreviousFifth = 0;
  LONG m_nThird = 0;
  LONG m_nPreviousThird = 0;
};
