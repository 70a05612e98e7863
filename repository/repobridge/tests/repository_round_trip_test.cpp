// A framework model saved to a real repository through the bridge and
// opened again in another process, on SQLite and PostgreSQL: the same
// tree, values, flag words and references; later saves write only what
// changed; a stored object of a type the framework does not know refuses
// the open; a server that stops during a save leaves both sides as they
// were.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/coremeta/gv_ref.h"
#include "framework/dbtarget/tgt_injector.h"
#include "platform/core/testing/child_process.h"
#include "repository/repobridge/tests/backend_fixture.h"
#include "repository/repomodels/update_script.h"

namespace bridge_backend_test {
namespace {

// The model of the round trip: a root, nested containers, items with every
// value kind, single and multiple references, a nulled property and a flag
// word with bit 0x10.
struct TestModel {
  GVObject* root = nullptr;
  std::vector<GVObject*> items;
};

// The text of a whole tree: one line per object in walk order, with its
// owner's position, every property's type, flag word and value;
// references as the positions of their targets, the origin id left out.
std::string Dump(GVObject* root) {
  std::vector<GVObject*> order;
  std::map<const GVObject*, int> position;
  GVDepthFirstWalker walk(root, nullptr);
  while (walk.Traverse() == KWTTrue) {
    position[walk.GetValue()] = static_cast<int>(order.size());
    order.push_back(walk.GetValue());
  }
  auto at = [&](const GVObject* o) {
    auto it = position.find(o);
    return it == position.end() ? std::string("?") : std::to_string(it->second);
  };
  std::ostringstream out;
  for (GVObject* o : order) {
    out << GVFactoryRegistry::Lookup(o->GetType(), KWTString()).data() << " in "
        << (o->GetOwner(0) != nullptr ? at(o->GetOwner(0)) : "-") << ":";
    std::map<std::int16_t, std::string> lines;
    GVPropertyListIter properties(o, nullptr, nullptr);
    while (++properties == KWTTrue) {
      GVProperty* p = properties.GetValue();
      if (p->GetType() == ZQProperty::kId || p->GetType() == kQuillonId) continue;
      std::string value;
      if (auto* single = dynamic_cast<GVSRef*>(p)) {
        value = "->" + (single->GetValue() != nullptr ? at(single->GetValue()) : "none");
      } else if (auto* list = dynamic_cast<GVVRef*>(p)) {
        for (GVObject* t : list->GetValueList().items()) value += "->" + at(t);
      } else if (p->GetFlag(GVProperty::kPreFetch) != KWTTrue) {
        // A computed value is never stored: only its flag word comes back.
        value = pm::repobridge::PropertyValueText(o, p->GetType()).data();
      }
      lines[p->GetType()] =
          std::to_string(p->GetType()) + "/" + std::to_string(p->GetFlags()) + "=" + value;
    }
    for (const auto& [type, line] : lines) out << " " << line;
    out << "\n";
  }
  return out.str();
}

class RoundTripTest : public BridgeBackendTest {
 protected:
  template <class T>
  static void Single(GVObject* o, std::int16_t type, const T& value) {
    GVSPropertyRawAccessorT<T> a(value);
    ASSERT_EQ(o->SetProperty(type, a, 2), KWTTrue);
  }
  template <class T>
  static void List(GVObject* o, std::int16_t type, const std::vector<T>& values) {
    KWTSList<T> list;
    for (const T& v : values) list.append(v);
    GVVPropertyRawAccessorT<T> a(list);
    ASSERT_EQ(o->SetProperty(type, a, 2), KWTTrue);
  }
  static void Flags(GVObject* o, std::int16_t type, std::uint16_t flags) {
    GVProperty* p = const_cast<GVProperty*>(o->FindProperty(type, KWTTrue));
    ASSERT_NE(p, nullptr);
    std::unique_ptr<GVPropertyAccessor> a(p->CreateRawAccessor());
    a->SetFlags(flags);
    a->SetPropertyValue(p, o, GVPropertyAccessor::kOwnFlags);
  }

  // Every object of a host's model carries its origin id.
  GVObject* Made(std::int16_t type, GVObject* owner = nullptr) {
    GVObject* o = Make(type, owner);
    BYTE bytes[PtUCId::kByteSize] = {};
    const int n = ++made_;
    for (int b = 0; b < 16; ++b) bytes[b] = static_cast<BYTE>(0x40 + b + n * 7);
    bytes[16] = static_cast<BYTE>(n);
    GVSPropertyRawAccessorT<PtUCObjectId> id{PtUCObjectId(PtUCId::FromBytes(bytes))};
    o->SetProperty(kQuillonId, id, 2);
    return o;
  }
  int made_ = 0;

