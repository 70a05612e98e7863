// The Customize Dictionary Editor over an activity dictionary's columns,
// driven offscreen as a user does, and the grid rebuilt from its result.
#include "modelstudio/dictionaries/customize_dictionary_dialog.h"

#include <gtest/gtest.h>

#include "modelstudio/dictionaries/tests/udp_grid_fixture.h"

namespace pm::test {
namespace {

// Works the column choice of an activity grid through its dialog and checks the lists, the
// buttons, the grid and the layout saved in the model. Customize installs a driver, calls the
// core's Customize and passes the open dialog to the test's lambda twice over, as the program's
// own class and as the Qt dialog. Lines reads a list while the dialog is open, whereas Shown reads
// the grid's visible columns afterwards. ActivityGrid has to be called before Customize, which
// uses the core that the grid call provides.
class CustomizeTest : public UdpGridTest {
 protected:
  CustomizeTest() {
    for (const char* n : {"Cut", "Drill"}) Rec(model, n);
  }
  // Runs Customize on the grid; `drive` works the dialog and closes it.
  void Customize(const std::function<void(CCustomizeDictEdDlg&, QDialog&)>& drive) {
    // Counts the dialogs of the expected class, so a run in which the dialog never opened, or
    // opened twice, fails below.
    int shown = 0;
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      auto* dialog = dynamic_cast<CCustomizeDictEdDlg*>(CWnd::FromOwnWidget(&d));
      if (!dialog) return;  // a message box's own dialog
      ++shown;
      // Copied while the dialog is up, so the test can compare it after the dialog has closed.
      helpWhileOpen = g_helpid;
      drive(*dialog, d);
    });
    // TRUE is expected after Cancel as well as after OK, so the result does not tell whether the
    // layout changed.
    EXPECT_TRUE(core->Customize());
    EXPECT_EQ(shown, 1);
    pm::platform::ui::SetDialogDriver(nullptr);
  }
  static CListBox& ListOf(CCustomizeDictEdDlg& d, int id) {
    // The result of the cast is dereferenced unchecked, so the id has to belong to a list box.
    return *dynamic_cast<CListBox*>(d.GetDlgItem(id));
  }
  static std::vector<std::string> Lines(CCustomizeDictEdDlg& d, int id) {
    std::vector<std::string> out;
    CListBox& list = ListOf(d, id);
    for (int i = 0; i < list.GetCount(); ++i) {
      std::string t;
      list.GetText(i, t);
      out.push_back(t);
    }
    return out;
  }
  static bool Enabled(CCustomizeDictEdDlg& d, int id) {
    return d.GetDlgItem(id)->IsWindowEnabled() != FALSE;
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    // Starts at 1 to leave out the header column 0.
    for (ROWCOL c = 1; c <= core->GetColCount(); ++c)
      if (!core->IsColHidden(c)) out.push_back(core->GetColumnDescription(c)->GetTitle());
    return out;
  }
};

