// User-defined properties: what categories, definitions and values take
// from their records, how definitions and list entries keep their numbers
// when one goes, and how an instance's list value held as positions turns
// into references once its definition is set.
#include <vector>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/procmeta/mb_dictionary_ops.h"
#include "framework/procmeta/mb_record_contexts.h"
#include "framework/procmeta/mb_semantics.h"
#include "framework/procmeta/mb_udp.h"
#include "framework/procmeta/mb_visitors.h"
#include "procdata/core/model.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace {

using pm::pmeta::ContextAs;
using pm::pmeta::ReadInteger;

// the name property of every object
constexpr std::int16_t kStringValue = 948;
constexpr std::int16_t kIntValue = 872;
constexpr std::int16_t kDateValue = 830;
constexpr std::int16_t kFloatValue = 867;

// For these types an instance's value arrives as one or more positions in the definition's list,
// not as the data itself.
constexpr bool IsListType(long type) { return type >= 8 && type <= 13; }

// Packs the date into decimal digits: year 1999, month 12, day 31 gives 19990000 + 1200 + 31 =
// 19991231. The long factors keep the products in long arithmetic even when the fields are
// narrower.
long PackedDate(const uDate& date) { return date.year * 10000L + date.month * 100L + date.day; }

// The objects the owner owns of the type (subtypes included), in its order.
std::vector<GVObject*> OwneesOfType(const GVObject* owner, std::int16_t type) {
  std::vector<GVObject*> found;
  for (GVObject* object : owner->GetOwnees().items()) {
    // Null slots are skipped, and the inherit flag lets subclasses of the type match too.
    if (object != nullptr && object->IsType(type, GVItem::inherit) == KWTTrue)
      found.push_back(object);
  }
  return found;
}

// The owner's list entry holding the position; null when none does.
GVObject* EntryAt(const std::vector<GVObject*>& entries, long position) {
  // Compares the stored sequence number, not the index in the vector. An entry without a readable
  // number is passed over, and with duplicate numbers the first in the owner's order wins.
  for (GVObject* entry : entries) {
    long sequence = 0;
    if (ReadInteger(entry, ZQProperty::kSequenceUDPValue, sequence) && sequence == position)
      return entry;
  }
  return nullptr;
}

// One selection: the entry at the value's position becomes the reference.
bool ResolveOneSelection(GVObject* instance, MBUDPDefinition* definition, GVObject* value) {
  long position = 0;
  // The same property has two roles: on the instance's value it holds the chosen position, on a
  // list entry it holds that entry's own number. A value with 2 therefore refers to the entry
  // numbered 2.
  if (!ReadInteger(value, ZQProperty::kSequenceUDPValue, position)) return false;
  GVObject* entry = EntryAt(OwneesOfType(definition, MBUDPValue::kType), position);
  if (entry == nullptr) return false;
  GVSRefAccessor reference(entry);
  instance->SetProperty(ZQProperty::kValueOfRef, reference, 1);
  return true;
}

// Several selections: every position must name an entry, counted with its
// repetitions; otherwise nothing is set. A position outside the entries
// leaves the selection unresolved.
bool ResolveSelections(GVObject* instance, MBUDPDefinition* definition, GVObject* value) {
  GVVPropertyRawAccessorT<long> positions;
  if (value->GetProperty(ZQProperty::kSequenceUdpValueSet, positions) != KWTTrue) return false;
  const std::vector<GVObject*> entries = OwneesOfType(definition, MBUDPValue::kType);
  // Indexed by position, one slot per entry. This works only while the entries are numbered from 0
  // without gaps.
  std::vector<bool> selected(entries.size(), false);
  std::size_t wanted = 0;
  const KWTSList<long> held = positions.GetValues();
  for (long position : held.items()) {
    // The limit is the number of entries, not the highest number in use: with three entries
    // numbered 0, 1 and 3, position 3 is refused.
    if (position < 0 || static_cast<std::size_t>(position) >= entries.size()) return false;
    selected[static_cast<std::size_t>(position)] = true;
    // Counts each held position, even one already marked. Positions 0 and 2 give wanted 2 and two
    // matching entries; positions 1 and 1 give wanted 2 but only one matching entry, so the test
    // below fails.
    ++wanted;
  }
  GVVRefAccessor references;
  std::size_t found = 0;
  // References are collected in the owner's order of entries, so the order in which positions were
  // held is not kept.
  for (GVObject* entry : entries) {
    long sequence = 0;
    if (!ReadInteger(entry, ZQProperty::kSequenceUDPValue, sequence) || sequence < 0 ||
        static_cast<std::size_t>(sequence) >= selected.size() ||
        !selected[static_cast<std::size_t>(sequence)])
      continue;
    references.ApplyValue(entry, 1);
    ++found;
  }
  // Checked before anything is written, so a partial match leaves the instance untouched. An empty
  // position list gives 0 on both sides and counts as resolved.
  if (found != wanted) return false;
  instance->SetProperty(ZQProperty::kValueOfRefSet, references, 1);
  return true;
}

}  // namespace

