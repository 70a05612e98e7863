// Reading the body of the model file (the model record, its tables and
// its diagrams), revisions 63 to 77.
//
// Nothing read is trusted: pointer words only say whether something
// follows, counts are checked against the bytes left before anything is
// allocated for them, in-use counts against slot counts, and indexes that
// later code follows against the tables they index. A check that fails
// fails the read as a short read does.
#include <cstring>
#include <memory>
#include <vector>

#include "base/basicutil/status_strings.h"
#include "base/basicutil/string_functions.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/model_file.h"
#include "procdata/core/model_file_io.h"
#include "procdata/core/model_free.h"
#include "procdata/core/text_output.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/geometry/role_dict.h"

namespace pm::procdata::mfile {
namespace {

// Fields carry no tags, so the revision alone decides which bytes come next. Each constant is the
// first revision with its layout and is tested through in.Has(), which means "this revision or
// later": a file of revision 68 takes the kRev64 and kRev68 branches but not the kRev69 one. A
// wrong branch shifts every field read after it.
constexpr short kRev64 = 64;  // model and page draw styles, box pictures
constexpr short kRev68 = 68;  // bit 3 of the draw styles set before
constexpr short kRev69 = 69;  // data-model sources and id records of the data model
constexpr short kRev70 = 70;  // entities lose an ignored word
constexpr short kRev74 = 74;  // org-chart boxes and rows carry ids
constexpr short kRev76 = 76;  // lane instance records; sources only while switched on
constexpr short kRev77 = 77;  // defnote, branch log

// Page sizes in cells beyond this are refused: the row and column indexes
// are allocated from them.
constexpr int kMaxCells = 1 << 18;

// Null comes back both for an empty table and for a failed allocation; Alloc tells the two apart
// by n > 0. The sections skip free slots without writing to them, so they count on the cleared
// memory of farzcalloc for null pointers and zero in-use bytes.
template <typename T>
T* Table(int slots) {
  if (slots <= 0) return nullptr;
  return static_cast<T*>(farzcalloc(static_cast<DWORD>(slots), sizeof(T)));
}

// Allocates a table of n slots; false (the reader failed) when that fails.
template <typename T>
bool Alloc(In& in, T*& table, int n) {
  table = Table<T>(n);
  if (n > 0 && !table) return in.Fail();
  return true;
}

// -1 or an index below slots.
bool IndexOk(int index, int slots) { return index == -1 || (index >= 0 && index < slots); }
// A bad index also marks the reader failed, so later reads fail too. With 10 slots, -1, 0 and 9
// pass while 10 and -2 fail; with 0 slots only -1 passes.
bool CheckIndex(In& in, int index, int slots) { return IndexOk(index, slots) || in.Fail(); }

// A date is one packed word: year in the low 16 bits, month in the next 8, day in the top 8. The
// word 0x0F0307CF gives year 0x07CF = 1999, month 3, day 15.
bool Date(In& in, uDate& d) {
  DWORD w = 0;
  if (!in.U32(w)) return false;
  d.year = static_cast<WORD>(w & 0xFFFF);
  d.month = static_cast<BYTE>((w >> 16) & 0xFF);
  d.day = static_cast<BYTE>(w >> 24);
  return true;
}

// Used for the three dates of the model record; the dates of diagrams and of list values go
// through Date alone. A year of 0 is left as it is and not handed to fix_year.
bool FixedDate(In& in, uDate& d) {
  if (!Date(in, d)) return false;
  if (d.year > 0) d.year = static_cast<WORD>(fix_year(d.year));
  return true;
}

// Reads a status text and passes it through the status texts.
bool Status(In& in, bool present, char*& status) {
  if (!in.Text(present, status)) return false;
  if (status) status = qn_resolve_status(status);
  return true;
}

// Reads n bits stored as 32-bit words, rounded up: 32 bits take (31 >> 5) + 1 = 1 word, 33 bits
// take 2. With n = 0 nothing is read, yet out still receives an empty vector, so it is non-null
// after success. The callers pass the category count, which ModelSection has checked against the
// bytes left.
bool Bits(In& in, int n, RWBitVec*& out) {
  const int words = n > 0 ? ((n - 1) >> 5) + 1 : 0;
  std::vector<DWORD> w(static_cast<size_t>(words));
  for (DWORD& v : w)
    if (!in.U32(v)) return false;
  out = UlongsToBits(w.data(), n);
  return true;
}

// The answer is 0 for -1, for an index outside the table and while the table is not loaded. Value
// records can be decoded only once UdfSection has filled the types, which is why that section is
// read before the activities.
int TypeOfUdf(const sModel* m, int udf) {
  if (udf < 0 || udf >= m->udfslots || !m->udfs) return 0;
  return m->udfs[udf].type;
}

// These are the types with a single text as value. The text list and command list types are not
// among them; Iudf sends list types down its selection branch instead.
bool IsTextType(int t) {
  return t == XVUdpDataType::kText || t == XVUdpDataType::kParagraph ||
         t == XVUdpDataType::kCommand;
}

// A UDP instance record. owned_ok false (a lane record) drops any value
// memory the record brings, since lane records own none.
bool Iudf(In& in, const sModel* m, sIudf& u, bool owned_ok = true) {
  // The eight value bytes come before the definition index that says how to read them, so they are
  // kept raw until the type is known. For a text the first four are a presence word; for a list
  // bytes 4-5 are `one` and 6-7 the count. Bytes 00 00 00 00 03 00 01 00 in a list give one = 3,
  // count = 1.
  BYTE raw[8];
  if (!in.Bytes(raw, 8) || !in.Id(u.qnid) || !in.Id(u.qnid2) || !in.I32(u.udf)) return false;
  if (!CheckIndex(in, u.udf, m->udfslots)) return false;
  const int type = u.udf == -1 ? 0 : TypeOfUdf(m, u.udf);
  const bool word = (raw[0] | raw[1] | raw[2] | raw[3]) != 0;
  const short one = static_cast<short>(raw[4] | (raw[5] << 8));
  const short count = static_cast<short>(raw[6] | (raw[7] << 8));
  if (IsTextType(type)) {
    char* text = nullptr;
    if (!in.Text(word, text)) return false;
    if (!owned_ok) text = static_cast<char*>(farzfree(text));
    u.val.text = text;
  } else if (IsListType(type)) {
    u.val.sel.one = one;
    u.val.sel.count = count;
    // Only a count above 1 is followed by an array of 16-bit members in the file. With a count of
    // 1 or less, `one` is the whole value and nothing more is read.
    if (count > 1) {
      if (!in.Count(count, 2)) return false;
      auto* many = static_cast<WORD*>(farzcalloc(static_cast<DWORD>(count), sizeof(WORD)));
      if (!many) return in.Fail();
      // The array is hung on the record before its elements are read, so that after a short read
      // it is still reachable from the record.
      u.val.sel.many = many;
      for (int i = 0; i < count; ++i) {
        BYTE b[2];
        if (!in.Bytes(b, 2)) return false;
        many[i] = static_cast<WORD>(b[0] | (b[1] << 8));
      }
      // The members had to be read even though they are dropped, or the next field would be
      // decoded from the middle of them. With the count cut to 1 the record falls back on `one`.
      if (!owned_ok) {
        u.val.sel.many = static_cast<WORD*>(farzfree(u.val.sel.many));
        u.val.sel.count = 1;
      }
    }
  } else {
    // Every other type keeps its value inside the eight bytes, so they are copied unchanged.
    std::memcpy(u.val.raw, raw, 8);
  }
  return true;
}

// Five presence words come first, then the texts that are present, in the order of the `texts`
// array; changing that order would put texts in the wrong members. The record is attached to its
// owner before anything is read into it, so a failure part way leaves the texts already read
// reachable.
bool Notes(In& in, bool present, sNotes*& notes) {
  if (!present) return true;
  notes = static_cast<sNotes*>(farzcalloc(1, sizeof(sNotes)));
  if (!notes) return in.Fail();
  bool w[5];
  for (bool& b : w)
    if (!in.Word(b)) return false;
  char** texts[5] = {&notes->note, &notes->objects, &notes->facts, &notes->descr,
                     &notes->constraints};
  for (int i = 0; i < 5; ++i)
    if (!in.Text(w[i], *texts[i])) return false;
  return true;
}

// ---- The model record -------------------------------------------------------

bool ModelSection(In& in, sModel* m) {
  // The record is a fixed head followed by variable parts. The head holds every slot count and the
  // presence words of the texts; these words are kept in locals until the texts arrive further on.
  // The slot counts must be known and checked here, since the later sections size their tables and
  // check their indexes with them.
  DWORD skip = 0;
  bool present = false;
  if (!in.U32(skip) || !in.U32(skip)) return false;  // qndata, role_dict
  if (!in.U32(m->qnid_word)) return false;
  // From revision 71 on two id records stand here, each of variable length. Older files have nine
  // plain words, 36 bytes, which are passed over, so qnid2 and qnid3 are left untouched.
  if (in.Has(kFirstRevisionWithIds)) {
    if (!in.Id(m->qnid2) || !in.Id(m->qnid3)) return false;
  } else if (!in.Skip(9 * 4)) {
    return false;
  }
  if (!in.Skip(4 * 4)) return false;  // catsets words
  if (!FixedDate(in, m->created) || !FixedDate(in, m->revised) || !FixedDate(in, m->userrevised))
    return false;
  // The table words and udfs, pal, next: the tables come from the slot counts.
  if (!in.Skip(13 * 4)) return false;
  bool strtab_word = false;
  bool name_word = false;
  bool defnote_word = false;
  if (!in.Word(strtab_word) || !in.Word(name_word)) return false;
  if (in.Has(kRev77) && !in.Word(defnote_word)) return false;
  // Words 0 to 8 belong to the nine texts in `texts` below, 9 to the status, 10 to 12 to the
  // initials, the activity prefix and the time units, 13 to the currency. The last one is read
  // just to keep the position.
  bool words[15];
  for (bool& w : words)
    if (!in.Word(w)) return false;
  // The order inside these braces is the order of the fields in the file. Moving an entry would
  // still compile and read without error, but would swap the values of two members.
  for (int* v : {&m->nextuow, &m->nextdstore, &m->nextext, &m->nextnum, &m->nassocs, &m->assocslots,
                 &m->ncruds, &m->crudslots, &m->nirun, &m->irunslots, &m->nstrtab, &m->llcorner})
    if (!in.I32(*v)) return false;
  if (!in.U32(m->mflags)) return false;
  // A changed mark saved with the file must not carry over into the model just loaded.
  m->mflags &= ~kModelChanged;
  for (int* v : {&m->nacts, &m->actslots, &m->nicoms, &m->icomslots, &m->ndgrs, &m->dgrslots,
                 &m->nfonts, &m->fontslots, &m->ncostctrs, &m->costctrslots, &m->nents,
                 &m->entslots, &m->natts, &m->attslots})
    if (!in.I32(*v)) return false;
  for (int* v :
       {&m->nudfs,   &m->udfslots, &m->actnumconv, &m->dianumconv, &m->ctxno,     &m->cda_fnt,
        &m->cdi_fnt, &m->dda_fnt,  &m->ddi_fnt,    &m->bdu_fnt,    &m->bds_fnt,   &m->nt_fnt,
        &m->tb_fnt,  &m->rpt_fnt,  &m->dgrt_fnt,   &m->dgrn_fnt,   &m->bds90_fnt, &m->sw_fnt,
        &m->xcells,  &m->ycells,   &m->skoffx,     &m->skoffy,     &m->skwdt,     &m->skhgt,
        &m->aawdt,   &m->aahgt,    &m->npal})
    if (!in.I32(*v)) return false;
  if (!in.U32(m->ver) || !in.I32(m->udpcatslots)) return false;
  // Counters: in use within the slots, nothing negative.
  if (!pm::procdata::ModelCountsWithinSlots(*m)) return in.Fail();
  // ModelCountsWithinSlots does not cover these two. Both are cast to size_t to size vectors
  // further down, where a negative value would turn into a huge one.
  if (m->nstrtab < 0 || m->udpcatslots < 0) return in.Fail();
  for (BYTE* b : {&m->timeframe, &m->magic, &m->txtclr})
    if (!in.U8(*b)) return false;
  if (!in.Bytes(m->actclr, 3) || !in.Bytes(m->icomclr, 2) || !in.Bytes(m->clrx, 3)) return false;
  for (BYTE* b :
       {&m->diaprefixflg, &m->actprefixflg, &m->icomflg,      &m->showarrnames, &m->showactnums,
        &m->showactcosts, &m->showtunnel,   &m->icombreak,    &m->idefkit,      &m->ideftitle,
        &m->costdps,      &m->freqdps,      &m->durdps,       &m->lngdate,      &m->meth,
        &m->oprref,       &m->dispcolors,   &m->boxshadows,   &m->ping,         &m->squiggles,
        &m->movable,      &m->growable,     &m->acttextinbox, &m->autoadj,      &m->hiblock,
        &m->sortarrows,   &m->enforcerules})
    if (!in.U8(*b)) return false;
  if (in.Has(kRev64)) {
    if (!in.F64(m->rval)) return false;
    for (int& v : m->dgrcnt_a)
      if (!in.I32(v)) return false;
    for (int& v : m->dgrcnt_b)
      if (!in.I32(v)) return false;
    if (!in.U8(m->pgflags) || !in.Bytes(m->hdrfoot, 6) || !in.U8(m->pgshow) || !in.U8(m->pgflags4))
      return false;
    // Revisions 64 to 67 store the flags without this bit, so it is switched on here: a stored
    // 0x04 becomes 0x0C, the same value that files before revision 64 get below.
    if (!in.Has(kRev68)) m->pgflags |= 0x08;
  } else {
    m->rval = 2.0;
    m->pgshow = 1;
    m->pgflags = 0x0C;
    m->pgflags4 = 0x0C;
  }
  if (in.Has(kRev69)) {
    if (!in.Skip(4) || !in.I32(m->nextrecs) || !in.I32(m->extrecs_on) || !in.U8(m->tvsrctype))
      return false;
    // Only the sign is checked now. Whether the records are stored at all also depends on
    // extrecs_on and the revision, so SourceSection checks the count against the bytes left. Until
    // then EntitySection uses it as the bound for its source indexes.
    if (m->nextrecs < 0) return in.Fail();
  } else {
    m->tvsrctype = (m->mflags & kModelDataModelLink) ? 1 : 0;
  }
  if (in.Has(kRev77)) {
    if (!in.I32(m->nbrlog)) return false;
    if (m->nbrlog < 0) return in.Fail();
  }
  // The two texts whose words came before the group of fifteen are read first. For files before
  // revision 77 defnote_word is still false, so no bytes are taken for it.
  if (!in.Text(defnote_word, m->defnote) || !in.Text(name_word, m->name)) return false;
  char** texts[] = {&m->xvxpath,   &m->project, &m->descr,  &m->scope, &m->source,
                    &m->viewpoint, &m->purpose, &m->author, &m->note};
  for (int i = 0; i < 9; ++i)
    if (!in.Text(words[i], *texts[i])) return false;
  if (!Status(in, words[9], m->status)) return false;
  if (!in.Text(words[10], m->initials) || !in.Text(words[11], m->actprefix) ||
      !in.Text(words[12], m->timeunits))
    return false;
  char* currency = nullptr;
  if (!in.Text(words[13], currency)) return false;
  // A record of at least the head and an empty name, whatever the file held;
  // the head's '5's are its zero bytes.
  const size_t len = currency ? std::strlen(currency) : 0;
  const size_t size = len + 1 > kCurrencyNameOffset + 1 ? len + 1 : kCurrencyNameOffset + 1;
  m->currency = static_cast<char*>(farzmalloc(static_cast<DWORD>(size)));
  if (!m->currency) {
    farzfree(currency);
    return in.Fail();
  }
  // The length was taken while the head still held '5' characters. Once these are zero bytes
  // strlen would stop inside the head, so measuring and copying come before the replacement, which
  // touches only the head and leaves a '5' in the name alone.
  if (currency) std::memcpy(m->currency, currency, len);
  farzfree(currency);
  for (int i = 0; i < kCurrencyNameOffset; ++i)
    if (m->currency[i] == '5') m->currency[i] = '\0';
  // Category ids, names and the four sets.
  const int cats = m->udpcatslots;
  // Each category takes at least 8 bytes: 4 for its id and 4 for the presence word of its name.
  // Checking this first bounds both tables and the vector of words by what the file can hold.
  if (!in.Count(cats, 8) || !Alloc(in, m->udpcat_ids, cats) || !Alloc(in, m->udpcat_names, cats))
    return false;
  for (int i = 0; i < cats; ++i)
    if (!in.Id(m->udpcat_ids[i])) return false;
  // The presence words of all names come before the first name, so they have to be remembered.
  // With three categories and the words 1, 0, 1, two texts follow, for names 0 and 2.
  std::vector<bool> names(static_cast<size_t>(cats));
  for (int i = 0; i < cats; ++i) {
    if (!in.Word(present)) return false;
    names[static_cast<size_t>(i)] = present;
  }
  for (int i = 0; i < cats; ++i)
    if (!in.Text(names[static_cast<size_t>(i)], m->udpcat_names[i])) return false;
  for (RWBitVec*& set : m->catsets)
    if (!Bits(in, cats, set)) return false;
  if (m->nstrtab > 0 && strtab_word) {
    if (!in.Count(m->nstrtab, 4) || !Alloc(in, m->strtab, m->nstrtab)) return false;
    std::vector<bool> w(static_cast<size_t>(m->nstrtab));
    for (int i = 0; i < m->nstrtab; ++i) {
      if (!in.Word(present)) return false;
      w[static_cast<size_t>(i)] = present;
    }
    for (int i = 0; i < m->nstrtab; ++i)
      if (!in.Text(w[static_cast<size_t>(i)], m->strtab[i])) return false;
  }
  // The role dictionary, read with the model current.
  sModel* previous = gp_cm;
  gp_cm = m;
  bool ok = false;
  // An exception is turned into a failed read here, so that the global current model is put back
  // and the reader takes up the file position again on every path.
  try {
    m->role_dict = new CRDRoleDictionary();
    // Handoff is needed because the reader has buffered ahead: without it the dictionary would
    // start reading at the end of the window instead of after the last field decoded. Resync below
    // must run before the next field is read, or the reader would decode the dictionary's bytes a
    // second time.
    ok = m->role_dict->RestoreRoleDictionary(in.Handoff(), m, in.revision()) != 0;
    if (ok) m->role_dict->GetAssociationList()->SetModel(m);
  } catch (...) {
    ok = false;
  }
  gp_cm = previous;
  in.Resync();
  if (!ok) return in.Fail();
  return in.ok();
}

// ---- The model's tables --------------------------------------------------------

int ValueWidth(int type) {
  // The size of one list value in the file, used for the count check only. Integers, packed dates
  // and the presence words of texts take 4 bytes each. The size in memory is worked out separately
  // in UdfList and differs, for instance, for pointers.
  if (type == XVUdpDataType::kRealList) return 8;
  if (type == XVUdpDataType::kCharacterList) return 1;
  return 4;
}

bool UdfList(In& in, sUdf& u) {
  DWORD skip = 0;
  if (!in.Has(kFirstRevisionWithIds) && !in.U32(skip)) return false;
  if (!in.Skip(12) || !in.Skip(8)) return false;  // vals, nstr, n; ids, vals
  int nstr = 0;
  int n = 0;
  if (!in.I32(nstr) || !in.I32(n)) return false;
  const int width = ValueWidth(u.type);
  // A value needs at least its 4-byte id and its own width. A list of 10 reals is accepted only
  // when 10 * (4 + 8) = 120 bytes are left. The first nstr values are the ones with texts, hence
  // nstr may not exceed n.
  if (nstr < 0 || nstr > n || !in.Count(n, 4 + width)) return in.Fail();
  auto* l = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
  if (!l) return in.Fail();
  // From here the definition owns the list, so whatever is read into it before a failure can be
  // reached. The counts in it are filled in only after the arrays they describe exist.
  u.list = l;
  const bool texts = u.type == XVUdpDataType::kTextList || u.type == XVUdpDataType::kCommandList;
  if (!Alloc(in, l->ids, n)) return false;
  size_t elem = sizeof(LONG);
  if (texts) elem = sizeof(char*);
  if (u.type == XVUdpDataType::kDateList) elem = sizeof(uDate);
  if (u.type == XVUdpDataType::kRealList) elem = sizeof(double);
  if (u.type == XVUdpDataType::kCharacterList) elem = 1;
  if (n > 0) {
    l->vals = farzcalloc(static_cast<DWORD>(n), static_cast<DWORD>(elem));
    if (!l->vals) return in.Fail();
  }
  l->n = n;
  for (int v = 0; v < n; ++v)
    if (!in.Id(l->ids[v])) return false;
  // Used by the text lists only. Their values are stored as presence words, and the texts follow
  // after the last word, so each word is kept until its text is due.
  std::vector<bool> words(static_cast<size_t>(n));
  for (int v = 0; v < n; ++v) {
    switch (u.type) {
      case XVUdpDataType::kTextList:
      case XVUdpDataType::kCommandList: {
        bool w = false;
        if (!in.Word(w)) return false;
        words[static_cast<size_t>(v)] = w;
        break;
      }
      case XVUdpDataType::kIntegerList: {
        int x = 0;
        if (!in.I32(x)) return false;
        static_cast<LONG*>(l->vals)[v] = x;
        break;
      }
      case XVUdpDataType::kDateList:
        if (!Date(in, static_cast<uDate*>(l->vals)[v])) return false;
        break;
      case XVUdpDataType::kRealList:
        if (!in.F64(static_cast<double*>(l->vals)[v])) return false;
        break;
      default:
        if (!in.U8(static_cast<BYTE*>(l->vals)[v])) return false;
        break;
    }
  }
  if (texts) {
    // The texts are owned by the first nstr values; nstr grows with each
    // text read so that a failure frees what came in.
    char** vals = static_cast<char**>(l->vals);
    for (int v = 0; v < nstr; ++v) {
      if (!in.Text(words[static_cast<size_t>(v)], vals[v])) return false;
      l->nstr = v + 1;
    }
  }
  l->nstr = nstr;
  // A text value past nstr has no text: files written after a member was
  // deleted kept the old count of values, which read as an empty member.
  if (texts && n > nstr) {
    // With n = 5 and nstr = 3 the ids at 3 and 4 are deleted and the list ends with three values.
    // The ids must go before n shrinks, since afterwards nothing would count them.
    for (int v = nstr; v < n; ++v) {
      delete l->ids[v];
      l->ids[v] = nullptr;
    }
    l->n = nstr;
  }
  return true;
}

bool UdfSection(In& in, sModel* m) {
  // A free slot is a single zero byte, so one byte per slot is the least the file can hold. Most
  // other tables with short free slots use the same minimum.
  if (!in.Count(m->udfslots, 1) || !Alloc(in, m->udfs, m->udfslots)) return false;
  for (int i = 0; i < m->udfslots; ++i) {
    sUdf& u = m->udfs[i];
    BYTE type = 0;
    if (!in.U8(type)) return false;
    if (!type) continue;
    bool catbits = false, name = false, list = false, descr = false;
    if (!in.Id(u.qnid) || !in.Word(catbits) || !in.Word(name) || !in.Word(list) ||
        !in.Word(descr) || !in.U8(u.fmt))
      return false;
    // The type marks the slot used (and so freed) from here on.
    u.type = type;
    // The category bits are read whatever their presence word says; their length comes from the
    // number of category slots in the model record. The value list comes last because its layout
    // depends on the type.
    if (!in.Text(name, u.name) || !in.Text(descr, u.descr) || !Bits(in, m->udpcatslots, u.catbits))
      return false;
    if (list && IsListType(type) && !UdfList(in, u)) return false;
  }
  return true;
}

// Box lookups follow `orig` from a repeat to its master: a file whose
// chains run in a circle is refused. Each record is walked once.
bool OrigChainsEnd(In& in, const sModel* m) {
  std::vector<BYTE> state(static_cast<size_t>(m->actslots), 0);  // 1 on the walk, 2 done
  for (int i = 0; i < m->actslots; ++i) {
    // A chain 0 -> 2 -> -1 marks records 0 and 2 with 1, leaves the table at -1, and the second
    // loop turns both into 2, so later starts stop there at once. A circle 0 -> 1 -> 0 comes back
    // to record 0 while it is still marked 1, and the file is refused.
    int j = i;
    while (j >= 0 && j < m->actslots && m->acts[j].inuse && state[static_cast<size_t>(j)] == 0) {
      state[static_cast<size_t>(j)] = 1;
      j = m->acts[j].orig;
    }
    if (j >= 0 && j < m->actslots && state[static_cast<size_t>(j)] == 1) return in.Fail();
    for (j = i; j >= 0 && j < m->actslots && state[static_cast<size_t>(j)] == 1;
         j = m->acts[j].orig)
      state[static_cast<size_t>(j)] = 2;
  }
  return true;
}

bool ActivitySection(In& in, sModel* m) {
  if (!in.Count(m->actslots, 1) || !Alloc(in, m->acts, m->actslots) ||
      !Alloc(in, m->act_ids, m->actslots))
    return false;
  for (int i = 0; i < m->actslots; ++i) {
    sActiv& a = m->acts[i];
    BYTE inuse = 0;
    if (!in.U8(inuse)) return false;
    if (!inuse) continue;
    bool costs = false, udis = false, notes = false, name = false, defn = false, author = false,
         source = false, status = false, extra = false;
    int ncosts = 0, nudis = 0, nextra = 0;
    if (!in.F64(a.aval0) || !in.F64(a.aval1) || !in.Word(costs) || !in.Word(udis) ||
        !in.Word(notes) || !in.Word(name) || !in.Word(defn) || !in.Word(author) ||
        !in.Word(source) || !in.Word(status) || !in.I32(a.orig) || !in.I32(a.num) ||
        !in.I32(ncosts) || !in.I32(nudis) || !in.I32(a.xref) || !in.I32(nextra) ||
        !in.Word(extra) || !in.Bytes(a.clr, 3) || !in.U8(a.kind) || !in.U8(a.boxtype))
      return false;
    // Names of kinds 2 and 3 are borrowed once the sections are read; until
    // then this slot owns what it reads, under kind 0.
    a.inuse = inuse;
    const BYTE kind = a.kind;
    a.kind = 0;
    if (!CheckIndex(in, a.orig, m->actslots)) return false;
    // The meaning of xref depends on the kind: an arrow for 2, an entity for 3. Neither table has
    // been read yet, so the index can only be checked against the slot counts of the model record;
    // whether the slot is in use is tested later, in borrow_referent_names.
    if (kind == 2 && !CheckIndex(in, a.xref, m->icomslots)) return false;
    if (kind == 3 && !CheckIndex(in, a.xref, m->entslots)) return false;
    if (!in.Id(m->act_ids[i]) || !in.Text(name, a.name) || !in.Text(defn, a.defn) ||
        !in.Text(author, a.author) || !Status(in, status, a.status) || !in.Text(source, a.source) ||
        !Notes(in, notes, a.notes))
      return false;
    // The smallest cost record has 17 bytes: 8 for the cost, 4 for the id, 4 for the cost centre
    // and 1 for the flags.
    if (!in.Count(ncosts, 17) || !Alloc(in, a.costs, ncosts)) return false;
    for (int c = 0; c < ncosts; ++c) {
      sAcost& k = a.costs[c];
      // The count is raised before the record is read, so that an id read just before a failure
      // lies within the counted records.
      a.ncosts = c + 1;
      if (!in.F64(k.cost) || !in.Id(k.qnid) || !in.I32(k.ccent) || !in.U8(k.ovflags)) return false;
      if (!CheckIndex(in, k.ccent, m->costctrslots)) return false;
    }
    a.ncosts = ncosts;
    // The smallest instance record has 20 bytes: 8 raw value bytes, two ids of 4 each and the
    // definition index.
    if (!in.Count(nudis, 20) || !Alloc(in, a.udis, nudis)) return false;
    for (int u = 0; u < nudis; ++u) {
      a.nudis = u + 1;
      if (!Iudf(in, m, a.udis[u])) return false;
    }
    if (nextra != 0 && extra) {
      if (!in.Count(nextra, 4) || !Alloc(in, a.extra, nextra)) return false;
      a.nextra = nextra;
      for (int x = 0; x < nextra; ++x)
        if (!in.U32(a.extra[x])) return false;
    }
    // The kind returns only when the record is complete. After an earlier failure it is still 0,
    // so borrow_referent_names passes the slot by and the name stays the slot's own.
    a.kind = kind;
  }
  // The number in use is counted afresh from the slots and replaces the one in the file. The walk
  // along `orig` has to wait until the whole table is read, since a repeat may stand before its
  // master.
  m->nacts = CountSlotsInUse(m->acts, m->actslots);
  return OrigChainsEnd(in, m);
}

bool IcomSection(In& in, sModel* m) {
  if (!in.Count(m->icomslots, 1) || !Alloc(in, m->icoms, m->icomslots) ||
      !Alloc(in, m->icom_ids, m->icomslots))
    return false;
  for (int i = 0; i < m->icomslots; ++i) {
    sIcom& c = m->icoms[i];
    BYTE inuse = 0;
    if (!in.U8(inuse)) return false;
    if (!inuse) continue;
    c.inuse = inuse;
    bool udis = false, notes = false, name = false, defn = false, author = false, status = false;
    int nudis = 0;
    if (!in.Word(udis) || !in.Word(notes) || !in.Word(name) || !in.Word(defn) || !in.Word(author) ||
        !in.Word(status) || !in.I32(nudis) || !in.Bytes(c.clr, 2) || !in.Id(m->icom_ids[i]) ||
        !in.Text(name, c.name) || !in.Text(defn, c.defn) || !in.Text(author, c.author) ||
        !Status(in, status, c.status) || !Notes(in, notes, c.notes))
      return false;
    if (!in.Count(nudis, 20) || !Alloc(in, c.udis, nudis)) return false;
    for (int u = 0; u < nudis; ++u) {
      c.nudis = u + 1;
      if (!Iudf(in, m, c.udis[u])) return false;
    }
  }
  m->nicoms = CountSlotsInUse(m->icoms, m->icomslots);
  return true;
}

bool CostCentreSection(In& in, sModel* m) {
  if (!in.Count(m->costctrslots, 1) || !Alloc(in, m->costctrs, m->costctrslots)) return false;
  for (int i = 0; i < m->costctrslots; ++i) {
    sCcent& c = m->costctrs[i];
    if (!in.U8(c.inuse)) return false;
    if (!c.inuse) continue;
    bool name = false, defn = false;
    if (!in.Id(c.qnid) || !in.Word(name) || !in.Word(defn) || !in.Text(name, c.name) ||
        !in.Text(defn, c.defn))
      return false;
  }
  return true;
}

// An old data-model number: bit 31 only in the process model, bit 30
// generated; the id gets a null GUID and the number.
PtUCObjectId* OldNumberId(DWORD number) {
  static const BYTE kNullGuid[16] = {};
  return new PtUCObjectId(kNullGuid, number);
}

bool EntitySection(In& in, sModel* m) {
  if (!in.Count(m->entslots, 1) || !Alloc(in, m->ents, m->entslots)) return false;
  for (int i = 0; i < m->entslots; ++i) {
    sEnt& e = m->ents[i];
    BYTE flags = 0;
    if (!in.U8(flags)) return false;
    if (!(flags & kEntityInUse)) continue;
    e.eflags = flags;
    if (!in.Id(e.qnid)) return false;
    if (in.Has(kRev69)) {
      if (!in.IdRecord(e.tvid)) return false;
    } else {
      DWORD number = 0;
      if (!in.U32(number)) return false;
      // The two top bits are flags, yet the number goes into the id with them included. 0x80000005
      // gives xvonly = 1, generated = 0 and an id with the number 0x80000005.
      e.xvonly = (number & 0x80000000u) ? 1 : 0;
      e.generated = (number & 0x40000000u) ? 1 : 0;
      e.tvid = OldNumberId(number);
    }
    bool name = false, defn = false;
    if (!in.Word(name) || !in.Word(defn)) return false;
    if (!in.Has(kRev70) && !in.Skip(4)) return false;
    if (in.Has(kRev69)) {
      if (!in.I32(e.tvsrc) || !in.U8(e.xvonly) || !in.U8(e.generated)) return false;
      // The bound is the count from the model record, as the sources themselves are read later. If
      // SourceSection then finds that none are stored, it sets these indexes back to -1.
      if (!CheckIndex(in, e.tvsrc, m->nextrecs)) return false;
    } else {
      if (!in.Skip(4)) return false;
      e.tvsrc = -1;
    }
    if (!in.Text(name, e.name) || !in.Text(defn, e.defn)) return false;
    if (!in.Has(kFirstRevisionWithIds) && (e.xvonly || e.generated) && e.name) {
      char* stripped = CopyStringStripCRs(e.name);
      if (!stripped) return in.Fail();
      // The old name is freed only once the stripped copy exists, so a failed copy leaves the
      // entity with a valid name. Strip does the same for attributes.
      farzfree(e.name);
      e.name = stripped;
    }
  }
  m->nents = CountSlotsInUse(m->ents, m->entslots);
  return true;
}

bool Strip(In& in, char*& text) {
  if (!text) return true;
  char* stripped = CopyStringStripCRs(text);
  if (!stripped) return in.Fail();
  farzfree(text);
  text = stripped;
  return true;
}

bool AttributeSection(In& in, sModel* m) {
  if (!in.Count(m->attslots, 1) || !Alloc(in, m->atts, m->attslots) ||
      !Alloc(in, m->att_ids, m->attslots))
    return false;
  for (int i = 0; i < m->attslots; ++i) {
    sEA& a = m->atts[i];
    BYTE flags = 0;
    if (!in.U8(flags)) return false;
    if (!(flags & kEntityInUse)) continue;
    a.eflags = flags;
    bool parent = false, name = false, defn = false, datatype = false;
    if (in.Has(kRev69)) {
      // Files of revision 69 alone carry one more id record in front. It is read to reach the next
      // field and thrown away.
      if (in.revision() == kRev69) {
        PtUCObjectId* dropped = nullptr;
        if (!in.IdRecord(dropped)) return false;
        delete dropped;
      }
      if (!in.IdRecord(a.tvid) || !in.Word(parent) || !in.Word(name) || !in.Word(defn) ||
          !in.I32(a.ent) || !in.U8(a.xvonly) || !in.U8(a.generated) || !in.Word(datatype))
        return false;
    } else {
      DWORD first = 0, second = 0;
      if (!in.U32(first) || !in.U32(second)) return false;
      // Old attributes have two numbers. Bit 31 in either marks xvonly, and bit 30 of the second
      // counts only when xvonly is not set. With 0x80000001 and 0x40000002 the result is xvonly =
      // 1 and generated left at 0, unlike an entity, where both flags can be set together.
      a.xvonly = ((first | second) & 0x80000000u) ? 1 : 0;
      if (!a.xvonly) a.generated = (second & 0x40000000u) ? 1 : 0;
      a.tvid = OldNumberId(second);
      if (!in.Word(parent) || !in.Word(name) || !in.Word(defn) || !in.Skip(4) || !in.I32(a.ent) ||
          !in.Skip(4))
        return false;
    }
    if (!CheckIndex(in, a.ent, m->entslots)) return false;
    if (!in.Text(datatype, a.datatype) || !in.Text(parent, a.parentname) ||
        !in.Text(name, a.name) || !in.Text(defn, a.defn))
      return false;
    if (!in.Has(kFirstRevisionWithIds) && (a.xvonly || a.generated) &&
        (!Strip(in, a.parentname) || !Strip(in, a.name)))
      return false;
    if (!in.Id(m->att_ids[i])) return false;
  }
  m->natts = CountSlotsInUse(m->atts, m->attslots);
  return true;
}

// A free slot read from a file with ids loses the id it carries.
void DropIdOfFreeSlot(const In& in, bool free, PtUCObjectId*& id) {
  if (free && in.Has(kFirstRevisionWithIds)) release_qnid(&id);
}

// A slot refused after its id was read: freeing the model would not see the id.
bool ReleaseAndFail(PtUCObjectId*& id) {
  release_qnid(&id);
  return false;
}

bool DataUsageSections(In& in, sModel* m) {
  // Free slots in these three tables are stored in full, so the minimum is a whole record: three
  // indexes and a flag byte make 13, and the id takes at least 4. The other two tables have one
  // more byte, the arrow type. It is also why the id of a free slot is read first and then
  // dropped.
  const std::int64_t whole = 13 + 4;
  if (!in.Count(m->assocslots, whole) || !Alloc(in, m->assocs, m->assocslots) ||
      !Alloc(in, m->assoc_ids, m->assocslots))
    return false;
  for (int i = 0; i < m->assocslots; ++i) {
    sAssoc& a = m->assocs[i];
    if (!in.I32(a.icom) || !in.I32(a.ent) || !in.I32(a.att) || !in.U8(a.aflags) ||
        !in.Id(m->assoc_ids[i]))
      return false;
    // The indexes of a free slot are not checked, since they refer to nothing.
    if (a.icom != kFreeDataUsageSlot &&
        (!CheckIndex(in, a.icom, m->icomslots) || !CheckIndex(in, a.ent, m->entslots) ||
         !CheckIndex(in, a.att, m->attslots)))
      return ReleaseAndFail(m->assoc_ids[i]);
    DropIdOfFreeSlot(in, a.icom == kFreeDataUsageSlot, m->assoc_ids[i]);
  }
  if (!in.Count(m->crudslots, whole + 1) || !Alloc(in, m->cruds, m->crudslots) ||
      !Alloc(in, m->crud_ids, m->crudslots))
    return false;
  for (int i = 0; i < m->crudslots; ++i) {
    sCrud& c = m->cruds[i];
    if (!in.I32(c.icom) || !in.I32(c.act) || !in.I32(c.key3) || !in.U8(c.cflags) ||
        !in.U8(c.arrtype) || !in.Id(m->crud_ids[i]))
      return false;
    if (c.icom != kFreeDataUsageSlot &&
        (!CheckIndex(in, c.icom, m->icomslots) || !CheckIndex(in, c.act, m->actslots) ||
         !CheckIndex(in, c.key3, m->entslots)))
      return ReleaseAndFail(m->crud_ids[i]);
    DropIdOfFreeSlot(in, c.icom == kFreeDataUsageSlot, m->crud_ids[i]);
  }
  if (!in.Count(m->irunslots, whole + 1) || !Alloc(in, m->iruns, m->irunslots) ||
      !Alloc(in, m->irun_ids, m->irunslots))
    return false;
  for (int i = 0; i < m->irunslots; ++i) {
    sIrun& c = m->iruns[i];
    if (!in.I32(c.icom) || !in.I32(c.act) || !in.I32(c.key3) || !in.U8(c.cflags) ||
        !in.U8(c.arrtype) || !in.Id(m->irun_ids[i]))
      return false;
    // The record has the same shape as in the table before, but here key3 is an attribute index,
    // not an entity index.
    if (c.icom != kFreeDataUsageSlot &&
        (!CheckIndex(in, c.icom, m->icomslots) || !CheckIndex(in, c.act, m->actslots) ||
         !CheckIndex(in, c.key3, m->attslots)))
      return ReleaseAndFail(m->irun_ids[i]);
    DropIdOfFreeSlot(in, c.icom == kFreeDataUsageSlot, m->irun_ids[i]);
  }
  return true;
}

bool SourceSection(In& in, sModel* m) {
  // Before revision 76 a non-zero count is enough. From 76 on the switch must be on as well: with
  // a count of 3 and extrecs_on = 0 no records follow, and reading them would eat into the
  // palette.
  const bool stored = m->nextrecs != 0 && (m->extrecs_on != 0 || !in.Has(kRev76));
  if (!stored) {
    m->extrecs_on = 0;
    m->nextrecs = 0;
    // Entities may no longer name a source.
    for (int i = 0; m->ents && i < m->entslots; ++i) m->ents[i].tvsrc = -1;
    return true;
  }
  const int n = m->nextrecs;
  // The count is zero until the table exists and then grows record by record, so at no point does
  // it claim more records than were begun. BranchLogSection handles its count in the same way.
  m->nextrecs = 0;
  if (!in.Count(n, 8) || !Alloc(in, m->extrecs, n)) return false;
  for (int i = 0; i < n; ++i) {
    bool name = false;
    m->nextrecs = i + 1;
    if (!in.IdRecord(m->extrecs[i].qnid) || !in.Word(name) || !in.Text(name, m->extrecs[i].name))
      return false;
  }
  return true;
}

bool PaletteSection(In& in, sModel* m) {
  const int n = m->npal;
  if (!in.Count(n, 4 + 4)) return false;
  m->pal = static_cast<sColr*>(farzcalloc(1, sizeof(sColr)));
  if (!m->pal) return in.Fail();
  sColr* p = m->pal;
  if (!Alloc(in, p->palPalEntry, n) || !Alloc(in, p->ids, n)) return false;
  p->palVersion = kPaletteVersion;
  // The cast loses nothing, because ModelCountsWithinSlots has limited npal to 0xFFFF.
  p->palNumEntries = static_cast<WORD>(n);
  if (!in.Skip(4 + 4 + 2 + 2 + 2)) return false;
  for (int i = 0; i < n; ++i) {
    sPalEntry& e = p->palPalEntry[i];
    if (!in.U8(e.peRed) || !in.U8(e.peGreen) || !in.U8(e.peBlue) || !in.U8(e.peFlags)) return false;
  }
  if (!in.Skip(4)) return false;
  if (in.Has(kFirstRevisionWithIds) && !in.Id(p->qnid)) return false;
  for (int i = 0; i < n; ++i)
    if (!in.Id(p->ids[i])) return false;
  LOGPALETTE lp{};
  lp.palVersion = kPaletteVersion;
  // The GDI palette is built from the first 256 colours at most, while the model's own table keeps
  // the full number. With 300 colours the logical palette gets 256 entries and palNumEntries in
  // the model stays 300.
  const int shown = n < 256 ? n : 256;
  lp.palNumEntries = static_cast<WORD>(shown);
  for (int i = 0; i < shown; ++i)
    lp.palPalEntry[i] = {p->palPalEntry[i].peRed, p->palPalEntry[i].peGreen,
                         p->palPalEntry[i].peBlue, p->palPalEntry[i].peFlags};
  p->hpal = CreatePalette(&lp);
  return true;
}

bool LogFont(In& in, LOGFONT& f) {
  for (LONG* v : {&f.lfHeight, &f.lfWidth, &f.lfEscapement, &f.lfOrientation, &f.lfWeight}) {
    int x = 0;
    if (!in.I32(x)) return false;
    *v = x;
  }
  for (BYTE* b : {&f.lfItalic, &f.lfUnderline, &f.lfStrikeOut, &f.lfCharSet, &f.lfOutPrecision,
                  &f.lfClipPrecision, &f.lfQuality, &f.lfPitchAndFamily})
    if (!in.U8(*b)) return false;
  return in.Bytes(f.lfFaceName, LF_FACESIZE);
}

bool FontSection(In& in, sModel* m) {
  if (!in.Count(m->fontslots, 1) || !Alloc(in, m->fonts, m->fontslots)) return false;
  for (int i = 0; i < m->fontslots; ++i) {
    sTparms& f = m->fonts[i];
    BYTE inuse = 0;
    if (!in.U8(inuse)) return false;
    if (!inuse) continue;
    f.inuse = inuse;  // from here on its id is the slot's to release
    if (!in.Id(f.qnid) || !in.Skip(4) || !LogFont(in, f.logfont) || !in.I32(f.ptsize)) return false;
    // The face name is stored as a fixed block that may fill the array to its last byte, so it is
    // terminated before GDI reads it as a string.
    f.logfont.lfFaceName[LF_FACESIZE - 1] = '\0';
    f.font = CreateFontIndirect(&f.logfont);
  }
  m->nfonts = CountSlotsInUse(m->fonts, m->fontslots);
  return true;
}

bool BranchLogSection(In& in, sModel* m) {
  if (!in.Has(kRev77)) {
    m->nbrlog = 0;
    return true;
  }
  const int n = m->nbrlog;
  m->nbrlog = 0;
  if (n <= 0) return true;
  if (!in.Count(n, 12) || !Alloc(in, m->brlog, n)) return false;
  for (int i = 0; i < n; ++i) {
    m->nbrlog = i + 1;
    if (!in.Id(m->brlog[i].qnid) || !in.I32(m->brlog[i].word1) || !in.I32(m->brlog[i].word2))
      return false;
  }
  return true;
}

// ---- The diagrams -----------------------------------------------------------

bool IsLaneNet(const sPage& p, const sNet& n) {
  return p.lanes_by_udf == 1 && n.inuse && (n.labflags & kNetLabelSwimLane);
}

bool NodeTreePart(In& in, const sDiagr& d, sPage& p) {
  p.ntree = static_cast<sNtree*>(farzcalloc(1, sizeof(sNtree)));
  if (!p.ntree) return in.Fail();
  sNtree& t = *p.ntree;
  int nrows = 0, nboxes = 0;
  if (!in.Skip(8) || !in.I32(nrows) || !in.I32(nboxes)) return false;
  for (int& v : t.sheet)
    if (!in.I32(v)) return false;
  if (!in.I32(t.numlevels) || !in.I32(t.defboxwdt)) return false;
  for (BYTE* b :
       {&t.dispflags, &t.drawbox, &t.boxwdtpref, &t.drawborder, &t.bulletlast, &t.orthogonal})
    if (!in.U8(*b)) return false;
  if (in.Has(kRev64) && !in.I32(t.bmphgt)) return false;
  // Boxes and rows follow only for an org chart with at least one box. In other cases the two
  // counts from the file are ignored and those of the tree stay zero, matching the tables that
  // were not allocated.
  if (d.meth != kMethOrgChart || nboxes == 0) return true;
  // Org-chart records have no id before revision 74, so it adds nothing to the minimum there. The
  // 28 bytes of a box are its seven integers, the 12 of a row its three.
  const std::int64_t id = in.Has(kRev74) ? 4 : 0;
  if (!in.Count(nboxes, id + 28) || !Alloc(in, t.boxes, nboxes)) return false;
  for (int i = 0; i < nboxes; ++i) {
    sNbox& b = t.boxes[i];
    t.nboxes = t.boxslots = i + 1;
    if (in.Has(kRev74) && !in.IdRecord(b.qnid)) return false;
    for (int* v :
         {&b.rrgref, &b.parent, &b.rect[0], &b.rect[1], &b.rect[2], &b.rect[3], &b.hasparent})
      if (!in.I32(*v)) return false;
    if (in.Has(kRev64)) {
      if (!in.Bytes(b.clr, 3)) return false;
    } else {
      b.clr[0] = b.clr[1] = b.clr[2] = 255;
    }
  }
  if (!in.Count(nrows, id + 12) || !Alloc(in, t.rows, nrows)) return false;
  for (int i = 0; i < nrows; ++i) {
    sNrow& r = t.rows[i];
    t.nrows = t.rowslots = i + 1;
    if (in.Has(kRev74) && !in.IdRecord(r.qnid)) return false;
    if (!in.I32(r.firstbox) || !in.I32(r.nrowboxes) || !in.I32(r.maxrowboxes)) return false;
  }
  return true;
}

// Horizontal and vertical segments share one layout and differ only in which members hold the
// coordinates, so the caller passes these: y, x1, x2 for one, x, y1, y2 for the other. Nine
// integers and four bytes make the 40 used in the count checks.
template <typename Seg>
bool Segment(In& in, Seg& s, int& fixed, int& a, int& b) {
  for (int* v :
       {&fixed, &a, &b, &s.aux, &s.lnk, &s.src_conn, &s.snk_conn, &s.src_actid, &s.snk_actid})
    if (!in.I32(*v)) return false;
  return in.Bytes(s.auxb, 2) && in.U8(s.labd) && in.U8(s.live);
}

template <typename Seg>
bool SegmentLinksOk(In& in, const sModel* m, const sPage& p, const Seg& s) {
  // A dead segment is accepted with whatever indexes it holds. For a live one the link index is
  // checked against the page's slot count, since the links are read after the segments.
  if (!s.live) return true;
  return CheckIndex(in, s.lnk, p.linkslots) && CheckIndex(in, s.src_actid, m->actslots) &&
         CheckIndex(in, s.snk_actid, m->actslots);
}

bool DrawingPart(In& in, sModel* m, sPage& p, bool ruler) {
  if (ruler) {
    // The ruler belongs to this scope until it has been read completely; a failure destroys it and
    // the page keeps no half-read ruler. ReadFromFile reports success with 0, the opposite of the
    // role dictionary's reader.
    auto r = std::make_unique<CPageRuler>(m, &p, -1);
    r->SetLabelFont(-1);
    const int failed = r->ReadFromFile(in.Handoff(), in.revision());
    in.Resync();
    if (failed != 0) return in.Fail();
    p.ruler = r.release();
  }
  const std::int64_t id = 4;
  // From revision 64 on this is 4 + 28 + 4 + 10 = 46 bytes, before that 36. The last 10 are the
  // two integers and two bytes of the picture and style fields.
  const std::int64_t box = id + 28 + 4 + (in.Has(kRev64) ? 10 : 0);
  if (!in.Count(p.dabslots, box) || !Alloc(in, p.dabs, p.dabslots)) return false;
  for (int i = 0; i < p.dabslots; ++i) {
    sDab& d = p.dabs[i];
    if (!in.Id(d.qnid)) return false;
    // Ids of a slot read only in part are not left to the in-use test of freeing.
    auto fail = [&] {
      release_qnid(&d.qnid);
      return false;
    };
    // The rectangle is stored as elements 0, 2, 1, 3, so the odd-looking index order must stay.
    for (int* v : {&d.boxnum, &d.fnt, &d.actid, &d.rect[0], &d.rect[2], &d.rect[1], &d.rect[3]})
      if (!in.I32(*v)) return fail();
    for (BYTE* b : {&d.txtclr, &d.bkclr, &d.titleclr, &d.inuse})
      if (!in.U8(*b)) return fail();
    if (in.Has(kRev64)) {
      if (!in.I32(d.bmp) || !in.I32(d.shape) || !in.U8(d.drawstyle) || !in.U8(d.bmpjust))
        return fail();
      if (!in.Has(kRev68)) d.drawstyle |= 0x08;
    } else {
      d.bmpjust = 1;
    }
    DropIdOfFreeSlot(in, !d.inuse, d.qnid);
    // A plain return is enough here: a free slot has dropped its id or had none to drop, and the
    // id of a slot in use is found when the model is freed.
    if (d.inuse && !CheckIndex(in, d.actid, m->actslots)) return false;
  }
  if (!in.Count(p.hsegslots, 40) || !Alloc(in, p.hsegs, p.hsegslots)) return false;
  for (int i = 0; i < p.hsegslots; ++i) {
    sHseg& s = p.hsegs[i];
    if (!Segment(in, s, s.y, s.x1, s.x2) || !SegmentLinksOk(in, m, p, s)) return false;
  }
  if (!in.Count(p.vsegslots, 40) || !Alloc(in, p.vsegs, p.vsegslots)) return false;
  for (int i = 0; i < p.vsegslots; ++i) {
    sVseg& s = p.vsegs[i];
    if (!Segment(in, s, s.x, s.y1, s.y2) || !SegmentLinksOk(in, m, p, s)) return false;
    if (s.live && s.y2 < 0) s.y2 = 100;
  }
  // These two indexes are not in the file. They are sized by the page's cells and set to -1,
  // meaning none, because the zero of fresh memory would be a valid index.
  if (!Alloc(in, p.vcol, p.xcells) || !Alloc(in, p.hrow, p.ycells)) return false;
  for (int i = 0; i < p.xcells; ++i) p.vcol[i] = -1;
  for (int i = 0; i < p.ycells; ++i) p.hrow[i] = -1;
  if (!in.Count(p.linkslots, 3 * id + 11) || !Alloc(in, p.links, p.linkslots)) return false;
  for (int i = 0; i < p.linkslots; ++i) {
    sNlink& l = p.links[i];
    auto fail = [&] {
      for (PtUCObjectId*& q : l.qnids) release_qnid(&q);
      return false;
    };
    for (PtUCObjectId*& q : l.qnids)
      if (!in.Id(q)) return fail();
    if (!in.I32(l.net) || !in.I32(l.labref) || !in.U8(l.lkflags) || !in.U8(l.inuse) ||
        !in.U8(l.width))
      return fail();
    for (PtUCObjectId*& q : l.qnids) DropIdOfFreeSlot(in, !l.inuse, q);
    if (l.inuse && !CheckIndex(in, l.net, p.netslots)) return false;
  }
  if (!in.Count(p.netslots, id + 51) || !Alloc(in, p.nets, p.netslots)) return false;
  for (int i = 0; i < p.netslots; ++i) {
    sNet& n = p.nets[i];
    for (int& v : n.lab_rect)
      if (!in.I32(v)) return false;
    if (!in.Id(n.qnid)) return false;
    auto fail = [&] {
      release_qnid(&n.qnid);
      return false;
    };
    for (int* v : {&n.fnt, &n.zag_tx, &n.zag_ty, &n.zag_ax, &n.zag_ay, &n.icom, &n.pnet})
      if (!in.I32(*v)) return fail();
    for (BYTE* b : {&n.netflags, &n.labflags, &n.inuse, &n.netbyte})
      if (!in.U8(*b)) return fail();
    if (!in.Bytes(n.clr, 3)) return fail();
    // Bit 6 marks a net read from a file; a free slot does not count as a net.
    if (n.inuse) n.netflags |= 0x40;
    DropIdOfFreeSlot(in, !n.inuse, n.qnid);
    if (IsLaneNet(p, n)) {
      // From revision 76 on the arrow field of a lane net is no index but says whether an instance
      // record follows. It is set to -1 before that record is read, so it cannot be taken for an
      // arrow later. The record is read with owned_ok false and so keeps no value memory of its
      // own.
      if (in.Has(kRev76)) {
        if (p.lane_udf >= 0) {
          const bool stored = n.icom != 0;
          n.icom = -1;
          if (stored) {
            n.lane_udi = static_cast<sIudf*>(farzcalloc(1, sizeof(sIudf)));
            if (!n.lane_udi) return in.Fail();
            if (!Iudf(in, m, *n.lane_udi, false)) return false;
          }
        }
      } else if (n.icom >= 0) {
        // Older files put the selected member itself into the arrow field, and the instance is
        // built from it. With lane_udf = 2 and icom = 3 the net gets udf 2, one = 3, count = 1,
        // and icom becomes -1.
        n.lane_udi = static_cast<sIudf*>(farzcalloc(1, sizeof(sIudf)));
        if (!n.lane_udi) return in.Fail();
        n.lane_udi->udf = p.lane_udf;
        n.lane_udi->val.sel.one = static_cast<short>(n.icom);
        n.lane_udi->val.sel.count = 1;
        n.icom = -1;
      }
    }
    // A lane net's parent net is checked like any other.
    if (n.inuse && ((!n.lane_udi && !CheckIndex(in, n.icom, m->icomslots)) ||
                    !CheckIndex(in, n.pnet, p.netslots)))
      return false;
  }
  // A page without note slots gets ten empty ones, and nothing is read from the file for them.
  if (p.noteslots == 0) {
    p.noteslots = 10;
    p.notesused = 0;
    return Alloc(in, p.notes, p.noteslots);
  }
  if (!in.Count(p.noteslots, id + 26) || !Alloc(in, p.notes, p.noteslots)) return false;
  int used = 0;
  for (int i = 0; i < p.noteslots; ++i) {
    sTxt& t = p.notes[i];
    DWORD word = 0;
    if (!in.Id(t.qnid)) return false;
    auto fail = [&] {
      release_qnid(&t.qnid);
      return false;
    };
    if (!in.U32(word) || !in.I32(t.fnt)) return fail();
    for (int& v : t.rect)
      if (!in.I32(v)) return fail();
    if (!in.U8(t.clr) || !in.U8(t.inuse)) return fail();
    DropIdOfFreeSlot(in, !t.inuse, t.qnid);
    // The word is never kept as a pointer: the two model texts stay
    // sentinels, anything else is a text of the note's own or none.
    if (word == 1)
      t.text = kNoteViewpoint;
    else if (word == 2)
      t.text = kNotePurpose;
    else if (t.inuse && !in.Text(word != 0, t.text))
      return false;
    // A note in use but without text becomes a free slot. Its id is released first, since blanking
    // the record would lose the only pointer to it.
    if (t.inuse && !t.text) {
      release_qnid(&t.qnid);
      t = sTxt{};
    }
    if (t.inuse && t.text) ++used;
  }
  p.notesused = used;
  return true;
}

bool PageRecord(In& in, sModel* m, sDiagr& d) {
  d.page = static_cast<sPage*>(farzcalloc(1, sizeof(sPage)));
  if (!d.page) return in.Fail();
  sPage& p = *d.page;
  if (!in.I32(p.version) || !in.Id(p.qnid)) return false;
  for (PtUCObjectId*& q : p.qnids)
    if (!in.Id(q)) return false;
  // Only the words for the ruler and the scenario text are consulted. The drawing tables are
  // governed by their slot counts, so the other nine are read just to keep the position.
  bool w[11];
  for (bool& b : w)
    if (!in.Word(b)) return false;
  const bool ruler = w[9];
  const bool scenario = w[10];
  for (int* v : {&p.pgword,  &p.seq,        &p.nlinks,     &p.linkslots, &p.nhsegs,   &p.hsegslots,
                 &p.nvsegs,  &p.vsegslots,  &p.notesused,  &p.noteslots, &p.nnets,    &p.netslots,
                 &p.ndabs,   &p.dabslots,   &p.xcells,     &p.ycells,    &p.skoffx,   &p.skoffy,
                 &p.skwdt,   &p.skhgt,      &p.aawdt,      &p.aahgt,     &p.pgstate,  &p.lab_fnt,
                 &p.box_fnt, &p.note_fnt,   &p.bds_fnt,    &p.bdu_fnt,   &p.dgrt_fnt, &p.dgrn_fnt,
                 &p.zoom,    &p.dispoff[0], &p.dispoff[1], &p.lane_udf})
    if (!in.I32(*v)) return false;
  // The slot counts are settled here because DrawingPart uses them as bounds for tables it has not
  // read yet, such as the net index of a link.
  const std::pair<int, int> pairs[] = {{p.nlinks, p.linkslots}, {p.nhsegs, p.hsegslots},
                                       {p.nvsegs, p.vsegslots}, {p.notesused, p.noteslots},
                                       {p.nnets, p.netslots},   {p.ndabs, p.dabslots}};
  for (auto [n, slots] : pairs)
    if (n < 0 || slots < 0 || n > slots) return in.Fail();
  if (p.xcells < 0 || p.ycells < 0 || p.xcells > kMaxCells || p.ycells > kMaxCells)
    return in.Fail();
  if (!in.U8(p.idefkit) || !in.U8(p.ideftitle) || !in.U8(p.lanes_by_udf)) return false;
  // A label font of -1 on a decomposition page is replaced by the model's ddi_fnt.
  if (d.kind == kDiagDecomposition && p.lab_fnt == -1) p.lab_fnt = m->ddi_fnt;
  if (in.Has(kRev64)) {
    if (!in.F64(p.rval) || !in.U8(p.pgflags) || !in.Bytes(p.hdrfoot, 6) || !in.U8(p.pgshow))
      return false;
    if (!in.Has(kRev68)) p.pgflags |= 0x08;
  } else {
    p.rval = 2.0;
    p.pgshow = 1;
    p.pgflags = d.meth == kMethOrgChart ? 0x02 : 0x0C;
  }
  if (!in.Text(scenario, p.scenario)) return false;
  if (d.kind == kDiagNodeTree) {
    // A node tree's page stores no drawing tables, whatever its counters
    // say (a hand-edited file, or one whose page held notes): it is read
    // with none, so no count claims records of a table that is not there.
    p.nlinks = p.linkslots = p.nhsegs = p.hsegslots = p.nvsegs = p.vsegslots = 0;
    p.notesused = p.noteslots = p.nnets = p.netslots = p.ndabs = p.dabslots = 0;
    return NodeTreePart(in, d, p);
  }
  return DrawingPart(in, m, p, ruler);
}

bool DiagramSection(In& in, sModel* m) {
  set_decurse();
  if (!in.Count(m->dgrslots, 1) || !Alloc(in, m->dgrs, m->dgrslots)) return false;
  int cursor = 0;
  for (int i = 0; i < m->dgrslots; ++i) {
    if (i % 10 != 0) cursor = toggle_cursor(cursor);
    sDiagr& d = m->dgrs[i];
    BYTE flags = 0;
    if (!in.U8(flags)) return false;
    flags &= kDiagStoredFlags;
    if (!flags) continue;
    // In use whatever stored flag it has: a save that clears the
    // current-window mark must not leave the slot free with its page.
    d.inuse = static_cast<BYTE>(flags | kDiagInUse);
    d.model = m;
    bool page = false;
    bool t[7];
    if (!Date(in, d.created) || !Date(in, d.userrevised) || !Date(in, d.revised) || !in.Skip(8) ||
        !in.Word(page))
      return false;
    for (bool& b : t)
      if (!in.Word(b)) return false;
    if (!in.Skip(4) || !in.I32(d.kind) || !in.I32(d.sub) || !in.I32(d.actid) || !in.I32(d.parent) ||
        !in.U8(d.meth))
      return false;
    // The parent may be a diagram further down the table, so only its index is checked, not
    // whether that slot is in use.
    if (!CheckIndex(in, d.actid, m->actslots) || !CheckIndex(in, d.parent, m->dgrslots))
      return false;
    if (!in.Text(t[0], d.cnumber) || !in.Text(t[1], d.pageno) || !in.Text(t[2], d.usedat) ||
        !Status(in, t[3], d.status) || !in.Text(t[4], d.title) || !in.Text(t[5], d.dgrno) ||
        !in.Text(t[6], d.text))
      return false;
    if (d.meth == kMethSwimLane && d.parent >= 0) d.parent = -1;
    // The number has to be read to reach the next text, but a node tree does not keep it.
    if (d.kind == kDiagNodeTree) d.dgrno = static_cast<char*>(farzfree(d.dgrno));
    if (d.dgrno) strip_dbl_dots(d.dgrno);
    if (page && !PageRecord(in, m, d)) return false;
  }
  m->ndgrs = CountSlotsInUse(m->dgrs, m->dgrslots);
  end_decurse();
  return true;
}

}  // namespace
}  // namespace pm::procdata::mfile

