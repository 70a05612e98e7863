#pragma once
// The drag-and-drop broker's rules: the clients that take drops, the zones
// they offer when a drag starts, and what the pointer's movement, the Ctrl
// key and the release do with them. Windows are handles; the window that
// holds the capture and shows the cursors feeds this with screen points and
// the window under the pointer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

namespace pm::reportnav::controls {

// Cursor resources of the broker.
inline constexpr UINT kCurNoDrop = 6027;
inline constexpr UINT kCurFolderMove = 6042;
inline constexpr UINT kCurFolderCopy = 6043;
inline constexpr UINT kCurReportMove = 6028;
inline constexpr UINT kCurReportCopy = 6039;
inline constexpr UINT kCurShow = 6049;
inline constexpr UINT kCurArchive = 6056;
inline constexpr UINT kCurLocate = 6041;
inline constexpr UINT kCurRun = 6040;
inline constexpr UINT kCurIcon = 6080;
inline constexpr UINT kCurElementMove = 6094;
inline constexpr UINT kCurElementCopy = 6096;
inline constexpr UINT kCurArrow = 0;  // the system arrow

// Handler and client codes.
inline constexpr int kZoneEnter = 1;
inline constexpr int kZoneLeave = 2;
inline constexpr int kZoneDrop = 5;
inline constexpr int kClientBegin = 1;
inline constexpr int kClientEnd = 2;

// Key flags of mouse messages (the platform's MK_SHIFT and MK_CONTROL).
inline constexpr UINT kKeyShift = 0x0004;
inline constexpr UINT kKeyCtrl = 0x0008;

// State bits.
inline constexpr DWORD kBrokerDragging = 1;
inline constexpr DWORD kBrokerShift = 2;
inline constexpr DWORD kBrokerCtrl = 4;

class CDragDropClient;
struct CDropTarget;
using ZoneHandler = std::function<WORD(CDropTarget& zone, int code)>;

struct CDropArea {
  RECT rect{};  // screen coordinates
  HWND window = nullptr;
  WORD flags = 0;  // 1: only over the window or one of its children
};

struct CDropTarget {
  CDragDropClient* client = nullptr;
  ZoneHandler handler;
  CDropArea area;
  POINT dropPoint{};
  UINT cursor = 0;
  UINT ctrlCursor = 0;
  void* target = nullptr;
};

class CDragDropBroker;

class CDragDropClient {
 public:
  using Callback = std::function<BOOL(CDragDropClient& client, int code)>;
  CDragDropClient(CDragDropBroker* broker, HWND window, std::string name, Callback callback)
      : broker_(broker), window_(window), name_(std::move(name)), callback_(std::move(callback)) {}

  // A zone over a rectangle already in screen coordinates.
  BOOL AddDropTarget(ZoneHandler handler, const RECT& screenRect, UINT cursor, UINT ctrlCursor,
                     void* target, BOOL windowCheck);
  void BeginDrag();
  void EndDrag();
  // The first zone of this client's window under the point, entered.
  CDropTarget* FindTarget(HWND under, POINT screen);

  HWND Window() const { return window_; }
  const std::string& Name() const { return name_; }
  const std::vector<std::unique_ptr<CDropTarget>>& Zones() const { return zones_; }

 private:
  CDragDropBroker* broker_;
  HWND window_;
  std::string name_;
  Callback callback_;
  std::vector<std::unique_ptr<CDropTarget>> zones_;
};

// The windowing the broker asks: the child of a window at a screen point,
// whether Ctrl is down now, the cursor to show, the mouse capture taken at
// the start of a drag and given back at its release, and the release told
// to the source window (set by the broker's window).
struct BrokerWindowing {
  std::function<HWND(HWND window, POINT screen)> childAt;  // default: none
  std::function<bool()> ctrlDown;                          // default: the state bit
  std::function<void(UINT cursor)> showCursor;             // default nothing
  std::function<void(bool on)> capture;                    // default nothing
  std::function<void(HWND source, POINT screen, UINT keyFlags)> sourceButtonUp;  // default nothing
};

class CDragDropBroker {
 public:
  using SourceCallback = std::function<void(CDropTarget* zone, WORD result)>;

  void SetWindowing(BrokerWindowing windowing) { windowing_ = std::move(windowing); }
  bool HasWindowing() const { return static_cast<bool>(windowing_.capture); }
  void RegisterClient(HWND window, const std::string& name, CDragDropClient::Callback callback);
  void UnregisterClient(const std::string& name);
  int FindClient(const std::string& name) const;
  void RemoveAll();

  // The dragged items are the caller's (kept by index); the drag starts with
  // the source's rectangle in screen coordinates and its key flags.
  void StartDrag(SourceCallback source, const RECT& sourceRect, HWND sourceWindow, UINT keyFlags);
  void MouseMove(POINT screen, HWND under, UINT keyFlags);
  // Answers the drop's result (0 without a zone under the pointer).
  WORD Release(POINT screen, UINT keyFlags = 0);
  // What the sources made for the drag goes when it ends (the items are
  // theirs); the hook runs once per drag, after every client ended it.
  void SetItemsReset(std::function<void()> reset) { itemsReset_ = std::move(reset); }
  void UpdateCursor();
  void NotifySource(CDropTarget* zone, WORD result);

  bool HitTest(const CDropArea& area, POINT screen, HWND under) const;
  bool IsDragging() const { return (state_ & kBrokerDragging) != 0; }
  bool CtrlHeld() const { return (state_ & kBrokerCtrl) != 0; }
  CDropTarget* CurrentTarget() const { return target_; }
  UINT ShownCursor() const { return cursor_; }
  const std::vector<std::unique_ptr<CDragDropClient>>& Clients() const { return clients_; }
  // The cursor of a zone now: its Ctrl cursor while Ctrl is down.
  UINT CursorOf(const CDropTarget& zone) const;
  void Show(UINT cursor);

 private:
  BrokerWindowing windowing_;
  std::function<void()> itemsReset_;
  std::vector<std::unique_ptr<CDragDropClient>> clients_;
  SourceCallback source_;
  CDropArea sourceArea_;
  const CDropArea* area_ = nullptr;
  CDropTarget* target_ = nullptr;
  DWORD state_ = 0;
  UINT cursor_ = kCurArrow;
};

// The browser's broker (made on first use; destroyed at reset).
CDragDropBroker& Broker();
void DestroyBroker();

}  // namespace pm::reportnav::controls
