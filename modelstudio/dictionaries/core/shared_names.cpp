/*
 * Builds the texts under which diagrams, activities, arrows and entities are listed or shown, and
 * finds records again by such texts. The list builders walk a slot table, make one text per
 * accepted record and pair it with the slot index, which is how a chosen entry leads back to its
 * record. Heap texts from the numbering and naming helpers are copied into strings and freed on
 * the way, while the char* name builders return new heap texts. Steps another component may
 * supply, such as sorting and freeing arrows, go through the replaceable host behind g_lists. The
 * arrow list and the association marking share spare bits of each arrow's inuse byte, so marks
 * have to be set before they are read and cleared afterwards.
 */
#include "modelstudio/dictionaries/core/shared_names.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/basicutil/string_functions.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/dictionary_purge.h"
#include "platform/core/services.h"
#include "platform/core/window_scroll.h"
#include "procdata/core/activity_index.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_events.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/objects.h"
#include "procdata/core/status_texts.h"
#include "procdata/core/text_output.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using pm::procdata::DupText;

namespace pm::dictionaries {
namespace {

NoDictionaryListPartners g_noPartners;
// Starts at the default host and returns to it when null is set, so the functions below call
// through it without a null test.
DictionaryListHost* g_lists = &g_noPartners;

// Record kinds of the activity table (where a data box takes its name).
constexpr BYTE kKindArrow = 2;
constexpr BYTE kKindEntity = 3;
constexpr BYTE kKindNamed = 4;

// The range test comes before the table access, so ids such as -1 in orig or actid can be passed
// straight in.
bool LiveAct(const sModel* m, int id) {
  return m && m->acts && id >= 0 && id < m->actslots && m->acts[id].inuse;
}
bool LiveIcom(const sModel* m, int i) {
  return m && m->icoms && i >= 0 && i < m->icomslots && m->icoms[i].inuse;
}
bool LiveEnt(const sModel* m, int i) {
  return m && m->ents && i >= 0 && i < m->entslots && SlotInUse(m->ents[i]);
}
const char* Or(const char* s) { return s ? s : ""; }
bool Empty(const char* s) { return !s || !*s; }

// The name a record shows by its kind: the arrow's for 2, the entity's for
// 3, its own otherwise.
const char* NameByKind(const sModel* m, const sActiv& a) {
  // An xref to a free slot gives null, so callers fall back to an untitled text instead of reading
  // a stale record.
  if (a.kind == kKindArrow) return LiveIcom(m, a.xref) ? m->icoms[a.xref].name : nullptr;
  if (a.kind == kKindEntity) return LiveEnt(m, a.xref) ? m->ents[a.xref].name : nullptr;
  return a.name;
}

// CopyStringStripCRs as a string (line feeds blanks, carriage returns gone).
std::string Stripped(const char* text) {
  std::string out;
  for (const char* p = Or(text); *p; ++p) {
    if (*p == '\r') continue;
    out += *p == '\n' ? ' ' : *p;
  }
  return out;
}

std::string MsgD(pm::uiresources::StringId id, int d) { return Or(LoadMsgStr1d(id, d)); }

// Takes over the heap text: it is freed here, so the caller must not use the pointer again. Null
// becomes an empty string.
std::string TakeText(char* heap) {
  std::string s = Or(heap);
  farzfree(heap);
  return s;
}

// mk_actno of a diagram with the model's numbering settings.
std::string DiagramNumber(const sModel* m, int kind, const char* number) {
  return TakeText(mk_actno(0, kind, m->diaprefixflg, m->dianumconv + 1, 1, m->actprefix, number));
}

const char* ActName(const sModel* m, int actid) {
  return LiveAct(m, actid) ? m->acts[actid].name : nullptr;
}

}  // namespace

void NoDictionaryListPartners::freeIcom(sModel* model, int icom) { zq_free_icom(model, icom); }

// Slot order with free slots included; the caller has to skip those, as ArrowListEntries does.
std::vector<int> NoDictionaryListPartners::sortedArrows(sModel* model) {
  std::vector<int> order;
  for (int i = 0; model && i < model->icomslots; ++i) order.push_back(i);
  return order;
}

// The host is not owned: it must stay alive until another one, or null, is set.
void SetDictionaryListHost(DictionaryListHost* host) { g_lists = host ? host : &g_noPartners; }
DictionaryListHost& CurrentDictionaryListHost() { return *g_lists; }

// The notice goes out after the deletion and only for a record that was in use, so a repeated call
// for the same id does nothing.
void DeleteActivity(sModel* m, int actid) {
  if (!m || actid < 0 || actid >= m->actslots || !m->acts[actid].inuse) return;
  pm::shell::AppDelActiv(m, actid);
  pm::procdata::NotifyModelChange(pm::procdata::ModelChange::kRemoved,
                                  pm::procdata::ModelObjectKind::kActivity, m, actid);
}

// Leading blanks are skipped, then only digits are kept. A minus counts only as the first
// character after the blanks and only when allowMinus is exactly 1: " -1a2" gives "-12", and with
// allowMinus 0 it gives "12". The result can be empty or a lone minus.
std::string FilterIntText(const char* text, int allowMinus) {
  std::string in(Or(text));
  // The cut comes before the filtering, so blanks and letters that are dropped later use up part
  // of the 59 characters.
  if (in.size() > 59) in.resize(59);
  std::size_t i = 0;
  while (i < in.size() && in[i] == ' ') ++i;
  std::string out;
  if (allowMinus == 1 && i < in.size() && in[i] == '-') {
    out += '-';
    ++i;
  }
  for (; i < in.size(); ++i)
    if (in[i] >= '0' && in[i] <= '9') out += in[i];
  return out;
}

std::string ArrowListText(const sModel* m, int icom) {
  std::string text = LiveIcom(m, icom) ? Stripped(m->icoms[icom].name) : std::string();
  // Tested after stripping, so a name made only of carriage returns also gets the numbered
  // untitled text.
  if (text.empty()) text = MsgD(kStrUntitledArrow, icom);
  return text;
}

// A filter of 0 or more selects one diagram kind; -1 to -5 select the groups in the switch. Each
// entry's second part is the table index, which stays valid only until diagrams are moved in the
// table.
std::vector<ListEntry> DiagramListEntries(sModel* m, int filter, int includeFeo) {
  std::vector<ListEntry> out;
  if (!m || !m->dgrs) return out;
  std::vector<int> order;
  for (int i = 0; i < m->dgrslots; ++i)
    if (DiagSlotInUse(m->dgrs[i])) order.push_back(i);
  // The comparators read the diagram table through g_dgrs.
  g_dgrs = m->dgrs;
  g_lists->sortDiagrams(m, &order);
  for (int i : order) {
    const sDiagr& d = m->dgrs[i];
    if (d.kind < 0) continue;
    const bool main = d.kind == kDiagContext || d.kind == kDiagDecomposition;
    bool pass = false;
    switch (filter) {
      case -1:
        pass = true;
        break;
      case -2:
        // This group holds only diagrams with sub set, so the list comes out empty unless
        // includeFeo is 1 as well.
        pass = main && d.sub != 0;
        break;
      case -3:
        pass = main && d.sub == 0;
        break;
      case -4:
        pass = main && (d.meth == kMethIdef0 || d.meth == kMethDfd);
        break;
      case -5:
        // Organization charts share the node tree kind and differ only by method, so the kind
        // alone would drop them too.
        pass = !(d.kind == kDiagNodeTree && d.meth != kMethOrgChart);
        break;
      default:
        pass = filter >= 0 && d.kind == filter;
        break;
    }
    if (!pass || (d.sub != 0 && includeFeo != 1)) continue;
    out.push_back({TakeText(mk_dgr_list_name(m, i)), i});
  }
  return out;
}

// Kinds 2, 3 and 10 list box types 4, 5 and 6, kind 5 lists records of any box type, and other
// kinds give an empty list. The call can change the model, because unused records with a blank
// name are deleted on the way.
std::vector<ListEntry> ActivityListEntries(sModel* m, int kind) {
  std::vector<ListEntry> out;
  if (!m || !m->acts) return out;
  std::vector<int> ids;
  {
    // The ids are gathered first because the loop below can delete records, which must not happen
    // while the index is being walked. The size limit ends the walk even if the index yields more
    // ids than the table has slots.
    CsActivIndex index(m);
    for (LONG id = index.GetFirstId(); id != -1 && static_cast<int>(ids.size()) < m->actslots;
         id = index.GetNextId())
      ids.push_back(static_cast<int>(id));
  }
  for (int id : ids) {
    // Tested here and not while gathering, since earlier turns of this loop may have deleted
    // records.
    if (!LiveAct(m, id)) continue;
    const sActiv& a = m->acts[id];
    const BYTE want = kind == 2 ? 4 : kind == 3 ? 5 : kind == 10 ? 6 : 0;
    // For these kinds only master records with a name of their own pass. Kind 3, for example,
    // takes box type 5 with record kind 4 and orig -1, so a box type 5 record that takes its name
    // from an arrow is left out.
    if (want != 0 && (a.boxtype != want || a.kind != kKindNamed || a.orig != -1)) continue;
    if (kind != 2 && kind != 3 && kind != 10 && kind != 5) continue;
    // Instance records would repeat their master's entry. Records of kind 0 pass whatever their
    // orig holds.
    if (a.kind != 0 && a.orig != -1) continue;
    const char* text = NameByKind(m, a);
    // Only a null text is listed here without further test. A text that is present but strips to
    // nothing, an empty one included, goes on to the usage test below.
    if (!text) {
      out.push_back({MsgD(kStrUntitledObject, id), id});
      continue;
    }
    std::string shown = Stripped(text);
    if (shown.empty()) {
      // Only carriage returns: a record nothing uses goes; a used one is
      // listed under its number so no box is left showing a freed record.
      if (!actid_in_use(m, id, 2)) {
        DeleteActivity(m, id);
        dirty_mod(m);
        continue;
      }
      shown = MsgD(kStrUntitledObject, id);
    }
    out.push_back({shown, id});
  }
  return out;
}

// Option bit 1 takes the host's order, 4 keeps network arrows and 8 keeps arrows with
// associations. Bits 4 and 8 combine, so options 12 lists only arrows that carry both marks.
std::vector<ListEntry> ArrowListEntries(sModel* m, int options) {
  std::vector<ListEntry> out;
  if (!m || !m->icoms) return out;
  std::vector<int> network;
  if (options & 4) {
    network = g_lists->networkArrows(m);
    // The mark is added to the inuse byte, which stays nonzero, so the arrow still counts as live.
    for (int i : network)
      if (LiveIcom(m, i)) m->icoms[i].inuse |= 0x04;
  }
  if (options & 8) mark_assoc_icoms(m);
  std::vector<int> order;
  if (options & 1) {
    order = g_lists->sortedArrows(m);
  } else {
    for (int i = 0; i < m->icomslots; ++i) order.push_back(i);
  }
  for (int i : order) {
    if (!LiveIcom(m, i)) continue;
    const BYTE f = m->icoms[i].inuse;
    if ((options & 8) && !(f & 0x08)) continue;
    if ((options & 4) && !(f & 0x04)) continue;
    out.push_back({ArrowListText(m, i), i});
  }
  // Runs over the whole table and not over order, because a host's order need not contain each
  // marked arrow. With options 12 an inuse of 0x0D goes back to 0x01; a 0x04 left behind would let
  // the arrow into the next network list.
  for (int i = 0; i < m->icomslots; ++i) {
    if (!m->icoms[i].inuse) continue;
    if (options & 8) m->icoms[i].inuse &= static_cast<BYTE>(~0x08);
    if (options & 4) m->icoms[i].inuse &= static_cast<BYTE>(~0x04);
  }
  return out;
}

std::vector<ListEntry> EntityListEntries(sModel* m) {
  std::vector<ListEntry> out;
  for (int i = 0; m && m->ents && i < m->entslots; ++i)
    if (SlotInUse(m->ents[i])) out.push_back({TakeText(mk_FullEntityDisplayName(m, i)), i});
  return out;
}

}  // namespace pm::dictionaries

