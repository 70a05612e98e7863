// The exchange file with the data-modelling product: writer and reader.
#include "modelstudio/exchange/core/xvx_file.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/modelfiles/core/data_usage_check.h"
#include "platform/core/services.h"
#include "platform/core/warning_box.h"
#include "platform/core/winfile.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_open.h"

// Turns a model into a flat byte stream and later picks the partner's ids out of the answered
// stream. Writing runs from write_xvx_file through WriteBody into an Out buffer; reading runs from
// read_xvx_file through ReadNewer or ReadOlder over an In. Records carry no key of their own: the
// position in the file is the slot number in the model's table, so unused slots are written too
// and slots must not be renumbered between export and import. Each writer function has a reader
// that walks the same bytes, so a layout change has to be made in both.
int g_xvx_quiet = 0;

namespace {

pm::exchange::NoXvxTargetChoice s_noChoice;
// Starts at the default object and is never set to null, so ChooseDataModel and CurrentXvxHost use
// it without a test.
pm::exchange::XvxHost* s_host = &s_noChoice;

constexpr char kOutWord[] = "XVtoTV";
constexpr char kAnswerWord[] = "TVtoXV";
constexpr char kPartnerAnswerWord[] = "AOtoXV";
constexpr char kPartnerOutWord[] = "XVtoAO";
// The six letters plus the terminating zero byte, which is part of the file. The version follows
// at offset 7 and the word block at offset 9.
constexpr int kHeaderWordSize = 7;
constexpr short kNewerVersion = 69;
constexpr short kOlderVersion = 59;
constexpr int kNewerBlockWords = 20;
constexpr int kOlderBlockWords = 17;
constexpr int kNameWord = 7;  // presence word of the model name in both blocks
// Only the older layout puts these two bits into the file: they mark an id word that holds a slot
// number instead of a real id. Slot 5 is written as 0x80000005 when local and as 0x40000005 when
// pending.
constexpr DWORD kLocalBit = 0x80000000u;
constexpr DWORD kPendingBit = 0x40000000u;
constexpr DWORD kPlaceholderBits = kLocalBit | kPendingBit;
constexpr int kBusyEvery = 500;      // fixed records between two busy-cursor steps
constexpr int kBusyEveryText = 201;  // records with texts between two steps

// The value toggle_cursor returned last is handed back to it on the next call, so the steps
// continue across the sections.
int g_busy = 0;
void Busy() { g_busy = toggle_cursor(g_busy); }

bool Has(const char* s) { return s && *s; }

// --- writing ---

// The file's bytes collect here and go to the disk in large blocks; the
// first failed write makes every later one fail.
class Out {
 public:
  explicit Out(HANDLE file) : file_(file) { buffer_.reserve(kBlock); }
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const BYTE*>(data);
    buffer_.insert(buffer_.end(), p, p + n);
    // The size is tested after the append, so a block on disk can be larger than kBlock; a single
    // long text is not split.
    if (buffer_.size() >= kBlock) Flush();
  }
  void Byte(BYTE b) { Bytes(&b, 1); }
  // Low byte first, whatever the machine's byte order; In::Le32 is the counterpart.
  void Word(std::uint32_t w) {
    const BYTE b[4] = {static_cast<BYTE>(w), static_cast<BYTE>(w >> 8), static_cast<BYTE>(w >> 16),
                       static_cast<BYTE>(w >> 24)};
    Bytes(b, 4);
  }
  void Int(int v) { Word(static_cast<std::uint32_t>(v)); }
  // Does not flush by itself; the next Bytes call or the final Flush takes these bytes along.
  void Zeros(std::size_t n) { buffer_.insert(buffer_.end(), n, 0); }
  // A present text is written as its length with the zero byte and its
  // bytes; an absent or empty one as the length 0. Optional texts only when
  // present.
  void Text(const char* s, bool always) {
    // Must agree with the presence words: a null text without always writes nothing at all, so the
    // reader has to learn from a presence word of 0 that not even a length follows.
    if (!s && !always) return;
    if (!Has(s)) {
      Word(0);
      return;
    }
    // The zero byte counts: "AB" is written as the length 3 and three bytes.
    const std::size_t n = std::strlen(s) + 1;
    Word(static_cast<std::uint32_t>(n));
    Bytes(s, n);
  }
  void Id(const PtUCId* id) {
    if (!id) {
      Word(0);
      return;
    }
    Word(1);
    BYTE b[PtUCId::kByteSize];
    id->ToBytes(b);
    Bytes(b, sizeof b);
  }
  // The result covers every write so far, not just this one, so one check after the last section
  // is enough. The buffer is emptied after a failure too, which keeps it from growing while the
  // rest of the model is still being passed through.
  bool Flush() {
    if (ok_ && !buffer_.empty()) {
      DWORD written = 0;
      ok_ =
          WriteFile(file_, buffer_.data(), static_cast<DWORD>(buffer_.size()), &written, nullptr) &&
          written == buffer_.size();
    }
    buffer_.clear();
    return ok_;
  }

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  HANDLE file_;
  std::vector<BYTE> buffer_;
  bool ok_ = true;
};

