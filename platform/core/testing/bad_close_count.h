#pragma once
// Tests that watch for closes of the descriptor -1: a test binary built
// with bad_close_count.cpp has its own close(), which stands before the C
// library's for the whole process (the libraries it loads included),
// counts the calls with -1 and hands every call on.
namespace pm::test {

// The closes of -1 since the process started.
int BadCloseCount();

}  // namespace pm::test
