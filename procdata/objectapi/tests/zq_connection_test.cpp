// The API connection: models opened, created, saved, refreshed and closed
// without the main program and inside it (against a headless frame window
// that answers the frame's commands), status texts and the dumps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/messages.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/xvpp.h"
#include "procdata/geometry/startup.h"
#include "procdata/objectapi/tests/zq_fixture.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_connection.h"
#include "procdata/objectapi/zq_cost.h"
#include "procdata/objectapi/zq_diagram.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_udp_values.h"
#include "procdata/objectapi/zq_workspace.h"
#include "samples/sample_model.h"
#include "uiresources/command_ids.h"

namespace pm::test {
namespace {

std::string ReadFile(const std::string& path) {
  // Binary mode keeps carriage returns as they are in the file, which the check of the dumps' line
  // ends needs. A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int ModelCount() {
  int n = 0;
  // Counts the program's global list of models, so it also sees models that the interface opened
  // but no test variable holds.
  for (sModel* m = gp_modelhead; m; m = m->next) ++n;
  return n;
}

// What a model holds, without identifiers, revision dates and the option
// bit the interface sets.
std::string Canonical(const sModel* m) {
  std::ostringstream o;
  auto s = [](const char* t) { return std::string(t ? t : "<null>"); };
  // Bit 0x400 is masked out because a commit sets it. Without the mask, a model read before a
  // commit would never compare equal to the one saved after it.
  o << s(m->name) << '|' << int(m->meth) << '|' << (m->mflags & ~0x400u) << '|' << s(m->author)
    << '\n';
  // The loop goes over slots, not over the count of activities, as freed slots can lie between
  // used ones. The slot number is part of the line, so a record that moved shows up as a
  // difference.
  for (int i = 0; i < m->actslots; ++i)
    if (m->acts[i].inuse)
      o << "A" << i << ' ' << s(m->acts[i].name) << ' ' << int(m->acts[i].kind) << ' '
        << int(m->acts[i].boxtype) << ' ' << m->acts[i].num << ' ' << m->acts[i].orig << ' '
        << m->acts[i].ncosts << ' ' << m->acts[i].nudis << '\n';
  for (int i = 0; i < m->icomslots; ++i)
    if (m->icoms[i].inuse)
      o << "I" << i << ' ' << s(m->icoms[i].name) << ' ' << m->icoms[i].nudis << '\n';
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d)) continue;
    o << "D" << i << ' ' << d.kind << ' ' << s(d.title) << ' ' << s(d.dgrno) << ' ' << d.actid
      << ' ' << d.parent;
    // A diagram may have no page. Its line then ends after the parent, and the boxes are left out.
    if (const sPage* p = d.page) {
      o << ' ' << p->ndabs << ' ' << p->nlinks << ' ' << p->nnets << ' ' << p->nhsegs << ' '
        << p->nvsegs;
      for (int b = 0; b < p->dabslots; ++b)
        if (p->dabs[b].inuse)
          o << " [" << p->dabs[b].actid << ' ' << p->dabs[b].boxnum << ' ' << p->dabs[b].rect[0]
            << ',' << p->dabs[b].rect[1] << ',' << p->dabs[b].rect[2] << ',' << p->dabs[b].rect[3]
            << ']';
    }
    o << '\n';
  }
  o << m->ncruds << ' ' << m->nirun << ' ' << m->nassocs << ' ' << m->nents << ' ' << m->natts
    << ' ' << m->nudfs << '\n';
  return o.str();
}

class ZQConnectionTest : public ZQTest {
 protected:
  void SetUp() override {
    // Tells the interface that there is no main program around it, which is the case the NoApp
    // calls are made for.
    g_bAppRunning = 0;
    // A failed assertion here makes the test framework skip the test body, so no test runs on
    // memory that was not set up.
    ASSERT_EQ(api.ZQMemoryInit(), 1);
  }
  // Frees the models a test left open, so none reaches the next test. free_model gives the new
  // head of the list, and the loop ends when that is null. The interface's memory goes last, after
  // the models.
  void TearDown() override {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    // The current model was in the list just freed, so the pointer would otherwise dangle.
    gp_cm = nullptr;
    api.ZQMemoryExit();
  }
  std::string Sample(const char* name) {
    const std::string path = (TempDir() / name).string();
    // An EXPECT, since an ASSERT returns without a value and cannot be used in a function that
    // returns a string.
    EXPECT_TRUE(pm::samples::WriteSampleModel(path));
    return path;
  }
  // Counts the boxes whose text equals the message in full, so 0 means that this question was not
  // asked, whatever other boxes appeared.
  int Asked(pm::uiresources::StringId id) {
    int n = 0;
    const std::string text = LoadMsgStr(id);
    for (const auto& b : Boxes()) n += b.text == text;
    return n;
  }
  ZQAPIConnection api;
};

