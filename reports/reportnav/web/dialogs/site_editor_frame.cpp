/*
 * Runs the frame window in which a web site is edited: a page tree above a details list on the
 * left, a hyperlinks list on the right. User actions arrive as commands through OnCmdMsg, which
 * asks IsCommandEnabled and then calls RunCommand; that changes the site held by editor_, and
 * ShowSite rebuilds the tree from it. Tree rows carry site indexes as item data, and the
 * kMemberShown flags on the members decide what counts as open. Selecting a row fills the details
 * list, whose edits return through EditDetail. ShowWebSiteEditor keeps one frame at a time, and
 * that frame deletes itself when its window is destroyed.
 */
#include "reports/reportnav/web/dialogs/site_editor_frame.h"

#include <cstdio>

#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

#include "platform/gdi/bmp_codec.h"
#include "reports/reportnav/controls/control_metrics.h"
#include "reports/reportnav/shell/core/trans_bitmap.h"

#include "platform/core/services.h"
#include "platform/qt/qt_command.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/web_commands.h"
#include "reports/reportnav/web/core/web_page.h"
#include "reports/reportnav/web/dialogs/new_site_dialog.h"
#include "reports/reportnav/web/dialogs/page_edit_dialog.h"

namespace pm::reportnav::web {
namespace {

constexpr UINT kStrEditorTitle = 6260;
constexpr UINT kStrWebPages = 6266;
constexpr UINT kStrDetails = 6267;
constexpr UINT kStrLinks = 6268;
constexpr UINT kBitmapCollapsed = 2082;
constexpr UINT kBitmapExpanded = 2083;
constexpr UINT kBitmapExportedPage = 6267;
constexpr UINT kBitmapHalftone = 6030;
constexpr COLORREF kTransparent = RGB(255, 0, 255);
constexpr UINT kToolbarButtons[] = {
    NumberOf(ID_SITE_NEW),        NumberOf(ID_SITE_OPEN), NumberOf(ID_SITE_SAVE),
    NumberOf(ID_SITE_REBUILD),    ID_SEPARATOR,           NumberOf(ID_SITE_INSERT_PAGE),
    NumberOf(ID_SITE_REMOVE_PAGE)};
constexpr UINT kStrSiteFilter = 6286;
constexpr UINT kStrPageFilter = 6271;
constexpr const char* kPageFolderKey = "web-page folder";
constexpr const char* kSiteFolderKey = "web-site folder";
constexpr const char* kEditorPositionKey = "web-site editor position";

// The command of the recent site at the index of the list.
CommandId RecentSiteCommand(size_t index) {
  // Index 0 gives the first recent command and index 2 the one two numbers later. There is no
  // range check here, so the caller keeps the index below kRecentSiteCount.
  return CommandIdOfNumber(NumberOf(kCmdFirstRecentSite) + static_cast<UINT>(index));
}

// The index in the list of the recent site the command opens, -1 for a
// command of no recent site.
int RecentSiteIndex(CommandId id) {
  // The numbers are unsigned, so the lower bound is tested before the subtraction; a smaller
  // number would otherwise wrap round to a huge index.
  const UINT first = NumberOf(kCmdFirstRecentSite);
  if (NumberOf(id) < first || NumberOf(id) >= first + kRecentSiteCount) return -1;
  return static_cast<int>(NumberOf(id) - first);
}

// Returned by reference so that callers can assign it. ShowWebSiteEditor sets it once the frame is
// complete; the destructor and PostNcDestroy reset it, so it does not outlive the frame.
CWebSiteFrame*& TheEditor() {
  static CWebSiteFrame* editor = nullptr;
  return editor;
}

// Callback of the details list. The id is the property index that ShowDetails gave to AddProperty,
// and the context is the frame passed to Initialize. Reselecting the current row at the end
// refills the list from the stored values, so it shows what the site or member made of the edit.
void EditDetail(WORD id, const char* value, void* context) {
  auto* frame = static_cast<CWebSiteFrame*>(context);
  CWebSite* site = frame->Editor().Site();
  if (site == nullptr) return;
  if (CSiteMember* member = site->GetSelected())
    member->SetPropertyValue(id, value);
  else
    site->SetPropertyValue(id, value);
  frame->SelectItem(frame->Tree().GetCurSel());
}

// Lines are filled rectangles so that a pattern brush keeps its pattern. The right and bottom
// edges are exclusive: left 10 and right 11 give a line one pixel wide, and an empty or reversed
// span draws nothing.
void Line(HDC dc, HBRUSH brush, int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  const RECT r{left, top, right, bottom};
  FillRect(dc, &r, brush);
}

}  // namespace

// ---- a heading above a list ----

BOOL CHeadedPane::Create(CWnd* parent, const char* headingName) {
  if (!Attach(new QWidget(parent != nullptr ? parent->GetWidget() : nullptr))) return FALSE;
  // The heading starts with an empty rectangle; OnSize gives it its place once the pane has a
  // size.
  heading_.Create(headingName, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{0, 0, 0, 0}, this,
                  0xFFFF);
  heading_.SetLayoutParent(this);
  return TRUE;
}

// The list is made as a child of this pane, so it can only be attached after Create. The layout
// runs at once because the pane may already have its size and no further OnSize need follow. The
// pane does not delete the list.
void CHeadedPane::SetList(CWnd* list) {
  list_ = list;
  heading_.AttachList(list, nullptr);
  RECT client{};
  GetClientRect(&client);
  OnSize(0, client.right, client.bottom);
}

// Can run before the heading or the list exists, hence the two early returns. With a client height
// of 300 and a heading of 20, the list starts at 20 and is 280 high; a pane shorter than its
// heading gives the list height 0 and not a negative one.
void CHeadedPane::OnSize(UINT, int, int) {
  if (heading_.m_hWnd == nullptr) return;
  heading_.RecalcLayout(this);
  if (list_ == nullptr || list_->m_hWnd == nullptr) return;
  RECT client{};
  GetClientRect(&client);
  const int top = heading_.CalcHeight(FALSE);
  list_->MoveWindow(0, top, client.right, std::max<int>(client.bottom - top, 0), TRUE);
}

// ---- the page tree ----

CPageTree::~CPageTree() {
  // The tree owns the brush and the cached bitmaps. The cache can hold null entries for bitmaps
  // that did not load, so each handle is tested.
  if (halftone_ != nullptr) DeleteObject(halftone_);
  for (auto& [id, bitmap] : bitmaps_)
    if (bitmap != nullptr) DeleteObject(bitmap);
}

// Loads a bitmap on first use and keeps it. A failed load is stored as null too, so it is not
// tried again at each paint. The handle stays with the tree and callers must not delete it.
HBITMAP CPageTree::Bitmap(UINT id) {
  for (const auto& [have, bitmap] : bitmaps_)
    if (have == id) return bitmap;
  HBITMAP loaded = ::LoadBitmap(BrowserModule(), MAKEINTRESOURCE(id));
  bitmaps_.emplace_back(id, loaded);
  return loaded;
}

// A page bitmap 16 high gives rows of 20, and a button 9 wide gives an indent of 2 * 9 + 2 = 20. A
// bitmap that is absent leaves the earlier sizes in force. DrawItem and OnExpandButton both rely
// on these values.
void CPageTree::Measure() {
  BITMAP info{};
  if (HBITMAP page = Bitmap(kBitmapExportedPage);
      page != nullptr && GetObject(page, sizeof info, &info))
    itemHeight_ = info.bmHeight + 4;
  if (HBITMAP button = Bitmap(kBitmapExpanded);
      button != nullptr && GetObject(button, sizeof info, &info)) {
    buttonWidth_ = info.bmWidth;
    buttonHeight_ = info.bmHeight;
  }
  indent_ = 2 * buttonWidth_ + 2;
}

void CPageTree::MeasureItem(MEASUREITEMSTRUCT* item) {
  Measure();
  item->itemHeight = static_cast<UINT>(itemHeight_);
}

// A row number is not a site index, because members in closed branches have no row. The item data
// set by ShowSite translates one into the other, so the rows must belong to the site given to
// SetSite.
CSiteMember* CPageTree::MemberAt(int row) const {
  if (site_ == nullptr || row < 0 || row >= GetCount()) return nullptr;
  return site_->GetAt(static_cast<int>(GetItemData(row)));
}

// The list selects the pressed row first; a press on its expand button then
// opens or closes it, once the list is done with the press (the rows are
// made anew).
void CPageTree::OnLButtonDown(UINT flags, POINT point) {
  controls::CListBoxWithTips::OnLButtonDown(flags, point);
  auto* list = qobject_cast<QListWidget*>(GetWidget());
  QListWidgetItem* item = list != nullptr ? list->itemAt(QPoint(point.x, point.y)) : nullptr;
  if (item == nullptr || !onToggle) return;
  const int row = list->row(item);
  if (!OnExpandButton(row, point.x)) return;
  // The list is the context object, so the queued call is dropped if the list is destroyed first.
  // The row number is captured, not the item, since the item may be gone by then.
  QMetaObject::invokeMethod(
      list,
      [this, row] {
        // Tested again because the callback may have been cleared between the press and this call.
        if (onToggle) onToggle(row);
      },
      Qt::QueuedConnection);
}

// Must use the same arithmetic as DrawItem, or presses miss the drawn button. With an indent of
// 20, a button 9 wide and level 1, the button covers x from margin + 25 to margin + 33. Just x is
// tested, so the full height of the row counts.
bool CPageTree::OnExpandButton(int row, int x) const {
  CSiteMember* m = MemberAt(row);
  if (m == nullptr || m->GetFirstChild() == nullptr) return false;
  const int left = margin_ + m->level * indent_ + (indent_ - buttonWidth_) / 2;
  return x >= left && x < left + buttonWidth_;
}

void CPageTree::DrawItem(DRAWITEMSTRUCT* d) {
  const RECT& r = d->rcItem;
  CSiteMember* m = site_ != nullptr ? site_->GetAt(static_cast<int>(d->itemData)) : nullptr;
  if (m == nullptr || r.right <= r.left) return;
  HDC dc = d->hDC;
  HBRUSH window = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &r, window);
  DeleteObject(window);
  // The row is laid out in columns one indent wide: the button's column starts at x0 and the
  // icon's at x0 + indent_. With an indent of 20, a member of level 2 has x0 at 40 past the
  // margin.
  const int x0 = r.left + margin_ + m->level * indent_;
  const int half = indent_ / 2;
  // The middle of the button, so that the horizontal line meets it. For a row of 20 and a button
  // of 9 this is 5 + 4 = 9 pixels below the top.
  const int lineY = r.top + (itemHeight_ - buttonHeight_) / 2 + buttonHeight_ / 2;
  // Tip data is recorded only when the row is drawn for the list itself; drawing it into another
  // window must not change it.
  if (d->hwndItem == m_hWnd && (d->itemAction & ODA_DRAWENTIRE)) {
    // How far the row lies left of the client area: its content's place.
    auto* list = qobject_cast<QListWidget*>(GetWidget());
    QListWidgetItem* item = list != nullptr ? list->item(static_cast<int>(d->itemID)) : nullptr;
    // A list scrolled 30 pixels to the right has its rows at left -30, which gives an overhang of
    // 30.
    SetTipOverhang(item != nullptr ? -list->visualItemRect(item).left() : 0);
  }
  // The lines in the browser's halftone pattern.
  if (halftone_ == nullptr) {
    if (HBITMAP bits = Bitmap(kBitmapHalftone)) halftone_ = CreatePatternBrush(bits);
  }
  // Without the halftone bitmap the lines are plain grey. This brush belongs to the one call and
  // is deleted below, while the halftone brush is kept for later paints.
  HBRUSH solid = halftone_ == nullptr ? CreateSolidBrush(RGB(128, 128, 128)) : nullptr;
  HBRUSH lines = halftone_ != nullptr ? halftone_ : solid;
  // The member's own column: up to its line, on down to a later sibling.
  const bool shownBefore = m->level > 0 || (m->GetPrevSibling() != nullptr &&
                                            (m->GetPrevSibling()->flags & kMemberShown));
  CSiteMember* next = m->GetNextSibling();
  const bool shownAfter = next != nullptr && (next->flags & kMemberShown);
  if (shownBefore) Line(dc, lines, x0 + half, r.top, x0 + half + 1, lineY);
  if (shownAfter) Line(dc, lines, x0 + half, lineY, x0 + half + 1, r.bottom);
  Line(dc, lines, x0 + half, lineY, x0 + indent_, lineY + 1);
  CSiteMember* child = m->GetFirstChild();
  // The child's own column lies one indent further right, so this stub under the icon meets the
  // line that the child's row draws from its top.
  if (child != nullptr && (child->flags & kMemberShown))
    Line(dc, lines, x0 + indent_ + half, lineY, x0 + indent_ + half + 1, r.bottom);
  // Each ancestor with a later sibling shown keeps its column's line going.
  for (CSiteMember* a = m->GetParent(); a != nullptr; a = a->GetParent()) {
    CSiteMember* after = a->GetNextSibling();
    if (after != nullptr && (after->flags & kMemberShown)) {
      const int x = r.left + margin_ + a->level * indent_ + half;
      Line(dc, lines, x, r.top, x + 1, r.bottom);
    }
  }
  if (solid != nullptr) DeleteObject(solid);
  if (child != nullptr) {
    // The first child's flag stands for the whole branch: if it is shown, the member counts as
    // open. ShowSite uses the same test for the outline text.
    HBITMAP button = Bitmap((child->flags & kMemberShown) ? kBitmapExpanded : kBitmapCollapsed);
    if (button != nullptr)
      DrawTransparentBitmap(
          dc, button,
          POINT{x0 + (indent_ - buttonWidth_) / 2, r.top + (itemHeight_ - buttonHeight_) / 2},
          kTransparent);
  }
  // A member without an icon keeps its label at the start of the icon column.
  int iconRight = x0 + indent_;
  if (HBITMAP icon = Bitmap(m->GetBitmap())) {
    DrawTransparentBitmap(dc, icon, POINT{x0 + indent_, r.top + 1}, kTransparent);
    BITMAP info{};
    if (GetObject(icon, sizeof info, &info)) iconRight += info.bmWidth;
  }
  std::string title;
  m->GetTitle(title);
  HGDIOBJ oldFont = SelectObject(dc, controls::StandardFont());
  const int gap = controls::TextGap(dc);
  SIZE extent{};
  GetTextExtentPoint32(dc, title.c_str(), static_cast<int>(title.size()), &extent);
  // The highlight, focus rectangle and tip all use this box, not the whole row. A title 80 wide
  // with a gap of 3 gives a box of 86.
  RECT box{iconRight + 5, r.top, iconRight + 5 + extent.cx + 2 * gap, r.bottom};
  const bool selected = (d->itemState & ODS_SELECTED) != 0;
  if (selected) {
    HBRUSH highlight = CreateSolidBrush(RGB(0, 0, 128));
    FillRect(dc, &box, highlight);
    DeleteObject(highlight);
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
  // Centres the title, but one taller than the row starts at the row's top and is clipped below.
  const int textTop = std::max<int>(r.top, r.top + (itemHeight_ - extent.cy) / 2);
  ExtTextOut(dc, box.left + gap, textTop, ETO_CLIPPED, &box, title.c_str(),
             static_cast<UINT>(title.size()), nullptr);
  if ((d->itemState & ODS_FOCUS) != 0) DrawFocusRect(dc, &box);
  SelectObject(dc, oldFont);
  // The tip needs the box relative to the row, so the row's left edge is taken off.
  if (d->hwndItem == m_hWnd)
    SetItemTipInfo(static_cast<int>(d->itemID), static_cast<WORD>(box.left - r.left),
                   static_cast<WORD>(box.right - box.left), static_cast<WORD>(r.bottom - r.top));
}

// ---- the editor ----

CWebSiteFrame::~CWebSiteFrame() {
  if (TheEditor() == this) TheEditor() = nullptr;
}

BOOL CWebSiteFrame::CreateEditor(CWnd* owner) {
  // The file dialog is a replaceable callback that RunCommand calls for both sites and pages. It
  // returns false on cancel and on an empty path, so a true result comes with a path to use.
  openDialog = [this](const std::string& filter, std::string& chosen) {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, filter.c_str(), this);
    if (dialog.DoModal() != IDOK) return false;
    chosen = dialog.GetPathName();
    return !chosen.empty();
  };
  // The menu and splitter used below need the frame, so this comes first. On FALSE the frame is
  // not registered as the editor and the caller still has to delete it.
  if (!LoadFrame(IDR_WEB_SITE_EDITOR, WS_OVERLAPPEDWINDOW, owner)) return FALSE;
  if (toolbar_.Create(this)) {
    toolbar_.LoadBitmap(IDB_SITE_TOOLBAR);
    toolbar_.SetButtons(kToolbarButtons, static_cast<int>(std::size(kToolbarButtons)));
    DockControlBar(&toolbar_, CBRS_ALIGN_TOP);
  }
  SetWindowText(LoadBrowserString(kStrEditorTitle).c_str());
  // Loaded before UpdateRecentMenu, which builds the menu from these entries.
  editor_.Recent().Load();
  UpdateRecentMenu();
  RestorePosition();
  return TRUE;
}

