#pragma once
// A fixture that starts every test with no framework singletons and
// records the messages the framework asks its host to show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/coremeta/coremeta_reset.h"
#include "framework/coremeta/gv_factory.h"
#include "framework/coremeta/gv_host_messages.h"
#include "framework/coremeta/gv_item.h"

namespace coremeta_test {

struct ShownMessage {
  long interfaceId;
  long number;
  std::vector<std::string> texts;
  long style;
};

struct DisplayedMessage {
  long number;
  std::string text;
  bool hasText;
  unsigned style;
  bool hasCaption;
  int kind;
};

class CoreMetaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::coremeta::ResetForTests();
    pm::coremeta::SetHostMessageHost(&messages_);
  }
  void TearDown() override { pm::coremeta::ResetForTests(); }

  std::vector<ShownMessage> shown;
  std::vector<DisplayedMessage> displayed;

 private:
  // Every message kept: a shown one answers false, a displayed one 1.
  class RecordedMessages : public pm::coremeta::HostMessageHost {
   public:
    explicit RecordedMessages(CoreMetaTest& test) : test_(test) {}
    KWTBoolean showMessage(long id, long number, const std::vector<KWTString>& texts,
                           long style) override {
      ShownMessage m{id, number, {}, style};
      for (const KWTString& t : texts) m.texts.emplace_back(t.data());
      test_.shown.push_back(m);
      return KWTFalse;
    }
    int displayMessage(long number, const char* text, unsigned style, const char* caption,
                       int kind) override {
      test_.displayed.push_back(DisplayedMessage{number, text != nullptr ? text : "",
                                                 text != nullptr, style, caption != nullptr, kind});
      return 1;
    }

   private:
    CoreMetaTest& test_;
  } messages_{*this};
};

// An item of the tests' own, counting its creation semantics.
class TestItem : public GVItem {
 public:
  explicit TestItem(std::int16_t type) : GVItem(type) {}
  unsigned Dump(std::ofstream&, long) override { return 0; }
  KWTBoolean InvokeCreationSemantics(GVFactoryContext* context) override {
    semanticsRun = context != nullptr && context->SemanticsNeeded() == KWTTrue;
    requestedId = context != nullptr ? context->RequestId() : -1;
    return KWTTrue;
  }
  using GVItem::SetFlagRaw;
  using GVItem::SetFlagsRaw;
  bool semanticsRun = false;
  std::int32_t requestedId = -1;
};

// Makes TestItems (or nothing, when told to fail); the registry owns it.
class TestFactory : public GVFactory {
 public:
  explicit TestFactory(unsigned size = 24, bool fail = false) : size_(size), fail_(fail) {}
  GVItem* Create(std::int16_t type, GVObject*, GVFactoryContext* context) override {
    lastContext = context;
    if (fail_) return nullptr;
    return new TestItem(type);
  }
  unsigned GetItemSize(std::int16_t) override { return size_; }
  GVFactoryContext* lastContext = nullptr;

 private:
  unsigned size_;
  bool fail_;
};

}  // namespace coremeta_test
