#include <gtest/gtest.h>
TEST(ShellPlaceholder, Builds) {}