// The recent sites stand in File between a separator of their own and the
// separator before Exit, as commands 7000 and up.
void CWebSiteFrame::UpdateRecentMenu() {
  QMenuBar* bar = MenuBar();
  QAction* first = bar != nullptr && !bar->actions().isEmpty() ? bar->actions().first() : nullptr;
  QMenu* file = first != nullptr ? first->menu() : nullptr;
  if (file == nullptr) return;
  const std::vector<std::string>& entries = editor_.Recent().Entries();
  // No separator and no entries means that the menu holds nothing of ours to remove or add.
  if (recentSeparator_ == nullptr && entries.empty()) return;
  for (QAction* a : file->actions()) {
    if (!a->isSeparator() && RecentSiteIndex(CommandIdOfNumber(a->data().toUInt())) >= 0) {
      file->removeAction(a);
      // Deleted later, not at once: choosing a recent site ends up here through RunCommand and
      // ShowSite while that same action is still emitting its signal.
      a->deleteLater();
    }
  }
  if (entries.empty()) {
    file->removeAction(recentSeparator_);
    recentSeparator_->deleteLater();
    recentSeparator_ = nullptr;
    return;
  }
  const QList<QAction*> items = file->actions();
  if (recentSeparator_ == nullptr) {
    // The last item is Exit and the one before it its separator: among four items the new
    // separator goes in front of index 2. With fewer than two items the null pointer makes Qt
    // append it.
    QAction* before = items.size() >= 2 ? items[items.size() - 2] : nullptr;
    recentSeparator_ = file->insertSeparator(before);
  }
  const int at = static_cast<int>(file->actions().indexOf(recentSeparator_));
  // Each action is inserted before this fixed item, which keeps the entries in list order below
  // the separator.
  QAction* next = at + 1 < file->actions().size() ? file->actions()[at + 1] : nullptr;
  for (size_t i = 0; i < entries.size() && i < static_cast<size_t>(kRecentSiteCount); ++i) {
    const UINT id = NumberOf(RecentSiteCommand(i));
    auto* action = new QAction(QString::fromStdString(CRecentSites::NameOf(entries[i])), file);
    action->setData(id);
    // A click is sent as WM_COMMAND, so it takes the same route and enabling check as the frame's
    // other commands.
    QObject::connect(action, &QAction::triggered, action,
                     [this, id] { ::SendMessage(m_hWnd, WM_COMMAND, id, 0); });
    file->insertAction(next, action);
  }
}

