/*
 * Holds the one current UdpListHost, which is never null because a null host selects the failing
 * default.
 */
#include "modelstudio/gridcells/core/udp_list_calls.h"

namespace pm::gridcells {
namespace {
NoUdpLists g_noLists;
UdpListHost* g_lists = &g_noLists;
}  // namespace

void SetUdpListHost(UdpListHost* host) { g_lists = host ? host : &g_noLists; }
UdpListHost& CurrentUdpListHost() { return *g_lists; }

}  // namespace pm::gridcells
