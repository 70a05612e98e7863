/*
 * Supplies the helpers that property pages call or hold: list fillers, a colour button, a size box
 * and a font group that edits a working font and two colours. A page binds the group during its
 * data exchange, puts values into the group's public fields and calls Refresh to show them.
 * Notifications then arrive through OnCommand, which changes the working values, renews the
 * preview and reports through the changed callback. The group holds working values only, so the
 * page has to copy them to wherever they are kept.
 */
#include "reports/rptdesigner/ui/page_parts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>
#include <cstring>
#include <string>

#include "platform/gdi/font_enum.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/rptdesigner/core/macros.h"
#include "reports/rptdesigner/core/page_values.h"
#include "reports/rptdesigner/core/template.h"

namespace pm::rptdesigner::ui {

CJXRShownElement::~CJXRShownElement() = default;

// The sheet is cast across to CJXRShownElement, so a sheet class takes part by deriving from that
// interface too. A null sheet also gives -1, because a dynamic cast of a null pointer yields null.
int ShownElementIndex(const CPropertyPage& page) {
  const auto* shown = dynamic_cast<const CJXRShownElement*>(page.GetSheet());
  return shown != nullptr ? shown->GetCurrentIndex() : -1;
}

void MarkTemplateModified() { GetJXRTemplate()->SetSaved(0); }

// --- Lists -------------------------------------------------------------------

namespace {

// Handed to AddFace through the LPARAM. It can live on the caller's stack because the enumeration
// makes its callbacks before it returns.
struct FaceScan {
  CComboBox* list;
};

// With DEFAULT_CHARSET a face is reported once for each character set it supports, so a name
// already in the list is not added again.
int AddFace(const ENUMLOGFONTEX* font, const NEWTEXTMETRICEX*, DWORD, LPARAM data) {
  auto* scan = reinterpret_cast<FaceScan*>(data);
  const LOGFONT& lf = font->elfLogFont;
  // Returning 1 skips just this font; 0 would end the whole enumeration.
  if (lf.lfCharSet == SYMBOL_CHARSET) return 1;
  if (scan->list->FindStringExact(-1, lf.lfFaceName) == CB_ERR)
    scan->list->AddString(lf.lfFaceName);
  return 1;
}

struct TypeScan {
  DWORD type = 0;
};

// Returns 0 to stop at the first font reported, whose type is the answer. When nothing matches,
// this is not called and the type stays 0.
int TakeType(const ENUMLOGFONTEX*, const NEWTEXTMETRICEX*, DWORD type, LPARAM data) {
  reinterpret_cast<TypeScan*>(data)->type = type;
  return 0;
}

}  // namespace

void FillFontNames(HDC dc, CComboBox& list, const CString& face) {
  list.ResetContent();
  // The face name stays empty, which together with DEFAULT_CHARSET asks for the fonts of all names
  // and character sets.
  LOGFONT filter{};
  filter.lfCharSet = DEFAULT_CHARSET;
  FaceScan scan{&list};
  EnumFontFamiliesEx(dc, &filter, &AddFace, reinterpret_cast<LPARAM>(&scan), 0);
  list.SetCurSel(list.FindStringExact(-1, face.c_str()));
}

void FillFontSizes(CComboBox& list, int size) {
  list.ResetContent();
  for (int s : kFontSizes) list.AddString(std::to_string(s).c_str());
  const int at = FontSizeIndex(size);
  list.SetCurSel(at);
  if (at < 0) list.SetText(std::to_string(size));
}

DWORD FontTypeOfFace(const CString& face) {
  LOGFONT filter{};
  filter.lfCharSet = DEFAULT_CHARSET;
  // Copies at most LF_FACESIZE - 1 characters; the zeroed structure supplies the terminator when a
  // longer name is cut.
  std::strncpy(filter.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  TypeScan scan;
  EnumFontFamiliesEx(nullptr, &filter, &TakeType, reinterpret_cast<LPARAM>(&scan), 0);
  return scan.type;
}

void FillChoices(CComboBox& list, std::initializer_list<const char*> texts, int selected) {
  list.ResetContent();
  int data = 0;
  // The item data is set at the index AddString returns, so each text keeps its number wherever
  // the list puts it. Readers should take the value from the item data.
  for (const char* t : texts) list.SetItemData(list.AddString(t), static_cast<DWORD_PTR>(data++));
  // With four entries, 0 to 3 select one, while -1 or 4 leaves the list without a selection.
  list.SetCurSel(selected >= 0 && selected < list.GetCount() ? selected : -1);
}

void FillAlignments(CComboBox& list, int alignment, bool withDefault) {
  if (withDefault) {
    FillChoices(list, {"Left", "Right", "Center", "Default"}, alignment);
  } else {
    FillChoices(list, {"Left", "Right", "Center"}, alignment);
  }
}

void FillMacroList(CListBox& list) {
  list.ResetContent();
  const CJXRMacroTable table;
  for (int i = 0; i < table.GetCount(); ++i) {
    CString text;
    int key = -1;
    table.GetEntry(i, text, key);
    list.SetItemData(list.AddString(text.c_str()), static_cast<DWORD_PTR>(key));
  }
  list.SetCurSel(0);
}

BOOL InsertSelectedMacro(CListBox& list, CEdit& edit) {
  const int at = list.GetCurSel();
  if (at == LB_ERR) return FALSE;
  // The code is looked up by the key in the item data, not by the list position, so the two need
  // not run in the same order.
  const CString code = CJXRMacroTable().GetCode(static_cast<int>(list.GetItemData(at)));
  edit.ReplaceSel(("%" + code + " ").c_str());
  return TRUE;
}

void SetPreviewColors(CWnd& edit, COLORREF text, std::optional<COLORREF> background) {
  QWidget* w = edit.GetWidget();
  if (w == nullptr) return;
  auto q = [](COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); };
  QPalette p = w->palette();
  // Qt keeps separate colours for each group. Setting all three keeps the preview's colours the
  // same when its window is inactive or the edit is disabled.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Text, q(text));
    if (background) p.setColor(group, QPalette::Base, q(*background));
  }
  w->setPalette(p);
  w->update();
}

