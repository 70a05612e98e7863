/*
 * Runs the dialog in which a user creates, updates, converts or deletes a repository in a database
 * of the server, with a second form for Oracle. The dialog reaches the server through a
 * CQNRepositoryServer, made by a replaceable factory or else by LayerServer, which passes the
 * calls on to the repository layer. FillDatabaseList reads the server's tables into the lists, and
 * UpdateControls derives the selection, the offered action and the status text from them; the
 * button handlers act on that state and refill when the dialog stays open. The table handles held
 * by the dialog belong to the server object, and setting m_hDatabases to 0 is the request to read
 * them again. The Oracle form overrides the virtual steps to add an index tablespace and a role.
 */
#include "repository/repodialogs/repository_manager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/format_message.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/trim.h"
#include "repository/repocore/master_info.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/server_road.h"
#include "repository/repodialogs/master_db_dialog.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repodialogs/std_object_tree.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/quillon_metadata.h"
#include "uiresources/string_ids.h"

namespace {

// Strings of the library's table.
constexpr UINT kIdsOnlyOwnerUpdates = 20710;
constexpr UINT kIdsDeleted = 20718;
constexpr UINT kIdsDeleteFailed = 20719;
constexpr UINT kIdsActiveSessions = 20721;
constexpr UINT kIdsConfirmDelete = 20723;
constexpr UINT kIdsAlreadyExists = 20724;
constexpr UINT kIdsUpdateFailed = 20737;
constexpr UINT kIdsSelectSpace = 20764;
constexpr UINT kIdsClickCreate = 20765;
constexpr UINT kIdsClickUpdate = 20766;
constexpr UINT kIdsSpaceTooSmall = 20767;
constexpr UINT kIdsClickCreateAutoExtensible = 20770;
constexpr UINT kIdsRepositoryMark = 20832;
constexpr UINT kIdsUpdateButton = 20833;
constexpr UINT kIdsCreateButton = 20834;
constexpr UINT kIdsTableIndexSizes = 20837;
constexpr UINT kIdsTableIndex = 20838;
constexpr UINT kIdsNoDbaRole = 30109;
constexpr UINT kIdsAlreadyConverted = 30169;
constexpr UINT kIdsAdvancedShow = 30170;
constexpr UINT kIdsAdvancedHide = 30171;
constexpr UINT kIdsConvertFirst = 30173;
constexpr UINT kIdsBuildTooOld = 30174;
constexpr UINT kIdsVersion302Mark = 30177;
constexpr UINT kIdsBeforeVersion302Mark = 30178;
constexpr UINT kIdsConvertButton = 30179;
constexpr UINT kIdsClickConvert = 30182;
constexpr UINT kIdsConfirmConvert = 30198;

constexpr UINT kTemplateOracle = 20853;
// Values of DbmsKind that get their own treatment; the others share the plain list form.
constexpr int kDbmsOracle = 174;
constexpr int kDbmsInformix = 179;

constexpr int kIdDatabases = 30089, kIdDatabaseName = 30142, kIdTruncate = 30183, kIdStatus = 30031,
              kIdProgress = 30185, kIdCreate = 30090, kIdDelete = 30091, kIdAdvanced = 30167,
              kIdAdvancedLine = 30168, kIdConvert = 30166, kIdMoveLibraries = 30163,
              kIdRemoveAfter = 30165, kIdRemoveOld = 30162, kIdIndex = 30093, kIdIndexLabel = 30092,
              kIdRoles = 30094, kIdTableLabel = 30234;

// Numbers of commands whose SQL the application server supplies; RunCommand treats an empty text
// as "this server has no such command".
constexpr int kCmdVersion = 4;
constexpr int kCmdSessions = 7;
constexpr int kCmdRoles = 13;
constexpr int kCmdTruncateLog = 18;

std::string Text(UINT id, const std::string& first, const std::string& second = {}) {
  return pm::repodialogs::LibraryText(id, first.c_str(), second.c_str());
}

bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: std::tolower is undefined for negative values, which a plain char
           // above 127 can be.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A missing table or column gives -1, which Cell accepts and answers with empty text, so a number
// read from it with std::atol becomes 0 instead of an error.
int Column(HRTM table, const char* name) {
  return table != 0 && rtm_col_exists(table, name) ? rtm_col_index(table, name) : -1;
}
// A cell as text, a number as its decimal digits; empty when null.
std::string Cell(HRTM table, int column, HRTMROW row) {
  if (table == 0 || column < 0 || row == 0 || rtm_is_null(column, row)) return {};
  const int type = rtm_col_type(table, column);
  if (type == RTM_COL_SHORT || type == RTM_COL_LONG)
    return std::to_string(rtm_row_val(column, row).AsLong());
  // Columns of other types read as empty, the same as null, so callers cannot tell the two apart.
  if (type != RTM_COL_STRING) return {};
  const char* text = rtm_row_val(column, row).AsText();
  return text != nullptr ? text : "";
}
// Looks the column up by name on each call; loops over many rows find the index once and use the
// other overload.
std::string Cell(HRTM table, HRTMROW row, const char* name) {
  return Cell(table, Column(table, name), row);
}

int Ask(const std::string& text, UINT type) { return AfxMessageBox(text.c_str(), type); }
void Beep() { ::MessageBeep(MB_ICONEXCLAMATION); }

// Swaps in this library's resources for the length of a handler.
struct LibraryResources {
  pm::platform::ScopedResourceHandle scope{pm::repodialogs::RepoDialogsModule()};
};

// --- The repository layer as the manager's server ---

class LayerServer : public CQNRepositoryServer {
 public:
  // DbmsKind is virtual, but during construction the call resolves to this class's own version. A
  // null master name is read as an empty one, since std::string cannot be built from null.
  LayerServer() {
    const char* master = QNGetUJMMasterDB();
    info_ = std::make_unique<CQNMasterInfo>(master != nullptr ? master : "", DbmsKind());
  }
  DWORD InstallType() override { return info_->GetInstallType(); }
  std::string CurrentDatabase() override { return info_->GetRepositoryName(); }
  std::string PreviousDatabase() override { return info_->GetPreviousRepositoryName(); }
  LONG PreviousBuild() override { return info_->GetPreviousFifthValue(); }
  // The shared master information is dropped before info_ reads again, so that the new read does
  // not meet the old tables. The copies in databases_ and autoResize_ stay as they are until
  // Databases or AutoResize is next called.
  void Refresh() override {
    CQNObject::ServerClearMasterInfo();
    info_->Refresh();
  }
  // The lists are copies of ours: the master information's tables are
  // shared and go whenever any of it is read again (as a create does).
  // While the server does not answer, the copies last read stand for the
  // list, so that it still shows for a retry.
  HRTM Databases() override {
    // A successful read deletes the previous copy, so a handle returned earlier, and the row
    // handles taken from it, end here. Callers must not delete the returned table; it stays owned
    // by this object.
    if (IsConnectionAlive()) Keep(&databases_, info_->GetRTM());
    return databases_;
  }
  // Callers read 0 as "no growth information" and then judge a database by its size alone.
  HRTM AutoResize() override {
    if (IsConnectionAlive()) Keep(&autoResize_, info_->GetAutoResizeRTM());
    return autoResize_;
  }
  int DbmsKind() override { return QNGetDBMSType(); }
  std::string DatabaseLabel() override {
    return Safe(QNGetAppServerDatabaseString(QNGetCurrentConnect()));
  }
  std::string SizeLabel() override { return Safe(QNGetAppServerSizeString(QNGetCurrentConnect())); }
  std::string DefaultDatabase() override { return Safe(QNGetAppOdbcDefaultDB()); }
  std::string MasterDatabase() override { return Safe(QNGetUJMMasterDB()); }
  // Returns the result table, which the caller must delete, or 0 when the server has no such
  // command, the name is refused or the query gives none.
  HRTM RunCommand(int command, const std::string& name) override {
    const std::string format = Safe(QNGetAppServerCommand(QNGetCurrentConnect(), command));
    if (format.empty()) return 0;
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
      // Puts the name in place of each "%s". With the format "use %s" and the name "sales", the
      // match at index 4 appends "sales", the extra step passes the "s", and the text is "use
      // sales". The name is checked only where it is inserted, so a command without "%s" can be
      // run with an empty name.
      if (format.compare(i, 2, "%s") == 0) {
        // The name goes into the SQL: only a plain identifier may.
        if (!CQNMasterInfo::IsValidName(name)) return 0;
        text += name;
        ++i;
      } else {
        text += format[i];
      }
    }
    return QNQueryExecuteText(0, "Repository Manager", text.c_str(), nullptr);
  }
  bool IsDatabaseOwner() override { return CQNObject::m_bIsDBO != 0; }
  // Sends a real query on each call, so the answer holds for this moment and costs a round trip.
  // No connection object means false; a server without a probe command is taken to be alive, as
  // there is nothing to ask it.
  bool IsConnectionAlive() override {
    if (CQNObject::m_CurrentServer == nullptr) return false;
    const std::string probe = Safe(QNGetAppServerCommand(QNGetCurrentConnect(), kCmdVersion));
    if (probe.empty()) return true;
    // A connection the server dropped fails the probe: expected here, so
    // not shown (it is logged).
    const DWORD flags = CMessage::m_nMessageFlags;
    // The flag is added to those already set, and the saved value is put back right after the
    // query, so later messages show as before.
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    const HRTM table = QNQueryExecuteText(0, "Repository Manager", probe.c_str(), nullptr);
    CMessage::m_nMessageFlags = flags;
    // An answer needs at least one row: an empty table counts as no answer, but must still be
    // deleted.
    const bool answered = table != 0 && rtm_get_nrows(table) > 0;
    if (table != 0) rtm_delete(table);
    return answered;
  }
  // Builds a new connection from the login of the old one. The first call copies the login from
  // the live connection object; if the connect fails and that object is gone, a later call still
  // finds the copy in login_. Without either, it answers kTvrNoDatabase and tries nothing.
  TVRRC Reconnect() override {
    CQNBaseApp* app = QNGetBaseApp();
    if (app == nullptr) return kTvrNoDatabase;
    // The login is taken from the connection while it exists and kept
    // until a connect succeeds.
    if (const CQNServerProc* conn = CQNObject::m_CurrentServer; conn != nullptr) {
      login_.server = conn->GetServerName();
      login_.user = conn->GetUserName();
      // Overwrites the old characters before the assignment, which may move to another buffer and
      // leave them behind.
      Wipe(login_.password);
      login_.password = conn->GetPassword();
      login_.windows = conn->GetWindowsAuth() != 0;
      login_.type = conn->GetDbmsSql();
      login_.master = Safe(QNGetUJMMasterDB());
      login_.known = true;
    }
    if (!login_.known) return kTvrNoDatabase;
    // The names are copied into writable, zero-terminated buffers. The one for the master database
    // has at least 256 characters: "master" needs 7, so max(7, 256) gives 256, while a name of 300
    // characters gives 301.
    std::vector<char> server(login_.server.begin(), login_.server.end());
    server.push_back('\0');
    std::vector<char> master(login_.master.begin(), login_.master.end());
    master.resize(std::max<std::size_t>(master.size() + 1, 256), '\0');
    // With Windows authentication the user and password are passed as empty texts, even if the old
    // connection reported some.
    const TVRRC rc =
        app->ConnectToQN(server.data(), login_.windows, login_.windows ? "" : login_.user.c_str(),
                         login_.windows ? "" : login_.password.c_str(), master.data(), login_.type);
    if (rc != 0) return rc;
    // The stored login has served its purpose once connected; a later reconnect takes it from the
    // new connection object.
    Wipe(login_.password);
    login_.known = false;
    // The master name is asked for again after the connect, and info_ is rebuilt, because the old
    // one was made for the previous connection.
    const char* named = QNGetUJMMasterDB();
    info_ = std::make_unique<CQNMasterInfo>(named != nullptr ? named : "", DbmsKind());
    return 0;
  }
  void RefreshRepositoryList() override {
    if (CQNBaseApp* app = QNGetBaseApp()) app->RefreshRepositoryList();
  }
  // 0 stands for "no repository here"; an empty name gives it without a search.
  DWORD FindRepository(const std::string& name) override {
    CQNBaseApp* app = QNGetBaseApp();
    return app != nullptr && !name.empty() ? app->FindRepository(name.c_str()) : 0;
  }
  std::string RepositoryName(DWORD repository) override { return Safe(QNObjectName(repository)); }
  // The name is a plain database name or, from the Oracle form, three parts joined by semicolons.
  // The new repository's handle comes back through the pointer.
  TVRRC Create(const std::string& name, DWORD* repository, BYTE* flags) override {
    return QNObjectCreate(name.c_str(), "Quillon", 0, 0, repository, flags);
  }
  // The repository is bound to the host's application object before the update runs; without a
  // host the update runs unbound.
  TVRRC Update(DWORD repository, BYTE* flags) override {
    CQNBaseApp* app = QNGetBaseApp();
    if (app != nullptr && app->GetQNApplication() != nullptr)
      QNBindRepository(app->GetQNApplication(), repository);
    return QNServerUpdate(repository, flags);
  }
  TVRRC Delete(DWORD repository) override { return QNObjectDelete(repository); }
  // The order counts: the object is closed while its handle is still held, then the handle is
  // given up and must not be used again.
  void CloseAndDrop(DWORD repository) override {
    QNObjectClose(repository);
    QNObjectDrop(repository);
  }
  TVRRC ConvertTo40(bool moveLibraries, bool diagnostics) override {
    return QNServerConvertTo40(moveLibraries, diagnostics);
  }
  TVRRC RemoveObsoleteTables(const char* master) override {
    return QNServerRemoveObsoleteTables(master);
  }
  std::string Owner(DWORD repository) override {
    CQNRepository* r = Repository(repository);
    return r != nullptr ? std::string(r->ServerGetSchemaName()) : std::string();
  }
  std::string LoggedUser(DWORD repository) override {
    CQNRepository* r = Repository(repository);
    return r != nullptr ? std::string(r->ServerGetLoggedUserName()) : std::string();
  }
  // The set call comes first because the getter returns what the object holds; with no repository
  // behind the handle the answer is empty.
  std::string IndexTablespace(DWORD repository) override {
    CQNRepository* r = Repository(repository);
    if (r == nullptr) return {};
    r->ServerSetIndexTablespace();
    return std::string(r->GetIndexTablespace());
  }
  void SetRoleName(DWORD repository, const std::string& role) override {
    SetQuillonRoleName(repository, role.c_str());
  }
  // Index 1 asks for "QNMD1_A.dat", with the place decided by the qualifier. The error_code
  // overload makes a path that cannot be examined count as absent instead of throwing.
  bool MetadataFileExists(int index) override {
    QNOMetadataFileQualifier qualifier;
    const CString name =
        qualifier.Qualify(CString(pm::platform::FormatPrintf("QNMD%d_A.dat", index).c_str()));
    std::error_code error;
    return std::filesystem::exists(std::string(name), error);
  }

