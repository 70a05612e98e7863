/*
 * Lets the user choose a font for a diagram object, shows it in a sample and writes it back to the
 * object. LoadObject takes the font from the wrapper, fills the lists by font enumeration and
 * hands over to OnFaceSelected; from then on the list and check box handlers update the members
 * and end in UpdateSample, which rebuilds m_lf and the sample font. StoreObject passes m_lf and
 * the point size back and applies the scope boxes. The handlers for the lists share m_bBusy, which
 * must be set while code changes a list or its text, or they would run one another. The variants
 * differ in the wording and visibility of the scope boxes.
 */
#include "modelstudio/proppages/font_pages.h"

#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "modelstudio/gridcells/paint_helpers.h"
#include "modelstudio/propframework/core/graphical_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "modelstudio/proppages/page_controls.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/font_enum.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "uikits/uicontrols/kw_syscolors.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using Page = CXVNameFontPropPage;
using pm::gridcells::FillSolid;
using pm::proppages::IsChecked;

namespace {

// Bits of itemAction in an owner-draw request: the selection changed, or the focus changed.
constexpr UINT kOdaSelect = 0x2, kOdaFocus = 0x4;
constexpr UINT kTrueTypeMark = 13053;
constexpr UINT kPrinterMark = 13054;

// The control is dereferenced unchecked, so the id must belong to a combo box that exists on the
// page.
CComboBox& Combo(CWnd& page, int id) { return *static_cast<CComboBox*>(page.GetDlgItem(id)); }

// True when the raster bit stands alone among the three type bits: 1 is a plain bitmap font, while
// 3 (raster and device) and 4 (TrueType) are not.
bool PureRaster(DWORD type) { return (type & 7) == RASTER_FONTTYPE; }

// The result is always positive: 96 stands in when there is no device context or it reports
// nothing usable.
int ScreenPixelsPerInch() {
  HDC screen = CreateCompatibleDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr) DeleteDC(screen);
  return dpi > 0 ? dpi : 96;
}

// Rounding multiplication and division, as the platform's MulDiv.
int MulDivRounded(int a, int b, int c) {
  // Like MulDiv, a zero divisor gives -1 instead of a division fault.
  if (c == 0) return -1;
  const long long product = static_cast<long long>(a) * b;
  const long long half = (c < 0 ? -c : c) / 2;
  // Integer division cuts towards zero, so half the divisor is first added away from zero. For 8
  // points at 96 dpi: 8 * 96 = 768, plus 36 is 804, divided by 72 gives 11, where 768 / 72 alone
  // would give 10.
  const long long rounded = product >= 0 ? (product + half) / c : (product - half) / c;
  return static_cast<int>(rounded);
}

// A failed lookup gives an empty string, so callers can compare or draw the result without a check
// of their own.
std::string ItemText(const CComboBox& combo, int index) {
  std::string text;
  return combo.GetLBText(index, text) == CB_ERR ? std::string() : text;
}

}  // namespace

// --- the font name list ---

