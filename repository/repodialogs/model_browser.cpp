/*
 * Lets the user pick a model or submodel from the repository's libraries and opens it with the
 * chosen access. InitTree fills the library tree from one query; selecting a library runs
 * LoadLibrary, which turns a second query into ModelInfoItem records that the list lines point to.
 * SelectModel then shows the model's submodels and sets the access buttons, and OnOK passes the
 * selection to OpenModel, which takes the locks and loads the unit. The dialog owns the records
 * and both tables, so a reload empties the lists before it deletes the records.
 */
#include "repository/repodialogs/model_browser.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <QCursor>
#include <QWidget>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/strcompare.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_app.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repodialogs/connect_flow.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/quillon.h"
#include "uikits/uicontrols/kw_syscolors.h"
#include "uiresources/string_ids.h"

namespace {

constexpr int kHelp = 9;
constexpr UINT kCursorVertical = 30980;
constexpr UINT kCursorHorizontal = 30981;
constexpr UINT kMsgUserBusy = 30194;
constexpr UINT kMsgModelBusy = 30193;
constexpr UINT kMsgReadOnlyAppend = 30200;
// The submodel list's column titles.
constexpr UINT kIdsColumnCreatedBy = 30259;
constexpr UINT kIdsColumnDateCreated = 30260;
constexpr UINT kIdsColumnUpdatedBy = 30261;
constexpr UINT kIdsColumnDateUpdated = 30262;
constexpr UINT kIdsColumnSubmodelName = 30265;

// Column positions, in the order the browser keeps them.
enum Column {
  cObjectId,
  cObjectName,
  cClassId,
  cContainerId,
  cCreatedBy,
  cCreated,
  cUpdatedBy,
  cUpdated,
  cEntityCount,
  cObjectCount,
  cModelType,
  cIsArchive,
  cOriginId,
  cIsTemplate,
  cModelGroup,
  cModelGroupName,
  cDepth,
  cOwner,
  cLockType,
  cSessionId,
  cDescription,
  kColumnCount
};
// The order must match enum Column, because InitTree stores the table position of name c in
// m_aColumns[c]. These positions are taken from the library map and then used for the library
// contents as well, so both query results have to share one column layout.
const char* const kColumnNames[kColumnCount] = {
    "Object Id",  "Object Name", "Class Id",     "Container Id",     "Created By", "Created",
    "Updated By", "Updated",     "Entity Count", "Object Count",     "Model Type", "Is Archive",
    "Origin Id",  "Is Template", "Model Group",  "Model Group Name", "depth",      "owner",
    "Lock Type",  "Session Id",  "Description"};

// Bitmap and mask of each item image, in image-list order.
struct Picture {
  UINT bitmap, mask;
};
// ImagePosition, CreateBranch and LoadLibrary refer to these entries by position: 0 for the row of
// a missing model, 1 for a library, 2 to 4 and 9 to 11 for model types without and with the
// template flag, 5 for a submodel. Inserting an entry in the middle shifts them all.
constexpr Picture kItemPictures[12] = {
    {30199, 30258}, {30183, 30247}, {30184, 30249}, {30185, 30250}, {30186, 30251}, {30196, 30248},
    {30197, 30256}, {30197, 30256}, {30198, 30257}, {30261, 30262}, {30263, 30264}, {30259, 30260}};
constexpr Picture kStatePictures[5] = {
    {30201, 30254}, {30205, 30253}, {30265, 30253}, {30204, 30255}, {30182, 30252}};

// Reduces a string comparison to -1, 0 or 1, so 7 becomes 1 and -3 becomes -1.
int Ascending(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

// The fields run from year to second, so the first one that differs decides. Weekday, day of the
// year and the daylight flag do not take part.
int CompareTimes(const RtmTime& a, const RtmTime& b) {
  const LONG fa[] = {a.tm_year, a.tm_mon, a.tm_mday, a.tm_hour, a.tm_min, a.tm_sec};
  const LONG fb[] = {b.tm_year, b.tm_mon, b.tm_mday, b.tm_hour, b.tm_min, b.tm_sec};
  for (int i = 0; i < 6; ++i)
    if (fa[i] != fb[i]) return fa[i] < fb[i] ? -1 : 1;
  return 0;
}

// The fields are copied unchanged, so they have to follow the conventions of std::tm, with years
// counted from 1900 and months from 0. Year 103, month 4, day 7, 09:05:00 gives "07 May, 2003
// 09:05:00" in the C locale. A null time gives an empty text.
std::string FormatTime(const RtmTime* t) {
  if (t == nullptr) return {};
  std::tm tm{};
  tm.tm_sec = t->tm_sec;
  tm.tm_min = t->tm_min;
  tm.tm_hour = t->tm_hour;
  tm.tm_mday = t->tm_mday;
  tm.tm_mon = t->tm_mon;
  tm.tm_year = t->tm_year;
  tm.tm_wday = t->tm_wday;
  tm.tm_yday = t->tm_yday;
  tm.tm_isdst = t->tm_isdst;
  char buffer[128] = {};
  std::strftime(buffer, sizeof buffer, "%d %B, %Y  %H:%M:%S", &tm);
  return buffer;
}

// Adapts the list control's sort callback: the first two values are the lines' item data, that is
// record pointers or 0 for the row of a missing model, and the third is the signed sort key.
int CompareForList(LPARAM a, LPARAM b, LPARAM key) {
  return CQNModelDialog::CompareModelInfoItems(reinterpret_cast<const ModelInfoItem*>(a),
                                               reinterpret_cast<const ModelInfoItem*>(b),
                                               static_cast<int>(key));
}

// The casts to short keep the sign. While a splitter drag holds the capture, the pointer can be
// left of or above the window, and a low word of 0xFFF6 must then read as -10 and not as 65526.
POINT PointOf(LPARAM l) {
  return POINT{static_cast<short>(LOWORD(static_cast<DWORD_PTR>(l))),
               static_cast<short>(LOWORD(static_cast<DWORD_PTR>(l) >> 16))};
}

// The right and bottom edges do not belong to the rectangle. An all-zero rectangle therefore
// contains no point, which is how a cleared m_rcHorzBar switches the horizontal splitter off.
bool Inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Null when there is no application base, no current repository, or the current object is of
// another type; the callers test for it or pass it on.
CQNRepository* Repository() {
  CQNBaseApp* app = QNGetBaseApp();
  CQNObject* object = app != nullptr ? app->CurrentRepository() : nullptr;
  return dynamic_cast<CQNRepository*>(object);
}

DWORD SessionOf(const CQNRepository* repository) {
  return repository != nullptr ? repository->GetSessionId() : 0;
}

// The library the user last opened a model from, with the repository
// session it was chosen in: the next browser of that session starts on it.
// With it the access chosen then (1 Read Only, 2 Unlocked, 3 Locked), which
// a model that allows every access is offered with.
struct LastLibrary {
  // Serves for comparison only and is not dereferenced here, so it may outlive the repository it
  // points to. Of reads the session from the repository passed in and also requires the session to
  // match, since a pointer value alone can recur.
  const CQNRepository* repository = nullptr;
  DWORD session = 0;
  DWORD library = 0;
  int access = 0;
  // Whether this is what was chosen on that repository's session.
  bool Of(const CQNRepository* r) const {
    return r != nullptr && r == repository && session != 0 && session == SessionOf(r);
  }
};
// One instance for the whole process, created on first use and shared by successive browsers.
LastLibrary& Last() {
  static LastLibrary last;
  return last;
}

}  // namespace

// --- Construction ------------------------------------------------------------------------------

CQNModelDialog::CQNModelDialog(CWnd* parent)
    : CUIDialog(kTemplate, parent, &QNResourceSelector, true), m_ResizeInfo(this) {
  module_ = pm::repodialogs::RepoDialogsModule();
}

// Both tables stay 0 until InitTree and LoadLibrary have fetched them, hence the tests before the
// delete.
CQNModelDialog::~CQNModelDialog() {
  if (m_hMapTable != 0) rtm_delete(m_hMapTable);
  if (m_hContentsTable != 0) rtm_delete(m_hContentsTable);
  ClearRecords();
}

void CQNModelDialog::DoDataExchange(CDataExchange* dx) {
  CUIDialog::DoDataExchange(dx);
  DDX_Control(dx, kName, m_NameEdit);
  DDX_Control(dx, kLocked, m_Locked);
  DDX_Control(dx, kUnlocked, m_Unlocked);
  DDX_Control(dx, kReadOnly, m_ReadOnly);
  DDX_Control(dx, kModels, m_ModelList);
  DDX_Control(dx, kSubmodels, m_SubmodelList);
  DDX_Control(dx, kTree, m_LibraryTree);
  DDX_Control(dx, kDescription, m_DescriptionEdit);
}

const pm::platform::ui::MessageMap* CQNModelDialog::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  using pm::platform::ui::OnMessageEntry;
  using pm::platform::ui::OnNotifyEntry;
  // The focus notifications share the handlers of the selection changes. Returning to the model
  // list thus makes it the active list again, and giving the focus to the tree reloads the
  // selected library.
  static const pm::platform::ui::MessageMap map{
      CUIDialog::GetMessageMap(),
      {OnControlEntry(kHelp, BN_CLICKED, &CQNModelDialog::OnHelp),
       OnNotifyEntry(LVN_ITEMCHANGED, kModels, &CQNModelDialog::OnSelectModel),
       OnNotifyEntry(NM_SETFOCUS, kModels, &CQNModelDialog::OnSelectModel),
       OnNotifyEntry(LVN_ITEMCHANGED, kSubmodels, &CQNModelDialog::OnSelectSA),
       OnNotifyEntry(LVN_COLUMNCLICK, kModels, &CQNModelDialog::OnSortModels),
       OnNotifyEntry(LVN_COLUMNCLICK, kSubmodels, &CQNModelDialog::OnSortSAs),
       OnControlEntry(kDetailToggle, BN_CLICKED, &CQNModelDialog::OnRadioViewDetail),
       OnControlEntry(kListToggle, BN_CLICKED, &CQNModelDialog::OnRadioViewList),
       OnNotifyEntry(TVN_SELCHANGED, kTree, &CQNModelDialog::OnSelectLibrary),
       OnNotifyEntry(NM_SETFOCUS, kTree, &CQNModelDialog::OnSelectLibrary),
       OnNotifyEntry(NM_DBLCLK, kModels, &CQNModelDialog::OnDblclkModelList),
       OnNotifyEntry(NM_DBLCLK, kSubmodels, &CQNModelDialog::OnDblclkSAList),
       OnMessageEntry(WM_SETCURSOR, &CQNModelDialog::OnSetCursor),
       OnMessageEntry(WM_LBUTTONDOWN, &CQNModelDialog::OnLButtonDown),
       OnMessageEntry(WM_LBUTTONUP, &CQNModelDialog::OnLButtonUp),
       OnMessageEntry(WM_MOUSEMOVE, &CQNModelDialog::OnMouseMove),
       OnMessageEntry(WM_ERASEBKGND, &CQNModelDialog::OnEraseBkgnd)}};
  return &map;
}

