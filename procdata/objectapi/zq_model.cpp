/*
 * Reads, checks and writes the properties of a model, of the defaults for new models and of the
 * application, all addressed by numeric id. ModelField turns an id into a Field with the kind of
 * storage, the accepted values and the address inside an sModel, and the checking, reading and
 * writing functions each switch on that one description. Commits write records one by one, with
 * the currency block rebuilt last because three properties share it. ZQModel adds a map from
 * identifiers to objects and tables that turn record indexes into object references. While it has
 * no sModel, it answers from the new model defaults.
 */
#include "procdata/objectapi/zq_model.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/basicutil/status_strings.h"
#include "base/basicutil/string_functions.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_vocabulary.h"

namespace {

// The count given out with either array, and the most entries a write will copy.
constexpr int kModelSlotCount = 12;
// The most bytes copied from a currency symbol: one of 12 characters loses its last two.
constexpr std::size_t kCurrencySymbolRoom = 10;
// The model's default note text.

// How a model property is stored in the sModel.
enum class Store {
  kNone,
  kText,
  // A text that must be freed and resolved through the status functions instead of being handled
  // as plain text.
  kStatus,
  kByte,        // DT_Byte
  kByteAsLong,  // a byte field read and written as DT_long
  kLong,
  kOptionBit,     // a bit of the option word
  kNumberingBit,  // a bit of the numbering display byte
  kDate,
  kPoint,
  kDouble,
  // One of three parts packed into a single block, which can only be replaced as a whole.
  kCurrency,
  kSlotArray,  // the two 12-entry arrays
  kStrings,
  // The low and high stamps are the two 16-bit halves of ver.
  kStampLow,
  kStampHigh,
  // An index in the model, but an object reference in the property; the same goes for colours.
  kFont,
  kColor,
};

// The accepted values of a property.
enum class Rule {
  kAny,
  kNotNull,
  kByteRange,
  kLongRange,
  kNotNegative,
  kZeroOnly,
  kDate,
  kDrawStyle,
  kFontRef,
  kColorRef
};

// Only the pointer that suits the store is set and the rest stay null, so switch on store before
// following one. The pointers lead into the sModel given to ModelField and are good no longer than
// it is.
struct Field {
  Store store = Store::kNone;
  Rule rule = Rule::kAny;
  LONG lo = 0, hi = 0;
  char** text = nullptr;
  BYTE* byte = nullptr;
  int* number = nullptr;
  int* y = nullptr;  // a point's second coordinate
  uDate* date = nullptr;
  DWORD mask = 0;
};

// Filled by position: text is the fifth member, so the members of Field up to it cannot be
// reordered without changing this line.
Field TextField(char** f) { return {Store::kText, Rule::kAny, 0, 0, f}; }
Field ByteField(BYTE* b, LONG lo, LONG hi) {
  Field f{Store::kByte, Rule::kByteRange, lo, hi};
  f.byte = b;
  return f;
}
Field AnyByte(BYTE* b) {
  Field f{Store::kByte, Rule::kAny};
  f.byte = b;
  return f;
}
// The limits matter for kLongRange only; the other rules ignore them.
Field LongField(int* n, Rule rule, LONG lo = 0, LONG hi = 0) {
  Field f{Store::kLong, rule, lo, hi};
  f.number = n;
  return f;
}
// Carries no address, because the store alone tells which word or byte of the model holds the bit.
Field Bit(Store store, DWORD mask) {
  Field f{store, Rule::kAny};
  f.mask = mask;
  return f;
}
Field DateField(uDate* d) {
  Field f{Store::kDate, Rule::kDate};
  f.date = d;
  return f;
}
Field PointField(int* x, int* y) {
  Field f{Store::kPoint, Rule::kAny};
  f.number = x;
  f.y = y;
  return f;
}
Field FontField(int* n) {
  Field f{Store::kFont, Rule::kFontRef};
  f.number = n;
  return f;
}
Field ColorField(BYTE* b) {
  Field f{Store::kColor, Rule::kColorRef};
  f.byte = b;
  return f;
}

// Where the property id lives in the model (Store::kNone for any other id).
Field ModelField(sModel* m, LONG id) {
  switch (id) {
    case 147: {
      // Differs from the other texts in refusing null, so a model cannot be left without a name.
      Field f = TextField(&m->name);
      f.rule = Rule::kNotNull;
      return f;
    }
    case 914:
      return TextField(&m->project);
    case 796:
      return TextField(&m->author);
    case 797:
      return TextField(&m->initials);
    case 915:
      return TextField(&m->purpose);
    case 970:
      return TextField(&m->viewpoint);
    case 840:
      return TextField(&m->descr);
    case 924:
      return TextField(&m->scope);
    case 943:
      return TextField(&m->source);
    case 912:
      return TextField(&m->actprefix);
    case 958:
      return TextField(&m->timeunits);
    case 866:
      return TextField(&m->filename);
    case 894:
      return TextField(&m->note);
    case ZQProperty::kDefaultNoteString:
      return TextField(&m->defnote);
    case 810:
      return TextField(&m->xvxpath);
    case 947: {
      Field f = TextField(&m->status);
      // Same kind of field as the other texts, but the store is switched so that the status
      // functions manage its memory.
      f.store = Store::kStatus;
      return f;
    }
    case 957:
      return ByteField(&m->timeframe, 0, 1);
    case 1198:
      return ByteField(&m->enforcerules, 0, 1);
    case 930:
      return ByteField(&m->actprefixflg, 0, 1);
    case 933:
      return ByteField(&m->diaprefixflg, 0, 1);
    case 932:
      return ByteField(&m->showarrnames, 0, 1);
    case 934:
      return ByteField(&m->icomflg, 0, 1);
    case 1184:
      return ByteField(&m->dispcolors, 0, 1);
    case 928:
      return ByteField(&m->showactcosts, 0, 1);
    case 939:
      return ByteField(&m->showtunnel, 0, 1);
    case 1185:
      return ByteField(&m->boxshadows, 0, 1);
    case 1186:
      return ByteField(&m->ping, 0, 1);
    case 1187:
      return ByteField(&m->squiggles, 0, 1);
    case 1194:
      return ByteField(&m->hiblock, 0, 1);
    case 880:
      return ByteField(&m->lngdate, 0, 1);
    case 1188:
      return ByteField(&m->movable, 0, 1);
    case 1189:
      return ByteField(&m->growable, 0, 1);
    case 1191:
      return ByteField(&m->autoadj, 0, 1);
    case 1197:
      return ByteField(&m->sortarrows, 0, 1);
    case 931:
      return ByteField(&m->icombreak, 0, 2);
    case 936:
      return ByteField(&m->idefkit, 0, 2);
    case 938:
      return ByteField(&m->ideftitle, 0, 2);
    case 882:
      return ByteField(&m->meth, 0, 2);
    case 1227:
      return ByteField(&m->pgshow, 0, 2);
    case 1275:
      return ByteField(&m->tvsrctype, 0, 2);
    case 1305:
    case 1306:
    case 1307:
    case 1308:
    case 1309:
    case 1310:
      // The six ids run without a gap, so the offset is the array index: 1305 gives entry 0 and
      // 1310 gives entry 5.
      return ByteField(&m->hdrfoot[id - 1305], 0, 14);
    case 824:
      return AnyByte(&m->costdps);
    case 869:
      return AnyByte(&m->freqdps);
    case 855:
      return AnyByte(&m->durdps);
    case 918:
      return AnyByte(&m->magic);
    case 1226: {
      Field f = AnyByte(&m->pgflags);
      f.rule = Rule::kDrawStyle;
      return f;
    }
    case 1271: {
      Field f = AnyByte(&m->pgflags4);
      f.rule = Rule::kDrawStyle;
      return f;
    }
    case 902:
    case 1190: {
      // Stored in a byte but exchanged as a long. Both store and rule are replaced, so that the
      // check looks at the member the caller fills.
      Field f = ByteField(id == 902 ? &m->oprref : &m->acttextinbox, 0, 2);
      f.store = Store::kByteAsLong;
      f.rule = Rule::kLongRange;
      return f;
    }
    case 787:
      return LongField(&m->actnumconv, Rule::kLongRange, 0, 2);
    case 843:
      return LongField(&m->dianumconv, Rule::kLongRange, 0, 1);
    case 1192:
      return LongField(&m->llcorner, Rule::kLongRange, 0, 2);
    case 886:
      return LongField(&m->nextdstore, Rule::kNotNegative);
    case 887:
      return LongField(&m->nextext, Rule::kNotNegative);
    case 885:
      return LongField(&m->nextuow, Rule::kNotNegative);
    case 888:
      return LongField(&m->nextnum, Rule::kNotNegative);
    case 922:
      // The property exists, but 0 is the one value it accepts.
      return LongField(&m->ctxno, Rule::kZeroOnly);
    case 890:
      return Bit(Store::kOptionBit, kModelRenumberActs);
    case 889:
      return Bit(Store::kOptionBit, kModelNoArrowMerge);
    case 891:
      return Bit(Store::kOptionBit, kModelNoDataStoreMerge);
    case 892:
      return Bit(Store::kOptionBit, kModelNoExternalMerge);
    case 1205:
      return Bit(Store::kOptionBit, kModelMergeControl);
    case 1206:
      return Bit(Store::kOptionBit, kModelMergeMaster);
    case 1207:
      return Bit(Store::kOptionBit, kModelMergeSub);
    case 929:
      // The five display bits run from 0x01 to 0x10 and share showactnums, so writing one must
      // keep the other four.
      return Bit(Store::kNumberingBit, 0x01);
    case 973:
      return Bit(Store::kNumberingBit, 0x02);
    case 974:
      return Bit(Store::kNumberingBit, 0x04);
    case 975:
      return Bit(Store::kNumberingBit, 0x08);
    case 976:
      return Bit(Store::kNumberingBit, 0x10);
    case 827:
      return DateField(&m->created);
    case 966:
      return DateField(&m->userrevised);
    case 949:
      return DateField(&m->revised);
    case 846:
      return PointField(&m->skwdt, &m->skhgt);
    case 903:
      return PointField(&m->skoffx, &m->skoffy);
    case 786:
      return PointField(&m->aawdt, &m->aahgt);
    case 1249:
      // No address is needed: the reader and the writer go straight to rval for this store.
      return Field{Store::kDouble};
    case ZQProperty::kCostUnit:
    case ZQProperty::kCurrencySymbol:
      // Without an address, since the currency block may not exist. The reader tells the parts
      // apart by id.
      return Field{Store::kCurrency};
    case ZQProperty::kCurrencyPlacement:
      // The model accepts 0 to 4 here; the new model defaults narrow this to 0 to 3.
      return Field{Store::kCurrency, Rule::kLongRange, 0, 4};
    case 1246: {
      Field f{Store::kSlotArray};
      f.number = m->dgrcnt_a;
      return f;
    }
    case 1247: {
      Field f{Store::kSlotArray};
      f.number = m->dgrcnt_b;
      return f;
    }
    case 1258:
      return Field{Store::kStrings};
    case 1196:
      return Field{Store::kStampLow, Rule::kNotNegative};
    case 1314:
      return Field{Store::kStampHigh, Rule::kNotNegative};
    case 820:
      return FontField(&m->cda_fnt);
    case 821:
      return FontField(&m->cdi_fnt);
    case 831:
      return FontField(&m->dda_fnt);
    case 832:
      return FontField(&m->ddi_fnt);
    case 804:
      return FontField(&m->bds_fnt);
    case 805:
      return FontField(&m->bdu_fnt);
    case 845:
      return FontField(&m->dgrn_fnt);
    case 841:
      return FontField(&m->dgrt_fnt);
    case 893:
      return FontField(&m->nt_fnt);
    case 952:
      return FontField(&m->tb_fnt);
    case 917:
      return FontField(&m->rpt_fnt);
    case 803:
      return FontField(&m->bds90_fnt);
    case 1260:
      return FontField(&m->sw_fnt);
    case 807:
      return ColorField(&m->actclr[1]);
    case 954:
      return ColorField(&m->actclr[0]);
    case 844:
      return ColorField(&m->actclr[2]);
    case 793:
      return ColorField(&m->icomclr[0]);
    case 791:
      return ColorField(&m->icomclr[1]);
    case 951:
      return ColorField(&m->txtclr);
    case 1221:
      return ColorField(&m->clrx[0]);
    case 1261:
      return ColorField(&m->clrx[1]);
    case 1262:
      return ColorField(&m->clrx[2]);
    default:
      // The default Field has Store::kNone, which the check and the reader answer with 0 and the
      // writer ignores.
      return Field{};
  }
}

// The accepted values of a model property; 0 for ids the model does not have.
int ModelValueIsValid(LONG id, const uProp& v) {
  // An empty model gives ModelField something to point into. Only the rule and limits are used
  // afterwards, so the check needs no real model and also serves the new model defaults.
  sModel scratch{};
  const Field f = ModelField(&scratch, id);
  if (f.store == Store::kNone) return 0;
  switch (f.rule) {
    case Rule::kAny:
      return 1;
    case Rule::kNotNull:
      return v.pszVal != nullptr;
    case Rule::kByteRange:
      return IsByteInRange(v, static_cast<BYTE>(f.lo), static_cast<BYTE>(f.hi));
    case Rule::kLongRange:
      return IsLongInRange(v, f.lo, f.hi);
    case Rule::kNotNegative:
      return v.lVal >= 0;
    case Rule::kZeroOnly:
      return v.lVal == 0;
    case Rule::kDate:
      return IsDateOrNoDate(v);
    case Rule::kDrawStyle:
      return IsDrawStyleByte(v);
    case Rule::kFontRef:
      return IsNullOrFontRef(v);
    case Rule::kColorRef:
      return IsNullOrColorRef(v);
  }
  return 0;
}

// Reads a model property as it stands in the model; zqModel translates font
// and color references (null: none are read). 1 with the value, else 0.
int ReadModelProperty(sModel* m, ZQModel* zqModel, LONG id, uProp& v) {
  // Cleared first, so a currency text without a block comes back as null instead of whatever the
  // caller had in v.
  v = ZQNullValue();
  const Field f = ModelField(m, id);
  switch (f.store) {
    case Store::kNone:
      return 0;
    case Store::kText:
    case Store::kStatus:
      // Hands out the model's own string, not a copy, so it is good only until that text is
      // replaced.
      v.pszVal = *f.text;
      return 1;
    case Store::kByte:
      v.byVal = *f.byte;
      return 1;
    case Store::kByteAsLong:
      v.lVal = *f.byte;
      return 1;
    case Store::kLong:
      v.lVal = *f.number;
      return 1;
    case Store::kOptionBit:
      // Gives the masked bit and not 1, so test the result against zero. In the numbering byte,
      // 0x1F read for id 976 yields 0x10.
      v.bVal = static_cast<BOOL>(m->mflags & f.mask);
      return 1;
    case Store::kNumberingBit:
      v.bVal = static_cast<BOOL>(m->showactnums & f.mask);
      return 1;
    case Store::kDate:
      v.date = ZQPackDate(f.date->year, f.date->month, f.date->day);
      return 1;
    case Store::kPoint:
      v.pt = {*f.number, *f.y};
      return 1;
    case Store::kDouble:
      v.dVal = m->rval;
      return 1;
    case Store::kCurrency:
      // The placement is the first byte of the block. A model without a block reads as placement 0
      // and null texts, and the read still succeeds.
      if (id == ZQProperty::kCurrencyPlacement)
        v.lVal = m->currency ? static_cast<BYTE>(m->currency[0]) : 0;
      else if (m->currency)
        v.pszVal = m->currency +
                   (id == ZQProperty::kCostUnit ? kCurrencyNameOffset : kCurrencySymbolOffset);
      return 1;
    case Store::kSlotArray:
      // The value points into the model's array itself, so a later write to the model shows
      // through it.
      v.longs = {kModelSlotCount, f.number};
      return 1;
    case Store::kStrings:
      v.strs = {m->nstrtab, m->strtab};
      return 1;
    case Store::kStampLow:
      // A ver of 0x00020005 reads as 5 here and as 2 through the high stamp.
      v.lVal = static_cast<LONG>(m->ver & 0xFFFFu);
      return 1;
    case Store::kStampHigh:
      v.lVal = static_cast<LONG>((m->ver >> 16) & 0xFFFFu);
      return 1;
    case Store::kFont:
      // The index tables belong to ZQModel, so the new model defaults, which pass null, get no
      // font or colour from here.
      return zqModel ? zqModel->TransFontRef(*f.number, v) : 0;
    case Store::kColor:
      return zqModel ? zqModel->TransColorRef(*f.byte, v) : 0;
  }
  return 0;
}

void FreeModelStatus(char* status);
char* ResolveModelStatus(char* status);

// Writes one record into the model; the record gives up what the model
// takes. The currency parts are left to RebuildCurrency.
void WriteModelProperty(sModel* m, sProp& record) {
  const Field f = ModelField(m, record.id);
  uProp& v = record.value;
  switch (f.store) {
    case Store::kNone:
    // Nothing is written for a single part; the caller collects all three and rebuilds the block
    // once.
    case Store::kCurrency:
      return;
    case Store::kText:
      // The model name is written only when there is one.
      if (record.id == ZQProperty::kName && !v.pszVal) return;
      CommitTextProp(record, f.text);
      return;
    case Store::kStatus:
      // The record may carry the very pointer the model holds; freeing it then would leave the
      // status dangling.
      if (m->status != v.pszVal) FreeModelStatus(m->status);
      m->status = v.pszVal;
      // The model has taken the text over, so the record is emptied and no longer counts as
      // pending.
      v = ZQNullValue();
      record.state = PROP_LOADED;
      // Resolving may return a different pointer, so the result is stored back.
      if (m->status) m->status = ResolveModelStatus(m->status);
      return;
    case Store::kByte:
      *f.byte = v.byVal;
      return;
    case Store::kByteAsLong:
      *f.byte = static_cast<BYTE>(v.lVal);
      return;
    case Store::kLong:
      *f.number = v.lVal;
      return;
    case Store::kOptionBit:
      // Any nonzero value sets the bit, so a masked value that was read can be written back
      // unchanged.
      m->mflags = v.bVal ? (m->mflags | f.mask) : (m->mflags & ~f.mask);
      return;
    case Store::kNumberingBit:
      m->showactnums =
          static_cast<BYTE>(v.bVal ? (m->showactnums | f.mask) : (m->showactnums & ~f.mask));
      return;
    case Store::kDate:
      *f.date = {ZQDateYear(v.date), ZQDateMonth(v.date), ZQDateDay(v.date)};
      return;
    case Store::kPoint:
      *f.number = v.pt.x;
      *f.y = v.pt.y;
      return;
    case Store::kDouble:
      m->rval = v.dVal;
      return;
    // A count of 20 copies 12 entries and a negative count copies none. Entries beyond a short
    // count keep their old values, and a value that points at the model's own array needs no copy.
    case Store::kSlotArray:
      // The model's array is written from the start; at most 12 entries.
      if (v.longs.items && f.number != v.longs.items)
        std::memmove(f.number, v.longs.items,
                     static_cast<std::size_t>(std::clamp<LONG>(v.longs.count, 0, kModelSlotCount)) *
                         sizeof(LONG));
      return;
    case Store::kStrings:
      // A record that hands back the model's own table must not have it freed first. Otherwise the
      // old strings go one by one and then the table that lists them, for which nstrtab must still
      // be the old count.
      if (m->strtab != v.strs.items) {
        for (int i = 0; m->strtab && i < m->nstrtab; ++i) farzfree(m->strtab[i]);
        farzfree(m->strtab);
      }
      m->strtab = v.strs.items;
      // Keeps count and table in step: a null table or a negative count is stored as 0 entries.
      m->nstrtab = v.strs.items ? std::max<LONG>(v.strs.count, 0) : 0;
      v = ZQNullValue();
      record.state = PROP_LOADED;
      return;
    case Store::kStampLow:
      // Replaces the low half only: 0x00020005 written with 7 becomes 0x00020007.
      m->ver = (m->ver & 0xFFFF0000u) | (static_cast<DWORD>(v.lVal) & 0xFFFFu);
      return;
    case Store::kStampHigh:
      // Replaces the high half only: 0x00020005 written with 3 becomes 0x00030005.
      m->ver = (m->ver & 0xFFFFu) | ((static_cast<DWORD>(v.lVal) & 0xFFFFu) << 16);
      return;
    case Store::kFont:
      // A null font leaves the index as it is, unlike a null colour, which is stored as 255.
      if (v.pRef) *f.number = v.pRef->GetKey();
      return;
    case Store::kColor:
      *f.byte = v.pRef ? static_cast<BYTE>(v.pRef->GetKey()) : 255;
      return;
  }
}

// Rebuilds the currency record from the three parts: the pending value of
// each, or the model's current one. 0 when the new block cannot be made (the
// model keeps its record).
int RebuildCurrency(sModel* m, const sProp* pending[3]) {
  uProp parts[3];
  const LONG ids[3] = {ZQProperty::kCostUnit, ZQProperty::kCurrencySymbol,
                       ZQProperty::kCurrencyPlacement};
  for (int i = 0; i < 3; ++i) {
    // A part that is not being written, or was removed, is carried over from the model's present
    // block. No ZQModel is needed for that, because none of the three is a reference.
    if (pending[i] && pending[i]->state != PROP_REMOVED)
      parts[i] = pending[i]->value;
    else
      ReadModelProperty(m, nullptr, ids[i], parts[i]);
  }
  // A missing text becomes an empty one, so the length and copy calls below never see null.
  const char* unit = parts[0].pszVal ? parts[0].pszVal : "";
  const char* symbol = parts[1].pszVal ? parts[1].pszVal : "";
  const std::size_t unitLength = std::strlen(unit);
  // The name sits behind a part of fixed size, so the block grows with it: a three-letter unit
  // asks for 17 bytes.
  auto* block = static_cast<char*>(farzmalloc(static_cast<DWORD>(unitLength + 14)));
  if (!block) return 0;
  block[0] = static_cast<char>(static_cast<BYTE>(parts[2].lVal));
  std::memcpy(block + kCurrencySymbolOffset, symbol,
              std::min(std::strlen(symbol), kCurrencySymbolRoom));
  std::memcpy(block + kCurrencyNameOffset, unit, unitLength);
  // Has to wait until both texts are copied, since unit and symbol may point into this old block.
  farzfree(m->currency);
  m->currency = block;
  return 1;
}

// Writes the records of the given states into the model, the currency
// record last.
void WriteModelRecords(sModel* m, ZQBase& object, bool everyState) {
  const sProp* pending[3] = {};
  // Writing is not read-only for the object: text, status and string table records hand their
  // memory to the model.
  sProp* records = const_cast<sProp*>(object.GetPropRecords());
  for (SHORT i = 0; records && i < object.GetPropAlloc(); ++i) {
    sProp& r = records[i];
    // With everyState even loaded and removed records are written, as the new model defaults ask
    // for; a model commit writes only added and changed ones.
    const bool write =
        everyState ? r.state != PROP_FREE : (r.state == PROP_ADDED || r.state == PROP_CHANGED);
    if (!write) continue;
    // Remembers the records of the three parts. The loop must finish before the block is built, or
    // a part that comes later would be missed.
    if (r.id == ZQProperty::kCostUnit) pending[0] = &r;
    if (r.id == ZQProperty::kCurrencySymbol) pending[1] = &r;
    if (r.id == ZQProperty::kCurrencyPlacement) pending[2] = &r;
    WriteModelProperty(m, r);
  }
  // One rebuild covers any mix of the three, so changing unit and symbol together does not make
  // two blocks.
  if (pending[0] || pending[1] || pending[2]) RebuildCurrency(m, pending);
}

// Trial division up to the square root: for 97 the last divisor tried is 9, because 10 * 10 is
// already above it.
bool IsPrime(std::size_t n) {
  if (n < 2) return false;
  for (std::size_t d = 2; d * d <= n; ++d)
    if (n % d == 0) return false;
  return true;
}

// Counts up to the next prime, so 1000 gives 1009, while 0 and 1 both give 2.
std::size_t PrimeNotBelow(std::size_t n) {
  while (!IsPrime(n)) ++n;
  return n;
}

// Relies on the list types being numbered from kTextList upwards; a plain type added above it
// would be taken for a list.
bool IsListType(BYTE type) { return type >= XVUdpDataType::kTextList; }

void FreeModelStatus(char* status) { ZQFreeStatus(status); }
char* ResolveModelStatus(char* status) { return ZQResolveStatus(status); }

}  // namespace

