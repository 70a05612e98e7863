#include <cmath>

#include "platform/com/tests/com_test.h"

namespace pm::com::test {
namespace {

class VariantTest : public ComTest {};

TEST_F(VariantTest, Smoke) {
  Variant v(LONG{12});
  ASSERT_EQ(v.ChangeType(VT_BSTR), S_OK);
  EXPECT_EQ(BstrToText(v.bstrVal), "12");
}

}  // namespace
}  // namespace pm::com::test
