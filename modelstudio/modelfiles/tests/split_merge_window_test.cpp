// Split Model, Merge Model and the dumps as a user gives them in the
// started program: the commands sent to the diagram window, the split
// options typed with real key events, the confirmation answered OK.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "modelstudio/diagramkinds/diagramkinds_install.h"
#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/window_commands.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/diagramwin/tests/window_test_teardown.h"
#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/modelfiles/core/data_usage_check.h"
#include "modelstudio/modelfiles/core/data_usage_merge.h"
#include "modelstudio/modelfiles/core/model_dumps.h"
#include "modelstudio/modelfiles/core/model_load.h"
#include "modelstudio/modelfiles/model_files_install.h"
#include "modelstudio/modelfiles/split_merge_commands.h"
#include "modelstudio/proppages/core/activity_costs.h"
#include "modelstudio/reports/core/data_usage/usage_check.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "modelstudio/shell/core/new_model.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/startup_dialog.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/segwalk.h"
#include "procdata/geometry/startup.h"
#include "procdata/objectapi/zqid_hash_map.h"
#include "procdata/testing/model_fields.h"
#include "samples/sample_model.h"

namespace pm::test {
namespace {

// Splits an activity's decomposition off into a model of its own and merges it back, by commands
// sent to a diagram window (25520 splits, 25521 merges) while a driver lambda answers each dialog
// with keys. The command takes its box from globals, so SelectBox comes before each one. Small
// tests build their models with NewWindow and Decompose and look at the tables directly; the tests
// derived from this fixture load a rich sample and compare saved files field by field. SendMessage
// returns after the dialog has closed, so results can be checked at once.
class SplitMergeWindowTest : public StartedProgramTest {
 protected:
  pm::modelfiles::DiagramPageWindows windows_;
  SplitMergeWindowTest() {
    CChildFrame::ResetClassState();
    pm::diagramwin::ResetEditState();
    pm::diagramwin::InstallDiagramWindow();
    pm::drawing::InstallDrawingHooks();
    pm::modelfiles::InstallModelFiles();
    pm::diagramwin::SetPageWindowHost(&windows_);
    pm::modelfiles::InstallSplitMerge();
    pm::modelfiles::ResetDumpCounter();
  }
  ~SplitMergeWindowTest() override {
    // The last driver of a test holds references to locals that are gone by now. This one replaces
    // it before the windows close, and turns down a dialog that closing might raise.
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    CloseDiagramWindowsAndModels(frame_, boxes_);
    // The factory and the hosts go only after the windows are closed; windows_ itself is destroyed
    // right after this body.
    pm::shell::SetDiagramViewFactory(nullptr);
    pm::diagramwin::SetPageWindowHost(nullptr);
    pm::diagramwin::SetDiagramWindowHost(nullptr);
    pm::diagramwin::SetModelCommandHost(nullptr);
    pm::modelfiles::ResetDumpCounter();
  }
  static void Key(QWidget* w, int key, const QString& text = QString()) {
    // A null widget, as Widget gives for an id the dialog lacks, ends this helper only. The test
    // carries on with the failure recorded.
    ASSERT_NE(w, nullptr);
    w->setFocus();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
  }
  static QWidget* Widget(QDialog& d, int id) {
    CWnd* item = CWnd::FromOwnWidget(&d)->GetDlgItem(id);
    return item ? item->GetWidget() : nullptr;
  }
  static void Type(QWidget* w, const std::string& text) {
    // An edit field inserts the event's text, not its key code, so one code serves for every
    // character but the blank. "Sub Model" becomes nine presses, eight with Key_A and one with
    // Key_Space.
    for (const char c : text) Key(w, c == ' ' ? Qt::Key_Space : Qt::Key_A, QString(QChar(c)));
  }
  static void Shot(QDialog& d, const char* file) {
    // Without the variable the picture goes to the system's temporary folder, so the save is
    // tested on every run.
    const char* dir = std::getenv("PM_SCREENSHOT_DIR");
    const std::filesystem::path folder =
        dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    EXPECT_TRUE(d.grab().save(QString::fromStdString((folder / file).string())));
  }
  static void Shot(QWidget* w, const char* file) {
    const char* dir = std::getenv("PM_SCREENSHOT_DIR");
    const std::filesystem::path folder =
        dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    EXPECT_TRUE(w->grab().save(QString::fromStdString((folder / file).string())));
  }
  // A new model's context window; its one box shows activity `name`.
  CChildFrame* NewWindow(const char* model, const char* activity) {
    g_extype = 0;
    frame_->CreateNewModel(model);
    QApplication::processEvents();
    auto* f = dynamic_cast<CChildFrame*>(frame_->MDIGetActive());
    if (!f) return nullptr;
    // FirstBox is used as an index straight away: this relies on a new context page having a box
    // in use.
    const int box = FirstBox(f->GetPage());
    sModel* m = f->GetModel();
    const int act = f->GetPage()->dabs[box].actid;
    // The name is written straight into the activity record, without a command or a dialog, so the
    // window is not told of it.
    m->acts[act].name = pm::procdata::DupText(activity);
    return f;
  }
  static int FirstBox(const sPage* p) {
    // A null page ends the loop at once and gives -1, the same result as a page without a box in
    // use.
    for (int b = 0; p && b < p->dabslots; ++b)
      if (p->dabs[b].inuse) return b;
    return -1;
  }
  // A decomposition of the activity with `boxes` boxes, without window.
  static int Decompose(sModel* m, int act, int parent, int boxes) {
    // new_base_diag has no parameter for the parent, so the activity and the diagram above are
    // handed over in these globals and must be set before the call.
    g_parentid = act;
    g_parentdiagid = parent;
    g_extype = 0;
    _sCww* saved = gp_cww;
    // With the current window pointer hidden, the new page is made apart from the window that is
    // open. The pointer is put back directly after the call, as later commands work on that
    // window.
    gp_cww = nullptr;
    const int d = new_base_diag(m, kDiagDecomposition, 0, kMethIdef0);
    gp_cww = saved;
    sPage* p = m->dgrs[d].page;
    // The page's own box table is swapped for a zeroed one of exactly `boxes` entries, and both
    // counts follow. All slots are filled below, so slots and boxes in use agree.
    farzfree(p->dabs);
    p->dabs = static_cast<sDab*>(farzcalloc(static_cast<DWORD>(boxes), sizeof(sDab)));
    p->dabslots = p->ndabs = boxes;
    for (int b = 0; b < boxes; ++b) {
      const int a = new_activ(m);
      m->acts[a].name = pm::procdata::DupText(("Step " + std::to_string(b + 1)).c_str());
      // Each step names the decomposed activity as its parent, in line with the diagram's place in
      // the model.
      m->acts[a].orig = act;
      p->dabs[b].inuse = 1;
      p->dabs[b].actid = a;
      // Boxes are 150 wide with 50 between them: box 0 spans 100 to 250 and box 1 spans 300 to
      // 450.
      p->dabs[b].rect[0] = 100 + 200 * b;
      p->dabs[b].rect[1] = 100;
      p->dabs[b].rect[2] = 250 + 200 * b;
      p->dabs[b].rect[3] = 200;
    }
    return d;
  }
  static int Decompositions(const sModel* m) {
    int n = 0;
    // Slots of removed diagrams stay in the table and are skipped. A cut diagram, whose kind the
    // tests set to -5, is not counted either.
    for (int d = 0; d < m->dgrslots; ++d)
      n += DiagSlotInUse(m->dgrs[d]) && m->dgrs[d].kind == kDiagDecomposition ? 1 : 0;
    return n;
  }
  static int BoxesOf(const sModel* m, int d) {
    int n = 0;
    // This adds up the inuse values themselves, so it is a count as long as a used box holds
    // exactly 1, as Decompose sets it.
    for (int b = 0; b < m->dgrs[d].page->dabslots; ++b) n += m->dgrs[d].page->dabs[b].inuse;
    return n;
  }
  static int DecompositionOf(const sModel* m, int act) {
    // The first match wins: for an activity with several scenarios this is the one in the lowest
    // slot. A result of -1 means the activity is not decomposed, which the tests use to see that a
    // page has left.
    for (int d = 0; d < m->dgrslots; ++d)
      if (DiagSlotInUse(m->dgrs[d]) && m->dgrs[d].kind == kDiagDecomposition &&
          m->dgrs[d].actid == act)
        return d;
    return -1;
  }
  static sModel* ModelNamed(const char* name) {
    // The comparison is exact, case and blanks included, unlike the match of a call arrow's label
    // with a model. Tests can therefore tell "Flow" from "FLOW".
    for (sModel* m = gp_modelhead; m; m = m->next)
      if (m->name && std::string(m->name) == name) return m;
    return nullptr;
  }
  // The vertical segment leaving the activity that runs to the bottom.
  static int CallArrow(const sModel* m, const sPage* p, int act) {
    // An activity may have other vertical segments, so the source alone is not enough;
    // is_call_arrow decides which one counts.
    for (int i = 0; i < p->nvsegs; ++i)
      if (p->vsegs[i].live && p->vsegs[i].src_actid == act && is_call_arrow(m, p, i)) return i;
    return -1;
  }
  void SelectBox(CChildFrame* f, int box) {
    // Activation comes first and its events are run, so that nothing done on activation can
    // overwrite the selection set after it. The command then finds box number `box` in g_editidx.
    f->MDIActivate();
    QApplication::processEvents();
    g_edittype = 0;
    g_editidx = box;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    // Copies the texts, so a later box does not disturb a list already taken.
    for (const auto& c : (*boxes_)->Calls()) out.push_back(c.text);
    return out;
  }
};

TEST_F(SplitMergeWindowTest, ADecompositionSplitsOffUnderItsCallArrowAndMergesBack) {
  ASSERT_TRUE(started_);
  CChildFrame* f = NewWindow("Master", "Assemble");
  ASSERT_NE(f, nullptr);
  sModel* master = f->GetModel();
  const int box = FirstBox(f->GetPage());
  const int act = f->GetPage()->dabs[box].actid;
  // The decomposition hangs under the diagram the window shows, which is why the window's own
  // dgrid is passed as parent.
  Decompose(master, act, f->GetWorkspace()->dgrid, 2);
  ASSERT_EQ(Decompositions(master), 1);

  // Split: the box has no call arrow, so the options ask for the name.
  int shown = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    ++shown;
    QApplication::processEvents();
    Type(Widget(d, IDC_SPLIT_NAME), "Sub Model");
    Shot(d, "split_options.png");
    Key(Widget(d, IDOK), Qt::Key_Space, " ");
  });
  SelectBox(f, box);
  // The driver runs inside this call. When it returns, the options dialog has been filled in and
  // closed, and `shown` tells how often one came up.
  f->SendMessage(WM_COMMAND, 25520, 0);
  QApplication::processEvents();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(Texts().empty()) << Texts().front();
  sModel* sub = ModelNamed("Sub Model");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(Decompositions(master), 0) << "the decomposition left the master";
  // The moved page is found through the new model's context diagram: the activity drawn there must
  // be the one that the page decomposes. A page moved without being tied to it gives -1.
  const int moved = DecompositionOf(sub, sub->dgrs[get_context_dgrid(sub)].actid);
  ASSERT_GE(moved, 0);
  EXPECT_EQ(BoxesOf(sub, moved), 2);
  EXPECT_EQ(sub->dgrs[moved].parent, get_context_dgrid(sub));
  EXPECT_STREQ(sub->acts[sub->dgrs[moved].actid].name, "Assemble");
  EXPECT_NE(sub->acts[sub->dgrs[moved].actid].orig, sub->dgrs[moved].actid)
      << "the top activity is not its own parent";
  // The call arrow runs straight down from the box to the bottom border.
  const sPage* page = f->GetPage();
  // The box had no call arrow before, so one found here was drawn by the split.
  const int call = CallArrow(master, page, act);
  ASSERT_GE(call, 0);
  const sDab& b = page->dabs[box];
  EXPECT_GT(page->vsegs[call].x, b.rect[0]);
  EXPECT_LT(page->vsegs[call].x, b.rect[2]);
  EXPECT_EQ(page->vsegs[call].y1, b.rect[3]);
  // A cell is 5 units high, and the end may lie up to one cell above the last row. A page of 100
  // rows asks for at least 99 * 5 - 5 = 490.
  EXPECT_GE(page->vsegs[call].y2, (page->ycells - 1) * 5 - 5);
  ZQIDHashMap ids(sub);
  EXPECT_EQ(ids.VerifyNoDup_qnids(), 0);

