#include "modelstudio/gridcells/core/udp_list_calls_fill.h"

#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/dictionaries/core/value_sorters.h"
#include "modelstudio/gridcells/core/udp_list_calls.h"

namespace pm::dictionaries {

void InstallUdpListCalls() {
  pm::gridcells::UdpListCalls calls;
  calls.insertUdf = &insert_udf;
  calls.putUdfListMember = &put_udf_list_member;
  calls.setCurrentSortType = &SetCurrentSortType;
  calls.emptyList = [](CEditCtrlDataList& list) { list.clear(); };
  calls.addValue = [](CEditCtrlDataList& list, const CListEditCtrlData& item) {
    list.AddValue(item);
  };
  calls.itemCount = [](const CEditCtrlDataList& list) { return list.entries(); };
  calls.itemAt = [](CEditCtrlDataList& list, std::size_t i) -> CListEditCtrlData* {
    return i < list.entries() ? &list[i] : nullptr;
  };
  pm::gridcells::SetUdpListCalls(std::move(calls));
}

}  // namespace pm::dictionaries
