#include "framework/coremeta/gv_subject.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "framework/coremeta/tests/coremeta_test_util.h"

namespace {

using coremeta_test::CoreMetaTest;

// A subscriber that counts its events and may act inside Notify.
class Listener : public GVSubscriber {
 public:
  void Notify(GVEvent& event) override {
    ++calls;
    lastKind = event.GetEventType();
    if (onNotify) onNotify();
  }
  int calls = 0;
  long lastKind = 0;
  std::function<void()> onNotify;
};

class TestSubject : public GVSubject {};

const GVSubscriberReference* RecordOf(const GVSubject& subject, const GVSubscriber* s) {
  for (const GVSubscriberReference* r : subject.GetSubscriberList().items())
    if (r->GetSubscriber() == s) return r;
  return nullptr;
}

void Raise(GVSubject& subject, unsigned mask, long kind = 1) {
  subject.NotifySubscribers(GVEvent::Instantiate(kind, &subject, mask, nullptr, nullptr));
}

TEST_F(CoreMetaTest, OneRecordPerSubscriberCountsItsKindsAndNeverClearsKind4) {
  TestSubject subject;
  Listener s;
  subject.AddSubscriber(&s, 1);
  subject.AddSubscriber(&s, 4);
  ASSERT_EQ(subject.GetSubscriberList().entries(), 1u);
  const GVSubscriberReference* record = RecordOf(subject, &s);
  EXPECT_EQ(record->GetReferenceCount(), 2u);
  EXPECT_EQ(record->GetSubscriberType(), 5u);
  subject.RemoveSubscriber(&s, 0xFFFF);
  EXPECT_EQ(record->GetReferenceCount(), 1u);
  EXPECT_EQ(record->GetSubscriberType(), 4u);
  subject.RemoveSubscriber(&s, 0xFFFF);
  EXPECT_EQ(record->GetReferenceCount(), 0u);
  EXPECT_EQ(record->GetSubscriberType(), 4u);
  EXPECT_EQ(subject.GetDeadCount(), 1u);
  subject.RemoveSubscriber(&s, 0xFFFF);  // a dead record does not match
  EXPECT_EQ(subject.GetDeadCount(), 1u);
  // Subscribing again revives the same record.
  subject.AddSubscriber(&s, 1);
  EXPECT_EQ(RecordOf(subject, &s), record);
  EXPECT_EQ(record->GetReferenceCount(), 1u);
  EXPECT_EQ(subject.GetDeadCount(), 0u);
}

TEST_F(CoreMetaTest, DeadRecordsGoInOneBatchOnceMoreThanTenGatheredAndTheSubjectIsFree) {
  TestSubject subject;
  std::vector<Listener> listeners(11);
  for (Listener& l : listeners) subject.AddSubscriber(&l, 1);
  for (int i = 0; i < 10; ++i) subject.RemoveSubscriber(&listeners[i], 1);
  EXPECT_EQ(subject.GetSubscriberList().entries(), 11u);
  EXPECT_EQ(subject.GetDeadCount(), 10u);
  {
    GVSubjectUser hold(subject);
    subject.RemoveSubscriber(&listeners[10], 1);
    EXPECT_EQ(subject.GetSubscriberList().entries(), 11u);  // held: only dead
    EXPECT_EQ(subject.GetDeadCount(), 11u);
  }
  EXPECT_EQ(subject.GetSubscriberList().entries(), 0u);
  EXPECT_EQ(subject.GetDeadCount(), 0u);
}

TEST_F(CoreMetaTest, CleanUpKeepsRevivedRecordsAndRemovesRecordsThatDiedTwiceOnce) {
  TestSubject subject;
  std::vector<Listener> l(12);
  for (Listener& x : l) subject.AddSubscriber(&x, 1);
  subject.RemoveSubscriber(&l[0], 1);  // dies
  subject.AddSubscriber(&l[0], 1);     // revives
  subject.RemoveSubscriber(&l[1], 1);  // dies,
  subject.AddSubscriber(&l[1], 1);     // revives
  subject.RemoveSubscriber(&l[1], 1);  // and dies again
  for (int i = 2; i < 12; ++i) subject.RemoveSubscriber(&l[i], 1);
  ASSERT_EQ(subject.GetSubscriberList().entries(), 1u);
  EXPECT_EQ(RecordOf(subject, &l[0])->GetReferenceCount(), 1u);
  EXPECT_EQ(subject.GetDeadCount(), 0u);
  l[0].calls = 0;
  Raise(subject, 1);
  EXPECT_EQ(l[0].calls, 1);
  subject.AddSubscriber(&l[5], 1);  // a removed record is made anew
  EXPECT_EQ(subject.GetSubscriberList().entries(), 2u);
}

// Records that died while the list was short, then more subscribers than
// the short list holds: the batch removes the early dead records too, and a
// subscriber of an early dead record subscribing again counts once.
TEST_F(CoreMetaTest, RecordsThatDiedWhileTheListWasShortGoWithTheLaterBatch) {
  TestSubject subject;
  std::vector<Listener> l(40);
  for (int i = 0; i < 10; ++i) subject.AddSubscriber(&l[i], 1);
  for (int i = 0; i < 5; ++i) subject.RemoveSubscriber(&l[i], 1);
  EXPECT_EQ(subject.GetDeadCount(), 5u);
  for (int i = 10; i < 40; ++i) subject.AddSubscriber(&l[i], 1);
  subject.AddSubscriber(&l[0], 1);  // revives
  EXPECT_EQ(subject.GetDeadCount(), 4u);
  EXPECT_EQ(subject.GetSubscriberList().entries(), 40u);
  // The seventh death makes eleven: they go in one batch, the early ones too.
  for (int i = 20; i < 27; ++i) subject.RemoveSubscriber(&l[i], 1);
  EXPECT_EQ(subject.GetDeadCount(), 0u);
  EXPECT_EQ(subject.GetSubscriberList().entries(), 29u);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(RecordOf(subject, &l[i]), nullptr) << i;
  for (int i = 20; i < 27; ++i) EXPECT_EQ(RecordOf(subject, &l[i]), nullptr) << i;
  ASSERT_NE(RecordOf(subject, &l[0]), nullptr);
  EXPECT_EQ(RecordOf(subject, &l[0])->GetReferenceCount(), 1u);
  for (Listener& x : l) x.calls = 0;
  Raise(subject, 1);
  int reached = 0;
  for (const Listener& x : l) reached += x.calls;
  EXPECT_EQ(reached, 29);
  subject.AddSubscriber(&l[3], 1);  // a removed record is made anew
  EXPECT_EQ(subject.GetDeadCount(), 0u);
  EXPECT_EQ(subject.GetSubscriberList().entries(), 30u);
}

TEST_F(CoreMetaTest, SubscribersUnsubscribingDuringTheWalkAreSteppedOver) {
  TestSubject subject;
  std::vector<Listener> l(3);  // ascending addresses: the list's order
  for (Listener& x : l) subject.AddSubscriber(&x, 1);
  l[0].onNotify = [&] {
    subject.RemoveSubscriber(&l[0], 1);
    subject.RemoveSubscriber(&l[2], 1);
  };
  Raise(subject, 3);
  EXPECT_EQ(l[0].calls, 1);
  EXPECT_EQ(l[1].calls, 1);
  EXPECT_EQ(l[2].calls, 0);
  EXPECT_EQ(subject.GetSubscriberList().entries(), 3u);  // dead ones wait
  Raise(subject, 3);
  EXPECT_EQ(l[0].calls, 1);
  EXPECT_EQ(l[1].calls, 2);
}

TEST_F(CoreMetaTest, SubscriberAddedDuringTheWalkIsReachedOnlyBehindThePosition) {
  TestSubject subject;
  std::vector<Listener> l(3);
  subject.AddSubscriber(&l[1], 1);
  l[1].onNotify = [&] {
    l[1].onNotify = nullptr;
    subject.AddSubscriber(&l[0], 1);  // before the walk's position
    subject.AddSubscriber(&l[2], 1);  // after it
  };
  Raise(subject, 1);
  EXPECT_EQ(l[0].calls, 0);
  EXPECT_EQ(l[1].calls, 1);
  EXPECT_EQ(l[2].calls, 1);
  // The list stays in subscriber order.
  const auto& items = subject.GetSubscriberList().items();
  EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](auto* a, auto* b) {
    return std::less<const GVSubscriber*>()(a->GetSubscriber(), b->GetSubscriber());
  }));
}

