// The IDL import as the user meets it, headless: files opened through the
// import command with scripted message boxes and a recording window table
// for the diagram windows and the explorer. The models it builds are
// checked for the glossary, the text diagrams and the completion passes;
// models written, imported and written again give the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "base/basicutil/status_strings.h"
#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/diagramwin/core/border_icoms.h"
#include "modelstudio/exchange/core/exchange_calls.h"
#include "modelstudio/exchange/core/idl_import.h"
#include "modelstudio/exchange/core/tests/idl_fixture.h"
#include "modelstudio/modelfiles/core/tests/load_fixture.h"
#include "platform/core/resources.h"
#include "procdata/core/load_repairs.h"
#include "procdata/core/model_open.h"
#include "procdata/core/orphans.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/startup.h"
#include "procdata/testing/model_fields.h"
#include "samples/sample_model.h"

namespace {

using pm::test::Record;

constexpr const char* kHead = "KIT ;\n IDL VERSION 1.2.8 ;\n";
constexpr const char* kLoadFailed =
    "Error while loading file.\n\nCannot process model data in file.";
constexpr const char* kNoContext = "Could not find Context Diagram.";
constexpr const char* kLowResources =
    "System resources low.\nSome windows were not created.\nYou should probably close additional "
    "windows.";

// A box section of number n named name, at the fractions given.
std::string BoxText(int n, const std::string& name, const char* coordinates) {
  return " BOX " + std::to_string(n) + " ;\n  NAME '" + name + "' ;\n  BOX COORDINATES " +
         coordinates + " ;\n ENDBOX ;\n";
}

// A graphic diagram section.
std::string DiagramText(const std::string& number, const std::string& body) {
  return " DIAGRAM GRAPHIC " + number + " ;\n" + body + " ENDDIAGRAM ;\n";
}

// The context diagram with its one box.
std::string ContextText() {
  return DiagramText("A-0", BoxText(0, "Make Parts", "(0.30000,0.60000) (0.70000,0.40000)"));
}

// The border codes of the current decomposition, as the diagram editor
// refreshes them.
class BorderCodeWorkspaces : public pm::exchange::EditorlessWorkspaces {
 public:
  void setBorderIcomCodes(_sCww*) override { set_border_icom_codes(nullptr); }
};

class IdlImportTest : public pm::test::IdlTest {
 protected:
  IdlImportTest() {
    Record() = pm::test::WindowRecord{};
    pm::diagramwin::SetPageWindowHost(&windows_);
    {
      const pm::platform::ScopedResourceHandle strings(_rcInst);
      statuses_.LoadStatusStrings();
    }
    set_global_status_strings(&statuses_);
    pm::arrows::SetModelEditHost(&edits_);
    // Decompositions take the ICOM codes of their parent box's arrows, as in
    // the program.
    pm::exchange::SetExchangeWindowHost(&workspaces_);
    WriteDefaultSectProfileInt("winsonload", 0);
    WriteDefaultSectProfileInt("idlsort", 0);
  }
  ~IdlImportTest() override {
    // The models go while their status texts are known.
    FreeModels();
    pm::diagramwin::SetPageWindowHost(nullptr);
    pm::exchange::SetExchangeWindowHost(nullptr);
    pm::arrows::SetModelEditHost(nullptr);
    set_global_status_strings(nullptr);
    statuses_.FreeStatusStrings();
    g_metawiz = 64;
  }

  // Writes text as the file name and opens it with the import command; the
  // answers are queued for its message boxes. The imported model is m_.
  int Open(const std::string& text, std::vector<int> answers = {},
           const std::string& name = "input.idl") {
    for (int a : answers) boxes_->Answer(a);
    const std::string path = pm::test::WriteTempFile(name, text).string();
    const int result = open_idl_file(path.c_str());
    EXPECT_EQ(boxes_->Pending(), 0u) << "answers left over";
    m_ = gp_cm;
    return result;
  }
  // The imported model's diagrams with the area and dates of the models the
  // fixture builds, so that a save compares with a file written from one.
  void Settle() {
    for (int d = 0; d < m_->dgrslots; ++d)
      if (DiagSlotInUse(m_->dgrs[d]) && m_->dgrs[d].page) Area(d);
    // They have no default status either.
    qn_free_status(m_->status);
    m_->status = nullptr;
  }
  // A file with the model's header and the sections given.
  static std::string File(const std::string& sections, const std::string& before = "") {
    return std::string(kHead) + before + " MODEL 'M' ;\n" + sections + " ENDMODEL ;\nENDKIT ;\n";
  }
  // Frees every model; the next file is imported into an empty list.
  void FreeModels() {
    for (const auto& [h, page] : Record().pages) pm::platform::UnregisterWindow(h);
    Record() = pm::test::WindowRecord{};
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    g_cww = gp_cww = nullptr;
    m_ = nullptr;
  }

  int Diagram(const char* number) const {
    for (int i = 0; m_ && i < m_->dgrslots; ++i)
      if (DiagSlotInUse(m_->dgrs[i]) && m_->dgrs[i].dgrno &&
          std::string(m_->dgrs[i].dgrno) == number)
        return i;
    return -1;
  }
  int ActivityNamed(const char* name) const {
    for (int i = 0; m_ && i < m_->actslots; ++i)
      if (m_->acts[i].inuse && m_->acts[i].kind == 0 && m_->acts[i].name &&
          std::string(m_->acts[i].name) == name)
        return i;
    return -1;
  }
  int ArrowNamed(const char* name) const {
    for (int i = 0; m_ && i < m_->icomslots; ++i)
      if (m_->icoms[i].inuse && m_->icoms[i].name && std::string(m_->icoms[i].name) == name)
        return i;
    return -1;
  }
  // The activity shown in box slot s of diagram d.
  int BoxAct(int d, int s) const { return m_->dgrs[d].page->dabs[s].actid; }
  static std::string Text(const char* s) { return s ? s : "(null)"; }
  // The message texts from the nth on.
  std::vector<std::string> ShownSince(std::size_t n) const {
    const std::vector<std::string> all = Shown();
    return std::vector<std::string>(all.begin() + static_cast<long>(std::min(n, all.size())),
                                    all.end());
  }

