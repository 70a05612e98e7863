#pragma once
// The geometric questions the arrow router asks the page of g_cww: segment
// ends at boxes, whether a straight run on a row or column is free of other
// segments and boxes, how far a run may extend, where the nearest free lane
// lies and where an arrow end can attach to a box side. Nothing here changes
// the page; only output arguments are written.
//
// Coordinates are model units on the 5-unit grid; the "extras" of the lane
// tests widen the tested run on IDEF0 pages only.

// 1 when c is the segment's first-end coordinate and that end sits at a box,
// or its second-end coordinate and that end sits at a box; else 0.
int hseg_end_at_box(int c, int seg);
int vseg_end_at_box(int c, int seg);
// c moved off a box-attached end of the segment (10 units, 5 while a drag
// reconnects an end, never past the segment's other end).
int inset_hseg_box_end(int c, int seg);
int inset_vseg_box_end(int c, int seg);
// 1 when the run a1..a2 on row y (column x) is blocked by another segment of
// that line (other than skip) or, without no_box, by a box grown by 5.
int hlane_blocked(int y, int a1, int a2, int a3, int a4, int skip, int no_box);
int vlane_blocked(int x, int b1, int b2, int b3, int b4, int skip, int no_box);
// The segment's ordered extent with a border end pulled 5 units inward;
// kind 1 horizontal, any other vertical.
void seg_extent_inside_border(int kind, int seg, int* x1, int* y1, int* x2, int* y2);
// The free range around a segment on its own row (column).
void hseg_free_range(int seg, int* lo, int* hi);
void vseg_free_range(int seg, int* lo, int* hi);
// The free range on row y (column x) around the run c1..c2.
void hrow_free_range(int c1, int y, int c2, int* lo, int* hi);
void vcol_free_range(int c1, int x, int c2, int* lo, int* hi);
// 1 and the overlap of [a1, a2] and [b1, b2], or 0 when they are apart.
int range_overlap(int a1, int a2, int b1, int b2, int* lo, int* hi);
// The free lane nearest p (f when p lies outside the range), alternating
// p, p + 5, p - 5, ... inside [lo, hi]; -1 when there is none.
int find_free_hlane(int x1, int x2, int lo, int hi, int p, int f);
int find_free_vlane(int y1, int y2, int lo, int hi, int p, int f);
// The x of a vertical lane joining the horizontal runs at y1 and y2 (the y
// of a horizontal lane joining the vertical runs at x1 and x2); mode 0, 1, 2
// start at the near side, the middle or the far side; -1 when none.
int find_mid_vlane(int x1, int y1, int x2, int y2, int mode);
int find_mid_hlane(int x1, int y1, int x2, int y2, int mode);
// The first point of the box side (3 left, 4 top, 5 right, 6 bottom) near
// (x, y) where no segment ends; other sides only snap the point. A box slot
// that does not exist only snaps the point too.
void attach_point_on_side(int box, int side, int* x, int* y);
