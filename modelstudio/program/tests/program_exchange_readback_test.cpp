// A model saved as IDL by the program and opened again by File > Open, each
// field of the read-back model compared with the model it came from: the
// numbers of its pages and of the pages its boxes detail, its costs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/basicutil/status_strings.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/propframework/core/activity_wrappers.h"
#include "modelstudio/shell/core/model_files.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/status_texts.h"

namespace pm::test {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Taken(char* text) {
  std::string out = text ? text : "";
  farzfree(text);
  return out;
}

std::string Name(const sModel* m, int activity) {
  if (activity < 0 || activity >= m->actslots || !m->acts[activity].name) return {};
  return m->acts[activity].name;
}

// The number of each decomposition page in use, by the name of the activity
// it details, with the page's method.
struct Page {
  std::string number;
  int method = 0;
};
std::map<std::string, Page> DecompositionPages(sModel* m) {
  std::map<std::string, Page> pages;
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || d.kind != kDiagDecomposition || d.sub != 0) continue;
    pages[Name(m, d.actid)] = {Taken(mk_dgr_no(m, i)), d.meth};
  }
  return pages;
}

class ProgramIdlReadbackTest : public UserProgramTest {
 protected:
  // The rich sample saved as IDL with its costs, every model closed; the
  // source model's pages and activities kept in `source_` (opened again
  // from its own file).
  std::string SaveRichAsIdl() {
    sModel* m = OpenSampleFile("rich.xv1", true);
    if (m == nullptr) return {};
    const std::string path = (TempDir() / "rich.idl").string();
    const int flags = g_idloutflgs;
    g_idloutflgs = 1;  // the option "costs" of the IDL export
    const int saved = pm::shell::SaveModelAsChosen(m, path);
    g_idloutflgs = flags;
    return saved == 1 ? path : std::string();
  }
  // File > Open of `path` by keys, the file dialog answered; the model it
  // opened (the current one), null when none came.
  sModel* OpenByMenu(const std::string& path) {
    sModel* before = gp_cm;
    pm::platform::ui::SetDialogDriver([path](QDialog& q) {
      if (auto* f = dynamic_cast<QFileDialog*>(&q)) {
        f->selectFile(QString::fromStdString(path));
        q.accept();
        return;
      }
      q.reject();
    });
    const bool chosen = ChooseFromMenu("File", "Open...");
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    QApplication::processEvents();
    return chosen && gp_cm != before ? gp_cm : nullptr;
  }
};

