// The vocabulary of the model object interface: class ids with their class
// and object names, commit order, child classes and properties; property ids
// with their names and data types.
#include "procdata/objectapi/zq_vocabulary.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_base.h"
#include "procdata/objectapi/zq_box.h"
#include "procdata/objectapi/zq_cost.h"
#include "procdata/objectapi/zq_data_usage.h"
#include "procdata/objectapi/zq_diagram.h"
#include "procdata/objectapi/zq_labels.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_nodetree.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_roles.h"
#include "procdata/objectapi/zq_ruler.h"
#include "procdata/objectapi/zq_segment.h"
#include "procdata/objectapi/zq_tevro.h"
#include "procdata/objectapi/zq_udp.h"
#include "procdata/objectapi/zq_udp_values.h"

namespace {

using DT = DataType;

// One row of the property table: an id, the literal name for it and the code of its data type.
// FindProperty hands out pointers to these rows, and the name and data type lookups below read
// them.
struct PropertyEntry {
  LONG id;
  const char* name;
  DataType::DataType_e type;
};

// Every named property id, in id order.
#define PM_ZQ_PROPERTY_ENTRY(id, constant, name, type) {id, name, DT::type},
// Each item of PM_ZQ_PROPERTIES becomes one row here; its second argument, the constant, is
// dropped. A new property is therefore added to that list, at the place its id gives it, and not
// in this array.
constexpr PropertyEntry kProperties[] = {PM_ZQ_PROPERTIES(PM_ZQ_PROPERTY_ENTRY)};
#undef PM_ZQ_PROPERTY_ENTRY
// FindProperty searches the table by halves.
static_assert(std::is_sorted(std::begin(kProperties), std::end(kProperties),
                             [](const PropertyEntry& a, const PropertyEntry& b) {
                               // A strict comparison, so two neighbours with the same id still
                               // pass as sorted. Ids must be kept unique in the list itself: of
                               // two equal ones, FindProperty would reach just the first.
                               return a.id < b.id;
                             }));

// The kPropsOf lists carry no end mark. Their lengths are written as plain numbers in kClasses, 3
// for this one, so adding or removing an id here means changing that number too. Nothing in this
// file searches these lists, so their ids need not ascend.
const LONG kPropsOfActivityCost[] = {
    822,
    823,
    906,
};
// The kChildrenOf lists name the classes that may stand directly below a class. As with the
// property lists, the length is a number in the row of kClasses (2 here) and must be changed
// together with the list.
const ZQClassId kChildrenOfArrow[] = {
    ZQAssociation::kClassId,
    ZQUDPInstance::kClassId,
};
const LONG kPropsOfArrow[] = {
    147, 838, 947, 796, 894, 840, 865, 819, 900, 883, 954, 1208,
};
const LONG kPropsOfArrowSegment[] = {
    969, 876, 946, 942, 944, 940, 1056, 1203,
};
// Segments hang below the label and not below the arrow: the way down is ZQDiagram, ZQArrowLabel,
// ZQArrowSegment. Values of user-defined properties can hang on the label as well as on the arrow.
const ZQClassId kChildrenOfArrowLabel[] = {
    ZQArrowSegment::kClassId,
    ZQUDPInstance::kClassId,
};
const LONG kPropsOfArrowLabel[] = {
    953, 955, 925, 875, 792, 853, 790, 791, 1220, 1221, 1223, 1257,
};
const ZQClassId kChildrenOfAssociation[] = {
    ZQCRUD::kClassId,
    ZQIRUN::kClassId,
};
const LONG kPropsOfAssociation[] = {
    861,
    795,
    1208,
};
const LONG kPropsOfBox[] = {
    1102, 788, 963, 910, 1226, 899, 954, 959, 800, 1224, 1227, 1225,
};
const LONG kPropsOfColor[] = {
    926,
    1057,
    1058,
    1059,
};
const LONG kPropsOfCostCenter[] = {
    147,
    838,
};
const LONG kPropsOfCRUD[] = {
    794, 788, 826, 916, 964, 839, 1208,
};
const ZQClassId kChildrenOfDataStore[] = {
    ZQUDPInstance::kClassId,
};
// The first 15 ids are those of kBaseActivityProps in the same order; 792, 861 and 828 are what
// this class adds, which makes the 18 of its row in kClasses.
const LONG kPropsOfDataStore[] = {
    147, 838, 947, 796, 894, 943, 840, 865, 819, 900, 959, 954, 800, 1248, 1256, 792, 861, 828,
};
const ZQClassId kChildrenOfDiagram[] = {
    ZQArrowLabel::kClassId, ZQBorder::kClassId, ZQBox::kClassId,   ZQNode::kClassId,
    ZQTextBlock::kClassId,  ZQTunnel::kClassId, ZQRuler::kClassId,
};
// The first 44 ids repeat kBaseDiagramProps in order, and the last seven, from 864 to 961, are
// added for diagrams. A change to the shared part has to be made in kBaseDiagramProps and
// kPropsOfNodeTree as well.
const LONG kPropsOfDiagram[] = {
    147,  834,  965,  936,  938,  827,  966,  949,  960,  907,  947,  842,  812,
    833,  956,  955,  846,  903,  786,  789,  952,  803,  805,  919,  1063, 836,
    837,  1315, 882,  1226, 1305, 1306, 1307, 1308, 1309, 1310, 1249, 1227, 1251,
    1222, 1223, 1061, 1204, 1202, 864,  923,  962,  806,  877,  920,  961,
};
const LONG kPropsOfTevroAttribute[] = {
    147, 856, 801, 838, 798, 799, 1252,
};
const ZQClassId kChildrenOfTevroEntity[] = {
    ZQTevroAttribute::kClassId,
};
const LONG kPropsOfTevroEntity[] = {
    147, 858, 1303, 838, 798, 799,
};
const ZQClassId kChildrenOfExternal[] = {
    ZQUDPInstance::kClassId,
};
const LONG kPropsOfExternal[] = {
    147, 838, 947, 796, 894, 943, 840, 865, 819, 900, 959, 954, 800, 1248, 1256, 792, 861, 862,
};
const LONG kPropsOfFont[] = {
    878,
    1161,
};
const ZQClassId kChildrenOfActivity[] = {
    ZQActivityCost::kClassId,
    ZQUDPInstance::kClassId,
};
const LONG kPropsOfActivity[] = {
    147, 838, 947, 796, 894, 943, 840, 865, 819, 900, 959, 954, 800, 1248, 1256, 868, 854, 905, 908,
};
const LONG kPropsOfIRUN[] = {
    794, 788, 871, 916, 964, 895, 1208,
};
// Just the classes directly below the model. Deeper ones are found by asking again for the child:
// ZQColor is listed under ZQPalette and ZQTevroAttribute under ZQTevroEntity, so neither stands
// here.
const ZQClassId kChildrenOfModel[] = {
    ZQArrow::kClassId,          ZQCostCenter::kClassId,  ZQDataStore::kClassId,
    ZQDiagram::kClassId,        ZQTevroEntity::kClassId, ZQExternal::kClassId,
    ZQFont::kClassId,           ZQActivity::kClassId,    ZQNodeTree::kClassId,
    ZQReferent::kClassId,       ZQUDPCategory::kClassId, ZQUDPDefinition::kClassId,
    ZQJunction::kClassId,       ZQPalette::kClassId,     ZQBitmap::kClassId,
    ZQRoleGroup::kClassId,      ZQRole::kClassId,        ZQResource::kClassId,
    ZQRRGAssociation::kClassId, ZQTevroModel::kClassId,
};
// Its length in kClasses is 111. Ids 1327 and 1328 of kNewModelDefaultsProps are not among them,
// so a walk over the valid properties of a model does not meet those two.
const LONG kPropsOfModel[] = {
    147,  914,  957,  796,  797,  1198, 915,  970,  840,  924,  943,  947,  827,  966,  912,  930,
    890,  787,  886,  887,  885,  933,  843,  975,  976,  929,  973,  974,  932,  934,  1184, 928,
    939,  1185, 1186, 1187, 1194, 880,  1192, 902,  1188, 1189, 1190, 1191, 1197, 931,  825,  1209,
    1210, 824,  958,  869,  855,  936,  938,  846,  903,  786,  1305, 1306, 1307, 1308, 1309, 1310,
    1246, 1247, 1226, 1271, 922,  888,  949,  866,  894,  810,  882,  889,  891,  892,  1207, 1206,
    1205, 918,  1258, 1249, 1227, 1275, 1196, 1314, 820,  821,  831,  832,  804,  805,  845,  841,
    893,  952,  917,  803,  1260, 807,  954,  793,  791,  844,  951,  1221, 1261, 1262, 1329,
};
const LONG kPropsOfNode[] = {
    1103,
};
const ZQClassId kChildrenOfNodeTree[] = {
    ZQTextBlock::kClassId,
    ZQOrgChartRow::kClassId,
    ZQOrgChartBox::kClassId,
};
// The 44 ids of kBaseDiagramProps come first, in the same order, followed by ten added for node
// trees, from 851 to 1243: 54 in all.
const LONG kPropsOfNodeTree[] = {
    147,  834,  965,  936,  938,  827,  966,  949,  960,  907,  947,  842,  812,  833,
    956,  955,  846,  903,  786,  789,  952,  803,  805,  919,  1063, 836,  837,  1315,
    882,  1226, 1305, 1306, 1307, 1308, 1309, 1310, 1249, 1227, 1251, 1222, 1223, 1061,
    1204, 1202, 851,  809,  811,  852,  897,  896,  1228, 1229, 1230, 1243,
};
const ZQClassId kChildrenOfReferent[] = {
    ZQUDPInstance::kClassId,
};
const LONG kPropsOfReferent[] = {
    147, 838, 947, 796, 894, 943, 840, 865, 819, 900, 959, 954, 800, 1248, 1256, 792, 861,
};
const LONG kPropsOfTextBlock[] = {
    956, 953, 952, 951, 874, 873,
};
const LONG kPropsOfTunnel[] = {
    901,
    863,
};
const LONG kPropsOfUDPCategory[] = {
    147, 847, 849, 848, 850, 926,
};
const ZQClassId kChildrenOfUDPDefinition[] = {
    ZQUDPValue::kClassId,
};
const LONG kPropsOfUDPDefinition[] = {
    147, 813, 968, 911, 829, 926, 1219, 1200,
};
// ZQUDPValue is a child of two classes, this one and ZQUDPDefinition. Code that gets a value must
// look at its owner to know whether it is an allowed value of a list or one carried by an
// instance.
const ZQClassId kChildrenOfUDPInstance[] = {
    ZQUDPValue::kClassId,
};
const LONG kPropsOfUDPInstance[] = {
    971,
    967,
    1201,
};
const LONG kPropsOfUDPValue[] = {
    867, 830, 948, 872, 927,
};
const ZQClassId kChildrenOfJunction[] = {
    ZQUDPInstance::kClassId,
};
const LONG kPropsOfJunction[] = {
    147, 838, 947, 796, 894, 943, 840, 865, 819, 900, 959, 954, 800, 1248, 1256, 1033, 1055,
};
const ZQClassId kChildrenOfPalette[] = {
    ZQColor::kClassId,
};
const LONG kPropsOfPalette[] = {
    1061,
};
const LONG kPropsOfOrgChartRow[] = {
    1231,
    1232,
    1233,
    1313,
};
const LONG kPropsOfOrgChartBox[] = {
    1240, 1235, 1102, 1311, 1241, 1242, 954, 1234,
};
const LONG kPropsOfRuler[] = {
    1281, 1283, 1285, 1287, 1284, 1286, 1288, 1289, 1290, 1291, 1292,
    1282, 1300, 1302, 1293, 1294, 1295, 1296, 1297, 1298, 1299,
};
const LONG kPropsOfBitmap[] = {
    148,
    1276,
};
const LONG kPropsOfRoleGroup[] = {
    148, 1278, 1225, 1224, 879,
};
// The same five ids as kPropsOfRoleGroup, held in an array of its own, so a property added to one
// of the two classes does not reach the other by itself.
const LONG kPropsOfRole[] = {
    148, 1278, 1225, 1224, 879,
};
const LONG kPropsOfResource[] = {
    148,
    879,
};
const LONG kPropsOfRRGAssociation[] = {
    1280,
    1254,
    1304,
};
const LONG kPropsOfTevroModel[] = {
    147,
    1312,
};

// The 39 classes, in class id order.
constexpr ZQClassInfo kClasses[] = {
    {ZQActivityCost::kClassId, "ZQActivityCost", "XVActivityCost", 5, nullptr, 0,
     kPropsOfActivityCost, 3},
    {ZQArrow::kClassId, "ZQArrow", "XVArrow", 2, kChildrenOfArrow, 2, kPropsOfArrow, 12},
    {ZQArrowSegment::kClassId, "ZQArrowSegment", "XVArrowLink", 5, nullptr, 0, kPropsOfArrowSegment,
     8},
    {ZQArrowLabel::kClassId, "ZQArrowLabel", "XVArrowNameScope", 5, kChildrenOfArrowLabel, 2,
     kPropsOfArrowLabel, 12},
    {ZQAssociation::kClassId, "ZQAssociation", "XVAssociation", 5, kChildrenOfAssociation, 2,
     kPropsOfAssociation, 3},
    {ZQBorder::kClassId, "ZQBorder", "XVBorder", 4, nullptr, 0, nullptr, 0},
    {ZQBox::kClassId, "ZQBox", "XVBox", 4, nullptr, 0, kPropsOfBox, 12},
    {ZQColor::kClassId, "ZQColor", "XVColor", 1, nullptr, 0, kPropsOfColor, 4},
    {ZQCostCenter::kClassId, "ZQCostCenter", "XVCostCenter", 0, nullptr, 0, kPropsOfCostCenter, 2},
    {ZQCRUD::kClassId, "ZQCRUD", "XVCRUD", 5, nullptr, 0, kPropsOfCRUD, 7},
    {ZQDataStore::kClassId, "ZQDataStore", "XVDatastore", 3, kChildrenOfDataStore, 1,
     kPropsOfDataStore, 18},
    {ZQDiagram::kClassId, "ZQDiagram", "XVDiagram", 4, kChildrenOfDiagram, 7, kPropsOfDiagram, 51},
    {ZQTevroAttribute::kClassId, "ZQTevroAttribute", "XVTevroAttribute", 5, nullptr, 0,
     kPropsOfTevroAttribute, 7},
    {ZQTevroEntity::kClassId, "ZQTevroEntity", "XVTevroEntity", 1, kChildrenOfTevroEntity, 1,
     kPropsOfTevroEntity, 6},
    {ZQExternal::kClassId, "ZQExternal", "XVExternal", 3, kChildrenOfExternal, 1, kPropsOfExternal,
     18},
    {ZQFont::kClassId, "ZQFont", "XVFont", 0, nullptr, 0, kPropsOfFont, 2},
    {ZQActivity::kClassId, "ZQActivity", "XVActivity", 3, kChildrenOfActivity, 2, kPropsOfActivity,
     19},
    {ZQIRUN::kClassId, "ZQIRUN", "XVIRUN", 5, nullptr, 0, kPropsOfIRUN, 7},
    {ZQModel::kClassId, "ZQModel", "XVModel", 5, kChildrenOfModel, 20, kPropsOfModel, 111},
    {ZQNode::kClassId, "ZQNode", "XVNode", 4, nullptr, 0, kPropsOfNode, 1},
    {ZQNodeTree::kClassId, "ZQNodeTree", "XVNodeTree", 4, kChildrenOfNodeTree, 3, kPropsOfNodeTree,
     54},
    {ZQReferent::kClassId, "ZQReferent", "XVReferent", 3, kChildrenOfReferent, 1, kPropsOfReferent,
     17},
    {ZQTextBlock::kClassId, "ZQTextBlock", "XVTextBlock", 5, nullptr, 0, kPropsOfTextBlock, 6},
    {ZQTunnel::kClassId, "ZQTunnel", "XVTunnel", 4, nullptr, 0, kPropsOfTunnel, 2},
    {ZQUDPCategory::kClassId, "ZQUDPCategory", "XVUDPCategory", 0, nullptr, 0, kPropsOfUDPCategory,
     6},
    {ZQUDPDefinition::kClassId, "ZQUDPDefinition", "XVUDPDefinition", 0, kChildrenOfUDPDefinition,
     1, kPropsOfUDPDefinition, 8},
    {ZQUDPInstance::kClassId, "ZQUDPInstance", "XVUDPInstance", 5, kChildrenOfUDPInstance, 1,
     kPropsOfUDPInstance, 3},
    {ZQUDPValue::kClassId, "ZQUDPValue", "XVUDPValue", 5, nullptr, 0, kPropsOfUDPValue, 5},
    {ZQJunction::kClassId, "ZQJunction", "XVJunctionBox", 3, kChildrenOfJunction, 1,
     kPropsOfJunction, 17},
    {ZQPalette::kClassId, "ZQPalette", "XVPalette", 0, kChildrenOfPalette, 1, kPropsOfPalette, 1},
    {ZQOrgChartRow::kClassId, "ZQOrgChartRow", "XVOrgChartRow", 5, nullptr, 0, kPropsOfOrgChartRow,
     4},
    {ZQOrgChartBox::kClassId, "ZQOrgChartBox", "XVOrgChartBox", 5, nullptr, 0, kPropsOfOrgChartBox,
     8},
    {ZQRuler::kClassId, "ZQRuler", "XVPageRuler", 5, nullptr, 0, kPropsOfRuler, 21},
    {ZQBitmap::kClassId, "ZQBitmap", "XVBitmap", 0, nullptr, 0, kPropsOfBitmap, 2},
    {ZQRoleGroup::kClassId, "ZQRoleGroup", "XVRoleType", 1, nullptr, 0, kPropsOfRoleGroup, 5},
    {ZQRole::kClassId, "ZQRole", "XVRole", 1, nullptr, 0, kPropsOfRole, 5},
    {ZQResource::kClassId, "ZQResource", "XVResource", 1, nullptr, 0, kPropsOfResource, 2},
    {ZQRRGAssociation::kClassId, "ZQRRGAssociation", "XVRRGAssociation", 2, nullptr, 0,
     kPropsOfRRGAssociation, 3},
    {ZQTevroModel::kClassId, "ZQTevroModel", "XVTVModel", 0, nullptr, 0, kPropsOfTevroModel, 2},
};
// FindClass searches the table by halves.
static_assert(std::is_sorted(std::begin(kClasses), std::end(kClasses),
                             [](const ZQClassInfo& a, const ZQClassInfo& b) {
                               // A new class goes in at the place of its id and not at the end, or
                               // the build stops here. Gaps are allowed, since the search compares
                               // ids and does not count rows: ZQUDPInstance is 1015 and the next
                               // row, ZQUDPValue, is 1018.
                               return a.id < b.id;
                             }));

}  // namespace

