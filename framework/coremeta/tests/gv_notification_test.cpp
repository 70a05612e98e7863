/*
 * Checks which handlers of a notification directory an event reaches, and in what order. The tests
 * register handlers that append their name to a shared trace, send an event through Deliver and
 * compare the trace and the result that comes back. Links between the entries of a type and its
 * ancestor come from three sources here: the factory context that successive Register calls pass
 * along, the ancestor given to CreateEntry, and the value type of an alias in the factory
 * registry.
 */
#include "framework/coremeta/gv_notification.h"

#include <string>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/tests/coremeta_test_util.h"

namespace {

using coremeta_test::CoreMetaTest;

// Records its name in a shared trace and answers as told.
class Recorder : public GVNotification {
 public:
  // The trace is held by reference, so the string must outlive the recorder; the tests declare it
  // first.
  Recorder(std::string name, std::string& trace, result answer)
      : name_(std::move(name)), trace_(trace), answer_(answer) {}
  result Notify(GVObject*, GVEvent&) override {
    trace_ += name_ + ";";
    return answer_;
  }
  void Answer(result answer) { answer_ = answer; }

 private:
  std::string name_;
  std::string& trace_;
  result answer_;
};

// Clears the trace before sending, so the returned text covers this one delivery only. The result
// is written only when the caller passes a place for it.
std::string Deliver(GVNotificationDirectory& directory, std::int16_t type, long kind,
                    std::string& trace, GVNotification::result* result = nullptr) {
  trace.clear();
  GVEventUser event(GVEvent::Instantiate(kind, nullptr, 3, nullptr, nullptr));
  GVNotification::result r = directory.Notify(type, nullptr, static_cast<GVEvent&>(*event()));
  if (result != nullptr) *result = r;
  return trace;
}

constexpr std::int16_t kA = 10, kB = 20, kC = 30;

// B's handler is asked first and A's catch-all follows only after not_handled: the same kind 3
// gives "B3;" and then, once the answer is changed, "B3;A*;".
TEST_F(CoreMetaTest, DerivedHandlerRunsFirstAndTheAncestorsCatchAllOnlyWhenUnhandled) {
  std::string trace;
  Recorder catchAll("A*", trace, GVNotification::handled);
  Recorder bOnThree("B3", trace, GVNotification::handled);
  GVFactoryRegistry::GetInstance();  // entries chain only with a registry
  GVFactoryContext context;
  // Constructors along B's chain: A's, then a class that registers
  // nothing, then B's.
  GVNotificationDirectory::Register(kA, &context, 0, nullptr, KWTTrue);
  // The call before left kA in the context's notification slot, which is how B's entry finds its
  // ancestor. This call then puts kB there, so a further derived type would chain to B.
  GVNotificationDirectory::Register(kB, &context, 3, &bOnThree, KWTTrue);
  GVNotificationDirectory& directory = *GVNotificationDirectory::GetInstance();
  // Kind 0 registers for events of whatever kind has no handler in the entry; below it receives
  // both kind 2 and kind 3.
  ASSERT_TRUE(directory.RegisterNotification(kA, 0, 0, &catchAll));
  EXPECT_FALSE(directory.RegisterNotification(kA, 0, 0, &catchAll));  // once only
  EXPECT_EQ(context.GetAncestorType(GVFactoryContext::notification), kB);

  GVNotification::result result = GVNotification::not_handled;
  EXPECT_EQ(Deliver(directory, kB, 3, trace, &result), "B3;");
  EXPECT_EQ(result, GVNotification::handled);
  bOnThree.Answer(GVNotification::not_handled);
  EXPECT_EQ(Deliver(directory, kB, 3, trace, &result), "B3;A*;");
  EXPECT_EQ(result, GVNotification::handled);
  EXPECT_EQ(Deliver(directory, kB, 2, trace), "A*;");
  EXPECT_EQ(Deliver(directory, kA, 3, trace), "A*;");
  EXPECT_EQ(Deliver(directory, kC, 3, trace, &result), "");  // no entry
  EXPECT_EQ(result, GVNotification::not_handled);
  EXPECT_EQ(GVEvent::c_nInstanceCount, 0);
}

// Handlers of one kind run in registration order, and the second still runs after the first
// answers not_handled. The entry's catch-all stays out even though neither handled the event; it
// gets kind 1, which has no handler here.
TEST_F(CoreMetaTest, HandlerOfTheKindHidesTheSameEntrysCatchAll) {
  std::string trace;
  Recorder first("1", trace, GVNotification::not_handled);
  Recorder second("2", trace, GVNotification::not_handled);
  Recorder all("*", trace, GVNotification::handled);
  GVNotificationDirectory& directory = *GVNotificationDirectory::GetInstance();
  ASSERT_TRUE(directory.RegisterNotification(kA, 0, 4, &first));
  ASSERT_TRUE(directory.RegisterNotification(kA, 0, 4, &second));
  EXPECT_FALSE(directory.RegisterNotification(kA, 0, 4, &first));
  ASSERT_TRUE(directory.RegisterNotification(kA, 0, 0, &all));
  // Starts at the opposite of the expected answer, so the check fails if the delivery writes
  // nothing.
  GVNotification::result result = GVNotification::handled;
  EXPECT_EQ(Deliver(directory, kA, 4, trace, &result), "1;2;");
  EXPECT_EQ(result, GVNotification::not_handled);
  EXPECT_EQ(Deliver(directory, kA, 1, trace), "*;");
}

// The alias 147 has value type 91, and that link wins over the ancestor kA passed to CreateEntry.
TEST_F(CoreMetaTest, AliasTypesEntryChainsToItsValueTypesEntry) {
  ASSERT_TRUE(GVFactoryRegistry::RegisterAliasProperty(147, "Name", 91, KWTTrue, KWTFalse, KWTFalse,
                                                       KWTTrue));
  GVNotificationDirectory& directory = *GVNotificationDirectory::GetInstance();
  // The value type's entry has to exist before the alias entry is made, since a missing ancestor
  // entry is not created on the way.
  GVNotificationEntry* value = directory.CreateEntry(91, 0);
  GVNotificationEntry* other = directory.CreateEntry(kA, 0);
  GVNotificationEntry* alias = directory.CreateEntry(147, kA);
  EXPECT_EQ(alias->GetAncestor(), value);
  EXPECT_NE(alias->GetAncestor(), other);
  EXPECT_EQ(directory.CreateEntry(147, 0), alias);  // made once
  // An ancestor without an entry is not made.
  EXPECT_EQ(directory.CreateEntry(kC, 99)->GetAncestor(), nullptr);
  EXPECT_FALSE(directory.ContainsEntry(99));
}

// A null context or a nonzero kind without a handler leaves no entry and no change in the context.
// Kind 0 without a handler does make an entry, as the last call shows.
TEST_F(CoreMetaTest, RegisterWithoutContextOrWithAKindButNoNotificationDoesNothing) {
  std::string trace;
  Recorder r("r", trace, GVNotification::handled);
  GVNotificationDirectory::Register(kA, nullptr, 3, &r, KWTTrue);
  GVFactoryContext context;
  GVNotificationDirectory::Register(kB, &context, 3, nullptr, KWTTrue);
  GVNotificationDirectory& directory = *GVNotificationDirectory::GetInstance();
  EXPECT_FALSE(directory.ContainsEntry(kA));
  EXPECT_FALSE(directory.ContainsEntry(kB));
  EXPECT_EQ(context.GetAncestorType(GVFactoryContext::notification), 0);
  // Without last the slot keeps the earlier ancestor.
  GVNotificationDirectory::Register(kA, &context, 0, nullptr, KWTFalse);
  EXPECT_TRUE(directory.ContainsEntry(kA));
  EXPECT_EQ(context.GetAncestorType(GVFactoryContext::notification), 0);
}

}  // namespace
