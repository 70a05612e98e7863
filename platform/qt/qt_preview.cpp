// Printing of views: the print job on a printer and the print preview.
#include "platform/qt/qt_preview.h"

#include <QEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_gdi.h"

namespace {

// This last page means the view has named none. The default OnPrepareDC then ends the printing at
// page 2, so such a view prints one page unless it overrides that method.
constexpr UINT kUnknownMaxPage = 0xFFFF;
// A view that never says it is done is cut off after this many pages.
constexpr UINT kMaxPreviewPages = 1000;
constexpr int kBarHeight = 30;
constexpr int kPageGap = 12;

pm::platform::ui::PrinterSettings CurrentPrinterSettings() {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->m_printerSettings : pm::platform::ui::PrinterSettings{};
}

// The printable part of the page at 96 dots per inch.
SIZE PrintablePixels(const pm::platform::ui::PrinterSettings& s) {
  // Landscape swaps the paper's sides but not the margins. Paper of 210 x 297 mm in landscape with
  // margins of 10 mm is 277 x 190 mm inside them, which gives 1047 x 718 pixels.
  double w = s.landscape ? s.paperHeightMm : s.paperWidthMm;
  double h = s.landscape ? s.paperWidthMm : s.paperHeightMm;
  w -= s.marginLeftMm + s.marginRightMm;
  h -= s.marginTopMm + s.marginBottomMm;
  const auto px = [](double mm) {
    // Margins wider than the paper would give zero or less; one pixel is the least, so the page
    // bitmap has a size.
    return static_cast<LONG>(std::max(1L, std::lround(mm * 96.0 / 25.4)));
  };
  return SIZE{px(w), px(h)};
}

// Keeps the preview's widget over the printed view's widget.
class Follower : public QObject {
 public:
  // The follower widget is the parent, so this object goes with it, and Qt then drops the event
  // filter from the watched widget.
  Follower(QWidget* watched, QWidget* follower) : QObject(follower), follower_(follower) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The watched widget has its new size by the time this event arrives. Answering false lets it
    // handle the event as well.
    if (event->type() == QEvent::Resize)
      follower_->setGeometry(static_cast<QWidget*>(watched)->rect());
    return false;
  }

 private:
  QWidget* follower_;
};

}  // namespace

// --- the print job ---

BOOL CView::OnPreparePrinting(CPrintInfo*) { return TRUE; }
void CView::OnBeginPrinting(HDC, CPrintInfo*) {}
void CView::OnEndPrinting(HDC, CPrintInfo*) {}

void CView::OnPrepareDC(HDC, CPrintInfo* info) {
  if (info != nullptr && info->GetMaxPage() == kUnknownMaxPage && info->m_nCurPage > 1)
    info->m_bContinuePrinting = FALSE;
}

void CView::OnPrint(HDC dc, CPrintInfo*) { OnDraw(dc); }

// The view's callbacks run in a fixed order: OnPreparePrinting before the dialog, which shows its
// page range, then OnBeginPrinting, then OnPrepareDC and OnPrint for each page, then
// OnEndPrinting. The device context is deleted here on each path once the dialog has handed it
// over.
void CView::OnFilePrint() {
  CPrintInfo info;
  if (!OnPreparePrinting(&info)) return;
  pm::platform::ui::PrinterSettings settings = CurrentPrinterSettings();
  std::unique_ptr<QPrinter> printer;
  HDC dc = nullptr;
  if (!pm::platform::ui::PrintDialog(GetSafeHwnd(), settings, &printer, &dc,
                                     static_cast<int>(info.GetMinPage()),
                                     static_cast<int>(info.GetMaxPage())) ||
      dc == nullptr)
    return;
  if (CWinApp* app = AfxGetApp()) app->m_printerSettings = settings;
  info.SetFromTo(static_cast<UINT>(std::max(0, settings.fromPage)),
                 static_cast<UINT>(std::max(0, settings.toPage)));
  const std::string title =
      GetDocument() != nullptr ? GetDocument()->GetTitle() : std::string("Document");
  DOCINFO doc{};
  doc.lpszDocName = title.c_str();
  // A job that does not start is left before OnBeginPrinting, so no OnEndPrinting is owed to the
  // view.
  if (StartDoc(dc, &doc) <= 0) {
    DeleteDC(dc);
    return;
  }
  OnBeginPrinting(dc, &info);
  bool aborted = false;
  // The limits are read again for each page, because a view may lower its last page while it
  // prints: from 1 to 5, a view that sets the last page to 3 during page 3 stops there.
  for (UINT page = info.GetFromPage();
       page <= std::min(info.GetToPage(), info.GetMaxPage()) && info.m_bContinuePrinting; ++page) {
    info.m_nCurPage = page;
    // This comes before StartPage, so a view that ends the printing here leaves no empty page in
    // the job.
    OnPrepareDC(dc, &info);
    if (!info.m_bContinuePrinting) break;
    StartPage(dc);
    OnPrint(dc, &info);
    if (EndPage(dc) <= 0) {
      aborted = true;
      break;
    }
  }
  // The view gets this call after an aborted job too, while the context still exists, so it can
  // release what OnBeginPrinting made.
  OnEndPrinting(dc, &info);
  if (aborted) {
    AbortDoc(dc);
  } else {
    EndDoc(dc);
  }
  DeleteDC(dc);
}

