// The provider's property collections and property iterators over a model
// object's property list: filters and masks, class ids and names, the bulk
// read into a caller's array, and the read rule of values.
#include <memory>
#include <string>
#include <vector>

#include "automation/autoapi/tests/provider_fixture.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/core/services.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_diagram.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_tree.h"

namespace Ulmec::test {
namespace {

using QuorbaProxy::OriginIdOf;
using QuorbaProxy::TypeCodeToClassId;
using UlmecProxy::IModelPropertyCollectionProxy;
using UlmecProxy::IModelPropertyIteratorProxy;
using UlmecProxy::ProxyException;
using PropertyContext =
    IModelPropertyCollectionProxy::CModelPropertyCollectionProxyConstructorContext;

// The number of the name property. Property numbers become class ids through TypeCodeToClassId,
// just as class codes do.
constexpr long kName = 147;

// The sample is opened in SetUp, so every test starts with an open session, its model and an
// activity to read properties from.
class PropertiesTest : public ProviderTest {
 protected:
  void SetUp() override {
    ProviderTest::SetUp();
    UlmecProxy::CreateSessionCollectionProxy(sessions_);
    units_ = Units();
    previousBoxes_ =
        pm::platform::InstallService(std::static_pointer_cast<pm::platform::MessageBoxService>(
            std::make_shared<pm::platform::HeadlessMessageBox>()));
    boxes_ = std::make_shared<pm::platform::ScriptedMessageBox>();
    tag_ = TagOf(units_->Add(Sample(), ""));
    auto context = sessions_->CreateSession();
    UlmecProxy::CreateSessionProxy(session_, sessions_.get(), context.get());
    session_->Open(tag_, 0, 0);
    // The scripted box takes over only after the open, so boxes_ records nothing but what the test
    // causes.
    pm::platform::InstallService(std::static_pointer_cast<pm::platform::MessageBoxService>(boxes_));
    model_ = Root().FindModel(tag_);
    // The first activity in child order is kept. The pointer stays null when there is none, so the
    // tests that use it assert on it first.
    for (ZQBase* child : model_->GetChildArray())
      if (!activity_ && child->GetObjectType() == ZQActivity::kClassId) activity_ = child;
  }
  void TearDown() override {
    pm::platform::InstallService(previousBoxes_);
    session_.Reset();
    units_.Reset();
    sessions_.Reset();
    ProviderTest::TearDown();
  }

  // A property collection of object made the way the COM side makes it:
  // collection, model object, then its properties.
  ProxyPtr<IModelPropertyCollectionProxy> Properties(ZQBase* object,
                                                     std::vector<PtUCClassId> classes = {},
                                                     long on = 0, long off = 1) {
    // The model object proxy is local and goes away on return, while the tests go on using the
    // collection made from it.
    ProxyPtr<UlmecProxy::IModelObjectProxy> o;
    const UlmecProxy::IModelObjectProxy::CModelObjectProxyConstructorContext oc(OriginIdOf(object));
    UlmecProxy::CreateModelObjectProxy(o, session_->GetModelObjects(), &oc);
    ProxyPtr<IModelPropertyCollectionProxy> p;
    const PropertyContext pc(OriginIdOf(object), std::move(classes), on, off);
    UlmecProxy::CreateModelPropertyCollectionProxy(p, o.get(), &pc);
    return p;
  }
  static std::vector<long> Walk(IModelPropertyCollectionProxy* c) {
    ProxyPtr<IModelPropertyIteratorProxy> it;
    UlmecProxy::CreateModelPropertyIteratorProxy(it, c);
    std::vector<long> ids;
    // Class ids are turned back into property numbers, so that the result compares directly with
    // List.
    for (it->First(); !it->IsDone(); it->Next())
      ids.push_back(QuorbaProxy::ClassIdToTypeCode(it->GetCurrentContext()->m_propertyClassId));
    return ids;
  }
  static std::vector<long> List(ZQBase* o) {
    // The object gives a bare array whose length is known only from GetValidPropertyCount; the
    // copy makes it comparable.
    return std::vector<long>(o->GetValidPropertyTypes(),
                             o->GetValidPropertyTypes() + o->GetValidPropertyCount());
  }
  static long Flags(long id) {
    // Flags depend on the property's data type alone, so two properties of the same type have the
    // same flags.
    return QuorbaProxy::CQuorbaProxy::GetPropertyFlags(ZQBase::GetPropertyDataType(id));
  }

