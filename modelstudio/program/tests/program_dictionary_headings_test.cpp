// A dictionary column heading wider than its column, as the window draws it
// on screen and as its print draws it: it shows its beginning, never only its
// middle.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <string>

#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/program/tests/dictionary_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_gridhandleview.h"

namespace pm::test {
namespace {

class ProgramDictionaryHeadingsTest : public DictionaryProgramTest {};

// The Activity dictionary of the rich sample with its Definition column
// narrowed and headed by two long texts that begin alike and end apart.
// Shown from their beginning the two headings look the same (their ends
// are cut off); shown centred, each would show a middle of its own. A
// heading that fits stays as it was drawn.
TEST_F(ProgramDictionaryHeadingsTest, AHeadingWiderThanItsColumnShowsItsBeginning) {
  ASSERT_TRUE(started_);
  ASSERT_NE(OpenSampleFile("headings.xv1", true), nullptr);
  CDictionaryView* view = OpenDictionary("Activity...");
  ASSERT_NE(view, nullptr);
  CDictionaryCore* core = view->GetCore();
  ASSERT_NE(core, nullptr);
  pm::platform::ui::GridView* grid = view->GetGridWidget();
  ASSERT_NE(grid, nullptr);
  const ROWCOL col = ColumnTitled(core, "Definition");
  ASSERT_NE(col, 0u);
  core->SetColWidth(col, col, 90);
  const auto heading = [&](const std::string& text, const char* shot) {
    CGXStyle style;
    style.SetValue(text);
    core->SetStyleRange(0, col, 0, col, style, gxOverride, 0);
    grid->update();
    QApplication::processEvents();
    const RECT rc = grid->CellRect(0, col);
    const QImage all = grid->grab().toImage();
    all.save(QString::fromStdString(ShotPath(shot)));
    return all.copy(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
  };
  // The same heading cell as the print and its preview draw it, in the
  // printed header row's height.
  const auto printed = [&](const std::string& text, const char* shot) {
    CGXStyle style;
    style.SetValue(text);
    core->SetStyleRange(0, col, 0, col, style, gxOverride, 0);
    const int h = core->GetPrintRowHeight(0);
    pm::platform::ui::BackBuffer page(90, h);
    core->DrawCell(page.DC(), RECT{0, 0, 90, h}, 0, col, nullptr);
    const QImage cell = page.Image().copy();
    cell.save(QString::fromStdString(ShotPath(shot)));
    return cell;
  };
  const std::string start = "Alpha Bravo Charlie Delta Echo Foxtrot Golf Hotel";
  const QImage shorter = heading(start, "heading_short.png");
  const QImage longer =
      heading(start + " India Juliett Kilo Lima Mike November Oscar Papa", "heading_long.png");
  ASSERT_FALSE(shorter.isNull());
  EXPECT_TRUE(shorter == longer) << "both show the same beginning";
  const QImage shorterPrinted = printed(start, "heading_short_printed.png");
  EXPECT_TRUE(shorterPrinted == printed(start + " India Juliett Kilo Lima Mike November Oscar Papa",
                                        "heading_long_printed.png"))
      << "printed, both show the same beginning";
  EXPECT_FALSE(shorterPrinted == printed("", "heading_blank_printed.png"));
  // Not a blank cell: the heading's text is drawn.
  const QImage blank = heading("", "heading_blank.png");
  EXPECT_FALSE(shorter == blank);
  // A heading that fits is drawn centred: its first ink is not at the left.
  const QImage fits = heading("Def", "heading_fits.png");
  int left = fits.width();
  for (int x = 0; x < fits.width() && left == fits.width(); ++x)
    for (int y = 2; y + 2 < fits.height(); ++y)
      if (qGray(fits.pixel(x, y)) < 80) {
        left = x;
        break;
      }
  EXPECT_GT(left, 20) << "centred in its 90 pixels";
  EXPECT_LT(left, fits.width());
}

}  // namespace
}  // namespace pm::test
