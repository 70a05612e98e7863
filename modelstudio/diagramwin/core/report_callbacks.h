#pragma once
// The diagram callbacks of designer reports: the choice of diagrams and
// scales, making an entry current, its name and picture, and iterators over
// the objects of the current diagram with their rectangles in picture units
// (x + 5, y + header + 5, times the scale).
#include <string>

#include "platform/gdi/metafile.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"

// Mode 1 metafile pictures, mode 2 bitmap pictures; the number of chosen
// diagrams, 0 after Cancel.
int GetDgrSelList(int mode);
// Non-zero flag: clears g_printing and frees the list. Puts back the
// workspaces GetDgrSelList saved; the current report entry becomes -1.
void FreeDgrSelList(int flag);
// Entry i (1-based): its diagram index, or -1 outside the list.
int SetDiagramToCurrent(int entry);
std::string GetCurrentDiagramName();
int GetBitmapForDiagram(int entry, const char* folder, int picture);
HENHMETAFILE GetEnhMetaFileForDiagram(int entry, int* scale);
// Iterators: (position, name, rectangle) -> the position returned, -1 at
// the end. The activity iterator starts with -4, -3 or -2 (stored, tree
// order, by name) and ends with -1; the arrow iterator starts with -2 and
// ends with -1; the others start with -1.
int GetCurrentDiagActivityIter(int position, std::string* name, int rect[4]);
int GetCurrentDiagArrowIter(int position, std::string* name, int rect[4]);
int GetCurrentDiagDataStoreIter(int position, std::string* name, int rect[4]);
int GetCurrentDiagExternalIter(int position, std::string* name, int rect[4]);
int GetCurrentDiagReferentIter(int position, std::string* name, int rect[4]);
int GetCurrentDiagJunctionIter(int position, std::string* name, int rect[4]);
int GetCurrentDiagRoleIter(int position, std::string* name, int rect[4]);

namespace pm::diagramwin {

// The current report entry (a diagram index, -1 for none) and the output
// type the arrow iterator last read, which the report object callbacks use.
int CurrentReportEntry();
int LastReportOutputType();
// The selection list (null when none), for tests.
const int* ReportSelectionList();

// What the callbacks ask elsewhere, with the least sensible defaults: the
// diagram selection dialog in a report mode (default: cancelled; on OK it
// hands over a list from farzmalloc), the report designer's output type
// JXROutputType (3, text), and get_act_display_name (the record's name,
// else "Unnamed"; a new string freed with farzfree).
struct ReportCalls {
  bool (*run_selection_dialog)(int mode, int** list) = nullptr;
  int (*output_type)() = nullptr;
  char* (*act_display_name)(sModel* model, int activity) = nullptr;
};
// Null members keep what is installed.
void SetReportCalls(const ReportCalls& calls);
// Tests: call tables back to their defaults and the callbacks' state cleared.
void ResetReportCallbacks();

}  // namespace pm::diagramwin