  ProxyPtr<UlmecProxy::ISessionCollectionProxy> sessions_;
  ProxyPtr<UlmecProxy::IPUCollectionProxy> units_;
  ProxyPtr<UlmecProxy::ISessionProxy> session_;
  PtUCObjectId tag_;
  ZQModel* model_ = nullptr;
  ZQBase* activity_ = nullptr;
  std::shared_ptr<pm::platform::ScriptedMessageBox> boxes_;
  std::shared_ptr<pm::platform::MessageBoxService> previousBoxes_;
};

TEST_F(PropertiesTest, MasksClassNamesAndFiltersFollowThePropertyList) {
  ASSERT_NE(activity_, nullptr);
  auto p = Properties(activity_);
  const std::vector<long> list = List(activity_);
  ASSERT_FALSE(list.empty());
  // Counts the properties with flags 4, so that the test can tell whether both outcomes of the
  // mask checks were possible.
  int scalars = 0;
  for (long id : list) {
    const PtUCClassId cid = TypeCodeToClassId(id);
    EXPECT_TRUE(p->HasProperty(cid, 0, 1)) << id;
    // The second number is the off mask: 4 hides exactly the properties whose flags are 4, and
    // leaves the rest.
    EXPECT_EQ(p->HasProperty(cid, 0, 4), Flags(id) != 4) << id;
    // A property passes an on mask equal to its own flags; with flags 0 the mask demands nothing.
    EXPECT_EQ(p->HasProperty(cid, Flags(id), 1), true) << id;
    EXPECT_TRUE(p->IsApplicableClass(cid));
    EXPECT_TRUE(p->IsValidClass(cid, 99));
    EXPECT_EQ(p->GetClassName(cid), ZQBase::GetPropertyName(id));
    scalars += Flags(id) == 4;
  }
  EXPECT_GT(scalars, 0);
  EXPECT_FALSE(p->HasProperty(PtUCClassId(), 0, 1));
  EXPECT_FALSE(p->IsApplicableClass(PtUCClassId()));
  EXPECT_EQ(p->GetClassIdByName("Name"), TypeCodeToClassId(kName));
  EXPECT_EQ(p->GetClassIdByName("name"), PtUCClassId()) << "case counts";
  EXPECT_EQ(p->GetClassIdByName("No such property"), PtUCClassId());

  EXPECT_EQ(Walk(p.get()), list) << "no filter: the whole list in order";
  EXPECT_EQ(Walk(Properties(activity_, {TypeCodeToClassId(kName), TypeCodeToClassId(kName)}).get()),
            std::vector<long>{kName})
      << "named twice, yielded once";
  // These are gathered in list order because a filtered walk keeps the order of the property list.
  std::vector<long> scalarIds;
  for (long id : list)
    if (Flags(id) == 4) scalarIds.push_back(id);
  EXPECT_EQ(Walk(Properties(activity_, {}, 4, 1).get()), scalarIds);

  // An object whose class lacks the name: nothing.
  ZQBase* font = nullptr;
  // Takes the last child whose property list lacks the name; its class does not matter, only that
  // gap.
  for (ZQBase* child : model_->GetChildArray()) {
    const std::vector<long> l = List(child);
    if (std::find(l.begin(), l.end(), kName) == l.end()) font = child;
  }
  ASSERT_NE(font, nullptr);
  // The class list narrows what the object has and never adds to it: asking for a property the
  // object lacks gives an empty walk and no error.
  EXPECT_TRUE(Walk(Properties(font, {TypeCodeToClassId(kName)}).get()).empty());
  EXPECT_FALSE(Properties(font)->HasProperty(TypeCodeToClassId(kName), 0, 1));
}

TEST_F(PropertiesTest, AnIteratorOverAGoneObjectIsDoneButKeepsItsCount) {
  ASSERT_NE(activity_, nullptr);
  auto p = Properties(activity_);
  ProxyPtr<IModelPropertyIteratorProxy> it;
  UlmecProxy::CreateModelPropertyIteratorProxy(it, p.get());
  // The count is available before First and covers the whole property list of the object.
  const long count = it->GetCount();
  EXPECT_EQ(count, activity_->GetValidPropertyCount());
  ProxyPtr<IModelPropertyIteratorProxy> clone;
  it->Clone(clone);
  ASSERT_TRUE(clone);
  EXPECT_NE(clone.get(), it.get());
  EXPECT_EQ(clone->GetCount(), count);

  session_->Close();
  units_->Remove(tag_);
  it->First();
  EXPECT_TRUE(it->IsDone());
  // The count does not follow the object, so a caller that sized something by it must still test
  // IsDone before reading.
  EXPECT_EQ(it->GetCount(), count);
  EXPECT_EQ(p->GetClassName(TypeCodeToClassId(kName)), "");
  EXPECT_EQ(p->GetClassIdByName("Name"), PtUCClassId());
  SAFEARRAY* none = nullptr;
  // With the object gone the call returns false without throwing, and the caller's pointer stays
  // null, so there is nothing to destroy.
  EXPECT_FALSE(p->RetrieveProperties(&none));
  EXPECT_EQ(none, nullptr);
}

// Checks the layout of RetrieveProperties against the object's own values.
void ExpectLayout(ZQBase* object, SAFEARRAY* array, long& used) {
  // ASSERT needs a void function, so the number of filled elements goes back through used. The
  // elements are the property count, then for each property its id, a 0 and the number of its
  // values, and for each value its type followed by the value.
  VARIANT* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(array, reinterpret_cast<void**>(&data)), S_OK);
  long at = 0;
  const LONG* list = object->GetValidPropertyTypes();
  ASSERT_EQ(data[at].vt, VT_I4);
  EXPECT_EQ(data[at++].lVal, object->GetValidPropertyCount());
  for (LONG i = 0; i < object->GetValidPropertyCount(); ++i) {
    const long id = list[i];
    ASSERT_EQ(data[at].vt, VT_ARRAY | VT_UI1) << id;
    // A class id travels as 20 bytes: the 16 of a GUID and 4 for its number.
    EXPECT_EQ(data[at].parray->rgsabound[0].cElements, 20u);
    BYTE* bytes = static_cast<BYTE*>(data[at].parray->pvData);
    // The property number stands in the first four bytes, lowest byte first. For 1103 these are
    // 0x4F, 0x04, 0 and 0, that is 79 + 4 * 256; the other 16 bytes are 0.
    EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24, id);
    for (int b = 4; b < 20; ++b) EXPECT_EQ(bytes[b], 0) << id;
    ++at;
    EXPECT_EQ(data[at++].lVal, 0);
    const long values = QuorbaProxy::CQuorbaProxy::GetValueCount(object, id);
    EXPECT_EQ(data[at++].lVal, values) << id;
    const long t = ZQBase::GetPropertyDataType(id);
    for (long j = 0; j < values; ++j) {
      // The position goes in as a VT_I4 value id, so a property with several values, such as a
      // point, is read one value at a time.
      pm::com::Variant index;
      index.vt = VT_I4;
      index.lVal = j;
      ASSERT_EQ(data[at].vt, VT_I4);
      EXPECT_EQ(data[at++].lVal, QuorbaProxy::CQuorbaProxy::GetNativeValueType(t, index));
      pm::com::Variant expected;
      QuorbaProxy::CQuorbaProxy::ReadProperty(object, id, index, &expected);
      EXPECT_EQ(data[at].vt, expected.vt) << id;
      // Only numbers and text are compared by content; for other kinds the matching variant type
      // has to do.
      if (expected.vt == VT_I4) {
        EXPECT_EQ(data[at].lVal, expected.lVal);
      }
      if (expected.vt == VT_BSTR) {
        // Both reads made a string of their own, so the texts are compared and not the pointers.
        EXPECT_EQ(pm::com::BstrToText(data[at].bstrVal), pm::com::BstrToText(expected.bstrVal));
      }
      ++at;
    }
  }
  used = at;
  const long size = static_cast<long>(array->rgsabound[0].cElements);
  // An array larger than needed must be empty behind the last value, so that a reader does not
  // take leftovers for data.
  for (long k = at; k < size; ++k) EXPECT_EQ(data[k].vt, VT_EMPTY) << k;
  // Ends the lock taken by SafeArrayAccessData; a locked array cannot be destroyed by the caller.
  SafeArrayUnaccessData(array);
}

