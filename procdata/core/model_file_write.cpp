// Writing the body of the model file (the model record, its tables and
// its diagrams) at the current revision.
//
// Pointer words are written as what reading the file gives back (a table
// word is 1 exactly when the reader allocates that table), so that a file
// read and written again comes out byte for byte the same.
#include <cstring>
#include <vector>

#include "platform/core/winerror.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_file.h"
#include "procdata/core/model_file_io.h"
#include "procdata/core/model_open.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/geometry/role_dict.h"

namespace pm::procdata::mfile {
namespace {

// The text word of a note in use whose text is its own: never 0, 1 or 2.
constexpr DWORD kNoteOwnTextWord = 3;

// A pointer without slots counts as absent, because the record loops below would write nothing for
// such a table and its word must agree with that.
bool Present(const void* table, int slots) { return table && slots > 0; }

void Date(Out& o, const uDate& d) {
  // Year in the low 16 bits, month in bits 16 to 23, day in the top byte: 15 March 2024 becomes
  // 0x0F0307E8.
  o.U32(static_cast<DWORD>(d.year) | (static_cast<DWORD>(d.month) << 16) |
        (static_cast<DWORD>(d.day) << 24));
}

void Bits(Out& o, const RWBitVec* bits, int n) {
  // Rounds up to whole 32-bit words: n = 32 gives (31 >> 5) + 1 = 1, n = 33 gives 2, and n = 0
  // gives none.
  const int words = n > 0 ? ((n - 1) >> 5) + 1 : 0;
  // BitsToUlongs hands over a heap block that must be freed here. When it returns null the loop
  // writes zeros, so the number of words in the file depends on n alone.
  DWORD* w = BitsToUlongs(bits, n);
  for (int i = 0; i < words; ++i) o.U32(w ? w[i] : 0);
  farzfree(w);
}

// Gives 0 for an index outside the definition table, -1 included. That is also the type byte of an
// empty definition slot, so callers need no range check of their own.
int TypeOfUdf(const sModel* m, int udf) {
  if (udf < 0 || udf >= m->udfslots || !m->udfs) return 0;
  return m->udfs[udf].type;
}

bool IsTextType(int t) {
  return t == XVUdpDataType::kText || t == XVUdpDataType::kParagraph ||
         t == XVUdpDataType::kCommand;
}

// The 8 stored bytes of a value, by the type of its definition.
void Value(Out& o, const uUdf& v, int type) {
  // Each branch has to fill exactly eight bytes (4 + 4, 4 + 2 + 2, or 8 raw), since the fields
  // that follow in Iudf have no marker of their own.
  if (IsTextType(type)) {
    o.Word(v.text);
    o.U32(0);
  } else if (IsListType(type)) {
    // The array matters only from two selections up; a single one is held in sel.one. A count of 3
    // writes a set word here and Iudf adds three 16-bit values later, while a count of 1 adds
    // nothing.
    o.Word(v.sel.count > 1 ? v.sel.many : nullptr);
    o.I16(v.sel.one);
    o.I16(v.sel.count);
  } else {
    o.Bytes(v.raw, 8);
  }
}

// Writes the fixed part of a value first, then whatever varies in length. The type is not stored
// with the value: it comes from the definition that u.udf points to, so both the eight bytes and
// the tail can only be understood with the definitions at hand.
void Iudf(Out& o, const sModel* m, const sIudf& u) {
  const int type = TypeOfUdf(m, u.udf);
  Value(o, u.val, type);
  o.Id(u.qnid);
  o.Id(u.qnid2);
  o.I32(u.udf);
  // An index of -1 means there is no definition, so no text or selection list may follow.
  if (u.udf == -1) return;
  if (IsTextType(type)) {
    o.Text(u.val.text);
  } else if (IsListType(type) && u.val.sel.count > 1) {
    // A missing array is written as zeros, because the stored count already promises this many
    // values.
    for (int i = 0; i < u.val.sel.count; ++i) o.U16(u.val.sel.many ? u.val.sel.many[i] : 0);
  }
}

void Notes(Out& o, const sNotes* n) {
  // Nothing marks the absence here: the owning activity or ICOM has already written a word for its
  // notes pointer.
  if (!n) return;
  // All five words come before the first text, and both loops must keep the same order so that
  // each text can be matched to its word.
  for (const char* t : {n->note, n->objects, n->facts, n->descr, n->constraints}) o.Word(t);
  for (const char* t : {n->note, n->objects, n->facts, n->descr, n->constraints}) o.Text(t);
}

// The model record.
void ModelSection(Out& o, const sModel* m, int mode) {
  o.U32(0);  // qndata: dropped when read
  o.U32(m->role_dict ? 1u : 0u);
  o.U32(m->qnid || m->qnid_word ? 1u : 0u);
  o.Id(m->qnid2);
  o.Id(m->qnid3);
  for (int i = 0; i < 4; ++i) o.U32(1);  // catsets: always four bit vectors
  Date(o, m->created);
  Date(o, m->revised);
  Date(o, m->userrevised);
  // For the table words m is only a convenient non-null pointer; what counts is whether Word
  // receives null, not which address.
  o.Word(Present(m->acts, m->actslots) ? m : nullptr);
  o.Word(Present(m->icoms, m->icomslots) ? m : nullptr);
  o.Word(Present(m->dgrs, m->dgrslots) ? m : nullptr);
  o.Word(Present(m->fonts, m->fontslots) ? m : nullptr);
  o.Word(Present(m->costctrs, m->costctrslots) ? m : nullptr);
  o.Word(Present(m->assocs, m->assocslots) ? m : nullptr);
  o.Word(Present(m->cruds, m->crudslots) ? m : nullptr);
  o.Word(Present(m->iruns, m->irunslots) ? m : nullptr);
  o.Word(Present(m->ents, m->entslots) ? m : nullptr);
  o.Word(Present(m->atts, m->attslots) ? m : nullptr);
  o.Word(Present(m->udfs, m->udfslots) ? m : nullptr);
  o.U32(1);  // pal: the palette is always written
  o.U32(0);  // next
  o.Word(Present(m->strtab, m->nstrtab) ? m : nullptr);
  o.Word(m->name);
  o.Word(m->defnote);
  for (const char* t :
       {m->xvxpath, m->project, m->descr, m->scope, m->source, m->viewpoint, m->purpose, m->author,
        m->note, m->status, m->initials, m->actprefix, m->timeunits, m->currency})
    o.Word(t);
  // Depends on the count alone, since the ids and name words further down are written for every
  // category slot even when their arrays are missing.
  o.Word(m->udpcatslots > 0 ? m : nullptr);
  for (int v : {m->nextuow, m->nextdstore, m->nextext, m->nextnum, m->nassocs, m->assocslots,
                m->ncruds, m->crudslots, m->nirun, m->irunslots, m->nstrtab, m->llcorner})
    o.I32(v);
  // An ordinary save stores the model as saved; an autosave and a straight
  // copy leave the model changed, and the file says so. The reader clears
  // the mark either way.
  o.U32(mode == kSaveOrdinary || mode == kSaveWithoutPacking ? m->mflags & ~kModelChanged
                                                             : m->mflags);
  for (int v :
       {m->nacts, m->actslots, m->nicoms, m->icomslots, m->ndgrs, m->dgrslots, m->nfonts,
        m->fontslots, m->ncostctrs, m->costctrslots, m->nents, m->entslots, m->natts, m->attslots})
    o.I32(v);
  for (int v :
       {m->nudfs,    m->udfslots, m->actnumconv, m->dianumconv, m->ctxno,  m->cda_fnt, m->cdi_fnt,
        m->dda_fnt,  m->ddi_fnt,  m->bdu_fnt,    m->bds_fnt,    m->nt_fnt, m->tb_fnt,  m->rpt_fnt,
        m->dgrt_fnt, m->dgrn_fnt, m->bds90_fnt,  m->sw_fnt,     m->xcells, m->ycells,  m->skoffx,
        m->skoffy,   m->skwdt,    m->skhgt,      m->aawdt,      m->aahgt,  m->npal})
    o.I32(v);
  o.U32(m->ver);
  o.I32(m->udpcatslots);
  o.U8(m->timeframe);
  o.U8(m->magic);
  o.U8(m->txtclr);
  o.Bytes(m->actclr, 3);
  o.Bytes(m->icomclr, 2);
  o.Bytes(m->clrx, 3);
  for (BYTE b : {m->diaprefixflg, m->actprefixflg, m->icomflg,      m->showarrnames, m->showactnums,
                 m->showactcosts, m->showtunnel,   m->icombreak,    m->idefkit,      m->ideftitle,
                 m->costdps,      m->freqdps,      m->durdps,       m->lngdate,      m->meth,
                 m->oprref,       m->dispcolors,   m->boxshadows,   m->ping,         m->squiggles,
                 m->movable,      m->growable,     m->acttextinbox, m->autoadj,      m->hiblock,
                 m->sortarrows,   m->enforcerules})
    o.U8(b);
  o.F64(m->rval);
  for (int v : m->dgrcnt_a) o.I32(v);
  for (int v : m->dgrcnt_b) o.I32(v);
  o.U8(m->pgflags);
  o.Bytes(m->hdrfoot, 6);
  o.U8(m->pgshow);
  o.U8(m->pgflags4);
  // The same three conditions guard SourceSection. Change them together, or the word would
  // announce records that are not written, or the reverse.
  const bool sources = m->nextrecs != 0 && m->extrecs_on != 0 && m->extrecs;
  o.Word(sources ? m->extrecs : nullptr);
  o.I32(m->nextrecs);
  o.I32(m->extrecs_on);
  o.U8(m->tvsrctype);
  o.I32(m->nbrlog);
  // The texts do not quite follow the order of their words: defnote comes before name here, but
  // after it above. Currency has a word above but is left out of this list because its text needs
  // the special form below.
  for (const char* t :
       {m->defnote, m->name, m->xvxpath, m->project, m->descr, m->scope, m->source, m->viewpoint,
        m->purpose, m->author, m->note, m->status, m->initials, m->actprefix, m->timeunits})
    o.Text(t);
  if (m->currency) {
    // The head's zero bytes as '5', so that placement 0 and the symbol's
    // terminator do not end the counted string.
    const size_t name = std::strlen(m->currency + kCurrencyNameOffset);
    // Works on a copy so that the model's own currency keeps its zero bytes. The length is taken
    // from the name after the fixed head, as the head may contain zeros: a name of 3 characters
    // copies kCurrencyNameOffset + 3 + 1 bytes, terminator included.
    std::vector<char> text(m->currency, m->currency + kCurrencyNameOffset + name + 1);
    for (int i = 0; i < kCurrencyNameOffset; ++i)
      if (text[i] == '\0') text[i] = '5';
    o.Text(text.data());
  }
  // Category data goes out by column: all ids, then all name words, then the texts. Without a name
  // table the words are zero and no texts follow.
  for (int i = 0; i < m->udpcatslots; ++i) o.Id(m->udpcat_ids ? m->udpcat_ids[i] : nullptr);
  for (int i = 0; i < m->udpcatslots; ++i) o.Word(m->udpcat_names ? m->udpcat_names[i] : nullptr);
  for (int i = 0; m->udpcat_names && i < m->udpcatslots; ++i) o.Text(m->udpcat_names[i]);
  // Each set is as wide as the category slot count, and a null set still yields its full run of
  // zero words, in line with the four words set to 1 at the head of the record.
  for (const RWBitVec* set : m->catsets) Bits(o, set, m->udpcatslots);
  if (Present(m->strtab, m->nstrtab)) {
    for (int i = 0; i < m->nstrtab; ++i) o.Word(m->strtab[i]);
    for (int i = 0; i < m->nstrtab; ++i) o.Text(m->strtab[i]);
  }
  // The role dictionary writes straight to the file handle, so anything still held in o has to
  // reach the file first or the block would land ahead of it.
  if (!o.Flush()) return;
  int saved = 0;
  if (m->role_dict) {
    saved = m->role_dict->SaveRoleDictionary(o.file(), const_cast<sModel*>(m));
  } else {
    // The reader always expects the block.
    CRDRoleDictionary empty;
    // The empty dictionary is tied to this model before it is saved, so that its association list
    // does not work without one.
    empty.GetAssociationList()->SetModel(const_cast<sModel*>(m));
    saved = empty.SaveRoleDictionary(o.file(), const_cast<sModel*>(m));
  }
  // Here zero means failure. Marking o as failed is the only way to report it, since the sections
  // return nothing; wrf_model sees it at its next Flush.
  if (!saved) o.Fail();
}

// The UDP definitions.
void UdfSection(Out& o, const sModel* m) {
  for (int i = 0; m->udfs && i < m->udfslots; ++i) {
    const sUdf& u = m->udfs[i];
    o.U8(u.type);
    // An empty slot still costs one byte. Slots are never squeezed out, because values refer to
    // definitions by slot index.
    if (!u.type) continue;
    o.Id(u.qnid);
    o.U32(1);  // catbits: always a bit vector
    o.Word(u.name);
    // The list pointer is looked at only for list types; for other types the word is zero and the
    // record ends after the category bits.
    const sUdfList* l = IsListType(u.type) ? u.list : nullptr;
    o.Word(l);
    o.Word(u.descr);
    o.U8(u.fmt);
    o.Text(u.name);
    o.Text(u.descr);
    Bits(o, u.catbits, m->udpcatslots);
    if (!l) continue;
    const bool texts = u.type == XVUdpDataType::kTextList || u.type == XVUdpDataType::kCommandList;
    // The list code counts values in nstr for every list type; the file
    // keeps both counts, and no value is left out when only one was kept.
    const int n = l->n > l->nstr ? l->n : l->nstr;
    // The list's head is stored twice, the second time led by the ids word. With nstr = 3 and l->n
    // = 0, n is 3 and the fields are: vals 1, 3, 3, then ids 1, vals 1, 3, 3.
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1) o.Word(n > 0 ? l : nullptr);  // ids
      o.Word(n > 0 ? l : nullptr);                 // vals
      o.I32(l->nstr);
      o.I32(n);
    }
    // From here on exactly n ids and n values are written. Missing arrays give null ids and zero
    // values, since the head has already announced n of each.
    for (int v = 0; v < n; ++v) o.Id(l->ids ? l->ids[v] : nullptr);
    for (int v = 0; v < n; ++v) {
      switch (u.type) {
        case XVUdpDataType::kTextList:
        case XVUdpDataType::kCommandList:
          // Only the first nstr values own texts.
          o.Word(l->vals && v < l->nstr ? static_cast<char**>(l->vals)[v] : nullptr);
          break;
        case XVUdpDataType::kIntegerList:
          o.I32(l->vals ? static_cast<const LONG*>(l->vals)[v] : 0);
          break;
        case XVUdpDataType::kDateList:
          Date(o, l->vals ? static_cast<const uDate*>(l->vals)[v] : uDate{});
          break;
        case XVUdpDataType::kRealList:
          o.F64(l->vals ? static_cast<const double*>(l->vals)[v] : 0.0);
          break;
        default:
          o.U8(l->vals ? static_cast<const BYTE*>(l->vals)[v] : 0);
          break;
      }
    }
    // Texts follow after all the value words. The bound is nstr, not n, to match those words:
    // entries from nstr up were written as null and have no text.
    if (texts && l->vals)
      for (int v = 0; v < l->nstr; ++v) o.Text(static_cast<char**>(l->vals)[v]);
  }
}

