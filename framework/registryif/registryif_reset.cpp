/*
 * Ends the target registry and the identity through their own Terminate calls, then deletes the
 * remaining singletons here and sets their pointers to null, so that a second run deletes null,
 * which does nothing.
 */
#include "framework/registryif/registryif_reset.h"

#include "framework/registryif/mil_component_registry.h"
#include "framework/registryif/mil_message.h"
#include "framework/registryif/mil_settings.h"
#include "framework/registryif/mil_target_registry.h"

struct RegistryIfReset {
  static void Run() {
    MIL::Terminate();
    MILProductIdent::Terminate();
    delete MILComponentRegistry::c_pxSingleton;
    MILComponentRegistry::c_pxSingleton = nullptr;
    delete MILInterface::c_pxSingleton;
    MILInterface::c_pxSingleton = nullptr;
    delete MILMessage::c_pxSingleton;
    MILMessage::c_pxSingleton = nullptr;
    delete MILMessageImp::c_pxSingleton;
    MILMessageImp::c_pxSingleton = nullptr;
    // The default title is a static that outlives the deleted object.
    MILMessageImp::c_zDefaultTitle = "";
    pm::registryif::SetFindFileHost(nullptr);
  }
};

namespace pm::registryif {
void ResetForTests() { RegistryIfReset::Run(); }
}  // namespace pm::registryif
