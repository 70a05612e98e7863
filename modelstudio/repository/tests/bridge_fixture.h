#pragma once
// Process objects wrapped in the bridge's objects: each wrapper is entered
// in the class factory's map, takes the origin id of its framework object
// and ends through its use count when the test ends.
#include <vector>

#include "modelstudio/repository/tests/process_fixture.h"
#include "procdata/core/ucid.h"
#include "repository/repobridge/bridge_property.h"
#include "repository/repobridge/gv_class_factory.h"
#include "repository/repobridge/gv_factory_context.h"
#include "repository/repocore/tests/repocore_fixture.h"

namespace xvtest {

class BridgeProcessTest : public ProcessTest {
 protected:
  void SetUp() override {
    pm::repocore::ResetRepositoryCore();
    ProcessTest::SetUp();
  }
  void TearDown() override {
    for (auto it = wrappers.rbegin(); it != wrappers.rend(); ++it) (*it)->Drop();
    wrappers.clear();
    CGVClassFactory::Terminate();
    ProcessTest::TearDown();
    pm::repocore::ResetRepositoryCore();
  }
  // Gives the object the origin id (first byte, number 1).
  static void Identify(MBBaseObject* object, unsigned char first) {
    BYTE bytes[16] = {first};
    PtUCObjectId id(bytes, 1);
    object->PostCreateSetQN(1053, &id);
  }
  // A wrapper of the object under the context, in the factory's map.
  CGVBaseObject* Wrap(GVObject* object, CQNObject* context = nullptr,
                      unsigned short classId = kClass) {
    CGVFactoryContext made;
    made.SetObject(object);
    auto* w = new CGVObject(classId, context, &made);
    CGVClassFactory::GetInstance()->AddObjectToMap(w);
    wrappers.push_back(w);
    return w;
  }
  static constexpr unsigned short kClass = 60;
  std::vector<CGVBaseObject*> wrappers;
};

}  // namespace xvtest
