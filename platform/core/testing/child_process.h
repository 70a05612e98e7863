#pragma once
// Tests that need a second process of their own: a forked child that runs
// a function and exits with its answer (no exit handlers of the parent run
// in it), and a kill that leaves nothing behind.
namespace pm::test {

// Starts fn in a child process; answers its id (or -1).
int ForkChild(int (*fn)(void* data), void* data);
// Waits for the child; its exit code, or -1 when it did not exit normally.
int WaitChild(int pid);
// Ends the child at once (SIGKILL) and reaps it.
void KillChild(int pid);

}  // namespace pm::test