namespace ZQVocabulary {

// Unlike kClasses this is not in id order: each class comes after every class that lists it as a
// child, so a walk from the front meets owners first. The name form of FindValueRule walks it to
// turn a class name into an id. A class left out here is not found by name there, even with a row
// in kClasses. With fewer entries than m_nValidObjTypeCnt the array would still build, its tail
// filled with zero ids.
const ZQClassId m_nValidObjTypes[m_nValidObjTypeCnt] = {
    ZQModel::kClassId,
    ZQFont::kClassId,
    ZQPalette::kClassId,
    ZQColor::kClassId,
    ZQCostCenter::kClassId,
    ZQUDPCategory::kClassId,
    ZQUDPDefinition::kClassId,
    ZQTevroModel::kClassId,
    ZQTevroEntity::kClassId,
    ZQTevroAttribute::kClassId,
    ZQArrow::kClassId,
    ZQActivity::kClassId,
    ZQDataStore::kClassId,
    ZQExternal::kClassId,
    ZQReferent::kClassId,
    ZQJunction::kClassId,
    ZQBitmap::kClassId,
    ZQRoleGroup::kClassId,
    ZQRole::kClassId,
    ZQResource::kClassId,
    ZQRRGAssociation::kClassId,
    ZQActivityCost::kClassId,
    ZQDiagram::kClassId,
    ZQNodeTree::kClassId,
    ZQBox::kClassId,
    ZQNode::kClassId,
    ZQBorder::kClassId,
    ZQTunnel::kClassId,
    ZQArrowLabel::kClassId,
    ZQArrowSegment::kClassId,
    ZQAssociation::kClassId,
    ZQCRUD::kClassId,
    ZQIRUN::kClassId,
    ZQTextBlock::kClassId,
    ZQOrgChartRow::kClassId,
    ZQOrgChartBox::kClassId,
    ZQRuler::kClassId,
    ZQUDPInstance::kClassId,
    ZQUDPValue::kClassId,
};
// The properties shared by ZQActivity, ZQDataStore, ZQExternal, ZQReferent and ZQJunction. Their
// own lists repeat these 15 ids at the front and are not built from this array, so a shared
// property must be added in six places and the five counts in kClasses raised.
const LONG kBaseActivityProps[kBaseActivityPropCnt] = {
    147, 838, 947, 796, 894, 943, 840, 865, 819, 900, 959, 954, 800, 1248, 1256,
};
// The part that ZQDiagram and ZQNodeTree have in common, repeated at the front of both their
// lists.
const LONG kBaseDiagramProps[kBaseDiagramPropCnt] = {
    147,  834,  965,  936,  938,  827,  966,  949,  960,  907,  947,  842,  812,  833,  956,
    955,  846,  903,  786,  789,  952,  803,  805,  919,  1063, 836,  837,  1315, 882,  1226,
    1305, 1306, 1307, 1308, 1309, 1310, 1249, 1227, 1251, 1222, 1223, 1061, 1204, 1202,
};
// Apart from 1327 and 1328, each id here is also in kPropsOfModel. Ids that are in the model's
// list alone, such as 147 or 914, are left out.
const LONG kNewModelDefaultsProps[kNewModelDefaultsPropCnt] = {
    796,  797,  1198, 912,  930,  890,  787, 886,  887,  885,  933,  843,  975,  976,
    929,  973,  974,  932,  934,  1184, 928, 939,  1185, 1186, 1187, 1194, 880,  1192,
    902,  1188, 1189, 1190, 1191, 1197, 931, 825,  1209, 1210, 824,  958,  869,  855,
    1327, 1328, 936,  938,  846,  903,  786, 1305, 1306, 1307, 1308, 1309, 1310,
};
// These eleven ids belong to no class in kClasses, so GetValidPropertyTypes never returns them;
// they are reached through this array.
const LONG kApplicationProps[kApplicationPropCnt] = {
    1316, 1317, 1318, 1319, 1320, 1321, 1322, 1323, 1324, 1325, 1326,
};

}  // namespace ZQVocabulary

