/*
 * Fills the items that sit beside or on a diagram, such as node trees, text blocks, org chart rows
 * and boxes and page rulers, from the records they are created with. The classes share one thin
 * pattern of constructors and visitor dispatch, and the real work is in the semantics below them.
 * After creation a semantic fetches its typed records through ContextOf and copies their fields
 * into numbered properties; an object created without such a context stays unfilled. On removal
 * only the org chart box acts, taking its non-FEO decompositions with it.
 */
#include "framework/procmeta/mb_diagram_items.h"

#include "framework/procmeta/mb_class_semantics.h"
#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/mb_dependants.h"
#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_semantics.h"
#include "framework/procmeta/mb_visitors.h"
#include "framework/proptypes/graphic_values.h"
#include "procdata/core/diagram.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/objectapi/zq_property_ids.h"

// The signature constructors in these classes register the level under their own kType and ignore
// the type argument for that, so a derived type passing through still registers this level
// correctly. The owner constructors leave registration alone.
MBNode::MBNode(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractLinkable(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBNode::MBNode(GVObject* owner, GVFactoryContext* context)
    : MBAbstractLinkable(kType, owner, context) {}

MBNode::~MBNode() = default;

// Tries the visitor interface for this class first and climbs to the direct base only when
// Dispatch returns false. The base differs between classes: nodes and tunnels fall back to
// MBAbstractLinkable, node trees to MBAbstractDiagram, the others to MBAbstractDiagramLevel.
void MBNode::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBNodeVisitor>(this, visitor))
    MBAbstractLinkable::AcceptVisitor(visitor);
}

MBNodeTree::MBNodeTree(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractDiagram(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBNodeTree::MBNodeTree(GVObject* owner, GVFactoryContext* context)
    : MBAbstractDiagram(kType, owner, context) {}

MBNodeTree::~MBNodeTree() = default;

void MBNodeTree::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBNodeTreeVisitor>(this, visitor))
    MBAbstractDiagram::AcceptVisitor(visitor);
}

MBTextBlock::MBTextBlock(std::int16_t type, GVFactorySignature& signature,
                         GVFactoryContext* context)
    : MBAbstractDiagramLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBTextBlock::MBTextBlock(GVObject* owner, GVFactoryContext* context)
    : MBAbstractDiagramLevel(kType, owner, context) {}

MBTextBlock::~MBTextBlock() = default;

void MBTextBlock::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBTextBlockVisitor>(this, visitor))
    MBAbstractDiagramLevel::AcceptVisitor(visitor);
}

MBTunnel::MBTunnel(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractLinkable(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBTunnel::MBTunnel(GVObject* owner, GVFactoryContext* context)
    : MBAbstractLinkable(kType, owner, context) {}

MBTunnel::~MBTunnel() = default;

void MBTunnel::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBTunnelVisitor>(this, visitor))
    MBAbstractLinkable::AcceptVisitor(visitor);
}

MBOrgChartRow::MBOrgChartRow(std::int16_t type, GVFactorySignature& signature,
                             GVFactoryContext* context)
    : MBAbstractDiagramLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBOrgChartRow::MBOrgChartRow(GVObject* owner, GVFactoryContext* context)
    : MBAbstractDiagramLevel(kType, owner, context) {}

MBOrgChartRow::~MBOrgChartRow() = default;

void MBOrgChartRow::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBOrgChartRowVisitor>(this, visitor))
    MBAbstractDiagramLevel::AcceptVisitor(visitor);
}

MBOrgChartBox::MBOrgChartBox(std::int16_t type, GVFactorySignature& signature,
                             GVFactoryContext* context)
    : MBAbstractDiagramLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBOrgChartBox::MBOrgChartBox(GVObject* owner, GVFactoryContext* context)
    : MBAbstractDiagramLevel(kType, owner, context) {}

MBOrgChartBox::~MBOrgChartBox() = default;

void MBOrgChartBox::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBOrgChartBoxVisitor>(this, visitor))
    MBAbstractDiagramLevel::AcceptVisitor(visitor);
}

MBPageRuler::MBPageRuler(std::int16_t type, GVFactorySignature& signature,
                         GVFactoryContext* context)
    : MBAbstractDiagramLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBPageRuler::MBPageRuler(GVObject* owner, GVFactoryContext* context)
    : MBAbstractDiagramLevel(kType, owner, context) {}