// Status fields are freed and resolved through the registered status texts.
void ZQFreeStatus(char* status) {
  // Freeing and resolving choose by the same test, so a text goes back to the side that resolved
  // it as long as g_pStatusObject does not change in between.
  if (g_pStatusObject)
    g_pStatusObject->FreeStatus(status);
  else
    qn_free_status(status);
}
char* ZQResolveStatus(char* status) {
  return g_pStatusObject ? g_pStatusObject->ResolveStatus(status) : qn_resolve_status(status);
}

// ----------------------------------------------------------------- ZQModel

ZQModel::ZQModel(sModel* model) : ZQBase(nullptr, -1, nullptr), m_pModel(model) {
  // The base starts with key -1, and 0 marks a model that has a record. IdSlot looks at this, so
  // it must be set before GetZQID is called below.
  if (model) m_lKey = 0;
  m_originMap.max_load_factor(1.0f);
  // Makes room for the expected objects plus a fifth, to avoid growing while they register: 1000
  // expected objects ask for 1201 buckets, and a model without a record asks for 1009.
  m_originMap.rehash(
      PrimeNotBelow(model ? static_cast<std::size_t>(SizeOriginIdMap()) * 6 / 5 : 1000));
  VARIANT scratch;
  VariantInit(&scratch);
  // Called for its side effect of setting m_pOriginId. Without an identifier, AddOriginId would
  // leave the model out of the map.
  GetZQID(scratch);
  VariantClear(&scratch);
  AddOriginId(this);
  m_pUnitTag = new (std::nothrow) PtUCObjectId();
  DestroyChildren();
  m_dwFlags = 5;
}

