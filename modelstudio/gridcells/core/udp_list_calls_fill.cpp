/*
 * Forwards each UdpListHost call to the dictionaries' own functions and to CEditCtrlDataList,
 * adding only a bounds check in itemAt.
 */
#include "modelstudio/gridcells/core/udp_list_calls_fill.h"

#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/dictionaries/core/value_sorters.h"

namespace pm::dictionaries {

int DictionaryUdpLists::insertUdf(int position, const char* name, int type, BYTE fmt,
                                  const RWBitVec* keywords, sUdfList* list, char* descr) {
  return insert_udf(position, name, type, fmt, keywords, list, descr);
}

char* DictionaryUdpLists::putUdfListMember(sUdfList* list, int type, char* text, int* member,
                                           int* position, BYTE fmt) {
  return put_udf_list_member(list, type, text, member, position, fmt);
}

void DictionaryUdpLists::setCurrentSortType(int kind) { SetCurrentSortType(kind); }

void DictionaryUdpLists::emptyList(CEditCtrlDataList& list) { list.clear(); }

void DictionaryUdpLists::addValue(CEditCtrlDataList& list, const CListEditCtrlData& item) {
  list.AddValue(item);
}

std::size_t DictionaryUdpLists::itemCount(const CEditCtrlDataList& list) { return list.entries(); }

CListEditCtrlData* DictionaryUdpLists::itemAt(CEditCtrlDataList& list, std::size_t i) {
  // The answer points into the list itself, so edits through it change the stored item and it must
  // not outlive that item. With 3 entries, index 2 gives the last item and index 3 gives null
  // instead of reaching operator[].
  return i < list.entries() ? &list[i] : nullptr;
}

}  // namespace pm::dictionaries