void CQNModelDialog::OnHelp() {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(pm::platform::HelpIdOfNumber(kTemplate), 1);
}

// --- Geometry helpers
// -----------------------------------------------------------------------------

RECT CQNModelDialog::ChildRect(CWnd& control) const {
  RECT r{};
  // A control without a widget yields an empty rectangle, so callers can compute with the result
  // without a test of their own.
  if (control.GetWidget() == nullptr) return r;
  control.GetWindowRect(&r);
  ScreenToClient(&r);
  return r;
}

void CQNModelDialog::Place(CWnd& control, const RECT& r) {
  if (control.GetWidget() != nullptr)
    control.MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// --- Initialisation
// -------------------------------------------------------------------------------

BOOL CQNModelDialog::OnInitDialog() {
  CUIDialog::OnInitDialog();
  m_ResizeInfo.SetKeyName("QNOpenDialog");
  // Has to come before the submodel list is set up and before InitTree leads to a library being
  // loaded: both depend on the class ids, and a submodel class of 0 means that no submodels are
  // shown.
  GetModelSubmodelClasses();
  m_bShowSubmodels = m_nSubmodelClass != 0 && !m_bTemplateMode;
  CreateImageList();
  m_LibraryTree.SetImageList(&m_ItemImages, TVSIL_NORMAL);
  m_LibraryTree.SetImageList(&m_StateImages, TVSIL_STATE);
  m_ModelList.SetImageList(&m_ItemImages, LVSIL_NORMAL);
  m_ModelList.SetImageList(&m_ItemImages, LVSIL_SMALL);
  m_ModelList.SetImageList(&m_StateImages, LVSIL_STATE);
  m_Unlocked.SetCheck(1);

  m_aModelWidths = {100, 40, 80, 40, 80, 30, 40};
  m_ResizeInfo.RestoreColumnWidths("QNOpenModelList", m_aModelWidths);
  // The titles have consecutive string ids, so column 0 takes 30258 and column 6 takes 30264.
  // Column c is sorted by key c + 1 in CompareModelInfoItems; a change of the column order has to
  // be made there and in the two places that fill a line.
  for (int c = 0; c < 7; ++c)
    m_ModelList.InsertColumn(c, pm::repodialogs::RepoDialogsText(30258 + c).c_str(), LVCFMT_LEFT,
                             m_aModelWidths[c], c);

  m_ResizeInfo.RestoreBoolean("QNShowDetails", m_bShowDetails);
  if (m_bShowDetails) {
    OnRadioViewDetail();
  } else {
    OnRadioViewList();
  }
  m_ModelList.SetExtendedStyle(m_ModelList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);

  if (m_bShowSubmodels) {
    m_SubmodelList.ShowWindow(SW_SHOW);
    m_SubmodelList.SetImageList(&m_ItemImages, LVSIL_NORMAL);
    m_SubmodelList.SetImageList(&m_ItemImages, LVSIL_SMALL);
    m_SubmodelList.SetImageList(&m_StateImages, LVSIL_STATE);
    m_aSubmodelWidths = {100, 40, 80, 40, 80};
    m_ResizeInfo.RestoreColumnWidths("QNOpenSubArea", m_aSubmodelWidths);
    // The first title lies outside the consecutive ids that the model list uses, so the ids are
    // listed one by one.
    const UINT titles[5] = {kIdsColumnSubmodelName, kIdsColumnCreatedBy, kIdsColumnDateCreated,
                            kIdsColumnUpdatedBy, kIdsColumnDateUpdated};
    for (int c = 0; c < 5; ++c)
      m_SubmodelList.InsertColumn(c, pm::repodialogs::RepoDialogsText(titles[c]).c_str(),
                                  LVCFMT_LEFT, m_aSubmodelWidths[c], c);
    m_SubmodelList.SetExtendedStyle(m_SubmodelList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_SubmodelList.SetViewType(m_bShowDetails ? LVS_REPORT : LVS_LIST);
  }

  RECT tree = ChildRect(m_LibraryTree);
  RECT models = ChildRect(m_ModelList);
  RECT submodels = ChildRect(m_SubmodelList);
  // The -1 stands for no stored value. The tree width decides for all four: when it is not
  // positive, the sizes of the dialog template are taken and the splitter bars and their limits
  // are worked out from them.
  int treeWidth = -1, treeHeight = -1, modelsHeight = -1, subjectsHeight = -1;
  m_ResizeInfo.RestoreInt("QNTreeWidth", treeWidth);
  m_ResizeInfo.RestoreInt("QNTreeHeight", treeHeight);
  m_ResizeInfo.RestoreInt("QNModelsHeight", modelsHeight);
  m_ResizeInfo.RestoreInt("QNSubjectsHeight", subjectsHeight);
  if (treeWidth <= 0) {
    treeWidth = tree.right - tree.left;
    treeHeight = tree.bottom - tree.top;
    modelsHeight = models.bottom - models.top;
    subjectsHeight = submodels.bottom - submodels.top;
    if (!m_bShowSubmodels) modelsHeight = treeHeight;
    m_rcVertBar = RECT{tree.right, tree.top, tree.right + 4, tree.bottom};
    m_nVertMin = tree.left + 4;
    m_nVertMax = models.right - 7;
    if (m_bShowSubmodels) {
      m_rcHorzBar = RECT{models.left, models.bottom, models.right, submodels.top};
      m_nHorzMin = models.top + 4;
      m_nHorzMax = submodels.bottom - 8;
    } else {
      m_rcHorzBar = RECT{};
    }
  }
  // The 4 units between the tree and the lists are the vertical splitter. A tree at left 10 with
  // width 200 ends at 210, the bar covers 210 to 213, and the lists start at 214.
  Place(m_LibraryTree, RECT{tree.left, tree.top, tree.left + treeWidth, tree.bottom});
  tree = ChildRect(m_LibraryTree);
  const int modelsTop = models.top;
  Place(m_ModelList, RECT{tree.right + 4, tree.top, tree.right + 4 + (models.right - models.left),
                          tree.top + modelsHeight});
  models = ChildRect(m_ModelList);
  const int subTop = treeHeight > 0 ? modelsTop + modelsHeight + 4 : submodels.top;
  Place(m_SubmodelList, RECT{tree.right + 4, subTop, tree.right + 4 + (models.right - models.left),
                             subTop + subjectsHeight});

  // The edge distances are recorded after the panes have been placed and before the saved window
  // position is restored, so they belong to the client size that the controls were laid out for.
  InitLayout();

  m_ListToggle.Initialize(CUIStandardBitmapButton::ListView, kListToggle, this);
  m_DetailToggle.Initialize(CUIStandardBitmapButton::DetailView, kDetailToggle, this);
  m_ViewButtons.AddButton(m_ListToggle);
  m_ViewButtons.AddButton(m_DetailToggle);
  m_ViewButtons.SetDown(m_bShowDetails ? &m_DetailToggle : &m_ListToggle);

  m_ResizeInfo.RestoreWindowCoord();
  // Comes last, because selecting a tree item leads to LoadLibrary, which needs the lists, images
  // and columns in place.
  InitTree();
  return TRUE;
}

// The last two arguments say which window edges the control's corners follow, as SetControlDef
// tests them: 5 is left and top, 9 left and bottom, 6 right and top, 10 right and bottom. The tree
// with 5 and 9 keeps its width and grows in height; the name field with 9 and 10 grows in width
// and moves with the bottom edge.
void CQNModelDialog::InitLayout() {
  for (ControlDef& d : m_aControls) d = ControlDef{};
  SetControlDef(0, kTree, 5, 9);
  SetControlDef(1, IDOK, 10, 10);
  SetControlDef(2, IDCANCEL, 10, 10);
  SetControlDef(3, kHelp, 10, 10);
  SetControlDef(4, kName, 9, 10);
  SetControlDef(5, kDescription, 9, 10);
  SetControlDef(6, 30255, 9, 9);
  SetControlDef(7, 30258, 9, 9);
  SetControlDef(8, kLockGroup, 10, 10);
  SetControlDef(9, 30269, 5, 5);
  SetControlDef(10, kDetailToggle, 6, 6);
  SetControlDef(11, kListToggle, 6, 6);
  SetControlDef(12, kUnlocked, 10, 10);
  SetControlDef(13, kLocked, 10, 10);
  SetControlDef(14, kReadOnly, 10, 10);
}

void CQNModelDialog::SetControlDef(int slot, int id, DWORD topLeft, DWORD bottomRight) {
  RECT client{};
  GetClientRect(&client);
  CWnd* control = GetDlgItem(id);
  RECT r{};
  if (control != nullptr) r = ChildRect(*control);
  ControlDef& d = m_aControls[slot];
  d.id = id;
  d.topLeft = topLeft;
  d.bottomRight = bottomRight;
  // Bit 1 keeps the distance to the left edge and bit 4 the distance to the top; without them the
  // distance to the right or bottom edge is stored. In a client area 600 wide, a button at left
  // 500 without bit 1 stores 100, and OnSize puts it at 700 when the width becomes 800.
  d.left = (topLeft & 1) ? r.left : client.right - r.left;
  d.top = (topLeft & 4) ? r.top : client.bottom - r.top;
  d.right = (bottomRight & 1) ? r.right : client.right - r.right;
  d.bottom = (bottomRight & 4) ? r.bottom : client.bottom - r.bottom;
  d.inUse = 1;
}

// --- Resizing and splitters
// -----------------------------------------------------------------------

void CQNModelDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // A size message can arrive before the controls are attached; there is nothing to lay out then.
  if (m_LibraryTree.GetWidget() == nullptr) return;
  for (int n = 0; n < kControlSlots - 1; ++n) {
    const ControlDef& d = m_aControls[n];
    if (d.id == 0) continue;
    CWnd* control = GetDlgItem(d.id);
    if (control == nullptr || control->GetWidget() == nullptr) continue;
    const int left = (d.topLeft & 1) ? d.left : cx - d.left;
    const int top = (d.topLeft & 4) ? d.top : cy - d.top;
    const int right = (d.bottomRight & 1) ? d.right : cx - d.right;
    const int bottom = (d.bottomRight & 4) ? d.bottom : cy - d.bottom;
    control->MoveWindow(left, top, right - left, bottom - top, d.inUse != 0);
  }
  RECT tree = ChildRect(m_LibraryTree);
  // Keeps the tree from covering the whole width when the window shrinks. With cx 400 and a tree
  // from 10 to 390, 390 + 22 exceeds 400, so the width becomes 370 and the right edge 380. Slot 0
  // takes the new edge, or the next size message would bring back the old one.
  if (tree.right + 22 > cx) {
    Place(m_LibraryTree, RECT{tree.left, tree.top, tree.left + (cx - 30), tree.bottom});
    tree = ChildRect(m_LibraryTree);
    m_aControls[0].right = tree.right;
  }
  RECT models = ChildRect(m_ModelList);
  const int x = tree.right + 4;
  const int width = std::max(5, static_cast<int>(cx - models.left - 10));
  const int treeHeight = tree.bottom - tree.top;
  int modelsHeight = treeHeight, subjectsHeight = 0;
  if (m_bShowSubmodels) {
    // The model list keeps its height as long as 8 units of the tree's height remain, and the
    // submodel list gets the rest below the 4 unit bar. A tree 300 high with a model list of 180
    // leaves 116 for the submodels.
    modelsHeight = std::min(static_cast<int>(models.bottom - models.top), treeHeight - 8);
    subjectsHeight = treeHeight - modelsHeight - 4;
  }
  Place(m_ModelList, RECT{x, tree.top, x + width, tree.top + modelsHeight});
  models = ChildRect(m_ModelList);
  // The bars and their drag limits are derived from the rectangles just placed, so they have to be
  // renewed after every layout; the mouse handlers look at nothing else.
  m_rcVertBar = RECT{tree.right, tree.top, tree.right + 4, tree.bottom};
  m_nVertMin = tree.left + 4;
  m_nVertMax = models.right - 7;
  if (m_bShowSubmodels) {
    Place(m_SubmodelList,
          RECT{x, models.bottom + 4, x + width, models.bottom + 4 + subjectsHeight});
    const RECT submodels = ChildRect(m_SubmodelList);
    m_rcHorzBar = RECT{models.left, models.bottom, models.right, submodels.top};
    m_nHorzMin = models.top + 4;
    m_nHorzMax = submodels.bottom - 8;
  } else {
    m_rcHorzBar = RECT{};
  }
  Invalidate(TRUE);
}

LRESULT CQNModelDialog::OnSetCursor(WPARAM wParam, LPARAM lParam) {
  POINT p{};
  // The message carries no pointer position, so it is read from the system and mapped into the
  // dialog's coordinates.
  if (QWidget* w = GetWidget()) {
    const QPoint at = w->mapFromGlobal(QCursor::pos());
    p = POINT{at.x(), at.y()};
  }
  UINT id = 0;
  if (Inside(m_rcVertBar, p)) {
    id = kCursorVertical;
  } else if (Inside(m_rcHorzBar, p)) {
    id = kCursorHorizontal;
  }
  // Outside the bars the default handling chooses the cursor. TRUE, returned below, tells the
  // caller that the cursor has been set.
  if (id == 0) return DefWindowProc(WM_SETCURSOR, wParam, lParam);
  if (CWinApp* app = AfxGetApp()) ::SetCursor(app->LoadCursor(id));
  return TRUE;
}

LRESULT CQNModelDialog::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
  const POINT p = PointOf(lParam);
  if (Inside(m_rcVertBar, p)) {
    m_nDragMode = 1;
    // Remembers where inside the bar it was grabbed, so that it does not jump to the pointer. A
    // bar at 210 pressed at 212 gives an offset of 2, and moving the pointer to 252 puts the bar
    // at 250. The capture keeps the moves coming when the pointer leaves the window.
    m_nGrabOffset = p.x - m_rcVertBar.left;
    SetCapture();
  } else if (Inside(m_rcHorzBar, p)) {
    m_nDragMode = 2;
    m_nGrabOffset = p.y - m_rcHorzBar.top;
    SetCapture();
  }
  return DefWindowProc(WM_LBUTTONDOWN, wParam, lParam);
}

