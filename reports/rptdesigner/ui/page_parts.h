#pragma once
// What the designer's element and preference pages share, as parts they
// hold (each page derives from the property page class directly): the font
// group with its preview, the colour buttons, the lists of alignments,
// layouts and macros, the preview's colours and the update of the page's
// controls.
#include <functional>
#include <initializer_list>
#include <optional>

#include "platform/core/collections.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_propsheet.h"

namespace pm::rptdesigner::ui {

// The sheet that shows an element's pages tells them which element that is
// (the index the Report Layout list is redisplayed for).
class CJXRShownElement {
 public:
  virtual ~CJXRShownElement();
  virtual int GetCurrentIndex() const = 0;
};
// The index the page's sheet shows; -1 when its sheet tells none.
int ShownElementIndex(const CPropertyPage& page);
// Marks the open template modified.
void MarkTemplateModified();

// The face names of the screen's fonts (symbol fonts left out), sorted by
// the list, with the face selected (none when it is missing).
void FillFontNames(HDC dc, CComboBox& list, const CString& face);
// The 21 sizes; the size selected, or written into the edit part when it is
// not one of them.
void FillFontSizes(CComboBox& list, int size);
// The font type bits the font enumeration reports for the face (0: none).
DWORD FontTypeOfFace(const CString& face);
// Empties the list and adds the texts with item data 0, 1, ...; selects the
// entry at `selected`.
void FillChoices(CComboBox& list, std::initializer_list<const char*> texts, int selected);
// "Left", "Right", "Center" (and "Default" for column headers).
void FillAlignments(CComboBox& list, int alignment, bool withDefault = false);
// The 15 macros (display text, item data the key), the first selected.
void FillMacroList(CListBox& list);
// "Add Macro": "%" + code + " " in place of the edit's selection; FALSE
// when no macro is selected.
BOOL InsertSelectedMacro(CListBox& list, CEdit& edit);
// The preview edit's text colour and, when given, its background.
void SetPreviewColors(CWnd& edit, COLORREF text, std::optional<COLORREF> background);

// A button that shows a colour and lets the user pick another: a click
// opens the colour dialog; a colour chosen there becomes the button's and
// the click goes on to the parent (which reads GetColor), a cancelled
// dialog keeps it from the parent.
class CJXRColorButton : public CButton {
 public:
  void SetColor(COLORREF color);
  COLORREF GetColor() const { return m_color; }
  void DrawItem(DRAWITEMSTRUCT* item) override;
  BOOL OnReflectedCommand(WORD code) override;

 private:
  COLORREF m_color = 0;
};

// The size box: a drop-down whose typed text is not added to the list, and
// which tells its parent CBN_KILLFOCUS when it loses the focus.
inline constexpr WORD CBN_KILLFOCUS = 4;
class CJXRSizeBox : public CComboBox {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;
};

// The controls of a font group and its colour buttons.
struct CJXRFontIds {
  int face, size, bold, italic, underline, strikeout;
  int foreground;  // the text colour button
  int background;  // 0: none
};
inline constexpr CJXRFontIds kDocumentFontIds{3410, 3426, 3370, 3371, 3372, 3373, 1102, 0};
inline constexpr CJXRFontIds kBlockFontIds{3410, 3426, 3370, 3371, 3372, 3373, 1102, 1103};
inline constexpr CJXRFontIds kColumnHeaderFontIds{1082, 1083, 1084, 1085, 1086, 1087, 1094, 1095};
inline constexpr CJXRFontIds kColumnCellFontIds{1088, 1089, 1090, 1091, 1092, 1093, 1070, 1069};

// How the preview edit is painted: the text colour only, on white, or on
// the page's background colour.
enum class PreviewBackground { None, White, Own };

// A font group: face list, size box, the four styles, the colour buttons
// and the preview edit, over the page's working font and colours.
class CJXRFontGroup {
 public:
  enum Change { kFont, kForeground, kBackground };

  CJXRFontGroup(const CJXRFontIds& ids, int previewId, PreviewBackground background,
                bool typedSizes);
  ~CJXRFontGroup();
  CJXRFontGroup(const CJXRFontGroup&) = delete;
  CJXRFontGroup& operator=(const CJXRFontGroup&) = delete;

  void Bind(CDataExchange* dx);
  // Fills the lists from the working font, sets the styles, renews the
  // preview font and paints the preview.
  void Refresh();
  // A notification of one of the group's controls; TRUE when it was one.
  // After a change the page is told through `changed`.
  BOOL OnCommand(UINT id, WORD code);
  // The colour buttons' update: enabled, showing the colours given.
  void UpdateButtons(COLORREF foreground, COLORREF background);
  void PaintPreview();
  BOOL HasWindow() const { return m_preview.m_hWnd != nullptr; }

  LOGFONT m_font{};
  COLORREF m_foreground = 0;
  COLORREF m_background = 0xFFFFFF;
  DWORD m_nFontType = 0;
  std::function<void(Change)> changed;
  CEdit m_preview;
  CComboBox m_faces;
  CJXRSizeBox m_sizes;
  CButton m_styles[4];
  CJXRColorButton m_fgButton;
  CJXRColorButton m_bgButton;

 private:
  void RenewPreviewFont();
  void FontChanged();
  void OnFace();
  void OnSizeChosen();
  void OnSizeTyped();
  void OnStyle(int which);

  CJXRFontIds m_ids;
  int m_nPreviewId;
  PreviewBackground m_bkMode;
  bool m_bTypedSizes;
  HFONT m_hPreviewFont = nullptr;
};

}  // namespace pm::rptdesigner::ui
