/*
 * Keeps a grid's cells as styles with optional attributes, and edits, sorts and paints them
 * through shared control objects. Reading a cell layers the standard style, a header style and the
 * cell's own style, and the control id in the result picks the control that draws and edits it.
 * Writing runs from SetStyleRange through the control's StoreStyle down to StoreStyleRowCol. A
 * control serves many cells, so Init must bind it to a row and column before an edit, and typed
 * text reaches the cell when TransferCurrentCell stores it. Row 0 and column 0 are headers, which
 * cannot become current. The driver at the end replays keys and clicks through these same calls.
 */
#include "platform/qt/gridmodel.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "platform/core/strcompare.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_window.h"

namespace {

// GetValue and GetUserAttribute return references, so an unset attribute needs a string that
// outlives the call.
const std::string kEmpty;

// Merges one optional attribute. An unset source leaves the target alone, so merging cannot clear
// anything; under gxApplyNew a value the target already has wins over the source.
template <class T>
void Take(std::optional<T>& to, const std::optional<T>& from, GXModifyType mode) {
  if (!from) return;
  if (mode == gxApplyNew && to) return;
  to = from;
}

// Accepts the text only when it is a number to its last character: " +12" gives 12, while "12 "
// and "1,000" fail. Leading blanks and a plus are skipped by hand because std::from_chars accepts
// neither.
bool ParseNumber(const std::string& s, double* out) {
  const char* b = s.c_str();
  const char* e = b + s.size();
  while (b < e && *b == ' ') ++b;
  if (b < e && *b == '+') ++b;
  const auto r = std::from_chars(b, e, *out);
  return r.ec == std::errc() && r.ptr == e && b != e;
}

// Compares as numbers when both cells carry the numeric flag and both texts parse. Digits stored
// as plain text therefore order as text, with "10" before "9".
int CompareValues(const CGXStyle& a, const CGXStyle& b) {
  double x = 0, y = 0;
  if (a.IsNumericValue() && b.IsNumericValue() && ParseNumber(a.GetValue(), &x) &&
      ParseNumber(b.GetValue(), &y))
    return x < y ? -1 : (y < x ? 1 : 0);
  const int c = lstrcmpi(a.GetValue().c_str(), b.GetValue().c_str());
  if (c != 0) return c;
  // Texts equal but for case still get a fixed order, so "abc" and "ABC" do not tie.
  return a.GetValue().compare(b.GetValue());
}

// A month/day/year date as one ordered number; false when the text is none.
bool ParseDate(const std::string& s, long* out) {
  int m = 0, d = 0, y = 0;
  char extra = 0;
  // The trailing %c catches anything after the year: "3/14/2024" makes three conversions and
  // becomes 20240314, while "3/14/2024x" makes four and is refused.
  if (std::sscanf(s.c_str(), " %d/%d/%d%c", &m, &d, &y, &extra) != 3) return false;
  *out = static_cast<long>(y) * 10000 + m * 100 + d;
  return true;
}

// By sort type: 0 numbers (texts that are none order first), 1 texts, 2
// dates (texts that are none order first), 3 automatic.
int CompareValuesAs(const CGXStyle& a, const CGXStyle& b, int type) {
  const auto texts = [&] {
    const int c = lstrcmpi(a.GetValue().c_str(), b.GetValue().c_str());
    return c != 0 ? c : a.GetValue().compare(b.GetValue());
  };
  // The number is read from the text whatever the numeric flag says, so "9" comes before "10" here
  // even for cells stored as text.
  if (type == 0) {
    double x = 0, y = 0;
    const bool hx = ParseNumber(a.GetValue(), &x), hy = ParseNumber(b.GetValue(), &y);
    if (hx && hy) return x < y ? -1 : (y < x ? 1 : 0);
    // Exactly one side parsed. The one that did counts as greater, which puts the other texts
    // first in ascending order and last in descending order.
    if (hx != hy) return hx ? 1 : -1;
    return texts();
  }
  if (type == 1) return texts();
  if (type == 2) {
    long x = 0, y = 0;
    const bool hx = ParseDate(a.GetValue(), &x), hy = ParseDate(b.GetValue(), &y);
    if (hx && hy) return x < y ? -1 : (y < x ? 1 : 0);
    if (hx != hy) return hx ? 1 : -1;
    return texts();
  }
  return CompareValues(a, b);
}

}  // namespace

// --- CGXStyle ---

CGXStyle& CGXStyle::SetControl(WORD id) {
  control_ = id;
  return *this;
}
// Stores plain text and drops the numeric flag, so automatic sorting treats the cell as text even
// when it holds digits. Use SetNumericValue or the long overload to keep number ordering.
CGXStyle& CGXStyle::SetValue(const std::string& text) {
  value_ = text;
  numeric_ = false;
  return *this;
}
CGXStyle& CGXStyle::SetValue(long number) { return SetNumericValue(std::to_string(number)); }
CGXStyle& CGXStyle::SetNumericValue(const std::string& text) {
  value_ = text;
  numeric_ = true;
  return *this;
}
const std::string& CGXStyle::GetValue() const { return value_ ? *value_ : kEmpty; }
// Pointer and number share one role, so setting either resets the other and a style holds at most
// one of them.
CGXStyle& CGXStyle::SetItemDataPtr(void* data) {
  itemData_ = data;
  itemNumber_.reset();
  return *this;
}
CGXStyle& CGXStyle::SetItemDataNumber(LONG number) {
  itemNumber_ = number;
  itemData_.reset();
  return *this;
}
// The BOOL setters turn a nonzero argument into TRUE, so the stored value is either TRUE or FALSE.
// Passing FALSE still sets the attribute, which then overrides a lower layer; that differs from
// leaving it unset.
CGXStyle& CGXStyle::SetReadOnly(BOOL on) {
  readOnly_ = on ? TRUE : FALSE;
  return *this;
}
CGXStyle& CGXStyle::SetEnabled(BOOL on) {
  enabled_ = on ? TRUE : FALSE;
  return *this;
}
CGXStyle& CGXStyle::SetAutoSize(BOOL on) {
  autoSize_ = on ? TRUE : FALSE;
  return *this;
}
CGXStyle& CGXStyle::SetAllowEnter(BOOL on) {
  allowEnter_ = on ? TRUE : FALSE;
  return *this;
}
CGXStyle& CGXStyle::SetWrapText(BOOL on) {
  wrap_ = on ? TRUE : FALSE;
  return *this;
}
CGXStyle& CGXStyle::SetHorizontalAlignment(GXAlign a) {
  hAlign_ = a;
  return *this;
}
CGXStyle& CGXStyle::SetVerticalAlignment(GXVAlign a) {
  vAlign_ = a;
  return *this;
}
// Negative lengths become 0, which OnChar and Paste take as no limit.
CGXStyle& CGXStyle::SetMaxLength(int length) {
  maxLength_ = length < 0 ? 0 : length;
  return *this;
}
CGXStyle& CGXStyle::SetVerticalScrollBar(BOOL on) {
  vScroll_ = on ? TRUE : FALSE;
  return *this;
}
CGXStyle& CGXStyle::SetFont(const LOGFONT& font) {
  font_ = font;
  return *this;
}
// Returns a zeroed LOGFONT when no font is set. CGXStyleFont checks GetIncludeFont first so that
// it does not create a font from those zeros.
LOGFONT CGXStyle::GetFont() const {
  if (font_) return *font_;
  LOGFONT lf;
  std::memset(&lf, 0, sizeof lf);
  return lf;
}
CGXStyle& CGXStyle::SetUserAttribute(WORD id, const std::string& text) {
  user_[id] = text;
  return *this;
}
const std::string& CGXStyle::GetUserAttribute(WORD id) const {
  const auto it = user_.find(id);
  return it == user_.end() ? kEmpty : it->second;
}