// The activities.
void ActivitySection(Out& o, const sModel* m) {
  for (int i = 0; m->acts && i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    o.U8(a.inuse);
    if (!a.inuse) continue;
    o.F64(a.aval0);
    o.F64(a.aval1);
    // A count without its array is taken as 0, so that word, count and records agree: ncosts = 5
    // with null costs writes word 0, count 0 and no cost records.
    const int ncosts = a.costs ? a.ncosts : 0;
    const int nudis = a.udis ? a.nudis : 0;
    o.Word(ncosts > 0 ? a.costs : nullptr);
    o.Word(nudis > 0 ? a.udis : nullptr);
    o.Word(a.notes);
    for (const char* t : {a.name, a.defn, a.author, a.source, a.status}) o.Word(t);
    o.I32(a.orig);
    o.I32(a.num);
    o.I32(ncosts);
    o.I32(nudis);
    o.I32(a.xref);
    // The same rule for the extra words: without the array, or with a count of 0, both the count
    // and the word are written as zero.
    const bool extra = a.nextra != 0 && a.extra;
    o.I32(extra ? a.nextra : 0);
    o.Word(extra ? a.extra : nullptr);
    o.Bytes(a.clr, 3);
    o.U8(a.kind);
    o.U8(a.boxtype);
    o.Id(m->act_ids ? m->act_ids[i] : nullptr);
    // Status comes before source here, while the words above have source before status. The two
    // orders belong to the file layout and must not be made alike.
    for (const char* t : {a.name, a.defn, a.author, a.status, a.source}) o.Text(t);
    Notes(o, a.notes);
    for (int c = 0; c < ncosts; ++c) {
      o.F64(a.costs[c].cost);
      o.Id(a.costs[c].qnid);
      o.I32(a.costs[c].ccent);
      o.U8(a.costs[c].ovflags);
    }
    // Each value brings its own variable tail, so these records differ in length and the extra
    // words can be found only after reading through them.
    for (int u = 0; u < nudis; ++u) Iudf(o, m, a.udis[u]);
    if (extra)
      for (int x = 0; x < a.nextra; ++x) o.U32(a.extra[x]);
  }
}

