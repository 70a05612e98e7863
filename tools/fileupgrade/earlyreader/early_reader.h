#pragma once
// The file upgrade program's reader of early model files (revisions 0 to
// 62), its repairs, and the load and save of a converted model. Everything
// here is free of windows: the paragraph conversion dialog and the
// program's settings reach the reader through the calls below.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

namespace pm::fileupgrade {

// The program's display settings that the reader copies into a converted
// model (read from the program's settings at start-up).
struct ProgramSettings {
  int hiblock = 1;
  int movable = 1;
  int growable = 1;
  int dispcolors = 1;
  int squiggles = 1;
  int ping = 1;
  int boxshadows = 1;
  int reserved = 0;
  int SortArrows = 0;
  int ShowArrowNames = 1;
  int llcorner = 0;
  BYTE acttextinbox = 0;
  BYTE ArrowWidth = 1;
  BYTE ICOMBreak = 0;
};
ProgramSettings& Settings();

// The Paragraph Text Conversion dialog: preset is the current choice (0 to
// 2); answers IDOK with the chosen radio button and the check box, or
// IDCANCEL. Default (none installed): OK with the preset, not remembered.
using ParagraphDialogCall = int (*)(int preset, int* choice, int* remember);
void SetParagraphDialog(ParagraphDialogCall call);

// An integer setting of the program's section (GetSectionInt); default: the
// given default.
using SectionIntCall = int (*)(const char* key, int default_value);
void SetSectionInt(SectionIntCall call);
int GetSectionInt(const char* key, int default_value);

// Puts settings and calls back to their defaults (tests).
void ResetEarlyReader();

// The last revision of the program's own reader, and the last one it takes
// at all (53 to 62 through the library's decoder of those revisions); files
// from 63 on are current files.
inline constexpr short kLastOwnRevision = 52;
inline constexpr short kLastEarlyRevision = 62;

}  // namespace pm::fileupgrade

// Reads the rest of a model file of revisions 0 to 62 (positioned behind the revision)
// into model and repairs it. 1 when the model was read and repaired, 0
// otherwise (the model is partly filled; the caller discards it). The file
// stays open except after a cancelled paragraph dialog, which closes it and
// sets *file to INVALID_HANDLE_VALUE.
int read_early_model(HANDLE* file, sModel* model, short revision);

// The repairs that close the read.
int repair_converted_model(sModel* model, int* busy, short revision);
void repair_early_diagrams(sModel* model, short revision);
void finish_converted_model(sModel* model, int* busy, short revision);

// Loads a file of a revision below 53 through open_model in conversion mode
// and read_early_model: 1 with the model current (gp_cm) and first in the
// model list; 0 otherwise (message 13040 when the read failed, none for
// revisions from 53 on). *revision gets the file's revision in every case.
int load_old_model(const char* path, short* revision);

// Writes the model as a file of the current revision at path (kind 0 a
// normal save through the .xvT file, 1 the autosave copy, 2 straight into
// path). 1 on success, 0 after message 13069 or 13070.
int save_converted_model(sModel* model, const char* path, int kind);
