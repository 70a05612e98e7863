/*
 * Gives the explorer's trees their common behavior: lookups from items to models, hover labels,
 * in-place renaming, and the rules for highlighting and opening items. Tree events enter through
 * OnTreeEvent and timers through WindowProc. A top-level item carries a key for its model and a
 * lower item carries its own data, so a lower item's model is found through its root. One edit box
 * serves all trees of the program, and code must check which tree owns it before ending it. Ending
 * an edit only retires the object, because the call may come from the edit's own key or timer
 * handling.
 */
#include "modelstudio/shell/explorer_tree.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/core/messages.h"
#include "platform/core/resources.h"
#include "platform/core/virtual_keys.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_frame.h"
#include "procdata/core/diagram.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"

using pm::platform::ui::TreeArea;
using pm::platform::ui::TreeColors;
using pm::platform::ui::TreeEvent;
using pm::platform::ui::TreeNotify;

namespace pm::shell {
namespace {
// The host pointers start at these do-nothing objects and return to them when a setter gets null,
// so the Current... functions can dereference without a check.
NoDockExplorer g_noDock;
ExplorerHost* g_host = &g_noDock;
NoActiveDiagram g_noActiveDiagram;
ActiveDiagramHost* g_activeDiagram = &g_noActiveDiagram;

// The index is the picture position used by ItemPicture and ExplorerPictureBitmap, so the order
// matters: position 6 is 13039, the picture InsertModelItem gives a model.
constexpr UINT kPictureBitmaps[kExplorerPictureCount] = {13036, 13037, 13038, 13033, 13034,
                                                         13035, 13039, 13058, 13059, 13060,
                                                         13061, 13062, 13063, 13064, 13065};

// The program's one in-place edit, and edits that ended inside their own
// key handling: their objects stay until the toolkit is out of that event.
std::unique_ptr<CTreeInPlaceEdit> g_edit;
// Emptied when the next edit begins or when a tree is destroyed, not when the edit ends.
std::vector<std::unique_ptr<CTreeInPlaceEdit>> g_retired;

constexpr UINT kWmGetDlgCode = 0x0087;
// Wants Tab (2) and all keys (4), so Enter and Tab reach it in dialogs and
// docking windows.
constexpr LRESULT kDlgcWantTabAndAllKeys = 0x0006;

// Whether the edit that lost the keys waits on: a button of the mouse is
// down or a window holds the mouse (the press that took the keys, a drag, a
// rubber band), a menu is up, a box or dialog is up over the edit's own
// window, or no window of the program has the keys (another program has).
bool EditLeftWaits(QWidget* edit) {
  if (QGuiApplication::mouseButtons() != Qt::NoButton) return true;
  if (::GetCapture() != nullptr || QWidget::mouseGrabber() != nullptr ||
      QWidget::keyboardGrabber() != nullptr)
    return true;
  if (QApplication::activePopupWidget() != nullptr) return true;
  QWidget* modal = QApplication::activeModalWidget();
  // A dialog that itself contains the edit does not count as being over it; otherwise an edit in a
  // modal window could not end by losing the keys.
  if (modal != nullptr && (edit == nullptr || modal != edit->window())) return true;
  // Switching to another program therefore keeps the edit and its text until the user comes back.
  return QApplication::activeWindow() == nullptr || ::GetFocus() == nullptr;
}
}  // namespace

void SetExplorerHost(ExplorerHost* host) { g_host = host ? host : &g_noDock; }
ExplorerHost& CurrentExplorerHost() { return *g_host; }
void SetActiveDiagramHost(ActiveDiagramHost* host) {
  g_activeDiagram = host ? host : &g_noActiveDiagram;
}
ActiveDiagramHost& CurrentActiveDiagramHost() { return *g_activeDiagram; }

// Positions outside the table give 0: position 6 gives 13039, and position 15 is already past the
// end.
UINT ExplorerPictureBitmap(int position) {
  return position >= 0 && position < kExplorerPictureCount ? kPictureBitmaps[position] : 0;
}

}  // namespace pm::shell

using namespace pm::shell;

// --- CTreeInPlaceEdit ---