MBPageRuler::~MBPageRuler() = default;

void MBPageRuler::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBPageRulerVisitor>(this, visitor))
    MBAbstractDiagramLevel::AcceptVisitor(visitor);
}

// --- creation and removal semantics ---------------------------------------------

namespace {

using NodeTreeContext = MBTriplexFactoryCtxT<sPage, sDiagr, sNtree>;
using ChartRowContext = MBTriplexFactoryCtxT<sModel, sNrow, sDiagr>;
using ChartBoxContext = MBTriplexFactoryCtxT<sModel, sNbox, sDiagr>;
using RulerContext = MBDuplexFactoryCtxT<sModel, sDiagr>;

// Gives null both when there is no context and when the factory context holds another combination
// of records. The callers treat the two alike: nothing to fill, result 0.
template <class Context>
Context* ContextOf(GVObjectSemContext* context) {
  return context != nullptr ? dynamic_cast<Context*>(context->GetFactoryContext()) : nullptr;
}

// The record keeps its corners as left, top, right, bottom: {10, 20, 110, 70} becomes left 10, top
// 20, right 110, bottom 70. Taking the array by reference makes the compiler reject one that has
// not exactly four values.
RECT Rect(const int (&values)[4]) {
  RECT rect{};
  rect.left = values[0];
  rect.top = values[1];
  rect.right = values[2];
  rect.bottom = values[3];
  return rect;
}

// Going through BYTE keeps the result within 0 to 255, so a stored 200 stays 200 and does not turn
// negative.
long Byte(BYTE value) { return static_cast<long>(value); }

void FillNodeTree(MBNodeTree* tree, const sDiagr& diagram, const sNtree& record) {
  // The methodology comes from the diagram record; the rest is taken from the node tree record.
  tree->PostCreateSetInteger(ZQProperty::kMethodologyCode, Byte(diagram.meth));
  tree->PostCreateSetInteger(896, record.numlevels);
  // One flag byte is split over two properties: bit 0 goes to 897 and the other seven bits,
  // unshifted, to 1243. For 0x07 that is 1 and 6, and combining the two with OR gives the byte
  // back.
  tree->PostCreateSetInteger(897, record.dispflags & 0x01);
  tree->PostCreateSetInteger(1243, record.dispflags & 0xFE);
  tree->PostCreateSetInteger(852, Byte(record.drawbox));
  tree->PostCreateSetInteger(851, Byte(record.drawborder));
  tree->PostCreateSetInteger(1230, Byte(record.orthogonal));
  tree->PostCreateSetInteger(1229, record.bmphgt);
  tree->PostCreateSetInteger(1228, record.defboxwdt);
  tree->PostCreateSetInteger(811, Byte(record.bulletlast));
  // The sheet: origin offset, dimension, active area, each x then y.
  tree->PostCreateSetPointFromCoords(903, record.sheet[0], record.sheet[1]);
  tree->PostCreateSetPointFromCoords(846, record.sheet[2], record.sheet[3]);
  tree->PostCreateSetPointFromCoords(786, record.sheet[4], record.sheet[5]);
  tree->PostCreateSetInteger(809, Byte(record.boxwdtpref));
}

// Packs a date into one decimal number, year then two digits each for month and day: 7 March 2024
// is 20240000 + 300 + 7 = 20240307. For years from 0 up, a later date is a larger number. The year
// is taken as signed 16 bits, so the product fits a 32-bit long.
long PackedDate(const uDate& date) {
  return static_cast<long>(static_cast<std::int16_t>(date.year)) * 10000 +
         static_cast<long>(static_cast<BYTE>(date.month)) * 100 +
         static_cast<long>(static_cast<BYTE>(date.day));
}

// The data type of the UDP definition the ruler shows; 0 (none) for an id
// outside the model's definitions, which a ruler without UDP (-1) is.
int RulerUdpType(const sModel* model, LONG udp) {
  // The id is used directly as an index, so it must lie from 0 to udfslots - 1: with 5 slots, 4 is
  // looked up and 5 gives 0. The null tests stand first because the later ones read through the
  // model.
  if (model == nullptr || model->udfs == nullptr || udp < 0 || udp >= model->udfslots) return 0;
  return model->udfs[udp].type;
}

GVObjectSem::result FillPageRuler(MBPageRuler* ruler, const sModel* model, const sDiagr& diagram) {
  // The ruler data hangs off the diagram's page; with no page or no ruler there the result is 1
  // and no property is set.
  CPageRuler* source = diagram.page != nullptr ? diagram.page->ruler : nullptr;
  if (source == nullptr) return 1;
  const char* label = nullptr;
  uUdf left{}, right{}, major{}, minor{};
  // udp starts at -1, the value for a ruler without UDP, which RulerUdpType answers with 0.
  LONG udp = -1, unitFont = 0, labelFont = 0, bandHeight = 0, width = 0, areaHeight = 0, style = 0;
  BYTE background = 0, hash = 0, minorUnit = 0, unit = 0, labelText = 0, flags = 0;
  // GetDrawData hands out everything at once through references. Only the label, the four scale
  // values, udp, style and flags are used below; the fonts, sizes and remaining bytes are received
  // because the call demands them.
  source->GetDrawData(label, left, right, major, minor, udp, unitFont, labelFont, bandHeight, width,
                      areaHeight, style, background, hash, minorUnit, unit, labelText, flags);
  ruler->PostCreateSetString(1281, label);
  ruler->PostCreateSetInteger(1293, style);
  ruler->PostCreateSetInteger(1299, Byte(flags));
  // The type of the UDP decides which member of uUdf is read and which properties receive it, so
  // reading ival on a real ruler would give a meaningless number.
  switch (RulerUdpType(model, udp)) {
    case XVUdpDataType::kInteger:
      ruler->PostCreateSetInteger(1283, left.ival);
      ruler->PostCreateSetInteger(1284, right.ival);
      ruler->PostCreateSetInteger(1289, major.ival);
      ruler->PostCreateSetInteger(1290, minor.ival);
      break;
    case XVUdpDataType::kDate:
      // Only the two ends are dates. A ruler from 1 January to 31 December 2024 stores 20240101
      // and 20241231, while major and minor are plain integers and share 1289 and 1290 with the
      // integer ruler.
      ruler->PostCreateSetInteger(1285, PackedDate(left.date));
      ruler->PostCreateSetInteger(1286, PackedDate(right.date));
      ruler->PostCreateSetInteger(1289, major.ival);
      ruler->PostCreateSetInteger(1290, minor.ival);
      break;
    case XVUdpDataType::kReal:
      ruler->PostCreateSetDouble(1287, left.dval);
      ruler->PostCreateSetDouble(1288, right.dval);
      ruler->PostCreateSetDouble(1291, major.dval);
      ruler->PostCreateSetDouble(1292, minor.dval);
      break;
    // A ruler without a usable UDP keeps its label, style and flags but gets no scale properties,
    // and the result is still 0.
    default:
      break;
  }
  return 0;
}

}  // namespace

