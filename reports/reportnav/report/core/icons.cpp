// Icons chosen by cell values: the process-wide icons table, the per-column
// icon value maps and styles, and their place in the view's column table.
#include <algorithm>
#include <vector>

#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace pm::reportnav::report {
namespace {

// Holds one process-wide table of bitmap resource numbers, with the loaded handles in a vector
// beside it, and lets each CReport map cell values to rows of that table. LoadIcons has to run
// first; until then lookups answer null. For a cell, GetIconForValue finds the row in the column's
// value map, GetIconBitmap reads the icon number from it and IconBitmap turns that into a handle.
// A report owns its value maps and deletes them when they are replaced or cleared.
// LoadIconSettings and SaveIconSettings move styles, sizes and maps between the report and the
// view's column table.
constexpr UINT kBuiltInIcons[] = {134,  2138, 2136, 2140, 6012, 6011, 2020, 172,  2015,
                                  166,  2034, 6052, 2120, 2122, 2123, 2038, 114,  143,
                                  115,  144,  117,  2031, 2032, 165,  2171, 6060, 139,
                                  2082, 2083, 138,  107,  136,  149,  2175, 2147, 2172};
// Column positions in the icons table, in the order LoadIcons adds the columns; the two must
// change together.
enum { kIconResource, kIconPath, kIconBitmap };
// Column positions in an icon value map, matching the order in which SetIconForValue adds them.
enum { kMapIcon, kMapValue };

struct IconsState {
  HRTM table = 0;
  // The loaded bitmap of each row, by row position; a row's "Bitmap" cell
  // holds 1 while it has one (a handle does not fit the 32-bit cell).
  std::vector<HBITMAP> bitmaps;
};
IconsState& Icons() {
  static auto* state = new IconsState();
  return *state;
}

std::string IconsTableName() { return ViewTableName("Icons"); }

}  // namespace

HRTM IconsTable() { return Icons().table; }

// Adds the row but loads no picture; LoadIcons does that in its pass over the table. IconBitmap
// answers null for a row that has no loaded entry in bitmaps. Without a table the call does
// nothing.
void AddIconResource(UINT resource) {
  IconsState& s = Icons();
  if (s.table == 0) return;
  if (rtm_find_row(s.table, kIconResource, RtmValue::Number(static_cast<LONG>(resource))) != 0)
    return;
  const HRTMROW row = rtm_row_add(s.table);
  rtm_row_set(s.table, row, kIconResource, RtmValue::Number(static_cast<LONG>(resource)));
}

void LoadIcons() {
  IconsState& s = Icons();
  if (s.table != 0) return;
  const std::string name = IconsTableName();
  // A table found by its name is taken over; its pictures are loaded again
  // (a handle cannot come with the table).
  if (HRTM found = rtm_find(name.c_str()); found != 0 && rtm_get_ncols(found) == 3 &&
                                           rtm_col_type(found, kIconResource) == RTM_COL_LONG &&
                                           rtm_col_type(found, kIconBitmap) == RTM_COL_LONG) {
    s.table = found;
  } else {
    s.table = rtm_create(name.c_str(), 20, 3);
    rtm_col_add(s.table, RTM_COL_LONG, "Bitmap Resource Id");
    rtm_col_add(s.table, RTM_COL_STRING, "Bitmap Path");
    rtm_col_add(s.table, RTM_COL_LONG, "Bitmap");
    for (int c = 0; c < 3; ++c) rtm_col_init_null(s.table, c);
    for (UINT id : kBuiltInIcons) AddIconResource(id);
  }
  const DWORD n = rtm_get_nrows(s.table);
  s.bitmaps.assign(n, nullptr);
  for (DWORD i = 0; i < n; ++i) {
    const HRTMROW row = rtm_nth_row(s.table, i);
    // Clears a mark that a taken-over table may still carry, since the 1 must stand for a handle
    // in this state's own vector.
    rtm_set_null(s.table, row, kIconBitmap);
    if (rtm_is_null(kIconResource, row)) continue;
    const UINT id = rtm_row_val(kIconResource, row).low;
    HBITMAP bitmap = LoadBitmap(BrowserModule(), MAKEINTRESOURCE(id));
    // The row stays with a null entry, because dropping it would shift the numbers of the icons
    // after it.
    if (bitmap == nullptr) continue;
    s.bitmaps[i] = bitmap;
    rtm_row_set(s.table, row, kIconBitmap, RtmValue::Number(1));
  }
}

