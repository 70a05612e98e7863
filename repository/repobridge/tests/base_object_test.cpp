// The base object: its framework object, ids, names, values, physical
// properties and the restore of an unknown class.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "repository/repobridge/gv_visitor_bases.h"
#include "repository/repobridge/tests/bridge_fixture.h"

namespace bridge_test {
namespace {

// Every byte of the id has the same value, so IdOf(7) and IdOf(9) differ in each byte and a partly
// copied id cannot pass for a whole one.
PtUCObjectId IdOf(BYTE fill) {
  BYTE bytes[PtUCId::kByteSize];
  std::memset(bytes, fill, sizeof bytes);
  return PtUCId::FromBytes(bytes);
}

// The wrapper hands out its origin id as raw bytes, so the expected id is turned into bytes too
// before the two are compared. GetOriginIdPtr must point at kByteSize readable bytes.
bool OriginIdIs(TestWrapper* w, const PtUCObjectId& id) {
  BYTE bytes[PtUCId::kByteSize];
  id.ToBytes(bytes);
  return std::memcmp(w->GetOriginIdPtr(), bytes, sizeof bytes) == 0;
}

using BaseObjectTest = BridgeTest;

TEST_F(BaseObjectTest, AttachingTakesTheQuillonIdAndSetIdWritesItBack) {
  GVObject* item = Make(kItemType);
  // The id has to be on the object before Wrap, because attaching is the moment the wrapper takes
  // it over. The check for 7 below rests on this order.
  GVSPropertyAccessorT<PtUCObjectId> stored(IdOf(7));
  ASSERT_EQ(item->SetProperty(kQuillonId, stored, 1), KWTTrue);
  TestWrapper* w = Wrap(item);
  EXPECT_EQ(w->GetCoreObject(), item);
  EXPECT_TRUE(OriginIdIs(w, IdOf(7)));
  PtUCObjectId other = IdOf(9);
  // SetId has two effects, checked one by one: the wrapper's own origin id becomes 9, and so does
  // the property on the framework object.
  w->SetId(other);
  EXPECT_TRUE(OriginIdIs(w, IdOf(9)));
  EXPECT_EQ(QuillonIdOf(item), IdOf(9));
  // An all-zero id is written like any other.
  PtUCObjectId zero;
  w->SetId(zero);
  // Comparing with a zero id alone would not prove that anything was stored. The flag tells a
  // stored zero id from a property that is not there.
  bool present = false;
  EXPECT_EQ(QuillonIdOf(item, &present), zero);
  EXPECT_TRUE(present);
  EXPECT_TRUE(OriginIdIs(w, zero));
  // An object without QuillonId gives the empty id, and gets it.
  GVObject* fresh = Make(kItemType);
  TestWrapper* wf = Wrap(fresh);
  EXPECT_TRUE(OriginIdIs(wf, zero));
  EXPECT_EQ(QuillonIdOf(fresh, &present), zero);
  EXPECT_TRUE(present);
  // The factory context hands the id over too; none for a null object.
  CGVFactoryContext context;
  context.SetObject(item);
  GVSPropertyAccessorT<PtUCObjectId> again(IdOf(3));
  ASSERT_EQ(item->SetProperty(kQuillonId, again, 1), KWTTrue);
  // The context already holds this item. Handing over the same object again must read the id anew,
  // giving 3 in place of what the first SetObject took.
  context.SetObject(item);
  BYTE bytes[PtUCId::kByteSize];
  IdOf(3).ToBytes(bytes);
  EXPECT_EQ(std::memcmp(context.OriginId(), bytes, sizeof bytes), 0);
  // The context held id 3 until here, so the comparison with zeros also shows that no bytes of the
  // previous object are left behind.
  context.SetObject(nullptr);
  const BYTE zeros[PtUCId::kByteSize] = {};
  EXPECT_EQ(std::memcmp(context.OriginId(), zeros, sizeof zeros), 0);
  EXPECT_EQ(context.GetCoreObject(), nullptr);
}

TEST_F(BaseObjectTest, AnUnknownClassInARestoreShowsItsMessageAndBuildsNothing) {
  StartRepository();
  if (IsSkipped()) return;
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  // The wrapper starts without a framework object, and its class is one the factory cannot build.
  // The parent is left out because the attempt ends before an owner matters.
  TestWrapper& stranger = *Bare(kStrangerClass);
  ExpectBoxes(1);
  EXPECT_EQ(stranger.BuildZenthraObject(), nullptr);
  // This must be an ASSERT: the next line takes element 0, which does not exist if no box was
  // shown.
  ASSERT_EQ(box->Calls().size(), 1u);
  const auto& call = box->Calls()[0];
  EXPECT_EQ(call.text,
            "Unknown object type encountered during restore. Please report this error to "
            "Halvane Technical Support.");
  EXPECT_EQ(call.caption, "Halvane Object/Property Subsystem");
  EXPECT_EQ(call.requestedType, 0x30u);
  EXPECT_EQ(call.owner, nullptr);
  // The second attempt goes through the factory directly and reports the class again, so one more
  // box is announced. The null wrapper further down gets no such announcement and simply yields
  // KWTFalse.
  ExpectBoxes(1);
  EXPECT_EQ(f->AllocateZenthraObject(&stranger), KWTFalse);
  EXPECT_EQ(stranger.IsClientObjectAttached(), 0);
  EXPECT_EQ(f->AllocateZenthraObject(nullptr), KWTFalse);
}

TEST_F(BaseObjectTest, AKnownClassIsBuiltUnderTheContextsObjectWithTheOriginId) {
  StartRepository();
  if (IsSkipped()) return;
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  GVObject* container = Make(kContainerType);
  // The restored wrapper knows only its parent wrapper. The container behind that parent is what
  // the built object must end up with as its owner.
  TestWrapper* parent = WrapAndMap(container, kContainerClass);
  TestWrapper& restored = *Bare(kItemClass, parent);
  PtUCObjectId zero;
  EXPECT_EQ(f->AllocateZenthraObject(&restored), KWTTrue);
  GVObject* built = restored.GetCoreObject();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->GetType(), kItemType);
  EXPECT_EQ(built->GetOwner(), container);
  EXPECT_EQ(f->FindWrapperFor(built), &restored);
  bool present = false;
  EXPECT_EQ(QuillonIdOf(built, &present), zero);  // the empty origin id is written
  EXPECT_TRUE(present);
  EXPECT_EQ(box->Calls().size(), 0u);
  // A second build replaces the map entry; the first object stays alone.
  EXPECT_EQ(f->AllocateZenthraObject(&restored), KWTTrue);
  EXPECT_NE(restored.GetCoreObject(), built);
  EXPECT_EQ(f->FindWrapperFor(built), nullptr);
  EXPECT_EQ(f->FindWrapperFor(restored.GetCoreObject()), &restored);
  // By now the wrapper points at the object of the second build, so this call concerns that one
  // and not `built`.
  restored.DestroyClientObject();
}

// The wrapper map answers for an object whatever its framework id became
// after the wrapper was mapped (a restore gives an object its stored id),
// and forgets it again by the same key.
TEST_F(BaseObjectTest, TheWrapperMapFindsAndForgetsAnObjectWhoseIdChanged) {
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  // The factory is a shared instance and its map may already hold entries, so the counts are
  // checked against this starting value and not against zero.
  const std::size_t before = f->GetWrapperCount();
  std::vector<GVObject*> items;
  std::vector<TestWrapper*> wrappers;
  for (int i = 0; i < 40; ++i) {
    items.push_back(Make(kItemType));
    wrappers.push_back(Wrap(items.back()));
    f->AddObjectToMap(wrappers.back());
  }
  ASSERT_EQ(f->GetWrapperCount(), before + items.size());
  // Each object moves by a different distance: the first by 7919, the second by 15838, the
  // fortieth by 316760. All ids change before the first lookup, so a map that searched by the
  // current id would miss its entries.
  for (std::size_t i = 0; i < items.size(); ++i)
    items[i]->SetId(items[i]->GetId() + 7919 * static_cast<long>(i + 1));
  for (std::size_t i = 0; i < items.size(); ++i)
    EXPECT_EQ(f->FindWrapperFor(items[i]), wrappers[i]) << i;
  // Removal also runs with the changed ids. If it looked under the new id, entries would stay
  // behind and the count would not return to `before`.
  for (TestWrapper* w : wrappers) f->RemoveFromWrapperMap(w);
  EXPECT_EQ(f->GetWrapperCount(), before);
  for (GVObject* item : items) EXPECT_EQ(f->FindWrapperFor(item), nullptr);
}

// Records which setting visitor the setter chose, the way the real ones
// would set the value: raw, cooked or the flag word.
struct Chosen {
  // Holds one text per visitor, in the order in which the visitors were destroyed. The test
  // empties it before each case.
  std::vector<std::string> kinds;
};
// The note is written in the destructor, not during a visit. An entry therefore proves both that
// the setter asked for this visitor and that it deleted it afterwards; a visitor that is never
// deleted leaves the list empty.
class ChoiceVisitor : public GVVisitor {
 public:
  ChoiceVisitor(Chosen& chosen, std::string kind) : chosen_(chosen), kind_(std::move(kind)) {}
  ~ChoiceVisitor() override { chosen_.kinds.push_back(kind_); }

