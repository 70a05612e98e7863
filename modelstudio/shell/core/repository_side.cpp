#include "modelstudio/shell/core/repository_side.h"

#include "platform/core/services.h"

namespace pm::shell {
namespace {

TVRRC BaseSet(void*, void*) { return 0; }
void* NoRepository() { return nullptr; }
void SetNone(void*) {}
int NoModels() { return 0; }
bool Closed() { return true; }
TVRRC NoSession(void*) { return 10; }
TVRRC Resumed(void*) { return 0; }
bool NotOpen(long, int) { return false; }

RepositoryBaseCalls Defaults() {
  return {BaseSet, NoRepository, SetNone, NoModels, Closed, NoSession, Resumed, NotOpen};
}
RepositoryBaseCalls g_calls = Defaults();

}  // namespace

void SetRepositoryBaseCalls(const RepositoryBaseCalls& c) {
  const RepositoryBaseCalls d = Defaults();
  g_calls.baseSetCurrent = c.baseSetCurrent ? c.baseSetCurrent : d.baseSetCurrent;
  g_calls.currentRepository = c.currentRepository ? c.currentRepository : d.currentRepository;
  g_calls.setCurrentRepository =
      c.setCurrentRepository ? c.setCurrentRepository : d.setCurrentRepository;
  g_calls.countRepositoryModels =
      c.countRepositoryModels ? c.countRepositoryModels : d.countRepositoryModels;
  g_calls.closeRepositoryModels =
      c.closeRepositoryModels ? c.closeRepositoryModels : d.closeRepositoryModels;
  g_calls.sessionStart = c.sessionStart ? c.sessionStart : d.sessionStart;
  g_calls.sessionResume = c.sessionResume ? c.sessionResume : d.sessionResume;
  g_calls.isRepositoryModelOpen =
      c.isRepositoryModelOpen ? c.isRepositoryModelOpen : d.isRepositoryModelOpen;
}
RepositoryBaseCalls CurrentRepositoryBaseCalls() { return g_calls; }

TVRRC SetCurrentRepository(void* repository, void* session) {
  TVRRC result = g_calls.baseSetCurrent(repository, session);
  if (g_calls.currentRepository()) {
    for (int left = g_calls.countRepositoryModels(); left != 0;) {
      if (!g_calls.closeRepositoryModels()) return 1;
      // A close that leaves as many models open as before would loop for ever.
      const int now = g_calls.countRepositoryModels();
      if (now >= left && now != 0) return 1;
      left = now;
    }
    g_calls.setCurrentRepository(nullptr);
  }
  if (repository) {
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    bool started = true;
    if (!session) {
      if (g_calls.sessionStart(repository) != 0) {
        result = 10;
        started = false;
      }
    } else {
      result = g_calls.sessionResume(session);
    }
    if (started) g_calls.setCurrentRepository(result == 0 ? repository : nullptr);
    SetCursor(previous);
  }
  return result;
}

CXVQNApplication::~CXVQNApplication() = default;

bool StatusTextShown(const std::string& text) { return text != "%0"; }

std::string StatusPaneText(const std::string& text) {
  if (text.size() < 2 || text.size() > 4 || text[0] != '%') return text;
  for (std::size_t i = 1; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return text;
  return text.substr(1) + "%";
}

void ResetRepositorySide() { g_calls = Defaults(); }

}  // namespace pm::shell
