// The arrow report and the model consistency report as a user reaches
// them in the program wired as main() wires it, on the rich sample model:
// both written as report files and compared with files written by hand;
// Tools > Reports > Model Consistency Report previewing the findings of a
// renamed arrow and an unnamed box; the Arrow Report printed to a PDF file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QTextEdit>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "modelstudio/program/tests/report_driving.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"
#include "procdata/core/model_free.h"
#include "procdata/geometry/startup.h"
#include "samples/sample_model.h"

namespace pm::test {
extern const char* const kTestDataDir;
namespace {

std::string PreviewText(QDialog& dialog) {
  for (QPlainTextEdit* e : dialog.findChildren<QPlainTextEdit*>())
    if (e->isVisible()) return e->toPlainText().toStdString();
  for (QTextEdit* e : dialog.findChildren<QTextEdit*>())
    if (e->isVisible()) return e->toPlainText().toStdString();
  return {};
}

// The save dialog of a report file: the path typed in, accepted.
void SaveAs(QDialog& dialog, const std::string& file) {
  for (QLineEdit* e : dialog.findChildren<QLineEdit*>())
    if (e->isVisible()) e->setText(QString::fromStdString(file));
  dialog.accept();
}

class ProgramScanReportsTest : public ReportProgramTest {
 protected:
  ProgramScanReportsTest() {
    // Every switch of the consistency report on, whatever an earlier run kept.
    for (const char* key :
         {"ConRptControls", "ConRptOutputs", "ConRptJctNameErrs", "ConsRptI3ArrNameErrs"})
      WriteDefaultSectProfileInt(key, 1);
  }
  bool ChooseReport(int key) { return ChooseFromTools("Reports", key); }
  // The Arrow Report checked against the pages of the sample (the one with
  // every object class when asked).
  void CheckArrowReportEnds(bool everyClass);
  static std::string Expected(const char* name) {
    return ReadFile(std::filesystem::path(kTestDataDir) / name);
  }
};

TEST_F(ProgramScanReportsTest, RichSampleReportFilesMatchTheHandWrittenOnes) {
  ASSERT_TRUE(started_);
  ASSERT_NE(OpenRichSample(), nullptr);
  const std::string consistency = (TempDir() / "consistency.xvc").string();
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    if (dialog.windowTitle() == "Model Consistency Report") {
      Click(ButtonOf(dialog, "Report..."));
      Click(ButtonOf(dialog, "Close"));
      return;
    }
    SaveAs(dialog, consistency);
  });
  ASSERT_TRUE(ChooseReport(Qt::Key_C));
  EXPECT_EQ(ReadFile(consistency), Expected("rich-consistency.xvc"));

  const std::string arrows = (TempDir() / "arrows.xvr").string();
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    if (dialog.windowTitle() == "Arrow Report") {
      // Arrow Name is ticked at the first opening.
      for (const char* name : {"Source", "Source Type", "Destination Name", "Destination Type",
                               "Branch Into", "Joined From"})
        Click(ButtonOf(dialog, name));
      Click(ButtonOf(dialog, "Report..."));
      Click(ButtonOf(dialog, "Close"));
      return;
    }
    SaveAs(dialog, arrows);
  });
  ASSERT_TRUE(ChooseReport(Qt::Key_W));
  EXPECT_EQ(ReadFile(arrows), Expected("rich-arrows.xvr"));
}

