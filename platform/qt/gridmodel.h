#pragma once
// The grid kit without Qt: a grid core of rows and columns whose cells hold
// styles, the cell controls that edit them, and a driver that works a grid as
// a user would (activate a cell, type, Delete, Tab, paste, click a button).
//
// Row 0 holds the column headers and column 0 the row headers; data rows and
// columns count from 1. Cells without a style of their own compose from the
// standard style, then the header style (row 0 or column 0), then the cell's
// stored style. The Qt view (qt_grid.h) only paints through the device-
// context layer and forwards input to the driver, so everything a grid does
// is testable headless.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform_ui_export.h"

class CWnd;
class CGXGridCore;
class CPrintInfo;

using ROWCOL = DWORD;

// How a style is stored over another.
enum GXModifyType {
  gxOverride = 0,  // the attributes the new style carries replace the old ones
  gxApplyNew = 1,  // only attributes the old style lacks are taken
  gxCopy = 2,      // the new style replaces the old one whole
};

// Flags of SetCurrentCell and the style stores. The grids of the program
// pass 10 (scroll into view, update now) and 26 (also: no notification of
// the move).
inline constexpr UINT GX_SCROLLINVIEW = 0x02;
inline constexpr UINT GX_UPDATENOW = 0x08;
inline constexpr UINT GX_NOMOVENOTIFY = 0x10;
inline constexpr UINT GX_SMART = GX_SCROLLINVIEW | GX_UPDATENOW;

// Scroll bars of SetScrollBarMode.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_BOTH = 3;

// What a command is run as: done by the user or the program, or replayed
// by undo or redo.
enum GXCmdType { gxDo = 0, gxUndo = 1, gxRedo = 2 };

// Alignments of a cell's text.
enum GXAlign { gxAlignLeft = 0, gxAlignCenter = 1, gxAlignRight = 2 };
enum GXVAlign { gxAlignTop = 0, gxAlignVCenter = 1, gxAlignBottom = 2 };

// Control ids of the kit's own controls: the edit cell, the header cell and
// the push button of a cell.
inline constexpr WORD GX_IDS_CTRL_EDIT = 52512;
inline constexpr WORD GX_IDS_CTRL_HEADER = 52513;
inline constexpr WORD GX_IDS_CTRL_PUSHBTN = 52515;

// A cell style: every attribute is either carried (set) or not, so that
// styles compose.
class PLATFORM_UI_API CGXStyle {
 public:
  CGXStyle& SetControl(WORD id);
  bool GetIncludeControl() const { return control_.has_value(); }
  WORD GetControl() const { return control_.value_or(GX_IDS_CTRL_EDIT); }

  // A text value; SetValue with a number also marks the value numeric.
  CGXStyle& SetValue(const std::string& text);
  CGXStyle& SetValue(long number);
  CGXStyle& SetNumericValue(const std::string& text);
  bool GetIncludeValue() const { return value_.has_value(); }
  const std::string& GetValue() const;
  bool IsNumericValue() const { return numeric_.value_or(false); }

  CGXStyle& SetItemDataPtr(void* data);
  bool GetIncludeItemDataPtr() const { return itemData_.has_value(); }
  void* GetItemDataPtr() const { return itemData_.value_or(nullptr); }
  // The item data word holding a number instead of a pointer (the two
  // replace each other).
  CGXStyle& SetItemDataNumber(LONG number);
  bool GetIncludeItemDataNumber() const { return itemNumber_.has_value(); }
  LONG GetItemDataNumber() const { return itemNumber_.value_or(0); }

  CGXStyle& SetReadOnly(BOOL on);
  BOOL GetReadOnly() const { return readOnly_.value_or(FALSE); }
  bool GetIncludeReadOnly() const { return readOnly_.has_value(); }
  CGXStyle& SetEnabled(BOOL on);
  BOOL GetEnabled() const { return enabled_.value_or(TRUE); }
  bool GetIncludeEnabled() const { return enabled_.has_value(); }
  CGXStyle& SetAutoSize(BOOL on);
  BOOL GetAutoSize() const { return autoSize_.value_or(FALSE); }
  bool GetIncludeAutoSize() const { return autoSize_.has_value(); }
  CGXStyle& SetAllowEnter(BOOL on);
  BOOL GetAllowEnter() const { return allowEnter_.value_or(FALSE); }
  bool GetIncludeAllowEnter() const { return allowEnter_.has_value(); }
  CGXStyle& SetWrapText(BOOL on);
  BOOL GetWrapText() const { return wrap_.value_or(FALSE); }
  bool GetIncludeWrapText() const { return wrap_.has_value(); }
  CGXStyle& SetHorizontalAlignment(GXAlign a);
  GXAlign GetHorizontalAlignment() const { return hAlign_.value_or(gxAlignLeft); }
  CGXStyle& SetVerticalAlignment(GXVAlign a);
  GXVAlign GetVerticalAlignment() const { return vAlign_.value_or(gxAlignTop); }
  bool GetIncludeVerticalAlignment() const { return vAlign_.has_value(); }
  // 0: no limit.
  CGXStyle& SetMaxLength(int length);
  int GetMaxLength() const { return maxLength_.value_or(0); }
  bool GetIncludeMaxLength() const { return maxLength_.has_value(); }
  // A vertical scroll bar inside the cell (multi-line edits).
  CGXStyle& SetVerticalScrollBar(BOOL on);
  BOOL GetVerticalScrollBar() const { return vScroll_.value_or(FALSE); }
  CGXStyle& SetFont(const LOGFONT& font);
  bool GetIncludeFont() const { return font_.has_value(); }
  // The carried font, or a zero LOGFONT.
  LOGFONT GetFont() const;