ZQModel::~ZQModel() {
  // The map and the index tables only point at objects. They are emptied before the children are
  // destroyed, so no lookup can reach an object that is already gone.
  m_originMap.clear();
  delete m_pUnitTag;
  m_pUnitTag = nullptr;
  for (auto& table : m_tables) table.clear();
  DestroyChildren();
  // A model object without model owns its identifier: no record takes it.
  if (!m_pModel) delete m_pOriginId;
  m_pOriginId = nullptr;
}

const LONG* ZQModel::GetSValidPropertyTypes() { return ZQBase::GetValidPropertyTypes(kClassId); }

LONG ZQModel::GetSValidPropertyCount() { return ZQBase::GetValidPropertyCount(kClassId); }

// Refuses in every case: a model cannot be deleted through its own object.
bool ZQModel::DeleteThisObject(int) { return false; }

// Gives the place where the identifier is kept, so that the methods below can fill or replace it
// without asking whether there is a record.
PtUCObjectId** ZQModel::IdSlot() {
  // The model's own identifier is its repository id (qnid3), not the
  // pre-repository one (qnid2).
  return (m_lKey < 0 || !m_pModel) ? &m_pOriginId : &m_pModel->qnid3;
}

int ZQModel::GetZQID(VARIANT& id) {
  PtUCObjectId* origin = SetOriginId(IdSlot());
  // Kept in the member as well, because the identifier map takes its key from there.
  m_pOriginId = origin;
  return origin && origin->ToVariant(&id);
}