// Reads back what FillNodeTree stored. A failed read gives 0, the number MBDiagram uses for IDEF0.
long MBNodeTree::GetMethodology() const {
  long methodology = 0;
  return pm::pmeta::ReadInteger(const_cast<MBNodeTree*>(this), ZQProperty::kMethodologyCode,
                                methodology)
             ? methodology
             : 0;
}

GVObjectSem::result MBNodeTreeOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  if (mode != kPostCreation) return 0;
  auto* tree = dynamic_cast<MBNodeTree*>(object);
  auto* records = ContextOf<NodeTreeContext>(context);
  if (tree == nullptr || records == nullptr) return 0;
  const sDiagr* diagram = records->GetSecondRecord();
  const sNtree* record = records->GetThirdRecord();
  // A context of the right type must bring both records, otherwise the result is 1. The page
  // record in first place is not looked at.
  if (record == nullptr || diagram == nullptr) return 1;
  FillNodeTree(tree, *diagram, *record);
  return 0;
}

GVObjectSem::result pm::pmeta::OrgChartRowSemantic(GVObjectSem::mode mode, GVObject* object,
                                                   GVObjectSemContext* context) {
  if (mode != GVObjectSem::kPostCreation) return 0;
  auto* row = dynamic_cast<MBOrgChartRow*>(object);
  // The results differ from those for node trees: an object of the wrong class gives 1 here, while
  // a missing record gives 0 and leaves the row unfilled.
  if (row == nullptr) return 1;
  auto* records = ContextOf<ChartRowContext>(context);
  const sNrow* record = records != nullptr ? records->GetSecondRecord() : nullptr;
  if (record == nullptr) return 0;
  row->PostCreateSetInteger(1231, record->firstbox);
  row->PostCreateSetInteger(1232, record->nrowboxes);
  row->PostCreateSetInteger(1233, record->maxrowboxes);
  return 0;
}

