#include "modelstudio/exchange/exchange_window_install.h"

#include "modelstudio/exchange/core/idl_parser.h"
#include "modelstudio/exchange/core/xvx_file.h"
#include "modelstudio/exchange/xvx_dialogs.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/merge_dialogs.h"

namespace pm::exchange {

void InstallExchangeWindow() {
  IdlParseCalls calls = CurrentIdlParseCalls();
  // CMainFrame::SetStatusText through the application (nothing before the
  // frame exists).
  calls.statusText = [](const std::string& text) {
    if (CArdel2App* app = ArdelApp()) app->DisplayStatus(text);
  };
  SetIdlParseCalls(calls);

  // The target data model of a newer-layout export with several of them.
  XvxCalls xvx = CurrentXvxCalls();
  xvx.chooseTarget = [](sModel* model) {
    int index = -1;
    XVXTargetDlg dialog(&index, AfxGetMainWnd(), model);
    dialog.DoModal();
    return index;
  };
  SetXvxCalls(xvx);

  shell::DictionaryCalls dictionary = shell::CurrentDictionaryCalls();
  dictionary.checkExchangeLink = [](sModel* model) -> BOOL { return check_exchange_link(model); };
  shell::SetDictionaryCalls(dictionary);

  InstallExchangeCommands();
}

}  // namespace pm::exchange