// gxCopy replaces the whole style, including attributes the source leaves unset. The other modes
// merge attribute by attribute: overriding {value "a", read-only} with {value "b"} gives {value
// "b", read-only}, while gxApplyNew would keep "a". A new attribute has to be added here and in
// IsEmpty.
void CGXStyle::ChangeStyle(const CGXStyle& s, GXModifyType mode) {
  if (mode == gxCopy) {
    *this = s;
    return;
  }
  Take(control_, s.control_, mode);
  // The numeric flag describes this text, so the two travel together; taking one without the other
  // would change how the cell sorts.
  if (s.value_ && !(mode == gxApplyNew && value_)) {
    value_ = s.value_;
    numeric_ = s.numeric_;
  }
  // The pair moves as a unit. Merging the two halves separately could leave a style with both a
  // pointer and a number.
  if ((s.itemData_ || s.itemNumber_) && !(mode == gxApplyNew && (itemData_ || itemNumber_))) {
    itemData_ = s.itemData_;
    itemNumber_ = s.itemNumber_;
  }
  Take(readOnly_, s.readOnly_, mode);
  Take(enabled_, s.enabled_, mode);
  Take(autoSize_, s.autoSize_, mode);
  Take(allowEnter_, s.allowEnter_, mode);
  Take(wrap_, s.wrap_, mode);
  Take(vScroll_, s.vScroll_, mode);
  Take(hAlign_, s.hAlign_, mode);
  Take(vAlign_, s.vAlign_, mode);
  Take(maxLength_, s.maxLength_, mode);
  Take(font_, s.font_, mode);
  // User attributes merge by id, so ids the source does not mention survive.
  for (const auto& [id, text] : s.user_) {
    if (mode == gxApplyNew && user_.count(id)) continue;
    user_[id] = text;
  }
  Take(interior_, s.interior_, mode);
  // The four sides are independent: a source with one border set changes that side and leaves the
  // other three.
  for (int side = 0; side < 4; ++side) Take(borders_[side], s.borders_[side], mode);
}

void CGXStyle::Free() { *this = CGXStyle(); }

// Empty means that no attribute is set at all. A flag set to FALSE or a value set to "" counts as
// set.
bool CGXStyle::IsEmpty() const {
  return !control_ && !value_ && !itemData_ && !itemNumber_ && !readOnly_ && !enabled_ &&
         !autoSize_ && !allowEnter_ && !wrap_ && !vScroll_ && !hAlign_ && !vAlign_ && !maxLength_ &&
         !font_ && user_.empty() && !interior_ && !borders_[0] && !borders_[1] && !borders_[2] &&
         !borders_[3];
}

// --- CGXStylesMap ---

void CGXStylesMap::RegisterUserAttribute(WORD id, const CGXStyle& style) {
  // Registering an id again replaces its style in place, so the list holds an id once and
  // RegisteredUserAttributes keeps the order of first registration.
  for (auto& [key, st] : attributes_) {
    if (key == id) {
      st = style;
      return;
    }
  }
  attributes_.emplace_back(id, style);
}
bool CGXStylesMap::IsUserAttributeRegistered(WORD id) const { return UserAttributeStyle(id); }
// The pointer refers to the registered style itself, not a copy, so registering the id again
// changes what it points to. An unknown id gives null, which IsUserAttributeRegistered turns into
// false.
const CGXStyle* CGXStylesMap::UserAttributeStyle(WORD id) const {
  for (const auto& [key, st] : attributes_)
    if (key == id) return &st;
  return nullptr;
}
std::vector<WORD> CGXStylesMap::RegisteredUserAttributes() const {
  std::vector<WORD> ids;
  for (const auto& a : attributes_) ids.push_back(a.first);
  return ids;
}

// --- children ---

CGXChild::CGXChild(CGXControl* parent, std::string text)
    : parent_(parent), text_(std::move(text)) {}
CGXChild::~CGXChild() = default;
void CGXChild::Draw(HDC, BOOL) {}
// A click travels from the child to its control's OnClickedButton, and from there to the grid's
// OnClickedButtonRowCol with the cell the control is bound to.
void CGXChild::OnClick() {
  if (parent_) parent_->OnClickedButton(this);
}

