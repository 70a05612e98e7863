/*
 * Flattens a loaded model into a sorted map from record names to printed values, and compares two
 * such maps. The Layout constructor first gives each activity slot a unique key. All then walks
 * the model record, the dictionaries and the diagrams in use, turning slot references into names
 * and storing each line through Put. OfFile wraps this with the loading and freeing of the model,
 * and its result holds only strings, so it outlives the model. A field that Layout does not put
 * cannot show up as a difference.
 */
#pragma once
// A model file read back by the model library and laid out field by field,
// every record keyed by names rather than slot numbers, so that two files
// of the same model whose tables were packed or filled in another order
// compare equal, and a difference names the record and the field.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "procdata/core/globals.h"
#include "procdata/core/model.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"

namespace pm::test::fields {

using Fields = std::map<std::string, std::string>;

// The quotes keep a null pointer, an empty string and a text that reads null apart: null, "" and
// "null".
inline std::string Text(const char* s) { return s ? std::string("\"") + s + "\"" : "null"; }

inline std::string Num(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

inline std::string Rect(const int r[4]) {
  return std::to_string(r[0]) + "," + std::to_string(r[1]) + "," + std::to_string(r[2]) + "," +
         std::to_string(r[3]);
}

// Borrows the model and reads it through its tables, so the model must stay loaded until All has
// returned. One object serves one model and one call of All.
class Layout {
 public:
  explicit Layout(const sModel* m) : m_(m) {
    // Keys are settled before anything is put, because parents, boxes, segments and diagrams all
    // name activities through them. Repeated names are numbered in slot order: three activities
    // called Pack become "act Pack", "act Pack #2" and "act Pack #3".
    for (int a = 0; m->acts && a < m->actslots; ++a) {
      std::string key = "act " + ActName(a);
      for (int n = 2; seen_.count(key); ++n) key = "act " + ActName(a) + " #" + std::to_string(n);
      seen_[key] = 1;
      acts_[a] = key;
    }
  }

  // Call it once per object: out_ is not cleared, so a second call would put every record again
  // under a numbered key such as "model name #2".
  Fields All() {
    ModelRecord();
    Dictionaries();
    for (int d = 0; m_->dgrs && d < m_->dgrslots; ++d)
      if (DiagSlotInUse(m_->dgrs[d])) Diagram(d);
    return out_;
  }

 private:
  bool ActLive(int a) const { return a >= 0 && a < m_->actslots && m_->acts[a].inuse; }
  std::string ActName(int a) const {
    if (a < 0 || a >= m_->actslots) return "none(" + std::to_string(a) + ")";
    const sActiv& x = m_->acts[a];
    std::string s = x.name ? x.name : "";
    // A name alone does not identify an activity that has another kind or no name, so what it
    // refers to goes in front. The kind decides which table xref indexes: 2 the arrows, 3 the
    // entities, anything else the activities. Kind 2 with xref at the arrow Order gives [kind 2 of
    // "Order"] before the name.
    if (x.kind != 0 || s.empty())
      s = "[kind " + std::to_string(x.kind) + " of " +
          (x.kind == 2 ? Arrow(x.xref) : x.kind == 3 ? Entity(x.xref) : Act(x.xref)) + "] " + s;
    return s;
  }
  // Looks up the key made by the constructor, already prefixed with "act " and numbered. A
  // negative or unknown slot reads as none, which is how a record without a parent is printed.
  std::string Act(int a) const {
    const auto it = acts_.find(a);
    return a < 0 || it == acts_.end() ? "none" : it->second;
  }
  std::string Arrow(int i) const {
    // Real names come back quoted, so an arrow that is itself called none still differs from a
    // missing one.
    return i >= 0 && i < m_->icomslots && m_->icoms[i].inuse ? Text(m_->icoms[i].name) : "none";
  }
  std::string Entity(int i) const {
    return i >= 0 && i < m_->entslots ? Text(m_->ents[i].name) : "none";
  }
  // Qualified by the entity, since attributes of different entities may share a name: "Order"."Id"
  // and "Client"."Id" stay apart.
  std::string Attribute(int i) const {
    return i >= 0 && i < m_->attslots ? Entity(m_->atts[i].ent) + "." + Text(m_->atts[i].name)
                                      : "none";
  }
  std::string Centre(int i) const {
    return i >= 0 && i < m_->costctrslots ? Text(m_->costctrs[i].name) : "none";
  }
  std::string DiagramKey(int d) const {
    if (d < 0 || d >= m_->dgrslots || !DiagSlotInUse(m_->dgrs[d])) return "none";
    const sDiagr& g = m_->dgrs[d];
    // Diagrams alike in kind, meth, sub, title and activity share this key; Put then numbers their
    // records one by one.
    return "dgr " + std::to_string(g.kind) + "/" + std::to_string(g.meth) + "/" +
           std::to_string(g.sub) + " " + Text(g.title) + " of " + Act(g.actid);
  }
  // Never overwrites: a key already taken gets #2, #3 and so on, so duplicates all stay in the
  // output. The numbers follow the order of the calls, so records with the same key are matched
  // between two files by the order in which they were met.
  void Put(const std::string& key, const std::string& value) {
    std::string k = key;
    for (int n = 2; out_.count(k); ++n) k = key + " #" + std::to_string(n);
    out_[k] = value;
  }
  std::string Value(const sIudf& v) const {
    if (v.udf < 0 || v.udf >= m_->udfslots) return "no definition";
    const sUdf& d = m_->udfs[v.udf];
    // The definition's type, not the value itself, tells which member of val holds the data.
    switch (d.type) {
      case XVUdpDataType::kText:
      case XVUdpDataType::kParagraph:
      case XVUdpDataType::kCommand:
        return Text(v.val.text);
      case XVUdpDataType::kInteger:
      case XVUdpDataType::kCharacter:
      case XVUdpDataType::kDate:
      case XVUdpDataType::kReal: {
        // Printed as raw bytes, two hex digits each, so the comparison is exact to the bit; a byte
        // of 10 gives 0a. The four-character buffer holds the two digits and the terminator.
        std::string s;
        char b[4];
        for (BYTE c : v.val.raw) std::snprintf(b, sizeof b, "%02x", c), s += b;
        return s;
      }
      default: {
        std::string s = "one " + std::to_string(v.val.sel.one) + " of " +
                        std::to_string(v.val.sel.count);
        // The list is read only when the count exceeds one and the pointer is set. A count of 3
        // with one at 0 and a list of 4, 7, 9 prints "one 0 of 3 4 7 9".
        for (int i = 0; v.val.sel.count > 1 && v.val.sel.many && i < v.val.sel.count; ++i)
          s += " " + std::to_string(v.val.sel.many[i]);
        return s;
      }
    }
  }
  void Values(const std::string& key, const sIudf* udis, int n) {
    for (int i = 0; udis && i < n; ++i) {
      const int u = udis[i].udf;
      // Keyed by the definition's name, so a definition that moved to another slot makes no
      // difference. An index out of range gives the key "?" and the value "no definition".
      Put(key + " udp " + (u >= 0 && u < m_->udfslots ? Text(m_->udfs[u].name) : "?"),
          Value(udis[i]));
    }
  }
  void Notes(const std::string& key, const sNotes* n) {
    // Nothing is put for a null block, so a block of empty texts present in only one file shows up
    // as a missing record.
    if (!n) return;
    Put(key + " notes", Text(n->note) + " " + Text(n->objects) + " " + Text(n->facts) + " " +
                            Text(n->descr) + " " + Text(n->constraints));
  }

  void ModelRecord() {
    const sModel& m = *m_;
    // The first entry spells out std::pair because the list's element type is deduced from it; the
    // bare braces that follow cannot supply one.
    for (auto [k, v] : {std::pair{"name", m.name}, {"author", m.author}, {"defnote", m.defnote},
                        {"scope", m.scope}, {"viewpoint", m.viewpoint}, {"purpose", m.purpose},
                        {"source", m.source}, {"actprefix", m.actprefix}})
      Put(std::string("model ") + k, Text(v));
    Put("model showactnums", std::to_string(m.showactnums));
    Put("model extrecs_on", std::to_string(m.extrecs_on));
  }

  void Dictionaries() {
    const sModel& m = *m_;
    for (int a = 0; m.acts && a < m.actslots; ++a) {
      const sActiv& x = m.acts[a];
      if (!x.inuse) continue;
      const std::string k = Act(a);
      // The in-use mark is printed as well as tested, so two different non-zero marks count as a
      // difference.
      Put(k, "kind " + std::to_string(x.kind) + " boxtype " + std::to_string(x.boxtype) +
                 " inuse " + std::to_string(x.inuse) + " duration " + Num(x.aval0) +
                 " frequency " + Num(x.aval1) + " clr " + std::to_string(x.clr[0]) + "," +
                 std::to_string(x.clr[1]) + "," + std::to_string(x.clr[2]));
      Put(k + " texts", Text(x.defn) + " " + Text(x.author) + " " + Text(x.source) + " " +
                            Text(x.status));
      Put(k + " parent", Act(x.orig));
      Put(k + " number", std::to_string(x.num));
      Notes(k, x.notes);
      // Keyed by cost centre, so costs of different centres may be stored in any order.
      for (int c = 0; x.costs && c < x.ncosts; ++c)
        Put(k + " cost " + Centre(x.costs[c].ccent),
            Num(x.costs[c].cost) + " flags " + std::to_string(x.costs[c].ovflags));
      Values(k, x.udis, x.nudis);
      // The entries share one key and are numbered by Put, so their order in the array counts.
      for (int r = 0; x.extra && r < x.nextra; ++r) Put(k + " role", std::to_string(x.extra[r]));
    }
    for (int i = 0; m.icoms && i < m.icomslots; ++i) {
      const sIcom& x = m.icoms[i];
      if (!x.inuse) continue;
      const std::string k = "arrow " + Text(x.name);
      Put(k, Text(x.defn) + " " + Text(x.author) + " " + Text(x.status) + " inuse " +
                 std::to_string(x.inuse));
      Notes(k, x.notes);
      Values(k, x.udis, x.nudis);
    }
    for (int i = 0; m.costctrs && i < m.costctrslots; ++i)
      if (m.costctrs[i].inuse)
        Put("centre " + Text(m.costctrs[i].name), Text(m.costctrs[i].defn));
    for (int i = 0; m.udfs && i < m.udfslots; ++i)
      if (m.udfs[i].type)
        Put("udp " + Text(m.udfs[i].name),
            std::to_string(m.udfs[i].type) + " " + std::to_string(m.udfs[i].fmt) + " " +
                Text(m.udfs[i].descr));
    for (int i = 0; m.ents && i < m.entslots; ++i)
      if (m.ents[i].eflags & kEntityInUse)
        Put("entity " + Text(m.ents[i].name), Text(m.ents[i].defn) + " flags " +
                                                  std::to_string(m.ents[i].eflags));
    for (int i = 0; m.atts && i < m.attslots; ++i)
      if (m.atts[i].eflags & kEntityInUse)
        Put("attribute " + Attribute(i), Text(m.atts[i].defn) + " " + Text(m.atts[i].datatype));
    for (int i = 0; m.assocs && i < m.nassocs; ++i)
      Put("association " + Arrow(m.assocs[i].icom) + " " + Entity(m.assocs[i].ent) + " " +
              Attribute(m.assocs[i].att),
          std::to_string(m.assocs[i].aflags));
    // The next two tables have fields of the same names, but key3 is an entity slot in cruds and
    // an attribute slot in iruns.
    for (int i = 0; m.cruds && i < m.ncruds; ++i)
      Put("crud " + Arrow(m.cruds[i].icom) + " " + Act(m.cruds[i].act) + " " +
              Entity(m.cruds[i].key3),
          std::to_string(m.cruds[i].cflags) + " " + std::to_string(m.cruds[i].arrtype));
    for (int i = 0; m.iruns && i < m.nirun; ++i)
      Put("irun " + Arrow(m.iruns[i].icom) + " " + Act(m.iruns[i].act) + " " +
              Attribute(m.iruns[i].key3),
          std::to_string(m.iruns[i].cflags) + " " + std::to_string(m.iruns[i].arrtype));
  }

  // The arrow a link draws.
  std::string LinkArrow(const sPage& p, int lnk) const {
    // Follows link to net to arrow: a link whose net is 2, where net 2 has icom 7, gives the name
    // of arrow 7. Each break in the chain has its own text.
    if (!p.links || lnk < 0 || lnk >= p.linkslots) return "no link";
    const int net = p.links[lnk].net;
    if (!p.nets || net < 0 || net >= p.netslots) return "no net";
    return Arrow(p.nets[net].icom);
  }

  void Diagram(int d) {
    const sDiagr& g = m_->dgrs[d];
    const std::string k = DiagramKey(d);
    Put(k, "number " + Text(g.dgrno) + " node " + Text(g.cnumber) + " page " + Text(g.pageno) +
               " used at " + Text(g.usedat) + " status " + Text(g.status) + " text " +
               Text(g.text) + " parent " + DiagramKey(g.parent));
    // A diagram without a page contributes only the header record above.
    if (!g.page) return;
    const sPage& p = *g.page;
    for (int b = 0; p.dabs && b < p.dabslots; ++b) {
      const sDab& x = p.dabs[b];
      if (!x.inuse) continue;
      // Keyed by activity with the box number in the value, so a renumbered box reads as one
      // changed record rather than one lost and one added.
      Put(k + " box " + Act(x.actid),
          "rect " + Rect(x.rect) + " number " + std::to_string(x.boxnum) + " shape " +
              std::to_string(x.shape) + " style " + std::to_string(x.drawstyle) + " colours " +
              std::to_string(x.txtclr) + "," + std::to_string(x.bkclr) + "," +
              std::to_string(x.titleclr) + " bitmap " + std::to_string(x.bmp));
    }
    // Shared by both directions: at is the fixed coordinate, a and b the ends along the other
    // axis. A horizontal segment at y 100 from x 20 to 60 starts "100:20-60"; a vertical one
    // passes x first. Segments of one arrow between the same two activities share a key and are
    // numbered in array order.
    const auto seg = [&](const char* kind, int at, int a, int b, int lnk, int sc, int kc, int sa,
                         int ka, int labd) {
      Put(k + " " + kind + " " + LinkArrow(p, lnk) + " from " + Act(sa) + " to " + Act(ka),
          std::to_string(at) + ":" + std::to_string(a) + "-" + std::to_string(b) + " ends " +
              std::to_string(sc) + "," + std::to_string(kc) + " labd " + std::to_string(labd));
    };
    for (int i = 0; p.hsegs && i < p.nhsegs; ++i) {
      const sHseg& s = p.hsegs[i];
      if (s.live)
        seg("hseg", s.y, s.x1, s.x2, s.lnk, s.src_conn, s.snk_conn, s.src_actid, s.snk_actid,
            s.labd);
    }
    for (int i = 0; p.vsegs && i < p.nvsegs; ++i) {
      const sVseg& s = p.vsegs[i];
      if (s.live)
        seg("vseg", s.x, s.y1, s.y2, s.lnk, s.src_conn, s.snk_conn, s.src_actid, s.snk_actid,
            s.labd);
    }
    for (int i = 0; p.nets && i < p.netslots; ++i) {
      const sNet& n = p.nets[i];
      if (n.inuse)
        Put(k + " net " + Arrow(n.icom), "label " + Rect(n.lab_rect) + " flags " +
                                             std::to_string(n.netflags) + "," +
                                             std::to_string(n.labflags));
    }
    for (int i = 0; p.links && i < p.linkslots; ++i) {
      const sNlink& l = p.links[i];
      if (l.inuse)
        Put(k + " link " + LinkArrow(p, i),
            "flags " + std::to_string(l.lkflags) + " referent " + Act(l.labref));
    }
    for (int i = 0; p.notes && i < p.noteslots; ++i)
      if (p.notes[i].inuse) Put(k + " text block", Text(p.notes[i].text) + " " + Rect(p.notes[i].rect));
    if (const sNtree* t = p.ntree) {
      Put(k + " tree",
          "levels " + std::to_string(t->numlevels) + " orthogonal " +
              std::to_string(t->orthogonal) + " display " + std::to_string(t->dispflags) +
              " drawbox " + std::to_string(t->drawbox) + " border " +
              std::to_string(t->drawborder) + " width " + std::to_string(t->defboxwdt));
      // Tree boxes and rows are keyed by position, and their references printed as plain numbers,
      // so here the order in the arrays matters.
      for (int i = 0; t->boxes && i < t->nboxes; ++i) {
        const sNbox& b = t->boxes[i];
        Put(k + " tree box " + std::to_string(i),
            "ref " + std::to_string(b.rrgref) + " parent " + std::to_string(b.parent) + " rect " +
                Rect(b.rect) + " has parent " + std::to_string(b.hasparent) + " clr " +
                std::to_string(b.clr[0]) + "," + std::to_string(b.clr[1]) + "," +
                std::to_string(b.clr[2]));
      }
      for (int i = 0; t->rows && i < t->nrows; ++i)
        Put(k + " tree row " + std::to_string(i),
            std::to_string(t->rows[i].firstbox) + " " + std::to_string(t->rows[i].nrowboxes));
    }
  }

  const sModel* m_;
  std::map<int, std::string> acts_;
  // Keys already handed out; only presence counts, the stored number means nothing.
  std::map<std::string, int> seen_;
  Fields out_;
};

// The model file at path read by the model library, laid out; empty when it
// does not load. The model read is freed again.
inline Fields OfFile(const std::string& path) {
  // A writable copy, because the loader takes a non-const character pointer.
  std::string p = path;
  // The global current model is remembered here and put back once the model read has been unlinked
  // and freed.
  sModel* const current = gp_cm;
  sModel* m = pm::procdata::LoadModelFile(p.data(), kOpenByProgram);
  // A loaded model always yields the model record, so an empty result means the load failed. Two
  // failed loads compare as equal, so callers need to check for empty first.
  if (!m) return {};
  Fields f = Layout(m).All();
  pm::procdata::UnlinkModel(m);
  free_model(m);
  gp_cm = current;
  return f;
}

// The fields that differ, one line each: "key: before -> after".
inline std::vector<std::string> Differences(const Fields& before, const Fields& after) {
  // The first pass finds changed and missing keys, the second those only in after; each pass runs
  // in key order. An empty result means the maps are equal.
  std::vector<std::string> out;
  for (const auto& [k, v] : before) {
    const auto it = after.find(k);
    if (it == after.end())
      out.push_back(k + ": " + v + " -> (missing)");
    else if (it->second != v)
      out.push_back(k + ": " + v + " -> " + it->second);
  }
  for (const auto& [k, v] : after)
    if (!before.count(k)) out.push_back(k + ": (missing) -> " + v);
  return out;
}

}  // namespace pm::test::fields