// Tests for null only, not for an empty text. An empty name therefore has presence 1 and is
// followed by a length of 0, which is what Text writes for it.
std::uint32_t Present(const void* p) { return p ? 1u : 0u; }

// An activity's name as the file carries it: no carriage returns, line
// feeds turned into blanks.
std::string FileActivityName(const char* name) {
  std::string s;
  for (const char* p = name; p && *p; ++p) {
    if (*p == '\r') continue;
    s += *p == '\n' ? ' ' : *p;
  }
  return s;
}

// An existing id object is kept and overwritten in place; a new one is made only where there was
// none.
void SetZeroId(PtUCObjectId*& id) {
  if (!id)
    id = new PtUCObjectId();
  else
    *id = PtUCId();
}

void FreeText(char*& s) { s = static_cast<char*>(farzfree(s)); }

// Returns an index into extrecs, or -1 for no data model. With one active entry the user is not
// asked, and the first slot with an id is taken; with several the host decides, and its answer is
// checked for range and for an id.
int ChooseDataModel(sModel* m) {
  if (!m->extrecs || m->extrecs_on <= 0) return -1;
  if (m->extrecs_on == 1) {
    for (int i = 0; i < m->nextrecs; ++i)
      if (m->extrecs[i].qnid) return i;
    return -1;
  }
  const int chosen = s_host->chooseTarget(m);
  if (chosen < 0 || chosen >= m->nextrecs || !m->extrecs[chosen].qnid) return -1;
  return chosen;
}

// Only activities that a crud or irun row refers to are written with their contents. The first
// pass marks them, the second drops marks on free slots and on kinds other than 0, then the fixed
// records are written, and last the texts in the same slot order.
void WriteActivities(Out& out, sModel* m) {
  Busy();
  std::vector<char> marked(static_cast<std::size_t>(m->actslots > 0 ? m->actslots : 0), 0);
  auto mark = [&](int act) {
    // The index comes from a usage row and may be out of range, so it is checked before it is used
    // on the vector.
    if (act >= 0 && act < m->actslots) marked[static_cast<std::size_t>(act)] = 1;
  };
  for (int i = 0; m->cruds && i < m->crudslots; ++i)
    if (SlotInUse(m->cruds[i])) mark(m->cruds[i].act);
  for (int i = 0; m->iruns && i < m->irunslots; ++i)
    if (SlotInUse(m->iruns[i])) mark(m->iruns[i].act);
  Busy();
  for (int i = 0; i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (!SlotInUse(a) || a.kind != 0) marked[static_cast<std::size_t>(i)] = 0;
  }
  Busy();
  for (int i = 0; i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (marked[static_cast<std::size_t>(i)]) {
      out.Word(Present(a.name));
      out.Word(Present(a.defn));
      out.Int(a.orig);
      out.Byte(a.inuse);
    } else {
      // An activity left out still takes a full 16-byte record, so that the activity numbers in
      // the usage rows keep pointing at the right record. Its state byte 0 tells SkipSection that
      // no texts follow.
      out.Word(0);
      out.Word(0);
      out.Int(-1);
      out.Byte(0);
    }
    // Pads the record to 4 + 4 + 4 + 1 + 3 = 16 bytes, with the state byte at offset 12.
    out.Zeros(3);
    if ((i + 1) % kBusyEvery == 0) Busy();
  }
  for (int i = 0, n = 0; i < m->actslots; ++i) {
    if (!marked[static_cast<std::size_t>(i)]) continue;
    const sActiv& a = m->acts[i];
    // The name was announced by its null test above, so the same test decides here. A name that
    // becomes empty after the cleaning still writes its length 0.
    if (a.name) {
      const std::string name = FileActivityName(a.name);
      out.Text(name.c_str(), true);
    }
    out.Text(a.defn, false);
    if (++n % kBusyEveryText == 0) Busy();
  }
}

void WriteArrows(Out& out, const sModel* m) {
  for (int i = 0; i < m->icomslots; ++i) {
    const sIcom& c = m->icoms[i];
    out.Word(Present(c.name));
    out.Word(Present(c.defn));
    out.Byte(c.inuse);
    // Pads the record to 4 + 4 + 1 + 3 = 12 bytes, with the state byte at offset 8. A free slot
    // may still show presence words of 1, but its texts are not written, so a reader has to look
    // at the state byte first.
    out.Zeros(3);
    if ((i + 1) % kBusyEvery == 0) Busy();
  }
  for (int i = 0, n = 0; i < m->icomslots; ++i) {
    const sIcom& c = m->icoms[i];
    if (!c.inuse) continue;
    out.Text(c.name, false);
    out.Text(c.defn, false);
    if (++n % kBusyEveryText == 0) Busy();
  }
}

const sEnt* Owner(const sModel* m, int ent) {
  return m->ents && ent >= 0 && ent < m->entslots ? &m->ents[ent] : nullptr;
}