void ZQModel::NewZQID() {
  PtUCObjectId** slot = IdSlot();
  // Must come first: the map entry is looked up by the old identifier, which is about to go.
  RemoveOriginId(this);
  if (m_pOriginId == *slot) m_pOriginId = nullptr;
  delete *slot;
  *slot = nullptr;
  m_pOriginId = nullptr;
  m_pOriginId = SetOriginId(slot);
  // Registers the model again, now under the new identifier; until then lookups do not find it.
  AddOriginId(this);
}

bool ZQModel::SetZQID(const PtUCObjectId& id) {
  // An empty identifier is refused, since it could not tell objects apart.
  if (id == PtUCObjectId()) return false;
  // An identifier already in the map is never taken from its holder. Setting the one this model
  // already has counts as success and changes nothing.
  if (ZQBase* other = GetObjectFromOriginID(id)) return other == this;
  // The copy is made before anything is given up, so the model keeps its old identifier if memory
  // runs out.
  PtUCObjectId* copy = new (std::nothrow) PtUCObjectId(id);
  if (!copy) return false;
  PtUCObjectId** slot = IdSlot();
  RemoveOriginId(this);
  if (m_pOriginId == *slot) m_pOriginId = nullptr;
  delete *slot;
  *slot = copy;
  m_pOriginId = copy;
  AddOriginId(this);
  return true;
}

