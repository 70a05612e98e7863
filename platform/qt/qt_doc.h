#pragma once
// Documents, views and document templates. A template is keyed by a
// resource number: its menu and accelerators carry that number, and so does
// its description string, whose newline-separated fields are read with
// GetDocString. OpenDocumentFile makes a document, a child frame in the MDI
// frame and a view in it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/qt/qt_window.h"
#include "platform_ui_export.h"

class CDocTemplate;
class CFrameWnd;
class CMDIChildWnd;
class CPreviewView;
class CPrintInfo;
class CView;

class PLATFORM_UI_API CDocument : public CCmdTarget {
 public:
  CDocument();
  ~CDocument() override;

  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(LPCSTR path);
  // Closes the views' frames and deletes the document.
  virtual void OnCloseDocument();
  virtual BOOL SaveModified() { return TRUE; }
  virtual void SetTitle(LPCSTR title);
  const std::string& GetTitle() const { return title_; }
  const std::string& GetPathName() const { return path_; }
  // Also puts the path at the top of the application's recent-file list.
  virtual void SetPathName(LPCSTR path, BOOL addToMRU = TRUE);
  BOOL IsModified() const { return modified_; }
  bool IsClosing() const { return closing_; }
  void SetModifiedFlag(BOOL modified = TRUE) { modified_ = modified; }

  void AddView(CView* view);
  void RemoveView(CView* view);
  const std::vector<CView*>& Views() const { return views_; }
  // Tells every view but `sender` (OnUpdate).
  void UpdateAllViews(CView* sender, LPARAM hint = 0);
  CDocTemplate* GetDocTemplate() const { return template_; }

  // The document's own map, then its template's.
  BOOL OnCmdMsg(UINT id, int code, CCmdUI* ui) override;

 private:
  friend class CDocTemplate;
  CDocTemplate* template_ = nullptr;
  std::vector<CView*> views_;
  std::string title_;
  std::string path_;
  BOOL modified_ = FALSE;
  bool closing_ = false;
};

// A window that shows a document; draws through OnDraw into its back buffer.
class PLATFORM_UI_API CView : public CWnd {
 public:
  CView();
  ~CView() override;
  CDocument* GetDocument() const { return document_; }
  CFrameWnd* GetParentFrame() const { return frame_; }
  virtual void OnInitialUpdate() { OnUpdate(nullptr, 0); }
  virtual void OnUpdate(CView* sender, LPARAM hint);
  // Draws the document; `dc` is the view's back buffer.
  virtual void OnDraw(HDC dc) = 0;
  void OnPaint() override;
  // The view's own map, then its document's.
  BOOL OnCmdMsg(UINT id, int code, CCmdUI* ui) override;

  // --- printing (qt_preview.cpp) ---
  // Before a job: the view may set the page range; FALSE cancels the job.
  virtual BOOL OnPreparePrinting(CPrintInfo* info);
  // Once before the first page and after the last one, on the job's context.
  virtual void OnBeginPrinting(HDC dc, CPrintInfo* info);
  virtual void OnEndPrinting(HDC dc, CPrintInfo* info);
  // Before each page. With no page count set, the job ends after page 1.
  virtual void OnPrepareDC(HDC dc, CPrintInfo* info);
  // Draws the current page; the base draws the view (OnDraw).
  virtual void OnPrint(HDC dc, CPrintInfo* info);
  // Print: the print dialog, then the chosen pages on the chosen printer.
  void OnFilePrint();
  // Print preview: the pages recorded and shown by a preview view that
  // takes this view's place in its frame until it is closed (command 57600).
  void OnFilePrintPreview();
  // The open preview of this view, or null.
  CPreviewView* GetPreview() const { return preview_.get(); }

 protected:
  bool PaintsItself() const override { return true; }

 private:
  friend class CDocTemplate;
  friend class CDocument;
  friend class CMDIChildWnd;
  friend class CPreviewView;
  CDocument* document_ = nullptr;
  CFrameWnd* frame_ = nullptr;
  // The preview shown over this view; a closed one stays until the next
  // opens or the view goes (it may close from inside its own input).
  std::unique_ptr<CPreviewView> preview_;
};

class PLATFORM_UI_API CDocTemplate : public CCmdTarget {
 public:
  using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
  using FrameFactory = std::function<std::unique_ptr<CMDIChildWnd>()>;
  using ViewFactory = std::function<std::unique_ptr<CView>()>;

  // The fields of the description string, in order.
  enum DocStringIndex {
    windowTitle,
    docName,
    fileNewName,
    filterName,
    filterExt,
    regFileTypeId,
    regFileTypeName,
  };

  CDocTemplate(UINT resourceId, DocumentFactory document, FrameFactory frame, ViewFactory view);
  ~CDocTemplate() override;

  UINT GetResourceId() const { return resourceId_; }
  // Field `index` of the description string (empty when it has no such field).
  BOOL GetDocString(std::string& text, DocStringIndex index) const;

  // A new document (path null) or one opened from `path`, in a new child
  // frame of the main MDI frame; null when a step fails.
  virtual CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE);
  // "Name1", "Name2"... from the document name field.
  virtual void SetDefaultTitle(CDocument* document);
  const std::vector<std::unique_ptr<CDocument>>& Documents() const { return documents_; }
  // Takes a document out and deletes it (its frames are closed first).
  void RemoveDocument(CDocument* document);
  // Closes every document.
  void CloseAllDocuments(BOOL endSession);
  // A new frame and view on an existing document.
  CMDIChildWnd* CreateNewFrame(CDocument* document);

 private:
  UINT resourceId_;
  std::vector<std::string> strings_;
  DocumentFactory makeDocument_;
  FrameFactory makeFrame_;
  ViewFactory makeView_;
  std::vector<std::unique_ptr<CDocument>> documents_;
  int untitled_ = 0;
};

// The template kind of MDI programs.
class PLATFORM_UI_API CMultiDocTemplate : public CDocTemplate {
 public:
  using CDocTemplate::CDocTemplate;
};
