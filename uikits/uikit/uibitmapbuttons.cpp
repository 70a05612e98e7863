/*
 * Draws owner-drawn picture buttons on top of Qt push buttons and keeps the down state of toggles
 * and radio sets. A paint event goes from BitmapButtonWidget to the owner's DrawItem, which fills
 * a memory bitmap that is then painted on the widget. A left press reaches the owner's
 * OnLButtonDown first, where a toggle flips or, as a member of a set, goes down and has the set
 * raise the others. The click itself is reported on release as BN_CLICKED, so a handler already
 * finds the new state. Buttons and sets point at each other without owning each other.
 */
#include "uikits/uikit/uibitmapbuttons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_gdi.h"
#include "uikits/corefound/fxtracer.h"
#include "uikits/uikit/uikit_module.h"
#include "uikits/uikit/uikit_qt.h"

namespace pm::uikit {

namespace {
constexpr const char* kToggleScope = "CommonUserInterface\\CUIBitmapToggleButton";
constexpr const char* kRadioScope = "CommonUserInterface\\CUIRadioButtonSet";
// The grey in the pictures that stands for the button face; the toggle's DrawItem replaces only
// pixels of exactly this colour.
constexpr COLORREF kFaceGrey = RGB(192, 192, 192);
}  // namespace

// The push button that the owner draws: every paint builds a context over a
// picture of the button, lets DrawItem fill it and shows it. A press tells
// the owner before the button's own handling (pressed look and command).
class BitmapButtonWidget : public QPushButton {
 public:
  BitmapButtonWidget(CUIStandardBitmapButton* owner, const QString& text, QWidget* parent)
      : QPushButton(text, parent), owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    // A widget may have no width or height yet, and a bitmap needs at least one pixel each way.
    const int w = std::max(1, width()), h = std::max(1, height());
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP picture = CreateBitmap(w, h, 1, 32, nullptr);
    // Either one may have failed alone, so the other is released before the paint is given up.
    if (dc == nullptr || picture == nullptr) {
      if (picture) DeleteObject(picture);
      if (dc) DeleteDC(dc);
      return;
    }
    const HGDIOBJ old = SelectObject(dc, picture);
    const QColor face = palette().color(QPalette::Button);
    const HBRUSH brush = CreateSolidBrush(RGB(face.red(), face.green(), face.blue()));
    RECT rect{0, 0, w, h};
    // Filled first, so the button colour shows wherever DrawItem draws nothing, as with a missing
    // or smaller picture.
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    DRAWITEMSTRUCT item;
    item.CtlType = 4;  // ODT_BUTTON
    item.CtlID = static_cast<UINT>(owner_->GetDlgCtrlID());
    item.itemAction = ODA_DRAWENTIRE;
    // This is Qt's momentary pressed look, not the lasting down state of a toggle, which its own
    // DrawItem takes from m_bDown.
    if (isDown()) item.itemState |= ODS_SELECTED;
    if (hasFocus()) item.itemState |= ODS_FOCUS;
    if (!isEnabled()) item.itemState |= ODS_DISABLED;
    item.hwndItem = owner_->m_hWnd;
    item.hDC = dc;
    item.rcItem = rect;
    owner_->DrawItem(&item);
    // The bitmap must be out of the context before it is read and deleted, and the image must be
    // taken before the bitmap goes.
    SelectObject(dc, old);
    const QImage image = pm::platform::ui::ImageFromBitmap(picture);
    DeleteObject(picture);
    DeleteDC(dc);
    QPainter painter(this);
    painter.drawImage(0, 0, image);
  }
  void mousePressEvent(QMouseEvent* event) override {
    // The owner comes first, so a toggle has its new state before Qt handles the press. Other
    // mouse buttons do not reach the owner.
    if (event->button() == Qt::LeftButton) owner_->OnLButtonDown();
    QPushButton::mousePressEvent(event);
  }

 private:
  // Not owned and used without a null check, so the owner must outlive the widget's events.
  CUIStandardBitmapButton* owner_;
};

// Every entry starts at the reference and only one coordinate changes. For three buttons aligned
// on the last, the steps are -2, -1 and 0. A count of 0 gives an empty vector, and the loop that
// computes count - 1 does not run.
std::vector<POINT> AlignedPositions(size_t count, bool fromFirst, bool horizontal, POINT reference,
                                    int width, int height) {
  std::vector<POINT> at(count, reference);
  for (size_t i = 0; i < count; ++i) {
    // Converted to a signed type before the minus sign, since negating a size_t would give a huge
    // positive number.
    const long steps = fromFirst ? static_cast<long>(i) : -static_cast<long>(count - 1 - i);
    if (horizontal) {
      at[i].x = reference.x + steps * width;
    } else {
      at[i].y = reference.y + steps * height;
    }
  }
  return at;
}

}  // namespace pm::uikit

// --- CUIStandardBitmapButton -----------------------------------------------------

