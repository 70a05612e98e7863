#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "procdata/core/globals.h"
#include "procdata/core/model_open.h"
#include "procdata/core/orphans.h"
#include "procdata/core/text_output.h"
#include "procdata/core/xvpp.h"
#include "procdata/tests/model_file_fixture.h"

namespace {

namespace fs = std::filesystem;
using pm::test::ReadFile;
using pm::test::WriteTempFile;

class XvppTest : public pm::test::ModelFileTest {
 protected:
  ~XvppTest() override { pm::procdata::ResetModelFileCalls(); }

  // Where the first difference of two files is, for the failure message.
  static std::string Mismatch(const std::string& a, const std::string& b) {
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
    return "sizes " + std::to_string(a.size()) + "/" + std::to_string(b.size()) +
           ", first difference at " + std::to_string(at);
  }
  // The node tree of the rich model whose activity stands on the context
  // diagram: an orphan to the loader's repairs.
  static int OrphanTree(const sModel* m) {
    for (int i = m->dgrslots - 1; i >= 0; --i)
      if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].kind == kDiagNodeTree &&
          m->dgrs[i].meth != kMethOrgChart)
        return i;
    return -1;
  }
  // The rich model saved by the pair itself. Sound: its node tree gets a
  // parent diagram and the diagrams their numbers, so that no repair has
  // anything to change.
  std::string SavedRichModel(const std::string& name, bool sound = true) {
    sModel* m = RichModel();
    if (sound) {
      m->dgrs[OrphanTree(m)].parent = 1;
      EXPECT_EQ(fix_orphans(m, static_cast<WORD>(g_datarev), 1), 1);
      EXPECT_GE(OrphanTree(m), 0);
    }
    const std::string path = Path(name);
    EXPECT_EQ(xvpp_write_model(m, path.c_str(), 0), 1);
    return path;
  }
};

TEST_F(XvppTest, SaveOfALoadedFileGivesTheSameBytesInEveryMode) {
  // The repairs after loading still set a few things of the fixture straight
  // (node-tree parents, arrow ends); a model they have been through is left
  // as it is by every later load.
  const std::string raw = SavedRichModel("raw.xv1");
  ASSERT_EQ(xvpp_read_model(raw.c_str()), 1);
  const std::string first = Path("a.xv1");
  ASSERT_EQ(xvpp_write_model(gp_cm, first.c_str(), 0), 1);
  const std::string bytes = ReadFile(first);
  for (int mode : {0, 2, 3}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(xvpp_read_model(first.c_str()), 1);
    const std::string again = Path("b" + std::to_string(mode) + ".xv1");
    ASSERT_EQ(xvpp_write_model(gp_cm, again.c_str(), mode), 1);
    const std::string second = ReadFile(again);
    EXPECT_TRUE(bytes == second) << Mismatch(bytes, second);
  }
}

TEST_F(XvppTest, OrphanDiagramsAreDeletedWithoutAReport) {
  const std::string path = SavedRichModel("o.xv1", false);
  sModel* saved = RichModel();
  const int tree = OrphanTree(saved);
  ASSERT_EQ(xvpp_read_model(path.c_str()), 1);
  EXPECT_FALSE(DiagSlotInUse(gp_cm->dgrs[tree]));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(ghp_printbase, nullptr);
}