LRESULT CQNModelDialog::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  const POINT p = PointOf(lParam);
  if (m_nDragMode == 1) {
    const int x = p.x - m_nGrabOffset;
    // A position outside the limits is ignored and not clamped, so the bar stays at the last valid
    // place until the pointer comes back into range.
    if (x < m_nVertMin || x > m_nVertMax) return 0;
    const int barWidth = m_rcVertBar.right - m_rcVertBar.left;
    m_rcVertBar.left = x;
    m_rcVertBar.right = x + barWidth;
    m_rcHorzBar.left = m_rcVertBar.right;
    RECT tree = ChildRect(m_LibraryTree);
    RECT models = ChildRect(m_ModelList);
    // The distance the tree's right edge has to travel. The lists move only their left edge by it
    // and keep the right one, so what the tree gains they lose.
    const int d = x - tree.right;
    tree.right += d;
    models.left += d;
    Place(m_LibraryTree, tree);
    Place(m_ModelList, models);
    // Without this, the next OnSize would put the tree back to the width recorded before the drag.
    m_aControls[0].right = ChildRect(m_LibraryTree).right;
    if (m_bShowSubmodels) {
      RECT submodels = ChildRect(m_SubmodelList);
      submodels.left = models.left;
      submodels.right = models.right;
      Place(m_SubmodelList, submodels);
    }
    Invalidate(TRUE);
    return 0;
  }
  if (m_nDragMode == 2) {
    const int y = p.y - m_nGrabOffset;
    if (y < m_nHorzMin || y > m_nHorzMax) return 0;
    const int barHeight = m_rcHorzBar.bottom - m_rcHorzBar.top;
    m_rcHorzBar.top = y;
    m_rcHorzBar.bottom = y + barHeight;
    RECT models = ChildRect(m_ModelList);
    // The model list's bottom and the submodel list's top move by the same distance, while the
    // submodel list's bottom stays where it is, so the total height does not change.
    const int d = y - models.bottom;
    models.bottom += d;
    Place(m_ModelList, models);
    if (m_bShowSubmodels) {
      RECT submodels = ChildRect(m_SubmodelList);
      submodels.top += d;
      submodels.left = models.left;
      submodels.right = models.right;
      Place(m_SubmodelList, submodels);
    }
    Invalidate(TRUE);
    return 0;
  }
  return DefWindowProc(WM_MOUSEMOVE, wParam, lParam);
}