 private:
  static std::string Safe(const char* text) { return text != nullptr ? text : ""; }
  // Replaces a copy owned by this object. The old one is deleted first, so the table passed in
  // must not be that copy itself; passing 0 just frees it.
  static void Keep(HRTM* copy, HRTM table) {
    if (*copy != 0) rtm_delete(*copy);
    *copy = table != 0 ? rtm_append(0, table) : 0;
  }
  // Clearing alone sets the length to zero and leaves the characters in the buffer, hence the fill
  // before it.
  static void Wipe(std::string& text) {
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
  }
  // The cast yields null for a handle that names some other kind of object, so callers test one
  // pointer for both "no handle" and "not a repository".
  static CQNRepository* Repository(DWORD handle) {
    return handle != 0 ? dynamic_cast<CQNRepository*>(CQNObject::Deref(handle, 0xFFFF)) : nullptr;
  }
  std::unique_ptr<CQNMasterInfo> info_;
  HRTM databases_ = 0, autoResize_ = 0;  // ours
  // Filled by Reconnect from the old connection; known is true only between that copy and the next
  // successful connect.
  struct Login {
    bool known = false;
    std::string server, user, password, master;
    bool windows = false;
    AppServerInfo* type = nullptr;
  } login_;

 public:
  // Frees both table copies, so the handles the dialog got from Databases and AutoResize are valid
  // no longer than its server object.
  ~LayerServer() override {
    Wipe(login_.password);
    Keep(&databases_, 0);
    Keep(&autoResize_, 0);
  }
};

