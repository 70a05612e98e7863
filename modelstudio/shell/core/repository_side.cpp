/*
 * Switches the current repository through a replaceable host that falls back to a do-nothing one,
 * and prepares status texts for display. A switch closes the models bound to the old repository
 * before clearing it, then starts a new session or resumes the given one.
 */
#include "modelstudio/shell/core/repository_side.h"

#include "platform/core/services.h"

namespace pm::shell {
namespace {
NoRepositoryBase g_none;
RepositoryBaseHost* g_base = &g_none;
}  // namespace

void SetRepositoryBaseHost(RepositoryBaseHost* host) { g_base = host != nullptr ? host : &g_none; }
RepositoryBaseHost& CurrentRepositoryBaseHost() { return *g_base; }

TVRRC SetCurrentRepository(void* repository, void* session) {
  TVRRC result = g_base->baseSetCurrent(repository, session);
  if (g_base->currentRepository()) {
    for (int left = g_base->countRepositoryModels(); left != 0;) {
      if (!g_base->closeRepositoryModels()) return 1;
      // A close that leaves as many models open as before would loop for ever.
      const int now = g_base->countRepositoryModels();
      if (now >= left && now != 0) return 1;
      left = now;
    }
    g_base->setCurrentRepository(nullptr);
  }
  if (repository) {
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    bool started = true;
    if (!session) {
      if (g_base->sessionStart(repository) != 0) {
        result = 10;
        started = false;
      }
    } else {
      result = g_base->sessionResume(session);
    }
    // A failed start skips this and answers 10; otherwise any nonzero result, from the base call
    // or the resume, leaves no repository current.
    if (started) g_base->setCurrentRepository(result == 0 ? repository : nullptr);
    SetCursor(previous);
  }
  return result;
}

CXVQNApplication::~CXVQNApplication() = default;

bool StatusTextShown(const std::string& text) { return text != "%0"; }

std::string StatusPaneText(const std::string& text) {
  // One to three digits must follow the percent sign: "%45" becomes "45%", while "%" and "%1000"
  // pass unchanged.
  if (text.size() < 2 || text.size() > 4 || text[0] != '%') return text;
  for (std::size_t i = 1; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return text;
  return text.substr(1) + "%";
}

}  // namespace pm::shell