LRESULT CTreeInPlaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kWmGetDlgCode) return kDlgcWantTabAndAllKeys;
  // Losing the keys only starts a poll; applying the text here would run in the middle of the
  // click that took them. An edit already detached from its tree starts no timer, so destroying it
  // does not try to apply its text again.
  if (message == WM_KILLFOCUS && tree_ != nullptr && m_hWnd != nullptr)
    SetTimer(kEditLeftTimerId, kEditLeftPollMs);
  if (message == WM_TIMER && wParam == kEditLeftTimerId) {
    // The text is applied once the press that took the keys is over, so that
    // a refusal's box is shown with nothing holding the mouse.
    if (tree_ == nullptr || m_hWnd == nullptr || ::GetFocus() == m_hWnd) {
      // The keys came back to the edit, or it was detached, so the pending end is called off and
      // editing goes on if there is still a tree.
      KillTimer(kEditLeftTimerId);
      return 0;
    }
    // The timer keeps running, so the question is asked again at the next tick.
    if (EditLeftWaits(GetWidget())) return 0;
    // Stopped before the text is applied: a message box shown for a refused name runs its own
    // message loop, in which another tick could start the same work again.
    KillTimer(kEditLeftTimerId);
    tree_->EndEditForLostFocus();
    return 0;
  }
  return CKeyEdit::WindowProc(message, wParam, lParam);
}

// TRUE means the key was used up. Both branches can end the edit while this method is still
// running on it, which is why DestroyInPlaceEdit keeps the object alive. A detached edit takes no
// key.
BOOL CTreeInPlaceEdit::OnEditKey(UINT key) {
  if (tree_ == nullptr) return FALSE;
  if (key == VK_RETURN || key == VK_TAB) {
    tree_->CommitLabelEdit();
    return TRUE;
  }
  if (key == VK_ESCAPE) {  // the control's request to cancel the edit
    tree_->CancelLabelEdit();
    return TRUE;
  }
  return FALSE;
}

// --- CExplorerTree ---

BOOL CExplorerTree::CommitLabelEditBeforeSave() {
  // With no edit open there is nothing to apply and the answer is TRUE. FALSE means the edit is
  // still open after the commit, so its text has not been taken.
  CTreeInPlaceEdit* edit = InPlaceEdit();
  if (edit == nullptr || edit->Tree() == nullptr) return TRUE;
  edit->Tree()->CommitLabelEdit();
  return LabelEditActive() ? FALSE : TRUE;
}

CExplorerTree::CExplorerTree() {
  for (int i = 0; i < 3; ++i) {
    m_ahDefault[i] = LoadBitmap(_rcInst, MAKEINTRESOURCE(kExplorerDefaultBitmaps[i]));
  }
  for (int i = 0; i < kExplorerPictureCount; ++i) {
    m_ahPictures[i] = LoadBitmap(_rcInst, MAKEINTRESOURCE(kPictureBitmaps[i]));
  }
  LOGFONT lf{};
  str_to_logfont(g_treeboldfnt, &lf);
  // Without a font setting the weight is set to 700 so that model items still come out bold; a
  // given setting keeps its own weight.
  if (g_treeboldfnt == nullptr || *g_treeboldfnt == '\0') lf.lfWeight = 700;
  m_hBoldFont = CreateFontIndirect(&lf);
}

CExplorerTree::~CExplorerTree() {
  // Only an edit of this tree is ended; one in another tree goes on. It is detached first so that
  // nothing it still receives calls into a tree being destroyed.
  if (g_edit && g_edit->Tree() == this) {
    g_edit->SetTree(nullptr);
    DestroyInPlaceEdit();
  }
  // The list is shared, so this also frees edits that other trees have ended.
  g_retired.clear();
  HideTip();
  // The window shows the pictures and fonts: it goes before they do.
  if (m_hWnd != nullptr) DestroyWindow();
  for (HBITMAP& b : m_ahDefault) {
    if (b) DeleteObject(b);
    b = nullptr;
  }
  for (HBITMAP& b : m_ahPictures) {
    if (b) DeleteObject(b);
    b = nullptr;
  }
  if (m_hBoldFont) DeleteObject(m_hBoldFont);
  m_hBoldFont = nullptr;
}

// Null for a position out of range. The tree keeps ownership of the bitmap and deletes it in its
// destructor, so callers must not.
HBITMAP CExplorerTree::ItemPicture(int position) const {
  return position >= 0 && position < kExplorerPictureCount ? m_ahPictures[position] : nullptr;
}

