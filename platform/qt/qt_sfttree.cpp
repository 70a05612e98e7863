/*
 * Binds a CSftTree, which owns the items in its model, to the Qt view that shows them, and adds an
 * edit that sees keys first and a small popup label. The view runs its events through OnTreeEvent
 * and writes the mouse's place into the tree, while the tree's geometry calls go to the view's
 * layout. The two hold plain pointers to each other, so whichever goes first has to cut the link:
 * the view clears view_ in its destructor, and the tree calls Detach. Without a view the geometry
 * calls answer with a neutral value, but the model keeps working.
 */
#include "platform/qt/qt_sfttree.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "platform/core/virtual_keys.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_tree.h"
#include "platform/qt/qt_window_internal.h"

namespace pm::platform::ui {

// The tree view of one CSftTree: input goes to the tree's notifications,
// and every mouse move (with or without a button) to its hover handler.
class SftTreeView : public TreeView {
 public:
  SftTreeView(CSftTree* owner, QWidget* parent) : TreeView(owner->model_, parent), owner_(owner) {
    // The handler reads owner_ on each call, so it must be removed before owner_ is cleared;
    // Detach does both in that order.
    SetHandler([this](const TreeEvent& e) { return owner_->OnTreeEvent(e) != FALSE; });
  }
  ~SftTreeView() override {
    if (owner_ != nullptr) owner_->view_ = nullptr;
  }
  // After this the view no longer calls the tree or writes to it, and its destructor leaves view_
  // alone.
  void Detach() {
    SetHandler(nullptr);
    owner_ = nullptr;
  }

 protected:
  void mouseMoveEvent(QMouseEvent* e) override {
    // The base class goes first, so a drag or press is handled before the hover. Its handler can
    // run the tree's own code, which is why owner_ is tested only afterwards.
    TreeView::mouseMoveEvent(e);
    if (owner_ == nullptr) return;
    const QPoint p = e->position().toPoint();
    owner_->mouse_ = POINT{p.x(), p.y()};
    owner_->mouseInside_ = true;
    owner_->OnMouseHover(owner_->mouse_);
  }
  // A press or double click is where the mouse is, also when no move came
  // before it: the window system sends none for a pointer that rests where
  // it was as the tree appeared or a dialog over it went, and a click the
  // handler asks the mouse's place for would otherwise count as outside.
  void mousePressEvent(QMouseEvent* e) override {
    At(e);
    TreeView::mousePressEvent(e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    At(e);
    TreeView::mouseDoubleClickEvent(e);
  }
  bool viewportEvent(QEvent* e) override {
    // Only the flag is cleared; mouse_ keeps the last point, and GetMousePos answers FALSE until a
    // move or press sets the flag again.
    if (e->type() == QEvent::Leave && owner_ != nullptr) {
      owner_->mouseInside_ = false;
      owner_->OnMouseLeave();
    }
    return TreeView::viewportEvent(e);
  }

 private:
  void At(QMouseEvent* e) {
    if (owner_ == nullptr) return;
    const QPoint p = e->position().toPoint();
    owner_->mouse_ = POINT{p.x(), p.y()};
    owner_->mouseInside_ = true;
  }

  CSftTree* owner_;
};

// Hands key presses to the edit's OnEditKey first.
class KeyEditFilter : public QObject {
 public:
  explicit KeyEditFilter(CKeyEdit* edit) : edit_(edit) {}
  // Qt asks with a ShortcutOverride before it sends the key press. Accepting it makes Qt deliver
  // the key as an ordinary press, which then comes back here and reaches OnEditKey. Returning true
  // swallows the press, so the edit never sees it.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
      return false;
    }
    const WORD vk = VirtualKeyFromQt(static_cast<QKeyEvent*>(event)->key());
    // A key without a virtual key code goes to the edit untouched.
    if (vk == 0) return false;
    if (event->type() == QEvent::ShortcutOverride) {
      // Enter, Tab and Escape are the edit's, never a shortcut's.
      if (vk == VK_RETURN || vk == VK_TAB || vk == VK_ESCAPE) event->accept();
      return false;
    }
    return edit_->OnEditKey(vk) != FALSE;
  }

 private:
  CKeyEdit* edit_;
};

}  // namespace pm::platform::ui

using pm::platform::ui::SftTreeView;
using pm::platform::ui::TreeEvent;
using pm::platform::ui::TreeInput;
using pm::platform::ui::TreeLayout;

CSftTree::CSftTree() = default;

CSftTree::~CSftTree() {
  // The view refers to the model, which goes with this object: the window
  // goes first.
  if (view_ != nullptr) view_->Detach();
  if (m_hWnd != nullptr) DestroyWindow();
}

QWidget* CSftTree::MakeWidget(const std::string&, QWidget* parent) {
  view_ = new SftTreeView(this, parent);
  // A font set before the window existed is held by CWnd, so the new view has to be given it here.
  if (HFONT f = GetFont()) view_->SetTreeFont(f);
  return view_;
}

// Clearing view_ makes later calls behave as they did before Create; the items stay in the model.
void CSftTree::OnDestroy() {
  if (view_ != nullptr) view_->Detach();
  view_ = nullptr;
  mouseInside_ = false;
}

BOOL CSftTree::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CControlWnd::Create("", style, rect, parent, id);
}

TreeLayout* CSftTree::Layout() const { return view_ ? &view_->Layout() : nullptr; }
TreeInput* CSftTree::Input() const { return view_ ? &view_->Input() : nullptr; }

void CSftTree::RecalcLayout() {
  if (view_) view_->Refresh();
}

void CSftTree::EnsureVisible(int item) {
  if (!model_.Valid(item)) return;
  // The ancestors are opened in the model even without a view, so the item is already reachable
  // when a window is made later.
  model_.ExpandTo(item);
  if (view_) view_->EnsureVisible(item);
}

