#pragma once
// What the web page export dialog decides: defaults from earlier exports
// of the report in the web export history, the template and web-site
// entries, the existing page at the chosen file, the template chooser with
// its conversion of a plain page, and the confirmation that appends the
// history row. The dialog window shows these choices and reads them back.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/web/core/web_page.h"

namespace pm::reportnav::print {
class CPrintJob;
}

namespace pm::reportnav::web {

class CWebTarget;

inline constexpr UINT kStrDefaultTemplate = 6298;
inline constexpr UINT kStrWebPageFilter = 6271;
inline constexpr UINT kStrTemplateFilter = 6301;

struct ChoiceEntry {
  std::string text;
  // A history row (file and web-site entries) or an index into the
  // template paths (-1: the built-in template).
  long long data = 0;
};

class CWebExportChoices {
 public:
  // The file dialogs the template chooser needs: (proposed path, filter,
  // save) -> the chosen path, false when cancelled.
  using FileDialog = std::function<bool(const std::string& proposed, const std::string& filter,
                                        bool save, std::string& chosen)>;

  CWebExportChoices(CWebTarget& target, print::CPrintJob* job);

  // The defaults and the entries (the dialog's opening).
  void Open();
  // Loads the page at folder and file quietly; whether one was loaded.
  bool ReloadExistingPage();
  // A file entry chosen: the choices of its history row and page.
  void ApplyFileEntry(int index);
  // A template entry chosen.
  void SelectTemplate(int index);
  // The file chooser's answer: folder, file and the existing page.
  void UseChosenFile(const std::string& path);
  // The template chooser; false when the dialog is to end with Cancel.
  bool ChooseTemplate(const FileDialog& dialog);
  bool OkEnabled() const { return !title.empty() && !folder.empty() && !file.empty(); }
  // OK: true when the dialog ends (the history row appended and saved);
  // false keeps it open (a read-only file, an overwrite refused).
  bool Confirm();

  // The full path of the page (folder, "/", file).
  std::string PagePath() const;
  // The index of the template entry of the name, or -1.
  int FindTemplate(const std::string& name) const;
  int FindSite(const std::string& name) const;

  std::string reportName;  // definition title; empty without a definition
  bool hasReportName = false;
  DWORD presentation = 0;
  HRTMROW defaultRow = 0;
  std::string title, folder, file;
  std::string templateName, templatePath;
  std::string siteName, sitePath;
  std::string description;
  std::vector<ChoiceEntry> files, templates, sites;
  std::vector<std::string> templatePaths;
  int fileSelection = -1, templateSelection = -1, siteSelection = -1;
  std::unique_ptr<CWebPage> templatePage, existingPage;
  bool folderEdited = false, fileEdited = false;

 private:
  // Selects the template of the name, adding it with its path when missing.
  void ShowTemplate(const std::string& name, const std::string& path);
  CWebTarget& target_;
  print::CPrintJob* job_;
  HRTM history_ = 0;
};

// A page path cut at its last separator.
void SplitPagePath(const std::string& path, std::string& folder, std::string& file);

}  // namespace pm::reportnav::web
