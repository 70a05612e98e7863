// The SQL query editor window, its "Query Save" dialog and the frame
// commands that open it.
#include "reports/reportnav/frame/editors/query_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QObject>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdlib>
#include <vector>

#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/folders/core/report_node.h"
#include "reports/reportnav/frame/core/edit_rules.h"
#include "reports/reportnav/frame/queryframe/core/frame_rules.h"
#include "reports/reportnav/frame/queryframe/part_commands.h"
#include "reports/reportnav/frame/queryframe/query_frame.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/flat_repository.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/report_defs.h"
#include "reports/reportnav/shell/core/utilities.h"
#include "uikits/uicontrols/kw_helpers.h"

namespace pm::reportnav::frame {
namespace {

using queryframe::CQueryFrame;

constexpr const char* kPlacementKey = "query edit position";
constexpr const char* kEditorCaption = "Tevro Query Editor";
constexpr UINT IDB_QUERY_EDIT_TOOLBAR = 2004;

// Holds the one editor and owns it. A reference is returned so that callers can fill or reset it.
// It is null before the first use, and it can also hold an editor whose window is already closed,
// so a non-null pointer alone does not mean an open window.
std::unique_ptr<CQueryEditFrame>& EditorPointer() {
  static std::unique_ptr<CQueryEditFrame> editor;
  return editor;
}

std::string NewQueryTitle() {
  std::string text = LoadBrowserString(IDS_NEW_SQL_QUERY);
  return text.empty() ? "New SQL Query" : text;
}

// Pairs of description and pattern split by "|", ended by "||", as the MFC file dialog takes them.
std::string FileFilter() {
  std::string text = LoadBrowserString(IDS_SQL_FILE_FILTER);
  return text.empty() ? "SQL Files (*.sql)|*.sql||" : text;
}

WORD Ask(UINT id, int kind, int style, const std::string& argument) {
  CMessage message(id, kind, style, argument.c_str());
  return message.Display();
}

// Folder nodes below the tree's category root, depth first.
void CollectFolders(CBrowseNode* node, std::vector<CBrowseNode*>& out) {
  for (CBrowseNode* child = node->FirstChild(); child != nullptr; child = child->NextSibling()) {
    // A node skipped here is not entered either, so folders below a report are not found.
    if (child->GetSortGroup() != kGroupFolder || child->IsReportNode()) continue;
    // Added before its own subfolders, so a parent comes ahead of its children in the list.
    out.push_back(child);
    CollectFolders(child, out);
  }
}

// The general folder when there is one, else the tree's root; it can still be null, which
// FillFolders tests.
CBrowseNode* FolderRoot() {
  return Folders().general != nullptr ? Folders().general : Folders().root;
}

}  // namespace

// --- pane ----------------------------------------------------------------------

BOOL CQueryEditView::Create(CWnd* parent) {
  auto* widget = new QWidget(parent != nullptr ? parent->GetWidget() : nullptr);
  if (!Attach(widget)) return FALSE;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN;
  if (!m_edit.Create("", style, RECT{0, 0, 100, 100}, this, IDC_QUERY_EDIT)) return FALSE;
  return TRUE;
}

// Replaces the text as a load, not as an edit: m_setting keeps the control's change message from
// marking the pane modified, and the flag is cleared at the end. Leading control characters are
// dropped.
void CQueryEditView::SetText(const std::string& text) {
  m_setting = true;
  m_edit.SetText(SkipLeadingControls(text));
  m_setting = false;
  m_modified = false;
}

// Empties the pane through a cursor edit, which Qt records in the undo history, so the user can
// bring the old text back. As in SetText, the change does not count as a modification.
void CQueryEditView::ClearKeepingUndo() {
  auto* text = qobject_cast<QPlainTextEdit*>(m_edit.GetWidget());
  if (text == nullptr) return SetText(std::string());
  m_setting = true;
  QTextCursor cursor(text->document());
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
  text->setTextCursor(cursor);
  m_setting = false;
  m_modified = false;
}

std::string CQueryEditView::GetText() const { return m_edit.GetText(); }

void CQueryEditView::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // One pixel larger on each side, so the edit's border falls outside the pane: a width of 200
  // gives an edit 202 wide starting at -1.
  m_edit.MoveWindow(-1, -1, cx + 2, cy + 2, TRUE);
}

