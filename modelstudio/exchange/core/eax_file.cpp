// The reader of the entity/attribute exchange file and the guard of links to
// an unknown data model. The file is read field by field through a small
// buffer; every count and length is checked against the bytes the file still
// holds, so a damaged file is a short read (13066 and the roll back) instead
// of a huge allocation.
#include <algorithm>
#include <cstring>
#include <string>

#include "base/basicutil/string_functions.h"
#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "modelstudio/exchange/core/eax_import.h"
#include "modelstudio/exchange/core/eax_index.h"
#include "modelstudio/exchange/core/xvx_file.h"
#include "platform/core/services.h"
#include "platform/core/warning_box.h"
#include "platform/core/winfile.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_free.h"
#include "procdata/core/text_output.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::exchange {
namespace {

// The default host is a static object, so s_host points at something usable even before SetEaxHost
// runs.
NoEaxDialogs s_noDialogs;
EaxHost* s_host = &s_noDialogs;

// At least five characters are asked for, so a bare ".eax" without a name in front of it is
// refused.
bool EndsWithEax(const char* path) {
  const std::size_t n = std::strlen(path);
  return n >= 5 && bstrcmpi(path + n - 4, ".eax") == 0;
}

}  // namespace

// Sequential reads from the open file through a buffer; Left() is what the
// file still holds.
class EaxSource {
 public:
  // An unknown size counts as 0 bytes left, which makes ReadString refuse every non-empty text.
  explicit EaxSource(HANDLE file) : file_(file) {
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    left_ = size == INVALID_FILE_SIZE ? 0 : (static_cast<unsigned long long>(high) << 32) | size;
  }
  // Bytes already buffered but not yet handed out still count as left, so this is not the distance
  // from the file pointer to the end.
  unsigned long long Left() const { return left_; }
  // All n bytes or false (a short read).
  bool Read(void* out, std::size_t n) {
    // A field may straddle two buffer fills, so the copy runs in pieces. On a short read the
    // pieces before the end have already been written to out and taken off left_.
    auto* to = static_cast<BYTE*>(out);
    while (n > 0) {
      if (pos_ == end_ && !Fill()) return false;
      const std::size_t take = std::min(n, end_ - pos_);
      std::memcpy(to, buffer_ + pos_, take);
      pos_ += take;
      to += take;
      n -= take;
      // The subtraction is clamped because left_ is unsigned: if the reads deliver more than the
      // size reported at the start, it stays at 0 instead of wrapping to a huge value.
      left_ -= std::min<unsigned long long>(left_, take);
    }
    return true;
  }
  bool U8(BYTE& v) { return Read(&v, 1); }
  bool U16(unsigned& v) {
    BYTE b[2];
    if (!Read(b, 2)) return false;
    // The low byte comes first: 45 00 (hex) reads as 69.
    v = b[0] | (b[1] << 8);
    return true;
  }
  bool U32(DWORD& v) {
    BYTE b[4];
    if (!Read(b, 4)) return false;
    // Each byte is widened to DWORD before the shift, so that a top byte of 0x80 or more does not
    // shift into the sign bit of an int.
    v = static_cast<DWORD>(b[0]) | static_cast<DWORD>(b[1]) << 8 | static_cast<DWORD>(b[2]) << 16 |
        static_cast<DWORD>(b[3]) << 24;
    return true;
  }

 private:
  // Overwrites the whole buffer, so it may run only when pos_ has reached end_. A successful
  // ReadFile with 0 bytes is the end of the file and counts as failure here.
  bool Fill() {
    DWORD got = 0;
    if (!ReadFile(file_, buffer_, sizeof buffer_, &got, nullptr) || got == 0) return false;
    pos_ = 0;
    end_ = got;
    return true;
  }
  HANDLE file_;
  BYTE buffer_[16384];
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  unsigned long long left_ = 0;
};

// On a short read the caller gets a default id and 0, not a half-filled one.
int eax_read_id(EaxSource& in, PtUCObjectId* id) {
  BYTE bytes[PtUCId::kByteSize];
  if (!in.Read(bytes, sizeof bytes)) {
    *id = PtUCObjectId();
    return 0;
  }
  *id = PtUCObjectId(PtUCId::FromBytes(bytes));
  return 1;
}