TEST_F(CoreMetaTest, EventMasksReachOnlySubscribersOfTheirKinds) {
  TestSubject subject;
  Listener owner, holder, both;
  subject.AddSubscriber(&owner, 1);
  subject.AddSubscriber(&holder, 4);
  subject.AddSubscriber(&both, 1);
  subject.AddSubscriber(&both, 4);
  struct MaskCase {
    unsigned mask;
    int owner, holder, both;
  };
  const MaskCase cases[] = {{2, 0, 0, 0}, {7, 1, 1, 1}, {3, 1, 0, 1}, {4, 0, 1, 1}};
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.mask);
    owner.calls = holder.calls = both.calls = 0;
    Raise(subject, c.mask);
    EXPECT_EQ(owner.calls, c.owner);
    EXPECT_EQ(holder.calls, c.holder);
    EXPECT_EQ(both.calls, c.both);
  }
  EXPECT_EQ(GVEvent::c_nInstanceCount, 0);  // every event ended with its walk
}

// A reference list naming one target 65536 times subscribes its holder that
// often; the record must stay alive until the last reference goes.
TEST_F(CoreMetaTest, SubscriptionCountDoesNotWrapAt65536) {
  TestSubject subject;
  Listener holder;
  constexpr std::uint32_t kTimes = 65536;
  for (std::uint32_t i = 0; i < kTimes; ++i) subject.AddSubscriber(&holder, 4);
  const GVSubscriberReference* record = RecordOf(subject, &holder);
  EXPECT_EQ(record->GetReferenceCount(), kTimes);
  Raise(subject, 7, 4);
  EXPECT_EQ(holder.calls, 1);
  for (std::uint32_t i = 0; i + 1 < kTimes; ++i) subject.RemoveSubscriber(&holder, 0);
  EXPECT_EQ(record->GetReferenceCount(), 1u);
  Raise(subject, 7, 4);
  EXPECT_EQ(holder.calls, 2);
  subject.RemoveSubscriber(&holder, 0);
  Raise(subject, 7, 4);
  EXPECT_EQ(holder.calls, 2);
}