// The ICOMs (arrow names).
void IcomSection(Out& o, const sModel* m) {
  for (int i = 0; m->icoms && i < m->icomslots; ++i) {
    const sIcom& c = m->icoms[i];
    o.U8(c.inuse);
    if (!c.inuse) continue;
    // As with activities, a count without an array is written as 0 so that no records are promised
    // in vain.
    const int nudis = c.udis ? c.nudis : 0;
    o.Word(nudis > 0 ? c.udis : nullptr);
    o.Word(c.notes);
    for (const char* t : {c.name, c.defn, c.author, c.status}) o.Word(t);
    o.I32(nudis);
    o.Bytes(c.clr, 2);
    o.Id(m->icom_ids ? m->icom_ids[i] : nullptr);
    for (const char* t : {c.name, c.defn, c.author, c.status}) o.Text(t);
    Notes(o, c.notes);
    for (int u = 0; u < nudis; ++u) Iudf(o, m, c.udis[u]);
  }
}

// The cost centres, entities, attributes, data usages and external sources.
void CostCentreSection(Out& o, const sModel* m) {
  for (int i = 0; m->costctrs && i < m->costctrslots; ++i) {
    const sCcent& c = m->costctrs[i];
    o.U8(c.inuse);
    if (!c.inuse) continue;
    o.Id(c.qnid);
    o.Word(c.name);
    o.Word(c.defn);
    o.Text(c.name);
    o.Text(c.defn);
  }
}