using namespace pm::dictionaries;

// Works in place, so the buffer must be writable. The text is also cut at length: "ab  cd" with
// length 4 becomes "ab". A negative length, or one beyond the end, means the whole text.
char* strip_trailing_blanks(char* text, int length) {
  if (!text) return text;
  int n = length;
  if (n < 0 || n > static_cast<int>(std::strlen(text))) n = static_cast<int>(std::strlen(text));
  while (n > 0 && text[n - 1] == ' ') --n;
  text[n] = '\0';
  return text;
}

// Puts together number, separator, name and a suffix for the diagram type. The result is a new
// heap text, or null for an index outside the table.
char* mk_dgr_list_name(sModel* m, int i) {
  if (!m || !m->dgrs || i < 0 || i >= m->dgrslots) return nullptr;
  const sDiagr& d = m->dgrs[i];
  const bool idef3 = d.meth == kMethIdef3 || d.meth == kMethSwimLane;
  std::string number, separator;
  const char* name = nullptr;
  if (d.kind == kDiagContext || d.kind == kDiagDecomposition) {
    bool copied = false;
    if (d.sub != 0 && !Empty(d.title)) {
      name = d.title;
      // The stored number is taken as it is only together with the diagram's own title. With a
      // title but no stored number, the number is still computed below.
      copied = !Empty(d.dgrno);
    } else if (d.actid != -1) {
      name = ActName(m, d.actid);
    } else if (idef3) {
      name = d.title;
      copied = !Empty(d.dgrno);
    }
    if (copied)
      number = d.dgrno;
    else if (idef3)
      number = TakeText(mk_idef3_diagrno(m, i));
    else
      number = DiagramNumber(m, d.kind, d.dgrno);
    separator = MsgText(d.meth == kMethDfd ? kStrD3 : idef3 ? kStrI3 : kStrColonSpace);
  } else if (d.kind == kDiagNodeTree && d.meth != kMethOrgChart) {
    name = !Empty(d.title) ? d.title : ActName(m, d.actid);
    // The decomposition is looked up in the listed model, not the active
    // window's.
    const int decomp = tc_get_dgr_of_actid(m, d.actid);
    // A node tree is numbered like the decomposition of its activity. Without one the number stays
    // empty and the text begins with the separator.
    if (decomp >= 0) number = DiagramNumber(m, 1, m->dgrs[decomp].dgrno);
    separator = MsgText(kStrN);
  } else {
    name = d.title;
  }
  std::string text = number + separator;
  const std::string shown = Stripped(name);
  text += shown.empty() ? MsgD(kStrUntitled, i) : shown;
  // The first match decides, so the method wins for IDEF3 and swim lane diagrams, while a DFD
  // context diagram gets the context suffix and not the DFD one.
  if (d.meth == kMethIdef3)
    text += MsgText(kStrIDEF32);
  else if (d.meth == kMethSwimLane)
    text += MsgText(kStrSL);
  else if (d.kind == kDiagContext)
    text += MsgText(kStrContext);
  else if (d.kind == kDiagNodeTree)
    text += MsgText(d.meth == kMethOrgChart ? kStrOC : kStrNodeTree);
  else if (d.meth == kMethDfd)
    text += MsgText(kStrDFD2);
  // Added after the type suffix, so a swim lane diagram with sub set carries both.
  if (d.sub != 0 && d.meth != kMethIdef3 && d.meth != kMethOrgChart) text += MsgText(kStrFEO);
  return DupText(text.c_str());
}