HBITMAP CExplorerTree::DefaultPicture(int which) const {
  return which >= 0 && which < 3 ? m_ahDefault[which] : nullptr;
}

// --- Lookups ---

LONG CExplorerTree::ModelKey(sModel* model) {
  // Items store a number, not a pointer, so each model gets a key, and asking again for the same
  // model gives the same one. Neither RemoveModel nor Rebuild sets the counter back, so a stale
  // key finds null and not a different model.
  for (const auto& [key, m] : m_models) {
    if (m == model) return key;
  }
  const LONG key = m_nextKey++;
  m_models[key] = model;
  return key;
}

sModel* CExplorerTree::ModelFromKey(LONG key) const {
  auto it = m_models.find(key);
  return it != m_models.end() ? it->second : nullptr;
}

int CExplorerTree::InsertModelItem(int pos, sModel* model, const std::string& text) {
  const int item = InsertItem(pos, 0, text, ModelKey(model));
  // The key is made before the insertion and stays in the map even when the insertion fails; a
  // later try reuses it.
  if (item < 0) return -1;
  SetItemPicture(item, ItemPicture(6));
  SetItemBold(item);
  TreeColors colors;
  colors.text = 0x0000FF;
  colors.back = 0xFFFFFF;
  colors.selectedText = 0x0000FF;
  colors.selectedBack = 0;
  SetItemColors(item, colors);
  return item;
}

int CExplorerTree::FindModelItem(const sModel* model) const {
  // Needed because ModelFromKey gives null for an unknown key, which would otherwise match a null
  // model.
  if (model == nullptr) return -1;
  const int n = GetCount();
  for (int i = 0; i < n; ++i) {
    if (GetItemLevel(i) == 0 && ModelFromKey(GetItemData(i)) == model) return i;
  }
  return -1;
}

sModel* CExplorerTree::GetModelOfItem(int item) const {
  if (!Model().Valid(item)) return nullptr;
  // Goes through the root because a lower item's data is not a model key, though it may happen to
  // equal one.
  return ModelFromKey(GetItemData(Model().Root(item)));
}

sModel* CExplorerTree::GetItemModel(int item, LONG* data) const {
  if (data) *data = kNoObjectData;
  if (!Model().Valid(item)) return nullptr;
  if (GetItemLevel(item) == 0) {
    // A model item answers with the data of its first child, the row right after it. If that row
    // is another model, or there is none, the data stays kNoObjectData.
    if (data && item + 1 < GetCount() && GetItemLevel(item + 1) >= 1) {
      *data = GetItemData(item + 1);
    }
    return ModelFromKey(GetItemData(item));
  }
  if (data) *data = GetItemData(item);
  return GetModelOfItem(item);
}

// Hover labels and the edit box take their font from here, so their text matches the item, bold
// model items included.
HFONT CExplorerTree::GetItemFont(int item) const {
  HFONT f = GetCellFont(item);
  return f ? f : GetTreeFont();
}

void CExplorerTree::SetItemBold(int item) { SetItemFont(item, m_hBoldFont); }

// --- Models ---

void CExplorerTree::RemoveModel(sModel* model) {
  const int item = FindModelItem(model);
  if (item < 0) return;
  // The edit ends while its item is still there; after the deletion its position could mean
  // another item.
  CancelEditForRefill();
  SetRedraw(false);
  DeleteItem(item);
  // The key goes last, since FindModelItem recognizes the item by it.
  for (auto it = m_models.begin(); it != m_models.end(); ++it) {
    if (it->second == model) {
      m_models.erase(it);
      break;
    }
  }
  RecalcLayout();
  SetRedraw(true);
  Invalidate();
}

void CExplorerTree::AddAllModels() {
  // Appending while walking the list from its head keeps the tree in the order of the model list.
  for (sModel* m = gp_modelhead; m != nullptr; m = m->next) AddModel(m, TRUE);
}

