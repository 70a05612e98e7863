#pragma once
// A test's server-operation double installed for one scope: the host
// before it comes back when the scope ends (an ASSERT's return included),
// so nothing after the test reaches a double that is gone.
#include "repository/repocore/qn_object.h"

namespace repocore_test {

class ServerOperationScope {
 public:
  explicit ServerOperationScope(pm::repocore::ServerOperationHost& host)
      : previous_(&pm::repocore::CurrentServerOperationHost()) {
    pm::repocore::SetServerOperationHost(&host);
  }
  ~ServerOperationScope() { pm::repocore::SetServerOperationHost(previous_); }
  ServerOperationScope(const ServerOperationScope&) = delete;
  ServerOperationScope& operator=(const ServerOperationScope&) = delete;

 private:
  pm::repocore::ServerOperationHost* previous_;
};

}  // namespace repocore_test