// Unlike mk_dgr_list_name, this uses the same colon separator for each context or decomposition
// diagram and adds no suffix for method or FEO. The result is a new heap text, or null for a bad
// index.
char* mk_dgr_display_name(sModel* m, int i) {
  if (i == -1 || !m || !m->dgrs || i < 0 || i >= m->dgrslots) return nullptr;
  const sDiagr& d = m->dgrs[i];
  std::string text;
  const char* title = nullptr;
  if (d.kind == kDiagContext || d.kind == kDiagDecomposition) {
    std::string number;
    bool copied = false;
    if (d.sub != 0 && !Empty(d.title)) {
      title = d.title;
      number = Or(d.dgrno);
      copied = !Empty(d.dgrno);
    } else {
      title = d.actid != -1 ? ActName(m, d.actid) : d.title;
    }
    if (!copied)
      number = (d.meth == kMethIdef3 || d.meth == kMethSwimLane)
                   ? TakeText(mk_idef3_diagrno(m, i))
                   : DiagramNumber(m, d.kind, d.dgrno);
    text = number + MsgText(kStrColonSpace);
  } else if (d.kind == kDiagNodeTree && d.meth != kMethOrgChart) {
    title = !Empty(d.title) ? d.title : ActName(m, d.actid);
    const int decomp = tc_get_dgr_of_actid(m, d.actid);
    // Without a decomposition the number is still built, from a null diagram number, whereas the
    // list name leaves it out.
    text = DiagramNumber(m, 1, decomp >= 0 ? m->dgrs[decomp].dgrno : nullptr) + MsgText(kStrN);
  } else {
    title = d.title;
  }
  if (!Empty(title)) {
    text += Stripped(title);
    if (d.kind == kDiagContext) text += MsgText(kStrContext);
    if (text.empty()) text += MsgD(kStrUntitled, i);
  } else {
    text += MsgD(kStrUntitled, i);
  }
  return DupText(text.c_str());
}