GVObjectSem::result pm::pmeta::OrgChartBoxSemantic(GVObjectSem::mode mode, GVObject* object,
                                                   GVObjectSemContext* context) {
  // The cast comes before the mode tests because both modes need the box, yet they judge a failed
  // cast differently: 0 on removal, 1 after creation.
  auto* box = dynamic_cast<MBOrgChartBox*>(object);
  if (mode == GVObjectSem::kPreDestruction) {
    if (box == nullptr) return 0;
    // Its non-FEO decompositions go with the chart box; those without 864,
    // or with another value, stay.
    ExpungeSubscribersIf(box, [box](GVObject* subscriber) {
      long feo = 0;
      // The result of ReadInteger has to be tested along with the value: feo starts at 0, so
      // without that test a diagram lacking the flag would look non-FEO and be removed.
      // MBDiagram::IsFEO, by contrast, does count a missing flag as non-FEO.
      return Referred(subscriber, ZQProperty::kDecompositionOfRef) == box &&
             ReadInteger(subscriber, ZQProperty::kFEOFlag, feo) && feo == 0;
    });
    return 0;
  }
  if (mode != GVObjectSem::kPostCreation) return 0;
  if (box == nullptr) return 1;
  auto* records = ContextOf<ChartBoxContext>(context);
  const sNbox* record = records != nullptr ? records->GetSecondRecord() : nullptr;
  if (record == nullptr) return 0;
  box->PostCreateSetInteger(1240, record->hasparent);
  // Stored whatever hasparent says, so 1235 alone does not tell whether the box has a parent; 1240
  // does.
  box->PostCreateSetInteger(1235, record->parent);
  box->PostCreateSetRect(ZQProperty::kBoxCoordinates, Rect(record->rect));
  return 0;
}

GVObjectSem::result MBPageRulerOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  auto* ruler = dynamic_cast<MBPageRuler*>(object);
  // Removal releases nothing here; the result only reports whether the object was a ruler.
  if (mode == kPreDestruction) return ruler == nullptr ? 1 : 0;
  if (mode != kPostCreation || ruler == nullptr) return 0;
  auto* records = ContextOf<RulerContext>(context);
  // Only the diagram record is required. A null model is passed on, and RulerUdpType then answers
  // 0, which leaves the scale unset.
  if (records == nullptr || records->GetSecondRecord() == nullptr) return 0;
  return FillPageRuler(ruler, records->GetFirstRecord(), *records->GetSecondRecord());
}

GVObjectSem::result MBTextBlockOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  if (mode != kPostCreation) return 0;
  auto* block = dynamic_cast<MBTextBlock*>(object);
  auto* records = ContextOf<MBFactoryContextT<sTxt>>(context);
  if (block == nullptr || records == nullptr) return 0;
  const sTxt* record = records->GetRecord();
  if (record == nullptr) return 1;
  // The rectangle is set for all three kinds of text. The reserved words are tested before the
  // text is used as a string, because they are numbers and not addresses of characters. A
  // viewpoint block thus gets 874 set to 1 and neither 873 nor 956.
  block->PostCreateSetRect(953, Rect(record->rect));
  // The text word holds a text, or 1 (the model's viewpoint) or 2 (its
  // purpose) owning nothing.
  if (record->text == kNoteViewpoint)
    block->PostCreateSetInteger(874, 1);
  else if (record->text == kNotePurpose)
    block->PostCreateSetInteger(873, 2);
  else
    block->PostCreateSetString(956, record->text);
  return 0;
}

// The parameters are unnamed because none is used: the answer is 0 in creation and removal alike.
GVObjectSem::result pm::pmeta::TunnelSemantic(GVObjectSem::mode, GVObject*, GVObjectSemContext*) {
  // Whether the links ending at a removed tunnel should change is open; the
  // tunnel's own removal changes nothing else.
  return 0;
}
