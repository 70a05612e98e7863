// The provider's object model, contexts, root, locators, units and the model
// map, over the sample model.
#include <filesystem>
#include <string>

#include "automation/autoapi/provider/model_directory_factories.h"
#include "automation/autoapi/tests/provider_fixture.h"
#include "platform/com/bstr.h"
#include "platform/core/registry.h"

namespace Ulmec::test {
namespace {

using UlmecProxy::IPersistenceUnitProxy;
using UlmecProxy::ProxyError;
using UlmecProxy::ProxyException;

// --------------------------------------------------------------- object model

TEST_F(ProviderTest, TheFirstProviderObjectStartsTheRootOnceAndTheLastStopsIt) {
  // The counts in this test are exact, so it depends on the fixture leaving the root idle with no
  // provider object alive.
  EXPECT_FALSE(Root().IsStarted());
  {
    // Both iterators live only inside these braces. The checks after the closing brace rely on
    // second being released there, which drops the last object.
    ProxyPtr<UlmecProxy::IPUIteratorProxy> first;
    UlmecProxy::CreatePUIteratorProxy(first, nullptr);
    EXPECT_TRUE(Root().IsStarted());
    EXPECT_EQ(Calls("ZQMemoryInit"), 1);
    ProxyPtr<UlmecProxy::IPUIteratorProxy> second;
    UlmecProxy::CreatePUIteratorProxy(second, nullptr);
    EXPECT_EQ(Calls("ZQMemoryInit"), 1) << "a second live object starts nothing";
    // An iterator made over nullptr holds no collection, so two iterators count as exactly two.
    EXPECT_EQ(UlmecProxy::ProxyObjectCount(), 2);
    // Dropping one of two objects must not stop the root, so ZQMemoryExit is still at 0 while
    // second lives.
    first.Reset();
    EXPECT_EQ(Calls("ZQMemoryExit"), 0);
  }
  EXPECT_EQ(Calls("ZQMemoryExit"), 1);
  EXPECT_FALSE(Root().IsStarted());
  EXPECT_EQ(UlmecProxy::ProxyObjectCount(), 0);

  // A reference to the root alone starts it; its release stops it.
  {
    ProxyPtr<UlmecProxy::IApplicationProxy> app;
    UlmecProxy::CreateApplicationProxy(app);
    EXPECT_TRUE(Root().IsStarted());
    // The call counters run on through the whole test, so the second start is read as 2, and the
    // two starts below pair with two deletes.
    EXPECT_EQ(Calls("ZQMemoryInit"), 2);
    EXPECT_NE(Root().GetMetaModel(), nullptr) << "each start keeps its connection's meta model";
  }
  EXPECT_EQ(Root().GetMetaModel(), nullptr);
  EXPECT_EQ(Calls("ZQMemoryExit"), 2);
  EXPECT_EQ(Calls("new"), 2) << "every start builds a new connection";
  EXPECT_EQ(Calls("delete"), 2);
}

TEST_F(ProviderTest, CloneIntoItselfCreatesNothingAndContextsStayUntilTheIteratorMoves) {
  auto units = Units();
  ProxyPtr<UlmecProxy::IPUIteratorProxy> it;
  UlmecProxy::CreatePUIteratorProxy(it, units.get());
  // The baseline is taken once the collection and the iterator exist, so the checks that follow
  // measure only what Clone adds.
  const long live = UlmecProxy::ProxyObjectCount();
  // The destination is the holder of the iterator being cloned. Building a copy here and storing
  // it would release the source in the middle of its own call, so the count must stay level.
  it->Clone(it);
  EXPECT_EQ(UlmecProxy::ProxyObjectCount(), live);
  ProxyPtr<UlmecProxy::IPUIteratorProxy> copy;
  it->Clone(copy);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), it.get());
  // The count covers references held on a collection as well as objects. This iterator has a
  // collection, so its copy adds two, where the iterators over nullptr in the test above added one
  // each.
  EXPECT_EQ(UlmecProxy::ProxyObjectCount(), live + 2) << "the copy and its collection reference";

