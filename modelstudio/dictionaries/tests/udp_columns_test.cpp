// The UDP dictionary over the model's definitions (type, settings, value
// and keyword columns, the list editor it forces open) and the UDP columns
// of the activity dictionary, driven as a user types and chooses.
#include <gtest/gtest.h>

#include <QDialog>
#include <functional>

#include "modelstudio/dictionaries/core/udp_list_calls_fill.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/dictionaries/core/value_sorters.h"
#include "modelstudio/dictionaries/tests/dialog_driving.h"
#include "modelstudio/dictionaries/tests/dictionary_grid_fixture.h"
#include "modelstudio/dictionaries/udp_dictionary_core.h"
#include "modelstudio/dictionaries/udp_strategies.h"
#include "modelstudio/gridcells/core/udp_definition_iter.h"
#include "modelstudio/gridcells/core/udp_dt_wrapper.h"
#include "modelstudio/gridcells/udp_list_editor_dlg.h"
#include "modelstudio/gridcells/xv_udp_list_push_btn.h"
#include "modelstudio/propframework/core/activity_wrapper_calls.h"
#include "modelstudio/propframework/core/activity_wrappers.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/heap.h"
#include "procdata/core/udp.h"

namespace pm::test {
namespace {

constexpr int kUdpKind = 3;
constexpr WORD kAttrSelection = 14312, kAttrRefresh = 14342;

// Real values come formatted to a fixed width.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// A Real Number definition whose decimals cannot be read.
class NoDecimalsWrapper : public UDPDTWrapper {
 public:
  using UDPDTWrapper::UDPDTWrapper;
  BOOL GetSettingA(int&) override { return FALSE; }
};

class UdpGridTest : public DictionaryGridTest {
 protected:
  UdpGridTest() {
    pm::dictionaries::InstallUdpListCalls();
    pm::dictionaries::InstallUdpColumns();
  }
  ~UdpGridTest() override {
    core.reset();
    pm::platform::ui::SetDialogDriver(nullptr);
    pm::propframework::ResetActivityWrapperCalls();
  }

