/*
 * Edits one report template in a modal dialog: a tree offers the sections of the host's model, and
 * the list beside it holds the sections in the template. Adding goes from the selected tree item
 * through the layout manager, which the dialog ties to its list and property sheet before a
 * template is loaded or started. The template is the process-wide one, so New, Open, Save and Run
 * work on the same object as the browser. Menu and button commands meet in OnCommand, and OK,
 * Cancel, Close and Exit share OnExit.
 */
#include "reports/rptdesigner/ui/editor/main_dlg.h"

#include <QAction>
#include <QCursor>
#include <QDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include "platform/core/messages.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/rptdesigner/core/designer_folders.h"
#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/core/doc_property_tree.h"
#include "reports/rptdesigner/core/page_values.h"
#include "reports/rptdesigner/core/template.h"
#include "reports/rptdesigner/ui/editor/browser.h"
#include "reports/rptdesigner/ui/editor/image_cache.h"
#include "reports/rptdesigner/ui/preferences_sheet.h"

using namespace pm::rptdesigner::ui;

namespace {

CJXRTemplate* Tpl() { return GetJXRTemplate(); }
CJXRModelObjectInterface* Model() { return GetJXRReportRunner()->GetInterface(); }

// The text after the last dot of a path's file name ("" without one).
CString ExtensionOf(const CString& path) {
  const CString name = pm::rptdesigner::GetFileNameOfPath(path);
  const auto dot = name.rfind('.');
  return dot == CString::npos ? CString() : name.substr(dot + 1);
}
// Only the last dot counts: "sales.old.jxr" gives "sales.old", and a name without a dot stays
// whole.
CString TitleOf(const CString& path) {
  const CString name = pm::rptdesigner::GetFileNameOfPath(path);
  const auto dot = name.rfind('.');
  return dot == CString::npos ? name : name.substr(0, dot);
}

bool EqualsNoCase(const CString& a, const CString& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // std::tolower needs a value an unsigned char can hold; a plain char above 127 may be
    // negative.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Enter anywhere in the editor is IDOK, as the platform's dialogs have it.
class CJXRMainDlg::EnterKey : public QObject {
 public:
  explicit EnterKey(CJXRMainDlg* dialog) : dialog_(dialog) {}
  // The filter sits on the dialog's own widget, so it gets the keys its children leave unhandled.
  // Returning true stops the key there, after the command has run through OnOK to OnExit.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
    return true;
  }

 private:
  CJXRMainDlg* dialog_;
};

CJXRMainDlg::CJXRMainDlg(CWnd* owner, BOOL openFile)
    : CDialog(IDD_JXR_EDITOR, owner), m_bOpenFile(openFile) {
  module_ = pm::rptdesigner::DesignerModule();
  m_nIDHelp = NumberOf(kEditorHelpContext);
}

CJXRMainDlg::~CJXRMainDlg() {
  // The items give their ids back while the dialog still hears them.
  if (m_tree.m_hWnd != nullptr) m_tree.DeleteAllItems();
  // OnExit has already done this on the usual way out; here it serves a dialog that ended early,
  // as after a failed load. Init gave the manager the sheet's address, so the manager is cleared
  // once the sheet goes.
  if (m_pSheet) {
    m_pSheet.reset();
    CJXRLayoutManager::Instance().Clear();
  }
  m_list.RemoveAllEntries();
}

void CJXRMainDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_ADD_SECTION_BUTTON, m_add);
  DDX_Control(dx, IDC_SECTIONS_TREE, m_tree);
}

void CJXRMainDlg::SetTitle(const CString& tail) {
  SetWindowText((pm::rptdesigner::LoadDesignerString(IDS_YEMBRA) + " - " + tail).c_str());
}

