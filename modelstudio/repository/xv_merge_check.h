#pragma once
// The model check of a merged model: before a save stores the merge of
// another user's stored changes and this user's, the merged framework model
// is read back into the program's model records and checked with the model
// library's check; what would break is named for the user and the save is
// not made.
#include <string>

class CQNPersistenceUnit;

namespace pm::repository {

// The faults of the unit's model, one text for a message box; empty when
// the model keeps its own rules (or the unit holds no model of the
// program's).
std::string CheckMergedUnit(CQNPersistenceUnit* unit);

}  // namespace pm::repository
