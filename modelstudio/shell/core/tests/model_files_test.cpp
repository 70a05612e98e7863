// New models by methodology, model files opened and saved through the
// library's file functions by the extension chosen, the folder the dialogs
// remember, and the dictionary merge options with their data usage rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modelstudio/shell/core/dictionary_merge.h"
#include "modelstudio/shell/core/file_commands.h"
#include "modelstudio/shell/core/help_routing.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/new_model.h"
#include "modelstudio/shell/core/startup_args.h"
#include "platform/core/file_paths.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/geometry/startup.h"
#include "uiresources/help_ids.h"

namespace {

using namespace pm::shell;

// The library keeps its state in globals, so the fixture resets it both before and after each
// test: a test neither inherits open models, hosts or startup arguments nor leaves its own behind.
// Derived fixtures can rely on a started library with an empty model list.
class ModelFilesTest : public ::testing::Test {
 protected:
  ModelFilesTest() {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    SetNewModelHost(nullptr);
    ResetModelFiles();
    ResetStartupArgs();
    SetDictionaryMergeHost(nullptr);
    // A constructor cannot use the fatal checks, so a failed start is reported and the test body
    // still runs.
    EXPECT_EQ(NGInit1(), 1);
  }
  ~ModelFilesTest() override {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    // The loop above has freed every model, so the current-model and window pointers must not
    // outlive it.
    gp_cm = nullptr;
    g_cww = gp_cww = nullptr;
    // Some tests register hosts that are local objects; those are gone by the time this runs, so
    // their pointers are dropped.
    SetNewModelHost(nullptr);
    ResetModelFiles();
    ResetStartupArgs();
    SetDictionaryMergeHost(nullptr);
    pm::procdata::ResetProcData();
  }
  static int Count() {
    int n = 0;
    for (sModel* m = gp_modelhead; m; m = m->next) ++n;
    return n;
  }
  // A new IDEF0 model saved to `name` in the test folder, then closed.
  std::string SavedModel(const char* modelName, const char* fileName) {
    // CreateNewModel takes the methodology from g_extype and sets it back to 0, so it is chosen
    // right before each call.
    g_extype = 0;
    sModel* m = CreateNewModel(modelName);
    const std::string path = (pm::test::TempDir() / fileName).string();
    EXPECT_EQ(SaveModelAsChosen(m, path), 1);
    // The new model is the head of the list, and free_model answers with the next one. Storing
    // that answer unlinks the model; gp_cm would otherwise still point at freed memory.
    gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    return path;
  }
  // Takes the place of the real message box for the length of a test. Answers are queued before
  // the call that asks, and Calls() keeps growing over the whole test, so the size checks count
  // all questions so far.
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
};

TEST_F(ModelFilesTest, NewModelByMethodologyGetsItsNameAndNumberedContextDiagram) {
  const struct {
    int extype;
    BYTE meth;
    const char* number;  // of the context diagram; null: no diagram
    bool prefix;         // the diagram-number prefix is kept
  } cases[] = {{0, kMethIdef0, "0", true},
               {1, kMethDfd, "0", true},
               {2, kMethIdef3, "1", false},
               {3, kMethSwimLane, nullptr, true}};
  // No model is closed between the cases, so the list grows by one each time and holds four at the
  // end. Each case also checks that its own model became the head.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extype);
    // Compared with the value after creation: a methodology with a context diagram moves g_modno
    // on by one, the one without leaves it alone.
    const int before = g_modno;
    g_extype = static_cast<BYTE>(c.extype);
    sModel* m = CreateNewModel("Order handling");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(gp_cm, m);
    EXPECT_EQ(gp_modelhead, m) << "the new model heads the open models";
    EXPECT_STREQ(m->name, "Order handling");
    EXPECT_EQ(m->meth, c.meth);
    // The choice is used up by one creation and does not leak into the next.
    EXPECT_EQ(g_extype, 0);
    EXPECT_EQ(m->actprefix != nullptr, c.prefix);
    if (!c.number) {
      EXPECT_EQ(m->ndgrs, 0) << "another methodology opens no diagram";
      EXPECT_EQ(g_modno, before);
      continue;
    }
    EXPECT_EQ(g_modno, before + 1);
    EXPECT_EQ(g_newdiagtype, 1);
    EXPECT_EQ(gs_newdiagname, nullptr) << "no title is left for the next diagram";
    const int context = get_context_dgrid(m);
    ASSERT_GE(context, 0);
    EXPECT_STREQ(m->dgrs[context].dgrno, c.number);
    EXPECT_EQ(m->dgrs[context].kind, kDiagContext);
    EXPECT_EQ(m->dgrs[context].meth, c.meth);
  }
  EXPECT_EQ(Count(), 4);
}

