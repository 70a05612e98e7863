#pragma once
// Print preview: a view's printing run page by page onto recording
// contexts of the printer's page size, shown scaled to fit by a preview
// view that covers the printed view in its frame and is the frame's active
// view while it is open. Its buttons page through the recording; command
// 57600 (or its Close button) ends it and gives the frame its view back.
#include <memory>
#include <vector>

#include "platform/qt/printinfo.h"
#include "platform/qt/qt_doc.h"
#include "platform_ui_export.h"

class PLATFORM_UI_API CPreviewView : public CView {
 public:
  // The command that closes a preview.
  static constexpr UINT kClosePreview = 57600;

  // Records the view's pages and shows them over it; null when the view has
  // no window or refuses to print. A preview already open is closed first.
  static CPreviewView* Open(CView* view) { return Open(view, FALSE); }
  // pageByPage: the view is asked for one page at a time, when the page is
  // first shown, and the page count is the highest page the view offers
  // (which it may lower while it prints, up to 1000 pages) until a page
  // ends the printing; the view ends printing when the preview closes.
  static CPreviewView* Open(CView* view, BOOL pageByPage);
  ~CPreviewView() override;

  CView* GetPrintView() const { return view_; }
  UINT GetPageCount() const;
  // The pages recorded so far.
  UINT GetRecordedCount() const { return static_cast<UINT>(pages_.size()); }
  // The page shown, from 1.
  UINT GetCurrentPage() const { return current_; }
  void SetCurrentPage(UINT page);
  // A page's recording (1 = the first), null outside the pages.
  HDC GetPageRecording(UINT page) const;
  // The page size the pages were recorded at, in pixels at 96 dots per inch.
  SIZE GetPageSize() const { return page_; }
  BOOL IsOpen() const { return open_; }

  void OnDraw(HDC dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  // Ends the preview: the printed view is the frame's active view again.
  void OnClosePreview();
  void OnNextPage() { SetCurrentPage(current_ + 1); }
  void OnPrevPage() { SetCurrentPage(current_ > 1 ? current_ - 1 : 1); }
  // Forgets the printed view (it is going).
  void Detach() { view_ = nullptr; }

  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 private:
  CPreviewView() = default;
  BOOL Record();
  // Records the next page; FALSE when the view ended printing before it.
  BOOL RecordNextPage();
  void EndPrinting();
  void UpdateButtons();
  CView* view_ = nullptr;
  std::vector<HDC> pages_;
  struct Surfaces;
  std::unique_ptr<Surfaces> surfaces_;
  SIZE page_{};
  UINT current_ = 1;
  BOOL open_ = FALSE;
  BOOL pageByPage_ = FALSE;
  BOOL ended_ = FALSE;
  std::unique_ptr<CPrintInfo> info_;
  HDC job_ = nullptr;
  struct Buttons;
  std::unique_ptr<Buttons> buttons_;
};
