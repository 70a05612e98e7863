#pragma once
// The data usage of the current model as one flat list of rows (which
// activity creates, retrieves, updates or deletes which entity, inserts,
// retrieves, updates or nullifies which attribute, through which arrow and
// on which side, and the arrow associations no usage entry covers), the
// dictionary of entities and attributes as a second list, the block sort
// that sorts them with feedback between blocks, and the value accessors and
// comparison functions by which callers choose sort keys. One pair of lists
// exists at a time, from build_usage_rows to free_usage_rows; everything
// runs on the user-interface thread.
#include "platform/core/wintypes.h"
#include "procdata/core/model.h"

struct usage_row {
  LONG index;  // position in the CRUD, IRUN, association, entity or attribute table
  LONG kind;   // one of the kinds below
  BYTE mark_a;
  BYTE mark_b;
};

inline constexpr LONG kUsageCrud = 0;         // CRUD entry no IRUN row covers
inline constexpr LONG kUsageIrun = 1;         // IRUN entry
inline constexpr LONG kUsageAssociation = 2;  // association no usage entry covers
inline constexpr LONG kUsageEntity = 3;       // entity without attributes
inline constexpr LONG kUsageAttribute = 4;    // attribute

extern usage_row* g_usage_rows;
extern LONG g_usage_row_count;
extern usage_row* g_dictionary_rows;
extern LONG g_dictionary_row_count;
extern sModel* g_usage_model;
extern char* g_no_activity_text;
extern LONG* g_activity_order;
extern int g_usage_cursor_state;

// Builds both lists for the model of the current window (none: two empty
// lists). Packs the data usage tables, removes the entries the arrows no
// longer support and rewrites the high four flag bits of every CRUD and
// IRUN entry. Answers the number of usage rows.
LONG build_usage_rows();
// The same for a given model.
LONG build_usage_rows_of(sModel* model);
void free_usage_rows();

// The block sort: blocks of 256 elements sorted by the library's quick
// sort, then merged; with equal keys the element of the later block comes
// first. Not stable: callers make every tie-break a key of their own.
void block_sort_ids(LONG* array, LONG count, int (*compare)(const void*, const void*));
// The same for usage rows, with "Sorting Block %ld at %p", "Merging" and
// "Merging Block %ld" in the status pane.
void block_sort_rows(usage_row* rows, LONG count, int (*compare)(const void*, const void*));
// g_usage_rows by the keys pushed on the multi-key sort list.
void sort_usage_rows();

// Positions of the activities in g_activity_order: mode 1 the activities
// in use in name order, 2 depth first, 3 breadth first; any other mode
// leaves every activity at -1.
void build_activity_order(sModel* model, int mode);
void free_activity_order();

// Value accessors (a null row gives -1, 0 or null).
LONG usage_row_activity(const usage_row* row);
LONG usage_row_arrow(const usage_row* row);
LONG usage_row_arrow_type(const usage_row* row);    // side rank: I 3, C 4, O 5, M 6
char* usage_row_entity_name(const usage_row* row);  // new text (farzfree)
const char* usage_row_entity_definition(const usage_row* row);
const char* usage_row_attribute_name(const usage_row* row);
const char* usage_row_attribute_definition(const usage_row* row);
BYTE usage_row_crud_flags(const usage_row* row);
BYTE usage_row_irun_flags(const usage_row* row);
// The rank of a side letter ('I' 3, 'C' 4, 'O' 5, 'M' 6, else 0).
LONG usage_side_rank(BYTE side);

// Comparison functions over two usage rows, for the multi-key sort list.
int cmp_usage_activity_name(const void* a, const void* b);
int cmp_usage_activity_order(const void* a, const void* b);
int cmp_usage_arrow_name(const void* a, const void* b);
int cmp_usage_arrow_type(const void* a, const void* b);
int cmp_usage_entity_name(const void* a, const void* b);
int cmp_usage_attribute_name(const void* a, const void* b);

// Row services for the report designer's result builders.
BYTE usage_row_mark_a(LONG position);
BYTE usage_row_mark_b(LONG position);
void set_usage_row_mark_a(LONG position, BYTE mark);
void set_usage_row_mark_b(LONG position, BYTE mark);
// For every CRUD or IRUN row with an activity, the row's position at the
// activity id; each activity ends with its first row. The array has one
// slot per activity of the model.
void map_activity_to_usage_row(LONG* array);
void get_usage_row_detail(LONG position, LONG* activity, LONG* arrow, BYTE* side, LONG* entity,
                          LONG* attribute, BYTE* crudFlags, BYTE* irunFlags);

namespace pm::reports {
// What the rows show in the main frame's status pane; the window part hands
// it over at start-up (InstallReports).
class UsageStatusHost {
 public:
  virtual ~UsageStatusHost() = default;
  virtual void statusText(const char* text) = 0;
};
// No status pane: nothing is shown.
class NoUsageStatus : public UsageStatusHost {
 public:
  void statusText(const char*) override {}
};
// The host is not owned; null puts NoUsageStatus back.
void SetUsageStatusHost(UsageStatusHost* host);
UsageStatusHost& CurrentUsageStatusHost();
// Shows a text, or the idle text for null.
void ShowUsageStatus(const char* text);
// Back to the start of a program run (tests).
void ResetUsageRows();
}  // namespace pm::reports