  // Numbered user attributes: texts kept by number.
  CGXStyle& SetUserAttribute(WORD id, const std::string& text);
  bool GetIncludeUserAttribute(WORD id) const { return user_.count(id) != 0; }
  // The empty text when the attribute is not carried.
  const std::string& GetUserAttribute(WORD id) const;
  const std::map<WORD, std::string>& UserAttributes() const { return user_; }

  // Takes over the attributes of `source` as `mode` says.
  void ChangeStyle(const CGXStyle& source, GXModifyType mode);

  // The cell's background colour.
  CGXStyle& SetInterior(COLORREF color);
  bool GetIncludeInterior() const { return interior_.has_value(); }
  COLORREF GetInterior() const { return interior_.value_or(RGB(255, 255, 255)); }
  // A border of the cell: side 0 top, 1 left, 2 bottom, 3 right, drawn with
  // a pen of the given style, width and colour.
  struct Pen {
    int style = 0;
    int width = 1;
    COLORREF color = 0;
  };
  CGXStyle& SetBorders(int side, const Pen& pen);
  bool GetIncludeBorders(int side) const;
  Pen GetBorders(int side) const;
  // Carries nothing afterwards.
  void Free();
  bool IsEmpty() const;

 private:
  std::optional<WORD> control_;
  std::optional<std::string> value_;
  std::optional<bool> numeric_;
  std::optional<void*> itemData_;
  std::optional<LONG> itemNumber_;
  std::optional<BOOL> readOnly_, enabled_, autoSize_, allowEnter_, wrap_, vScroll_;
  std::optional<GXAlign> hAlign_;
  std::optional<GXVAlign> vAlign_;
  std::optional<int> maxLength_;
  std::optional<LOGFONT> font_;
  std::map<WORD, std::string> user_;
  std::optional<COLORREF> interior_;
  std::optional<Pen> borders_[4];
};

// The user attributes a grid knows, each with the style (usually only a
// control) it was registered with, in registration order.
class PLATFORM_UI_API CGXStylesMap {
 public:
  void RegisterUserAttribute(WORD id, const CGXStyle& style);
  bool IsUserAttributeRegistered(WORD id) const;
  // The style registered with the attribute, null when unknown.
  const CGXStyle* UserAttributeStyle(WORD id) const;
  std::vector<WORD> RegisteredUserAttributes() const;

 private:
  std::vector<std::pair<WORD, CGXStyle>> attributes_;
};

class CGXControl;

// A style's font (when it has one) selected into a context until Release
// or the end of the scope.
class PLATFORM_UI_API CGXStyleFont {
 public:
  CGXStyleFont(HDC dc, const CGXStyle& style);
  ~CGXStyleFont() { Release(); }
  CGXStyleFont(const CGXStyleFont&) = delete;
  CGXStyleFont& operator=(const CGXStyleFont&) = delete;
  void Release();

 private:
  HDC dc_;
  HFONT font_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// A child of a cell control (a push button in the cell).
class PLATFORM_UI_API CGXChild {
 public:
  CGXChild(CGXControl* parent, std::string text);
  virtual ~CGXChild();
  CGXControl* Parent() const { return parent_; }
  const std::string& GetText() const { return text_; }
  // The child's rectangle inside the cell, set when the cell is drawn or
  // laid out.
  RECT GetRect() const { return rect_; }
  void SetRect(const RECT& rect) { rect_ = rect; }
  virtual void Draw(HDC dc, BOOL active);
  // A click on the child: tells the parent control.
  virtual void OnClick();

 private:
  CGXControl* parent_;
  std::string text_;
  RECT rect_{};
};

class PLATFORM_UI_API CGXButton : public CGXChild {
 public:
  using CGXChild::CGXChild;
  void Draw(HDC dc, BOOL active) override;
};

// A cell control: draws cells of its id and edits the current cell. The grid
// moves the control onto a cell with Init; every hook is virtual so that the
// program's cells override what they need.
class PLATFORM_UI_API CGXControl {
 public:
  CGXControl(CGXGridCore* grid, UINT id);
  CGXControl(const CGXControl&) = delete;
  CGXControl& operator=(const CGXControl&) = delete;
  virtual ~CGXControl();