// "left,top,right,bottom,page pane width,tree height,maximised,minimised".
void CWebSiteFrame::RestorePosition() {
  long v[8] = {};
  const int n = std::sscanf(BrowserApp().GetProfileString(kEditorPositionKey).c_str(),
                            "%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld", &v[0], &v[1], &v[2], &v[3], &v[4],
                            &v[5], &v[6], &v[7]);
  // An empty or broken string yields fewer than four numbers and leaves the default position, as
  // does a window narrower than 100, lower than 60 or larger than 20000 either way.
  if (n < 4 || v[2] - v[0] < 100 || v[3] - v[1] < 60 || v[2] - v[0] > 20000 || v[3] - v[1] > 20000)
    return;
  MoveWindow(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2] - v[0]),
             static_cast<int>(v[3] - v[1]));
  // For "100,100,900,700,300" the window is 800 wide, the page pane gets 300 and the hyperlinks
  // pane 500. A pane width that does not fit inside the window is ignored.
  if (n >= 5 && v[4] > 0 && v[4] < v[2] - v[0]) {
    // The page pane's width: the hyperlinks pane takes the rest.
    const int width = static_cast<int>(v[2] - v[0]);
    splitter_.SetColumnInfo(0, static_cast<int>(v[4]), 0);
    splitter_.SetColumnInfo(1, width - static_cast<int>(v[4]), 0);
    splitter_.RecalcLayout();
  }
  // The height waits in treeHeight_ until OnSize knows how high the pane is; the maximised state
  // waits for ShowWebSiteEditor.
  if (n >= 6 && v[5] > 0) treeHeight_ = static_cast<int>(v[5]);
  maximiseOnShow_ = n >= 7 && v[6] != 0;
}