LRESULT CQNModelDialog::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
  // The capture is released only when a drag had taken it.
  if (m_nDragMode != 0) {
    ::ReleaseCapture();
    m_nDragMode = 0;
  }
  return DefWindowProc(WM_LBUTTONUP, wParam, lParam);
}

// Reports the background as erased, which avoids a flicker under the controls; OnPaint fills the
// face itself.
LRESULT CQNModelDialog::OnEraseBkgnd(WPARAM, LPARAM) { return 1; }

void CQNModelDialog::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(&paint);
  if (dc == nullptr) return;
  RECT client{};
  GetClientRect(&client);
  // The controls paint themselves; only the face around them is filled.
  HRGN area = ::CreateRectRgnIndirect(&client);
  // Cuts one rectangle out of the area to be filled and frees the helper region at once. The
  // result becomes the clip region, so the fill below does not paint over the controls.
  auto exclude = [&](const RECT& r) {
    HRGN hole = ::CreateRectRgnIndirect(&r);
    ::CombineRgn(area, area, hole, RGN_DIFF);
    ::DeleteObject(hole);
  };
  // Texts, radio buttons and the group box draw on the face; the tree, the
  // edits and the buttons cover their own rectangles.
  for (const ControlDef& d : m_aControls) {
    if (d.id == 0 || d.id == kLockGroup || d.id == 30255 || d.id == 30258 || d.id == 30269 ||
        d.id == kUnlocked || d.id == kLocked || d.id == kReadOnly)
      continue;
    CWnd* control = GetDlgItem(d.id);
    if (control == nullptr || control->GetWidget() == nullptr) continue;
    exclude(ChildRect(*control));
  }
  exclude(ChildRect(m_ModelList));
  if (m_bShowSubmodels) exclude(ChildRect(m_SubmodelList));
  ::SelectClipRgn(dc, area);
  ::DeleteObject(area);
  HBRUSH face = ::CreateSolidBrush(pm::uicontrols::KWSysColor(COLOR_BTNFACE));
  ::FillRect(dc, &client, face);
  ::DeleteObject(face);
  // The size grip takes the bottom right corner, as large as a scroll bar's arrow. It is drawn
  // after the clip region has been removed, so no control's rectangle cuts it off.
  RECT grip{client.right - ::GetSystemMetrics(SM_CXHSCROLL),
            client.bottom - ::GetSystemMetrics(SM_CYVSCROLL), client.right, client.bottom};
  ::SelectClipRgn(dc, nullptr);
  ::DrawFrameControl(dc, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  EndPaint(&paint);
}

// --- View choice and settings -------------------------------------------------------------------

void CQNModelDialog::OnRadioViewDetail() {
  // Beside switching the lists, this records the choice in m_bShowDetails, which SaveSettings
  // stores and the next OnInitDialog restores.
  if (m_ModelList.GetViewType() != LVS_REPORT) m_ModelList.SetViewType(LVS_REPORT);
  if (m_bShowSubmodels) m_SubmodelList.SetViewType(LVS_REPORT);
  m_bShowDetails = true;
}

void CQNModelDialog::OnRadioViewList() {
  if (m_ModelList.GetViewType() != LVS_LIST) m_ModelList.SetViewType(LVS_LIST);
  if (m_bShowSubmodels) m_SubmodelList.SetViewType(LVS_LIST);
  m_bShowDetails = false;
}

void CQNModelDialog::SaveSettings() {
  // Uses the same key names as OnInitDialog, so a renamed key must change in both. It reads the
  // live controls, which is why OnOK and OnCancel call it before EndDialog.
  m_ResizeInfo.SaveWindowCoord();
  for (int c = 0; c < static_cast<int>(m_aModelWidths.size()); ++c)
    m_aModelWidths[c] = m_ModelList.GetColumnWidth(c);
  m_ResizeInfo.SaveColumnWidths("QNOpenModelList", m_aModelWidths);
  if (m_bShowSubmodels) {
    for (int c = 0; c < static_cast<int>(m_aSubmodelWidths.size()); ++c)
      m_aSubmodelWidths[c] = m_SubmodelList.GetColumnWidth(c);
    m_ResizeInfo.SaveColumnWidths("QNOpenSubArea", m_aSubmodelWidths);
  }
  const RECT tree = ChildRect(m_LibraryTree);
  const RECT models = ChildRect(m_ModelList);
  const RECT submodels = ChildRect(m_SubmodelList);
  m_ResizeInfo.SaveInt("QNTreeWidth", tree.right - tree.left);
  m_ResizeInfo.SaveInt("QNTreeHeight", tree.bottom - tree.top);
  m_ResizeInfo.SaveInt("QNModelsHeight", models.bottom - models.top);
  m_ResizeInfo.SaveInt("QNSubjectsHeight", submodels.bottom - submodels.top);
  m_ResizeInfo.SaveBoolean("QNShowDetails", m_bShowDetails);
}

// --- Classes, pictures, tree --------------------------------------------------------------------

bool CQNModelDialog::GetModelSubmodelClasses() {
  CQNRepository* repository = Repository();
  if (repository == nullptr) return false;
  m_nClientId = repository->ClientId();
  CArray<CString> parameters{CString(std::to_string(m_nClientId).c_str())};
  HRTM table = 0;
  const TVRRC rc = CQNObject::ServerExecuteQuery("Get Model and Submodel Classes", nullptr, &table,
                                                 200, reinterpret_cast<unsigned long>(&parameters),
                                                 repository, nullptr, nullptr, nullptr, 0);
  // A table may be present even when the call reports an error, so it is read and deleted
  // independently of rc. Should several rows be of one kind, the last one decides; without a row
  // the class id keeps its value.
  if (table != 0) {
    const int unit = rtm_col_index(table, "IsPersistenceUnit");
    const int id = rtm_col_index(table, "ClassId");
    if (unit >= 0 && id >= 0) {
      for (HRTMROW row = rtm_nth_row(table, 0); row != 0; row = rtm_row_next(table, row)) {
        if (Number(table, unit, row) != 0) {
          m_nModelClass = Number(table, id, row);
        } else {
          m_nSubmodelClass = Number(table, id, row);
        }
      }
    }
    rtm_delete(table);
  }
  return rc == 0;
}

void CQNModelDialog::CreateImageList() {
  const HINSTANCE module = pm::repodialogs::RepoDialogsModule();
  // Adds a picture and returns its index in the list. The image list keeps its own copy, so both
  // bitmaps are deleted here. For the item images the index goes into m_aImages, which maps the
  // position in kItemPictures to the image number.
  auto add = [&](CImageList& list, const Picture& p) {
    HBITMAP image = ::LoadBitmap(module, MAKEINTRESOURCE(p.bitmap));
    HBITMAP mask = ::LoadBitmap(module, MAKEINTRESOURCE(p.mask));
    const int at = list.Add(image, mask);
    if (image != nullptr) ::DeleteObject(image);
    if (mask != nullptr) ::DeleteObject(mask);
    return at;
  };
  m_ItemImages.Create(16, 16, ILC_MASK | ILC_COLOR8, 12, 4);
  for (int i = 0; i < 12; ++i) m_aImages[i] = add(m_ItemImages, kItemPictures[i]);
  m_StateImages.Create(16, 16, ILC_MASK | ILC_COLOR8, 6, 4);
  // State image n (1 to 3) shows picture n - 1: the list's slot 0 stays
  // empty so that state 0 shows none.
  m_StateImages.Add(QImage(16, 16, QImage::Format_ARGB32), CLR_NONE);
  for (const Picture& p : kStatePictures) add(m_StateImages, p);
}

LONG CQNModelDialog::Number(HRTM table, int column, HRTMROW row) const {
  // A missing table, column or row and a null value all read as 0, so callers cannot tell them
  // from a stored 0. Text columns are converted as well: "42" gives 42, and text without leading
  // digits gives 0.
  if (table == 0 || column < 0 || row == 0 || rtm_is_null(column, row)) return 0;
  const int type = rtm_col_type(table, column);
  if (type == RTM_COL_SHORT || type == RTM_COL_LONG) return rtm_row_val(column, row).AsLong();
  if (type == RTM_COL_STRING) {
    const char* text = rtm_row_val(column, row).AsText();
    return text != nullptr ? std::atol(text) : 0;
  }
  return 0;
}

