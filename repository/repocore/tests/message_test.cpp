// Messages, the event log, display rules, the clipboard collection and
// defects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/messages.h"
#include "repository/repocore/tests/repocore_fixture.h"

namespace repocore_test {
namespace {

// The status callback is a plain function without a context argument, so its texts are gathered in
// a global, which SetUp empties for each test.
std::vector<std::string> g_status;
void RecordStatus(const char* text) { g_status.emplace_back(text); }

class MessageTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    g_status.clear();
  }
};

// With 100 slots, messages 101 and 102 land in slots 0 and 1 and push out messages 1 and 2. The
// oldest survivor is message 3 in slot 2, where m_nFirstEvent now points.
TEST_F(MessageTest, LogKeepsTheLastHundredAndReusesSlotsFromTheOldest) {
  std::vector<CMessage*> made;
  for (int i = 1; i <= 102; ++i) {
    // The log owns what is logged and deletes what it displaces. made[0] and made[1] are dangling
    // after the loop, so their serials are worked out from made[2].
    auto* m = new CMessage("message %d", 0, 0, i);
    made.push_back(m);
    m->Log();
  }
  EXPECT_EQ(CMessage::EventCount(), 100);
  EXPECT_EQ(made[100]->GetLogIndex(), 0);
  EXPECT_EQ(made[101]->GetLogIndex(), 1);
  EXPECT_EQ(CMessage::m_EventLog[0], made[100]);
  EXPECT_EQ(CMessage::m_EventLog[2], made[2]);
  EXPECT_EQ(CMessage::m_nFirstEvent, 2u);
  // The first two are gone; their serials find nothing.
  EXPECT_EQ(CMessage::Find(made[2]->GetSerial() - 2), nullptr);
  EXPECT_EQ(CMessage::Find(made[50]->GetSerial()), made[50]);
  EXPECT_EQ(CMessage::LastEvent(), made[101]);
  EXPECT_EQ(made[101]->GetSerial(), made[100]->GetSerial() + 1);
  EXPECT_EQ(made[101]->GetMessageText(), "message 102");

  CMessage::ClearEventLog();
  EXPECT_EQ(CMessage::LastEvent(), nullptr);
  // Clearing empties the slots but keeps the count and the position, so the next message goes to
  // slot 2, right after the last one used.
  EXPECT_EQ(CMessage::EventCount(), 100);
  // A message destroyed by its owner leaves its slot empty.
  auto* late = new CMessage("late", 0, 0);
  late->Log();
  EXPECT_EQ(late->GetLogIndex(), 2);
  delete late;
  EXPECT_EQ(CMessage::LastEvent(), nullptr);
}