// Pending attributes make their owners pending, or become local when they
// or their owners are local.
void SpreadPending(sModel* m) {
  for (int i = 0; m->atts && i < m->attslots; ++i) {
    sEA& a = m->atts[i];
    if (!SlotInUse(a) || !a.generated || a.ent < 0) continue;
    sEnt* owner = m->ents && a.ent < m->entslots ? &m->ents[a.ent] : nullptr;
    if (!owner) continue;
    if (!a.xvonly && !owner->xvonly)
      owner->generated = 1;
    else
      a.xvonly = 1;
  }
}

// Here fixed fields and texts stand together, slot by slot, and a free slot is its state byte
// alone. The model is changed on the way: leftover texts of free slots are released, and pending
// entities can get a zero id.
void WriteNewerEntities(Out& out, sModel* m) {
  const PtUCObjectId zero;
  for (int i = 0; i < m->entslots; ++i) {
    sEnt& e = m->ents[i];
    out.Byte(e.eflags);
    if (!SlotInUse(e)) {
      FreeText(e.name);
      FreeText(e.defn);
      continue;
    }
    if (e.generated && !e.xvonly) {
      // A pending entity has to own an id object, because ReadNewer compares it with the id that
      // comes back. A real number is kept; a placeholder number from the older scheme is replaced
      // by zero.
      if (!e.tvid || (e.tvid->GetNumber() & kPlaceholderBits)) SetZeroId(e.tvid);
    }
    out.Id(e.tvid);
    // Reserves room for the partner's id, which ReadNewer reads as b. A zero id is written with
    // presence 1 and its full record, so the space exists in the file.
    out.Id(&zero);
    out.Text(e.name, true);
    out.Text(e.defn, true);
    out.Int(e.tvsrc);
    out.Byte(e.xvonly);
    out.Byte(e.generated);
    if ((i + 1) % kBusyEveryText == 0) Busy();
  }
}

void WriteNewerAttributes(Out& out, sModel* m) {
  const PtUCObjectId zero;
  for (int i = 0; i < m->attslots; ++i) {
    sEA& a = m->atts[i];
    out.Byte(a.eflags);
    if (!SlotInUse(a)) {
      FreeText(a.name);
      FreeText(a.parentname);
      FreeText(a.defn);
      FreeText(a.datatype);
      continue;
    }
    // Unlike an entity, a pending attribute loses its earlier id here in every case.
    if (a.generated && !a.xvonly) SetZeroId(a.tvid);
    const sEnt* owner = Owner(m, a.ent);
    // The owner's id is taken as WriteNewerEntities left it, so the entities have to be written
    // first.
    out.Id(owner ? owner->tvid : nullptr);
    out.Id(a.tvid);
    // Two reserved ids, in this order: the owner's and the attribute's own answer. ReadNewer takes
    // over only the second.
    out.Id(&zero);
    out.Id(&zero);
    out.Text(a.parentname, true);
    out.Text(a.name, true);
    out.Text(a.defn, true);
    out.Text(a.datatype, true);
    out.Int(a.ent);
    out.Byte(a.xvonly);
    out.Byte(a.generated);
    if ((i + 1) % kBusyEveryText == 0) Busy();
  }
}

std::uint32_t IdNumber(const PtUCObjectId* id) { return id ? id->GetNumber() : 0; }

void WriteOlderEntities(Out& out, const sModel* m) {
  for (int i = 0; i < m->entslots; ++i) {
    const sEnt& e = m->ents[i];
    if (!SlotInUse(e)) {
      // A free slot is a full record of zeros: 28 bytes, with the state byte at offset 24 reading
      // as not in use.
      out.Zeros(28);
      continue;
    }
    std::uint32_t word = IdNumber(e.tvid);
    // Local wins over pending when both flags are set. The slot number replaces the real id only
    // in the file; the model's id is untouched.
    if (e.xvonly)
      word = static_cast<std::uint32_t>(i) | kLocalBit;
    else if (e.generated)
      word = static_cast<std::uint32_t>(i) | kPendingBit;
    out.Word(Present(e.name));
    out.Word(Present(e.defn));
    out.Word(word);
    // The word at offset 12 is the place where ReadOlder looks for the partner's number; 0 there
    // counts as no answer.
    out.Word(0);
    out.Word(0);
    out.Int(-1);
    out.Byte(e.eflags);
    out.Zeros(3);
    if ((i + 1) % kBusyEvery == 0) Busy();
  }
  for (int i = 0, n = 0; i < m->entslots; ++i) {
    const sEnt& e = m->ents[i];
    if (!SlotInUse(e)) continue;
    out.Text(e.name, false);
    out.Text(e.defn, false);
    if (++n % kBusyEveryText == 0) Busy();
  }
}

