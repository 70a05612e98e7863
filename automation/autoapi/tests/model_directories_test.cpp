// Model directories and the list collection they live in, against a fake
// provider; and without one, as this system's provider leaves them.
#include <string>
#include <vector>

#include "automation/autoapi/apiobjects/model_directories.h"
#include "automation/autoapi/apiobjects/property_bag.h"
#include "automation/autoapi/tests/autoapi_test.h"
#include "automation/autoapi/tests/fake_directory_provider.h"

namespace Ulmec::test {
namespace {

using pm::com::Bstr;
using pm::com::ComPtr;
using pm::com::Variant;
// The fixture installs no factories itself, so a test that skips that step sees the collection
// without any provider. The fakes share the calls record: they log into it what reaches them, and
// a test steers them through it. Elements are set before MakeCollection, while switches such as
// throwOnRemove also work on a collection that already exists.
class DirectoryTest : public AutoapiTest {
 protected:
  // The context carries no application proxy and no constructor context. The check is an EXPECT
  // because an ASSERT cannot be used in a function that returns a value, so after a failure the
  // caller gets an empty pointer.
  ComPtr<IULModelDirectoryCollection> MakeCollection() {
    CProxyContext<IApplicationProxy> context(nullptr, nullptr);
    ComPtr<IULModelDirectoryCollection> collection;
    EXPECT_EQ(CreateObject<ULModelDirectoryCollection>(IID_IULModelDirectoryCollection,
                                                       collection.put_void(), context),
              S_OK);
    return collection;
  }
  static std::string NameOf(IULModelDirectory* directory) {
    Bstr name;
    if (!directory || FAILED(directory->get_Name(name.put()))) return "<none>";
    return name.Text();
  }
  // Each way of not being a directory has its own text, so a failed comparison shows whether the
  // VARIANT held no object, the wrong object or a directory that gave no name.
  static std::string NameOf(const VARIANT& v) {
    if (v.vt != VT_DISPATCH || !v.pdispVal) return "<not an object>";
    ComPtr<IULModelDirectory> directory;
    if (FAILED(v.pdispVal->QueryInterface(IID_IULModelDirectory, directory.put_void())))
      return "<not a directory>";
    return NameOf(directory.get());
  }
  static LONG CountOf(IULModelDirectoryCollection* c) {
    // Starting at -1 keeps a failed call from looking like an empty collection.
    LONG n = -1;
    EXPECT_EQ(c->get_Count(&n), S_OK);
    return n;
  }
  Calls calls;
};

TEST_F(DirectoryTest, WithoutDirectoryProvidersTheCollectionIsEmptyAndAddFails) {
  ComPtr<IULModelDirectoryCollection> collection = MakeCollection();
  ASSERT_TRUE(collection);
  EXPECT_EQ(CountOf(collection.get()), 0);
  ComPtr<IULModelDirectory> item;
  EXPECT_EQ(collection->get_Item(1, item.put()), E_FAIL);
  ComPtr<IULModelDirectory> added;
  // Without a provider nothing can make the directory, so Add reports its own failure and leaves
  // the result empty.
  EXPECT_EQ(collection->Add(Bstr("tevro://x").get(), pm::com::MissingArgument(), added.put()),
            ULMEC_E_MDC_ADDDIRECTORY);
  EXPECT_EQ(TakeError().description, "Model Directories Component ! Failed to add a new directory");
  EXPECT_FALSE(added);
  // The flag starts as the opposite of the expected answer, so the check proves that Remove writes
  // it on failure too.
  VARIANT_BOOL removed = VARIANT_TRUE;
  // Remove counts positions from 0, and in an empty list even 0 is out of range.
  EXPECT_EQ(collection->Remove(Variant(LONG{0}), pm::com::MissingArgument(), &removed),
            ULMEC_E_INDEXARG);
  EXPECT_EQ(removed, VARIANT_FALSE);
  VARIANT_BOOL cleared = VARIANT_FALSE;
  // Clearing an empty collection is a success, not an error.
  EXPECT_EQ(collection->Clear(&cleared), S_OK);
  EXPECT_EQ(cleared, VARIANT_TRUE);
}

TEST_F(DirectoryTest, DirectoryWithoutAProviderAnswersEFailAndCallsNothing) {
  // A collection provider that hands out directories, but no directory providers.
  ModelDirectoryFactories f = FakeFactories(calls);
  // Only the directory factory is taken away. The collection still lists three items, but each is
  // a directory object with no provider behind it.
  f.directory = nullptr;
  InstallModelDirectoryFactories(f);
  ComPtr<IULModelDirectoryCollection> collection = MakeCollection();
  ASSERT_EQ(CountOf(collection.get()), 3);
  ComPtr<IULModelDirectory> directory;
  ASSERT_EQ(collection->get_Item(1, directory.put()), S_OK);
  Bstr name;
  EXPECT_EQ(directory->get_Name(name.put()), E_FAIL);
  LONG type = 9;
  EXPECT_EQ(directory->get_Type(&type), E_FAIL);
  ComPtr<IULPropertyBag> bag;
  EXPECT_EQ(
      directory->get_PropertyBag(pm::com::MissingArgument(), pm::com::MissingArgument(), bag.put()),
      E_FAIL);
  ComPtr<IULModelDirectory> sub;
  EXPECT_EQ(directory->LocateDirectory(Bstr("x").get(), pm::com::MissingArgument(), sub.put()),
            E_FAIL);
  VARIANT_BOOL exists = VARIANT_TRUE;
  EXPECT_EQ(directory->DirectoryExists(Bstr("there").get(), &exists), E_FAIL);
  EXPECT_EQ(exists, VARIANT_FALSE);
  // Not a member: Remove refuses it.
  VARIANT_BOOL removed = VARIANT_TRUE;
  EXPECT_EQ(collection->Remove(Variant(LONG{0}), pm::com::MissingArgument(), &removed),
            ULMEC_E_MDC_DIRECTORYOBJ);
  // The empty records show that the failures above were answered before any provider was reached.
  EXPECT_TRUE(calls.locates.empty());
  EXPECT_TRUE(calls.removes.empty());
}

TEST_F(DirectoryTest, ItemCountsFromOneAndClampsLowIndexes) {
  InstallModelDirectoryFactories(FakeFactories(calls));
  ComPtr<IULModelDirectoryCollection> collection = MakeCollection();
  ASSERT_EQ(CountOf(collection.get()), 3);
  // Indexes below 1 are raised to the first item, so -5, 0 and 1 all give Directory 1. There is no
  // such clamp at the top: with three items, 4 is an error.
  struct Case {
    LONG index;
    HRESULT hr;
    const char* name;
  } cases[] = {{0, S_OK, "Directory 1"}, {1, S_OK, "Directory 1"}, {-5, S_OK, "Directory 1"},
               {2, S_OK, "Directory 2"}, {3, S_OK, "Directory 3"}, {4, E_FAIL, "<none>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // The marker address is never followed. It shows that a failing get_Item does not touch the
    // result, so a caller must look at the HRESULT before using the pointer.
    IULModelDirectory* raw = reinterpret_cast<IULModelDirectory*>(0x1);
    HRESULT hr = collection->get_Item(c.index, &raw);
    EXPECT_EQ(hr, c.hr);
    if (SUCCEEDED(hr)) {
      EXPECT_EQ(NameOf(raw), c.name);
      // A successful get_Item hands over a reference, and with a raw pointer the test has to
      // release it.
      raw->Release();
    } else {
      EXPECT_EQ(raw, reinterpret_cast<IULModelDirectory*>(0x1)) << "left as it was";
      EXPECT_FALSE(TakeError().present) << "no error information";
    }
  }
  EXPECT_EQ(collection->get_Item(1, nullptr), E_POINTER);
  // The same item twice is the same object.
  ComPtr<IULModelDirectory> a, b;
  // The collection keeps its items and hands out the same ones, unlike the lazily walked
  // container, which makes new objects for each walk.
  ASSERT_EQ(collection->get_Item(2, a.put()), S_OK);
  ASSERT_EQ(collection->get_Item(2, b.put()), S_OK);
  EXPECT_EQ(a.get(), b.get());
}

TEST_F(DirectoryTest, EnumeratorNextSkipResetAndClone) {
  // Two elements are enough to make a request for three fall short.
  calls.elements = {1, 2};
  InstallModelDirectoryFactories(FakeFactories(calls));
  ComPtr<IULModelDirectoryCollection> collection = MakeCollection();
  ComPtr<IUnknown> unknown;
  ASSERT_EQ(collection->get__NewEnum(unknown.put()), S_OK);
  ComPtr<IEnumVARIANT> walk;
  ASSERT_EQ(unknown.As(walk), S_OK);
  collection.Reset();  // the enumerator keeps the collection and its items

  VARIANT items[3];
  for (VARIANT& v : items) VariantInit(&v);
  ULONG fetched = 99;
  // A refused call does not move the walk: the next one still starts at Directory 1.
  EXPECT_EQ(walk->Next(2, items, nullptr), E_POINTER);
  EXPECT_EQ(walk->Next(3, items, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(items[0].vt, VT_DISPATCH);
  EXPECT_EQ(NameOf(items[0]), "Directory 1");
  EXPECT_EQ(NameOf(items[1]), "Directory 2");
  for (VARIANT& v : items) VariantClear(&v);
  EXPECT_EQ(walk->Next(1, items, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);

  EXPECT_EQ(walk->Reset(), S_OK);
  // Skipping too far stops at the end of the list. It does not wrap round, and only Reset makes
  // items reachable again.
  EXPECT_EQ(walk->Skip(5), S_FALSE);
  EXPECT_EQ(walk->Next(1, items, nullptr), S_FALSE) << "at the end after the skip";
  EXPECT_EQ(walk->Reset(), S_OK);
  ASSERT_EQ(walk->Next(1, items, nullptr), S_OK) << "one item without a count pointer";
  EXPECT_EQ(NameOf(items[0]), "Directory 1");
  VariantClear(&items[0]);

  ComPtr<IEnumVARIANT> clone;
  // One item has been read, so source and clone both stand before Directory 2. From here each has
  // its own position.
  ASSERT_EQ(walk->Clone(clone.put()), S_OK);
  EXPECT_EQ(walk->Clone(nullptr), E_POINTER);
  ASSERT_EQ(clone->Next(1, items, &fetched), S_OK);
  EXPECT_EQ(NameOf(items[0]), "Directory 2") << "the clone starts where its source was";
  VariantClear(&items[0]);
  // The clone has now passed both items and is at the end, while its source still has Directory 2
  // to give.
  EXPECT_EQ(clone->Next(1, items, &fetched), S_FALSE);
  ASSERT_EQ(walk->Next(1, items, &fetched), S_OK) << "the clone moved alone";
  EXPECT_EQ(NameOf(items[0]), "Directory 2");
  VariantClear(&items[0]);
}

TEST_F(DirectoryTest, EnumeratorSurvivesRemoveAndClearDuringAWalk) {
  InstallModelDirectoryFactories(FakeFactories(calls));
  ComPtr<IULModelDirectoryCollection> collection = MakeCollection();
  ComPtr<IUnknown> unknown;
  ASSERT_EQ(collection->get__NewEnum(unknown.put()), S_OK);
  ComPtr<IEnumVARIANT> walk;
  ASSERT_EQ(unknown.As(walk), S_OK);
  VARIANT item;
  VariantInit(&item);
  // The walk now stands at position 2, before the third directory.
  ASSERT_EQ(walk->Skip(2), S_OK);
  VARIANT_BOOL done = VARIANT_FALSE;
  // Selector 2 counts from 0 and takes out that third directory. The list shrinks to two, so the
  // position of the walk equals the size and the next call finds the end.
  ASSERT_EQ(collection->Remove(Variant(LONG{2}), pm::com::MissingArgument(), &done), S_OK);
  EXPECT_EQ(walk->Next(1, &item, nullptr), S_FALSE) << "the removed last item is not reached";
  ASSERT_EQ(collection->Clear(&done), S_OK);
  // Reset goes back to position 0, which in the emptied list is the end as well. The enumerator
  // looks at the current list on each call and does not work from a copy.
  EXPECT_EQ(walk->Reset(), S_OK);
  EXPECT_EQ(walk->Next(1, &item, nullptr), S_FALSE);
  EXPECT_EQ(walk->Skip(1), S_FALSE);
}

TEST_F(DirectoryTest, AddPassesLocatorAndDispositionAndAppends) {
  InstallModelDirectoryFactories(FakeFactories(calls));
  ComPtr<IULModelDirectoryCollection> collection = MakeCollection();
  ComPtr<IULModelDirectory> added;
  // An omitted disposition reaches the provider as an empty string.
  ASSERT_EQ(collection->Add(Bstr("tevro://models").get(), pm::com::MissingArgument(), added.put()),
            S_OK);
  // A number is passed on as text, so LONG 12 arrives as "12".
  ASSERT_EQ(collection->Add(Bstr("second").get(), Variant(LONG{12}), added.put()), S_OK);
  ASSERT_EQ(calls.adds.size(), 2u);
  EXPECT_EQ(calls.adds[0], std::make_pair(std::string("tevro://models"), std::string()));
  EXPECT_EQ(calls.adds[1], std::make_pair(std::string("second"), std::string("12")));
  // The three directories from the start and the two added make five.
  EXPECT_EQ(CountOf(collection.get()), 5);
  ComPtr<IULModelDirectory> last;
  // get_Item counts from 1, so 5 is the last place. Add returned the very object that it put into
  // the list, not a second wrapper.
  ASSERT_EQ(collection->get_Item(5, last.put()), S_OK);
  EXPECT_EQ(last.get(), added.get());
  EXPECT_EQ(NameOf(added.get()), "Directory 101");

  Variant null;
  // VT_NULL is not the same as an omitted argument: the omitted one takes the default, whereas
  // NULL is refused as a wrong type.
  null.vt = VT_NULL;
  EXPECT_EQ(collection->Add(Bstr("x").get(), null, added.put()), ULMEC_E_INVALIDARG);
  EXPECT_EQ(TakeError().description,
            "Model Directories Component ! Disposition argument of the call has wrong type");
  EXPECT_EQ(collection->Add(nullptr, pm::com::MissingArgument(), added.put()), ULMEC_E_MISSINGARG);
  EXPECT_EQ(collection->Add(Bstr("x").get(), pm::com::MissingArgument(), nullptr), ULMEC_E_POINTER);
  // The provider now gives back no directory and does not throw. Add treats that as a failure, so
  // a caller does not get S_OK with an empty result.
  calls.addNothing = true;
  EXPECT_EQ(collection->Add(Bstr("x").get(), pm::com::MissingArgument(), added.put()),
            ULMEC_E_MDC_ADDDIRECTORY);
  EXPECT_FALSE(added);
  // Four calls failed since the last count, and none of them left an entry behind.
  EXPECT_EQ(CountOf(collection.get()), 5);
}

TEST_F(DirectoryTest, RemoveResolvesItsSelector) {
  InstallModelDirectoryFactories(FakeFactories(calls));
  ComPtr<IULModelDirectoryCollection> collection = MakeCollection();
  VARIANT_BOOL removed = VARIANT_FALSE;
  // Position 0 is the first directory; Disconnect defaults to true.
  ASSERT_EQ(collection->Remove(Variant(LONG{0}), pm::com::MissingArgument(), &removed), S_OK);
  EXPECT_EQ(removed, VARIANT_TRUE);
  ASSERT_EQ(calls.removes.size(), 1u);
  // The provider is given the registration number of the directory, not its position: the selector
  // was 0, the number is 1.
  EXPECT_EQ(calls.removes[0], std::make_pair(std::uintptr_t{1}, true));
  EXPECT_EQ(CountOf(collection.get()), 2);

  // By object, with Disconnect false.
  ComPtr<IULModelDirectory> second;
  // With Directory 1 gone the list holds 2 and 3, so the second item is Directory 3.
  ASSERT_EQ(collection->get_Item(2, second.put()), S_OK);
  // The object is passed as a plain IUnknown, so Remove has to work out for itself which list
  // entry it is. The same VARIANT is used again below, when the directory is no longer listed.
  Variant byObject(static_cast<IUnknown*>(second.get()));
  ASSERT_EQ(collection->Remove(byObject, Variant(false), &removed), S_OK);
  EXPECT_EQ(calls.removes.back(), std::make_pair(std::uintptr_t{3}, false));
  EXPECT_EQ(CountOf(collection.get()), 1);
  // The removed directory still answers its own members.
  EXPECT_EQ(NameOf(second.get()), "Directory 3");

  struct Case {
    const char* what;
    Variant selector;
    HRESULT hr;
    const char* message;
  };
  Variant nullObject;
  // A VARIANT that says it holds an object but holds null has its own error, apart from the one
  // for a missing argument.
  nullObject.vt = VT_DISPATCH;
  nullObject.pdispVal = nullptr;
  // The bag is a proper COM object but no directory, which tests the check on the kind of object
  // and not only on null.
  ComPtr<IULPropertyBag> bag;
  ASSERT_EQ(pm::com::CreateInstance<ULPropertyBag>(IID_IULPropertyBag, bag.put_void()), S_OK);
  std::vector<Case> cases;
  // One directory is left at this point, so position 0 is the only valid one and 1 is the first
  // past the end.
  cases.push_back(
      {"count", Variant(LONG{1}), ULMEC_E_INDEXARG, "Index argument Selector is out of range."});
  cases.push_back({"negative", Variant(LONG{-1}), ULMEC_E_INDEXARG,
                   "Index argument Selector is out of range."});
  // Text is not searched as a name; a selector is a position or an object.
  cases.push_back({"text", Variant(std::string_view("first")), ULMEC_E_INVALIDARG,
                   "Selector argument of the call has wrong type"});
  cases.push_back({"missing", pm::com::MissingArgument(), ULMEC_E_MISSINGARG,
                   "Selector argument is not optional"});
  cases.push_back({"null object", nullObject, ULMEC_E_POINTERARG,
                   "Selector argument is a pointer on an object and is equil NULL. The argument "
                   "can not accept NULL value."});
  cases.push_back({"not a directory", Variant(static_cast<IUnknown*>(bag.get())),
                   ULMEC_E_MDC_DIRECTORYOBJ,
                   "Provided as Selector argument pointer to an object either is not a model "
                   "directory object or it is not listed in a model directory collection"});
  // A directory that was removed earlier gets the same answer as an object that never was one:
  // being listed is part of the condition.
  cases.push_back({"removed directory", byObject, ULMEC_E_MDC_DIRECTORYOBJ,
                   "Provided as Selector argument pointer to an object either is not a model "
                   "directory object or it is not listed in a model directory collection"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set to true before each case, so that every refusal is seen to reset it.
    removed = VARIANT_TRUE;
    EXPECT_EQ(collection->Remove(c.selector, pm::com::MissingArgument(), &removed), c.hr);
    EXPECT_EQ(removed, VARIANT_FALSE);
    EXPECT_EQ(TakeError().description, std::string("Model Directories Component ! ") + c.message);
  }
  // The selector is valid here, so only the second argument can cause the refusal. The directory
  // stays listed, as the count below confirms.
  EXPECT_EQ(collection->Remove(Variant(LONG{0}), Variant(std::string_view("maybe")), &removed),
            ULMEC_E_INVALIDARG);
  EXPECT_EQ(TakeError().description,
            "Model Directories Component ! Disconnect argument of the call has wrong type");

  // A provider that throws keeps the directory in the list.
  calls.throwOnRemove = true;
  EXPECT_EQ(collection->Remove(Variant(LONG{0}), pm::com::MissingArgument(), &removed),
            ULMEC_TEVRO_FILE_OPEN);
  EXPECT_EQ(removed, VARIANT_FALSE);
  EXPECT_EQ(TakeError().description, "Model Directories Component ! the directory is busy");
  EXPECT_EQ(CountOf(collection.get()), 1);
  EXPECT_EQ(collection->Remove(Variant(LONG{0}), pm::com::MissingArgument(), nullptr),
            ULMEC_E_POINTER);
}

TEST_F(DirectoryTest, ClearRemovesTheMembersAndKeepsTheOthers) {
  // The element 0 gives a directory with no registration. It is listed like the others, but it is
  // not a member.
  calls.elements = {1, 0, 2};
  InstallModelDirectoryFactories(FakeFactories(calls));
  ComPtr<IULModelDirectoryCollection> collection = MakeCollection();
  VARIANT_BOOL cleared = VARIANT_FALSE;
  ASSERT_EQ(collection->Clear(&cleared), S_OK);
  EXPECT_EQ(cleared, VARIANT_TRUE);
  // Clear asks the provider once for each member, in list order and with Disconnect true, and
  // passes over the unregistered one. Of the three entries one remains, and the call still counts
  // as a success.
  ASSERT_EQ(calls.removes.size(), 2u);
  EXPECT_EQ(calls.removes[0], std::make_pair(std::uintptr_t{1}, true));
  EXPECT_EQ(calls.removes[1], std::make_pair(std::uintptr_t{2}, true));
  EXPECT_EQ(CountOf(collection.get()), 1) << "the unregistered directory stays";

  // A new collection reads the changed elements and so holds one directory, number 4. The throwing
  // switch is set only afterwards, so building the collection is not affected.
  calls.elements = {4};
  ComPtr<IULModelDirectoryCollection> other = MakeCollection();
  calls.throwOnRemove = true;
  // The return code is the general one for a failed call, while the error information still holds
  // the text from the provider. A caller that wants the cause must read the latter.
  EXPECT_EQ(other->Clear(&cleared), ULMEC_E_CALLFAILED);
  EXPECT_EQ(cleared, VARIANT_FALSE);
  EXPECT_EQ(TakeError().description, "Model Directories Component ! the directory is busy")
      << "the error Remove reported stays";
}

TEST_F(DirectoryTest, PropertyBagAsksForTheListedNames) {
  InstallModelDirectoryFactories(FakeFactories(calls));
  ComPtr<IULModelDirectoryCollection> collection = MakeCollection();
  ComPtr<IULModelDirectory> directory;
  ASSERT_EQ(collection->get_Item(1, directory.put()), S_OK);
  ComPtr<IULPropertyBag> bag;
  // The list is split at semicolons and empty parts are dropped: ";Name;;Locator;" has five parts,
  // three of them empty, which leaves two names.
  ASSERT_EQ(directory->get_PropertyBag(Variant(std::string_view(";Name;;Locator;")),
                                       pm::com::MissingArgument(), bag.put()),
            S_OK);
  ASSERT_EQ(calls.bagNames.size(), 1u);
  EXPECT_EQ(calls.bagNames[0], (NameList{"Name", "Locator"}));
  EXPECT_FALSE(calls.bagAsString[0]) << "AsString defaults to false";
  LONG count = 0;
  ASSERT_EQ(bag->get_Count(&count), S_OK);
  EXPECT_EQ(count, 2);

  // An omitted list is passed on as an empty one, without names filled in on the way. The number 1
  // is accepted as true for AsString.
  ASSERT_EQ(directory->get_PropertyBag(pm::com::MissingArgument(), Variant(LONG{1}), bag.put()),
            S_OK);
  EXPECT_TRUE(calls.bagNames[1].empty());
  EXPECT_TRUE(calls.bagAsString[1]);
  ASSERT_EQ(directory->get_PropertyBag(Variant(std::string_view(" a b ;c")),
                                       pm::com::MissingArgument(), bag.put()),
            S_OK);
  EXPECT_EQ(calls.bagNames[2], (NameList{" a b ", "c"})) << "blanks are kept";

  // A boolean is not turned into text for the list, and below, the word "perhaps" is not taken as
  // a boolean.
  EXPECT_EQ(directory->get_PropertyBag(Variant(true), pm::com::MissingArgument(), bag.put()),
            ULMEC_E_INVALIDARG);
  EXPECT_EQ(TakeError().description,
            "Model Directory Component ! List argument of the call has wrong type");
  EXPECT_EQ(directory->get_PropertyBag(pm::com::MissingArgument(),
                                       Variant(std::string_view("perhaps")), bag.put()),
            ULMEC_E_INVALIDARG);
  EXPECT_EQ(calls.bagNames.size(), 3u) << "refused arguments reach no provider";

  // The missing bag is checked first and has its own report. Only a call with a real bag gets as
  // far as E_NOTIMPL.
  EXPECT_EQ(
      directory->put_PropertyBag(pm::com::MissingArgument(), pm::com::MissingArgument(), nullptr),
      ULMEC_E_MISSINGARG);
  EXPECT_EQ(TakeError().description,
            "Model Directory Component ! Property Bag argument is not optional");
  ComPtr<IULPropertyBag> given;
  ASSERT_EQ(pm::com::CreateInstance<ULPropertyBag>(IID_IULPropertyBag, given.put_void()), S_OK);
  EXPECT_EQ(directory->put_PropertyBag(pm::com::MissingArgument(), pm::com::MissingArgument(),
                                       given.get()),
            E_NOTIMPL);
}

TEST_F(DirectoryTest, DirectoryMembersForwardToTheProvider) {
  InstallModelDirectoryFactories(FakeFactories(calls));
  ComPtr<IULModelDirectoryCollection> collection = MakeCollection();
  ComPtr<IULModelDirectory> directory;
  // Item 2 is the directory with registration number 2, which the expected locator and
  // sub-directory names are built on.
  ASSERT_EQ(collection->get_Item(2, directory.put()), S_OK);
  Bstr locator;
  ASSERT_EQ(directory->get_Locator(locator.put()), S_OK);
  EXPECT_EQ(locator.Text(), "tevro://folder/2");
  LONG flags = 0;
  ASSERT_EQ(directory->get_Flags(&flags), S_OK);
  EXPECT_EQ(flags, 3);

  // Sub-directories: found twice, then none; every call makes a new object.
  ComPtr<IULModelDirectory> sub, again;
  // This starts a search whose state stays with the directory; each LocateDirectoryNext continues
  // it. A caller therefore has to use the same directory object for the whole search.
  ASSERT_EQ(directory->LocateDirectory(Bstr("*").get(), pm::com::MissingArgument(), sub.put()),
            S_OK);
  EXPECT_EQ(calls.locates.back(), std::make_pair(std::string("*"), std::string()));
  EXPECT_EQ(NameOf(sub.get()), "Directory 21");
  ASSERT_EQ(directory->LocateDirectoryNext(again.put()), S_OK);
  EXPECT_EQ(NameOf(again.get()), "Directory 22");
  // The pointer held Directory 22 and is empty afterwards. The end of a search is no error code,
  // so a loop must test the pointer and not the HRESULT.
  ASSERT_EQ(directory->LocateDirectoryNext(again.put()), S_OK);
  EXPECT_FALSE(again) << "no more: S_OK with none";
  ComPtr<IULModelDirectoryUnit> unit;
  // Finding no unit also answers S_OK with an empty result. The locator and the second argument
  // reach the provider unchanged.
  ASSERT_EQ(directory->LocateDirectoryUnit(Bstr("u").get(), Variant(std::string_view("*.xv1")),
                                           unit.put()),
            S_OK);
  EXPECT_FALSE(unit);
  EXPECT_EQ(calls.locates.back(), std::make_pair(std::string("u"), std::string("*.xv1")));
  // The locator is required, while the argument after it may be left out.
  EXPECT_EQ(directory->LocateDirectory(nullptr, pm::com::MissingArgument(), sub.put()),
            ULMEC_E_MISSINGARG);
  EXPECT_EQ(directory->LocateDirectoryNext(nullptr), ULMEC_E_POINTER);
  EXPECT_EQ(TakeError().description,
            "Model Directory Component ! Pointer to the return value of the Locate Directory "
            "Next call is NULL. Can't return the value.");

  VARIANT_BOOL answer = VARIANT_FALSE;
  ASSERT_EQ(directory->DirectoryExists(Bstr("there").get(), &answer), S_OK);
  EXPECT_EQ(answer, VARIANT_TRUE);
  // The answer was true from the call before, so the check that follows shows that a refused call
  // sets it to false.
  EXPECT_EQ(directory->DirectoryExists(nullptr, &answer), ULMEC_E_MISSINGARG);
  EXPECT_EQ(answer, VARIANT_FALSE);
  EXPECT_EQ(TakeError().description,
            "Model Directory Component ! Locator argument is not optional");

  answer = VARIANT_TRUE;
  // The call is not implemented and leaves no error information, but it still sets the answer to
  // false.
  EXPECT_EQ(directory->CreateDirectory(Bstr("new").get(), &answer), E_NOTIMPL);
  EXPECT_EQ(answer, VARIANT_FALSE);
  EXPECT_FALSE(TakeError().present);
  // The result pointer is checked before anything else, so null gives a reported pointer error and
  // not E_NOTIMPL.
  EXPECT_EQ(directory->CreateDirectory(Bstr("new").get(), nullptr), ULMEC_E_POINTER);
  EXPECT_EQ(TakeError().description,
            "Model Directory Component ! Pointer to the return value of the CreateDirectory call "
            "is NULL. Can't return the value.");

  ComPtr<_IULCollectionBridge> bridge;
  // The bridge is the interface through which a directory tells whether it is a collection member
  // and under which number. For an item taken from the collection both are set.
  ASSERT_EQ(directory.As(bridge), S_OK);
  EXPECT_EQ(bridge->IsMember(), 1);
  EXPECT_EQ(bridge->GetRegistrationId(), 2u);
}

TEST_F(DirectoryTest, UnitsComeFromTheirDirectoryAndForwardToTheirProvider) {
  InstallModelDirectoryFactories(FakeFactories(calls));
  ComPtr<IULModelDirectoryCollection> collection = MakeCollection();
  ComPtr<IULModelDirectory> directory;
  ASSERT_EQ(collection->get_Item(1, directory.put()), S_OK);
  ComPtr<IULModelDirectoryUnit> unit, none;
  // The fake has one unit for this locator: the first call returns it, and the next one ends the
  // search with S_OK and nothing.
  ASSERT_EQ(
      directory->LocateDirectoryUnit(Bstr("units").get(), pm::com::MissingArgument(), unit.put()),
      S_OK);
  ASSERT_TRUE(unit);
  ASSERT_EQ(directory->LocateDirectoryUnitNext(none.put()), S_OK);
  EXPECT_FALSE(none);
  Bstr name, locator;
  ASSERT_EQ(unit->get_Name(name.put()), S_OK);
  EXPECT_EQ(name.Text(), "Unit 501");
  ASSERT_EQ(unit->get_Locator(locator.put()), S_OK);
  EXPECT_EQ(locator.Text(), "tevro://unit/501");
  LONG type = 0;
  ASSERT_EQ(unit->get_Type(&type), S_OK);
  EXPECT_EQ(type, 2);
  ComPtr<IULPropertyBag> bag;
  // List and AsString are handled as on a directory, here with a boolean instead of a number for
  // AsString.
  ASSERT_EQ(unit->get_PropertyBag(Variant(std::string_view("Locator")), Variant(true), bag.put()),
            S_OK);
  EXPECT_EQ(calls.bagNames.back(), (NameList{"Locator"}));
  EXPECT_TRUE(calls.bagAsString.back());
  Variant value;
  // The bag is read by property name, and the value is the same text that get_Locator returned
  // above.
  ASSERT_EQ(bag->get_Value(Variant(std::string_view("Locator")), &value), S_OK);
  EXPECT_EQ(pm::com::BstrToText(value.bstrVal), "tevro://unit/501");
  VARIANT_BOOL same = VARIANT_TRUE;
  // The method is not implemented, yet it resets its answer, so a caller that ignores the code
  // does not read a stale true.
  EXPECT_EQ(unit->IsOfType(directory.get(), &same), E_NOTIMPL);
  EXPECT_EQ(same, VARIANT_FALSE);
  // The same checks as on a directory, but the report carries the unit's own component name.
  EXPECT_EQ(unit->put_PropertyBag(pm::com::MissingArgument(), pm::com::MissingArgument(), nullptr),
            ULMEC_E_MISSINGARG);
  EXPECT_EQ(TakeError().description,
            "Model Directory Unit Component ! Property Bag argument is not optional");
  EXPECT_EQ(unit->get_Flags(nullptr), ULMEC_E_POINTER);
  EXPECT_EQ(TakeError().description,
            "Model Directory Unit Component ! Pointer to the return value of the Flags call is "
            "NULL. Can't return the value.");
  ComPtr<ISupportErrorInfo> support;
  // Automation clients ask this interface before they trust the error information of an object, so
  // the unit has to name its own interface here.
  ASSERT_EQ(unit.As(support), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IULModelDirectoryUnit), S_OK);
  ComPtr<_IULCollectionBridge> bridge;
  EXPECT_EQ(unit.As(bridge), E_NOINTERFACE) << "a unit is no collection member";
}

TEST_F(DirectoryTest, FailedConstructionIsReportedAndKeepsTheNestedError) {
  ModelDirectoryFactories f = FakeFactories(calls);
  // The collection builds its directories while it is being created, so a directory factory that
  // throws makes the creation of the whole collection fail.
  f.directory = [](ProxyPtr<IModelDirectoryProxy>&, IModelDirectoryCollectionProxy*,
                   const IProxyConstructorContext*) {
    // This error carries a message number and an argument in place of finished text. The argument
    // {X} turns up in the middle of the expected sentence.
    ThrowProxyError(ProxyError(2002, ULMEC_TEVRO_NOOBJECT, {"{X}"}));
  };
  InstallModelDirectoryFactories(f);
  CProxyContext<IApplicationProxy> context(nullptr, nullptr);
  ComPtr<IULModelDirectoryCollection> collection;
  // The outer code says only that creation failed. The description comes from the directory level
  // and is not overwritten by the collection.
  EXPECT_EQ(CreateObject<ULModelDirectoryCollection>(IID_IULModelDirectoryCollection,
                                                     collection.put_void(), context),
            ULMEC_E_CREATEFAILED);
  EXPECT_FALSE(collection);
  EXPECT_EQ(TakeError().description,
            "Model Directory Component ! A model object with {X} id is not available. It was "
            "either destroyed or corrupted.");

  // A provider that fails to make the collection's own provider.
  f.collection = [](ProxyPtr<IModelDirectoryCollectionProxy>&, IApplicationProxy*,
                    const IProxyConstructorContext*) {
    ThrowProxyError(ProxyError(1009, ULMEC_E_OUTOFMEMORY, {}));
  };
  InstallModelDirectoryFactories(f);
  // When the collection's own provider fails, the code passes through as it was thrown, and the
  // report bears the collection's name. Only the failure of a nested directory is turned into
  // ULMEC_E_CREATEFAILED.
  EXPECT_EQ(CreateObject<ULModelDirectoryCollection>(IID_IULModelDirectoryCollection,
                                                     collection.put_void(), context),
            ULMEC_E_OUTOFMEMORY);
  EXPECT_EQ(TakeError().description, "Model Directories Component ! Not enough memory");

  // A null result is the building class's own report.
  EXPECT_EQ(CreateObject<ULModelDirectory>(IID_IULModelDirectory, nullptr, context),
            ULMEC_E_POINTER);
  EXPECT_EQ(TakeError().description,
            "Model Directory Component ! Pointer to the return value of the CreateInstance call "
            "is NULL. Can't return the value.");
}

TEST_F(DirectoryTest, LateBoundWalkOfTheCollection) {
  InstallModelDirectoryFactories(FakeFactories(calls));
  ComPtr<IULModelDirectoryCollection> collection = MakeCollection();
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(collection.As(dispatch), S_OK);
  // Item is the default member; _NewEnum is -4.
  VARIANT arg;
  VariantInit(&arg);
  // Invoke goes through the same get_Item, so the index counts from 1 and 3 is the last of the
  // three directories.
  arg.vt = VT_I4;
  arg.lVal = 3;
  DISPPARAMS one{&arg, nullptr, 1, 0};
  Variant item;
  ASSERT_EQ(dispatch->Invoke(0, IID_NULL, 0, DISPATCH_PROPERTYGET | DISPATCH_METHOD, &one, &item,
                             nullptr, nullptr),
            S_OK);
  EXPECT_EQ(NameOf(item), "Directory 3");
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  Variant enumerator;
  // The enumerator comes back as VT_UNKNOWN, not VT_DISPATCH, so a late-bound caller has to query
  // it for IEnumVARIANT.
  ASSERT_EQ(dispatch->Invoke(DISPID_NEWENUM, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &enumerator,
                             nullptr, nullptr),
            S_OK);
  ASSERT_EQ(enumerator.vt, VT_UNKNOWN);
  Variant removed;
  // Only the selector is given. The omitted Disconnect takes its default on this path too, so the
  // provider sees number 1 with true.
  ASSERT_EQ(pm::com::InvokeByName(dispatch.get(), "Remove", DISPATCH_METHOD, {Variant(LONG{0})},
                                  &removed, nullptr),
            S_OK);
  EXPECT_EQ(removed.vt, VT_BOOL);
  EXPECT_EQ(removed.boolVal, VARIANT_TRUE);
  EXPECT_EQ(calls.removes.back(), std::make_pair(std::uintptr_t{1}, true));
}

}  // namespace
}  // namespace Ulmec::test
