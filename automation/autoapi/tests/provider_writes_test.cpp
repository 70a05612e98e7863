// Writing and removing property values through the provider's property
// objects over the rich sample model: one table of writes over an object of
// each data type, each read back; the error record of a refused write; and
// the way a write takes through rollback, commit, save and reopening.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "automation/autoapi/apiobjects/arguments.h"
#include "automation/autoapi/apiobjects/ulmec_codes.h"
#include "automation/autoapi/tests/provider_fixture.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/core/services.h"
#include "procdata/core/heap.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace Ulmec::test {
namespace {

using QuorbaProxy::CQuorbaProxy;
using QuorbaProxy::OriginIdOf;
using QuorbaProxy::TypeCodeToClassId;
using UlmecProxy::IModelPropertyProxy;
using Variant = pm::com::Variant;

// Writes and removes property values through proxies and compares what each property then reads,
// turned into short text by Render. The fixture writes a sample model to a file and opens it; Find
// picks an object and property by data type, and Property builds the proxies down to it. Proxy
// writes succeed only between Begin and the end of that transaction, and one test checks the
// refusal without it. Other tests call the value builder or the list splitter directly and leave
// the model alone. The last one follows written values through rollback, commit, save and
// reopening.
constexpr long kDefault = 17;

Variant S(const std::string& text) { return Variant(std::string_view{text}); }
Variant I4(long n) { return Variant(static_cast<LONG>(n)); }
Variant R8(double d) { return Variant(d); }
Variant None() { return Variant(); }
// T must be the C type that belongs to vt, because SafeArrayPutElement copies as many bytes as the
// array's element type has from the address it is given. SHORT goes with VT_I2 and LONG with
// VT_I4.
template <class T>
Variant Array(VARTYPE vt, std::vector<T> items) {
  Variant v;
  SAFEARRAY* a = SafeArrayCreateVector(vt, 0, static_cast<ULONG>(items.size()));
  for (LONG i = 0; i < static_cast<LONG>(items.size()); ++i) {
    LONG at = i;
    SafeArrayPutElement(a, &at, &items[i]);
  }
  v.vt = static_cast<VARTYPE>(VT_ARRAY | vt);
  v.parray = a;
  return v;
}
Variant I2s(std::vector<SHORT> items) { return Array(VT_I2, std::move(items)); }
Variant I4s(std::vector<LONG> items) { return Array(VT_I4, std::move(items)); }
// Midnight of the given day; DateFromParts writes the result straight into the variant's date
// field.
Variant Date(int y, int m, int d) {
  Variant v;
  v.vt = VT_DATE;
  pm::com::DateFromParts(y, m, d, 0, 0, 0, v.date);
  return v;
}
// The id arrives as a BSTR that this function must free, so the text is copied out first.
std::string IdText(const PtUCId& id) {
  BSTR b = Ulmec::ObjectIdToText(id);
  std::string out = pm::com::BstrToText(b);
  SysFreeString(b);
  return out;
}

// A VARIANT as a short text: arrays as [a,b], a character 0 as \0.
std::string Render(const VARIANT& v) {
  char buf[64];
  switch (v.vt) {
    case VT_EMPTY:
      return "empty";
    case VT_ERROR:
      return "error";
    case VT_I2:
      return std::to_string(v.iVal);
    case VT_I4:
      return std::to_string(v.lVal);
    case VT_UI1:
      return std::to_string(v.bVal);
    case VT_R8:
      // %g drops trailing zeros, so 25.0 reads "25" and the tables can spell doubles like
      // integers.
      std::snprintf(buf, sizeof buf, "%g", v.dblVal);
      return buf;
    case VT_BOOL:
      return v.boolVal ? "true" : "false";
    case VT_DATE: {
      int y, m, d, hh, mm, ss;
      if (!pm::com::PartsFromDate(v.date, y, m, d, hh, mm, ss)) return "no date";
      return std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
    }
    case VT_BSTR: {
      std::string out;
      // A zero character is spelled out, since it would otherwise be invisible in a failure
      // message.
      for (char c : pm::com::BstrToText(v.bstrVal)) out += c ? std::string(1, c) : "\\0";
      return out;
    }
    default:
      break;
  }
  // Any other type that is no array, or an array variant without an array, shows its type number.
  if (!(v.vt & VT_ARRAY) || !v.parray) return "<" + std::to_string(v.vt) + ">";
  std::string out = "[";
  // These bounds describe an empty range, so an array without elements renders as "[]".
  LONG lo = 0, hi = -1;
  SafeArrayGetLBound(v.parray, 1, &lo);
  SafeArrayGetUBound(v.parray, 1, &hi);
  // Two dimensions are taken to mean a vector of points: the first index picks the point, the
  // second is 0 for x and 1 for y. The elements must be LONGs, as they are read into LONG
  // variables.
  const bool points = SafeArrayGetDim(v.parray) == 2;
  for (LONG i = lo; i <= hi; ++i) {
    if (i > lo) out += ",";
    Variant e;
    if (points) {
      LONG x = 0, y = 0, at[2] = {i, 0};
      SafeArrayGetElement(v.parray, at, &x);
      at[1] = 1;
      SafeArrayGetElement(v.parray, at, &y);
      out += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
      continue;
    }
    // The type is set before the element is fetched so that the variant describes what is about to
    // be put into it.
    e.vt = v.vt & VT_TYPEMASK;
    LONG at = i;
    // For strings the array hands out a copy, which goes into bstrVal. The other members of the
    // union share one address, so lVal serves for every simple element type.
    SafeArrayGetElement(
        v.parray, &at,
        e.vt == VT_BSTR ? static_cast<void*>(&e.bstrVal) : static_cast<void*>(&e.lVal));
    // Strings are quoted so that item borders stay visible: ["a,b","c"] has two items, while
    // [a,b,c] could be read as three.
    out += e.vt == VT_BSTR ? "\"" + Render(e) + "\"" : Render(e);
  }
  return out + "]";
}

// The parent comes before its children, so entry 0 is the object the walk started from and entry 1
// is its first child.
void Collect(ZQBase* object, std::vector<ZQBase*>& out) {
  out.push_back(object);
  if (auto* c = dynamic_cast<ZQChildren*>(object))
    for (ZQBase* child : c->GetChildArray()) Collect(child, out);
}

// The object is null when nothing matched. The pointer is good only as long as the model is not
// rebuilt, so longer tests keep the object's id instead.
struct Found {
  ZQBase* object = nullptr;
  long property = 0;
};

// One opened sample model per test, with the path kept so that a test can close the model and open
// the same file again.
class WritesTest : public ProviderTest {
 protected:
  void SetUp() override {
    ProviderTest::SetUp();
    UlmecProxy::CreateSessionCollectionProxy(sessions_);
    units_ = Units();
    // A headless box stands in while the sample is written and opened. The replaced service is
    // kept for TearDown to restore.
    previousBoxes_ =
        pm::platform::InstallService(std::static_pointer_cast<pm::platform::MessageBoxService>(
            std::make_shared<pm::platform::HeadlessMessageBox>()));
    boxes_ = std::make_shared<pm::platform::ScriptedMessageBox>();
    path_ = (pm::test::TempDir() / "rich_writes.xv1").string();
    EXPECT_EQ(NGInit1(), 1);
    EXPECT_TRUE(pm::samples::WriteRichSampleModel(path_));
    NGUnInit1();
    gp_cm = nullptr;
    Open();
    // The recording box goes in after Open, so the calls it lists come from the test body alone.
    pm::platform::InstallService(std::static_pointer_cast<pm::platform::MessageBoxService>(boxes_));
  }
  // Puts the message box service back and lets go of the proxies, the session first and the
  // collection it came from last, before the base fixture ends.
  void TearDown() override {
    pm::platform::InstallService(previousBoxes_);
    session_.Reset();
    units_.Reset();
    sessions_.Reset();
    ProviderTest::TearDown();
  }
  // Used by SetUp and again for reopening, hence the reset of the old session first. It also
  // replaces tag_, so whatever was looked up with the former tag must be fetched again.
  void Open() {
    session_.Reset();
    tag_ = TagOf(units_->Add(path_, ""));
    auto context = sessions_->CreateSession();
    UlmecProxy::CreateSessionProxy(session_, sessions_.get(), context.get());
    session_->Open(tag_, 0, 0);
  }
  // Walks the tree afresh on each call, because a commit builds the model anew and a stored list
  // would then point at the old objects.
  std::vector<ZQBase*> Objects() {
    std::vector<ZQBase*> objects;
    Collect(Root().FindModel(tag_), objects);
    return objects;
  }
  // The first listed property of the data type, other than the identities.
  Found Find(long dataType, long property = 0) {
    for (ZQBase* o : Objects()) {
      const LONG* list = o->GetValidPropertyTypes();
      // The list may be null for an object without properties. A property of 0 accepts any one of
      // the data type; another number asks for exactly that property.
      for (LONG i = 0; list && i < o->GetValidPropertyCount(); ++i)
        if (ZQBase::GetPropertyDataType(list[i]) == dataType && list[i] != 93 && list[i] != 132 &&
            (property == 0 || list[i] == property))
          return {o, list[i]};
    }
    return {};
  }
  // A property made as the COM side makes it: the object, its property
  // collection, then the property through its factory.
  ProxyPtr<IModelPropertyProxy> Property(const PtUCObjectId& id, long property) {
    ProxyPtr<UlmecProxy::IModelObjectProxy> o;
    const UlmecProxy::IModelObjectProxy::CModelObjectProxyConstructorContext oc(id);
    UlmecProxy::CreateModelObjectProxy(o, session_->GetModelObjects(), &oc);
    ProxyPtr<UlmecProxy::IModelPropertyCollectionProxy> pc;
    const UlmecProxy::IModelPropertyCollectionProxy::CModelPropertyCollectionProxyConstructorContext
        pcc(id, {}, 0, 1);
    UlmecProxy::CreateModelPropertyCollectionProxy(pc, o.get(), &pcc);
    ProxyPtr<IModelPropertyProxy> p;
    const IModelPropertyProxy::CModelPropertyProxyConstructorContext ppc(
        id, TypeCodeToClassId(property));
    // Made by the factory, so the test works with the interface and not the implementation class.
    // The object and class ids in the context take the place of a separate Init call.
    UlmecProxy::CreateModelPropertyProxy(p, pc.get(), &ppc);
    return p;
  }
  // Reads the id from the object, which must therefore still be alive. After a commit or a
  // reopening use the overload that takes an id.
  ProxyPtr<IModelPropertyProxy> Property(const Found& f) {
    return Property(OriginIdOf(f.object), f.property);
  }
  // Asks for the value in its own type, so the text also shows how the property stores it:
  // [1,2,3,4] for a rectangle, but "12" for a name.
  static std::string Read(IModelPropertyProxy* p, const VARIANT& id) {
    Variant out;
    p->GetValue(kDefault, id, &out);
    return Render(out);
  }
  // The variant identifies the transaction, and RollbackTransaction and CommitTransaction need it
  // back.
  Variant Begin() {
    Variant tx;
    EXPECT_TRUE(session_->BeginTransaction(&tx));
    return tx;
  }

