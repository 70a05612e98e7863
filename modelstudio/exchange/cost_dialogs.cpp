/*
 * Puts windows on the costing exchange: an editor for cost centres, a form that gathers the
 * settings of a node tree export, file choosers and a text editor for one edit control. The
 * dialogs keep little logic themselves: the first passes the typed texts to m_editor and redraws
 * from its lines, the second hands its settings to export_abc_structure. The file choosers share
 * one remembered folder, so a folder picked for saving is also where the next open starts. The
 * host classes at the end forward to these functions and reach diagram windows through the globals
 * gp_cm and g_cww.
 */
#include "modelstudio/exchange/cost_dialogs.h"

#include <map>
#include <string>

#include "modelstudio/diagramwin/core/page_window_host.h"
#include "modelstudio/diagramwin/core/window_commands.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/exchange/core/abc_files.h"
#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/exchange/core/dictionary_text.h"
#include "modelstudio/modelfiles/core/model_load.h"
#include "modelstudio/propframework/core/name_lists.h"
#include "modelstudio/proppages/core/activity_costs.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/model_files.h"
#include "platform/core/file_paths.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/core/window_services.h"
#include "platform/core/winfile.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/ui/dialogs.h"
#include "procdata/ui/text_editor.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

constexpr UINT kExpandBitmap = 13009;

// Title strings of the dictionary text commands that the string table
// lacks, as the commands name them.
std::string TitleText(pm::uiresources::StringId id) {
  static const std::map<UINT, const char*> kTitles = {
      {13001, "Export Tabbed Arrows from Model:  %.50s"},
      {13004, "Import Tabbed Activities"},
      {13005, "Import Tabbed Arrows"}};
  std::string text = LoadMsgStr(id);
  // A text from the string table takes precedence. An id found in neither place gives an empty
  // caption.
  if (text.empty()) {
    const auto found = kTitles.find(pm::uiresources::NumberOf(id));
    if (found != kTitles.end()) text = found->second;
  }
  return text;
}

// The remembered folder wins; without one the documents folder is used and created when missing.
// An empty result means that neither is known.
std::string StartFolder() {
  std::string folder = pm::shell::HookGetDefaultSectProfileString("abcpath", "");
  if (!folder.empty()) return folder;
  char documents[MAX_PATH] = {};
  const HRESULT hr =
      SHGetFolderPath(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, documents);
  // 0 and 1 are S_OK and S_FALSE, both success codes; after any other result the buffer is not
  // used.
  return (hr == 0 || hr == 1) ? std::string(documents) : std::string();
}

// Keeps the folder part of a chosen file for StartFolder. The file choosers call this after OK
// only, so Cancel leaves the stored folder alone.
void RememberFolder(const std::string& path) {
  pm::shell::HookWriteDefaultSectProfileString("abcpath", pm::platform::FolderOf(path).c_str());
}

}  // namespace

// ---- Cost Center Editor ----------------------------------------------------

BOOL CCostCenterList::OnTreeEvent(const pm::platform::ui::TreeEvent& event) {
  if (event.code == pm::platform::ui::TreeNotify::kSelChange && onSelChange) onSelChange();
  return FALSE;
}

CCostCenterEditorDlg::CCostCenterEditorDlg(sModel* model, CWnd* parent)
    : CXVBaseDialog(IDD, parent), m_pModel(model), m_editor(model) {
  // The lambda captures this; m_list is a member, so the callback goes away together with the
  // dialog it calls.
  m_list.onSelChange = [this] { OnListSelection(); };
}

BOOL CCostCenterEditorDlg::OnInitDialog() {
  CXVBaseDialog::OnInitDialog();
  // The list must be attached to its control before it gets a font or lines, and m_editor must be
  // filled before ShowLines reads from it.
  m_list.SubclassDlgItem(IDC_LIST, this);
  const auto font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  for (int id : {IDC_NAME, IDC_DEFINITION})
    if (CWnd* w = GetDlgItem(id)) w->SetFont(font);
  m_list.SetFont(font);
  if (CWnd* w = GetDlgItem(IDC_DEFINITION)) w->ShowWindow(SW_SHOW);
  for (int id : {768, 769})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  CenterWindow();
  SetDlgItemText(IDC_NAME, "");
  m_editor.Fill();
  ShowLines();
  return TRUE;
}