TEST_F(ProgramScanReportsTest, ConsistencyPreviewAndArrowReportPrintedToAPdfFile) {
  ASSERT_TRUE(started_);
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  // One arrow renamed to empty, one box of A0 unnamed.
  int picked = -1, pick = -1;
  for (int i = 0; i < m->icomslots; ++i)
    if (m->icoms[i].name && std::string(m->icoms[i].name) == "Picked goods") picked = i;
  for (int i = 0; i < m->actslots; ++i)
    if (m->acts[i].inuse && m->acts[i].name && std::string(m->acts[i].name) == "Pick goods")
      pick = i;
  ASSERT_GE(picked, 0);
  ASSERT_GE(pick, 0);
  m->icoms[picked].name[0] = '\0';
  m->acts[pick].name[0] = '\0';

  std::string preview;
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    if (dialog.windowTitle() == "Consistency Report Preview") {
      preview = PreviewText(dialog);
      dialog.grab().save(QString::fromStdString(ShotPath("consistency-preview.png")));
      Click(ButtonOf(dialog, "Close"));
      return;
    }
    if (dialog.windowTitle() != "Model Consistency Report") return dialog.reject();
    dialog.grab().save(QString::fromStdString(ShotPath("consistency-dialog.png")));
    Click(ButtonOf(dialog, "Preview..."));
    Click(ButtonOf(dialog, "Close"));
  });
  ASSERT_TRUE(ChooseReport(Qt::Key_C));
  EXPECT_NE(preview.find("Diagram A0:  Fulfil orders"), std::string::npos) << preview;
  EXPECT_NE(preview.find("    has 1 unnamed activity"), std::string::npos) << preview;
  EXPECT_NE(preview.find("    has 1 unnamed arrow"), std::string::npos) << preview;

  // The report printer: a PDF file.
  const std::string pdf = (TempDir() / "arrows.pdf").string();
  ASSERT_TRUE(PrintToPdf(pdf));
  (*boxes_)->Answer(IDYES);  // "Report is ... bytes ... Continue?"
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    if (dialog.windowTitle() != "Arrow Report") return dialog.reject();
    for (const char* name : {"Source", "Destination Name"}) Click(ButtonOf(dialog, name));
    dialog.grab().save(QString::fromStdString(ShotPath("arrow-report-dialog.png")));
    Click(ButtonOf(dialog, "Print..."));
    Click(ButtonOf(dialog, "Close"));
  });
  ASSERT_TRUE(ChooseReport(Qt::Key_W));
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = Shell("pdftotext -layout '" + pdf + "' -");
  // The renamed arrow is listed by its number.
  EXPECT_NE(text.find("Arrow Name: Unnamed Arrow / " + std::to_string(picked)), std::string::npos)
      << text;
  EXPECT_NE(
      text.find("Arrow Name: Stock level\nArrow Source: Find stock\nArrow Dest.: Reserve stock"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("Arrow Source: { Border }"), std::string::npos) << text;
  Shell("pdftoppm -r 60 -png '" + pdf + "' '" + ShotPath("arrow-report-page") + "'");
}

// One end of an arrow as a report line pair shows it: the arrow's name,
// "Source" or "Dest.", the object's name and the end's type.
using ArrowEnd = std::tuple<std::string, std::string, std::string, std::string>;

// The ends that the model's own pages show, read from the segments: every
// end at an activity box (data stores, references and junctions aside),
// every border end of the context diagram and every tunnelled border end.
std::set<ArrowEnd> EndsOnThePages(const sModel* m, std::set<std::string>* drawn) {
  std::set<ArrowEnd> ends;
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
    const sDiagr& dg = m->dgrs[d];
    const sPage* p = dg.page;
    if (!DiagSlotInUse(dg) || p == nullptr || dg.sub != 0) continue;
    const bool idef0 = dg.meth == kMethIdef0, context = dg.kind == kDiagContext;
    const auto arrow = [&](int link) -> std::string {
      if (!p->links || link < 0 || link >= p->linkslots) return {};
      const int net = p->links[link].net;
      if (!p->nets || net < 0 || net >= p->netslots) return {};
      const int icom = p->nets[net].icom;
      if (icom < 0 || icom >= m->icomslots || !m->icoms[icom].name) return {};
      return m->icoms[icom].name;
    };
    const auto box = [&](int act) -> const sDab* {
      if (act < 0 || act >= m->actslots || m->acts[act].kind != 0 || m->acts[act].boxtype == 4)
        return nullptr;
      for (int i = 0; p->dabs && i < p->dabslots; ++i)
        if (p->dabs[i].inuse && p->dabs[i].actid == act) return &p->dabs[i];
      return nullptr;
    };
    const auto name = [&](int act) { return std::string(m->acts[act].name); };
    for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
      const sHseg& s = p->hsegs[i];
      const std::string a = arrow(s.lnk);
      if (a.empty()) continue;
      drawn->insert(a);
      if (box(s.src_actid)) ends.insert({a, "Source", name(s.src_actid), "Output"});
      if (box(s.snk_actid)) ends.insert({a, "Dest.", name(s.snk_actid), "Input"});
      if (s.src_actid < 0 && (s.labd & 0x20) && (context || (s.labd & 0x06)))
        ends.insert({a, "Source", context ? "{ Border }" : "{ Tunnel }", "Input"});
      if (s.snk_actid < 0 && (s.labd & 0x40) && (context || (s.labd & 0x18)))
        ends.insert({a, "Dest.", context ? "{ Border }" : "{ Tunnel }", "Output"});
    }
    for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
      const sVseg& s = p->vsegs[i];
      const std::string a = arrow(s.lnk);
      if (a.empty()) continue;
      drawn->insert(a);
      if (const sDab* b = box(s.snk_actid))
        ends.insert({a, "Dest.", name(s.snk_actid),
                     !idef0 ? "Input" : (s.y2 == b->rect[1] ? "Control" : "Mechanism")});
      if (box(s.src_actid) && !idef0) ends.insert({a, "Source", name(s.src_actid), "Output"});
      if (s.src_actid < 0 && (s.labd & 0x20) && (context || (s.labd & 0x06)))
        ends.insert({a, "Source", context ? "{ Border }" : "{ Tunnel }",
                     s.y1 == 20 ? "Control" : "Mechanism"});
    }
  }
  return ends;
}

