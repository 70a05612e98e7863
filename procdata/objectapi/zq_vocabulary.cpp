// The vocabulary of the model object interface: class ids with their class
// and object names, commit order, child classes and properties; property ids
// with their names and data types.
#include "procdata/objectapi/zq_vocabulary.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "procdata/objectapi/zq_base.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace {

using DT = DataType;

struct PropertyEntry {
  LONG id;
  const char* name;
  DataType::DataType_e type;
};

// Every named property id, in id order.
#define PM_ZQ_PROPERTY_ENTRY(id, constant, name, type) {id, name, DT::type},
constexpr PropertyEntry kProperties[] = {PM_ZQ_PROPERTIES(PM_ZQ_PROPERTY_ENTRY)};
#undef PM_ZQ_PROPERTY_ENTRY
// FindProperty searches the table by halves.
static_assert(std::is_sorted(std::begin(kProperties), std::end(kProperties),
                             [](const PropertyEntry& a, const PropertyEntry& b) {
                               return a.id < b.id;
                             }));

const LONG kProps989[] = {
    822,
    823,
    906,
};
const LONG kChildren990[] = {
    993,
    1015,
};
const LONG kProps990[] = {
    147, 838, 947, 796, 894, 840, 865, 819, 900, 883, 954, 1208,
};
const LONG kProps991[] = {
    969, 876, 946, 942, 944, 940, 1056, 1203,
};
const LONG kChildren992[] = {
    991,
    1015,
};
const LONG kProps992[] = {
    953, 955, 925, 875, 792, 853, 790, 791, 1220, 1221, 1223, 1257,
};
const LONG kChildren993[] = {
    998,
    1006,
};
const LONG kProps993[] = {
    861,
    795,
    1208,
};
const LONG kProps995[] = {
    1102, 788, 963, 910, 1226, 899, 954, 959, 800, 1224, 1227, 1225,
};
const LONG kProps996[] = {
    926,
    1057,
    1058,
    1059,
};
const LONG kProps997[] = {
    147,
    838,
};
const LONG kProps998[] = {
    794, 788, 826, 916, 964, 839, 1208,
};
const LONG kChildren999[] = {
    1015,
};
const LONG kProps999[] = {
    147, 838, 947, 796, 894, 943, 840, 865, 819, 900, 959, 954, 800, 1248, 1256, 792, 861, 828,
};
const LONG kChildren1000[] = {
    992, 994, 995, 1008, 1011, 1012, 1213,
};
const LONG kProps1000[] = {
    147,  834,  965,  936,  938,  827,  966,  949,  960,  907,  947,  842,  812,
    833,  956,  955,  846,  903,  786,  789,  952,  803,  805,  919,  1063, 836,
    837,  1315, 882,  1226, 1305, 1306, 1307, 1308, 1309, 1310, 1249, 1227, 1251,
    1222, 1223, 1061, 1204, 1202, 864,  923,  962,  806,  877,  920,  961,
};
const LONG kProps1001[] = {
    147, 856, 801, 838, 798, 799, 1252,
};
const LONG kChildren1002[] = {
    1001,
};
const LONG kProps1002[] = {
    147, 858, 1303, 838, 798, 799,
};
const LONG kChildren1003[] = {
    1015,
};
const LONG kProps1003[] = {
    147, 838, 947, 796, 894, 943, 840, 865, 819, 900, 959, 954, 800, 1248, 1256, 792, 861, 862,
};
const LONG kProps1004[] = {
    878,
    1161,
};
const LONG kChildren1005[] = {
    989,
    1015,
};
const LONG kProps1005[] = {
    147, 838, 947, 796, 894, 943, 840, 865, 819, 900, 959, 954, 800, 1248, 1256, 868, 854, 905, 908,
};
const LONG kProps1006[] = {
    794, 788, 871, 916, 964, 895, 1208,
};
const LONG kChildren1007[] = {
    990,  997,  999,  1000, 1002, 1003, 1004, 1005, 1009, 1010,
    1013, 1014, 1034, 1062, 1214, 1215, 1216, 1217, 1218, 1301,
};
const LONG kProps1007[] = {
    147,  914,  957,  796,  797,  1198, 915,  970,  840,  924,  943,  947,  827,  966,  912,  930,
    890,  787,  886,  887,  885,  933,  843,  975,  976,  929,  973,  974,  932,  934,  1184, 928,
    939,  1185, 1186, 1187, 1194, 880,  1192, 902,  1188, 1189, 1190, 1191, 1197, 931,  825,  1209,
    1210, 824,  958,  869,  855,  936,  938,  846,  903,  786,  1305, 1306, 1307, 1308, 1309, 1310,
    1246, 1247, 1226, 1271, 922,  888,  949,  866,  894,  810,  882,  889,  891,  892,  1207, 1206,
    1205, 918,  1258, 1249, 1227, 1275, 1196, 1314, 820,  821,  831,  832,  804,  805,  845,  841,
    893,  952,  917,  803,  1260, 807,  954,  793,  791,  844,  951,  1221, 1261, 1262, 1329,
};
const LONG kProps1008[] = {
    1103,
};
const LONG kChildren1009[] = {
    1011,
    1211,
    1212,
};
const LONG kProps1009[] = {
    147,  834,  965,  936,  938,  827,  966,  949,  960,  907,  947,  842,  812,  833,
    956,  955,  846,  903,  786,  789,  952,  803,  805,  919,  1063, 836,  837,  1315,
    882,  1226, 1305, 1306, 1307, 1308, 1309, 1310, 1249, 1227, 1251, 1222, 1223, 1061,
    1204, 1202, 851,  809,  811,  852,  897,  896,  1228, 1229, 1230, 1243,
};
const LONG kChildren1010[] = {
    1015,
};
const LONG kProps1010[] = {
    147, 838, 947, 796, 894, 943, 840, 865, 819, 900, 959, 954, 800, 1248, 1256, 792, 861,
};
const LONG kProps1011[] = {
    956, 953, 952, 951, 874, 873,
};
const LONG kProps1012[] = {
    901,
    863,
};
const LONG kProps1013[] = {
    147, 847, 849, 848, 850, 926,
};
const LONG kChildren1014[] = {
    1018,
};
const LONG kProps1014[] = {
    147, 813, 968, 911, 829, 926, 1219, 1200,
};
const LONG kChildren1015[] = {
    1018,
};
const LONG kProps1015[] = {
    971,
    967,
    1201,
};
const LONG kProps1018[] = {
    867, 830, 948, 872, 927,
};
const LONG kChildren1034[] = {
    1015,
};
const LONG kProps1034[] = {
    147, 838, 947, 796, 894, 943, 840, 865, 819, 900, 959, 954, 800, 1248, 1256, 1033, 1055,
};
const LONG kChildren1062[] = {
    996,
};
const LONG kProps1062[] = {
    1061,
};
const LONG kProps1211[] = {
    1231,
    1232,
    1233,
    1313,
};
const LONG kProps1212[] = {
    1240, 1235, 1102, 1311, 1241, 1242, 954, 1234,
};
const LONG kProps1213[] = {
    1281, 1283, 1285, 1287, 1284, 1286, 1288, 1289, 1290, 1291, 1292,
    1282, 1300, 1302, 1293, 1294, 1295, 1296, 1297, 1298, 1299,
};
const LONG kProps1214[] = {
    148,
    1276,
};
const LONG kProps1215[] = {
    148, 1278, 1225, 1224, 879,
};
const LONG kProps1216[] = {
    148, 1278, 1225, 1224, 879,
};
const LONG kProps1217[] = {
    148,
    879,
};
const LONG kProps1218[] = {
    1280,
    1254,
    1304,
};
const LONG kProps1301[] = {
    147,
    1312,
};

