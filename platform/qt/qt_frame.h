#pragma once
// Frames and their bars: the main frame (QMainWindow) with its menu bar from
// a numbered menu, accelerators of the same number, status bar, toolbars and
// docking bars; the MDI frame over QMdiArea with child frames that hold
// views, one menu bar per document kind; a splash window.
//
// Menu items, toolbar buttons and accelerators send WM_COMMAND to their
// frame, which routes the id (the active view, its document, the child
// frame, the main frame, the application). Update handlers run before a menu
// shows and on idle for toolbar buttons. The status bar shows the prompt of
// the command under the mouse, the tooltip its second part.
#include <QImage>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "platform/core/window_class.h"
#include "platform/core/wintypes.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_doc.h"
#include "platform/qt/qt_window.h"
#include "platform_ui_export.h"

class QAction;
class QMainWindow;
class QMdiArea;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QDockWidget;
class CFrameWnd;

// Window styles of frames and their child windows.
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
// Standard ids.
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;  // 59393
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;     // 59392
inline constexpr UINT ID_SEPARATOR = 0;
inline constexpr UINT ID_INDICATOR_CAPS = 0xE701;  // 59137
inline constexpr UINT ID_INDICATOR_NUM = 0xE702;
inline constexpr UINT ID_INDICATOR_SCRL = 0xE703;
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;  // "Ready"
// Messages of the MDI client window (WM_MDIACTIVATE is in messages.h).
inline constexpr UINT WM_MDIDESTROY = 0x0221;
inline constexpr UINT WM_MDINEXT = 0x0224;
inline constexpr UINT WM_MDITILE = 0x0226;
inline constexpr UINT WM_MDICASCADE = 0x0227;
inline constexpr UINT WM_MDIICONARRANGE = 0x0228;
inline constexpr UINT WM_MDIGETACTIVE = 0x0229;
inline constexpr WPARAM MDITILE_VERTICAL = 0x0000;    // side by side
inline constexpr WPARAM MDITILE_HORIZONTAL = 0x0001;  // one above the other

// Docking sides.
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
// Status bar pane styles.
inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_STRETCH = 0x0800;

// A bar of a frame: toolbars, the status bar and docking bars.
class PLATFORM_UI_API CControlBar : public CWnd {
 public:
  CFrameWnd* GetDockingFrame() const { return frame_; }
  // Runs the update handlers of the bar's elements through the frame.
  virtual void OnUpdateCmdUI(CFrameWnd* /*target*/, BOOL /*disableIfNoHandler*/) {}
  UINT GetBarId() const { return barId_; }
  // Commands and notifications of the windows in the bar go to its frame.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  CFrameWnd* frame_ = nullptr;
  UINT barId_ = 0;
};

class PLATFORM_UI_API CStatusBar : public CControlBar {
 public:
  BOOL Create(CFrameWnd* frame, UINT id = AFX_IDW_STATUS_BAR);
  // Panes by id: ID_SEPARATOR is a text pane, other ids show their string.
  // Pane 0 stretches and shows messages.
  BOOL SetIndicators(const UINT* ids, int count);
  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  int GetCount() const { return static_cast<int>(panes_.size()); }
  BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE);
  std::string GetPaneText(int index) const;
  void SetPaneInfo(int index, UINT id, UINT style, int width);
  void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

 private:
  struct Pane {
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    std::string text;
    QWidget* label = nullptr;
  };
  std::vector<Pane> panes_;
  QStatusBar* bar_ = nullptr;
};

class PLATFORM_UI_API CToolBar : public CControlBar {
 public:
  // A toolbar of the frame, docked at the top.
  BOOL Create(CFrameWnd* frame, UINT id = AFX_IDW_TOOLBAR);
  // Buttons and images from the toolbar resource and bitmap strip of `id`.
  BOOL LoadToolBar(UINT id);
  // The image strip: one image per non-separator button, `width` wide.
  BOOL LoadBitmap(UINT id);
  // Buttons from a list of command ids (ID_SEPARATOR for separators); each
  // takes the next image of the strip.
  BOOL SetButtons(const UINT* ids, int count);
  int GetCount() const { return static_cast<int>(buttons_.size()); }
  UINT GetItemID(int index) const;
  int CommandToIndex(UINT id) const;
  QAction* ButtonAction(int index) const;
  // The button of `commandId` is a combo box (control `controlId`, combo
  // style such as CBS_DROPDOWN 2, `width` pixels), now and whenever the
  // buttons are set again. Its notifications reach the frame as WM_COMMAND
  // (control id, code); the frame also hears the registered message
  // "WM_SECTOOLBARWNDNOTIFY" (wParam: control id, 0x101 when the combo was
  // made, 0x201 when the user confirmed a typed text with Enter; lParam
  // the combo's window).
  void SetComboButton(UINT commandId, UINT controlId, DWORD comboStyle, int width);
  // The combo box of a combo button, null when there is none.
  CComboBox* GetComboButton(UINT commandId) const;
  // Hides or shows a button; FALSE when the bar has no such button.
  BOOL HideButton(UINT commandId, BOOL hide = TRUE);
  BOOL IsButtonHidden(UINT commandId) const;
  void SetWindowText(LPCSTR title);
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
  QToolBar* Bar() const { return bar_; }