// --- Colour button -----------------------------------------------------------

void CJXRColorButton::SetColor(COLORREF color) {
  m_color = color;
  Invalidate();
}

// Draws a frame, grey when disabled and black otherwise, and fills the area 3 pixels inside it. A
// 40 by 20 button gets a 34 by 14 colour field.
void CJXRColorButton::DrawItem(DRAWITEMSTRUCT* item) {
  RECT r = item->rcItem;
  HBRUSH frame = CreateSolidBrush((item->itemState & ODS_DISABLED) != 0 ? RGB(128, 128, 128) : 0);
  FrameRect(item->hDC, &r, frame);
  DeleteObject(frame);
  r.left += 3;
  r.top += 3;
  r.right -= 3;
  r.bottom -= 3;
  HBRUSH fill = CreateSolidBrush(m_color);
  FillRect(item->hDC, &r, fill);
  DeleteObject(fill);
}

BOOL CJXRColorButton::OnReflectedCommand(WORD code) {
  if (code != BN_CLICKED) return FALSE;
  pm::platform::ui::ColorRequest request;
  request.owner = GetParent() != nullptr ? GetParent()->m_hWnd : nullptr;
  request.color = m_color;
  request.flags = CC_RGBINIT | CC_FULLOPEN;
  // Shared by all colour buttons for as long as the program runs, so custom colours mixed from one
  // button are offered by the next. They are copied back even when the dialog is cancelled.
  static COLORREF custom[16] = {};
  std::memcpy(request.custom, custom, sizeof custom);
  const bool chosen = pm::platform::ui::ChooseColorDialog(request);
  std::memcpy(custom, request.custom, sizeof custom);
  if (!chosen) return TRUE;
  // The colour has to be set before FALSE lets the click go on, since the parent reads it with
  // GetColor while handling that click.
  SetColor(request.color);
  return FALSE;
}