namespace {
// The name get_act_display_name and get_act_typed_name show; null none.
// *heap is set when the text is a new heap text (the entity display name).
const char* DisplayNameOf(sModel* m, int id, bool junctionByNumber, std::string* junction,
                          char** heap) {
  *heap = nullptr;
  // The id is used without a check, so callers must test LiveAct first.
  const sActiv& a = m->acts[id];
  if (a.boxtype <= 3) return a.name;
  if (a.boxtype <= 6) {
    // An instance shows its master's name, following orig one step. With orig -1 or a freed
    // master, the record itself supplies the name.
    const sActiv& r = LiveAct(m, a.orig) ? m->acts[a.orig] : a;
    if (r.kind == kKindArrow) return LiveIcom(m, r.xref) ? m->icoms[r.xref].name : nullptr;
    if (r.kind == kKindEntity) {
      *heap = LiveEnt(m, r.xref) ? mk_FullEntityDisplayName(m, r.xref) : nullptr;
      // The returned name and *heap are the same memory, so the caller may free or hand on just
      // one of them.
      return *heap;
    }
    if (r.kind == kKindNamed) return r.name;
    return nullptr;
  }
  if (a.boxtype <= 11) {
    // A junction's own name is used unless the caller asks for the number. Otherwise the text is
    // the junction prefix followed by num, so num 3 gives the prefix and "3".
    if (!junctionByNumber && !Empty(a.name)) return a.name;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%ld", MsgText(kStrJ).c_str(), static_cast<long>(a.num));
    *junction = buf;
    // Points into the caller's string, so the name is valid only while that string lives
    // unchanged.
    return junction->c_str();
  }
  return nullptr;
}
}  // namespace

