/*
 * Runs the library's dialogs from menu commands and stands in for the application they talk to.
 * OnCmdMsg looks a command id up in the table and runs its dialog over the main window, and what
 * the dialog produced ends up in fields of the application object for a test to read. The host
 * operations the dialogs call back into go through Answer, which logs the call as text and hands
 * out the next scripted number. A test therefore scripts answers before the dialog runs and reads
 * the log afterwards. Session and window handling are real: SetCurrentRepository starts or resumes
 * a session, and OpenMainWindow loads the frame and its menu.
 */
#include "repository/repodialogs/tests/test_host.h"

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_app.h"
#include "repository/repodialogs/open_dialogs.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/persistence_unit.h"

namespace repodialogs_test {

namespace {

// As the host's open-from-repository entry does: the dialog fills a library
// and a model context, and on OK the application loads the chosen model
// with the chosen subject areas and access.
template <class Dialog>
void RunOpenDialog(CWnd* parent) {
  // Null when the running application is not this host; the dialog is still shown then, but its
  // result is dropped.
  auto* app = dynamic_cast<CTestHostApp*>(QNGetBaseApp());
  CQNFactoryContext* library = QNNewSimpleFactoryContext();
  CQNFactoryContext* model = QNNewSimpleFactoryContext();
  {
    // The dialog holds bare pointers to both contexts, so this inner block ends its life before
    // they are deleted below. The ids for LoadDiagram are read inside the block for the same
    // reason.
    Dialog dialog(parent);
    dialog.m_pLibraryContext = library;
    dialog.m_pModelContext = model;
    const INT_PTR result = dialog.DoModal();
    if (app != nullptr) {
      app->lastOpenResult = result;
      if (result == IDOK)
        app->LoadDiagram(QNFactoryContextGetObjectId(model), dialog.GetSubmodelIds(),
                         static_cast<int>(dialog.GetSubmodelCount()),
                         QNFactoryContextGetObjectId(library), dialog.m_nOpenMode, 0);
    }
  }
  QNDeleteFactoryContext(model);
  QNDeleteFactoryContext(library);
}

}  // namespace

// The table is built on the first call and shared by the whole process. It is returned by mutable
// reference, so an entry added by a caller is seen by every later OnCmdMsg.
std::vector<HostCommand>& HostCommands() {
  // The model browser is the host's own Open: the unit it hands over shows
  // itself before the dialog goes, and the host keeps it.
  static std::vector<HostCommand> commands{
      {kOpenModelCommand, "Open Model",
       [](CWnd* parent) {
         CQNModelDialog dialog(parent);
         auto* app = dynamic_cast<CTestHostApp*>(QNGetBaseApp());
         const INT_PTR result = dialog.DoModal();
         // Stored before the unit is looked at, so a cancelled dialog leaves its result too.
         if (app != nullptr) app->lastOpenResult = result;
         CQNPersistenceUnit* unit = dialog.GetPersistenceUnit();
         if (unit == nullptr) return;
         unit->Display();
         if (app != nullptr) app->openedUnits.push_back(unit);
       }},
      {kOpenDialogCommand, "Open Dialog", [](CWnd* parent) { RunOpenDialog<CQNOpenDlg>(parent); }},
      {kOpenMultiCommand, "Open Subject Areas",
       [](CWnd* parent) { RunOpenDialog<CQNOpenMultiDlg>(parent); }},
      {kSelectModelCommand, "Select Model", [](CWnd* parent) {
         CSelectDgmDlg dialog(parent);
         auto* app = dynamic_cast<CTestHostApp*>(QNGetBaseApp());
         const INT_PTR result = dialog.DoModal();
         if (app == nullptr) return;
         app->lastOpenResult = result;
         // Written on OK only: after a Cancel the path of an earlier selection is still there, so
         // read lastOpenResult first.
         if (result == IDOK) app->lastSelectedPath = dialog.m_strResultPath;
       }}};
  return commands;
}

namespace {

// Joins the numbers with commas and no spaces, so {8005, 0, 1} gives "8005,0,1" and an empty list
// gives "". Tests compare against this exact form.
std::string Args(std::initializer_list<long> values) {
  std::string out;
  for (long v : values) {
    if (!out.empty()) out += ",";
    out += std::to_string(v);
  }
  return out;
}

}  // namespace

CTestHostApp::CTestHostApp() : CQNBaseApp("repodialogs_test_host") {
  // The menu of the main window lives in the test binary's own resources.
  pm::platform::JoinResourceChain(pm::platform::GetOrCreateModule("repodialogs_test"));
}

CTestHostApp::~CTestHostApp() { CloseMainWindow(); }

// Counts the logged calls that start with the prefix. "IsReadOnly" matches both IsReadOnlySession
// and IsReadOnlyClient; add the bracket, as in "LoadDiagram(", to count one operation.
int CTestHostApp::Count(const std::string& prefix) const {
  int n = 0;
  for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

// Clears the log, the script and the status texts only; openModels, openAccess, openedUnits and
// the last results stay as they are.
void CTestHostApp::Forget() {
  calls.clear();
  answers.clear();
  statusTexts.clear();
}

// The call is logged before the script is consulted, so unscripted calls show up as well. Answers
// are used up in order: with 1 scripted twice for a name, three calls answer 1, 1 and 0.
long CTestHostApp::Answer(const std::string& name, const std::string& call) {
  calls.push_back(name + "(" + call + ")");
  auto it = answers.find(name);
  if (it == answers.end() || it->second.empty()) return 0;
  const long answer = it->second.front();
  it->second.pop_front();
  return answer;
}

int CTestHostApp::ActivateOpenUnit(DWORD unitId, DWORD subObjectId, int flag) {
  return static_cast<int>(Answer(
      "ActivateOpenUnit", Args({static_cast<long>(unitId), static_cast<long>(subObjectId), flag})));
}
int CTestHostApp::IsReadOnlySession() { return static_cast<int>(Answer("IsReadOnlySession", "")); }
DWORD CTestHostApp::GetCurrentObject() {
  return static_cast<DWORD>(Answer("GetCurrentObject", ""));
}
DWORD CTestHostApp::LoadDiagram(DWORD unitId, const DWORD* submodelIds, int count, DWORD library,
                                WORD accessMode, int flag) {
  std::string submodels;
  // A null list is logged as "[]" while count is still logged as passed. Unit 8005 with submodels
  // 1 and 2, library 7, access 2 and flag 0 becomes "LoadDiagram(8005,[1 2],2,7,2,0)".
  for (int i = 0; submodelIds != nullptr && i < count; ++i)
    submodels += (i != 0 ? " " : "") + std::to_string(submodelIds[i]);
  return static_cast<DWORD>(
      Answer("LoadDiagram", Args({static_cast<long>(unitId)}) + ",[" + submodels + "]," +
                                Args({count, static_cast<long>(library), accessMode, flag})));
}
int CTestHostApp::DisplayDiagram(DWORD repository, DWORD library, DWORD diagram, WORD accessMode,
                                 int flag) {
  return static_cast<int>(
      Answer("DisplayDiagram", Args({static_cast<long>(repository), static_cast<long>(library),
                                     static_cast<long>(diagram), accessMode, flag})));
}
CWnd* CTestHostApp::FindDiagramWindow(DWORD unitId, DWORD subObjectId, int flag) {
  // Logged for the record; a scripted answer would be consumed here without effect, since the
  // result is null either way.
  Answer("FindDiagramWindow",
         Args({static_cast<long>(unitId), static_cast<long>(subObjectId), flag}));
  return nullptr;
}
int CTestHostApp::CountOpenRepositoryModels() {
  return static_cast<int>(Answer("CountOpenRepositoryModels", ""));
}
int CTestHostApp::IsReadOnlyClient() { return static_cast<int>(Answer("IsReadOnlyClient", "")); }
CQNAbstractAppCallback* CTestHostApp::CreateAppCallback() {
  Answer("CreateAppCallback", "");
  return nullptr;
}
void CTestHostApp::ReviewCallbackHook() { Answer("ReviewCallbackHook", ""); }
bool CTestHostApp::IsModelOpen(long id, int flag) {
  if (openModels.count(id) != 0) {
    // Logged by hand in the form Answer uses, so Count finds the call while the scripted answers
    // stay queued for other models.
    calls.push_back("IsModelOpen(" + Args({id, flag}) + ")");
    return true;
  }
  return Answer("IsModelOpen", Args({id, flag})) != 0;
}

TVRRC CTestHostApp::SetCurrentRepository(DWORD repository, DWORD sessionId) {
  // The base's answer is returned only for repository 0; otherwise the session call below replaces
  // it.
  TVRRC rc = CQNBaseApp::SetCurrentRepository(repository, sessionId);
  if (repository == 0) {
    m_hCurrentRepository = 0;
    return rc;
  }
  if (sessionId == 0) {
    // The start call reports success as nonzero, the opposite of the code returned here, hence the
    // mapping to 0 or 10. Resuming already answers 0 for success.
    rc = QNApplicationSessionStart(repository, GetQNApplication()) != 0 ? 0 : 10;
  } else {
    rc = QNSessionResume(repository, sessionId);
  }
  // A failed session also drops the repository that was current before.
  m_hCurrentRepository = rc == 0 ? repository : 0;
  return rc;
}

BOOL CTestHostApp::InitInstance() {
  // Fills in a default only when none was set, so a mode chosen before start-up survives.
  if (m_nDefaultAccessMode == 0) m_nDefaultAccessMode = 2;
  CFrameWnd* frame = OpenMainWindow();
  if (frame == nullptr) return FALSE;
  QNSetUpQuillonFonts(frame, frame);
  return QNInitInstance() != 0 ? TRUE : FALSE;
}

int CTestHostApp::ExitInstance() {
  QNExitInstance();
  return CQNBaseApp::ExitInstance();
}

CFrameWnd* CTestHostApp::OpenMainWindow() {
  if (frame_ != nullptr) return frame_.get();
  frame_ = std::make_unique<HostFrame>();
  // On failure the frame is discarded, so the next call tries again instead of returning a window
  // without its menu.
  if (!frame_->LoadFrame(kHostMenu)) {
    frame_.reset();
    return nullptr;
  }
  m_pMainWnd = frame_.get();
  frame_->ShowWindow(SW_SHOW);
  return frame_.get();
}

// Does nothing on a second call, which lets the destructor call it after a test has closed the
// window itself. The main window pointer is cleared first, so that it never refers to a destroyed
// frame, and only if it still points to this one.
void CTestHostApp::CloseMainWindow() {
  if (frame_ == nullptr) return;
  if (m_pMainWnd == frame_.get()) m_pMainWnd = nullptr;
  frame_->DestroyWindow();
  frame_.reset();
}

BOOL CTestHostApp::OnCmdMsg(UINT id, int code, CCmdUI* ui) {
  for (const HostCommand& command : HostCommands()) {
    if (command.id != id) continue;
    // With a ui object the framework is only asking for the item's state, so the command is
    // enabled and not run.
    if (ui != nullptr) {
      ui->Enable(TRUE);
    } else if (code == 0 && command.run) {
      command.run(frame_.get());
    }
    // A known id counts as handled whatever the code, so the base class never sees it.
    return TRUE;
  }
  return CQNBaseApp::OnCmdMsg(id, code, ui);
}

}  // namespace repodialogs_test