void FreeIcons() {
  IconsState& s = Icons();
  if (s.table != 0) {
    for (DWORD i = 0; i < s.bitmaps.size(); ++i) {
      // Only rows with a picture need their mark removed. The handles come from the vector, as the
      // table does not hold them.
      if (s.bitmaps[i] == nullptr) continue;
      DeleteObject(s.bitmaps[i]);
      if (HRTMROW row = rtm_nth_row(s.table, i)) rtm_set_null(s.table, row, kIconBitmap);
    }
    rtm_delete(s.table);
  } else if (HRTM found = rtm_find(IconsTableName().c_str())) {
    // A table may exist under the name without this state having loaded it; it is deleted as well.
    rtm_delete(found);
  }
  s = IconsState();
}

HBITMAP IconBitmap(LONG icon) {
  IconsState& s = Icons();
  // Row 0 exists but icon 0 means none, so the first built-in entry cannot be reached by number:
  // 2138 is icon 1. The upper bound is the vector, not the table's row count.
  if (s.table == 0 || icon <= 0 || static_cast<size_t>(icon) >= s.bitmaps.size()) return nullptr;
  const HRTMROW row = rtm_nth_row(s.table, static_cast<DWORD>(icon));
  if (row == 0 || rtm_is_null(kIconBitmap, row)) return nullptr;
  return s.bitmaps[icon];
}

HBITMAP GetIconBitmap(HRTMROW mapRow, HRTM icons) {
  // Any table but the process's own is refused, because the handles are kept only for that one.
  if (mapRow == 0 || icons == 0 || icons != Icons().table) return nullptr;
  if (rtm_is_null(kMapValue, mapRow) || rtm_is_null(kMapIcon, mapRow)) return nullptr;
  return IconBitmap(rtm_row_val(kMapIcon, mapRow).AsLong());
}

// Adds, changes or removes the icon of one value. The first icon for a column also creates its
// map; an icon of 0 removes, and does nothing when the value has no row.
void CReport::SetIconForValue(LONG column, LONG icon, RtmValue value) {
  if (column < 0 || static_cast<DWORD>(column) >= GetColumnCount()) return;
  if (HRTM map = GetIconValueMap(column)) {
    const HRTMROW row = rtm_find_row(map, kMapValue, value);
    if (row != 0) {
      rtm_row_set(map, row, kMapIcon, RtmValue::Number(icon));
      // Removal keeps the row but empties its value, so the value is no longer found and the size
      // scan skips the row.
      if (icon == 0) rtm_set_null(map, row, kMapValue);
    } else if (icon != 0) {
      const HRTMROW added = rtm_row_add(map);
      rtm_row_set(map, added, kMapIcon, RtmValue::Number(icon));
      rtm_row_set(map, added, kMapValue, value);
    }
    return;
  }
  if (icon == 0) return;
  const HRTM map = rtm_create("Icon Value Map", 5, 2);
  rtm_col_add(map, RTM_COL_LONG, "Icon");
  // The value column takes the type of the report column, so that cell values can be looked up in
  // it directly.
  rtm_col_add(map, GetColumnType(column), "Value");
  const HRTMROW row = rtm_row_add(map);
  rtm_row_set(map, row, kMapIcon, RtmValue::Number(icon));
  rtm_row_set(map, row, kMapValue, value);
  // The report owns the map from here on and deletes it later.
  SetIconValueMap(column, map);
}

// A style is stored only for a column whose map yields a picture with a width. The width goes in
// the low 16 bits and the style above them: style 2 with icons 16 wide gives 0x00020010.
void CReport::SetColumnIconStyle(LONG column, int style) {
  const SIZE size = GetColumnIconSize(column);
  if (style != 0 && size.cx != 0) {
    iconStyles_[column] =
        (static_cast<DWORD>(style) << 16) | (static_cast<DWORD>(size.cx) & 0xFFFF);
  } else {
    iconStyles_.erase(column);
    // Style 0 ends the use of icons in the column, so its map is deleted too.
    if (size.cx != 0) SetIconValueMap(column, 0);
  }
  RecalcIconSizes();
  // Needs the maximum that RecalcIconSizes has just set. With a margin of 2, icons 16 high need
  // 18, which replaces a default line height of 13.
  lineHeight_ =
      std::max<LONG>(Graphics().defaultLineHeight, maxIconHeight_ + Graphics().iconMargin);
}

