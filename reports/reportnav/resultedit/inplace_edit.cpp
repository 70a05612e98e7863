/*
 * Builds the two editors laid over a result cell, an edit box and a choice list, out of the
 * toolkit's widgets. Create makes the window, fills it and installs a key filter, which passes
 * Tab, Enter and Esc to the key rules (EditBoxKey, ComboBoxKey). What the rules answer is posted
 * to the owner window with the control's id, so the owner has to be set before a key arrives.
 * GetText reads the current value back and leaves the editor open.
 */
#include "reports/reportnav/resultedit/inplace_edit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <cstring>
#include <functional>

#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_frame.h"

namespace pm::reportnav::resultedit {

namespace {
constexpr DWORD kWsBorder = 0x00800000;
constexpr UINT kInplaceKillFocus = 0x2B13;

// Shift+Tab arrives as Backtab and the keypad's Enter as its own key, so each pair is folded into
// one. The direction of a Tab is lost here.
EditKey KeyOf(int key) {
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return EditKey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return EditKey::Enter;
    case Qt::Key_Escape:
      return EditKey::Escape;
    default:
      return EditKey::Other;
  }
}

// Takes Tab, Enter and Esc from the editor's widget before the toolkit
// handles them; other keys type as usual.
class KeyFilter : public QObject {
 public:
  explicit KeyFilter(std::function<bool(EditKey, bool)> onKey) : onKey_(std::move(onKey)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
      return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    const EditKey key = KeyOf(ke->key());
    if (key == EditKey::Other) return false;
    // Qt sends ShortcutOverride ahead of the KeyPress of the same stroke. The callback is left to
    // the KeyPress, so one stroke posts at most one message.
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();  // the editor gets these keys, not a dialog's buttons
      return true;
    }
    // True swallows the key; false lets the widget handle it as usual.
    return onKey_(key, (ke->modifiers() & Qt::ControlModifier) != 0);
  }

 private:
  std::function<bool(EditKey, bool)> onKey_;
};

// Answers the text's width in pixels; a null font measures with the stock GUI font. The old object
// goes back into the DC before the DC is deleted, and the font stays the caller's.
int Measure(HFONT font, const char* text) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  SIZE s{};
  GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &s);
  SelectObject(dc, old);
  DeleteDC(dc);
  return s.cx;
}
}  // namespace

// Posting, not sending, lets the editor's own key or focus handler return before the owner reacts.
// Without an owner window the message is dropped.
void CInplaceBox::Post(UINT message, WPARAM id) {
  if (m_pOwner && m_pOwner->GetSafeHwnd()) m_pOwner->PostMessage(message, id, 0);
}

CInplaceEditBox::~CInplaceEditBox() {
  if (m_bCreated && GetSafeHwnd()) DestroyWindow();
}

BOOL CInplaceEditBox::Create(CWnd* owner, UINT id, const RECT& rect, HFONT font, WORD style,
                             const char* text) {
  m_pOwner = owner;
  m_nId = id;
  m_font = font;
  m_style = style;
  DWORD ws = WS_VISIBLE;
  if (style & INPLACE_MULTILINE) {
    ws |= ES_MULTILINE | ES_WANTRETURN | kWsBorder;
    if (!(style & INPLACE_NO_VSCROLL)) ws |= WS_VSCROLL;
  } else {
    ws |= ES_AUTOHSCROLL | kWsBorder;
  }
  if (!CEdit::Create("", ws, rect, owner, id)) return FALSE;
  // Set only once the window exists: until then WindowProc reports no loss of focus and the
  // destructor has nothing to destroy.
  m_bCreated = TRUE;
  if (font) SetFont(font, FALSE);
  // Both widths must be known before AdjustWidth runs, which hands them to the width rules.
  m_blankWidth = Measure(font, " ");
  m_threeXWidth = Measure(font, "XXX");
  SetText(text ? text : "");
  AdjustWidth();
  m_filter = std::make_unique<KeyFilter>([this](EditKey k, bool ctrl) { return OnKey(k, ctrl); });
  GetWidget()->installEventFilter(m_filter.get());
  // textEdited fires for the user's typing but not for text set by code, hence the direct
  // AdjustWidth call above.
  if (auto* line = qobject_cast<QLineEdit*>(GetWidget()))
    QObject::connect(line, &QLineEdit::textEdited, line, [this](const QString&) { AdjustWidth(); });
  SetFocus();
  // A multi-line box starts with the caret at the top; a single-line box starts with everything
  // selected, so the first key typed replaces the old value.
  if (style & INPLACE_MULTILINE)
    SetSel(0, 0);
  else
    SetSel(0, -1);
  return TRUE;
}

// Succeeds for an empty text too, unlike the choice list, which fails when nothing is selected.
bool CInplaceEditBox::GetText(std::string& text) {
  text = CEdit::GetText();
  return true;
}

