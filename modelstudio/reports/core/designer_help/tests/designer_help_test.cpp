// The designer's help topics through the application's help while the
// designer runs, and the choices dialog's layout with fixed metrics.
#include "modelstudio/reports/core/designer_help/designer_help.h"

#include <gtest/gtest.h>

#include "modelstudio/reports/core/dde/choices.h"
#include "modelstudio/shell/core/help_routing.h"
#include "platform/core/services.h"

namespace {

TEST(DesignerHelp, DesignerIdsOpenTheirTopicsAndTheRestTheFinder) {
  pm::platform::ScopedService<pm::platform::ScriptedHelp> help;
  pm::reports::InstallDesignerHelp();
  pm::shell::SetReportDesignerRunning(true);
  for (DWORD id : {205u, 164u, 157u, 300u, 14329u})
    pm::shell::AppWinHelp(pm::platform::HelpIdOfNumber(id), HELP_CONTEXT, nullptr, "ARDEL.HLP");
  pm::shell::SetReportDesignerRunning(false);
  pm::shell::AppWinHelp(pm::platform::HelpIdOfNumber(205), HELP_CONTEXT, nullptr, "ARDEL.HLP");
  pm::shell::ResetHelpRouting();

  struct Seen {
    std::string file;
    UINT command;
    ULONG_PTR data;
  };
  const std::vector<Seen> expected = {
      {"JXRHLP.HLP >controls", HELP_CONTEXT, 20525},
      {"JXRHLP.HLP >proc", HELP_CONTEXT, 20550},
      {"JXRHLP.HLP >todo", HELP_CONTEXT, 20500},
      {"JXRHLP.HLP ", HELP_FINDER, 0},
  };
  const auto& calls = help->Calls();
  ASSERT_EQ(calls.size(), expected.size() + 2);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(calls[i].file, expected[i].file) << i;
    EXPECT_EQ(calls[i].command, expected[i].command) << i;
    EXPECT_EQ(calls[i].data, expected[i].data) << i;
  }
  // 14329 while the designer runs, and anything after it, stay the program's.
  EXPECT_EQ(calls[4].file.rfind("ARDEL.HLP", 0), 0u);
  EXPECT_EQ(calls[5].file.rfind("ARDEL.HLP", 0), 0u);

  // Every topic of the table has a context and a window.
  int count = 0;
  for (const sDesignerHelpTopic* t = kDesignerHelpTopics; t->helpId; ++t, ++count) {
    EXPECT_NE(t->context, 0u);
    EXPECT_GE(t->window, 1);
  }
  EXPECT_EQ(count, 18);
}

// 7 pixels a character, 13 a line.
SIZE Fixed(const std::string& line, void*) { return SIZE{static_cast<LONG>(7 * line.size()), 13}; }

TEST(ChoicesLayout, TheDialogFollowsItsTexts) {
  ChoicesMetrics m;
  m.measure = &Fixed;
  m.scrollArrowWidth = 16;
  m.frameWidth = 3;
  m.captionHeight = 20;
  const SIZE list{100, 80};
  const SIZE button{60, 20};

  sChoices r;
  r.label = "DDE Servers";
  r.cancel = -1;
  r.entries = {{"MS Word", 0}, {"WordPerfect 6.0", 4}};
  ChoicesLayout l = layout_choices(r, m, list, button);
  EXPECT_FALSE(l.hasPrompt);
  EXPECT_EQ(l.label.top, 15);  // no room for a prompt
  EXPECT_EQ(l.label.bottom, 28);
  EXPECT_EQ(l.list.top, 28);
  EXPECT_EQ(l.list.right - l.list.left, 7 * 15 + 16);
  EXPECT_EQ(l.list.bottom - l.list.top, 80);
  EXPECT_EQ(l.dialogWidth, 121 + 6 + 30);
  EXPECT_EQ(l.dialogHeight, 108 + 6 + 20 + 30 + 20);
  EXPECT_EQ(l.ok.top, l.dialogHeight - 15 - 20 - 20 - 6);
  EXPECT_EQ(l.cancel.left - l.ok.right, 15);
  // The buttons are centred in the client width.
  EXPECT_EQ(l.ok.left, (l.dialogWidth - 6) - l.cancel.right);

  // A three-line prompt is three lines high, whatever its width; a blank
  // line counts too.
  for (const char* prompt : {"a\nb\nc", "a much longer first line\n\nc"}) {
    r.hasPrompt = true;
    r.prompt = prompt;
    l = layout_choices(r, m, list, button);
    EXPECT_EQ(l.prompt.top, 15);
    EXPECT_EQ(l.prompt.bottom - l.prompt.top, 39) << prompt;
    EXPECT_EQ(l.label.top, l.prompt.bottom);
  }
  int w = 0;
  int h = 0;
  measure_multiline_text("x\n\nlonger", m, &w, &h);
  EXPECT_EQ(w, 42);
  EXPECT_EQ(h, 39);

  // No entries: OK answers the cancel result; a selection its value.
  EXPECT_EQ(choices_result(r, 1), 4);
  EXPECT_EQ(choices_result(r, 2), -1);
  r.entries.clear();
  EXPECT_EQ(choices_result(r, 0), -1);
  EXPECT_EQ(choices_result(r, -1), -1);
  EXPECT_EQ(run_choices_dialog(nullptr, r), -1);  // no dialog installed
}

}  // namespace