// The ends a Header-format report with the four end columns lists.
std::set<ArrowEnd> EndsInTheReport(const std::string& text, std::set<std::string>* listed) {
  std::set<ArrowEnd> ends;
  std::string arrow, side, object;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    const auto value = [&](const char* key) -> std::optional<std::string> {
      const std::string k = std::string(key) + ": ";
      if (line.rfind(k, 0) != 0) return std::nullopt;
      return line.substr(k.size());
    };
    if (auto v = value("Arrow Name")) {
      arrow = *v;
      listed->insert(arrow);
    } else if (auto v = value("Arrow Source")) {
      side = "Source", object = *v;
    } else if (auto v = value("Arrow Dest.")) {
      side = "Dest.", object = *v;
    } else if (auto v = value("Arrow Source Type")) {
      ends.insert({arrow, "Source", object, *v});
    } else if (auto v = value("Arrow Dest. Type")) {
      ends.insert({arrow, "Dest.", object, *v});
    }
  }
  return ends;
}

// The Arrow Report of the rich sample and of the sample with every object
// class (tunnel, branch at a node, data stores, DFD and IDEF3 pages), Header
// format, with the four end columns: every arrow drawn on a page is listed,
// and every end its segments show stands under it with its type.
void ProgramScanReportsTest::CheckArrowReportEnds(bool everyClass) {
  {
    const std::string file = (TempDir() / "ends.xv1").string();
    ASSERT_TRUE(everyClass ? pm::samples::WriteEveryClassModel(file)
                           : pm::samples::WriteRichSampleModel(file));
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    g_cww = gp_cww = nullptr;
    ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + file));
    QApplication::processEvents();
    sModel* m = gp_cm;
    ASSERT_NE(m, nullptr);
    const std::string out = (TempDir() / "ends.xvr").string();
    std::filesystem::remove(out);
    pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
      if (dialog.windowTitle() == "Arrow Report") {
        for (const char* name : {"Source", "Source Type", "Destination Name", "Destination Type"}) {
          auto* box = qobject_cast<QCheckBox*>(ButtonOf(dialog, name));
          ASSERT_NE(box, nullptr) << name;
          if (!box->isChecked()) Click(box);
        }
        Click(ButtonOf(dialog, "Report..."));
        Click(ButtonOf(dialog, "Close"));
        return;
      }
      SaveAs(dialog, out);
    });
    ASSERT_TRUE(ChooseReport(Qt::Key_W));
    const std::string text = ReadFile(out);
    std::set<std::string> drawn, listed;
    const std::set<ArrowEnd> shown = EndsOnThePages(m, &drawn);
    const std::set<ArrowEnd> reported = EndsInTheReport(text, &listed);
    ASSERT_FALSE(shown.empty());
    for (const std::string& a : drawn) EXPECT_TRUE(listed.count(a)) << a << " is not listed";
    for (const ArrowEnd& e : shown)
      EXPECT_TRUE(reported.count(e)) << ::testing::PrintToString(e) << " is missing:\n" << text;
    // Nothing is listed that no page shows.
    for (const ArrowEnd& e : reported)
      EXPECT_TRUE(drawn.count(std::get<0>(e))) << ::testing::PrintToString(e);
  }
}

TEST_F(ProgramScanReportsTest, ArrowReportListsEveryEndOfTheRichSample) {
  ASSERT_TRUE(started_);
  CheckArrowReportEnds(false);
}