  // Sessions: the same context twice without a move, the next one after Next.
  ProxyPtr<UlmecProxy::ISessionCollectionProxy> sessions;
  UlmecProxy::CreateSessionCollectionProxy(sessions);
  // The returned contexts keep their sessions registered, because a session leaves the root's map
  // when its last holder goes. Both must outlive the walk for GetCount to answer 2.
  auto a = sessions->CreateSession();
  auto b = sessions->CreateSession();
  ProxyPtr<UlmecProxy::ISessionIteratorProxy> walk;
  UlmecProxy::CreateSessionIteratorProxy(walk, sessions.get());
  ProxyPtr<UlmecProxy::ISessionIteratorProxy> walkCopy;
  walk->Clone(walkCopy);
  EXPECT_TRUE(walkCopy->IsDone()) << "a copy is not positioned";
  // First has to be called on the copy itself before it can be read; until then it reports done
  // even though two sessions are registered.
  walkCopy->First();
  EXPECT_FALSE(walkCopy->IsDone());
  walk->First();
  EXPECT_EQ(walk->GetCount(), 2);
  const auto* c1 = walk->GetCurrentContext();
  // The id is copied out because the context belongs to the iterator and is good only until it
  // moves. After Next, c1 must not be read, so the later comparison uses the saved number.
  const std::uint32_t id1 = c1->m_sessionId;
  EXPECT_EQ(walk->GetCurrentContext(), c1);
  EXPECT_EQ(walk->GetCurrentContext()->m_sessionId, id1);
  walk->Next();
  EXPECT_NE(walk->GetCurrentContext()->m_sessionId, id1);
  walk->Next();
  EXPECT_TRUE(walk->IsDone());
}

TEST_F(ProviderTest, DirectoryFactoriesLeaveTheirSlotAndMessagesFallBackOrAreCut) {
  ProxyPtr<UlmecProxy::IModelDirectoryCollectionProxy> directories;
  // No object comes out of this factory, so the slot stays empty and nothing triggers the start
  // that a first provider object brings.
  UlmecProxy::CreateModelDirectoryCollectionProxy(directories, nullptr, nullptr);
  EXPECT_FALSE(directories);
  EXPECT_EQ(UlmecProxy::ProxyObjectCount(), 0) << "nothing made, nothing started";

  // No message text exists for this id, so the error falls back to a sentence carrying the id and
  // the code, while the code itself is kept unchanged.
  const ProxyError missing(60001, static_cast<HRESULT>(0x80040123u), {});
  EXPECT_EQ(missing.text, "Failed to load a resource with 60001 id for error 0x80040123");
  EXPECT_EQ(missing.code, static_cast<HRESULT>(0x80040123u));

  const std::string huge(5000, 'x');
  // The 5000-character argument is inserted into the message first and the whole text is then cut
  // to 2047 characters, so the front of the message survives and the tail is lost.
  const ProxyError cut(2005, ULMEC_TEVRO_NOPROVIDER, {huge});
  EXPECT_EQ(cut.text.size(), 2047u);
  // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
  EXPECT_EQ(cut.text.rfind("Failed to parse model provider in the string 'xxx", 0), 0u);
}

// ------------------------------------------------------------------- contexts

TEST_F(ProviderTest, ClassIdsCompareByGuidAndNumberWhateverTheirKind) {
  BYTE g[16] = {1, 2, 3};
  // Both ids are built from the same 16 bytes and the same number, and differ only in C++ type.
  // Equality therefore has to ignore the type, while number 8 instead of 7 is enough to make them
  // differ.
  const PtUCClassId cls(g, 7);
  const PtUCObjectId obj(g, 7);
  EXPECT_TRUE(cls == obj);
  EXPECT_TRUE(PtUCId(obj) == cls);
  EXPECT_TRUE(cls != PtUCObjectId(g, 8));
  EXPECT_FALSE(cls == PtUCClassId());
}