void CExplorerTree::Rebuild() {
  CancelEditForRefill();
  // Must follow CancelEditForRefill, which turns the labels on again when it ends an edit.
  EnableTips(FALSE);
  DeleteAllItems();
  m_models.clear();
  AddAllModels();
  // Only with an active diagram window and a current model is there a diagram to highlight.
  if (gp_cww != nullptr && gp_cm != nullptr) SelectDiagram(gp_cm, gp_cww->dgrid);
  ResetState();
  RecalcLayout();
  Invalidate();
  UpdateWindow();
}

// --- Hover label ---

void CExplorerTree::EnableTips(BOOL enable) {
  if (!enable) {
    m_bTipsDisabled = TRUE;
    HideTip();
  } else {
    m_bTipsDisabled = FALSE;
  }
}

void CExplorerTree::HideTip() {
  m_pTip.reset();
  // Forgetting the item makes the next hover over the same row count as new.
  m_nHoverItem = -1;
}

// Works in two phases. A mouse move only starts the timer with the longer wait; the timer's tick
// shows the label and then restarts itself with period 0, so the label follows the mouse without a
// new wait. Once the mouse is off the items the timer is not restarted, and the next hover waits
// again.
void CExplorerTree::TrackHover(BOOL fromTimer) {
  // The label goes with its tree: while the tree is hidden (another tab,
  // another model's explorer), a dialog is up or tips are off, no label of
  // this tree stays painted over the frame.
  if (m_bTipsDisabled || LabelEditActive() || g_inadialog > 0 || m_hWnd == nullptr ||
      !IsWindowVisible()) {
    if (fromTimer && m_bHoverTimer) KillTimer(kHoverTimerId);
    if (fromTimer) m_bHoverTimer = FALSE;
    HideTip();
    return;
  }
  POINT pt{};
  int candidate = GetMousePos(&pt) ? HitTest(pt) : -1;
  // A hit beyond the last item counts as no item.
  if (candidate >= GetCount()) candidate = -1;
  if (!fromTimer) {
    if (!m_bHoverTimer && m_hWnd != nullptr && SetTimer(kHoverTimerId, kHoverTimerMs) != 0) {
      m_bHoverTimer = TRUE;
      m_nHoverItem = candidate;
    }
    return;
  }
  if (m_bHoverTimer) KillTimer(kHoverTimerId);
  m_bHoverTimer = FALSE;
  if (candidate < 0) {
    HideTip();
    return;
  }
  // With the label on item 3 and the mouse now on 4, the old label goes and the new one is shown;
  // while the mouse stays on 4 nothing is rebuilt. HideTip resets m_nHoverItem, so the new item is
  // stored after it.
  if (!m_pTip || candidate != m_nHoverItem) {
    HideTip();
    m_nHoverItem = candidate;
    ShowItemTip();
  }
  // The shortest period: the label follows the mouse until it leaves the items.
  if (m_hWnd != nullptr && SetTimer(kHoverTimerId, 0) != 0) m_bHoverTimer = TRUE;
}

void CExplorerTree::ShowTipOver(int item, const std::string& text) {
  RECT row{}, textRect{};
  if (m_hWnd == nullptr || !GetItemRect(item, &row)) return;
  if (!GetTextRect(item, 0, &textRect)) textRect = row;
  POINT origin{textRect.left, row.top};
  ClientToScreen(&origin);
  // The label starts one pixel right of the text but never left of 4: a text at 2 gives 3 and then
  // 4, a text at 40 gives 41. If that text is 90 wide, the label is 100 wide and ends at 141.
  int left = origin.x;
  if (left < 5) left = 3;
  left += 1;
  const HFONT font = GetItemFont(item);
  const int width = TextExtent(font, text) + 10;
  const RECT screen{left, origin.y, left + width, origin.y + (row.bottom - row.top)};
  m_pTip.reset();
  auto tip = std::make_unique<CPopupLabel>();
  if (!tip->Create(this, screen, text, font)) return;
  // Shown without activation so that the tree keeps the keys; losing them would hide the label at
  // once through WindowProc.
  tip->ShowNoActivate();
  m_pTip = std::move(tip);
}

void CExplorerTree::OnMouseHover(POINT) {
  if (!m_bTipsDisabled) TrackHover(FALSE);
}

// --- In-place edit ---

CTreeInPlaceEdit* CExplorerTree::InPlaceEdit() { return g_edit.get(); }