BOOL CJXRMainDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow(nullptr);
  SetTitle(Tpl()->GetReportsFolder() + Tpl()->GetName());

  // The ">" button shows its arrow; without it the editor cannot work.
  const QImage arrow = DesignerIconImage(IDI_JXR_ADD_SECTION);
  if (arrow.isNull()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  if (auto* button = qobject_cast<QPushButton*>(m_add.GetWidget())) {
    button->setIcon(QIcon(QPixmap::fromImage(arrow)));
    button->setIconSize(QSize(16, 16));
    // Enter is the dialog's (IDOK), not the button's.
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  m_keys = std::make_unique<EnterKey>(this);
  GetWidget()->installEventFilter(m_keys.get());

  // The list mirrors the tree about the ">" button.
  QWidget* tree = m_tree.GetWidget();
  QWidget* button = m_add.GetWidget();
  const QRect t = tree->geometry();
  const QRect b = button->geometry();
  const int width = GetWidget()->width();
  // With the tree from 10 to 210, the button at 220 and 30 wide, in a dialog of 470: left is 220 +
  // 30 + 10 = 260 and right is 470 - 10 = 460, so the list is as wide as the tree.
  const int left = b.x() + b.width() + (b.x() - (t.x() + t.width()));
  const int right = width - t.x();
  m_list.Create(RECT{left, t.y(), right, t.y() + t.height()}, this);
  m_list.GetWidget()->setToolTip(
      pm::rptdesigner::LoadDesignerString(IDS_DOCUMENT_STRUCTURE).c_str());
  tree->setToolTip(pm::rptdesigner::LoadDesignerString(IDS_OBJECT_TYPE).c_str());

  // Comes after the list is made, since it moves the existing children down to make room for the
  // bars.
  MakeMenuAndToolBar();

  m_pSheet = std::make_unique<CJXRPropertiesSheet>(this);
  m_list.SetSheet(m_pSheet.get());
  // The list and sheet have to be tied to the manager before either branch below, as
  // StartNewTemplate adds its first element through it.
  CJXRLayoutManager::Instance().Init(&m_list, m_pSheet.get());

  if (m_bOpenFile) {
    m_list.RemoveAllEntries();
    // A template that does not load closes the editor before it is used; LoadTemplate, used by
    // Open, starts a fresh one instead.
    if (!Tpl()->Load()) {
      EndDialog(IDCANCEL);
      return TRUE;
    }
    m_list.SetCurSel(0);
  } else {
    StartNewTemplate();
  }

  // Init comes first: it creates the image list that AddIcon appends to and that the tree is given
  // here.
  CJXRImageCache::Instance().Init();
  m_tree.SetImageList(CJXRImageCache::Instance().GetImageList(), TVSIL_NORMAL);
  FillSections();
  return TRUE;
}

// Adds up in room the height of each bar that could be made, then shifts the other children by
// that sum. A missing menu or toolbar resource takes no room.
void CJXRMainDlg::MakeMenuAndToolBar() {
  QWidget* dialog = GetWidget();
  int room = 0;
  // The menu bar of menu 184.
  if (m_menu.LoadMenu(IDR_EDITOR_MENU)) {
    m_pMenuBar = new QMenuBar(dialog);
    for (int i = 0; i < m_menu.GetMenuItemCount(); ++i) {
      CMenu* popup = m_menu.GetSubMenu(i);
      if (popup == nullptr || popup->Menu() == nullptr) continue;
      std::string text;
      m_menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
      QMenu* menu = popup->Menu();
      menu->setTitle(QString::fromLatin1(text.c_str()));
      for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        const UINT id = action->data().toUInt();
        // Posted and not sent, so the command runs after the menu has finished with the click.
        QObject::connect(action, &QAction::triggered, dialog,
                         [this, id] { PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); });
      }
      m_pMenuBar->addMenu(menu);
    }
    m_pMenuBar->adjustSize();
    m_pMenuBar->move(0, 0);
    m_pMenuBar->resize(dialog->width(), m_pMenuBar->sizeHint().height());
    m_pMenuBar->show();
    room += m_pMenuBar->height();
  }
  // The toolbar of 194 under it.
  HINSTANCE module = pm::rptdesigner::DesignerModule();
  const auto bar = pm::platform::LoadToolbarTemplate(module, MAKEINTRESOURCE(IDR_EDITOR_TOOLBAR));
  const auto bytes = pm::platform::LoadBitmapFile(module, MAKEINTRESOURCE(IDR_EDITOR_TOOLBAR));
  QImage strip;
  if (bar && !bytes.empty()) {
    strip.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
  }
  if (bar && !strip.isNull()) {
    std::vector<CDialogToolBar::Button> buttons;
    std::vector<std::size_t> separators;
    for (WORD id : bar->items) {
      if (id == 0) {
        // A zero id is a separator, noted by the number of buttons before it. The ids A, 0, B, C,
        // 0, D give four buttons and the positions 1 and 3, which lie before B and D.
        separators.push_back(buttons.size());
        continue;
      }
      buttons.push_back({id, ToolTipText(nullptr, id)});
    }
    const int height = bar->height + 10;
    m_toolbar.Create(this, RECT{0, room, dialog->width(), room + height}, strip, bar->width,
                     buttons);
    if (QToolBar* q = m_toolbar.Bar()) {
      // The actions are copied before a separator goes in, so the noted positions still match. A
      // separator behind the last button has no action to stand before and is dropped.
      const auto actions = q->actions();
      for (auto it = separators.rbegin(); it != separators.rend(); ++it) {
        if (*it < static_cast<std::size_t>(actions.size())) {
          q->insertSeparator(actions[static_cast<int>(*it)]);
        }
      }
      q->setStyleSheet("QToolBar { border-bottom: 1px solid palette(mid); }");
      room += q->height();
    }
  }
  // Every child moves down by the room the bars take; the dialog grows.
  for (QObject* o : dialog->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    // The two bars stay at the top, and a child that is a window of its own is not placed within
    // this one.
    if (w == nullptr || w == m_pMenuBar || (m_toolbar.Bar() != nullptr && w == m_toolbar.Bar()) ||
        w->isWindow()) {
      continue;
    }
    w->move(w->x(), w->y() + room);
  }
  const QSize size(dialog->width(), dialog->height() + room);
  // Equal limits mean a fixed size, which resize could not change; the limits have to move with
  // it.
  if (dialog->minimumSize() == dialog->maximumSize()) {
    dialog->setFixedSize(size);
  } else {
    dialog->resize(size);
  }
}