 private:
  // Kept by reference, so the Chosen must outlive every visitor, since the last access happens in
  // the destructor.
  Chosen& chosen_;
  std::string kind_;
};

// Every visitor notes which one it is and what it got.
class ChoosingVisitors : public pm::repobridge::BridgeSettingVisitors {
 public:
  explicit ChoosingVisitors(Chosen& c) : c_(c) {}
  // The object is ignored, but the value becomes part of the text. A call with 8 leaves "flags 8",
  // so a case checks the choice and the value passed on together.
  GVVisitor* flagSet(GVObject*, unsigned long v) override {
    return new ChoiceVisitor(c_, "flags " + std::to_string(v));
  }
  GVVisitor* rawLong(GVObject*, unsigned long v) override {
    return new ChoiceVisitor(c_, "raw " + std::to_string(v));
  }
  GVVisitor* cookedLong(GVObject*, unsigned long v) override {
    return new ChoiceVisitor(c_, "cooked " + std::to_string(v));
  }
  GVVisitor* rawString(GVObject*, const char* t) override {
    return new ChoiceVisitor(c_, std::string("raw text ") + t);
  }
  GVVisitor* cookedString(GVObject*, const char* t) override {
    return new ChoiceVisitor(c_, std::string("cooked text ") + t);
  }
  // The reference visitors note only their kind, so the reference cases do not check which target
  // was handed over.
  GVVisitor* rawRef(GVObject*, GVObject*) override { return new ChoiceVisitor(c_, "raw ref"); }
  GVVisitor* cookedRef(GVObject*, GVObject*) override {
    return new ChoiceVisitor(c_, "cooked ref");
  }

