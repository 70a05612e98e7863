#pragma once
// What web publishing asks of the parts above it: the page dialogs (the
// Web Page edit dialog, Links and Find, served by the web page dialogs'
// part) and the export style table (served by the web page export target).
// Each part implements its host and hands it over when its library loads;
// until then the No... host answers.
#include <string>

namespace pm::reportnav::web {

class CWebPage;
class CHtmlElement;

class WebPageDialogHost {
 public:
  virtual ~WebPageDialogHost() = default;
  // The Web Page edit dialog on the page with the element selected; true on OK.
  virtual bool editPage(CWebPage& page, CHtmlElement* selected) = 0;
  // The Links dialog; true on OK.
  virtual bool linksDialog(CWebPage& page) = 0;
  // Creates or raises the page's Find dialog; answers the dialog (or null).
  virtual void* showFindDialog(CWebPage& page, void* owner) = 0;
  // Destroys a Find dialog window.
  virtual void destroyFindDialog(void* dialog) = 0;
};

// No dialogs: the page is unchanged and every dialog answers false.
class NoWebPageDialogs : public WebPageDialogHost {
 public:
  bool editPage(CWebPage&, CHtmlElement*) override { return false; }
  bool linksDialog(CWebPage&) override { return false; }
  void* showFindDialog(CWebPage&, void*) override { return nullptr; }
  void destroyFindDialog(void*) override {}
};

class ExportStyleHost {
 public:
  virtual ~ExportStyleHost() = default;
  // The export style table's Text of the style with this Label; false when none.
  virtual bool exportStyleText(const std::string& label, std::string& text) = 0;
};

// No style table.
class NoExportStyles : public ExportStyleHost {
 public:
  bool exportStyleText(const std::string&, std::string&) override { return false; }
};

// The hosts are not owned; null puts the No... host back. Each answers the
// host it replaces.
WebPageDialogHost* SetWebPageDialogHost(WebPageDialogHost* host);
WebPageDialogHost& WebDialogs();
ExportStyleHost* SetExportStyleHost(ExportStyleHost* host);
ExportStyleHost& ExportStyles();

}  // namespace pm::reportnav::web