void CGXButton::Draw(HDC dc, BOOL) {
  RECT r = GetRect();
  // A child without width, such as one hidden by its control's layout, paints nothing.
  if (r.right <= r.left) return;
  HBRUSH face = CreateSolidBrush(RGB(212, 208, 200));
  FillRect(dc, &r, face);
  DeleteObject(face);
  HPEN light = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HPEN dark = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
  HGDIOBJ old = SelectObject(dc, light);
  // The light pen runs up the left side and along the top. The dark pen then goes on from the
  // point where the light one stopped, so the order of these LineTo calls matters.
  MoveToEx(dc, r.left, r.bottom - 1, nullptr);
  LineTo(dc, r.left, r.top);
  LineTo(dc, r.right - 1, r.top);
  SelectObject(dc, dark);
  LineTo(dc, r.right - 1, r.bottom - 1);
  LineTo(dc, r.left, r.bottom - 1);
  // GDI objects must not be deleted while selected into a device context, so the old pen goes back
  // first.
  SelectObject(dc, old);
  DeleteObject(light);
  DeleteObject(dark);
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, GetText().c_str(), static_cast<int>(GetText().size()), &r,
           DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// --- CGXControl ---

CGXControl::CGXControl(CGXGridCore* grid, UINT id) : grid_(grid), id_(id) {}
CGXControl::~CGXControl() = default;

// Binds the shared control to a cell and loads its value. Text typed for the previous cell is
// dropped, so the caller has to transfer a running edit beforehand.
void CGXControl::Init(ROWCOL row, ROWCOL col) {
  row_ = row;
  col_ = col;
  text_ = grid_ ? grid_->GetValueRowCol(row, col) : std::string();
  modified_ = false;
  active_ = false;
  initialised_ = true;
}
BOOL CGXControl::GetValue(std::string& text) const {
  text = text_;
  return TRUE;
}
// Changes the text without setting the modified flag. TransferCurrentCell stores modified text, so
// a change that should reach the cell also needs OnModifyCell or SetModify.
void CGXControl::SetValue(const std::string& text) { text_ = text; }
BOOL CGXControl::Store() {
  if (!grid_) return FALSE;
  // The style carries just a value, so overriding leaves the cell's other attributes as they are.
  // Going through SetStyleRowCol also gives the edit its undo step and the read-only check.
  CGXStyle st;
  st.SetValue(text_);
  return grid_->SetStyleRowCol(row_, col_, st, gxOverride);
}
BOOL CGXControl::OnValidate() { return grid_ ? grid_->OnValidateCell(row_, col_) : TRUE; }
BOOL CGXControl::OnStartEditing() {
  active_ = true;
  return TRUE;
}
void CGXControl::OnModifyCell() {
  modified_ = true;
  if (grid_) grid_->OnModifyCell(row_, col_);
}
BOOL CGXControl::OnEndEditing() { return grid_ ? grid_->OnEndEditing(row_, col_) : TRUE; }
BOOL CGXControl::OnCancelEditing() {
  if (grid_) grid_->OnCanceledEditing(row_, col_);
  return TRUE;
}
BOOL CGXControl::OnChar(char) { return FALSE; }
// Clears the text being edited; the cell keeps its stored value until the edit is transferred. The
// composed style decides on read-only, so a lower layer can protect the cell too.
BOOL CGXControl::OnDeleteCell() {
  if (!grid_) return FALSE;
  CGXStyle st;
  grid_->ComposeStyleRowCol(row_, col_, &st);
  if (st.GetReadOnly()) return FALSE;
  text_.clear();
  OnModifyCell();
  return TRUE;
}
// Replaces the whole text instead of inserting at a caret. The text is shortened first and
// validated last, so ValidateString judges exactly what would be kept.
BOOL CGXControl::Paste(const std::string& text) {
  if (!grid_) return FALSE;
  CGXStyle st;
  grid_->ComposeStyleRowCol(row_, col_, &st);
  if (st.GetReadOnly()) return FALSE;
  std::string t = text;
  // Without line breaks allowed, the text ends at the first one: "12\r\n34" becomes "12".
  if (!st.GetAllowEnter()) {
    const auto nl = t.find_first_of("\r\n");
    if (nl != std::string::npos) t.resize(nl);
  }
  const int max = st.GetMaxLength();
  if (max > 0 && static_cast<int>(t.size()) > max) t.resize(static_cast<std::size_t>(max));
  if (!ValidateString(t)) return FALSE;
  text_ = t;
  OnModifyCell();
  return TRUE;
}
void CGXControl::OnClickedButton(CGXChild*) {
  if (grid_) grid_->OnClickedButtonRowCol(row_, col_);
}
BOOL CGXControl::LButtonUp(POINT pt) {
  for (const auto& child : children_) {
    const RECT r = child->GetRect();
    // Right and bottom edges are excluded, so children that share an edge do not both match. The
    // rectangles come from the latest layout, which therefore has to be done for this cell before
    // the click.
    if (pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom) {
      child->OnClick();
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CGXControl::OnEditKey(UINT, bool, bool) { return FALSE; }
BOOL CGXControl::LButtonDown(UINT, POINT) { return FALSE; }
BOOL CGXControl::LButtonDblClk(UINT, POINT) { return FALSE; }
BOOL CGXControl::RButtonDown(UINT, POINT) { return FALSE; }
RECT CGXControl::GetTextRect(const RECT& cell, ROWCOL, ROWCOL, const CGXStyle*) const {
  return cell;
}
SIZE CGXControl::AddBorders(SIZE size, const CGXStyle&) const { return size; }
BOOL CGXControl::CanFloatCell(ROWCOL, ROWCOL, const CGXStyle&) const { return TRUE; }
void CGXControl::OnInitChildren(ROWCOL, ROWCOL, const RECT&) {}
BOOL CGXControl::ValidateString(const std::string&) { return TRUE; }
// The last step of a store: the grid's SetStyleRange calls this, and it hands the style to
// StoreStyleRowCol. Calling SetStyleRange from here instead would come straight back to this
// method.
BOOL CGXControl::StoreStyle(ROWCOL row, ROWCOL col, const CGXStyle* style, GXModifyType mode, int,
                            const CGXStyle*) {
  return grid_ && style ? grid_->StoreStyleRowCol(row, col, *style, mode) : FALSE;
}
void CGXControl::ShowDropDown(BOOL) {}

// The control also draws cells that are not being edited, so its own text is used for the one
// active cell and the style's value for the others.
std::string CGXControl::GetControlText(ROWCOL row, ROWCOL col, const CGXStyle& style) const {
  if (active_ && row == row_ && col == col_) return text_;
  return style.GetValue();
}

// Selects the style's font into the device context. Without a font in the style nothing is
// selected, and Release then has nothing to undo.
CGXStyleFont::CGXStyleFont(HDC dc, const CGXStyle& style) : dc_(dc) {
  if (!style.GetIncludeFont()) return;
  const LOGFONT lf = style.GetFont();
  font_ = CreateFontIndirect(&lf);
  old_ = SelectObject(dc_, font_);
}

// Clearing font_ makes a second call harmless. The old font is selected back before the deletion
// because GDI does not allow deleting a selected object.
void CGXStyleFont::Release() {
  if (!font_) return;
  SelectObject(dc_, old_);
  DeleteObject(font_);
  font_ = nullptr;
}

namespace {

// Whether a text is a number as the cells show numbers: a sign, digits,
// separators and a decimal point, with blanks around for a fixed width.
bool IsNumberText(const std::string& text) {
  // Blanks around the number are ignored and a sign may stand only in front: " -1,234.50 " passes,
  // while "1-2", "-" and a blank text do not.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const std::size_t last = text.find_last_not_of(' ');
  bool digit = false;
  for (std::size_t i = first; i <= last; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (!((c == '-' || c == '+') && i == first) && c != '.' && c != ',') {
      return false;
    }
  }
  return digit;
}

// Returns 0 when measuring fails, so callers that divide by a width have to guard against it.
int TextWidth(HDC dc, const std::string& text) {
  SIZE size{};
  if (!GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size)) return 0;
  return static_cast<int>(size.cx);
}

// A number that does not fit `width` on dc: without its padding, or "#"
// marks across the width when it still does not fit. Other texts as they
// are (they are clipped at the cell's edge).
std::string FitNumber(HDC dc, std::string text, int width) {
  // Tries the text as it is, then without padding, then the marks. With a width of 40 and a "#" 8
  // wide the result is "#####". The lower bounds of 1 avoid a division by zero and leave one mark
  // in a column too narrow for it.
  if (!IsNumberText(text) || TextWidth(dc, text) <= width) return text;
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  std::string bare = text.substr(first, last - first + 1);
  if (TextWidth(dc, bare) <= width) return bare;
  const int mark = std::max(TextWidth(dc, "#"), 1);
  return std::string(static_cast<std::size_t>(std::max(width / mark, 1)), '#');
}

}  // namespace

// Tells what Draw would show without painting it. Font, child layout and text rectangle follow the
// same order and the same 2 pixel margins as in Draw, so a change in one belongs in the other.
std::string CGXControl::DrawnText(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col,
                                  const CGXStyle& style) {
  CGXStyleFont font(dc, style);
  OnInitChildren(row, col, rect);
  const RECT inner = GetTextRect(rect, row, col, &style);
  const std::string text = GetControlText(row, col, style);
  if (style.GetWrapText()) return text;
  return FitNumber(dc, text, (inner.right - 2) - (inner.left + 2));
}

void CGXControl::Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) {
  RECT r = rect;
  // A colour in the style wins; otherwise read-only cells are light grey and the others white.
  HBRUSH back = CreateSolidBrush(style.GetIncludeInterior() ? style.GetInterior()
                                 : style.GetReadOnly()      ? RGB(240, 240, 240)
                                                            : RGB(255, 255, 255));
  FillRect(dc, &r, back);
  DeleteObject(back);
  CGXStyleFont font(dc, style);
  UINT format = DT_NOPREFIX;
  switch (style.GetHorizontalAlignment()) {
    case gxAlignCenter:
      format |= DT_CENTER;
      break;
    case gxAlignRight:
      format |= DT_RIGHT;
      break;
    default:
      break;
  }
  if (style.GetWrapText()) {
    // A word wider than the column is broken between characters and goes
    // on on the next line, not cut at the column's edge.
    format |= DT_WORDBREAK | DT_EDITCONTROL;
  } else {
    // DrawText honours the centre and bottom flags for single lines only, so wrapped text starts
    // at the top whatever its vertical alignment.
    format |= DT_SINGLELINE;
    if (style.GetVerticalAlignment() == gxAlignVCenter) format |= DT_VCENTER;
    if (style.GetVerticalAlignment() == gxAlignBottom) format |= DT_BOTTOM;
  }
  // Children are laid out before the text rectangle is asked for, so that a control can leave room
  // for them.
  OnInitChildren(row, col, rect);
  const RECT inner = GetTextRect(rect, row, col, &style);
  RECT tr{inner.left + 2, inner.top + 1, inner.right - 2, inner.bottom - 1};
  std::string text = GetControlText(row, col, style);
  if (!(format & DT_WORDBREAK)) text = FitNumber(dc, std::move(text), tr.right - tr.left);
  if (format & DT_WORDBREAK) {
    // Only whole lines: a row lower than its text shows its first lines
    // (the rest is in the cell's editor), never a line cut through.
    TEXTMETRIC tm{};
    if (GetTextMetrics(dc, &tm) && tm.tmHeight > 0) {
      // For a height of 40 and lines of 16 this gives 2 lines and a bottom at top + 32. At least
      // one line is kept, and the min stops it from reaching below the cell.
      const LONG lines = std::max<LONG>(1, (tr.bottom - tr.top) / tm.tmHeight);
      tr.bottom = std::min<LONG>(tr.bottom, tr.top + lines * tm.tmHeight);
    }
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, style.GetEnabled() ? RGB(0, 0, 0) : RGB(128, 128, 128));
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &tr, format);
  // The cell's font is taken out before the children paint, so they use the font the device
  // context had before.
  font.Release();
  for (const auto& child : children_) child->Draw(dc, active_);
}

void CGXControl::AddChild(std::unique_ptr<CGXChild> child) {
  if (child) children_.push_back(std::move(child));
}
// The control owns its children; the caller gets a plain pointer, or null when the index is out of
// range.
CGXChild* CGXControl::GetChild(int index) const {
  return index >= 0 && index < ChildCount() ? children_[static_cast<std::size_t>(index)].get()
                                            : nullptr;
}

CGXEditControl::CGXEditControl(CGXGridCore* grid, UINT id) : CGXControl(grid, id) {}

// Builds the new text in a copy and takes it over once ValidateString agrees, so a refused
// character leaves text, caret and selection unchanged.
BOOL CGXEditControl::OnChar(char c) {
  if (!Grid()) return FALSE;
  CGXStyle st;
  Grid()->ComposeStyleRowCol(GetRow(), GetCol(), &st);
  if (st.GetReadOnly()) return FALSE;
  if ((c == '\r' || c == '\n') && !st.GetAllowEnter()) return FALSE;
  std::string next = text_;
  // Caret and anchor are clamped because the text can shrink without them: OnDeleteCell in the
  // base class clears text_ and leaves both positions alone.
  const std::size_t caret = std::min(caret_, next.size());
  const std::size_t lo = std::min(std::min(anchor_, next.size()), caret);
  const std::size_t hi = std::max(std::min(anchor_, next.size()), caret);
  std::size_t at = lo;
  // With "abcd", anchor 1 and caret 3, typing x gives "axd" and a caret at 2. No length check is
  // needed here, since at least one character goes for the one that comes.
  if (lo < hi) {
    // A typed character replaces the selection; Backspace deletes it.
    next.erase(lo, hi - lo);
    if (c != '\b') next.insert(at++, 1, c);
  } else if (c == '\b') {
    // Backspace at the start counts as handled but does not mark the cell as modified.
    if (caret == 0) return TRUE;
    next.erase(caret - 1, 1);
    at = caret - 1;
  } else {
    const int max = st.GetMaxLength();
    if (max > 0 && static_cast<int>(next.size()) >= max) return FALSE;
    next.insert(caret, 1, c);
    at = caret + 1;
  }
  if (!ValidateString(next)) return FALSE;
  text_ = std::move(next);
  anchor_ = caret_ = at;
  OnModifyCell();
  return TRUE;
}

// Moves the caret of a running edit. FALSE means that the key was not used and is left to the
// caller, as for Left at the start of the text without a selection.
BOOL CGXEditControl::OnEditKey(UINT key, bool shift, bool ctrl) {
  if (!IsActive()) return FALSE;
  const std::size_t size = text_.size();
  caret_ = std::min(caret_, size);
  anchor_ = std::min(anchor_, size);
  const std::size_t lo = std::min(anchor_, caret_), hi = std::max(anchor_, caret_);
  std::size_t to = caret_;
  switch (key) {
    case 'A':
      if (!ctrl) return FALSE;
      anchor_ = 0;
      caret_ = size;
      return TRUE;
    case GX_VK_HOME:
      to = 0;
      break;
    case GX_VK_END:
      to = size;
      break;
    case GX_VK_LEFT:
      // Without Shift an arrow key collapses the selection to its edge on that side instead of
      // moving by a character.
      if (!shift && lo < hi) {
        to = lo;
      } else {
        if (caret_ == 0 && lo == hi) return FALSE;  // the grid moves left
        to = caret_ > 0 ? caret_ - 1 : 0;
      }
      break;
    case GX_VK_RIGHT:
      if (!shift && lo < hi) {
        to = hi;
      } else {
        if (caret_ >= size && lo == hi) return FALSE;  // the grid moves right
        to = caret_ < size ? caret_ + 1 : size;
      }
      break;
    default:
      return FALSE;
  }
  caret_ = to;
  // Shift leaves the anchor where it is, which makes the selection: from 3/3, Shift+Left gives
  // caret 2 and anchor 3, selecting the character at index 2.
  if (!shift) anchor_ = to;
  return TRUE;
}

// The base class loads the text first, since the caret goes to its end with nothing selected.
// SetValue and SetCurrentText keep the same order.
void CGXEditControl::Init(ROWCOL row, ROWCOL col) {
  CGXControl::Init(row, col);
  anchor_ = caret_ = text_.size();
}

void CGXEditControl::SetValue(const std::string& text) {
  CGXControl::SetValue(text);
  anchor_ = caret_ = text_.size();
}

void CGXEditControl::SetCurrentText(const std::string& text) {
  CGXControl::SetCurrentText(text);
  anchor_ = caret_ = text_.size();
}

BOOL CGXEditControl::Paste(const std::string& text) {
  const BOOL done = CGXControl::Paste(text);
  // The caret goes to the end and the selection collapses, also when the paste was refused and the
  // text stayed.
  anchor_ = caret_ = text_.size();
  return done;
}

// A negative start means the beginning and a negative end means the end of the text, so SetSel(0,
// -1) selects everything. The second argument becomes the caret; values past the end are clamped.
void CGXEditControl::SetSel(int start, int end) {
  const std::size_t size = text_.size();
  anchor_ = start < 0 ? 0 : std::min(static_cast<std::size_t>(start), size);
  caret_ = end < 0 ? size : std::min(static_cast<std::size_t>(end), size);
}

// Returns the ends in ascending order, so it does not tell which one holds the caret.
void CGXEditControl::GetSel(int& start, int& end) const {
  start = static_cast<int>(std::min(anchor_, caret_));
  end = static_cast<int>(std::max(anchor_, caret_));
}

// Plain painting knows no caret or selection, so the cell being edited takes its own path, while
// the other cells with this control are drawn from their styles.
void CGXEditControl::Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) {
  if (IsActive() && row == GetRow() && col == GetCol()) {
    DrawEditing(dc, rect, row, col, style);
    return;
  }
  CGXControl::Draw(dc, rect, row, col, style);
}

