// A model file as the user opens it: "-m" with the sample model shows its
// context diagram in a maximised window with the explorer on it; a click on
// a diagram without window in the diagram tree opens it; the window closes
// as a window manager closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPixmap>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/procconvert/tests/procconvert_generated_model.h"
#include "modelstudio/diagramwin/core/page_window_host.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/modelfiles/core/model_load.h"
#include "modelstudio/modelfiles/core/restored_model.h"
#include "modelstudio/modelfiles/model_files_install.h"
#include "modelstudio/shell/core/autosave.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "platform/core/dynlib.h"
#include "platform/core/module.h"
#include "platform/core/process.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_check.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "procdata/testing/model_fields.h"
#include "samples/sample_model.h"

namespace pm::test {
namespace {

class ModelFilesWindowTest : public StartedProgramTest {
 protected:
  pm::modelfiles::DiagramPageWindows windows_;
  ModelFilesWindowTest() {
    CChildFrame::ResetClassState();
    pm::diagramwin::InstallDiagramWindow();
    pm::drawing::InstallDrawingHooks();
    pm::modelfiles::InstallModelFiles();
    pm::diagramwin::SetPageWindowHost(&windows_);
  }
  ~ModelFilesWindowTest() override {
    if (frame_ != nullptr && ::IsWindow(frame_->m_hWnd)) {
      for (int i = 0; i < 8; ++i) (*boxes_)->Answer(IDNO);
      frame_->SendMessage(WM_CLOSE, 0, 0);
      QApplication::processEvents();
    }
    g_cww = gp_cww = nullptr;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    pm::drawing::ResetDrawingCalls();
    pm::shell::SetDiagramViewFactory(nullptr);
    pm::diagramwin::SetPageWindowHost(nullptr);
  }
  CChildFrame* Active() const { return dynamic_cast<CChildFrame*>(frame_->MDIGetActive()); }
};

TEST_F(ModelFilesWindowTest, SampleModelOpensInItsContextWindowAndTheTreeOpensAnother) {
  ASSERT_TRUE(started_);
  const std::string path = (TempDir() / "sample.xv1").string();
  ASSERT_TRUE(pm::samples::WriteSampleModel(path));
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;

  EXPECT_TRUE(pm::shell::HandleStartupArgument("-m " + path));
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->name, pm::samples::kSampleModelName);
  EXPECT_EQ(gp_modelhead, m);
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);
  EXPECT_NE(dynamic_cast<CXVContextWnd*>(f), nullptr);
  const int context = get_context_dgrid(m);
  EXPECT_EQ(f->GetWorkspace(), m->dgrs[context].ww);
  EXPECT_EQ(m->dgrs[context].hwnd, f->DiagramHwnd());
  EXPECT_EQ(g_cww, m->dgrs[context].ww);
  EXPECT_EQ(f->GetWindowText(), pm::procdata::DiagramWindowTitle(m, context));
  auto* sub = qobject_cast<QMdiSubWindow*>(f->GetWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->isMaximized());
  EXPECT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;
  const QImage shot = frame_->GetWidget()->grab().toImage();
  EXPECT_FALSE(shot.isNull());
  shot.save(QString::fromStdString((TempDir() / "sample_context.png").string()));
  if (const char* keep = std::getenv("PM_KEEP_PNG")) shot.save(keep);

  // A diagram without a window, opened from the diagram tree.
  int other = -1;
  for (int i = 0; i < m->dgrslots && other < 0; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].hwnd == nullptr) other = i;
  ASSERT_GE(other, 0);
  CDgrExplorer* tree = frame_->GetDockExplorer()->GetDiagramExplorer();
  ASSERT_NE(tree, nullptr);
  const int item = tree->FindDiagramItem(m, other);
  ASSERT_GE(item, 0);
  tree->OpenItem(item);
  QApplication::processEvents();
  ASSERT_NE(m->dgrs[other].hwnd, nullptr);
  CChildFrame* opened = Active();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->GetWorkspace(), m->dgrs[other].ww);
  EXPECT_EQ(opened->DiagramHwnd(), m->dgrs[other].hwnd);

  // The window manager's close of the second window closes only it.
  opened->GetWidget()->close();
  QApplication::processEvents();
  EXPECT_EQ(m->dgrs[other].hwnd, nullptr);
  EXPECT_EQ(gp_modelhead, m);
}

