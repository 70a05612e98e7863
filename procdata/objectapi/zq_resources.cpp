/*
 * Presents a model's fonts, its palette with the colors, and its bitmaps as objects with
 * properties. A value set by a client waits in a property record of the object; GetProperty looks
 * there first and then in the model's own record, and Commit writes the waiting values to the
 * model and drops the records. The key ties an object to its model record: while it is negative
 * the object owns its identifier, afterwards the model record does. Colors are written by their
 * palette's Commit, which also brings the GDI palette up to date.
 */
#include "procdata/objectapi/zq_resources.h"

#include <algorithm>
#include <new>

#include "platform/gdi/wingdi.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_free.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_lists.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_record_util.h"

using namespace pm::procdata::zq;

namespace {

sModel* XVModel(ZQBase* o) {
  ZQModel* m = o->GetModel();
  return m ? m->GetXVModel() : nullptr;
}

CRDBitmapList* Bitmaps(sModel* m) {
  return m && m->role_dict ? m->role_dict->GetBitmapList() : nullptr;
}

// For n of 0 or more, the next multiple of 16: 1 and 16 give 16, 17 gives 32.
LONG RoundUp16(LONG n) { return (n + 15) / 16 * 16; }

// Carries the model's entries over to the GDI palette; without g_bAppRunning only the model's
// entries change. A new palette, or one without a handle, gets a handle made here; a grown one
// keeps its handle and is resized.
void RealizePalette(sColr* pal, bool created, bool grown) {
  if (!g_bAppRunning) return;
  if (created || !pal->hpal) {
    LOGPALETTE lp{};
    lp.palVersion = pal->palVersion;
    lp.palNumEntries = std::min<WORD>(pal->palNumEntries, 256);
    for (WORD i = 0; i < lp.palNumEntries; ++i)
      lp.palPalEntry[i] = {pal->palPalEntry[i].peRed, pal->palPalEntry[i].peGreen,
                           pal->palPalEntry[i].peBlue, pal->palPalEntry[i].peFlags};
    if (pal->hpal) DeleteObject(pal->hpal);
    pal->hpal = CreatePalette(&lp);
  } else if (grown) {
    ResizePalette(pal->hpal, pal->palNumEntries);
  }
  if (!pal->hpal) return;
  std::vector<PALETTEENTRY> entries(pal->palNumEntries);
  for (WORD i = 0; i < pal->palNumEntries; ++i)
    entries[i] = {pal->palPalEntry[i].peRed, pal->palPalEntry[i].peGreen,
                  pal->palPalEntry[i].peBlue, pal->palPalEntry[i].peFlags};
  // Needed even when nothing was created or resized: a color changed in place reaches the GDI
  // palette by this call alone.
  SetPaletteEntries(pal->hpal, 0, pal->palNumEntries, entries.data());
}

}  // namespace

// ------------------------------------------------------------------ ZQFont

ZQFont::ZQFont(ZQModel* owner, LONG key, PtUCObjectId* originId) : ZQBase(owner, key, originId) {
  // Called from this constructor and not from the base's: GetZQID is virtual and picks this
  // class's version only once the base part is built.
  Register(this);
}

// With a key, the identifier belongs to the slot of the font table and must outlive this object.
ZQFont::~ZQFont() {
  if (m_lKey < 0) delete m_pOriginId;
}

