#pragma once
// The common base of the model explorer's trees (the activity tree and the
// diagram tree): one level-0 item per open model with everything of that
// model below it, the item pictures, the bold tree font, the hover label on
// timer 14, the program's one in-place edit of an item's text, the keyboard
// rules, the rule that keeps the selection on the current item, lookups of a
// model's items and the rebuild from the open models. What goes into a tree
// and what opening an item does is the derived trees' (nine abstract
// operations).
//
// Item data is 32 bits. A model item's data is the model's key in this tree
// (ModelKey), not the pointer itself, which needs 64 bits here; the other
// items' data belongs to the derived tree, except -1 (no object) and -2 to
// -6 (group headers, never opened and never kept selected).
#include <map>
#include <memory>
#include <string>

#include "platform/core/wintypes.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_sfttree.h"
#include "uiresources/command_ids.h"

struct sModel;

// The in-place edit of the explorer trees: an edit that asks for all keys
// and hands Enter and Tab to its tree's CommitLabelEdit. The keys going to
// another window of the program (a click on the diagram, on the tree or on
// another item) end the edit as Enter does, once the mouse is let go: a
// refusal's message box never comes up while a press holds the mouse. A
// menu, a box or another program taking the keys for a while leaves it
// open.
class CExplorerTree;
class CTreeInPlaceEdit : public CKeyEdit {
 public:
  CTreeInPlaceEdit() = default;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Enter and Tab commit the edit, Escape cancels it.
  BOOL OnEditKey(UINT key) override;
  // The tree whose CommitLabelEdit Enter and Tab call.
  void SetTree(CExplorerTree* tree) { tree_ = tree; }
  CExplorerTree* Tree() const { return tree_; }

 private:
  CExplorerTree* tree_ = nullptr;
};

namespace pm::shell {

// What the explorer trees ask of the docking explorer that holds them and
// of the main frame.
class ExplorerHost {
 public:
  virtual ~ExplorerHost() = default;
  // Whether the main frame's docking explorer exists.
  virtual bool explorerExists() = 0;
  // Whether its active tab is the activity tree, or the diagram tree.
  virtual bool activityTabActive() = 0;
  virtual bool diagramTabActive() = 0;
};
// Trees outside a docking explorer: none exists and no tab is active.
class NoDockExplorer : public ExplorerHost {
 public:
  bool explorerExists() override { return false; }
  bool activityTabActive() override { return false; }
  bool diagramTabActive() override { return false; }
};
// The caller keeps the host; null puts NoDockExplorer back.
void SetExplorerHost(ExplorerHost* host);
ExplorerHost& CurrentExplorerHost();

// What the explorer trees and the main frame ask of the diagram windows.
class ActiveDiagramHost {
 public:
  virtual ~ActiveDiagramHost() = default;
  // The active diagram window (the MDI child that shows a diagram), which
  // the Delete key sends its commands to; null none.
  virtual HWND activeDiagramWindow() = 0;
  // The pending drawing of the active diagram window cancelled when a tool
  // is chosen or the program is left (cancel_edit and the selection
  // unhighlighted).
  virtual void cancelEdit() = 0;
};
// Without diagram windows: none is active, nothing to cancel.
class NoActiveDiagram : public ActiveDiagramHost {
 public:
  HWND activeDiagramWindow() override { return nullptr; }
  void cancelEdit() override {}
};
// The caller keeps the host; null puts NoActiveDiagram back.
void SetActiveDiagramHost(ActiveDiagramHost* host);
ActiveDiagramHost& CurrentActiveDiagramHost();

// Bitmap numbers of the item pictures by position (0 to 14) and of the
// three default pictures.
inline constexpr int kExplorerPictureCount = 15;
UINT ExplorerPictureBitmap(int position);
inline constexpr UINT kExplorerDefaultBitmaps[3] = {13030, 13031, 13032};

// Item data ranges of the base.
inline constexpr LONG kNoObjectData = -1;
inline bool IsGroupHeaderData(LONG data) { return data <= -2 && data >= -6; }

// The hover label's timer and its first period.
inline constexpr UINT_PTR kHoverTimerId = 14;
inline constexpr UINT kHoverTimerMs = 500;
// The in-place edit's wait, after it lost the keys, for the mouse to be let
// go, and how often it looks.
inline constexpr UINT_PTR kEditLeftTimerId = 15;
inline constexpr UINT kEditLeftPollMs = 30;
// Control id of the in-place edit; command F2 sends to the tree.
inline constexpr UINT kInPlaceEditId = 816;
inline constexpr pm::uiresources::CommandId kF2Command = pm::uiresources::kCmdTreeEditLabel;
// The diagram window's "Cut / De&lete" and "Move / &Rename".
inline constexpr pm::uiresources::CommandId kCutDeleteCommand = pm::uiresources::kCmdEditCutDelete;
inline constexpr pm::uiresources::CommandId kMoveRenameCommand =
    pm::uiresources::kCmdEditMoveRename;

}  // namespace pm::shell