  // n items in two containers, the second inside the first.
  TestModel Build(int n) {
    TestModel m;
    m.root = Made(kXVModelType);
    SetText(m.root, kName, "Order model");
    GVObject* outer = Made(kContainerType, m.root);
    SetText(outer, kName, "Outer");
    GVObject* inner = Made(kContainerType, outer);
    SetText(inner, kName, "Inner");
    for (int i = 0; i < n; ++i) {
      GVObject* item = Made(kItemType, i % 2 == 0 ? outer : inner);
      SetText(item, kName, ("Item " + std::to_string(i)).c_str());
      SetLong(item, kCount, i * 3 - 7);
      SetText(item, kLabel, ("label " + std::to_string(i)).c_str());
      m.items.push_back(item);
    }
    GVObject* first = m.items[0];
    Single(first, kRatio, 0.5f);
    Single(first, kWeight, 1234.125);
    Single(first, kSpot, POINT{3, -4});
    Single(first, kBox, RECT{1, 2, 30, 40});
    LOGFONT font{};
    font.lfHeight = -12;
    font.lfWeight = 700;
    std::strcpy(font.lfFaceName, "Serif Face");
    Single(first, kTypeface, font);
    List<long>(first, kNumbers, {3, -1, 70000});
    List<KWTString>(first, kWords, {KWTString("one"), KWTString("two words")});
    if (n > 2) {
      SetRef(m.items[1], kTarget, m.items[2]);
      SetRefs(m.items[2], kMembers, {m.items[0], m.items[1]});
    }
    // A nulled property and a computed one.
    SetLong(m.items[n - 1], kUnstored, 5);
    GVSPropertyAccessorT<long> none;
    m.items[n - 1]->NullProperty(kUnstored, none);
    // Its value is the semantics' to compute when it is read: never stored.
    SetLong(first, kComputed, 0);
    Flags(first, kComputed, GVProperty::kPreFetch);
    return m;
  }
};

// Records PreEdit and PostEdit of any property while a bridge unit
// restores properties (state 2).
class EditWatch : public GVPropertySemantic {
 public:
  explicit EditWatch(coremeta_test::Recorder& log) : log_(log) {}
  result Fire(mode m, GVObject* object, GVProperty*, GVPropertySemanticContext*) override {
    CGVClassFactory* factory = CGVClassFactory::Existing();
    CGVBaseObject* wrapper = factory != nullptr ? factory->FindWrapperFor(object) : nullptr;
    if (wrapper != nullptr && wrapper->IsRestoringProperties())
      log_.log.push_back("edit:" + std::to_string(m));
    return 0;
  }
  unsigned long GetInterests() const override { return kPreEdit | kPostEdit; }

