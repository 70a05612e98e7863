#include "framework/addins/addinmanager/addin_manager_dlg.h"

#include <functional>
#include <vector>

#include "framework/addins/addinmanager/addin_menu_tree.h"
#include "platform/core/registry.h"
#include "platform/core/services.h"
#include "platform/core/winerror.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_listctrl.h"

namespace pm::addinmanager {
namespace {

// Controls shared by the manager and the add dialog.
constexpr int kName = 25107;
constexpr int kTarget = 25104;
constexpr int kMethod = 25106;
constexpr int kBrowse = 25167;
constexpr int kTargetLabel = 25178;
constexpr int kMethodLabel = 25112;
constexpr int kExecutable = 25173;
constexpr int kComObject = 25174;
constexpr int kTypeGroup = 25148;
// The manager's own.
constexpr int kTree = 25103;
constexpr int kCommand = 25183;
constexpr int kSubmenu = 25184;
constexpr int kMenuItems = 25182;
constexpr UINT kAddButton = 25142;
constexpr UINT kDeleteButton = 25143;
constexpr UINT kUpButton = 25144;
constexpr UINT kDownButton = 25145;
// The add dialog's own.
constexpr int kParentName = 25116;
constexpr int kAddCommand = 25156;
constexpr int kAddSubmenu = 25157;
// The component list's.
constexpr int kComponents = 25169;
constexpr int kLocalServers = 25171;

constexpr pm::platform::HelpId kManagerHelp{18501};
constexpr pm::platform::HelpId kOtherHelp{18503};
constexpr const char* kHelpFile = "TMXADDIN.HLP";
constexpr int kNameLimit = 32;

void Tell(UINT id, const std::string& text = {}) {
  AfxMessageBox(ModuleString(id, text).c_str(), MB_OK | MB_ICONEXCLAMATION);
}
void Warn(UINT id) {
  MessageBeep(MB_OK);
  Tell(id);
}
bool Ask(UINT id, const std::string& name) {
  return AfxMessageBox(ModuleString(id, name).c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool BadNameCharacters(const std::string& name) {
  return name.find_first_of("\\/&") != std::string::npos;
}

void Show(CDialog& d, int id, bool show) {
  if (CWnd* w = d.GetDlgItem(id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}
void Enable(CDialog& d, int id, bool enable) {
  if (CWnd* w = d.GetDlgItem(id)) w->EnableWindow(enable ? TRUE : FALSE);
}

void KindLabelsOf(CDialog& d, bool executable) {
  d.SetDlgItemText(kTargetLabel, ModuleString(executable ? kStrTarget : kStrComProgId).c_str());
  d.SetDlgItemText(kMethodLabel, ModuleString(executable ? kStrStartIn : kStrFunctionName).c_str());
}

void ShowTargetControls(CDialog& d, bool show) {
  for (int id : {kTarget, kMethod, kBrowse, kTargetLabel, kMethodLabel}) Show(d, id, show);
}

void LimitName(CDialog& d) {
  if (auto* e = dynamic_cast<CEdit*>(d.GetDlgItem(kName))) e->SetLimitText(kNameLimit);
}

// The browse button of either dialog: a registered COM server for a COM
// command, a program file for a program command.
void Browse(CDialog& d, bool initialTarget) {
  const std::string current = d.GetDlgItemText(kTarget);
  if (d.IsDlgButtonChecked(kComObject)) {
    CSelectComponentDlg pick(initialTarget ? current : std::string(), &d);
    if (pick.DoModal() == IDOK && !pick.progId.empty())
      d.SetDlgItemText(kTarget, pick.progId.c_str());
  } else if (d.IsDlgButtonChecked(kExecutable)) {
    pm::platform::ui::FileDialogRequest request;
    request.owner = d.m_hWnd;
    request.defaultExt = "exe";
    request.filter = ModuleString(kStrExecutableFilter);
    request.title = ModuleString(kStrSelectProgram);
    request.flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    if (initialTarget) request.fileName = current;
    const auto result = pm::platform::ui::RunFileDialog(request);
    if (result.ok) d.SetDlgItemText(kTarget, result.path.c_str());
  }
}

pm::platform::RegValue Text(UINT nameId, const std::string& text) {
  return {ModuleString(nameId), REG_SZ, text + std::string(1, '\0')};
}
pm::platform::RegValue Number(UINT nameId, DWORD value) {
  return {ModuleString(nameId), REG_DWORD, std::string(reinterpret_cast<const char*>(&value), 4)};
}

QImage ModuleBitmap(UINT id) {
  HBITMAP bitmap = ::LoadBitmap(ModuleHandle(), MAKEINTRESOURCE(id));
  if (!bitmap) return {};
  QImage image = pm::platform::ui::ImageFromBitmap(bitmap);
  DeleteObject(bitmap);
  return image;
}

}  // namespace

// --- The add dialog -----------------------------------------------------

CAddMenuItemDlg::CAddMenuItemDlg(const std::string& parentName, CWnd* parent)
    : CDialog(IDD, parent), parentName_(parentName) {
  module_ = ModuleHandle();
}

BOOL CAddMenuItemDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kParentName, parentName_.c_str());
  LimitName(*this);
  CheckRadioButton(kAddCommand, kAddSubmenu, kAddCommand);
  CheckRadioButton(kExecutable, kComObject, kComObject);
  KindLabelsOf(*this, false);
  return TRUE;
}

BOOL CAddMenuItemDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (id) {
      case kAddSubmenu:
        ShowTargetControls(*this, false);
        for (int k : {kExecutable, kComObject}) {
          Enable(*this, k, false);
          CheckDlgButton(k, BST_UNCHECKED);
        }
        SetDlgItemText(kTarget, "");
        SetDlgItemText(kMethod, "");
        return TRUE;
      case kAddCommand: {
        ShowTargetControls(*this, true);
        Enable(*this, kExecutable, true);
        Enable(*this, kComObject, true);
        const bool exe = IsDlgButtonChecked(kExecutable) != 0;
        if (!exe) CheckRadioButton(kExecutable, kComObject, kComObject);
        KindLabelsOf(*this, exe);
        return TRUE;
      }
      case kExecutable:
      case kComObject:
        KindLabelsOf(*this, id == kExecutable);
        return TRUE;
      case kBrowse:
        Browse(*this, false);
        return TRUE;
      default:
        break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CAddMenuItemDlg::OnOK() {
  const std::string n = GetDlgItemText(kName);
  if (BadNameCharacters(n)) return Tell(kStrMenuNameCharacters);
  if (n.empty()) return Warn(kStrEnterMenuName);
  const std::string t = GetDlgItemText(kTarget), m = GetDlgItemText(kMethod);
  if (IsDlgButtonChecked(kAddSubmenu)) {
    isSubmenu = TRUE;
    isExecutable = FALSE;
  } else if (IsDlgButtonChecked(kExecutable)) {
    if (t.empty()) return Warn(kStrNoProgram);
    isSubmenu = FALSE;
    isExecutable = TRUE;
  } else {
    if (t.empty()) return Warn(kStrNoProgId);
    if (m.empty()) return Warn(kStrNoFunctionName);
    isSubmenu = FALSE;
    isExecutable = FALSE;
  }
  name = n;
  target = isSubmenu ? std::string() : t;
  method = isSubmenu ? std::string() : m;
  CDialog::OnOK();
}

LRESULT CAddMenuItemDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMANDHELP) return WinHelp(m_hWnd, kHelpFile, HELP_CONTEXT, kOtherHelp);
  return CDialog::WindowProc(message, wParam, lParam);
}

// --- The component list -------------------------------------------------

CSelectComponentDlg::CSelectComponentDlg(const std::string& given, CWnd* parent)
    : CDialog(IDD, parent), progId(given) {
  module_ = ModuleHandle();
}

BOOL CSelectComponentDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kComponents));
  if (!list) return TRUE;
  RECT r{};
  list->GetClientRect(&r);
  const int half = (r.right - r.left) / 2;
  list->InsertColumn(0, ModuleString(kStrComponentName).c_str(), LVCFMT_LEFT, half);
  list->InsertColumn(1, ModuleString(kStrProgIdColumn).c_str(), LVCFMT_LEFT, half);
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
  Fill();
  for (int i = 0; i < list->GetItemCount(); ++i) {
    if (list->GetItemText(i, 1) != progId) continue;
    list->SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list->EnsureVisible(i, FALSE);
    break;
  }
  return TRUE;
}

