// Handles and dereferencing through the handle table.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "repository/repocore/handle_table.h"
#include "repository/repocore/tests/repocore_fixture.h"

namespace repocore_test {
namespace {

using HandlesTest = RepoCoreTest;

const char kNullPointer[] = "Dereferencing object handle returned null object pointer";

TEST_F(HandlesTest, HandleZeroIsReportedWithItsValue) {
  for (int validate : {0, 1}) {
    CQNObject::m_bValidateObjects = validate;
    ExpectBoxes(1);
    EXPECT_EQ(CQNObject::Deref(0, kAnyClass), nullptr);
    EXPECT_EQ(LastBoxText(), "Invalid object handle 0x0");
    EXPECT_EQ(LastLogged(), "Invalid object handle 0x0");
  }
}

TEST_F(HandlesTest, ClassIsCheckedAndAnyClassAcceptsAll) {
  auto* a = new TestObject(5, "a");
  const DWORD h = a->GetHandle();
  EXPECT_NE(h, 0u);
  EXPECT_EQ(CQNObject::Deref(h, kAnyClass), a);
  EXPECT_EQ(CQNObject::Deref(h, 5), a);

  ExpectBoxes(1);
  EXPECT_EQ(CQNObject::Deref(h, 6), nullptr);
  EXPECT_EQ(LastBoxText(), kNullPointer);

  // Silent under "never display".
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  std::size_t boxes = box->Calls().size();
  int logged = CMessage::EventCount();
  EXPECT_EQ(CQNObject::Deref(h, 6), nullptr);
  EXPECT_EQ(box->Calls().size(), boxes);
  EXPECT_EQ(CMessage::EventCount(), logged);
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;

  // With validation the box names Pointer 0 first.
  CQNObject::m_bValidateObjects = 1;
  ExpectBoxes(2);
  EXPECT_EQ(CQNObject::Deref(h, 6), nullptr);
  ASSERT_GE(box->Calls().size(), 2u);
  char expected[128];
  std::snprintf(expected, sizeof expected,
                "Invalid object handle dereferenced.\nHandle=%x\nPointer=0", h);
  EXPECT_EQ(box->Calls()[box->Calls().size() - 2].text, expected);
  EXPECT_EQ(LastBoxText(), kNullPointer);

  // A class change moves the object's entry with it.
  a->SetClass(6);
  EXPECT_EQ(CQNObject::Deref(h, 6), a);
  a->Drop();
}

TEST_F(HandlesTest, RetiredAndUnknownHandlesFindNothing) {
  auto* a = new TestObject(5, "a");
  const DWORD h = a->GetHandle();
  EXPECT_TRUE(CQNObject::IsValidObject(h));
  EXPECT_TRUE(CQNObject::IsValidObject(a));
  a->Drop();
  EXPECT_FALSE(CQNObject::IsValidObject(h));
  EXPECT_FALSE(CQNObject::IsValidObject(static_cast<const CQNObject*>(nullptr)));
  EXPECT_FALSE(CQNObject::IsValidObject(static_cast<DWORD>(0)));

  for (DWORD handle : {h, h + 100000u}) {
    SCOPED_TRACE(handle);
    // Without validation: nothing read, null and the null-pointer message.
    CQNObject::m_bValidateObjects = 0;
    ExpectBoxes(1);
    EXPECT_EQ(CQNObject::Deref(handle, kAnyClass), nullptr);
    EXPECT_EQ(LastBoxText(), kNullPointer);
    // With validation: the invalid-handle box, then the message.
    CQNObject::m_bValidateObjects = 1;
    ExpectBoxes(2);
    EXPECT_EQ(CQNObject::Deref(handle, kAnyClass), nullptr);
    char expected[128];
    std::snprintf(expected, sizeof expected,
                  "Invalid object handle dereferenced.\nHandle=%x\nPointer=%x", handle, handle);
    EXPECT_EQ(box->Calls()[box->Calls().size() - 2].text, expected);
    EXPECT_EQ(LastBoxText(), kNullPointer);
  }
}

TEST_F(HandlesTest, HandlesAreNeverGivenOutAgain) {
  std::vector<DWORD> seen;
  for (int i = 0; i < 3000; ++i) {
    auto* o = new TestObject(5, "o");
    seen.push_back(o->GetHandle());
    if (i % 3 != 0) o->Drop();
  }
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
  // Every third one lives and still dereferences after the others left.
  for (std::size_t i = 0; i < seen.size(); ++i) {
    CQNObject* o = pm::repocore::Handles().Find(seen[i]) != nullptr
                       ? pm::repocore::Handles().Find(seen[i])->object
                       : nullptr;
    EXPECT_EQ(o != nullptr, i % 3 == 0) << i;
    if (o != nullptr) {
      EXPECT_EQ(CQNObject::Deref(seen[i], 5), o);
      o->Drop();
    }
  }
}

TEST_F(HandlesTest, TableForgetsRetiredHandlesAndFreesSpentPages) {
  pm::repocore::HandleTable table;
  std::vector<DWORD> handles;
  std::vector<TestObject*> objects;
  // Stand-in addresses: the table never reads behind them.
  for (int i = 0; i < 700; ++i) {
    objects.push_back(reinterpret_cast<TestObject*>(static_cast<std::uintptr_t>(0x1000 + i * 16)));
    handles.push_back(table.Add(objects.back(), static_cast<SHORT>(i % 300)));
  }
  EXPECT_EQ(handles.front(), 1u);
  // Retire every even one, and all of the first 300 (two whole pages).
  for (int i = 0; i < 700; ++i)
    if (i % 2 == 0 || i < 300) table.Retire(handles[static_cast<std::size_t>(i)]);
  for (int i = 0; i < 700; ++i) {
    const auto* e = table.Find(handles[static_cast<std::size_t>(i)]);
    const bool live = i % 2 != 0 && i >= 300;
    ASSERT_EQ(e != nullptr, live) << i;
    EXPECT_EQ(table.IsLive(objects[static_cast<std::size_t>(i)]), live) << i;
    if (live) {
      EXPECT_EQ(e->classId, i % 300);
      EXPECT_EQ(e->object, objects[static_cast<std::size_t>(i)]);
    }
  }
  EXPECT_EQ(table.Count(), 200u);
  EXPECT_EQ(table.Find(0), nullptr);
  EXPECT_EQ(table.Find(0xFFFFFFFFu), nullptr);
  // Retiring twice, or a handle never given, changes nothing.
  table.Retire(handles[1]);
  table.Retire(0x7FFFFFFFu);
  EXPECT_EQ(table.Count(), 200u);
  // New handles go on rising; the freed pages are not used again.
  EXPECT_EQ(table.Add(objects[0], 1), 701u);
}

// Objects made and destroyed in any order, at addresses close together and
// far apart: the table answers IsLive as a plain set of the live ones does,
// across its growth and after every removal.
TEST_F(HandlesTest, LivenessFollowsEveryAddAndRetireInAnyOrder) {
  pm::repocore::HandleTable table;
  std::mt19937 random(218);
  std::unordered_map<std::uintptr_t, DWORD> live;
  auto address = [](std::uintptr_t n) { return reinterpret_cast<TestObject*>(n); };
  for (int round = 0; round < 20000; ++round) {
    // Mostly a dense run of addresses (long probe runs), some scattered.
    const std::uintptr_t n =
        round % 5 == 0 ? (random() | 1u) << 4 : 0x10000 + (random() % 3000) * 16;
    if (auto at = live.find(n); at != live.end()) {
      table.Retire(at->second);
      live.erase(at);
    } else {
      live[n] = table.Add(address(n), 1);
    }
    if (round % 997 == 0 || round == 19999) {
      for (std::uintptr_t m = 0x10000; m < 0x10000 + 3000 * 16; m += 16)
        ASSERT_EQ(table.IsLive(address(m)), live.count(m) != 0) << round << " " << m;
    }
  }
  for (const auto& [n, handle] : live) EXPECT_TRUE(table.IsLive(address(n)));
  EXPECT_EQ(table.Count(), live.size());
  EXPECT_FALSE(table.IsLive(nullptr));
}

}  // namespace
}  // namespace repocore_test