std::string CQNModelDialog::Text(HRTM table, int column, HRTMROW row) const {
  if (table == 0 || column < 0 || row == 0 || rtm_is_null(column, row)) return {};
  const int type = rtm_col_type(table, column);
  if (type == RTM_COL_STRING) {
    const char* text = rtm_row_val(column, row).AsText();
    return text != nullptr ? text : "";
  }
  // Whole numbers are turned into text; other types, such as times, give an empty text, so
  // ReadRecord handles times on its own.
  if (type == RTM_COL_SHORT || type == RTM_COL_LONG)
    return std::to_string(rtm_row_val(column, row).AsLong());
  return {};
}

bool CQNModelDialog::InitTree() {
  CQNBaseApp* app = QNGetBaseApp();
  CQNObject* object = app != nullptr ? app->CurrentRepository() : nullptr;
  auto* repository = dynamic_cast<CQNRepository*>(object);
  // A repeated call replaces the table, so the earlier one is freed before the query writes a new
  // handle.
  if (m_hMapTable != 0) rtm_delete(m_hMapTable);
  m_hMapTable = 0;
  const TVRRC rc =
      CQNObject::ServerExecuteQuery("Repository Map To Libraries", nullptr, &m_hMapTable, 200, 0,
                                    repository, nullptr, nullptr, nullptr, 0);
  if (rc != 0 || m_hMapTable == 0) return false;
  // Looked up once and reused for every row. Number and Text treat a negative position as a
  // missing column.
  for (int c = 0; c < kColumnCount; ++c)
    m_aColumns[c] = rtm_col_index(m_hMapTable, kColumnNames[c]);
  m_nMapRows = rtm_get_nrows(m_hMapTable);
  DWORD row = 0;
  CreateBranch(TVI_ROOT, 0, row);
  // The library last opened from in this session is the one shown (the
  // first one when it is gone or none was).
  if (Last().Of(repository) && Last().library != 0) {
    // Walks the tree level by level: the vector starts with the top items and each visited item
    // appends its children. The loop uses an index, because push_back may move the elements and
    // would invalidate iterators.
    std::vector<HTREEITEM> items;
    for (HTREEITEM i = m_LibraryTree.GetRootItem(); i != nullptr;
         i = m_LibraryTree.GetNextSiblingItem(i))
      items.push_back(i);
    for (std::size_t k = 0; k < items.size(); ++k) {
      if (static_cast<DWORD>(m_LibraryTree.GetItemData(items[k])) == Last().library) {
        m_LibraryTree.SelectItem(items[k]);
        m_LibraryTree.EnsureVisible(items[k]);
        break;
      }
      for (HTREEITEM c = m_LibraryTree.GetChildItem(items[k]); c != nullptr;
           c = m_LibraryTree.GetNextSiblingItem(c))
        items.push_back(c);
    }
  }
  return true;
}

// Builds the tree in a single pass over rows that must come parent first, each followed by its own
// descendants. The row counter is shared by reference through all levels. With (id, owner) rows
// (1,0), (2,1), (3,1), (4,0), the top call inserts 1, the nested call inserts 2 and 3 and stops at
// owner 0, and the top call goes on with 4.
void CQNModelDialog::CreateBranch(HTREEITEM parent, LONG ownerId, DWORD& row) {
  HTREEITEM last = nullptr;
  LONG lastId = 0;
  while (row < m_nMapRows) {
    const HRTMROW r = rtm_nth_row(m_hMapTable, row);
    const LONG owner = Number(m_hMapTable, m_aColumns[cOwner], r);
    if (owner == ownerId) {
      last = m_LibraryTree.InsertItem(Text(m_hMapTable, m_aColumns[cObjectName], r).c_str(), 1, 1,
                                      parent, TVI_SORT);
      m_LibraryTree.SetItemState(last, 0, TVIS_STATEIMAGEMASK);
      lastId = Number(m_hMapTable, m_aColumns[cObjectId], r);
      m_LibraryTree.SetItemData(last, static_cast<DWORD_PTR>(lastId));
      ++row;
    } else if (last != nullptr && owner == lastId && lastId != ownerId) {
      const DWORD before = row;
      CreateBranch(last, lastId, row);
      if (row == before) ++row;  // a row that no branch takes is passed over
    } else {
      // The row belongs to a branch further up. It is left unconsumed, so the caller sees it next.
      return;
    }
  }
}

// --- Library contents
// -----------------------------------------------------------------------------

void CQNModelDialog::ClearRecords() {
  // List lines hold these pointers as item data, so during a reload the lists have to be emptied
  // before this runs.
  for (ModelInfoItem* r : m_aRecords) delete r;
  m_aRecords.clear();
  m_nRecordCount = 0;
}

void CQNModelDialog::OnSelectLibrary(NMHDR*, LRESULT* result) {
  if (result != nullptr) *result = 0;
  LoadLibrary();
}

void CQNModelDialog::ReadRecord(HRTM t, HRTMROW row, ModelInfoItem& r) const {
  r.name = Text(t, m_aColumns[cObjectName], row);
  r.createdBy = Text(t, m_aColumns[cCreatedBy], row);
  r.updatedBy = Text(t, m_aColumns[cUpdatedBy], row);
  // Returns the display text and also stores the raw time, which the sorting compares, since the
  // text begins with the day and would not sort by date. A null or differently typed value gives
  // an empty text and leaves the stored time as it was.
  auto time = [&](int column, RtmTime& out) -> std::string {
    if (column < 0 || rtm_is_null(column, row) || rtm_col_type(t, column) != RTM_COL_TIME)
      return {};
    const RtmTime* value = rtm_row_val(column, row).AsTime();
    if (value == nullptr) return {};
    out = *value;
    return FormatTime(value);
  };
  r.created = time(m_aColumns[cCreated], r.createdTime);
  r.updated = time(m_aColumns[cUpdated], r.updatedTime);
  r.modelGroupName = Text(t, m_aColumns[cModelGroupName], row);
  r.entityCount = Number(t, m_aColumns[cEntityCount], row);
  r.objectCount = Number(t, m_aColumns[cObjectCount], row);
  r.description = Text(t, m_aColumns[cDescription], row);
  r.objectId = static_cast<DWORD>(Number(t, m_aColumns[cObjectId], row));
  r.containerId = static_cast<DWORD>(Number(t, m_aColumns[cContainerId], row));
  r.modelType = Number(t, m_aColumns[cModelType], row);
  r.modelGroup = Number(t, m_aColumns[cModelGroup], row);
  r.isSubmodel = m_nSubmodelClass != 0 && Number(t, m_aColumns[cClassId], row) == m_nSubmodelClass;
  r.isTemplate = Number(t, m_aColumns[cIsTemplate], row) != 0;
  const std::string lock = Text(t, m_aColumns[cLockType], row);
  // Lock types S, U and X become 3, the kind that restricts the access choice for other sessions;
  // E becomes 1, which merely marks the model as in use; anything else is 0.
  r.lockKind = lock == "S" || lock == "U" || lock == "X" ? 3 : (lock == "E" ? 1 : 0);
  const LONG session = Number(t, m_aColumns[cSessionId], row);
  // A session id of 0 means that none is known, and a row without a session also reads as 0; the
  // test keeps the two from matching.
  r.lockedByThisSession = m_nSessionId != 0 && static_cast<DWORD>(session) == m_nSessionId;
  // Open here means a window holding this very object: a kept version of
  // the model open in a window carries the version's id, not the model's.
  CAppCallBack* callback = m_pHostCallBack;
  r.openInApplication =
      callback != nullptr && callback->IsModelOpen(static_cast<long>(r.objectId), 0);
}