// A given window gets a text only if it is the list or the tree; without a window the id names the
// string, as for the toolbar's buttons. A text of 120 characters is cut to 99.
CString CJXRMainDlg::ToolTipText(CWnd* window, UINT id) const {
  CString text;
  if (window != nullptr) {
    if (window == &m_list) {
      text = pm::rptdesigner::LoadDesignerString(IDS_DOCUMENT_STRUCTURE);
    } else if (window == &m_tree) {
      text = pm::rptdesigner::LoadDesignerString(IDS_OBJECT_TYPE);
    }
  } else {
    text = pm::rptdesigner::LoadDesignerString(id);
  }
  if (text.size() > 99) text.resize(99);
  return text;
}

// --- Available Sections ---

void CJXRMainDlg::FillSections() {
  CJXRModelObjectInterface* mo = Model();
  QWidget* w = m_tree.GetWidget();
  w->setUpdatesEnabled(false);
  m_tree.DeleteAllItems();
  if (mo != nullptr) {
    CJXRImageCache& cache = CJXRImageCache::Instance();
    CJXRModelCategories* categories = mo->CreateModelCategories();
    // Each id that names an item becomes the item's data, and the item owns it until
    // TVN_DELETEITEM releases it. That is why every round of the loops makes a new one, and why
    // the last, which no item took, is released after the loop.
    ID_OBJECT* id = mo->CreateId();
    CString name;
    for (BOOL more = categories->GetFirst(name, *id); more; more = categories->GetNext(name, *id)) {
      HTREEITEM category = m_tree.InsertItem(name.c_str(), TVI_ROOT, TVI_LAST);
      int image = 0;
      // The id's address is the cache key. An icon that cannot be added gives -1, which becomes 0,
      // the picture for entries without their own.
      if (HICON icon = categories->GetIcon(*id)) image = std::max(0, cache.AddIcon(id, icon));
      m_tree.SetItemImage(category, image, image);
      m_tree.SetItemData(category, reinterpret_cast<DWORD_PTR>(id));
      CJXRModelObjects* objects = mo->CreateModelObjects(*id);
      ID_OBJECT* id2 = mo->CreateId();
      for (BOOL next = objects->GetFirst(name, *id2); next; next = objects->GetNext(name, *id2)) {
        HTREEITEM object = m_tree.InsertItem(name.c_str(), category, TVI_LAST);
        int picture = 0;
        if (HICON icon = objects->GetIcon(*id2)) picture = std::max(0, cache.AddIcon(id2, icon));
        m_tree.SetItemImage(object, picture, picture);
        m_tree.SetItemData(object, reinterpret_cast<DWORD_PTR>(id2));
        id2 = mo->CreateId();
      }
      id2->Release();
      objects->Release();
      m_tree.Expand(category, TVE_EXPAND);
      id = mo->CreateId();
    }
    id->Release();
    categories->Release();
  }
  if (HTREEITEM first = m_tree.GetRootItem()) m_tree.EnsureVisible(first);
  w->setUpdatesEnabled(true);
}

