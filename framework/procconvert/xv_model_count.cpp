// The model counting visitor and the segment counter.
#include "framework/procconvert/xv_model_count.h"

#include <algorithm>
#include <cstdint>

#include "framework/procconvert/xv_base_restore.h"
#include "framework/procmeta/mb_abstract_classes.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_base_object.h"
#include "framework/procmeta/mb_box.h"
#include "framework/procmeta/mb_model_items.h"
#include "framework/procmeta/mb_udp.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace {

// Type codes of the activities whose boxes may later need a cloned activity record.
constexpr std::int16_t kDatastore = 999;
constexpr std::int16_t kExternal = 1003;

// The object's XVSequenceNumber, when it has one; a number outside 32 bits
// reads as -1, which no array has a record for. Keeps the highest.
bool SequenceNumber(MBBaseObject* object, std::int32_t& highest, long& number) {
  // False leaves highest as it was, so an object without the property does not affect the array
  // size.
  if (!pm::pmeta::ReadInteger(object, ZQProperty::kSequenceNumber, number)) return false;
  // The range check must come before the cast below: cut to 32 bits, 4294967299 would turn into 3
  // and pass for a real index.
  if (number < INT32_MIN || number > INT32_MAX) number = -1;
  highest = std::max(highest, static_cast<std::int32_t>(number));
  return true;
}

// An object without a sequence number keeps the index it already had.
void IndexBySequence(MBBaseObject* object, std::int32_t& highest) {
  long number = 0;
  if (SequenceNumber(object, highest, number)) object->SetIndex(number);
}

}  // namespace

xvModelCountVisitor::~xvModelCountVisitor() = default;

// The index is the count before the increment, so n activities are numbered 0 to n - 1 in walk
// order.
void xvModelCountVisitor::Visit(MBAbstractActivity* object) {
  object->SetIndex(m_nActivities);
  ++m_nActivities;
}

// The activity array gets one spare slot for each box counted as duplicable: 10 activities and 4
// such boxes make 14 slots. That is an upper bound, since the first box to show an activity on a
// diagram needs no clone.
void xvModelCountVisitor::Visit(MBBox* object) {
  ++m_nBoxes;
  GVObject* shown = pm::pmeta::Referred(object, ZQProperty::kActivityRef);
  if (shown != nullptr && (shown->IsType(kDatastore, GVItem::inherit) == KWTTrue ||
                           shown->IsType(kExternal, GVItem::inherit) == KWTTrue))
    ++m_nDuplicableBoxes;
}

void xvModelCountVisitor::Visit(MBArrow*) { ++m_nArrows; }

// These numbers are provisional: AllocateModel renumbers the diagrams so that the FEO ones come
// last.
void xvModelCountVisitor::Visit(MBAbstractDiagram* object) {
  object->SetIndex(m_nDiagrams);
  ++m_nDiagrams;
}

void xvModelCountVisitor::Visit(MBFont*) { ++m_nFonts; }

// Indices follow the stored numbers and may have gaps, so the count alone does not bound them.
void xvModelCountVisitor::Visit(MBCostCenter* object) {
  IndexBySequence(object, m_nHighestCostCenter);
  ++m_nCostCenters;
}

void xvModelCountVisitor::Visit(MBTevroEntity*) { ++m_nEntities; }
void xvModelCountVisitor::Visit(MBTevroAttribute*) { ++m_nAttributes; }

void xvModelCountVisitor::Visit(MBUDPDefinition* object) {
  IndexBySequence(object, m_nHighestUDPDefinition);
  ++m_nUDPDefinitions;
}

void xvModelCountVisitor::Visit(MBColor*) { ++m_nColors; }
void xvModelCountVisitor::Visit(MBAssociation*) { ++m_nAssociations; }
void xvModelCountVisitor::Visit(MBCRUD*) { ++m_nCRUDs; }
void xvModelCountVisitor::Visit(MBIRUN*) { ++m_nIRUNs; }
void xvModelCountVisitor::Visit(MBTVModel*) { ++m_nTVModels; }
// Only the maximum is taken here; unlike a cost centre, the category does not get the number as
// its index.
void xvModelCountVisitor::Visit(MBUDPCategory* object) {
  long number = 0;
  SequenceNumber(object, m_nHighestUDPCategory, number);
  ++m_nUDPCategories;
}
void xvModelCountVisitor::Visit(MBOrgChartRow*) { ++m_nOrgChartRows; }
void xvModelCountVisitor::Visit(MBOrgChartBox*) { ++m_nOrgChartBoxes; }
void xvModelCountVisitor::Visit(MBPageRuler*) { ++m_nPageRulers; }
void xvModelCountVisitor::Visit(MBBitmap*) { ++m_nBitmaps; }
void xvModelCountVisitor::Visit(MBRoleType*) { ++m_nRoleTypes; }
void xvModelCountVisitor::Visit(MBRole*) { ++m_nRoles; }
void xvModelCountVisitor::Visit(MBResource*) { ++m_nResources; }
void xvModelCountVisitor::Visit(MBRRGAssociation*) { ++m_nRRGAssociations; }

xvSegmentCounter::~xvSegmentCounter() = default;

void xvSegmentCounter::Visit(MBArrowLink* link) {
  ++m_nLinks;
  long horizontal = 0, vertical = 0;
  // The link is already counted at this point, but none of its segments are added to the totals.
  if (link->CountSegments(horizontal, vertical) != KWTTrue)
    throw xvRestoreException("E45: MBArrowLink", 4, nullptr);
  m_nHorizontal += static_cast<std::int32_t>(horizontal);
  m_nVertical += static_cast<std::int32_t>(vertical);
}