// Opening a model file and making a new model hand back the diagram window
// each made: the one that is active and shows the page.
TEST_F(ModelFilesWindowTest, OpenAndNewAnswerTheirDiagramWindow) {
  ASSERT_TRUE(started_);
  const std::string path = (TempDir() / "answer.xv1").string();
  ASSERT_TRUE(pm::samples::WriteSampleModel(path));
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;

  const pm::modelfiles::OpenedModel opened = pm::modelfiles::OpenModelFile(path.c_str());
  QApplication::processEvents();
  ASSERT_NE(opened.model, nullptr);
  EXPECT_STREQ(opened.model->name, pm::samples::kSampleModelName);
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);
  EXPECT_NE(dynamic_cast<CXVContextWnd*>(f), nullptr);
  EXPECT_EQ(opened.window, f->DiagramHwnd());
  EXPECT_EQ(opened.model->dgrs[get_context_dgrid(opened.model)].hwnd, opened.window);

  g_extype = kMethIdef0;
  const HWND fresh = frame_->CreateNewModel("Fresh");
  QApplication::processEvents();
  ASSERT_NE(fresh, nullptr);
  CChildFrame* n = Active();
  ASSERT_NE(n, nullptr);
  EXPECT_NE(n, f);
  EXPECT_EQ(fresh, n->DiagramHwnd());
  ASSERT_NE(gp_cm, opened.model);
  EXPECT_EQ(gp_cm->dgrs[get_context_dgrid(gp_cm)].hwnd, fresh);
  EXPECT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;
}

// Automatic saving into the temporary copy, with the keyboard in the
// diagram window: the frame's timer ticks save within the interval, Alt+F8
// saves at once, and the model's own file is left to Save.
TEST_F(ModelFilesWindowTest, AutosaveWritesTheCopyFromTheDiagramWindowByTimerAndAltF8) {
  ASSERT_TRUE(started_);
  const std::string path = (TempDir() / "auto.xv1").string();
  const std::string copy = (TempDir() / "auto.xvB").string();
  ASSERT_TRUE(pm::samples::WriteSampleModel(path));
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  EXPECT_TRUE(pm::shell::HandleStartupArgument("-m " + path));
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);
  const std::string own = ReadFile(path);
  // Auto-Save Setup's OK: one minute, the temporary copy.
  pm::shell::ApplyAutosaveSetup(frame_->m_hWnd, 4, 1, pm::shell::kAutosaveTempCopy);
  QWidget* view = CWnd::FromHandle(f->DiagramHwnd())->GetWidget();
  ASSERT_NE(view, nullptr);
  frame_->GetWidget()->show();
  ::SetFocus(f->DiagramHwnd());
  QApplication::processEvents();
  ASSERT_EQ(::GetFocus(), f->DiagramHwnd());
  dirty_mod(m);
  // Five ticks of 12 seconds make the minute.
  for (int tick = 0; tick < pm::shell::kAutosaveTicksPerMinute; ++tick) {
    EXPECT_FALSE(std::filesystem::exists(copy)) << "tick " << tick;
    frame_->SendMessage(WM_TIMER, pm::shell::kAutosaveTimerId, 0);
  }
  ASSERT_TRUE(std::filesystem::exists(copy)) << "saved within the interval";
  EXPECT_EQ(g_tickcnt, pm::shell::kAutosaveTicksPerMinute) << "the countdown starts again";
  EXPECT_EQ(ReadFile(path), own) << "the model's file is Save's";
  EXPECT_STREQ(m->filename, path.c_str());
  std::filesystem::remove(copy);
  // Alt+F8 in the diagram window saves now.
  dirty_mod(m);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F8, Qt::AltModifier);
  QApplication::sendEvent(view, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_F8, Qt::AltModifier);
  QApplication::sendEvent(view, &release);
  QApplication::processEvents();
  EXPECT_TRUE(std::filesystem::exists(copy)) << "Alt+F8";
  EXPECT_EQ(ReadFile(path), own);
  pm::shell::StopAutosaveTimer(frame_->m_hWnd);
  g_autosave = 0;
}

