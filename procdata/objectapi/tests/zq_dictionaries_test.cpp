// The model-level dictionaries of the object interface over models made
// with the library's own calls: fonts, the palette and its colors, bitmaps,
// the role dictionary with its deferred deletions, UDP definitions and
// categories, and data model references. Objects are built as the tree
// generation builds them (generating flag set) or new as a script makes
// them, committed pass by pass, and the records read back.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/objects.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_lists.h"
#include "procdata/objectapi/tests/zq_fixture.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_roles.h"
#include "procdata/objectapi/zq_tevro.h"
#include "procdata/objectapi/zq_udp.h"

namespace pm::test {
namespace {

// The string comes from new. A value that SetProperty refuses, or that is only shown to
// PValueIsValid, stays with the caller, which is why the tests delete the pStr of their empty
// strings themselves.
uProp StrValue(const char* s) {
  uProp v = ZQNullValue();
  v.pStr = new std::string(s);
  return v;
}

// The value carries its own heap copy of the identifier, so the caller's id can be compared with
// what the object later gives back.
uProp IdValue(const PtUCObjectId& id) {
  uProp v = ZQNullValue();
  v.pId = new PtUCObjectId(id);
  return v;
}

// A 24-bit BMP of 2 x 2 pixels as the lower-case hexadecimal text of the
// bitmap data property.
std::string BmpText(BYTE shade) {
  // The parts are a file header of 14 bytes, an info header of 40 and 16 bytes of pixels. A row of
  // two pixels takes 2 x 3 = 6 bytes and is padded to 8, so two rows make 16. The whole is 70
  // bytes, or 140 hexadecimal digits.
  std::vector<BYTE> b;
  // BMP fields are stored low byte first. u32 is built on u16 and sends its low half first, so the
  // file size 70 comes out as 46 00 00 00.
  auto u16 = [&](unsigned v) {
    b.push_back(static_cast<BYTE>(v));
    b.push_back(static_cast<BYTE>(v >> 8));
  };
  auto u32 = [&](unsigned v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  b.push_back('B');
  b.push_back('M');
  u32(14 + 40 + 16);
  u32(0);
  u32(14 + 40);
  u32(40);
  u32(2);
  u32(2);
  u16(1);
  u16(24);
  u32(0);
  u32(16);
  u32(2835);
  u32(2835);
  u32(0);
  u32(0);
  // The bytes run upward from shade and fill the row padding too, so comparing texts after a round
  // trip also covers the padding. Shade 40 gives 40 to 55 and shade 90 gives 90 to 105, so the two
  // pictures share no pixel byte.
  for (int i = 0; i < 16; ++i) b.push_back(static_cast<BYTE>(shade + i));
  std::string text;
  char hex[3];
  // Each byte becomes exactly two digits, the leading zero included, and the buffer of three
  // leaves room for the terminator.
  for (BYTE c : b) {
    std::snprintf(hex, sizeof hex, "%02x", c);
    text += hex;
  }
  return text;
}

// Returns the whole lVal, so callers mask a byte-sized property with 0xFF before they compare it.
// The expectation is not fatal: when the property is not found, the failure names its number and
// the test goes on.
LONG Long(ZQBase& o, LONG id, DWORD* state = nullptr) {
  uProp v;
  DWORD flags = 0;
  EXPECT_EQ(o.GetProperty(id, v, flags), 1) << id;
  if (state) *state = flags;
  return v.lVal;
}

// Gives back GetProperty's own result, for tests that only ask whether a value is there. When it
// is, a reference array and a string come on the heap and are released here, each with the call
// that fits its allocation: farzfree for the array, delete for the string.
int Found(ZQBase& o, LONG id) {
  uProp v;
  DWORD flags = 0;
  const int got = o.GetProperty(id, v, flags);
  if (got && ZQBase::GetPropertyDataType(id) == DataType::DT_sRefArray) farzfree(v.refs.items);
  if (got && ZQBase::GetPropertyDataType(id) == DataType::DT_NewCString) delete v.pStr;
  return got;
}

std::string Text(ZQBase& o, LONG id) {
  std::string t;
  EXPECT_EQ(o.GetPropertyAsText(id, t), 1) << id;
  return t;
}

// Base of the test classes below: one fresh model and one object tree over it for each test. Tests
// change the tree, commit it and then look at the records in m directly, or change m directly and
// look at what the tree reads.
class ZQDictTest : public ZQTest {
 protected:
  // The members are initialized in the order of their declaration, m before zq, and the tree is
  // built from m. Swapping the two declarations would hand ZQModel an unset pointer.
  ZQDictTest() : m(NewModel()), zq(new ZQModel(m)) {}
  // Deletes whatever tree zq points to at the end, so a test that rebuilds the tree must store the
  // new one in zq.
  ~ZQDictTest() override { delete zq; }

  // The model commit's passes over the model's children.
  void CommitPasses() {
    // Only the model's direct children are visited; a color or an attribute is written by the
    // commit of its palette or entity. The child list is copied for each pass, so a commit that
    // changes the list cannot upset the loop. Results of Commit are dropped here, so tests that
    // expect a failure call Commit on the object itself.
    for (LONG pass = 0; pass <= 6; ++pass)
      for (ZQBase* child : std::vector<ZQBase*>(zq->GetChildArray()))
        if (child && child->GetCommitOrder() == pass) child->Commit(zq, m);
  }

  // Takes an object out of the tree and destroys it.
  void Drop(ZQBase* object) {
    // The object must be a direct child of the model, since erasing the end iterator is undefined.
    // It leaves the child list and the identifier lookup while it still exists, and is destroyed
    // last, so neither is left with a dangling pointer.
    std::vector<ZQBase*>& children = zq->GetChildArray();
    children.erase(std::find(children.begin(), children.end(), object));
    zq->RemoveOriginId(object);
    delete object;
  }

  // The objects the tree generation makes for existing records.
  template <class T, class Owner>
  T* Generated(Owner* owner, LONG key) {
    // The flag is global and is raised for the constructor call alone. It has to be back at 0
    // before a test uses plain new, or that object would be built as a generated one as well. The
    // key is the position of the existing record.
    g_bGeneratingZQModel = 1;
    T* object = new T(owner, key);
    g_bGeneratingZQModel = 0;
    return object;
  }

  sModel* m;
  ZQModel* zq;
};

// ------------------------------------------------- fonts, palette, colors

class ZQPaletteTest : public ZQDictTest {
 protected:
  // Works from the inside out: the GDI palette, each identifier, then the arrays and the record
  // that holds them. The loop needs both ids and palNumEntries, so the record must go last. It
  // expects m->pal to be set; in a loop, each round's commit makes the record that the next round
  // drops.
  void DropPalette() {
    if (m->pal->hpal) DeleteObject(m->pal->hpal);
    for (int i = 0; m->pal->ids && i < m->pal->palNumEntries; ++i) delete m->pal->ids[i];
    delete m->pal->qnid;
    farzfree(m->pal->ids);
    farzfree(m->pal->palPalEntry);
    m->pal = static_cast<sColr*>(farzfree(m->pal));
    m->npal = 0;
  }
  // Sets all four values a color needs for its commit: index, red and the two fixed values 2 and
  // 3, the last of which comes back as peBlue. The index must lie between 0 and 239, or the first
  // expectation fails.
  ZQColor* NewColor(ZQPalette* pal, LONG index, BYTE red) {
    auto* c = new ZQColor(pal);
    EXPECT_GE(c->SetProperty(926, LongValue(index)), 0);
    EXPECT_GE(c->SetProperty(1057, ByteValue(red)), 0);
    EXPECT_GE(c->SetProperty(1058, ByteValue(2)), 0);
    EXPECT_GE(c->SetProperty(1059, ByteValue(3)), 0);
    return c;
  }
};

// The entry count is the larger of the color count and the highest index plus one, rounded up to a
// multiple of 16, with 16 as the least. Seventeen colors give 32; index 239 needs 240, which is 15
// x 16 already; indexes 0 and 20 are only two colors but need 21 entries, hence 32.
TEST_F(ZQPaletteTest, ANewPaletteHoldsItsColorsAndEveryIndexRoundedUpToSixteen) {
  struct Case {
    std::vector<LONG> indexes;
    WORD entries;
  };
  // The highest index decides when it is beyond the count: index 239 would
  // otherwise be written past 16 entries.
  for (const Case& c : {Case{{}, 16}, Case{{0, 1, 2, 3, 4}, 16},
                        Case{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 32},
                        Case{{239}, 240}, Case{{0, 20}, 32}}) {
    // The first round removes the palette the model came with, later rounds the one committed in
    // the round before. Without this, the entry count of an earlier case could hide a wrong
    // result.
    DropPalette();
    auto* pal = new ZQPalette(zq);
    // Red is the index plus one, so each entry shows which color was written to it and index 0
    // differs from a zeroed entry. The largest value, 239 + 1 = 240, still fits in a byte.
    for (LONG i : c.indexes) NewColor(pal, i, static_cast<BYTE>(i + 1));
    ASSERT_EQ(pal->Commit(zq, m), 1);
    ASSERT_NE(m->pal, nullptr);
    EXPECT_EQ(m->pal->palNumEntries, c.entries);
    EXPECT_EQ(m->npal, c.entries);
    EXPECT_EQ(m->pal->palVersion, 0x300);
    // Compares pointers: after the commit the record holds the very identifier the object was made
    // with, not a copy. DropPalette later deletes it through the record.
    EXPECT_EQ(m->pal->qnid, pal->GetOriginId());
    for (ZQBase* child : pal->GetChildArray()) {
      const LONG i = child->GetKey();
      ASSERT_GE(i, 0);
      EXPECT_EQ(m->pal->palPalEntry[i].peRed, i + 1);
      EXPECT_EQ(m->pal->ids[i], child->GetOriginId());
      // The commit also has to enter each color in the model's index table under its key, as other
      // objects' references are looked up there.
      EXPECT_EQ(zq->GetIndexTable(kZQColors)[static_cast<std::size_t>(i)], child);
      DWORD state = 0;
      EXPECT_EQ(Long(*child, 1057, &state) & 0xFF, i + 1);
      EXPECT_EQ(state, DWORD{PROP_LOADED});
    }
    EXPECT_FALSE(pal->IsDirty());
    Drop(pal);  // the records keep the identifiers
  }
}

TEST_F(ZQPaletteTest, ValuesTheClassesAccept) {
  auto* pal = Generated<ZQPalette>(zq, 0);
  auto* color = new ZQColor(pal);
  auto* font = new ZQFont(zq);
  auto* bitmap = new ZQBitmap(zq);
  struct Case {
    ZQBase* object;
    LONG id;
    LONG value;
    int ok;
  };
  // The version is accepted only as 768, which is 0x300; 767 and 0 are refused. A color index ends
  // at 239, a font size may be 0 but not negative, and a property that does not belong to the
  // class is refused whatever its value, as 926 is on the palette.
  for (const Case& c : {Case{pal, 1061, 768, 1}, Case{pal, 1061, 767, 0}, Case{pal, 1061, 0, 0},
                        Case{pal, 926, 1, 0}, Case{color, 926, 239, 1}, Case{color, 926, 240, 0},
                        Case{color, 926, -1, 0}, Case{color, 1057, 255, 1},
                        Case{color, 1061, 768, 0}, Case{font, 1161, 1, 1}, Case{font, 1161, 0, 1},
                        Case{font, 1161, -1, 0}, Case{font, 878, 0, 0}, Case{bitmap, 1276, 0, 0}})
    EXPECT_EQ(c.object->PValueIsValid(c.id, LongValue(c.value)), c.ok) << c.id << " " << c.value;
  // SetProperty checks the value first and answers -1 when it is refused; a result of 0 or more
  // means it was stored.
  EXPECT_EQ(color->SetProperty(926, LongValue(240)), -1);
  EXPECT_GE(color->SetProperty(926, LongValue(239)), 0);
  uProp empty = StrValue("");
  EXPECT_EQ(bitmap->SetProperty(148, empty), -1);
  delete empty.pStr;
  EXPECT_GE(bitmap->SetProperty(148, StrValue("x")), 0);
  // A text too short for a bitmap is refused, with the decoder's message.
  char bad[] = "424d00";
  // The text decodes to three bytes, the letters BM and a zero, which is less than a file header.
  uProp v = ZQNullValue();
  v.pszVal = bad;
  // The answer to the message box is set up before the call that raises it. Boxes() then gives the
  // texts shown, so the test can tell a refusal with a message from a silent one.
  AnswerBoxes(1);
  EXPECT_EQ(bitmap->PValueIsValid(1276, v), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Bitmap is corrupted.");
  const std::string good = BmpText(9);
  // pszVal is not const, hence the cast. The value is only checked and never stored, so the buffer
  // stays with good.
  v.pszVal = const_cast<char*>(good.c_str());
  EXPECT_EQ(bitmap->PValueIsValid(1276, v), 1);
  // A palette without record shows the version as a default.
  auto* fresh = new ZQPalette(zq);
  DWORD state = 0;
  EXPECT_EQ(Long(*fresh, 1061, &state), 0x300);
  EXPECT_EQ(state, DWORD{PROP_DEFAULT});
}

TEST_F(ZQPaletteTest, OneChangedColorRewritesItsEntryOnlyAndAColorIsNeverDeleted) {
  auto* pal = Generated<ZQPalette>(zq, 0);
  // Makes one color for every entry the model's palette has. The copies that follow read 16
  // entries, the count the test confirms near its end.
  for (LONG i = 0; i < m->pal->palNumEntries; ++i) Generated<ZQColor>(pal, i);
  std::vector<sPalEntry> before(m->pal->palPalEntry, m->pal->palPalEntry + 16);
  std::vector<PtUCObjectId*> ids(m->pal->ids, m->pal->ids + 16);
  ZQBase* third = pal->GetChildArray()[3];
  // The call answers false and leaves no trace: the color is neither marked for deletion nor
  // dirty. The same request on the palette must not mark its colors either.
  EXPECT_FALSE(third->DeleteThisObject(1));
  EXPECT_FALSE(third->ToDelete());
  EXPECT_FALSE(third->IsDirty());
  EXPECT_FALSE(static_cast<ZQBase*>(pal)->DeleteThisObject(TRUE));
  EXPECT_FALSE(pal->ToDelete());
  for (ZQBase* color : pal->GetChildArray()) EXPECT_FALSE(color->ToDelete());
  ASSERT_GE(third->SetProperty(1057, ByteValue(77)), 0);
  // A change to a color has to make its palette dirty. The passes reach only the palette, so a
  // palette that seemed unchanged could leave the new red value unwritten.
  EXPECT_TRUE(pal->IsDirty());
  CommitPasses();
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(m->pal->ids[i], ids[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(m->pal->palPalEntry[i].peGreen, before[static_cast<std::size_t>(i)].peGreen) << i;
    EXPECT_EQ(m->pal->palPalEntry[i].peRed, i == 3 ? 77 : before[static_cast<std::size_t>(i)].peRed)
        << i;
  }
  EXPECT_EQ(m->pal->palNumEntries, 16);
  // A second commit without changes writes nothing.
  m->pal->palPalEntry[3].peRed = 5;
  // The red value was changed from 77 to 5 behind the object's back. A commit that wrote the color
  // again would bring 77 back, and the read after it shows that values come from the record and
  // not from a copy in the object.
  CommitPasses();
  EXPECT_EQ(m->pal->palPalEntry[3].peRed, 5);
  EXPECT_EQ(Long(*third, 1057) & 0xFF, 5);
}

TEST_F(ZQPaletteTest, InsideTheProgramTheCommitRealisesTheGdiPalette) {
  // Must be set before the commit, as it is what makes the commit create hpal. It is a global, so
  // it goes back to 0 at the end of the test and later tests commit without GDI.
  g_bAppRunning = 1;
  DropPalette();
  auto* pal = new ZQPalette(zq);
  NewColor(pal, 4, 200);
  ASSERT_EQ(pal->Commit(zq, m), 1);
  ASSERT_NE(m->pal->hpal, nullptr);
  PALETTEENTRY e[16] = {};
  EXPECT_EQ(GetPaletteEntries(m->pal->hpal, 0, 16, e), 16u);
  EXPECT_EQ(e[4].peRed, 200);
  EXPECT_EQ(e[4].peBlue, 3);
  // A color beyond the entries grows the GDI palette with the record.
  NewColor(pal, 40, 9);
  // Index 40 needs 41 entries, which rounds up to 48. The record and the GDI palette have to agree
  // on that number, so both are checked.
  ASSERT_EQ(pal->Commit(zq, m), 1);
  EXPECT_EQ(m->pal->palNumEntries, 48);
  // With no buffer, GetPaletteEntries returns the number of entries in the palette.
  EXPECT_EQ(GetPaletteEntries(m->pal->hpal, 0, 0, nullptr), 48u);
  PALETTEENTRY grown = {};
  EXPECT_EQ(GetPaletteEntries(m->pal->hpal, 40, 1, &grown), 1u);
  EXPECT_EQ(grown.peRed, 9);
  g_bAppRunning = 0;
}

TEST_F(ZQPaletteTest, AColorWithoutAllItsValuesFailsThePaletteCommit) {
  auto* pal = Generated<ZQPalette>(zq, 0);
  auto* color = new ZQColor(pal);
  // The color gets its index and only one of its three color values. Its commit must answer 0 and
  // leave it dirty, so that the change is not taken for written.
  color->SetProperty(926, LongValue(20));
  color->SetProperty(1057, ByteValue(1));
  EXPECT_EQ(color->Commit(zq, m), 0);
  EXPECT_TRUE(color->IsDirty());
}

TEST_F(ZQPaletteTest, FontsCommitTheirLogfontAndSizeIntoTheirSlot) {
  const int slots = m->fontslots;
  const int used = m->nfonts;
  auto* font = new ZQFont(zq);
  uProp lf = ZQNullValue();
  // The LOGFONT is zeroed, so the fields the test does not set have known values. Once SetProperty
  // accepts it, the test no longer frees it.
  lf.pLogFont = static_cast<LOGFONT*>(farzcalloc(1, sizeof(LOGFONT)));
  lf.pLogFont->lfHeight = -17;
  std::snprintf(lf.pLogFont->lfFaceName, sizeof lf.pLogFont->lfFaceName, "%s", "Serif");
  ASSERT_GE(font->SetProperty(878, lf), 0);
  ASSERT_GE(font->SetProperty(1161, LongValue(120)), 0);
  PtUCObjectId* id = font->GetOriginId();
  // Asked before the commit, because the commit may take the free slot. The table must grow by one
  // slot if there was none free and keep its size otherwise.
  const bool hadFree = FirstFreeSlot(m->fonts, m->fontslots) >= 0;
  CommitPasses();
  ASSERT_GE(font->GetKey(), 0);
  // The reference is taken only after the commit, since growing the table may move it. After later
  // commits the test indexes m->fonts again for the same reason.
  const sTparms& slot = m->fonts[font->GetKey()];
  EXPECT_EQ(slot.qnid, id);
  EXPECT_EQ(slot.logfont.lfHeight, -17);
  EXPECT_STREQ(slot.logfont.lfFaceName, "Serif");
  EXPECT_EQ(slot.ptsize, 120);
  EXPECT_EQ(slot.inuse, 1);
  EXPECT_EQ(m->nfonts, used + 1);
  EXPECT_EQ(m->fontslots, hadFree ? slots : slots + 1);
  EXPECT_EQ(zq->GetIndexTable(kZQFonts)[static_cast<std::size_t>(font->GetKey())], font);
  DWORD state = 0;
  EXPECT_EQ(Long(*font, 1161, &state), 120);
  EXPECT_EQ(state, DWORD{PROP_LOADED});
  // A size set on a committed font is written; a removed LOGFONT fails.
  ASSERT_GE(font->SetProperty(1161, LongValue(90)), 0);
  EXPECT_EQ(font->Commit(zq, m), 1);
  EXPECT_EQ(m->fonts[font->GetKey()].ptsize, 90);
  font->RemoveProperty(878);
  // The size alone is not enough for a font: with the LOGFONT removed the commit answers 0, and
  // the slot keeps the face name it had.
  EXPECT_EQ(font->Commit(zq, m), 0);
  EXPECT_STREQ(m->fonts[font->GetKey()].logfont.lfFaceName, "Serif");
}

TEST_F(ZQPaletteTest, ABitmapTakesAPositionAndItsNameAndPicture) {
  CRDBitmapList* list = m->role_dict->GetBitmapList();
  auto* bitmap = new ZQBitmap(zq);
  // The identifier is copied by value, unlike in the font test. After the commit the object must
  // answer with the image's own identifier, so the old pointer proves nothing; equal contents and
  // the lookup by identifier do.
  const PtUCObjectId id = *bitmap->GetOriginId();
  ASSERT_GE(bitmap->SetProperty(148, StrValue("Clerk")), 0);
  const std::string data = BmpText(40);
  ASSERT_GE(bitmap->SetProperty(1276, TextValue(data.c_str())), 0);
  CommitPasses();
  ASSERT_GE(bitmap->GetKey(), 0);
  ASSERT_TRUE(list->IsValidIndex(bitmap->GetKey()));
  CRDBitmapImage* image = list->GetItemAt(bitmap->GetKey());
  EXPECT_EQ(image->GetBitmapName(), "Clerk");
  ASSERT_NE(image->GethDib(), nullptr);
  EXPECT_EQ(image->GetDIBWidth(), 2);
  EXPECT_EQ(bitmap->GetOriginId(), image->GetQuillonId());
  EXPECT_TRUE(*image->GetQuillonId() == id);
  EXPECT_EQ(zq->GetObjectFromOriginID(id), bitmap);
  EXPECT_EQ(Text(*bitmap, 148), "Clerk");
  uProp v;
  DWORD state = 0;
  ASSERT_EQ(bitmap->GetProperty(1276, v, state), 1);
  EXPECT_EQ(state, DWORD{PROP_LOADED});
  EXPECT_EQ(std::string(v.pszVal), data);
  // The picture text is made for the caller on each read and has to be released with farzfree.
  farzfree(v.pszVal);
  // A new picture replaces the old one.
  const std::string other = BmpText(90);
  ASSERT_GE(bitmap->SetProperty(1276, TextValue(other.c_str())), 0);
  // The image fetched after the first commit is used again below, so the new picture has to go
  // into the same list item.
  EXPECT_EQ(bitmap->Commit(zq, m), 1);
  char* now = image->ConvertDIBtoString();
  EXPECT_EQ(std::string(now), other);
  farzfree(now);
  // Deleting it queues the image's removal.
  const LONG key = bitmap->GetKey();
  // A deletion takes four steps in this order: start the queue, mark the object, let CheckDeletes
  // take it out of the tree and queue an entry, then run the queue. The key is read beforehand, as
  // the object must not be used once CheckDeletes has run.
  ZQNewDeferredDeletes();
  bitmap->DeleteThisObject(1);
  zq->CheckDeletes(m);
  LONG count = 0;
  const ZQDeferredDelete* queued = ZQGetDeferredDeletes(count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(queued[0].kind, 1);
  EXPECT_EQ(queued[0].key, key);
  ZQRunDeferredDeletes(m);
  EXPECT_FALSE(list->IsValidIndex(key));
}

// -------------------------------------------------------------- roles

class ZQRoleTest : public ZQDictTest {
 protected:
  CRDRoleList& Roles() { return *m->role_dict->GetRoleList(); }
  // Returns the position the list gave the new role, which is what Generated takes as the key. It
  // stays -1 if AddItem does not set it.
  long AddRole(const char* name) {
    long at = -1;
    EXPECT_EQ(Roles().AddItem(CRDRoleContext(name, ""), at), 1);
    return at;
  }
};

TEST_F(ZQRoleTest, ValuesTheClassesAccept) {
  auto* role = new ZQRole(zq);
  auto* group = new ZQRoleGroup(zq);
  auto* resource = new ZQResource(zq);
  auto* assoc = new ZQRRGAssociation(zq);
  auto* bitmap = new ZQBitmap(zq);
  struct Case {
    ZQBase* object;
    LONG id;
    uProp value;
    int ok;
  };
  // Shape type runs from 0 to 44 and importance ends at 2. A reference must be of the right class:
  // a role takes a bitmap or null, while an association needs a role and a group and may go
  // without a resource. A resource has no shape type, so even 1 is refused for it.
  const Case cases[] = {
      {role, 1225, LongValue(45), 0},      {role, 1225, LongValue(44), 1},
      {role, 1225, LongValue(-1), 0},      {role, 1278, LongValue(3), 0},
      {role, 1278, LongValue(2), 1},       {group, 1225, LongValue(45), 0},
      {group, 1278, LongValue(2), 1},      {role, 1224, RefValue(bitmap), 1},
      {role, 1224, RefValue(role), 0},     {role, 1224, RefValue(nullptr), 1},
      {assoc, 1254, RefValue(role), 1},    {assoc, 1254, RefValue(nullptr), 0},
      {assoc, 1280, RefValue(group), 1},   {assoc, 1280, RefValue(role), 0},
      {assoc, 1304, RefValue(nullptr), 1}, {assoc, 1304, RefValue(resource), 1},
      {assoc, 1304, RefValue(role), 0},    {resource, 1225, LongValue(1), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.object->PValueIsValid(c.id, c.value), c.ok)
        << NumberOf(c.object->GetObjectType()) << " " << c.id;
  uProp empty = StrValue("");
  EXPECT_EQ(role->PValueIsValid(148, empty), 0);
  EXPECT_EQ(resource->PValueIsValid(148, empty), 0);
  delete empty.pStr;
  // Validity asks for a name.
  EXPECT_EQ(role->IsValid(), 0);
  role->SetProperty(148, StrValue("Clerk"));
  EXPECT_EQ(role->IsValid(), 1);
  // Null passes PValueIsValid for the bitmap reference, as the table above shows, yet a role that
  // holds such a record does not count as valid. The two checks are separate questions.
  role->SetProperty(1224, RefValue(nullptr));
  EXPECT_EQ(role->IsValid(), 0);
}

TEST_F(ZQRoleTest, ANewRoleReferringToANewBitmapGetsTheBitmapsFinalKey) {
  auto* bitmap = new ZQBitmap(zq);
  bitmap->SetProperty(148, StrValue("Clerk"));
  bitmap->SetProperty(1276, TextValue(BmpText(3).c_str()));
  auto* role = new ZQRole(zq);
  role->SetProperty(148, StrValue("Clerk"));
  role->SetProperty(879, StrValue("Files the orders"));
  role->SetProperty(1224, RefValue(bitmap));
  role->SetProperty(1225, LongValue(44));
  role->SetProperty(1278, LongValue(2));
  auto* group = new ZQRoleGroup(zq);
  group->SetProperty(148, StrValue("Office"));
  auto* resource = new ZQResource(zq);
  resource->SetProperty(148, StrValue("Desk"));
  auto* assoc = new ZQRRGAssociation(zq);
  assoc->SetProperty(1254, RefValue(role));
  assoc->SetProperty(1280, RefValue(group));
  assoc->SetProperty(1304, RefValue(resource));
  // None of the objects has a key yet; the references are pointers to objects. The passes must
  // commit the bitmap before the role, and role, group and resource before the association. In
  // another order an entry would be given the -1 of an object not yet committed.
  CommitPasses();
  ASSERT_GE(bitmap->GetKey(), 0);
  ASSERT_GE(role->GetKey(), 0);
  CRDRole* item = Roles().GetItemAt(role->GetKey());
  EXPECT_EQ(item->GetBitmapId(), bitmap->GetKey());
  EXPECT_EQ(item->Name(), "Clerk");
  EXPECT_EQ(item->GetShapeType(), 44);
  EXPECT_EQ(item->GetImportance(), RoleImportance::High);
  EXPECT_EQ(role->GetOriginId(), item->GetQuillonId());
  CRDAssociation* a = m->role_dict->GetAssociationList()->GetItemAt(assoc->GetKey());
  EXPECT_EQ(a->GetRoleID(), role->GetKey());
  EXPECT_EQ(a->GetRoleGroupID(), group->GetKey());
  EXPECT_EQ(a->GetResourceID(), resource->GetKey());
  // Reads come from the entries, through the index tables for references.
  DWORD state = 0;
  uProp v;
  ASSERT_EQ(role->GetProperty(1224, v, state), 1);
  EXPECT_EQ(v.pRef, bitmap);
  EXPECT_EQ(state, DWORD{PROP_LOADED});
  EXPECT_EQ(Text(*role, 879), "Files the orders");
  EXPECT_EQ(Long(*role, 1225), 44);
  ASSERT_EQ(assoc->GetProperty(1304, v, state), 1);
  EXPECT_EQ(v.pRef, resource);
  EXPECT_EQ(Text(*resource, 148), "Desk");
  EXPECT_EQ(Text(*group, 148), "Office");
  // A second commit without changes writes nothing.
  item->SetName("Renamed");
  // The entry was renamed directly, so a commit that wrote the unchanged role again would bring
  // back Clerk.
  CommitPasses();
  EXPECT_EQ(item->Name(), "Renamed");
}

TEST_F(ZQRoleTest, AssociationReferencesAreWrittenUntilARemovedRecord) {
  const long r0 = AddRole("first"), r1 = AddRole("second");
  long g = -1, res = -1, at = -1;
  m->role_dict->GetRoleTypeList()->AddItem(CRDRoleTypeContext("group"), g);
  m->role_dict->GetResourceList()->AddItem(CRDResourceContext("desk", ""), res);
  CRDAssociationList& assocs = *m->role_dict->GetAssociationList();
  // The association starts empty and gets its three positions through the setters, so the record
  // exists in full before the tree objects are made over it.
  assocs.AddItem(CRDAssociationContext(), at);
  assocs.GetItemAt(at)->SetRoleID(r0);
  assocs.GetItemAt(at)->SetRoleGroupID(g);
  assocs.GetItemAt(at)->SetResourceID(res);
  ZQRole* roles[2] = {Generated<ZQRole>(zq, r0), Generated<ZQRole>(zq, r1)};
  auto* assoc = Generated<ZQRRGAssociation>(zq, at);
  // A null resource reference stores none.
  ASSERT_GE(assoc->SetProperty(1304, RefValue(nullptr)), 0);
  // Only the resource has a property record, so only that position changes, to -1. The role
  // position must stay as it was.
  CommitPasses();
  EXPECT_EQ(assocs.GetItemAt(at)->GetResourceID(), -1);
  EXPECT_EQ(assocs.GetItemAt(at)->GetRoleID(), r0);
  // A removed record ends the walk: the changed role after it is not written.
  assoc->RemoveProperty(1304);
  // The order of the calls matters: the removal of 1304 is already record 0, and the new role
  // reference comes after it. The assertion that follows confirms this order before the commit is
  // judged.
  ASSERT_GE(assoc->SetProperty(1254, RefValue(roles[1])), 0);
  ASSERT_EQ(assoc->GetPropRecords()[0].state, DWORD{PROP_REMOVED});
  CommitPasses();
  EXPECT_EQ(assocs.GetItemAt(at)->GetRoleID(), r0);
  // Without it, the role is written.
  ASSERT_GE(assoc->SetProperty(1254, RefValue(roles[1])), 0);
  CommitPasses();
  EXPECT_EQ(assocs.GetItemAt(at)->GetRoleID(), r1);
}

TEST_F(ZQRoleTest, DeferredDeletionsRunInKindAndKeyOrderAndSkipStaleKeys) {
  // The eight roles take positions 0 to 7, so keys 3 and 7 name real entries and 99 does not.
  for (int i = 0; i < 8; ++i) AddRole(("role " + std::to_string(i)).c_str());
  long g = -1;
  m->role_dict->GetRoleTypeList()->AddItem(CRDRoleTypeContext("group"), g);
  ZQNewDeferredDeletes();
  auto* seven = Generated<ZQRole>(zq, 7);
  auto* three = Generated<ZQRole>(zq, 3);
  auto* group = Generated<ZQRoleGroup>(zq, g);
  group->DeleteThisObject(1);
  seven->DeleteThisObject(1);
  three->DeleteThisObject(1);
  zq->CheckDeletes(m);
  // CheckDeletes has taken all three objects out of the tree, though nothing is removed from the
  // dictionary until the queue is run.
  EXPECT_EQ(zq->GetChildCount(), 0);
  AddDeferredDelete(3, 3, 99, -1);  // no such position
  AddDeferredDelete(3, 3, 7, -1);   // removed by the entry before
  AddDeferredDelete(7, 7, 2, 0);
  AddDeferredDelete(7, 7, 5, 0);
  AddDeferredDelete(8, 8, 0, -1);
  std::vector<std::pair<int, LONG>> order;
  for (const ZQDeferredDelete& e : ZQDeferredDeleteOrder()) order.emplace_back(e.kind, e.key);
  // The order does not depend on the order of queueing: the group was queued first and comes last.
  // Keys of kind 7 run from the highest down, 5 before 2, while keys of kind 3 run upward. The
  // second 7 and the 99 keep their place in the queue and are skipped only when it is run.
  const std::vector<std::pair<int, LONG>> expected = {{7, 5}, {7, 2}, {8, 0},  {3, 3},
                                                      {3, 7}, {3, 7}, {3, 99}, {2, g}};
  EXPECT_EQ(order, expected);
  ZQRunDeferredDeletes(m);
  // Of the four role entries two have an effect. Positions 3 and 7 are freed once each, in that
  // order, and 8 - 2 = 6 roles remain.
  const std::deque<long>& freed = Roles().FreePositions();
  EXPECT_EQ(std::vector<long>(freed.begin(), freed.end()), (std::vector<long>{3, 7}));
  EXPECT_FALSE(m->role_dict->GetRoleTypeList()->IsValidIndex(g));
  EXPECT_EQ(Roles().GetNumItems(), 6);
  LONG count = 0;
  EXPECT_EQ(ZQGetDeferredDeletes(count), nullptr);
}

// ---------------------------------------------------------------- UDPs

class ZQUdpTest : public ZQDictTest {
 protected:
  // With the default of -1 no type record is set at all, which is not the same as setting type 0.
  // One test relies on such a definition without a type.
  ZQUDPDefinition* NewDef(const char* name, int type = -1) {
    auto* d = new ZQUDPDefinition(zq);
    EXPECT_GE(d->SetProperty(147, TextValue(name)), 0);
    if (type >= 0) {
      EXPECT_GE(d->SetProperty(968, ByteValue(static_cast<BYTE>(type))), 0);
    }
    return d;
  }
  // Makes the object for a category and enters it in the index table by hand. Property 813 is read
  // from bits and turned into objects through that table, so a category missing there could not be
  // returned.
  ZQUDPCategory* Category(LONG key) {
    auto* c = Generated<ZQUDPCategory>(zq, key);
    std::vector<ZQBase*>& t = zq->GetIndexTable(kZQUdpCategories);
    // The table is only ever made longer: key 5 needs at least 6 places, and the places between
    // are filled with null.
    if (t.size() <= static_cast<std::size_t>(key)) t.resize(static_cast<std::size_t>(key) + 1);
    t[static_cast<std::size_t>(key)] = c;
    return c;
  }
};

TEST_F(ZQUdpTest, ValuesTheClassesAccept) {
  auto* def = new ZQUDPDefinition(zq);
  auto* cat = new ZQUDPCategory(zq);
  // A zero as the first character makes a name invalid, while one further on does no harm. A null
  // name is refused too.
  char zero[] = "0 cost";
  char fine[] = "cost 0";
  uProp v = ZQNullValue();
  v.pszVal = zero;
  EXPECT_EQ(def->PValueIsValid(147, v), 0);
  v.pszVal = fine;
  EXPECT_EQ(def->PValueIsValid(147, v), 1);
  EXPECT_EQ(def->PValueIsValid(147, ZQNullValue()), 0);
  struct Case {
    ZQBase* object;
    LONG id;
    LONG value;
    int ok;
  };
  // A category numbered 40 takes a table of 41 slots, and the same sum would overflow for
  // 2147483647, the largest LONG, which is refused. Types end at 13, precision at 127, and the
  // multi-select byte is accepted as 0x80 but not as 0x40.
  for (const Case& c : {Case{def, 968, 13, 1}, Case{def, 968, 14, 0}, Case{def, 911, 127, 1},
                        Case{def, 911, 128, 0}, Case{def, 829, 127, 1}, Case{def, 1200, 0x80, 1},
                        Case{def, 1200, 0x40, 0}, Case{def, 926, 0, 1}, Case{def, 926, -1, 0},
                        Case{def, 926, 2147483647, 0}, Case{def, 847, 1, 0}, Case{cat, 926, 40, 1},
                        Case{cat, 926, 2147483647, 0}, Case{cat, 926, -1, 0}, Case{cat, 850, 7, 1},
                        Case{cat, 968, 1, 0}})
    EXPECT_EQ(c.object->PValueIsValid(c.id, LongValue(c.value)), c.ok) << c.id << " " << c.value;
  uProp refused = TextValue("0 cost");
  EXPECT_EQ(def->SetProperty(147, refused), -1);
  farzfree(refused.pszVal);  // a refused value stays the caller's
}

TEST_F(ZQUdpTest, NewDefinitionsTakeTheFirstFreeSlotAndATypelessOneLeavesItFree) {
  auto* a = NewDef("a", 1);
  auto* b = NewDef("b", 3);
  CommitPasses();
  ASSERT_EQ(a->GetKey(), 0);
  ASSERT_EQ(b->GetKey(), 1);
  EXPECT_EQ(m->nudfs, 2);
  EXPECT_EQ(m->udfs[0].qnid, a->GetOriginId());
  DWORD state = 0;
  EXPECT_EQ(Long(*b, 968, &state) & 0xFF, 3);
  EXPECT_EQ(state, DWORD{PROP_LOADED});
  EXPECT_EQ(Text(*a, 147), "a");
  // Deleting the first at the end of a commit packs the table: slot 1 is
  // free, and the next definition takes it before the table grows.
  ZQNewDeferredDeletes();
  a->DeleteThisObject(1);
  // Only marks and queues the deletion. The table is packed when the queue is run: b moves from
  // slot 1 to slot 0, so keys held by tree objects made earlier no longer fit.
  zq->CheckDeletes(m);
  ZQRunDeferredDeletes(m);
  EXPECT_EQ(m->nudfs, 1);
  EXPECT_STREQ(m->udfs[0].name, "b");
  const int slots = m->udfslots;
  ASSERT_EQ(FirstFreeSlot(m->udfs, slots), 1);
  // The commit builds the tree anew from the packed table.
  delete zq;
  // Deleting the old tree ends a and b as well, so neither may be used from here on. The new tree
  // goes into zq, where the fixture's destructor finds it.
  zq = new ZQModel(m);
  auto* c = NewDef("c");  // no type: the slot stays free
  // The commit gives c key 1, but with type 0 in the record FirstFreeSlot still counts the slot as
  // free. That is how d can take the same slot in the next commit and leave c with key -1.
  CommitPasses();
  EXPECT_EQ(c->GetKey(), 1);
  EXPECT_EQ(m->udfslots, slots);
  EXPECT_EQ(m->udfs[1].type, 0);
  EXPECT_EQ(FirstFreeSlot(m->udfs, m->udfslots), 1);
  auto* d = NewDef("d", 7);
  CommitPasses();
  EXPECT_EQ(d->GetKey(), 1);
  EXPECT_EQ(c->GetKey(), -1);  // lost the free slot it never filled
  EXPECT_EQ(m->udfs[1].qnid, d->GetOriginId());
  EXPECT_EQ(m->udfslots, slots);
  EXPECT_STREQ(m->udfs[1].name, "d");
  // A changed sequence number keeps the record where it is.
  ASSERT_GE(d->SetProperty(926, LongValue(5)), 0);
  CommitPasses();
  EXPECT_EQ(d->GetKey(), 1);
  EXPECT_EQ(m->udfs[1].type, 7);
  EXPECT_EQ(m->udfslots, slots);
}

TEST_F(ZQUdpTest, PrecisionDateStyleAndMultiSelectFollowTheType) {
  auto* integer = NewDef("int", 3);
  integer->SetProperty(911, ByteValue(4));
  auto* text = NewDef("text", 1);
  text->SetProperty(1200, ByteValue(0x80));
  auto* list = NewDef("list", 8);
  list->SetProperty(1200, ByteValue(0x80));
  auto* real = NewDef("real", 7);
  real->SetProperty(911, ByteValue(3));
  auto* date = NewDef("date", 11);
  date->SetProperty(829, ByteValue(2));
  date->SetProperty(1200, ByteValue(0x80));
  CommitPasses();
  // The commit drops what does not suit the type, rather than refusing it: an integer (3) keeps no
  // precision and a text (1) no multi-select, so fmt is 0 and the property reads as not found. The
  // real (7) keeps its precision, the list (8) its multi-select.
  EXPECT_EQ(m->udfs[integer->GetKey()].fmt, 0);
  EXPECT_EQ(Found(*integer, 911), 0);
  EXPECT_EQ(m->udfs[text->GetKey()].fmt, 0);
  EXPECT_EQ(Found(*text, 1200), 0);
  EXPECT_EQ(Long(*list, 1200) & 0xFF, 0x80);
  EXPECT_EQ(Long(*real, 911) & 0xFF, 3);
  EXPECT_EQ(Found(*real, 829), 0);
  // Style and multi-select share one byte: 0x80 for multi-select and 2 for the style give 0x82.
  // Reading 829 must therefore give 2 without the high bit.
  EXPECT_EQ(m->udfs[date->GetKey()].fmt, 0x82);
  EXPECT_EQ(Long(*date, 829) & 0xFF, 2);
  // A second commit without changes writes nothing.
  m->udfs[real->GetKey()].fmt = 6;
  // fmt was set to 6 directly; writing the unchanged definition again would bring back 3.
  CommitPasses();
  EXPECT_EQ(m->udfs[real->GetKey()].fmt, 6);
}

TEST_F(ZQUdpTest, CategoriesAreAddedToADefinitionAndGrowTheTablesWithTheCapacity) {
  auto* def = NewDef("cost", 3);
  CommitPasses();
  sUdf& u = m->udfs[def->GetKey()];
  // Puts the definition into category 1 directly, as membership that was there before the list is
  // set.
  u.catbits->setBit(1);
  ZQUDPCategory* cats[] = {Category(1), Category(2), Category(5)};
  // The list adds and does not replace. Bits 2 and 5 join bit 1, and def, which is not a category,
  // is left out. Reading gives the three categories by rising index, although category 1 was never
  // in the list.
  ASSERT_GE(def->SetProperty(813, RefsValue({cats[1], cats[2], def})), 0);
  CommitPasses();
  uProp v;
  DWORD state = 0;
  ASSERT_EQ(def->GetProperty(813, v, state), 1);
  EXPECT_EQ(state, DWORD{PROP_LOADED});
  ASSERT_EQ(v.refs.count, 3);
  EXPECT_EQ(v.refs.items[0], cats[0]);
  EXPECT_EQ(v.refs.items[1], cats[1]);
  EXPECT_EQ(v.refs.items[2], cats[2]);
  farzfree(v.refs.items);
  // A category beyond the capacity (committed later in the pass) grows the
  // name and identifier tables and the display sets with it.
  auto* far = new ZQUDPCategory(zq);
  far->SetProperty(926, LongValue(50));
  ASSERT_GE(def->SetProperty(813, RefsValue({far})), 0);
  // Only the definition is committed. far has no key yet, so its sequence number 50 is used, and
  // the tables grow to 50 + 1 = 51. Its name entry stays null, because far itself has not been
  // written.
  ASSERT_EQ(def->Commit(zq, m), 1);
  EXPECT_EQ(m->udpcatslots, 51);
  for (RWBitVec* set : m->catsets) EXPECT_GE(set->length(), 51u);
  EXPECT_TRUE(m->udfs[def->GetKey()].catbits->testBit(50));
  EXPECT_EQ(m->udpcat_names[50], nullptr);
  EXPECT_EQ(DeleteUDPCategory(m, 50), 1);
  EXPECT_FALSE(m->udfs[def->GetKey()].catbits->testBit(50));
  // A removed list takes the definition out of every category.
  def->RemoveProperty(813);
  CommitPasses();
  // An empty membership is stored as no bit set at all, so code that reads catbits has to expect
  // null.
  EXPECT_EQ(m->udfs[def->GetKey()].catbits, nullptr);
  EXPECT_EQ(Found(*def, 813), 0);
}

TEST_F(ZQUdpTest, ACategoryCommitsToItsSequenceNumberOrElseToItsOwnIndex) {
  auto* cat = new ZQUDPCategory(zq);
  cat->SetProperty(147, TextValue("Costs"));
  cat->SetProperty(926, LongValue(40));
  cat->SetProperty(849, LongValue(1));
  CommitPasses();
  EXPECT_EQ(cat->GetKey(), 40);
  EXPECT_EQ(m->udpcatslots, 41);
  // All four display sets grow to the new length, though only one gets a bit. Property 849 belongs
  // to set 2; the checks below tie 847 to set 0 and 848 to set 1.
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(m->catsets[s]->length(), 41u) << s;
    EXPECT_EQ(m->catsets[s]->testBit(40), s == 2) << s;
  }
  EXPECT_STREQ(m->udpcat_names[40], "Costs");
  EXPECT_EQ(m->udpcat_ids[40], cat->GetOriginId());
  DWORD state = 0;
  EXPECT_EQ(Long(*cat, 849, &state), 1);
  EXPECT_EQ(state, DWORD{PROP_LOADED});
  EXPECT_EQ(Long(*cat, 847), 0);
  EXPECT_EQ(Long(*cat, 926), 40);
  // Committed, it has no sequence record: a change goes to its own index.
  cat->SetProperty(147, TextValue("Expenses"));
  cat->SetProperty(849, LongValue(0));
  cat->SetProperty(847, LongValue(1));
  CommitPasses();
  EXPECT_STREQ(m->udpcat_names[40], "Expenses");
  EXPECT_FALSE(m->catsets[2]->testBit(40));
  EXPECT_TRUE(m->catsets[0]->testBit(40));
  // One built from the model the same.
  auto* built = Category(3);
  built->SetProperty(848, LongValue(1));
  CommitPasses();
  EXPECT_TRUE(m->catsets[1]->testBit(3));
  // Key 3 lies inside the 41 slots, so this commit must not change the capacity.
  EXPECT_EQ(m->udpcatslots, 41);
  // Deleting a category clears it at once.
  cat->DeleteThisObject(1);
  // No queue is run here, unlike for roles, bitmaps and definitions: CheckDeletes itself empties
  // the name, the identifier and the display bits at index 40.
  zq->CheckDeletes(m);
  EXPECT_EQ(m->udpcat_names[40], nullptr);
  EXPECT_EQ(m->udpcat_ids[40], nullptr);
  EXPECT_FALSE(m->catsets[0]->testBit(40));
}

TEST_F(ZQUdpTest, ADeletedDefinitionsInstancesLeaveAtTheEndOfTheCommit) {
  for (int i = 0; i < 2; ++i) new_activ(m);
  new_icom(m);
  auto* first = NewDef("first", 3);
  auto* second = NewDef("second", 3);
  CommitPasses();
  const int act = m->nacts - 1;
  const int icom = m->nicoms - 1;
  // An instance names its definition by position in m->udfs, so it has to be renumbered when the
  // table is packed. The values 1 and 2 tell the two instances apart afterwards.
  sIudf one{};
  one.udf = first->GetKey();
  one.val.ival = 1;
  sIudf two{};
  two.udf = second->GetKey();
  two.val.ival = 2;
  add_audf(m, act, &one, 0);
  add_audf(m, act, &two, 0);
  add_iudf(m, icom, &one, 0);
  add_iudf(m, icom, &two, 0);
  ASSERT_EQ(m->acts[act].nudis, 2);
  ZQNewDeferredDeletes();
  first->DeleteThisObject(1);
  zq->CheckDeletes(m);
  LONG count = 0;
  const ZQDeferredDelete* queued = ZQGetDeferredDeletes(count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(queued[0].kind, 8);
  ZQRunDeferredDeletes(m);
  EXPECT_EQ(m->nudfs, 1);
  EXPECT_STREQ(m->udfs[0].name, "second");
  // The same check runs over the activity and the icom. The instance of the first definition is
  // gone; the other pointed to position 1, which became 0 when the table was packed, so its udf
  // must now be 0 while its value is still 2.
  for (const auto& [udis, n] : {std::pair{m->acts[act].udis, m->acts[act].nudis},
                                std::pair{m->icoms[icom].udis, m->icoms[icom].nudis}}) {
    ASSERT_EQ(n, 1);
    EXPECT_EQ(udis[0].udf, 0);
    EXPECT_EQ(udis[0].val.ival, 2);
  }
}

TEST_F(ZQUdpTest, ListValuesToRemoveGoByDefinitionFromTheHighestIndexDown) {
  auto* list = NewDef("colours", 9);
  CommitPasses();
  sUdf& u = m->udfs[list->GetKey()];
  u.list = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
  // nstr is the number of values in use and n the room in the arrays; the list starts out full at
  // five.
  u.list->nstr = u.list->n = 5;
  u.list->ids = static_cast<PtUCObjectId**>(farzcalloc(5, sizeof(PtUCObjectId*)));
  auto* values = static_cast<LONG*>(farzcalloc(5, sizeof(LONG)));
  for (int i = 0; i < 5; ++i) values[i] = 10 * i;
  u.list->vals = values;
  // Listed low first: removing value 1 before 3 would remove 40 instead of 30.
  ZQAddUdpValueRemoval(list->GetKey(), 1);
  ZQAddUdpValueRemoval(list->GetKey(), 3);
  // Index 3 goes first and takes 30, then index 1 takes 10, which leaves 0, 20 and 40. In the
  // order of listing, removing index 1 would leave 0, 20, 30, 40, and index 3 would then be 40.
  ZQRunUdpValueRemovals(m);
  ASSERT_EQ(u.list->nstr, 3);
  const LONG* kept = static_cast<LONG*>(u.list->vals);
  EXPECT_EQ(kept[0], 0);
  EXPECT_EQ(kept[1], 20);
  EXPECT_EQ(kept[2], 40);
  LONG count = 0;
  // Running the removals does not empty their list. Both stay readable until ZQRunDeferredDeletes
  // clears them.
  EXPECT_NE(ZQGetUdpValueRemovals(count), nullptr);
  EXPECT_EQ(count, 2);
  ZQRunDeferredDeletes(m);
  EXPECT_EQ(ZQGetUdpValueRemovals(count), nullptr);
}

TEST_F(ZQUdpTest, ListValueChildrenGrowTheListAndRemovedOnesAreNamedByTheirIndex) {
  auto* list = NewDef("colours", 8);
  CommitPasses();
  // Values of the list as the value objects stand for them: two new ones,
  // then (committed) one whose sequence record is removed.
  std::vector<ZQPlainObject*> values;
  for (int i = 0; i < 2; ++i) values.push_back(new ZQPlainObject(list, ZQUDPValue::kClassId));
  values[1]->SetProperty(927, LongValue(1));
  // The definition's commit makes room for its two new value children but does not write them: n
  // becomes 2 while nstr stays 0.
  ASSERT_EQ(list->Commit(zq, m), 1);
  sUdfList* l = m->udfs[list->GetKey()].list;
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->n, 2);  // room made for the new values
  EXPECT_EQ(l->nstr, 0);
  EXPECT_NE(l->ids, nullptr);
  // As the value class's commit fills them; both stay new (uncommitted).
  l->nstr = 2;
  // Stands for a committed value with key 4. The record is set and then removed, which leaves a
  // removed record whose number no longer tells the index, so the removal has to use the key.
  auto* kept = new ZQPlainObject(list, ZQUDPValue::kClassId, "", nullptr, 4);
  kept->SetProperty(927, LongValue(4));
  kept->RemoveProperty(927);
  list->SetProperty(1219, TextValue("The colours"));
  // Two values in use plus two children still new make room for 4; kept has a key and is not
  // counted as new. The same commit writes the description and lists the removal.
  ASSERT_EQ(list->Commit(zq, m), 1);
  LONG count = 0;
  const ZQUdpValueRemoval* removals = ZQGetUdpValueRemovals(count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(removals[0].udf, list->GetKey());
  EXPECT_EQ(removals[0].value, 4);  // its own index, not the zeroed number
  EXPECT_EQ(l->n, 4);               // grown to count + new values
  EXPECT_STREQ(m->udfs[list->GetKey()].descr, "The colours");
}

TEST_F(ZQUdpTest, ATableThatCannotGrowFailsTheCommitBeforeAnythingIsWritten) {
  auto* cat = new ZQUDPCategory(zq);
  cat->SetProperty(147, TextValue("Costs"));
  cat->SetProperty(926, LongValue(4000));
  const int slots = m->udpcatslots;
  AnswerBoxes(4);
  {
    DirtyHeap heap;
    // The next allocation fails, and the effect is kept to this block so that the retry below has
    // a normal heap. The answer for the message box is prepared before it.
    DirtyHeap::FailNext(1);
    EXPECT_EQ(cat->Commit(zq, m), 0);
  }
  EXPECT_EQ(m->udpcatslots, slots);
  EXPECT_TRUE(cat->IsDirty());
  EXPECT_EQ(cat->GetKey(), -1);
  // The failed commit kept the object's records, its dirty state and its key of -1, so the same
  // object can simply be committed again. Number 4000 then gives 4001 slots.
  EXPECT_EQ(cat->Commit(zq, m), 1);
  EXPECT_EQ(m->udpcatslots, 4001);
  EXPECT_STREQ(m->udpcat_names[4000], "Costs");
}

// --------------------------------------------------------- data models

class ZQTevroTest : public ZQDictTest {};

TEST_F(ZQTevroTest, DataModelsTakeARecordAndANullIdentifierReadsAsNotFound) {
  ASSERT_EQ(m->nextrecs, 0);
  auto* dm = new ZQTevroModel(zq);
  dm->SetProperty(147, TextValue("Orders database"));
  PtUCObjectId repo = ZQNewGuidId();
  dm->SetProperty(1312, IdValue(repo));
  CommitPasses();
  EXPECT_EQ(m->nextrecs, 1);
  EXPECT_EQ(m->extrecs_on, 1);
  EXPECT_EQ(dm->GetKey(), 0);
  // The record shares the object's own identifier, as the pointer comparison shows. The identifier
  // set through 1312 is kept apart from it in qnid.
  EXPECT_EQ(m->extrecs[0].apiid, dm->GetOriginId());
  EXPECT_STREQ(m->extrecs[0].name, "Orders database");
  DWORD state = 0;
  uProp v;
  ASSERT_EQ(dm->GetProperty(1312, v, state), 1);
  EXPECT_TRUE(*v.pId == repo);
  EXPECT_EQ(state, DWORD{PROP_LOADED});
  EXPECT_EQ(dm->IsValid(), 1);
  *m->extrecs[0].qnid = g_nullOriginId;
  // The pointer in the record is still set and only its contents are the null identifier, so the
  // read has to judge the contents.
  EXPECT_EQ(Found(*dm, 1312), 0);
  // A data model cannot lose its name.
  dm->RemoveProperty(147);
  EXPECT_EQ(dm->Commit(zq, m), 0);
  EXPECT_TRUE(dm->IsDirty());
  // The failed commit left the removal and the dirty state on the object. Both are cleared by
  // hand, so that it is back to its committed state before it is deleted.
  dm->RemoveProperties();
  dm->ResetDirty();
  // Deleted, its record is free for the next one.
  dm->DeleteThisObject(1);
  zq->CheckDeletes(m);
  // The record is freed by CheckDeletes itself. extrecs_on counts the records in use and drops to
  // 0, while nextrecs counts the table and stays 1, so the next data model takes record 0 again.
  EXPECT_EQ(m->extrecs_on, 0);
  auto* next = new ZQTevroModel(zq);
  next->SetProperty(147, TextValue("Stock"));
  CommitPasses();
  EXPECT_EQ(next->GetKey(), 0);
  EXPECT_EQ(m->nextrecs, 1);
  EXPECT_EQ(m->extrecs_on, 1);
}

TEST_F(ZQTevroTest, EntitiesAndAttributesCarryTheirFlagsAndNames) {
  auto* dm = new ZQTevroModel(zq);
  dm->SetProperty(147, TextValue("Orders database"));
  auto* fresh = new ZQTevroEntity(zq);
  fresh->SetProperty(147, TextValue("Order"));
  auto* linked = new ZQTevroEntity(zq);
  linked->SetProperty(147, TextValue("Customer"));
  linked->SetProperty(799, LongValue(0));
  linked->SetProperty(1303, RefValue(dm));
  auto* only = new ZQTevroEntity(zq);
  only->SetProperty(147, TextValue("Note"));
  only->SetProperty(798, LongValue(1));
  // Attributes are children of their entity, not of the model. The passes reach them only through
  // the entity's commit, which gives them the entity's key to store in ent.
  auto* oneName = new ZQTevroAttribute(fresh);
  oneName->SetProperty(147, TextValue("Number"));
  auto* twoNames = new ZQTevroAttribute(fresh);
  twoNames->SetProperty(147, TextValue("Date"));
  twoNames->SetProperty(801, TextValue("Order date"));
  twoNames->SetProperty(1252, TextValue("DATE"));
  auto* ofOnly = new ZQTevroAttribute(only);
  ofOnly->SetProperty(147, TextValue("Text"));
  ofOnly->SetProperty(798, LongValue(0));
  auto* ofLinked = new ZQTevroAttribute(linked);
  ofLinked->SetProperty(147, TextValue("Id"));
  CommitPasses();
  EXPECT_EQ(m->nents, 3);
  EXPECT_EQ(m->natts, 4);
  // Neither 798 nor 799 was set on this entity, so these are the flags of a new one; 799 then
  // reads as 1 and there is no data model to find.
  EXPECT_EQ(m->ents[fresh->GetKey()].eflags, 0x50);
  EXPECT_EQ(Long(*fresh, 799), 1);
  EXPECT_EQ(Found(*fresh, 1303), 0);
  uProp v;
  DWORD state = 0;
  ASSERT_EQ(linked->GetProperty(1303, v, state), 1);
  EXPECT_EQ(v.pRef, dm);
  // The reference is stored as the data model's key, so the data model must be committed before
  // the entity.
  EXPECT_EQ(m->ents[linked->GetKey()].tvsrc, dm->GetKey());
  EXPECT_EQ(m->atts[oneName->GetKey()].ent, fresh->GetKey());
  // One name is kept as the parent name.
  EXPECT_STREQ(m->atts[oneName->GetKey()].parentname, "Number");
  EXPECT_EQ(m->atts[oneName->GetKey()].name, nullptr);
  EXPECT_EQ(Text(*oneName, 147), "Number");
  // With only one name there is no name in the record, yet 801 counts as found and reads as an
  // empty text, not as null.
  ASSERT_EQ(oneName->GetProperty(801, v, state), 1);
  EXPECT_STREQ(v.pszVal, "");
  EXPECT_EQ(Text(*twoNames, 147), "Date");
  EXPECT_EQ(Text(*twoNames, 801), "Order date");
  EXPECT_EQ(Text(*twoNames, 1252), "DATE");
  // Flags read through the entity.
  EXPECT_EQ(Long(*ofOnly, 798), 1);
  // The attribute's own record holds the 0 it was given, but 798 reads as 1, because the entity's
  // value is the one that counts.
  EXPECT_EQ(m->atts[ofOnly->GetKey()].xvonly, 0);
  // The same the other way round: the attribute's record is set to 1, and 799 still reads as the 0
  // of its entity.
  m->atts[ofLinked->GetKey()].generated = 1;
  EXPECT_EQ(Long(*ofLinked, 799), 0);
  EXPECT_EQ(m->att_ids[oneName->GetKey()], oneName->GetOriginId());
  // Validity: an entity from a data model needs its data model identifier.
  EXPECT_EQ(fresh->IsValid(), 1);
  EXPECT_EQ(linked->IsValid(), 0);
  // The flags are cleared before the question is asked again. Both identifiers are then supplied,
  // 858 on the entity and 856 on its attribute.
  linked->ClearValidFlags();
  linked->SetProperty(858, IdValue(ZQNewGuidId()));
  ofLinked->SetProperty(856, IdValue(ZQNewGuidId()));
  EXPECT_EQ(linked->IsValid(), 1);
  // A renamed entity from a data model keeps its name; a second commit
  // without changes writes nothing.
  CommitPasses();
  // The name is set twice on purpose. Only the second call leaves a changed record, and that is
  // the state in which the commit must keep Customer.
  linked->SetProperty(147, TextValue("Client"));
  linked->SetProperty(147, TextValue("Client 2"));  // now a changed record
  CommitPasses();
  EXPECT_STREQ(m->ents[linked->GetKey()].name, "Customer");
  m->ents[fresh->GetKey()].xvonly = 1;
  // xvonly was set to 1 directly in the record; a commit that wrote the unchanged entity again
  // would overwrite it.
  CommitPasses();
  EXPECT_EQ(m->ents[fresh->GetKey()].xvonly, 1);
  // Deleting an entity deletes its attributes first and frees the records.
  const LONG key = fresh->GetKey();
  // The key is read first, as the object is gone after CheckDeletes. The entity takes its two
  // attributes with it, so 4 - 2 = 2 attributes and 3 - 1 = 2 entities remain, and eflags of 0
  // shows the record as free.
  fresh->DeleteThisObject(1);
  zq->CheckDeletes(m);
  EXPECT_EQ(m->nents, 2);
  EXPECT_EQ(m->natts, 2);
  EXPECT_EQ(m->ents[key].eflags, 0);
}

TEST_F(ZQTevroTest, ValuesTheClassesAccept) {
  auto* dm = new ZQTevroModel(zq);
  auto* e = new ZQTevroEntity(zq);
  auto* a = new ZQTevroAttribute(e);
  struct Case {
    ZQBase* object;
    LONG id;
    uProp value;
    int ok;
  };
  // A null name passes for a data model but not for an entity or an attribute. The flags take 0 or
  // 1 only, with -1 and 2 refused. Property 1303 belongs to the entity and takes a data model or
  // null; an attribute refuses it even with a data model.
  const Case cases[] = {
      {dm, 147, ZQNullValue(), 1}, {dm, 838, ZQNullValue(), 0}, {e, 147, ZQNullValue(), 0},
      {e, 798, LongValue(1), 1},   {e, 798, LongValue(2), 0},   {e, 799, LongValue(-1), 0},
      {e, 1303, RefValue(dm), 1},  {e, 1303, RefValue(e), 0},   {e, 1303, RefValue(nullptr), 1},
      {a, 147, ZQNullValue(), 0},  {a, 799, LongValue(1), 1},   {a, 799, LongValue(2), 0},
      {a, 1303, RefValue(dm), 0},  {a, 801, ZQNullValue(), 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.object->PValueIsValid(c.id, c.value), c.ok)
        << NumberOf(c.object->GetObjectType()) << " " << c.id;
  EXPECT_EQ(e->SetProperty(147, TextValue("")), -1);  // an empty text is stored as none
}

}  // namespace
}  // namespace pm::test
