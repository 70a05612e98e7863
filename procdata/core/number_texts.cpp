/*
 * Builds the numbers, labels and names shown for diagrams and activities, and answers small colour
 * and decimal lookups. The number helpers work in std::string, and NewText copies the result to
 * the heap for the caller. ActNo turns a stored number into its shown form; DiagramNumber chooses
 * by kind and method between the stored text, ActNo and Idef3Number, which may in turn ask
 * DiagramNumber for the parent's number. GiveUniqueIdef3Number writes its result back into the
 * model.
 */
#include "procdata/core/number_texts.h"

#include "procdata/core/dgr_numbering.h"

#include <cstring>
#include <string>

#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/state_internal.h"
#include "procdata/core/text_output.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

pm::procdata::PaletteRealizer g_realizer = nullptr;

// The text comes from farzmalloc, so it is released with farzfree; null when the allocation fails.
char* NewText(const std::string& s) {
  auto* t = static_cast<char*>(farzmalloc(static_cast<DWORD>(s.size() + 1)));
  if (t) std::memcpy(t, s.c_str(), s.size() + 1);
  return t;
}

std::string Str(const char* t) { return t ? t : ""; }

// Null for a missing model or an index outside the slots; whether the slot is in use is left to
// the caller.
const sDiagr* Diagram(const sModel* model, int index) {
  if (!model || !model->dgrs || index < 0 || index >= model->dgrslots) return nullptr;
  return &model->dgrs[index];
}

// With prefix "A", number "0.1.2", kind 1, box 2 and for_diagram 0, the result is "A123" under
// convention 1 and "A1.2.3" under convention 2; convention 0 ignores the number and gives "A3".
std::string ActNo(int box, int kind, BYTE show_prefix, int convention, int for_diagram,
                  const char* prefix, const char* number) {
  std::string out;
  if (show_prefix && prefix && *prefix) out = prefix;
  const std::size_t after_prefix = out.size();
  if (kind != 0) ++box;
  if (convention == 0 && for_diagram == 0 && kind != 0) return out + std::to_string(box);
  if (!number || !*number) return out;

  const char* p = number;
  // Prefix "A" and number "0" of kind 0 thus read "A-0", where any other kind gives "A0".
  if (kind == 0 && for_diagram && *p == '0') out += '-';
  while (p[0] == '0' && p[1] == '.') p += 2;
  if (kind != 0) {
    while (p[0] == '0' && p[1] != 'F' && p[1] != 'f' && p[1] != '\0') ++p;
    // A lone "0" vanishes before a box number, so box 0 reads "A1" and not "A01".
    if (!for_diagram && *p == '0') ++p;
  }
  if (*p == '.') ++p;
  for (; *p; ++p) {
    const char c = *p;
    // An F at the end or before a digit cuts the number off: "12F3" with box 0 gives "121".
    // Diagram numbers keep that part.
    if (!for_diagram && (c == 'F' || c == 'f') && (p[1] == '\0' || (p[1] >= '0' && p[1] <= '9')))
      break;
    if (c == '.' && convention != 2) continue;
    if (c == '-' && kind == 0 && !for_diagram) continue;
    out += c;
  }
  if (!for_diagram && kind != 0) {
    if (convention == 2 && out.size() > after_prefix) out += '.';
    out += std::to_string(box);
  }
  return out;
}

std::string DiagramNumber(const sModel* model, int index);

std::string Idef3Number(const sModel* model, int index) {
  const sDiagr* d = Diagram(model, index);
  if (!d) return {};
  const int seq = d->page ? d->page->seq : 0;
  // A diagram that names itself as parent counts as having none and gets its bare sequence number.
  const sDiagr* parent = d->parent == index ? nullptr : Diagram(model, d->parent);
  if (d->kind == 0 || !parent) return std::to_string(seq);

  const sPage* page = parent->page;
  int slot = -1;
  if (page && page->dabs) {
    for (int i = 0; i < page->dabslots; ++i) {
      if (page->dabs[i].inuse && page->dabs[i].actid == d->actid) {
        slot = i;
        break;
      }
    }
  }
  // Without a box for this activity in the parent there is nothing to number from, so the text is
  // empty.
  if (slot < 0) return {};
  const sDab& box = page->dabs[slot];
  if (parent->meth == kMethIdef3 || parent->meth == kMethSwimLane)
    return std::to_string(box.boxnum) + "." + std::to_string(seq);

  // Slots count from zero, hence the step up by one under a decomposition.
  int n = (parent->meth != kMethDfd && !(model->mflags & kModelRenumberActs)) ? slot : box.boxnum;
  if (parent->kind == kDiagDecomposition) ++n;
  std::string s = DiagramNumber(model, d->parent);
  // A final zero goes only when no digit stands before it. Parent "A0" with n = 3 and sequence 1
  // gives "A3.1" when dianumconv is 0; "A-0" loses its sign as well, while "A10" stays whole.
  if (!s.empty() && s.back() == '0' &&
      (s.size() == 1 || s[s.size() - 2] < '0' || s[s.size() - 2] > '9'))
    s.pop_back();
  if (!s.empty() && s.back() == '-') s.pop_back();
  const bool plain = s.find('.') == std::string::npos && model->dianumconv == 0;
  return s + (plain ? "" : ".") + std::to_string(n) + "." + std::to_string(seq);
}