void CSelectComponentDlg::Fill() {
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kComponents));
  if (!list) return;
  list->DeleteAllItems();
  HKEY classes = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &classes) != ERROR_SUCCESS) return;
  auto pass = [&](const char* marker) {
    char name[128];
    for (DWORD i = 0; RegEnumKey(classes, i, name, sizeof name) == ERROR_SUCCESS; ++i) {
      HKEY cls = nullptr, probe = nullptr;
      if (RegOpenKeyEx(classes, name, 0, KEY_READ, &cls) != ERROR_SUCCESS) continue;
      bool listed = false;
      if (RegOpenKeyEx(cls, marker, 0, KEY_READ, &probe) == ERROR_SUCCESS) {
        RegCloseKey(probe);
        listed = RegOpenKeyEx(cls, "ProgId", 0, KEY_READ, &probe) == ERROR_SUCCESS;
        if (listed) RegCloseKey(probe);
      }
      char component[1024] = {}, id[1024] = {};
      LONG cs = sizeof component, is = sizeof id;
      if (listed && RegQueryValue(cls, nullptr, component, &cs) == ERROR_SUCCESS &&
          RegQueryValue(cls, "ProgId", id, &is) == ERROR_SUCCESS && component[0] && id[0]) {
        const int row = list->InsertItem(list->GetItemCount(), component);
        list->SetItemText(row, 1, id);
      }
      RegCloseKey(cls);
    }
  };
  pass("Programmable");
  if (IsDlgButtonChecked(kLocalServers)) pass("LocalServer32");
  RegCloseKey(classes);
}

