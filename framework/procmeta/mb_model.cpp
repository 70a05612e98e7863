/*
 * Fills a new model from its stored record and keeps the model's next box number above the numbers
 * in use. On creation MBModelOS::Fire takes the record from the factory context and hands it to
 * PostCreateSemantics, which copies it into numbered properties and unpacks bit fields, the
 * currency text and lists on the way. NextBoxNumberPostEditPS works apart from this: it walks
 * everything the model owns and writes back the number it arrives at.
 */
#include "framework/procmeta/mb_model.h"

#include <cstring>
#include <string>

#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_semantics.h"
#include "framework/procmeta/mb_visitors.h"
#include "procdata/core/model.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace {

// Raises next above the unit-of-work numbers of the boxes below object. The
// walk goes down every ownee, as the boxes lie below diagrams that the box
// filter itself does not pass.
void RaiseAboveBoxNumbers(GVObject* object, MBUnitOfWorkPSObjectFilter& filter, long& next) {
  // The running value is shared by reference through all levels, so the order of the walk does not
  // matter. A number equal to next counts too, because a number in use cannot be the next one.
  for (GVObject* ownee : object->GetOwnees().items()) {
    if (ownee == nullptr) continue;
    long number = 0;
    if (filter.Test(ownee) == KWTTrue &&
        pm::pmeta::ReadInteger(ownee, ZQProperty::kUowIdNumber, number) && number >= next)
      next = number + 1;
    RaiseAboveBoxNumbers(ownee, filter, next);
  }
}

// Bit n of the flags as 0 or 1.
long Bit(unsigned long flags, int n) { return (flags >> n) & 1u; }

}  // namespace

MBModel::MBModel(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBBaseObject(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBModel::MBModel(GVObject* owner, GVFactoryContext* context)
    : MBBaseObject(kType, owner, context) {}

// The index is reset while the model's own members still exist; the base destructor runs after
// this.
MBModel::~MBModel() { ResetIndex(); }

void MBModel::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBModelVisitor>(this, visitor)) MBBaseObject::AcceptVisitor(visitor);
}

