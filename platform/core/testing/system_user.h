#pragma once
// Tests that start servers of their own: who the test process runs as.
namespace pm::test {

// True when the process runs as the superuser (servers that refuse it are
// then started as another user).
bool RunningAsRoot();

}  // namespace pm::test