  UINT GetID() const { return id_; }
  CGXGridCore* Grid() const { return grid_; }
  ROWCOL GetRow() const { return row_; }
  ROWCOL GetCol() const { return col_; }

  // The control is put onto a cell: loads its text from the cell's value.
  virtual void Init(ROWCOL row, ROWCOL col);
  // Editing text of the active control (the cell value when inactive).
  virtual BOOL GetValue(std::string& text) const;
  virtual void SetValue(const std::string& text);
  virtual BOOL GetModify() const { return modified_; }
  virtual void SetModify(BOOL modified) { modified_ = modified != FALSE; }
  virtual BOOL IsActive() const { return active_; }
  virtual void SetActive(BOOL active) { active_ = active != FALSE; }
  // The value given to the cell; FALSE keeps the cell as it was.
  virtual BOOL Store();
  virtual BOOL OnValidate();
  virtual BOOL OnStartEditing();
  virtual void OnModifyCell();
  virtual BOOL OnEndEditing();
  virtual BOOL OnCancelEditing();
  // Character input; FALSE when the control did not take it.
  virtual BOOL OnChar(char c);
  // A caret key (GX_VK_HOME, GX_VK_END, GX_VK_LEFT, GX_VK_RIGHT, or 'A'
  // with Ctrl for select all) while the control edits; FALSE leaves the key
  // to the grid, which moves the current cell. The base takes none.
  virtual BOOL OnEditKey(UINT key, bool shift, bool ctrl);
  // Delete key on the cell: clears the value. FALSE when read-only.
  virtual BOOL OnDeleteCell();
  virtual BOOL Paste(const std::string& text);
  virtual void OnClickedButton(CGXChild* child);
  // What a click on the cell does before editing: TRUE when handled.
  virtual BOOL LButtonUp(POINT pt);
  // The mouse pressed, double-clicked or right-pressed in the cell (points
  // relative to the cell); TRUE when handled. The base answers FALSE.
  virtual BOOL LButtonDown(UINT flags, POINT pt);
  virtual BOOL LButtonDblClk(UINT flags, POINT pt);
  virtual BOOL RButtonDown(UINT flags, POINT pt);
  virtual void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style);
  // The text `Draw` shows in a cell rectangle on dc: the cell's text, but a
  // number too wide for a single-line cell without its padding blanks, or
  // as "#" across the cell when even that does not fit (a number cut at the
  // cell's edge would read as another number).
  std::string DrawnText(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style);
  // Data the control holds for the cell it is on (null in the base).
  virtual void* GetDataPtr() const { return nullptr; }

  // The rectangle the text is drawn in for a cell rectangle (the base: the
  // whole cell; drawing insets it by a small margin).
  virtual RECT GetTextRect(const RECT& cell, ROWCOL row, ROWCOL col, const CGXStyle* style) const;
  // A preferred size with the control's borders added (the base adds none).
  virtual SIZE AddBorders(SIZE size, const CGXStyle& style) const;
  // Whether the text may spill into empty cells beside it. The kit's
  // drawing clips every text to its cell whatever this answers.
  virtual BOOL CanFloatCell(ROWCOL row, ROWCOL col, const CGXStyle& style) const;
  // Places the children for a cell rectangle (before drawing and before a
  // click is tested); the base leaves them where they are.
  virtual void OnInitChildren(ROWCOL row, ROWCOL col, const RECT& rect);
  // May the editing text become `text` (typed or pasted)? The base: yes.
  virtual BOOL ValidateString(const std::string& text);
  // Asked for every style stored into a cell of this control; the base
  // stores it (StoreStyleRowCol) and answers TRUE.
  virtual BOOL StoreStyle(ROWCOL row, ROWCOL col, const CGXStyle* style, GXModifyType mode,
                          int type, const CGXStyle* oldStyle);
  // Activation of the control's own window part (a drop-down list): TRUE
  // shows it, FALSE hides it. The base has none.
  virtual void ShowDropDown(BOOL show);
  // The editing text without changing the value (the edit window's text).
  virtual void SetCurrentText(const std::string& text) { text_ = text; }
  virtual std::string GetCurrentText() const { return text_; }
  // Whether the control was put onto a cell (Init) at all.
  BOOL IsInit() const { return initialised_; }
  // The text drawn for a style of a cell.
  std::string TextForStyle(ROWCOL row, ROWCOL col, const CGXStyle& style) const {
    return GetControlText(row, col, style);
  }

  void AddChild(std::unique_ptr<CGXChild> child);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  CGXChild* GetChild(int index) const;

 protected:
  // The text drawn for a composed style.
  virtual std::string GetControlText(ROWCOL row, ROWCOL col, const CGXStyle& style) const;
  std::string text_;

 private:
  CGXGridCore* grid_;
  UINT id_;
  ROWCOL row_ = 0, col_ = 0;
  bool active_ = false;
  bool modified_ = false;
  bool initialised_ = false;
  std::vector<std::unique_ptr<CGXChild>> children_;
};

