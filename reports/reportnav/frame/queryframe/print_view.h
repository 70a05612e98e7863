#pragma once
// The frame's hidden print view: the platform's print preview drives a
// print job through it one page at a time. The job is seen through
// PreviewJob; the print commands hand the print engine's jobs over.
#include <memory>

#include "platform/qt/qt_doc.h"

class CPreviewView;

namespace pm::reportnav::queryframe {

inline constexpr UINT kPrintViewId = 0xE9FF;
inline constexpr UINT kPreviewPageLimit = 1000;

// What the preview needs of a print job.
class PreviewJob {
 public:
  virtual ~PreviewJob() = default;
  virtual bool HasDeviceObjects() const = 0;
  virtual bool CreateDeviceObjects() = 0;
  virtual bool LayoutPages() = 0;
  // The job draws into the preview's context from now on.
  virtual void BeginPreview(HDC dc) = 0;
  // The page range: first page (0: none set) and last page (0: none).
  virtual UINT FirstPage() const = 0;
  virtual UINT LastPage() const = 0;
  virtual UINT MapPageToPreview(UINT page) const = 0;
  virtual void SetPreviewPage(UINT page) = 0;
  // The context of the page about to be printed (each preview page has its own).
  virtual void UsePageContext(HDC) {}
  // Prints the page set; true when the output reached its end with it.
  virtual bool PrintPage() = 0;
  // The job gives its printer context back (close: the preview closes).
  virtual void EndPreview(bool close) = 0;
};

class CPrintView : public CView {
 public:
  ~CPrintView() override;
  // A hidden child of the frame with the id 0xE9FF; while a preview runs it
  // covers the frame's client area and follows its size.
  BOOL Create(CWnd* frame);
  // Keeps the job (the view owns it) and opens the preview; false when the
  // preview cannot start (the job is given back ended).
  bool Preview(std::unique_ptr<PreviewJob> job);
  // Forgets the job after it gave its context back.
  void EndJob(bool close);
  PreviewJob* Job() const { return job_.get(); }
  CPreviewView* PreviewWindow() const;

  BOOL OnPreparePrinting(CPrintInfo* info) override;
  void OnBeginPrinting(HDC dc, CPrintInfo* info) override;
  void OnPrepareDC(HDC dc, CPrintInfo* info) override;
  void OnPrint(HDC dc, CPrintInfo* info) override;
  void OnEndPrinting(HDC dc, CPrintInfo* info) override;
  void OnDraw(HDC) override {}

 private:
  std::unique_ptr<PreviewJob> job_;
  bool ready_ = false;
};

}  // namespace pm::reportnav::queryframe
