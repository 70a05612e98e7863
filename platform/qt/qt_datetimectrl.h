#pragma once
// The date and time picker (SysDateTimePick32): a date (short or long
// format, a calendar to drop down) or a time of day (DTS_TIMEFORMAT, with
// arrows), within an optional range; with DTS_SHOWNONE a check box says
// whether there is a value at all. The user's changes reach the parent as
// DTN_DATETIMECHANGE by WM_NOTIFY; SetTime tells nobody.
#include <string>

#include "platform/qt/qt_controls.h"
#include "platform_ui_export.h"

inline constexpr DWORD DTS_UPDOWN = 0x0001;
inline constexpr DWORD DTS_SHOWNONE = 0x0002;
inline constexpr DWORD DTS_SHORTDATEFORMAT = 0x0000;
inline constexpr DWORD DTS_LONGDATEFORMAT = 0x0004;
inline constexpr DWORD DTS_TIMEFORMAT = 0x0009;
inline constexpr DWORD DTS_FORMATMASK = 0x000C | DTS_UPDOWN;
inline constexpr DWORD GDT_ERROR = static_cast<DWORD>(-1);
inline constexpr DWORD GDT_VALID = 0;
inline constexpr DWORD GDT_NONE = 1;
inline constexpr DWORD GDTR_MIN = 0x0001;
inline constexpr DWORD GDTR_MAX = 0x0002;
inline constexpr UINT DTN_DATETIMECHANGE = static_cast<UINT>(-759);

struct NMDATETIMECHANGE {
  NMHDR nmhdr;
  DWORD dwFlags = GDT_VALID;  // GDT_NONE: the check box was cleared
  SYSTEMTIME st{};
};

class PLATFORM_UI_API CDateTimeCtrl : public CControlWnd {
 public:
  // Null: no value (only with DTS_SHOWNONE). FALSE for a time that is not
  // a real date and time, or outside the range; nothing changes then.
  BOOL SetTime(const SYSTEMTIME* time);
  // GDT_VALID with the value, GDT_NONE without one, GDT_ERROR without a window.
  DWORD GetTime(SYSTEMTIME* time) const;
  // Either limit may be null (no limit on that side).
  BOOL SetRange(const SYSTEMTIME* minimum, const SYSTEMTIME* maximum);
  DWORD GetRange(SYSTEMTIME* minimum, SYSTEMTIME* maximum) const;  // GDTR_ bits of the limits set
  // A display format of the platform's letters (d, M, y, h, H, m, s, t and
  // quoted text); null goes back to the style's format.
  BOOL SetFormat(LPCSTR format);
  // Changes the value as the user does (null clears the check box), with
  // the notification.
  void Enter(const SYSTEMTIME* time);

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;

 private:
  void Changed();
  bool quiet_ = false;
  DWORD rangeSet_ = 0;
};