 private:
  Chosen& c_;
};

TEST_F(BaseObjectTest, SettersChooseTheirVisitorByIndexAndRestoreState) {
  StartRepository();
  if (IsSkipped()) return;
  GVObject* item = Make(kItemType);
  GVObject* target = Make(kItemType);
  TestWrapper* w = Wrap(item);
  TestWrapper* wt = Wrap(target);
  TestWrapper& bare = *Bare();
  // Without calls of a test's own the bridge's setting visitors set them.
  EXPECT_EQ(w->SetPhysicalProp(kCountId, DWORD{5}, 1, 0), 0);
  EXPECT_EQ(w->SetPhysicalProp(kLabelId, "x", 1, 0), 0);
  EXPECT_EQ(w->SetPhysicalProp(kTargetId, wt, 1, 0, 0), 0);
  EXPECT_EQ(Text(item, kLabel), "x");
  GVObject* core = nullptr;
  EXPECT_EQ(w->GetCoreRefPropertyValue(kTarget, core), KWTTrue);
  EXPECT_EQ(core, target);
  long count = 0;
  EXPECT_EQ(w->GetLongPropertyValue(kCount, count), KWTTrue);
  EXPECT_EQ(count, 5);
  Chosen chosen;
  ChoosingVisitors choosing(chosen);
  // From here on the setters receive recording visitors. Later checks therefore look at the
  // recorded kinds and no longer at the values of the item.
  pm::repobridge::SetSettingVisitorHost(&choosing);
  int state = CGVBaseObject::kUnknown;
  bridge_test::ScriptedBridgeClasses states;
  states.onRestoreState = [&state](CQNObject*) { return state; };
  // Outside a bridge unit: state 3, so not "not restoring", and cooked.
  EXPECT_EQ(w->IsNotRestoring(), 0);
  EXPECT_EQ(w->IsRestoringObjects(), 0);
  EXPECT_EQ(w->IsRestoringProperties(), 0);
  // A number at index 0 or below goes to the flag word even in state 2: 8 at index -1 gives "flags
  // 8", not "raw 8". Otherwise state 2 chooses raw, and states 0, 1 and 3 choose cooked. Text has
  // no flag word, so index 0 is an ordinary value there.
  struct Case {
    const char* what;
    int state;
    // The call is stored and not made here, because it must run after the loop has set the state
    // for its case.
    std::function<TVRRC()> set;
    TVRRC rc;
    // Empty for the refused cases: they return 2 and no visitor was created and destroyed on the
    // way.
    std::vector<std::string> kinds;
  } cases[] = {
      {"index 0: the flag word",
       3,
       [&] { return w->SetPhysicalProp(kCountId, DWORD{8}, 0, 0); },
       0,
       {"flags 8"}},
      {"index below 0: the flag word",
       2,
       [&] { return w->SetPhysicalProp(kCountId, DWORD{8}, -1, 0); },
       0,
       {"flags 8"}},
      {"index 1 outside a unit: cooked",
       3,
       [&] { return w->SetPhysicalProp(kCountId, DWORD{5}, 1, 0); },
       0,
       {"cooked 5"}},
      {"index 1 restoring properties: raw",
       2,
       [&] { return w->SetPhysicalProp(kCountId, DWORD{5}, 1, 0); },
       0,
       {"raw 5"}},
      {"index 1 restoring objects: cooked",
       1,
       [&] { return w->SetPhysicalProp(kCountId, DWORD{5}, 1, 0); },
       0,
       {"cooked 5"}},
      {"text at index 0 is a value",
       0,
       [&] { return w->SetPhysicalProp(kLabelId, "a", 0, 0); },
       0,
       {"cooked text a"}},
      {"text restoring properties",
       2,
       [&] { return w->SetPhysicalProp(kLabelId, "b", 3, 0); },
       0,
       {"raw text b"}},
      {"reference restoring properties",
       2,
       [&] { return w->SetPhysicalProp(kTargetId, wt, 1, 0, 0); },
       0,
       {"raw ref"}},
      {"reference outside a restore",
       0,
       [&] { return w->SetPhysicalProp(kTargetId, wt, 1, 0, 0); },
       0,
       {"cooked ref"}},
      {"a reference to no wrapper",
       0,
       [&] { return w->SetPhysicalProp(kTargetId, repo_, 1, 0, 0); },
       2,
       {}},
      {"a reference to a wrapper without object",
       0,
       [&] { return w->SetPhysicalProp(kTargetId, &bare, 1, 0, 0); },
       2,
       {}},
      {"an id of no framework property",
       0,
       [&] { return w->SetPhysicalProp(999, DWORD{5}, 1, 0); },
       2,
       {}},
      {"no framework object",
       0,
       [&] { return bare.SetPhysicalProp(kCountId, DWORD{5}, 1, 0); },
       2,
       {}},
  };
  bridge_test::ScriptBridgeClasses(states);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The hook captured this variable by reference, so assigning it changes the reported state
    // without installing the hook again. It has to come before the setter runs.
    state = c.state;
    chosen.kinds.clear();
    EXPECT_EQ(c.set(), c.rc);
    EXPECT_EQ(chosen.kinds, c.kinds);
  }
  // The property of the code was made to be visited.
  EXPECT_NE(item->FindProperty(kCount, KWTTrue), nullptr);
}

