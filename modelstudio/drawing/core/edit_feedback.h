#pragma once
// Edit feedback: transient marks drawn with inverting raster operations, so
// that drawing the same mark again removes it. The feedback pen set-up
// shared by all feedback drawing, one painter per object kind and state,
// the two loops the paint cycle runs to put segment and label feedback
// back, and the label-over-box test. Every painter draws through the
// target on dc and leaves dc in R2_COPYPEN.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

class DrawAt;

// take_down 0 selects the feedback tools, anything else the tools that
// follow them; block is the model's "Block &highlighting" option.
void set_feedback_pen(HDC dc, int take_down, int block);
void draw_dab_feedback(HDC dc, int box, int state, DrawAt* target);
void draw_label_feedback(HDC dc, int net, int state, DrawAt* target);
void draw_picture_feedback(HDC dc, int net, int state, DrawAt* target);
void draw_txt_feedback(HDC dc, int text_block, int state, DrawAt* target);
// orientation 1 horizontal, 2 vertical.
void draw_seg_feedback(HDC dc, int orientation, int segment, int state, DrawAt* target);
// The part of a segment from its start a to its end b along the fixed
// coordinate c that a state shows: 2 (and 3 with whole_on_3) the whole
// segment, 6 the stub at the start, 7 the stub at the end; a stub is a
// third of the segment, at most 15, on the 5-unit grid.
void draw_seg_part(DrawAt* target, int orientation, int a, int b, int c, int state,
                   bool whole_on_3);
void draw_dragged_segs(HDC dc, DrawAt* target);
void draw_selected_labels(HDC dc, DrawAt* target);
int label_over_box(const sNet* net, const sPage* page);