void CFontCombo::DrawItem(DRAWITEMSTRUCT* item) {
  // An item id of -1 means that the list has no item to draw.
  if (item == nullptr || static_cast<int>(item->itemID) < 0) return;
  HDC dc = item->hDC;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  // DrawFocusRect inverts pixels, so a second call removes the rectangle. A focus change therefore
  // draws it whether focus comes or goes, while a full redraw, which has just painted over the old
  // one, draws it only if the item has the focus.
  const bool focus = (item->itemAction & kOdaFocus) != 0 ||
                     ((item->itemAction & ODA_DRAWENTIRE) != 0 && (item->itemState & ODS_FOCUS));
  if ((item->itemAction & (ODA_DRAWENTIRE | kOdaSelect)) != 0) {
    const COLORREF back = pm::uicontrols::KWSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    FillSolid(dc, item->rcItem, back);
    const COLORREF text = SetTextColor(dc, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
    const COLORREF bk = SetBkColor(dc, back);
    // The width of the TrueType mark sets the text column for all rows, with or without a mark, so
    // that the names line up. With the fallback of 14 a name starts 14 + 7 = 21 pixels from the
    // left edge.
    int markWidth = 14;
    if (HBITMAP trueType = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(kTrueTypeMark))) {
      BITMAP info{};
      GetObject(trueType, sizeof info, &info);
      markWidth = info.bmWidth;
      DeleteObject(trueType);
    }
    const auto* data = reinterpret_cast<const CItemData*>(item->itemData);
    const DWORD type = data != nullptr ? data->m_dwType : 0;
    // TrueType is tested first, so a font with both bits (6) gets the TrueType mark; a font with
    // neither gets none but keeps the indent.
    const UINT mark = (type & TRUETYPE_FONTTYPE) != 0 ? kTrueTypeMark
                      : (type & DEVICE_FONTTYPE) != 0 ? kPrinterMark
                                                      : 0;
    if (mark != 0) {
      HBITMAP picture = nullptr;
      if (selected) {
        // The mark's white takes the highlight colour, and the mark is ORed on.
        const COLORMAP map{RGB(255, 255, 255), back};
        picture = CreateMappedBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(mark), 0, &map, 1);
      } else {
        picture = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(mark));
      }
      if (picture != nullptr) {
        BITMAP info{};
        GetObject(picture, sizeof info, &info);
        const int height = item->rcItem.bottom - item->rcItem.top;
        pm::gridcells::BlitBitmap(dc, picture, item->rcItem.left,
                                  item->rcItem.top + (height - info.bmHeight) / 2,
                                  selected ? SRCPAINT : SRCCOPY);
        DeleteObject(picture);
      }
    }
    const std::string name = ItemText(*this, static_cast<int>(item->itemID));
    TextOut(dc, item->rcItem.left + markWidth + markWidth / 2, item->rcItem.top, name.c_str(),
            static_cast<int>(name.size()));
    // The device context belongs to the caller, so its colours are put back.
    SetBkColor(dc, bk);
    SetTextColor(dc, text);
  }
  if (focus) DrawFocusRect(dc, &item->rcItem);
}

// --- the sample ---

BOOL CFontSampleWnd::Create(const RECT& rect, CWnd* parent, UINT id) {
  QWidget* parentWidget = parent != nullptr ? parent->GetWidget() : nullptr;
  if (parentWidget == nullptr) return FALSE;
  // The parent widget owns the new one, as usual in Qt, so the code here never deletes it.
  auto* widget = new QWidget(parentWidget);
  widget->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  if (!Attach(widget)) return FALSE;
  SetDlgCtrlID(static_cast<int>(id));
  widget->show();
  return TRUE;
}

void CFontSampleWnd::OnPaint() {
  CPaintDC paint(this);
  RECT client{};
  GetClientRect(&client);
  FillSolid(paint, client, pm::uicontrols::KWSysColor(COLOR_BTNFACE));
  // The font handle is borrowed from the page. Until UpdateSample has set one, just the background
  // is painted.
  if (m_hFont != nullptr) {
    pm::proppages::DrawFontSample(paint, client, m_hFont,
                                  pm::uicontrols::KWSysColor(COLOR_WINDOWTEXT));
  }
}

