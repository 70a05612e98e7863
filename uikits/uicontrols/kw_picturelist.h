#pragma once
// Owner-drawn lists and combo boxes whose lines show a picture and a label.
// One drawing engine (CKWPictureListBase) talks to its window only through
// a few abstract line operations that each control implements with its own
// calls, so the engine also runs over lines without a window. Picture lists
// offer a vetoable selection: a derived list can refuse a newly selected
// line, and the selection returns to the previous one.
#include <string>

#include "platform/qt/qt_controls.h"
#include "uicontrols_export.h"
#include "uikits/uicontrols/kw_extdc.h"
#include "uikits/uicontrols/kw_tooltiplist.h"

inline constexpr UINT WM_KWPICTURE_SELECT = 0x0400 + 0x301;

struct CKWPictureListDrawFlags {
  BOOL m_bFocus = FALSE;
  BOOL m_bSelected = FALSE;
  BOOL m_bDisabled = FALSE;
  BOOL m_bDrawEntire = FALSE;
  BOOL m_bDrawFocus = FALSE;
  BOOL m_bDrawSelect = FALSE;
};

class UICONTROLS_API CKWPictureListBase {
 public:
  explicit CKWPictureListBase(BOOL buttonFace = FALSE);
  CKWPictureListBase(const CKWPictureListBase&) = default;
  CKWPictureListBase& operator=(const CKWPictureListBase&) = default;
  virtual ~CKWPictureListBase();

  // The line operations of the control.
  virtual CWnd* GetWindow() = 0;
  virtual int GetLineHeight(int line) = 0;
  virtual void SetLineHeight(int line, UINT height) = 0;
  virtual void GetLineText(int line, std::string& text) = 0;
  virtual int AddLine(const char* text) = 0;
  virtual void SetLineData(int line, DWORD_PTR data) = 0;
  virtual DWORD_PTR GetLineData(int line) = 0;
  virtual void SetCurLine(int line) = 0;
  virtual int GetCurLine() = 0;
  virtual void ClearAll() = 0;

  virtual BOOL ProcessEraseBkgnd(HDC dc);
  virtual void ProcessDrawItem(DRAWITEMSTRUCT* item);
  virtual void ProcessMeasureItem(MEASUREITEMSTRUCT* item);
  virtual void ProcessClearAll();
  virtual void DrawPicture(CKWExtDC& dc, int line, const RECT& item, const RECT& picture,
                           CKWPictureListDrawFlags& flags) = 0;
  virtual void DrawLabel(CKWExtDC& dc, int line, const RECT& item, const RECT& label,
                         const char* text, CKWPictureListDrawFlags flags);
  // Chances for a derived class to change the proposed rectangles and a
  // line's text before drawing; the base keeps them.
  virtual void GetPictureRect(RECT& rect) { (void)rect; }
  virtual void GetLabelRect(RECT& rect) { (void)rect; }
  virtual void FixText(int line, std::string& text) { (void)line, (void)text; }
  virtual void OnDrawSelect(int line) { (void)line; }
  virtual void OnDrawUnselect(int line) { (void)line; }

  void SetPictureRect(const RECT& rect);
  void SetLabelRect(const RECT& rect);
  int GetLastLine() const { return m_nLastLine; }
  // Compares the current line with the one last seen selected.
  void CheckSelection();

  RECT m_rectPicture{};
  RECT m_rectLabel{};
  HBRUSH m_pBackBrush = nullptr;
  COLORREF m_clrBack = 0;
  BOOL m_bPictureRectSet = FALSE;
  BOOL m_bLabelRectSet = FALSE;
  BOOL m_bButtonFace = FALSE;
  int m_nLastLine = -1;

 protected:
  // Width of the control's client area (the item's width without a window).
  int ClientWidth(const RECT& item);
  // Called before the picture rectangle is first proposed.
  virtual void BeforeFirstPicture() {}
  // The height SetLineHeight asked for; the platform's lists take it when
  // they measure their lines (0: their own).
  int askedHeight_ = 0;
};

// The line operations of a list box.
class UICONTROLS_API CKWPictureList : public CListBox, public CKWPictureListBase {
 public:
  explicit CKWPictureList(BOOL buttonFace = FALSE) : CKWPictureListBase(buttonFace) {}
  static const char* GetRuntimeClassName() { return "CKWPictureList"; }

  // Nonzero accepts a newly selected line; the base accepts every line.
  virtual BOOL LineSelected(int line) {
    (void)line;
    return TRUE;
  }
  virtual void LineUnselected(int line) { (void)line; }

  CWnd* GetWindow() override { return this; }
  int GetLineHeight(int line) override;
  void SetLineHeight(int line, UINT height) override;
  void GetLineText(int line, std::string& text) override;
  int AddLine(const char* text) override { return AddString(text); }
  void SetLineData(int line, DWORD_PTR data) override { SetItemData(line, data); }
  DWORD_PTR GetLineData(int line) override { return GetItemData(line); }
  void SetCurLine(int line) override { SetCurSel(line); }
  int GetCurLine() override { return GetCurSel(); }
  void ClearAll() override {
    ResetContent();
    ProcessClearAll();
  }
  void DrawItem(DRAWITEMSTRUCT* item) override { ProcessDrawItem(item); }
  void MeasureItem(MEASUREITEMSTRUCT* item) override { ProcessMeasureItem(item); }
  void OnDrawSelect(int line) override;
  void OnDrawUnselect(int line) override { LineUnselected(line); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // WM_USER + 0x301: wParam the previous line, lParam the new one.
  void OnSelect(int previous, int line);

  BOOL m_bReselecting = FALSE;

 protected:
  int OnCreate() override;
};

// A picture list of check boxes (multiple selection) or radio buttons.
class UICONTROLS_API CKWCheckList : public CKWPictureList {
 public:
  CKWCheckList();
  ~CKWCheckList() override;

