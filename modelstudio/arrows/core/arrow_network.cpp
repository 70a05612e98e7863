// The arrow data network: parts of the diagrams that take part, net groups
// with their branch and join points, flows between arrow records, the
// migration of the origin arrows' data and the summary of the changes.
#include "modelstudio/arrows/core/arrow_network.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "uiresources/string_ids.h"

namespace pm::arrows {

// Builds a graph of flows between arrows from the segments drawn on the diagrams, carries entity
// and attribute pairs along it and writes the result to the association table. Building picks the
// diagrams that take part, groups their nets by root, registers link ends at shared points and
// turns each join or branch into flows towards its single arrow. The calls share one global
// network over gp_cm: build first, then commit to migrate the sets and get the summary, then store
// to write them. Without a network the later calls do nothing.
bool AssocSet::Insert(const Pair& pair) {
  auto at = std::lower_bound(pairs_.begin(), pairs_.end(), pair);
  if (at != pairs_.end() && *at == pair) return false;
  pairs_.insert(at, pair);
  return true;
}

// Relies on the ascending order that Insert keeps.
bool AssocSet::Contains(const Pair& pair) const {
  return std::binary_search(pairs_.begin(), pairs_.end(), pair);
}

namespace {

enum class DecompKind { kNone, kIdef0Dfd, kIdef3 };

// An activity first met through a context diagram exists with part -1 and kind kNone, which leaves
// room for a decomposition later in the table.
struct Activity {
  int part = -1;  // diagram index of its decomposition part
  DecompKind kind = DecompKind::kNone;
};

// Both sets start equal to the association table. `stored` stays as the base for the summary,
// while `current` is cleared and refilled by the migration. `origin` holds until a flow into the
// arrow is found. `downstream` may name an arrow twice when two points join the same pair; the
// second push then gains nothing.
struct ArrowDataRecord {
  bool origin = true;
  std::vector<int> downstream;
  AssocSet stored;
  AssocSet current;
};

// A registered end at a branch or join point: its arrow and direction.
struct RegisteredEnd {
  int arrow = -1;
  bool incoming = false;
};

// `single` is the one arrow on its side of the point: the outgoing one of a join, the incoming one
// of a branch. It is -1 until the state reaches 6 or 7, and also when that end's net has no arrow.
struct JoinConnection {
  int x = 0, y = 0;
  int single = -1;
  int state = 0;
  std::vector<RegisteredEnd> ends;

  // The registration states: 0 none, 1 one in, 2 one out, 3 one of each,
  // 4 two or more out, 5 two or more in, 6 join, 7 branch, 8 several of both.
  void Register(int arrow, bool incoming) {
    ends.push_back({arrow, incoming});
    // Looks at the first two ends only, because the new end is already in the list as the third.
    // Ends in 5, out 7, in 9 give the states 1, 3, 6, and the search for an outgoing end finds 7.
    const auto firstOf = [this](bool in) {
      for (std::size_t i = 0; i < ends.size() && i < 2; ++i)
        if (ends[i].incoming == in) return ends[i].arrow;
      return -1;
    };
    switch (state) {
      case 0:
        state = incoming ? 1 : 2;
        break;
      case 1:
        state = incoming ? 5 : 3;
        break;
      case 2:
        state = incoming ? 3 : 4;
        break;
      case 3:
        state = incoming ? 6 : 7;
        single = firstOf(!incoming);
        break;
      case 4:
        // The first incoming end against several outgoing ones is the single side; more outgoing
        // ends change nothing.
        if (incoming) {
          state = 7;
          single = arrow;
        }
        break;
      case 5:
        if (!incoming) {
          state = 6;
          single = arrow;
        }
        break;
      case 6:
        // A second outgoing end leaves no single side, so the point goes to 8, which is final and
        // makes no flows.
        if (!incoming) state = 8;
        break;
      case 7:
        if (incoming) state = 8;
        break;
      default:
        break;
    }
  }
};

struct NetGroup {
  std::vector<JoinConnection> connections;
};

// A link can consist of several segments; the two flags let each of its ends be settled once.
struct NetLink {
  int group = -1;
  bool hasSource = false;
  bool hasSink = false;
};

struct DiagramPart {
  int diagram = -1;
  sPage* page = nullptr;
  // Only root nets get a group; other nets reach it through RootNet.
  std::vector<int> groupOfNet;  // per net slot: group index or -1
  std::vector<NetGroup> groups;
  std::vector<std::optional<NetLink>> links;
};

struct ArrowDataNetwork {
  sModel* model = nullptr;
  std::vector<std::optional<Activity>> activities;  // last entry: index -1
  std::vector<std::unique_ptr<DiagramPart>> parts;  // per diagram slot
  std::vector<std::optional<ArrowDataRecord>> arrows;

