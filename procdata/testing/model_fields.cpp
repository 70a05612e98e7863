/*
 * Turns a model into a sorted map from a path such as "icom[3].name" to a text, and compares two
 * such maps. ReadModelFields opens and loads a model file and hands the model to FieldsOf, where a
 * Lister walks the tables and the pages of the diagrams. Records and references to them get their
 * path from the same key methods, so a reference reads like the path of the record it points to.
 * The keys rest on ids, slots or names, as the caller chooses. FieldDifferences then walks two
 * maps side by side and reports what no allowance excuses.
 */
#include "procdata/testing/model_fields.h"

#include <cstdio>
#include <cstring>
#include <regex>
#include <set>
#include <string_view>
#include <type_traits>

#include "base/basicutil/status_strings.h"
#include "platform/core/winfile.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model_file.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/ucid.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/geometry/role_bitmap.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_items.h"

namespace pm::testing {
namespace {

std::string Num(long long v) { return std::to_string(v); }
// Catches int, BYTE, short and the like, for which the choice between the long long and double
// overloads would be ambiguous. Bytes print as numbers: a BYTE of 65 gives "65", not "A".
template <typename T>
requires std::is_integral_v<T> std::string Num(T v) {
  return std::to_string(static_cast<long long>(v));
}
// Seventeen significant digits tell any two different doubles apart, so a change in the last bit
// shows; 0.1 prints as 0.10000000000000001.
std::string Num(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

// A text with its bytes visible; null and "" alike.
std::string Quote(std::string_view text) {
  std::string out = "\"";
  // Read as unsigned, so that a byte above 0x7F compares as a large value and prints as two hex
  // digits: 0xE9 gives \xE9.
  for (unsigned char c : text) {
    // The quote and the backslash get a backslash of their own, so a text that literally contains
    // \x41 cannot be taken for an escaped byte.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}
// Null and the empty text both give a pair of quotes, so a field that goes from one to the other
// is no difference.
std::string Text(const char* text) {
  return Quote(text ? std::string_view(text) : std::string_view());
}

std::string Id(const PtUCId* id) { return id ? pm::procdata::FormatUCId(*id) : "(none)"; }

// The parts are not padded with zeros; the text is meant for comparing for equality, not for
// sorting by date.
std::string Date(const uDate& d) { return Num(d.year) + "-" + Num(d.month) + "-" + Num(d.day); }

// Bit 0 comes first, and the length shows in the result: three bits with bit 1 set give "010",
// which differs from the same bit in a vector of four, "0100".
std::string Bits(const RWBitVec* bits) {
  if (!bits) return "(none)";
  std::string out;
  for (std::size_t i = 0; i < bits->length(); ++i) out += bits->testBit(i) ? '1' : '0';
  return out;
}

// Lists one model once: the key methods build the paths, the Put methods fill out_, and Run gives
// the result away. Holds the model by reference, so the model must outlive it.
class Lister {
 public:
  // The two flags exclude each other, and with neither set records are keyed by slot. Names are
  // given before Run because any table may refer to records of a table that is listed later.
  Lister(const sModel& m, RecordKeys keys)
      : m_(m), by_id_(keys == RecordKeys::kById), by_name_(keys == RecordKeys::kByName) {
    if (by_name_) NameRecords();
  }

  ModelFields Run() {
    ModelRecord();
    Udfs();
    Activities();
    Icoms();
    CostCentres();
    Entities();
    DataUsage();
    Sources();
    Palette();
    Fonts();
    BranchLog();
    RoleDictionary();
    Diagrams();
    // Key also runs for references, so the same record passes through it many times. Collecting
    // the ids in a map and writing them once at the end gives one ".id" field per key; a direct
    // Put would add "#2", "#3" and so on.
    for (const auto& [key, id] : ids_) Put(key + ".id", id);
    // Leaves out_ moved from, so a Lister serves for a single Run.
    return std::move(out_);
  }

 private:
  // A record's key: its repository id when it has one (and ids key), else
  // its slot; keyed by slot, the id is a field of its own.
  std::string Key(const char* table, const PtUCId* id, long long slot,
                  const std::string& within = {}) const {
    // The slot does not enter this key, so a record that moved to another slot between two files
    // still lines up with itself.
    if (by_id_ && id) return std::string(table) + "{" + Id(id) + "}";
    const std::string key = Named(within + table, slot, std::string(table) + "[" + Num(slot) + "]");
    // A record without an id gets "(none)" here when keyed by slot or name. Under ids it falls
    // back to its slot and no id field is written, since the bracketed key already tells that
    // there was none.
    if (!by_id_) ids_[within + key] = Id(id);
    return key;
  }

  // Keyed by name: the name key of a record, or `otherwise`.
  std::string Named(const std::string& table, long long slot, std::string otherwise) const {
    // Searches with find rather than the index operator, so asking for an unnamed record leaves
    // names_ unchanged and gives the caller's fallback.
    if (!by_name_) return otherwise;
    const auto t = names_.find(table);
    if (t == names_.end()) return otherwise;
    const auto n = t->second.find(slot);
    return n != t->second.end() ? n->second : otherwise;
  }
  // Gives the record at slot of table (within a page: the page's key, ".",
  // the table) the key "<name>" after the table's last word, a suffix
  // telling apart a name taken before.
  void Name(const std::string& table, long long slot, const std::string& name) {
    // For a table without a dot rfind gives npos, and adding 1 wraps to 0, so the whole word is
    // kept. "dgr<X>.box" gives "box".
    const std::string word = table.substr(table.rfind('.') + 1);
    const std::string key = word + "<" + name + ">";
    std::string unique = key;
    // The first holder of a name keeps it plain, the second gets "#2", the third "#3", in the
    // order of the calls. Records that share a name therefore line up between two models only
    // while their order among themselves is the same.
    for (int n = 2; taken_[table].count(unique); ++n) unique = key + "#" + Num(n);
    taken_[table].insert(unique);
    names_[table][slot] = unique;
  }
  static std::string Raw(const char* text) { return text ? text : ""; }
  // The records of the model tables by name; pages name theirs when listed.
  void NameRecords() {
    // The order of the tables matters: activities take the keys of arrows and entities into their
    // names, and diagrams take those of activities. Named earlier, they would pick up slot keys
    // such as "icom[3]".
    const sModel& m = m_;
    for (int i = 0; m.ents && i < m.entslots; ++i)
      if (SlotInUse(m.ents[i])) Name("ent", i, Raw(m.ents[i].name));
    for (int i = 0; m.atts && i < m.attslots; ++i)
      if (SlotInUse(m.atts[i])) {
        const int e = m.atts[i].ent;
        // An entity index outside the table leaves the part before the dot empty. Otherwise
        // attribute "No" of entity "Order" becomes "att<Order.No>", which keeps attributes with
        // the same name in different entities apart.
        const bool owner = m.ents && e >= 0 && e < m.entslots;
        Name("att", i, (owner ? Raw(m.ents[e].name) : "") + "." + Raw(m.atts[i].name));
      }
    for (int i = 0; m.icoms && i < m.icomslots; ++i)
      if (m.icoms[i].inuse) Name("icom", i, Raw(m.icoms[i].name));
    for (int i = 0; m.acts && i < m.actslots; ++i) {
      const sActiv& a = m.acts[i];
      if (!a.inuse) continue;
      // Kinds 2 and 3 show their referent's name; data boxes and junctions
      // are told from activities by their box type.
      std::string name = Raw(a.name);
      // The meaning of xref follows the kind: an arrow index for 2, an entity index for 3. A
      // referent to the arrow "Invoice" is keyed "act<arrow icom<Invoice>>", plus the box type
      // when that is 4 or more.
      if (a.kind == 2) name = "arrow " + IcomKey(a.xref);
      if (a.kind == 3) name = "entity " + EntKey(a.xref);
      if (a.boxtype >= 4) name = Num(a.boxtype) + ":" + name;
      Name("act", i, name);
    }
    for (int i = 0; m.udfs && i < m.udfslots; ++i)
      if (m.udfs[i].type) Name("udf", i, Raw(m.udfs[i].name));
    for (int i = 0; m.costctrs && i < m.costctrslots; ++i)
      if (m.costctrs[i].inuse) Name("costctr", i, Raw(m.costctrs[i].name));
    for (int i = 0; m.udpcat_names && i < m.udpcatslots; ++i)
      if (m.udpcat_names[i]) Name("udpcat", i, m.udpcat_names[i]);
    for (int i = 0; m.dgrs && i < m.dgrslots; ++i) {
      const sDiagr& g = m.dgrs[i];
      if (!DiagSlotInUse(g)) continue;
      // Built from kind, method, sub and the activity, as in "dgr<1/0/0 of act<Ship>>"; the title
      // stays out, so a new title shows as a changed field and not as another diagram.
      Name("dgr", i,
           Num(g.kind) + "/" + Num(g.meth) + "/" + Num(g.sub) + " of " +
               (g.actid >= 0 ? ActKey(g.actid) : Num(g.actid)));
    }
  }
  // The boxes, nets, links, segments and text blocks of a page by what
  // they show.
  void NamePage(const std::string& d, const sPage& p) {
    // The nets have to be named before the links and segments, which are called after the net they
    // belong to. The page's key is part of the table name, so the numbering of equal names starts
    // again on another page.
    const std::string at = d + ".";
    for (int i = 0; p.dabs && i < p.dabslots; ++i)
      if (p.dabs[i].inuse) Name(at + "box", i, ActKey(p.dabs[i].actid));
    for (int i = 0; p.nets && i < p.netslots; ++i) {
      // A net with a lane value is called after the UDP and its value, the others after their
      // arrow.
      const sNet& n = p.nets[i];
      if (!n.inuse) continue;
      Name(at + "net", i,
           n.lane_udi ? "lane " + UdfKey(n.lane_udi->udf) + " = " + UdiValue(*n.lane_udi)
                      : IcomKey(n.icom));
    }
    // Goes from a link to its net and gives the net's key. A link index out of range comes back in
    // brackets, as "(7)"; a net that is out of range or not in use comes back the same way with
    // the net's number.
    const auto netOf = [&](int link) {
      if (!p.links || link < 0 || link >= p.linkslots) return "(" + Num(link) + ")";
      const int net = p.links[link].net;
      return net >= 0 && net < p.netslots && p.nets && p.nets[net].inuse
                 ? Named(at + "net", net, "(" + Num(net) + ")")
                 : "(" + Num(net) + ")";
    };
    for (int i = 0; p.links && i < p.linkslots; ++i)
      if (p.links[i].inuse) Name(at + "link", i, netOf(i));
    // A negative value is no activity index and is printed as stored, without brackets; a
    // bracketed number from ActKey means an index that leads to no record in use.
    const auto end = [&](int act) { return act >= 0 ? ActKey(act) : Num(act); };
    for (int i = 0; p.hsegs && i < p.nhsegs; ++i)
      Name(at + "hseg", i,
           netOf(p.hsegs[i].lnk) + " " + end(p.hsegs[i].src_actid) + "," +
               end(p.hsegs[i].snk_actid));
    for (int i = 0; p.vsegs && i < p.nvsegs; ++i)
      Name(at + "vseg", i,
           netOf(p.vsegs[i].lnk) + " " + end(p.vsegs[i].src_actid) + "," +
               end(p.vsegs[i].snk_actid));
    for (int i = 0; p.notes && i < p.noteslots; ++i) {
      // The text pointer may equal one of two markers, so it is compared with them before it is
      // read as a string.
      const sTxt& t = p.notes[i];
      if (!SlotInUse(t)) continue;
      Name(at + "note", i,
           t.text == kNoteViewpoint ? "(viewpoint)"
           : t.text == kNotePurpose ? "(purpose)"
                                    : Raw(t.text));
    }
  }

  // The order of the calls does not show in the sorted map, except through the suffixes: the first
  // of two equal paths keeps the plain one.
  void Put(const std::string& path, std::string value) {
    // Two records with one key (a duplicated id) are told apart by a suffix
    // rather than one hiding the other.
    std::string key = path;
    for (int n = 2; out_.count(key); ++n) key = path + "#" + Num(n);
    out_[key] = std::move(value);
  }
  void Put(const std::string& path, long long v) { Put(path, Num(v)); }
  // Has its own name because a double passed to Put would be converted to long long and lose its
  // fraction: 2.75 would be listed as 2.
  void PutD(const std::string& path, double v) { Put(path, Num(v)); }
  // Has its own name because Put would build a std::string from the pointer, which must not be
  // null; Text accepts null.
  void PutT(const std::string& path, const char* t) { Put(path, Text(t)); }
  void PutRect(const std::string& path, const int* r) {
    Put(path, Num(r[0]) + "," + Num(r[1]) + "," + Num(r[2]) + "," + Num(r[3]));
  }

  // An index that is out of range or names a free slot gives the number in brackets, so a dangling
  // reference stays visible in the list instead of being read through.
  std::string ActKey(int i, bool master = true) const {
    if (i < 0 || i >= m_.actslots || !m_.acts || !m_.acts[i].inuse) return "(" + Num(i) + ")";
    // The ids are held in an array of their own, parallel to acts, which may be absent.
    const PtUCObjectId* id = m_.act_ids ? m_.act_ids[i] : nullptr;
    if (id || !by_id_) return Key("act", id, i);
    // Without an id (a further occurrence of a data store or referent, say)
    // the record is known by its box type, name and master, which a road
    // that gives it another slot keeps.
    const sActiv& a = m_.acts[i];
    // Reached under id keys alone. A store of box type 5 called "Orders" whose master is known by
    // its id gives "act<5:Orders of act{id}>".
    std::string key = "act<" + Num(a.boxtype) + ":" + (a.name ? a.name : "");
    // The master's key is asked for without its own master, so the recursion is one step deep and
    // a ring of orig links cannot run on.
    if (master && a.orig >= 0) key += " of " + ActKey(a.orig, false);
    return key + ">";
  }
  // The key methods down to DgrKey follow one pattern: check the index, the table and the use of
  // the slot, then build the key from the record's id and slot.
  std::string IcomKey(int i) const {
    if (i < 0 || i >= m_.icomslots || !m_.icoms || !m_.icoms[i].inuse) return "(" + Num(i) + ")";
    return Key("icom", m_.icom_ids ? m_.icom_ids[i] : nullptr, i);
  }
  std::string UdfKey(int i) const {
    // A definition is in use when its type is not zero; there is no separate flag.
    if (i < 0 || i >= m_.udfslots || !m_.udfs || !m_.udfs[i].type) return "(" + Num(i) + ")";
    return Key("udf", m_.udfs[i].qnid, i);
  }
  std::string EntKey(int i) const {
    if (i < 0 || i >= m_.entslots || !m_.ents || !SlotInUse(m_.ents[i])) return "(" + Num(i) + ")";
    return Key("ent", m_.ents[i].qnid, i);
  }
  std::string AttKey(int i) const {
    if (i < 0 || i >= m_.attslots || !m_.atts || !SlotInUse(m_.atts[i])) return "(" + Num(i) + ")";
    return Key("att", m_.att_ids ? m_.att_ids[i] : nullptr, i);
  }
  std::string CcentKey(int i) const {
    if (i < 0 || i >= m_.costctrslots || !m_.costctrs || !m_.costctrs[i].inuse)
      return "(" + Num(i) + ")";
    return Key("costctr", m_.costctrs[i].qnid, i);
  }
  std::string DgrKey(int i) const {
    if (i < 0 || i >= m_.dgrslots || !m_.dgrs || !DiagSlotInUse(m_.dgrs[i]))
      return "(" + Num(i) + ")";
    // The id belongs to the page, so a diagram without a page is keyed by its slot even when ids
    // were asked for.
    const sPage* p = m_.dgrs[i].page;
    return Key("dgr", p ? p->qnid : nullptr, i);
  }

  // A UDP value as the definition's type stores it.
  std::string UdiValue(const sIudf& u) const {
    // Stays -1 when the value points outside the definitions. How to read the union is unknown
    // then, and the bytes are listed as they are.
    const int type = u.udf >= 0 && u.udf < m_.udfslots && m_.udfs ? m_.udfs[u.udf].type : -1;
    switch (type) {
      case XVUdpDataType::kText:
      case XVUdpDataType::kParagraph:
      case XVUdpDataType::kCommand:
        return Text(u.val.text);
      case XVUdpDataType::kInteger:
        return Num(u.val.ival);
      case XVUdpDataType::kCharacter:
        return Num(u.val.cval);
      case XVUdpDataType::kDate:
        return Date(u.val.date);
      case XVUdpDataType::kReal:
        return Num(u.val.dval);
      case -1:
        break;
      // Takes the types without a case above, the lists among them, whose value is a choice of
      // entries. Two chosen entries 0 and 3 end in "of 0 3"; with a count of 1 or less, or no
      // array, the count follows "of" instead.
      default: {
        std::string out = "one=" + Num(u.val.sel.one) + " of";
        const int n = u.val.sel.count;
        if (n <= 1 || !u.val.sel.many) return out + " " + Num(n);
        for (int i = 0; i < n; ++i) out += " " + Num(u.val.sel.many[i]);
        return out;
      }
    }
    std::string out = "raw";
    // Goes over the whole union, so a changed byte shows even though its meaning is not known.
    for (BYTE b : u.val.raw) out += " " + Num(b);
    return out;
  }
  void Udis(const std::string& owner, const sIudf* udis, int n) {
    // The count is written for an owner without values too, so a value that is lost shows both
    // here and as an absent path.
    Put(owner + ".udis", n);
    for (int i = 0; udis && i < n; ++i) {
      const sIudf& u = udis[i];
      // Keyed by the definition and not by the position, so values stored in another order give
      // the same fields. A second value of the same definition gets the suffix from Put.
      const std::string at = owner + ".udi(" + UdfKey(u.udf) + ")";
      Put(at + ".value", UdiValue(u));
      Put(at + ".id", Id(u.qnid));
      Put(at + ".id2", Id(u.qnid2));
    }
  }
  // Without a notes record the five fields are still listed, as empty texts, so a missing record
  // and one with no texts look alike.
  void Notes(const std::string& owner, const sNotes* n) {
    PutT(owner + ".note", n ? n->note : nullptr);
    PutT(owner + ".objects", n ? n->objects : nullptr);
    PutT(owner + ".facts", n ? n->facts : nullptr);
    PutT(owner + ".descr", n ? n->descr : nullptr);
    PutT(owner + ".constraints", n ? n->constraints : nullptr);
  }

  void ModelRecord() {
    const sModel& m = m_;
    const std::string p = "model.";
    PutD(p + "rval", m.rval);
    // Reduced to zero or not zero: two models whose words differ but are both set compare as
    // equal.
    Put(p + "qnid_word", m.qnid_word != 0 ? 1 : 0);
    Put(p + "id2", Id(m.qnid2));
    Put(p + "id3", Id(m.qnid3));
    for (int i = 0; i < 4; ++i) Put(p + "catsets[" + Num(i) + "]", Bits(m.catsets[i]));
    Put(p + "created", Date(m.created));
    Put(p + "revised", Date(m.revised));
    Put(p + "userrevised", Date(m.userrevised));
    const std::pair<const char*, const char*> texts[] = {
        {"name", m.name},          {"defnote", m.defnote},   {"filename", m.filename},
        {"xvxpath", m.xvxpath},    {"project", m.project},   {"descr", m.descr},
        {"scope", m.scope},        {"source", m.source},     {"viewpoint", m.viewpoint},
        {"purpose", m.purpose},    {"author", m.author},     {"note", m.note},
        {"status", m.status},      {"initials", m.initials}, {"actprefix", m.actprefix},
        {"timeunits", m.timeunits}};
    for (const auto& [name, text] : texts) PutT(p + name, text);
    // One block holds three things: the placement in its first byte, the symbol from one fixed
    // offset and the name from another.
    if (m.currency) {
      // The reader makes the record at least the head and an empty name.
      Put(p + "currency.placement", static_cast<BYTE>(m.currency[0]));
      // The symbol is cut at the start of the name, because it may fill its field without a
      // terminator.
      Put(p + "currency.symbol",
          Quote(std::string_view(m.currency + kCurrencySymbolOffset,
                                 strnlen(m.currency + kCurrencySymbolOffset,
                                         kCurrencyNameOffset - kCurrencySymbolOffset))));
      PutT(p + "currency.name", m.currency + kCurrencyNameOffset);
    } else {
      Put(p + "currency", "(none)");
    }
    // A null name marks a free category slot, which gives no fields.
    for (int i = 0; m.udpcat_names && i < m.udpcatslots; ++i) {
      if (!m.udpcat_names[i]) continue;
      const std::string at = Key("udpcat", m.udpcat_ids ? m.udpcat_ids[i] : nullptr, i);
      PutT(at + ".name", m.udpcat_names[i]);
    }
    // The values are widened to long long so that one loop can list fields of different types. The
    // changed flag is masked out of mflags, since it tells of unsaved work and not of content.
    const std::pair<const char*, long long> numbers[] = {{"nextuow", m.nextuow},
                                                         {"nextdstore", m.nextdstore},
                                                         {"nextext", m.nextext},
                                                         {"nextnum", m.nextnum},
                                                         {"nstrtab", m.nstrtab},
                                                         {"llcorner", m.llcorner},
                                                         {"mflags", m.mflags & ~kModelChanged},
                                                         {"actnumconv", m.actnumconv},
                                                         {"dianumconv", m.dianumconv},
                                                         {"ctxno", m.ctxno},
                                                         {"cda_fnt", m.cda_fnt},
                                                         {"cdi_fnt", m.cdi_fnt},
                                                         {"dda_fnt", m.dda_fnt},
                                                         {"ddi_fnt", m.ddi_fnt},
                                                         {"bdu_fnt", m.bdu_fnt},
                                                         {"bds_fnt", m.bds_fnt},
                                                         {"nt_fnt", m.nt_fnt},
                                                         {"tb_fnt", m.tb_fnt},
                                                         {"rpt_fnt", m.rpt_fnt},
                                                         {"dgrt_fnt", m.dgrt_fnt},
                                                         {"dgrn_fnt", m.dgrn_fnt},
                                                         {"bds90_fnt", m.bds90_fnt},
                                                         {"sw_fnt", m.sw_fnt},
                                                         {"xcells", m.xcells},
                                                         {"ycells", m.ycells},
                                                         {"skoffx", m.skoffx},
                                                         {"skoffy", m.skoffy},
                                                         {"skwdt", m.skwdt},
                                                         {"skhgt", m.skhgt},
                                                         {"aawdt", m.aawdt},
                                                         {"aahgt", m.aahgt},
                                                         {"extrecs_on", m.extrecs_on},
                                                         {"ver", m.ver},
                                                         {"pgflags", m.pgflags},
                                                         {"pgshow", m.pgshow},
                                                         {"pgflags4", m.pgflags4},
                                                         {"timeframe", m.timeframe},
                                                         {"magic", m.magic},
                                                         {"txtclr", m.txtclr},
                                                         {"diaprefixflg", m.diaprefixflg},
                                                         {"actprefixflg", m.actprefixflg},
                                                         {"icomflg", m.icomflg},
                                                         {"showarrnames", m.showarrnames},
                                                         {"showactnums", m.showactnums},
                                                         {"showactcosts", m.showactcosts},
                                                         {"showtunnel", m.showtunnel},
                                                         {"icombreak", m.icombreak},
                                                         {"idefkit", m.idefkit},
                                                         {"ideftitle", m.ideftitle},
                                                         {"costdps", m.costdps},
                                                         {"freqdps", m.freqdps},
                                                         {"durdps", m.durdps},
                                                         {"lngdate", m.lngdate},
                                                         {"meth", m.meth},
                                                         {"oprref", m.oprref},
                                                         {"dispcolors", m.dispcolors},
                                                         {"boxshadows", m.boxshadows},
                                                         {"ping", m.ping},
                                                         {"squiggles", m.squiggles},
                                                         {"movable", m.movable},
                                                         {"growable", m.growable},
                                                         {"acttextinbox", m.acttextinbox},
                                                         {"autoadj", m.autoadj},
                                                         {"hiblock", m.hiblock},
                                                         {"sortarrows", m.sortarrows},
                                                         {"enforcerules", m.enforcerules},
                                                         {"tvsrctype", m.tvsrctype}};
    for (const auto& [name, v] : numbers) Put(p + name, v);
    for (int i = 0; i < 6; ++i) Put(p + "hdrfoot[" + Num(i) + "]", m.hdrfoot[i]);
    for (int i = 0; i < 3; ++i) Put(p + "actclr[" + Num(i) + "]", m.actclr[i]);
    for (int i = 0; i < 2; ++i) Put(p + "icomclr[" + Num(i) + "]", m.icomclr[i]);
    for (int i = 0; i < 3; ++i) Put(p + "clrx[" + Num(i) + "]", m.clrx[i]);
    for (int i = 0; i < 12; ++i) {
      Put(p + "dgrcnt_a[" + Num(i) + "]", m.dgrcnt_a[i]);
      Put(p + "dgrcnt_b[" + Num(i) + "]", m.dgrcnt_b[i]);
    }
    for (int i = 0; m.strtab && i < m.nstrtab; ++i) PutT(p + "strtab[" + Num(i) + "]", m.strtab[i]);
    // These are the counters kept in the model, not a count made here, so a counter that disagrees
    // with its table can be seen by comparing.
    Put(p + "count.acts", m.nacts);
    Put(p + "count.icoms", m.nicoms);
    Put(p + "count.dgrs", m.ndgrs);
    Put(p + "count.ents", m.nents);
    Put(p + "count.atts", m.natts);
    Put(p + "count.udfs", m.nudfs);
  }

  void Udfs() {
    for (int i = 0; m_.udfs && i < m_.udfslots; ++i) {
      const sUdf& u = m_.udfs[i];
      // Free slots are passed over, so a gap in the table leaves no trace except in slot keys.
      if (!u.type) continue;
      const std::string at = UdfKey(i);
      PutT(at + ".name", u.name);
      PutT(at + ".descr", u.descr);
      Put(at + ".type", u.type);
      Put(at + ".fmt", u.fmt);
      Put(at + ".categories", Bits(u.catbits));
      if (!u.list) continue;
      Put(at + ".values", u.list->n);
      // The values are keyed by position: one inserted in front moves the later ones to other
      // paths, and they all show as changed.
      for (int v = 0; v < u.list->n && u.list->vals; ++v) {
        const std::string value = at + ".value[" + Num(v) + "]";
        if (u.list->ids) Put(value + ".id", Id(u.list->ids[v]));
        // vals has no element type of its own; the definition's type tells which array it is. A
        // wrong case here would read elements of the wrong size.
        switch (u.type) {
          case XVUdpDataType::kTextList:
          case XVUdpDataType::kCommandList:
            PutT(value, static_cast<char**>(u.list->vals)[v]);
            break;
          case XVUdpDataType::kIntegerList:
            Put(value, static_cast<LONG*>(u.list->vals)[v]);
            break;
          case XVUdpDataType::kDateList:
            Put(value, Date(static_cast<uDate*>(u.list->vals)[v]));
            break;
          case XVUdpDataType::kRealList:
            PutD(value, static_cast<double*>(u.list->vals)[v]);
            break;
          case XVUdpDataType::kCharacterList:
            Put(value, static_cast<BYTE*>(u.list->vals)[v]);
            break;
          default:
            break;
        }
      }
    }
  }

  void Activities() {
    for (int i = 0; m_.acts && i < m_.actslots; ++i) {
      const sActiv& a = m_.acts[i];
      if (!a.inuse) continue;
      const std::string at = ActKey(i);
      PutD(at + ".aval0", a.aval0);
      PutD(at + ".aval1", a.aval1);
      Put(at + ".ncosts", a.ncosts);
      // Costs are keyed by their cost centre, as in "act[4].cost(costctr[1]).cost", so their order
      // in the array does not matter.
      for (int c = 0; a.costs && c < a.ncosts; ++c) {
        const sAcost& cost = a.costs[c];
        const std::string ca = at + ".cost(" + CcentKey(cost.ccent) + ")";
        PutD(ca + ".cost", cost.cost);
        Put(ca + ".id", Id(cost.qnid));
        Put(ca + ".ovflags", cost.ovflags);
      }
      Udis(at, a.udis, a.nudis);
      // Kinds 2 and 3 borrow the referent's name.
      if (a.kind != 2 && a.kind != 3) PutT(at + ".name", a.name);
      PutT(at + ".defn", a.defn);
      PutT(at + ".author", a.author);
      Notes(at, a.notes);
      PutT(at + ".source", a.source);
      PutT(at + ".status", a.status);
      // A valid index is written as the key of the master, so the field stays equal when the
      // master sits in another slot but keeps its id or name.
      Put(at + ".orig", a.orig >= 0 ? ActKey(a.orig) : Num(a.orig));
      // One word, two meanings: an activity's link to the activity before
      // it on its page (named by the referent's key, like every reference),
      // the number of a data store, external or junction.
      if (a.boxtype <= 3)
        Put(at + ".prior", a.num >= 0 ? ActKey(a.num) : Num(a.num));
      else
        Put(at + ".number", a.num);
      // The same field is an arrow index, an entity index or a plain number, chosen by the kind.
      // Printing the raw index for kinds 2 and 3 would report a change whenever the referent
      // moved.
      Put(at + ".xref", a.kind == 2 ? IcomKey(a.xref) : a.kind == 3 ? EntKey(a.xref) : Num(a.xref));
      std::string extra;
      // Joined into one field, so a change in the length or in one number is reported as a single
      // difference.
      for (int e = 0; a.extra && e < a.nextra; ++e) extra += " " + Num(a.extra[e]);
      Put(at + ".extra", extra);
      Put(at + ".clr", Num(a.clr[0]) + "," + Num(a.clr[1]) + "," + Num(a.clr[2]));
      // The mark bit is cleared before listing, so a slot that differs in this bit alone compares
      // as equal.
      Put(at + ".inuse", a.inuse & ~kActInuseMark);
      Put(at + ".kind", a.kind);
      Put(at + ".boxtype", a.boxtype);
    }
  }

  // An arrow has one set of fields here; where it is drawn is listed with the nets of the pages,
  // which refer to it by the same key.
  void Icoms() {
    for (int i = 0; m_.icoms && i < m_.icomslots; ++i) {
      const sIcom& c = m_.icoms[i];
      if (!c.inuse) continue;
      const std::string at = IcomKey(i);
      Udis(at, c.udis, c.nudis);
      PutT(at + ".name", c.name);
      PutT(at + ".defn", c.defn);
      PutT(at + ".author", c.author);
      Notes(at, c.notes);
      PutT(at + ".status", c.status);
      Put(at + ".clr", Num(c.clr[0]) + "," + Num(c.clr[1]));
      Put(at + ".inuse", c.inuse);
    }
  }

  void CostCentres() {
    for (int i = 0; m_.costctrs && i < m_.costctrslots; ++i) {
      const sCcent& c = m_.costctrs[i];
      if (!c.inuse) continue;
      const std::string at = CcentKey(i);
      PutT(at + ".name", c.name);
      PutT(at + ".defn", c.defn);
      Put(at + ".inuse", c.inuse);
    }
  }

  // Entities and attributes are separate tables. An attribute points to its entity by index, which
  // is listed as the entity's key.
  void Entities() {
    for (int i = 0; m_.ents && i < m_.entslots; ++i) {
      const sEnt& e = m_.ents[i];
      if (!SlotInUse(e)) continue;
      const std::string at = EntKey(i);
      Put(at + ".tvid", Id(e.tvid));
      PutT(at + ".name", e.name);
      PutT(at + ".defn", e.defn);
      Put(at + ".tvsrc", e.tvsrc);
      Put(at + ".eflags", e.eflags);
      Put(at + ".xvonly", e.xvonly);
      Put(at + ".generated", e.generated);
    }
    for (int i = 0; m_.atts && i < m_.attslots; ++i) {
      const sEA& e = m_.atts[i];
      if (!SlotInUse(e)) continue;
      const std::string at = AttKey(i);
      Put(at + ".tvid", Id(e.tvid));
      PutT(at + ".parentname", e.parentname);
      PutT(at + ".name", e.name);
      PutT(at + ".defn", e.defn);
      PutT(at + ".datatype", e.datatype);
      Put(at + ".ent", EntKey(e.ent));
      Put(at + ".eflags", e.eflags);
      Put(at + ".xvonly", e.xvonly);
      Put(at + ".generated", e.generated);
    }
  }

  void DataUsage() {
    for (int i = 0; m_.assocs && i < m_.assocslots; ++i) {
      const sAssoc& a = m_.assocs[i];
      if (!SlotInUse(a)) continue;
      // An association is known by the three records it joins, and its own id is a plain field. A
      // second one with the same three gets "#2" from Put.
      const std::string at =
          "assoc(" + IcomKey(a.icom) + "," + EntKey(a.ent) + "," + AttKey(a.att) + ")";
      Put(at + ".id", Id(m_.assoc_ids ? m_.assoc_ids[i] : nullptr));
      Put(at + ".aflags", a.aflags);
    }
    for (int i = 0; m_.cruds && i < m_.crudslots; ++i) {
      const sCrud& c = m_.cruds[i];
      if (!SlotInUse(c)) continue;
      const std::string at = "crud(" + IcomKey(c.icom) + "," + ActKey(c.act) + ")";
      Put(at + ".id", Id(m_.crud_ids ? m_.crud_ids[i] : nullptr));
      // key3 is an entity index in this table but an attribute index in the next, although the
      // records otherwise list the same fields.
      Put(at + ".key3", EntKey(c.key3));
      Put(at + ".cflags", c.cflags);
      Put(at + ".arrtype", c.arrtype);
    }
    for (int i = 0; m_.iruns && i < m_.irunslots; ++i) {
      const sIrun& c = m_.iruns[i];
      if (!SlotInUse(c)) continue;
      const std::string at = "irun(" + IcomKey(c.icom) + "," + ActKey(c.act) + ")";
      Put(at + ".id", Id(m_.irun_ids ? m_.irun_ids[i] : nullptr));
      Put(at + ".key3", AttKey(c.key3));
      Put(at + ".cflags", c.cflags);
      Put(at + ".arrtype", c.arrtype);
    }
  }

  // The count is written before the records, so it is there for an empty table as well.
  void Sources() {
    Put("model.count.extrecs", m_.nextrecs);
    for (int i = 0; m_.extrecs && i < m_.nextrecs; ++i) {
      const std::string at = Key("source", m_.extrecs[i].qnid, i);
      PutT(at + ".name", m_.extrecs[i].name);
    }
  }

  // The number of colours is held by the model and is listed even when there is no palette record.
  void Palette() {
    Put("model.npal", m_.npal);
    if (!m_.pal) return;
    Put("palette.id", Id(m_.pal->qnid));
    Put("palette.version", m_.pal->palVersion);
    // The entries are keyed by position whatever keys were asked for, with the id as an extra
    // field when the palette has ids.
    for (int i = 0; m_.pal->palPalEntry && i < m_.pal->palNumEntries; ++i) {
      const sPalEntry& e = m_.pal->palPalEntry[i];
      const std::string at = "palette[" + Num(i) + "]";
      Put(at, Num(e.peRed) + "," + Num(e.peGreen) + "," + Num(e.peBlue) + "," + Num(e.peFlags));
      if (m_.pal->ids) Put(at + ".id", Id(m_.pal->ids[i]));
    }
  }

  void Fonts() {
    for (int i = 0; m_.fonts && i < m_.fontslots; ++i) {
      const sTparms& f = m_.fonts[i];
      if (!f.inuse) continue;
      // Fonts are referred to by slot everywhere: the slot is the key.
      const std::string at = "font[" + Num(i) + "]";
      Put(at + ".id", Id(f.qnid));
      const LOGFONT& l = f.logfont;
      Put(at + ".logfont", Num(l.lfHeight) + "," + Num(l.lfWidth) + "," + Num(l.lfEscapement) +
                               "," + Num(l.lfOrientation) + "," + Num(l.lfWeight) + "," +
                               Num(l.lfItalic) + "," + Num(l.lfUnderline) + "," +
                               Num(l.lfStrikeOut) + "," + Num(l.lfCharSet) + "," +
                               Num(l.lfOutPrecision) + "," + Num(l.lfClipPrecision) + "," +
                               Num(l.lfQuality) + "," + Num(l.lfPitchAndFamily));
      // The face name may fill its array without a terminator, so at most LF_FACESIZE characters
      // are copied into a string first. The temporary lives until PutT has returned.
      PutT(at + ".face", std::string(l.lfFaceName, strnlen(l.lfFaceName, LF_FACESIZE)).c_str());
      Put(at + ".ptsize", f.ptsize);
      Put(at + ".inuse", f.inuse);
    }
  }

  void BranchLog() {
    Put("model.count.brlog", m_.nbrlog);
    for (int i = 0; m_.brlog && i < m_.nbrlog; ++i) {
      // The log is keyed by position, so its order counts as content: two entries that change
      // places show as differences.
      const std::string at = "brlog[" + Num(i) + "]";
      Put(at + ".id", Id(m_.brlog[i].qnid));
      Put(at + ".word1", m_.brlog[i].word1);
      Put(at + ".word2", m_.brlog[i].word2);
    }
  }

  void RoleDictionary() {
    // The walkers of the role dictionary take a non-const model. The cast is there for their
    // signatures; this listing writes nothing to the model.
    sModel* m = const_cast<sModel*>(&m_);
    if (!m->role_dict) return;
    std::string text;
    long n = 0;
    // The walk starts at -1, and after a call the position is that of the item returned, which is
    // why it can serve as the slot in the key.
    for (long at = -1; CRDRoleType* e = GetNextRoleType(m, &at); ++n) {
      const std::string k = Key("roletype", e->GetQuillonId(), at);
      Put(k + ".name", Quote(e->Name()));
      e->GetDescription(text);
      Put(k + ".descr", Quote(text));
      Put(k + ".bitmap", e->GetBitmapId());
      Put(k + ".importance", static_cast<long long>(e->GetImportance()));
      Put(k + ".shape", static_cast<long long>(e->GetShapeType()));
    }
    for (long at = -1; CRDRole* e = GetNextRole(m, &at);) {
      const std::string k = Key("role", e->GetQuillonId(), at);
      Put(k + ".name", Quote(e->Name()));
      e->GetDescription(text);
      Put(k + ".descr", Quote(text));
      Put(k + ".bitmap", e->GetBitmapId());
      // The bitmap and resource of a role are listed as the stored numbers, not as keys, so these
      // fields depend on the numbering of the dictionary even when records are keyed by id or
      // name.
      Put(k + ".resource", e->GetResourceId());
      Put(k + ".importance", static_cast<long long>(e->GetImportance()));
      Put(k + ".shape", static_cast<long long>(e->GetShapeType()));
      Put(k + ".group", e->GetLegacyRoleGroup());
    }
    for (long at = -1; CRDResource* e = GetNextResource(m, &at);) {
      const std::string k = Key("resource", e->GetQuillonId(), at);
      Put(k + ".name", Quote(e->Name()));
      e->GetDescription(text);
      Put(k + ".descr", Quote(text));
    }
    for (long at = -1; CRDAssociation* e = GetNextRRGAssoc(m, &at);) {
      // An association has no name, so under name keys it falls back to its slot.
      const std::string k = Key("roleassoc", e->GetQuillonId(), at);
      Put(k + ".role", e->GetRoleID());
      Put(k + ".group", e->GetRoleGroupID());
      Put(k + ".resource", e->GetResourceID());
    }
    for (long at = -1; CRDBitmapImage* e = GetNextBitmap(m, &at);) {
      const std::string k = Key("bitmap", e->GetQuillonId(), at);
      Put(k + ".name", Quote(e->Name()));
      const RDDibBlock* dib = e->GethDib();
      std::size_t hash = 1469598103934665603ull;
      // Folds the bytes in order into one number, so a picture can be compared without listing it.
      // A changed byte or two bytes swapped give another hash in practice, and the size is listed
      // beside it. Without a picture the size is 0 and the hash keeps its start value.
      for (BYTE b : dib ? *dib : RDDibBlock{}) hash = (hash ^ b) * 1099511628211ull;
      Put(k + ".picture", Num(static_cast<long long>(dib ? dib->size() : 0)) + " bytes, hash " +
                              Num(static_cast<long long>(hash)));
    }
  }

  void Segment(const std::string& at, int fixed, int a, int b, int aux, const std::string& link,
               int src_conn, int snk_conn, int src_actid, int snk_actid, const BYTE* auxb,
               BYTE labd, BYTE live) {
    // The segment's ends name the activities of the boxes they touch.
    const auto act = [&](int i) { return i >= 0 ? ActKey(i) : Num(i); };
    // Serves both directions: for a horizontal segment the fixed value is y and the range runs
    // over x, for a vertical one the other way round. A horizontal segment at y 120 from x 40 to
    // 200 starts with "120:40..200".
    Put(at, Num(fixed) + ":" + Num(a) + ".." + Num(b) + " aux " + Num(aux) + " " + link + " conn " +
                Num(src_conn) + "," + Num(snk_conn) + " box " + act(src_actid) + "," +
                act(snk_actid) + " auxb " + Num(auxb[0]) + "," + Num(auxb[1]) + " flags " +
                Num(labd & ~1) + " live " + Num(live));
    // Bit 0: the segment carries its arrow's label.
    Put(at + ".label", labd & 1);
  }

  void Page(const std::string& d, const sPage& p) {
    // Has to come before the first key of this page is built, because Key and Named look up the
    // names given here.
    if (by_name_) NamePage(d, p);
    PutD(d + ".rval", p.rval);
    Put(d + ".version", p.version);
    for (int i = 0; i < 4; ++i) Put(d + ".border[" + Num(i) + "]", Id(p.qnids[i]));
    PutT(d + ".scenario", p.scenario);
    // Many of these names also occur in the model record; the page holds values of its own, and
    // the path prefix keeps the two apart.
    const std::pair<const char*, long long> numbers[] = {{"pgword", p.pgword},
                                                         {"seq", p.seq},
                                                         {"xcells", p.xcells},
                                                         {"ycells", p.ycells},
                                                         {"skoffx", p.skoffx},
                                                         {"skoffy", p.skoffy},
                                                         {"skwdt", p.skwdt},
                                                         {"skhgt", p.skhgt},
                                                         {"aawdt", p.aawdt},
                                                         {"aahgt", p.aahgt},
                                                         {"pgstate", p.pgstate},
                                                         {"lab_fnt", p.lab_fnt},
                                                         {"box_fnt", p.box_fnt},
                                                         {"note_fnt", p.note_fnt},
                                                         {"bds_fnt", p.bds_fnt},
                                                         {"bdu_fnt", p.bdu_fnt},
                                                         {"dgrt_fnt", p.dgrt_fnt},
                                                         {"dgrn_fnt", p.dgrn_fnt},
                                                         {"zoom", p.zoom},
                                                         {"dispoff.x", p.dispoff[0]},
                                                         {"dispoff.y", p.dispoff[1]},
                                                         {"lane_udf", p.lane_udf},
                                                         {"pgflags", p.pgflags},
                                                         {"pgshow", p.pgshow},
                                                         {"idefkit", p.idefkit},
                                                         {"ideftitle", p.ideftitle},
                                                         {"lanes_by_udf", p.lanes_by_udf}};
    for (const auto& [name, v] : numbers) Put(d + "." + name, v);
    for (int i = 0; i < 6; ++i) Put(d + ".hdrfoot[" + Num(i) + "]", p.hdrfoot[i]);

    // The net keys are made ahead of the links, which refer to nets by index and are listed before
    // them.
    std::vector<std::string> nets;
    // A free slot gets a bracketed number instead of being left out, so that the position in the
    // list stays the net's slot.
    for (int i = 0; p.nets && i < p.netslots; ++i)
      nets.push_back(p.nets[i].inuse ? Key("net", p.nets[i].qnid, i, d + ".") : "(" + Num(i) + ")");
    const auto netKey = [&](int i) {
      return i >= 0 && i < static_cast<int>(nets.size()) ? nets[i] : "(" + Num(i) + ")";
    };
    for (int i = 0; p.dabs && i < p.dabslots; ++i) {
      const sDab& b = p.dabs[i];
      if (!b.inuse) continue;
      const std::string at = d + "." + Key("box", b.qnid, i, d + ".");
      Put(at + ".boxnum", b.boxnum);
      Put(at + ".fnt", b.fnt);
      // The box refers to its activity by key; the activity's own name and texts are listed once,
      // in Activities.
      Put(at + ".act", ActKey(b.actid));
      PutRect(at + ".rect", b.rect);
      Put(at + ".bmp", b.bmp);
      Put(at + ".shape", b.shape);
      Put(at + ".style", Num(b.drawstyle) + " just " + Num(b.bmpjust) + " colours " +
                             Num(b.txtclr) + "," + Num(b.bkclr) + "," + Num(b.titleclr));
      Put(at + ".inuse", b.inuse);
    }
    for (int i = 0; p.links && i < p.linkslots; ++i) {
      const sNlink& l = p.links[i];
      if (!l.inuse) continue;
      // Links are keyed by slot even when ids were asked for, since they carry three ids; these
      // are listed as fields instead.
      const std::string at = d + "." + Named(d + ".link", i, "link[" + Num(i) + "]");
      for (int k = 0; k < 3; ++k) Put(at + ".id[" + Num(k) + "]", Id(l.qnids[k]));
      Put(at + ".net", netKey(l.net));
      Put(at + ".labref", l.labref);
      Put(at + ".lkflags", l.lkflags);
      Put(at + ".inuse", l.inuse);
      Put(at + ".width", l.width);
    }
    // Segments have no in-use flag to test: the first nhsegs entries are taken as they come, and
    // the same goes for the vertical ones.
    for (int i = 0; p.hsegs && i < p.nhsegs; ++i) {
      const sHseg& s = p.hsegs[i];
      Segment(d + "." + Named(d + ".hseg", i, "hseg[" + Num(i) + "]"), s.y, s.x1, s.x2, s.aux,
              Named(d + ".link", s.lnk, "link " + Num(s.lnk)), s.src_conn, s.snk_conn, s.src_actid,
              s.snk_actid, s.auxb, s.labd, s.live);
    }
    for (int i = 0; p.vsegs && i < p.nvsegs; ++i) {
      const sVseg& s = p.vsegs[i];
      Segment(d + "." + Named(d + ".vseg", i, "vseg[" + Num(i) + "]"), s.x, s.y1, s.y2, s.aux,
              Named(d + ".link", s.lnk, "link " + Num(s.lnk)), s.src_conn, s.snk_conn, s.src_actid,
              s.snk_actid, s.auxb, s.labd, s.live);
    }
    for (int i = 0; p.nets && i < p.netslots; ++i) {
      const sNet& n = p.nets[i];
      if (!n.inuse) continue;
      const std::string at = d + "." + nets[i];
      PutRect(at + ".label", n.lab_rect);
      Put(at + ".fnt", n.fnt);
      Put(at + ".zag",
          Num(n.zag_tx) + "," + Num(n.zag_ty) + " " + Num(n.zag_ax) + "," + Num(n.zag_ay));
      // A lane net has no arrow to show: the UDP and its value stand in that place, in the same
      // words that NamePage uses for the key.
      Put(at + ".icom", n.lane_udi
                            ? "lane " + UdfKey(n.lane_udi->udf) + " = " + UdiValue(*n.lane_udi)
                            : IcomKey(n.icom));
      // The parent net goes through netKey, so an index outside the page's table prints as a
      // bracketed number.
      Put(at + ".pnet", netKey(n.pnet));
      Put(at + ".netflags", n.netflags);
      Put(at + ".labflags", n.labflags);
      Put(at + ".inuse", n.inuse);
      Put(at + ".netbyte", n.netbyte);
      Put(at + ".clr", Num(n.clr[0]) + "," + Num(n.clr[1]) + "," + Num(n.clr[2]));
    }
    for (int i = 0; p.notes && i < p.noteslots; ++i) {
      const sTxt& t = p.notes[i];
      if (!SlotInUse(t)) continue;
      const std::string at = d + "." + Key("note", t.qnid, i, d + ".");
      // The two markers are written as fixed words without quotes, which a real text cannot
      // imitate, because Text puts it in quotes.
      Put(at + ".text", t.text == kNoteViewpoint ? "(viewpoint)"
                        : t.text == kNotePurpose ? "(purpose)"
                                                 : Text(t.text));
      Put(at + ".fnt", t.fnt);
      PutRect(at + ".rect", t.rect);
      Put(at + ".clr", t.clr);
      Put(at + ".inuse", t.inuse);
    }
    if (const sNtree* t = p.ntree) {
      const std::string at = d + ".tree";
      // The sheet's numbers are joined in their stored order into one field.
      std::string sheet;
      for (int v : t->sheet) sheet += " " + Num(v);
      Put(at + ".sheet", sheet);
      Put(at + ".numlevels", t->numlevels);
      Put(at + ".defboxwdt", t->defboxwdt);
      Put(at + ".bmphgt", t->bmphgt);
      Put(at + ".flags", Num(t->dispflags) + "," + Num(t->drawbox) + "," + Num(t->boxwdtpref) +
                             "," + Num(t->drawborder) + "," + Num(t->bulletlast) + "," +
                             Num(t->orthogonal));
      for (int i = 0; t->boxes && i < t->nboxes; ++i) {
        const sNbox& b = t->boxes[i];
        // NamePage gives the tree's boxes and rows no names, so under name keys they are known by
        // slot, as in "box[2]".
        const std::string bk = at + "." + Key("box", b.qnid, i, at + ".");
        Put(bk + ".rrgref", b.rrgref);
        // An index into the tree's boxes, listed as the plain number and not as a key, so it
        // changes when the boxes are numbered anew.
        Put(bk + ".parent", b.parent);
        PutRect(bk + ".rect", b.rect);
        Put(bk + ".hasparent", b.hasparent);
        Put(bk + ".clr", Num(b.clr[0]) + "," + Num(b.clr[1]) + "," + Num(b.clr[2]));
      }
      for (int i = 0; t->rows && i < t->nrows; ++i) {
        const sNrow& r = t->rows[i];
        // A row is one field made of its first box, its number of boxes and its maximum: "3 2 of
        // 5" is a row that starts at box 3 with two boxes and room for five.
        Put(at + "." + Key("row", r.qnid, i, at + "."),
            Num(r.firstbox) + " " + Num(r.nrowboxes) + " of " + Num(r.maxrowboxes));
      }
    }
    if (CPageRuler* r = p.ruler) {
      const std::string at = d + ".ruler";
      Put(at + ".id", Id(r->GetQuillonId()));
      uUdf v{};
      std::string values;
      // The type of a ruler's values depends on its UDP, so the bytes of the union are listed
      // instead of a reading of them.
      const auto raw = [&](const uUdf& u) {
        std::string out;
        for (BYTE b : u.raw) out += Num(b) + ".";
        return out;
      };
      // One variable takes the four values in turn, and each is turned into text before the next
      // call fills it again.
      r->GetLeftValue(v);
      values += raw(v) + " ";
      r->GetRightValue(v);
      values += raw(v) + " ";
      r->GetMajorInc(v);
      values += raw(v) + " ";
      r->GetMinorInc(v);
      values += raw(v);
      Put(at + ".values", values);
      // A ruler without a UDP has a negative number here, which is printed as stored.
      Put(at + ".udp", r->GetUdpId() >= 0 ? UdfKey(r->GetUdpId()) : Num(r->GetUdpId()));
      Put(at + ".fonts", Num(r->GetUnitFont()) + "," + Num(r->GetLabelFont()));
      Put(at + ".style", r->GetStyle());
      Put(at + ".display", r->GetDisplayFlags());
      PutT(at + ".label", r->GetLabelStr());
      Put(at + ".colours", Num(r->GetLabelTextColor()) + "," + Num(r->GetUnitColor()) + "," +
                               Num(r->GetHashColor()) + "," + Num(r->GetBKColor()) + "," +
                               Num(r->GetMinorUnitColor()));
    }
  }

  void Diagrams() {
    for (int i = 0; m_.dgrs && i < m_.dgrslots; ++i) {
      const sDiagr& g = m_.dgrs[i];
      if (!DiagSlotInUse(g)) continue;
      const std::string at = DgrKey(i);
      Put(at + ".created", Date(g.created));
      Put(at + ".userrevised", Date(g.userrevised));
      Put(at + ".revised", Date(g.revised));
      const std::pair<const char*, const char*> texts[] = {
          {"cnumber", g.cnumber}, {"pageno", g.pageno}, {"usedat", g.usedat}, {"status", g.status},
          {"title", g.title},     {"dgrno", g.dgrno},   {"text", g.text}};
      for (const auto& [name, text] : texts) PutT(at + "." + name, text);
      Put(at + ".kind", g.kind);
      Put(at + ".sub", g.sub);
      Put(at + ".act", g.actid >= 0 ? ActKey(g.actid) : Num(g.actid));
      Put(at + ".parent", g.parent >= 0 ? DgrKey(g.parent) : Num(g.parent));
      // Masked to the flags that belong to the file, so bits that are set in memory alone cause no
      // difference.
      Put(at + ".inuse", g.inuse & kDiagStoredFlags);
      Put(at + ".meth", g.meth);
      // Tells a diagram without a page from one whose page is listed; without it the loss of a
      // page would show through its absent fields alone.
      Put(at + ".page", g.page ? "yes" : "no");
      if (g.page) Page(at, *g.page);
    }
  }

  const sModel& m_;
  const bool by_id_;
  const bool by_name_;
  // Keyed by name: table -> slot -> key, and the keys each table gave.
  std::map<std::string, std::map<long long, std::string>> names_;
  // The keys given so far for each table. Name looks here for a free suffix; names_ is ordered by
  // slot and could not answer that without a search.
  std::map<std::string, std::set<std::string>> taken_;
  ModelFields out_;
  // Mutable because Key is const, as are the methods that build references through it, yet it
  // notes the id of the record it names.
  mutable std::map<std::string, std::string> ids_;
};

}  // namespace

ModelFields FieldsOf(const sModel& model, RecordKeys keys) { return Lister(model, keys).Run(); }

ModelFields ReadModelFields(const std::string& path, std::string* error, RecordKeys keys) {
  // The reader shares status texts through the program's status object and
  // the model's release gives them back to it: without one, a stand-in.
  XVStatusString statuses;
  const bool own = global_status_strings() == nullptr;
  if (own) set_global_status_strings(&statuses);
  struct Restore {
    bool own;
    ~Restore() {
      if (own) set_global_status_strings(nullptr);
    }
  } restore{own};
  // A copy, because open_model is given a pointer to characters it could write to, and the
  // caller's path is const.
  std::string p = path;
  HANDLE file = INVALID_HANDLE_VALUE;
  short revision = 0;
  int allocated = 0;
  sModel* m = open_model(p.data(), &file, &revision, &allocated, kOpenByProgram);
  if (!m) {
    // Both failures return an empty map, so a caller that needs to tell why has to pass error. On
    // success error is left untouched.
    if (error) *error = "cannot open " + path;
    return {};
  }
  // Opening leaves the file open, and this second step reads the body from it, so the handle is
  // closed after this call and not before.
  const int ok = post_load_model1(file, m, revision);
  CloseHandle(file);
  ModelFields out;
  if (ok) {
    out = FieldsOf(*m, keys);
  } else if (error) {
    *error = "cannot read the body of " + path;
  }
  free_model(m);
  return out;
}

std::vector<std::string> FieldDifferences(const ModelFields& before, const ModelFields& after,
                                          const std::vector<FieldAllowance>& allowed,
                                          std::vector<std::string>* used) {
  // Kept parallel to allowed: entry i of both lists belongs to allowance i. A pattern that is no
  // valid regular expression throws std::regex_error here, before a field is compared.
  std::vector<std::regex> patterns;
  std::vector<std::regex> changes;
  for (const FieldAllowance& a : allowed) {
    patterns.emplace_back(a.pattern);
    // An allowance without a change pattern gets ".*", so its path pattern alone decides.
    changes.emplace_back(a.change.empty() ? std::string(".*") : a.change);
  }
  // A set, so a pattern that excuses many differences is listed once. Comparing it with the
  // allowances shows which of them excused nothing.
  std::set<std::string> matched;
  std::vector<std::string> out;
  const auto report = [&](const std::string& path, const std::string& a, const std::string& b) {
    for (std::size_t i = 0; i < patterns.size(); ++i) {
      // Both expressions must match the whole text, so brackets, braces and dots of a path have to
      // be escaped, as in "font\[2\]\.ptsize". The change is matched as "10 -> 12". The first
      // allowance that fits ends the search, and a later one that would fit too is not counted as
      // used.
      if (std::regex_match(path, patterns[i]) && std::regex_match(a + " -> " + b, changes[i])) {
        matched.insert(allowed[i].pattern);
        return;
      }
    }
    out.push_back(path + ": " + a + " -> " + b);
  };
  auto a = before.begin();
  auto b = after.begin();
  // Walks both maps in key order like a merge, which needs them sorted the same way. With a and c
  // before and b and c after, a is reported as gone, b as new, and c is compared.
  while (a != before.end() || b != after.end()) {
    if (b == after.end() || (a != before.end() && a->first < b->first)) {
      // A missing path goes through report like a changed value, so an allowance can excuse it
      // with a change such as ".* -> \(absent\)".
      report(a->first, a->second, "(absent)");
      ++a;
    } else if (a == before.end() || b->first < a->first) {
      report(b->first, "(absent)", b->second);
      ++b;
    } else {
      if (a->second != b->second) report(a->first, a->second, b->second);
      ++a;
      ++b;
    }
  }
  // Replaces what the caller's list held, in sorted order and not in the order of the allowances;
  // null means the caller does not want it.
  if (used) used->assign(matched.begin(), matched.end());
  return out;
}

}  // namespace pm::testing
