/*
 * Checks the two ways a message travels: through MILInterface to a host registered under an id,
 * and through MILMessage to a message box. RecordingHost writes down each request it gets, and
 * SendAll sends one of every kind, so the recorded calls can be compared as a whole. For the box,
 * the scripted service supplies the answers and keeps text, caption, type and owner of what was
 * shown. Further tests cover the status that switches messages off and the lookup of texts, first
 * in the library's own table and then along the resource chain.
 */
#include <string>
#include <vector>

#include "framework/registryif/mil_message.h"
#include "framework/registryif/tests/registryif_test_util.h"
#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"

namespace {

using registryif_test::RegistryIfTest;

const char* const k60505 =
    "An attempt was made to register the same object factory a second time.  Factories can be "
    "registered only once.  The registration attempt was cancelled.\n\nFactory type code:";
const char* const k60508 =
    "There is no converter registered for the following property type or its underlying "
    "property type.  Property type: ";

// Messages shown through a scripted box, with another module (holding the
// application's title 57344) in the resource chain.
class MessageTest : public RegistryIfTest {
 protected:
  // The base class resets the singletons before the module joins the chain. When the module is not
  // found, the assertion ends SetUp early and the test body does not run.
  void SetUp() override {
    RegistryIfTest::SetUp();
    chain_ = pm::platform::FindModule("registryif_test");
    ASSERT_NE(chain_, nullptr);
    pm::platform::JoinResourceChain(chain_);
  }
  // Undoes SetUp in reverse order, so the module's texts are out of the chain before the
  // singletons are reset.
  void TearDown() override {
    pm::platform::LeaveResourceChain(chain_);
    RegistryIfTest::TearDown();
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const auto& call : box->Calls()) texts.push_back(call.text);
    return texts;
  }
  // As a member, the scripted box exists before SetUp and until after TearDown, and a new one is
  // made with each test's fixture object.
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  HINSTANCE chain_ = nullptr;
};

// A host implementation that records what reaches it.
struct RecordingHost : MILImplementation {
  std::vector<std::string> calls;
  // Every request returns this value. Together with calls it tells a refusal by the host, which is
  // recorded, from a request that reached no host.
  KWTBoolean answer = KWTTrue;
  KWTBoolean ShowMessage(long id, MILMessageParameter& p) override {
    std::string call =
        "ShowMessage " + std::to_string(id) + " style " + std::to_string(p.GetStyle());
    // Appends the arguments in order, each after a blank: id 607, style 48 and the arguments Name
    // and Other give "ShowMessage 607 style 48 Name Other".
    for (std::size_t i = 0; i < p.GetArguments().length(); ++i)
      call += std::string(" ") + p.GetArguments()[i].data();
    calls.push_back(call);
    // An arbitrary mark that the test reads back from the caller's parameter object, to show that
    // the host works on that object and not on a copy.
    p.SetAnswer(6);
    return answer;
  }
  KWTBoolean GetString(long id, KWTString& text) override {
    calls.push_back("GetString " + std::to_string(id));
    text = "host text";
    return answer;
  }
  KWTBoolean GetInput(long id, MILParameter&) override {
    calls.push_back("GetInput " + std::to_string(id));
    return answer;
  }
  KWTBoolean SetBusyShort(KWTBoolean on) override {
    calls.push_back("SetBusyShort " + std::to_string(on));
    return answer;
  }
  KWTBoolean SetBusyLong(long a, long& b, MILProgressParameter& p) override {
    // Records the position here and the end in UpdateBusyLong, so a progress of (5, 10) shows as 5
    // in one call and 10 in the other, and swapped fields would be noticed.
    calls.push_back("SetBusyLong " + std::to_string(a) + " " + std::to_string(p.m_lPosition));
    b = 42;
    return answer;
  }
  KWTBoolean UpdateBusyLong(long a, MILProgressParameter& p) override {
    calls.push_back("UpdateBusyLong " + std::to_string(a) + " " + std::to_string(p.m_lEnd));
    return answer;
  }
  KWTBoolean KillBusyLong(long a) override {
    calls.push_back("KillBusyLong " + std::to_string(a));
    return answer;
  }
  KWTBoolean GetRegistryValue(long a, KWTString& b, KWTString& c, MILRegistryParameter&) override {
    calls.push_back("GetRegistryValue " + std::to_string(a) + " " + b.data() + " " + c.data());
    return answer;
  }
  KWTBoolean SetRegistryValue(long a, KWTString& b, KWTString& c, MILRegistryParameter&,
                              unsigned long d) override {
    calls.push_back("SetRegistryValue " + std::to_string(a) + " " + b.data() + " " + c.data() +
                    " " + std::to_string(d));
    return answer;
  }
};