class KindFilter : public KWTFilter<GVSubscriberReference*> {
 public:
  explicit KindFilter(unsigned kind) : kind_(kind) {}
  KWTBoolean Test(GVSubscriberReference*& r) override {
    return ToKWTBoolean((r->GetSubscriberType() & kind_) != 0);
  }

 private:
  unsigned kind_;
};

// Highest address first.
class Descending : public KWTSorter<GVSubscriberReference*> {
 public:
  void Sort(GVSubscriberReference** items, long n) override {
    std::sort(items, items + n, [](auto* a, auto* b) {
      return std::greater<const GVSubscriber*>()(a->GetSubscriber(), b->GetSubscriber());
    });
  }
};

TEST_F(CoreMetaTest, SubscriberListIteratorCountsWalksLiveRecordsAndSortsASnapshot) {
  TestSubject subject;
  std::vector<Listener> l(4);
  subject.AddSubscriber(&l[0], 1);
  subject.AddSubscriber(&l[1], 4);
  subject.AddSubscriber(&l[2], 1);
  subject.AddSubscriber(&l[3], 1);
  subject.RemoveSubscriber(&l[3], 1);  // dead
  auto walk = [](GVSubscriberListIter& it) {
    std::vector<GVSubscriber*> seen;
    while (++it == KWTTrue) seen.push_back(it.GetValue());
    return seen;
  };
  GVSubscriberListIter all(&subject, nullptr, nullptr);
  EXPECT_EQ(all.GetCount(), 4);  // dead records counted
  EXPECT_EQ(walk(all), (std::vector<GVSubscriber*>{&l[0], &l[1], &l[2]}));
  KindFilter owners(1);
  GVSubscriberListIter filtered(&subject, &owners, nullptr);
  EXPECT_EQ(filtered.GetCount(), 2);
  EXPECT_EQ(walk(filtered), (std::vector<GVSubscriber*>{&l[0], &l[2]}));
  Descending descending;
  GVSubscriberListIter sorted(&subject, nullptr, &descending);
  subject.AddSubscriber(&l[3], 1);  // after the snapshot
  EXPECT_EQ(sorted.GetCount(), 3);
  EXPECT_EQ(walk(sorted), (std::vector<GVSubscriber*>{&l[2], &l[1], &l[0]}));
  GVSubscriberListIter copy(filtered);
  copy.Reset(KWTTrue);
  EXPECT_EQ(copy.GetCount(), 3);
  EXPECT_EQ(walk(copy), (std::vector<GVSubscriber*>{&l[0], &l[2], &l[3]}));
}

