/*
 * Presents the ruler of a diagram page as an object whose properties are read from and written to
 * the page's CPageRuler. The page is reached through the owning diagram, and a negative key marks
 * an object not yet tied to a page ruler. The scale values exist as separate integer, date and
 * real properties, and the type of the units UDP decides which of them apply, so Commit settles
 * the units before it writes values. m_ownsId records who frees the identifier: this object before
 * its first commit, the page ruler afterwards.
 */
#include "procdata/objectapi/zq_ruler.h"

#include <new>
#include <string>

#include "procdata/geometry/page_ruler.h"
#include "procdata/objectapi/zq_diagram.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_record_util.h"
#include "procdata/objectapi/zq_udp.h"

using namespace pm::procdata::zq;

namespace {

// Which value of the ruler a typed property carries, and of which type.
enum class Slot { kNone, kLeft, kRight, kMajor, kMinor };
// The type uses the same numbers as the type field of the UDP definition record, because the two
// are compared directly. A slot of kNone marks an id that is not a scale value.
struct Typed {
  Slot slot = Slot::kNone;
  int type = 0;  // 3 integer, 6 date, 7 real
};

// One slot can be reached by several ids: the left value has an integer, a date and a real one.
// The increments have no date form here.
Typed TypedOf(LONG id) {
  switch (id) {
    case ZQProperty::kRulerLeftValueLong:
      return {Slot::kLeft, 3};
    case ZQProperty::kRulerRightValueLong:
      return {Slot::kRight, 3};
    case ZQProperty::kRulerLeftValueDate:
      return {Slot::kLeft, 6};
    case ZQProperty::kRulerRightValueDate:
      return {Slot::kRight, 6};
    case ZQProperty::kRulerLeftValueDbl:
      return {Slot::kLeft, 7};
    case ZQProperty::kRulerRightValueDbl:
      return {Slot::kRight, 7};
    case ZQProperty::kRulerMajorIncLong:
      return {Slot::kMajor, 3};
    case ZQProperty::kRulerMinorIncLong:
      return {Slot::kMinor, 3};
    case ZQProperty::kRulerMajorIncDbl:
      return {Slot::kMajor, 7};
    case ZQProperty::kRulerMinorIncDbl:
      return {Slot::kMinor, 7};
    default:
      return {};
  }
}

uUdf ReadSlot(CPageRuler& r, Slot s) {
  // Zeroed first, so an unknown slot reads as zero and not as leftover memory.
  uUdf v{};
  switch (s) {
    case Slot::kLeft:
      r.GetLeftValue(v);
      break;
    case Slot::kRight:
      r.GetRightValue(v);
      break;
    case Slot::kMajor:
      r.GetMajorInc(v);
      break;
    case Slot::kMinor:
      r.GetMinorInc(v);
      break;
    default:
      break;
  }
  return v;
}

void WriteSlot(CPageRuler& r, Slot s, const uUdf& v) {
  switch (s) {
    case Slot::kLeft:
      r.SetLeftValue(v);
      break;
    case Slot::kRight:
      r.SetRightValu(v);
      break;
    case Slot::kMajor:
      r.SetMajorInc(v);
      break;
    case Slot::kMinor:
      r.SetMinorInc(v);
      break;
    default:
      break;
  }
}

// The type of the ruler's units UDP from the model's definition record.
int RulerType(const sModel* m, LONG udf) {
  // Gives 0 for a missing model, a missing table or an id outside 0 to udfslots - 1. No typed
  // property has type 0, so such a ruler neither reads nor writes scale values.
  return m && m->udfs && udf >= 0 && udf < m->udfslots ? m->udfs[udf].type : 0;
}

// A null reference becomes 255, which lies above ZQColor::kMaxIndex (239) and so cannot be
// mistaken for a palette entry.
BYTE ColorByte(const uProp& v) { return v.pRef ? static_cast<BYTE>(v.pRef->GetKey()) : 255; }

}  // namespace

ZQRuler::ZQRuler(ZQBase* owner, LONG key, PtUCObjectId* originId) : ZQBase(owner, key, originId) {
  Register(this);
}

ZQRuler::~ZQRuler() {
  if (m_ownsId) delete m_pOriginId;
}

sPage* ZQRuler::Page() {
  // The result is null when the owner is not a diagram; callers must test it.
  auto* d = dynamic_cast<ZQBaseDiagram*>(m_pOwner);
  return d ? d->Page() : nullptr;
}

CPageRuler* ZQRuler::PageRuler() {
  sPage* p = Page();
  // The key test keeps a new object from reading a ruler the page may already have. Commit sets
  // the key to 0 and opens that path.
  return p && m_lKey >= 0 ? p->ruler : nullptr;
}