// The single-line edit cell.
class PLATFORM_UI_API CGXEditControl : public CGXControl {
 public:
  CGXEditControl(CGXGridCore* grid, UINT id);
  BOOL OnChar(char c) override;
  void Init(ROWCOL row, ROWCOL col) override;
  // The selected characters of the editing text, [start, end) (start ==
  // end: none); a typed character replaces them. -1 as end: to the end.
  // The caret stands at `end`; Shift with a caret key keeps `start`.
  void SetSel(int start, int end);
  void GetSel(int& start, int& end) const;
  int GetCaret() const { return static_cast<int>(caret_); }
  // A text set or pasted whole leaves the caret at its end.
  void SetValue(const std::string& text) override;
  void SetCurrentText(const std::string& text) override;
  BOOL Paste(const std::string& text) override;
  BOOL OnEditKey(UINT key, bool shift, bool ctrl) override;
  // While editing: the text with its selection and the caret.
  void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) override;

 private:
  void DrawEditing(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style);
  // The selection is [min(anchor, caret), max(anchor, caret)).
  std::size_t anchor_ = 0, caret_ = 0;
};

// The header cell: raised, bold text from the header style.
class PLATFORM_UI_API CGXHeader : public CGXControl {
 public:
  CGXHeader(CGXGridCore* grid, UINT id);
  void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) override;
  BOOL OnChar(char) override { return FALSE; }
};

// A cell showing one push button; its click is the control's button hook.
class PLATFORM_UI_API CGXPushbutton : public CGXControl {
 public:
  CGXPushbutton(CGXGridCore* grid, UINT id);
  BOOL OnChar(char) override { return FALSE; }
  void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) override;
};

// The static-text cell: shows its value and never edits it (typing,
// Delete and paste are refused).
inline constexpr WORD GX_IDS_CTRL_STATIC = 52516;
class PLATFORM_UI_API CGXStatic : public CGXControl {
 public:
  CGXStatic(CGXGridCore* grid, UINT id);
  BOOL OnChar(char) override { return FALSE; }
  BOOL OnDeleteCell() override { return FALSE; }
  BOOL Paste(const std::string&) override { return FALSE; }
};

// A block of cells, top-left to bottom-right inclusive.
struct CGXRange {
  ROWCOL top = 0, left = 0, bottom = 0, right = 0;
  ROWCOL GetHeight() const { return bottom >= top ? bottom - top + 1 : 0; }
  ROWCOL GetWidth() const { return right >= left ? right - left + 1 : 0; }
  bool IsCellInRange(ROWCOL row, ROWCOL col) const {
    return row >= top && row <= bottom && col >= left && col <= right;
  }
};
using CGXRangeList = std::vector<CGXRange>;

// The grid core.
class PLATFORM_UI_API CGXGridCore {
 public:
  // `wnd` is the grid's window (null for a headless grid).
  explicit CGXGridCore(CWnd* wnd = nullptr);
  CGXGridCore(const CGXGridCore&) = delete;
  CGXGridCore& operator=(const CGXGridCore&) = delete;
  virtual ~CGXGridCore();

  CWnd* GridWnd() const { return wnd_; }

  // Runs OnGridInitialUpdate once; later calls do nothing.
  void Initialize();
  bool IsInitialized() const { return initialized_; }
  virtual void OnGridInitialUpdate();
  // Shows or hides a scroll bar of the grid window (SB_HORZ, SB_VERT, SB_BOTH).
  virtual void SetScrollBarMode(int bar, BOOL show);
  BOOL IsScrollBarShown(int bar) const;

  // --- size ---
  ROWCOL GetRowCount() const { return static_cast<ROWCOL>(rows_.size() - 1); }
  ROWCOL GetColCount() const { return colCount_; }
  BOOL SetRowCount(ROWCOL rows);
  BOOL SetColCount(ROWCOL cols);
  // Inserts `count` empty rows before `row` (GetRowCount() + 1 appends).
  // With `heights`, the inserted rows get those heights (one per row).
  virtual BOOL InsertRows(ROWCOL row, ROWCOL count, const int* heights = nullptr);
  BOOL RemoveRows(ROWCOL from, ROWCOL to);

  // --- heights and widths (0 hides the row or column in drawing) ---
  int GetRowHeight(ROWCOL row) const;
  BOOL SetRowHeight(ROWCOL from, ROWCOL to, int height);
  int GetColWidth(ROWCOL col) const;
  BOOL SetColWidth(ROWCOL from, ROWCOL to, int width);
  int GetDefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(int h) { defaultRowHeight_ = h; }
  int GetDefaultColWidth() const { return defaultColWidth_; }
  void SetDefaultColWidth(int w) { defaultColWidth_ = w; }
  // Told after a height or width changed through the setters above.
  virtual void OnChangedRowHeight(ROWCOL from, ROWCOL to);
  virtual void OnChangedColWidth(ROWCOL from, ROWCOL to);