// Hands SetOriginId the place where the identifier lives: the table slot for a font of the model,
// else the object's own member.
int ZQFont::GetZQID(VARIANT& id) {
  sModel* m = XVModel(this);
  if (m_lKey >= 0 && m && m->fonts && m_lKey < m->fontslots)
    m_pOriginId = SetOriginId(&m->fonts[m_lKey].qnid);
  else
    m_pOriginId = SetOriginId(&m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

int ZQFont::PValueIsValid(LONG id, uProp value) {
  if (id == ZQProperty::kLogfont) return value.pLogFont != nullptr;
  // The point size times ten; 0 where no screen measured the font (a model
  // written by a program without display), which the export writes too.
  if (id == ZQProperty::kFontSize) return value.lVal >= 0;
  return 0;
}

// A LOGFONT read from the model is a pointer into the font table, not a copy, so it is good only
// while the slot stays where it is.
int ZQFont::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  sModel* m = XVModel(this);
  if (m_lKey < 0 || !m || !m->fonts || m_lKey >= m->fontslots) return 0;
  sTparms& slot = m->fonts[m_lKey];
  if (id == ZQProperty::kLogfont)
    value.pLogFont = &slot.logfont;
  else if (id == ZQProperty::kFontSize)
    value.lVal = slot.ptsize;
  else
    return 0;
  flags = PROP_LOADED;
  return 1;
}

int ZQFont::Commit(ZQModel* zqModel, sModel* m) {
  if (!IsDirty()) return 1;
  sProp* font = FindRecord(this, ZQProperty::kLogfont);
  sProp* size = FindRecord(this, ZQProperty::kFontSize);
  if (!m) return 0;
  if (m_lKey < 0) {
    // Without a LOGFONT no slot is made, yet this counts as success: the object stays dirty and
    // without a key, so a later commit can still create the font.
    if (!font || font->state == PROP_REMOVED || !font->value.pLogFont) return 1;
    int at = FirstFreeSlot(m->fonts, m->fontslots);
    if (at < 0) {
      if (!pm::procdata::GrowTable(m->fonts, m->fontslots, m->fontslots + 1)) return 0;
      // fontslots counts the places of the table, nfonts the fonts in use. With 4 slots all taken,
      // the new font gets index 4 and fontslots becomes 5; a reused slot leaves fontslots alone.
      at = m->fontslots++;
    }
    ++m->nfonts;
    sTparms& slot = m->fonts[at];
    slot.qnid = m_pOriginId;
    slot.font = nullptr;
    slot.logfont = *font->value.pLogFont;
    slot.ptsize = size && size->state != PROP_REMOVED ? size->value.lVal : 0;
    slot.inuse = 1;
    // The slot now holds the identifier, and a key of 0 or more keeps the destructor from deleting
    // it.
    m_lKey = at;
    EnterIndex(zqModel, kZQFonts, at, this);
  } else if (m->fonts && m_lKey < m->fontslots) {
    sTparms& slot = m->fonts[m_lKey];
    // A font cannot lose its LOGFONT or its size.
    if ((font && font->state == PROP_REMOVED) || (size && size->state == PROP_REMOVED)) return 0;
    // A value set on a font read from the model is a record in state added.
    if (font && IsPending(*font)) slot.logfont = *font->value.pLogFont;
    if (size && IsPending(*size)) slot.ptsize = size->value.lVal;
  }
  // The records go only after their values were copied to the slot; a return of 0 above leaves
  // them waiting.
  ResetDirty();
  RemoveProperties();
  return 1;
}

// Empties the slot in place instead of closing the gap, so the keys of the other fonts stay right.
// The inuse test keeps a second call from lowering nfonts again.
void ZQFont::DeleteArdelObject(sModel* m) {
  if (m_lKey < 0 || !m || !m->fonts || m_lKey >= m->fontslots) return;
  sTparms& slot = m->fonts[m_lKey];
  if (!slot.inuse) return;
  if (slot.font) DeleteFontObject(slot.font);
  slot.font = nullptr;
  release_qnid(&slot.qnid);
  // This was the same identifier the slot just released.
  m_pOriginId = nullptr;
  slot.inuse = 0;
  if (m->nfonts > 0) --m->nfonts;
}

// --------------------------------------------------------------- ZQPalette

ZQPalette::ZQPalette(ZQModel* owner, LONG key, PtUCObjectId* originId)
    : ZQBase(owner, key, originId) {
  Register(this);
}

ZQPalette::~ZQPalette() {
  DestroyChildren();
  if (m_lKey < 0) delete m_pOriginId;
}

// Refuses deletion whatever the argument.
bool ZQPalette::DeleteThisObject(int) { return false; }

// A model has one palette, so the key is no index here: 0 or more just means that the palette is
// in the model.
int ZQPalette::GetZQID(VARIANT& id) {
  sModel* m = XVModel(this);
  if (m_lKey >= 0 && m && m->pal)
    m_pOriginId = SetOriginId(&m->pal->qnid);
  else
    m_pOriginId = SetOriginId(&m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

// 0x300 is the version Windows expects in the palVersion of a LOGPALETTE.
int ZQPalette::PValueIsValid(LONG id, uProp value) {
  return id == ZQProperty::kVersion && value.lVal == 0x300;
}

int ZQPalette::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  if (m_lKey < 0) {
    if (id == ZQProperty::kVersion) {
      value.lVal = 0x300;
      flags = PROP_DEFAULT;
    }
    return 1;
  }
  sModel* m = XVModel(this);
  if (id != ZQProperty::kVersion || !m || !m->pal) return 0;
  value.lVal = m->pal->palVersion;
  flags = PROP_LOADED;
  return 1;
}

// Works in a fixed order: find the size, make or grow the tables, take over the identifier, write
// the dirty colors, then update the GDI palette. The colors need tables that already reach their
// index.
int ZQPalette::Commit(ZQModel* zqModel, sModel* m) {
  if (!IsDirty()) return 1;
  if (!m) return 0;
  // The entries the palette must hold: its color count, or 16 without
  // colors, and every index a color names, rounded up to 16.
  LONG n = GetChildCount() > 0 ? GetChildCount() : 16;
  // Colors that are not dirty count too, since GetProperty gives their present index; an index out
  // of range does not enlarge the palette.
  for (ZQBase* child : GetChildArray()) {
    uProp v;
    DWORD f = 0;
    if (child && child->GetProperty(ZQProperty::kSequenceNumber, v, f) && f != PROP_REMOVED &&
        v.lVal >= 0 && v.lVal <= ZQColor::kMaxIndex)
      n = std::max(n, v.lVal + 1);
  }
  // Three colors with sequence numbers 0, 5 and 20 come here with n = 21 and get 32 entries.
  n = RoundUp16(n);
  bool created = false;
  bool grown = false;
  if (!m->pal) {
    auto* pal = static_cast<sColr*>(farzcalloc(1, sizeof(sColr)));
    auto* entries = static_cast<sPalEntry*>(farzcalloc(static_cast<DWORD>(n), sizeof(sPalEntry)));
    auto* ids =
        static_cast<PtUCObjectId**>(farzcalloc(static_cast<DWORD>(n), sizeof(PtUCObjectId*)));
    // Nothing is attached to the model until all three blocks exist, so a failure leaves it
    // without a palette and not with half of one.
    if (!pal || !entries || !ids) {
      farzfree(pal);
      farzfree(entries);
      farzfree(ids);
      return 0;
    }
    pal->palPalEntry = entries;
    pal->ids = ids;
    pal->palNumEntries = static_cast<WORD>(n);
    m->pal = pal;
    m->npal = n;
    created = true;
  } else if (m->pal->palNumEntries < n || !m->pal->ids) {
    sColr* pal = m->pal;
    const int old = pal->palNumEntries;
    // The branch is also taken when just the identifier table is missing, and then n may be the
    // smaller: with 256 entries and n = 16 the size stays 256 and grown stays false.
    const LONG want = std::max<LONG>(n, old);
    if (!pm::procdata::GrowTable(pal->palPalEntry, pal->palPalEntry ? old : 0, want)) return 0;
    if (!pm::procdata::GrowTable(pal->ids, pal->ids ? old : 0, want)) return 0;
    grown = want != old;
    // Changed only after both tables have reached the new size, so a failed growth leaves the old
    // count in force.
    pal->palNumEntries = static_cast<WORD>(want);
    m->npal = want;
  }
  sColr* pal = m->pal;
  if (m_lKey < 0) {
    // The model's palette record takes this object's identifier.
    if (pal->qnid != m_pOriginId && !(zqModel && zqModel->GetObjectFromOriginID(pal->qnid)))
      delete pal->qnid;
    pal->qnid = m_pOriginId;
    m_lKey = 0;
  }
  // Asks the base class, which sees just the object's own records. Without a version set there,
  // the model gets kPaletteVersion whatever it held before.
  uProp version;
  DWORD vf = 0;
  pal->palVersion = ZQBase::GetProperty(ZQProperty::kVersion, version, vf) && vf != PROP_REMOVED
                        ? static_cast<WORD>(version.lVal)
                        : kPaletteVersion;
  for (ZQBase* child : GetChildArray()) {
    auto* color = dynamic_cast<ZQColor*>(child);
    if (!color || !color->IsDirty()) continue;
    uProp v[4];
    DWORD f = 0;
    const LONG ids[4] = {ZQProperty::kSequenceNumber, ZQProperty::kRedIntensity,
                         ZQProperty::kGreenIntensity, ZQProperty::kBlueIntensity};
    // The color's own GetProperty fills in what was not set: a color moved from 3 to 7 by its
    // sequence number alone brings the intensities of entry 3 along. If one of the four is
    // missing, the commit stops; colors before it are already written, and the palette stays
    // dirty.
    for (int i = 0; i < 4; ++i)
      if (!color->GetProperty(ids[i], v[i], f) || f == PROP_REMOVED) return 0;
    const LONG index = v[0].lVal;
    if (index < 0 || index >= pal->palNumEntries) return 0;
    sPalEntry& e = pal->palPalEntry[index];
    e.peRed = v[1].byVal;
    e.peGreen = v[2].byVal;
    e.peBlue = v[3].byVal;
    if (pal->ids[index] != color->m_pOriginId) {
      // The color that had the entry keeps its identifier and loses its
      // record; an identifier no object holds goes with the entry.
      if (PtUCObjectId* old = pal->ids[index]) {
        ZQBase* holder = zqModel ? zqModel->GetObjectFromOriginID(old) : nullptr;
        if (auto* other = dynamic_cast<ZQColor*>(holder); other && other != color) {
          // With key -1 the displaced color owns its identifier again and frees it in its
          // destructor, so it must not be deleted here.
          if (other->m_lKey == index) other->m_lKey = -1;
        } else if (!holder) {
          delete old;
        }
      }
      // A color that moves leaves its old entry: one identifier, one slot.
      const LONG from = color->m_lKey;
      // Another color may have taken the old entry already, so it is cleared only while it still
      // holds this identifier. The intensities stay in the old entry.
      if (from >= 0 && from < pal->palNumEntries && pal->ids[from] == color->m_pOriginId)
        pal->ids[from] = nullptr;
      pal->ids[index] = color->m_pOriginId;
    }
    color->m_lKey = index;
    EnterIndex(zqModel, kZQColors, index, color);
    color->ResetDirty();
    color->RemoveProperties();
  }
  // Comes after the loop because it copies the finished entries.
  RealizePalette(pal, created, grown);
  ResetDirty();
  RemoveProperties();
  return 1;
}

// ----------------------------------------------------------------- ZQColor

ZQColor::ZQColor(ZQPalette* owner, LONG key, PtUCObjectId* originId)
    : ZQBase(owner, key, originId) {
  Register(this);
}

ZQColor::~ZQColor() {
  if (m_lKey < 0) delete m_pOriginId;
}

int ZQColor::GetZQID(VARIANT& id) {
  sModel* m = XVModel(this);
  if (m_lKey >= 0 && m && m->pal && m->pal->ids && m_lKey < m->pal->palNumEntries)
    m_pOriginId = SetOriginId(&m->pal->ids[m_lKey]);
  else
    m_pOriginId = SetOriginId(&m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

int ZQColor::PValueIsValid(LONG id, uProp value) {
  // The same bounds by which the palette's Commit lets an index enlarge the table.
  if (id == ZQProperty::kSequenceNumber) return IsLongInRange(value, 0, kMaxIndex);
  return id == ZQProperty::kRedIntensity || id == ZQProperty::kGreenIntensity ||
         id == ZQProperty::kBlueIntensity;
}

int ZQColor::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  sModel* m = XVModel(this);
  if (m_lKey < 0 || !m || !m->pal || !m->pal->palPalEntry || m_lKey >= m->pal->palNumEntries)
    return 0;
  const sPalEntry& e = m->pal->palPalEntry[m_lKey];
  switch (id) {
    case ZQProperty::kSequenceNumber:
      // The place in the palette is the sequence number; it is not stored separately.
      value.lVal = m_lKey;
      break;
    case ZQProperty::kRedIntensity:
      value.byVal = e.peRed;
      break;
    case ZQProperty::kGreenIntensity:
      value.byVal = e.peGreen;
      break;
    case ZQProperty::kBlueIntensity:
      value.byVal = e.peBlue;
      break;
    default:
      return 0;
  }
  flags = PROP_LOADED;
  return 1;
}

// The palette writes all its dirty colors in one go, so the siblings of this color are committed
// with it. A palette that is not dirty itself returns at once, so a changed color needs its
// palette marked dirty too.
int ZQColor::Commit(ZQModel* zqModel, sModel* model) {
  if (!IsDirty()) return 1;
  ZQBase* owner = GetOwner();
  return owner ? owner->Commit(zqModel, model) : 0;
}

bool ZQColor::DeleteThisObject(int) { return false; }

// ---------------------------------------------------------------- ZQBitmap

ZQBitmap::ZQBitmap(ZQModel* owner, LONG key, PtUCObjectId* originId)
    : ZQBase(owner, key, originId) {
  Register(this);
}

ZQBitmap::~ZQBitmap() {
  if (m_lKey < 0) delete m_pOriginId;
}

// Looked up by key at each call, so no pointer to an item is kept. Null for a bitmap not yet in
// the model or a key the list does not accept.
CRDBitmapImage* ZQBitmap::Image() {
  CRDBitmapList* list = Bitmaps(XVModel(this));
  return list && m_lKey >= 0 && list->IsValidIndex(m_lKey) ? list->GetItemAt(m_lKey) : nullptr;
}

int ZQBitmap::GetZQID(VARIANT& id) {
  // The dictionary item owns this identifier; ItemOriginId may make or renew it on the way.
  if (CRDBitmapImage* image = m_lKey >= 0 ? Image() : nullptr)
    m_pOriginId = ItemOriginId(this, image);
  else
    m_pOriginId = SetOriginId(&m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

// Bitmap data is tested by really converting it, so a text that is not empty but cannot become a
// DIB is refused.
int ZQBitmap::PValueIsValid(LONG id, uProp value) {
  if (id == ZQProperty::kNameCopy) return value.pStr && !value.pStr->empty();
  if (id == ZQProperty::kBitmapData)
    return value.pszVal && *value.pszVal &&
           CRDBitmapImage::ConvertStringtoDIB(value.pszVal) != nullptr;
  return 0;
}

// A name read from the image is a new string at each call, which nothing here keeps or frees.
int ZQBitmap::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  CRDBitmapImage* image = Image();
  if (!image) return 0;
  if (id == ZQProperty::kNameCopy)
    value.pStr = new (std::nothrow) std::string(image->GetBitmapName());
  else if (id == ZQProperty::kBitmapData)
    value.pszVal = image->ConvertDIBtoString();
  else
    return 0;
  flags = PROP_LOADED;
  return 1;
}

// Checks the records in use whatever their state; a bitmap without records is valid.
int ZQBitmap::IsValid() {
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i)
    if (m_pProps[i].state != PROP_FREE && !PValueIsValid(m_pProps[i].id, m_pProps[i].value))
      return 0;
  return 1;
}

// The item stays in the list for now and its index is noted for later. The identifier belongs to
// the item, so the object just lets go of it.
void ZQBitmap::DeleteArdelObject(sModel*) {
  if (m_lKey < 0) return;
  AddDeferredDelete(1, 1, m_lKey, -1);
  m_pOriginId = nullptr;
}

// A new bitmap first gets a list item with its identifier; name and image are then set by the same
// loop that serves existing bitmaps.
int ZQBitmap::Commit(ZQModel* zqModel, sModel* m) {
  if (!IsDirty()) return 1;
  CRDBitmapList* list = Bitmaps(m);
  if (!list) return 0;
  if (m_lKey < 0) {
    // A bitmap without an image is dropped by the next save and load: it
    // is not made, and the object stays as it was.
    const sProp* data = FindRecord(this, ZQProperty::kBitmapData);
    if (!data || !IsPending(*data) || !data->value.pszVal ||
        !CRDBitmapImage::ConvertStringtoDIB(data->value.pszVal))
      return 0;
    CRDBitmapImage scratch;
    if (m_pOriginId) scratch.SetQuillonId(m_pOriginId);
    long at = -1;
    if (!list->AddItem(CRDBitmapContext(), at) || !list->IsValidIndex(at)) return 0;
    CRDBitmapImage* item = list->GetItemAt(at);
    *item = scratch;
    if (!item->GetQuillonId()) return 0;
    m_lKey = at;
    // The item got its own copy of the identifier through scratch, so the object's is freed and
    // the member points to the item's, which has the same value.
    delete m_pOriginId;
    m_pOriginId = item->GetQuillonId();
    EnterIndex(zqModel, kZQBitmaps, at, this);
  }
  CRDBitmapImage* image = Image();
  if (!image) return 0;
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    sProp& r = m_pProps[i];
    // A removed name or image is not pending, so removing one leaves the item as it is.
    if (!IsPending(r)) continue;
    if (r.id == ZQProperty::kNameCopy && r.value.pStr) {
      image->SetBitmapName(*r.value.pStr);
    } else if (r.id == ZQProperty::kBitmapData && r.value.pszVal) {
      // Converted before the old image is freed: a text that fails to convert leaves the old image
      // in place.
      if (auto dib = CRDBitmapImage::ConvertStringtoDIB(r.value.pszVal)) {
        image->FreeDib();
        image->SethDib(std::move(dib));
      }
    }
  }
  ResetDirty();
  RemoveProperties();
  return 1;
}