TEST_F(ZQConnectionTest, NewModelsWithoutTheMainProgram) {
  // Outside the main program a new model must not become the current one, so the pointer is
  // compared after the calls below.
  sModel* const before = gp_cm;
  ZQModel* zq = api.OpenNewZQModelNoApp(0, "M");
  ASSERT_NE(zq, nullptr);
  sModel* m = zq->GetXVModel();
  EXPECT_EQ(gp_cm, before);
  EXPECT_STREQ(m->name, "M");
  // This compares addresses: the model's status points to the interface's own string and is not a
  // copy of it. The next line compares the text.
  EXPECT_EQ(m->status, api.GetWorkingStatusString());
  EXPECT_STREQ(m->status, "WORKING");
  EXPECT_EQ(m->ndgrs, 1);
  ASSERT_NE(m->dgrs[0].page, nullptr);
  EXPECT_EQ(m->dgrs[0].kind, kDiagContext);
  EXPECT_EQ(m->dgrs[0].page->ndabs, 1);
  const sDab& box = m->dgrs[0].page->dabs[0];
  EXPECT_EQ(box.inuse, 1);
  ASSERT_GE(box.actid, 0);
  // The context diagram and its single box name the same activity, the top one of the model.
  EXPECT_EQ(m->dgrs[0].actid, box.actid);
  EXPECT_LT(box.rect[0], box.rect[2]);
  EXPECT_EQ(m->acts[box.actid].aval1, 1.0);
  int boxes = 0;
  for (ZQBase* c : zq->GetChildArray()) boxes += c->GetObjectType() == ZQActivity::kClassId;
  EXPECT_EQ(boxes, 1);

  // An empty name keeps the numbered default; numbers advance by two.
  const int number = g_modno;
  // If g_modno stands at 5, this model is named with 5 and the next one with 7. An empty text and
  // a null pointer both count as no name.
  ZQModel* second = api.OpenNewZQModelNoApp(1, "");
  ZQModel* third = api.OpenNewZQModelNoApp(2, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(std::string(second->GetXVModel()->name),
            std::string(LoadMsgStr1d(pm::uiresources::kStrModel, number)));
  EXPECT_EQ(std::string(third->GetXVModel()->name),
            std::string(LoadMsgStr1d(pm::uiresources::kStrModel, number + 2)));
  EXPECT_EQ(third->GetXVModel()->meth, 2);

  // An unknown kind makes nothing and keeps the current model.
  const int models = ModelCount();
  // The kinds made in these tests are 0, 1 and 2. 7 and 3 lie outside, and the refusal must come
  // before a model is added to the list.
  EXPECT_EQ(api.OpenNewZQModelNoApp(7, "X"), nullptr);
  EXPECT_EQ(api.OpenNewEmptyZQModelNoApp(3, "X"), nullptr);
  EXPECT_EQ(ModelCount(), models);
  EXPECT_EQ(gp_cm, before);

  ZQModel* empty = api.OpenNewEmptyZQModelNoApp(0, "E");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetXVModel()->ndgrs, 0);
  EXPECT_STREQ(empty->GetXVModel()->status, "WORKING");
  for (ZQModel* z : {zq, second, third, empty}) api.CloseZQModelNoApp(z);
  // The count was taken with three of the four models open. The empty one adds 1 and closing all
  // four takes 4 away, which leaves models - 3.
  EXPECT_EQ(ModelCount(), models - 3);
}

TEST_F(ZQConnectionTest, ReadOnlyFileGetsANewModelIdEachOpenAndNoSave) {
  const std::string path = Sample("readonly.xv1");
  namespace fs = std::filesystem;
  // Replaces the permissions with read only, so the new identifiers cannot be stored in the file.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string bytes = ReadFile(path);
  ZQModel* first = api.OpenZQModelNoApp(path.c_str());
  // The second open comes while the first model is still there. As nothing was written back, it
  // makes its own model identifier, and the two must differ.
  ZQModel* second = api.OpenZQModelNoApp(path.c_str());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Both identifiers are dereferenced below, so a null one has to end the test here.
  ASSERT_NE(first->GetXVModel()->qnid3, nullptr);
  ASSERT_NE(second->GetXVModel()->qnid3, nullptr);
  EXPECT_NE(*first->GetXVModel()->qnid3, *second->GetXVModel()->qnid3);
  EXPECT_EQ(Asked(pm::uiresources::kStrNewObjectIDsBeen), 0);
  EXPECT_EQ(ReadFile(path), bytes);
  api.CloseZQModelNoApp(first);
  api.CloseZQModelNoApp(second);
  // The write permission is given back because some systems refuse to delete a file that is read
  // only.
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
}

