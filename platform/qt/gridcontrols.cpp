/*
 * Turns clicks and keys on a grid cell into a new cell value, and works out where the cell's
 * buttons and text go. A control is put on a cell by Init and reads that cell's composed style for
 * its choices, bounds and read-only state. The combos fill their list when it opens; the plain
 * combo stores a line when told to, the check list when it closes. Both record open lists in one
 * shared set, from which frames learn whether a list is down. The driver functions at the end run
 * these same steps on the grid's current control.
 */
#include "platform/qt/gridcontrols.h"
#include "platform/core/wintime.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/core/strcompare.h"
#include "platform/gdi/wingdi.h"

namespace {

// The right and bottom edges lie outside, so an empty rectangle contains no point. That is what
// keeps a button with an empty rectangle from being hit.
bool Inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// An empty text gives no lines, but a line feed at the end gives one more, empty line: "a\r\nb\n"
// becomes "a", "b" and "".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size() && !text.empty()) {
    const std::size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

// The whole text must be a number: "12" is taken, "12x" and "" are not. *out is written only on
// success, and callers rely on that to keep their defaults.
bool ParseLong(const std::string& text, long* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0') return false;
  *out = v;
  return true;
}

// The drop-down lists open now.
std::set<const void*>& OpenLists() {
  // The addresses are only keys and are never followed.
  static std::set<const void*> open;
  return open;
}

// Inserting or erasing twice does no harm, so Init and the destructors can report a list closed
// without asking whether it was open.
void NoteOpen(const void* list, bool open) {
  if (open) {
    OpenLists().insert(list);
  } else {
    OpenLists().erase(list);
  }
}

}  // namespace

BOOL GXDiscardNcActivate() { return OpenLists().empty() ? FALSE : TRUE; }

// --- CGXListBox ---

int CGXListBox::AddString(const std::string& text) {
  lines_.push_back(Line{text, 0, 0});
  return GetCount() - 1;
}
int CGXListBox::SetItemData(int line, DWORD_PTR data) {
  if (line < 0 || line >= GetCount()) return -1;
  lines_[static_cast<std::size_t>(line)].data = data;
  return 0;
}
// The value for a missing line is all bits set, so a line storing that same number cannot be told
// from one that does not exist.
DWORD_PTR CGXListBox::GetItemData(int line) const {
  return line >= 0 && line < GetCount() ? lines_[static_cast<std::size_t>(line)].data
                                        : static_cast<DWORD_PTR>(-1);
}
std::string CGXListBox::GetText(int line) const {
  return line >= 0 && line < GetCount() ? lines_[static_cast<std::size_t>(line)].text
                                        : std::string();
}
// A refused line leaves the earlier selection in place. Clearing with -1 also returns -1, so the
// result does not tell the two apart.
int CGXListBox::SetCurSel(int line) {
  if (line < -1 || line >= GetCount()) return -1;
  selected_ = line;
  return line;
}
int CGXListBox::FindStringExact(const std::string& text) const {
  for (int i = 0; i < GetCount(); ++i)
    if (lstrcmpi(lines_[static_cast<std::size_t>(i)].text.c_str(), text.c_str()) == 0) return i;
  return -1;
}
// Does not look at the enabled flag: a fill can tick a disabled line, and only ToggleCheck refuses
// to change one.
void CGXListBox::SetCheck(int line, int check) {
  if (line >= 0 && line < GetCount()) lines_[static_cast<std::size_t>(line)].check = check;
}
int CGXListBox::GetCheck(int line) const {
  return line >= 0 && line < GetCount() ? lines_[static_cast<std::size_t>(line)].check : 0;
}
void CGXListBox::Enable(int line, BOOL enable) {
  if (line >= 0 && line < GetCount()) lines_[static_cast<std::size_t>(line)].enabled = enable != 0;
}
BOOL CGXListBox::IsEnabled(int line) const {
  return line >= 0 && line < GetCount() && lines_[static_cast<std::size_t>(line)].enabled;
}

// --- CGXComboBox ---

CGXComboBox::CGXComboBox(CGXGridCore* grid, UINT id, UINT, UINT listId, UINT options)
    : CGXEditControl(grid, id), listId_(listId), options_(options) {
  // ArrowButton() fetches child 0, so this button has to be added before any other.
  AddChild(std::make_unique<CGXButton>(this, "v"));
}

