// Arrows edited in the running program come back from its XML file with
// their routes: on the data flow page of the rich sample an arrow is drawn
// with the arrow tool, a box is dragged so that its arrow is routed anew
// with a bend, and a box is dropped onto an arrow with the box tool; File
// Save As writes the model as XML, File Open reads it back, and the model
// files of both, read by the model library, agree on every page's boxes,
// nets, links and segments.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/diagramwin/core/group_moves.h"
#include "modelstudio/program/tests/diagram_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/startup_args.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/model_free.h"
#include "procdata/testing/model_fields.h"
#include "samples/sample_model.h"
#include "uiresources/command_ids.h"

namespace pm::test {
namespace {

using namespace pm::uiresources;

class ProgramXmlRoutesTest : public UserProgramTest {
 protected:
  void Tool(UINT id) {
    frame_->SendMessage(WM_COMMAND, id, 0);
    QApplication::processEvents();
  }
  static int BoxOf(const sModel* m, const sPage* p, const char* name) {
    for (int i = 0; i < p->dabslots; ++i)
      if (p->dabs[i].inuse && p->dabs[i].actid >= 0 && m->acts[p->dabs[i].actid].name &&
          std::string(m->acts[p->dabs[i].actid].name) == name)
        return i;
    return -1;
  }
  static int Links(const sPage* p) {
    int n = 0;
    for (int k = 0; k < p->linkslots; ++k) n += p->links[k].inuse != 0;
    return n;
  }
  static int Segments(const sPage* p, int link) {
    int n = 0;
    for (int i = 0; i < p->nhsegs; ++i) n += p->hsegs[i].lnk == link;
    for (int i = 0; i < p->nvsegs; ++i) n += p->vsegs[i].lnk == link;
    return n;
  }
  static int Count(const std::string& text, const std::regex& what) {
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), what),
                                          std::sregex_iterator()));
  }
};

// The fields of a page's drawing: its boxes, nets, links and segments.
bool IsDrawingField(const std::string& path) {
  static const std::regex drawing(R"(dgr.*\.(dab|net|link|hseg|vseg|seg)\b.*)");
  return std::regex_match(path, drawing);
}