void CWebSiteFrame::StorePosition() {
  QWidget* w = GetWidget();
  if (w == nullptr) return;
  // A maximised or minimised window stores its normal rectangle, so that it can be restored to
  // that size later. QRect's right and bottom are the last pixels inside: left 100 and width 800
  // give right() 899, stored as 900, from which RestorePosition gets 800 back.
  const QRect r = w->isMaximized() || w->isMinimized() ? w->normalGeometry() : w->geometry();
  RECT pane{}, tree{};
  pagePane_.GetClientRect(&pane);
  treePane_.GetClientRect(&tree);
  char text[160];
  std::snprintf(text, sizeof text, "%d,%d,%d,%d,%ld,%ld,%d,%d", r.left(), r.top(), r.right() + 1,
                r.bottom() + 1, static_cast<long>(pane.right), static_cast<long>(tree.bottom),
                w->isMaximized() ? 1 : 0, w->isMinimized() ? 1 : 0);
  BrowserApp().WriteProfileString(kEditorPositionKey, text);
}

// Nests the panes: one row of two columns, the left of which is a splitter of two rows. Parents
// are made before their children, and a null result reports that some part could not be made.
QWidget* CWebSiteFrame::CreateClient() {
  if (!splitter_.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
    return nullptr;
  if (!pagePane_.CreateStatic(&splitter_, 2, 1, WS_CHILD | WS_VISIBLE, 0)) return nullptr;
  // The page tree under its heading.
  if (!treePane_.Create(&pagePane_, "PageTreeHeading")) return nullptr;
  tree_.SetSite(editor_.Site());
  if (!tree_.Create("PageTree",
                    WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                    RECT{0, 0, 200, 300}, &treePane_, IDC_SITE_TREE))
    return nullptr;
  treePane_.SetList(&tree_);
  treePane_.Heading().SetTitle(LoadBrowserString(kStrWebPages).c_str());
  // The details list and its heading share one pane.
  if (!detailsPane_.Create("", WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 300}, &pagePane_, 0))
    return nullptr;
  if (!details_.Create("", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED, RECT{0, 0, 300, 300},
                       &detailsPane_, IDC_SITE_DETAILS))
    return nullptr;
  details_.Initialize("Page Details", LoadBrowserString(kStrDetails).c_str(), &detailsPane_,
                      &EditDetail, this);
  // The hyperlinks pane: its heading and an empty list.
  if (!linksPane_.Create(&splitter_, "HyperlinkHeading")) return nullptr;
  if (!links_.Create("HyperlinkList", WS_CHILD | WS_VISIBLE | WS_VSCROLL, RECT{0, 0, 200, 300},
                     &linksPane_, IDC_SITE_LINKS))
    return nullptr;
  linksPane_.SetList(&links_);
  linksPane_.Heading().SetTitle(LoadBrowserString(kStrLinks).c_str());
  pagePane_.SetPane(0, 0, &treePane_, SIZE{300, 225});
  pagePane_.SetPane(1, 0, &detailsPane_, SIZE{300, 75});
  splitter_.SetPane(0, 0, &pagePane_, SIZE{300, 300});
  splitter_.SetPane(0, 1, &linksPane_, SIZE{300, 300});
  splitter_.SetColumnInfo(0, 300, 0);
  splitter_.SetColumnInfo(1, 300, 0);
  splitter_.RecalcLayout();
  // Mouse, keyboard and SetCurSel all change the current row and so reach SelectItem; ShowSite
  // mutes it with refilling_ while it fills the list.
  if (auto* list = qobject_cast<QListWidget*>(tree_.GetWidget()))
    QObject::connect(list, &QListWidget::currentRowChanged, list,
                     [this](int row) { SelectItem(row); });
  tree_.onToggle = [this](int row) { ToggleItem(row); };
  return splitter_.GetWidget();
}