// --- Size box ----------------------------------------------------------------

QWidget* CJXRSizeBox::MakeWidget(const std::string& text, QWidget* parent) {
  QWidget* w = CComboBox::MakeWidget(text, parent);
  // Otherwise Enter in an editable combo box would add the typed text to the list as a new entry.
  if (auto* c = qobject_cast<QComboBox*>(w)) c->setInsertPolicy(QComboBox::NoInsert);
  return w;
}

LRESULT CJXRSizeBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KILLFOCUS) Notify(CBN_KILLFOCUS);
  return CComboBox::WindowProc(message, wParam, lParam);
}

// --- Font group --------------------------------------------------------------

CJXRFontGroup::CJXRFontGroup(const CJXRFontIds& ids, int previewId, PreviewBackground background,
                             bool typedSizes)
    : m_ids(ids), m_nPreviewId(previewId), m_bkMode(background), m_bTypedSizes(typedSizes) {}

// The group owns the preview font; the edit only uses it.
CJXRFontGroup::~CJXRFontGroup() {
  if (m_hPreviewFont != nullptr) DeleteObject(m_hPreviewFont);
}

void CJXRFontGroup::Bind(CDataExchange* dx) {
  DDX_Control(dx, m_nPreviewId, m_preview);
  DDX_Control(dx, m_ids.face, m_faces);
  DDX_Control(dx, m_ids.size, m_sizes);
  DDX_Control(dx, m_ids.bold, m_styles[0]);
  DDX_Control(dx, m_ids.italic, m_styles[1]);
  DDX_Control(dx, m_ids.underline, m_styles[2]);
  DDX_Control(dx, m_ids.strikeout, m_styles[3]);
  DDX_Control(dx, m_ids.foreground, m_fgButton);
  if (m_ids.background != 0) DDX_Control(dx, m_ids.background, m_bgButton);
}

// Expects m_font and the colours to be set already. Before the window exists it does nothing, so
// the page has to call it again once the controls are bound.
void CJXRFontGroup::Refresh() {
  if (!HasWindow()) return;
  FillFontNames(nullptr, m_faces, m_font.lfFaceName);
  FillFontSizes(m_sizes, m_font.lfHeight);
  if (m_bTypedSizes) m_nFontType = FontTypeOfFace(m_font.lfFaceName);
  RenewPreviewFont();
  m_styles[0].SetCheck(IsBoldWeight(m_font.lfWeight) ? BST_CHECKED : BST_UNCHECKED);
  m_styles[1].SetCheck(m_font.lfItalic != 0 ? BST_CHECKED : BST_UNCHECKED);
  m_styles[2].SetCheck(m_font.lfUnderline != 0 ? BST_CHECKED : BST_UNCHECKED);
  m_styles[3].SetCheck(m_font.lfStrikeOut != 0 ? BST_CHECKED : BST_UNCHECKED);
  PaintPreview();
}

void CJXRFontGroup::RenewPreviewFont() {
  const LOGFONT preview = PreviewFont(m_font);
  HFONT font = CreateFontIndirect(&preview);
  // The edit gets the new font before the old one is deleted, so it never holds the handle of a
  // deleted font.
  m_preview.SetFont(font);
  if (m_hPreviewFont != nullptr) DeleteObject(m_hPreviewFont);
  m_hPreviewFont = font;
}

void CJXRFontGroup::PaintPreview() {
  switch (m_bkMode) {
    case PreviewBackground::None:
      SetPreviewColors(m_preview, m_foreground, std::nullopt);
      break;
    case PreviewBackground::White:
      SetPreviewColors(m_preview, m_foreground, COLORREF{0xFFFFFF});
      break;
    case PreviewBackground::Own:
      SetPreviewColors(m_preview, m_foreground, m_background);
      break;
  }
}

void CJXRFontGroup::UpdateButtons(COLORREF foreground, COLORREF background) {
  if (!HasWindow()) return;
  m_fgButton.EnableWindow(TRUE);
  m_fgButton.SetColor(foreground);
  if (m_ids.background != 0) {
    m_bgButton.EnableWindow(TRUE);
    m_bgButton.SetColor(background);
  }
}

