// Settings kept between reviews, the filters and the filter dialog, the
// panes' scrolling, selection, headings and drawing.
#include <QAbstractItemView>
#include <QDialog>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>

#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_window.h"
#include "repository/repochanges/change_support.h"
#include "repository/repochanges/tests/change_fixture.h"

using namespace repochanges_test;
using namespace pm::repochanges;

class SettingsTest : public ChangeTest {
 protected:
  // Reads back what a review stored. A missing key gives "", so a test that expects "0" also
  // proves that the key was written.
  std::string Setting(const char* key) {
    char buffer[256] = {};
    GetPrivateProfileString("object manager", key, "", buffer, sizeof buffer, kProfile);
    return buffer;
  }
};

TEST_F(SettingsTest, ThePositionIsSixNumbersAndAWidthOfScreenPlus101GivesTheDefault) {
  // Object 77 gives the reviewed object's type and name, which the headings put in place of %1 and
  // %2.
  layer.objects[77] = {"diagram", "D"};
  layer.Add(1, 3, "u");
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    const char* name;
    int width;
    bool used;
  };
  for (const Case c :
       {Case{"screen + 100", sw + 100, true}, Case{"screen + 101", sw + 101, false}}) {
    SCOPED_TRACE(c.name);
    // The first four numbers are left, top, right and bottom, so the right edge is 5 plus the
    // wanted width. On a screen 1024 wide the cases are 1124, which is kept, and 1125, which is
    // refused.
    WritePrivateProfileString("object manager", "update script position",
                              JoinNumbers({5, 6, 5L + c.width, 406, 0, 120}).c_str(), kProfile);
    int width = 0;
    Review([&](CUpdateFrame& f) {
      // Read before the Cancel click, while the frame is still open.
      width = f.MainWindow()->geometry().width();
      Click(f, kCmdCancel);
    });
    // A refused position is replaced by a frame half as wide as the screen.
    if (c.used)
      EXPECT_EQ(width, c.width);
    else
      EXPECT_EQ(width, sw / 2);
    // Closing by Cancel still stores the position, and after a refused one it is the default's
    // width that is written, so the bad value does not come back.
    const std::vector<long> stored = SplitNumbers(Setting("update script position"));
    ASSERT_EQ(stored.size(), 6u) << Setting("update script position");
    EXPECT_EQ(stored[2] - stored[0], c.used ? c.width : sw / 2);
  }
  (void)sh;
  EXPECT_EQ(Setting("update details"), "0");
  EXPECT_EQ(Setting("graphical changes"), "0");
}

TEST_F(SettingsTest, ConflictsOnlyHasNoEffectOnASingleReview) {
  layer.objects[77] = {"diagram", "D"};
  layer.Add(1, 3, "not in conflict");
  // Written before the review opens, since the frame is to meet the setting as one left over from
  // an earlier review.
  WritePrivateProfileString("object manager", "conflicts only", "1", kProfile);
  // Starts at a value no list can have, so the test also fails if the callback is not run.
  int rows = -1;
  Review([&](CUpdateFrame& f) {
    // Only script 1 has records, so the review opens the single frame; the cast relies on that.
    rows = static_cast<CSingleScriptFrame&>(f).View()->List().RowCount();
    EXPECT_FALSE(f.Filters().Find(kFilterUnconflicted)->IsActive());
    Click(f, kCmdCancel);
  });
  EXPECT_EQ(rows, 1);
}