// Outside the main program the caller is a script, which runs unattended:
// even with a window layer that could show a box, nobody is asked about the
// new ids, and the file is left as it was until the caller saves.
TEST_F(ZQConnectionTest, NewIdsOfAWritableFileAreNotAskedAboutOutsideTheProgram) {
  const std::string path = Sample("ids.xv1");
  const std::string bytes = ReadFile(path);
  ZQModel* zq = api.OpenZQModelNoApp(path.c_str());
  ASSERT_NE(zq, nullptr);
  // Makes sure that there was something to ask about. Without new identifiers the checks below
  // would pass for the wrong reason.
  ASSERT_TRUE(zq->GetIdsGenerated());
  EXPECT_EQ(Asked(pm::uiresources::kStrNewObjectIDsBeen), 0);
  // Stricter than the line above: no box of whatever text was shown.
  EXPECT_TRUE(boxes_->Calls().empty());
  EXPECT_EQ(ReadFile(path), bytes) << "the file is left as it was";
  api.CloseZQModelNoApp(zq);
}

TEST_F(ZQConnectionTest, WithoutAWindowLayerNoFileIsWrittenUnasked) {
  const std::string path = Sample("headless.xv1");
  const std::string bytes = ReadFile(path);
  // Takes the place of the fixture's message box until the end of the test, so a question could
  // not reach a user. The file must be left alone in that case too, although identifiers were
  // made.
  pm::platform::ScopedService<pm::platform::HeadlessMessageBox> headless;
  ZQModel* zq = api.OpenZQModelNoApp(path.c_str());
  ASSERT_NE(zq, nullptr);
  EXPECT_TRUE(zq->GetIdsGenerated());
  EXPECT_EQ(ReadFile(path), bytes);
  api.CloseZQModelNoApp(zq);
}

TEST_F(ZQConnectionTest, RefreshGivesANewTreeWithoutTheChanges) {
  boxes_->Answer(IDNO);
  const std::string path = Sample("refresh.xv1");
  ZQModel* zq = api.OpenZQModelNoApp(path.c_str());
  ASSERT_NE(zq, nullptr);
  ZQBase* activity = nullptr;
  for (ZQBase* c : zq->GetChildArray())
    if (c->GetObjectType() == ZQActivity::kClassId) activity = c;
  ASSERT_NE(activity, nullptr);
  // Key and name are taken before the refresh. Afterwards the test works only with the new tree,
  // as zq and activity belong to the one that was replaced.
  const LONG key = activity->GetKey();
  const std::string name = zq->GetXVModel()->acts[key].name;
  SetOrFree(*activity, 147, TextValue("Changed"));
  // The new name was set but not committed, so it exists only in the old tree, and the refreshed
  // one shows the name from the model again.
  ZQModel* fresh = api.RefreshZQModel(zq);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, zq);
  // The key is the activity's slot in the model, so the index table of the new tree finds the same
  // activity under it.
  ZQBase* again = fresh->GetIndexTable(kZQActivities)[static_cast<std::size_t>(key)];
  ASSERT_NE(again, nullptr);
  std::string text;
  ASSERT_TRUE(again->GetPropertyAsText(147, text));
  EXPECT_EQ(text, name);
  api.CloseZQModelNoApp(fresh);
}

TEST_F(ZQConnectionTest, RenameCommitSaveAndReadBack) {
  boxes_->Answer(IDNO);
  const std::string path = Sample("e2e.xv1");
  ZQModel* zq = api.OpenZQModelNoApp(path.c_str());
  ASSERT_NE(zq, nullptr);
  sModel* m = zq->GetXVModel();
  // Taken before the change. The one expected difference is edited into this text later, so an
  // unwanted change elsewhere in the model fails the comparison.
  std::string expected = Canonical(m);
  ZQBase* activity = nullptr;
  for (ZQBase* c : zq->GetChildArray())
    if (c->GetObjectType() == ZQActivity::kClassId && !activity) activity = c;
  ASSERT_NE(activity, nullptr);
  const LONG key = activity->GetKey();
  const std::string old = m->acts[key].name;
  SetOrFree(*activity, 147, TextValue("Renamed activity"));
  // The commit's result replaces the pointer, since the commit answers with the model to go on
  // with.
  zq = CommitZQModel(zq);
  ASSERT_NE(zq, nullptr);
  // The commit sets this bit, which is why Canonical leaves it out. It is checked once more after
  // reading the file, so it is saved too.
  EXPECT_TRUE(m->mflags & 0x400u);
  const std::string saved = (TempDir() / "e2e-saved.xv1").string();
  ASSERT_NE(api.SaveZQModelNoApp(zq, saved.c_str()), 0);
  api.CloseZQModelNoApp(zq);

  sModel* const before = gp_cm;
  // The file is read with the core reader and not through the object interface, so the result does
  // not lean on the code being tested. The reader leaves the new model in gp_cm.
  ASSERT_EQ(xvpp_read_model(saved.c_str()), 1);
  sModel* back = gp_cm;
  ASSERT_NE(back, before);
  EXPECT_TRUE(back->mflags & 0x400u);
  const std::string from = " " + old + " ";
  // With key 3 and the name Old, the text looked for is "A3 Old ". The slot number in front keeps
  // an equal name in another slot from being hit.
  const auto at = expected.find("A" + std::to_string(key) + from);
  ASSERT_NE(at, std::string::npos);
  // The offset skips the "A" and the digits of the key, so the replaced part runs from the blank
  // before the old name to the blank after it: "A3 Old " becomes "A3 Renamed activity ".
  expected.replace(at + 1 + std::to_string(key).size(), from.size(), " Renamed activity ");
  EXPECT_EQ(Canonical(back), expected);
}