TEST_F(ProgramScanReportsTest, ArrowReportListsEveryEndOfTheModelOfEveryClass) {
  ASSERT_TRUE(started_);
  CheckArrowReportEnds(true);
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// Tools > Reports > Diagram Object Report on the rich sample: Number, Name,
// Input Name and a UDP ticked, hierarchical order, Preview, then Print to
// a PDF file.
TEST_F(ReportProgramTest, DiagramObjectReportPreviewAndPrint) {
  ASSERT_TRUE(started_);
  ASSERT_NE(OpenRichSample(), nullptr);
  const std::string pdf = (TempDir() / "objects.pdf").string();
  ASSERT_TRUE(PrintToPdf(pdf));
  std::string preview;
  (*boxes_)->Answer(IDYES);
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    if (dialog.windowTitle() == "Diagram Object Report Preview") {
      preview = PreviewText(dialog);
      dialog.grab().save(QString::fromStdString(ShotPath("object-report-preview.png")));
      Click(ButtonOf(dialog, "Close"));
      return;
    }
    if (dialog.windowTitle() != "Diagram Object Report") return dialog.reject();
    Click(ButtonOf(dialog, "Number"));
    Click(ButtonOf(dialog, "Input Name"));
    Click(ButtonOf(dialog, "Hierarchical"));
    // The first UDP of the list, chosen as the user does.
    for (QListWidget* list : dialog.findChildren<QListWidget*>()) {
      if (list->count() == 0) continue;
      const QRect r = list->visualItemRect(list->item(0));
      const QPoint at = r.center();
      QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(list->viewport(), &press);
      QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(list->viewport(), &release);
    }
    dialog.grab().save(QString::fromStdString(ShotPath("object-report-dialog.png")));
    Click(ButtonOf(dialog, "Preview..."));
    Click(ButtonOf(dialog, "Print..."));
    Click(ButtonOf(dialog, "Close"));
  });
  ASSERT_TRUE(ChooseFromTools("Reports", Qt::Key_O));
  EXPECT_NE(preview.find("Activity Name: Fulfil orders"), std::string::npos) << preview;
  EXPECT_NE(preview.find("Input Name: Order"), std::string::npos) << preview;
  EXPECT_NE(preview.find("Owner: "), std::string::npos) << preview;
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = Shell("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("Activity Name: Receive order"), std::string::npos) << text;
  Shell("pdftoppm -r 60 -png '" + pdf + "' '" + ShotPath("object-report-page") + "'");
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// Tools > Reports > Activity Cost Report on the rich sample: the default
// columns (number, name, activity cost, cost center name and cost), Preview,
// then Print to a PDF file.
TEST_F(ReportProgramTest, ActivityCostReportPreviewAndPrint) {
  ASSERT_TRUE(started_);
  ASSERT_NE(OpenRichSample(), nullptr);
  const std::string pdf = (TempDir() / "costs.pdf").string();
  ASSERT_TRUE(PrintToPdf(pdf));
  std::string preview;
  (*boxes_)->Answer(IDYES);
  pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    if (dialog.windowTitle() == "Activity Cost Report Preview") {
      preview = PreviewText(dialog);
      dialog.grab().save(QString::fromStdString(ShotPath("cost-report-preview.png")));
      Click(ButtonOf(dialog, "Close"));
      return;
    }
    if (dialog.windowTitle() != "Activity Based Costing Report") return dialog.reject();
    Click(ButtonOf(dialog, "Hierarchical"));
    dialog.grab().save(QString::fromStdString(ShotPath("cost-report-dialog.png")));
    Click(ButtonOf(dialog, "Preview..."));
    Click(ButtonOf(dialog, "Print..."));
    Click(ButtonOf(dialog, "Close"));
  });
  ASSERT_TRUE(ChooseFromTools("Reports", Qt::Key_A));
  EXPECT_NE(preview.find("Activity Name: Ship goods"), std::string::npos) << preview;
  EXPECT_NE(preview.find("Cost Center: Transport"), std::string::npos) << preview;
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = Shell("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("Cost Center: Labour"), std::string::npos) << text;
  Shell("pdftoppm -r 60 -png '" + pdf + "' '" + ShotPath("cost-report-page") + "'");
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// The Diagram Object and Activity Based Costing reports of the rich sample
// with their first-run columns, written by Report... and compared with
// files written by hand.
TEST_F(ProgramScanReportsTest, RichSampleObjectAndCostReportFiles) {
  ASSERT_TRUE(started_);
  ASSERT_NE(OpenRichSample(), nullptr);
  for (auto [title, key, file, expected] :
       {std::tuple{"Diagram Object Report", Qt::Key_O, "objects.xva", "rich-objects.xva"},
        std::tuple{"Activity Based Costing Report", Qt::Key_A, "costs.xva", "rich-costs.xva"}}) {
    const std::string path = (TempDir() / file).string();
    const std::string caption = title;
    pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
      if (dialog.windowTitle() == QString::fromStdString(caption)) {
        Click(ButtonOf(dialog, "Report..."));
        Click(ButtonOf(dialog, "Close"));
        return;
      }
      SaveAs(dialog, path);
    });
    ASSERT_TRUE(ChooseReport(key)) << title;
    EXPECT_EQ(ReadFile(path), Expected(expected)) << title;
  }
}

}  // namespace
}  // namespace pm::test