void EntitySection(Out& o, const sModel* m) {
  for (int i = 0; m->ents && i < m->entslots; ++i) {
    const sEnt& e = m->ents[i];
    // Other flag bits may still be set on a free slot. Writing 0 instead of the flags leaves just
    // the one byte and drops those leftovers.
    if (!(e.eflags & kEntityInUse)) {
      o.U8(0);
      continue;
    }
    o.U8(e.eflags);
    o.Id(e.qnid);
    o.Id(e.tvid);
    o.Word(e.name);
    o.Word(e.defn);
    o.I32(e.tvsrc);
    o.U8(e.xvonly);
    o.U8(e.generated);
    o.Text(e.name);
    o.Text(e.defn);
  }
}

void AttributeSection(Out& o, const sModel* m) {
  for (int i = 0; m->atts && i < m->attslots; ++i) {
    const sEA& a = m->atts[i];
    // Free slots are treated as for entities: one zero byte, whatever other flags remain.
    if (!(a.eflags & kEntityInUse)) {
      o.U8(0);
      continue;
    }
    o.U8(a.eflags);
    o.Id(a.tvid);
    o.Word(a.parentname);
    o.Word(a.name);
    o.Word(a.defn);
    o.I32(a.ent);
    o.U8(a.xvonly);
    o.U8(a.generated);
    o.Word(a.datatype);
    // The data type's text comes first although its word was written last; the other three keep
    // the order of their words.
    for (const char* t : {a.datatype, a.parentname, a.name, a.defn}) o.Text(t);
    o.Id(m->att_ids ? m->att_ids[i] : nullptr);
  }
}