void CView::OnFilePrintPreview() { CPreviewView::Open(this); }

// --- the preview ---

struct CPreviewView::Surfaces {
  // Text is measured as on a page-sized bitmap, so the recording lays out
  // as the replay onto the page image draws it.
  std::unique_ptr<pm::platform::ui::BackBuffer> reference;
  // The current page drawn at full size. Repaints and resizes only scale it; shownPage 0 matches
  // no page, as pages count from 1.
  std::unique_ptr<pm::platform::ui::BackBuffer> shown;
  UINT shownPage = 0;
};

// The widgets belong to the preview's own widget; these are plain pointers to them.
struct CPreviewView::Buttons {
  QPushButton* next = nullptr;
  QPushButton* prev = nullptr;
  QPushButton* close = nullptr;
  QLabel* page = nullptr;
};

// The pages are recorded before any widget is made, so a view that refuses to print is left as it
// was. Until the end of this method the local unique_ptr owns the preview, and an early return
// destroys it with its recordings.
CPreviewView* CPreviewView::Open(CView* view, BOOL pageByPage) {
  if (view == nullptr || view->GetWidget() == nullptr) return nullptr;
  if (view->preview_) view->preview_->OnClosePreview();
  std::unique_ptr<CPreviewView> preview(new CPreviewView);
  preview->view_ = view;
  preview->pageByPage_ = pageByPage;
  preview->frame_ = view->GetParentFrame();
  if (!preview->Record()) return nullptr;
  QWidget* host = view->GetWidget();
  auto* widget = new QWidget(host);
  widget->setGeometry(host->rect());
  widget->setFocusPolicy(Qt::StrongFocus);
  if (!preview->Attach(widget)) return nullptr;
  new Follower(host, widget);
  CPreviewView* made = preview.get();
  made->buttons_ = std::make_unique<Buttons>();
  Buttons& b = *made->buttons_;
  b.prev = new QPushButton(QStringLiteral("Prev Page"), widget);
  b.next = new QPushButton(QStringLiteral("Next Page"), widget);
  b.close = new QPushButton(QStringLiteral("Close"), widget);
  b.page = new QLabel(widget);
  b.page->setTextFormat(Qt::PlainText);
  int x = 4;
  for (QWidget* w : {static_cast<QWidget*>(b.prev), static_cast<QWidget*>(b.next),
                     static_cast<QWidget*>(b.close), static_cast<QWidget*>(b.page)}) {
    w->setGeometry(x, 3, w == b.page ? 120 : 80, kBarHeight - 6);
    x += (w == b.page ? 120 : 80) + 4;
  }
  b.page->setStyleSheet(QStringLiteral("color: white"));
  QObject::connect(b.prev, &QPushButton::clicked, widget, [made] { made->OnPrevPage(); });
  QObject::connect(b.next, &QPushButton::clicked, widget, [made] { made->OnNextPage(); });
  QObject::connect(b.close, &QPushButton::clicked, widget, [made] { made->OnClosePreview(); });
  made->open_ = TRUE;
  made->UpdateButtons();
  // The printed view owns its preview from here on; only the plain pointer is used below.
  view->preview_ = std::move(preview);
  widget->show();
  widget->raise();
  widget->setFocus();
  if (CFrameWnd* frame = made->GetParentFrame()) frame->SetActiveView(made);
  return made;
}

// EndPrinting covers a preview destroyed without being closed; after a close it finds no job and
// does nothing.
CPreviewView::~CPreviewView() {
  EndPrinting();
  for (HDC dc : pages_) DeleteDC(dc);
}