  int Def(const char* name, int type, BYTE fmt = 0) {
    sUdfList* list = pm::procdata::IsListType(type)
                         ? static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)))
                         : nullptr;
    return insert_udf(-1, name, type, fmt, nullptr, list, nullptr);
  }
  void Members(int udf, std::initializer_list<const char*> texts) {
    sUdf& u = model->udfs[udf];
    for (const char* t : texts) {
      int member = -1, position = -1;
      char* shown =
          put_udf_list_member(u.list, u.type, pm::procdata::DupText(t), &member, &position, u.fmt);
      ASSERT_GE(member, 0) << t;
      if (u.type != 8 && u.type != 10) farzfree(shown);
    }
  }
  CDictionaryCore& UdpGrid(std::unique_ptr<UDPDTWrapper> wrapper = nullptr) {
    core.reset();
    udpWrapper = wrapper ? std::move(wrapper) : std::make_unique<UDPDTWrapper>(model);
    udpNames = std::make_unique<CUDPListIter>(model);
    rows = std::make_unique<XVWrapperDictionaryIter>(model, udpNames.get(), udpWrapper.get());
    core = std::make_unique<CUDPDictionaryCore>(rows.get(), kUdpKind, nullptr);
    core->Initialize();
    core->LoadDictionary();
    type = core->FindColumnOfKind(32);
    settings = core->FindColumnOfKind(47);
    value = core->FindColumnOfKind(46);
    EXPECT_TRUE(type && settings && value);
    CGXGridDriver(*core).ShowRows(1, core->GetRowCount());
    return *core;
  }
  ROWCOL RowOf(const std::string& name) const {
    for (ROWCOL r = 1; r <= core->GetRowCount(); ++r)
      if (core->GetValueRowCol(r, 1) == name) return r;
    return 0;
  }
  CGXStyle Cell(ROWCOL r, ROWCOL c) const {
    CGXStyle s;
    core->ComposeStyleRowCol(r, c, &s);
    return s;
  }
  std::string Attr(ROWCOL r, ROWCOL c, WORD id) const { return Cell(r, c).GetUserAttribute(id); }
  CEditCtrlDataList* ListOf(ROWCOL r) const {
    return static_cast<CEditCtrlDataList*>(Cell(r, value).GetItemDataPtr());
  }
  bool GreyStatic(ROWCOL r, ROWCOL c) const {
    const CGXStyle s = Cell(r, c);
    return s.GetControl() == GX_IDS_CTRL_STATIC && s.GetReadOnly() &&
           s.GetInterior() == GXGetSysColor(GX_COLOR_BTNSHADOW);
  }
  // Chooses a display code in the type cell of the row and lets the grid
  // hear of it as the drop-down's focus loss tells the view.
  void ChooseType(CGXGridDriver& d, ROWCOL row, int code) {
    ASSERT_TRUE(d.Activate(row, type));
    // The drop-down lists codes 1-15 and 17-19.
    ASSERT_TRUE(d.ChooseLine(code < 16 ? code - 1 : code - 2));
    ASSERT_EQ(Attr(row, type, kAttrSelection), std::to_string(code));
    core->OnCellChangeNotify(0, 0);
  }
  // Counts the list editors opened. After `look` ran, an editor over an
  // empty list gets the member "1" and OK (it cannot be cancelled), any
  // other is cancelled.
  void ListEditors(std::function<void()> look = {}) {
    pm::platform::ui::SetDialogDriver([this, look](QDialog& d) {
      ++editors;
      helpWhileOpen = static_cast<int>(g_helpid);
      core->GetCurrentCell(&editorRow, &editorCol);
      if (look) look();
      auto* editor = dynamic_cast<CUDPListEditorDlg*>(CWnd::FromOwnWidget(&d));
      ASSERT_NE(editor, nullptr);
      if (editor->Editor().GetCount() > 1) {
        d.reject();
        return;
      }
      dialogs::Key(editor->Editor().GetWidget(), Qt::Key_Insert);
      QWidget* field = editor->Editor().EditField();
      ASSERT_NE(field, nullptr);
      dialogs::Key(field, 0, Qt::NoModifier, QString("1"));
      dialogs::Key(field, Qt::Key_Return);
      static_cast<CButton*>(editor->GetDlgItem(IDOK))->Click();
    });
  }

  std::unique_ptr<UDPDTWrapper> udpWrapper;
  std::unique_ptr<CUDPListIter> udpNames;
  ROWCOL type = 0, settings = 0, value = 0;
  int editors = 0, helpWhileOpen = 0;
  ROWCOL editorRow = 0, editorCol = 0;
};

TEST_F(UdpGridTest, ANewRowStartsAsTextWithGreyStaticSettingsAndValue) {
  Def("Note", XVUdpDataType::kText);
  CDictionaryCore& g = UdpGrid();
  const ROWCOL empty = g.GetRowCount();
  EXPECT_EQ(Attr(empty, type, kAttrSelection), "1");
  EXPECT_EQ(g.GetValueRowCol(empty, type), "Text");
  EXPECT_TRUE(GreyStatic(empty, settings));
  EXPECT_TRUE(GreyStatic(empty, value));
  EXPECT_EQ(g.GetRowHeight(empty), g.GetColumns().GetRowHeight() * g.LineHeight());
}

