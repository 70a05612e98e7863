// The repository layer's flat functions, with the root's name given on the
// command line, take their place in the browser's flat repository calls.
#include <utility>

#include "reports/reportnav/host/layer_connection.h"
#include "reports/reportnav/shell/core/flat_repository.h"

namespace pm::reportnav::host {
namespace {
std::string& GivenName() {
  static std::string name;
  return name;
}
}  // namespace

void InstallGivenRepositoryName(std::string name) {
  GivenName() = std::move(name);
  FlatRepositoryCalls calls = Repository();
  calls.objectName = [](LONG_PTR) { return GivenName(); };
  SetFlatRepositoryCalls(calls);
}

}  // namespace pm::reportnav::host
