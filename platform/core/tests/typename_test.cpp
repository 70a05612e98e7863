/*
 * Checks that ReadableTypeName spells a type as C++ source does, with namespace and template
 * arguments.
 */
#include "platform/core/typename.h"

#include <gtest/gtest.h>

namespace {
// The virtual destructor makes typeid on a reference report the object's dynamic type, MBBoxLike.
struct Outer {
  virtual ~Outer() = default;
};
}  // namespace

class MBBoxLike : public Outer {};

namespace pm::sample {
template <class T>
class Holder {};
}  // namespace pm::sample

TEST(ReadableTypeName, NamesClassesAsTheSourceSpellsThem) {
  MBBoxLike box;
  const Outer& base = box;
  EXPECT_EQ(pm::platform::ReadableTypeName(typeid(base)), "MBBoxLike");
  EXPECT_EQ(pm::platform::ReadableTypeName(typeid(long)), "long");
  EXPECT_EQ(pm::platform::ReadableTypeName(typeid(pm::sample::Holder<long>)),
            "pm::sample::Holder<long>");
}
