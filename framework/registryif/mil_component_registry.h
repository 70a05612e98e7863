#pragma once
// The two lists of add-in components in the registry: the available ones
// (local machine, "Available Add-Ins") and those the current user made
// active ("Active Add-Ins"), each the REG_MULTI_SZ value "Names". An entry
// of the available list is labelled fields, each a label, its value and a
// semicolon: "Registered Name: Demo.AddIn; Menu Title: Demo; User Name: Demo Add-In;".
#include "framework/coretools/kwt_list.h"
#include "framework/coretools/kwt_string.h"
#include "framework/registryif/mil_registry.h"
#include "registryif_export.h"

class REGISTRYIF_API MILComponentRegistry {
 public:
  // 0 while no operation has failed, 1 from the first failure on.
  enum State : long { ok = 0, failed = 1 };

  static MILComponentRegistry* GetInstance();

  // Both answer the one list the instance's getter holds (a later read of
  // either list replaces it); null on failure.
  const KWTSList<KWTString>* GetActiveComponentInfo();
  const KWTSList<KWTString>* GetAvailableComponentInfo();
  void SetActiveComponentInfo(KWTSList<KWTString>& list);
  void SetAvailableComponentInfo(KWTSList<KWTString>& list);
  State GetState() const { return m_eState; }

  static const KWTString c_szActiveKey;
  static const KWTString c_szAvailableKey;
  static const KWTString c_szNamesValue;

 private:
  friend struct RegistryIfReset;
  MILComponentRegistry();
  const KWTSList<KWTString>* GetComponentInfo(const KWTString& keyName);
  void SetComponentInfo(const KWTString& keyName, KWTSList<KWTString>& list);

  MILRegMultiStringGetter m_xGetter;
  MILRegMultiStringSetter m_xSetter;
  State m_eState = ok;
  static MILComponentRegistry* c_pxSingleton;
};
