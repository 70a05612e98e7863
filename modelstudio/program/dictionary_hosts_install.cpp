// The dictionaries' hosts of the running program (see dictionary_hosts_install.h).
#include "modelstudio/program/dictionary_hosts_install.h"

#include "modelstudio/dictionaries/object_dictionary_dialog.h"
#include "modelstudio/proppages/activity_cost_editor.h"

namespace pm::program {
namespace {

class ActivityCostDialog : public pm::dictionaries::CostDialogHost {
 public:
  void showCosts(sModel* model, int actid, const std::string& title, HWND parent) override {
    // The dialog lives on the stack and DoModal blocks until it closes, so the title's characters
    // stay valid throughout. Its result is dropped, so the caller cannot tell OK from Cancel.
    CXVCostDlg dialog(model, actid, CWnd::FromHandle(parent), title.c_str());
    dialog.DoModal();
  }
};

}  // namespace

void InstallDictionaryHosts() {
  static ActivityCostDialog costs;
  pm::dictionaries::SetCostDialogHost(&costs);
}

}  // namespace pm::program
