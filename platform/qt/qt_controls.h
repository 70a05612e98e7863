#pragma once
// The controls of dialogs on Qt widgets: edit, button (push, check box,
// radio, group box), combo box, list box, static text and picture, progress.
// A dialog makes one of these for each control of its template (MakeControl);
// GetDlgItem answers it, so `static_cast<CEdit*>(GetDlgItem(id))` works.
// Controls tell their parent window what the user did with WM_COMMAND
// (control id in the low word, notification code in the high word, the
// control's handle in lParam); the program's own changes notify only where
// the platform does (an edit's text change).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "platform/core/wintypes.h"
#include "platform/qt/qt_window.h"
#include "platform_ui_export.h"

class QWidget;

// Window styles the dialog layer reads.
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_DISABLED = 0x08000000;

// Button styles (the type in the low four bits).
inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD BS_CHECKBOX = 0x2;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_RADIOBUTTON = 0x4;
inline constexpr DWORD BS_3STATE = 0x5;
inline constexpr DWORD BS_AUTO3STATE = 0x6;
inline constexpr DWORD BS_GROUPBOX = 0x7;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
inline constexpr DWORD BS_OWNERDRAW = 0xB;
inline constexpr DWORD BS_TYPEMASK = 0xF;
// Edit, combo box, list box and static styles.
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;
inline constexpr DWORD ES_NUMBER = 0x2000;  // only digits can be typed
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD CBS_SIMPLE = 0x0001;
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr DWORD CBS_HASSTRINGS = 0x0200;
inline constexpr DWORD CBS_TYPEMASK = 0x0003;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr DWORD LBS_SORT = 0x0002;
// Lists where each click toggles a line, or where Shift and Ctrl extend the
// selection: several lines can be selected at once.
inline constexpr DWORD LBS_MULTIPLESEL = 0x0008;
inline constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
inline constexpr DWORD SS_ICON = 0x0003;
inline constexpr DWORD SS_BITMAP = 0x000E;
inline constexpr DWORD SS_TYPEMASK = 0x001F;
// A static text shows "&" as it is instead of marking a mnemonic.
inline constexpr DWORD SS_NOPREFIX = 0x0080;

// Check states.
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;

// Notification codes.
inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_EDITCHANGE = 5;
inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD LBN_DBLCLK = 2;

// Owner drawing: what WM_DRAWITEM and WM_MEASUREITEM carry (lParam).
inline constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr DWORD LBS_HASSTRINGS = 0x0040;
inline constexpr UINT ODT_MENU = 1;
inline constexpr UINT ODT_LISTBOX = 2;
inline constexpr UINT ODT_COMBOBOX = 3;
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODA_DRAWENTIRE = 0x1;
inline constexpr UINT ODA_SELECT = 0x2;
inline constexpr UINT ODA_FOCUS = 0x4;
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_CHECKED = 0x0008;
inline constexpr UINT ODS_FOCUS = 0x0010;
inline constexpr UINT ODS_DEFAULT = 0x0020;
inline constexpr UINT ODS_COMBOBOXEDIT = 0x1000;
struct MEASUREITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemWidth = 0;
  UINT itemHeight = 0;
  ULONG_PTR itemData = 0;
};

// List answers.
inline constexpr int LB_ERR = -1;
inline constexpr int CB_ERR = -1;

// The messages the wrappers answer (SendMessage / SendDlgItemMessage): a
// text goes in lParam, an index in wParam, as on the platform.
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_CLICK = 0x00F5;
// wParam the new type (BS_PUSHBUTTON or BS_DEFPUSHBUTTON for a push button).
inline constexpr UINT BM_SETSTYLE = 0x00F4;
inline constexpr UINT EM_GETSEL = 0x00B0;  // wParam, lParam: DWORD* start, end (or null)
inline constexpr UINT EM_SETSEL = 0x00B1;  // wParam start, lParam end
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_GETITEMDATA = 0x0150;
inline constexpr UINT CB_SETITEMDATA = 0x0151;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_GETITEMDATA = 0x0199;
inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
// Selections of multiple-selection lists.
inline constexpr UINT LB_SETSEL = 0x0185;  // wParam select, lParam the line (-1 all)
inline constexpr UINT LB_GETSEL = 0x0187;  // wParam the line
inline constexpr UINT LB_GETSELCOUNT = 0x0190;
inline constexpr UINT LB_GETSELITEMS = 0x0191;   // wParam the room, lParam an int array
inline constexpr UINT LB_SELITEMRANGE = 0x019B;  // wParam select, lParam MAKELONG(first, last)
// The first visible line, and the line with the focus rectangle (the caret),
// which in a multiple-selection list is the line the user last clicked.
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_SETTOPINDEX = 0x0197;    // wParam the line
inline constexpr UINT LB_SETCARETINDEX = 0x019E;  // wParam the line
inline constexpr UINT LB_GETCARETINDEX = 0x019F;