namespace {

// The fallback names: one buffer for the two class name functions, one for
// property names, each long enough for any 32-bit id.
char g_objectNameBuffer[32];
// Kept apart from the class name buffer, so a made-up class name and a made-up property name can
// be used in one message. The longest text is "Property -2147483648", 20 characters and the
// closing zero, well within 32.
char g_propertyNameBuffer[32];

// Returns the row of the id, or null for an id the table does not have. The row lives in a
// constant table, so the pointer stays good and must not be freed.
const PropertyEntry* FindProperty(LONG id) {
  const auto* end = std::end(kProperties);
  // Gives the first row whose id is not below the one asked for, which for an unknown id is the
  // next higher row or the end.
  const auto* it = std::lower_bound(std::begin(kProperties), end, id,
                                    [](const PropertyEntry& e, LONG v) { return e.id < v; });
  // The end is tested first because it may not be read; the id is then compared because the row
  // found may be merely the next higher one.
  return it != end && it->id == id ? it : nullptr;
}

// Makes a name for a class id without a row. The number is padded to four places, so 7 gives
// "Object" followed by four blanks and the 7, while 12345 is written in full. The text lasts until
// the next call or ResetTextBuffers.
const char* ObjectFallback(LONG id) {
  std::snprintf(g_objectNameBuffer, sizeof g_objectNameBuffer, "Object %4d", static_cast<int>(id));
  return g_objectNameBuffer;
}

// GetDataTypeAsText uses the data type code as the index, so the names must stand in the order of
// the codes, with DT_Invalid at 0 and DT_sRefArray last. A code put in the middle of the
// enumeration without its name here would shift all the later names by one.
const char* const kDataTypeNames[] = {
    "DT_Invalid",     "DT_char",       "DT_short",        "DT_long",      "DT_enum",
    "DT_double",      "DT_LPSTR",      "DT_LPNewStr",     "DT_CString",   "DT_NewCString",
    "DT_LPLOGFONT",   "DT_BOOL",       "DT_ref",          "DT_LPZQID",    "DT_Byte",
    "DT_sDate",       "DT_POINT",      "DT_RECT",         "DT_sSelList",  "DT_sCharArray",
    "DT_sShortArray", "DT_sLongArray", "DT_sDoubleArray", "DT_sStrArray", "DT_sByteArray",
    "DT_sPointArray", "DT_sRefArray"};

}  // namespace