 private:
  struct Button {
    UINT id = 0;
    QAction* action = nullptr;
  };
  struct ComboSpec {
    UINT controlId = 0;
    DWORD style = 0;
    int width = 0;
  };
  void MakeCombo(UINT commandId, const ComboSpec& spec, QAction* before);
  std::vector<Button> buttons_;
  std::map<UINT, ComboSpec> comboSpecs_;
  std::map<UINT, std::unique_ptr<CComboBox>> combos_;
  std::vector<QImage> images_;
  int imageWidth_ = 16;
  int imageHeight_ = 15;
  QToolBar* bar_ = nullptr;
};

// A bar that docks at the frame's edges and holds any window.
class PLATFORM_UI_API CDockingBar : public CControlBar {
  friend class CFrameWnd;

 public:
  BOOL Create(CFrameWnd* frame, LPCSTR caption, UINT id);
  // The window shown in the bar (kept by the caller).
  void SetContent(CWnd* content);
  // The edges the bar may dock at (CBRS_ALIGN_...); it docks where both
  // the bar and its frame (CFrameWnd::EnableDocking) allow it.
  void EnableDocking(DWORD sides);
  DWORD GetDockingSides() const { return sides_; }
  QDockWidget* Dock() const { return dock_; }
  // The width of the bar while it is docked at the left or right edge.
  void SetDockedWidth(int width);
  // The bar's own close button (WM_CLOSE) hides the bar; it is not
  // destroyed, so that the frame can show it again.
  void OnClose() override;

 private:
  void ApplyDockingSides();
  QDockWidget* dock_ = nullptr;
  DWORD sides_ = CBRS_ALIGN_ANY;
};

// A frame's icons: WM_SETICON (wParam ICON_BIG or ICON_SMALL, lParam the
// icon) answers the previous icon of that size; the big one is what the
// frame shows (a numbered one becomes its icon resource). Icons of LoadIcon come from the icon
// resources and are shared: one handle per module and name, never freed.
inline constexpr UINT WM_GETICON = 0x007F;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;
// Null when the module has no such icon.
PLATFORM_UI_API HICON LoadIcon(HINSTANCE module, LPCSTR name);
namespace pm::platform::ui {
// The picture of an icon of LoadIcon at cx by cy pixels (ARGB32), whichever
// module it came from; a null image for a handle that is no such icon.
PLATFORM_UI_API QImage ImageFromIcon(HICON icon, int cx, int cy);
}  // namespace pm::platform::ui