void CJXRMainDlg::AddSection(bool clearSelection) {
  HTREEITEM item = m_tree.GetSelectedItem();
  // Only entries without children can be added; a category with entries does nothing.
  if (item == nullptr || m_tree.ItemHasChildren(item)) return;
  const auto* id = reinterpret_cast<const ID_OBJECT*>(m_tree.GetItemData(item));
  if (id == nullptr) return;
  const int index = CJXRLayoutManager::Instance().AddElement(*id, m_tree.GetItemText(item));
  m_list.SelectElement(index);
  m_list.ShowSelection();
  // The button and the menu clear the tree's selection, a double click keeps it.
  if (clearSelection) m_tree.SelectItem(nullptr);
}

void CJXRMainDlg::OnTreeContextMenu(POINT client) {
  UINT flags = 0;
  HTREEITEM item = m_tree.HitTest(client, &flags);
  if (item == nullptr || m_tree.ItemHasChildren(item)) return;
  // The item under the pointer is selected first, as the menu's command adds the selected one.
  m_tree.SelectItem(item);
  CMenu menu;
  if (!menu.LoadMenu(IDR_LAYOUT_MENUS)) return;
  CMenu* popup = menu.GetSubMenu(3);
  if (popup == nullptr) return;
  POINT screen = client;
  m_tree.ClientToScreen(&screen);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

BOOL CJXRMainDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header != nullptr && header->idFrom == static_cast<UINT_PTR>(IDC_SECTIONS_TREE)) {
    switch (header->code) {
      case TVN_DELETEITEM: {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(lParam);
        // Gives back the reference that FillSections handed to the item. An item without an id
        // holds 0.
        if (auto* id = reinterpret_cast<ID_OBJECT*>(nm->itemOld.lParam)) id->Release();
        *result = 0;
        return TRUE;
      }
      case NM_CLICK:
        m_list.SetCurSel(-1);
        return TRUE;
      case NM_DBLCLK:
        AddSection(false);
        return TRUE;
      case NM_RCLICK: {
        // The pointer's place is taken now, since it may have moved by the time the menu opens.
        // The tree is the timer's context, so the call lapses if the tree is gone.
        const QPoint p = m_tree.GetWidget()->mapFromGlobal(QCursor::pos());
        // After the click has been delivered, so that its release does not
        // close the menu again.
        QTimer::singleShot(0, m_tree.GetWidget(), [this, p] {
          OnTreeContextMenu(POINT{p.x(), p.y()});
        });
        return TRUE;
      }
      default:
        break;
    }
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

// --- Commands ---

BOOL CJXRMainDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  switch (id) {
    case IDC_ADD_SECTION_BUTTON:
      if (HIWORD(wParam) == BN_CLICKED) AddSection(true);
      return TRUE;
    case ID_ADD_SECTION:
      AddSection(true);
      return TRUE;
    case ID_FILE_NEW_TEMPLATE:
      OnNew();
      return TRUE;
    case ID_FILE_OPEN_TEMPLATE:
      OnOpen();
      return TRUE;
    case ID_FILE_SAVE_TEMPLATE:
      OnSave();
      return TRUE;
    case ID_FILE_SAVE_TEMPLATE_AS:
      OnSaveAs();
      return TRUE;
    case ID_FILE_RUN_TEMPLATE:
      OnRun();
      return TRUE;
    case ID_FILE_EXIT:
      OnExit();
      return TRUE;
    case ID_EDIT_PROPERTIES:
      OnProperties();
      return TRUE;
    case ID_EDIT_DELETE:
      OnDelete();
      return TRUE;
    case ID_EDIT_PREFERENCES:
      OnPreferences();
      return TRUE;
    case ID_HELP_TOPICS:
      OnHelpTopics();
      return TRUE;
    case ID_HELP_ABOUT:
      OnAbout();
      return TRUE;
    case ID_ITEM_PROPERTIES:
    case ID_DOCUMENT_PROPERTIES:
    case ID_PICTURE_PROPERTIES:
    case ID_ITEM_DELETE:
      // The list's context menu, when its commands reach the dialog.
      return m_list.OnCommand(wParam, lParam);
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

// False means Cancel only, and the callers then leave the template as it is. No goes on without
// saving; Yes saves to the known file, or asks for a name when the template has none yet.
bool CJXRMainDlg::AskToSave() {
  if (Tpl()->IsSaved() == 1) return true;
  const int answer = AfxMessageBox(kTemplateModified, MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) return false;
  if (answer == IDYES) {
    if (m_bOpenFile) {
      OnSave();
    } else {
      OnSaveAs();
    }
  }
  return true;
}

void CJXRMainDlg::StartNewTemplate() {
  m_bOpenFile = FALSE;
  m_list.RemoveAllEntries();
  CJXRLayoutManager::Instance().AddElement(*GetDocumentId(), "");
  // Set after AddElement, so that the document line alone does not count as a change and AskToSave
  // stays quiet.
  Tpl()->SetSaved(1);
  m_list.SetCurSel(0);
  m_list.ShowSelection();
}

void CJXRMainDlg::OnNew() {
  if (!AskToSave()) return;
  Tpl()->Clear();
  Tpl()->SetNameAndExtension(pm::rptdesigner::LoadDesignerString(IDS_UNTITLED), "jxr");
  SetTitle(pm::rptdesigner::LoadDesignerString(IDS_UNTITLED));
  StartNewTemplate();
}

// Expects folder, name and extension to be set, as Load takes no path.
BOOL CJXRMainDlg::LoadTemplate() {
  m_list.RemoveAllEntries();
  if (Tpl()->Load()) {
    m_list.SetCurSel(0);
    m_list.ShowSelection();
    return TRUE;
  }
  // What was read before the failure goes, so that no Save writes a
  // fragment over the user's file; the editor goes on with a fresh template
  // (its document line first), as New gives, so what is added next makes a
  // template the designer can open again.
  Tpl()->Clear();
  Tpl()->SetNameAndExtension(pm::rptdesigner::LoadDesignerString(IDS_UNTITLED), "jxr");
  SetTitle(pm::rptdesigner::LoadDesignerString(IDS_UNTITLED));
  StartNewTemplate();
  return FALSE;
}

void CJXRMainDlg::OnOpen() {
  if (!AskToSave()) return;
  const CString ext = "jxr";
  CString filter = pm::rptdesigner::LoadDesignerString(IDS_YEMBRA) + " (*." + ext + ")|*." + ext;
  if (CJXRModelObjectInterface* mo = Model()) {
    if (const CMapStringToString* map = mo->GetAlienReportMap()) {
      for (const auto& [key, value] : *map) {
        // A host extension abc adds "|abc Files (*.abc)|*.abc"; texts and patterns alternate, and
        // the double bar ends the filter.
        filter += "|" + key + " Files (*." + key + ")|*." + key;
      }
    }
  }
  filter += "||";
  pm::platform::ui::FileDialogRequest request;
  request.open = true;
  request.owner = m_hWnd;
  request.title = pm::rptdesigner::LoadDesignerString(IDS_YEMBRA) + " - " +
                  pm::rptdesigner::LoadDesignerString(IDS_OPEN);
  request.defaultExt = ext;
  request.initialDir = Tpl()->GetReportsFolder();
  request.flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  request.filter = filter;
  const auto chosen = pm::platform::ui::RunFileDialog(request);
  if (!chosen.ok) return;
  const CString extension = ExtensionOf(chosen.path);
  // Checked before the template is touched, so a refused file leaves the open one in place. "JXR"
  // and "jxr" both pass.
  if (extension.empty() || !EqualsNoCase(extension, "jxr")) {
    AfxMessageBox(kErrorLoadingReports);
    return;
  }
  const CString folder = pm::rptdesigner::GetFolderOfPath(chosen.path);
  const CString title = TitleOf(chosen.path);
  Tpl()->SetReportsFolder(folder);
  Tpl()->Clear();
  if (CJXRModelObjectInterface* mo = Model()) {
    mo->ChangeFolderHistory(folder);
    mo->AddReportToHistory(folder + title + "." + extension);
  }
  Tpl()->SetNameAndExtension(title, extension);
  // Set before LoadTemplate, which resets it to FALSE on failure; the other way round, Save would
  // take the fresh template for the chosen file.
  m_bOpenFile = TRUE;
  SetTitle(folder + title);
  LoadTemplate();
}

void CJXRMainDlg::OnSave() {
  if (!m_bOpenFile) {
    OnSaveAs();
    return;
  }
  Tpl()->Save(JXR_ENCODING_KEEP);
}

void CJXRMainDlg::OnSaveAs() {
  const CString ext = "jxr";
  const CString name = pm::rptdesigner::LoadDesignerString(IDS_YEMBRA);
  const CString filter =
      name + " 1.1" + " (*." + ext + ")|*." + ext + "|" + name + " (*." + ext + ")|*." + ext + "|";
  pm::platform::ui::FileDialogRequest request;
  request.open = false;
  request.owner = m_hWnd;
  request.title = name + " - " + pm::rptdesigner::LoadDesignerString(IDS_SAVE_AS);
  request.defaultExt = ext;
  request.fileName = Tpl()->GetName() + "." + ext;
  request.initialDir = Tpl()->GetReportsFolder();
  request.flags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  request.filter = filter;
  const auto chosen = pm::platform::ui::RunFileDialog(request);
  if (!chosen.ok) return;
  const CString folder = pm::rptdesigner::GetFolderOfPath(chosen.path);
  const CString title = TitleOf(chosen.path);
  CString extension = ExtensionOf(chosen.path);
  if (extension.empty()) extension = ext;
  Tpl()->SetReportsFolder(folder);
  if (CJXRModelObjectInterface* mo = Model()) {
    mo->ChangeFolderHistory(folder);
    mo->AddReportToHistory(folder + title + "." + extension);
  }
  // Save takes no path, so folder, name and extension must be in the template by then.
  Tpl()->SetNameAndExtension(title, extension);
  m_bOpenFile = TRUE;
  SetTitle(folder + title);
  // The filter's second entry has index 2 and selects the level encoding; the first, marked 1.1,
  // and every other result select preorder.
  Tpl()->Save(chosen.filterIndex == 2 ? JXR_ENCODING_LEVEL : JXR_ENCODING_PREORDER);
}

void CJXRMainDlg::OnRun() {
  // Keeps the template from being edited while the runner reads it.
  EnableWindow(FALSE);
  GetJXRReportRunner()->Run();
  EnableWindow(TRUE);
}

void CJXRMainDlg::OnProperties() {
  if (m_pSheet == nullptr || m_pSheet->HasWindow()) return;
  m_list.OpenProperties(false);
}

void CJXRMainDlg::OnDelete() { m_list.DeleteSelected(); }

void CJXRMainDlg::OnPreferences() {
  CJXRPreferencesSheet sheet(IDS_PREFERENCES_CAPTION, this);
  sheet.SetPreferencesPath(pm::rptdesigner::GetPreferencesPath());
  sheet.DoModal();
}

void CJXRMainDlg::OnHelpTopics() {
  if (CWinApp* app = AfxGetApp()) {
    app->WinHelp(kEditorHelpContext, HELP_CONTEXT);
  } else {
    ::WinHelp(m_hWnd, nullptr, HELP_CONTEXT, kEditorHelpContext);
  }
}

void CJXRMainDlg::OnAbout() {
  CJXRAbout about;
  about.DoModal();
}

void CJXRMainDlg::OnExit() {
  // Cancel in the question keeps the editor open with its sheet and manager intact.
  if (!AskToSave()) return;
  if (m_pSheet) {
    m_pSheet->CloseWindow();
    m_pSheet.reset();
  }
  // The manager's sheet went; the list follows with the dialog.
  CJXRLayoutManager::Instance().Clear();
  m_tree.DeleteAllItems();
  EndDialog(IDOK);
}

// OK, Cancel and the close box end alike, so none of them skips the question about unsaved
// changes.
void CJXRMainDlg::OnOK() { OnExit(); }
void CJXRMainDlg::OnCancel() { OnExit(); }
void CJXRMainDlg::OnClose() { OnExit(); }
