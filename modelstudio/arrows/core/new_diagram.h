#pragma once
// The first content of a brand-new diagram in g_cww: a descending staircase
// of `count` boxes with new activities; for a decomposition (gp_pww the
// parent diagram's workspace, g_parentbox / g_parentid the parent box and
// its activity) every arrow at the parent box as a border arrow on the
// matching border with the same net and ICOM (an unnamed parent arrow gets
// a new ICOM, shared by both); a one-box DFD decomposition also gets the
// parent box's data stores and external references with their arrows. The
// diagram is then added to the model explorer.
void init_new_diagram(int count);