// A new model of every kind, saved without the main program, opens again
// with the same contents; the top activity of IDEF0 and DFD models starts
// no chain of parents that returns to it.
TEST_F(ZQConnectionTest, NewModelOfEveryKindSavesAndReadsBack) {
  for (const BYTE kind : {BYTE{0}, BYTE{1}, BYTE{2}}) {
    SCOPED_TRACE(int(kind));
    ZQModel* zq = api.OpenNewZQModelNoApp(kind, "New");
    ASSERT_NE(zq, nullptr);
    sModel* m = zq->GetXVModel();
    ASSERT_NE(m->dgrs[0].page, nullptr);
    const int top = m->dgrs[0].page->dabs[0].actid;
    ASSERT_GE(top, 0);
    // -1 stands for no parent. An activity number here, such as its own, would give the chain of
    // parents a place to return to.
    EXPECT_EQ(m->acts[top].orig, -1);
    const std::string expected = Canonical(m);
    const std::string saved = (TempDir() / ("new-" + std::to_string(kind) + ".xv1")).string();
    ASSERT_NE(api.SaveZQModelNoApp(zq, saved.c_str()), 0);
    api.CloseZQModelNoApp(zq);

    sModel* const before = gp_cm;
    ASSERT_EQ(xvpp_read_model(saved.c_str()), 1) << "the saved new model opens again";
    sModel* back = gp_cm;
    // Makes sure that gp_cm is the model just read and not the one that was current before.
    ASSERT_NE(back, before);
    EXPECT_EQ(Canonical(back), expected);
  }
}

// Activities added to a model through the object tree get records that no
// chain of parents runs through and that name no arrow, entity or number:
// the saved model opens again. Both a new slot and one freed by a delete
// (its old record's fields made stale first) are covered.
TEST_F(ZQConnectionTest, ActivitiesAddedToABlankModelSaveAndReadBack) {
  ZQModel* zq = api.OpenNewEmptyZQModelNoApp(0, "Blank");
  ASSERT_NE(zq, nullptr);
  ZQBase* first = CreateZQObject(zq, ZQActivity::kClassId, PtUCObjectId());
  ASSERT_NE(first, nullptr);
  SetOrFree(*first, 147, TextValue("First"));
  // The new object becomes a record in the model only with the commit, and nacts is 1 from then
  // on.
  zq = CommitZQModel(zq);
  ASSERT_NE(zq, nullptr);
  sModel* m = zq->GetXVModel();
  ASSERT_EQ(m->nacts, 1);
  const std::string once = (TempDir() / "one-activity.xv1").string();
  ASSERT_NE(api.SaveZQModelNoApp(zq, once.c_str()), 0);

  // The record's fields made stale, the activity deleted, a new one added.
  for (int i = 0; i < m->actslots; ++i) {
    if (!m->acts[i].inuse) continue;
    // Makes the activity its own parent. If a reused slot kept this field, the chain of parents in
    // the saved model would run in a circle. The 5 and the 3 below would survive in the same way.
    m->acts[i].orig = i;
    m->acts[i].num = 5;
    m->acts[i].xref = 3;
  }
  // The activity is looked up again in the tree that the commit returned, and the pointer from
  // before the commit is not used.
  std::vector<ZQBase*> activities;
  for (ZQBase* c : zq->GetChildArray())
    if (c && c->GetObjectType() == ZQActivity::kClassId) activities.push_back(c);
  ASSERT_EQ(activities.size(), 1u);
  ASSERT_TRUE(activities[0]->DeleteThisObject(TRUE));
  // The deletion is committed on its own before the next activity is made, so the slot is free by
  // the time the new record needs one.
  zq = CommitZQModel(zq);
  ASSERT_NE(zq, nullptr);
  ZQBase* again = CreateZQObject(zq, ZQActivity::kClassId, PtUCObjectId());
  ASSERT_NE(again, nullptr);
  SetOrFree(*again, 147, TextValue("Again"));
  zq = CommitZQModel(zq);
  ASSERT_NE(zq, nullptr);
  // Fetched again because zq was assigned from two commits since m was last set.
  m = zq->GetXVModel();
  const std::string reused = (TempDir() / "reused-slot.xv1").string();
  ASSERT_NE(api.SaveZQModelNoApp(zq, reused.c_str()), 0);
  api.CloseZQModelNoApp(zq);

  for (const auto& [path, name] : {std::pair{once, "First"}, std::pair{reused, "Again"}}) {
    SCOPED_TRACE(name);
    // The boxes shown so far are counted first, so that only a message from this read can fail the
    // check below.
    const size_t shown = Boxes().size();
    sModel* const before = gp_cm;
    ASSERT_EQ(xvpp_read_model(path.c_str()), 1) << "the saved model opens again";
    EXPECT_EQ(Boxes().size(), shown) << "no load message";
    sModel* back = gp_cm;
    ASSERT_NE(back, before);
    int found = 0;
    for (int i = 0; i < back->actslots; ++i) {
      const sActiv& a = back->acts[i];
      if (!a.inuse) continue;
      ++found;
      EXPECT_STREQ(a.name, name);
      // All three fields must read -1. A stale slot would show its own index here, then 5 and 3.
      EXPECT_EQ(a.orig, -1);
      EXPECT_EQ(a.num, -1);
      EXPECT_EQ(a.xref, -1);
    }
    // One activity per file: in the second file the deleted one has left no record in use.
    EXPECT_EQ(found, 1);
  }
}