DWORD CReport::GetColumnIconInfo(LONG column) const {
  const auto it = iconStyles_.find(column);
  return it != iconStyles_.end() ? it->second : 0;
}

DWORD CReport::GetColumnIconInfoIfAny(LONG column) const {
  return HasIcons() ? GetColumnIconInfo(column) : 0;
}

HRTM CReport::GetIconValueMap(LONG column) const {
  const auto it = iconValueMaps_.find(column);
  return it != iconValueMaps_.end() ? it->second : 0;
}

// Takes ownership of map and deletes the one it replaces; 0 just removes. Passing the map already
// held keeps it alive, thanks to the comparison before the delete.
void CReport::SetIconValueMap(LONG column, HRTM map) {
  const auto it = iconValueMaps_.find(column);
  if (it != iconValueMaps_.end()) {
    if (it->second != map) rtm_delete(it->second);
    iconValueMaps_.erase(it);
  }
  if (map != 0) iconValueMaps_[column] = map;
}

HBITMAP CReport::GetIconForValue(LONG column, RtmValue value) const {
  if (!HasIcons()) return nullptr;
  const HRTM map = GetIconValueMap(column);
  if (map == 0) return nullptr;
  return GetIconBitmap(rtm_find_row(map, kMapValue, value), IconsTable());
}

// Asks only whether the value has a row in the map, so it can be TRUE where GetIconForValue gives
// null because the picture did not load.
BOOL CReport::HasIconForValue(LONG column, RtmValue value) const {
  if (!HasIcons()) return FALSE;
  const HRTM map = GetIconValueMap(column);
  return map != 0 && rtm_find_row(map, kMapValue, value) != 0;
}

SIZE CReport::GetColumnIconSize(LONG column) const {
  SIZE size{0, 0};
  const HRTM map = GetIconValueMap(column);
  if (map == 0) return size;
  for (HRTMROW row = rtm_nth_row(map, 0); row != 0; row = rtm_row_next(map, row)) {
    if (rtm_is_null(kMapValue, row) || rtm_row_val(kMapIcon, row).AsLong() == 0) continue;
    HBITMAP bitmap = GetIconBitmap(row, IconsTable());
    if (bitmap == nullptr) continue;
    BITMAP info{};
    if (GetObject(bitmap, sizeof info, &info) == 0) continue;
    // Width and height are taken separately, so the result may fit no single icon: 16 by 12 and 12
    // by 20 give 16 by 20.
    size.cx = std::max(size.cx, info.bmWidth);
    size.cy = std::max(size.cy, info.bmHeight);
  }
  return size;
}

// Counts only columns that have a style entry; a map without a style does not widen anything. The
// answer tells whether any icon has a width.
BOOL CReport::RecalcIconSizes() {
  maxIconWidth_ = 0;
  maxIconHeight_ = 0;
  for (const auto& [column, info] : iconStyles_) {
    const SIZE size = GetColumnIconSize(column);
    maxIconWidth_ = std::max(maxIconWidth_, size.cx);
    maxIconHeight_ = std::max(maxIconHeight_, size.cy);
  }
  return maxIconWidth_ > 0;
}