TEST_F(ModelFilesTest, UntouchedNewModelIsNotAskedAboutWhileTheProgramCloses) {
  g_extype = 0;
  sModel* m = CreateNewModel("Fresh");
  EXPECT_EQ(m->mflags & kModelChanged, 0u);
  g_closemodel = 1;
  OnFileSaveAll();
  // A fresh model does not carry the changed flag, so Save All finds nothing to ask about.
  // g_closemodel staying 1 shows that closing was not called off.
  EXPECT_TRUE(boxes_->Calls().empty());
  EXPECT_EQ(g_closemodel, 1);
  g_closemodel = 0;
}

TEST_F(ModelFilesTest, NewModelCallsTheWindowFrameAndExplorerInOrder) {
  struct Recorder : NoNewModelWindows {
    HWND openContextWindow(sModel* m) override {
      // The title and number are read during the call, since creation clears the title afterwards.
      // For IDEF3 the number is "1", which gives "window Context 1".
      calls.push_back(std::string("window ") + gs_newdiagname + " " + gs_newdiagno);
      // With a host in place, the diagram comes from the host's window call. Without this line
      // there would be no diagram 0 for the explorer call to name.
      new_api_diag(m, kDiagContext, 0, m->meth);
      return HWND{};
    }
    void frameAfterNewModel() override { calls.push_back("frame"); }
    void explorerShowModel(sModel*, int d) override {
      calls.push_back("explorer " + std::to_string(d));
    }
    std::vector<std::string> calls;
  } recorder;
  SetNewModelHost(&recorder);
  std::vector<std::string>& calls = recorder.calls;
  g_extype = 2;
  CreateNewModel("Flow");
  EXPECT_EQ(calls, (std::vector<std::string>{"window Context 1", "frame", "explorer 0"}));
  EXPECT_EQ(g_parentid, -1);
  EXPECT_EQ(g_cutpaste, -1);
}

TEST_F(ModelFilesTest, SavedModelFileOpensAsTheCurrentModelAndABadOneChangesNothing) {
  const std::string path = SavedModel("Billing", "billing.xv1");
  ASSERT_TRUE(std::filesystem::exists(path));
  // The last letter of the extension is swapped for T, so "billing.xv1" is checked as
  // "billing.xvT".
  EXPECT_FALSE(std::filesystem::exists(path.substr(0, path.size() - 1) + "T"))
      << "the temporary file went over the target";
  ASSERT_EQ(open_model_file(path.c_str()), 1);
  ASSERT_NE(gp_cm, nullptr);
  EXPECT_STREQ(gp_cm->name, "Billing");
  EXPECT_STREQ(gp_cm->filename, path.c_str());
  EXPECT_EQ(g_to_para_flg, 2);
  EXPECT_TRUE(IsModelFileOpen(path));
  std::string upper = path;
  // The cast to unsigned char is required: toupper is undefined for a negative char, which a
  // non-ASCII path could contain.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_TRUE(IsModelFileOpen(upper)) << "case is ignored";

  sModel* current = gp_cm;
  // A good header of revision 70 and a body that cannot be read.
  const std::string junk =
      pm::test::WriteTempFile("junk.xv1", std::string("Ardel\0\x46\0garbage", 15)).string();
  EXPECT_EQ(open_model_file(junk.c_str()), 0);
  // A failed load leaves both the current model and the number of open models as they were, and
  // reports the error once the file has been refused.
  EXPECT_EQ(gp_cm, current);
  EXPECT_EQ(Count(), 1);
  ASSERT_FALSE(boxes_->Calls().empty());
  EXPECT_NE(boxes_->Calls().back().text.find("Error while loading file."), std::string::npos);
}