CUIStandardBitmapButton::CUIStandardBitmapButton() = default;
CUIStandardBitmapButton::~CUIStandardBitmapButton() = default;

QWidget* CUIStandardBitmapButton::MakeWidget(const std::string& text, QWidget* parent) {
  auto* button = new pm::uikit::BitmapButtonWidget(this, QString(), parent);
  // In a Qt dialog push buttons are auto-default from the start and would react to Enter.
  button->setAutoDefault(false);
  button->setFlat(true);
  // The caption stays the button's text (it names the pictures of set 0).
  button->setText(pm::uikit::ToQString(text));
  // The button is also the context object, so the connection ends with the widget.
  QObject::connect(button, &QAbstractButton::clicked, button, [this](bool) { Notify(BN_CLICKED); });
  return button;
}

std::string CUIStandardBitmapButton::BaseName(int type) {
  // Indexed by Types_e, so the order must match the enum; a new type needs a name here and a new
  // upper bound in the checks against Pin.
  static const char* const kNames[] = {
      "",    "DELETE", "TOGGLEDELETE", "INFO", "DETAILVIEW", "LISTVIEW", "INSERT",
      "ADD", "OPEN",   "SHOW",         "HIDE", "PROPERTIES", "PIN"};
  return type >= 0 && type <= Pin ? kNames[type] : "";
}

// For Delete the names become DELETEU, DELETED, DELETEF and DELETEX; for Caption the button's own
// text takes the place of DELETE. Missing pictures do not make this fail, because the result of
// LoadBitmaps is not used.
bool CUIStandardBitmapButton::Initialize(Types_e type, int controlId, CWnd* parent) {
  if (!SubclassDlgItem(static_cast<UINT>(controlId), parent)) return false;
  const int value = static_cast<int>(type);
  if (value < Caption || value > Pin) return false;
  const std::string base = value == Caption ? GetText() : BaseName(value);
  LoadBitmaps((base + "U").c_str(), (base + "D").c_str(), (base + "F").c_str(),
              (base + "X").c_str());
  SizeToContent();
  return true;
}

// All four old pictures go first, so a name that is left out or not found leaves that state empty
// rather than showing a picture of the previous set. It also works before there is a widget; then
// there is nothing to repaint.
BOOL CUIStandardBitmapButton::LoadBitmaps(LPCSTR up, LPCSTR down, LPCSTR focus, LPCSTR disabled) {
  m_bitmap.DeleteObject();
  m_bitmapSel.DeleteObject();
  m_bitmapFocus.DeleteObject();
  m_bitmapDisabled.DeleteObject();
  const BOOL ok = m_bitmap.LoadBitmap(up);
  if (down) m_bitmapSel.LoadBitmap(down);
  if (focus) m_bitmapFocus.LoadBitmap(focus);
  if (disabled) m_bitmapDisabled.LoadBitmap(disabled);
  if (GetWidget()) GetWidget()->update();
  return ok;
}

// Without a widget or an up picture the button keeps the size it had.
void CUIStandardBitmapButton::SizeToContent() {
  const SIZE size = m_bitmap.GetSize();
  QWidget* w = GetWidget();
  if (w == nullptr || size.cx <= 0 || size.cy <= 0) return;
  w->setFixedSize(size.cx, size.cy);
}