  // Answers null for -1, for an index outside the table and for an arrow not in use, so callers
  // can pass raw indexes. The pointer stays valid after Build has sized the vector, since nothing
  // resizes it later.
  ArrowDataRecord* Record(int arrow) {
    if (arrow < 0 || arrow >= static_cast<int>(arrows.size()) || !arrows[arrow]) return nullptr;
    return &*arrows[arrow];
  }
  void Build();
  void BuildParts();
  void BuildPart(DiagramPart& part);
  void MakeFlows();
  void Push(const AssocSet& set, int target);
  std::string Section(int arrow) const;
  std::string Name(const char* text) const { return text ? text : ""; }
  std::string EntityName(int e) const {
    return e >= 0 && e < model->entslots && model->ents ? Name(model->ents[e].name) : "";
  }
  std::string AttributeName(int a) const {
    return a >= 0 && a < model->attslots && model->atts ? Name(model->atts[a].name) : "";
  }
};

std::unique_ptr<ArrowDataNetwork> g_network;

bool ArrowInUse(const sModel* m, int i) {
  return m && m->icoms && i >= 0 && i < m->icomslots && m->icoms[i].inuse != 0;
}

void ArrowDataNetwork::BuildParts() {
  for (int d = 0; model->dgrs && d < model->dgrslots; ++d) {
    const sDiagr& dg = model->dgrs[d];
    if (!DiagSlotInUse(dg) || dg.sub != 0 || !dg.page) continue;
    if (dg.kind != kDiagContext && dg.kind != kDiagDecomposition) continue;
    if (dg.meth != kMethIdef0 && dg.meth != kMethDfd && dg.meth != kMethIdef3) continue;
    // The extra last entry stands for "no parent activity". With 5 activity slots the vector has 6
    // entries: -1 maps to entry 5, while an actid of 5 is turned away by the next check.
    int slot = dg.actid == -1 ? static_cast<int>(activities.size()) - 1 : dg.actid;
    if (slot < 0 || slot >= static_cast<int>(activities.size()) - (dg.actid == -1 ? 0 : 1))
      continue;  // a parent activity outside the table
    auto& a = activities[slot];
    const auto makePart = [&] {
      auto part = std::make_unique<DiagramPart>();
      part->diagram = d;
      part->page = dg.page;
      parts[d] = std::move(part);
    };
    // For IDEF0 and DFD the first decomposition of an activity wins; a later one is ignored once a
    // part is set.
    if (dg.meth != kMethIdef3) {
      if (!a) {
        a.emplace();
        makePart();
        if (dg.kind == kDiagDecomposition) {
          a->part = d;
          a->kind = DecompKind::kIdef0Dfd;
        }
      } else if (a->part < 0) {
        makePart();
        a->part = d;
        a->kind = DecompKind::kIdef0Dfd;
      }
    } else if (!a) {
      a.emplace();
      makePart();
      a->part = d;
      a->kind = DecompKind::kIdef3;
    } else if (a->kind != DecompKind::kIdef3) {
      // An IDEF3 diagram replaces an IDEF0 or DFD decomposition of the same activity. If slot 2 is
      // the IDEF0 one and slot 6 the IDEF3 one, part 2 is dropped and part 6 stays. A context
      // diagram's part is kept, as it was never recorded in `part`. Further IDEF3 diagrams are
      // ignored.
      if (a->part >= 0) parts[a->part].reset();
      makePart();
      a->part = d;
      a->kind = DecompKind::kIdef3;
    }
  }
}

// The root of a net: parent nets followed until a net is its own parent;
// -1 for a chain that leaves the table or never ends.
int RootNet(const sPage* p, int net) {
  // A chain without repeats visits at most netslots nets, so running out of steps means a cycle.
  for (int steps = 0; steps <= p->netslots; ++steps) {
    if (net < 0 || net >= p->netslots || !p->nets[net].inuse) return -1;
    if (p->nets[net].pnet == net) return net;
    net = p->nets[net].pnet;
  }
  return -1;
}

void ArrowDataNetwork::BuildPart(DiagramPart& part) {
  sPage* p = part.page;
  const int nets = p->nets ? p->netslots : 0;
  part.groupOfNet.assign(nets > 0 ? nets : 0, -1);
  // Roots get their groups first, because the link loop below looks them up.
  for (int n = 0; n < nets; ++n)
    if (p->nets[n].inuse && p->nets[n].pnet == n) {
      part.groupOfNet[n] = static_cast<int>(part.groups.size());
      part.groups.emplace_back();
    }
  const int links = p->links ? p->linkslots : 0;
  part.links.assign(links > 0 ? links : 0, std::nullopt);
  for (int l = 0; l < links; ++l) {
    if (!p->links[l].inuse) continue;
    const int root = nets > 0 ? RootNet(p, p->links[l].net) : -1;
    // A link whose chain has no root stays empty, and its segments are then skipped.
    if (root >= 0 && part.groupOfNet[root] >= 0) part.links[l] = NetLink{part.groupOfNet[root]};
  }
  // The arrow comes from the link's own net, not from the root, since one group can hold nets of
  // several arrows and flows run between exactly those.
  const auto arrowOf = [&](int link) {
    const int net = p->links[link].net;
    return net >= 0 && net < nets ? p->nets[net].icom : -1;
  };
  // One end of a segment: a box, a junction box or the border takes the
  // end; a branch or join point registers it at its connection.
  const auto end = [&](int link, bool sink, int activity, bool border, int code, int x, int y) {
    NetLink& nl = *part.links[link];
    bool& has = sink ? nl.hasSink : nl.hasSource;
    // The first segment that settles this end of the link wins, so an arrow is not registered
    // twice for it.
    if (has) return;
    if (activity != -1 || border) {
      has = true;
      return;
    }
    // Any other connection code leaves the end open, and a later segment of the same link can
    // still settle it.
    if (code != -1) return;
    auto& conns = part.groups[nl.group].connections;
    JoinConnection* c = nullptr;
    // Ends meet when their coordinates are exactly equal and their nets share a root; horizontal
    // and vertical segments use the same list.
    for (auto it = conns.rbegin(); it != conns.rend() && !c; ++it)
      if (it->x == x && it->y == y) c = &*it;
    if (!c) {
      conns.push_back(JoinConnection{x, y, -1, 0, {}});
      // Taken after the push, since growing the vector moves its elements.
      c = &conns.back();
    }
    // A link's sink end at the point means that the arrow runs into it, so `sink` serves as
    // `incoming`.
    c->Register(arrowOf(link), sink);
    has = true;
  };
  const auto linked = [&](int lnk) {
    return lnk >= 0 && lnk < links && part.links[lnk].has_value();
  };
  for (int i = 0; p->hsegs && i < p->hsegslots; ++i) {
    const sHseg& s = p->hsegs[i];
    if (!s.live || !linked(s.lnk)) continue;
    // The first end of a segment is its source and the second its sink; bits 0x20 and 0x40 of labd
    // say that the end lies on the border.
    end(s.lnk, false, s.src_actid, (s.labd & 0x20) != 0, s.src_conn, s.x1, s.y);
    end(s.lnk, true, s.snk_actid, (s.labd & 0x40) != 0, s.snk_conn, s.x2, s.y);
  }
  for (int i = 0; p->vsegs && i < p->vsegslots; ++i) {
    const sVseg& s = p->vsegs[i];
    if (!s.live || !linked(s.lnk)) continue;
    end(s.lnk, false, s.src_actid, (s.labd & 0x20) != 0, s.src_conn, s.x, s.y1);
    end(s.lnk, true, s.snk_actid, (s.labd & 0x40) != 0, s.snk_conn, s.x, s.y2);
  }
}

void ArrowDataNetwork::MakeFlows() {
  for (auto& part : parts) {
    if (!part) continue;
    for (auto& g : part->groups)
      for (auto& c : g.connections) {
        // Both joins and branches send data from the several arrows to the single one, whatever
        // the drawn direction. For ends 5 in, 9 in, 7 out the flows are 5 to 7 and 9 to 7, and 7
        // stops being an origin. For a branch with 7 in and 5 and 9 out they are the same.
        if ((c.state != 6 && c.state != 7) || c.single == -1) continue;
        ArrowDataRecord* single = Record(c.single);
        for (const auto& e : c.ends) {
          ArrowDataRecord* from = Record(e.arrow);
          // The single arrow is among the ends itself, and a flow to itself would take away its
          // origin state.
          if (e.arrow == -1 || e.arrow == c.single || !from || !single) continue;
          from->downstream.push_back(c.single);
          single->origin = false;
        }
      }
  }
}

// The order matters: the activity, arrow and part vectors must have their sizes before BuildParts
// and Record index them, and every part needs its connections before MakeFlows reads them.
void ArrowDataNetwork::Build() {
  activities.assign(static_cast<std::size_t>(std::max(model->actslots, 0)) + 1, std::nullopt);
  arrows.assign(static_cast<std::size_t>(model->icoms ? std::max(model->icomslots, 0) : 0),
                std::nullopt);
  for (int i = 0; i < static_cast<int>(arrows.size()); ++i)
    if (model->icoms[i].inuse) arrows[i].emplace();
  parts.clear();
  parts.resize(static_cast<std::size_t>(model->dgrs ? std::max(model->dgrslots, 0) : 0));
  BuildParts();
  for (int i = 0; model->assocs && i < model->assocslots; ++i) {
    const sAssoc& a = model->assocs[i];
    if (ArrowDataRecord* r = Record(a.icom)) {
      r->stored.Insert({a.ent, a.att});
      r->current.Insert({a.ent, a.att});
    }
  }
  for (auto& part : parts)
    if (part) BuildPart(*part);
  MakeFlows();
}

// Sets only grow, so a cycle ends once a push inserts nothing. Only the
// pairs a record just gained travel on: what it had before has already
// been pushed downstream, so the result is the same as pushing its whole
// set, and each pair crosses each flow once.
void ArrowDataNetwork::Push(const AssocSet& set, int target) {
  std::vector<std::pair<std::vector<AssocSet::Pair>, int>> work;
  work.emplace_back(set.Pairs(), target);
  while (!work.empty()) {
    // Moved out before the pop, which destroys the entry.
    auto [from, to] = std::move(work.back());
    work.pop_back();
    ArrowDataRecord* d = Record(to);
    if (!d) continue;
    std::vector<AssocSet::Pair> gained;
    for (const auto& pair : from)
      if (d->current.Insert(pair)) gained.push_back(pair);
    if (gained.empty()) continue;
    // The list is a stack, so pushing in reverse makes the first downstream arrow the next one
    // handled.
    for (auto it = d->downstream.rbegin(); it != d->downstream.rend(); ++it)
      work.emplace_back(gained, *it);
  }
}

// The arrow must have a record; the caller checks this, since the optional is read here without a
// test.
std::string ArrowDataNetwork::Section(int arrow) const {
  const ArrowDataRecord& r = *arrows[arrow];
  const auto block = [&](const AssocSet& have, const AssocSet& lack,
                         pm::uiresources::StringId title) {
    std::string text;
    int lastEntity = -1;
    for (const auto& [entity, attribute] : have.Pairs()) {
      // Deletions are what is stored but no longer current, additions the reverse. With stored
      // {(1,4)} and current {(1,5)}, attribute 4 is listed as deleted and 5 as added, each under
      // entity 1.
      if (lack.Contains({entity, attribute})) continue;
      if (text.empty()) text = LoadMsgStr(title);
      // The pairs ascend by entity, so comparing with the last one is enough to print each entity
      // name once per block. For (3,-1) and (3,8) the first pair prints only the entity line and
      // the second only the attribute.
      if (entity != -1 && entity != lastEntity) {
        text += "\t\t" + EntityName(entity) + "\r\n";
        lastEntity = entity;
      }
      if (attribute != -1) text += "\t\t\t" + AttributeName(attribute) + "\r\n";
    }
    return text;
  };
  const std::string deletions = block(r.stored, r.current, pm::uiresources::kStrDeletions);
  const std::string additions = block(r.current, r.stored, pm::uiresources::kStrAdditions);
  if (deletions.empty() && additions.empty()) return {};
  return Name(model->icoms[arrow].name) + "\r\n" + deletions + additions;
}

}  // namespace

bool CarryChanges(const sModel* m) {
  return m && (m->mflags & kModelMergeControl) && (m->mflags & kModelMergeSub);
}

int AddArrowAssoc(sModel* m, int kind, int arrow, int entity, int attribute, const PtUCObjectId* id,
                  BYTE flags, BOOL carry, int first) {
  if (!m) return -1;
  if (flags == kAssocFlagsDecide) {
    flags = kAssocEntityRecord;
    // The whole table is searched, not just from `first`, because an earlier slot may already hold
    // the entity record.
    for (int i = 0; m->assocs && i < m->assocslots; ++i) {
      const sAssoc& a = m->assocs[i];
      if (a.icom == arrow && a.ent == entity && (a.aflags & kAssocEntityRecord)) flags = 0;
    }
  }
  int slot = -1;
  for (int i = std::max(first, 0); m->assocs && i < m->assocslots && slot < 0; ++i)
    if (m->assocs[i].icom == kFreeDataUsageSlot) slot = i;
  if (slot < 0) {
    const int old = m->assocs ? m->assocslots : 0;
    extend_assoc_table(m);
    if (!m->assocs || m->assocslots <= old) return -1;
    // The old slots from `first` on were all taken, so the first added slot is used, or `first`
    // itself if it lies further on.
    slot = std::max(old, std::max(first, 0));
    if (slot >= m->assocslots) return -1;
  }
  // The reference is taken only now, since growing can replace the table.
  sAssoc& a = m->assocs[slot];
  a.icom = arrow;
  a.ent = entity;
  a.att = attribute;
  a.aflags = flags;
  if (m->assoc_ids) {
    // The id table runs parallel to the associations and owns its objects: the slot's old id is
    // deleted and a copy of the new one, or null, takes its place.
    delete m->assoc_ids[slot];
    m->assoc_ids[slot] = id ? new PtUCObjectId(*id) : nullptr;
  }
  if (carry) {
    a.aflags |= kAssocCarry;
    // `inuse` holds the marks as well as the in-use state, so setting a mark on a free arrow slot
    // would make it look used.
    if (ArrowInUse(m, arrow))
      m->icoms[arrow].inuse |= kind == 0 ? kIcomAssocCommitted : kIcomAssocChanged;
  }
  ++m->nassocs;
  return slot;
}

void ClearIcomMark(sModel* m) {
  for (int i = 0; m && m->icoms && i < m->icomslots; ++i)
    m->icoms[i].inuse &= static_cast<BYTE>(~kIcomAssocChanged);
}

void PromoteIcomMark(sModel* m) {
  for (int i = 0; m && m->icoms && i < m->icomslots; ++i) {
    BYTE& f = m->icoms[i].inuse;
    // An arrow flagged 0x11 becomes 0x21; arrows without the changed bit keep their flags.
    if (f & kIcomAssocChanged)
      f = static_cast<BYTE>((f | kIcomAssocCommitted) & ~kIcomAssocChanged);
  }
}

NetworkView ViewArrowNetwork() {
  NetworkView v;
  if (!g_network) return v;
  v.built = true;
  // Arrows without a record add empty values, so the vectors stay parallel and can be indexed by
  // arrow. `parts` is compact instead and lists diagram indexes.
  for (const auto& r : g_network->arrows) {
    v.hasRecord.push_back(r.has_value());
    v.origin.push_back(r && r->origin);
    v.downstream.push_back(r ? r->downstream : std::vector<int>{});
    v.stored.push_back(r ? r->stored : AssocSet{});
    v.current.push_back(r ? r->current : AssocSet{});
  }
  for (const auto& p : g_network->parts)
    if (p) v.parts.push_back(p->diagram);
  return v;
}

void ResetArrowNetworkState() { g_network.reset(); }

}  // namespace pm::arrows