 private:
  coremeta_test::Recorder& log_;
};

// The review of a save: what the script holds, the answer given, and what
// happens meanwhile.
struct ReviewLog {
  int calls = 0;
  int records = 0;
  std::vector<std::string> texts;
  CQNUpdateScript* script = nullptr;
  std::function<void()> during;
};
ReviewLog& Reviews() {
  static ReviewLog log;
  return log;
}
TVRURC RecordReview(DWORD, void*, void*, void* script, void*, void*, const char*, int, WORD, int,
                    int, void (*)(void*, void*, void*, void*, void*), void*) {
  ++Reviews().calls;
  if (auto* s = static_cast<CQNUpdateScript*>(script)) {
    Reviews().records = s->GetCount();
    Reviews().texts.clear();
    for (POSITION p = s->GetHeadPosition(); p != nullptr;) {
      CQNUpdate* u = s->GetNext(p);
      CString name;
      u->GetPropertyName(name);
      CString value;
      u->GetNewValue(value);
      Reviews().texts.push_back(std::string(u->GetOperationName()) + " " +
                                (u->GetObjectA() != nullptr ? u->GetObjectA()->GetName() : "") +
                                " " + name + "=" + value);
    }
  }
  Reviews().script = static_cast<CQNUpdateScript*>(script);
  if (Reviews().during) Reviews().during();
  Reviews().script = nullptr;
  return 0;
}

std::string NameOf(GVObject* o) {
  GVSPropertyRawAccessorT<KWTString> a;
  return o->GetProperty(kName, a) == KWTTrue ? std::string(a.GetValue().data()) : "(none)";
}

// Every object of the unit's tree whose wrapper's origin id differs from
// its QuillonId, by name; and the wrappers without framework object.
std::vector<std::string> OriginMismatches(CGVPersistenceUnit* unit) {
  std::vector<std::string> out;
  CGVClassFactory* factory = CGVClassFactory::GetInstance();
  GVDepthFirstWalker walk(unit->GetCoreObject(), nullptr);
  while (walk.Traverse() == KWTTrue) {
    GVObject* o = walk.GetValue();
    CGVBaseObject* wrapper = factory->FindWrapperFor(o);
    GVSPropertyRawAccessorT<PtUCObjectId> id;
    const bool has = o->GetProperty(kQuillonId, id) == KWTTrue;
    BYTE bytes[PtUCId::kByteSize] = {};
    id.GetValue().ToBytes(bytes);
    if (wrapper == nullptr || !has || std::memcmp(bytes, wrapper->GetOriginIdPtr(), 20) != 0 ||
        wrapper->IsOriginIdNull())
      out.push_back(NameOf(o));
  }
  return out;
}

TEST_P(RoundTripTest, AModelSavedHereOpensInAnotherProcessAsItWas) {
  TestModel model = Build(6);
  const std::string before = Dump(model.root);
  const DWORD id = FirstSave(model.root);
  ASSERT_NE(id, 0u);
  const std::filesystem::path dump = pm::test::TempDir() / "opened.txt";
  std::function<int()> other = [&]() -> int {
    ReopenInChild();
    if (repo_ == nullptr || !repo_->IsOpen()) return 90;
    // Edits and calculations of the framework objects while the model is
    // read back.
    SemanticCounts counts;
    EditWatch edits(counts.log);
    coremeta_test::RecordingObjectSem calculations(counts.log, "calc", GVObjectSem::kCalculateData);
    for (std::int16_t type : {kXVModelType, kContainerType, kItemType}) {
      for (std::int16_t property : {kName, kCount, kLabel, kTarget, kMembers, kRatio, kWeight,
                                    kSpot, kNumbers, kWords, kBox, kTypeface, kComputed})
        GVPropertySemanticRegistry::GetInstance()->RegisterExternalSemantic(type, property, &edits,
                                                                            KWTFalse);
      GVObjectSemReg::GetInstance()->RegisterExternalSemantic(type, &calculations, KWTFalse);
    }
    // The unit's state as its wrappers read it, counted in state 2.
    int readInTwo = 0;
    bridge_test::ScriptedBridgeClasses calls;
    calls.onRestoreState = [&readInTwo](CQNObject* unitObject) {
      auto* bridgeUnit = dynamic_cast<CGVPersistenceUnit*>(unitObject);
      const int state = bridgeUnit != nullptr ? bridgeUnit->GetRestoreState() : 3;
      readInTwo += state == CGVBaseObject::kRestoringProperties ? 1 : 0;
      return state;
    };
    bridge_test::ScriptBridgeClasses(calls);
    TVRRC rc = 0;
    CGVPersistenceUnit* unit = Stored(id, "Order model", &rc);
    if (unit == nullptr || rc != 0 || unit->GetCoreObject() == nullptr) return 91;
    if (readInTwo == 0) return 92;
    std::ofstream out(dump);
    out << Dump(unit->GetCoreObject());
    out << "mismatched origin ids: " << OriginMismatches(unit).size() << "\n";
    out << "edits: " << counts.Count("edit") << "\n";
    out << "calculations: " << counts.Count("calc:4") << "\n";
    out << "state: " << unit->GetRestoreState() << "\n";
    return 0;
  };
  const int pid = pm::test::ForkChild(
      [](void* body) { return (*static_cast<std::function<int()>*>(body))(); }, &other);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(pm::test::WaitChild(pid), 0);
  std::ifstream in(dump);
  std::stringstream opened;
  opened << in.rdbuf();
  EXPECT_EQ(opened.str(),
            before + "mismatched origin ids: 0\nedits: 0\ncalculations: 9\nstate: 0\n");
}

TEST_P(RoundTripTest, ASecondSaveWritesOnlyTheChangeAndAnUnchangedModelNothing) {
  TestModel model = Build(4);
  const DWORD id = FirstSave(model.root);
  ASSERT_NE(id, 0u);
  CGVClassFactory::GetInstance()->SetUpdateCallback(&RecordReview);
  Reviews() = {};
  // Unchanged: nothing to write.
  std::vector<std::string> stored = Snapshot();
  auto save = [&](GVObject* root) {
    CQNPersistenceUnit* base = Stored(id, "Order model");
    dropLater_.push_back(base->GetObjectA());
    CQNPersistenceUnit* client = UnitOf(root);
    dropLater_.push_back(client->GetObjectA());
    CQNPersistenceUnit* result = nullptr;
    const TVRRC rc = repo_->Update(base, client, 1, 0, nullptr, result, 0, nullptr);
    repo_->EndBulkCopy();
    return rc;
  };
  EXPECT_EQ(save(model.root), 0) << LastLogged();
  EXPECT_EQ(Reviews().records, 0) << ::testing::PrintToString(Reviews().texts);
  EXPECT_EQ(Snapshot(), stored);
  // One value changed: one property update, the row of that value.
  SetLong(model.items[3], kCount, 4242);
  Reviews() = {};
  EXPECT_EQ(save(model.root), 0) << LastLogged();
  EXPECT_EQ(Reviews().calls, 1);
  EXPECT_EQ(Reviews().records, 1) << ::testing::PrintToString(Reviews().texts);
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty WHERE IntValue = 4242"),
            "1");
  CGVClassFactory::GetInstance()->SetUpdateCallback(nullptr);
}

// The comparison of a pair read from the framework objects gives what the
// comparison of property handles gives, both ways round, after each edit of
// a table: values of every kind, references retargeted to stored and
// unstored objects, reordered and shortened lists, nulled and newly valued
// properties. The edited object's pair must come out different (a value
// cleared or given where the other side has none included), so that the two
// paths are compared on real differences.
TEST_P(RoundTripTest, ThePairComparisonReadFromTheObjectsEqualsTheHandlesComparison) {
  TestModel model = Build(8);
  std::vector<GVObject*>& items = model.items;
  // Objects of one type whose properties lie in the same order as the
  // first one's or in another, with equal values or not: the comparison
  // finds each property's counterpart by its code wherever it lies.
  GVObject* owner = items[0]->GetOwner(0);
  auto twin = [&](std::vector<std::function<void(GVObject*)>> sets) {
    GVObject* o = Made(kItemType, owner);
    for (const auto& set : sets) set(o);
    return o;
  };
  auto name = [](const char* text) { return [text](GVObject* o) { SetText(o, kName, text); }; };
  auto count = [](long n) { return [n](GVObject* o) { SetLong(o, kCount, n); }; };
  auto label = [](const char* text) { return [text](GVObject* o) { SetText(o, kLabel, text); }; };
  auto ratio = [](float r) { return [r](GVObject* o) { Single(o, kRatio, r); }; };
  GVObject* first = twin({name("Twin"), count(5), label("same")});
  const std::vector<std::pair<const char*, GVObject*>> twins = {
      {"the same order, equal", twin({name("Twin"), count(5), label("same")})},
      {"another order, equal", twin({label("same"), count(5), name("Twin")})},
      {"the same order, a value differs", twin({name("Twin"), count(6), label("same")})},
      {"another order, a value differs", twin({count(5), label("other"), name("Twin")})},
      {"one more property at the end", twin({name("Twin"), count(5), label("same"), ratio(1)})},
      {"one more property first", twin({ratio(1), name("Twin"), count(5), label("same")})},
      {"one property fewer", twin({name("Twin"), label("same")})},
  };
  const DWORD id = FirstSave(model.root);
  ASSERT_NE(id, 0u);
  // An object the stored model lacks, made before the image is wrapped, and
  // one made after it, which has no wrapper.
  GVObject* unstored = Made(kItemType, items[0]->GetOwner(0));
  SetText(unstored, kName, "New item");
  CQNPersistenceUnit* base = Stored(id, "Order model");
  ASSERT_NE(base, nullptr);
  dropLater_.push_back(base->GetObjectA());
  auto* client = UnitOf(model.root);
  dropLater_.push_back(client->GetObjectA());
  GVObject* unwrapped = Make(kItemType, items[0]->GetOwner(0));
  CGVClassFactory* factory = CGVClassFactory::GetInstance();
  {
    CGVBaseObject* a = factory->FindWrapperFor(first);
    ASSERT_NE(a, nullptr);
    for (const auto& [what, other] : twins) {
      SCOPED_TRACE(what);
      CGVBaseObject* b = factory->FindWrapperFor(other);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(a->CompareCoreProperties(b), a->ComparePhysicalProps(b));
      EXPECT_EQ(b->CompareCoreProperties(a), b->ComparePhysicalProps(a));
      EXPECT_EQ(a->CompareCoreProperties(b) == kTvrCompSame,
                std::string(what).find("equal") != std::string::npos);
    }
  }
  auto* stored = dynamic_cast<CGVPersistenceUnit*>(base);
  ASSERT_NE(stored, nullptr);

  // Every stored wrapper with the client's wrapper of the same origin id.
  std::vector<std::pair<CGVBaseObject*, CGVBaseObject*>> pairs;
  std::map<GVObject*, std::size_t> pairOf;
  {
    std::map<std::string, CGVBaseObject*> byOrigin;
    GVDepthFirstWalker walk(client->GetCoreObject(), nullptr);
    while (walk.Traverse() == KWTTrue)
      if (CGVBaseObject* w = factory->FindWrapperFor(walk.GetValue()))
        byOrigin[std::string(reinterpret_cast<const char*>(w->GetOriginIdPtr()), 20)] = w;
    GVDepthFirstWalker storedWalk(stored->GetCoreObject(), nullptr);
    while (storedWalk.Traverse() == KWTTrue) {
      CGVBaseObject* w = factory->FindWrapperFor(storedWalk.GetValue());
      if (w == nullptr) continue;
      auto it = byOrigin.find(std::string(reinterpret_cast<const char*>(w->GetOriginIdPtr()), 20));
      if (it == byOrigin.end()) continue;
      pairOf[it->second->GetCoreObject()] = pairs.size();
      pairs.emplace_back(w, it->second);
    }
  }
  // The root, two containers, the items, the twins.
  ASSERT_EQ(pairs.size(), items.size() + 3 + 1 + twins.size());

  auto nullIt = [](GVObject* o, std::int16_t type) {
    const GVProperty* p = o->FindProperty(type, KWTTrue);
    ASSERT_NE(p, nullptr);
    std::unique_ptr<GVPropertyAccessor> a(p->CreateAccessor());
    o->NullProperty(type, *a);
  };
  struct Edit {
    const char* what;
    GVObject* object;  // the client object whose pair the edit changes; null: none
    std::function<void()> apply;
  };
  LOGFONT font{};
  font.lfHeight = -14;
  std::strcpy(font.lfFaceName, "Other Face");
  const std::vector<Edit> edits = {
      {"nothing", nullptr, [] {}},
      {"a long", items[3], [&] { SetLong(items[3], kCount, 4242); }},
      {"a text", items[4], [&] { SetText(items[4], kLabel, "relabelled"); }},
      {"a float", items[0], [&] { Single(items[0], kRatio, 0.75f); }},
      {"a double", items[0], [&] { Single(items[0], kWeight, -1.5); }},
      {"a point", items[0],
       [&] {
         Single(items[0], kSpot, POINT{9, 9});
       }},
      {"a rectangle", items[0],
       [&] {
         Single(items[0], kBox, RECT{0, 0, 1, 1});
       }},
      {"a font", items[0], [&] { Single(items[0], kTypeface, font); }},
      {"a long list", items[0],
       [&] {
         List<long>(items[0], kNumbers, {3, -1});
       }},
      {"a text list", items[0],
       [&] {
         List<KWTString>(items[0], kWords, {KWTString("two words"), KWTString("one")});
       }},
      {"a reference to another stored object", items[1],
       [&] { SetRef(items[1], kTarget, items[5]); }},
      {"a reference to an unstored object", items[5], [&] { SetRef(items[5], kTarget, unstored); }},
      {"a reference to an unwrapped object", items[6],
       [&] { SetRef(items[6], kTarget, unwrapped); }},
      {"a list reordered", nullptr,
       [&] {
         SetRefs(items[2], kMembers, {items[1], items[0]});
       }},
      {"a list shortened", items[2], [&] { SetRefs(items[2], kMembers, {items[1]}); }},
      {"a list with an unstored object", items[7],
       [&] {
         SetRefs(items[7], kMembers, {items[0], unstored});
       }},
      {"a reference nulled", items[1], [&] { nullIt(items[1], kTarget); }},
      {"a text nulled", items[6], [&] { nullIt(items[6], kLabel); }},
      {"a nulled property valued", items[7], [&] { SetLong(items[7], kUnstored, 9); }},
      {"a name", items[3], [&] { SetText(items[3], kName, "Renamed"); }},
      // Names are compared as far as GetName gives them: 127 characters.
      {"long names alike in their first 127 characters", nullptr,
       [&] {
         SetText(pairs[pairOf.at(items[4])].first->GetCoreObject(), kName,
                 (std::string(127, 'n') + "stored").c_str());
         SetText(items[4], kName, (std::string(127, 'n') + "client").c_str());
       }},
      {"a long name changed in its first 127 characters", items[4],
       [&] { SetText(items[4], kName, (std::string(126, 'n') + "client").c_str()); }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    edit.apply();
    for (const auto& [s, c] : pairs) {
      SCOPED_TRACE(NameOf(c->GetCoreObject()));
      EXPECT_EQ(s->CompareCoreProperties(c), s->ComparePhysicalProps(c));
      EXPECT_EQ(c->CompareCoreProperties(s), c->ComparePhysicalProps(s));
      EXPECT_EQ(s->IsModified(c), s->CQNObject::IsModified(c));
      EXPECT_EQ(c->IsModified(s), c->CQNObject::IsModified(s));
    }
    if (edit.object != nullptr) {
      const auto& [s, c] = pairs[pairOf.at(edit.object)];
      EXPECT_EQ(s->IsModified(c), 1);
    }
  }
}

// A value cleared in the client and a value given to an object that had
// none are changes of their pairs: the next save writes them, and another
// process opening the model sees the cleared text gone and the new one.
TEST_P(RoundTripTest, AClearedValueAndAFirstValueAreSavedAndSeenByAnotherProcess) {
  TestModel model = Build(4);
  const DWORD id = FirstSave(model.root);
  ASSERT_NE(id, 0u);
  auto count = [&](const std::string& text) {
    return One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty WHERE StringValue = '" +
               text + "'");
  };
  ASSERT_EQ(count("label 3"), "1");
  const GVProperty* label = model.items[3]->FindProperty(kLabel, KWTTrue);
  ASSERT_NE(label, nullptr);
  std::unique_ptr<GVPropertyAccessor> none(label->CreateAccessor());
  model.items[3]->NullProperty(kLabel, *none);
  Single(model.items[1], kRatio, 0.25f);
  CQNPersistenceUnit* base = Stored(id, "Order model");
  ASSERT_NE(base, nullptr);
  dropLater_.push_back(base->GetObjectA());
  CQNPersistenceUnit* client = UnitOf(model.root);
  dropLater_.push_back(client->GetObjectA());
  CQNPersistenceUnit* result = nullptr;
  ASSERT_EQ(repo_->Update(base, client, 1, 0, nullptr, result, 0, nullptr), 0) << LastLogged();
  repo_->EndBulkCopy();
  EXPECT_EQ(count("label 3"), "0");
  std::function<int()> other = [&]() -> int {
    ReopenInChild();
    CGVPersistenceUnit* opened = Stored(id, "Order model");
    if (opened == nullptr || opened->GetCoreObject() == nullptr) return 90;
    int seen = 0;
    GVDepthFirstWalker walk(opened->GetCoreObject(), nullptr);
    while (walk.Traverse() == KWTTrue) {
      GVObject* o = walk.GetValue();
      if (NameOf(o) == "Item 3") {
        if (o->FindProperty(kLabel, KWTFalse) != nullptr) return 91;
        ++seen;
      } else if (NameOf(o) == "Item 1") {
        GVSPropertyRawAccessorT<float> value;
        if (o->GetProperty(kRatio, value) != KWTTrue || value.GetValue() != 0.25f) return 92;
        ++seen;
      }
    }
    return seen == 2 ? 0 : 93;
  };
  const int pid = pm::test::ForkChild(
      [](void* body) { return (*static_cast<std::function<int()>*>(body))(); }, &other);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(pm::test::WaitChild(pid), 0);
}

TEST_P(RoundTripTest, TwoNewObjectsAreSavedWithTheReferencedOneCreatedFirst) {
  // The host's target description: an item is identified along its Target.
  pm::dbtarget::ResetDbTarget();
  tgt_injector::Instantiate();
  std::ostringstream errors;
  tgt_injector injector(errors);
  injector.NewTarget();
  struct Element : tgt_stack_element {
    explicit Element(const char* identifier = "") {
      setLexeme(new SSLexLexeme(4, identifier, 1, 0));
      SetIdentifierFromLexeme();
    }
  };
  Element section("IdentifyingReferences");
  Element list;
  list.InsertResourceStringList(KWTString("TestItem"), tgt_string_list{KWTString("Target")});
  injector.NewGeneralResSection(section, list);
  std::unique_ptr<tgt_target> target = injector.GetTarget();
  ASSERT_EQ(CGVClassFactory::GetInstance()->InitPropogationMaps(target.get()), KWTTrue);

  TestModel model = Build(2);
  const DWORD id = FirstSave(model.root);
  ASSERT_NE(id, 0u);
  GVObject* container = model.items[0]->GetOwner(0);
  GVObject* referencing = Made(kItemType, container);
  SetText(referencing, kName, "Referencing");
  GVObject* referenced = Made(kItemType, container);
  SetText(referenced, kName, "Referenced");
  SetRef(referencing, kTarget, referenced);
  // In the review: the create of the referenced object is a parent of the
  // other's create, so it runs first.
  bool ordered = false;
  int creates = 0;
  Reviews() = {};
  Reviews().during = [&] {
    CQNUpdate* fromCreate = nullptr;
    CQNUpdate* toCreate = nullptr;
    CQNUpdateScript* script = Reviews().script;
    for (POSITION p = script != nullptr ? script->GetHeadPosition() : nullptr; p != nullptr;) {
      CQNUpdate* u = script->GetNext(p);
      if (!u->IsCreate() || u->GetObjectA() == nullptr) continue;
      const std::string name = u->GetObjectA()->GetName();
      if (name == "Referencing") fromCreate = u;
      if (name == "Referenced") toCreate = u;
      ++creates;
    }
    if (fromCreate != nullptr && toCreate != nullptr)
      for (CQNUpdate* parent : fromCreate->Parents()) ordered = ordered || parent == toCreate;
  };
  CGVClassFactory::GetInstance()->SetUpdateCallback(&RecordReview);
  CQNPersistenceUnit* base = Stored(id, "Order model");
  dropLater_.push_back(base->GetObjectA());
  CQNPersistenceUnit* client = UnitOf(model.root);
  dropLater_.push_back(client->GetObjectA());
  CQNPersistenceUnit* result = nullptr;
  EXPECT_EQ(repo_->Update(base, client, 1, 0, nullptr, result, 0, nullptr), 0) << LastLogged();
  repo_->EndBulkCopy();
  Reviews() = {};
  CGVClassFactory::GetInstance()->SetUpdateCallback(nullptr);
  EXPECT_EQ(creates, 2);
  EXPECT_TRUE(ordered);
  // Both are stored, the reference pointing at the referenced one.
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty r JOIN qnObjectProperty n "
                "ON n.ObjectId = r.ValueObjectId AND n.PropertyId = 147 AND n.SequenceNumber = 1 "
                "WHERE r.PropertyId = 2103 AND n.StringValue = 'Referenced'"),
            "1");
  pm::dbtarget::ResetDbTarget();
}