  // Merge: the label differs from the model's name in case and blanks.
  farzfree(sub->name);
  sub->name = pm::procdata::DupText("sub  MODEL");
  // Both counts are taken after the split and before the merge, so they describe the model merged
  // from as the merge finds it.
  const int subDiagrams = sub->ndgrs;
  const int subBoxes = BoxesOf(sub, moved);
  int confirmed = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    ++confirmed;
    QApplication::processEvents();
    Shot(d, "merge_confirm.png");
    Key(Widget(d, IDOK), Qt::Key_Space, " ");
  });
  SelectBox(f, box);
  f->SendMessage(WM_COMMAND, 25521, 0);
  QApplication::processEvents();
  EXPECT_EQ(confirmed, 1);
  EXPECT_TRUE(Texts().empty()) << Texts().front();
  // The activity is read from the box again instead of using `act`: the merge puts a copy of the
  // activity in the box, with a number of its own.
  const int back = DecompositionOf(master, page->dabs[box].actid);
  ASSERT_GE(back, 0);
  EXPECT_EQ(BoxesOf(master, back), 2);
  EXPECT_EQ(master->dgrs[back].parent, f->GetWorkspace()->dgrid);
  EXPECT_LT(CallArrow(master, f->GetPage(), page->dabs[box].actid), 0) << "the call arrow left";
  EXPECT_EQ(sub->ndgrs, subDiagrams) << "the referenced model ends as it was";
  EXPECT_EQ(sub->dgrs[moved].kind, kDiagDecomposition);
  EXPECT_EQ(BoxesOf(sub, moved), subBoxes);
}

