#pragma once
// The grid kit's richer cell controls, still without Qt: drop-down combo
// cells (a list of lines with item data), the check-list combo, the spin
// edit, the scrolling multi-line edit, the check box and the date cell. The
// program derives its cells from these and overrides their hooks; the grid
// driver (gridmodel.h) works them as a user does.
#include <string>
#include <vector>

#include "platform/qt/gridmodel.h"

// The list of a drop-down cell: lines with a number of item data each, one
// selected line, and a tick per line for check lists.
class PLATFORM_UI_API CGXListBox {
 public:
  // The new line's position (lines are appended).
  int AddString(const std::string& text);
  void ResetContent() {
    lines_.clear();
    selected_ = -1;
  }
  int GetCount() const { return static_cast<int>(lines_.size()); }
  // LB_ERR (-1) for a line that does not exist.
  int SetItemData(int line, DWORD_PTR data);
  DWORD_PTR GetItemData(int line) const;
  std::string GetText(int line) const;
  // -1 clears the selection; a line beyond the list is refused (-1).
  int SetCurSel(int line);
  int GetCurSel() const { return selected_; }
  // The first line whose text equals `text` ignoring case; -1 when none.
  int FindStringExact(const std::string& text) const;
  void SetCheck(int line, int check);
  int GetCheck(int line) const;
  // A disabled line of a check list keeps its tick: a click does not change
  // it. Lines are enabled when added.
  void Enable(int line, BOOL enable);
  BOOL IsEnabled(int line) const;

 private:
  struct Line {
    std::string text;
    DWORD_PTR data = 0;
    int check = 0;
    bool enabled = true;
  };
  std::vector<Line> lines_;
  int selected_ = -1;
};

// Whether a drop-down list of a combo or check-list cell is open now: the
// frames then keep their non-client activation as it is, so that the list
// that took the activation does not make the frame look inactive.
PLATFORM_UI_API BOOL GXDiscardNcActivate();

// Options of the combo cells.
// A typed text must be the start of one of the lines (ignoring case).
inline constexpr UINT GXCOMBO_TEXTFIT = 0x01;
// The value a line picked in the list gives is its position from 0.
inline constexpr UINT GXCOMBO_ZEROBASED = 0x02;
// With GXCOMBO_ZEROBASED: the cell shows the text of the line its value
// names (a value that names no line is shown as it is).
inline constexpr UINT GXCOMBO_DISPLAYCHOICE = 0x04;

// The choice list of the kit's own fill: the lines of this user attribute
// (separated by line feeds).
inline constexpr WORD GX_IDS_UA_CHOICELIST = 52610;
// Bounds and step of a spin cell (decimal texts; no bound when missing).
inline constexpr WORD GX_IDS_UA_SPINBOUND_MIN = 52611;
inline constexpr WORD GX_IDS_UA_SPINBOUND_MAX = 52612;
inline constexpr WORD GX_IDS_UA_SPINSTEP = 52613;

// A cell with a drop-down list and its arrow button (child 0). The list
// is filled by OnFillDroppedList when it opens; a line picked there is
// stored by OnStoreDroppedList.
class PLATFORM_UI_API CGXComboBox : public CGXEditControl {
 public:
  CGXComboBox(CGXGridCore* grid, UINT id, UINT editId, UINT listId, UINT options);
  ~CGXComboBox() override;

  UINT GetOptions() const { return options_; }
  UINT GetListId() const { return listId_; }
  CGXListBox& List() { return list_; }
  BOOL IsDropped() const { return dropped_; }
  CGXChild* ArrowButton() const { return GetChild(0); }
  // Whether cells that are not the current one draw their buttons (no by
  // default: only the current cell shows them).
  void SetInactiveButtons(BOOL show) { inactiveButtons_ = show != FALSE; }
  BOOL ShowsButtons(ROWCOL row, ROWCOL col) const;

  virtual void OnFillDroppedList(CGXListBox* list);
  virtual void OnStoreDroppedList(CGXListBox* list);

  void ShowDropDown(BOOL show) override;
  void OnInitChildren(ROWCOL row, ROWCOL col, const RECT& rect) override;
  RECT GetTextRect(const RECT& cell, ROWCOL row, ROWCOL col, const CGXStyle* style) const override;
  BOOL LButtonDown(UINT flags, POINT pt) override;
  void OnClickedButton(CGXChild* child) override;
  BOOL ValidateString(const std::string& text) override;
  void Init(ROWCOL row, ROWCOL col) override;

  // Width of the arrow button.
  static constexpr int kButtonWidth = 15;

 protected:
  std::string GetControlText(ROWCOL row, ROWCOL col, const CGXStyle& style) const override;
  // The cell's composed style.
  CGXStyle CellStyle() const;

 private:
  UINT listId_, options_;
  CGXListBox list_;
  bool dropped_ = false;
  bool inactiveButtons_ = false;
};

// The combo cell of a drop-down list window: only lines of the list can be
// chosen, nothing can be typed.
class PLATFORM_UI_API CGXComboBoxWnd : public CGXComboBox {
 public:
  CGXComboBoxWnd(CGXGridCore* grid, UINT id, UINT listId, UINT options);
  BOOL OnChar(char c) override;
};

