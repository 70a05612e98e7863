#pragma once
// What the UDP definition rows ask of the dictionary editors, which sit
// above the grid cells: the definition table's insertion, the member
// writer of list UDPs, the program-wide sort kind of list values and the
// sorted value list (CEditCtrlDataList, reached only by reference here).
// The dictionaries hand their host over at start-up; until then the
// defaults fail: no definition is inserted, no member written, and a value
// list takes nothing and holds nothing.
#include <cstddef>

#include "modelstudio/dictionaries/core/list_edit_ctrl_data.h"
#include "platform/core/rwadapters.h"
#include "platform/core/wintypes.h"
#include "procdata/core/model.h"

class CEditCtrlDataList;

namespace pm::gridcells {

class UdpListHost {
 public:
  virtual ~UdpListHost() = default;
  // insert_udf: a new definition of gp_cm at position (-1: the end); its
  // index, -1 when refused.
  virtual int insertUdf(int position, const char* name, int type, BYTE fmt,
                        const RWBitVec* keywords, sUdfList* list, char* descr) = 0;
  // put_udf_list_member: writes the model-heap text at *member (-1
  // appends); *member comes back as the member's index, or -1 (duplicate),
  // -2 (unreadable), -4 (bad type), when the text comes back to the caller.
  // The answer is the text to show: the table's own for text and command
  // lists, else a new text the caller frees.
  virtual char* putUdfListMember(sUdfList* list, int type, char* text, int* member, int* position,
                                 BYTE fmt) = 0;
  virtual void setCurrentSortType(int kind) = 0;
  // The sorted value list.
  virtual void emptyList(CEditCtrlDataList& list) = 0;
  virtual void addValue(CEditCtrlDataList& list, const CListEditCtrlData& item) = 0;
  virtual std::size_t itemCount(const CEditCtrlDataList& list) = 0;
  virtual CListEditCtrlData* itemAt(CEditCtrlDataList& list, std::size_t i) = 0;
};

// The failing defaults.
class NoUdpLists : public UdpListHost {
 public:
  int insertUdf(int, const char*, int, BYTE, const RWBitVec*, sUdfList*, char*) override {
    return -1;
  }
  char* putUdfListMember(sUdfList*, int, char* text, int* member, int* position, BYTE) override {
    *member = -4;
    *position = -1;
    return text;
  }
  void setCurrentSortType(int) override {}
  void emptyList(CEditCtrlDataList&) override {}
  void addValue(CEditCtrlDataList&, const CListEditCtrlData&) override {}
  std::size_t itemCount(const CEditCtrlDataList&) override { return 0; }
  CListEditCtrlData* itemAt(CEditCtrlDataList&, std::size_t) override { return nullptr; }
};

// The host is not owned; null puts NoUdpLists back.
void SetUdpListHost(UdpListHost* host);
UdpListHost& CurrentUdpListHost();

}  // namespace pm::gridcells
