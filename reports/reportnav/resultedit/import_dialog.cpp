/*
 * Imports a file as a result under the display folder. OnOK takes the source picked in the combo
 * box, gets a path, has ReadImportFile turn the file into a result set table and AttachImport hang
 * it into the tree, then hands the first child to the caller's m_show. A zero table means nothing
 * was read, and the dialog stays open for another try. The active model source needs no file and
 * just ends the dialog.
 */
#include "reports/reportnav/resultedit/import_dialog.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/core/lfile.h"
#include "platform/core/services.h"
#include "platform/core/winpath.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/resultedit/core/csv_import.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"
#include "uikits/uicontrols/kw_helpers.h"

namespace pm::reportnav::resultedit {
namespace {

// Holds left, top and the name id of the source last chosen.
constexpr const char* kPositionKey = "import dialog position";

void Show(UINT id, const std::string& path) {
  auto* message = new CMessage(id, kMessageWarning, kStyleOk, path.c_str());
  message->Log();
  message->Display();
}

// Puts a bare CSV table into a result set of one row, with the file name as title and the current
// local time. Either kind of slash ends the folder part: "C:\data\sales.csv" gives "sales.csv".
HRTM WrapResultSet(HRTM table, const std::string& path) {
  const HRTM set = COutputBrowseNode::CreateResultSetTable();
  const HRTMROW row = rtm_row_add(set);
  const size_t slash = path.find_last_of("/\\");
  const std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
  rtm_row_set(set, row, rtm_col_index(set, kColOutput), RtmValue::Table(table));
  rtm_row_set(set, row, rtm_col_index(set, kColTitle), RtmValue::Text(title.c_str()));
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  RtmTime t;
  t.tm_sec = tm.tm_sec;
  t.tm_min = tm.tm_min;
  t.tm_hour = tm.tm_hour;
  t.tm_mday = tm.tm_mday;
  t.tm_mon = tm.tm_mon;
  t.tm_year = tm.tm_year;
  t.tm_wday = tm.tm_wday;
  t.tm_yday = tm.tm_yday;
  t.tm_isdst = tm.tm_isdst;
  rtm_row_set(set, row, rtm_col_index(set, kColTime), RtmValue::Time(&t));
  return set;
}

}  // namespace

// The index in this list is the source number that OnOK and ReadImportFile test for: 0 is CSV, 1
// the file read with rtm_read, 2 the active model. A new entry must not shift these. The model has
// no filter or extension, as OnOK ends before it would use them.
const std::vector<CImportSource>& ImportSources() {
  static const std::vector<CImportSource> sources = {
      {kStrCsvSource, kStrCsvSourceText, kStrCsvFilesFilter, kStrCsvExtension},
      {kStrBrsSource, kStrBrsSourceText, kStrBrsFilesFilter, kStrBrsExtension},
      {kStrActiveModelSource, kStrModelSourceText, 0, 0}};
  return sources;
}

// Returns a result set, or 0 if nothing could be read. A file that cannot be opened or an
// unreadable file of source 1 brings a message; an empty file returns 0 without one.
HRTM ReadImportFile(int source, const std::string& path) {
  // The program's path is 1252 text: the file is the one the system names so.
  const std::string host = pm::platform::ResolvePath(path);
  std::FILE* file = std::fopen(host.c_str(), "rb");
  if (file == nullptr) {
    Show(kStrImportOpenError, path);
    return 0;
  }
  // With the error code, a failing size query is reported here instead of throwing past the open
  // file.
  std::error_code error;
  const auto size = std::filesystem::file_size(host, error);
  if (error || size == 0) {
    std::fclose(file);
    return 0;
  }
  HRTM result = 0;
  if (source == 1) {
    const size_t dot = path.rfind('.');
    HRTM table = 0;
    std::string extension = dot != std::string::npos ? path.substr(dot) : std::string();
    // Lower case makes "DATA.BRS" match as well. The comparison includes the dot, so the loaded
    // extension must begin with one.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == LoadBrowserString(kStrBrsExtension)) {
      const HFILE handle = _lopen(path.c_str(), OF_READ);
      if (handle != HFILE_ERROR) {
        // Reset on failure so that whatever rtm_read left behind is not taken for a table.
        if (!rtm_read(handle, &table, 0, nullptr, nullptr)) table = 0;
        _lclose(handle);
      }
    }
    // Covers a wrong extension, a failed open and a failed read alike.
    if (table == 0) Show(kStrImportReadError, path);
    result = table;
  } else {
    HRTM table = 0;
    // Both calls get the same open file and the same table variable, so the second continues with
    // what the first left; it is skipped if the first fails.
    if (ReadCsvFile(file, path, &table) && ReadCsvFile(file, path, &table) && table != 0)
      result = WrapResultSet(table, path);
  }
  std::fclose(file);
  return result;
}

