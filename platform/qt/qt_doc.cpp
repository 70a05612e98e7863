/*
 * Ties documents, the views that show them and the templates that own them into one lifetime. A
 * template's OpenDocumentFile makes the document, stores it in documents_, builds a child frame
 * with a view on it, and after that has the document load or start empty. Command messages go from
 * view to document to template and stop at the first that handles them. Closing destroys the
 * frames of the document's views, then has the template drop the document, which deletes it.
 * Document and view hold plain pointers to each other, so RemoveView and both destructors must
 * keep the two sides in step.
 */
#include "platform/qt/qt_doc.h"

#include <QWidget>
#include <algorithm>

#include "platform/core/resources.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_preview.h"

// --- CDocument ---------------------------------------------------------------

CDocument::CDocument() = default;
CDocument::~CDocument() {
  // A view can outlive its document; with the pointer cleared, its destructor does not call
  // RemoveView on a dead object.
  for (CView* view : views_) view->document_ = nullptr;
}

BOOL CDocument::OnNewDocument() {
  path_.clear();
  modified_ = FALSE;
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR path) {
  SetPathName(path);
  modified_ = FALSE;
  return TRUE;
}

void CDocument::SetPathName(LPCSTR path, BOOL addToMRU) {
  path_ = path != nullptr ? path : "";
  if (addToMRU && !path_.empty()) {
    if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(path_.c_str());
  }
  // The title is what follows the last separator of either kind: "dir\sub/a.txt" gives "a.txt". A
  // path without one is used whole.
  const std::size_t slash = path_.find_last_of("\\/");
  SetTitle((slash == std::string::npos ? path_ : path_.substr(slash + 1)).c_str());
}

void CDocument::SetTitle(LPCSTR title) {
  title_ = title != nullptr ? title : "";
  for (CView* view : views_) {
    if (CFrameWnd* frame = view->GetParentFrame()) frame->SetWindowText(title_.c_str());
  }
  // The main frame shows the active document's title.
  if (auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd())) {
    if (main->GetActiveDocument() == this) main->RefreshTitle();
  }
}

void CDocument::AddView(CView* view) {
  // A view is listed once at most, as CMDIChildWnd::OnClose takes a list of size 1 to mean the
  // last view.
  if (view == nullptr || std::find(views_.begin(), views_.end(), view) != views_.end()) return;
  views_.push_back(view);
  view->document_ = this;
}

void CDocument::RemoveView(CView* view) {
  const auto it = std::find(views_.begin(), views_.end(), view);
  if (it == views_.end()) return;
  views_.erase(it);
  view->document_ = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint) {
  // A copy, because OnUpdate may add or remove views while the loop runs.
  const std::vector<CView*> views = views_;
  for (CView* view : views) {
    if (view != sender) view->OnUpdate(sender, hint);
  }
}

void CDocument::OnCloseDocument() {
  // The frames that close call back here when their view goes.
  if (closing_) return;
  // Must be set before the frames go: CMDIChildWnd::PostNcDestroy reads it through IsClosing.
  closing_ = true;
  // Closing the frames drops the views; the last view takes the document.
  const std::vector<CView*> views = views_;
  // Walks a copy, since each frame's PostNcDestroy takes its view out of views_.
  for (CView* view : views) {
    if (CFrameWnd* frame = view->GetParentFrame()) frame->DestroyWindow();
  }
  views_.clear();
  // Deletes this document: the last thing done here.
  if (template_ != nullptr) template_->RemoveDocument(this);
}

BOOL CDocument::OnCmdMsg(UINT id, int code, CCmdUI* ui) {
  if (CCmdTarget::OnCmdMsg(id, code, ui)) return TRUE;
  return template_ != nullptr && template_->OnCmdMsg(id, code, ui);
}

// --- CView -------------------------------------------------------------------

CView::CView() = default;

CView::~CView() {
  if (preview_) {
    // The frame must not keep a pointer to a preview that is about to be deleted.
    if (frame_ != nullptr && frame_->GetActiveView() == preview_.get())
      frame_->SetActiveView(nullptr);
    preview_->Detach();
  }
  preview_.reset();
  if (document_ != nullptr) document_->RemoveView(this);
}

void CView::OnUpdate(CView*, LPARAM) { Invalidate(); }