TEST_P(RoundTripTest, ARenameSavedByAnotherProcessShowsInTheNextOpen) {
  TestModel model = Build(3);
  const DWORD id = FirstSave(model.root);
  ASSERT_NE(id, 0u);
  std::function<int()> other = [&]() -> int {
    ReopenInChild();
    CGVPersistenceUnit* opened = Stored(id, "Order model");
    if (opened == nullptr || opened->GetCoreObject() == nullptr) return 90;
    // The user renames the second item and saves.
    GVObject* item = nullptr;
    GVDepthFirstWalker walk(opened->GetCoreObject(), nullptr);
    while (walk.Traverse() == KWTTrue)
      if (Text(walk.GetValue(), kName) == "Item 1") item = walk.GetValue();
    if (item == nullptr) return 91;
    GVSPropertyAccessorT<KWTString> name{KWTString("Renamed")};
    item->SetProperty(kName, name, 1);
    CQNPersistenceUnit* base = Stored(id, "Order model");
    CQNPersistenceUnit* client = UnitOf(opened->GetCoreObject());
    CQNPersistenceUnit* result = nullptr;
    const TVRRC rc = repo_->Update(base, client, 0, 0, nullptr, result, 0, nullptr);
    repo_->EndBulkCopy();
    return rc == 0 ? 0 : 92;
  };
  const int pid = pm::test::ForkChild(
      [](void* body) { return (*static_cast<std::function<int()>*>(body))(); }, &other);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(pm::test::WaitChild(pid), 0);
  CGVPersistenceUnit* again = Stored(id, "Order model");
  ASSERT_NE(again, nullptr);
  dropLater_.push_back(again);
  std::set<std::string> names;
  GVDepthFirstWalker walk(again->GetCoreObject(), nullptr);
  while (walk.Traverse() == KWTTrue) names.insert(Text(walk.GetValue(), kName));
  EXPECT_EQ(names, (std::set<std::string>{"Order model", "Outer", "Inner", "Item 0", "Renamed",
                                          "Item 2"}));
}