char* get_act_display_name(sModel* m, int id) {
  if (!LiveAct(m, id)) return DupText(MsgText(kStrUnnamed).c_str());
  std::string junction;
  char* heap = nullptr;
  const char* name = DisplayNameOf(m, id, false, &junction, &heap);
  // Ownership passes to the caller, so this text is neither copied nor freed here.
  if (heap) return heap;  // the entity's display name, as it comes
  // Only a null name becomes the unnamed text; get_act_typed_name treats an empty name that way
  // too.
  if (!name) return DupText(MsgText(kStrUnnamed).c_str());
  return CopyStringStripCRs(name);
}

// Junctions are shown by number here even when they have a name, because DisplayNameOf is called
// with junctionByNumber set.
char* get_act_typed_name(sModel* m, int id) {
  if (!LiveAct(m, id)) return DupText(MsgText(kStrUnnamed).c_str());
  const BYTE t = m->acts[id].boxtype;
  const pm::uiresources::StringId word = t <= 3   ? kStrActivity2
                                         : t == 4 ? kStrDataStore3
                                         : t == 5 ? kStrExternal
                                         : t == 6 ? kStrReferent2
                                                  : kStrJunction2;
  const std::string kind = MsgText(word);
  std::string junction;
  char* heap = nullptr;
  const char* name = DisplayNameOf(m, id, true, &junction, &heap);
  char* result = nullptr;
  if (!Empty(name))
    result = CopyStringStripCRs(LoadMsgStr2(kStrSColonSpaceS, kind.c_str(), name));
  else
    result = DupText(LoadMsgStr2(kStrSSpaceS, MsgText(kStrUnnamed).c_str(), kind.c_str()));
  // Freed only now because name may point into this text while the result is being built.
  farzfree(heap);
  return result;
}

