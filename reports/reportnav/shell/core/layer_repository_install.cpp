// The repository layer's flat functions take their place in the browser's
// flat repository calls.
#include "reports/reportnav/shell/core/layer_repository.h"

namespace pm::reportnav {

bool InstallLayerRepository() {
  SetFlatRepositoryCalls(LayerRepositoryCalls());
  return LayerConnected();
}

}  // namespace pm::reportnav
