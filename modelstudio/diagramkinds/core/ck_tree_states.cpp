#include "modelstudio/diagramkinds/core/ck_tree_states.h"

#include <initializer_list>

namespace pm::diagramkinds {
namespace {

bool CheckColumn(int column) { return column >= kFirstCheckColumn && column <= kLastCheckColumn; }
bool CreateOrDelete(int column) { return column == 1 || column == 4; }

// Cell pictures by state (rows) and column (1-4); an entity's state 1 in
// columns 1 and 4 is kEntitySet below.
constexpr int kPictures[7][4] = {
    {23037, 23037, 23037, 23037}, {23025, 23026, 23027, 23029}, {23030, 23032, 23033, 23034},
    {23045, 23046, 23047, 23048}, {23049, 23036, 23036, 23049}, {23050, 23036, 23036, 23050},
    {23036, 23036, 23036, 23036},
};
constexpr int kEntitySet[4] = {23024, 23026, 23027, 23028};

}  // namespace

int EntityStateAfterAttributes(int column, int entity, int set, int total) {
  if (!CheckColumn(column) || entity == kCellNotAvailable) return entity;
  const bool cd = CreateOrDelete(column);
  if (set > 0 && set < total) {
    if (!cd) return 2;
    return entity >= 1 && entity <= 3 ? 2 : 5;
  }
  if (set <= 0) {
    if (entity == 2 || entity == 3) return 1;
    if (entity == 4 || entity == 5) return 0;
    return entity;
  }
  if (!cd) return 3;
  return entity >= 1 && entity <= 3 ? 3 : 4;
}

EntityClick ClickEntityCell(int column, int state) {
  EntityClick r;
  r.state = state;
  if (!CheckColumn(column) || state < 0 || state > 5) return r;
  if (!CreateOrDelete(column)) {
    if (state == 0) {
      r.state = 1;
    } else if (state == 1 || state == 2) {
      r.state = 3;
      r.attributes = 1;
    } else {
      r.state = 0;
      r.attributes = 0;
    }
    return r;
  }
  static constexpr int kToggle[6] = {1, 0, 5, 4, 3, 2};
  r.state = kToggle[state];
  return r;
}

int ClickAttributeCell(int state) {
  if (state == 0) return 1;
  if (state == 1) return 0;
  return state;
}

int CrudBitsOf(const int states[4]) {
  int bits = 0;
  for (int c = 1; c <= 4; ++c) {
    if (states[c - 1] >= 1 && states[c - 1] <= 3) bits |= ColumnBit(c);
  }
  return bits;
}

int IrunBitsOf(const int states[4]) {
  int bits = 0;
  for (int c = 1; c <= 4; ++c) {
    if (states[c - 1] == 1 || states[c - 1] == 2) bits |= ColumnBit(c);
  }
  return bits;
}

int StateFromBits(int bits, int column) {
  if (bits == 255 || !CheckColumn(column)) return 0;
  return (bits & ColumnBit(column)) != 0 ? 1 : 0;
}

bool ColumnAvailable(char role, int column, bool restricted) {
  if (!restricted) return true;
  switch (role) {
    case 'C':
      return column == 2;
    case 'I':
      return column == 2 || column == 3;
    case 'O':
      return column != 2;
    case 'M':
      return false;
    default:
      return true;
  }
}

int CellPictureId(int column, int state, bool entityRow) {
  if (!CheckColumn(column) || state < 0 || state > kCellNotAvailable) return 0;
  if (state == 1 && entityRow) return kEntitySet[column - 1];
  return kPictures[state][column - 1];
}

int StateOfPictureId(int column, int pictureId) {
  // The "not available" picture also stands in the R and U columns for
  // states 4 and 5, which those columns never have: it reads as 6.
  if (!CheckColumn(column) || pictureId == 0 || pictureId == kPictures[kCellNotAvailable][0]) {
    return kCellNotAvailable;
  }
  if (pictureId == kEntitySet[column - 1]) return 1;
  for (int s = 0; s < kCellNotAvailable; ++s) {
    if (kPictures[s][column - 1] == pictureId) return s;
  }
  return kCellNotAvailable;
}

int ArrowRolePictureId(char role) {
  switch (role) {
    case 'I':
      return 23039;
    case 'C':
      return 23040;
    case 'O':
      return 23041;
    case 'M':
      return 23042;
    default:
      return 23037;
  }
}

char RoleOfArrowPicture(int pictureId) {
  for (char role : {'I', 'C', 'O', 'M'}) {
    if (ArrowRolePictureId(role) == pictureId) return role;
  }
  return '?';
}

char HorizontalSegmentRole(bool dfd, bool startsHere, int y, int x2, const int box[4],
                           bool restricted) {
  if (startsHere) return 'O';
  if (dfd) return 'I';
  if (x2 == box[0]) return 'I';
  if (y == box[1]) return 'C';
  if (y == box[3]) return restricted ? 0 : 'M';
  return '?';
}

char VerticalSegmentRole(bool dfd, bool startsHere, int x, int y1, int y2, const int box[4],
                         bool restricted, bool callStub) {
  if (!startsHere) {
    if (dfd) return 'I';
    if (y2 == box[1]) return 'C';
    if (y2 == box[3]) return restricted ? 0 : 'M';
    if (x == box[0]) return 'I';
    return '?';
  }
  if (y1 == box[3] && callStub) return 0;
  if (dfd) return 'O';
  return x == box[2] ? 'O' : '?';
}

}  // namespace pm::diagramkinds