namespace ZQVocabulary {

// The one way into kClasses: the class lookups of ZQBase below go through it and choose their own
// answer for an unknown id. Null means the id has no row.
const ZQClassInfo* FindClass(ZQClassId classId) {
  const auto* end = std::end(kClasses);
  const auto* it = std::lower_bound(std::begin(kClasses), end, classId,
                                    [](const ZQClassInfo& e, ZQClassId v) { return e.id < v; });
  return it != end && it->id == classId ? it : nullptr;
}

// Empties both fallback texts. A made-up name that a caller still points to reads as an empty
// string afterwards; names from the tables are literals and are not touched.
void ResetTextBuffers() {
  g_objectNameBuffer[0] = '\0';
  g_propertyNameBuffer[0] = '\0';
}

}  // namespace ZQVocabulary

// Gives the object name, which can differ from the class name in more than its prefix:
// ZQArrowSegment has "XVArrowLink".
const char* ZQBase::GetObjectName(ZQClassId classId) {
  const ZQClassInfo* c = ZQVocabulary::FindClass(classId);
  // An unknown id still yields a text and never null, so a caller that must know whether a class
  // exists has to ask FindClass.
  return c ? c->objectName : ObjectFallback(NumberOf(classId));
}

const char* ZQBase::GetObjectClassName(ZQClassId classId) {
  const ZQClassInfo* c = ZQVocabulary::FindClass(classId);
  // Uses the same buffer as GetObjectName. With two different unknown ids, the second call
  // overwrites the text of the first, whichever of the two functions made it, so copy a name that
  // must outlast the next call.
  return c ? c->className : ObjectFallback(NumberOf(classId));
}