// The UDP values of the activities shown on the model's pages, by activity
// and definition name (activity `shown` under the name `as`), and the number
// of activities in use without a name.
struct UdpValues {
  std::map<std::string, std::string> values;
  int unnamed = 0;
};
// Keys join activity and definition name, so two models can be compared although their record
// numbers differ: "Step 1/Count" stands for "11" in the test below. `shown` and `as` let a caller
// give one activity the name it is expected under.
UdpValues ValuesOf(const sModel* m, int shown = -1, const char* as = nullptr) {
  UdpValues out;
  for (int a = 0; a < m->actslots; ++a) {
    const sActiv& act = m->acts[a];
    if (!act.inuse) continue;
    // The replacement name wins over the record's own; a record with no name at all gives an empty
    // string.
    const std::string name = a == shown ? as : act.name ? act.name : "";
    if (name.empty()) {
      // Counted before the page test, so an unnamed activity shows up even when no page draws it,
      // as an orphan left by a split would.
      ++out.unnamed;
      continue;
    }
    bool onPage = false;
    // An activity held only in the dictionary is left out: the comparison is about what the pages
    // show.
    for (int d = 0; d < m->dgrslots && !onPage; ++d)
      onPage = DiagSlotInUse(m->dgrs[d]) && get_dab_of_actid(&m->dgrs[d], a) >= 0;
    if (!onPage) continue;
    for (int i = 0; act.udis && i < act.nudis; ++i) {
      const sIudf& v = act.udis[i];
      // A negative number names no definition and must not index the table.
      if (v.udf < 0) continue;
      const sUdf& d = m->udfs[v.udf];
      std::string text;
      switch (d.type) {
        case XVUdpDataType::kText:
          text = v.val.text ? v.val.text : "";
          break;
        case XVUdpDataType::kInteger:
          text = std::to_string(v.val.ival);
          break;
        case XVUdpDataType::kReal:
          // to_string writes six decimals, so 1.5 becomes "1.500000". Both sides of a comparison
          // pass through it, which makes a text match enough.
          text = std::to_string(v.val.dval);
          break;
        case XVUdpDataType::kTextList:
          // With exactly one member chosen, its position is turned into the member's text, so a
          // list filled in another order still compares equal. Other counts give "?".
          text = v.val.sel.count == 1 ? static_cast<char**>(d.list->vals)[v.val.sel.one] : "?";
          break;
        default:
          text = "type " + std::to_string(d.type);
      }
      out.values[name + "/" + d.name] = text;
    }
  }
  return out;
}

TEST_F(SplitMergeWindowTest, SplitThenMergeKeepsEveryUdpValueAndTheSubModel) {
  ASSERT_TRUE(started_);
  CChildFrame* f = NewWindow("Master", "Assemble");
  ASSERT_NE(f, nullptr);
  sModel* master = f->GetModel();
  const int box = FirstBox(f->GetPage());
  const int act = f->GetPage()->dabs[box].actid;
  const int dec = Decompose(master, act, f->GetWorkspace()->dgrid, 2);
  // insert_udf takes no model and works on the current one, so master has to be current before the
  // definitions are made.
  gp_cm = master;
  const int text = insert_udf(-1, "Owner", XVUdpDataType::kText, 0, nullptr, nullptr, nullptr);
  const int count = insert_udf(-1, "Count", XVUdpDataType::kInteger, 0, nullptr, nullptr, nullptr);
  const int rate = insert_udf(-1, "Rate", XVUdpDataType::kReal, 0, nullptr, nullptr, nullptr);
  // The list starts zeroed and is handed over with the definition; its members are added below
  // through the definition's own pointer.
  auto* list = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
  const int colour = insert_udf(-1, "Colour", XVUdpDataType::kTextList, 0, nullptr, list, nullptr);
  for (const char* member : {"red", "green"}) {
    int index = -1, position = -1;
    put_udf_list_member(master->udfs[colour].list, XVUdpDataType::kTextList,
                        pm::procdata::DupText(member), &index, &position, 0);
  }
  // The activity numbers are taken while the page is still in master; the split moves it away.
  const int steps[] = {master->dgrs[dec].page->dabs[0].actid,
                       master->dgrs[dec].page->dabs[1].actid};
  int n = 0;
  for (int a : {act, steps[0], steps[1]}) {
    // Every value starts from a zeroed record, so nothing of the kind before it stays in val. The
    // parent gets "owner 0", 10, 1.5 and red, the first step "owner 1", 11, 2.5 and green, the
    // second "owner 2", 12, 3.5 and red.
    sIudf v{};
    v.udf = text;
    v.val.text = pm::procdata::DupText(("owner " + std::to_string(n)).c_str());
    add_audf(master, a, &v, 0);
    v = sIudf{};
    v.udf = count;
    v.val.ival = 10 + n;
    add_audf(master, a, &v, 0);
    v = sIudf{};
    v.udf = rate;
    v.val.dval = 1.5 + n;
    add_audf(master, a, &v, 0);
    v = sIudf{};
    v.udf = colour;
    v.val.sel.count = 1;
    v.val.sel.one = static_cast<short>(n % 2);
    add_audf(master, a, &v, 0);
    ++n;
  }
  const sPage* page = f->GetPage();
  const UdpValues before = ValuesOf(master);
  // Three activities with four definitions each. The number also guards the comparisons below,
  // which two empty maps would pass.
  ASSERT_EQ(before.values.size(), 12u);

  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    QApplication::processEvents();
    Type(Widget(d, IDC_SPLIT_NAME), "Sub Model");
    Key(Widget(d, IDOK), Qt::Key_Space, " ");
  });
  SelectBox(f, box);
  f->SendMessage(WM_COMMAND, 25520, 0);
  QApplication::processEvents();
  sModel* sub = ModelNamed("Sub Model");
  ASSERT_NE(sub, nullptr);
  const UdpValues split = ValuesOf(sub);
  // The box's activity and both steps appear on the new model's pages, so all twelve values are
  // expected there.
  EXPECT_EQ(split.values, before.values) << "the moved activities keep their values";
  EXPECT_EQ(split.unnamed, 0) << "no orphan activity in the new model";

  const std::filesystem::path dir = TempDir() / "subdumps";
  std::filesystem::create_directories(dir);
  // The dump's path is built from this setting, so the folder carries its closing slash.
  WriteDefaultSectProfileString("DiagnosticDumpPath", (dir.string() + "/").c_str());
  auto dump = [&] {
    // A dump writes a new file and raises a message box, for which an answer is given before each
    // call. The file is then read back by the path that dump_file_path reports.
    pm::modelfiles::dump_dictionary_tables(sub);
    std::ifstream in(pm::modelfiles::dump_file_path(0));
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  (*boxes_)->Answer(IDOK);
  const std::string subBefore = dump();
  ASSERT_FALSE(subBefore.empty());
  // Counted after the first dump, whose own box must not be taken for one of the merge.
  const std::size_t shownBoxes = (*boxes_)->Calls().size();
  const DWORD subFlags = sub->mflags;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    QApplication::processEvents();
    Key(Widget(d, IDOK), Qt::Key_Space, " ");
  });
  SelectBox(f, box);
  f->SendMessage(WM_COMMAND, 25521, 0);
  QApplication::processEvents();
  EXPECT_EQ((*boxes_)->Calls().size(), shownBoxes) << Texts().back();
  // The box shows the merged copy of the activity (named apart from the
  // context diagram's own record).
  const UdpValues merged = ValuesOf(master, page->dabs[box].actid, "Assemble");
  // Activity numbers may differ after the round trip, which is why the maps are keyed by name and
  // not by index.
  EXPECT_EQ(merged.values, before.values) << "split then merge gives every value back";
  EXPECT_EQ(merged.unnamed, 0);
  EXPECT_EQ(sub->mflags, subFlags);
  (*boxes_)->Answer(IDOK);
  // The dump covers the dictionary tables as text, so a change there is caught even where ValuesOf
  // does not look.
  EXPECT_EQ(dump(), subBefore) << "the model merged from is unchanged";
  EXPECT_EQ(ValuesOf(sub).values, split.values);
}