// Every request, sent to one implementation id; answers what came back.
std::vector<bool> SendAll(long id) {
  // The first number is the count of arguments, so both indexes assigned below exist; the second
  // is the style that the host records.
  MILMessageParameter message(2, 48);
  message.GetArguments()[0] = "Name";
  message.GetArguments()[1] = "Other";
  KWTString text, key = "k", value = "v";
  MILParameter input;
  MILProgressParameter progress(5, 10);
  MILRegistryParameter registry;
  long out = 0;
  // A braced list is evaluated from left to right, so the requests reach the host in the order
  // written here. The expected call list of the tests depends on that order.
  return {bool(MILInterface::ShowMessage(id, 607, message)),
          bool(MILInterface::GetString(id, 3, text)),
          bool(MILInterface::GetInput(id, 4, input)),
          bool(MILInterface::SetBusyShort(id, KWTTrue)),
          bool(MILInterface::SetBusyLong(id, 1, out, progress)),
          bool(MILInterface::UpdateBusyLong(id, 2, progress)),
          bool(MILInterface::KillBusyLong(id, 3)),
          bool(MILInterface::GetRegistryValue(id, 4, key, value, registry)),
          bool(MILInterface::SetRegistryValue(id, 5, key, value, registry, 9))};
}

TEST_F(MessageTest, WithoutARegisteredHostEveryRequestAnswersFalse) {
  MILMessageParameter parameters(1, 16);
  parameters.GetArguments()[0] = "27";
  EXPECT_FALSE(MILInterface::ShowMessage(1, 601, parameters));
  EXPECT_EQ(SendAll(1), std::vector<bool>(9, false));
  // A null host is refused with 0 and leaves nothing registered, so the nine requests after it
  // still answer false.
  EXPECT_EQ(MILInterface::Register(nullptr), 0);
  EXPECT_EQ(SendAll(1), std::vector<bool>(9, false));
  // ShowMessage without a host does not fall back to a message box.
  EXPECT_TRUE(box->Calls().empty());
}

TEST_F(MessageTest, RegisteredHostsGetIdsInTurnAndTheirRequests) {
  RecordingHost first, second;
  second.answer = KWTFalse;
  EXPECT_EQ(MILInterface::Register(&first), 1);
  EXPECT_EQ(MILInterface::Register(nullptr), 0);
  // The refused null registration in between used up no id, so the second host gets 2 and not 3.
  EXPECT_EQ(MILInterface::Register(&second), 2);
  EXPECT_EQ(SendAll(1), std::vector<bool>(9, true));
  EXPECT_EQ(SendAll(2), std::vector<bool>(9, false)) << "the host's own answers";
  // No host has id 3. The call lists compared below hold one round each, so these requests were
  // not passed on to another host either.
  EXPECT_EQ(SendAll(3), std::vector<bool>(9, false));
  const std::vector<std::string> expected = {"ShowMessage 607 style 48 Name Other",
                                             "GetString 3",
                                             "GetInput 4",
                                             "SetBusyShort 1",
                                             "SetBusyLong 1 5",
                                             "UpdateBusyLong 2 10",
                                             "KillBusyLong 3",
                                             "GetRegistryValue 4 k v",
                                             "SetRegistryValue 5 k v 9"};
  EXPECT_EQ(first.calls, expected);
  EXPECT_EQ(second.calls, expected);
  MILMessageParameter parameters(0, 48);
  KWTString text;
  long out = 0;
  MILProgressParameter progress(0, 1);
  MILInterface::ShowMessage(1, 606, parameters);
  // Values that the host sets must reach the caller's own variables: the answer 6, the text and
  // the number 42.
  EXPECT_EQ(parameters.GetAnswer(), 6);
  MILInterface::GetString(1, 1, text);
  EXPECT_STREQ(text.data(), "host text");
  MILInterface::SetBusyLong(1, 0, out, progress);
  EXPECT_EQ(out, 42);
}