  XVStatusString statuses_;
  BorderCodeWorkspaces workspaces_;
  // The application's status texts are the test's.
  struct StatusTexts : pm::arrows::NoModelEditHost {
    explicit StatusTexts(const XVStatusString* s) : texts(s) {}
    const XVStatusString* texts;
    const XVStatusString* statusStrings() override { return texts; }
  } edits_{&statuses_};
  pm::test::RecordingWindows windows_;
};

// --- the command ---

// The writer's one-box file imports as the model it was written from and,
// written again, gives the same bytes; the context diagram's window opens
// and the explorer shows the model.
TEST_F(IdlImportTest, GoldenFileImportsAsItsModelAndWritesBackTheSameBytes) {
  const std::string golden = pm::test::ReadFile(pm::test::DataFile("one_box.idl"));
  ASSERT_EQ(Open(golden), 0);
  EXPECT_TRUE(Shown().empty()) << Shown().front();
  ASSERT_NE(m_, nullptr);
  EXPECT_EQ(gp_modelhead, m_);
  EXPECT_STREQ(m_->name, "Plant");
  EXPECT_EQ(m_->project, nullptr) << "a project name equal to the model's is none of its own";
  EXPECT_STREQ(m_->author, "Kim");
  const int context = Diagram("0");
  ASSERT_EQ(context, 0);
  const int make = ActivityNamed("Make Parts");
  ASSERT_GE(make, 0);
  EXPECT_EQ(m_->dgrs[context].actid, make);
  EXPECT_EQ(BoxAct(context, 0), make);
  const sActiv& a = m_->acts[make];
  EXPECT_STREQ(a.defn, "Turn orders into parts.");
  EXPECT_EQ(a.aval1, 1.0);
  // The file holds no status: the model and its activity get none.
  EXPECT_EQ(a.status, nullptr);
  EXPECT_EQ(m_->status, nullptr);
  for (const char* arrow : {"Orders", "Parts"}) {
    SCOPED_TRACE(arrow);
    const int i = ArrowNamed(arrow);
    ASSERT_GE(i, 0);
    EXPECT_EQ(Text(m_->icoms[i].defn), "(null)") << "the glossary's empty definition";
  }
  EXPECT_EQ(Record().log, (std::vector<std::string>{"suspend", "frame 0 0", "activate 0", "resume",
                                                    "add model", "select 0"}));
  EXPECT_EQ(g_cww, m_->dgrs[context].ww);
  EXPECT_EQ(g_loadflg, 0);
  Settle();
  EXPECT_EQ(Save("again.idl"), golden);
}

TEST_F(IdlImportTest, NamesAndFilesThatAreRefusedCreateNoModel) {
  const std::string missing = Path("missing.idl"), folder = Path("folder.idl");
  std::filesystem::create_directories(folder);
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {"a.id", "a.id is not a .IDL file.\n\nModel is not loaded."},
      {".idl", ".idl is not a .IDL file.\n\nModel is not loaded."},
      {Path("model.idx"), Path("model.idx") + " is not a .IDL file.\n\nModel is not loaded."},
      {missing, "Unable to open file " + missing + ".\n\nModel is not loaded."},
      {folder, "Unable to open file " + folder + ".\n\nModel is not loaded."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::size_t before = boxes_->Calls().size();
    boxes_->Answer(IDOK);
    EXPECT_EQ(open_idl_file(c.path.c_str()), 1);
    ASSERT_EQ(boxes_->Calls().size(), before + 1);
    EXPECT_EQ(boxes_->Calls().back().text, c.message);
    EXPECT_EQ(gp_modelhead, nullptr);
    EXPECT_TRUE(Record().log.empty());
  }
  // The extension is compared without regard to case.
  ASSERT_EQ(Open(pm::test::ReadFile(pm::test::DataFile("one_box.idl")), {}, "model.IDL"), 0);
  EXPECT_STREQ(m_->name, "Plant");
}

// Three diagrams: "winsonload" 0 opens only the context window, 1 every
// diagram in use from the last to the first; at the window limit the
// others are passed over with 10396.
TEST_F(IdlImportTest, WinsonloadChoosesTheWindowsAndTheLimitIsReported) {
  const std::string file =
      File(DiagramText("A-0", BoxText(0, "Make", "(0.30000,0.60000) (0.70000,0.40000)")) +
           DiagramText("A0", BoxText(1, "Cut", "(0.10000,0.60000) (0.30000,0.40000)")) +
           DiagramText("A1", BoxText(1, "Saw", "(0.10000,0.60000) (0.30000,0.40000)")));
  const struct {
    int winsonload;
    int alreadyOpen;
    std::vector<std::string> frames;
    std::vector<std::string> shown;
  } cases[] = {{0, 0, {"frame 0 0"}, {}},
               {1, 0, {"frame 1 2", "frame 1 1", "frame 0 0"}, {}},
               {1, 128, {"frame 0 0"}, {kLowResources}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.winsonload * 1000 + c.alreadyOpen);
    FreeModels();
    Record().alreadyOpen = c.alreadyOpen;
    WriteDefaultSectProfileInt("winsonload", c.winsonload);
    const std::size_t before = boxes_->Calls().size();
    ASSERT_EQ(Open(file, std::vector<int>(c.shown.size(), IDOK)), 0);
    std::vector<std::string> frames;
    for (const std::string& entry : Record().log)
      if (entry.rfind("frame", 0) == 0) frames.push_back(entry);
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(ShownSince(before), c.shown);
    EXPECT_EQ(Record().log.back(), "select 0");
    for (int i = 0; i < m_->dgrslots; ++i)
      if (DiagSlotInUse(m_->dgrs[i]) && m_->dgrs[i].ww) {
        EXPECT_EQ(m_->dgrs[i].ww->dgrid, i);
      }
  }
}

// Without a context diagram: 13038, then the first diagram with a window;
// with none, the load fails and the model goes.
TEST_F(IdlImportTest, FileWithoutContextDiagramOpensOnItsFirstWindowOrFails) {
  const std::string file =
      File(DiagramText("A0", BoxText(1, "Cut", "(0.10000,0.60000) (0.30000,0.40000)")) +
           DiagramText("A1", BoxText(1, "Saw", "(0.10000,0.60000) (0.30000,0.40000)")));
  WriteDefaultSectProfileInt("winsonload", 1);
  ASSERT_EQ(Open(file, {IDOK}), 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{kNoContext});
  EXPECT_EQ(Record().log, (std::vector<std::string>{"suspend", "frame 1 1", "frame 1 0",
                                                    "activate 0", "resume", "add model"}));
  EXPECT_EQ(gp_modelhead, m_);

  FreeModels();
  WriteDefaultSectProfileInt("winsonload", 0);
  EXPECT_EQ(Open(file, {IDOK, IDOK}), 1);
  EXPECT_EQ(ShownSince(1), (std::vector<std::string>{kNoContext, kLoadFailed}));
  EXPECT_EQ(gp_modelhead, nullptr);
  EXPECT_EQ(gp_cm, nullptr);
  EXPECT_EQ(Record().log.back(), "resume") << "the explorer is not left suspended";
}

// A file without tool block counts as tool revision 0 and gets the box
// types of old files: there a box past the diagram's box count (BOX 3 as
// its only box) showed another kind of object. One of revision 77 keeps
// its activity.
TEST_F(IdlImportTest, FileWithoutToolBlockGetsTheBoxTypesOfRevisionZero) {
  const std::string sections =
      ContextText() + DiagramText("A0", BoxText(3, "Paint", "(0.1,0.6) (0.3,0.4)"));
  const std::string block = " MODEL 'M' {KWI\n R 77\n M 0 }\n ;\n";
  for (const bool tool_block : {false, true}) {
    SCOPED_TRACE(tool_block);
    FreeModels();
    std::string file = File(sections);
    if (tool_block) file.replace(file.find(" MODEL 'M' ;\n"), 13, block);
    ASSERT_EQ(Open(file), 0);
    const sPage* p = m_->dgrs[Diagram("0.0")].page;
    ASSERT_EQ(p->ndabs, 1);
    EXPECT_EQ(m_->acts[p->dabs[2].actid].kind, tool_block ? 0 : 4);
  }
}

// --- glossary and model header ---

TEST_F(IdlImportTest, ActivityGlossaryFillsTheActivityAndLaterTermsAreArrows) {
  const std::string glossary =
      " DIAGRAM GLOSSARY A0G {KWI A\n"
      "  TERM 'Make Parts'\n  'Turn orders.'\n  N 'A note'\n  A 'Ann'\n  U 'Shop'\n"
      "  S 'DRAFT'\n  C 3 4 5\n  D 2.500000\n  F 1.500000\n"
      "  TERM 'Make Parts'\n  'Second definition'\n  S 'RECOMMENDED'\n"
      "  TERM 'Paint'\n  'Paint it.'\n"
      " ENDGLOSS } ;\n GLOSSARY ;\n"
      "  TERM 'Make Parts'\n  'An arrow of that name'\n  {KWI A 'Bo' S 'DRAFT' C 6 7\n } ;\n"
      "  TERM 'Orders'\n  'What comes in.' ;\n"
      " ENDGLOSS ;\n ENDDIAGRAM ;\n";
  ASSERT_EQ(Open(File(DiagramText("A-0",
                                  BoxText(0, "Make Parts", "(0.30000,0.60000) (0.70000,0.40000)")) +
                      glossary)),
            0);
  EXPECT_TRUE(Shown().empty()) << Shown().front();
  const int make = ActivityNamed("Make Parts");
  ASSERT_GE(make, 0);
  const sActiv& a = m_->acts[make];
  EXPECT_STREQ(a.defn, "Turn orders.") << "a definition present stays";
  ASSERT_NE(a.notes, nullptr);
  EXPECT_STREQ(a.notes->note, "A note");
  EXPECT_STREQ(a.author, "Ann");
  EXPECT_STREQ(a.source, "Shop");
  EXPECT_STREQ(a.status, "RECOMMENDED") << "a status is replaced";
  EXPECT_EQ(a.clr[0], 3);
  EXPECT_EQ(a.clr[1], 4);
  EXPECT_EQ(a.clr[2], 5);
  EXPECT_EQ(a.aval0, 2.5);
  EXPECT_EQ(a.aval1, 1.5);
  const int paint = ActivityNamed("Paint");
  ASSERT_GE(paint, 0) << "a term of the activity glossary makes its activity";
  EXPECT_STREQ(m_->acts[paint].defn, "Paint it.");
  const int arrow = ArrowNamed("Make Parts");
  ASSERT_GE(arrow, 0) << "after the activity glossary a term is an arrow";
  const sIcom& c = m_->icoms[arrow];
  EXPECT_STREQ(c.defn, "An arrow of that name");
  EXPECT_STREQ(c.author, "Bo");
  EXPECT_STREQ(c.status, "DRAFT");
  EXPECT_EQ(c.clr[0], 6);
  EXPECT_EQ(c.clr[1], 7);
  ASSERT_GE(ArrowNamed("Orders"), 0);
  EXPECT_STREQ(m_->icoms[ArrowNamed("Orders")].defn, "What comes in.");
}

// Another tool's glossary has no activity glossary: a term named like an
// activity gives it its definition; any other makes or completes an arrow.
TEST_F(IdlImportTest, GlossaryOfAnotherToolDefinesActivitiesAndArrows) {
  const std::string body =
      BoxText(0, "Make Parts", "(0.30000,0.60000) (0.70000,0.40000)") +
      " ARROWSEG 1 ;\n SOURCE BORDER ;\n PATH (0.00000,0.50000) (0.30000,0.50000) ;\n"
      " LABEL 'Orders' ;\n LABEL COORDINATES (0.10000,0.45000) ;\n SINK BOX 0I1 ;\n ENDSEG ;\n";
  const std::string glossary =
      " DIAGRAM GLOSSARY G1 ;\n GLOSSARY ;\n"
      "  TERM 'make  parts' 'Turn orders into parts.' ;\n"
      "  TERM 'Orders' 'What comes in.' ;\n"
      "  TERM 'Orders' 'Said again.' ;\n"
      "  TERM 'Scrap' 'What is left.' ;\n"
      " ENDGLOSS ;\n ENDDIAGRAM ;\n";
  ASSERT_EQ(Open(File(DiagramText("A-0", body) + glossary)), 0);
  EXPECT_TRUE(Shown().empty()) << Shown().front();
  EXPECT_STREQ(m_->acts[ActivityNamed("Make Parts")].defn, "Turn orders into parts.");
  EXPECT_EQ(ArrowNamed("make  parts"), -1);
  const int orders = ArrowNamed("Orders");
  ASSERT_GE(orders, 0);
  EXPECT_STREQ(m_->icoms[orders].defn, "What comes in.");
  const sPage* p = m_->dgrs[0].page;
  EXPECT_EQ(p->nets[p->links[0].net].icom, orders) << "the term completed the drawn arrow";
  const int scrap = ArrowNamed("Scrap");
  ASSERT_GE(scrap, 0);
  EXPECT_STREQ(m_->icoms[scrap].defn, "What is left.");
}

// MODEL does not take the model's name for good: a PROJECT NAME in context
// MODEL names project and model, and the context returns to KIT, where a
// second AUTHOR keeps the first.
TEST_F(IdlImportTest, ProjectNameAfterModelNamesProjectAndModel) {
  const std::string file = std::string(kHead) +
                           " MODEL 'X' ;\n PROJECT NAME 'P' ;\n AUTHOR 'First' ;\n"
                           " AUTHOR 'Second' ;\n PROJECT NAME 'Q' ;\n" +
                           DiagramText("A-0", BoxText(0, "Make", "(0.3,0.6) (0.7,0.4)")) +
                           " ENDMODEL ;\nENDKIT ;\n";
  ASSERT_EQ(Open(file), 0);
  EXPECT_STREQ(m_->project, "P");
  EXPECT_STREQ(m_->name, "P");
  EXPECT_STREQ(m_->author, "First");
}

// --- text diagrams ---

// The context diagram, A0 with Cut and Weld, A1 (below Cut) with Saw and
// Drill: the diagrams above A12 and A2.
std::string UpperDiagrams() {
  return ContextText() +
         DiagramText("A0", BoxText(1, "Cut", "(0.1,0.6) (0.3,0.4)") +
                               BoxText(2, "Weld", "(0.6,0.6) (0.8,0.4)")) +
         DiagramText("A1", BoxText(1, "Saw", "(0.1,0.6) (0.3,0.4)") +
                               BoxText(2, "Drill", "(0.6,0.6) (0.8,0.4)"));
}

std::string TextPage(const std::string& number, const std::string& words) {
  return " DIAGRAM TEXT " + number + " {KWI I 0 } ;\n MESSAGE ;\n '{KWI I 0 }" + words +
         "' ;\n ENDMESSAGE ;\n ENDDIAGRAM ;\n";
}

TEST_F(IdlImportTest, TextDiagramsWaitForTheirGraphicDiagramOrAttachAtOnce) {
  const std::string a12 = DiagramText("A12", BoxText(1, "Bore", "(0.1,0.6) (0.3,0.4)"));
  const struct {
    const char* name;
    std::string sections;
    const char* expected;
  } cases[] = {{"before", TextPage("A12T", "Early ") + a12, "Early "},
               {"after", a12 + TextPage("A12t", "Late"), "Late"},
               {"both", TextPage("A12", "One ") + a12 + TextPage("A12T", "two"), "One two"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreeModels();
    ASSERT_EQ(Open(File(UpperDiagrams() + c.sections)), 0);
    const int d = Diagram("0.0.1.2");
    ASSERT_GE(d, 0);
    EXPECT_EQ(Text(m_->dgrs[d].text), c.expected);
    EXPECT_EQ(m_->dgrs[d].actid, ActivityNamed("Drill"));
  }
}

// Fifty texts may wait; the fifty-first shows 10385 and is lost. Texts
// whose diagram never comes go without a message.
TEST_F(IdlImportTest, FiftyFirstPendingTextIsReportedAndLost) {
  std::string sections, fifty;
  for (int i = 0; i < 50; ++i) {
    sections += TextPage("A2T", "x");
    fifty += "x";
  }
  sections += TextPage("A11T", "lost") + TextPage("A9T", "never drawn");
  ASSERT_EQ(Open(File(UpperDiagrams() + sections + DiagramText("A2", "") + DiagramText("A11", "")),
                 {IDOK, IDOK}),
            0);
  EXPECT_EQ(Shown(), std::vector<std::string>(2,
                                              "Too many text diagrams defined before their "
                                              "corresponding graphic diagrams."));
  const int a2 = Diagram("0.0.2"), a11 = Diagram("0.0.1.1");
  ASSERT_GE(a2, 0);
  ASSERT_GE(a11, 0);
  EXPECT_EQ(Text(m_->dgrs[a2].text), fifty);
  EXPECT_EQ(Text(m_->dgrs[a11].text), "(null)");
}

TEST_F(IdlImportTest, TextDiagramNumberWithoutAEndsTheParse) {
  const std::string file = File(DiagramText("A-0", "") +
                                " DIAGRAM TEXT B12 ;\n MESSAGE ;\n 'x' ;\n ENDMESSAGE ;\n"
                                " ENDDIAGRAM ;\n");
  EXPECT_EQ(Open(file, {IDOK, IDOK, IDOK}), 1);
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"Invalid Text Diagram number B12 on line 6",
                                      "Syntax error 1 encountered in line 6", kLoadFailed}));
  EXPECT_EQ(gp_modelhead, nullptr);
}