namespace pm::proppages {

void DrawFontSample(HDC dc, const RECT& rect, HFONT font, COLORREF textColor) {
  const std::string text = LoadMsgStr(kStrAaBbYyZz);
  HGDIOBJ before = SelectObject(dc, font);
  const COLORREF color = SetTextColor(dc, textColor);
  const int mode = SetBkMode(dc, TRANSPARENT);
  SIZE extent{};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  const int width = rect.right - rect.left;
  const int x =
      extent.cx >= 1 && extent.cx < width ? rect.left + (width - extent.cx) / 2 : rect.left;
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  const int height = rect.bottom - rect.top;
  // Ascent less internal leading approximates the height of a capital, and that height is centred.
  // In a rectangle from 0 to 40 with ascent 16 and leading 3, the capital is 13 high, (40 - 13) /
  // 2 is 13, the baseline lies at 27 and the text cell starts at 27 - 16 = 11. For a font taller
  // than the rectangle the half becomes negative, and the minimum holds the baseline at the
  // bottom.
  const int baseline =
      std::min<int>(rect.bottom, rect.bottom - (height - (tm.tmAscent - tm.tmInternalLeading)) / 2);
  ExtTextOut(dc, x, baseline - tm.tmAscent, ETO_CLIPPED, &rect, text.c_str(),
             static_cast<UINT>(text.size()), nullptr);
  SetBkMode(dc, mode);
  SetTextColor(dc, color);
  // The old font must go back into the device context, since a font should not be deleted while it
  // is still selected there.
  SelectObject(dc, before);
}

// Bold and slant can be synthesised from a lighter or upright face, so a face offers more than it
// contains. Flags 64 (regular) give all four styles, 32 gives Bold and Bold Italic, 1 gives Italic
// and Bold Italic, and 0 gives an empty list.
std::vector<int> OfferedStyles(int flags) {
  const bool regular = (flags & Page::kRegular) != 0;
  const bool bold = (flags & Page::kBold) != 0 || regular;
  const bool italic = (flags & Page::kItalic) != 0 || regular;
  const bool boldItalic =
      ((flags & Page::kBold) != 0 && (flags & Page::kItalic) != 0) || bold || italic;
  std::vector<int> offered;
  if (regular) offered.push_back(Page::kRegular);
  if (bold) offered.push_back(Page::kBold);
  if (italic) offered.push_back(Page::kItalic);
  if (boldItalic) offered.push_back(Page::kBoldItalic);
  return offered;
}

std::unique_ptr<CXVBasePropertyPage> MakeFontPage(UINT captionId, UINT extra) {
  // The caption is tested before the extra number, so the ruler gets its page whatever extra
  // holds.
  if (captionId == 16127) return std::make_unique<CRulerTextFontPropPage>(captionId, extra);
  switch (extra) {
    case 0:
      return std::make_unique<CXVActivityFontPropPage>(captionId);
    case kNodeTreeFontExtra:
      return std::make_unique<CNodeTreeFontPropPage>(captionId);
    case 11043:
      return std::make_unique<CXVArrowFontPropPage>(captionId);
    case 14285:
      return std::make_unique<CXVTextFontPropPage>(captionId);
    default:
      // The page table's extra number is the string of the kind's name.
      return std::make_unique<CXVOthrActivityFontPropPage>(
          captionId, pm::uiresources::StringIdOfNumber(extra));
  }
}

}  // namespace pm::proppages

// --- the page ---

CXVNameFontPropPage::CXVNameFontPropPage(UINT captionId) : CXVBasePropertyPage(0, IDD, captionId) {}

CXVNameFontPropPage::~CXVNameFontPropPage() {
  // The page owns the sample font; m_sample just keeps a copy of the handle.
  if (m_hSampleFont != nullptr) DeleteObject(m_hSampleFont);
}

void CXVNameFontPropPage::DoDataExchange(CDataExchange* dx) {
  // Weight, slant and character set are not exchanged here. The style and script handlers keep
  // them in m_nWeight, m_bItalic and m_nCharSet, so UpdateData neither reads nor overwrites them.
  CXVBasePropertyPage::DoDataExchange(dx);
  DDX_Check(dx, IDC_STRIKEOUT, m_bStrikeout);
  DDX_Check(dx, IDC_UNDERLINE, m_bUnderline);
  DDX_Text(dx, IDC_FONT_NAME, m_strFaceName);
  DDV_MaxChars(dx, m_strFaceName, 32);
  DDX_Text(dx, IDC_SIZE, m_nSize);
}

BOOL CXVNameFontPropPage::OnInitDialog() {
  // The filling of the lists and the handlers work through m_fontNames, so a page that cannot
  // attach it ends the whole sheet as cancelled.
  if (!m_fontNames.SubclassDlgItem(IDC_FONT_NAME, this)) {
    if (CXVPropertySheet* sheet = GetSheet()) sheet->EndDialog(IDCANCEL);
    return FALSE;
  }
  // The sample is painted by a window of its own in the place of the
  // invisible sample area.
  if (CWnd* area = GetDlgItem(IDC_SAMPLE)) {
    RECT r{};
    area->GetWindowRect(&r);
    ScreenToClient(&r);
    m_sample.Create(r, this, 0);
  }
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  SetNameControl(GetDlgItem(IDC_NAME));
  return CXVBasePropertyPage::OnInitDialog();
}