  // --- hidden rows and columns (row 0 / column 0: the headers) ---
  BOOL HideRows(ROWCOL from, ROWCOL to, BOOL hide = TRUE);
  BOOL IsRowHidden(ROWCOL row) const;
  BOOL HideCols(ROWCOL from, ROWCOL to, BOOL hide = TRUE);
  BOOL IsColHidden(ROWCOL col) const;

  // Sorts the data rows from..to by the value of column `col` (numbers by
  // value when both values are numeric, else texts ignoring case, then
  // exactly). Rows move whole: styles, heights and hidden state; equal rows
  // keep their order.
  BOOL SortRows(ROWCOL from, ROWCOL to, ROWCOL col, BOOL ascending = TRUE);

  // Moves the data columns (rows) from..to whole, so that `from` lands at
  // `dest` (counted before the move); FALSE for a range or destination
  // outside the data area. A column move that is not itself an undo is
  // recorded as an undo step while undo is enabled.
  virtual BOOL MoveCols(ROWCOL from, ROWCOL to, ROWCOL dest, UINT flags = GX_UPDATENOW,
                        int cmdType = gxDo);
  virtual BOOL MoveRows(ROWCOL from, ROWCOL to, ROWCOL dest);

  // --- update lock and undo ---
  // Raises or lowers the lock count; answers whether it was locked before.
  BOOL LockUpdate(BOOL lock = TRUE);
  BOOL IsLockUpdate() const { return lockCount_ > 0; }
  void EnableUndo(BOOL enable) { undo_ = enable != FALSE; }
  BOOL IsUndoEnabled() const { return undo_; }