TEST_P(RoundTripTest, AStoredObjectOfAnUnknownClassRefusesTheOpenAndKeepsTheStoredModel) {
  TestModel model = Build(4);
  const DWORD id = FirstSave(model.root);
  ASSERT_NE(id, 0u);
  // Another client's class the framework has no type of.
  ASSERT_TRUE(RunSql(proc_.get(),
                     "UPDATE qnObject SET ClassId = 99 WHERE ObjectId IN (SELECT ObjectId FROM "
                     "qnObjectProperty WHERE StringValue = 'Inner')"));
  const std::vector<std::string> stored = Snapshot();
  pm::platform::ScopedService<pm::platform::HeadlessMessageBox> boxes;
  TVRRC rc = 0;
  CGVPersistenceUnit* unit = Stored(id, "Order model", &rc);
  ASSERT_NE(unit, nullptr);
  dropLater_.push_back(unit);
  EXPECT_EQ(rc, kTvrUnknownStoredType);
  EXPECT_FALSE(unit->IsOpen());
  EXPECT_EQ(unit->GetRestoreState(), CGVBaseObject::kNotRestoring);
  // Nothing was deleted: a later open is refused the same way.
  EXPECT_EQ(Snapshot(), stored);
  CGVPersistenceUnit* again = Stored(id, "Order model", &rc);
  dropLater_.push_back(again);
  EXPECT_EQ(rc, kTvrUnknownStoredType);
  EXPECT_EQ(Snapshot(), stored);
}

