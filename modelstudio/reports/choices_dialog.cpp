/*
 * Shows a modal list of choices and returns the answer for the chosen one. choices_dialog passes
 * the request to the dialog procedure, which keeps it in g_request; Init measures the texts, has
 * layout_choices compute the positions and moves the template's controls there. OK, or a double
 * click in the list, ends the dialog through choices_result, and Cancel ends it with the request's
 * cancel value.
 */
#include "modelstudio/reports/choices_dialog.h"

#include "modelstudio/dictionaries/dialog_helpers.h"
#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/message_strings.h"

namespace {

constexpr int kPrompt = 15023;
constexpr int kLabel = 15024;
constexpr int kGroup = 15021;
constexpr int kList = 15022;
constexpr int kFrameMetric = 7;  // SM_CXDLGFRAME

// Borrowed, not owned: it points at the request that choices_dialog received by reference.
const sChoices* g_request = nullptr;

SIZE MeasureLine(const std::string& line, void* context) {
  SIZE s{0, 0};
  GetTextExtentPoint32(static_cast<HDC>(context), line.c_str(), static_cast<int>(line.size()), &s);
  return s;
}

SIZE SizeOf(CWnd* w) {
  RECT r{};
  if (w) w->GetWindowRect(&r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

void Place(CWnd* w, const RECT& r) {
  if (w) w->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void Init(HWND dialog) {
  CWnd* d = CWnd::FromHandle(dialog);
  const sChoices& r = *g_request;
  CWnd* list = d->GetDlgItem(kList);
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (list) list->SetFont(font);
  d->SetWindowText(r.caption.c_str());
  if (CWnd* group = d->GetDlgItem(kGroup)) group->DestroyWindow();
  SetDlgItemText(dialog, kLabel, r.label.c_str());

  HDC dc = d->GetDC();
  // The list's own font is selected so that MeasureLine returns widths that fit the text as the
  // list draws it. The old font goes back before the DC is released.
  HGDIOBJ old = dc ? SelectObject(dc, font) : nullptr;
  ChoicesMetrics m;
  m.measure = &MeasureLine;
  m.context = dc;
  m.scrollArrowWidth = GetSystemMetrics(SM_CXHSCROLL);
  m.frameWidth = GetSystemMetrics(kFrameMetric);
  m.captionHeight = GetSystemMetrics(SM_CYCAPTION);
  CWnd* ok = d->GetDlgItem(IDOK);
  const ChoicesLayout l = layout_choices(r, m, SizeOf(list), SizeOf(ok));
  if (dc) {
    SelectObject(dc, old);
    d->ReleaseDC(dc);
  }
  if (l.hasPrompt) {
    Place(d->GetDlgItem(kPrompt), l.prompt);
  } else if (CWnd* prompt = d->GetDlgItem(kPrompt)) {
    prompt->DestroyWindow();
  }
  Place(d->GetDlgItem(kLabel), l.label);
  Place(list, l.list);
  Place(ok, l.ok);
  Place(d->GetDlgItem(IDCANCEL), l.cancel);
  // The window manager draws frame and caption around the client area.
  RECT at{};
  d->GetWindowRect(&at);
  // With a layout of 300 by 200, a frame of 3 and a caption of 19 this asks for 300 - 6 = 294 by
  // 200 - 19 - 6 = 175.
  d->MoveWindow(at.left, at.top, l.dialogWidth - 2 * m.frameWidth,
                l.dialogHeight - m.captionHeight - 2 * m.frameWidth);
  if (l.hasPrompt) SetDlgItemText(dialog, kPrompt, r.prompt.c_str());
  for (const sChoiceEntry& e : r.entries)
    SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.text.c_str()));
  if (!r.entries.empty()) SendDlgItemMessage(dialog, kList, LB_SETCURSEL, 0, 0);
  // Comes last because centring depends on the final size.
  center_window(d);
}

}  // namespace

INT_PTR choices_dlgproc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      g_request = reinterpret_cast<const sChoices*>(lParam);
      if (g_request) Init(dialog);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      if (!g_request) return FALSE;
      if (id == IDOK) {
        // With nothing selected this is LB_ERR, -1, and choices_result receives it unchanged.
        const int selection =
            static_cast<int>(SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0));
        EndDialog(dialog, choices_result(*g_request, selection));
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, g_request->cancel);
        return TRUE;
      }
      if (id == kList && code == LBN_DBLCLK) {
        // Posted rather than handled here, so the OK path runs after the list has finished its own
        // notification.
        CWnd::FromHandle(dialog)->PostMessage(WM_COMMAND, IDOK, 0);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

LONG choices_dialog(HWND parent, const sChoices& request) {
  // Saved and put back so that a dialog opened while another is up leaves the outer one its
  // request.
  const sChoices* kept = g_request;
  const INT_PTR answer = DialogBoxParam(_rcInst, MAKEINTRESOURCE(15020), parent, &choices_dlgproc,
                                        reinterpret_cast<LPARAM>(&request));
  g_request = kept;
  // DialogBoxParam returns -1 when it fails, and the caller then sees the same value as after
  // Cancel.
  return answer == -1 ? request.cancel : static_cast<LONG>(answer);
}
