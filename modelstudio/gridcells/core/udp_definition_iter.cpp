/*
 * Two walks over a model's definition table. XVUDPDefinitionIter filters the base iterator by data
 * type, while CUDPListIter scans the slots itself and hands name and index to its base through
 * SetCurrent.
 */
#include "modelstudio/gridcells/core/udp_definition_iter.h"

#include "modelstudio/gridcells/core/udp_value_iter.h"

XVUDPDefinitionIter::XVUDPDefinitionIter(const XVModel& model, int type)
    : XVBaseObjectUdpIter(model), m_nType(type >= 1 && type <= 13 ? type : 0) {}

BOOL XVUDPDefinitionIter::Next() {
  // With type 8, a table typed 1, 8, 0, 8 stops only at the two 8s. A constructor type outside
  // 1-13 became 0, which turns this check off.
  BOOL found = XVBaseObjectUdpIter::Next();
  while (found && m_nType != 0 && GetType() != m_nType) found = XVBaseObjectUdpIter::Next();
  return found;
}

XVUdpMultiValueList* XVUDPDefinitionIter::MakeMultiValueList(int type,
                                                             UDPDisplayListHolder* holder) {
  switch (type) {
    case XVUdpDataType::kTextList:
      return BuildTextMemberList(this, holder);
    case XVUdpDataType::kIntegerList:
      return BuildIntegerMemberList(this, holder);
    case XVUdpDataType::kDateList:
      return BuildDateMemberList(this, holder, 1);
    case XVUdpDataType::kRealList:
      return BuildRealMemberList(this, holder);
    case XVUdpDataType::kCharacterList:
      return BuildCharacterMemberList(this, holder);
    default:
      return nullptr;
  }
}

CUDPListIter::CUDPListIter(const sModel* model) : m_pModel(model) { Reset(); }

void CUDPListIter::ResetImplementation() {
  if (!m_pModel) return;
  m_nSlots = m_pModel->udfs ? m_pModel->udfslots : 0;
  m_nNext = 0;
}

void CUDPListIter::Advance() {
  if (m_nNext < 0 || !m_pModel || !m_pModel->udfs) return;
  while (m_nNext < m_nSlots && m_pModel->udfs[m_nNext].type == 0) ++m_nNext;
  // Past the last used slot SetCurrent is not called.
  if (m_nNext >= m_nSlots) return;
  const sUdf& d = m_pModel->udfs[m_nNext];
  SetCurrent(d.name ? d.name : "", static_cast<DWORD>(m_nNext));
  // Steps past the reported slot, or the next call would report it again.
  ++m_nNext;
}
