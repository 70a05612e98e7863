// Test helper: a small library that the loader tests load by name.
#define DYNTEST_EXPORT __attribute__((visibility("default")))

extern "C" {
DYNTEST_EXPORT int DynTestAdd(int a, int b) { return a + b; }
DYNTEST_EXPORT int DynTestValue = 4711;
}
