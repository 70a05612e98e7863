#pragma once
// The model check of a merged model: before a save stores the merge of
// another user's stored changes and this user's, the merged framework model
// is read back into the program's model records and checked with the model
// library's check, and compared with the current stored version for arrow
// ends the merge leaves where a box it takes away was (the model check lets
// an open end pass: a new decomposition's border arrows have them); what
// would break is named for the user and the save is not made.
#include <string>

class CQNPersistenceUnit;

namespace pm::repository {

// The faults of the merged unit's model that the current stored version
// does not hold already (a fault stored before is not the merge's), one
// text for a message box; empty when there are none (or the unit holds no
// model of the program's).
std::string CheckMergedUnit(CQNPersistenceUnit* merged, CQNPersistenceUnit* current);

}  // namespace pm::repository