void CJXRFontGroup::FontChanged() {
  RenewPreviewFont();
  m_preview.Invalidate();
  if (changed) changed(kFont);
}

void CJXRFontGroup::OnFace() {
  const int at = m_faces.GetCurSel();
  if (at == CB_ERR) return;
  std::string face;
  m_faces.GetLBText(at, face);
  // Clearing the whole array removes the rest of a longer old name and leaves a terminator behind
  // the copied one.
  std::memset(m_font.lfFaceName, 0, LF_FACESIZE);
  std::strncpy(m_font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  if (m_bTypedSizes) {
    m_nFontType = FontTypeOfFace(face);
    // The new face may not go with the size in the box. In that case the size falls back to
    // kFallbackFontSize, and the list is refilled to show it.
    if (FaceChoiceResetsSize(m_nFontType, m_sizes.GetText())) {
      m_font.lfHeight = kFallbackFontSize;
      FillFontSizes(m_sizes, kFallbackFontSize);
    }
  }
  FontChanged();
}

void CJXRFontGroup::OnSizeChosen() {
  const int at = m_sizes.GetCurSel();
  if (at == CB_ERR) return;
  std::string text;
  m_sizes.GetLBText(at, text);
  m_font.lfHeight = std::atoi(text.c_str());
  FontChanged();
}

// Runs whenever the box loses the focus, even if nothing was typed. TypedFontSize settles the
// value from the text, the font type and the current size, and the box is then rewritten so that
// it shows the size really used.
void CJXRFontGroup::OnSizeTyped() {
  m_nFontType = FontTypeOfFace(m_font.lfFaceName);
  const int size = TypedFontSize(m_sizes.GetText(), m_nFontType, m_font.lfHeight);
  m_font.lfHeight = size;
  FillFontSizes(m_sizes, size);
  m_sizes.SetText(std::to_string(size));
  FontChanged();
}

void CJXRFontGroup::OnStyle(int which) {
  const bool on = m_styles[which].GetCheck() == BST_CHECKED;
  switch (which) {
    case 0:
      m_font.lfWeight = WeightOf(on);
      break;
    case 1:
      m_font.lfItalic = on ? 1 : 0;
      break;
    case 2:
      m_font.lfUnderline = on ? 1 : 0;
      break;
    default:
      m_font.lfStrikeOut = on ? 1 : 0;
      break;
  }
  FontChanged();
}

// Codes that need no action still return TRUE when the id belongs to the group, so the page does
// not look at them further.
BOOL CJXRFontGroup::OnCommand(UINT id, WORD code) {
  const int i = static_cast<int>(id);
  if (i == m_ids.face) {
    if (code == CBN_SELCHANGE) OnFace();
    return TRUE;
  }
  if (i == m_ids.size) {
    if (code == CBN_SELCHANGE) OnSizeChosen();
    if (code == CBN_KILLFOCUS && m_bTypedSizes) OnSizeTyped();
    return TRUE;
  }
  const int styles[] = {m_ids.bold, m_ids.italic, m_ids.underline, m_ids.strikeout};
  for (int s = 0; s < 4; ++s) {
    if (i == styles[s]) {
      if (code == BN_CLICKED) OnStyle(s);
      return TRUE;
    }
  }
  // Without a background button the id is 0, and the extra test keeps a notification with id 0
  // from being taken for it.
  if (i == m_ids.foreground || (m_ids.background != 0 && i == m_ids.background)) {
    if (code != BN_CLICKED) return TRUE;
    const bool fg = i == m_ids.foreground;
    (fg ? m_foreground : m_background) = (fg ? m_fgButton : m_bgButton).GetColor();
    PaintPreview();
    if (changed) changed(fg ? kForeground : kBackground);
    return TRUE;
  }
  return FALSE;
}

}  // namespace pm::rptdesigner::ui
