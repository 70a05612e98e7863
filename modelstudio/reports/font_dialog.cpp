/*
 * Runs the modal font dialog for one entry of a model's font table and hands the accepted font to
 * apply_chosen_font. choose_model_font keeps the request on its stack, lets prepare_font_dialog
 * fill it, and publishes it through g_request, because the dialog procedure has no argument to
 * carry it. The procedure copies the request into the controls at WM_INITDIALOG and back from them
 * on OK, so a cancelled dialog leaves the request as it was prepared. The change-all choice
 * travels separately, in g_changeAll.
 */
#include "modelstudio/reports/font_dialog.h"

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/reports/core/model_fonts.h"
#include "modelstudio/reports/dialog_controls.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/gdi/font_enum.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dlgproc.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/ui/report_print.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

// The change-all choice while the dialog runs.
int g_changeAll = 0;
// Points at the local request of choose_model_font while its dialog runs and is null otherwise, so
// the hook tests it before each use.
ModelFontRequest* g_request = nullptr;

constexpr int kFaces = 1136;
constexpr int kStyles = 1137;
constexpr int kSizes = 1138;
constexpr int kStrike = 1040;
constexpr int kUnderline = 1041;
constexpr int kSample = 1092;
constexpr int kChangeAll = 639;
constexpr int kChangeAllText = 634;
constexpr int kRotate = 566;

struct Faces {
  std::set<std::string> names;
  bool fixedOnly;
};

int CollectFace(const ENUMLOGFONTEX* f, const NEWTEXTMETRICEX*, DWORD, LPARAM data) {
  auto* faces = reinterpret_cast<Faces*>(data);
  // The low two bits hold the pitch: 0x31 gives 1 and is kept, 0x22 gives 2 and is skipped. A
  // skipped face still returns 1, since 0 would end the enumeration.
  if (faces->fixedOnly && (f->elfLogFont.lfPitchAndFamily & 0x03) != 1 /* FIXED_PITCH */) return 1;
  faces->names.insert(f->elfLogFont.lfFaceName);
  return 1;
}

void Select(HWND dialog, int id, const std::string& text) {
  // Searching from -1 covers the whole list. A text that is not in it selects the first entry
  // instead of leaving the box without a selection.
  const auto i = SendDlgItemMessage(dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(text.c_str()));
  SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(i >= 0 ? i : 0), 0);
}