// The static lives inside the function, so it is constructed on first use, whatever the order in
// which other units initialize. An empty function means the layer server is used.
pm::repodialogs::RepositoryServerFactory& Factory() {
  static pm::repodialogs::RepositoryServerFactory factory;
  return factory;
}

}  // namespace

CQNRepositoryServer::~CQNRepositoryServer() = default;

std::unique_ptr<CQNRepositoryServer> MakeLayerRepositoryServer() {
  return std::make_unique<LayerServer>();
}

namespace pm::repodialogs {
// Returns the previous factory so that a caller can put it back; passing an empty function brings
// back the layer server. Dialogs that already exist keep the server they were built with.
RepositoryServerFactory SetRepositoryServerFactory(RepositoryServerFactory make) {
  RepositoryServerFactory old = std::move(Factory());
  Factory() = std::move(make);
  return old;
}
}  // namespace pm::repodialogs

// --- The lists ---

void CDataBaseComboBox::Clear() {
  // The row handles are forgotten even when no window exists yet, so none outlives the table it
  // came from.
  m_rows.clear();
  if (::IsWindow(GetSafeHwnd())) ResetContent();
}

// Each item stores its index in m_rows, not its position, because a sorted list inserts items
// anywhere. Adding "b" and then "a" puts "a" at position 0 with data 1, and m_rows[1] is still its
// row. A row of 0 is allowed for an entry that comes from no table.
int CDataBaseComboBox::AddRow(const std::string& text, HRTMROW row) {
  m_rows.push_back(row);
  const bool unselected = GetCurSel() < 0;
  const int item = AddString(text.c_str());
  // A first item must not become the selection by itself.
  if (unselected) SetCurSel(-1);
  if (item >= 0) SetItemData(item, m_rows.size() - 1);
  return item;
}

HRTMROW CDataBaseComboBox::SelectedRow() const {
  const int item = ::IsWindow(GetSafeHwnd()) ? GetCurSel() : -1;
  if (item < 0) return 0;
  // A failed GetItemData gives -1, which is a huge unsigned value here and is caught by the bound
  // test below. The answer 0 means no selection or an entry without a row.
  const DWORD_PTR index = GetItemData(item);
  return index < m_rows.size() ? m_rows[index] : 0;
}

// --- The dialog ---

CQNRepositoryMgrDlg::CQNRepositoryMgrDlg(CWnd* parent, UINT templateId)
    : CQNDialog(templateId, parent, 3) {
  module_ = pm::repodialogs::RepoDialogsModule();
  // Each dialog owns its server object. The call through Factory() makes a new one, so the state
  // kept there, such as the table copies and the login, is not shared between dialogs.
  m_pServer = Factory() ? Factory()() : MakeLayerRepositoryServer();
  if (CQNBaseApp* app = QNGetBaseApp()) app->SetInitializationState(0);
}

CQNRepositoryMgrDlg::~CQNRepositoryMgrDlg() = default;

bool CQNRepositoryMgrDlg::IsInformix() const { return m_pServer->DbmsKind() == kDbmsInformix; }

// Must run after the window exists and before the lists are filled. The casts leave null for a
// control that the template lacks or that is of another class, which is why the code tests these
// pointers before use.
void CQNRepositoryMgrDlg::AttachControls() {
  m_listDatabases.SubclassDlgItem(kIdDatabases, this);
  m_pDatabaseName = dynamic_cast<CStatic*>(GetDlgItem(kIdDatabaseName));
  m_pStatus = dynamic_cast<CStatic*>(GetDlgItem(kIdStatus));
  m_pCreate = dynamic_cast<CButton*>(GetDlgItem(kIdCreate));
  m_pDelete = dynamic_cast<CButton*>(GetDlgItem(kIdDelete));
  m_pRemoveOld = dynamic_cast<CButton*>(GetDlgItem(kIdRemoveOld));
  m_pConvert = dynamic_cast<CButton*>(GetDlgItem(kIdConvert));
  m_pRemoveAfter = dynamic_cast<CButton*>(GetDlgItem(kIdRemoveAfter));
  m_pMoveLibraries = dynamic_cast<CButton*>(GetDlgItem(kIdMoveLibraries));
  m_pAdvanced = dynamic_cast<CButton*>(GetDlgItem(kIdAdvanced));
  m_pTruncate = dynamic_cast<CButton*>(GetDlgItem(kIdTruncate));
  m_pProgress = dynamic_cast<CProgressCtrl*>(GetDlgItem(kIdProgress));
  if (CQNBaseApp* app = QNGetBaseApp(); app != nullptr && app->m_fontNormal != nullptr) {
    m_listDatabases.SetFont(app->m_fontNormal);
    if (m_pStatus != nullptr) m_pStatus->SetFont(app->m_fontNormal);
  }
}

// Moves just the bottom edge: a positive delta reveals the advanced part, a negative one hides it.
void CQNRepositoryMgrDlg::Lengthen(int delta) {
  // A popup moves in screen coordinates; its place stays.
  RECT r{};
  GetWindowRect(&r);
  MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top + delta);
}