  // --- styles ---
  CGXStyle& StandardStyle() { return standard_; }
  CGXStyle& RowHeaderStyle() { return rowHeader_; }
  CGXStyle& ColHeaderStyle() { return colHeader_; }
  CGXStylesMap& GetStylesMap() { return stylesMap_; }
  // Stores `style` into every cell of the range (0 <= row <= row count,
  // 0 <= col <= col count); FALSE for a range outside the grid.
  BOOL SetStyleRange(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right, const CGXStyle& style,
                     GXModifyType mode = gxOverride, UINT flags = GX_SMART);
  BOOL SetStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle& style, GXModifyType mode = gxOverride,
                      UINT flags = GX_SMART);
  // Stores a style into one cell without asking its control (what the
  // controls' StoreStyle hook ends in); FALSE outside the grid.
  BOOL StoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle& style, GXModifyType mode);
  BOOL SetValueRange(ROWCOL row, ROWCOL col, const std::string& text, UINT flags = GX_SMART);
  // The cell's own stored style; null when it has none.
  const CGXStyle* GetStoredStyle(ROWCOL row, ROWCOL col) const;
  // Standard style, then the header style, then the cell's.
  void ComposeStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle* out) const;
  std::string GetValueRowCol(ROWCOL row, ROWCOL col) const;

  // --- controls ---
  // Registers (or replaces) the control for an id; a null control is
  // registered too and then leaves the id without a control.
  void RegisterControl(WORD id, std::unique_ptr<CGXControl> control);
  bool IsControlRegistered(WORD id) const { return controls_.count(id) != 0; }
  CGXControl* GetRegisteredControl(WORD id) const;
  std::vector<WORD> RegisteredControlIds() const { return controlOrder_; }
  // The control of a cell's composed style (headers: the header control);
  // null when its id has none.
  CGXControl* GetControl(ROWCOL row, ROWCOL col) const;

  // --- current cell ---
  // Moves the current cell (ends editing of the old one first); FALSE for a
  // cell outside the data area or when the old cell refuses to be left.
  BOOL SetCurrentCell(ROWCOL row, ROWCOL col, UINT flags = GX_SMART);
  BOOL GetCurrentCell(ROWCOL* row, ROWCOL* col) const;
  CGXControl* GetCurrentCellControl() const;
  // Ends editing of the current cell: validates and stores a modified value.
  // FALSE when validation refused it (the cell stays active).
  BOOL TransferCurrentCell(BOOL store = TRUE);
  // Cancels the current edit: the cell keeps its stored value.
  void CancelCurrentCell();

  // Notifications.
  virtual void OnMovedCurrentCell(ROWCOL row, ROWCOL col);
  virtual void OnModifyCell(ROWCOL row, ROWCOL col);
  virtual BOOL OnValidateCell(ROWCOL row, ROWCOL col);
  virtual BOOL OnEndEditing(ROWCOL row, ROWCOL col);
  virtual void OnCanceledEditing(ROWCOL row, ROWCOL col);
  // Mouse on a cell (headers included) and a click on a cell's button; TRUE
  // when handled. The button hook is also what a click on a header cell
  // gives when the click itself was not handled.
  virtual BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT point);
  virtual BOOL OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT point);
  virtual BOOL OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT point);
  virtual BOOL OnClickedButtonRowCol(ROWCOL row, ROWCOL col);

  // The view's repaint request (called when not locked).
  void SetRedrawCall(std::function<void()> call) { redraw_ = std::move(call); }
  // The view's scrolling of a cell into view: SetCurrentCell asks for it
  // with GX_SCROLLINVIEW (part of GX_SMART).
  void SetScrollInViewCall(std::function<void(ROWCOL, ROWCOL)> call) {
    scrollInView_ = std::move(call);
  }
  void Redraw(UINT flags = GX_UPDATENOW);

 private:
  struct Row {
    int height = -1;
    bool hidden = false;
    std::vector<std::unique_ptr<CGXStyle>> cells;  // sized on demand
  };
  Row* RowAt(ROWCOL row);
  const Row* RowAt(ROWCOL row) const;
  CGXStyle* CellStyle(ROWCOL row, ROWCOL col, bool make);

  CWnd* wnd_;
  bool initialized_ = false;
  std::vector<Row> rows_;  // rows_[0]: the header row
  ROWCOL colCount_ = 0;
  std::vector<int> colWidths_{-1};
  std::vector<bool> colHidden_{false};
  int defaultRowHeight_ = 19;
  int defaultColWidth_ = 64;
  int lockCount_ = 0;
  bool undo_ = true;
  bool dragMoveCols_ = false;
  bool vScroll_ = true, hScroll_ = true;
  CGXStyle standard_, rowHeader_, colHeader_;
  CGXStylesMap stylesMap_;
  std::map<WORD, std::unique_ptr<CGXControl>> controls_;
  std::vector<WORD> controlOrder_;
  ROWCOL curRow_ = 0, curCol_ = 0;
  bool hasCurrent_ = false;
  std::function<void()> redraw_;
  std::function<void(ROWCOL, ROWCOL)> scrollInView_;

 public:
  // --- hooks of derived grids ---
  // Fills a cell's style: the standard style, the header style, the cell's
  // own. ComposeStyleRowCol starts from an empty style and calls it, so an
  // override can give the style attributes before or after the grid's.
  virtual void GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) const;
  // The user starts dragging a column's width (FALSE refuses) and ends it
  // with a width (the base sets it).
  virtual BOOL OnTrackColWidth(ROWCOL col);
  virtual BOOL OnTrackColWidthEnd(ROWCOL col, int width);
  // Whether a column heading dragged onto another column moves the column
  // there (through MoveCols); off unless a grid turns it on.
  void EnableDragMoveCols(BOOL enable) { dragMoveCols_ = enable != FALSE; }
  BOOL IsDragMoveCols() const { return dragMoveCols_; }
  // Before drawing: the last row and column the grid is about to need
  // (rows beyond the row count when the window is taller than the rows).
  virtual void OnTestGridDimension(ROWCOL lastRow, ROWCOL lastCol);
  // Before the band of rows top..bottom (columns left..right) is painted.
  virtual void OnDrawTopLeftBottomRight(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right);
  // A key message before the grid's own handling; TRUE when handled.
  // flags carries GX_KEY_SHIFT while Shift is down.
  virtual BOOL ProcessKeys(CWnd* wnd, UINT message, WPARAM key, UINT repeat, UINT flags);

  // Moves the current cell `count` cells in a direction, over hidden rows
  // and columns; FALSE at the edge of the data area.
  enum GXDirection { GX_UP = 0, GX_DOWN = 1, GX_LEFT = 2, GX_RIGHT = 3 };
  virtual BOOL MoveCurrentCell(int direction, UINT count = 1, BOOL allowSelect = TRUE);

  // Sorts by one of four types: 0 numbers, 1 texts (ignoring case), 2 dates
  // (month/day/year), 3 automatic (numbers when both are numbers, else
  // texts). The column is remembered as the one sorted last.
  BOOL SortRows(ROWCOL from, ROWCOL to, ROWCOL col, BOOL ascending, int sortType);
  ROWCOL GetLastSortedCol() const { return lastSorted_; }
  void SetLastSortedCol(ROWCOL col) { lastSorted_ = col; }
  // The direction of the last sort (ascending before any).
  BOOL WasLastSortAscending() const { return lastAscending_; }
  // The text a cell sorts by; the base: its value.
  virtual void GetSortKey(ROWCOL row, ROWCOL col, const CGXStyle& style, std::string& key) const;

  // Undo: every style store records the cells' old styles while undo is
  // enabled; Undo puts them back (and records the redo), Redo again.
  BOOL Undo();
  BOOL Redo();
  std::size_t GetUndoCount() const { return undoList_.size(); }
  std::size_t GetRedoCount() const { return redoList_.size(); }
  void EmptyUndoList() { undoList_.clear(); }
  void EmptyRedoList() { redoList_.clear(); }

  // Read-only protection: while locked (off by default) style stores leave
  // read-only cells unchanged and answer FALSE; bulk loops lift it.
  void SetLockReadOnly(BOOL lock) { lockReadOnly_ = lock != FALSE; }
  BOOL IsLockReadOnly() const { return lockReadOnly_; }

 private:
  struct UndoStep {
    ROWCOL top = 0, left = 0, bottom = 0, right = 0;
    std::vector<std::unique_ptr<CGXStyle>> cells;  // row by row; null: none stored
    // A column move instead of stored styles: columns from..to went to dest.
    bool moveCols = false;
    ROWCOL from = 0, to = 0, dest = 0;
    // A sort instead: row from + i took old row from + order[i].
    bool rowOrder = false;
    std::vector<ROWCOL> order;
  };
  // Puts rows from.. into the given order (see UndoStep::order).
  void PermuteRows(ROWCOL from, const std::vector<ROWCOL>& order);
  // Replays a sort's order forwards (redo) or backwards (undo).
  BOOL ReplayRowOrder(const UndoStep& step, bool backwards);
  // Replays a column move step forwards (redo) or backwards (undo).
  BOOL ReplayMove(const UndoStep& step, bool backwards);
  UndoStep Snapshot(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) const;
  void Restore(UndoStep& step);
  std::vector<UndoStep> undoList_, redoList_;
  bool lockReadOnly_ = false;
  bool replaying_ = false;
  ROWCOL lastSorted_ = 0;
  bool lastAscending_ = true;

 public:
  // --- selection, clipboard and the mouse test (gridmodel_clipboard.cpp) ---
  // The selected ranges in the order they were selected (none by default).
  void SetSelection(const CGXRangeList& ranges) { selection_ = ranges; }
  void ClearSelection() { selection_.clear(); }
  const CGXRangeList& GetSelectedRanges() const { return selection_; }
  // The commands: the selected ranges, or without a selection the current
  // cell when CanClipboardCurrentCell allows it. The clipboard holds the
  // values as text, a tab between the cells of a row and a line feed after
  // each row.
  virtual BOOL Cut();
  virtual BOOL Copy();
  virtual BOOL Paste();
  // The operations the commands end in. Cutting copies and clears; values
  // only leaves the cells' other attributes (controls) as they are.
  virtual BOOL CutRangeList(const CGXRangeList& list, BOOL valuesOnly);
  virtual BOOL CopyRangeList(const CGXRangeList& list);
  virtual BOOL ClearRangeList(const CGXRangeList& list, BOOL valuesOnly);
  // Clears the selection's values (valuesOnly: the other attributes stay).
  virtual BOOL Clear(BOOL valuesOnly);
  // Pastes the clipboard's block once, its top-left cell at the target's
  // top-left (clipped to the grid); FALSE when there is no text or no cell
  // took a value.
  virtual BOOL PasteToRange(const CGXRange& target);
  // Dragging a range's values to a cell (the source's top-left lands on it).
  virtual BOOL CopyCells(const CGXRange& source, ROWCOL toRow, ROWCOL toCol, UINT flags);
  // Whether the current cell allows a clipboard command without selection.
  virtual BOOL CanClipboardCurrentCell();
  // Asked before a left press on a cell does anything; FALSE refuses the
  // press (the cell does not become current). The base: TRUE.
  virtual BOOL OnLButtonHitRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT point);
  // Whether leaving an edited cell runs the cell check even when its
  // value was not changed (the base: only a changed value is checked).
  virtual BOOL ValidatesUnchangedCells() const { return FALSE; }
  // The values of a range as clipboard text, and a text split into rows of
  // cells.
  std::string RangeText(const CGXRange& range) const;
  static std::vector<std::vector<std::string>> SplitClipboardText(const std::string& text);

 private:
  CGXRangeList selection_;

 public:
  // --- style-store hook ---
  // Called before a style is stored into a cell (StoreStyleRowCol), with
  // the style being stored; derived grids restyle neighbouring cells here.
  virtual void OnStoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle& style);

 public:
  // --- drawing and printing (gridmodel_print.cpp) ---
  // Draws one cell into a rectangle of the context: its control, its
  // borders and, for data cells, the grid lines on its bottom and right.
  void DrawCell(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, HPEN gridLine) const;
  // A page of a printout: the data rows and columns it shows beside the
  // header row and column, which every page repeats.
  struct PrintPage {
    ROWCOL top = 0, bottom = 0, left = 0, right = 0;
  };
  // Printing on a context (printer, preview or recording). Begin loads
  // every row as painting would, lays the grid out over pages of the
  // context's printable size (columns across, rows down: the pages of the
  // first band of columns come first) and sets the record's last page.
  // Print draws the record's current page, or clears its go-on flag when
  // there is none. The grid is drawn at its screen size, scaled to the
  // context's resolution. End forgets the layout.
  virtual void OnGridBeginPrinting(HDC dc, CPrintInfo* info);
  virtual void OnGridPrint(HDC dc, CPrintInfo* info);
  virtual void OnGridEndPrinting(HDC dc, CPrintInfo* info);
  const std::vector<PrintPage>& GetPrintPages() const { return printPages_; }
  // The data rows a printout shows, from row 1: all of them in the base; a
  // grid that ends in a row for typing new records leaves that row out.
  virtual ROWCOL GetPrintRowCount() const { return GetRowCount(); }
  // A row's height on the printout laid out last: its screen height, or
  // more where a wrapped text of the row needs more lines, since paper has
  // no editor to show the rest.
  int GetPrintRowHeight(ROWCOL row) const;

 private:
  // The height a row's wrapped texts need on the context (grid units).
  int WrappedRowHeight(HDC dc, ROWCOL row) const;
  std::vector<PrintPage> printPages_;
  std::vector<int> printRowHeights_;  // by row; empty outside a printout
};