// Two pages decompose the same activity and differ in their sequence number; both have to go with
// the split. Merge control is switched on first, to see which flags each model ends with.
TEST_F(SplitMergeWindowTest, AnIdef3SplitMovesEveryScenarioUnderMergeControl) {
  ASSERT_TRUE(started_);
  CChildFrame* f = NewWindow("Master", "Assemble");
  ASSERT_NE(f, nullptr);
  sModel* master = f->GetModel();
  const int box = FirstBox(f->GetPage());
  const int act = f->GetPage()->dabs[box].actid;
  for (int scenario = 1; scenario <= 2; ++scenario) {
    const int d = Decompose(master, act, f->GetWorkspace()->dgrid, 1);
    // Decompose makes IDEF0 pages, so method and sequence number are changed afterwards to turn
    // them into scenarios 1 and 2.
    master->dgrs[d].meth = kMethIdef3;
    master->dgrs[d].page->seq = scenario;
  }
  master->mflags |= kModelMergeControl;
  const int marked = new_icom(master);
  master->icoms[marked].name = pm::procdata::DupText("FLOW");
  master->icoms[marked].inuse |= 0x20;  // a merge mark of an earlier split
  // Taken after FLOW was added. A split that made a second arrow for the typed "Flow" would raise
  // the count by one.
  const int arrows = master->nicoms;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    QApplication::processEvents();
    Type(Widget(d, IDC_SPLIT_NAME), "Flow");
    Key(Widget(d, IDOK), Qt::Key_Space, " ");
  });
  SelectBox(f, box);
  f->SendMessage(WM_COMMAND, 25520, 0);
  QApplication::processEvents();
  EXPECT_TRUE(Texts().empty()) << Texts().front();
  EXPECT_EQ(master->nicoms, arrows) << "the typed name found FLOW ignoring case";
  sModel* flow = ModelNamed("FLOW");
  ASSERT_NE(flow, nullptr) << "the model takes the call arrow's name";
  EXPECT_EQ(flow->dgrs[get_context_dgrid(flow)].meth, kMethIdef0)
      << "IDEF3 on an IDEF0 page gives an IDEF0 model";
  int scenarios = 0;
  for (int d = 0; d < flow->dgrslots; ++d)
    if (DiagSlotInUse(flow->dgrs[d]) && flow->dgrs[d].meth == kMethIdef3) {
      ++scenarios;
      EXPECT_EQ(flow->dgrs[d].kind, kDiagDecomposition);
      EXPECT_EQ(flow->dgrs[d].parent, get_context_dgrid(flow));
    }
  EXPECT_EQ(scenarios, 2);
  EXPECT_EQ(Decompositions(master), 0);
  EXPECT_NE(master->mflags & kModelMergeMaster, 0u);
  // Comparing the masked flags with both bits demands both; a test for non-zero would accept
  // either alone.
  EXPECT_EQ(flow->mflags & (kModelMergeControl | kModelMergeSub),
            kModelMergeControl | kModelMergeSub);
  EXPECT_EQ(master->icoms[marked].inuse & 0x20, 0) << "the marks were cleared first";
}

TEST_F(SplitMergeWindowTest, EachRefusalOfMergeShowsItsTextAndChangesNothing) {
  ASSERT_TRUE(started_);
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    QApplication::processEvents();
    // The same driver serves the split options and other dialogs. A dialog without the name field
    // gives a null widget, and only OK is pressed.
    if (Widget(d, IDC_SPLIT_NAME)) Type(Widget(d, IDC_SPLIT_NAME), "Other");
    Key(Widget(d, IDOK), Qt::Key_Space, " ");
  });
  // A master whose box gets a call arrow "Other" by a split of its
  // undecomposed activity (the new model "Other" has only its context).
  CChildFrame* f = NewWindow("Master", "Assemble");
  ASSERT_NE(f, nullptr);
  sModel* master = f->GetModel();
  const int box = FirstBox(f->GetPage());
  SelectBox(f, box);
  f->SendMessage(WM_COMMAND, 25520, 0);
  QApplication::processEvents();
  sModel* other = ModelNamed("Other");
  ASSERT_NE(other, nullptr);
  // The activity was not decomposed, so there was nothing to move. The call arrow and the new
  // model exist all the same, which is the starting point for the refusals.
  EXPECT_EQ(Decompositions(other), 0) << "only the context diagram";
  EXPECT_EQ(BoxesOf(other, get_context_dgrid(other)), 1);
  const int otherContext = get_context_dgrid(other);
  const int otherAct = other->dgrs[otherContext].actid;
  struct Case {
    const char* name;
    std::function<void()> setUp;
    const char* text;
  };
  const int act = f->GetPage()->dabs[box].actid;
  int elsewhere = -1;
  // The order matters, since each case builds on what the one before left behind. From the second
  // case on no page decomposes the context activity, yet the later cases expect other texts: the
  // cut page, the name and the model lookup are therefore tested before the search for a
  // decomposition. Moving a case changes which refusal comes first.
  const Case cases[] = {
      {"no decomposition at all", [] {},
       "The model that matches the Call Arrow has no decompositions."},
      {"decompositions, none of the context activity",
       [&] { elsewhere = Decompose(other, new_activ(other), otherContext, 1); },
       "The model that matches the Call Arrow has no decompositions."},
      {"a cut page", [&] { other->dgrs[elsewhere].kind = -5; },
       "The source model contains a cut diagram which must be pasted before the model can be "
       "merged."},
      {"names differ",
       [&] {
         // The cut mark is taken back, so that the case reaches the comparison of names.
         other->dgrs[elsewhere].kind = kDiagDecomposition;
         farzfree(other->acts[otherAct].name);
         other->acts[otherAct].name = pm::procdata::DupText("Weld");
       },
       "Activity names do not match."},
      {"no model of the name",
       [&] {
         // With the model renamed, the label "Other" finds nothing. The activity names still
         // differ, but that is not reached.
         farzfree(other->name);
         other->name = pm::procdata::DupText("Elsewhere");
       },
       "No model loaded that matches Call Arrow label."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp();
    const int diagrams = master->ndgrs;
    // Boxes add up over the cases, so the check is for one more than before and not for a total.
    const std::size_t asked = (*boxes_)->Calls().size();
    SelectBox(f, box);
    f->SendMessage(WM_COMMAND, 25521, 0);
    QApplication::processEvents();
    ASSERT_EQ((*boxes_)->Calls().size(), asked + 1);
    EXPECT_EQ((*boxes_)->Calls().back().text, c.text);
    EXPECT_EQ(master->ndgrs, diagrams);
    EXPECT_GE(CallArrow(master, f->GetPage(), act), 0) << "the call arrow stays";
  }
  // A decomposed activity and a box without call arrow.
  Decompose(master, act, f->GetWorkspace()->dgrid, 1);
  // The renamed model still matches no label, yet the text is about the decomposition: the state
  // of the box is looked at before a model is sought.
  SelectBox(f, box);
  f->SendMessage(WM_COMMAND, 25521, 0);
  EXPECT_EQ((*boxes_)->Calls().back().text, "Cannot merge into decomposed activity.");
  CChildFrame* plain = NewWindow("Plain", "Weld");
  ASSERT_NE(plain, nullptr);
  // This box was never split, so it has no call arrow whose label could name a model.
  SelectBox(plain, FirstBox(plain->GetPage()));
  plain->SendMessage(WM_COMMAND, 25521, 0);
  EXPECT_EQ((*boxes_)->Calls().back().text, "No Call Arrow connected to Activity.");
}

