/*
 * Checks the framework's exception classes: their codes, their common bases and the message each
 * one shows. A table of throwing functions is run through two catch clauses, and the messages are
 * read from the lists the fixture's recorder fills. Two tests take that recorder away to follow
 * the route a message takes without it. The last test covers the lifetime of copied texts.
 */
#include "framework/coremeta/ex_base.h"

#include <functional>
#include <memory>

#include "framework/coremeta/tests/coremeta_test_util.h"
#include "framework/registryif/registryif_reset.h"
#include "platform/core/services.h"

namespace {

using coremeta_test::CoreMetaTest;

struct ExceptionCase {
  const char* name;
  std::int32_t code;
  // Throws the exception as its concrete type, so that the test's catch clauses do the conversion
  // to a base.
  std::function<void()> raise;
};

const std::vector<ExceptionCase>& Cases() {
  // The codes run from 1 to 16 without a gap, and each is written out here so that a renumbered
  // class fails its own row.
  static const std::vector<ExceptionCase> cases = {
      {"DuplicateFactory", 1, [] { throw EXDuplicateFactory(7); }},
      {"DuplicateProperty", 2, [] { throw EXDuplicateProperty(); }},
      {"DuplicateResolution", 3, [] { throw EXDuplicateResolution(nullptr, nullptr); }},
      {"DuplicateSemantic", 4, [] { throw EXDuplicateSemantic(nullptr, nullptr); }},
      {"GenericObject", 5, [] { throw EXGenericObject(); }},
      {"InvalidIter", 6, [] { throw EXInvalidIter(); }},
      {"MissingFactory", 7, [] { throw EXMissingFactory(3, nullptr); }},
      {"MissingSemanticHandler", 8, [] { throw EXMissingSemanticHandler(3); }},
      {"NoMapPointer", 9, [] { throw EXNoMapPointer(); }},
      {"NonOwnedObject", 10, [] { throw EXNonOwnedObject(); }},
      {"NullOwner", 11, [] { throw EXNullOwner(); }},
      {"RequiredProperty", 12, [] { throw EXRequiredProperty(1, 2); }},
      {"Unexpected", 13, [] { throw EXUnexpected("GVFactoryRegistry", "42"); }},
      {"UnknownToken", 14, [] { throw EXUnknownToken(); }},
      {"MissingComparisonObject", 15, [] { throw EXMissingComparisonObject(); }},
      {"InvalidComparison", 16, [] { throw EXInvalidComparison(); }},
  };
  return cases;
}

TEST_F(CoreMetaTest, EveryExceptionAnswersItsCodeAndIsCaughtAsProgrammerAndBase) {
  for (const ExceptionCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    bool asProgrammer = false;
    try {
      c.raise();
    } catch (const EXProgrammer& e) {
      asProgrammer = true;
      EXPECT_EQ(e.GetExceptionCode(), c.code);
    }
    EXPECT_TRUE(asProgrammer);
    bool asBase = false;
    try {
      // Raised a second time because a throw ends in the first handler that matches; one try block
      // with both handlers would never reach the EXBase one.
      c.raise();
    } catch (const EXBase& e) {
      asBase = true;
      EXPECT_EQ(e.GetExceptionCode(), c.code);
      // Only the duplicate factory has a message; the others show nothing.
      if (c.code != 1) {
        EXPECT_EQ(e.StandardMessage(nullptr), 0);
      }
    }
    EXPECT_TRUE(asBase);
  }
  EXPECT_TRUE(displayed.empty());
  EXPECT_TRUE(shown.empty());
}

TEST_F(CoreMetaTest, DuplicateFactoryShowsTheDuplicateFactoryMessageWithTheSignedCode) {
  EXDuplicateFactory e(-5);
  EXPECT_EQ(e.StandardMessage(nullptr), 1);  // the recorded box's answer
  ASSERT_EQ(displayed.size(), 1u);
  EXPECT_EQ(displayed[0].number, 60505);
  EXPECT_TRUE(displayed[0].hasText);
  // A negative code must keep its sign in the text; printed as unsigned, -5 would become a large
  // positive number.
  EXPECT_EQ(displayed[0].text, "-5");
  EXPECT_EQ(displayed[0].style, 64u);
  EXPECT_FALSE(displayed[0].hasCaption);
  EXPECT_EQ(displayed[0].kind, 0);
}

// Without calls of a test's own the message goes to the framework's message
// box: message 60505's text with the code after it, the information icon.
TEST_F(CoreMetaTest, DuplicateFactoryWithoutTestCallsShowsTheFrameworkMessageBox) {
  // Takes away the recorder that SetUp installed, so the message has to go on to the message box
  // service.
  pm::coremeta::SetHostMessageHost(nullptr);
  pm::registryif::ResetForTests();
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  box->Answer(IDOK);
  EXPECT_EQ(EXDuplicateFactory(123).StandardMessage(nullptr), IDOK);
  // IDOK is 1, the same as the recorder's answer, so the return value alone cannot tell the two
  // routes apart; the empty list can.
  EXPECT_TRUE(displayed.empty());
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text,
            "An attempt was made to register the same object factory a second time.  "
            "Factories can be registered only once.  The registration attempt was "
            "cancelled.\n\nFactory type code:123");
  EXPECT_EQ(box->Calls()[0].type, 64u);
  // Leaves no registry state from this test to the next one, as the fixture's TearDown resets
  // coremeta only.
  pm::registryif::ResetForTests();
}

// No host implementation is registered: the host message answers false.
TEST_F(CoreMetaTest, HostMessageWithoutTestCallsOrHostAnswersFalse) {
  pm::coremeta::SetHostMessageHost(nullptr);
  pm::registryif::ResetForTests();
  EXPECT_EQ(pm::coremeta::ShowHostMessage(1, 601, {KWTString("7")}, 16), KWTFalse);
}

TEST_F(CoreMetaTest, CopiedUnexpectedKeepsItsTextsAfterTheOriginalIsGone) {
  auto original = std::make_unique<EXUnexpected>(KWTString("GVFactoryRegistry"), KWTString("77"));
  EXUnexpected copy(*original);
  EXUnexpected assigned("x", "y");
  assigned = *original;
  // The original ends before any text is read, so a copy or an assignment that merely pointed into
  // it would be caught here. The assigned object held other texts first, which shows that they are
  // replaced.
  original.reset();
  EXPECT_EQ(copy.GetUnit(), KWTString("GVFactoryRegistry"));
  EXPECT_EQ(copy.GetLine(), KWTString("77"));
  EXPECT_EQ(assigned.GetUnit(), KWTString("GVFactoryRegistry"));
  EXPECT_EQ(assigned.GetLine(), KWTString("77"));
  EXPECT_EQ(copy.GetExceptionCode(), 13);
}

}  // namespace