using namespace pm::procdata::mfile;

// Afterwards such an activity points at a name owned by its arrow or entity and must not free it.
// Run this once per load and only after the names are final: it frees what a.name holds, so a
// second run would free the borrowed names, and EntitySection may replace an entity's name while
// reading.
void borrow_referent_names(sModel* m) {
  for (int i = 0; m->acts && i < m->actslots; ++i) {
    sActiv& a = m->acts[i];
    if (!a.inuse || (a.kind != 2 && a.kind != 3)) continue;
    farzfree(a.name);
    a.name = nullptr;
    // When the index is -1, the table was not read or the slot is free, the name stays null
    // instead of pointing at a record that is not there.
    if (a.kind == 2 && m->icoms && a.xref >= 0 && a.xref < m->icomslots && m->icoms[a.xref].inuse)
      a.name = m->icoms[a.xref].name;
    if (a.kind == 3 && m->ents && a.xref >= 0 && a.xref < m->entslots && SlotInUse(m->ents[a.xref]))
      a.name = m->ents[a.xref].name;
  }
}

// The caller owns the vector returned. A negative n counts as 0, and null words give n clear bits.
// For n = 40, (39 >> 5) + 1 = 2 words are taken.
RWBitVec* UlongsToBits(const DWORD* words, int n) {
  if (n < 0) n = 0;
  const size_t count = n > 0 ? static_cast<size_t>(((n - 1) >> 5) + 1) : 0;
  std::vector<std::uint32_t> w(count);
  for (size_t i = 0; words && i < count; ++i) w[i] = words[i];
  return new RWBitVec(RWBitVec::FromWords(w.data(), count, static_cast<size_t>(n)));
}

