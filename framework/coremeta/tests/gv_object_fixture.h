/*
 * Gives tests a small family of object classes, the factories and property types to create them by
 * number, and helpers that log what is fired or sent. Each class constructor passes the factory
 * context to its base first and then registers its own level, so along a chain the base level is
 * registered before the derived one. The semantics append to a log the test supplies, so firings
 * of several of them can be compared as one sequence. The fixture remembers the objects it made
 * without an owner and expunges them before the base tear-down.
 */
#pragma once
// Object classes of the tests' own (T1, T2 based on T1, T3 based on T2),
// made through the object factory, with recording semantics.
#include <memory>
#include <string>
#include <vector>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_object_sem.h"
#include "framework/coremeta/gv_property_sem.h"
#include "framework/coremeta/tests/coremeta_test_util.h"

namespace coremeta_test {

constexpr std::int16_t kT1 = 1001, kT2 = 1002, kT3 = 1003;
// The name, pre-fetch and keep types are registered below as aliases of the string type 91, and
// the clone id as an alias of the integer type 87.
constexpr std::int16_t kInteger = 87, kString = 91, kName = 147, kPreFetchName = 148,
                       kKeepName = 149, kCloneId = 582;

class T1Object : public GVObject {
 public:
  T1Object(std::int16_t type, GVFactorySignature& s, GVFactoryContext* c) : GVObject(type, s, c) {
    RegisterLevel(kT1, c);
  }
  T1Object(GVObject* owner, GVFactoryContext* c) : T1Object(kT1, owner, c) {}

 protected:
  // Lets a derived class pass its own number down to GVObject while this level still registers as
  // kT1. A T2 object made under an owner thus has type 1002 and registers 1001 and then 1002.
  T1Object(std::int16_t type, GVObject* owner, GVFactoryContext* c) : GVObject(type, owner, c) {
    RegisterLevel(kT1, c);
  }
  // Being protected, it rules out objects on the stack and a plain delete in tests; they are made
  // on the heap and removed with Expunge.
  ~T1Object() override = default;
  // Each class knows its own number and hands the rest to its base. A T3 object so answers true
  // for 1003, 1002 and 1001 before GVObject is asked.
  KWTBoolean IsType_(std::int16_t t) const override {
    return t == kT1 ? KWTTrue : GVObject::IsType_(t);
  }
  // Takes the level's number as an argument because it runs once per class in the chain, where the
  // object's final type would be the wrong one. No semantic is passed to the registrations here;
  // tests register theirs separately.
  static void RegisterLevel(std::int16_t type, GVFactoryContext* c) {
    GVObjectSemReg::Register(type, c, nullptr, KWTTrue);
    RegisterNotificationObject(type, c, KWTTrue);
    GVPropertySemanticRegistry::Register(type, c, 0, nullptr, KWTTrue, KWTFalse);
  }
};

class T2Object : public T1Object {
 public:
  T2Object(std::int16_t type, GVFactorySignature& s, GVFactoryContext* c) : T1Object(type, s, c) {
    RegisterLevel(kT2, c);
  }
  T2Object(GVObject* owner, GVFactoryContext* c) : T2Object(kT2, owner, c) {}

 protected:
  T2Object(std::int16_t type, GVObject* owner, GVFactoryContext* c) : T1Object(type, owner, c) {
    RegisterLevel(kT2, c);
  }
  ~T2Object() override = default;
  KWTBoolean IsType_(std::int16_t t) const override {
    return t == kT2 ? KWTTrue : T1Object::IsType_(t);
  }
};

class T3Object : public T2Object {
 public:
  T3Object(std::int16_t type, GVFactorySignature& s, GVFactoryContext* c) : T2Object(type, s, c) {
    RegisterLevel(kT3, c);
  }
  // Passes kT3 straight to T2's protected constructor. Going through T2's public one would make an
  // object of type kT2.
  T3Object(GVObject* owner, GVFactoryContext* c) : T2Object(kT3, owner, c) {
    RegisterLevel(kT3, c);
  }