TEST_F(MessageTest, AMessageShowsItsTextThenTheGivenTextWithTheApplicationTitle) {
  // One answer is scripted for each box that is expected to open.
  box->Answer(IDOK);
  EXPECT_EQ(MILMessage::DisplayMessage(60505, "12", 0, nullptr, 0), IDOK);
  ASSERT_EQ(box->Calls().size(), 1u);
  // The given text follows the table text without a separator, so the message ends in "code:12".
  // The style 0 passed in shows as type 64, while 48 further down stays 48.
  EXPECT_EQ(box->Calls()[0].text, std::string(k60505) + "12")
      << "registryif's own table comes before another module's";
  EXPECT_EQ(box->Calls()[0].caption, "Test Modeller");
  EXPECT_EQ(box->Calls()[0].type, 64u);
  EXPECT_EQ(box->Calls()[0].owner, nullptr);

  box->Answer(IDOK);
  box->Answer(IDOK);
  box->Answer(IDOK);
  // Without a given text the table text stands alone, and a title passed in takes the place of the
  // application's.
  EXPECT_EQ(MILMessage::DisplayMessage(60508, nullptr, 48, "Mine", 0), IDOK);
  EXPECT_EQ(MILMessage::DisplayMessage(12000, "!", 16, nullptr, 0), IDOK);
  // The last argument 1 shows the given text by itself, so it does not matter that 12345 has no
  // table entry. The same id with 0 shows nothing and answers 0 below.
  EXPECT_EQ(MILMessage::DisplayMessage(12345, "ignored", 0, "Plain", 1), IDOK);
  ASSERT_EQ(box->Calls().size(), 4u);
  EXPECT_EQ(box->Calls()[1].text, k60508);
  EXPECT_EQ(box->Calls()[1].caption, "Mine");
  EXPECT_EQ(box->Calls()[1].type, 48u);
  EXPECT_EQ(box->Calls()[2].text, "Only in the chain!") << "the rest of the chain is searched";
  EXPECT_EQ(box->Calls()[2].caption, "Test Modeller");
  EXPECT_EQ(box->Calls()[3].text, "ignored") << "a text of its own shows unchanged";
  EXPECT_EQ(box->Calls()[3].type, 64u);

  EXPECT_EQ(MILMessage::DisplayMessage(12345, "x", 0, nullptr, 0), 0) << "no such message";
  // 60505 + 65536 has the same low 16 bits as 60505, so an id cut to 16 bits would wrongly find
  // that message.
  EXPECT_EQ(MILMessage::DisplayMessage(60505 + 65536, "x", 0, nullptr, 0), 0);
  EXPECT_EQ(box->Calls().size(), 4u);
}

TEST_F(MessageTest, OneMessageBoxServesAndItsDefaultTitleIsKept) {
  MILMessageImp::Initialize(nullptr);
  MILMessageImp* imp = MILMessageImp::GetInstance();
  ASSERT_NE(imp, nullptr);
  // A second Initialize keeps the existing object, so pointers to it stay valid.
  MILMessageImp::Initialize(nullptr);
  EXPECT_EQ(MILMessageImp::GetInstance(), imp);
  // A default title that is already set wins over the application title in the chain, which is
  // "Test Modeller" in the test above.
  MILMessageImp::c_zDefaultTitle = "Given Title";
  box->Answer(IDOK);
  MILMessage::DisplayMessage(60007, nullptr, 0, nullptr, 0);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].caption, "Given Title");
  EXPECT_EQ(box->Calls()[0].text, " ");
}

TEST_F(MessageTest, SwitchedOffMessagesShowNothingUntilSwitchedOnAgain) {
  MILMessage::SetMessageStatus(60508, 1);
  EXPECT_EQ(MILMessage::GetMessageStatus(60508), 1);
  // No answer is scripted because no box may open; a message that is switched off answers 0.
  EXPECT_EQ(MILMessage::DisplayMessage(60508, nullptr, 0, nullptr, 0), 0);
  EXPECT_TRUE(box->Calls().empty());
  MILMessage::SetMessageStatus(60508, 4352);
  EXPECT_EQ(MILMessage::GetMessageStatus(60508), 4352);
  box->Answer(IDOK);
  EXPECT_EQ(MILMessage::DisplayMessage(60508, nullptr, 0, nullptr, 0), IDOK);
  EXPECT_EQ(box->Calls().size(), 1u);

  // The global status stands for every message until it is 0 again.
  MILMessage::SetMessageStatus(60509, 17);
  // 256 is kept only over a stored 17 or 256, so 17 has to be set first.
  MILMessage::SetMessageStatus(60509, 256);
  // Id 0 addresses the global status. While it is 1, GetMessageStatus answers 1 even for ids that
  // have no status of their own, such as 60505.
  MILMessage::SetMessageStatus(0, 1);
  for (unsigned id : {60505u, 60508u, 60509u, 1u})
    EXPECT_EQ(MILMessage::GetMessageStatus(id), 1) << id;
  EXPECT_EQ(MILMessage::DisplayMessage(60505, nullptr, 0, nullptr, 0), 0);
  // The global status also holds back a text shown by itself, not just texts from the table.
  EXPECT_EQ(MILMessage::DisplayMessage(60506, "x", 0, "t", 1), 0);
  EXPECT_EQ(box->Calls().size(), 1u);
  MILMessage::SetMessageStatus(0, 0);
  // The global status covered the stored ones without changing them, so 60509 has its 256 again
  // and 60505 reads as none stored.
  EXPECT_EQ(MILMessage::GetMessageStatus(60509), 256);
  EXPECT_EQ(MILMessage::GetMessageStatus(60505), 4352);

  MILMessage::SetMessageStatus(60510, 256);
  EXPECT_EQ(MILMessage::GetMessageStatus(60510), 4352)
      << "256 without a stored status stores nothing";
}