std::string ModelActNo(const sModel* model, int kind, const char* number) {
  // The stored convention is one lower than ActNo's: 0 drops the dots and 1 keeps them.
  return ActNo(0, kind, model->diaprefixflg, model->dianumconv + 1, 1, model->actprefix, number);
}

// The number a node tree takes from the decomposition of its activity: a
// flow's number is whole already (its prefix and dots included), so it is
// shown as the flow shows it; the others are built from their number text.
std::string NodeTreeRootNumber(const sModel* model, int found) {
  const sDiagr& f = model->dgrs[found];
  if (f.meth == kMethIdef3) return f.dgrno && *f.dgrno ? f.dgrno : Idef3Number(model, found);
  return ModelActNo(model, f.kind, f.dgrno);
}

std::string DiagramNumber(const sModel* model, int index) {
  const sDiagr* d = Diagram(model, index);
  if (!d) return {};
  // The order matters: stored numbers of sub diagrams, organization charts and swim lanes are
  // answered before anything is derived. A node tree without a decomposition falls through to the
  // last two cases.
  if (d->sub != 0 && d->kind != kDiagNodeTree && d->dgrno) return d->dgrno;
  if (d->kind == kDiagNodeTree && d->meth == kMethOrgChart) return Str(d->dgrno);
  if (d->meth == kMethSwimLane) return Str(d->dgrno);
  if (d->kind == kDiagNodeTree) {
    const int found = pm::procdata::DgrOfActid(model, d->actid);
    if (found >= 0) return NodeTreeRootNumber(model, found);
  }
  if (d->meth == kMethIdef3) return Idef3Number(model, index);
  return ModelActNo(model, d->kind, d->dgrno);
}

}  // namespace

char* mk_actno(int box, int kind, BYTE show_prefix, int convention, int for_diagram,
               const char* prefix, const char* number) {
  return NewText(ActNo(box, kind, show_prefix, convention, for_diagram, prefix, number));
}

char* mk_dgr_no(sModel* model, int index) {
  if (!Diagram(model, index)) return nullptr;
  return NewText(DiagramNumber(model, index));
}

char* mk_idef3_diagrno(sModel* model, int index) {
  if (!Diagram(model, index)) return nullptr;
  return NewText(Idef3Number(model, index));
}

namespace pm::procdata {

bool Idef3NumberShown(const sModel* m, int index, const char* number, bool swim_lanes_only) {
  if (!m || !m->dgrs || !number || !*number) return false;
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& o = m->dgrs[i];
    if (i == index || !DiagSlotInUse(o) || !o.dgrno) continue;
    // Swim lanes are compared in both modes, IDEF3 diagrams only when swim_lanes_only is false.
    if (o.meth != kMethSwimLane && (swim_lanes_only || o.meth != kMethIdef3)) continue;
    if (std::strcmp(o.dgrno, number) == 0) return true;
  }
  return false;
}

void GiveUniqueIdef3Number(sModel* m, int index) {
  sDiagr* d = m && m->dgrs && index >= 0 && index < m->dgrslots ? &m->dgrs[index] : nullptr;
  if (!d || !DiagSlotInUse(*d) || !d->page) return;
  // Tells whether another IDEF3 diagram of the same activity and kind already has this sequence
  // number on its page.
  auto scenarioTaken = [&](int seq) {
    for (int i = 0; i < m->dgrslots; ++i) {
      const sDiagr& o = m->dgrs[i];
      if (i != index && DiagSlotInUse(o) && o.meth == kMethIdef3 && o.actid == d->actid &&
          o.kind == d->kind && o.page && o.page->seq == seq)
        return true;
    }
    return false;
  };
  // Every other page can hold one number, so this ends within dgrslots steps.
  for (int guard = 0; guard <= m->dgrslots; ++guard) {
    char* number = mk_idef3_diagrno(m, index);
    // The last pass takes its number even if it is still shown elsewhere, so dgrno is set and
    // matches the page's seq whichever way the loop ends.
    if (!Idef3NumberShown(m, index, number, false) || guard == m->dgrslots) {
      farzfree(d->dgrno);
      d->dgrno = number;
      return;
    }
    farzfree(number);
    do {
      // Steps past numbers held by sister diagrams: with "1" shown elsewhere and 2 taken by a
      // sister, seq goes from 1 to 3.
      ++d->page->seq;
    } while (scenarioTaken(d->page->seq));
  }
}

}  // namespace pm::procdata

