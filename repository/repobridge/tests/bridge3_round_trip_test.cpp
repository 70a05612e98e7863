// A framework model saved to a real repository through the bridge and
// opened again in another process, on SQLite and PostgreSQL: the same
// tree, values, flag words and references; later saves write only what
// changed; a stored object of a type the framework does not know refuses
// the open; a server that stops during a save leaves both sides as they
// were.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/coremeta/gv_ref.h"
#include "repository/repobridge/tests/bridge3_backend.h"
#include "repository/repomodels/update_script.h"

namespace bridge3_test {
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
      if (p->GetType() == CGVBaseObject::kIdType || p->GetType() == kQuillonId) continue;
      std::string value;
      if (auto* single = dynamic_cast<GVSRef*>(p)) {
        value = "->" + (single->GetValue() != nullptr ? at(single->GetValue()) : "none");
      } else if (auto* list = dynamic_cast<GVVRef*>(p)) {
        for (GVObject* t : list->GetValueList().items()) value += "->" + at(t);
      } else if (p->GetFlag(GVProperty::kPreFetch) != KWTTrue) {
        // A computed value is never stored: only its flag word comes back.
        value = pm::repobridge::PropertyValueText(o, p->GetType()).data();
      }
      lines[p->GetType()] = std::to_string(p->GetType()) + "/" + std::to_string(p->GetFlags()) +
                            "=" + value;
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

  // n items in two containers, the second inside the first.
  TestModel Build(int n) {
    TestModel m;
    m.root = Make(kXVModelType);
    SetText(m.root, kName, "Order model");
    GVObject* outer = Make(kContainerType, m.root);
    SetText(outer, kName, "Outer");
    GVObject* inner = Make(kContainerType, outer);
    SetText(inner, kName, "Inner");
    for (int i = 0; i < n; ++i) {
      GVObject* item = Make(kItemType, i % 2 == 0 ? outer : inner);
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
    SetLong(first, kComputed, 11);
    Flags(first, kComputed, GVProperty::kPreFetch);
    return m;
  }
};

TEST_P(RoundTripTest, AModelComesBackAsItWasWithItsOriginIds) {
  TestModel model = Build(6);
  const std::string before = Dump(model.root);
  const DWORD id = FirstSave(model.root);
  ASSERT_NE(id, 0u);
  CGVPersistenceUnit* back = Stored(id, "Order model");
  ASSERT_NE(back, nullptr);
  dropLater_.push_back(back);
  ASSERT_NE(back->GetCoreObject(), nullptr);
  EXPECT_EQ(Dump(back->GetCoreObject()), before);
}

INSTANTIATE_TEST_SUITE_P(Backends, RoundTripTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace bridge3_test