// Returns the lowest matching slot, or -1 for no match or an empty name. Types 0 to 3 are one
// group: type 1 also finds a record of box type 3. Other types must match exactly, and their
// instances are passed over so that the master is found.
int find_actid_by_name(sModel* m, const char* name, int type) {
  if (!m || !m->acts || Empty(name)) return -1;
  for (int i = 0; i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (!a.inuse) continue;
    if (type >= 0 && type <= 3) {
      if (a.boxtype > 3) continue;
    } else if (a.boxtype != type || a.orig != -1) {
      continue;
    }
    const char* text = (type >= 4 && type <= 6) ? NameByKind(m, a) : a.name;
    // An unnamed record is compared by its numbered untitled text, so the entry shown for it in a
    // list leads back to it.
    const std::string shown = Empty(text) ? MsgD(kStrUntitledObject, i) : std::string(text);
    if (skipwhitecmpi(shown.c_str(), name) == 0) return i;
  }
  return -1;
}

namespace {
int FindIcom(sModel* m, const char* name, int skipTwo, bool byListText) {
  if (!m || !m->icoms || Empty(name)) return -1;
  if (skipTwo) {
    // skipTwo drops a two-character prefix from the name, so "X Cost" is searched as "Cost". With
    // fewer than three characters nothing would be left to compare.
    if (std::strlen(name) < 3) return -1;
    name += 2;
  }
  for (int i = 0; i < m->icomslots; ++i) {
    if (!m->icoms[i].inuse) continue;
    const char* own = m->icoms[i].name;
    if (byListText && Empty(own)) {
      // The untitled text contains the slot number, so it can only match its own slot. Without
      // byListText, unnamed arrows are not found by it.
      if (MsgD(kStrUntitledArrow, i) == name) return i;
      continue;
    }
    if (own && bstrcmpi(own, name) == 0) return i;
  }
  return -1;
}
}  // namespace

int find_icom_by_name(sModel* m, const char* name, int skipTwo) {
  return FindIcom(m, name, skipTwo, false);
}
int find_icom_by_list_name(sModel* m, const char* name, int skipTwo) {
  return FindIcom(m, name, skipTwo, true);
}

// The entity's own slot is left out, so keeping its present name passes. Pass -1 as ent to test a
// name for a new entity.
BOOL ent_name_unique(sModel* m, int ent, const char* name) {
  for (int i = 0; m && m->ents && i < m->entslots; ++i)
    if (i != ent && SlotInUse(m->ents[i]) && bstrcmp(m->ents[i].name, name) == 0) return FALSE;
  return TRUE;
}
// The qualifier and the name must both match for a clash, so the same name under another qualifier
// is allowed.
BOOL ea_name_unique(sModel* m, int att, const char* qualifier, const char* name) {
  for (int i = 0; m && m->atts && i < m->attslots; ++i) {
    const sEA& a = m->atts[i];
    if (i != att && SlotInUse(a) && bstrcmp(a.parentname, qualifier) == 0 &&
        bstrcmp(a.name, name) == 0)
      return FALSE;
  }
  return TRUE;
}
BOOL udf_name_unique(sModel* m, int udf, const char* name) {
  for (int i = 0; m && m->udfs && i < m->udfslots; ++i) {
    const sUdf& u = m->udfs[i];
    // A slot whose type lies outside 1 to 13 does not count as a definition, so a name left in it
    // does not clash.
    if (i != udf && u.type >= 1 && u.type <= 13 && bstrcmp(u.name, name) == 0) return FALSE;
  }
  return TRUE;
}
BOOL ccent_name_unique(sModel* m, int cc, const char* name) {
  for (int i = 0; m && m->costctrs && i < m->costctrslots; ++i)
    if (i != cc && m->costctrs[i].inuse && bstrcmp(m->costctrs[i].name, name) == 0) return FALSE;
  return TRUE;
}
BOOL icom_name_unique(sModel* m, int icom, const char* name) {
  // An empty name finds nothing and so counts as unique.
  const int found = find_icom_by_name(m, name, 0);
  return found == -1 || found == icom;
}
BOOL act_name_unique(sModel* m, int actid, const char* name) {
  // The search needs the record's box type, since names are compared only within the same type
  // group; a dead id has none.
  if (!LiveAct(m, actid)) return TRUE;
  const int found = find_actid_by_name(m, name, m->acts[actid].boxtype);
  return found == -1 || found == actid;
}