// Save As IDL of the rich sample, whose "Receive order" is decomposed into
// a flow the model numbers A1.1, then File > Open of that text beside the
// source: each box's DETAIL REFERENCE names the page it details by the
// number the model gives it (the flow used to be written "AA11"), and every
// page the text carries reads back with its number. What the format cannot
// carry: flows and DFD pages, whose numbers stand only in the references.
TEST_F(ProgramIdlReadbackTest, AnIdlSaveNamesEachDetailPageByItsNumberAndReadsBack) {
  ASSERT_TRUE(started_);
  const std::string path = SaveRichAsIdl();
  ASSERT_FALSE(path.empty());
  sModel* source = gp_cm;
  ASSERT_NE(source, nullptr);
  const std::map<std::string, Page> pages = DecompositionPages(source);
  ASSERT_EQ(pages.count("Receive order"), 1u);
  EXPECT_EQ(pages.at("Receive order").number, "A1.1");
  EXPECT_EQ(pages.at("Receive order").method, kMethIdef3);

  const std::string text = ReadText(path);
  std::vector<std::string> references;
  for (std::size_t at = text.find("DETAIL REFERENCE N "); at != std::string::npos;
       at = text.find("DETAIL REFERENCE N ", at + 1)) {
    const std::size_t from = at + std::string("DETAIL REFERENCE N ").size();
    references.push_back(text.substr(from, text.find(' ', from) - from));
  }
  std::vector<std::string> expected;
  for (const auto& [activity, page] : pages) expected.push_back(page.number);
  std::sort(references.begin(), references.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(references, expected) << text;

  (*boxes_)->DropPending();
  const std::size_t before = (*boxes_)->Calls().size();
  sModel* back = OpenByMenu(path);
  ASSERT_NE(back, nullptr) << "the IDL opened";
  ASSERT_NE(back, source);
  for (std::size_t i = before; i < (*boxes_)->Calls().size(); ++i)
    ADD_FAILURE() << "a box: " << (*boxes_)->Calls()[i].text;
  const std::map<std::string, Page> read = DecompositionPages(back);
  for (const auto& [activity, page] : pages) {
    SCOPED_TRACE(activity);
    if (page.method != kMethIdef0) {
      EXPECT_EQ(read.count(activity), 0u) << "the format carries no such page";
      continue;
    }
    ASSERT_EQ(read.count(activity), 1u);
    EXPECT_EQ(read.at(activity).number, page.number);
  }
}

// Save As IDL of the rich sample with its costs, then File > Open of the
// text: every activity reads back with the same cost per cost centre, the
// same duration, frequency and override mark, and the same rolled-up cost
// wherever its decompositions are pages the format carries. What the format
// cannot carry: flows and DFD pages, so an activity decomposed into one
// (and every activity above it) rolls up from its own costs once read back:
// the context box of the sample shows 300 (its children "Receive order" and
// "Pick goods" roll up from their flow and DFD pages, whose boxes carry no
// costs) and 5,180 in the text read back (120 x 40 + 80 + 300).
TEST_F(ProgramIdlReadbackTest, AnIdlRoundTripKeepsEveryCostAndRollsUpAsThePagesItCarries) {
  ASSERT_TRUE(started_);
  const std::string path = SaveRichAsIdl();
  ASSERT_FALSE(path.empty());
  sModel* source = gp_cm;
  ASSERT_NE(source, nullptr);
  sModel* back = OpenByMenu(path);
  ASSERT_NE(back, nullptr) << "the IDL opened";
  ASSERT_NE(back, source);

  // The activities whose roll-up passes through a page the format cannot
  // carry: the decomposed ones whose page is not IDEF0, and their ancestors.
  std::map<int, int> parentOf;  // activity -> the activity its page details
  std::map<int, bool> uncarried;
  for (int i = 0; i < source->dgrslots; ++i) {
    const sDiagr& d = source->dgrs[i];
    if (!DiagSlotInUse(d) || d.sub != 0 || !d.page) continue;
    if (d.kind == kDiagDecomposition && d.meth != kMethIdef0) uncarried[d.actid] = true;
    if (d.kind != kDiagDecomposition || d.meth != kMethIdef0) continue;
    for (int b = 0; b < d.page->dabslots; ++b)
      if (d.page->dabs[b].inuse && d.page->dabs[b].actid >= 0)
        parentOf[d.page->dabs[b].actid] = d.actid;
  }
  for (auto [activity, _] : std::map<int, bool>(uncarried))
    for (auto up = parentOf.find(activity); up != parentOf.end(); up = parentOf.find(up->second))
      uncarried[up->second] = true;
  ASSERT_FALSE(uncarried.empty()) << "the sample has a flow and a DFD page";

  int compared = 0, costed = 0;
  for (int a = 0; a < source->actslots; ++a) {
    const sActiv& from = source->acts[a];
    if (!from.inuse || from.kind != 0 || !from.name) continue;
    SCOPED_TRACE(from.name);
    int found = -1;
    for (int b = 0; b < back->actslots && found < 0; ++b)
      if (back->acts[b].inuse && back->acts[b].kind == 0 && back->acts[b].name &&
          std::string(back->acts[b].name) == from.name)
        found = b;
    ASSERT_GE(found, 0) << "read back";
    const sActiv& to = back->acts[found];
    ++compared;
    EXPECT_DOUBLE_EQ(to.aval0, from.aval0) << "duration";
    EXPECT_DOUBLE_EQ(to.aval1, from.aval1) << "frequency";
    EXPECT_EQ(to.inuse & kActInuseOverrideCosts, from.inuse & kActInuseOverrideCosts);
    std::map<std::string, double> own, read;
    for (int k = 0; k < from.ncosts; ++k)
      own[source->costctrs[from.costs[k].ccent].name] = from.costs[k].cost;
    for (int k = 0; k < to.ncosts; ++k)
      read[back->costctrs[to.costs[k].ccent].name] = to.costs[k].cost;
    EXPECT_EQ(read, own) << "cost per cost centre";
    costed += own.empty() ? 0 : 1;
    int flagFrom = 0, flagTo = 0;
    const double rolled = pm::exchange::calc_act_total_cost(source, a, &flagFrom, nullptr);
    const double rolledBack = pm::exchange::calc_act_total_cost(back, found, &flagTo, nullptr);
    if (uncarried.count(a) == 0) {
      EXPECT_DOUBLE_EQ(rolledBack, rolled) << "rolled-up cost";
    }
  }
  EXPECT_GE(compared, 8);
  EXPECT_GE(costed, 3);

  // The context box's cost, by the roll-up rule over the pages each model
  // holds.
  const auto context = [](sModel* m) {
    for (int i = 0; i < m->dgrslots; ++i)
      if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].kind == kDiagContext && m->dgrs[i].sub == 0)
        return m->dgrs[i].actid;
    return -1;
  };
  int flag = 0;
  EXPECT_DOUBLE_EQ(pm::exchange::calc_act_total_cost(source, context(source), &flag, nullptr), 300);
  EXPECT_DOUBLE_EQ(pm::exchange::calc_act_total_cost(back, context(back), &flag, nullptr), 5180);
}

