#pragma once
// The whole object tree of a model: building it from the records, committing
// it back into them, and the objects a client creates.
#include "procdata/core/diagram.h"
#include "procdata/objectapi/zq_model.h"

// Builds the tree of API objects under a freshly constructed model object:
// every record in use gets its object, records without an identifier get one.
PROCDATA_API void GenerateZQModel(ZQModel* zqModel);
// The objects hanging from one activity-like object (costs, UDP instances).
PROCDATA_API void BuildActivityOwnedObjects(ZQModel* zqModel, sModel* model, ZQBase* owner);
class ZQUDPDefinition;
// The list values of a list-type UDP definition.
PROCDATA_API void BuildUDPDefListValues(ZQUDPDefinition* definition, sUdf* record);

// Commits the model and repairs its records; answers the object the caller
// goes on with (a new tree for most models: the one passed in is deleted).
PROCDATA_API ZQModel* CommitZQModel(ZQModel* zqModel);
// Deletes the tree and builds a new one over the same model.
PROCDATA_API ZQModel* RefreshZQModel(ZQModel* zqModel);
// A new object of the class under the parent, dirty with key -1; null for a
// class id it cannot make or a parent of the wrong class. A non-null id is
// copied for the object.
PROCDATA_API ZQBase* CreateZQObject(ZQBase* parent, ZQClassId classId, PtUCObjectId id);

// The repairs after a commit (the model made current while they run).
PROCDATA_API void ZQRepairAfterCommit(sModel* model);
// Orders the page's box records by the centre of their rectangles, left to
// right; renumbers the diagrams when anything moved. True when it did.
PROCDATA_API bool ZQSortBoxesLeftToRight(_sCww* workspace);
// CRUD (IRUN) records equal in arrow, activity, arrow type and entity
// (attribute) become the first of them with the union of their usage bits.
PROCDATA_API void ZQMergeDuplicateCrud(sModel* model);
PROCDATA_API void ZQMergeDuplicateIrun(sModel* model);