void CExplorerTree::BeginLabelEdit(int item, int column) {
  // A new edit begins outside the key handling of the previous ones, so their objects can go now.
  g_retired.clear();
  if (m_bHoverTimer) KillTimer(kHoverTimerId);
  m_bHoverTimer = FALSE;
  HideTip();
  // Labels stay off for the whole edit. Every way out of it, the early returns below included,
  // must turn them on again.
  m_bTipsDisabled = TRUE;

  // The item is remembered by position and also by model, level and data, because its position can
  // change while the edit is open; EditedItemHolds finds it again from these.
  m_nEditItem = item;
  m_nEditCol = column;
  m_pEditModel = GetModelOfItem(item);
  m_nEditLevel = Model().Valid(item) ? GetItemLevel(item) : -1;
  m_nEditData = Model().Valid(item) ? GetItemData(item) : kNoObjectData;
  EnsureVisible(item);
  RECT r{};
  if (!GetTextRect(item, column, &r)) {
    // No edit: the hover label comes back rather than staying off until
    // the next rebuild.
    m_bTipsDisabled = FALSE;
    return;
  }
  m_nSavedXOffset = GetXOffset();
  // Scrolls sideways so that the text starts 32 pixels from the left edge: with offset 50 and the
  // text at 200 the new offset is 218, which moves the text by 168 to 32. The rectangle is then
  // stale and is fetched again below.
  SetXOffset(GetXOffset() + r.left - 32);
  RecalcLayout();
  UpdateWindow();
  if (!GetTextRect(item, column, &r)) {
    SetXOffset(m_nSavedXOffset);
    m_bTipsDisabled = FALSE;
    return;
  }
  RECT client{};
  GetClientRect(&client);
  // An empty or short text still gets room to type in.
  constexpr LONG kMinEditWidth = 100;
  // The edit is at least 100 wide where the tree has room. In a tree 220 wide with the text from
  // 32 to 60, it ends at 132; a text reaching to 300 is cut at 220.
  const LONG right =
      std::max(std::min(r.right, client.right), std::min(client.right, r.left + kMinEditWidth));
  const RECT editRect{r.left, r.top - 1, right, r.bottom + 1};

  if (g_edit) CancelLabelEdit();  // one edit in the whole program
  auto edit = std::make_unique<CTreeInPlaceEdit>();
  if (!edit->Create("", WS_CHILD | ES_AUTOHSCROLL, editRect, this, kInPlaceEditId)) {
    SetXOffset(m_nSavedXOffset);
    m_bTipsDisabled = FALSE;
    return;
  }
  edit->SetTree(this);
  g_edit = std::move(edit);

  g_edit->SetFont(GetItemFont(item));
  BOOL supplied = TRUE;
  char* text = GetEditText(&supplied);
  // The tree can refuse the edit by clearing `supplied`. Whatever text comes back belongs to this
  // method and is freed on both paths; a null text with `supplied` set starts an empty edit.
  if (!supplied) {
    if (text) farzfree(text);
    CancelLabelEdit();
    return;
  }
  g_edit->SetText(text ? text : "");
  if (text) farzfree(text);
  // All of the text is selected, so typing replaces the name.
  g_edit->SetSel(0, -1);
  g_edit->BringWindowToTop();
  g_edit->ShowWindow(SW_SHOW);
  g_edit->SetFocus();
}

void CExplorerTree::DestroyInPlaceEdit() {
  if (!g_edit) return;
  // g_edit is emptied first, so code that runs during the teardown finds no edit open. The window
  // is destroyed later and the object parked, as the edit may be the caller.
  std::unique_ptr<CTreeInPlaceEdit> edit = std::move(g_edit);
  edit->SetTree(nullptr);
  if (edit->GetSafeHwnd() != nullptr) edit->DestroyWindowLater();
  g_retired.push_back(std::move(edit));
}

void CExplorerTree::CancelLabelEdit() {
  if (!g_edit) return;
  // Read before DestroyInPlaceEdit clears the edit's tree. The owner may be another tree than this
  // one, and it is the owner's scroll offset, focus and labels that are put back.
  CExplorerTree* owner = g_edit->Tree();
  DestroyInPlaceEdit();
  CExplorerTree* tree = owner ? owner : this;
  tree->SetXOffset(tree->m_nSavedXOffset);
  tree->Invalidate();
  tree->SetFocus();
  tree->EnableTips(TRUE);
}

