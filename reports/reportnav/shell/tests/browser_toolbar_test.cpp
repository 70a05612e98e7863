// The browser tool bar's context help: a button with a help context opens
// the help file there, only with a help file and an open frame.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QWidget>

#include "platform/core/services.h"
#include "reports/reportnav/shell/browser_toolbar.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace {

using namespace pm::reportnav;
using pm::platform::ScriptedHelp;

// Puts a four-entry tool bar in a visible frame and asks it for help at the centres of its
// buttons, while a scripted help service records what gets opened. Whether help opens also depends
// on the shared browser state, so each case sets the help file and the frame flag before it asks.
// The previous service and both state fields are put back at the end.
TEST(BrowserToolBarTest, HelpHitTestOpensTheButtonsContext) {
  CFrameWnd frame;
  ASSERT_TRUE(frame.LoadFrame(1));
  frame.GetWidget()->resize(400, 200);
  frame.ShowWindow(SW_SHOW);
  CBrowserToolBar bar;
  ASSERT_TRUE(bar.Create(&frame));
  // History, an unknown command, New.
  const UINT ids[] = {1149, ID_SEPARATOR, 40001, 6097};
  ASSERT_TRUE(bar.SetButtons(ids, 4));
  bar.Bar()->show();
  // The centres below come from the laid-out geometry of the bar, so pending show and layout
  // events have to run first.
  QApplication::processEvents();
  auto help = std::make_shared<ScriptedHelp>();
  auto previous = pm::platform::InstallService(std::shared_ptr<pm::platform::HelpService>(help));
  BrowserState& browser = Browser();
  const BrowserState saved = browser;
  auto centre = [&](UINT id) {
    const QRect r = bar.Bar()->actionGeometry(bar.ButtonAction(bar.CommandToIndex(id)));
    return POINT{r.center().x(), r.center().y()};
  };
  struct Case {
    const char* file;
    bool frameOpen;
    UINT button;
    DWORD context;  // 0: no help
  };
  const Case cases[] = {{"browser.hlp", true, 1149, 30930},
                        {"browser.hlp", true, 6097, 30126},
                        {"browser.hlp", true, 40001, 0},
                        {"", true, 1149, 0},
                        {"browser.hlp", false, 1149, 0}};
  for (const Case& c : cases) {
    browser.helpFile = c.file;
    browser.frame = c.frameOpen;
    // Recorded calls pile up over the cases, so each one compares with its own starting count: the
    // third case starts at 2 and must stay at 2.
    const size_t before = help->Calls().size();
    // The point must hit the button even where help is refused; otherwise a missed point would
    // pass for a refusal.
    EXPECT_EQ(bar.CommandAt(centre(c.button)), c.button);
    EXPECT_EQ(bar.OnHelpHitTest(centre(c.button)), c.context != 0 ? TRUE : FALSE) << c.button;
    if (c.context == 0) {
      EXPECT_EQ(help->Calls().size(), before);
      continue;
    }
    ASSERT_EQ(help->Calls().size(), before + 1);
    EXPECT_EQ(help->Calls().back().file, "browser.hlp");
    EXPECT_EQ(help->Calls().back().command, HELP_CONTEXT);
    EXPECT_EQ(help->Calls().back().data, c.context);
  }
  EXPECT_EQ(bar.CommandAt(POINT{-5, -5}), 0u);
  browser.helpFile = saved.helpFile;
  browser.frame = saved.frame;
  pm::platform::InstallService(previous);
  frame.DestroyWindow();
}

}  // namespace