class PLATFORM_UI_API CFrameWnd : public CWnd {
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  // Makes the frame: title from the string of `resourceId` (its first field),
  // menu bar and accelerators of the same number when there are such
  // resources; OnCreate runs before it returns. FALSE when OnCreate fails.
  virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* parent = nullptr);
  // Before the window is made: the style and class it is made with. The
  // default gives a frame without a class the platform's frame class
  // ("AfxFrameOrView", registered at the first call). FALSE: LoadFrame fails.
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  DWORD GetStyle() const { return style_; }

  virtual CView* GetActiveView() const { return activeView_; }
  void SetActiveView(CView* view);
  virtual CDocument* GetActiveDocument() const;
  // The frame's active child frame (MDI), else the frame itself.
  virtual CFrameWnd* GetActiveFrame() { return this; }
  CFrameWnd* GetParentFrame() const;
  // Shows the active document's title in the frame's (FWS_ADDTOTITLE).
  void RefreshTitle() { UpdateFrameTitle(GetActiveDocument()); }

  // The status bar's first pane; the idle text when null.
  void SetMessageText(LPCSTR text);
  void SetMessageText(UINT stringId);
  CStatusBar* GetStatusBar() const { return statusBar_; }
  void SetStatusBar(CStatusBar* bar) { statusBar_ = bar; }

  virtual void RecalcLayout(BOOL notify = TRUE);
  void EnableDocking(DWORD sides);
  // The edges EnableDocking allows (0: not called, every edge).
  DWORD GetDockingSides() const { return dockSides_; }
  // Docks a bar made with this frame at a side (CBRS_ALIGN_...).
  void DockControlBar(CControlBar* bar, DWORD side = CBRS_ALIGN_TOP);
  void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay = FALSE);
  // The layout of the bars (places, visibility), in the profile section.
  void SaveBarState(LPCSTR section) const;
  BOOL LoadBarState(LPCSTR section);

  // Runs the update handlers of the toolbars and status bar (idle time).
  virtual void OnIdleUpdateCmdUI();
  // Defaults: WM_DROPFILES opens each dropped file as a document of the
  // application; WM_COMMANDHELP asks the application's WinHelp for the
  // frame's resource (HID_BASE_RESOURCE + its number).
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Runs the update handlers of a menu's items, just before it shows.
  void UpdateMenu(QMenu* menu);

  // Menus: the menu bar shows the numbered menu (built once per number).
  BOOL SetMenuResource(UINT menuId);
  UINT GetMenuResource() const { return menuId_; }
  // The window's icon from icon resource iconId (a blank one when missing).
  void SetIconResource(UINT iconId);
  UINT GetIconResource() const { return iconId_; }
  // The number of the frame's resources (menu, accelerators, title string).
  UINT GetResourceId() const { return resourceId_; }
  // The action of a command in the current menu bar, or null.
  QAction* FindMenuItem(UINT id) const;
  // The item of the command leaves the current menu (the other menus of
  // the frame keep theirs); FALSE when it has none.
  BOOL DeleteMenuItem(UINT id);
  QMenuBar* MenuBar() const;
  QMainWindow* MainWindow() const;

  // The pictures of the commands of toolbar resource `resourceId`, from its
  // bitmap strip in button order; toolbars made from id lists show them.
  BOOL LoadToolBarImages(UINT resourceId);
  const QImage* CommandImage(UINT id) const;

  // The command's prompt shows in the status bar (menu item or button hovered).
  void ShowCommandPrompt(UINT id);

  BOOL OnCmdMsg(UINT id, int code, CCmdUI* ui) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnClose() override;
  void PostNcDestroy() override;

  void AddControlBar(CControlBar* bar) { bars_.push_back(bar); }
  const std::vector<CControlBar*>& ControlBars() const { return bars_; }

 protected:
  int OnCreate() override;
  // The frame's content area when there is no MDI area.
  virtual QWidget* CreateClient() { return nullptr; }
  // Route to the application as the last target (the main frame does).
  virtual bool RoutesToApp() const { return true; }
  BOOL TranslateAccelerator(MSG* msg);

  // The frame's title: the active document's title follows it with
  // FWS_ADDTOTITLE ("Program - Document").
  void UpdateFrameTitle(CDocument* document);

  UINT resourceId_ = 0;
  DWORD style_ = 0;
  std::string baseTitle_;
  CView* activeView_ = nullptr;
  CStatusBar* statusBar_ = nullptr;

 private:
  QMenu* BuildMenu(const pm::platform::MenuItem& item, QWidget* parent);
  std::vector<CControlBar*> bars_;
  std::map<UINT, std::vector<QMenu*>> menus_;  // menu bars by number
  std::map<UINT, QImage> commandImages_;
  UINT menuId_ = 0;
  HINSTANCE resourceModule_ = nullptr;  // the current resource module at creation
  UINT iconId_ = 0;
  std::vector<pm::platform::AccelEntry> accelerators_;
  DWORD dockSides_ = 0;

 public:
  // The frame's accelerator table taken away (the frame then has none) and
  // given back; a dictionary window keeps the main frame's keys away so.
  std::vector<pm::platform::AccelEntry> TakeAccelerators() { return std::move(accelerators_); }
  void GiveAccelerators(std::vector<pm::platform::AccelEntry> table) {
    accelerators_ = std::move(table);
  }
  const std::vector<pm::platform::AccelEntry>& Accelerators() const { return accelerators_; }
};

