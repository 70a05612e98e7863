#pragma once
// The data a model refers to: deleting entities and attributes with the
// association, CRUD and IRUN rows that name them, dropping invalid rows and
// compacting those three tables before a save, whether a UDP definition is
// in use, and the display names of data models and entities.
//
// Index arguments name existing records; an index outside its table (or a
// record already free) is ignored rather than trusted. Texts answered are
// new heap texts that the caller frees with farzfree.
#include "procdata/core/diagram.h"
#include "procdata_export.h"

// 1 when an activity or ICOM has an instance of the UDP, or a diagram's
// page takes its lanes or its ruler from it; 0 otherwise and for a null model.
PROCDATA_API int isused_udf(sModel* model, int udf);
// Frees the association and IRUN rows of the attribute, then the attribute.
PROCDATA_API void del_ea(sModel* model, int att);
// Deletes the entity's attributes, its association and CRUD rows, and the
// entity; referent boxes of the entity keep its name as their own (kind 4).
PROCDATA_API void del_ent(sModel* model, int ent);
// Drops invalid and empty rows of the association, CRUD and IRUN tables and
// compacts them in place (the slot counts shrink to the rows in use).
PROCDATA_API void pack_crud_irun(sModel* model);
// Rebuilds the display name of every data model.
PROCDATA_API void set_FullTVModDisplayNames(sModel* model);
// " { name }", the repository id in braces when there is no name, or null.
PROCDATA_API char* mk_TVModelName(sModel* model, int tvmodel);
// Gives the entity a unique name ("Order-1") when another entity of its data
// model has the same name, then answers its draw name.
PROCDATA_API char* mk_FullEntityDisplayName(sModel* model, int ent);
// The entity's name without carriage returns, followed by its data model's
// display name when the model refers to more than one data model.
PROCDATA_API char* mk_FullEntityDrawName(sModel* model, int ent);
// 1 when an entity in use has that name.
PROCDATA_API int ent_name_used(sModel* model, const char* name);
