#include "modelstudio/gridcells/core/palette_roles.h"

#include <algorithm>

CMode::~CMode() = default;

void CAllModes::SetCurrent(int role) {
  if (role >= 0 && role <= 2) m_nCurrent = role;
}

void CAllModes::SetColor(int palette, int color) {
  switch (m_nCurrent) {
    case 0:
      CColorAMode::SetColor(palette, color);
      break;
    case 1:
      CColorBMode::SetColor(palette, color);
      break;
    default:
      if (m_bCombined) {
        CColorAMode::SetColor(palette, color);
        CColorBMode::SetColor(palette, color);
      } else {
        CColorCMode::SetColor(palette, color);
      }
  }
}

BOOL CAllModes::GetColor(int& palette, int& color) { return PeekColor(m_nCurrent, palette, color); }

void CAllModes::Clear() {
  switch (m_nCurrent) {
    case 0:
      CColorAMode::Clear();
      break;
    case 1:
      CColorBMode::Clear();
      break;
    default:
      if (m_bCombined) {
        CColorAMode::Clear();
        CColorBMode::Clear();
      } else {
        CColorCMode::Clear();
      }
  }
}

BOOL CAllModes::IsSet() {
  int palette = 0, color = 0;
  return PeekColor(m_nCurrent, palette, color);
}

BOOL CAllModes::GetColorFor(int role, int& palette, int& color) {
  const int before = m_nCurrent;
  SetCurrent(role);
  const BOOL set = GetColor(palette, color);
  m_nCurrent = before;
  return set;
}

void CAllModes::SetColorFor(int role, int palette, int color) {
  const int before = m_nCurrent;
  SetCurrent(role);
  SetColor(palette, color);
  m_nCurrent = before;
}

void CAllModes::ClearFor(int role) {
  const int before = m_nCurrent;
  SetCurrent(role);
  Clear();
  m_nCurrent = before;
}

BOOL CAllModes::IsSetFor(int role) {
  const int before = m_nCurrent;
  SetCurrent(role);
  const BOOL set = IsSet();
  m_nCurrent = before;
  return set;
}

BOOL CAllModes::PeekColor(int role, int& palette, int& color) const {
  switch (role) {
    case 0:
      return CColorAMode::RoleColor(palette, color);
    case 1:
      return CColorBMode::RoleColor(palette, color);
    case 2:
      return CColorCMode::RoleColor(palette, color);
    default:
      palette = color = -1;
      return FALSE;
  }
}

void CAllModes::SetLetter(int role, char letter) {
  if (role == 0) CColorAMode::m_cLetter = letter;
  if (role == 1) CColorBMode::m_cLetter = letter;
  if (role == 2) CColorCMode::m_cLetter = letter;
}

char CAllModes::GetLetter(int role) const {
  if (role == 0) return CColorAMode::m_cLetter;
  if (role == 1) return CColorBMode::m_cLetter;
  if (role == 2) return CColorCMode::m_cLetter;
  return 0;
}

namespace pm::gridcells {

std::string PaletteCellLabel(const CAllModes& roles, int palette, int color) {
  int count = 0;
  char letter = 0;
  for (int role = 0; role < 3; ++role) {
    int p = -1, c = -1;
    if (roles.PeekColor(role, p, c) && p == palette && c == color) {
      ++count;
      letter = roles.GetLetter(role);
    }
  }
  switch (count) {
    case 1:
      return letter != 0 ? std::string(1, letter) : std::string();
    case 2:
      return "+";
    case 3:
      return "*";
    default:
      return std::string();
  }
}

COLORREF PaletteLabelColor(COLORREF cell) {
  const int luminance =
      std::min(255, (GetRValue(cell) * 77 + GetGValue(cell) * 151 + GetBValue(cell) * 28) / 256);
  return luminance < 84 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

BOOL PaletteLayoutFor(int count, PaletteLayout& out) {
  switch (count) {
    case 0:
      out = PaletteLayout{8, 2, 0};
      return TRUE;
    case 4:
      out = PaletteLayout{8, 2, 1};
      return TRUE;
    case 8:
      out = PaletteLayout{16, 1, 2};
      return TRUE;
    default:
      return FALSE;
  }
}

int PaletteCellSize(int clientHeight, int sizeMode, int verticalMargin, int rows) {
  static constexpr int kBands[] = {4, 8, 15};
  const int bands = kBands[std::clamp(sizeMode, 0, 2)];
  if (rows < 1) return 0;
  const int band = clientHeight / bands;
  return (band - (2 * (verticalMargin + rows) - 2)) / rows;
}

RECT PaletteControlRect(int x, int y, int cellWidth, int cellHeight, int columns, int rows,
                        int horizontalMargin, int verticalMargin) {
  const int width = cellWidth * columns + 2 * columns - 2 + 2 * horizontalMargin;
  const int height = cellHeight * rows + 2 * rows - 2 + 2 * verticalMargin;
  return RECT{x, y, x + width, y + height};
}

}  // namespace pm::gridcells
