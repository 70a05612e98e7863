// The model file command's own load: which reader a revision goes to, what
// a failed load puts back, which pages get windows and which one is
// activated, and the scroll range of a new diagram window.
#include <gtest/gtest.h>

#include "modelstudio/modelfiles/core/tests/load_fixture.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"

namespace {

using pm::test::Record;

// The message texts are compared whole, line breaks included, so a changed wording in the load
// shows up here.
constexpr char kLoadFailed[] = "Error while loading file.\n\nCannot process model data in file.";
constexpr char kLowResources[] =
    "System resources low.\nSome windows were not created.\nYou should probably close additional "
    "windows.";
constexpr char kNoContext[] = "Could not find Context Diagram.";

// The reader and the program starter installed below are lambdas without captures, so they leave
// what they saw in these globals. The constructor clears them for each test.
int g_oldReaderRevision = 0;
std::vector<std::string> g_started;

// Opens model files that the tests first write with Save, and compares what the load leaves
// behind: the model list, the current model and window globals, the message boxes and the order of
// calls in Record(). The old-revision reader and the program starter are replaced by recorders.
// The base constructor resets the library before they are installed, so they have to be set in
// this constructor and not earlier.
class ModelLoadTest : public pm::test::LoadTest {
 protected:
  ModelLoadTest() {
    g_oldReaderRevision = 0;
    g_started.clear();
    pm::procdata::SetOldRevisionReader([](HANDLE, sModel*, short revision) {
      g_oldReaderRevision = revision;
      return 0;
    });
    pm::procdata::SetFileUpgradeProgram("/opt/fileupgrade");
    // Only the program's name is noted; no process is started.
    pm::procdata::SetProgramStarter(
        [](const std::string& program, const std::vector<std::string>&) {
          g_started.push_back(program);
          return DWORD{0};
        });
  }

  // A page of the model: kind, FEO flag, current mark.
  int Page(sModel* m, int kind, int feo, bool marked = false) {
    // new_base_diag is given no parent, so the parent globals are set before the call. The page's
    // own fields are then set to -1 as well.
    g_parentid = -1;
    g_parentdiagid = -1;
    const int d = new_base_diag(m, kind, feo, kMethIdef0);
    m->dgrs[d].actid = -1;
    m->dgrs[d].parent = -1;
    // The mark is one bit in the in-use word. It is added with an OR so that the slot stays in
    // use.
    if (marked) m->dgrs[d].inuse |= kDiagCurrent;
    return d;
  }