// Returns 0 and leaves *id alone when id is null or the read fails. A successful read that yields
// no record stores an empty id, so 1 does not mean that an id was present.
int ReadUCObj(HANDLE file, PtUCId* id) {
  if (!id) return 0;
  PtUCObjectId* read = nullptr;
  if (!ReadQNIdObj(file, &read)) return 0;
  *id = read ? static_cast<const PtUCId&>(*read) : PtUCId();
  delete read;
  return 1;
}

bool pm::procdata::ModelCountsWithinSlots(const sModel& m) {
  const std::pair<int, int> pairs[] = {
      {m.nassocs, m.assocslots}, {m.ncruds, m.crudslots},       {m.nirun, m.irunslots},
      {m.nacts, m.actslots},     {m.nicoms, m.icomslots},       {m.ndgrs, m.dgrslots},
      {m.nfonts, m.fontslots},   {m.ncostctrs, m.costctrslots}, {m.nents, m.entslots},
      {m.natts, m.attslots},     {m.nudfs, m.udfslots}};
  for (auto [n, slots] : pairs)
    if (n < 0 || slots < 0 || n > slots) return false;
  // Palette entries have no separate slot count. The limit is the range of the 16-bit entry count
  // in the palette record.
  return m.npal >= 0 && m.npal <= 0xFFFF;
}

