#pragma once
// Rename resolution of an entity/attribute import that matched by name: the
// import marks what came with the file and matched nothing (new) and what
// the model has that the file did not mention (existing); the user may then
// declare a new entity or attribute a rename of an existing one, which
// folds the new record into the existing one so that every reference to
// the existing index now sees the imported name and texts.
//
// State bits (`eflags`): 0x10 in use, 0x40 new, 0x80 renamed (folded).
#include <vector>

#include "procdata/core/model.h"

inline constexpr BYTE kImportInUse = 0x10;
inline constexpr BYTE kImportNew = 0x40;
inline constexpr BYTE kImportRenamed = 0x80;

namespace pm::dictionaries {

// In use, and of 0x40 and 0x80 exactly 0x40.
inline bool IsNewImportRecord(BYTE eflags) {
  return (eflags & kImportInUse) && (eflags & (kImportNew | kImportRenamed)) == kImportNew;
}
// In use, and neither 0x40 nor 0x80.
inline bool IsExistingImportRecord(BYTE eflags) {
  return (eflags & kImportInUse) && (eflags & (kImportNew | kImportRenamed)) == 0;
}

// A row of the resolution lists: the record index and the text shown
// (borrowed from the record).
struct RenameRow {
  int index;
  const char* text;
};

// The named entities that are new (mode 1) or existing (mode 0), in table
// order.
std::vector<RenameRow> RenameEntityRows(const sModel* model, int mode);
// The attributes of entity `ent` that are new (mode 1) or existing (mode
// 0), each shown by its name, else its prefix; attributes with neither are
// left out, and so is everything for an entity that is not a live one.
std::vector<RenameRow> RenameAttributeRows(const sModel* model, int ent, int mode);
// The entity rows of the attribute resolution: each named entity that owns
// a new attribute and also an existing one, once, in the order of its first
// new attribute. One pass over the attributes; attributes whose entity is
// not a live entity of the model are left out.
std::vector<RenameRow> RenamedAttributeEntityRows(const sModel* model);

// Folds new entity `from` into existing entity `to`: to's owned parts are
// released, from's record takes its place with the renamed bit and a link
// word of -1, from's slot is cleared, the live count drops by one, and the
// attributes that from owned now belong to `to`. False (nothing done) unless
// from is new, to existing and the two differ.
bool FoldRenamedEntity(sModel* model, int from, int to);
// Folds new attribute `from` into existing attribute `to` the same way; the
// per-attribute object of `to` is deleted and from's moves into its place.
bool FoldRenamedAttribute(sModel* model, int from, int to);

}  // namespace pm::dictionaries
