#include "framework/coremeta/coremeta_reset.h"

#include "framework/coremeta/gv_addin_hook.h"
#include "framework/coremeta/gv_command.h"
#include "framework/coremeta/gv_converter.h"
#include "framework/coremeta/gv_environment.h"
#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_host_messages.h"
#include "framework/coremeta/gv_meta_info.h"
#include "framework/coremeta/gv_meta_info_entry.h"
#include "framework/coremeta/gv_notification.h"
#include "framework/coremeta/gv_object_sem.h"
#include "framework/coremeta/gv_property_sem.h"
#include "framework/coremeta/zenthra.h"

namespace pm::coremeta {

void ResetForTests() {
  DestroyCommandHandlerForTests();
  delete GVObjectSemReg::c_pxSingleton;
  GVObjectSemReg::c_pxSingleton = nullptr;
  GVObjectSemReg::ms_bDead = false;
  delete GVPropertySemanticRegistry::c_pxSingleton;
  GVPropertySemanticRegistry::c_pxSingleton = nullptr;
  delete GVNotificationDirectory::c_pxSingleton;
  GVNotificationDirectory::c_pxSingleton = nullptr;
  delete GVFactoryRegistry::c_pxSingleton;
  GVFactoryRegistry::c_pxSingleton = nullptr;
  GVFactoryRegistry::c_pxImplementation = nullptr;
  delete GVMetaInfo::c_pxSingleton;
  GVMetaInfo::c_pxSingleton = nullptr;
  ResetDomainCodes();
  SetHostMessageHost(nullptr);
  SetItemCreatedCall(nullptr);
  SetAddInHost(nullptr);
  GVPropertyConverterRegistry::Destroy();
  ClearZenthraForTests();
  ClearEnvironmentForTests();
}

}  // namespace pm::coremeta