BOOL CQueryEditView::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_QUERY_EDIT && HIWORD(wParam) == EN_CHANGE) {
    // Only changes that come while no text is being set count as the user's; Execute relies on
    // this flag.
    if (!m_setting) m_modified = true;
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

// --- frame -----------------------------------------------------------------------

CQueryEditFrame::CQueryEditFrame(CQueryFrame* owner) : m_owner(owner) {}
CQueryEditFrame::~CQueryEditFrame() = default;

// Restores the placement, makes the window, the tool bar and the panes, then shows them. FALSE
// means that the window could not be made, and OpenQueryEditor then drops the object.
BOOL CQueryEditFrame::Open() {
  // The placement, else the default place.
  std::vector<DWORD> values;
  // Holds up to eight numbers in the order WritePlacement stores them: left, top, right, bottom,
  // the two pane heights, maximized, minimized.
  const std::string stored = BrowserApp().GetProfileString(kPlacementKey);
  if (!stored.empty()) KWIntArrayFromString(values, stored.c_str());
  // A shorter list is taken as far as it goes: four numbers give only the rectangle, six add the
  // pane heights and eight the window state.
  if (values.size() >= 4)
    m_rect = RECT{static_cast<LONG>(values[0]), static_cast<LONG>(values[1]),
                  static_cast<LONG>(values[2]), static_cast<LONG>(values[3])};
  if (values.size() >= 6) {
    m_sqlHeight = static_cast<int>(values[4]);
    m_descriptionHeight = static_cast<int>(values[5]);
  }
  if (values.size() >= 8) {
    m_maximized = values[6] != 0;
    m_minimized = values[7] != 0;
  }
  // An unset or tiny rectangle gets the default place: on 1024 by 768 this is 32, 32, 544, 544,
  // half the width and two thirds of the height.
  if (m_rect.right - m_rect.left < 50 || m_rect.bottom - m_rect.top < 50) {
    const QRect screen = QApplication::primaryScreen() != nullptr
                             ? QApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1024, 768);
    m_rect = RECT{32, 32, 32 + screen.width() / 2, 32 + screen.height() * 2 / 3};
  }
  // The window, owned by the browser frame, without a menu.
  const pm::platform::ScopedResourceHandle resources(BrowserModule());
  // CreateClient sizes the panes from m_rect and the stored heights, so both are settled before
  // the window is made.
  if (!LoadFrame(0, WS_OVERLAPPEDWINDOW, m_owner)) return FALSE;
  SetWindowText(kEditorCaption);
  // The tool bar; under 0x08 without Save changes.
  if (m_toolbar.Create(this)) {
    // Each command keeps its own picture, with or without button 1143.
    LoadToolBarImages(IDB_QUERY_EDIT_TOOLBAR);
    // A separator is kNoCommand in the list, ID_SEPARATOR on the bar.
    std::vector<CommandId> commands{
        ID_QUERY_NEW,  ID_QUERY_LOAD, ID_QUERY_EXECUTE, kNoCommand,    ID_QUERY_SAVE_FILE,
        ID_QUERY_SAVE, kNoCommand,    ID_QUERY_CUT,     ID_QUERY_COPY, ID_QUERY_PASTE};
    if (Browser().flags & KWBR_NO_SAVE_CHANGES) std::erase(commands, ID_QUERY_SAVE);
    std::vector<UINT> buttons;
    for (CommandId id : commands) buttons.push_back(id == kNoCommand ? ID_SEPARATOR : NumberOf(id));
    m_toolbar.SetButtons(buttons.data(), static_cast<int>(buttons.size()));
    DockControlBar(&m_toolbar, CBRS_ALIGN_TOP);
  }
  if (QMainWindow* window = MainWindow()) {
    // Set before the window is shown maximized or minimized, so restoring it returns to this
    // rectangle.
    window->setGeometry(m_rect.left, m_rect.top, m_rect.right - m_rect.left,
                        m_rect.bottom - m_rect.top);
    if (m_maximized)
      window->showMaximized();
    else if (m_minimized)
      window->showMinimized();
    else
      window->show();
  }
  // Runs after the window is shown, when the splitter can have its real height to divide.
  LayoutPanes();
  Refresh();
  return TRUE;
}

