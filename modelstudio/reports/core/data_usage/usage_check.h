#pragma once
// The data usage check against arrows: a CRUD or IRUN entry says that an
// activity uses an entity or attribute through an arrow that reaches the
// activity on one side. Editing the diagrams can leave entries behind
// whose arrow no longer meets the activity there; the check removes them
// from the model (it does not mark the model changed: a later save keeps
// the removal). Also the removal of one arrow association.
#include "procdata/core/model.h"

// The keep mark of the check, in the usage flag byte.
inline constexpr BYTE kUsageKeepMark = 0x80;

// Removes every CRUD and IRUN entry that its arrow no longer supports, then
// packs the data usage tables (pack_crud_irun). A null model does nothing.
void validate_usage_against_arrows(sModel* model);

// Removes one association entry in use. A flagged entry (bit 0x01) hands
// the flag to another association of its arrow and entity, an entity-level
// one first; a flagged entry whose arrow is -1 or -2 is left unchanged, and
// so is a free entry or a position outside the table.
void delete_association(sModel* model, int position);

// Steps of the check: clear bit 0x80 of every CRUD and IRUN flag byte; and
// free every entry in use without it (object and count following), clearing
// it on the others.
void clear_usage_marks(sModel* model);
void delete_unmarked_usage(sModel* model);