// A model opened by a relative path (as "-m model.xv1" gives it) is the
// same open file by its absolute path, with "." and "..", or through a
// link: opening it again asks 14002. Another file is not open.
TEST_F(ModelFilesTest, AModelFileIsOpenWhicheverPathNamesIt) {
  namespace fs = std::filesystem;
  const std::string path = SavedModel("Billing", "billing.xv1");
  const fs::path dir = fs::path(path).parent_path();
  fs::create_directories(dir / "sub");
  fs::create_symlink(path, dir / "link.xv1");
  const fs::path before = fs::current_path();
  // The working directory must be the model's folder before the bare name can be found. It belongs
  // to the whole process, so the old one is put back at the end.
  fs::current_path(dir);
  ASSERT_EQ(open_model_file("billing.xv1"), 1);
  for (const std::string& other : {path, (dir / "sub" / ".." / "billing.xv1").string(),
                                   (dir / "link.xv1").string(), std::string("./billing.xv1")}) {
    SCOPED_TRACE(other);
    EXPECT_TRUE(IsModelFileOpen(other));
  }
  // This name does not exist on disk; asking about it must simply answer no.
  EXPECT_FALSE(IsModelFileOpen((dir / "other.xv1").string()));
  boxes_->Answer(IDNO);
  EXPECT_FALSE(OpenRecentModelFile(path));
  // Exactly one question: the IsModelFileOpen checks above ask nothing, and only the attempt to
  // open does.
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].text,
            path + "\nThis file is already open, do you want to open it again?");
  fs::current_path(before);
}

TEST_F(ModelFilesTest, ChosenFileGoesToItsReaderAndItsFolderIsRemembered) {
  // Static because a local struct's methods cannot use the automatic variables of the function
  // around it. For the same reason it is cleared by hand: it survives a repeated run of the test.
  static std::vector<std::string> opened;
  opened.clear();
  // The IDL and XML openers answer as they are told: a refused file is no
  // open (0), and the answer is handed back.
  static bool accept = true;
  static struct Idl : NoIdlImport {
    // The comma operator records the path first and then returns the answer, so refused files
    // appear in the list too.
    bool openIdl(const std::string& p) override { return opened.push_back("idl " + p), accept; }
  } idl;
  static struct Xml : NoXmlImport {
    bool openXml(const std::string& p) override { return opened.push_back("xml " + p), accept; }
  } xml;
  SetIdlOpenHost(&idl);
  SetXmlOpenHost(&xml);
  const std::string dir = pm::test::TempDir().string();
  // The extension is matched without regard to case, while the path reaches the opener unchanged,
  // as the recorded "a.IDL" and "d.XML" show.
  EXPECT_EQ(OpenChosenModelFile(dir + "/a.IDL"), 1);
  EXPECT_EQ(OpenChosenModelFile(dir + "/b.xml"), 1);
  accept = false;
  EXPECT_EQ(OpenChosenModelFile(dir + "/c.idl"), 0);
  EXPECT_EQ(OpenChosenModelFile(dir + "/d.XML"), 0);
  accept = true;
  EXPECT_EQ(opened, (std::vector<std::string>{"idl " + dir + "/a.IDL", "xml " + dir + "/b.xml",
                                              "idl " + dir + "/c.idl", "xml " + dir + "/d.XML"}));
  EXPECT_EQ(GetDefaultSectProfileString("openpath", ""), dir);
  EXPECT_EQ(ModelFolderSetting(), dir);

  // The opener's answer, whatever window is current: this opener opens a
  // model without a diagram window (0), and a failed open is 0 also while
  // another model's window stays current.
  const std::string path = SavedModel("Billing", "billing.xv1");
  EXPECT_EQ(OpenChosenModelFile(path), 0) << "a model file without a diagram window";
  EXPECT_EQ(Count(), 1);
  boxes_->Answer(IDNO);
  // Declining to open the file again still answers 1, although no model is added.
  EXPECT_EQ(OpenChosenModelFile(path), 1);
  EXPECT_EQ(Count(), 1) << "No to 14002 opens nothing";
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].text,
            path + "\nThis file is already open, do you want to open it again?");
  boxes_->Answer(IDYES);
  OpenChosenModelFile(path);
  EXPECT_EQ(Count(), 2) << "Yes opens the file as a second model";
  // The second copy becomes the head of the list and the first follows it, both with the same file
  // name.
  EXPECT_STREQ(gp_modelhead->filename, gp_modelhead->next->filename);

  _sCww other{};
  gp_cww = &other;
  // Taken as a base, so the check below proves that the missing file caused exactly one message.
  const std::size_t shown = boxes_->Calls().size();
  boxes_->Answer(IDOK);
  EXPECT_EQ(OpenChosenModelFile(dir + "/missing.xv1"), 0) << "a failed open is no success";
  gp_cww = nullptr;
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(boxes_->Calls().size(), shown + 1);
}