// --- completion ---

constexpr const char* kA0Boxes =
    " BOX 1 ;\n  NAME 'Cut' ;\n  BOX COORDINATES (0.10000,0.60000) (0.30000,0.40000) ;\n"
    " ENDBOX ;\n"
    " BOX 2 ;\n  NAME 'Weld' ;\n  BOX COORDINATES (0.60000,0.60000) (0.80000,0.40000) ;\n"
    " ENDBOX ;\n";

// Titles name the detailed activity (any case, any blanks); one that names
// none asks (No ends the load with the model freed), or in dialect 3 is
// reported and the parent box's activity taken; the context diagram takes
// its box 0 activity.
TEST_F(IdlImportTest, TitlesSettleTheActivityEachDiagramDetails) {
  const std::string context =
      DiagramText("A-0", " TITLE 'Other' ;\n" + BoxText(0, "Make Parts", "(0.3,0.6) (0.7,0.4)"));
  const std::string a0 = DiagramText("A0", kA0Boxes);
  auto a1 = [](const char* title) {
    return DiagramText(
        "A1", std::string(" TITLE '") + title + "' ;\n" + BoxText(1, "Saw", "(0.1,0.6) (0.3,0.4)"));
  };
  const std::string renamed = "Diagram A-0:\n  Other\nRenamed:\n  Make Parts";
  const struct {
    const char* name;
    int dialect;
    const char* title;
    std::vector<int> answers;
    int result;
    const char* detailed;  // activity A1 details ("" freed)
    std::vector<std::string> shown;
  } cases[] = {
      {"title", 64, "  WELD ", {IDOK}, 0, "Weld", {renamed}},
      {"yes",
       64,
       "Nothing",
       {IDOK, IDYES},
       0,
       "Cut",
       {renamed,
        "2 MISSING: \"Nothing\"\nYou may be using the wrong IDL format -- check "
        "preferences\nDo you wish to continue anyway?"}},
      {"no",
       64,
       "Nothing",
       {IDOK, IDNO, IDOK, IDOK},
       1,
       "",
       {renamed,
        "2 MISSING: \"Nothing\"\nYou may be using the wrong IDL format -- check "
        "preferences\nDo you wish to continue anyway?",
        "Syntax error 1 encountered in line 29", kLoadFailed}},
      {"dialect 3",
       3,
       "Nothing",
       {IDOK, IDOK},
       0,
       "Cut",
       {renamed, "Diagram A1:\n  Nothing\nRenamed:\n  Cut"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreeModels();
    const std::size_t before = boxes_->Calls().size();
    g_metawiz = c.dialect;
    const int result = Open(File(context + a0 + a1(c.title)), c.answers);
    g_metawiz = 64;
    ASSERT_EQ(result, c.result);
    EXPECT_EQ(ShownSince(before), c.shown);
    if (!*c.detailed) {
      EXPECT_EQ(gp_modelhead, nullptr);
      continue;
    }
    // The decomposition is numbered after the box it details.
    const int d = Diagram(std::string(c.detailed) == "Weld" ? "0.0.2" : "0.0.1");
    ASSERT_GE(d, 0);
    EXPECT_EQ(m_->dgrs[d].actid, ActivityNamed(c.detailed));
    EXPECT_EQ(m_->dgrs[d].parent, Diagram("0.0"));
    // Kept or not by the passes, the renumbering after the parse drops the
    // title of a diagram whose activity has a name.
    EXPECT_EQ(m_->dgrs[d].title, nullptr);
    EXPECT_EQ(m_->dgrs[0].actid, ActivityNamed("Make Parts"));
    EXPECT_EQ(m_->dgrs[0].title, nullptr);
    // Parent activities and previous siblings follow the boxes.
    const int a0d = Diagram("0.0");
    const int cut = ActivityNamed("Cut"), weld = ActivityNamed("Weld");
    EXPECT_EQ(m_->acts[cut].orig, ActivityNamed("Make Parts"));
    EXPECT_EQ(m_->acts[weld].orig, ActivityNamed("Make Parts"));
    EXPECT_EQ(m_->acts[cut].num, -1);
    EXPECT_EQ(m_->acts[weld].num, cut);
    EXPECT_EQ(m_->dgrs[a0d].actid, ActivityNamed("Make Parts"));
    EXPECT_EQ(m_->acts[ActivityNamed("Make Parts")].orig, -1) << "the top is nobody's child";
  }
}

// 0.0.1.12 details box 12 (slot 11) of 0.0.1, with or without multi-digit
// numbers.
TEST_F(IdlImportTest, TwoDigitLastComponentDetailsItsBoxSlot) {
  std::string boxes;
  for (int n = 1; n <= 12; ++n)
    boxes += BoxText(n, "Step " + std::to_string(n), "(0.1,0.6) (0.2,0.5)");
  for (const char* warning :
       {"", "  WARNING 'NON-STANDARD IDL, More than 9 Boxes per diagram.' ;\n"}) {
    SCOPED_TRACE(*warning ? "multi-digit" : "plain");
    FreeModels();
    ASSERT_EQ(
        Open(File(ContextText() + DiagramText("A0", BoxText(1, "Cut", "(0.1,0.6) (0.3,0.4)")) +
                      DiagramText("A1", boxes) + DiagramText("A1.12", ""),
                  warning)),
        0);
    const int d = Diagram("0.0.1.12");
    ASSERT_GE(d, 0);
    EXPECT_EQ(m_->dgrs[d].parent, Diagram("0.0.1"));
    EXPECT_EQ(m_->dgrs[d].actid, ActivityNamed("Step 12"));
  }
}

// A piece without label joins the labelled net it branches from or flows
// into; afterwards every link in use has a net in use.
TEST_F(IdlImportTest, UnlabelledPiecesJoinTheirLabelledNet) {
  const std::string body =
      std::string(kA0Boxes) +
      " ARROWSEG 1 ;\n SOURCE BORDER ;\n PATH (0.00000,0.50000) (0.05000,0.50000) ;\n"
      " LABEL 'Orders' ;\n LABEL COORDINATES (0.01000,0.45000) ;\n SINK BRANCH 2 3 ;\n ENDSEG ;\n"
      " ARROWSEG 2 ;\n SOURCE BRANCH 1 ;\n PATH (0.05000,0.50000) (0.10000,0.50000) ;\n"
      " SINK BOX 1I1 ;\n ENDSEG ;\n"
      " ARROWSEG 3 ;\n SOURCE BRANCH 1 ;\n PATH (0.05000,0.50000) (0.05000,0.20000) "
      "(0.70000,0.20000) (0.70000,0.40000) ;\n SINK BOX 2C1 ;\n ENDSEG ;\n"
      " ARROWSEG 4 ;\n SOURCE BOX 1O1 ;\n PATH (0.30000,0.50000) (0.45000,0.50000) ;\n"
      " SINK JOIN 5 ;\n ENDSEG ;\n"
      " ARROWSEG 5 ;\n SOURCE JOIN 4 ;\n PATH (0.45000,0.50000) (0.60000,0.50000) ;\n"
      " LABEL 'Blanks' ;\n LABEL COORDINATES (0.40000,0.45000) ;\n SINK BOX 2I1 ;\n ENDSEG ;\n";
  ASSERT_EQ(Open(File(ContextText() + DiagramText("A0", body))), 0);
  const sPage* p = m_->dgrs[Diagram("0.0")].page;
  int links = 0, nets = 0;
  for (int l = 0; l < p->linkslots; ++l) {
    if (!p->links[l].inuse) continue;
    ++links;
    const int net = p->links[l].net;
    ASSERT_GE(net, 0);
    EXPECT_TRUE(p->nets[net].inuse) << l;
    const int icom = p->nets[net].icom;
    ASSERT_GE(icom, 0) << l;
    EXPECT_TRUE(std::string(m_->icoms[icom].name) == "Orders" ||
                std::string(m_->icoms[icom].name) == "Blanks");
  }
  for (int n = 0; n < p->netslots; ++n) nets += p->nets[n].inuse != 0;
  EXPECT_EQ(links, 5);
  EXPECT_EQ(p->nnets, nets);
  EXPECT_EQ(p->nets[p->links[3].net].icom, ArrowNamed("Blanks"));
  EXPECT_EQ(p->nets[p->links[2].net].icom, ArrowNamed("Orders"));
}

// "idlsort" 1 spreads the arrow ends on every side of a box evenly; 0 keeps
// the file's positions.
TEST_F(IdlImportTest, IdlsortSpreadsTheArrowEndsOfEveryBox) {
  const std::string body =
      BoxText(0, "Make", "(0.30000,0.70000) (0.70000,0.30000)") +
      " ARROWSEG 1 ;\n SOURCE BORDER ;\n PATH (0.00000,0.65000) (0.30000,0.65000) ;\n"
      " LABEL 'Orders' ;\n LABEL COORDINATES (0.10000,0.60000) ;\n SINK BOX 0I1 ;\n ENDSEG ;\n"
      " ARROWSEG 2 ;\n SOURCE BORDER ;\n PATH (0.00000,0.60000) (0.30000,0.60000) ;\n"
      " LABEL 'Rush' ;\n LABEL COORDINATES (0.10000,0.55000) ;\n SINK BOX 0I2 ;\n ENDSEG ;\n";
  std::vector<int> kept, spread;
  for (const int sort : {0, 1}) {
    SCOPED_TRACE(sort);
    FreeModels();
    WriteDefaultSectProfileInt("idlsort", sort);
    ASSERT_EQ(Open(File(DiagramText("A-0", body))), 0);
    const sPage* p = m_->dgrs[0].page;
    std::vector<int>& ys = sort ? spread : kept;
    for (int s = 0; s < p->nhsegs; ++s)
      if (p->hsegs[s].x2 == 300) ys.push_back(p->hsegs[s].y);
    std::sort(ys.begin(), ys.end());
  }
  // The box runs from y 240 to 560; the file puts its inputs at 480 and 520,
  // both in the lower half; spread, one lies in each half.
  EXPECT_EQ(kept, (std::vector<int>{480, 520}));
  ASSERT_EQ(spread.size(), 2u);
  EXPECT_GT(spread[0], 240);
  EXPECT_LT(spread[0], 400);
  EXPECT_GT(spread[1], 400);
  EXPECT_LT(spread[1], 560);
}

// An input at a box whose decomposition lacks it is tunnelled at its sink;
// a border arrow of the decomposition that its parent box lacks at its
// border end; one that matches keeps its end. Only the context diagram is
// healed.
TEST_F(IdlImportTest, BorderArrowsWithoutCounterpartGetTunnelMarks) {
  const std::string context =
      BoxText(0, "Make", "(0.30000,0.70000) (0.70000,0.30000)") +
      " ARROWSEG 1 ;\n SOURCE BORDER ;\n PATH (0.00000,0.50000) (0.15000,0.50000) ;\n"
      " LABEL 'Orders' ;\n LABEL COORDINATES (0.05000,0.45000) ;\n SINK JOIN 2 ;\n ENDSEG ;\n"
      " ARROWSEG 2 ;\n SOURCE JOIN 1 ;\n PATH (0.15000,0.50000) (0.30000,0.50000) ;\n"
      " LABEL 'Orders' ;\n SINK BOX 0I1 ;\n ENDSEG ;\n"
      " ARROWSEG 3 ;\n SOURCE BORDER ;\n PATH (0.00000,0.40000) (0.30000,0.40000) ;\n"
      " LABEL 'Rules' ;\n LABEL COORDINATES (0.05000,0.35000) ;\n SINK BOX 0I2 ;\n ENDSEG ;\n";
  const std::string a0 =
      std::string(kA0Boxes) +
      " ARROWSEG 1 ;\n SOURCE BORDER ;\n PATH (0.00000,0.50000) (0.10000,0.50000) ;\n"
      " LABEL 'Orders' ;\n LABEL COORDINATES (0.02000,0.45000) ;\n SINK BOX 1I1 ;\n ENDSEG ;\n"
      " ARROWSEG 2 ;\n SOURCE BOX 2O1 ;\n PATH (0.80000,0.50000) (1.00000,0.50000) ;\n"
      " LABEL 'Scrap' ;\n LABEL COORDINATES (0.85000,0.45000) ;\n SINK BORDER ;\n ENDSEG ;\n"
      " ARROWSEG 3 ;\n SOURCE BORDER ;\n PATH (0.00000,0.55000) (0.10000,0.55000) ;\n"
      " LABEL 'Tools' ;\n LABEL COORDINATES (0.02000,0.57000) ;\n SINK BOX 1I2 ;\n ENDSEG ;\n";
  ASSERT_EQ(Open(File(DiagramText("A-0", context) + DiagramText("A0", a0))), 0);
  auto sinkMarks = [&](int d, const char* arrow, bool source) {
    const sPage* p = m_->dgrs[d].page;
    BYTE marks = 0;
    int pieces = 0;
    for (int s = 0; s < p->nhsegs; ++s) {
      const sHseg& h = p->hsegs[s];
      if (p->nets[p->links[h.lnk].net].icom != ArrowNamed(arrow)) continue;
      ++pieces;
      marks = static_cast<BYTE>(marks | (h.labd & (source ? 0x06 : 0x18)));
    }
    return std::pair<int, BYTE>(pieces, marks);
  };
  const int a0d = Diagram("0.0");
  EXPECT_EQ(sinkMarks(0, "Orders", false), (std::pair<int, BYTE>(1, 0)))
      << "healed into one piece; its decomposition shows it";
  EXPECT_EQ(sinkMarks(0, "Rules", false), (std::pair<int, BYTE>(1, 0x10)));
  EXPECT_EQ(sinkMarks(a0d, "Orders", true), (std::pair<int, BYTE>(1, 0)));
  EXPECT_EQ(sinkMarks(a0d, "Tools", true), (std::pair<int, BYTE>(1, 0x04)));
  EXPECT_EQ(sinkMarks(a0d, "Scrap", false), (std::pair<int, BYTE>(1, 0x10)));
}

// --- round trips ---

class IdlRoundTripTest : public IdlImportTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetNumber(int d, const char* number) {
    farzfree(m_->dgrs[d].dgrno);
    m_->dgrs[d].dgrno = pm::procdata::DupText(number);
  }
  void SetText(int d, const char* text) {
    farzfree(m_->dgrs[d].text);
    m_->dgrs[d].text = pm::procdata::DupText(text);
    m_->dgrs[d].page->dgrn_fnt = m_->dgrs[d].page->dgrt_fnt = 0;
  }
  // A link of the arrow called name (made when the model has none) on
  // diagram d, its label rectangle at (x, y).
  int Named(int d, const char* name, int x, int y) {
    int icom = -1;
    for (int i = 0; i < m_->icomslots && icom < 0; ++i)
      if (m_->icoms[i].inuse && m_->icoms[i].name && std::string(m_->icoms[i].name) == name)
        icom = i;
    if (icom < 0) return Arrow(d, name, x, y);
    const int net = new_net(&m_->dgrs[d]);
    sNet& n = m_->dgrs[d].page->nets[net];
    n.icom = icom;
    n.fnt = 0;
    n.lab_rect[0] = x;
    n.lab_rect[1] = y;
    n.lab_rect[2] = x + 80;
    n.lab_rect[3] = y + 16;
    return new_link(&m_->dgrs[d], net);
  }
  // A border input into the left side of act at y, from the border line.
  void Input(int d, const char* name, int y, int x2, int act) {
    H(d, y, 20, x2, Named(d, name, 20, y - 40), kConnOpen, kConnInLeft, -1, act,
      kLabdSrcBorder | kLabdLabel);
  }
  void Output(int d, const char* name, int y, int x1, int act) {
    H(d, y, x1, 980, Named(d, name, 880, y - 40), kConnOutRight, kConnOpen, act, -1,
      kLabdSnkBorder | kLabdLabel);
  }
  // The context diagram, A0 (Cut and Weld), A1 below Cut (Saw and Drill),
  // A11 below Saw (Measure), an FEO of A0, and text pages on A0 and A1.
  void ThreeLevels() {
    NewModel();
    m_->acts[top_].defn = pm::procdata::DupText("Turn orders into parts.");
    OrdersAndParts();
    SetNumber(0, "0");
    const int a0 = Decomposition(top_, 0);
    SetNumber(a0, "0.0");
    const int cut = Activity("Cut"), weld = Activity("Weld");
    m_->acts[weld].num = cut;
    Box(a0, cut, 100, 200, 300, 300);
    Box(a0, weld, 500, 200, 700, 300);
    Input(a0, "Orders", 250, 100, cut);
    H(a0, 260, 300, 500, Named(a0, "Blanks", 380, 220), kConnOutRight, kConnInLeft, cut, weld,
      kLabdLabel);
    Output(a0, "Parts", 270, 700, weld);
    SetText(a0, "Cut, then weld.");
    const int a1 = Decomposition(cut, a0);
    SetNumber(a1, "0.0.1");
    const int saw = Activity("Saw"), drill = Activity("Drill");
    m_->acts[drill].num = saw;
    Box(a1, saw, 100, 200, 300, 300);
    Box(a1, drill, 500, 400, 700, 500);
    Input(a1, "Orders", 250, 100, saw);
    Output(a1, "Blanks", 450, 700, drill);
    SetText(a1, "Two steps:\r\nsaw first.");
    const int a11 = Decomposition(saw, a1);
    SetNumber(a11, "0.0.1.1");
    const int measure = Activity("Measure");
    Box(a11, measure, 300, 300, 500, 400);
    Input(a11, "Orders", 350, 300, measure);
    const int feo = Decomposition(top_, 0, 1);
    SetNumber(feo, "A0F");
    Box(feo, cut, 100, 200, 300, 300);
    // Every diagram has its workspace, as in the program, so that the
    // writer finds the border arrows' ICOM codes.
    pm::procdata::CreateLoadWorkspaces(m_);
    gp_cww = nullptr;
  }
};

// Written, imported and written again: the same bytes, with the activity
// glossary (options 0) and with the export tables (1 | 2 | 4).
TEST_P(IdlRoundTripTest, ThreeLevelModelReadsBackToTheSameFile) {
  g_idloutflgs = GetParam();
  ThreeLevels();
  const std::string first = Save("first.idl");
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(Shown().empty()) << Shown().front();
  FreeModels();
  ASSERT_EQ(Open(first), 0);
  EXPECT_TRUE(Shown().empty()) << Shown().front();
  Settle();
  const std::string second = Save("second.idl");
  g_idloutflgs = 0;
  EXPECT_EQ(second, first);
  EXPECT_EQ(Text(m_->dgrs[Diagram("0.0.1")].text), "Two steps:\r\nsaw first.");
  EXPECT_EQ(m_->dgrs[Diagram("0.0.1.1")].actid, ActivityNamed("Saw"));
}

INSTANTIATE_TEST_SUITE_P(Options, IdlRoundTripTest, ::testing::Values(0, 1 | 2 | 4));

}  // namespace

