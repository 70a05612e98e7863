// The application, persistence units, model objects, properties and values
// as a script reaches them: late-bound by name through IDispatch, with
// omitted optional arguments, over the real provider and the sample model;
// errors read back as a script reads them.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "automation/autoapi/apiobjects/application.h"
#include "automation/autoapi/apiobjects/arguments.h"
#include "automation/autoapi/apiobjects/model_data.h"
#include "automation/autoapi/apiobjects/property_bag.h"
#include "automation/autoapi/provider/model_directory_factories.h"
#include "automation/autoapi/tests/autoapi_test.h"
#include "automation/autoapi/tests/provider_fixture.h"
#include "platform/com/activation.h"
#include "platform/core/services.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/objectapi/zq_base.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_vocabulary.h"

namespace Ulmec::test {
namespace {

using pm::com::Bstr;
using pm::com::ComPtr;
using pm::com::Variant;

// Both flags go out together, as from a script that cannot tell a method without arguments from a
// property get. Call therefore reaches Count, Item and Collect in the same way.
constexpr WORD kGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

// Naming string_view brings a literal in as text, so that the tests can write argument lists such
// as {Text("Name"), Variant(LONG{5})} and keep the type of each argument plain.
Variant Text(std::string_view s) { return Variant(s); }

// What a late-bound call gave: the code a script sees, the value and the
// error description.
struct Result {
  // Starts as a failure, so that a Result no call has filled in cannot pass for a success.
  HRESULT hr = E_FAIL;
  Variant value;
  std::string error;
  // Borrowed: no reference is added, so the pointer is good while this Result, or another holder,
  // keeps the object alive. In a chain such as Call(Call(x, "Properties").object(), "Item") the
  // inner temporary lives to the end of the full expression, which is long enough for the outer
  // call.
  IDispatch* object() const { return value.vt == VT_DISPATCH ? value.pdispVal : nullptr; }
};

// Arguments are given in script order, and an empty Variant stands for an omitted one. An object
// that comes back is owned by the Result's value.
Result Call(IDispatch* o, std::string_view name, std::vector<Variant> args = {},
            WORD flags = kGet) {
  Result r;
  EXCEPINFO info{};
  r.hr = pm::com::InvokeByName(o, name, flags, std::move(args), &r.value, &info);
  // This description stands unless the exception record below brings one of its own.
  r.error = TakeError().description;
  // DISP_E_EXCEPTION only says that the object raised an error; the code itself is in scode.
  // Without this step the checks against codes such as ULMEC_E_ARGRANGE would compare with the
  // wrapper code.
  if (r.hr == DISP_E_EXCEPTION) {
    r.hr = info.scode;
    if (info.bstrDescription) r.error = pm::com::BstrToText(info.bstrDescription);
  }
  // The caller of Invoke owns the three strings of an EXCEPINFO. They are freed whether or not an
  // error was raised, since SysFreeString accepts null, and TearDown counts the BSTRs that remain.
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrHelpFile);
  return r;
}

// A property put; the last argument is the new value.
Result Put(IDispatch* o, std::string_view name, std::vector<Variant> args) {
  Result r;
  // The put is built by hand because the new value has to travel as the named argument
  // DISPID_PROPERTYPUT. An unknown name comes back as the code of GetIDsOfNames, before anything
  // is invoked.
  Bstr wide(name);
  LPOLESTR names[] = {wide.get()};
  DISPID id = DISPID_UNKNOWN;
  r.hr = o->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  if (FAILED(r.hr)) return r;
  // DISPPARAMS holds its arguments last first. Put(logfont, "Value", {"lfFaceName", "Removed
  // Face"}) thus sends {"Removed Face", "lfFaceName"}, and the new value lands in slot 0, where
  // the one named argument belongs. The copies are plain VARIANTs sharing strings and pointers
  // with args, which stays their owner and outlives the call.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), &named, static_cast<UINT>(reversed.size()), 1};
  EXCEPINFO info{};
  // A put gives nothing back, so the result pointer is null and the returned Result keeps an empty
  // value; its hr and error are what a caller reads.
  r.hr = o->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, &info, nullptr);
  r.error = TakeError().description;
  if (r.hr == DISP_E_EXCEPTION) {
    r.hr = info.scode;
    if (info.bstrDescription) r.error = pm::com::BstrToText(info.bstrDescription);
  }
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrHelpFile);
  return r;
}

// Any type but a string gives an empty text, so a failed call and an empty string look alike here.
// Check hr first where the difference matters.
std::string TextOf(const Result& r) {
  return r.value.vt == VT_BSTR ? pm::com::BstrToText(r.value.bstrVal) : std::string();
}

// For Each over a collection through _NewEnum.
std::vector<Variant> Each(IDispatch* collection) {
  // A collection that gives no enumerator ends as an empty vector without an error, which is why
  // several tests assert that something was walked before they rely on the loop over it.
  std::vector<Variant> out;
  Result e = Call(collection, "_NewEnum");
  // Both types are accepted, since IDispatch derives from IUnknown and the two pointers share the
  // variant's union; punkVal is then right for either.
  if (e.value.vt != VT_UNKNOWN && e.value.vt != VT_DISPATCH) return out;
  ComPtr<IEnumVARIANT> walk;
  e.value.punkVal->QueryInterface(IID_IEnumVARIANT, walk.put_void());
  if (!walk) return out;
  for (;;) {
    // A fresh Variant for each round, because Next overwrites its output without clearing what was
    // there. The count asked for is 1, so S_FALSE means that nothing more came and ends the walk.
    Variant v;
    ULONG n = 0;
    if (walk->Next(1, &v, &n) != S_OK) break;
    // The move hands the element's reference to the vector, which keeps the objects alive after
    // the enumerator is gone. Tests hold borrowed pointers into such vectors.
    out.push_back(std::move(v));
  }
  return out;
}

// Makes a zero-based array of strings either as BSTR elements or as VARIANTs that hold strings.
// Collect takes the first form and refuses the second, so vt is what a test varies.
Variant Array(std::vector<std::string> texts, VARTYPE vt) {
  Variant v;
  v.vt = VT_ARRAY | vt;
  v.parray = SafeArrayCreateVector(vt, 0, static_cast<ULONG>(texts.size()));
  for (LONG i = 0; i < static_cast<LONG>(texts.size()); ++i) {
    if (vt == VT_BSTR) {
      Bstr b(texts[static_cast<size_t>(i)]);
      // A BSTR element is passed as the string pointer itself, not as its address. The array makes
      // its own copy, so b may free its string at the end of the block.
      SafeArrayPutElement(v.parray, &i, b.get());
    } else {
      Variant e(std::string_view(texts[static_cast<size_t>(i)]));
      // A VARIANT element, unlike a BSTR, is passed by address; it too is copied into the array.
      SafeArrayPutElement(v.parray, &i, &e);
    }
  }
  return v;
}

// Reads a one-dimensional array of 4-byte integers. SafeArrayGetElement copies as many bytes as
// the array's element has, so an array of another element size does not belong here.
std::vector<LONG> Longs(const Variant& v) {
  std::vector<LONG> out;
  if (!(v.vt & VT_ARRAY) || !v.parray) return out;
  // The bounds start as an empty range, 0 to -1, so the loop does not run if the bound calls fail
  // or the array has no elements.
  LONG lo = 0, hi = -1;
  SafeArrayGetLBound(v.parray, 1, &lo);
  SafeArrayGetUBound(v.parray, 1, &hi);
  for (LONG i = lo; i <= hi; ++i) {
    LONG x = 0;
    SafeArrayGetElement(v.parray, &i, &x);
    out.push_back(x);
  }
  return out;
}

// Holds the one application object and the unit and session a test works on. OpenSample fills
// unit_ and session_; Session, Begin, Objects and Activities then build on them. Whatever a test
// keeps in these members is dropped by TearDown before the counts of live objects are taken.
class ScriptObjectsTest : public ProviderTest {
 protected:
  void SetUp() override {
    ProviderTest::SetUp();
    // Plain S_OK is asked for, not just success: S_FALSE would say that COM was already
    // initialised on this thread, and the CoUninitialize in TearDown would then not end it.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // Installed before the application object is created, with the earlier service kept for
    // TearDown to put back.
    previousBoxes_ = pm::platform::InstallService(
        std::static_pointer_cast<pm::platform::MessageBoxService>(boxes_));
    ASSERT_EQ(pm::com::CreateInstance<ULApplication>(IID_IDispatch, app_.put_void()), S_OK);
  }
  void TearDown() override {
    // References go from the inside out, the session first and the application last, and all of
    // them before CoUninitialize. One kept longer would show up in the live object count below.
    session_ = Variant();
    unit_ = Variant();
    units_ = Variant();
    app_.Reset();
    pm::platform::InstallService(previousBoxes_);
    // Drops the error object the thread may still hold from the last refused call; it would
    // otherwise outlive the test along with its strings.
    SetErrorInfo(0, nullptr);
    ProviderTest::TearDown();
    CoUninitialize();
    pm::com::ResetComRuntime();
    // Every test built on this fixture is a leak test too: a reference, string or array it forgets
    // to release fails here, even if its own checks passed.
    EXPECT_EQ(pm::com::LiveObjectCount(), 0) << "objects still alive";
    EXPECT_EQ(pm::com::LiveStringCount(), 0) << "BSTRs still allocated";
    EXPECT_EQ(pm::com::LiveArrayCount(), 0) << "SAFEARRAYs still allocated";
    EXPECT_EQ(ModuleLockCount(), 0) << "module locks left";
  }

  // Each read of PersistenceUnits makes a new collection, so the first one is kept in units_. This
  // keeps the borrowed pointer valid across the calls of a test.
  IDispatch* Units() {
    if (units_.vt != VT_DISPATCH) units_ = Call(app_.get(), "PersistenceUnits").value;
    return units_.pdispVal;
  }
  // The sample opened as a unit and a session open on it at level 0.
  void OpenSample(const std::string& name = "sample.xv1") {
    // path_ is kept because later tests save the unit, close it and read or open the same file
    // again.
    path_ = Sample(name);
    Result unit = Call(Units(), "Add", {Text("tevro://" + path_)});
    // A failed ASSERT leaves this helper and not the test that called it, so when several failures
    // are listed the first one is the one to read.
    ASSERT_EQ(unit.hr, S_OK) << unit.error;
    unit_ = unit.value;
    Result sessions = Call(app_.get(), "Sessions");
    Result session = Call(sessions.object(), "Add");
    ASSERT_EQ(session.hr, S_OK);
    session_ = session.value;
    Result opened = Call(Session(), "Open", {unit_});
    ASSERT_EQ(opened.hr, S_OK) << opened.error;
  }
  // Borrowed from session_, so it may be called only while session_ holds an object: after
  // OpenSample or Reopen, and not after a helper has reset it.
  IDispatch* Session() { return session_.pdispVal; }
  // The value is the transaction's id, which has to be handed to CommitTransaction or
  // RollbackTransaction. The code of the call is dropped; a test that is about Begin itself calls
  // BeginTransaction directly.
  Variant Begin() { return Call(Session(), "BeginTransaction").value; }
  // Asked of the session anew on each call. The caller must keep the Variant as long as it uses
  // its pdispVal.
  Variant Objects() { return Call(Session(), "ModelObjects").value; }
  Variant Activities() {
    // Collect takes the root of the walk first and the class filter second. The result is returned
    // as a Variant so that the collection survives the caller's Each(Activities().pdispVal).
    Variant all = Objects();
    Variant root = Call(all.pdispVal, "Root").value;
    return Call(all.pdispVal, "Collect", {root, Text("ZQActivity")}).value;
  }

  ComPtr<IDispatch> app_;
  Variant units_, unit_, session_;
  std::string path_;
  std::shared_ptr<pm::platform::MessageBoxService> previousBoxes_;
  std::shared_ptr<pm::platform::HeadlessMessageBox> boxes_ =
      std::make_shared<pm::platform::HeadlessMessageBox>();
};

// ------------------------------------------------------------------ application

TEST_F(ScriptObjectsTest, TheApplicationNamesItselfAndHandsOutItsChildren) {
  EXPECT_EQ(TextOf(Call(app_.get(), "Name")), "Quorba");
  // The expected versions come from the provider itself, so the test holds for whatever version it
  // reports.
  ProxyPtr<UlmecProxy::IApplicationProxy> provider;
  UlmecProxy::CreateApplicationProxy(provider);
  EXPECT_EQ(TextOf(Call(app_.get(), "Version")), provider->GetVersion());
  EXPECT_EQ(TextOf(Call(app_.get(), "ApiVersion")), provider->GetApiVersion());
  EXPECT_EQ(Call(app_.get(), "ApplicationServices").hr, E_NOTIMPL);
  ComPtr<IULApplication> typed;
  // The same property is asked for once by name and once through the typed interface. Both answer
  // E_NOTIMPL, and the typed call leaves no error information behind.
  ASSERT_EQ(app_->QueryInterface(IID_IULApplication, typed.put_void()), S_OK);
  IULApplicationServiceCollection* services = nullptr;
  EXPECT_EQ(typed->get_ApplicationServices(&services), E_NOTIMPL);
  EXPECT_FALSE(TakeError().present);
  provider.Reset();

  Result env = Call(app_.get(), "ApplicationEnvironment");
  ASSERT_EQ(env.hr, S_OK);
  Result bag = Call(env.object(), "PropertyBag");
  ASSERT_EQ(bag.hr, S_OK);
  EXPECT_EQ(Call(bag.object(), "Count").value.lVal, 0);
  // A category, a name and a value are accepted as arguments, yet the bag that comes back is as
  // empty as the one without arguments.
  bag = Call(env.object(), "PropertyBag", {Text("UI"), Text("Visible"), Variant(true)});
  ASSERT_EQ(bag.hr, S_OK);
  EXPECT_EQ(Call(bag.object(), "Count").value.lVal, 0);
  // An array where the category belongs is refused, and the message names the argument at fault,
  // as the other argument checks here expect too.
  Result bad = Call(env.object(), "PropertyBag", {Array({"a"}, VT_BSTR)});
  EXPECT_EQ(bad.hr, ULMEC_E_INVALIDARG);
  EXPECT_NE(bad.error.find("Category"), std::string::npos) << bad.error;

  // Two reads give two collections.
  Variant a = Call(app_.get(), "PersistenceUnits").value;
  Variant b = Call(app_.get(), "PersistenceUnits").value;
  // Both collections are held at this point, so differing addresses mean two objects and not one
  // address used twice.
  EXPECT_NE(a.pdispVal, b.pdispVal);

  // A child whose construction meets a provider error: created failed, the
  // provider's text kept.
  UlmecProxy::ModelDirectoryFactories failing;
  // Only the collection factory is replaced. It throws as soon as the component asks for its
  // provider object, that is, while the component is being constructed.
  failing.collection = [](auto&, auto*, auto*) {
    UlmecProxy::ThrowProxyError(
        UlmecProxy::ProxyError("The directory service is down.", ULMEC_TEVRO_NOPROVIDER));
  };
  // The failing factories serve this single call; the previous ones are back before anything is
  // checked.
  auto previous = UlmecProxy::InstallModelDirectoryFactories(failing);
  Result dirs = Call(app_.get(), "ModelDirectories");
  UlmecProxy::InstallModelDirectoryFactories(previous);
  // The code is that of the failed creation, not the provider's ULMEC_TEVRO_NOPROVIDER, while the
  // provider's text survives behind the component's prefix.
  EXPECT_EQ(dirs.hr, ULMEC_E_CREATEFAILED);
  EXPECT_EQ(dirs.error, "Model Directories Component ! The directory service is down.");
}