// Rebuilds the list from the editor's lines in their order, so list row i is editor line i.
// OnListSelection relies on this when it passes a row number to SelectLine. A selection below 0
// means none and is not scrolled to.
void CCostCenterEditorDlg::ShowLines() {
  m_list.DeleteAllItems();
  for (const auto& line : m_editor.Lines())
    m_list.InsertItem(m_list.GetCount(), 0, line.text, line.ccent);
  m_list.SetSelection(m_editor.Selection());
  if (m_editor.Selection() >= 0) m_list.EnsureVisible(m_editor.Selection());
}

// Comes last in the handlers that pass typed text to m_editor, so that the focus moves after the
// list and fields are rewritten.
void CCostCenterEditorDlg::AfterMessage() {
  if (m_editor.TakeFocusName()) GotoDlgCtrl(GetDlgItem(IDC_NAME));
}

void CCostCenterEditorDlg::OnAdd() {
  std::string name = GetDlgItemText(IDC_NAME), definition = GetDlgItemText(IDC_DEFINITION);
  // The list is rebuilt only when the editor took the entry. After a refusal it stays as it is,
  // and AfterMessage may still send the user back to the name.
  if (m_editor.Add(name, definition)) ShowLines();
  AfterMessage();
}

void CCostCenterEditorDlg::OnListSelection() {
  // The typed texts must be read before SelectLine, which may commit them to the cost centre being
  // left and then puts the new selection's texts into the same variables.
  std::string name = GetDlgItemText(IDC_NAME), definition = GetDlgItemText(IDC_DEFINITION);
  const std::string typedName = name, typedDefinition = definition;
  m_editor.SelectLine(m_list.GetSelection(), name, definition);
  // A commit into the previous cost centre may have renamed its line.
  for (std::size_t i = 0; i < m_editor.Lines().size(); ++i)
    if (m_list.GetItemText(static_cast<int>(i)) != m_editor.Lines()[i].text)
      m_list.SetItemText(static_cast<int>(i), m_editor.Lines()[i].text);
  // Setting the text of an edit control resets its caret and its modified flag, so the fields are
  // left alone when both texts came back unchanged.
  if (name != typedName || definition != typedDefinition) {
    SetDlgItemText(IDC_DEFINITION, definition.c_str());
    SetDlgItemText(IDC_NAME, name.c_str());
  }
  AfterMessage();
}

void CCostCenterEditorDlg::OnUpdate() {
  std::string name = GetDlgItemText(IDC_NAME), definition = GetDlgItemText(IDC_DEFINITION);
  if (m_editor.Update(name, definition)) ShowLines();
  AfterMessage();
}

void CCostCenterEditorDlg::OnDelete() {
  if (m_editor.Delete()) ShowLines();
}

void CCostCenterEditorDlg::OnExpand() {
  // The result goes into the definition control alone; m_editor sees it with the next Add, Update
  // or change of selection.
  pm::exchange::edit_text_field(this, IDC_DEFINITION,
                                LoadMsgStr(pm::uiresources::kStrCostCenterDefinition));
}

void CCostCenterEditorDlg::OnCloseButton() { EndDialog(1); }

LRESULT CCostCenterEditorDlg::OnDrawItem(WPARAM id, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (item == nullptr) return FALSE;
  // The control id in the structure counts; the message's own id serves when that one is 0.
  const UINT control = item->CtlID != 0 ? item->CtlID : static_cast<UINT>(id);
  if (control == IDC_EXPAND) draw_item_bitmap(item, kExpandBitmap, 1, 2);
  return TRUE;
}

