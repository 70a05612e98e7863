#include "platform/core/testing/system_user.h"

#include <unistd.h>

namespace pm::test {

bool RunningAsRoot() { return geteuid() == 0; }

}  // namespace pm::test
