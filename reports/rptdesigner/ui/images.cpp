// The core's image writer: a bitmap of the designer's resources saved as a
// JPEG file through the platform's image writer.
#include <QImage>

#include "platform/core/resources.h"
#include "platform/qt/qt_gdi.h"
#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/core/gen_target.h"
#include "reports/rptdesigner/ui/install.h"

namespace pm::rptdesigner::ui {

bool WriteDesignerImage(UINT bitmap, const CString& path) {
  const auto bytes = pm::platform::LoadBitmapFile(DesignerModule(), MAKEINTRESOURCE(bitmap));
  if (bytes.empty()) return false;
  QImage image;
  if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "BMP")) return false;
  HBITMAP handle = pm::platform::ui::BitmapFromImage(image);
  if (handle == nullptr) return false;
  const bool saved =
      pm::platform::ui::SaveBitmapFile(handle, path, pm::platform::ui::ImageFormat::Jpeg);
  DeleteObject(handle);
  return saved;
}

}  // namespace pm::rptdesigner::ui