void CXVNameFontPropPage::LoadObject(XVBaseWrapper* wrapper) {
  // Keeps the list handlers quiet until the lists and members agree.
  m_bBusy = true;
  CComboBox& sizes = Combo(*this, IDC_SIZE);
  sizes.ResetContent();
  Combo(*this, IDC_STYLE).ResetContent();
  Combo(*this, IDC_SCRIPT).ResetContent();
  const std::string pieces = LoadMsgStr(kStrFontSizes);
  size_t start = 0;
  // Splits the text at commas: "8,9,10" gives three entries. A comma at the very end adds nothing,
  // while two in a row add an empty entry.
  while (start < pieces.size()) {
    const size_t comma = pieces.find(',', start);
    const std::string piece =
        pieces.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!piece.empty() || comma != std::string::npos) sizes.AddString(piece.c_str());
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  auto* font = dynamic_cast<XVBaseFontProp*>(wrapper);
  // For a wrapper without a font the members keep their previous values and the lists are still
  // filled.
  if (font != nullptr) {
    XVFontValue value;
    font->GetFont(value);
    value.GetLogFont(&m_lf);
    m_bUnderline = m_lf.lfUnderline != 0 ? 1 : 0;
    m_bStrikeout = m_lf.lfStrikeOut != 0 ? 1 : 0;
    value.GetFaceName(m_strFaceName);
    m_nSize = value.GetPointSize();
    // Weight, slant and character set are kept apart from m_lf because OnFaceSelected and
    // UpdateSample overwrite m_lf with the enumerated font of the chosen face.
    m_nWeight = m_lf.lfWeight;
    m_bItalic = m_lf.lfItalic;
    m_nCharSet = m_lf.lfCharSet;
  }
  FillFontNames();
  const int face = m_fontNames.FindStringExact(-1, m_strFaceName.c_str());
  // A face that is not in the list falls back to the first entry.
  m_fontNames.SetCurSel(face >= 0 ? face : 0);
  char size[16];
  std::snprintf(size, sizeof size, "%d", m_nSize);
  // A size outside the list gives -1, which clears the selection and the field. UpdateData must
  // therefore come later, to write the number into the field.
  sizes.SetCurSel(sizes.FindStringExact(-1, size));
  FillScripts();
  UpdateData(FALSE);
  // This has to precede OnFaceSelected, which returns at once while the flag is set. That call
  // fills the style list and makes the first sample.
  m_bBusy = false;
  OnFaceSelected();
  if (dynamic_cast<XVBaseChangeAllFontProp*>(wrapper) == nullptr) {
    pm::proppages::ShowItems(*this, {IDC_IN_MODEL}, false);
  }
}

namespace {

// The enumeration callback gets a single parameter, so the list and the owner of its item data
// travel together.
struct NameFill {
  CFontCombo* list;
  std::vector<std::unique_ptr<CItemData>>* data;
};

int AddFace(const ENUMLOGFONTEX* font, const NEWTEXTMETRICEX*, DWORD type, LPARAM param) {
  auto* fill = reinterpret_cast<NameFill*>(param);
  // Returning 1 continues the enumeration; a skipped font must not end it.
  if (PureRaster(type)) return 1;
  const char* face = font->elfLogFont.lfFaceName;
  // With the default character set a face is reported once for each script it supports. The first
  // report is kept and the later ones are dropped.
  for (int i = 0; i < fill->list->GetCount(); ++i) {
    if (ItemText(*fill->list, i) == face) return 1;
  }
  const int index = fill->list->AddString(face);
  if (index < 0) return 1;
  fill->data->push_back(std::make_unique<CItemData>(font->elfLogFont, type));
  // The list holds a plain pointer to an object owned by the vector. The object lives on the heap,
  // so growth of the vector does not move it. The index comes from AddString because a sorted list
  // may insert anywhere.
  fill->list->SetItemData(index, reinterpret_cast<DWORD_PTR>(fill->data->back().get()));
  return 1;
}

int AddScript(const ENUMLOGFONTEX* font, const NEWTEXTMETRICEX*, DWORD type, LPARAM param) {
  auto* list = reinterpret_cast<CComboBox*>(param);
  if (PureRaster(type)) return 1;
  if (list->FindStringExact(-1, font->elfScript) >= 0) return 1;
  const int index = list->AddString(font->elfScript);
  // The character set travels as item data, and FillScripts and OnScriptSelected read it back from
  // there.
  if (index >= 0) list->SetItemData(index, font->elfLogFont.lfCharSet);
  return 1;
}

int AddStyleFlags(const ENUMLOGFONTEX* font, const NEWTEXTMETRICEX* metrics, DWORD type,
                  LPARAM param) {
  int& flags = *reinterpret_cast<int*>(param);
  // The extended metrics flags are meaningful for TrueType fonts; others are judged by weight and
  // slant of the logical font. A TrueType bold italic sets 1 and 32, together 33, the same value
  // as kBoldItalic. The flags of all reported fonts accumulate.
  if ((type & TRUETYPE_FONTTYPE) != 0) {
    const DWORD ntm = metrics->ntmTm.ntmFlags;
    if ((ntm & (NTM_ITALIC | NTM_BOLD)) == 0) flags |= Page::kRegular;
    if ((ntm & NTM_ITALIC) != 0) flags |= Page::kItalic;
    if ((ntm & NTM_BOLD) != 0) flags |= Page::kBold;
  } else if (font->elfLogFont.lfWeight >= FW_BOLD) {
    flags |= font->elfLogFont.lfItalic ? Page::kBoldItalic : Page::kBold;
  } else {
    flags |= font->elfLogFont.lfItalic ? Page::kItalic : Page::kRegular;
  }
  return 1;
}

}  // namespace