TEST_F(ModelFilesTest, SaveAsWritesByExtensionAndAnswersOneOnlyWhenWritten) {
  g_extype = 0;
  sModel* m = CreateNewModel("Stock");
  const std::string dir = pm::test::TempDir().string();
  EXPECT_EQ(SaveModelAsChosen(m, dir + "/stock.IDL"), 0) << "no interchange writer yet";
  // The folder "missing" does not exist, so the file cannot be created there.
  EXPECT_EQ(SaveModelAsChosen(m, dir + "/missing/stock.xv1"), 0) << "the writer failed";
  ASSERT_FALSE(boxes_->Calls().empty());
  EXPECT_NE(boxes_->Calls().back().text.find("Model is not saved."), std::string::npos);
  // An upper-case extension picks the model writer as well, and the model then keeps the file name
  // as it was chosen.
  EXPECT_EQ(SaveModelAsChosen(m, dir + "/stock.XV1"), 1);
  EXPECT_STREQ(m->filename, (dir + "/stock.XV1").c_str());
  EXPECT_EQ(m->mflags & kModelChanged, 0u);

  // The XML export may switch the current model; Save As puts it back.
  struct SwitchingExport : NoXmlExport {
    int exportXml(sModel* model, const char*) override {
      exported = model;
      // Imitates an export that loses the current model. The save must restore gp_cm itself, or
      // the check after it would find null.
      gp_cm = nullptr;
      return 1;
    }
    sModel* exported = nullptr;
  } xml;
  SetXmlExportHost(&xml);
  gp_cm = m;
  EXPECT_EQ(SaveModelAsChosen(m, dir + "/stock.xml"), 1);
  EXPECT_EQ(xml.exported, m);
  EXPECT_EQ(gp_cm, m);
  // The exporter is a local object, so it is unregistered before it goes out of scope.
  SetXmlExportHost(nullptr);
}

TEST_F(ModelFilesTest, SaveAsStartsInTheModelsFolderOrTheRememberedOne) {
  WriteDefaultSectProfileString("openpath", "/srv/models");
  g_extype = 0;
  sModel* m = CreateNewModel("Stock");
  // A model without a file name has no folder of its own, so the remembered one is used and the
  // name is left blank.
  SaveAsStart s = SaveAsStartFor(m);
  EXPECT_EQ(s.folder, "/srv/models");
  EXPECT_EQ(s.name, "");
  // Only the text of the path is split into folder and name; neither has to exist on disk.
  // Backslash paths split too, and a bare file name has an empty folder.
  m->filename = pm::procdata::DupText("/home/u/plans/stock.xv1");
  s = SaveAsStartFor(m);
  EXPECT_EQ(s.folder, "/home/u/plans");
  EXPECT_EQ(s.name, "stock.xv1");
  EXPECT_EQ(pm::platform::FolderOf("C:\\m\\a.xv1"), "C:\\m");
  EXPECT_EQ(NameOfPath("a.xv1"), "a.xv1");
  EXPECT_EQ(pm::platform::FolderOf("a.xv1"), "");
}

TEST_F(ModelFilesTest, RecentFileAlreadyOpenAsksAndNoOpensNothing) {
  const std::string path = SavedModel("Billing", "billing.xv1");
  // The first open finds no such file open and asks nothing; the second asks, and No is reported
  // as not opened. An empty path is refused as well.
  EXPECT_TRUE(OpenRecentModelFile(path));
  boxes_->Answer(IDNO);
  EXPECT_FALSE(OpenRecentModelFile(path));
  EXPECT_EQ(Count(), 1);
  EXPECT_FALSE(OpenRecentModelFile(""));
}