TEST_F(SplitMergeWindowTest, SplitStopsOnACutDiagramAndOnAnFeoPageWithoutDecomposition) {
  ASSERT_TRUE(started_);
  int shown = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    ++shown;
    QApplication::processEvents();
    if (Widget(d, IDC_SPLIT_NAME)) Type(Widget(d, IDC_SPLIT_NAME), "New");
    Key(Widget(d, IDOK), Qt::Key_Space, " ");
  });
  CChildFrame* f = NewWindow("Orders", "Assemble");
  ASSERT_NE(f, nullptr);
  sModel* m = f->GetModel();
  const int box = FirstBox(f->GetPage());
  const int act = f->GetPage()->dabs[box].actid;
  const int cut = Decompose(m, act, f->GetWorkspace()->dgrid, 1);
  // The cut page belongs to the very activity to be split. The refusal has to come before the
  // options dialog, hence the check that `shown` is still 0.
  m->dgrs[cut].kind = -5;
  SelectBox(f, box);
  f->SendMessage(WM_COMMAND, 25520, 0);
  ASSERT_FALSE(Texts().empty());
  EXPECT_EQ(Texts().back(),
            "The model contains a cut diagram which must be pasted before it can be split.");
  EXPECT_EQ(shown, 0);
  m->dgrs[cut].kind = kDiagDecomposition;
  // The page stays in the model but now decomposes a fresh activity. The box is left without one
  // while Decompositions still gives 1, the value checked at the end.
  m->dgrs[cut].actid = new_activ(m);  // the box keeps no decomposition
  // The context diagram shown as an FEO diagram: nothing to move.
  sDiagr& here = m->dgrs[f->GetWorkspace()->dgrid];
  here.sub = 1;
  int models = 0;
  // The list is counted before and after, because a refused split shows no name to search for: a
  // model created under whatever name would raise the count.
  for (sModel* it = gp_modelhead; it; it = it->next) ++models;
  SelectBox(f, box);
  f->SendMessage(WM_COMMAND, 25520, 0);
  // The mark was set only for this command and is taken off, so the diagram is a plain context
  // diagram again when the windows close.
  here.sub = 0;
  int after = 0;
  for (sModel* it = gp_modelhead; it; it = it->next) ++after;
  EXPECT_EQ(after, models) << "no new model";
  EXPECT_EQ(Decompositions(m), 1);
}

TEST_F(SplitMergeWindowTest, TheChangeReportShowsInTheReportDialog) {
  ASSERT_TRUE(started_);
  CChildFrame* f = NewWindow("Master", "Assemble");
  ASSERT_NE(f, nullptr);
  sModel* master = f->GetModel();
  const int order = new_icom(master);
  master->icoms[order].name = pm::procdata::DupText("Order");
  int existed = 0;
  const int customer = new_ent(master, "Customer", 0, &existed, 0, -1);
  const int invoice = new_ent(master, "Invoice", 0, &existed, 0, -1);
  // Two rows tie the arrow "Order" to one entity each. The results are row numbers, which the
  // reports below pass on.
  const int rows[] = {add_arrow_assoc(master, 0, order, customer, -1, nullptr, 1, 0, 0),
                      add_arrow_assoc(master, 0, order, invoice, -1, nullptr, 1, 0, 0)};
  int shown = 0;
  std::string caption;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    ++shown;
    QApplication::processEvents();
    caption = d.windowTitle().toStdString();
    Shot(d, "change_report.png");
    // The report only informs, so it is closed by rejecting it, once caption and picture have been
    // taken.
    d.reject();
  });
  sModel* sub = pm::shell::CreateNewModel("Sub");
  ASSERT_NE(sub, nullptr);
  pm::modelfiles::report_assoc_change(sub, -3, 4);
  pm::modelfiles::report_assoc_change(master, rows[0], 0);
  pm::modelfiles::report_assoc_change(master, rows[1], 1);
  // The three changes, from two models, are gathered first. Only this call opens the dialog, so it
  // must appear once and not three times.
  pm::modelfiles::show_assoc_change_report();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(caption, "Data Association Change Report");
}

TEST_F(SplitMergeWindowTest, ANewFeoWindowShowsACopyOfItsSourcePage) {
  ASSERT_TRUE(started_);
  CChildFrame* f = NewWindow("Orders", "Assemble");
  ASSERT_NE(f, nullptr);
  sModel* m = f->GetModel();
  const int source = f->GetWorkspace()->dgrid;
  const int diagrams = m->ndgrs;
  // The new-diagram state of an FEO copy, as the New Diagram dialog sets it.
  g_newdiagtype = kDiagContext;
  // Opening a window takes no arguments; type, title and source page travel in these globals, all
  // of which must be set before Open is called.
  g_newdiagfeoflg = 1;
  farzfree(gs_newdiagname);
  gs_newdiagname = pm::procdata::DupText("Assemble FEO");
  g_copyidx = source;
  g_loadflg = 0;
  CXVContextWnd* w = CXVContextWnd::Open();
  // Source number and FEO flag are reset at once, so that a diagram opened later does not become a
  // copy too.
  g_copyidx = -1;
  g_newdiagfeoflg = 0;
  QApplication::processEvents();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(m->ndgrs, diagrams + 1);
  const int copy = w->GetWorkspace()->dgrid;
  ASSERT_NE(copy, source);
  // The reference is taken after Open has added the diagram, so it refers to the table in its
  // present state.
  const sDiagr& c = m->dgrs[copy];
  EXPECT_EQ(w->GetPage(), c.page) << "the window shows the copy";
  // The copy has a page of its own, so changing one drawing leaves the other alone, while both
  // boxes name the same activity, as the last check shows.
  EXPECT_NE(c.page, m->dgrs[source].page);
  EXPECT_NE(c.sub, 0);
  EXPECT_STREQ(c.title, "Assemble FEO");
  const int box = FirstBox(c.page);
  ASSERT_GE(box, 0);
  EXPECT_EQ(c.page->dabs[box].actid, m->dgrs[source].page->dabs[FirstBox(f->GetPage())].actid);
}

