/*
 * Checks how events link to their predecessors and how long they live. The last argument of
 * Instantiate may name a predecessor, and the new event holds a reference to it, so a GVEventUser
 * on the newest event keeps the whole chain alive. The same links are followed to find the root
 * subject and to search the chain. The lifetime tests read the shared counter
 * GVEvent::c_nInstanceCount and compare it with its value at their start, not with zero.
 */
#include "framework/coremeta/gv_event.h"

#include <gtest/gtest.h>

namespace {

// Subjects are only compared by address here.
GVSubject* Subject(int n) {
  // Subject(2), for example, is the bare address 0x2000 with no object behind it, so code run by
  // these tests must not dereference a subject.
  return reinterpret_cast<GVSubject*>(static_cast<std::intptr_t>(0x1000 * n));
}

TEST(GVEventChain, RootSubjectIsTheFirstEventsSubject) {
  GVSubject* s = Subject(1);
  GVSubject* t = Subject(2);
  GVSubject* u = Subject(3);
  GVEventUser first(GVEvent::Instantiate(GVEvent::kObjectExpunged, s, 7, nullptr, nullptr));
  auto& e1 = static_cast<GVEvent&>(*first());
  EXPECT_EQ(e1.GetRootSubject(), s);
  GVEvent& e2 = GVEvent::Instantiate(GVEvent::kSubjectEndRelayed, t, 2, nullptr, &e1);
  GVEventUser second(e2);
  GVEvent& e3 = GVEvent::Instantiate(GVEvent::kSubjectEndRelayed, u, 2, nullptr, &e2);
  GVEventUser third(e3);
  EXPECT_EQ(e2.GetSubject(), t);
  EXPECT_EQ(e2.GetRootSubject(), s);
  EXPECT_EQ(e3.GetRootSubject(), s);
  // e3 adds nothing here because it refers to e2 alone; a count of 3 would mean that an event also
  // holds its indirect predecessors.
  EXPECT_EQ(e1.GetReferenceCount(), 2);  // its holder and e2
}

TEST(GVEventChain, GetChainSearchesPredecessorsOnly) {
  GVSubject* s = Subject(1);
  GVSubject* t = Subject(2);
  GVEvent& e1 = GVEvent::Instantiate(GVEvent::kObjectExpunged, s, 7, nullptr, nullptr);
  GVEventUser h1(e1);
  GVEvent& e2 = GVEvent::Instantiate(GVEvent::kSubjectEndRelayed, t, 2, nullptr, &e1);
  GVEventUser h2(e2);
  GVEvent& e3 = GVEvent::Instantiate(GVEvent::kSubjectEndRelayed, t, 2, nullptr, &e2);
  GVEventUser h3(e3);

  struct Case {
    const GVEvent* event;
    GVSubject* subject;
    const GVEvent* expected;
  };
  const Case cases[] = {
      {&e3, nullptr, &e2},  // the immediate predecessor
      {&e3, s, &e1},        // skips e2, raised by t
      {&e3, t, &e2},        // never the event itself
      {&e2, t, nullptr},    // e1 is not t's
      {&e3, Subject(9), nullptr},
      {&e1, nullptr, nullptr},
      {&e1, s, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.event << " " << c.subject);
    EXPECT_EQ(c.event->GetChain(c.subject), c.expected);
  }
}

TEST(GVEventLifetime, LastHolderFreesThePredecessorsInTheSameStep) {
  const std::int32_t start = GVEvent::c_nInstanceCount;
  {
    GVEvent& e1 = GVEvent::Instantiate(GVEvent::kObjectExpunged, Subject(1), 7, nullptr, nullptr);
    GVEvent& e2 = GVEvent::Instantiate(GVEvent::kSubjectEndRelayed, Subject(2), 2, nullptr, &e1);
    GVEvent& e3 = GVEvent::Instantiate(GVEvent::kSubjectEndRelayed, Subject(3), 2, nullptr, &e2);
    EXPECT_EQ(GVEvent::c_nInstanceCount, start + 3);
    // e1 and e2 get no holder of their own, only the reference from their successor. When this
    // holder leaves the scope, e3 goes, which releases e2 and then e1, so the count must drop by
    // three at once.
    GVEventUser holder(e3);
  }
  EXPECT_EQ(GVEvent::c_nInstanceCount, start);
}

TEST(GVEventLifetime, InstanceCountReturnsAfterManyEvents) {
  const std::int32_t start = GVEvent::c_nInstanceCount;
  for (int i = 0; i < 100; ++i) {
    GVEvent& e = GVEvent::Instantiate(GVEvent::kValueSet, Subject(1), 3, nullptr, nullptr);
    GVEventUser holder(e);
    e.SetHintCode(i);
    // relay is declared after holder and so is destroyed first; its event gives back the reference
    // to e, and holder then releases the last one in the same pass.
    GVEventUser relay(
        GVEvent::Instantiate(GVEvent::kSubjectEndRelayed, Subject(2), 2, nullptr, &e));
  }
  EXPECT_EQ(GVEvent::c_nInstanceCount, start);
}

TEST(GVEventFields, ConstructionStoresAndHintsStartEmpty) {
  auto* property = reinterpret_cast<const GVProperty*>(static_cast<std::intptr_t>(0x40));
  GVEvent& e = GVEvent::Instantiate(GVEvent::kValueNulled, Subject(4), 3, property, nullptr);
  GVEventUser holder(e);
  // Pins the numeric value of kValueNulled, so renumbering the enumerators fails here.
  EXPECT_EQ(e.GetEventType(), 2);
  EXPECT_EQ(e.GetSubject(), Subject(4));
  EXPECT_EQ(e.GetSubscriberType(), 3u);
  EXPECT_EQ(e.GetProperty(), property);
  EXPECT_EQ(e.GetHintObject(), nullptr);
  EXPECT_EQ(e.GetHintPointer(), nullptr);
  EXPECT_EQ(e.GetHintCode(), 0);
  int marker = 0;
  auto* object = reinterpret_cast<GVObject*>(static_cast<std::intptr_t>(0x80));
  e.SetHintObject(object);
  e.SetHintPointer(&marker);
  e.SetHintCode(-5);
  EXPECT_EQ(e.GetHintObject(), object);
  EXPECT_EQ(e.GetHintPointer(), &marker);
  EXPECT_EQ(e.GetHintCode(), -5);
}

}  // namespace