BOOL CSelectComponentDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kLocalServers && HIWORD(wParam) == BN_CLICKED) {
    Fill();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CSelectComponentDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && hdr->idFrom == static_cast<UINT_PTR>(kComponents) && hdr->code == NM_DBLCLK) {
    OnOK();
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

void CSelectComponentDlg::OnOK() {
  if (auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kComponents))) {
    const int row = list->GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0) progId = list->GetItemText(row, 1);
  }
  CDialog::OnOK();
}

LRESULT CSelectComponentDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMANDHELP) return WinHelp(m_hWnd, kHelpFile, HELP_CONTEXT, kOtherHelp);
  return CDialog::WindowProc(message, wParam, lParam);
}

// --- The manager --------------------------------------------------------

CAddInManagerDlg::CAddInManagerDlg(const std::string& application, CWnd* parent)
    : CDialog(IDD, parent), application_(application) {
  module_ = ModuleHandle();
}

CAddInManagerDlg::~CAddInManagerDlg() = default;

AddInTreeItem* CAddInManagerDlg::ItemOf(HTREEITEM node) const {
  const auto it = items_.find(node);
  return it == items_.end() ? nullptr : it->second.get();
}

HTREEITEM CAddInManagerDlg::AddNode(HTREEITEM parent, std::unique_ptr<AddInTreeItem> item,
                                    HTREEITEM after) {
  const int image = ImageOf(*item);
  HTREEITEM node = tree_->InsertItem(item->name.c_str(), image, image, parent, after);
  if (node) items_[node] = std::move(item);
  return node;
}