TEST_F(SplitMergeWindowTest, ADumpKeyWritesItsFileAndSaysWhere) {
  ASSERT_TRUE(started_);
  const std::filesystem::path dir = TempDir() / "dumps";
  std::filesystem::create_directories(dir);
  // The setting must be in place before the commands are sent. The constructor resets the dump
  // counter, which is why the two files are numbered 1 and 2.
  WriteDefaultSectProfileString("DiagnosticDumpPath", (dir.string() + "/").c_str());
  CChildFrame* f = NewWindow("Orders", "Assemble");
  ASSERT_NE(f, nullptr);
  f->SendMessage(WM_COMMAND, 25732, 0);
  f->SendMessage(WM_COMMAND, 25734, 0);
  QApplication::processEvents();
  const std::string diagram = ReadFile(dir / "xvd1.txt");
  // rfind with position 0 matches only at the start, so the heading has to be the first thing in
  // the file.
  EXPECT_EQ(diagram.rfind("Model: Orders\r\n", 0), 0u);
  EXPECT_NE(diagram.find("        Activity = Assemble\r\n"), std::string::npos);
  EXPECT_NE(ReadFile(dir / "xvd2.txt").find("        Activity = Assemble\r\n"), std::string::npos);
  const auto texts = Texts();
  // One box for each dump, in the order of the commands, so the second text names the second file.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], dir.string() + "/xvd2.txt");
}

// The rich sample's "Receive order" split off by its box's Split Model and
// merged back by Merge Model on the call arrow, as a user gives both, with
// "Copy entire dictionaries" and, when asked, "Enable Merge/Overwrite
// Option" checked. The model files are compared field by field as the
// model library reads them: the model after the merge holds what it held
// before the split, data usage included; the model merged from is saved
// unchanged; the split leaves every page it does not move as it was; the
// new model's A-0 shows the box as it stood, with its arrows.
//
// What the round trip cannot carry: nothing. The model before the split is
// taken as the program holds it once its windows are open, since an open
// page sizes its arrow labels to their texts, which the file written by the
// sample maker does not have.
// What a split and a merge back renew, with the reason.
std::vector<pm::testing::FieldAllowance> Renewed(bool mergeControl) {
  // Each entry has a pattern for the field and a reason; where a third text follows, only that
  // change is accepted. The file name may change in any way, the tvid only in the one described.
  std::vector<pm::testing::FieldAllowance> list = {
      {R"(model\.filename)", "each save names its own file"},
      {R"((ent|att)<.*>\.tvid)",
       "the merge gives the entities and attributes that are this model's own (pending, not "
       "from a data model) a new, empty data-model id",
       R"(\(none\) -> \{0{8}-0{4}-0{4}-0{4}-0{12}\} \+ 0{8})"}};
  // 0x40 and 0x80 are 64 and 128, together the 192 of the accepted change. The entry is added only
  // under merge control, so a plain round trip that alters the flags still fails.
  if (mergeControl)
    list.push_back({R"(model\.mflags)",
                    "a split under merge control makes the model split from the merge master "
                    "(0x40 merge control, 0x80 master), and it stays one after the merge",
                    "0 -> 192"});
  return list;
}

// Plays the whole round trip on the rich sample with the hosts that the program's start-up
// installs. The hosts are global, so the constructor remembers the three in force, before a test
// body replaces them, and the destructor puts them back. That runs before the base class
// destructor, so the windows close with the earlier hosts in place and arrowCheck_ is no longer
// referred to.
class RichSampleRoundTrip : public SplitMergeWindowTest {
 protected:
  RichSampleRoundTrip()
      : check_(&pm::modelfiles::CurrentDataUsageCheck()),
        costs_(&pm::proppages::CurrentCostHost()),
        layout_(&pm::shell::CurrentNodeTreeLayoutHost()) {}
  ~RichSampleRoundTrip() override {
    pm::modelfiles::SetDataUsageCheck(check_);
    pm::proppages::SetCostHost(costs_);
    pm::shell::SetNodeTreeLayoutHost(layout_);
  }
  // The reports' check against arrows, as the program installs it.
  struct ArrowUsageCheck : pm::modelfiles::DataUsageCheck {
    bool refreshDataUsage(sModel* model) override {
      validate_usage_against_arrows(model);
      return true;
    }
  };
  pm::modelfiles::DataUsageCheck* const check_;
  ArrowUsageCheck arrowCheck_;
  pm::proppages::CostHost* const costs_;
  pm::shell::NodeTreeLayoutHost* const layout_;

  static std::string Save(sModel* m, const char* name) {
    const std::string path = (TempDir() / name).string();
    // Saved as a copy, so the open model can go on being used. A failed save is recorded and the
    // path returned anyway; reading that file then fails in turn.
    EXPECT_EQ(pm::procdata::SaveModelFile(m, path.c_str(), pm::procdata::kSaveCopy, 1), 1);
    return path;
  }

