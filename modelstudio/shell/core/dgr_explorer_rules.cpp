/*
 * Answers the diagram tree's questions about a model without touching a window or changing the
 * model. The tree is described by keys: DiagramItemKey makes one, DiagramIndexOfKey turns it back
 * into an index, and RemovalItemKey gives the one to look for when a diagram goes. IsGroupMember
 * sorts existing diagrams under the group headers, while NewDiagramParentKey places a single new
 * one. Functions built on ExplorerDiagram reject free slots; the key, label and number functions
 * check only the index range and read the slot as it is.
 */
#include "modelstudio/shell/core/dgr_explorer_rules.h"

#include <cctype>
#include <vector>

#include "procdata/core/activity_list.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/text_output.h"

namespace pm::shell {
namespace {

// A heap text as a string (freed).
std::string Take(char* text) {
  // The copy has to be made before the heap text is freed. Null gives an empty string, which
  // DiagramLabel treats as having no name.
  std::string s = text != nullptr ? text : "";
  if (text != nullptr) farzfree(text);
  return s;
}

// A diagram without a parent activity has a negative actid and gets null here, which sends
// DiagramLabel on to the untitled text.
const sActiv* ActivityOf(const sModel* model, int actid) {
  if (model == nullptr || model->acts == nullptr || actid < 0 || actid >= model->actslots)
    return nullptr;
  return &model->acts[actid];
}

bool HasText(const char* s) { return s != nullptr && *s != '\0'; }

bool IsCopyOfLevel01(const sDiagr& d) {
  return d.sub != 0 && (d.kind == kDiagContext || d.kind == kDiagDecomposition);
}

}  // namespace

const DiagramGroup* FindDiagramGroup(LONG code) {
  for (const DiagramGroup& g : kDiagramGroups) {
    if (g.code == code) return &g;
  }
  return nullptr;
}

const sDiagr* ExplorerDiagram(const sModel* model, int index) {
  if (model == nullptr || model->dgrs == nullptr || index < 0 || index >= model->dgrslots)
    return nullptr;
  const sDiagr& d = model->dgrs[index];
  return DiagSlotInUse(d) ? &d : nullptr;
}

bool IsOrdinaryDiagram(const sDiagr& d) {
  return d.kind != kDiagNodeTree && d.sub == 0 && d.meth != kMethSwimLane &&
         d.meth != kMethOrgChart;
}

// Index 0 gives 0 or -10, index 3 gives 3 or -13. The offset of 10 keeps the second range clear of
// the group codes -2 to -6 and of -1.
LONG DiagramItemKey(const sModel* model, int index) {
  if (model == nullptr || model->dgrs == nullptr || index < 0 || index >= model->dgrslots)
    return kNoDiagramKey;
  return IsOrdinaryDiagram(model->dgrs[index]) ? index : -10 - index;
}

// Undoes both forms of DiagramItemKey: 3 and -13 both give 3, while a group code such as -5 gives
// -1. The result is not checked against a model's table.
int DiagramIndexOfKey(LONG key) {
  if (key >= 0) return static_cast<int>(key);
  if (key <= -10) return static_cast<int>(-10 - key);
  return -1;
}

// Reads kind and sub from the slot, so it has to be called while the slot still holds the
// diagram's data. The swim lane test uses the model's methodology, where DiagramItemKey uses the
// diagram's own.
LONG RemovalItemKey(const sModel* model, int index) {
  if (model == nullptr || model->dgrs == nullptr || index < 0 || index >= model->dgrslots)
    return kNoDiagramKey;
  const sDiagr& d = model->dgrs[index];
  if (d.kind == kDiagNodeTree || d.sub != 0 || model->meth == kMethSwimLane) return -10 - index;
  return index;
}

bool NodeTreeHasRoot(const sModel* model, int index, const CActidToDgridIdx& map) {
  const sDiagr* d = ExplorerDiagram(model, index);
  if (d == nullptr) return false;
  const int root = static_cast<int>(map.GetDgridFromActid(d->actid));
  // ExplorerDiagram also filters the map's answer, so an index out of range or of a free slot
  // counts as no decomposition.
  const sDiagr* decomposition = ExplorerDiagram(model, root);
  return decomposition != nullptr && decomposition->kind >= kDiagDecomposition;
}

bool IsGroupMember(const sModel* model, int index, LONG group, const CActidToDgridIdx& map) {
  const sDiagr* d = ExplorerDiagram(model, index);
  if (d == nullptr) return false;
  switch (group) {
    case kSwimLaneGroup:
      return d->meth == kMethSwimLane && d->kind == kDiagDecomposition && d->sub != 0;
    case kOrgChartGroup:
      // Organization charts and node trees share one diagram kind; only the methodology tells them
      // apart, here and in the node tree case.
      return d->meth == kMethOrgChart && d->kind == kDiagNodeTree;
    case kNodeTreeGroup:
      return d->kind == kDiagNodeTree && d->meth != kMethOrgChart &&
             NodeTreeHasRoot(model, index, map);
    case kFeoGroup:
      return (d->meth == kMethIdef0 || d->meth == kMethDfd) && IsCopyOfLevel01(*d);
    case kScenarioGroup:
      return d->meth == kMethIdef3 && IsCopyOfLevel01(*d);
    default:
      return false;
  }
}

LONG NewDiagramParentKey(const sModel* model, int index) {
  const sDiagr* d = ExplorerDiagram(model, index);
  if (d == nullptr) return kNoDiagramKey;
  // Tree diagrams are settled first, so the tests below see only the other kinds. A swim lane
  // child goes to its group whatever its sub is, whereas IsGroupMember also wants sub to be
  // nonzero.
  if (d->kind == kDiagNodeTree) return d->meth == kMethOrgChart ? kOrgChartGroup : kNodeTreeGroup;
  if (d->meth == kMethSwimLane && d->kind == kDiagDecomposition) return kSwimLaneGroup;
  if (IsCopyOfLevel01(*d)) {
    if (d->meth == kMethIdef0 || d->meth == kMethDfd) return kFeoGroup;
    if (d->meth == kMethIdef3) return kScenarioGroup;
  }
  // Reached by ordinary diagrams and by copies that no group takes, such as a swim lane context
  // copy. The parent's index is handed on without a look at its slot.
  return d->parent >= 0 ? d->parent : kNoDiagramKey;
}

UINT MethodologyDiagramBitmap(BYTE meth) {
  switch (meth) {
    case kMethIdef0:
      return 13063;
    case kMethDfd:
      return 13064;
    case kMethIdef3:
      return 13065;
    default:
      return 0;
  }
}

UINT NewDiagramItemBitmap(const sDiagr& d) {
  if (d.kind == kDiagNodeTree) return d.meth == kMethOrgChart ? 13059 : 13060;
  if (d.meth == kMethSwimLane) return 13058;
  return MethodologyDiagramBitmap(d.meth);
}

UINT GroupMemberBitmap(LONG group, const sDiagr& d) {
  // FEO members show the picture of their methodology; 13061 from the group table stays with the
  // header.
  if (group == kFeoGroup) return d.meth == kMethDfd ? 13064 : 13063;
  const DiagramGroup* g = FindDiagramGroup(group);
  return g != nullptr ? g->bitmap : 0;
}

std::string DiagramLabel(const sModel* model, int index, bool pipes) {
  if (model == nullptr || model->dgrs == nullptr || index < 0 || index >= model->dgrslots)
    return {};
  const sDiagr& d = model->dgrs[index];
  const bool ownName = d.kind == kDiagNodeTree || IsCopyOfLevel01(d) ||
                       (d.kind == kDiagContext && d.meth == kMethIdef3 && d.actid < 0);
  // An own-name diagram with an empty title is not yet untitled: it falls through to the
  // activity's name and only then to the numbered text.
  if (ownName && HasText(d.title)) return d.title;
  const sActiv* a = ActivityOf(model, d.actid);
  if (a != nullptr && HasText(a->name)) {
    // A name of nothing but line breaks counts as none.
    std::string name = Take(pipes ? CopyStrCRtoPipe(a->name) : CopyStringStripCRs(a->name));
    if (!name.empty()) return name;
  }
  const char* untitled = LoadMsgStr1d(kUntitledDiagramText, index);
  return untitled != nullptr ? untitled : "Untitled " + std::to_string(index);
}

std::string ModelItemText(const sModel* model) {
  if (model != nullptr && HasText(model->name)) return model->name;
  const char* unnamed = LoadMsgStr(kUnnamedModelText);
  return unnamed != nullptr ? unnamed : "Unnamed";
}

std::string DiagramOrderNumber(const sModel* model, int index) {
  if (model == nullptr || model->dgrs == nullptr || index < 0 || index >= model->dgrslots)
    return {};
  const sDiagr& d = model->dgrs[index];
  std::string number = d.dgrno != nullptr ? d.dgrno : "";
  if (d.meth != kMethIdef3) return number;
  // The numbers of the IDEF3 diagrams above it in front; a chain that
  // loops stops where it comes back.
  std::vector<bool> seen(static_cast<std::size_t>(model->dgrslots), false);
  // Marking the start as well stops a parent chain that leads back to it, so its number is not
  // added twice.
  seen[static_cast<std::size_t>(index)] = true;
  // Walks upwards and puts each number in front: "3" below "2" below "1" gives "1.2.3". The walk
  // ends at the first parent of another methodology, even if IDEF3 diagrams lie above that one.
  for (int p = d.parent; p >= 0 && p < model->dgrslots && !seen[static_cast<std::size_t>(p)] &&
                         model->dgrs[p].meth == kMethIdef3;
       p = model->dgrs[p].parent) {
    seen[static_cast<std::size_t>(p)] = true;
    const char* n = model->dgrs[p].dgrno;
    number = std::string(n != nullptr ? n : "") + "." + number;
  }
  return number;
}

// Three rules are tried in turn, and the first that decides wins: "." against F at the first
// difference, the fourth character, then the alphanumeric comparison. A bad index yields an empty
// text, which sorts before any other.
int CompareDiagramNumbers(const sModel* model, int a, int b) {
  const std::string x = DiagramOrderNumber(model, a);
  const std::string y = DiagramOrderNumber(model, b);
  std::size_t i = 0;
  while (i < x.size() && i < y.size() && x[i] == y[i]) ++i;
  if (i < x.size() && i < y.size()) {
    const auto feo = [](char c) { return c == 'F' || c == 'f'; };
    // "A1.2" sorts before "A1F" because their first difference is "." against "F". Plain character
    // order gives the same here, but the rule has to act before the fourth character is looked at.
    if (x[i] == '.' && feo(y[i])) return -1;
    if (feo(x[i]) && y[i] == '.') return 1;
  }
  // Both texts need at least four characters before the fourth is read. "A.2.1" has "." there and
  // "A.10" has "0", so "A.2.1" comes first.
  if (x.size() > 3 && y.size() > 3 && x[1] == '.' && y[1] == '.') {
    const bool xd = x[3] == '.', yd = y[3] == '.';
    if (xd != yd) return xd ? -1 : 1;
  }
  // Alphanumeric: runs of digits by value, other characters as they are.
  std::size_t p = 0, q = 0;
  while (p < x.size() && q < y.size()) {
    // The cast matters: isdigit is undefined for a negative char, which a character above 127 can
    // be.
    const bool dx = std::isdigit(static_cast<unsigned char>(x[p])) != 0;
    const bool dy = std::isdigit(static_cast<unsigned char>(y[q])) != 0;
    if (dx && dy) {
      std::size_t pe = p, qe = q;
      while (pe < x.size() && x[pe] == '0') ++pe;
      while (qe < y.size() && y[qe] == '0') ++qe;
      std::size_t ps = pe, qs = qe;
      while (pe < x.size() && std::isdigit(static_cast<unsigned char>(x[pe]))) ++pe;
      while (qe < y.size() && std::isdigit(static_cast<unsigned char>(y[qe]))) ++qe;
      // Without leading zeros the longer run is the larger number, so "9" comes before "10".
      // Nothing is converted to an integer, so long runs cannot overflow.
      if (pe - ps != qe - qs) return pe - ps < qe - qs ? -1 : 1;
      // Runs of equal length order the same way as text and as numbers. "07" and "7" are equal
      // here, so two different texts can compare as 0.
      const int c = x.compare(ps, pe - ps, y, qs, qe - qs);
      if (c != 0) return c < 0 ? -1 : 1;
      p = pe;
      q = qe;
      continue;
    }
    const unsigned char cx = static_cast<unsigned char>(x[p]);
    const unsigned char cy = static_cast<unsigned char>(y[q]);
    if (cx != cy) return cx < cy ? -1 : 1;
    ++p;
    ++q;
  }
  // Everything compared so far was equal, so the text with something left sorts after: "A1" comes
  // before "A1.1".
  if (p < x.size()) return 1;
  if (q < y.size()) return -1;
  return 0;
}

}  // namespace pm::shell
