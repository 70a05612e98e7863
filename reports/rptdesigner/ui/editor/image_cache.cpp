/*
 * Loads the designer's icons and gives the editor's trees one shared image list. Init must run
 * before AddIcon, as it creates the list and takes the first three places; the pictures of keyed
 * icons follow after them.
 */
#include "reports/rptdesigner/ui/editor/image_cache.h"

#include "platform/core/resources.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_gdi.h"
#include "reports/rptdesigner/core/designer_strings.h"

QImage DesignerIconImage(UINT id) {
  const auto bytes =
      pm::platform::LoadIconFile(pm::rptdesigner::DesignerModule(), MAKEINTRESOURCE(id));
  QImage image;
  if (bytes.empty() || !image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "ICO")) {
    return {};
  }
  return image;
}

CJXRImageCache& CJXRImageCache::Instance() {
  static CJXRImageCache cache;
  return cache;
}

void CJXRImageCache::Init() {
  if (m_list.IsCreated()) return;
  m_list.Create(16, 16, ILC_MASK | ILC_COLOR32, 6, 1);
  // The order of the ids sets the fixed indexes, so it must not change.
  for (UINT id : {IDI_JXR_GROUP, IDI_JXR_CHECKED, IDI_JXR_UNCHECKED}) {
    HICON icon = LoadIcon(pm::rptdesigner::DesignerModule(), MAKEINTRESOURCE(id));
    if (icon == nullptr || m_list.Add(icon) < 0) {
      // A missing icon keeps its place, clear.
      QImage blank(16, 16, QImage::Format_ARGB32);
      blank.fill(QColor(255, 0, 255));
      m_list.Add(blank, RGB(255, 0, 255));
    }
  }
}

int CJXRImageCache::Find(const void* key) const {
  auto it = m_keys.find(key);
  return it != m_keys.end() ? it->second : -1;
}

int CJXRImageCache::AddIcon(const void* key, HICON icon) {
  auto it = m_keys.find(key);
  if (it == m_keys.end()) {
    const int index = m_list.Add(icon);
    if (index < 0) return -1;
    m_keys[key] = index;
    return index;
  }
  // A known key keeps its index, so items that hold it show the new picture; a null icon leaves
  // the old one.
  if (icon != nullptr) m_list.Replace(it->second, icon);
  return it->second;
}

void CJXRImageCache::Clear() {
  // Without the list, the next Init builds it anew.
  m_list.DeleteImageList();
  m_keys.clear();
}
