// The vocabulary of the model object interface: class ids with their class
// and object names, commit order, child classes and properties; property ids
// with their names and data types.
#include "procdata/objectapi/zq_vocabulary.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "procdata/objectapi/zq_base.h"

namespace {

using DT = DataType;

struct PropertyEntry {
  LONG id;
  const char* name;
  DataType::DataType_e type;
};

// Every named property id, in id order.
const PropertyEntry kProperties[] = {
    {85, "Float", DT::DT_double},
    {86, "FloatList", DT::DT_sDoubleArray},
    {87, "Integer", DT::DT_long},
    {88, "IntegerList", DT::DT_sLongArray},
    {89, "Reference", DT::DT_ref},
    {90, "ReferenceList", DT::DT_sRefArray},
    {91, "String", DT::DT_LPSTR},
    {92, "StringList", DT::DT_sStrArray},
    {93, "OriginId", DT::DT_LPZQID},
    {132, "Id", DT::DT_LPZQID},
    {133, "IdSpace", DT::DT_long},
    {147, "Name", DT::DT_LPSTR},
    {148, "NameCopy", DT::DT_NewCString},
    {152, "UPParentRef", DT::DT_ref},
    {248, "TargetReference", DT::DT_ref},
    {303, "StringInfoList", DT::DT_sRefArray},
    {304, "ValidTypeList", DT::DT_sLongArray},
    {305, "StringInfoObject", DT::DT_ref},
    {306, "StringInfoCount", DT::DT_long},
    {307, "NameSpaces", DT::DT_sRefArray},
    {403, "LogicalFont", DT::DT_LPLOGFONT},
    {582, "CloneId", DT::DT_long},
    {583, "AncestorNameSpace", DT::DT_ref},
    {601, "GraphicPoint", DT::DT_POINT},
    {602, "GraphicPointList", DT::DT_sPointArray},
    {786, "ZQActiveAreaDimension", DT::DT_POINT},
    {787, "ZQActivityNumberConventionFlag", DT::DT_long},
    {788, "ZQActivityRef", DT::DT_ref},
    {789, "ZQArcRadius", DT::DT_long},
    {790, "ZQArrowColorReference", DT::DT_ref},
    {791, "ZQArrowNameColorReference", DT::DT_ref},
    {792, "ZQArrowRef", DT::DT_ref},
    {793, "ZQArrowTextColorReference", DT::DT_ref},
    {794, "ZQArrowType", DT::DT_char},
    {795, "ZQAttributeRef", DT::DT_ref},
    {796, "ZQAuthor", DT::DT_LPSTR},
    {797, "ZQAuthorsInitials", DT::DT_LPSTR},
    {798, "ZQArdelOnlyFlag", DT::DT_long},
    {799, "ZQArdelGeneratedFlag", DT::DT_long},
    {800, "ZQBackgroundColorReference", DT::DT_ref},
    {801, "ZQParentname", DT::DT_LPSTR},
    {802, "ZQBorderRef", DT::DT_ref},
    {803, "ZQBorderSystemDefaultFontRef", DT::DT_ref},
    {804, "ZQBorderSystemFontRef", DT::DT_ref},
    {805, "ZQBorderUserFontRef", DT::DT_ref},
    {806, "ZQBottomRef", DT::DT_ref},
    {807, "ZQBoxBackgroundColorReference", DT::DT_ref},
    {808, "ZQBoxOrder", DT::DT_long},
    {809, "ZQBoxWidthPrefFlag", DT::DT_Byte},
    {810, "ZQXvxPath", DT::DT_LPSTR},
    {811, "ZQBulletLastFlag", DT::DT_Byte},
    {812, "ZQCNumber", DT::DT_LPSTR},
    {813, "ZQCategories", DT::DT_sRefArray},
    {818, "ZQConcreteRect", DT::DT_RECT},
    {819, "ZQConstraintsString", DT::DT_LPSTR},
    {820, "ZQContextDiagramActivityFontRef", DT::DT_ref},
    {821, "ZQContextDiagramArrowFontRef", DT::DT_ref},
    {822, "ZQCost", DT::DT_double},
    {823, "ZQCostCenterRef", DT::DT_ref},
    {824, "ZQCostDecimalPlaces", DT::DT_Byte},
    {825, "ZQCostUnit", DT::DT_LPSTR},
    {826, "ZQCreateFlag", DT::DT_Byte},
    {827, "ZQCreatedDate", DT::DT_sDate},
    {828, "ZQDatastoreNumber", DT::DT_long},
    {829, "ZQDateStyleFlag", DT::DT_Byte},
    {830, "ZQDateUDPValue", DT::DT_sDate},
    {831, "ZQDecompDiagramActivityFontRef", DT::DT_ref},
    {832, "ZQDecompDiagramArrowFontRef", DT::DT_ref},
    {833, "ZQDecompositionNumber", DT::DT_long},
    {834, "ZQDecompositionOfRef", DT::DT_ref},
    {835, "ZQDecompositions", DT::DT_sRefArray},
    {836, "ZQDefaultActivityFontRef", DT::DT_ref},
    {837, "ZQDefaultArrowFontRef", DT::DT_ref},
    {838, "ZQDefinitionString", DT::DT_LPSTR},
    {839, "ZQDeleteFlag", DT::DT_Byte},
    {840, "ZQDescriptionString", DT::DT_LPSTR},
    {841, "ZQDiagramFontRef", DT::DT_ref},
    {842, "ZQDiagramNumber", DT::DT_LPSTR},
    {843, "ZQDiagramNumberConventionFlag", DT::DT_long},
    {844, "ZQDiagramTitleColorReference", DT::DT_ref},
    {845, "ZQDiagramTitleFontRef", DT::DT_ref},
    {846, "ZQDimension", DT::DT_POINT},
    {847, "ZQDispInActivityDispFlag", DT::DT_BOOL},
    {848, "ZQDispInActivityRptFlag", DT::DT_BOOL},
    {849, "ZQDispInArrowDispFlag", DT::DT_BOOL},
    {850, "ZQDispInArrowRptFlag", DT::DT_BOOL},
    {851, "ZQDrawBorderFlag", DT::DT_Byte},
    {852, "ZQDrawBoxFlag", DT::DT_Byte},
    {853, "ZQDrawSquiggleFlag", DT::DT_Byte},
    {854, "ZQDuration", DT::DT_double},
    {855, "ZQDurationDecimalPlaces", DT::DT_Byte},
    {856, "ZQTVAttributeId", DT::DT_LPZQID},
    {857, "ZQTVDiagramId", DT::DT_long},
    {858, "ZQTVEntityId", DT::DT_LPZQID},
    {859, "ZQTVEntityType", DT::DT_long},
    {860, "ZQTVRelationId", DT::DT_long},
    {861, "ZQEntityRef", DT::DT_ref},
    {862, "ZQExternalNumber", DT::DT_long},
    {863, "ZQExternalRef", DT::DT_ref},
    {864, "ZQFEOFlag", DT::DT_long},
    {865, "ZQFacts", DT::DT_LPSTR},
    {866, "ZQFilename", DT::DT_LPSTR},
    {867, "ZQFloatUDPValue", DT::DT_double},
    {868, "ZQFrequency", DT::DT_double},
    {869, "ZQFrequencyDecimalPlaces", DT::DT_Byte},
    {870, "ZQIncomingLinks", DT::DT_sRefArray},
    {871, "ZQInsertFlag", DT::DT_Byte},
    {872, "ZQIntUDPValue", DT::DT_long},
    {873, "ZQIsPurposeFlag", DT::DT_long},
    {874, "ZQIsViewpointFlag", DT::DT_long},
    {875, "ZQLabelConnectPoint", DT::DT_POINT},
    {876, "ZQLabeledSegment", DT::DT_long},
    {877, "ZQLeftRef", DT::DT_ref},
    {878, "ZQLogfont", DT::DT_LPLOGFONT},
    {879, "ZQDescriptionStringCopy", DT::DT_NewCString},
    {880, "ZQLongDateFlag", DT::DT_Byte},
    {882, "ZQMethodologyCode", DT::DT_Byte},
    {883, "ZQNameColorReference", DT::DT_ref},
    {884, "ZQNameFontRef", DT::DT_ref},
    {885, "ZQNextBoxNumber", DT::DT_long},
    {886, "ZQNextDatastoreNumber", DT::DT_long},
    {887, "ZQNextExternalNumber", DT::DT_long},
    {888, "ZQNextJunctionNumber", DT::DT_long},
    {889, "ZQNoArrowNameMergeFlag", DT::DT_BOOL},
    {890, "ZQNoAutoRenumberFlag", DT::DT_BOOL},
    {891, "ZQNoDatastoreNameMergeFlag", DT::DT_BOOL},
    {892, "ZQNoExternalNameMergeFlag", DT::DT_BOOL},
    {893, "ZQNodeTreeFontRef", DT::DT_ref},
    {894, "ZQNote", DT::DT_LPSTR},
    {895, "ZQNullFlag", DT::DT_Byte},
    {896, "ZQNumLevels", DT::DT_long},
    {897, "ZQNumberInBoxFlag", DT::DT_Byte},
    {898, "ZQObjectColorReference", DT::DT_ref},
    {899, "ZQObjectFontReference", DT::DT_ref},
    {900, "ZQObjectsString", DT::DT_LPSTR},
    {901, "ZQOffpageRef", DT::DT_ref},
    {902, "ZQOffpageRefIdFlag", DT::DT_long},
    {903, "ZQOriginOffset", DT::DT_POINT},
    {904, "ZQOutgoingLinks", DT::DT_sRefArray},
    {905, "ZQOverrideCostsFlag", DT::DT_Byte},
    {906, "ZQOverrideLeavesFlag", DT::DT_Byte},
    {907, "ZQPageNumberString", DT::DT_LPSTR},
    {908, "ZQParentActivityRef", DT::DT_ref},
    {909, "ZQParentNetRef", DT::DT_ref},
    {910, "ZQPersistentBoxNumber", DT::DT_long},
    {911, "ZQPrecision", DT::DT_Byte},
    {912, "ZQPrefix", DT::DT_LPSTR},
    {913, "ZQPriorActivityRef", DT::DT_ref},
    {914, "ZQProject", DT::DT_LPSTR},
    {915, "ZQPurpose", DT::DT_LPSTR},
    {916, "ZQReadFlag", DT::DT_Byte},
    {917, "ZQReportFontRef", DT::DT_ref},
    {918, "ZQReportMode", DT::DT_Byte},
    {919, "ZQRepresentedActivityRef", DT::DT_ref},
    {920, "ZQRightRef", DT::DT_ref},
    {922, "ZQRootActivityNumber", DT::DT_long},
    {923, "ZQScenerio", DT::DT_LPSTR},
    {924, "ZQScope", DT::DT_LPSTR},
    {925, "ZQSegmentConnectPoint", DT::DT_POINT},
    {926, "ZQSequenceNumber", DT::DT_long},
    {927, "ZQSequenceUDPValue", DT::DT_short},
    {928, "ZQShowActivityCostFlag", DT::DT_Byte},
    {929, "ZQShowActivityNumberingFlag", DT::DT_BOOL},
    {930, "ZQShowActivityPrefixFlag", DT::DT_Byte},
    {931, "ZQShowArrowBreakFlag", DT::DT_Byte},
    {932, "ZQShowArrowNameFlag", DT::DT_Byte},
    {933, "ZQShowDiagramPrefixFlag", DT::DT_Byte},
    {934, "ZQShowICOMCodeFlag", DT::DT_Byte},
    {935, "ZQShowIDEF0Kit", DT::DT_Byte},
    {936, "ZQShowIDEF0KitFlag", DT::DT_Byte},
    {937, "ZQShowIDEF0Title", DT::DT_Byte},
    {938, "ZQShowIDEF0TitleFlag", DT::DT_Byte},
    {939, "ZQShowTunnelFlag", DT::DT_Byte},
    {940, "ZQSinkConnectionRef", DT::DT_ref},
    {941, "ZQSinkOrder", DT::DT_long},
    {942, "ZQSinkTunnelStyleFlag", DT::DT_Byte},
    {943, "ZQSource", DT::DT_LPSTR},
    {944, "ZQSourceConnectionRef", DT::DT_ref},
    {945, "ZQSourceOrder", DT::DT_long},
    {946, "ZQSourceTunnelStyleFlag", DT::DT_Byte},
    {947, "ZQStatusString", DT::DT_LPSTR},
    {948, "ZQStringUDPValue", DT::DT_LPSTR},
    {949, "ZQSystemLastRevisionDate", DT::DT_sDate},
    {950, "ZQTapnt", DT::DT_sLongArray},
    {951, "ZQTextBlockColorReference", DT::DT_ref},
    {952, "ZQTextBlockFontRef", DT::DT_ref},
    {953, "ZQTextBoundingBox", DT::DT_RECT},
    {954, "ZQTextColorReference", DT::DT_ref},
    {955, "ZQTextFontRef", DT::DT_ref},
    {956, "ZQTextString", DT::DT_LPSTR},
    {957, "ZQTimeFrame", DT::DT_Byte},
    {958, "ZQTimeUnit", DT::DT_LPSTR},
    {959, "ZQTitleColorReference", DT::DT_ref},
    {960, "ZQTitleFontRef", DT::DT_ref},
    {961, "ZQTitleString", DT::DT_LPSTR},
    {962, "ZQTopRef", DT::DT_ref},
    {963, "ZQUowIdNumber", DT::DT_long},
    {964, "ZQUpdateFlag", DT::DT_Byte},
    {965, "ZQUsedAtString", DT::DT_LPSTR},
    {966, "ZQUserLastRevisionDate", DT::DT_sDate},
    {967, "ZQValueOfRef", DT::DT_ref},
    {968, "ZQValueType", DT::DT_Byte},
    {969, "ZQVertices", DT::DT_sPointArray},
    {970, "ZQViewpoint", DT::DT_LPSTR},
    {971, "ZQDefinedByRef", DT::DT_ref},
    {973, "ZQShowDatastoreNumberingFlag", DT::DT_BOOL},
    {974, "ZQShowExternalNumberingFlag", DT::DT_BOOL},
    {975, "ZQShowDatastorePrefixFlag", DT::DT_BOOL},
    {976, "ZQShowExternalPrefixFlag", DT::DT_BOOL},
    {978, "Rect", DT::DT_RECT},
    {1033, "ZQJunctionBoxTypeString", DT::DT_LPSTR},
    {1036, "Double", DT::DT_double},
    {1053, "QuillonId", DT::DT_LPZQID},
    {1054, "ZQVertOrHoriz", DT::DT_long},
    {1055, "ZQJunctionBoxNumber", DT::DT_long},
    {1056, "ZQArrowDrawingStyleFlag", DT::DT_Byte},
    {1057, "ZQRedIntensity", DT::DT_Byte},
    {1058, "ZQGreenIntensity", DT::DT_Byte},
    {1059, "ZQBlueIntensity", DT::DT_Byte},
    {1060, "ZQColorFlag", DT::DT_Byte},
    {1061, "ZQVersion", DT::DT_long},
    {1063, "ZQParentDiagramRef", DT::DT_ref},
    {1101, "ZQDataRevision", DT::DT_long},
    {1102, "ZQBoxCoordinates", DT::DT_RECT},
    {1103, "ZQPointLocation", DT::DT_POINT},
    {1140, "ZQQuillonIdFlag", DT::DT_BOOL},
    {1161, "ZQFontSize", DT::DT_long},
    {1168, "UPCCNodeEqualityStateCode", DT::DT_long},
    {1177, "UPFileMajorVersion", DT::DT_long},
    {1178, "UPFileMinorVersion", DT::DT_long},
    {1179, "UPProductMajorVersion", DT::DT_long},
    {1180, "UPProductMinorVersion", DT::DT_long},
    {1181, "UPProductBuild", DT::DT_long},
    {1182, "UPPatchesApplied", DT::DT_BOOL},
    {1183, "UPProductSlipVersion", DT::DT_long},
    {1184, "ZQDisplayColorsFlag", DT::DT_Byte},
    {1185, "ZQDisplayShadowsFlag", DT::DT_Byte},
    {1186, "ZQDisplayLeafCornersFlag", DT::DT_Byte},
    {1187, "ZQDisplaySquigglesFlag", DT::DT_Byte},
    {1188, "ZQAllowBoxMovementFlag", DT::DT_Byte},
    {1189, "ZQAllowBoxResizeFlag", DT::DT_Byte},
    {1190, "ZQFitActivityTextInBoxFlag", DT::DT_long},
    {1191, "ZQAutospaceArrowsFlag", DT::DT_Byte},
    {1192, "ZQActBoxCornerDisplayType", DT::DT_long},
    {1193, "ZQUseArdelColorsFlag", DT::DT_BOOL},
    {1194, "ZQDisplayBoxHighlightingFlag", DT::DT_Byte},
    {1195, "UPQuillonSerialId", DT::DT_BOOL},
    {1196, "ZQCreationDataRev", DT::DT_long},
    {1197, "ZQSortArrowsFlag", DT::DT_Byte},
    {1198, "ZQDataUsageRules", DT::DT_Byte},
    {1199, "ZQSequenceUdpValueSet", DT::DT_Invalid},
    {1200, "ZQUDPMultiSelectFlag", DT::DT_Byte},
    {1201, "ZQValueOfRefSet", DT::DT_sRefArray},
    {1202, "ZQZoomScale", DT::DT_long},
    {1203, "ZQLineWidth", DT::DT_Byte},
    {1204, "ZQDisplayOffset", DT::DT_POINT},
    {1205, "ZQMergeControlFlag", DT::DT_BOOL},
    {1206, "ZQMergeMasterModelFlag", DT::DT_BOOL},
    {1207, "ZQMergeSubModelFlag", DT::DT_BOOL},
    {1208, "ZQMergeChangeFlag", DT::DT_Byte},
    {1209, "ZQCurrencySymbol", DT::DT_LPSTR},
    {1210, "ZQCurrencyPlacement", DT::DT_long},
    {1219, "ZQUDPDescription", DT::DT_LPSTR},
    {1220, "ZQIsASwimLaneFlag", DT::DT_Byte},
    {1221, "ZQSwimLaneBKColorRef", DT::DT_ref},
    {1222, "ZQSwimLaneUDPRef", DT::DT_ref},
    {1223, "ZQSwimLaneRoleRef", DT::DT_ref},
    {1224, "ZQBitmapRef", DT::DT_ref},
    {1225, "ZQShapeId", DT::DT_long},
    {1226, "ZQDrawStyle", DT::DT_Byte},
    {1227, "ZQBitmapJustification", DT::DT_Byte},
    {1228, "ZQDefaultBoxWidth", DT::DT_long},
    {1229, "ZQBitmapHeight", DT::DT_long},
    {1230, "ZQOrthogonalFlag", DT::DT_Byte},
    {1231, "ZQFirstBoxInRow", DT::DT_long},
    {1232, "ZQRowBoxCount", DT::DT_long},
    {1233, "ZQMaxRowBoxCount", DT::DT_long},
    {1234, "ZQOrgBoxId", DT::DT_long},
    {1235, "ZQOrgBoxParentId", DT::DT_long},
    {1240, "ZQOrgBoxHasParent", DT::DT_long},
    {1241, "ZQOrgBoxBKColorReference", DT::DT_ref},
    {1242, "ZQShapeColorReference", DT::DT_ref},
    {1243, "ZQBoxDisplayFlags", DT::DT_Byte},
    {1246, "ZQShapeIdList", DT::DT_sLongArray},
    {1247, "ZQBitmapRefList", DT::DT_sLongArray},
    {1248, "ZQRRGAssocRefList", DT::DT_sRefArray},
    {1249, "ZQTxtHgtToBmpHgt", DT::DT_double},
    {1250, "ZQStateFlags", DT::DT_Invalid},
    {1251, "ZQSwimLaneRoleType", DT::DT_Byte},
    {1252, "ZQTVDataType", DT::DT_LPSTR},
    {1254, "ZQRoleRef", DT::DT_ref},
    {1256, "ZQBoxType", DT::DT_long},
    {1257, "ZQSwimLaneStyle", DT::DT_Byte},
    {1258, "ZQDictSettingStringsRef", DT::DT_sStrArray},
    {1260, "ZQSwimLaneTextFontRef", DT::DT_ref},
    {1261, "ZQSwimLaneTextColorRef", DT::DT_ref},
    {1262, "ZQSwimLaneLineColorRef", DT::DT_ref},
    {1271, "ZQOrgDrawStyle", DT::DT_Byte},
    {1275, "ZQTVSourceType", DT::DT_Byte},
    {1276, "ZQBitmapData", DT::DT_LPNewStr},
    {1278, "ZQImportance", DT::DT_long},
    {1280, "ZQRoleTypeRef", DT::DT_ref},
    {1281, "ZQRulerLabel", DT::DT_LPSTR},
    {1282, "ZQRulerUnitsUDPRef", DT::DT_ref},
    {1283, "ZQRulerLeftValueLong", DT::DT_long},
    {1284, "ZQRulerRightValueLong", DT::DT_long},
    {1285, "ZQRulerLeftValueDate", DT::DT_sDate},
    {1286, "ZQRulerRightValueDate", DT::DT_sDate},
    {1287, "ZQRulerLeftValueDbl", DT::DT_double},
    {1288, "ZQRulerRightValueDbl", DT::DT_double},
    {1289, "ZQRulerMajorIncLong", DT::DT_long},
    {1290, "ZQRulerMinorIncLong", DT::DT_long},
    {1291, "ZQRulerMajorIncDbl", DT::DT_double},
    {1292, "ZQRulerMinorIncDbl", DT::DT_double},
    {1293, "ZQRulerStyle", DT::DT_long},
    {1294, "ZQRulerBKColorRef", DT::DT_ref},
    {1295, "ZQRulerMajorDivColorRef", DT::DT_ref},
    {1296, "ZQRulerMinorDivColorRef", DT::DT_ref},
    {1297, "ZQRulerUnitsColorRef", DT::DT_ref},
    {1298, "ZQRulerLabelColorRef", DT::DT_ref},
    {1299, "ZQRulerDisplayFlags", DT::DT_Byte},
    {1300, "ZQRulerUnitsTextFontRef", DT::DT_ref},
    {1302, "ZQRulerUnitsLabelFontRef", DT::DT_ref},
    {1303, "ZQTVModelRef", DT::DT_ref},
    {1304, "ZQResourceRef", DT::DT_ref},
    {1305, "ZQHdrFtrType0", DT::DT_Byte},
    {1306, "ZQHdrFtrType1", DT::DT_Byte},
    {1307, "ZQHdrFtrType2", DT::DT_Byte},
    {1308, "ZQHdrFtrType3", DT::DT_Byte},
    {1309, "ZQHdrFtrType4", DT::DT_Byte},
    {1310, "ZQHdrFtrType5", DT::DT_Byte},
    {1311, "ZQRRGAssocRef", DT::DT_ref},
    {1312, "ZQTVModelQNId", DT::DT_LPZQID},
    {1313, "ZQOrgRowId", DT::DT_long},
    {1314, "ZQCreationBuild", DT::DT_long},
    {1315, "ZQCurrentDiagram", DT::DT_Byte},
    {1316, "ZQ_WinsOnLoad", DT::DT_BOOL},
    {1317, "ZQ_UseArdelColors", DT::DT_BOOL},
    {1318, "ZQ_ShowUOWProps", DT::DT_BOOL},
    {1319, "ZQ_ShowUDPMarker", DT::DT_BOOL},
    {1320, "ZQ_ShowJunctNumbers", DT::DT_BOOL},
    {1321, "ZQ_OrgChartDelimiter", DT::DT_LPSTR},
    {1322, "ZQ_IDL_ImportMode", DT::DT_long},
    {1323, "ZQ_IDL_AutoSpaceArrows", DT::DT_BOOL},
    {1324, "ZQ_IDL_ExportCostData", DT::DT_BOOL},
    {1325, "ZQ_IDL_ExportUDPs", DT::DT_BOOL},
    {1326, "ZQ_IDL_ExportDataUsage", DT::DT_BOOL},
    {1327, "ZQ_Inch_OR_MM", DT::DT_BOOL},
    {1328, "ZQ_SheetSize", DT::DT_long},
    {1329, "ZQDefaultNoteString", DT::DT_LPSTR},
};

const LONG kProps989[] = {
    822, 823, 906,
};
const LONG kChildren990[] = {
    993, 1015,
};
const LONG kProps990[] = {
    147, 838, 947, 796, 894, 840, 865, 819, 900, 883, 954, 1208,
};
const LONG kProps991[] = {
    969, 876, 946, 942, 944, 940, 1056, 1203,
};
const LONG kChildren992[] = {
    991, 1015,
};
const LONG kProps992[] = {
    953, 955, 925, 875, 792, 853, 790, 791, 1220, 1221, 1223, 1257,
};
const LONG kChildren993[] = {
    998, 1006,
};
const LONG kProps993[] = {
    861, 795, 1208,
};
const LONG kProps995[] = {
    1102, 788, 963, 910, 1226, 899, 954, 959, 800, 1224, 1227, 1225,
};
const LONG kProps996[] = {
    926, 1057, 1058, 1059,
};
const LONG kProps997[] = {
    147, 838,
};
const LONG kProps998[] = {
    794, 788, 826, 916, 964, 839, 1208,
};
const LONG kChildren999[] = {
    1015,
};
const LONG kProps999[] = {
    147, 838, 947, 796, 894, 943, 840, 865, 819, 900, 959, 954,
    800, 1248, 1256, 792, 861, 828,
};
const LONG kChildren1000[] = {
    992, 994, 995, 1008, 1011, 1012, 1213,
};
const LONG kProps1000[] = {
    147, 834, 965, 936, 938, 827, 966, 949, 960, 907, 947, 842,
    812, 833, 956, 955, 846, 903, 786, 789, 952, 803, 805, 919,
    1063, 836, 837, 1315, 882, 1226, 1305, 1306, 1307, 1308, 1309, 1310,
    1249, 1227, 1251, 1222, 1223, 1061, 1204, 1202, 864, 923, 962, 806,
    877, 920, 961,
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
    147, 838, 947, 796, 894, 943, 840, 865, 819, 900, 959, 954,
    800, 1248, 1256, 792, 861, 862,
};
const LONG kProps1004[] = {
    878, 1161,
};
const LONG kChildren1005[] = {
    989, 1015,
};
const LONG kProps1005[] = {
    147, 838, 947, 796, 894, 943, 840, 865, 819, 900, 959, 954,
    800, 1248, 1256, 868, 854, 905, 908,
};
const LONG kProps1006[] = {
    794, 788, 871, 916, 964, 895, 1208,
};
const LONG kChildren1007[] = {
    990, 997, 999, 1000, 1002, 1003, 1004, 1005, 1009, 1010, 1013, 1014,
    1034, 1062, 1214, 1215, 1216, 1217, 1218, 1301,
};
const LONG kProps1007[] = {
    147, 914, 957, 796, 797, 1198, 915, 970, 840, 924, 943, 947,
    827, 966, 912, 930, 890, 787, 886, 887, 885, 933, 843, 975,
    976, 929, 973, 974, 932, 934, 1184, 928, 939, 1185, 1186, 1187,
    1194, 880, 1192, 902, 1188, 1189, 1190, 1191, 1197, 931, 825, 1209,
    1210, 824, 958, 869, 855, 936, 938, 846, 903, 786, 1305, 1306,
    1307, 1308, 1309, 1310, 1246, 1247, 1226, 1271, 922, 888, 949, 866,
    894, 810, 882, 889, 891, 892, 1207, 1206, 1205, 918, 1258, 1249,
    1227, 1275, 1196, 1314, 820, 821, 831, 832, 804, 805, 845, 841,
    893, 952, 917, 803, 1260, 807, 954, 793, 791, 844, 951, 1221,
    1261, 1262, 1329,
};
const LONG kProps1008[] = {
    1103,
};
const LONG kChildren1009[] = {
    1011, 1211, 1212,
};
const LONG kProps1009[] = {
    147, 834, 965, 936, 938, 827, 966, 949, 960, 907, 947, 842,
    812, 833, 956, 955, 846, 903, 786, 789, 952, 803, 805, 919,
    1063, 836, 837, 1315, 882, 1226, 1305, 1306, 1307, 1308, 1309, 1310,
    1249, 1227, 1251, 1222, 1223, 1061, 1204, 1202, 851, 809, 811, 852,
    897, 896, 1228, 1229, 1230, 1243,
};
const LONG kChildren1010[] = {
    1015,
};
const LONG kProps1010[] = {
    147, 838, 947, 796, 894, 943, 840, 865, 819, 900, 959, 954,
    800, 1248, 1256, 792, 861,
};
const LONG kProps1011[] = {
    956, 953, 952, 951, 874, 873,
};
const LONG kProps1012[] = {
    901, 863,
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
    971, 967, 1201,
};
const LONG kProps1018[] = {
    867, 830, 948, 872, 927,
};
const LONG kChildren1034[] = {
    1015,
};
const LONG kProps1034[] = {
    147, 838, 947, 796, 894, 943, 840, 865, 819, 900, 959, 954,
    800, 1248, 1256, 1033, 1055,
};
const LONG kChildren1062[] = {
    996,
};
const LONG kProps1062[] = {
    1061,
};
const LONG kProps1211[] = {
    1231, 1232, 1233, 1313,
};
const LONG kProps1212[] = {
    1240, 1235, 1102, 1311, 1241, 1242, 954, 1234,
};
const LONG kProps1213[] = {
    1281, 1283, 1285, 1287, 1284, 1286, 1288, 1289, 1290, 1291, 1292, 1282,
    1300, 1302, 1293, 1294, 1295, 1296, 1297, 1298, 1299,
};
const LONG kProps1214[] = {
    148, 1276,
};
const LONG kProps1215[] = {
    148, 1278, 1225, 1224, 879,
};
const LONG kProps1216[] = {
    148, 1278, 1225, 1224, 879,
};
const LONG kProps1217[] = {
    148, 879,
};
const LONG kProps1218[] = {
    1280, 1254, 1304,
};
const LONG kProps1301[] = {
    147, 1312,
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
    1007, 1004, 1062, 996, 997, 1013, 1014, 1301, 1002, 1001, 990, 1005,
    999, 1003, 1010, 1034, 1214, 1215, 1216, 1217, 1218, 989, 1000, 1009,
    995, 1008, 994, 1012, 992, 991, 993, 998, 1006, 1011, 1211, 1212,
    1213, 1015, 1018,
};
const LONG kBaseActivityProps[kBaseActivityPropCnt] = {
    147, 838, 947, 796, 894, 943, 840, 865, 819, 900, 959, 954,
    800, 1248, 1256,
};
const LONG kBaseDiagramProps[kBaseDiagramPropCnt] = {
    147, 834, 965, 936, 938, 827, 966, 949, 960, 907, 947, 842,
    812, 833, 956, 955, 846, 903, 786, 789, 952, 803, 805, 919,
    1063, 836, 837, 1315, 882, 1226, 1305, 1306, 1307, 1308, 1309, 1310,
    1249, 1227, 1251, 1222, 1223, 1061, 1204, 1202,
};
const LONG kNewModelDefaultsProps[kNewModelDefaultsPropCnt] = {
    796, 797, 1198, 912, 930, 890, 787, 886, 887, 885, 933, 843,
    975, 976, 929, 973, 974, 932, 934, 1184, 928, 939, 1185, 1186,
    1187, 1194, 880, 1192, 902, 1188, 1189, 1190, 1191, 1197, 931, 825,
    1209, 1210, 824, 958, 869, 855, 1327, 1328, 936, 938, 846, 903,
    786, 1305, 1306, 1307, 1308, 1309, 1310,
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
    "DT_Invalid",    "DT_char",        "DT_short",       "DT_long",         "DT_enum",
    "DT_double",     "DT_LPSTR",       "DT_LPNewStr",    "DT_CString",      "DT_NewCString",
    "DT_LPLOGFONT",  "DT_BOOL",        "DT_ref",         "DT_LPZQID",       "DT_Byte",
    "DT_sDate",      "DT_POINT",       "DT_RECT",        "DT_sSelList",     "DT_sCharArray",
    "DT_sShortArray", "DT_sLongArray", "DT_sDoubleArray", "DT_sStrArray",   "DT_sByteArray",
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