void CXVNameFontPropPage::FillFontNames() {
  // The list is emptied before the data is freed, so that no entry is left pointing at a deleted
  // object.
  m_fontNames.ResetContent();
  m_itemData.clear();
  LOGFONT filter{};
  filter.lfCharSet = DEFAULT_CHARSET;
  NameFill fill{&m_fontNames, &m_itemData};
  EnumFontFamiliesEx(nullptr, &filter, &AddFace, reinterpret_cast<LPARAM>(&fill), 0);
}

void CXVNameFontPropPage::FillScripts() {
  CComboBox& scripts = Combo(*this, IDC_SCRIPT);
  scripts.ResetContent();
  LOGFONT filter{};
  const std::string face = m_fontNames.GetText();
  // The filter starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name stays
  // terminated even when it is cut.
  std::strncpy(filter.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  filter.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesEx(nullptr, &filter, &AddScript, reinterpret_cast<LPARAM>(&scripts), 0);
  int chosen = -1;
  // The user's script comes first, then that of the face's enumerated font, then the first entry.
  // A Greek choice (161) thus survives a change to another face that has Greek. The outcome goes
  // to both copies of the character set; with an empty list both stay as they were.
  for (BYTE wanted : {m_nCharSet, m_lf.lfCharSet}) {
    for (int i = 0; i < scripts.GetCount() && chosen < 0; ++i) {
      if (static_cast<BYTE>(scripts.GetItemData(i)) == wanted) chosen = i;
    }
    if (chosen >= 0) break;
  }
  if (chosen < 0 && scripts.GetCount() > 0) chosen = 0;
  scripts.SetCurSel(chosen);
  if (chosen >= 0) m_nCharSet = m_lf.lfCharSet = static_cast<BYTE>(scripts.GetItemData(chosen));
}

void CXVNameFontPropPage::FillStyles() {
  static const struct {
    int data;
    const char* text;
  } kStyles[] = {
      {kBoldItalic, "Bold Italic"}, {kItalic, "Italic"}, {kBold, "Bold"}, {kRegular, "Regular"}};
  m_nStyleFlags = 0;
  CComboBox& styles = Combo(*this, IDC_STYLE);
  styles.ResetContent();
  LOGFONT filter{};
  const std::string face = m_fontNames.GetText();
  std::strncpy(filter.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  // The styles are enumerated for the current script, so FillScripts must have run before.
  filter.lfCharSet = m_nCharSet;
  EnumFontFamiliesEx(nullptr, &filter, &AddStyleFlags, reinterpret_cast<LPARAM>(&m_nStyleFlags), 0);
  const std::vector<int> offered = pm::proppages::OfferedStyles(m_nStyleFlags);
  // Each style is inserted at the top, so the table stands in reverse: a face with all four shows
  // Regular, Bold, Italic, Bold Italic.
  for (const auto& style : kStyles) {
    if (std::find(offered.begin(), offered.end(), style.data) == offered.end()) continue;
    const int existing = styles.FindStringExact(-1, style.text);
    if (existing >= 0) styles.DeleteString(static_cast<UINT>(existing));
    styles.InsertString(0, style.text);
    styles.SetItemData(0, static_cast<DWORD_PTR>(style.data));
  }
  // Weights from 600 up count as bold, so a semibold font is shown as Bold or Bold Italic.
  const bool heavy = m_lf.lfWeight >= 600;
  const int wanted =
      heavy ? (m_lf.lfItalic ? kBoldItalic : kBold) : (m_lf.lfItalic ? kItalic : kRegular);
  int chosen = -1;
  for (int i = 0; i < styles.GetCount() && chosen < 0; ++i) {
    // An entry matches when it contains all the wanted bits. Bold (32) in a list of just Italic
    // (1) and Bold Italic (33) picks Bold Italic, since 33 & 32 is 32. Regular (64) finds nothing
    // there, and the list stays without a selection.
    if ((static_cast<int>(styles.GetItemData(i)) & wanted) == wanted) chosen = i;
  }
  styles.SetCurSel(chosen);
}

void CXVNameFontPropPage::UpdateSample() {
  const int selected = m_fontNames.GetCurSel();
  // Without a selected face the old sample stays and no change is reported.
  if (selected < 0) return;
  if (const auto* data = reinterpret_cast<const CItemData*>(m_fontNames.GetItemData(selected))) {
    // Starts from the enumerated font, so that fields the page does not offer fit the face; the
    // user's choices are then laid over it.
    m_lf = data->m_lf;
  }
  // m_sample still holds this handle until SetSampleFont below, so nothing in between may paint.
  if (m_hSampleFont != nullptr) DeleteObject(m_hSampleFont);
  m_hSampleFont = nullptr;
  // A negative height asks for the character height without internal leading. At 96 dpi, 12 points
  // give -16.
  m_lf.lfHeight = -MulDivRounded(m_nSize, ScreenPixelsPerInch(), 72);
  m_lf.lfStrikeOut = m_bStrikeout ? 1 : 0;
  m_lf.lfUnderline = m_bUnderline ? 1 : 0;
  // Clearing the field first leaves a terminator after the copy and no rest of a longer old name.
  std::memset(m_lf.lfFaceName, 0, LF_FACESIZE);
  std::strncpy(m_lf.lfFaceName, m_strFaceName.c_str(), LF_FACESIZE - 1);
  // Zero lets the system choose the natural width for the height, instead of the enumerated one.
  m_lf.lfWidth = 0;
  m_lf.lfWeight = m_nWeight;
  m_lf.lfItalic = m_bItalic;
  m_lf.lfCharSet = m_nCharSet;
  m_hSampleFont = CreateFontIndirect(&m_lf);
  m_sample.SetSampleFont(m_hSampleFont);
  if (m_sample.m_hWnd != nullptr) m_sample.Invalidate();
  char size[16];
  std::snprintf(size, sizeof size, "%d", m_nSize);
  CComboBox& sizes = Combo(*this, IDC_SIZE);
  const int entry = sizes.FindStringExact(-1, size);
  if (entry >= 0 && sizes.GetCurSel() != entry) {
    // The former value is restored rather than false, so a caller that is already busy stays so.
    const bool busy = std::exchange(m_bBusy, true);
    sizes.SetCurSel(entry);
    m_bBusy = busy;
  }
  // Every completed rebuild ends here, including the one that LoadObject starts.
  OnDataChanged();
}

void CXVNameFontPropPage::OnFaceSelected() {
  if (m_bBusy) return;
  const int selected = m_fontNames.GetCurSel();
  if (selected < 0) return;
  m_bBusy = true;
  // When the selection message arrives, the edit field may still show the old face. FillScripts,
  // FillStyles and UpdateData read that field, so it is set first; the flag above keeps
  // OnFaceTyped from reacting.
  m_fontNames.SetText(ItemText(m_fontNames, selected));
  if (const auto* data = reinterpret_cast<const CItemData*>(m_fontNames.GetItemData(selected))) {
    m_lf = data->m_lf;
  }
  // FillStyles takes the wanted style from m_lf, which has just been replaced, so the user's
  // weight and slant must go back in before it runs.
  m_lf.lfWeight = m_nWeight;
  m_lf.lfItalic = m_bItalic;
  FillScripts();
  FillStyles();
  // Brings the new face name into m_strFaceName, from which UpdateSample builds the font.
  UpdateData(TRUE);
  m_bBusy = false;
  UpdateSample();
}

void CXVNameFontPropPage::OnFaceTyped() {
  if (m_bBusy) return;
  const std::string typed = m_fontNames.GetText();
  for (int i = 0; i < m_fontNames.GetCount(); ++i) {
    // Partly typed names match nothing and leave the sample at the last face; the comparison is
    // case sensitive.
    if (ItemText(m_fontNames, i) != typed) continue;
    m_bBusy = true;
    m_fontNames.SetCurSel(i);
    m_fontNames.SetText(typed);
    m_bBusy = false;
    OnFaceSelected();
    return;
  }
}

void CXVNameFontPropPage::OnStyleSelected() {
  if (m_bBusy) return;
  CComboBox& styles = Combo(*this, IDC_STYLE);
  const int selected = styles.GetCurSel();
  if (selected < 0) return;
  const int data = static_cast<int>(styles.GetItemData(selected));
  // Bold Italic (33) contains both bits and sets both members; Regular (64) contains neither and
  // gives normal weight, upright.
  m_nWeight = (data & kBold) != 0 ? FW_BOLD : FW_NORMAL;
  m_bItalic = (data & kItalic) != 0 ? 1 : 0;
  UpdateData(TRUE);
  UpdateSample();
}

void CXVNameFontPropPage::OnScriptSelected() {
  if (m_bBusy) return;
  CComboBox& scripts = Combo(*this, IDC_SCRIPT);
  const int selected = scripts.GetCurSel();
  if (selected < 0) return;
  // m_nCharSet is the copy that lasts: UpdateSample reloads m_lf and then takes the character set
  // from it.
  m_nCharSet = m_lf.lfCharSet = static_cast<BYTE>(scripts.GetItemData(selected));
  UpdateData(TRUE);
  UpdateSample();
}

void CXVNameFontPropPage::OnSizeSelected() {
  if (m_bBusy) return;
  CComboBox& sizes = Combo(*this, IDC_SIZE);
  const int selected = sizes.GetCurSel();
  if (selected < 0) return;
  m_bBusy = true;
  // As with the face, the field is set before UpdateData reads the size from it, and the flag
  // keeps OnSizeTyped from running in between.
  sizes.SetText(ItemText(sizes, selected));
  m_bBusy = false;
  UpdateData(TRUE);
  UpdateSample();
}

void CXVNameFontPropPage::OnSizeTyped() {
  if (m_bBusy) return;
  // A text that is not a whole number is refused and the old size stays.
  UpdateData(TRUE);
  UpdateSample();
}

void CXVNameFontPropPage::OnEffect() {
  UpdateData(TRUE);
  UpdateSample();
}

// A scope box does not alter the font, so the sample is not rebuilt.
void CXVNameFontPropPage::OnScope(UINT) { OnDataChanged(); }

BOOL CXVNameFontPropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  auto* font = dynamic_cast<XVBaseFontProp*>(wrapper);
  // An object without a font property is refused before anything is changed.
  if (font == nullptr) return FALSE;
  g_chgscope = IsChecked(*this, IDC_IN_DIAGRAM) ? 1 : 0;
  font->SetChangeAllOccurrences(IsChecked(*this, IDC_ALL_OCCURRENCES) ? TRUE : FALSE);
  XVFontValue value;
  value.SetLogFont(&m_lf);
  // m_lf carries the height in screen pixels, so the size in points is handed over separately.
  value.SetPointSize(m_nSize);
  BOOL result = font->SetFont(value);
  // The diagram is changed only after the object itself took the font, and the result then tells
  // how that second step went. The model and arrow steps below leave the result as it is.
  if (result && IsChecked(*this, IDC_IN_DIAGRAM)) result = font->ApplyFontToDiagram();
  if (auto* model = dynamic_cast<XVBaseChangeAllFontProp*>(wrapper)) {
    if (IsChecked(*this, IDC_IN_MODEL)) model->ApplyFontToModel(TRUE);
  }
  if (auto* arrow = dynamic_cast<XVBaseArrowFont*>(wrapper)) {
    if (IsChecked(*this, IDC_ARROW_INSTANCES)) arrow->ApplyFontToArrowInstances(TRUE);
  }
  return result;
}

void CXVNameFontPropPage::SetBoxText(int id, pm::uiresources::StringId message,
                                     pm::uiresources::StringId kindId) {
  const std::string kind = LoadMsgStr(kindId);
  if (CWnd* box = GetDlgItem(id)) box->SetWindowText(LoadMsgStr1(message, kind.c_str()));
}

const pm::platform::ui::MessageMap* CXVNameFontPropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  // Built once, on the first call, and chained to the base page's map. The range entry relies on
  // the four scope boxes having consecutive ids, 51210 to 51213; a new id inside that range would
  // reach OnScope too.
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnControlEntry(IDC_FONT_NAME, CBN_SELCHANGE, &Page::OnFaceSelected),
       OnControlEntry(IDC_FONT_NAME, CBN_EDITCHANGE, &Page::OnFaceTyped),
       OnControlEntry(IDC_STYLE, CBN_SELCHANGE, &Page::OnStyleSelected),
       OnControlEntry(IDC_SCRIPT, CBN_SELCHANGE, &Page::OnScriptSelected),
       OnControlEntry(IDC_SIZE, CBN_SELCHANGE, &Page::OnSizeSelected),
       OnControlEntry(IDC_SIZE, CBN_EDITCHANGE, &Page::OnSizeTyped),
       OnControlEntry(IDC_UNDERLINE, BN_CLICKED, &Page::OnEffect),
       OnControlEntry(IDC_STRIKEOUT, BN_CLICKED, &Page::OnEffect),
       OnCommandRangeEntry(IDC_IN_DIAGRAM, IDC_ARROW_INSTANCES, &Page::OnScope)}};
  return &map;
}