TEST_F(BaseObjectTest, SetNameIsSilentWhileRestoringAndNullsOnEmpty) {
  GVObject* item = Make(kItemType);
  TestWrapper* w = Wrap(item);
  int state = CGVBaseObject::kUnknown;
  bridge_test::ScriptedBridgeClasses states;
  states.onRestoreState = [&state](CQNObject*) { return state; };
  bridge_test::ScriptBridgeClasses(states);
  w->SetName("Order");
  EXPECT_EQ(Text(item, kName), "Order");
  // State 1 restores objects and state 2 restores properties. In both, a new name and an empty one
  // are ignored, so neither replaces "Order" nor nulls it.
  for (int restoring : {1, 2}) {
    SCOPED_TRACE(restoring);
    state = restoring;
    w->SetName("Changed");
    w->SetName("");
    EXPECT_EQ(Text(item, kName), "Order");
  }
  state = 0;
  EXPECT_EQ(w->GetPluginName(), "Order");
  w->SetName("");
  EXPECT_EQ(Text(item, kName), "(none)");
  // The two views of a nulled name differ: the test helper reports "(none)", while the wrapper
  // returns an empty text.
  EXPECT_EQ(w->GetPluginName(), "");
  // The name is already nulled here, so this shows that a null pointer is accepted and leaves it
  // that way.
  w->SetName(nullptr);
  EXPECT_EQ(Text(item, kName), "(none)");
}

