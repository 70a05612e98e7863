// Model files of revisions 0 to 52 store the program's records of their
// time one after the other, each followed by the texts and tables its
// presence words announce. The rest of the file is taken into memory once
// and read from there with every count, capacity and stored index checked
// against what is left and against the tables it indexes; any violation
// fails the read. Records go into the model as they are read, so freeing
// the model frees a partial read.
#include "tools/fileupgrade/earlyreader/early_reader.h"

#include <cstring>
#include <type_traits>
#include <vector>

#include "base/basicutil/status_strings.h"
#include "base/basicutil/string_functions.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/load_repairs.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_file.h"
#include "procdata/core/objects.h"
#include "procdata/core/old_model_decoder.h"
#include "procdata/core/old_records.h"
#include "procdata/core/stored_fields.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/role_dict.h"
#include "tools/fileupgrade/earlyreader/early_reader_internal.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

namespace pm::fileupgrade {
namespace {

// Turns an open model file of an older revision into a filled and repaired sModel.
// read_early_model settles the paragraph mode and then picks a path by revision: its own reader,
// through read_early_model_from and Decode, or the library's decoder; both end in
// RepairEarlyModel. Decode runs the sections strictly in file order, since each starts where the
// last one stopped and relies on counts and tables read before it. The caller owns the model on
// success and failure alike. The hooks, the program settings and g_to_para_flg are shared state
// that outlives one read.
struct Hooks {
  ParagraphDialogCall paragraph = nullptr;
  SectionIntCall section_int = nullptr;
};
Hooks& hooks() {
  static Hooks h;
  return h;
}

}  // namespace

// One instance serves the whole process. The header readers copy from it what a file does not
// store, so it must be filled before a read starts.
ProgramSettings& Settings() {
  static ProgramSettings s;
  return s;
}
void SetParagraphDialog(ParagraphDialogCall call) { hooks().paragraph = call; }
void SetSectionInt(SectionIntCall call) { hooks().section_int = call; }
// Without a hook the caller's default is the answer, so a read works with no settings source
// attached.
int GetSectionInt(const char* key, int default_value) {
  return hooks().section_int ? hooks().section_int(key, default_value) : default_value;
}
// Drops both hooks and puts the settings back to their defaults. The paragraph mode in
// g_to_para_flg is not touched.
void ResetEarlyReader() {
  hooks() = Hooks{};
  Settings() = ProgramSettings{};
}

namespace {

using pm::procdata::F64At;
using pm::procdata::I16At;
using pm::procdata::I32At;
using pm::procdata::U16At;
using pm::procdata::U32At;
// Compares the calendar day alone; other fields of the date play no part.
bool SameDate(const uDate& a, const uDate& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

// A count of 0 or less succeeds and leaves the pointer null, so a loop over the table must be
// bounded by its slot count. The memory is zeroed, which makes an unread record a free one where 0
// means free.
template <typename T>
bool Alloc(EarlyIn& in, T*& table, std::int64_t n) {
  table = nullptr;
  if (n <= 0) return true;
  table = static_cast<T*>(farzcalloc(static_cast<DWORD>(n), sizeof(T)));
  return table || in.Fail();
}
// An array of n records even for n 0 (the page tables are always there).
template <typename T>
bool AllocAlways(EarlyIn& in, T*& table, std::int64_t n) {
  table = static_cast<T*>(farzcalloc(static_cast<DWORD>(n > 0 ? n : 1), sizeof(T)));
  return table || in.Fail();
}

// Accepts -1 as no reference. Where a real record is required, as for the owner of a cost, the
// callers test the range themselves instead.
bool IndexOk(int index, int slots) { return index == -1 || (index >= 0 && index < slots); }
bool Check(EarlyIn& in, bool ok) { return ok || in.Fail(); }

// The vector needs one word for each 32 bits begun: 32 bits take one word, 33 take two, and n of 0
// still takes one. The file gives a single word, so bits from 32 on start clear.
RWBitVec* BitsOfWord(DWORD word, int n) {
  const int count = n > 0 ? ((n - 1) >> 5) + 1 : 1;
  std::vector<DWORD> w(static_cast<size_t>(count), 0);
  w[0] = word;
  return UlongsToBits(w.data(), n);
}

// Revisions read here identify entities and attributes by a 32-bit number, which is wrapped in an
// object id. The record that receives it owns it; DataModel deletes it when it drops an attribute.
PtUCObjectId* NumberId(DWORD number) {
  static const BYTE kNullGuid[16] = {};
  return new PtUCObjectId(kNullGuid, number);
}

bool IsTextType(int t) { return t == 1 || t == 2 || t == 4; }
bool IsListType(int t) { return t >= 8 && t <= 13; }
// An index out of range, -1 included, gives type 0, which is neither a text nor a list type.
// Callers can thus ask before they know whether the index is good.
int UdfType(const sModel* m, int udf) {
  if (!m->udfs || udf < 0 || udf >= m->udfslots) return 0;
  return m->udfs[udf].type;
}

// Rounded a * b / c, as the platform's MulDiv.
int MulDivRound(int a, int b, int c) {
  if (c == 0) return -1;
  const long long p = static_cast<long long>(a) * b;
  const long long half = (c < 0 ? -c : c) / 2;
  const long long q =
      ((p < 0) != (c < 0)) ? (p - (p < 0 ? half : -half)) / c : (p + (p < 0 ? -half : half)) / c;
  return static_cast<int>(q);
}

// ---- The model header -------------------------------------------------------

// Fields of the model record of revisions below 40 (offsets by layout
// 0-3, 4-20, 21-22, 23, 24-29, 30-31, 32-39; -1 not stored).
int Pre40Layout(short r) {
  if (r <= 3) return 0;
  if (r <= 20) return 1;
  if (r <= 22) return 2;
  if (r == 23) return 3;
  if (r <= 29) return 4;
  if (r <= 31) return 5;
  return 6;
}
// Record sizes by layout. They go with the offsets below: in layout 6 the palette count at 0xBA is
// the last word of the 188 bytes.
constexpr int kPre40Size[7] = {98, 80, 130, 210, 250, 268, 188};
constexpr int kPre40Name[7] = {0x2A, 0x22, 0x36, 0x56, 0x66, 0x6E, 0x4E};
constexpr int kPre40Act[7] = {0x42, 0x38, 0x56, 0x86, 0x9E, 0xAA, 0x7A};
constexpr int kPre40Icom[7] = {0x46, 0x3C, 0x5A, 0x8A, 0xA2, 0xB2, 0x82};
constexpr int kPre40Dgr[7] = {0x4E, 0x40, 0x5E, 0x8E, 0xA6, 0xB6, 0x86};
constexpr int kPre40Tparm[7] = {0x52, 0x44, 0x62, 0x92, 0xAA, 0xBA, 0x8A};
constexpr int kPre40Costs[7] = {0x5C, 0x4A, 0x68, 0x98, 0xB0, 0xC0, 0x90};
constexpr int kPre40Ccent[7] = {0x5E, 0x4C, 0x6A, 0x9A, 0xB2, 0xC2, 0x92};
// A -1 here and in the tables below must be tested before use, since it would read in front of the
// record.
constexpr int kPre40Assoc[7] = {-1, -1, 0x6E, 0x9E, 0xB6, 0xC6, 0x96};
constexpr int kPre40Ent[7] = {-1, -1, 0x7A, 0xAA, 0xC2, 0xD2, 0xA2};
constexpr int kPre40Strlist[7] = {-1, -1, -1, -1, 0xEC, 0xFC, 0xAC};
constexpr int kPre40Udf[7] = {-1, -1, -1, -1, 0xEE, 0xFE, 0xAE};
constexpr int kPre40ActUdp[7] = {-1, -1, -1, -1, 0xF2, 0x102, 0xB2};
constexpr int kPre40IcomUdp[7] = {-1, -1, -1, -1, 0xF6, 0x106, 0xB6};
constexpr int kPre40Colr[7] = {-1, -1, -1, -1, -1, 0x10A, 0xBA};
// Presence words of the extension records exist in layouts 3 to 5 only, that is revisions 23 to
// 31, the same range that Extensions accepts.
constexpr int kPre40Ext[7] = {-1, -1, -1, 0xB4, 0xCC, 0xDC, -1};

// Display options come from the program settings and not from the file, with autoadj and
// enforcerules always set to 0. Header40 calls it once its numeric fields are in place.
bool TakeDisplaySettings(sModel* m) {
  const ProgramSettings& s = Settings();
  m->dispcolors = static_cast<BYTE>(s.dispcolors);
  m->boxshadows = static_cast<BYTE>(s.boxshadows);
  m->ping = static_cast<BYTE>(s.ping);
  m->squiggles = static_cast<BYTE>(s.squiggles);
  m->movable = static_cast<BYTE>(s.movable);
  m->growable = static_cast<BYTE>(s.growable);
  m->acttextinbox = s.acttextinbox;
  m->autoadj = 0;
  m->llcorner = s.llcorner;
  m->hiblock = static_cast<BYTE>(s.hiblock);
  m->sortarrows = static_cast<BYTE>(s.SortArrows);
  m->enforcerules = 0;
  return true;
}

// Entries follow the stored order. The first three are numbering settings and the fonts begin at
// index 3, which is why Fonts starts its check there.
int* TpidField(sModel* m, int i) {
  int* const f[14] = {&m->actnumconv, &m->dianumconv, &m->ctxno,    &m->cda_fnt, &m->cdi_fnt,
                      &m->dda_fnt,    &m->ddi_fnt,    &m->bdu_fnt,  &m->bds_fnt, &m->nt_fnt,
                      &m->tb_fnt,     &m->rpt_fnt,    &m->dgrt_fnt, &m->dgrn_fnt};
  return f[i];
}
int* SketchField(sModel* m, int i) {
  int* const f[8] = {&m->xcells, &m->ycells, &m->skoffx, &m->skoffy,
                     &m->skwdt,  &m->skhgt,  &m->aawdt,  &m->aahgt};
  return f[i];
}
// The first two entries are no colours. Code that resets the colours of old revisions therefore
// starts at index 2.
BYTE* DefColrField(sModel* m, int i) {
  BYTE* const f[8] = {&m->timeframe, &m->magic,     &m->txtclr,     &m->actclr[0],
                      &m->actclr[1], &m->actclr[2], &m->icomclr[0], &m->icomclr[1]};
  return f[i];
}
// Older revisions store a shorter run of these flags, so a new entry must not be put between
// existing ones. The last three, the decimal places, are read from revision 44 on.
BYTE* FlagField(sModel* m, int i) {
  BYTE* const f[13] = {&m->diaprefixflg, &m->actprefixflg, &m->icomflg,    &m->showarrnames,
                       &m->showactnums,  &m->showactcosts, &m->showtunnel, &m->icombreak,
                       &m->idefkit,      &m->ideftitle,    &m->costdps,    &m->freqdps,
                       &m->durdps};
  return f[i];
}
// The model's 14 texts in the order of the later header's presences.
char** TextField(sModel* m, int i) {
  char** const f[14] = {&m->xvxpath,   &m->project,   &m->descr,     &m->scope,   &m->source,
                        &m->viewpoint, &m->purpose,   &m->author,    &m->note,    &m->status,
                        &m->initials,  &m->actprefix, &m->timeunits, &m->currency};
  return f[i];
}

// Runs before the counts are used to size or walk a table. Both header readers call it as soon as
// the numbers are in.
bool CountsOk(EarlyIn& in, sModel* m) {
  return pm::procdata::ModelCountsWithinSlots(*m) || in.Fail();
}

// The header is three fixed records, each followed by the texts it announces: the model record and
// its name, the text record, and the page-defaults record. The presences are taken from a record
// before the next read from the file.
bool HeaderBelow40(EarlyIn& in, sModel* m, EarlyWords& w) {
  const short r = in.revision();
  const int l = Pre40Layout(r);
  const BYTE* b = in.Take(kPre40Size[l]);
  if (!b) return false;
  w.name = U16At(b, kPre40Name[l]) != 0;
  // The changed flag is cleared, so a model that was saved with it set does not open as modified.
  if (r >= 32) m->mflags = static_cast<DWORD>(U16At(b, 0x78)) & ~kModelChanged;
  m->nacts = I16At(b, kPre40Act[l]), m->actslots = I16At(b, kPre40Act[l] + 2);
  m->nicoms = I16At(b, kPre40Icom[l]), m->icomslots = I16At(b, kPre40Icom[l] + 2);
  m->ndgrs = I16At(b, kPre40Dgr[l]), m->dgrslots = I16At(b, kPre40Dgr[l] + 2);
  m->nfonts = I16At(b, kPre40Tparm[l]), m->fontslots = I16At(b, kPre40Tparm[l] + 2);
  // The cost records are counted here but lie behind the arrows; ObsoleteAndCosts reads them once
  // the activities exist.
  w.costrecs = I16At(b, kPre40Costs[l]);
  m->ncostctrs = I16At(b, kPre40Ccent[l]), m->costctrslots = I16At(b, kPre40Ccent[l] + 2);
  if (kPre40Assoc[l] >= 0) {
    int* const f[6] = {&m->nassocs,   &m->assocslots, &m->ncruds,
                       &m->crudslots, &m->nirun,      &m->irunslots};
    // These six counts are read as unsigned, so a stored 0xFFFF is 65535. The table counts around
    // them are signed, and there it is -1.
    for (int i = 0; i < 6; ++i) *f[i] = U16At(b, kPre40Assoc[l] + 2 * i);
  }
  if (kPre40Ent[l] >= 0) {
    int* const f[4] = {&m->nents, &m->entslots, &m->natts, &m->attslots};
    for (int i = 0; i < 4; ++i) *f[i] = I16At(b, kPre40Ent[l] + 2 * i);
  }
  if (kPre40Strlist[l] >= 0) w.strlist = I16At(b, kPre40Strlist[l]);
  if (kPre40Udf[l] >= 0)
    m->nudfs = I16At(b, kPre40Udf[l]), m->udfslots = I16At(b, kPre40Udf[l] + 2);
  if (kPre40ActUdp[l] >= 0) {
    w.actudp_present = I16At(b, kPre40ActUdp[l]) != 0;
    w.actudp = I16At(b, kPre40ActUdp[l] + 2);
    w.icomudp_present = I16At(b, kPre40IcomUdp[l]) != 0;
    w.icomudp = I16At(b, kPre40IcomUdp[l] + 2);
  }
  if (kPre40Colr[l] >= 0) m->npal = I16At(b, kPre40Colr[l]);
  if (r <= 3) w.obsolete9 = I16At(b, 0x4C), w.obsolete8 = I16At(b, 0x58);
  // Each extension takes four bytes of the record, of which the first two tell whether it is
  // present.
  if (kPre40Ext[l] >= 0)
    for (int i = 0; i < 8; ++i) w.ext[i] = U16At(b, kPre40Ext[l] + 4 * i) != 0;
  m->costdps = m->freqdps = m->durdps = 2;
  m->lngdate = 0;
  if (!CountsOk(in, m)) return false;
  // CountsOk does not see these counts because they live in EarlyWords. They later size reads and
  // skips, so a negative one must stop the read here.
  if (w.costrecs < 0 || w.strlist < 0 || w.actudp < 0 || w.icomudp < 0 || w.obsolete9 < 0 ||
      w.obsolete8 < 0)
    return in.Fail();
  if (!in.Text(w.name, m->name)) return false;

  // The text record.
  const int tsize = r < 25 ? 31 : r == 25 ? 95 : r < 30 ? 112 : r < 32 ? 118 : 120;
  const BYTE* t = in.Take(tsize);
  if (!t) return false;
  // Category sets are stored from revision 26. For older files the bits stay on, so each of the
  // four sets holds all 32 categories.
  DWORD catwords[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  bool pres[10] = {};  // project, str_b .. str_f, author, str_g, str_a, status
  bool catnames[32] = {};
  int dates_at = 0, pres_at = 0xC, status_at = 0x1C, cats_at = -1, colr_at = 0x1E, ncolr = 1;
  bool has_str_a = false;
  if (r >= 26) {
    for (int i = 0; i < 4; ++i) catwords[i] = U32At(t, 4 * i);
    dates_at = 0x10, pres_at = 0x1C;
    if (r >= 32) {
      has_str_a = true;
      status_at = 0x2E, cats_at = 0x30, colr_at = 0x70, ncolr = 8;
    } else {
      status_at = 0x2C, cats_at = 0x2E, colr_at = 0x6E, ncolr = r >= 30 ? 8 : 2;
    }
  } else if (r == 25) {
    cats_at = 0x1E, colr_at = 0x5E;
  }
  m->created = pm::procdata::UnpackDate(U32At(t, dates_at));
  m->revised = pm::procdata::UnpackDate(U32At(t, dates_at + 4));
  m->userrevised = pm::procdata::UnpackDate(U32At(t, dates_at + 8));
  for (int i = 0; i < 8; ++i) pres[i] = U16At(t, pres_at + 2 * i) != 0;
  if (has_str_a) pres[8] = U16At(t, pres_at + 16) != 0;
  pres[9] = U16At(t, status_at) != 0;
  if (cats_at >= 0)
    for (int i = 0; i < 32; ++i) catnames[i] = U16At(t, cats_at + 2 * i) != 0;
  for (int i = 0; i < ncolr; ++i) *DefColrField(m, i) = t[colr_at + i];
  if (r < 26) m->magic = 0xAA;
  // Before revision 29 a user revision date equal to the revision date is treated as not set.
  if (r < 29 && SameDate(m->userrevised, m->revised)) m->userrevised = uDate{};
  // Colours are stored from revision 30. Below it, the second byte read by revisions 26 to 29 is
  // magic, at index 1, and this loop leaves it alone.
  if (r < 30)
    for (int i = 2; i < 8; ++i) *DefColrField(m, i) = 0xFF;
  // The file keeps the status ahead of the author and xvxpath last, which differs from the order
  // of the presence words. This sequence has to follow the file.
  if (!in.Text(pres[0], m->project) || !in.Text(pres[1], m->descr) || !in.Text(pres[2], m->scope) ||
      !in.Text(pres[3], m->source) || !in.Text(pres[4], m->viewpoint) ||
      !in.Text(pres[5], m->purpose) || !in.Status(pres[9], m->status) ||
      !in.Text(pres[6], m->author) || !in.Text(pres[7], m->note) || !in.Text(pres[8], m->xvxpath))
    return false;
  if (r >= 25)
    for (int i = 0; i < 32; ++i)
      if (!in.Text(catnames[i], m->udpcat_names[i])) return false;

  // The page-defaults record.
  const int psize = r < 12 ? 33 : r < 15 ? 35 : r < 20 ? 40 : r < 28 ? 58 : 62;
  const BYTE* p = in.Take(psize);
  if (!p) return false;
  bool strs[4] = {};  // initials, actprefix, timeunits, currency
  for (int i = 0; i < 4; ++i) strs[i] = U16At(p, 2 * i) != 0;
  const int ntpids = r < 12 ? 11 : r < 28 ? 12 : 14;
  for (int i = 0; i < ntpids; ++i) *TpidField(m, i) = I16At(p, 8 + 2 * i);
  if (r < 12) m->rpt_fnt = 2;
  // The two diagram fonts are stored from revision 28; older models start with the side label and
  // bdu fonts. The copy needs the loop above to have filled those.
  if (r < 28) m->dgrt_fnt = m->bds_fnt, m->dgrn_fnt = m->bdu_fnt;
  static const int kSketch[8] = {209, 129, 0, 88, 1040, 790, 1040, 638};
  if (r >= 20) {
    const int at = r < 28 ? 0x20 : 0x24;
    for (int i = 0; i < 8; ++i) *SketchField(m, i) = I16At(p, at + 2 * i);
  } else {
    for (int i = 0; i < 8; ++i) *SketchField(m, i) = kSketch[i];
    m->idefkit = m->ideftitle = 1;
  }
  if (r >= 28) {
    for (int i = 0; i < 10; ++i) *FlagField(m, i) = p[0x34 + i];
  } else if (r >= 20) {
    for (int i = 0; i < 7; ++i) *FlagField(m, i) = p[0x30 + i];
    // In these revisions the two IDEF flags do not follow the seven others directly: byte 0x37
    // lies between and is passed over.
    m->idefkit = p[0x38], m->ideftitle = p[0x39];
  } else if (r >= 15) {
    for (int i = 0; i < 7; ++i) *FlagField(m, i) = p[0x20 + i];
  } else {
    const int at = r >= 12 ? 0x20 : 0x1E;
    for (int i = 0; i < 3; ++i) *FlagField(m, i) = p[at + i];
  }
  // Only three flags were stored before revision 15. The other four get values here, the arrow
  // names from the program settings.
  if (r < 15) {
    m->showarrnames = static_cast<BYTE>(Settings().ShowArrowNames);
    m->showactnums = 1;
    m->showactcosts = 0;
    m->showtunnel = 1;
  }
  if (r < 28) m->icombreak = Settings().ICOMBreak;
  // The sets are as wide as udpcatslots, which read_early_model_from sets to 32 before the header
  // is read.
  for (int i = 0; i < 4; ++i) m->catsets[i] = BitsOfWord(catwords[i], m->udpcatslots);
  // The prefix comes before the initials in the file, although its presence word is the second.
  // The stored length of the currency is kept for Currency, which has to know how long the record
  // was.
  if (!in.Text(strs[1], m->actprefix) || !in.Text(strs[0], m->initials) ||
      !in.Text(strs[2], m->timeunits) || !in.Text(strs[3], m->currency, &w.currency_count))
    return false;
  return true;
}

// Offsets of the header of revisions 40 to 52 by layout 40-41, 42-43, 44-45,
// 46, 47-50, 51-52.
int Header40Layout(short r) {
  if (r <= 41) return 0;
  if (r <= 43) return 1;
  if (r <= 45) return 2;
  if (r == 46) return 3;
  if (r <= 50) return 4;
  return 5;
}
constexpr int kH40Size[6] = {382, 386, 390, 406, 418, 578};

// From revision 40 the whole header is one fixed record, and its texts follow together. All
// numbers are therefore set and checked before the first text is read.
bool Header40(EarlyIn& in, sModel* m, EarlyWords& w) {
  const short r = in.revision();
  const int l = Header40Layout(r);
  const BYTE* b = in.Take(kH40Size[l]);
  if (!b) return false;
  const bool late = l == 5;
  // In layout 5 the first 0xA0 bytes are passed over, so the leading fields have moved by that
  // much.
  const int base = late ? 0xA0 : 0;  // the bit-set words
  DWORD catwords[4];
  for (int i = 0; i < 4; ++i) catwords[i] = U32At(b, base + 4 * i);
  const int dates = late ? 0xB0 : 0x10;
  m->created = pm::procdata::UnpackDate(U32At(b, dates));
  m->revised = pm::procdata::UnpackDate(U32At(b, dates + 4));
  m->userrevised = pm::procdata::UnpackDate(U32At(b, dates + 8));
  w.name = U32At(b, late ? 0xF0 : 0x50) != 0;
  bool texts[14];
  for (int i = 0; i < 14; ++i) texts[i] = U32At(b, (late ? 0xF8 : 0x58) + 4 * i) != 0;
  bool catnames[32];
  for (int i = 0; i < 32; ++i) catnames[i] = U32At(b, (late ? 0x130 : 0x90) + 4 * i) != 0;
  int* const counts10[10] = {&m->nextuow, &m->nextdstore, &m->nextext, &m->nextnum,
                             &m->nassocs, &m->assocslots, &m->ncruds,  &m->crudslots,
                             &m->nirun,   &m->irunslots};
  int* const tables14[14] = {&m->nacts,     &m->actslots,     &m->nicoms, &m->icomslots,
                             &m->ndgrs,     &m->dgrslots,     &m->nfonts, &m->fontslots,
                             &m->ncostctrs, &m->costctrslots, &m->nents,  &m->entslots,
                             &m->natts,     &m->attslots};
  int flags_at, defcolr_at, sketch_at, udf_at, tables_at, mflags_at;
  if (late) {
    for (int i = 0; i < 10; ++i) *counts10[i] = I32At(b, 0x1B0 + 4 * i);
    mflags_at = 0x1D8, tables_at = 0x1DA, udf_at = 0x1F6, sketch_at = 0x218, defcolr_at = 0x22A;
    flags_at = 0x232;
  } else {
    if (l >= 3) m->nextuow = I32At(b, 0x110);
    if (l == 4)
      for (int i = 0; i < 3; ++i) *counts10[1 + i] = I32At(b, 0x114 + 4 * i);
    // Up to revision 45 the six association, CRUD and IRUN numbers are 16-bit words, and from
    // revision 46 they take 32 bits. This is one cause of the later offsets moving between
    // layouts.
    if (l <= 2)
      for (int i = 0; i < 6; ++i) *counts10[4 + i] = U16At(b, 0x126 + 2 * i);
    else
      for (int i = 0; i < 6; ++i) *counts10[4 + i] = I32At(b, (l == 3 ? 0x114 : 0x120) + 4 * i);
    static const int kMflags[5] = {0x110, 0x110, 0x110, 0x12C, 0x138};
    static const int kTables[5] = {0x112, 0x112, 0x112, 0x12E, 0x13A};
    static const int kUdf[5] = {0x13A, 0x13A, 0x13A, 0x14A, 0x156};
    static const int kSketchAt[5] = {0x15A, 0x15A, 0x15C, 0x16C, 0x178};
    static const int kDefcolr[5] = {0x16C, 0x16C, 0x16E, 0x17E, 0x18A};
    static const int kFlags[5] = {0x174, 0x174, 0x176, 0x186, 0x192};
    mflags_at = kMflags[l], tables_at = kTables[l], udf_at = kUdf[l], sketch_at = kSketchAt[l];
    defcolr_at = kDefcolr[l], flags_at = kFlags[l];
  }
  m->mflags = static_cast<DWORD>(U16At(b, mflags_at)) & ~kModelChanged;
  for (int i = 0; i < 10; ++i) *tables14[i] = I16At(b, tables_at + 2 * i);
  // The entity and attribute counts follow the cost centres except in the
  // three-table layouts, where they sit after the association counts.
  const int ent_at = late ? tables_at + 20 : (l <= 2 ? 0x132 : l == 3 ? 0x142 : 0x14E);
  // In the last layout these counts continue the run: 10 words from 0x1DA end at 0x1EE, four more
  // end at 0x1F6, where the UDP counts begin.
  for (int i = 0; i < 4; ++i) *tables14[10 + i] = I16At(b, ent_at + 2 * i);
  m->nudfs = I16At(b, udf_at), m->udfslots = I16At(b, udf_at + 2);
  for (int i = 0; i < 14; ++i) *TpidField(m, i) = I16At(b, udf_at + 4 + 2 * i);
  // From revision 44 this extra font word follows the 14 others, which is why the sketch words
  // move from 0x15A to 0x15C there. Older files get the font built in Fonts.
  if (l >= 2) m->bds90_fnt = I16At(b, udf_at + 32);
  for (int i = 0; i < 8; ++i) *SketchField(m, i) = I16At(b, sketch_at + 2 * i);
  m->npal = I16At(b, sketch_at + 16);
  for (int i = 0; i < 8; ++i) *DefColrField(m, i) = b[defcolr_at + i];
  for (int i = 0; i < 10; ++i) *FlagField(m, i) = b[flags_at + i];
  // Revisions 40 to 43 end with ten flags. From 44 on the decimal places, the method and oprref
  // follow, and Decode supplies the last two for the older files.
  if (l <= 1) {
    m->costdps = m->freqdps = m->durdps = 2;
  } else {
    for (int i = 0; i < 3; ++i) *FlagField(m, 10 + i) = b[flags_at + 10 + i];
    m->meth = b[flags_at + 14];
    m->oprref = b[flags_at + 15];
  }
  m->lngdate = 0;
  TakeDisplaySettings(m);
  if (!CountsOk(in, m)) return false;
  if (!in.Text(w.name, m->name)) return false;
  // name, str_a, project ... status, initials, actprefix, timeunits, currency
  for (int i = 0; i < 14; ++i) {
    // The status goes through its own reader, and the currency also reports its stored length. The
    // file holds the 14 texts in the order of TextField.
    const bool ok = i == 9    ? in.Status(texts[i], *TextField(m, i))
                    : i == 13 ? in.Text(texts[i], *TextField(m, i), &w.currency_count)
                              : in.Text(texts[i], *TextField(m, i));
    if (!ok) return false;
  }
  for (int i = 0; i < 32; ++i)
    if (!in.Text(catnames[i], m->udpcat_names[i])) return false;
  for (int i = 0; i < 4; ++i) m->catsets[i] = BitsOfWord(catwords[i], m->udpcatslots);
  return true;
}

// The currency record: placement byte, symbol from byte 1, name from 12.
bool Currency(EarlyIn& in, sModel* m, size_t stored) {
  const short r = in.revision();
  if (r < 43) {
    // Below revision 43 the stored text is the name alone. The placement and the symbol are not in
    // the file and come from the settings and the system's regional values, so the result can
    // differ between machines.
    const size_t len = m->currency ? std::strlen(m->currency) : 0;
    auto* c = static_cast<char*>(farzmalloc(static_cast<DWORD>(len + kCurrencyNameOffset + 1)));
    if (!c) return in.Fail();
    c[0] = static_cast<char>(GetSectionInt("currplace", g_intl.icurrency + 1));
    if (g_intl.scurrency) {
      // The symbol has bytes 1 to 11 of the head. At most 10 characters are copied, so that it
      // cannot run into the name at byte 12.
      const size_t n = strnlen(g_intl.scurrency, kCurrencyNameOffset - kCurrencySymbolOffset - 1);
      std::memcpy(c + kCurrencySymbolOffset, g_intl.scurrency, n);
    }
    if (len) std::memcpy(c + kCurrencyNameOffset, m->currency, len);
    farzfree(m->currency);
    m->currency = c;
    return true;
  }
  if (!m->currency) return true;
  // A record shorter than the head is widened to it: the model's readers
  // take the name from byte 12.
  if (stored < kCurrencyNameOffset + 1) {
    auto* c = static_cast<char*>(farzmalloc(kCurrencyNameOffset + 1));
    if (!c) return in.Fail();
    std::memcpy(c, m->currency, stored);
    farzfree(m->currency);
    m->currency = c;
  }
  // Within the 12 bytes of the head a character '5' is turned into a terminator: a '$' followed by
  // fives reads as the symbol "$". The name behind the head keeps its digits.
  for (size_t i = 0; i < kCurrencyNameOffset && i < stored; ++i)
    if (m->currency[i] == '5') m->currency[i] = '\0';
  return true;
}

// ---- UDP definitions and value lists -----------------------------------------

size_t MemoryValueSize(int type) {
  switch (type) {
    case 8:
    case 10:
      return sizeof(char*);
    case 11:
      return sizeof(uDate);
    case 12:
      return sizeof(double);
    case 13:
      return 1;
    default:
      return sizeof(LONG);
  }
}
// These sizes fix how far ValueList advances, so they must match the file and not the C++ types.
int StoredValueSize(int type) { return type == 12 ? 8 : type == 13 ? 1 : 4; }

// Sets the type, categories and format of one definition and keeps its presence words. The name
// and the values lie behind the whole table and are read later by read_udp_value_lists.
bool TakeUdf(sModel* m, int i, BYTE type, BYTE dps, DWORD catword, bool name, bool values,
             std::vector<UdfWords>& words, short r) {
  sUdf& u = m->udfs[i];
  u.type = type;
  // Types from 14 up in revisions 42 to 50 get no category set, so catbits can be null for a
  // definition in use.
  if (!(r >= 42 && r <= 50 && type >= 14)) u.catbits = BitsOfWord(catword, m->udpcatslots);
  if (r < 57) {
    // The format byte is cut to the bits its type has: a stored 0x12 becomes 2 for types 7 and 12
    // and 0 for types 6 and 11. Types outside these four always get 0.
    if (type == 6 || type == 11)
      dps &= 0x01;
    else if (type == 7 || type == 12)
      dps &= 0x0F;
    else
      dps = 0;
  }
  u.fmt = dps;
  words[static_cast<size_t>(i)] = UdfWords{name, values};
  return true;
}

// Reads a small head with count and capacity, then one value for each slot of the capacity, and
// for text lists the texts of the first count members.
bool ValueList(EarlyIn& in, sUdf& u) {
  const short r = in.revision();
  const int size = r < 40 ? 10 : r <= 50 ? 8 : 12;
  const BYTE* b = in.Take(size);
  if (!b) return false;
  const int count = r < 40 ? I16At(b, 6) : r <= 50 ? I16At(b, 4) : I16At(b, 8);
  const int capacity = r < 40 ? I16At(b, 8) : r <= 50 ? I16At(b, 6) : I16At(b, 10);
  const int type = u.type;
  // The capacity sizes two allocations, so it is held against the bytes left in the file first. A
  // count above it would run past the arrays.
  if (count < 0 || capacity < 0 || count > capacity || !in.Fits(capacity, 1)) return in.Fail();
  auto* l = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
  if (!l) return in.Fail();
  // The list is hung on the definition before it is filled, so that a failure further down leaves
  // it where freeing the model finds it.
  u.list = l;
  if (!Alloc(in, l->ids, capacity)) return false;
  if (capacity > 0) {
    l->vals = farzcalloc(static_cast<DWORD>(capacity), static_cast<DWORD>(MemoryValueSize(type)));
    if (!l->vals) return in.Fail();
  }
  l->n = capacity;
  if (r >= 51 && !in.Skip(std::int64_t{capacity} * 4)) return false;
  const bool texts = type == 8 || type == 10;
  // Below revision 40 a text list has no block of 4-byte values, only 16-bit presence words, which
  // are taken separately below. From 40 on the block itself holds the presences.
  const bool block = r >= 40 || type == 9 || type == 11 || type == 12 || type == 13;
  const BYTE* v = nullptr;
  if (block && !(v = in.Take(std::int64_t{capacity} * StoredValueSize(type)))) return false;
  if (!texts) {
    if (v) pm::procdata::StoredListValues(type, v, capacity, l->vals);
    // For values that are not texts, nstr is simply the number of members in use; the rest of the
    // capacity is converted as well.
    l->nstr = count;
    return true;
  }
  const BYTE* presences = v;
  if (r < 40 && !(presences = in.Take(std::int64_t{capacity} * 2))) return false;
  // The texts are owned by the first nstr values; nstr grows with each one
  // so that a failure frees what came in. A member without a text gets the
  // list's placeholder, as the current lists hold one for every member.
  l->nstr = 0;
  char** vals = static_cast<char**>(l->vals);
  for (int i = 0; i < count; ++i) {
    const bool present = r < 40 ? U16At(presences, 2 * i) != 0 : U32At(presences, 4 * i) != 0;
    if (!in.Text(present, vals[i])) return false;
    if (!vals[i]) {
      vals[i] = static_cast<char*>(farzmalloc(7));
      if (!vals[i]) return in.Fail();
      std::memcpy(vals[i], "<Null>", 7);
    }
    l->nstr = i + 1;
  }
  return true;
}

}  // namespace

// Returns 0 for success and 1 for failure. Both definition readers use it, each after its whole
// table, because names and lists follow in slot order. A slot of type 0 has neither and is passed
// over.
int read_udp_value_lists(EarlyIn& in, sModel* m, const std::vector<UdfWords>& words) {
  for (int i = 0; m->udfs && i < m->udfslots; ++i) {
    sUdf& u = m->udfs[i];
    if (!u.type) continue;
    const UdfWords& w = words[static_cast<size_t>(i)];
    if (!in.Text(w.name, u.name)) return 1;
    if (w.values && IsListType(u.type) && !ValueList(in, u)) return 1;
  }
  return 0;
}

namespace {

bool UdfDefinitions(EarlyIn& in, sModel* m) {
  const short r = in.revision();
  // These revisions know no user-defined properties. One zeroed definition, of type 0 and
  // therefore free, stands in for the table.
  if (r < 24) m->udfslots = 1;
  if (!Alloc(in, m->udfs, m->udfslots)) return false;
  // From revision 24 to 39 only the table is made here. Its records lie much further back in the
  // file, and UdpDataBelow40 fills them in.
  if (r < 40) return true;
  const int size = r <= 41 ? 13 : r <= 50 ? 14 : 18;
  if (!in.Fits(m->udfslots, size)) return false;
  std::vector<UdfWords> words(static_cast<size_t>(m->udfslots));
  for (int i = 0; i < m->udfslots; ++i) {
    const BYTE* b = in.Take(size);
    if (!b) return false;
    const int o = r >= 51 ? 4 : 0;
    const BYTE type = b[0xC + o];
    if (!type) continue;
    // The decimals are stored from revision 42. Before that, types 7 and 12 get two places and the
    // others none.
    BYTE dps = r <= 41 ? ((type == 7 || type == 12) ? 2 : 0) : b[0xD + o];
    TakeUdf(m, i, type, dps, U32At(b, o), U32At(b, 4 + o) != 0, U32At(b, 8 + o) != 0, words, r);
  }
  return read_udp_value_lists(in, m, words) == 0 || in.Fail();
}

// ---- Activities and arrows --------------------------------------------------

bool Notes(EarlyIn& in, bool present, sNotes*& notes) {
  if (!present) return true;
  // Before revision 46 the single presence word of the owner stands for one text, the note itself.
  // From 46 on it announces a record with five presence words of its own, which replace these
  // defaults.
  bool p[5] = {true, false, false, false, false};
  if (in.revision() >= 46) {
    const BYTE* b = in.Take(20);
    if (!b) return false;
    for (int i = 0; i < 5; ++i) p[i] = U32At(b, 4 * i) != 0;
  }
  notes = new_notes();
  if (!notes) return in.Fail();
  char** texts[5] = {&notes->note, &notes->objects, &notes->facts, &notes->descr,
                     &notes->constraints};
  for (int i = 0; i < 5; ++i)
    if (!in.Text(p[i], *texts[i])) return false;
  return true;
}

// The UDP values of an activity or arrow of revisions 40 and later.
bool Values(EarlyIn& in, const sModel* m, int count, sIudf*& udis, int& nudis) {
  if (count == 0) return true;
  const short r = in.revision();
  const int size = r <= 50 ? 10 : 18;
  if (count < 0 || !in.Fits(count, size)) return in.Fail();
  const BYTE* b = in.Take(std::int64_t{count} * size);
  if (!b || !Alloc(in, udis, count)) return false;
  // Set only after the array exists, so that a failure below leaves a count that matches the
  // memory.
  nudis = count;
  std::vector<DWORD> stored(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const BYTE* e = b + static_cast<ptrdiff_t>(i) * size;
    sIudf& u = udis[i];
    u.udf = I16At(e, r <= 50 ? 8 : 0x10);
    if (!Check(in, IndexOk(u.udf, m->udfslots))) return false;
    DWORD value = U32At(e, 0);
    int selidx = U16At(e, 4), selcnt = I16At(e, 6);
    const int type = UdfType(m, u.udf);
    // A list value of these revisions is the one selected member.
    if (IsListType(type)) selidx = static_cast<int>(value & 0xFFFF), selcnt = 1, value = 0;
    stored[static_cast<size_t>(i)] = value;
    if (IsListType(type)) {
      u.val.sel.one = static_cast<short>(selidx);
      u.val.sel.count = static_cast<short>(selcnt);
    } else if (!IsTextType(type)) {
      for (int k = 0; k < 4; ++k) u.val.raw[k] = e[k];
      u.val.raw[4] = e[4], u.val.raw[5] = e[5], u.val.raw[6] = e[6], u.val.raw[7] = e[7];
    }
  }
  for (int i = 0; i < count; ++i) {
    sIudf& u = udis[i];
    // A value without a definition has no known type and is not followed by a text.
    if (u.udf == -1) continue;
    if (IsTextType(UdfType(m, u.udf)) && !in.Text(stored[static_cast<size_t>(i)] != 0, u.val.text))
      return false;
  }
  return true;
}

// Keeps the presence words and counts of one activity between the two passes of Activities: the
// records come first, the texts after the last of them.
struct ActWords {
  bool name = false, astr1 = false, astr2 = false, notes = false, astr3 = false, status = false;
  int costcnt = 0, udpcnt = 0;
};

bool ActCosts(EarlyIn& in, sModel* m, sActiv& a, int count) {
  if (count == 0) return true;
  const int size = in.revision() < 51 ? 11 : 15;
  const BYTE* c = nullptr;
  if (count < 0 || !in.Fits(count, size) || !(c = in.Take(std::int64_t{count} * size)) ||
      !Alloc(in, a.costs, count))
    return in.Fail();
  a.ncosts = count;
  for (int k = 0; k < count; ++k) {
    const BYTE* e = c + static_cast<ptrdiff_t>(k) * size;
    sAcost& cost = a.costs[k];
    cost.cost = F64At(e, 0);
    // From revision 51 four bytes stand between the cost and its centre. The centre's index is
    // checked against the capacity from the header, as the cost centres themselves are read later.
    cost.ccent = I16At(e, size == 11 ? 8 : 0xC);
    cost.ovflags = e[size == 11 ? 0xA : 0xE];
    if (!Check(in, IndexOk(cost.ccent, m->costctrslots))) return false;
  }
  return true;
}

// Works in stages: the records, then the texts, costs and values of the slots in use, then the
// checks and repairs that need the full table. An index to another activity can be checked early
// because the capacity is known from the header.
bool Activities(EarlyIn& in, sModel* m) {
  const short r = in.revision();
  if (!Alloc(in, m->acts, m->actslots) || !Alloc(in, m->act_ids, m->actslots)) return false;
  std::vector<ActWords> words(static_cast<size_t>(m->actslots));
  // The kinds go into the records once every slot's texts are read: a
  // referent borrows its name, and a slot owns what it reads until then.
  std::vector<BYTE> kinds(static_cast<size_t>(m->actslots), 0);
  // Width 2 reads 16-bit words and any other width 32-bit ones. The order is that of the stored
  // words, with the status last.
  auto presences = [&](ActWords& w, const BYTE* b, int at, int width) {
    bool* p[6] = {&w.name, &w.astr1, &w.astr2, &w.notes, &w.astr3, &w.status};
    for (int k = 0; k < 6; ++k)
      *p[k] =
          (width == 2 ? U16At(b, at + 2 * k) : static_cast<int>(U32At(b, at + 4 * k) != 0)) != 0;
  };
  if (r < 30) {
    const int size = r < 24 ? 33 : 35;
    if (!in.Fits(m->actslots, size)) return false;
    for (int i = 0; i < m->actslots; ++i) {
      const BYTE* b = in.Take(size);
      sActiv& a = m->acts[i];
      a.aval0 = F64At(b, 0), a.aval1 = F64At(b, 8);
      presences(words[static_cast<size_t>(i)], b, 0x10, 2);
      a.orig = I16At(b, 0x1C), a.num = I16At(b, 0x1E);
      a.inuse = b[r < 24 ? 0x20 : 0x22];
    }
  } else if (r < 40) {
    // These revisions keep an activity in two tables, 22 bytes and then 16 bytes for each slot.
    // The check covers their sum of 38, so the takes in both loops stay within what is left.
    if (!in.Fits(m->actslots, 38)) return false;
    for (int i = 0; i < m->actslots; ++i) {
      const BYTE* b = in.Take(22);
      sActiv& a = m->acts[i];
      presences(words[static_cast<size_t>(i)], b, 0, 2);
      a.orig = I16At(b, 0xC), a.num = I16At(b, 0xE);
      std::memcpy(a.clr, b + 0x12, 3);
      a.inuse = b[0x15];
    }
    for (int i = 0; i < m->actslots; ++i) {
      const BYTE* b = in.Take(16);
      m->acts[i].aval0 = F64At(b, 0), m->acts[i].aval1 = F64At(b, 8);
    }
  } else {
    // From revision 51 a further table of 4 bytes for each slot follows the records. It is counted
    // in the check and skipped after the loop.
    if (!in.Fits(m->actslots, 64 + (r >= 51 ? 4 : 0))) return false;
    for (int i = 0; i < m->actslots; ++i) {
      const BYTE* b = in.Take(64);
      sActiv& a = m->acts[i];
      ActWords& w = words[static_cast<size_t>(i)];
      a.aval0 = F64At(b, 0), a.aval1 = F64At(b, 8);
      presences(w, b, 0x18, 4);
      a.orig = I16At(b, 0x30), a.num = I16At(b, 0x32);
      w.costcnt = I16At(b, 0x34), w.udpcnt = I16At(b, 0x36);
      if (r < 44) {
        std::memcpy(a.clr, b + 0x38, 3);
        a.inuse = b[0x3B];
      } else {
        a.xref = I16At(b, 0x38);
        std::memcpy(a.clr, b + 0x3A, 3);
        a.inuse = b[0x3D];
        kinds[static_cast<size_t>(i)] = b[0x3E];
      }
    }
    if (r >= 51 && !in.Skip(std::int64_t{m->actslots} * 4)) return false;
  }
  // Numbers are given out anew for these revisions, so the counters start from 1 before the loop.
  // The flag showactnums changes from 1 to 7 first and then gains 0x18 when prefixes are on, which
  // makes 0x1F.
  if (r < 50) {
    m->nextdstore = m->nextext = m->nextnum = 1;
    if (m->showactnums == 1) m->showactnums = 7;
    if (m->actprefixflg) m->showactnums |= 0x18;
  }
  int used = 0;
  for (int i = 0; i < m->actslots; ++i) {
    sActiv& a = m->acts[i];
    // Bits 0x80 and 0x20 do not count as use. A byte of 0x21 becomes 1, while 0x20 alone becomes 0
    // and the slot is passed over without reading texts for it.
    a.inuse = static_cast<BYTE>(a.inuse & ~0xA0);
    if (!a.inuse) continue;
    const ActWords& w = words[static_cast<size_t>(i)];
    if (r < 44) a.xref = -1;
    ++used;
    if (!Check(in, IndexOk(a.orig, m->actslots))) return false;
    // The file has the status ahead of the source, unlike the presence words. Costs and values
    // follow these texts from revision 40 on.
    if (!in.Text(w.name, a.name) || !in.Text(w.astr1, a.defn) || !in.Text(w.astr2, a.author) ||
        !Notes(in, w.notes, a.notes) || !in.Status(w.status, a.status) ||
        !in.Text(w.astr3, a.source))
      return false;
    // The second value did not exist before revision 14 and defaults to 1. In revisions 14 to 20 a
    // stored 0 is also taken as 1.
    if (r < 14) a.aval1 = 1.0;
    if (r >= 14 && r <= 20 && a.aval1 == 0.0) a.aval1 = 1.0;
    if (r < 30) a.clr[0] = a.clr[1] = a.clr[2] = 0xFF;
    if (r >= 40) {
      if (!ActCosts(in, m, a, w.costcnt) || !Values(in, m, w.udpcnt, a.udis, a.nudis)) return false;
    }
    const BYTE kind = kinds[static_cast<size_t>(i)];
    // Only an activity that repeats no other gets a number. Kind 1 counts with nextdstore, kinds 2
    // to 4 with nextext and 5 to 9 with nextnum, so each family runs 1, 2, 3 in slot order.
    if (r < 50 && kind != 0 && a.orig == -1) {
      if (kind == 1)
        a.num = m->nextdstore++;
      else if (kind <= 4)
        a.num = m->nextext++;
      else if (kind <= 9)
        a.num = m->nextnum++;
    }
    // An activity that names itself as its origin is one without an origin. Left alone, the index
    // would make a chain without an end.
    if (r < 51 && kind != 0 && a.orig == i) a.orig = -1;
  }
  for (int i = 0; i < m->actslots; ++i)
    if (m->acts[i].inuse) m->acts[i].kind = kinds[static_cast<size_t>(i)];
  // The repaired model follows chains of repeated activities: they must end.
  if (!pm::procdata::RepeatChainsEnd(*m)) return in.Fail();
  // Referents of entities: a kind-3 activity that refers to nothing is a
  // referent, and so is one whose parent is a referent.
  fix_ent_refs(m);
  // Kinds 2 and 3 name an arrow and an entity by xref.
  for (int i = 0; i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (!a.inuse) continue;
    if (a.kind == 2 && !Check(in, IndexOk(a.xref, m->icomslots))) return false;
    if (a.kind == 3 && !Check(in, IndexOk(a.xref, m->entslots))) return false;
  }
  // The counted number replaces the one from the header.
  m->nacts = used;
  if (r < 55) {
    m->nextnum = 1;
    const int n = m->nacts < m->actslots ? m->nacts : m->actslots;
    for (int i = 0; i < n; ++i) {
      sActiv& a = m->acts[i];
      // Only kinds above 4 that repeat no other activity are renumbered here. A repeated one is
      // left alone.
      if (a.kind <= 4 || a.orig != -1) continue;
      const int num = a.num;
      // A number below 1 is replaced at once and needs no search for duplicates.
      if (num < 1) {
        a.num = next_valid_junc_num(m);
        continue;
      }
      for (int j = i + 1; j < n; ++j)
        if (m->acts[j].num == num) m->acts[j].num = next_valid_junc_num(m);
    }
  }
  return true;
}

// Two passes as for the activities: fixed records for every slot, then the texts and values of the
// arrows in use.
bool Arrows(EarlyIn& in, sModel* m) {
  const short r = in.revision();
  const int size = r < 24 ? 13 : r < 30 ? 15 : r < 40 ? 17 : 32;
  // The 4 bytes for each slot that follow the table from revision 51 are counted too, so that the
  // takes in the loop and the skip behind it are covered by one check.
  if (!in.Fits(m->icomslots, size + (r >= 51 ? 4 : 0)) || !Alloc(in, m->icoms, m->icomslots) ||
      !Alloc(in, m->icom_ids, m->icomslots))
    return false;
  struct Words {
    bool p[5] = {};
    int udpcnt = 0;
  };
  std::vector<Words> words(static_cast<size_t>(m->icomslots));
  for (int i = 0; i < m->icomslots; ++i) {
    const BYTE* b = in.Take(size);
    sIcom& c = m->icoms[i];
    Words& w = words[static_cast<size_t>(i)];
    if (r < 40) {
      for (int k = 0; k < 5; ++k) w.p[k] = U16At(b, 2 * k) != 0;
      if (r >= 30) c.clr[0] = b[0xE], c.clr[1] = b[0xF];
      c.inuse = b[r < 24 ? 0xC : r < 30 ? 0xE : 0x10];
    } else {
      // The first four bytes of the later record are passed over, so the presences begin at 4.
      for (int k = 0; k < 5; ++k) w.p[k] = U32At(b, 4 + 4 * k) != 0;
      w.udpcnt = I16At(b, 0x1A);
      c.clr[0] = b[0x1C], c.clr[1] = b[0x1D];
      c.inuse = b[0x1E];
    }
  }
  if (r >= 51 && !in.Skip(std::int64_t{m->icomslots} * 4)) return false;
  int used = 0;
  for (int i = 0; i < m->icomslots; ++i) {
    sIcom& c = m->icoms[i];
    if (!c.inuse) continue;
    const Words& w = words[static_cast<size_t>(i)];
    if (r < 30) c.clr[0] = c.clr[1] = 0xFF;
    ++used;
    if (!in.Text(w.p[0], c.name) || !in.Text(w.p[1], c.defn) || !in.Text(w.p[2], c.author) ||
        !Notes(in, w.p[3], c.notes) || !in.Status(w.p[4], c.status))
      return false;
    // Below revision 40 the values of arrows are in a table of their own, which UdpDataBelow40
    // reads.
    if (r >= 40 && !Values(in, m, w.udpcnt, c.udis, c.nudis)) return false;
  }
  m->nicoms = used;
  return true;
}

// Revisions 0 to 3 have two tables with no place in the model, of 9 and 8 bytes a record; they are
// skipped to reach the cost records. From revision 40 the costs come with each activity.
bool ObsoleteAndCosts(EarlyIn& in, sModel* m, const EarlyWords& w) {
  const short r = in.revision();
  if (r < 4 && (!in.Fits(w.obsolete9, 9) || !in.Skip(std::int64_t{w.obsolete9} * 9) ||
                !in.Fits(w.obsolete8, 8) || !in.Skip(std::int64_t{w.obsolete8} * 8)))
    return false;
  if (r >= 40 || w.costrecs == 0) return true;
  const BYTE* t = nullptr;
  if (!in.Fits(w.costrecs, 13) || !(t = in.Take(std::int64_t{w.costrecs} * 13))) return false;
  for (int i = 0; i < w.costrecs; ++i) {
    const BYTE* e = t + static_cast<ptrdiff_t>(i) * 13;
    if (!e[0xC]) continue;
    const int act = I16At(e, 8), cc = I16At(e, 0xA);
    // A cost must name a real activity in use and a real cost centre, so -1 is refused here. The
    // activities must have been read already for this test to mean anything.
    if (!Check(in, act >= 0 && act < m->actslots && m->acts[act].inuse && cc >= 0 &&
                       cc < m->costctrslots))
      return false;
    set_actcost(m, act, cc, F64At(e, 0));
  }
  return true;
}

bool CostCentres(EarlyIn& in, sModel* m) {
  const short r = in.revision();
  const int size = r < 17 ? 3 : r < 40 ? 5 : r <= 50 ? 9 : 13;
  const BYTE* t = nullptr;
  if (!in.Fits(m->costctrslots, size) || !(t = in.Take(std::int64_t{m->costctrslots} * size)) ||
      !Alloc(in, m->costctrs, m->costctrslots))
    return false;
  auto name_of = [&](const BYTE* b) {
    return r < 40 ? U16At(b, 0) != 0 : U32At(b, r <= 50 ? 0 : 4) != 0;
  };
  auto str_of = [&](const BYTE* b) {
    return r < 17 ? false : r < 40 ? U16At(b, 2) != 0 : U32At(b, r <= 50 ? 4 : 8) != 0;
  };
  // Below revision 27 the file has texts for the whole capacity, later only for the centres in
  // use. Reading the wrong number would shift the data model behind them.
  const int strings = r < 27 ? m->costctrslots : m->ncostctrs;
  for (int i = 0; i < strings; ++i) {
    const BYTE* b = t + static_cast<ptrdiff_t>(i) * size;
    sCcent& c = m->costctrs[i];
    // Marked in use while it reads: the model frees what a slot in use owns.
    c.inuse = 1;
    if (!in.Text(name_of(b), c.name) || !in.Text(str_of(b), c.defn)) return false;
  }
  // A centre is in use by its position alone: the first ncostctrs slots are, the rest are not.
  // This also takes back the marks set while reading.
  for (int i = 0; i < m->costctrslots; ++i) m->costctrs[i].inuse = i < m->ncostctrs ? 1 : 0;
  // Centres without a name are dropped from the end only. With names A, none, B, none the count
  // falls from 4 to 3; the gap in the middle stays, so the indexes stored with the costs still
  // fit.
  while (m->ncostctrs > 0 && !m->costctrs[m->ncostctrs - 1].name) {
    m->costctrs[m->ncostctrs - 1].inuse = 0;
    --m->ncostctrs;
  }
  // A free slot owns nothing: the model frees only the cost centres in use.
  for (int i = 0; i < m->costctrslots; ++i) {
    sCcent& c = m->costctrs[i];
    if (c.inuse) continue;
    farzfree(c.name);
    farzfree(c.defn);
    c = sCcent{};
  }
  return true;
}

// Reads entities, attributes and then the three usage tables. The order matters beyond the file
// layout: attributes are checked against the entities, and the usage rows against both.
bool DataModel(EarlyIn& in, sModel* m) {
  const short r = in.revision();
  if (r < 21) {
    // Files before revision 21 have no data model. Each table gets one record marked free, so the
    // tables exist with a capacity of 1 and a count of 0.
    m->entslots = m->attslots = m->assocslots = m->crudslots = m->irunslots = 1;
    m->nents = m->natts = m->nassocs = m->ncruds = m->nirun = 0;
    if (!Alloc(in, m->ents, 1) || !Alloc(in, m->atts, 1) || !Alloc(in, m->assocs, 1) ||
        !Alloc(in, m->cruds, 1) || !Alloc(in, m->iruns, 1) || !Alloc(in, m->att_ids, 1) ||
        !Alloc(in, m->assoc_ids, 1) || !Alloc(in, m->crud_ids, 1) || !Alloc(in, m->irun_ids, 1))
      return false;
    m->ents[0].tvsrc = -1;
    m->assocs[0].icom = m->cruds[0].icom = m->iruns[0].icom = kFreeDataUsageSlot;
    return true;
  }
  // Entities; revisions 21 and 22 without a table get one empty record.
  const bool placeholder = r < 23 && m->entslots < 1;
  if (placeholder) m->entslots = 1;
  const int esize = r < 33 ? 11 : r < 40 ? 13 : 32;
  const BYTE* t = nullptr;
  if (!Alloc(in, m->ents, m->entslots)) return false;
  struct Words {
    bool name = false, str = false;
  };
  std::vector<Words> ew(static_cast<size_t>(m->entslots));
  // Set for every slot, free ones included, since the zeroed memory would otherwise leave 0 here.
  for (int i = 0; i < m->entslots; ++i) m->ents[i].tvsrc = -1;
  if (!placeholder) {
    if (!in.Fits(m->entslots, esize) || !(t = in.Take(std::int64_t{m->entslots} * esize)))
      return false;
    for (int i = 0; i < m->entslots; ++i) {
      const BYTE* b = t + static_cast<ptrdiff_t>(i) * esize;
      sEnt& e = m->ents[i];
      const int st_at = r < 33 ? 0xA : r < 40 ? 0xC : r <= 50 ? 0x10 : 0x14;
      const BYTE st = b[st_at];
      // Taken when in use at all; kept only with the in-use bit.
      if (!(st & kEntityInUse)) continue;
      const DWORD id = U32At(b, r <= 50 ? 0 : 4);
      // The two top bits of the stored number are flags: 0xC0000005 sets both xvonly and
      // generated. The id still receives the whole number.
      e.xvonly = (id & 0x80000000u) ? 1 : 0;
      e.generated = (id & 0x40000000u) ? 1 : 0;
      e.eflags = st;
      e.tvid = NumberId(id);
      Words& w = ew[static_cast<size_t>(i)];
      if (r < 40) {
        w.name = U16At(b, 4) != 0;
        w.str = r >= 33 && U16At(b, 6) != 0;
      } else {
        w.name = U32At(b, r <= 50 ? 4 : 8) != 0;
        w.str = U32At(b, r <= 50 ? 8 : 0xC) != 0;
      }
    }
    if (r >= 51 && !in.Skip(std::int64_t{m->entslots} * 4)) return false;
  }
  int kept = 0;
  for (int i = 0; i < m->entslots; ++i) {
    sEnt& e = m->ents[i];
    if (!(e.eflags & kEntityInUse)) continue;
    ++kept;
    const Words& w = ew[static_cast<size_t>(i)];
    // The definition of an entity is stored from revision 33 on; before that its presence is false
    // and the field stays null.
    if (!in.Text(w.name, e.name) || !in.Text(r >= 33 && w.str, e.defn)) return false;
  }
  m->nents = kept;
  // Attributes.
  const int asize = r < 33 ? 17 : r < 40 ? 19 : 32;
  if (!in.Fits(m->attslots, asize) || !(t = in.Take(std::int64_t{m->attslots} * asize)) ||
      !Alloc(in, m->atts, m->attslots) || !Alloc(in, m->att_ids, m->attslots))
    return false;
  std::vector<bool> ap(static_cast<size_t>(m->attslots) * 3);
  for (int i = 0; i < m->attslots; ++i) {
    const BYTE* b = t + static_cast<ptrdiff_t>(i) * asize;
    int name_at, ent_at, st_at, width;
    if (r < 33)
      name_at = 8, ent_at = 0xC, st_at = 0x10, width = 2;
    else if (r < 40)
      name_at = 8, ent_at = 0xE, st_at = 0x12, width = 2;
    else if (r == 40)
      name_at = 8, ent_at = 0x14, st_at = 0x18, width = 4;
    else
      name_at = 0xC, ent_at = 0x18, st_at = 0x1C, width = 4;
    const BYTE st = b[st_at];
    if (!(st & kEntityInUse)) continue;
    sEA& a = m->atts[i];
    const DWORD first = U32At(b, 0), id = U32At(b, 4);
    // For an attribute the top bit counts in either of its two numbers, while generated is read
    // from the second alone.
    a.xvonly = ((first | id) & 0x80000000u) ? 1 : 0;
    a.generated = (id & 0x40000000u) ? 1 : 0;
    a.tvid = NumberId(id);
    a.ent = I16At(b, ent_at);
    a.eflags = st;
    for (int k = 0; k < 3; ++k) {
      const bool p = width == 2 ? U16At(b, name_at + 2 * k) != 0 : U32At(b, name_at + 4 * k) != 0;
      // Three flags for each attribute lie side by side: for slot 4 they are 12 to 14. The third
      // text, the definition, exists from revision 33 on.
      ap[static_cast<size_t>(i) * 3 + k] = p && (k < 2 || r >= 33);
    }
  }
  if (r >= 51 && !in.Skip(std::int64_t{m->attslots} * 4)) return false;
  int akept = 0;
  for (int i = 0; i < m->attslots; ++i) {
    sEA& a = m->atts[i];
    if (!(a.eflags & kEntityInUse)) continue;
    const size_t k = static_cast<size_t>(i) * 3;
    if (!in.Text(ap[k], a.parentname) || !in.Text(ap[k + 1], a.name) || !in.Text(ap[k + 2], a.defn))
      return false;
    // An attribute that belongs to no entity is dropped, but only after its texts were read,
    // because they are in the file either way. Its strings and id are freed here, since the reset
    // clears the last pointers to them.
    if (a.ent == -1) {
      for (char* s : {a.parentname, a.name, a.defn}) farzfree(s);
      delete a.tvid;
      a = sEA{};
      continue;
    }
    if (!Check(in, a.ent >= 0 && a.ent < m->entslots)) return false;
    ++akept;
  }
  m->natts = akept;
  // Associations, CRUD and IRUN entries.
  auto table = [&](auto*& rows, PtUCObjectId**& ids, int& slots, bool assoc, int key3_slots) {
    const bool one = r < 23 && slots < 1;
    if (one) slots = 1;
    // Association rows below revision 40 hold three 16-bit words; the other rows end with a 32-bit
    // number.
    const int size = (assoc && r < 40) ? 6 : 8;
    // The records must be there before anything is allocated for them.
    if (!one && !in.Fits(slots, size)) return false;
    if (!Alloc(in, rows, slots) || !Alloc(in, ids, slots)) return false;
    if (one) {
      rows[0].icom = kFreeDataUsageSlot;
      return true;
    }
    const BYTE* u = nullptr;
    if (!(u = in.Take(std::int64_t{slots} * size))) return false;
    for (int i = 0; i < slots; ++i) {
      const BYTE* b = u + static_cast<ptrdiff_t>(i) * size;
      auto& row = rows[i];
      row.icom = I16At(b, 0);
      if constexpr (std::is_same_v<std::decay_t<decltype(row)>, sAssoc>) {
        row.ent = I16At(b, 2);
        row.att = size == 6 ? I16At(b, 4) : I32At(b, 4);
      } else {
        row.act = I16At(b, 2);
        row.key3 = I32At(b, 4);
      }
    }
    if (r >= 51 && !in.Skip(std::int64_t{slots} * 4)) return false;
    for (int i = 0; i < slots; ++i) {
      auto& row = rows[i];
      // The other fields of a free row may hold anything, so they are neither checked nor
      // reported.
      if (row.icom == kFreeDataUsageSlot) continue;
      bool ok = IndexOk(row.icom, m->icomslots);
      if constexpr (std::is_same_v<std::decay_t<decltype(row)>, sAssoc>)
        ok = ok && IndexOk(row.ent, m->entslots) && IndexOk(row.att, m->attslots);
      else
        ok = ok && IndexOk(row.act, m->actslots) && IndexOk(row.key3, key3_slots);
      if (!Check(in, ok)) return false;
    }
    return true;
  };
  if (!table(m->assocs, m->assoc_ids, m->assocslots, true, 0)) return false;
  // First occurrences of each arrow and entity pair.
  for (int i = 0; i < m->assocslots; ++i) {
    sAssoc& a = m->assocs[i];
    if (a.icom == kFreeDataUsageSlot) continue;
    bool earlier = false;
    for (int j = 0; j < i && !earlier; ++j) {
      const sAssoc& e = m->assocs[j];
      earlier =
          e.icom != kFreeDataUsageSlot && e.icom == a.icom && e.ent == a.ent && (e.aflags & 1);
    }
    // For rows (2,5), (2,5), (3,5), given as arrow and entity, the first and third get the flag.
    // The inner loop can look for the flag because the first row of each pair always carries it.
    if (i == 0 || !earlier) a.aflags = 1;
  }
  if (m->nassocs > m->assocslots) m->nassocs = m->assocslots;
  if (!table(m->cruds, m->crud_ids, m->crudslots, false, m->entslots) ||
      !table(m->iruns, m->irun_ids, m->irunslots, false, m->attslots))
    return false;
  if (m->ncruds > m->crudslots) m->ncruds = m->crudslots;
  if (m->nirun > m->irunslots) m->nirun = m->irunslots;
  return true;
}

// Up to eight records of fixed size may follow the data model in revisions 23 to 31. The model has
// no use for them; they are skipped to reach the UDP data.
bool Extensions(EarlyIn& in, const EarlyWords& w) {
  const short r = in.revision();
  if (r < 23 || r > 31) return true;
  static const int kSizes[8] = {5, 2, 2, 2, 2, 17, 31, 15};
  for (int i = 0; i < 8; ++i)
    if (w.ext[i] && !in.Skip(kSizes[i])) return false;
  return true;
}

// Fills in the definitions that UdfDefinitions only allocated, reads their lists and then hands
// the values to activities and arrows. Those tables must be complete by then, because a value
// finds its owner by index.
bool UdpDataBelow40(EarlyIn& in, sModel* m, const EarlyWords& w) {
  if (in.revision() >= 40) return true;
  // An obsolete string list: read and dropped; a list cut short ends it.
  if (w.strlist > 0) {
    if (in.Left() < std::int64_t{w.strlist} * 2) {
      in.Skip(in.Left());
    } else {
      const BYTE* p = in.Take(std::int64_t{w.strlist} * 2);
      for (int i = 0; i < w.strlist; ++i) {
        char* s = nullptr;
        // Each string has to be read to move past it and is freed at once.
        if (!in.Text(U16At(p, 2 * i) != 0, s)) return false;
        farzfree(s);
      }
    }
  }
  if (!in.Fits(m->udfslots, 9)) return false;
  std::vector<UdfWords> words(static_cast<size_t>(m->udfslots));
  for (int i = 0; i < m->udfslots; ++i) {
    const BYTE* b = in.Take(9);
    const BYTE type = b[8];
    if (!type) continue;
    TakeUdf(m, i, type, (type == 7 || type == 12) ? 2 : 0, U32At(b, 0), U16At(b, 4) != 0,
            U16At(b, 6) != 0, words, in.revision());
  }
  if (read_udp_value_lists(in, m, words) != 0) return in.Fail();
  auto values = [&](int count, bool present, bool activity) {
    if (count == 0) return true;
    const BYTE* t = nullptr;
    if (!in.Fits(count, 12) || !(t = in.Take(std::int64_t{count} * 12))) return false;
    // The records were taken above, so the position is right even when the header says that the
    // values are not there.
    if (!present) return true;
    for (int i = 0; i < count; ++i) {
      const BYTE* e = t + static_cast<ptrdiff_t>(i) * 12;
      sIudf v{};
      v.udf = I16At(e, 8);
      const int owner = I16At(e, 0xA);
      // A value with definition -1 or one beyond the table is passed over, while an index below -1
      // fails in the check that follows.
      if (v.udf == -1 || v.udf >= m->udfslots) continue;
      if (!Check(in, v.udf >= 0 && owner >= 0 && owner < (activity ? m->actslots : m->icomslots)))
        return false;
      const int type = UdfType(m, v.udf);
      if (IsTextType(type)) {
        // Read even if the owner turns out to be a free slot, because the text is in the file and
        // the next one follows it.
        if (!in.Text(U32At(e, 0) != 0, v.val.text)) return false;
      } else if (IsListType(type)) {
        v.val.sel.one = static_cast<short>(U32At(e, 0) & 0xFFFF);
        v.val.sel.count = 1;
      } else {
        std::memcpy(v.val.raw, e, 4);
      }
      const bool owner_used = activity ? m->acts[owner].inuse != 0 : m->icoms[owner].inuse != 0;
      if (m->nudfs != 0 && owner_used) {
        if (activity)
          add_audf(m, owner, &v, 1);
        else
          add_iudf(m, owner, &v, 1);
      } else if (IsTextType(type)) {
        // Nobody takes the value when its owner is free or the model has no definitions, so its
        // text is freed here.
        farzfree(v.val.text);
      }
    }
    return true;
  };
  return values(w.actudp, w.actudp_present, true) && values(w.icomudp, w.icomudp_present, false);
}

// The palette is kept twice: all colours in palPalEntry, and a system palette made from the first
// 256 of them.
bool Palette(EarlyIn& in, sModel* m) {
  const short r = in.revision();
  // Before revision 30 the file has no palette. The 16 colours listed below are used, and the file
  // position does not move.
  if (r < 30) m->npal = 16;
  const int n = m->npal;
  m->pal = static_cast<sColr*>(farzcalloc(1, sizeof(sColr)));
  if (!m->pal) return in.Fail();
  sColr* p = m->pal;
  if (!Alloc(in, p->palPalEntry, n) || !Alloc(in, p->ids, n)) return false;
  p->palVersion = kPaletteVersion;
  p->palNumEntries = static_cast<WORD>(n);
  if (r < 30) {
    static const BYTE kColours[16][3] = {
        {255, 0, 0},     {0, 255, 0},     {0, 0, 255},     {0, 255, 255},
        {255, 0, 255},   {255, 255, 0},   {255, 255, 255}, {0, 0, 0},
        {255, 160, 160}, {37, 192, 37},   {160, 160, 255}, {33, 171, 171},
        {255, 160, 255}, {240, 240, 180}, {128, 128, 128}, {192, 192, 192}};
    for (int i = 0; i < 16; ++i) {
      const DWORD pe = mk_pe(kColours[i][0], kColours[i][1], kColours[i][2]);
      // The packed colour is taken apart from the lowest byte up into red, green, blue and flags.
      p->palPalEntry[i] = {static_cast<BYTE>(pe & 0xFF), static_cast<BYTE>((pe >> 8) & 0xFF),
                           static_cast<BYTE>((pe >> 16) & 0xFF), static_cast<BYTE>(pe >> 24)};
    }
  } else {
    // The colours lie inside a larger record from revision 31 on. In revisions 31 to 50 six bytes
    // lead and four trail, so 16 colours take 74 bytes; from 51 on 14 lead and four trail.
    const int at = r == 30 ? 0 : r <= 50 ? 6 : 14;
    const int extra = r == 30 ? 0 : r <= 50 ? 10 : 18;
    const BYTE* b = nullptr;
    if (!in.Fits(n, 4) || !(b = in.Take(std::int64_t{n} * 4 + extra))) return false;
    for (int i = 0; i < n; ++i) {
      const BYTE* e = b + at + 4 * i;
      p->palPalEntry[i] = {e[0], e[1], e[2], static_cast<BYTE>(r == 30 ? 0 : e[3])};
    }
    if (r >= 51 && !in.Skip(std::int64_t{n} * 4)) return false;
  }
  LOGPALETTE lp{};
  lp.palVersion = kPaletteVersion;
  // The system palette is limited to 256 entries, although the model may hold more colours.
  const int shown = n < 256 ? n : 256;
  lp.palNumEntries = static_cast<WORD>(shown);
  for (int i = 0; i < shown; ++i) {
    const sPalEntry& e = p->palPalEntry[i];
    lp.palPalEntry[i] = {e.peRed, e.peGreen, e.peBlue, e.peFlags};
  }
  p->hpal = CreatePalette(&lp);
  if (p->hpal) SetPaletteEntries(p->hpal, 0, static_cast<UINT>(shown), lp.palPalEntry);
  return true;
}

bool Fonts(EarlyIn& in, sModel* m) {
  const short r = in.revision();
  // Room is added for fonts the file lacks: one if the table is full below revision 13, and one
  // below revision 44 for the rotated label font. The free slot that is looked for further down
  // depends on this.
  int extra = (r < 13 && m->fontslots == m->nfonts) ? 1 : 0;
  if (r < 44) ++extra;
  const int size = r < 51 ? 55 : 59;
  const int o = r < 51 ? 0 : 4;
  const BYTE* t = nullptr;
  if (!in.Fits(m->fontslots, size) || !(t = in.Take(std::int64_t{m->fontslots} * size)) ||
      !Alloc(in, m->fonts, m->fontslots + extra))
    return false;
  // Tells whether the stored font had a handle. The added slots stay false, which makes them free
  // in the loop below.
  std::vector<bool> handle(static_cast<size_t>(m->fontslots + extra), false);
  for (int i = 0; i < m->fontslots; ++i) {
    const BYTE* b = t + static_cast<ptrdiff_t>(i) * size;
    sTparms& f = m->fonts[i];
    LOGFONT& lf = f.logfont;
    handle[static_cast<size_t>(i)] = U16At(b, o) != 0;
    LONG* const longs[] = {&lf.lfHeight, &lf.lfWidth, &lf.lfEscapement, &lf.lfOrientation,
                           &lf.lfWeight};
    for (int k = 0; k < 5; ++k) *longs[k] = I16At(b, o + 2 + 2 * k);
    BYTE* const bytes[] = {&lf.lfItalic,  &lf.lfUnderline,     &lf.lfStrikeOut,
                           &lf.lfCharSet, &lf.lfOutPrecision,  &lf.lfClipPrecision,
                           &lf.lfQuality, &lf.lfPitchAndFamily};
    for (int k = 0; k < 8; ++k) *bytes[k] = b[o + 0xC + k];
    const BYTE* face = b + o + 0x14;
    // The stored name may fill its field without a terminator, so it is cut to one character less
    // than the field and closed explicitly.
    size_t len = strnlen(reinterpret_cast<const char*>(face), LF_FACESIZE);
    if (len >= LF_FACESIZE) len = LF_FACESIZE - 1;
    std::memcpy(lf.lfFaceName, face, len);
    lf.lfFaceName[len] = '\0';
    f.ptsize = I16At(b, o + 0x34);
    f.inuse = b[o + 0x36];
  }
  m->fontslots += extra;
  if (r < 13) ++m->nfonts, extra = 1;
  int first_free = -1;
  for (int i = 0; i < m->fontslots; ++i) {
    sTparms& f = m->fonts[i];
    LOGFONT& lf = f.logfont;
    if (!f.inuse || !handle[static_cast<size_t>(i)]) {
      if (first_free < 0) first_free = i;
      continue;
    }
    const size_t len = std::strlen(lf.lfFaceName);
    // A quote left at the end of a face name is removed before the font is made: "Arial'" becomes
    // "Arial".
    if (r < 56 && len > 0 && lf.lfFaceName[len - 1] == '\'') lf.lfFaceName[len - 1] = '\0';
    // A positive height in a LOGFONT means the cell, a negative one the characters. The sign is
    // turned and the point size computed again: 13 becomes -13, and 72 * -13 / 96 rounds to -10,
    // which gives a ptsize of 100.
    if (r < 57 && lf.lfHeight > 0) {
      lf.lfHeight = -lf.lfHeight;
      f.ptsize = -MulDivRound(72, lf.lfHeight, 96) * 10;
    }
    // Made only after the name and height were corrected. A stored handle value means nothing in
    // this process and is never used as one.
    f.font = CreateFontIndirect(&lf);
  }
  if (m->nfonts > m->fontslots) return in.Fail();
  // The font numbers the model names must be fonts of the table.
  for (int i = 3; i < 14; ++i)
    if (!Check(in, IndexOk(*TpidField(m, i), m->fontslots))) return false;
  if (r < 44) {
    // A rotated copy of the font of a side label, the default font since.
    const int src = m->bds_fnt;
    // Here the label font must really exist, so -1 is refused although the check above lets it
    // pass.
    if (!Check(in, first_free >= 0 && src >= 0 && src < m->fontslots)) return false;
    m->bds90_fnt = first_free;
    sTparms& f = m->fonts[first_free];
    f = m->fonts[src];
    // The copy brought along the handle and qnid of the source. Both are cleared so that two slots
    // do not hold the same object, and a new font is made below.
    f.font = nullptr;
    f.qnid = nullptr;
    f.inuse = 1;
    // LOGFONT counts angles in tenths of a degree, so 900 stands the text upright.
    f.logfont.lfEscapement = f.logfont.lfOrientation = 900;
    f.font = CreateFontIndirect(&f.logfont);
    ++m->nfonts;
  } else if (!Check(in, IndexOk(m->bds90_fnt, m->fontslots))) {
    return false;
  }
  if (extra) m->rpt_fnt = ini_to_font(m, "rpttpid", g_fc8);
  return true;
}

}  // namespace

// ---- The whole read ---------------------------------------------------------

namespace {

// Reads one file from header to diagrams and then repairs the model. Every part stops the read on
// failure and leaves what it has in the model.
bool Decode(EarlyIn& in, sModel* m, int* busy) {
  const short r = in.revision();
  EarlyWords w;
  if (!(r < 40 ? HeaderBelow40(in, m, w) : Header40(in, m, w))) return false;
  // These defaults follow the header because they override what it may have left for revisions
  // that do not store the fields.
  if (r < 47) m->nextdstore = m->nextext = m->nextnum = 1;
  if (r < 46) m->nextuow = 1;
  if (r < 44) m->meth = 0, m->oprref = 1, m->bds90_fnt = 0;
  for (BYTE& c : m->clrx) c = 0xFF;
  m->tvsrctype = 0;
  m->role_dict = new CRDRoleDictionary();
  if (!Currency(in, m, w.currency_count)) return false;
  // Only a year above 0 is passed to fix_year, so a date that was never set stays that way.
  for (uDate* d : {&m->created, &m->userrevised, &m->revised})
    if (static_cast<short>(d->year) > 0)
      d->year = static_cast<WORD>(fix_year(static_cast<short>(d->year)));
  if (!UdfDefinitions(in, m)) return false;
  const bool acts = Activities(in, m);
  // The chain stops at the first section that fails. The order is that of the file, and later
  // sections use earlier tables: the costs need the activities, the UDP data both activities and
  // arrows.
  const bool sections = acts && Arrows(in, m) && ObsoleteAndCosts(in, m, w) && CostCentres(in, m) &&
                        DataModel(in, m) && Extensions(in, w) && UdpDataBelow40(in, m, w) &&
                        Palette(in, m) && Fonts(in, m);
  // Also on failure: activities that stand for an arrow or an entity own no
  // name, and the model would not free one left with them.
  if (acts) borrow_referent_names(m);
  if (!sections) return false;
  if (read_early_diagrams(in, m) != 0) return false;
  return RepairEarlyModel(m, busy, r);
}

}  // namespace

// Both reading paths end here. The repairs run in a fixed order, with the diagram repairs between
// the library's conversion and its post-load step, and a step that reports failure stops the rest.
bool RepairEarlyModel(sModel* m, int* busy, short r) {
  // Without a diagram there is no context diagram to open: the model is
  // refused before any repair, as the main program's reader refuses it.
  bool diagram = false;
  for (int i = 0; m->dgrs && i < m->dgrslots && !diagram; ++i) diagram = m->dgrs[i].inuse != 0;
  if (!diagram) return false;
  if (repair_converted_model(m, busy, r) != 1) return false;
  repair_early_diagrams(m, r);
  if (post_load_model4(m) != 1) return false;
  finish_converted_model(m, busy, r);
  return true;
}

// Returns 1 for success and 0 for failure. The defaults are set first so that the readers can
// override them, and the 32 category slots must exist before a header reads names and sets into
// them.
int read_early_model_from(EarlyIn& in, sModel* m, int* busy) {
  if (!in.ok()) return 0;
  m->rval = 2.0;
  m->pgflags = 12;
  m->pgflags4 = 12;
  m->pgshow = 1;
  std::memset(m->dgrcnt_a, 0, sizeof m->dgrcnt_a);
  std::memset(m->dgrcnt_b, 0, sizeof m->dgrcnt_b);
  m->udpcatslots = 32;
  if (!Alloc(in, m->udpcat_ids, 32) || !Alloc(in, m->udpcat_names, 32)) return 0;
  return Decode(in, m, busy) ? 1 : 0;
}

}  // namespace pm::fileupgrade

using namespace pm::fileupgrade;

// Returns 1 for success and 0 otherwise, and never frees the model. The file stays open except
// when the user cancels the paragraph question.
int read_early_model(HANDLE* file, sModel* model, short revision) {
  if (!file || *file == INVALID_HANDLE_VALUE || !model) return 0;
  if (revision < 0 || revision > kLastEarlyRevision) return 0;
  // The paragraph conversion mode: asked below revision 52 unless the
  // user's choice is remembered; 2 while a later file is read.
  short remembered = g_to_para_flg;
  if (revision < 52) {
    // Values of 4 and above carry a remembered choice, so a run over many files asks once.
    if (g_to_para_flg < 4) {
      int choice = g_to_para_flg;
      int remember = 0;
      g_helpid = pm::uiresources::kHelpParagraphTextConversion;
      // Without a dialog hook the answer counts as OK and the current mode is kept as the choice.
      const int answer = pm::fileupgrade::hooks().paragraph
                             ? pm::fileupgrade::hooks().paragraph(g_to_para_flg, &choice, &remember)
                             : IDOK;
      g_helpid = pm::uiresources::kHelpNone;
      if (answer != IDOK) {
        CloseHandle(*file);
        *file = INVALID_HANDLE_VALUE;
        AfxMessageBox(LoadMsgStr(pm::uiresources::kStrParagraphConversionCancelledModel),
                      MB_OK | MB_ICONEXCLAMATION);
        return 0;
      }
      if (choice < 0 || choice > 2) choice = 0;
      // A choice of 1 with the remember box set is stored as 5, and without it as 1, which lets
      // the next file ask again.
      g_to_para_flg = static_cast<short>(choice + (remember ? 4 : 0));
      remembered = g_to_para_flg;
    }
  } else {
    g_to_para_flg = 2;
  }
  set_decurse();
  int busy = 1;
  int result = 0;
  if (revision <= pm::fileupgrade::kLastOwnRevision) {
    EarlyIn in(*file, revision);
    result = read_early_model_from(in, model, &busy);
  } else {
    // Revisions 53 to 62 through the library's decoder of these revisions,
    // the one the main program reads them with; the repairs are this
    // program's.
    result = pm::procdata::DecodeOldModelFile(*file, model, revision) &&
             pm::fileupgrade::RepairEarlyModel(model, &busy, revision);
  }
  // Undoes the 2 set for later revisions, whether or not the read succeeded. After a question it
  // puts back the mode just chosen, so a remembered choice lasts.
  g_to_para_flg = remembered;
  return result;
}
