// Allocation: objects made through the class factory by class, and by id as
// "qn_Object_Info" describes them; the failures and their messages.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/factory_context.h"
#include "repository/repocore/library.h"
#include "repository/repocore/subject_area.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

// Runs the repository's two ways of allocating against doubles. By class, the request goes to
// AllocationFactory, which records it and makes an object with a chosen PostAllocate code; by id,
// the fixture itself plays the server and fills in the description first. SetUp installs the
// repository, factory and server host as the current ones, and each test puts what it made into a
// list that is dropped in reverse. Tests steer the outcome by changing the factory's post and the
// fixture's name, classId, access and answer before a call.
constexpr SHORT kLibrary = 2;
constexpr SHORT kArea = 6;
constexpr SHORT kEntity = 9;
constexpr SHORT kUnit = 11;

// An object whose PostAllocate answers the code given.
class AllocatedObject : public TestObject {
 public:
  AllocatedObject(SHORT classId, const char* name, CQNObject* context, DWORD id, TVRRC post)
      : TestObject(static_cast<unsigned short>(classId), name, context, id), post_(post) {}
  TVRRC PostAllocate() override { return post_; }

 private:
  TVRRC post_;
};

class AllocationFactory : public CQNClassFactory {
 public:
  using CQNClassFactory::CreateObject;
  CQNObject* CreateObject(SHORT classId, CQNObject* context, CQNFactoryContext* fc) override {
    // Recorded before the object exists, so the entry shows what the factory context carried, not
    // what the object made of it.
    contexts.push_back({fc->m_nClass, fc->m_strName, fc->m_nId});
    // The code is copied into the object here, so changing post later affects just the objects
    // made afterwards.
    return new AllocatedObject(classId, fc->m_strName.c_str(), context, fc->m_nId, post);
  }
  // A client layer's libraries and subject areas (the base factory makes
  // neither yet).
  CQNLibrary* CreateLibrary(const char* name, CQNObject* context, DWORD id) override {
    return new CQNLibrary(name, context, id);
  }
  CQNSubjectArea* CreateSubjectArea(const char* name, CQNObject* context, DWORD id) override {
    return new CQNSubjectArea(name, context, id);
  }
  // The edit subject area class is a client layer's: the request is
  // recorded and nothing is made.
  CQNEditSubjectArea* CreateEditSubjectArea(const char* name, CQNObject*, DWORD id) override {
    // The method receives no class id, so kArea is filled in by hand.
    editAreas.push_back({kArea, name, id});
    return nullptr;
  }
  // Claims the "Model" class for this factory, which the refusal test uses for its second case.
  bool OwnsClass(SHORT classId) override { return classId == kUnit; }
  struct Made {
    SHORT classId;
    std::string name;
    DWORD id;
  };
  std::vector<Made> contexts;
  std::vector<Made> editAreas;
  // The code that PostAllocate of the next objects will answer; 0 is success.
  TVRRC post = 0;
};

