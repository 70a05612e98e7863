#pragma once
// Side choice for diagrams other than IDEF0: the box side an arrow end was
// drawn on is replaced by the side that faces the other end.

// The middle of the common part of [a1, a2] and [b1, b2], rounded to 5;
// -1 when the ranges do not overlap.
int overlap_mid(int a1, int a2, int b1, int b2);

// Changes the sides (3 left, 4 top, 5 right, 6 bottom) and end points of
// box ends in place. The source box is judged against the whole sink box
// when the sink box is one; against the sink point alone when the sink is a
// border or a segment whose arrow ends at no box. The orders are not used.
void choose_sides(int* srcx, int* srcy, int* snkx, int* snky, int srckind, int* srcside,
                  int srcorder, int srcbox, int snkkind, int* snkside, int sinkorder, int snkbox);