ZQBase* ZQModel::GetObjectFromOriginID(const PtUCObjectId* id) const {
  return id ? GetObjectFromOriginID(*id) : nullptr;
}

ZQBase* ZQModel::GetObjectFromOriginID(const PtUCObjectId& id) const {
  const auto it = m_originMap.find(id);
  return it != m_originMap.end() ? it->second : nullptr;
}

ZQBase* ZQModel::GetObjectFromOriginID(const VARIANT& id) const {
  return GetObjectFromOriginID(PtUCObjectId(PtUCId(id)));
}

// The first object to register an identifier keeps it: a second one with an equal identifier gets
// 0 and does not replace it.
int ZQModel::AddOriginId(ZQBase* object) {
  if (!object || !object->GetOriginId()) return 0;
  return m_originMap.emplace(*object->GetOriginId(), object).second ? 1 : 0;
}

void ZQModel::RemoveOriginId(ZQBase* object) {
  if (!object || !object->GetOriginId()) return;
  const auto it = m_originMap.find(*object->GetOriginId());
  // Erases the entry only if it is this object's own. An object that lost out in AddOriginId would
  // otherwise remove the rightful holder.
  if (it != m_originMap.end() && it->second == object) m_originMap.erase(it);
}

// Estimates how many identified objects the model will have. The constructor uses the result only
// to size the map, so a wrong estimate costs speed and not correctness.
LONG ZQModel::SizeOriginIdMap() const {
  const sModel* m = m_pModel;
  if (!m) return 0;
  LONG n = m->udpcatslots + 2 + m->ndgrs;
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
    const sDiagr& dg = m->dgrs[d];
    if (!DiagSlotInUse(dg) || !dg.page) continue;
    // A node tree page is counted by its rows and boxes, the other kinds by the items placed on
    // the page.
    if (dg.kind == kDiagNodeTree)
      n += dg.page->ntree ? dg.page->ntree->nrows + dg.page->ntree->nboxes : 0;
    else
      n += dg.page->dabslots + dg.page->nnets + dg.page->notesused + dg.page->nhsegs +
           dg.page->nvsegs;
  }
  n += m->nacts;
  // Runs over the slots and not over nacts, because unused slots may lie between used ones.
  for (int i = 0; m->acts && i < m->actslots; ++i)
    if (m->acts[i].inuse) n += m->acts[i].ncosts + 2 * m->acts[i].nudis;
  n += m->ncostctrs + m->nicoms;
  for (int i = 0; m->icoms && i < m->icomslots; ++i)
    if (m->icoms[i].inuse) n += 2 * m->icoms[i].nudis;
  n += m->nudfs;
  for (int i = 0; m->udfs && i < m->udfslots; ++i)
    if (IsListType(m->udfs[i].type) && m->udfs[i].list) n += m->udfs[i].list->n;
  n += m->nents + m->natts + m->nextrecs + m->nassocs + m->ncruds + m->nirun + 1 + m->npal +
       m->nfonts;
  long bitmaps = 0, types = 0, roles = 0, resources = 0, assocs = 0;
  // The role dictionary is optional; without one its five counts stay 0.
  if (m->role_dict)
    GetRoleDictCounts(const_cast<sModel*>(m), &bitmaps, &types, &roles, &resources, &assocs);
  n += static_cast<LONG>(bitmaps + types + roles + resources + assocs);
  // The constructor converts the result to an unsigned size, where a negative sum would turn into
  // a huge number.
  return std::max<LONG>(n, 0);
}