TEST_F(ProviderTest, CloneOfAProxyContextIsIndependentAndKeepsTheParentsCount) {
  auto units = Units();
  ProxyPtr<UlmecProxy::IPUIteratorProxy> parent;
  UlmecProxy::CreatePUIteratorProxy(parent, units.get());
  // AddRef returns the count it has just raised, so one is taken off to get the count before the
  // call. The Release that follows puts the parent back as it was.
  const long before = parent->AddRef() - 1;
  parent->Release();
  BYTE g[16] = {9};
  // The item is a local with an empty class list and 4 as its must-be-on value. Both are looked
  // for again in a clone, to show that the copy carries the members and not just the type.
  UlmecProxy::IModelPropertyCollectionProxy::CModelPropertyCollectionProxyConstructorContext item(
      PtUCObjectId(g, 1), {}, 4, 8);
  auto context = CProxyContext<UlmecProxy::IPUIteratorProxy>::Make(parent.get(), &item);
  ASSERT_TRUE(context);
  auto one = context->Clone();
  auto two = context->Clone();
  auto* c1 = dynamic_cast<CProxyContext<UlmecProxy::IPUIteratorProxy>*>(one.get());
  auto* c2 = dynamic_cast<CProxyContext<UlmecProxy::IPUIteratorProxy>*>(two.get());
  ASSERT_TRUE(c1 && c2);
  // Different addresses show that each clone has its own item. Sharing one would leave the second
  // clone with a dangling pointer once the first is reset.
  EXPECT_NE(c1->item(), c2->item());
  EXPECT_NE(c1->item(), context->item());
  // The cast succeeds only if the clone kept the item's full derived type; a copy made through the
  // base type would give null here.
  auto* p2 = dynamic_cast<const decltype(item)*>(c2->item());
  ASSERT_NE(p2, nullptr);
  EXPECT_TRUE(p2->m_classIds.empty()) << "an empty filter stays empty";
  EXPECT_EQ(p2->m_mustBeOn, 4);
  auto count = [&] {
    const long n = parent->AddRef() - 1;
    parent->Release();
    return n;
  };
  // The original context and its two clones each hold one reference on the parent, hence three
  // above the baseline. Each reset then gives back exactly one.
  EXPECT_EQ(count(), before + 3);
  one.reset();
  EXPECT_EQ(count(), before + 2);
  // p2 points into the item owned by the second clone, so it may be read here but not after two is
  // reset.
  EXPECT_EQ(p2->m_objectId, PtUCObjectId(g, 1)) << "the other clone still holds its context";
  two.reset();
  context.reset();
  EXPECT_EQ(count(), before);
}

// ------------------------------------------------------------------------ root