// If the address of an open list stayed in the set after its control is gone, GXDiscardNcActivate
// would go on answering TRUE.
CGXComboBox::~CGXComboBox() { NoteOpen(this, false); }

CGXStyle CGXComboBox::CellStyle() const {
  CGXStyle st;
  if (Grid()) Grid()->ComposeStyleRowCol(GetRow(), GetCol(), &st);
  return st;
}

void CGXComboBox::Init(ROWCOL row, ROWCOL col) {
  dropped_ = false;
  NoteOpen(this, false);
  CGXEditControl::Init(row, col);
}

BOOL CGXComboBox::ShowsButtons(ROWCOL row, ROWCOL col) const {
  ROWCOL r = 0, c = 0;
  // The position is compared only after GetCurrentCell succeeded; without a current cell, the
  // zeros in r and c must not match.
  const bool current = Grid() && Grid()->GetCurrentCell(&r, &c) && r == row && c == col;
  return current || inactiveButtons_;
}

// An override has to fill the list it is given and not list_, because ValidateString passes a
// temporary one.
void CGXComboBox::OnFillDroppedList(CGXListBox* list) {
  if (!list) return;
  list->ResetContent();
  for (const std::string& line : Lines(CellStyle().GetUserAttribute(GX_IDS_UA_CHOICELIST)))
    list->AddString(line);
}

// Without a selected line the cell keeps its value. With the choices Red, Green and Blue, picking
// Blue stores "2" under GXCOMBO_ZEROBASED and "Blue" otherwise.
void CGXComboBox::OnStoreDroppedList(CGXListBox* list) {
  if (!list || list->GetCurSel() < 0) return;
  const int line = list->GetCurSel();
  const std::string value =
      (options_ & GXCOMBO_ZEROBASED) ? std::to_string(line) : list->GetText(line);
  SetValue(value);
  // The control is marked modified first, so that OnModifyCell already finds the mark set.
  SetModify(TRUE);
  OnModifyCell();
}

// Opening an open list does not fill it again. Closing stores nothing, unlike in the check list,
// so whoever picks a line calls OnStoreDroppedList before closing.
void CGXComboBox::ShowDropDown(BOOL show) {
  if (show && !dropped_) {
    if (!IsActive()) OnStartEditing();
    OnFillDroppedList(&list_);
    // The line of the cell's text is selected; else what the fill chose.
    const int line = list_.FindStringExact(GetCurrentText());
    if (line >= 0) list_.SetCurSel(line);
    dropped_ = true;
    NoteOpen(this, true);
  } else if (!show) {
    dropped_ = false;
    NoteOpen(this, false);
  }
}