// --- the variants ---

BOOL CXVActivityFontPropPage::OnInitDialog() {
  const BOOL result = CXVNameFontPropPage::OnInitDialog();
  pm::proppages::ShowItems(*this, {IDC_ARROW_INSTANCES}, false);
  return result;
}

BOOL CXVOthrActivityFontPropPage::OnInitDialog() {
  const BOOL result = CXVNameFontPropPage::OnInitDialog();
  // The messages take the kind's plural name as their argument, so one page serves several kinds
  // of object.
  SetBoxText(IDC_IN_DIAGRAM, kStrAllDiagram, m_nKindId);
  SetBoxText(IDC_IN_MODEL, kStrAllModel, m_nKindId);
  pm::proppages::ShowItems(*this, {IDC_ARROW_INSTANCES}, false);
  return result;
}

BOOL CXVArrowFontPropPage::OnInitDialog() {
  const BOOL result = CXVOthrActivityFontPropPage::OnInitDialog();
  // The base variant has just hidden this box, so it must be shown after that call.
  pm::proppages::ShowItems(*this, {IDC_ARROW_INSTANCES}, true);
  return result;
}

BOOL CXVTextFontPropPage::OnInitDialog() {
  const BOOL result = CXVNameFontPropPage::OnInitDialog();
  if (CWnd* box = GetDlgItem(IDC_IN_DIAGRAM))
    box->SetWindowText(LoadMsgStr(kStrAllTextBlocksDiagram));
  // Text blocks have no name to show, and their scope is limited to the diagram and the shared
  // font.
  pm::proppages::ShowItems(*this, {IDC_NAME, IDC_NAME_LABEL, IDC_ARROW_INSTANCES, IDC_IN_MODEL},
                           false);
  return result;
}

BOOL CRulerTextFontPropPage::OnInitDialog() {
  const BOOL result = CXVNameFontPropPage::OnInitDialog();
  pm::proppages::ShowItems(*this,
                           {IDC_IN_DIAGRAM, IDC_ALL_OCCURRENCES, IDC_IN_MODEL, IDC_ARROW_INSTANCES,
                            IDC_GLOBAL_GROUP, IDC_SCOPE_GROUP},
                           false);
  return result;
}

BOOL CNodeTreeFontPropPage::OnInitDialog() {
  const BOOL result = CXVNameFontPropPage::OnInitDialog();
  // The box for all occurrences and its group stay visible, unlike on the ruler's page.
  pm::proppages::ShowItems(
      *this, {IDC_IN_DIAGRAM, IDC_ARROW_INSTANCES, IDC_IN_MODEL, IDC_SCOPE_GROUP}, false);
  return result;
}
