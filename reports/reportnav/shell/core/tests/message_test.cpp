// Browser messages: texts, the buttons and answers per style, the
// unattended flag, and the ring of the last 100.
#include "reports/reportnav/shell/core/tests/shell_fixture.h"

namespace reportnav_test {
namespace {

// The host's message procedure is a plain function without a context, so what it receives is
// gathered in a global that SetUp empties for each test.
std::vector<std::string> g_passed;
void Passed(const char* text) { g_passed.push_back(text); }

class MessageTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    g_passed.clear();
    Browser().messageProc = &Passed;
  }
};

TEST_F(MessageTest, StylesChooseButtonsAndAnswers) {
  struct Case {
    int style;
    UINT buttons;
    int pressed;
    WORD expected;
  };
  // The answer does not depend on the style but on the button: OK and Yes give 1, Cancel gives 2,
  // No gives 3. Style 9 is not a known one and shows a single OK button.
  const Case cases[] = {
      {1, MB_OK, IDOK, 1},          {2, MB_OKCANCEL, IDOK, 1},        {2, MB_OKCANCEL, IDCANCEL, 2},
      {3, MB_YESNO, IDYES, 1},      {3, MB_YESNO, IDNO, 3},           {4, MB_YESNOCANCEL, IDYES, 1},
      {4, MB_YESNOCANCEL, IDNO, 3}, {4, MB_YESNOCANCEL, IDCANCEL, 2}, {9, MB_OK, IDOK, 1},
  };
  for (const Case& c : cases) {
    // Puts style and button into one number for a failure report: style 2 with IDCANCEL, which is
    // 2, reads 22.
    SCOPED_TRACE(c.style * 10 + c.pressed);
    box_->Answer(c.pressed);
    CMessage message(std::string("Question?"), kMessageQuestion, c.style);
    EXPECT_EQ(message.Display(), c.expected);
    const auto& call = box_->Calls().back();
    EXPECT_EQ(call.type & MB_TYPEMASK, c.buttons);
    EXPECT_EQ(call.type & MB_ICONMASK, MB_ICONQUESTION);
    EXPECT_EQ(call.type & MB_MODEMASK, MB_TASKMODAL);
    EXPECT_EQ(call.owner, nullptr);
    EXPECT_EQ(call.caption, "Data Browser");
  }
  // Each displayed message also went to the host, one text per case.
  EXPECT_EQ(g_passed.size(), std::size(cases));
}

TEST_F(MessageTest, KindsChooseTheIcon) {
  // Kinds 4 and 17 have no icon of their own and get the exclamation mark, like kind 1.
  const std::pair<int, UINT> cases[] = {{1, MB_ICONEXCLAMATION},
                                        {2, MB_ICONSTOP},
                                        {3, MB_ICONQUESTION},
                                        {4, MB_ICONEXCLAMATION},
                                        {17, MB_ICONEXCLAMATION}};
  for (const auto& [kind, icon] : cases) {
    SCOPED_TRACE(kind);
    box_->Answer(IDOK);
    CMessage(std::string("x"), kind, kStyleOk).Display();
    EXPECT_EQ(box_->Calls().back().type & MB_ICONMASK, icon);
  }
}

TEST_F(MessageTest, SilentStylesAndTheUnattendedFlag) {
  // Made with new because it is logged: the ring deletes the messages it holds.
  auto* silent = new CMessage(std::string("silent"), kMessageWarning, kStyleSilent);
  silent->Log();
  // Answer 0 means that no question was put. A silent message reaches neither the box nor the
  // host, only the ring.
  EXPECT_EQ(silent->Display(), 0);
  EXPECT_GT(silent->Serial(), 0);
  EXPECT_TRUE(g_passed.empty());

  CMessage hostOnly(std::string("status"), kMessageNotice, kStyleHostOnly);
  EXPECT_EQ(hostOnly.Display(), 0);
  EXPECT_EQ(g_passed, std::vector<std::string>{"status"});

  // With this flag nobody can press a button, so a yes/no question is answered with 1, as if Yes
  // had been chosen. The host still gets the text.
  Browser().flags = KWBR_UNATTENDED;
  CMessage question(std::string("Proceed?"), kMessageQuestion, kStyleYesNo);
  EXPECT_EQ(question.Display(), 1);
  EXPECT_EQ(g_passed.back(), "Proceed?");
  EXPECT_TRUE(box_->Calls().empty());
}

TEST_F(MessageTest, TextsFromTheStringTableOrReady) {
  EXPECT_EQ(CMessage(6152, 2, 1, "a^b").Text(), "Illegal path 'a^b'");
  // A number missing from the string table gives a text that names it, so the message is not lost
  // or empty.
  EXPECT_EQ(CMessage(7777, 2, 1).Text(), "Error\n\n * Unable to load message string #7777 *");
  // A ready text is never a format.
  EXPECT_EQ(CMessage(std::string("Bad filter: 100%s done %d"), 2, 1).Text(),
            "Bad filter: 100%s done %d");
  // Formatting stops at 1024 characters.
  const std::string longText(3000, 'x');
  EXPECT_EQ(CMessage(6152, 2, 1, longText.c_str()).Text().size(), 1024u);
}

TEST_F(MessageTest, TheRingKeepsTheLastHundred) {
  // The serial that the next message will get. The first of the hundred takes this value, so the
  // 101st has first + 100.
  const LONG first = CMessage::NextSerial();
  std::vector<CMessage*> made;
  for (int i = 0; i < 100; ++i) {
    made.push_back(new CMessage("m" + std::to_string(i), 1, 5));
    made.back()->Log();
    EXPECT_EQ(made.back()->Slot(), i);
  }
  // The ring has 100 slots and all are taken, so the 101st message replaces the oldest in slot 0
  // and the next one that in slot 1. The pointers made[0] and made[1] are not used after that.
  auto* m101 = new CMessage(std::string("m100"), 1, 5);
  m101->Log();
  EXPECT_EQ(m101->Slot(), 0);
  EXPECT_EQ(m101->Serial(), first + 100);
  EXPECT_EQ(CMessage::Ring().size(), 100u);
  EXPECT_EQ(CMessage::Ring()[0], m101);
  auto* m102 = new CMessage(std::string("m101"), 1, 5);
  m102->Log();
  EXPECT_EQ(m102->Slot(), 1);
  EXPECT_EQ(CMessage::Ring()[1], m102);

  // A message destroyed before its slot comes round leaves the slot empty,
  // which the next message in turn fills.
  delete made[2];
  EXPECT_EQ(CMessage::Ring()[2], nullptr);
  auto* m103 = new CMessage(std::string("m102"), 1, 5);
  m103->Log();
  EXPECT_EQ(m103->Slot(), 2);
  // Filling the empty slot 2 left its neighbour alone: a new message takes one slot in turn.
  EXPECT_EQ(CMessage::Ring()[3], made[3]);

  // Empties the slots but resets neither the turn nor the serials, which the next message shows.
  CMessage::DeleteAll();
  for (CMessage* m : CMessage::Ring()) EXPECT_EQ(m, nullptr);
  auto* after = new CMessage(std::string("after"), 1, 5);
  after->Log();
  EXPECT_EQ(after->Slot(), 3);              // the ring is full of empty slots: overwrite in turn
  // The hundred messages of the loop and the three after it took first to first + 102.
  EXPECT_EQ(after->Serial(), first + 103);  // serials keep counting
}

}  // namespace
}  // namespace reportnav_test
