#pragma once
// The results of report object type 64 (data usage) and the nested data
// usage of an activity: usage rows sorted by the ticked keys, usage letters
// merged per group, one result row per change of a ticked key.
#include "modelstudio/reports/core/results/result_builders.h"

class CActidToDgridIdx;

// The repeat switch: key cells repeat on every row when 1.
extern BYTE g_report_dups;

namespace pm::reports {

// Seven values of one usage row.
struct UsageValues {
  LONG activity = -1, arrow = -1, entity = -1, attribute = -1;
  BYTE side = 0, crud = 0, irun = 0;
};
// Ranks (1 to 5) and ticks of the keys object, arrow, arrow type, entity,
// attribute.
struct UsageKeys {
  int rankObject = 1, rankArrow = 2, rankArrowType = 3, rankEntity = 4, rankAttribute = 5;
  bool object = false, arrow = false, arrowType = false, entity = false, attribute = false;
};

// Appends at most one row; answers the level of the change, 999 for none.
int emit_usage_row(CReportResultSet* results, const ColumnIds& ids, LONG position,
                   UsageValues* previous, const UsageKeys& keys, bool first,
                   CActidToDgridIdx* index, DiagramLookup* lookup = nullptr);

// Joins the CRUD flags of each group of the sorted rows (same ticked keys
// among object, arrow, arrow type, entity) into mark A of its first row,
// and the IRUN flags of each sub-group (also the same attribute when
// ticked) into mark B of its first row.
void merge_usage_flags(LONG count, bool object, bool arrow, bool arrowType, bool entity,
                       bool attribute);
Results build_data_usage_results(const CArdelTreeNode* root);
// The usage rows from firstRow on that belong to its activity; the
// activity builder hands its own diagram indexes (null: made here).
Results build_activity_usage_results(const CArdelTreeNode* group, LONG firstRow, LONG rowCount,
                                     bool entitySwitch, bool attributeSwitch,
                                     CActidToDgridIdx* index = nullptr,
                                     DiagramLookup* lookup = nullptr);

}  // namespace pm::reports
