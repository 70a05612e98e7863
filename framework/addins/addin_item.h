#pragma once
// One record of the add-in menu list: the add-in manager library writes the
// menu tree out as these records, depth first, and the main program builds
// its Add-Ins sub-menu from them. A sub-menu record is followed by its
// children and an end record; the whole list ends with the root's end
// record. Both sides include this one declaration.
// Header-only: the program loads the add-in manager by name and shares only these.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

struct VCAddinItem {
  std::string command;     // program command line or COM programmatic id; empty: disabled item
  std::string secondText;  // working folder of a program, or COM method name
  std::string text;        // menu text
  BOOL popup = FALSE;      // opens a sub-menu holding the records up to its end record
  int kind = 1;            // 1 program, 0 COM method
  BOOL end = FALSE;        // ends the current sub-menu
};
using VCAddinItemArray = std::vector<VCAddinItem>;

// The manager library's one export "RunAddInMgr" (mode, application name,
// base command id, items): 0 edits the tree and reads it again, -2 reads
// it, any other mode runs the command item of that command id.
using RunAddInMgrFunc = int (*)(int mode, const char* applicationName, UINT baseCommandId,
                                VCAddinItemArray* items);
