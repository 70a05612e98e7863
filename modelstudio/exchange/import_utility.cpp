/*
 * Runs the dictionary import and export wizards over whatever storage the derived utility supplies
 * through GetStorage. Import first asks for a file and remembers its folder, then both prepare the
 * storage for the kind, build a grid over it and show the wizard pages. The storage belongs to the
 * utility, and the grid and pages only point to it.
 */
#include "modelstudio/exchange/import_utility.h"

#include <memory>

#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/exchange/dictionary_grids.h"
#include "modelstudio/exchange/wizard_sheet.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/model_files.h"
#include "platform/core/winfile.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/message_strings.h"
#include "procdata/ui/dialogs.h"
#include "uiresources/string_ids.h"

namespace {

constexpr DWORD kOpenFlags = 0x1804;  // hide read-only, path and file must exist

// Prefers the folder of the last import, then the user's documents folder, and finally an empty
// string.
std::string StartFolder() {
  std::string folder = pm::shell::HookGetDefaultSectProfileString("DICTIONARY_PATH", "");
  if (!folder.empty()) return folder;
  char documents[MAX_PATH] = {};
  const HRESULT hr =
      SHGetFolderPath(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, documents);
  // 0 is S_OK and 1 is S_FALSE; both are taken as an answer, any other result gives an empty
  // folder.
  return (hr == 0 || hr == 1) ? std::string(documents) : std::string();
}

CWnd* MainWindow() { return AfxGetMainWnd(); }

}  // namespace

void CImportUtility::Import(int kind) {
  const std::string filter = LoadMsgStr(pm::uiresources::kStrCSVCsvCsvText);
  CXVBaseFileDialog dialog(FALSE, TRUE, nullptr, nullptr, kOpenFlags, filter.c_str(), MainWindow());
  dialog.m_ofn.filterIndex = 1;
  dialog.m_ofn.initialDir = StartFolder();
  if (dialog.DoModal() != IDOK) return;
  const std::string path = dialog.GetPathName();
  if (path.empty()) return;
  pm::shell::HookWriteDefaultSectProfileString("ImportPathFile", path.c_str());
  // Accepts both separators: "C:/data/arrows.csv" stores "C:/data". A bare file name stores an
  // empty folder, which sends the next import back to the documents folder.
  const auto slash = path.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  pm::shell::HookWriteDefaultSectProfileString("DICTIONARY_PATH", folder.c_str());
  CStorage* storage = GetStorage();
  // Prepare comes before the grid is built, so the grid starts on a storage already set to this
  // kind.
  storage->Prepare(kind);
  auto grid = std::make_unique<CImportIntoDataStructure>(storage, path);
  {
    CImpExportPropertySheet sheet(LoadMsgStr(pm::uiresources::kStrImportWizard), grid.get(), 0,
                                  MainWindow());
    CImportDelimiterPPage delimiters(kind);
    CColumnNameImportPPAge columns;
    CImportRetryPPage retry;
    // The list order is the order of the wizard's pages. Each page is given its sheet before it is
    // added.
    for (BaseImportWizardPPage* page :
         std::initializer_list<BaseImportWizardPPage*>{&delimiters, &columns, &retry}) {
      page->SetWizardSheet(&sheet);
      sheet.AddPage(page);
    }
    sheet.SetWizardMode();
    sheet.DoModal();
  }
  // The inner block has already destroyed the pages and the sheet, which hold the grid's raw
  // pointer, so the grid can go now.
  grid.reset();
}

void CImportUtility::Export(int kind) {
  CStorage* storage = GetStorage();
  storage->Prepare(kind);
  auto grid = std::make_unique<CExportInfoDataStrucure>(storage);
  {
    // The 1 marks an export sheet, where Import passes 0. No file is asked for before the wizard
    // opens, and there is no retry page.
    CImpExportPropertySheet sheet(LoadMsgStr(pm::uiresources::kStrExportWizard), grid.get(), 1,
                                  MainWindow());
    CImportDelimiterPPage delimiters(kind);
    CExportColumnNamePPage columns;
    for (BaseImportWizardPPage* page :
         std::initializer_list<BaseImportWizardPPage*>{&delimiters, &columns}) {
      page->SetWizardSheet(&sheet);
      sheet.AddPage(page);
    }
    sheet.SetWizardMode();
    sheet.DoModal();
  }
  grid.reset();
}