// An index outside the table gives 0 and leaves value untouched. A position inside it gives 1 even
// if no object stands there, so callers must still test pRef for null.
int ZQModel::Translate(ZQIndexTable table, LONG index, uProp& value) const {
  const std::vector<ZQBase*>& t = m_tables[table];
  if (index < 0 || static_cast<std::size_t>(index) >= t.size()) return 0;
  value.pRef = t[static_cast<std::size_t>(index)];
  return 1;
}

// Also asks the model's record, so an activity slot that is no longer in use does not resolve even
// if the table still has an entry for it.
int ZQModel::TransActivityRef(LONG index, uProp& value) {
  if (!m_pModel || index < 0 || index >= m_pModel->actslots || !m_pModel->acts ||
      !m_pModel->acts[index].inuse)
    return 0;
  return Translate(kZQActivities, index, value);
}

int ZQModel::TransCostCenterRef(LONG index, uProp& value) {
  if (!m_pModel || index < 0 || index >= m_pModel->costctrslots || !m_pModel->costctrs ||
      !m_pModel->costctrs[index].inuse)
    return 0;
  return Translate(kZQCostCenters, index, value);
}

int ZQModel::TransUdpCategoryRef(LONG index, uProp& value) {
  // Checked against the model's category count; an index beyond the table
  // (a category that has no object) reads as no object.
  if (!m_pModel || index < 0 || index >= m_pModel->udpcatslots) return 0;
  const std::vector<ZQBase*>& t = m_tables[kZQUdpCategories];
  value.pRef =
      static_cast<std::size_t>(index) < t.size() ? t[static_cast<std::size_t>(index)] : nullptr;
  return 1;
}