int ZQRuler::GetZQID(VARIANT& id) {
  CPageRuler* r = PageRuler();
  // Before the first commit the object makes and owns its identifier; the flag makes the
  // destructor free it.
  if (!r) {
    m_ownsId = true;
    m_pOriginId = SetOriginId(&m_pOriginId);
    return IdToVariant(m_pOriginId, id);
  }
  // The page ruler owns the identifier; one is made for it when missing.
  ZQModel* zq = GetModel();
  if (!r->GetQuillonId()) {
    PtUCObjectId none;
    r->SetQuillonId(&none);
  }
  PtUCObjectId* own = r->GetQuillonId();
  // A null identifier is filled in place, so the page ruler holds the new value too, and the model
  // is told that ids were generated.
  if (own && *own == g_nullOriginId) {
    *own = ZQNewGuidId();
    if (zq) zq->SetIdsGenerated();
  }
  m_ownsId = false;
  m_pOriginId = own;
  return IdToVariant(m_pOriginId, id);
}

int ZQRuler::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case ZQProperty::kRulerUnitsUDPRef:
      return !v.pRef || IsClassOf(v.pRef, ZQUDPDefinition::kClassId);
    case ZQProperty::kRulerBKColorRef:
    case ZQProperty::kRulerMajorDivColorRef:
    case ZQProperty::kRulerMinorDivColorRef:
    case ZQProperty::kRulerUnitsColorRef:
    case ZQProperty::kRulerLabelColorRef:
      return IsNullOrColorRef(v);
    case ZQProperty::kRulerDisplayFlags:
      // Just the two lowest bits may be set: 3 passes, 4 does not.
      return (v.byVal & ~3) == 0;
    case ZQProperty::kRulerUnitsTextFontRef:
    case ZQProperty::kRulerUnitsLabelFontRef:
      return IsNullOrFontRef(v);
    case ZQProperty::kRulerLabel:
    case ZQProperty::kRulerStyle:
      return 1;
    default:
      // Accepts a scale value of each type without looking at the units, which may still change.
      // Commit skips the values whose type does not fit.
      return TypedOf(id).slot != Slot::kNone ? 1 : 0;
  }
}

int ZQRuler::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  CPageRuler* r = PageRuler();
  ZQModel* zq = GetModel();
  if (!r || !zq) return 0;
  const Typed typed = TypedOf(id);
  if (typed.slot != Slot::kNone) {
    // With real units (type 7) kRulerLeftValueDbl is answered, while kRulerLeftValueLong counts as
    // absent even though both name the left slot.
    if (RulerType(XVModelOf(this), r->GetUdpId()) != typed.type) return 0;
    const uUdf v = ReadSlot(*r, typed.slot);
    if (typed.type == 3) value.lVal = v.ival;
    if (typed.type == 6) value.date = ZQPackDate(v.date.year, v.date.month, v.date.day);
    if (typed.type == 7) value.dVal = v.dval;
    flags = PROP_LOADED;
    return 1;
  }
  switch (id) {
    case ZQProperty::kRulerLabel:
      // No copy is made here: the value points at the ruler's own text, so the reader must neither
      // free nor change it.
      value.pszVal = const_cast<char*>(r->GetLabelStr());
      break;
    case ZQProperty::kRulerUnitsUDPRef: {
      // Translated into a local first, so the caller's value stays untouched when the units do not
      // lead to a definition.
      uProp def = ZQNullValue();
      if (!zq->TransUdpDefRef(r->GetUdpId(), def) || !def.pRef) return 0;
      value = def;
      break;
    }
    case ZQProperty::kRulerStyle:
      value.lVal = r->GetStyle();
      break;
    case ZQProperty::kRulerDisplayFlags:
      value.byVal = r->GetDisplayFlags();
      break;
    case ZQProperty::kRulerBKColorRef:
      return zq->TransColorRef(r->GetBKColor(), value);
    case ZQProperty::kRulerMajorDivColorRef:
      return zq->TransColorRef(static_cast<BYTE>(r->GetHashColor()), value);
    case ZQProperty::kRulerMinorDivColorRef:
      return zq->TransColorRef(r->GetMinorUnitColor(), value);
    case ZQProperty::kRulerUnitsColorRef:
      return zq->TransColorRef(static_cast<BYTE>(r->GetUnitColor()), value);
    case ZQProperty::kRulerLabelColorRef:
      return zq->TransColorRef(static_cast<BYTE>(r->GetLabelTextColor()), value);
    case ZQProperty::kRulerUnitsTextFontRef:
      return zq->TransFontRef(r->GetUnitFont(), value);
    case ZQProperty::kRulerUnitsLabelFontRef:
      return zq->TransFontRef(r->GetLabelFont(), value);
    default:
      return 0;
  }
  flags = PROP_LOADED;
  return 1;
}