// The fixture is its own server host, so a test can set the server's next answers as plain
// members.
class AllocationTest : public RepoCoreTest, public pm::repocore::BuiltServerOperations {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    repo_ = MakeRepository();
    repo_->UseClassTable(MakeClassTable({{kLibrary, "Library", 1, 1, 1, 1},
                                         {kArea, "Subject Area", 0, 0, 0, 0},
                                         {kEntity, "Entity", kLibrary, 0, 0, 0},
                                         {kUnit, "Model", kLibrary, 0, 0, 1}}));
    // The class ids are set by hand to match the table above; TearDown calls ResetStatics so that
    // they do not reach other tests.
    CQNRepository::m_nLibraryClass = kLibrary;
    CQNRepository::m_nSubjectAreaClass = kArea;
    CQNObject::SetCurrentRepository(repo_.get());
    CQNObject::SetCurrentClassFactory(&factory_);
    pm::repocore::SetServerOperationHost(this);
  }
  // The server's answers to the gate.
  TVRRC call(const char* procedure, int*, std::vector<pm::repocore::ServerCallParam>& p) override {
    procedures.push_back(procedure);
    // Holds the parameter kinds of the latest call alone, while procedures and askedIds grow over
    // the test.
    kinds.clear();
    for (auto& param : p) kinds.push_back(param.kind);
    // Seven parameters is the shape of qn_Object_Info: the id comes in first, and name, class,
    // access value and origin id are written back through the addresses. A call of another size is
    // recorded but gets no outputs.
    if (p.size() == 7) {
      std::int32_t asked = 0;
      std::memcpy(&asked, p[0].address, 4);
      askedIds.push_back(asked);
      // Copies up to 128 bytes and pads with zeros, so the receiving buffer must hold at least 128
      // even for a short name.
      std::strncpy(static_cast<char*>(p[1].address), name.c_str(), 128);
      std::memcpy(p[2].address, &classId, 2);
      std::memcpy(p[5].address, &access, 2);
      std::memcpy(p[6].address, origin, 20);
    }
    // Returned after the outputs are filled, so a failing call still leaves a plausible
    // description behind and the caller has to go by the code.
    return answer;
  }
  void TearDown() override {
    // Last made, first dropped: an object goes before the container that was put in the list ahead
    // of it.
    for (auto o = made_.rbegin(); o != made_.rend(); ++o) (*o)->Drop();
    // Cleared before repo_ is freed, so the current repository does not point at a deleted one.
    CQNObject::SetCurrentRepository(nullptr);
    repo_.reset();
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }

  AllocationFactory factory_;
  RepositoryPtr repo_;
  std::vector<CQNObject*> made_;
  std::vector<std::string> procedures;
  std::vector<int> kinds;
  std::vector<std::int32_t> askedIds;
  std::string name = "Made";
  std::int16_t classId = kEntity;
  std::int16_t access = 0;
  // Twenty different bytes, so a short or shifted copy would show in the comparison.
  BYTE origin[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  TVRRC answer = 0;
};

TEST_F(AllocationTest, ByClassTheFactoryMakesTheObjectInItsContext) {
  auto* box = new TestContainer(8, "box");
  // First in the list and so dropped last, after the objects allocated into it.
  made_.push_back(box);
  CQNObject* object = nullptr;
  EXPECT_EQ(repo_->Allocate(kEntity, 3, "E1", box, 44, nullptr, 0, object, nullptr), 0);
  ASSERT_NE(object, nullptr);
  made_.push_back(object);
  EXPECT_STREQ(object->GetName(), "E1");
  EXPECT_EQ(object->GetId(), 44u);
  EXPECT_EQ(object->GetContext(), box);
  EXPECT_TRUE(object->IsOriginIdNull()) << "by class: no origin id";
  ASSERT_EQ(factory_.contexts.size(), 1u);
  EXPECT_EQ(factory_.contexts[0].classId, kEntity);
  // Allocating by class must not ask the server anything.
  EXPECT_TRUE(procedures.empty());

  // What PostAllocate answers is the answer.
  factory_.post = 7;
  CQNObject* second = nullptr;
  // Allocate passes the code 7 on and still hands out the object, which the test therefore has to
  // keep and drop. AllocateSimilar, further down, answers null for the same code.
  EXPECT_EQ(repo_->Allocate(kEntity, 0, "E2", nullptr, 45, nullptr, 0, second, nullptr), 7);
  made_.push_back(second);
  factory_.post = 0;

  CQNObject* library = nullptr;
  EXPECT_EQ(repo_->Allocate(kLibrary, 0, "Lib", nullptr, 2, nullptr, 0, library, nullptr), 0);
  ASSERT_NE(dynamic_cast<CQNLibrary*>(library), nullptr);
  made_.push_back(library);
  // No context was given, yet the library ends up in the repository.
  EXPECT_EQ(library->GetContext(), repo_.get());
  CQNObject* area = nullptr;
  EXPECT_EQ(repo_->Allocate(kArea, 0, "Area", nullptr, 3, nullptr, 0, area, nullptr), 0);
  EXPECT_NE(dynamic_cast<CQNSubjectArea*>(area), nullptr);
  made_.push_back(area);

  // AllocateSimilar answers the object, or null on failure.
  CQNObject* similar = object->AllocateSimilar(kEntity, 0, "E3", box, 46, nullptr, 0);
  ASSERT_NE(similar, nullptr);
  made_.push_back(similar);
  EXPECT_EQ(similar->GetId(), 46u);
  ExpectBoxes(1);
  EXPECT_EQ(object->AllocateSimilar(0, 0, "none", box, 47, nullptr, 0), nullptr);
  // An object whose PostAllocate fails is not handed out; without a
  // context to hold it, it is given up.
  factory_.post = 7;
  // The count of live objects taken before the call must be the same after it, which shows that
  // the failed object was destroyed and not leaked.
  const unsigned objects = CQNObject::m_nObjects;
  EXPECT_EQ(object->AllocateSimilar(kEntity, 0, "E4", nullptr, 48, nullptr, 0), nullptr);
  EXPECT_EQ(CQNObject::m_nObjects, objects);
}