void DataUsageSections(Out& o, const sModel* m) {
  // These three tables have no in-use byte, so every slot is written in full and the slot counts
  // in the model record fix the length of each run.
  for (int i = 0; m->assocs && i < m->assocslots; ++i) {
    const sAssoc& a = m->assocs[i];
    o.I32(a.icom);
    o.I32(a.ent);
    o.I32(a.att);
    o.U8(a.aflags);
    o.Id(m->assoc_ids ? m->assoc_ids[i] : nullptr);
  }
  for (int i = 0; m->cruds && i < m->crudslots; ++i) {
    const sCrud& c = m->cruds[i];
    o.I32(c.icom);
    o.I32(c.act);
    o.I32(c.key3);
    o.U8(c.cflags);
    o.U8(c.arrtype);
    o.Id(m->crud_ids ? m->crud_ids[i] : nullptr);
  }
  for (int i = 0; m->iruns && i < m->irunslots; ++i) {
    const sIrun& c = m->iruns[i];
    o.I32(c.icom);
    o.I32(c.act);
    o.I32(c.key3);
    o.U8(c.cflags);
    o.U8(c.arrtype);
    o.Id(m->irun_ids ? m->irun_ids[i] : nullptr);
  }
}

void SourceSection(Out& o, const sModel* m) {
  // Must stay the same test as the one behind the sources word in ModelSection.
  if (m->nextrecs == 0 || m->extrecs_on == 0 || !m->extrecs) return;
  for (int i = 0; i < m->nextrecs; ++i) {
    o.Id(m->extrecs[i].qnid);
    o.Word(m->extrecs[i].name);
    o.Text(m->extrecs[i].name);
  }
}

// The palette.
void PaletteSection(Out& o, const sModel* m) {
  const sColr* p = m->pal;
  // The model's npal rules the length, not the palette's own count. With npal = 16 and
  // palNumEntries = 10 the last six entries are written as zeros and their ids as null; a missing
  // palette gives zeros throughout.
  const int n = m->npal;
  o.Word(p ? p->qnid : nullptr);
  o.U32(0);
  o.U16(0);  // the low half of the palette handle
  o.U16(kPaletteVersion);
  o.U16(static_cast<WORD>(n));
  for (int i = 0; i < n; ++i) {
    const bool have = p && p->palPalEntry && i < p->palNumEntries;
    const sPalEntry e = have ? p->palPalEntry[i] : sPalEntry{};
    o.U8(e.peRed);
    o.U8(e.peGreen);
    o.U8(e.peBlue);
    o.U8(e.peFlags);
  }
  o.U32(0);
  o.Id(p ? p->qnid : nullptr);
  for (int i = 0; i < n; ++i) o.Id(p && p->ids && i < p->palNumEntries ? p->ids[i] : nullptr);
}

void LogFont(Out& o, const LOGFONT& f) {
  for (LONG v : {f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight}) o.I32(v);
  for (BYTE b : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision,
                 f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily})
    o.U8(b);
  // The face name takes LF_FACESIZE bytes whatever its length, so a font record has a fixed size.
  o.Bytes(f.lfFaceName, LF_FACESIZE);
}

// The fonts and the branch log.
void FontSection(Out& o, const sModel* m) {
  for (int i = 0; m->fonts && i < m->fontslots; ++i) {
    const sTparms& f = m->fonts[i];
    o.U8(f.inuse);
    if (!f.inuse) continue;
    o.Id(f.qnid);
    o.U32(0);  // the font handle
    LogFont(o, f.logfont);
    o.I32(f.ptsize);
  }
}

// The number of entries is not repeated here; ModelSection has stored it as nbrlog.
void BranchLogSection(Out& o, const sModel* m) {
  for (int i = 0; m->brlog && i < m->nbrlog; ++i) {
    o.Id(m->brlog[i].qnid);
    o.I32(m->brlog[i].word1);
    o.I32(m->brlog[i].word2);
  }
}

