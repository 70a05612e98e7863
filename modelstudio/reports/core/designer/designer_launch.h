#pragma once
// The launch of the report template designer: the designer and its bridge
// are loaded by name, the bridge gets the program's callbacks, the tables
// the callbacks answer are built once per run, and the designer runs
// modally on the open model. The tables are freed at program exit.
#include <cstdint>
#include <string>

#include "platform/core/collections.h"
#include "procdata/core/report_result_set.h"
#include "procdata/core/report_tree.h"

struct _sCww;

// Entries of the report object type table, display strings and report texts.
inline constexpr int kReportObjectTypeRows = 16;
inline constexpr int kReportDispStrCount = 6;
inline constexpr int kReportTextCount = 25;

extern SReportObjectType g_report_object_types[kReportObjectTypeRows];
extern int g_report_object_type_count;  // 0 until the first launch, then 16
extern const char* g_report_disp_strs[kReportDispStrCount];
extern char* g_report_texts[kReportTextCount];
// The designer's JXROutputType and JXRDups as the last launch bound them.
extern int (*g_jxr_output_type)();
extern BYTE (*g_jxr_dups)();

// Starts the designer on the workspace (nothing for null): command 0 opens
// the designer's main dialog, 25781 to 25790 runs that recent template.
void run_report_designer(_sCww* workspace, UINT command);
// At program exit, only after a launch built the tables: saves the recent
// templates and frees the tables.
void exit_report_designer();

// Callbacks handed to the bridge.
int FindAppropriateIcon(int type);
const char** GetJXRDispStrs();
SReportObjectType* GetModelObjects(int* count);
int LocateUDP(const CString* name, int udpType, int oldId);

namespace pm::reports {

// The output type of the running designer report (1 HTML, 2 RTF, 3 text);
// 3 before any launch.
int DesignerOutputType();
// The per-user folder the designer keeps its files under.
std::string DesignerDataFolder();
// The results of a ticked tree, from the result builders installed (null
// without them: a record set without columns).
using ReportResultsBuilder = CReportResultSet* (*)(CArdelTreeNode* root);
ReportResultsBuilder SetReportResultsBuilder(ReportResultsBuilder builder);
CReportResultSet* BuildReportResults(CArdelTreeNode* root);
// Hands the designer launch to the call tables of the frame's core and the
// diagram callbacks' output type.
void InstallReportDesignerCore();
// Tests: tables freed and the bindings cleared, as at program start.
void ResetReportDesigner();

}  // namespace pm::reports