TEST_F(AllocationTest, AClassNothingMakesIsRefusedWith2) {
  struct Case {
    SHORT classId;
    const char* expected;
  };
  for (const Case& c : std::vector<Case>{
           {0,
            "Internal error. 'Allocate' function called for <null> 'x'. Allocate is not "
            "supported for objects of class <null>"},
           // A persistence unit's class, while its model object cannot be had.
           {kUnit,
            "Internal error. 'Allocate' function called for Model 'x'. Allocate is not "
            "supported for objects of class Model"}}) {
    // Starts as a non-null address that is never used as an object, so the null check below proves
    // that Allocate wrote to it.
    CQNObject* object = reinterpret_cast<CQNObject*>(&factory_);
    ExpectBoxes(1);
    EXPECT_EQ(repo_->Allocate(c.classId, 0, "x", nullptr, 1, nullptr, 0, object, nullptr), 2);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(LastBoxText(), c.expected);
    EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 2u);
    EXPECT_EQ(CMessage::LastEvent()->GetSeverity(), 16u);
  }
}

// The factory answers null for the edit class, so the request ends like a refused class, with code
// 2 and one message. The recorded name and id show that the factory was asked.
TEST_F(AllocationTest, AnEditFlagAsksTheFactoryForAnEditSubjectArea) {
  CQNObject* area = nullptr;
  ExpectBoxes(1);
  EXPECT_EQ(repo_->Allocate(kArea, 0, "Edited", nullptr, 8, nullptr, 1, area, nullptr), 2)
      << "this factory makes no edit subject area";
  EXPECT_EQ(area, nullptr);
  ASSERT_EQ(factory_.editAreas.size(), 1u);
  EXPECT_EQ(factory_.editAreas[0].name, "Edited");
  EXPECT_EQ(factory_.editAreas[0].id, 8u);
  // Without the flag the plain subject area is made, and no edit one.
  area = repo_->AllocateSimilar(kArea, 0, "Plain", nullptr, 9, nullptr, 0);
  ASSERT_NE(dynamic_cast<CQNSubjectArea*>(area), nullptr);
  made_.push_back(area);
  // Still the one request from before: the plain allocation did not go through
  // CreateEditSubjectArea.
  EXPECT_EQ(factory_.editAreas.size(), 1u);
}

TEST_F(AllocationTest, ByIdTheServersDescriptionAndOriginIdAreTaken) {
  CQNObject* object = nullptr;
  // DWORD{51} selects the overload by id; class and name are left for the server to tell.
  EXPECT_EQ(repo_->Allocate(DWORD{51}, nullptr, object, nullptr), 0);
  ASSERT_NE(object, nullptr);
  made_.push_back(object);
  EXPECT_EQ(procedures, std::vector<std::string>{"qn_Object_Info"});
  EXPECT_EQ(askedIds, std::vector<std::int32_t>{51});
  EXPECT_EQ(kinds, (std::vector<int>{1, 0x8002, 0x8001, 0x8001, 0x8001, 0x8001, 0x8040}));
  EXPECT_STREQ(object->GetName(), "Made");
  EXPECT_EQ(object->GetId(), 51u);
  EXPECT_EQ(std::memcmp(object->GetOriginIdPtr(), origin, 20), 0);

  // A library fills the hint: 0, then the server's access value.
  classId = kLibrary;
  access = 9;
  // Starts with values that differ from the expected ones in the first two words: 5 and 1 must
  // become 0 and 9.
  WORD hint[3] = {5, 1, 0};
  CQNObject* library = nullptr;
  EXPECT_EQ(repo_->Allocate(DWORD{52}, nullptr, library, hint), 0);
  made_.push_back(library);
  EXPECT_EQ(hint[0], 0);
  EXPECT_EQ(hint[1], 9);
  EXPECT_EQ(hint[2], 0);

  // Unknown to the server, or a failed call: reported, result untouched.
  CQNObject* untouched = library;
  // The call itself succeeds, but class 0 in the answer means there is no such object, which gives
  // 15.
  classId = 0;
  ExpectBoxes(1);
  EXPECT_EQ(repo_->Allocate(DWORD{99}, nullptr, untouched, nullptr), 15);
  EXPECT_EQ(untouched, library);
  EXPECT_EQ(LastBoxText(), "Error locating object 99");
  EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 15u);
  classId = kEntity;
  // Now the description is valid and just the return code fails; 69 must come back both as the
  // result and as the message number.
  answer = 69;
  ExpectBoxes(1);
  EXPECT_EQ(repo_->Allocate(DWORD{98}, nullptr, untouched, nullptr), 69);
  EXPECT_EQ(untouched, library);
  EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 69u);
}

