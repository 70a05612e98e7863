/*
 * Builds the picker from a QDateTimeEdit and, with DTS_SHOWNONE, a check box inside a plain
 * container widget; later calls find the two again by type instead of keeping pointers. A change
 * in either widget runs Changed, which reads the state back through GetTime and sends it to the
 * parent. The setters raise quiet_ around their widget calls, because Qt signals a change made by
 * code just as it does one made by the user. Values cross between SYSTEMTIME and QDateTime in ToQt
 * and FromQt, and rangeSet_ records which limits the caller gave.
 */
#include "platform/qt/qt_datetimectrl.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLocale>

#include "platform/qt/qt_window_internal.h"

namespace {

// Null without a widget, which is how the callers notice that there is no window.
QDateTimeEdit* EditOf(QWidget* w) {
  return w ? w->findChild<QDateTimeEdit*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}
QCheckBox* CheckOf(QWidget* w) {
  return w ? w->findChild<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Leaves *out alone on failure, as for 30 February or month 0. wDayOfWeek is not looked at.
bool ToQt(const SYSTEMTIME& st, QDateTime* out) {
  const QDate date(st.wYear, st.wMonth, st.wDay);
  const QTime time(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
  if (!date.isValid() || !time.isValid()) return false;
  *out = QDateTime(date, time);
  return true;
}
SYSTEMTIME FromQt(const QDateTime& dt) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(dt.date().year());
  st.wMonth = static_cast<WORD>(dt.date().month());
  st.wDay = static_cast<WORD>(dt.date().day());
  // Qt counts Monday 1 to Sunday 7; the remainder turns 7 into 0 and keeps the rest.
  st.wDayOfWeek = static_cast<WORD>(dt.date().dayOfWeek() % 7);  // Sunday 0
  st.wHour = static_cast<WORD>(dt.time().hour());
  st.wMinute = static_cast<WORD>(dt.time().minute());
  st.wSecond = static_cast<WORD>(dt.time().second());
  st.wMilliseconds = static_cast<WORD>(dt.time().msec());
  return st;
}

// The platform's picture letters as Qt's: the same letters, except that
// "t" / "tt" (the AM/PM marker) are "A" / "AP"; quoted text stays quoted.
QString ToQtFormat(const std::string& format) {
  QString out;
  bool quoted = false;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // The quotes are copied too, since Qt quotes literal text in the same way. A doubled quote
    // toggles twice and so leaves the state as it was.
    if (c == '\'') {
      quoted = !quoted;
      out += QLatin1Char('\'');
      continue;
    }
    if (!quoted && c == 't') {
      // Takes both letters of a pair at once: "h:mm tt" becomes "h:mm AP", not "h:mm AA".
      const bool two = i + 1 < format.size() && format[i + 1] == 't';
      out += two ? QStringLiteral("AP") : QStringLiteral("A");
      if (two) ++i;
      continue;
    }
    out += pm::platform::ui::ToQString(std::string(1, c));
  }
  return out;
}

// DTS_TIMEFORMAT (0x0009) contains the DTS_UPDOWN bit (0x0001), so the whole mask is compared; a
// date picker with arrows would otherwise count as a time picker.
QString StyleFormat(DWORD style) {
  if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) return QStringLiteral("HH:mm:ss");
  if (style & DTS_LONGDATEFORMAT) return QLocale().dateFormat(QLocale::LongFormat);
  return QLocale().dateFormat(QLocale::ShortFormat);
}

}  // namespace