void CGXComboBox::OnInitChildren(ROWCOL row, ROWCOL col, const RECT& rect) {
  // A cell that shows no buttons gets empty ones (not drawn, never hit).
  if (!ShowsButtons(row, col)) {
    for (int i = 0; i < ChildCount(); ++i) GetChild(i)->SetRect(RECT{});
    return;
  }
  // In a cell from 0 to 100 the button spans 84 to 99, which leaves one pixel free at the right
  // edge. In a cell too narrow for it, the left side stops at the cell's edge.
  RECT r{rect.right - kButtonWidth - 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  if (r.left < rect.left) r.left = rect.left;
  ArrowButton()->SetRect(r);
}

RECT CGXComboBox::GetTextRect(const RECT& cell, ROWCOL row, ROWCOL col, const CGXStyle*) const {
  RECT r = cell;
  // The text ends where the button begins, at 84 in a cell from 0 to 100. Cells without buttons
  // give their full width to the text.
  if (ShowsButtons(row, col)) r.right -= kButtonWidth + 1;
  if (r.right < r.left) r.right = r.left;
  return r;
}

BOOL CGXComboBox::LButtonDown(UINT, POINT pt) {
  if (Inside(ArrowButton()->GetRect(), pt)) {
    ShowDropDown(!dropped_);
    return TRUE;
  }
  return FALSE;
}

void CGXComboBox::OnClickedButton(CGXChild* child) {
  if (child == ArrowButton()) {
    ShowDropDown(!dropped_);
    return;
  }
  CGXEditControl::OnClickedButton(child);
}

// Accepts a beginning, so that a text can be checked while it is still being typed: "gr" fits the
// line "Green", "Greens" does not. The lines go into a list of their own, which leaves the
// contents and selection of list_ alone.
BOOL CGXComboBox::ValidateString(const std::string& text) {
  if (!(options_ & GXCOMBO_TEXTFIT) || text.empty()) return TRUE;
  CGXListBox lines;
  OnFillDroppedList(&lines);
  for (int i = 0; i < lines.GetCount(); ++i) {
    const std::string line = lines.GetText(i);
    if (line.size() >= text.size() &&
        lstrcmpi(line.substr(0, text.size()).c_str(), text.c_str()) == 0)
      return TRUE;
  }
  return FALSE;
}

// Reads the choices from the style passed in, not from CellStyle(), since the cell asked about
// need not be the one the control is on. With the choices Red and Green, "1" is shown as "Green",
// while "2" and "x" stay as they are.
std::string CGXComboBox::GetControlText(ROWCOL row, ROWCOL col, const CGXStyle& style) const {
  std::string text = CGXEditControl::GetControlText(row, col, style);
  if ((options_ & GXCOMBO_ZEROBASED) && (options_ & GXCOMBO_DISPLAYCHOICE)) {
    long line = 0;
    const std::vector<std::string> lines = Lines(style.GetUserAttribute(GX_IDS_UA_CHOICELIST));
    if (ParseLong(text, &line) && line >= 0 && line < static_cast<long>(lines.size()))
      return lines[static_cast<std::size_t>(line)];
  }
  return text;
}

CGXComboBoxWnd::CGXComboBoxWnd(CGXGridCore* grid, UINT id, UINT listId, UINT options)
    : CGXComboBox(grid, id, id, listId, options) {}

BOOL CGXComboBoxWnd::OnChar(char) { return FALSE; }

// --- CGXCheckListComboBox ---

CGXCheckListComboBox::CGXCheckListComboBox(CGXGridCore* grid, UINT id, UINT listId)
    : CGXControl(grid, id), listId_(listId) {
  AddChild(std::make_unique<CGXButton>(this, "v"));
}

CGXCheckListComboBox::~CGXCheckListComboBox() { NoteOpen(this, false); }

// Ticks are found by exact comparison, case included. A line of the value that is not among the
// choices gets no row, so it drops out of the value at the next store.
void CGXCheckListComboBox::OnFillDroppedList(CGXListBox* list) {
  if (!list || !Grid()) return;
  list->ResetContent();
  CGXStyle st;
  Grid()->ComposeStyleRowCol(GetRow(), GetCol(), &st);
  const std::vector<std::string> ticked = Lines(GetCurrentText());
  for (const std::string& line : Lines(st.GetUserAttribute(GX_IDS_UA_CHOICELIST))) {
    const int at = list->AddString(line);
    for (const std::string& t : ticked)
      if (t == line) list->SetCheck(at, 1);
  }
}

void CGXCheckListComboBox::OnStoreDroppedList(CGXListBox* list) {
  if (!list) return;
  std::string text;
  for (int i = 0; i < list->GetCount(); ++i) {
    if (!list->GetCheck(i)) continue;
    if (!text.empty()) text += '\n';
    text += list->GetText(i);
  }
  SetValue(text);
  OnModifyCell();
}

void CGXCheckListComboBox::OnCheckChanged(int) {}

void CGXCheckListComboBox::Init(ROWCOL row, ROWCOL col) {
  // The flag is reset directly because ShowDropDown(FALSE) would also store the ticks.
  dropped_ = false;
  NoteOpen(this, false);
  CGXControl::Init(row, col);
}

void CGXCheckListComboBox::ShowDropDown(BOOL show) {
  if (show && !dropped_) {
    if (!IsActive()) OnStartEditing();
    OnFillDroppedList(&list_);
    dropped_ = true;
    NoteOpen(this, true);
  } else if (!show && dropped_) {
    // Cleared before the store, so that a hook closing the list again from there finds it closed
    // and does not store a second time.
    dropped_ = false;
    NoteOpen(this, false);
    OnStoreDroppedList(&list_);
  }
}

// Changes only the list; the cell's value follows when the list closes.
BOOL CGXCheckListComboBox::ToggleCheck(int line) {
  if (!dropped_ || line < 0 || line >= list_.GetCount() || !list_.IsEnabled(line)) return FALSE;
  list_.SetCheck(line, list_.GetCheck(line) ? 0 : 1);
  OnCheckChanged(line);
  return TRUE;
}

void CGXCheckListComboBox::OnInitChildren(ROWCOL, ROWCOL, const RECT& rect) {
  RECT r{rect.right - CGXComboBox::kButtonWidth - 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  if (r.left < rect.left) r.left = rect.left;
  GetChild(0)->SetRect(r);
}

// The room for the button is taken in every cell, current or not, to match OnInitChildren, which
// places it without asking.
RECT CGXCheckListComboBox::GetTextRect(const RECT& cell, ROWCOL, ROWCOL, const CGXStyle*) const {
  RECT r = cell;
  r.right -= CGXComboBox::kButtonWidth + 1;
  if (r.right < r.left) r.right = r.left;
  return r;
}

void CGXCheckListComboBox::OnClickedButton(CGXChild* child) {
  if (child == GetChild(0)) {
    ShowDropDown(!dropped_);
    return;
  }
  CGXControl::OnClickedButton(child);
}

// --- CGXSpinEdit ---

CGXSpinEdit::CGXSpinEdit(CGXGridCore* grid, UINT id) : CGXEditControl(grid, id) {
  // The order decides the direction: OnClickedButton steps up for child 0 and down for child 1.
  AddChild(std::make_unique<CGXButton>(this, "+"));
  AddChild(std::make_unique<CGXButton>(this, "-"));
}

void CGXSpinEdit::OnInitChildren(ROWCOL, ROWCOL, const RECT& rect) {
  // In a cell 100 wide and 20 high, "+" covers 87 to 99 across and 1 to 10 down, "-" the same
  // width from 10 to 19. The 13 pixels must agree with those GetTextRect takes off.
  const int mid = (rect.top + rect.bottom) / 2;
  const int left = rect.right - 13 > rect.left ? rect.right - 13 : rect.left;
  GetChild(0)->SetRect(RECT{left, rect.top + 1, rect.right - 1, mid});
  GetChild(1)->SetRect(RECT{left, mid, rect.right - 1, rect.bottom - 1});
}

RECT CGXSpinEdit::GetTextRect(const RECT& cell, ROWCOL, ROWCOL, const CGXStyle*) const {
  RECT r = cell;
  r.right -= 13;
  if (r.right < r.left) r.right = r.left;
  return r;
}

void CGXSpinEdit::OnClickedButton(CGXChild* child) {
  if (child == GetChild(0)) {
    Spin(1);
  } else if (child == GetChild(1)) {
    Spin(-1);
  } else {
    CGXEditControl::OnClickedButton(child);
  }
}

BOOL CGXSpinEdit::Spin(int direction) {
  if (!Grid()) return FALSE;
  CGXStyle st;
  Grid()->ComposeStyleRowCol(GetRow(), GetCol(), &st);
  if (st.GetReadOnly()) return FALSE;
  // These values stand when ParseLong fails: a text that is no whole number counts from 0, and a
  // missing step is 1.
  long value = 0, step = 1, bound = 0;
  ParseLong(GetCurrentText(), &value);
  ParseLong(st.GetUserAttribute(GX_IDS_UA_SPINSTEP), &step);
  long next = value + (direction > 0 ? step : -step);
  // From 9 with step 5 and maximum 12, the result is 14, cut to 12. The minimum is applied last,
  // so it wins if the two bounds cross.
  if (ParseLong(st.GetUserAttribute(GX_IDS_UA_SPINBOUND_MAX), &bound) && next > bound) next = bound;
  if (ParseLong(st.GetUserAttribute(GX_IDS_UA_SPINBOUND_MIN), &bound) && next < bound) next = bound;
  const std::string text = std::to_string(next);
  // Checked before editing starts, so a refused value leaves the cell as it was.
  if (!ValidateString(text)) return FALSE;
  if (!IsActive()) OnStartEditing();
  SetCurrentText(text);
  OnModifyCell();
  return TRUE;
}

// --- CGXScrollEdit ---

CGXScrollEdit::CGXScrollEdit(CGXGridCore* grid, UINT id) : CGXEditControl(grid, id) {}

int CGXScrollEdit::ScrollBarWidth() { return 16; }

void CGXScrollEdit::Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) {
  CGXEditControl::Draw(dc, rect, row, col, style);
  if (!style.GetVerticalScrollBar()) return;
  // Painted after the base has drawn the cell, so the bar covers whatever text lies beneath it.
  RECT bar{rect.right - ScrollBarWidth(), rect.top, rect.right, rect.bottom};
  if (bar.left < rect.left) bar.left = rect.left;
  HBRUSH face = CreateSolidBrush(RGB(230, 230, 230));
  FillRect(dc, &bar, face);
  DeleteObject(face);
}

// --- CGXCheckBox ---

CGXCheckBox::CGXCheckBox(CGXGridCore* grid, UINT id, BOOL threeD)
    : CGXControl(grid, id), threeD_(threeD) {}

// The point is not used: a click anywhere in the cell counts, and OnChar can pass an empty one for
// the space bar. Any text other than "1" is unticked, so an empty cell becomes "1" first.
BOOL CGXCheckBox::LButtonUp(POINT) {
  if (!Grid()) return FALSE;
  CGXStyle st;
  Grid()->ComposeStyleRowCol(GetRow(), GetCol(), &st);
  if (st.GetReadOnly()) return FALSE;
  if (!IsActive()) OnStartEditing();
  SetCurrentText(IsChecked() ? "0" : "1");
  SetModify(TRUE);
  return TRUE;
}

BOOL CGXCheckBox::OnChar(char c) { return c == ' ' ? LButtonUp(POINT{}) : FALSE; }

void CGXCheckBox::Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) {
  HBRUSH back = CreateSolidBrush(RGB(255, 255, 255));
  RECT r = rect;
  FillRect(dc, &r, back);
  DeleteObject(back);
  const int size = 13;
  const int x = rect.left + 3;
  // Centres the box vertically: in a cell from 0 to 21 it spans 4 to 17.
  const int y = (rect.top + rect.bottom - size) / 2;
  RECT box{x, y, x + size, y + size};
  HPEN pen = CreatePen(PS_SOLID, 1, threeD_ ? RGB(128, 128, 128) : RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  // LineTo leaves out the end pixel of a stroke. The next stroke starts on it, and the last one
  // ends on the pixel where the first began, so the outline closes.
  MoveToEx(dc, box.left, box.bottom - 1, nullptr);
  LineTo(dc, box.left, box.top);
  LineTo(dc, box.right - 1, box.top);
  LineTo(dc, box.right - 1, box.bottom - 1);
  LineTo(dc, box.left, box.bottom - 1);
  // The text comes from the style of the cell being drawn; IsChecked() knows only the text the
  // control itself holds.
  const std::string text = GetControlText(row, col, style);
  if (text == "1") {
    MoveToEx(dc, box.left + 3, box.top + 6, nullptr);
    LineTo(dc, box.left + 5, box.top + 9);
    LineTo(dc, box.left + 10, box.top + 3);
  }
  // The old pen goes back first, because GDI does not delete a pen that is still selected into a
  // device context.
  SelectObject(dc, old);
  DeleteObject(pen);
}

// --- CGXDateTimeCtrl ---

CGXDateTimeCtrl::CGXDateTimeCtrl(CGXGridCore* grid, UINT id) : CGXControl(grid, id) {}

double CGXDateTimeCtrl::DateToNumber(int year, int month, int day) {
  return pm::platform::DayNumberOfDate(year, month, day);
}

void CGXDateTimeCtrl::NumberToDate(double number, int& year, int& month, int& day) {
  pm::platform::DateOfDayNumber(number, year, month, day);
}

void CGXDateTimeCtrl::Init(ROWCOL row, ROWCOL col) {
  CGXControl::Init(row, col);
  typing_ = false;
  typed_.clear();
  const std::string text = GetCurrentText();
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  // Without a date, year_, month_ and day_ keep what they held before, so they may be read only
  // when hasDate_ is set.
  hasDate_ = !text.empty() && end != text.c_str();
  if (hasDate_) NumberToDate(number, year_, month_, day_);
}

BOOL CGXDateTimeCtrl::GetDate(int& year, int& month, int& day) const {
  if (!hasDate_) return FALSE;
  year = year_;
  month = month_;
  day = day_;
  return TRUE;
}

// Keeps the date fields and the control's text in step; 1 January 2024 gives "45292". It calls no
// date hook, which leaves the order of the hooks to the callers.
void CGXDateTimeCtrl::Put(int year, int month, int day) {
  hasDate_ = true;
  year_ = year;
  month_ = month;
  day_ = day;
  char text[40];
  std::snprintf(text, sizeof text, "%.13g", DateToNumber(year, month, day));
  SetCurrentText(text);
}

// Unlike ChangeDate, this neither starts editing nor runs CheckDate or OnModifyCell.
void CGXDateTimeCtrl::SetDate(int year, int month, int day) {
  Put(year, month, day);
  OnDateChanged(GXDateChange::kPickedOrSet);
}

void CGXDateTimeCtrl::ChangeDate(int year, int month, int day, GXDateChange how) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return;
  if (!IsActive()) OnStartEditing();
  // The new date is in place before the hooks run, so OnDateChanged and CheckDate can read it with
  // GetDate or replace it.
  Put(year, month, day);
  OnDateChanged(how);
  CheckDate();
  OnModifyCell();
}