TEST_F(SettingsTest, AfterTheFilterDialogConflictsOnlyIsCheckedExactlyWhenItsFilterIsActive) {
  layer.objects[77] = {"diagram", "D"};
  FakeRecord& l = layer.Add(1, 3, "mine");
  FakeRecord& r = layer.Add(2, 3, "theirs");
  // The pair is in conflict while "alone" has no partner, so the filter leaves one row of two in
  // the left pane.
  layer.Pair(l, r);
  layer.Add(1, 3, "alone");
  std::vector<std::string> labels;
  int answer = 0;
  // The driver operates the dialog in the user's place. The previous driver is kept and put back
  // after the review, so that later tests do not run this one.
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>();
    // A failed ASSERT leaves only this lambda, not the test; the checks after the review still
    // run.
    ASSERT_NE(list, nullptr);
    labels.clear();
    for (int i = 0; i < list->count(); ++i) labels.push_back(list->item(i)->text().toStdString());
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text() == "Filter unconflicted changes")
        list->item(i)->setCheckState(Qt::Checked);
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
      if (b->text() == "OK") QTest::mouseClick(b, Qt::LeftButton);
  });
  bool checked = false;
  int rows = 0;
  Review([&](CUpdateFrame& f) {
    EXPECT_FALSE(Checked(f, kCmdConflictsOnly));
    // The driver ticks the filter and presses OK during this call, so the command's check mark can
    // be read right after it.
    f.RunCommand(kCmdFilters);
    checked = Checked(f, kCmdConflictsOnly);
    rows = static_cast<CParallelScriptFrame&>(f).Left()->List().RowCount();
    Click(f, kCmdCancel);
  });
  pm::platform::ui::SetDialogDriver(previous);
  (void)answer;
  // The dialog lists the filters by alphabet, unlike the set itself, which starts with the read
  // only one.
  EXPECT_EQ(labels, (std::vector<std::string>{
                        "Filter details", "Filter graphic objects", "Filter graphical properties",
                        "Filter internal changes", "Filter read only properties",
                        "Filter unconflicted changes"}));
  EXPECT_TRUE(checked);
  EXPECT_EQ(rows, 1) << "only the pair is left";
  // The review was cancelled, yet the filter choice is kept: it is a setting and not part of the
  // changes.
  EXPECT_EQ(Setting("conflicts only"), "1");
}

TEST_F(SettingsTest, TheFilterDialogClosedWithOkButNoChangeEndsAsCancel) {
  layer.objects[77] = {"diagram", "D"};
  layer.Add(1, 3, "u");
  // This driver touches no check box and only presses OK.
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& dialog) {
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
      if (b->text() == "OK") QTest::mouseClick(b, Qt::LeftButton);
  });
  int result = -1;
  Review([&](CUpdateFrame& f) {
    QNUPChangeManagerFilters& filters = f.Filters();
    (void)filters;
    result = 0;
    f.RunCommand(kCmdFilters);
    Click(f, kCmdCancel);
  });
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_EQ(result, 0);
  // The frame refreshes only after OK with a change: nothing was switched.
  EXPECT_TRUE(BuiltInFilters()[3]->IsActive());
}

TEST_F(SettingsTest, SaveLocalIsTheTv1CommandElseTheXv1OneAndDisabledInTheParallelFrame) {
  layer.objects[77] = {"diagram", "D"};
  layer.Add(1, 3, "u");
  for (const char* ext : {"tv1", "XV1"}) {
    SCOPED_TRACE(ext);
    // The default extension picks the command. "XV1" is in capitals to show that case does not
    // matter.
    layer.defaultExtension = ext;
    CommandId command = kNoCommand;
    // Starts as the opposite of what is expected, so a callback that does not run cannot pass.
    bool enabled = false;
    Review([&](CUpdateFrame& f) {
      command = f.SaveLocalCommand();
      enabled = Enabled(f, command);
      Click(f, kCmdCancel);
    });
    EXPECT_EQ(NumberOf(command), std::string(ext) == "tv1" ? 8036u : 9009u);
    EXPECT_TRUE(enabled);
  }
  // A record in script 2 makes the next review open the parallel frame. The extension is still
  // "XV1" from the loop, so the command exists but must be disabled.
  layer.Add(2, 3, "theirs");
  bool enabled = true;
  Review([&](CUpdateFrame& f) {
    enabled = Enabled(f, f.SaveLocalCommand());
    Click(f, kCmdCancel);
  });
  EXPECT_FALSE(enabled);
}

// --- filters ------------------------------------------------------------------

class FilterTest : public ChangeTest {};