 protected:
  ~T3Object() override = default;
  KWTBoolean IsType_(std::int16_t t) const override {
    return t == kT3 ? KWTTrue : T2Object::IsType_(t);
  }
};

// A T1 object whose heirs the test sets.
class HeirObject : public T1Object {
 public:
  HeirObject(std::int16_t type, GVFactorySignature& s, GVFactoryContext* c)
      : T1Object(type, s, c) {}
  // The object's type is kT1, as this is T1's public constructor. The fixture registers no factory
  // for this class, so a test has to construct it itself.
  HeirObject(GVObject* owner, GVFactoryContext* c) : T1Object(owner, c) {}
  // An empty set is reported as null. Otherwise the caller gets a pointer to the member, good only
  // while the object lives.
  void GetHeirs(const GVHeirSet*& heirs) override {
    heirs = heirSet.GetHeirs().empty() ? nullptr : &heirSet;
  }
  GVHeirSet heirSet;

 protected:
  ~HeirObject() override = default;
};

// A T1 object with an embedded integer property.
constexpr std::int16_t kBox = 1005;
class BoxObject : public T1Object {
 public:
  BoxObject(std::int16_t type, GVFactorySignature& s, GVFactoryContext* c)
      : T1Object(type, s, c), count(kInteger, this) {}
  BoxObject(GVObject* owner, GVFactoryContext* c)
      : T1Object(kBox, owner, c), count(kInteger, this) {}
  // Part of the object itself and built with this as its owner once the T1 part is complete, so it
  // exists without being created through the registry.
  GVSPropertyT<long> count;

 protected:
  ~BoxObject() override = default;
};

// Records "<name>:<mode>" of each firing into a shared log.
struct Recorder {
  std::vector<std::string> log;
};

class RecordingObjectSem : public GVObjectSem {
 public:
  // The default interests of 7 cover the mode bits 1, 2 and 4. An answerMode of 0 means the answer
  // is given for every mode.
  RecordingObjectSem(Recorder& r, std::string name, unsigned long interests = 7, result answer = 0,
                     mode answerMode = 0)
      : m_r(r),
        m_name(std::move(name)),
        m_interests(interests),
        m_answer(answer),
        m_answerMode(answerMode) {}
  result Fire(mode m, GVObject*, GVObjectSemContext*) override {
    m_r.log.push_back(m_name + ":" + std::to_string(m));
    // With answer 5 and answerMode 2, for example, mode 1 returns 0 and mode 2 returns 5. The
    // firing is logged either way.
    return m_answerMode == 0 || m == m_answerMode ? m_answer : 0;
  }
  unsigned long GetInterests() const override { return m_interests; }

 private:
  Recorder& m_r;
  std::string m_name;
  unsigned long m_interests;
  result m_answer;
  mode m_answerMode;
};

class RecordingPropertySem : public GVPropertySemantic {
 public:
  RecordingPropertySem(Recorder& r, std::string name, unsigned long interests, result answer = 0,
                       bool throws = false)
      : m_r(r),
        m_name(std::move(name)),
        m_interests(interests),
        m_answer(answer),
        m_throws(throws) {}
  // Logs before it throws, so a firing that ends in an exception still shows. The object's id is
  // part of the line, as in "x:32@7", which tells firings on different objects apart.
  result Fire(mode m, GVObject* object, GVProperty*, GVPropertySemanticContext*) override {
    m_r.log.push_back(m_name + ":" + std::to_string(m) + "@" + std::to_string(object->GetId()));
    if (m_throws) throw EXGenericObject();
    return m_answer;
  }
  unsigned long GetInterests() const override { return m_interests; }
  void Answer(unsigned long interests, result answer) {
    m_interests = interests;
    m_answer = answer;
  }

