#pragma once
// The cell rules of the data usage check tree: four check columns (1 C/I,
// 2 R, 3 U, 4 D/N) on entity rows and attribute rows, whose states say
// whether the usage is set and, on an entity row, how many of its
// attributes are set:
//   0 not set, no attribute set      1 set, no attribute set
//   2 set, some attributes set       3 set, all attributes set
//   4 not set, all attributes set    5 not set, some attributes set
//   6 not available
// (4 and 5 only in columns 1 and 4; attribute rows use 0, 1 and 6.) Each
// state has its own cell picture per column, and a cell's state is read
// back from the picture it shows.
#include "platform/core/wintypes.h"

namespace pm::diagramkinds {

inline constexpr int kCellNotAvailable = 6;
inline constexpr int kFirstCheckColumn = 1, kLastCheckColumn = 4;

// The usage bits of the records: C or I 1, R 2, U 4, D or N 8.
inline constexpr int ColumnBit(int column) { return 1 << (column - 1); }

// The parent entity's cell after one of its attributes changed in that
// column: `set` of `total` attributes are set now.
int EntityStateAfterAttributes(int column, int entityState, int set, int total);

// A click on an entity cell: the new entity state, and what happens to the
// entity's attributes in that column (-1 nothing, 0 all cleared, 1 all
// set). States 6 and outside 0-5 do not react.
struct EntityClick {
  int state = kCellNotAvailable;
  int attributes = -1;
};
EntityClick ClickEntityCell(int column, int state);
// A click on an attribute cell: 0 and 1 swap; others stay.
int ClickAttributeCell(int state);

// The record bits of a row from its four cell states (index 0 = column 1):
// an entity's usage counts in states 1-3, an attribute's in 1 and 2.
int CrudBitsOf(const int states[4]);
int IrunBitsOf(const int states[4]);
// The cell state a stored record gives (bits 255: no record).
int StateFromBits(int bits, int column);

// Whether an arrow of that role ('I', 'C', 'O', 'M', '?') offers the column
// with restrictions on. Mechanism arrows are not listed at all then.
bool ColumnAvailable(char role, int column, bool restricted);

// The picture (bitmap resource) of a cell state; an entity's state 1 in
// columns 1 and 4 has its own picture. 0 for a bad column or state.
int CellPictureId(int column, int state, bool entityRow);
// The state a picture shows in a column; 6 for any other picture.
int StateOfPictureId(int column, int pictureId);

// The item picture of an arrow by its role.
int ArrowRolePictureId(char role);
// The role an arrow picture stands for, '?' for any other.
char RoleOfArrowPicture(int pictureId);

// The role of an arrow segment at an activity's box (left, top, right,
// bottom): 0 when the segment is not listed. `dfd` is a DFD diagram, else
// IDEF0; `startsHere` says the segment's source end is the activity (else
// its sink end is). `callStub` marks the stub of a call arrow.
char HorizontalSegmentRole(bool dfd, bool startsHere, int y, int x2, const int box[4],
                           bool restricted);
char VerticalSegmentRole(bool dfd, bool startsHere, int x, int y1, int y2, const int box[4],
                         bool restricted, bool callStub);

}  // namespace pm::diagramkinds
