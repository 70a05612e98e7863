// The reportbrowser program's repository side takes its place in the
// browser's flat repository calls.
#include "reports/reportnav/host/host_repository.h"

namespace pm::reportnav::host {
void InstallHostRepository() { SetFlatRepositoryCalls(HostRepositoryCalls()); }

}  // namespace pm::reportnav::host