// The editing text line by line (at line feeds) from the top left, the
// selection on the highlight colour and the caret as a thin bar; a line
// wider than the cell is shifted left so that the caret stays in the cell.
void CGXEditControl::DrawEditing(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col,
                                 const CGXStyle& style) {
  RECT r = rect;
  HBRUSH back =
      CreateSolidBrush(style.GetIncludeInterior() ? style.GetInterior() : RGB(255, 255, 255));
  FillRect(dc, &r, back);
  DeleteObject(back);
  CGXStyleFont font(dc, style);
  OnInitChildren(row, col, rect);
  const RECT inner = GetTextRect(rect, row, col, &style);
  const RECT tr{inner.left + 2, inner.top + 1, inner.right - 2, inner.bottom - 1};
  const std::string& text = text_;
  const std::size_t caret = std::min(caret_, text.size());
  const std::size_t lo = std::min(std::min(anchor_, text.size()), caret);
  const std::size_t hi = std::max(std::min(anchor_, text.size()), caret);
  // Measures in the font now selected, which is why CGXStyleFont has to come before the first
  // call.
  auto width = [&](std::size_t from, std::size_t to) {
    SIZE size{0, 0};
    if (to > from)
      GetTextExtentPoint32(dc, text.c_str() + from, static_cast<int>(to - from), &size);
    return static_cast<int>(size.cx);
  };
  SIZE one{0, 0};
  GetTextExtentPoint32(dc, "Ay", 2, &one);
  const int lineHeight = one.cy > 0 ? one.cy : 14;
  // Lines shifted to the left start outside the text rectangle, so clipping keeps them off the
  // neighbouring cells.
  HRGN clip = CreateRectRgn(tr.left, tr.top, tr.right, tr.bottom);
  SelectClipRgn(dc, clip);
  SetBkMode(dc, TRANSPARENT);
  const COLORREF highlight = RGB(0, 120, 215);
  int y = tr.top;
  std::size_t begin = 0;
  for (;;) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::size_t shown = end;
    // The carriage return of a CR LF pair stays in the text but is neither drawn nor measured.
    if (shown > begin && text[shown - 1] == '\r') --shown;
    int shift = 0;
    // A caret right before the line feed belongs to this line and one right after it to the next,
    // so exactly one line matches.
    if (caret >= begin && caret <= end) {
      const int cx = width(begin, std::min(caret, shown));
      // The 2 pixels keep room for the caret bar. In a rectangle 50 wide with the caret at 70, the
      // shift is 70 - 48 = 22.
      if (cx > tr.right - tr.left - 2) shift = cx - (tr.right - tr.left - 2);
    }
    const int x0 = tr.left - shift;
    // Cuts the selection down to this line's part. A line outside the selection gets two equal
    // ends and so no highlight. std::clamp needs begin <= shown, which the test before the
    // carriage return is dropped guarantees.
    const std::size_t sLo = std::clamp(lo, begin, shown), sHi = std::clamp(hi, begin, shown);
    if (sLo < sHi) {
      RECT sel{x0 + width(begin, sLo), y, x0 + width(begin, sHi), y + lineHeight};
      HBRUSH hb = CreateSolidBrush(highlight);
      FillRect(dc, &sel, hb);
      DeleteObject(hb);
    }
    auto out = [&](std::size_t from, std::size_t to, COLORREF colour) {
      if (to <= from) return;
      SetTextColor(dc, colour);
      TextOut(dc, x0 + width(begin, from), y, text.c_str() + from, static_cast<int>(to - from));
    };
    out(begin, sLo, RGB(0, 0, 0));
    out(sLo, sHi, RGB(255, 255, 255));
    out(sHi, shown, RGB(0, 0, 0));
    if (caret >= begin && caret <= end) {
      const int cx = x0 + width(begin, std::min(caret, shown));
      RECT bar{cx, y, cx + 1, y + lineHeight};
      HBRUSH cb = CreateSolidBrush(RGB(0, 0, 0));
      FillRect(dc, &bar, cb);
      DeleteObject(cb);
    }
    // The test comes after drawing, so empty text still shows a caret, and text ending in a line
    // feed gets one more empty line for it.
    if (end >= text.size()) break;
    begin = end + 1;
    y += lineHeight;
  }
  // Clipping ends before the children are drawn, since they may lie outside the text rectangle.
  SelectClipRgn(dc, nullptr);
  DeleteObject(clip);
  font.Release();
  for (int i = 0; i < ChildCount(); ++i) GetChild(i)->Draw(dc, TRUE);
}

