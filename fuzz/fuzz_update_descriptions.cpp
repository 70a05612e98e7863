// Arbitrary names, values and emitter texts through the wording of display
// lines: every kind's description, the type codes, a client's emitter text
// and the shared buffer's cut, each into a caller's buffer of an arbitrary
// size allocated exactly (so a write past it is caught). A text answered
// with 1 is terminated within the buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "repository/repocore/base_object.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/tests/record_kinds.h"
#include "repository/repomodels/update_display.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

class Emitter : public QNOUpdateDescriptionEmitterI {
 public:
  bool Emit(CQNUpdateDisplay*, CString& out) override {
    out = text;
    return true;
  }
  std::string text;
};

struct Setup {
  Setup() {
    repocore_test::NumberRecordKinds();
    CQNObject::SetCurrentClassFactory(&factory);
    QNOUpdateDescriptionEmitterRegistry::Instance()->Register(0, 77, &emitter);
  }
  CQNClassFactory factory;
  Emitter emitter;
};

// A described text into a buffer of exactly `size` bytes.
void Into(int size, const std::function<int(char*, int)>& describe) {
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 1));
  char* b = size > 0 ? buffer.data() : nullptr;
  const int rc = describe(b, size);
  Check(rc == 0 || rc == 1);
  if (rc == 1 && b != nullptr) Check(std::memchr(b, '\0', buffer.size()) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  static Setup setup;
  if (size < 1) return 0;
  const int bufferSize = data[0];
  std::vector<std::string> parts(4);
  std::size_t part = 0;
  for (std::size_t i = 1; i < size && part < parts.size(); ++i) {
    if (data[i] == '\0') {
      ++part;
    } else {
      parts[part] += static_cast<char>(data[i]);
    }
  }
  auto* object = new CQNBaseObject(10, parts[0].c_str(), nullptr, 1);
  auto* to = new CQNBaseObject(10, parts[1].c_str(), nullptr, 2);
  to->SetPhysicalProp(12u, parts[2].c_str(), 0, 1);
  {
    CQNUpdateScript script(nullptr);
    std::vector<CQNUpdate*> records = {
        setup.factory.CreateDoCreate(object, &script),
        setup.factory.CreateDoDelete(object, &script),
        setup.factory.CreateDoSetProperty(object, to, "Name", &script),
        setup.factory.CreateDoSetProperty(object, to, parts[1].c_str(), &script),
        setup.factory.CreateDoSetPhysicalProp(object, to, 12u, &script),
        setup.factory.CreateDoSetPermission(object, to, parts[2].c_str(), 1, &script),
        setup.factory.CreateDoAddMember(object, to, &script),
    };
    for (int facts = 0; facts < 2; ++facts) {
      script.SetFacts(facts);
      for (CQNUpdate* r : records)
        Into(bufferSize, [&](char* b, int n) { return object->DescribeUpdate(r, b, n); });
    }
    const CString shown = object->GetTevroTypeInfo(2, parts[2]);
    Check(!shown.empty() || parts[2].empty());
    // A client's emitter words the lines of its class.
    auto* classed = new CQNBaseObject(77, "c", nullptr, 3);
    CQNDoCreate create(classed);
    CPtrList list;
    CQNUpdateDisplay line(&list, classed->GetHandle(), 1, &create, TVR_UPDATE_STATUS{}, 0, nullptr);
    setup.emitter.text = parts[3];
    auto* repository = new CQNRepository("r", nullptr);
    CQNObject::SetCurrentRepository(repository);
    Into(bufferSize, [&](char* b, int n) { return line.GetDescription(b, n); });
    CQNObject::SetCurrentRepository(nullptr);
    repository->Drop();
    // The shared buffer's text cut to the caller's.
    std::strncpy(CQNObject::m_pScriptTextBuf, parts[3].c_str(), CQNObject::kScriptTextBytes - 1);
    Into(bufferSize, [&](char* b, int n) { return CQNObject::ReturnUpdateInfo(b, n); });
    CString value = parts[2];
    const bool cut = QNOUpdateDescriptionEmitterRegistry::Instance()->TruncatePropertyValue(value);
    Check(cut == (parts[2].size() > 150));
    Check(value.size() <= 153);
    classed->Drop();
  }
  to->ClearPhysicalProps();
  object->Drop();
  to->Drop();
  return 0;
}