TEST_F(ProviderTest, NameVersionAndApiVersionReadTheMachineTreesTextValueOnly) {
  // The collection is not used again by name, but it must stay alive: app is a plain reference
  // that counts for nothing, and a live provider object is what keeps the root started.
  auto units = Units();
  UlmecProxy::IApplicationProxy& app = Root();
  EXPECT_EQ(app.GetName(), "Quorba");
  EXPECT_EQ(app.GetVersion(), "Version 4.1 Build SP3");
  // The API version wraps the full GetVersion text in parentheses, so anything added to the
  // version shows up in both answers.
  EXPECT_EQ(app.GetApiVersion(), "Ulmec Version 4.1 (Version 4.1 Build SP3)");

  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Halvane\\Norvex Quorba\\4.1", 0, nullptr,
                           0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD number = 77;
  // The value has the right name but is a REG_DWORD. Its four bytes must not be taken as
  // characters, so the type is checked before the data is used.
  ASSERT_EQ(RegSetValueEx(key, "Version", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                          sizeof number),
            ERROR_SUCCESS);
  EXPECT_EQ(app.GetVersion(), "Version 4.1 Build SP3") << "a value that is not text is ignored";
  const char text[] = "Patch 12";
  // The size of the array includes the terminating null, 9 bytes for the 8 characters of "Patch
  // 12", as REG_SZ data should. The text is appended after a comma, and it shows up without a
  // restart because the value is read on each call.
  ASSERT_EQ(
      RegSetValueEx(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
      ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(app.GetVersion(), "Version 4.1 Build SP3, Patch 12");
  EXPECT_EQ(app.GetApiVersion(), "Ulmec Version 4.1 (Version 4.1 Build SP3, Patch 12)");

  UlmecProxy::PropertyList bag;
  // The call answers true although nothing is added, so a caller has to look at the bag and not at
  // the result to learn whether a property was found.
  EXPECT_TRUE(Root().GetPropertyBag(bag, false, "any", "thing", false));
  EXPECT_TRUE(bag.empty());
}

TEST_F(ProviderTest, InsideTheMainProgramTheOpenModelsAreUnitsBeforeAnyoneAsksAndStopClosesThem) {
  // The order of this setup matters. The root wraps the main program's models when it starts, and
  // Units makes the first provider object, so the main-program mode and the complete list at
  // gp_modelhead must be in place before it.
  StartLibraryAsMainProgram();
  const std::string a = Sample("a.xv1"), b = Sample("b.xv1");
  // The loader takes a writable character buffer, so it is given copies, and the original strings
  // stay intact for the lookup by path below.
  std::string pa = a, pb = b;
  sModel* ma = pm::procdata::LoadModelFile(pa.data(), 0);
  sModel* mb = pm::procdata::LoadModelFile(pb.data(), 0);
  ASSERT_TRUE(ma && mb);
  ma->next = mb;
  gp_modelhead = ma;
  {
    auto units = Units();
    // No Add has been called, so both units can only come from the linked list: ma is the head and
    // mb follows it.
    EXPECT_EQ(Root().GetModelCount(), 2);
    EXPECT_EQ(Calls("OpenZQModelModelInApp"), 2);
    CMetaModel* firstMeta = Root().GetMetaModel();
    EXPECT_NE(firstMeta, nullptr);
    PtUCObjectId tag;
    EXPECT_TRUE(Root().FindOpenModel(a, tag));
    // The unit wraps the very sModel the main program loaded, not a second copy read from the
    // file, so a change through either side is seen by both.
    EXPECT_EQ(Root().FindModel(tag)->GetXVModel(), ma);

    // The head of the main program's list is its active model.
    CQuorbaProxy::Instance().AddRef();
    ProxyPtr<IPersistenceUnitProxy> unit;
    const IPersistenceUnitProxy::CPersistenceUnitProxyConstructorContext context(tag);
    UlmecProxy::CreatePersistenceUnitProxy(unit, units.get(), &context);
    UlmecProxy::PropertyList bag;
    // The last argument asks for values as text. That is why the answer is the string "True" here
    // and not the VT_I4 number that the same property gives when it is false.
    unit->GetPropertyBag(bag, {"Active Model"}, true);
    ASSERT_EQ(bag.size(), 1u);
    EXPECT_EQ(pm::com::BstrToText(bag[0].value.bstrVal), "True");
    CQuorbaProxy::Instance().Release();
  }
  // The braces above released the last provider object, which stopped the root. The close count of
  // 2 is one call for each wrapped model.
  EXPECT_EQ(Calls("CloseZQModelInApp"), 2) << "stopping closes the main program's models too";
  // The test's connection frees them as the main program would.
  gp_modelhead = nullptr;
  // A new start wraps them again over a new connection.
  EXPECT_EQ(Calls("new"), 1);
}

// -------------------------------------------------------------------- locators

struct LocatorCase {
  const char* locator;
  // Parsing gives 1 for the tevro prefix, 2 for quillon and 0 for a plain path with no provider
  // prefix.
  int kind;
  // The path and the parameters are compared only when parsing succeeds, so the failing rows leave
  // them empty.
  const char* path;
  const char* parameters;
  // S_OK means the locator has to parse; any other value is the code the exception must carry.
  HRESULT error;
};

TEST_F(ProviderTest, LocatorsSplitIntoKindPathAndParametersOrFailWithTheirMessage) {
  const LocatorCase cases[] = {
      {"TEVRO:///m/a.xv1", 1, "/m/a.xv1", "", S_OK},
      {"tevro:///m/a.xv1", 1, "/m/a.xv1", "", S_OK},
      {"/m/a.xv1", 0, "/m/a.xv1", "", S_OK},
      {"tevro://a.xv1?key=value", 1, "a.xv1", "key=value", S_OK},
      {"tevro://?a=b", 0, "", "", ULMEC_TEVRO_NOLOCATOR},
      {"a=b?c", 0, "", "", ULMEC_TEVRO_NOLOCATOR},
      {"a.xv1?x", 0, "a.xv1?x", "", S_OK},
      {"abc://models/a.xv1", 0, "", "", ULMEC_TEVRO_NOPROVIDER},
      {"a://b", 0, "a://b", "", S_OK},
      {"quillon://lib/model", 2, "lib/model", "", S_OK},
      {"?x=y", 0, "", "", ULMEC_TEVRO_NOLOCATOR},
  };
  for (const LocatorCase& c : cases) {
    SCOPED_TRACE(c.locator);
    // The last error outlives a call, so it is cleared for each row; otherwise the check of
    // GetProxyError could be met by the failure of an earlier row.
    UlmecProxy::ClearProxyError();
    try {
      const QuorbaProxy::Locator l = QuorbaProxy::ParseLocator(c.locator);
      // This catches a row that should have failed but parsed. The opposite mistake, a throw from
      // a row marked S_OK, is caught by the code comparison in the handler.
      EXPECT_EQ(c.error, S_OK);
      EXPECT_EQ(l.kind, c.kind);
      EXPECT_EQ(l.path, c.path);
      EXPECT_EQ(l.parameters, c.parameters);
    } catch (const ProxyException& e) {
      EXPECT_EQ(e.GetCode(), c.error);
      EXPECT_EQ(UlmecProxy::GetProxyError().code, c.error);
      // The text is compared whole, including the space after the closing quote in the locator
      // message.
      const std::string expected =
          c.error == ULMEC_TEVRO_NOLOCATOR
              ? std::string("Failed to parse Locator string '") + c.locator + "' "
              : std::string("Failed to parse model provider in the string '") + c.locator +
                    "' or the provider of such type can not be used in the context";
      EXPECT_EQ(e.GetMessage(), expected);
    }
  }
  // HRESULT is signed and these codes have the top bit set, so they are cast before being compared
  // with the unsigned literals. The low word 0x7D5 is 2005, the message id used with
  // ULMEC_TEVRO_NOPROVIDER in the message test above.
  EXPECT_EQ(static_cast<unsigned>(ULMEC_TEVRO_NOLOCATOR), 0x800407D6u);
  EXPECT_EQ(static_cast<unsigned>(ULMEC_TEVRO_NOPROVIDER), 0x800407D5u);
}

TEST_F(ProviderTest, EverySpellingOfOneFileOpensOneUnitAndARepositoryLocatorOpensNone) {
  const std::string path = Sample();
  auto units = Units();
  // This first Add sets the tag that the other spellings must lead back to. The prefix in either
  // case, no prefix at all, a different second argument and trailing parameters all reach the same
  // file, so the open count stays at 1.
  const PtUCObjectId tag = TagOf(units->Add("TEVRO://" + path, ""));
  EXPECT_NE(tag, PtUCObjectId());
  EXPECT_EQ(TagOf(units->Add("tevro://" + path, "")), tag);
  EXPECT_EQ(TagOf(units->Add(path, "anything")), tag);
  EXPECT_EQ(TagOf(units->Add(path + "?key=value", "")), tag) << "parameters play no part";
  EXPECT_EQ(Calls("OpenZQModelNoApp"), 1);
  EXPECT_EQ(Root().GetModelCount(), 1);

  UlmecProxy::ClearProxyError();
  // A repository locator is well formed, so Add answers null without recording an error, unlike a
  // malformed one, which raises an exception in ParseLocator.
  EXPECT_EQ(units->Add("quillon://lib/model", ""), nullptr);
  EXPECT_EQ(UlmecProxy::GetProxyError().code, 0);
  EXPECT_EQ(units->Add((pm::test::TempDir() / "missing.xv1").string(), ""), nullptr);
  EXPECT_EQ(Root().GetModelCount(), 1);
}

TEST_F(ProviderTest, PathsThatDifferInCaseAreDifferentModels) {
  const std::string lower = Sample("a.xv1");
  // Two files on disk whose names differ only in case.
  const std::string upper = (pm::test::TempDir() / "A.xv1").string();
  // The test needs a file system that keeps a.xv1 and A.xv1 apart. Overwriting is allowed so that
  // an A.xv1 already in the directory does not make the copy throw.
  std::filesystem::copy_file(lower, upper, std::filesystem::copy_options::overwrite_existing);
  auto units = Units();
  const PtUCObjectId a = TagOf(units->Add(lower, ""));
  const PtUCObjectId b = TagOf(units->Add(upper, ""));
  EXPECT_NE(a, b);
  EXPECT_EQ(Calls("OpenZQModelNoApp"), 2);
  PtUCObjectId found;
  ASSERT_TRUE(Root().FindOpenModel(upper, found));
  EXPECT_EQ(found, b);
  // A relative spelling of the same file finds it.
  const auto cwd = std::filesystem::current_path();
  // The relative path is resolved against the working directory, which belongs to the whole
  // process. It is changed for this one lookup only, and EXPECT_TRUE does not leave the function
  // on failure, so it is always put back.
  std::filesystem::current_path(pm::test::TempDir());
  EXPECT_TRUE(Root().FindOpenModel("./a.xv1", found));
  std::filesystem::current_path(cwd);
  EXPECT_EQ(found, a);
}

// ---------------------------------------------------------------------- create

TEST_F(ProviderTest, CreateReadsNameTypeAndTheStickyBlankModelFlag) {
  auto units = Units();
  struct TypeCase {
    pm::com::Variant value;
    BYTE expected;
  };
  // The type may be a number or a name, and the name is matched without regard to case: 1 and
  // "dfd" both store 1 in meth, "IDEF3" stores 2. An unknown name does not fail the creation but
  // stores 0.
  const TypeCase types[] = {{pm::com::Variant(static_cast<LONG>(1)), 1},
                            {pm::com::Variant(std::string_view("dfd")), 1},
                            {pm::com::Variant(std::string_view("IDEF3")), 2},
                            {pm::com::Variant(std::string_view("other")), 0}};
  for (const TypeCase& c : types) {
    PtUCObjectId tag;
    auto context = units->Create(
        &tag, {{"name", pm::com::Variant(std::string_view("M"))}, {"ModelType", c.value}});
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(TagOf(context), tag);
    ZQModel* model = Root().FindModel(tag);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetXVModel()->meth, c.expected);
    EXPECT_EQ(CQuorbaProxy::ReadName(model), "M");
  }
  EXPECT_EQ(Calls("OpenNewZQModelNoApp"), 4);

  // The name is the one required property. The tag pointer may be null, as the successful
  // creations below show, so the missing name is what makes this call answer null.
  EXPECT_EQ(units->Create(nullptr, {{"ModelType", pm::com::Variant(static_cast<LONG>(1))}}),
            nullptr);
  EXPECT_EQ(Calls("OpenNewZQModelNoApp"), 4) << "without a name nothing is made";

  BYTE one = 1;
  pm::com::Variant blank;
  blank.vt = VT_UI1;
  blank.bVal = one;
  // The blank flag is kept by the root and not by the call. This has to come after the type loop,
  // because from here on creations go through the empty form and the count of 4 ordinary opens
  // would no longer be reached.
  EXPECT_NE(units->Create(nullptr, {{"Name", pm::com::Variant(std::string_view("B"))},
                                    {"UseBlankModel", blank}}),
            nullptr);
  EXPECT_NE(units->Create(nullptr, {{"Name", pm::com::Variant(std::string_view("C"))}}), nullptr);
  EXPECT_EQ(Calls("OpenNewEmptyZQModelNoApp"), 2) << "the flag stays for later creations";
  EXPECT_EQ(Root().UseBlankModel(), 1);
}

TEST_F(ProviderTest, InsideTheMainProgramTheBlankFlagAlsoPicksTheCloseForm) {
  StartLibraryAsMainProgram();
  auto units = Units();
  pm::com::Variant blank;
  blank.vt = VT_UI1;
  blank.bVal = 1;
  PtUCObjectId tag;
  ASSERT_NE(units->Create(&tag, {{"Name", pm::com::Variant(std::string_view("B"))},
                                 {"UseBlankModel", blank}}),
            nullptr);
  EXPECT_EQ(Calls("OpenNewEmptyZQModelInApp"), 1);
  // A model opened through the empty form must be closed through its matching form. The two counts
  // together show that Remove made one close call and chose the right one.
  units->Remove(tag);
  EXPECT_EQ(Calls("CloseNewEmptyZQModelInApp"), 1);
  EXPECT_EQ(Calls("CloseZQModelInApp"), 0);
  EXPECT_EQ(Root().GetModelCount(), 0);
}

// ------------------------------------------------------------------------ save

TEST_F(ProviderTest, SaveWritesBackToItsOwnFileAndRefusesNewModelsAndRepositoryLocators) {
  const std::string path = Sample();
  auto units = Units();
  const PtUCObjectId tag = TagOf(units->Add(path, ""));
  // The file is deleted first so that finding it afterwards proves that Save wrote it. A file that
  // is merely gone is not treated as changed by someone else, so the save goes ahead.
  std::filesystem::remove(path);
  // An empty locator means the file the unit was read from.
  EXPECT_TRUE(units->Save(tag, 1, "", ""));
  EXPECT_EQ(CountingConnection::last_save_path(), path);
  EXPECT_TRUE(std::filesystem::exists(path));

  const std::string other = (pm::test::TempDir() / "other.xv1").string();
  EXPECT_TRUE(units->Save(tag, 1, "tevro://" + other, ""));
  EXPECT_TRUE(std::filesystem::exists(other));

  // A repository locator is refused by returning false and not by throwing. The next checks look
  // in both places where "lib/model" would land if it were taken for a file path, and the save
  // count stays at the two real saves.
  EXPECT_FALSE(units->Save(tag, 1, "quillon://lib/model", ""));
  EXPECT_FALSE(std::filesystem::exists(pm::test::TempDir() / "lib"));
  EXPECT_FALSE(std::filesystem::exists("lib/model"));
  EXPECT_EQ(Calls("SaveZQModelNoApp"), 2);
  EXPECT_FALSE(units->Save(PtUCObjectId(), 1, "", "")) << "an unknown unit";

  PtUCObjectId fresh;
  ASSERT_NE(units->Create(&fresh, {{"Name", pm::com::Variant(std::string_view("New"))}}), nullptr);
  UlmecProxy::ClearProxyError();
  try {
    // A created unit has no file of its own, so an empty locator leaves Save with nowhere to
    // write, and it throws before the connection's save is called.
    units->Save(fresh, 1, "", "");
    ADD_FAILURE() << "a model never saved needs a place";
  } catch (const ProxyException& e) {
    EXPECT_EQ(static_cast<unsigned>(e.GetCode()), 0x80040804u);
    EXPECT_EQ(e.GetMessage().rfind("Failed to save a peristence unit with {", 0), 0u);
  }
  EXPECT_EQ(Calls("SaveZQModelNoApp"), 2) << "nothing written";
}

// Another program saved the unit's file since the script read it: the
// script's save is refused, naming the file and why, and writes nothing.
TEST_F(ProviderTest, SaveOfAFileAnotherProgramChangedIsRefusedSayingSo) {
  const std::string path = Sample();
  auto units = Units();
  const PtUCObjectId tag = TagOf(units->Add(path, ""));
  // Rewriting the file after Add has read it plays the part of the other program. It has to differ
  // from what was read for the refusal to be provoked.
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(path));
  const std::string theirs = pm::test::ReadFile(path);
  const int saves = Calls("SaveZQModelNoApp");
  UlmecProxy::ClearProxyError();
  try {
    units->Save(tag, 1, "", "");
    ADD_FAILURE() << "the other program's save was written over";
  } catch (const ProxyException& e) {
    EXPECT_NE(e.GetMessage().find(path), std::string::npos) << e.GetMessage();
    EXPECT_NE(e.GetMessage().find("changed by another program since it was read"),
              std::string::npos)
        << e.GetMessage();
  }
  EXPECT_EQ(Calls("SaveZQModelNoApp"), saves) << "nothing written";
  // The contents are compared inside EXPECT_TRUE, so a mismatch does not print two whole model
  // files.
  EXPECT_TRUE(pm::test::ReadFile(path) == theirs);
}