// Every property of every object of the rich sample (UDP values of every
// type among them) gives its text; a character value is that character.
TEST_F(ZQConnectionTest, EveryPropertyOfTheRichSampleFormatsAsText) {
  boxes_->Answer(IDNO);
  const std::string path = (TempDir() / "rich.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(path));
  ZQModel* zq = api.OpenZQModelNoApp(path.c_str());
  ASSERT_NE(zq, nullptr);
  std::vector<ZQBase*> todo{zq};
  std::set<std::string> characters;
  int values = 0;
  // The list grows while it is walked, so the loop uses an index, which stays good when the vector
  // moves its elements. The upper bound ends the walk should the tree lead back into itself.
  for (std::size_t at = 0; at < todo.size() && at < 100000; ++at) {
    ZQBase* o = todo[at];
    // Only some objects have children, and the cast gives null for the others. Null entries in a
    // child array are skipped.
    if (auto* c = dynamic_cast<ZQChildren*>(o))
      for (ZQBase* child : c->GetChildArray())
        if (child) todo.push_back(child);
    const LONG* ids = o->GetValidPropertyTypes();
    // An object may have no list of property types, hence the test for null before the count is
    // used.
    for (LONG i = 0; ids && i < o->GetValidPropertyCount(); ++i) {
      std::string text;
      // The answer is ignored, as a property without a value gives 0. What counts is that each id
      // can be formatted at all.
      o->GetPropertyAsText(ids[i], text);
      if (o->GetObjectType() == ZQUDPValue::kClassId && ids[i] == 948 &&
          o->GetPropertyAsText(948, text)) {
        ++values;
        if (text.size() == 1) characters.insert(text);
      }
    }
  }
  // Both checks guard against an empty pass: without UDP values in the sample the loop above would
  // prove nothing about them.
  EXPECT_GT(values, 0);
  EXPECT_FALSE(characters.empty()) << "the sample's character values";
  api.CloseZQModelNoApp(zq);
}

TEST_F(ZQConnectionTest, StatusTexts) {
  EXPECT_EQ(api.GetUnknownStatusLength(), 7);
  EXPECT_EQ(api.GetPublicationStatusLength(), 11);
  EXPECT_STREQ(api.GetStatusFromId(1), "DRAFT");
  // A copy with the same letters as the interface's own draft text. It is classified by its
  // address and not by its letters: the copy gets code 5, the shared string code 2.
  char* custom = HeapText("DRAFT");
  EXPECT_EQ(api.GetStatusEditCode(custom), 5);
  // Turns the copy into the shared string with the same text. The copy is not touched again after
  // this.
  char* fixed = api.ResolveStatus(custom);
  EXPECT_EQ(fixed, api.GetDraftStatusString());
  EXPECT_EQ(api.GetStatusEditCode(fixed), 2);
  // Freeing a shared string must leave it alone. The next line reads it again to show that it is
  // still there.
  api.FreeStatus(fixed);
  EXPECT_STREQ(api.GetDraftStatusString(), "DRAFT");
  LONG index = -1;
  EXPECT_EQ(api.ClassifyStatusPointer(api.GetRecommendedStatusString(), index), 1);
  // The index tells which of the fixed texts the pointer is. Draft has id 1, and this one has 2.
  EXPECT_EQ(index, 2);
  EXPECT_EQ(api.GetStatusEditCode(nullptr), 0);
}

TEST_F(ZQConnectionTest, DumpsHaveCrLfLinesAndIdentifierLines) {
  const std::filesystem::path dir = TempDir() / "dumps";
  std::filesystem::create_directories(dir);
  // The folder for the dumps comes from this profile setting and is written with a slash at the
  // end.
  WriteDefaultSectProfileString("DiagnosticDumpPath", (dir.string() + "/").c_str());
  boxes_->Answer(IDNO);
  const std::string path = Sample("dump.xv1");
  ZQModel* zq = api.OpenZQModelNoApp(path.c_str());
  ASSERT_NE(zq, nullptr);
  // An object without identifier shows the null line.
  ZQBase* bare = CreateZQObject(zq, ZQCostCenter::kClassId, g_nullOriginId);
  // This object was made with the null identifier, so the dump has a case for its null line
  // besides the objects with real identifiers.
  ASSERT_NE(bare, nullptr);
  AnswerBoxes(1);
  api.APIDump(zq);
  api.APIDumpMetaData();
  api.DumpMetaObjects();
  for (const char* name : {"ZQAPIdump.txt", "ZQAPIMetaDump.txt", "ZQAPIMetaObjDump2.txt"}) {
    const std::string text = ReadFile((dir / name).string());
    ASSERT_FALSE(text.empty()) << name;
    // Each line feed must follow a carriage return. The test for i > 0 keeps a line feed at the
    // very start from reading before the text.
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') {
        ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << name << " at " << i;
      }
  }
  const std::string dump = ReadFile((dir / "ZQAPIdump.txt").string());
  EXPECT_NE(dump.find("Model: " + std::string(pm::samples::kSampleModelName) + "\r\n"),
            std::string::npos);
  // Only the form is checked, a GUID in braces, a plus and eight hexadecimal digits, because the
  // identifiers are new in each run.
  EXPECT_TRUE(std::regex_search(
      dump, std::regex("OriginId:  \\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-"
                       "[0-9A-F]{12}\\} \\+ [0-9A-F]{8}\r\n")));
  EXPECT_NE(dump.find("  ------------{ NULL PTR }------------\r\n"), std::string::npos);
  // A decomposition's parent diagram is not dumped again.
  EXPECT_NE(dump.find("    Can't step into parent or we'll loop infinitely\r\n"),
            std::string::npos);
  const std::string meta = ReadFile((dir / "ZQAPIMetaDump.txt").string());
  EXPECT_NE(meta.find("Object:  "), std::string::npos);
  const std::string objects = ReadFile((dir / "ZQAPIMetaObjDump2.txt").string());
  EXPECT_NE(objects.find("  Meta-Properties:\r\n"), std::string::npos);

  // A folder that cannot be written.
  WriteDefaultSectProfileString("DiagnosticDumpPath", (dir.string() + "/missing/").c_str());
  // The folder "missing" was never created, so the dump file cannot be opened. The last box shown
  // must then be the warning.
  AnswerBoxes(2);
  api.APIDumpMetaData();
  EXPECT_EQ(Boxes().back().text, "WARNING -- Can't OPEN DUMP FILE");
  api.CloseZQModelNoApp(zq);
}