void CWebSiteFrame::OnSize(UINT type, int cx, int cy) {
  CFrameWnd::OnSize(type, cx, cy);
  if (splitter_.GetWidget() == nullptr || cx <= 0) return;
  int current = 0, minimum = 0;
  splitter_.GetColumnInfo(1, current, minimum);
  // A column under 10 pixels counts as not laid out yet. A width of 801 splits into 400 and 401,
  // so no pixel is lost to rounding.
  if (current < 10) {
    // The page pane takes half of the window until the user moves the bar.
    splitter_.SetColumnInfo(0, cx / 2, 0);
    splitter_.SetColumnInfo(1, cx - cx / 2, 0);
    splitter_.RecalcLayout();
  }
  pagePane_.GetRowInfo(1, current, minimum);
  if (current < 10 && cy > 0) {
    // The tree takes its stored height, else three quarters of the pane.
    RECT pane{};
    pagePane_.GetClientRect(&pane);
    const int height = pane.bottom > 0 ? pane.bottom : cy;
    // In a pane 400 high, a stored height of 250 leaves 150 for the details; with none stored, or
    // one that does not fit, the split is 300 and 100.
    const int tree = treeHeight_ > 0 && treeHeight_ < height ? treeHeight_ : height * 3 / 4;
    pagePane_.SetRowInfo(0, tree, 0);
    pagePane_.SetRowInfo(1, height - tree, 0);
    pagePane_.RecalcLayout();
  }
  LayOutDetails();
}

