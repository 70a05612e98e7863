/*
 * Turns a model into the bytes of a file in one pass: a header, the model record, then one section
 * per table, appended to a single string. The revision is compared at the fields that changed, so
 * one method serves several layouts. A reader finds its place from the counts, in-use bytes and
 * presence words written earlier, so one extra or lost byte shifts everything behind it. The
 * definitions of user values precede the records holding such values, because the form of a value
 * follows from the type of its definition.
 */
#pragma once
// A writer of older model file revisions (63 to 76), for tests only: it
// writes a model in the layout each revision had, so that the reader's
// conversions of older files can be checked. It covers what the old-file
// tests put into their models: the role dictionary is written empty, rulers
// by hand, every other table as the layouts of its revision say.
#include <cstdint>
#include <cstring>
#include <string>

#include "procdata/core/diagram.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/page_ruler.h"

namespace pm::test {

class OldModelWriter {
 public:
  explicit OldModelWriter(short revision) : r_(revision) {}

  // The whole file, header included.
  std::string File(const sModel* m) {
    // Emptied first, so one writer can produce several files, each returned as a copy.
    s_.clear();
    s_.append("Ardel", 5);
    U8(0);
    U16(static_cast<std::uint16_t>(r_));
    Model(m);
    Udfs(m);
    Activities(m);
    Icoms(m);
    CostCentres(m);
    Entities(m);
    Attributes(m);
    DataUsage(m);
    Sources(m);
    Palette(m);
    Fonts(m);
    if (r_ >= 77) BranchLog(m);
    Diagrams(m);
    return s_;
  }

