/*
 * Builds files in which a table such as the activities is one block of fixed-size records, with
 * the texts and sub-tables of its used slots following in a second pass. A record is filled in a
 * zeroed buffer at offsets chosen by revision, so bytes that no line sets are 0 in the file. From
 * revision 59 on many counters, indexes and coordinates take 4 bytes instead of 2, which moves the
 * fields behind them. Both passes must agree on which slots are used, because the second one adds
 * no marks of its own.
 */
#pragma once
// A writer of model files of revisions 53 to 62, for tests only: each
// record is laid out in the stored form of its revision, byte offset by byte
// offset, followed by its texts and sub-tables. Reference words are 1 where
// something follows and 0 where nothing does. The role dictionary of
// revision 62 is written empty.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "procdata/core/diagram.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/page_ruler.h"

namespace pm::test {

class Rev53Writer {
 public:
  explicit Rev53Writer(short revision) : r_(revision) {}

  std::string File(const sModel* m) {
    s_.clear();
    s_.append("Ardel", 5);
    s_ += '\0';
    Put(s_, 2, static_cast<std::uint16_t>(r_));
    Model(m);
    Udfs(m);
    Activities(m);
    Arrows(m);
    CostCentres(m);
    Entities(m);
    Attributes(m);
    DataUsage(m);
    Palette(m);
    Fonts(m);
    Diagrams(m);
    return s_;
  }

  // Where the model record starts in the file.
  static constexpr size_t kModelRecordAt = 8;
  // Where the role dictionary of the last revision-62 file starts.
  size_t RoleDictAt() const { return dict_at_; }