void CExplorerTree::CancelEditForRefill() {
  // Unlike CancelLabelEdit this leaves another tree's edit alone, so refilling one tree does not
  // disturb typing in the other.
  if (!g_edit || g_edit->Tree() != this) return;
  // Asked while the edit still exists. The tree takes the focus only if its edit had it, so a
  // refill in the background does not pull the keys away from elsewhere.
  const bool hadKeys = g_edit->m_hWnd != nullptr && ::GetFocus() == g_edit->m_hWnd;
  DestroyInPlaceEdit();
  SetXOffset(m_nSavedXOffset);
  Invalidate();
  EnableTips(TRUE);
  if (hadKeys) SetFocus();
}

BOOL CExplorerTree::EditedItemHolds() {
  // No model was found for the item when the edit began, so there is nothing to look for.
  if (m_pEditModel == nullptr) return FALSE;
  const auto same = [this](int item) {
    return Model().Valid(item) && GetItemLevel(item) == m_nEditLevel &&
           GetModelOfItem(item) == m_pEditModel &&
           (m_nEditLevel == 0 || GetItemData(item) == m_nEditData);
  };
  // The old position is tried first. If two rows were inserted above an item edited at 7, row 7 no
  // longer matches, the scan finds it at 9, and m_nEditItem becomes 9.
  if (same(m_nEditItem)) return TRUE;
  const int n = GetCount();
  for (int i = 0; i < n; ++i) {
    if (!same(i)) continue;
    m_nEditItem = i;
    return TRUE;
  }
  return FALSE;
}

void CExplorerTree::EndEditForLostFocus() {
  if (!g_edit || g_edit->Tree() != this) return;
  // Noted before the commit, because ending the edit gives the focus to the tree; it goes back to
  // this window at the end.
  const HWND focus = ::GetFocus();
  // The item the user highlighted meanwhile, found again by its object:
  // applying the name can put items in again.
  const int selected = GetSelection();
  const bool moved = Model().Valid(selected) && selected != m_nEditItem;
  sModel* selectedModel = moved ? GetModelOfItem(selected) : nullptr;
  const int selectedLevel = moved ? GetItemLevel(selected) : -1;
  const LONG selectedData = moved ? GetItemData(selected) : kNoObjectData;
  CommitLabelEdit();
  // A name refused there (its message said) is dropped, not left open away
  // from the keys.
  if (g_edit && g_edit->Tree() == this) CancelLabelEdit();
  // FinishLabelEdit highlights the renamed item, so the user's later choice is set again here. If
  // its object is gone, the highlight stays as the commit left it.
  if (moved) {
    const int n = GetCount();
    for (int i = 0; i < n; ++i) {
      if (GetItemLevel(i) == selectedLevel && GetModelOfItem(i) == selectedModel &&
          (selectedLevel == 0 || GetItemData(i) == selectedData)) {
        SetSelection(i);
        break;
      }
    }
  }
  // The window may have been destroyed by what the commit did, so it is checked first.
  if (focus != nullptr && ::IsWindow(focus) && ::GetFocus() != focus) ::SetFocus(focus);
}

void CExplorerTree::FinishLabelEdit() {
  DestroyInPlaceEdit();
  SetXOffset(m_nSavedXOffset);
  Invalidate();
  // The position is checked because the item may no longer be there after the name was applied.
  if (Model().Valid(m_nEditItem)) SetSelection(m_nEditItem);
  EnableTips(TRUE);
  SetFocus();
}

// --- Rules ---

void CExplorerTree::OnSelectionChanged(int item) {
  // The highlighted item and the current item can differ for a moment; this method settles it by
  // opening the highlighted item or moving the highlight back.
  const int current = GetCurrentItem();
  // Group headers cannot stay highlighted; the highlight returns to the current item.
  if (Model().Valid(item) && IsGroupHeaderData(GetItemData(item))) {
    SetSelection(current);
    m_bFollowSel = FALSE;
    return;
  }
  const int selected = GetSelection();
  if (selected != current) {
    // A step to the row right after the current one opens it if either row is a model: from 4 to 5
    // with 5 a model, for example. With no current item, only row 0 counts as the next.
    const bool next = current >= 0 ? selected == current + 1 : selected == 0;
    const bool levelZero =
        GetItemLevel(selected) == 0 || (current >= 0 && GetItemLevel(current) == 0);
    if (next && levelZero) {
      OpenItem(selected);
    } else if (m_bFollowSel) {
      OpenItem(selected);
    } else {
      SetSelection(current);
    }
  }
  // The permission set by an arrow key holds for one selection change only.
  m_bFollowSel = FALSE;
}