BOOL CAddInManagerDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  tree_ = dynamic_cast<CTreeCtrl*>(GetDlgItem(kTree));
  LimitName(*this);
  images_.Create(16, 16, 0, 2, 1);
  images_.Add(ModuleBitmap(25115), CLR_NONE);  // 0: a command
  images_.Add(ModuleBitmap(25113), CLR_NONE);  // 1: a sub-menu
  if (tree_) tree_->SetImageList(&images_, TVSIL_NORMAL);
  // The toolbar at the right end of the "Menu Items" label, four and a half
  // buttons wide; the label gives up that width.
  if (CWnd* label = GetDlgItem(kMenuItems)) {
    RECT r{};
    label->GetWindowRect(&r);
    ScreenToClient(&r);
    const int width = 9 * 24 / 2;
    RECT bar{r.right - width, r.top - 6, r.right, r.bottom + 6};
    label->MoveWindow(r.left, r.top, r.right - r.left - width, r.bottom - r.top);
    std::vector<CDialogToolBar::Button> buttons;
    for (UINT id : {kAddButton, kDeleteButton, kUpButton, kDownButton}) {
      const std::string text = ModuleString(id);
      const auto nl = text.find('\n');
      buttons.push_back({id, nl == std::string::npos ? text : text.substr(nl + 1)});
    }
    toolbar_.Create(this, bar, ModuleBitmap(25141), 16, buttons);
  }
  if (!tree_) return TRUE;
  auto root = std::make_unique<AddInTreeItem>();
  root->isSubmenu = root->isRoot = TRUE;
  root->name = ModuleString(kStrAddInsRoot);
  root_ = AddNode(TVI_ROOT, std::move(root));
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, AddInsKeyPath(application_).c_str(), 0, KEY_READ, &key) ==
      ERROR_SUCCESS) {
    ReadLevel(key, root_, 0);
    RegCloseKey(key);
  }
  tree_->Expand(root_, TVE_EXPAND);
  tree_->SelectItem(root_);
  if (shown_ != root_) ShowNode(root_);
  return TRUE;
}

void CAddInManagerDlg::ReadLevel(HKEY key, HTREEITEM parent, int depth) {
  if (depth > 64) return;
  for (const std::string& name : OrderedItemKeys(key)) {
    HKEY sub = nullptr;
    if (RegOpenKeyEx(key, name.c_str(), 0, KEY_READ, &sub) != ERROR_SUCCESS) return;
    auto item = std::make_unique<AddInTreeItem>();
    item->name = name;
    const bool children = HasItemKeys(sub);
    if (!children && ReadItemText(sub, kStrProgId, item->target)) {
      ReadItemText(sub, kStrInvokeMethod, item->method);
      item->isExecutable = ReadItemNumber(sub, kStrInvokeExe) != 0 ? TRUE : FALSE;
    } else {
      item->isSubmenu = TRUE;
    }
    HTREEITEM node = AddNode(parent, std::move(item));
    if (children && node) ReadLevel(sub, node, depth + 1);
    RegCloseKey(sub);
  }
}

void CAddInManagerDlg::KindLabels(bool executable) { KindLabelsOf(*this, executable); }

void CAddInManagerDlg::SubmenuView(bool root) {
  CheckRadioButton(kCommand, kSubmenu, kSubmenu);
  ShowTargetControls(*this, false);
  toolbar_.EnableButton(kAddButton, TRUE);
  for (int k : {kExecutable, kComObject}) {
    Enable(*this, k, false);
    CheckDlgButton(k, BST_UNCHECKED);
  }
  for (int k : {kName, kTypeGroup, kCommand, kSubmenu}) Enable(*this, k, !root);
  toolbar_.EnableButton(kDeleteButton, root ? FALSE : TRUE);
}

void CAddInManagerDlg::CommandView(bool executable) {
  CheckRadioButton(kCommand, kSubmenu, kCommand);
  ShowTargetControls(*this, true);
  for (int k : {kName, kTypeGroup, kCommand, kSubmenu, kExecutable, kComObject})
    Enable(*this, k, true);
  toolbar_.EnableButton(kAddButton, FALSE);
  toolbar_.EnableButton(kDeleteButton, TRUE);
  CheckRadioButton(kExecutable, kComObject, executable ? kExecutable : kComObject);
  KindLabels(executable);
}