// Gives each pane its stored height, or half of the space when none is stored.
void CQueryEditFrame::LayoutPanes() {
  QWidget* splitter = m_splitter.GetWidget();
  if (splitter == nullptr) return;
  // A splitter of 10 pixels or less has not been laid out yet, so the height is estimated from the
  // window less 40: a window 600 high gives 560 and halves of 280.
  const int height = splitter->height() > 10 ? splitter->height() : m_rect.bottom - m_rect.top - 40;
  const int half = std::max(height / 2, 1);
  m_splitter.SetRowInfo(0, m_sqlHeight > 0 ? m_sqlHeight : half, 0);
  m_splitter.SetRowInfo(1, m_descriptionHeight > 0 ? m_descriptionHeight : half, 0);
  m_splitter.RecalcLayout();
}

// Builds the two panes, SQL above description, and answers the splitter as the frame's client
// widget, or null when a part could not be made.
QWidget* CQueryEditFrame::CreateClient() {
  if (!m_splitter.CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
    return nullptr;
  if (!m_sql.Create(&m_splitter) || !m_description.Create(&m_splitter)) return nullptr;
  const int width = m_rect.right - m_rect.left;
  const int half = std::max((m_rect.bottom - m_rect.top) / 2, 1);
  const int top = m_sqlHeight > 0 ? m_sqlHeight : half;
  const int bottom = m_descriptionHeight > 0 ? m_descriptionHeight : half;
  m_splitter.SetPane(0, 0, &m_sql, SIZE{width, top});
  m_splitter.SetPane(1, 0, &m_description, SIZE{width, bottom});
  m_splitter.SetRowInfo(0, top, 0);
  m_splitter.SetRowInfo(1, bottom, 0);
  m_splitter.RecalcLayout();
  return m_splitter.GetWidget();
}

// Loads the base report of the node's definition, so opening the editor on a view or on a result
// shows the query behind it. When no tree node carries that definition, the editor keeps what it
// has.
void CQueryEditFrame::LoadReport(CBrowseNode* node) {
  CReportDef* definition = node != nullptr ? node->GetReportDef() : nullptr;
  if (definition == nullptr) return;
  CReportDef* base = definition->GetBaseDef();
  CBrowseNode* found = nullptr;
  for (CBrowseNode* n = Folders().root; n != nullptr; n = n->GetNextNode()) {
    // Compares definitions rather than nodes, since the node passed in may be a view or a result
    // below the report.
    if (n != Folders().root && n->IsReportNode() && n->GetReportDef() == base && !base->IsView()) {
      found = n;
      break;
    }
  }
  if (found == nullptr) return;
  m_node = found;
  // A report from the tree belongs to no file, so the path is dropped; otherwise Execute would
  // title the query by the old file.
  m_path.clear();
  m_title = base->GetTitle();
  m_text = base->GetText();
  m_descriptionText = base->GetDescription();
  Refresh();
}

// Puts the stored title and texts into the window. Whatever was typed in the panes is replaced and
// both panes count as unmodified afterwards, so the fields must be set before the call.
void CQueryEditFrame::Refresh() {
  SetWindowText(m_title.empty() ? NewQueryTitle().c_str() : m_title.c_str());
  std::string sql = m_text;
  std::string description = m_descriptionText;
  // Works on copies, so the stored texts keep their own line ends.
  ConvertToCrLf(sql);
  ConvertToCrLf(description);
  m_sql.SetText(sql);
  m_description.SetText(description);
  m_sql.Edit().SetFocus();
}

// Resets the same fields as ID_QUERY_NEW, but empties the panes through ClearKeepingUndo instead
// of Refresh, so the previous query can be brought back by undo.
void CQueryEditFrame::StartNewQuery() {
  m_node = nullptr;
  m_path.clear();
  m_title = NewQueryTitle();
  m_text.clear();
  m_descriptionText.clear();
  SetWindowText(m_title.c_str());
  m_sql.ClearKeepingUndo();
  m_description.ClearKeepingUndo();
  m_sql.Edit().SetFocus();
}

// Looks only at the SQL pane: saving and running need some text there, cut and copy a selection
// that is not empty, and paste some text on the clipboard.
bool CQueryEditFrame::IsCommandEnabled(CommandId id) {
  switch (id) {
    case ID_QUERY_SAVE_FILE:
    case ID_QUERY_SAVE:
    case ID_QUERY_EXECUTE:
      return !m_sql.GetText().empty();
    case ID_QUERY_CUT:
    case ID_QUERY_COPY: {
      int start = 0, end = 0;
      m_sql.Edit().GetSel(start, end);
      return end > start;
    }
    case ID_QUERY_PASTE:
      return QApplication::clipboard() != nullptr && !QApplication::clipboard()->text().isEmpty();
    default:
      return true;
  }
}

// Handles the editor's own commands in both phases, enabling and running, and passes other
// commands to the frame window.
BOOL CQueryEditFrame::OnCmdMsg(UINT number, int code, CCmdUI* ui) {
  const CommandId id = CommandIdOfNumber(number);
  switch (id) {
    case ID_QUERY_NEW:
    case ID_QUERY_LOAD:
    case ID_QUERY_SAVE:
    case ID_QUERY_SAVE_FILE:
    case ID_QUERY_EXECUTE:
    case ID_QUERY_CUT:
    case ID_QUERY_COPY:
    case ID_QUERY_PASTE:
      if (code == CN_UPDATE_COMMAND_UI) {
        if (ui != nullptr) ui->Enable(IsCommandEnabled(id));
        return TRUE;
      }
      if (code == CN_COMMAND) {
        // Tested again at run time, because the state can have changed since the button was last
        // updated.
        if (IsCommandEnabled(id)) RunCommand(id);
        return TRUE;
      }
      return TRUE;
    default:
      return CFrameWnd::OnCmdMsg(number, code, ui);
  }
}

void CQueryEditFrame::RunCommand(CommandId id) {
  // The clipboard commands act on the SQL pane even when the focus is in the description.
  auto* text = qobject_cast<QPlainTextEdit*>(m_sql.Edit().GetWidget());
  switch (id) {
    case ID_QUERY_NEW:
      m_node = nullptr;
      m_path.clear();
      m_title = NewQueryTitle();
      m_text.clear();
      m_descriptionText.clear();
      Refresh();
      break;
    case ID_QUERY_LOAD: {
      CFileDialog dialog(TRUE, nullptr, "*.sql", OFN_HIDEREADONLY, FileFilter().c_str(), this);
      if (dialog.DoModal() == IDOK) LoadFile(dialog.GetPathName());
      break;
    }
    case ID_QUERY_SAVE_FILE: {
      // The host may keep the query itself (event 1).
      const std::string sql = m_sql.GetText();
      const std::string description = m_description.GetText();
      // An answer other than 0 means the host has dealt with the query, so no file dialog follows.
      if (KWBRHOOKPROC hook = Browser().hook;
          hook != nullptr && hook(1, reinterpret_cast<LONG_PTR>(m_title.c_str()),
                                  reinterpret_cast<LONG_PTR>(sql.c_str()),
                                  reinterpret_cast<LONG_PTR>(description.c_str())) != 0)
        break;
      // Proposes the last path used, which is empty for a new query or one loaded from the tree.
      CFileDialog dialog(FALSE, nullptr, m_path.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         FileFilter().c_str(), this);
      if (dialog.DoModal() == IDOK) SaveFile(dialog.GetPathName());
      break;
    }
    case ID_QUERY_SAVE:
      SaveToRepository();
      break;
    case ID_QUERY_EXECUTE:
      Execute();
      break;
    case ID_QUERY_CUT:
      if (text != nullptr) text->cut();
      break;
    case ID_QUERY_COPY:
      if (text != nullptr) text->copy();
      break;
    case ID_QUERY_PASTE:
      if (text != nullptr) text->paste();
      break;
    default:
      break;
  }
}

// A file holds only SQL, so the description is emptied. The node is dropped too, which makes
// Execute run the text as ad hoc SQL instead of the report loaded before.
bool CQueryEditFrame::LoadFile(const std::string& path) {
  m_path = path;
  std::string text;
  if (!ReadQueryFile(path, text)) return false;
  m_node = nullptr;
  m_title = path;
  m_text = text;
  m_descriptionText.clear();
  Refresh();
  return true;
}

// Writes only the SQL pane; the description is not part of the file. The caption changes only
// after a successful write.
bool CQueryEditFrame::SaveFile(const std::string& path) {
  m_path = path;
  if (!SaveQueryFile(path, m_sql.GetText())) {
    CMessage message("Cannot write the file '" + path + "'", kMessageError, kStyleOk);
    message.Display();
    return false;
  }
  SetWindowText(path.c_str());
  return true;
}

// Takes one of three ways: cancel a run in progress, run the loaded report itself, or run the
// pane's text as a query of its own.
void CQueryEditFrame::Execute() {
  // A run in progress: this is its cancel.
  if (m_owner->IsExecuting()) {
    m_owner->RequestCancel();
    return;
  }
  const std::string sql = m_sql.GetText();
  const std::string description = m_description.GetText();
  // The loaded report, unchanged: its own run.
  if (m_node != nullptr && !m_sql.Modified()) {
    m_owner->ExecuteReport(m_node);
    return;
  }
  // Ad hoc SQL.
  const std::string title = !m_path.empty() ? QueryTitleFromPath(m_path) : QueryTitleFromText(sql);
  if (m_owner->ExecuteQueryText(title.c_str(), sql.c_str(), description.c_str())) {
    CBrowseNode* node = nullptr;
    // The editor then refers to the node selected in the result combo; when none is selected,
    // m_node stays as it was.
    if (m_owner->ResultCombo().GetSelectedNode(node)) m_node = node;
  }
}

// Hands the dialog the text now in the panes, not the fields last loaded, and takes over the node
// it saved to. Cancel changes nothing.
bool CQueryEditFrame::SaveToRepository() {
  CQuerySaveAsDlg dialog(this, m_node, m_sql.GetText(), m_description.GetText());
  if (dialog.DoModal() != IDOK) return false;
  m_node = dialog.Node();
  return true;
}

void CQueryEditFrame::WritePlacement() {
  RECT r = m_rect;
  // With no usable rectangle kept, the window's present one is stored instead.
  if (r.right - r.left < 50 || r.bottom - r.top < 50) GetWindowRect(&r);
  int top = 0, bottom = 0, minimum = 0;
  m_splitter.GetRowInfo(0, top, minimum);
  m_splitter.GetRowInfo(1, bottom, minimum);
  QMainWindow* window = MainWindow();
  std::string text;
  // The order must match what Open reads, since the numbers are stored without names.
  KWIntArrayToString(
      {static_cast<DWORD>(r.left), static_cast<DWORD>(r.top), static_cast<DWORD>(r.right),
       static_cast<DWORD>(r.bottom), static_cast<DWORD>(top), static_cast<DWORD>(bottom),
       static_cast<DWORD>(window != nullptr && window->isMaximized()),
       static_cast<DWORD>(window != nullptr && window->isMinimized())},
      text);
  BrowserApp().WriteProfileString(kPlacementKey, text.c_str());
}

// Records the placement before the base class call, while the window and the splitter can still be
// asked for their sizes.
void CQueryEditFrame::OnDestroy() {
  // A maximized or minimized window leaves m_rect alone, so the last normal rectangle is stored
  // beside the state.
  if (QMainWindow* window = MainWindow();
      window != nullptr && !window->isMaximized() && !window->isMinimized()) {
    const QRect g = window->geometry();
    // Adds the width itself, as QRect::right() is one less than left plus width: left 32 and width
    // 512 must give 544, not 543.
    m_rect = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  }
  WritePlacement();
  CFrameWnd::OnDestroy();
}

// --- "Query Save" --------------------------------------------------------------

CQuerySaveAsDlg::CQuerySaveAsDlg(CWnd* parent, CBrowseNode* node, std::string sql,
                                 std::string description)
    : CDialog(IDD_QUERY_SAVE, parent),
      m_node(node),
      m_sql(std::move(sql)),
      m_description(std::move(description)) {}
CQuerySaveAsDlg::~CQuerySaveAsDlg() = default;

// Refills the combo and m_folders together. Item i of the combo stands for m_folders[i], as
// OnInitDialog selects by that index, so the two must keep the same order.
void CQuerySaveAsDlg::FillFolders() {
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_QUERY_SAVE_FOLDER));
  if (combo == nullptr) return;
  // The text is kept over the refill, so a folder name already typed is not lost.
  const std::string keep = combo->GetText();
  combo->ResetContent();
  m_folders.clear();
  if (CBrowseNode* root = FolderRoot()) {
    // Populated first, so that its child nodes exist when they are collected.
    root->Populate();
    CollectFolders(root, m_folders);
  }
  for (CBrowseNode* folder : m_folders) combo->AddString(folder->GetName().c_str());
  if (!keep.empty()) combo->SetText(keep);
}

