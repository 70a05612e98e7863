// The start-up dialog's answers and the context diagram number of a new
// model.
#include <gtest/gtest.h>

#include "modelstudio/shell/core/startup_choice.h"
#include "platform/core/services.h"

namespace {

using pm::shell::StartupChoice;

// Calls the dialog's OK and Cancel handlers and the diagram numbering directly, without showing a
// dialog. A StartupChoice carries the picked action, model name, kind and check box into them. OK
// turns it into a result code, or into an empty optional when the dialog has to stay open. A
// scripted message box service records each box, so a test can also show that none appeared.
TEST(StartupChoiceTest, AnswersTheResultCodeOfEachChoice) {
  const struct {
    const char* name;
    int action, kind;
    const char* model;
    int want;
  } cases[] = {
      {"IDEF0", pm::shell::kStartupCreate, pm::shell::kStartupKindIdef0, "M", 0},
      {"DFD", pm::shell::kStartupCreate, pm::shell::kStartupKindDfd, "M", 1},
      {"IDEF3", pm::shell::kStartupCreate, pm::shell::kStartupKindIdef3, "M", 2},
      {"open, name not checked", pm::shell::kStartupOpen, 0, "", 3},
      {"open stored", pm::shell::kStartupOpenStored, 0, "", 4},
      {"unknown action", 9, 0, "M", -1},
  };
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes;
  // Create answers the kind as 0, 1 or 2. The two open rows pass an empty name and still get 3 and
  // 4, so the name check belongs to create alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartupChoice choice{c.action, c.model, c.kind, TRUE};
    EXPECT_EQ(pm::shell::StartupDialogOk(choice, nullptr), c.want);
  }
  EXPECT_TRUE(boxes->Calls().empty());
}

TEST(StartupChoiceTest, CreateWithoutNameShowsNameNotSpecifiedAndKeepsTheDialogOpen) {
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes;
  boxes->Answer(IDOK);
  StartupChoice choice{pm::shell::kStartupCreate, "", pm::shell::kStartupKindIdef3, TRUE};
  EXPECT_FALSE(pm::shell::StartupDialogOk(choice, nullptr).has_value());
  ASSERT_EQ(boxes->Calls().size(), 1u);
  EXPECT_EQ(boxes->Calls()[0].stringId, 14001u);
}

TEST(StartupChoiceTest, OkAndCancelBothStoreTheStartupCheckBox) {
  BOOL setting = TRUE;
  StartupChoice choice{pm::shell::kStartupOpen, "", 0, FALSE};
  pm::shell::StartupDialogCancel(choice, &setting);
  EXPECT_EQ(setting, FALSE) << "unchecking and cancelling still switches the dialog off";
  choice.showStartup = TRUE;
  EXPECT_EQ(pm::shell::StartupDialogOk(choice, &setting), 3);
  EXPECT_EQ(setting, TRUE);
}

TEST(StartupChoiceTest, IdefThreeAndSwimLaneContextDiagramsAreNumberedOne) {
  // Kinds 2 and 3 answer "1" although 0 is passed; kinds 0 and 1 answer the passed number as text,
  // so 5 becomes "5".
  EXPECT_EQ(pm::shell::NewContextDiagramNumber(2, 0), "1");
  EXPECT_EQ(pm::shell::NewContextDiagramNumber(3, 0), "1");
  EXPECT_EQ(pm::shell::NewContextDiagramNumber(0, 0), "0");
  EXPECT_EQ(pm::shell::NewContextDiagramNumber(1, 5), "5");
}

}  // namespace