TEST_F(UdpGridTest, LoadedRowsShowTheirTypeAndSettings) {
  struct Case {
    const char* name;
    int type;
    BYTE fmt;
    const char* code;
    WORD settingsControl;
    const char* settingsValue;
  };
  const Case cases[] = {
      {"LongDate", XVUdpDataType::kDate, 1, "6", 14318, "1"},
      {"ShortDate", XVUdpDataType::kDate, 0, "6", 14318, "0"},
      {"Real3", XVUdpDataType::kReal, 3, "7", 14197, "3"},
      {"Plain", XVUdpDataType::kText, 0, "1", GX_IDS_CTRL_STATIC, ""},
      {"Many", XVUdpDataType::kTextList, 0x80, "14", GX_IDS_CTRL_STATIC, ""},
  };
  for (const Case& c : cases) Members(Def(c.name, c.type, c.fmt), {});
  UdpGrid();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ROWCOL r = RowOf(c.name);
    ASSERT_NE(r, 0u);
    EXPECT_EQ(Attr(r, type, kAttrSelection), c.code);
    EXPECT_EQ(Cell(r, settings).GetControl(), c.settingsControl);
    EXPECT_EQ(core->GetValueRowCol(r, settings), c.settingsValue);
  }
  EXPECT_EQ(Cell(RowOf("LongDate"), settings).GetUserAttribute(GX_IDS_UA_CHOICELIST), "Long Date");
  EXPECT_EQ(Cell(RowOf("Many"), value).GetControl(), kCtlUdpListButton);
  EXPECT_EQ(core->GetValueRowCol(RowOf("Many"), value), "Edit List");

  Def("Unread", XVUdpDataType::kReal, 5);
  UdpGrid(std::make_unique<NoDecimalsWrapper>(model));
  EXPECT_EQ(core->GetValueRowCol(RowOf("Unread"), settings), "2");
}

TEST_F(UdpGridTest, DecimalsOutOfRangeAreRefusedAndAListTakesNewDecimalsAsItsPrecision) {
  Def("Weight", XVUdpDataType::kReal, 3);
  const int list = Def("Sizes", XVUdpDataType::kRealList, 2);
  Members(list, {"1.5"});
  CDictionaryCore& g = UdpGrid();
  CGXGridDriver d(g);
  ASSERT_TRUE(d.Activate(RowOf("Weight"), settings));
  d.Delete();
  d.Type("10");
  box_->Answer(IDOK);
  d.Tab();
  ROWCOL r = 0, c = 0;
  ASSERT_TRUE(g.GetCurrentCell(&r, &c));
  EXPECT_EQ(c, settings) << "the edit stays open";
  ASSERT_EQ(Shown(), (std::vector<std::string>{"Number out of range { 0 - 9 }."}));

  d.Escape();
  const ROWCOL sizes = RowOf("Sizes");
  ASSERT_TRUE(d.Activate(sizes, settings));
  d.Delete();
  d.Type("4");
  ASSERT_TRUE(d.Tab());
  EXPECT_EQ(Attr(sizes, value, kAttrRefresh), "1");
  SetCurrentSortType(kSortReal);
  std::string shown = "1.5";
  ASSERT_TRUE(ListOf(sizes)->FormatValue(shown));
  EXPECT_EQ(Trimmed(shown), "1.5000");
}

TEST_F(UdpGridTest, ChangingTheTypeRebuildsTheSettingsAndValueCells) {
  Def("Flag", XVUdpDataType::kText);
  Def("Weight", XVUdpDataType::kReal, 3);
  CDictionaryCore& g = UdpGrid();
  CGXGridDriver d(g);
  ListEditors();

  const ROWCOL flag = RowOf("Flag");
  ChooseType(d, flag, 15);  // Integer List, multiple selections
  EXPECT_TRUE(GreyStatic(flag, settings));
  EXPECT_EQ(Cell(flag, value).GetControl(), kCtlUdpListButton);
  EXPECT_EQ(g.GetValueRowCol(flag, value), "Edit List");
  ASSERT_NE(ListOf(flag), nullptr);
  EXPECT_EQ(ListOf(flag)->entries(), 0u);
  EXPECT_EQ(Attr(flag, value, kAttrSelection), "3");
  CEditCtrlDataList* before = ListOf(flag);
  core->OnCellChangeNotify(0, 0);
  EXPECT_EQ(ListOf(flag), before) << "the same type again changes nothing";

  const ROWCOL weight = RowOf("Weight");
  ChooseType(d, weight, 3);  // Integer
  EXPECT_TRUE(GreyStatic(weight, settings));
  EXPECT_TRUE(GreyStatic(weight, value));
  EXPECT_EQ(g.GetValueRowCol(weight, settings), "");
  ChooseType(d, weight, 7);  // Real Number again
  EXPECT_EQ(Cell(weight, settings).GetControl(), 14197);
  EXPECT_EQ(g.GetValueRowCol(weight, settings), "2");

  ASSERT_TRUE(d.Tab());
  EXPECT_TRUE(g.Save());
  const sUdf& u = model->udfs[0];
  EXPECT_EQ(u.type, XVUdpDataType::kIntegerList);
  EXPECT_NE(u.fmt & 0x80, 0);
  EXPECT_EQ(model->udfs[1].type, XVUdpDataType::kReal);
  EXPECT_EQ(model->udfs[1].fmt & 0x7F, 2);
}

