/*
 * Gathers the choices for exporting a report as a web page, filling them from the export history
 * table and writing the confirmed set back as a new row. Open has to run first: it fetches the
 * history, builds the file, template and site lists and picks defaults, and the other methods
 * index into those results. SelectTemplate, ApplyFileEntry, UseChosenFile and ChooseTemplate then
 * change the current title, folder, file, template and site as the user decides. Confirm checks
 * the target path and appends the row, which a later Open can offer as a default. File and site
 * entries carry a history row in their data, while template entries carry an index into
 * templatePaths.
 */
#include "reports/reportnav/web/target/core/web_export_choices.h"

#include "platform/core/winfile.h"
#include "reports/reportnav/export/core/export_target.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/report_defs.h"
#include "reports/reportnav/web/core/web_files.h"
#include "reports/reportnav/web/target/core/web_target.h"

namespace pm::reportnav::web {
namespace {

constexpr UINT kStrReadOnly = 6294;
constexpr UINT kStrOverwrite = 6295;
constexpr UINT kStrConvertTemplate = 6302;

// Leaves out untouched when it returns false, whether the row is 0, the column is absent, or the
// cell is null or has no text. Callers rely on this to keep an earlier value when the history has
// nothing to offer.
bool Cell(HRTM table, const char* column, HRTMROW row, std::string& out) {
  if (row == 0 || !rtm_col_exists(table, column)) return false;
  const int c = rtm_col_index(table, column);
  if (rtm_is_null(c, row)) return false;
  const char* text = rtm_row_val(c, row).AsText();
  if (text == nullptr) return false;
  out = text;
  return true;
}

std::string CellOr(HRTM table, const char* column, HRTMROW row) {
  std::string out;
  Cell(table, column, row, out);
  return out;
}

// Used to keep history entries out of the lists when their file has since vanished or is zero
// bytes long.
bool NonEmptyFile(const std::string& path) {
  std::uintmax_t size = 0;
  return !path.empty() && IsFile(path) && FileStatus(path, nullptr, &size) && size > 0;
}

// Returns the user's answer from Display; callers take 1 as yes and anything else as a refusal.
WORD Ask(UINT id, int kind, int style, const char* argument) {
  auto* message = new CMessage(id, kind, style, argument);
  message->Log();
  return message->Display();
}

void Set(HRTM table, HRTMROW row, const char* column, const std::string& text) {
  rtm_row_set(table, row, rtm_col_index(table, column), RtmValue::Text(text.c_str()));
}

}  // namespace

// Cuts at the last separator of either kind, so "out/web\sales.htm" gives folder "out/web" and
// file "sales.htm". A path without a separator gives an empty folder. The separator itself is
// dropped, and PagePath puts a "/" back.
void SplitPagePath(const std::string& path, std::string& folder, std::string& file) {
  const size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) {
    folder.clear();
    file = path;
    return;
  }
  folder = path.substr(0, slash);
  file = path.substr(slash + 1);
}

// The job may be null. Open then skips the report name and presentation, and Confirm stores an
// empty report title.
CWebExportChoices::CWebExportChoices(CWebTarget& target, print::CPrintJob* job)
    : target_(target), job_(job) {}

std::string CWebExportChoices::PagePath() const { return folder + "/" + file; }

// Returns the list position, or -1 when the name is not listed. Position 0 is the default template
// that Open adds first.
int CWebExportChoices::FindTemplate(const std::string& name) const {
  for (size_t i = 0; i < templates.size(); ++i)
    if (templates[i].text == name) return static_cast<int>(i);
  return -1;
}

int CWebExportChoices::FindSite(const std::string& name) const {
  for (size_t i = 0; i < sites.size(); ++i)
    if (sites[i].text == name) return static_cast<int>(i);
  return -1;
}