bool IsLaneNet(const sPage& p, const sNet& n) {
  return p.lanes_by_udf == 1 && n.inuse && (n.labflags & kNetLabelSwimLane);
}

void NodeTreePart(Out& o, const sPage& p) {
  // A node tree page may lack its tree, yet PageRecord writes the tree word as 1 for each such
  // page. The empty tree supplies zeros so that the fixed part is still there.
  static const sNtree kEmpty{};
  const sNtree& t = p.ntree ? *p.ntree : kEmpty;
  const int nboxes = t.boxes ? t.nboxes : 0;
  const int nrows = t.rows ? t.nrows : 0;
  o.Word(nboxes > 0 ? t.boxes : nullptr);
  o.Word(nrows > 0 ? t.rows : nullptr);
  o.I32(nrows);
  o.I32(nboxes);
  for (int v : t.sheet) o.I32(v);
  o.I32(t.numlevels);
  o.I32(t.defboxwdt);
  for (BYTE b : {t.dispflags, t.drawbox, t.boxwdtpref, t.drawborder, t.bulletlast, t.orthogonal})
    o.U8(b);
  o.I32(t.bmphgt);
}

// Takes its counts by the same rule as NodeTreePart, which has just stored them. Boxes come first,
// then rows, and without boxes nothing is written.
void OrgChartRecords(Out& o, const sNtree& t) {
  const int nboxes = t.boxes ? t.nboxes : 0;
  const int nrows = t.rows ? t.nrows : 0;
  if (nboxes == 0) return;
  for (int i = 0; i < nboxes; ++i) {
    const sNbox& b = t.boxes[i];
    o.Id(b.qnid);
    for (int v : {b.rrgref, b.parent, b.rect[0], b.rect[1], b.rect[2], b.rect[3], b.hasparent})
      o.I32(v);
    o.Bytes(b.clr, 3);
  }
  for (int i = 0; i < nrows; ++i) {
    const sNrow& r = t.rows[i];
    o.Id(r.qnid);
    o.I32(r.firstbox);
    o.I32(r.nrowboxes);
    o.I32(r.maxrowboxes);
  }
}

// One layout serves both directions: a horizontal segment passes y, x1, x2 and a vertical one x,
// y1, y2. Which of the two it is follows only from the table it is stored in.
template <typename Seg>
void Segment(Out& o, const Seg& s, int fixed, int a, int b) {
  for (int v : {fixed, a, b, s.aux, s.lnk, s.src_conn, s.snk_conn, s.src_actid, s.snk_actid})
    o.I32(v);
  o.Bytes(s.auxb, 2);
  o.U8(s.labd);
  o.U8(s.live);
}

void DrawingPart(Out& o, const sModel* m, const sPage& p) {
  if (p.ruler) {
    // The ruler writes through the raw handle, so the bytes held in o must go out first to keep
    // the file in order.
    if (!o.Flush()) return;
    // Zero means success here, the opposite of SaveRoleDictionary.
    if (p.ruler->SaveToFile(o.file()) != 0) {
      o.Fail();
      return;
    }
  }
  for (int i = 0; p.dabs && i < p.dabslots; ++i) {
    const sDab& d = p.dabs[i];
    o.Id(d.qnid);
    // The two middle coordinates are swapped on purpose of the layout: a rect of {10, 20, 30, 40}
    // is stored as 10, 30, 20, 40.
    for (int v : {d.boxnum, d.fnt, d.actid, d.rect[0], d.rect[2], d.rect[1], d.rect[3]}) o.I32(v);
    for (BYTE b : {d.txtclr, d.bkclr, d.titleclr, d.inuse}) o.U8(b);
    o.I32(d.bmp);
    o.I32(d.shape);
    o.U8(d.drawstyle);
    o.U8(d.bmpjust);
  }
  for (int i = 0; p.hsegs && i < p.hsegslots; ++i)
    Segment(o, p.hsegs[i], p.hsegs[i].y, p.hsegs[i].x1, p.hsegs[i].x2);
  for (int i = 0; p.vsegs && i < p.vsegslots; ++i)
    Segment(o, p.vsegs[i], p.vsegs[i].x, p.vsegs[i].y1, p.vsegs[i].y2);
  for (int i = 0; p.links && i < p.linkslots; ++i) {
    const sNlink& l = p.links[i];
    for (const PtUCObjectId* id : l.qnids) o.Id(id);
    o.I32(l.net);
    o.I32(l.labref);
    o.U8(l.lkflags);
    o.U8(l.inuse);
    o.U8(l.width);
  }
  for (int i = 0; p.nets && i < p.netslots; ++i) {
    const sNet& n = p.nets[i];
    for (int v : n.lab_rect) o.I32(v);
    o.Id(n.qnid);
    for (int v : {n.fnt, n.zag_tx, n.zag_ty, n.zag_ax, n.zag_ay}) o.I32(v);
    // For a swim lane net the next word tells whether a lane value follows; for other nets the
    // same place holds the ICOM index. The page's lanes_by_udf and lane_udf, written earlier by
    // PageRecord, take part in the choice, as do the in-use and label flags written just after the
    // word.
    const bool lane = IsLaneNet(p, n) && p.lane_udf >= 0;
    if (lane)
      o.Word(n.lane_udi);
    else
      o.I32(n.icom);
    o.I32(n.pnet);
    // Bit 6 of the net flags is set by every reader; stored so, the file
    // reads back and writes again the same.
    for (BYTE b : {n.netflags, n.labflags, n.inuse, n.netbyte}) o.U8(b);
    o.Bytes(n.clr, 3);
    // The value itself follows the net's fixed fields, and only if the word above was set.
    if (lane && n.lane_udi) Iudf(o, m, *n.lane_udi);
  }
  for (int i = 0; p.notes && i < p.noteslots; ++i) {
    const sTxt& t = p.notes[i];
    o.Id(t.qnid);
    // The two special notes are recognised by pointer, not by comparing characters, and are stored
    // as 1 or 2 with no text. A note's own text counts only while the note is in use; otherwise
    // the word stays 0 and the text is dropped.
    DWORD word = 0;
    if (t.text == kNoteViewpoint)
      word = 1;
    else if (t.text == kNotePurpose)
      word = 2;
    else if (t.text && t.inuse)
      word = kNoteOwnTextWord;
    o.U32(word);
    o.I32(t.fnt);
    for (int v : t.rect) o.I32(v);
    o.U8(t.clr);
    o.U8(t.inuse);
    if (t.inuse && word == kNoteOwnTextWord) o.Text(t.text);
  }
}

