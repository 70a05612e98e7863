#pragma once
// Shared pieces of the Qt backends of the device-context layer.
#include <QRegion>
#include <QString>

#include "platform/gdi/gdi_device.h"
#include "platform/qt/qt_gdi.h"

namespace pm::platform::ui {

QRegion ToQRegion(const pm::platform::gdi::Region& r);
QString ToQString(const char* text, int count);  // code page 1252 bytes
pm::platform::gdi::TextEngine& QtText();

}  // namespace pm::platform::ui