// Never null: a known id gives its literal, and any other gives a text such as "Property 9999" in
// the shared buffer, which the next unknown id overwrites.
const char* ZQBase::GetPropertyName(LONG propertyId) {
  if (const PropertyEntry* p = FindProperty(propertyId)) return p->name;
  std::snprintf(g_propertyNameBuffer, sizeof g_propertyNameBuffer, "Property %4d",
                static_cast<int>(propertyId));
  return g_propertyNameBuffer;
}

// DT_Invalid marks an unknown property. In the value rules it leads to a type without members and
// without a default rule, so such a property is judged only by rules in the table.
DataType::DataType_e ZQBase::GetPropertyDataType(LONG propertyId) {
  const PropertyEntry* p = FindProperty(propertyId);
  return p ? p->type : DataType::DT_Invalid;
}

const char* ZQBase::GetDataTypeAsText(LONG dataType) {
  // Codes outside the table have no name of their own: they read as invalid.
  if (dataType < 0 || dataType > DataType::DT_sRefArray) return kDataTypeNames[0];
  // The test above keeps the index within the 27 names, 0 to 26.
  return kDataTypeNames[dataType];
}

const char* ZQBase::GetPropertyDataTypeAsText(LONG propertyId) {
  // An unknown property passes through both steps as DT_Invalid and comes out as the text
  // "DT_Invalid".
  return GetDataTypeAsText(GetPropertyDataType(propertyId));
}