TEST_F(UdpGridTest, AUdpInUseKeepsItsTypeReadOnly) {
  const int udf = Def("Cost", XVUdpDataType::kInteger);
  const int act = Rec(model, "Drill");
  sIudf v{};
  v.udf = udf;
  v.val.ival = 4;
  add_audf(model, act, &v, 0);
  CDictionaryCore& g = UdpGrid();
  const CGXStyle s = Cell(RowOf("Cost"), type);
  EXPECT_TRUE(s.GetReadOnly());
  EXPECT_FALSE(s.GetEnabled());
  EXPECT_EQ(s.GetInterior(), GXGetSysColor(GX_COLOR_3DFACE));
}

TEST_F(UdpGridTest, LeavingTheTypeCellOfAListWithoutLiveValuesOpensTheListEditor) {
  Members(Def("Gone", XVUdpDataType::kTextList), {"a"});
  CDictionaryCore& g = UdpGrid();
  CGXGridDriver d(g);
  ListEditors();

  // A new definition made a single-selection text list.
  const ROWCOL empty = g.GetRowCount();
  ASSERT_TRUE(d.Activate(empty, 1));
  d.Type("Colours");
  ASSERT_TRUE(d.Tab());
  ASSERT_TRUE(d.Tab());
  ChooseType(d, empty, 8);
  ASSERT_TRUE(d.Tab());
  EXPECT_EQ(editors, 1);
  EXPECT_EQ(editorRow, empty);
  EXPECT_EQ(editorCol, value);
  EXPECT_EQ(helpWhileOpen, 569);
  ROWCOL r = 0, c = 0;
  ASSERT_TRUE(g.GetCurrentCell(&r, &c));
  EXPECT_EQ(r, empty);
  EXPECT_EQ(c, type + 1) << "the cell Tab led to";

  // A list whose only value is removed counts as empty.
  const ROWCOL gone = RowOf("Gone");
  ASSERT_NE(ListOf(gone), nullptr);
  (*ListOf(gone))[0].m_state = 3;
  ASSERT_TRUE(d.Activate(gone, type));
  ASSERT_TRUE(d.Activate(gone, 1));
  EXPECT_EQ(editors, 2);
  EXPECT_EQ(editorRow, gone);
}

TEST_F(UdpGridTest, TheValueColumnRereadsTheRowOnlyWhenTheRowChanges) {
  Def("When", XVUdpDataType::kDate, 1);
  Def("Weight", XVUdpDataType::kReal, 3);
  CDictionaryCore& g = UdpGrid();
  CGXGridDriver d(g);
  auto* v = dynamic_cast<CXVUDPValue*>(g.GetStrategies().GetStrategy(46));
  ASSERT_NE(v, nullptr);
  const ROWCOL when = RowOf("When");
  ASSERT_TRUE(d.Activate(when, 1));
  EXPECT_EQ(v->GetRememberedType(), 6);
  EXPECT_EQ(v->GetRememberedSetting(), 1);
  g.SetValueRange(when, settings, "0");
  ASSERT_TRUE(d.Activate(when, 2));
  EXPECT_EQ(v->GetRememberedSetting(), 1) << "a move within the row reads nothing";
  ASSERT_TRUE(d.Activate(RowOf("Weight"), 2));
  EXPECT_EQ(v->GetRememberedType(), 7);
  EXPECT_EQ(v->GetRememberedSetting(), 3);
}