void CExplorerTree::OnPictureClick(int item) {
  if (!Model().Valid(item)) return;
  if (IsGroupHeaderData(GetItemData(item))) {
    SetSelection(GetCurrentItem());
    return;
  }
  // Clicking the current item's picture opens nothing again; it only records the second click.
  if (item == GetCurrentItem()) {
    m_bSecondClick = TRUE;
  } else {
    OpenItem(item);
    m_bSecondClick = FALSE;
  }
}

void CExplorerTree::OnExpandButton(int item, BOOL ctrl) {
  if (!Model().Valid(item) || !Model().HasChildren(item)) return;
  const int sel = GetSelection();
  // An item with the highlight somewhere below it is neither collapsed nor expanded, so the
  // highlighted row is not hidden: with row 6 highlighted under row 4, the button of 4 does
  // nothing.
  if (sel >= 0 && Model().IsAncestor(item, sel)) return;
  Expand(item, !IsExpanded(item), ctrl != FALSE);
}

BOOL CExplorerTree::OnTreeKeyDown(UINT key, BOOL ctrl, int item) {
  // A key typed in the tree puts the hover label away until the mouse moves.
  if (m_bHoverTimer) KillTimer(kHoverTimerId);
  m_bHoverTimer = FALSE;
  HideTip();
  // While an edit is open the tree swallows the keys that reach it, so none of them moves the
  // highlight or deletes an item.
  if (LabelEditActive()) return TRUE;
  switch (key) {
    case VK_UP:
    case VK_DOWN:
      // FALSE lets the tree control move the highlight itself; the flag then makes
      // OnSelectionChanged open the item reached and not turn back.
      m_bFollowSel = TRUE;
      return FALSE;
    case VK_LEFT:
    case VK_RIGHT:
      // Turning labels off hides the one shown, which sits at a fixed place on the screen and
      // would no longer match its text after the scroll.
      EnableTips(FALSE);
      ScrollHorz(key == VK_LEFT ? -1 : 1);
      EnableTips(TRUE);
      return TRUE;
    case VK_F2:
      // Sent as a command so that F2 takes the same path as the command with that number.
      SendMessage(WM_COMMAND, NumberOf(kF2Command), 0);
      return TRUE;
    case VK_DELETE:
      DeleteShownItem(item, ctrl);
      return TRUE;
    case VK_SPACE:
      OnPictureClick(item);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CExplorerTree::HandleBaseEvent(const TreeEvent& e) {
  switch (e.code) {
    case TreeNotify::kSelChange:
      OnSelectionChanged(e.item);
      return TRUE;
    case TreeNotify::kButtonClick:
    case TreeNotify::kButtonDblClick:
      OnExpandButton(e.item, e.ctrl ? TRUE : FALSE);
      return TRUE;
    case TreeNotify::kCancelEdit:
      CancelLabelEdit();
      return TRUE;
    case TreeNotify::kKeyDown:
      // The key's own answer is passed on, so arrow keys up and down still reach the control.
      return OnTreeKeyDown(e.key, e.ctrl ? TRUE : FALSE, e.item);
    // Codes not listed, such as clicks on text, come back FALSE and are open to other handling.
    default:
      return FALSE;
  }
}

BOOL CExplorerTree::OnTreeEvent(const TreeEvent& e) { return HandleBaseEvent(e); }

LRESULT CExplorerTree::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The hover timer's ticks end here and do not reach the base class, even when labels are off.
  if (message == WM_TIMER && wParam == kHoverTimerId) {
    if (!m_bTipsDisabled) TrackHover(TRUE);
    return 0;
  }
  // The label goes with the tree's focus: a command that takes the focus
  // elsewhere (Ctrl+N's new window) leaves no label of this tree behind.
  if (message == WM_KILLFOCUS) HideTip();
  return CSftTree::WindowProc(message, wParam, lParam);
}