void CWebExportChoices::Open() {
  history_ = target_.GetExportHistory();
  const report::CReport* report = job_ != nullptr ? job_->Report() : nullptr;
  if (report != nullptr && report->ReportDef() != nullptr) {
    reportName = report->ReportDef()->GetTitle();
    hasReportName = true;
  }
  // The data value -1 marks an entry without a file. This entry must stay first, since other
  // methods treat index 0 as the default template.
  templates.push_back({LoadBrowserString(kStrDefaultTemplate), -1});
  if (job_ != nullptr) {
    RtmValue options;
    // An option value in the job's profile takes precedence over the job's own options. Either one
    // is masked, so that only the presentation bits take part in the comparison with history rows.
    presentation =
        (job_->GetProfileValue(print::kProfileOptions, options) ? options.low : job_->Options()) &
        kPresentationBits;
  }
  const int presentationColumn =
      rtm_col_exists(history_, kColPresentation) ? rtm_col_index(history_, kColPresentation) : -1;
  // Runs from the last row backwards, so where several rows share a name, the one nearest the end
  // is listed. Row 0 ends the walk.
  for (HRTMROW row = LastRow(history_); row != 0; row = rtm_row_prev(history_, row)) {
    std::string text;
    if (hasReportName && Cell(history_, kColPageReport, row, text) && text == reportName) {
      // The default is the first row met that matches both the report name and the presentation
      // bits. A row for the same report with another presentation still adds its file name to the
      // list.
      if (defaultRow == 0 && presentationColumn >= 0 && !rtm_is_null(presentationColumn, row) &&
          (rtm_row_val(presentationColumn, row).low & kPresentationBits) == presentation)
        defaultRow = row;
      std::string path, name, unused;
      if (Cell(history_, kColHtmlPath, row, path)) {
        SplitPagePath(path, unused, name);
        bool listed = false;
        // Duplicates are judged by file name without folder: "a/sales.htm" and "b/sales.htm" give
        // one entry, tied to the row met first.
        for (const ChoiceEntry& e : files) listed = listed || e.text == name;
        if (!listed) files.push_back({name, static_cast<long long>(row)});
      }
    }
    std::string name, path;
    // The name is tested before the file, and a row with a missing or empty file adds nothing. An
    // earlier row with the same name and a usable file can therefore still supply the entry.
    if (Cell(history_, kColTemplateName, row, name) && FindTemplate(name) < 0 &&
        Cell(history_, kColTemplatePath, row, path) && NonEmptyFile(path)) {
      templates.push_back({name, static_cast<long long>(templatePaths.size())});
      templatePaths.push_back(path);
    }
    if (Cell(history_, kColSiteName, row, name) && FindSite(name) < 0 &&
        Cell(history_, kColSitePath, row, path) && NonEmptyFile(path))
      sites.push_back({name, static_cast<long long>(row)});
  }
  if (defaultRow == 0) {
    if (report != nullptr) report->GetCaption(title, 0);
    // Without a matching row, the folder comes from the profile, then from the current directory.
    // GetCurrentDirectory returns 0 on failure and the required size when the buffer is too small,
    // so both cases leave the folder empty.
    folder = BrowserApp().GetProfileString(ExportDirectoryKey(kWebTargetName).c_str());
    if (folder.empty()) {
      char buffer[4096];
      const DWORD n = GetCurrentDirectory(sizeof buffer, buffer);
      if (n > 0 && n < sizeof buffer) folder.assign(buffer, n);
    }
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    // The caption made a safe file name: no separators, no "..".
    file = title.empty() ? "" : FileNameBase(title) + LoadBrowserString(kStrHtmExtension);
    templateSelection = 0;
    templateName = templates[0].text;
    templatePath.clear();
  } else {
    title = CellOr(history_, kColPageTitle, defaultRow);
    SplitPagePath(CellOr(history_, kColHtmlPath, defaultRow), folder, file);
    for (size_t i = 0; i < files.size(); ++i)
      if (files[i].text == file) fileSelection = static_cast<int>(i);
    std::string name;
    if (Cell(history_, kColTemplateName, defaultRow, name)) {
      // Shows the template even if the walk rejected its file, because ShowTemplate adds names
      // that are not listed yet. The path comes from the default row itself, not from the list
      // entry.
      ShowTemplate(name, CellOr(history_, kColTemplatePath, defaultRow));
      templateName = name;
      templatePath = CellOr(history_, kColTemplatePath, defaultRow);
    }
    if (Cell(history_, kColSiteName, defaultRow, name)) {
      siteName = name;
      siteSelection = FindSite(name);
      sitePath = CellOr(history_, kColSitePath, defaultRow);
    }
    Cell(history_, kColPageDescription, defaultRow, description);
  }
  ReloadExistingPage();
}

// Selects the named entry, adding it first if needed. For a name already listed the path argument
// is ignored, and the entry keeps its path. A new name without a path gets -1, which
// SelectTemplate turns into an empty path.
void CWebExportChoices::ShowTemplate(const std::string& name, const std::string& path) {
  int index = FindTemplate(name);
  if (index < 0) {
    long long data = -1;
    if (!path.empty()) {
      data = static_cast<long long>(templatePaths.size());
      templatePaths.push_back(path);
    }
    templates.push_back({name, data});
    index = static_cast<int>(templates.size()) - 1;
  }
  templateSelection = index;
}

