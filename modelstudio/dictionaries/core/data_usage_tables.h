#pragma once
// The model's data-usage tables: arrow data associations, CRUD and IRUN
// entries, their snapshots for undoing an import, and new entities and
// attributes. The tables belong to the model, which grows them.
#include "platform/core/wintypes.h"
#include "procdata/core/model.h"

// Association flags and arrow marks (the arrow's in-use byte).
inline constexpr BYTE kAssocPrimary = 0x01;
inline constexpr BYTE kAssocChanged = 0x02;
inline constexpr int kAssocAutomaticFlags = 0xff;
inline constexpr BYTE kIcomMarkNetwork = 0x04;
inline constexpr BYTE kIcomMarkAssocs = 0x08;
inline constexpr BYTE kIcomMarkPending = 0x10;
inline constexpr BYTE kIcomMarkCommitted = 0x20;
inline constexpr BYTE kCrudChanged = 0x80;

// Snapshot modes.
inline constexpr int kSnapshotTake = 0;
inline constexpr int kSnapshotRestore = 1;
inline constexpr int kSnapshotDiscard = 2;

// kind 0 or 1; flags 0xff automatic (primary for the first record of the
// arrow and entity); id copied when given. Its slot, -1 when none is free.
int add_arrow_assoc(sModel* model, int kind, int icom, int ent, int att, const PtUCObjectId* id,
                    int flags, int mark, int start);
// The model wrapper's form: no id, flags 0 (with mark 0x02 and arrow 0x10).
int add_arrow_assoc_at(sModel* model, int icom, int ent, int att, int mark, int start);
void del_icom_assocs(sModel* model, int icom);
void copy_icom_assocs(sModel* model, int to, int from);
void clear_icom_mark(sModel* model);
void promote_icom_mark(sModel* model);
int add_crud(sModel* model, int act, int icom, int role, int ent, int use, const PtUCObjectId* id,
             int mark);
int add_irun(sModel* model, int act, int icom, int role, int att, int use, const PtUCObjectId* id,
             int mark);

void snapshot_crud_table(sModel* model, int mode);
void snapshot_irun_table(sModel* model, int mode);
void snapshot_assoc_table(sModel* model, int mode);

// The entity with the name in the data model (-1 any), made when missing;
// -1 only when the table cannot grow.
int new_ent(sModel* model, const char* name, int origin, int* existed, int warn, int dataModel);
// The attribute of the entity with the (possibly dotted) name, made when
// missing; -1 only when the table cannot grow.
int new_ea(sModel* model, const char* name, int ent, int origin, int* existed, int quiet);

// A model made by splitting another: copied associations are marked changed.
bool split_tracking(const sModel* model);

namespace pm::dictionaries {
// Forgets the snapshots and the free-slot hints (tests).
void ResetDataUsageTables();
}  // namespace pm::dictionaries
