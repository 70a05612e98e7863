#pragma once
// The test host program of the repository dialogs: an application class
// on the repository base whose pure operations record their calls and
// answer from a script, and a main window whose "Dialogs" menu runs the
// library's dialogs. Each part of the library adds its dialogs to the
// command table (HostCommands) and an item of the same id to the menu of
// tests/data/test_host.rc.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/qt/qt_frame.h"
#include "repository/repocore/application.h"
#include "repository/repodialogs/model_browser.h"
#include "repository/repodialogs/qn_base_app.h"

namespace repodialogs_test {

// The menu of the host's main window (tests/data/test_host.rc).
inline constexpr UINT kHostMenu = 100;
// "Open Model...": the model browser.
inline constexpr UINT kOpenModelCommand = 40201;
// The open dialogs: one model, subject areas of one model, select a path.
inline constexpr UINT kOpenDialogCommand = 40202, kOpenMultiCommand = 40203,
                      kSelectModelCommand = 40204;

// One command of the "Dialogs" menu: the dialog it runs over the main window.
struct HostCommand {
  UINT id = 0;
  std::string name;
  std::function<void(CWnd* parent)> run;
};
std::vector<HostCommand>& HostCommands();

// The application callback the host's main window makes for a unit the
// model browser opened: it records what the unit asks of it.
class HostAppCallback : public CQNAbstractAppCallback {
 public:
  HostAppCallback(int reserved, int kind, int templateMode)
      : reserved(reserved), kind(kind), templateMode(templateMode) {}
  void Connect(CQNPersistenceUnit*) override { ++connects; }
  void Disconnect(CQNPersistenceUnit*) override { ++disconnects; }
  void Clear(CQNPersistenceUnit*) override {}
  void Display(CQNPersistenceUnit*) override { ++displays; }
  int reserved, kind, templateMode;
  int connects = 0, disconnects = 0, displays = 0;
};

// The host's main window: the model browser asks it for the callback
// objects of the units it opens.
class HostFrame : public CFrameWnd, public QNModelDialogI {
 public:
  CQNAbstractAppCallback* CreateAppCallback(int reserved, int kind, int templateMode) override {
    auto* made = new HostAppCallback(reserved, kind, templateMode);
    callbacks.push_back(made);
    return made;
  }
  // Every callback made, in order (the browser owns and destroys them).
  std::vector<HostAppCallback*> callbacks;
};

class CTestHostApp : public CQNBaseApp, public CAppCallBack {
 public:
  CTestHostApp();
  ~CTestHostApp() override;

  // Every pure operation appends "Name(arguments)" and answers the next
  // scripted answer for its name (0 when none is left).
  std::vector<std::string> calls;
  std::map<std::string, std::deque<long>> answers;
  void Script(const std::string& name, long answer) { answers[name].push_back(answer); }
  int Count(const std::string& prefix) const;
  void Forget();

  int ActivateOpenUnit(DWORD unitId, DWORD subObjectId, int flag) override;
  int IsReadOnlySession() override;
  DWORD GetCurrentObject() override;
  DWORD LoadDiagram(DWORD unitId, const DWORD* submodelIds, int count, DWORD library,
                    WORD accessMode, int flag) override;
  int DisplayDiagram(DWORD repository, DWORD library, DWORD diagram, WORD accessMode,
                     int flag) override;
  CWnd* FindDiagramWindow(DWORD unitId, DWORD subObjectId, int flag) override;
  int CountOpenRepositoryModels() override;
  int IsReadOnlyClient() override;
  CQNAbstractAppCallback* CreateAppCallback() override;
  void ReviewCallbackHook() override;
  bool IsModelOpen(long id, int flag) override;
  // Models the host has open: IsModelOpen answers true for them without
  // taking a scripted answer.
  std::set<long> openModels;
  // The access the host says it has a model open with (1 read-only, 2
  // update); none for the others.
  std::map<long, int> openAccess;
  int OpenAccess(long id) override {
    const auto it = openAccess.find(id);
    return it != openAccess.end() ? it->second : 0;
  }

  // The hosts' own answer: after the base, a session is started (session
  // 0) or resumed and the repository stored when that answers 0.
  TVRRC SetCurrentRepository(DWORD repository, DWORD sessionId) override;
  // What the host's Open did: the dialog's result and the units it kept
  // (the caller releases them).
  INT_PTR lastOpenResult = 0;
  // The path the select dialog answered last.
  std::string lastSelectedPath;
  std::vector<CQNPersistenceUnit*> openedUnits;
  // The status texts that reached the host.
  void DisplayStatus(const std::string& text) override { statusTexts.push_back(text); }
  std::vector<std::string> statusTexts;

  // Sets the current repository without a session (tests that start
  // sessions themselves).
  void UseRepository(DWORD repository) { m_hCurrentRepository = repository; }

  // As a program: the repository side started, the main window shown with
  // the repository fonts; at the end the repository side is shut down.
  BOOL InitInstance() override;
  int ExitInstance() override;

  // The main window with the host's menu; null when it cannot be made.
  CFrameWnd* OpenMainWindow();
  void CloseMainWindow();
  CFrameWnd* MainWindow() const { return frame_.get(); }
  BOOL OnCmdMsg(UINT id, int code, CCmdUI* ui) override;

 private:
  long Answer(const std::string& name, const std::string& call);
  std::unique_ptr<CFrameWnd> frame_;
};

}  // namespace repodialogs_test
