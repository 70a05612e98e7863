/*
 * Lists the diagrams that the go-to menu offers for a reference diagram, and tells which diagrams
 * show their own title. The list is built by going through the whole diagram table once per pass,
 * so entries are grouped by pass and follow table order within it. Their position matters, since
 * the menu derives its commands from it.
 */
#include "modelstudio/shell/core/dgr_goto.h"

#include "procdata/core/diagram.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/number_texts.h"

namespace pm::shell {
namespace {

// Context and child diagrams are listed across levels only as the
// reference allows: a context-level one not for a child reference, a
// child-level one not for a context reference.
bool LevelFits(const sDiagr& d, const sDiagr& ref) {
  if (d.kind == kDiagContext) return ref.kind != kDiagDecomposition;
  if (d.kind == kDiagDecomposition) return ref.kind != kDiagContext;
  // Tree diagrams get here and fit every reference. A tree diagram as the reference in turn
  // accepts both levels, being neither of the two kinds tested.
  return true;
}

std::string Take(char* text) {
  std::string s = text ? text : "";
  farzfree(text);
  return s;
}

}  // namespace

// Uses the same condition as ownName in DiagramLabel, so a change to one belongs in both. It does
// not look at whether the title has any text.
bool DiagramShowsOwnTitle(const sModel* m, int i) {
  if (!m || !m->dgrs || i < 0 || i >= m->dgrslots) return false;
  const sDiagr& d = m->dgrs[i];
  const bool copy01 = d.sub != 0 && (d.kind == kDiagContext || d.kind == kDiagDecomposition);
  return d.kind == kDiagNodeTree || copy01 ||
         (d.kind == kDiagContext && d.meth == kMethIdef3 && d.actid < 0);
}

std::vector<GoToEntry> GoToMenuEntries(sModel* m, int reference) {
  std::vector<GoToEntry> out;
  if (!m || !m->dgrs || reference < 0 || reference >= m->dgrslots) return out;
  const sDiagr& ref = m->dgrs[reference];
  static const UINT kBitmaps[3] = {13040, 13041, 13042};
  for (int pass = 0; pass < 3; ++pass) {
    for (int i = 0; i < m->dgrslots; ++i) {
      const sDiagr& d = m->dgrs[i];
      if (i == reference || !DiagSlotInUse(d) || d.actid != ref.actid) continue;
      bool take = false;
      // The three tests exclude each other, so no diagram is listed twice: IDEF3 without trees,
      // then copies of other methodologies except swim lanes, then trees of any methodology. Trees
      // are left out when the reference is a context diagram.
      if (pass == 0)
        take = d.meth == kMethIdef3 && d.kind != kDiagNodeTree && LevelFits(d, ref);
      else if (pass == 1)
        take = d.sub != 0 && d.meth != kMethIdef3 && d.meth != kMethSwimLane &&
               d.kind != kDiagNodeTree && LevelFits(d, ref);
      else
        take = d.kind == kDiagNodeTree && ref.kind != kDiagContext;
      if (!take) continue;
      GoToEntry e;
      e.diagram = i;
      e.pass = pass;
      e.bitmap = kBitmaps[pass];
      e.text = Take(mk_dgr_no(m, i)) + " " + Take(mk_dgr_name(&m->dgrs[i]));
      out.push_back(std::move(e));
    }
  }
  return out;
}

}  // namespace pm::shell