// The common base of the controls: the text as the control shows it, the
// style of the template, and the notification to the parent.
class PLATFORM_UI_API CControlWnd : public CWnd {
 public:
  DWORD GetStyle() const { return style_; }
  // The control's text (a button's label, an edit's contents...).
  virtual void SetText(const std::string& text);
  virtual std::string GetText() const;
  void SetWindowText(LPCSTR text) { SetText(text ? text : ""); }
  std::string GetWindowText() const { return GetText(); }
  // Sends WM_COMMAND (id, code) to the parent, unless the control handles
  // the notification itself (OnReflectedCommand answers TRUE).
  void Notify(WORD code);
  // A notification of this control reflected to it before its parent sees
  // it; TRUE keeps it from the parent. The base handles none.
  virtual BOOL OnReflectedCommand(WORD code);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Makes the control as a child of `parent` at `rect` (pixels of the
  // parent) with the style (shown with WS_VISIBLE) and id.
  BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Puts this object in the place of the parent's control `id` (a control
  // of a template): the same place, style, text, id and enabled state; the
  // old control goes. FALSE when there is no such control.
  BOOL SubclassDlgItem(UINT id, CWnd* parent);

  // The dialog layer keeps its order of controls through this hook.
  static void SetReplacer(std::function<bool(CWnd*, CControlWnd*, CControlWnd*)> replacer);

 protected:
  friend std::unique_ptr<CControlWnd> MakeControlFor(const pm::platform::DialogControl&, QWidget*);
  // The widget of this kind of control (a plain window in the base).
  virtual QWidget* MakeWidget(const std::string& text, QWidget* parent);
  BOOL Build(const std::string& text, DWORD style, QWidget* parent, int id);
  static bool ReplaceInParent(CWnd* parent, CControlWnd* old, CControlWnd* now);
  DWORD style_ = 0;
};

// Edits tell their parent EN_UPDATE and then EN_CHANGE when their text
// changes, and EN_SETFOCUS and EN_KILLFOCUS as the keyboard focus comes and
// goes; EM_GETMODIFY answers whether the user changed the text since it was
// last set (EM_SETMODIFY sets the flag), EM_GETSEL / EM_SETSEL the selection.
// One-line edits, and multi-line ones (ES_MULTILINE) whose lines wrap at
// the right edge unless they scroll across (WS_HSCROLL or ES_AUTOHSCROLL).
// A multi-line edit's text has "\r\n" between its lines, and its character
// positions count both characters, as on the platform.
class PLATFORM_UI_API CEdit : public CControlWnd {
 public:
  void SetText(const std::string& text) override;
  std::string GetText() const override;
  void SetLimitText(UINT chars);  // 0: no limit
  UINT GetLimitText() const;
  // Selects from start to end (-1: the end); start -1 takes the selection away.
  void SetSel(int start, int end);
  void GetSel(int& start, int& end) const;
  // Puts the text in place of the selection (at the caret without one).
  void ReplaceSel(LPCSTR text);
  void SetReadOnly(BOOL readOnly = TRUE);
  int GetLineCount() const;
  BOOL IsMultiLine() const { return (style_ & ES_MULTILINE) != 0; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;
};

class PLATFORM_UI_API CButton : public CControlWnd {
 public:
  void SetText(const std::string& text) override;
  std::string GetText() const override;
  int GetCheck() const;
  void SetCheck(int check);
  UINT GetButtonStyle() const { return style_ & BS_TYPEMASK; }
  // A push button becomes the default one (BS_DEFPUSHBUTTON, which Enter
  // presses) or a plain one (BS_PUSHBUTTON); other kinds keep their type.
  void SetButtonStyle(UINT type);
  // Presses the button as a click of the user does.
  void Click();
  // Owner-drawn buttons (BS_OWNERDRAW) are drawn by DrawItem into a context
  // over the button (ODS_SELECTED while pressed, ODS_FOCUS, ODS_DISABLED);
  // the default sends WM_DRAWITEM (wParam the id) to the parent.
  virtual void DrawItem(DRAWITEMSTRUCT* item);
  // The other automatic radio buttons of this one's group, cleared when the
  // user checks this one (the dialog sets them).
  void SetRadioGroup(std::vector<CButton*> others) { group_ = std::move(others); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;

 private:
  std::vector<CButton*> group_;
};

class PLATFORM_UI_API CComboBox : public CControlWnd {
 public:
  void SetText(const std::string& text) override;
  std::string GetText() const override;
  int AddString(LPCSTR text);
  int InsertString(int index, LPCSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);  // -1 clears the selection
  int GetLBText(int index, std::string& text) const;
  int FindStringExact(int startAfter, LPCSTR text) const;
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  // Chooses an item as the user does (CBN_SELCHANGE follows).
  void Choose(int index);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Owner-drawn combo boxes (CBS_OWNERDRAWFIXED, CBS_OWNERDRAWVARIABLE):
  // the lines of the list and the selection field (ODS_COMBOBOXEDIT; item
  // -1 when nothing is chosen) are drawn by DrawItem, the heights come from
  // MeasureItem, as for list boxes. Without CBS_HASSTRINGS the "text" of
  // AddString and InsertString is the line's item data.
  virtual void DrawItem(DRAWITEMSTRUCT* item);
  virtual void MeasureItem(MEASUREITEMSTRUCT* item);

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;
};

class PLATFORM_UI_API CListBox : public CControlWnd {
 public:
  int AddString(LPCSTR text);
  int InsertString(int index, LPCSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  int GetText(int index, std::string& text) const;
  using CControlWnd::GetText;
  int FindStringExact(int startAfter, LPCSTR text) const;
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  // Selects an item as the user does (LBN_SELCHANGE follows).
  void Choose(int index);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Multiple-selection lists (LBS_MULTIPLESEL, LBS_EXTENDEDSEL). These
  // answer LB_ERR for a single-selection list, as on the platform.
  // Whether a line is selected (> 0), LB_ERR for a bad line.
  int GetSel(int index) const;
  // Selects or deselects a line, or every line with index -1.
  int SetSel(int index, BOOL select = TRUE);
  int GetSelCount() const;
  // The selected lines in order, at most `room` of them; answers how many.
  int GetSelItems(int room, int* items) const;
  // Selects or deselects the lines first to last (either order).
  int SelItemRange(BOOL select, int first, int last);
  int GetTopIndex() const;
  int SetTopIndex(int index);
  // The width in pixels the list scrolls over horizontally (owner-drawn
  // lists; 0: the client width).
  void SetHorizontalExtent(int extent);
  int GetHorizontalExtent() const;
  int GetCaretIndex() const;
  int SetCaretIndex(int index);

  // Owner-drawn lists (LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE): each
  // line is drawn by DrawItem into a context over its rectangle; its height
  // comes from MeasureItem (once for a fixed list, per line for a variable
  // one). The defaults send WM_DRAWITEM / WM_MEASUREITEM (wParam the id) to
  // the parent. Without LBS_HASSTRINGS the "text" of AddString and
  // InsertString is the line's item data and is never read.
  virtual void DrawItem(DRAWITEMSTRUCT* item);
  virtual void MeasureItem(MEASUREITEMSTRUCT* item);

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;
  friend class OwnerDrawDelegate;
  // What a change of the selection by the user tells the parent.
  WORD selChangeCode_ = LBN_SELCHANGE;

 private:
  bool quiet_ = false;
};

// The Softel list box (class "SftBoxControl32") as the program uses it: a
// list of lines with item data, found by their text; a change of the
// selection by the user tells the parent SFTBOXN_SELCHANGE (code 5).
inline constexpr WORD SFTBOXN_SELCHANGE = 5;
class PLATFORM_UI_API CSftBox : public CListBox {
 public:
  CSftBox() { selChangeCode_ = SFTBOXN_SELCHANGE; }
  // The first line from the start whose text is `text` (case ignored), -1
  // when none: the box's find-string operation.
  int FindString(const std::string& text) const { return FindItem(text); }
  // The line whose text is `text` (case ignored), -1 when none.
  int FindItem(const std::string& text) const {
    const int i = FindStringExact(-1, text.c_str());
    return i == LB_ERR ? -1 : i;
  }
  std::string GetItemText(int index) const {
    std::string text;
    return GetText(index, text) == LB_ERR ? std::string() : text;
  }
};

// A push button that shows one of four bitmaps: up, down (pressed),
// focused and disabled; missing ones fall back to the up bitmap.
class PLATFORM_UI_API CBitmapButton : public CButton {
 public:
  CBitmapButton();
  ~CBitmapButton() override;
  // The bitmap resources by name (null or "" for none); FALSE without an
  // up bitmap.
  BOOL LoadBitmaps(LPCSTR up, LPCSTR down = nullptr, LPCSTR focus = nullptr,
                   LPCSTR disabled = nullptr);
  BOOL LoadBitmaps(UINT up, UINT down = 0, UINT focus = 0, UINT disabled = 0);
  // Takes the place of the parent's button `id` and loads the bitmaps named
  // by its caption with "U", "D", "F" and "X" appended (a missing one is
  // none); the button takes the size of the up bitmap. FALSE without the
  // button or its up bitmap.
  BOOL AutoLoad(UINT id, CWnd* parent);
  // The button takes the size of its up bitmap.
  void SizeToContent();
  HBITMAP GetBitmap(int which) const;  // 0 up, 1 down, 2 focus, 3 disabled
  void DrawItem(DRAWITEMSTRUCT* item) override;