CGXHeader::CGXHeader(CGXGridCore* grid, UINT id) : CGXControl(grid, id) {}

void CGXHeader::Draw(HDC dc, const RECT& rect, ROWCOL, ROWCOL, const CGXStyle& style) {
  RECT r = rect;
  HBRUSH face = CreateSolidBrush(RGB(212, 208, 200));
  FillRect(dc, &r, face);
  DeleteObject(face);
  HPEN dark = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
  HGDIOBJ old = SelectObject(dc, dark);
  MoveToEx(dc, r.left, r.bottom - 1, nullptr);
  LineTo(dc, r.right - 1, r.bottom - 1);
  // LineTo leaves out its end point, so the line aims one pixel above the top to cover the whole
  // right edge.
  LineTo(dc, r.right - 1, r.top - 1);
  SelectObject(dc, old);
  DeleteObject(dark);
  CGXStyleFont font(dc, style);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  RECT tr{r.left + 2, r.top, r.right - 2, r.bottom};
  const std::string& text = style.GetValue();
  UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  SIZE extent{};
  TEXTMETRIC tm{};
  if (GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent) &&
      extent.cx > tr.right - tr.left && GetTextMetrics(dc, &tm) && tm.tmHeight > 0) {
    // A heading wider than its column shows its beginning: broken onto
    // the next lines where the heading is high enough (whole lines only),
    // otherwise cut at the right end, never centred and cut at both ends.
    const LONG lines = (tr.bottom - tr.top) / tm.tmHeight;
    // Whole lines that fit the height: 40 high with lines of 16 gives 2 and wraps, while 20 gives
    // 1 and is cut at the right.
    if (lines >= 2) {
      format = DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
      tr.bottom = tr.top + lines * tm.tmHeight;
    } else {
      format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    }
  }
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &tr, format);
  font.Release();
}

CGXPushbutton::CGXPushbutton(CGXGridCore* grid, UINT id) : CGXControl(grid, id) {
  AddChild(std::make_unique<CGXButton>(this, std::string()));
}