// The status each place shows for an activity, by what the activity and its
// model hold: the dictionary grid and the Activity Properties page (their
// wrapper), the reports, and the model Save As IDL gives back through File >
// Open all say the same: the activity's own status, else its model's, else
// WORKING. (With neither set, the grid showed WORKING while the page checked
// no button and the reports left the status blank.)
TEST_F(ProgramIdlReadbackTest, EveryPlaceShowsTheSameStatusOfAnActivity) {
  ASSERT_TRUE(started_);
  ASSERT_NE(g_pStatusObject, nullptr);
  const struct {
    const char* name;
    int model;     // a status id, -1 none
    int activity;  // a status id, -1 none, 4 a text of its own
    const char* shown;
    int index;
  } cases[] = {
      {"neither", -1, -1, "WORKING", 0},
      {"the model's", 1, -1, "DRAFT", 1},
      {"its own", -1, 3, "PUBLICATION", 3},
      {"its own text", 1, 4, "Checked twice", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sModel* m = OpenSampleFile("rich.xv1", true);
    ASSERT_NE(m, nullptr);
    qn_free_status(m->status);
    m->status = c.model >= 0 ? g_pStatusObject->GetStatusFromId(c.model) : nullptr;
    int id = -1;
    for (int a = 0; a < m->actslots && id < 0; ++a)
      if (m->acts[a].inuse && m->acts[a].kind == 0 && Name(m, a) == "Ship goods") id = a;
    ASSERT_GE(id, 0);
    sActiv& act = m->acts[id];
    qn_free_status(act.status);
    act.status = c.activity == 4   ? pm::procdata::DupText(c.shown)
                 : c.activity >= 0 ? g_pStatusObject->GetStatusFromId(c.activity)
                                   : nullptr;

    ActivityDTWrapper row(m);  // the grid's row and the page's status
    ASSERT_TRUE(row.SetObjectId(id));
    std::string text;
    row.GetStatusText(text);
    EXPECT_EQ(text, c.shown) << "grid";
    EXPECT_EQ(row.GetStatusIndex(), c.index) << "the page's button";
    EXPECT_EQ(row.GetStatusKind(), c.activity == 4 ? 2 : 1) << "the page's mode";
    const auto said = [](const char* t) { return std::string(t ? t : ""); };
    EXPECT_EQ(said(get_act_status(m, id)), c.shown) << "activity reports";
    EXPECT_EQ(said(get_act_status_str(m, id)), c.shown) << "diagram reports";

    const std::string path = (TempDir() / "status.idl").string();
    ASSERT_EQ(pm::shell::SaveModelAsChosen(m, path), 1);
    sModel* back = OpenByMenu(path);
    ASSERT_NE(back, nullptr) << "the IDL opened";
    int found = -1;
    for (int a = 0; a < back->actslots && found < 0; ++a)
      if (back->acts[a].inuse && back->acts[a].kind == 0 && Name(back, a) == "Ship goods")
        found = a;
    ASSERT_GE(found, 0);
    EXPECT_EQ(said(get_act_status_str(back, found)), c.shown) << "after the IDL round trip";
    for (int i = 0; i < 16; ++i) (*boxes_)->Answer(IDNO);
    while (gp_modelhead) pm::shell::close_model(gp_modelhead, 0);
    g_cww = gp_cww = nullptr;
    gp_cm = nullptr;
    QApplication::processEvents();
    (*boxes_)->DropPending();
  }
}

}  // namespace
}  // namespace pm::test