 private:
  BOOL Keep(HBITMAP up, HBITMAP down, HBITMAP focus, HBITMAP disabled);
  void Free();
  HBITMAP bitmaps_[4] = {nullptr, nullptr, nullptr, nullptr};
};

class PLATFORM_UI_API CStatic : public CControlWnd {
 public:
  void SetText(const std::string& text) override;
  std::string GetText() const override;
  // Shows the bitmap resource `id` (SS_BITMAP); FALSE when there is none.
  BOOL SetBitmapResource(UINT id);
  // Shows the icon resource `id` (SS_ICON); FALSE when there is none.
  BOOL SetIconResource(UINT id);
  BOOL HasPicture() const;

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;

 private:
  void ShowText();
  // As set (the mnemonic marks are only shown); none for a label that a
  // subclass attached with its own text.
  std::optional<std::string> text_;
};

class PLATFORM_UI_API CProgressCtrl : public CControlWnd {
 public:
  void SetRange(int lower, int upper);
  int SetPos(int pos);  // answers the previous position
  int GetPos() const;

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;
};

// The up-down control (msctls_updown32): a position in a range, moved by
// its arrows; with UDS_SETBUDDYINT its buddy window shows the position and
// GetPos reads it back from there. Every move sends WM_VSCROLL
// (SB_THUMBPOSITION in the low word, the position in the high word, the
// control in lParam) to the parent. The range starts as 100..0 (the up arrow
// goes towards the upper value, which may be the smaller).
inline constexpr DWORD UDS_WRAP = 0x01;
inline constexpr DWORD UDS_SETBUDDYINT = 0x02;
inline constexpr DWORD UDS_AUTOBUDDY = 0x10;
inline constexpr WORD SB_THUMBPOSITION = 4;
// Before each move the parent is asked with WM_NOTIFY UDN_DELTAPOS (an
// NMUPDOWN: the position and the step): a non-zero answer refuses the move,
// and the parent may change the step, which is applied within the range.
inline constexpr UINT UDN_DELTAPOS = static_cast<UINT>(-722);
inline constexpr UINT UDM_SETRANGE32 = 0x046F;  // wParam lower, lParam upper
inline constexpr UINT UDM_GETRANGE32 = 0x0470;  // wParam, lParam: int* lower, upper
struct NMUPDOWN {
  NMHDR hdr;
  int iPos = 0;
  int iDelta = 0;
};
class PLATFORM_UI_API CSpinButtonCtrl : public CControlWnd {
 public:
  void SetRange(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  void SetRange32(int lower, int upper) { SetRange(lower, upper); }
  void GetRange32(int& lower, int& upper) const { GetRange(lower, upper); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int SetPos(int pos);  // answers the previous position
  int GetPos() const;
  CWnd* SetBuddy(CWnd* buddy);  // answers the previous buddy
  CWnd* GetBuddy() const { return CWnd::FromHandle(buddy_); }
  // An arrow pressed as the user does: +1 up, -1 down.
  void Step(int direction);

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;

 private:
  void ShowInBuddy();
  int lower_ = 100, upper_ = 0, pos_ = 0;
  HWND buddy_ = nullptr;
};

// Makes the wrapper and widget (a child of `parent`) for a template control
// by its class and style: "Button", "Edit", "Static", "ComboBox", "ListBox",
// "msctls_progress32", "msctls_updown32", "SysListView32", "SysTreeView32",
// "SysTabControl32", "SysDateTimePick32"; any other class is a plain window of that id.
// The text is taken as it is (the dialog resolves "#n" texts first).
PLATFORM_UI_API std::unique_ptr<CControlWnd> MakeControlFor(
    const pm::platform::DialogControl& control, QWidget* parent);