QWidget* CDateTimeCtrl::MakeWidget(const std::string&, QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* layout = new QHBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  if (style_ & DTS_SHOWNONE) {
    auto* check = new QCheckBox(w);
    // Checked before the signal is connected, so building the control notifies nobody.
    check->setChecked(true);
    layout->addWidget(check);
    QObject::connect(check, &QCheckBox::toggled, w, [this, w](bool on) {
      // Looked up when the box is toggled, as the edit does not exist yet here. Enabling happens
      // even while quiet_ is set; just the notification is held back.
      if (QDateTimeEdit* e = EditOf(w)) e->setEnabled(on);
      if (!quiet_) Changed();
    });
  }
  auto* edit = new QDateTimeEdit(QDateTime::currentDateTime(), w);
  const bool time = (style_ & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
  edit->setCalendarPopup(!time && (style_ & DTS_UPDOWN) == 0);
  edit->setDisplayFormat(StyleFormat(style_));
  layout->addWidget(edit, 1);
  QObject::connect(edit, &QDateTimeEdit::dateTimeChanged, w, [this](const QDateTime&) {
    if (!quiet_) Changed();
  });
  return w;
}

void CDateTimeCtrl::Changed() {
  NMDATETIMECHANGE change;
  // With a cleared check box the flag is GDT_NONE and st stays all zero.
  change.dwFlags = GetTime(&change.st);
  if (change.dwFlags == GDT_ERROR) return;
  SendNotifyToParent(&change.nmhdr, DTN_DATETIMECHANGE);
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* time) {
  QDateTimeEdit* edit = EditOf(GetWidget());
  if (edit == nullptr) return FALSE;
  QCheckBox* check = CheckOf(GetWidget());
  // No value can be shown only by a cleared check box, so without one the call fails.
  if (time == nullptr) {
    if (check == nullptr) return FALSE;
    quiet_ = true;
    check->setChecked(false);
    quiet_ = false;
    return TRUE;
  }
  QDateTime value;
  if (!ToQt(*time, &value)) return FALSE;
  // Checked here because the edit would pull an outside value to its nearest limit instead of
  // refusing it.
  if (((rangeSet_ & GDTR_MIN) && value < edit->minimumDateTime()) ||
      ((rangeSet_ & GDTR_MAX) && value > edit->maximumDateTime())) {
    return FALSE;
  }
  quiet_ = true;
  edit->setDateTime(value);
  if (check != nullptr) check->setChecked(true);
  quiet_ = false;
  return TRUE;
}

DWORD CDateTimeCtrl::GetTime(SYSTEMTIME* time) const {
  QDateTimeEdit* edit = EditOf(GetWidget());
  if (edit == nullptr || time == nullptr) return GDT_ERROR;
  if (QCheckBox* check = CheckOf(GetWidget()); check != nullptr && !check->isChecked()) {
    return GDT_NONE;
  }
  *time = FromQt(edit->dateTime());
  return GDT_VALID;
}

// Both limits are converted and compared before the widget is touched, so a refused call keeps the
// old range. Equal limits are accepted.
BOOL CDateTimeCtrl::SetRange(const SYSTEMTIME* minimum, const SYSTEMTIME* maximum) {
  QDateTimeEdit* edit = EditOf(GetWidget());
  if (edit == nullptr) return FALSE;
  QDateTime low, high;
  if ((minimum != nullptr && !ToQt(*minimum, &low)) ||
      (maximum != nullptr && !ToQt(*maximum, &high)) ||
      (minimum != nullptr && maximum != nullptr && high < low)) {
    return FALSE;
  }
  // A new limit can move the current value into the range, which Qt signals as a change. The old
  // limits go first, so that a side passed as null ends up open.
  quiet_ = true;
  edit->clearMinimumDateTime();
  edit->clearMaximumDateTime();
  rangeSet_ = 0;
  if (minimum != nullptr) {
    edit->setMinimumDateTime(low);
    rangeSet_ |= GDTR_MIN;
  }
  if (maximum != nullptr) {
    edit->setMaximumDateTime(high);
    rangeSet_ |= GDTR_MAX;
  }
  quiet_ = false;
  return TRUE;
}

DWORD CDateTimeCtrl::GetRange(SYSTEMTIME* minimum, SYSTEMTIME* maximum) const {
  QDateTimeEdit* edit = EditOf(GetWidget());
  if (edit == nullptr) return 0;
  // A side without a limit gives a zeroed SYSTEMTIME, not the bound that Qt has built in.
  if (minimum != nullptr)
    *minimum = (rangeSet_ & GDTR_MIN) ? FromQt(edit->minimumDateTime()) : SYSTEMTIME{};
  if (maximum != nullptr)
    *maximum = (rangeSet_ & GDTR_MAX) ? FromQt(edit->maximumDateTime()) : SYSTEMTIME{};
  return rangeSet_;
}

BOOL CDateTimeCtrl::SetFormat(LPCSTR format) {
  QDateTimeEdit* edit = EditOf(GetWidget());
  if (edit == nullptr) return FALSE;
  quiet_ = true;
  edit->setDisplayFormat(format != nullptr ? ToQtFormat(format) : StyleFormat(style_));
  quiet_ = false;
  return TRUE;
}

void CDateTimeCtrl::Enter(const SYSTEMTIME* time) {
  QDateTimeEdit* edit = EditOf(GetWidget());
  if (edit == nullptr) return;
  QCheckBox* check = CheckOf(GetWidget());
  if (time == nullptr) {
    if (check != nullptr) check->setChecked(false);  // notifies
    return;
  }
  QDateTime value;
  if (!ToQt(*time, &value)) return;
  // The box is ticked quietly so that one entry does not notify twice, once for the box and once
  // for the date.
  quiet_ = true;
  if (check != nullptr) check->setChecked(true);
  quiet_ = false;
  edit->setDateTime(value);  // notifies when it changed
}