// ----------------------------------------------------------- inside the main program

// A frame window that answers the commands the interface sends as the main
// program does, and an MDI client that records the windows it destroys.
class ZQInAppTest : public ZQTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(NGInit1(), 1);
    // The status strings are loaded and made known to the program before the interface starts up,
    // and TearDown takes them back after the interface has ended.
    statuses.LoadStatusStrings();
    set_global_status_strings(&statuses);
    g_pStatusObject = &statuses;
    g_bAppRunning = 1;
    ASSERT_EQ(api.ZQMemoryInit(), 1);
    // Stands in for the main window. It notes each command, also one it does not answer, and its
    // return value is what the interface gets as the result of the command.
    _hWndFrame = pm::platform::RegisterWindow([this](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
      if (msg != WM_COMMAND) return 0;
      commands.push_back(static_cast<int>(w));
      switch (pm::uiresources::CommandIdOfNumber(static_cast<UINT>(w))) {
        case pm::uiresources::kCmdObjectApiOpenNamedFile:
          // The path does not travel with the message. The interface leaves it in this global,
          // which the creating command below reads as the model's name.
          return xvpp_read_model(gs_newdiagname);
        case pm::uiresources::kCmdObjectApiCreateModel: {
          new_base_model(g_modno++, g_extype, 0);
          if (gs_newdiagname && *gs_newdiagname) {
            // The new model already has a default name on the heap. It is freed before the given
            // one takes its place, and without a name it stays.
            farzfree(gp_cm->name);
            gp_cm->name = pm::procdata::DupText(gs_newdiagname);
          }
          // No parent activity and no parent diagram, as a context diagram stands at the top of
          // the model.
          g_parentid = -1;
          g_parentdiagid = -1;
          const int at = new_base_diag(gp_cm, kDiagContext, 0, g_extype);
          // The window record and the diagram point to each other. Both directions are filled in
          // here because the test of the empty model later follows them when the window moves to
          // another diagram.
          auto* ww = static_cast<_sCww*>(farzcalloc(1, sizeof(_sCww)));
          ww->model = gp_cm;
          ww->dgrs = gp_cm->dgrs;
          ww->dgrid = at;
          ww->page = gp_cm->dgrs[at].page;
          gp_cm->dgrs[at].ww = ww;
          gp_cm->dgrs[at].hwnd =
              pm::platform::RegisterWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
          // Makes the new window the current one under both names the program has for it.
          g_cww = gp_cww = ww;
          return 1;
        }
        case pm::uiresources::kCmdFileSave:
          // Without a file name there is nowhere to save, and the 0 reaches the interface as a
          // save that failed.
          if (!gp_cm || !gp_cm->filename) return 0;
          return xvpp_write_model(gp_cm, gp_cm->filename, 0);
        case pm::uiresources::kCmdFileOpen:
          // An empty path answers 0, as a dialog does that the user cancels.
          return dialogPath.empty() ? 0 : xvpp_read_model(dialogPath.c_str());
        default:
          return 0;
      }
    });
    _hWndMDIClient =
        pm::platform::RegisterWindow([this](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
          // The message carries the child window in its first parameter. It is only noted here and
          // nothing is destroyed, so a test can compare the handles.
          if (msg == 0x0221) destroyed.push_back(reinterpret_cast<HWND>(w));
          return 0;
        });
  }
  // Takes down in reverse: models first, while the status strings are still loaded, then the
  // interface, the windows and the strings.
  void TearDown() override {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    g_cww = gp_cww = nullptr;
    api.ZQMemoryExit();
    // The window's handler captures this fixture, so it has to be unregistered before the fixture
    // goes away.
    pm::platform::UnregisterWindow(_hWndFrame);
    pm::platform::UnregisterWindow(_hWndMDIClient);
    _hWndFrame = _hWndMDIClient = nullptr;
    g_bAppRunning = 0;
    // The program's globals point to a member of this fixture. They are cleared before its strings
    // are freed, so nothing is left pointing at them.
    set_global_status_strings(nullptr);
    g_pStatusObject = nullptr;
    statuses.FreeStatusStrings();
    NGUnInit1();
  }
  std::string Sample(const char* name) {
    const std::string path = (TempDir() / name).string();
    EXPECT_TRUE(pm::samples::WriteSampleModel(path));
    return path;
  }
  XVStatusString statuses;
  ZQAPIConnection api;
  std::vector<int> commands;
  std::vector<HWND> destroyed;
  std::string dialogPath;
};

