#pragma once
// Fixture of the automation API tests: a fresh COM runtime and this
// provider's directory factories per test, and the proof at its end that
// every object, string and array was freed and the module's lock count is
// back to 0.
#include <gtest/gtest.h>

#include <string>

#include "automation/autoapi/apiobjects/object_base.h"
#include "automation/autoapi/provider/model_directory_factories.h"
#include "automation/autoapi/provider/proxy.h"
#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/errorinfo.h"
#include "platform/com/variant.h"

namespace Ulmec::test {

class AutoapiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ResetAutomationApi();
  }
  void TearDown() override {
    ResetAutomationApi();
    SetErrorInfo(0, nullptr);
    CoUninitialize();
    pm::com::ResetComRuntime();
    EXPECT_EQ(pm::com::LiveObjectCount(), 0) << "objects still alive";
    EXPECT_EQ(pm::com::LiveStringCount(), 0) << "BSTRs still allocated";
    EXPECT_EQ(pm::com::LiveArrayCount(), 0) << "SAFEARRAYs still allocated";
    EXPECT_EQ(ModuleLockCount(), 0) << "module locks left";
  }
};

// The thread's error information, taken (and so cleared).
struct TakenError {
  bool present = false;
  std::string description;
  std::string source;
  GUID guid{};
};
inline TakenError TakeError() {
  TakenError out;
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK || !info) return out;
  out.present = true;
  pm::com::Bstr text;
  info->GetDescription(text.put());
  out.description = text.Text();
  pm::com::Bstr source;
  info->GetSource(source.put());
  out.source = source.Text();
  info->GetGUID(&out.guid);
  info->Release();
  return out;
}

// A provider object counted as the provider's classes are.
template <class I>
class FakeProxy : public I {
 public:
  long AddRef() override { return ++refs_; }
  long Release() override {
    long left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  long refs_ = 0;
};

// A provider context that names one element by number.
class NumberContext : public UlmecProxy::IProxyConstructorContext {
 public:
  explicit NumberContext(int n) : number(n) {}
  std::unique_ptr<UlmecProxy::IProxyConstructorContext> Clone() const override {
    return std::make_unique<NumberContext>(number);
  }
  int number;
};

inline int NumberOf(const UlmecProxy::IProxyConstructorContext* context) {
  auto* n = dynamic_cast<const NumberContext*>(context);
  return n ? n->number : -1;
}

}  // namespace Ulmec::test