BOOL CQuerySaveAsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  FillFolders();
  auto* folders = dynamic_cast<CComboBox*>(GetDlgItem(IDC_QUERY_SAVE_FOLDER));
  if (m_node != nullptr && folders != nullptr) {
    // Remembered so that OnOK can tell DecideQuerySave which folder the query came from.
    m_previousFolder = m_node->Parent();
    for (size_t i = 0; i < m_folders.size(); ++i)
      if (m_folders[i] == m_previousFolder) folders->SetCurSel(static_cast<int>(i));
  }
  m_queries = std::make_unique<CQueryCombo>();
  if (m_queries->SubclassDlgItem(IDC_QUERY_SAVE_QUERY, this)) {
    for (CReportDef* definition : ReportDefs()) {
      // Views are left out, since this dialog stores whole queries; m_definitions therefore
      // follows the combo's items and not the full report list.
      if (definition->IsView()) continue;
      m_definitions.push_back(definition);
      m_queries->AddString(definition->GetRowName().c_str());
    }
    if (m_node != nullptr) {
      for (size_t i = 0; i < m_definitions.size(); ++i)
        if (m_definitions[i] == m_node->GetReportDef()) m_queries->SetCurSel(static_cast<int>(i));
    }
  }
  UpdateOk(0);
  return TRUE;
}