// Returns the classes that may stand below the given one and sets the count in every case, to 0
// for an unknown class. The array is the table's own and is not to be freed.
const ZQClassId* ZQBase::GetValidObjectTypes(ZQClassId classId, LONG& count) {
  const ZQClassInfo* c = ZQVocabulary::FindClass(classId);
  count = c ? c->childCount : 0;
  // A count other than 0 proves that the row was found, so c can be read here without another
  // test; a class without children gives null, just as an unknown one does.
  return count ? c->children : nullptr;
}

// The list has no end mark, so read it only together with GetValidPropertyCount for the same
// class. Null comes back for an unknown class and also for ZQBorder, which is known but has no
// properties.
const LONG* ZQBase::GetValidPropertyTypes(ZQClassId classId) {
  const ZQClassInfo* c = ZQVocabulary::FindClass(classId);
  return c ? c->properties : nullptr;
}

// A loop bounded by this count never touches the null list, since the count is 0 in both cases
// where the list is null.
LONG ZQBase::GetValidPropertyCount(ZQClassId classId) {
  const ZQClassInfo* c = ZQVocabulary::FindClass(classId);
  return c ? c->propertyCount : 0;
}

// The order is a rank from 0 to 5 that many classes share: ZQFont has 0, ZQColor 1, ZQArrow 2,
// ZQActivity 3, ZQDiagram 4 and ZQUDPValue 5. An unknown class gives -1, which no row uses; sorted
// by rank it would come before the real ones, so test for it first.
LONG ZQBase::GetCommitOrder(ZQClassId classId) {
  const ZQClassInfo* c = ZQVocabulary::FindClass(classId);
  return c ? c->commitOrder : -1;
}
