// The object classes' part of item creation, installed by every object
// constructor.
#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_object.h"

void pm::coremeta::InstallObjectCreation() { SetItemCreatedCall(ObjectItemCreated); }