// A model of every page kind: the generated model (IDEF0 context and
// decomposition with costs, UDP values and notes, IDEF3, a swim lane page by
// role type with a ruler, an organization chart and a node tree) and a swim
// lane page with lanes by a UDP, one lane with a value and one without.
std::string WriteEveryKindModel(const std::string& file) {
  procconvert_test::GeneratedModel g;
  sModel* m = g.m;
  const int d = g.Diagram(kDiagDecomposition, 0, kMethSwimLane, -1, -1);
  sPage* p = m->dgrs[d].page;
  p->lanes_by_udf = 1;
  p->lane_udf = 1;  // "Priority", a list of texts
  for (int lane = 0; lane < 2; ++lane) {
    const int n = new_net(&m->dgrs[d]);
    sNet& net = p->nets[n];
    net.labflags = kNetLabelSwimLane;
    net.icom = -1;
    net.lab_rect[1] = 100 * lane;
    net.lab_rect[3] = 100 * lane + 90;
    if (lane == 0) {
      net.lane_udi = static_cast<sIudf*>(farzcalloc(1, sizeof(sIudf)));
      net.lane_udi->udf = 1;
      net.lane_udi->val.sel.one = 1;  // "Normal"
      net.lane_udi->val.sel.count = 1;
    }
  }
  const std::string path = (TempDir() / file).string();
  EXPECT_EQ(pm::procdata::SaveModelFile(m, path.c_str(), pm::procdata::kSaveOrdinary, 1), 1);
  g_cww = gp_cww = nullptr;
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  return path;
}

bool AnythingMarkedChanged(const sModel* m) {
  if (m->mflags & kModelChanged) return true;
  for (int i = 0; i < m->dgrslots; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && (m->dgrs[i].inuse & kDiagChanged)) return true;
  return false;
}

// Opened by the command line and by File Open, then closed by the window
// manager's close of the main window: no question, since nothing changed.
TEST_F(ModelFilesWindowTest, AModelOfEveryPageKindOpenedAndClosedAtOnceAsksNothing) {
  ASSERT_TRUE(started_);
  const std::string path = WriteEveryKindModel("every_kind.xv1");
  {
    const std::string bytes = ReadFile(path);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[6]) | (static_cast<unsigned char>(bytes[7]) << 8),
              77);
  }
  EXPECT_TRUE(pm::shell::HandleStartupArgument("-m " + path));
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  ASSERT_NE(Active(), nullptr);
  EXPECT_FALSE(AnythingMarkedChanged(m));
  // Every page of it in a window of its own, as a user looks through them.
  CDgrExplorer* tree = frame_->GetDockExplorer()->GetDiagramExplorer();
  ASSERT_NE(tree, nullptr);
  for (int i = 0; i < m->dgrslots; ++i) {
    if (!DiagSlotInUse(m->dgrs[i]) || m->dgrs[i].hwnd != nullptr) continue;
    SCOPED_TRACE(i);
    const int item = tree->FindDiagramItem(m, i);
    if (item < 0) continue;
    tree->OpenItem(item);
    QApplication::processEvents();
    EXPECT_FALSE(AnythingMarkedChanged(m));
  }
  EXPECT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;
  frame_->GetWidget()->close();
  QApplication::processEvents();
  EXPECT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;
  frame_ = nullptr;
}

// A model as the repository hands it over, its records built and nothing
// shown yet, displayed as the repository's model displayer displays it:
// its context diagram opens in a window, which becomes active, and nothing
// is asked ("Diagram exists without a window." would mean none was made).
TEST_F(ModelFilesWindowTest, ARestoredModelOpensItsContextDiagramInAWindowAndAsksNothing) {
  ASSERT_TRUE(started_);
  const std::string path = (TempDir() / "restored.xv1").string();
  ASSERT_TRUE(pm::samples::WriteSampleModel(path));
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  std::string name = path;
  sModel* m = pm::procdata::LoadModelFile(name.data(), 0);
  ASSERT_NE(m, nullptr);
  // Not listed yet, as a restored model is not.
  pm::procdata::UnlinkModel(m);
  gp_cm = nullptr;
  for (int i = 0; i < m->dgrslots; ++i) m->dgrs[i].hwnd = nullptr;

  display_restored_model(m, g_datarev);
  QApplication::processEvents();
  EXPECT_EQ(gp_modelhead, m);
  EXPECT_EQ(gp_cm, m);
  const int context = get_context_dgrid(m);
  ASSERT_GE(context, 0);
  EXPECT_NE(m->dgrs[context].hwnd, nullptr);
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);
  EXPECT_NE(dynamic_cast<CXVContextWnd*>(f), nullptr);
  EXPECT_EQ(f->GetWorkspace(), m->dgrs[context].ww);
  EXPECT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;
}