void CAddInManagerDlg::ShowNode(HTREEITEM node) {
  shown_ = node;
  for (int k : {kName, kTarget, kMethod}) SetDlgItemText(k, "");
  CheckRadioButton(kCommand, kSubmenu, kCommand);
  toolbar_.EnableButton(kDeleteButton, TRUE);
  toolbar_.EnableButton(kUpButton, node && tree_->GetPrevSiblingItem(node) ? TRUE : FALSE);
  toolbar_.EnableButton(kDownButton, node && tree_->GetNextSiblingItem(node) ? TRUE : FALSE);
  const AddInTreeItem* item = ItemOf(node);
  if (!item) return;
  SetDlgItemText(kName, item->name.c_str());
  if (item->isSubmenu) {
    SubmenuView(item->isRoot != FALSE);
  } else {
    CommandView(item->isExecutable != FALSE);
    SetDlgItemText(kTarget, item->target.c_str());
    SetDlgItemText(kMethod, item->method.c_str());
  }
}

bool CAddInManagerDlg::CommitNode(HTREEITEM node) {
  AddInTreeItem* item = ItemOf(node);
  if (!item || item->isRoot) return true;
  const std::string name = GetDlgItemText(kName);
  // A name the store cannot hold as one key is refused as the add dialog
  // refuses it; the node keeps its data.
  if (BadNameCharacters(name)) {
    Tell(kStrMenuNameCharacters);
    return false;
  }
  if (name.empty()) {
    Warn(kStrEnterMenuName);
    return false;
  }
  const std::string target = GetDlgItemText(kTarget), method = GetDlgItemText(kMethod);
  const bool submenu = IsDlgButtonChecked(kSubmenu) != 0;
  if (!submenu) {
    const bool exe = IsDlgButtonChecked(kExecutable) != 0;
    if (target.empty()) {
      Warn(exe ? kStrNoProgram : kStrNoProgId);
      return false;
    }
    if (!exe && method.empty()) {
      Warn(kStrNoFunctionName);
      return false;
    }
    item->isExecutable = exe ? TRUE : FALSE;
    item->target = target;
    item->method = method;
  } else {
    item->target.clear();
    item->method.clear();
  }
  item->name = name;
  item->isSubmenu = submenu ? TRUE : FALSE;
  tree_->SetItemText(node, name.c_str());
  const int image = ImageOf(*item);
  tree_->SetItemImage(node, image, image);
  return true;
}

void CAddInManagerDlg::DeleteNode(HTREEITEM node) {
  std::function<void(HTREEITEM)> forget = [&](HTREEITEM n) {
    for (HTREEITEM c = tree_->GetChildItem(n); c; c = tree_->GetNextSiblingItem(c)) forget(c);
    if (n == shown_) shown_ = nullptr;
    items_.erase(n);
  };
  forget(node);
  tree_->DeleteItem(node);
}

void CAddInManagerDlg::OnCommandType() {
  HTREEITEM node = tree_->GetSelectedItem();
  AddInTreeItem* item = ItemOf(node);
  if (!item || !item->isSubmenu) return;
  if (tree_->GetChildItem(node)) {
    if (!Ask(kStrDeleteSubmenus, item->name)) {
      CheckRadioButton(kCommand, kSubmenu, kSubmenu);
      return;
    }
    while (HTREEITEM child = tree_->GetChildItem(node)) DeleteNode(child);
  }
  item->isSubmenu = FALSE;
  CommandView(item->isExecutable != FALSE);
  tree_->SetItemImage(node, 0, 0);
}

void CAddInManagerDlg::OnSubmenuType() {
  HTREEITEM node = tree_->GetSelectedItem();
  AddInTreeItem* item = ItemOf(node);
  if (!item || item->isSubmenu) return;
  if (!Ask(kStrChangeToSubmenu, item->name)) {
    CheckRadioButton(kCommand, kSubmenu, kCommand);
    return;
  }
  SetDlgItemText(kTarget, "");
  SetDlgItemText(kMethod, "");
  SubmenuView(false);
  item->isSubmenu = TRUE;
  item->target.clear();
  item->method.clear();
  tree_->SetItemImage(node, 1, 1);
}