 private:
  Recorder& m_r;
  std::string m_name;
  unsigned long m_interests;
  result m_answer;
  bool m_throws;
};

// Records the events a subscriber receives.
class RecordingSubscriber : public GVSubscriber {
 public:
  // Copies the fields out instead of keeping the event. Equal positions in the three vectors
  // belong to the same event.
  void Notify(GVEvent& event) override {
    kinds.push_back(event.GetEventType());
    masks.push_back(event.GetSubscriberType());
    hintCodes.push_back(event.GetHintCode());
  }
  void Clear() {
    kinds.clear();
    masks.clear();
    hintCodes.clear();
  }
  std::vector<long> kinds;
  std::vector<unsigned> masks;
  std::vector<long> hintCodes;
};

class ObjectTest : public CoreMetaTest {
 protected:
  using R = GVFactoryRegistry;
  // Types are registered from the base up, each naming the number of its base, and value types
  // come before the aliases that refer to them. The factories are created for what their
  // constructors do: no pointer is kept, yet Make reaches them through the registry.
  void SetUp() override {
    CoreMetaTest::SetUp();
    R::RegisterAbstractObject(1, "Object", 0);
    new GVObjectFactoryT<GVGenericObject, GVObject>(2, "GenericObject", 1, 0, 1, 0, KWTTrue,
                                                    KWTFalse);
    new GVObjectFactoryT<T1Object, GVObject>(kT1, "T1", 1, 0, 1, 0, KWTTrue, KWTFalse);
    new GVObjectFactoryT<T2Object, GVObject>(kT2, "T2", kT1, 0, 1, 0, KWTTrue, KWTFalse);
    new GVObjectFactoryT<T3Object, GVObject>(kT3, "T3", kT2, 0, 1, 0, KWTTrue, KWTFalse);
    new GVObjectFactoryT<BoxObject, GVObject>(kBox, "Box", kT1, 0, 1, 0, KWTTrue, KWTFalse);
    new GVPropertyFactoryT<GVSPropertyT<long>>(132, "Id", KWTFalse, KWTFalse, 1);
    new GVPropertyFactoryT<GVSPropertyT<long>>(kInteger, "Integer", KWTTrue, KWTFalse, 1);
    new GVPropertyFactoryT<GVSPropertyT<KWTString>>(kString, "String", KWTTrue, KWTFalse, 1);
    R::RegisterAliasProperty(kName, "Name", kString, KWTTrue, KWTFalse, KWTFalse, KWTFalse);
    R::RegisterAliasProperty(kPreFetchName, "Fetched", kString, KWTTrue, KWTFalse, KWTTrue,
                             KWTFalse);
    R::RegisterAliasProperty(kKeepName, "Kept", kString, KWTTrue, KWTFalse, KWTFalse, KWTTrue);
    R::RegisterAliasProperty(kCloneId, "CloneId", kInteger, KWTFalse, KWTFalse, KWTFalse, KWTFalse);
    // Emptied last, so that nothing added during set-up is taken for output of the test.
    shown.clear();
  }
  // The objects go first, while the base fixture's set-up is still in place.
  void TearDown() override {
    for (GVObject* o : roots) o->Expunge(KWTTrue);
    roots.clear();
    CoreMetaTest::TearDown();
  }
  // A new object under owner, or a root the fixture removes at the end.
  GVObject* Make(std::int16_t type, GVObject* owner = nullptr,
                 GVFactoryContext* context = nullptr) {
    // Gives null both when nothing was created and when the created item is not an object, such as
    // a property type.
    auto* o = dynamic_cast<GVObject*>(R::CreateItem(type, owner, context, nullptr));
    // An object with an owner is not remembered; only roots are expunged by the fixture itself.
    if (o != nullptr && owner == nullptr) roots.push_back(o);
    return o;
  }
  // To be called when a test removes a root on its own, or TearDown would expunge the same pointer
  // again.
  void Forget(GVObject* root) { std::erase(roots, root); }
  // Returns -1 when the read fails, so a stored -1 cannot be told from a missing value.
  static long GetLong(GVObject* o, std::int16_t type) {
    GVSPropertyRawAccessorT<long> a;
    return o->GetProperty(type, a) == KWTTrue ? a.GetValue() : -1;
  }
  static KWTBoolean SetString(GVObject* o, std::int16_t type, const char* text, long flags = 2) {
    // The braces matter: with parentheses this line would declare a function with a parameter
    // named text.
    GVSPropertyAccessorT<KWTString> a{KWTString(text)};
    return o->SetProperty(type, a, flags);
  }
  std::vector<GVObject*> roots;
};

}  // namespace coremeta_test
