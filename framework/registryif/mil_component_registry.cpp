#include "framework/registryif/mil_component_registry.h"

#include "framework/registryif/mil_settings.h"

MILComponentRegistry* MILComponentRegistry::c_pxSingleton = nullptr;

const KWTString MILComponentRegistry::c_szActiveKey = "Active Add-Ins";
const KWTString MILComponentRegistry::c_szAvailableKey = "Available Add-Ins";
const KWTString MILComponentRegistry::c_szNamesValue = "Names";

MILComponentRegistry::MILComponentRegistry()
    : m_xGetter(c_szNamesValue), m_xSetter(c_szNamesValue) {}

MILComponentRegistry* MILComponentRegistry::GetInstance() {
  if (c_pxSingleton == nullptr) c_pxSingleton = new MILComponentRegistry;
  return c_pxSingleton;
}

namespace {
// The active list belongs to the user, every other list to the machine.
const KWTString& RootOf(const KWTString& keyName) {
  return keyName == MILComponentRegistry::c_szActiveKey ? MILRegistry::ms_zCurrentUser
                                                        : MILRegistry::ms_zLocalMachine;
}
}  // namespace

const KWTSList<KWTString>* MILComponentRegistry::GetComponentInfo(const KWTString& keyName) {
  auto key = pm::registryif::OpenProductSection(MILProductIdent::GetProductIdent(), RootOf(keyName),
                                                keyName);
  if (key == nullptr || !key->AcceptVisitor(m_xGetter)) {
    m_eState = failed;
    return nullptr;
  }
  return m_xGetter.GetStringList();
}

void MILComponentRegistry::SetComponentInfo(const KWTString& keyName, KWTSList<KWTString>& list) {
  auto key = pm::registryif::OpenProductSection(MILProductIdent::GetProductIdent(), RootOf(keyName),
                                                keyName);
  m_xSetter.SetStringList(list);
  if (key == nullptr || !key->AcceptVisitor(m_xSetter)) m_eState = failed;
}

const KWTSList<KWTString>* MILComponentRegistry::GetActiveComponentInfo() {
  return GetComponentInfo(c_szActiveKey);
}
const KWTSList<KWTString>* MILComponentRegistry::GetAvailableComponentInfo() {
  return GetComponentInfo(c_szAvailableKey);
}
void MILComponentRegistry::SetActiveComponentInfo(KWTSList<KWTString>& list) {
  SetComponentInfo(c_szActiveKey, list);
}
void MILComponentRegistry::SetAvailableComponentInfo(KWTSList<KWTString>& list) {
  SetComponentInfo(c_szAvailableKey, list);
}
