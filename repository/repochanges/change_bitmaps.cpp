#include "repository/repochanges/change_bitmaps.h"

#include <cctype>
#include <cstring>
#include <map>

#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "repository/repochanges/update_app.h"
#include "repository/repocore/qn_object.h"
#include "repository/repomodels/plugin_repository.h"
#include "repository/repomodels/update_display.h"
#include "repository/repomodels/update_records.h"

namespace pm::repochanges {

namespace {

struct Pictures {
  std::map<UINT, HBITMAP> bitmaps;
  HBRUSH pattern = nullptr;
};

// Kept to the end of the process: the drawing layer's own tables may be gone
// before static objects are destroyed.
Pictures& Cache() {
  static auto* pictures = new Pictures;
  return *pictures;
}

}  // namespace

IconPair RowIcon(DWORD status, DWORD operation, bool topLevel, int markedType) {
  if (operation == 0) return {};
  if (status == 1) return {2148, 2147};
  if (status == 2) return {2173, 2172};
  const bool marked = topLevel && markedType != 0;
  switch (operation) {
    case 1:
      if (marked && markedType == 1) return {9016, 9015};
      return {2141, topLevel ? 2138u : 2046u};
    case 2:
      return {2142, topLevel ? 2136u : 2048u};
    default:
      if (marked && markedType != 1) return {9014, 9013};
      return {2139, topLevel ? 2140u : 2047u};
  }
}

int MarkedOperationType(QNOChangeConsistencyCheckerI* inspector, QNOChangeRecordDisplayI* display) {
  QNOChangeRecordI* record = display != nullptr ? display->Record() : nullptr;
  if (inspector == nullptr || record == nullptr || !inspector->IsMarked(record)) return 0;
  // A marked record of an unknown type still counts as marked.
  const int type = record->OperationType();
  return type != 0 ? type : -1;
}

UINT ClassIcon(const std::string& className) {
  auto is = [&](const char* name) {
    const size_t n = std::strlen(name);
    if (className.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(className[i])) != name[i]) return false;
    return true;
  };
  return is("library") ? 6045 : is("diagram") ? 6046 : 0;
}

bool ShowsGraphicalMarker(QNOChangeRecordDisplayI* display) {
  QNOChangeRecordI* record = display != nullptr ? display->Record() : nullptr;
  IQNObject* object = record != nullptr ? record->Object() : nullptr;
  return object != nullptr && object->IsCategoryMember() != 0 &&
         object->PropertyIsCategoryMember(record->PropertyId()) == 0;
}

HBITMAP ChangeBitmap(UINT id) {
  auto& bitmaps = Cache().bitmaps;
  if (auto it = bitmaps.find(id); it != bitmaps.end()) return it->second;
  HBITMAP bitmap = LoadBitmap(ChangesModule(), MAKEINTRESOURCE(id));
  bitmaps.emplace(id, bitmap);
  return bitmap;
}

void DrawIconPair(HDC dc, int x, int y, IconPair icon, HBRUSH background) {
  HBITMAP mask = ChangeBitmap(icon.mask);
  HBITMAP picture = ChangeBitmap(icon.picture);
  if (dc == nullptr || mask == nullptr || picture == nullptr) return;
  const CQNUpdateApp& app = UpdateApp();
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ oldBitmap = SelectObject(memory, mask);
  BitBlt(dc, x, y, app.m_nIconWidth, app.m_nIconHeight, memory, 0, 0, SRCCOPY);
  SelectObject(memory, picture);
  HGDIOBJ oldBrush = SelectObject(dc, background);
  BitBlt(dc, x, y, app.m_nIconWidth, app.m_nIconHeight, memory, 0, 0, kIconRop);
  SelectObject(dc, oldBrush);
  SelectObject(memory, oldBitmap);
  DeleteDC(memory);
}

HBRUSH PatternBrush() {
  Pictures& pictures = Cache();
  if (pictures.pattern == nullptr) {
    if (HBITMAP bitmap = ChangeBitmap(kPatternBitmap))
      pictures.pattern = CreatePatternBrush(bitmap);
  }
  return pictures.pattern;
}

}  // namespace pm::repochanges
