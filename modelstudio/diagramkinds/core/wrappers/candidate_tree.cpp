/*
 * Holds the current candidate tree host, which starts as and falls back to a do-nothing one, never
 * null.
 */
#include "modelstudio/diagramkinds/core/wrappers/candidate_tree.h"

namespace pm::diagramkinds {
namespace {
NoCandidateTree g_noTree;
CandidateTreeHost* g_tree = &g_noTree;
}  // namespace

void SetCandidateTreeHost(CandidateTreeHost* host) { g_tree = host ? host : &g_noTree; }
CandidateTreeHost& CurrentCandidateTreeHost() { return *g_tree; }

}  // namespace pm::diagramkinds