  // Five files are saved on the way: master before the split, after it and after the merge, and
  // the new model before and after the merge. All comparisons at the end are made between these,
  // so each save has to stay at its step. A failed ASSERT ends this function, not just one
  // comparison.
  void SplitAndMergeBack(bool mergeControl) {
    ASSERT_TRUE(started_);
    // The costs, the diagram kinds' calls and the data usage check, as the
    // program's start-up installs them.
    pm::exchange::InstallCosting();
    pm::diagramkinds::InstallDiagramKinds();
    pm::modelfiles::SetDataUsageCheck(&arrowCheck_);
    const std::string original = (TempDir() / "rich.xv1").string();
    ASSERT_TRUE(pm::samples::WriteRichSampleModel(original));
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    g_cww = gp_cww = nullptr;
    ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + original));
    QApplication::processEvents();
    sModel* master = gp_cm;
    ASSERT_NE(master, nullptr);
    // The decomposition of the context activity is the page that holds the box to be split.
    const int a0 = DecompositionOf(master, master->dgrs[get_context_dgrid(master)].actid);
    ASSERT_GE(a0, 0);
    // The organization chart open, and one of its boxes dragged aside: a
    // page laid out by the user that the split has no business with.
    for (int d = 0; d < master->dgrslots; ++d) {
      sDiagr& dg = master->dgrs[d];
      if (!DiagSlotInUse(dg) || dg.kind != kDiagNodeTree) continue;
      pm::modelfiles::OpenDiagramWindowOf(master, d);
      QApplication::processEvents();
      ASSERT_NE(dg.page->ntree, nullptr);
      ASSERT_GE(dg.page->ntree->nboxes, 2);
      // Entries 0 and 2 are the left and right edge. Moving both by 40 shifts the box sideways and
      // keeps its width.
      for (int k : {0, 2}) dg.page->ntree->boxes[1].rect[k] += 40;
    }
    // Opened before the first save, because opening a page changes its arrow labels; opened later,
    // that change would look like one made by the split.
    pm::modelfiles::OpenDiagramWindowOf(master, a0);
    QApplication::processEvents();
    CChildFrame* f = CChildFrame::FromDiagramHwnd(master->dgrs[a0].hwnd);
    ASSERT_NE(f, nullptr);
    int box = -1;
    for (int b = 0; b < f->GetPage()->dabslots && box < 0; ++b)
      if (f->GetPage()->dabs[b].inuse &&
          std::string(master->acts[f->GetPage()->dabs[b].actid].name) == "Receive order")
        box = b;
    ASSERT_GE(box, 0);
    // The box coloured, as Color... on its menu leaves it.
    ASSERT_GT(master->npal, 5);
    sDab& coloured = f->GetPage()->dabs[box];
    coloured.bkclr = 5;
    coloured.txtclr = 0;
    coloured.titleclr = 0;
    // Kept by value: the box itself is altered by split and merge, and the colours are needed
    // later to judge the new model's page.
    const sDab looks = coloured;
    const std::string unsplit = Save(master, "unsplit.xv1");
    InvalidateRect(f->DiagramHwnd(), nullptr, TRUE);
    QApplication::processEvents();
    Shot(f->GetWidget(), "unsplit_a0.png");

    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      QApplication::processEvents();
      Type(Widget(d, IDC_SPLIT_NAME), "Receiving");
      for (const int id : {IDC_SPLIT_COPY_DICTIONARIES, IDC_SPLIT_MERGE_OPTION}) {
        auto* check = qobject_cast<QAbstractButton*>(Widget(d, id));
        ASSERT_NE(check, nullptr);
        const bool wanted = id == IDC_SPLIT_COPY_DICTIONARIES || mergeControl;
        // Space flips a check box, so it is pressed only when the state is not yet the wanted one.
        // An option that the dialog offers already ticked would otherwise be switched off.
        if (check->isChecked() != wanted) Key(check, Qt::Key_Space, " ");
        EXPECT_EQ(check->isChecked(), wanted);
      }
      Key(Widget(d, IDOK), Qt::Key_Space, " ");
    });
    SelectBox(f, box);
    f->SendMessage(WM_COMMAND, 25520, 0);
    QApplication::processEvents();
    EXPECT_TRUE(Texts().empty()) << Texts().front();
    sModel* sub = ModelNamed("Receiving");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ((master->mflags & kModelMergeMaster) != 0, mergeControl);
    if (mergeControl) {
      // The model merged from holds a row that the data usage check would
      // drop (the arrow does not reach the activity there): only read by
      // the merge, it keeps it.
      const int shipment = find_icom_by_name(sub, "Shipment", 0);
      int customer = -1;
      for (int e = 0; e < sub->entslots && customer < 0; ++e)
        if (SlotInUse(sub->ents[e]) && std::string(sub->ents[e].name) == "Customer") customer = e;
      ASSERT_GE(shipment, 0);
      ASSERT_GE(customer, 0);
      // Room for one more row is made first, since the next statement writes at index ncruds and
      // only then counts it.
      extend_crud_table(sub);
      sub->cruds[sub->ncruds++] =
          sCrud{shipment, sub->dgrs[get_context_dgrid(sub)].actid, customer, 0x08, 'I'};
    }
    const std::string split = Save(master, "split.xv1");
    // Saved with the added row in it, so the comparison after the merge also shows whether that
    // row survived.
    const std::string subBefore = Save(sub, "sub_before.xv1");
    CChildFrame* a = CChildFrame::FromDiagramHwnd(sub->dgrs[get_context_dgrid(sub)].hwnd);
    ASSERT_NE(a, nullptr);
    a->MDIActivate();
    QApplication::processEvents();
    Shot(a->GetWidget(), mergeControl ? "split_a-0_merge_control.png" : "split_a-0.png");

    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      QApplication::processEvents();
      Key(Widget(d, IDOK), Qt::Key_Space, " ");
    });
    SelectBox(f, box);
    f->SendMessage(WM_COMMAND, 25521, 0);
    QApplication::processEvents();
    EXPECT_TRUE(Texts().empty()) << Texts().front();
    const std::string merged = Save(master, "merged.xv1");
    const std::string subAfter = Save(sub, "sub_after.xv1");

    // Every field of the files, records keyed by name: the merge packs and
    // refills the tables.
    const auto fields = [](const std::string& path) {
      std::string error;
      auto out = pm::testing::ReadModelFields(path, &error, pm::testing::RecordKeys::kByName);
      EXPECT_FALSE(out.empty()) << error;
      return out;
    };
    const auto differences = [&](const pm::testing::ModelFields& a,
                                 const pm::testing::ModelFields& b) {
      return pm::testing::FieldDifferences(a, b, Renewed(mergeControl));
    };
    const auto before = fields(unsplit);
    ASSERT_FALSE(before.empty());
    const std::string order = "crud(icom<Order>,act<Receive order>)";
    const std::string orderNumber = "irun(icom<Order>,act<Receive order>)";
    // These rows must exist at the start. If they were absent both before and after, the
    // comparison would find no difference and prove nothing about data usage.
    ASSERT_EQ(before.count(order + ".key3"), 1u);
    EXPECT_EQ(before.at(order + ".key3"), "ent<Order>");
    ASSERT_EQ(before.count(orderNumber + ".key3"), 1u);
    EXPECT_EQ(before.at(orderNumber + ".key3"), "att<Order.Order number>");
    // What cannot come back: under merge control the split runs the data
    // usage check on the model split from first, which drops the row of an
    // arrow that does not reach its activity, as the check does when a
    // user runs it.
    const std::string checked = "crud(icom<Shipment>,act<Receive order>)";
    // Only the loss of this one row is excused: the text must begin with its key and end in
    // absence. A changed value in the row, or a loss without merge control, still counts as a
    // failure.
    const auto dropped = [&](const std::string& d) {
      return mergeControl && d.rfind(checked + ".", 0) == 0 &&
             d.find("-> (absent)") != std::string::npos;
    };
    for (const auto& d : differences(before, fields(merged)))
      if (!dropped(d)) ADD_FAILURE() << "merged: " << d;
    // No exception for dropped rows is made here: the model merged from must keep even the row
    // that the check would remove.
    const auto fromBefore = fields(subBefore);
    for (const auto& d : differences(fromBefore, fields(subAfter)))
      ADD_FAILURE() << "merged from: " << d;

    // The split took the IDEF3 page away, left its activities in the
    // dictionary and drew the call arrow; nothing else changed.
    const std::string moved = "dgr<1/2/0 of act<Receive order>>";
    // The whole text has to match, so only an activity going from box type 3 to 0 is let through,
    // whatever its name.
    static const std::regex nowInDictionary(R"(act<[^>]*>\.boxtype: 3 -> 0)");
    const auto afterSplit = fields(split);
    const auto count = [](const pm::testing::ModelFields& f, const char* what) {
      const auto it = f.find(std::string("model.count.") + what);
      // A missing count gives -1 rather than an exception, so the comparison fails with its own
      // message.
      return it != f.end() ? std::stoi(it->second) : -1;
    };
    EXPECT_EQ(count(afterSplit, "dgrs"), count(before, "dgrs") - 1) << "the IDEF3 page went";
    EXPECT_EQ(count(afterSplit, "icoms"), count(before, "icoms") + 1) << "the call arrow came";
    for (const auto& d : differences(before, afterSplit)) {
      // Five kinds of difference are expected: fields of the moved page, texts that mention the
      // new model's name, box types reset to 0 and the two counts. The counts are excused here
      // because their exact change was checked just above.
      const bool expected = d.rfind(moved, 0) == 0 || d.find("Receiving") != std::string::npos ||
                            std::regex_match(d, nowInDictionary) ||
                            d.rfind("model.count.dgrs: ", 0) == 0 ||
                            d.rfind("model.count.icoms: ", 0) == 0;
      EXPECT_TRUE(expected || dropped(d)) << "split: " << d;
    }

    // The A-0 of the new model: the box as it stood, its input and output
    // from and to the border, the data usage of its activity with them.
    const std::string context = "dgr<0/0/0 of act<Receive order>>";
    // With text 0, background 5 and title 0 the text looked for is "colours 0,5,0", the form in
    // which the field reader gives a box's style.
    const std::string colours = "colours " + std::to_string(looks.txtclr) + "," +
                                std::to_string(looks.bkclr) + "," + std::to_string(looks.titleclr);
    const auto shown = fromBefore.find(context + ".box<act<Receive order>>.style");
    ASSERT_NE(shown, fromBefore.end());
    EXPECT_NE(shown->second.find(colours), std::string::npos) << shown->second;
    // -1 stands for the border: before the activity it is where an input comes from, after it
    // where an output goes.
    EXPECT_EQ(fromBefore.count(context + ".hseg<net<icom<Order>> -1,act<Receive order>>"), 1u);
    EXPECT_EQ(fromBefore.count(context + ".hseg<net<icom<Confirmed order>> act<Receive order>,-1>"),
              1u);
    EXPECT_EQ(fromBefore.at("crud(icom<Order>,act<Receive order>).key3"), "ent<Order>");
    EXPECT_EQ(fromBefore.at("crud(icom<Confirmed order>,act<Receive order>).key3"), "ent<Order>");
    EXPECT_EQ(fromBefore.at("irun(icom<Order>,act<Receive order>).key3"),
              "att<Order.Order number>");
  }
};

