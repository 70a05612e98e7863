/*
 * Keeps one atomic count of live COM objects, which the test fixture reads to detect leaks.
 */
#include <atomic>

#include "platform/com/unknown.h"

namespace pm::com {
namespace {
std::atomic<long> g_liveObjects{0};
}

long LiveObjectCount() { return g_liveObjects.load(); }

namespace detail {
void ObjectCreated() { ++g_liveObjects; }
void ObjectDestroyed() { --g_liveObjects; }
}  // namespace detail

}  // namespace pm::com