// The 39 classes, in class id order.
const ZQClassInfo kClasses[] = {
    {989, "ZQActivityCost", "XVActivityCost", 5, nullptr, 0, kProps989, 3},
    {990, "ZQArrow", "XVArrow", 2, kChildren990, 2, kProps990, 12},
    {991, "ZQArrowSegment", "XVArrowLink", 5, nullptr, 0, kProps991, 8},
    {992, "ZQArrowLabel", "XVArrowNameScope", 5, kChildren992, 2, kProps992, 12},
    {993, "ZQAssociation", "XVAssociation", 5, kChildren993, 2, kProps993, 3},
    {994, "ZQBorder", "XVBorder", 4, nullptr, 0, nullptr, 0},
    {995, "ZQBox", "XVBox", 4, nullptr, 0, kProps995, 12},
    {996, "ZQColor", "XVColor", 1, nullptr, 0, kProps996, 4},
    {997, "ZQCostCenter", "XVCostCenter", 0, nullptr, 0, kProps997, 2},
    {998, "ZQCRUD", "XVCRUD", 5, nullptr, 0, kProps998, 7},
    {999, "ZQDataStore", "XVDatastore", 3, kChildren999, 1, kProps999, 18},
    {1000, "ZQDiagram", "XVDiagram", 4, kChildren1000, 7, kProps1000, 51},
    {1001, "ZQTevroAttribute", "XVTevroAttribute", 5, nullptr, 0, kProps1001, 7},
    {1002, "ZQTevroEntity", "XVTevroEntity", 1, kChildren1002, 1, kProps1002, 6},
    {1003, "ZQExternal", "XVExternal", 3, kChildren1003, 1, kProps1003, 18},
    {1004, "ZQFont", "XVFont", 0, nullptr, 0, kProps1004, 2},
    {1005, "ZQActivity", "XVActivity", 3, kChildren1005, 2, kProps1005, 19},
    {1006, "ZQIRUN", "XVIRUN", 5, nullptr, 0, kProps1006, 7},
    {1007, "ZQModel", "XVModel", 5, kChildren1007, 20, kProps1007, 111},
    {1008, "ZQNode", "XVNode", 4, nullptr, 0, kProps1008, 1},
    {1009, "ZQNodeTree", "XVNodeTree", 4, kChildren1009, 3, kProps1009, 54},
    {1010, "ZQReferent", "XVReferent", 3, kChildren1010, 1, kProps1010, 17},
    {1011, "ZQTextBlock", "XVTextBlock", 5, nullptr, 0, kProps1011, 6},
    {1012, "ZQTunnel", "XVTunnel", 4, nullptr, 0, kProps1012, 2},
    {1013, "ZQUDPCategory", "XVUDPCategory", 0, nullptr, 0, kProps1013, 6},
    {1014, "ZQUDPDefinition", "XVUDPDefinition", 0, kChildren1014, 1, kProps1014, 8},
    {1015, "ZQUDPInstance", "XVUDPInstance", 5, kChildren1015, 1, kProps1015, 3},
    {1018, "ZQUDPValue", "XVUDPValue", 5, nullptr, 0, kProps1018, 5},
    {1034, "ZQJunction", "XVJunctionBox", 3, kChildren1034, 1, kProps1034, 17},
    {1062, "ZQPalette", "XVPalette", 0, kChildren1062, 1, kProps1062, 1},
    {1211, "ZQOrgChartRow", "XVOrgChartRow", 5, nullptr, 0, kProps1211, 4},
    {1212, "ZQOrgChartBox", "XVOrgChartBox", 5, nullptr, 0, kProps1212, 8},
    {1213, "ZQRuler", "XVPageRuler", 5, nullptr, 0, kProps1213, 21},
    {1214, "ZQBitmap", "XVBitmap", 0, nullptr, 0, kProps1214, 2},
    {1215, "ZQRoleGroup", "XVRoleType", 1, nullptr, 0, kProps1215, 5},
    {1216, "ZQRole", "XVRole", 1, nullptr, 0, kProps1216, 5},
    {1217, "ZQResource", "XVResource", 1, nullptr, 0, kProps1217, 2},
    {1218, "ZQRRGAssociation", "XVRRGAssociation", 2, nullptr, 0, kProps1218, 3},
    {1301, "ZQTevroModel", "XVTVModel", 0, nullptr, 0, kProps1301, 2},
};

}  // namespace