TEST_F(PropertiesTest, RetrievePropertiesLaysOutEveryPropertyAndGrowsOrRefusesCallersArrays) {
  ASSERT_NE(activity_, nullptr);
  auto p = Properties(activity_, {TypeCodeToClassId(kName)}, 4, 0);  // filters play no part
  // A null pointer asks the call to make the array, which then has exactly the needed size.
  SAFEARRAY* made = nullptr;
  ASSERT_TRUE(p->RetrieveProperties(&made));
  ASSERT_NE(made, nullptr);
  long needed = 0;
  ExpectLayout(activity_, made, needed);
  EXPECT_EQ(static_cast<long>(made->rgsabound[0].cElements), needed) << "exactly the size";
  SafeArrayDestroy(made);

  // Five elements are too few, so the array is replaced through the same pointer and grows to
  // twice the need: 30 needed elements would give 60.
  SAFEARRAY* small = SafeArrayCreateVector(VT_VARIANT, 0, 5);
  ASSERT_TRUE(p->RetrieveProperties(&small));
  long used = 0;
  ExpectLayout(activity_, small, used);
  EXPECT_EQ(static_cast<long>(small->rgsabound[0].cElements), 2 * needed);
  SafeArrayDestroy(small);

  // Two dimensions of three elements each. The layout is a single sequence, so such an array is
  // refused whatever its size.
  SAFEARRAYBOUND bounds[2] = {{3, 0}, {3, 0}};
  SAFEARRAY* square = SafeArrayCreate(VT_VARIANT, 2, bounds);
  HRESULT code = S_OK;
  try {
    p->RetrieveProperties(&square);
  } catch (const ProxyException& e) {
    code = e.GetCode();
    EXPECT_EQ(e.GetMessage(), "Failed to load a resource with 2076 id for error 0x8004081C");
  }
  EXPECT_EQ(code, ULMEC_TEVRO_SAFEARRAY);
  SafeArrayDestroy(square);

  SAFEARRAY* fixed = SafeArrayCreateVector(VT_VARIANT, 0, 3);
  fixed->fFeatures |= 0x0010;  // fixed size
  // The pointer is taken before the call and read again after it, which works because a refused
  // array keeps its storage.
  VARIANT* data = static_cast<VARIANT*>(fixed->pvData);
  data[0].vt = VT_I4;
  data[0].lVal = 42;
  code = S_OK;
  try {
    p->RetrieveProperties(&fixed);
  } catch (const ProxyException& e) {
    code = e.GetCode();
    EXPECT_NE(e.GetMessage().find("Properties"), std::string::npos) << e.GetMessage();
  }
  EXPECT_EQ(code, ULMEC_E_INVALIDARG);
  EXPECT_EQ(fixed->rgsabound[0].cElements, 3u);
  EXPECT_EQ(data[0].vt, VT_I4) << "nothing written into the short array";
  EXPECT_EQ(data[0].lVal, 42);
  // The flag was set by hand, so it is taken off again and the array is destroyed as the plain
  // vector it was created as.
  fixed->fFeatures &= static_cast<USHORT>(~0x0010);
  SafeArrayDestroy(fixed);

  EXPECT_TRUE(p->PopulateProperties(nullptr));
}