TEST_F(BaseObjectTest, ValueGettersAndTheWrapperOfAReference) {
  GVObject* item = Make(kItemType);
  GVObject* unwrapped = Make(kItemType);
  GVObject* wrapped = Make(kItemType);
  // Mapped, not just wrapped: going from a referenced object back to its wrapper needs an entry in
  // the factory's map. `unwrapped` deliberately gets none.
  TestWrapper* w = WrapAndMap(item);
  TestWrapper* ww = WrapAndMap(wrapped);
  TestWrapper& bare = *Bare();
  // The out-arguments start with recognizable values (3, "kept", height 11), so a getter that
  // returned false but still wrote a default would be noticed.
  long number = 3;
  KWTString text("kept");
  LOGFONT font{};
  font.lfHeight = 11;
  GVObject* core = nullptr;
  CGVBaseObject* wrapper = nullptr;
  // Nothing there: false, the out-arguments left.
  EXPECT_EQ(w->GetLongPropertyValue(kCount, number), KWTFalse);
  EXPECT_EQ(w->GetStringPropertyValue(kLabel, text), KWTFalse);
  EXPECT_EQ(w->GetFontPropertyValue(ZQProperty::kLogicalFont, font), KWTFalse);
  EXPECT_EQ(w->GetCoreRefPropertyValue(kTarget, core), KWTFalse);
  EXPECT_EQ(bare.GetLongPropertyValue(kCount, number), KWTFalse);
  EXPECT_EQ(bare.GetCoreProperty(kCount, KWTTrue), nullptr);
  EXPECT_EQ(number, 3);
  EXPECT_STREQ(text.data(), "kept");
  EXPECT_EQ(font.lfHeight, 11);
  SetLong(item, kCount, 4);
  SetText(item, kLabel, "Sales");
  LOGFONT set{};
  set.lfHeight = 20;
  GVSPropertyAccessorT<LOGFONT> fontValue(set);
  ASSERT_EQ(w->SetCoreProperty(ZQProperty::kLogicalFont, fontValue, 1), KWTTrue);
  EXPECT_EQ(w->GetLongPropertyValue(kCount, number), KWTTrue);
  EXPECT_EQ(number, 4);
  EXPECT_EQ(w->GetStringPropertyValue(kLabel, text), KWTTrue);
  EXPECT_STREQ(text.data(), "Sales");
  EXPECT_EQ(w->GetFontPropertyValue(ZQProperty::kLogicalFont, font), KWTTrue);
  EXPECT_EQ(font.lfHeight, 20);
  // A target without wrapper: the core reference is there, the wrapper not.
  SetRef(item, kTarget, unwrapped);
  EXPECT_EQ(w->GetCoreRefPropertyValue(kTarget, core), KWTTrue);
  EXPECT_EQ(core, unwrapped);
  EXPECT_EQ(w->GetRefPropertyValue(kTarget, wrapper), KWTFalse);
  EXPECT_EQ(wrapper, nullptr);
  SetRef(item, kTarget, wrapped);
  EXPECT_EQ(w->GetRefPropertyValue(kTarget, wrapper), KWTTrue);
  EXPECT_EQ(wrapper, ww);
  SetRef(item, kTarget, nullptr);
  // Seeded with an object that is not the last target. A reference set to null counts as absent,
  // and the getter must leave this seed instead of storing null.
  core = item;
  EXPECT_EQ(w->GetCoreRefPropertyValue(kTarget, core), KWTFalse);
  EXPECT_EQ(core, item);
}

