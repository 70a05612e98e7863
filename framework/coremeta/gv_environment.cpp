#include "framework/coremeta/gv_environment.h"

#include "framework/coremeta/ex_base.h"
#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_stream.h"
#include "framework/coremeta/zenthra.h"
#include "framework/registryif/mil_target_registry.h"

namespace {
constexpr char kGlobalToken = 17;
}  // namespace

GVEnvironment* GVEnvironment::c_pxSingleton = nullptr;

GVEnvironment::~GVEnvironment() = default;

void GVEnvironment::SetSingleton(GVEnvironment* environment) {
  if (environment != nullptr && c_pxSingleton == nullptr) {
    c_pxSingleton = environment;
    return;
  }
  throw EXUnexpected(KWTString("GVEnvironment"), KWTString(static_cast<long>(__LINE__), 10));
}

void GVEnvironment::SaveGlobals(GVStream& stream, GVObject* root) {
  GVFactoryRegistry::GetInstance()->SaveTo(stream, root);
}

void GVEnvironment::RestoreGlobalToken(char token, GVStream& stream, GVUDPMap** map) {
  if (token != kGlobalToken) throw EXUnknownToken();
  if (map == nullptr) throw EXNoMapPointer();
  if (*map == nullptr) *map = new GVUDPMap;
  GVFactoryRegistry::GetInstance()->RestoreFrom(stream, *map, nullptr);
}

KWTBoolean GVEnvironment::HandleUnknownToken(char, GVStream&) { return KWTFalse; }

void GVEnvironment::Shutdown() {
  MIL::Terminate();
  Zenthra::Terminate();
}

void pm::coremeta::ClearEnvironmentForTests() { GVEnvironment::c_pxSingleton = nullptr; }

GVEnvironment& pm::coremeta::CurrentEnvironment() {
  static GVEnvironment base;
  GVEnvironment* installed = GVEnvironment::GetInstance();
  return installed != nullptr ? *installed : base;
}