// A repository that notes the hint its Allocate by class is handed.
class HintRepository : public TestRepository {
 public:
  using TestRepository::Allocate;
  TVRRC Allocate(unsigned short classId, unsigned short subClassId, const char* name,
                 CQNObject* context, DWORD id, DWORD* pointer, int editFlag, CQNObject*& object,
                 void* hint) override {
    // The hint arrives untyped and is read as three WORDs. It is noted before the base call, so
    // refused allocations are recorded as well; an empty list stands for a null hint.
    const auto* words = static_cast<const WORD*>(hint);
    hints.push_back(words != nullptr ? std::vector<WORD>{words[0], words[1], words[2]}
                                     : std::vector<WORD>{});
    return TestRepository::Allocate(classId, subClassId, name, context, id, pointer, editFlag,
                                    object, hint);
  }
  std::vector<std::vector<WORD>> hints;
};

TEST_F(AllocationTest, ALibraryArchiveAllocatesWithItsHint) {
  // The plain pointer keeps access to the hints member, while owner holds the object and frees it.
  auto* hints = new HintRepository;
  RepositoryPtr owner(hints);
  HintRepository& hinted = *hints;
  hinted.UseClassTable(
      MakeClassTable({{kLibrary, "Library", 1, 1, 1, 1}, {kEntity, "Entity", kLibrary, 0, 0, 0}}));
  CQNObject::SetCurrentRepository(&hinted);
  // A local list, not made_, because these objects must be gone before the local repository is,
  // and TearDown would be too late.
  std::vector<CQNObject*> made;
  CQNLibraryArchive* archive = factory_.CreateLibraryArchive("Archive", nullptr, 60);
  made.push_back(archive);
  // The 7 is what turns up as the first word of the hint; the 40 does not appear in it.
  archive->SetParent(40, 7);
  CQNObject* entity = archive->AllocateSimilar(kEntity, 0, "E5", archive, 61, nullptr, 0);
  ASSERT_NE(entity, nullptr);
  made.push_back(entity);
  EXPECT_STREQ(entity->GetName(), "E5");
  EXPECT_EQ(entity->GetId(), 61u);
  // A plain library, and a refused allocation, hand no hint / still the hint.
  CQNLibrary* library = factory_.CreateLibrary("Plain", nullptr, 62);
  made.push_back(library);
  CQNObject* other = library->AllocateSimilar(kEntity, 0, "E6", library, 63, nullptr, 0);
  ASSERT_NE(other, nullptr);
  made.push_back(other);
  // From here PostAllocate fails, so E7 comes back as null, yet its hint must have been handed
  // over as the third entry.
  factory_.post = 21;
  EXPECT_EQ(archive->AllocateSimilar(kEntity, 0, "E7", nullptr, 64, nullptr, 0), nullptr);
  ASSERT_EQ(hinted.hints.size(), 3u);
  EXPECT_EQ(hinted.hints[0], (std::vector<WORD>{7, 1, 0})) << "parent relation id, 1, 0";
  EXPECT_TRUE(hinted.hints[1].empty());
  EXPECT_EQ(hinted.hints[2], (std::vector<WORD>{7, 1, 0}));
  for (auto o = made.rbegin(); o != made.rend(); ++o) (*o)->Drop();
  // Put back before owner goes out of scope, so the current repository is a live one when TearDown
  // starts.
  CQNObject::SetCurrentRepository(repo_.get());
}

}  // namespace
}  // namespace repocore_test
