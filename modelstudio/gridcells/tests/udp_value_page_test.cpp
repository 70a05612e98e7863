// The UDP values of an activity edited on the UDP Values page and in the UDP
// Values dialog, offscreen with real keys: OK writes the rows back, a bad
// real value keeps the dialog open, the name column's share is a setting,
// Tab walks the value column, and Filter and Dictionary make the object
// current while they run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "modelstudio/gridcells/core/tests/gridcells_fixture.h"
#include "modelstudio/gridcells/grid_cells_install.h"
#include "modelstudio/gridcells/tests/profile_settings_stub.h"
#include "modelstudio/gridcells/xv_udp_list_cells.h"
#include "modelstudio/gridcells/xv_udp_value_edit.h"
#include "modelstudio/proppages/base/page_factory.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/geometry/hooks.h"
#include "uiresources/help_ids.h"
#include "uiresources/uiresources.h"

namespace {

using namespace pm::gridcells;
using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;

// Hands out the map itself, so a test can place a setting before the dialog opens and read what
// the dialog wrote.
std::map<std::string, std::string>& Settings() { return pm::test::InMemoryProfileSettings::Map(); }

// The dialog with what it is sent recorded.
class RecordingDialog : public CXVUdpValueDialog {
 public:
  using CXVUdpValueDialog::CXVUdpValueDialog;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The message is noted and then passed on, so the dialog still reacts to it as usual.
    if (message == WM_NEXTDLGCTL) nextControl.push_back(static_cast<int>(wParam));
    return CXVUdpValueDialog::WindowProc(message, wParam, lParam);
  }
  std::vector<int> nextControl;
};

void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
         const QString& text = {}) {
  QKeyEvent e(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &e);
}

// Runs the value dialog over one activity of the fixture's model. The constructor installs the
// module's global hooks and the destructor takes them out again, so later tests do not meet a
// factory, driver or host left over from this one.
class UdpValuePageTest : public pm::test::GridcellsTest {
 protected:
  UdpValuePageTest() : resources_(GetRC_Handle()) {
    _rcInst = GetRC_Handle();
    gp_cm = m;
    pm::platform::ui::InstallQtGdi();
    InstallGridCells();
  }
  ~UdpValuePageTest() override {
    SetCellControlFactory({});
    ResetGridcellsCalls();
    pm::proppages::ResetPageFactory();
    pm::shell::ResetMainFrameCalls();
    pm::platform::ui::SetDialogDriver({});
    pm::platform::ui::ResetCommonDialogs();
  }

  // Runs the dialog over the activity; `drive` works it while it is open.
  int RunDialog(const std::function<void(RecordingDialog&, CUDPGridCore&)>& drive,
                XVBaseUdpEventHandler* handler = nullptr) {
    // Iterator, wrapper, handler and dialog refer to one another by pointer. As locals in this
    // order they all live until DoModal has returned, and the dialog is destroyed first.
    XVActivityUdpIter it{XVModel(m), act};
    XVObjectUdpIterWrapper wrapper(&it);
    XVActivityUdpEventHandler own(act);
    // Without a handler from the test, the activity's own is used. The iterator covers the
    // activity in either case.
    RecordingDialog dialog(&wrapper, handler ? handler : &own, "Drill", pm::uiresources::StringId{},
                           nullptr);
    pm::platform::ui::SetDialogDriver([&](QDialog&) {
      CUDPGridCore* core = dialog.GridWindow().GetCore();
      ASSERT_NE(core, nullptr);
      drive(dialog, *core);
    });
    return static_cast<int>(dialog.DoModal());
  }
  // The press is handled before this returns. After an accepted OK the dialog is already closing,
  // so checks on its cells belong before the press.
  static void Press(CWnd& dialog, int id) {
    auto* button = dynamic_cast<CButton*>(dialog.GetDlgItem(id));
    ASSERT_NE(button, nullptr) << id;
    button->Click();
  }
  // Reads from the model through a new iterator, independent of the dialog. Keys have the form
  // "UDP: Owner", and a definition without a value has no key.
  std::map<std::string, std::string> Values() {
    XVActivityUdpIter it{XVModel(m), act};
    std::map<std::string, std::string> out;
    while (it.Next()) it.ExportValue(out);
    return out;
  }
  void Value(const char* udp, const char* text) {
    // The same single entry is offered to each definition in turn, and the one with that name
    // takes it. The name is plain here, without the "UDP: " prefix of the export.
    XVActivityUdpIter it{XVModel(m), act};
    while (it.Next()) it.ImportValue({{udp, text}});
  }