// The exact element lists for a class with one DT_long property (a
// palette) and one with one DT_POINT property (a node).
TEST_F(PropertiesTest, RetrievePropertiesOfALongAndOfAPointAreExact) {
  ZQBase* palette = CreateZQObject(model_, ZQPalette::kClassId, PtUCObjectId());
  ZQBase* diagram = CreateZQObject(model_, ZQDiagram::kClassId, PtUCObjectId());
  // A node is made under a diagram, so without the diagram there is nothing to create it in.
  ZQBase* node = diagram ? CreateZQObject(diagram, ZQNode::kClassId, PtUCObjectId()) : nullptr;
  ASSERT_NE(palette, nullptr);
  ASSERT_NE(node, nullptr);
  // The palette's number keeps the value the object interface gives it.
  pm::com::Variant number, none;
  ASSERT_TRUE(QuorbaProxy::CQuorbaProxy::ReadProperty(palette, 1061, none, &number));
  ASSERT_EQ(number.vt, VT_I4);
  uProp p = ZQNullValue();
  p.pt = POINT{6, 9};
  ASSERT_GE(node->SetProperty(1103, p), 0);

  struct Layout {
    ZQBase* object;
    long property;
    std::vector<long> numbers;  // every element after the class id, as VT_I4
  };
  // After the class id the palette has 0, one value, type 2 and the number itself. The node has 0,
  // two values, then type 2 with 6 and type 2 with 9, since a point is laid out as two numbers.
  for (const Layout& k :
       {Layout{palette, 1061, {0, 1, 2, number.lVal}}, Layout{node, 1103, {0, 2, 2, 6, 2, 9}}}) {
    SAFEARRAY* out = nullptr;
    ASSERT_TRUE(Properties(k.object)->RetrieveProperties(&out));
    // The 2 stands for the property count and the class id, so the palette's array has 6 elements
    // and the node's 8.
    ASSERT_EQ(out->rgsabound[0].cElements, 2 + k.numbers.size());
    VARIANT* data = static_cast<VARIANT*>(out->pvData);
    EXPECT_EQ(data[0].vt, VT_I4);
    EXPECT_EQ(data[0].lVal, 1);
    ASSERT_EQ(data[1].vt, VT_ARRAY | VT_UI1);
    const BYTE* bytes = static_cast<const BYTE*>(data[1].parray->pvData);
    // Two bytes are enough for these numbers: 1061 is 0x25 + 0x04 * 256.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, k.property);
    for (std::size_t i = 0; i < k.numbers.size(); ++i) {
      EXPECT_EQ(data[2 + i].vt, VT_I4) << k.property << " element " << 2 + i;
      EXPECT_EQ(data[2 + i].lVal, k.numbers[i]) << k.property << " element " << 2 + i;
    }
    SafeArrayDestroy(out);
  }
}