namespace {

// A list of n values of the list type, stored as the model stores them.
sUdfList* ListOf(int type) {
  auto* l = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
  l->n = l->nstr = 2;
  l->ids = static_cast<PtUCObjectId**>(farzcalloc(2, sizeof(PtUCObjectId*)));
  switch (type) {
    case XVUdpDataType::kTextList:
    case XVUdpDataType::kCommandList: {
      auto** v = static_cast<char**>(farzcalloc(2, sizeof(char*)));
      v[0] = pm::procdata::DupText("first");
      v[1] = pm::procdata::DupText("second");
      l->vals = v;
      break;
    }
    case XVUdpDataType::kIntegerList: {
      auto* v = static_cast<LONG*>(farzcalloc(2, sizeof(LONG)));
      v[0] = 7;
      v[1] = -8;
      l->vals = v;
      break;
    }
    case XVUdpDataType::kDateList: {
      auto* v = static_cast<uDate*>(farzcalloc(2, sizeof(uDate)));
      v[0] = uDate{2001, 2, 3};
      v[1] = uDate{2002, 12, 31};
      l->vals = v;
      break;
    }
    case XVUdpDataType::kRealList: {
      auto* v = static_cast<double*>(farzcalloc(2, sizeof(double)));
      v[0] = 1.25;
      v[1] = -2.5;
      l->vals = v;
      break;
    }
    default: {
      auto* v = static_cast<BYTE*>(farzcalloc(2, sizeof(BYTE)));
      v[0] = 'x';
      v[1] = 'y';
      l->vals = v;
      break;
    }
  }
  return l;
}

// What the text does not hold the import does not invent: a record
// without a name of its own (a further occurrence of a data store shows
// its master's) comes back without one, and a model without a status gets
// none.
TEST_F(IdlImportTest, ARecordWithoutANameAndAModelWithoutAStatusComeBackSo) {
  sModel* m = NewModel();
  qn_free_status(m->status);
  m->status = nullptr;
  const int store = Activity("Stock file");
  m->acts[store].kind = 4;
  m->acts[store].boxtype = 4;
  m->acts[store].xref = -1;
  const int again = Activity(nullptr);
  m->acts[again].kind = 4;
  m->acts[again].boxtype = 4;
  m->acts[again].xref = -1;
  m->acts[again].orig = store;
  g_idloutflgs = 1 | 2 | 4;
  const std::string text = Save("unnamed.idl");
  EXPECT_EQ(text.find("Activity " + std::to_string(again)), std::string::npos) << "no name made up";
  FreeModels();
  ASSERT_EQ(Open(text), 0) << ::testing::PrintToString(Shown());
  ASSERT_NE(m_, nullptr);
  ASSERT_LT(again, m_->actslots);
  EXPECT_TRUE(m_->acts[again].inuse);
  EXPECT_EQ(m_->acts[again].name, nullptr);
  EXPECT_EQ(m_->acts[again].orig, store);
  EXPECT_EQ(Text(m_->acts[store].name), "Stock file");
  EXPECT_EQ(m_->status, nullptr);
}

}  // namespace

