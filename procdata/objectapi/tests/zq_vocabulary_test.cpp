// The class and property vocabulary and the meta model built from it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "procdata/objectapi/meta_model.h"
#include "procdata/objectapi/tests/zq_fixture.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_box.h"
#include "procdata/objectapi/zq_diagram.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_nodetree.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_tevro.h"
#include "procdata/objectapi/zq_udp_values.h"
#include "procdata/objectapi/zq_vocabulary.h"

namespace pm::test {
namespace {

// Tests of the static lookup tables that need no meta model. The tests that do need one use
// ZQMetaModelTest below, which builds it before each test.
class ZQVocabularyTest : public ZQTest {};

TEST_F(ZQVocabularyTest, NamesAndFallbacks) {
  // Numbers without a name are padded to four places: 5 gives three blanks and the digit after the
  // separating blank, 1016 fills the field exactly, and a longer number is printed whole, not cut.
  EXPECT_STREQ(ZQBase::GetObjectName(ZQClassIdOfNumber(5)), "Object    5");
  EXPECT_STREQ(ZQBase::GetObjectName(ZQClassIdOfNumber(1016)), "Object 1016");
  EXPECT_STREQ(ZQBase::GetObjectClassName(ZQClassIdOfNumber(-2147483647 - 1)),
               "Object -2147483648");
  // A class has two names. GetObjectName gives the XV one and GetObjectClassName the ZQ one, so
  // the two must not be swapped.
  EXPECT_STREQ(ZQBase::GetObjectName(ZQModel::kClassId), "XVModel");
  EXPECT_STREQ(ZQBase::GetObjectClassName(ZQJunction::kClassId), "ZQJunction");
  EXPECT_STREQ(ZQBase::GetObjectName(ZQTevroModel::kClassId), "XVTVModel");

  EXPECT_STREQ(ZQBase::GetPropertyName(881), "Property  881");
  EXPECT_EQ(ZQBase::GetPropertyDataType(881), DataType::DT_Invalid);
  // A name does not imply a data type: these two ids are named and still answer DT_Invalid.
  for (LONG named : {1199L, 1250L}) {
    EXPECT_STRNE(ZQBase::GetPropertyName(named), "") << named;
    // rfind with position 0 can match only at the start of the string, so this is a prefix test
    // for the fallback text.
    EXPECT_EQ(std::string(ZQBase::GetPropertyName(named)).rfind("Property", 0), std::string::npos);
    EXPECT_EQ(ZQBase::GetPropertyDataType(named), DataType::DT_Invalid);
  }
  EXPECT_STREQ(ZQBase::GetPropertyName(1250), "ZQStateFlags");
  // Names of properties no class lists are there all the same.
  EXPECT_STREQ(ZQBase::GetPropertyName(85), "Float");
  EXPECT_STREQ(ZQBase::GetPropertyName(1329), "ZQDefaultNoteString");
  EXPECT_STREQ(ZQBase::GetPropertyName(1330), "Property 1330");

  // Each row uses a different data type, so a type table that slipped by one entry would show
  // here.
  const struct {
    LONG id;
    const char* name;
    DataType::DataType_e type;
  } props[] = {{794, "ZQArrowType", DataType::DT_char},
               {927, "ZQSequenceUDPValue", DataType::DT_short},
               {1196, "ZQCreationDataRev", DataType::DT_long},
               {1276, "ZQBitmapData", DataType::DT_LPNewStr},
               {148, "NameCopy", DataType::DT_NewCString},
               {878, "ZQLogfont", DataType::DT_LPLOGFONT},
               {1327, "ZQ_Inch_OR_MM", DataType::DT_BOOL},
               {1311, "ZQRRGAssocRef", DataType::DT_ref},
               {1312, "ZQTVModelQNId", DataType::DT_LPZQID},
               {1315, "ZQCurrentDiagram", DataType::DT_Byte},
               {1286, "ZQRulerRightValueDate", DataType::DT_sDate},
               {1204, "ZQDisplayOffset", DataType::DT_POINT},
               {1102, "ZQBoxCoordinates", DataType::DT_RECT},
               {1247, "ZQBitmapRefList", DataType::DT_sLongArray},
               {86, "FloatList", DataType::DT_sDoubleArray},
               {1258, "ZQDictSettingStringsRef", DataType::DT_sStrArray},
               {969, "ZQVertices", DataType::DT_sPointArray},
               {1248, "ZQRRGAssocRefList", DataType::DT_sRefArray}};
  for (const auto& p : props) {
    EXPECT_STREQ(ZQBase::GetPropertyName(p.id), p.name);
    EXPECT_EQ(ZQBase::GetPropertyDataType(p.id), p.type) << p.id;
  }
  EXPECT_STREQ(ZQBase::GetPropertyDataTypeAsText(1248), "DT_sRefArray");
  EXPECT_STREQ(ZQBase::GetDataTypeAsText(0), "DT_Invalid");
  EXPECT_STREQ(ZQBase::GetDataTypeAsText(17), "DT_RECT");
  // An index outside the type table gives the same text as type 0 instead of reading past the end.
  EXPECT_STREQ(ZQBase::GetDataTypeAsText(99), "DT_Invalid");
}

TEST_F(ZQVocabularyTest, ClassTablesChildrenAndProperties) {
  // The count starts at -1 so that a call which left it unset would be noticed.
  LONG count = -1;
  const ZQClassId* children = ZQBase::GetValidObjectTypes(ZQModel::kClassId, count);
  const std::vector<LONG> modelChildren = {990,  997,  999,  1000, 1002, 1003, 1004,
                                           1005, 1009, 1010, 1013, 1014, 1034, 1062,
                                           1214, 1215, 1216, 1217, 1218, 1301};
  ASSERT_EQ(count, 20);
  std::vector<LONG> numbers;
  for (LONG i = 0; i < count; ++i) numbers.push_back(NumberOf(children[i]));
  EXPECT_EQ(numbers, modelChildren);
  // The count still holds 20 from the call above. A class without children must therefore write 0
  // as well as return null.
  EXPECT_EQ(ZQBase::GetValidObjectTypes(ZQBox::kClassId, count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ZQBase::GetValidObjectTypes(ZQNewModelDefaults::kClassId, count), nullptr);
  EXPECT_EQ(ZQBase::GetValidPropertyTypes(ZQBorder::kClassId), nullptr);
  EXPECT_EQ(ZQBase::GetValidPropertyCount(ZQBorder::kClassId), 0);
  EXPECT_EQ(ZQBase::GetValidPropertyCount(ZQModel::kClassId), 111);
  EXPECT_EQ(ZQBase::GetValidPropertyCount(ZQDiagram::kClassId), 51);
  EXPECT_EQ(ZQBase::GetValidPropertyCount(ZQNodeTree::kClassId), 54);
  // The diagram's list starts with the 44 of the base diagram.
  EXPECT_EQ(
      std::vector<LONG>(ZQBase::GetValidPropertyTypes(ZQDiagram::kClassId),
                        ZQBase::GetValidPropertyTypes(ZQDiagram::kClassId) + 44),
      std::vector<LONG>(ZQVocabulary::kBaseDiagramProps, ZQVocabulary::kBaseDiagramProps + 44));
  // Two neighbouring positions inside the list are pinned, since callers reach properties by index
  // and a changed order would give them other ids.
  const LONG* junction = ZQBase::GetValidPropertyTypes(ZQJunction::kClassId);
  EXPECT_EQ(junction[15], 1033);
  EXPECT_EQ(junction[16], 1055);

  const ZQClassId* order = ZQVocabulary::m_nValidObjTypes;
  EXPECT_EQ(std::vector<ZQClassId>(order, order + 3),
            (std::vector<ZQClassId>{ZQModel::kClassId, ZQFont::kClassId, ZQPalette::kClassId}));
  EXPECT_EQ(std::vector<ZQClassId>(order + 37, order + 39),
            (std::vector<ZQClassId>{ZQUDPInstance::kClassId, ZQUDPValue::kClassId}));
  // The set drops duplicates, so 39 counts distinct classes. It also serves below as the lookup
  // that proves every child is itself a listed class.
  std::set<ZQClassId> seen(order, order + ZQVocabulary::m_nValidObjTypeCnt);
  EXPECT_EQ(seen.size(), 39u);
  // Every class, every child and every listed property is named.
  for (ZQClassId classId : seen) {
    EXPECT_EQ(std::string(ZQBase::GetObjectClassName(classId)).rfind("ZQ", 0), 0u)
        << NumberOf(classId);
    const ZQClassId* kids = ZQBase::GetValidObjectTypes(classId, count);
    for (LONG i = 0; i < count; ++i) EXPECT_TRUE(seen.count(kids[i])) << NumberOf(classId);
    const LONG* props = ZQBase::GetValidPropertyTypes(classId);
    // Every property a class lists must have a real data type. Ids such as 1199 and 1250, named
    // but untyped, would fail here if a class listed them.
    for (LONG i = 0; i < ZQBase::GetValidPropertyCount(classId); ++i)
      EXPECT_NE(ZQBase::GetPropertyDataType(props[i]), DataType::DT_Invalid) << props[i];
  }
}

TEST_F(ZQVocabularyTest, FallbackNamesShareOneBufferPerKindAndTheResetEmptiesIt) {
  const char* first = ZQBase::GetObjectName(ZQClassIdOfNumber(5));
  const char* second = ZQBase::GetObjectClassName(ZQClassIdOfNumber(6));
  // This compares the pointers, not the texts. The second call has overwritten what the first
  // returned, so a caller that wants to keep a fallback name must copy it before asking for
  // another.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "Object    6");
  const char* property = ZQBase::GetPropertyName(7);
  EXPECT_NE(property, first);
  pm::procdata::ResetObjectApi();
  // The buffer outlives the reset and only its text goes, so the old pointer may still be read
  // here.
  EXPECT_STREQ(first, "");
}

class ZQMetaModelTest : public ZQTest {
 protected:
  // If the build fails, the assertion skips the test body but TearDown still runs. The map pointer
  // starts as null, so the delete there does no harm. The map belongs to the caller of
  // BuildMetaModel.
  void SetUp() override { ASSERT_EQ(BuildMetaModel(meta_, &map_), 1); }
  void TearDown() override { delete map_; }
  CMetaModel meta_;
  ZQObjectTypeMap* map_ = nullptr;
};

TEST_F(ZQMetaModelTest, ThreeMetaClassesHoldTheClassesObjectTypes) {
  ASSERT_EQ(meta_.GetNumMetaClass(), 3);
  // The bytes are in memory order, with the first three fields little-endian: 9E DE 8B 8E prints
  // as 8E8BDE9E, 4E E7 as E74E and 69 4D as 4D69. The last eight bytes print in the order they
  // stand.
  const BYTE guid[16] = {0x9E, 0xDE, 0x8B, 0x8E, 0x4E, 0xE7, 0x69, 0x4D,
                         0x8B, 0x9E, 0x3A, 0x49, 0x61, 0x44, 0x6F, 0xD0};
  const char* names[] = {"Model", "Model Object", "Model Property"};
  // One and 38 make up the 39 classes of the map. The third meta class lists no object types,
  // although each property's type names it as its meta class.
  const LONG types[] = {1, 38, 0};
  for (DWORD n = 0; n < 3; ++n) {
    CMetaClass* c = meta_.GetMetaClassList()[n];
    EXPECT_EQ(c->GetClassId(), PtUCId(guid, n));
    EXPECT_EQ(pm::procdata::FormatUCId(c->GetClassId()),
              "{8E8BDE9E-E74E-4D69-8B9E-3A4961446FD0} + 0000000" + std::to_string(n));
    EXPECT_EQ(c->GetClassNameA(), names[n]);
    EXPECT_EQ(c->GetNumObjectTypes(), types[n]);
  }
  EXPECT_EQ(meta_.GetMetaClassList()[0]->GetObjectTypes()[0]->GetId(), 1007);
  EXPECT_EQ(meta_.GetMetaClassList()[1]->GetObjectTypes()[0]->GetId(), 1004);
  ASSERT_EQ(map_->size(), 39u);
  EXPECT_EQ(map_->at(1007)->GetObjectTypeName(), "ZQModel");
}

TEST_F(ZQMetaModelTest, ObjectTypesCarryPropertiesChildrenAndMetaProperties) {
  CObjectType* diagram = map_->at(1000);
  EXPECT_EQ(diagram->GetNumProperties(), 51);
  ASSERT_EQ(diagram->GetNumChildren(), 7);
  // The child is the very object the map holds, not a copy. One type can thus be the child of
  // several parents, and the relation is a graph, not a tree.
  EXPECT_EQ(diagram->GetChildObjects()[0], map_->at(992));
  ASSERT_EQ(diagram->GetNumMetaProperties(), 3);
  for (SHORT i = 0; i < 3; ++i) {
    const CMetaProperty* p = diagram->GetMetaProperties()[i];
    EXPECT_EQ(p->GetMetaId(), i);
    EXPECT_EQ(p->GetId(), 1000);
    EXPECT_EQ(p->GetObjectType(), 0);
  }
  uProp value = ZQNullValue();
  EXPECT_EQ(diagram->GetMetaProperties()[0]->GetPropertyValue(value), DataType::DT_LPSTR);
  EXPECT_STREQ(value.pszVal, "XVDiagram");
  EXPECT_EQ(diagram->GetMetaProperties()[2]->GetPropertyValue(value), DataType::DT_LPSTR);
  EXPECT_STREQ(value.pszVal, "ZQDiagram");

  // Property types skip meta id 2, so the entry at index 2 has meta id 3. Look at GetMetaId, not
  // at the position, to tell what an entry is.
  const short expectedMeta[] = {0, 1, 3};
  for (const auto& [classId, type] : *map_) {
    for (LONG i = 0; i < type->GetNumProperties(); ++i) {
      CObjectType* prop = type->GetPropertyList()[i];
      EXPECT_EQ(prop->GetId(), ZQBase::GetValidPropertyTypes(ZQClassIdOfNumber(classId))[i]);
      EXPECT_EQ(prop->GetMetaClass(), meta_.GetMetaClassList()[2]);
      EXPECT_EQ(prop->GetNumProperties(), 0);
      EXPECT_EQ(prop->GetNumChildren(), 0);
      ASSERT_EQ(prop->GetNumMetaProperties(), 3);
      for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(prop->GetMetaProperties()[m]->GetMetaId(), expectedMeta[m]);
        EXPECT_EQ(prop->GetMetaProperties()[m]->GetObjectType(), 1);
      }
    }
  }

  // The box coordinates' data type, DT_RECT.
  CObjectType* box = map_->at(995);
  CObjectType* coordinates = box->GetPropertyList()[0];
  ASSERT_EQ(coordinates->GetId(), 1102);
  EXPECT_EQ(coordinates->GetObjectTypeName(), "ZQBoxCoordinates");
  CMetaProperty* dataType = coordinates->GetMetaProperties()[2];
  EXPECT_STREQ(dataType->GetPropertyNameStr(), "Data Type");
  EXPECT_EQ(dataType->GetPropertyValue(value), DataType::DT_long);
  EXPECT_EQ(value.lVal, 17);
  // Meta id 4 is not one the types above use. The sentinel 99 shows that such a query leaves the
  // caller's value untouched, while the name comes back as null from one getter and as an empty
  // string from the other.
  CMetaProperty other;
  other.SetProperty(4, 1102, 1);
  value.lVal = 99;
  EXPECT_EQ(other.GetPropertyValue(value), DataType::DT_Invalid);
  EXPECT_EQ(value.lVal, 99);
  EXPECT_EQ(other.GetPropertyNameStr(), nullptr);
  EXPECT_EQ(other.GetPropertyName(), "");
}

TEST_F(ZQMetaModelTest, TheChildRelationHasNoCycle) {
  // Depth-first over the child object types with a colour per type.
  std::map<CObjectType*, int> state;  // 1 on the path, 2 done
  // Meeting a type that is still on the path means a cycle. Meeting a finished one only means that
  // two parents share it, which is allowed. The state is kept between the starts below, so a
  // finished type is not walked again.
  std::function<bool(CObjectType*)> cyclic = [&](CObjectType* t) {
    int& s = state[t];
    if (s == 1) return true;
    if (s == 2) return false;
    s = 1;
    for (LONG i = 0; i < t->GetNumChildren(); ++i)
      if (cyclic(t->GetChildObjects()[i])) return true;
    state[t] = 2;
    return false;
  };
  for (const auto& [id, type] : *map_) EXPECT_FALSE(cyclic(type)) << id;
}

TEST_F(ZQVocabularyTest, AFailedAllocationLeavesNoMapAndNothingLeaks) {
  DirtyHeap heap;
  AnswerBoxes(1);
  CMetaModel meta;
  // The pointer starts as a non-null dummy, so finding null afterwards proves that the failed call
  // wrote it. The dummy must not be followed or deleted.
  ZQObjectTypeMap* map = reinterpret_cast<ZQObjectTypeMap*>(1);
  // The failure comes late enough that the three meta classes are already in place, which the last
  // check relies on.
  DirtyHeap::FailAt(50);
  EXPECT_EQ(BuildMetaModel(meta, &map), 0);
  EXPECT_EQ(map, nullptr);
  EXPECT_EQ(meta.GetNumMetaClass(), 3);
}

}  // namespace
}  // namespace pm::test
