// The diagrams of an early model file: the diagram records, their strings,
// each page's header, node tree record or contents (boxes, segments, links,
// nets), its zoom and its text blocks.
#include <cstring>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/old_records.h"
#include "procdata/core/stored_fields.h"
#include "tools/fileupgrade/earlyreader/early_reader_internal.h"

namespace pm::fileupgrade {
namespace {

// Fills the model's diagram table from an early file and builds a page for each diagram in use.
// read_early_diagrams drives the work: Records takes the whole table of fixed records and sets
// their presence words aside, then a loop reads, slot by slot, the texts, the page header, the
// contents or node tree record, and the text blocks. No step seeks by a stored offset, so each
// must consume exactly the bytes its revision wrote, or the next one starts in the wrong place.
// The helpers return false on bad input, which read_early_diagrams turns into 1.
constexpr int kMaxCells = 1 << 18;
// A text block's word that stands for a text of its own.
constexpr DWORD kPresentText = 0xFFFFFFFFu;

using pm::procdata::F64At;
using pm::procdata::I16At;
using pm::procdata::I32At;
using pm::procdata::U16At;
using pm::procdata::U32At;
// The value -1 stands for no reference and passes. With 10 slots the accepted values are -1 to 9,
// so code that goes on to use an index must still test for -1.
bool IndexOk(int index, int slots) { return index == -1 || (index >= 0 && index < slots); }
bool Check(EarlyIn& in, bool ok) { return ok || in.Fail(); }

// Every page table is an array of its capacity, one record at least.
template <typename T>
bool Table(EarlyIn& in, T*& table, int n) {
  // The count is raised to 1 so that an empty table still has a pointer that is not null. The
  // capacity field of the page stays 0, so that one zeroed record must not be taken for a stored
  // one.
  table = static_cast<T*>(farzcalloc(static_cast<DWORD>(n > 0 ? n : 1), sizeof(T)));
  return table || in.Fail();
}

// Holds what a diagram record announces until the loop in read_early_diagrams reaches that
// diagram's texts, which lie behind the whole record table. PageHeader copies ptpids into the
// page, because below revision 40 the page header has no such words.
struct DiagramWords {
  bool texts[7] = {};  // dstr1, dstr2, dstr3, status, name, number, dstr4
  int ptpids[6] = {};  // below revision 40
};

// The order is that of the stored words, so moving an entry changes what PageHeader assigns. The
// first entry is pgstate and not a font.
int* PtpidField(sPage& p, int i) {
  int* const f[8] = {&p.pgstate, &p.lab_fnt, &p.box_fnt,  &p.note_fnt,
                     &p.bds_fnt, &p.bdu_fnt, &p.dgrt_fnt, &p.dgrn_fnt};
  return f[i];
}
// The order is used count, then capacity, six times over. CountsOk depends on it: an even index is
// a count and the next odd index its capacity.
int* CountField(sPage& p, int i) {
  int* const f[12] = {&p.nlinks,    &p.linkslots, &p.nhsegs, &p.hsegslots, &p.nvsegs, &p.vsegslots,
                      &p.notesused, &p.noteslots, &p.nnets,  &p.netslots,  &p.ndabs,  &p.dabslots};
  return f[i];
}
// The first two entries are the sizes of the grid maps. NodeTreeHeaderBelow40 starts at index 2,
// because a node tree header has no cell counts.
int* SheetField(sPage& p, int i) {
  int* const f[8] = {&p.xcells, &p.ycells, &p.skoffx, &p.skoffy,
                     &p.skwdt,  &p.skhgt,  &p.aawdt,  &p.aahgt};
  return f[i];
}

// The diagram records and their words, the first part of the diagrams of an
// early file.
bool Records(EarlyIn& in, sModel* m, std::vector<DiagramWords>& words) {
  const short r = in.revision();
  // The state byte ends the record below revision 40, which gives a check on the offsets: for
  // revisions 21 to 27 it sits at 0x34, byte 52 of 53. From revision 40 the state is at 0x3E and
  // the method byte at 0x3F closes the 64.
  const int size = r < 2 ? 31 : r < 21 ? 33 : r < 28 ? 53 : r < 40 ? 59 : 64;
  const BYTE* block = nullptr;
  if (!in.Fits(m->dgrslots, size) || !(block = in.Take(std::int64_t{m->dgrslots} * size)))
    return false;
  if (m->dgrslots > 0 && !(m->dgrs = static_cast<sDiagr*>(
                               farzcalloc(static_cast<DWORD>(m->dgrslots), sizeof(sDiagr)))))
    return in.Fail();
  words.assign(static_cast<size_t>(m->dgrslots), DiagramWords{});
  for (int i = 0; i < m->dgrslots; ++i) {
    const BYTE* b = block + static_cast<ptrdiff_t>(i) * size;
    sDiagr& d = m->dgrs[i];
    DiagramWords& w = words[static_cast<size_t>(i)];
    int type_at, feo_at, act_at, paid_at, st_at, name_at, pt0_at, pt1_at;
    if (r < 21) {
      // These records have no dates of their own, so the diagram takes those of the model. The
      // header must have been read by then.
      d.created = m->created, d.userrevised = m->userrevised, d.revised = m->revised;
      name_at = 0;
      const int o = r < 2 ? 0 : 2;
      type_at = 0xA + o, pt0_at = 0xC + o, feo_at = 0xE + o, pt1_at = 0x10 + o;
      act_at = 0x1A + o, paid_at = 0x1C + o, st_at = 0x1E + o;
    } else {
      d.created = pm::procdata::UnpackDate(U32At(b, 0)),
      d.userrevised = pm::procdata::UnpackDate(U32At(b, 4)),
      d.revised = pm::procdata::UnpackDate(U32At(b, 8));
      if (r < 40) {
        for (int k = 0; k < 4; ++k) w.texts[k] = U16At(b, 0xC + 2 * k) != 0;
        name_at = 0x14;
        if (r >= 28) w.texts[6] = U16At(b, 0x18) != 0;
        const int o = r < 28 ? 0 : 2;
        type_at = 0x20 + o, pt0_at = 0x22 + o, feo_at = 0x24 + o, pt1_at = 0x26 + o;
        act_at = 0x30 + o, paid_at = r < 28 ? 0x32 : 0x38, st_at = r < 28 ? 0x34 : 0x3A;
      } else {
        for (int k = 0; k < 4; ++k) w.texts[k] = U32At(b, 0x18 + 4 * k) != 0;
        w.texts[4] = U32At(b, 0x28) != 0, w.texts[5] = U32At(b, 0x2C) != 0;
        w.texts[6] = U32At(b, 0x30) != 0;
        type_at = 0x36, feo_at = 0x38, act_at = 0x3A, paid_at = 0x3C, st_at = 0x3E;
        // The value -1 marks that title and number words were already taken above and that the six
        // ptpids are not in this record; the block below is then passed over.
        name_at = pt0_at = pt1_at = -1;
        d.meth = b[0x3F];
      }
    }
    if (name_at >= 0) {
      w.texts[4] = U16At(b, name_at) != 0, w.texts[5] = U16At(b, name_at + 2) != 0;
      w.ptpids[0] = I16At(b, pt0_at);
      for (int k = 0; k < 5; ++k) w.ptpids[1 + k] = I16At(b, pt1_at + 2 * k);
    }
    d.kind = I16At(b, type_at), d.sub = I16At(b, feo_at), d.actid = I16At(b, act_at);
    d.parent = I16At(b, paid_at);
    // The low four bits alone decide whether the slot is in use, so a state of 0x10 counts as
    // free. A free slot is reset to defaults, which keeps its stored indexes from reaching later
    // code.
    d.inuse = static_cast<BYTE>(b[st_at] & 0x0F);
    if (!d.inuse) d = sDiagr{};
  }
  return true;
}

// The node tree record of revisions 40 to 52 (35 bytes).
bool NodeTreeRecord(EarlyIn& in, sNtree& t) {
  const BYTE* b = in.Take(35);
  if (!b) return false;
  // Rows and boxes of node trees are not stored: the counts stay 0.
  for (int k = 0; k < 6; ++k) t.sheet[k] = I16At(b, 8 + 2 * (4 + k));
  t.numlevels = I16At(b, 8 + 20);
  BYTE* const bytes[] = {&t.dispflags, &t.drawbox, &t.boxwdtpref, &t.drawborder, &t.bulletlast};
  for (int k = 0; k < 5; ++k) *bytes[k] = b[0x1E + k];
  return true;
}

// Table A: the page header of a node tree page below revision 40.
bool NodeTreeHeaderBelow40(EarlyIn& in, sPage& p) {
  const short r = in.revision();
  const BYTE* b = in.Take(r < 27 ? 51 : 63);
  if (!b) return false;
  sNtree& t = *p.ntree;
  p.notesused = I16At(b, 0x12), p.noteslots = I16At(b, 0x14);
  for (int k = 0; k < 6; ++k) t.sheet[k] = I16At(b, 0x1E + 2 * k);
  // Below revision 27 the header has one set of six words, and both the tree's sheet and the
  // page's sheet fields are filled from it. From revision 27 a second set of 12 bytes follows,
  // which is why the later fields move by 0xC.
  const int sk = r < 27 ? 0x1E : 0x2A;
  for (int k = 0; k < 6; ++k) *SheetField(p, 2 + k) = I16At(b, sk + 2 * k);
  const int o = r < 27 ? 0 : 0xC;
  t.numlevels = I16At(b, 0x2A + o);
  t.dispflags = b[0x2C + o], t.drawbox = b[0x2D + o];
  p.idefkit = b[0x2E + o], p.ideftitle = b[0x2F + o];
  t.boxwdtpref = b[0x30 + o], t.drawborder = b[0x31 + o], t.bulletlast = b[0x32 + o];
  return true;
}

// Table B: the page header of other pages, and of node trees from 40 on.
bool PageHeader(EarlyIn& in, sPage& p, bool& pstr, const DiagramWords& w) {
  const short r = in.revision();
  // The tail of the header is contiguous: 24 bytes of counts, 16 of sheet, 16 of ptpids, 2 of
  // flags. For revision 46 that gives 0x2E, 0x46, 0x56, 0x66 and a size of 104. An offset of -1
  // means that the revision does not store the field.
  int size, counts, sheet, ptpids, flags, pstr_at = -1, nextdab = -1;
  if (r < 20)
    size = 72, counts = 0x30, sheet = -1, ptpids = -1, flags = -1;
  else if (r < 40)
    size = 90, counts = 0x30, sheet = 0x48, ptpids = -1, flags = 0x58;
  else if (r < 46)
    size = 94, counts = 0x24, sheet = 0x3C, ptpids = 0x4C, flags = 0x5C;
  else if (r <= 50)
    size = 104, counts = 0x2E, sheet = 0x46, ptpids = 0x56, flags = 0x66, pstr_at = 0x24,
    nextdab = 0x2C;
  else
    size = 124, counts = 0x42, sheet = 0x5A, ptpids = 0x6A, flags = 0x7A, pstr_at = 0x38,
    nextdab = 0x40;
  const BYTE* b = in.Take(size);
  if (!b) return false;
  for (int k = 0; k < 12; ++k) *CountField(p, k) = I16At(b, counts + 2 * k);
  static const int kSheet[8] = {209, 129, 0, 88, 1040, 790, 1040, 638};
  // Below revision 20 the header ends with the counts, so the sheet gets fixed values. They match
  // the ones the model header uses for the same revisions.
  for (int k = 0; k < 8; ++k) *SheetField(p, k) = sheet < 0 ? kSheet[k] : I16At(b, sheet + 2 * k);
  if (ptpids >= 0) {
    for (int k = 0; k < 8; ++k) *PtpidField(p, k) = I16At(b, ptpids + 2 * k);
  } else {
    // Six words come from the diagram record. The last two fonts are in neither record and start
    // as copies of bds_fnt and bdu_fnt, so this copy must follow the loop.
    for (int k = 0; k < 6; ++k) *PtpidField(p, k) = w.ptpids[k];
    p.dgrt_fnt = p.bds_fnt, p.dgrn_fnt = p.bdu_fnt;
  }
  if (flags < 0)
    p.idefkit = p.ideftitle = 1;
  else
    p.idefkit = b[flags], p.ideftitle = b[flags + 1];
  // Only the presence of the text is noted here. The text itself lies behind the header, and for a
  // node tree from revision 40 behind its 35-byte record as well, so the caller reads it.
  pstr = pstr_at >= 0 && U32At(b, pstr_at) != 0;
  if (pstr_at >= 0) p.seq = static_cast<int>(U32At(b, pstr_at + 4));
  if (nextdab >= 0) p.pgword = I16At(b, nextdab);
  return true;
}

// Later code loops to a count and indexes a table sized by its capacity, as the box numbering in
// Contents does with ndabs. A negative value, or a count above its capacity, must therefore fail
// before the tables are read.
bool CountsOk(EarlyIn& in, sPage& p) {
  for (int k = 0; k < 12; k += 2)
    if (*CountField(p, k + 1) < 0 || *CountField(p, k) < 0 ||
        *CountField(p, k) > *CountField(p, k + 1))
      return in.Fail();
  if (p.xcells < 0 || p.ycells < 0 || p.xcells > kMaxCells || p.ycells > kMaxCells)
    return in.Fail();
  return true;
}

// Boxes, restored activities, segments, grid maps, links and nets.
bool Contents(EarlyIn& in, sModel* m, sDiagr& d, sPage& p) {
  const short r = in.revision();
  // Boxes.
  {
    const int size = r < 32 ? 13 : r < 46 ? 16 : r <= 50 ? 20 : 24;
    const BYTE* t = nullptr;
    if (!in.Fits(p.dabslots, size) || !(t = in.Take(std::int64_t{p.dabslots} * size)) ||
        !Table(in, p.dabs, p.dabslots))
      return false;
    // From revision 51 four more bytes lead each box, and o moves the other offsets past them: the
    // in-use byte at 0x13 of 20 bytes becomes 0x17 of 24.
    const int o = r >= 51 ? 4 : 0;
    for (int i = 0; i < p.dabslots; ++i) {
      const BYTE* b = t + static_cast<ptrdiff_t>(i) * size;
      sDab& x = p.dabs[i];
      const int v = r < 46 ? 0 : 4 + o;
      if (r >= 46) x.boxnum = static_cast<int>(U32At(b, o));
      x.fnt = I16At(b, v), x.actid = I16At(b, v + 2);
      for (int k = 0; k < 4; ++k) x.rect[k] = I16At(b, v + 4 + 2 * k);
      if (r < 46) {
        x.txtclr = x.bkclr = x.titleclr = 0xFF;
        x.inuse = b[r < 32 ? 0xC : 0xF];
      } else {
        x.txtclr = b[0x10 + o], x.bkclr = b[0x11 + o], x.titleclr = b[0x12 + o];
        x.inuse = b[0x13 + o];
      }
      x.bmpjust = 1;
      // Only a box in use has its activity index checked, since a free slot may hold leftovers.
      if (x.inuse && !Check(in, IndexOk(x.actid, m->actslots))) return false;
    }
    if (d.meth != kMethIdef3 && d.meth != kMethSwimLane) {
      const int n = p.ndabs;
      if (r < 49) {
        // Below revision 49 a box gets its index as its number, and pgword becomes the next number
        // to give: three boxes become 0, 1, 2 and pgword 3. The loop stays inside the table
        // because CountsOk has bounded ndabs by dabslots.
        for (int i = 0; i < n; ++i) p.dabs[i].boxnum = i;
        p.pgword = n;
      } else {
        pm::procdata::RenumberRepeatedBoxes(p);
      }
    }
    pm::procdata::RestoreBoxActivities(*m, p);
  }
  // Segments.
  auto segments = [&](auto*& table, int slots, bool vertical) {
    const int size = r < 3 ? 14 : r == 3 ? 16 : r <= 20 ? 20 : 22;
    const BYTE* t = nullptr;
    if (!in.Fits(slots, size) || !(t = in.Take(std::int64_t{slots} * size)) ||
        !Table(in, table, slots))
      return false;
    for (int i = 0; i < slots; ++i) {
      const BYTE* b = t + static_cast<ptrdiff_t>(i) * size;
      auto& s = table[i];
      // Nine values in the order of the latest layout. Revisions 0 to 3 lack aux and both activity
      // ids, which keep 0 and -1 here; revisions 4 to 20 lack only aux, so their five later words
      // go to v[4] onwards.
      int v[9] = {I16At(b, 0), I16At(b, 2), I16At(b, 4), 0, 0, 0, 0, -1, -1};
      const BYTE* e;
      if (r <= 3) {
        v[4] = I16At(b, 6), v[5] = I16At(b, 8), v[6] = I16At(b, 0xA);
        e = b + 0xC;
        if (r < 3)
          s.labd = e[0], s.live = e[1];
        else
          s.auxb[0] = e[0], s.auxb[1] = e[1], s.labd = e[2], s.live = e[3];
      } else if (r <= 20) {
        for (int k = 0; k < 5; ++k) v[4 + k] = I16At(b, 6 + 2 * k);
        e = b + 0x10;
        s.auxb[0] = e[0], s.auxb[1] = e[1], s.labd = e[2], s.live = e[3];
      } else {
        for (int k = 0; k < 9; ++k) v[k] = I16At(b, 2 * k);
        e = b + 0x12;
        s.auxb[0] = e[0], s.auxb[1] = e[1], s.labd = e[2], s.live = e[3];
      }
      s.aux = v[3], s.lnk = v[4], s.src_conn = v[5], s.snk_conn = v[6], s.src_actid = v[7],
      s.snk_actid = v[8];
      if constexpr (std::is_same_v<std::decay_t<decltype(s)>, sVseg>) {
        s.x = v[0], s.y1 = v[1], s.y2 = v[2];
        // A live vertical segment with a negative lower end is given 100, so y2 is never negative
        // on a live one.
        if (s.live && s.y2 < 0) s.y2 = 100;
      } else {
        s.y = v[0], s.x1 = v[1], s.x2 = v[2];
      }
      (void)vertical;
      // The link index is checked for a live segment and for any slot below the used count, even a
      // dead one. The link table itself is read later, but its capacity is already known from the
      // page header.
      if ((s.live || i < (vertical ? p.nvsegs : p.nhsegs)) &&
          !Check(in, IndexOk(s.lnk, p.linkslots)))
        return false;
    }
    return true;
  };
  if (!segments(p.hsegs, p.hsegslots, false) || !segments(p.vsegs, p.vsegslots, true)) return false;
  // Grid maps, rebuilt later.
  if (!Table(in, p.vcol, p.xcells) || !Table(in, p.hrow, p.ycells)) return false;
  // The value -1 marks a column or row without a segment. The zero from the allocation would name
  // segment 0.
  for (int i = 0; i < p.xcells; ++i) p.vcol[i] = -1;
  for (int i = 0; i < p.ycells; ++i) p.hrow[i] = -1;
  // Links.
  {
    const int size = r < 44 ? 3 : r <= 50 ? 6 : 18;
    const BYTE* t = nullptr;
    if (!in.Fits(p.linkslots, size) || !(t = in.Take(std::int64_t{p.linkslots} * size)) ||
        !Table(in, p.links, p.linkslots))
      return false;
    for (int i = 0; i < p.linkslots; ++i) {
      const BYTE* b = t + static_cast<ptrdiff_t>(i) * size;
      sNlink& l = p.links[i];
      l.width = 1;
      if (r < 44) {
        l.net = I16At(b, 0), l.inuse = b[2], l.labref = -1, l.lkflags = 0;
      } else {
        const int o = r <= 50 ? 0 : 0xC;
        l.net = I16At(b, o), l.labref = I16At(b, o + 2), l.lkflags = b[o + 4], l.inuse = b[o + 5];
      }
      // The two top bits are dropped whatever the file holds: 0xC1 becomes 0x01. This comes before
      // the test of the low two bits below.
      l.lkflags &= 0x3F;
      if (l.inuse && !Check(in, IndexOk(l.net, p.netslots))) return false;
      // Revision 44 names a diagram by a call link's label reference.
      if (r == 44 && l.inuse && (l.lkflags & 3) == 1 && !Check(in, IndexOk(l.labref, m->dgrslots)))
        return false;
    }
  }
  // Nets.
  {
    // The size is not enough to tell the layouts apart: revisions 4 and 5 share 28 bytes with
    // revisions 30 to 50, but keep labflags at 0x19 and have no stored colours. The branches below
    // therefore go by revision.
    const int size = r == 0 ? 25 : r <= 3 ? 26 : r <= 5 ? 28 : r < 30 ? 26 : r <= 50 ? 28 : 32;
    const BYTE* t = nullptr;
    if (!in.Fits(p.netslots, size) || !(t = in.Take(std::int64_t{p.netslots} * size)) ||
        !Table(in, p.nets, p.netslots))
      return false;
    for (int i = 0; i < p.netslots; ++i) {
      const BYTE* b = t + static_cast<ptrdiff_t>(i) * size;
      sNet& n = p.nets[i];
      for (int k = 0; k < 4; ++k) n.lab_rect[k] = I16At(b, 2 * k);
      const int v = r >= 51 ? 0xC : 8;
      int* const f[] = {&n.fnt, &n.zag_tx, &n.zag_ty, &n.zag_ax, &n.zag_ay, &n.icom, &n.pnet};
      for (int k = 0; k < 7; ++k) *f[k] = I16At(b, v + 2 * k);
      if (r == 0) {
        n.labflags = b[0x17], n.inuse = b[0x18];
      } else if (r == 4 || r == 5) {
        n.labflags = b[0x19], n.inuse = b[0x1A];
      } else {
        const BYTE* e = b + (r >= 51 ? 0x1A : 0x16);
        n.netflags = e[0], n.labflags = e[1], n.inuse = e[2], n.netbyte = e[3];
        if (r >= 30) n.clr[0] = e[4], n.clr[1] = e[5];
      }
      if (r < 30) n.clr[0] = n.clr[1] = 0xFF;
      n.clr[2] = 0xFF;
      n.netflags |= 0x40;
      if (n.inuse && !Check(in, IndexOk(n.icom, m->icomslots) && IndexOk(n.pnet, p.netslots)))
        return false;
    }
  }
  return true;
}

// The zoom of a page of these revisions from the screen and the sheet.
bool Zoom(EarlyIn& in, sPage& p) {
  if (p.skwdt == 0 || p.skhgt == 0) return in.Fail();
  // The smaller ratio wins, so the whole sheet fits the screen. With a screen of 1920 by 1080 and
  // a sheet of 1040 by 790 the ratios are 18.46 and 13.67, and the zoom becomes 136. A sheet side
  // of 0 was refused above because it would divide by zero.
  const float a = static_cast<float>(g_scrnsx * 10) / static_cast<float>(p.skwdt);
  const float b = static_cast<float>(g_scrnsy * 10) / static_cast<float>(p.skhgt);
  const int zoom = static_cast<int>((a < b ? a : b) * 10.0f);
  p.zoom = zoom < 1 ? 1 : zoom;
  return true;
}

// Works in two passes because the texts lie behind the whole table: the first takes the records
// and sets their text words aside, the second reads the texts in slot order.
bool TextBlocks(EarlyIn& in, sPage& p) {
  const short r = in.revision();
  const int size = r < 30 ? 13 : r < 40 ? 14 : r <= 50 ? 16 : 20;
  const BYTE* t = nullptr;
  if (!in.Fits(p.noteslots, size) || !(t = in.Take(std::int64_t{p.noteslots} * size)) ||
      !Table(in, p.notes, p.noteslots))
    return false;
  std::vector<DWORD> words(static_cast<size_t>(p.noteslots > 0 ? p.noteslots : 0));
  for (int i = 0; i < p.noteslots; ++i) {
    const BYTE* b = t + static_cast<ptrdiff_t>(i) * size;
    sTxt& x = p.notes[i];
    const int o = r >= 51 ? 4 : 0;
    DWORD word;
    if (r < 40) {
      // 0xFFFE and 0xFFFF show the model's texts; any other value but 0 is
      // a presence, 1 and 2 among them.
      word = static_cast<DWORD>(U16At(b, 0));
      word = word == 0xFFFE ? 1 : word == 0xFFFF ? 2 : word != 0 ? kPresentText : 0;
      x.fnt = I16At(b, 2);
      for (int k = 0; k < 4; ++k) x.rect[k] = I16At(b, 4 + 2 * k);
      x.clr = r < 30 ? 0xFF : b[0xC];
      x.inuse = b[r < 30 ? 0xC : 0xD];
    } else {
      word = U32At(b, o);
      x.fnt = I16At(b, o + 4);
      for (int k = 0; k < 4; ++k) x.rect[k] = I16At(b, o + 6 + 2 * k);
      x.clr = b[o + 0xE], x.inuse = b[o + 0xF];
    }
    words[static_cast<size_t>(i)] = word;
  }
  int used = 0;
  for (int i = 0; i < p.noteslots; ++i) {
    sTxt& x = p.notes[i];
    if (!x.inuse) continue;
    const DWORD word = words[static_cast<size_t>(i)];
    if (!pm::procdata::NoteText(in, word, x.text)) return false;
    // A block in use without a text is emptied and not counted. The stored notesused is therefore
    // replaced by a fresh count, and free slots may lie between used ones.
    if (!x.text) {
      x = sTxt{};
      continue;
    }
    ++used;
  }
  p.notesused = used;
  return true;
}

}  // namespace

// Takes over the string passed in and returns the one to keep, so the caller must store the
// result. Below revision 25 a leading double zero gets a dot: "0012" becomes "0.012". If the
// allocation fails the old string comes back unchanged. Revisions 19 to 24 go through both steps.
char* FixEarlyNumber(char* number, short r) {
  if (!number) return number;
  if (r < 25 && number[0] == '0' && number[1] == '0') {
    const size_t n = std::strlen(number);
    auto* s = static_cast<char*>(farzmalloc(static_cast<DWORD>(n + 2)));
    if (!s) return number;
    s[0] = number[0];
    s[1] = '.';
    std::memcpy(s + 2, number + 1, n);
    farzfree(number);
    number = s;
  }
  if (r >= 19) strip_dbl_dots(number);
  return number;
}

// Returns 0 for success and 1 for failure, the reverse of the helpers. What has been read stays in
// the model on failure, for the caller to free.
int read_early_diagrams(EarlyIn& in, sModel* m) {
  const short r = in.revision();
  std::vector<DiagramWords> words;
  if (!Records(in, m, words)) return 1;
  int used = 0;
  for (int i = 0; i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (!d.inuse) continue;
    if (r < 44) d.meth = 0;
    // A user revision date on the same day as the revision date is cleared below revision 29, as
    // the model header does with its own dates.
    if (r < 29 && d.userrevised.year == d.revised.year && d.userrevised.month == d.revised.month &&
        d.userrevised.day == d.revised.day)
      d.userrevised = uDate{};
    ++used;
    if (!Check(in, IndexOk(d.actid, m->actslots) && IndexOk(d.parent, m->dgrslots))) return 1;
    const bool* t = words[static_cast<size_t>(i)].texts;
    // The reading order is that of the file. A text that is announced but not read here would
    // leave its bytes to be taken for the page header.
    if (!in.Text(t[0], d.cnumber) || !in.Text(t[1], d.pageno) || !in.Text(t[2], d.usedat) ||
        !in.Status(t[3], d.status) || !in.Text(t[4], d.title) || !in.Text(t[5], d.dgrno) ||
        !in.Text(t[6], d.text))
      return 1;
    d.dgrno = FixEarlyNumber(d.dgrno, r);
    d.page = static_cast<sPage*>(farzcalloc(1, sizeof(sPage)));
    if (!d.page) return in.Fail(), 1;
    sPage& p = *d.page;
    const bool tree = d.kind == kDiagNodeTree;
    bool pstr = false;
    if (tree && r < 40) {
      p.ntree = static_cast<sNtree*>(farzcalloc(1, sizeof(sNtree)));
      if (!p.ntree) return in.Fail(), 1;
      if (!NodeTreeHeaderBelow40(in, p)) return 1;
    } else if (!PageHeader(in, p, pstr, words[static_cast<size_t>(i)])) {
      return 1;
    }
    p.rval = 2.0;
    p.pgflags = 12;
    p.pgshow = 1;
    if (r < 46) p.lane_udf = -1;
    if (!CountsOk(in, p)) return 1;
    if (tree) {
      if (r >= 40) {
        p.ntree = static_cast<sNtree*>(farzcalloc(1, sizeof(sNtree)));
        if (!p.ntree || !NodeTreeRecord(in, *p.ntree)) return in.Fail(), 1;
      }
      if (!in.Text(pstr, p.scenario)) return 1;
      // A node tree page keeps only its record and its text blocks.
      const int notes = p.notesused, noteslots = p.noteslots;
      // Tables of boxes, segments, links and nets are not read for a node tree, so their pointers
      // stay null. The counts must drop to 0 with them, while the two note counts are put back for
      // TextBlocks.
      for (int k = 0; k < 12; ++k) *CountField(p, k) = 0;
      p.notesused = notes, p.noteslots = noteslots;
      p.xcells = p.ycells = 0;
    } else {
      // A decomposition page without a label font takes the model's ddi_fnt, which the model
      // header has already supplied.
      if (d.kind == kDiagDecomposition && p.lab_fnt == -1) p.lab_fnt = m->ddi_fnt;
      if (!in.Text(pstr, p.scenario)) return 1;
      if (!Contents(in, m, d, p)) return 1;
    }
    if (!Zoom(in, p) || !TextBlocks(in, p)) return 1;
    d.ww = nullptr;
    d.hwnd = nullptr;
    // The number of a node tree had to be read to get past it in the file, but the diagram does
    // not keep it.
    if (tree) d.dgrno = static_cast<char*>(farzfree(d.dgrno));
  }
  // The stored number of diagrams gives way to the count of slots found in use.
  m->ndgrs = used;
  return 0;
}

}  // namespace pm::fileupgrade