void PageRecord(Out& o, const sModel* m, const sDiagr& d, const sPage& p) {
  // The diagram's kind decides the whole tail of the record. A node tree's page writes zero for
  // each drawing table word and then its tree; any other kind writes the drawing tables.
  const bool tree = d.kind == kDiagNodeTree;
  const bool drawing = !tree;
  o.I32(p.version);
  o.Id(p.qnid);
  for (const PtUCObjectId* id : p.qnids) o.Id(id);
  o.U32(tree ? 1u : 0u);  // ntree
  o.Word(drawing && Present(p.links, p.linkslots) ? &p : nullptr);
  o.Word(drawing && Present(p.hsegs, p.hsegslots) ? &p : nullptr);
  o.Word(drawing && Present(p.vsegs, p.vsegslots) ? &p : nullptr);
  // The notes word looks at the pointer alone, unlike the neighbouring tables, which also need at
  // least one slot.
  o.Word(drawing && p.notes ? &p : nullptr);
  o.Word(drawing && Present(p.nets, p.netslots) ? &p : nullptr);
  o.Word(drawing && Present(p.dabs, p.dabslots) ? &p : nullptr);
  o.U32(drawing && p.ycells > 0 ? 1u : 0u);  // hrow, rebuilt when read
  o.U32(drawing && p.xcells > 0 ? 1u : 0u);  // vcol
  o.Word(drawing ? p.ruler : nullptr);
  o.Word(p.scenario);
  o.I32(p.pgword);
  o.I32(p.seq);
  // A node tree's page stores none of the drawing tables, so it counts none
  // of their records either: a count the file holds no records for would be
  // read as a table that is not there.
  for (int v : {p.nlinks, p.linkslots, p.nhsegs, p.hsegslots, p.nvsegs, p.vsegslots, p.notesused,
                p.noteslots, p.nnets, p.netslots, p.ndabs, p.dabslots})
    o.I32(drawing ? v : 0);
  for (int v : {p.xcells,   p.ycells,   p.skoffx,  p.skoffy,     p.skwdt,      p.skhgt,   p.aawdt,
                p.aahgt,    p.pgstate,  p.lab_fnt, p.box_fnt,    p.note_fnt,   p.bds_fnt, p.bdu_fnt,
                p.dgrt_fnt, p.dgrn_fnt, p.zoom,    p.dispoff[0], p.dispoff[1], p.lane_udf})
    o.I32(v);
  o.U8(p.idefkit);
  o.U8(p.ideftitle);
  o.U8(p.lanes_by_udf);
  o.F64(p.rval);
  o.U8(p.pgflags);
  o.Bytes(p.hdrfoot, 6);
  o.U8(p.pgshow);
  o.Text(p.scenario);
  if (tree) {
    NodeTreePart(o, p);
    // Box and row records are stored for organisation charts only; other trees end after the
    // counts and settings.
    if (d.meth == kMethOrgChart && p.ntree) OrgChartRecords(o, *p.ntree);
  } else {
    DrawingPart(o, m, p);
  }
}

