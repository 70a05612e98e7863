#pragma once
// The pictures of a picture section: one picture per diagram shown (the
// current one or those chosen when the report runs), as enhanced-metafile
// bytes or a JPEG file that the program writes, with a hot spot per object
// of the ticked kinds and, per picture, one table of each ticked kind built
// with that picture's diagram current.
#include <string>

#include "reports/rptbridge/bridge_callbacks.h"
#include "reports/rptdesigner/core/jxr_interface.h"

namespace pm::rptbridge {

// The program's callbacks that pictures use.
struct PictureCalls {
  GetCurrentDiagAsMetaFileFn currentDiagAsMetaFile = nullptr;
  GetCurrentDiagAsBitmapFn currentDiagAsBitmap = nullptr;
  // Activity, arrow, data store, external, referent, junction, diagram role.
  DiagIterFn iterators[7] = {};
  GetDgrSelListFn getDgrSelList = nullptr;
  FreeDgrSelListFn freeDgrSelList = nullptr;
  GetBitmapForDiagramFn bitmapForDiagram = nullptr;
  GetEnhMetaFileForDiagramFn enhMetaFileForDiagram = nullptr;
  SetDiagramToCurrentFn setDiagramToCurrent = nullptr;
  GetCurrentDiagramNameFn currentDiagramName = nullptr;
};

// The callbacks the program has set.
PictureCalls CurrentPictureCalls();

// Kind 1 metafiles, 2 JPEG files. Null for kind 0, a property that is not
// the picture tree, no diagram choice, no diagram chosen or no picture. The
// tables come from the interface's CreateRecordSet on each kind's node.
SPictureList* build_pictures(CJXRModelObjectInterface* model, CJXRModelObjectProperty* root,
                             int kind, const std::string& folder, const PictureCalls& calls);

}  // namespace pm::rptbridge