// ----------------------------------------------------------------------- units

TEST_F(ProviderTest, AUnitsBagHoldsExactlyTheKnownKeysAndAnInvalidUnitAnswersEmpty) {
  const std::string path = Sample();
  auto units = Units();
  const PtUCObjectId tag = TagOf(units->Add(path, ""));
  ProxyPtr<IPersistenceUnitProxy> unit;
  // The context carries just the tag, which is how the proxy is tied to its unit. The same proxy
  // can therefore outlive the unit and has to answer for one that is gone.
  const IPersistenceUnitProxy::CPersistenceUnitProxyConstructorContext context(tag);
  UlmecProxy::CreatePersistenceUnitProxy(unit, units.get(), &context);
  EXPECT_TRUE(unit->IsValid());
  EXPECT_EQ(unit->GetName(), pm::samples::kSampleModelName);
  EXPECT_NE(unit->GetObjectId(), PtUCObjectId());
  EXPECT_EQ(unit->GetUnitTag(), tag);

  UlmecProxy::PropertyList bag;
  // Keys are matched without regard to case but come back in the provider's own spelling. The
  // unknown "x" is left out without failing the call.
  EXPECT_TRUE(unit->GetPropertyBag(bag, {"locator", "ACTIVE MODEL", "x"}, false));
  ASSERT_EQ(bag.size(), 2u);
  EXPECT_EQ(bag[0].name, "Locator");
  EXPECT_EQ(pm::com::BstrToText(bag[0].value.bstrVal), path);
  EXPECT_EQ(bag[1].name, "Active Model");
  EXPECT_EQ(bag[1].value.vt, VT_I4);
  EXPECT_EQ(bag[1].value.lVal, 0) << "not active without the main program";
  // The bag is emptied so that bag[0] below can only be the new answer and not the Locator entry
  // from the first request.
  bag.clear();
  unit->GetPropertyBag(bag, {"Active Model"}, true);
  EXPECT_EQ(pm::com::BstrToText(bag[0].value.bstrVal), "False");

  units->Remove(tag);
  EXPECT_FALSE(unit->IsValid());
  EXPECT_EQ(unit->GetName(), "");
  EXPECT_EQ(unit->GetObjectId(), PtUCObjectId());

  ProxyPtr<IPersistenceUnitProxy> none;
  // The braces are needed: with parentheses this line would declare a function instead of an
  // object. A proxy for the null tag is still created, but it is invalid from the start.
  const IPersistenceUnitProxy::CPersistenceUnitProxyConstructorContext nullTag{PtUCObjectId()};
  UlmecProxy::CreatePersistenceUnitProxy(none, units.get(), &nullTag);
  EXPECT_FALSE(none->IsValid());
  EXPECT_EQ(none->GetName(), "");
}