// A message is shown by default. A running script hides it unless kMsgDoIDisplay is set as well,
// and kMsgNeverDisplay wins over both.
TEST_F(MessageTest, DisplayFollowsTheScriptFlags) {
  struct Case {
    DWORD flags;
    bool shown;
  };
  const Case cases[] = {
      {0, true},
      {kMsgInScriptExecution, false},
      {kMsgInScriptExecution | kMsgDoIDisplay, true},
      {kMsgDoIDisplay | kMsgNeverDisplay, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    CMessage::m_nMessageFlags = c.flags;
    // The recorded boxes pile up over the cases, so each case compares with the count it started
    // from.
    std::size_t before = box->Calls().size();
    if (c.shown) ExpectBoxes(1);
    CMessage m("shown? %s", 0, 16, "yes");
    m.Display(nullptr);
    ASSERT_EQ(box->Calls().size(), before + (c.shown ? 1 : 0));
    if (c.shown) {
      EXPECT_EQ(box->Calls().back().caption, "Halvane Quillon");
      EXPECT_EQ(box->Calls().back().text, "shown? yes");
      EXPECT_EQ(box->Calls().back().type, MB_OK | MB_ICONEXCLAMATION);
    }
  }
  CMessage::SetInScriptExecution(1);
  CMessage::SetDoIDisplay(0);
  EXPECT_TRUE(CMessage::InScriptExecution());
  EXPECT_FALSE(CMessage::DoIDisplay());
}

TEST_F(MessageTest, BoxIsOwnedByTheGivenWindowElseByTheClientWindow) {
  HWND client = pm::platform::RegisterWindow([](HWND, UINT, WPARAM, LPARAM) { return 0; });
  HWND other = pm::platform::RegisterWindow([](HWND, UINT, WPARAM, LPARAM) { return 0; });
  CQNObject::m_hWndClient = client;
  ExpectBoxes(2);
  CMessage m("owned", 0, 16);
  m.Display(nullptr);
  m.Display(other);
  ASSERT_EQ(box->Calls().size(), 2u);
  EXPECT_EQ(box->Calls()[0].owner, client);
  EXPECT_EQ(box->Calls()[1].owner, other);
  pm::platform::UnregisterWindow(client);
  pm::platform::UnregisterWindow(other);
}

TEST_F(MessageTest, StringTableMessagesAndTheMissingStringText) {
  CQNObject::m_DisplayStatus = RecordStatus;
  CMessage found(kIdsOpenUseCountZero, 0, 8, "Thing", "x");
  // The string-table text is filled in like a format, the type first and the name second.
  EXPECT_EQ(found.GetMessageText(), "Use count set to 0 for open Thing 'x'. Ignored ");
  ASSERT_EQ(g_status.size(), 1u);
  EXPECT_EQ(g_status[0], found.GetMessageText());

  CMessage missing(60001, 3, 16);
  EXPECT_EQ(missing.GetMessageText(),
            "Error #60001 (severity 16)\n\n  * Unable to load message string #60001 *\n");
  // The second constructor argument is kept as the message number even though the text could not
  // be loaded.
  EXPECT_EQ(missing.GetMessageNo(), 3u);
  EXPECT_EQ(g_status.size(), 1u) << "no status for a missing string";
}

TEST_F(MessageTest, EveryFormattedMessageReachesTheStatusCallback) {
  CQNObject::m_DisplayStatus = RecordStatus;
  CMessage progress("%%%d", 0, 0, 40);
  CMessage done("%%100", 0, 0);
  // "%%" gives one percent sign, so "%%%d" with 40 becomes "%40". Constructing the message is
  // enough to trigger the callback.
  EXPECT_EQ(g_status, (std::vector<std::string>{"%40", "%100"}));
  // Without Log a message has serial 0 and slot -1; serials are handed out on logging.
  EXPECT_EQ(progress.GetSerial(), 0u);
  EXPECT_EQ(progress.GetLogIndex(), -1);
}

TEST_F(MessageTest, LongFormattedTextStaysWithinItsBuffer) {
  std::string big(5000, 'y');
  CMessage m("%s", 0, 0, big.c_str());
  // 1023 characters and the terminator fill 1024 bytes; the rest of the 5000 is cut.
  EXPECT_EQ(m.GetMessageText().size(), 1023u);
}

TEST_F(MessageTest, StringTableTextStaysWithinTheScriptTextBuffer) {
  std::string huge(40000, 'n');
  CMessage m(kIdsOpenUseCountZero, 0, 8, "Thing", huge.c_str());
  EXPECT_EQ(m.GetMessageText().size(), CQNObject::kScriptTextBytes - 1);
  // Searching backwards from position 0 makes this a test for how the text begins: the cut takes
  // the end and leaves the start intact.
  EXPECT_EQ(m.GetMessageText().rfind("Use count set to 0 for open Thing 'nnn", 0), 0u);
}

TEST_F(MessageTest, ACopyIsNotInTheLog) {
  auto* logged = new CMessage("kept %s", 0, 16, "here");
  logged->Log();
  {
    CMessage copy(*logged);
    EXPECT_EQ(copy.GetMessageText(), "kept here");
    // The copy does not inherit the slot. If it did, its destruction at the end of this block
    // would empty the original's place in the log.
    EXPECT_EQ(copy.GetLogIndex(), -1);
  }
  EXPECT_EQ(CMessage::LastEvent(), logged);
  logged->Log();  // a second Log leaves it where it is
  EXPECT_EQ(CMessage::EventCount(), 1);
}

TEST_F(MessageTest, ClipboardCollectionJoinsTextsWithCrLf) {
  // From here on, constructing a message is what adds its text; neither Log nor Display is called.
  CMessage::ClipboardStart(nullptr);
  CMessage one("first", 0, 0);
  CMessage two("second %u", 0, 0, 2u);
  // 7 bytes for "first" with its line end and 10 for "second 2", 17 in all; no terminator is
  // counted.
  EXPECT_EQ(CMessage::m_nClipboardBufferSize, std::string("first\r\nsecond 2\r\n").size());
  CMessage::ClipboardCopy();
  EXPECT_EQ(CMessage::m_nMessageFlags & kMsgCollectClipboard, 0u);
  EXPECT_EQ(CMessage::m_hClipboardBuffer, nullptr);
  ASSERT_FALSE(clipboard->Calls().empty());
  EXPECT_EQ(clipboard->Calls().back().op, pm::platform::ClipboardRecord::kSetText);
  EXPECT_EQ(clipboard->Calls().back().text, "first\r\nsecond 2\r\n");

  // Ending a collection forgets it without touching the clipboard.
  std::size_t calls = clipboard->Calls().size();
  CMessage::ClipboardStart(nullptr);
  CMessage three("third", 0, 0);
  CMessage::ClipboardEnd();
  // The collection has ended, so this copy finds nothing to do and the number of clipboard calls
  // stays the same.
  CMessage::ClipboardCopy();
  EXPECT_EQ(clipboard->Calls().size(), calls);
}

TEST_F(MessageTest, DefectKeepsParallelArraysByIndex) {
  auto* a = new TestObject(5, "a");
  auto* b = new TestObject(5, "b");
  CDefect defect;
  EXPECT_FALSE(defect.IsOpen());
  defect.Open(12, a);
  EXPECT_TRUE(defect.IsOpen());
  defect.AddAccessoryObject(a, "first");
  defect.AddAccessoryObject(b, nullptr);
  EXPECT_EQ(defect.GetAccessoryObjects().size(), 2u);
  // A null caption given last adds no entry, so the captions can be shorter than the objects.
  // Check the size before using an object's index on them.
  EXPECT_EQ(defect.GetAccessoryCaptions().size(), 1u);
  defect.AddRepair(1, nullptr, "fix it", 7);
  defect.AddRepair(2, b, nullptr, 8);
  EXPECT_EQ(defect.GetRepairCodes(), (std::vector<DWORD>{1, 2}));
  EXPECT_EQ(defect.GetRepairObjects().size(), 2u);
  // The first repair's null object still takes index 0, which keeps b in step with its code and
  // parameter.
  EXPECT_EQ(defect.GetRepairObjects()[1], b);
  EXPECT_EQ(defect.GetRepairDescriptions().size(), 1u);
  EXPECT_EQ(defect.GetRepairParameters(), (std::vector<DWORD>{7, 8}));
  EXPECT_EQ(defect.Publish(), 0);
  defect.Discard();
  EXPECT_FALSE(defect.IsOpen());
  EXPECT_EQ(defect.GetCode(), 0);
  EXPECT_TRUE(defect.GetAccessoryObjects().empty());
  EXPECT_TRUE(defect.GetRepairParameters().empty());
  // The test objects are dropped after Discard has emptied the arrays that refer to them.
  a->Drop();
  b->Drop();
}

}  // namespace
}  // namespace repocore_test
