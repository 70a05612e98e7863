/*
 * Writes small target files into a temporary folder and checks how they are listed by vendor,
 * loaded by id and replaced by a default target. The fixture names that folder in the registry,
 * and the first listing or lookup creates the target registry. Listing needs only a file's
 * characteristics while loading restores all of it, so a file can be listed and still fail to
 * load. Loaded targets are kept until MIL::Terminate, which tests call when changed files are to
 * be seen.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/dbtarget/tgt_injector.h"
#include "framework/registryif/mil_target_registry.h"
#include "framework/registryif/tests/registryif_test_util.h"
#include "platform/core/testing/test_env.h"

namespace {

using registryif_test::RegistryIfTest;
namespace fs = std::filesystem;

// The order is identifier, type, version, so {"Acme", "Enterprise", "9.0"} has the type in the
// middle, although the file stores the version before the type.
struct Characteristics {
  const char* identifier;
  const char* type;
  const char* version;
};

// A target file as the file layout has it: the configuration section with
// the identifier (2), version (4), type (5) and resource library (6), then
// empty keyword, resource, emitter and general sections. A broken file stops
// after its configuration section (restore fails, characteristics read);
// a malformed one holds a capability of an unknown format.
enum class Shape { whole, broken, malformed, wrongHeader };

std::string TargetBytes(const Characteristics& c, Shape shape = Shape::whole) {
  std::stringstream bytes;
  {
    // The stream has its own block, so it is flushed and gone before the bytes are taken.
    KWTStream out(bytes, KWTStream::binary);
    out << (shape == Shape::wrongHeader ? "[Tergat]" : "[Target]") << 2001L
        << "[configuration section]";
    if (shape == Shape::malformed) {
      // Same layout as the entries below: a count of 1, then format 9 for number 2. No value
      // follows, as the format already stops the reader.
      out << 1L << 9L << 2L;  // format 9 does not exist
    } else {
      // The count has to match the entries that follow; each is format 1, its number and its text.
      out << 4L;
      out << 1L << 2L << c.identifier;
      out << 1L << 4L << c.version;
      out << 1L << 5L << c.type;
      out << 1L << 6L << "res.dll";
    }
    if (shape == Shape::whole)
      out << "[keyword section]" << KWTFalse << 0L << "[resource section]" << 0L
          << "[emitter section]" << 0L << "[general resource section]" << 0L;
    out.flush();
  }
  return bytes.str();
}

void WriteTarget(const fs::path& path, const Characteristics& c, Shape shape = Shape::whole) {
  fs::create_directories(path.parent_path());
  // Binary mode keeps the bytes unchanged. Writing to an existing path replaces the file, which
  // later tests use, and the temporary stream closes it before the function returns.
  std::ofstream(path, std::ios::binary) << TargetBytes(c, shape);
}

// Number 2 is the identifier written by TargetBytes. A null target gives "(none)", so a failed
// lookup shows up as a mismatch and not as a crash.
std::string Identifier(const tgt_target* target) {
  return target != nullptr ? std::string(target->GetString(2L).data()) : "(none)";
}

// Every test works in a current folder of its own; the target folder is
// named in the registry of the registered identity.
class TargetRegistryTest : public RegistryIfTest {
 protected:
  void SetUp() override {
    RegistryIfTest::SetUp();
    pm::dbtarget::ResetDbTarget();
    tgt_injector::Instantiate();
    work_ = pm::test::TempDir() / "cwd";
    folder_ = pm::test::TempDir() / "targets";
    fs::create_directories(work_);
    fs::create_directories(folder_);
    // The default target is looked up from the current folder, so each test gets an empty one and
    // finds a default only if it writes one.
    fs::current_path(work_);
    // The identity comes first because the Directory value is stored under it.
    Identity();
    PutRaw(HKEY_LOCAL_MACHINE, "Target", "Directory", REG_SZ, folder_.string());
  }
  void TearDown() override {
    RegistryIfTest::TearDown();
    pm::dbtarget::ResetDbTarget();
  }
  // Keeps the order of the entries, so callers can check the sorting. A vendor index out of range
  // gives an empty list.
  std::vector<std::string> Versions(long vendor) {
    std::vector<std::string> names;
    MILTargetEntryVendor* v = MILTargetRegistry::GetTargetVendor(vendor);
    if (v == nullptr) return names;
    for (std::size_t i = 0; i < v->GetVersions().entries(); ++i)
      names.emplace_back(v->GetVersions()[i]->GetName().data());
    return names;
  }
  fs::path work_, folder_;
};

TEST_F(TargetRegistryTest, FilesOfOneIdentifierAreOneVendorWithVersionsSortedByDisplayName) {
  // Five files give two vendors: notes.txt has valid content but the wrong extension, and
  // header.tgt the wrong header. Version 9.0 is written before 8.0 so that the expected order has
  // to come from sorting.
  WriteTarget(folder_ / "acme9.tgt", {"Acme", "Enterprise", "9.0"});
  WriteTarget(folder_ / "acme8.tgt", {"Acme", "", "8.0"});
  WriteTarget(folder_ / "Bolt.tgt", {"Bolt", "Lite", "1"});
  WriteTarget(folder_ / "notes.txt", {"Text", "", "1"});
  WriteTarget(folder_ / "header.tgt", {"Header", "", "1"}, Shape::wrongHeader);
  // GetInstance only reports the registry; asking for the vendor count creates it.
  EXPECT_EQ(MILTargetRegistry::GetInstance(), nullptr);
  ASSERT_EQ(MILTargetRegistry::GetTargetVendorCount(), 2);
  EXPECT_NE(MILTargetRegistry::GetInstance(), nullptr);
  EXPECT_STREQ(MILTargetRegistry::GetTargetVendor(0)->GetName().data(), "Acme");
  EXPECT_STREQ(MILTargetRegistry::GetTargetVendor(1)->GetName().data(), "Bolt");
  // The display name is the version, followed by the type in brackets if there is one: "9.0" with
  // "Enterprise" gives "9.0 (Enterprise)", while an empty type leaves "8.0".
  EXPECT_EQ(Versions(0), (std::vector<std::string>{"8.0", "9.0 (Enterprise)"}));
  EXPECT_EQ(Versions(1), (std::vector<std::string>{"1 (Lite)"}));
  EXPECT_EQ(MILTargetRegistry::GetTargetVendor(-1), nullptr);
  EXPECT_EQ(MILTargetRegistry::GetTargetVendor(2), nullptr);

  MILTargetEntryVendor* bolt = MILTargetRegistry::GetTargetVendor(1);
  EXPECT_FALSE(bolt->IsVersion());
  MILTargetEntryBase* version = bolt->GetVersions()[0];
  EXPECT_TRUE(version->IsVersion());
  // IsVersion tells a caller that this cast is valid. The target id is the lowercased file name,
  // Bolt.tgt giving "bolt".
  EXPECT_STREQ(static_cast<MILTargetEntryVersion*>(version)->GetTargetId().data(), "bolt");
  tgt_target* target = MILTargetRegistry::GetTargetFromId("Bolt");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(Identifier(target), "Bolt");
  EXPECT_TRUE(version->MatchesTarget(target));
  EXPECT_FALSE(version->MatchesTarget(nullptr));
  // A vendor does not match even a target of its own; only the version entry does.
  EXPECT_FALSE(bolt->MatchesTarget(target));
  EXPECT_FALSE(bolt->GetVersions().entries() == 0);
}

TEST_F(TargetRegistryTest, TheTargetNameEndsAtTheFirstDot) {
  WriteTarget(folder_ / "My.Target.tgt", {"Mine", "", "2"});
  MILTargetDirectoryIter files(MILProductIdent::GetProductIdent());
  EXPECT_STREQ(files.GetPathPrefix().data(), (folder_.string() + "\\").c_str());
  ASSERT_TRUE(++files);
  // Only the target name is cut, "My.Target.tgt" giving "My"; the path below keeps the full file
  // name.
  EXPECT_STREQ(files.GetTargetName().data(), "My");
  EXPECT_STREQ(files.GetIdentifier().data(), "Mine");
  EXPECT_STREQ(files.GetVersion().data(), "2");
  EXPECT_STREQ(files.GetResourceDLL().data(), "res.dll");
  EXPECT_STREQ(files.GetPathName().data(), (folder_.string() + "\\My.Target.tgt").c_str());
  EXPECT_FALSE(++files);
  EXPECT_TRUE(files.IsAtEnd());
  EXPECT_TRUE(files.GetStatus());
  EXPECT_STREQ(files.GetPathName().data(), "");
}

TEST_F(TargetRegistryTest, WithoutAFolderTheListIsEmpty) {
  // Undoes the identity registered in SetUp, so that there is no place to read a folder from.
  MILProductIdent::Terminate();
  MILTargetDirectoryIter none(nullptr);
  EXPECT_FALSE(none.GetStatus());
  EXPECT_FALSE(++none);
  EXPECT_STREQ(none.GetPathPrefix().data(), "");
  EXPECT_EQ(MILTargetRegistry::GetTargetVendorCount(), 0);
  MIL::Terminate();
  Identity();
  // The other way to have no folder: the identity is back, but the directory is gone.
  // MIL::Terminate above was needed because the registry built without an identity would otherwise
  // still answer.
  fs::remove_all(folder_);
  EXPECT_EQ(MILTargetRegistry::GetTargetVendorCount(), 0);
}

TEST_F(TargetRegistryTest, AnIdWithoutAFileGetsTheDefaultTargetUnderItsOwnName) {
  WriteTarget(work_ / "Ardel.tgt", {"Default", "", "1"});
  WriteTarget(folder_ / "acme.tgt", {"Acme", "", "1"});
  tgt_target* sybase = MILTargetRegistry::GetTargetFromId("Sybase");
  ASSERT_NE(sybase, nullptr);
  EXPECT_EQ(Identifier(sybase), "Default");
  // The content comes from Ardel.tgt, but the target takes the requested id in lower case as its
  // name.
  EXPECT_STREQ(sybase->GetTargetName().data(), "sybase");
  // The target is stored under that lowercase name, so any spelling of the id returns the same
  // object.
  EXPECT_EQ(MILTargetRegistry::GetTargetFromId("Sybase"), sybase);
  EXPECT_EQ(MILTargetRegistry::GetTargetFromId("SYBASE"), sybase);
  EXPECT_EQ(MILTargetRegistry::GetTargetFromId("sybase"), sybase);
  tgt_target* acme = MILTargetRegistry::GetTargetFromId("ACME");
  EXPECT_EQ(Identifier(acme), "Acme");
  EXPECT_EQ(MILTargetRegistry::GetTargetFromId("acme"), acme);
}

TEST_F(TargetRegistryTest, ADefaultOnlyInDataBelowTheCurrentFolderLoadsAndTheFolderStays) {
  WriteTarget(work_ / "Data" / "Ardel.tgt", {"From Data", "", "1"});
  const fs::path before = fs::current_path();
  tgt_target* target = MILTargetRegistry::GetTargetFromId("Oracle");
  EXPECT_EQ(Identifier(target), "From Data");
  // The current folder belongs to the whole process, so a lookup that left it changed would
  // misdirect later relative paths.
  EXPECT_EQ(fs::current_path(), before);
}

TEST_F(TargetRegistryTest, NothingReadableGivesNullAndStoresNothing) {
  WriteTarget(folder_ / "broken.tgt", {"Broken", "", "1"}, Shape::broken);
  EXPECT_EQ(MILTargetRegistry::GetTargetVendorCount(), 1) << "its characteristics read";
  EXPECT_EQ(MILTargetRegistry::GetTargetFromId("broken"), nullptr);
  EXPECT_EQ(MILTargetRegistry::GetTargetFromId("other"), nullptr);
  // No MIL::Terminate here: the lookup below succeeds only because the earlier null for "broken"
  // was not remembered.
  WriteTarget(work_ / "Ardel.tgt", {"Default", "", "1"});
  tgt_target* target = MILTargetRegistry::GetTargetFromId("broken");
  EXPECT_EQ(Identifier(target), "Default") << "a file that cannot be restored gives the default";
  EXPECT_STREQ(target->GetTargetName().data(), "broken");
}

TEST_F(TargetRegistryTest, TerminateEndsTheRegistryAndTheNextCallLoadsAnew) {
  WriteTarget(folder_ / "acme.tgt", {"Acme", "", "1"});
  EXPECT_EQ(Identifier(MILTargetRegistry::GetTargetFromId("acme")), "Acme");
  EXPECT_EQ(MIL::GetVersion(), 1.0);
  // Replaces the file of a target already loaded. The next lookup still gives "Acme"; "Acme Two"
  // appears only after MIL::Terminate.
  WriteTarget(folder_ / "acme.tgt", {"Acme Two", "", "2"});
  WriteTarget(folder_ / "bolt.tgt", {"Bolt", "", "1"});
  EXPECT_EQ(Identifier(MILTargetRegistry::GetTargetFromId("acme")), "Acme") << "kept";
  MIL::Terminate();
  EXPECT_EQ(MILTargetRegistry::GetInstance(), nullptr);
  MIL::Terminate();  // nothing to end
  EXPECT_EQ(Identifier(MILTargetRegistry::GetTargetFromId("acme")), "Acme Two");
  EXPECT_EQ(MILTargetRegistry::GetTargetVendorCount(), 2);
}

// One malformed file (a capability format that does not exist) is passed
// over and logged; the other targets are listed and found, and the
// malformed one's id gets the default target.
TEST_F(TargetRegistryTest, AMalformedTargetFileIsSkippedAndLoggedNotFatal) {
  WriteTarget(folder_ / "bad.tgt", {"Bad", "", "1"}, Shape::malformed);
  WriteTarget(folder_ / "good.tgt", {"Good", "", "1"});
  WriteTarget(work_ / "Ardel.tgt", {"Default", "", "1"});
  testing::internal::CaptureStderr();
  const long vendors = MILTargetRegistry::GetTargetVendorCount();
  const std::string log = testing::internal::GetCapturedStderr();
  // Asserted only after the capture has ended, since leaving the test earlier would keep stderr
  // redirected.
  ASSERT_EQ(vendors, 1);
  EXPECT_STREQ(MILTargetRegistry::GetTargetVendor(0)->GetName().data(), "Good");
  EXPECT_NE(log.find("bad.tgt"), std::string::npos) << log;
  EXPECT_EQ(Identifier(MILTargetRegistry::GetTargetFromId("good")), "Good");
  EXPECT_EQ(Identifier(MILTargetRegistry::GetTargetFromId("nothere")), "Default");

  // A file that is listed but throws when it is restored is replaced by the
  // default target too.
  MIL::Terminate();
  // Written whole first so that it gets listed; with "Good" that makes two vendors, as bad.tgt is
  // still skipped.
  WriteTarget(folder_ / "late.tgt", {"Late", "", "1"});
  testing::internal::CaptureStderr();
  EXPECT_EQ(MILTargetRegistry::GetTargetVendorCount(), 2);
  testing::internal::GetCapturedStderr();
  // Swapped between listing and first load, so the failure happens in the restore and not in the
  // listing.
  WriteTarget(folder_ / "late.tgt", {"Late", "", "1"}, Shape::malformed);
  testing::internal::CaptureStderr();
  tgt_target* late = MILTargetRegistry::GetTargetFromId("late");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Identifier(late), "Default");
  EXPECT_STREQ(late->GetTargetName().data(), "late");
}

struct VendorsOnly : MILTargetEntryVendorVisitor {
  void Visit(MILTargetEntryVendor& v) override { seen.push_back(v.GetName().data()); }
  std::vector<std::string> seen;
};
// Handles neither kind of entry, so both AcceptVisitor calls have to return without a visit.
struct Neither : MILTargetEntryBaseVisitor {};

TEST_F(TargetRegistryTest, EntriesCallOnlyTheVisitorsOfTheirKind) {
  WriteTarget(folder_ / "acme.tgt", {"Acme", "", "3"});
  MILTargetEntryVendor* vendor = MILTargetRegistry::GetTargetVendor(0);
  ASSERT_NE(vendor, nullptr);
  MILTargetEntryBase* version = vendor->GetVersions()[0];
  VendorsOnly vendors;
  vendor->AcceptVisitor(vendors);
  version->AcceptVisitor(vendors);
  EXPECT_EQ(vendors.seen, std::vector<std::string>{"Acme"});
  Neither neither;
  vendor->AcceptVisitor(neither);
  version->AcceptVisitor(neither);
  // A version entry can be built without a registry, and its constructor lowercases the id.
  MILTargetEntryVersion alone("5 (x)", "ID");
  EXPECT_STREQ(alone.GetTargetId().data(), "id");
  MILTargetEntryVersion* v = static_cast<MILTargetEntryVersion*>(version);
  struct Versions : MILTargetEntryVersionVisitor {
    void Visit(MILTargetEntryVersion& e) override { seen.push_back(e.GetName().data()); }
    std::vector<std::string> seen;
  } versions;
  v->AcceptVisitor(versions);
  // A vendor does not pass the visitor on to its versions; if it did, "3" would be seen twice.
  vendor->AcceptVisitor(versions);
  EXPECT_EQ(versions.seen, std::vector<std::string>{"3"});
}

}  // namespace
