#include "reports/rptdesigner/ui/editor/image_cache.h"

#include <map>

#include "platform/core/resources.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_gdi.h"
#include "reports/rptdesigner/core/designer_strings.h"

namespace {

// The icons of the designer's resources by handle, with their pictures.
std::map<HICON, QImage>& KnownIcons() {
  static std::map<HICON, QImage> icons;
  return icons;
}

}  // namespace

QImage DesignerIconImage(UINT id) {
  const auto bytes =
      pm::platform::LoadIconFile(pm::rptdesigner::DesignerModule(), MAKEINTRESOURCE(id));
  QImage image;
  if (bytes.empty() ||
      !image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "ICO")) {
    return {};
  }
  if (HICON handle = LoadIcon(pm::rptdesigner::DesignerModule(), MAKEINTRESOURCE(id))) {
    KnownIcons()[handle] = image;
  }
  return image;
}

QImage IconImage(HICON icon) {
  auto it = KnownIcons().find(icon);
  if (it != KnownIcons().end()) return it->second;
  // An icon the host loaded (the model's, through the interface).
  QImage image = pm::platform::ui::ImageFromIcon(icon, 16);
  if (!image.isNull()) return image;
  QImage blank(16, 16, QImage::Format_ARGB32);
  blank.fill(Qt::transparent);
  return blank;
}

CJXRImageCache& CJXRImageCache::Instance() {
  static CJXRImageCache cache;
  return cache;
}

void CJXRImageCache::Init() {
  if (m_list.IsCreated()) return;
  m_list.Create(16, 16, ILC_MASK | ILC_COLOR32, 6, 1);
  for (UINT id : {IDI_JXR_GROUP, IDI_JXR_CHECKED, IDI_JXR_UNCHECKED}) {
    QImage image = DesignerIconImage(id);
    if (image.isNull()) {
      image = QImage(16, 16, QImage::Format_ARGB32);
      image.fill(Qt::transparent);
    }
    m_list.Add(image.scaled(16, 16), CLR_NONE);
  }
}

int CJXRImageCache::Find(const void* key) const {
  auto it = m_keys.find(key);
  return it != m_keys.end() ? it->second : -1;
}

int CJXRImageCache::AddIcon(const void* key, HICON icon) {
  auto it = m_keys.find(key);
  if (it == m_keys.end()) {
    const int index = m_list.Add(IconImage(icon).scaled(16, 16), CLR_NONE);
    if (index < 0) return -1;
    m_keys[key] = index;
    return index;
  }
  if (icon != nullptr && it->second >= 0 && it->second < m_list.GetImageCount()) {
    if (HBITMAP bitmap = pm::platform::ui::BitmapFromImage(IconImage(icon).scaled(16, 16))) {
      m_list.Replace(it->second, bitmap, CLR_NONE);
      DeleteObject(bitmap);
    }
  }
  return it->second;
}

void CJXRImageCache::Clear() {
  m_list.DeleteImageList();
  m_keys.clear();
}