// One control draws many cells, so the label comes from a temporary button made for this cell.
// Child 0 just keeps the rectangle for the hit test in LButtonUp.
void CGXPushbutton::Draw(HDC dc, const RECT& rect, ROWCOL, ROWCOL, const CGXStyle& style) {
  CGXChild* button = GetChild(0);
  RECT r{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  button->SetRect(r);
  CGXButton face(this, style.GetValue());
  face.SetRect(r);
  face.Draw(dc, FALSE);
}

CGXStatic::CGXStatic(CGXGridCore* grid, UINT id) : CGXControl(grid, id) {}

// --- CGXGridCore ---

CGXGridCore::CGXGridCore(CWnd* wnd) : wnd_(wnd) {
  // The header row exists from the start, so an index into rows_ equals the row number and data
  // rows begin at 1.
  rows_.resize(1);
  RegisterControl(GX_IDS_CTRL_EDIT, std::make_unique<CGXEditControl>(this, GX_IDS_CTRL_EDIT));
  RegisterControl(GX_IDS_CTRL_HEADER, std::make_unique<CGXHeader>(this, GX_IDS_CTRL_HEADER));
  RegisterControl(GX_IDS_CTRL_PUSHBTN, std::make_unique<CGXPushbutton>(this, GX_IDS_CTRL_PUSHBTN));
  RegisterControl(GX_IDS_CTRL_STATIC, std::make_unique<CGXStatic>(this, GX_IDS_CTRL_STATIC));
  // The header styles name the header control, so composing a cell in row 0 or column 0 selects it
  // without a special case elsewhere.
  rowHeader_.SetControl(GX_IDS_CTRL_HEADER).SetHorizontalAlignment(gxAlignCenter);
  colHeader_.SetControl(GX_IDS_CTRL_HEADER).SetHorizontalAlignment(gxAlignCenter);
}

CGXGridCore::~CGXGridCore() = default;

void CGXGridCore::Initialize() {
  if (initialized_) return;
  // Set before the hook runs, so a call to Initialize from inside the hook returns at once.
  initialized_ = true;
  OnGridInitialUpdate();
}

void CGXGridCore::OnGridInitialUpdate() {}

void CGXGridCore::SetScrollBarMode(int bar, BOOL show) {
  if (bar == SB_HORZ || bar == SB_BOTH) hScroll_ = show != FALSE;
  if (bar == SB_VERT || bar == SB_BOTH) vScroll_ = show != FALSE;
  Redraw();
}
BOOL CGXGridCore::IsScrollBarShown(int bar) const { return bar == SB_HORZ ? hScroll_ : vScroll_; }

// Gives null past the last row. The pointer goes into the row vector, so inserting or removing
// rows makes it invalid.
CGXGridCore::Row* CGXGridCore::RowAt(ROWCOL row) {
  return row < rows_.size() ? &rows_[row] : nullptr;
}
const CGXGridCore::Row* CGXGridCore::RowAt(ROWCOL row) const {
  return row < rows_.size() ? &rows_[row] : nullptr;
}

BOOL CGXGridCore::SetRowCount(ROWCOL rows) {
  // Rows come and go at the end: from 5 to 3 removes rows 4 to 5, and from 3 to 5 inserts 2 rows
  // at 4.
  if (rows < GetRowCount()) return RemoveRows(rows + 1, GetRowCount());
  if (rows > GetRowCount()) return InsertRows(GetRowCount() + 1, rows - GetRowCount());
  return TRUE;
}

BOOL CGXGridCore::SetColCount(ROWCOL cols) {
  colCount_ = cols;
  // One extra entry for header column 0. A width of -1 stands for the default width, as
  // GetColWidth reads it.
  colWidths_.resize(static_cast<std::size_t>(cols) + 1, -1);
  colHidden_.resize(static_cast<std::size_t>(cols) + 1, false);
  // Only longer rows are cut. Shorter ones stay short, because CellStyle extends a row when a cell
  // in it is written.
  for (Row& r : rows_)
    if (r.cells.size() > static_cast<std::size_t>(cols) + 1) r.cells.resize(cols + 1);
  if (hasCurrent_ && curCol_ > cols) hasCurrent_ = false;
  Redraw();
  return TRUE;
}

// Inserts before the given row; the row count plus 1 appends. When heights is given it must hold
// count entries.
BOOL CGXGridCore::InsertRows(ROWCOL row, ROWCOL count, const int* heights) {
  if (row < 1 || row > GetRowCount() + 1) return FALSE;
  if (count == 0) return TRUE;
  if (row == GetRowCount() + 1) {
    rows_.resize(rows_.size() + count);
  } else {
    // Rows own their cell styles through unique pointers and cannot be copied, hence the move
    // iterators.
    std::vector<Row> fresh(count);
    rows_.insert(rows_.begin() + row, std::make_move_iterator(fresh.begin()),
                 std::make_move_iterator(fresh.end()));
  }
  if (heights)
    for (ROWCOL i = 0; i < count; ++i) rows_[row + i].height = heights[i];
  // The current cell stays with its row: with row 4 current, inserting 2 rows at 3 makes it row 6.
  if (hasCurrent_ && curRow_ >= row) curRow_ += count;
  Redraw();
  return TRUE;
}

BOOL CGXGridCore::RemoveRows(ROWCOL from, ROWCOL to) {
  if (from < 1 || to < from || to > GetRowCount()) return FALSE;
  rows_.erase(rows_.begin() + from, rows_.begin() + to + 1);
  if (hasCurrent_) {
    if (curRow_ > to) {
      // With row 7 current, removing rows 3 to 5 makes it row 4. A current row inside the removed
      // range leaves the grid without a current cell.
      curRow_ -= to - from + 1;
    } else if (curRow_ >= from) {
      hasCurrent_ = false;
    }
  }
  Redraw();
  return TRUE;
}

// Hidden and nonexistent rows count as 0 high, so sums of heights skip them. A negative stored
// height stands for the default.
int CGXGridCore::GetRowHeight(ROWCOL row) const {
  const Row* r = RowAt(row);
  if (!r || r->hidden) return 0;
  return r->height < 0 ? defaultRowHeight_ : r->height;
}

BOOL CGXGridCore::SetRowHeight(ROWCOL from, ROWCOL to, int height) {
  if (to < from || to > GetRowCount() || height < 0) return FALSE;
  for (ROWCOL r = from; r <= to; ++r) rows_[r].height = height;
  // The hook runs after the new heights are in place and before the redraw, so what it adjusts is
  // painted at once. SetColWidth does the same for columns.
  OnChangedRowHeight(from, to);
  Redraw();
  return TRUE;
}

int CGXGridCore::GetColWidth(ROWCOL col) const {
  if (col > colCount_ || colHidden_[col]) return 0;
  return colWidths_[col] < 0 ? defaultColWidth_ : colWidths_[col];
}

BOOL CGXGridCore::SetColWidth(ROWCOL from, ROWCOL to, int width) {
  if (to < from || to > colCount_ || width < 0) return FALSE;
  for (ROWCOL c = from; c <= to; ++c) colWidths_[c] = width;
  OnChangedColWidth(from, to);
  Redraw();
  return TRUE;
}

void CGXGridCore::OnChangedRowHeight(ROWCOL, ROWCOL) {}
void CGXGridCore::OnChangedColWidth(ROWCOL, ROWCOL) {}

BOOL CGXGridCore::HideRows(ROWCOL from, ROWCOL to, BOOL hide) {
  if (to < from || to > GetRowCount()) return FALSE;
  // The stored height is kept, so showing the row again brings back its old size.
  for (ROWCOL r = from; r <= to; ++r) rows_[r].hidden = hide != FALSE;
  Redraw();
  return TRUE;
}
BOOL CGXGridCore::IsRowHidden(ROWCOL row) const {
  const Row* r = RowAt(row);
  return r && r->hidden;
}
BOOL CGXGridCore::HideCols(ROWCOL from, ROWCOL to, BOOL hide) {
  if (to < from || to > colCount_) return FALSE;
  for (ROWCOL c = from; c <= to; ++c) colHidden_[c] = hide != FALSE;
  Redraw();
  return TRUE;
}
BOOL CGXGridCore::IsColHidden(ROWCOL col) const { return col <= colCount_ && colHidden_[col]; }

BOOL CGXGridCore::SortRows(ROWCOL from, ROWCOL to, ROWCOL col, BOOL ascending) {
  return SortRows(from, to, col, ascending, 3);
}

BOOL CGXGridCore::SortRows(ROWCOL from, ROWCOL to, ROWCOL col, BOOL ascending, int sortType) {
  if (from < 1 || to < from || to > GetRowCount() || col > colCount_) return FALSE;
  // The keys come from stored cells, so an edit inside the range is written first; if it is
  // refused, nothing is sorted.
  if (hasCurrent_ && curRow_ >= from && curRow_ <= to && !TransferCurrentCell()) return FALSE;
  // Sort the composed values once, then move the rows by the found order.
  struct Key {
    CGXStyle style;
    ROWCOL row;
  };
  std::vector<Key> keys;
  keys.reserve(to - from + 1);
  for (ROWCOL r = from; r <= to; ++r) {
    Key k{CGXStyle(), r};
    ComposeStyleRowCol(r, col, &k.style);
    std::string key = k.style.GetValue();
    GetSortKey(r, col, k.style, key);
    // SetValue would turn the key into plain text, so it is called only when GetSortKey really
    // changed it. Otherwise numbers would lose their flag and automatic sorting would put "10"
    // before "9".
    if (key != k.style.GetValue()) k.style.SetValue(key);
    keys.push_back(std::move(k));
  }
  const auto before = [ascending, sortType](const Key& a, const Key& b) {
    const int c = CompareValuesAs(a.style, b.style, sortType);
    // Descending order flips the test instead of reversing the result, so equal rows keep their
    // order both ways. Equal keys give false, as the standard sort requires.
    return ascending ? c < 0 : c > 0;
  };
  // Rows already in order (a grid filled in its sort order) stay as they are.
  if (!std::is_sorted(keys.begin(), keys.end(), before))
    std::stable_sort(keys.begin(), keys.end(), before);
  std::vector<ROWCOL> order;
  order.reserve(keys.size());
  // Entry i is the old offset of the row that lands at i: rows 5 to 7 holding c, a, b give {1, 2,
  // 0}.
  for (const Key& k : keys) order.push_back(k.row - from);
  // The inverse order is the undo step: undo puts every row back.
  if (undo_ && !replaying_) {
    UndoStep step;
    step.rowOrder = true;
    step.from = from;
    step.order = order;
    undoList_.push_back(std::move(step));
    redoList_.clear();
  }
  PermuteRows(from, order);
  lastSorted_ = col;
  lastAscending_ = ascending != FALSE;
  Redraw();
  return TRUE;
}

void CGXGridCore::GetSortKey(ROWCOL, ROWCOL, const CGXStyle&, std::string&) const {}

void CGXGridCore::PermuteRows(ROWCOL from, const std::vector<ROWCOL>& order) {
  // Row from + i takes old row from + order[i], with its height and
  // hidden state; the current cell follows its row.
  std::vector<Row> moved;
  moved.reserve(order.size());
  // Needs each offset exactly once, because a row is moved out of its slot. The rows pass through
  // a second vector so that none is overwritten before it has been moved.
  for (ROWCOL o : order) moved.push_back(std::move(rows_[from + o]));
  std::move(moved.begin(), moved.end(), rows_.begin() + from);
  if (hasCurrent_ && curRow_ >= from && curRow_ < from + order.size()) {
    for (std::size_t i = 0; i < order.size(); ++i) {
      // With from 5 and order {1, 2, 0}, a current row 6 has offset 1, found at i = 0, and becomes
      // row 5.
      if (from + order[i] == curRow_) {
        curRow_ = from + static_cast<ROWCOL>(i);
        break;
      }
    }
  }
}

namespace {
// Moves the items from..to of v so that `from` lands at `dest`.
template <class T>
void MoveRange(std::vector<T>& v, std::size_t from, std::size_t to, std::size_t dest) {
  // Moving 1..2 of A B C D E to 0 gives B C A D E; moving it to 2 gives A D B C E, with B at index
  // 2. The caller checks that the whole block fits at dest.
  if (dest < from) {
    std::rotate(v.begin() + static_cast<std::ptrdiff_t>(dest),
                v.begin() + static_cast<std::ptrdiff_t>(from),
                v.begin() + static_cast<std::ptrdiff_t>(to + 1));
  } else if (dest > from) {
    const std::size_t n = to - from + 1;
    std::rotate(v.begin() + static_cast<std::ptrdiff_t>(from),
                v.begin() + static_cast<std::ptrdiff_t>(to + 1),
                v.begin() + static_cast<std::ptrdiff_t>(dest + n));
  }
}
}  // namespace

// dest is the column where from stands after the move, so dest plus the block's length must stay
// within the grid. The header column takes no part.
BOOL CGXGridCore::MoveCols(ROWCOL from, ROWCOL to, ROWCOL dest, UINT flags, int cmdType) {
  if (from < 1 || to < from || to > colCount_ || dest < 1 || dest + (to - from) > colCount_)
    return FALSE;
  if (!TransferCurrentCell()) return FALSE;
  // A move made as an undo records no step. One made as a redo records a step again but keeps the
  // redo list, so further redos remain possible.
  if (undo_ && !replaying_ && cmdType != gxUndo) {
    UndoStep step;
    step.moveCols = true;
    step.from = from;
    step.to = to;
    step.dest = dest;
    undoList_.push_back(std::move(step));
    if (cmdType != gxRedo) redoList_.clear();
  }
  for (Row& r : rows_) {
    // Rows may hold fewer cells than the grid has columns; they are filled up first so that the
    // rotation stays inside the vector.
    if (r.cells.size() <= colCount_) r.cells.resize(static_cast<std::size_t>(colCount_) + 1);
    MoveRange(r.cells, from, to, dest);
  }
  MoveRange(colWidths_, from, to, dest);
  // The hidden flags take the same rotation as cells and widths, by way of a char vector, so a
  // hidden column stays hidden in its new place.
  std::vector<char> hidden(colHidden_.begin(), colHidden_.end());
  MoveRange(hidden, from, to, dest);
  colHidden_.assign(hidden.begin(), hidden.end());
  hasCurrent_ = false;
  if (flags & GX_UPDATENOW) Redraw();
  return TRUE;
}

// Whole rows move, along with their heights and hidden flags. The edit is stored first because
// afterwards its row number would name another row, and the grid is left without a current cell.
BOOL CGXGridCore::MoveRows(ROWCOL from, ROWCOL to, ROWCOL dest) {
  if (from < 1 || to < from || to > GetRowCount() || dest < 1 || dest + (to - from) > GetRowCount())
    return FALSE;
  if (!TransferCurrentCell()) return FALSE;
  MoveRange(rows_, from, to, dest);
  hasCurrent_ = false;
  Redraw();
  return TRUE;
}

// Locks nest: after two locks the second unlock lets Redraw work again. The result tells whether
// the grid was locked before the call. Unlocking does not paint, so the caller has to ask for a
// redraw.
BOOL CGXGridCore::LockUpdate(BOOL lock) {
  const BOOL was = lockCount_ > 0;
  if (lock) {
    ++lockCount_;
  } else if (lockCount_ > 0) {
    --lockCount_;
  }
  return was;
}

// With make false this just looks and may return null. With make true the row grows up to this
// column and the style is created, so untouched cells take no memory.
CGXStyle* CGXGridCore::CellStyle(ROWCOL row, ROWCOL col, bool make) {
  Row* r = RowAt(row);
  if (!r || col > colCount_) return nullptr;
  if (r->cells.size() <= col) {
    if (!make) return nullptr;
    r->cells.resize(static_cast<std::size_t>(col) + 1);
  }
  auto& cell = r->cells[col];
  if (!cell && make) cell = std::make_unique<CGXStyle>();
  return cell.get();
}

BOOL CGXGridCore::SetStyleRange(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right,
                                const CGXStyle& style, GXModifyType mode, UINT flags) {
  if (bottom < top || right < left || bottom > GetRowCount() || right > colCount_) return FALSE;
  BOOL ok = TRUE;
  // The snapshot is taken once and before the first change, so the whole range is undone in one
  // step.
  if (undo_ && !replaying_) {
    undoList_.push_back(Snapshot(top, left, bottom, right));
    redoList_.clear();
  }
  for (ROWCOL r = top; r <= bottom; ++r) {
    for (ROWCOL c = left; c <= right; ++c) {
      if (lockReadOnly_) {
        CGXStyle now;
        ComposeStyleRowCol(r, c, &now);
        // A read-only cell is skipped while the rest of the range is still written, so FALSE can
        // mean a partly stored range.
        if (now.GetReadOnly()) {
          ok = FALSE;
          continue;
        }
      }
      // The control the cell has after the store is asked to store it.
      CGXControl* control = nullptr;
      if (style.GetIncludeControl()) {
        control = GetRegisteredControl(style.GetControl());
      } else {
        control = GetControl(r, c);
      }
      if (control) {
        // The control receives the composed style from before the change, so it can compare old
        // and new.
        CGXStyle old;
        ComposeStyleRowCol(r, c, &old);
        if (!control->StoreStyle(r, c, &style, mode, 0, &old)) ok = FALSE;
      } else {
        StoreStyleRowCol(r, c, style, mode);
      }
    }
  }
  if (flags & GX_UPDATENOW) Redraw();
  return ok;
}

// The lowest write step, with no undo, read-only check or redraw; SetStyleRange takes care of
// those. The hook runs before the cell changes.
BOOL CGXGridCore::StoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle& style,
                                   GXModifyType mode) {
  OnStoreStyleRowCol(row, col, style);
  CGXStyle* cell = CellStyle(row, col, true);
  if (!cell) return FALSE;
  cell->ChangeStyle(style, mode);
  return TRUE;
}

