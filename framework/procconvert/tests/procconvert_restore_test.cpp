// The restore direction: primitives, UDP instance records, counting, the
// driver's numbering, allocation, model fields, repairs and failures.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/basicutil/status_strings.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/procconvert/xv_model_count.h"
#include "framework/procconvert/xv_restore_dump.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_udp.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "procconvert_restore_fixture.h"
#include "procdata/core/message_strings.h"

namespace procconvert_test {
namespace {

namespace fs = std::filesystem;

// --- primitives ---------------------------------------------------------------------

TEST_F(RestoreTest, IntegersNarrowToTheirLowBitsAndAnAbsentPropertyLeavesTheField) {
  // Each setter writes a long and the restore keeps only the low bits of the field's width: 300 -
  // 256 = 44 in a byte, 200 - 256 = -56 in a signed byte, 70000 - 65536 = 4464 in a short.
  PrimitiveProbe p;
  Int(model_, 885, 300);
  BYTE byte = 7;
  EXPECT_EQ(p.RestoreByte(model_, 885, byte), KWTTrue);
  EXPECT_EQ(byte, 44);
  Int(model_, 886, 200);
  signed char sbyte = 0;
  EXPECT_EQ(p.RestoreSByte(model_, 886, sbyte), KWTTrue);
  EXPECT_EQ(sbyte, -56);
  Int(model_, 887, 70000);
  short s = 0;
  EXPECT_EQ(p.RestoreShort(model_, 887, s), KWTTrue);
  EXPECT_EQ(s, 4464);
  // Property 888 was not set on the model, so the call reports KWTFalse and the caller's 9
  // survives. A caller can therefore preload a default before it restores a field.
  BYTE kept = 9;
  EXPECT_EQ(p.RestoreByte(model_, 888, kept), KWTFalse);
  EXPECT_EQ(kept, 9);
}

// A date travels as one decimal number, year * 10000 + month * 100 + day. For 1999 the model holds
// 19991231, which splits into 1999, 12 and 31; for year 1 it holds 11231, so the year may have
// fewer than four digits.
TEST_F(RestoreTest, DatesSplitIntoYearMonthAndDay) {
  PrimitiveProbe p;
  for (long year : {1L, 1999L, 2026L, 9999L}) {
    SCOPED_TRACE(year);
    Int(model_, 827, year * 10000 + 1231);
    uDate date{};
    EXPECT_EQ(p.RestoreDate(model_, 827, date), KWTTrue);
    EXPECT_EQ(date.year, year);
    EXPECT_EQ(date.month, 12);
    EXPECT_EQ(date.day, 31);
  }
}

TEST_F(RestoreTest, TextsCharactersAndAnEmptyText) {
  PrimitiveProbe p;
  model_->PostCreateSetString(147, "abc");
  // The preset 'z' tells a written character from an untouched one. Only the first character of
  // "abc" is taken.
  char c = 'z';
  EXPECT_EQ(p.RestoreChar(model_, 147, c), KWTTrue);
  EXPECT_EQ(c, 'a');
  // An empty text: no character, but a text of one zero byte.
  GVSPropertyRawAccessorT<KWTString> empty{KWTString("")};
  model_->SetProperty(914, empty, 1);
  c = 'z';
  EXPECT_EQ(p.RestoreChar(model_, 914, c), KWTFalse);
  EXPECT_EQ(c, 'z');
  // An empty text still counts as present: the call returns KWTTrue and hands out an allocated
  // block holding just the terminator. The caller owns that block and frees it even though the
  // text has no characters.
  char* text = nullptr;
  ASSERT_EQ(p.RestoreLPSTR(model_, 914, text), KWTTrue);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text[0], '\0');
  DeallocateArdelMemory(text);
}

// The first 32 hex digits are the 16 GUID bytes in order and the next 8 are the number, lowest
// byte first, so "01000000" reads as 1. The first case has 39 digits and gives null, lower-case
// digits are accepted, and in the 44-digit case the trailing FFFF is ignored.
TEST_F(RestoreTest, OriginIdTextsOfFortyDigitsOrMoreGiveAnIdAndShorterOnesNull) {
  PrimitiveProbe p;
  struct Case {
    const char* text;
    bool null;
  } cases[] = {{"000102030405060708090A0B0C0D0E0F0100000", true},
               {"000102030405060708090A0B0C0D0E0F01000000", false},
               {"000102030405060708090a0b0c0d0e0f01000000", false},
               {"000102030405060708090A0B0C0D0E0F01000000FFFF", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    model_->PostCreateSetString(147, c.text);
    // Starts as a non-null pointer that is never followed, so a null result proves that the call
    // wrote it. A text that is too short still returns KWTTrue; null is its stored value, not a
    // failure.
    PtUCObjectId* id = reinterpret_cast<PtUCObjectId*>(&p);  // overwritten
    ASSERT_EQ(p.RestoreQNOriginIdStr(model_, 147, id), KWTTrue);
    if (c.null) {
      EXPECT_EQ(id, nullptr);
      continue;
    }
    ASSERT_NE(id, nullptr);
    BYTE expected[16];
    for (int i = 0; i < 16; ++i) expected[i] = static_cast<BYTE>(i);
    EXPECT_EQ(std::memcmp(&id->GetGuid(), expected, 16), 0);
    EXPECT_EQ(id->GetNumber(), 1u);
    // The restored id is a new object that belongs to the caller, so each pass of the loop
    // releases its own.
    delete id;
  }
}

// Unlike the integer primitives, these two overwrite the field when the property is absent: 255
// stands for no colour and -1 for no index. The preset 3 shows that the old value does not
// survive.
TEST_F(RestoreTest, AbsentAndEmptyReferencesGiveNoColourAndNoIndex) {
  PrimitiveProbe p;
  BYTE color = 3;
  EXPECT_EQ(p.RestoreColor(model_, 954, color), KWTFalse);
  EXPECT_EQ(color, 255);
  int index = 3;
  EXPECT_EQ(p.RestoreReferenceIndex(model_, 820, index), KWTFalse);
  EXPECT_EQ(index, -1);
  // A reference that is present but points at nothing must end the same way as an absent one. For
  // the colour only the stored 255 is checked here, not the returned value.
  GVSRefRawAccessor none(nullptr);
  model_->SetProperty(954, none, 1);
  model_->SetProperty(820, none, 1);
  color = 3;
  index = 3;
  p.RestoreColor(model_, 954, color);
  EXPECT_EQ(color, 255);
  EXPECT_EQ(p.RestoreReferenceIndex(model_, 820, index), KWTFalse);
  EXPECT_EQ(index, -1);
  // A present colour gives its palette position, a font its index.
  auto* palette = Make(1062, model_);
  auto* colour = Make(996, palette);
  // The position is narrowed to a byte like other byte fields: 300 becomes 44. The colour uses
  // property 926 of the referenced object, while the font below uses the object's index.
  Int(colour, 926, 300);
  Ref(model_, 954, colour);
  EXPECT_EQ(p.RestoreColor(model_, 954, color), KWTTrue);
  EXPECT_EQ(color, 44);
  auto* font = Make(1004, model_);
  font->SetIndex(6);
  Ref(model_, 820, font);
  EXPECT_EQ(p.RestoreReferenceIndex(model_, 820, index), KWTTrue);
  EXPECT_EQ(index, 6);
}

// The two calls differ only when the property is absent. PutBit leaves the byte alone and returns
// KWTFalse; PutFlagCond treats absence as false and clears the bit, so 0xFF without bit 3 (0x08)
// becomes 0xF7.
TEST_F(RestoreTest, AnAbsentFlagClearsTheBitThroughPutFlagCondAndLeavesItThroughPutBit) {
  PrimitiveProbe p;
  unsigned char flags = 0xFF;
  EXPECT_EQ(p.PutBit(model_, 890, flags, 3), KWTFalse);
  EXPECT_EQ(flags, 0xFF);
  p.PutFlagCond(model_, 890, flags, 3);
  EXPECT_EQ(flags, 0xF7);
  Int(model_, 890, 0);
  flags = 0xFF;
  EXPECT_EQ(p.PutBit(model_, 890, flags, 0), KWTTrue);
  EXPECT_EQ(flags, 0xFE);
  // Any non-zero value counts as true: 5 sets only bit 0, turning 0xFE back into 0xFF. The value's
  // own bits are not copied into the byte.
  Int(model_, 890, 5);
  EXPECT_EQ(p.PutBit(model_, 890, flags, 0), KWTTrue);
  EXPECT_EQ(flags, 0xFF);
}

// The count is passed by reference and corrected along with the allocation, so a caller that
// stores it as the slot count matches the real block. Zero and negative counts both become 1.
TEST_F(RestoreTest, ABufferOfNoElementsGetsOne) {
  PrimitiveProbe p;
  for (int given : {0, -5}) {
    SCOPED_TRACE(given);
    int count = given;
    void* block = p.AllocateBuffer(count, 8);
    EXPECT_EQ(count, 1);
    EXPECT_NE(block, nullptr);
    DeallocateArdelMemory(block);
  }
}

// --- UDP instances ------------------------------------------------------------------

class UDPInstanceTest : public RestoreTest {
 protected:
  // The base set-up has to run first because it creates model_, which owns the objects made here.
  // The definition's index 4 is the number that later appears in the records' udf field.
  void SetUp() override {
    RestoreTest::SetUp();
    activity_ = Make(1005, model_);
    definition_ = Make(1014, model_);
    definition_->SetIndex(4);
    Int(definition_, 968, 8);
    // The sequence numbers are deliberately unsorted. A restore that sorted the selections would
    // give 3, 5, 7 and one that keeps the reference order gives 7, 3, 5, so the two can be told
    // apart.
    for (long sequence : {7L, 3L, 5L}) {
      auto* value = Make(1018, definition_);
      Int(value, 927, sequence);
      values_.push_back(value);
    }
  }
  // The instance's index picks its slot in the record array, and reference 971 ties it to the
  // definition. Callers choose the index freely, which lets a test aim outside the array.
  MBBaseObject* Instance(long index) {
    auto* instance = Make(1015, activity_);
    instance->SetIndex(index);
    Ref(instance, 971, definition_);
    return instance;
  }
  MBBaseObject* activity_ = nullptr;
  MBBaseObject* definition_ = nullptr;
  std::vector<MBBaseObject*> values_;
};

// The count is an output only: the preset 9 is replaced by 0, and no array is allocated that the
// caller would have to free.
TEST_F(UDPInstanceTest, AnOwnerWithoutInstancesGivesNoRecords) {
  PrimitiveProbe p;
  int count = 9;
  EXPECT_EQ(p.RestoreUDFInstancesFor(activity_, count), nullptr);
  EXPECT_EQ(count, 0);
}

// The instance with index 1 is created before the one with index 0, so the checks also show that
// records are placed by index and not by creation order.
TEST_F(UDPInstanceTest, SelectionsKeepTheReferenceListsOrderAndOneSelectionNeedsNoArray) {
  auto* many = Instance(1);
  for (MBBaseObject* v : values_) many->PostCreateAppendRef(1201, v);
  auto* one = Instance(0);
  one->PostCreateAppendRef(1201, values_[2]);
  PrimitiveProbe p;
  int count = 0;
  sIudf* records = p.RestoreUDFInstancesFor(activity_, count);
  ASSERT_NE(records, nullptr);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(records[1].udf, 4);
  ASSERT_EQ(records[1].val.sel.count, 3);
  ASSERT_NE(records[1].val.sel.many, nullptr);
  EXPECT_EQ(records[1].val.sel.many[0], 7);
  EXPECT_EQ(records[1].val.sel.many[1], 3);
  EXPECT_EQ(records[1].val.sel.many[2], 5);
  // A single selection is stored directly in sel.one (the third value, 5) and sel.many stays null.
  // Code that reads the selections has to look at the count before it picks one of the two fields.
  EXPECT_EQ(records[0].val.sel.count, 1);
  EXPECT_EQ(records[0].val.sel.one, 5);
  EXPECT_EQ(records[0].val.sel.many, nullptr);
  // The caller owns the result in three layers: the id and the selection array of each record,
  // then the record array itself. The inner ones must go first because they are reached through
  // the array.
  for (int i = 0; i < count; ++i) {
    delete records[i].qnid;
    DeallocateArdelMemory(records[i].val.sel.many);
  }
  DeallocateArdelMemory(records);
}

// Both faults carry the same message and code, so the exception's object is what tells them apart:
// the offending value in the first case, the instance in the second.
TEST_F(UDPInstanceTest, AnOwnValueOfAListTypeAndAnIndexOutsideTheRecordsThrow) {
  struct Case {
    const char* name;
    long index;
    bool ownValue;
  } cases[] = {{"own value of a list type", 0, true}, {"index outside the records", 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh activity for each case keeps the instance of the earlier case out of the count. With
    // one instance the array has one record, so index 3 lies outside it.
    activity_ = Make(1005, model_);
    auto* instance = Instance(c.index);
    GVObject* value = c.ownValue ? Make(1018, instance) : nullptr;
    if (!c.ownValue) instance->PostCreateAppendRef(1201, values_[0]);
    PrimitiveProbe p;
    int count = 0;
    try {
      p.RestoreUDFInstancesFor(activity_, count);
      ADD_FAILURE() << "no exception";
    } catch (const xvRestoreException& e) {
      EXPECT_STREQ(e.GetMessage().data(), "R20: sIudf");
      EXPECT_EQ(e.GetCode(), 2);
      EXPECT_EQ(e.GetObject(), c.ownValue ? value : static_cast<GVObject*>(instance));
    }
  }
}

// --- counting -----------------------------------------------------------------------

class CountTest : public RestoreTest {
 protected:
  // The diagram and scope are made on the first call and reused, so the links of one test share an
  // owner. The vertex values are appended one by one to property 969 in the order given.
  MBArrowLink* Link(std::vector<long> vertices) {
    if (diagram_ == nullptr) {
      diagram_ = Make(1000, model_);
      scope_ = Make(992, diagram_);
    }
    auto* link = Make<MBArrowLink>(991, scope_);
    for (long v : vertices) link->PostCreateAppendInteger(969, v);
    return link;
  }
  MBBaseObject* diagram_ = nullptr;
  MBBaseObject* scope_ = nullptr;
};

// The list is a start point of two values followed by groups of four whose last value is the
// segment kind. Here 2 + 3 * 4 = 14 values give the kinds 2, 1, 2, that is two horizontal segments
// and one vertical.
TEST_F(CountTest, SegmentsCountByKindAndAShortVertexListAddsALinkOnly) {
  xvSegmentCounter counter;
  Link({0, 0, 10, 0, 0, 2, 10, 10, 0, 1, 20, 10, 0, 2})->AcceptVisitor(&counter);
  EXPECT_EQ(counter.GetLinkCount(), 1);
  EXPECT_EQ(counter.GetHorizontalCount(), 2);
  EXPECT_EQ(counter.GetVerticalCount(), 1);
  // Five values are one short of a start point and a full group, so no segment is read. The link
  // itself still counts and the segment totals stay at 2 and 1.
  Link({0, 0, 10, 0, 2})->AcceptVisitor(&counter);
  EXPECT_EQ(counter.GetLinkCount(), 2);
  EXPECT_EQ(counter.GetHorizontalCount(), 2);
  EXPECT_EQ(counter.GetVerticalCount(), 1);
}

// The link is counted before its segments are looked at, so the link count is already 1 when kind
// 3 throws. The exception names no object, so a handler must accept a null one.
TEST_F(CountTest, ASegmentKindOtherThanOneOrTwoThrowsAfterTheLinkIsCounted) {
  xvSegmentCounter counter;
  try {
    Link({0, 0, 10, 0, 0, 3})->AcceptVisitor(&counter);
    ADD_FAILURE() << "no exception";
  } catch (const xvRestoreException& e) {
    EXPECT_STREQ(e.GetMessage().data(), "E45: MBArrowLink");
    EXPECT_EQ(e.GetCode(), 4);
    EXPECT_EQ(e.GetObject(), nullptr);
  }
  EXPECT_EQ(counter.GetLinkCount(), 1);
  EXPECT_EQ(counter.GetHorizontalCount(), 0);
}

TEST_F(CountTest, BoxesOfDataStoresAndExternalsCountTwiceAndSequenceNumbersIndex) {
  auto* diagram = Make(1000, model_);
  auto* tree = Make(1009, model_);
  // Five boxes each show one object of their own and a sixth shows nothing. That gives 6 boxes and
  // 5 activities; only the data store and external boxes, 2 in all, count as duplicable.
  const std::int16_t shown[] = {999, 1003, 1005, 1034, 1010};
  for (std::int16_t type : shown) Ref(Make(995, diagram), 788, Make(type, model_));
  Make(995, diagram);
  auto* center = Make(997, model_);
  // A sequence number in property 926 becomes the object's index during the visit. The second cost
  // centre has none and keeps the index 8 it was given, so counting also changes the model and not
  // just the totals.
  Int(center, 926, 5);
  auto* unnumbered = Make(997, model_);
  unnumbered->SetIndex(8);
  xvModelCountVisitor counts;
  GVDepthFirstWalker walker(model_, nullptr);
  while (walker.Traverse() == KWTTrue) walker.GetValue()->AcceptVisitor(&counts);
  EXPECT_EQ(counts.GetBoxCount(), 6);
  EXPECT_EQ(counts.GetDuplicableBoxCount(), 2);
  EXPECT_EQ(counts.GetActivityCount(), 5);
  EXPECT_EQ(counts.GetDiagramCount(), 2);
  EXPECT_EQ(counts.GetCostCenterCount(), 2);
  EXPECT_EQ(center->GetIndex(), 5);
  EXPECT_EQ(unnumbered->GetIndex(), 8);
  // Diagrams and node trees share one numbering, in walk order.
  EXPECT_NE(dynamic_cast<MBBaseObject*>(diagram)->GetIndex(),
            dynamic_cast<MBBaseObject*>(tree)->GetIndex());
  // Two different indexes below 2 fit a shared numbering of one diagram and one node tree.
  // Separate numberings would give both the index 0.
  EXPECT_LT(std::max(diagram->GetIndex(), tree->GetIndex()), 2);
}

// --- the driver ---------------------------------------------------------------------

TEST_F(RestoreTest, AnEmptyModelRestoresToEmptyArraysOfOneZeroedSlot) {
  // Declared outside the inner scope so that the record outlives the restorer: everything below is
  // read after the restorer has been destroyed.
  AdoptedModel adopted;
  {
    xvModelRestore restore(model_);
    ASSERT_EQ(restore.RestoreFromCore(), KWTTrue);
    adopted.m = restore.AdoptModel();
  }
  sModel* m = adopted.m;
  ASSERT_NE(m, nullptr);
  const struct {
    const char* name;
    int used;
    int slots;
    const void* array;
  } arrays[] = {{"acts", m->nacts, m->actslots, m->acts},
                {"icoms", m->nicoms, m->icomslots, m->icoms},
                {"dgrs", m->ndgrs, m->dgrslots, m->dgrs},
                {"fonts", m->nfonts, m->fontslots, m->fonts},
                {"costctrs", m->ncostctrs, m->costctrslots, m->costctrs},
                {"ents", m->nents, m->entslots, m->ents},
                {"atts", m->natts, m->attslots, m->atts},
                {"udfs", m->nudfs, m->udfslots, m->udfs},
                {"assocs", m->nassocs, m->assocslots, m->assocs},
                {"cruds", m->ncruds, m->crudslots, m->cruds},
                {"iruns", m->nirun, m->irunslots, m->iruns}};
  // Used counts and slot counts are separate: nothing is used, yet each of these arrays has one
  // slot and a real block, so code may take the address of slot 0 even for an empty model.
  for (const auto& a : arrays) {
    SCOPED_TRACE(a.name);
    EXPECT_EQ(a.used, 0);
    EXPECT_EQ(a.slots, 1);
    EXPECT_NE(a.array, nullptr);
  }
  EXPECT_EQ(m->acts[0].inuse, 0);
  // The free slot is not all zero here: -1 marks an association with no icom, because 0 would be a
  // valid index.
  EXPECT_EQ(m->assocs[0].icom, -1);
  // Not every array gets the one-slot minimum: external records and the string table stay null
  // with a count of 0, so they need a null check before use.
  EXPECT_EQ(m->extrecs, nullptr);
  EXPECT_EQ(m->nextrecs, 0);
  EXPECT_EQ(m->strtab, nullptr);
  EXPECT_EQ(m->nstrtab, 0);
  EXPECT_EQ(m->npal, 0);
  // With no categories at all there is still room for 32, and the category set's length has to
  // match the slot count.
  EXPECT_EQ(m->udpcatslots, 32);
  ASSERT_NE(m->catsets[0], nullptr);
  EXPECT_EQ(m->catsets[0]->length(), 32u);
  EXPECT_NE(m->act_ids, nullptr);
  EXPECT_NE(m->udpcat_names, nullptr);
}

// Ownership rule of the driver: until AdoptModel is called the record belongs to the restorer,
// whose destructor frees it and clears gp_cm, so the global does not point at freed memory.
TEST_F(RestoreTest, ARecordNotAdoptedIsFreedAndNoLongerCurrent) {
  {
    xvModelRestore restore(model_);
    ASSERT_EQ(restore.RestoreFromCore(), KWTTrue);
    EXPECT_EQ(gp_cm, restore.GetXVModel());
  }
  // The record is gone (the leak check of this binary sees the rest).
  EXPECT_EQ(gp_cm, nullptr);
}

TEST_F(RestoreTest, OrdinaryDiagramsComeFirstThenFEODiagramsByDecompositionNumber) {
  for (int i = 0; i < 6; ++i) Make(1000, model_);
  std::vector<MBBaseObject*> walk = WalkOrder(1000);
  ASSERT_EQ(walk.size(), 6u);
  // Walk positions 1, 3, 5 are the FEO diagrams A (5), B (2) and C (2).
  const long numbers[] = {5, 2, 2};
  // Ordinary diagrams at walk positions 0, 2 and 4 take indexes 0, 1 and 2. Then B and C, both
  // with number 2, keep their walk order as 3 and 4, and A with number 5 comes last as 5.
  for (int k = 0; k < 3; ++k) {
    Int(walk[2 * k + 1], 864, 1);
    Int(walk[2 * k + 1], 833, numbers[k]);
  }
  // The probe runs just these two steps, in the driver's order, so the numbering can be checked
  // without filling or repairing any records.
  xvModelRestore restore(model_);
  xvModelRestoreProbe probe(restore);
  probe.Reindex();
  probe.Allocate();
  const long expected[] = {0, 5, 1, 3, 2, 4};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(walk[i]->GetIndex(), expected[i]);
  }
}

// A missing number and -7 are treated alike, so those two diagrams keep their walk order as 1 and
// 2 ahead of the one numbered 2. The only ordinary diagram comes last in the walk and still gets
// 0.
TEST_F(RestoreTest, AnFEODiagramWithoutOrWithANegativeDecompositionNumberSortsUnderZero) {
  for (int i = 0; i < 4; ++i) Make(1000, model_);
  std::vector<MBBaseObject*> walk = WalkOrder(1000);
  Int(walk[0], 864, 1);
  Int(walk[0], 833, 2);
  Int(walk[1], 864, 1);  // no number
  Int(walk[2], 864, 1);
  Int(walk[2], 833, -7);
  // walk[3] has no FEO flag: an ordinary diagram.
  xvModelRestore restore(model_);
  xvModelRestoreProbe probe(restore);
  probe.Reindex();
  probe.Allocate();
  EXPECT_EQ(walk[3]->GetIndex(), 0);
  EXPECT_EQ(walk[1]->GetIndex(), 1);
  EXPECT_EQ(walk[2]->GetIndex(), 2);
  EXPECT_EQ(walk[0]->GetIndex(), 3);
}

TEST_F(RestoreTest, BoxesOfActivitiesAreNumberedFromTheFrontAndOthersFromTheBack) {
  auto* diagram = Make(1000, model_);
  for (int i = 0; i < 4; ++i) Make(995, diagram);
  std::vector<MBBaseObject*> boxes = WalkOrder(995);
  // The fourth box gets no reference. Boxes 0 and 2 show activities and count up from 0; box 1 (a
  // data store) and box 3 (nothing) count down from 3, so the two groups meet without overlapping.
  Ref(boxes[0], 788, Make(1005, model_));
  Ref(boxes[1], 788, Make(999, model_));
  Ref(boxes[2], 788, Make(1005, model_));
  xvModelRestore restore(model_);
  xvModelRestoreProbe probe(restore);
  probe.Reindex();
  probe.Allocate();
  const long expected[] = {0, 3, 1, 2};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(boxes[i]->GetIndex(), expected[i]) << i;
  ASSERT_NE(probe.Record(), nullptr);
  // Three shown objects make three records, but four slots are reserved. The spare one leaves room
  // for the repair that gives further boxes of a data store their own records.
  EXPECT_EQ(probe.Record()->nacts, 3);
  EXPECT_EQ(probe.Record()->actslots, 4);
}

// Sequence numbers are used directly as indexes, so the slot count is the highest number plus one,
// not the number of objects: one cost centre numbered 4 needs 5 slots. Category 40 likewise lifts
// the size from 32 to 41, in the category sets too.
TEST_F(RestoreTest, CostCentresAndDefinitionsAtHighSequenceNumbersGetRoomBelowThem) {
  Int(Make(997, model_), 926, 4);
  Int(Make(1014, model_), 926, 2);
  Int(Make(1013, model_), 926, 40);
  xvModelRestore restore(model_);
  xvModelRestoreProbe probe(restore);
  probe.Reindex();
  probe.Allocate();
  sModel* m = probe.Record();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->costctrslots, 5);
  EXPECT_EQ(m->udfslots, 3);
  EXPECT_EQ(m->udpcatslots, 41);
  EXPECT_EQ(m->catsets[3]->length(), 41u);
  EXPECT_NO_THROW(restore.GetXVCostCenter(4));
  EXPECT_NO_THROW(restore.GetXVUserDefinedProperty(2));
}

TEST_F(RestoreTest, ModelFieldsDictionarySettingsShapesCurrencyAndRevision) {
  // The empty entry keeps its place as a null pointer, so the positions of later entries do not
  // shift: "b" stays at index 2.
  for (const char* s : {"a", "", "b"}) {
    GVVPropertyRawAccessorT<KWTString> entry;
    entry.ApplyValue(KWTString(s), 1);
    model_->SetProperty(1258, entry, 1);
  }
  // Fifteen values are offered but the record holds twelve, so 130, 140 and 150 are dropped rather
  // than written past the array.
  for (long v = 1; v <= 15; ++v) model_->PostCreateAppendInteger(1246, v * 10);
  // Bitmap slots: an entry that is no bitmap leaves its slot.
  Make(1214, model_);
  Make(1214, model_);
  // Numbered as the model's numbering of its bitmaps does: in walk order.
  WalkOrder(1214)[0]->SetIndex(0);
  // The bitmap with index 1 is used because slots start at zero: index 0 could not be told from a
  // slot that was skipped. The foreign entry in the middle leaves slot 1 at 0 and the next bitmap
  // still lands in slot 2.
  MBBaseObject* second = WalkOrder(1214)[1];
  second->SetIndex(1);
  for (GVObject* entry :
       {static_cast<GVObject*>(second), static_cast<GVObject*>(Make(1005, model_)),
        static_cast<GVObject*>(second)})
    model_->PostCreateAppendRef(1247, entry);
  model_->PostCreateSetString(1209, "EUR");
  model_->PostCreateSetString(825, "Euro");
  Int(model_, 1210, 2);
  // The revision is kept as a short, so 70000 comes back as 4464.
  Int(model_, 1101, 70000);
  AdoptedModel adopted;
  xvModelRestore restore(model_);
  ASSERT_EQ(restore.RestoreFromCore(), KWTTrue);
  EXPECT_EQ(restore.GetRevisionNumber(), 4464);
  adopted.m = restore.AdoptModel();
  sModel* m = adopted.m;
  ASSERT_EQ(m->nstrtab, 3);
  EXPECT_STREQ(m->strtab[0], "a");
  EXPECT_EQ(m->strtab[1], nullptr);
  EXPECT_STREQ(m->strtab[2], "b");
  for (int i = 0; i < 12; ++i) EXPECT_EQ(m->dgrcnt_a[i], (i + 1) * 10) << i;
  EXPECT_EQ(m->dgrcnt_b[0], 1);
  EXPECT_EQ(m->dgrcnt_b[1], 0);
  EXPECT_EQ(m->dgrcnt_b[2], 1);
  ASSERT_NE(m->currency, nullptr);
  // Layout of the currency block: the placement byte at 0, the symbol from 1 with its terminator
  // no later than 11, and the name from 12. Comparing 17 bytes covers the name's terminator at 16.
  const char expected[18] = {2, 'E', 'U', 'R', 0, 0, 0, 0, 0, 0, 0, 0, 'E', 'u', 'r', 'o', 0, 0};
  EXPECT_EQ(std::memcmp(m->currency, expected, 17), 0);
}

TEST_F(RestoreTest, AShortShapeListLeavesTheRestZeroAndCurrencyDefaultsApply) {
  for (long v = 1; v <= 3; ++v) model_->PostCreateAppendInteger(1246, v);
  struct Case {
    const char* name;
    const char* symbol;
    const char* unit;
    const char* expectedSymbol;
  } cases[] = {{"no defaults", nullptr, nullptr, ""},
               {"defaults", "$", "Dollar", "$"},
               {"a long default symbol is cut to 10", "ABCDEFGHIJKL", "X", "ABCDEFGHIJ"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdoptedModel adopted;
    xvModelRestore restore(model_);
    // Before the restore has run the revision reads 0.
    EXPECT_EQ(restore.GetRevisionNumber(), 0);
    // The defaults must be set before RestoreFromCore, which uses them where the model has no
    // currency properties of its own. Without either, the placement is 0 and both texts are empty,
    // but the block is still allocated.
    if (c.symbol != nullptr) {
      restore.SetDefaultCurrencyPlacement(1);
      restore.SetDefaultCurrencySymbol(c.symbol);
      restore.SetDefaultCurrencyName(c.unit);
    }
    ASSERT_EQ(restore.RestoreFromCore(), KWTTrue);
    adopted.m = restore.AdoptModel();
    sModel* m = adopted.m;
    EXPECT_EQ(m->dgrcnt_a[2], 3);
    for (int i = 3; i < 12; ++i) EXPECT_EQ(m->dgrcnt_a[i], 0);
    ASSERT_NE(m->currency, nullptr);
    EXPECT_EQ(m->currency[0], c.symbol != nullptr ? 1 : 0);
    EXPECT_STREQ(m->currency + 1, c.expectedSymbol);
    // Ten symbol characters fill bytes 1 to 10, so byte 11 has to stay zero. A longer symbol would
    // run into the name at byte 12.
    EXPECT_EQ(m->currency[11], 0);
    EXPECT_STREQ(m->currency + 12, c.unit != nullptr ? c.unit : "");
  }
}

// --- repairs ------------------------------------------------------------------------

// The fill of the model restore visitor for the duplicate tests: pages whose
// boxes show the activity records the test names, and one segment.
struct PageFill {
  // The fill hook is a plain function and can't carry state, so the test passes its data through
  // these statics. They have to be set before RestoreFromCore is called.
  static std::vector<std::vector<int>> boxes;  // per diagram record
  static int segmentSource;
  static void Fill(xvModelRestore& restore, MBModel*) {
    sModel* m = restore.GetXVModel();
    // Record 0 stands for the data store that the boxes share. Its kind and box type get non-zero
    // values so that a copied record can be told from a freshly zeroed one.
    sActiv* store = restore.GetXVActivity(0);
    store->inuse = 1;
    store->kind = 1;
    store->boxtype = 4;
    for (std::size_t d = 0; d < boxes.size(); ++d) {
      sDiagr* diagram = restore.GetXVDiagram(static_cast<unsigned>(d));
      diagram->inuse = kDiagInUse;
      auto* page = static_cast<sPage*>(farzmalloc(sizeof(sPage)));
      diagram->page = page;
      page->dabslots = static_cast<int>(boxes[d].size());
      page->dabs = static_cast<sDab*>(farzmalloc(sizeof(sDab) * boxes[d].size()));
      for (std::size_t b = 0; b < boxes[d].size(); ++b) page->dabs[b].actid = boxes[d][b];
      page->nhsegs = page->hsegslots = 1;
      page->hsegs = static_cast<sHseg*>(farzmalloc(sizeof(sHseg)));
      // Until the repair runs, a segment end is a position among the page's boxes and not an
      // activity record: 2 means the third box even though only record 0 is in use. -1 means no
      // box and must stay as it is.
      page->hsegs[0].src_actid = segmentSource;
      page->hsegs[0].snk_actid = -1;
    }
    (void)m;
  }
};
std::vector<std::vector<int>> PageFill::boxes;
int PageFill::segmentSource = -1;

// Each diagram may show a data store's record once. With three boxes on one diagram the first
// keeps record 0 and the others get new records 1 and 2; one box on each of two diagrams can share
// record 0.
TEST_F(RestoreTest, FurtherBoxesOfADataStoreOnOneDiagramGetRecordsOfTheirOwn) {
  struct Case {
    const char* name;
    int diagrams;
    std::vector<std::vector<int>> boxes;
    int expectedActivities;
    std::vector<std::vector<int>> expectedBoxes;
    int expectedSegmentSource;
  } cases[] = {
      {"three boxes on one diagram", 1, {{0, 0, 0}}, 3, {{0, 1, 2}}, 2},
      {"one box on each of two diagrams", 2, {{0}, {0}}, 1, {{0}, {0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds its own model and expunges it at the end, because diagrams left over from
    // an earlier case would change the counts.
    MBModel* model = Make<MBModel>(1007, nullptr);
    GVObject* store = Make(999, model);
    for (int d = 0; d < c.diagrams; ++d) {
      auto* diagram = Make(1000, model);
      for (std::size_t b = 0; b < c.boxes[static_cast<std::size_t>(d)].size(); ++b)
        Ref(Make(995, diagram), 788, store);
    }
    PageFill::boxes = c.boxes;
    // The segment starts at the last box of the first page, whose record changes in the three-box
    // case. The expected source is therefore the record that box shows after the repair.
    PageFill::segmentSource = static_cast<int>(c.boxes[0].size()) - 1;
    pm::pconv::SetModelRecordsFill(&PageFill::Fill);
    AdoptedModel adopted;
    {
      xvModelRestore restore(model);
      ASSERT_EQ(restore.RestoreFromCore(), KWTTrue);
      adopted.m = restore.AdoptModel();
    }
    sModel* m = adopted.m;
    EXPECT_EQ(m->nacts, c.expectedActivities);
    // The new records come out of slots reserved before the fill, so the repair has to stay within
    // the count taken from the boxes.
    EXPECT_LE(m->nacts, m->actslots);
    // Each added record points back to the store through orig and carries its kind, box type and
    // in-use mark, so it is a copy and not an empty record.
    for (int a = 1; a < m->nacts; ++a) {
      EXPECT_EQ(m->acts[a].orig, 0);
      EXPECT_EQ(m->acts[a].kind, 1);
      EXPECT_EQ(m->acts[a].boxtype, 4);
      EXPECT_EQ(m->acts[a].inuse, 1);
    }
    for (int d = 0; d < c.diagrams; ++d) {
      const sPage* page = m->dgrs[d].page;
      for (std::size_t b = 0; b < c.expectedBoxes[static_cast<std::size_t>(d)].size(); ++b)
        EXPECT_EQ(page->dabs[b].actid, c.expectedBoxes[static_cast<std::size_t>(d)][b]);
      EXPECT_EQ(page->hsegs[0].snk_actid, -1);
    }
    EXPECT_EQ(m->dgrs[0].page->hsegs[0].src_actid, c.expectedSegmentSource);
    model->Expunge(KWTFalse);
  }
}

// The repairs check the indexes they follow. With one diagram, one box and one store, box value 5
// has no activity record and segment position 3 has no box. RestoreFromCore turns the exception
// into a message and KWTFalse.
TEST_F(RestoreTest, BoxAndSegmentIndexesOutsideTheRecordsFailTheRestore) {
  struct Case {
    const char* name;
    std::vector<int> boxes;
    int segmentSource;
    const char* message;
  } cases[] = {{"a box showing no record", {5}, -1, "R5: sActiv"},
               {"a segment at no box", {0}, 3, "R7: sDiagr"}};
  Ref(Make(995, Make(1000, model_)), 788, Make(999, model_));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageFill::boxes = {c.boxes};
    PageFill::segmentSource = c.segmentSource;
    pm::pconv::SetModelRecordsFill(&PageFill::Fill);
    pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
    box->Answer(IDOK);
    AdoptedModel adopted;
    xvModelRestore restore(model_);
    EXPECT_EQ(restore.RestoreFromCore(), KWTFalse);
    // A failed restore can still hold a record. Adopting it moves the duty to free it to the
    // test's guard.
    adopted.m = restore.AdoptModel();
    ASSERT_EQ(box->Calls().size(), 1u);
    EXPECT_EQ(box->Calls()[0].text, c.message);
  }
}

// --- accessors and failures ---------------------------------------------------------

TEST_F(RestoreTest, AccessorsCheckIndexesAgainstTheAllocatedSlots) {
  // Before any record exists the accessors fail with the message for the model itself and code 1,
  // unlike the range errors below, which have code 0 and name the record type.
  xvModelRestore restore(model_);
  try {
    restore.GetXVActivity(0);
    ADD_FAILURE() << "no exception";
  } catch (const xvRestoreException& e) {
    EXPECT_STREQ(e.GetMessage().data(), "R4: sModel");
    EXPECT_EQ(e.GetCode(), 1);
  }
  ASSERT_EQ(restore.RestoreFromCore(), KWTTrue);
  sModel* m = restore.GetXVModel();
  using Access = void (*)(xvModelRestore&, unsigned);
  const struct {
    const char* message;
    int slots;
    Access access;
  } accessors[] = {
      {"R5: sActiv", m->actslots, [](xvModelRestore& r, unsigned i) { r.GetXVActivity(i); }},
      {"R6: sIcom", m->icomslots, [](xvModelRestore& r, unsigned i) { r.GetXVICOM(i); }},
      {"R7: sDiagr", m->dgrslots, [](xvModelRestore& r, unsigned i) { r.GetXVDiagram(i); }},
      {"R8: sTparm", m->fontslots, [](xvModelRestore& r, unsigned i) { r.GetXVTparm(i); }},
      {"R9: sCcent", m->costctrslots, [](xvModelRestore& r, unsigned i) { r.GetXVCostCenter(i); }},
      {"R10: sAssoc", m->assocslots, [](xvModelRestore& r, unsigned i) { r.GetXVAssociation(i); }},
      {"R11: sIrun", m->irunslots, [](xvModelRestore& r, unsigned i) { r.GetXVIRUN(i); }},
      {"R13: sEnt", m->entslots, [](xvModelRestore& r, unsigned i) { r.GetXVEntity(i); }},
      {"R14: sEA", m->attslots, [](xvModelRestore& r, unsigned i) { r.GetXVAttribute(i); }},
      {"R15: sUdf", m->udfslots,
       [](xvModelRestore& r, unsigned i) { r.GetXVUserDefinedProperty(i); }},
      {"R17: sCrud", m->crudslots, [](xvModelRestore& r, unsigned i) { r.GetXVCRUD(i); }},
      // No referenced data models and no palette: nothing at 0.
      {"R12: sTVSource", 0, [](xvModelRestore& r, unsigned i) { r.GetXVTVModel(i); }},
      {"R16: sColr", 0, [](xvModelRestore& r, unsigned i) { r.GetXVPalette(i); }},
  };
  // The bound is the allocated slot count, not the used count: no activity is in use here, yet
  // index 0 is valid. The last slot must pass and the first index past it must throw.
  for (const auto& a : accessors) {
    SCOPED_TRACE(a.message);
    if (a.slots > 0) {
      EXPECT_NO_THROW(a.access(restore, static_cast<unsigned>(a.slots - 1)));
    }
    // The indexes are unsigned, so a stored -1 arrives as the largest unsigned value and has to
    // fail the same check. Where there are no slots, 0 is already out of range.
    for (unsigned bad : {static_cast<unsigned>(a.slots), static_cast<unsigned>(-1)}) {
      try {
        a.access(restore, bad);
        ADD_FAILURE() << "no exception at " << bad;
      } catch (const xvRestoreException& e) {
        EXPECT_STREQ(e.GetMessage().data(), a.message);
        EXPECT_EQ(e.GetCode(), 0);
        EXPECT_EQ(e.GetObject(), nullptr);
      }
    }
  }
  // The one activity slot is free: a new record fills it, the next fails.
  EXPECT_EQ(restore.NewActivity(), 0);
  // A new record doesn't start all zero: orig is -1 because 0 would name record 0 as its original,
  // and aval1 starts at 1.0.
  EXPECT_EQ(m->acts[0].orig, -1);
  EXPECT_DOUBLE_EQ(m->acts[0].aval1, 1.0);
  // The activity array doesn't grow on demand. Once the single slot is taken, the next request
  // throws with code 5, so the slots must be counted before allocation.
  try {
    restore.NewActivity();
    ADD_FAILURE() << "no exception";
  } catch (const xvRestoreException& e) {
    EXPECT_STREQ(e.GetMessage().data(), "R18: sActiv(allocation)");
    EXPECT_EQ(e.GetCode(), 5);
  }
}

// Throws a restore error naming the model while the records are filled.
void FailingFill(xvModelRestore&, MBModel* model) {
  throw xvRestoreException("R20: sIudf", 2, model);
}

TEST_F(RestoreTest, ARestoreErrorIsShownCaptionedRestoreErrorAndDumpedWhileTheFlagIsSet) {
  const fs::path cache = pm::test::TempDir() / "cache";
  // The cache folder is redirected before the path is asked for, so the dump lands in the test's
  // own folder.
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  const fs::path dump = pm::pconv::RestoreDumpPath();
  EXPECT_EQ(dump, cache / "processmodeller" / "Restore.dmp");
  pm::pconv::SetModelRecordsFill(&FailingFill);
  for (int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    // Clearing the folder on each pass means that a dump found afterwards was written by that
    // pass. Flag 0 must leave no file and flag 1 must leave a non-empty one.
    fs::remove_all(cache);
    qn_set_dump_flag(flag);
    pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
    box->Answer(IDOK);
    AdoptedModel adopted;
    xvModelRestore restore(model_);
    EXPECT_EQ(restore.RestoreFromCore(), KWTFalse);
    adopted.m = restore.AdoptModel();
    // The fill fails after allocation, so there is a record to adopt even though the restore
    // returned KWTFalse.
    EXPECT_NE(adopted.m, nullptr);
    ASSERT_EQ(box->Calls().size(), 1u);
    EXPECT_EQ(box->Calls()[0].text, "R20: sIudf");
    // Message 11166 ("Restore Error"); this binary has no resource library,
    // so the text is whatever the message table gives here.
    EXPECT_EQ(box->Calls()[0].caption, std::string(LoadMsgStr(pm::uiresources::kStrRestoreError)));
    EXPECT_EQ(box->Calls()[0].requestedType, MB_OK);
    EXPECT_EQ(fs::exists(dump), flag == 1);
    if (flag == 1) {
      EXPECT_GT(fs::file_size(dump), 0u);
    }
  }
  unsetenv("XDG_CACHE_HOME");
}

// The dump's name is already taken by a link to another file. The write must put a regular file in
// its place; opening the link and writing would overwrite the target, which has to read "keep"
// afterwards.
TEST_F(RestoreTest, TheFailureDumpReplacesALinkWithoutWritingThroughIt) {
  const fs::path folder = pm::test::TempDir() / "links";
  fs::create_directories(folder);
  const fs::path victim = folder / "victim.txt";
  { std::ofstream(victim) << "keep"; }
  const fs::path dump = folder / "Restore.dmp";
  fs::create_symlink(victim, dump);
  ASSERT_TRUE(pm::pconv::WriteRestoreDump(model_, dump.string()));
  EXPECT_FALSE(fs::is_symlink(dump));
  EXPECT_GT(fs::file_size(dump), 0u);
  EXPECT_EQ(pm::test::ReadFile(victim), "keep");
}

// Both conditions are needed: a valid name without the flag writes nothing, and with the flag set
// an empty or null name is ignored. Only the last call meets both.
TEST_F(RestoreTest, DumpModelWritesOnlyWithTheFlagAndAName) {
  const fs::path file = pm::test::TempDir() / "model.dmp";
  xvModelRestore restore(model_);
  restore.DumpModel(file.c_str());
  EXPECT_FALSE(fs::exists(file));
  qn_set_dump_flag(1);
  restore.DumpModel("");
  restore.DumpModel(nullptr);
  EXPECT_FALSE(fs::exists(fs::path("")));
  restore.DumpModel(file.c_str());
  EXPECT_TRUE(fs::exists(file));
}

// Round trip: a record is extracted into a framework model and restored into a new record. The 3
// given to the extractor comes back as the revision number, and the two activities, one arrow and
// one diagram as used counts.
TEST_F(RestoreTest, AnExtractedModelRestoresWithItsCountsAndFields) {
  TestModel t;
  t.Activity(0);
  t.Activity(0);
  t.Arrow("in");
  const int d = t.Diagram();
  t.Box(d, 0);
  t.Box(d, 1);
  xvDataExtractor extractor(t.Bind(), 3);
  ASSERT_EQ(extractor.BuildModel(), xvDataExtractor::Success);
  MBModel* built = extractor.AdoptModel();
  ASSERT_NE(built, nullptr);
  // Model-level fields as the model root keeps them.
  built->PostCreateSetString(147, "Sample");
  built->PostCreateSetInteger(885, 12);
  for (std::int16_t flag : {890, 889, 891, 892, 1140, 1205, 1206, 1207})
    built->PostCreateSetInteger(flag, 1);
  AdoptedModel adopted;
  {
    xvModelRestore restore(built);
    ASSERT_EQ(restore.RestoreFromCore(), KWTTrue);
    EXPECT_EQ(restore.GetRevisionNumber(), 3);
    adopted.m = restore.AdoptModel();
  }
  // The model goes before the record is read, so the checks below also show that the record holds
  // its own copies, such as the name, and no pointers into the model.
  built->Expunge(KWTFalse);
  sModel* m = adopted.m;
  EXPECT_STREQ(m->name, "Sample");
  EXPECT_EQ(m->nextuow, 12);
  // Eight flag properties were set to 1 and they fill bits 1 to 8: 2 + 4 + ... + 256 = 510 =
  // 0x1FE. Bit 0 stays clear.
  EXPECT_EQ(m->mflags, 0x1FEu);
  EXPECT_EQ(m->nacts, 2);
  EXPECT_EQ(m->nicoms, 1);
  EXPECT_EQ(m->ndgrs, 1);
  EXPECT_NE(m->qnid2, nullptr);
}

}  // namespace
}  // namespace procconvert_test