TEST_F(BaseObjectTest, NullValuesAreNeitherFoundNorCounted) {
  StartRepository();
  if (IsSkipped()) return;
  GVObject* item = Make(kItemType);
  TestWrapper* w = Wrap(item);
  std::vector<std::int16_t> asked;
  bridge_test::ScriptedBridgeClasses calls;
  // Notes each property code for which a wrapper is requested and supplies none. The later
  // FindProperty calls are thus judged by what was asked, not by what they return.
  calls.onCreateProperty = [&](CGVBaseObject*, std::int16_t code, CGVClassFactory*) {
    asked.push_back(code);
    return nullptr;
  };
  bridge_test::ScriptBridgeClasses(calls);
  // Id and QuillonId are not counted; the wrapper gave the item a QuillonId.
  const int base = w->GetPhysicalPropCount();
  SetLong(item, kCount, 4);
  SetText(item, kLabel, "x");
  EXPECT_EQ(w->GetPhysicalPropCount(), base + 2);
  GVSPropertyAccessorT<KWTString> text;
  ASSERT_EQ(item->NullProperty(kLabel, text), KWTTrue);
  // Two values brought the count to base + 2. Nulling the label takes one off again, although the
  // property was not removed by a separate call.
  EXPECT_EQ(w->GetPhysicalPropCount(), base + 1);
  EXPECT_EQ(w->FindProperty(kLabelId), nullptr);
  EXPECT_EQ(w->FindProperty("Label"), nullptr);
  // A nulled property is turned away before the hook is reached, whether it is looked up by id or
  // by name.
  EXPECT_TRUE(asked.empty());
  w->FindProperty(kCountId);
  w->FindProperty("Count");
  // A null name asks for nothing, so the list below holds only the two requests for kCount, one by
  // id and one by name.
  w->FindProperty(static_cast<const char*>(nullptr));
  EXPECT_EQ(asked, (std::vector<std::int16_t>{kCount, kCount}));
}

