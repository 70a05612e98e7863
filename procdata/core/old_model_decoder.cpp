// Model files of revisions 53 to 62 store the program's records of their
// time one after the other, each followed by the texts and sub-tables its
// reference words pointed to. The rest of the file is taken into memory
// once and read from there; the role dictionary and the page rulers read
// themselves from the file at the matching position.
//
// Nothing is trusted: every count and capacity is checked against the
// bytes left before anything is allocated for it, and every stored index
// that later code follows against the table it indexes. Records go into the
// model as they are read, so that freeing the model frees a partial read.
#include "procdata/core/old_model_decoder.h"
#include "procdata/core/old_file_reader.h"

#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "base/basicutil/file_strings.h"
#include "base/basicutil/status_strings.h"
#include "base/basicutil/string_functions.h"
#include "platform/core/winfile.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/load_repairs.h"
#include "procdata/core/model_file.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "procdata/core/old_records.h"
#include "procdata/core/stored_fields.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/geometry/role_dict.h"

namespace pm::procdata {
namespace {

// Decodes a model file of revisions 53 to 62 into an sModel, one part after another in stored
// order: the model record, UDP definitions, activities, arrows, cost centres, entities,
// attributes, data usage, palette, fonts, then diagrams with their pages. A part takes its fixed
// records first and notes which reference words were non-zero, because the texts and sub-tables
// follow later. Slot counts from the model record size the later tables and bound their indexes,
// and UDP types decide how values are read, so the parts can't be reordered. A failed step returns
// false up the chain, with what was read left in the model.
constexpr short kRev54 = 54;
// Some steps are widths and others are meanings: a layout test picks sizes and offsets, while
// tests such as r <= kRev55 repair values that the newer revisions store differently.
constexpr short kRev55 = 55;
constexpr short kRev56 = 56;
constexpr short kRev59 = 59;
constexpr short kRev61 = 61;
constexpr short kRev62 = 62;

// Rows and columns of a page beyond this are refused: the indexes are
// allocated from them.
constexpr int kMaxCells = 1 << 18;

// A field stored in 16 bits below revision 59 and 32 bits from then on.
int NumAt(const BYTE* b, int at, bool wide) { return wide ? I32At(b, at) : I16At(b, at); }

using Reader = OldFileReader;

// Allocates a table of n entries for the model. The count is narrowed to DWORD here, so callers
// first bound it against the bytes left with Fits or against a fixed limit.
template <typename T>
bool Alloc(Reader& in, T*& table, std::int64_t n) {
  table = nullptr;
  // An empty table is a success with a null pointer, so loops over it must be bounded by the same
  // count and not by the pointer.
  if (n <= 0) return true;
  table = static_cast<T*>(farzcalloc(static_cast<DWORD>(n), sizeof(T)));
  return table || in.Fail();
}

// -1 is the stored form of "refers to nothing" and passes. With 5 slots the accepted values are -1
// and 0 to 4; 5 and -2 are refused.
bool IndexOk(int index, int slots) { return index == -1 || (index >= 0 && index < slots); }
// Marks the reader failed as well as returning false, so a bad index ends the decoding just as
// running out of bytes does.
bool Check(Reader& in, bool ok) { return ok || in.Fail(); }

RWBitVec* BitsOfWords(const BYTE* words, int n) {
  // Rounds n bits up to whole 32-bit words: 32 bits give (31 >> 5) + 1 = 1 word, 33 bits give (32
  // >> 5) + 1 = 2. The n > 0 test keeps an empty set at no words instead of shifting a negative
  // number.
  const int count = n > 0 ? ((n - 1) >> 5) + 1 : 0;
  std::vector<DWORD> w(static_cast<size_t>(count));
  for (int i = 0; words && i < count; ++i) w[static_cast<size_t>(i)] = U32At(words, 4 * i);
  return UlongsToBits(w.data(), n);
}

// A bit set over the categories as the file stores it.
bool BitSet(Reader& in, int n, RWBitVec*& out) {
  // The file holds no length for the set, so it follows from the number of category slots. The
  // rounding must match BitsOfWords, which reads the same number of words from b; a different n
  // would also shift everything read afterwards.
  const int words = n > 0 ? ((n - 1) >> 5) + 1 : 0;
  const BYTE* b = in.Take(std::int64_t{words} * 4);
  if (!b) return false;
  out = BitsOfWords(b, n);
  return true;
}

// ---- 1 to 9: the model ---------------------------------------------------------

bool ModelPart(Reader& in, sModel* m) {
  // Reads the model record, then the texts, categories, settings and role dictionary that follow
  // it. The reads below are in file order, and each one moves the shared position, so none can be
  // moved past another.
  const short r = in.revision();
  m->rval = 2.0;
  // Clears bits 0 and 1 and sets bits 2 and 3, leaving the upper four alone: 0x43 becomes 0x40 |
  // 0x0C = 0x4C. Diagram pages get the same treatment in Diagrams.
  m->pgflags = static_cast<BYTE>((m->pgflags & ~0x03) | 0x0C);
  m->pgflags4 = static_cast<BYTE>((m->pgflags4 & ~0x03) | 0x0C);
  m->pgshow = 1;
  std::memset(m->dgrcnt_a, 0, sizeof m->dgrcnt_a);
  std::memset(m->dgrcnt_b, 0, sizeof m->dgrcnt_b);
  const BYTE* rec = in.Take(OldModelRecordSize(r));
  if (!rec) return false;
  // Holds the reference words of the record. They are used here only as "something follows" marks;
  // the pointers in the model are set when the texts themselves are read.
  OldModelWords w;
  if (r <= kRev56)
    convert_model_record_53(m, rec, &w);
  else if (r < kRev59)
    convert_model_record_57(m, rec, &w);
  else if (r < kRev62)
    convert_model_record_59(m, rec, &w);
  else
    convert_model_record_62(m, rec, &w);
  // Below revision 62 the record itself holds the categories: 32 slots, matching the 32 bits of
  // one w.catsets word, and no table of settings.
  if (r < kRev62) {
    m->udpcatslots = 32;
    m->nstrtab = 0;
    for (BYTE& c : m->clrx) c = 255;
  }
  // Counts that later tables are allocated from: none negative, in use
  // within the slots.
  if (!ModelCountsWithinSlots(*m)) return in.Fail();
  // These two counts size allocations and loops below, so a negative one has to end the read here.
  if (m->udpcatslots < 0 || m->nstrtab < 0) return in.Fail();
  // In revision 62 each category takes 8 bytes in the file, a 4-byte id and a 4-byte reference
  // word. Before that nothing is stored per category after the record and the count is the fixed
  // 32, so a size of 0 is passed.
  if (!in.Fits(m->udpcatslots, r >= kRev62 ? 8 : 0) || !Alloc(in, m->udpcat_ids, m->udpcatslots) ||
      !Alloc(in, m->udpcat_names, m->udpcatslots))
    return false;
  // Fix-ups: a new empty role dictionary, the model unchanged.
  m->role_dict = new CRDRoleDictionary();
  m->role_dict->GetAssociationList()->SetModel(m);
  m->mflags &= ~kModelChanged;
  // Texts.
  char** texts[] = {&m->xvxpath,   &m->project, &m->descr,  &m->scope, &m->source,
                    &m->viewpoint, &m->purpose, &m->author, &m->note};
  // The name comes first, then the nine texts in the order of the array above. That order is the
  // file's order and must stay in step with the indexes of w.texts.
  if (!in.Text(w.name, m->name)) return false;
  for (int i = 0; i < 9; ++i)
    if (!in.Text(w.texts[i], *texts[i])) return false;
  if (!in.Status(w.texts[9], m->status) || !in.Text(w.texts[10], m->initials) ||
      !in.Text(w.texts[11], m->actprefix) || !in.Text(w.texts[12], m->timeunits))
    return false;
  char* currency = nullptr;
  // Read into a temporary, because the model's buffer may have to be longer than the stored text.
  if (!in.Text(w.texts[13], currency)) return false;
  {
    // At least the head and an empty name; the head's '5's are zeros.
    const size_t len = currency ? std::strlen(currency) : 0;
    // The larger of the text with its zero and the head plus an empty name. With no text, len is 0
    // and the buffer still has kCurrencyNameOffset + 1 bytes, so the name's offset lies inside it.
    const size_t size =
        len + 1 > kCurrencyNameOffset + 1 ? len + 1 : static_cast<size_t>(kCurrencyNameOffset) + 1;
    m->currency = static_cast<char*>(farzmalloc(static_cast<DWORD>(size)));
    if (currency && m->currency) std::memcpy(m->currency, currency, len);
    // Released before the allocation is checked, so the failing path doesn't leak the temporary.
    farzfree(currency);
    if (!m->currency) return in.Fail();
    // Stops at the name's offset: a '5' inside the currency name itself is kept.
    for (int i = 0; i < kCurrencyNameOffset; ++i)
      if (m->currency[i] == '5') m->currency[i] = '\0';
  }
  // Categories.
  const int cats = m->udpcatslots;
  // Gathers the presence of each category name from either layout, so that one loop below can read
  // the texts for all revisions.
  std::vector<bool> names(static_cast<size_t>(cats));
  if (r >= kRev62) {
    if (!in.Skip(std::int64_t{cats} * 4)) return false;  // the id list
    const BYTE* refs = in.Take(std::int64_t{cats} * 4);
    if (!refs) return false;
    for (int i = 0; i < cats; ++i) names[static_cast<size_t>(i)] = U32At(refs, 4 * i) != 0;
  } else {
    for (int i = 0; i < cats; ++i) names[static_cast<size_t>(i)] = w.catnames[i];
  }
  // A slot without a stored name reads no bytes and keeps its null pointer, so slot numbers still
  // match the bits of the category sets.
  for (int i = 0; i < cats; ++i)
    if (!in.Text(names[static_cast<size_t>(i)], m->udpcat_names[i])) return false;
  for (int s = 0; s < 4; ++s) {
    if (r >= kRev62) {
      if (!BitSet(in, cats, m->catsets[s])) return false;
    } else {
      BYTE word[4];
      // Splits the word low byte first, giving BitsOfWords the same byte layout as a set stored in
      // the file: 0x00000105 becomes 05 01 00 00, which is categories 0, 2 and 8.
      for (int b = 0; b < 4; ++b) word[b] = static_cast<BYTE>(w.catsets[s] >> (8 * b));
      m->catsets[s] = BitsOfWords(word, cats);
    }
  }
  // Name=value settings.
  const int nstr = m->nstrtab;
  // The count stays 0 until the table exists, so a failure in between doesn't leave a count
  // without a table. It also stays 0 when the record's reference word says that no table was
  // stored.
  m->nstrtab = 0;
  if (nstr > 0 && w.strtab) {
    const BYTE* refs = nullptr;
    if (!in.Fits(nstr, 4) || !(refs = in.Take(std::int64_t{nstr} * 4)) ||
        !Alloc(in, m->strtab, nstr))
      return false;
    // Set before the texts are read, so that a failure part of the way through leaves the entries
    // already read within the count.
    m->nstrtab = nstr;
    for (int i = 0; i < nstr; ++i)
      if (!in.Text(U32At(refs, 4 * i) != 0, m->strtab[i])) return false;
  }
  if (r >= kRev62) {
    // The dictionary reads itself with the model current.
    sModel* previous = gp_cm;
    // gp_cm is shared by the whole program. It is put back on every path, and the exception is
    // caught here so that it can't leave the function with m still current.
    gp_cm = m;
    bool ok = false;
    try {
      ok = m->role_dict->RestoreRoleDictionary(in.FileAtPosition(), m, r) != 0;
    } catch (...) {
      ok = false;
    }
    gp_cm = previous;
    // The dictionary moved the file and not the reader. Resume therefore comes before the next
    // take, otherwise the UDP table would be read from the dictionary's bytes.
    if (!in.Resume() || !ok) return in.Fail();
  }
  // A year of 0 is left as it is, so an unset date isn't turned into a real one.
  for (uDate* d : {&m->created, &m->revised, &m->userrevised})
    if (d->year > 0) d->year = static_cast<WORD>(fix_year(d->year));
  return true;
}

// ---- 10 and 11: UDP definitions --------------------------------------------

int UdfRecordSize(short r) { return r < kRev59 ? 18 : r < kRev62 ? 20 : 24; }

// What UdfTable learns from a record and UdfDetails needs later. All the fixed records come before
// the first text, so the marks have to be kept between the two passes.
struct UdfWords {
  bool name = false, list = false, descr = false, catbits = false;
};

// First pass over the UDP definitions: type, format and, in the older layout, the category set.
// The types must be known before ChoiceList and Values run, since both choose their layout by
// type.
bool UdfTable(Reader& in, sModel* m, std::vector<UdfWords>& words) {
  const short r = in.revision();
  const int size = UdfRecordSize(r);
  if (!in.Fits(m->udfslots, size) || !Alloc(in, m->udfs, m->udfslots)) return false;
  words.assign(static_cast<size_t>(m->udfslots), UdfWords{});
  for (int i = 0; i < m->udfslots; ++i) {
    const BYTE* b = in.Take(size);
    if (!b) return false;
    sUdf& u = m->udfs[i];
    UdfWords& w = words[static_cast<size_t>(i)];
    // Revision 62 has one more reference word, for the description at offset 16, which moves the
    // type and format bytes from 16 and 17 to 20 and 21.
    const int type_at = r < kRev62 ? 16 : 20;
    const BYTE type = b[type_at];
    // Type 0 is an unused slot. Its marks stay false, and UdfDetails passes over it by the same
    // test, so both passes agree on which slots have texts.
    if (!type) continue;
    BYTE fmt = b[type_at + 1];
    w.name = U32At(b, 8) != 0;
    w.list = U32At(b, 12) != 0;
    if (r >= kRev62) {
      w.catbits = U32At(b, 4) != 0;
      w.descr = U32At(b, 16) != 0;
    } else {
      // In this layout the four bytes at offset 4 are the set itself, one word for the 32
      // categories. In revision 62 the same bytes only say whether a set follows.
      u.catbits = BitsOfWords(b + 4, m->udpcatslots);
    }
    // Up to revision 56 only some format bits count: the lowest for dates, the lower four for
    // reals, none for other types. A stored 0x1F gives 0x01 for a date and 0x0F for a real.
    if (r <= kRev56) {
      if (type == XVUdpDataType::kDate || type == XVUdpDataType::kDateList)
        fmt &= 0x01;
      else if (type == XVUdpDataType::kReal || type == XVUdpDataType::kRealList)
        fmt &= 0x0F;
      else
        fmt = 0;
    }
    u.fmt = fmt;
    u.type = type;
  }
  return true;
}

// Width of one list value in the file. Texts are stored as 4-byte reference words and dates as 4
// packed bytes, so both fall under the default.
int ValueSize(int type) {
  if (type == XVUdpDataType::kRealList) return 8;
  if (type == XVUdpDataType::kCharacterList) return 1;
  return 4;
}

// Width of the same value in memory, which can differ from ValueSize: in a 64-bit build a text
// entry is an 8-byte pointer but 4 bytes in the file. Allocations use this one, takes use the
// other.
size_t MemoryValueSize(int type) {
  switch (type) {
    case XVUdpDataType::kTextList:
    case XVUdpDataType::kCommandList:
      return sizeof(char*);
    case XVUdpDataType::kDateList:
      return sizeof(uDate);
    case XVUdpDataType::kRealList:
      return sizeof(double);
    case XVUdpDataType::kCharacterList:
      return 1;
    default:
      return sizeof(LONG);
  }
}

// Reads a list in file order: head, value ids, value block, then the texts if the type has any.
// Both blocks are stored for the full capacity, while texts follow only for the first count
// values.
bool ChoiceList(Reader& in, sUdf& u) {
  const bool wide = in.Has(kRev59);
  const BYTE* b = in.Take(wide ? 16 : 12);
  if (!b) return false;
  const int count = wide ? I32At(b, 8) : I16At(b, 8);
  const int capacity = wide ? I32At(b, 12) : I16At(b, 10);
  const int width = ValueSize(u.type);
  // Checks ids and values together before allocating: a real list with capacity 10 needs 10 * (4 +
  // 8) = 120 bytes. The count must not exceed the capacity, because the text loop indexes vals by
  // it.
  if (count < 0 || capacity < 0 || count > capacity || !in.Fits(capacity, 4 + width))
    return in.Fail();
  auto* l = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
  if (!l) return in.Fail();
  // Attached before anything else is read, so that from here on the list belongs to the model and
  // every return below can simply leave.
  u.list = l;
  if (!Alloc(in, l->ids, capacity)) return false;
  if (capacity > 0) {
    l->vals = farzcalloc(static_cast<DWORD>(capacity), static_cast<DWORD>(MemoryValueSize(u.type)));
    if (!l->vals) return in.Fail();
  }
  // The capacity is recorded only once both arrays exist. The stored value ids are then stepped
  // over, not copied.
  l->n = capacity;
  if (!in.Skip(std::int64_t{capacity} * 4)) return false;  // value ids
  const BYTE* v = in.Take(std::int64_t{capacity} * width);
  if (!v) return false;
  const bool texts = u.type == XVUdpDataType::kTextList || u.type == XVUdpDataType::kCommandList;
  if (!texts) StoredListValues(u.type, v, capacity, l->vals);
  l->nstr = count;
  if (!texts) return true;
  // The texts are owned by the first nstr values; nstr grows with each one
  // so that a failure frees what came in.
  l->nstr = 0;
  char** vals = static_cast<char**>(l->vals);
  int n = count;
  for (int i = 0; i < n; ++i) {
    if (!in.Text(U32At(v, 4 * i) != 0, vals[i])) return false;
    // A missing text in the middle becomes "<Null>", which keeps the positions that stored
    // selections refer to, and a missing last one shortens the list. "a", none, "c" gives three
    // values; "a", "b", none gives two.
    if (!vals[i]) {
      if (i == n - 1) {
        --n;
        break;
      }
      // Seven bytes are the six characters of "<Null>" and its zero. Each value gets a copy of its
      // own, because the list frees its texts one by one.
      vals[i] = static_cast<char*>(farzmalloc(7));
      if (!vals[i]) return in.Fail();
      std::memcpy(vals[i], "<Null>", 7);
    }
    l->nstr = i + 1;
  }
  l->nstr = n;
  return true;
}

// Second pass over the UDP definitions. For each used slot the file holds the name, then in
// revision 62 the description and category set, then the choice list; the order of the reads
// follows that.
bool UdfDetails(Reader& in, sModel* m, const std::vector<UdfWords>& words) {
  for (int i = 0; m->udfs && i < m->udfslots; ++i) {
    sUdf& u = m->udfs[i];
    if (!u.type) continue;
    const UdfWords& w = words[static_cast<size_t>(i)];
    if (!in.Text(w.name, u.name)) return false;
    if (in.Has(kRev62)) {
      if (!in.Text(w.descr, u.descr)) return false;
      if (w.catbits) {
        if (!BitSet(in, m->udpcatslots, u.catbits)) return false;
      } else {
        u.catbits = UlongsToBits(nullptr, m->udpcatslots);
      }
    }
    // A list word on a type that isn't a list is passed over, and no bytes are taken for it.
    if (w.list && pm::procdata::IsListType(u.type) && !ChoiceList(in, u)) return false;
  }
  return true;
}

// ---- 12 and 13: activities and arrows ---------------------------------------

bool Notes(Reader& in, bool present, sNotes*& notes) {
  if (!present) return true;
  const BYTE* b = in.Take(20);
  if (!b) return false;
  // The record goes to its owner before its texts are read, so a failure on a later text leaves
  // the earlier ones reachable from the model.
  notes = new_notes();
  if (!notes) return in.Fail();
  char** texts[5] = {&notes->note, &notes->objects, &notes->facts, &notes->descr,
                     &notes->constraints};
  for (int i = 0; i < 5; ++i)
    if (!in.Text(U32At(b, 4 * i) != 0, *texts[i])) return false;
  return true;
}

// Gives 0, the type of an unused definition, for -1 or an index outside the table, so callers can
// test the result without checking the index again.
int UdfType(const sModel* m, int udf) {
  if (!m->udfs || udf < 0 || udf >= m->udfslots) return 0;
  return m->udfs[udf].type;
}

bool IsTextType(int t) {
  return t == XVUdpDataType::kText || t == XVUdpDataType::kParagraph ||
         t == XVUdpDataType::kCommand;
}

// The UDP values of an activity or arrow (count records).
bool Values(Reader& in, const sModel* m, int count, sIudf*& udis, int& nudis) {
  // Works in two passes because the records stand together and their texts and selection arrays
  // follow them all. No values means no bytes and an untouched pointer.
  if (count == 0) return true;
  const bool wide = in.Has(kRev59);
  const int size = wide ? 20 : 18;
  if (!in.Fits(count, size)) return false;
  const BYTE* b = in.Take(std::int64_t{count} * size);
  if (!b || !Alloc(in, udis, count)) return false;
  nudis = count;
  // Keeps the 8 value bytes of each record for the second pass. The stored reference words can't
  // be put into the union, where they would look like pointers.
  std::vector<BYTE> raw(static_cast<size_t>(count) * 8);
  for (int i = 0; i < count; ++i) {
    const BYTE* r = b + static_cast<ptrdiff_t>(i) * size;
    sIudf& u = udis[i];
    u.udf = wide ? I32At(r, 16) : I16At(r, 16);
    if (!Check(in, IndexOk(u.udf, m->udfslots))) return false;
    BYTE* v = &raw[static_cast<size_t>(i) * 8];
    std::memcpy(v, r, 8);
    const int type = u.udf == -1 ? 0 : UdfType(m, u.udf);
    // Up to revision 56 a list value holds just one 16-bit choice in its first two bytes. It is
    // moved into the later form: 03 00 at the start becomes choice 3 in bytes 4 and 5, count 1 in
    // bytes 6 and 7 and a zero reference word.
    if (in.revision() <= kRev56 && pm::procdata::IsListType(type)) {
      v[4] = v[0], v[5] = v[1], v[6] = 1, v[7] = 0;
      v[0] = v[1] = v[2] = v[3] = 0;
    }
    // Texts and selection arrays come later; the value holds no pointer yet.
    if (IsTextType(type)) continue;
    if (pm::procdata::IsListType(type)) {
      u.val.sel.one = static_cast<short>(v[4] | (v[5] << 8));
      u.val.sel.count = static_cast<short>(v[6] | (v[7] << 8));
      continue;
    }
    // Types without anything stored behind them keep their 8 bytes as they are; the second pass
    // has nothing to add to them.
    std::memcpy(u.val.raw, v, 8);
  }
  for (int i = 0; i < count; ++i) {
    sIudf& u = udis[i];
    if (u.udf == -1) continue;
    const BYTE* v = &raw[static_cast<size_t>(i) * 8];
    const int type = UdfType(m, u.udf);
    if (IsTextType(type)) {
      if (!in.Text(U32At(v, 0) != 0, u.val.text)) return false;
    } else if (pm::procdata::IsListType(type) && u.val.sel.count > 1) {
      const int n = u.val.sel.count;
      const BYTE* s = in.Take(std::int64_t{n} * 2);
      if (!s) return false;
      auto* many = static_cast<WORD*>(farzcalloc(static_cast<DWORD>(n), sizeof(WORD)));
      if (!many) return in.Fail();
      for (int k = 0; k < n; ++k) many[k] = static_cast<WORD>(s[2 * k] | (s[2 * k + 1] << 8));
      u.val.sel.many = many;
    }
  }
  return true;
}

// Revision 59 widened five numbers from 16 to 32 bits, and revision 61 added 8 bytes for the extra
// table's reference word and count.
int ActivitySize(short r) { return r < kRev59 ? 64 : r < kRev61 ? 76 : 84; }

// Parts of an activity record that are needed again when its texts are read. The in-use byte and
// the kind wait here too and reach the slot only at the right moment.
struct ActivityWords {
  bool name, defn, author, notes, source, status, costs, udis, extra;
  int ncosts, nudis, nextra;
  BYTE inuse, kind;
};

bool Activities(Reader& in, sModel* m) {
  const short r = in.revision();
  const int size = ActivitySize(r);
  const bool wide = r >= kRev59;
  // The 4 bytes beyond the record are the slot's entry in the id list, which stands after all the
  // records.
  if (!in.Fits(m->actslots, size + 4) || !Alloc(in, m->acts, m->actslots) ||
      !Alloc(in, m->act_ids, m->actslots))
    return false;
  std::vector<ActivityWords> words(static_cast<size_t>(m->actslots));
  for (int i = 0; i < m->actslots; ++i) {
    const BYTE* b = in.Take(size);
    if (!b) return false;
    sActiv& a = m->acts[i];
    ActivityWords& w = words[static_cast<size_t>(i)];
    a.aval0 = F64At(b, 0);
    a.aval1 = F64At(b, 8);
    w.costs = U32At(b, 16) != 0;
    w.udis = U32At(b, 20) != 0;
    w.name = U32At(b, 24) != 0;
    w.defn = U32At(b, 28) != 0;
    w.author = U32At(b, 32) != 0;
    w.notes = U32At(b, 36) != 0;
    w.source = U32At(b, 40) != 0;
    w.status = U32At(b, 44) != 0;
    a.orig = NumAt(b, 48, wide);
    // From here the offsets part: narrow numbers are 2 bytes apart (48, 50, 52, 54, 56), wide ones
    // 4 (48, 52, 56, 60, 64).
    a.num = NumAt(b, wide ? 52 : 50, wide);
    w.ncosts = NumAt(b, wide ? 56 : 52, wide);
    w.nudis = NumAt(b, wide ? 60 : 54, wide);
    a.xref = NumAt(b, wide ? 64 : 56, wide);
    // The colours follow the numbers. In revision 61 the extra word and count at 68 and 72 come in
    // between and push the colours from 68 to 76.
    const int clr = r < kRev59 ? 58 : r < kRev61 ? 68 : 76;
    std::memcpy(a.clr, b + clr, 3);
    // A slot with only those two bits set ends up unused: 0xA1 gives 0x01, 0xA0 gives 0, and the
    // loop below then clears the slot.
    w.inuse = static_cast<BYTE>(b[clr + 3] & ~0xA0);  // bits 5 and 7 are not kept
    w.kind = b[clr + 4];
    if (r >= kRev61) {
      w.extra = U32At(b, 68) != 0;
      w.nextra = I32At(b, 72);
      a.boxtype = b[81];
    }
  }
  if (!in.Skip(std::int64_t{m->actslots} * 4)) return false;  // id list
  int used = 0;
  for (int i = 0; i < m->actslots; ++i) {
    sActiv& a = m->acts[i];
    const ActivityWords& w = words[static_cast<size_t>(i)];
    // The kind stays 0 until every slot's texts are read: names of
    // referents are borrowed, and the slot owns what it reads until then.
    a.inuse = w.inuse;
    // Clears the numbers and colours that the first pass put into an unused slot. No text was read
    // for it, so nothing has to be freed.
    if (!a.inuse) {
      a = sActiv{};
      continue;
    }
    ++used;
    // An activity refers to another activity through orig, and through xref to an arrow for kind 2
    // or an entity for kind 3. Those last two tables come later in the file, so the index is held
    // against their slot counts, known from the model record.
    if (!Check(in, IndexOk(a.orig, m->actslots))) return false;
    if (w.kind == 2 && !Check(in, IndexOk(a.xref, m->icomslots))) return false;
    if (w.kind == 3 && !Check(in, IndexOk(a.xref, m->entslots))) return false;
    if (!in.Text(w.name, a.name) || !in.Text(w.defn, a.defn) || !in.Text(w.author, a.author) ||
        !Notes(in, w.notes, a.notes) || !in.Status(w.status, a.status) ||
        !in.Text(w.source, a.source))
      return false;
    if (w.ncosts != 0) {
      // Below revision 59 an entry is 15 bytes with a 16-bit cost centre at offset 12 and the
      // flags at 14. From then on it is 20 bytes, with a 32-bit number at the same place and the
      // flags at 16.
      const int size_c = r < kRev59 ? 15 : 20;
      const BYTE* c = nullptr;
      if (!in.Fits(w.ncosts, size_c) || !(c = in.Take(std::int64_t{w.ncosts} * size_c)) ||
          !Alloc(in, a.costs, w.ncosts))
        return false;
      // Set once the array exists and before the entries are checked, so a bad cost centre index
      // leaves the array and its count in agreement.
      a.ncosts = w.ncosts;
      for (int k = 0; k < w.ncosts; ++k) {
        const BYTE* e = c + static_cast<ptrdiff_t>(k) * size_c;
        sAcost& cost = a.costs[k];
        cost.cost = F64At(e, 0);
        cost.ccent = r < kRev59 ? I16At(e, 12) : I32At(e, 12);
        cost.ovflags = r < kRev59 ? e[14] : e[16];
        if (!Check(in, IndexOk(cost.ccent, m->costctrslots))) return false;
      }
    }
    if (!Values(in, m, w.nudis, a.udis, a.nudis)) return false;
    if (w.nextra != 0 && r >= kRev61) {
      const BYTE* x = nullptr;
      if (!in.Fits(w.nextra, 4) || !(x = in.Take(std::int64_t{w.nextra} * 4)) ||
          !Alloc(in, a.extra, w.nextra))
        return false;
      a.nextra = w.nextra;
      for (int k = 0; k < w.nextra; ++k) a.extra[k] = U32At(x, 4 * k);
    }
  }
  // The kinds go back once every slot owns only what it read.
  for (int i = 0; i < m->actslots; ++i)
    if (m->acts[i].inuse) m->acts[i].kind = words[static_cast<size_t>(i)].kind;
  // Repeat chains are followed by the box lookups: they must end.
  if (!RepeatChainsEnd(*m)) return in.Fail();
  fix_ent_refs(m);
  m->nacts = used;
  if (r <= kRev54) {
    m->nextnum = 1;
    const int n = used < m->actslots ? used : m->actslots;
    for (int i = 0; i < n; ++i) {
      sActiv& a = m->acts[i];
      if (a.kind <= 4 || a.orig != -1) continue;
      // Up to revision 54 numbers may be missing or used twice. One below 1 is replaced, and of
      // two equal numbers the earlier slot keeps its own: 4, 4, 0 leaves the first at 4 and gives
      // the other two new numbers.
      if (a.num < 1) {
        a.num = next_valid_junc_num(m);
        continue;
      }
      for (int j = i + 1; j < n; ++j)
        if (m->acts[j].num == a.num) m->acts[j].num = next_valid_junc_num(m);
    }
  }
  return true;
}

bool Arrows(Reader& in, sModel* m) {
  const bool wide = in.Has(kRev59);
  if (!in.Fits(m->icomslots, 32 + 4) || !Alloc(in, m->icoms, m->icomslots) ||
      !Alloc(in, m->icom_ids, m->icomslots))
    return false;
  // The whole table is taken at once and the id list stepped over, which puts the position at the
  // first arrow's texts. The loop then reads fields from the table and texts from the reader.
  const BYTE* table = in.Take(std::int64_t{m->icomslots} * 32);
  if (!table || !in.Skip(std::int64_t{m->icomslots} * 4)) return false;
  int used = 0;
  for (int i = 0; i < m->icomslots; ++i) {
    const BYTE* b = table + static_cast<ptrdiff_t>(i) * 32;
    sIcom& c = m->icoms[i];
    // An unused slot has no texts in the file, so nothing may be read for it.
    if (!b[30]) continue;
    c.inuse = b[30];
    std::memcpy(c.clr, b + 28, 2);
    ++used;
    // The record is 32 bytes in both layouts. The count of UDP values was widened in place, from
    // 16 bits at offset 26 to 32 bits at offset 24.
    const int nudis = wide ? I32At(b, 24) : I16At(b, 26);
    if (!in.Text(U32At(b, 4) != 0, c.name) || !in.Text(U32At(b, 8) != 0, c.defn) ||
        !in.Text(U32At(b, 12) != 0, c.author) || !Notes(in, U32At(b, 16) != 0, c.notes) ||
        !in.Status(U32At(b, 20) != 0, c.status) || !Values(in, m, nudis, c.udis, c.nudis))
      return false;
  }
  m->nicoms = used;
  return true;
}

// ---- 14 to 19: cost centres, data model, data usage, palette, fonts ---------

bool CostCentres(Reader& in, sModel* m) {
  const int size = in.Has(kRev59) ? 16 : 13;
  const BYTE* table = nullptr;
  if (!in.Fits(m->costctrslots, size) || !(table = in.Take(std::int64_t{m->costctrslots} * size)) ||
      !Alloc(in, m->costctrs, m->costctrslots))
    return false;
  // Only the first ncostctrs slots have texts in the file. The slots after them were allocated but
  // take no part in the reading.
  int n = m->ncostctrs;
  for (int i = 0; i < n; ++i) {
    const BYTE* b = table + static_cast<ptrdiff_t>(i) * size;
    sCcent& c = m->costctrs[i];
    c.inuse = 1;
    if (!in.Text(U32At(b, 4) != 0, c.name) || !in.Text(U32At(b, 8) != 0, c.defn)) return false;
  }
  // Drops unnamed cost centres from the end only, so the indexes of the remaining ones don't move:
  // A, none, B, none gives a count of 3 with the gap kept.
  while (n > 0 && !m->costctrs[n - 1].name) {
    sCcent& c = m->costctrs[n - 1];
    // The definition can be present without a name, so it is freed before the slot is cleared.
    farzfree(c.defn);
    c = sCcent{};
    --n;
  }
  m->ncostctrs = n;
  return true;
}

// Makes an id from an all-zero GUID and the stored number, as these revisions keep just a number
// for it. The caller owns the new object.
PtUCObjectId* NumberId(DWORD number) {
  static const BYTE kNullGuid[16] = {};
  return new PtUCObjectId(kNullGuid, number);
}

bool Entities(Reader& in, sModel* m) {
  const bool wide = in.Has(kRev59);
  const int size = wide ? 28 : 32;
  const BYTE* table = nullptr;
  if (!in.Fits(m->entslots, size) || !(table = in.Take(std::int64_t{m->entslots} * size)) ||
      !Alloc(in, m->ents, m->entslots))
    return false;
  int used = 0;
  for (int i = 0; i < m->entslots; ++i) {
    const BYTE* b = table + static_cast<ptrdiff_t>(i) * size;
    sEnt& e = m->ents[i];
    // Set before the in-use test, so unused slots hold -1 as well and not the 0 of a fresh table,
    // which would be a valid index.
    e.tvsrc = -1;
    const BYTE flags = b[wide ? 24 : 20];
    const bool taken = wide ? (flags & kEntityInUse) != 0 : flags != 0;
    if (!taken || !(flags & kEntityInUse)) continue;
    const DWORD id = U32At(b, 4);
    // The two top bits of the stored id are flags: 0x80000005 sets xvonly, 0x40000005 sets
    // generated. The id object still gets the whole number, flag bits included.
    e.xvonly = (id & 0x80000000u) ? 1 : 0;
    e.generated = (id & 0x40000000u) ? 1 : 0;
    e.tvid = NumberId(id);
    e.eflags = flags;
    ++used;
    if (!in.Text(U32At(b, 8) != 0, e.name) || !in.Text(U32At(b, 12) != 0, e.defn)) return false;
  }
  m->nents = used;
  return true;
}

bool Attributes(Reader& in, sModel* m) {
  const bool wide = in.Has(kRev59);
  const int size = wide ? 36 : 32;
  const BYTE* table = nullptr;
  // The conditions run from left to right and some of them move the position: first the records
  // are taken, then the tables allocated, then the id list is stepped over. After that the texts
  // begin.
  if (!in.Fits(m->attslots, size + 4) || !(table = in.Take(std::int64_t{m->attslots} * size)) ||
      !Alloc(in, m->atts, m->attslots) || !Alloc(in, m->att_ids, m->attslots) ||
      !in.Skip(std::int64_t{m->attslots} * 4))
    return false;
  int used = 0;
  for (int i = 0; i < m->attslots; ++i) {
    const BYTE* b = table + static_cast<ptrdiff_t>(i) * size;
    const BYTE flags = b[wide ? 32 : 28];
    if (!(flags & kEntityInUse)) continue;
    sEA& a = m->atts[i];
    const DWORD first = U32At(b, 0), id = U32At(b, 4);
    // Here the top bit of either of the first two words is enough, while generated depends on the
    // second word alone.
    a.xvonly = ((first | id) & 0x80000000u) ? 1 : 0;
    a.generated = (id & 0x40000000u) ? 1 : 0;
    a.ent = wide ? I32At(b, 24) : I16At(b, 24);
    a.tvid = NumberId(id);
    a.eflags = flags;
    // The texts are read before the entity index is tested. They are in the file even for an
    // attribute that gets dropped, and leaving them unread would shift every later read.
    if (!in.Text(U32At(b, 12) != 0, a.parentname) || !in.Text(U32At(b, 16) != 0, a.name) ||
        !in.Text(U32At(b, 20) != 0, a.defn))
      return false;
    // An index outside the entities, -1 included, doesn't fail the file. The attribute gives back
    // its texts and id, its slot is cleared, and it isn't counted.
    if (a.ent < 0 || a.ent >= m->entslots) {
      // Points to no entity: dropped.
      for (char* t : {a.parentname, a.name, a.defn}) farzfree(t);
      delete a.tvid;
      a = sEA{};
      continue;
    }
    ++used;
  }
  m->natts = used;
  return true;
}

bool DataUsage(Reader& in, sModel* m) {
  const bool wide = in.Has(kRev59);
  const int size = wide ? 16 : 8;
  // Reads the k-th number of a record. Three of them fill 12 bytes when wide and 6 when narrow,
  // which is where the flags byte stands.
  auto number = [&](const BYTE* b, int k) { return wide ? I32At(b, 4 * k) : I16At(b, 2 * k); };
  const BYTE flags_at = wide ? 12 : 6;
  // Associations.
  const BYTE* t = nullptr;
  if (!in.Fits(m->assocslots, size + 4) || !(t = in.Take(std::int64_t{m->assocslots} * size)) ||
      !Alloc(in, m->assocs, m->assocslots) || !Alloc(in, m->assoc_ids, m->assocslots) ||
      !in.Skip(std::int64_t{m->assocslots} * 4))
    return false;
  for (int i = 0; i < m->assocslots; ++i) {
    const BYTE* b = t + static_cast<ptrdiff_t>(i) * size;
    sAssoc& a = m->assocs[i];
    a.icom = number(b, 0), a.ent = number(b, 1), a.att = number(b, 2);
    a.aflags = b[flags_at];
    // A free slot is marked in icom itself, so its other fields mean nothing and are not checked.
    if (a.icom != kFreeDataUsageSlot &&
        !Check(in, IndexOk(a.icom, m->icomslots) && IndexOk(a.ent, m->entslots) &&
                       IndexOk(a.att, m->attslots)))
      return false;
  }
  // Up to revision 55 the flag is worked out here: the first association of an arrow with an
  // entity gets 1 unless an earlier one has it. With unset flags, the pairs (2,5), (2,5), (3,5)
  // come out as 1, 0, 1. Going upwards matters, since each slot looks at flags already settled
  // below it.
  if (in.revision() <= kRev55) {
    for (int i = 0; i < m->assocslots; ++i) {
      sAssoc& a = m->assocs[i];
      if (a.icom == kFreeDataUsageSlot) continue;
      bool earlier = false;
      for (int j = 0; j < i && !earlier; ++j) {
        const sAssoc& e = m->assocs[j];
        earlier =
            e.icom != kFreeDataUsageSlot && e.icom == a.icom && e.ent == a.ent && (e.aflags & 1);
      }
      if (i == 0 || !earlier) a.aflags = 1;
    }
  }
  // CRUD and IRUN entries.
  auto usage = [&](auto*& table, PtUCObjectId**& ids, int slots, int key3_slots) {
    const BYTE* u = nullptr;
    if (!in.Fits(slots, size + 4) || !(u = in.Take(std::int64_t{slots} * size)) ||
        !Alloc(in, table, slots) || !Alloc(in, ids, slots) || !in.Skip(std::int64_t{slots} * 4))
      return false;
    for (int i = 0; i < slots; ++i) {
      const BYTE* b = u + static_cast<ptrdiff_t>(i) * size;
      auto& c = table[i];
      c.icom = number(b, 0), c.act = number(b, 1), c.key3 = number(b, 2);
      c.cflags = b[flags_at];
      c.arrtype = b[flags_at + 1];
      if (c.icom != kFreeDataUsageSlot &&
          !Check(in, IndexOk(c.icom, m->icomslots) && IndexOk(c.act, m->actslots) &&
                         IndexOk(c.key3, key3_slots)))
        return false;
    }
    return true;
  };
  // The two tables share one layout and stand in this order in the file. They differ in what key3
  // refers to: an entity for CRUD entries, an attribute for IRUN entries.
  return usage(m->cruds, m->crud_ids, m->crudslots, m->entslots) &&
         usage(m->iruns, m->irun_ids, m->irunslots, m->attslots);
}

bool Palette(Reader& in, sModel* m) {
  const int n = m->npal;
  const BYTE* b = nullptr;
  // Per colour the file holds a 4-byte entry and a 4-byte id, which Fits checks together. The
  // fixed 18 bytes around the entries are covered by Take's own check.
  if (!in.Fits(n, 8) || !(b = in.Take(18 + std::int64_t{n} * 4)) || !in.Skip(std::int64_t{n} * 4))
    return false;
  m->pal = static_cast<sColr*>(farzcalloc(1, sizeof(sColr)));
  if (!m->pal) return in.Fail();
  sColr* p = m->pal;
  if (!Alloc(in, p->palPalEntry, n) || !Alloc(in, p->ids, n)) return false;
  p->palVersion = kPaletteVersion;
  p->palNumEntries = static_cast<WORD>(n);
  LOGPALETTE lp{};
  lp.palVersion = kPaletteVersion;
  // The model keeps all n colours, but the palette handed to the platform stops at 256 entries.
  const int shown = n < 256 ? n : 256;
  lp.palNumEntries = static_cast<WORD>(shown);
  for (int i = 0; i < n; ++i) {
    const BYTE* e = b + 14 + 4 * i;
    p->palPalEntry[i] = {e[0], e[1], e[2], e[3]};
    if (i < shown) lp.palPalEntry[i] = {e[0], e[1], e[2], e[3]};
  }
  p->hpal = CreatePalette(&lp);
  // A palette that couldn't be created is no reason to refuse the file; the handle then stays
  // null.
  if (p->hpal) SetPaletteEntries(p->hpal, 0, static_cast<UINT>(shown), lp.palPalEntry);
  return true;
}

// Rounded a * b / c, as the platform's MulDiv.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  // The product is formed in 64 bits, so two large ints can't overflow before the division.
  const long long p = static_cast<long long>(a) * b;
  // Half the divisor is added away from zero before dividing, so halves round outwards: 7 * 1 / 2
  // gives (7 + 1) / 2 = 4 and -7 * 1 / 2 gives -4.
  const long long half = (c < 0 ? -c : c) / 2;
  const long long q =
      ((p < 0) != (c < 0)) ? (p - (p < 0 ? half : -half)) / c : (p + (p < 0 ? -half : half)) / c;
  return static_cast<int>(q);
}

bool Fonts(Reader& in, sModel* m) {
  const short r = in.revision();
  const bool wide = r >= kRev59;
  const int size = wide ? 76 : 59;
  const BYTE* t = nullptr;
  if (!in.Fits(m->fontslots, size) || !(t = in.Take(std::int64_t{m->fontslots} * size)) ||
      !Alloc(in, m->fonts, m->fontslots))
    return false;
  int used = 0;
  for (int i = 0; i < m->fontslots; ++i) {
    const BYTE* b = t + static_cast<ptrdiff_t>(i) * size;
    sTparms& f = m->fonts[i];
    LOGFONT& lf = f.logfont;
    LONG* const longs[] = {&lf.lfHeight, &lf.lfWidth, &lf.lfEscapement, &lf.lfOrientation,
                           &lf.lfWeight};
    // Five numbers in LOGFONT order, from offset 8 when wide and 6 when narrow. The eight byte
    // fields follow, then the 32-byte face name and the point size.
    for (int k = 0; k < 5; ++k) *longs[k] = wide ? I32At(b, 8 + 4 * k) : I16At(b, 6 + 2 * k);
    const BYTE* bytes = b + (wide ? 28 : 16);
    BYTE* const flags[] = {&lf.lfItalic,  &lf.lfUnderline,     &lf.lfStrikeOut,
                           &lf.lfCharSet, &lf.lfOutPrecision,  &lf.lfClipPrecision,
                           &lf.lfQuality, &lf.lfPitchAndFamily};
    for (int k = 0; k < 8; ++k) *flags[k] = bytes[k];
    const BYTE* face = b + (wide ? 36 : 24);
    size_t len = 0;
    while (len < LF_FACESIZE && face[len]) ++len;
    // A face name that fills its field has no zero in the file, so it is cut to 31 characters to
    // leave room for one.
    if (len >= LF_FACESIZE) len = LF_FACESIZE - 1;
    std::memcpy(lf.lfFaceName, face, len);
    lf.lfFaceName[len] = '\0';
    f.ptsize = wide ? I32At(b, 68) : I16At(b, 56);
    f.inuse = b[wide ? 72 : 58];
    if (f.inuse) ++used;
    if (r <= kRev55 && len > 0 && lf.lfFaceName[len - 1] == '\'') lf.lfFaceName[len - 1] = '\0';
    // A positive height in LOGFONT asks for a cell height, a negative one for a character height,
    // so the sign is turned for these revisions. The size, in tenths of a point, follows from it
    // at 96 dots per inch: height 16 gives MulDiv(72, 16, 96) = 12, stored as 120.
    if (r <= kRev56 && lf.lfHeight > 0) {
      lf.lfHeight = -lf.lfHeight;
      f.ptsize = 10 * MulDiv(72, -lf.lfHeight, 96);
    }
    // Created last, when the face name and height have been corrected, because the font object is
    // made from the values as they are at this moment.
    if (f.inuse) f.font = CreateFontIndirect(&lf);
  }
  m->nfonts = used;
  return true;
}

// ---- 20 to 22: diagrams and pages ------------------------------------------

bool NodeTreePage(Reader& in, sPage& p) {
  const short r = in.revision();
  const int size = r < kRev59 ? 35 : r < kRev62 ? 60 : 64;
  const BYTE* b = in.Take(size);
  if (!b) return false;
  // Hung on the page at once, so the page owns it whatever happens next.
  p.ntree = static_cast<sNtree*>(farzcalloc(1, sizeof(sNtree)));
  if (!p.ntree) return in.Fail();
  sNtree& t = *p.ntree;
  const bool wide = r >= kRev59;
  // The numbers from the row count on: counts and capacities, the seven
  // further numbers, and in revision 62 one more.
  auto num = [&](int k) { return wide ? I32At(b, 8 + 4 * k) : I16At(b, 8 + 2 * k); };
  // Numbers 0 to 3 are the row and box counts and capacities. They are passed over, since no rows
  // or boxes follow them here.
  for (int k = 0; k < 6; ++k) t.sheet[k] = num(4 + k);
  t.numlevels = num(10);
  if (r >= kRev62) t.defboxwdt = num(11);
  BYTE* const bytes[] = {&t.dispflags,  &t.drawbox,    &t.boxwdtpref,
                         &t.drawborder, &t.bulletlast, &t.orthogonal};
  // The bytes begin where the numbers end: 8 + 11 * 2 = 30 when narrow, 8 + 11 * 4 = 52 when wide,
  // and 56 with the extra number of revision 62. Below revision 59 there is no byte for
  // orthogonal, which stays 0.
  if (r < kRev59) {
    for (int k = 0; k < 5; ++k) *bytes[k] = b[30 + k];
  } else if (r < kRev62) {
    for (int k = 0; k < 4; ++k) *bytes[k] = b[52 + k];
    *bytes[4] = b[56], *bytes[5] = b[57];
  } else {
    for (int k = 0; k < 6; ++k) *bytes[k] = b[56 + k];
  }
  // Rows and boxes of node trees are not stored in these revisions.
  return true;
}

bool IsLaneNet(const sPage& p, const sNet& n) {
  return p.lanes_by_udf == 1 && n.inuse && (n.labflags & kNetLabelSwimLane);
}

bool DrawingPage(Reader& in, sModel* m, sDiagr& d, sPage& p, bool ruler) {
  const short r = in.revision();
  const bool wide = r >= kRev59;
  if (ruler) {
    // Held by a unique_ptr until both the read and the return to the reader's position have
    // succeeded; only then does the page own the ruler.
    auto pr = std::make_unique<CPageRuler>(m, &p, -1);
    const int failed = pr->ReadFromFile(in.FileAtPosition(), r);
    if (!in.Resume() || failed != 0) return in.Fail();
    p.ruler = pr.release();
  }
  // Boxes.
  {
    const int size = wide ? 36 : 24;
    const BYTE* t = nullptr;
    if (!in.Fits(p.dabslots, size) || !(t = in.Take(std::int64_t{p.dabslots} * size)) ||
        !Alloc(in, p.dabs, p.dabslots))
      return false;
    for (int i = 0; i < p.dabslots; ++i) {
      const BYTE* b = t + static_cast<ptrdiff_t>(i) * size;
      sDab& x = p.dabs[i];
      x.boxnum = I32At(b, 4);
      int* const v[] = {&x.fnt, &x.actid, &x.rect[0], &x.rect[1], &x.rect[2], &x.rect[3]};
      // Six numbers, 16 or 32 bits wide, after the 32-bit box number. The four bytes that follow
      // them start at 20 or 32.
      for (int k = 0; k < 6; ++k) *v[k] = wide ? I32At(b, 8 + 4 * k) : I16At(b, 8 + 2 * k);
      const BYTE* s = b + (wide ? 32 : 20);
      x.txtclr = s[0], x.bkclr = s[1], x.titleclr = s[2], x.inuse = s[3];
      x.bmpjust = 1;
      // Unused boxes may hold any index, so only boxes in use are held to the activity table.
      if (x.inuse && !Check(in, IndexOk(x.actid, m->actslots))) return false;
    }
    if (r <= kRev56 && d.meth != kMethIdef3 && d.meth != kMethSwimLane) RenumberRepeatedBoxes(p);
    RestoreBoxActivities(*m, p);
  }
  // Segments.
  auto segments = [&](auto*& table, int slots) {
    // Nine numbers and four bytes: 9 * 4 + 4 = 40 when wide, 9 * 2 + 4 = 22 when narrow.
    const int size = wide ? 40 : 22;
    const BYTE* t = nullptr;
    if (!in.Fits(slots, size) || !(t = in.Take(std::int64_t{slots} * size)) ||
        !Alloc(in, table, slots))
      return false;
    for (int i = 0; i < slots; ++i) {
      const BYTE* b = t + static_cast<ptrdiff_t>(i) * size;
      auto& s = table[i];
      int v[9];
      using Seg = std::decay_t<decltype(s)>;
      for (int k = 0; k < 9; ++k) v[k] = wide ? I32At(b, 4 * k) : I16At(b, 2 * k);
      s.aux = v[3], s.lnk = v[4], s.src_conn = v[5], s.snk_conn = v[6], s.src_actid = v[7],
      s.snk_actid = v[8];
      const BYTE* e = b + (wide ? 36 : 18);
      s.auxb[0] = e[0], s.auxb[1] = e[1], s.labd = e[2], s.live = e[3];
      // Both directions share the record, but its first three numbers change axis: a vertical
      // segment has its x and a range of y, a horizontal one its y and a range of x.
      if constexpr (std::is_same_v<Seg, sVseg>) {
        s.x = v[0], s.y1 = v[1], s.y2 = v[2];
        if (s.live && s.y2 < 0) s.y2 = 100;
      } else {
        s.y = v[0], s.x1 = v[1], s.x2 = v[2];
      }
      // The links are read further down, so lnk is checked against the page's slot count and not
      // against the table.
      if (s.live && !Check(in, IndexOk(s.lnk, p.linkslots) && IndexOk(s.src_actid, m->actslots) &&
                                   IndexOk(s.snk_actid, m->actslots)))
        return false;
    }
    return true;
  };
  if (!segments(p.hsegs, p.hsegslots) || !segments(p.vsegs, p.vsegslots)) return false;
  // Index tables.
  if (!Alloc(in, p.vcol, p.xcells) || !Alloc(in, p.hrow, p.ycells)) return false;
  for (int i = 0; i < p.xcells; ++i) p.vcol[i] = -1;
  for (int i = 0; i < p.ycells; ++i) p.hrow[i] = -1;
  // Links.
  {
    // The record grew twice: a width byte in revision 57, then 32-bit numbers and a spare byte in
    // revision 59. Links from before the width byte get width 1.
    const int size = r <= kRev56 ? 18 : r < kRev59 ? 19 : 24;
    const BYTE* t = nullptr;
    if (!in.Fits(p.linkslots, size) || !(t = in.Take(std::int64_t{p.linkslots} * size)) ||
        !Alloc(in, p.links, p.linkslots))
      return false;
    for (int i = 0; i < p.linkslots; ++i) {
      const BYTE* b = t + static_cast<ptrdiff_t>(i) * size;
      sNlink& l = p.links[i];
      l.net = wide ? I32At(b, 12) : I16At(b, 12);
      l.labref = wide ? I32At(b, 16) : I16At(b, 14);
      const BYTE* e = b + (wide ? 20 : 16);
      l.lkflags = e[0], l.inuse = e[1];
      l.width = r <= kRev56 ? 1 : e[2];
      if (wide) l.spare = e[3];
      // Bits 6 and 7 are dropped for the older revisions: 0xC5 becomes 0x05.
      if (r <= kRev56) l.lkflags &= 0x3F;
      if (l.inuse && !Check(in, IndexOk(l.net, p.netslots))) return false;
    }
  }
  // Nets.
  {
    const int size = wide ? 56 : 32;
    const BYTE* t = nullptr;
    if (!in.Fits(p.netslots, size) || !(t = in.Take(std::int64_t{p.netslots} * size)) ||
        !Alloc(in, p.nets, p.netslots))
      return false;
    for (int i = 0; i < p.netslots; ++i) {
      const BYTE* b = t + static_cast<ptrdiff_t>(i) * size;
      sNet& n = p.nets[i];
      for (int k = 0; k < 4; ++k) n.lab_rect[k] = wide ? I32At(b, 4 * k) : I16At(b, 2 * k);
      int* const v[] = {&n.fnt, &n.zag_tx, &n.zag_ty, &n.zag_ax, &n.zag_ay, &n.icom, &n.pnet};
      for (int k = 0; k < 7; ++k) *v[k] = wide ? I32At(b, 20 + 4 * k) : I16At(b, 12 + 2 * k);
      const BYTE* e = b + (wide ? 48 : 26);
      n.netflags = e[0], n.labflags = e[1], n.inuse = e[2], n.netbyte = e[3], n.clr[0] = e[4],
      n.clr[1] = e[5];
      // The third colour is stored from revision 61 on; earlier nets get 255.
      n.clr[2] = r < kRev61 ? 255 : b[54];
      n.netflags |= 0x40;
      // A lane net of a page whose lanes come from a UDP names the lane's
      // value, as the current files keep it.
      if (IsLaneNet(p, n) && n.icom >= 0) {
        n.lane_udi = static_cast<sIudf*>(farzcalloc(1, sizeof(sIudf)));
        if (!n.lane_udi) return in.Fail();
        n.lane_udi->udf = p.lane_udf;
        n.lane_udi->val.sel.one = static_cast<short>(n.icom);
        n.lane_udi->val.sel.count = 1;
        n.icom = -1;
      }
      if (n.inuse &&
          !Check(in, (n.lane_udi || IndexOk(n.icom, m->icomslots)) && IndexOk(n.pnet, p.netslots)))
        return false;
    }
  }
  if (r <= kRev56) set_page_screen_scale(&p);
  // Text blocks.
  {
    const int size = wide ? 32 : 20;
    const BYTE* t = nullptr;
    if (!in.Fits(p.noteslots, size) || !(t = in.Take(std::int64_t{p.noteslots} * size)) ||
        !Alloc(in, p.notes, p.noteslots))
      return false;
    int used = 0;
    for (int i = 0; i < p.noteslots; ++i) {
      const BYTE* b = t + static_cast<ptrdiff_t>(i) * size;
      sTxt& x = p.notes[i];
      const DWORD word = U32At(b, 4);
      x.fnt = wide ? I32At(b, 8) : I16At(b, 8);
      for (int k = 0; k < 4; ++k) x.rect[k] = wide ? I32At(b, 12 + 4 * k) : I16At(b, 10 + 2 * k);
      const BYTE* e = b + (wide ? 28 : 18);
      x.clr = e[0];
      x.inuse = e[1];
      if (!x.inuse) continue;
      if (!NoteText(in, word, x.text)) return false;
      // A block left without a text is cleared and not counted, so the count set below can be
      // lower than the one stored in the page record.
      if (!x.text) {
        x = sTxt{};
        continue;
      }
      ++used;
    }
    p.notesused = used;
  }
  return true;
}

bool Diagrams(Reader& in, sModel* m) {
  const short r = in.revision();
  const int size = OldDiagramRecordSize(r);
  const BYTE* block = nullptr;
  // All diagram records stand at the front. The texts, page record and page tables of each diagram
  // follow, slot by slot, which is why the loop below does everything for one diagram before it
  // goes on.
  if (!in.Fits(m->dgrslots, size) || !(block = in.Take(std::int64_t{m->dgrslots} * size)) ||
      !Alloc(in, m->dgrs, m->dgrslots))
    return false;
  std::vector<OldDiagramWords> words(static_cast<size_t>(m->dgrslots));
  if (r < kRev59) {
    convert_old_diagrams(m->dgrslots, m->dgrs, block, words.data());
  } else {
    for (int i = 0; i < m->dgrslots; ++i) {
      const BYTE* b = block + static_cast<ptrdiff_t>(i) * 76;
      sDiagr& d = m->dgrs[i];
      uDate* const dates[] = {&d.created, &d.userrevised, &d.revised};
      for (int k = 0; k < 3; ++k) {
        // A date is packed into one word with the year in the low 16 bits: 0x1F0C07C8 splits into
        // 0x07C8 = 1992, then 12, then 31.
        const DWORD w = U32At(b, 4 * k);
        *dates[k] = uDate{static_cast<WORD>(w & 0xFFFF), static_cast<BYTE>((w >> 16) & 0xFF),
                          static_cast<BYTE>(w >> 24)};
      }
      for (int t = 0; t < 7; ++t)
        words[static_cast<size_t>(i)].texts[t] = U32At(b, 24 + 4 * t) != 0;
      d.kind = I32At(b, 56), d.sub = I32At(b, 60), d.actid = I32At(b, 64), d.parent = I32At(b, 68);
      d.inuse = b[72];
      d.meth = b[73];
    }
  }
  // Only the stored flags count; the slot is kept out of use until its
  // texts and page are its own.
  const BYTE kept = r < kRev59 ? 0x0F : kDiagStoredFlags;
  // The flags move to this list and the slots are set to 0, so after a failure the diagrams not
  // yet reached count as unused.
  std::vector<BYTE> flags(static_cast<size_t>(m->dgrslots));
  for (int i = 0; i < m->dgrslots; ++i) {
    flags[static_cast<size_t>(i)] = static_cast<BYTE>(m->dgrs[i].inuse & kept);
    m->dgrs[i].inuse = 0;
  }
  int used = 0;
  int cursor = 0;
  for (int i = 0; i < m->dgrslots; ++i) {
    if (i % 10 != 0) cursor = toggle_cursor(cursor);
    sDiagr& d = m->dgrs[i];
    const BYTE f = flags[static_cast<size_t>(i)];
    if (!f) {
      d = sDiagr{};
      continue;
    }
    // A slot whose only stored flag is the current-window mark is in use
    // all the same; the next save clears that mark and must not drop it.
    d.inuse = static_cast<BYTE>(f | kDiagInUse);
    d.model = m;
    ++used;
    // The parent may be a slot further on that hasn't been read yet, so both indexes are checked
    // against slot counts only.
    if (!Check(in, IndexOk(d.actid, m->actslots) && IndexOk(d.parent, m->dgrslots))) return false;
    const bool* t = words[static_cast<size_t>(i)].texts;
    if (!in.Text(t[0], d.cnumber) || !in.Text(t[1], d.pageno) || !in.Text(t[2], d.usedat) ||
        !in.Status(t[3], d.status) || !in.Text(t[4], d.title) || !in.Text(t[5], d.dgrno) ||
        !in.Text(t[6], d.text))
      return false;
    if (d.dgrno) strip_dbl_dots(d.dgrno);
    const BYTE* rec = in.Take(OldPageRecordSize(r));
    if (!rec) return false;
    d.page = static_cast<sPage*>(farzcalloc(1, sizeof(sPage)));
    if (!d.page) return in.Fail();
    sPage& p = *d.page;
    OldPageWords pw;
    // The ten revisions share six page layouts. The same numbering also gives the record size
    // taken above, so a new layout has to be added in both places.
    switch (OldPageLayout(r)) {
      case 0:
        convert_page_record_53(&p, rec, &pw);
        break;
      case 1:
        convert_page_record_54(&p, rec, &pw);
        break;
      case 2:
        convert_page_record_57(&p, rec, &pw);
        break;
      case 3:
        convert_page_record_58(&p, rec, &pw);
        break;
      case 4:
        convert_page_record_59(&p, rec, &pw);
        break;
      default:
        convert_page_record_61(&p, rec, &pw);
        break;
    }
    // Counts and slots as the tables below are allocated from them.
    const std::pair<int*, int> pairs[] = {{&p.nlinks, p.linkslots}, {&p.nhsegs, p.hsegslots},
                                          {&p.nvsegs, p.vsegslots}, {&p.notesused, p.noteslots},
                                          {&p.nnets, p.netslots},   {&p.ndabs, p.dabslots}};
    // The converters copy the counts as stored. Tables are allocated by slots and later walked by
    // count, so a count above its slots would run past the end of the table.
    for (auto [n, slots] : pairs)
      if (*n < 0 || slots < 0 || *n > slots) return in.Fail();
    // The cell tables have no bytes behind them in the file, so Fits can't bound them. The fixed
    // limit of 262144 does it instead.
    if (p.xcells < 0 || p.ycells < 0 || p.xcells > kMaxCells || p.ycells > kMaxCells)
      return in.Fail();
    p.rval = 2.0;
    p.pgflags = static_cast<BYTE>((p.pgflags & ~0x03) | 0x0C);
    p.pgshow = 1;
    // For a node tree this record stands between the page record and the page title, so it is read
    // before the title below.
    const bool ok = d.kind == kDiagNodeTree ? NodeTreePage(in, p) : true;
    if (!ok) return false;
    if (d.kind != kDiagNodeTree && d.kind == kDiagDecomposition && p.lab_fnt == -1)
      p.lab_fnt = m->ddi_fnt;
    if (!in.Text(pw.title, p.scenario)) return false;
    if (d.kind != kDiagNodeTree) {
      // Counts of a node tree's page say nothing about tables here.
      if (!DrawingPage(in, m, d, p, pw.ruler)) return false;
    } else {
      // None of these tables is allocated for a node tree, so the counts from the page record are
      // zeroed; otherwise they would describe tables that are null.
      p.nlinks = p.linkslots = p.nhsegs = p.hsegslots = p.nvsegs = p.vsegslots = 0;
      p.notesused = p.noteslots = p.nnets = p.netslots = p.ndabs = p.dabslots = 0;
      p.xcells = p.ycells = 0;
    }
    d.hwnd = nullptr;
    d.ww = nullptr;
    // A node tree keeps no diagram number. The text still had to be read above, to get past it in
    // the file.
    if (d.kind == kDiagNodeTree) d.dgrno = static_cast<char*>(farzfree(d.dgrno));
  }
  m->ndgrs = used;
  return true;
}

bool Decode(Reader& in, sModel* m) {
  std::vector<UdfWords> udf_words;
  // The words live through both UDP passes and are not needed afterwards: from here on the types
  // in the model say how values are stored.
  if (!ModelPart(in, m) || !UdfTable(in, m, udf_words) || !UdfDetails(in, m, udf_words))
    return false;
  // Kept apart from the rest because the names are borrowed whenever the activities were read,
  // even if a later part fails. It happens after the arrows and entities, which the activities
  // refer to by index.
  const bool acts = Activities(in, m);
  const bool rest = acts && Arrows(in, m) && CostCentres(in, m) && Entities(in, m) &&
                    Attributes(in, m) && DataUsage(in, m) && Palette(in, m) && Fonts(in, m);
  // Also on failure: referent names must not stay owned by records that
  // never free them.
  if (acts) borrow_referent_names(m);
  if (!rest) return false;
  set_decurse();
  // The result is kept so that end_decurse runs after a failure too, and the cursor change doesn't
  // outlast the read.
  const bool dgrs = Diagrams(in, m);
  end_decurse();
  return dgrs;
}

bool ValidRevision(short r) { return r >= 53 && r <= kRev62; }

}  // namespace

// Decodes everything after the revision into the model. On false the model may be partly filled
// and still belongs to the caller, who has to free it.
bool DecodeOldModelFile(HANDLE file, sModel* model, short revision) {
  if (!model || !file || file == INVALID_HANDLE_VALUE || !ValidRevision(revision)) return false;
  Reader in(file, revision);
  // The reader takes the file into memory when it is made and can already have failed by then, so
  // its state is tested before the first record is read.
  return in.ok() && Decode(in, model);
}

}  // namespace pm::procdata

// Reads only the diagram part, so the file must stand at the first diagram record. The model must
// already have its slot counts and activities, which the diagrams are sized by, checked against
// and linked to. Returns 0 on success and 1 on failure, the reverse of the bool used elsewhere
// here.
int read_old_diagrams(HANDLE file, sModel* m, short revision) {
  using namespace pm::procdata;
  if (!m || !ValidRevision(revision)) return 1;
  Reader in(file, revision);
  set_decurse();
  const bool ok = in.ok() && Diagrams(in, m);
  end_decurse();
  return ok ? 0 : 1;
}