  pm::platform::ScopedResourceHandle resources_;
  pm::test::InMemoryProfileSettings settings_;
};

TEST_F(UdpValuePageTest, OkDeletesEmptiedValuesAndCreatesTypedOnes) {
  Def(XVUdpDataType::kText, "Owner");
  Def(XVUdpDataType::kInteger, "Count");
  Value("Owner", "Lee");
  pm::platform::HelpId helpMeanwhile{};
  const int result = RunDialog([&](RecordingDialog& d, CUDPGridCore& core) {
    helpMeanwhile = g_helpid;
    // Both definitions get a row although just Owner has a value. Rows count from 1, column 0
    // holds the names and column 1 the values.
    EXPECT_EQ(core.GetRowCount(), 2u);
    EXPECT_EQ(core.GetValueRowCol(1, 0), "Owner");
    EXPECT_EQ(core.GetValueRowCol(1, 1), "Lee");
    EXPECT_EQ(d.GetDlgItemText(55601), "Drill");
    CGXGridDriver drive(core);
    // Row 1 is emptied and row 2 filled for the first time, so one OK has to delete a value and
    // create another.
    ASSERT_TRUE(drive.Activate(1, 1));
    ASSERT_TRUE(drive.Delete());
    ASSERT_TRUE(drive.Activate(2, 1));
    ASSERT_TRUE(drive.Type("7"));
    Press(d, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  const auto values = Values();
  EXPECT_EQ(values.count("UDP: Owner"), 0u) << "the emptied value is deleted";
  EXPECT_EQ(values.at("UDP: Count"), "7");
  // One value remains: Owner was removed and Count added. An empty Owner kept in the record would
  // make this 2.
  EXPECT_EQ(m->acts[act].nudis, 1);

  // The launcher runs the same dialog with its help context.
  g_helpid = pm::platform::HelpIdOfNumber(42);
  int answer = 0;
  // The launcher builds its own dialog, so a plain driver replaces the one RunDialog installed.
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    helpMeanwhile = g_helpid;
    d.reject();
  });
  answer = edit_activity_udps(XVModel(m), act, nullptr);
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_EQ(helpMeanwhile, pm::uiresources::kHelpUdpValues);
  EXPECT_EQ(g_helpid, pm::platform::HelpIdOfNumber(42)) << "the previous context is restored";
}

TEST_F(UdpValuePageTest, InvalidRealNamesTheUdpAndPutsTheCaretOnIt) {
  Def(XVUdpDataType::kText, "Owner");
  Def(XVUdpDataType::kReal, "Cost", {}, 2);
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  // Cell 0, 0 lies outside the value column, so the checks below cannot pass on the starting
  // numbers.
  ROWCOL row = 0, col = 0;
  const int result = RunDialog([&](RecordingDialog& d, CUDPGridCore& core) {
    CGXGridDriver drive(core);
    ASSERT_TRUE(drive.Activate(2, 1));
    // The exponent has no digits, so this is the beginning of a real number but not a complete
    // one. The cell accepts it while it is being typed.
    ASSERT_TRUE(drive.Type("1e"));
    // Leaving the cell raises no complaint; the text is judged on OK. It also puts the caret in
    // row 1, so finding it in row 2 later shows that the refusal moved it.
    ASSERT_TRUE(drive.Activate(1, 1));
    Press(d, IDOK);
    core.GetCurrentCell(&row, &col);
    // OK has left the dialog open, so it must be ended here or DoModal would not return. The
    // different code shows which of the two closed it.
    d.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL) << "OK left the dialog open";
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_NE(box->Calls()[0].text.find("\"Cost\" UDP"), std::string::npos) << box->Calls()[0].text;
  EXPECT_EQ(row, 2u);
  EXPECT_EQ(col, 1u);
  EXPECT_TRUE(Values().empty());
}

// A number typed on the page is judged by the value rule of its kind when
// OK is pressed: a refused one names the UDP, the text and the range, keeps
// the dialog open on its cell and stores nothing; a kept one is stored.
struct TypedNumberCase {
  const char* name;
  BYTE type;
  const char* typed;
  const char* range;  // empty: the number is kept
  // The exported text of a kept number; not read for a refused one.
  const char* stored;
};

class UdpValuePageNumberTest : public UdpValuePageTest,
                               public ::testing::WithParamInterface<TypedNumberCase> {};

TEST_P(UdpValuePageNumberTest, ATypedNumberIsKeptOrRefusedWithTheRangeOfItsRule) {
  const TypedNumberCase& c = GetParam();
  Def(c.type, "Amount", {}, 2);
  ScopedService<ScriptedMessageBox> box;
  // A range in the case is what marks it as refused, so there is no separate flag to keep in step.
  const bool refused = *c.range != '\0';
  if (refused) box->Answer(IDOK);
  const int result = RunDialog([&](RecordingDialog& d, CUDPGridCore& core) {
    CGXGridDriver drive(core);
    ASSERT_TRUE(drive.Activate(1, 1));
    ASSERT_TRUE(drive.Type(c.typed));
    // The cell does not filter keys by type: even "abc" stays as typed in a number cell until OK
    // judges it.
    EXPECT_EQ(core.GetCurrentCellControl()->GetCurrentText(), c.typed) << "every key stays";
    Press(d, IDOK);
    if (refused) d.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(result, refused ? IDCANCEL : IDOK);
  if (refused) {
    ASSERT_EQ(box->Calls().size(), 1u);
    const std::string& text = box->Calls()[0].text;
    EXPECT_NE(text.find("\"Amount\""), std::string::npos) << text;
    // The message quotes the text exactly as typed, not a converted number, which for 1e999 could
    // not be given.
    EXPECT_NE(text.find(std::string("\"") + c.typed + "\""), std::string::npos) << text;
    EXPECT_NE(text.find(c.range), std::string::npos) << text;
    EXPECT_TRUE(Values().empty());
  } else {
    EXPECT_TRUE(box->Calls().empty());
    EXPECT_EQ(Values().at("UDP: Amount"), c.stored);
  }
}

// The real rule ends at ten to the twelfth on both sides, far below what a double can hold. It is
// a limit of its own and not one of the number format.
constexpr const char* kRealRange = "-1000000000000 to 1000000000000";
// The limits of a signed 32-bit integer.
constexpr const char* kWholeRange = "-2147483648 to 2147483647";
// Each refusal has its own cause: 1e999 is past the largest double, 2e12 fits a double but exceeds
// the rule, "abc" is no number, 1.5 has a fraction, and 3000000000 is above 2147483647. The two
// kept numbers are negative, so the sign is covered too.
INSTANTIATE_TEST_SUITE_P(
    EachKind, UdpValuePageNumberTest,
    ::testing::Values(
        TypedNumberCase{"RealPastADouble", XVUdpDataType::kReal, "1e999", kRealRange, ""},
        TypedNumberCase{"RealPastTheRule", XVUdpDataType::kReal, "2e12", kRealRange, ""},
        TypedNumberCase{"RealWord", XVUdpDataType::kReal, "abc", kRealRange, ""},
        TypedNumberCase{"RealKept", XVUdpDataType::kReal, "-12.5", "", "-12.5"},
        TypedNumberCase{"WholeFraction", XVUdpDataType::kInteger, "1.5", kWholeRange, ""},
        TypedNumberCase{"WholePastItsBits", XVUdpDataType::kInteger, "3000000000", kWholeRange, ""},
        TypedNumberCase{"WholeKept", XVUdpDataType::kInteger, "-12", "", "-12"}),
    [](const ::testing::TestParamInfo<TypedNumberCase>& info) {
      // The name becomes part of the test's name, so it may hold only letters, digits and
      // underscores and must be unique in the suite.
      return std::string(info.param.name);
    });

TEST_F(UdpValuePageTest, NameColumnShareIsReadAndRewrittenAfterADrag) {
  Def(XVUdpDataType::kText, "Owner");
  struct Case {
    const char* stored;  // null: no setting yet
    // In thousandths of the grid's width; 500 is the default when nothing is stored.
    int share;
  } cases[] = {{nullptr, 500}, {"1000", 1000}, {"250", 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.share);
    // The drag at the end of a round writes the setting, so the map is emptied or the next case
    // would start from that value.
    Settings().clear();
    if (c.stored) Settings()["UDPNameWidth"] = c.stored;
    RunDialog([&](RecordingDialog& d, CUDPGridCore& core) {
      const int width = core.ClientWidth();
      // The drag below sets 99 pixels, and a wider grid keeps the resulting share under 1000.
      ASSERT_GT(width, 100);
      EXPECT_EQ(core.GetNameShare(), c.share);
      // The name column gives up one pixel and does not go below zero. For a width of 400 and a
      // share of 250 it gets 400 * 250 / 1000 - 1 = 99 pixels and the value column 300; a share of
      // 1000 leaves the value column 0.
      EXPECT_EQ(core.GetColWidth(0), std::max(width * c.share / 1000 - 1, 0));
      EXPECT_EQ(core.GetColWidth(1), width - width * c.share / 1000);
      // The user drags the border to 99 pixels.
      core.SetColWidth(0, 0, 99);
      // The pixel taken off above is added back first, so 99 counts as 100. In a grid 400 wide the
      // share becomes 100 * 1000 / 400 = 250, which leads to 99 pixels again when it is read.
      EXPECT_EQ(Settings()["UDPNameWidth"], std::to_string(100 * 1000 / width));
      d.EndDialog(IDCANCEL);
    });
  }
}

TEST_F(UdpValuePageTest, TabWalksTheValueColumnAndLeavesTheGridFromTheLastRow) {
  Def(XVUdpDataType::kText, "Owner");
  struct Case {
    int rows;
    std::vector<ROWCOL> visited;  // the current row after each Tab
    // For this message a wParam of 0 asks the dialog for the next control and 1 for the previous
    // one.
    std::vector<int> sent;        // WM_NEXTDLGCTL's wParam
  } cases[] = {
      {1, {1, 1}, {}},
      {3, {2, 3, 1}, {0}},
  };
  // The model is shared by the cases, so the loop adds just the definitions still missing: none
  // for one row, two more for three.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    while (m->udfslots < c.rows) Def(XVUdpDataType::kText, "More");
    RunDialog([&](RecordingDialog& d, CUDPGridCore& core) {
      ASSERT_EQ(core.GetRowCount(), static_cast<ROWCOL>(c.rows));
      QWidget* view = d.GridWindow().View();
      ASSERT_NE(view, nullptr);
      std::vector<ROWCOL> visited;
      // One Tab for each expected row. With three rows the third Tab goes from row 3 back to row 1
      // and hands the focus on once; with a single row the caret stays and nothing is sent.
      for (std::size_t i = 0; i < c.visited.size(); ++i) {
        Key(view, Qt::Key_Tab);
        ROWCOL row = 0, col = 0;
        ASSERT_TRUE(core.GetCurrentCell(&row, &col));
        EXPECT_EQ(col, 1u);
        visited.push_back(row);
      }
      EXPECT_EQ(visited, c.visited);
      EXPECT_EQ(d.nextControl, c.sent);
      // Shift+Tab from row 1 stays there and gives the focus back.
      d.nextControl.clear();
      core.SetCurrentCell(1, 1);
      Key(view, Qt::Key_Backtab, Qt::ShiftModifier);
      if (c.rows > 1) {
        EXPECT_EQ(d.nextControl, std::vector<int>{1});
      }
      d.EndDialog(IDCANCEL);
    });
  }
}

TEST_F(UdpValuePageTest, FilterAndDictionaryMakeTheObjectCurrentAndRebuildTheGrid) {
  Def(XVUdpDataType::kText, "Owner");
  // -2 is neither a real index nor the -1 expected for the object that is not current, so an
  // editor that did not run cannot pass.
  int seenActivity = -2, seenArrow = -2, runs = 0;
  // Each editor sees the object current; the dictionary editor adds a UDP.
  class Editors : public UdpEditorHost {
   public:
    Editors(int& activity, int& arrow, int& runs, std::function<void()> addUdp)
        : activity_(activity), arrow_(arrow), runs_(runs), addUdp_(std::move(addUdp)) {}
    INT_PTR filter(HWND) override {
      Seen();
      return IDOK;
    }
    void dictionary(HWND) override {
      Seen();
      addUdp_();
    }

   private:
    void Seen() {
      // The globals are copied at the moment of the call, as they are put back when the editor
      // returns.
      activity_ = g_activid;
      arrow_ = g_icomid;
      ++runs_;
    }
    // References to the test's locals, which are declared before the host and so outlive it.
    int& activity_;
    int& arrow_;
    int& runs_;
    std::function<void()> addUdp_;
  } editors(seenActivity, seenArrow, runs, [this] { Def(XVUdpDataType::kInteger, "Added"); });
  SetUdpEditorHost(&editors);
  XVArrowUdpEventHandler arrowHandler(arrow);
  // One of the two ids names the object and the other must be -1. The second case has an arrow's
  // handler while the iterator still covers the activity, so the current object comes from the
  // handler and not from the iterator.
  struct Case {
    const char* name;
    int button;
    XVBaseUdpEventHandler* handler;
    int activity, icom;
  } cases[] = {
      {"filter for the activity", 55603, nullptr, act, -1},
      {"dictionary for an arrow", 55604, &arrowHandler, -1, arrow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Marker values that neither case sets, so the checks after the run can tell restored from
    // merely cleared.
    g_activid = 77;
    g_icomid = 88;
    runs = 0;
    ROWCOL rowsAfter = 0;
    std::string typedKept;
    RunDialog(
        [&](RecordingDialog& d, CUDPGridCore& core) {
          CGXGridDriver drive(core);
          ASSERT_TRUE(drive.Activate(1, 1));
          // The cell is still being edited when the button is pressed. The text has to be stored
          // before the grid is rebuilt, or it would be lost.
          ASSERT_TRUE(drive.Type("x"));
          Press(d, c.button);
          // Copied while the dialog is open, because the grid goes away with it.
          rowsAfter = core.GetRowCount();
          typedKept = core.GetValueRowCol(1, 1);
          d.EndDialog(IDCANCEL);
        },
        c.handler);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seenActivity, c.activity);
    EXPECT_EQ(seenArrow, c.icom);
    EXPECT_EQ(g_activid, 77) << "restored";
    EXPECT_EQ(g_icomid, 88);
    // The dictionary case adds a definition, so the grid grows from one row to two; after the
    // filter it still has one.
    EXPECT_EQ(rowsAfter, static_cast<ROWCOL>(m->udfslots)) << "the grid is rebuilt";
    // Only the last character is compared: the text stored in the first case is still there when
    // the second one types into the same cell.
    EXPECT_EQ(typedKept.back(), 'x') << "what was typed was stored first";
  }
}

TEST_F(UdpValuePageTest, PageFromTheFactoryEditsAndStoresOnTheSheetsOk) {
  Def(XVUdpDataType::kText, "Owner");
  Value("Owner", "Lee");
  // Goes through the factory that the fixture's installation filled, so this also covers the
  // registration of the page.
  std::unique_ptr<CXVBasePropertyPage> page = pm::proppages::MakePage(kUdpPage, 0);
  ASSERT_NE(page, nullptr);
  auto* udp = dynamic_cast<CXVUdpValuePropPage*>(page.get());
  ASSERT_NE(udp, nullptr);
  EXPECT_TRUE(udp->IsPage(514));
  EXPECT_FALSE(udp->IsPage(556));
  XVActivityUdpIter it{XVModel(m), act};
  XVObjectUdpIterWrapper wrapper(&it);
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  // The sheet gets a plain pointer while the test keeps ownership. The page is declared before the
  // sheet, so it is still alive when the sheet is destroyed.
  sheet.AddObjectPage(page.get());
  // Both start at the opposite of what is expected, so a driver that did not run would fail the
  // checks.
  bool modifiedBefore = true, modifiedAfter = false;
  pm::platform::ui::SetDialogDriver([&](QDialog&) {
    CUDPGridCore* core = udp->GridWindow().GetCore();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->GetValueRowCol(1, 1), "Lee");
    modifiedBefore = udp->IsModified() != FALSE;
    CGXGridDriver drive(*core);
    ASSERT_TRUE(drive.Activate(1, 1));
    // The key is added to the end of the existing text, giving "Lees" and not "s".
    ASSERT_TRUE(drive.Type("s"));
    modifiedAfter = udp->IsModified() != FALSE;
    // The OK button belongs to the sheet and not to the page; the sheet passes the press on to its
    // pages.
    auto* ok = dynamic_cast<CButton*>(sheet.GetDlgItem(IDOK));
    ASSERT_NE(ok, nullptr);
    ok->Click();
  });
  sheet.RunModal(0);
  EXPECT_FALSE(modifiedBefore);
  EXPECT_TRUE(modifiedAfter) << "an edit in the grid marks the page";
  EXPECT_EQ(Values().at("UDP: Owner"), "Lees");
}

TEST_F(UdpValuePageTest, FrameKeepsItsActivationWhileADropDownIsOpen) {
  // Asked for after the fixture's installation. The cast shows that the host in place is the grid
  // module's own and not a default one.
  pm::shell::FrameShutdownHost& frame = pm::shell::CurrentFrameShutdownHost();
  ASSERT_NE(dynamic_cast<pm::gridcells::GridFrameShutdown*>(&frame), nullptr);
  TextList({"Red", "Green"}, true);
  RunDialog([&](RecordingDialog& d, CUDPGridCore& core) {
    EXPECT_FALSE(frame.gridDiscardsNcActivate());
    CGXGridDriver drive(core);
    ASSERT_TRUE(drive.Activate(1, 1));  // opens the check list
    EXPECT_TRUE(frame.gridDiscardsNcActivate());
    // WM_NCACTIVATE with 0 would draw the title bar as inactive. While the list is open the
    // message is discarded and answered TRUE, so the dialog keeps its active look although the
    // list is in front.
    EXPECT_EQ(d.SendMessage(WM_NCACTIVATE, 0, 0), TRUE);
    drive.CloseList();
    EXPECT_FALSE(frame.gridDiscardsNcActivate());
    d.EndDialog(IDCANCEL);
  });
}

TEST_F(UdpValuePageTest, EveryTypeInItsCellGrabbedToPng) {
  // The order of the definitions fixes the rows used below: Text list is row 8, Integer list row 9
  // and Real list row 12, with 13 in total.
  Def(XVUdpDataType::kText, "Text");
  Def(XVUdpDataType::kParagraph, "Paragraph");
  Def(XVUdpDataType::kInteger, "Integer");
  Def(XVUdpDataType::kCommand, "Command");
  Def(XVUdpDataType::kCharacter, "Character");
  Def(XVUdpDataType::kDate, "Date");
  Def(XVUdpDataType::kReal, "Real", {}, 2);
  TextList({"Red", "Green", "Blue"}, true, "Text list");
  ValueList<LONG>(XVUdpDataType::kIntegerList, {3, 1, 2}, false, "Integer list");
  TextList({"make", "ls"}, false, "Command list", XVUdpDataType::kCommandList);
  ValueList<uDate>(XVUdpDataType::kDateList, {uDate{2000, 1, 1}, uDate{1999, 12, 31}}, false,
                   "Date list");
  ValueList<double>(XVUdpDataType::kRealList, {1.5, 2.25}, true, "Real list");
  ValueList<BYTE>(XVUdpDataType::kCharacterList, {'x', 'a'}, false, "Character list");
  // A map keyed by pointers runs in address order, not in the order written. That does no harm,
  // since each value is matched to its definition by name.
  for (auto [udp, text] : std::map<const char*, const char*>{{"Text", "Lee"},
                                                             {"Paragraph", "line one"},
                                                             {"Integer", "42"},
                                                             {"Command", "make all"},
                                                             {"Character", "Q"},
                                                             {"Real", "3.5"},
                                                             {"Text list", "Blue\nRed"},

                                                             {"Date", "01/02/2003"}})
    Value(udp, text);
  std::string path;
  RunDialog([&](RecordingDialog& d, CUDPGridCore& core) {
    EXPECT_EQ(core.GetRowCount(), 13u);
    EXPECT_EQ(core.GetValueRowCol(8, 0), "Text list");
    CGXStyle s;
    // A cell's control is chosen through its style, so the style is composed first and then names
    // the control that turns the value into text.
    core.ComposeStyleRowCol(8, 1, &s);
    EXPECT_EQ(s.GetControl(), NumberOf(kCtlMultiSelectUdp));
    CGXControl* multi = core.GetRegisteredControl(NumberOf(kCtlMultiSelectUdp));
    EXPECT_EQ(multi->TextForStyle(8, 1, s), "Blue\nRed");
    // The integer list's second line and the real list's first tick.
    CGXGridDriver drive(core);
    ASSERT_TRUE(drive.Activate(9, 1));
    ASSERT_TRUE(drive.ChooseLine(1));
    ASSERT_TRUE(drive.Activate(12, 1));
    ASSERT_TRUE(drive.ToggleTick(0));
    // Moving to another cell ends the edit in row 12 before the values are read and the picture is
    // taken.
    ASSERT_TRUE(drive.Activate(1, 1));
    core.ComposeStyleRowCol(9, 1, &s);
    EXPECT_EQ(s.GetControl(), NumberOf(kCtlSingleSelectUdp));
    const std::string integers =
        core.GetRegisteredControl(NumberOf(kCtlSingleSelectUdp))->TextForStyle(9, 1, s);
    EXPECT_NE(integers.find('2'), std::string::npos) << integers;
    QImage shot = d.Dialog()->grab().toImage();
    // Kept in a variable outside the callback, because the file is checked again after the dialog
    // has closed.
    path = (std::filesystem::path(pm::test::TempDir()) / "udp_values_dialog.png").string();
    EXPECT_TRUE(shot.save(QString::fromStdString(path)));
    // The picture in the temporary folder is the one the test relies on; this variable asks for an
    // extra copy elsewhere, whose saving is not checked.
    if (const char* keep = std::getenv("PM_KEEP_SHOTS"))
      shot.save(QString(keep) + "/udp_values_dialog.png");
    d.EndDialog(IDCANCEL);
  });
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
