/*
 * Lets the user connect, pick a direction, choose a source and a target model and start the run.
 * Refresh is the centre: connecting, changing direction and choosing a model all end there, and it
 * derives labels, enabled buttons and the shared sync direction from the current repository and
 * the radio buttons. Select fills the library and model contexts of one side through a selection
 * dialog, which a filter on the repository limits to one kind of model. The run itself is reached
 * through the host that CurrentSyncRunHost returns.
 */
#include "repository/reposync/repo_sync_dlg.h"

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_frame.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/qn_user.h"
#include "repository/repodialogs/connection_manager.h"
#include "repository/repodialogs/open_dialogs.h"
#include "repository/reposync/repo_sync_app.h"
#include "repository/reposync/sync_run.h"

namespace {

// Null when the running application is of another class; both callers test for that.
CRepoSyncApp* SyncApp() { return dynamic_cast<CRepoSyncApp*>(AfxGetApp()); }

// Leaves the context in the state that Chosen reads as no choice.
void Clear(CQNFactoryContext& context) {
  context.m_strName.clear();
  context.m_nId = 0;
  context.m_nSubObjectId = 0;
  context.SetMasterId(0);
}

bool Chosen(const CQNFactoryContext& context) {
  return context.m_nId != 0 && !context.m_strName.empty();
}

}  // namespace

// Narrows the selection map to the kind of model that Select set as the client filter. Only rows
// of the two model classes can be removed; rows of other classes stay, whatever the list says.
void CSyncSelectDlg::OnMapAttached() {
  auto* repository = dynamic_cast<CSYPluginRepository*>(
      m_hRepository != 0 ? CQNObject::Deref(m_hRepository, kAnyClass) : nullptr);
  if (repository == nullptr || repository->GetClientFilter() == CSYPluginRepository::kAllModels)
    return;
  CString listed;
  // Fills listed with the class ids that the repository offers under the current filter, separated
  // by commas.
  repository->Eval(CQNObject::ContainerClasses, listed, 0);
  std::set<LONG> shown;
  for (std::size_t at = 0; at < listed.size();) {
    // For "12,40" the first pass takes "12" and moves to position 3. The second finds no comma,
    // takes the rest, "40", and sets the position to the end, which stops the loop.
    const std::size_t comma = listed.find(',', at);
    shown.insert(std::atol(listed.substr(at, comma - at).c_str()));
    at = comma == CString::npos ? listed.size() : comma + 1;
  }
  // The models of both kinds; those of the kind not listed leave the map.
  std::set<LONG> models;
  // An id of 0 means that the repository does not know the class, so it is left out of the set.
  for (const char* name : {"XVModel", "002 Model"})
    if (const LONG id = repository->GetClassId(name); id != 0) models.insert(id);
  // Rows are collected first and removed afterwards, so that the walk with Start and Next does not
  // run over a map that is changing.
  std::vector<HRTMROW> hidden;
  for (HRTMROW row = m_map.Start(); row != 0; row = m_map.Next()) {
    const LONG classId = m_map.ClassId(row);
    if (models.count(classId) != 0 && shown.count(classId) == 0) hidden.push_back(row);
  }
  for (HRTMROW row : hidden) m_map.RemoveItem(row);
}

// Null by default. When set, Select calls it with the finished dialog just before showing it, with
// the filter already in force.
void (*CRepoSyncDlg::s_pfnBeforeSelect)(CSelectDgmDlg& dialog) = nullptr;

BOOL CSyncAboutDlg::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  char text[64] = {};
  std::snprintf(text, sizeof text, "Build %ld", static_cast<long>(pm::reposync::kBuildNumber));
  SetDlgItemText(kBuild, text);
  return result;
}

CRepoSyncDlg::CRepoSyncDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

CRepoSyncDlg::~CRepoSyncDlg() = default;

const pm::platform::ui::MessageMap* CRepoSyncDlg::GetMessageMap() const {
  using pm::platform::ui::OnCommandEntry;
  // Built on the first call and chained to the base dialog's map. IDOK is the Sync Now button
  // here, so it leads to OnSyncNow.
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnCommandEntry(kConnect, &CRepoSyncDlg::OnConnect),
       OnCommandEntry(IDOK, &CRepoSyncDlg::OnSyncNow),
       OnCommandEntry(kUpdateProcess, &CRepoSyncDlg::OnDirectionProcess),
       OnCommandEntry(kUpdateData, &CRepoSyncDlg::OnDirectionData),
       OnCommandEntry(kBrowseFrom, &CRepoSyncDlg::OnBrowseFrom),
       OnCommandEntry(kBrowseTo, &CRepoSyncDlg::OnBrowseTo),
       OnCommandEntry(kAbout, &CRepoSyncDlg::OnAbout),
       OnCommandEntry(ID_HELP, &CRepoSyncDlg::OnHelpButton)}};
  return &map;
}