BOOL CGXGridCore::SetStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle& style, GXModifyType mode,
                                 UINT flags) {
  return SetStyleRange(row, col, row, col, style, mode, flags);
}

BOOL CGXGridCore::SetValueRange(ROWCOL row, ROWCOL col, const std::string& text, UINT flags) {
  CGXStyle st;
  st.SetValue(text);
  return SetStyleRowCol(row, col, st, gxOverride, flags);
}

// Null means that the cell has no style of its own and shows the lower layers. Unlike CellStyle it
// creates nothing.
const CGXStyle* CGXGridCore::GetStoredStyle(ROWCOL row, ROWCOL col) const {
  const Row* r = RowAt(row);
  if (!r || col > colCount_ || r->cells.size() <= col) return nullptr;
  return r->cells[col].get();
}

void CGXGridCore::ComposeStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle* out) const {
  if (!out) return;
  // GetStyleRowCol merges onto what is there, so leftovers in out would show up as attributes of
  // the cell.
  out->Free();
  GetStyleRowCol(row, col, *out);
}

void CGXGridCore::GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& out) const {
  // Later layers win, so the cell's own style comes last. The corner cell takes the column header
  // style alone, as the row header test leaves out row 0.
  out.ChangeStyle(standard_, gxOverride);
  if (row == 0) out.ChangeStyle(colHeader_, gxOverride);
  if (col == 0 && row != 0) out.ChangeStyle(rowHeader_, gxOverride);
  if (const CGXStyle* own = GetStoredStyle(row, col)) out.ChangeStyle(*own, gxOverride);
}

std::string CGXGridCore::GetValueRowCol(ROWCOL row, ROWCOL col) const {
  // A value of the cell's own needs no composing, because that layer is applied last and would win
  // anyway.
  if (const CGXStyle* own = GetStoredStyle(row, col); own && own->GetIncludeValue())
    return own->GetValue();
  CGXStyle st;
  ComposeStyleRowCol(row, col, &st);
  return st.GetValue();
}

void CGXGridCore::RegisterControl(WORD id, std::unique_ptr<CGXControl> control) {
  // Registering an id again destroys the former control and keeps its place in the order, so
  // pointers to the old one must not be kept.
  if (!controls_.count(id)) controlOrder_.push_back(id);
  controls_[id] = std::move(control);
}

CGXControl* CGXGridCore::GetRegisteredControl(WORD id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second.get();
}

CGXControl* CGXGridCore::GetControl(ROWCOL row, ROWCOL col) const {
  CGXStyle st;
  ComposeStyleRowCol(row, col, &st);
  return GetRegisteredControl(st.GetControl());
}

// Makes a data cell current. The checks and the transfer of the old edit come before any change,
// so after FALSE from them the former cell is still current.
BOOL CGXGridCore::SetCurrentCell(ROWCOL row, ROWCOL col, UINT flags) {
  if (row < 1 || col < 1 || row > GetRowCount() || col > colCount_) return FALSE;
  {
    // A disabled cell cannot become current.
    CGXStyle target;
    ComposeStyleRowCol(row, col, &target);
    if (!target.GetEnabled()) return FALSE;
  }
  const bool same = hasCurrent_ && row == curRow_ && col == curCol_;
  if (hasCurrent_ && !same && !TransferCurrentCell()) return FALSE;
  // The cell being edited keeps its edit when made current again.
  CGXControl* editing = same ? GetCurrentCellControl() : nullptr;
  curRow_ = row;
  curCol_ = col;
  hasCurrent_ = true;
  // Init would reload the stored value and lose what was typed, so a running edit in the same cell
  // is left alone.
  if (editing && editing->IsActive()) {
  } else if (CGXControl* c = GetControl(row, col)) {
    c->Init(row, col);
  }
  // The hook runs once position and control are set, so it can ask for the current cell.
  if (!(flags & GX_NOMOVENOTIFY)) OnMovedCurrentCell(row, col);
  if ((flags & GX_SCROLLINVIEW) && scrollInView_) scrollInView_(row, col);
  if (flags & GX_UPDATENOW) Redraw();
  return TRUE;
}

BOOL CGXGridCore::GetCurrentCell(ROWCOL* row, ROWCOL* col) const {
  if (!hasCurrent_) return FALSE;
  if (row) *row = curRow_;
  if (col) *col = curCol_;
  return TRUE;
}

CGXControl* CGXGridCore::GetCurrentCellControl() const {
  if (!hasCurrent_) return nullptr;
  CGXControl* c = GetControl(curRow_, curCol_);
  // Cells share the control, and it may be bound to another one. Its text then does not belong to
  // the current cell, so null is returned.
  return c && c->GetRow() == curRow_ && c->GetCol() == curCol_ ? c : nullptr;
}

// Ends the running edit. TRUE also means that there was none; FALSE means that validation or
// storing refused, and the edit stays open with its text. With store FALSE the edit ends without
// either.
BOOL CGXGridCore::TransferCurrentCell(BOOL store) {
  CGXControl* c = GetCurrentCellControl();
  if (!c || !c->IsActive()) return TRUE;
  if (store && c->GetModify()) {
    if (!c->OnValidate()) return FALSE;
    if (!c->Store()) return FALSE;
  } else if (store && ValidatesUnchangedCells() && !c->OnValidate()) {
    return FALSE;
  }
  // The flags are cleared before OnEndEditing, so a transfer started from that hook finds no
  // active edit and returns.
  c->SetActive(FALSE);
  c->SetModify(FALSE);
  c->OnEndEditing();
  Redraw();
  return TRUE;
}