// save(load(save(load(F)))) has the bytes of save(load(F)) for the model
// above, opened as the program opens a file.
TEST_F(ModelFilesWindowTest, AModelOfEveryPageKindSavedAfterASecondLoadKeepsItsBytes) {
  ASSERT_TRUE(started_);
  std::string path = WriteEveryKindModel("every_kind.xv1");
  std::vector<std::string> saves;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_TRUE(pm::shell::HandleStartupArgument("-m " + path));
    QApplication::processEvents();
    sModel* m = gp_cm;
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->filename, path.c_str());
    // Both lane pages keep their two lanes, the UDP one its value and its
    // lane without one.
    int lanePages = 0;
    for (int d = 0; d < m->dgrslots; ++d) {
      const sPage* p = m->dgrs[d].page;
      if (!DiagSlotInUse(m->dgrs[d]) || p == nullptr || p->lanes_by_udf == 0) continue;
      SCOPED_TRACE(d);
      ++lanePages;
      int lanes = 0, valued = 0;
      for (int i = 0; i < p->netslots; ++i) {
        const sNet& n = p->nets[i];
        if (!n.inuse || !(n.labflags & kNetLabelSwimLane)) continue;
        ++lanes;
        EXPECT_NE(n.netflags & 0x40, 0) << "net " << i;
        if (n.lane_udi != nullptr && p->lanes_by_udf == 1) {
          EXPECT_EQ(n.lane_udi->val.sel.one, 1);
          EXPECT_EQ(n.lane_udi->val.sel.count, 1);
          ++valued;
        }
      }
      EXPECT_EQ(lanes, 2);
      EXPECT_EQ(p->nnets, 2);
      if (p->lanes_by_udf == 1) {
        EXPECT_EQ(valued, 1);
      }
    }
    EXPECT_EQ(lanePages, 2);
    path = (TempDir() / (round == 0 ? "once.xv1" : "twice.xv1")).string();
    ASSERT_EQ(pm::procdata::SaveModelFile(m, path.c_str(), pm::procdata::kSaveOrdinary, 1), 1);
    saves.push_back(ReadFile(path));
  }
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_TRUE(saves[0] == saves[1]) << "the second load changed what the first gave";
}

// Every page table of the model either is there or counts no records.
void ExpectCountsMatchTables(const sModel* m) {
  for (int d = 0; d < m->dgrslots; ++d) {
    const sPage* p = m->dgrs[d].page;
    if (!DiagSlotInUse(m->dgrs[d]) || p == nullptr) continue;
    SCOPED_TRACE("diagram " + std::to_string(d));
    const std::pair<const void*, std::pair<int, int>> tables[] = {
        {p->notes, {p->notesused, p->noteslots}}, {p->links, {p->nlinks, p->linkslots}},
        {p->hsegs, {p->nhsegs, p->hsegslots}},    {p->vsegs, {p->nvsegs, p->vsegslots}},
        {p->nets, {p->nnets, p->netslots}},       {p->dabs, {p->ndabs, p->dabslots}}};
    for (const auto& [table, counts] : tables) {
      EXPECT_TRUE(counts.first >= 0 && counts.first <= counts.second);
      if (table == nullptr) {
        EXPECT_EQ(counts.first, 0);
        EXPECT_EQ(counts.second, 0);
      }
    }
  }
}