void WriteOlderAttributes(Out& out, const sModel* m) {
  for (int i = 0; i < m->attslots; ++i) {
    const sEA& a = m->atts[i];
    if (!SlotInUse(a)) {
      out.Zeros(44);
      continue;
    }
    const sEnt* owner = Owner(m, a.ent);
    // An attribute of a local entity is written as local even when its own flag is not set. The
    // newer layout reaches pending attributes of that kind through SpreadPending, which changes
    // the model; here only the file's words differ.
    const bool local = a.xvonly || (owner && owner->xvonly);
    std::uint32_t owner_word = IdNumber(owner ? owner->tvid : nullptr);
    std::uint32_t word = IdNumber(a.tvid);
    const auto ent = static_cast<std::uint32_t>(a.ent);
    if (local) {
      owner_word = ent | kLocalBit;
      word = static_cast<std::uint32_t>(i) | kLocalBit;
    } else if (a.generated) {
      // The owner's word becomes a placeholder only when the owner is pending as well; otherwise a
      // pending attribute is sent with the owner's real number.
      if (owner && owner->generated) owner_word = ent | kPendingBit;
      word = static_cast<std::uint32_t>(i) | kPendingBit;
    }
    out.Word(Present(a.parentname));
    out.Word(Present(a.name));
    out.Word(Present(a.defn));
    out.Word(0);
    out.Word(owner_word);
    out.Word(word);
    // The words at offsets 24 and 28 are left 0; ReadOlder takes the attribute's partner number
    // from offset 28. With the owner's slot at 32 and the state byte at 40 the record is 44 bytes
    // long.
    out.Word(0);
    out.Word(0);
    out.Int(a.ent);
    out.Int(-1);
    out.Byte(a.eflags);
    out.Zeros(3);
    if ((i + 1) % kBusyEvery == 0) Busy();
  }
  for (int i = 0, n = 0; i < m->attslots; ++i) {
    const sEA& a = m->atts[i];
    if (!SlotInUse(a)) continue;
    out.Text(a.parentname, false);
    out.Text(a.name, false);
    out.Text(a.defn, false);
    if (++n % kBusyEveryText == 0) Busy();
  }
}

// Comes last in the file, and neither reader goes this far: both stop after the attributes.
void WriteDataUsage(Out& out, const sModel* m) {
  for (int i = 0; m->assocs && i < m->assocslots; ++i) {
    const sAssoc& r = m->assocs[i];
    out.Int(r.icom);
    out.Int(r.ent);
    out.Int(r.att);
  }
  Busy();
  for (int i = 0; m->cruds && i < m->crudslots; ++i) {
    const sCrud& r = m->cruds[i];
    out.Int(r.icom);
    out.Int(r.act);
    out.Int(r.key3);
    out.Byte(r.cflags);
    out.Byte(r.arrtype);
    out.Zeros(2);
  }
  Busy();
  for (int i = 0; m->iruns && i < m->irunslots; ++i) {
    const sIrun& r = m->iruns[i];
    out.Int(r.icom);
    out.Int(r.act);
    out.Int(r.key3);
    out.Byte(r.cflags);
    out.Byte(r.arrtype);
    out.Zeros(2);
  }
}

// Slot counts as the file gives them: tables that are missing count 0.
int Slots(const void* table, int slots) { return table && slots > 0 ? slots : 0; }

bool WriteBody(Out& out, sModel* m, bool older) {
  Busy();
  const int acts = Slots(m->acts, m->actslots);
  const int icoms = Slots(m->icoms, m->icomslots);
  const int assocs = Slots(m->assocs, m->assocslots);
  const int cruds = Slots(m->cruds, m->crudslots);
  const int iruns = Slots(m->iruns, m->irunslots);
  const int ents = Slots(m->ents, m->entslots);
  const int atts = Slots(m->atts, m->attslots);
  // The name's presence word is set, so that a partner's answer that keeps
  // the layout is read from the right offset.
  std::uint32_t block[kNewerBlockWords] = {};
  block[kNameWord] = Present(m->name);
  const sTVSource* dm = nullptr;
  if (!older) {
    // Asked once and before anything of the block is written, because the choice sets words 10 to
    // 12. Without a choice, word 12 holds -1, that is 0xFFFFFFFF.
    const int chosen = ChooseDataModel(m);
    dm = chosen >= 0 ? &m->extrecs[chosen] : nullptr;
    block[10] = Present(dm ? dm->qnid : nullptr);
    block[11] = Present(dm ? dm->name : nullptr);
    block[12] = static_cast<std::uint32_t>(chosen);
  }
  // The seven counts stand in words 13 to 19 of the newer block and in words 10 to 16 of the older
  // one. The entity count is thus word 18 or word 15, which is where the readers look.
  const int first = older ? 10 : 13;
  const int counts[] = {acts, icoms, assocs, cruds, iruns, ents, atts};
  for (int i = 0; i < 7; ++i) block[first + i] = static_cast<std::uint32_t>(counts[i]);
  for (int i = 0; i < (older ? kOlderBlockWords : kNewerBlockWords); ++i) out.Word(block[i]);
  if (!older) {
    out.Id(dm ? dm->qnid : nullptr);
    out.Text(dm ? dm->name : nullptr, false);
  }
  out.Text(m->name, false);

  // Sections of absent tables are empty; the counts above say so.
  sModel view = *m;
  view.actslots = acts;
  view.icomslots = icoms;
  WriteActivities(out, &view);
  WriteArrows(out, &view);
  if (!older) {
    m->mflags |= pm::exchange::kModelNewerXvxExport;
    SpreadPending(m);
  }
  if (older) {
    view.entslots = ents;
    view.attslots = atts;
    WriteOlderEntities(out, &view);
    WriteOlderAttributes(out, &view);
  } else {
    // The newer writers get the model itself, so its counts are replaced for the two calls and put
    // back afterwards. A return added in between would leave the model with the wrong counts.
    const int ent_slots = m->entslots;
    const int att_slots = m->attslots;
    m->entslots = ents;
    m->attslots = atts;
    WriteNewerEntities(out, m);
    WriteNewerAttributes(out, m);
    m->entslots = ent_slots;
    m->attslots = att_slots;
  }
  WriteDataUsage(out, m);
  return out.Flush();
}