void CInplaceEditBox::AdjustWidth() {
  if (m_style & INPLACE_MULTILINE) return;
  RECT client{};
  GetClientRect(&client);
  const std::string text = CEdit::GetText();
  const int wanted =
      WantedEditWidth(m_style, client.right - client.left, Measure(m_font, text.c_str()),
                      m_blankWidth, m_threeXWidth, m_minWidth);
  // A current width of 0 means the box was never sized, so the first call sets the width whatever
  // the rule says. Later calls resize only when EditWidthChanges agrees, and the height stays as
  // it is.
  if (m_currentWidth == 0 || EditWidthChanges(m_currentWidth, wanted, m_blankWidth)) {
    QWidget* w = GetWidget();
    w->resize(wanted, w->height());
    m_currentWidth = wanted;
    if (auto* line = qobject_cast<QLineEdit*>(w)) line->setTextMargins(m_blankWidth, 0, 0, 0);
  }
}

// Posting and inserting are separate answers of the rules: a key without a message can still be
// swallowed.
bool CInplaceEditBox::OnKey(EditKey key, bool ctrl) {
  const EditKeyResult r = EditBoxKey(key, m_style, ctrl);
  if (r.post != 0) Post(r.post, m_nId);
  return !r.insert;
}

LRESULT CInplaceEditBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Loss of focus is posted with id 0, not with the control's id.
  if (message == WM_KILLFOCUS && m_bCreated) Post(kInplaceKillFocus, 0);
  if (message == WM_SETFOCUS && (m_style & INPLACE_REFUSE_FOCUS) && m_pOwner) m_pOwner->SetFocus();
  return CEdit::WindowProc(message, wParam, lParam);
}

CInplaceComboBox::~CInplaceComboBox() {
  if (m_bCreated && GetSafeHwnd()) DestroyWindow();
}

BOOL CInplaceComboBox::Create(CWnd* owner, UINT id, const RECT& rect, HFONT font, HRTM choices) {
  m_pOwner = owner;
  m_nId = id;
  m_font = font;
  m_choices = choices;
  // A later column of the same type replaces an earlier one: string, long, string gives text
  // column 2 and number column 1. The number column is optional.
  for (int c = 0; c < rtm_get_ncols(choices); ++c) {
    const int type = rtm_col_type(choices, c);
    if (type == RTM_COL_STRING) m_textColumn = c;
    if (type == RTM_COL_SHORT || type == RTM_COL_LONG) m_numberColumn = c;
  }
  if (m_textColumn < 0) return FALSE;
  HDC dc = CreateCompatibleDC(nullptr);
  SIZE s{};
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  GetTextExtentPoint32(dc, "X", 1, &s);
  SelectObject(dc, old);
  DeleteDC(dc);
  const int itemHeight = s.cy + 2;
  // The window is created as tall as the open list, then resized to the cell's rectangle below.
  m_dropHeight = ComboDropHeight(rect.bottom - rect.top, rtm_get_nrows(choices), itemHeight);
  RECT dropped = rect;
  dropped.bottom = rect.top + m_dropHeight;
  if (!CComboBox::Create("", WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL | kWsBorder, dropped, owner,
                         id))
    return FALSE;
  m_bCreated = TRUE;
  if (font) SetFont(font, FALSE);
  GetWidget()->resize(rect.right - rect.left, rect.bottom - rect.top);
  if (auto* combo = qobject_cast<QComboBox*>(GetWidget())) combo->setMaxVisibleItems(5);
  for (DWORD r = 0; r < rtm_get_nrows(choices); ++r) {
    const HRTMROW row = rtm_nth_row(choices, r);
    const char* text = rtm_row_val(m_textColumn, row).AsText();
    // The number is attached through the index AddString answers, so it stays with its text. A
    // null text still gets an entry, an empty one.
    const int index = AddString(text ? text : "");
    if (m_numberColumn >= 0)
      SetItemData(index, static_cast<DWORD_PTR>(rtm_row_val(m_numberColumn, row).AsLong()));
  }
  m_filter = std::make_unique<KeyFilter>([this](EditKey k, bool) {
    const UINT post = ComboBoxKey(k);
    if (post) Post(post, m_nId);
    return post != 0;
  });
  GetWidget()->installEventFilter(m_filter.get());
  ShowWindow(SW_SHOW);
  return TRUE;
}

bool CInplaceComboBox::GetText(std::string& text) {
  const int sel = GetCurSel();
  if (sel < 0) return false;
  GetLBText(sel, text);
  return true;
}

// The number belonging to the selected text. Answers FALSE and leaves the argument untouched when
// nothing is selected or the choices have no number column.
BOOL CInplaceComboBox::GetItemData(LONG& number) {
  const int sel = GetCurSel();
  if (m_numberColumn < 0 || sel < 0) return FALSE;
  number = static_cast<LONG>(CComboBox::GetItemData(sel));
  return TRUE;
}

}  // namespace pm::reportnav::resultedit
