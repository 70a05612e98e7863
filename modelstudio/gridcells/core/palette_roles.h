#pragma once
// The colour roles of the colour palette control and the rules of its
// layout: up to three roles (A, B, C) each hold one cell of the sub-palette
// stack (sub-palette index, colour index) and a letter; a cell shows the
// letter of the one role it holds, "+" for two, "*" for three. The stack
// shrinks its cells as sub-palettes are added so that all of them fit.
#include <string>

#include "platform/core/wintypes.h"

// A colour role: a cell of the stack, or none.
class CMode {
 public:
  virtual ~CMode();
  // Stores the cell only when both indexes are 0 or more.
  virtual void SetColor(int palette, int color) = 0;
  // The stored cell; answers whether one is set.
  virtual BOOL GetColor(int& palette, int& color) = 0;
};

// One of the roles A (0), B (1) and C (2).
template <int Role>
class CColorRoleMode : public virtual CMode {
 public:
  void SetColor(int palette, int color) override {
    if (palette < 0 || color < 0) return;
    m_nPalette = palette;
    m_nColor = color;
    m_bSet = 1;
  }
  BOOL GetColor(int& palette, int& color) override {
    palette = m_nPalette;
    color = m_nColor;
    return m_bSet;
  }
  virtual void Clear() { m_bSet = 0; }
  virtual BOOL IsSet() { return m_bSet; }

  // Reads without the virtual dispatch of CAllModes (which goes to its
  // current role).
  BOOL RoleColor(int& palette, int& color) const {
    palette = m_nPalette;
    color = m_nColor;
    return m_bSet;
  }
  char m_cLetter = 0;  // 0 until the page gives one

 protected:
  int m_nPalette = -1;
  int m_nColor = -1;
  BOOL m_bSet = 0;
};
using CColorAMode = CColorRoleMode<0>;
using CColorBMode = CColorRoleMode<1>;
using CColorCMode = CColorRoleMode<2>;

// All three roles with the current one. With the combined flag, role C
// stands for A and B together: setting or clearing it while C is current
// sets or clears A and B (C keeps what it had).
class CAllModes : public CColorAMode, public CColorBMode, public CColorCMode {
 public:
  void SetColor(int palette, int color) override;
  BOOL GetColor(int& palette, int& color) override;
  void Clear() override;
  BOOL IsSet() override;
  // The same on a given role; the current role is the same afterwards.
  virtual BOOL GetColorFor(int role, int& palette, int& color);
  virtual void SetColorFor(int role, int palette, int color);
  virtual void ClearFor(int role);
  virtual BOOL IsSetFor(int role);

  void SetCombined(BOOL combined) { m_bCombined = combined; }
  BOOL IsCombined() const { return m_bCombined; }
  // Role 0 to 2; others are ignored.
  void SetCurrent(int role);
  int GetCurrent() const { return m_nCurrent; }
  void SetLetter(int role, char letter);
  char GetLetter(int role) const;
  // Whether the role's colour is set, and where (no change of the current role).
  BOOL PeekColor(int role, int& palette, int& color) const;

 private:
  BOOL m_bCombined = FALSE;
  int m_nCurrent = 0;
};

namespace pm::gridcells {

// The label of a cell: the letter of the one role it holds, "+" for two,
// "*" for three, empty for none.
std::string PaletteCellLabel(const CAllModes& roles, int palette, int color);
// White on a dark cell (luminance (r x 77 + g x 151 + b x 28) / 256, at
// most 255, below 84), else black.
COLORREF PaletteLabelColor(COLORREF cell);

// Columns and rows of every sub-palette and the size mode of the stack for
// the number of sub-palettes it holds before one is added: 0 gives 8 x 2 in
// mode 0, 4 gives 8 x 2 in mode 1, 8 gives 16 x 1 in mode 2; FALSE (nothing
// changes) for any other number.
struct PaletteLayout {
  int columns = 8;
  int rows = 2;
  int sizeMode = 0;
};
BOOL PaletteLayoutFor(int count, PaletteLayout& out);
// The square cell side: each sub-palette gets the band clientHeight / D
// (D = 4, 8 or 15 for size mode 0, 1, 2); the cell is
// (band - (2 x (verticalMargin + rows) - 2)) / rows.
int PaletteCellSize(int clientHeight, int sizeMode, int verticalMargin, int rows);
// A sub-palette control's rectangle at (x, y): cells 2 pixels apart inside
// the colour well's margins.
RECT PaletteControlRect(int x, int y, int cellWidth, int cellHeight, int columns, int rows,
                        int horizontalMargin, int verticalMargin);
// Most sub-palettes of a stack.
inline constexpr int kMaxSubPalettes = 15;

}  // namespace pm::gridcells