TEST_F(XvppTest, LoadedModelIsCurrentHeadsTheListAndHasAWorkspacePerDiagram) {
  const std::string path = SavedRichModel("w.xv1");
  sModel* before = gp_modelhead;
  g_loadflg = 5;
  ASSERT_EQ(xvpp_read_model(path.c_str()), 1);
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(gp_modelhead, m);
  EXPECT_EQ(m->next, before);
  EXPECT_EQ(g_cww, nullptr);
  EXPECT_EQ(gp_cww, nullptr);
  EXPECT_EQ(g_loadflg, 0);
  int first = -1;
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d)) {
      EXPECT_EQ(d.ww, nullptr);
      continue;
    }
    if (first < 0) first = i;
    ASSERT_NE(d.ww, nullptr) << i;
    EXPECT_EQ(d.ww->dgrid, i);
    EXPECT_EQ(d.ww->model, m);
    EXPECT_EQ(d.ww->dgrs, m->dgrs);
    EXPECT_EQ(d.ww->page, d.page);
    EXPECT_EQ(d.model, m);
    if (d.page) {
      EXPECT_EQ(d.ww->zoom, d.page->zoom);
    }
  }
  ASSERT_GE(first, 0);
  // The scroll limits are those of the last diagram prepared, the first in use.
  const sPage* p = m->dgrs[first].page;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(g_hscrollmin, (-p->skoffx - 10) / 10 * 10);
  EXPECT_EQ(g_hscrollmax, (p->skwdt - p->skoffx + 10) / 10 * 10);
  EXPECT_EQ(g_vscrollmin, (-p->skoffy - 10) / 10 * 10);
  EXPECT_EQ(g_vscrollmax, (p->skhgt - p->skoffy + 10) / 10 * 10);
}

// The globals a failed load must leave as they were.
struct Globals {
  sModel* cm;
  sModel* head;
  _sCww* cww;
  _sCww* pcww;
  short para;
  bool operator==(const Globals&) const = default;
};
Globals Now() { return {gp_cm, gp_modelhead, g_cww, gp_cww, g_to_para_flg}; }

int AlwaysReads(HANDLE, sModel*, short) { return 1; }
int FailingRepairs(sModel*, short) { return 0; }

TEST_F(XvppTest, FailedLoadsShowTheLoadErrorAndRestoreTheGlobals) {
  const std::string good = SavedRichModel("g.xv1");
  std::string bytes = ReadFile(good);
  // Revision 62 is read only by the main program's reader, even when one is installed.
  std::string old = bytes;
  old[6] = 62;
  const std::string rev62 = WriteTempFile("r62.xv1", old).string();
  const std::string cut = WriteTempFile("cut.xv1", bytes.substr(0, bytes.size() / 2)).string();
  pm::procdata::SetOldRevisionReader(&AlwaysReads);
  sModel* current = NewModel();
  _sCww ww{};
  _sCww pww{};
  g_cww = &ww;
  gp_cww = &pww;
  g_to_para_flg = 7;
  const Globals before = Now();
  struct Case {
    const char* name;
    std::string path;
  };
  for (const Case& c : {Case{"revision 62", rev62}, Case{"cut body", cut}}) {
    SCOPED_TRACE(c.name);
    const size_t shown = Boxes().size();
    AnswerBoxes(1);
    EXPECT_EQ(xvpp_read_model(c.path.c_str()), 0);
    ASSERT_EQ(Boxes().size(), shown + 1);
    EXPECT_EQ(Boxes().back().text,
              LoadMsgStr(pm::uiresources::kStrErrorWhileLoadingFileCannotProcessModel));
    EXPECT_TRUE(Now() == before);
    EXPECT_EQ(gp_cm, current);
  }
  // A load whose repairs fail after the model joined the list takes it out
  // of the list again before freeing it.
  pm::procdata::LoadSteps steps;
  steps.prepare = [](sModel* m, short) {
    m->next = gp_modelhead;
    gp_modelhead = m;
    gp_cm = m;
    return 1;
  };
  steps.repairs = &FailingRepairs;
  std::string name = good;
  AnswerBoxes(1);
  EXPECT_EQ(pm::procdata::LoadModelFile(name.data(), kOpenByProgram, steps), nullptr);
  EXPECT_EQ(Boxes().back().text,
            LoadMsgStr(pm::uiresources::kStrErrorWhileLoadingFileCannotProcessModel));
  EXPECT_TRUE(Now() == before);
  g_cww = gp_cww = nullptr;
}

