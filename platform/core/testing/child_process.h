#pragma once
// Tests that need a second process of their own: a forked child that runs
// a function and exits with its answer (no exit handlers of the parent run
// in it), and a kill that leaves nothing behind.
#include <cstdio>
#include <string>
#include <vector>

namespace pm::test {

// Starts fn in a child process; answers its id (or -1).
int ForkChild(int (*fn)(void* data), void* data);
// Waits for the child; its exit code, or -1 when it did not exit normally.
int WaitChild(int pid);
// Ends the child at once (SIGKILL) and reaps it.
void KillChild(int pid);
// True while a process of that id exists (also one that another thread of
// this process reaps once it ends, as the platform's spawn does).
bool ProcessExists(int pid);

// Starts a program (no shell) with its standard input and output on pipes:
// answers its id (or -1) with the stream that writes its input and the one
// that reads its output (both the caller's to close).
int SpawnWithPipes(const std::string& program, const std::vector<std::string>& args,
                   std::FILE** input, std::FILE** output);

}  // namespace pm::test
