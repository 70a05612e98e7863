#include "modelstudio/gridcells/core/udp_list_calls.h"

namespace pm::gridcells {
namespace {

UdpListCalls Defaults() {
  UdpListCalls c;
  c.insertUdf = [](int, const char*, int, BYTE, const RWBitVec*, sUdfList*, char*) { return -1; };
  c.putUdfListMember = [](sUdfList*, int, char* text, int* member, int* position, BYTE) {
    *member = -4;
    *position = -1;
    return text;
  };
  c.setCurrentSortType = [](int) {};
  c.emptyList = [](CEditCtrlDataList&) {};
  c.addValue = [](CEditCtrlDataList&, const CListEditCtrlData&) {};
  c.itemCount = [](const CEditCtrlDataList&) -> std::size_t { return 0; };
  c.itemAt = [](CEditCtrlDataList&, std::size_t) -> CListEditCtrlData* { return nullptr; };
  return c;
}

UdpListCalls& Calls() {
  static UdpListCalls calls = Defaults();
  return calls;
}

template <class F>
void Keep(F& slot, F& given) {
  if (given) slot = std::move(given);
}

}  // namespace

void SetUdpListCalls(UdpListCalls calls) {
  UdpListCalls& c = Calls();
  Keep(c.insertUdf, calls.insertUdf);
  Keep(c.putUdfListMember, calls.putUdfListMember);
  Keep(c.setCurrentSortType, calls.setCurrentSortType);
  Keep(c.emptyList, calls.emptyList);
  Keep(c.addValue, calls.addValue);
  Keep(c.itemCount, calls.itemCount);
  Keep(c.itemAt, calls.itemAt);
}

const UdpListCalls& CurrentUdpListCalls() { return Calls(); }

void ResetUdpListCalls() { Calls() = Defaults(); }

}  // namespace pm::gridcells
