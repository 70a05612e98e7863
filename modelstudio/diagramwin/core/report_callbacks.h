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

// What the callbacks ask of the diagram window's part: the diagram
// selection dialog in a report mode (true on OK, with a list from
// farzmalloc) and an activity's display name (a new string freed with
// farzfree). Until the window part hands its host over, DefaultReportDiagrams
// answers: cancelled, and the record's name, else "Unnamed".
class ReportDiagramHost {
 public:
  virtual ~ReportDiagramHost() = default;
  virtual bool runSelectionDialog(int mode, int** list) = 0;
  virtual char* actDisplayName(sModel* model, int activity) = 0;
};
class DefaultReportDiagrams : public ReportDiagramHost {
 public:
  bool runSelectionDialog(int, int**) override { return false; }
  char* actDisplayName(sModel* model, int activity) override;
};
// The host is not owned; null puts DefaultReportDiagrams back.
void SetReportDiagramHost(ReportDiagramHost* host);
ReportDiagramHost& CurrentReportDiagramHost();

// The report designer's output type (JXROutputType) the arrow iterator
// reads; without the designer's host 3 (text).
class ReportOutputHost {
 public:
  virtual ~ReportOutputHost() = default;
  virtual int outputType() = 0;
};
class TextReportOutput : public ReportOutputHost {
 public:
  int outputType() override { return 3; }
};
// The host is not owned; null puts TextReportOutput back.
void SetReportOutputHost(ReportOutputHost* host);
ReportOutputHost& CurrentReportOutputHost();

// Tests: the default hosts back and the callbacks' state cleared.
void ResetReportCallbacks();

}  // namespace pm::diagramwin