// While pages are still to come, this is what the view offers, not what is recorded. With first
// page 1, last page 5 and two recorded it answers 5; with an unnamed last page (0xFFFF) the cap
// makes it 1000. Once the printing has ended, only recorded pages count.
UINT CPreviewView::GetPageCount() const {
  if (!pageByPage_ || ended_ || info_ == nullptr) return static_cast<UINT>(pages_.size());
  const UINT first = info_->GetMinPage();
  const UINT last = std::min(info_->GetMaxPage(), first + kMaxPreviewPages - 1);
  return std::max(static_cast<UINT>(pages_.size()), last >= first ? last - first + 1 : 0);
}

BOOL CPreviewView::RecordNextPage() {
  if (ended_ || info_ == nullptr || view_ == nullptr || surfaces_ == nullptr) return FALSE;
  // Pages are recorded without gaps, so the count gives the next number: first page 3 with two
  // recorded makes this page 5.
  const UINT page = info_->GetMinPage() + static_cast<UINT>(pages_.size());
  if (pages_.size() >= kMaxPreviewPages || page > info_->GetMaxPage()) {
    ended_ = TRUE;
    return FALSE;
  }
  info_->m_nCurPage = page;
  HDC dc = pm::platform::gdi::CreateRecordingDC(surfaces_->reference->DC());
  if (dc == nullptr) {
    ended_ = TRUE;
    return FALSE;
  }
  view_->OnPrepareDC(dc, info_.get());
  // The view may end the printing in either call. Ended in OnPrepareDC, the page is not printed;
  // ended in OnPrint, its recording is thrown away. Neither counts as a page.
  if (info_->m_bContinuePrinting) view_->OnPrint(dc, info_.get());
  if (!info_->m_bContinuePrinting) {
    DeleteDC(dc);
    ended_ = TRUE;
    return FALSE;
  }
  pages_.push_back(dc);
  // A view that lowered its last page to this one is done.
  if (info_->GetMaxPage() <= page) ended_ = TRUE;
  return TRUE;
}

void CPreviewView::EndPrinting() {
  // Closing and destroying both come here; the null job keeps the view from being told twice.
  // After Detach the job is deleted without telling the view.
  if (job_ == nullptr) return;
  if (view_ != nullptr && info_ != nullptr) view_->OnEndPrinting(job_, info_.get());
  DeleteDC(job_);
  job_ = nullptr;
}

// Page by page, the print info, the job context and the surfaces stay in members, since later
// pages need them, and only the first page is recorded now. Otherwise the whole run happens here
// with a local info and job, and the view has ended printing before this returns.
BOOL CPreviewView::Record() {
  if (pageByPage_) {
    info_ = std::make_unique<CPrintInfo>();
    info_->m_bPreview = TRUE;
    if (!view_->OnPreparePrinting(info_.get())) return FALSE;
    page_ = PrintablePixels(CurrentPrinterSettings());
    surfaces_ = std::make_unique<Surfaces>();
    surfaces_->reference = std::make_unique<pm::platform::ui::BackBuffer>(page_.cx, page_.cy);
    job_ = pm::platform::gdi::CreateRecordingDC(surfaces_->reference->DC());
    if (job_ == nullptr) return FALSE;
    view_->OnBeginPrinting(job_, info_.get());
    RecordNextPage();
    current_ = 1;
    return TRUE;
  }
  CPrintInfo info;
  info.m_bPreview = TRUE;
  if (!view_->OnPreparePrinting(&info)) return FALSE;
  page_ = PrintablePixels(CurrentPrinterSettings());
  surfaces_ = std::make_unique<Surfaces>();
  surfaces_->reference = std::make_unique<pm::platform::ui::BackBuffer>(page_.cx, page_.cy);
  HDC reference = surfaces_->reference->DC();
  HDC job = pm::platform::gdi::CreateRecordingDC(reference);
  if (job == nullptr) return FALSE;
  view_->OnBeginPrinting(job, &info);
  // Taken after OnBeginPrinting, so a page range the view sets there counts.
  const UINT last = std::min(info.GetMaxPage(), info.GetMinPage() + kMaxPreviewPages - 1);
  for (UINT page = info.GetMinPage(); page <= last && info.m_bContinuePrinting; ++page) {
    info.m_nCurPage = page;
    HDC dc = pm::platform::gdi::CreateRecordingDC(reference);
    if (dc == nullptr) break;
    view_->OnPrepareDC(dc, &info);
    if (info.m_bContinuePrinting) view_->OnPrint(dc, &info);
    if (!info.m_bContinuePrinting) {
      DeleteDC(dc);
      break;
    }
    pages_.push_back(dc);
  }
  view_->OnEndPrinting(job, &info);
  DeleteDC(job);
  current_ = 1;
  return TRUE;
}