  ProxyPtr<UlmecProxy::ISessionCollectionProxy> sessions_;
  ProxyPtr<UlmecProxy::IPUCollectionProxy> units_;
  ProxyPtr<UlmecProxy::ISessionProxy> session_;
  PtUCObjectId tag_;
  std::string path_;
  std::shared_ptr<pm::platform::ScriptedMessageBox> boxes_;
  std::shared_ptr<pm::platform::MessageBoxService> previousBoxes_;
};

// One write: a value (with its value id) and what the property reads after
// it (with readId), "=" for "as before". remove: RemoveValue of the id.
struct Write {
  const char* what;
  Variant id;
  Variant value;
  // What SetValue or RemoveValue must return.
  bool ok;
  std::string expect;
  // Empty reads the whole property. The font rows set it to read a single member, such as
  // lfWeight.
  Variant readId = None();
  bool remove = false;
};

// The rows of a group run in order on one property, so each starts from the value the row before
// it left. Moving or dropping a row changes what later rows must expect.
TEST_F(WritesTest, EveryDataTypeConvertsWhatItCanAndRefusesTheRestLeavingTheValue) {
  // The id of a real object of this model, so that a reference to it can be accepted.
  const std::string otherId = IdText(OriginIdOf(Objects()[1]));
  const std::string nullId = IdText(PtUCObjectId());
  // A LOGFONT face name has room for 32 characters with the closing zero, so 40 cannot fit.
  const std::string longName(40, 'F');
  // Properties whose objects take any value of the type where the first
  // one found limits its values.
  struct Group {
    long dataType;
    std::vector<Write> writes;
    // 0 takes the first property of the data type; a group names another where that one limits its
    // values.
    long property = 0;
  };
  // In the long array group, index 3 equals the count of [10,20,30] and appends, while 5 would
  // leave a gap and is refused. Text "1" works as an index and gives [10,44,30]; removing 0 leaves
  // [44,30], so index 2 is then out of range. Structures keep their size instead: removing member
  // 1 of the rectangle [1,2,30,4] sets it to zero, [1,0,30,4]. A date that loses its day falls
  // back to 1899-12-30, the zero of VT_DATE.
  std::vector<Group> groups = {
      {DataType::DT_BOOL,
       {{"no digits", None(), S("x"), false, "="},
        {"coerced", None(), S("True"), true, "true"},
        {"no digits again", None(), S("x"), false, "true"},
        {"a number with blanks", None(), S(" 0 "), true, "false"},
        {"text rule", None(), S("t"), true, "true"},
        {"a number with a rest", None(), S("0 pieces"), false, "true"},
        {"F", None(), S("F"), true, "false"}}},
      {DataType::DT_long,
       {{"a number with a rest", None(), S("  42abc"), false, "="},
        {"decimal text", None(), S("  42 "), true, "42"},
        {"a fraction", None(), S("4.5"), false, "42"},
        {"a negative next number", None(), S("-42"), false, "="},
        {"coerced", None(), R8(7.0), true, "7"},
        {"no text", None(), I4s({1}), false, "="}},
       886},
      {DataType::DT_double,
       {{"a number with a rest", None(), S("2.5e1x"), false, "="},
        {"text", None(), S(" 2.5e1"), true, "25"},
        {"integer", None(), I4(3), true, "3"}}},
      {DataType::DT_Byte,
       {{"beyond a byte", None(), I4(0x1FF), false, "="},
        {"below a byte", None(), I4(-1), false, "="},
        {"the highest", None(), I4(255), true, "255"},
        {"text", None(), S("7"), true, "7"},
        {"a number with a rest", None(), S("8x"), false, "7"}},
       918},
      {DataType::DT_LPSTR,
       {{"a text", None(), S("Renamed"), true, "Renamed"},
        {"a number's text", None(), I4(12), true, "12"}}},
      {DataType::DT_sLongArray,
       {{"list", None(), S("(10, 20, 30)"), true, "[10,20,30]"},
        {"list ends at an empty item", None(), S("10,,30"), true, "[10]"},
        {"list again", None(), S("(10, 20, 30)"), true, "[10,20,30]"},
        {"append at the count", I4(3), I4(44), true, "[10,20,30,44]"},
        {"array", None(), I4s({10, 20, 30}), true, "[10,20,30]"},
        {"beyond the count", I4(5), I4(99), false, "="},
        {"text index replaces", S("1"), I4(44), true, "[10,44,30]"},
        {"remove one", I4(0), None(), true, "[44,30]", None(), true},
        {"remove beyond", I4(2), None(), false, "=", None(), true}}},
      {DataType::DT_RECT,
       {{"array of four I4", None(), I4s({9, 9, 9, 9}), true, "[9,9,9,9]"},
        {"array of four I2", None(), I2s({1, 2, 3, 4}), true, "[1,2,3,4]"},
        {"list of three", None(), S("5, 6, 7"), false, "="},
        {"array of three", None(), I4s({5, 6, 7}), false, "="},
        {"zeros", None(), I4s({0, 0, 0, 0}), true, "[0,0,0,0]"},
        {"list of four", None(), S("1,2,3,4"), true, "[1,2,3,4]"},
        {"member by name", S("right"), S("30"), true, "[1,2,30,4]"},
        {"unknown member", S("width"), S("30"), false, "="},
        {"remove a member", I4(1), None(), true, "[1,0,30,4]", None(), true}},
       // A text's rectangle: a box's must also lie within its page, which
       // these values need not.
       953},
      {DataType::DT_LPZQID,
       {{"an id", None(), S(otherId), true, otherId},
        {"the null id clears", None(), S(nullId), true, "0"},
        {"an id again", None(), S(otherId), true, otherId},
        {"0 clears", None(), S("0"), true, "0"},
        {"a double", None(), R8(1), false, "="}}},
      {DataType::DT_sDate,
       {{"a date", None(), Date(2005, 3, 31), true, "2005-3-31"},
        {"a real year", S("year"), R8(2.5), false, "="},
        {"a real month", S("m"), R8(2.5), false, "="},
        {"month by position", I4(1), I4(12), true, "2005-12-31"},
        {"no value id", None(), I4(12), false, "="},
        {"year -1", S("y"), I4(-1), false, "="},
        {"remove the day", S("d"), None(), true, "1899-12-30", None(), true}}},
      {DataType::DT_sStrArray,
       {{"quoted list", None(), S("'a,b', c"), true, "[\"a,b\",\"c\"]"},
        {"list", None(), S("a, b"), true, "[\"a\",\"b\"]"},
        {"append without text", I4(2), I4s({1}), true, "[\"a\",\"b\",\"\"]"},
        {"replace without text keeps", I4(0), I4s({1}), true, "[\"a\",\"b\",\"\"]"},
        {"remove the first", I4(2), None(), true, "[\"a\",\"b\"]", None(), true},
        {"remove 0", I4(0), None(), true, "[\"b\"]", None(), true},
        {"remove 2", I4(2), None(), false, "=", None(), true}}},
      {DataType::DT_POINT,
       {{"list", None(), S("(3, 4)"), true, "[3,4]"},
        {"member y", S("y"), I4(9), true, "[3,9]"},
        {"unknown member", S("z"), I4(9), false, "="},
        {"remove x", S("x"), None(), true, "[0,9]", None(), true}},
       903},
      {DataType::DT_sRefArray,
       {{"references", None(), S("0, 0"), true, "[\"\",\"\"]"},
        {"append", I4(2), S(otherId), true, "[\"\",\"\",\"" + otherId + "\"]"},
        {"a bad id", I4(1), S("{nonsense"), false, "="}}},
      {DataType::DT_LPLOGFONT,
       {{"weight", S("lfWeight"), I4(700), true, "700", S("lfWeight")},
        {"no value id", None(), I4(700), false, "700", S("lfWeight")},
        {"long face name is refused, not cut", I4(13), S(longName), false, "=", I4(13)},
        {"remove the weight", S("lfWeight"), None(), true, "0", S("lfWeight"), true}}},
  };
  // One transaction covers all groups, since a write outside of one is refused before any
  // conversion takes place.
  const Variant tx = Begin();
  for (Group& g : groups) {
    const Found f = Find(g.dataType, g.property);
    // Stops the test if the sample has no such property, because a skipped group would look like a
    // passed one.
    ASSERT_NE(f.object, nullptr) << "no property of data type " << g.dataType;
    auto p = Property(f);
    ASSERT_TRUE(p) << g.dataType;
    for (Write& w : g.writes) {
      SCOPED_TRACE(std::string(ZQBase::GetDataTypeAsText(g.dataType)) + ": " + w.what);
      // Read with the row's own readId, so that "=" compares the same member before and after the
      // write.
      const std::string before = Read(p.get(), w.readId);
      const bool ok = w.remove ? p->RemoveValue(w.id) : p->SetValue(kDefault, w.id, w.value);
      EXPECT_EQ(ok, w.ok) << UlmecProxy::GetProxyError().text;
      // Checked for refused rows too: a failed conversion must leave the old value whole, not half
      // written.
      EXPECT_EQ(Read(p.get(), w.readId), w.expect == "=" ? before : w.expect);
      // The error record is checked for refused writes only; a refused removal is judged by its
      // result and the unchanged value. The message must name the property, so that a script's
      // author can tell which write failed.
      if (!w.remove && !w.ok) {
        EXPECT_EQ(UlmecProxy::GetProxyError().code, ULMEC_TEVRO_NOCONVERSION);
        EXPECT_NE(UlmecProxy::GetProxyError().text.find(ZQBase::GetPropertyName(f.property)),
                  std::string::npos)
            << UlmecProxy::GetProxyError().text;
      }
    }
  }
  // Neither a refusal nor a success may open a message box.
  EXPECT_TRUE(boxes_->Calls().empty());
}

// The object interface takes no client's value of its one character
// property or its point arrays: their values are built and checked alone.
TEST_F(WritesTest, CharactersAndPointArraysBuildTheirValues) {
  ZQBase* model = Root().FindModel(tag_);
  uProp none = ZQNullValue(), out;
  const Variant empty;
  // More than one character is refused and not cut to the first. An empty text is accepted and
  // gives the character 0.
  EXPECT_FALSE(CQuorbaProxy::BuildValue(model, DataType::DT_char, none, empty, S("ab"), out));
  ASSERT_TRUE(CQuorbaProxy::BuildValue(model, DataType::DT_char, none, empty, S(""), out));
  EXPECT_EQ(out.cVal, 0);
  ASSERT_TRUE(CQuorbaProxy::BuildValue(model, DataType::DT_char, none, empty, S("z"), out));
  EXPECT_EQ(out.cVal, 'z');

  const auto points = [](const uProp& v) {
    std::string s;
    for (LONG i = 0; i < v.points.count; ++i)
      s += "(" + std::to_string(v.points.items[i].x) + "," + std::to_string(v.points.items[i].y) +
           ")";
    return s;
  };
  EXPECT_FALSE(
      CQuorbaProxy::BuildValue(model, DataType::DT_sPointArray, none, empty, S("(1 2)"), out))
      << "one item, \"1 2\", which is no number";
  // A lone number is taken as x, and y is filled with 0.
  ASSERT_TRUE(
      CQuorbaProxy::BuildValue(model, DataType::DT_sPointArray, none, empty, S("(1)"), out));
  EXPECT_EQ(points(out), "(1,0)") << "one item, the list of one point";
  // The value so far is passed in and the result goes to a separate variable. As out holds one
  // point, index 1 equals its count and appends (5,6).
  uProp two;
  ASSERT_TRUE(
      CQuorbaProxy::BuildValue(model, DataType::DT_sPointArray, out, I4(1), I4s({5, 6}), two));
  EXPECT_EQ(points(two), "(1,0)(5,6)");
  // Index 0 lies within the two points, so this replaces the first and copies the second
  // unchanged.
  uProp replaced;
  ASSERT_TRUE(
      CQuorbaProxy::BuildValue(model, DataType::DT_sPointArray, two, I4(0), S("(7, 8)"), replaced));
  EXPECT_EQ(points(replaced), "(7,8)(5,6)");
  uProp refused;
  EXPECT_FALSE(CQuorbaProxy::BuildValue(model, DataType::DT_sPointArray, two, I4(0),
                                        Variant(static_cast<IUnknown*>(nullptr)), refused))
      << "neither array nor text";
  // The whole vector from its two-dimensional form.
  Variant grid;
  // Each bound gives the number of elements and then the lowest index, so this is two by two,
  // counted from 0.
  SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
  grid.vt = VT_ARRAY | VT_I4;
  grid.parray = SafeArrayCreate(VT_I4, 2, bounds);
  for (LONG i = 0; i < 2; ++i)
    for (LONG k = 0; k < 2; ++k) {
      // Every cell gets its own number: 0, 1, 10 and 11. Swapped dimensions would show up as
      // (0,10)(1,11).
      LONG at[2] = {i, k}, v = 10 * i + k;
      SafeArrayPutElement(grid.parray, at, &v);
    }
  uProp whole;
  ASSERT_TRUE(CQuorbaProxy::BuildValue(model, DataType::DT_sPointArray, none, empty, grid, whole));
  EXPECT_EQ(points(whole), "(0,1)(10,11)");
  // Each result has its own storage and is freed once. The refused one is left out, since no value
  // was built.
  for (uProp* v : {&out, &two, &replaced, &whole})
    CQuorbaProxy::FreeValue(*v, DataType::DT_sPointArray);
}

// Data types that no property of the model has go through the same builder.
TEST_F(WritesTest, VectorsWithoutPropertiesBuildTheirValuesAlike) {
  ZQBase* model = Root().FindModel(tag_);
  uProp none = ZQNullValue(), out;
  const Variant empty;
  // A selection list is written one element at a time.
  EXPECT_FALSE(CQuorbaProxy::BuildValue(model, DataType::DT_sSelList, none, empty, I4(3), out));
  // An array is refused like a single number as long as no index says which element is meant.
  EXPECT_FALSE(CQuorbaProxy::BuildValue(model, DataType::DT_sSelList, none, empty, I2s({1}), out));
  // The list is empty, so index 0 equals its count and appends the first element.
  ASSERT_TRUE(CQuorbaProxy::BuildValue(model, DataType::DT_sSelList, none, I4(0), I4(3), out));
  EXPECT_EQ(out.sel.count, 1);
  // A list of one keeps its element in the single field; from two on the elements are in items.
  // Code that reads a selection list must look at the count before it picks the field.
  EXPECT_EQ(out.sel.single, 3);
  uProp two;
  ASSERT_TRUE(CQuorbaProxy::BuildValue(model, DataType::DT_sSelList, out, I4(1), S("4"), two));
  ASSERT_EQ(two.sel.count, 2);
  EXPECT_EQ(two.sel.items[0], 3);
  EXPECT_EQ(two.sel.items[1], 4);
  uProp one;
  // Taking 3 out of [3,4] brings the list back to one element, so the 4 must move from items to
  // the single field.
  ASSERT_TRUE(CQuorbaProxy::BuildRemoval(model, DataType::DT_sSelList, two, I4(0), one));
  EXPECT_EQ(one.sel.count, 1);
  EXPECT_EQ(one.sel.single, 4);
  CQuorbaProxy::FreeValue(out, DataType::DT_sSelList);
  CQuorbaProxy::FreeValue(two, DataType::DT_sSelList);
  CQuorbaProxy::FreeValue(one, DataType::DT_sSelList);

  // Each item gives one character, so "yz" counts as 'y'. This is looser than the single character
  // type above, which refuses a text of two.
  ASSERT_TRUE(
      CQuorbaProxy::BuildValue(model, DataType::DT_sCharArray, none, empty, S("x, yz"), out));
  ASSERT_EQ(out.chars.count, 2);
  EXPECT_EQ(out.chars.items[1], 'y');
  CQuorbaProxy::FreeValue(out, DataType::DT_sCharArray);
  // The builder must turn down data types it has no rule for, whatever the value is. The number is
  // printed to tell which one got through.
  for (long t : {0L, 4L, 27L, -1L})
    EXPECT_FALSE(CQuorbaProxy::BuildValue(model, t, none, empty, S("1"), out)) << t;
}

// NextListItem cuts the first item off the text it is given and returns it, and an empty result
// means the end. An empty item looks the same, which is why "10,,30" yields just "10". A comma
// within quotes does not split.
TEST_F(WritesTest, ListItemsTrimQuotesAndParentheses) {
  const struct {
    const char* text;
    std::vector<std::string> items;
  } cases[] = {
      {"'a,b', c", {"a,b", "c"}},
      {"(10, 20, 30)", {"10", "20", "30"}},
      {"10,,30", {"10"}},
      {"", {}},
      {"  \"x\"  ", {"x"}},
      {"x, 'y,z'", {"x", "y,z"}},
      {"(a)", {"a"}},
  };
  for (const auto& c : cases) {
    // The splitter shortens its argument, so it works on a copy and the case's own text stays
    // intact for the message.
    std::string rest = c.text;
    std::vector<std::string> items;
    // The limit of ten items ends the loop even if the splitter should stop consuming its text.
    for (std::string item = CQuorbaProxy::NextListItem(rest); !item.empty() && items.size() < 10;
         item = CQuorbaProxy::NextListItem(rest))
      items.push_back(item);
    EXPECT_EQ(items, c.items) << c.text;
  }
}

// Compares the value before and after the attempt, since a refusal that still changed the model
// would return the same false.
TEST_F(WritesTest, WithoutATransactionTheRefusalIsRecordedAndNothingShown) {
  const Found f = Find(DataType::DT_LPSTR);
  auto p = Property(f);
  const std::string before = Read(p.get(), None());
  EXPECT_FALSE(p->SetValue(kDefault, None(), S("Renamed")));
  EXPECT_EQ(UlmecProxy::GetProxyError().code, ULMEC_E_SS_TRANSACTION);
  EXPECT_EQ(UlmecProxy::GetProxyError().text,
            "There is no transaction activated to modify model data.");
  EXPECT_TRUE(boxes_->Calls().empty()) << "a script runs unattended";
  EXPECT_EQ(Read(p.get(), None()), before);
  // Removal is held to the same rule as writing.
  EXPECT_FALSE(p->RemoveValue(I4(0)));
}

TEST_F(WritesTest, AWriteIsGoneAfterRollbackAndKeptByCommitSaveAndReopen) {
  // The model's name (text), and a rectangle and a date of other objects.
  // (Not a box's rectangle: moved alone, it would leave its arrows' ends
  // off its sides, and the commit refuses that.)
  ZQBase* model = Root().FindModel(tag_);
  // Ids are kept and not pointers, because the objects are built again by the commit and by the
  // reopening, while the ids still lead to their successors.
  const PtUCObjectId modelId = OriginIdOf(model);
  Found rect;
  for (ZQBase* o : Objects()) {
    const LONG* list = o->GetValidPropertyTypes();
    // The test on rect.object ends this loop at the first match; the check after it ends the outer
    // one.
    for (LONG i = 0; list && i < o->GetValidPropertyCount() && !rect.object; ++i)
      if (ZQBase::GetPropertyDataType(list[i]) == DataType::DT_RECT &&
          list[i] != ZQProperty::kBoxCoordinates)
        rect = {o, list[i]};
    if (rect.object) break;
  }
  const Found date = Find(DataType::DT_sDate);
  ASSERT_NE(rect.object, nullptr);
  ASSERT_NE(date.object, nullptr);
  const PtUCObjectId rectId = OriginIdOf(rect.object), dateId = OriginIdOf(date.object);
  // Builds new proxies from the ids on every call, so nothing remembered by an earlier proxy can
  // hide a change in the model.
  const auto readAll = [&] {
    return Read(Property(modelId, 147).get(), None()) + " " +
           Read(Property(rectId, rect.property).get(), None()) + " " +
           Read(Property(dateId, date.property).get(), None());
  };
  const std::string original = readAll();
  const auto writeAll = [&] {
    EXPECT_TRUE(Property(modelId, 147)->SetValue(kDefault, None(), S("Written model")));
    EXPECT_TRUE(Property(rectId, rect.property)->SetValue(kDefault, None(), S("11,12,13,14")));
    EXPECT_TRUE(Property(dateId, date.property)->SetValue(kDefault, None(), Date(2001, 2, 3)));
  };
  // The three values as Render spells them, in the order in which readAll joins them.
  const std::string written = "Written model [11,12,13,14] 2001-2-3";

  Variant tx = Begin();
  writeAll();
  // Within the transaction the writes are already visible to reads, before any commit.
  EXPECT_EQ(readAll(), written);
  EXPECT_TRUE(session_->RollbackTransaction(tx));
  EXPECT_EQ(readAll(), original);

  // The rollback ended the first transaction and dropped its writes, so a new one is begun and
  // everything is written again.
  tx = Begin();
  writeAll();
  // Starts as false so that a commit that throws is reported twice, by its message and by the
  // check below, and the test still runs on.
  bool committed = false;
  try {
    committed = session_->CommitTransaction(tx);
  } catch (const UlmecProxy::ProxyException& e) {
    ADD_FAILURE() << e.GetMessage();
  }
  EXPECT_TRUE(committed);
  // The committed model is built anew from the model's records.
  EXPECT_EQ(readAll(), written);
  // The session must take its name from the committed model and not keep the one it had when it
  // was opened.
  EXPECT_EQ(session_->GetName(), "Written model");
  // Asserted first because the next line reads through this pointer.
  ASSERT_NE(Root().FindModel(tag_)->GetXVModel(), nullptr);
  EXPECT_STREQ(Root().FindModel(tag_)->GetXVModel()->name, "Written model") << "the model record";
  EXPECT_TRUE(units_->Save(tag_, 1, "tevro://" + path_, ""));

  // Closing the session and removing the unit makes Open load the file again. Otherwise the values
  // could come from the model still in memory and say nothing about the save.
  session_->Close();
  units_->Remove(tag_);
  Open();
  EXPECT_EQ(readAll(), written);
}

}  // namespace
}  // namespace Ulmec::test
