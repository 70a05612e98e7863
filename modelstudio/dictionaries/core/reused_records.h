#pragma once
// Operations on the activity table's reused records: a data store, external
// or referent record (the master) may stand behind several boxes, each
// further box having an instance record whose master names it. Plain model
// memory, changed in place; nothing is reported to the user.
//
// A record's contents are its texts (name, definition, author, notes,
// source, status) and the two further owned parts that move with them: its
// costs and its role/resource associations. Its UDP values move as well, so
// a move carries everything the record owns.
#include "platform/core/wintypes.h"
#include "procdata/core/model.h"

int actrec_is_empty(const sModel* model, int actid);
void clear_actrec(sModel* model, int actid);
void move_actrec(sModel* model, int from, int to);
void repoint_actrec_refs(sModel* model, int oldId, int newId);
int find_first_instance(const sModel* model, int actid);
int has_instances(const sModel* model, int actid);
int actrec_used_twice(const sModel* model, int actid);
// The box g_editidx of the current window's page shows newId instead of
// oldId (keepRefs: the decompositions, references and data usage stay).
void rebind_box_activ(int oldId, int newId, BOOL keepRefs);
void copy_ident_array(PtUCObjectId** to, PtUCObjectId* const* from, int count);
void free_ident_array(PtUCObjectId** ids, int count);
