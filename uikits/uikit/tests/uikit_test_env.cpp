// The uikit tests find their own resources through the resource chain (the
// offscreen Qt application comes from the window layer's test environment).
#include <gtest/gtest.h>

#include "platform/core/module.h"
#include "platform/core/resources.h"

namespace {

class UikitResources : public ::testing::Environment {
 public:
  void SetUp() override {
    pm::platform::JoinResourceChain(pm::platform::GetOrCreateModule("uikit_test"));
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new UikitResources);

}  // namespace
