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
class GVObject;

namespace pm::repository {

// The faults of the merged unit's model that the current stored version
// does not hold already (a fault stored before is not the merge's), one
// text for a message box; empty when there are none (or the unit holds no
// model of the program's).
std::string CheckMergedUnit(CQNPersistenceUnit* merged, CQNPersistenceUnit* current);

// A page's number follows the place of the box it details among the boxes
// of the page above, in the order of their centres, and each box of a page
// has a number of its own: the program gives a model both at its open. A
// merge puts both users' new boxes on a page in the order the two saves made
// them, under the one next number each save took: the framework model's
// page and box numbers are set to those its open will give, so that what is
// stored is what the program shows and its next save changes nothing.
void NumberPagesAsOpened(GVObject* model);

}  // namespace pm::repository