// --- definition and value members ---------------------------------------------------

KWTBoolean MBUDPDefinition::IsList() const {
  // A definition without a value type is not a list, because the failed read ends the condition.
  // The const_cast is needed to pass this from a const method to ReadInteger; the property is only
  // read here.
  long type = 0;
  return ToKWTBoolean(
      ReadInteger(const_cast<MBUDPDefinition*>(this), ZQProperty::kValueType, type) &&
      IsListType(type));
}

KWTBoolean MBUDPDefinition::IsMultiSelect() const {
  // The list test comes first, so a flag on a definition of another type has no effect. A missing
  // flag means single selection, which matters because the creation code writes the flag only when
  // it is 1.
  long flag = 0;
  return ToKWTBoolean(
      IsList() == KWTTrue &&
      ReadInteger(const_cast<MBUDPDefinition*>(this), ZQProperty::kUDPMultiSelectFlag, flag) &&
      flag != 0);
}

void MBUDPValue::PostCreateSetSingleListValue(const uUdf* value) {
  // With any other count no position is stored, and ResolveOneSelection later fails for want of
  // one. The caller must know that the union holds a selection, as nothing here checks which
  // member is in use.
  if (value != nullptr && value->sel.count == 1)
    PostCreateSetInteger(ZQProperty::kSequenceUDPValue, value->sel.one);
}

void MBUDPValue::PostCreateSetMultiListValue(const uUdf* value) {
  if (value == nullptr || value->sel.count < 1) return;
  KWTSList<long> positions;
  // The selection has two layouts: a single position sits directly in one, while a larger count
  // uses the array behind many. Reading many for a count of 1 would take the position for a
  // pointer.
  if (value->sel.count == 1) {
    positions.append(value->sel.one);
  } else {
    if (value->sel.many == nullptr) return;
    for (short i = 0; i < value->sel.count; ++i)
      positions.append(static_cast<short>(value->sel.many[i]));
  }
  GVVPropertyAccessorT<long> list(positions);
  SetProperty(ZQProperty::kSequenceUdpValueSet, list, 2);
}

MBUDPInstanceVisitor::MBUDPInstanceVisitor() = default;
MBUDPInstanceVisitor::~MBUDPInstanceVisitor() = default;

// --- category -----------------------------------------------------------------------

GVObjectSem::result MBUDPCategoryOS::Fire(mode mode, GVObject* object,
                                          GVObjectSemContext* context) {
  auto* category = dynamic_cast<MBUDPCategory*>(object);
  auto* records = ContextAs<MBDuplexFactoryCtxT<sModel, int>>(context);
  // The cast of object also covers a null pointer, so wrong objects, other modes and foreign
  // contexts all leave here with 0. The second record is the category's slot number in the model
  // and indexes the names and the bit sets below.
  if (mode != kPostCreation || category == nullptr || records == nullptr) return 0;
  const sModel* model = records->GetFirstRecord();
  const int* number = records->GetSecondRecord();
  if (model == nullptr || number == nullptr || *number < 0) return 0;
  const int n = *number;
  if (model->udpcat_names != nullptr && n < model->udpcatslots)
    category->PostCreateSetString(ZQProperty::kName, model->udpcat_names[n]);
  // Activity display, activity report, arrow display, arrow report.
  const std::int16_t flags[4] = {847, 848, 849, 850};
  // The property numbers and the model's bit sets run in parallel, so their orders must match. For
  // slot 3 with bit 3 set only in catsets[1], property 848 becomes 1 and the others 0. A missing
  // set counts as off, and the 0 is written explicitly.
  for (int i = 0; i < 4; ++i) {
    const RWBitVec* set = model->catsets[i];
    const bool on = set != nullptr && set->testBit(static_cast<std::size_t>(n));
    category->PostCreateSetInteger(flags[i], on ? 1 : 0);
  }
  category->PostCreateSetInteger(ZQProperty::kSequenceNumber, n);
  return 0;
}

