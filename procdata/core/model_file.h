#pragma once
// The model file: a header ("Ardel", a zero byte, the revision as i16) and
// fifteen sections without tags or lengths, each the records of one table
// written field by field: 1 the model record, 2 UDP definitions, 3
// activities, 4 ICOMs, 5 cost centres, 6 entities, 7 attributes, 8
// associations, 9 CRUD entries, 10 IRUN entries, 11 data-model sources, 12
// the palette, 13 the font table, 14 the branch log, 15 the diagrams with
// their pages. The writer always writes revision 77; the reader reads
// revisions 63 to 77.
//
// The reader trusts nothing in the file: every count must be non-negative
// and fit the bytes left, in-use counts never exceed slot counts, and every
// stored index that later code follows is checked; a file that breaks any
// of these is refused like a short one (the loaders show 13040).
#include <cstdint>

#include "platform/core/rwadapters.h"
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata_export.h"
#include "uiresources/string_ids.h"

// Revision limits of the readers.
inline constexpr short kFirstRevisionReadHere = 63;    // older: the main program's reader
inline constexpr short kFirstRevisionReadByMain = 53;  // older: the file upgrade program
inline constexpr char kModelFileSignature[6] = {'A', 'r', 'd', 'e', 'l', '\0'};

// The loaders' message for a body that cannot be read.
inline constexpr pm::uiresources::StringId kLoadFailedMessage =
    pm::uiresources::kStrErrorWhileLoadingFileCannotProcessModel;

// Writes the model body (the model record, then the tables and the
// diagrams); 1, or 0 at the first failed write. mode: 0
// ordinary save, 1 autosave, 2 copy, 3 save without packing (1-3 alike);
// keep_current 1 keeps the stored current-diagram marks, 0 marks the diagram
// of g_cww.
PROCDATA_API int wrf_model(HANDLE file, sModel* model, int mode, int keep_current);
// Reads the model body into a zero-filled model from a file positioned
// after the header; 1, or 0 at the first failure (the partial model is left
// for the caller to free).
PROCDATA_API int rdf_model(HANDLE file, sModel* model, short revision);
// The model record alone; 1 or 0.
PROCDATA_API int rdf_sModel(HANDLE file, sModel* model, short revision);
// rdf_model: 1 when the whole body was read, else 0.
PROCDATA_API int post_load_model1(HANDLE file, sModel* model, short revision);

// A new bit vector of n bits from the stored words.
PROCDATA_API RWBitVec* UlongsToBits(const DWORD* words, int n);
// A new zero-filled heap block (farzfree) of ((n - 1) >> 5) + 1 words holding
// the bits; null for n <= 0.
PROCDATA_API DWORD* BitsToUlongs(const RWBitVec* bits, int n);
// Reads an identifier record into id (the null identifier when absent); 1 or 0.
PROCDATA_API int ReadUCObj(HANDLE file, PtUCId* id);

// Entity references of activities after reading: a referent gets number -1;
// an entity-named object without master and entity becomes kind 4, as does
// one whose master is such an object.
PROCDATA_API void fix_ent_refs(sModel* model);

namespace pm::procdata {
// The model's tables as a file gave their counters: no count or capacity
// negative, every count within its capacity, the palette within 65535
// colours. The readers allocate from these.
PROCDATA_API bool ModelCountsWithinSlots(const sModel& model);
}  // namespace pm::procdata

// Activities that stand for an ICOM or an entity (kinds 2 and 3) borrow the
// referent's name: any name of their own is freed, and one whose referent
// is out of range or unused is left without a name.
PROCDATA_API void borrow_referent_names(sModel* model);

// The colour section of the model file (the palette file carries it too):
// the colour block, the palette's id and each colour's id. Non-zero when
// every write succeeded.
PROCDATA_API int wr_Colors(HANDLE file, sModel* model);
