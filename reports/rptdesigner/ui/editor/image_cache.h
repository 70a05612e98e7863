#pragma once
// The images of the editor's trees: one process-wide list of 16 x 16
// pictures (0 the entry without an icon of its own, 1 the checked box, 2
// the unchecked box) and the index each keyed icon got.
#include <unordered_map>

#include "platform/qt/qt_imagelist.h"

inline constexpr UINT IDI_JXR_UNCHECKED = 144;
inline constexpr UINT IDI_JXR_CHECKED = 145;
inline constexpr UINT IDI_JXR_GROUP = 163;
inline constexpr UINT IDI_JXR_ADD_SECTION = 178;

class CJXRImageCache {
 public:
  static CJXRImageCache& Instance();
  // Makes the list with the three icons of the library (once).
  void Init();
  // Appends the icon under the key, or replaces the key's image; the index,
  // -1 when it could not be appended (no icon of LoadIcon). The icon may be
  // the designer's own or one its host loaded.
  int AddIcon(const void* key, HICON icon);
  // The index the key has, -1 when none.
  int Find(const void* key) const;
  CImageList* GetImageList() { return &m_list; }
  void Clear();

 private:
  CImageList m_list;
  std::unordered_map<const void*, int> m_keys;
};

// The picture of an icon resource of the designer (a null image when missing).
QImage DesignerIconImage(UINT id);
