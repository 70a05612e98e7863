#pragma once
// The list-box editor: a dialog's list box made into an editable list with
// a header (the editor's window text and the New, Delete, Move Up and Move
// Down buttons) above it. Items are edited in place (double click, F2 or
// Enter; Enter keeps the text, Escape drops it, leaving the field keeps it);
// New (Insert) starts a new item before the trailing empty row, Delete
// (Delete) removes the selected item, Move Up and Move Down (Alt+Up,
// Alt+Down) move it, never past the trailing row.
//
// Derived editors judge every change through the hooks, called in this
// order of declaration; the item in the list already shows the new text when
// the edited and added hooks run, and they may put back or remove it. A
// delete runs the delete request, then the about-to-be-deleted hook; either
// answering FALSE keeps the item.
#include <array>
#include <memory>
#include <string>

#include "platform/qt/qt_controls.h"
#include "platform_ui_export.h"

// Style flags of the editor.
inline constexpr DWORD LBE_AUTOEDIT = 0x0002;      // double click, F2 and Enter edit
inline constexpr DWORD LBE_BUTTONS = 0x0004;       // the four buttons in the header
inline constexpr DWORD LBE_TOOLTIPS = 0x0008;      // with LBE_BUTTONS: tool tips on them
inline constexpr DWORD LBE_SHORTCUTS = 0x0010;     // Insert, Delete, Alt+Up, Alt+Down
inline constexpr DWORD LBE_DELETENEWROW = 0x0040;  // the trailing empty row may be deleted
inline constexpr DWORD LBE_NEWROW = 0x0100;        // a trailing empty row is kept
inline constexpr DWORD LBE_MOVEBUTTONS = 0x0200;   // Move Up and Move Down are offered

class PLATFORM_UI_API SECListBoxEditor : public CListBox {
 public:
  enum Button { kNew = 0, kDelete = 1, kMoveUp = 2, kMoveDown = 3 };

  SECListBoxEditor();
  ~SECListBoxEditor() override;

  // Takes over the parent's list box `listBoxId` with the style flags;
  // FALSE when there is no such list box.
  virtual BOOL Initialize(CWnd* parent, UINT listBoxId, DWORD style);
  // An existing item's text was edited from oldText to newText.
  virtual void OnItemEdited(int index, const std::string& oldText, const std::string& newText);
  // An item made by New got its first text (possibly empty).
  virtual void OnItemAdded(int index, const std::string& text);
  // The item is about to go; FALSE keeps it. The base: TRUE.
  virtual BOOL OnItemDeleting(int index, const std::string& text);
  // Sets up the buttons' tool tips; the base sets none.
  virtual void SetupToolTips();
  // May the item at index be deleted? The base: an index within the list.
  virtual BOOL OnDeleteRequest(int index);

  DWORD GetEditorStyle() const { return editorStyle_; }
  // The header's text.
  void SetText(const std::string& text) override;
  std::string GetText() const override;
  using CListBox::GetText;

  // The user's commands, as the buttons and keys give them.
  void DoNew();
  void DoDelete();
  void DoMoveUp();
  void DoMoveDown();
  // In-place editing of an item; Commit keeps the typed text, Cancel drops it.
  BOOL StartEditing(int index);
  void CommitEditing();
  void CancelEditing();
  BOOL IsEditing() const;
  // The field of the item being edited (null when none).
  QWidget* EditField() const;
  QWidget* ButtonWidget(Button button) const;

  // Tool tips: a tool of that id over a button (an earlier tool of the id
  // is removed first), shown once the tool tips are active.
  void AddButtonToolTip(UINT toolId, Button button, const std::string& text);
  void ActivateToolTips(BOOL active);
  // The tool tip a button shows now (empty: none).
  std::string ButtonToolTip(Button button) const;

  // The item's text replaced, its item data kept.
  void SetItemText(int index, const std::string& text);
  std::string GetItemText(int index) const;
  // Another item (not `index`) whose text equals `text` ignoring case; -1 none.
  int FindOtherItem(int index, const std::string& text) const;
  // The trailing empty row (-1 when there is none).
  int NewRowIndex() const;

 private:
  struct Impl;
  void EnsureNewRow();
  void FinishEditing(bool keep);
  void Relayout();
  std::unique_ptr<Impl> impl_;
  DWORD editorStyle_ = 0;
};