void CWebSiteFrame::LayOutDetails() {
  RECT r{};
  detailsPane_.GetClientRect(&r);
  details_.MoveWindow(0, 0, r.right, r.bottom);
  details_.Layout();
}

void CWebSiteFrame::ShowSite() {
  CWebSite* site = editor_.Site();
  std::string title = LoadBrowserString(kStrEditorTitle);
  if (site != nullptr) title += " - " + site->name;
  SetWindowText(title.c_str());
  // Refilling the list moves its current row: the site's selection stays.
  const int wanted = site != nullptr ? site->selected : -1;
  // While this is set SelectItem does nothing, so row changes during the refill neither select
  // members nor fill the details. Each way out of the method must clear it again, or later
  // selections would be ignored.
  refilling_ = true;
  tree_.SetSite(site);
  tree_.ResetContent();
  treePane_.Heading().SetTitle(
      ((site != nullptr ? site->name + " - " : std::string()) + LoadBrowserString(kStrWebPages))
          .c_str());
  if (site == nullptr) {
    refilling_ = false;
    details_.Clear();
    UpdateRecentMenu();
    return;
  }
  const std::vector<int> items = editor_.TreeItems();
  int selected = -1;
  for (size_t i = 0; i < items.size(); ++i) {
    CSiteMember* m = site->GetAt(items[i]);
    // A member of level 1 with its children shown reads as four spaces, "- " and its title. A
    // member without children gets two spaces there, which keeps the titles aligned.
    std::string text(static_cast<size_t>(m->level) * 4, ' ');
    if (m->GetFirstChild() != nullptr)
      text += (m->GetFirstChild()->flags & kMemberShown) ? "- " : "+ ";
    else
      text += "  ";
    std::string name;
    m->GetTitle(name);
    // The text keeps the outline for readers of the list; the row is drawn.
    const int row = tree_.AddString((text + name).c_str());
    // The site index that MemberAt and DrawItem look the member up with.
    tree_.SetItemData(row, static_cast<DWORD_PTR>(items[i]));
    if (items[i] == wanted) selected = static_cast<int>(i);
  }
  // If the selected member lies in a closed branch, no row is selected, but the site keeps its
  // selection and the details below still come from it.
  site->selected = wanted;
  if (selected >= 0) tree_.SetCurSel(selected);
  refilling_ = false;
  UpdateRecentMenu();
  ShowDetails(site->GetSelected());
}