// --- definition ---------------------------------------------------------------------

GVObjectSem::result MBUDPDefinitionOS::Fire(mode mode, GVObject* object,
                                            GVObjectSemContext* context) {
  auto* definition = dynamic_cast<MBUDPDefinition*>(object);
  if (definition == nullptr) return 0;
  // Handled before the context is looked at, since removal uses no records.
  if (mode == kPreDestruction) {
    // Without a number of its own there is nothing to close up.
    long sequence = 0;
    // The number must be read while the definition still has it, because MoveDownAbove takes it as
    // the point above which the remaining definitions are renumbered.
    if (ReadInteger(definition, ZQProperty::kSequenceNumber, sequence))
      pm::pmeta::MoveDownAbove(definition, MBUDPDefinition::kType, ZQProperty::kSequenceNumber,
                               sequence);
    // Instances that refer to this definition are removed with it, so none is left pointing at an
    // object that is going away.
    pm::pmeta::ExpungeReferringSubscribers(definition, MBUDPInstance::kType,
                                           ZQProperty::kDefinedByRef);
    return 0;
  }
  auto* records = ContextAs<MBDuplexFactoryCtxT<sUdf, int>>(context);
  if (mode != kPostCreation || records == nullptr || records->GetFirstRecord() == nullptr) return 0;
  const sUdf* record = records->GetFirstRecord();
  // The number is optional: without it the definition is still filled in, and the removal branch
  // above copes with its absence.
  if (const int* number = records->GetSecondRecord())
    definition->PostCreateSetInteger(ZQProperty::kSequenceNumber, *number);
  definition->PostCreateSetString(ZQProperty::kName, record->name);
  definition->PostCreateSetString(1219, record->descr);
  const long type = record->type;
  // The fmt field carries two things: the low seven bits are a format number and the 0x80 bit asks
  // for multiple selection. For type 11 with fmt 0x83, property 829 gets 3 and the multi-select
  // flag is set below. Without the mask the format would be stored as 131.
  if (type == 6 || type == 11) definition->PostCreateSetInteger(829, record->fmt & 0x7F);
  if (type == 7 || type == 12) definition->PostCreateSetInteger(911, record->fmt & 0x7F);
  definition->PostCreateSetInteger(ZQProperty::kValueType, type);
  // Several selections are never allowed for the command list.
  if (IsListType(type) && type != 10 && (record->fmt & 0x80) != 0)
    definition->PostCreateSetInteger(ZQProperty::kUDPMultiSelectFlag, 1);
  return 0;
}

// --- value --------------------------------------------------------------------------