// The two texts live both in members and in controls; Select and ClearSelections change both
// together, so a later exchange in either direction keeps them.
void CRepoSyncDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kFromText, m_strFrom);
  DDX_Text(dx, kToText, m_strTo);
}

BOOL CRepoSyncDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The platform's dialogs have no system menu: the About box is reached
  // with its button.
  if (HICON icon =
          LoadIcon(pm::reposync::ResourceModule(), MAKEINTRESOURCE(pm::reposync::IDI_SYNC));
      icon != nullptr && Dialog() != nullptr) {
    QIcon shown;
    for (int size : {16, 32})
      shown.addPixmap(QPixmap::fromImage(pm::platform::ui::ImageFromIcon(icon, size, size)));
    Dialog()->setWindowIcon(shown);
  }
  // Each path returns FALSE, which tells the framework to leave the focus where it is put here.
  GotoDlgCtrl(GetDlgItem(kConnect));
  CRepoSyncApp* app = SyncApp();
  // If the repository side does not start, no connection is tried and no direction is set.
  if (app == nullptr || !app->InitializeRepositorySide(this)) return FALSE;
  app->ConnectAtStartup();
  // Shows whether the command line's connection succeeded; if not, the connection manager opens
  // below.
  Refresh();
  // A nonzero exit code means that Refresh has refused the user and already ended the dialog.
  // Going on would bring up the connection manager for a closing window.
  if (app->GetExitCode() != 0) return FALSE;
  if (m_bConnected == 0) OnConnect();
  if (app->GetExitCode() != 0) return FALSE;
  // The process model is the default source. The Refresh that follows picks up the button, sets
  // direction 1 and enables browsing if there is a connection.
  CheckRadioButton(kUpdateProcess, kUpdateData, kUpdateProcess);
  Refresh();
  return FALSE;
}

void CRepoSyncDlg::SetLabel(int id, const std::string& text) { SetDlgItemText(id, text.c_str()); }

void CRepoSyncDlg::ClearSelections() {
  Clear(m_FromLibrary);
  Clear(m_FromModel);
  Clear(m_ToLibrary);
  Clear(m_ToModel);
  m_strFrom.clear();
  m_strTo.clear();
  SetDlgItemText(kFromText, "");
  SetDlgItemText(kToText, "");
}

// Can be called at any time, as it works everything out again from the current state. It keeps the
// chosen models only while connected and while the direction is the same as at the previous call.
void CRepoSyncDlg::Refresh() {
  CRepoSyncApp* app = SyncApp();
  const DWORD repository = app != nullptr ? app->GetCurrentRepository() : 0;
  m_bConnected = repository != 0 ? 1 : 0;
  if (m_bConnected != 0) {
    auto* object = dynamic_cast<CQNRepository*>(CQNObject::Deref(repository, kAnyClass));
    CQNUser* user = object != nullptr ? object->GetLoggedInUser() : nullptr;
    // A user who cannot be found is treated like one who is neither owner nor administrator.
    if (user == nullptr || (user->IsDBO() == 0 && user->IsAdmin() == 0)) {
      AfxMessageBox(pm::reposync::LoadSyncString(pm::reposync::IDS_NO_RIGHTS).c_str(),
                    MB_OK | MB_ICONINFORMATION);
      // The program ends with exit code 1 once the dialog is gone.
      app->ExitInstance();
      // Set after ExitInstance, which is fine because main's own call returns the code as it is by
      // then.
      app->SetExitCode(1);
      m_bConnected = 0;
      EndDialog(IDCANCEL);
      return;
    }
  }
  SetDlgItemText(kConnect,
                 pm::reposync::LoadSyncString(m_bConnected != 0 ? pm::reposync::IDS_DISCONNECT
                                                                : pm::reposync::IDS_CONNECT)
                     .c_str());
  // Collects the reasons to drop the selections: no connection, a changed direction or no
  // direction at all.
  bool reset = m_bConnected == 0;
  if (IsDlgButtonChecked(kUpdateProcess) == BST_CHECKED) {
    // Mode and direction are numbered crosswise: mode 2 goes with direction 1, and mode 1 with
    // direction 2. Going from process to data finds mode 2 where 1 is expected, so the selections
    // are dropped, since source and target now need the other kind of model. Clicking the active
    // button again changes nothing.
    if (m_nMode != 2) reset = true;
    m_nMode = 2;
    pm::reposync::SetSyncDirection(1);
    SetLabel(kFromLabel, pm::reposync::LoadSyncString(pm::reposync::IDS_PROCESS_FROM));
    SetLabel(kToLabel, pm::reposync::LoadSyncString(pm::reposync::IDS_DATA_TO_UPDATE));
  } else if (IsDlgButtonChecked(kUpdateData) == BST_CHECKED) {
    if (m_nMode != 1) reset = true;
    m_nMode = 1;
    pm::reposync::SetSyncDirection(2);
    SetLabel(kFromLabel, pm::reposync::LoadSyncString(pm::reposync::IDS_DATA_FROM));
    SetLabel(kToLabel, pm::reposync::LoadSyncString(pm::reposync::IDS_PROCESS_TO_UPDATE));
  } else {
    reset = true;
    m_nMode = 0;
    pm::reposync::SetSyncDirection(0);
    SetLabel(kFromLabel, "Synchronize From:");
    SetLabel(kToLabel, "Update To:");
  }
  const BOOL browse = m_bConnected != 0 && m_nMode != 0;
  if (CWnd* w = GetDlgItem(kBrowseFrom)) w->EnableWindow(browse);
  if (CWnd* w = GetDlgItem(kBrowseTo)) w->EnableWindow(browse);
  // Without the run "&Sync Now!" stays disabled: nothing would be written.
  const bool runnable = pm::reposync::CurrentSyncRunHost().canRun();
  // Needs a library and a model on both sides, each with an id and a name.
  const BOOL sync = runnable && m_bConnected != 0 && Chosen(m_FromLibrary) && Chosen(m_FromModel) &&
                    Chosen(m_ToLibrary) && Chosen(m_ToModel);
  CWnd* syncButton = GetDlgItem(IDOK);
  if (syncButton != nullptr) syncButton->EnableWindow(sync);
  // The button state above was worked out from the old selections, so the button has to be
  // disabled again when they are cleared.
  if (reset) {
    if (syncButton != nullptr) syncButton->EnableWindow(FALSE);
    ClearSelections();
  }
}

