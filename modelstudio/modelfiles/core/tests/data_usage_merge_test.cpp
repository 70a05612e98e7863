// The merge's data-usage stage: the copy into a target without
// associations, the merge of rows it lacks, and the Data Association Change
// Report of a sub model merged back into its master.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "merge_fixture.h"
#include "modelstudio/exchange/core/attribute_display_name.h"
#include "modelstudio/modelfiles/core/data_usage_merge.h"

namespace pm::test {
namespace {

using pm::modelfiles::report_assoc_change;
using pm::modelfiles::show_assoc_change_report;

// Compares data usage by names instead of indexes, because a merge may give the same arrow, entity
// or attribute another index in the target.
class DataUsageMergeTest : public MergeFixture {
 protected:
  // Merges the source's dictionaries and data usage into the target.
  void MergeData(sModel* t, sModel* s) {
    // The maps must be built before the merge, which takes them together with the number of
    // matches; the same maps object serves both calls.
    pm::shell::EntityMergeMaps maps;
    const int matched = pm::modelfiles::build_entity_merge_maps(t, s, &maps);
    pm::modelfiles::merge_model(t, s, -1, matched, &maps);
    ExpectUniqueIds(t);
  }
  static std::string Name(const char* s) { return s ? s : "(none)"; }
  // "arrow/entity/attribute" of every association in use.
  static std::vector<std::string> Assocs(const sModel* m) {
    // A row with icom -1 is a free slot. A row without attribute ends in a dash, so the results
    // look like "Order/Customer/-" or "Order/Product/Price". They come in slot order, which the
    // tests do not rely on.
    std::vector<std::string> out;
    for (int i = 0; i < m->assocslots; ++i) {
      const sAssoc& a = m->assocs[i];
      if (a.icom == -1) continue;
      out.push_back(Name(m->icoms[a.icom].name) + "/" + Name(m->ents[a.ent].name) + "/" +
                    (a.att >= 0 ? Name(m->atts[a.att].name) : "-"));
    }
    return out;
  }
  // Counts instead of searching, so that a row merged twice shows up as 2.
  static int Count(const std::vector<std::string>& v, const std::string& s) {
    int n = 0;
    for (const auto& x : v) n += x == s ? 1 : 0;
    return n;
  }
};

// The two models create Product and Customer in opposite order, and Bill comes before Order in the
// target. A row copied with its source indexes would therefore name the wrong entity or arrow.
TEST_F(DataUsageMergeTest, ATargetWithoutAssociationsGetsTheSourceTablesInItsNumbering) {
  sModel* t = Model("Target");
  Arrow(t, "Bill");  // the target's own first arrow shifts the numbering
  const int tProduct = Entity(t, "Product");
  Entity(t, "Customer");
  sModel* s = Model("Source");
  const int order = Arrow(s, "Order");
  const int customer = Entity(s, "Customer");
  const int product = Entity(s, "Product");
  int existed = 0;
  const int price = new_ea(s, "Price", product, 0, &existed, 1);
  s->atts[price].xvonly = 1;
  // Price exists on both sides, so the attribute usage must end up at the target's own attribute,
  // which the last loop checks.
  const int tPrice = new_ea(t, "Price", tProduct, 0, &existed, 1);
  t->atts[tPrice].xvonly = 1;
  const int weld = Act(s, "Weld");
  add_arrow_assoc(s, 0, order, customer, -1, Kept(40), 0x01, 0, 0);
  add_arrow_assoc(s, 0, order, product, price, Kept(41), 0x01, 0, 0);
  add_crud(s, weld, order, 'I', customer, 0x02, Kept(42), 0);
  add_irun(s, weld, order, 'I', price, 0x01, Kept(43), 0);
  g_mrgdicts = 1;
  MergeData(t, s);
  const auto assocs = Assocs(t);
  EXPECT_EQ(Count(assocs, "Order/Customer/-"), 1);
  EXPECT_EQ(Count(assocs, "Order/Product/Price"), 1);
  EXPECT_EQ(t->nassocs, 2);
  // The counts are asserted first because the loops below skip free slots and would pass without
  // checking anything on an empty table.
  ASSERT_EQ(t->ncruds, 1);
  ASSERT_EQ(t->nirun, 1);
  for (int i = 0; i < t->crudslots; ++i) {
    const sCrud& c = t->cruds[i];
    if (c.icom == -1) continue;
    EXPECT_STREQ(t->icoms[c.icom].name, "Order");
    EXPECT_STREQ(t->acts[c.act].name, "Weld");
    // For a crud row key3 is an entity index, while for an irun row it is an attribute index.
    EXPECT_STREQ(t->ents[c.key3].name, "Customer");
    ASSERT_NE(t->crud_ids[i], nullptr);
    // The row keeps the id it had in the source: 42 went in with add_crud and 42 must come out.
    EXPECT_EQ(t->crud_ids[i]->GetNumber(), 42u);
  }
  for (int i = 0; i < t->irunslots; ++i)
    if (t->iruns[i].icom != -1) {
      EXPECT_EQ(t->iruns[i].key3, tPrice);
    }
}

// The rows for Order and Customer differ in id and flags, yet must count as the same association.
// Invoice is missing in the target and shows that other rows still come across.
TEST_F(DataUsageMergeTest, AnAssociationTheTargetHasIsNotAddedTwice) {
  sModel* t = Model("Target");
  const int tOrder = Arrow(t, "Order");
  const int tCustomer = Entity(t, "Customer");
  add_arrow_assoc(t, 0, tOrder, tCustomer, -1, nullptr, 0xff, 0, 0);
  sModel* s = Model("Source");
  const int order = Arrow(s, "Order");
  const int customer = Entity(s, "Customer");
  const int invoice = Entity(s, "Invoice");
  add_arrow_assoc(s, 0, order, customer, -1, Kept(50), 0x01, 0, 0);
  add_arrow_assoc(s, 0, order, invoice, -1, Kept(51), 0x01, 0, 0);
  g_mrgdicts = 1;
  MergeData(t, s);
  const auto assocs = Assocs(t);
  EXPECT_EQ(Count(assocs, "Order/Customer/-"), 1);
  EXPECT_EQ(Count(assocs, "Order/Invoice/-"), 1);
  EXPECT_TRUE(Record().reports.empty()) << "no report outside a sub-model merge";
}

// Sets up a pair of models with the merge control flags, one as master and one as sub model. The
// tests above set no such flags and expect no report.
class ChangeReportTest : public DataUsageMergeTest {
 protected:
  // A master and its sub model with the same arrows and entities.
  void SetUp() override {
    master_ = Model("Master");
    sub_ = Model("Sub");
    master_->mflags |= kModelMergeControl | kModelMergeMaster;
    sub_->mflags |= kModelMergeControl | kModelMergeSub;
    for (sModel* m : {master_, sub_}) {
      Arrow(m, "Order");
      for (const char* e : {"Address", "Customer", "Invoice", "Product"}) Entity(m, e);
    }
    sub_->icoms[kOrder].inuse |= 0x20;  // the arrow was split off with its data
  }
  // Index of the first entity with this name, or -1. The lookup spares the tests from relying on
  // the order in which SetUp creates entities.
  int Ent(const sModel* m, const char* name) {
    for (int i = 0; i < m->entslots; ++i)
      if (m->ents[i].name && std::string(m->ents[i].name) == name) return i;
    return -1;
  }
  // changed marks the row as edited in the sub model. For a row the master lacks, this separates
  // an added association from a restored one.
  void Assoc(sModel* m, const char* entity, bool changed) {
    add_arrow_assoc(m, 0, kOrder, Ent(m, entity), -1, nullptr, 0xff, changed ? 1 : 0, 0);
  }
  // Order is the first arrow created in either model, so one index serves both.
  static constexpr int kOrder = 0;
  sModel* master_ = nullptr;
  sModel* sub_ = nullptr;
};

// The four entities cover the cases. Customer is in both models and is not reported; Product is in
// the master alone and counts as deleted; Invoice is in the sub model alone and marked changed, so
// added; Address is there alone but unmarked, so restored.
TEST_F(ChangeReportTest, ASubModelMergedBackListsAddedDeletedAndRestoredAssociations) {
  Assoc(master_, "Customer", false);
  Assoc(master_, "Product", false);  // dropped in the sub model
  Assoc(sub_, "Customer", false);    // kept
  Assoc(sub_, "Invoice", true);      // added in the sub model
  Assoc(sub_, "Address", false);     // kept, but the master lost it
  g_mrgdicts = 1;
  MergeData(master_, sub_);
  ASSERT_EQ(Record().reports.size(), 1u);
  const std::string shown = Record().reports[0];
  const std::string header =
      "|Data Association Change Report|TXT|Data Association Change Report (*.TXT)|*.TXT||"
      "Generate Data Association Change Report|";
  ASSERT_NE(shown.find(header), std::string::npos) << shown;
  const std::string text = shown.substr(shown.find(header) + header.size() + 1);
  const std::string expected =
      "\r\nData Association Change Report for Model:\r\n  Master\r\n"
      "after the merge of sub-model:\r\n  Sub\r\n"
      "\r\nRestored Associations:\r\n  Arrow: Order\r\n    Entity: Address"
      "\r\nAdded Associations:\r\n  Arrow: Order\r\n    Entity: Invoice"
      "\r\nDeleted Associations:\r\n  Arrow: Order\r\n    Entity: Product";
  // The comparison starts at the report's own title and runs to the end, so an extra section or
  // line fails the test as well.
  EXPECT_EQ(text.substr(text.find("\r\nData")), expected);
  const auto assocs = Assocs(master_);
  EXPECT_EQ(Count(assocs, "Order/Product/-"), 0) << "the drop reaches the master";
  EXPECT_EQ(Count(assocs, "Order/Address/-"), 1);
  EXPECT_EQ(Count(assocs, "Order/Invoice/-"), 1);
  // The merge uses up the split mark on both models, which is why it is set again before the
  // second merge.
  for (sModel* m : {master_, sub_}) EXPECT_EQ(m->icoms[kOrder].inuse & 0x20, 0);
  // A second merge finds nothing to change: no report.
  Record().reports.clear();
  sub_->icoms[kOrder].inuse |= 0x20;
  MergeData(master_, sub_);
  EXPECT_TRUE(Record().reports.empty());
}

// Customer is reported twice in a row under Order but must be listed once. Under the unnamed arrow
// it appears again, because a new arrow line starts a new run.
TEST_F(ChangeReportTest, ArrowAndEntityLinesAreWrittenOncePerRunAndUnnamedArrowsSaySo) {
  const int unnamed = Arrow(master_, nullptr);
  const int customer = Ent(master_, "Customer");
  const int rows[] = {
      add_arrow_assoc(master_, 0, kOrder, customer, -1, nullptr, 1, 0, 0),
      add_arrow_assoc(master_, 0, kOrder, customer, -1, nullptr, 0, 0, 0),
      add_arrow_assoc(master_, 0, kOrder, Ent(master_, "Invoice"), -1, nullptr, 0, 0, 0),
      add_arrow_assoc(master_, 0, unnamed, customer, -1, nullptr, 1, 0, 0),
  };
  // This call names the sub model and passes -3 in place of a row; it comes before the rows are
  // reported. In the calls that follow, 0 files a row under the added associations and, in the
  // next test, 2 under the restored ones.
  report_assoc_change(sub_, -3, 4);
  for (const int r : rows) report_assoc_change(master_, r, 0);
  show_assoc_change_report();
  ASSERT_EQ(Record().reports.size(), 1u);
  const std::string text = Record().reports[0];
  EXPECT_NE(text.find("\r\nAdded Associations:\r\n  Arrow: Order\r\n    Entity: Customer"
                      "\r\n    Entity: Invoice\r\n  Arrow: Unnamed\r\n    Entity: Customer"),
            std::string::npos)
      << text;
  EXPECT_EQ(gfp_printbase, nullptr) << "the text is released";
}

// Price is expected by its name alone, while Cost, whose parentname is changed to Unit, is
// expected as Unit.Cost. Both share a single arrow line and a single entity line.
TEST_F(ChangeReportTest, AttributesShowTheirRoleAndBaseNames) {
  // Attributes named as the exchange code names them.
  struct DisplayNames final : pm::modelfiles::DataUsageReportDefaults {
    void appendAttributeDisplayName(sModel* model, int attribute) override {
      append_attribute_display_name(model, attribute);
    }
  } names;
  pm::modelfiles::SetDataUsageReportHost(&names);
  const int product = Ent(master_, "Product");
  int existed = 0;
  const int price = new_ea(master_, "Price", product, 0, &existed, 1);
  const int cost = new_ea(master_, "Cost", product, 0, &existed, 1);
  // The attribute owns its parentname, so the old text is freed before a new heap copy takes its
  // place.
  farzfree(master_->atts[cost].parentname);
  master_->atts[cost].parentname = pm::procdata::DupText("Unit");
  report_assoc_change(sub_, -3, 4);
  report_assoc_change(master_,
                      add_arrow_assoc(master_, 0, kOrder, product, price, nullptr, 1, 0, 0), 2);
  report_assoc_change(master_, add_arrow_assoc(master_, 0, kOrder, product, cost, nullptr, 0, 0, 0),
                      2);
  show_assoc_change_report();
  ASSERT_EQ(Record().reports.size(), 1u);
  EXPECT_NE(
      Record().reports[0].find("\r\nRestored Associations:\r\n  Arrow: Order\r\n    Entity: "
                               "Product\r\n      Attribute: Price\r\n      Attribute: Unit.Cost"),
      std::string::npos)
      << Record().reports[0];
}

}  // namespace
}  // namespace pm::test