// Returns true only if a page now exists at the chosen path and could be loaded. The old page is
// released before the new path is tried, so a failed load leaves none behind.
bool CWebExportChoices::ReloadExistingPage() {
  if (folder.empty() || file.empty()) return false;
  existingPage.reset();
  const std::string path = PagePath();
  if (!IsFile(path)) return false;
  existingPage.reset(CWebPage::LoadFromFile(path.c_str(), true));
  return existingPage != nullptr;
}

// An index outside the list changes nothing. The path is looked up through the entry's data, so
// the default template with -1 yields an empty path.
void CWebExportChoices::SelectTemplate(int index) {
  if (index < 0 || index >= static_cast<int>(templates.size())) return;
  templateSelection = index;
  templateName = templates[index].text;
  const long long data = templates[index].data;
  templatePath = data >= 0 && data < static_cast<long long>(templatePaths.size())
                     ? templatePaths[static_cast<size_t>(data)]
                     : std::string();
}

// Refills the choices from an earlier export. What the page on disk says about title, template and
// description comes before the history row, which fills in when the page or its element is
// missing. The site is taken from the history alone.
void CWebExportChoices::ApplyFileEntry(int index) {
  fileEdited = false;
  templatePage.reset();
  existingPage.reset();
  if (index < 0 || index >= static_cast<int>(files.size())) return;
  fileSelection = index;
  const auto row = static_cast<HRTMROW>(files[index].data);
  if (row == 0) return;
  const std::string path = CellOr(history_, kColHtmlPath, row);
  if (IsFile(path)) existingPage.reset(CWebPage::LoadFromFile(path.c_str(), true));
  title = existingPage != nullptr ? existingPage->GetTitle() : CellOr(history_, kColPageTitle, row);
  SplitPagePath(path, folder, file);
  std::string name, templPath;
  CHtmlElement* templ =
      existingPage != nullptr ? existingPage->FindElement(kTagKwTemplate, 0) : nullptr;
  if (templ != nullptr) {
    templ->GetAttribute("NAME", name);
    templ->GetAttribute("PATH", templPath);
  } else {
    Cell(history_, kColTemplateName, row, name);
    Cell(history_, kColTemplatePath, row, templPath);
  }
  if (!name.empty()) {
    ShowTemplate(name, templPath);
    // ShowTemplate only moves the selection; this call copies the name and path of the selected
    // entry into the current choice.
    SelectTemplate(templateSelection);
  }
  std::string site;
  // If the recorded site file is gone, the current site choice stays as it was.
  if (Cell(history_, kColSitePath, row, site) && IsFile(site)) {
    sitePath = site;
    siteName = CellOr(history_, kColSiteName, row);
    siteSelection = FindSite(siteName);
  }
  std::string text;
  CHtmlElement* stamp =
      existingPage != nullptr ? existingPage->FindElement(kTagKwPage, 0) : nullptr;
  if (stamp != nullptr && stamp->GetAttribute("DESCRIPTION", text) && !text.empty())
    description = text;
  else
    Cell(history_, kColPageDescription, row, description);
}

// Changes only the location and the loaded page; title, template, site and description keep their
// values.
void CWebExportChoices::UseChosenFile(const std::string& path) {
  SplitPagePath(path, folder, file);
  existingPage.reset();
  if (IsFile(path)) existingPage.reset(CWebPage::LoadFromFile(path.c_str(), true));
}