// The status shown: the object's own, else the model's, else WORKING.
char* get_act_status(sModel* m, int actid) {
  if (!m) return nullptr;
  return get_shown_status_str(m, actid >= 0 && LiveAct(m, actid) ? m->acts[actid].status : nullptr);
}
char* get_icom_status(sModel* m, int icom) {
  if (!m) return nullptr;
  return get_shown_status_str(m, icom >= 0 && LiveIcom(m, icom) ? m->icoms[icom].status : nullptr);
}
// Returns the stored text itself and not a copy, so the caller must not free it. It can be null
// when the model has no status either.
char* get_box_status(sModel* m, const sDiagr* d) {
  if (!m) return nullptr;
  if (d && d->status) return d->status;
  // A diagram's status stays the stored one (its activity's own, else the
  // model's): the frame marks no status that neither holds.
  if (d && d->kind != kDiagContext && d->actid >= 0 && LiveAct(m, d->actid) &&
      m->acts[d->actid].status)
    return m->acts[d->actid].status;
  return m->status;
}

// TRUE means there is no model and the user has been told, so a caller can leave at once.
BOOL model_undefined(const sModel* m) {
  if (m) return FALSE;
  AfxMessageBox(LoadMsgStr(kStrModelUndefined), MB_OK | MB_ICONEXCLAMATION,
                pm::platform::kHelpOfTheString);
  return TRUE;
}

int get_actid_dgr(int actid, int option) {
  // Without an active diagram window there is no model to look in.
  if (!g_cww || !g_cww->model) return -1;
  return tc_get_actid_dgr(g_cww->model, actid, option);
}

BOOL icom_in_use(const sModel* m, int icom) {
  return pm::shell::ArrowUsedInModel(m, icom) ? TRUE : FALSE;
}

// TRUE means the arrow is in use and was kept, with a message; FALSE means it was handed to the
// host to be freed.
BOOL del_icom_if_unused(sModel* m, int icom) {
  if (icom_in_use(m, icom)) {
    AfxMessageBox(LoadMsgStr(kStrArrowNameUseCannot), MB_OK);
    return TRUE;
  }
  g_lists->freeIcom(m, icom);
  return FALSE;
}

// Removes records that no box uses and that show no name; an unused data store instance goes even
// when its master has a name.
void purge_unnamed_acts(sModel* m) {
  for (int i = 0; m && m->acts && i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (!a.inuse || actid_in_use(m, i, 2)) continue;
    if (a.boxtype == 4 && a.orig != -1) {
      DeleteActivity(m, i);
      continue;
    }
    bool masterOfAlias = false;
    // A data store that a live record of kind 1 names in orig is kept even without a name, since
    // deleting it would leave that orig pointing at a freed slot.
    for (int k = 0; a.boxtype == 4 && k < m->actslots && !masterOfAlias; ++k)
      masterOfAlias = k != i && m->acts[k].inuse && m->acts[k].kind == 1 && m->acts[k].orig == i;
    if (masterOfAlias) continue;
    if (Empty(NameByKind(m, a))) DeleteActivity(m, i);
  }
}

// Sets bit 0x08 in the inuse byte of each live arrow that an association names. The marks stay set
// on return; ArrowListEntries clears them after reading.
void mark_assoc_icoms(sModel* m) {
  if (!m || !m->icoms) return;
  // Marks from an earlier call are removed first, or arrows whose associations have since gone
  // would still count.
  for (int i = 0; i < m->icomslots; ++i)
    if (m->icoms[i].inuse) m->icoms[i].inuse &= static_cast<BYTE>(~0x08);
  for (int i = 0; m->assocs && i < m->assocslots; ++i) {
    const int icom = m->assocs[i].icom;
    // The arrow index is checked as well, so an association naming a freed arrow does not turn
    // that slot's inuse byte nonzero and bring it back to life.
    if (SlotInUse(m->assocs[i]) && LiveIcom(m, icom)) m->icoms[icom].inuse |= 0x08;
  }
}