// Pages count from 1 in the recording, whatever number the view's first page has.
HDC CPreviewView::GetPageRecording(UINT page) const {
  return page >= 1 && page <= pages_.size() ? pages_[page - 1] : nullptr;
}

void CPreviewView::SetCurrentPage(UINT page) {
  // Pages can only be recorded in order, so a jump from one recorded page to page 4 records 2, 3
  // and 4. The count is asked again each time, as the view may lower it or end the printing on the
  // way.
  while (pageByPage_ && page > pages_.size() && page <= GetPageCount() && RecordNextPage()) {
  }
  // The buttons are refreshed even when the page stays, because a failed attempt to record may
  // have changed the page count.
  if (page < 1 || page > pages_.size() || page == current_) {
    UpdateButtons();
    return;
  }
  current_ = page;
  UpdateButtons();
  Invalidate();
}

void CPreviewView::UpdateButtons() {
  if (!buttons_) return;
  buttons_->prev->setEnabled(current_ > 1);
  buttons_->next->setEnabled(current_ < GetPageCount());
  buttons_->page->setText(pages_.empty()
                              ? QStringLiteral("No pages")
                              : QStringLiteral("Page %1 of %2").arg(current_).arg(GetPageCount()));
}

void CPreviewView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  Invalidate();
}

void CPreviewView::OnDraw(HDC dc) {
  RECT client{};
  GetClientRect(&client);
  HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
  FillRect(dc, &client, grey);
  DeleteObject(grey);
  HDC recording = GetPageRecording(current_);
  if (recording == nullptr || page_.cx <= 0 || page_.cy <= 0 || !surfaces_) return;
  // The page scaled to fit below the buttons, centred.
  const int roomW = client.right - 2 * kPageGap;
  const int roomH = client.bottom - kBarHeight - 2 * kPageGap;
  if (roomW <= 0 || roomH <= 0) return;
  // The tighter side decides. A client of 824 x 654 leaves 800 x 600; a page of 800 x 1200 then
  // gets scale 0.5 and is drawn 400 x 600 at x 212, y 42.
  const double scale =
      std::min(static_cast<double>(roomW) / page_.cx, static_cast<double>(roomH) / page_.cy);
  const int w = std::max(1, static_cast<int>(page_.cx * scale));
  const int h = std::max(1, static_cast<int>(page_.cy * scale));
  const int x = (client.right - w) / 2;
  const int y = kBarHeight + kPageGap + (roomH - h) / 2;
  RECT shadow{x + 3, y + 3, x + w + 3, y + h + 3};
  HBRUSH dark = CreateSolidBrush(RGB(64, 64, 64));
  FillRect(dc, &shadow, dark);
  DeleteObject(dark);
  // Replaying a recording is needed only when the page changes. The image starts white, as a
  // recording holds only what the view drew.
  if (!surfaces_->shown || surfaces_->shownPage != current_) {
    surfaces_->shown = std::make_unique<pm::platform::ui::BackBuffer>(page_.cx, page_.cy);
    RECT all{0, 0, page_.cx, page_.cy};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(surfaces_->shown->DC(), &all, white);
    DeleteObject(white);
    pm::platform::gdi::ReplayRecording(recording, surfaces_->shown->DC());
    surfaces_->shownPage = current_;
  }
  SetStretchBltMode(dc, HALFTONE);
  StretchBlt(dc, x, y, w, h, surfaces_->shown->DC(), 0, 0, page_.cx, page_.cy, SRCCOPY);
}

void CPreviewView::OnClosePreview() {
  if (!open_) return;
  // Cleared first, so a further call while the preview is closing does nothing.
  open_ = FALSE;
  EndPrinting();
  if (CFrameWnd* frame = GetParentFrame(); frame != nullptr && view_ != nullptr) {
    // The printed view becomes active only if the preview still was; another view made active
    // meanwhile keeps its place.
    if (frame->GetActiveView() == this) frame->SetActiveView(view_);
  }
  if (view_ != nullptr) view_->SetFocus();
  // It may close from its own button: the widget goes when the input is done.
  DestroyWindowLater();
}

const pm::platform::ui::MessageMap* CPreviewView::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{CView::GetMessageMap(),
                              {OnCommandEntry(kClosePreview, &CPreviewView::OnClosePreview)}};
  return &map;
}