class CExplorerTree : public CSftTree {
 public:
  CExplorerTree();
  ~CExplorerTree() override;

  // --- What every derived tree implements ---
  // Inserts the model's item and everything below it, at the end when
  // append is TRUE, else at position 0.
  virtual void AddModel(sModel* model, BOOL append) = 0;
  // Selects the item of the diagram (index in the model's diagram table);
  // the item or -1.
  virtual int SelectDiagram(sModel* model, int diagram) = 0;
  // Opens or activates what the item stands for; it becomes current.
  virtual void OpenItem(int item) = 0;
  // The Delete key (Ctrl held: the cut that leaves the box) on the item the
  // tree shows selected. The key acts on what the tree shows: a tree whose
  // items do not count as a diagram boxes does nothing.
  virtual void DeleteShownItem(int /*item*/, BOOL /*ctrl*/) {}
  // Shows the hover label of the hovered item.
  virtual void ShowItemTip() = 0;
  // Checks and applies the edit's text and destroys the edit; FALSE when no
  // edit is active or the edit stays open for a correction.
  virtual BOOL EndLabelEdit() = 0;
  // Clears the derived tree's remembered items after a rebuild; enables tips.
  virtual void ResetState() = 0;
  // The starting text of an edit of the edited item (a heap text, freed by
  // the base with farzfree); *supplied FALSE when the item can't be edited.
  virtual char* GetEditText(BOOL* supplied) = 0;
  // The item opened last, -1 none.
  virtual int GetCurrentItem() = 0;
  // Ends the edit through EndLabelEdit and applies the text to the model.
  virtual void CommitLabelEdit() = 0;
  // The edit lost the keys to another window: its text is applied as
  // CommitLabelEdit applies it, to the object the edit began on, and a
  // text refused there (its message said) is dropped; the edit is gone
  // either way. The keys and the highlight stay where the user put them.
  void EndEditForLostFocus();

  // --- Lookups ---
  // The level-0 item of the model, -1 none.
  int FindModelItem(const sModel* model) const;
  // The model of the item and in *data the item's data; for a model item
  // the data of the item right after it when that one is at level 1 or
  // deeper, else -1. Null for an item without model.
  sModel* GetItemModel(int item, LONG* data) const;
  // The model of the item's level-0 ancestor (or of the item itself).
  sModel* GetModelOfItem(int item) const;
  // The font of the item's first cell, or the tree's font.
  HFONT GetItemFont(int item) const;
  // Gives the item's first cell the bold font.
  void SetItemBold(int item);
  // The key a model item carries as data (made on first use), and back.
  LONG ModelKey(sModel* model);
  sModel* ModelFromKey(LONG key) const;
  // Inserts a model item: the text, level 0, the model's key as data, the
  // model picture (6), bold, the model colours. Its position or -1.
  int InsertModelItem(int pos, sModel* model, const std::string& text);

  // --- Models ---
  // The model's item and everything below it go; nothing without an item.
  void RemoveModel(sModel* model);
  // AddModel (append) for every model of gp_modelhead, in list order.
  void AddAllModels();
  // All items again from the open models; selects the current window's
  // diagram; ResetState.
  void Rebuild();

  // --- Hover label ---
  void EnableTips(BOOL enable);
  void HideTip();
  // From a mouse move or from timer 14.
  void TrackHover(BOOL fromTimer);

