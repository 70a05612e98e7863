#pragma once
// A host of the repository base with nothing open, nothing read-only and no
// windows: what tests and benchmarks run the layer's dialogs and saves under.
#include "repository/repodialogs/qn_base_app.h"

namespace repodialogs_test {

class BareBaseApp : public CQNBaseApp {
 public:
  explicit BareBaseApp(const char* name) : CQNBaseApp(name) {}
  void UseRepository(DWORD repository) { m_hCurrentRepository = repository; }
  int ActivateOpenUnit(DWORD, DWORD, int) override { return 0; }
  int IsReadOnlySession() override { return 0; }
  DWORD GetCurrentObject() override { return 0; }
  DWORD LoadDiagram(DWORD, const DWORD*, int, DWORD, WORD, int) override { return 0; }
  int DisplayDiagram(DWORD, DWORD, DWORD, WORD, int) override { return 0; }
  CWnd* FindDiagramWindow(DWORD, DWORD, int) override { return nullptr; }
  int CountOpenRepositoryModels() override { return 0; }
  int IsReadOnlyClient() override { return 0; }
  CQNAbstractAppCallback* CreateAppCallback() override { return nullptr; }
  void ReviewCallbackHook() override {}
};

}  // namespace repodialogs_test