  // Context 0, FEO decomposition 1 (marked current when asked), FEO
  // decomposition 2 and FEO context 3.
  std::string FourPages(bool mark) {
    // The pages take slots 0 to 3 in the order they are made, and the expected "frame", "activate"
    // and "select" entries name those slots. Save frees the model, so only the file is left when
    // this returns.
    sModel* m = Model();
    Page(m, kDiagDecomposition, 1, mark);
    Page(m, kDiagDecomposition, 1);
    Page(m, kDiagContext, 1);
    return Save(m, "four.xv1");
  }
};

// Save patches the revision word, so the same model serves for all four cases. Revision 62 goes to
// the old reader, 63 is read without it, 78 is refused with a message naming the path, and 52 is
// refused and starts the upgrade program.
TEST_F(ModelLoadTest, EachRevisionGoesToItsReaderOrItsRefusal) {
  const struct {
    int revision;
    int oldReader;        // revision the old reader saw (0: not called)
    std::string message;  // first message (empty: none looked at)
    bool upgraderStarted;
  } cases[] = {{62, 62, kLoadFailed, false},
               {63, 0, "", false},
               {78, 0,
                LoadMsgStr1(pm::uiresources::kStrCannotOpenModelBecause,
                            (pm::test::TempDir() / "r78.xv1").string().c_str()),
                false},
               {52, 0, LoadMsgStr(pm::uiresources::kStrFileFromArdelOlder), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.revision);
    g_oldReaderRevision = 0;
    g_started.clear();
    const std::string file = "r" + std::to_string(c.revision) + ".xv1";
    const std::string path = Save(Model(), file.c_str(), c.revision);
    // Taken after Save, so the entry at this index is the first message of the open itself.
    const std::size_t before = boxes_->Calls().size();
    open_model_file(path.c_str());
    EXPECT_EQ(g_oldReaderRevision, c.oldReader);
    EXPECT_EQ(!g_started.empty(), c.upgraderStarted);
    if (!c.message.empty()) {
      ASSERT_GT(boxes_->Calls().size(), before);
      EXPECT_EQ(boxes_->Calls()[before].text, c.message);
    }
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
  }
}

TEST_F(ModelLoadTest, FailedReadPutsBackTheWindowGlobalsAndTheExplorerAndListsNoModel) {
  sModel* open = Model("Open already");
  // Two different workspaces are used, so that a load that mixed up the two globals when putting
  // them back would be noticed.
  _sCww pending{}, current{};
  pending.model = current.model = open;
  gp_cww = &pending;
  g_cww = &current;
  const std::string path = Save(Model("Old"), "old.xv1", 62);
  // Save clears the current model and both window globals, so the state to be kept is set up again
  // just before the open.
  gp_cm = open;
  gp_cww = &pending;
  g_cww = &current;
  EXPECT_EQ(open_model_file(path.c_str()), 0);
  EXPECT_EQ(gp_cm, open);
  EXPECT_EQ(gp_cww, &pending);
  EXPECT_EQ(g_cww, &current);
  // The list holds the earlier model alone, with nothing linked before or behind it.
  EXPECT_EQ(gp_modelhead, open);
  EXPECT_EQ(open->next, nullptr);
  EXPECT_EQ(Texts(), std::vector<std::string>{kLoadFailed});
  ASSERT_GE(Record().log.size(), 2u);
  // Resume follows suspend directly: the read failed before a window was made, and the explorer is
  // still released.
  EXPECT_EQ(Record().log.front(), "suspend");
  EXPECT_EQ(Record().log[1], "resume");
  // Both workspaces are local variables, so the globals must not point to them once the test ends.
  gp_cww = g_cww = nullptr;
}

TEST_F(ModelLoadTest, WindowsOnLoadFollowTheSettingAndTheWindowLimit) {
  // An entry reads "frame", type, page. With setting 1 the windows are made from the last slot to
  // the first: 3, 2, 1, 0. With 128 windows already open the load falls back to the marked page
  // and the ordinary context, and says so once.
  const struct {
    const char* name;
    int winsonload;
    int alreadyOpen;
    std::vector<std::string> frames;
    bool lowResources;
  } cases[] = {
      {"setting 0: the marked page and the non-FEO context",
       0,
       0,
       {"frame 1 1", "frame 0 0"},
       false},
      {"setting 1: every page", 1, 0, {"frame 0 3", "frame 1 2", "frame 1 1", "frame 0 0"}, false},
      {"setting 1 at the limit: as setting 0, reported", 1, 128, {"frame 1 1", "frame 0 0"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Record() = pm::test::WindowRecord{};
    // Set after the record is replaced, which would put the count back to 0. The host adds the
    // frames it has made itself to this number.
    Record().alreadyOpen = c.alreadyOpen;
    WriteDefaultSectProfileInt("winsonload", c.winsonload);
    const std::string path = FourPages(true);
    // The boxes keep their calls over all the cases, so the count of low-resource messages starts
    // from here.
    const std::size_t before = boxes_->Calls().size();
    ASSERT_EQ(open_model_file(path.c_str()), 1);
    std::vector<std::string> frames;
    for (const auto& line : Record().log)
      if (line.rfind("frame", 0) == 0) frames.push_back(line);
    EXPECT_EQ(frames, c.frames);
    int low = 0;
    for (std::size_t i = before; i < boxes_->Calls().size(); ++i)
      low += boxes_->Calls()[i].text == kLowResources;
    EXPECT_EQ(low, c.lowResources ? 1 : 0);
    sModel* m = gp_modelhead;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(gp_cm, m);
    for (int i = 0; i < m->dgrslots; ++i) {
      EXPECT_EQ(m->dgrs[i].inuse & kDiagCurrent, 0) << "the mark is cleared on page " << i;
      // A page has its workspace even when it got no window, as pages 2 and 3 do under setting 0.
      if (DiagSlotInUse(m->dgrs[i])) {
        EXPECT_NE(m->dgrs[i].ww, nullptr) << "page " << i;
      }
    }
    // The marked page is activated and selected.
    const auto& log = Record().log;
    EXPECT_NE(std::find(log.begin(), log.end(), "activate 1"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "select 1"), log.end());
    ASSERT_NE(gp_cww, nullptr);
    EXPECT_EQ(gp_cww->dgrid, 1);
    EXPECT_EQ(g_cww, gp_cww);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    g_cww = gp_cww = nullptr;
  }
}

TEST_F(ModelLoadTest, WithoutAMarkedPageTheFirstNonFeoContextIsActivatedAndSelected) {
  const std::string path = FourPages(false);
  ASSERT_EQ(open_model_file(path.c_str()), 1);
  const auto& log = Record().log;
  // The frame entries come earlier and are left out. The explorer is resumed before the model is
  // reported as added, and the selection follows that report. At least five entries are needed for
  // this range to be valid.
  const std::vector<std::string> tail(log.end() - 5, log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"activate 0", "resume", "add model", "select 0",
                                            "toolbars 0"}));
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(Texts().empty()) << Texts().front();
}

// The open hands back the model and the window the host made for the page
// it activated; a failed open hands back neither, also while another
// model's window is current.
TEST_F(ModelLoadTest, OpeningAnswersTheModelAndTheWindowOfTheActivatedPage) {
  for (const bool marked : {false, true}) {
    SCOPED_TRACE(marked);
    Record() = pm::test::WindowRecord{};
    const std::string path = FourPages(marked);
    const pm::modelfiles::OpenedModel opened = pm::modelfiles::OpenModelFile(path.c_str());
    ASSERT_NE(opened.model, nullptr);
    EXPECT_STREQ(opened.model->name, "Orders");
    ASSERT_NE(opened.window, nullptr);
    // Page 1 carries the mark in one pass; without a mark the choice falls on context page 0.
    const int page = marked ? 1 : 0;
    EXPECT_EQ(Record().pages[opened.window], page) << "made for the activated page";
    EXPECT_EQ(opened.model->dgrs[page].hwnd, opened.window);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    g_cww = gp_cww = nullptr;
  }

  sModel* feo = Model("Feo only");
  // The only context page becomes an FEO page, which the load does not accept as the context
  // diagram, so this open fails.
  feo->dgrs[get_context_dgrid(feo)].sub = 1;
  const std::string path = Save(feo, "feo.xv1");
  // Made after Save, which would have cleared the current model again.
  sModel* open = Model("Open already");
  _sCww current{};
  current.model = open;
  gp_cww = g_cww = &current;
  const pm::modelfiles::OpenedModel failed = pm::modelfiles::OpenModelFile(path.c_str());
  EXPECT_EQ(failed.model, nullptr);
  EXPECT_EQ(failed.window, nullptr);
  EXPECT_EQ(gp_cww, &current) << "the current window is as before";
  // The shell's own entry point reports the same failure as 0.
  EXPECT_EQ(pm::shell::OpenChosenModelFile(path), 0) << "a failed open is no success";
  gp_cww = g_cww = nullptr;
}

TEST_F(ModelLoadTest, OnlyAnFeoContextFailsAndTheHalfLoadedModelGoesWithItsWindows) {
  // With every page asked for, the load has already made a window when it finds no usable context.
  // This is what gives it something to undo.
  WriteDefaultSectProfileInt("winsonload", 1);
  sModel* m = Model("Feo only");
  m->dgrs[get_context_dgrid(m)].sub = 1;
  const std::string path = Save(m, "feo.xv1");
  sModel* open = Model("Open already");
  gp_cww = g_cww = nullptr;
  EXPECT_EQ(open_model_file(path.c_str()), 0);
  // The cause comes first, then the general failure.
  EXPECT_EQ(Texts(), (std::vector<std::string>{kNoContext, kLoadFailed}));
  EXPECT_EQ(gp_modelhead, open);
  EXPECT_EQ(open->next, nullptr) << "the failed model is in no list";
  EXPECT_EQ(gp_cm, open);
  const auto& log = Record().log;
  EXPECT_NE(std::find(log.begin(), log.end(), "frame 0 0"), log.end());
  // The host logs the close from the window's own WM_CLOSE handler, so this entry shows that the
  // window was sent the message and not just forgotten.
  EXPECT_NE(std::find(log.begin(), log.end(), "close 0"), log.end()) << "its window closed";
  EXPECT_EQ(log.back(), "resume");
}

TEST_F(ModelLoadTest, ScrollRangeOfAPageCutsTowardZero) {
  // The limits are multiples of ten with a margin of ten. For left -35 and width 400, -35 is cut
  // to -30, which gives 30 - 10 = 20; 400 + 35 = 435 is cut to 430, plus 10 is 440. Rounding down
  // instead would turn -35 into -40 and the first limit into 30. For left 5, 995 is cut to 990 and
  // the limit is 1000.
  const struct {
    int left, top, right, bottom;
    pm::modelfiles::ScrollLimits want;
  } cases[] = {{0, 0, 1000, 700, {-10, 1010, -10, 710}},
               {5, 0, 1000, 700, {-10, 1000, -10, 710}},
               {-35, 0, 400, 300, {20, 440, -10, 310}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    sPage page{};
    page.skoffx = c.left;
    page.skoffy = c.top;
    // The last two numbers of a case go in as the page's width and height, not as coordinates of
    // its far corner.
    page.skwdt = c.right;
    page.skhgt = c.bottom;
    const auto got = pm::modelfiles::PageScrollLimits(page);
    EXPECT_EQ(got.hmin, c.want.hmin);
    EXPECT_EQ(got.hmax, c.want.hmax);
    EXPECT_EQ(got.vmin, c.want.vmin);
    EXPECT_EQ(got.vmax, c.want.vmax);
  }
}

TEST_F(ModelLoadTest, OpenDiagramWindowTakesThePagesWorkspaceAndItsScrollRange) {
  const std::string path = FourPages(false);
  ASSERT_EQ(open_model_file(path.c_str()), 1);
  sModel* m = gp_cm;
  // The workspace the load gave page 2. The open must take this one over and not make another.
  _sCww* const kept = m->dgrs[2].ww;
  // The same page measures as in the last case of the scroll range test, so the limits must again
  // be 20 to 440 and -10 to 310.
  m->dgrs[2].page->skoffx = -35;
  m->dgrs[2].page->skwdt = 400;
  m->dgrs[2].page->skoffy = 0;
  m->dgrs[2].page->skhgt = 300;
  // Drops the entries of the load, so that the log shows the single frame made by this call.
  Record().log.clear();
  const HWND w = open_dgr_window(2);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Record().log, std::vector<std::string>{"frame 1 2"});
  EXPECT_EQ(m->dgrs[2].hwnd, w);
  EXPECT_EQ(m->dgrs[2].ww, kept);
  EXPECT_EQ(gp_oldww, kept);
  EXPECT_EQ(g_cww, kept);
  EXPECT_EQ(g_loadflg, 0);
  EXPECT_EQ(g_hscrollmin, 20);
  EXPECT_EQ(g_hscrollmax, 440);
  EXPECT_EQ(g_vscrollmin, -10);
  EXPECT_EQ(g_vscrollmax, 310);
  // The model has no page at 99; the call answers null.
  EXPECT_EQ(open_dgr_window(99), nullptr);
}

TEST_F(ModelLoadTest, TheShellsOpenersReachThisLoad) {
  const std::string path = FourPages(false);
  // The shell has a function of the same name. It reaches the load through the openers the base
  // constructor installed.
  EXPECT_EQ(pm::shell::open_model_file(path.c_str()), 1);
  EXPECT_FALSE(Record().log.empty()) << "the windows came with the load";
  Record().log.clear();
  // Page 3 is an FEO context, hence type 0 in the entry.
  pm::shell::CurrentDiagramOpenHost().openDiagramWindow(gp_cm, 3);
  EXPECT_EQ(Record().log, std::vector<std::string>{"frame 0 3"});
}

}  // namespace