void MBModel::PostCreateSemantics(const sModel* record) {
  if (record == nullptr) return;
  const sModel& m = *record;
  PostCreateSetInteger(827, pm::pmeta::DateNumber(m.created));
  PostCreateSetInteger(966, pm::pmeta::DateNumber(m.userrevised));
  PostCreateSetInteger(949, pm::pmeta::DateNumber(m.revised));
  PostCreateSetString(147, m.name);
  PostCreateCondSetString(810, m.xvxpath);
  PostCreateCondSetString(914, m.project);
  PostCreateCondSetString(840, m.descr);
  PostCreateCondSetString(924, m.scope);
  PostCreateCondSetString(943, m.source);
  PostCreateCondSetString(970, m.viewpoint);
  PostCreateCondSetString(915, m.purpose);
  PostCreateCondSetString(796, m.author);
  PostCreateCondSetString(894, m.note);
  PostCreateSetString(947, m.status);
  PostCreateCondSetString(797, m.initials);
  PostCreateSetString(912, m.actprefix);
  PostCreateSetString(958, m.timeunits);
  StoreCurrencySymbol(m.currency);
  PostCreateSetInteger(885, m.nextuow);
  PostCreateSetInteger(886, m.nextdstore);
  PostCreateSetInteger(887, m.nextext);
  PostCreateSetInteger(888, m.nextnum);
  // Model flags bits 1 to 8.
  static constexpr std::int16_t kFlagProperties[] = {890, 889, 891, 892, 1140, 1205, 1206, 1207};
  // The table follows the bits, not the property numbers: bit 1 goes to 890 and bit 2 to 889.
  // Flags of 6 therefore set these two to 1 and the other six to 0; bit 0 is not read.
  for (int i = 0; i < 8; ++i) PostCreateSetInteger(kFlagProperties[i], Bit(m.mflags, i + 1));
  PostCreateSetInteger(922, m.ctxno);
  PostCreateSetPointFromCoords(903, m.skoffx, m.skoffy);
  PostCreateSetPointFromCoords(846, m.skwdt, m.skhgt);
  PostCreateSetPointFromCoords(786, m.aawdt, m.aahgt);
  PostCreateSetInteger(933, m.diaprefixflg);
  PostCreateSetInteger(930, m.actprefixflg);
  PostCreateSetInteger(934, m.icomflg);
  PostCreateSetInteger(932, m.showarrnames);
  static constexpr std::int16_t kNumberingProperties[] = {929, 973, 974, 975, 976};
  // Here the bits count from 0, so a value of 5 sets 929 and 974 to 1 and the other three to 0.
  for (int i = 0; i < 5; ++i) PostCreateSetInteger(kNumberingProperties[i], Bit(m.showactnums, i));
  PostCreateSetInteger(928, m.showactcosts);
  PostCreateSetInteger(939, m.showtunnel);
  PostCreateSetInteger(931, m.icombreak);
  PostCreateSetInteger(936, m.idefkit);
  PostCreateSetInteger(938, m.ideftitle);
  PostCreateSetInteger(824, m.costdps);
  PostCreateSetInteger(869, m.freqdps);
  PostCreateSetInteger(855, m.durdps);
  PostCreateSetInteger(880, m.lngdate);
  PostCreateSetInteger(957, m.timeframe);
  // One version word is split into its low and high 16 bits: 0x00020007 gives 7 in 1196 and 2 in
  // 1314.
  PostCreateSetInteger(1196, static_cast<long>(m.ver & 0xFFFFu));
  PostCreateSetInteger(1314, static_cast<long>((m.ver >> 16) & 0xFFFFu));
  PostCreateSetInteger(918, m.magic);
  PostCreateSetInteger(902, m.oprref);
  PostCreateSetInteger(882, m.meth);
  PostCreateSetInteger(787, m.actnumconv);
  PostCreateSetInteger(843, m.dianumconv);
  // The eight display switches, 1184 to 1191 in record order.
  const BYTE display[] = {m.dispcolors, m.boxshadows, m.ping,         m.squiggles,
                          m.movable,    m.growable,   m.acttextinbox, m.autoadj};
  // The property number is computed from the index, so the order of the array is binding:
  // dispcolors lands in 1184 and autoadj in 1191.
  for (int i = 0; i < 8; ++i) PostCreateSetInteger(static_cast<std::int16_t>(1184 + i), display[i]);
  PostCreateSetInteger(1194, m.hiblock);
  PostCreateSetInteger(1197, m.sortarrows);
  PostCreateSetInteger(1198, m.enforcerules);
  PostCreateSetInteger(1226, m.pgflags);
  PostCreateSetInteger(1227, m.pgshow);
  PostCreateSetInteger(1271, m.pgflags4);
  PostCreateSetInteger(1275, m.tvsrctype);
  PostCreateSetDouble(1249, m.rval);
  for (int i = 0; i < 6; ++i)
    PostCreateSetInteger(static_cast<std::int16_t>(1305 + i), m.hdrfoot[i]);
  if (m.nstrtab > 0 && m.strtab != nullptr)
    for (int i = 0; i < m.nstrtab; ++i) PostCreateAppendString(1258, m.strtab[i]);
  // The further model text, the third id and the branch log.
  PostCreateCondSetString(1340, m.defnote);
  PostCreateSetQNOriginIdStr(1341, m.qnid3);
  for (int i = 0; m.brlog != nullptr && i < m.nbrlog; ++i) {
    const sBrlog& entry = m.brlog[i];
    // Each entry appends one text to 1342 and two integers to 1343, so the words of entry 2 are
    // the fifth and sixth integers. An entry without an id appends an empty text, which keeps the
    // two lists in step.
    PostCreateAppendString(1342, entry.qnid != nullptr ? OriginIdText(*entry.qnid).c_str() : "");
    PostCreateAppendInteger(1343, entry.word1);
    PostCreateAppendInteger(1343, entry.word2);
  }
}

void MBModel::StoreCurrencySymbol(const char* currency) {
  if (currency == nullptr) return;
  // The cast to unsigned char keeps a first byte above 127 from becoming a negative number.
  PostCreateSetInteger(1210, static_cast<unsigned char>(currency[0]));
  // The symbol field holds at most 10 characters before the name's offset.
  const char* symbol = currency + kCurrencySymbolOffset;
  // The search stops after 10 characters, as a full symbol field has no terminator and would
  // otherwise run on into the name. USD followed by a null gives length 3; ten characters without
  // a null give 10.
  const void* end = std::memchr(symbol, '\0', 10);
  const std::size_t length = end != nullptr ? static_cast<const char*>(end) - symbol : 10;
  // The copy into a string supplies the terminator that a full field lacks.
  PostCreateSetString(1209, std::string(symbol, length).c_str());
  PostCreateSetString(825, currency + kCurrencyNameOffset);
}

void MBModel::NextBoxNumberPostEditPS() {
  long next = 0;
  // With a stored number of 5 and boxes numbered 3 and 8, the result is 9; with 3 and 4 it stays
  // 5. The walk can only raise the number, so numbers of deleted boxes are not handed out again.
  // The search starts from 0 when nothing is stored.
  pm::pmeta::ReadInteger(this, ZQProperty::kNextBoxNumber, next);
  MBUnitOfWorkPSObjectFilter filter;
  RaiseAboveBoxNumbers(this, filter, next);
  pm::pmeta::WriteInteger(this, ZQProperty::kNextBoxNumber, next);
}

GVObjectSem::result MBModelOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  auto* model = dynamic_cast<MBModel*>(object);
  if (model == nullptr) return 1;
  if (mode != kPostCreation || context == nullptr) return 0;
  // A context of another kind sets nothing and still gives 0, and a null record is turned away by
  // PostCreateSemantics itself.
  if (auto* typed = dynamic_cast<MBFactoryContextT<sModel>*>(context->GetFactoryContext()))
    model->PostCreateSemantics(typed->GetRecord());
  return 0;
}