// A model with a squiggle, a box name of two lines, a diagram status beside
// the activity's own, UDP values of every type and costs: saved as IDL,
// imported and saved again three times it gives the same text each time, so
// every field the format carries comes back and the squiggle stays put; the
// imported model saved as a model file and opened again writes it too.
TEST_F(IdlImportTest, RichModelRoundTripsThroughIdlAndTheModelFile) {
  sModel* m = NewModel("Make\r\nParts");
  OrdersAndParts();
  sPage* p = m->dgrs[0].page;
  sNet& orders = p->nets[p->links[0].net];
  orders.netflags = 0x41;
  // The squiggle starts at the label's right edge, as the program puts it.
  orders.zag_tx = 169;
  orders.zag_ty = 377;
  orders.zag_ax = 180;
  orders.zag_ay = 400;
  sActiv& top = m->acts[top_];
  top.defn = pm::procdata::DupText("Turn orders\r\ninto parts.");
  top.author = pm::procdata::DupText("Lee");
  top.source = pm::procdata::DupText("Handbook");
  top.status = qn_resolve_status(pm::procdata::DupText("DRAFT"));
  top.notes = static_cast<sNotes*>(farzcalloc(1, sizeof(sNotes)));
  top.notes->note = pm::procdata::DupText("A note");
  m->dgrs[0].status = qn_resolve_status(pm::procdata::DupText("RECOMMENDED"));
  ASSERT_GE(m->costctrslots, 2);
  m->ncostctrs = 2;
  for (int c = 0; c < 2; ++c) {
    m->costctrs[c].inuse = 1;
    m->costctrs[c].name = pm::procdata::DupText(c ? "Material" : "Labour");
  }
  set_actcost(m, top_, 0, 12.5);
  set_actcost(m, top_, 1, 3.75);
  // Every UDP type, with a free slot among them.
  const int types = XVUdpDataType::kCharacterList;
  m->udfs = static_cast<sUdf*>(farzrecalloc(m->udfs, m->udfslots, types + 1, sizeof(sUdf)));
  m->udfslots = types + 1;
  m->nudfs = types;
  for (int t = 1; t <= types; ++t) {
    const int slot = t < 5 ? t - 1 : t;  // slot 4 stays free
    sUdf& u = m->udfs[slot];
    u.type = static_cast<BYTE>(t);
    u.name = pm::procdata::DupText(("Property " + std::to_string(t)).c_str());
    if (t >= XVUdpDataType::kTextList) u.list = ListOf(t);
    sIudf v{};
    v.udf = slot;
    switch (t) {
      case XVUdpDataType::kText:
      case XVUdpDataType::kParagraph:
      case XVUdpDataType::kCommand:
        v.val.text = pm::procdata::DupText(t == 2 ? "two\r\nlines" : "text");
        break;
      case XVUdpDataType::kInteger:
        v.val.ival = -42;
        break;
      case XVUdpDataType::kCharacter:
        v.val.cval = 'q';
        break;
      case XVUdpDataType::kDate:
        v.val.date = uDate{1999, 9, 9};
        break;
      case XVUdpDataType::kReal:
        v.val.dval = 6.125;
        break;
      default:
        v.val.sel.one = 1;
        v.val.sel.count = 1;
        break;
    }
    add_audf(m, top_, &v, 0);
  }
  g_idloutflgs = 1 | 2;
  const std::string first = Save("first.idl");
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first.find("    B 5 14 13\r\n"), std::string::npos) << "slots, then those in use";
  EXPECT_NE(first.find("    B 4 4 4\r\n"), std::string::npos) << "twice the costs";
  std::string written = first;
  for (int trip = 1; trip <= 3; ++trip) {
    SCOPED_TRACE(trip);
    FreeModels();
    ASSERT_EQ(Open(written), 0);
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    ASSERT_NE(m_, nullptr);
    const int make = ActivityNamed("Make\r\nParts");
    ASSERT_GE(make, 0);
    EXPECT_EQ(m_->dgrs[0].page->dabs[0].actid, make);
    const sActiv& a = m_->acts[make];
    EXPECT_EQ(Text(a.defn), "Turn orders\r\ninto parts.");
    EXPECT_EQ(Text(a.author), "Lee");
    EXPECT_EQ(Text(a.source), "Handbook");
    EXPECT_EQ(Text(a.status), "DRAFT") << "the activity's own status";
    EXPECT_EQ(Text(m_->dgrs[0].status), "RECOMMENDED");
    ASSERT_NE(a.notes, nullptr);
    EXPECT_EQ(Text(a.notes->note), "A note");
    EXPECT_EQ(a.nudis, types);
    EXPECT_EQ(a.ncosts, 2);
    EXPECT_EQ(m_->nudfs, types);
    int named = 0;
    for (int i = 0; i < m_->actslots; ++i) named += m_->acts[i].inuse ? 1 : 0;
    EXPECT_EQ(named, 1) << "no orphan activity";
    const sPage* q = m_->dgrs[0].page;
    const int net = ArrowNamed("Orders");
    ASSERT_GE(net, 0);
    for (int n = 0; n < q->netslots; ++n) {
      if (!q->nets[n].inuse || q->nets[n].icom != net) continue;
      EXPECT_EQ(q->nets[n].netflags & 0x41, 0x41);
      EXPECT_EQ(q->nets[n].zag_tx, 169);
      EXPECT_EQ(q->nets[n].zag_ty, 377);
      EXPECT_EQ(q->nets[n].zag_ax, 180);
      EXPECT_EQ(q->nets[n].zag_ay, 400);
    }
    Settle();
    written = Save("again" + std::to_string(trip) + ".idl");
    EXPECT_EQ(written, first);
  }
  // Saved as a model file and opened again, the model writes the same IDL.
  const std::string xv1 = Path("rich.xv1");
  ASSERT_EQ(pm::procdata::SaveModelFile(m_, xv1.c_str(), pm::procdata::kSaveOrdinary, 1), 1);
  std::string open = xv1;
  sModel* back = pm::procdata::LoadModelFile(open.data(), kOpenByProgram);
  ASSERT_NE(back, nullptr);
  back->next = gp_modelhead;
  gp_modelhead = back;
  m_ = gp_cm = back;
  Settle();
  EXPECT_EQ(Save("from_xv1.idl"), first);
}

