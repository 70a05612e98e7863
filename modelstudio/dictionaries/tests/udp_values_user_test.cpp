// An activity's UDP values as a user meets them, over the program's own
// activity wrapper and the iterator calls the program installs: the UDP
// Values page shows them and stores what is typed on its grid (and the
// model file read back has it), and the empty row of the activity
// dictionary shows none and gives a new activity none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <map>
#include <string>

#include "modelstudio/dictionaries/tests/udp_grid_fixture.h"
#include "modelstudio/gridcells/core/object_udp_iter.h"
#include "modelstudio/gridcells/core/udp_launchers.h"
#include "modelstudio/gridcells/tests/profile_settings_stub.h"
#include "modelstudio/gridcells/xv_udp_value_edit.h"
#include "modelstudio/proppages/base/page_factory.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/trim.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_grid.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/geometry/hooks.h"

namespace pm::test {
namespace {

using pm::platform::ui::GridView;

void Key(QWidget* w, int key, const QString& text = {}) {
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &e);
}
void Type(QWidget* w, const std::string& text) {
  for (char c : text) Key(w, 0, QString(QChar::fromLatin1(c)));
}
void Click(GridView* view, ROWCOL r, ROWCOL c) {
  view->ScrollInView(r, c);
  const RECT rc = view->CellRect(r, c);
  const QPointF p((rc.left + rc.right) / 2.0, (rc.top + rc.bottom) / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, p, view->mapToGlobal(p), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, p, view->mapToGlobal(p), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view, &release);
}

// The values of an activity by UDP name ("UDP: " and the name).
std::map<std::string, std::string> ValuesOf(sModel* m, int activity) {
  XVActivityUdpIter it{XVModel(m), activity};
  std::map<std::string, std::string> out;
  while (it.Next()) it.ExportValue(out);
  return out;
}
void SetValue(sModel* m, int activity, const char* udp, const char* text) {
  XVActivityUdpIter it{XVModel(m), activity};
  while (it.Next()) it.ImportValue({{udp, text}});
}

class UdpValuesUserTest : public UdpGridTest {
 protected:
  UdpValuesUserTest() { pm::platform::ui::InstallQtGdi(); }
  ~UdpValuesUserTest() override {
    pm::gridcells::ResetGridcellsCalls();
    pm::proppages::ResetPageFactory();
  }
  // Definitions of several types and the values of Drill.
  void Definitions() {
    Def("Owner", XVUdpDataType::kText);
    Def("Notes", XVUdpDataType::kParagraph);
    Def("Count", XVUdpDataType::kInteger);
    Def("Weight", XVUdpDataType::kReal, 2);
    Def("Grade", XVUdpDataType::kCharacter);
    Members(Def("Tools", XVUdpDataType::kTextList, 0x80), {"Saw", "File", "Drill"});
    drill = Rec(model, "Drill");
    paint = Rec(model, "Paint");
    SetValue(model, drill, "Owner", "Lee");
    SetValue(model, drill, "Notes", "Line one\nLine two");
    SetValue(model, drill, "Count", "42");
    SetValue(model, drill, "Weight", "3.5");
    SetValue(model, drill, "Grade", "B");
    SetValue(model, drill, "Tools", "Saw\nFile");
  }
  InMemoryProfileSettings settings_;
  int drill = -1, paint = -1;
};

TEST_F(UdpValuesUserTest, ValuesPageShowsAnActivitysValuesAndStoresWhatIsTypedIntoTheFile) {
  Definitions();
  // The program's wrapper of an activity, made before it is attached (its
  // iterator is made for no activity and re-targeted), attached to Paint
  // first and then to Drill.
  ActivityDTWrapper wrapper(model);
  ASSERT_TRUE(wrapper.SetObjectId(paint));
  ASSERT_NE(wrapper.GetUdpIter(), nullptr);
  ASSERT_TRUE(wrapper.SetObjectId(drill));
  std::unique_ptr<CXVBasePropertyPage> page = pm::proppages::MakePage(pm::gridcells::kUdpPage, 0);
  auto* udp = dynamic_cast<CXVUdpValuePropPage*>(page.get());
  ASSERT_NE(udp, nullptr);
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(page.get());
  std::map<std::string, std::string> shown;
  pm::platform::ui::SetDialogDriver([&](QDialog&) {
    CUDPGridCore* core = udp->GridWindow().GetCore();
    ASSERT_NE(core, nullptr);
    ASSERT_EQ(core->GetRowCount(), 6u);
    for (ROWCOL r = 1; r <= core->GetRowCount(); ++r) {
      CGXStyle s;
      core->ComposeStyleRowCol(r, 1, &s);
      CGXControl* control = core->GetRegisteredControl(s.GetControl());
      shown[core->GetValueRowCol(r, 0)] = control ? control->TextForStyle(r, 1, s) : s.GetValue();
    }
    // Real keys on the page's grid: the owner typed over, a count cleared.
    GridView* view = udp->GridWindow().View();
    ASSERT_NE(view, nullptr);
    view->resize(400, 300);
    Click(view, 1, 1);
    Type(view, "Kim");
    Key(view, Qt::Key_Return);
    Click(view, 3, 1);
    Key(view, Qt::Key_Delete);
    Key(view, Qt::Key_Return);
    auto* ok = dynamic_cast<CButton*>(sheet.GetDlgItem(IDOK));
    ASSERT_NE(ok, nullptr);
    ok->Click();
  });
  sheet.RunModal(0);
  EXPECT_EQ(shown["Owner"], "Lee");
  EXPECT_EQ(shown["Notes"], "Line one\r\nLine two");
  EXPECT_EQ(shown["Count"], "42");
  EXPECT_EQ(pm::platform::TrimLeft(shown["Weight"], pm::platform::kBlanks), "3.50");
  EXPECT_EQ(shown["Grade"], "B");
  EXPECT_EQ(shown["Tools"], "File\nSaw");

  // Saved and read back, the model file has what was typed.
  const std::string path = (TempDir() / "udp_values_page.xv1").string();
  ASSERT_EQ(pm::procdata::SaveModelFile(model, path.c_str(), pm::procdata::kSaveOrdinary, 1), 1);
  std::string name = path;
  sModel* back = pm::procdata::LoadModelFile(name.data(), 0);
  ASSERT_NE(back, nullptr);
  int again = -1;
  for (int a = 0; a < back->actslots; ++a)
    if (back->acts[a].inuse && back->acts[a].name && std::string(back->acts[a].name) == "Drill")
      again = a;
  ASSERT_GE(again, 0);
  const auto values = ValuesOf(back, again);
  EXPECT_EQ(values.at("UDP: Owner"), "Kim");
  EXPECT_EQ(values.count("UDP: Count"), 0u) << "the cleared value is gone";
  EXPECT_EQ(values.at("UDP: Notes"), "Line one\r\nLine two");
  EXPECT_EQ(values.at("UDP: Grade"), "B");
  pm::procdata::UnlinkModel(back);
  free_model(back);
  gp_cm = model;
}

TEST_F(UdpValuesUserTest, EmptyRowShowsNoValuesAndANewActivityGetsOnlyWhatIsTyped) {
  Definitions();
  CDictionaryCore& g = ActivityGrid();
  GridView view(g);
  view.resize(1400, 400);
  view.show();
  view.grab();
  const ROWCOL empty = g.GetRowCount();
  ASSERT_EQ(g.GetValueRowCol(empty, 1), "");
  int udpColumns = 0;
  for (ROWCOL c = 1; c <= g.GetColCount(); ++c) {
    const CXVColumnDescription* d = g.GetColumnDescription(c);
    if (!d || !d->IsUdpColumn()) continue;
    ++udpColumns;
    CGXStyle s;
    g.ComposeStyleRowCol(empty, c, &s);
    CGXControl* control = g.GetRegisteredControl(s.GetControl());
    const std::string text = control ? control->TextForStyle(empty, c, s) : s.GetValue();
    EXPECT_EQ(text, "") << d->GetTitle();
    // Drill's row shows its value in the same column.
    CGXStyle drillStyle;
    g.ComposeStyleRowCol(RowOf("Drill"), c, &drillStyle);
    CGXControl* drillControl = g.GetRegisteredControl(drillStyle.GetControl());
    EXPECT_NE(drillControl ? drillControl->TextForStyle(RowOf("Drill"), c, drillStyle)
                           : drillStyle.GetValue(),
              "")
        << d->GetTitle();
  }
  EXPECT_EQ(udpColumns, 6);
  // A new activity typed into the empty row and saved has no UDP values.
  Click(&view, empty, 1);
  Type(&view, "Bore");
  Key(&view, Qt::Key_Return);
  ASSERT_TRUE(g.Save());
  int bore = -1;
  for (int a = 0; a < model->actslots; ++a)
    if (model->acts[a].inuse && model->acts[a].name && std::string(model->acts[a].name) == "Bore")
      bore = a;
  ASSERT_GE(bore, 0);
  EXPECT_EQ(model->acts[bore].nudis, 0) << "no value records";
  EXPECT_EQ(ValuesOf(model, drill).size(), 6u) << "Drill keeps its own";
}

// The list UDP cells of the dictionary open their list under the cell on a
// click; the line clicked (or the ticks of a multi-select list) becomes
// the activity's value, and Escape leaves the value as it was.
TEST_F(UdpValuesUserTest, AListCellsDropDownChoosesTheActivitysValueByClicks) {
  Definitions();
  Members(Def("Shift", XVUdpDataType::kTextList), {"Day", "Night"});
  CDictionaryCore& g = ActivityGrid();
  GridView view(g);
  view.resize(1600, 400);
  view.show();
  view.grab();
  ROWCOL shift = 0, tools = 0;
  for (ROWCOL c = 1; c <= g.GetColCount(); ++c) {
    const CXVColumnDescription* d = g.GetColumnDescription(c);
    if (d && d->GetTitle() == "Shift") shift = c;
    if (d && d->GetTitle() == "Tools") tools = c;
  }
  ASSERT_GT(shift, 0u);
  ASSERT_GT(tools, 0u);
  const ROWCOL row = RowOf("Paint");
  auto clickLine = [](QListWidget* list, const char* text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text;
    const QPoint p = list->visualItemRect(found[0]).center();
    QMouseEvent press(QEvent::MouseButtonPress, p, list->viewport()->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, list->viewport()->mapToGlobal(p),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &release);
  };

  // Single select: a click opens, the clicked line is the value.
  Click(&view, row, shift);
  QListWidget* list = view.DropDownList();
  ASSERT_NE(list, nullptr) << "a click in the list cell opens its list";
  EXPECT_EQ(list->count(), 2);
  clickLine(list, "Night");
  EXPECT_EQ(view.DropDownList(), nullptr);
  Key(&view, Qt::Key_Return);
  CGXStyle st;
  g.ComposeStyleRowCol(row, shift, &st);
  EXPECT_EQ(g.GetRegisteredControl(st.GetControl())->TextForStyle(row, shift, st), "Night");

  // Escape leaves it.
  Click(&view, row, shift);
  list = view.DropDownList();
  ASSERT_NE(list, nullptr);
  Key(list, Qt::Key_Up);
  Key(list, Qt::Key_Escape);
  EXPECT_EQ(view.DropDownList(), nullptr);
  Key(&view, Qt::Key_Return);

  // Multi select: the ticks clicked are the values once the list closes.
  Click(&view, row, tools);
  list = view.DropDownList();
  ASSERT_NE(list, nullptr);
  clickLine(list, "Drill");
  clickLine(list, "Saw");
  Key(list, Qt::Key_Escape);
  EXPECT_EQ(view.DropDownList(), nullptr);
  Key(&view, Qt::Key_Return);
  ASSERT_TRUE(g.Save());
  const std::map<std::string, std::string> values = ValuesOf(model, paint);
  ASSERT_EQ(values.count("UDP: Shift"), 1u);
  EXPECT_EQ(values.at("UDP: Shift"), "Night");
  ASSERT_EQ(values.count("UDP: Tools"), 1u);
  const std::string ticked = values.at("UDP: Tools");
  EXPECT_TRUE(ticked == "Saw\nDrill" || ticked == "Drill\nSaw") << ticked;
}

}  // namespace
}  // namespace pm::test
