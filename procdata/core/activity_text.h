#pragma once
// Activities as tab-separated text for outside tools. The hierarchy export
// writes one line per activity: id, level (1 for the boxes of the context
// diagram, one more per decomposition level, -1 for activities on no
// diagram of the hierarchy), name, definition, note, status, author and
// source, each followed by a TAB, then CR LF. The dictionary import reads
// lines of the last six of those fields (name to source, each followed by a
// TAB, then CR LF) and merges them into a model file.
#include <string>
#include <utility>
#include <vector>

#include "procdata/core/diagram.h"
#include "procdata_export.h"

// Loads the model file, writes its activity hierarchy to the output file and
// frees the model; the current model is kept. 1 when every line was
// written; 0 for a null path, a model that does not load or has no activity
// in use, or after message 13055 (the output cannot be created) or 13059 (a
// write failed).
extern "C" PROCDATA_API int ExportActivityHeirarchyFromXV1(const char* model_path,
                                                           const char* output_path);

// Loads the model file, merges the activity text into it (a name found
// without regard to case and blanks updates that activity, another creates
// one; a non-empty field replaces the text) and saves the model file. 1 when
// the text was read to its end and the model file saved; otherwise 0 and the
// model file is unchanged (message 10028 when the text cannot be opened).
extern "C" PROCDATA_API int ImportActivityDictionaryToXV1(const char* text_path,
                                                          const char* model_path);

namespace pm::procdata {

// The (level, id) pairs of the export in their order: the hierarchy depth
// first from the first context diagram, then the activities in use on no
// diagram of it, level -1. A damaged model cannot make it loop or repeat:
// an activity met a second time is left out. Leaves no walk marks.
PROCDATA_API std::vector<std::pair<int, int>> ActivityHierarchyPairs(sModel* model);

// One export line of the activity.
PROCDATA_API std::string ActivityHierarchyLine(const sModel* model, int level, int actid);

// The import's steps on a loaded model: 1 when the text was read to its end.
PROCDATA_API int ReadActivityDictionary(sModel* model, const char* text_path);

}  // namespace pm::procdata
