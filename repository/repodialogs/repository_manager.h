#pragma once
// The repository manager: the administrator's dialog that creates the
// repository in a database (or schema) of the server, updates it for this
// release, converts or removes the previous generation, or deletes it.
// CQNOraRepositoryMgrDlg is its Oracle form: tablespaces and a role instead
// of a database.
//
// Everything the dialogs ask of the server goes through
// CQNRepositoryServer: by default the repository layer and its master
// information; tests put a server of their own in its place.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/qt/qt_controls.h"
#include "repodialogs_export.h"
#include "reportdata/resulttable/resulttable.h"
#include "repository/repodialogs/qn_dialog.h"

using TVRRC = int;

// What the repository manager asks of the server.
class REPODIALOGS_API CQNRepositoryServer {
 public:
  virtual ~CQNRepositoryServer();

  // --- Master information ---
  // Bits: 1 the current master row, 2 the previous generation's tables,
  // 4 the conversion work table.
  virtual DWORD InstallType() = 0;
  // The database of the current repository, of the previous generation's.
  virtual std::string CurrentDatabase() = 0;
  virtual std::string PreviousDatabase() = 0;
  virtual LONG PreviousBuild() = 0;
  virtual void Refresh() = 0;
  // The databases with their sizes, and which of them grow: owned by the
  // server object, valid until the next call; 0 when there is none.
  virtual HRTM Databases() = 0;
  virtual HRTM AutoResize() = 0;

  // --- The connection ---
  virtual int DbmsKind() = 0;
  virtual std::string DatabaseLabel() = 0;
  virtual std::string SizeLabel() = 0;
  virtual std::string DefaultDatabase() = 0;
  virtual std::string MasterDatabase() = 0;
  // The built-in command of that number with `name` in each "%s"; the
  // table is the caller's. 0 when the command is empty, fails, or the name
  // cannot stand in SQL.
  virtual HRTM RunCommand(int command, const std::string& name) = 0;
  // True when the connected user owns the database.
  virtual bool IsDatabaseOwner() = 0;
  // Whether the connection still answers; a server that went away (and
  // may be back) answers false.
  virtual bool IsConnectionAlive() { return true; }
  // Connects again with the login the connection was made with and reads
  // the master information afresh; the tables handed out before are gone.
  // On a failure the old ones stay valid and the login is kept for the
  // next try.
  virtual TVRRC Reconnect() { return 0; }

  // --- Repositories ---
  virtual void RefreshRepositoryList() = 0;
  virtual DWORD FindRepository(const std::string& name) = 0;
  virtual std::string RepositoryName(DWORD repository) = 0;
  virtual TVRRC Create(const std::string& name, DWORD* repository, BYTE* flags) = 0;
  virtual TVRRC Update(DWORD repository, BYTE* flags) = 0;
  virtual TVRRC Delete(DWORD repository) = 0;
  virtual void CloseAndDrop(DWORD repository) = 0;
  virtual TVRRC ConvertTo40(bool moveLibraries, bool diagnostics) = 0;
  virtual TVRRC RemoveObsoleteTables(const char* masterDatabase) = 0;
  // Oracle: the owner and the logged-in user, the index tablespace the
  // repository reads from the server, and its role.
  virtual std::string Owner(DWORD repository) = 0;
  virtual std::string LoggedUser(DWORD repository) = 0;
  virtual std::string IndexTablespace(DWORD repository) = 0;
  virtual void SetRoleName(DWORD repository, const std::string& role) = 0;
  // Whether metadata file "QNMD<i>_A.dat" exists (i 1 to 4).
  virtual bool MetadataFileExists(int index) = 0;
};

// The repository layer's server: a new one for each dialog.
REPODIALOGS_API std::unique_ptr<CQNRepositoryServer> MakeLayerRepositoryServer();
namespace pm::repodialogs {
using RepositoryServerFactory = std::function<std::unique_ptr<CQNRepositoryServer>()>;
// Replaces where the dialogs get their server (tests); answers the one it
// replaces. Null restores the layer's.
REPODIALOGS_API RepositoryServerFactory SetRepositoryServerFactory(RepositoryServerFactory make);
}  // namespace pm::repodialogs