// A drop-down list of lines with a tick each; the cell's value is the
// ticked lines joined with line feeds. OnCheckChanged is told after the
// user changed a tick in the open list.
class PLATFORM_UI_API CGXCheckListComboBox : public CGXControl {
 public:
  CGXCheckListComboBox(CGXGridCore* grid, UINT id, UINT listId);
  ~CGXCheckListComboBox() override;
  CGXListBox& List() { return list_; }
  UINT GetListId() const { return listId_; }
  BOOL IsDropped() const { return dropped_; }

  virtual void OnFillDroppedList(CGXListBox* list);
  virtual void OnStoreDroppedList(CGXListBox* list);
  // A tick changed in the open list.
  virtual void OnCheckChanged(int line);

  void ShowDropDown(BOOL show) override;
  // Put onto another cell, the list of the cell before is closed without
  // storing (its cell was stored or cancelled already).
  void Init(ROWCOL row, ROWCOL col) override;
  BOOL OnChar(char) override { return FALSE; }
  void OnInitChildren(ROWCOL row, ROWCOL col, const RECT& rect) override;
  RECT GetTextRect(const RECT& cell, ROWCOL row, ROWCOL col, const CGXStyle* style) const override;
  void OnClickedButton(CGXChild* child) override;
  // Changes a tick of the open list as a click does.
  BOOL ToggleCheck(int line);

 private:
  UINT listId_;
  CGXListBox list_;
  bool dropped_ = false;
};

// An edit cell with an up and a down button (children 0 and 1) that step
// a whole number within the bounds of the cell's style.
class PLATFORM_UI_API CGXSpinEdit : public CGXEditControl {
 public:
  CGXSpinEdit(CGXGridCore* grid, UINT id);
  void OnInitChildren(ROWCOL row, ROWCOL col, const RECT& rect) override;
  RECT GetTextRect(const RECT& cell, ROWCOL row, ROWCOL col, const CGXStyle* style) const override;
  void OnClickedButton(CGXChild* child) override;
  // Steps the value up (+1) or down (-1) by the style's step.
  BOOL Spin(int direction);
};

// The multi-line edit cell with a vertical scroll bar when its style asks
// for one; Enter goes into the text where the style allows it.
class PLATFORM_UI_API CGXScrollEdit : public CGXEditControl {
 public:
  CGXScrollEdit(CGXGridCore* grid, UINT id);
  void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) override;
  // Width of the scroll bar drawn in the cell.
  static int ScrollBarWidth();
};

// The check box cell: its value is "1" (ticked) or "0"; a click or the
// space bar changes it and marks the control modified.
class PLATFORM_UI_API CGXCheckBox : public CGXControl {
 public:
  CGXCheckBox(CGXGridCore* grid, UINT id, BOOL threeD);
  BOOL IsThreeD() const { return threeD_; }
  BOOL LButtonUp(POINT pt) override;
  BOOL OnChar(char c) override;
  void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) override;
  BOOL IsChecked() const { return text_ == "1"; }

 private:
  BOOL threeD_;
};

// How the date of a date cell changed.
enum class GXDateChange {
  kTypedIntoField,  // the user typed into one of the date fields
  kPickedOrSet,     // picked from the drop-down calendar, or set by the program
};

// The date cell: its value is an automation date number (days since 30
// December 1899); while it is edited it holds a year, month and day. Each
// change is told to OnDateChanged, then the date check (CheckDate) runs.
class PLATFORM_UI_API CGXDateTimeCtrl : public CGXControl {
 public:
  CGXDateTimeCtrl(CGXGridCore* grid, UINT id);

  void Init(ROWCOL row, ROWCOL col) override;
  // A typed text that is a date (month/day/year, or 6 or 8 digits) gives
  // the date; any other typed text is kept as the cell's value, for its
  // check to refuse. Nothing typed: the date being edited.
  BOOL Store() override;
  // Digits and date separators are typed into a text of their own, shown
  // while the cell is edited; the first one replaces the date shown.
  BOOL OnChar(char c) override;
  BOOL OnCancelEditing() override;
  BOOL OnDeleteCell() override;

  // A typed date: month, day and year separated by '/', '-' or '.', or
  // mmddyy / mmddyyyy. Two-digit years above 50 are 19xx, others 20xx.
  // FALSE for a text that names no day of the calendar.
  static BOOL ParseTypedDate(const std::string& text, int& year, int& month, int& day);
  // Whether a text is being typed, and whether it is one a store takes (a
  // date, or nothing); TRUE when nothing is typed.
  BOOL IsTypedTextADate() const;

  // The date being edited; FALSE when the cell holds none.
  BOOL GetDate(int& year, int& month, int& day) const;
  // Sets the date as the program does (a change of the second kind).
  void SetDate(int year, int month, int day);
  // A change made by the user of either kind.
  void ChangeDate(int year, int month, int day, GXDateChange how);

  virtual void OnDateChanged(GXDateChange how);
  virtual void CheckDate();

  static double DateToNumber(int year, int month, int day);
  static void NumberToDate(double number, int& year, int& month, int& day);

 protected:
  std::string GetControlText(ROWCOL row, ROWCOL col, const CGXStyle& style) const override;

 private:
  void Put(int year, int month, int day);
  bool typing_ = false;
  std::string typed_;
  bool hasDate_ = false;
  int year_ = 0, month_ = 0, day_ = 0;
};