// Without export options the activities travel in the glossary, under their
// name on one line: the box of two lines keeps its definition, author,
// source, note and status, and no second activity is made for the term.
TEST_F(IdlImportTest, GlossaryTermOfATwoLineBoxNameFillsThatBox) {
  for (const char* name : {"Make\r\nParts", "Make \r\nParts", "Make\r\n\r\nParts",
                           "Make the parts of the order that came in this morning\r\nnow"}) {
    SCOPED_TRACE(name);
    FreeModels();
    sModel* m = NewModel(name);
    OrdersAndParts();
    sActiv& top = m->acts[top_];
    top.defn = pm::procdata::DupText("Turn orders into parts.");
    top.author = pm::procdata::DupText("Lee");
    top.source = pm::procdata::DupText("Handbook");
    top.status = qn_resolve_status(pm::procdata::DupText("DRAFT"));
    top.notes = static_cast<sNotes*>(farzcalloc(1, sizeof(sNotes)));
    top.notes->note = pm::procdata::DupText("A note");
    m->dgrs[0].status = qn_resolve_status(pm::procdata::DupText("RECOMMENDED"));
    g_idloutflgs = 0;
    const std::string first = Save("first.idl");
    FreeModels();
    ASSERT_EQ(Open(first), 0);
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    ASSERT_NE(m_, nullptr);
    int inUse = 0;
    for (int i = 0; i < m_->actslots; ++i) inUse += m_->acts[i].inuse ? 1 : 0;
    EXPECT_EQ(inUse, 1) << "no orphan activity";
    const sActiv& a = m_->acts[m_->dgrs[0].page->dabs[0].actid];
    EXPECT_EQ(Text(a.name), name);
    EXPECT_EQ(Text(a.defn), "Turn orders into parts.");
    EXPECT_EQ(Text(a.author), "Lee");
    EXPECT_EQ(Text(a.source), "Handbook");
    EXPECT_EQ(Text(a.status), "DRAFT");
    ASSERT_NE(a.notes, nullptr);
    EXPECT_EQ(Text(a.notes->note), "A note");
    Settle();
    EXPECT_EQ(Save("again.idl"), first);
  }
}

