#pragma once
// The model directory factories of the process-model provider. This provider
// keeps no model directories: each factory leaves its slot as it was. Other
// providers (and the tests' fakes) put their own factories in place here.
#include <functional>

#include "automation/autoapi/provider/proxy.h"

namespace UlmecProxy {

struct ModelDirectoryFactories {
  std::function<void(ProxyPtr<IModelDirectoryCollectionProxy>&, IApplicationProxy*,
                     const IProxyConstructorContext*)>
      collection;
  std::function<void(ProxyPtr<IModelDirectoryIteratorProxy>&, IModelDirectoryCollectionProxy*,
                     const IProxyConstructorContext*)>
      iterator;
  std::function<void(ProxyPtr<IModelDirectoryProxy>&, IModelDirectoryCollectionProxy*,
                     const IProxyConstructorContext*)>
      directory;
  std::function<void(ProxyPtr<IModelDirectoryUnitProxy>&, IModelDirectoryProxy*,
                     const IProxyConstructorContext*)>
      unit;
};

// Puts factories in place (empty members: this provider's, which make
// nothing) and answers the ones they replace.
AUTOAPI_API ModelDirectoryFactories
InstallModelDirectoryFactories(ModelDirectoryFactories factories);

}  // namespace UlmecProxy