TEST_P(RoundTripTest, AServerStoppedDuringASaveLeavesBothModelsAsTheyWere) {
  TestModel model = Build(4);
  const DWORD id = FirstSave(model.root);
  ASSERT_NE(id, 0u);
  const std::vector<std::string> stored = Snapshot();
  SetLong(model.items[1], kCount, 777);
  GVObject* added = Made(kItemType, model.items[0]->GetOwner(0));
  std::erase(roots, added);
  SetText(added, kName, "Added");
  const std::string client = Dump(model.root);
  CGVClassFactory::GetInstance()->SetUpdateCallback(&RecordReview);
  Reviews() = {};
  // The server goes away after the review, before the script runs.
  Reviews().during = [this] {
    if (GetParam() == Backend::kPostgreSQL)
      pm::dbtest::HaltCluster();
    else
      proc_->Close();
  };
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  pm::platform::ScopedService<pm::platform::HeadlessMessageBox> boxes;
  CQNPersistenceUnit* base = Stored(id, "Order model");
  dropLater_.push_back(base->GetObjectA());
  CQNPersistenceUnit* unit = UnitOf(model.root);
  dropLater_.push_back(unit->GetObjectA());
  CQNPersistenceUnit* result = nullptr;
  EXPECT_NE(repo_->Update(base, unit, 1, 0, nullptr, result, 0, nullptr), 0);
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  Reviews() = {};
  CGVClassFactory::GetInstance()->SetUpdateCallback(nullptr);
  EXPECT_EQ(Dump(model.root), client) << "the client's model is as the user left it";
  if (GetParam() == Backend::kPostgreSQL) {
    ASSERT_TRUE(pm::dbtest::ResumeCluster());
  }
  std::unique_ptr<CQNServerProc> look = repocore_test::ConnectBackend(GetParam(), db_);
  ASSERT_NE(look, nullptr);
  if (GetParam() == Backend::kPostgreSQL) {
    ASSERT_EQ(look->OpenDatabase("Rep"), 0);
  }
  CQNServerProc* own = proc_.get();
  CQNObject::m_CurrentServer = look.get();
  EXPECT_EQ(Snapshot(), stored) << "the stored model is as it was";
  CQNObject::m_CurrentServer = own;
  look->Close();
}

INSTANTIATE_TEST_SUITE_P(Backends, RoundTripTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace bridge_backend_test