// A ruler is valid once its units refer to a UDP definition, whether that reference is pending or
// already stored.
int ZQRuler::IsValid() {
  uProp v;
  DWORD f = 0;
  return GetProperty(ZQProperty::kRulerUnitsUDPRef, v, f) && f != PROP_FREE && f != PROP_REMOVED &&
         IsClassOf(v.pRef, ZQUDPDefinition::kClassId);
}

int ZQRuler::Commit(ZQModel*, sModel* m) {
  if (!IsDirty()) return 1;
  sPage* p = Page();
  if (!p || !m) return 0;
  // A page holds at most one ruler; an existing one is reused and overwritten.
  if (!p->ruler) {
    p->ruler = new (std::nothrow) CPageRuler(m, p, -1);
    if (!p->ruler) return 0;
  }
  CPageRuler& r = *p->ruler;
  if (m_lKey < 0) {
    // The page's ruler takes this object's identifier, so that it keeps it
    // through the file.
    r.SetQuillonId(m_pOriginId);
    // The page ruler has its own copy by now, so the object's identifier can be freed and the
    // pointer moved to that copy. From then on the destructor must not free it.
    if (m_ownsId) delete m_pOriginId;
    m_pOriginId = r.GetQuillonId();
    m_ownsId = false;
    // The key is constant, as a page has a single ruler. It has to be set before the units are
    // read below, because GetProperty falls back to the page ruler only for a key of 0 or more.
    m_lKey = 0;
  }
  uProp units;
  DWORD f = 0;
  if (!GetProperty(ZQProperty::kRulerUnitsUDPRef, units, f) || f == PROP_REMOVED || !units.pRef)
    return 0;
  r.SetUdpId(units.pRef->GetKey());
  // Taken from the units just set and not from the earlier ones, so values are matched against the
  // new type.
  const int type = RulerType(m, units.pRef->GetKey());
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    const sProp& pr = m_pProps[i];
    if (!IsPending(pr)) continue;
    const uProp& v = pr.value;
    const Typed typed = TypedOf(pr.id);
    if (typed.slot != Slot::kNone) {
      // With integer units a pending kRulerLeftValueDbl is passed over, since the slot holds one
      // value whose type follows the units.
      if (typed.type != type) continue;
      uUdf value{};
      if (type == 3) value.ival = v.lVal;
      if (type == 6) value.date = {ZQDateYear(v.date), ZQDateMonth(v.date), ZQDateDay(v.date)};
      if (type == 7) value.dval = v.dVal;
      WriteSlot(r, typed.slot, value);
      continue;
    }
    switch (pr.id) {
      case ZQProperty::kRulerLabel:
        // A null label is written as empty text.
        r.SetLabelStr(v.pszVal ? v.pszVal : "");
        break;
      case ZQProperty::kRulerStyle:
        r.SetStyle(v.lVal);
        break;
      case ZQProperty::kRulerDisplayFlags:
        r.SetDisplayFlags(v.byVal);
        break;
      case ZQProperty::kRulerBKColorRef:
        r.SetBKColor(ColorByte(v));
        break;
      case ZQProperty::kRulerMajorDivColorRef:
        r.SetHashColor(ColorByte(v));
        break;
      case ZQProperty::kRulerMinorDivColorRef:
        r.SetMinorUnitColor(ColorByte(v));
        break;
      case ZQProperty::kRulerUnitsColorRef:
        r.SetUnitColor(ColorByte(v));
        break;
      case ZQProperty::kRulerLabelColorRef:
        r.SetLabelTextColor(ColorByte(v));
        break;
      case ZQProperty::kRulerUnitsTextFontRef:
        // A null font leaves the ruler's current font in place, whereas a null color is written as
        // 255.
        if (v.pRef) r.SetUnitFont(v.pRef->GetKey());
        break;
      case ZQProperty::kRulerUnitsLabelFontRef:
        if (v.pRef) r.SetLabelFont(v.pRef->GetKey());
        break;
      default:
        break;
    }
  }
  ResetDirty();
  return 1;
}

// Deletes the page ruler at once, without the deferred queue. An object that was never committed
// leaves the page alone, even if the page has a ruler.
void ZQRuler::DeleteArdelObject(sModel*) {
  sPage* p = Page();
  if (m_lKey < 0 || !p || !p->ruler) return;
  // The identifier belonged to the page ruler.
  delete p->ruler;
  // With the pointer cleared, the next Commit for this page creates a fresh ruler.
  p->ruler = nullptr;
  m_pOriginId = nullptr;
  m_ownsId = false;
}
