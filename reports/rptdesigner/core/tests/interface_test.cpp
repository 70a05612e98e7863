/*
 * Exercises the boundary between the report designer and its host through fake implementations of
 * the host's classes. It follows the model interface from the host's getter into the runner and
 * out again, then checks ids by value, their archive form, picture paths and the enumeration of
 * categories, objects and records. The objects a fake hands out are either given back with Release
 * or held by owning pointers, and one test counts those releases. The fixture drops the static
 * pointer to the fake model after each test.
 */
#include "reports/rptdesigner/core/jxr_interface.h"

#include <gtest/gtest.h>

#include "designer_fixture.h"
#include "reports/rptdesigner/core/doc_property_tree.h"
#include "reports/rptdesigner/testing/fake_model.h"

namespace {

using namespace pm::rptdesigner::testing;

class InterfaceTest : public DesignerTest {
 protected:
  // The first test points current at a model on its own stack. That model is gone when TearDown
  // runs, so the pointer is cleared before the base class tears down the rest.
  void TearDown() override {
    FakeModel::current = nullptr;
    DesignerTest::TearDown();
  }
};

// A valid getter that answers null, as opposed to a null getter; SetInterface treats the two
// differently.
CJXRModelObjectInterface* NoModel() { return nullptr; }

TEST_F(InterfaceTest, SetInterfaceStoresWhatTheHostAnswers) {
  CJXRReportRunner* runner = GetJXRReportRunner();
  EXPECT_EQ(runner, GetJXRReportRunner());
  EXPECT_FALSE(runner->SetInterface(nullptr));
  EXPECT_EQ(runner->GetInterface(), nullptr);

  FakeModel model;
  FakeModel::current = &model;
  // The getter is called at once and its answer is kept. The result is true only when that answer
  // is not null, while a null getter leaves the earlier interface in place.
  EXPECT_TRUE(runner->SetInterface(&FakeModel::GetMOInterface));
  EXPECT_EQ(runner->GetInterface(), &model);
  EXPECT_FALSE(runner->SetInterface(nullptr));  // nothing stored
  EXPECT_EQ(runner->GetInterface(), &model);
  EXPECT_FALSE(runner->SetInterface(&NoModel));  // stored, although null
  EXPECT_EQ(runner->GetInterface(), nullptr);

  runner->SetInterface(&FakeModel::GetMOInterface);
  ResetDesignerState();
  EXPECT_EQ(GetJXRReportRunner()->GetInterface(), nullptr);
}

TEST_F(InterfaceTest, IdsCompareAndAssignByValueAcrossClasses) {
  const ID_OBJECTLong& doc = *GetDocumentId();
  FakeId model(-10000 + 1, "Activity", 3);
  EXPECT_TRUE(doc != model);
  EXPECT_FALSE(doc == model);
  FakeId same(JXR_DOCUMENT_ID, "named", 1);
  EXPECT_TRUE(doc == same);
  EXPECT_TRUE(same == doc);

  // The designer's id takes an implementation's value.
  ID_OBJECTLong mine;
  // The cast selects the virtual assignment of ID_OBJECT, the one used by code that holds only
  // base references.
  static_cast<ID_OBJECT&>(mine) = model;
  EXPECT_EQ(mine.GetValue(), -9999);
  IdPtr clone = CloneId(&model);
  EXPECT_TRUE(*clone == model);
  EXPECT_EQ(dynamic_cast<FakeId*>(clone.get())->name(), "Activity");

  // An id class that is no ID_OBJECTLong is different from every one.
  struct Other : ID_OBJECT {
    ID_OBJECT& operator=(const ID_OBJECT&) override { return *this; }
    bool operator!=(const ID_OBJECT&) const override { return true; }
    bool operator==(const ID_OBJECT&) const override { return false; }
    CArchive& Serialize(CArchive& ar) override { return ar; }
    ID_OBJECT* Clone() const override { return new Other; }
    void Release() override { delete this; }
  } other;
  EXPECT_TRUE(static_cast<const ID_OBJECT&>(doc) != static_cast<const ID_OBJECT&>(other));
  // There is no long value to take from this class, so the assignment leaves -9999 from the step
  // before.
  mine = other;
  EXPECT_EQ(mine.GetValue(), -9999);
}

TEST_F(InterfaceTest, IdsSerializeAsFourBytesAndTheEndMarkerIsMinusOne) {
  ID_OBJECTLong id(-1000000);
  CArchive out;
  id.Serialize(out);
  // -1000000 is 0xFFF0BDC0, written with the low byte first: C0 BD F0 FF.
  EXPECT_EQ(out.bytes(), std::string("\xC0\xBD\xF0\xFF", 4));
  ID_OBJECTLong back;
  CArchive in(out.bytes().data(), out.bytes().size());
  back.Serialize(in);
  EXPECT_EQ(back.GetValue(), -1000000);
  EXPECT_EQ(GetEndMarkerId().GetValue(), -1);
  // The same object comes back from each call, so its address can be compared too.
  EXPECT_EQ(&GetEndMarkerId(), &GetEndMarkerId());
}

TEST_F(InterfaceTest, PicturePaths) {
  FakeModel model;
  EXPECT_FALSE(model.IsPicturePath(nullptr));
  CArray<ID_OBJECT*> path;
  EXPECT_FALSE(model.IsPicturePath(&path));
  FakeId picture(JXR_PICTURE_ID), object(12);
  path.Add(&picture);
  EXPECT_TRUE(model.IsPicturePath(&path));
  path[0] = &object;
  EXPECT_FALSE(model.IsPicturePath(&path));
}

TEST_F(InterfaceTest, CategoriesObjectsAndRecordSetsOfTheFake) {
  FakeModel model;
  model.categories = {{"Activities", 1}, {"Arrows", 2}};
  model.objects[1] = {{"A0", 10}, {"A1", 11}};
  CJXRModelCategories* cats = model.CreateModelCategories();
  IdPtr id(model.CreateId());
  CString name;
  std::vector<std::string> seen;
  // GetFirst and GetNext write into name and the object behind id. The inner loop may reuse name
  // because it is already stored, but needs an id of its own: the outer GetNext continues with
  // this one.
  for (BOOL ok = cats->GetFirst(name, *id); ok; ok = cats->GetNext(name, *id)) {
    seen.push_back(name);
    CJXRModelObjects* objs = model.CreateModelObjects(*id);
    IdPtr oid(model.CreateId());
    for (BOOL more = objs->GetFirst(name, *oid); more; more = objs->GetNext(name, *oid)) {
      seen.push_back(name);
    }
    objs->Release();
  }
  cats->Release();
  EXPECT_EQ(seen, (std::vector<std::string>{"Activities", "A0", "A1", "Arrows"}));
  // One category list and one object list for each of the two categories, even though Arrows has
  // no objects.
  EXPECT_EQ(model.releases, 3);

  // A nested record set stays with its record; an empty set keeps answering null.
  model.recordSets[10] = [] {
    auto* set = new FakeRecordSet({JXR_COLUMN_TEXT, JXR_COLUMN_RECORDSET}, {FakeId(1), FakeId(2)});
    auto nested = std::make_shared<FakeRecordSet>(std::vector<int>{JXR_COLUMN_INT},
                                                  std::vector<FakeId>{FakeId(3)});
    FakeValue n;
    n.number = 42;
    nested->AddRow({n});
    FakeValue text;
    text.type = JXR_COLUMN_TEXT;
    text.text = "A0";
    FakeValue sub;
    sub.type = JXR_COLUMN_RECORDSET;
    // The value shares ownership of the nested set, which keeps it alive as long as the row. The
    // raw pointer read from column 1 below must therefore not be deleted.
    sub.nested = nested;
    set->AddRow({text, sub});
    return set;
  };
  PropertyPtr root(model.CreateModelObjectProperty(FakeId(10)));
  std::unique_ptr<CJXRRecordSet> set(model.CreateRecordSet(root.get(), 1));
  CJXRRecord* row = set->GetFirstRecord();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetValueAsString(0), "A0");
  EXPECT_STREQ(row->GetValue(0).pszText, "A0");
  CJXRRecordSet* inner = row->GetValue(1).pRecordSet;
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetFirstRecord()->GetValueAsString(0), "42");
  // The row has columns 0 and 1; an index past them answers a type instead of failing.
  EXPECT_EQ(row->GetColumnType(7), JXR_COLUMN_NONE);
  EXPECT_EQ(set->GetNextRecord(), nullptr);
  EXPECT_EQ(set->GetNextRecord(), nullptr);
  // Without a property the fake still answers a set, one with no rows, so callers can ask for the
  // first record without a null check on the set.
  std::unique_ptr<CJXRRecordSet> empty(model.CreateRecordSet(nullptr, 1));
  EXPECT_EQ(empty->GetFirstRecord(), nullptr);
  EXPECT_EQ(empty->GetNextRecord(), nullptr);
}

}  // namespace