int CSftTree::HitTest(POINT pt) const {
  if (!view_) return -1;
  return view_->Layout().HitTest(pt).item;
}

int CSftTree::HitTestCell(POINT pt, int* column) const {
  const pm::platform::ui::TreeHit hit =
      view_ ? view_->Layout().HitTest(pt) : pm::platform::ui::TreeHit{};
  // The column is written on a miss too, so the caller never reads a stale value.
  if (column != nullptr) *column = hit.item >= 0 ? hit.column : -1;
  return hit.item;
}

BOOL CSftTree::GetTextRect(int item, int column, RECT* rect) const {
  if (!view_ || rect == nullptr) return FALSE;
  return view_->Layout().TextRect(item, column, rect) ? TRUE : FALSE;
}

BOOL CSftTree::GetItemRect(int item, RECT* rect) const {
  // RowRect reports no failure, so an item under a collapsed parent has to be turned away here.
  if (!view_ || rect == nullptr || !model_.IsShown(item)) return FALSE;
  *rect = view_->Layout().RowRect(item);
  return TRUE;
}

int CSftTree::GetXOffset() const { return view_ ? view_->Layout().XOffset() : 0; }

void CSftTree::SetXOffset(int x) {
  if (!view_) return;
  view_->Layout().SetXOffset(x);
  view_->Refresh();
}

void CSftTree::ScrollHorz(int lines) {
  if (!view_) return;
  // With an indent of 16, ScrollHorz(-2) at offset 50 asks for offset 18.
  SetXOffset(GetXOffset() + lines * view_->Layout().Metrics().indent);
}

int CSftTree::GetTopRow() const { return view_ ? view_->Layout().TopRow() : 0; }

void CSftTree::SetTopRow(int row) {
  if (!view_) return;
  view_->Layout().SetTopRow(row);
  view_->Refresh();
}

// A font counts only if GetObject fills a whole LOGFONT. Otherwise the view's font is measured, or
// Qt's default font when there is no view.
int CSftTree::TextExtent(HFONT font, const std::string& text) const {
  if (font == nullptr) font = GetFont();
  QFont f;
  LOGFONT lf{};
  if (font != nullptr && GetObject(font, sizeof lf, &lf) == sizeof lf) {
    f = pm::platform::ui::FontFromLogFont(lf);
  } else if (view_) {
    f = view_->font();
  }
  return QFontMetrics(f).horizontalAdvance(pm::platform::ui::ToQString(text));
}

void CSftTree::SetFont(HFONT font, BOOL redraw) {
  CWnd::SetFont(font, redraw);
  if (view_) view_->SetTreeFont(font);
}

void CSftTree::CancelMouseMode() {
  if (view_) view_->Input().CancelMouseMode();
}

BOOL CSftTree::GetMousePos(POINT* pt) const {
  // `pt` may be null when the caller only wants to know whether the mouse is inside.
  if (!mouseInside_ || !view_) return FALSE;
  if (pt) *pt = mouse_;
  return TRUE;
}

BOOL CSftTree::OnTreeEvent(const TreeEvent&) { return FALSE; }
void CSftTree::OnMouseHover(POINT) {}
void CSftTree::OnMouseLeave() {}

// --- CKeyEdit ---

CKeyEdit::CKeyEdit() = default;

CKeyEdit::~CKeyEdit() {
  // filter_ is destroyed before the CEdit base, so the widget can outlive it and must stop calling
  // it first.
  if (QWidget* w = GetWidget()) w->removeEventFilter(filter_.get());
}

BOOL CKeyEdit::OnEditKey(UINT) { return FALSE; }

QWidget* CKeyEdit::MakeWidget(const std::string& text, QWidget* parent) {
  QWidget* w = CEdit::MakeWidget(text, parent);
  if (w != nullptr) {
    filter_ = std::make_unique<pm::platform::ui::KeyEditFilter>(this);
    // Qt does not take ownership of an event filter; filter_ keeps it alive.
    w->installEventFilter(filter_.get());
  }
  return w;
}

// --- CPopupLabel ---

CPopupLabel::~CPopupLabel() {
  if (m_hWnd) DestroyWindow();
}

BOOL CPopupLabel::Create(CWnd* owner, const RECT& screen, const std::string& text, HFONT font) {
  if (m_hWnd) return FALSE;
  QWidget* parent = owner ? owner->GetWidget() : nullptr;
  auto* label = new QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint |
                                       Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  // Together with the tool tip window type this keeps the activation and the keyboard focus where
  // they were when the label appears.
  label->setAttribute(Qt::WA_ShowWithoutActivating);
  label->setFrameStyle(QFrame::Box | QFrame::Plain);
  label->setLineWidth(1);
  label->setTextFormat(Qt::PlainText);  // no prefix or markup processing
  label->setAutoFillBackground(true);
  LOGFONT lf{};
  if (font != nullptr && GetObject(font, sizeof lf, &lf) == sizeof lf) {
    label->setFont(pm::platform::ui::FontFromLogFont(lf));
  }
  label->setGeometry(screen.left, screen.top, screen.right - screen.left,
                     screen.bottom - screen.top);
  if (!Attach(label)) {
    // After a failed Attach nothing else would free the label.
    delete label;
    return FALSE;
  }
  // SetText finds the label through GetWidget, so it has to follow Attach.
  SetText(text);
  return TRUE;
}

void CPopupLabel::ShowNoActivate() {
  if (QWidget* w = GetWidget()) w->show();
}

void CPopupLabel::SetText(const std::string& text) {
  text_ = text;
  if (auto* label = qobject_cast<QLabel*>(GetWidget())) {
    label->setText(pm::platform::ui::ToQString(text));
  }
}