// The status each asked status leaves, for each status stored before (4352:
// none stored).
TEST_F(MessageTest, StatusTransitionsFollowTheirTable) {
  // The column order of the table: after[b] belongs to before[b]. For example, asking 0 over 1
  // clears the status to 4352, but asking 0 over 17 leaves 17.
  const long before[] = {4352, 1, 17, 256};
  const struct {
    long asked;
    long after[4];  // for each status before, in the order above
  } table[] = {
      {17, {17, 17, 17, 17}},        {0, {4352, 4352, 17, 17}},        {1, {1, 1, 17, 17}},
      {256, {4352, 4352, 256, 256}}, {4352, {4352, 4352, 4352, 4352}}, {5, {4352, 1, 17, 256}},
      {16, {4352, 1, 17, 256}},
  };
  // Every cell gets an id of its own, 101 to 128 for seven rows of four, so no status is left over
  // from an earlier cell.
  unsigned id = 100;
  for (const auto& row : table) {
    for (int b = 0; b < 4; ++b) {
      ++id;
      SCOPED_TRACE("asked " + std::to_string(row.asked) + " over " + std::to_string(before[b]));
      // Reach the status before through the table's own steps.
      if (before[b] == 1) MILMessage::SetMessageStatus(id, 1);
      // 17 is taken over any earlier status. For 256 it is the needed step before, since 256 asked
      // with none stored would leave 4352.
      if (before[b] == 17 || before[b] == 256) MILMessage::SetMessageStatus(id, 17);
      if (before[b] == 256) MILMessage::SetMessageStatus(id, 256);
      // Stops here if the starting status was not reached, as the result would then be checked
      // against the wrong column.
      ASSERT_EQ(MILMessage::GetMessageStatus(id), before[b]);
      MILMessage::SetMessageStatus(id, row.asked);
      EXPECT_EQ(MILMessage::GetMessageStatus(id), row.after[b]);
    }
  }
}

TEST_F(MessageTest, TheMessageTableKeepsItsTextsAsWritten) {
  const struct {
    unsigned id;
    const char* text;
  } cases[] = {
      {59000, "The following macro was found while generating the DDL script and is unknown: "},
      {59002, "The following macro could not be parsed.\n\nMacro id: "},
      {60002, " was not registered with the following registries:"},
      {60006, "\n"},
      {60007, " "},
      {60009, " \n\r\t"},
      {60501,
       "An attempt was made to instantiate a class for which no factory was found.\n\n Factory "
       "type code: "},
      {60503,
       "The Alternate Key Group just deleted was being migrated by the following relation.  The "
       "relation has been changed to migrate the Primary Key Group instead.\n\nRelation:  "},
      {60505, k60505},
      {60510, "An invalid relation type (%ld) was encountered."},
      {61000, "SQL Semantics Analyzer"},
      {61007, "Column name list does not match the SELECT list."},
      {62000, "MDL_"},
      {62007, "V_"},
      {62051, "right/child"},
      {62100, "SchemaGen Options"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    KWTString text = "before";
    ASSERT_TRUE(MILStringMgr::Load(c.id, text));
    // Compares whole strings, so leading and trailing blanks and line breaks count. The "%ld" of
    // 60510 must come back as it is, because Load fills in nothing.
    EXPECT_EQ(std::string(text.data()), c.text);
  }
  KWTString text = "before";
  // A missing id answers false and leaves the caller's text as it was, so a default put there
  // beforehand survives.
  EXPECT_FALSE(MILStringMgr::Load(59007, text));
  EXPECT_FALSE(MILStringMgr::Load(62101, text));
  EXPECT_STREQ(text.data(), "before");
  EXPECT_TRUE(MILStringMgr::Load(12000, text)) << "the chain after registryif's own table";
  EXPECT_STREQ(text.data(), "Only in the chain");
}

}  // namespace