pm::platform::HelpId g_helpSeen{};
DWORD g_routedSeen = 0;
int g_kindSeen = 0;

TEST_F(ModelFilesTest, DictionaryTextCommandsRunTheWizardUnderTheirHelpContexts) {
  ResetHelpRouting();
  struct Wizard : NoDictionaryText {
    void exportDictionary(int kind) override {
      g_kindSeen = kind;
      // Help id and routing are captured while the wizard runs, because both are back to normal
      // once the command returns. RouteHelp(532, 1) serves as the probe: 536 during an export, 532
      // otherwise.
      g_helpSeen = g_helpid;
      g_routedSeen = RouteHelp(532, 1).context;
    }
    void importDictionary(int kind) override { exportDictionary(kind); }
  } wizard;
  SetDictionaryTextHost(&wizard);
  g_kindSeen = 0;
  OnFileExportDictionary();
  EXPECT_EQ(g_kindSeen, 0) << "no model: nothing runs";
  g_extype = 0;
  CreateNewModel("Text");
  OnFileExportDictionary();
  EXPECT_EQ(g_kindSeen, -1) << "the wizard asks for the kind";
  EXPECT_EQ(g_helpSeen, pm::uiresources::kHelpExportWizard);
  EXPECT_EQ(g_routedSeen, 536u) << "the text-export flag is set while it runs";
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
  EXPECT_EQ(RouteHelp(532, 1).context, 532u) << "and cleared afterwards";
  // Cleared so that the -1 left by the export cannot pass for the import's answer.
  g_kindSeen = 0;
  OnFileImportDictionary();
  EXPECT_EQ(g_kindSeen, -1);
  EXPECT_EQ(g_helpSeen, pm::uiresources::kHelpImportWizard);
  EXPECT_EQ(g_routedSeen, 532u);
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
  SetDictionaryTextHost(nullptr);
}

// --- Dictionary merge ---

struct MergeRecord {
  sModel* source = nullptr;
  int mode = 0;
  int dataUsage = -9;
  bool maps = false;
  int nomrgarrs = 0;
  int mrgdicts = 0;
  int ovwflg = 0;
  int runs = 0;
  int refreshes = 0;
};
MergeRecord g_merge;
int g_matches = 0;

// The base constructor clears the merge host first and this one then registers its own; the base
// destructor clears it again. The host is static and has no state: what it records and answers
// lives in g_merge and g_matches, which are reset for each test.
class DictionaryMergeTest : public ModelFilesTest {
 protected:
  DictionaryMergeTest() {
    g_merge = {};
    g_matches = 0;
    static struct Merges : NoDictionaryMerge {
      int buildEntityMaps(sModel*, sModel*, EntityMergeMaps* maps) override {
        maps->entities.push_back(0);
        return g_matches;
      }
      int mergeModel(sModel*, sModel* source, int mode, int dataUsage,
                     EntityMergeMaps* maps) override {
        g_merge.source = source;
        g_merge.mode = mode;
        g_merge.dataUsage = dataUsage;
        g_merge.maps = maps != nullptr;
        // The option globals are copied here because the caller changes them again after the
        // merge.
        g_merge.nomrgarrs = g_nomrgarrs;
        g_merge.mrgdicts = g_mrgdicts;
        g_merge.ovwflg = g_ovwflg;
        ++g_merge.runs;
        // The tests still expect MergeModelDictionaries to return true, so -1 from the merge does
        // not count as a failure.
        return -1;
      }
      void refreshMethodTree() override { ++g_merge.refreshes; }
    } c;
    SetDictionaryMergeHost(&c);
    g_extype = 0;
    source_ = CreateNewModel("Source");
    // The target is created last, so it is the current model and the head of the list. g_extype is
    // still 0 from the first creation, which makes both models IDEF0.
    target_ = CreateNewModel("Target");
  }
  sModel* source_ = nullptr;
  sModel* target_ = nullptr;
};