// --- reading ---

// The file in memory with a read position; every read checks what is left.
class In {
 public:
  explicit In(std::vector<BYTE> data) : data_(std::move(data)) {}
  // pos_ never passes the end, because each read checks first; the subtraction cannot wrap.
  std::size_t Left() const { return data_.size() - pos_; }
  bool Bytes(void* to, std::size_t n) {
    if (n > Left()) return false;
    if (n) std::memcpy(to, data_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  bool Skip(std::size_t n) {
    if (n > Left()) return false;
    pos_ += n;
    return true;
  }
  bool Byte(BYTE& b) { return Bytes(&b, 1); }
  bool Word(std::uint32_t& w) {
    BYTE b[4];
    if (!Bytes(b, 4)) return false;
    w = Le32(b);
    return true;
  }
  bool Int(int& v) {
    std::uint32_t w = 0;
    if (!Word(w)) return false;
    v = static_cast<int>(w);
    return true;
  }
  // An id: the presence word, then the record; an absent id reads as the
  // zero id.
  bool Id(PtUCObjectId& id) {
    std::uint32_t present = 0;
    if (!Word(present)) return false;
    if (!present) {
      id = PtUCId();
      return true;
    }
    BYTE b[PtUCId::kByteSize];
    if (!Bytes(b, sizeof b)) return false;
    id = PtUCId::FromBytes(b);
    return true;
  }
  bool SkipText() {
    std::uint32_t n = 0;
    return Word(n) && Skip(n);
  }
  // A text in a new heap block with its zero byte; null for the length 0.
  bool Text(char*& s) {
    s = nullptr;
    std::uint32_t n = 0;
    // The length is compared with the bytes left before any memory is asked for, so a damaged
    // length cannot cause a huge allocation.
    if (!Word(n) || n > Left()) return false;
    if (n == 0) return true;
    // One byte more than the file's length, so the text is terminated even if the file's bytes
    // lack the zero. The caller owns the block.
    s = static_cast<char*>(farzmalloc(n + 1));
    if (!s) return false;
    Bytes(s, n);
    s[n] = 0;
    return true;
  }
  // The fixed records of a section, checked against the bytes left first.
  bool Records(int count, std::size_t size, const BYTE*& first) {
    // Dividing avoids the overflow that count * size could have. With 84 bytes left and records of
    // 28, a count of 3 passes and 4 is refused.
    if (count < 0 || static_cast<std::size_t>(count) > Left() / size) return false;
    // Points into the file's own memory, so it is valid only as long as this In lives.
    first = data_.data() + pos_;
    pos_ += static_cast<std::size_t>(count) * size;
    return true;
  }
  static std::uint32_t Le32(const BYTE* b) {
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  }

 private:
  std::vector<BYTE> data_;
  std::size_t pos_ = 0;
};

// Activity (16-byte) and arrow (12-byte) records, then the texts of the
// records whose state byte is set.
bool SkipSection(In& in, int count, std::size_t size, std::size_t state) {
  const BYTE* r = nullptr;
  if (!in.Records(count, size, r)) return false;
  for (int i = 0; i < count; ++i, r += size) {
    if (!r[state]) continue;
    if (In::Le32(r) && !in.SkipText()) return false;
    if (In::Le32(r + 4) && !in.SkipText()) return false;
  }
  return true;
}

enum class Outcome { kDone, kFailed };

bool EqualIds(const PtUCId& a, const PtUCId& b) { return a == b; }

// The old id is deleted before the copy is made, so value must not refer to the object that id
// points to.
void TakeId(PtUCObjectId*& id, const PtUCId& value) {
  delete id;
  id = new PtUCObjectId(value);
}

// Sets forced for the caller as well when the file's data model is new to the model; read_xvx_file
// uses that afterwards to decide on tvsrctype.
Outcome ReadNewer(In& in, sModel* m, bool& forced) {
  std::uint32_t w[kNewerBlockWords];
  for (auto& word : w)
    if (!in.Word(word)) return Outcome::kFailed;
  const int ents = static_cast<int>(w[18]);
  const int atts = static_cast<int>(w[19]);
  // Fewer slots than the model has are accepted, since slots may have been added after the export.
  // More slots mean the tables no longer fit the file.
  if (ents > Slots(m->ents, m->entslots) || atts > Slots(m->atts, m->attslots)) {
    pm::platform::WarningBox(LoadMsgStr(pm::exchange::kMsgXvxChanged));
    return Outcome::kFailed;
  }
  PtUCObjectId d;
  if (!in.Id(d)) return Outcome::kFailed;
  char* name = nullptr;
  if (w[11] && !in.Text(name)) return Outcome::kFailed;
  // Has to come before find_or_add_tvmodel, after which the data model could no longer be seen to
  // be new.
  if (find_tvmodel(m, d) < 0) forced = true;
  const int dm = find_or_add_tvmodel(m, d, name, 1);
  // The name belongs to the table only when the table took it.
  if (name && !(dm >= 0 && m->extrecs && m->extrecs[dm].name == name)) farzfree(name);
  if (w[kNameWord] && !in.SkipText()) return Outcome::kFailed;
  if (!SkipSection(in, static_cast<int>(w[13]), 16, 12)) return Outcome::kFailed;
  if (!SkipSection(in, static_cast<int>(w[14]), 12, 8)) return Outcome::kFailed;

  // Each slot takes at least its state byte.
  if (ents < 0 || static_cast<std::size_t>(ents) > in.Left()) return Outcome::kFailed;
  for (int i = 0; i < ents; ++i) {
    BYTE state = 0;
    if (!in.Byte(state)) return Outcome::kFailed;
    if (!(state & kEntityInUse)) continue;
    PtUCObjectId a, b;
    int source = 0;
    BYTE local = 0, pending = 0;
    if (!in.Id(a) || !in.Id(b) || !in.SkipText() || !in.SkipText() || !in.Int(source) ||
        !in.Byte(local) || !in.Byte(pending))
      return Outcome::kFailed;
    sEnt& e = m->ents[i];
    // Entities bound to another data model and local ones keep their ids. The whole slot has been
    // read by now, so skipping it leaves the read position at the next one.
    if ((e.tvsrc >= 0 && e.tvsrc != dm) || e.xvonly) continue;
    const PtUCId zero;
    if (pending && b != zero) {
      if (!e.tvid) {
        pm::platform::WarningBox(LoadMsgStr(pm::exchange::kMsgXvxChanged));
        return Outcome::kFailed;
      }
      // The id sent out must still be the entity's id; if it was changed since the export, the
      // answer for this slot is passed over without an error.
      if (EqualIds(*e.tvid, a)) {
        TakeId(e.tvid, b);
        e.tvsrc = dm;
        e.generated = 0;
      }
    } else if (forced && b != zero) {
      TakeId(e.tvid, b);
      e.tvsrc = dm;
      e.generated = 0;
    }
  }

  if (atts < 0 || static_cast<std::size_t>(atts) > in.Left()) return Outcome::kFailed;
  const GUID no_guid{};
  for (int i = 0; i < atts; ++i) {
    BYTE state = 0;
    if (!in.Byte(state)) return Outcome::kFailed;
    // For a free slot the state byte was everything, so nothing more may be read.
    if (!(state & kEntityInUse)) continue;
    PtUCObjectId owner, own, owner_partner, partner;
    int o = 0;
    BYTE local = 0, pending = 0;
    if (!in.Id(owner) || !in.Id(own) || !in.Id(owner_partner) || !in.Id(partner))
      return Outcome::kFailed;
    for (int t = 0; t < 4; ++t)
      if (!in.SkipText()) return Outcome::kFailed;
    if (!in.Int(o) || !in.Byte(local) || !in.Byte(pending)) return Outcome::kFailed;
    sEA& a = m->atts[i];
    // The owner's slot number comes from the file and is checked before it is used as an index.
    if (a.xvonly || o < 0 || o >= Slots(m->ents, m->entslots)) continue;
    const sEnt& e = m->ents[o];
    if (e.xvonly || (e.tvsrc >= 0 && e.tvsrc != dm)) continue;
    // There is no comparison with the id sent out, as there is for entities: the slot, a partner
    // GUID that is not all zero, and the pending or forced state decide.
    if (guid_differs(&partner.GetGuid(), &no_guid) && (pending || forced)) {
      TakeId(a.tvid, partner);
      a.generated = 0;
    }
  }
  return Outcome::kDone;
}

Outcome ReadOlder(In& in, sModel* m, bool forced) {
  std::uint32_t w[kOlderBlockWords];
  for (auto& word : w)
    if (!in.Word(word)) return Outcome::kFailed;
  if (w[kNameWord] && !in.SkipText()) return Outcome::kFailed;
  if (!SkipSection(in, static_cast<int>(w[10]), 16, 12)) return Outcome::kFailed;
  if (!SkipSection(in, static_cast<int>(w[11]), 12, 8)) return Outcome::kFailed;

  const int ents = static_cast<int>(w[15]);
  const BYTE* r = nullptr;
  if (!in.Records(ents, 28, r)) return Outcome::kFailed;
  for (int i = 0; i < ents; ++i, r += 28) {
    if (!(r[24] & kEntityInUse)) continue;
    // Tested only for slots in use, so surplus free records at the end of the file do no harm.
    if (i >= Slots(m->ents, m->entslots)) return Outcome::kFailed;
    sEnt& e = m->ents[i];
    if (!e.xvonly) {
      const std::uint32_t word = In::Le32(r + 8);
      const std::uint32_t partner = In::Le32(r + 12);
      // The answer counts only if the placeholder comes back for the same slot: in slot 5,
      // 0x40000005 without the two marker bits is 5. A partner number of 0 means that the slot was
      // not answered.
      const bool answered = (word & kPendingBit) && partner != 0 &&
                            (word & ~kPlaceholderBits) == static_cast<std::uint32_t>(i);
      if (answered || forced) {
        TakeId(e.tvid, PtUCId(nullptr, partner));
        // The older layout names no data model, so the entity is not tied to an entry of extrecs.
        e.tvsrc = -1;
        e.generated = 0;
      }
    }
    // Outside the test for local entities, because their texts are in the file too and must be
    // passed to reach the attribute records.
    if (In::Le32(r) && !in.SkipText()) return Outcome::kFailed;
    if (In::Le32(r + 4) && !in.SkipText()) return Outcome::kFailed;
  }

  const int atts = static_cast<int>(w[16]);
  if (!in.Records(atts, 44, r)) return Outcome::kFailed;
  for (int i = 0; i < atts; ++i, r += 44) {
    if (!(r[40] & kEntityInUse)) continue;
    if (i >= Slots(m->atts, m->attslots)) return Outcome::kFailed;
    sEA& a = m->atts[i];
    const int o = static_cast<int>(In::Le32(r + 32));
    // Skipping is harmless for the read position here: the attribute texts that follow are not
    // read, as nothing behind them is needed.
    if (a.xvonly || o < 0 || o >= Slots(m->ents, m->entslots) || m->ents[o].xvonly) continue;
    const std::uint32_t partner = In::Le32(r + 28);
    if (partner != 0 && ((In::Le32(r + 20) & kPendingBit) || forced)) {
      TakeId(a.tvid, PtUCId(nullptr, partner));
      a.generated = 0;
    }
  }
  return Outcome::kDone;
}

bool EndsWithXvx(const char* path) {
  const std::size_t n = std::strlen(path);
  // At least one character has to stand before the extension: "a.xvx" passes, ".xvx" alone does
  // not.
  return n >= 5 && bstrcmpi(path + n - 4, ".xvx") == 0;
}

bool ReadWholeFile(HANDLE file, std::vector<BYTE>& data) {
  DWORD high = 0;
  const DWORD size = GetFileSize(file, &high);
  // 0xFFFFFFFF can also be the valid low half of a large size; only the last error tells the two
  // apart.
  if (size == INVALID_FILE_SIZE && GetLastError() != 0) return false;
  // Files of 4 GiB and more are refused, since the size has to fit one ReadFile call.
  if (high) return false;
  data.resize(size);
  DWORD read = 0;
  return size == 0 || (ReadFile(file, data.data(), size, &read, nullptr) && read == size);
}

}  // namespace

int guid_differs(const GUID* a, const GUID* b) {
  return std::memcmp(a, b, sizeof(GUID)) != 0 ? 1 : 0;
}

int guid_equals(const GUID* a, const GUID* b) { return guid_differs(a, b) ? 0 : 1; }

void write_xvx_file(sModel* model, const char* path, int older) {
  if (!model || !path) return;
  pm::platform::BeginWaitCursor();
  std::string temp = path;
  // Goes by position, not by looking for a dot: "model.xvx" becomes "model.Tvx". A path shorter
  // than three characters takes the same way out as a file that cannot be created.
  if (temp.size() >= 3) temp[temp.size() - 3] = 'T';
  HANDLE file = temp.size() >= 3
                    ? CreateFile(temp.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                 nullptr, CREATE_ALWAYS, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)
                    : INVALID_HANDLE_VALUE;
  if (file == INVALID_HANDLE_VALUE) {
    pm::platform::EndWaitCursor();
    pm::platform::WarningBox(LoadMsgStr1(pm::exchange::kMsgXvxCannotCreate, path));
    return;
  }
  // Without the check the rows are written as they stand.
  pm::modelfiles::CurrentDataUsageCheck().refreshDataUsage(model);
  Out out(file);
  out.Bytes(kOutWord, kHeaderWordSize);
  const short version = older ? kOlderVersion : kNewerVersion;
  out.Byte(static_cast<BYTE>(version & 0xFF));
  out.Byte(static_cast<BYTE>((version >> 8) & 0xFF));
  const bool written = WriteBody(out, model, older != 0);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  pm::platform::EndWaitCursor();
  // A failed write (a full disk) removes the partial temporary file.
  if (!written) {
    CloseHandle(file);
    DeleteFile(temp.c_str());
    pm::platform::WarningBox(LoadMsgStr1(pm::exchange::kMsgXvxWriteFailed, path));
    return;
  }
  // The file was opened without delete sharing, so Windows would refuse to move or delete it while
  // this handle is open.
  CloseHandle(file);
  // The link follows the file: a move that fails keeps the old link and
  // leaves the temporary file (RenameTempFile has said why).
  if (!RenameTempFile(temp.c_str(), path)) return;
  farzfree(model->xvxpath);
  model->xvxpath = static_cast<char*>(farzmalloc(static_cast<DWORD>(std::strlen(path) + 1)));
  if (model->xvxpath) std::strcpy(model->xvxpath, path);
}

int read_xvx_file(sModel* model, const char* path) {
  if (!model || !path) return 0;
  if (!EndsWithXvx(path)) {
    pm::platform::WarningBox(LoadMsgStr1(pm::exchange::kMsgXvxNotXvx, path));
    return 0;
  }
  HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    pm::platform::WarningBox(LoadMsgStr1(pm::exchange::kMsgXvxCannotOpen, path));
    return 0;
  }
  std::vector<BYTE> data;
  const bool loaded = ReadWholeFile(file, data);
  CloseHandle(file);
  auto fail = [] {
    pm::platform::WarningBox(LoadMsgStr(pm::exchange::kMsgXvxCannotProcess));
    return 0;
  };
  if (!loaded) return fail();
  In in(std::move(data));