TEST_F(ProviderTest, TheUnitIteratorWalksTheMapInBucketOrder) {
  auto units = Units();
  ProxyPtr<UlmecProxy::IPUIteratorProxy> it;
  UlmecProxy::CreatePUIteratorProxy(it, units.get());
  it->First();
  EXPECT_TRUE(it->IsDone());
  EXPECT_EQ(it->GetCount(), 0);
  // Even with nothing to walk, the current context is not null but holds the null tag, so a caller
  // may read it without testing the pointer.
  EXPECT_EQ(it->GetCurrentContext()->m_tag, PtUCObjectId());

  // Tags chosen by bucket: (Data1 ^ number) % 17 = 5, 2, 16, 2.
  std::vector<PtUCObjectId> tags;
  // Data1 is the first four bytes of the GUID, and the rest stays zero, so the hash depends on the
  // two arguments alone. For the last tag, 0 ^ 19 is 19, and 19 % 17 is 2, which makes it share a
  // bucket with the second tag.
  auto tag = [](DWORD data1, DWORD number) {
    BYTE g[16] = {};
    std::memcpy(g, &data1, 4);
    return PtUCObjectId(g, number);
  };
  tags = {tag(5, 0), tag(2, 0), tag(16, 0), tag(0, 19)};
  std::vector<std::unique_ptr<ZQModel>> models;
  for (const PtUCObjectId& t : tags) {
    // These models belong to the vector and not to the root, which is why they are taken out of
    // the map again at the end of the test.
    models.push_back(std::make_unique<ZQModel>());
    Root().AddModel(t, models.back().get());
  }
  std::vector<PtUCObjectId> walked;
  for (it->First(); !it->IsDone(); it->Next()) walked.push_back(it->GetCurrentContext()->m_tag);
  ASSERT_EQ(walked.size(), 4u);
  // Only the bucket is checked for the first two, since the order of two entries inside one bucket
  // is not part of the promise. Buckets 5 and 16 hold one entry each, so those positions are
  // exact.
  EXPECT_EQ(walked[0].GetHashKey() % 17, 2u);
  EXPECT_EQ(walked[1].GetHashKey() % 17, 2u);
  EXPECT_EQ(walked[2], tags[0]);
  EXPECT_EQ(walked[3], tags[2]);
  EXPECT_EQ(it->GetCount(), 4);
  // The vector is destroyed before the collection that keeps the root running. Entries left in the
  // map would point at dead models when the root stops.
  for (const PtUCObjectId& t : tags) Root().RemoveModel(t);
}

}  // namespace
}  // namespace Ulmec::test
