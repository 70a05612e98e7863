// The restore rebuilds records from a framework model read from the
// repository: whatever objects, properties and references such a model
// holds, the restore answers without writing outside an array, leaking or
// crashing. The input is a script of four-byte steps that builds the model:
// make an object under another, set an integer, set a reference, append to
// a list or set a text.
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "base/basicutil/memory_hooks.h"
#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/coremeta/gv_walker.h"
#include "framework/procconvert/xv_data_extractor.h"
#include "framework/procconvert/xv_model_count.h"
#include "framework/procconvert/xv_model_restore.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_base_object.h"
#include "framework/procmeta/mb_model.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_free.h"

namespace {

class SilentBox : public pm::platform::MessageBoxService {
 public:
  int Show(const pm::platform::MessageBoxCall&) override { return IDOK; }
  void Beep(UINT) override {}
};

class InstanceProbe : public xvBaseRestore {
 public:
  using xvBaseRestore::RestoreUDFInstancesFor;
};

const std::int16_t kTypes[] = {1000, 1009, 995,  1005, 999,  1003, 1010, 1034, 997,  1013,
                               1014, 1015, 1018, 1062, 996,  1004, 990,  993,  998,  1006,
                               992,  991,  1214, 1215, 1216, 1217, 1218, 1301, 1002, 1001,
                               1211, 1212, 1213, 994,  1008, 1011, 1012, 989};
// Integers the restore reads: sequence numbers, FEO flag and number, UDP
// value type and sequence, data revision, model counters and switches.
// Then what the record fills read: methodology, chart row and box ids,
// the labelled segment, swim lane style and kind, tunnel styles, version,
// text block flags.
const std::int16_t kIntegers[] = {926,  864, 833,  968,  927, 1101, 885,  1210, 827, 890,  929,
                                  1184, 882, 1313, 1234, 876, 1257, 1251, 946,  942, 1061, 873};
// Then link ends, tunnel targets, parent diagram, arrow, entity, attribute
// and represented activity.
const std::int16_t kReferences[] = {788, 971, 967,  954, 820, 1224, 944, 940,
                                    901, 863, 1063, 792, 861, 795,  919};
// Then the role-group and category lists; then the texts of a name, a UDP
// definition's description and a UDP text value.
const std::int16_t kLists[] = {969, 1246, 1247, 1201, 1258, 1248, 813, 147, 1219, 948};
const char* const kTexts[] = {"x", "a longer text", "Sizes", ""};

// The blocks the heap handed out while the instance records were made:
// their texts and selections, which only the definitions tell apart, are
// freed from here.
std::unordered_set<void*>* g_tracked = nullptr;
class TrackedHeap final : public pm::procdata::BuiltHeap {
 public:
  void* allocate(std::size_t size) override {
    void* block = BuiltHeap::allocate(size);
    if (block != nullptr && g_tracked != nullptr) g_tracked->insert(block);
    return block;
  }
  void* reallocate(void* block, std::size_t size) override {
    void* moved = BuiltHeap::reallocate(block, size);
    if (moved != nullptr && g_tracked != nullptr) {
      g_tracked->erase(block);
      g_tracked->insert(moved);
    }
    return moved;
  }
  void release(void* block) override {
    if (g_tracked != nullptr) g_tracked->erase(block);
    BuiltHeap::release(block);
  }
};

void FreeInstances(sIudf* records, int count) {
  for (int i = 0; records != nullptr && i < count; ++i) {
    delete records[i].qnid;
    delete records[i].qnid2;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool started = [] {
    KWprocconvert::Initialize();
    pm::procdata::InstallHeapHooks();
    static TrackedHeap heap;
    pm::procdata::SetHeapHost(&heap);
    pm::platform::InstallService(std::make_shared<SilentBox>());
    return true;
  }();
  (void)started;
  auto* model =
      dynamic_cast<MBModel*>(GVFactoryRegistry::CreateItem(1007, nullptr, nullptr, nullptr));
  if (model == nullptr) return 0;
  std::vector<MBBaseObject*> objects{model};
  for (std::size_t at = 0; at + 4 <= size && objects.size() < 400; at += 4) {
    const std::uint8_t op = data[at], a = data[at + 1], b = data[at + 2], c = data[at + 3];
    MBBaseObject* object = objects[b % objects.size()];
    switch (op % 4) {
      case 0:
        if (auto* made = dynamic_cast<MBBaseObject*>(GVFactoryRegistry::CreateItem(
                kTypes[a % std::size(kTypes)], object, nullptr, nullptr)))
          objects.push_back(made);
        break;
      case 1: {
        // Small values mostly; a high bit makes them large or negative.
        long value = static_cast<std::int8_t>(c);
        if ((op & 0x80) != 0) value *= 100000000L;
        object->PostCreateSetInteger(kIntegers[a % std::size(kIntegers)], value);
        break;
      }
      case 2:
        object->PostCreateSetRef(kReferences[a % std::size(kReferences)],
                                 objects[c % objects.size()]);
        break;
      default: {
        const std::int16_t list = kLists[a % std::size(kLists)];
        if (list == 147 || list == 1219 || list == 948)
          object->PostCreateSetString(list, kTexts[c % std::size(kTexts)]);
        else if (list == 1247 || list == 1201 || list == 1248 || list == 813)
          object->PostCreateAppendRef(list, objects[c % objects.size()]);
        else if (list == 1258)
          object->PostCreateAppendString(list, (c & 1) != 0 ? "x" : "");
        else
          object->PostCreateAppendInteger(list, static_cast<std::int8_t>(c) % 4);
      }
    }
  }
  InstanceProbe probe;
  xvSegmentCounter segments;
  std::unordered_set<void*> tracked;
  g_tracked = &tracked;
  for (MBBaseObject* object : objects) {
    int count = 0;
    try {
      FreeInstances(probe.RestoreUDFInstancesFor(object, count), count);
    } catch (const xvRestoreException&) {
    }
    if (auto* link = dynamic_cast<MBArrowLink*>(object)) {
      try {
        segments.Visit(link);
      } catch (const xvRestoreException&) {
      }
    }
  }
  g_tracked = nullptr;
  for (void* block : tracked) pm::procdata::CurrentHeapHost().release(block);
  {
    xvModelRestore restore(model);
    try {
      restore.RestoreFromCore();
    } catch (const xvRestoreException&) {
    }
    if (sModel* record = restore.AdoptModel()) {
      if (gp_cm == record) gp_cm = nullptr;
      free_model(record);
    }
  }
  model->Expunge(KWTFalse);
  return 0;
}