TEST_F(DictionaryMergeTest, OptionsGoToTheFlagWordAndTheGlobalsOnlyWhileMerging) {
  target_->mflags |= kModelNoDataStoreMerge;
  g_ovwflg = 1;
  // The flags and the options are named the opposite way round: a set "no merge" bit reads as
  // rename. The data store bit set above gives renameDataStores, and overwrite comes from the
  // global g_ovwflg.
  DictionaryMergeOptions o = MergeOptionsOf(target_);
  EXPECT_TRUE(o.overwrite);
  EXPECT_FALSE(o.renameArrows);
  EXPECT_TRUE(o.renameDataStores);
  EXPECT_FALSE(o.renameExternals);
  g_mrgdicts = 0;
  o.renameArrows = true;
  o.renameDataStores = false;
  o.overwrite = true;
  EXPECT_TRUE(MergeModelDictionaries(target_, source_, o));
  // The options replace the old bits instead of adding to them: the data store bit from the start
  // is gone and the arrow bit is set.
  EXPECT_EQ(target_->mflags & 0x1Cu, kModelNoArrowMerge);
  EXPECT_EQ(g_merge.runs, 1);
  EXPECT_EQ(g_merge.source, source_);
  EXPECT_EQ(g_merge.mode, -1);
  EXPECT_EQ(g_merge.dataUsage, 0) << "the source holds no entities";
  EXPECT_FALSE(g_merge.maps);
  EXPECT_EQ(g_merge.mrgdicts, 1);
  EXPECT_EQ(g_merge.ovwflg, 1);
  // The merge receives the target's whole flag word, already updated, so the flags have to be
  // written before it is called.
  EXPECT_EQ(static_cast<DWORD>(g_merge.nomrgarrs), target_->mflags);
  EXPECT_EQ(g_mrgdicts, 0) << "put back";
  // It was 1 before the call and ends at 0, so the overwrite choice does not last beyond one
  // merge.
  EXPECT_EQ(g_ovwflg, 0);
  EXPECT_EQ(g_merge.refreshes, 1);
}

TEST_F(DictionaryMergeTest, UnmatchedEntitiesAskAndNoStillKeepsTheRenameOptions) {
  // Only the count is raised, without any entity record behind it, to make the target look as if
  // it held entities. It goes back to 0 at the end, before the fixture frees the model.
  target_->nents = 1;
  target_->mflags |= kModelNoArrowMerge;
  DictionaryMergeOptions o = MergeOptionsOf(target_);
  o.renameArrows = false;
  boxes_->Answer(IDNO);
  EXPECT_FALSE(MergeModelDictionaries(target_, source_, o));
  EXPECT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_NE(boxes_->Calls()[0].text.find("does not match"), std::string::npos);
  // No stops the merge itself, but the rename bits are written before the question and the tree is
  // refreshed either way.
  EXPECT_EQ(g_merge.runs, 0);
  EXPECT_EQ(target_->mflags & kModelNoArrowMerge, 0u) << "cleared even though declined";
  EXPECT_EQ(g_merge.refreshes, 1);

  boxes_->Answer(IDYES);
  EXPECT_TRUE(MergeModelDictionaries(target_, source_, o));
  // g_matches is 0, and after Yes that match result is passed on as the data usage together with
  // the maps.
  EXPECT_EQ(g_merge.dataUsage, 0) << "the match result";
  EXPECT_TRUE(g_merge.maps);

  g_matches = 1;
  // With a match result of 1 the count of questions stays at two and the usage becomes 1.
  EXPECT_TRUE(MergeModelDictionaries(target_, source_, o));
  EXPECT_EQ(boxes_->Calls().size(), 2u) << "matched maps ask nothing";
  EXPECT_EQ(g_merge.dataUsage, 1);

  g_matches = 0;
  target_->nextrecs = 1;  // a data model of its own: no question, merged
  EXPECT_TRUE(MergeModelDictionaries(target_, source_, o));
  EXPECT_EQ(boxes_->Calls().size(), 2u);
  target_->nextrecs = 0;
  target_->nents = 0;
}

TEST_F(DictionaryMergeTest, SourceEntitiesTurnDataUsageOnWithoutMaps) {
  // Attributes in the source alone are enough: usage is 1 without building maps or asking, whereas
  // entities in the target alone led to the match above.
  source_->natts = 2;
  EXPECT_TRUE(MergeModelDictionaries(target_, source_, MergeOptionsOf(target_)));
  EXPECT_EQ(g_merge.dataUsage, 1);
  EXPECT_FALSE(g_merge.maps);
  source_->natts = 0;
}

}  // namespace
