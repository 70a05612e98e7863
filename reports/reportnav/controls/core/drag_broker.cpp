/*
 * Carries a drag from its source to whichever zone lies under the pointer. StartDrag asks the
 * clients to build their zones, MouseMove leaves the old zone and enters the next, and Release
 * delivers the drop, ends the clients' part and clears the state. Clients own the zones while the
 * broker keeps bare pointers to the current zone and its area, so code that destroys zones must
 * also see those pointers cleared.
 */
#include "reports/reportnav/controls/core/drag_broker.h"

#include <utility>

namespace pm::reportnav::controls {

namespace {

// The right and bottom edges lie outside, so two zones that share an edge never both claim a point
// on it.
bool Inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The holder is never deleted, so no destructor ends the broker at program exit; only
// DestroyBroker does.
std::unique_ptr<CDragDropBroker>& Held() {
  static auto* broker = new std::unique_ptr<CDragDropBroker>();
  return *broker;
}

}  // namespace

CDragDropBroker& Broker() {
  if (Held() == nullptr) Held() = std::make_unique<CDragDropBroker>();
  return *Held();
}

// References from earlier Broker() calls end here. The next call makes an empty broker, whose
// clients and windowing have to be set again.
void DestroyBroker() { Held().reset(); }

// --- clients and zones ----------------------------------------------------------

BOOL CDragDropClient::AddDropTarget(ZoneHandler handler, const RECT& screenRect, UINT cursor,
                                    UINT ctrlCursor, void* target, BOOL windowCheck) {
  auto zone = std::make_unique<CDropTarget>();
  zone->client = this;
  zone->handler = std::move(handler);
  zone->area.rect = screenRect;
  zone->area.window = window_;
  zone->area.flags = windowCheck ? 1 : 0;
  zone->cursor = cursor;
  zone->ctrlCursor = ctrlCursor;
  zone->target = target;
  zones_.push_back(std::move(zone));
  return TRUE;
}

void CDragDropClient::BeginDrag() {
  // Zones last for one drag: the callback adds them afresh with the rectangles that hold now.
  zones_.clear();
  if (callback_) callback_(*this, kClientBegin);
}

void CDragDropClient::EndDrag() {
  // The callback runs before the zones go, so it can still read them.
  if (callback_) callback_(*this, kClientEnd);
  zones_.clear();
}

CDropTarget* CDragDropClient::FindTarget(HWND under, POINT screen) {
  if (under == nullptr || under != window_) return nullptr;
  for (const auto& zone : zones_) {
    // Zones are tried in the order they were added, so where two overlap the earlier one wins.
    if (!broker_->HitTest(zone->area, screen, under)) continue;
    // The handler's answer only informs the source; a zone that answers 0 still becomes the
    // current one.
    if (zone->handler) broker_->NotifySource(zone.get(), zone->handler(*zone, kZoneEnter));
    broker_->Show(broker_->CursorOf(*zone));
    return zone.get();
  }
  return nullptr;
}

// --- the broker ---------------------------------------------------------------------

void CDragDropBroker::RegisterClient(HWND window, const std::string& name,
                                     CDragDropClient::Callback callback) {
  clients_.push_back(std::make_unique<CDragDropClient>(this, window, name, std::move(callback)));
}

void CDragDropBroker::UnregisterClient(const std::string& name) {
  const int index = FindClient(name);
  if (index < 0) return;
  CDragDropClient* client = clients_[static_cast<size_t>(index)].get();
  // The erase below destroys the client's zones, so pointers into them must go first.
  if (target_ != nullptr && target_->client == client) {
    target_ = nullptr;
    area_ = nullptr;
  }
  clients_.erase(clients_.begin() + index);
}

int CDragDropBroker::FindClient(const std::string& name) const {
  for (size_t i = 0; i < clients_.size(); ++i)
    if (clients_[i]->Name() == name) return static_cast<int>(i);
  return -1;
}

void CDragDropBroker::RemoveAll() {
  target_ = nullptr;
  area_ = nullptr;
  clients_.clear();
  // The dragging bit is tested before it is cleared, so capture is given back only if a drag had
  // taken it.
  if (IsDragging() && windowing_.capture) windowing_.capture(false);
  state_ = 0;
  // The exchange empties the hook before it runs, so it cannot run a second time for the same
  // drag.
  if (itemsReset_) std::exchange(itemsReset_, nullptr)();
}

bool CDragDropBroker::HitTest(const CDropArea& area, POINT screen, HWND under) const {
  if (!Inside(area.rect, screen)) return false;
  if (!(area.flags & 1)) return true;
  if (under == area.window) return true;
  return windowing_.childAt && windowing_.childAt(under, screen) == area.window;
}

UINT CDragDropBroker::CursorOf(const CDropTarget& zone) const {
  const bool ctrl = windowing_.ctrlDown ? windowing_.ctrlDown() : CtrlHeld();
  return zone.ctrlCursor != 0 && ctrl ? zone.ctrlCursor : zone.cursor;
}

void CDragDropBroker::Show(UINT cursor) {
  cursor_ = cursor;
  if (windowing_.showCursor) windowing_.showCursor(cursor);
}

// A result of 0 means there is nothing to report, and the source is not called.
void CDragDropBroker::NotifySource(CDropTarget* zone, WORD result) {
  if (result != 0 && source_) source_(zone, result);
}

void CDragDropBroker::StartDrag(SourceCallback source, const RECT& sourceRect, HWND sourceWindow,
                                UINT keyFlags) {
  source_ = std::move(source);
  sourceArea_ = CDropArea{sourceRect, sourceWindow, 0};
  area_ = nullptr;
  target_ = nullptr;
  state_ = kBrokerDragging | ((keyFlags & kKeyShift) ? kBrokerShift : 0) |
           ((keyFlags & kKeyCtrl) ? kBrokerCtrl : 0);
  if (windowing_.capture) windowing_.capture(true);
  for (const auto& client : clients_) client->BeginDrag();
}

void CDragDropBroker::MouseMove(POINT screen, HWND under, UINT keyFlags) {
  if (!IsDragging()) return;
  state_ = (state_ & kBrokerDragging) | ((keyFlags & kKeyShift) ? kBrokerShift : 0) |
           ((keyFlags & kKeyCtrl) ? kBrokerCtrl : 0);
  // While the pointer stays in the same area nothing is entered again. A Ctrl change there updates
  // the state bits, but the cursor only follows through UpdateCursor.
  if (area_ != nullptr && HitTest(*area_, screen, under)) return;
  if (target_ != nullptr && target_->handler)
    NotifySource(target_, target_->handler(*target_, kZoneLeave));
  area_ = nullptr;
  target_ = nullptr;
  for (const auto& client : clients_) {
    if (CDropTarget* zone = client->FindTarget(under, screen)) {
      target_ = zone;
      area_ = &zone->area;
      return;
    }
  }
  Show(kCurNoDrop);
  // The source's own rectangle becomes the area without a target, so moves inside it stop at the
  // test above and a release there answers 0.
  if (Inside(sourceArea_.rect, screen)) area_ = &sourceArea_;
}

WORD CDragDropBroker::Release(POINT screen, UINT keyFlags) {
  if (!IsDragging()) return 0;
  if (windowing_.capture) windowing_.capture(false);
  Show(kCurArrow);
  // The source ends its own press handling.
  if (windowing_.sourceButtonUp && sourceArea_.window != nullptr)
    windowing_.sourceButtonUp(sourceArea_.window, screen, keyFlags);
  WORD result = 0;
  // The drop must come before the clients end their drag, because EndDrag destroys the zone
  // target_ points to.
  if (target_ != nullptr) {
    target_->dropPoint = screen;
    if (target_->handler) result = target_->handler(*target_, kZoneDrop);
    NotifySource(target_, result);
  }
  // Clients may go while the others end their drag.
  const size_t count = clients_.size();
  for (size_t i = 0; i < count && i < clients_.size(); ++i) clients_[i]->EndDrag();
  area_ = nullptr;
  target_ = nullptr;
  state_ = 0;
  if (itemsReset_) std::exchange(itemsReset_, nullptr)();
  return result;
}

void CDragDropBroker::UpdateCursor() {
  if (target_ != nullptr) Show(CursorOf(*target_));
}

}  // namespace pm::reportnav::controls
