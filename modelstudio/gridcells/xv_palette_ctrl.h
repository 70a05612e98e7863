#pragma once
// The colour palette control of the colour page: a stack of at most 15
// sub-palettes of 16 colours, each a colour well (CXVPaletteCtrl) in the
// container (CXVPaletteContainer). Three colour roles hold a cell each; a
// cell shows the letter of the role it holds ("+" two roles, "*" three).
// Clicking a cell gives the current role that colour and tells the owner
// WM_USER+2 (wParam 1); clearing the modified state tells it wParam 0.
#include <memory>
#include <vector>

#include "modelstudio/gridcells/core/palette_roles.h"
#include "platform/qt/qt_colorwell.h"

class CXVPaletteContainer;

// The notification of the container to its owner.
inline constexpr UINT WM_XV_PALETTE_MODIFIED = WM_USER + 2;

class CXVPaletteCtrl : public SECColorWell {
 public:
  CXVPaletteCtrl(CXVPaletteContainer* container, int index);

  int GetIndex() const { return m_nIndex; }
  // Sets and applies the counts (the selected cell goes back to 0).
  void SetRowsCols(int rows, int columns);
  void SetRowsAndColumns(int rows, int columns) override;
  // The control's rectangle with its top left at (x, y).
  RECT ComputeRect(int x, int y) const;
  // Shows the frame; with a cell index that cell becomes selected.
  void Activate(int cell = -1);
  void Deactivate();
  BOOL IsActive() const { return m_bActive; }
  // The platform colour dialog, fully open, with the 16 colours as its
  // custom colours; on OK its custom colours become the control's.
  BOOL EditColors();
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  void DrawCell(HDC dc, int index, const RECT& cell) override;
  void DrawActiveState(HDC dc, const RECT& client) override;
  void OnSelectCell(int index) override;
  // The container tells the owner instead.
  void OnColorChanged() override {}
  LRESULT OnSetFocusMessage(WPARAM, LPARAM);
  LRESULT OnKillFocusMessage(WPARAM, LPARAM);

 private:
  int m_nIndex;
  CXVPaletteContainer* m_pContainer;  // not owned
  int m_nRowsWanted = 2;
  int m_nColumnsWanted = 4;
  BOOL m_bActive = FALSE;
};

class CXVPaletteContainer : public CWnd {
 public:
  explicit CXVPaletteContainer(CWnd* owner);
  ~CXVPaletteContainer() override;

  // A child of parent at rect; reads the colour well's vertical margin.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // The role becomes current; the current sub-palette is deactivated; with
  // p and c both 0 or more the role gets (p, c); then the sub-palette that
  // holds the role's colour becomes current, activated at its cell.
  virtual void SelectRole(int role, int palette, int color);
  // 16 colours, or null to copy the previous sub-palette. FALSE (with
  // message 10220) when 15 are there already.
  virtual BOOL AddSubPalette(const COLORREF* colors);
  virtual void Relayout();
  virtual void ComputeCellSize();

  void SetCombined(BOOL combined);
  BOOL IsCombined() const { return m_bCombined; }
  BOOL AddSubPaletteWithLayout(const COLORREF* colors);
  void SetRoleLetter(int role, char letter);
  BOOL GetRoleColor(int role, int& palette, int& color);
  // TRUE also for a sub-palette that does not exist (out is then untouched).
  BOOL GetPaletteColors(COLORREF* out, int palette, int count) const;
  int GetSubPaletteCount() const { return static_cast<int>(m_controls.size()); }
  CXVPaletteCtrl* GetSubPalette(int index) const;
  int GetCurrentSubPalette() const { return m_nCurrent; }
  BOOL EditCurrentPalette();
  void ClearRoles();
  // The label font: a copy of the font's description, owned.
  void SetFont(HFONT font, BOOL redraw = TRUE);
  HFONT GetLabelFont() const { return m_hFont; }
  BOOL IsModified() const { return m_bModified; }
  void ClearModified();
  CAllModes& Roles() { return m_roles; }
  const CAllModes& Roles() const { return m_roles; }
  int GetCellSize() const { return m_nCellHeight; }
  int GetVerticalMargin() const { return m_nVertMargin; }

  // A sub-palette's cell was chosen by a click or a key.
  void OnCellSelected(int palette, int cell);
  // A sub-palette took the focus: it becomes the current one.
  void OnSubPaletteFocus(int palette);

  void OnPaint() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  bool PaintsItself() const override { return true; }
  LRESULT OnSetFocusMessage(WPARAM, LPARAM);
  void SetModified();
  void RepaintAll();

 private:
  CWnd* m_pOwner;
  HFONT m_hFont = nullptr;
  BOOL m_bCombined = FALSE;
  int m_nLeftMargin = 0;
  int m_nTopMargin = 0;
  int m_nCellWidth = 0;
  int m_nCellHeight = 0;
  int m_nVertMargin = 0;
  int m_nCurrent = -1;
  std::vector<std::unique_ptr<CXVPaletteCtrl>> m_controls;
  int m_nNextY = 0;
  pm::gridcells::PaletteLayout m_layout;
  CAllModes m_roles;
  BOOL m_bModified = FALSE;
};