// The rich sample's "Pick goods", whose data flow page shows none of the
// box's arrows at its border, split off and merged back: the model after
// the merge is the model before the split, field by field, the arrow ends
// at the box with the marks they had (no tunnel marks given to the arrows
// the page does not show). What the round trip cannot carry: what
// Renewed(false) names, and a previous sibling that names an activity
// outside the moved page (the sample gives "Find stock" the index of
// "Receive order" there): the split-off model holds no such activity to
// name, so the copy back has none.
TEST_F(RichSampleRoundTrip, ADataFlowPageSplitAndMergedBackLeavesTheBoxArrowsAsTheyWere) {
  ASSERT_TRUE(started_);
  pm::exchange::InstallCosting();
  pm::diagramkinds::InstallDiagramKinds();
  pm::modelfiles::SetDataUsageCheck(&arrowCheck_);
  const std::string original = (TempDir() / "rich_flow.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(original));
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + original));
  QApplication::processEvents();
  sModel* master = gp_cm;
  ASSERT_NE(master, nullptr);
  const int a0 = DecompositionOf(master, master->dgrs[get_context_dgrid(master)].actid);
  ASSERT_GE(a0, 0);
  pm::modelfiles::OpenDiagramWindowOf(master, a0);
  QApplication::processEvents();
  CChildFrame* f = CChildFrame::FromDiagramHwnd(master->dgrs[a0].hwnd);
  ASSERT_NE(f, nullptr);
  int box = -1;
  for (int b = 0; b < f->GetPage()->dabslots && box < 0; ++b)
    if (f->GetPage()->dabs[b].inuse &&
        std::string(master->acts[f->GetPage()->dabs[b].actid].name) == "Pick goods")
      box = b;
  ASSERT_GE(box, 0);
  const int act = f->GetPage()->dabs[box].actid;
  ASSERT_GE(DecompositionOf(master, act), 0);
  // The case depends on this being a data flow page, so a changed sample is noticed here and not
  // as a puzzling difference later.
  EXPECT_EQ(master->dgrs[DecompositionOf(master, act)].meth, kMethDfd);
  const std::string unsplit = Save(master, "flow_unsplit.xv1");

  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    QApplication::processEvents();
    Type(Widget(d, IDC_SPLIT_NAME), "Picking");
    Key(Widget(d, IDOK), Qt::Key_Space, " ");
  });
  SelectBox(f, box);
  f->SendMessage(WM_COMMAND, 25520, 0);
  QApplication::processEvents();
  EXPECT_TRUE(Texts().empty()) << Texts().front();
  ASSERT_NE(ModelNamed("Picking"), nullptr);
  // The split leaves the box its activity, so the number still applies here. After the merge it is
  // read from the box again, since a copy takes its place.
  ASSERT_EQ(DecompositionOf(master, act), -1) << "the page moved";

  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    QApplication::processEvents();
    Key(Widget(d, IDOK), Qt::Key_Space, " ");
  });
  SelectBox(f, box);
  f->SendMessage(WM_COMMAND, 25521, 0);
  QApplication::processEvents();
  EXPECT_TRUE(Texts().empty()) << Texts().front();
  ASSERT_GE(DecompositionOf(master, f->GetPage()->dabs[box].actid), 0) << "the page is back";
  const std::string merged = Save(master, "flow_merged.xv1");

  std::string error;
  const auto before =
      pm::testing::ReadModelFields(unsplit, &error, pm::testing::RecordKeys::kByName);
  ASSERT_FALSE(before.empty()) << error;
  const auto after = pm::testing::ReadModelFields(merged, &error, pm::testing::RecordKeys::kByName);
  ASSERT_FALSE(after.empty()) << error;
  std::vector<pm::testing::FieldAllowance> renewed = Renewed(false);
  // The accepted change is spelled out in full, so the previous sibling may become -1 but not some
  // other activity.
  renewed.push_back({R"(act<Find stock>\.prior)",
                     "a previous sibling outside the moved page has nothing to name in the "
                     "split-off model",
                     "act<Receive order> -> -1"});
  for (const auto& d : pm::testing::FieldDifferences(before, after, renewed))
    ADD_FAILURE() << "merged: " << d;
}

TEST_F(RichSampleRoundTrip, SplitAndMergedBackGivesTheModelBeforeTheSplit) {
  // Without merge control no flag change and no dropped row is excused, which makes this the
  // stricter comparison for the model split from.
  SplitAndMergeBack(false);
}

TEST_F(RichSampleRoundTrip, UnderMergeControlTooAndTheModelMergedFromStaysAsItWas) {
  // Merge control also adds the data usage row to the new model, so this run tests in addition
  // that a merge only reads the model it merges from.
  SplitAndMergeBack(true);
}

}  // namespace
}  // namespace pm::test
