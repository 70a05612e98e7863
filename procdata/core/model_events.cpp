#include "procdata/core/model_events.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

namespace pm::procdata {
namespace {

// The registered observers. While a report is being delivered, an
// unregistered observer's slot is cleared rather than erased, so the loop's
// indices stay valid; the slots are compacted when the outermost report ends.
// Never destroyed: an observer with static storage unregisters itself at
// exit, after any static list would be gone. The list lives in the
// library's own storage, so that a library unloaded by its client leaves no
// heap block behind (only the observers' array, while there are any).
std::vector<ModelObserver*>& Observers() {
  using List = std::vector<ModelObserver*>;
  alignas(List) static unsigned char storage[sizeof(List)];
  static List* observers = new (storage) List;
  return *observers;
}
int g_depth = 0;

}  // namespace

ModelObserver::~ModelObserver() { RemoveModelObserver(this); }

void AddModelObserver(ModelObserver* observer) {
  if (!observer) return;
  auto& list = Observers();
  if (std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
}

void RemoveModelObserver(ModelObserver* observer) {
  auto& list = Observers();
  const auto it = std::find(list.begin(), list.end(), observer);
  if (it == list.end()) return;
  if (g_depth > 0)
    *it = nullptr;
  else
    list.erase(it);
}

void NotifyModelChange(const ModelEvent& event) {
  auto& list = Observers();
  // Observers registered while this report runs wait for the next one.
  const std::size_t count = list.size();
  // The depth falls back and the cleared slots go even when an observer throws.
  struct Delivery {
    std::vector<ModelObserver*>& list;
    explicit Delivery(std::vector<ModelObserver*>& l) : list(l) { ++g_depth; }
    ~Delivery() {
      if (--g_depth == 0) list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    }
  } delivery(list);
  for (std::size_t i = 0; i < count; ++i)
    if (ModelObserver* observer = list[i]) observer->OnModelEvent(event);
}

void NotifyModelChange(ModelChange change, ModelObjectKind kind, sModel* model, int id) {
  NotifyModelChange(ModelEvent{change, kind, model, id});
}

}  // namespace pm::procdata
