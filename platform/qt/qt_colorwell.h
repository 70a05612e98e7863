#pragma once
// The colour well: a small grid of 16 coloured cells (rows x columns, 2
// pixels apart inside fixed margins) with one selected cell, chosen by a
// click or the arrow keys. Derived wells draw their own cells and their
// active state, react to the selection and are told of every change; the
// base tells its parent WM_COMMAND (id, BN_CLICKED) when a cell is chosen.
#include "platform/core/wintypes.h"
#include "platform/qt/qt_window.h"
#include "platform_ui_export.h"

class PLATFORM_UI_API SECColorWell : public CWnd {
 public:
  static constexpr int kCells = 16;

  SECColorWell();
  ~SECColorWell() override;

  // A child window at rect (pixels of the parent) with the style's
  // WS_VISIBLE and WS_TABSTOP (which lets it take the focus by Tab).
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // The 16 colours (entries beyond the grid are kept but not shown).
  void SetColors(const COLORREF* colors);
  void GetColors(COLORREF* out) const;
  COLORREF GetColor(int index) const;

  // The grid; also selects cell 0 (row 0, column 0).
  virtual void SetRowsAndColumns(int rows, int columns);
  int GetRows() const { return m_nRows; }
  int GetColumns() const { return m_nColumns; }
  void SetCellSize(int width, int height);
  int GetCellWidth() const { return m_nCellWidth; }
  int GetCellHeight() const { return m_nCellHeight; }
  // The free space around the cells inside the window.
  int GetHorzMargin() const { return kMargin; }
  int GetVertMargin() const { return kMargin; }

  int GetSelectedCell() const { return m_nSelected; }
  // Without a notification; -1 selects none.
  void SetSelectedCell(int index);
  // The cell's rectangle in client coordinates (empty outside the grid).
  RECT GetCellRect(int index) const;
  // The cell under a client point, -1 for none.
  int CellFromPoint(POINT point) const;
  // The colour behind the cells.
  void SetFaceColor(COLORREF color) { m_clrFace = color; }

  void OnPaint() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  // Fills the cell with its colour in a dark frame; the selected cell gets
  // a second frame around it.
  virtual void DrawCell(HDC dc, int index, const RECT& cell);
  // After the cells; the base draws nothing.
  virtual void DrawActiveState(HDC dc, const RECT& client);
  // A click or key chose the cell: it becomes selected, is repainted, and
  // OnColorChanged follows.
  virtual void OnSelectCell(int index);
  virtual void OnColorChanged();
  bool PaintsItself() const override { return true; }

  LRESULT OnLButtonDown(WPARAM keys, LPARAM point);
  LRESULT OnKeyDown(WPARAM key, LPARAM);

 private:
  static constexpr int kMargin = 3;
  COLORREF m_colors[kCells] = {};
  int m_nRows = 2;
  int m_nColumns = 8;
  int m_nCellWidth = 12;
  int m_nCellHeight = 12;
  int m_nSelected = 0;
  COLORREF m_clrFace = RGB(192, 192, 192);
};