  // --- In-place edit ---
  void BeginLabelEdit(int item, int column);
  void CancelLabelEdit();
  // Before this tree's items are filled again (a model added, removed or
  // the whole tree rebuilt): its open edit ends, cancelled, since the item
  // it began on may go to another object. The keys go to the tree only when
  // the edit had them.
  void CancelEditForRefill();
  // Whether the edited item still stands for the object the edit began on
  // (the same model, level and data), moving EditedItem to that object's
  // item when the items shifted; FALSE when the object has no item now.
  BOOL EditedItemHolds();
  // The program's one in-place edit, null when none exists.
  static CTreeInPlaceEdit* InPlaceEdit();
  static bool LabelEditActive() { return InPlaceEdit() != nullptr; }
  // Before a save: the open label edit ends and its text is applied, as
  // Enter applies it, so that the file gets the typed name. FALSE when the
  // edit stays open (its text was refused and the user corrects it).
  static BOOL CommitLabelEditBeforeSave();

  // --- Rules the derived trees route the control's notifications to ---
  // The selection changed to `item`.
  void OnSelectionChanged(int item);
  // A click on the item's picture or the Space key.
  void OnPictureClick(int item);
  // A click or double click on the item's expand button (always handled).
  void OnExpandButton(int item, BOOL ctrl);
  // A key pressed; TRUE when the tree's own handling must not follow.
  BOOL OnTreeKeyDown(UINT key, BOOL ctrl, int item);
  // The base's share of the notifications: the selection, the expand
  // button, the cancel request and the keys. FALSE for the others.
  BOOL HandleBaseEvent(const pm::platform::ui::TreeEvent& event);

  // --- State ---
  BOOL TipsEnabled() const { return !m_bTipsDisabled; }
  BOOL HoverTimerRunning() const { return m_bHoverTimer; }
  int HoveredItem() const { return m_nHoverItem; }
  CPopupLabel* TipWindow() const { return m_pTip.get(); }
  BOOL FollowSelection() const { return m_bFollowSel; }
  BOOL SecondClick() const { return m_bSecondClick; }
  int EditedItem() const { return m_nEditItem; }
  int EditedColumn() const { return m_nEditCol; }
  // The item pictures by position (0 to 14) and the default pictures.
  HBITMAP ItemPicture(int position) const;
  HBITMAP DefaultPicture(int which) const;
  HFONT BoldFont() const { return m_hBoldFont; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnTreeEvent(const pm::platform::ui::TreeEvent& event) override;
  void OnMouseHover(POINT pt) override;

 protected:
  // For the derived trees' click rules and their own edits.
  void SetSecondClick(BOOL on) { m_bSecondClick = on; }
  void SetFollowSelection(BOOL on) { m_bFollowSel = on; }
  // Shows the label over the item (client rectangle of its row) with the
  // text in the item's font; the label the derived ShowItemTip makes.
  void ShowTipOver(int item, const std::string& text);
  // Ends the edit window after a successful EndLabelEdit: the edit goes,
  // the accelerators come back, the horizontal offset is restored and
  // repainted, the edited item selected, tips enabled, the focus on the tree.
  void FinishLabelEdit();
  // Destroys the edit window and gives the frame its accelerators back.
  void DestroyInPlaceEdit();

  HBITMAP m_ahDefault[3] = {nullptr, nullptr, nullptr};
  HBITMAP m_ahPictures[pm::shell::kExplorerPictureCount] = {};
  BOOL m_bHoverTimer = FALSE;
  BOOL m_bTipsDisabled = FALSE;
  int m_nHoverItem = -1;
  std::unique_ptr<CPopupLabel> m_pTip;
  BOOL m_bFollowSel = FALSE;
  BOOL m_bSecondClick = FALSE;
  int m_nEditItem = -1;
  int m_nEditCol = 0;
  // The object the edit began on: the edited item's model, level and data.
  sModel* m_pEditModel = nullptr;
  int m_nEditLevel = -1;
  LONG m_nEditData = -1;
  int m_nSavedXOffset = 0;
  HFONT m_hBoldFont = nullptr;

 private:
  std::map<LONG, sModel*> m_models;
  LONG m_nextKey = 1;
};
