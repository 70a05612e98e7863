// Handles reach the layer from client programs and the flat function set:
// Deref of any handle, with validation on or off, answers null or a live
// object of the asked class, and never reads memory behind a handle that
// names no live object. The input is a little program of object
// constructions, drops, switches of the validation and dereferences.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/services.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"

namespace {

class FuzzObject : public CQNObject {
 public:
  explicit FuzzObject(unsigned short classId) : CQNObject(classId, "f", nullptr, 0) {}
  void SetName(const char*) override {}
  const char* GetName() override { return "f"; }
  int HasProperty(unsigned short) override { return 0; }
  int IsClientObjectAttached() override { return 0; }
  void DestroyClientObject() override {}
  TVRRC SetPhysicalProp(unsigned, CQNObject*, int, int, int) override { return 0; }
  TVRRC SetPhysicalProp(unsigned, const char*, int, int) override { return 0; }
  TVRRC SetPhysicalProp(unsigned, DWORD, int, int) override { return 0; }
  int GetPhysicalPropCount() override { return 0; }
  CQNPhysicalProperty* FindProperty(const char*) override { return nullptr; }
  CQNPhysicalProperty* FindProperty(unsigned) override { return nullptr; }
  CQNPhysPropIter* GetPropertyIterator() override { return nullptr; }
  void ClearPhysicalProps() override {}
};

// Boxes answer at once and show nothing.
class SilentBox : public pm::platform::MessageBoxService {
 public:
  int Show(const pm::platform::MessageBoxCall&) override { return IDOK; }
  void Beep(UINT) override {}
};

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool More() const { return at < size; }
  uint32_t Take(int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes && at < size; ++i) v |= static_cast<uint32_t>(data[at++]) << (8 * i);
    return v;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool installed = [] {
    pm::platform::InstallService(std::make_shared<SilentBox>());
    return true;
  }();
  (void)installed;
  struct Made {
    FuzzObject* object;
    DWORD handle;
    unsigned short classId;
    bool live;
  };
  std::vector<Made> made;
  Reader in{data, size};
  for (int step = 0; in.More() && step < 4096; ++step) {
    switch (in.Take(1) % 5) {
      case 0: {
        if (made.size() >= 512) break;
        auto classId = static_cast<unsigned short>(in.Take(1) % 8);
        auto* object = new FuzzObject(classId);
        made.push_back({object, object->GetHandle(), classId, true});
        break;
      }
      case 1: {
        if (made.empty()) break;
        Made& m = made[in.Take(2) % made.size()];
        if (m.live) m.object->Drop();
        m.live = false;
        break;
      }
      case 2:
        CQNObject::m_bValidateObjects = static_cast<int>(in.Take(1) & 1);
        break;
      case 3: {
        // A handle of an object made here (live or retired), possibly off by a little.
        if (made.empty()) break;
        const Made& m = made[in.Take(2) % made.size()];
        DWORD handle = m.handle + static_cast<DWORD>(static_cast<int8_t>(in.Take(1)) % 3);
        auto classId = static_cast<unsigned short>(in.Take(1) % 2 ? kAnyClass : in.Take(1) % 8);
        CQNObject* found = CQNObject::Deref(handle, classId);
        if (found != nullptr) {
          bool known = false;
          for (const Made& k : made)
            if (k.live && k.object == found && k.handle == handle &&
                (classId == kAnyClass || k.classId == classId))
              known = true;
          if (!known) std::abort();
        }
        break;
      }
      default: {
        // Any handle at all.
        DWORD handle = in.Take(4);
        auto classId = static_cast<unsigned short>(in.Take(2));
        CQNObject* found = CQNObject::Deref(handle, classId);
        if (found != nullptr && (!CQNObject::IsValidObject(found) || found->GetHandle() != handle))
          std::abort();
        break;
      }
    }
  }
  for (Made& m : made)
    if (m.live) m.object->Drop();
  CQNObject::m_bValidateObjects = 0;
  CMessage::ClearEventLog();
  return 0;
}