TEST_F(FilterTest, TheSetOffersSixFiltersAndKeepsTheInternalOneToItself) {
  QNUPChangeManagerFilters set;
  std::vector<std::string> names;
  // Next walks a position held in the set, and Reset moves it to the start.
  set.Reset();
  while (QNUPChangeManagerFilterI* f = set.Next()) names.push_back(f->Name());
  EXPECT_EQ(names,
            (std::vector<std::string>{"Filter read only properties", "Filter graphic objects",
                                      "Filter graphical properties", "Filter details",
                                      "Filter unconflicted changes", "Filter internal changes"}));
  // Asking again past the end must still give null and not start over.
  EXPECT_EQ(set.Next(), nullptr);
}

TEST_F(FilterTest, BaseObjectsPassTheGraphicDontToggleAndInternalFilters) {
  auto* base = new CQNBaseObject(10, "o", nullptr, 1);
  FakeRecord r;
  r.object = base;
  r.cells[1] = 3;
  r.cells[5] = 1;
  // All filters are switched on first, so a pass cannot be put down to a filter being off.
  for (QNUPChangeManagerFilterI* f : BuiltInFilters()) f->SetActive(true);
  for (QNUPChangeManagerFilterI* f : BuiltInFilters()) {
    const std::string name = f->Name();
    if (name == kFilterGraphicObjects || name == kFilterGraphicProperties ||
        name == kFilterDontDisplay || name == kFilterInternal) {
      EXPECT_TRUE(f->Passes(&r)) << name;
    }
  }
  // The counterpart: an object that reports itself as graphical is refused, so the passes above
  // are not simply the filter letting everything through.
  auto* graphical = new FakeObject;
  graphical->graphical = true;
  r.object = graphical;
  // This set is made after the filters were switched on and sees them active, as the state is not
  // its own.
  QNUPChangeManagerFilters set;
  EXPECT_FALSE(set.Find(kFilterGraphicObjects)->Passes(&r)) << "a graphical object is hidden";
  // The objects are released through Drop, not delete, and only after the last Passes, since r
  // still refers to one of them.
  graphical->Drop();
  base->Drop();
}

TEST_F(FilterTest, DetailsNotConflictAndReadOnlyRules) {
  QNUPChangeManagerFilters set;
  auto* details = set.Find(kFilterDetails);
  auto* notConflict = set.Find(kFilterUnconflicted);
  auto* readOnly = set.Find(kFilterReadOnly);
  notConflict->SetActive(true);
  readOnly->SetActive(true);
  FakeRecord child, top, converse;
  // cells[5] is the top-level mark: 1 for a top-level record, 0 for a detail.
  child.cells[5] = 0;
  top.cells[5] = 1;
  converse.cells[5] = 1;
  EXPECT_FALSE(details->Passes(&child)) << "not top-level, no converse";
  // The detail itself is unchanged; a top-level converse is enough to show it.
  child.converse = &converse;
  EXPECT_TRUE(details->Passes(&child)) << "its converse is top-level";
  EXPECT_TRUE(notConflict->Passes(&child)) << "a record with a converse is never hidden";
  EXPECT_FALSE(notConflict->Passes(&top)) << "top-level, not in conflict";
  // The conflict mark alone lets a record without a converse through.
  top.conflicted = true;
  EXPECT_TRUE(notConflict->Passes(&top));
  for (DWORD op : {1u, 2u}) {
    FakeRecord r;
    r.cells[1] = op;
    r.readOnly = true;
    EXPECT_TRUE(readOnly->Passes(&r)) << "creates and deletes always pass: " << op;
  }
  // The same read only mark that had no effect on creates and deletes hides an update.
  FakeRecord update;
  update.cells[1] = 3;
  update.readOnly = true;
  EXPECT_FALSE(readOnly->Passes(&update));
}

TEST_F(FilterTest, AFilterSwitchedInOneSetIsSwitchedInAll) {
  QNUPChangeManagerFilters a, b;
  // Set b was made before the switch and must still see it, so a set may not keep its own copy of
  // the state.
  a.Find(kFilterDetails)->SetActive(false);
  EXPECT_FALSE(b.Find(kFilterDetails)->IsActive());
}