namespace ZQVocabulary {

const LONG m_nValidObjTypes[m_nValidObjTypeCnt] = {
    1007, 1004, 1062, 996,  997,  1013, 1014, 1301, 1002, 1001, 990,  1005, 999,
    1003, 1010, 1034, 1214, 1215, 1216, 1217, 1218, 989,  1000, 1009, 995,  1008,
    994,  1012, 992,  991,  993,  998,  1006, 1011, 1211, 1212, 1213, 1015, 1018,
};
const LONG kBaseActivityProps[kBaseActivityPropCnt] = {
    147, 838, 947, 796, 894, 943, 840, 865, 819, 900, 959, 954, 800, 1248, 1256,
};
const LONG kBaseDiagramProps[kBaseDiagramPropCnt] = {
    147,  834,  965,  936,  938,  827,  966,  949,  960,  907,  947,  842,  812,  833,  956,
    955,  846,  903,  786,  789,  952,  803,  805,  919,  1063, 836,  837,  1315, 882,  1226,
    1305, 1306, 1307, 1308, 1309, 1310, 1249, 1227, 1251, 1222, 1223, 1061, 1204, 1202,
};
const LONG kNewModelDefaultsProps[kNewModelDefaultsPropCnt] = {
    796,  797,  1198, 912,  930,  890,  787, 886,  887,  885,  933,  843,  975,  976,
    929,  973,  974,  932,  934,  1184, 928, 939,  1185, 1186, 1187, 1194, 880,  1192,
    902,  1188, 1189, 1190, 1191, 1197, 931, 825,  1209, 1210, 824,  958,  869,  855,
    1327, 1328, 936,  938,  846,  903,  786, 1305, 1306, 1307, 1308, 1309, 1310,
};
const LONG kApplicationProps[kApplicationPropCnt] = {
    1316, 1317, 1318, 1319, 1320, 1321, 1322, 1323, 1324, 1325, 1326,
};

}  // namespace ZQVocabulary