const pm::platform::ui::MessageMap* CCostCenterEditorDlg::GetMessageMap() const {
  using namespace pm::platform::ui;
  // Built at the first call and shared by all instances. Messages not listed here go on to the
  // base class's map.
  static const MessageMap map{CXVBaseDialog::GetMessageMap(),
                              {OnMessageEntry(WM_DRAWITEM, &CCostCenterEditorDlg::OnDrawItem),
                               OnCommandEntry(IDC_ADD, &CCostCenterEditorDlg::OnAdd),
                               OnCommandEntry(IDC_UPDATE, &CCostCenterEditorDlg::OnUpdate),
                               OnCommandEntry(IDC_DELETE, &CCostCenterEditorDlg::OnDelete),
                               OnCommandEntry(IDC_EXPAND, &CCostCenterEditorDlg::OnExpand),
                               OnCommandEntry(IDCANCEL, &CCostCenterEditorDlg::OnCloseButton)}};
  return &map;
}

// ---- Export Node Tree -------------------------------------------------------

namespace {
using NodeTree = CExportNodeTreeDlg;
// Pairs a control with its help topic. Cancel and OK both lead to the topic of the dialog itself,
// and the pair of zeros ends the table.
const XVHelpTopic kNodeTreeTopics[] = {
    {NodeTree::IDC_MODEL_NAME, NodeTree::IDC_MODEL_NAME},
    {NodeTree::IDC_START, NodeTree::IDC_START},
    {NodeTree::IDC_REPLACE, NodeTree::IDC_REPLACE},
    {NodeTree::IDC_APPEND, NodeTree::IDC_APPEND},
    {NodeTree::IDC_NONLEAF_CENTERS, NodeTree::IDC_NONLEAF_CENTERS},
    {NodeTree::IDC_ALL_CENTERS, NodeTree::IDC_ALL_CENTERS},
    {NodeTree::IDC_ALL_ACTIVITIES, NodeTree::IDC_ALL_ACTIVITIES},
    {NodeTree::IDC_DEFINITIONS, NodeTree::IDC_DEFINITIONS},
    {NodeTree::IDC_TOP_LEVEL, NodeTree::IDC_TOP_LEVEL},
    {IDCANCEL, NodeTree::IDD},
    {IDOK, NodeTree::IDD},
    {0, 0}};
}  // namespace

CExportNodeTreeDlg::CExportNodeTreeDlg(CWnd* parent, sModel* model, int currentDiagram)
    : CXVBaseDialog(IDD, parent, kNodeTreeTopics, 0),
      m_nCurrentDgr(currentDiagram),
      m_pModel(model) {}

void CExportNodeTreeDlg::DoDataExchange(CDataExchange* dx) {
  CXVBaseDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_MODEL_NAME, m_modelName);
  DDX_Control(dx, IDC_START, m_startList);
  DDX_Control(dx, IDC_SPIN, m_spin);
  DDX_Text(dx, IDC_TOP_LEVEL, m_nTopLevel);
  // The range check has to follow the DDX_Text of its field directly, because a failed check puts
  // the focus on the control exchanged last.
  DDV_MinMaxInt(dx, m_nTopLevel, 1, 99);
}

