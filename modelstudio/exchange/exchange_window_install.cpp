#include "modelstudio/exchange/exchange_window_install.h"

#include "modelstudio/exchange/core/idl_parser.h"
#include "modelstudio/shell/ardel2app.h"

namespace pm::exchange {

void InstallExchangeWindow() {
  IdlParseCalls calls = CurrentIdlParseCalls();
  // CMainFrame::SetStatusText through the application (nothing before the
  // frame exists).
  calls.statusText = [](const std::string& text) {
    if (CArdel2App* app = ArdelApp()) app->DisplayStatus(text);
  };
  SetIdlParseCalls(calls);
}

}  // namespace pm::exchange