TEST_F(CustomizeTest, AllButTheFirstHiddenGivesAnEmptyDisplayedListAndAddLandsAtTheSelection) {
  CDictionaryCore& g = ActivityGrid();
  for (ROWCOL c = 2; c <= g.GetColCount(); ++c) {
    g.GetColumnDescription(c)->SetHidden(1);
    // Hiding takes two steps, the flag in the column's description and the grid column itself, and
    // the two have to agree.
    g.HideCols(c, c);
  }
  const std::string first = g.GetColumnDescription(1)->GetTitle();
  Customize([&](CCustomizeDictEdDlg& d, QDialog& q) {
    EXPECT_EQ(d.GetWindowText(), "Customize Activity Dictionary");
    // The first column is still visible in the grid, yet it appears in neither list: it cannot be
    // removed or moved.
    EXPECT_TRUE(Lines(d, IDC_DISPLAYED).empty());
    for (int id : {IDC_REMOVE, IDC_UP, IDC_DOWN}) EXPECT_FALSE(Enabled(d, id)) << id;
    const std::vector<std::string> available = Lines(d, IDC_AVAILABLE);
    EXPECT_TRUE(std::is_sorted(available.begin(), available.end()));
    EXPECT_EQ(std::count(available.begin(), available.end(), first), 0) << "never listed";
    dialogs::Picture(q, "customize_dictionary.png");
    // Two displayed, the second selected, then three more added there.
    CListBox& left = ListOf(d, IDC_AVAILABLE);
    CListBox& right = ListOf(d, IDC_DISPLAYED);
    // An index of -1 applies to all lines, so this clears the selection before lines are picked
    // one by one.
    left.SetSel(-1, FALSE);
    left.SetSel(0);
    left.SetSel(1);
    dialogs::Click(q, IDC_ADD);
    right.SetSel(-1, FALSE);
    right.SetSel(1);
    // Read before the second Add, because Add takes the chosen lines out of this list. With a and
    // b displayed and b selected, adding x, y and z gives a, x, y, z, b: five lines, the new ones
    // at 1 to 3.
    const std::vector<std::string> next = Lines(d, IDC_AVAILABLE);
    left.SetSel(-1, FALSE);
    for (int i : {0, 1, 2}) left.SetSel(i);
    dialogs::Click(q, IDC_ADD);
    const std::vector<std::string> shown = Lines(d, IDC_DISPLAYED);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 1, shown.begin() + 4),
              std::vector<std::string>(next.begin(), next.begin() + 3));
    EXPECT_EQ(right.GetSelCount(), 1);
    EXPECT_EQ(right.GetSel(1), 1) << "the first added is selected";
    // Two selected: no Up or Down.
    right.SetSel(2);
    // Selecting by program does not notify the dialog, so its handler is called directly to update
    // the buttons.
    d.OnSelChangeDisplayed();
    EXPECT_FALSE(Enabled(d, IDC_UP));
    EXPECT_FALSE(Enabled(d, IDC_DOWN));
    dialogs::Click(q, IDCANCEL);
  });
  EXPECT_EQ(helpWhileOpen, pm::platform::HelpIdOfNumber(478));
  EXPECT_EQ(Shown(), (std::vector<std::string>{first})) << "Cancel changes nothing";
}

TEST_F(CustomizeTest, OkSavesTheLayoutRowsTakeTheHeightAndTheFirstColumnStaysFirst) {
  CDictionaryCore& g = ActivityGrid();
  const std::string first = g.GetColumnDescription(1)->GetTitle();
  const std::string second = g.GetColumnDescription(2)->GetTitle();
  const std::string third = g.GetColumnDescription(3)->GetTitle();
  Customize([&](CCustomizeDictEdDlg& d, QDialog& q) {
    CListBox& right = ListOf(d, IDC_DISPLAYED);
    // The second column moves below the third.
    right.SetSel(-1, FALSE);
    right.SetSel(0);
    d.OnSelChangeDisplayed();
    dialogs::Click(q, IDC_DOWN);
    EXPECT_EQ(Lines(d, IDC_DISPLAYED)[1], second);
    d.SetDlgItemText(IDC_ROW_HEIGHT, "201");
    // The answer is for the message about 201. The dialog stays open after it, so the same driver
    // can try again with an empty height.
    box_->Answer(IDOK);
    dialogs::Click(q, IDOK);
    EXPECT_TRUE(q.isVisible()) << "201 is refused";
    d.SetDlgItemText(IDC_ROW_HEIGHT, "");
    dialogs::Click(q, IDOK);
  });
  const std::vector<std::string> shown = Shown();
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[0], first);
  EXPECT_EQ(shown[1], third);
  EXPECT_EQ(shown[2], second);
  EXPECT_EQ(g.GetColumnDescription(2)->GetTitle(), third) << "the grid's columns moved too";
  EXPECT_EQ(g.GetColumns().GetRowHeight(), 1) << "an empty height counts 1";
  EXPECT_FALSE(g.IsClean());
  std::string layout;
  XVModel(model).GetModelOption("Activity", layout);
  EXPECT_NE(layout.find("RowHeight1;"), std::string::npos);

  Customize([&](CCustomizeDictEdDlg& d, QDialog& q) {
    d.SetDlgItemText(IDC_ROW_HEIGHT, "3");
    dialogs::Click(q, IDOK);
  });
  // The height counts text lines of LineHeight() + 2 each: with a line height of 14, three lines
  // give 48.
  for (ROWCOL r = 1; r <= g.GetRowCount(); ++r)
    EXPECT_EQ(g.GetRowHeight(r), 3 * (g.LineHeight() + 2)) << r;
}

}  // namespace
}  // namespace pm::test