int ZQModel::TransUdpDefRef(LONG index, uProp& value) {
  return Translate(kZQUdpDefinitions, index, value);
}
int ZQModel::TransColorRef(BYTE index, uProp& value) {
  // 255 is the stored mark for no colour and must not be looked up, even in a table long enough to
  // have that entry.
  return index == 255 ? 0 : Translate(kZQColors, index, value);
}
// A stored font of -1 fails the lower bound in Translate and so reads as no font.
int ZQModel::TransFontRef(LONG index, uProp& value) { return Translate(kZQFonts, index, value); }
int ZQModel::TransTVModelRef(LONG index, uProp& value) {
  return Translate(kZQTevroModels, index, value);
}
int ZQModel::TransEntityRef(LONG index, uProp& value) {
  return Translate(kZQEntities, index, value);
}
int ZQModel::TransAttributeRef(LONG index, uProp& value) {
  return Translate(kZQAttributes, index, value);
}
int ZQModel::TransArrowRef(LONG index, uProp& value) { return Translate(kZQArrows, index, value); }
int ZQModel::TransDiagramRef(LONG index, uProp& value) {
  return Translate(kZQDiagrams, index, value);
}
int ZQModel::TransBitmapRef(LONG index, uProp& value) {
  return Translate(kZQBitmaps, index, value);
}
int ZQModel::TransRoleTypeRef(LONG index, uProp& value) {
  return Translate(kZQRoleGroups, index, value);
}
int ZQModel::TransRoleRef(LONG index, uProp& value) { return Translate(kZQRoles, index, value); }
int ZQModel::TransResourceRef(LONG index, uProp& value) {
  return Translate(kZQResources, index, value);
}
int ZQModel::TransRRGAssocRef(LONG index, uProp& value) {
  return Translate(kZQRRGAssociations, index, value);
}

int ZQModel::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  // A model that has no record yet shows the defaults it would start with, along with the flags
  // the defaults object sets.
  if (!m_pModel) {
    ZQNewModelDefaults* defaults = ZQGetNewModelDefaults();
    return defaults ? defaults->GetProperty(id, value, flags) : 0;
  }
  if (!ReadModelProperty(m_pModel, this, id, value)) return 0;
  flags = PROP_LOADED;
  return 1;
}

