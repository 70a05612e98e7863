#pragma once
// Gives the grid cells' UDP definition rows the dictionaries' definition
// table insertion, member writer, sort kind and sorted value list (here,
// beside the host it implements, so the dictionaries need not link the grid
// cells).
#include "modelstudio/gridcells/core/udp_list_calls.h"

namespace pm::dictionaries {

// insert_udf, put_udf_list_member, SetCurrentSortType and CEditCtrlDataList.
class DictionaryUdpLists final : public pm::gridcells::UdpListHost {
 public:
  int insertUdf(int position, const char* name, int type, BYTE fmt, const RWBitVec* keywords,
                sUdfList* list, char* descr) override;
  char* putUdfListMember(sUdfList* list, int type, char* text, int* member, int* position,
                         BYTE fmt) override;
  void setCurrentSortType(int kind) override;
  void emptyList(CEditCtrlDataList& list) override;
  void addValue(CEditCtrlDataList& list, const CListEditCtrlData& item) override;
  std::size_t itemCount(const CEditCtrlDataList& list) override;
  CListEditCtrlData* itemAt(CEditCtrlDataList& list, std::size_t i) override;
};

// Hands DictionaryUdpLists to the UDP definition rows.
void InstallUdpListCalls();

}  // namespace pm::dictionaries
