#pragma once
// The model's font table: every text of a model is drawn with a font record
// of `fonts`, referred to by index. Records are made from font settings
// ("-13 0 0 0 400 0 0 0 0 3 2 1 34 100 'Arial"), repaired after loading and
// packed before saving, with a record of its own for the box-name font
// turned by 90 degrees (`bds90_fnt`).
#include "platform/core/wintypes.h"
#include "procdata/core/model.h"
#include "procdata_export.h"

// Fills font from the text form; answers the point size times ten from the height.
PROCDATA_API int str_to_logfont(const char* text, LOGFONT* font);
// Index of a record holding the font of the setting `key` (default text when
// missing): an equal record in use, else a new one.
PROCDATA_API int ini_to_font(sModel* model, const char* key, const char* default_text);
// Writes the text form of record `index` under `key` when the record is in use.
PROCDATA_API void font_to_ini(sModel* model, const char* key, int index);
// 0 when equal (face names compared exactly), else 1.
PROCDATA_API int cmp_logfonts(LOGFONT a, LOGFONT b);
PROCDATA_API int IsFontIdInvalid(const sModel* model, int index);
// 1 used by a reference other than bds90_fnt, 2 only by bds90_fnt, 0 unused.
PROCDATA_API int is_fnt_used(const sModel* model, int index);
PROCDATA_API void mv_fnt_idx(sModel* model, int new_index, int old_index);
PROCDATA_API void FixOutOfRangeFonts(sModel* model);
PROCDATA_API void pack_fonts(sModel* model);
PROCDATA_API void DeleteFontObject(HFONT font);

namespace pm::procdata {

// The thirteen font fields of a model with their setting keys and defaults.
struct ModelFontField {
  int sModel::*field;
  const char* key;
  char** default_text;  // one of g_fa10, g_fa18, g_fc8, g_fa10r
};
PROCDATA_API const ModelFontField* ModelFontFields(int* count);
// The text form: fourteen numbers, a blank, an apostrophe and the face name.
PROCDATA_API std::string FontText(const sTparms& record);

}  // namespace pm::procdata