using pm::arrows::g_network;

void build_arrow_network() {
  // The old network goes even when there is no current model, so none stays behind for a model
  // that is gone. The new one only points to the model and its pages and must be freed before they
  // are.
  g_network.reset();
  if (!gp_cm) return;
  g_network = std::make_unique<pm::arrows::ArrowDataNetwork>();
  g_network->model = gp_cm;
  g_network->Build();
}

void free_arrow_network() { g_network.reset(); }

void clear_network_arrow_flags() {
  if (!g_network) return;
  sModel* m = g_network->model;
  for (int i = 0; m->icoms && i < m->icomslots; ++i)
    if (m->icoms[i].inuse) m->icoms[i].inuse &= static_cast<BYTE>(~kIcomOriginMark);
}

void flag_network_arrows() {
  if (!g_network) return;
  clear_network_arrow_flags();
  sModel* m = g_network->model;
  for (int i = 0; m->icoms && i < m->icomslots; ++i)
    if (m->icoms[i].inuse)
      if (auto* r = g_network->Record(i); r && r->origin) m->icoms[i].inuse |= kIcomOriginMark;
}

char* commit_arrow_network() {
  if (!g_network) return nullptr;
  auto& n = *g_network;
  for (auto& r : n.arrows)
    if (r && !r->origin) r->current.Clear();
  for (int i = 0; i < static_cast<int>(n.arrows.size()); ++i) {
    auto* o = n.Record(i);
    if (!o || !o->origin) continue;
    // Push carries on from each direct target by itself. No flow leads into an origin, so its set
    // never changes and it adds nothing to the summary. A repeated commit gives the same sets.
    for (int d : o->downstream) n.Push(o->current, d);
  }
  std::string summary;
  for (int i = 0; i < static_cast<int>(n.arrows.size()); ++i)
    if (n.arrows[i]) summary += n.Section(i);
  return summary.empty() ? nullptr : pm::procdata::DupText(summary.c_str());
}