void CGXDateTimeCtrl::OnDateChanged(GXDateChange) {}
void CGXDateTimeCtrl::CheckDate() {}

// The three results are written only on success. Spaces are skipped wherever they stand, so "1 / 5
// / 24" reads like "1/5/24".
BOOL CGXDateTimeCtrl::ParseTypedDate(const std::string& text, int& year, int& month, int& day) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      parts.back() += c;
    } else if (c == '/' || c == '-' || c == '.') {
      parts.emplace_back();
    } else if (c != ' ') {
      return FALSE;
    }
  }
  if (parts.size() == 1) {
    // Digits only: mmddyy or mmddyyyy.
    const std::string d = parts[0];
    if (d.size() != 6 && d.size() != 8) return FALSE;
    // "010524" splits into 01, 05 and 24; with eight digits the last part holds all four digits of
    // the year.
    parts = {d.substr(0, 2), d.substr(2, 2), d.substr(4)};
  }
  if (parts.size() != 3) return FALSE;
  // These length checks must precede std::stoi, which throws on an empty text and on a number too
  // large for an int.
  for (const std::string& p : parts)
    if (p.empty() || p.size() > 4) return FALSE;
  if (parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() == 3) return FALSE;
  const int m = std::stoi(parts[0]), d = std::stoi(parts[1]);
  int y = std::stoi(parts[2]);
  // The number of digits decides, not the value: "50" becomes 2050 and "51" becomes 1951, but
  // "0024" stays 24 and is refused below.
  if (parts[2].size() <= 2) y += y > 50 ? 1900 : 2000;
  if (y < 100 || m < 1 || m > 12 || d < 1 || d > 31) return FALSE;
  // A day the month does not have (02/30) comes back as another day.
  int by = 0, bm = 0, bd = 0;
  NumberToDate(DateToNumber(y, m, d), by, bm, bd);
  if (by != y || bm != m || bd != d) return FALSE;
  year = y;
  month = m;
  day = d;
  return TRUE;
}

