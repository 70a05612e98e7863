/*
 * Puts the page edit, link and find dialogs behind the interface through which web pages request
 * them, and hands over the site editor's command host. The two modal calls return true only for
 * OK. The find dialog passes as an untyped pointer, so the pointer given back for destruction must
 * be one that came from here.
 */
#include "reports/reportnav/web/dialogs/web_dialogs_install.h"

#include "platform/core/services.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/web/core/web_calls.h"
#include "reports/reportnav/web/core/web_page.h"
#include "reports/reportnav/web/dialogs/find_dialog.h"
#include "reports/reportnav/web/dialogs/links_dialog.h"
#include "reports/reportnav/web/dialogs/page_edit_dialog.h"
#include "reports/reportnav/web/dialogs/site_editor_frame.h"

namespace pm::reportnav::web {
namespace {

// The modal dialogs are owned by the browser frame; the Find dialog is
// modeless, one per page, owned by the window that asked for it.
class WebPageDialogs final : public WebPageDialogHost {
 public:
  bool editPage(CWebPage& page, CHtmlElement* selected) override {
    CWebPageEditDlg dialog(page, selected, CWnd::FromHandle(FolderFrame().frameWindow()));
    return dialog.DoModal() == IDOK;
  }
  bool linksDialog(CWebPage& page) override {
    CLinkResolveDlg dialog(page, CWnd::FromHandle(FolderFrame().frameWindow()));
    return dialog.DoModal() == IDOK;
  }
  void* showFindDialog(CWebPage& page, void* owner) override {
    // An open dialog is raised and returned as it is; the owner passed with the second request is
    // not used.
    if (page.findDialog != nullptr) {
      static_cast<CFindHtmlDlg*>(page.findDialog)->BringWindowToTop();
      return page.findDialog;
    }
    auto* dialog = new CFindHtmlDlg(page, static_cast<CWnd*>(owner));
    if (!dialog->Create(IDD_FIND_HTML, static_cast<CWnd*>(owner))) {
      // Without a window no later DestroyWindow can end the object, so it is deleted here.
      delete dialog;
      return nullptr;
    }
    return dialog;
  }
  void destroyFindDialog(void* dialog) override {
    if (dialog != nullptr) static_cast<CFindHtmlDlg*>(dialog)->DestroyWindow();
  }
};

}  // namespace

void InstallWebDialogs() {
  // Static because the host is registered by address and must outlive this call.
  static WebPageDialogs dialogs;
  SetWebPageDialogHost(&dialogs);
}

void InstallWebCommands() { SetWebCommandHost(&SiteEditorCommandHost()); }

}  // namespace pm::reportnav::web