// Pressed comes before focused and focused before disabled. A state without a picture falls
// through to the next test, so a pressed button with focus but no down picture shows the focus
// picture, and the up picture is the last resort. The picture is copied unscaled from its top-left
// corner.
void CUIStandardBitmapButton::DrawItem(DRAWITEMSTRUCT* item) {
  if (item == nullptr) return;
  const pm::uikit::Bitmap* use = &m_bitmap;
  if ((item->itemState & ODS_SELECTED) && m_bitmapSel.GetSafeHandle()) {
    use = &m_bitmapSel;
  } else if ((item->itemState & ODS_FOCUS) && m_bitmapFocus.GetSafeHandle()) {
    use = &m_bitmapFocus;
  } else if ((item->itemState & ODS_DISABLED) && m_bitmapDisabled.GetSafeHandle()) {
    use = &m_bitmapDisabled;
  }
  if (use->GetSafeHandle() == nullptr) return;
  const HDC memory = CreateCompatibleDC(item->hDC);
  if (memory == nullptr) return;
  const HGDIOBJ old = SelectObject(memory, use->GetSafeHandle());
  const RECT& r = item->rcItem;
  BitBlt(item->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

// --- CUIBitmapToggleButton ----------------------------------------------------------

CUIBitmapToggleButton::CUIBitmapToggleButton() { CFXTracer tracer(pm::uikit::kToggleScope, 5); }

CUIBitmapToggleButton::~CUIBitmapToggleButton() { CFXTracer tracer(pm::uikit::kToggleScope, 5); }

// Changes this button alone and does not tell its set. That lets CUIRadioButtonSet::SetDown call
// it without coming back here, but a direct SetDown(true) on a member leaves the others as they
// are.
void CUIBitmapToggleButton::SetDown(bool down) {
  CFXTracer tracer(pm::uikit::kToggleScope, 5);
  m_bDown = down;
  Invalidate();
}

bool CUIBitmapToggleButton::IsDown() const {
  CFXTracer tracer(pm::uikit::kToggleScope, 5);
  return m_bDown;
}

// The position comes from the window but the size from the up picture, so Align spaces by pictures
// even where the widget has another size.
void CUIBitmapToggleButton::GetSize(POINT& position, int& width, int& height) {
  CFXTracer tracer(pm::uikit::kToggleScope, 5);
  const RECT r = pm::uikit::WindowRectInParent(this);
  position = POINT{r.left, r.top};
  const SIZE size = UpBitmap().GetSize();
  width = size.cx;
  height = size.cy;
}

void CUIBitmapToggleButton::SetRadioButtonSet(CUIRadioButtonSet* set) {
  CFXTracer tracer(pm::uikit::kToggleScope, 5);
  m_pRadioSet = set;
}

// In a set a press can only put the button down, so pressing the one that is down changes nothing;
// it goes up when another member is pressed.
void CUIBitmapToggleButton::OnLButtonDown() {
  CFXTracer tracer(pm::uikit::kToggleScope, 5);
  if (m_pRadioSet != nullptr) {
    m_bDown = true;
    m_pRadioSet->SetDown(this);
  } else {
    m_bDown = !m_bDown;
  }
  Invalidate();
}

// Differs from the base class: disabled comes first, the pressed and focus flags are not looked
// at, and a missing picture is not replaced by the up picture, so nothing is drawn.
void CUIBitmapToggleButton::DrawItem(DRAWITEMSTRUCT* item) {
  CFXTracer tracer(pm::uikit::kToggleScope, 5);
  if (item == nullptr) return;
  const pm::uikit::Bitmap& use = (item->itemState & ODS_DISABLED) ? DisabledBitmap()
                                 : m_bDown                        ? DownBitmap()
                                                                  : UpBitmap();
  if (use.GetSafeHandle() == nullptr) return;
  const HDC memory = CreateCompatibleDC(item->hDC);
  if (memory == nullptr) return;
  const HGDIOBJ old = SelectObject(memory, use.GetSafeHandle());
  if (old == nullptr) {
    DeleteDC(memory);
    return;
  }
  // Pixel by pixel, the face grey of the picture becomes the button face.
  const COLORREF face = pm::uikit::GetSysColor(pm::uikit::COLOR_BTNFACE);
  const RECT& r = item->rcItem;
  for (int y = 0; y < r.bottom - r.top; ++y) {
    for (int x = 0; x < r.right - r.left; ++x) {
      COLORREF pixel = GetPixel(memory, x, y);
      // GetPixel gives CLR_INVALID outside the picture, so the part of a larger button beyond it
      // keeps its background.
      if (pixel == CLR_INVALID) continue;
      if (pixel == pm::uikit::kFaceGrey) pixel = face;
      SetPixel(item->hDC, r.left + x, r.top + y, pixel);
    }
  }
  SelectObject(memory, old);
  DeleteDC(memory);
}

// --- CUIRadioButtonSet --------------------------------------------------------------

CUIRadioButtonSet::~CUIRadioButtonSet() = default;

// Stores only the address, so the button must stay alive while the set is used, and the set while
// the button can be pressed. A button added to a second set answers to that one from then on.
void CUIRadioButtonSet::AddButton(CUIBitmapToggleButton& button) {
  CFXTracer tracer(pm::uikit::kRadioScope, 5);
  m_buttons.push_back(&button);
  button.SetRadioButtonSet(this);
}

// Does not put the given button down; OnLButtonDown has done that before calling. A null pointer
// raises all of them.
void CUIRadioButtonSet::SetDown(CUIBitmapToggleButton* button) {
  CFXTracer tracer(pm::uikit::kRadioScope, 5);
  for (CUIBitmapToggleButton* other : m_buttons)
    if (other != button) other->SetDown(false);
}

void CUIRadioButtonSet::Align(Direction_e direction, AlignOn_e alignOn) {
  CFXTracer tracer(pm::uikit::kRadioScope, 5);
  if (m_buttons.empty()) return;
  const bool fromFirst = alignOn == First;
  // The first or last button stays where it is, and its up picture sets the step for the whole
  // row, whatever the sizes of the others.
  CUIBitmapToggleButton* reference = fromFirst ? m_buttons.front() : m_buttons.back();
  POINT at{};
  int w = 0, h = 0;
  reference->GetSize(at, w, h);
  const auto places =
      pm::uikit::AlignedPositions(m_buttons.size(), fromFirst, direction == Horizontal, at, w, h);
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    if (m_buttons[i] == reference) continue;
    // A button without a widget is not moved but still takes up its place in the row.
    if (QWidget* widget = m_buttons[i]->GetWidget()) widget->move(places[i].x, places[i].y);
  }
}
