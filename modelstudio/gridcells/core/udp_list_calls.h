#pragma once
// What the UDP definition rows ask of the dictionary editors, which sit
// above the grid cells: the definition table's insertion, the member
// writer of list UDPs, the program-wide sort kind of list values and the
// sorted value list (CEditCtrlDataList, reached only by reference here).
// The defaults fail: no definition is inserted, no member written, and a
// value list takes nothing and holds nothing.
#include <cstddef>
#include <functional>

#include "modelstudio/dictionaries/core/list_edit_ctrl_data.h"
#include "platform/core/rwadapters.h"
#include "platform/core/wintypes.h"
#include "procdata/core/model.h"

class CEditCtrlDataList;

namespace pm::gridcells {

struct UdpListCalls {
  // insert_udf: a new definition of gp_cm at position (-1: the end); its
  // index, -1 when refused.
  std::function<int(int position, const char* name, int type, BYTE fmt, const RWBitVec* keywords,
                    sUdfList* list, char* descr)>
      insertUdf;
  // put_udf_list_member: writes the model-heap text at *member (-1
  // appends); *member comes back as the member's index, or -1 (duplicate),
  // -2 (unreadable), -4 (bad type), when the text comes back to the caller.
  // The answer is the text to show: the table's own for text and command
  // lists, else a new text the caller frees.
  std::function<char*(sUdfList* list, int type, char* text, int* member, int* position, BYTE fmt)>
      putUdfListMember;
  std::function<void(int kind)> setCurrentSortType;
  // The sorted value list.
  std::function<void(CEditCtrlDataList& list)> emptyList;
  std::function<void(CEditCtrlDataList& list, const CListEditCtrlData& item)> addValue;
  std::function<std::size_t(const CEditCtrlDataList& list)> itemCount;
  std::function<CListEditCtrlData*(CEditCtrlDataList& list, std::size_t i)> itemAt;
};

// Missing calls keep their defaults.
void SetUdpListCalls(UdpListCalls calls);
const UdpListCalls& CurrentUdpListCalls();
void ResetUdpListCalls();

}  // namespace pm::gridcells