TEST_F(ProgramXmlRoutesTest, ArrowsDrawnAndRoutedAnewByBoxesComeBackFromXmlWithTheirRoutes) {
  ASSERT_TRUE(started_);
  const std::string dir = TempDir().string();
  const std::string source = dir + "/rich.xv1";
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(source));
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + source));
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  int dfd = -1;
  for (int i = 0; i < m->dgrslots; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].meth == kMethDfd &&
        m->dgrs[i].kind == kDiagDecomposition)
      dfd = i;
  ASSERT_GE(dfd, 0);
  CChildFrame* f = ActivateDiagram(frame_, m, dfd);
  ASSERT_NE(f, nullptr);
  f->SetZoom(100);
  _sCww* ww = f->GetWorkspace();
  f->ScrollHTo(ww, 0);
  f->ScrollVTo(ww, 0);
  QApplication::processEvents();
  QWidget* view = f->GetView()->GetWidget();
  const int find = BoxOf(m, ww->page, "Find stock");
  const int house = BoxOf(m, ww->page, "Warehouse");
  ASSERT_TRUE(find >= 0 && house >= 0);
  ASSERT_EQ(Links(ww->page), 1) << "the sample's one arrow, Find stock to Reserve stock";
  m->movable = 1;

  // The arrow tool: an unnamed arrow from Find stock's top up and across
  // into the warehouse's left side.
  Tool(NumberOf(kCmdPrecedenceArrowTool));
  {
    const int* a = ww->page->dabs[find].rect;
    const int* b = ww->page->dabs[house].rect;
    LeftClickAt(view, ViewPoint(f, (a[0] + a[2]) / 2 / 5 * 5, a[1]));
    LeftClickAt(view, ViewPoint(f, b[0], (b[1] + b[3]) / 2 / 5 * 5));
  }
  ASSERT_EQ(Links(ww->page), 2) << "an arrow was drawn";

  // The pointer: Find stock dragged right and down, so that both its
  // arrows are routed anew.
  Tool(NumberOf(kCmdPointerTool));
  {
    const int* r = ww->page->dabs[find].rect;
    const QPoint from = ViewPoint(f, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2);
    DragWith(view, from, from + QPoint(40 * ww->sclnum / ww->sclden, 20 * ww->sclnum / ww->sclden));
  }
  int bent = 0;
  for (int k = 0; k < ww->page->linkslots; ++k)
    bent += ww->page->links[k].inuse && Segments(ww->page, k) > 1;
  ASSERT_EQ(bent, 2) << "both arrows bend";

  // The box tool: a box dropped onto the horizontal piece that ends at the
  // warehouse (the click below it: one on it picks the arrow); the arrow
  // goes round the new box.
  {
    int y = -1, x1 = 0, x2 = 0;
    for (int i = 0; i < ww->page->nhsegs; ++i)
      if (ww->page->hsegs[i].snk_actid == ww->page->dabs[house].actid)
        y = ww->page->hsegs[i].y, x1 = ww->page->hsegs[i].x1, x2 = ww->page->hsegs[i].x2;
    ASSERT_GE(y, 0);
    const int boxes = ww->page->ndabs;
    Tool(NumberOf(kCmdActivityBoxTool2));
    LeftClickAt(view, ViewPoint(f, (x1 + x2) / 2, y + 30));
    ASSERT_EQ(ww->page->ndabs, boxes + 1) << "a box was made";
  }
  Tool(NumberOf(kCmdPointerTool));
  ASSERT_EQ(Links(ww->page), 2);
  for (int k = 0; k < ww->page->linkslots; ++k)
    if (ww->page->links[k].inuse) {
      EXPECT_EQ(link_crosses_box(ww->page, k), 0) << k;
    }
  {
    const char* shots = std::getenv("PM_SCREENSHOT_DIR");
    view->grab().save(
        QString::fromStdString((shots ? std::string(shots) : dir) + "/xml_routes_drawn.png"));
  }

  // Save As of the model file and of XML, File Open of the XML and Save
  // As of what it opened.
  const std::string saved = dir + "/edited.xv1";
  const std::string xml = dir + "/edited.xml";
  // (The XML export gives the objects their ids: the model file after it.)
  ASSERT_EQ(pm::shell::SaveModelAsChosen(m, xml), 1);
  ASSERT_EQ(pm::shell::SaveModelAsChosen(m, saved), 1);
  const std::size_t asked = (*boxes_)->Calls().size();
  pm::platform::ui::SetDialogDriver([xml](QDialog& d) {
    if (auto* chooser = dynamic_cast<QFileDialog*>(&d)) {
      chooser->selectFile(QString::fromStdString(xml));
      d.accept();
    } else {
      d.reject();
    }
  });
  frame_->SendMessage(WM_COMMAND, NumberOf(kCmdFileOpen), 0);
  QApplication::processEvents();
  EXPECT_EQ((*boxes_)->Calls().size(), asked) << "nobody is asked anything";
  sModel* imported = gp_cm;
  ASSERT_NE(imported, m);
  const std::string back = dir + "/imported.xv1";
  ASSERT_EQ(pm::shell::SaveModelAsChosen(imported, back), 1);

  // Every page's boxes, nets, links and segments, field by field.
  std::string error;
  const auto before = pm::testing::ReadModelFields(saved, &error, pm::testing::RecordKeys::kByName);
  ASSERT_FALSE(before.empty()) << error;
  const auto after = pm::testing::ReadModelFields(back, &error, pm::testing::RecordKeys::kByName);
  ASSERT_FALSE(after.empty()) << error;
  pm::testing::ModelFields drawnBefore, drawnAfter;
  for (const auto& [path, value] : before)
    if (IsDrawingField(path)) drawnBefore[path] = value;
  for (const auto& [path, value] : after)
    if (IsDrawingField(path)) drawnAfter[path] = value;
  ASSERT_FALSE(drawnBefore.empty());
  // What the XML form of a page does not carry: the path goes as its
  // vertices and the boxes at its ends, and the commit lays it out again.
  const std::vector<pm::testing::FieldAllowance> notCarried = {
      {R"(dgr.*\.[hv]seg<.*>)",
       "the place of an arrow end among the others on its box side (the connection order the "
       "spreading gave, 4999 or 19990): the document names the box, the commit numbers the end "
       "by its side",
       R"((.*) conn ([-\d]+),([-\d]+) (box .*) -> \1 conn [-\d]+,[-\d]+ \4)"},
      {R"(dgr.*\.net<\(-1\)>(#\d+)?\.(labflags|zag))",
       "the empty label of an arrow without name: the commit anchors it at the arrow (flag 2)"},
  };
  const auto lost = pm::testing::FieldDifferences(drawnBefore, drawnAfter, notCarried);
  std::string lines;
  for (const std::string& line : lost) lines += "\n  " + line;
  EXPECT_TRUE(lost.empty()) << lost.size() << " fields differ:" << lines;
}

}  // namespace
}  // namespace pm::test