namespace {

// A string field: 16-bit length up to version 58, 32-bit from 59; 0 is no
// text. In the old layouts the count includes the terminating zero.
bool ReadString(EaxSource& in, int version, char*& out) {
  out = nullptr;
  DWORD length = 0;
  if (version <= 58) {
    unsigned n = 0;
    if (!in.U16(n)) return false;
    length = n;
  } else if (!in.U32(length)) {
    return false;
  }
  // An empty field succeeds with out left null, so callers must tell "no text" from failure by the
  // return value.
  if (length == 0) return true;
  // Must come before the allocation: a damaged length such as 0xFFFFFFF0 in a small file is
  // refused here instead of being requested from the heap.
  if (length > in.Left()) return false;
  out = static_cast<char*>(farzmalloc(length + 1));
  if (!out) return false;
  if (!in.Read(out, length)) {
    out = static_cast<char*>(farzfree(out));
    return false;
  }
  // The extra byte ends the text even where the stored count does not include a terminating zero;
  // where it does, the text simply ends one byte earlier.
  out[length] = '\0';
  return true;
}

// Allocates after the whole id has been read, so on failure out keeps the null its caller set. The
// new id belongs to the record or variable that receives it.
bool ReadId(EaxSource& in, PtUCObjectId*& out) {
  PtUCObjectId id;
  if (!eax_read_id(in, &id)) return false;
  out = new PtUCObjectId(id);
  return true;
}

constexpr DWORD kOwnExchangedBit = 0x40000000;

// Layouts below version 1 carry a 32-bit number in place of an id. Wrapping it in a PtUCObjectId
// lets the merges handle both layouts through the same fields; the caller owns the result.
PtUCObjectId* NumberId(DWORD number) {
  const BYTE zero[16] = {};
  return new PtUCObjectId(zero, number);
}

// Meant for a record whose reading broke off, while it still owns its ids and texts. Zeroing at
// the end keeps the freed pointers from being used again.
void FreeEnt(sEnt& e) {
  delete e.tvid;
  delete e.qnid;
  farzfree(e.name);
  farzfree(e.defn);
  e = sEnt{};
}
void FreeEa(sEA& a) {
  delete a.tvid;
  farzfree(a.parentname);
  farzfree(a.name);
  farzfree(a.defn);
  farzfree(a.datatype);
  a = sEA{};
}

// On failure the record may be partly filled, and the caller has to release it with FreeEnt. The
// && chain keeps the order of the fields in the file: id, name, definition.
bool ReadEntity(EaxSource& in, int version, int dataModel, sEnt& e) {
  e = sEnt{};
  e.tvsrc = dataModel;
  if (version >= 1)
    return ReadId(in, e.tvid) && ReadString(in, version, e.name) && ReadString(in, version, e.defn);
  // Below version 1 an entity starts with five words: w[0] and w[1] tell whether a name and a
  // definition follow, w[2] is its number. The other two are read to keep the position in the file
  // but are not used.
  DWORD w[5];
  for (DWORD& word : w)
    if (!in.U32(word)) return false;
  e.tvid = NumberId(w[2]);
  // The bit is tested, not removed: for w[2] = 0x40000005 generated becomes 1 and the id still
  // carries 0x40000005.
  e.generated = (w[2] & kOwnExchangedBit) ? 1 : 0;
  if (w[0] && !ReadString(in, version, e.name)) return false;
  if (w[1] && !ReadString(in, version, e.defn)) return false;
  return true;
}

// The owning entity is known here by id alone, so ent stays -1 and the id goes back separately in
// owner. On failure the caller frees both the record and owner; owner must come in as null.
bool ReadAttribute(EaxSource& in, int version, sEA& a, PtUCObjectId*& owner) {
  a = sEA{};
  a.ent = -1;
  if (version >= 1)
    return ReadString(in, version, a.parentname) && ReadString(in, version, a.name) &&
           ReadString(in, version, a.defn) && ReadString(in, version, a.datatype) &&
           ReadId(in, owner) && ReadId(in, a.tvid);
  // Eight words precede the texts: w[0] to w[3] say which of the four texts follow, w[4] is the
  // owner's number and w[5] the attribute's own. An absent text has no length field at all.
  DWORD w[8];
  for (DWORD& word : w)
    if (!in.U32(word)) return false;
  owner = NumberId(w[4]);
  a.generated = (w[4] & kOwnExchangedBit) ? 1 : 0;
  a.tvid = NumberId(w[5]);
  char** texts[4] = {&a.parentname, &a.name, &a.defn, &a.datatype};
  for (int i = 0; i < 4; ++i)
    if (w[i] && !ReadString(in, version, *texts[i])) return false;
  return true;
}

// The association, CRUD and IRUN snapshots treat a table without slots as
// nothing saved; here such a table is a valid empty snapshot.
struct UsageSnapshots {
  bool emptyAssocs = false, emptyCruds = false, emptyIruns = false;