// Serves the button under both captions, Connect and Disconnect; Refresh then reads from the
// current repository what came of it.
void CRepoSyncDlg::OnConnect() {
  pm::repodialogs::RunConnectionManager(nullptr, 0);
  Refresh();
}

// The conditions for a run are tested in Refresh, which enables the button, and not repeated here.
void CRepoSyncDlg::OnSyncNow() { pm::reposync::CurrentSyncRunHost().runSynchronization(*this); }

void CRepoSyncDlg::OnDirectionProcess() { Refresh(); }
void CRepoSyncDlg::OnDirectionData() { Refresh(); }
void CRepoSyncDlg::OnBrowseFrom() { Select(true); }
void CRepoSyncDlg::OnBrowseTo() { Select(false); }

void CRepoSyncDlg::OnAbout() {
  CSyncAboutDlg about;
  about.DoModal();
}

void CRepoSyncDlg::OnHelpButton() { OnHelp(); }

void CRepoSyncDlg::Select(bool from) {
  CSyncSelectDlg dialog(nullptr);
  CQNFactoryContext& library = from ? m_FromLibrary : m_ToLibrary;
  CQNFactoryContext& model = from ? m_FromModel : m_ToModel;
  // The dialog works on the members themselves, so the choice outlasts this local dialog.
  dialog.m_pLibraryContext = &library;
  dialog.m_pModelContext = &model;
  dialog.SetQuery(CQNOpenDlg::kUnitsQuery);
  // Null without a repository; the filter steps below are then skipped.
  auto* repository = dynamic_cast<CSYPluginRepository*>(
      dialog.m_hRepository != 0 ? CQNObject::Deref(dialog.m_hRepository, kAnyClass) : nullptr);
  pm::reposync::SetSyncRepository(repository);
  // From: the process model in direction 1, the data model in direction 2;
  // To the other way round.
  const int direction = pm::reposync::SyncDirection();
  const bool processModels = from ? direction == 1 : direction == 2;
  if (repository != nullptr)
    repository->SetClientFilter(processModels ? CSYPluginRepository::kProcessModels
                                              : CSYPluginRepository::kDataModels);
  if (s_pfnBeforeSelect != nullptr) s_pfnBeforeSelect(dialog);
  const INT_PTR result = dialog.DoModal();
  // Restored before the result is tested, so that a cancelled dialog does not leave the repository
  // filtered either.
  if (repository != nullptr) repository->SetClientFilter(CSYPluginRepository::kAllModels);
  if (result != IDOK) return;
  std::string& text = from ? m_strFrom : m_strTo;
  // Library "Sales" and model "Orders" are shown as "Sales\Orders".
  text = library.m_strName + "\\" + model.m_strName;
  SetDlgItemText(from ? kFromText : kToText, text.c_str());
  // Enables Sync Now once this choice completes both sides.
  Refresh();
}
