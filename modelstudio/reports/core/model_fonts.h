#pragma once
// The model's font table as the font dialog changes it: an entry reused
// or added for a chosen font, or one entry replaced in place together
// with every entry equal to it.
#include "platform/core/wintypes.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/model.h"

// Marks (0x02) every entry in use whose logical font equals the entry's.
void mark_equal_fonts(sModel* model, int index);
int apply_chosen_font(sModel* model, const LOGFONT& font, int size, int escapement, int index,
                      int changeAll);
int replace_model_font(sModel* model, const LOGFONT& font, int size, int escapement, int index);
int find_or_add_model_font(sModel* model, const LOGFONT& font, int size, int escapement);
// The logical font stored for a size in tenths of a point: height
// -(size * 96 / 720) rounded, escapement and orientation as given.
LOGFONT stored_logfont(const LOGFONT& font, int size, int escapement);