// Returns false only when CheckLinks answers 2. Cancelling a dialog, declining the conversion or
// failing to load or save returns true, with templatePath and templateName unchanged.
bool CWebExportChoices::ChooseTemplate(const FileDialog& dialog) {
  std::string proposed = templatePath;
  if (proposed.empty() && templates.size() > 1) {
    // With the default entry selected there is no path to propose, so entry 1, the first one after
    // the default, is used instead.
    const int entry = templateSelection > 0 ? templateSelection : 1;
    const long long data = templates[static_cast<size_t>(entry)].data;
    if (data >= 0 && data < static_cast<long long>(templatePaths.size()))
      proposed = templatePaths[static_cast<size_t>(data)];
  }
  const std::string filter = LoadBrowserString(kStrTemplateFilter);
  std::string chosen;
  if (!dialog || !dialog(proposed, filter, false, chosen)) return true;
  templatePage.reset(CWebPage::LoadFromFile(chosen.c_str(), false));
  if (templatePage == nullptr) return true;
  std::string chosenFolder, chosenName;
  SplitPagePath(chosen, chosenFolder, chosenName);
  CHtmlElement* templ = templatePage->FindElement(kTagKwTemplate, 0);
  if (templ == nullptr) {
    if (Ask(kStrConvertTemplate, kMessageQuestion, kStyleYesNo, chosenName.c_str()) != 1) {
      templatePage.reset();
      return true;
    }
    if (!templatePage->Edit(nullptr)) return true;
    // The search before the edit found no template element, so it has to be repeated on the edited
    // page.
    templ = templatePage->FindElement(kTagKwTemplate, 0);
    std::string name;
    std::string proposal = chosen;
    // The proposed file is named after the template and stays in the chosen folder: "web/old.htm"
    // with the name "Plain" proposes "web/Plain" plus the extension.
    if (templ != nullptr && templ->GetAttribute("NAME", name) && !name.empty())
      proposal = chosenFolder + "/" + name + LoadBrowserString(kStrHtmExtension);
    std::string saved;
    if (!dialog(proposal, filter, true, saved)) return true;
    const int links = templatePage->CheckLinks();
    if (links == 2) return false;
    if (links != 1) return true;
    if (!templatePage->SaveAs(saved.c_str())) {
      templatePage.reset();
      return true;
    }
    templatePage->modified = 0;
    chosen = saved;
  } else {
    if (templatePage->CheckLinks() == 2) return false;
  }
  templatePath = chosen;
  templ = templatePage->FindElement(kTagKwTemplate, 0);
  std::string name;
  if (templ != nullptr) templ->GetAttribute("NAME", name);
  templateName = name;
  const int index = FindTemplate(name);
  if (index >= 0) {
    // The entry takes the file just chosen.
    templateSelection = index;
    // A reference, so that an entry without a path can be given one in place. Entry 0 is excluded
    // from that and keeps its -1.
    long long& data = templates[static_cast<size_t>(index)].data;
    if (data >= 0 && data < static_cast<long long>(templatePaths.size())) {
      templatePaths[static_cast<size_t>(data)] = chosen;
    } else if (index > 0) {
      data = static_cast<long long>(templatePaths.size());
      templatePaths.push_back(chosen);
    }
  } else {
    ShowTemplate(name, chosen);
  }
  return true;
}

// The history row is added only after the path has passed the checks, so a refusal leaves the
// history as it was.
bool CWebExportChoices::Confirm() {
  // Any dot counts as an extension: "sales" gets one appended, "sales.v2" stays as it is. This
  // must precede PagePath, so that the file checked is the one recorded.
  if (file.find('.') == std::string::npos) file += LoadBrowserString(kStrHtmExtension);
  const std::string path = PagePath();
  const DWORD attributes = GetFileAttributes(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // A read-only file ends the attempt with a warning, without offering to overwrite it.
    if (attributes & FILE_ATTRIBUTE_READONLY) {
      Ask(kStrReadOnly, kMessageWarning, kStyleOk, path.c_str());
      return false;
    }
    if (Ask(kStrOverwrite, kMessageQuestion, kStyleYesNo, path.c_str()) != 1) return false;
  }
  const HRTM history = target_.GetExportHistory();
  const HRTMROW row = rtm_row_add(history);
  Set(history, row, kColPageTitle, title);
  const report::CReport* report = job_ != nullptr ? job_->Report() : nullptr;
  Set(history, row, kColPageReport, report != nullptr ? report->GetTitle() : std::string());
  rtm_row_set(history, row, rtm_col_index(history, kColPresentation),
              RtmValue::Number(static_cast<LONG>(presentation)));
  Set(history, row, kColHtmlPath, path);
  // Template and site are each written as a name and path pair, and only when there is a name,
  // since Open looks for the name before it uses the path.
  if (!templateName.empty()) {
    Set(history, row, kColTemplateName, templateName);
    Set(history, row, kColTemplatePath, templatePath);
  }
  if (!siteName.empty()) {
    Set(history, row, kColSiteName, siteName);
    Set(history, row, kColSitePath, sitePath);
  }
  if (!description.empty()) Set(history, row, kColPageDescription, description);
  target_.SaveExportHistory();
  return true;
}

}  // namespace pm::reportnav::web