TEST_F(ZQInAppTest, OpeningAPathAlreadyOpenAsksAndNoOpensNothing) {
  const std::string path = Sample("inapp.xv1");
  ZQModel* zq = api.OpenZQModelInApp(path.c_str());
  ASSERT_NE(zq, nullptr);
  // One open sends exactly one command, and the number is checked again after the second attempt.
  EXPECT_EQ(commands, std::vector<int>{
                          static_cast<int>(NumberOf(pm::uiresources::kCmdObjectApiOpenNamedFile))});
  const int models = ModelCount();
  std::string upper = path;
  // toupper is undefined for negative values, so a char above 127 has to go through unsigned char
  // first.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  boxes_->Answer(IDNO);
  // The comparison ignores case.
  EXPECT_EQ(api.OpenZQModelInApp(upper.c_str()), nullptr);
  ASSERT_EQ(Boxes().size(), 1u);
  // The question names the path as it was given now, in capitals, and not as the open model has
  // it.
  EXPECT_EQ(Boxes()[0].text,
            std::string(LoadMsgStr1(pm::uiresources::kStrFileAlreadyOpenDo, upper.c_str())));
  EXPECT_EQ(ModelCount(), models);
  // Still one command: the question comes before the frame is asked to open, so a No leaves the
  // program untouched.
  EXPECT_EQ(commands.size(), 1u);
  api.CloseZQModelInApp(zq);
}

TEST_F(ZQInAppTest, SaveThroughTheFrameAnswersWhetherItSaved) {
  const std::string path = Sample("save.xv1");
  ZQModel* zq = api.OpenZQModelInApp(path.c_str());
  ASSERT_NE(zq, nullptr);
  sModel* m = zq->GetXVModel();
  // The save must take this mark away. That is how the test sees that the model was written and
  // not merely that the call answered 1.
  m->mflags |= kModelChanged;
  EXPECT_EQ(api.SaveZQModelInAppViaDlg(zq), 1);
  EXPECT_FALSE(m->mflags & kModelChanged);
  // A model the frame cannot save stays changed: 0.
  m->mflags |= kModelChanged;
  // Without a name the frame answers 0. The pointer is set to null after the free, so freeing the
  // model later does not free the name again.
  farzfree(m->filename);
  m->filename = nullptr;
  EXPECT_EQ(api.SaveZQModelInAppViaDlg(zq), 0);
  api.CloseZQModelInApp(zq);
}

