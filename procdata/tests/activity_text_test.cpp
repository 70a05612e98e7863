/*
 * Tests the tab-separated text export and import of activities against real model files. Export
 * writes the hierarchy depth first with levels, then the activities on no diagram; import updates
 * activities by name or adds them, and saves the model only if the whole text could be read. The
 * tests build a model in memory, write it with xvpp_write_model, run the function on the paths,
 * then compare the output text or read the model back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "procdata/core/activity_text.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/objects.h"
#include "procdata/core/xvpp.h"
#include "procdata/tests/model_file_fixture.h"

namespace {

namespace fs = std::filesystem;
using pm::test::ReadFile;
using pm::test::WriteTempFile;

class ActivityTextTest : public pm::test::ModelFileTest {
 protected:
  int Act(sModel* m, const char* name) {
    const int a = new_activ(m);
    m->acts[a].name = name ? Text(name) : nullptr;
    m->acts[a].boxtype = 1;
    return a;
  }
  void Box(sModel* m, int dgrid, int actid) {
    sPage* p = m->dgrs[dgrid].page;
    // The box table grows by one slot when full. ndabs goes up last, after the new slot is cleared
    // and filled, since until then it is the index of that slot.
    if (p->ndabs >= p->dabslots) {
      p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, p->ndabs + 1, sizeof(sDab)));
      p->dabslots = p->ndabs + 1;
    }
    p->dabs[p->ndabs] = sDab{};
    p->dabs[p->ndabs].actid = actid;
    p->dabs[p->ndabs].inuse = 1;
    ++p->ndabs;
  }
  // Context boxes 1, 2, 3; 2 decomposed into 2.1 and 2.2; one activity on
  // no diagram and one without a name. The ids in export order.
  std::vector<int> ids;
  std::vector<int> extra;
  std::string SavedHierarchy(const std::string& name) {
    sModel* m = NewModel();
    // Two alone gets a definition, note, status, author and source, so the export has one line
    // with every field filled and others with none.
    const int a1 = Act(m, "One"), a2 = Act(m, "Two"), a3 = Act(m, "Three");
    // Made before the children, so that slot order differs from export order.
    const int loose = Act(m, "Loose");
    const int a21 = Act(m, "Two one"), a22 = Act(m, "Two two");
    const int nameless = Act(m, nullptr);
    for (int a : {a1, a2, a3}) Box(m, 0, a);
    // The decomposition is made on diagram 0, where a2 has its box; actid ties it to a2, so that
    // the export can go down from there.
    const int d = NewDecomposition(m, a2, 0);
    m->dgrs[d].actid = a2;
    for (int a : {a21, a22}) Box(m, d, a);
    sActiv& two = m->acts[a2];
    two.defn = Text("Definition");
    two.notes = new_notes();
    two.notes->note = Text("Note");
    two.status = Text("Draft");
    two.author = Text("Author");
    two.source = Text("Source");
    // Depth first puts both children of Two before Three. The two activities on no diagram follow
    // in slot order.
    ids = {a1, a2, a21, a22, a3, loose, nameless};
    // Any activity the model made itself stands on no diagram either.
    for (int i = nameless + 1; i < m->actslots; ++i)
      if (m->acts[i].inuse) extra.push_back(i);
    const std::string path = Path(name);
    EXPECT_EQ(xvpp_write_model(m, path.c_str(), 0), 1);
    return path;
  }
  // The activity named so in the model file, -1 none.
  sActiv* Named(const std::string& path, const char* name) {
    // Each call reads the file again and searches what is then gp_cm, so callers finish with one
    // result before asking for the next.
    if (!xvpp_read_model(path.c_str())) return nullptr;
    for (int i = 0; i < gp_cm->actslots; ++i)
      if (gp_cm->acts[i].inuse && gp_cm->acts[i].name && std::string(gp_cm->acts[i].name) == name)
        return &gp_cm->acts[i];
    return nullptr;
  }
};

TEST_F(ActivityTextTest, ExportListsTheHierarchyDepthFirstThenTheActivitiesOnNoDiagram) {
  const std::string model = SavedHierarchy("h.xv1");
  const std::string out = Path("h.txt");
  // Made after the model to export, so that gp_cm differs from it and the check below shows
  // whether the export puts the current model back.
  sModel* current = NewModel();
  ASSERT_EQ(ExportActivityHeirarchyFromXV1(model.c_str(), out.c_str()), 1);
  EXPECT_EQ(gp_cm, current) << "the current model is kept";
  // A line is the id, the level and six fields, each field closed by a TAB even when empty, then
  // CR LF. The level is 1 for a context box, 2 for a box below it and -1 for an activity on no
  // diagram.
  const auto line = [&](int i, int level, const std::string& rest) {
    return std::to_string(ids[i]) + "\t" + std::to_string(level) + "\t" + rest + "\r\n";
  };
  std::string want = line(0, 1, "One\t\t\t\t\t\t") +
                     line(1, 1, "Two\tDefinition\tNote\tDraft\tAuthor\tSource\t") +
                     line(2, 2, "Two one\t\t\t\t\t\t") + line(3, 2, "Two two\t\t\t\t\t\t") +
                     line(4, 1, "Three\t\t\t\t\t\t") + line(5, -1, "Loose\t\t\t\t\t\t") +
                     line(6, -1, "Untitled Object " + std::to_string(ids[6]) + "\t\t\t\t\t\t");
  const std::string got = ReadFile(out);
  EXPECT_EQ(got.substr(0, want.size()), want);
  // Activities the loader adds stand on no diagram either.
  for (size_t at = want.size(); at < got.size(); at = got.find("\r\n", at) + 2)
    EXPECT_NE(got.find("\t-1\tUntitled Object ", at), std::string::npos);
}

TEST_F(ActivityTextTest, ExportRefusesWhatItCannotExport) {
  const std::string model = SavedHierarchy("e.xv1");
  EXPECT_EQ(ExportActivityHeirarchyFromXV1(nullptr, Path("x.txt").c_str()), 0);
  EXPECT_EQ(ExportActivityHeirarchyFromXV1(model.c_str(), nullptr), 0);
  // No activity in use (an IDEF3 context diagram gets no context activity).
  sModel* empty = NewModel(kMethIdef3);
  // Whatever activities the new model has are deleted, so that the file holds none in use.
  for (int i = 0; i < empty->actslots; ++i)
    if (empty->acts[i].inuse) zq_del_activ(empty, i);
  const std::string bare = Path("bare.xv1");
  ASSERT_EQ(xvpp_write_model(empty, bare.c_str(), 0), 1);
  EXPECT_EQ(ExportActivityHeirarchyFromXV1(bare.c_str(), Path("bare.txt").c_str()), 0);
  // A refused export must not leave an empty output file behind.
  EXPECT_FALSE(fs::exists(Path("bare.txt")));
  // An output that cannot be created.
  const std::string nowhere = (pm::test::TempDir() / "no" / "x.txt").string();
  AnswerBoxes(1);
  EXPECT_EQ(ExportActivityHeirarchyFromXV1(model.c_str(), nowhere.c_str()), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, LoadMsgStr1(pm::uiresources::kStrUnableOpen, nowhere.c_str()));
}

TEST_F(ActivityTextTest, ImportUpdatesANameFoundWithoutCaseAndBlanksAndAddsTheOthers) {
  const std::string model = SavedHierarchy("i.xv1");
  // An autosave file beside the model, dated an hour before it. The import's save must remove it.
  const fs::path copy = WriteTempFile("i.xvB", "autosave");
  fs::last_write_time(copy, fs::last_write_time(model) - std::chrono::hours(1));
  // The last line ends right after its last TAB.
  const std::string text = WriteTempFile("i.txt",
                                         "tWO   Two\tNew definition\t\t\tNew author\t\t\r\n"
                                         "Brand new\tD\tN\tS\tA\tSrc\t")
                               .string();
  ASSERT_EQ(ImportActivityDictionaryToXV1(text.c_str(), model.c_str()), 1);
  EXPECT_FALSE(fs::exists(Path("i.xvB"))) << "an ordinary save";
  sActiv* updated = Named(model, "Two two");
  ASSERT_NE(updated, nullptr) << "the existing name is kept";
  EXPECT_STREQ(updated->defn, "New definition");
  EXPECT_STREQ(updated->author, "New author");
  EXPECT_EQ(updated->notes, nullptr) << "empty fields change nothing";
  // "Two" is only the beginning of the imported name, so it must keep its own definition: names
  // match as a whole.
  sActiv* two = Named(model, "Two");
  ASSERT_NE(two, nullptr);
  EXPECT_STREQ(two->defn, "Definition");
  sActiv* added = Named(model, "Brand new");
  ASSERT_NE(added, nullptr);
  EXPECT_STREQ(added->defn, "D");
  ASSERT_NE(added->notes, nullptr);
  EXPECT_STREQ(added->notes->note, "N");
  EXPECT_STREQ(added->status, "S");
  EXPECT_STREQ(added->author, "A");
  EXPECT_STREQ(added->source, "Src");
  int named_two_two = 0;
  for (int i = 0; i < gp_cm->actslots; ++i)
    if (gp_cm->acts[i].inuse && gp_cm->acts[i].name &&
        std::string(gp_cm->acts[i].name).find("wo two") != std::string::npos)
      ++named_two_two;
  EXPECT_EQ(named_two_two, 1);
}

TEST_F(ActivityTextTest, ImportThatStopsEarlyLeavesTheModelFileUnchanged) {
  // Each text breaks off or goes wrong at another place. Several of them hold a complete set of
  // fields first, so the import must not save what it has read before the fault.
  struct Case {
    const char* name;
    std::string text;
  };
  const std::string line = "Name\tD\tN\tS\tA\tSrc\t";
  const std::vector<Case> cases = {
      {"ends after CR without LF", line + "\r"},
      {"CR followed by another character", line + "\rX"},
      {"no CR after the last field", line + "X"},
      {"empty name", "\tD\tN\tS\tA\tSrc\t\r\n"},
      {"a field ends with the file", "Name\tD\tN"},
      {"a name that fills the buffer", std::string(524288, 'x') + "\t"},
      {"a definition that fills the buffer", "Name\t" + std::string(524287, 'x') + "\t"},
  };
  const std::string model = SavedHierarchy("u.xv1");
  // The cases share one model file, and each is compared with this content, so a change made by
  // any of them would show.
  const std::string before = ReadFile(model);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = WriteTempFile("u.txt", c.text).string();
    EXPECT_EQ(ImportActivityDictionaryToXV1(text.c_str(), model.c_str()), 0);
    // Compared inside EXPECT_TRUE, so that a failure doesn't print two whole model files.
    EXPECT_TRUE(ReadFile(model) == before);
    EXPECT_FALSE(fs::exists(Path("u.xvT")));
  }
  // The longest field that fits is read.
  const std::string fits =
      WriteTempFile("f.txt", std::string(524287, 'y') + "\tD\tN\tS\tA\tSrc\t").string();
  EXPECT_EQ(ImportActivityDictionaryToXV1(fits.c_str(), model.c_str()), 1);
  const std::string missing = Path("missing.txt");
  AnswerBoxes(1);
  // Read again, because the successful import has just changed the file.
  const std::string now = ReadFile(model);
  EXPECT_EQ(ImportActivityDictionaryToXV1(missing.c_str(), model.c_str()), 0);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back().text, LoadMsgStr1(pm::uiresources::kStrOpenFile, missing.c_str()));
  EXPECT_TRUE(ReadFile(model) == now);
}

TEST_F(ActivityTextTest, ExportOfADamagedHierarchyListsEachActivityOnce) {
  sModel* m = NewModel();
  const int a = Act(m, "A"), b = Act(m, "B");
  Box(m, 0, a);
  Box(m, 0, a);    // shown twice
  // 999 lies beyond the activity table, so the walk has to check a box's id before using it as a
  // slot.
  Box(m, 0, 999);  // no such activity
  // A decomposes into B, and B into A: a cycle.
  const int da = NewDecomposition(m, a, 0);
  m->dgrs[da].actid = a;
  Box(m, da, b);
  const int db = NewDecomposition(m, b, da);
  m->dgrs[db].actid = b;
  Box(m, db, a);
  // Each pair is the level and the activity id, in export order.
  const auto pairs = pm::procdata::ActivityHierarchyPairs(m);
  std::vector<int> seen(static_cast<size_t>(m->actslots), 0);
  for (const auto& [level, id] : pairs) ++seen[static_cast<size_t>(id)];
  for (int i = 0; i < m->actslots; ++i) {
    // Every activity in use must appear exactly once, whether it is reached twice, reached through
    // the cycle or not at all; free slots must not appear.
    EXPECT_EQ(seen[static_cast<size_t>(i)], m->acts[i].inuse ? 1 : 0) << i;
    EXPECT_EQ(m->acts[i].inuse & kActInuseMark, 0) << "no walk mark is left";
  }
  // The size is checked first, as the lines below index the list. A comes at level 1 from the
  // context and B at level 2; A's second appearance under B adds nothing.
  ASSERT_GE(pairs.size(), 2u);
  EXPECT_EQ(pairs[0], std::make_pair(1, a));
  EXPECT_EQ(pairs[1], std::make_pair(2, b));
}

}  // namespace