BOOL CExportNodeTreeDlg::OnInitDialog() {
  CXVBaseDialog::OnInitDialog();
  // The rest of the set-up reads m_pModel, so without a model the dialog reports it and ends here.
  if (!m_pModel) {
    AfxMessageBox(LoadMsgStr(pm::uiresources::kStrNoModelActive), MB_OK | MB_ICONEXCLAMATION);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // The click handlers change just these members, so members and radio buttons must start out with
  // the same choice.
  m_nReplace = 1;
  m_nOption = 0;
  CheckRadioButton(IDC_REPLACE, IDC_APPEND, IDC_REPLACE);
  CheckRadioButton(IDC_NONLEAF_CENTERS, IDC_DEFINITIONS, IDC_NONLEAF_CENTERS);
  m_modelName.SetWindowText(m_pModel->name && *m_pModel->name
                                ? m_pModel->name
                                : LoadMsgStr(pm::uiresources::kStrUnnamed));
  {
    // The iterator fills the list and notes the position of m_nCurrentDgr on the way. When that
    // diagram is not among the entries, nothing is selected here, and OnOK does not go on without
    // a selection.
    XVDecomposedDgrListIter iter(m_pModel, m_nCurrentDgr);
    FillComboBox(&iter, &m_startList);
    if (iter.GetRememberedPosition() >= 0) m_startList.SetCurSel(iter.GetRememberedPosition());
  }
  m_spin.SetBuddy(GetDlgItem(IDC_TOP_LEVEL));
  // Repeats the limits of DoDataExchange; the two must change together.
  m_spin.SetRange(1, 99);
  m_spin.SetPos(m_nTopLevel);
  UpdateData(FALSE);
  return TRUE;
}

void CExportNodeTreeDlg::OnOK() {
  // A level that is no number or lies outside 1 to 99 fails the exchange. Typing 120, for example,
  // sets the field back to 1 and keeps the dialog open.
  if (!UpdateData(TRUE)) {
    m_nTopLevel = 1;
    UpdateData(FALSE);
    return;
  }
  const int selected = m_startList.GetCurSel();
  if (selected < 0) {
    AfxMessageBox(LoadMsgStr(pm::uiresources::kStrNoRootActivitySelectedNo),
                  MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  pm::exchange::export_abc_structure(GetSafeHwnd(), m_nReplace, m_nOption, m_nTopLevel,
                                     static_cast<int>(m_startList.GetItemData(selected)));
  EndDialog(IDOK);
}

const pm::platform::ui::MessageMap* CExportNodeTreeDlg::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CXVBaseDialog::GetMessageMap(),
      {OnCommandEntry(IDC_REPLACE, &CExportNodeTreeDlg::OnReplace),
       OnCommandEntry(IDC_APPEND, &CExportNodeTreeDlg::OnAppend),
       OnCommandEntry(IDC_NONLEAF_CENTERS, &CExportNodeTreeDlg::OnNonLeafCenters),
       OnCommandEntry(IDC_ALL_CENTERS, &CExportNodeTreeDlg::OnAllCenters),
       OnCommandEntry(IDC_ALL_ACTIVITIES, &CExportNodeTreeDlg::OnAllActivities),
       OnCommandEntry(IDC_DEFINITIONS, &CExportNodeTreeDlg::OnDefinitions)}};
  return &map;
}

// ---- File dialogs, text field editor, install ---------------------------------

namespace pm::exchange {

std::string abc_save_file_dialog(HWND parent, sModel* model, pm::uiresources::StringId title,
                                 pm::uiresources::StringId filter) {
  const std::string filterText = LoadMsgStr(filter);
  CXVFileSaveDialog dialog(
      nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_SHOWHELP,
      filterText.c_str(), nullptr, 0, pm::uiresources::StringId{}, CWnd::FromHandle(parent));
  std::string caption = TitleText(title);
  // The model's name is put in by hand, cut to 50 characters; 5 is the length of the mark itself.
  // A null model or name leaves the place empty, and a caption without the mark stays as it is.
  const std::size_t mark = caption.find("%.50s");
  if (mark != std::string::npos)
    caption.replace(mark, 5, std::string(model && model->name ? model->name : "").substr(0, 50));
  dialog.m_ofn.title = caption;
  dialog.m_ofn.initialDir = StartFolder();
  ++g_inadialog;
  const INT_PTR answer = dialog.DoModal();
  // Lowered only while above 0, so the counter cannot turn negative if it was reset while the
  // dialog ran.
  if (g_inadialog > 0) --g_inadialog;
  if (answer != IDOK) return {};
  const std::string path = dialog.GetPathName();
  RememberFolder(path);
  return path;
}

std::string abc_open_file_dialog(HWND parent, pm::uiresources::StringId title) {
  const std::string filterText = LoadMsgStr(kStrAllFiles);
  CXVBaseFileDialog dialog(FALSE, TRUE, nullptr, nullptr,
                           OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                           filterText.c_str(), CWnd::FromHandle(parent));
  // An id of 0 leaves the dialog its default title.
  if (pm::uiresources::NumberOf(title) > 0) dialog.m_ofn.title = TitleText(title);
  dialog.m_ofn.initialDir = StartFolder();
  // The old value is put back afterwards, so whatever happens to the counter while the dialog is
  // open is dropped.
  const int saved = g_inadialog;
  g_inadialog = 999;
  const INT_PTR answer = dialog.DoModal();
  g_inadialog = saved;
  if (answer != IDOK) return {};
  const std::string path = dialog.GetPathName();
  RememberFolder(path);
  return path;
}

void edit_text_field(CDialog* dialog, int id, const char* label) {
  if (!dialog) return;
  // The editor gets the text without its trailing spaces; the control keeps them unless the user
  // changes the text and confirms.
  std::string text = dialog->GetDlgItemText(id);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  const std::string name = label ? label : "";
  // g_helpid is global, so it is changed for the time of the editor and put back below, after OK
  // and Cancel alike.
  const pm::platform::HelpId help = g_helpid;
  g_helpid = kHelpTextFieldEditor;
  XVTextFieldEditorDlg editor(dialog, text, LoadMsgStr1(kStrSColon, name.c_str()),
                              LoadMsgStr1(kStrEditor, name.c_str()), 0, 0);
  if (editor.DoModal() == IDOK && editor.IsTextDirty()) {
    // The text returned here is released with farzfree, after the control has been given it. Null
    // counts as empty.
    char* edited = editor.GetEditFieldText();
    dialog->SetDlgItemText(id, edited ? edited : "");
    farzfree(edited);
    // Setting the text clears the control's modified flag; it is set again so that the change
    // still shows as an edit.
    if (CWnd* control = dialog->GetDlgItem(id)) control->SendMessage(EM_SETMODIFY, TRUE, 0);
  }
  g_helpid = help;
}

std::string CostingWindows::saveFile(HWND parent, sModel* model, pm::uiresources::StringId title,
                                     pm::uiresources::StringId filter) {
  return abc_save_file_dialog(parent, model, title, filter);
}

std::string CostingWindows::openFile(HWND parent, pm::uiresources::StringId title) {
  return abc_open_file_dialog(parent, title);
}

int CostingWindows::openDecompositionWindow(sModel* model) {
  CXVDecompWnd::Open();
  // Open returns nothing, so its outcome is read from g_cww. No window, or one of another model,
  // gives -1, which activateDiagram ignores.
  if (!g_cww || g_cww->model != model) return -1;
  nonfeo_win_title(model, g_cww->dgrid);
  return g_cww->dgrid;
}

void CostingWindows::activateDiagram(sModel* model, int dgrid) {
  if (!model || dgrid < 0 || dgrid >= model->dgrslots) return;
  const HWND window = model->dgrs[dgrid].hwnd;
  if (window) {
    pm::diagramwin::CurrentPageWindowHost().activateWindow(window);
  } else {
    // open_dgr_window takes just an index, so the current model has to be set first.
    gp_cm = model;
    open_dgr_window(dgrid);
  }
}

void CostingWindows::repaint() {
  if (g_cww && g_cww->model && g_cww->dgrid >= 0)
    if (const HWND window = g_cww->model->dgrs[g_cww->dgrid].hwnd)
      InvalidateRect(window, nullptr, TRUE);
}

void CostCentreEditing::ccentEditDialog(sModel* model, void* parent) {
  // Without a model the current one is edited, and the loop below then repaints that model's
  // diagrams.
  sModel* edited = model ? model : gp_cm;
  CCostCenterEditorDlg dialog(edited, static_cast<CWnd*>(parent));
  dialog.DoModal();
  // A cost centre deleted takes its costs from every activity: the boxes
  // drawn with their costs are drawn again.
  for (int i = 0; edited && edited->dgrs && i < edited->dgrslots; ++i)
    if (const HWND window = edited->dgrs[i].hwnd) InvalidateRect(window, nullptr, TRUE);
}

}  // namespace pm::exchange
