#pragma once
// The callbacks the main program hands the report designer bridge through
// its setters before it starts the designer, and the names of the bridge's
// exports. The program binds the exports by name; it never links the bridge.
// Header-only: the program binds the bridge by name and shares only these.
#include <string>

#include "platform/core/collections.h"
#include "platform/gdi/metafile.h"
#include "procdata/core/report_result_set.h"
#include "procdata/core/report_tree.h"

class ID_OBJECT;

namespace pm::rptbridge {

using CreateArdelMOPFn = CArdelTree* (*)(const ID_OBJECT* object);
using BuildReportResultsFn = CReportResultSet* (*)(CArdelTreeNode* root);
using GetModelObjectsFn = SReportObjectType* (*)(int* count);
using GetCurrentDiagAsMetaFileFn = HENHMETAFILE (*)();
using GetCurrentDiagAsBitmapFn = int (*)(const char* folder, int index);
// Iterators over the objects of the current diagram: (position, name,
// rectangle) -> the next position, negative at the end.
using DiagIterFn = int (*)(int position, std::string* name, int rect[4]);
using GetDgrSelListFn = int (*)(int mode);
using FreeDgrSelListFn = void (*)(int release);
using GetBitmapForDiagramFn = int (*)(int entry, const char* folder, int index);
using GetEnhMetaFileForDiagramFn = HENHMETAFILE (*)(int entry, int* scale);
using SetDiagramToCurrentFn = int (*)(int entry);
using GetCurrentDiagramNameFn = std::string (*)();
using GetJXRDispStrsFn = const char** (*)();
using LocateUDPFn = int (*)(const CString* name, int udpType, int oldId);
using FindAppropriateIconFn = int (*)(int type);

// Every setter stores its callback and answers 0.
template <typename Callback>
using SetterFn = int (*)(Callback callback);

// The setters in the order the program hands the callbacks over.
inline constexpr const char* kSetterNames[21] = {"SetCreateArdelMOPFnPtr",
                                                 "SetBuildReportResultsFnPtr",
                                                 "SetModelObjectsPtr",
                                                 "SetGetCurrentDiagAsMetaFile",
                                                 "SetGetCurrentDiagAsBitmap",
                                                 "SetGetCurrentDiagActivityIter",
                                                 "SetGetCurrentDiagArrowIter",
                                                 "SetGetCurrentDiagDataStoreIter",
                                                 "SetGetCurrentDiagExternalIter",
                                                 "SetGetCurrentDiagReferentIter",
                                                 "SetGetCurrentDiagJunctionIter",
                                                 "SetGetCurrentDiagRoleIter",
                                                 "SetGetDgrSelList",
                                                 "SetFreeDgrSelList",
                                                 "SetGetBitmapForDiagram",
                                                 "SetGetEnhMetaFileForDiagram",
                                                 "SetSetDiagramToCurrent",
                                                 "SetGetCurrentDiagramName",
                                                 "SetGetJXRDispStrs",
                                                 "SetLocateUDP",
                                                 "SetFindAppropriateIcon"};

// Positions of the display strings the bridge reads.
enum DispString {
  kDispPictureType = 0,
  kDispCurrent = 1,
  kDispRunTime = 2,
  kDispPicture = 3,
  kDispModel = 4,
  kDispGraphical = 5
};

}  // namespace pm::rptbridge