 private:
  void U8(std::uint8_t v) { s_ += static_cast<char>(v); }
  // The comma operator runs left to right, which the byte order relies on: 0x1234 goes out as 34
  // 12.
  void U16(std::uint16_t v) { U8(v & 0xFF), U8(v >> 8); }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8((v >> (8 * i)) & 0xFF);
  }
  void I32(int v) { U32(static_cast<std::uint32_t>(v)); }
  void F64(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, 8);
    // Low word first, so all eight bytes are in little-endian order: 1.0 is six zero bytes, then
    // F0 3F.
    U32(static_cast<std::uint32_t>(b)), U32(static_cast<std::uint32_t>(b >> 32));
  }
  void Raw(const void* p, size_t n) { s_.append(static_cast<const char*>(p), n); }
  // Stands for a pointer of the stored record: 1 if the object exists, 0 if not. The address
  // itself is not written.
  void Word(const void* p) { U32(p ? 1 : 0); }
  void Date(const uDate& d) { U16(d.year), U8(d.month), U8(d.day); }
  void Text(const char* t) {
    // A null text leaves no bytes, since its presence word already said 0. An empty text is the
    // length 0 alone, and "abc" is the length 4 followed by four bytes, terminator included.
    if (!t) return;
    const size_t n = std::strlen(t);
    if (n == 0) return U32(0);
    U32(static_cast<std::uint32_t>(n + 1));
    Raw(t, n + 1);
  }
  void Record(const PtUCId* id) {
    // The size varies: 4 bytes for a null id, 4 + kByteSize for a set one.
    if (!id) return U32(0);
    U32(1);
    BYTE b[PtUCId::kByteSize];
    id->ToBytes(b);
    Raw(b, sizeof b);
  }
  // An identifier where revision 71 and later keep one, an old word before.
  void Id(const PtUCId* id) {
    // Below 71 the word goes out for a null id too and is not zero, so a reader that took it for a
    // presence word would look for id bytes that are not there.
    if (r_ >= 71)
      Record(id);
    else
      U32(0x1234);
  }
  void Bits(const RWBitVec* v, int n) {
    // Rounds up to whole 32-bit words: n = 32 gives 1, n = 33 gives 2, n = 0 none. A null vector
    // still writes its words, as zeros, so the size depends on n alone.
    const int words = n > 0 ? ((n - 1) >> 5) + 1 : 0;
    for (int w = 0; w < words; ++w) {
      std::uint32_t x = 0;
      for (int b = 0; b < 32; ++b)
        if (v && v->testBit(static_cast<size_t>(w * 32 + b))) x |= 1u << b;
      U32(x);
    }
  }

  void Model(const sModel* m) {
    U32(0x55), U32(0x66), U32(m->qnid_word);
    // Two records of varying length take the place of nine plain words, so from 71 on the fields
    // behind them have no fixed offset.
    if (r_ >= 71) {
      Record(m->qnid2), Record(m->qnid3);
    } else {
      for (int i = 0; i < 9; ++i) U32(0x77);
    }
    for (int i = 0; i < 4; ++i) U32(1);
    Date(m->created), Date(m->revised), Date(m->userrevised);
    for (int i = 0; i < 13; ++i) U32(1);
    Word(m->nstrtab > 0 ? m->strtab : nullptr);
    Word(m->name);
    // This word follows the one of name, but the text of defnote is written ahead of the name's
    // text further down; the two orders must not be brought into line.
    if (r_ >= 77) Word(m->defnote);
    for (const char* t :
         {m->xvxpath, m->project, m->descr, m->scope, m->source, m->viewpoint, m->purpose,
          m->author, m->note, m->status, m->initials, m->actprefix, m->timeunits, m->currency})
      Word(t);
    U32(1);
    // Used counts and slot counts go out in pairs. The table sections loop over the slots, free
    // ones included, so indexes stored in other records keep their meaning.
    for (int v : {m->nextuow, m->nextdstore, m->nextext, m->nextnum, m->nassocs, m->assocslots,
                  m->ncruds, m->crudslots, m->nirun, m->irunslots, m->nstrtab, m->llcorner})
      I32(v);
    U32(m->mflags);
    for (int v :
         {m->nacts,     m->actslots,  m->nicoms,    m->icomslots,    m->ndgrs,      m->dgrslots,
          m->nfonts,    m->fontslots, m->ncostctrs, m->costctrslots, m->nents,      m->entslots,
          m->natts,     m->attslots,  m->nudfs,     m->udfslots,     m->actnumconv, m->dianumconv,
          m->ctxno,     m->cda_fnt,   m->cdi_fnt,   m->dda_fnt,      m->ddi_fnt,    m->bdu_fnt,
          m->bds_fnt,   m->nt_fnt,    m->tb_fnt,    m->rpt_fnt,      m->dgrt_fnt,   m->dgrn_fnt,
          m->bds90_fnt, m->sw_fnt,    m->xcells,    m->ycells,       m->skoffx,     m->skoffy,
          m->skwdt,     m->skhgt,     m->aawdt,     m->aahgt,        m->npal})
      I32(v);
    U32(m->ver);
    I32(m->udpcatslots);
    U8(m->timeframe), U8(m->magic), U8(m->txtclr);
    Raw(m->actclr, 3), Raw(m->icomclr, 2), Raw(m->clrx, 3);
    for (BYTE b :
         {m->diaprefixflg, m->actprefixflg, m->icomflg,      m->showarrnames, m->showactnums,
          m->showactcosts, m->showtunnel,   m->icombreak,    m->idefkit,      m->ideftitle,
          m->costdps,      m->freqdps,      m->durdps,       m->lngdate,      m->meth,
          m->oprref,       m->dispcolors,   m->boxshadows,   m->ping,         m->squiggles,
          m->movable,      m->growable,     m->acttextinbox, m->autoadj,      m->hiblock,
          m->sortarrows,   m->enforcerules})
      U8(b);
    if (r_ >= 64) {
      F64(m->rval);
      for (int v : m->dgrcnt_a) I32(v);
      for (int v : m->dgrcnt_b) I32(v);
      U8(m->pgflags), Raw(m->hdrfoot, 6), U8(m->pgshow), U8(m->pgflags4);
    }
    // The count is stored even when extrecs_on is 0, although Sources then writes no records from
    // 76 on; a reader has to look at both fields.
    if (r_ >= 69) Word(m->extrecs), I32(m->nextrecs), I32(m->extrecs_on), U8(m->tvsrctype);
    if (r_ >= 77) I32(m->nbrlog);
    if (r_ >= 77) Text(m->defnote);
    for (const char* t :
         {m->name, m->xvxpath, m->project, m->descr, m->scope, m->source, m->viewpoint, m->purpose,
          m->author, m->note, m->status, m->initials, m->actprefix, m->timeunits})
      Text(t);
    // The currency is a block of kCurrencyNameOffset bytes with a name behind it, so it is copied
    // by count and must not be null. Zero bytes in the block become '5', because Text would stop
    // at the first one and lose the name.
    std::string currency(m->currency, kCurrencyNameOffset);
    for (char& c : currency)
      if (!c) c = '5';
    currency += m->currency + kCurrencyNameOffset;
    Text(currency.c_str());
    // Stored column by column: the ids of all categories, then their words, then their texts.
    for (int i = 0; i < m->udpcatslots; ++i) Id(m->udpcat_ids[i]);
    for (int i = 0; i < m->udpcatslots; ++i) Word(m->udpcat_names[i]);
    for (int i = 0; i < m->udpcatslots; ++i) Text(m->udpcat_names[i]);
    for (const RWBitVec* v : m->catsets) Bits(v, m->udpcatslots);
    if (m->nstrtab > 0 && m->strtab) {
      for (int i = 0; i < m->nstrtab; ++i) Word(m->strtab[i]);
      for (int i = 0; i < m->nstrtab; ++i) Text(m->strtab[i]);
    }
    // An empty role dictionary: role types, bitmaps (twice before 65),
    // roles, then associations from 65 and resources from 66.
    U32(0), U32(0);
    // Counted in words, revision 64 writes 2 + 1 + 1 = 4, revision 65 also 4 but with the
    // associations in last place, and 66 on writes 5.
    if (r_ < 65) U32(0);
    U32(0);
    if (r_ >= 65) U32(0);
    if (r_ >= 66) U32(0);
  }

  // Gives 0 for an index outside the table, -1 included, so no definition is read past its ends.
  static int Type(const sModel* m, int udf) {
    return udf >= 0 && udf < m->udfslots ? m->udfs[udf].type : 0;
  }
  // Each form of the value takes eight bytes: a word and a zero for texts, a word and two 16-bit
  // numbers for lists, raw bytes for the rest. The ids and the definition index follow, then the
  // text or the choices.
  void Iudf(const sModel* m, const sIudf& u) {
    const int type = Type(m, u.udf);
    if (type == 1 || type == 2 || type == 4) {
      Word(u.val.text), U32(0);
    } else if (pm::procdata::IsListType(type)) {
      // A single choice is kept in sel.one and needs no array. With a count of 3 the word is 1 and
      // three 16-bit indexes follow after the fixed part.
      Word(u.val.sel.count > 1 ? u.val.sel.many : nullptr);
      U16(static_cast<std::uint16_t>(u.val.sel.one)),
          U16(static_cast<std::uint16_t>(u.val.sel.count));
    } else {
      Raw(u.val.raw, 8);
    }
    Id(u.qnid), Id(u.qnid2), I32(u.udf);
    if (u.udf == -1) return;
    if (type == 1 || type == 2 || type == 4) Text(u.val.text);
    if (pm::procdata::IsListType(type) && u.val.sel.count > 1)
      for (int i = 0; i < u.val.sel.count; ++i) U16(u.val.sel.many[i]);
  }
  void Notes(const sNotes* n) {
    // The caller has already stored a word for the notes, so null writes nothing. Otherwise the
    // five words come first, then the texts that exist.
    if (!n) return;
    for (const char* t : {n->note, n->objects, n->facts, n->descr, n->constraints}) Word(t);
    for (const char* t : {n->note, n->objects, n->facts, n->descr, n->constraints}) Text(t);
  }

  void Udfs(const sModel* m) {
    for (int i = 0; i < m->udfslots; ++i) {
      const sUdf& u = m->udfs[i];
      U8(u.type);
      // A free slot is its zero type byte alone; it is still written, so that later slots keep
      // their index.
      if (!u.type) continue;
      Id(u.qnid), U32(1), Word(u.name), Word(u.list), Word(u.descr), U8(u.fmt);
      Text(u.name), Text(u.descr), Bits(u.catbits, m->udpcatslots);
      const sUdfList* l = u.list;
      if (!l || !pm::procdata::IsListType(u.type)) continue;
      if (r_ < 71) U32(0x99);
      U32(1), I32(l->nstr), I32(l->n), U32(1), U32(1), I32(l->nstr), I32(l->n);
      // A list without ids still writes one entry per value, so there are n of them in either
      // case.
      for (int v = 0; v < l->n; ++v) Id(l->ids ? l->ids[v] : nullptr);
      // The width of a value follows the type: 4 bytes for 8 to 11, 8 bytes for 12 and one byte
      // for 13.
      for (int v = 0; v < l->n; ++v) {
        if (u.type == 8 || u.type == 10) Word(static_cast<char**>(l->vals)[v]);
        if (u.type == 9) I32(static_cast<const LONG*>(l->vals)[v]);
        if (u.type == 11) Date(static_cast<const uDate*>(l->vals)[v]);
        if (u.type == 12) F64(static_cast<const double*>(l->vals)[v]);
        if (u.type == 13) U8(static_cast<const BYTE*>(l->vals)[v]);
      }
      // The texts wait until the last word of the list is out. This loop counts nstr where the
      // word loop counts n, so vals must have nstr readable entries.
      if (u.type == 8 || u.type == 10)
        for (int v = 0; v < l->nstr; ++v) Text(static_cast<char**>(l->vals)[v]);
    }
  }

  void Activities(const sModel* m) {
    for (int i = 0; i < m->actslots; ++i) {
      const sActiv& a = m->acts[i];
      U8(a.inuse);
      if (!a.inuse) continue;
      F64(a.aval0), F64(a.aval1);
      // The count decides, not the pointer: with ncosts 0 the word is 0 even if an array is
      // allocated, in step with the loop below that then writes nothing.
      Word(a.ncosts ? a.costs : nullptr), Word(a.nudis ? a.udis : nullptr), Word(a.notes);
      for (const char* t : {a.name, a.defn, a.author, a.source, a.status}) Word(t);
      I32(a.orig), I32(a.num), I32(a.ncosts), I32(a.nudis), I32(a.xref), I32(a.nextra);
      Word(a.extra), Raw(a.clr, 3), U8(a.kind), U8(a.boxtype);
      Id(m->act_ids[i]);
      // Status comes before source here, the other way round from the words above.
      for (const char* t : {a.name, a.defn, a.author, a.status, a.source}) Text(t);
      Notes(a.notes);
      for (int c = 0; c < a.ncosts; ++c)
        F64(a.costs[c].cost), Id(a.costs[c].qnid), I32(a.costs[c].ccent), U8(a.costs[c].ovflags);
      for (int u = 0; u < a.nudis; ++u) Iudf(m, a.udis[u]);
      if (a.nextra && a.extra)
        for (int x = 0; x < a.nextra; ++x) U32(a.extra[x]);
    }
  }

  void Icoms(const sModel* m) {
    for (int i = 0; i < m->icomslots; ++i) {
      const sIcom& c = m->icoms[i];
      U8(c.inuse);
      if (!c.inuse) continue;
      // The notes are announced near the front but written after the texts, and the user values
      // come last.
      Word(c.nudis ? c.udis : nullptr), Word(c.notes);
      for (const char* t : {c.name, c.defn, c.author, c.status}) Word(t);
      I32(c.nudis), Raw(c.clr, 2), Id(m->icom_ids[i]);
      for (const char* t : {c.name, c.defn, c.author, c.status}) Text(t);
      Notes(c.notes);
      for (int u = 0; u < c.nudis; ++u) Iudf(m, c.udis[u]);
    }
  }

  void CostCentres(const sModel* m) {
    for (int i = 0; i < m->costctrslots; ++i) {
      const sCcent& c = m->costctrs[i];
      U8(c.inuse);
      if (!c.inuse) continue;
      Id(c.qnid), Word(c.name), Word(c.defn), Text(c.name), Text(c.defn);
    }
  }

  void Entities(const sModel* m) {
    for (int i = 0; i < m->entslots; ++i) {
      const sEnt& e = m->ents[i];
      U8(e.eflags);
      // The in-use bit decides, not the whole byte: a slot with just other flags set ends here.
      if (!(e.eflags & kEntityInUse)) continue;
      Id(e.qnid);
      // Before 69 one word packs the number and both flags: 83 with xvonly is 0x80000053, 82 with
      // generated is 0x40000052.
      if (r_ >= 69)
        Record(e.tvid);
      else
        U32((e.tvid ? e.tvid->GetNumber() : 0) | (e.xvonly ? 0x80000000u : 0) |
            (e.generated ? 0x40000000u : 0));
      Word(e.name), Word(e.defn);
      // Revision 69 has the id record above and also this word, so this test and its neighbours
      // cannot be merged.
      if (r_ < 70) U32(0xAB);
      if (r_ >= 69)
        I32(e.tvsrc), U8(e.xvonly), U8(e.generated);
      else
        U32(0xCD);
      Text(e.name), Text(e.defn);
    }
  }

  void Attributes(const sModel* m) {
    for (int i = 0; i < m->attslots; ++i) {
      const sEA& a = m->atts[i];
      U8(a.eflags);
      if (!(a.eflags & kEntityInUse)) continue;
      if (r_ >= 69) {
        if (r_ == 69) Record(a.tvid);  // the further record of revision 69, dropped
        Record(a.tvid), Word(a.parentname), Word(a.name), Word(a.defn);
        I32(a.ent), U8(a.xvonly), U8(a.generated), Word(a.datatype);
        // The text of the data type stands right after its word, ahead of the other three texts.
        Text(a.datatype);
      } else {
        // The flags are spread over two words here, unlike in an entity: xvonly alone in the
        // first, generated with the number in the second.
        U32(a.xvonly ? 0x80000000u : 0);
        U32((a.tvid ? a.tvid->GetNumber() : 0) | (a.generated ? 0x40000000u : 0));
        Word(a.parentname), Word(a.name), Word(a.defn), U32(0), I32(a.ent), U32(0);
      }
      Text(a.parentname), Text(a.name), Text(a.defn);
      Id(m->att_ids[i]);
    }
  }

  void DataUsage(const sModel* m) {
    // These tables have no byte that cuts a record short. Free slots are written whole with their
    // ids, which is how a free slot with an id gets into a file.
    for (int i = 0; i < m->assocslots; ++i)
      I32(m->assocs[i].icom), I32(m->assocs[i].ent), I32(m->assocs[i].att), U8(m->assocs[i].aflags),
          Id(m->assoc_ids[i]);
    for (int i = 0; i < m->crudslots; ++i)
      I32(m->cruds[i].icom), I32(m->cruds[i].act), I32(m->cruds[i].key3), U8(m->cruds[i].cflags),
          U8(m->cruds[i].arrtype), Id(m->crud_ids[i]);
    for (int i = 0; i < m->irunslots; ++i)
      I32(m->iruns[i].icom), I32(m->iruns[i].act), I32(m->iruns[i].key3), U8(m->iruns[i].cflags),
          U8(m->iruns[i].arrtype), Id(m->irun_ids[i]);
  }

  void Sources(const sModel* m) {
    // From 69 to 75 extrecs_on has no say and the records are written anyway; from 76 on a 0 there
    // holds them back.
    if (r_ < 69 || m->nextrecs == 0 || (r_ >= 76 && !m->extrecs_on)) return;
    for (int i = 0; i < m->nextrecs; ++i)
      Record(m->extrecs[i].qnid), Word(m->extrecs[i].name), Text(m->extrecs[i].name);
  }

  void Palette(const sModel* m) {
    const sColr* p = m->pal;
    // The palette must exist. Its first word announces the id; from 71 on the id record itself
    // follows behind the colours, before the ids of the single colours.
    Word(p->qnid), U32(0), U16(0x1111), U16(0x300), U16(static_cast<std::uint16_t>(m->npal));
    for (int i = 0; i < m->npal; ++i)
      U8(p->palPalEntry[i].peRed), U8(p->palPalEntry[i].peGreen), U8(p->palPalEntry[i].peBlue),
          U8(p->palPalEntry[i].peFlags);
    U32(0);
    if (r_ >= 71) Record(p->qnid);
    for (int i = 0; i < m->npal; ++i) Id(p->ids[i]);
  }

  void Fonts(const sModel* m) {
    for (int i = 0; i < m->fontslots; ++i) {
      const sTparms& f = m->fonts[i];
      U8(f.inuse);
      if (!f.inuse) continue;
      Id(f.qnid), U32(0x4444);
      const LOGFONT& l = f.logfont;
      // LOGFONT goes out field by field, so no padding of the structure reaches the file; the face
      // name takes its full LF_FACESIZE bytes.
      for (LONG v : {l.lfHeight, l.lfWidth, l.lfEscapement, l.lfOrientation, l.lfWeight}) I32(v);
      for (BYTE b : {l.lfItalic, l.lfUnderline, l.lfStrikeOut, l.lfCharSet, l.lfOutPrecision,
                     l.lfClipPrecision, l.lfQuality, l.lfPitchAndFamily})
        U8(b);
      Raw(l.lfFaceName, LF_FACESIZE);
      I32(f.ptsize);
    }
  }

  void BranchLog(const sModel* m) {
    for (int i = 0; i < m->nbrlog; ++i)
      Record(m->brlog[i].qnid), I32(m->brlog[i].word1), I32(m->brlog[i].word2);
  }

  void Ruler(CPageRuler* r) {
    uUdf v[4];
    r->GetLeftValue(v[0]), r->GetRightValue(v[1]), r->GetMajorInc(v[2]), r->GetMinorInc(v[3]);
    for (const uUdf& x : v) Raw(x.raw, 8);
    const char* label = nullptr;
    uUdf a, b, c, d;
    LONG udp, unit, lab, band, width, area, style;
    BYTE bk, hash, minor, unitc, text, flags;
    // The label comes back through a reference argument. The call also takes a to d, which are not
    // written, because the four values were stored above.
    r->GetDrawData(label, a, b, c, d, udp, unit, lab, band, width, area, style, bk, hash, minor,
                   unitc, text, flags);
    for (LONG x : {udp, unit, lab, band, width, area, style}) I32(x);
    for (BYTE x : {bk, hash, minor, unitc, text, flags}) U8(x);
    Word(label);
    // The id sits between the label's word and its text, so these two cannot be written together.
    if (r_ >= 73) Record(r->GetQuillonId());
    Text(label);
  }

  void Diagrams(const sModel* m) {
    for (int i = 0; i < m->dgrslots; ++i) {
      const sDiagr& d = m->dgrs[i];
      U8(d.inuse);
      if (!DiagSlotInUse(d)) continue;
      // Here userrevised comes before revised, the reverse of the model record.
      Date(d.created), Date(d.userrevised), Date(d.revised);
      U32(0xEE), U32(0xEE), Word(d.page);
      for (const char* t : {d.cnumber, d.pageno, d.usedat, d.status, d.title, d.dgrno, d.text})
        Word(t);
      U32(0xEE), I32(d.kind), I32(d.sub), I32(d.actid), I32(d.parent), U8(d.meth);
      for (const char* t : {d.cnumber, d.pageno, d.usedat, d.status, d.title, d.dgrno, d.text})
        Text(t);
      if (d.page) Page(m, d, *d.page);
    }
  }

  void Page(const sModel* m, const sDiagr& d, const sPage& p) {
    I32(p.version), Id(p.qnid);
    for (const PtUCObjectId* q : p.qnids) Id(q);
    for (int i = 0; i < 9; ++i) U32(1);
    Word(p.ruler), Word(p.scenario);
    for (int v : {p.pgword,  p.seq,        p.nlinks,     p.linkslots, p.nhsegs,   p.hsegslots,
                  p.nvsegs,  p.vsegslots,  p.notesused,  p.noteslots, p.nnets,    p.netslots,
                  p.ndabs,   p.dabslots,   p.xcells,     p.ycells,    p.skoffx,   p.skoffy,
                  p.skwdt,   p.skhgt,      p.aawdt,      p.aahgt,     p.pgstate,  p.lab_fnt,
                  p.box_fnt, p.note_fnt,   p.bds_fnt,    p.bdu_fnt,   p.dgrt_fnt, p.dgrn_fnt,
                  p.zoom,    p.dispoff[0], p.dispoff[1], p.lane_udf})
      I32(v);
    U8(p.idefkit), U8(p.ideftitle), U8(p.lanes_by_udf);
    if (r_ >= 64) F64(p.rval), U8(p.pgflags), Raw(p.hdrfoot, 6), U8(p.pgshow);
    Text(p.scenario);
    // A node tree ends the page: no ruler, boxes, segments, links, nets or notes are written for
    // it. Its ntree must be set.
    if (d.kind == kDiagNodeTree) {
      const sNtree& t = *p.ntree;
      U32(1), U32(1), I32(t.nrows), I32(t.nboxes);
      for (int v : t.sheet) I32(v);
      I32(t.numlevels), I32(t.defboxwdt);
      for (BYTE b :
           {t.dispflags, t.drawbox, t.boxwdtpref, t.drawborder, t.bulletlast, t.orthogonal})
        U8(b);
      if (r_ >= 64) I32(t.bmphgt);
      // Boxes and rows are stored for org charts alone. With no boxes the rows are left out too,
      // although nrows has been written.
      if (d.meth != kMethOrgChart || t.nboxes == 0) return;
      for (int i = 0; i < t.nboxes; ++i) {
        const sNbox& b = t.boxes[i];
        if (r_ >= 74) Record(b.qnid);
        for (int v : {b.rrgref, b.parent, b.rect[0], b.rect[1], b.rect[2], b.rect[3], b.hasparent})
          I32(v);
        if (r_ >= 64) Raw(b.clr, 3);
      }
      for (int i = 0; i < t.nrows; ++i) {
        if (r_ >= 74) Record(t.rows[i].qnid);
        I32(t.rows[i].firstbox), I32(t.rows[i].nrowboxes), I32(t.rows[i].maxrowboxes);
      }
      return;
    }
    if (p.ruler) Ruler(p.ruler);
    for (int i = 0; i < p.dabslots; ++i) {
      const sDab& b = p.dabs[i];
      Id(b.qnid);
      // The rectangle is stored in the order 0, 2, 1, 3, not in array order.
      for (int v : {b.boxnum, b.fnt, b.actid, b.rect[0], b.rect[2], b.rect[1], b.rect[3]}) I32(v);
      U8(b.txtclr), U8(b.bkclr), U8(b.titleclr), U8(b.inuse);
      if (r_ >= 64) I32(b.bmp), I32(b.shape), U8(b.drawstyle), U8(b.bmpjust);
    }
    // Serves both directions: the fixed coordinate comes first, then the two ends, so y with x1
    // and x2, or x with y1 and y2. The other fields need the same names in both segment types.
    auto seg = [&](auto& s, int f, int a, int b) {
      for (int v : {f, a, b, s.aux, s.lnk, s.src_conn, s.snk_conn, s.src_actid, s.snk_actid})
        I32(v);
      Raw(s.auxb, 2), U8(s.labd), U8(s.live);
    };
    for (int i = 0; i < p.hsegslots; ++i)
      seg(p.hsegs[i], p.hsegs[i].y, p.hsegs[i].x1, p.hsegs[i].x2);
    for (int i = 0; i < p.vsegslots; ++i)
      seg(p.vsegs[i], p.vsegs[i].x, p.vsegs[i].y1, p.vsegs[i].y2);
    for (int i = 0; i < p.linkslots; ++i) {
      const sNlink& l = p.links[i];
      for (const PtUCObjectId* q : l.qnids) Id(q);
      I32(l.net), I32(l.labref), U8(l.lkflags), U8(l.inuse), U8(l.width);
    }
    for (int i = 0; i < p.netslots; ++i) {
      const sNet& n = p.nets[i];
      for (int v : n.lab_rect) I32(v);
      Id(n.qnid);
      for (int v : {n.fnt, n.zag_tx, n.zag_ty, n.zag_ax, n.zag_ay}) I32(v);
      const bool lane = p.lanes_by_udf == 1 && n.inuse && (n.labflags & kNetLabelSwimLane);
      // The same four bytes have three meanings. For a lane whose choice is 1, revision 75 stores
      // the index 1, while 76 stores 1 as a presence word and appends the value record below. A
      // lane without a value falls back to icom before 76.
      if (lane && r_ >= 76 && p.lane_udf >= 0)
        Word(n.lane_udi);
      else if (lane && n.lane_udi)
        I32(n.lane_udi->val.sel.one);  // older files: the lane's list value index
      else
        I32(n.icom);
      I32(n.pnet), U8(n.netflags), U8(n.labflags), U8(n.inuse), U8(n.netbyte), Raw(n.clr, 3);
      // Must agree with the test above: the record follows exactly when a presence word of 1 was
      // written there.
      if (lane && r_ >= 76 && p.lane_udf >= 0 && n.lane_udi) Iudf(m, *n.lane_udi);
    }
    for (int i = 0; i < p.noteslots; ++i) {
      const sTxt& t = p.notes[i];
      Id(t.qnid);
      // kNoteViewpoint and kNotePurpose are compared as pointers; they mark notes that show a text
      // of the model and are stored as 1 and 2. Only a 3 is followed by a text, and only if the
      // note is in use.
      const std::uint32_t word = t.text == kNoteViewpoint ? 1
                                 : t.text == kNotePurpose ? 2
                                 : t.text                 ? 3
                                                          : 0;
      U32(word), I32(t.fnt);
      for (int v : t.rect) I32(v);
      U8(t.clr), U8(t.inuse);
      if (t.inuse && word == 3) Text(t.text);
    }
  }

  short r_;
  // Bytes are appended and never changed later, so a word must be right at the moment it is
  // written.
  std::string s_;
};

}  // namespace pm::test