BOOL CQNRepositoryMgrDlg::OnInitDialog() {
  LibraryResources resources;
  CQNDialog::OnInitDialog();
  AttachControls();
  const int kind = m_pServer->DbmsKind();
  // Informix has one fixed database, shown as text in place of the list. The Oracle form matches
  // neither branch and keeps the visibility set in its template.
  if (kind == kDbmsInformix) {
    m_listDatabases.ShowWindow(SW_HIDE);
    if (m_pDatabaseName != nullptr) m_pDatabaseName->ShowWindow(SW_SHOW);
  } else if (kind != kDbmsOracle) {
    m_listDatabases.ShowWindow(SW_SHOW);
    if (m_pDatabaseName != nullptr) m_pDatabaseName->ShowWindow(SW_HIDE);
  }
  m_bConversionBlocked = 0;
  // The install type is used as bits: an odd value means there is a repository to update, and 2 or
  // 3 that there is an older one to convert. With type 3, a previous build of 435 blocks the
  // conversion and 436 does not.
  const DWORD type = m_pServer->InstallType();
  if (type == 3 && m_pServer->PreviousBuild() < 436) {
    AfxMessageBox(pm::repodialogs::RepoDialogsText(kIdsBuildTooOld).c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
    m_bConversionBlocked = 1;
  }
  CQNBaseApp* app = QNGetBaseApp();
  if (type == 3 && app != nullptr && SameNoCase(app->m_pszAppName, "ardel")) {
    AfxMessageBox(pm::repodialogs::RepoDialogsText(kIdsConvertFirst).c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
    m_bConversionBlocked = 1;
  }
  if (type == 7) {
    AfxMessageBox(pm::repodialogs::RepoDialogsText(kIdsAlreadyConverted).c_str(),
                  MB_OK | MB_ICONINFORMATION);
    m_bConversionBlocked = 1;
  }
  // Comes after the checks above because it ends in UpdateControls, which reads
  // m_bConversionBlocked.
  FillDatabaseList();
  // A choice made by FillDatabaseList is not for the user to change here. The Oracle form sets the
  // list's state again in its own UpdateControls.
  if (m_listDatabases.GetCurSel() >= 0) m_listDatabases.EnableWindow(FALSE);
  // The advanced part is what lies below the separator line. With the window's bottom at 500 and
  // the line's at 380 its height is 120. It is measured before the first Lengthen, while the
  // window still has its full size, and never becomes negative.
  if (CWnd* line = GetDlgItem(kIdAdvancedLine)) {
    RECT lineRect{}, window{};
    line->GetWindowRect(&lineRect);
    GetWindowRect(&window);
    m_nAdvancedHeight = std::max<int>(0, window.bottom - lineRect.bottom);
  }
  if (m_pConvert != nullptr && m_pConvert->IsWindowEnabled()) {
    // Conversion is preselected unless the repository can be updated as well: type 2 starts
    // checked, type 3 with a selected repository starts unchecked. UpdateControls has to follow,
    // since the button and status texts depend on this check.
    m_pConvert->SetCheck(m_hSelectedRepository != 0 && (type & 1) != 0 ? 0 : 1);
    if (m_pRemoveAfter != nullptr) m_pRemoveAfter->SetCheck(0);
    UpdateControls();
  } else {
    // With nothing to convert the dialog opens collapsed, and the caption is set to match, because
    // the caption is the only record of that state.
    Lengthen(-m_nAdvancedHeight);
    if (m_pAdvanced != nullptr)
      m_pAdvanced->SetWindowText(pm::repodialogs::RepoDialogsText(kIdsAdvancedShow).c_str());
    UpdateControls();
  }
  if (m_pProgress != nullptr) m_pProgress->ShowWindow(SW_HIDE);
  return TRUE;
}

// Rebuilds the list, the marks and the selection from the server's tables. Both tables are read
// again only when m_hDatabases is 0; otherwise the held ones are shown anew. It ends in
// UpdateControls on each path, so callers need not call it themselves.
void CQNRepositoryMgrDlg::FillDatabaseList() {
  if (m_hDatabases == 0) {
    m_hDatabases = m_pServer->Databases();
    m_hAutoResize = m_pServer->AutoResize();
  }
  if (m_hDatabases == 0) {
    UpdateControls();
    return;
  }
  const bool informix = IsInformix();
  m_nNameColumn = Column(m_hDatabases, "name");
  m_nSizeColumn = Column(m_hDatabases, informix ? "size" : "db_size");
  std::string defaultDatabase;
  if (informix) {
    defaultDatabase = m_pServer->DefaultDatabase();
    // Cuts the name at "@": "sales@host" becomes "sales". Without an "@" find gives npos and the
    // whole name stays.
    defaultDatabase = defaultDatabase.substr(0, defaultDatabase.find('@'));
    m_strDatabaseName = defaultDatabase;
    m_hSelectedRepository = m_pServer->FindRepository(m_strDatabaseName);
    if (m_pDatabaseName != nullptr)
      m_pDatabaseName->SetWindowText(
          (m_strDatabaseName +
           (m_hSelectedRepository != 0 ? pm::repodialogs::RepoDialogsText(kIdsRepositoryMark) : ""))
              .c_str());
  } else {
    m_listDatabases.Clear();
  }
  m_nRepositoryCount = 0;
  const std::string current = m_pServer->CurrentDatabase();
  const std::string previous = m_pServer->PreviousDatabase();
  const LONG build = m_pServer->PreviousBuild();
  const DWORD rows = rtm_get_nrows(m_hDatabases);
  for (DWORD i = 0; i < rows; ++i) {
    const HRTMROW row = rtm_nth_row(m_hDatabases, i);
    std::string shown =
        pm::platform::TrimRight(Cell(m_hDatabases, m_nNameColumn, row), pm::platform::kWhiteSpace);
    const std::string name = shown;
    if (informix && SameNoCase(name, defaultDatabase))
      m_nDatabaseSize = std::atol(Cell(m_hDatabases, m_nSizeColumn, row).c_str());
    bool marked = false;
    // A database whose create failed may already be named as the current one. It is neither marked
    // nor counted as a repository, so that the create can be tried again.
    if (!name.empty() && name == current && name != m_strUnfinished) {
      ++m_nRepositoryCount;
      marked = true;
      shown += pm::repodialogs::RepoDialogsText(kIdsRepositoryMark);
    } else if (!name.empty() && name == previous) {
      // The mark depends on the same build limit that OnInitDialog uses: 436 and above get the
      // first text, 435 and below the second.
      shown += pm::repodialogs::RepoDialogsText(build >= 436 ? kIdsVersion302Mark
                                                             : kIdsBeforeVersion302Mark);
      ++m_nRepositoryCount;
      marked = true;
    }
    if (!informix) {
      const int item = m_listDatabases.AddRow(shown, row);
      const bool unfinished = !m_strUnfinished.empty() && name == m_strUnfinished;
      // The unfinished database is selected although it has no mark. If several rows qualify, the
      // last one read is selected.
      if ((marked || unfinished) && item >= 0) m_listDatabases.SetCurSel(item);
    }
  }
  // With no repository to point at, the entry matching the master database's name is offered as
  // the starting choice; if there is none, the list stays unselected.
  if (!informix && m_listDatabases.GetCurSel() < 0) {
    const int item = pm::repodialogs::FindPrefix(m_listDatabases, m_pServer->MasterDatabase());
    if (item >= 0) m_listDatabases.SetCurSel(item);
  }
  UpdateControls();
}

// Recomputes the selection and sets the controls from it, so it must run after a change of the
// selection, the Convert box or the caption of the Advanced button. It overwrites the status text:
// a handler that wants to show its own must write it afterwards.
void CQNRepositoryMgrDlg::UpdateControls() {
  const bool informix = IsInformix();
  // Informix always counts as having a selection, because its database is fixed and
  // m_strDatabaseName was set by FillDatabaseList.
  bool selection = informix;
  if (!informix) {
    m_strDatabaseName.clear();
    m_nDatabaseSize = 0;
    m_hSelectedRepository = 0;
    if (const HRTMROW row = m_listDatabases.SelectedRow(); row != 0) {
      selection = true;
      m_strDatabaseName =
          pm::platform::TrimRight(Cell(m_hDatabases, row, "name"), pm::platform::kWhiteSpace);
      m_nDatabaseSize = std::atol(Cell(m_hDatabases, m_nSizeColumn, row).c_str());
      m_hSelectedRepository = m_pServer->FindRepository(m_strDatabaseName);
    }
  } else {
    m_hSelectedRepository = m_pServer->FindRepository(m_strDatabaseName);
  }
  // Whatever a failed create left behind is not treated as a repository: the code below then takes
  // the create branch and Delete is disabled.
  if (!m_strUnfinished.empty() && m_strDatabaseName == m_strUnfinished) m_hSelectedRepository = 0;
  bool update = false, convert = false, blocked = false;
  // The expanded state is read from the caption: "<<" within its first 15 characters means
  // expanded.
  const bool expanded = m_pAdvanced != nullptr &&
                        m_pAdvanced->GetWindowText().substr(0, 15).find("<<") != std::string::npos;
  const bool autoExtensible = m_hAutoResize != 0 && IsDatabaseAutoExtensible();
  const std::string label = Lower(m_pServer->DatabaseLabel());
  std::string description;
  DescribeDatabase(description);
  std::string button = pm::repodialogs::RepoDialogsText(kIdsCreateButton);
  std::string status;
  if (m_hSelectedRepository != 0) {
    switch (m_pServer->InstallType()) {
      case 1:
        update = true;
        break;
      case 2:
        convert = true;
        break;
      case 3:
        update = convert = true;
        break;
      case 7:
        update = true;
        break;
      default:
        break;
    }
    // A blocked conversion also disables the main button, even for type 3, where an update would
    // otherwise be possible.
    if (convert && m_bConversionBlocked != 0) {
      convert = false;
      blocked = true;
    }
  } else if (m_nRepositoryCount != 0 && selection) {
    status = Text(kIdsAlreadyExists, description);
    blocked = true;
  } else if (autoExtensible) {
    status = Text(kIdsClickCreateAutoExtensible, description, label);
  } else if (!IsDatabaseTooSmall()) {
    status = Text(kIdsClickCreate, description, label);
  } else if (selection) {
    status = pm::platform::FormatPrintf(pm::repodialogs::RepoDialogsText(kIdsSpaceTooSmall).c_str(),
                                        description.c_str(), kMinimumMB, label.c_str());
    blocked = true;
  } else {
    status = Text(kIdsSelectSpace, label);
    blocked = true;
  }
  // The two options that belong to a conversion are enabled only when Convert is both offered and
  // checked, so the offer is settled before the check is read.
  const bool convertOffered = convert && !blocked;
  if (m_pConvert != nullptr) m_pConvert->EnableWindow(convertOffered);
  const bool converting = convertOffered && m_pConvert != nullptr && m_pConvert->GetCheck() != 0;
  if (m_pMoveLibraries != nullptr) m_pMoveLibraries->EnableWindow(converting);
  if (m_pRemoveAfter != nullptr) m_pRemoveAfter->EnableWindow(converting);
  if (convert && m_pConvert != nullptr && m_pConvert->GetCheck() != 0) {
    button = pm::repodialogs::RepoDialogsText(kIdsConvertButton);
    // The status is still empty here when a repository is selected; the create branches above have
    // already set theirs.
    if (status.empty()) status = Text(kIdsClickConvert, m_strDatabaseName);
  } else if (update) {
    button = pm::repodialogs::RepoDialogsText(kIdsUpdateButton);
    if (status.empty()) status = Text(kIdsClickUpdate, m_strDatabaseName);
  } else if (status.empty()) {
    status = Text(kIdsClickCreate, description, label);
  }
  const bool previousExists = !m_pServer->PreviousDatabase().empty();
  if (m_pCreate != nullptr) {
    m_pCreate->SetWindowText(button.c_str());
    m_pCreate->EnableWindow(!blocked);
  }
  if (m_pDelete != nullptr) m_pDelete->EnableWindow(m_hSelectedRepository != 0);
  // Stays enabled while the part is expanded, even when the previous database is gone, so that the
  // user can still collapse it.
  if (m_pAdvanced != nullptr) m_pAdvanced->EnableWindow(previousExists || expanded);
  if (m_pRemoveOld != nullptr) m_pRemoveOld->EnableWindow(previousExists);
  if (m_pStatus != nullptr) m_pStatus->SetWindowText(status.c_str());
}

// Gives, for example, "Database: sales Size: 40 MB", with "*" added when the space is too small.
// IsDatabaseTooSmall is virtual, so in the Oracle form a small index tablespace adds the star as
// well.
void CQNRepositoryMgrDlg::DescribeDatabase(std::string& text) {
  text = pm::platform::FormatPrintf("%s: %s %s: %ld MB", m_pServer->DatabaseLabel().c_str(),
                                    m_strDatabaseName.c_str(), m_pServer->SizeLabel().c_str(),
                                    static_cast<long>(m_nDatabaseSize));
  if (IsDatabaseTooSmall()) text += "*";
}

bool CQNRepositoryMgrDlg::IsDatabaseTooSmall() { return m_nDatabaseSize < kMinimumMB; }

// The first row whose trimmed name matches, ignoring case, decides; a name without a row cannot
// grow.
bool CQNRepositoryMgrDlg::IsDatabaseAutoExtensible() {
  if (m_strDatabaseName.empty() || m_hAutoResize == 0) return false;
  const DWORD rows = rtm_get_nrows(m_hAutoResize);
  for (DWORD i = 0; i < rows; ++i) {
    const HRTMROW row = rtm_nth_row(m_hAutoResize, i);
    if (SameNoCase(pm::platform::Trim(Cell(m_hAutoResize, row, "name"), pm::platform::kWhiteSpace),
                   m_strDatabaseName))
      return std::atol(Cell(m_hAutoResize, row, "autoextend").c_str()) != 0;
  }
  return false;
}

// Called before and after each long operation. Nothing is done unless the box is checked, and the
// command's result table is deleted unread.
void CQNRepositoryMgrDlg::TruncateLogIfChecked() {
  if (m_pTruncate == nullptr || m_pTruncate->GetCheck() == 0) return;
  if (CQNBaseApp* app = QNGetBaseApp()) app->DisplayStatus("");
  if (HRTM table = m_pServer->RunCommand(kCmdTruncateLog, m_strDatabaseName)) rtm_delete(table);
}

// Virtual so that the Oracle form can pass a longer name. It writes the new handle straight into
// m_hSelectedRepository.
TVRRC CQNRepositoryMgrDlg::CreateRepository(BYTE* flags) {
  return m_pServer->Create(m_strDatabaseName, &m_hSelectedRepository, flags);
}

LONG CQNRepositoryMgrDlg::CountActiveSessions() {
  if (m_hSelectedRepository == 0) return 0;
  LONG count = 0;
  if (HRTM table =
          m_pServer->RunCommand(kCmdSessions, m_pServer->RepositoryName(m_hSelectedRepository))) {
    const DWORD rows = rtm_get_nrows(table);
    // The count is taken from the last row of the result.
    if (rows > 0)
      count = std::atol(Cell(table, rtm_nth_row(table, rows - 1), "num_sessions").c_str());
    rtm_delete(table);
  }
  CQNBaseApp* app = QNGetBaseApp();
  // The host's own session is not counted when it is in a repository: 3 reported sessions become
  // 2.
  if (app != nullptr && app->GetCurrentRepository() != 0) --count;
  return count;
}

// Updates the selected repository or creates a new one, with a conversion after it when checked.
// The update path always closes the dialog; the create path closes it on success and otherwise
// refills the list for another try.
void CQNRepositoryMgrDlg::OnCreateRepository() {
  LibraryResources resources;
  if (!m_pServer->IsConnectionAlive()) {
    // The server went away since the list was read (a restart): connect
    // again with the same login and read the list afresh; the action goes
    // on only when the same choice still stands and is still offered.
    const std::string chosen = m_strDatabaseName;
    // The handle belongs to the lost connection, so it is dropped before the new one is made;
    // FillDatabaseList finds it again.
    m_hSelectedRepository = 0;
    m_nResult = m_pServer->Reconnect();
    if (m_nResult != 0) return;
    // Zero makes FillDatabaseList read both tables through the new connection.
    m_hDatabases = 0;
    m_hAutoResize = 0;
    m_bConversionBlocked = 0;
    FillDatabaseList();
    if (!IsInformix() && !chosen.empty()) {
      for (int i = 0; i < m_listDatabases.GetCount(); ++i) {
        std::string line;
        m_listDatabases.GetLBText(i, line);
        // A line is the bare name or the name followed by a mark, so the chosen name must match
        // whole or be followed by a space: "sales" matches "sales (x)" but not "sales2".
        if (line == chosen || line.rfind(chosen + " ", 0) == 0) m_listDatabases.SetCurSel(i);
      }
      // Selecting an item from code sends no CBN_SELCHANGE, so the controls have to be brought up
      // to date by hand.
      UpdateControls();
    }
    if (m_strDatabaseName != chosen || m_pCreate == nullptr || !m_pCreate->IsWindowEnabled())
      return;
  }
  CQNBaseApp* app = QNGetBaseApp();
  BYTE flags[4] = {};
  bool any = false;
  // Files 1 to 4 fill flags 0 to 3: with only "QNMD2_A.dat" present the flags are 0, 1, 0, 0. When
  // none is present the server gets null instead of four zeros.
  for (int i = 1; i <= 4; ++i) {
    flags[i - 1] = m_pServer->MetadataFileExists(i) ? 1 : 0;
    any = any || flags[i - 1] != 0;
  }
  BYTE* productFlags = any ? flags : nullptr;
  const DWORD type = m_pServer->InstallType();
  const bool converting = m_pConvert != nullptr && m_pConvert->GetCheck() != 0;
  const bool moveLibraries = m_pMoveLibraries != nullptr && m_pMoveLibraries->GetCheck() != 0;
  const bool removeAfter = m_pRemoveAfter != nullptr && m_pRemoveAfter->GetCheck() != 0;
  // Type 3 means there is also a repository that can be updated, so the conversion needs a
  // confirmation, with No as the default button. Nothing has been changed at this point.
  if (converting && type == 3 &&
      Ask(pm::repodialogs::RepoDialogsText(kIdsConfirmConvert),
          MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
    return;
  // Shared by the update and create paths. Each step starts the progress bar from 0, and the old
  // tables are removed only after the conversion has run.
  auto convert = [&] {
    if (m_pProgress != nullptr) m_pProgress->SetPos(0);
    m_pServer->ConvertTo40(moveLibraries, true);
    if (removeAfter) {
      if (m_pProgress != nullptr) m_pProgress->SetPos(0);
      m_pServer->RemoveObsoleteTables(nullptr);
    }
  };
  // Taken for the odd types 1, 3 and 7. A selected repository of type 2 has nothing to update and
  // goes on to the create path below.
  if (m_hSelectedRepository != 0 && (type & 1) != 0) {
    if (app != nullptr) app->BeginExtendedProcess(m_pStatus, m_pProgress);
    TruncateLogIfChecked();
    TVRRC rc = m_pServer->Update(m_hSelectedRepository, productFlags);
    // A result of 1 counts as success here, so the dialog closes with IDOK and m_nResult is 0.
    if (rc == 1) rc = 0;
    m_nResult = rc;
    if (converting) {
      // ConvertTo40 is given no repository, so the host's current one is set first.
      if (app != nullptr) app->SetCurrentRepository(m_hSelectedRepository, 0);
      convert();
    }
    TruncateLogIfChecked();
    if (app != nullptr) app->EndExtendedProcess();
    if (rc == 0) {
      if (app != nullptr) app->SetInitializationState(1);
      EndDialog(IDOK);
    } else {
      if (app != nullptr) app->SetInitializationState(0);
      AfxMessageBox(pm::repodialogs::RepoDialogsText(kIdsUpdateFailed).c_str(),
                    MB_OK | MB_ICONINFORMATION);
      // Closing with IDCANCEL makes RunRepositoryManager answer 1, not the code kept in m_nResult.
      EndDialog(IDCANCEL);
    }
    return;
  }
  // With growth information from the server the size does not stop a create here; without it, a
  // database below the minimum is refused. An empty name is refused in both cases.
  if (m_hAutoResize == 0 && (IsDatabaseTooSmall() || m_strDatabaseName.empty())) {
    Beep();
    return;
  }
  if (m_strDatabaseName.empty()) {
    Beep();
    return;
  }
  // A non-zero answer means that the host will not leave its current repository; the handler then
  // returns before the server is touched.
  if (app != nullptr && app->SetCurrentRepository(0, 0) != 0) return;
  if (app != nullptr) app->BeginExtendedProcess(m_pStatus, m_pProgress);
  if (m_pProgress != nullptr) m_pProgress->SetPos(0);
  TruncateLogIfChecked();
  const std::string name = m_strDatabaseName;
  const TVRRC rc = CreateRepository(productFlags);
  // The handle from the create is closed and given up, even after a failure, and the repository is
  // then looked up by name in the refreshed list, so that the dialog and the host use the listed
  // object.
  if (m_hSelectedRepository != 0) m_pServer->CloseAndDrop(m_hSelectedRepository);
  m_hSelectedRepository = 0;
  m_pServer->RefreshRepositoryList();
  m_hSelectedRepository = m_pServer->FindRepository(name);
  if (app != nullptr) app->SetCurrentRepository(m_hSelectedRepository, 0);
  if (rc == 0 && converting) convert();
  TruncateLogIfChecked();
  if (app != nullptr) app->EndExtendedProcess();
  m_nResult = rc;
  if (rc == 0) {
    m_strUnfinished.clear();
    EndDialog(IDOK);
    return;
  }
  // From here FillDatabaseList selects this database without marking it, and UpdateControls offers
  // the create again. The name is cleared once a create succeeds.
  m_strUnfinished = name;
  if (app != nullptr) app->SetInitializationState(1);
  m_bConversionBlocked = 0;
  // Enough to have both tables read again, since FillDatabaseList reads the growth table along
  // with the list.
  m_hDatabases = 0;
  FillDatabaseList();
}

void CQNRepositoryMgrDlg::OnDeleteRepository() {
  LibraryResources resources;
  if (m_hSelectedRepository == 0) {
    Beep();
    return;
  }
  // Copied because FillDatabaseList below rewrites m_strDatabaseName, while the final message
  // still needs the deleted name.
  const std::string name = m_strDatabaseName;
  const LONG sessions = CountActiveSessions();
  const std::string question = sessions != 0 ? Text(kIdsActiveSessions, "Quillon", name)
                                             : Text(kIdsConfirmDelete, "Quillon", name);
  // With sessions counted, No is the default button, so a quick Enter does not delete a repository
  // in use.
  const UINT type = MB_YESNO | MB_ICONQUESTION | (sessions != 0 ? MB_DEFBUTTON2 : 0);
  if (Ask(question, type) != IDYES) return;
  CQNBaseApp* app = QNGetBaseApp();
  // The host must leave the repository first; one that keeps models of it
  // open refuses, and nothing is deleted under them.
  if (app != nullptr && m_hSelectedRepository == app->GetCurrentRepository() &&
      app->SetCurrentRepository(0, 0) != 0)
    return;
  if (app != nullptr) app->BeginExtendedProcess(m_pStatus, m_pProgress);
  TruncateLogIfChecked();
  const TVRRC rc = m_pServer->Delete(m_hSelectedRepository);
  // The master information is read again before the lists, which are built from it; this happens
  // after a failed delete too.
  m_pServer->Refresh();
  m_pServer->RefreshRepositoryList();
  TruncateLogIfChecked();
  if (app != nullptr) app->EndExtendedProcess();
  m_bConversionBlocked = 0;
  m_hDatabases = 0;
  m_hAutoResize = 0;
  FillDatabaseList();
  std::string status;
  if (rc == 0) {
    status = Text(kIdsDeleted, name) + "\n\n" + Text(kIdsSelectSpace, m_pServer->DatabaseLabel());
  } else {
    status = Text(kIdsDeleteFailed, name);
    Beep();
  }
  // Written last because UpdateControls, run by FillDatabaseList, has just put its own status
  // there.
  if (m_pStatus != nullptr) m_pStatus->SetWindowText(status.c_str());
}

void CQNRepositoryMgrDlg::OnRemoveOldTables() {
  LibraryResources resources;
  const UINT question = m_pServer->InstallType() == 3 ? 30181 : 30180;
  if (Ask(pm::repodialogs::RepoDialogsText(question), MB_YESNO | MB_ICONQUESTION) == IDYES) {
    CQNBaseApp* app = QNGetBaseApp();
    // True when there is no host, when the selected repository is not its current one, or when the
    // host has agreed to leave it. The order of the tests means the host is asked only if needed.
    const bool left = app == nullptr || m_hSelectedRepository != app->GetCurrentRepository() ||
                      app->SetCurrentRepository(0, 0) == 0;
    if (left) {
      if (app != nullptr) app->BeginExtendedProcess(m_pStatus, m_pProgress);
      TruncateLogIfChecked();
      const std::string master = m_pServer->MasterDatabase();
      m_pServer->RemoveObsoleteTables(master.c_str());
      m_pServer->Refresh();
      m_pServer->RefreshRepositoryList();
      TruncateLogIfChecked();
      if (app != nullptr) app->EndExtendedProcess();
      m_hDatabases = 0;
      // Cleared before the refill because UpdateControls reads the Convert check to choose the
      // button and status texts.
      for (CButton* box : {m_pConvert, m_pRemoveAfter, m_pMoveLibraries})
        if (box != nullptr) box->SetCheck(0);
    }
  }
  // Also runs after a No; m_hDatabases is then unchanged and the held table is shown again.
  FillDatabaseList();
}

void CQNRepositoryMgrDlg::OnAdvanced() {
  LibraryResources resources;
  if (m_pAdvanced == nullptr) return;
  if (m_pAdvanced->GetWindowText().substr(0, 15).find("<<") != std::string::npos) {
    Lengthen(-m_nAdvancedHeight);
    m_pAdvanced->SetWindowText(pm::repodialogs::RepoDialogsText(kIdsAdvancedShow).c_str());
  } else {
    Lengthen(m_nAdvancedHeight);
    m_pAdvanced->SetWindowText(pm::repodialogs::RepoDialogsText(kIdsAdvancedHide).c_str());
  }
  // Follows the caption change, since UpdateControls reads the expanded state from the caption.
  UpdateControls();
}

const pm::platform::ui::MessageMap* CQNRepositoryMgrDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  // Built on the first call and kept for all dialogs of the class. A click on Convert goes to the
  // same handler as a new selection, because both change what the main button offers.
  static const pm::platform::ui::MessageMap map{
      CQNDialog::GetMessageMap(),
      {OnControlEntry(kIdDatabases, CBN_SELCHANGE, &CQNRepositoryMgrDlg::OnSelChange),
       OnControlEntry(kIdCreate, BN_CLICKED, &CQNRepositoryMgrDlg::OnCreateRepository),
       OnControlEntry(kIdDelete, BN_CLICKED, &CQNRepositoryMgrDlg::OnDeleteRepository),
       OnControlEntry(kIdRemoveOld, BN_CLICKED, &CQNRepositoryMgrDlg::OnRemoveOldTables),
       OnControlEntry(kIdConvert, BN_CLICKED, &CQNRepositoryMgrDlg::OnSelChange),
       OnControlEntry(kIdAdvanced, BN_CLICKED, &CQNRepositoryMgrDlg::OnAdvanced)}};
  return &map;
}

// --- The Oracle form ---

CQNOraRepositoryMgrDlg::CQNOraRepositoryMgrDlg(CWnd* parent)
    : CQNRepositoryMgrDlg(parent, kTemplateOracle) {}

CQNOraRepositoryMgrDlg::~CQNOraRepositoryMgrDlg() {
  // This table came from RunCommand and so belongs to the dialog, unlike the two lists that the
  // server object owns.
  if (m_hRoles != 0) rtm_delete(m_hRoles);
}

void CQNOraRepositoryMgrDlg::AttachControls() {
  CQNRepositoryMgrDlg::AttachControls();
  m_listIndex.SubclassDlgItem(kIdIndex, this);
  m_listRoles.SubclassDlgItem(kIdRoles, this);
  if (CQNBaseApp* app = QNGetBaseApp(); app != nullptr && app->m_fontNormal != nullptr) {
    m_listIndex.SetFont(app->m_fontNormal);
    m_listRoles.SetFont(app->m_fontNormal);
  }
}

// Fills the index and role lists, then lets the base fill the table list. The base step comes late
// because it calls the overridden UpdateControls, which reads the index selection made here.
void CQNOraRepositoryMgrDlg::FillDatabaseList() {
  m_hSelectedRepository = m_pServer->FindRepository(m_pServer->CurrentDatabase());
  m_strIndexTablespace = m_hSelectedRepository != 0
                             ? m_pServer->IndexTablespace(m_hSelectedRepository)
                             : std::string();
  if (m_hDatabases == 0) m_hDatabases = m_pServer->Databases();
  // Read here explicitly: m_hDatabases is already set when the base runs, so the base would skip
  // reading the growth table.
  m_hAutoResize = m_pServer->AutoResize();
  m_listIndex.Clear();
  const int nameColumn = Column(m_hDatabases, "name");
  if (m_hDatabases != 0) {
    const DWORD rows = rtm_get_nrows(m_hDatabases);
    for (DWORD i = 0; i < rows; ++i) {
      const HRTMROW row = rtm_nth_row(m_hDatabases, i);
      const std::string name =
          pm::platform::TrimRight(Cell(m_hDatabases, nameColumn, row), pm::platform::kWhiteSpace);
      const int item = m_listIndex.AddRow(name, row);
      if (item >= 0 && name == m_strIndexTablespace) m_listIndex.SetCurSel(item);
    }
  }
  // The old result is deleted before a new one is asked for. The role list still holds its rows
  // until the Clear below, so nothing may read a selected role row in between.
  if (m_hRoles != 0) rtm_delete(m_hRoles);
  m_hRoles = m_pServer->RunCommand(kCmdRoles, {});
  m_listRoles.Clear();
  if (m_hRoles != 0) {
    m_nRoleColumn = Column(m_hRoles, "ROLE");
    const DWORD rows = rtm_get_nrows(m_hRoles);
    for (DWORD i = 0; i < rows; ++i) {
      const HRTMROW row = rtm_nth_row(m_hRoles, i);
      m_listRoles.AddRow(
          pm::platform::TrimRight(Cell(m_hRoles, m_nRoleColumn, row), pm::platform::kWhiteSpace),
          row);
    }
    // The sorted list places it among the others.
    m_listRoles.AddRow("PUBLIC", 0);
  }
  CQNRepositoryMgrDlg::FillDatabaseList();
  // Some role is thus chosen from the start; if the query gave no table the list is empty and the
  // role name stays empty.
  if (m_listRoles.GetCount() > 0) m_listRoles.SetCurSel(0);
}

// The index name and size are set before the base runs, because the base calls DescribeDatabase,
// IsDatabaseTooSmall and IsDatabaseAutoExtensible, whose overrides here use both.
void CQNOraRepositoryMgrDlg::UpdateControls() {
  m_strIndexTablespace.clear();
  m_nIndexSize = 0;
  if (const HRTMROW row = m_listIndex.SelectedRow(); row != 0) {
    m_strIndexTablespace =
        pm::platform::TrimRight(Cell(m_hDatabases, row, "name"), pm::platform::kWhiteSpace);
    // The fraction is cut off, so "12.7" counts as 12 MB.
    m_nIndexSize = static_cast<LONG>(std::atof(Cell(m_hDatabases, row, "db_size").c_str()));
  }
  CQNRepositoryMgrDlg::UpdateControls();
  // Once a repository exists the tablespace choice is fixed. The index list opens only for a new
  // repository and after a table tablespace has been chosen.
  const bool noRepository = m_nRepositoryCount <= 0;
  m_listDatabases.EnableWindow(noRepository);
  if (CWnd* label = GetDlgItem(kIdTableLabel)) label->EnableWindow(noRepository);
  const bool index = m_hSelectedRepository == 0 && noRepository && !m_strDatabaseName.empty();
  m_listIndex.EnableWindow(index);
  if (CWnd* label = GetDlgItem(kIdIndexLabel)) label->EnableWindow(index);
}

void CQNOraRepositoryMgrDlg::DescribeDatabase(std::string& text) {
  std::string base;
  CQNRepositoryMgrDlg::DescribeDatabase(base);
  if (!m_strIndexTablespace.empty()) {
    text = pm::platform::FormatPrintf(pm::repodialogs::RepoDialogsText(kIdsTableIndexSizes).c_str(),
                                      base.c_str(), m_pServer->DatabaseLabel().c_str(),
                                      m_strIndexTablespace.c_str(), m_pServer->SizeLabel().c_str(),
                                      static_cast<long>(m_nIndexSize));
    if (m_nIndexSize < kMinimumMB) text += "*";
  } else {
    // With no index tablespace chosen, the same description fills both places of the text, as the
    // indexes then go where the tables go.
    text = pm::platform::FormatPrintf(pm::repodialogs::RepoDialogsText(kIdsTableIndex).c_str(),
                                      base.c_str(), base.c_str());
  }
}

// A missing index choice does not count as too small: CreateRepository then uses the table
// tablespace for both.
bool CQNOraRepositoryMgrDlg::IsDatabaseTooSmall() {
  return m_nDatabaseSize < kMinimumMB ||
         (!m_strIndexTablespace.empty() && m_nIndexSize < kMinimumMB);
}

bool CQNOraRepositoryMgrDlg::Grows(const std::string& name) {
  if (name.empty() || m_hAutoResize == 0) return false;
  const DWORD rows = rtm_get_nrows(m_hAutoResize);
  for (DWORD i = 0; i < rows; ++i) {
    const HRTMROW row = rtm_nth_row(m_hAutoResize, i);
    if (SameNoCase(pm::platform::Trim(Cell(m_hAutoResize, row, "name"), pm::platform::kWhiteSpace),
                   name))
      return std::atol(Cell(m_hAutoResize, row, "autoextend").c_str()) != 0;
  }
  return false;
}

// Both tablespaces must be able to grow. If the tables' one grows but no index is chosen, the
// answer is false and the size test decides.
bool CQNOraRepositoryMgrDlg::IsDatabaseAutoExtensible() {
  return Grows(m_strDatabaseName) && !m_strIndexTablespace.empty() && Grows(m_strIndexTablespace);
}

// Packs the choices into one name, such as "USERS;INDX;PUBLIC". The index part is the chosen
// tablespace, else the one the selected repository already uses, else the table tablespace; with
// no role selected the name ends in a semicolon.
TVRRC CQNOraRepositoryMgrDlg::CreateRepository(BYTE* flags) {
  std::string index = m_strIndexTablespace;
  if (index.empty() && m_hSelectedRepository != 0)
    index = m_pServer->IndexTablespace(m_hSelectedRepository);
  if (index.empty()) index = m_strDatabaseName;
  std::string role;
  if (const int item = m_listRoles.GetCurSel(); item >= 0) m_listRoles.GetLBText(item, role);
  const std::string name = m_strDatabaseName + ";" + index + ";" + role;
  return m_pServer->Create(name, &m_hSelectedRepository, flags);
}

// Puts the Oracle checks in front of OnCreateRepository. They apply when a repository is already
// selected; a new one goes straight on.
void CQNOraRepositoryMgrDlg::OnOraCreateRepository() {
  LibraryResources resources;
  if (m_hSelectedRepository != 0) {
    const std::string owner = m_pServer->Owner(m_hSelectedRepository);
    const std::string user = m_pServer->LoggedUser(m_hSelectedRepository);
    // Owner and user are compared exactly, case included.
    if (owner != user) {
      AfxMessageBox(Text(kIdsOnlyOwnerUpdates, owner, user).c_str(), MB_OK | MB_ICONSTOP);
      return;
    }
    if (m_nRepositoryCount > 0 && !m_pServer->IsDatabaseOwner() &&
        Ask(pm::repodialogs::RepoDialogsText(kIdsNoDbaRole), MB_YESNO | MB_ICONSTOP) != IDYES)
      return;
    std::string role;
    if (const int item = m_listRoles.GetCurSel(); item >= 0) m_listRoles.GetLBText(item, role);
    // Set before the handler goes on, because Update takes no role; a create gets the role through
    // its name instead.
    m_pServer->SetRoleName(m_hSelectedRepository, role);
  }
  OnCreateRepository();
}

const pm::platform::ui::MessageMap* CQNOraRepositoryMgrDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  // Create is mapped again here, to the handler that makes the checks and then calls
  // OnCreateRepository itself.
  static const pm::platform::ui::MessageMap map{
      CQNRepositoryMgrDlg::GetMessageMap(),
      {OnControlEntry(kIdIndex, CBN_SELCHANGE, &CQNOraRepositoryMgrDlg::OnSelChange),
       OnControlEntry(kIdCreate, BN_CLICKED, &CQNOraRepositoryMgrDlg::OnOraCreateRepository)}};
  return &map;
}

namespace pm::repodialogs {
TVRRC RunRepositoryManager(CWnd* parent, int mode) {
  std::unique_ptr<CQNRepositoryMgrDlg> dialog;
  // A server made by the factory is asked for its kind and dropped at once; the dialog makes its
  // own. The kind has to be known first because it decides which dialog class, and so which
  // template, is used.
  const int kind = Factory() ? Factory()()->DbmsKind() : QNGetDBMSType();
  if (kind == kDbmsOracle) {
    dialog = std::make_unique<CQNOraRepositoryMgrDlg>(parent);
  } else {
    dialog = std::make_unique<CQNRepositoryMgrDlg>(parent);
  }
  dialog->m_nMode = mode;
  const INT_PTR result = dialog->DoModal();
  // 0 means success. A cancel answers 1, and so does a failed update, which closes the dialog with
  // IDCANCEL; otherwise the code of the last operation is returned.
  return result == IDCANCEL ? 1 : dialog->m_nResult;
}
}  // namespace pm::repodialogs