// Shows the member's properties, or those of the site itself for null. The loop index becomes the
// property id that EditDetail gets back, so skipped properties must not shift the numbering.
void CWebSiteFrame::ShowDetails(CSiteMember* member) {
  details_.Clear();
  CWebSite* site = editor_.Site();
  if (site == nullptr) return;
  if (member != nullptr) {
    std::string title;
    member->GetTitle(title);
    details_.SetTitle(title.c_str());
    for (int i = 0; i < member->GetPropertyCount(); ++i) {
      std::string name, value;
      if (!member->GetPropertyName(i, name)) continue;
      member->GetPropertyValue(i, value);
      details_.AddProperty(static_cast<WORD>(i), name.c_str(), value.c_str(),
                           member->IsPropertyMultiLine(i) ? TRUE : FALSE,
                           member->IsPropertyEditable(i) ? TRUE : FALSE, 0);
    }
    return;
  }
  details_.SetTitle(site->name.c_str());
  for (int i = 0;; ++i) {
    std::string name, value;
    // A false result ends the site's properties, while an empty name is just a gap and is passed
    // over.
    if (!site->GetPropertyName(i, name)) break;
    if (name.empty()) continue;
    site->GetPropertyValue(i, value);
    const bool editable = site->IsPropertyEditable(i);
    details_.AddProperty(static_cast<WORD>(i), name.c_str(), value.c_str(), editable ? TRUE : FALSE,
                         editable ? TRUE : FALSE, 0);
  }
}

bool CWebSiteFrame::OpenSite(const std::string& path) {
  const bool ok = editor_.OpenSite(path);
  // Runs after a failure too, so that the window matches whatever site the editor then holds.
  ShowSite();
  return ok;
}

void CWebSiteFrame::SelectItem(int item) {
  if (!refilling_) ShowDetails(editor_.Select(item));
}

void CWebSiteFrame::ToggleItem(int item) {
  const std::vector<int> items = editor_.TreeItems();
  // The row may come from a queued press, and the list may have become shorter since. Rows stand
  // in the order of TreeItems, so the row indexes that vector directly.
  if (item < 0 || item >= static_cast<int>(items.size())) return;
  editor_.Toggle(items[static_cast<size_t>(item)]);
  ShowSite();
}

bool CWebSiteFrame::IsCommandEnabled(CommandId id) const {
  CWebSite* site = editor_.Site();
  switch (id) {
    case ID_SITE_NEW:
    case ID_SITE_OPEN:
    case ID_SITE_EDIT_PAGE:
      return true;
    case ID_SITE_SAVE:
      return editor_.SaveEnabled();
    case ID_SITE_CLOSE:
    case ID_SITE_INSERT_PAGE:
      return site != nullptr;
    case ID_SITE_REMOVE_PAGE:
      return site != nullptr && site->GetSelected() != nullptr;
    default:
      return RecentSiteIndex(id) >= 0;
  }
}

