/*
 * Lets the user edit a model's UDP keywords in a list and carries the result into the model on OK.
 * Each row's item data ties it to the model: the slot number for a keyword the model has, -1 for a
 * new one and for the empty row at the end. The list editor refuses duplicates and notes the slots
 * of deleted rows; OnOK then renames, deletes and adds, in that order. Export and import work on
 * the rows, so imported keywords also wait for OK.
 */
#include "modelstudio/gridcells/udp_category_dlg.h"

#include <unordered_set>

#include "base/basicutil/string_functions.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/gridcells/core/keyword_file.h"
#include "modelstudio/shell/commands.h"
#include "platform/core/codepage.h"
#include "platform/core/file_paths.h"
#include "platform/core/services.h"
#include "platform/core/warning_box.h"
#include "platform/core/winfile.h"
#include "platform/qt/qt_command.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/startup.h"
#include "procdata/ui/dialogs.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

constexpr const char* kDictionaryPath = "DICTIONARY_PATH";
constexpr const char* kImportPathFile = "ImportPathFile";

}  // namespace

// --- CategoryListBoxEditor ---

CategoryListBoxEditor::CategoryListBoxEditor(sModel* model) : m_pModel(model) {}

void CategoryListBoxEditor::OnItemEdited(int index, const std::string& oldText,
                                         const std::string& newText) {
  // An emptied keyword keeps its name: an empty name is none.
  if (newText.empty()) {
    SetItemText(index, oldText);
    return;
  }
  // The search leaves out the row itself, so a change of the same keyword is not taken for a
  // duplicate of it.
  if (FindOtherItem(index, newText) >= 0) {
    AfxMessageBox(MsgText(kStrThereAlreadyUDPKeyword).c_str(), MB_OK | MB_ICONINFORMATION);
    SetItemText(index, oldText);
    return;
  }
  SECListBoxEditor::OnItemEdited(index, oldText, newText);
  // A row that was empty before held no keyword of the model; -1 makes OnOK add it instead of
  // renaming a slot.
  if (oldText.empty()) SetItemData(index, static_cast<DWORD_PTR>(-1));
}

void CategoryListBoxEditor::OnItemAdded(int index, const std::string& text) {
  if (!text.empty() && FindOtherItem(index, text) >= 0) {
    AfxMessageBox(MsgText(kStrThereAlreadyUDPKeyword).c_str(), MB_OK | MB_ICONINFORMATION);
    DeleteString(static_cast<UINT>(index));
    return;
  }
  SECListBoxEditor::OnItemAdded(index, text);
  if (text.empty())
    DeleteString(static_cast<UINT>(index));
  else
    SetItemData(index, static_cast<DWORD_PTR>(-1));
}

BOOL CategoryListBoxEditor::OnDeleteRequest(int index) {
  return CheckDeleteRequest(index, pm::uiresources::kStrNoClassificationsSelected);
}

// FALSE keeps the row. The question is asked only for a keyword of the model that is in use; for a
// new row the id is -1, and the test for it comes first so that no lookup is made with it.
BOOL CategoryListBoxEditor::OnItemDeleting(int index, const std::string& text) {
  const int keyword = ItemId(index);
  if (keyword >= 0 && is_udp_category_used(m_pModel, keyword)) {
    const std::string question = LoadMsgStr1(kStrThereUDPsAssociatedKeyword, text.c_str());
    if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES) return FALSE;
  }
  // Every keyword of the model deleted here goes on OK, used or not.
  if (keyword >= 0) m_toDelete.push_back(keyword);
  return SECListBoxEditor::OnItemDeleting(index, text);
}

// --- CUDPCategoryDlg ---

CUDPCategoryDlg::CUDPCategoryDlg(sModel* model, CWnd* parent, BOOL importOption)
    : CXVBaseDialog(IDD_UDP_LIST_EDITOR, parent),
      m_editor(model ? model : gp_cm),
      m_pModel(model ? model : gp_cm),
      m_bImport(importOption) {}

