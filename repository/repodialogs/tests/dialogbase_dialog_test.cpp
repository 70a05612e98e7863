// The repository dialog base as a user meets it: the host's word for a
// model in place of "[Diagram]" in the caption and the controls, and the
// standard name and description edits that take no more than 128 and 250
// characters typed.
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include "repository/repodialogs/qn_dialog.h"
#include "repository/repodialogs/std_controls.h"
#include "repository/repodialogs/tests/dialogbase_fixture.h"

namespace dialogbase_test {
namespace {

// A save dialog built from the standard controls, as the repository
// dialogs are.
class SaveDialog : public CQNDialog {
 public:
  SaveDialog()
      : CQNDialog(900, nullptr, 3),
        m_name(this),
        m_description(this),
        m_ok(this, 1),
        m_open(this, 0) {}
  // The base initialises the dialog first and its result is passed on unchanged. Each Init then
  // ties a control to the template item with its resource id; until then the control has no window
  // and its limit is not in force.
  BOOL OnInitDialog() override {
    const BOOL result = CQNDialog::OnInitDialog();
    m_name.Init();
    m_description.Init();
    m_ok.Init();
    m_open.Init();
    return result;
  }
  CStdNameEdit m_name;
  CStdDescriptionEdit m_description;
  CStdOkButton m_ok;
  CStdOpenButton m_open;
};

struct Shown {
  std::string caption, label, description, empty, open;
};

// The values are placed by position, so their order must follow the fields of Shown: caption,
// label 901, description 902, the empty text 903 and the open button 30006. Moving a field in one
// place without the other would compare the wrong texts.
Shown Read(CDialog& d) {
  return {d.GetWindowText(), d.GetDlgItemText(901), d.GetDlgItemText(902), d.GetDlgItemText(903),
          d.GetDlgItemText(30006)};
}

// Sends key events instead of setting the text, because the limits under test apply to typing. It
// returns void since ASSERT_NE can't be used in a function that returns a value.
void Type(CWnd* edit, const std::string& text) {
  QWidget* widget = edit->GetWidget();
  ASSERT_NE(widget, nullptr);
  widget->setFocus();
  QTest::keyClicks(widget, QString::fromStdString(text));
}

TEST_F(DialogBaseTest, PlaceholdersTakeTheKindOfModelOrVanishFromTheCaptionOnly) {
  struct Case {
    const char* kind;
    const char* caption;
    const char* label;
    const char* open;
  };
  // Seventy characters are seven more than the 63 a control takes, so the cut shows in the label
  // and the button while the caption keeps all 70. These strings must stay in scope as long as the
  // cases, which hold pointers into them.
  const std::string longKind(70, 'k');
  const std::string cut(63, 'k');
  const std::string longCaption = "Save " + longKind + " to the " + longKind + " Library";
  const std::string longLabel = cut + " &name:";
  const std::string longOpen = "Open " + cut + " and " + cut;
  // The caption and the open text each hold the placeholder twice, so replacing just the first
  // would fail. With an empty kind the spaces around the placeholders stay, which gives the double
  // spaces in "Save  to the  Library".
  const Case cases[] = {
      {"Process Model", "Save Process Model to the Process Model Library",
       "Process Model &name:", "Open Process Model and Process Model"},
      // Without a kind the caption loses the placeholder, the controls keep theirs.
      {"", "Save  to the  Library", "[Diagram] &name:", "Open [Diagram] and [Diagram]"},
      // Controls take at most 63 characters of the kind, the caption all of it.
      {longKind.c_str(), longCaption.c_str(), longLabel.c_str(), longOpen.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Set before the dialog is built and shown, as the dialog takes the word from the current
    // class factory, which the fixture has pointed at this object.
    factory.kind = c.kind;
    SaveDialog dialog;
    Shown shown;
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      shown = Read(dialog);
      if (factory.kind == "Process Model") Grab(&dialog, "dialogbase_save");
      d.reject();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(shown.caption, c.caption);
    EXPECT_EQ(shown.label, c.label);
    EXPECT_EQ(shown.open, c.open);
    EXPECT_EQ(shown.description, "&Description:") << "a text without a placeholder stays";
    EXPECT_EQ(shown.empty, "") << "an empty text stays empty";
  }
}

TEST_F(DialogBaseTest, NameTakes128AndDescription250CharactersTypedAndOkCloses) {
  SaveDialog dialog;
  std::string name, description;
  UINT nameLimit = 0, descriptionLimit = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog&) {
    ASSERT_TRUE(dialog.m_name.IsWindow());
    ASSERT_TRUE(dialog.m_description.IsWindow());
    EXPECT_EQ(dialog.GetDlgItem(IDC_STD_NAME), static_cast<CWnd*>(&dialog.m_name))
        << "the standard edit took over item 30001";
    // Both inputs run past their limit, by 12 characters for the name and 10 for the description.
    // The edits must keep the first 128 and 250 and drop the rest, not refuse the whole input.
    Type(&dialog.m_name, std::string(140, 'n'));
    Type(&dialog.m_description, std::string(260, 'd'));
    name = dialog.m_name.GetText();
    description = dialog.m_description.GetText();
    nameLimit = dialog.m_name.GetLimitText();
    descriptionLimit = dialog.m_description.GetLimitText();
    Grab(&dialog, "dialogbase_limits");
    QTest::mouseClick(dialog.m_ok.GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(nameLimit, 128u);
  EXPECT_EQ(descriptionLimit, 250u);
  EXPECT_EQ(name, std::string(128, 'n'));
  EXPECT_EQ(description, std::string(250, 'd'));
}

TEST_F(DialogBaseTest, StandardControlsKeepTheirIdsAndFlags) {
  // This window has no widget, and no control below gets its Init. What the checks find therefore
  // comes from the constructors alone.
  CWnd parent;
  struct Case {
    CStdControlBase* control;
    UINT id;
    int flag;
  };
  CStdNameEdit name(&parent);
  CStdDescriptionEdit description(&parent);
  CStdDetailsEdit details(&parent);
  CStdCreateButton create(&parent);
  CStdRenameButton rename(&parent);
  CStdUpdateButton update(&parent);
  CStdDeleteButton remove(&parent);
  CStdOkButton ok(&parent, 7);
  CStdOpenButton open(&parent, 5);
  CStdVersionButton version(&parent);
  CStdRepositoryButton repository(&parent);
  CStdDiffButton diff(&parent);
  // The OK and open buttons carry the flag passed to them, 7 and 5. The repository and diff
  // buttons have 1 without being given it, and the remaining eight have 0.
  const Case cases[] = {
      {&name, 30001, 0},   {&description, 30012, 0}, {&details, 30011, 0},    {&create, 30002, 0},
      {&rename, 30003, 0}, {&update, 30004, 0},      {&remove, 30005, 0},     {&ok, 1, 7},
      {&open, 30006, 5},   {&version, 30007, 0},     {&repository, 30008, 1}, {&diff, 30009, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.control->GetResId(), c.id);
    EXPECT_EQ(c.control->GetFlag(), c.flag);
    EXPECT_EQ(c.control->GetParentWnd(), &parent);
    EXPECT_NE(c.control->GetControlWnd(), nullptr);
    EXPECT_FALSE(c.control->IsWindow()) << "not attached before Init";
    // The address itself is valid from construction, but the procedure stored there stays null
    // while the control is attached to no window.
    EXPECT_EQ(*c.control->GetSuperWndProcAddr(), nullptr);
  }
  // Copying into the base type keeps the id and the pointer to the control window. The copy thus
  // refers to the window object of name, not to one of its own, and must not be used after name is
  // gone.
  CStdControlBase copy(name);
  EXPECT_EQ(copy.GetResId(), 30001u);
  EXPECT_EQ(copy.GetControlWnd(), name.GetControlWnd());
}

TEST_F(DialogBaseTest, InitWithoutTheItemLeavesTheControlWithoutAWindowOrLimit) {
  // Template 901 has neither a name nor a description edit.
  class Bare : public CQNDialog {
   public:
    Bare() : CQNDialog(901, nullptr, 3), m_name(this), m_details(this) {}
    BOOL OnInitDialog() override {
      const BOOL result = CQNDialog::OnInitDialog();
      m_name.Init();
      m_details.Init();
      // Called on a control whose Init found no item: it has to return without a window to write
      // to.
      m_details.Update("never shown");
      return result;
    }
    CStdNameEdit m_name;
    CStdDetailsEdit m_details;
  } dialog;
  // Starts true, so the check after the dialog fails if the driver did not run. Both controls must
  // report no window for it to turn false.
  bool attached = true;
  UINT limit = 1;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    attached = dialog.m_name.IsWindow() || dialog.m_details.IsWindow();
    limit = dialog.m_name.GetLimitText();
    EXPECT_EQ(dialog.GetWindowText(), "No standard controls");
    d.accept();
  });
  // Missing items don't stop the dialog from opening, and it still ends with the ordinary result
  // of accept.
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(attached);
  EXPECT_NE(limit, 128u);
}

// Both lookups pass no module, so the text is searched for along the resource chain. A missing
// text becomes "" through value_or and fails the comparison instead of throwing.
TEST_F(DialogBaseTest, TheLibrarysTextsReachWhoeverSearchesTheResourceChain) {
  // The repository core asks the chain for 30194 when a user record is busy.
  EXPECT_EQ(pm::platform::LoadResourceString(nullptr, 30194).value_or(""),
            "Cannot perform requested action as the current user information is being modified "
            "by another user, please try again later.");
  EXPECT_EQ(pm::platform::LoadResourceString(nullptr, 20426).value_or(""), "[Diagram]");
}

}  // namespace
}  // namespace dialogbase_test