void CWebSiteFrame::RunCommand(CommandId id) {
  CWebSite* site = editor_.Site();
  switch (id) {
    case ID_SITE_NEW: {
      CNewWebSiteDlg dialog(this);
      if (dialog.DoModal() != IDOK) return;
      if (editor_.NewSite(dialog.folder, dialog.name, dialog.description)) ShowSite();
      return;
    }
    case ID_SITE_OPEN: {
      std::string path;
      if (!openDialog || !openDialog(LoadBrowserString(kStrSiteFilter), path)) return;
      // Keeps the folder of the chosen file, "/a/b" for "/a/b/c", whether or not the site then
      // opens.
      const size_t slash = path.find_last_of('/');
      if (slash != std::string::npos)
        BrowserApp().WriteProfileString(kSiteFolderKey, path.substr(0, slash).c_str());
      OpenSite(path);
      return;
    }
    case ID_SITE_SAVE:
      if (site != nullptr) site->Save();
      ShowSite();
      return;
    case ID_SITE_CLOSE:
      editor_.CloseSite();
      ShowSite();
      return;
    case ID_SITE_INSERT_PAGE: {
      std::string path;
      if (site == nullptr || !openDialog || !openDialog(LoadBrowserString(kStrPageFilter), path))
        return;
      auto* member = new CSiteMember();
      // A member that fails to load is deleted here. After a successful load the site can find it
      // by IndexOf, and it is no longer deleted here.
      if (!member->Load(site, path.c_str())) {
        delete member;
        return;
      }
      site->modified = true;
      // Set before ShowSite, which reads the wanted selection from the site.
      site->selected = site->IndexOf(member);
      member->flags |= kMemberShown;
      // A page under its template: the template row shows too (a template
      // loaded for the page comes in unshown), and so do its other pages.
      if (member->level > 0) {
        // Members lie in one flat list with levels, so the parent is the nearest earlier one of a
        // lower level. With levels 0, 1, 2, 1 and the new page last, the search passes indexes 2
        // and 1 and stops at 0.
        const int at = site->IndexOf(member);
        int parent = at - 1;
        while (parent >= 0 && site->GetAt(parent)->level >= member->level) --parent;
        if (parent >= 0) site->GetAt(parent)->flags |= kMemberShown;
        // Runs through the parent's branch until a member of a lower level. Deeper members keep
        // their flags, so closed branches below the siblings stay closed.
        for (int i = parent + 1; i < site->GetSize() && site->GetAt(i)->level >= member->level; ++i)
          if (site->GetAt(i)->level == member->level) site->GetAt(i)->flags |= kMemberShown;
      }
      const size_t slash = path.find_last_of('/');
      if (slash != std::string::npos)
        BrowserApp().WriteProfileString(kPageFolderKey, path.substr(0, slash).c_str());
      ShowSite();
      return;
    }
    case ID_SITE_REMOVE_PAGE:
      if (site != nullptr && site->RemoveMember(site->GetSelected())) ShowSite();
      return;
    case ID_SITE_EDIT_PAGE:
      EditWebPageFromFile(this);
      return;
    default:
      if (const int recent = RecentSiteIndex(id); recent >= 0) {
        editor_.OpenRecent(static_cast<size_t>(recent));
        ShowSite();
      }
      return;
  }
}

BOOL CWebSiteFrame::OnCmdMsg(UINT number, int code, CCmdUI* ui) {
  const CommandId id = CommandIdOfNumber(number);
  // Disabled commands of this editor are named as well, so that they are claimed here and not
  // passed on to the base class.
  const bool ours = IsCommandEnabled(id) || id == ID_SITE_SAVE || id == ID_SITE_CLOSE ||
                    id == ID_SITE_INSERT_PAGE || id == ID_SITE_REMOVE_PAGE ||
                    id == ID_SITE_REBUILD || id == ID_SITE_DELETE || id == ID_SITE_EXIT;
  if (!ours) return CFrameWnd::OnCmdMsg(number, code, ui);
  if (code == CN_UPDATE_COMMAND_UI) {
    if (ui != nullptr) ui->Enable(IsCommandEnabled(id) ? TRUE : FALSE);
    return TRUE;
  }
  // Checked again at the moment of running, since a command can arrive without its menu item or
  // button having been updated first. A disabled one is swallowed.
  if (code == CN_COMMAND && IsCommandEnabled(id)) RunCommand(id);
  return TRUE;
}

void CWebSiteFrame::PostNcDestroy() {
  CFrameWnd::PostNcDestroy();
  // The editor made by ShowWebSiteEditor goes with its window.
  if (TheEditor() == this) {
    TheEditor() = nullptr;
    delete this;
  }
}

void CWebSiteFrame::OnClose() {
  // Stored first, while the window and its panes still exist to be measured.
  StorePosition();
  editor_.CloseWindow();
  CFrameWnd::OnClose();
}

CWebSiteFrame* ShowWebSiteEditor(CWnd* owner) {
  if (TheEditor() == nullptr) {
    auto* frame = new CWebSiteFrame();
    if (!frame->CreateEditor(owner)) {
      delete frame;
      return nullptr;
    }
    // Registered only after CreateEditor has succeeded. Later calls skip the creation, so they
    // ignore the owner and just bring the open editor to the front.
    TheEditor() = frame;
    frame->ShowWindow(frame->maximiseOnShow_ ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  }
  TheEditor()->BringWindowToTop();
  return TheEditor();
}

namespace {
// The frame's web commands served by the site editor and the page editor.
class SiteEditorCommands final : public WebCommandHost {
 public:
  void showSiteEditor(HWND owner) override { ShowWebSiteEditor(CWnd::FromHandle(owner)); }
  bool siteEditorOpen() override { return TheEditor() != nullptr; }
  void editWebPage(HWND owner) override { EditWebPageFromFile(CWnd::FromHandle(owner)); }
};
}  // namespace

// One host, made on the first call and kept until the program ends, so callers may hold on to the
// reference.
WebCommandHost& SiteEditorCommandHost() {
  static SiteEditorCommands commands;
  return commands;
}

}  // namespace pm::reportnav::web