namespace {

// Filled by the reader below, which captures nothing.
std::string g_xvxPath;

TEST_F(ModelLoadTest, TheLinkedExchangeFileIsReadAgainWithItsWholePath) {
  g_xvxPath.clear();
  pm::modelfiles::SetXvxFileReader([](sModel*, const char* path) {
    g_xvxPath = path;
    return 1;
  });
  sModel* m = Model();
  // 6 + 1000 + 4 characters, 1010 in all.
  const std::string link = "/data/" + std::string(1000, 'x') + ".xvx";
  m->xvxpath = pm::procdata::DupText(link.c_str());
  ASSERT_EQ(open_model_file(Save(m, "linked.xv1").c_str()), 1);
  EXPECT_EQ(g_xvxPath, link) << "longer than 800 characters, passed whole";
}

}  // namespace

namespace {

// A load is the same whichever repairs run: a page with lanes by a UDP and
// a lane net without a lane value comes back from save(load(F)) with the
// same bytes as from save(load(save(load(F)))), every net it uses marked as
// read from a file.
TEST_F(ModelLoadTest, LoadingASwimLaneNetWithoutALaneValueIsIdempotent) {
  // The two nets in use have the swim lane label but no lane value, and the page takes its lanes
  // from UDP 0.
  sModel* m = Model("Lanes");
  sPage* p = m->dgrs[get_context_dgrid(m)].page;
  ASSERT_NE(p, nullptr);
  ASSERT_GT(p->netslots, 1);
  p->lanes_by_udf = 1;
  p->lane_udf = 0;
  for (int i : {0, 1}) {
    sNet& n = p->nets[i];
    n.inuse = 1;
    n.icom = -1;
    n.pnet = -1;
    n.labflags = kNetLabelSwimLane;
  }
  p->nnets = 2;
  // A net stored as free that an arrow's link uses: the load's count of
  // nets in use takes it back.
  ASSERT_GT(p->netslots, 2);
  ASSERT_GT(p->linkslots, 0);
  // This net's in-use field is not set and nnets stays at 2, although link 0 refers to it. The
  // load has to repair this, so the file given to the first load differs from what that load gives
  // back.
  p->nets[2].icom = -1;
  p->nets[2].pnet = -1;
  p->nets[2].labflags = kNetLabelSwimLane;
  p->links[0].inuse = 1;
  p->links[0].net = 2;
  p->links[0].labref = -1;
  p->nlinks = 1;
  const std::string first = Save(m, "lanes.xv1");
  std::vector<std::string> saves;
  std::string path = first;
  // Round 0 loads the hand-made file and saves once.xv1; round 1 loads that and saves twice.xv1.
  // Save unlinks and frees the loaded model, so the head of the list in the next round is the
  // newly loaded one.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(open_model_file(path.c_str()), 1);
    sModel* loaded = gp_modelhead;
    ASSERT_NE(loaded, nullptr);
    const sPage* lp = loaded->dgrs[get_context_dgrid(loaded)].page;
    for (int i = 0; i < lp->netslots; ++i)
      if (lp->nets[i].inuse) {
        EXPECT_NE(lp->nets[i].netflags & 0x40, 0) << "net " << i;
      }
    path = Save(loaded, round == 0 ? "once.xv1" : "twice.xv1");
    saves.push_back(pm::test::ReadFile(path));
  }
  // Only the two later saves are compared, since the first load may change the hand-made file.
  // EXPECT_TRUE keeps a failure from printing both files in full.
  EXPECT_TRUE(saves[0] == saves[1]) << "the second load changed what the first gave";
}

}  // namespace
