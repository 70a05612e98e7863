/*
 * Describes the process meta-model as constant arrays that the start-up pass reads from front to
 * back. Rows are linked by numeric codes rather than pointers: supertype and owner codes lead to
 * other type rows, value types to property types, and usage records join type codes to property
 * codes. A concrete row also carries a function pointer, an instance of one template, which ties
 * the code to the C++ classes of the object and its owner. Three arrays are bounded by exported
 * counts, while the usage table is bounded by a closing 0. Adding a type therefore means a
 * concrete or abstract row and, if it has properties of its own, a usage record.
 */
#include "framework/procmeta/procmeta_tables.h"

#include "framework/procmeta/mb_activities.h"
#include "framework/procmeta/mb_activity_cost.h"
#include "framework/procmeta/mb_arrow.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_arrow_name_scope.h"
#include "framework/procmeta/mb_association.h"
#include "framework/procmeta/mb_box.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/mb_diagram_items.h"
#include "framework/procmeta/mb_font_palette.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_model_items.h"
#include "framework/procmeta/mb_referenced_model.h"
#include "framework/procmeta/mb_roles.h"
#include "framework/procmeta/mb_udp.h"

namespace pm::pmeta {

namespace {

// The factory of a concrete type: registers the type and builds and drops
// its prototype; the registry owns it from then on.
template <class Item, class Owner>
void MakeFactory(const ConcreteType& type) {
  // The two classes are template arguments, so each pair of classes yields its own function with
  // the same signature, and the table can store its address as plain data. The row passes itself
  // in, which keeps code, name, supertype and owner in one place: row 995 gives code 995, "XVBox",
  // supertype 984 and owner 1000, while its instance supplies MBBox and MBDiagram. The compiler
  // does not check that the owner code and the Owner class agree. They must be changed together,
  // as 1000 is the code whose own row makes MBDiagram.
  new GVObjectFactoryT<Item, Owner>(type.code, KWTString(type.name), type.supertype, type.ownerType,
                                    kObjectPoolCount, 0, KWTTrue, KWTFalse);
}

}  // namespace

// Concrete object types in registration order, with the class the factory
// makes and the class it casts an owner to.
const ConcreteType kConcreteTypes[] = {
    {989, "XVActivityCost", 986, 1005, &MakeFactory<MBActivityCost, MBIDEFActivity>},
    {990, "XVArrow", 985, 1007, &MakeFactory<MBArrow, MBModel>},
    {991, "XVArrowLink", 982, 992, &MakeFactory<MBArrowLink, MBArrowNameScope>},
    {992, "XVArrowNameScope", 982, 1000, &MakeFactory<MBArrowNameScope, MBDiagram>},
    {993, "XVAssociation", 988, 990, &MakeFactory<MBAssociation, MBArrow>},
    {994, "XVBorder", 984, 1000, &MakeFactory<MBBorder, MBDiagram>},
    {995, "XVBox", 984, 1000, &MakeFactory<MBBox, MBDiagram>},
    {996, "XVColor", 988, 1062, &MakeFactory<MBColor, MBPalette>},
    {997, "XVCostCenter", 988, 1007, &MakeFactory<MBCostCenter, MBModel>},
    {998, "XVCRUD", 980, 993, &MakeFactory<MBCRUD, MBAssociation>},
    {999, "XVDatastore", 979, 1007, &MakeFactory<MBDatastore, MBModel>},
    {1000, "XVDiagram", 981, 987, &MakeFactory<MBDiagram, MBBaseObject>},
    {1001, "XVTevroAttribute", 988, 1002, &MakeFactory<MBTevroAttribute, MBTevroEntity>},
    {1002, "XVTevroEntity", 988, 1007, &MakeFactory<MBTevroEntity, MBModel>},
    {1003, "XVExternal", 983, 1007, &MakeFactory<MBExternal, MBModel>},
    {1004, "XVFont", 988, 1007, &MakeFactory<MBFont, MBModel>},
    {1005, "XVActivity", 979, 1007, &MakeFactory<MBIDEFActivity, MBModel>},
    {1006, "XVIRUN", 980, 993, &MakeFactory<MBIRUN, MBAssociation>},
    {1007, "XVModel", 987, 1, &MakeFactory<MBModel, GVObject>},
    {1008, "XVNode", 984, 1000, &MakeFactory<MBNode, MBDiagram>},
    {1009, "XVNodeTree", 981, 1007, &MakeFactory<MBNodeTree, MBModel>},
    {1010, "XVReferent", 983, 1007, &MakeFactory<MBReferent, MBModel>},
    {1011, "XVTextBlock", 982, 981, &MakeFactory<MBTextBlock, MBAbstractDiagram>},
    {1012, "XVTunnel", 984, 1000, &MakeFactory<MBTunnel, MBDiagram>},
    {1013, "XVUDPCategory", 987, 1007, &MakeFactory<MBUDPCategory, MBModel>},
    {1014, "XVUDPDefinition", 988, 1007, &MakeFactory<MBUDPDefinition, MBModel>},
    {1015, "XVUDPInstance", 986, 985, &MakeFactory<MBUDPInstance, MBAbstractModelComponent>},
    {1018, "XVUDPValue", 987, 987, &MakeFactory<MBUDPValue, MBBaseObject>},
    {1034, "XVJunctionBox", 979, 1007, &MakeFactory<MBJunctionBox, MBModel>},
    {1062, "XVPalette", 988, 1007, &MakeFactory<MBPalette, MBModel>},
    {1211, "XVOrgChartRow", 982, 1009, &MakeFactory<MBOrgChartRow, MBNodeTree>},
    {1212, "XVOrgChartBox", 982, 1009, &MakeFactory<MBOrgChartBox, MBNodeTree>},
    {1213, "XVPageRuler", 982, 1000, &MakeFactory<MBPageRuler, MBDiagram>},
    {1214, "XVBitmap", 988, 1007, &MakeFactory<MBBitmap, MBModel>},
    {1215, "XVRoleType", 988, 1007, &MakeFactory<MBRoleType, MBModel>},
    {1216, "XVRole", 988, 1007, &MakeFactory<MBRole, MBModel>},
    {1217, "XVResource", 988, 1007, &MakeFactory<MBResource, MBModel>},
    {1218, "XVRRGAssociation", 988, 1007, &MakeFactory<MBRRGAssociation, MBModel>},
    {1301, "XVTVModel", 988, 1007, &MakeFactory<MBTVModel, MBModel>},
};
// The count is taken here because std::size needs the array's full type; other sources see an
// array of unknown bound and have to use this exported constant. It follows the rows by itself and
// is 39 for the table above. A const at namespace scope would have internal linkage by default, so
// the extern declarations in the included header are what make the arrays and counts visible to
// other sources. The value is a compile-time constant, so it does not depend on the order in which
// static objects are initialised.
const std::size_t kConcreteTypeCount = std::size(kConcreteTypes);

// Abstract object types, registered after the concrete ones.
const AbstractType kAbstractTypes[] = {
    {979, "AbstractXVActivity", 985},       {980, "AbstractXVDataUsage", 988},
    {981, "AbstractXVDiagram", 988},        {982, "AbstractXVDiagramLevel", 987},
    {983, "AbstractXVExternal", 979},       {984, "AbstractXVLinkable", 982},
    {986, "AbstractXVModelCompLevel", 987}, {985, "AbstractXVModelComponent", 988},
    {988, "AbstractXVModelLevel", 987},     {987, "AbstractXVObject", 1},
};
// Rows may name a supertype that comes later: 979 names 985, which stands further down, and 985
// names 988 after it. Following the codes gives the whole chain of a type: an activity is 1005,
// then 979, 985, 988, 987 and finally 1, the root type. An external goes 1003, 983, 979 and then
// joins the same chain, which is why activities and externals share the usage record of 979. A
// changed supertype code here therefore moves every type below it, not just the one row.
const std::size_t kAbstractTypeCount = std::size(kAbstractTypes);

// Alias property types with their value types.
const AliasProperty kAliasProperties[] = {
    {786, "XVActiveAreaDimension", 601},
    {787, "XVActivityNumberConventionFlag", 87},
    {788, "XVActivityRef", 89},
    {789, "XVArcRadius", 87},
    {790, "XVArrowColorReference", 89},
    {791, "XVArrowNameColorReference", 89},
    {792, "XVArrowRef", 89},
    {793, "XVArrowTextColorReference", 89},
    {794, "XVArrowType", 91},
    {795, "XVAttributeRef", 89},
    {796, "XVAuthor", 91},
    {797, "XVAuthorsInitials", 91},
    {798, "XVArdelOnlyFlag", 87},
    {799, "XVArdelGeneratedFlag", 87},
    {800, "XVBackgroundColorReference", 89},
    {801, "XVParentname", 91},
    {802, "XVBorderRef", 89},
    {803, "XVBorderSystemDefaultFontRef", 89},
    {804, "XVBorderSystemFontRef", 89},
    {805, "XVBorderUserFontRef", 89},
    {806, "XVBottomRef", 89},
    {807, "XVBoxBackgroundColorReference", 89},
    {808, "XVBoxOrder", 87},
    {809, "XVBoxWidthPrefFlag", 87},
    {810, "XVXvxPath", 91},
    {811, "XVBulletLastFlag", 87},
    {812, "XVCNumber", 91},
    {813, "XVCategories", 90},
    {819, "XVConstraintsString", 91},
    {820, "XVContextDiagramActivityFontRef", 89},
    {821, "XVContextDiagramArrowFontRef", 89},
    {822, "XVCost", 1036},
    {823, "XVCostCenterRef", 89},
    {824, "XVCostDecimalPlaces", 87},
    {825, "XVCostUnit", 91},
    {826, "XVCreateFlag", 87},
    {827, "XVCreatedDate", 87},
    {828, "XVDatastoreNumber", 87},
    {829, "XVDateStyleFlag", 87},
    {830, "XVDateUDPValue", 87},
    {831, "XVDecompDiagramActivityFontRef", 89},
    {832, "XVDecompDiagramArrowFontRef", 89},
    {833, "XVDecompositionNumber", 87},
    {834, "XVDecompositionOfRef", 89},
    {835, "XVDecompositions", 90},
    {836, "XVDefaultActivityFontRef", 89},
    {837, "XVDefaultArrowFontRef", 89},
    {838, "XVDefinitionString", 91},
    {839, "XVDeleteFlag", 87},
    {840, "XVDescriptionString", 91},
    {841, "XVDiagramFontRef", 89},
    {842, "XVDiagramNumber", 91},
    {843, "XVDiagramNumberConventionFlag", 87},
    {844, "XVDiagramTitleColorReference", 89},
    {845, "XVDiagramTitleFontRef", 89},
    {846, "XVDimension", 601},
    {847, "XVDispInActivityDispFlag", 87},
    {848, "XVDispInActivityRptFlag", 87},
    {849, "XVDispInArrowDispFlag", 87},
    {850, "XVDispInArrowRptFlag", 87},
    {851, "XVDrawBorderFlag", 87},
    {852, "XVDrawBoxFlag", 87},
    {853, "XVDrawSquiggleFlag", 87},
    {854, "XVDuration", 1036},
    {855, "XVDurationDecimalPlaces", 87},
    {856, "XVTVAttributeId", 91},
    {857, "XVTVDiagramId", 87},
    {858, "XVTVEntityId", 91},
    {859, "XVTVEntityType", 87},
    {860, "XVTVRelationId", 87},
    {861, "XVEntityRef", 89},
    {862, "XVExternalNumber", 87},
    {863, "XVExternalRef", 89},
    {864, "XVFEOFlag", 87},
    {865, "XVFacts", 91},
    {866, "XVFilename", 91},
    {867, "XVFloatUDPValue", 1036},
    {868, "XVFrequency", 1036},
    {869, "XVFrequencyDecimalPlaces", 87},
    {870, "XVIncomingLinks", 90},
    {871, "XVInsertFlag", 87},
    {872, "XVIntUDPValue", 87},
    {873, "XVIsPurposeFlag", 87},
    {874, "XVIsViewpointFlag", 87},
    {875, "XVLabelConnectPoint", 601},
    {876, "XVLabeledSegment", 87},
    {877, "XVLeftRef", 89},
    {878, "XVLogfont", 403},
    {880, "XVLongDateFlag", 87},
    {882, "XVMethodologyCode", 87},
    {883, "XVNameColorReference", 89},
    {884, "XVNameFontRef", 89},
    {885, "XVNextBoxNumber", 87},
    {886, "XVNextDatastoreNumber", 87},
    {887, "XVNextExternalNumber", 87},
    {888, "XVNextJunctionNumber", 87},
    {889, "XVNoArrowNameMergeFlag", 87},
    {890, "XVNoAutoRenumberFlag", 87},
    {891, "XVNoDatastoreNameMergeFlag", 87},
    {892, "XVNoExternalNameMergeFlag", 87},
    {893, "XVNodeTreeFontRef", 89},
    {894, "XVNote", 91},
    {895, "XVNullFlag", 87},
    {896, "XVNumLevels", 87},
    {897, "XVNumberInBoxFlag", 87},
    {898, "XVObjectColorReference", 89},
    {899, "XVObjectFontReference", 89},
    {900, "XVObjectsString", 91},
    {901, "XVOffpageRef", 89},
    {902, "XVOffpageRefIdFlag", 87},
    {903, "XVOriginOffset", 601},
    {904, "XVOutgoingLinks", 90},
    {905, "XVOverrideCostsFlag", 87},
    {906, "XVOverrideLeavesFlag", 87},
    {907, "XVPageNumberString", 91},
    {908, "XVParentActivityRef", 89},
    {909, "XVParentNetRef", 89},
    {910, "XVPersistentBoxNumber", 87},
    {911, "XVPrecision", 87},
    {912, "XVPrefix", 91},
    {913, "XVPriorActivityRef", 89},
    {914, "XVProject", 91},
    {915, "XVPurpose", 91},
    {916, "XVReadFlag", 87},
    {917, "XVReportFontRef", 89},
    {918, "XVReportMode", 87},
    {919, "XVRepresentedActivityRef", 89},
    {920, "XVRightRef", 89},
    {922, "XVRootActivityNumber", 87},
    {923, "XVScenerio", 91},
    {924, "XVScope", 91},
    {925, "XVSegmentConnectPoint", 601},
    {926, "XVSequenceNumber", 87},
    {927, "XVSequenceUDPValue", 87},
    {928, "XVShowActivityCostFlag", 87},
    {929, "XVShowActivityNumberingFlag", 87},
    {930, "XVShowActivityPrefixFlag", 87},
    {931, "XVShowArrowBreakFlag", 87},
    {932, "XVShowArrowNameFlag", 87},
    {933, "XVShowDiagramPrefixFlag", 87},
    {934, "XVShowICOMCodeFlag", 87},
    {935, "XVShowIDEF0Kit", 87},
    {936, "XVShowIDEF0KitFlag", 87},
    {937, "XVShowIDEF0Title", 87},
    {938, "XVShowIDEF0TitleFlag", 87},
    {939, "XVShowTunnelFlag", 87},
    {940, "XVSinkConnectionRef", 89},
    {941, "XVSinkOrder", 87},
    {942, "XVSinkTunnelStyleFlag", 87},
    {943, "XVSource", 91},
    {944, "XVSourceConnectionRef", 89},
    {945, "XVSourceOrder", 87},
    {946, "XVSourceTunnelStyleFlag", 87},
    {947, "XVStatusString", 91},
    {948, "XVStringUDPValue", 91},
    {949, "XVSystemLastRevisionDate", 87},
    {950, "XVTapnt", 88},
    {951, "XVTextBlockColorReference", 89},
    {952, "XVTextBlockFontRef", 89},
    {953, "XVTextBoundingBox", 818},
    {954, "XVTextColorReference", 89},
    {955, "XVTextFontRef", 89},
    {956, "XVTextString", 91},
    {957, "XVTimeFrame", 87},
    {958, "XVTimeUnit", 91},
    {959, "XVTitleColorReference", 89},
    {960, "XVTitleFontRef", 89},
    {961, "XVTitleString", 91},
    {962, "XVTopRef", 89},
    {963, "XVUowIdNumber", 87},
    {964, "XVUpdateFlag", 87},
    {965, "XVUsedAtString", 91},
    {966, "XVUserLastRevisionDate", 87},
    {967, "XVValueOfRef", 89},
    {968, "XVValueType", 87},
    {969, "XVVertices", 88},
    {970, "XVViewpoint", 91},
    {971, "XVDefinedByRef", 89},
    {973, "XVShowDatastoreNumberingFlag", 87},
    {974, "XVShowExternalNumberingFlag", 87},
    {975, "XVShowDatastorePrefixFlag", 87},
    {976, "XVShowExternalPrefixFlag", 87},
    {1033, "XVJunctionBoxTypeString", 91},
    {1053, "QuillonId", 93},
    {1054, "XVVertOrHoriz", 87},
    {1055, "XVJunctionBoxNumber", 87},
    {1056, "XVArrowDrawingStyleFlag", 87},
    {1057, "XVRedIntensity", 87},
    {1058, "XVGreenIntensity", 87},
    {1059, "XVBlueIntensity", 87},
    {1060, "XVColorFlag", 87},
    {1061, "XVVersion", 87},
    {1063, "XVParentDiagramRef", 89},
    {1101, "XVDataRevision", 87},
    {1102, "XVBoxCoordinates", 818},
    {1103, "XVPointLocation", 601},
    {1140, "XVQuillonIdFlag", 87},
    {1161, "XVFontSize", 87},
    {1184, "XVDisplayColorsFlag", 87},
    {1185, "XVDisplayShadowsFlag", 87},
    {1186, "XVDisplayLeafCornersFlag", 87},
    {1187, "XVDisplaySquigglesFlag", 87},
    {1188, "XVAllowBoxMovementFlag", 87},
    {1189, "XVAllowBoxResizeFlag", 87},
    {1190, "XVFitActivityTextInBoxFlag", 87},
    {1191, "XVAutospaceArrowsFlag", 87},
    {1192, "XVActBoxCornerDisplayType", 87},
    {1193, "XVUseArdelColorsFlag", 87},
    {1194, "XVDisplayBoxHighlightingFlag", 87},
    {1195, "UPQuillonSerialId", 87},
    {1196, "XVCreationDataRev", 87},
    {1197, "XVSortArrowsFlag", 87},
    {1198, "XVDataUsageRules", 87},
    {1199, "XVSequenceUdpValueSet", 88},
    {1200, "XVUDPMultiSelectFlag", 87},
    {1201, "XVValueOfRefSet", 90},
    {1202, "XVZoomScale", 87},
    {1203, "XVLineWidth", 87},
    {1204, "XVDisplayOffset", 601},
    {1205, "XVMergeControlFlag", 87},
    {1206, "XVMergeMasterModelFlag", 87},
    {1207, "XVMergeSubModelFlag", 87},
    {1208, "XVMergeChangeFlag", 87},
    {1209, "XVCurrencySymbol", 91},
    {1210, "XVCurrencyPlacement", 87},
    {1219, "XVUDPDescription", 91},
    {1221, "XVSwimLaneBKColorRef", 89},
    {1222, "XVSwimLaneUDPRef", 89},
    {1223, "XVSwimLaneRoleRef", 89},
    {1224, "XVBitmapRef", 89},
    {1225, "XVShapeId", 87},
    {1226, "XVDrawStyle", 87},
    {1227, "XVBitmapJustification", 87},
    {1228, "XVDefaultBoxWidth", 87},
    {1229, "XVBitmapHeight", 87},
    {1230, "XVOrthogonalFlag", 87},
    {1231, "XVFirstBoxInRow", 87},
    {1232, "XVRowBoxCount", 87},
    {1233, "XVMaxRowBoxCount", 87},
    {1234, "XVOrgBoxId", 87},
    {1235, "XVOrgBoxParentId", 87},
    {1240, "XVOrgBoxHasParent", 87},
    {1241, "XVOrgBoxBKColorReference", 89},
    {1242, "XVShapeColorReference", 89},
    {1243, "XVBoxDisplayFlags", 87},
    {1246, "XVShapeIdList", 88},
    {1247, "XVBitmapRefList", 90},
    {1248, "XVRRGAssocRefList", 90},
    {1249, "XVTxtHgtToBmpHgt", 1036},
    {1251, "XVSwimLaneRoleType", 87},
    {1252, "XVTVDataType", 91},
    {1254, "XVRoleRef", 89},
    {1256, "XVBoxType", 87},
    {1257, "XVSwimLaneStyle", 87},
    {1258, "XVDictSettingStringsRef", 92},
    {1260, "XVSwimLaneTextFontRef", 89},
    {1261, "XVSwimLaneTextColorRef", 89},
    {1262, "XVSwimLaneLineColorRef", 89},
    {1271, "XVOrgDrawStyle", 87},
    {1275, "XVTVSourceType", 87},
    {1276, "XVBitmapData", 91},
    {1278, "XVImportance", 87},
    {1280, "XVRoleTypeRef", 89},
    {1281, "XVRulerLabel", 91},
    {1282, "XVRulerUnitsUDPRef", 89},
    {1283, "XVRulerLeftValueLong", 87},
    {1284, "XVRulerRightValueLong", 87},
    {1285, "XVRulerLeftValueDate", 87},
    {1286, "XVRulerRightValueDate", 87},
    {1287, "XVRulerLeftValueDbl", 1036},
    {1288, "XVRulerRightValueDbl", 1036},
    {1289, "XVRulerMajorIncLong", 87},
    {1290, "XVRulerMinorIncLong", 87},
    {1291, "XVRulerMajorIncDbl", 1036},
    {1292, "XVRulerMinorIncDbl", 1036},
    {1293, "XVRulerStyle", 87},
    {1294, "XVRulerBKColorRef", 89},
    {1295, "XVRulerMajorDivColorRef", 89},
    {1296, "XVRulerMinorDivColorRef", 89},
    {1297, "XVRulerUnitsColorRef", 89},
    {1298, "XVRulerLabelColorRef", 89},
    {1299, "XVRulerDisplayFlags", 87},
    {1300, "XVRulerUnitsTextFontRef", 89},
    {1302, "XVRulerUnitsLabelFontRef", 89},
    {1303, "XVTVModelRef", 89},
    {1304, "XVResourceRef", 89},
    {1305, "XVHdrFtrType0", 87},
    {1306, "XVHdrFtrType1", 87},
    {1307, "XVHdrFtrType2", 87},
    {1308, "XVHdrFtrType3", 87},
    {1309, "XVHdrFtrType4", 87},
    {1310, "XVHdrFtrType5", 87},
    {1311, "XVRRGAssocRef", 89},
    {1312, "XVTVModelQNId", 91},
    {1313, "XVOrgRowId", 87},
    {1314, "XVCreationBuild", 87},
    {1315, "XVCurrentDiagram", 87},
    // Model fields kept by the model record that no type above holds: its
    // further text, its third repository id and its branch log (per entry
    // the id's text, "" for none, and two words).
    {1340, "XVDefaultNote", 91},
    {1341, "XVModelQNId3", 91},
    {1342, "XVBranchLogIds", 92},
    {1343, "XVBranchLogWords", 88},
};
// The value type decides which accessor fits a property. The tests read properties of type 87 as
// integers, 91 as KWTString, 601 as POINT and 1036 as double, and write 818 as RECT and 89 as an
// object reference. For example 1249 has value type 1036 and is read as a double, while 1204 has
// 601 and is read as a POINT. Changing a value type in a row therefore also affects the code that
// reads or writes that property. Codes in the usage records need not have a row here: 147 is used
// by many types but is no alias of this table.
const std::size_t kAliasPropertyCount = std::size(kAliasProperties);

// The property usages: per object type its code, its number of usages
// and that many (property type, clip reference) pairs; 0 ends the table.
// clang-format off
const std::int16_t kPropertyUsages[] = {
    // AbstractXVActivity
    979, 15, 147, 0, 947, 0, 943, 0, 900, 0, 894, 0, 865, 0, 840, 0, 838, 0, 819, 0, 796, 0, 959, 0, 954, 0, 800, 0, 1256, 0, 1248, 0,
    // AbstractXVDataUsage
    980, 2, 794, 0, 788, 0,
    // AbstractXVDiagram
    981, 41, 147, 0, 966, 0, 965, 0, 960, 0, 956, 0, 955, 0, 952, 0, 949, 0, 947, 0, 938, 0, 936, 0, 919, 0, 907, 0, 903, 0, 1204, 0, 846, 0, 842, 0, 837, 0, 836, 0, 834, 0, 833, 0, 827, 0, 812, 0, 805, 0, 803, 0, 789, 0, 786, 0, 1226, 0, 1305, 0, 1306, 0, 1307, 0, 1308, 0, 1309, 0, 1310, 0, 1249, 0, 1227, 0, 1251, 0, 1222, 0, 1223, 0, 1315, 0, 1061, 0,
    // XVActivity
    1005, 4, 908, 0, 905, 0, 868, 0, 854, 0,
    // XVActivityCost
    989, 3, 823, 0, 822, 0, 906, 0,
    // XVArrow
    990, 12, 147, 0, 947, 0, 900, 0, 894, 0, 865, 0, 840, 0, 838, 0, 819, 0, 796, 0, 954, 0, 883, 0, 1208, 0,
    // XVArrowLink
    991, 8, 969, 0, 946, 0, 944, 0, 942, 0, 940, 0, 1203, 0, 876, 0, 1056, 0,
    // XVArrowNameScope
    992, 11, 955, 0, 953, 0, 925, 0, 875, 0, 853, 0, 792, 0, 791, 0, 790, 0, 1221, 0, 1223, 0, 1257, 0,
    // XVAssociation
    993, 3, 1208, 0, 861, 0, 795, 0,
    // XVBox
    995, 12, 963, 0, 959, 0, 954, 0, 910, 0, 899, 0, 1102, 0, 800, 0, 788, 0, 1224, 0, 1225, 0, 1226, 0, 1227, 0,
    // XVCRUD
    998, 5, 964, 0, 916, 0, 1208, 0, 839, 0, 826, 0,
    // XVColor
    996, 4, 926, 0, 1057, 0, 1058, 0, 1059, 0,
    // XVCostCenter
    997, 2, 147, 0, 838, 0,
    // XVDatastore
    999, 1, 828, 0,
    // XVDiagram
    1000, 8, 1202, 0, 962, 0, 923, 0, 920, 0, 882, 0, 877, 0, 864, 0, 806, 0,
    // XVTevroAttribute
    1001, 7, 147, 0, 860, 0, 856, 0, 838, 0, 799, 0, 798, 0, 1252, 0,
    // XVTevroEntity
    1002, 8, 147, 0, 859, 0, 858, 0, 857, 0, 838, 0, 799, 0, 798, 0, 1303, 0,
    // XVExternal
    1003, 3, 862, 0, 861, 0, 792, 0,
    // XVFont
    1004, 1, 878, 0,
    // XVIRUN
    1006, 5, 964, 0, 916, 0, 895, 0, 1208, 0, 871, 0,
    // XVJunctionBox
    1034, 2, 1033, 0, 1055, 0,
    // XVModel
    1007, 116, 1195, 0, 147, 0, 970, 0, 966, 0, 1193, 0, 958, 0, 957, 0, 954, 0, 952, 0, 951, 0, 949, 0, 947, 0, 943, 0, 1197, 0, 939, 0, 938, 0, 936, 0, 934, 0, 933, 0, 932, 0, 931, 0, 930, 0, 929, 0, 928, 0, 924, 0, 922, 0, 918, 0, 917, 0, 915, 0, 914, 0, 912, 0, 903, 0, 902, 0, 894, 0, 893, 0, 892, 0, 891, 0, 890, 0, 889, 0, 888, 0, 887, 0, 886, 0, 885, 0, 882, 0, 1207, 0, 1206, 0, 1205, 0, 880, 0, 869, 0, 1190, 0, 866, 0, 855, 0, 1187, 0, 1185, 0, 1186, 0, 1184, 0, 1194, 0, 846, 0, 845, 0, 844, 0, 843, 0, 841, 0, 840, 0, 832, 0, 831, 0, 1198, 0, 1209, 0, 1210, 0, 1196, 0, 1314, 0, 827, 0, 825, 0, 824, 0, 821, 0, 820, 0, 810, 0, 807, 0, 805, 0, 804, 0, 803, 0, 1191, 0, 797, 0, 796, 0, 793, 0, 791, 0, 1189, 0, 1188, 0, 787, 0, 786, 0, 1192, 0, 1258, 0, 1260, 0, 1221, 0, 1261, 0, 1262, 0, 1226, 0, 1249, 0, 1227, 0, 1246, 0, 1247, 0, 1271, 0, 1275, 0, 1305, 0, 1306, 0, 1307, 0, 1308, 0, 1309, 0, 1310, 0, 973, 0, 974, 0, 975, 0, 976, 0, 1340, 0, 1341, 0, 1342, 0, 1343, 0,
    // XVNodeTree
    1009, 10, 897, 0, 896, 0, 852, 0, 851, 0, 811, 0, 809, 0, 1230, 0, 1228, 0, 1229, 0, 1243, 0,
    // XVPalette
    1062, 1, 1061, 0,
    // XVTextBlock
    1011, 6, 956, 0, 953, 0, 952, 0, 951, 0, 874, 0, 873, 0,
    // XVTunnel
    1012, 2, 901, 0, 863, 0,
    // XVUDPCategory
    1013, 6, 147, 0, 926, 0, 850, 0, 849, 0, 848, 0, 847, 0,
    // XVUDPDefinition
    1014, 8, 147, 0, 968, 0, 1200, 0, 926, 0, 911, 0, 829, 0, 813, 0, 1219, 0,
    // XVUDPInstance
    1015, 3, 1201, 0, 967, 0, 971, 0,
    // XVUDPValue
    1018, 6, 948, 0, 1199, 0, 927, 0, 872, 0, 867, 0, 830, 0,
    // XVOrgChartRow
    1211, 4, 1313, 0, 1231, 0, 1232, 0, 1233, 0,
    // XVOrgChartBox
    1212, 8, 1234, 0, 1235, 0, 1102, 0, 1240, 0, 1311, 0, 1241, 0, 1242, 0, 954, 0,
    // XVPageRuler
    1213, 21, 1281, 0, 1282, 0, 1283, 0, 1284, 0, 1285, 0, 1286, 0, 1287, 0, 1288, 0, 1289, 0, 1290, 0, 1291, 0, 1292, 0, 1300, 0, 1302, 0, 1293, 0, 1294, 0, 1295, 0, 1296, 0, 1297, 0, 1298, 0, 1299, 0,
    // XVBitmap
    1214, 2, 147, 0, 1276, 0,
    // XVRoleType
    1215, 5, 147, 0, 840, 0, 1224, 0, 1278, 0, 1225, 0,
    // XVRole
    1216, 5, 147, 0, 840, 0, 1224, 0, 1278, 0, 1225, 0,
    // XVResource
    1217, 2, 147, 0, 840, 0,
    // XVRRGAssociation
    1218, 3, 1280, 0, 1254, 0, 1304, 0,
    // XVTVModel
    1301, 2, 147, 0, 1312, 0,
    // XVNode
    1008, 1, 1103, 0,
    0};
// clang-format on

}  // namespace pm::pmeta