// A drop-down list whose items index an array of row references.
class REPODIALOGS_API CDataBaseComboBox : public CComboBox {
 public:
  void Clear();
  // Adds the text with its row reference; the item's index.
  int AddRow(const std::string& text, HRTMROW row);
  // The row of the selected item, 0 when none.
  HRTMROW SelectedRow() const;
  std::vector<HRTMROW> m_rows;
};
class REPODIALOGS_API CIndexTablespaceComboBox : public CDataBaseComboBox {};
class REPODIALOGS_API CQNRolesComboBox : public CDataBaseComboBox {};

class REPODIALOGS_API CQNRepositoryMgrDlg : public CQNDialog {
 public:
  static constexpr int kMinimumMB = 32;

  CQNRepositoryMgrDlg(CWnd* parent, UINT templateId = 20852);
  ~CQNRepositoryMgrDlg() override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  virtual void FillDatabaseList();
  virtual void AttachControls();
  virtual void UpdateControls();
  virtual TVRRC CreateRepository(BYTE* flags);
  virtual void DescribeDatabase(std::string& text);
  virtual bool IsDatabaseTooSmall();
  virtual bool IsDatabaseAutoExtensible();
  virtual void TruncateLogIfChecked();

  void OnCreateRepository();
  void OnDeleteRepository();
  void OnRemoveOldTables();
  void OnAdvanced();
  void OnSelChange() { UpdateControls(); }
  // The open sessions of the selected repository other than the user's.
  LONG CountActiveSessions();

  int m_nMode = 0;
  DWORD m_hSelectedRepository = 0;
  int m_nRepositoryCount = 0;
  std::string m_strDatabaseName;
  // The database whose create failed in this dialog: what it left (the
  // control entry, some tables) does not count as a repository; it is not listed as one
  // and the next Create runs the create again there.
  std::string m_strUnfinished;
  std::unique_ptr<CQNRepositoryServer> m_pServer;
  HRTM m_hDatabases = 0;   // the server's, forgotten after actions
  HRTM m_hAutoResize = 0;  // the server's
  CDataBaseComboBox m_listDatabases;
  CStatic* m_pDatabaseName = nullptr;   // 30142
  CStatic* m_pStatus = nullptr;         // 30031
  CButton* m_pCreate = nullptr;         // 30090
  CButton* m_pDelete = nullptr;         // 30091
  CButton* m_pRemoveOld = nullptr;      // 30162
  CButton* m_pConvert = nullptr;        // 30166
  CButton* m_pRemoveAfter = nullptr;    // 30165
  CButton* m_pMoveLibraries = nullptr;  // 30163
  CButton* m_pAdvanced = nullptr;       // 30167
  CButton* m_pTruncate = nullptr;       // 30183
  CProgressCtrl* m_pProgress = nullptr;
  BYTE m_bConversionBlocked = 0;
  int m_nAdvancedHeight = 0;
  int m_nNameColumn = -1;
  int m_nSizeColumn = -1;
  LONG m_nDatabaseSize = 0;
  TVRRC m_nResult = 0;

 protected:
  bool IsInformix() const;
  // Resizes the dialog by `delta` pixels at its bottom.
  void Lengthen(int delta);
};

class REPODIALOGS_API CQNOraRepositoryMgrDlg : public CQNRepositoryMgrDlg {
 public:
  explicit CQNOraRepositoryMgrDlg(CWnd* parent);
  ~CQNOraRepositoryMgrDlg() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  void FillDatabaseList() override;
  void AttachControls() override;
  void UpdateControls() override;
  TVRRC CreateRepository(BYTE* flags) override;
  void DescribeDatabase(std::string& text) override;
  bool IsDatabaseTooSmall() override;
  bool IsDatabaseAutoExtensible() override;
  void OnOraCreateRepository();

  CIndexTablespaceComboBox m_listIndex;
  LONG m_nIndexSize = 0;
  std::string m_strIndexTablespace;
  HRTM m_hRoles = 0;  // ours
  CQNRolesComboBox m_listRoles;
  int m_nRoleColumn = -1;

 private:
  // Whether that tablespace grows automatically.
  bool Grows(const std::string& name);
};

// The repository manager for the connection's DBMS kind, with the mode;
// what QNCllbckDoRepositoryMgr answers (1 after Cancel).
namespace pm::repodialogs {
REPODIALOGS_API TVRRC RunRepositoryManager(CWnd* parent, int mode);
}  // namespace pm::repodialogs