  // The flags are fixed at this moment, because the import may change the tables afterwards.
  // Restore and Discard go by them, so they touch exactly those tables for which a snapshot was
  // taken.
  void Save(sModel* m) {
    emptyAssocs = m->assocslots <= 0 || !m->assocs;
    emptyCruds = m->crudslots <= 0 || !m->cruds;
    emptyIruns = m->irunslots <= 0 || !m->iruns;
    if (!emptyAssocs) snapshot_assoc_table(m, kSnapshotTake);
    if (!emptyCruds) snapshot_crud_table(m, kSnapshotTake);
    if (!emptyIruns) snapshot_irun_table(m, kSnapshotTake);
  }
  void Restore(sModel* m) {
    if (!emptyAssocs) snapshot_assoc_table(m, kSnapshotRestore);
    if (!emptyCruds) snapshot_crud_table(m, kSnapshotRestore);
    if (!emptyIruns) snapshot_irun_table(m, kSnapshotRestore);
  }
  void Discard(sModel* m) {
    if (!emptyAssocs) snapshot_assoc_table(m, kSnapshotDiscard);
    if (!emptyCruds) snapshot_crud_table(m, kSnapshotDiscard);
    if (!emptyIruns) snapshot_irun_table(m, kSnapshotDiscard);
  }
};

}  // namespace

// The pointer is kept, so the host must outlive its use here or be replaced with null first.
void SetEaxHost(EaxHost* host) { s_host = host ? host : &s_noDialogs; }
EaxHost& CurrentEaxHost() { return *s_host; }

namespace eax {
void DropSnapshots();
}

void ResetEax() {
  s_host = &s_noDialogs;
  eax::DropSnapshots();
}

}  // namespace pm::exchange

using pm::exchange::EaxSource;

