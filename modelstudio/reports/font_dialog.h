#pragma once
// The model font dialog (template 456 "Font"): the fonts, styles and sizes
// of the screen, or, while the report font is chosen with a report
// printer set up, the printer's fixed-pitch fonts only; then the chosen
// font reused, added or (change all) put in place of every equal entry of
// the model's font table.
#include "platform/core/help_id.h"
#include "platform/core/wintypes.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/model.h"

inline constexpr UINT IDD_MODEL_FONT = 456;

// What the dialog starts from and gives back.
struct ModelFontRequest {
  LOGFONT font{};
  int pointSize = 0;  // tenths of a point
  bool printerFonts = false;
  bool fixedPitchOnly = false;
};

// The entry that now holds the chosen font; -1 when cancelled or without a
// current diagram window (message 10359).
int choose_model_font(int index, pm::platform::HelpId help);
void prepare_font_dialog(sModel* model, int index, ModelFontRequest* request, LOGFONT* font);
INT_PTR CALLBACK font_dialog_hook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