  // The lines selected and unselected; 0 from ItemChecked refuses.
  virtual BOOL ItemChecked(int line) {
    (void)line;
    return TRUE;
  }
  virtual void ItemUnchecked(int line) { (void)line; }
  BOOL LineSelected(int line) override { return ItemChecked(line); }
  void LineUnselected(int line) override { ItemUnchecked(line); }
  void DrawPicture(CKWExtDC& dc, int line, const RECT& item, const RECT& picture,
                   CKWPictureListDrawFlags& flags) override;
  void DrawLabel(CKWExtDC& dc, int line, const RECT& item, const RECT& label, const char* text,
                 CKWPictureListDrawFlags flags) override;
  void GetPictureRect(RECT& rect) override;

  BOOL m_bRadio = FALSE;
  HBITMAP m_bmpOn = nullptr, m_bmpOff = nullptr, m_bmpOnDisabled = nullptr,
          m_bmpOffDisabled = nullptr;
  BOOL m_bInitialised = FALSE;

 protected:
  void BeforeFirstPicture() override;
};

class UICONTROLS_API CKWBitmapListBase : public CKWPictureListBase {
 public:
  CKWBitmapListBase() : CKWPictureListBase(FALSE) {}
  ~CKWBitmapListBase() override;
  CKWBitmapListBase(const CKWBitmapListBase&) = delete;
  CKWBitmapListBase& operator=(const CKWBitmapListBase&) = delete;

  // The line's own bitmap, or null for the default.
  virtual HBITMAP GetBitmap(int line) {
    (void)line;
    return nullptr;
  }
  void DrawPicture(CKWExtDC& dc, int line, const RECT& item, const RECT& picture,
                   CKWPictureListDrawFlags& flags) override;
  // Borrowed; by number or name loaded through the resource chain and owned.
  void SetDefaultBitmap(HBITMAP bitmap);
  BOOL SetDefaultBitmap(UINT id);
  BOOL SetDefaultBitmap(const char* name);

  int m_nBitmapWidth = 0;
  int m_nBitmapHeight = 0;
  HBITMAP m_pDefaultBitmap = nullptr;
  BOOL m_bOwnDefaultBitmap = FALSE;

 private:
  void FreeDefault();
};

class UICONTROLS_API CKWBitmapList : public CKWToolTipList, public CKWBitmapListBase {
 public:
  CKWBitmapList();
  explicit CKWBitmapList(BOOL alwaysTip);
  static const char* GetRuntimeClassName() { return "CKWBitmapList"; }

  CWnd* GetWindow() override { return this; }
  int GetLineHeight(int line) override;
  void SetLineHeight(int line, UINT height) override;
  void GetLineText(int line, std::string& text) override;
  int AddLine(const char* text) override { return AddString(text); }
  void SetLineData(int line, DWORD_PTR data) override { SetItemData(line, data); }
  DWORD_PTR GetLineData(int line) override { return GetItemData(line); }
  void SetCurLine(int line) override { SetCurSel(line); }
  int GetCurLine() override { return GetCurSel(); }
  void ClearAll() override {
    ResetContent();
    ProcessClearAll();
  }
  void DrawItem(DRAWITEMSTRUCT* item) override { ProcessDrawItem(item); }
  void MeasureItem(MEASUREITEMSTRUCT* item) override { ProcessMeasureItem(item); }
};

namespace pm::uicontrols {
// Owner drawing of a combo box's drop-down lines through its engine.
UICONTROLS_API void OwnerDrawCombo(CComboBox* combo, CKWPictureListBase* engine);
}  // namespace pm::uicontrols

// A combo box whose drop-down lines are drawn by a picture-list engine.
template <class Engine>
class CKWComboLines : public CComboBox, public Engine {
 public:
  using Engine::Engine;
  CWnd* GetWindow() override { return this; }
  int GetLineHeight(int line) override;
  void SetLineHeight(int line, UINT height) override;
  void GetLineText(int line, std::string& text) override { this->GetLBText(line, text); }
  int AddLine(const char* text) override { return this->AddString(text); }
  void SetLineData(int line, DWORD_PTR data) override { this->SetItemData(line, data); }
  DWORD_PTR GetLineData(int line) override { return this->GetItemData(line); }
  void SetCurLine(int line) override { this->SetCurSel(line); }
  int GetCurLine() override { return this->GetCurSel(); }
  void ClearAll() override {
    this->ResetContent();
    this->ProcessClearAll();
  }

 protected:
  int OnCreate() override;
};
extern template class UICONTROLS_API CKWComboLines<CKWPictureListBase>;
extern template class UICONTROLS_API CKWComboLines<CKWBitmapListBase>;

class UICONTROLS_API CKWPictureCombo : public CKWComboLines<CKWPictureListBase> {
 public:
  explicit CKWPictureCombo(BOOL buttonFace = FALSE) : CKWComboLines(buttonFace) {}
  static const char* GetRuntimeClassName() { return "CKWPictureCombo"; }
};

class UICONTROLS_API CKWBitmapCombo : public CKWComboLines<CKWBitmapListBase> {
 public:
  static const char* GetRuntimeClassName() { return "CKWBitmapCombo"; }
};
