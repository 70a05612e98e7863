#pragma once
// The dictionary windows: the document, the MDI child frame, the view of
// each dictionary kind over its grid core, how a window switches to the
// view of its kind, what the views do to the main frame while they are
// open, and the save question when a window closes.
#include <memory>
#include <string>

#include "modelstudio/dictionaries/dictionary_row_source.h"
#include "modelstudio/gridcells/xv_list_combos.h"
#include "modelstudio/shell/commands.h"
#include "platform/qt/qt_doc.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_gridhandleview.h"

class CDictionaryCore;
class XVBaseWrapper;

// Update hints of the close protocol.
inline constexpr LPARAM kHintCloseRequested = 1;
inline constexpr LPARAM kHintCloseConfirmed = 2;

class CGridDocument : public CDocument {
 public:
  void SetTitle(LPCSTR title) override { CDocument::SetTitle(title); }
  BOOL OnNewDocument() override { return CDocument::OnNewDocument(); }
  BOOL OnOpenDocument(LPCSTR) override { return TRUE; }
  // Asks every view (hint 1); FALSE when a dictionary view may not close,
  // else tells them the close is confirmed (hint 2).
  virtual BOOL CanCloseFrame(CFrameWnd* frame);
  // The frame's close and the end of the session ask through here.
  BOOL SaveModified() override { return CanCloseFrame(nullptr); }
  // Replaces the active MDI child's view by a new view of the class.
  BOOL SwitchToView(const char* viewClass);
};

// The MDI child frame of every dictionary window.
class CGridWnd : public CMDIChildWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The placeholder view the template makes; replaced at once.
class CGridView : public CView {
 public:
  void OnDraw(HDC) override {}
};

class CDictionaryView : public CGXGridHandleView {
 public:
  CDictionaryView();
  ~CDictionaryView() override;

  virtual int GetDictionaryType() { return 0; }
  virtual XVWrapperDictionaryIter* GetDictionaryIter() { return nullptr; }
  virtual void OnContextMenu();
  virtual void OnUpdateEditCommands(CCmdUI* ui);
  virtual void OnEditCut();
  virtual void OnEditCopy();
  virtual void OnEditPaste();
  virtual void OnDeleteRow();
  virtual void OnGoToEmptyRow();
  virtual void OnShowColumn(UINT id);
  virtual void OnHideColumn();
  virtual void OnZoomOut();
  virtual void OnRun();
  virtual void OnDataBoxName();
  virtual void OnDataBoxArrow();
  virtual void OnDataBoxEntity();
  virtual void OnCustomize();
  virtual void OnPurge();
  virtual void OnImport();
  virtual void OnExport();
  virtual BOOL OnSave();

  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint) override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  // The cell's text in the model library's text editor; TRUE (and the
  // edited text) when it ended with OK and a changed text.
  BOOL EditCellText(std::string& text, const std::string& prompt, const std::string& title,
                    BOOL readOnly);
  CDictionaryCore* GetCore() const;
  int CanClose() const { return m_bCanClose; }
  // The view class name it was made by.
  const std::string& GetClassName() const { return m_strClass; }
  void SetClassName(std::string name) { m_strClass = std::move(name); }

 protected:
  int OnCreate() override;
  void OnDestroy() override;
  // The grid core of the view (the UDP view makes the UDP core).
  virtual std::unique_ptr<CDictionaryCore> MakeCore();

 private:
  // The current cell moved to (0, 0): an edit in progress is checked and
  // stored first.
  void Commit();
  void RestoreMainFrame();
  void OnUpdateExchange(CCmdUI* ui);
  void OnHelp();
  void OnSaveCommand();
  void OnCloseWindow();
  LRESULT OnCoreNotify(WPARAM wParam, LPARAM lParam);
  LRESULT OnContextMenuMessage(WPARAM wParam, LPARAM lParam);

  int m_bCanClose = 1;
  int m_bRestorePending = 1;
  int m_bTookOver = 0;
  std::string m_strClass;
};

namespace pm::dictionaries {
// Whether a dictionary view exists (the frame's accelerators ask it).
bool DictionaryViewExists();
// The number of dictionary views that hold the main frame.
int DictionaryTakeovers();
// The frame's dictionary commands switch a new grid document to the view
// of its dictionary.
class DictionaryGridCommands : public pm::shell::NoDictionaryCommandWindows {
 public:
  void switchToView(CDocument* document, const char* viewClass) override;
  bool windowExists() override { return DictionaryViewExists(); }
};

// Registers the thirteen view classes and the placeholder view.
void RegisterDictionaryViewClasses();
// Registers the view classes, the document, frame and placeholder view of
// the dictionary template and the frame's dictionary commands (SwitchToView
// and whether a dictionary window exists) (dictionaries_install.cpp).
void InstallDictionaryWindows();

// The kind of a dictionary grid (CDictionaryCore) and the type of the
// dictionary view that shows it, for the data-box cells.
class DictionaryGrids final : public pm::gridcells::DictionaryGridHost {
 public:
  int dictionaryKind(CGXGridCore* grid) override;
  int viewType(CGXGridCore* grid) override;
};
DictionaryGrids& TheDictionaryGrids();

// Import and export of a dictionary window (CImportUtility::Import or
// Export over the core's storage, with the kind).
class DictionaryExchangeHost {
 public:
  virtual ~DictionaryExchangeHost() = default;
  virtual void importDictionary(CDictionaryCore& core, int kind) = 0;
  virtual void exportDictionary(CDictionaryCore& core, int kind) = 0;
};

// Without the exchange: nothing runs.
class NoDictionaryExchange : public DictionaryExchangeHost {
 public:
  void importDictionary(CDictionaryCore&, int) override {}
  void exportDictionary(CDictionaryCore&, int) override {}
};

// The caller keeps the host; null puts the host without the exchange back.
void SetDictionaryExchangeHost(DictionaryExchangeHost* host);
DictionaryExchangeHost& CurrentDictionaryExchangeHost();
}  // namespace pm::dictionaries
