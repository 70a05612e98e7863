#pragma once
// The font value that font properties fill and accept: a logical font, its
// size in whole points and the index of the model's font table entry it came
// from or stands for. The model settings class stores it (XVModel::SetFont),
// so it lives beside that class.
#include <string>

#include "platform/core/wintypes.h"

class XVModel;
struct sModel;

class XVFontValue {
 public:
  // Logical font and point size zeroed; no table entry (-1).
  XVFontValue();

  void GetFaceName(std::string& out) const;
  void GetLogFont(LOGFONT* out) const;
  void SetLogFont(const LOGFONT* in);
  int GetPointSize() const { return m_nPointSize; }
  void SetPointSize(int points) { m_nPointSize = points; }
  int GetFontIndex() const { return m_nFontIndex; }
  // Also writes the index into g_fontidx1, which the font dialog reads.
  void SetFontIndex(int index);

  // Takes entry `index` of the model's font table (size in tenths divided
  // by 10) and marks, through mark_equal_fonts, every entry in use whose
  // logical font equals it. An index outside the table leaves the value as
  // it was and clears every mark, setting none.
  void LoadFromModel(const XVModel& model, int index);

 private:
  LOGFONT m_logfont{};
  int m_nPointSize = 0;
  int m_nFontIndex = -1;
};

namespace pm::shell {

// Bit 2 of a font table entry's flag byte: the entry's font equals the font
// being edited.
inline constexpr BYTE kFontEqualMark = 0x02;

// mark_equal_fonts of the main program's reports: for every entry of the
// model's font table clears the equal-font mark, then sets it again on every
// entry in use whose logical font equals that of entry `index`. The index is
// always an index of the table.
using MarkEqualFontsCall = void (*)(sModel* model, int index);
// Null puts the default (MarkEqualFontsByRule) back.
void SetMarkEqualFontsCall(MarkEqualFontsCall call);
void MarkEqualFontsByRule(sModel* model, int index);
// Clears the equal-font mark of every entry.
void ClearEqualFontMarks(sModel* model);

}  // namespace pm::shell