// Changes kinds and numbers only, not names. It must run before borrow_referent_names: an activity
// of kind 3 without an entity becomes kind 4 here and so keeps its own name, which would otherwise
// be freed with nothing to replace it.
void fix_ent_refs(sModel* m) {
  if (!m || !m->acts) return;
  for (int i = 0; i < m->actslots; ++i) {
    sActiv& a = m->acts[i];
    if (!a.inuse) continue;
    if (a.boxtype == 6) a.num = -1;
    if (a.kind == 3 && a.orig == -1 && a.xref == -1) a.kind = 4;
  }
  // A second pass is needed because a repeat may come before its master. If slot 0 repeats slot 5,
  // and slot 5 has neither master nor entity, the first pass turns slot 5 into kind 4 and only
  // then can slot 0 follow it.
  for (int i = 0; i < m->actslots; ++i) {
    sActiv& a = m->acts[i];
    if (!a.inuse || a.kind != 3 || a.orig < 0 || a.orig >= m->actslots) continue;
    const sActiv& master = m->acts[a.orig];
    if (master.xref == -1 && master.kind == 4) a.kind = 4;
  }
}

// Reads the model record alone. When the reader goes out of scope it puts the file right after the
// last field read, so the caller can go on from there.
int rdf_sModel(HANDLE file, sModel* model, short revision) {
  if (!model || !file || file == INVALID_HANDLE_VALUE) return 0;
  In in(file, revision);
  return ModelSection(in, model) ? 1 : 0;
}