void CQNModelDialog::LoadLibrary() {
  m_NameEdit.SetWindowText("");
  m_DescriptionEdit.SetWindowText("");
  HTREEITEM item = m_LibraryTree.GetSelectedItem();
  if (item == nullptr) item = m_LibraryTree.GetRootItem();
  if (item == nullptr) return;
  const DWORD library = static_cast<DWORD>(m_LibraryTree.GetItemData(item));
  m_ModelList.DeleteAllItems();
  if (m_bShowSubmodels) m_SubmodelList.DeleteAllItems();
  ClearRecords();
  // New contents count as sorted by name ascending, so the first click on the name column gives
  // key -1 and reverses the order.
  m_nModelSortKey = 1;

  pm::platform::BeginWaitCursor();
  if (m_hContentsTable != 0) rtm_delete(m_hContentsTable);
  m_hContentsTable = 0;
  CArray<CString> parameters{CString(std::to_string(library).c_str()),
                             CString(std::to_string(m_nModelClass).c_str()),
                             CString(std::to_string(m_nSubmodelClass).c_str())};
  const TVRRC rc = CQNObject::ServerExecuteQuery(
      "Library Contents to Subject Areas", nullptr, &m_hContentsTable, 200,
      reinterpret_cast<unsigned long>(&parameters), Repository(), nullptr, nullptr, nullptr, 0);
  pm::platform::EndWaitCursor();
  // On a failed query both lists stay empty, as they were cleared above.
  if (rc != 0 || m_hContentsTable == 0) return;
  // ReadRecord uses the callback for the open mark and m_nSessionId for the lock owner, so both
  // are set before the first record is read.
  m_pHostCallBack = dynamic_cast<CAppCallBack*>(QNGetBaseApp());
  if (m_pHostCallBack == nullptr) return;
  const CQNRepository* repository = Repository();
  m_nSessionId = repository != nullptr ? repository->GetSessionId() : 0;
  // The list is filled in one go and shown once.
  QWidget* listWidget = m_ModelList.GetWidget();
  if (listWidget != nullptr) listWidget->setUpdatesEnabled(false);

  const HRTM t = m_hContentsTable;
  // The object ids of the contents, for the submodels' look-up of their model.
  std::vector<DWORD> ids;
  // Collected from all rows, before the template filter below applies. A submodel whose model is
  // merely filtered out is thus not reported as one without a model.
  for (HRTMROW row = rtm_nth_row(t, 0); row != 0; row = rtm_row_next(t, row))
    ids.push_back(static_cast<DWORD>(Number(t, m_aColumns[cObjectId], row)));
  std::sort(ids.begin(), ids.end());

  DWORD lastSubmodelContainer = 0;
  DWORD firstModel = 0;
  bool haveFirst = false;
  for (HRTMROW row = rtm_nth_row(t, 0); row != 0; row = rtm_row_next(t, row)) {
    if (m_bTemplateMode && Number(t, m_aColumns[cIsTemplate], row) == 0) continue;
    const bool submodel =
        m_nSubmodelClass != 0 && Number(t, m_aColumns[cClassId], row) == m_nSubmodelClass;
    if (submodel) {
      const DWORD container = static_cast<DWORD>(Number(t, m_aColumns[cContainerId], row));
      if (!std::binary_search(ids.begin(), ids.end(), container)) {
        // Only neighbouring rows are compared, so submodels of the same missing model have to
        // follow each other to share a line: containers 70, 70, 71 give two lines.
        if (container != lastSubmodelContainer) {
          // One row for the missing model; it carries no record.
          m_ModelList.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, m_ModelList.GetItemCount(),
                                 kCorruptModel, 0, 0, m_aImages[0], 0);
        }
        lastSubmodelContainer = container;
        continue;
      }
      lastSubmodelContainer = container;
    }
    auto* record = new ModelInfoItem();
    ReadRecord(t, row, *record);
    record->recordIndex = static_cast<int>(m_aRecords.size());
    // Relies on the rows' order: the first submodel has to follow directly after its model,
    // because only the last record added is marked.
    if (record->isSubmodel && !m_aRecords.empty() && !m_aRecords.back()->isSubmodel)
      m_aRecords.back()->hasSubmodels = true;
    if (!record->isSubmodel) {
      // The first model's submodels are listed during the fill, since its line is the one selected
      // at the end. Those of the other models appear when SelectModel runs for them.
      if (!haveFirst) {
        firstModel = record->objectId;
        haveFirst = true;
      }
      UINT state = 0;
      // State image 2 stands for a lock held by this session, 3 for one held by another and 1 for
      // a model that is open here or carries an E lock; 0 shows no image.
      if (record->lockKind == 3) {
        state = record->lockedByThisSession ? 2 : 3;
      } else if (record->openInApplication || record->lockKind == 1) {
        state = 1;
      }
      // The line goes in with its columns filled.
      LVITEM line{};
      line.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
      line.iItem = m_ModelList.GetItemCount();
      line.pszText = const_cast<LPSTR>(record->name.c_str());
      line.state = INDEXTOSTATEIMAGEMASK(state);
      line.stateMask = LVIS_STATEIMAGEMASK;
      line.iImage = GetImageIndex(*record);
      // The line borrows the record, which m_aRecords owns. The two count texts are named
      // variables, so that their characters still exist when InsertItem reads them.
      line.lParam = reinterpret_cast<LPARAM>(record);
      const std::string entities = std::to_string(record->entityCount);
      const std::string objects = std::to_string(record->objectCount);
      const char* const columns[] = {record->createdBy.c_str(), record->created.c_str(),
                                     record->updatedBy.c_str(), record->updated.c_str(),
                                     entities.c_str(),          objects.c_str()};
      m_ModelList.InsertItem(&line, columns, 6);
    } else if (m_bShowSubmodels && haveFirst && record->containerId == firstModel) {
      const int line = m_SubmodelList.InsertItem(
          LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, m_SubmodelList.GetItemCount(), record->name.c_str(),
          0, 0, m_aImages[5], reinterpret_cast<LPARAM>(record));
      PopulateListRow(*record, line);
    }
    m_aRecords.push_back(record);
  }
  m_nRecordCount = static_cast<int>(m_aRecords.size());
  if (listWidget != nullptr) listWidget->setUpdatesEnabled(true);
  // Selecting the first line sends the item notification, through which SelectModel fills the
  // name, the description and the access buttons.
  if (m_nRecordCount > 0 && m_ModelList.GetItemCount() > 0)
    m_ModelList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

bool CQNModelDialog::PopulateListRow(const ModelInfoItem& r, int row) {
  // Both lists share the first five columns; the two counts exist only in the model list. Column
  // 0, the name, was set when the line was inserted.
  CListCtrl& list = r.isSubmodel ? m_SubmodelList : m_ModelList;
  // A new line's sub-items are empty already.
  auto put = [&](int column, const std::string& text) {
    if (!text.empty()) list.SetItemText(row, column, text.c_str());
  };
  put(1, r.createdBy);
  put(2, r.created);
  put(3, r.updatedBy);
  put(4, r.updated);
  if (!r.isSubmodel) {
    put(5, std::to_string(r.entityCount));
    put(6, std::to_string(r.objectCount));
  }
  return true;
}

// Client 1 distinguishes the model type and the template flag: type 2 gives 3, or 10 for a
// template. Clients 2 to 4 have one picture each, whatever the type. The -1 means no picture, and
// GetImageIndex passes it on without using it as an index.
int CQNModelDialog::ImagePosition(int clientId, const ModelInfoItem& r) {
  switch (clientId) {
    case 1:
      switch (r.modelType) {
        case 1:
          return r.isTemplate ? 9 : 2;
        case 2:
          return r.isTemplate ? 10 : 3;
        case 3:
          return r.isTemplate ? 11 : 4;
        default:
          return -1;
      }
    case 2:
      return 8;
    case 3:
      return 6;
    case 4:
      return 7;
    default:
      return -1;
  }
}

int CQNModelDialog::GetImageIndex(const ModelInfoItem& r) const {
  const int position = ImagePosition(m_nClientId, r);
  return position >= 0 ? m_aImages[position] : -1;
}

// --- Selections
// -----------------------------------------------------------------------------------

void CQNModelDialog::OnSelectModel(NMHDR* header, LRESULT* result) {
  if (result != nullptr) *result = 0;
  if (header != nullptr && header->code == LVN_ITEMCHANGED) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // Changing the selection sends a notification for the line that loses it and one for the line
    // that gains it; the first is dropped here. A focus notification has another code and goes
    // straight on.
    if ((change->uChanged & LVIF_STATE) != 0 && (change->uNewState & LVIS_SELECTED) == 0) return;
  }
  SelectModel();
}

void CQNModelDialog::SelectModel() {
  const int line = m_ModelList.GetNextItem(-1, LVNI_SELECTED);
  if (line < 0) return;
  // From here on GetSelectedModelInfo reads the model list, until a submodel is selected.
  m_nActiveList = 0;
  CWnd* open = GetDlgItem(IDOK);
  auto* record = reinterpret_cast<ModelInfoItem*>(m_ModelList.GetItemData(line));
  // The row that stands for a missing model has no record behind it. Opening is blocked, the
  // access buttons are disabled and the texts are cleared, so nothing of the previously selected
  // model remains.
  if (record == nullptr || _mbsicmp(m_ModelList.GetItemText(line, 0).c_str(), kCorruptModel) == 0) {
    if (open != nullptr) open->EnableWindow(FALSE);
    if (m_bShowSubmodels) m_SubmodelList.DeleteAllItems();
    m_Unlocked.EnableWindow(FALSE);
    m_Locked.EnableWindow(FALSE);
    m_ReadOnly.EnableWindow(FALSE);
    m_Unlocked.SetCheck(0);
    m_Locked.SetCheck(0);
    m_ReadOnly.SetCheck(1);
    m_NameEdit.SetWindowText("");
    m_DescriptionEdit.SetWindowText("");
    return;
  }
  if (open != nullptr) open->EnableWindow(TRUE);
  m_NameEdit.SetWindowText(record->name.c_str());
  m_DescriptionEdit.SetWindowText(record->description.c_str());
  // The server is asked at each selection whether the user may change the model, as the answer can
  // differ from object to object.
  SetLockChoice(*record, MayChange(record->objectId));
  if (m_bShowSubmodels) {
    // The submodel list is rebuilt from the records in memory, without another query, and its sort
    // key starts again at name ascending.
    m_SubmodelList.DeleteAllItems();
    m_nSubmodelSortKey = 1;
    for (ModelInfoItem* r : m_aRecords) {
      if (!r->isSubmodel || r->containerId != record->objectId) continue;
      const int at = m_SubmodelList.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM,
                                               m_SubmodelList.GetItemCount(), r->name.c_str(), 0, 0,
                                               m_aImages[5], reinterpret_cast<LPARAM>(r));
      PopulateListRow(*r, at);
    }
  }
}