char* mk_dgr_no_str(sModel* model, int index, int with_label) {
  const sDiagr* d = Diagram(model, index);
  if (!d || !DiagSlotInUse(*d)) return nullptr;
  std::string s;
  if (d->kind == kDiagNodeTree) {
    if (d->meth == kMethOrgChart) return NewText(Str(d->dgrno) + Str(LoadMsgStr(kStrOC2)));
    // Passing kind 1 below makes a tree over number "0" read "A0", not "A-0". With no
    // decomposition found, only the label remains.
    const int found = pm::procdata::DgrOfActid(model, d->actid);
    if (found >= 0 && model->dgrs[found].meth == kMethIdef3)
      s = NodeTreeRootNumber(model, found);
    else if (found >= 0)
      s = ActNo(0, 1, model->diaprefixflg, model->dianumconv + 1, 1, model->actprefix,
                model->dgrs[found].dgrno);
    if (with_label) s += Str(LoadMsgStr(kStrN));
    return NewText(s);
  }
  if (d->kind != kDiagContext && d->kind != kDiagDecomposition) return nullptr;
  // Numbers already stored for these diagrams win over computed ones; a swim lane without one gets
  // an empty number.
  if (d->dgrno && (d->sub != 0 || d->meth == kMethIdef3 || d->meth == kMethSwimLane))
    s = d->dgrno;
  else if (d->meth == kMethIdef3)
    s = Idef3Number(model, index);
  else if (d->meth != kMethSwimLane)
    s = ModelActNo(model, d->kind, d->dgrno);
  if (with_label) {
    const pm::uiresources::StringId label = d->meth == kMethDfd ? kStrD3
                                            : (d->meth == kMethIdef3 || d->meth == kMethSwimLane)
                                                ? kStrI3
                                                : kStrColonSpace;
    s += Str(LoadMsgStr(label));
  }
  return NewText(s);
}

char* mk_dgr_name(sDiagr* d) {
  if (!d) return nullptr;
  const char* chosen = nullptr;
  // A node tree or sub diagram goes by its own title; others take their activity's name, and the
  // title again only when actid is -1. An actid outside the activity slots gives null.
  if (d->title && (d->kind == kDiagNodeTree ||
                   (d->sub && (d->kind == kDiagContext || d->kind == kDiagDecomposition)))) {
    chosen = d->title;
  } else if (d->actid != -1) {
    const sModel* m = d->model;
    if (m && m->acts && d->actid >= 0 && d->actid < m->actslots) chosen = m->acts[d->actid].name;
  } else {
    chosen = d->title;
  }
  return chosen ? CopyStringStripCRs(chosen) : nullptr;
}

int get_dgr_of_actid(int actid) {
  return pm::procdata::DgrOfActid(g_cww ? g_cww->model : nullptr, actid);
}

COLORREF xv_color(HDC dc, BYTE index, sColr* palette) {
  // The realizer runs before the index is checked, so it is called even when the default text
  // colour is answered.
  if (palette && g_realizer) g_realizer(dc, palette);
  if (!palette || !palette->palPalEntry || index >= palette->palNumEntries) return g_drtxtcolor;
  const sPalEntry& e = palette->palPalEntry[index];
  return pm::procdata::PaletteRelativeColor(e.peRed, e.peGreen, e.peBlue);
}

// The low seven bits hold the count: a byte of 130 gives 2.
int GetUDFDecimalsFromByte(BYTE fmt) { return fmt & 127; }

int GetUDFDecimals(sModel* model, int udf) {
  if (!model || !model->udfs || udf < 0 || udf >= model->udfslots) return 0;
  return GetUDFDecimalsFromByte(model->udfs[udf].fmt);
}

namespace pm::procdata {

int DgrOfActid(const sModel* model, int actid) { return tc_get_dgr_of_actid(model, actid); }

// Answers the realizer it replaces, so a caller can put it back afterwards; null turns realizing
// off.
PaletteRealizer SetPaletteRealizer(PaletteRealizer realizer) {
  PaletteRealizer previous = g_realizer;
  g_realizer = realizer;
  return previous;
}

}  // namespace pm::procdata

namespace pm::procdata {
void ResetNumberTextState() { g_realizer = nullptr; }
}  // namespace pm::procdata