void CGXGridCore::CancelCurrentCell() {
  CGXControl* c = GetCurrentCellControl();
  if (!c || !c->IsActive()) return;
  // Init puts the stored value back and ends the active state, so OnCancelEditing already sees the
  // old text.
  c->Init(curRow_, curCol_);
  c->OnCancelEditing();
  Redraw();
}

void CGXGridCore::OnMovedCurrentCell(ROWCOL, ROWCOL) {}
void CGXGridCore::OnModifyCell(ROWCOL, ROWCOL) {}
BOOL CGXGridCore::OnValidateCell(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnEndEditing(ROWCOL, ROWCOL) { return TRUE; }
void CGXGridCore::OnCanceledEditing(ROWCOL, ROWCOL) {}
// FALSE from the click hooks means not handled, and the driver's Click then goes on with its
// default action.
BOOL CGXGridCore::OnLButtonClickedRowCol(ROWCOL, ROWCOL, UINT, POINT) { return FALSE; }
BOOL CGXGridCore::OnRButtonClickedRowCol(ROWCOL, ROWCOL, UINT, POINT) { return FALSE; }
BOOL CGXGridCore::OnLButtonDblClkRowCol(ROWCOL, ROWCOL, UINT, POINT) { return FALSE; }
BOOL CGXGridCore::OnClickedButtonRowCol(ROWCOL, ROWCOL) { return FALSE; }

void CGXGridCore::Redraw(UINT) {
  // A request made while locked is dropped, not remembered.
  if (lockCount_ == 0 && redraw_) redraw_();
}

// --- CGXGridDriver ---

BOOL CGXGridDriver::Activate(ROWCOL row, ROWCOL col) {
  if (!grid_.SetCurrentCell(row, col)) return FALSE;
  CGXControl* c = grid_.GetCurrentCellControl();
  if (!c) return FALSE;
  // A cell already being edited is not started again, so activating it twice keeps the typed text.
  if (!c->IsActive()) c->OnStartEditing();
  return TRUE;
}

BOOL CGXGridDriver::Type(const std::string& text) {
  CGXControl* c = grid_.GetCurrentCellControl();
  if (!c) return FALSE;
  if (!c->IsActive()) c->OnStartEditing();
  BOOL all = TRUE;
  // Typing goes on after a refused character, so FALSE means that at least one was refused while
  // others may have been taken.
  for (char ch : text)
    if (!c->OnChar(ch)) all = FALSE;
  grid_.Redraw();
  return all;
}

BOOL CGXGridDriver::Delete() {
  CGXControl* c = grid_.GetCurrentCellControl();
  if (!c) return FALSE;
  if (!c->IsActive()) c->OnStartEditing();
  return c->OnDeleteCell();
}

BOOL CGXGridDriver::Tab() {
  // The grid sees the key first. If it does not take it, the edit is stored and the next cell
  // opened: with 3 columns, (2,3) leads to (3,1). In the last cell the edit is stored but the
  // result is FALSE.
  if (grid_.ProcessKeys(grid_.GridWnd(), GX_WM_KEYDOWN, GX_VK_TAB, 1, 0)) return TRUE;
  ROWCOL row = 0, col = 0;
  if (!grid_.GetCurrentCell(&row, &col)) return FALSE;
  if (!grid_.TransferCurrentCell()) return FALSE;
  if (col < grid_.GetColCount()) {
    ++col;
  } else if (row < grid_.GetRowCount()) {
    ++row;
    col = 1;
  } else {
    return FALSE;
  }
  return Activate(row, col);
}

BOOL CGXGridDriver::BackTab() {
  // Code reached through ProcessKeys may look at the modifier state as well as the flags, so both
  // are set. The state is reset before the first return, or later keys would seem to be shifted.
  pm::platform::ui::SetKeyModifiers(true, false, false);
  const BOOL taken = grid_.ProcessKeys(grid_.GridWnd(), GX_WM_KEYDOWN, GX_VK_TAB, 1, GX_KEY_SHIFT);
  pm::platform::ui::SetKeyModifiers(false, false, false);
  if (taken) return TRUE;
  ROWCOL row = 0, col = 0;
  if (!grid_.GetCurrentCell(&row, &col)) return FALSE;
  if (!grid_.TransferCurrentCell()) return FALSE;
  if (col > 1) {
    --col;
  } else if (row > 1) {
    --row;
    col = grid_.GetColCount();
  } else {
    return FALSE;
  }
  return Activate(row, col);
}

BOOL CGXGridDriver::Paste(const std::string& text) {
  CGXControl* c = grid_.GetCurrentCellControl();
  if (!c) return FALSE;
  if (!c->IsActive()) c->OnStartEditing();
  return c->Paste(text);
}

BOOL CGXGridDriver::ClickChild(int index) {
  CGXControl* c = grid_.GetCurrentCellControl();
  if (!c) return FALSE;
  ROWCOL row = 0, col = 0;
  grid_.GetCurrentCell(&row, &col);
  // Lays the children out for this cell first, since the shared control may still hold the layout
  // of another one.
  c->OnInitChildren(row, col, CellBox(row, col));
  CGXChild* child = c->GetChild(index);
  if (!child) return FALSE;
  child->OnClick();
  return TRUE;
}

// Follows a mouse click step by step: the hit hook can refuse it, the clicked hook can take it, a
// header click is reported as a button click, and what remains opens the cell.
BOOL CGXGridDriver::Click(ROWCOL row, ROWCOL col) {
  if (row > grid_.GetRowCount() || col > grid_.GetColCount()) return FALSE;
  if (!grid_.OnLButtonHitRowCol(row, col, 0, POINT{})) return FALSE;
  if (grid_.OnLButtonClickedRowCol(row, col, 0, POINT{})) return TRUE;
  if (row == 0 || col == 0) return grid_.OnClickedButtonRowCol(row, col);
  return Activate(row, col);
}

BOOL CGXGridDriver::RightClick(ROWCOL row, ROWCOL col) {
  if (row > grid_.GetRowCount() || col > grid_.GetColCount()) return FALSE;
  return grid_.OnRButtonClickedRowCol(row, col, 0, POINT{});
}

BOOL CGXGridDriver::DoubleClick(ROWCOL row, ROWCOL col) {
  if (row > grid_.GetRowCount() || col > grid_.GetColCount()) return FALSE;
  if (grid_.OnLButtonDblClkRowCol(row, col, 0, POINT{})) return TRUE;
  if (row == 0 || col == 0 || !grid_.SetCurrentCell(row, col)) return FALSE;
  CGXControl* c = grid_.GetCurrentCellControl();
  if (!c) return FALSE;
  // Clicks the middle of the cell: a cell 80 by 20 gives the point (40, 10).
  const RECT box = CellBox(row, col);
  return c->LButtonDblClk(0, POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
}

RECT CGXGridDriver::CellBox(ROWCOL row, ROWCOL col) const {
  // The box starts at 0,0, so points passed to ClickAt are relative to the cell and not to the
  // window.
  return RECT{0, 0, grid_.GetColWidth(col), grid_.GetRowHeight(row)};
}

BOOL CGXGridDriver::ClickAt(ROWCOL row, ROWCOL col, POINT point) {
  if (row >= 1 && col >= 1 && !grid_.OnLButtonHitRowCol(row, col, 0, point)) return FALSE;
  if (row < 1 || col < 1 || !grid_.SetCurrentCell(row, col)) return FALSE;
  CGXControl* c = grid_.GetCurrentCellControl();
  if (!c) return FALSE;
  c->OnInitChildren(row, col, CellBox(row, col));
  // The control gets the press first, then the release, which hits the children. If neither is
  // used, the click starts an edit.
  if (c->LButtonDown(0, point)) return TRUE;
  if (c->LButtonUp(point)) return TRUE;
  if (!c->IsActive()) c->OnStartEditing();
  return TRUE;
}

BOOL CGXGridDriver::RightClickInEditor(POINT point) {
  CGXControl* c = grid_.GetCurrentCellControl();
  if (!c) return FALSE;
  if (!c->IsActive()) c->OnStartEditing();
  return c->RButtonDown(0, point);
}

// Stores and closes the edit but stays in the cell. FALSE means that the edit was refused and is
// still open.
BOOL CGXGridDriver::Enter() { return grid_.TransferCurrentCell(); }

void CGXGridDriver::Escape() { grid_.CancelCurrentCell(); }

void CGXGridCore::OnStoreStyleRowCol(ROWCOL, ROWCOL, const CGXStyle&) {}