TEST_F(PropertiesTest, RemovingAPropertyNeedsATransaction) {
  ASSERT_NE(activity_, nullptr);
  auto p = Properties(activity_);
  // The refusal comes back as false, with code and text left in GetProxyError. AddObject and
  // DeleteObject on an object collection throw for the same cause.
  EXPECT_FALSE(p->RemoveProperty(TypeCodeToClassId(kName)));
  EXPECT_EQ(UlmecProxy::GetProxyError().code, ULMEC_E_SS_TRANSACTION);
  EXPECT_EQ(UlmecProxy::GetProxyError().text,
            "There is no transaction activated to modify model data.");
  EXPECT_TRUE(boxes_->Calls().empty()) << "the refusal is returned, not shown";
  EXPECT_EQ(QuorbaProxy::CQuorbaProxy::ReadName(activity_).empty(), false);
  pm::com::Variant id;
  ASSERT_TRUE(session_->BeginTransaction(&id));
  // The same call on the same collection now succeeds, so the open transaction alone made the
  // difference.
  EXPECT_TRUE(p->RemoveProperty(TypeCodeToClassId(kName)));
  EXPECT_TRUE(boxes_->Calls().empty());
}

TEST_F(PropertiesTest, TheReadRuleGivesTheOwnFormOrText) {
  ASSERT_NE(activity_, nullptr);
  const std::string name = QuorbaProxy::CQuorbaProxy::ReadName(activity_);
  ASSERT_FALSE(name.empty());
  // An empty variant as the value id means that no particular value of the property is asked for.
  pm::com::Variant empty, out;
  QuorbaProxy::ReadValue(activity_, kName, 17, empty, &out);
  ASSERT_EQ(out.vt, VT_BSTR);
  EXPECT_EQ(pm::com::BstrToText(out.bstrVal), name);
  // The variant still holds the string from the read above, so VT_EMPTY shows that the result is
  // reset even when there is no object to read.
  QuorbaProxy::ReadValue(nullptr, kName, 17, empty, &out);
  EXPECT_EQ(out.vt, VT_EMPTY) << "a gone object";
  // A text property asked as a number with no value id: its own form.
  QuorbaProxy::ReadValue(activity_, kName, 2, empty, &out);
  ASSERT_EQ(out.vt, VT_BSTR);
  EXPECT_EQ(pm::com::BstrToText(out.bstrVal), name);
}

}  // namespace
}  // namespace Ulmec::test