  // The extra zero byte keeps strcmp within the array even when the seven bytes read contain no
  // zero.
  char word[kHeaderWordSize + 1] = {};
  if (!in.Bytes(word, kHeaderWordSize)) return fail();
  const BYTE state = model->tvsrctype;
  bool forced = false;
  bool accepted = false;
  bool unanswered = false;
  // In state 1 only the second partner's words are known; a file with "TVtoXV" or "XVtoTV" is then
  // reported as a bad format. In other states both answers are accepted, and the second partner's
  // also sets forced, so ids are taken for slots that were not pending.
  if (state == 1) {
    accepted = std::strcmp(word, kPartnerAnswerWord) == 0;
    unanswered = std::strcmp(word, kPartnerOutWord) == 0;
  } else {
    forced = std::strcmp(word, kPartnerAnswerWord) == 0;
    accepted = forced || std::strcmp(word, kAnswerWord) == 0;
    unanswered = std::strcmp(word, kOutWord) == 0 || std::strcmp(word, kPartnerOutWord) == 0;
  }
  if (!accepted) {
    if (!unanswered)
      pm::platform::WarningBox(LoadMsgStr1(pm::exchange::kMsgXvxBadFormat, path));
    else if (!g_xvx_quiet)
      pm::platform::WarningBox(LoadMsgStr1(pm::exchange::kMsgXvxUnanswered, path));
    return 1;
  }
  BYTE v[2];
  if (!in.Bytes(v, 2)) return fail();
  const auto version = static_cast<short>(v[0] | v[1] << 8);
  if (version > kNewerVersion) {
    pm::platform::WarningBox(LoadMsgStr1(pm::exchange::kMsgXvxNewer, path));
    return 1;
  }
  // Versions 60 to 68 are accepted only while no external data model is active, and are read with
  // the newer layout, because ReadOlder is used for exactly 59.
  if (version < kOlderVersion || (version < kNewerVersion && model->extrecs_on > 0)) {
    pm::platform::WarningBox(LoadMsgStr1(pm::exchange::kMsgXvxOlder, path));
    return 1;
  }
  const bool older = version == kOlderVersion;
  const Outcome outcome = older ? ReadOlder(in, model, forced) : ReadNewer(in, model, forced);
  if (outcome != Outcome::kDone) return fail();
  // A model in state 0 stays there after an ordinary answer; only a forced read moves it on to 1
  // or 2.
  if (state != 0 || forced) model->tvsrctype = older ? 1 : 2;
  if (model->xvxpath && bstrcmpi(model->xvxpath, path) == 0)
    model->xvxpath = static_cast<char*>(farzfree(model->xvxpath));
  pm::platform::WarningBox(LoadMsgStr(pm::exchange::kMsgXvxDone));
  set_FullTVModDisplayNames(model);
  return 1;
}

int check_exchange_link(sModel* model) {
  if (!model || !model->xvxpath) return 1;
  // A copy, because a successful read frees model->xvxpath while the path is still in use as its
  // argument.
  const std::string path = model->xvxpath;
  read_xvx_file(model, path.c_str());
  // The link itself is tested and not the return value, since read_xvx_file also returns 1 for a
  // file it refused.
  if (!model->xvxpath) return 1;
  if (AfxMessageBox(LoadMsgStr(pm::exchange::kMsgSeverXvxLink), MB_YESNO | MB_ICONQUESTION) !=
      IDYES)
    return 0;
  model->xvxpath = static_cast<char*>(farzfree(model->xvxpath));
  return 1;
}

namespace pm::exchange {

void SetXvxHost(XvxHost* host) { s_host = host ? host : &s_noChoice; }
XvxHost& CurrentXvxHost() { return *s_host; }

void ResetXvx() {
  s_host = &s_noChoice;
  g_xvx_quiet = 0;
  g_busy = 0;
}

}  // namespace pm::exchange