class CMDIChildWnd;

class PLATFORM_UI_API CMDIFrameWnd : public CFrameWnd {
 public:
  CMDIFrameWnd();
  ~CMDIFrameWnd() override;

  // The active child frame, or null.
  CMDIChildWnd* MDIGetActive() const;
  void MDIActivate(CMDIChildWnd* child);
  // Side by side (MDITILE_VERTICAL) or one above the other (MDITILE_HORIZONTAL).
  void MDITile(WPARAM how = MDITILE_VERTICAL);
  void MDICascade();
  void MDIIconArrange();
  void MDINext();
  // The children, the topmost first.
  std::vector<CMDIChildWnd*> ChildrenInZOrder() const;
  QMdiArea* MdiArea() const { return area_; }
  // The MDI client window's handle.
  HWND GetMDIClient() const;

  CFrameWnd* GetActiveFrame() override;
  CView* GetActiveView() const override;
  BOOL OnCmdMsg(UINT id, int code, CCmdUI* ui) override;

  // Takes a child frame (made by a template) into the area.
  void AddChild(std::unique_ptr<CMDIChildWnd> child);
  // Deletes a child's object once its window is gone (later, not inside the
  // call that closed it).
  void ReleaseChild(CMDIChildWnd* child);

 protected:
  QWidget* CreateClient() override;
  // The active child changed: its template's menu becomes the menu bar.
  virtual void OnChildActivated(CMDIChildWnd* child);

 private:
  QMdiArea* area_ = nullptr;
  std::unique_ptr<CWnd> client_;
  std::vector<std::unique_ptr<CMDIChildWnd>> children_;
  CMDIChildWnd* lastActive_ = nullptr;  // told of its deactivation
  friend class CMDIChildWnd;
};

class PLATFORM_UI_API CMDIChildWnd : public CFrameWnd {
 public:
  ~CMDIChildWnd() override;
  // Makes the child window in the MDI frame, holding `view`.
  BOOL CreateChild(CMDIFrameWnd* frame, std::unique_ptr<CView> view, CDocument* document,
                   UINT menuId);
  CMDIFrameWnd* GetMDIFrame() const { return mdiFrame_; }
  CView* GetView() const { return view_.get(); }
  void MDIActivate();
  void OnClose() override;
  void PostNcDestroy() override;
  // WM_MDIACTIVATE: the child losing the activation hears first (activate
  // FALSE), then the one gaining it; activated is null when no child follows.
  virtual void OnMDIActivate(BOOL, CWnd*, CWnd*) {}

 protected:
  bool RoutesToApp() const override { return false; }

 private:
  CMDIFrameWnd* mdiFrame_ = nullptr;
  std::unique_ptr<CView> view_;

 public:
  // Puts another view in the place of the frame's view (qt_viewswitch.cpp):
  // the old one's window is destroyed and the object deleted while the
  // document is kept (it survives losing its only view), the new one gets a
  // window filling the frame and joins the document; WM_CREATE runs, and
  // -1 from it fails the switch (FALSE, the frame is then without a view).
  BOOL ReplaceView(std::unique_ptr<CView> view, CDocument* document);
};

// Views made by class name (the runtime class of a view): a program
// registers a maker for each name; null for a name without one.
namespace pm::platform::ui {
using ViewMaker = std::function<std::unique_ptr<CView>()>;
PLATFORM_UI_API void RegisterViewClass(const std::string& className, ViewMaker maker);
PLATFORM_UI_API std::unique_ptr<CView> CreateViewOfClass(const std::string& className);
}  // namespace pm::platform::ui

// A frameless window that shows a picture over the screen's centre and goes
// away after a time or at the first key or mouse press (FilterMessage).
class PLATFORM_UI_API CSplashWindow : public CWnd {
 public:
  // The picture is bitmap `bitmapId` of the resources; FALSE without it.
  BOOL Create(UINT bitmapId, UINT timeoutMs, CWnd* parent = nullptr);
  void Hide();
  // Takes key, mouse button and non-client button presses while shown.
  BOOL FilterMessage(const MSG* msg);
  BOOL TimerFired() const { return timerFired_; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL timerFired_ = FALSE;
};

namespace pm::platform::ui {
// The bitmap of a resource as an image (null image when missing).
PLATFORM_UI_API QImage LoadResourceImage(UINT bitmapId);
}  // namespace pm::platform::ui
