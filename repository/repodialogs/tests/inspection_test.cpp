// The inspection windows: the result-table list's lines and caption, and
// the object list's place and class choice kept in the profile.
#include "repository/repodialogs/inspection_dialogs.h"
#include "repository/repodialogs/tests/saving_fixture.h"

namespace inspection_test {
namespace {

// The limit is inclusive: 48 characters stay as they are, while 60 are cut to 48 and "..." is
// added. Blanks and control characters in front are dropped, a control character inside a name
// becomes one space, and a name of blanks alone ends up empty.
TEST(RtmListNames, VisibleStartAtMost48BytesAndBlankedControls) {
  const std::pair<std::string, std::string> cases[] = {
      {std::string(60, 'n'), std::string(48, 'n') + "..."},
      {std::string(48, 'n'), std::string(48, 'n')},
      {"   \t\x01Orders", "Orders"},
      {"Map\x02Rows", "Map Rows"},
      {"", ""},
      {"   ", ""},
  };
  for (const auto& [name, shown] : cases) EXPECT_EQ(CRtmListDlg::ShownName(name), shown) << name;
}

// The listing of the test's own three tables.
class FixedRtmList : public CRtmListDlg {
 public:
  using CRtmListDlg::CRtmListDlg;
  // Replaces the listing the dialog would take, so the caption and lines have known values. The
  // reported memory is the sum of the three sizes, 5000 + 4000 + 3345 = 12345.
  HRTM TakeListing(DWORD& memory) override {
    memory = 12345;
    HRTM t = rtm_create("RTM List", 3, 5);
    rtm_col_add(t, RTM_COL_LONG, "Handle");
    rtm_col_add(t, RTM_COL_STRING, "Name");
    rtm_col_add(t, RTM_COL_LONG, "Rows");
    rtm_col_add(t, RTM_COL_LONG, "Rows In Cache");
    rtm_col_add(t, RTM_COL_LONG, "Size");
    const std::string names[] = {std::string(60, 'a'), "  Classes", "Users"};
    const LONG sizes[] = {5000, 4000, 3345};
    for (int i = 0; i < 3; ++i) {
      const HRTMROW row = rtm_row_add(t);
      // Columns count from 0 in the order they were added, so 1 to 4 are name, rows, rows in cache
      // and size; the handle column is left unset. The second row (i = 1) gets 11 rows, 1 in cache
      // and 4000 bytes.
      rtm_row_set(t, row, 1, RtmValue::Text(names[i].c_str()));
      rtm_row_set(t, row, 2, RtmValue::Number(10 + i));
      rtm_row_set(t, row, 3, RtmValue::Number(i));
      rtm_row_set(t, row, 4, RtmValue::Number(sizes[i]));
    }
    return t;
  }
};

// A class of its own gives these tests their own backend list, set at the end of the file.
class InspectionTest : public saving_test::SavingTest {};

TEST_P(InspectionTest, TheResultTableListNamesEveryTableWithItsSize) {
  FixedRtmList dialog(nullptr);
  std::vector<std::string> lines;
  std::string caption;
  // Caption and lines are copied out while the dialog is open, because its controls are only there
  // during the run; the checks below work on the copies.
  RunDialog<CRtmListDlg>(dialog, [&](CRtmListDlg& d) {
    caption = d.GetWindowText();
    auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(30141));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->GetCount(); ++i) {
      std::string line;
      list->GetText(i, line);
      lines.push_back(line);
    }
    modelbrowser_test::Grab(&d, "rtm_list");
    Click(d, IDCANCEL);
  });
  EXPECT_EQ(caption, "3 RTMs, 12 KB");
  // Names pass through the same shortening as above: 60 letters become 48 and "...", and "
  // Classes" loses its leading blanks.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       std::string(48, 'a') + "...:    5000 bytes, 10 rows, 0 in cache",
                       "Classes:    4000 bytes, 11 rows, 1 in cache",
                       "Users:    3345 bytes, 12 rows, 2 in cache"}));
  EXPECT_EQ(dialog.m_hListing, 0u) << "deleted at closing";
}

TEST_P(InspectionTest, TheObjectListComesBackWhereItWasClosed) {
  app_->UseRepository(repo->GetHandle());
  const char* section = "object manager";
  // Where the template puts it.
  RECT home{};
  {
    // Created on the heap because the window deletes itself on IDCANCEL; the pointer must not be
    // used after that message. Its place is kept for the comparison at the end of the test.
    auto* list = new CObjectListDlg(nullptr);
    list->GetWindowRect(&home);
    list->SendMessage(WM_COMMAND, IDCANCEL, 0);
  }
  // Both values must be in the profile before the next window is constructed, since its place and
  // choice are checked straight after.
  app_->WriteProfileString(section, "object list position", "140,90");
  app_->WriteProfileString(section, "object list select", "[all]");
  auto* list = new CObjectListDlg(nullptr);
  RECT r{};
  list->GetWindowRect(&r);
  EXPECT_EQ(r.left, 140);
  EXPECT_EQ(r.top, 90);
  auto* classes = dynamic_cast<CComboBox*>(list->GetDlgItem(30134));
  ASSERT_NE(classes, nullptr);
  EXPECT_GT(classes->GetCount(), 1) << "[all] and the repository's classes";
  std::string chosen;
  classes->GetLBText(classes->GetCurSel(), chosen);
  EXPECT_EQ(chosen, "[all]");
  // Changes the choice after opening, so the value stored at closing has to come from the combo
  // box. The text is read now, while the window still exists.
  classes->Choose(classes->GetCount() - 1);
  std::string last;
  classes->GetLBText(classes->GetCount() - 1, last);
  modelbrowser_test::Grab(list, "object_list");
  // Emptied so that the "140,90" read after closing can only have been written by the closing
  // window.
  app_->WriteProfileString(section, "object list position", "");
  list->SendMessage(WM_COMMAND, IDCANCEL, 0);  // destroys and deletes it
  EXPECT_EQ(app_->GetProfileString(section, "object list position", ""), "140,90");
  EXPECT_EQ(app_->GetProfileString(section, "object list select", ""), last);

  // An empty or one-number value leaves the template's place.
  for (const char* value : {"", "77"}) {
    // Written anew in each pass, before the window is made, so what the previous window stored at
    // closing does not matter. "77" gives only one of the two coordinates, so neither is used.
    app_->WriteProfileString(section, "object list position", value);
    auto* again = new CObjectListDlg(nullptr);
    RECT now{};
    again->GetWindowRect(&now);
    EXPECT_EQ(now.left, home.left) << value;
    EXPECT_EQ(now.top, home.top) << value;
    again->SendMessage(WM_COMMAND, IDCANCEL, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, InspectionTest, ::testing::Values(pm::dbtest::Backend::kSQLite),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace inspection_test
