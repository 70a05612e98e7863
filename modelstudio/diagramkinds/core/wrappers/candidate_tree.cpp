#include "modelstudio/diagramkinds/core/wrappers/candidate_tree.h"

namespace pm::diagramkinds {
namespace {
CandidateTreeCalls& Calls() {
  static CandidateTreeCalls calls;
  return calls;
}
}  // namespace

void SetCandidateTreeCalls(const CandidateTreeCalls& calls) { Calls() = calls; }
const CandidateTreeCalls& CurrentCandidateTreeCalls() { return Calls(); }
void ResetCandidateTreeCalls() { Calls() = CandidateTreeCalls{}; }

}  // namespace pm::diagramkinds