 private:
  using Rec = std::vector<BYTE>;
  static void Put(std::string& s, int width, std::uint32_t v) {
    for (int i = 0; i < width; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  // Stores the low bytes of v, lowest first: -1 at width 2 gives FF FF. A negative offset means
  // that the layout has no such field, and the value is passed over. The caller keeps at + width
  // within the record.
  static void At(Rec& b, int at, int width, std::int64_t v) {
    if (at < 0) return;
    for (int i = 0; i < width; ++i)
      b[static_cast<size_t>(at + i)] = static_cast<BYTE>((v >> (8 * i)) & 0xFF);
  }
  void Raw(const Rec& b) { s_.append(reinterpret_cast<const char*>(b.data()), b.size()); }
  void U32(std::uint32_t v) { Put(s_, 4, v); }
  bool Wide() const { return r_ >= 59; }
  int W() const { return Wide() ? 4 : 2; }
  // An empty text is written as length 1 and its zero byte, not as a bare 0. The length is as wide
  // as a counter: at revision 58 "abc" becomes 04 00, the three letters and 00.
  void Text(const char* t) {
    if (!t) return;
    const size_t n = std::strlen(t) + 1;
    Put(s_, W(), static_cast<std::uint32_t>(n));
    s_.append(t, n);
  }
  // The year fills the low 16 bits, the month the next byte and the day the top one: month 5 adds
  // 0x00050000 and day 17 adds 0x11000000.
  static DWORD DateWord(const uDate& d) {
    return static_cast<DWORD>(d.year) | (static_cast<DWORD>(d.month) << 16) |
           (static_cast<DWORD>(d.day) << 24);
  }
  // Layouts below 62 keep a category set in one word, so categories from index 32 on are dropped.
  // A null or short vector gives zero bits; testBit is not called past its length.
  static DWORD FirstWord(const RWBitVec* v) {
    DWORD x = 0;
    for (int b = 0; v && b < 32 && static_cast<size_t>(b) < v->length(); ++b)
      if (v->testBit(static_cast<size_t>(b))) x |= 1u << b;
    return x;
  }
  // Writes as many whole words as n needs, 2 for n = 40. Bits past the end of a shorter vector
  // count as 0, so the size follows from n and not from the vector.
  void Bits(const RWBitVec* v, int n) {
    const int words = n > 0 ? ((n - 1) >> 5) + 1 : 0;
    for (int w = 0; w < words; ++w) {
      std::uint32_t x = 0;
      for (int b = 0; b < 32; ++b)
        if (v && static_cast<size_t>(w * 32 + b) < v->length() &&
            v->testBit(static_cast<size_t>(w * 32 + b)))
          x |= 1u << b;
      U32(x);
    }
  }
  // Column of the model record layouts: 53-56, 57-58, 59-61, 62.
  int ML() const { return r_ <= 56 ? 0 : r_ <= 58 ? 1 : r_ <= 61 ? 2 : 3; }
  // Column of the page record layouts: 53, 54-56, 57, 58, 59-60, 61-62.
  int PL() const {
    return r_ < 54 ? 0 : r_ <= 56 ? 1 : r_ == 57 ? 2 : r_ == 58 ? 3 : r_ <= 60 ? 4 : 5;
  }

  void Model(const sModel* m) {
    static const int kSize[] = {582, 604, 688, 463};
    const int L = ML();
    Rec b(static_cast<size_t>(kSize[L]), 0);
    // Writes neighbouring fields from at[L] on, each width[L] wide, or leaves them all out if the
    // offset is -1. The run at {478, 486, 488, 252} with widths w2 puts actslots at 486 + 2 = 488
    // in column 1 and at 488 + 4 = 492 in column 2.
    auto run = [&](const short(&at)[4], const short(&width)[4],
                   std::initializer_list<std::int64_t> vs) {
      int i = 0;
      for (std::int64_t v : vs) {
        if (at[L] >= 0) At(b, at[L] + i * width[L], width[L], v);
        ++i;
      }
    };
    const short w4[4] = {4, 4, 4, 4}, w2[4] = {2, 2, 4, 4}, w1[4] = {1, 1, 1, 1};
    run({-1, -1, -1, 4}, w4, {1});
    run({-1, 4, 4, 8}, w4, {m->qnid_word});
    // Below 62 the four category sets are 32-bit masks inside the record. Revision 62 has
    // reference words of 1 here, and the bits follow behind the category names.
    if (L < 3)
      run({164, 168, 168, 48}, w4,
          {FirstWord(m->catsets[0]), FirstWord(m->catsets[1]), FirstWord(m->catsets[2]),
           FirstWord(m->catsets[3])});
    else
      run({164, 168, 168, 48}, w4, {1, 1, 1, 1});
    run({180, 184, 184, 64}, w4,
        {DateWord(m->created), DateWord(m->revised), DateWord(m->userrevised), 1, 1, 1, 1, 1, 1, 1,
         1, 1, 1});
    run({232, 236, 236, 116}, w4, {1, 1, 0});
    run({-1, -1, -1, 128}, w4, {m->nstrtab > 0 ? 1 : 0});
    run({244, 248, 248, 132}, w4, {m->name ? 1 : 0});
    run({252, 256, 256, 140}, w4,
        {m->xvxpath != nullptr, m->project != nullptr, m->descr != nullptr, m->scope != nullptr,
         m->source != nullptr, m->viewpoint != nullptr, m->purpose != nullptr, m->author != nullptr,
         m->note != nullptr, m->status != nullptr, m->initials != nullptr, m->actprefix != nullptr,
         m->timeunits != nullptr, m->currency != nullptr});
    // A fixed set of 32 presence words: 308 + 128 = 436 and 312 + 128 = 440 are exactly where the
    // next run starts.
    if (L < 3)
      for (int i = 0; i < 32; ++i)
        At(b, (L == 0 ? 308 : 312) + 4 * i, 4,
           m->udpcat_names && i < m->udpcatslots && m->udpcat_names[i] ? 1 : 0);
    run({436, 440, 440, 200}, w4,
        {m->nextuow, m->nextdstore, m->nextext, m->nextnum, m->nassocs, m->assocslots, m->ncruds,
         m->crudslots, m->nirun, m->irunslots});
    run({-1, -1, -1, 240}, w4, {m->nstrtab});
    run({-1, 480, 480, 244}, w4, {m->llcorner});
    // Two bytes wide below 59, so the bits of mflags from 16 up do not reach the file there.
    run({476, 484, 484, 248}, w2, {m->mflags});
    run({478, 486, 488, 252}, w2,
        {m->nacts, m->actslots, m->nicoms, m->icomslots, m->ndgrs, m->dgrslots, m->nfonts,
         m->fontslots, m->ncostctrs, m->costctrslots, m->nents, m->entslots, m->natts,
         m->attslots});
    run({506, 514, 544, 308}, w2, {m->nudfs, m->udfslots, m->actnumconv, m->dianumconv});
    run({514, 522, 560, 324}, w2,
        {m->ctxno, m->cda_fnt, m->cdi_fnt, m->dda_fnt, m->ddi_fnt, m->bdu_fnt, m->bds_fnt,
         m->nt_fnt, m->tb_fnt, m->rpt_fnt, m->dgrt_fnt, m->dgrn_fnt, m->bds90_fnt});
    run({-1, -1, -1, 376}, w4, {m->sw_fnt});
    run({540, 548, 612, 380}, w2,
        {m->xcells, m->ycells, m->skoffx, m->skoffy, m->skwdt, m->skhgt, m->aawdt, m->aahgt});
    run({556, 564, 644, 412}, w2, {m->npal});
    run({-1, 566, 648, 416}, w2, {m->ver});
    run({-1, -1, -1, 420}, w4, {m->udpcatslots});
    run({558, 568, 652, 424}, w1,
        {m->timeframe, m->magic, m->txtclr, m->actclr[0], m->actclr[1], m->actclr[2], m->icomclr[0],
         m->icomclr[1]});
    run({-1, -1, -1, 432}, w1, {m->clrx[0], m->clrx[1], m->clrx[2]});
    run({566, 576, 660, 435}, w1,
        {m->diaprefixflg, m->actprefixflg, m->icomflg, m->showarrnames, m->showactnums,
         m->showactcosts, m->showtunnel, m->icombreak, m->idefkit, m->ideftitle, m->costdps,
         m->freqdps, m->durdps});
    run({580, 590, 674, 449}, w1, {m->meth, m->oprref});
    run({-1, 592, 676, 451}, w1,
        {m->dispcolors, m->boxshadows, m->ping, m->squiggles, m->movable, m->growable,
         m->acttextinbox, m->autoadj});
    run({-1, 601, 685, 460}, w1, {m->hiblock, m->sortarrows, m->enforcerules});
    Raw(b);
    for (const char* t :
         {m->name, m->xvxpath, m->project, m->descr, m->scope, m->source, m->viewpoint, m->purpose,
          m->author, m->note, m->status, m->initials, m->actprefix, m->timeunits})
      Text(t);
    if (m->currency) {
      // The first 12 bytes are copied by count because they may hold zeros. Each zero becomes '5',
      // or Text would end there and drop the name behind them.
      std::string c(m->currency, 12);
      for (char& ch : c)
        if (!ch) ch = '5';
      c += m->currency + 12;
      Text(c.c_str());
    }
    // Below 62 names past the 32nd are not written, to match the 32 presence words in the record.
    const int cats = L < 3 ? 32 : m->udpcatslots;
    if (L == 3) {
      // Revision 62 keeps these words outside the record, one id word of 0 per category slot, then
      // one presence word per name.
      for (int i = 0; i < cats; ++i) U32(0);
      for (int i = 0; i < cats; ++i) U32(m->udpcat_names && m->udpcat_names[i] ? 1 : 0);
    }
    for (int i = 0; m->udpcat_names && i < cats && i < m->udpcatslots; ++i)
      Text(m->udpcat_names[i]);
    if (L == 3) {
      for (const RWBitVec* v : m->catsets) Bits(v, cats);
      if (m->nstrtab > 0) {
        for (int i = 0; i < m->nstrtab; ++i) U32(m->strtab[i] ? 1 : 0);
        for (int i = 0; i < m->nstrtab; ++i) Text(m->strtab[i]);
      }
      // An empty role dictionary of a revision below 65.
      dict_at_ = s_.size();
      for (int i = 0; i < 4; ++i) U32(0);
    }
  }

  // An index outside the table, -1 included, gives 0, so no definition is read past its ends.
  static int Type(const sModel* m, int udf) {
    return udf >= 0 && udf < m->udfslots ? m->udfs[udf].type : 0;
  }
  static bool IsText(int t) { return t == 1 || t == 2 || t == 4; }

  // Writes the records of all slots first; names, descriptions and lists follow in a second pass
  // over the used ones.
  void Udfs(const sModel* m) {
    const int size = r_ < 59 ? 18 : r_ < 62 ? 20 : 24;
    for (int i = 0; i < m->udfslots; ++i) {
      const sUdf& u = m->udfs[i];
      Rec b(static_cast<size_t>(size), 0);
      // A free slot still takes a full record, all zero. Its type byte of 0 marks it, and the
      // second pass skips it by the same test.
      if (u.type) {
        At(b, 4, 4, r_ < 62 ? FirstWord(u.catbits) : 1);
        At(b, 8, 4, u.name ? 1 : 0);
        At(b, 12, 4, u.list ? 1 : 0);
        if (r_ >= 62) At(b, 16, 4, u.descr ? 1 : 0);
        // The word for descr at 16 exists from 62 on and pushes the type byte from 16 to 20.
        const int t = r_ < 62 ? 16 : 20;
        At(b, t, 1, u.type);
        At(b, t + 1, 1, u.fmt);
      }
      Raw(b);
    }
    for (int i = 0; i < m->udfslots; ++i) {
      const sUdf& u = m->udfs[i];
      if (!u.type) continue;
      Text(u.name);
      if (r_ >= 62) {
        Text(u.descr);
        Bits(u.catbits, m->udpcatslots);
      }
      if (!u.list || !pm::procdata::IsListType(u.type)) continue;
      const sUdfList* l = u.list;
      // From 59 on two words and two 4-byte counts make 16 bytes. Before that the first word stays
      // 0 and two 2-byte counts end the header at 12.
      Rec h(Wide() ? 16 : 12, 0);
      if (Wide()) {
        At(h, 0, 4, 1), At(h, 4, 4, 1), At(h, 8, 4, l->nstr), At(h, 12, 4, l->n);
      } else {
        At(h, 4, 4, 1), At(h, 8, 2, l->nstr), At(h, 10, 2, l->n);
      }
      Raw(h);
      // One id word per value, 0 for no id, stands between the header and the values.
      for (int v = 0; v < l->n; ++v) U32(0);
      const bool texts = u.type == 8 || u.type == 10;
      for (int v = 0; v < l->n; ++v) {
        switch (u.type) {
          case 8:
          case 10:
            U32(static_cast<char**>(l->vals)[v] ? 1 : 0);
            break;
          case 11:
            U32(DateWord(static_cast<uDate*>(l->vals)[v]));
            break;
          case 12: {
            std::uint64_t bits;
            std::memcpy(&bits, &static_cast<double*>(l->vals)[v], 8);
            // The low half of the double goes first, so its eight bytes are in little-endian
            // order.
            U32(static_cast<std::uint32_t>(bits)), U32(static_cast<std::uint32_t>(bits >> 32));
            break;
          }
          case 13:
            s_ += static_cast<char>(static_cast<BYTE*>(l->vals)[v]);
            break;
          default:
            U32(static_cast<std::uint32_t>(static_cast<LONG*>(l->vals)[v]));
            break;
        }
      }
      // Types 8 and 10 wrote just presence words above, so their texts follow here; the other
      // types already have their values in the file.
      for (int v = 0; texts && v < l->nstr; ++v) Text(static_cast<char**>(l->vals)[v]);
    }
  }

  // Writes the fixed records of all n values, then their texts and choices in the same order. The
  // form of a value depends on its definition, so the definitions table has to come earlier in the
  // file.
  void Values(const sModel* m, const sIudf* udis, int n) {
    const int size = Wide() ? 20 : 18;
    for (int i = 0; i < n; ++i) {
      const sIudf& u = udis[i];
      Rec b(static_cast<size_t>(size), 0);
      const int type = Type(m, u.udf);
      if (IsText(type)) {
        At(b, 0, 4, u.val.text ? 1 : 0);
      } else if (pm::procdata::IsListType(type)) {
        // Up to 56 a list value is one 2-byte index without a count. Several choices have no room
        // there, and just sel.one goes out.
        if (r_ <= 56) {
          At(b, 0, 2, u.val.sel.one);
        } else {
          At(b, 0, 4, u.val.sel.count > 1 ? 1 : 0);
          At(b, 4, 2, u.val.sel.one), At(b, 6, 2, u.val.sel.count);
        }
      } else {
        std::memcpy(b.data(), u.val.raw, 8);
      }
      // The definition index closes the record: 16 + 2 = 18 bytes, or 16 + 4 = 20 from 59 on.
      At(b, 16, Wide() ? 4 : 2, u.udf);
      Raw(b);
    }
    for (int i = 0; i < n; ++i) {
      const sIudf& u = udis[i];
      if (u.udf == -1) continue;
      const int type = Type(m, u.udf);
      if (IsText(type)) Text(u.val.text);
      // The choices exist from 57 on, like the count that announces them, and are 2 bytes wide in
      // every revision.
      if (r_ > 56 && pm::procdata::IsListType(type) && u.val.sel.count > 1)
        for (int k = 0; k < u.val.sel.count; ++k) Put(s_, 2, u.val.sel.many[k]);
    }
  }

  void Notes(const sNotes* n) {
    if (!n) return;
    for (const char* t : {n->note, n->objects, n->facts, n->descr, n->constraints}) U32(t ? 1 : 0);
    for (const char* t : {n->note, n->objects, n->facts, n->descr, n->constraints}) Text(t);
  }

  void Activities(const sModel* m) {
    const int size = r_ < 59 ? 64 : r_ < 61 ? 76 : 84;
    for (int i = 0; i < m->actslots; ++i) {
      const sActiv& a = m->acts[i];
      Rec b(static_cast<size_t>(size), 0);
      std::memcpy(b.data(), &a.aval0, 8);
      std::memcpy(b.data() + 8, &a.aval1, 8);
      int at = 16;
      // The notes word stands between author and source. For costs and user values the count
      // decides, so an allocated but empty array is stored as 0.
      for (const void* p :
           {static_cast<const void*>(a.ncosts ? a.costs : nullptr),
            static_cast<const void*>(a.nudis ? a.udis : nullptr), static_cast<const void*>(a.name),
            static_cast<const void*>(a.defn), static_cast<const void*>(a.author),
            static_cast<const void*>(a.notes), static_cast<const void*>(a.source),
            static_cast<const void*>(a.status)}) {
        At(b, at, 4, p ? 1 : 0);
        at += 4;
      }
      const int w = Wide() ? 4 : 2;
      const int nums[] = {a.orig, a.num, a.ncosts, a.nudis, a.xref};
      // Five numbers from 48 on end at 58 or at 68, where the colours follow below 61. From 61 on
      // the extra word and its count take 68 to 75, so the colours move to 76, the in-use byte to
      // 79 and kind to 80, with boxtype behind them at 81.
      for (int k = 0; k < 5; ++k) At(b, 48 + k * w, w, nums[k]);
      if (r_ >= 61) At(b, 68, 4, a.nextra ? 1 : 0), At(b, 72, 4, a.nextra), At(b, 81, 1, a.boxtype);
      const int clr = r_ < 59 ? 58 : r_ < 61 ? 68 : 76;
      std::memcpy(b.data() + clr, a.clr, 3);
      b[static_cast<size_t>(clr + 3)] = a.inuse;
      b[static_cast<size_t>(clr + 4)] = a.kind;
      Raw(b);
    }
    // One id word per slot, free slots included, stands between the records and the texts; 0 means
    // no id.
    for (int i = 0; i < m->actslots; ++i) U32(0);
    for (int i = 0; i < m->actslots; ++i) {
      const sActiv& a = m->acts[i];
      // The bits 0x80 and 0x20 alone do not make a slot used. Its record is written with them, but
      // no texts, costs or values follow.
      if (!(a.inuse & ~0xA0)) continue;
      Text(a.name), Text(a.defn), Text(a.author);
      Notes(a.notes);
      Text(a.status), Text(a.source);
      for (int c = 0; c < a.ncosts; ++c) {
        // After the cost come four bytes left at 0, then the index and the flags: 12 + 2 + 1 = 15
        // bytes. The wide form ends at 17 and is filled up to 20.
        Rec k(Wide() ? 20 : 15, 0);
        std::memcpy(k.data(), &a.costs[c].cost, 8);
        At(k, 12, Wide() ? 4 : 2, a.costs[c].ccent);
        At(k, Wide() ? 16 : 14, 1, a.costs[c].ovflags);
        Raw(k);
      }
      Values(m, a.udis, a.nudis);
      if (r_ >= 61)
        for (int x = 0; x < a.nextra; ++x) U32(a.extra[x]);
    }
  }

  void Arrows(const sModel* m) {
    for (int i = 0; i < m->icomslots; ++i) {
      const sIcom& c = m->icoms[i];
      Rec b(32, 0);
      At(b, 0, 4, c.nudis ? 1 : 0);
      At(b, 4, 4, c.name ? 1 : 0), At(b, 8, 4, c.defn ? 1 : 0), At(b, 12, 4, c.author ? 1 : 0);
      At(b, 16, 4, c.notes ? 1 : 0), At(b, 20, 4, c.status ? 1 : 0);
      // The record has 32 bytes in both widths: the count takes 24 to 27 or just 26 to 27, so the
      // bytes from 28 on do not move.
      if (Wide())
        At(b, 24, 4, c.nudis);
      else
        At(b, 26, 2, c.nudis);
      b[28] = c.clr[0], b[29] = c.clr[1], b[30] = c.inuse;
      Raw(b);
    }
    for (int i = 0; i < m->icomslots; ++i) U32(0);
    for (int i = 0; i < m->icomslots; ++i) {
      const sIcom& c = m->icoms[i];
      if (!c.inuse) continue;
      Text(c.name), Text(c.defn), Text(c.author);
      Notes(c.notes);
      Text(c.status);
      Values(m, c.udis, c.nudis);
    }
  }

  void CostCentres(const sModel* m) {
    for (int i = 0; i < m->costctrslots; ++i) {
      const sCcent& c = m->costctrs[i];
      Rec b(Wide() ? 16 : 13, 0);
      At(b, 4, 4, c.name ? 1 : 0), At(b, 8, 4, c.defn ? 1 : 0), At(b, 12, 1, c.inuse);
      Raw(b);
    }
    // Runs over the number of used cost centres and not over the slots, so the used ones must fill
    // the first slots without a gap.
    for (int i = 0; i < m->ncostctrs; ++i) Text(m->costctrs[i].name), Text(m->costctrs[i].defn);
  }

  void Entities(const sModel* m) {
    for (int i = 0; i < m->entslots; ++i) {
      const sEnt& e = m->ents[i];
      // The wide record is the shorter one, 28 bytes against 32, and its flags byte sits at 24
      // instead of 20.
      Rec b(Wide() ? 28 : 32, 0);
      DWORD id = e.tvid ? e.tvid->GetNumber() : 0;
      // Number and flags share one word: 83 with xvonly becomes 0x80000053, 82 with generated
      // 0x40000052.
      if (e.xvonly) id |= 0x80000000u;
      if (e.generated) id |= 0x40000000u;
      At(b, 4, 4, id), At(b, 8, 4, e.name ? 1 : 0), At(b, 12, 4, e.defn ? 1 : 0);
      At(b, Wide() ? 24 : 20, 1, e.eflags);
      Raw(b);
    }
    // Slots without flag 0x10 have a record but no texts.
    for (int i = 0; i < m->entslots; ++i)
      if (m->ents[i].eflags & 0x10) Text(m->ents[i].name), Text(m->ents[i].defn);
  }

  void Attributes(const sModel* m) {
    for (int i = 0; i < m->attslots; ++i) {
      const sEA& a = m->atts[i];
      Rec b(Wide() ? 36 : 32, 0);
      DWORD id = a.tvid ? a.tvid->GetNumber() : 0;
      if (a.generated) id |= 0x40000000u;
      // Unlike in an entity, xvonly has a word of its own at 0, and just generated is packed with
      // the number.
      At(b, 0, 4, a.xvonly ? 0x80000000u : 0), At(b, 4, 4, id);
      At(b, 12, 4, a.parentname ? 1 : 0), At(b, 16, 4, a.name ? 1 : 0),
          At(b, 20, 4, a.defn ? 1 : 0);
      At(b, 24, Wide() ? 4 : 2, a.ent);
      At(b, Wide() ? 32 : 28, 1, a.eflags);
      Raw(b);
    }
    for (int i = 0; i < m->attslots; ++i) U32(0);
    for (int i = 0; i < m->attslots; ++i)
      if (m->atts[i].eflags & 0x10)
        Text(m->atts[i].parentname), Text(m->atts[i].name), Text(m->atts[i].defn);
  }

  // Reads the members by position: T must begin with three ints, followed directly by the flags
  // byte and, if typed is set, by one more byte. Reordering the members of these structures would
  // change the file without an error at compile time.
  template <typename T>
  void Usage(const T* t, int slots, bool typed) {
    for (int i = 0; i < slots; ++i) {
      Rec b(Wide() ? 16 : 8, 0);
      const int w = Wide() ? 4 : 2;
      const int* f = reinterpret_cast<const int*>(&t[i]);
      for (int k = 0; k < 3; ++k) At(b, k * w, w, f[k]);
      const BYTE* bytes = reinterpret_cast<const BYTE*>(f + 3);
      At(b, 3 * w, 1, bytes[0]);
      if (typed) At(b, 3 * w + 1, 1, bytes[1]);
      Raw(b);
    }
    // The id words follow the whole table, one per slot, and there are no texts.
    for (int i = 0; i < slots; ++i) U32(0);
  }
  void DataUsage(const sModel* m) {
    Usage(m->assocs, m->assocslots, false);
    Usage(m->cruds, m->crudslots, true);
    Usage(m->iruns, m->irunslots, true);
  }

  void Palette(const sModel* m) {
    const int n = m->npal;
    // The colours start at 14 and four zero bytes remain behind them: with n = 16 the record has
    // 82 bytes and the colours take 14 to 77. The count is not stored here; it stands in the model
    // record as npal.
    Rec b(static_cast<size_t>(18 + 4 * n), 0);
    At(b, 0, 4, 1);
    for (int i = 0; i < n; ++i) {
      const sPalEntry& e = m->pal->palPalEntry[i];
      b[static_cast<size_t>(14 + 4 * i)] = e.peRed, b[static_cast<size_t>(15 + 4 * i)] = e.peGreen;
      b[static_cast<size_t>(16 + 4 * i)] = e.peBlue, b[static_cast<size_t>(17 + 4 * i)] = e.peFlags;
    }
    Raw(b);
    for (int i = 0; i < n; ++i) U32(0);
  }

  void Fonts(const sModel* m) {
    for (int i = 0; i < m->fontslots; ++i) {
      const sTparms& f = m->fonts[i];
      const LOGFONT& l = f.logfont;
      // The narrow record has its fields end to end: 6 + 10 = 16, + 8 = 24, + 32 = 56, + 2 = 58
      // for the in-use byte. The wide one gives 8 + 20 = 28, then 36, 68 and 72.
      Rec b(Wide() ? 76 : 59, 0);
      const LONG v[] = {l.lfHeight, l.lfWidth, l.lfEscapement, l.lfOrientation, l.lfWeight};
      for (int k = 0; k < 5; ++k) At(b, (Wide() ? 8 : 6) + k * W(), W(), v[k]);
      const BYTE bytes[] = {l.lfItalic,       l.lfUnderline,     l.lfStrikeOut, l.lfCharSet,
                            l.lfOutPrecision, l.lfClipPrecision, l.lfQuality,   l.lfPitchAndFamily};
      std::memcpy(b.data() + (Wide() ? 28 : 16), bytes, 8);
      // Copied without its terminator; the zeroed buffer supplies that and the rest of the 32
      // bytes.
      std::memcpy(b.data() + (Wide() ? 36 : 24), l.lfFaceName, std::strlen(l.lfFaceName));
      At(b, Wide() ? 68 : 56, W(), f.ptsize);
      At(b, Wide() ? 72 : 58, 1, f.inuse);
      Raw(b);
    }
  }

  void Diagrams(const sModel* m) {
    for (int i = 0; i < m->dgrslots; ++i) {
      const sDiagr& d = m->dgrs[i];
      Rec b(Wide() ? 76 : 64, 0);
      At(b, 0, 4, DateWord(d.created)), At(b, 4, 4, DateWord(d.userrevised));
      At(b, 8, 4, DateWord(d.revised));
      At(b, 20, 4, d.page ? 1 : 0);
      int at = 24;
      for (const char* t : {d.cnumber, d.pageno, d.usedat, d.status, d.title, d.dgrno, d.text}) {
        At(b, at, 4, t ? 1 : 0);
        at += 4;
      }
      const int w = Wide() ? 4 : 2;
      // The seven text words end at 52. The four numbers start after a gap, at 54 or 56, and end
      // at 62 or 72, where the in-use byte stands.
      const int base = Wide() ? 56 : 54;
      const int v[] = {d.kind, d.sub, d.actid, d.parent};
      for (int k = 0; k < 4; ++k) At(b, base + k * w, w, v[k]);
      At(b, Wide() ? 72 : 62, 1, d.inuse), At(b, Wide() ? 73 : 63, 1, d.meth);
      Raw(b);
    }
    for (int i = 0; i < m->dgrslots; ++i) {
      const sDiagr& d = m->dgrs[i];
      // Bit 0x10 counts as used from 59 on. Before that a slot with this bit alone has a record
      // but no texts and no page. A slot that passes must have a page, which Page reads at once.
      if (!(d.inuse & (Wide() ? 0x1F : 0x0F))) continue;
      for (const char* t : {d.cnumber, d.pageno, d.usedat, d.status, d.title, d.dgrno, d.text})
        Text(t);
      Page(d);
    }
  }

  void Page(const sDiagr& d) {
    static const int kSize[] = {124, 128, 132, 140, 198, 207};
    const int L = PL();
    const sPage& p = *d.page;
    Rec b(static_cast<size_t>(kSize[L]), 0);
    if (L > 0) At(b, 0, 4, p.version);
    const int refs = L == 0 ? 20 : 24;
    for (int k = 0; k < 9; ++k) At(b, refs + 4 * k, 4, 1);
    if (L == 5) At(b, 60, 4, p.ruler ? 1 : 0);
    // The nine words from refs on take 36 bytes and end at 56 or 60. In column 5 the ruler word
    // takes 60, so this one moves to 64. It and the word for seq are 8 bytes, which gives the
    // start of the values below.
    const int title = L == 0 ? 56 : L == 5 ? 64 : 60;
    At(b, title, 4, p.scenario ? 1 : 0), At(b, title + 4, 4, p.seq);
    const int vals = L == 0 ? 64 : L == 5 ? 72 : 68;
    const int w = L >= 4 ? 4 : 2;
    const int v[] = {p.pgword,    p.nlinks,    p.linkslots, p.nhsegs,   p.hsegslots, p.nvsegs,
                     p.vsegslots, p.notesused, p.noteslots, p.nnets,    p.netslots,  p.ndabs,
                     p.dabslots,  p.xcells,    p.ycells,    p.skoffx,   p.skoffy,    p.skwdt,
                     p.skhgt,     p.aawdt,     p.aahgt,     p.pgstate,  p.lab_fnt,   p.box_fnt,
                     p.note_fnt,  p.bds_fnt,   p.bdu_fnt,   p.dgrt_fnt, p.dgrn_fnt};
    // The 29 values end where the next tables go on: 64 + 58 = 122 in column 0, 68 + 116 = 184 in
    // column 4 and 72 + 116 = 188 in column 5.
    for (int k = 0; k < 29; ++k) At(b, vals + k * w, w, v[k]);
    static const short kZoom[] = {-1, -1, 128, 128, 184, 188};
    static const short kDisp[] = {-1, -1, -1, 132, 188, 192};
    static const short kLast[] = {122, 126, 126, 126, 196, 204};
    At(b, kZoom[L], 4, p.zoom);
    // The test is needed for the second value: with -1, At would pass over the first but store the
    // second at -1 + 4 = 3, inside the version word.
    if (kDisp[L] >= 0) At(b, kDisp[L], 4, p.dispoff[0]), At(b, kDisp[L] + 4, 4, p.dispoff[1]);
    if (L == 5) At(b, 200, 4, p.lane_udf), At(b, 206, 1, p.lanes_by_udf);
    At(b, kLast[L], 1, p.idefkit), At(b, kLast[L] + 1, 1, p.ideftitle);
    Raw(b);
    // For a node tree the scenario text comes after the tree record, for other pages ahead of
    // their tables. Nothing else follows a tree.
    if (d.kind == kDiagNodeTree) {
      NodeTree(p);
      Text(p.scenario);
      return;
    }
    Text(p.scenario);
    if (L == 5 && p.ruler) Ruler(*p.ruler);
    Boxes(p);
    Segments(p.hsegs, p.hsegslots);
    Segments(p.vsegs, p.vsegslots);
    Links(p);
    Nets(p);
    Notes(p);
  }

  // The page ruler of revisions 61 and 62: its values, drawing data and
  // label presence word, then the label.
  void Ruler(CPageRuler& r) {
    uUdf v[4];
    r.GetLeftValue(v[0]), r.GetRightValue(v[1]), r.GetMajorInc(v[2]), r.GetMinorInc(v[3]);
    for (const uUdf& x : v) s_.append(reinterpret_cast<const char*>(x.raw), 8);
    const char* label = nullptr;
    uUdf a, b, c, d;
    LONG udp, unit, lab, band, width, area, style;
    BYTE bk, hash, minor, unitc, text, flags;
    // This call is used for the label and the drawing fields; a to d are not written, since the
    // four values come from their own getters above.
    r.GetDrawData(label, a, b, c, d, udp, unit, lab, band, width, area, style, bk, hash, minor,
                  unitc, text, flags);
    for (LONG x : {udp, unit, lab, band, width, area, style})
      Put(s_, 4, static_cast<std::uint32_t>(x));
    for (BYTE x : {bk, hash, minor, unitc, text, flags}) s_ += static_cast<char>(x);
    Put(s_, 4, label ? 1 : 0);
    Text(label);
  }

  void NodeTree(const sPage& p) {
    // Takes a copy, so that a page without a tree still writes a record of the full size, filled
    // from an empty sNtree.
    const sNtree t = p.ntree ? *p.ntree : sNtree{};
    const int size = r_ < 59 ? 35 : r_ < 62 ? 60 : 64;
    Rec b(static_cast<size_t>(size), 0);
    const int w = Wide() ? 4 : 2;
    const int nums[] = {t.nrows,    t.rowslots, t.nboxes,   t.boxslots, t.sheet[0],  t.sheet[1],
                        t.sheet[2], t.sheet[3], t.sheet[4], t.sheet[5], t.numlevels, t.defboxwdt};
    // The twelfth number, defboxwdt, joins at 62. The numbers end at 8 + 22 = 30, 8 + 44 = 52 or 8
    // + 48 = 56, where the flag bytes begin; the sixth of those, orthogonal, has no room in the 35
    // bytes used below 59.
    for (int k = 0; k < (r_ >= 62 ? 12 : 11); ++k) At(b, 8 + k * w, w, nums[k]);
    const BYTE bytes[] = {t.dispflags,  t.drawbox,    t.boxwdtpref,
                          t.drawborder, t.bulletlast, t.orthogonal};
    const int at = r_ < 59 ? 30 : r_ < 62 ? 52 : 56;
    for (int k = 0; k < (r_ < 59 ? 5 : 6); ++k) b[static_cast<size_t>(at + k)] = bytes[k];
    Raw(b);
  }

  void Boxes(const sPage& p) {
    for (int i = 0; i < p.dabslots; ++i) {
      const sDab& x = p.dabs[i];
      Rec b(Wide() ? 36 : 24, 0);
      At(b, 4, 4, x.boxnum);
      // The rectangle is in array order here, while OldModelWriter stores it as 0, 2, 1, 3.
      const int v[] = {x.fnt, x.actid, x.rect[0], x.rect[1], x.rect[2], x.rect[3]};
      for (int k = 0; k < 6; ++k) At(b, 8 + k * W(), W(), v[k]);
      const int at = Wide() ? 32 : 20;
      b[static_cast<size_t>(at)] = x.txtclr, b[static_cast<size_t>(at + 1)] = x.bkclr;
      b[static_cast<size_t>(at + 2)] = x.titleclr, b[static_cast<size_t>(at + 3)] = x.inuse;
      Raw(b);
    }
  }

  template <typename Seg>
  void Segments(const Seg* s, int n) {
    for (int i = 0; i < n; ++i) {
      // Reads a segment by position, so both types must consist of nine ints followed directly by
      // four bytes. That gives 9 * 2 + 4 = 22 or 9 * 4 + 4 = 40 bytes.
      const int* v = reinterpret_cast<const int*>(&s[i]);
      Rec b(Wide() ? 40 : 22, 0);
      for (int k = 0; k < 9; ++k) At(b, k * W(), W(), v[k]);
      const BYTE* e = reinterpret_cast<const BYTE*>(v + 9);
      std::memcpy(b.data() + (Wide() ? 36 : 18), e, 4);
      Raw(b);
    }
  }

  void Links(const sPage& p) {
    const int size = r_ <= 56 ? 18 : r_ < 59 ? 19 : 24;
    for (int i = 0; i < p.linkslots; ++i) {
      const sNlink& l = p.links[i];
      Rec b(static_cast<size_t>(size), 0);
      // The first 12 bytes of the record stay 0. The two indexes end at 16 or 20, where the flag
      // bytes start.
      At(b, 12, W(), l.net), At(b, Wide() ? 16 : 14, W(), l.labref);
      const int at = Wide() ? 20 : 16;
      b[static_cast<size_t>(at)] = l.lkflags, b[static_cast<size_t>(at + 1)] = l.inuse;
      // The width byte came in with 57: at offset 18 it makes the narrow record 19 bytes long
      // instead of 18.
      if (r_ > 56) b[static_cast<size_t>(at + 2)] = l.width;
      Raw(b);
    }
  }

  void Nets(const sPage& p) {
    for (int i = 0; i < p.netslots; ++i) {
      const sNet& n = p.nets[i];
      Rec b(Wide() ? 56 : 32, 0);
      for (int k = 0; k < 4; ++k) At(b, k * W(), W(), n.lab_rect[k]);
      // icom goes out as it stands, for lanes too; lane_udi is not stored by this writer.
      const int v[] = {n.fnt, n.zag_tx, n.zag_ty, n.zag_ax, n.zag_ay, n.icom, n.pnet};
      // Four zero bytes separate the label rectangle from these numbers. They run from 12 to 25 or
      // from 20 to 47, and the single bytes follow at 26 or 48.
      for (int k = 0; k < 7; ++k) At(b, (Wide() ? 20 : 12) + k * W(), W(), v[k]);
      const BYTE e[] = {n.netflags, n.labflags, n.inuse, n.netbyte, n.clr[0], n.clr[1]};
      std::memcpy(b.data() + (Wide() ? 48 : 26), e, 6);
      if (r_ >= 61) b[54] = n.clr[2];
      Raw(b);
    }
  }

  void Notes(const sPage& p) {
    for (int i = 0; i < p.noteslots; ++i) {
      const sTxt& t = p.notes[i];
      Rec b(Wide() ? 32 : 20, 0);
      // The two marker pointers become 1 and 2, and a text of the note's own becomes 7, so the
      // word is more than a presence flag.
      const DWORD word = t.text == kNoteViewpoint ? 1 : t.text == kNotePurpose ? 2 : t.text ? 7 : 0;
      At(b, 4, 4, word), At(b, 8, W(), t.fnt);
      for (int k = 0; k < 4; ++k) At(b, (Wide() ? 12 : 10) + k * W(), W(), t.rect[k]);
      const int at = Wide() ? 28 : 18;
      b[static_cast<size_t>(at)] = t.clr, b[static_cast<size_t>(at + 1)] = t.inuse;
      Raw(b);
    }
    for (int i = 0; i < p.noteslots; ++i) {
      const sTxt& t = p.notes[i];
      // NoteShowsModelText keeps the markers away from Text, which would run strlen on them.
      if (t.inuse && t.text && !NoteShowsModelText(t.text)) Text(t.text);
    }
  }

  short r_;
  std::string s_;
  // Set while a revision 62 file is written, as an offset from the start of the file; it stays 0
  // for the other revisions.
  size_t dict_at_ = 0;
};

}  // namespace pm::test