// ------------------------------------------------------------------------ units

TEST_F(ScriptObjectsTest, UnitsAreFoundByPositionAndIdAndAddedByLocator) {
  const std::string first = Sample("one.xv1");
  const std::string second = Sample("two.xv1");
  ASSERT_EQ(Call(Units(), "Add", {Text(first)}).hr, S_OK);
  ASSERT_EQ(Call(Units(), "Add", {Text("tevro://" + second)}).hr, S_OK);
  // A collection made after the adds lists both units, although they were added through another
  // collection object: the list belongs to the provider and not to the script's collection.
  Variant fresh = Call(app_.get(), "PersistenceUnits").value;
  ASSERT_EQ(Call(fresh.pdispVal, "Count").value.lVal, 2);

  // Positions follow the provider's iteration order.
  ProxyPtr<UlmecProxy::IPUCollectionProxy> provider = ProviderTest::Units();
  ProxyPtr<UlmecProxy::IPUIteratorProxy> it;
  UlmecProxy::CreatePUIteratorProxy(it, provider.get());
  std::vector<std::string> order;
  for (it->First(); !it->IsDone(); it->Next()) {
    ProxyPtr<UlmecProxy::IPersistenceUnitProxy> u;
    UlmecProxy::CreatePersistenceUnitProxy(u, provider.get(), it->GetCurrentContext());
    Bstr id;
    // Attach takes over the string without another copy, so id frees it at the end of the round.
    id.Attach(ObjectIdToText(u->GetObjectId()));
    order.push_back(id.Text());
  }
  it.Reset();
  ASSERT_EQ(order.size(), 2u);
  // Positions count from 0, so with two units 0 and 1 are the whole range.
  for (LONG i : {0, 1}) {
    Result unit = Call(fresh.pdispVal, "Item", {Variant(i)});
    ASSERT_EQ(unit.hr, S_OK);
    EXPECT_EQ(TextOf(Call(unit.object(), "ObjectId")), order[static_cast<size_t>(i)]);
  }
  // The first value past the end, equal to Count, and a negative one are both out of range and not
  // wrapped or clamped.
  for (LONG bad : {2, -1}) {
    Result r = Call(fresh.pdispVal, "Item", {Variant(bad)});
    EXPECT_EQ(r.hr, ULMEC_E_ARGRANGE) << bad;
    EXPECT_NE(r.error.find("Index"), std::string::npos) << r.error;
  }
  // Item tells an id from a position by the text: a full id finds its unit, and the text "1" is
  // read as position 1, so both calls give the second unit.
  EXPECT_EQ(TextOf(Call(Call(fresh.pdispVal, "Item", {Text(order[1])}).object(), "ObjectId")),
            order[1]);
  EXPECT_EQ(TextOf(Call(Call(fresh.pdispVal, "Item", {Text("1")}).object(), "ObjectId")), order[1]);
  // Well formed but carried by no unit. The refusal is therefore about membership and not about
  // the argument's form, and with no unit to name it says "<unknown>" beside the id.
  const std::string unknown = "{12345678-1234-1234-1234-123456789ABC}+00000001";
  Result missing = Call(fresh.pdispVal, "Item", {Text(unknown)});
  EXPECT_EQ(missing.hr, ULMEC_E_UC_NOTINCOLLECTION);
  EXPECT_NE(missing.error.find("<unknown>"), std::string::npos) << missing.error;
  EXPECT_NE(missing.error.find(unknown), std::string::npos) << missing.error;
  // Item without an argument: a new collection.
  Result again = Call(fresh.pdispVal, "Item");
  ASSERT_EQ(again.hr, S_OK);
  EXPECT_EQ(Call(again.object(), "Count").value.lVal, 2);

  // An open path again: listed twice, the same model.
  Result twice = Call(fresh.pdispVal, "Add", {Text(first)});
  ASSERT_EQ(twice.hr, S_OK);
  EXPECT_EQ(Call(fresh.pdispVal, "Count").value.lVal, 3);
  // The count went from 2 to 3, so the new entry is at position 2, and it answers the same id as
  // the unit that Add returned.
  EXPECT_EQ(TextOf(Call(twice.object(), "ObjectId")),
            TextOf(Call(Call(fresh.pdispVal, "Item", {Variant(LONG{2})}).object(), "ObjectId")));

  // Neither scheme is tevro, but the two fail with different codes, so a script can tell one
  // refusal from the other.
  EXPECT_EQ(Call(fresh.pdispVal, "Add", {Text("quillon://server/model")}).hr,
            ULMEC_E_UC_ADDPERSISTENCEUNIT);
  EXPECT_EQ(Call(fresh.pdispVal, "Add", {Text("abc://server/model")}).hr,
            static_cast<HRESULT>(0x800407D5u));
  // Remove wants the unit itself. A number is refused as the wrong kind of argument, even though
  // Item takes one as a position.
  Result byNumber = Call(fresh.pdispVal, "Remove", {Variant(LONG{1})});
  EXPECT_EQ(byNumber.hr, ULMEC_E_INVALIDARG);
  EXPECT_NE(byNumber.error.find("Selector"), std::string::npos) << byNumber.error;

  // A bag without "Name" creates nothing.
  ComPtr<IULPropertyBag> empty;
  ASSERT_EQ(pm::com::CreateInstance<ULPropertyBag>(IID_IULPropertyBag, empty.put_void()), S_OK);
  VARIANT_BOOL added = VARIANT_FALSE;
  empty->Add(Bstr("ModelType").get(), Text("DFD"), &added);
  // An IUnknown pointer makes a VT_UNKNOWN variant. The change of type asks the bag for its
  // IDispatch, the form in which a script passes an object.
  Variant bagArg(static_cast<IUnknown*>(empty.get()));
  bagArg.ChangeType(VT_DISPATCH);
  EXPECT_EQ(Call(fresh.pdispVal, "Create", {bagArg}).hr, ULMEC_E_UC_CREATEPERSISTENCEUNIT);
}

// The unit is followed from open to removed through one held reference. unit_ keeps the object
// after its model was closed, which is what allows the checks on an invalid unit at the end.
TEST_F(ScriptObjectsTest, AUnitReportsItsBagDirtyBitAndValidity) {
  OpenSample();
  IDispatch* unit = unit_.pdispVal;
  // The names are given as one text split at semicolons, and the bag lists them in the order asked
  // for.
  Result two = Call(unit, "PropertyBag", {Text("Locator;Active Model")});
  ASSERT_EQ(two.hr, S_OK);
  ASSERT_EQ(Call(two.object(), "Count").value.lVal, 2);
  EXPECT_EQ(TextOf(Call(two.object(), "Name", {Variant(LONG{0})})), "Locator");
  EXPECT_EQ(TextOf(Call(two.object(), "Name", {Variant(LONG{1})})), "Active Model");
  // Empty pieces between the semicolons are skipped: ";;Locator;" holds one name and three empty
  // pieces, and gives one entry.
  Result one = Call(unit, "PropertyBag", {Text(";;Locator;")});
  EXPECT_EQ(Call(one.object(), "Count").value.lVal, 1);
  Result boolean = Call(unit, "PropertyBag", {Variant(true)});
  EXPECT_EQ(boolean.hr, ULMEC_E_INVALIDARG);
  EXPECT_NE(boolean.error.find("List"), std::string::npos) << boolean.error;
  // Without a list nothing is selected, so the bag is empty rather than filled with every
  // property.
  EXPECT_EQ(Call(Call(unit, "PropertyBag").object(), "Count").value.lVal, 0);

  // The put is accepted, but the bit still reads as FALSE afterwards, and as a VT_BOOL although a
  // LONG was put.
  EXPECT_EQ(Put(unit, "DirtyBit", {Variant(LONG{1})}).hr, S_OK);
  Result dirty = Call(unit, "DirtyBit");
  EXPECT_EQ(dirty.value.vt, VT_BOOL);
  EXPECT_EQ(dirty.value.boolVal, VARIANT_FALSE);
  EXPECT_EQ(Call(unit, "HasSession").value.boolVal, VARIANT_TRUE);

  // Removed without saving: closed, not written, invalid with an empty name.
  Call(Session(), "Close");
  // The counter is read before the removal and compared after it, which shows that no save was
  // attempted. The return value alone could not show that.
  const int saves = Calls("SaveZQModelNoApp");
  Result removed = Call(Units(), "Remove", {unit_, Variant(false)});
  ASSERT_EQ(removed.hr, S_OK) << removed.error;
  EXPECT_EQ(removed.value.boolVal, VARIANT_TRUE);
  EXPECT_EQ(Calls("SaveZQModelNoApp"), saves);
  EXPECT_EQ(Call(unit, "IsValid").value.boolVal, VARIANT_FALSE);
  EXPECT_EQ(TextOf(Call(unit, "Name")), "");
  EXPECT_EQ(Call(Units(), "Count").value.lVal, 0);
  // Nothing left to save: an error, not FALSE with success.
  Result save = Call(unit, "Save");
  EXPECT_EQ(save.hr, ULMEC_E_UC_NOTINCOLLECTION);
  EXPECT_NE(save.error.find(TextOf(Call(unit, "GetPersistenceUnitTag"))), std::string::npos)
      << save.error;
  EXPECT_NE(save.value.boolVal, VARIANT_TRUE);
}