int ZQModel::PValueIsValid(LONG id, uProp value) { return ModelValueIsValid(id, value); }

// Gives the author as it will stand after the commit: an added or changed value wins, even a null
// one, and otherwise the model's present text. The base is called directly to see pending values
// alone. The string stays with its owner.
const char* ZQModel::AuthorAfterCommit() {
  uProp value;
  DWORD flags = 0;
  if (ZQBase::GetProperty(ZQProperty::kAuthor, value, flags) &&
      (flags == PROP_ADDED || flags == PROP_CHANGED))
    return value.pszVal;
  return m_pModel ? m_pModel->author : nullptr;
}

// Writes added and changed properties only. Removed ones leave the model as it is, and the dirty
// mark is not reset here.
int ZQModel::CommitModelProperties() {
  if (!m_pModel) return 0;
  WriteModelRecords(m_pModel, *this, false);
  return 1;
}

// ------------------------------------------------------ ZQNewModelDefaults

ZQNewModelDefaults::ZQNewModelDefaults(sModel* defaults)
    : ZQBase(nullptr, -1, nullptr), m_pDefaults(defaults) {}

ZQNewModelDefaults::~ZQNewModelDefaults() {
  // The identifier is held in the member alone, as GetZQID passes no other slot, so it is this
  // object's to delete.
  delete m_pOriginId;
  m_pOriginId = nullptr;
}

const LONG* ZQNewModelDefaults::GetSValidPropertyTypes() {
  return ZQVocabulary::kNewModelDefaultsProps;
}

LONG ZQNewModelDefaults::GetSValidPropertyCount() { return ZQVocabulary::kNewModelDefaultsPropCnt; }

bool ZQNewModelDefaults::DeleteThisObject(int) { return false; }

int ZQNewModelDefaults::GetZQID(VARIANT& id) {
  PtUCObjectId* origin = SetOriginId(&m_pOriginId);
  return origin && origin->ToVariant(&id);
}

namespace {
// Keeps the object to the ids of its vocabulary; the shared check and reader know many more.
bool IsDefaultsProperty(LONG id) {
  const LONG* end = ZQVocabulary::kNewModelDefaultsProps + ZQVocabulary::kNewModelDefaultsPropCnt;
  return std::find(ZQVocabulary::kNewModelDefaultsProps, end, id) != end;
}
}  // namespace

int ZQNewModelDefaults::PValueIsValid(LONG id, uProp value) {
  // These two are turned away even when the vocabulary lists them.
  if (!IsDefaultsProperty(id) || id == ZQProperty::kInch_OR_MM || id == ZQProperty::kSheetSize)
    return 0;
  // Tested ahead of the shared check, whose range for the placement would let 4 through.
  if (id == ZQProperty::kCurrencyPlacement) return IsLongInRange(value, 0, 3);
  return ModelValueIsValid(id, value);
}

int ZQNewModelDefaults::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  if (!m_pDefaults || !IsDefaultsProperty(id)) return 0;
  // Passing null for the model means that font and colour ids find nothing here, and so does a
  // ZQModel that falls back on this object.
  if (!ReadModelProperty(m_pDefaults, nullptr, id, value)) return 0;
  // Lets callers tell a default from a value loaded out of a real model.
  flags = PROP_DEFAULT;
  return 1;
}

int ZQNewModelDefaults::Commit(ZQModel*, sModel*) {
  if (!IsDirty()) return 1;
  // Writes every record that is not free, whatever its state. Without a defaults record the
  // changes are dropped and the commit still reports success.
  if (m_pDefaults) WriteModelRecords(m_pDefaults, *this, true);
  ResetDirty();
  // Must follow the writing, which reads its values from these same records.
  RemoveProperties();
  return 1;
}

// ---------------------------------------------------------- ZQApplication

ZQApplication::ZQApplication() : ZQBase(nullptr, -1, nullptr) {
  VARIANT scratch;
  VariantInit(&scratch);
  // Makes sure the application has its identifier from the start; the converted copy in scratch is
  // not used.
  GetZQID(scratch);
  VariantClear(&scratch);
}

ZQApplication::~ZQApplication() {
  delete m_pOriginId;
  m_pOriginId = nullptr;
}

const LONG* ZQApplication::GetSValidPropertyTypes() { return ZQVocabulary::kApplicationProps; }

LONG ZQApplication::GetSValidPropertyCount() { return ZQVocabulary::kApplicationPropCnt; }

int ZQApplication::GetZQID(VARIANT& id) {
  PtUCObjectId* origin = SetOriginId(&m_pOriginId);
  return origin && origin->ToVariant(&id);
}

// Accepts anything under any id, so callers get no check of values here.
int ZQApplication::PValueIsValid(LONG, uProp) { return 1; }

// There is no record behind the application, so a commit just drops the pending values and clears
// the dirty mark.
int ZQApplication::Commit(ZQModel*, sModel*) {
  if (!IsDirty()) return 1;
  ResetDirty();
  RemoveProperties();
  return 1;
}

bool ZQApplication::DeleteThisObject(int) { return false; }

// Gives null here, so callers must be ready to work without defaults.
ZQNewModelDefaults* ZQApplication::GetNewModelDefaultObject() { return nullptr; }