// ProcessKeys flag: Shift is down.
inline constexpr UINT GX_KEY_SHIFT = 0x0100;
inline constexpr UINT GX_WM_KEYDOWN = 0x0100;
inline constexpr WPARAM GX_VK_TAB = 0x09;
inline constexpr UINT GX_VK_END = 0x23;
inline constexpr UINT GX_VK_HOME = 0x24;
inline constexpr UINT GX_VK_LEFT = 0x25;
inline constexpr UINT GX_VK_RIGHT = 0x27;

// The system colours the grids paint with (the classic palette).
inline constexpr int GX_COLOR_WINDOW = 5;
inline constexpr int GX_COLOR_3DFACE = 15;
inline constexpr int GX_COLOR_BTNSHADOW = 16;
PLATFORM_UI_API COLORREF GXGetSysColor(int index);

// Works a grid as a user does: every step goes through the grid's current
// cell and its control, so notifications run as they do in a window.
class PLATFORM_UI_API CGXGridDriver {
 public:
  explicit CGXGridDriver(CGXGridCore& grid) : grid_(grid) {}
  // Makes the cell current and starts editing it.
  BOOL Activate(ROWCOL row, ROWCOL col);
  // Types the text into the current cell, character by character.
  BOOL Type(const std::string& text);
  // The Delete key on the current cell.
  BOOL Delete();
  // Tab: ends editing and moves to the next data cell (next row after the
  // last column); FALSE at the last cell or when the cell refused.
  BOOL Tab();
  // Shift+Tab: the core's key handling with Shift down (the kit's own moves
  // back one data cell).
  BOOL BackTab();
  BOOL Paste(const std::string& text);
  // Clicks the index-th child (button) of the current cell's control.
  BOOL ClickChild(int index);
  // Mouse clicks on a cell as a user makes them: a left click on a data cell
  // makes it current and starts editing, on a header cell it is the
  // header's button; the right click and the double click go to their hooks.
  BOOL Click(ROWCOL row, ROWCOL col);
  BOOL RightClick(ROWCOL row, ROWCOL col);
  BOOL DoubleClick(ROWCOL row, ROWCOL col);
  // A left press at a point of a cell (relative to the cell): the cell
  // becomes current, its children are laid out, the control's press hook
  // runs, else a child under the point is clicked, else editing starts.
  BOOL ClickAt(ROWCOL row, ROWCOL col, POINT point);
  // A right press in the editor of the current cell at a cell point.
  BOOL RightClickInEditor(POINT point);
  // Drop-down cells (gridcontrols.h): opens the list, picks a line (-1:
  // none) and closes it again, storing the choice; FALSE when the current
  // cell has no list or no such line.
  BOOL ChooseLine(int line);
  // Check-list cells: opens the list when closed and changes the tick of a
  // line as a click does; CloseList closes it and stores the ticks.
  BOOL ToggleTick(int line);
  BOOL CloseList();
  // Date cells: a date typed into the fields, or picked from the calendar.
  BOOL TypeDate(int year, int month, int day);
  BOOL PickDate(int year, int month, int day);
  // The cell rectangle of a cell relative to itself.
  RECT CellBox(ROWCOL row, ROWCOL col) const;
  // Enter ends editing and stores; Escape cancels.
  BOOL Enter();
  void Escape();
  // A key pressed on the grid: ProcessKeys first, then the grid's own
  // handling (Tab as Tab above).
  BOOL KeyDown(WPARAM key, bool shift = false);
  // The user drags a column's border to a width.
  BOOL DragColWidth(ROWCOL col, int width);
  // The window shows rows top..bottom: the dimension test, then the band.
  void ShowRows(ROWCOL top, ROWCOL bottom);
  // Selects ranges as a drag of the mouse does (the current cell stays),
  // and the clipboard commands of the grid on them.
  void Select(const CGXRangeList& ranges) { grid_.SetSelection(ranges); }
  BOOL Cut() { return grid_.Cut(); }
  BOOL Copy() { return grid_.Copy(); }
  BOOL Paste() { return grid_.Paste(); }
  // Dragging the selection's values with the mouse to a cell.
  BOOL DragCopy(const CGXRange& source, ROWCOL toRow, ROWCOL toCol) {
    return grid_.CopyCells(source, toRow, toCol, 0);
  }

 private:
  CGXGridCore& grid_;
};