// The diagrams.
void DiagramSection(Out& o, sModel* m, int mode, int keep_current) {
  set_decurse();
  int cursor = 0;
  for (int i = 0; o.ok() && m->dgrs && i < m->dgrslots; ++i) {
    if (i % 10 != 0) cursor = toggle_cursor(cursor);
    sDiagr& d = m->dgrs[i];
    // Mode 0 clears the changed and visited marks but keeps drawing-changed; other modes clear
    // changed and drawing-changed but keep visited. Without keep_current the current mark goes
    // too, to be set again below. The flags are cleared before they are written, so file and
    // memory agree.
    if (keep_current)
      d.inuse &= static_cast<BYTE>(mode == 0 ? ~(kDiagChanged | kDiagVisited)
                                             : ~(kDiagDrawingChanged | kDiagChanged));
    else
      d.inuse &=
          static_cast<BYTE>(mode == 0 ? ~(kDiagCurrent | kDiagChanged | kDiagVisited)
                                      : ~(kDiagCurrent | kDiagDrawingChanged | kDiagChanged));
    if (!DiagSlotInUse(d)) {
      o.U8(0);
      continue;
    }
    // Only the diagram shown in the current window gets the mark back, and only if that window
    // belongs to this model, so at most one diagram is stored as current.
    if (!keep_current && g_cww && g_cww->model == m && g_cww->dgrid == i) d.inuse |= kDiagCurrent;
    o.U8(d.inuse);
    Date(o, d.created);
    Date(o, d.userrevised);
    Date(o, d.revised);
    o.U32(0);  // ww
    o.U32(0);  // model
    o.Word(d.page);
    for (const char* t : {d.cnumber, d.pageno, d.usedat, d.status, d.title, d.dgrno, d.text})
      o.Word(t);
    o.U32(0);  // hwnd
    o.I32(d.kind);
    o.I32(d.sub);
    o.I32(d.actid);
    o.I32(d.parent);
    o.U8(d.meth);
    for (const char* t : {d.cnumber, d.pageno, d.usedat, d.status, d.title, d.dgrno, d.text})
      o.Text(t);
    if (!d.page) continue;
    // An open window holds the latest display offset, so it is copied to the page before the page
    // is written. Without a window the page keeps the offset it had.
    if (d.ww) {
      d.page->dispoff[0] = d.ww->dispoff[0];
      d.page->dispoff[1] = d.ww->dispoff[1];
    }
    PageRecord(o, m, d, *d.page);
  }
  if (o.Flush()) end_decurse();
}

}  // namespace
}  // namespace pm::procdata::mfile

using namespace pm::procdata::mfile;

// The caller owns the result and frees it with farzfree. It is null when n is 0 or less or the
// allocation fails; a null vector gives a block of zeros. For n = 40 there are two words, and the
// mask 0xFF keeps bits 32 to 39 in the second.
DWORD* BitsToUlongs(const RWBitVec* bits, int n) {
  if (n <= 0) return nullptr;
  const int words = ((n - 1) >> 5) + 1;
  auto* out = static_cast<DWORD*>(farzcalloc(static_cast<DWORD>(words), sizeof(DWORD)));
  if (!out || !bits) return out;
  const std::vector<std::uint32_t> image = bits->ToWords();
  // A vector shorter than n leaves the remaining words at zero, and a longer one is cut off at the
  // block's end.
  for (int i = 0; i < words && static_cast<size_t>(i) < image.size(); ++i) out[i] = image[i];
  // Bits past n stay clear even when the vector is longer.
  if (n % 32) out[words - 1] &= (1u << (n % 32)) - 1;
  return out;
}

// Returns 1 when everything was written and 0 otherwise; a failure part way leaves the sections
// already flushed in the file. The model record must come first because it holds the slot counts
// that most later sections rely on without repeating them.
int wrf_model(HANDLE file, sModel* model, int mode, int keep_current) {
  if (!model || !file || file == INVALID_HANDLE_VALUE) return 0;
  Out o(file);
  using Section = void (*)(Out&, const sModel*);
  ModelSection(o, model, mode);
  if (!o.Flush()) return 0;
  // The order is the file layout. Definitions come before activities and ICOMs because the values
  // stored there take their form from the definition's type. Flushing after each section stops the
  // run at the first failure.
  for (Section s : {UdfSection, ActivitySection, IcomSection, CostCentreSection, EntitySection,
                    AttributeSection, DataUsageSections, SourceSection, PaletteSection, FontSection,
                    BranchLogSection}) {
    s(o, model);
    if (!o.Flush()) return 0;
  }
  // Kept out of the list above because it needs the mode and keep_current and alters the model.
  DiagramSection(o, model, mode, keep_current);
  return o.Flush() ? 1 : 0;
}

// Writes the palette block on its own, byte for byte as it appears inside a model file, with the
// same 1 or 0 result as wrf_model.
int wr_Colors(HANDLE file, sModel* model) {
  if (!model || !file || file == INVALID_HANDLE_VALUE) return 0;
  Out o(file);
  PaletteSection(o, model);
  return o.Flush() ? 1 : 0;
}