std::string Selected(HWND dialog, int id) {
  char text[LF_FACESIZE + 32] = {};
  // Reads the box's text rather than its selected index, so a size typed by hand counts too. The
  // buffer cuts longer text and keeps it terminated.
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

void FillControls(HWND dialog, const ModelFontRequest& r) {
  Faces faces{{}, r.fixedPitchOnly};
  LOGFONT filter{};
  // DEFAULT_CHARSET with an empty face name enumerates every character set, so one face can be
  // reported several times. The std::set drops the repeats and sorts the names.
  filter.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesEx(nullptr, &filter, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
  for (const std::string& name : faces.names)
    SendDlgItemMessage(dialog, kFaces, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  Select(dialog, kFaces, r.font.lfFaceName);
  for (const char* style : {"Regular", "Italic", "Bold", "Bold Italic"})
    SendDlgItemMessage(dialog, kStyles, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(style));
  const bool bold = r.font.lfWeight >= FW_BOLD;
  const bool italic = r.font.lfItalic != 0;
  // The index follows the order of the styles added above: bold adds 2 and italic adds 1, so bold
  // italic selects entry 3.
  SendDlgItemMessage(dialog, kStyles, CB_SETCURSEL, (bold ? 2 : 0) + (italic ? 1 : 0), 0);
  for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    SendDlgItemMessage(dialog, kSizes, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(std::to_string(size).c_str()));
  // Tenths of a point are rounded to whole points: 104 shows 10 and 105 shows 11. A request
  // without a size shows 10.
  const int points = (r.pointSize + 5) / 10;
  SetDlgItemText(dialog, kSizes, std::to_string(points > 0 ? points : 10).c_str());
  SendDlgItemMessage(dialog, 1140, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Western"));
  SendDlgItemMessage(dialog, 1140, CB_SETCURSEL, 0, 0);
  CheckDlgButton(dialog, kStrike, r.font.lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, kUnderline, r.font.lfUnderline ? BST_CHECKED : BST_UNCHECKED);
}

// The font the controls show.
void ReadControls(HWND dialog, ModelFontRequest& r) {
  const std::string face = Selected(dialog, kFaces);
  // Clearing the whole array first guarantees the terminator, because strncpy writes none when the
  // name fills all LF_FACESIZE - 1 characters.
  std::memset(r.font.lfFaceName, 0, sizeof r.font.lfFaceName);
  std::strncpy(r.font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  const std::string style = Selected(dialog, kStyles);
  r.font.lfWeight = style.find("Bold") != std::string::npos ? FW_BOLD : FW_NORMAL;
  r.font.lfItalic = style.find("Italic") != std::string::npos ? 1 : 0;
  r.font.lfStrikeOut = IsDlgButtonChecked(dialog, kStrike) == BST_CHECKED ? 1 : 0;
  r.font.lfUnderline = IsDlgButtonChecked(dialog, kUnderline) == BST_CHECKED ? 1 : 0;
  const double points = std::atof(Selected(dialog, kSizes).c_str());
  // Typed fractions survive: "10.5" becomes 105. Text that atof reads as zero or less keeps the
  // size the request already had.
  r.pointSize = points > 0 ? static_cast<int>(std::lround(points * 10)) : r.pointSize;
}

}  // namespace

INT_PTR CALLBACK font_dialog_hook(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    if (CWnd* w = CWnd::FromHandle(dialog)) center_window(w);
    for (int id : {1026, 1091, 1139, kRotate, 481, 650})
      if (HWND c = GetDlgItem(dialog, id)) ShowWindow(c, SW_HIDE);
    SetWindowText(dialog, gs_fontdlgtxt ? gs_fontdlgtxt : "");
    CheckDlgButton(dialog, kRotate, g_fontang ? BST_CHECKED : BST_UNCHECKED);
    // Change-all is offered, and reset to off, just for an ordinary font choice. Otherwise both
    // controls are hidden and g_changeAll keeps the value choose_model_font left in it.
    if (!g_rptfnt && g_prjobmode != 3) {
      CheckDlgButton(dialog, kChangeAll, BST_UNCHECKED);
      g_changeAll = 0;
    } else {
      for (int id : {kChangeAll, kChangeAllText})
        if (HWND c = GetDlgItem(dialog, id)) ShowWindow(c, SW_HIDE);
    }
    SetDlgItemText(dialog, kSample, LoadMsgStr(kStrArdel));
    if (g_request) FillControls(dialog, *g_request);
    return TRUE;
  }
  if (message != WM_COMMAND || HIWORD(wParam) != 0) return FALSE;
  switch (LOWORD(wParam)) {
    case kChangeAll:
      g_changeAll = IsDlgButtonChecked(dialog, kChangeAll) == BST_CHECKED ? 1 : 0;
      return TRUE;
    case IDOK:
      if (g_request) ReadControls(dialog, *g_request);
      EndDialog(dialog, IDOK);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    case 9:
      WinHelp(dialog, nullptr, 1, g_helpid);
      return TRUE;
    default:
      return FALSE;
  }
}

void prepare_font_dialog(sModel* m, int index, ModelFontRequest* r, LOGFONT* font) {
  if (m && m->fonts && index >= 0 && index < m->fontslots) {
    *font = m->fonts[index].logfont;
    r->pointSize = m->fonts[index].ptsize;
  }
  const bool printer = g_rptfnt && gh_rdevnames;
  r->printerFonts = printer;
  r->fixedPitchOnly = printer;
  mark_equal_fonts(m, index);
  r->font = *font;
  // Converts tenths of a point to pixels at 96 dots per inch: 120 gives -16. The negative sign
  // asks for character height rather than cell height.
  if (r->pointSize > 0)
    r->font.lfHeight = -static_cast<LONG>(std::lround(r->pointSize * 96.0 / 720.0));
}

int choose_model_font(int index, pm::platform::HelpId help) {
  if (!g_cww || !g_cww->model) {
    AfxMessageBox(LoadMsgStr(kStrNoCurrentChildWindow), MB_OK | MB_ICONEXCLAMATION);
    return -1;
  }
  sModel* m = g_cww->model;
  const int keptChangeAll = g_changeAll;
  // With a report printer set up, the report font replaces all equal entries without asking. The
  // value kept above is put back at the end, so this choice does not leak into the next call.
  if (g_rptfnt && gh_rdevnames) g_changeAll = 1;
  ModelFontRequest request;
  LOGFONT font{};
  prepare_font_dialog(m, index, &request, &font);
  g_helpid = help;
  ++g_inadialog;
  g_request = &request;
  std::unique_ptr<CDialog> dialog = pm::platform::ui::MakeProcDialog(
      _rcInst, IDD_MODEL_FONT, CWnd::FromHandle(_hWndFrame), &font_dialog_hook);
  // A dialog that could not be made counts as cancelled, so the clean-up below still runs and the
  // result stays -1.
  const INT_PTR answer = dialog ? dialog->DoModal() : IDCANCEL;
  g_request = nullptr;
  int result = -1;
  if (answer == IDOK)
    result = apply_chosen_font(m, request.font, request.pointSize, g_fontang, index, g_changeAll);
  g_helpid = kHelpNone;
  g_inadialog = std::max(0, g_inadialog - 1);
  g_changeAll = keptChangeAll;
  return result;
}
