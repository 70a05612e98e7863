// The review of a bridge model's save with a few hundred changes, driven
// with clicks as a user does: Find selects "Create" and the items' class,
// Find All marks the rows, the search text window shows the search, the
// information window shows a changed object with its stored value, an
// edited value turns red, and the update script report opens in the report
// browser. Pictures of each window go to /tmp.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "reports/reportnav/reportnav.h"
#include "repository/repobridge/tests/backend_fixture.h"
#include "repository/repochanges/review_driver.h"
#include "repository/repodialogs/qn_update_callback.h"
#include "repository/repomodels/plugin_repository.h"

namespace bridge_review_find_test {
namespace {

using bridge_backend_test::BridgeBackendTest;
using namespace bridge_test;
using bridge_backend_test::kXVModelType;
using pm::dbtest::Backend;
namespace review = pm::repochanges;

const std::string kGrabs = "/tmp/repochanges_user_";

class FindReviewTest : public BridgeBackendTest {
 protected:
  void TearDown() override {
    pm::repochanges::SetReviewDriverForTests(nullptr);
    CGVClassFactory::GetInstance()->SetUpdateCallback(nullptr);
    BridgeBackendTest::TearDown();
  }
  GVObject* Made(std::int16_t type, GVObject* owner = nullptr) {
    GVObject* o = Make(type, owner);
    BYTE bytes[PtUCId::kByteSize] = {};
    const int n = ++made_;
    for (int b = 0; b < 16; ++b) bytes[b] = static_cast<BYTE>(0x30 + b + n * 3);
    bytes[16] = static_cast<BYTE>(n & 0xFF);
    bytes[17] = static_cast<BYTE>(n >> 8);
    GVSPropertyRawAccessorT<PtUCObjectId> id{PtUCObjectId(PtUCId::FromBytes(bytes))};
    o->SetProperty(kQuillonId, id, 2);
    return o;
  }
  TVRRC ReviewedSave(DWORD id, GVObject* root) {
    CQNPersistenceUnit* base = Stored(id, "Order model");
    dropLater_.push_back(base->GetObjectA());
    CQNPersistenceUnit* client = UnitOf(root);
    dropLater_.push_back(client->GetObjectA());
    CQNPersistenceUnit* result = nullptr;
    QNOScriptConfiguration options;
    options.m_nReviewDisplayMode = QNOScriptConfiguration::kAlwaysShow;
    const TVRRC rc = repo_->Update(base, client, 1, 0, nullptr, result, 0, &options);
    repo_->EndBulkCopy();
    return rc;
  }
  int made_ = 0;
};

TEST_P(FindReviewTest, FindMarksTheCreatesOfOneClassAndTheWindowsShowTheSearchAndTheObject) {
  GVObject* root = Made(kXVModelType);
  SetText(root, kName, "Order model");
  GVObject* box = Made(kContainerType, root);
  SetText(box, kName, "Box");
  std::vector<GVObject*> items;
  for (int i = 0; i < 120; ++i) {
    GVObject* item = Made(kItemType, box);
    SetText(item, kName, ("Item " + std::to_string(i)).c_str());
    SetLong(item, kCount, i);
    items.push_back(item);
  }
  const DWORD id = FirstSave(root);
  ASSERT_NE(id, 0u);
  CGVClassFactory::GetInstance()->SetUpdateCallback(&QNCllbckUpdateCallback);
  // A few hundred changes: every item renamed and counted anew, 60 new items.
  for (int i = 0; i < 120; ++i) {
    SetText(items[static_cast<size_t>(i)], kName, ("Renamed item " + std::to_string(i)).c_str());
    SetLong(items[static_cast<size_t>(i)], kCount, 1000 + i);
  }
  for (int i = 0; i < 60; ++i) {
    GVObject* item = Made(kItemType, box);
    SetText(item, kName, ("New item " + std::to_string(i)).c_str());
  }
  KwBrowseInitDll(nullptr);
  int rows = 0, creates = 0, marked = 0, markedCreates = 0, withValues = 0;
  std::string itemClass;
  std::vector<std::string> search, infoLabels;
  bool red = false, reportRan = false, reportEnded = false;
  int nameRow = -1;
  bool held = false;
  std::string typed;
  std::vector<std::string> valuesBefore, valuesAfter;
  review::SetReviewDriverForTests([&](CUpdateFrame* frame) {
    rows = review::ReviewRowCount(frame);
    for (int i = 0; i < rows; ++i)
      if (review::ReviewRowText(frame, i).substr(0, 1) == "C") ++creates;
    // The items' class as the Class page lists it (the boxes' class is the other).
    for (const std::string& text : review::ReviewClassTexts(frame))
      if (text.find("Item") != std::string::npos) itemClass = text;
    review::ReviewFind(frame, {{"Create"}, {itemClass}, true}, kGrabs);
    for (int row : review::ReviewSelectedRows(frame)) {
      ++marked;
      if (review::ReviewRowText(frame, row).substr(0, 1) == "C") ++markedCreates;
    }
    search = review::ReviewSearchText(frame, kGrabs);
    withValues = review::ReviewRowsWithValues(frame);
    // A renamed item's name property row, clicked, then the information
    // window: the stored name beside the new one, the new one edited.
    for (int i = 0; i < rows && nameRow < 0; ++i) {
      const std::string text = review::ReviewRowText(frame, i);
      if (text.substr(0, 1) == "U" && text.find("'Name' property to Renamed") != std::string::npos)
        nameRow = i;
    }
    if (nameRow >= 0) {
      review::ReviewClickRow(frame, nameRow, false);
      valuesBefore = review::ReviewRowValues(frame, nameRow);
    }
    infoLabels = review::ReviewInfo(frame, "Edited in review", &red, kGrabs, &held);
    if (nameRow >= 0) {
      typed = review::ReviewTypedText(frame, nameRow);
      valuesAfter = review::ReviewRowValues(frame, nameRow);
    }
    reportRan =
        review::ReviewReport(frame, "1^Script Reports^2^Script with Details", &reportEnded, kGrabs);
    // The browser's windows go before the review frame that parents them.
    KwBrowseClearDll();
    review::ReviewCommand(frame, review::kCmdCancel);
  });
  ReviewedSave(id, root);
  EXPECT_GE(rows, 200) << "a few hundred changes";
  EXPECT_GE(creates, 60);
  EXPECT_FALSE(itemClass.empty());
  EXPECT_GT(marked, 0);
  EXPECT_EQ(marked, markedCreates) << "only creates are marked";
  EXPECT_EQ(markedCreates, 60) << "every new item";
  ASSERT_EQ(search.size(), 2u);
  EXPECT_EQ(search[0], "{\\bOperation\\} = Create");
  EXPECT_EQ(search[1], "{\\bClass\\} = " + itemClass);
  ASSERT_FALSE(infoLabels.empty());
  EXPECT_EQ(infoLabels[0], "Object");
  EXPECT_TRUE(reportRan);
  EXPECT_TRUE(reportEnded);
  // Creates and property changes list their values (the renames' own rows
  // have none).
  EXPECT_GE(withValues, creates + 200);
  // The changed item beside its stored version; its new name edited in the
  // window turns red and is the record's typed text (column 13).
  ASSERT_GE(nameRow, 0);
  EXPECT_NE(std::find(infoLabels.begin(), infoLabels.end(), "old Name"), infoLabels.end());
  EXPECT_NE(std::find(infoLabels.begin(), infoLabels.end(), "new Name"), infoLabels.end());
  ASSERT_EQ(valuesBefore.size(), 3u) << ::testing::PrintToString(valuesBefore);
  EXPECT_EQ(valuesBefore[1].rfind("old Name=Item ", 0), 0u) << valuesBefore[1];
  EXPECT_EQ(valuesBefore[2].rfind("new Name=Renamed item ", 0), 0u) << valuesBefore[2];
  EXPECT_EQ(valuesBefore[2].substr(valuesBefore[2].size() - 2), "/1") << "editable";
  EXPECT_TRUE(held) << "the value under the pointer holds the mouse with the edit cursor";
  EXPECT_TRUE(red);
  EXPECT_EQ(typed, "Edited in review");
  ASSERT_EQ(valuesAfter.size(), 3u);
  EXPECT_EQ(valuesAfter[2], "new Name=Edited in review/2");
  std::cerr << "rows with values: " << withValues << " of " << rows
            << "; info rows: " << ::testing::PrintToString(infoLabels) << " edited red: " << red
            << "\n";
}

INSTANTIATE_TEST_SUITE_P(Backends, FindReviewTest, ::testing::Values(Backend::kSQLite),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace bridge_review_find_test