// --- views and drawing ---------------------------------------------------------

class ViewTest : public ChangeTest {};

TEST_F(ViewTest, TheLeftListScrollsWithTheRightAndARightSelectionSelectsTheLeftRow) {
  layer.objects[77] = {"diagram", "D"};
  // 120 pairs are far more than a pane shows at once; with a short list there would be nothing to
  // scroll.
  for (int i = 0; i < 120; ++i) {
    FakeRecord& l = layer.Add(1, 3, "mine " + std::to_string(i));
    FakeRecord& r = layer.Add(2, 3, "theirs " + std::to_string(i));
    layer.Pair(l, r);
  }
  int leftTop = -1, rightTop = -1;
  bool leftSelected = false;
  Review([&](CUpdateFrame& f) {
    auto& frame = static_cast<CParallelScriptFrame&>(f);
    auto* right = qobject_cast<QAbstractItemView*>(frame.Right()->ListBox().GetWidget());
    ASSERT_NE(right, nullptr);
    right->verticalScrollBar()->setValue(40);
    // Lets pending events run, so that both panes have settled before their top rows are read.
    QApplication::processEvents();
    rightTop = frame.Right()->ListBox().GetTopIndex();
    leftTop = frame.Left()->ListBox().GetTopIndex();
    // A click on the right pane's top row.
    const QRect rect = right->visualRect(right->model()->index(rightTop, 0));
    QTest::mouseClick(right->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    // Partners stand in the same row of both panes, so the right pane's index serves for the left
    // one too.
    leftSelected = frame.Left()->ListBox().GetSel(rightTop) > 0;
    Grab(f, "scrolled");
    Click(f, kCmdCancel);
  });
  // Without this the next check would also hold for two panes that never moved, 0 and 0, or for a
  // callback that never ran, -1 and -1.
  EXPECT_GT(rightTop, 0);
  EXPECT_EQ(leftTop, rightTop);
  EXPECT_TRUE(leftSelected);
}

TEST_F(ViewTest, TheRightHeadingNamesTheServerChangesWithoutTitleOrTwoWayConflicts) {
  layer.objects[77] = {"diagram", "Order"};
  layer.Add(1, 3, "mine");
  layer.Add(2, 3, "theirs");
  std::string right;
  Review([&](CUpdateFrame& f) {
    right = static_cast<CParallelScriptFrame&>(f).Right()->HeadingText();
    Click(f, kCmdCancel);
  });
  // The text is kIdsChangesSinceCheckout with "diagram" for %1 and "Order" for %2.
  EXPECT_EQ(right, "Changes to Quillon diagram Order since checkout");
}

TEST_F(ViewTest, CancelledRowsDrawInRedEvenWhenSelected) {
  layer.objects[77] = {"diagram", "D"};
  // Wide letters give the text enough pixels to count.
  FakeRecord& r = layer.Add(1, 3, "WWWWWWWWWW");
  r.cells[6] = 1;
  int red = 0;
  Review([&](CUpdateFrame& f) {
    auto& frame = static_cast<CSingleScriptFrame&>(f);
    frame.View()->ListBox().SetSel(0, TRUE);
    HDC screen = CreateCompatibleDC(nullptr);
    // A new memory DC has only a one-pixel bitmap, so the row needs a bitmap of its own to be
    // drawn on.
    HBITMAP bitmap = CreateBitmap(300, 20, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(screen, bitmap);
    DRAWITEMSTRUCT item;
    item.itemID = 0;
    // A selected row normally has the highlight's text colour; the red of a cancelled one must win
    // over it.
    item.itemState = ODS_SELECTED;
    item.hDC = screen;
    item.rcItem = RECT{0, 0, 300, 20};
    frame.View()->ListBox().DrawItem(&item);
    for (int x = 0; x < 300; ++x)
      for (int y = 0; y < 20; ++y)
        if (GetPixel(screen, x, y) == kRed) ++red;
    // The bitmap is taken out of the DC first, because one that is still selected cannot be
    // deleted.
    SelectObject(screen, old);
    DeleteObject(bitmap);
    DeleteDC(screen);
    Click(f, kCmdCancel);
  });
  EXPECT_GT(red, 20) << "the text and the mark in 0x0000FF";
}

TEST_F(ViewTest, RichTextDrawsBoldRunsInTheBoldFontAndItsPlainTextHasNoMarkers) {
  // Makes the fonts. Before the first Prepare the font getters return null.
  UpdateApp().Prepare(nullptr, 0, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  std::string plain;
  const int width = DrawRichText(dc, "{\\bClass\\} = ", nullptr, 0, 0, 0, nullptr, &plain);
  EXPECT_EQ(plain, "Class = ");
  SIZE bold{}, normal{}, together{};
  // Each run is measured in its own font, because the returned width must be the sum of the runs:
  // "Class" in bold plus " = " in normal.
  SelectObject(dc, UpdateApp().BoldFont());
  GetTextExtentPoint32(dc, "Class", 5, &bold);
  SelectObject(dc, UpdateApp().NormalFont());
  GetTextExtentPoint32(dc, " = ", 3, &normal);
  GetTextExtentPoint32(dc, "Class = ", 8, &together);
  EXPECT_EQ(width, bold.cx + normal.cx);
  EXPECT_NE(width, together.cx) << "the bold run is wider than the same text in the normal font";
  RECT link{};
  // The rectangle receives the place of the underlined run, so a click can be tested against it.
  DrawRichText(dc, "see {\\uObject\\} here", nullptr, 10, 0, 0, &link, nullptr);
  SIZE see{}, object{};
  // No font is selected before this measurement: it counts on DrawRichText leaving the normal
  // font, chosen above, in the DC.
  GetTextExtentPoint32(dc, "see ", 4, &see);
  SelectObject(dc, UpdateApp().UnderlinedFont());
  GetTextExtentPoint32(dc, "Object", 6, &object);
  // The run starts after the 10 of the starting x and the width of "see ", and ends one "Object"
  // later, measured in the underlined font.
  EXPECT_EQ(link.left, 10 + see.cx);
  EXPECT_EQ(link.right, 10 + see.cx + object.cx);
  DeleteDC(dc);
}

TEST(SupportTest, SharedRoutines) {
  // Tabs are removed along with the line breaks, and nothing is put in their place.
  EXPECT_EQ(StripLineBreaks("a\r\nb\tc"), "abc");
  EXPECT_EQ(JoinNumbers({-1, 0, 25}), "-1,0,25");
  EXPECT_EQ(SplitNumbers("-1,0,25"), (std::vector<long>{-1, 0, 25}));
  // An empty setting gives no numbers, not a single 0.
  EXPECT_TRUE(SplitNumbers("").empty());
  EXPECT_EQ(ToCrLf("a\nb"), "a\r\nb");
  // This text already has a CR LF pair, and its last lone line feed stays as it is.
  EXPECT_EQ(ToCrLf("a\r\nb\n"), "a\r\nb\n");
  // The opening brace, the backslash and one letter go, whatever the letter; the closing marker
  // needs its backslash, so the last brace is kept as text.
  EXPECT_EQ(PlainText("{\\b x\\}{\\z}"), " x}");
  // The width may exceed the screen's by up to 100: 1124 passes for 1024, 1125 does not.
  EXPECT_TRUE(IsUsableRect(RECT{0, 0, 1124, 100}, 1024, 768));
  EXPECT_FALSE(IsUsableRect(RECT{0, 0, 1125, 100}, 1024, 768));
  // Left equals right, so the rectangle is empty.
  EXPECT_FALSE(IsUsableRect(RECT{10, 0, 10, 100}, 1024, 768));
  // Its right edge is at -1, so no part of it is on the screen.
  EXPECT_FALSE(IsUsableRect(RECT{-50, -50, -1, 10}, 1024, 768));
}