// A word that is no keyword stops the import with the syntax error of its
// line, before the diagrams as inside one, instead of dropping the rest.
TEST_F(IdlImportTest, AWordThatIsNoKeywordIsASyntaxErrorOfItsLine) {
  struct Case {
    std::string text;
    int line;
  };
  const std::string diagram = " DIAGRAM GRAPHIC A-0 ;\n";
  for (const Case& c :
       {Case{File(ContextText(), " bogus word ;\n"), 3}, Case{File(ContextText(), " Bogus ;\n"), 3},
        Case{File(diagram + "  WIBBLE ;\n" +
                  BoxText(0, "Make Parts", "(0.30000,0.60000) (0.70000,0.40000)") +
                  " ENDDIAGRAM ;\n"),
             5}}) {
    SCOPED_TRACE(c.text);
    FreeModels();
    const std::size_t before = Shown().size();
    EXPECT_EQ(Open(c.text, {IDOK, IDOK}), 1);
    const std::vector<std::string> shown = ShownSince(before);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Syntax error 101 encountered in line " + std::to_string(c.line));
    EXPECT_EQ(shown[1], kLoadFailed);
  }
}

namespace {

// What the interchange text cannot carry from a model file, with the
// reason; every other field of the rich sample comes back as it was.
const std::vector<pm::testing::FieldAllowance>& NotInTheText() {
  static const std::vector<pm::testing::FieldAllowance> list = {
      {R"(model\.filename)", "each save writes a file of its own name"},
      {R"(dgr\[\d+\]\..*)",
       "the text holds the IDEF0 diagrams (context, decompositions, FEO, text pages) only: the "
       "IDEF3, data flow and organisation pages are not written",
       R"(.* -> \(absent\))"},
      {R"(model\.count\.dgrs)", "the same: only the IDEF0 diagrams travel"},
      {R"(model\.nextuow)",
       "the next unit-of-work number counts the IDEF3 units of work, which do not travel"},
      {R"((ent|att)\[\d+\]\.(xvonly|generated))",
       "an entity's or attribute's local and exchanged marks travel only in the id word of texts "
       "before revision 69: the current text has none, and the import's entities and attributes "
       "come without them",
       R"(1 -> 0)"},
      {R"((role|roletype|resource|roleassoc)\[\d+\]\..*)",
       "no statement or table of the text holds roles, role types, resources or their "
       "associations",
       R"(.* -> \(absent\))"},
      {R"(act\[\d+\]\.extra)", "an activity's role and resource associations do not travel"},
      {R"((act|icom)\[\d+\]\.(objects|facts|descr|constraints))",
       "the activity and arrow tables carry name, definition, author, note (activities), source, "
       "status, duration and frequency: no objects, facts, description or constraints texts",
       R"(.* -> "")"},
      {R"(icom\[\d+\]\.note)",
       "with an export option set the arrows travel in their table, which holds name, definition, "
       "author and status; an arrow's note is written only in the glossary of an export without "
       "options",
       R"(.* -> "")"},
      {R"(udf\[\d+\]\.descr)",
       "the UDP definition table holds type, categories, name, value list and option byte: no "
       "description",
       R"(.* -> "")"},
      {R"(model\.defnote)",
       "the model block holds description, scope, viewpoint, purpose, source and default status: "
       "no default note",
       R"(.* -> "")"},
      {R"(model\.showactnums)",
       "how activity numbers are shown is a display option the text lacks"},
      {R"(dgr\[\d+\]\.title)",
       "a graphic diagram's TITLE is its parent activity's name, by which the import finds that "
       "activity and then drops it; a diagram's own title is written for FEO diagrams only",
       R"(.* -> "")"},
      {R"(dgr\[\d+\]\.zoom)",
       "the text holds no zoom: the import opens each page at the zoom that fits the screen"},
      {R"(dgr\[\d+\]\.pgword)",
       "the page's next box number, which the sample leaves 0: the import counts it on from the "
       "boxes the text gives",
       R"(0 -> [1-9]\d*)"},
      {R"(dgr\[\d+\]\.net\[\d+\]\.label)",
       "LABEL COORDINATES give the label's left edge and top (by its line height) and the text "
       "wrapped to its width: the import measures the rectangle's right and bottom in the label "
       "font",
       R"((-?\d+,-?\d+),-?\d+,-?\d+ -> \1,-?\d+,-?\d+)"},
      {R"(dgr\[\d+\]\.[hv]seg\[\d+\])",
       "a decomposition's border end is written with its ICOM code (BORDER I1, C1, O1, M1), which "
       "the import stores as the segment's ICOM side and number; the sample's segments have none",
       R"((.* auxb )0,0( .*) -> \1[3-6],[1-9]\d*\2)"},
  };
  return list;
}

// The rich sample as the program opens it (the open's repairs made) and
// saves it, exported with every option (cost data, UDPs, data usage),
// imported and saved as a model file, three times over: the first copy
// differs from the opened sample only in the fields the text cannot carry,
// listed above; the second and third equal the first in every field but
// the file's name.
TEST_F(IdlImportTest, RichSampleComesBackFieldByFieldWithEveryExportOption) {
  const std::string sample = Path("rich_sample.xv1");
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(sample));
  g_idloutflgs = 1 | 2 | 4;
  std::string error;
  pm::testing::ModelFields previous;
  std::string from = sample;
  for (int trip = 0; trip <= 3; ++trip) {
    SCOPED_TRACE(trip);
    FreeModels();
    std::string path = from;
    sModel* model = pm::procdata::LoadModelFile(path.data(), kOpenByProgram);
    ASSERT_NE(model, nullptr);
    model->next = gp_modelhead;
    gp_modelhead = model;
    m_ = gp_cm = model;
    if (trip == 0) {
      // The model the user exports: the sample opened and saved.
      from = Path("rich0.xv1");
      ASSERT_EQ(pm::procdata::SaveModelFile(m_, from.c_str(), pm::procdata::kSaveOrdinary, 1), 1);
      previous = pm::testing::ReadModelFields(from, &error, pm::testing::RecordKeys::kBySlot);
      ASSERT_FALSE(previous.empty()) << error;
      continue;
    }
    const std::string text = Save("rich" + std::to_string(trip) + ".idl");
    ASSERT_FALSE(text.empty());
    FreeModels();
    ASSERT_EQ(Open(text), 0) << ::testing::PrintToString(Shown());
    ASSERT_NE(m_, nullptr);
    const std::string copy = Path("rich" + std::to_string(trip) + ".xv1");
    ASSERT_EQ(pm::procdata::SaveModelFile(m_, copy.c_str(), pm::procdata::kSaveOrdinary, 1), 1);
    const auto fields =
        pm::testing::ReadModelFields(copy, &error, pm::testing::RecordKeys::kBySlot);
    ASSERT_FALSE(fields.empty()) << error;
    static const std::vector<pm::testing::FieldAllowance> renamed = {
        {R"(model\.filename)", "each save writes a file of its own name"}};
    std::vector<std::string> used;
    const auto lost = pm::testing::FieldDifferences(previous, fields,
                                                    trip == 1 ? NotInTheText() : renamed, &used);
    std::string lines;
    for (const std::string& line : lost) lines += "\n  " + line;
    EXPECT_TRUE(lost.empty()) << lost.size() << " fields differ:" << lines;
    if (trip == 1) {
      // Every entry of the list serves, and of the diagrams only those of
      // other notations are missing.
      for (const auto& allowed : NotInTheText())
        EXPECT_NE(std::find(used.begin(), used.end(), allowed.pattern), used.end())
            << "no longer needed: " << allowed.pattern;
      static const std::regex method(R"(dgr\[\d+\]\.meth)");
      for (const auto& [key, value] : previous)
        if (std::regex_match(key, method) && value == std::to_string(kMethIdef0)) {
          EXPECT_EQ(fields.count(key), 1u) << key << ": an IDEF0 diagram is lost";
        }
    }
    previous = fields;
    from = copy;
  }
  g_idloutflgs = 0;
}

}  // namespace