void CQNModelDialog::OnSelectSA(NMHDR* header, LRESULT* result) {
  if (result != nullptr) *result = 0;
  if (header != nullptr && header->code == LVN_ITEMCHANGED) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if ((change->uChanged & LVIF_STATE) != 0 && (change->uNewState & LVIS_SELECTED) == 0) return;
  }
  const int line = m_SubmodelList.GetNextItem(-1, LVNI_SELECTED);
  if (line < 0) return;
  const auto* record = reinterpret_cast<const ModelInfoItem*>(m_SubmodelList.GetItemData(line));
  if (record == nullptr) return;
  // Makes the submodel the one that OnOK opens. The access buttons keep the state set for the
  // model it belongs to, because the locks in OpenModel are taken on that model.
  m_nActiveList = 1;
  m_NameEdit.SetWindowText((record->modelGroupName + " : " + record->name).c_str());
}

// The result belongs to m_aRecords and becomes invalid when a library is loaded. It is null
// without a selection in the active list, and for the row of a missing model.
ModelInfoItem* CQNModelDialog::GetSelectedModelInfo() const {
  const CListCtrl& list = m_nActiveList == 1 ? m_SubmodelList : m_ModelList;
  const int line = list.GetNextItem(-1, LVNI_SELECTED);
  if (line < 0) return nullptr;
  return reinterpret_cast<ModelInfoItem*>(list.GetItemData(line));
}

// --- Sorting
// --------------------------------------------------------------------------------------

int CQNModelDialog::CompareModelInfoItems(const ModelInfoItem* a, const ModelInfoItem* b, int key) {
  // The corrupt-model row has no record: last in either direction.
  if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? 1 : -1);
  int result = 0;
  // The size of the key names the column and its sign the direction; a negative key reverses the
  // result at the end. Rows without a record have returned before that, so the reversal does not
  // move them.
  switch (key < 0 ? -key : key) {
    case 1:
      result = Ascending(_mbsicmp(a->name.c_str(), b->name.c_str()));
      break;
    case 2:
      result = Ascending(_mbsicmp(a->createdBy.c_str(), b->createdBy.c_str()));
      break;
    case 3:
      result = CompareTimes(a->createdTime, b->createdTime);
      break;
    case 4:
      result = Ascending(_mbsicmp(a->updatedBy.c_str(), b->updatedBy.c_str()));
      break;
    case 5:
      result = CompareTimes(a->updatedTime, b->updatedTime);
      break;
    case 6:
      // Counts sort the larger value first under a positive key: 12 against 5 gives -1, so 12
      // stands above 5. The first click on a count column therefore shows the biggest models on
      // top, and the second one the smallest.
      result = a->entityCount == b->entityCount ? 0 : (a->entityCount > b->entityCount ? -1 : 1);
      break;
    case 7:
      result = a->objectCount == b->objectCount ? 0 : (a->objectCount > b->objectCount ? -1 : 1);
      break;
    default:
      result = 0;
      break;
  }
  return key < 0 ? -result : result;
}

void CQNModelDialog::OnSortModels(NMHDR* header, LRESULT* result) {
  if (result != nullptr) *result = 0;
  const int c = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem + 1;
  // A click on the column that is already sorted ascending flips the sign. For column index 2 the
  // keys run 3, -3, 3, because -3 does not equal 3 and the positive key returns.
  m_nModelSortKey = m_nModelSortKey == c ? -c : c;
  m_ModelList.SortItems(&CompareForList,
                        static_cast<DWORD_PTR>(static_cast<LPARAM>(m_nModelSortKey)));
}

void CQNModelDialog::OnSortSAs(NMHDR* header, LRESULT* result) {
  if (result != nullptr) *result = 0;
  const int c = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem + 1;
  // Works as in OnSortModels, with a key of its own, so sorting one list leaves the other alone.
  m_nSubmodelSortKey = m_nSubmodelSortKey == c ? -c : c;
  m_SubmodelList.SortItems(&CompareForList,
                           static_cast<DWORD_PTR>(static_cast<LPARAM>(m_nSubmodelSortKey)));
}

// --- Lock choice
// ----------------------------------------------------------------------------------

bool CQNModelDialog::MayChange(DWORD unit) {
  LONG id = static_cast<LONG>(unit);
  // Starts as 1, and a failed call also counts as allowed, so only an answer of 0 gives false. The
  // sizes 4 and 2 in the call must fit the types of id and may.
  std::int16_t may = 1;
  const TVRRC rc = CQNObject::ServerCall(
      "qn_Object_MayChange", nullptr, 2, pm::repocore::kParamInteger, static_cast<void*>(&id), 4,
      pm::repocore::kParamInteger | pm::repocore::kParamOutput, static_cast<void*>(&may), 2);
  return rc != 0 || may != 0;
}

int CQNModelDialog::OpenAccess(const ModelInfoItem& r) const {
  // The host knows whether it opened the model read-only or for update; the
  // session's locks do not (both hold a lock of type E).
  const int host =
      m_pHostCallBack != nullptr ? m_pHostCallBack->OpenAccess(static_cast<long>(r.objectId)) : 0;
  // An answer of 0 from the host means that it has no access to report, and the access type known
  // to the repository layer is used instead.
  return host != 0 ? host : QNGetAccessType(r.objectId);
}

namespace {
// Whether the other sessions that hold a lock on the object are all gone
// (their program ended without closing them): a lock take sweeps such
// sessions and their locks first, so their locks stop no lock of this one.
bool OnlyGoneSessionsLock(DWORD object) {
  const DWORD repository = QNGetCurrentRepository();
  if (repository == 0 || object == 0) return false;
  HRTM sessions = QNQueryExecute(
      repository, "Object Get Active Sessions",
      reinterpret_cast<CArray<CString>*>(static_cast<std::uintptr_t>(object)), nullptr, 5);
  // Without a session list nothing is proven, so the locks count as held by living sessions.
  if (sessions == 0) return false;
  const DWORD own = QNSessionId(repository);
  bool other = false, alive = false;
  const int idColumn = rtm_col_exists(sessions, "Id") ? rtm_col_index(sessions, "Id") : -1;
  for (DWORD i = 0; i < rtm_get_nrows(sessions) && !alive; ++i) {
    const HRTMROW row = rtm_nth_row(sessions, i);
    const DWORD id = idColumn >= 0 && !rtm_is_null(idColumn, row)
                         ? static_cast<DWORD>(rtm_row_val(idColumn, row).AsLong())
                         : 0;
    // The own session does not count as another one. A row without a readable id has id 0 and is
    // still examined like that of any other session.
    if (id == own) continue;
    other = true;
    alive = pm::repodialogs::SessionOfRowLives(sessions, row);
  }
  rtm_delete(sessions);
  // At least one other session must have been seen: a list that holds only the own session gives
  // false, one with two ended sessions gives true, and a single living one gives false.
  return other && !alive;
}
}  // namespace

void CQNModelDialog::SetLockChoice(const ModelInfoItem& r, bool mayChange) {
  // The cases are tested from the strictest to the most permissive and the first match decides, so
  // their order matters. A read-only client or session and template mode come before the user's
  // rights, these before the fixed choice of clients 3 and 4, and only then do the model's locks
  // and its open state count. The helper set enables the buttons, and check marks exactly one of
  // them.
  CQNBaseApp* app = QNGetBaseApp();
  auto set = [&](bool unlocked, bool locked, bool readOnly) {
    m_Unlocked.EnableWindow(unlocked);
    m_Locked.EnableWindow(locked);
    m_ReadOnly.EnableWindow(readOnly);
  };
  auto check = [&](CButton& which) {
    m_Unlocked.SetCheck(&which == &m_Unlocked ? 1 : 0);
    m_Locked.SetCheck(&which == &m_Locked ? 1 : 0);
    m_ReadOnly.SetCheck(&which == &m_ReadOnly ? 1 : 0);
  };
  if ((app != nullptr && (app->IsReadOnlyClient() != 0 || app->IsReadOnlySession() != 0)) ||
      m_bTemplateMode) {
    set(false, false, false);
    check(m_ReadOnly);
  } else if (!mayChange) {
    // A profile that only reads: no lock that stops another's save, and
    // nothing opened for a change it cannot save.
    set(false, false, true);
    check(m_ReadOnly);
  } else if (m_nClientId == 3 || m_nClientId == 4) {
    set(false, false, false);
    check(m_Locked);
  } else if (r.lockKind == 3 && r.lockedByThisSession) {
    set(false, true, false);
    check(m_Locked);
  } else if (r.lockKind == 3 && !OnlyGoneSessionsLock(r.objectId)) {
    set(true, false, true);
    // Both buttons are enabled here, and a Read Only choice made earlier is kept; any other state
    // moves to Unlocked, because Locked is disabled.
    if (m_ReadOnly.GetCheck() == 0) check(m_Unlocked);
  } else if (r.openInApplication && OpenAccess(r) == 1) {
    set(false, false, true);
    check(m_ReadOnly);
  } else if (r.openInApplication) {
    set(true, false, false);
    check(m_Unlocked);
  } else {
    set(true, true, true);
    // The access last chosen, not the one a model open here was shown with.
    const CQNRepository* repository = Repository();
    // Without a remembered access the buttons keep the state they were in.
    if (Last().access != 0 && Last().Of(repository))
      check(Last().access == 1 ? m_ReadOnly : Last().access == 3 ? m_Locked : m_Unlocked);
  }
}