// Three paths fail at three stages: no file at all, something that is not a model file, and a
// model file that breaks off. Each has its own code, and its text carries the path so that a
// script can report it.
TEST_F(ScriptObjectsTest, AUnitThatCannotBeAddedSaysWhy) {
  const std::filesystem::path dir = pm::test::TempDir();
  const std::string missing = (dir / "nothing-here.xv1").string();
  const std::string folder = (dir / "a-folder.xv1").string();
  // A directory that carries the extension of a model file, so the path exists but cannot be read
  // as one.
  std::filesystem::create_directories(folder);
  const std::string damaged = (dir / "damaged.xv1").string();
  {
    // The first half of a model file the program wrote.
    std::ifstream in(Sample("whole.xv1"), std::ios::binary);
    // The extra parentheses around the first iterator make this a variable; without them the line
    // would declare a function.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // cut file is complete before it is opened as a unit.
    std::ofstream(damaged, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  struct Case {
    std::string path;
    HRESULT code;
    std::string text;
  };
  // The texts leave out the component's prefix, which the loop puts in front of each.
  const Case cases[] = {
      {missing, static_cast<HRESULT>(0x800407DDu),
       "Failed to open a file or directory '" + missing +
           "'. File or sub-directory with such name does not exist in the specified directory"},
      {folder, static_cast<HRESULT>(0x80040816u),
       "File located at " + folder + " is not Tevro model file."},
      {damaged, static_cast<HRESULT>(0x800407DEu), "Failed while reading a file '" + damaged + "'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Result r = Call(Units(), "Add", {Text("tevro://" + c.path)});
    EXPECT_EQ(r.hr, c.code);
    EXPECT_EQ(r.error, "Persistence Units Component ! " + c.text);
    EXPECT_EQ(r.object(), nullptr);
  }
  // None of the three refused units was left behind in the collection.
  EXPECT_EQ(Call(Units(), "Count").value.lVal, 0);
}

// Remove without its second argument saves the unit first. The test makes that save fail, checks
// that the unit was neither dropped nor closed, then makes it possible again and repeats the same
// call.
TEST_F(ScriptObjectsTest, RemoveSavesFirstAndKeepsTheUnitWhenTheSaveFails) {
  const std::string dir = (pm::test::TempDir() / "moved").string();
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/m.xv1";
  // The copy sits in a folder of its own, which can be renamed without touching the other files of
  // the test.
  std::filesystem::copy_file(Sample(), path, std::filesystem::copy_options::overwrite_existing);
  Result unit = Call(Units(), "Add", {Text(path)});
  ASSERT_EQ(unit.hr, S_OK);
  // The model's folder goes away: the save cannot be done.
  std::filesystem::rename(dir, dir + "-gone");
  Result failed = Call(Units(), "Remove", {unit.value});
  EXPECT_EQ(failed.hr, ULMEC_TEVRO_FILE_SAVE);
  EXPECT_EQ(Call(Units(), "Count").value.lVal, 1) << "still listed";
  EXPECT_EQ(Call(unit.object(), "IsValid").value.boolVal, VARIANT_TRUE) << "still open";
  // With the folder back in place the path of the open unit is valid again, so the second Remove
  // differs from the first only in that its save can succeed.
  std::filesystem::rename(dir + "-gone", dir);
  const int saves = Calls("SaveZQModelNoApp");
  Result removed = Call(Units(), "Remove", {unit.value});
  ASSERT_EQ(removed.hr, S_OK) << removed.error;
  EXPECT_EQ(Calls("SaveZQModelNoApp"), saves + 1) << "the unit alone is saved first";
}

// ---------------------------------------------------------------- model objects

TEST_F(ScriptObjectsTest, CollectReadsItsArgumentsAsTheScriptGivesThem) {
  OpenSample();
  Variant all = Objects();
  Variant root = Call(all.pdispVal, "Root").value;
  ASSERT_EQ(root.vt, VT_DISPATCH);
  // The root answers 5, while the activities walked at the end of this test answer 0.
  EXPECT_EQ(Call(root.pdispVal, "Flags").value.lVal, 5);
  // The root belongs to no other object. That is answered with success and no object, so a script
  // has to test the result and not the error.
  Result context = Call(root.pdispVal, "Context");
  EXPECT_EQ(context.hr, S_OK);
  EXPECT_EQ(context.object(), nullptr);
  EXPECT_EQ(Call(root.pdispVal, "IsInstanceOf", {Text("ZQModel")}).hr, E_NOTIMPL);
  // The collection of the whole model was made without a class filter, and it says so with a null
  // array and S_OK. A filtered collection lists its classes, as checked below.
  Result classIds = Call(all.pdispVal, "ClassIds");
  EXPECT_EQ(classIds.hr, S_OK);
  EXPECT_EQ(classIds.value.parray, nullptr);

  // The empty Variant in the middle stands for the omitted class list, so that the depth can be
  // given as the third argument.
  for (LONG depth : {0, -2}) {
    Result r = Call(all.pdispVal, "Collect", {root, Variant(), Variant(depth)});
    EXPECT_EQ(r.hr, ULMEC_E_ARGRANGE);
    EXPECT_EQ(r.error, "Model Objects Component ! Depth argument is out of range.");
  }
  // The two empty pieces are skipped, which leaves two classes: the array runs from 0 to 1, and
  // "ZQDiagram" is the element at index 1.
  Result two = Call(all.pdispVal, "Collect", {root, Text("ZQActivity;;ZQDiagram;")});
  ASSERT_EQ(two.hr, S_OK);
  Result ids = Call(two.object(), "ClassIds");
  ASSERT_EQ(ids.value.vt, VT_ARRAY | VT_BSTR);
  LONG hi = -1;
  SafeArrayGetUBound(ids.value.parray, 1, &hi);
  EXPECT_EQ(hi, 1) << "two class ids";
  Result names = Call(two.object(), "ClassNames");
  BSTR second = nullptr;
  LONG one = 1;
  SafeArrayGetElement(names.value.parray, &one, &second);
  EXPECT_EQ(pm::com::BstrToText(second), "ZQDiagram");
  // SafeArrayGetElement gave a copy of the string, so the test has to free it; the array keeps its
  // own.
  SysFreeString(second);

  // An array of VARIANTs is refused even though it holds strings. The same class name in an array
  // of BSTRs is accepted.
  Result variants = Call(all.pdispVal, "Collect", {root, Array({"ZQActivity"}, VT_VARIANT)});
  EXPECT_EQ(variants.hr, ULMEC_E_INVALIDARG);
  EXPECT_NE(variants.error.find("ClassIds"), std::string::npos);
  Result strings = Call(all.pdispVal, "Collect", {root, Array({"ZQActivity"}, VT_BSTR)});
  ASSERT_EQ(strings.hr, S_OK);
  const LONG activities = Call(strings.object(), "Count").value.lVal;
  EXPECT_GT(activities, 0);
  // Class names are matched with their case. A name that matches no class is not an error but
  // gives an empty collection.
  Result wrongCase = Call(all.pdispVal, "Collect", {root, Text("zqactivity")});
  ASSERT_EQ(wrongCase.hr, S_OK);
  EXPECT_EQ(Call(wrongCase.object(), "Count").value.lVal, 0);

  // A collection without a root.
  Result rootless = Call(all.pdispVal, "Collect", {Text("{00000000-0000-0000-0000-000000000000}")});
  // A single text without a root is read as the id to start from. The id used here names no
  // object, so the collection is made but has none as its root.
  ASSERT_EQ(rootless.hr, S_OK);
  Result none = Call(rootless.object(), "Root");
  EXPECT_EQ(none.hr, S_OK);
  EXPECT_EQ(none.object(), nullptr);

  // Items by name need their class; numbers are names.
  for (const Variant& index : {Text("Order handling"), Variant(LONG{3})}) {
    Result r = Call(all.pdispVal, "Item", {index});
    EXPECT_EQ(r.hr, ULMEC_E_MISSINGARG);
    EXPECT_NE(r.error.find("Class"), std::string::npos) << r.error;
  }
  // Item without an index: a new collection a script can use.
  Result copy = Call(strings.object(), "Item");
  ASSERT_EQ(copy.hr, S_OK);
  EXPECT_EQ(Call(copy.object(), "Count").value.lVal, activities);
  // Every activity walked For Each is a model object of its class, flags 0.
  for (const Variant& a : Each(strings.object())) {
    EXPECT_EQ(TextOf(Call(a.pdispVal, "ClassName")), "ZQActivity");
    EXPECT_EQ(Call(a.pdispVal, "Flags").value.lVal, 0);
    Result owner = Call(a.pdispVal, "Context");
    EXPECT_EQ(owner.hr, S_OK);
    // Asserted, since an activity has an owner, in contrast to the root, whose Context is empty.
    ASSERT_NE(owner.object(), nullptr);
    const std::string name = TextOf(Call(a.pdispVal, "Name"));
    // The way back from the name to an object, with the class given as well. Only the name is
    // compared, so a second activity of the same name would also satisfy this check.
    Result byName = Call(all.pdispVal, "Item", {Text(name), Text("ZQActivity")});
    ASSERT_EQ(byName.hr, S_OK) << name;
    EXPECT_EQ(TextOf(Call(byName.object(), "Name")), name);
  }
}

// Goes through the refusals in turn, no transaction, an id that cannot be parsed, a class the root
// does not accept, and then through an add and a remove that succeed and cancel each other before
// the commit.
TEST_F(ScriptObjectsTest, AddAndRemoveNeedATransactionAndAValidClass) {
  OpenSample();
  Variant all = Objects();
  Result noTx = Call(all.pdispVal, "Add", {Text("ZQActivity")});
  EXPECT_EQ(noTx.hr, static_cast<HRESULT>(0x80040428u));
  EXPECT_EQ(noTx.error,
            "Model Objects Component ! There is no transaction activated to modify model data.");
  Variant tx = Begin();
  Result badId = Call(all.pdispVal, "Add", {Text("ZQActivity"), Text("abc")});
  EXPECT_EQ(badId.hr, ULMEC_E_ARGRANGE);
  // The two blanks after the id are part of the message, so the comparison depends on them.
  EXPECT_EQ(badId.error, "Model Objects Component ! ObjectId = abc  argument is out of range.");
  // A class the root does not take: nothing is made and nothing handed out.
  Result refused = Call(all.pdispVal, "Add", {Text("ZQUDPValue")});
  EXPECT_EQ(refused.hr, ULMEC_TEVRO_CLASS1);
  EXPECT_EQ(refused.error,
            "Model Objects Component ! Object of ZQUDPValue class cannot be accepted as a child "
            "for an object of ZQModel class.");
  // A refused Add must not hand the script an object to go on working with.
  EXPECT_EQ(refused.object(), nullptr);

  // No id is given, so the model chooses one. The new object can be used at once, before the
  // commit.
  Result made = Call(all.pdispVal, "Add", {Text("ZQActivity")});
  ASSERT_EQ(made.hr, S_OK) << made.error;
  EXPECT_EQ(Call(made.object(), "IsValid").value.boolVal, VARIANT_TRUE);
  Result removed = Call(all.pdispVal, "Remove", {made.value});
  EXPECT_EQ(removed.hr, S_OK);
  EXPECT_EQ(removed.value.boolVal, VARIANT_TRUE);
  // Remove takes an id as text as well as an object; a text that is no id is refused as out of
  // range and not as an unknown object.
  Result badText = Call(all.pdispVal, "Remove", {Text("xyz")});
  EXPECT_EQ(badText.hr, ULMEC_E_ARGRANGE);
  ASSERT_EQ(Call(Session(), "CommitTransaction", {tx}).hr, S_OK);
  // Kept after its model object went: invalid, and its name is an error.
  EXPECT_EQ(Call(made.object(), "IsValid").value.boolVal, VARIANT_FALSE);
  EXPECT_EQ(Call(made.object(), "Name").hr, ULMEC_E_MOC_ID);
  // The class name can still be read from the held object, while the name, which has to come from
  // the model, cannot.
  EXPECT_EQ(TextOf(Call(made.object(), "ClassName")), "ZQActivity");
}

// Takes references to an activity and to one of its properties before the activity is removed,
// then asks each of them again afterwards, since a script may hold such objects across its own
// Remove.
TEST_F(ScriptObjectsTest, ARemovedOrRolledBackObjectAndAFinishedTransactionAnswerWithErrors) {
  OpenSample();
  Variant all = Objects();
  Variant tx = Begin();
  std::vector<Variant> activities = Each(Activities().pdispVal);
  ASSERT_GE(activities.size(), 2u);
  // An activity without a page of its own (one with a page goes only with
  // the page asked for by name).
  std::size_t k = 1;
  for (std::size_t i = 0; i < activities.size(); ++i)
    if (TextOf(Call(activities[i].pdispVal, "Name")) == "Check credit") k = i;
  IDispatch* gone = activities[k].pdispVal;
  // Name and id are read now, because after the removal the name can no longer be asked for, and
  // both are needed to recognise the activity after the rollback.
  const std::string name = TextOf(Call(gone, "Name"));
  const std::string id = TextOf(Call(gone, "ObjectId"));
  // Fetched before the removal, to see that a property object already in hand stops answering too
  // and does not go on writing to a removed activity.
  Result nameProperty = Call(Call(gone, "Properties").object(), "Item", {Text("Name")});
  ASSERT_EQ(nameProperty.hr, S_OK);
  Result removed = Call(all.pdispVal, "Remove", {activities[k]});
  ASSERT_EQ(removed.hr, S_OK) << removed.error;
  EXPECT_EQ(removed.value.boolVal, VARIANT_TRUE);

  const std::string goneText =
      "Model Object Component ! Failed to locate an object with " + id + " id";
  EXPECT_EQ(Call(gone, "IsValid").value.boolVal, VARIANT_FALSE);
  Result readName = Call(gone, "Name");
  EXPECT_EQ(readName.hr, ULMEC_E_MOC_ID);
  EXPECT_EQ(readName.error, goneText);
  EXPECT_TRUE(FAILED(Call(gone, "Properties").hr));
  EXPECT_TRUE(FAILED(Put(nameProperty.object(), "Value", {Text("Renamed")}).hr));
  EXPECT_TRUE(FAILED(Call(nameProperty.object(), "Value").hr));
  Result again = Call(all.pdispVal, "Remove", {activities[k]});
  EXPECT_EQ(again.hr, ULMEC_E_MOC_ID);
  EXPECT_NE(again.error.find(id), std::string::npos) << again.error;
  Result byId = Call(all.pdispVal, "Item", {Text(id)});
  EXPECT_EQ(byId.hr, ULMEC_E_MOC_ID) << "a removed object is not found by its id";
  EXPECT_EQ(byId.object(), nullptr);
  std::vector<Variant> walked = Each(Activities().pdispVal);
  // The collection is asked for anew after the removal; the vector from before still holds all the
  // old references.
  EXPECT_LT(walked.size(), activities.size());
  for (const Variant& a : walked)
    EXPECT_NE(TextOf(Call(a.pdispVal, "ObjectId")), id) << "nor walked";
  Result added = Call(all.pdispVal, "Add", {Text("ZQActivity")});
  ASSERT_EQ(added.hr, S_OK) << added.error;

  // The rollback brings the removed activity back and drops the added one.
  ASSERT_EQ(Call(Session(), "RollbackTransaction", {tx}).hr, S_OK);
  // Found under the id it had before, so an id that a script has stored stays good across a
  // rollback.
  Result back = Call(all.pdispVal, "Item", {Text(id)});
  ASSERT_EQ(back.hr, S_OK) << back.error;
  EXPECT_EQ(TextOf(Call(back.object(), "Name")), name);
  EXPECT_EQ(Call(added.object(), "IsValid").value.boolVal, VARIANT_FALSE);
  EXPECT_EQ(Call(added.object(), "Name").hr, ULMEC_E_MOC_ID);
  // The rollback ended the transaction, so its id is refused by both ways of finishing.
  for (const char* finish : {"CommitTransaction", "RollbackTransaction"}) {
    SCOPED_TRACE(finish);
    Result late = Call(Session(), finish, {tx});
    EXPECT_EQ(late.hr, ULMEC_E_SS_TRANSACTION);
    EXPECT_NE(late.error.find("There is no transaction activated"), std::string::npos)
        << late.error;
    EXPECT_NE(late.value.boolVal, VARIANT_TRUE);
  }

  // Ids that name no object of the model, the null id among them.
  for (const char* text : {"{12345678-1234-1234-1234-123456789ABC}+00000007",
                           "{00000000-0000-0000-0000-000000000000}+00000000"}) {
    SCOPED_TRACE(text);
    Result unknown = Call(all.pdispVal, "Item", {Text(text)});
    EXPECT_EQ(unknown.hr, ULMEC_E_MOC_ID) << unknown.error;
    EXPECT_EQ(unknown.object(), nullptr);
  }
}

TEST_F(ScriptObjectsTest, UserDefinedPropertyObjectsCarryTheirFlag) {
  path_ = (pm::test::TempDir() / "rich.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(path_));
  // The global is cleared before the unit is opened, as it is after the other direct uses of the
  // model library in these tests.
  gp_cm = nullptr;
  Result unit = Call(Units(), "Add", {Text(path_)});
  ASSERT_EQ(unit.hr, S_OK);
  Result session = Call(Call(app_.get(), "Sessions").object(), "Add");
  session_ = session.value;
  ASSERT_EQ(Call(Session(), "Open", {unit.value}).hr, S_OK);
  Variant all = Objects();
  int seen = 0;
  for (const Variant& o : Each(all.pdispVal)) {
    Bstr classId;
    // get_ClassId is reached through the typed interface. The cast relies on the objects of this
    // collection handing out the IDispatch that is part of IULModelObject.
    static_cast<IULModelObject*>(o.pdispVal)->get_ClassId(classId.put());
    PtUCObjectId id;
    // A class id has the same text form as an object id, so the same parser reads it. The first
    // field of its GUID is the class number used below.
    ObjectIdFromText(classId.get(), id);
    const DWORD type = id.GetGuid().Data1;
    const LONG flags = Call(o.pdispVal, "Flags").value.lVal;
    if (type == 1013 || type == 1014 || type == 1015 || type == 1018) {
      EXPECT_EQ(flags, 2) << type;
      // Counted so that the test cannot pass on a model without such objects; the loop alone would
      // then have checked nothing about the flag.
      ++seen;
    } else if (type != 1007) {
      EXPECT_EQ(flags, 0) << type;
    }
  }
  EXPECT_GT(seen, 0);
}

// ------------------------------------------------------- properties and values

TEST_F(ScriptObjectsTest, PropertiesListFilterAndReadValues) {
  OpenSample();
  std::vector<Variant> activities = Each(Activities().pdispVal);
  ASSERT_FALSE(activities.empty());
  IDispatch* activity = activities.front().pdispVal;
  Result properties = Call(activity, "Properties");
  ASSERT_EQ(properties.hr, S_OK);
  // The text of the class id is parsed once, and only its class number is used, as the key to the
  // provider's own table of valid properties.
  const PtUCId classId = [&] {
    Bstr id;
    static_cast<IULModelObject*>(activity)->get_ClassId(id.put());
    PtUCObjectId parsed;
    ObjectIdFromText(id.get(), parsed);
    return parsed;
  }();
  EXPECT_EQ(
      Call(properties.object(), "Count").value.lVal,
      ZQBase::GetValidPropertyCount(ZQClassIdOfNumber(static_cast<LONG>(classId.GetGuid().Data1))));

  std::vector<Variant> all = Each(properties.object());
  int scalars = 0;
  IDispatch* integer = nullptr;
  for (const Variant& p : all) {
    const LONG flags = Call(p.pdispVal, "Flags").value.lVal;
    if (flags & 4) ++scalars;
    // Keeps the first property of data type 2 that holds exactly one value. The value checks at
    // the end of the test need a value to look at.
    if (!integer && Call(p.pdispVal, "DataType").value.lVal == 2 &&
        Call(p.pdispVal, "Count").value.lVal == 1)
      integer = p.pdispVal;
  }
  // The first two arguments are omitted and the third is the set of flags to leave out, so this
  // collection walks the properties without flag 4.
  Result multi = Call(activity, "CollectProperties", {Variant(), Variant(), Variant(LONG{4})});
  ASSERT_EQ(multi.hr, S_OK);
  // The walk filters; the provider's count is that of the class's list.
  std::vector<Variant> multiValued = Each(multi.object());
  // What is left is the difference: of 10 properties walked, 7 of them with flag 4, this
  // collection would give 3.
  EXPECT_EQ(static_cast<int>(multiValued.size()), static_cast<int>(all.size()) - scalars);
  EXPECT_GT(scalars, 0);
  for (const Variant& p : multiValued) EXPECT_EQ(Call(p.pdispVal, "Flags").value.lVal & 4, 0);

  // A property class of another object class: one the model has and the
  // activity has not.
  std::vector<std::string> own;
  for (const Variant& p : all) own.push_back(TextOf(Call(p.pdispVal, "ClassName")));
  Variant root = Call(Objects().pdispVal, "Root").value;
  std::string other;
  for (const Variant& p : Each(Call(root.pdispVal, "Properties").object())) {
    const std::string n = TextOf(Call(p.pdispVal, "ClassName"));
    // The first property class of the root that the activity does not list. It is searched for at
    // run time, so the test does not depend on one particular name.
    if (std::find(own.begin(), own.end(), n) == own.end()) {
      other = n;
      break;
    }
  }
  ASSERT_FALSE(other.empty());
  Result foreign = Call(activity, "CollectProperties", {Text(other)});
  EXPECT_EQ(foreign.hr, static_cast<HRESULT>(0x800404B0u));
  EXPECT_NE(foreign.error.find(other), std::string::npos) << foreign.error;
  Result foreignItem = Call(properties.object(), "Item", {Text(other)});
  EXPECT_EQ(foreignItem.hr, static_cast<HRESULT>(0x800404B0u));
  // HasProperty answers FALSE with success for an unknown name, where Item reports an error for
  // it. It is the way to ask without raising one.
  EXPECT_EQ(Call(properties.object(), "HasProperty", {Text("Nmae")}).value.boolVal, VARIANT_FALSE);
  EXPECT_EQ(Call(properties.object(), "HasProperty", {Text("Nmae")}).hr, S_OK);

  // A property without a value has no values; Value gives the native one.
  for (const Variant& p : all) {
    if (Call(p.pdispVal, "Count").value.lVal != 0) continue;
    Result item = Call(properties.object(), "Item", {Call(p.pdispVal, "ClassName").value});
    ASSERT_EQ(item.hr, S_OK);
    EXPECT_EQ(Call(item.object(), "Count").value.lVal, 0);
    break;
  }
  Result name = Call(properties.object(), "Item", {Text("Name")});
  ASSERT_EQ(name.hr, S_OK);
  Result value = Call(name.object(), "Value");
  EXPECT_EQ(value.value.vt, VT_BSTR);
  // The first argument is omitted and the second names the type wanted; a text that is no type is
  // refused, and the message names that argument.
  Result badType = Call(name.object(), "Value", {Variant(), Text("abc")});
  EXPECT_EQ(badType.hr, ULMEC_E_INVALIDARG);
  EXPECT_NE(badType.error.find("Value Type"), std::string::npos);

  ASSERT_NE(integer, nullptr) << "an activity has an integer property";
  Result values = Call(integer, "PropertyValues");
  std::vector<Variant> each = Each(values.object());
  ASSERT_EQ(each.size(), 1u);
  IDispatch* v = each.front().pdispVal;
  // A type that is not among the supported ones gives an empty value and no list of alternatives;
  // the supported numbers can be asked for, as the next checks do.
  EXPECT_EQ(Call(v, "ValueId", {Variant(LONG{5})}).value.vt, VT_EMPTY);
  EXPECT_EQ(Longs(Call(v, "GetSupportedValueIdTypes").value), (std::vector<LONG>{1, 2, 11}));
  EXPECT_EQ(Longs(Call(v, "GetSupportedValueTypes").value), (std::vector<LONG>{2, 11}));
  EXPECT_EQ(Call(v, "Value").value.vt, VT_I4);

  // This interface is called through its own pointer and not through Invoke, so there is no
  // exception record and the text is picked up with TakeError.
  ComPtr<_IULModelPropertyCollectionEx> ex;
  ASSERT_EQ(
      properties.object()->QueryInterface(_IULModelPropertyCollectionEx::Iid(), ex.put_void()),
      S_OK);
  SAFEARRAY* nothing = nullptr;
  EXPECT_EQ(ex->PopulateProperties(&nothing), ULMEC_E_POINTER);
  EXPECT_EQ(TakeError().description,
            "Model Properties Component ! Pointer to the return value of the Properties call is "
            "NULL. Can't return the value.");
}

// Pairs what the script passes with how the message must show it. A number is not a position here
// but is looked up as a name, so 0 and 3 appear in the text as "0" and "3".
TEST_F(ScriptObjectsTest, PropertiesItemOfAClassTheObjectLacksNamesTheClassAsGiven) {
  OpenSample();
  std::vector<Variant> activities = Each(Activities().pdispVal);
  ASSERT_FALSE(activities.empty());
  IDispatch* activity = activities.front().pdispVal;
  // Read up front because the expected message contains the id of the object that was asked.
  const std::string id = TextOf(Call(activity, "ObjectId"));
  Variant properties = Call(activity, "Properties").value;
  const std::pair<Variant, std::string> cases[] = {
      {Variant(LONG{0}), "0"},
      {Variant(LONG{3}), "3"},
      {Text("Nmae"), "Nmae"},
      {Text("ZQArrowRef"), "ZQArrowRef"},  // a property of other classes
  };
  for (const auto& [given, text] : cases) {
    SCOPED_TRACE(text);
    Result r = Call(properties.pdispVal, "Item", {given});
    EXPECT_EQ(r.hr, ULMEC_E_MOC_PROPERTY);
    EXPECT_EQ(r.error, "Model Properties Component ! Model object " + id +
                           " of ZQActivity class does not have " + text +
                           " property or the property failed to satisfy a property collection "
                           "filter conditions");
  }
}

// A second instance of one definition on an object is refused with the
// reason: the object has an instance of that property already.
TEST_F(ScriptObjectsTest, ASecondInstanceOfOneDefinitionIsRefusedForWhatItIs) {
  path_ = (pm::test::TempDir() / "rich.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(path_));
  gp_cm = nullptr;
  Result unit = Call(Units(), "Add", {Text(path_)});
  ASSERT_EQ(unit.hr, S_OK);
  unit_ = unit.value;
  session_ = Call(Call(app_.get(), "Sessions").object(), "Add").value;
  ASSERT_EQ(Call(Session(), "Open", {unit_}).hr, S_OK);
  Variant all = Objects();
  Variant tx = Begin();
  Variant owner, instance;
  for (const Variant& a : Each(Activities().pdispVal)) {
    // Depth 1 stops the search at the activity's direct children, so whichever activity gives a
    // result is the owner of the instance.
    std::vector<Variant> instances =
        Each(Call(all.pdispVal, "Collect", {a, Text("ZQUDPInstance"), Variant(LONG{1})}).object());
    if (instances.empty()) continue;
    owner = a;
    instance = instances.front();
    break;
  }
  ASSERT_EQ(owner.vt, VT_DISPATCH);
  // The reference reads as the id text of the definition. That text is used twice: to find the
  // definition through Item, and as the value put on the second instance.
  Variant definition =
      Call(Call(Call(instance.pdispVal, "Properties").object(), "Item", {Text("ZQDefinedByRef")})
               .object(),
           "Value")
          .value;
  Result defined = Call(all.pdispVal, "Item", {definition});
  ASSERT_EQ(defined.hr, S_OK) << defined.error;
  // Add places the new object under the root of the collection it is called on, so a collection
  // rooted at the owner is needed and the model's own will not do.
  Variant children = Call(all.pdispVal, "Collect", {owner, Variant(), Variant(LONG{1})}).value;
  Result added = Call(children.pdispVal, "Add", {Text("ZQUDPInstance")});
  ASSERT_EQ(added.hr, S_OK) << added.error;
  Result property =
      Call(Call(added.object(), "Properties").object(), "Item", {Text("ZQDefinedByRef")});
  // The empty instance could be added; it is refused here, when the reference makes it a second
  // instance of the same definition.
  Result refused = Put(property.object(), "Value", {definition});
  EXPECT_EQ(refused.hr, ULMEC_TEVRO_ADD_PROPERTY);
  EXPECT_EQ(refused.error, "Model Property Component ! Failed to create " +
                               TextOf(Call(defined.object(), "Name")) + " property. Object " +
                               TextOf(Call(owner.pdispVal, "Name")) +
                               "(ZQActivity) has an instance of the property.");
}

// A text goes into the model in its code page: one the code page holds
// whole is kept as given; one with characters it lacks is refused, and the
// old text stays.
TEST_F(ScriptObjectsTest, ATextTheCodePageCannotHoldIsRefusedNotMangled) {
  OpenSample();
  Variant tx = Begin();
  const std::vector<Variant> activities = Each(Activities().pdispVal);
  ASSERT_FALSE(activities.empty());
  IDispatch* activity = activities.front().pdispVal;
  Result name = Call(Call(activity, "Properties").object(), "Item", {Text("Name")});
  ASSERT_EQ(name.hr, S_OK);
  const std::string before = TextOf(Call(name.object(), "Value"));
  // What a script passes: UTF-16.
  auto wide = [](const char16_t* text) {
    // Allocated directly as UTF-16, since the refused text has characters that a code page string
    // could not carry. The Variant owns the string and frees it.
    Variant v;
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
  };
  // The o-umlaut, the sharp s and the euro sign are in code page 1252, but the two Japanese
  // characters are not, and they alone cause the refusal.
  Result refused = Put(name.object(), "Value", {wide(u"Gr\u00F6\u00DFe \u65E5\u672C \u20AC")});
  EXPECT_EQ(refused.hr, ULMEC_TEVRO_NOCONVERSION) << refused.error;
  EXPECT_NE(refused.error.find("Name property"), std::string::npos) << refused.error;
  EXPECT_EQ(TextOf(Call(name.object(), "Value")), before);
  // The same text without those two characters. In 1252 it becomes F6 for the o-umlaut, DF for the
  // sharp s and 80 for the euro sign. The expected literal is split after \xDF because a hex
  // escape would otherwise take the following "e" as one more digit.
  Result kept = Put(name.object(), "Value", {wide(u"Gr\u00F6\u00DFe \u20AC")});
  ASSERT_EQ(kept.hr, S_OK) << kept.error;
  ASSERT_EQ(Call(Session(), "CommitTransaction", {tx}).hr, S_OK);
  // Read back in the model's code page (1252): every character kept.
  EXPECT_EQ(TextOf(Call(name.object(), "Value")),
            "Gr\xF6\xDF"
            "e \x80");
}

// A put is tried without a transaction, then with a value that cannot be converted, then with a
// good one. The old value is checked after the failed conversion and again after the rollback.
TEST_F(ScriptObjectsTest, AValuePutTheProviderRefusesFailsWithItsCodeAndText) {
  OpenSample();
  std::vector<Variant> activities = Each(Activities().pdispVal);
  ASSERT_FALSE(activities.empty());
  IDispatch* activity = activities.front().pdispVal;
  Result name = Call(Call(activity, "Properties").object(), "Item", {Text("Name")});
  Result noTx = Put(name.object(), "Value", {Text("Renamed")});
  EXPECT_EQ(noTx.hr, ULMEC_E_SS_TRANSACTION);
  EXPECT_NE(noTx.error.find("There is no transaction activated"), std::string::npos) << noTx.error;
  Variant tx = Begin();
  // A value that does not convert to the integer of an integer property.
  IDispatch* integer = nullptr;
  std::vector<Variant> all = Each(Call(activity, "Properties").object());
  for (const Variant& p : all)
    if (!integer && Call(p.pdispVal, "DataType").value.lVal == 2 &&
        Call(p.pdispVal, "Count").value.lVal == 1)
      integer = p.pdispVal;
  ASSERT_NE(integer, nullptr);
  const Variant kept = Call(integer, "Value").value;
  ASSERT_EQ(kept.vt, VT_I4);
  // An array of two texts has no single integer to convert to, so this put fails whatever the
  // texts are.
  Result refused = Put(integer, "Value", {Array({"a", "b"}, VT_BSTR)});
  EXPECT_EQ(refused.hr, ULMEC_TEVRO_NOCONVERSION) << refused.error;
  EXPECT_NE(refused.error.find(TextOf(Call(integer, "ClassName"))), std::string::npos)
      << refused.error;
  EXPECT_EQ(Call(integer, "Value").value.lVal, kept.lVal) << "left as it was";
  Variant before = Call(name.object(), "Value").value;
  EXPECT_EQ(Put(name.object(), "Value", {Text("Renamed")}).hr, S_OK);
  EXPECT_EQ(TextOf(Call(name.object(), "Value")), "Renamed");
  EXPECT_EQ(Call(Session(), "RollbackTransaction", {tx}).hr, S_OK);
  // The property object was fetched before the rollback and is still used after it; it reads the
  // restored name.
  EXPECT_EQ(TextOf(Call(name.object(), "Value")), pm::com::BstrToText(before.bstrVal));
}

}  // namespace
}  // namespace Ulmec::test
namespace Ulmec::test {
namespace {

// The context diagram's activity is the model's top: a script cannot take
// it (nor, with it, every page of the model); an activity below it goes
// with its box, and the next walk no longer finds either.
TEST_F(ScriptObjectsTest, TheTopActivityIsKeptAndAnotherGoesWithItsBox) {
  OpenSample();
  Variant all = Objects();
  Variant tx = Begin();
  Result top = Call(all.pdispVal, "Item", {Text("Handle orders"), Text("ZQActivity")});
  ASSERT_EQ(top.hr, S_OK) << top.error;
  Result refused = Call(all.pdispVal, "Remove", {top.value});
  EXPECT_EQ(refused.hr, ULMEC_TEVRO_REMOVE_TYPE);
  EXPECT_EQ(refused.error, "Model Objects Component ! Object Handle orders(ZQActivity) with id " +
                               TextOf(Call(top.object(), "ObjectId")) +
                               " can not be removed. This is one of the objects that can not be "
                               "removed from the model. Some of its properties, however, could "
                               "be modified.");
  EXPECT_EQ(Call(top.object(), "IsValid").value.boolVal, VARIANT_TRUE);

  Variant root = Call(all.pdispVal, "Root").value;
  // The number of boxes is taken after the refused removal, so the difference checked below comes
  // from "Ship goods" alone.
  const std::size_t boxes =
      Each(Call(all.pdispVal, "Collect", {root, Text("ZQBox")}).object()).size();
  Result ship = Call(all.pdispVal, "Item", {Text("Ship goods"), Text("ZQActivity")});
  ASSERT_EQ(ship.hr, S_OK) << ship.error;
  ASSERT_EQ(Call(all.pdispVal, "Remove", {ship.value}).value.boolVal, VARIANT_TRUE);
  // Gone within the open transaction already; the same count is taken again after the commit.
  EXPECT_EQ(Each(Call(all.pdispVal, "Collect", {root, Text("ZQBox")}).object()).size(), boxes - 1)
      << "its box is gone with it";
  ASSERT_EQ(Call(Session(), "CommitTransaction", {tx}).hr, S_OK);
  std::vector<Variant> after = Each(Call(all.pdispVal, "Collect", {root, Text("ZQBox")}).object());
  EXPECT_EQ(after.size(), boxes - 1);
  for (const Variant& box : after) {
    // Follows every remaining box to its activity through the model. A box left behind by the
    // removal would hold an id that Item no longer finds.
    Result shown = Call(Call(box.pdispVal, "Properties").object(), "Item", {Text("ZQActivityRef")});
    ASSERT_EQ(shown.hr, S_OK) << shown.error;
    Result value = Call(shown.object(), "Value");
    ASSERT_EQ(value.hr, S_OK) << value.error;
    // A reference reads as its object's id text.
    Result activity = Call(all.pdispVal, "Item", {value.value});
    EXPECT_EQ(activity.hr, S_OK) << "every box shows a live activity: " << activity.error;
  }
}

}  // namespace
}  // namespace Ulmec::test
namespace Ulmec::test {
namespace {

// Every class the model takes as a child, added by a script with what a
// script sets on it: after the commit and a save, the file opened again
// holds one more object of that class; or, where what was set does not let
// the class make its record, the commit is refused naming the value that
// is missing, nothing is written and the transaction is rolled back. No
// Add is reported done and then dropped or made as something else.
TEST_F(ScriptObjectsTest, EachClassTheModelTakesIsMadeOrItsCommitSaysWhy) {
  struct Write {
    std::string property;
    Variant value;
    // Chooses one part of a value that has several, such as the lfFaceName of a ZQLogfont; left
    // empty when the property is put as a whole.
    Variant valueId = Variant();
  };
  struct Case {
    std::string name;
    std::vector<Write> puts;
    bool made;
    std::string missing = {};  // the property the refusal names
  };
  // The box of "Ship goods", which has no decomposition, by its id text.
  auto shipBox = [this]() {
    // Compares the id text in each box's reference with the activity's id, since a box has no
    // direct way to be asked for by its activity. The id is returned as text because the property
    // it goes into takes a reference in that form.
    Variant all = Objects();
    Variant root = Call(all.pdispVal, "Root").value;
    const std::string ship = TextOf(Call(
        Call(all.pdispVal, "Item", {Text("Ship goods"), Text("ZQActivity")}).object(), "ObjectId"));
    for (const Variant& box : Each(Call(all.pdispVal, "Collect", {root, Text("ZQBox")}).object())) {
      Result ref = Call(
          Call(Call(box.pdispVal, "Properties").object(), "Item", {Text("ZQActivityRef")}).object(),
          "Value");
      if (TextOf(ref) == ship) return TextOf(Call(box.pdispVal, "ObjectId"));
    }
    return std::string();
  };
  // The values for ZQDecompositionOfRef and ZQBitmapData are left empty here. They depend on the
  // model that is open, so the loop fills them in when the case runs.
  const std::vector<Case> cases = {
      {"ZQActivity", {{"Name", Text("Added")}}, true},
      {"ZQArrow", {{"Name", Text("Added")}}, true},
      {"ZQCostCenter", {{"Name", Text("Added")}}, true},
      {"ZQDataStore", {{"Name", Text("Added")}}, true},
      {"ZQExternal", {{"Name", Text("Added")}}, true},
      {"ZQReferent", {{"Name", Text("Added")}}, true},
      {"ZQTevroEntity", {{"Name", Text("Added")}}, true},
      {"ZQJunction", {{"ZQJunctionBoxTypeString", Text("Junction Box XOR")}}, true},
      {"ZQFont",
       {{"ZQLogfont", Text("Added Face"), Text("lfFaceName")}, {"ZQFontSize", Variant(LONG{13})}},
       true},
      {"ZQDiagram", {{"ZQDecompositionOfRef", Variant()}}, true},
      {"ZQBitmap", {{"NameCopy", Text("Added")}, {"ZQBitmapData", Variant()}}, true},
      {"ZQRoleGroup", {{"NameCopy", Text("Added")}}, true},
      // Without what their records need:
      {"ZQDiagram", {}, false, "ZQDecompositionOfRef"},
      {"ZQFont", {}, false, "ZQLogfont"},
      {"ZQJunction", {}, false, "ZQJunctionBoxTypeString"},
      {"ZQBitmap", {{"NameCopy", Text("No image")}}, false, "ZQBitmapData"},
      {"ZQRoleGroup", {}, false, "NameCopy"},
      {"ZQRole", {}, false, "NameCopy"},
      {"ZQResource", {}, false, "NameCopy"},
      {"ZQRRGAssociation", {}, false, "ZQRoleRef"},
  };
  // The image of the sample's bitmap, as its text.
  auto image = [this]() {
    // The first bitmap that is walked is enough, so the loop returns at once; without a bitmap the
    // value stays empty.
    Variant all = Objects();
    Variant root = Call(all.pdispVal, "Root").value;
    for (const Variant& b : Each(Call(all.pdispVal, "Collect", {root, Text("ZQBitmap")}).object()))
      return Call(Call(Call(b.pdispVal, "Properties").object(), "Item", {Text("ZQBitmapData")})
                      .object(),
                  "Value")
          .value;
    return Variant();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (c.made ? " made" : " bare"));
    OpenSample();
    Variant all = Objects();
    Variant root = Call(all.pdispVal, "Root").value;
    // Counted before the transaction, as the number the reopened file is measured against.
    const std::size_t before =
        Each(Call(all.pdispVal, "Collect", {root, Text(c.name)}).object()).size();
    Variant tx = Begin();
    Result added = Call(all.pdispVal, "Add", {Text(c.name)});
    ASSERT_EQ(added.hr, S_OK) << added.error;
    EXPECT_EQ(TextOf(Call(added.object(), "ClassName")), c.name);
    for (const Write& put : c.puts) {
      Variant value = put.property == "ZQDecompositionOfRef" ? Text(shipBox())
                      : put.property == "ZQBitmapData"       ? image()
                                                             : put.value;
      Result property =
          Call(Call(added.object(), "Properties").object(), "Item", {Text(put.property)});
      ASSERT_EQ(property.hr, S_OK) << property.error;
      std::vector<Variant> args;
      // The part comes first and the new value last, the order Put expects: the face name goes out
      // as {"lfFaceName", "Added Face"}, the font size as {13}.
      if (put.valueId.vt != VT_EMPTY) args.push_back(put.valueId);
      args.push_back(value);
      Result written = Put(property.object(), "Value", args);
      ASSERT_EQ(written.hr, S_OK) << put.property << ": " << written.error;
    }
    if (c.name == "ZQFont" && c.made) {
      // The save keeps the fonts that something uses, as the program's own
      // save does: a box of the page takes the new one.
      Result box = Call(all.pdispVal, "Item", {Text(shipBox())});
      ASSERT_EQ(box.hr, S_OK) << box.error;
      Result font =
          Call(Call(box.object(), "Properties").object(), "Item", {Text("ZQObjectFontReference")});
      ASSERT_EQ(Put(font.object(), "Value", {Call(added.object(), "ObjectId").value}).hr, S_OK);
    }
    Result committed = Call(Session(), "CommitTransaction", {tx});
    if (!c.made) {
      EXPECT_EQ(committed.hr, ULMEC_TEVRO_TRANSACTION_ERROR);
      EXPECT_EQ(committed.error, "Session Component ! Value is missing for " + c.missing +
                                     " property of " + c.name + " (" +
                                     TextOf(Call(added.object(), "ObjectId")) + ") object.");
      // Nothing was written: the transaction is still open and goes back.
      Result back = Call(Session(), "RollbackTransaction", {tx});
      EXPECT_EQ(back.hr, S_OK) << back.error;
      EXPECT_EQ(back.value.boolVal, VARIANT_TRUE);
    } else {
      ASSERT_EQ(committed.hr, S_OK) << committed.error;
    }
    // The session is closed in both outcomes, and the unit is saved even after a refused commit.
    // The count below then shows that the file holds nothing of the rolled back add.
    Call(Session(), "Close");
    ASSERT_EQ(Call(unit_.pdispVal, "Save").value.boolVal, VARIANT_TRUE);
    // FALSE because the unit was saved just before. It has to leave the collection so that the
    // next Add reads the file and does not find the model already open.
    ASSERT_EQ(Call(Units(), "Remove", {unit_, Variant(false)}).hr, S_OK);
    // The saved file, opened again.
    Result unit = Call(Units(), "Add", {Text("tevro://" + path_)});
    ASSERT_EQ(unit.hr, S_OK) << unit.error;
    unit_ = unit.value;
    session_ = Call(Call(app_.get(), "Sessions").object(), "Add").value;
    ASSERT_EQ(Call(Session(), "Open", {unit_}).hr, S_OK);
    // The earlier collection and root belong to the unit that was removed, so both are asked for
    // again from the new session.
    all = Objects();
    root = Call(all.pdispVal, "Root").value;
    EXPECT_EQ(Each(Call(all.pdispVal, "Collect", {root, Text(c.name)}).object()).size(),
              before + (c.made ? 1 : 0));
    Call(Session(), "Close");
    ASSERT_EQ(Call(Units(), "Remove", {unit_, Variant(false)}).hr, S_OK);
    // Lets go of the unit and the session before the next case opens its own.
    session_ = unit_ = Variant();
  }
}

}  // namespace
}  // namespace Ulmec::test
namespace Ulmec::test {
namespace {

// What the model library reads back from a saved file: its pages, whether
// one is the context diagram, the names of its activities, and whether
// every box of every page shows a live activity.
struct ReadBack {
  bool opened = false;
  int pages = 0;
  bool context = false;
  bool boxesLive = true;
  std::vector<std::string> activities;
};

// Reads the file with the model library directly and past the script objects, so that a mistake
// they make both in writing and in reading cannot hide itself.
ReadBack ReadSaved(const std::string& path) {
  ReadBack out;
  // A copy, because the loader takes a pointer to characters it may write to.
  std::string file = path;
  sModel* m = pm::procdata::LoadModelFile(file.data(), 0);
  // A file that cannot be loaded gives the defaults, with opened false. boxesLive is true in that
  // case, so tests assert opened before they look at the rest.
  if (!m) return out;
  out.opened = true;
  out.context = get_context_dgrid(m) >= 0;
  // actslots is the number of slots and not of activities. The array can be null and holds freed
  // slots between the used ones, so both are checked before a name is read.
  for (int a = 0; m->acts && a < m->actslots; ++a)
    if (m->acts[a].inuse) out.activities.push_back(m->acts[a].name ? m->acts[a].name : "");
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
    const sDiagr& g = m->dgrs[d];
    // Unused slots, diagrams without a page and node trees are passed over and do not count as
    // pages.
    if (!g.inuse || !g.page || g.kind == kDiagNodeTree) continue;
    ++out.pages;
    for (int b = 0; g.page->dabs && b < g.page->dabslots; ++b) {
      const sDab& box = g.page->dabs[b];
      if (!box.inuse) continue;
      // The range is checked before the slot is looked at. An actid of -1 or one past the last
      // slot counts as a dead reference and is not used as an index.
      if (box.actid < 0 || box.actid >= m->actslots || !m->acts[box.actid].inuse)
        out.boxesLive = false;
    }
  }
  // The names were copied into strings, so nothing in the result points into the model freed here.
  // The global is cleared with it.
  free_model(m);
  gp_cm = nullptr;
  return out;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Adds named access to objects and properties, and the way back through the saved file. ReadSaved
// gives the second opinion on what a commit wrote.
class ScriptTransactionsTest : public ScriptObjectsTest {
 protected:
  IDispatch* Property(IDispatch* object, const std::string& name) {
    // The property is kept in property_ so that the pointer returned stays valid, but just until
    // the next call of this method. Two properties cannot be held through it at the same time.
    property_ = Call(Call(object, "Properties").object(), "Item", {Text(name)}).value;
    return property_.vt == VT_DISPATCH ? property_.pdispVal : nullptr;
  }
  Result Named(const std::string& name, const std::string& className = "ZQActivity") {
    Variant all = Objects();
    return Call(all.pdispVal, "Item", {Text(name), Text(className)});
  }
  // An empty name leaves the object as Add made it, which is how tests get an incomplete one. If
  // setting the name fails, that failure is returned in place of the added object, so one check of
  // hr covers both steps.
  Result AddNamed(const std::string& className, const std::string& name) {
    Variant all = Objects();
    Result added = Call(all.pdispVal, "Add", {Text(className)});
    if (added.hr == S_OK && !name.empty()) {
      Result put = Put(Property(added.object(), "Name"), "Value", {Text(name)});
      if (put.hr != S_OK) return put;
    }
    return added;
  }
  // Saves the unit and takes it out of the collection.
  void SaveAndRemove() {
    // The session is closed before the save. Afterwards session_ and unit_ are empty, so Session
    // must not be used until a unit is opened again.
    Call(Session(), "Close");
    Result saved = Call(unit_.pdispVal, "Save");
    ASSERT_EQ(saved.hr, S_OK) << saved.error;
    ASSERT_EQ(saved.value.boolVal, VARIANT_TRUE);
    ASSERT_EQ(Call(Units(), "Remove", {unit_, Variant(false)}).hr, S_OK);
    session_ = unit_ = Variant();
  }
  void TearDown() override {
    // Released before the base class counts the live objects; the property would otherwise be
    // reported as a leak.
    property_ = Variant();
    ScriptObjectsTest::TearDown();
  }
  Variant property_;
};

// The context diagram is the model's top page: its removal is refused with
// the reason, the commit and the save go on, and the saved file opens with
// every page.
TEST_F(ScriptTransactionsTest, TheContextDiagramIsKeptAndTheFileStillOpensWithEveryPage) {
  OpenSample();
  // Taken from the file as it was before the test changed anything, for the page count at the end.
  const ReadBack before = ReadSaved(path_);
  ASSERT_TRUE(before.opened && before.context);
  Variant all = Objects();
  Variant root = Call(all.pdispVal, "Root").value;
  Variant tx = Begin();
  Variant context;
  // The context diagram is recognised by its parent reference, which points to the diagram itself.
  for (const Variant& d : Each(Call(all.pdispVal, "Collect", {root, Text("ZQDiagram")}).object()))
    if (TextOf(Call(Property(d.pdispVal, "ZQParentDiagramRef"), "Value")) ==
        TextOf(Call(d.pdispVal, "ObjectId")))
      context = d;
  ASSERT_EQ(context.vt, VT_DISPATCH);
  Result refused = Call(all.pdispVal, "Remove", {context});
  EXPECT_EQ(refused.hr, ULMEC_TEVRO_REMOVE_TYPE);
  EXPECT_NE(refused.error.find("(ZQDiagram) with id " + TextOf(Call(context.pdispVal, "ObjectId")) +
                               " can not be removed."),
            std::string::npos)
      << refused.error;
  EXPECT_EQ(Call(context.pdispVal, "IsValid").value.boolVal, VARIANT_TRUE);
  Result committed = Call(Session(), "CommitTransaction", {tx});
  // The refused removal must leave nothing half done in the transaction, or this commit would fail
  // or write a damaged model.
  ASSERT_EQ(committed.hr, S_OK) << committed.error;
  SaveAndRemove();
  const ReadBack after = ReadSaved(path_);
  ASSERT_TRUE(after.opened);
  EXPECT_TRUE(after.context);
  EXPECT_EQ(after.pages, before.pages);
  EXPECT_TRUE(after.boxesLive);
}

// A commit refused for an incomplete add writes nothing, not even the
// other changes of the transaction: a rollback then restores everything,
// and once the add is taken back the same transaction commits whole.
TEST_F(ScriptTransactionsTest, ARefusedCommitWritesNothingAndTheTransactionGoesOn) {
  OpenSample();
  Variant tx = Begin();
  Result ship = Named("Ship goods");
  ASSERT_EQ(ship.hr, S_OK) << ship.error;
  // A complete and valid change beside the incomplete junction. It shows whether a refused commit
  // held back everything or only the part at fault.
  ASSERT_EQ(Put(Property(ship.object(), "Name"), "Value", {Text("Renamed")}).hr, S_OK);
  Result junction = AddNamed("ZQJunction", "");
  ASSERT_EQ(junction.hr, S_OK) << junction.error;
  Result refused = Call(Session(), "CommitTransaction", {tx});
  EXPECT_EQ(refused.hr, ULMEC_TEVRO_TRANSACTION_ERROR);
  EXPECT_EQ(refused.error,
            "Session Component ! Value is missing for ZQJunctionBoxTypeString property of "
            "ZQJunction (" +
                TextOf(Call(junction.object(), "ObjectId")) + ") object.");
  // Works because the refused commit left the transaction open under the same id.
  Result back = Call(Session(), "RollbackTransaction", {tx});
  ASSERT_EQ(back.hr, S_OK) << back.error;
  EXPECT_EQ(back.value.boolVal, VARIANT_TRUE);
  EXPECT_EQ(Named("Ship goods").hr, S_OK) << "the rename went with the rollback";
  EXPECT_NE(Named("Renamed").hr, S_OK);

  // Again, and this time the script takes the junction back and commits.
  tx = Begin();
  // Looked up again by its name, which the rollback has restored.
  ship = Named("Ship goods");
  ASSERT_EQ(Put(Property(ship.object(), "Name"), "Value", {Text("Renamed")}).hr, S_OK);
  junction = AddNamed("ZQJunction", "");
  ASSERT_EQ(Call(Session(), "CommitTransaction", {tx}).hr, ULMEC_TEVRO_TRANSACTION_ERROR);
  Variant all = Objects();
  // Removing the junction removes what the commit complained of. The rename is still pending in
  // the same transaction and is written by the next commit.
  ASSERT_EQ(Call(all.pdispVal, "Remove", {junction.value}).hr, S_OK);
  Result committed = Call(Session(), "CommitTransaction", {tx});
  ASSERT_EQ(committed.hr, S_OK) << committed.error;
  EXPECT_EQ(committed.value.boolVal, VARIANT_TRUE);
  SaveAndRemove();
  const ReadBack after = ReadSaved(path_);
  ASSERT_TRUE(after.opened);
  EXPECT_TRUE(Has(after.activities, "Renamed"));
  EXPECT_FALSE(Has(after.activities, "Ship goods"));
  EXPECT_TRUE(after.boxesLive);
}

// A Begin inside an open transaction nests in it: it answers the same id
// and nothing pending is dropped. Each inner commit hands its changes to
// the level around it and is not checked; the outermost commit writes and
// checks them all, and ends every level.
TEST_F(ScriptTransactionsTest, ASecondBeginNestsAndOnlyTheOutermostCommitWrites) {
  OpenSample();
  // Three levels are opened: the outer one holds "Added first", the inner one "Added second" and
  // the junction, the third nothing. The commits of the third and the inner level succeed, and the
  // junction surfaces at the outer commit.
  Variant outer = Begin();
  ASSERT_EQ(AddNamed("ZQActivity", "Added first").hr, S_OK);
  Result inner = Call(Session(), "BeginTransaction");
  ASSERT_EQ(inner.hr, S_OK) << inner.error;
  ASSERT_EQ(AddNamed("ZQActivity", "Added second").hr, S_OK);
  // An incomplete add in the inner level: its commit takes it to the
  // outer one, whose commit is then refused.
  Result junction = AddNamed("ZQJunction", "");
  ASSERT_EQ(junction.hr, S_OK);
  Result third = Call(Session(), "BeginTransaction");
  ASSERT_EQ(third.hr, S_OK);
  Result thirdCommit = Call(Session(), "CommitTransaction", {third.value});
  ASSERT_EQ(thirdCommit.hr, S_OK) << thirdCommit.error;
  EXPECT_EQ(thirdCommit.value.boolVal, VARIANT_TRUE);
  ASSERT_EQ(Call(Session(), "CommitTransaction", {inner.value}).hr, S_OK);
  // Refused, but the transaction stays open, so the junction can be removed and the same id
  // committed again.
  EXPECT_EQ(Call(Session(), "CommitTransaction", {outer}).hr, ULMEC_TEVRO_TRANSACTION_ERROR);
  Variant all = Objects();
  ASSERT_EQ(Call(all.pdispVal, "Remove", {junction.value}).hr, S_OK);
  Result committed = Call(Session(), "CommitTransaction", {outer});
  ASSERT_EQ(committed.hr, S_OK) << committed.error;
  EXPECT_EQ(committed.value.boolVal, VARIANT_TRUE);
  // Every level ended with that commit.
  EXPECT_EQ(Call(Session(), "CommitTransaction", {inner.value}).hr, ULMEC_E_SS_TRANSACTION);
  SaveAndRemove();
  const ReadBack after = ReadSaved(path_);
  ASSERT_TRUE(after.opened);
  EXPECT_TRUE(Has(after.activities, "Added first"));
  EXPECT_TRUE(Has(after.activities, "Added second"));
}

// A box's activity reference put to an id that names no object, or to an
// activity removed in the same transaction, is refused naming the id; the
// box keeps its activity, and the saved pages show live activities only.
TEST_F(ScriptTransactionsTest, AReferenceToAnUnknownOrRemovedObjectIsRefused) {
  OpenSample();
  Variant all = Objects();
  Variant root = Call(all.pdispVal, "Root").value;
  Variant tx = Begin();
  // An activity without a page of its own, which a removal takes alone.
  Result bill = Named("Check credit");
  ASSERT_EQ(bill.hr, S_OK) << bill.error;
  // The id is read while the activity exists; it is the value put on the box after the removal.
  const std::string billId = TextOf(Call(bill.object(), "ObjectId"));
  std::vector<Variant> boxes = Each(Call(all.pdispVal, "Collect", {root, Text("ZQBox")}).object());
  ASSERT_FALSE(boxes.empty());
  // The box of another activity, which stays.
  const std::string shipId = TextOf(Call(Named("Ship goods").object(), "ObjectId"));
  Variant box;
  for (const Variant& b : boxes)
    if (TextOf(Call(Property(b.pdispVal, "ZQActivityRef"), "Value")) == shipId) box = b;
  ASSERT_EQ(box.vt, VT_DISPATCH);
  // This pointer is borrowed from property_, so no other call of Property may come between here
  // and its last use in the loop.
  IDispatch* ref = Property(box.pdispVal, "ZQActivityRef");
  const std::string shown = TextOf(Call(ref, "Value"));
  ASSERT_EQ(Call(all.pdispVal, "Remove", {bill.value}).hr, S_OK);
  const std::string unknown = "{0BADF00D-0000-4000-8000-000000000001}+00000000";
  // An id that never belonged to the model and one whose object was just removed are refused with
  // the same code and text.
  for (const std::string& id : {unknown, billId}) {
    SCOPED_TRACE(id);
    Result refused = Put(ref, "Value", {Text(id)});
    EXPECT_EQ(refused.hr, ULMEC_TEVRO_NOOBJECT);
    EXPECT_NE(refused.error.find("A model object with " + id +
                                 " id is not available. It was either destroyed or corrupted."),
              std::string::npos)
        << refused.error;
    EXPECT_EQ(TextOf(Call(ref, "Value")), shown) << "the box keeps its activity";
  }
  // The refused puts left the box as it was, so there is nothing for the commit to object to.
  Result committed = Call(Session(), "CommitTransaction", {tx});
  ASSERT_EQ(committed.hr, S_OK) << committed.error;
  SaveAndRemove();
  const ReadBack after = ReadSaved(path_);
  ASSERT_TRUE(after.opened);
  EXPECT_FALSE(Has(after.activities, "Check credit"));
  EXPECT_TRUE(after.boxesLive);
}

// A closed session binds nothing and is not valid; a session cannot be
// opened on a unit that was removed from its collection.
TEST_F(ScriptTransactionsTest, AClosedSessionIsNotValidAndARemovedUnitDoesNotOpen) {
  OpenSample();
  EXPECT_EQ(Call(Session(), "IsValid").value.boolVal, VARIANT_TRUE);
  ASSERT_EQ(Call(Session(), "Close").hr, S_OK);
  Result closed = Call(Session(), "IsValid");
  EXPECT_EQ(closed.hr, S_OK);
  EXPECT_EQ(closed.value.boolVal, VARIANT_FALSE);
  ASSERT_EQ(Call(Units(), "Remove", {unit_, Variant(false)}).hr, S_OK);
  // unit_ still holds the unit object after it left the collection; it is the model behind it that
  // can no longer be opened.
  Result reopened = Call(Session(), "Open", {unit_});
  EXPECT_EQ(reopened.hr, ULMEC_TEVRO_NOMODEL);
  EXPECT_NE(reopened.error.find("is not available"), std::string::npos) << reopened.error;
  EXPECT_EQ(Call(Session(), "IsOpen").value.boolVal, VARIANT_FALSE);
}

// A script runs unattended: every refusal comes back as an error and no
// message box is asked for.
TEST_F(ScriptTransactionsTest, RefusalsAreReturnedAndNoMessageBoxIsAskedFor) {
  auto boxes = std::make_shared<pm::platform::ScriptedMessageBox>();
  // Takes the place of the fixture's service until the end of the test. It is in force before the
  // sample is opened, so a box asked for while loading would be recorded as well.
  pm::platform::ScopedService<pm::platform::MessageBoxService> scoped(boxes);
  OpenSample();
  Variant all = Objects();
  Result activity = Named("Ship goods");
  ASSERT_EQ(activity.hr, S_OK);
  IDispatch* name = Property(activity.object(), "Name");
  struct Refusal {
    const char* what;
    Result result;
  };
  // The three calls are made while this array is filled, before any transaction has begun; the
  // loop only looks at what they gave.
  const Refusal refusals[] = {
      {"Add without a transaction", Call(all.pdispVal, "Add", {Text("ZQActivity")})},
      {"Remove without a transaction", Call(all.pdispVal, "Remove", {activity.value})},
      {"Put without a transaction", Put(name, "Value", {Text("x")})},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    // Accepts either sign of a refusal, a failing code or a FALSE result. The text is demanded in
    // both cases.
    EXPECT_TRUE(FAILED(r.result.hr) || r.result.value.boolVal == VARIANT_FALSE);
    EXPECT_NE(r.result.error.find("There is no transaction activated"), std::string::npos)
        << r.result.error;
  }
  Variant tx = Begin();
  Result wrongClass = Call(all.pdispVal, "Add", {Text("ZQUDPValue")});
  EXPECT_EQ(wrongClass.hr, ULMEC_TEVRO_CLASS1);
  EXPECT_EQ(Call(all.pdispVal, "Add", {Text("ZQPalette")}).hr, ULMEC_TEVRO_CLASS1)
      << "the model keeps its one palette";
  // A file cut short: the reader's complaint is the call's error, not a box.
  const std::string bytes = pm::test::ReadFile(path_);
  const std::string damaged = (pm::test::TempDir() / "damaged.xv1").string();
  std::ofstream(damaged, std::ios::binary) << bytes.substr(0, bytes.size() / 3);
  Result unreadable = Call(Units(), "Add", {Text("tevro://" + damaged)});
  EXPECT_TRUE(FAILED(unreadable.hr));
  EXPECT_NE(unreadable.error.find("Failed while reading a file '" + damaged + "'"),
            std::string::npos)
      << unreadable.error;
  // The message after << is evaluated only if the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(boxes->Calls().empty()) << boxes->Calls().front().text;
}

}  // namespace
}  // namespace Ulmec::test
namespace Ulmec::test {
namespace {

// A unit's model takes the id a bag gives it under "ObjectId" (what an
// import that keeps its document's ids does), unless another open model
// carries it: then the put is refused naming that model, and the id stays.
TEST_F(ScriptTransactionsTest, AModelTakesTheIdItsBagGivesUnlessAnotherOpenModelHasIt) {
  OpenSample();
  const std::string sampleId = TextOf(Call(unit_.pdispVal, "ObjectId"));
  auto bag = [](std::vector<std::pair<std::string, Variant>> entries) {
    ComPtr<IULPropertyBag> b;
    // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot stand in a
    // lambda that returns one.
    EXPECT_EQ(pm::com::CreateInstance<ULPropertyBag>(IID_IULPropertyBag, b.put_void()), S_OK);
    VARIANT_BOOL added = VARIANT_FALSE;
    for (auto& [name, value] : entries) b->Add(Bstr(name).get(), value, &added);
    Variant arg(static_cast<IUnknown*>(b.get()));
    arg.ChangeType(VT_DISPATCH);
    return arg;
  };
  Result created =
      Call(Units(), "Create", {bag({{"Name", Text("New")}, {"ModelType", Text("DFD")}})});
  ASSERT_EQ(created.hr, S_OK) << created.error;
  const std::string ownId = TextOf(Call(created.object(), "ObjectId"));
  ASSERT_NE(ownId, sampleId);
  // The property put is the whole bag, here with a single entry. A refused id must leave the model
  // with its own.
  Result taken = Put(created.object(), "PropertyBag", {bag({{"ObjectId", Text(sampleId)}})});
  EXPECT_EQ(taken.hr, ULMEC_TEVRO_MODEL_ID);
  EXPECT_NE(taken.error.find("Id " + sampleId + " is in use by Order handling model."),
            std::string::npos)
      << taken.error;
  EXPECT_EQ(TextOf(Call(created.object(), "ObjectId")), ownId);
  const std::string wanted = "{0BADF00D-0000-4000-8000-0000000000AA}+00000000";
  Result given = Put(created.object(), "PropertyBag", {bag({{"ObjectId", Text(wanted)}})});
  ASSERT_EQ(given.hr, S_OK) << given.error;
  EXPECT_EQ(TextOf(Call(created.object(), "ObjectId")), wanted);
  ASSERT_EQ(Call(Units(), "Remove", {created.value, Variant(false)}).hr, S_OK);
}

// Works on the rich sample, whose dictionaries have entries in use. It looks objects up by walking
// a class and comparing names, and opens the same file again after a save.
class ScriptRemovalsTest : public ScriptTransactionsTest {
 protected:
  void OpenRich() {
    path_ = (pm::test::TempDir() / "rich.xv1").string();
    ASSERT_TRUE(pm::samples::WriteRichSampleModel(path_));
    gp_cm = nullptr;
    Reopen();
  }
  // Opens whatever path_ names with a new unit and a new session. The earlier unit should have
  // been removed first, so that the file is read again.
  void Reopen() {
    Result unit = Call(Units(), "Add", {Text(path_)});
    ASSERT_EQ(unit.hr, S_OK) << unit.error;
    unit_ = unit.value;
    session_ = Call(Call(app_.get(), "Sessions").object(), "Add").value;
    ASSERT_EQ(Call(Session(), "Open", {unit_}).hr, S_OK);
  }
  // Returns a vector and not a live collection, so a test can remove objects while it goes through
  // the result.
  std::vector<Variant> All(const std::string& className) {
    Variant all = Objects();
    Variant root = Call(all.pdispVal, "Root").value;
    return Each(Call(all.pdispVal, "Collect", {root, Text(className)}).object());
  }
  // The object of a class by its Name or, for the role dictionary's
  // entries, its NameCopy.
  Variant ByName(const std::string& className, const std::string& name) {
    // Walks and compares because role entries are matched by a property other than Name. The first
    // match wins; no match gives an empty Variant, which tests check by its type.
    for (const Variant& o : All(className)) {
      const bool copy =
          className == "ZQRole" || className == "ZQRoleGroup" || className == "ZQResource";
      if (TextOf(Call(Property(o.pdispVal, copy ? "NameCopy" : "Name"), "Value")) == name) return o;
    }
    return Variant();
  }
};

// A dictionary entry that another object refers to is not removed from
// under it: the removal is refused naming the object that uses it, and the
// entry is still there after the commit, the save and a new open.
TEST_F(ScriptRemovalsTest, AnEntryInUseIsRefusedNamingItsUser) {
  struct Case {
    const char* className;
    const char* name;
  } cases[] = {
      {"ZQCostCenter", "Labour"},         {"ZQTevroEntity", "Customer"},  {"ZQRole", "Order clerk"},
      {"ZQRoleGroup", "Warehouse staff"}, {"ZQResource", "Delivery van"},
  };
  OpenRich();
  Variant tx = Begin();
  Variant all = Objects();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    const Variant entry = ByName(c.className, c.name);
    ASSERT_EQ(entry.vt, VT_DISPATCH);
    const std::string id = TextOf(Call(entry.pdispVal, "ObjectId"));
    Result refused = Call(all.pdispVal, "Remove", {entry});
    EXPECT_EQ(refused.hr, ULMEC_TEVRO_REMOVE_TYPE);
    const std::string head = "Model Objects Component ! Object " + std::string(c.name) + "(" +
                             c.className + ") with id " + id + " can not be removed while ";
    // A search from position 0 that must succeed at 0 tests that the message starts with head.
    // What follows "while" names the user and is not checked further than its ending.
    EXPECT_EQ(refused.error.rfind(head, 0), 0u) << refused.error;
    EXPECT_NE(refused.error.find(" uses it."), std::string::npos) << refused.error;
    EXPECT_EQ(Call(entry.pdispVal, "IsValid").value.boolVal, VARIANT_TRUE);
  }
  // Five refused removals leave a transaction that still commits.
  ASSERT_EQ(Call(Session(), "CommitTransaction", {tx}).hr, S_OK);
  SaveAndRemove();
  Reopen();
  for (const Case& c : cases) EXPECT_EQ(ByName(c.className, c.name).vt, VT_DISPATCH) << c.className;
  Call(Session(), "Close");
}

// Once its users are gone the cost centre goes too, and the saved file
// holds no cost record that names a freed centre.
TEST_F(ScriptRemovalsTest, ACostCentreGoesOnceNothingUsesItAndNoCostNamesItAfterwards) {
  OpenRich();
  Variant tx = Begin();
  Variant all = Objects();
  Result labour = Named("Labour", "ZQCostCenter");
  ASSERT_EQ(labour.hr, S_OK) << labour.error;
  const std::string id = TextOf(Call(labour.object(), "ObjectId"));
  int users = 0;
  for (const Variant& cost : All("ZQActivityCost"))
    if (TextOf(Call(Property(cost.pdispVal, "ZQCostCenterRef"), "Value")) == id) {
      // The costs are removed while the loop runs over the vector from All, which the removals do
      // not change.
      ASSERT_EQ(Call(all.pdispVal, "Remove", {cost}).hr, S_OK);
      ++users;
    }
  ASSERT_GT(users, 0) << "the sample's labour centre is used";
  // In the same transaction as the removals of its users: these count at once, without a commit in
  // between.
  Result removed = Call(all.pdispVal, "Remove", {labour.value});
  ASSERT_EQ(removed.hr, S_OK) << removed.error;
  EXPECT_EQ(removed.value.boolVal, VARIANT_TRUE);
  Result committed = Call(Session(), "CommitTransaction", {tx});
  ASSERT_EQ(committed.hr, S_OK) << committed.error;
  SaveAndRemove();
  std::string file = path_;
  sModel* m = pm::procdata::LoadModelFile(file.data(), 0);
  ASSERT_NE(m, nullptr);
  // Slots are checked for use first, since a freed slot may still be there in the array.
  for (int c = 0; m->costctrs && c < m->costctrslots; ++c)
    EXPECT_FALSE(m->costctrs[c].inuse && m->costctrs[c].name &&
                 std::string(m->costctrs[c].name) == "Labour");
  for (int a = 0; m->acts && a < m->actslots; ++a) {
    if (!m->acts[a].inuse) continue;
    for (int k = 0; m->acts[a].costs && k < m->acts[a].ncosts; ++k) {
      // A cost holds the slot index of its centre, or -1 for none. Any other value must lie inside
      // the array and point to a slot in use; a centre freed under its costs would fail the last
      // part.
      const int centre = m->acts[a].costs[k].ccent;
      EXPECT_TRUE(centre == -1 ||
                  (centre >= 0 && centre < m->costctrslots && m->costctrs[centre].inuse))
          << "activity " << a << " cost " << k << " names centre " << centre;
    }
  }
  free_model(m);
  gp_cm = nullptr;
}

// A font or a bitmap removal that answers TRUE has removed it: it is gone
// after the commit and after a new open; one still in use is refused.
TEST_F(ScriptRemovalsTest, AFontOrBitmapRemovalRemovesOrIsRefused) {
  OpenRich();
  const std::size_t fonts = All("ZQFont").size();
  Variant tx = Begin();
  Result font = Call(Objects().pdispVal, "Add", {Text("ZQFont")});
  ASSERT_EQ(font.hr, S_OK) << font.error;
  // A face name sets this font apart from the others, so that it can be found again by that name
  // after the commit.
  ASSERT_EQ(
      Put(Property(font.object(), "ZQLogfont"), "Value", {Text("lfFaceName"), Text("Removed Face")})
          .hr,
      S_OK);
  ASSERT_EQ(Call(Session(), "CommitTransaction", {tx}).hr, S_OK);
  ASSERT_EQ(All("ZQFont").size(), fonts + 1);
  tx = Begin();
  Variant added;
  // Searched for among the fonts of the committed model by its face name; the object that Add
  // returned belongs to the first transaction.
  for (const Variant& f : All("ZQFont"))
    if (TextOf(Call(Property(f.pdispVal, "ZQLogfont"), "Value", {Text("lfFaceName")})) ==
        "Removed Face")
      added = f;
  ASSERT_EQ(added.vt, VT_DISPATCH);
  Result removed = Call(Objects().pdispVal, "Remove", {added});
  ASSERT_EQ(removed.hr, S_OK) << removed.error;
  EXPECT_EQ(removed.value.boolVal, VARIANT_TRUE);
  // A font the pages use stays.
  Result used = Call(Objects().pdispVal, "Remove", {All("ZQFont").front()});
  EXPECT_EQ(used.hr, ULMEC_TEVRO_REMOVE_TYPE) << used.error;
  EXPECT_NE(used.error.find(" uses it."), std::string::npos) << used.error;
  // The bitmap goes, or is refused for its user.
  const std::vector<Variant> bitmaps = All("ZQBitmap");
  ASSERT_FALSE(bitmaps.empty());
  Result bitmap = Call(Objects().pdispVal, "Remove", {bitmaps.front()});
  // Either outcome is allowed for the bitmap, but it must be consistent: the answer given here
  // decides the count expected after the file is opened again.
  const bool bitmapGone = bitmap.hr == S_OK;
  if (bitmapGone)
    EXPECT_EQ(bitmap.value.boolVal, VARIANT_TRUE);
  else
    EXPECT_NE(bitmap.error.find(" uses it."), std::string::npos) << bitmap.error;
  ASSERT_EQ(Call(Session(), "CommitTransaction", {tx}).hr, S_OK);
  // One font was added and the same one removed, so the number is back to that of the start.
  EXPECT_EQ(All("ZQFont").size(), fonts) << "the removed font is gone after the commit";
  SaveAndRemove();
  Reopen();
  EXPECT_EQ(All("ZQFont").size(), fonts);
  EXPECT_EQ(All("ZQBitmap").size(), bitmaps.size() - (bitmapGone ? 1 : 0));
  Call(Session(), "Close");
}

}  // namespace
}  // namespace Ulmec::test
namespace Ulmec::test {
namespace {

// Looks at what holds across a commit or a rollback: ids, references and whether the transaction
// is still open. It therefore leans on ids rather than on objects kept from before.
class ScriptCommitTest : public ScriptRemovalsTest {
 protected:
  std::string IdOf(IDispatch* o) { return TextOf(Call(o, "ObjectId")); }
  // Finds the first box whose reference reads as this id. An empty Variant means that no box shows
  // the activity.
  Variant BoxOf(const std::string& activityId) {
    for (const Variant& b : All("ZQBox"))
      if (TextOf(Call(Property(b.pdispVal, "ZQActivityRef"), "Value")) == activityId) return b;
    return Variant();
  }
  // Saves the unit, removes it and opens the saved file again.
  void SaveAndReopen() {
    SaveAndRemove();
    Reopen();
  }
  void CloseAndRemove() {
    // Leaves without saving, so whatever the session had pending or committed since the last save
    // does not reach the file.
    Call(Session(), "Close");
    ASSERT_EQ(Call(Units(), "Remove", {unit_, Variant(false)}).hr, S_OK);
    session_ = unit_ = Variant();
  }
};

// A commit or a rollback builds the model's tree anew; the new tree is the
// same unit, so that a reference put afterwards resolves its id (it was
// refused as an unknown object, and before that stored as no reference).
TEST_F(ScriptCommitTest, AReferencePutAfterACommitOrARollbackFindsItsObject) {
  for (const char* before : {"RollbackTransaction", "CommitTransaction"}) {
    SCOPED_TRACE(before);
    OpenRich();
    Variant tx = Begin();
    ASSERT_EQ(AddNamed("ZQActivity", "Added before").hr, S_OK);
    ASSERT_EQ(Call(Session(), before, {tx}).hr, S_OK);
    tx = Begin();
    Result late = AddNamed("ZQActivity", "Added after");
    ASSERT_EQ(late.hr, S_OK) << late.error;
    const std::string lateId = IdOf(late.object());
    // An activity without a page of its own, which a removal takes alone.
    Result pick = Named("Find stock");
    ASSERT_EQ(pick.hr, S_OK);
    const std::string pickId = IdOf(pick.object());
    Variant box = BoxOf(IdOf(Named("Ship goods").object()));
    ASSERT_EQ(box.vt, VT_DISPATCH);
    // Points the box of "Ship goods" at an activity added in the same, still uncommitted,
    // transaction.
    Result put = Put(Property(box.pdispVal, "ZQActivityRef"), "Value", {Text(lateId)});
    ASSERT_EQ(put.hr, S_OK) << put.error;
    EXPECT_EQ(TextOf(Call(Property(box.pdispVal, "ZQActivityRef"), "Value")), lateId);
    // A removed object is refused still, naming its id.
    ASSERT_EQ(Call(Objects().pdispVal, "Remove", {pick.value}).hr, S_OK);
    Result removed = Put(Property(box.pdispVal, "ZQActivityRef"), "Value", {Text(pickId)});
    EXPECT_EQ(removed.hr, ULMEC_TEVRO_NOOBJECT) << removed.error;
    EXPECT_NE(removed.error.find(pickId), std::string::npos) << removed.error;
    ASSERT_EQ(Call(Session(), "RollbackTransaction", {tx}).hr, S_OK);
    // Rolled back, the removed activity is there again under its id.
    tx = Begin();
    // The rollback gave the box its old reference back, so it is found through "Ship goods" once
    // more.
    box = BoxOf(IdOf(Named("Ship goods").object()));
    ASSERT_EQ(box.vt, VT_DISPATCH);
    Result again = AddNamed("ZQActivity", "Added last");
    ASSERT_EQ(again.hr, S_OK);
    const std::string againId = IdOf(again.object());
    ASSERT_EQ(Put(Property(box.pdispVal, "ZQActivityRef"), "Value", {Text(againId)}).hr, S_OK);
    // Same id as before the removal, even though the activity was removed and restored in between.
    ASSERT_EQ(IdOf(Named("Find stock").object()), pickId);
    Result committed = Call(Session(), "CommitTransaction", {tx});
    ASSERT_EQ(committed.hr, S_OK) << committed.error;
    SaveAndRemove();
    const ReadBack after = ReadSaved(path_);
    ASSERT_TRUE(after.opened);
    EXPECT_TRUE(after.boxesLive);
    EXPECT_TRUE(Has(after.activities, "Added last"));
    EXPECT_TRUE(Has(after.activities, "Find stock"));
    Reopen();
    EXPECT_EQ(BoxOf(IdOf(Named("Added last").object())).vt, VT_DISPATCH)
        << "the box shows the activity it was pointed at";
    // The unit has to go so that the next round starts from a newly written sample under the same
    // path.
    CloseAndRemove();
  }
}

// Every class a script can add at the model's top, added with no values:
// its commit either makes it or is refused before anything is written, so
// that the transaction is still open and goes back. With what its record
// needs, each class refused bare is made and read back.
TEST_F(ScriptCommitTest, EveryClassAddedBareIsMadeOrRefusedBeforeAnythingIsWritten) {
  int tried = 0;
  for (ZQClassId code : ZQVocabulary::m_nValidObjTypes) {
    const char* name = ZQBase::GetObjectClassName(code);
    // The table also has entries that a script cannot name: those without a class name or with one
    // that does not start with ZQ are passed over.
    if (!name || std::string(name).rfind("ZQ", 0) != 0) continue;
    OpenRich();
    Variant tx = Begin();
    Result added = Call(Objects().pdispVal, "Add", {Text(name)});
    // A class the model does not take at its top is no failure here. This test is about what
    // happens to an Add that was accepted.
    if (added.hr == S_OK) {
      SCOPED_TRACE(name);
      ++tried;
      Result committed = Call(Session(), "CommitTransaction", {tx});
      if (committed.hr != S_OK) {
        EXPECT_EQ(committed.hr, ULMEC_TEVRO_TRANSACTION_ERROR) << committed.error;
        EXPECT_NE(committed.error.find("Value is missing for "), std::string::npos)
            << committed.error;
        EXPECT_NE(committed.error.find(" of " + std::string(name) + " ("), std::string::npos)
            << committed.error;
        // A rollback that succeeds is the proof that the refused commit left the transaction open.
        Result back = Call(Session(), "RollbackTransaction", {tx});
        EXPECT_EQ(back.hr, S_OK) << "the refused commit ended the transaction: " << back.error;
      }
    }
    CloseAndRemove();
  }
  // A floor for the number of classes tried, so that the loop cannot pass because every Add was
  // refused.
  EXPECT_GE(tried, 15);

  struct Write {
    LONG property;
    Variant value;
  };
  struct Case {
    const char* className;
    std::vector<Write> puts;
  };
  const std::vector<Case> made = {
      {"ZQNodeTree", {{ZQProperty::kMethodologyCode, Variant(LONG{4})}}},
      {"ZQUDPCategory", {{ZQProperty::kName, Text("Added category")}}},
      {"ZQUDPDefinition",
       {{ZQProperty::kName, Text("Added definition")}, {ZQProperty::kValueType, Variant(LONG{1})}}},
      {"ZQTevroModel", {{ZQProperty::kName, Text("Added data model")}}},
  };
  for (const Case& c : made) {
    SCOPED_TRACE(c.className);
    OpenRich();
    const std::size_t before = All(c.className).size();
    Variant tx = Begin();
    Result added = Call(Objects().pdispVal, "Add", {Text(c.className)});
    ASSERT_EQ(added.hr, S_OK) << added.error;
    for (const Write& w : c.puts) {
      // The cases give properties by number; the provider's table turns each into the name a
      // script would use.
      Result put =
          Put(Property(added.object(), ZQBase::GetPropertyName(w.property)), "Value", {w.value});
      ASSERT_EQ(put.hr, S_OK) << put.error;
    }
    Result committed = Call(Session(), "CommitTransaction", {tx});
    ASSERT_EQ(committed.hr, S_OK) << committed.error;
    SaveAndReopen();
    // Counted in the reopened file, so the object was written and read back and did not just exist
    // in memory.
    EXPECT_EQ(All(c.className).size(), before + 1);
    CloseAndRemove();
  }
}

// A new diagram placed only under another diagram (no box it decomposes),
// or a second context diagram, is refused at the commit before anything is
// written; the model keeps its one context and its pages.
TEST_F(ScriptCommitTest, ADiagramWithoutItsBoxOrASecondContextIsRefusedWhole) {
  for (const bool ownParent : {false, true}) {
    SCOPED_TRACE(ownParent ? "its own parent" : "under the context");
    OpenRich();
    const ReadBack before = ReadSaved(path_);
    Variant context;
    for (const Variant& d : All("ZQDiagram"))
      if (TextOf(Call(Property(d.pdispVal, "ZQParentDiagramRef"), "Value")) == IdOf(d.pdispVal))
        context = d;
    ASSERT_EQ(context.vt, VT_DISPATCH);
    Variant tx = Begin();
    // A valid change carried along, to show at the end that it survived the refused commit and
    // went out with the second one.
    Result renamed =
        Put(Property(Named("Ship goods").object(), "Name"), "Value", {Text("Renamed")});
    ASSERT_EQ(renamed.hr, S_OK);
    Result added = Call(Objects().pdispVal, "Add", {Text("ZQDiagram")});
    ASSERT_EQ(added.hr, S_OK);
    const std::string id = IdOf(added.object());
    // The put is accepted in both rounds. A diagram that is its own parent would be a second
    // context, and one under the context lacks the box it decomposes; both are caught at the
    // commit.
    Result put = Put(Property(added.object(), "ZQParentDiagramRef"), "Value",
                     {Text(ownParent ? id : IdOf(context.pdispVal))});
    ASSERT_EQ(put.hr, S_OK) << put.error;
    Result refused = Call(Session(), "CommitTransaction", {tx});
    EXPECT_EQ(refused.hr, ULMEC_TEVRO_TRANSACTION_ERROR);
    // The same text for both rounds: in either case the missing value is the reference to the box.
    EXPECT_EQ(refused.error,
              "Session Component ! Value is missing for ZQDecompositionOfRef property of "
              "ZQDiagram (" +
                  id + ") object.");
    // Mended by taking the diagram back, the same transaction commits.
    ASSERT_EQ(Call(Objects().pdispVal, "Remove", {added.value}).hr, S_OK);
    ASSERT_EQ(Call(Session(), "CommitTransaction", {tx}).hr, S_OK);
    SaveAndRemove();
    const ReadBack after = ReadSaved(path_);
    ASSERT_TRUE(after.opened);
    EXPECT_TRUE(after.context);
    EXPECT_EQ(after.pages, before.pages);
    EXPECT_TRUE(Has(after.activities, "Renamed"));
  }
}

}  // namespace
}  // namespace Ulmec::test