TEST_F(UdpGridTest, TheEditListButtonOpensTheEditorAtTheListsPrecision) {
  const int sizes = Def("Sizes", XVUdpDataType::kRealList, 3);
  Members(sizes, {"1.5"});
  CDictionaryCore& g = UdpGrid();
  CGXGridDriver d(g);
  std::string formatted;
  int sortKind = 0;
  ListEditors([&] {
    sortKind = GetCurrentSortType();
    formatted = "2";
    ListOf(RowOf("Sizes"))->FormatValue(formatted);
  });
  const int help = static_cast<int>(g_helpid);
  ASSERT_TRUE(d.Activate(RowOf("Sizes"), value));
  ASSERT_TRUE(d.ClickChild(0));
  EXPECT_EQ(editors, 1);
  EXPECT_EQ(helpWhileOpen, 569);
  EXPECT_EQ(static_cast<int>(g_helpid), help);
  EXPECT_EQ(sortKind, kSortReal);
  EXPECT_EQ(Trimmed(formatted), "2.000");
}

// The activity dictionary's UDP columns.
TEST_F(UdpGridTest, UdpCellsOfObjectRowsCreateUpdateAndDeleteValuesOnSave) {
  const int note = Def("Note", XVUdpDataType::kText);
  const int cost = Def("Cost", XVUdpDataType::kInteger);
  const int drill = Rec(model, "Drill");
  const int paint = Rec(model, "Paint");
  const int saw = Rec(model, "Saw");
  for (int act : {drill, saw}) {
    sIudf v{};
    v.udf = cost;
    v.val.ival = 7;
    add_audf(model, act, &v, 0);
  }
  XVAllActivitiesListIter names(model);
  ActivityDTWrapper wrapper(model);
  rows = std::make_unique<XVWrapperDictionaryIter>(model, &names, &wrapper);
  core = std::make_unique<CDictionaryCore>(rows.get(), 1, nullptr);
  core->Initialize();
  core->LoadDictionary();
  CDictionaryCore& g = *core;
  const ROWCOL own = g.GetColCount() - 2;
  ASSERT_EQ(g.GetColumnDescription(own + 1)->GetTitle(), "Note");
  ASSERT_EQ(g.GetColumnDescription(own + 2)->GetTitle(), "Cost");
  EXPECT_EQ(g.GetColumnDescription(own + 1)->GetKind(), note);
  EXPECT_FALSE(g.GetColumnDescription(own)->IsUdpColumn());
  CGXGridDriver d(g);
  d.ShowRows(1, g.GetRowCount());
  ASSERT_EQ(Names(), (std::vector<std::string>{"Drill", "Paint", "Saw", ""}));
  EXPECT_EQ(g.GetValueRowCol(1, own + 2), "7");

  ASSERT_TRUE(d.Activate(1, own + 2));  // Drill's cost cleared
  d.Delete();
  ASSERT_TRUE(d.Enter());
  ASSERT_TRUE(d.Activate(2, own + 1));  // Paint gets a note
  d.Type("wet");
  ASSERT_TRUE(d.Enter());
  ASSERT_TRUE(d.Activate(3, 1));  // Saw goes with its values
  g.DeleteCurrentRow();
  EXPECT_TRUE(g.Save());

  EXPECT_EQ(model->acts[drill].nudis, 0);
  ASSERT_EQ(model->acts[paint].nudis, 1);
  EXPECT_EQ(model->acts[paint].udis[0].udf, note);
  EXPECT_STREQ(model->acts[paint].udis[0].val.text, "wet");
  EXPECT_EQ(model->acts[saw].nudis, 0);
}

}  // namespace
}  // namespace pm::test