BOOL CGXDateTimeCtrl::IsTypedTextADate() const {
  if (!typing_ || typed_.find_first_not_of(' ') == std::string::npos) return TRUE;
  int y = 0, m = 0, d = 0;
  return ParseTypedDate(typed_, y, m, d);
}

BOOL CGXDateTimeCtrl::OnChar(char c) {
  if (!Grid()) return FALSE;
  CGXStyle st;
  Grid()->ComposeStyleRowCol(GetRow(), GetCol(), &st);
  if (st.GetReadOnly()) return FALSE;
  const bool part = (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '.' || c == ' ';
  if (!part && c != '\b') return FALSE;
  if (!IsActive()) OnStartEditing();
  // The first key starts from an empty text, even if it is a backspace. Storing then finds only a
  // blank text and clears the date.
  if (!typing_) {
    typing_ = true;
    typed_.clear();
  }
  if (c == '\b') {
    if (!typed_.empty()) typed_.pop_back();
  } else {
    // Ten characters are enough for mm/dd/yyyy.
    if (typed_.size() >= 10) return FALSE;
    typed_ += c;
  }
  OnModifyCell();
  return TRUE;
}

BOOL CGXDateTimeCtrl::OnCancelEditing() {
  typing_ = false;
  typed_.clear();
  return CGXControl::OnCancelEditing();
}

BOOL CGXDateTimeCtrl::OnDeleteCell() {
  // The base decides first; if it refuses, the date and the typed text remain.
  if (!CGXControl::OnDeleteCell()) return FALSE;
  typing_ = false;
  typed_.clear();
  hasDate_ = false;
  return TRUE;
}

BOOL CGXDateTimeCtrl::Store() {
  if (!Grid()) return FALSE;
  CGXStyle st;
  if (typing_) {
    // Typing ends before the date is put in place, because GetControlText returns the typed text
    // as long as typing_ is set.
    typing_ = false;
    const std::string typed = typed_;
    typed_.clear();
    int y = 0, m = 0, d = 0;
    const bool blank = typed.find_first_not_of(' ') == std::string::npos;
    if (blank) {
      hasDate_ = false;
    } else if (ParseTypedDate(typed, y, m, d)) {
      Put(y, m, d);
      // Two-digit years were read by the window already: the date is set.
      OnDateChanged(GXDateChange::kPickedOrSet);
      CheckDate();
    } else {
      // Not a date: kept as typed, so that the cell's check refuses it
      // with a message instead of the text being dropped unseen.
      st.SetValue(typed);
      return Grid()->SetStyleRowCol(GetRow(), GetCol(), st, gxOverride);
    }
  }
  // Reads the text only now, so a date that OnDateChanged or CheckDate put in place is the one
  // stored. Without a date the value becomes empty.
  st.SetNumericValue(hasDate_ ? GetCurrentText() : std::string());
  return Grid()->SetStyleRowCol(GetRow(), GetCol(), st, gxOverride);
}

std::string CGXDateTimeCtrl::GetControlText(ROWCOL row, ROWCOL col, const CGXStyle& style) const {
  // Only the cell being edited shows the typed text; the same control also gives the text of other
  // cells.
  if (typing_ && IsActive() && row == GetRow() && col == GetCol()) return typed_;
  const std::string value = CGXControl::GetControlText(row, col, style);
  char* end = nullptr;
  const double number = std::strtod(value.c_str(), &end);
  // A value that is not wholly a number is shown unchanged, which includes the text Store kept
  // because it was no date. A number such as 45292 appears as 01/01/2024.
  if (value.empty() || end == value.c_str() || *end != '\0') return value;
  int y = 0, m = 0, d = 0;
  NumberToDate(number, y, m, d);
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", m, d, y);
  return text;
}

// --- the driver's steps for these cells ---

BOOL CGXGridDriver::ChooseLine(int line) {
  auto* combo = dynamic_cast<CGXComboBox*>(grid_.GetCurrentCellControl());
  if (!combo) return FALSE;
  // The list is filled only on opening, so it has to be open before the line can be checked
  // against its count.
  if (!combo->IsDropped()) combo->ShowDropDown(TRUE);
  if (line < -1 || line >= combo->List().GetCount()) {
    combo->ShowDropDown(FALSE);
    return FALSE;
  }
  combo->List().SetCurSel(line);
  // Stored before closing, as closing a combo stores nothing. Line -1 passes the check, clears the
  // selection and so leaves the value alone.
  combo->OnStoreDroppedList(&combo->List());
  combo->ShowDropDown(FALSE);
  return TRUE;
}

BOOL CGXGridDriver::ToggleTick(int line) {
  auto* list = dynamic_cast<CGXCheckListComboBox*>(grid_.GetCurrentCellControl());
  if (!list) return FALSE;
  if (!list->IsDropped()) list->ShowDropDown(TRUE);
  // The list stays open, so several ticks can be changed in turn; CloseList then stores them
  // together.
  return list->ToggleCheck(line);
}

BOOL CGXGridDriver::CloseList() {
  CGXControl* c = grid_.GetCurrentCellControl();
  if (!c) return FALSE;
  c->ShowDropDown(FALSE);
  return TRUE;
}

// TRUE means that the current cell is a date cell. ChangeDate reports nothing back, so a month of
// 13, which it ignores, gives TRUE as well.
BOOL CGXGridDriver::TypeDate(int year, int month, int day) {
  auto* date = dynamic_cast<CGXDateTimeCtrl*>(grid_.GetCurrentCellControl());
  if (!date) return FALSE;
  date->ChangeDate(year, month, day, GXDateChange::kTypedIntoField);
  return TRUE;
}

BOOL CGXGridDriver::PickDate(int year, int month, int day) {
  auto* date = dynamic_cast<CGXDateTimeCtrl*>(grid_.GetCurrentCellControl());
  if (!date) return FALSE;
  date->ChangeDate(year, month, day, GXDateChange::kPickedOrSet);
  return TRUE;
}
