#pragma once
// Calls of web publishing into parts that are not built here: the page
// dialogs and the web-site editor, and the export style table.
#include <functional>
#include <string>

namespace pm::reportnav::web {

class CWebPage;
class CHtmlElement;

struct WebDialogCalls {
  // The Web Page edit dialog on the page with the element selected; true on OK.
  std::function<bool(CWebPage& page, CHtmlElement* selected)> editPage;
  // The Links dialog; true on OK.
  std::function<bool(CWebPage& page)> linksDialog;
  // Creates or raises the page's Find dialog; answers the dialog (or null).
  std::function<void*(CWebPage& page, void* owner)> showFindDialog;
  // Destroys a Find dialog window.
  std::function<void(void* dialog)> destroyFindDialog;
  // The export style table's Text of the style with this Label; false when none.
  std::function<bool(const std::string& label, std::string& text)> exportStyleText;
};
// Installs the calls; members left empty keep their defaults (the page is
// unchanged and the dialog answers false; no style table).
void SetWebDialogCalls(const WebDialogCalls& calls);
const WebDialogCalls& WebDialogs();

}  // namespace pm::reportnav::web