void store_arrow_network() {
  // Without a commit before it, this writes the stored pairs back as they were.
  if (!g_network) return;
  sModel* m = g_network->model;
  // The freed slots let go of their object ids: the records they stood for
  // are gone, and a later pack would drop the slots without freeing them.
  for (int i = 0; m->assocs && i < m->assocslots; ++i) {
    m->assocs[i].icom = kFreeDataUsageSlot;
    if (m->assoc_ids) {
      delete m->assoc_ids[i];
      m->assoc_ids[i] = nullptr;
    }
  }
  // AddArrowAssoc counts each record up again from here.
  m->nassocs = 0;
  // Room for every pair at once (growing ten slots at a time would copy the
  // table over and over).
  std::size_t pairs = 0;
  for (const auto& r : g_network->arrows)
    if (r) pairs += r->current.Pairs().size();
  const int slots = m->assocs ? m->assocslots : 0;
  // With 10 slots and 25 pairs the tables grow to 25 and slots 10 to 24 are marked free. The upper
  // bound keeps the count within an int.
  if (pairs > static_cast<std::size_t>(slots) && pairs < 0x7FFFFFF) {
    const int want = static_cast<int>(pairs);
    auto* table = static_cast<sAssoc*>(farzrecalloc(m->assocs, slots, want, sizeof(sAssoc)));
    auto* ids =
        static_cast<PtUCObjectId**>(farzrecalloc(m->assoc_ids, slots, want, sizeof(PtUCObjectId*)));
    // Each new pointer is kept as soon as its call succeeds, but the slot count rises only when
    // both tables have grown. Otherwise AddArrowAssoc extends the table as it needs to.
    if (table) m->assocs = table;
    if (ids) m->assoc_ids = ids;
    if (table && ids) {
      // AddArrowAssoc recognizes room by this marker alone, so the added slots must carry it.
      for (int i = slots; i < want; ++i) m->assocs[i].icom = kFreeDataUsageSlot;
      m->assocslots = want;
    }
  }
  // All slots are free, so each pair takes the slot after the last one
  // filled: the search starts there rather than at 0.
  const BOOL carry = pm::arrows::CarryChanges(m) ? TRUE : FALSE;
  int next = 0;
  for (int i = 0; i < static_cast<int>(g_network->arrows.size()); ++i) {
    const auto* r = g_network->Record(i);
    if (!r) continue;
    for (const auto& [entity, attribute] : r->current.Pairs()) {
      // Kind 1 gives the arrow the changed mark and not the committed one when changes are
      // carried. A failed add leaves `next` alone, and the following pair tries from the same
      // slot.
      const int slot =
          pm::arrows::AddArrowAssoc(m, 1, i, entity, attribute, nullptr, 0, carry, next);
      if (slot >= 0) next = slot + 1;
    }
  }
}