// The model check of the every-kind model reloaded: nothing beyond what the
// generated model holds as built (its "Invoice" arrow drawn to border ends
// off the border, before any save).
void ExpectOnlyTheGeneratedArrowFaults(const sModel* m) {
  for (const pm::procdata::ModelFault& f : pm::procdata::CheckModel(*m)) {
    const bool built = f.kind == pm::procdata::kFaultArrowEnd &&
                       f.object.find("arrow \"Invoice\"") != std::string::npos;
    EXPECT_TRUE(built) << f.object << ": " << f.text;
  }
}

// The every-kind model opened, saved and opened again as the program does
// ("-m"): each time its counts match its tables, and the node tree A0 (a
// page whose file holds no text blocks, whatever its counters said before)
// has no text-block table and counts none. A text block added then on it
// and on the decomposition A0, as the text tool adds one, makes no message;
// saved and read back by the model library's reader, the file differs from
// the one saved before only by the decomposition's new block. The format
// cannot carry a node tree's text blocks: that one is not stored.
TEST_F(ModelFilesWindowTest, AModelOfEveryPageKindReloadedCountsItsTablesAndTakesATextBlockOnA0) {
  ASSERT_TRUE(started_);
  std::string path = WriteEveryKindModel("every_kind.xv1");
  sModel* m = nullptr;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_TRUE(pm::shell::HandleStartupArgument("-m " + path));
    QApplication::processEvents();
    m = gp_cm;
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->filename, path.c_str());
    ExpectCountsMatchTables(m);
    ExpectOnlyTheGeneratedArrowFaults(m);
    path = (TempDir() / (round == 0 ? "reload_once.xv1" : "reload_twice.xv1")).string();
    ASSERT_EQ(pm::procdata::SaveModelFile(m, path.c_str(), pm::procdata::kSaveOrdinary, 1), 1);
  }
  int tree = -1, a0 = -1;
  for (int d = 0; d < m->dgrslots; ++d) {
    const sDiagr& g = m->dgrs[d];
    if (!DiagSlotInUse(g)) continue;
    if (g.kind == kDiagNodeTree && g.meth == kMethIdef0) tree = d;
    // The decomposition of the top box, not one of its FEO pages.
    if (g.kind == kDiagDecomposition && g.meth == kMethIdef0 && g.sub == 0 &&
        g.parent == get_context_dgrid(m))
      a0 = d;
  }
  ASSERT_GE(tree, 0);
  ASSERT_GE(a0, 0);
  EXPECT_EQ(m->dgrs[tree].page->notes, nullptr);
  EXPECT_EQ(m->dgrs[tree].page->notesused, 0);

  const std::size_t shown = (*boxes_)->Calls().size();
  int a0block = -1;
  for (const int d : {tree, a0}) {
    const int t = new_txt(&m->dgrs[d]);
    ASSERT_GE(t, 0) << d;
    if (d == a0) a0block = t;
    sTxt& block = m->dgrs[d].page->notes[t];
    block.text = pm::procdata::DupText(d == tree ? "On the tree" : "On the decomposition");
    block.rect[0] = 40;
    block.rect[1] = 60;
    block.rect[2] = 140;
    block.rect[3] = 90;
    EXPECT_EQ(m->dgrs[d].page->notesused,
              CountSlotsInUse(m->dgrs[d].page->notes, m->dgrs[d].page->noteslots));
  }
  EXPECT_EQ((*boxes_)->Calls().size(), shown) << (*boxes_)->Calls().back().text;
  ExpectCountsMatchTables(m);
  ExpectOnlyTheGeneratedArrowFaults(m);
  const std::string with = (TempDir() / "with_blocks.xv1").string();
  ASSERT_EQ(pm::procdata::SaveModelFile(m, with.c_str(), pm::procdata::kSaveOrdinary, 1), 1);

  std::string error;
  const pm::testing::ModelFields before = pm::testing::ReadModelFields(path, &error);
  ASSERT_FALSE(before.empty()) << error;
  const pm::testing::ModelFields after = pm::testing::ReadModelFields(with, &error);
  ASSERT_FALSE(after.empty()) << error;
  const std::vector<std::string> diffs = pm::testing::FieldDifferences(
      before, after, {{"model\\.filename", "saved under another name"}});
  const std::string block = "dgr[" + std::to_string(a0) + "].note[" + std::to_string(a0block) + "]";
  EXPECT_EQ(diffs, (std::vector<std::string>{
                       block + ".clr: (absent) -> 255",
                       block + ".fnt: (absent) -> " + std::to_string(m->dgrs[a0].page->note_fnt),
                       block + ".inuse: (absent) -> 1",
                       block + ".rect: (absent) -> 40,60,140,90",
                       block + ".text: (absent) -> \"On the decomposition\"",
                   }))
      << "the decomposition's block added, nothing else changed or lost";

  // The file read back by the program: the same counts and rules.
  EXPECT_TRUE(pm::shell::HandleStartupArgument("-m " + with));
  QApplication::processEvents();
  ASSERT_NE(gp_cm, nullptr);
  EXPECT_STREQ(gp_cm->filename, with.c_str());
  ExpectCountsMatchTables(gp_cm);
  ExpectOnlyTheGeneratedArrowFaults(gp_cm);
  EXPECT_EQ((*boxes_)->Calls().size(), shown) << (*boxes_)->Calls().back().text;
}