// Adds the import's node as the last child of the display folder and returns it. The node is
// attached before it is populated, so on failure it stays in the tree, selected, and first remains
// null.
CBrowseNode* AttachImport(const std::string& path, HRTM resultSet, CBrowseNode** first) {
  if (first != nullptr) *first = nullptr;
  CBrowseNode* display = Folders().display;
  auto* node = new CImportBrowseNode(path, resultSet);
  node->AttachToParent(display, kAttachLast);
  if (!node->Populate()) {
    node->Select(true);
    return node;
  }
  node->Open();
  if (first != nullptr) *first = node->FirstChild();
  return node;
}

const pm::platform::ui::MessageMap* CImportDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(IDC_IMPORT_SOURCES, CBN_SELCHANGE, &CImportDlg::OnSelChange)}};
  return &map;
}

BOOL CImportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  std::vector<DWORD> values;
  KWIntArrayFromString(values, BrowserApp().GetProfileString(kPositionKey).c_str());
  // Two numbers are enough for the position; the source needs the third, and without it the first
  // item is selected.
  if (values.size() >= 2) {
    RECT r{};
    GetWindowRect(&r);
    MoveWindow(static_cast<int>(values[0]), static_cast<int>(values[1]), r.right - r.left,
               r.bottom - r.top);
  }
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_IMPORT_SOURCES));
  const std::vector<CImportSource>& sources = ImportSources();
  int select = 0;
  for (size_t i = 0; i < sources.size(); ++i) {
    const int item = list->AddString(LoadBrowserString(sources[i].name).c_str());
    // The item carries its source index, so SelectedSource does not depend on the order in which
    // the combo box keeps its items.
    list->SetItemData(item, static_cast<DWORD_PTR>(i));
    if (values.size() >= 3 && values[2] == sources[i].name) select = item;
  }
  list->SetCurSel(select);
  // SetCurSel sends no CBN_SELCHANGE, so the description has to be filled by hand.
  OnSelChange();
  return TRUE;
}

int CImportDlg::SelectedSource() const {
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_IMPORT_SOURCES));
  const int item = list != nullptr ? list->GetCurSel() : -1;
  return item < 0 ? -1 : static_cast<int>(list->GetItemData(item));
}

void CImportDlg::OnSelChange() {
  const int source = SelectedSource();
  SetDlgItemText(IDC_IMPORT_DESCRIPTION,
                 source < 0 ? "" : LoadBrowserString(ImportSources()[source].description).c_str());
}

void CImportDlg::SavePosition() {
  RECT r{};
  GetWindowRect(&r);
  const int source = SelectedSource();
  std::string text;
  // The source is saved by the id of its name, the value OnInitDialog compares, and not by its
  // place in the list.
  KWIntArrayToString({static_cast<DWORD>(r.left), static_cast<DWORD>(r.top),
                      source < 0 ? 0u : ImportSources()[source].name},
                     text);
  BrowserApp().WriteProfileString(kPositionKey, text.c_str());
}

// Each return without EndDialog leaves the dialog open: no source, a cancelled file choice, or a
// file that gave no result set.
void CImportDlg::OnOK() {
  const int source = SelectedSource();
  if (source < 0) return;
  if (source == 2) {
    SavePosition();
    EndDialog(IDOK);
    return;
  }
  const CImportSource& s = ImportSources()[source];
  std::string path;
  if (m_choose) {
    // When set, this callback takes the place of the file dialog: it gets the source, fills in the
    // path and returns false to cancel.
    if (!m_choose(s, path)) return;
  } else {
    const std::string extension = LoadBrowserString(s.extension);
    const std::string initial = "*" + extension;
    const std::string filter = LoadBrowserString(s.filter);
    // The default extension is passed without its dot: ".csv" gives "csv", with "*.csv" as the
    // initial name. An empty string is not advanced, so the pointer stays inside it.
    CFileDialog dialog(TRUE, extension.c_str() + (extension.empty() ? 0 : 1), initial.c_str(),
                       OFN_HIDEREADONLY, filter.c_str(), this);
    if (dialog.DoModal() != IDOK) return;
    path = dialog.GetPathName();
  }
  const HRTM set = ReadImportFile(source, path);
  if (set == 0) return;
  CBrowseNode* first = nullptr;
  AttachImport(path, set, &first);
  // Skipped when the import could not be populated. The second argument tells the receiver that
  // the file was a CSV.
  if (first != nullptr && m_show) m_show(first, source == 0);
  SavePosition();
  EndDialog(IDOK);
}

void CImportDlg::OnCancel() {
  SavePosition();
  EndDialog(IDCANCEL);
}

}  // namespace pm::reportnav::resultedit