// Runs in stages: check the header, copy the tables aside, choose a merge mode, merge record by
// record, detach what the file no longer has, then show the report. Up to the snapshots a failure
// leaves through loadError or a direct return; after them it must go through rollBack.
int read_eax_file(sModel* m, const char* path) {
  using namespace pm::exchange;
  if (!m) return 1;
  if (!path || !EndsWithEax(path)) {
    pm::platform::WarningBox(LoadMsgStr1(kMsgEaxNotEax, path ? path : ""));
    return 0;
  }
  // Both values are changed outside the table snapshots, so they are kept here for loadError and
  // rollBack to put back.
  const DWORD flags = m->mflags;
  const BYTE state = m->tvsrctype;
  if (m->xvxpath) {
    // The call gets a copy of the path, which stays valid even if reading the linked file replaces
    // m->xvxpath.
    const std::string linked = m->xvxpath;
    read_xvx_file(m, linked.c_str());
  }
  HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    pm::platform::WarningBox(LoadMsgStr1(kMsgEaxCannotOpen, path));
    return 0;
  }
  EaxSource in(file);
  auto loadError = [&] {
    m->mflags = flags;
    m->tvsrctype = state;
    pm::platform::WarningBox(LoadMsgStr(kMsgEaxLoadError));
    CloseHandle(file);
    return 0;
  };

  // Seven bytes are six letters and the terminating zero; memcmp over all seven makes the zero
  // part of the format.
  char word[7] = {};
  if (!in.Read(word, sizeof word)) return loadError();
  if (std::memcmp(word, "AAtoXV", 7) == 0) {
    m->mflags |= kModelAAtoXV;
  } else if (std::memcmp(word, "EAtoXV", 7) != 0) {
    pm::platform::WarningBox(LoadMsgStr1(kMsgEaxBadFormat, path));
    CloseHandle(file);
    return 0;
  }
  unsigned rawVersion = 0;
  if (!in.U16(rawVersion)) return loadError();
  // The version is signed: a stored FFFF (hex) becomes -1 and is read in the layout below version
  // 1, where 65535 would be refused as too new.
  const int version = static_cast<short>(rawVersion);
  if (version > 69) {
    // The "AAtoXV" branch may already have set kModelAAtoXV, so the flags go back before leaving.
    m->mflags = flags;
    pm::platform::WarningBox(LoadMsgStr1(kMsgEaxNewer, path));
    CloseHandle(file);
    return 0;
  }
  DWORD entCount = 0;
  DWORD attCount = 0;
  if (!in.U32(entCount) || !in.U32(attCount)) return loadError();

  // These copies must precede check_legacy_tv_links and find_or_add_tvmodel, which can already
  // change the model.
  snap_tvsources(m, SNAP_SAVE);
  snap_entities(m, SNAP_SAVE);
  snap_attributes(m, SNAP_SAVE);
  UsageSnapshots usage;
  usage.Save(m);
  bool reporting = false;
  bool cursor = false;
  // Captures by reference, so cursor, reporting and file tell it what is still open at the time of
  // the call. It does not reset gp_cm; callers do that before. With tell false the user rejected
  // the result and gets no error box.
  auto rollBack = [&](bool tell) {
    if (cursor) end_decurse();
    if (reporting) pr_free();
    snap_tvsources(m, SNAP_RESTORE);
    snap_entities(m, SNAP_RESTORE);
    snap_attributes(m, SNAP_RESTORE);
    usage.Restore(m);
    m->mflags = flags;
    m->tvsrctype = state;
    if (tell) pm::platform::WarningBox(LoadMsgStr(kMsgEaxLoadError));
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return 0;
  };

  // Must be read before find_or_add_tvmodel, which can add the file's own data model and would
  // make the answer true for a model that had none.
  const bool hadDataModel = m->extrecs && m->extrecs_on > 0;
  int dataModel = -1;
  if (version >= 1) {
    if (!check_legacy_tv_links(m, 1)) return rollBack(true);
    PtUCObjectId id;
    char* name = nullptr;
    if (!eax_read_id(in, &id) || !ReadString(in, version, name)) return rollBack(true);
    dataModel = find_or_add_tvmodel(m, id, name, 0);
    if (dataModel < 0) {
      // The name stays with the caller unless the table took it.
      farzfree(name);
      pm::platform::WarningBox(LoadMsgStr(kMsgEaxNameConflict));
      return rollBack(true);
    }
    // Pointer equality shows whether the table took the string over; if not, for instance because
    // the data model was already there, it is still ours to free.
    if (m->extrecs[dataModel].name != name) farzfree(name);
    if (g_mrgasnew) {
      // eax_prepare_as_new takes no model argument and works on gp_cm, so the global is switched
      // for the call and put back.
      sModel* saved = gp_cm;
      gp_cm = m;
      eax_prepare_as_new(dataModel);
      gp_cm = saved;
    }
  }

  // The header counts are only hints: no more slots than the rest of the
  // file can fill.
  const unsigned long long minEnt = version >= 1 ? 1 + 20 + (version <= 58 ? 4 : 8) : 1 + 20;
  const unsigned long long minAtt = version >= 1 ? 1 + 40 + (version <= 58 ? 8 : 16) : 1 + 32;
  // The bounds count the tag, the ids and the length fields with all texts empty. A version 58
  // entity needs at least 1 + 20 + 4 = 25 bytes, so with 1000 bytes left no more than 40 slots are
  // requested, whatever the header claims.
  const int wantEnts = static_cast<int>(std::min<unsigned long long>(entCount, in.Left() / minEnt));
  const int wantAtts = static_cast<int>(std::min<unsigned long long>(attCount, in.Left() / minAtt));
  if (m->entslots < wantEnts) {
    void* block = m->ents;
    // entslots is raised only after the growth succeeded, so the count does not run ahead of the
    // table.
    if (pm::procdata::GrowTable(block, static_cast<DWORD>(m->entslots),
                                static_cast<DWORD>(wantEnts), sizeof(sEnt))) {
      m->ents = static_cast<sEnt*>(block);
      m->entslots = wantEnts;
    }
  }
  if (m->attslots < wantAtts) {
    void* block = m->atts;
    void* ids = m->att_ids;
    // atts and att_ids share one slot count. It is raised once both have grown; if the second
    // growth fails, att_ids is merely longer than needed.
    if (pm::procdata::GrowTable(ids, static_cast<DWORD>(m->attslots), static_cast<DWORD>(wantAtts),
                                sizeof(PtUCObjectId*))) {
      m->att_ids = static_cast<PtUCObjectId**>(ids);
      if (pm::procdata::GrowTable(block, static_cast<DWORD>(m->attslots),
                                  static_cast<DWORD>(wantAtts), sizeof(sEA))) {
        m->atts = static_cast<sEA*>(block);
        m->attslots = wantAtts;
      }
    }
  }

  pr_init();
  reporting = true;
  pr_append(LoadMsgStr(kStrTevroIMPORTDIFFERENCESREPORT));
  // Marks the end of the heading. If g_pridx has not moved past it after the merge, no difference
  // was reported.
  const DWORD heading = g_pridx;
  set_decurse();
  cursor = true;

  sModel* saved = gp_cm;
  gp_cm = m;
  eax_clear_entity_marks();
  eax_clear_attribute_marks();
  bool legacy = false;
  // Looks for an entity linked to a data model that the model does not list: in use, neither own
  // nor kept out, and with source -1. Such entities are the reason for matching by number.
  for (int i = 0; !hadDataModel && m->ents && i < m->entslots && !legacy; ++i) {
    const sEnt& e = m->ents[i];
    legacy = (e.eflags & ST_INUSE) && e.xvonly == 0 && e.generated == 0 && e.tvsrc == -1;
  }
  // The order of the tests decides. With g_mrgasnew off, an "AAtoXV" file of version 60 links by
  // id. An "EAtoXV" file of version 60 updates, unless the model holds legacy entities and
  // g_upd_by_name is off; then it matches by number.
  EaxMergeMode mode = EAX_LEGACY_NUMBER;
  if (g_mrgasnew)
    mode = EAX_AS_NEW;
  else if (version < 69 && (m->mflags & kModelAAtoXV))
    mode = EAX_LINK_BY_ID;
  else if (version <= 0 || !legacy || g_upd_by_name)
    mode = EAX_UPDATE;

  bool shortRead = false;
  {
    // Built after the tables were enlarged, so that the new free slots are in it, and kept through
    // the rename step at the end of the block.
    pm::exchange::eax::ImportIndexScope index(m);
    sEnt ent{};
    sEA att{};
    BYTE tag = 0;
    // Running out of data at a tag is the regular end, so the counts in the header are not
    // enforced. Running out inside a record is a short read. Tag 0 is an entity, any other value
    // an attribute.
    while (in.U8(tag)) {
      if (tag == 0) {
        if (!ReadEntity(in, version, dataModel, ent)) {
          FreeEnt(ent);
          shortRead = true;
          break;
        }
        switch (mode) {
          case EAX_AS_NEW:
            eax_add_entity_as_new(&ent);
            break;
          case EAX_LINK_BY_ID:
            eax_link_entity_by_id(&ent);
            break;
          case EAX_UPDATE:
            eax_merge_entity(&ent);
            break;
          case EAX_LEGACY_NUMBER:
            eax_merge_entity_by_number(&ent);
            break;
        }
        // The merge now owns or has freed the texts and ids, so calling FreeEnt here would release
        // them twice.
        ent = sEnt{};
        continue;
      }
      PtUCObjectId* owner = nullptr;
      if (!ReadAttribute(in, version, att, owner)) {
        FreeEa(att);
        delete owner;
        shortRead = true;
        break;
      }
      switch (mode) {
        case EAX_AS_NEW:
          eax_add_attribute_as_new(&att, &owner, dataModel);
          break;
        case EAX_LINK_BY_ID:
          eax_link_attribute_by_id(&att, owner);
          break;
        case EAX_UPDATE:
          eax_merge_attribute(&att, owner);
          break;
        case EAX_LEGACY_NUMBER:
          eax_merge_attribute_by_number(&att, owner);
          break;
      }
      att = sEA{};
      // Unlike the record, the owner id is not taken over by the merge. The as-new merge gets its
      // address, so the pointer is deleted as it stands after the call.
      delete owner;
    }
    // When updates go by name, the host's dialogs pair renamed objects further down instead.
    if (!shortRead && mode != EAX_AS_NEW && !g_upd_by_name &&
        (version >= 69 || !(m->mflags & kModelAAtoXV)))
      eax_resolve_attribute_renames();
  }
  if (shortRead) {
    gp_cm = saved;
    return rollBack(true);
  }
  CloseHandle(file);
  // Tells rollBack that the handle is already closed, since the user can still reject the import
  // below.
  file = INVALID_HANDLE_VALUE;
  end_decurse();
  cursor = false;

  if (mode == EAX_AS_NEW) {
    // Entities imported as new are cut loose from the data model: without id and source, a later
    // import cannot match them by id.
    for (int i = 0; m->ents && i < m->entslots; ++i) {
      sEnt& e = m->ents[i];
      if (!(e.eflags & ST_INUSE) || e.tvsrc != dataModel) continue;
      delete e.tvid;
      e.tvid = nullptr;
      e.tvsrc = -1;
    }
  } else {
    // Each pairing runs before the detach of the same kind, which would otherwise act on objects
    // the user could still pair. Entities come before their attributes.
    if (g_upd_by_name) s_host->resolveRenamedEntities();
    eax_detach_removed_entities(dataModel);
    if (g_upd_by_name) s_host->resolveRenamedAttributes();
    eax_detach_removed_attributes(dataModel);
  }
  gp_cm = saved;

  if (g_pridx > heading) {
    // The text is copied because pr_free releases the print buffer before the dialog is shown.
    const std::string report(ghp_printbase ? ghp_printbase : "", g_pridx);
    pr_free();
    reporting = false;
    const int answer = s_host->verifyReport(report.c_str());
    // Only IDCANCEL undoes the merge; any other answer accepts it.
    if (answer == IDCANCEL) return rollBack(false);
  } else {
    pr_free();
    reporting = false;
    pm::platform::WarningBox(LoadMsgStr(kMsgEaxNothingChanged));
  }
  snap_tvsources(m, SNAP_DISCARD);
  snap_entities(m, SNAP_DISCARD);
  snap_attributes(m, SNAP_DISCARD);
  usage.Discard(m);
  set_FullTVModDisplayNames(m);
  return 1;
}

