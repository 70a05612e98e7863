#pragma once
// The browser's flat repository calls served by the repository layer of
// this process (its flat function set): for a program that has started the
// layer and made its current repository. The session handle is the
// repository's object handle.
#include "reports/reportnav/shell/core/flat_repository.h"

namespace pm::reportnav {

// The layer's flat functions as the browser's calls.
FlatRepositoryCalls LayerRepositoryCalls();
// Whether the layer is connected now.
bool LayerConnected();
// Installs the layer's calls (SetFlatRepositoryCalls) and answers whether
// the layer is connected now.
bool InstallLayerRepository();

}  // namespace pm::reportnav