// Fills the styles and maps from the column table and returns the greatest stored height. That
// height is read from the cells, not measured from the bitmaps.
LONG CReport::LoadIconSettings() {
  LONG tallest = 0;
  const LONG styleCol = columnColumn_[kColIconStyle];
  if (columnTable_ == 0 || styleCol < 0) return 0;
  const LONG widthCol = columnColumn_[kColMaxIconWidth];
  const LONG heightCol = columnColumn_[kColMaxIconHeight];
  // A stored "Icon Value Map" that is no nested table is not taken for one.
  LONG mapCol = columnColumn_[kColIconValueMap];
  if (mapCol >= 0 && rtm_col_type(columnTable_, mapCol) != RTM_COL_RTM) mapCol = -1;
  // The stored table and the report may differ in column count, so only the columns both have are
  // read.
  const DWORD n = std::min(GetColumnCount(), rtm_get_nrows(columnTable_));
  for (DWORD c = 0; c < n; ++c) {
    const HRTMROW row = rtm_nth_row(columnTable_, c);
    if (rtm_is_null(styleCol, row)) continue;
    const DWORD width =
        widthCol >= 0 && !rtm_is_null(widthCol, row) ? rtm_row_val(widthCol, row).low : 0;
    iconStyles_[static_cast<LONG>(c)] = (rtm_row_val(styleCol, row).low << 16) | (width & 0xFFFF);
    // Without a stored width the style is kept, but the height and the map are not read.
    if (width == 0) continue;
    if (heightCol >= 0 && !rtm_is_null(heightCol, row))
      tallest = std::max(tallest, rtm_row_val(heightCol, row).AsLong());
    // The map kept is the result of rtm_append and not the cell's own table, as the report and the
    // cell each delete what they hold.
    if (mapCol >= 0 && !rtm_is_null(mapCol, row) && rtm_row_val(mapCol, row).low != 0)
      SetIconValueMap(static_cast<LONG>(c), rtm_append(0, rtm_row_val(mapCol, row).low));
  }
  return tallest;
}

void CReport::SaveIconSettings() {
  // The settings live in the view's column table, so a view table is created first if there is
  // none; if that fails nothing is saved.
  if (viewTable_ == 0 && !CreateViewTable(nullptr)) return;
  if (columnTable_ == 0) return;
  const LONG styleCol = EnsureColumnColumn(kColIconStyle, RTM_COL_LONG);
  const LONG widthCol = EnsureColumnColumn(kColMaxIconWidth, RTM_COL_LONG);
  const LONG heightCol = EnsureColumnColumn(kColMaxIconHeight, RTM_COL_LONG);
  const LONG mapCol = EnsureColumnColumn(kColIconValueMap, RTM_COL_RTM);
  if (rtm_col_type(columnTable_, mapCol) != RTM_COL_RTM) return;
  const DWORD n = std::min(GetColumnCount(), rtm_get_nrows(columnTable_));
  for (DWORD c = 0; c < n; ++c) {
    const HRTMROW row = rtm_nth_row(columnTable_, c);
    const auto entry = iconStyles_.find(static_cast<LONG>(c));
    const HRTM held = rtm_is_null(mapCol, row) ? 0 : rtm_row_val(mapCol, row).low;
    if (entry == iconStyles_.end()) {
      if (!rtm_is_null(mapCol, row)) {  // the cell deletes the table it held
        rtm_set_null(columnTable_, row, styleCol);
        rtm_set_null(columnTable_, row, widthCol);
        rtm_set_null(columnTable_, row, heightCol);
        rtm_set_null(columnTable_, row, mapCol);
      }
      continue;
    }
    const HRTM map = GetIconValueMap(static_cast<LONG>(c));
    // With no map on either side the cell is left alone. Otherwise it gets its own table through
    // rtm_append, so the report's map stays with the report.
    if (held != map) {  // storing deletes the table the cell held
      if (map != 0) {
        rtm_row_set(columnTable_, row, mapCol, RtmValue::Table(rtm_append(0, map)));
      } else {
        rtm_set_null(columnTable_, row, mapCol);
      }
    }
    // The sizes are measured again from the current map; the width packed in the style entry may
    // be older. Only the style is taken from the entry, by shifting: 0x00020010 gives 2.
    const SIZE size = GetColumnIconSize(static_cast<LONG>(c));
    rtm_row_set(columnTable_, row, styleCol,
                RtmValue::Number(static_cast<LONG>(entry->second >> 16)));
    rtm_row_set(columnTable_, row, widthCol, RtmValue::Number(size.cx));
    rtm_row_set(columnTable_, row, heightCol, RtmValue::Number(size.cy));
  }
}

void CReport::ClearIconMaps() {
  // The tables must be deleted before the entries go, since iconValueMaps_ holds the report's
  // handles to them.
  for (auto& [column, map] : iconValueMaps_) rtm_delete(map);
  iconValueMaps_.clear();
  iconStyles_.clear();
  maxIconWidth_ = 0;
  maxIconHeight_ = 0;
}

}  // namespace pm::reportnav::report