// --- Opening
// --------------------------------------------------------------------------------------

void CQNModelDialog::OnOK() {
  // Library and selection are read before OpenModel runs, so they describe what was chosen when OK
  // was pressed.
  const HTREEITEM library = m_LibraryTree.GetSelectedItem();
  const bool chosen = GetSelectedModelInfo() != nullptr;
  // When OpenModel returns false, the dialog stays open so that another model or access can be
  // chosen.
  if (OpenModel()) {
    // The library and the access chosen: the next browser of this
    // session starts on them.
    if (chosen) {
      // A memory that belongs to another repository or session is started afresh; otherwise its
      // library id could be applied to a repository it does not come from.
      if (!Last().Of(Repository())) Last() = {Repository(), SessionOf(Repository()), 0, 0};
      if (library != nullptr)
        Last().library = static_cast<DWORD>(m_LibraryTree.GetItemData(library));
      Last().access = m_ReadOnly.GetCheck() != 0 ? 1 : m_Locked.GetCheck() != 0 ? 3 : 2;
    }
    SaveSettings();
    EndDialog(IDOK);
  }
}

void CQNModelDialog::OnCancel() {
  SaveSettings();
  EndDialog(IDCANCEL);
}

void CQNModelDialog::OnDblclkModelList(NMHDR*, LRESULT* result) {
  if (result != nullptr) *result = 0;
  // A double click on the empty part of the list has no selected line and does nothing.
  if (m_ModelList.GetNextItem(-1, LVNI_SELECTED) >= 0) OnOK();
}

void CQNModelDialog::OnDblclkSAList(NMHDR*, LRESULT* result) {
  if (result != nullptr) *result = 0;
  if (m_SubmodelList.GetNextItem(-1, LVNI_SELECTED) >= 0) OnOK();
}

namespace {

void Show(const std::string& text) {
  pm::platform::ScopedResourceHandle library(pm::repodialogs::RepoDialogsModule());
  AfxMessageBox(text.c_str(), MB_OK);
}

std::string HolderMessage(DWORD object, UINT id) {
  CString text(pm::repodialogs::RepoDialogsText(id).c_str());
  QNLockFailAddMessage(object, &text);
  return text;
}

// Ties the wait cursor to a scope, so that each of the many returns in OpenModel ends it.
struct WaitCursor {
  WaitCursor() { pm::platform::BeginWaitCursor(); }
  ~WaitCursor() { pm::platform::EndWaitCursor(); }
};

}  // namespace

// The result says whether the dialog may close, not whether a unit was loaded. It is true with
// m_pPersistenceUnit null when the model is already open or the load failed, and also true when
// nothing is selected. It is false when a needed lock was refused and the user should choose
// again.
bool CQNModelDialog::OpenModel() {
  WaitCursor wait;
  const ModelInfoItem* record = GetSelectedModelInfo();
  if (record == nullptr) return true;
  // A submodel is opened through its model: locks, rights and loading all concern the container,
  // and the submodel's id is only passed along.
  const DWORD unit = record->isSubmodel ? record->containerId : record->objectId;
  const DWORD submodel = record->isSubmodel ? record->objectId : 0;
  CQNBaseApp* app = QNGetBaseApp();
  if (!m_bTemplateMode) {
    auto* callback = dynamic_cast<CAppCallBack*>(app);
    // Only a window of the current model itself stands for it; one of its
    // kept versions does not.
    if (callback != nullptr && callback->IsModelOpen(static_cast<long>(unit), 0)) {
      m_pPersistenceUnit = nullptr;
      if (app != nullptr) app->ActivateOpenUnit(unit, submodel, 1);
      return true;
    }
  }
  // Read Only and Unlocked both give 0 here, as neither takes the update lock; readOnly tells them
  // apart when the unit is loaded.
  m_nLockChoice = m_Locked.GetCheck() != 0 ? 3 : 0;
  bool readOnly = m_ReadOnly.GetCheck() != 0 || m_bTemplateMode;
  if (!readOnly && !MayChange(unit)) {
    // Whatever the buttons say, a profile that only reads opens read-only
    // and asks no update lock the server would refuse.
    m_nLockChoice = 0;
    readOnly = true;
  }

  QNLock userLock;
  const DWORD user = CQNObject::GetCurrentUserId();
  // The S lock on the user's own object comes before any lock on the model, so a refusal here
  // leaves the model untouched.
  if (user == 0 || !userLock.Lock(user, kLockS, kIsolationC)) {
    Show(HolderMessage(user, kMsgUserBusy));
    return false;
  }
  QNLock unitLock;
  DWORD updateLock = 0;  // the U lock this Open took, released when nothing loads
  bool forcedReadOnly = false;
  if (m_nLockChoice == 0) {
    if (!unitLock.Lock(unit, kLockE, kIsolationC)) {
      Show(HolderMessage(unit, kMsgModelBusy));
      return false;
    }
  } else {
    CQNRepository* repository = Repository();
    bool held = false;
    if (repository != nullptr) {
      // An update lock that this session already holds at the same isolation level is enough.
      // updateLock then stays 0, so a failed load does not release a lock that was taken
      // elsewhere.
      for (const QNLockInfo& lock : repository->GetLockManager().GetLocks(unit))
        if (lock.sessionId == repository->GetSessionId() && lock.lockType == kLockU &&
            lock.isolationLevel == kIsolationC)
          held = true;
    }
    if (!held && QNObjectLock(unit, &updateLock, kLockU, kIsolationC) == 0) {
      // After a refusal the id is reset, so that the clean-up below does not try to release a lock
      // that was not granted.
      updateLock = 0;
      // Refused by the server (the layer said why): no other user holds it.
      if (repository != nullptr && repository->GetLockManager().LastLockFailed()) return false;
      std::string text = HolderMessage(unit, kMsgModelBusy);
      // For clients 3 and 4 the buttons fix the choice to Locked, so instead of giving up they go
      // on with the model set to read-only. Other clients return to the dialog, where another
      // access can be chosen.
      if (m_nClientId == 3 || m_nClientId == 4) {
        text += pm::repodialogs::RepoDialogsText(kMsgReadOnlyAppend);
        Show(text);
        forcedReadOnly = true;
      } else {
        Show(text);
        return false;
      }
    }
  }
  QNOQuillon* quillon = Quillon();
  // The access is 1 for read-only and 2 for update; a submodel id of 0 means that the whole model
  // was chosen.
  m_pPersistenceUnit = quillon != nullptr
                           ? quillon->LoadPersistenceUnit(unit, readOnly ? 1 : 2, nullptr, 0,
                                                          submodel, m_bTemplateMode)
                           : nullptr;
  if (m_pPersistenceUnit == nullptr) {
    // Only a lock taken by this call is released. Otherwise the model would stay locked although
    // nothing is open.
    if (updateLock != 0) QNLockGroupUnlock(updateLock);
    return true;
  }
  if (forcedReadOnly) {
    if (CQNObject* object = m_pPersistenceUnit->GetObjectA()) object->SetAccessMode(1);
  }
  CWinApp* winApp = AfxGetApp();
  auto* host = winApp != nullptr ? dynamic_cast<QNModelDialogI*>(winApp->m_pMainWnd) : nullptr;
  if (host != nullptr) {
    // The dialog owns the callback through m_pAppCallback and the unit receives the plain pointer,
    // so the callback must stay alive as long as the unit uses it.
    m_pAppCallback.reset(host->CreateAppCallback(0, 1, m_bTemplateMode ? 1 : 0));
    if (m_pAppCallback != nullptr) m_pPersistenceUnit->BindApplication(m_pAppCallback.get());
  }
  // Once loaded, a model gets an E lock whatever access was chosen; LoadLibrary shows such a lock
  // as state image 1. Template mode requests none.
  if (!m_bTemplateMode) {
    DWORD lockId = 0;
    QNObjectLock(unit, &lockId, kLockE, kIsolationC);
  }
  return true;
}