int rdf_model(HANDLE file, sModel* model, short revision) {
  if (!model || !file || file == INVALID_HANDLE_VALUE) return 0;
  if (revision < kFirstRevisionReadHere || revision > g_datarev) return 0;
  // One reader serves all the sections, so its window and its failed state carry over from one to
  // the next. On failure the model is left partly filled, and freeing it is up to the caller.
  In in(file, revision);
  if (!ModelSection(in, model) || !UdfSection(in, model)) return 0;
  const bool acts = ActivitySection(in, model);
  // The tables must be complete for this, and it has to come before the names are borrowed below.
  if (acts) fix_ent_refs(model);
  // The chain follows the order of the sections in the file and stops at the first failure, since
  // without the end of one section the start of the next is unknown.
  const bool objects =
      acts && IcomSection(in, model) && CostCentreSection(in, model) && EntitySection(in, model) &&
      AttributeSection(in, model) && DataUsageSections(in, model) && SourceSection(in, model) &&
      PaletteSection(in, model) && FontSection(in, model) && BranchLogSection(in, model);
  // Also on failure, so that the names read for referents are not left
  // owned by records that never free them.
  borrow_referent_names(model);
  if (!objects) return 0;
  if (!DiagramSection(in, model)) return 0;
  return 1;
}

int post_load_model1(HANDLE file, sModel* model, short revision) {
  return rdf_model(file, model, revision);
}