const pm::platform::ui::MessageMap* CUDPCategoryDlg::GetMessageMap() const {
  using namespace pm::platform::ui;
  // Built on the first call and kept for the life of the program, so the returned address stays
  // valid. The base map is chained in for the messages not listed here.
  static const MessageMap map{CXVBaseDialog::GetMessageMap(),
                              {OnCommandEntry(IDC_KEYWORD_EXPORT, &CUDPCategoryDlg::OnExport),
                               OnCommandEntry(IDC_KEYWORD_IMPORT, &CUDPCategoryDlg::OnImport)}};
  return &map;
}

BOOL CUDPCategoryDlg::OnInitDialog() {
  CXVBaseDialog::OnInitDialog();
  // The editor has to be attached to its control before FillList can put rows into it.
  m_editor.Initialize(this, IDC_LIST_EDITOR, kListEditorStyle);
  m_editor.SetText(MsgText(kStrKeywords2));
  FillList();
  return TRUE;
}

void CUDPCategoryDlg::FillList() {
  m_editor.ResetContent();
  for (int i = 0; m_pModel && m_pModel->udpcat_names && i < m_pModel->udpcatslots; ++i) {
    // Free slots are null and get no row, so row and slot numbers can differ: with slots "A",
    // null, "B", the row of "B" is 1 and its slot 2. Hence the slot goes into the item data.
    if (!m_pModel->udpcat_names[i]) continue;
    const int at = m_editor.AddString(m_pModel->udpcat_names[i]);
    m_editor.SetItemData(at, static_cast<DWORD_PTR>(i));
  }
  // The empty row in which a new keyword is typed.
  const int row = m_editor.AddString("");
  m_editor.SetItemData(row, static_cast<DWORD_PTR>(-1));
  m_editor.SetCurSel(0);
}

void CUDPCategoryDlg::OnOK() {
  // Takes in the text still being typed, before the rows are counted and read.
  if (m_editor.IsEditing()) m_editor.CommitEditing();
  sModel* m = m_pModel;
  if (!m || !m_editor.GetSafeHwnd()) {
    CXVBaseDialog::OnOK();
    return;
  }
  bool changed = false;
  const int n = m_editor.GetCount();
  // Renames come first, while the slot numbers noted by FillList still fit the table. New rows
  // (-1), emptied texts and unchanged names are passed over. Example: "A" in slot 0 is renamed to
  // "C", "B" in slot 1 is deleted and "D" is typed in; this loop rewrites slot 0, the next deletes
  // slot 1, the last adds "D".
  for (int i = 0; i < n; ++i) {
    const int keyword = m_editor.ItemId(i);
    const std::string text = m_editor.GetItemText(i);
    if (keyword < 0 || keyword >= m->udpcatslots || text.empty() || !m->udpcat_names) continue;
    if (bstrcmp(text.c_str(), m->udpcat_names[keyword]) == 0) continue;
    farzfree(m->udpcat_names[keyword]);
    // The model owns its names, so it gets a heap copy; the local string ends with this pass.
    m->udpcat_names[keyword] = CopyStr(text.c_str());
    changed = true;
  }
  for (int keyword : m_editor.m_toDelete)
    if (keyword >= 0) DeleteUDPCategory(m, keyword);
  for (int i = 0; i < n; ++i) {
    const std::string text = m_editor.GetItemText(i);
    // The empty row at the end also has -1; its missing text keeps it out of the model.
    if (m_editor.ItemId(i) != -1 || text.empty()) continue;
    AddUDPCategory(m, text.c_str());
    changed = true;
  }
  if (changed) dirty_mod(m);
  CXVBaseDialog::OnOK();
}

// The folder last used for import or export wins; without one it is the user's documents folder.
// The results 0 and 1 are S_OK and S_FALSE; with any other the answer is an empty text.
std::string CUDPCategoryDlg::StartFolder() const {
  std::string folder = GetDefaultSectProfileString(kDictionaryPath, "");
  if (!folder.empty()) return folder;
  char documents[MAX_PATH] = {};
  const HRESULT hr =
      SHGetFolderPath(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, documents);
  return (hr == 0 || hr == 1) ? std::string(documents) : std::string();
}

