#pragma once
// Pieces that the single-box texts and the painting of all boxes share: the
// measuring context of the main frame, the record lookups that test every
// index against its table, the number, junction and cost texts, and the
// centred name lines.
#include <string>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"

class DrawAt;
class CActidToDgridIdx;

namespace pm::drawing::boxparts {

// The main frame's context with the font in use selected; the first font
// it replaced goes back and the context is released on destruction.
class Measure {
 public:
  Measure();
  ~Measure();
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;
  void Font(HFONT font);
  int H(const std::string& text) const;
  int W(const std::string& text) const;
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ first_ = nullptr;
};

// Null when the index is outside its table or the slot is free.
const sActiv* Activity(const sModel* m, int index);
HFONT ModelFont(const sModel* m, int index);
// Selects a font into dc when there is one; the previous font or null.
HGDIOBJ SelectFont(HDC dc, HFONT font);
// The frame label font of the model.
HFONT LabelFont(const sModel* m);
// The activity shown for texts: the referred one for referents (kinds 2
// to 4) when it has one.
int TextActivity(const sModel* m, int actid);

// Number display options of the model.
inline constexpr BYTE kShowActNums = 0x01, kShowDataStoreNums = 0x02, kShowExternalNums = 0x04,
                      kDataStorePrefix = 0x08, kExternalPrefix = 0x10;
// Draw style bits.
inline constexpr BYTE kStyleBitmap = 0x01, kStyleShape = 0x02, kStyleDefer = 0x04,
                      kStyleName = 0x08, kStyleNumber = 0x10, kStyleAbc = 0x20;

// "%d" of the number of a (of its referred activity when it has one), the
// prefix message before it when the option is on, two blanks for -1.
std::string DataStoreNumber(const sModel* m, int actid);
std::string ExternalNumber(const sModel* m, int actid);
// Message 11012 and the junction number.
std::string JunctionNumber(const sActiv& a);
const char* JunctionGlyph(int kind);

// The activity number convention value handed to mk_actno: the diagram
// numbering format for convention 1, else the convention itself.
int ConventionValue(const sModel* m);
// The number text of a box (mk_idef3_actno on IDEF3 and swim lane layouts,
// else mk_actno with the FEO rules); empty when none.
std::string BoxNumber(sModel* m, const _sCww* ww, const sDiagr* entry, int box, int layout,
                      BYTE object_kind);

// The ABC figure of an activity by the model's figure kind: the cost by
// the currency rules, the frequency and duration with `decimals`, or
// "%.2lf" when decimals is negative. override gets the override bit.
std::string AbcFigure(sModel* m, int actid, CActidToDgridIdx* index, int freq_decimals,
                      int dur_decimals, int* override_flag);

// The junction bars, glyph and number of a junction box (kinds 5 to 9).
void DrawJunction(HDC dc, DrawAt* target, const sModel* m, const RECT& r, const sActiv& a,
                  bool show_number);

// The name lines centred between x0 and R: layout e (2 IDEF3 and swim lane,
// 1 DFD, else IDEF0), reserved height c.
void DrawNameLines(HDC dc, DrawAt* target, Measure& measure, const char* name, int x0,
                   const RECT& r, int c, int layout, int abc_byte);
// The text of a referent: arrow name, entity drawing name or activity name.
std::string ReferentText(sModel* m, int actid);

bool ShowJunctionNumbers();
void TextLine(DrawAt* target, int x, int y, const std::string& text);
void Line(DrawAt* target, int x1, int y1, int x2, int y2);

}  // namespace pm::drawing::boxparts
