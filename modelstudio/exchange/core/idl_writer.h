#pragma once
// The IDL writer: saves a model as IDEF0 interchange text (version 1.2.8)
// under a temporary name (the last character of the name becomes "T") and
// puts it over the target, plus the word wraps that fit a text to a
// rectangle in one of the current model's fonts. Texts answered are new
// heap texts (farzfree).
#include <cstdio>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

// 1 when the file was written, and when the export ended with a message the
// user has seen and no file was wanted (not an IDEF0 model, or the user
// declined the non-standard file); 0 when nothing was written: the orphan
// repair was declined, the temporary file did not open, or a write or the
// rename failed (message 14472; the temporary file is kept and the target
// left as it was).
int save_idl_file(sModel* model, const char* path);

// Writes the whole file for the current model gp_cm to an open stream.
void write_idl_model(std::FILE* stream);

// Word-wraps text to the width of rect in font (a position in the current
// model's font table); the lines are joined by "<CR>" (line_break 0) or
// CR LF. *height receives the height of "H" in that font. A text narrower
// than the rectangle comes back as a copy (null for an empty one).
char* wrap_text_cr(int font, const RECT* rect, const char* text, int* height, int line_break);
// The label wrap of labelled arrows: null for a null or empty text; a name
// that fits on one line comes back unchanged, a longer one with its lines
// joined by "<CR>" and none at the end. *height receives the font's line
// height (character height plus external leading).
char* wrap_label_text(int font, const RECT* rect, const char* text, int* height);
// The height of "H" in a font of the current model's font table.
int text_line_height(int font);
// CR LF to "<CR>", "<" to "\<"; a CR without LF warns 10366 and also
// becomes "<CR>" (the character after it is dropped). Null for null.
char* idl_escape_text(const char* text);
// The node number of the diagram of g_cww (A-0, A0, A12, A1.10, A21F3 ...).
char* idl_diagram_number();

namespace pm::exchange {

// wrap_text_cr on a font handle (the shell's wraps hand the box's font).
char* WrapTextOnFont(HFONT font, int width, const char* text, int* height, int line_break);

// The node number of diagram `index` of the model with numbering style
// (1 no periods, 2 periods kept).
char* IdlNodeNumber(const sModel* model, int index, int style);

// The numbering style of the last export (1 at start).
int IdlNumberingStyle();

// Tests: numbering style 1, no write fault, the default window calls.
void ResetIdlWriter();

}  // namespace pm::exchange