TEST_F(ZQInAppTest, ClosingTheCurrentModelDestroysNoWindowAnotherOnlyItsContext) {
  ZQModel* first = api.OpenNewZQModelInApp(0, "First");
  ASSERT_NE(first, nullptr);
  ZQModel* second = api.OpenNewZQModelInApp(1, "Second");
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(second->GetXVModel()->name, "Second");
  EXPECT_EQ(gp_cm, second->GetXVModel());
  // The handle is read while the model still exists, since closing the model ends its diagrams
  // too.
  HWND firstWindow = first->GetXVModel()->dgrs[0].hwnd;
  api.CloseZQModelInApp(second);
  EXPECT_TRUE(destroyed.empty());
  api.CloseZQModelInApp(first);
  // Exactly one window, that of the context diagram, is sent to the MDI client for destruction, in
  // contrast to the close of the current model before.
  EXPECT_EQ(destroyed, std::vector<HWND>{firstWindow});
  EXPECT_EQ(api.OpenNewZQModelInApp(5, "Bad"), nullptr);
}

TEST_F(ZQInAppTest, NewEmptyModelGetsItsContextWindowBackAtTheFirstCommit) {
  ZQModel* zq = api.OpenNewEmptyZQModelInApp(0, "Empty");
  ASSERT_NE(zq, nullptr);
  sModel* m = zq->GetXVModel();
  // The frame has made a context diagram with a window, but the model is to be empty. The diagram
  // is taken out, so ndgrs is 0, and its window record waits in the saved workspace.
  _sCww* window = ZQGetSavedWorkspace().ww;
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(m->ndgrs, 0);
  int diagrams = 0;
  for (ZQBase* c : zq->GetChildArray()) diagrams += c->GetObjectType() == ZQDiagram::kClassId;
  EXPECT_EQ(diagrams, 0);
  // A script makes the context diagram, the commit gives it the window.
  ZQBase* d = CreateZQObject(zq, ZQDiagram::kClassId, g_nullOriginId);
  ASSERT_NE(d, nullptr);
  // The diagram refers to itself in this property. With that, the commit makes it the diagram that
  // get_context_dgrid finds.
  SetOrFree(*d, 1063, RefValue(d));
  ZQModel* same = CommitZQModel(zq);
  EXPECT_EQ(same, zq);
  // The saved place is emptied when the window is handed over, so a later commit has no window
  // left to give out a second time.
  EXPECT_EQ(ZQGetSavedWorkspace().ww, nullptr);
  const int context = get_context_dgrid(m);
  ASSERT_GE(context, 0);
  EXPECT_EQ(m->dgrs[context].ww, window);
  // The window now belongs to the new diagram in both directions: the diagram points to it, and
  // its dgrid names the diagram's slot.
  EXPECT_EQ(window->dgrid, context);
  EXPECT_EQ(g_cww, window);
  api.CloseNewEmptyZQModelInApp(same);
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// A blank model has no palette, fonts or bitmaps until its file is read;
// saved once, it opens again with the ids of what the reader made, and
// nobody is asked to save new ones (neither after a second save).
TEST_F(ZQConnectionTest, ABlankModelSavedOnceOpensWithoutNewIds) {
  ZQModel* zq = api.OpenNewEmptyZQModelNoApp(0, "Blank");
  ASSERT_NE(zq, nullptr);
  const std::string path = (TempDir() / "blank.xv1").string();
  ASSERT_NE(api.SaveZQModelNoApp(zq, path.c_str()), 0);
  api.CloseZQModelNoApp(zq);
  boxes_->Answer(IDNO);
  // The first pass opens the file as the blank model was saved, the second as the filled model was
  // saved. Neither may need new identifiers.
  for (int open = 0; open < 2; ++open) {
    SCOPED_TRACE(open);
    zq = api.OpenZQModelNoApp(path.c_str());
    ASSERT_NE(zq, nullptr);
    EXPECT_FALSE(zq->GetIdsGenerated());
    std::map<ZQClassId, int> classes;
    for (ZQBase* c : zq->GetChildArray()) ++classes[c->GetObjectType()];
    // A class without objects counts 0, because the map makes a missing entry on access. A missing
    // palette thus fails the check and does not crash the test.
    EXPECT_EQ(classes[ZQPalette::kClassId], 1);
    EXPECT_GT(classes[ZQFont::kClassId], 0);
    EXPECT_EQ(classes[ZQBitmap::kClassId], 1);
    // Only the first pass saves. It writes the palette, fonts and bitmap the reader made, and the
    // second pass shows that they come back once and are not added again.
    if (open == 0) {
      ASSERT_NE(api.SaveZQModelNoApp(zq, path.c_str()), 0);
    }
    api.CloseZQModelNoApp(zq);
  }
  // Covers both opens together: the question about new identifiers was not asked a single time.
  EXPECT_EQ(Asked(pm::uiresources::kStrNewObjectIDsBeen), 0);
}

}  // namespace
}  // namespace pm::test