void CAddInManagerDlg::OnAdd() {
  HTREEITEM parent = tree_->GetSelectedItem();
  AddInTreeItem* item = ItemOf(parent);
  if (!item) return Warn(kStrSelectParentMenu);
  if (!item->isSubmenu) return Warn(kStrNoSubmenusOfLeaf);
  CAddMenuItemDlg ask(item->name, this);
  if (ask.DoModal() != IDOK) return;
  for (HTREEITEM c = tree_->GetChildItem(parent); c; c = tree_->GetNextSiblingItem(c)) {
    const AddInTreeItem* sibling = ItemOf(c);
    if (sibling && sibling->name == ask.name) return Tell(kStrOptionExists);
  }
  auto made = std::make_unique<AddInTreeItem>();
  made->name = ask.name;
  made->target = ask.target;
  made->method = ask.method;
  made->isSubmenu = ask.isSubmenu;
  made->isExecutable = ask.isExecutable;
  AddNode(parent, std::move(made));
  tree_->Expand(parent, TVE_EXPAND);
}

void CAddInManagerDlg::OnDelete() {
  HTREEITEM node = tree_->GetSelectedItem();
  AddInTreeItem* item = ItemOf(node);
  if (!item) return Warn(kStrSelectItemToDelete);
  if (item->isRoot) return Warn(kStrRootNotDeleted);
  if (!Ask(tree_->GetChildItem(node) ? kStrDeleteSubmenus : kStrDeleteMenuItem, item->name)) return;
  DeleteNode(node);
}

HTREEITEM CAddInManagerDlg::CopySubtree(HTREEITEM node, HTREEITEM parent, HTREEITEM after) {
  const AddInTreeItem* item = ItemOf(node);
  if (!item) return nullptr;
  HTREEITEM copy = AddNode(parent, std::make_unique<AddInTreeItem>(*item), after);
  for (HTREEITEM c = tree_->GetChildItem(node); c && copy; c = tree_->GetNextSiblingItem(c))
    CopySubtree(c, copy, TVI_LAST);
  if (copy && tree_->GetItemState(node, TVIS_EXPANDED) & TVIS_EXPANDED)
    tree_->Expand(copy, TVE_EXPAND);
  return copy;
}

void CAddInManagerDlg::OnMove(bool up) {
  HTREEITEM node = tree_->GetSelectedItem();
  if (!ItemOf(node) || node == root_) return;
  HTREEITEM after = nullptr;
  if (up) {
    HTREEITEM prev = tree_->GetPrevSiblingItem(node);
    if (!prev) return;
    HTREEITEM before = tree_->GetPrevSiblingItem(prev);
    after = before ? before : TVI_FIRST;
  } else {
    after = tree_->GetNextSiblingItem(node);
    if (!after) return;
  }
  // The node's edits go with it.
  if (node == shown_) CommitNode(node);
  HTREEITEM copy = CopySubtree(node, tree_->GetParentItem(node), after);
  shown_ = nullptr;
  tree_->SelectItem(copy);
  DeleteNode(node);
  ShowNode(copy);
}

void CAddInManagerDlg::OnBrowse() { Browse(*this, true); }