void CUDPCategoryDlg::OnExport() {
  if (m_editor.IsEditing()) m_editor.CommitEditing();
  const std::string ext = MsgText(kStrTXT), filter = MsgText(kStrTextFilesTxtTxtAll);
  CXVFileSaveDialog dialog(
      ext.c_str(), nullptr,
      OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_PATHMUSTEXIST, filter.c_str(),
      nullptr, 0, pm::uiresources::StringId{}, CWnd::FromHandle(_hWndFrame));
  dialog.m_ofn.initialDir = StartFolder();
  dialog.m_ofn.filterIndex = 1;
  if (dialog.DoModal() != IDOK) return;
  const std::string path = dialog.GetPathName();
  // Stored before the file is written, so the folder is remembered even if the writing fails.
  WriteDefaultSectProfileString(kDictionaryPath, pm::platform::FolderOf(path).c_str());
  ExportFile(path);
}

void CUDPCategoryDlg::ExportFile(const std::string& path) {
  std::vector<std::string> keywords;
  // Takes the rows as they stand, including changes not yet confirmed with OK.
  for (int i = 0; i < m_editor.GetCount(); ++i) keywords.push_back(m_editor.GetItemText(i));
  // A default StringId means success; any other value is the message to show, with the path filled
  // in.
  const pm::uiresources::StringId failure = pm::gridcells::WriteKeywordFile(path, keywords);
  if (failure != pm::uiresources::StringId{})
    pm::platform::WarningBox(LoadMsgStr1(failure, path.c_str()));
}

void CUDPCategoryDlg::OnImport() {
  if (m_editor.IsEditing()) m_editor.CommitEditing();
  const std::string filter = MsgText(kStrTextFilesTxtTxtAll);
  std::string proposed;
  // A file name is proposed only when the dialog was opened with the import option; otherwise, or
  // with none stored, the file dialog gets null.
  if (m_bImport) proposed = GetDefaultSectProfileString(kImportPathFile, "");
  CXVBaseFileDialog dialog(TRUE, TRUE, nullptr, proposed.empty() ? nullptr : proposed.c_str(),
                           OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, filter.c_str(),
                           CWnd::FromHandle(_hWndFrame));
  dialog.m_ofn.initialDir = StartFolder();
  if (dialog.DoModal() != IDOK) return;
  const std::string path = dialog.GetPathName();
  if (path.empty()) return;
  WriteDefaultSectProfileString(kDictionaryPath, pm::platform::FolderOf(path).c_str());
  ImportFile(path);
}

void CUDPCategoryDlg::ImportFile(const std::string& path) {
  bool opened = false;
  const pm::gridcells::KeywordLines read = pm::gridcells::ReadKeywordFile(path, opened);
  if (!opened) {
    pm::platform::WarningBox(LoadMsgStr1(kStrOpenFile, path.c_str()));
    return;
  }
  // The texts listed, folded, so that each line is looked up once.
  std::unordered_set<std::string> listed;
  // The empty row is still listed here, so its empty text enters the set too and an empty line
  // from the file is dropped like a duplicate.
  for (int i = 0; i < m_editor.GetCount(); ++i)
    listed.insert(pm::cp1252::ToLower(m_editor.GetItemText(i)));
  // The new keywords go before the trailing empty row: it is taken off
  // while they are appended and put back after them.
  const int row = m_editor.NewRowIndex();
  if (row >= 0) m_editor.DeleteString(static_cast<UINT>(row));
  for (const std::string& line : read.lines) {
    // The insertion fails for a text already listed or met earlier in the file, whatever its case.
    // With "Colour" listed, the lines "colour", "Size" and "SIZE" add only "Size".
    if (!listed.insert(pm::cp1252::ToLower(line)).second) continue;
    const int at = m_editor.AddString(line.c_str());
    m_editor.SetItemData(at, static_cast<DWORD_PTR>(-1));
  }
  // Put back only if it was there before, so the import never adds an empty row of its own.
  if (row >= 0) {
    const int at = m_editor.AddString("");
    m_editor.SetItemData(at, static_cast<DWORD_PTR>(-1));
  }
  // The warning comes last and undoes nothing: the keywords that were read stay in the list.
  if (read.blankLine) pm::platform::WarningBox("file read error");
}
