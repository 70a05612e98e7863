/*
 * Holds one process-wide set of four factory functions and forwards each model directory creation
 * call to the matching one. Installing a set replaces all four at once and returns the previous
 * set, so a caller can put it back later. Nothing here locks the set.
 */
#include "automation/autoapi/provider/model_directory_factories.h"

#include <utility>

namespace UlmecProxy {
namespace {

ModelDirectoryFactories& Installed() {
  // Built on first use, so installing from another file's static initializer also works.
  static ModelDirectoryFactories factories;
  return factories;
}

}  // namespace

ModelDirectoryFactories InstallModelDirectoryFactories(ModelDirectoryFactories factories) {
  return std::exchange(Installed(), std::move(factories));
}

void CreateModelDirectoryCollectionProxy(ProxyPtr<IModelDirectoryCollectionProxy>& out,
                                         IApplicationProxy* application,
                                         const IProxyConstructorContext* item) {
  // Calling an empty std::function throws std::bad_function_call, hence the test first.
  if (Installed().collection) Installed().collection(out, application, item);
}

void CreateModelDirectoryIteratorProxy(ProxyPtr<IModelDirectoryIteratorProxy>& out,
                                       IModelDirectoryCollectionProxy* collection,
                                       const IProxyConstructorContext* item) {
  if (Installed().iterator) Installed().iterator(out, collection, item);
}

void CreateModelDirectoryProxy(ProxyPtr<IModelDirectoryProxy>& out,
                               IModelDirectoryCollectionProxy* collection,
                               const IProxyConstructorContext* item) {
  if (Installed().directory) Installed().directory(out, collection, item);
}

void CreateModelDirectoryUnitProxy(ProxyPtr<IModelDirectoryUnitProxy>& out,
                                   IModelDirectoryProxy* directory,
                                   const IProxyConstructorContext* item) {
  if (Installed().unit) Installed().unit(out, directory, item);
}

}  // namespace UlmecProxy