GVObjectSem::result MBUDPValueOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  auto* value = dynamic_cast<MBUDPValue*>(object);
  if (value == nullptr) return 0;
  if (mode == kPreDestruction) {
    GVObject* owner = value->GetOwner(0, GVItem::exact);
    long sequence = 0;
    // Only a definition's entries are numbered among each other. An instance's value may hold the
    // same property, but there it is a selection, and renumbering around it would be wrong.
    if (owner != nullptr && owner->IsType(MBUDPDefinition::kType, GVItem::exact) == KWTTrue &&
        ReadInteger(value, ZQProperty::kSequenceUDPValue, sequence))
      pm::pmeta::MoveDownAbove(value, MBUDPValue::kType, ZQProperty::kSequenceUDPValue, sequence);
    return 0;
  }
  auto* records = ContextAs<MBPentFactoryCtxT<uUdf, int, int, int, int>>(context);
  if (mode != kPostCreation || records == nullptr) return 0;
  const uUdf* u = records->GetFirstRecord();
  const int* type = records->GetSecondRecord();
  const int* position = records->GetThirdRecord();
  const int* owner = records->GetFourthRecord();
  const int* multi = records->GetFifthRecord();
  // All five records are required, even where a branch does not use them; for example multi is not
  // read for a list entry.
  if (u == nullptr || type == nullptr || position == nullptr || owner == nullptr ||
      multi == nullptr)
    return 0;
  // The fourth record picks the role: 1 is an entry of a list definition, 0 is an instance's
  // value, and any other number leaves the value without content.
  if (*owner == 1) {
    // An entry of a list definition.
    value->PostCreateSetInteger(ZQProperty::kSequenceUDPValue, *position);
    // The type decides which union member is read, so it must match what was stored. For example
    // type 9 stores an integer, type 11 a packed date. An unlisted type still keeps the position
    // set above.
    switch (*type) {
      case 8:
      case 10:
        value->PostCreateSetString(kStringValue, u->text);
        break;
      case 9:
        value->PostCreateSetInteger(kIntValue, u->ival);
        break;
      case 11:
        value->PostCreateSetInteger(kDateValue, PackedDate(u->date));
        break;
      case 12:
        value->PostCreateSetDouble(kFloatValue, u->dval);
        break;
      case 13:
        // A single character goes into the same property as text, so readers find types 8, 10 and
        // 13 in one place.
        value->PostCreateSetChar(kStringValue, static_cast<char>(u->cval));
        break;
      default:
        break;
    }
    return 0;
  }
  // Here the single-value types 1 to 7 store their data directly, while list types store only
  // positions, which MBDefinedByRefPS turns into references.
  if (*owner != 0) return 0;
  // The value of an instance.
  switch (*type) {
    case 1:
    case 2:
    case 4:
      value->PostCreateSetString(kStringValue, u->text);
      break;
    case 3:
      value->PostCreateSetInteger(kIntValue, u->ival);
      break;
    case 5:
      value->PostCreateSetChar(kStringValue, static_cast<char>(u->cval));
      break;
    case 6:
      value->PostCreateSetInteger(kDateValue, PackedDate(u->date));
      break;
    case 7:
      value->PostCreateSetDouble(kFloatValue, u->dval);
      break;
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
      // The two forms use different properties, and the resolver chosen later from the definition
      // reads only its own. The multi record must therefore agree with the definition's flag, or
      // the selection stays unresolved.
      if (*multi == 1)
        value->PostCreateSetMultiListValue(u);
      else
        value->PostCreateSetSingleListValue(u);
      break;
    // Type 10 ignores multi, in step with the definition code, which never sets the multi-select
    // flag for it.
    case 10:
      value->PostCreateSetSingleListValue(u);
      break;
    default:
      break;
  }
  return 0;
}

// --- property semantics -------------------------------------------------------------

GVPropertySemantic::result MBDefinedByRefPS::Fire(mode mode, GVObject* object, GVProperty* property,
                                                  GVPropertySemanticContext*) {
  auto* reference = dynamic_cast<GVSRef*>(property);
  if (mode != kPostEdit || object == nullptr || reference == nullptr) return 0;
  auto* definition = dynamic_cast<MBUDPDefinition*>(reference->GetValue());
  // A cleared reference, or one to something other than a list definition, needs no conversion and
  // is reported as 0.
  if (definition == nullptr || definition->IsList() != KWTTrue) return 0;
  const std::vector<GVObject*> values = OwneesOfType(object, MBUDPValue::kType);
  // The value must already belong to the instance when the reference is set; otherwise there are
  // no positions to convert and the step ends quietly.
  if (values.empty()) return 0;
  // Only the first value is converted, and only that one is removed.
  GVObject* value = values.front();
  const bool resolved = definition->IsMultiSelect() == KWTTrue
                            ? ResolveSelections(object, definition, value)
                            : ResolveOneSelection(object, definition, value);
  // On failure the value stays, so its positions are not lost, and the result is 1 instead of 0.
  if (!resolved) return 1;
  // The instance now holds references instead of positions.
  value->Expunge(KWTTrue);
  return 0;
}

GVPropertySemantic::result MBUDPValuePS::Fire(mode mode, GVObject* object, GVProperty*,
                                              GVPropertySemanticContext*) {
  if (mode != kPostEdit || object == nullptr) return 0;
  GVObject* owner = object->GetOwner(0, GVItem::exact);
  // Judged by the direct owner alone: a value under a definition gives 0 only if that definition
  // is a list, so the value type has to be set before entries are added.
  if (auto* definition = dynamic_cast<MBUDPDefinition*>(owner))
    return definition->IsList() == KWTTrue ? 0 : 1;
  if (dynamic_cast<MBUDPInstance*>(owner) != nullptr) return 0;
  // A page ruler's value, or one without an owner.
  return 1;
}
