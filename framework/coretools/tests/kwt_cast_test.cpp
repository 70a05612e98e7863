#include "framework/coretools/kwt_cast.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A hierarchy where the same base stands twice in one object, so that the
// cast's answer depends on which of the two a pointer names, beside a
// virtual diamond, a cross-cast and a base that is ambiguous.
struct Root {
  virtual ~Root() = default;
  int root = 0;
};
struct A : Root {
  int a = 0;
};
struct B : A {
  int b = 0;
};
struct Mark {
  virtual ~Mark() = default;
  int mark = 0;
};
struct OwnA : A {};
// Two A subobjects: the one of X's OwnA and the one inside X's B.
struct X : OwnA, B, Mark {
  int x = 0;
};
struct Shared {
  virtual ~Shared() = default;
};
struct V1 : virtual Shared {
  int v1 = 0;
};
struct V2 : virtual Shared {
  int v2 = 0;
};
struct Diamond : V1, V2, Mark {
  int d = 0;
};
struct Plain : Root {};

struct Case {
  std::string what;
  Root* from;
};

template <class To>
void ExpectSameAsDynamicCast(const std::vector<Case>& cases) {
  // Twice: the first asks dynamic_cast, the second is answered from what
  // the first kept.
  for (int round = 0; round < 2; ++round)
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what + " round " + std::to_string(round));
      EXPECT_EQ(KWTKnownCast<To>(c.from), dynamic_cast<To*>(c.from));
    }
}

TEST(KWTKnownCastTest, AnswersAsDynamicCastForEveryTypeAndSubobject) {
  X x;
  Plain plain;
  Root* ownA = static_cast<A*>(static_cast<OwnA*>(&x));
  Root* innerA = static_cast<A*>(static_cast<B*>(&x));
  ASSERT_NE(ownA, innerA);
  const std::vector<Case> cases = {
      {"X through the A of its OwnA", ownA},
      {"X through the A inside its B", innerA},
      {"a plain root", &plain},
      {"null", nullptr},
  };
  // Down within the subobject: each pointer has its own A.
  ExpectSameAsDynamicCast<A>(cases);
  EXPECT_NE(KWTKnownCast<A>(ownA), KWTKnownCast<A>(innerA));
  // B from the A that is not inside it: a cross-cast to the one B.
  ExpectSameAsDynamicCast<B>(cases);
  // To a base beside the hierarchy, and to the complete object.
  ExpectSameAsDynamicCast<Mark>(cases);
  ExpectSameAsDynamicCast<X>(cases);
  // Not a base at all.
  ExpectSameAsDynamicCast<Diamond>(cases);
}

TEST(KWTKnownCastTest, CrossesVirtualBasesAndFindsNothingWhereTheBaseIsAmbiguous) {
  Diamond diamond;
  X x;
  Shared* shared = &diamond;
  Mark* mark = &diamond;
  EXPECT_EQ(KWTKnownCast<V2>(shared), dynamic_cast<V2*>(shared));
  EXPECT_EQ(KWTKnownCast<Diamond>(mark), &diamond);
  EXPECT_EQ(KWTKnownCast<V1>(mark), static_cast<V1*>(&diamond));
  // X holds two A: from its Mark no A is the answer, now and once kept.
  Mark* xMark = &x;
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(KWTKnownCast<A>(xMark), nullptr);
    EXPECT_EQ(KWTKnownCast<B>(xMark), static_cast<B*>(&x));
  }
  const Mark* constMark = &diamond;
  EXPECT_EQ(KWTKnownCast<const Diamond>(constMark), &diamond);
}

// More types than the cast keeps slots for, every other one a Mark: the
// types evict each other's answers and each is asked again, in two orders.
template <int N>
struct Numbered : Root, std::conditional_t<N % 2 == 0, Mark, Shared> {};

template <int... N>
std::vector<std::unique_ptr<Root>> MakeNumbered(std::integer_sequence<int, N...>) {
  std::vector<std::unique_ptr<Root>> made;
  (made.push_back(std::make_unique<Numbered<N>>()), ...);
  return made;
}

TEST(KWTKnownCastTest, TypesThatShareASlotAreEachAnsweredRight) {
  const std::vector<std::unique_ptr<Root>> objects =
      MakeNumbered(std::make_integer_sequence<int, 80>());
  for (int round = 0; round < 3; ++round)
    for (std::size_t k = 0; k < objects.size(); ++k) {
      Root* object = objects[round == 1 ? objects.size() - 1 - k : k].get();
      SCOPED_TRACE(std::to_string(k) + " round " + std::to_string(round));
      EXPECT_EQ(KWTKnownCast<Mark>(object), dynamic_cast<Mark*>(object));
      EXPECT_EQ(KWTKnownCast<Shared>(object), dynamic_cast<Shared*>(object));
    }
}

}  // namespace
