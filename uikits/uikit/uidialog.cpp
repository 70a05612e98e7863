/*
 * Keeps the controls of a dialog in place while it is resized and answers their tooltip requests.
 * Register turns a control's rectangle into distances from the client edges its flags choose, and
 * Place turns those back into a rectangle for a new client size. SetSizingInfo collects the
 * records once the controls exist, and OnSize replays them in registration order; the order
 * matters because an edge without flags copies the control placed before it. Tooltip events pass
 * through TipFilter to OnNeedText, which reads the text from the selected resources.
 */
#include "uikits/uikit/uidialog.h"

#include <QDialog>
#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "uikits/uikit/uikit_module.h"
#include "uikits/uikit/uikit_qt.h"
#include "uikits/uikit/uisplitter.h"

namespace pm::uikit::sizing {

Record Register(unsigned long id, unsigned long first, unsigned long second, const RECT& control,
                const RECT& client) {
  Record r;
  r.id = id;
  r.first = first;
  r.second = second;
  // The near bit wins when both bits are set. Edge tests them in the same order, so a stored value
  // is read back the way it was measured. With neither bit, the far distance stored here is never
  // read.
  r.left = (first & kFromLeft) ? control.left : client.right - control.left;
  r.top = (first & kFromTop) ? control.top : client.bottom - control.top;
  r.right = (second & kFromLeft) ? control.right : client.right - control.right;
  r.bottom = (second & kFromTop) ? control.bottom : client.bottom - control.bottom;
  return r;
}

namespace {
// One edge: bits `near` / `far` of the flags, the stored value, the client
// extent and the previous control's edge.
int Edge(unsigned long flags, unsigned long nearBit, unsigned long farBit, int stored, int extent,
         int previous) {
  if (flags & nearBit) return stored;
  if (flags & farBit) return extent - stored;
  return previous;
}
}  // namespace

// Example: a right edge at 110 in a client 300 wide, flagged kFromRight, is stored as 190. At a
// width of 400 it lands on 210, so with its left edge held at 10 the control grows from 100 to
// 200.
RECT Place(const Record& r, int cx, int cy, const RECT& previous) {
  return RECT{Edge(r.first, kFromLeft, kFromRight, r.left, cx, previous.left),
              Edge(r.first, kFromTop, kFromBottom, r.top, cy, previous.top),
              Edge(r.second, kFromLeft, kFromRight, r.right, cx, previous.right),
              Edge(r.second, kFromTop, kFromBottom, r.bottom, cy, previous.bottom)};
}

}  // namespace pm::uikit::sizing

namespace {

// Tooltip requests of the controls: the toolkit asks the widget under the
// mouse; the dialog answers by the control's id.
class TipFilter : public QObject {
 public:
  explicit TipFilter(CUIDialog* dialog) : dialog_(dialog) {}
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    auto* widget = qobject_cast<QWidget*>(object);
    CWnd* control = CWnd::FromWidget(widget);
    if (control == nullptr || control == dialog_) return false;
    const char* text =
        dialog_->OnNeedText(reinterpret_cast<UINT_PTR>(control->m_hWnd), /*idIsWindow=*/true);
    auto* help = static_cast<QHelpEvent*>(event);
    if (text == nullptr || *text == '\0') {
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), pm::uikit::ToQString(text), widget);
    }
    // Returning true ends the event here, so the widget's own tooltip handling does not run after
    // the text is shown or hidden.
    return true;
  }

 private:
  CUIDialog* dialog_;
};

}  // namespace

CUIDialog::CUIDialog(int templateId, CWnd* parent, CFXResourceSelectionFunction resources,
                     bool resizable)
    : CDialog(static_cast<UINT>(templateId), parent),
      m_bResizable(resizable),
      m_pfnResources(resources) {}

// Defined here because destroying tipFilter_ needs the complete QObject type, which the header
// only declares.
CUIDialog::~CUIDialog() = default;

void CUIDialog::MakeSizable() {
  // The modal frame gives way to a sizing frame: the size is free above the
  // recorded minimum.
  if (QWidget* w = GetWidget()) {
    w->setMinimumSize(m_nMinWidth, m_nMinHeight);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

int CUIDialog::OnCreate() {
  if (CDialog::OnCreate() == -1) return -1;
  if (m_bResizable) {
    RECT client{};
    GetClientRect(&client);
    // The client size at creation becomes the minimum, so it has to be read before MakeSizable
    // applies it.
    m_nMinWidth = client.right;
    m_nMinHeight = client.bottom;
    MakeSizable();
    // The size grip in the bottom-right corner.
    if (auto* dialog = qobject_cast<QDialog*>(GetWidget())) dialog->setSizeGripEnabled(true);
  }
  return 0;
}

void CUIDialog::SetSizingInfo(unsigned long controlId, unsigned long firstFlags,
                              unsigned long secondFlags) {
  CWnd* control = GetDlgItem(static_cast<int>(controlId));
  RECT client{};
  GetClientRect(&client);
  const RECT rect = pm::uikit::WindowRectInParent(control);
  m_records.push_back(
      pm::uikit::sizing::Register(controlId, firstFlags, secondFlags, rect, client));
  MakeSizable();
}

void CUIDialog::SetSplitter(unsigned long splitterId, unsigned long pane1Id,
                            unsigned long pane2Id) {
  m_splitters.push_back(splitterId);
  // Only records already present are changed, so both panes need their SetSizingInfo call before
  // this one.
  for (auto& r : m_records)
    if (r.id == pane1Id || r.id == pane2Id) r.repaint = false;
}

BOOL CUIDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  tipFilter_ = std::make_unique<TipFilter>(this);
  // Only controls that exist at this point get the filter; one created later shows no tip from
  // OnNeedText unless the filter is installed on it too.
  for (CControlWnd* control : Controls()) {
    if (QWidget* w = control->GetWidget()) w->installEventFilter(tipFilter_.get());
  }
  return TRUE;
}

void CUIDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  RECT previous{};
  for (const auto& r : m_records) {
    CWnd* control = GetDlgItem(static_cast<int>(r.id));
    // A skipped control leaves `previous` untouched, so the next record refers to the last control
    // really placed.
    if (control == nullptr || control->GetWidget() == nullptr) continue;
    const RECT place = pm::uikit::sizing::Place(r, cx, cy, previous);
    control->MoveWindow(place.left, place.top, place.right - place.left, place.bottom - place.top,
                        r.repaint ? TRUE : FALSE);
    previous = place;
  }
  // The bars come last, when the registered controls already have their new rectangles. An id that
  // names no splitter bar is passed over.
  for (unsigned long id : m_splitters) {
    if (auto* bar = dynamic_cast<CUISplitterP*>(GetDlgItem(static_cast<int>(id)))) bar->Refresh();
  }
}

const char* CUIDialog::OnNeedText(UINT_PTR id, bool idIsWindow) {
  if (m_pfnResources == nullptr) return nullptr;
  CFXResourceSelector selector(m_pfnResources);
  UINT number = static_cast<UINT>(id);
  if (idIsWindow) number = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
  m_szTipText[0] = '\0';
  if (number != IDOK && number != IDCANCEL) {
    const std::string text =
        pm::platform::LoadResourceString(nullptr, number).value_or(std::string());
    // The buffer holds 260 bytes, so a text is cut at 259 to leave room for the terminator.
    const size_t n = std::min<size_t>(text.size(), sizeof m_szTipText - 1);
    std::memcpy(m_szTipText, text.data(), n);
    m_szTipText[n] = '\0';
  }
  return m_szTipText;
}