// Answers 1 to go on, also for a null model, one that has data models or one without entities. The
// first loop merely looks, so a cancel leaves the model untouched.
int check_legacy_tv_links(sModel* m, int mode) {
  if (!m || (m->extrecs && m->extrecs_on > 0) || m->nents <= 0 || !m->ents) return 1;
  bool linked = false;
  for (int i = 0; i < m->entslots && !linked; ++i) {
    const sEnt& e = m->ents[i];
    linked = (e.eflags & ST_INUSE) && e.xvonly == 0 && e.generated == 0 && e.tvid;
  }
  if (!linked) return 1;
  if (AfxMessageBox(LoadMsgStr(mode == 0 ? kStrModelLinksEntitiesUnknownTevro352ModelShould
                                         : kStrModelLinksEntitiesUnknownTevro352ModelIf),
                    MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return 0;
  // Changes more than the question was triggered by: every used entity that is neither own nor
  // kept out becomes own, with or without an id.
  for (int i = 0; i < m->entslots; ++i) {
    sEnt& e = m->ents[i];
    if (!(e.eflags & ST_INUSE) || e.generated != 0 || e.xvonly != 0) continue;
    e.generated = 1;
    delete e.tvid;
    e.tvid = nullptr;
  }
  // Attributes follow the same rule, so none keeps an id of the unknown data model.
  for (int i = 0; m->atts && i < m->attslots; ++i) {
    sEA& a = m->atts[i];
    if (!(a.eflags & ST_INUSE) || a.generated != 0 || a.xvonly != 0) continue;
    a.generated = 1;
    delete a.tvid;
    a.tvid = nullptr;
  }
  return 1;
}