TEST_F(CoreMetaTest, DumpListsLiveSubscribersWithTheirCounts) {
  TestSubject subject;
  Listener a, b;
  subject.AddSubscriber(&a, 1);
  subject.AddSubscriber(&a, 1);
  subject.AddSubscriber(&b, 1);
  subject.RemoveSubscriber(&b, 1);
  std::string path = ::testing::TempDir() + "subject_dump.txt";
  {
    std::ofstream out(path);
    EXPECT_EQ(subject.Dump(out, 0), 0u);
  }
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "\t\t(anonymous namespace)::Listener, RefCnt=2\n");
}

}  // namespace

namespace {

// Short and long subscriber lists (a long one is indexed, a short one is
// walked) give the same records: sorted by subscriber, one per subscriber,
// its count and kinds, dead ones removed at the clean-up, revived ones kept,
// against a plain model of the same calls.
TEST_F(CoreMetaTest, ShortAndLongSubscriberListsKeepTheRecordsOfAPlainModel) {
  for (const std::size_t n : {std::size_t{3}, std::size_t{16}, std::size_t{17}, std::size_t{60}}) {
    SCOPED_TRACE(n);
    TestSubject subject;
    std::vector<Listener> l(n);
    struct Expected {
      std::uint32_t count = 0;
      unsigned kinds = 0;
    };
    std::map<const GVSubscriber*, Expected> model;
    auto add = [&](std::size_t i, unsigned kind) {
      subject.AddSubscriber(&l[i], kind);
      Expected& e = model[&l[i]];
      ++e.count;
      e.kinds |= kind;
    };
    auto remove = [&](std::size_t i) {
      subject.RemoveSubscriber(&l[i], 1);
      auto it = model.find(&l[i]);
      if (it == model.end() || it->second.count == 0) return;
      --it->second.count;
      it->second.kinds &= ~1u;  // the kinds removed go at once
    };
    // Added in a scrambled order, some twice with another kind.
    for (std::size_t k = 0; k < n; ++k) add((k * 7 + 3) % n, 1);
    for (std::size_t k = 0; k < n; k += 3) add(k, 2);
    {
      GVSubjectUser hold(subject);  // dead records wait while held
      for (std::size_t k = 0; k < n; k += 2) remove(k);
      for (std::size_t k = 0; k < n; k += 4) remove(k);
      for (std::size_t k = 0; k < n; k += 8) add(k, 1);  // revived or counted up
    }
    // The clean-up ran when more than ten died.
    std::size_t dead = 0;
    for (const auto& [s, e] : model) dead += e.count == 0 ? 1 : 0;
    if (dead > 10)
      for (auto it = model.begin(); it != model.end();)
        it = it->second.count == 0 ? model.erase(it) : std::next(it);
    std::vector<const GVSubscriber*> order;
    for (const GVSubscriberReference* r : subject.GetSubscriberList().items()) {
      order.push_back(r->GetSubscriber());
      auto it = model.find(r->GetSubscriber());
      ASSERT_NE(it, model.end());
      EXPECT_EQ(r->GetReferenceCount(), it->second.count);
      EXPECT_EQ(r->GetSubscriberType(), it->second.kinds);
    }
    EXPECT_EQ(order.size(), model.size());
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end(), std::less<>()));
    // Every live subscriber of kind 1 hears an event once.
    for (Listener& x : l) x.calls = 0;
    Raise(subject, 1);
    for (std::size_t i = 0; i < n; ++i) {
      auto it = model.find(&l[i]);
      const bool hears = it != model.end() && it->second.count > 0 && (it->second.kinds & 1u) != 0;
      EXPECT_EQ(l[i].calls, hears ? 1 : 0) << i;
    }
  }
}

}  // namespace
