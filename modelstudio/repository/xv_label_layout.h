#pragma once
// The labels a load left to be laid out at their next paint, laid out now.
//
// Reading a model (a file or a stored version) marks every arrow label to be
// fitted to its text at the next paint of its page. A save extracts the
// label as it is in memory: a label of a page nobody has painted yet would
// be stored unfitted, and its page's first paint in any program would then
// change it, so that the next save of that program lists label points and
// text boxes of arrows nobody touched. A save lays these labels out first,
// as the paint does, so that what it stores is what every program shows.
#include "procdata/core/model.h"

namespace pm::repository {

// Lays out every label of the model still marked for layout, as the paint
// of its page does, and clears the mark; answers how many it laid out.
int LayOutPendingLabels(sModel* model);

// Lays out every node tree and organization chart page as the activation of
// its window does (an organization chart takes all levels and orthogonal
// lines, every box is measured and placed), so that a page's first showing
// in another program changes nothing a save would store. The active
// window's scroll limits are kept. Answers how many pages it laid out.
int LayOutNodeTreePages(sModel* model);

}  // namespace pm::repository