BOOL CAddInManagerDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && tree_) {
    switch (id) {
      case kCommand:
        OnCommandType();
        return TRUE;
      case kSubmenu:
        OnSubmenuType();
        return TRUE;
      case kExecutable:
      case kComObject:
        SetDlgItemText(kTarget, "");
        SetDlgItemText(kMethod, "");
        KindLabels(id == kExecutable);
        return TRUE;
      case kBrowse:
        OnBrowse();
        return TRUE;
      case kAddButton:
        OnAdd();
        return TRUE;
      case kDeleteButton:
        OnDelete();
        return TRUE;
      case kUpButton:
        OnMove(true);
        return TRUE;
      case kDownButton:
        OnMove(false);
        return TRUE;
      default:
        break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CAddInManagerDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && tree_ && hdr->idFrom == static_cast<UINT_PTR>(kTree) && hdr->code == TVN_SELCHANGED) {
    const auto* change = reinterpret_cast<const NMTREEVIEW*>(lParam);
    if (shown_ && ItemOf(shown_)) CommitNode(shown_);
    ShowNode(change->itemNew.hItem);
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

bool CAddInManagerDlg::Save() {
  // Empty sub-menus are refused; an empty root passes.
  std::function<HTREEITEM(HTREEITEM)> emptySubmenu = [&](HTREEITEM n) -> HTREEITEM {
    const AddInTreeItem* item = ItemOf(n);
    HTREEITEM child = tree_->GetChildItem(n);
    if (item && item->isSubmenu && !item->isRoot && !child) return n;
    for (; child; child = tree_->GetNextSiblingItem(child))
      if (HTREEITEM found = emptySubmenu(child)) return found;
    return nullptr;
  };
  if (HTREEITEM empty = emptySubmenu(root_)) {
    Tell(kStrEmptySubmenu, ItemOf(empty)->name);
    return false;
  }
  std::function<void(HTREEITEM, pm::platform::RegKey&)> write = [&](HTREEITEM n,
                                                                    pm::platform::RegKey& key) {
    HTREEITEM child = tree_->GetChildItem(n);
    if (!child) {
      const AddInTreeItem* item = ItemOf(n);
      key.values.push_back(Text(kStrProgId, item ? item->target : std::string()));
      key.values.push_back(Text(kStrInvokeMethod, item ? item->method : std::string()));
      key.values.push_back(Number(kStrInvokeExe, item && item->isExecutable ? 1 : 0));
      return;
    }
    DWORD place = 1;
    for (; child; child = tree_->GetNextSiblingItem(child)) {
      pm::platform::RegKey sub;
      sub.name = ItemOf(child) ? ItemOf(child)->name : std::string();
      sub.values.push_back(Number(kStrMenuIdentifier, place++));
      write(child, sub);
      key.subkeys.push_back(std::move(sub));
    }
  };
  pm::platform::RegKey tree;
  write(root_, tree);
  // The whole tree is replaced in one change: when it fails, the stored
  // tree is as it was.
  HKEY parent = nullptr;
  LSTATUS status = RegCreateKeyEx(HKEY_LOCAL_MACHINE, AddInsParentPath(application_).c_str(), 0,
                                  nullptr, 0, KEY_ALL_ACCESS, nullptr, &parent, nullptr);
  if (status == ERROR_SUCCESS) {
    status = pm::platform::RegReplaceTree(parent, ModuleString(kStrAddInsKey).c_str(), tree);
    RegCloseKey(parent);
  }
  if (status != ERROR_SUCCESS)
    AfxMessageBox(ErrorText(static_cast<DWORD>(status)).c_str(), MB_OK | MB_ICONEXCLAMATION);
  return true;
}

void CAddInManagerDlg::FreeAll() {
  if (freed_) return;
  freed_ = true;
  shown_ = nullptr;
  if (tree_) tree_->DeleteAllItems();
  items_.clear();
}

void CAddInManagerDlg::OnOK() {
  if (shown_ && ItemOf(shown_)) CommitNode(shown_);
  if (!Save()) return;
  FreeAll();
  CDialog::OnOK();
}

void CAddInManagerDlg::OnCancel() {
  FreeAll();
  CDialog::OnCancel();
}

LRESULT CAddInManagerDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMANDHELP) return WinHelp(m_hWnd, kHelpFile, HELP_CONTEXT, kManagerHelp);
  return CDialog::WindowProc(message, wParam, lParam);
}

void RunAddInManagerDialog(const std::string& application) {
  CAddInManagerDlg dialog(application);
  dialog.DoModal();
}

}  // namespace pm::addinmanager