namespace {

// The fallback names: one buffer for the two class name functions, one for
// property names, each long enough for any 32-bit id.
char g_objectNameBuffer[32];
char g_propertyNameBuffer[32];

const PropertyEntry* FindProperty(LONG id) {
  const auto* end = std::end(kProperties);
  const auto* it = std::lower_bound(std::begin(kProperties), end, id,
                                    [](const PropertyEntry& e, LONG v) { return e.id < v; });
  return it != end && it->id == id ? it : nullptr;
}

const char* ObjectFallback(LONG id) {
  std::snprintf(g_objectNameBuffer, sizeof g_objectNameBuffer, "Object %4d", static_cast<int>(id));
  return g_objectNameBuffer;
}

const char* const kDataTypeNames[] = {
    "DT_Invalid",     "DT_char",       "DT_short",        "DT_long",      "DT_enum",
    "DT_double",      "DT_LPSTR",      "DT_LPNewStr",     "DT_CString",   "DT_NewCString",
    "DT_LPLOGFONT",   "DT_BOOL",       "DT_ref",          "DT_LPZQID",    "DT_Byte",
    "DT_sDate",       "DT_POINT",      "DT_RECT",         "DT_sSelList",  "DT_sCharArray",
    "DT_sShortArray", "DT_sLongArray", "DT_sDoubleArray", "DT_sStrArray", "DT_sByteArray",
    "DT_sPointArray", "DT_sRefArray"};

}  // namespace

namespace ZQVocabulary {

const ZQClassInfo* FindClass(LONG classId) {
  const auto* end = std::end(kClasses);
  const auto* it = std::lower_bound(std::begin(kClasses), end, classId,
                                    [](const ZQClassInfo& e, LONG v) { return e.id < v; });
  return it != end && it->id == classId ? it : nullptr;
}

void ResetTextBuffers() {
  g_objectNameBuffer[0] = '\0';
  g_propertyNameBuffer[0] = '\0';
}

}  // namespace ZQVocabulary

const char* ZQBase::GetObjectName(LONG classId) {
  const ZQClassInfo* c = ZQVocabulary::FindClass(classId);
  return c ? c->objectName : ObjectFallback(classId);
}

const char* ZQBase::GetObjectClassName(LONG classId) {
  const ZQClassInfo* c = ZQVocabulary::FindClass(classId);
  return c ? c->className : ObjectFallback(classId);
}

const char* ZQBase::GetPropertyName(LONG propertyId) {
  if (const PropertyEntry* p = FindProperty(propertyId)) return p->name;
  std::snprintf(g_propertyNameBuffer, sizeof g_propertyNameBuffer, "Property %4d",
                static_cast<int>(propertyId));
  return g_propertyNameBuffer;
}

DataType::DataType_e ZQBase::GetPropertyDataType(LONG propertyId) {
  const PropertyEntry* p = FindProperty(propertyId);
  return p ? p->type : DataType::DT_Invalid;
}

const char* ZQBase::GetDataTypeAsText(LONG dataType) {
  // Codes outside the table have no name of their own: they read as invalid.
  if (dataType < 0 || dataType > DataType::DT_sRefArray) return kDataTypeNames[0];
  return kDataTypeNames[dataType];
}

const char* ZQBase::GetPropertyDataTypeAsText(LONG propertyId) {
  return GetDataTypeAsText(GetPropertyDataType(propertyId));
}

const LONG* ZQBase::GetValidObjectTypes(LONG classId, LONG& count) {
  const ZQClassInfo* c = ZQVocabulary::FindClass(classId);
  count = c ? c->childCount : 0;
  return count ? c->children : nullptr;
}

const LONG* ZQBase::GetValidPropertyTypes(LONG classId) {
  const ZQClassInfo* c = ZQVocabulary::FindClass(classId);
  return c ? c->properties : nullptr;
}

LONG ZQBase::GetValidPropertyCount(LONG classId) {
  const ZQClassInfo* c = ZQVocabulary::FindClass(classId);
  return c ? c->propertyCount : 0;
}

LONG ZQBase::GetCommitOrder(LONG classId) {
  const ZQClassInfo* c = ZQVocabulary::FindClass(classId);
  return c ? c->commitOrder : -1;
}
