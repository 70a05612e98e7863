// The Cost Center Editor's rules without its window: Add, Update, Delete
// and the commit on a change of selection, with their messages.
#include "modelstudio/exchange/core/cost_centre_editor.h"

#include <gtest/gtest.h>

#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/core/testing/test_env.h"

namespace pm::test {
namespace {

using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;

constexpr const char* kEmpty = "Please enter a valid cost center name.";
constexpr const char* kNone = "No cost center selected.";

// The model starts with two centres, Labour in slot 0 and Parts in slot 1, and the editor lists
// them in that order. The tests read the results both through the editor and straight from the
// model's costctrs table.
class CostCentreEditorTest : public ShellModelTest {
 protected:
  // NewModel() runs in the initializer of editor_, so m_ can only be taken from gp_cm in the body.
  // The centres are added before Fill() so that the editor's lines include them.
  CostCentreEditorTest() : editor_(NewModel()) {
    m_ = gp_cm;
    pm::exchange::find_or_add_ccent(m_, "Labour");
    pm::exchange::find_or_add_ccent(m_, "Parts");
    editor_.Fill();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& l : editor_.Lines()) out.push_back(l.text);
    return out;
  }
  sModel* m_;
  pm::exchange::CostCentreEditor editor_;
};

TEST_F(CostCentreEditorTest, AddRefusesEmptyAndTakenNamesAndSelectsTheNewLine) {
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  box->Answer(IDOK);
  // Three blanks count as an empty name.
  std::string name = "   ", definition;
  EXPECT_FALSE(editor_.Add(name, definition));
  EXPECT_TRUE(editor_.TakeFocusName());
  // Trailing blanks do not make a name new: it is compared, and shown in the message, as "Parts".
  name = "Parts  ";
  EXPECT_FALSE(editor_.Add(name, definition));
  ASSERT_EQ(box->Calls().size(), 2u);
  EXPECT_EQ(box->Calls()[0].text, kEmpty);
  // The mask drops the button bits, so only the icon is compared.
  EXPECT_EQ(box->Calls()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_EQ(box->Calls()[1].text, "Cost Center:\n\n  Parts\n\nalready exists.");
  name = "Energy ";
  definition = "Power and heat";
  EXPECT_TRUE(editor_.Add(name, definition));
  // The new line goes to the end. Sorted by name, Energy would have come first.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Labour", "Parts", "Energy"}));
  EXPECT_EQ(editor_.Selection(), 2);
  EXPECT_EQ(editor_.SelectedCcent(), 2);
  EXPECT_EQ(editor_.PreviousCcent(), 2);
  EXPECT_STREQ(m_->costctrs[2].name, "Energy");
  EXPECT_STREQ(m_->costctrs[2].defn, "Power and heat");
}

TEST_F(CostCentreEditorTest, ChangingSelectionCommitsTheFieldsToThePreviousCentre) {
  std::string name, definition;
  // No centre was selected before, so the empty fields are not committed anywhere but simply
  // filled from Labour.
  editor_.SelectLine(0, name, definition);
  EXPECT_EQ(name, "Labour");
  name = "Staff";
  definition = "People";
  editor_.SelectLine(1, name, definition);
  EXPECT_EQ(name, "Parts") << "the fields show the new selection";
  EXPECT_STREQ(m_->costctrs[0].name, "Staff");
  EXPECT_STREQ(m_->costctrs[0].defn, "People");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Staff", "Parts"}));
  // A name of another centre is refused and the fields stay.
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  name = "Staff";
  editor_.SelectLine(0, name, definition);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Cost Center:\n\n  Staff\n\nalready exists.");
  EXPECT_EQ(name, "Staff");
  EXPECT_STREQ(m_->costctrs[1].name, "Parts");
}

TEST_F(CostCentreEditorTest, UpdateAndDeleteNeedASelectionAndDeleteAsks) {
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  box->Answer(IDOK);
  // A usable name, so that only the lack of a selection can be the reason for the refusal.
  std::string name = "X", definition;
  EXPECT_FALSE(editor_.Update(name, definition));
  EXPECT_FALSE(editor_.Delete());
  ASSERT_EQ(box->Calls().size(), 2u);
  EXPECT_EQ(box->Calls()[0].text, kNone);
  EXPECT_EQ(box->Calls()[1].text, kNone);
  editor_.SelectLine(1, name, definition);
  name = "Material";
  EXPECT_TRUE(editor_.Update(name, definition));
  EXPECT_STREQ(m_->costctrs[1].name, "Material");
  box->Answer(IDNO);
  EXPECT_FALSE(editor_.Delete());
  box->Answer(IDYES);
  EXPECT_TRUE(editor_.Delete());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Labour"}));
  EXPECT_EQ(editor_.Selection(), 0) << "the last line deleted: the new last is selected";
  EXPECT_EQ(editor_.PreviousCcent(), -1);
  // Deleting frees the slot in the table.
  EXPECT_EQ(m_->costctrs[1].inuse, 0);
}

}  // namespace
}  // namespace pm::test
