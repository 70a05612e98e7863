#include "reports/reportnav/frame/queryframe/print_view.h"

#include <QEvent>
#include <QMainWindow>
#include <QWidget>

#include "platform/qt/printinfo.h"
#include "platform/qt/qt_preview.h"

namespace pm::reportnav::queryframe {
namespace {

// The part of the frame a running preview covers: its client area (both
// panes), as the framework's preview takes the frame's client for itself.
QWidget* CoveredArea(QWidget* view) {
  QWidget* parent = view != nullptr ? view->parentWidget() : nullptr;
  if (auto* main = qobject_cast<QMainWindow*>(parent); main != nullptr && main->centralWidget())
    return main->centralWidget();
  return parent;
}

void Cover(QWidget* view) {
  QWidget* area = CoveredArea(view);
  if (area == nullptr) return;
  view->setGeometry(area == view->parentWidget() ? area->rect() : area->geometry());
}

// While it is shown the view keeps covering the client area as the frame
// is resized.
class CoverFollower : public QObject {
 public:
  explicit CoverFollower(QWidget* view) : QObject(view), view_(view) {
    if (QWidget* area = CoveredArea(view)) area->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && view_->isVisible())
      Cover(view_);
    return false;
  }

 private:
  QWidget* view_;
};

}  // namespace

CPrintView::~CPrintView() { EndJob(true); }

BOOL CPrintView::Create(CWnd* frame) {
  QWidget* parent = frame != nullptr ? frame->GetWidget() : nullptr;
  auto* widget = new QWidget(parent);
  widget->setGeometry(0, 0, 0, 0);
  widget->hide();
  if (!Attach(widget)) return FALSE;
  SetDlgCtrlID(static_cast<int>(kPrintViewId));
  new CoverFollower(widget);
  return TRUE;
}

CPreviewView* CPrintView::PreviewWindow() const { return GetPreview(); }

bool CPrintView::Preview(std::unique_ptr<PreviewJob> job) {
  EndJob(true);
  job_ = std::move(job);
  if (job_ == nullptr) return false;
  // The preview covers the view: the view covers the frame's client area
  // while it runs.
  if (QWidget* w = GetWidget()) {
    Cover(w);
    w->show();
    w->raise();
  }
  if (CPreviewView::Open(this, TRUE) == nullptr) {
    EndJob(true);
    return false;
  }
  return true;
}

void CPrintView::EndJob(bool close) {
  std::unique_ptr<PreviewJob> job = std::move(job_);
  const bool ready = ready_;
  ready_ = false;
  // Closing the preview ends its printing, which comes back here job-less.
  if (CPreviewView* preview = GetPreview(); preview != nullptr && close && preview->IsOpen())
    preview->OnClosePreview();
  if (job != nullptr && ready) job->EndPreview(close);
  if (QWidget* w = GetWidget(); w != nullptr && close) w->hide();
}

BOOL CPrintView::OnPreparePrinting(CPrintInfo* info) {
  if (job_ == nullptr || info == nullptr) return FALSE;
  return TRUE;
}

void CPrintView::OnBeginPrinting(HDC dc, CPrintInfo* info) {
  if (job_ == nullptr || info == nullptr) return;
  if (!job_->HasDeviceObjects() && (!job_->CreateDeviceObjects() || !job_->LayoutPages())) {
    info->m_bContinuePrinting = FALSE;
    return;
  }
  job_->BeginPreview(dc);
  ready_ = true;
  UINT highest = kPreviewPageLimit;
  if (job_->LastPage() != 0) {
    const UINT first = job_->FirstPage() != 0 ? job_->FirstPage() : 1;
    highest = job_->MapPageToPreview(job_->LastPage() + 1) - job_->MapPageToPreview(first);
  }
  info->SetMaxPage(highest);
}

void CPrintView::OnPrepareDC(HDC, CPrintInfo*) {}

void CPrintView::OnPrint(HDC dc, CPrintInfo* info) {
  if (job_ == nullptr || info == nullptr || !ready_) return;
  const UINT first = job_->FirstPage() != 0 ? job_->FirstPage() : 1;
  job_->SetPreviewPage(job_->MapPageToPreview(first) - 1 + info->m_nCurPage);
  job_->UsePageContext(dc);
  if (job_->PrintPage()) info->SetMaxPage(info->m_nCurPage);
}

void CPrintView::OnEndPrinting(HDC, CPrintInfo*) {
  EndJob(false);
  // The preview has closed (its button, the frame's close or a new run):
  // the view that covered the panes while it ran gives them back.
  if (QWidget* w = GetWidget(); w != nullptr && w->isVisible()) {
    w->hide();
    if (QWidget* area = CoveredArea(w)) area->setFocus();
  }
}

}  // namespace pm::reportnav::queryframe