TEST_F(XvppTest, ProgramLoadRunsTheLibrarysRepairsWhateverTheHostInstalled) {
  static int host_repairs = 0;
  host_repairs = 0;
  pm::procdata::SetPostLoadRepairs([](sModel*, short) {
    ++host_repairs;
    return 0;
  });
  const std::string path = SavedRichModel("s.xv1");
  ASSERT_EQ(xvpp_read_model(path.c_str()), 1);
  EXPECT_EQ(host_repairs, 0);
  EXPECT_EQ(gp_modelhead, gp_cm) << "the model is current and heads the list";
}

TEST_F(XvppTest, SaveModesWriteAdoptAndClearAsTheirTableSays) {
  struct Case {
    int mode;
    const char* written;  // suffix of the file written
    bool adopts_name;
    bool clears_changed;
    bool drops_autosave;
  };
  for (const Case& c :
       {Case{0, ".xv1", true, true, true}, Case{1, ".xvB", true, false, false},
        Case{2, ".xv1", false, false, false}, Case{3, ".xv1", false, true, false}}) {
    SCOPED_TRACE(c.mode);
    const std::string base = Path("mode" + std::to_string(c.mode));
    const std::string path = base + ".xv1";
    WriteTempFile("mode" + std::to_string(c.mode) + ".xvB", "autosave");
    sModel* m = NewModel();
    farzfree(m->filename);
    m->filename = Text("old.xv1");
    dirty_mod(m);
    ASSERT_EQ(xvpp_write_model(m, path.c_str(), c.mode), 1);
    const std::string written = base + c.written;
    EXPECT_EQ(ReadFile(written).substr(0, 6), std::string("Ardel\0", 6));
    EXPECT_FALSE(fs::exists(base + ".xvT"));
    EXPECT_STREQ(m->filename, c.adopts_name ? path.c_str() : "old.xv1");
    EXPECT_EQ((m->mflags & kModelChanged) == 0, c.clears_changed);
    EXPECT_EQ(fs::exists(base + ".xvB"), !c.drops_autosave);
  }
  EXPECT_EQ(xvpp_write_model(NewModel(), Path("bad.xv1").c_str(), 4), 0);
  EXPECT_FALSE(fs::exists(Path("bad.xvT")));
  EXPECT_FALSE(fs::exists(Path("bad.xv1")));
}

TEST_F(XvppTest, FailedRenameAnswers0KeepsTheAutosaveCopyAndTheOldName) {
  const std::string path = WriteTempFile("ro.xv1", "old").string();
  const std::string copy = WriteTempFile("ro.xvB", "autosave").string();
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove);
  sModel* m = NewModel();
  farzfree(m->filename);
  m->filename = Text("before.xv1");
  dirty_mod(m);
  // Refused again and again: one message each time, naming the file and
  // the reason, and no temporary copy left beside it.
  for (int i = 0; i < 2; ++i) {
    AnswerBoxes(1);
    EXPECT_EQ(xvpp_write_model(m, path.c_str(), 0), 0);
    ASSERT_EQ(Boxes().size(), static_cast<std::size_t>(i + 1));
    EXPECT_EQ(Boxes().back().text, LoadMsgStr2(pm::uiresources::kStrUnableWriteFileOperating,
                                               path.c_str(), "Access is denied."));
  }
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(ReadFile(copy), "autosave");
  EXPECT_STREQ(m->filename, "before.xv1");
  EXPECT_NE(m->mflags & kModelChanged, 0u);
  for (const fs::directory_entry& e : fs::directory_iterator(pm::test::TempDir()))
    EXPECT_EQ(e.path().filename().string().find("ro.xvT"), std::string::npos) << e.path();
}

TEST_F(XvppTest, UncreatableFileShowsModelNotSaved) {
  const std::string path = (pm::test::TempDir() / "no" / "x.xv1").string();
  AnswerBoxes(1);
  EXPECT_EQ(xvpp_write_model(NewModel(), path.c_str(), 0), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text,
            LoadMsgStr1(pm::uiresources::kStrUnableOpenFileModelSaved, path.c_str()));
}

}  // namespace