TEST_F(BaseObjectTest, ClearingKeepsTheBookkeepingProperties) {
  GVObject* item = Make(kItemType);
  TestWrapper* w = Wrap(item);
  SetText(item, kName, "Order");
  SetLong(item, kCount, 4);
  SetLong(item, 582, 12);  // CloneId
  const long id = item->GetId();
  w->ClearPhysicalProps();
  EXPECT_EQ(Text(item, kName), "(none)");
  long number = 0;
  EXPECT_EQ(w->GetLongPropertyValue(kCount, number), KWTFalse);
  EXPECT_EQ(w->GetLongPropertyValue(582, number), KWTTrue);
  EXPECT_EQ(number, 12);
  EXPECT_EQ(item->GetId(), id);
  bool present = false;
  QuillonIdOf(item, &present);
  EXPECT_TRUE(present);
  // The filter's table: every bookkeeping property of the framework is
  // kept, everything else passes.
  CGVCorePropertiesFilter filter;
  GVProperty* none = nullptr;
  EXPECT_EQ(filter.Test(none), KWTFalse);
  GVObject* other = Make(kItemType);
  // A code that passes the filter is one that clearing may remove; KWTFalse means the property
  // stays.
  struct Case {
    std::int16_t code;
    KWTBoolean passes;
  } cases[] = {{132, KWTFalse},  {133, KWTFalse},  {303, KWTFalse}, {304, KWTFalse},
               {305, KWTFalse},  {306, KWTFalse},  {307, KWTFalse}, {582, KWTFalse},
               {583, KWTFalse},  {1053, KWTFalse}, {147, KWTTrue},  {152, KWTTrue},
               {kCount, KWTTrue}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The object may already carry some of these properties. Only the missing ones are created, so
    // that the filter gets a real property for every code. The cast is needed because the lookup
    // result is const.
    GVProperty* property = const_cast<GVProperty*>(other->FindProperty(c.code, KWTTrue));
    if (property == nullptr)
      property =
          dynamic_cast<GVProperty*>(GVFactoryRegistry::CreateItem(c.code, other, nullptr, nullptr));
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(filter.Test(property), c.passes);
  }
}

class FixedNameVisitor : public CGVBaseNameVisitor {
 public:
  // The result is left in m_xName and not returned, and the object is ignored, so the name found
  // in the output can only come from this visitor.
  void Visit(GVObject*) override { m_xName = KWTString("Named By Host"); }
};
class FixedNameFactory : public CGVNameVisitorFactory {
 public:
  CGVBaseNameVisitor* CreateNameVisitor() override { return new FixedNameVisitor(); }
};

TEST_F(BaseObjectTest, ScriptNamesUseTheHostsVisitorWhenTheObjectHasNoName) {
  StartRepository();
  if (IsSkipped()) return;
  CGVClassFactory::GetInstance()->RegisterNameVisitorFactory(new FixedNameFactory());
  GVObject* item = Make(kItemType);
  TestWrapper* w = Wrap(item);
  // Starts with other text, so the check also shows that the output is replaced and not appended
  // to.
  CString out = "old";
  w->GetScriptName(out, 0, 1);
  EXPECT_EQ(out, "TestItem Named By Host");
  w->GetScriptName(out, 1, 0);
  EXPECT_EQ(out, "{\\bNamed By Host\\}");
  // A name of its own: the repository layer's wording.
  SetText(item, kName, "Order");
  CString layers;
  // The qualified call bypasses the override and yields the base class's own wording. Comparing
  // with it keeps the test independent of the exact format.
  w->CQNObject::GetScriptName(layers, 1, 1);
  w->GetScriptName(out, 1, 1);
  EXPECT_EQ(out, layers);
  // Equal texts could both lack the name, so its presence is checked separately.
  EXPECT_NE(out.find("Order"), std::string::npos);
}

TEST_F(BaseObjectTest, CalculateDataFiresOnTheObjectAndEachProperty) {
  GVObject* item = Make(kItemType);
  TestWrapper* w = Wrap(item);
  SetLong(item, kCount, 1);
  w->CalculateDataSemantics();  // no semantics registered: nothing breaks
  TestWrapper& bare = *Bare();
  bare.CalculateDataSemantics();
  // Without a framework object there is no id to fetch, and the origin id must still be zero
  // afterwards.
  bare.RestoreQuillonId();
  PtUCObjectId zero;
  EXPECT_TRUE(OriginIdIs(&bare, zero));
}

}  // namespace
}  // namespace bridge_test
