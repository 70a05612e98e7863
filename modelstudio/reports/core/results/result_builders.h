#pragma once
// The result tables the report designer's sections are filled with: the
// shared mechanics of every builder (columns from the ticked children of a
// tree node, one row per object, nested tables for ticked groups) and the
// nested builders of activities (arrows of each ICOM side, cost centres,
// UDP values, whose texts are the cell texts' activity_udp_text and
// arrow_udp_text), which the object builders share.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "procdata/core/diagram.h"
#include "procdata/core/model.h"
#include "procdata/core/report_result_set.h"
#include "procdata/core/report_tree.h"

class CActidToDgridIdx;
class CRDRoleList;
class CRDRoleTypeList;

// The designer's output type of the run (1 HTML, 2 RTF, 3 TEXT).
extern int g_report_output_type;
inline constexpr int kReportOutputText = 3;

namespace pm::reports {

using Results = std::unique_ptr<CReportResultSet>;
// Report ids of the columns: a leaf's id, a group's id negated.
using ColumnIds = std::vector<int>;

bool OutputIsText();
// Results titled with the node's name.
Results MakeResults(const CArdelTreeNode* node);
void AddResultColumn(CReportResultSet* results, int id, int kind);
// The child of the node with that id, null when none.
CArdelTreeNode* ChildWithId(const CArdelTreeNode* node, int id);
// For TEXT output a table without rows gets one row of empty cells.
void add_blank_row_for_text(bool added, CReportResultSet* results, const ColumnIds& ids);

// The arrows of a box on a diagram, in arrow-name order, each display name
// once: input and output sides (on diagrams other than IDEF0 also the top
// and bottom), controls and mechanisms (IDEF0: the box's top and bottom
// edges) and call arrows.
void collect_input_arrows(const sDiagr* diagram, int box, std::vector<int>* ids);
void collect_output_arrows(const sDiagr* diagram, int box, std::vector<int>* ids);
void collect_control_arrows(const sDiagr* diagram, int box, std::vector<int>* ids);
void collect_mechanism_arrows(const sDiagr* diagram, int box, std::vector<int>* ids);
void collect_call_arrows(const sDiagr* diagram, int box, std::vector<int>* ids);

// Per diagram, built at first use within one results build: the first box
// of each activity and the segments that meet each activity at their start
// or end, so that a row finds its box and arrows without a scan.
class DiagramLookup {
 public:
  struct Segments {
    std::vector<int> hIn, hOut, vIn, vOut;  // segment indexes
  };
  int FirstBox(const sDiagr* diagram, int actid);
  const Segments* SegmentsOf(const sDiagr* diagram, int actid);

 private:
  struct Entry {
    std::unordered_map<int, int> boxes;
    std::unordered_map<int, Segments> segments;
  };
  Entry& Of(const sDiagr* diagram);
  std::unordered_map<const sDiagr*, Entry> entries_;
};

// Group ids 112, 115, 118, 121, 124 of the activity tree; the lookup may
// be null (the diagram is then scanned).
Results build_activity_arrow_results(const CArdelTreeNode* group, const sDiagr* diagram,
                                     int activity, int box, int groupId,
                                     DiagramLookup* lookup = nullptr);
Results build_activity_cost_center_results(const CArdelTreeNode* group, int activity,
                                           CActidToDgridIdx* index);
// Owner kind 0 an activity, 1 an arrow; band the owner's id band.
Results build_udp_value_results(const CArdelTreeNode* group, int object, int ownerKind, int band);

// The text of an importance code as the role dictionaries show it.
std::string ImportanceText(long code);
// The text of a role association's role or group column (1701 name, 1702
// description, 1703 importance of the role; 1704 to 1706 the same of the
// group); false for other ids or when that role or group is not valid.
bool role_group_cell_text(int id, CRDRoleList* roles, long role, CRDRoleTypeList* groups,
                          long group, std::string& text);

// The cell of a standard activity property (relative id 101, 103 to 111),
// null for any other id.
std::unique_ptr<CReportResultCell> activity_text_property(sModel* model, int p, int activity);

}  // namespace pm::reports