// OK needs text in both combos; whether the names can be used is decided only in OnOK.
void CQuerySaveAsDlg::UpdateOk(int) {
  auto* folders = dynamic_cast<CComboBox*>(GetDlgItem(IDC_QUERY_SAVE_FOLDER));
  const bool on = folders != nullptr && !folders->GetText().empty() && m_queries != nullptr &&
                  !m_queries->GetText().empty();
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(on ? TRUE : FALSE);
}

BOOL CQuerySaveAsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (id == IDC_QUERY_SAVE_QUERY || id == IDC_QUERY_SAVE_FOLDER) {
    if (code == CBN_EDITCHANGE || code == CBN_SELCHANGE) {
      // The last change wins: picking from the list after typing makes the name count as picked
      // again.
      if (id == IDC_QUERY_SAVE_QUERY) m_queryTyped = code == CBN_EDITCHANGE;
      UpdateOk(id);
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Collects the dialog's state as plain names and indexes, lets DecideQuerySave put its questions,
// then stores the query and adjusts the tree in that order. The dialog stays open when the
// questions are refused or the repository does not store the query.
void CQuerySaveAsDlg::OnOK() {
  auto* folders = dynamic_cast<CComboBox*>(GetDlgItem(IDC_QUERY_SAVE_FOLDER));
  if (folders == nullptr || m_queries == nullptr) return;
  // The folder and query, with the questions.
  QuerySaveInput in;
  for (CBrowseNode* folder : m_folders) in.folders.push_back(folder->GetName());
  for (size_t i = 0; i < m_folders.size(); ++i)
    if (m_folders[i] == m_previousFolder) in.previousFolder = static_cast<int>(i);
  in.folderText = folders->GetText();
  for (CReportDef* definition : m_definitions)
    in.queries.push_back({definition->GetRowName(), definition->IsSystem() != FALSE});
  in.queryText = m_queries->GetText();
  in.queryTyped = m_queryTyped;
  in.selectedQuery = m_queries->GetCurSel();
  // Marks the query the editor was opened with, by its definition, so the rule can tell saving
  // over itself from saving over another.
  if (m_node != nullptr)
    for (size_t i = 0; i < m_definitions.size(); ++i)
      if (m_definitions[i] == m_node->GetReportDef()) in.savedQuery = static_cast<int>(i);
  QuerySaveChoice choice;
  if (!DecideQuerySave(in, &Ask, choice)) return;
  // An existing query keeps its name as listed, even when it was typed differently; a new one
  // takes the typed text.
  const std::string name =
      choice.query >= 0 ? in.queries[static_cast<size_t>(choice.query)].name : in.queryText;
  CBrowseNode* folder =
      choice.folder >= 0 ? m_folders[static_cast<size_t>(choice.folder)] : nullptr;
  // The named query stored (its row updated by the repository).
  CReportDef* definition =
      choice.query >= 0 ? m_definitions[static_cast<size_t>(choice.query)] : nullptr;
  // Row 0 stands for a query that has no stored row yet.
  HRTMROW row = definition != nullptr ? definition->Row() : 0;
  const HRTMROW stored =
      Repository().queryListUpdate(Browser().session.session, row, name.c_str(), m_sql.c_str(),
                                   m_description.c_str(), in.folderText.c_str());
  // Tested before any node is made or moved, so a failed store leaves the tree as it was.
  if (stored == 0) return;
  // 4 (after the answer Yes): the new folder under the root.
  if (folder == nullptr) {
    folder = new CBrowseNode(in.folderText);
    folder->AttachToParent(FolderRoot(), kAttachSorted);
  }
  // The definition refers to the stored row; the node moves or is made.
  if (definition == nullptr) {
    definition = new CReportDef(nullptr, stored);
    auto* node = new CReportBrowseNode(name, definition);
    node->AttachToParent(folder, kAttachSorted);
    m_node = node;
  } else {
    // The update can answer another row than the one passed in, so the definition is pointed at
    // the stored one before its texts are renewed.
    definition->SetRow(stored);
    definition->SetText(m_sql);
    definition->SetDescription(m_description.c_str());
    if (m_node != nullptr && choice.folderChanged) m_node->MoveTo(folder, true);
  }
  // Stays null when an existing query was overwritten from an editor that had no node; there is
  // then nothing to show.
  if (m_node != nullptr) {
    m_node->EnsureShown();
    m_node->Select(true);
  }
  EndDialog(IDOK);
}

// --- the browser's editor -----------------------------------------------------

CQueryEditFrame* QueryEditor() { return EditorPointer().get(); }

// Opens the one editor or brings the open one to the front, then loads the node's report if
// needed. Null means the window could not be made; a null node leaves the editor's content alone.
CQueryEditFrame* OpenQueryEditor(CQueryFrame* frame, CBrowseNode* node) {
  std::unique_ptr<CQueryEditFrame>& editor = EditorPointer();
  // The user can close the window while the object lives on; such an editor is dropped and made
  // anew.
  if (editor != nullptr && editor->GetSafeHwnd() == nullptr) editor.reset();
  if (editor == nullptr) {
    editor = std::make_unique<CQueryEditFrame>(frame);
    if (!editor->Open()) {
      editor.reset();
      return nullptr;
    }
  } else if (QMainWindow* window = editor->MainWindow()) {
    window->show();
    window->raise();
    window->activateWindow();
  }
  // Loads only when the editor holds another base report. Asking again for the same report, or for
  // a view of it, keeps the text being edited.
  if (node != nullptr && node->GetReportDef() != nullptr &&
      (editor->Node() == nullptr ||
       editor->Node()->GetReportDef() != node->GetReportDef()->GetBaseDef()))
    editor->LoadReport(node);
  return editor.get();
}

// Destroys the window before the object, so OnDestroy still finds the editor's members when it
// stores the placement. Without an editor it does nothing.
void CloseQueryEditor() {
  std::unique_ptr<CQueryEditFrame>& editor = EditorPointer();
  if (editor != nullptr && editor->GetSafeHwnd() != nullptr) editor->DestroyWindow();
  editor.reset();
}

namespace {

// Registers the editor's two commands and its close function with the browser frame; the work is
// all in the constructor.
struct EditorCommands {
  EditorCommands() {
    queryframe::RegisterPartCommand(
        {queryframe::ID_NEW_SQL_QUERY, [](CQueryFrame*) { return RefreshSession() != 0; },
         [](CQueryFrame* frame) {
           // An editor already open starts a new query there.
           const bool open = QueryEditor() != nullptr && QueryEditor()->GetSafeHwnd() != nullptr;
           // The flag above is read before this call, which makes an editor when there is none. A
           // fresh editor is already empty, so only one that was open is cleared.
           CQueryEditFrame* editor = OpenQueryEditor(frame, nullptr);
           if (open && editor != nullptr) editor->StartNewQuery();
         }});
    // Gives the frame a way to close the editor without holding a pointer to it.
    queryframe::RegisterPartWindow(queryframe::PartWindow::kQueryEditor, &CloseQueryEditor);
    queryframe::RegisterPartCommand({queryframe::ID_EDIT_QUERY,
                                     [](CQueryFrame*) { return RefreshSession() != 0; },
                                     [](CQueryFrame* frame) {
                                       CBrowseNode* node = frame->SelectedNode();
                                       if (node == nullptr) return;
                                       // An answer of 0 means the node was not opened for editing,
                                       // and its options are shown instead.
                                       if (node->EditReport() == 0) node->ShowOptions();
                                     }});
  }
};
// Its constructor runs at program start, which is what registers the commands; nothing reads the
// object afterwards.
[[maybe_unused]] const EditorCommands g_editorCommands;

}  // namespace

}  // namespace pm::reportnav::frame