// A script in its own process (by program id, late-bound) removes an
// activity of the sample's A0 page that has a decomposition, and saves. The
// program opens the file and draws the page: the box is gone with its
// arrows and its IDEF3 decomposition, and every box left shows a live
// activity with its name.
TEST_F(ModelFilesWindowTest, APageAScriptRemovedAnActivityFromIsDrawnWithoutIt) {
  ASSERT_TRUE(started_);
  const std::string path = (TempDir() / "scripted.xv1").string();
  ASSERT_TRUE(pm::samples::WriteSampleModel(path));
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  // The automation server registered as its installer does, the script run
  // beside this program.
  HMODULE server = LoadLibrary("autoapi");
  ASSERT_NE(server, nullptr) << pm::platform::LastLoadError();
  using Entry = HRESULT (*)();
  auto entry = [&](const char* name) {
    auto fn = reinterpret_cast<Entry>(GetProcAddress(server, name));
    return fn ? fn() : CO_E_ERRORINDLL;
  };
  ASSERT_EQ(entry("DllRegisterServer"), S_OK);
  char self[4096] = {};
  ASSERT_GT(GetModuleFileName(nullptr, self, sizeof self), 0u);
  std::string client(self);
  client = client.substr(0, client.rfind('/') + 1) + "autoapi_model_client";
  DWORD status = 99;
  EXPECT_EQ(pm::platform::SpawnProgram(client, {"remove", path, "Take order"}, true, &status),
            ERROR_SUCCESS)
      << client;
  EXPECT_EQ(status, 0u) << "the script stopped at that step";
  EXPECT_EQ(entry("DllUnregisterServer"), S_OK);
  FreeLibrary(server);

  EXPECT_TRUE(pm::shell::HandleStartupArgument("-m " + path));
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  int pages = 0, a0 = -1;
  for (int i = 0; i < m->dgrslots; ++i) {
    if (!DiagSlotInUse(m->dgrs[i]) || m->dgrs[i].kind == kDiagNodeTree) continue;
    ++pages;
    if (m->dgrs[i].kind == kDiagDecomposition && m->dgrs[i].meth == kMethIdef0) a0 = i;
  }
  EXPECT_EQ(pages, 3) << "the IDEF3 decomposition went with its activity";
  ASSERT_GE(a0, 0);
  const sPage& p = *m->dgrs[a0].page;
  std::vector<std::string> shown;
  for (int b = 0; b < p.dabslots; ++b) {
    if (!p.dabs[b].inuse) continue;
    const int act = p.dabs[b].actid;
    ASSERT_TRUE(act >= 0 && act < m->actslots && m->acts[act].inuse) << "box " << b;
    shown.push_back(m->acts[act].name ? m->acts[act].name : "");
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Ship goods", "Bill customer"}));
  CDgrExplorer* tree = frame_->GetDockExplorer()->GetDiagramExplorer();
  ASSERT_NE(tree, nullptr);
  const int item = tree->FindDiagramItem(m, a0);
  ASSERT_GE(item, 0);
  tree->OpenItem(item);
  QApplication::processEvents();
  ASSERT_NE(m->dgrs[a0].hwnd, nullptr);
  frame_->GetWidget()->resize(1600, 1200);
  QApplication::processEvents();
  const QImage shot = frame_->GetWidget()->grab().toImage();
  EXPECT_FALSE(shot.isNull());
  shot.save(QString::fromStdString((TempDir() / "scripted_a0.png").string()));
  if (const char* keep = std::getenv("PM_KEEP_PNG")) shot.save(keep);
  EXPECT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;
}

// A script in its own process tries what the server must refuse (removing
// the context diagram, committing a junction without its kind, pointing a
// box at an id that names nothing), is told each time, then commits and
// saves. The program opens the file and draws every page: all are there,
// and every box shows a live activity.
TEST_F(ModelFilesWindowTest, AfterAScriptsRefusedCallsEveryPageOpensAndIsDrawn) {
  ASSERT_TRUE(started_);
  const std::string path = (TempDir() / "guarded.xv1").string();
  ASSERT_TRUE(pm::samples::WriteSampleModel(path));
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  int pagesBefore = 0;
  {
    std::string file = path;
    sModel* before = pm::procdata::LoadModelFile(file.data(), 0);
    ASSERT_NE(before, nullptr);
    for (int i = 0; i < before->dgrslots; ++i)
      pagesBefore += DiagSlotInUse(before->dgrs[i]) && before->dgrs[i].kind != kDiagNodeTree;
    free_model(before);
    gp_cm = nullptr;
  }
  HMODULE server = LoadLibrary("autoapi");
  ASSERT_NE(server, nullptr) << pm::platform::LastLoadError();
  using Entry = HRESULT (*)();
  auto entry = [&](const char* name) {
    auto fn = reinterpret_cast<Entry>(GetProcAddress(server, name));
    return fn ? fn() : CO_E_ERRORINDLL;
  };
  ASSERT_EQ(entry("DllRegisterServer"), S_OK);
  char self[4096] = {};
  ASSERT_GT(GetModuleFileName(nullptr, self, sizeof self), 0u);
  std::string client(self);
  client = client.substr(0, client.rfind('/') + 1) + "autoapi_model_client";
  DWORD status = 99;
  EXPECT_EQ(pm::platform::SpawnProgram(client, {"guarded", path}, true, &status), ERROR_SUCCESS)
      << client;
  EXPECT_EQ(status, 0u) << "the script stopped at that step";
  EXPECT_EQ(entry("DllUnregisterServer"), S_OK);
  FreeLibrary(server);

  EXPECT_TRUE(pm::shell::HandleStartupArgument("-m " + path));
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr) << "the file opens";
  EXPECT_GE(get_context_dgrid(m), 0);
  CDgrExplorer* tree = frame_->GetDockExplorer()->GetDiagramExplorer();
  ASSERT_NE(tree, nullptr);
  frame_->GetWidget()->resize(1600, 1200);
  int pages = 0;
  for (int d = 0; d < m->dgrslots; ++d) {
    if (!DiagSlotInUse(m->dgrs[d]) || m->dgrs[d].kind == kDiagNodeTree) continue;
    SCOPED_TRACE(d);
    ++pages;
    const sPage& p = *m->dgrs[d].page;
    for (int b = 0; b < p.dabslots; ++b) {
      if (!p.dabs[b].inuse) continue;
      EXPECT_TRUE(p.dabs[b].actid >= 0 && p.dabs[b].actid < m->actslots &&
                  m->acts[p.dabs[b].actid].inuse)
          << "box " << b;
    }
    const int item = tree->FindDiagramItem(m, d);
    ASSERT_GE(item, 0);
    tree->OpenItem(item);
    QApplication::processEvents();
    ASSERT_NE(m->dgrs[d].hwnd, nullptr) << "the page has its window";
    const QImage shot = frame_->GetWidget()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    if (const char* keep = std::getenv("PM_KEEP_PNG"))
      shot.save(QString::fromStdString(std::string(keep) + "." + std::to_string(d) + ".png"));
  }
  EXPECT_EQ(pages, pagesBefore) << "no page was lost";
  EXPECT_TRUE((*boxes_)->Calls().empty()) << (*boxes_)->Calls().front().text;
}

}  // namespace
}  // namespace pm::test