void CView::OnPaint() {
  QWidget* widget = GetWidget();
  if (widget == nullptr) return;
  HDC dc = GetDC();
  if (dc == nullptr) return;
  OnDraw(dc);
  CWnd::OnPaint();
}

BOOL CView::OnCmdMsg(UINT id, int code, CCmdUI* ui) {
  if (CWnd::OnCmdMsg(id, code, ui)) return TRUE;
  return document_ != nullptr && document_->OnCmdMsg(id, code, ui);
}

// --- CDocTemplate ------------------------------------------------------------

CDocTemplate::CDocTemplate(UINT resourceId, DocumentFactory document, FrameFactory frame,
                           ViewFactory view)
    : resourceId_(resourceId),
      makeDocument_(std::move(document)),
      makeFrame_(std::move(frame)),
      makeView_(std::move(view)) {
  if (auto text = pm::platform::LoadResourceString(nullptr, resourceId)) {
    std::size_t start = 0;
    while (true) {
      const std::size_t nl = text->find('\n', start);
      // An empty field keeps its place: "A\n\nB" gives "A", "", "B", so the DocStringIndex values
      // still fit.
      strings_.push_back(text->substr(start, nl == std::string::npos ? nl : nl - start));
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
  }
}

CDocTemplate::~CDocTemplate() { CloseAllDocuments(TRUE); }

BOOL CDocTemplate::GetDocString(std::string& text, DocStringIndex index) const {
  const auto i = static_cast<std::size_t>(index);
  if (i >= strings_.size()) {
    text.clear();
    return FALSE;
  }
  text = strings_[i];
  return TRUE;
}

void CDocTemplate::SetDefaultTitle(CDocument* document) {
  std::string name;
  if (!GetDocString(name, docName) || name.empty()) name = "Untitled";
  // The counter does not go back when a document closes, so a number is not given twice by one
  // template.
  document->SetTitle((name + std::to_string(++untitled_)).c_str());
}

CMDIChildWnd* CDocTemplate::CreateNewFrame(CDocument* document) {
  auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  if (main == nullptr || document == nullptr || !makeFrame_ || !makeView_) return nullptr;
  std::unique_ptr<CMDIChildWnd> frame = makeFrame_();
  std::unique_ptr<CView> view = makeView_();
  if (!frame || !view) return nullptr;
  CView* viewPtr = view.get();
  if (!frame->CreateChild(main, std::move(view), document, resourceId_)) return nullptr;
  CMDIChildWnd* child = frame.get();
  // The main frame owns the child from here on; the raw pointers taken earlier stay usable.
  main->AddChild(std::move(frame));
  viewPtr->OnInitialUpdate();
  return child;
}

CDocument* CDocTemplate::OpenDocumentFile(LPCSTR path, BOOL makeVisible) {
  if (!makeDocument_) return nullptr;
  std::unique_ptr<CDocument> owned = makeDocument_();
  if (!owned) return nullptr;
  CDocument* document = owned.get();
  document->template_ = this;
  // Stored before the frame is made, so that RemoveDocument can find and delete it if that fails.
  documents_.push_back(std::move(owned));
  CMDIChildWnd* frame = CreateNewFrame(document);
  if (frame == nullptr) {
    RemoveDocument(document);
    return nullptr;
  }
  // The view's OnInitialUpdate has already run by now, on the document as its factory left it.
  const BOOL ok = path == nullptr ? document->OnNewDocument() : document->OnOpenDocument(path);
  if (!ok) {
    document->OnCloseDocument();
    return nullptr;
  }
  if (path == nullptr) SetDefaultTitle(document);
  frame->SetWindowText(document->GetTitle().c_str());
  if (makeVisible) {
    frame->ShowWindow(SW_SHOW);
    frame->MDIActivate();
  }
  return document;
}

void CDocTemplate::RemoveDocument(CDocument* document) {
  const auto it = std::find_if(documents_.begin(), documents_.end(),
                               [document](const auto& d) { return d.get() == document; });
  if (it == documents_.end()) return;
  // Taken out of the list first, so documents_ no longer names the document while its destructor
  // runs.
  std::unique_ptr<CDocument> gone = std::move(*it);
  documents_.erase(it);
  gone->template_ = nullptr;
}

// The loop ends because the base OnCloseDocument removes the document from the list; an override
// has to keep doing that.
void CDocTemplate::CloseAllDocuments(BOOL) {
  while (!documents_.empty()) documents_.back()->OnCloseDocument();
}
