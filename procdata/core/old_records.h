#pragma once
// The model, diagram and page records of model files of revisions 53 to 62:
// their stored layouts, the upgrade of each into the current record, the
// display defaults the oldest of them lack, and the screen scale and link
// flags of their pages. The reader of these revisions (the main program's and the file upgrade
// program's) and the repairs of models restored from the repository use them.
#include <cstddef>
#include <cstdint>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata_export.h"

namespace pm::procdata {

// Stored sizes of the model record by revision.
PROCDATA_API int OldModelRecordSize(short revision);
// Stored sizes of the page record by revision.
PROCDATA_API int OldPageRecordSize(short revision);
// Stored size of one diagram record by revision.
inline int OldDiagramRecordSize(short revision) { return revision < 59 ? 64 : 76; }

// The reference words of an old model record: only whether each is zero
// means anything (the texts and lists they stood for follow in the file).
struct OldModelWords {
  bool role_dict = false;
  bool strtab = false;
  bool name = false;
  // xvxpath, project, descr, scope, source, viewpoint, purpose, author,
  // note, status, initials, actprefix, timeunits, currency.
  bool texts[14] = {};
  bool catnames[32] = {};  // revisions below 62
  DWORD catsets[4] = {};   // the sets' single words below revision 62
};

// The reference words of an old page record that the reader follows.
struct OldPageWords {
  bool ruler = false;
  bool title = false;
};

// The text words of an old diagram record: cnumber, pageno, usedat,
// status, title, dgrno, text.
struct OldDiagramWords {
  bool texts[7] = {};
};

// One run of fields of a current record and where each stored layout puts
// it: the byte offset (-1: not stored) and the stored width of each field
// (1, 2 or 4 bytes; 2 is widened with its sign unless `unsigned16`).
// `put` stores field `index` of the run; null for fields the reader drops.
template <typename Target, int Layouts>
struct StoredRun {
  const char* what;
  int count;
  short at[Layouts];
  BYTE width[Layouts];
  bool unsigned16;
  void (*put)(Target& target, int index, std::int64_t value);
};

struct ModelTarget {
  sModel& m;
  OldModelWords& w;
};
struct PageTarget {
  sPage& p;
  OldPageWords& w;
};

// Layouts of the model record: 53-56, 57-58, 59-61, 62.
inline constexpr int kModelLayouts = 4;
// Layouts of the page record: 53, 54-56, 57, 58, 59-60, 61-62.
inline constexpr int kPageLayouts = 6;
using ModelRun = StoredRun<ModelTarget, kModelLayouts>;
using PageRun = StoredRun<PageTarget, kPageLayouts>;

// Box numbers of a page of an old file made unique: the next box number
// passes the largest of the first ndabs boxes (at least 0), then each box
// whose number an earlier box has gets the next number.
PROCDATA_API void RenumberRepeatedBoxes(sPage& page);
// A box that names an activity slot not in use brings it back as an empty,
// unnamed activity (frequency 1, the model's activity colours); the model's
// count of activities in use follows. True when one was brought back.
PROCDATA_API bool RestoreBoxActivities(sModel& model, sPage& page);

// True when every chain of repeated activities (each activity in use to
// the one it repeats, orig) ends; false for a loop.
PROCDATA_API bool RepeatChainsEnd(const sModel& model);

// The tables of runs (for tests and the file upgrade program).
PROCDATA_API const ModelRun* OldModelRuns(size_t* count);
PROCDATA_API const PageRun* OldPageRuns(size_t* count);
PROCDATA_API int OldModelLayout(short revision);
PROCDATA_API int OldPageLayout(short revision);

}  // namespace pm::procdata

// Each converter copies the runs of its stored layout (buffer of the stored
// record) into the model; words, when given, get the reference words.
// convert_model_record_53 then applies the display defaults.
PROCDATA_API void convert_model_record_53(sModel* model, const BYTE* buffer,
                                          pm::procdata::OldModelWords* words = nullptr);
PROCDATA_API void convert_model_record_57(sModel* model, const BYTE* buffer,
                                          pm::procdata::OldModelWords* words = nullptr);
PROCDATA_API void convert_model_record_59(sModel* model, const BYTE* buffer,
                                          pm::procdata::OldModelWords* words = nullptr);
PROCDATA_API void convert_model_record_62(sModel* model, const BYTE* buffer,
                                          pm::procdata::OldModelWords* words = nullptr);
// The display fields from the application's default settings section;
// enforce-rules becomes 0.
PROCDATA_API void apply_display_defaults(sModel* model);
// Converts count stored 64-byte diagram records (revisions below 59) into
// table; nothing when either is missing. words, when given, has count entries.
PROCDATA_API void convert_old_diagrams(int count, sDiagr* table, const BYTE* block,
                                       pm::procdata::OldDiagramWords* words = nullptr);
// One per stored page layout; nothing when page or buffer is missing.
PROCDATA_API void convert_page_record_53(sPage* page, const BYTE* buffer,
                                         pm::procdata::OldPageWords* words = nullptr);
PROCDATA_API void convert_page_record_54(sPage* page, const BYTE* buffer,
                                         pm::procdata::OldPageWords* words = nullptr);
PROCDATA_API void convert_page_record_57(sPage* page, const BYTE* buffer,
                                         pm::procdata::OldPageWords* words = nullptr);
PROCDATA_API void convert_page_record_58(sPage* page, const BYTE* buffer,
                                         pm::procdata::OldPageWords* words = nullptr);
PROCDATA_API void convert_page_record_59(sPage* page, const BYTE* buffer,
                                         pm::procdata::OldPageWords* words = nullptr);
PROCDATA_API void convert_page_record_61(sPage* page, const BYTE* buffer,
                                         pm::procdata::OldPageWords* words = nullptr);
// Four signed 16-bit values (left, top, right, bottom) into dest.
PROCDATA_API void widen_rect16(int* dest, const BYTE* stored);
// The page's zoom from the screen size (g_scrnsx, g_scrnsy) and its extent;
// at least 1, also for an extent of 0.
PROCDATA_API void set_page_screen_scale(sPage* page);
PROCDATA_API void set_model_screen_scales(sModel* model);
// Every link slot's flag byte (its line width) becomes 1.
PROCDATA_API void set_page_link_flags(sPage* page);
PROCDATA_API void set_model_link_flags(sModel* model);
