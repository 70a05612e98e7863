// The makers of xvDataExtractor: each packs its records into a creation
// context with the repository id, has the factory registry create the
// object of its type code under its owner and checks the class made. The
// class's creation semantics read the records; a maker sets no property.
#include "framework/coremeta/gv_factory_registry.h"
#include "framework/procconvert/xv_data_extractor.h"
#include "framework/procmeta/mb_activities.h"
#include "framework/procmeta/mb_activity_cost.h"
#include "framework/procmeta/mb_arrow.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_arrow_name_scope.h"
#include "framework/procmeta/mb_association.h"
#include "framework/procmeta/mb_box.h"
#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/mb_diagram_items.h"
#include "framework/procmeta/mb_font_palette.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_model_items.h"
#include "framework/procmeta/mb_referenced_model.h"
#include "framework/procmeta/mb_roles.h"
#include "framework/procmeta/mb_udp.h"
#include "procdata/core/exchange_marks.h"
#include "procdata/geometry/role_lists.h"

namespace {

// Hands the id to the context and creates the item; a null result or an
// object of another class throws the maker's message.
template <class Class, class Context>
Class* Create(std::int16_t type, GVObject* owner, Context& context, const PtUCObjectId* id,
              const char* message, unsigned long nextRevision = 0, bool withRevision = false) {
  // The id has to be in the context before CreateItem runs, because the new object takes its data
  // from the context while it is being created. Setting it afterwards would come too late for
  // that.
  context.SetQuillonId(id);
  // The diagram and node tree makers pass true here, together with m_nNextQuillonRevision. The
  // other makers rely on the defaults, so their contexts keep whatever revision state they were
  // constructed with and the default 0 is not written into them.
  if (withRevision) context.SetNextQNRevisionNo(nextRevision);
  // The context is a local of the calling maker and is passed by address, so it stays valid until
  // the maker returns and no longer. The cast yields null both for a null result and for a wrong
  // class, which is why one test below covers both.
  auto* made = dynamic_cast<Class*>(GVFactoryRegistry::CreateItem(type, owner, &context, nullptr));
  if (made == nullptr) throw xvEXDataError(message);
  return made;
}

using DiagramContext = MBTriplexFactoryCtxT<sPage, sDiagr, sNtree>;
using UDPValueContext = MBPentFactoryCtxT<uUdf, int, int, int, int>;

// A single bit in the fmt field of a definition record, tested by both UDP value makers. With fmt
// 0x83 the mask leaves 0x80 and the value is marked multiple; with fmt 0x03 it leaves 0 and the
// value is not.
constexpr BYTE kMultipleSelection = 0x80;

}  // namespace

// The model is the root, so it is created with no owner. This maker returns the model without
// assigning m_pModel, yet the makers that hang their object directly under the model read that
// field. It must therefore be set before any of them is called.
MBModel* xvDataExtractor::MakeMBModel(sModel* record, PtUCObjectId* id) {
  MBFactoryContextT<sModel> context(record);
  return Create<MBModel>(MBModel::kType, nullptr, context, id, "E28: Could not build MBModel.");
}

// Shares its context type with the node tree maker; the third slot, meant for the tree record,
// stays null for a plain diagram. The revision number is read from m_nNextQuillonRevision and not
// advanced here, so two calls in a row hand out the same number unless it is changed in between.
MBDiagram* xvDataExtractor::MakeMBDiagram(sPage* page, sDiagr* diagram, PtUCObjectId* id) {
  DiagramContext context(page, diagram, nullptr);
  return Create<MBDiagram>(MBDiagram::kType, m_pModel, context, id,
                           "E20: Could not make MBDiagram.", m_nNextQuillonRevision, true);
}

MBNodeTree* xvDataExtractor::MakeMBNodeTree(sNtree* tree, sPage* page, sDiagr* diagram,
                                            PtUCObjectId* id) {
  // The page record first, as for a diagram, whatever the argument order.
  DiagramContext context(page, diagram, tree);
  // A node tree takes its revision from the same m_nNextQuillonRevision as a diagram does, and
  // like a diagram it belongs directly to the model.
  return Create<MBNodeTree>(MBNodeTree::kType, m_pModel, context, id,
                            "E30: Could not create MBNodeTree.", m_nNextQuillonRevision, true);
}

MBArrowNameScope* xvDataExtractor::MakeMBArrowNameScope(sNet* net, MBAbstractDiagram* diagram,
                                                        PtUCObjectId* id) {
  MBFactoryContextT<sNet> context(net);
  // Callers hold the abstract type, but a net's scope may be owned by an MBDiagram and nothing
  // else. A null diagram fails this test too, since a cast of null gives null. The test comes
  // before Create, so on failure no scope has been made that would need an owner.
  auto* owner = dynamic_cast<MBDiagram*>(diagram);
  if (owner == nullptr)
    throw xvEXDataError(
        "E11: Could not dynamic cast MBArrowNameScope's parent from MBAbstractDiagram to "
        "MBDiagram.");
  return Create<MBArrowNameScope>(MBArrowNameScope::kType, owner, context, id,
                                  "E11: Could not create MBArrowNameScope.");
}

// A link belongs to the scope of its net and not to the diagram, so the scope has to be made
// first.
MBArrowLink* xvDataExtractor::MakeMBArrowLink(sNlink* link, MBArrowNameScope* scope,
                                              PtUCObjectId* id) {
  MBFactoryContextT<sNlink> context(link);
  return Create<MBArrowLink>(MBArrowLink::kType, scope, context, id,
                             "E10: Could not create MBArrowLink");
}

// Nodes are built from the same sNlink record type as links, but the diagram owns them. Nothing
// here checks that the record describes a node: the caller chooses the class by choosing the
// maker.
MBNode* xvDataExtractor::MakeMBNode(sNlink* link, MBAbstractDiagram* diagram, PtUCObjectId* id) {
  MBFactoryContextT<sNlink> context(link);
  return Create<MBNode>(MBNode::kType, diagram, context, id, "E29: Could not create MBNode");
}

// The third maker that reads an sNlink record. As with a node, the owner is the diagram, and the
// type code is what sets it apart from MakeMBNode.
MBTunnel* xvDataExtractor::MakeMBTunnel(sNlink* link, MBAbstractDiagram* diagram,
                                        PtUCObjectId* id) {
  MBFactoryContextT<sNlink> context(link);
  return Create<MBTunnel>(MBTunnel::kType, diagram, context, id, "E37: Could not create MBTunnel");
}

// The box record travels between the model and diagram records. The two org chart makers keep this
// layout and put their own record, sNbox or sNrow, in the middle slot. Unlike the arrow name
// scope, a box accepts any MBAbstractDiagram as its owner, so no cast is made.
MBBox* xvDataExtractor::MakeMBBox(sModel* model, sDab* box, sDiagr* diagram,
                                  MBAbstractDiagram* owner, PtUCObjectId* id) {
  MBTriplexFactoryCtxT<sModel, sDab, sDiagr> context(model, box, diagram);
  return Create<MBBox>(MBBox::kType, owner, context, id, "E13: Could not create MBBox");
}

MBOrgChartBox* xvDataExtractor::MakeMBOrgChartBox(sModel* model, sNbox* box, sDiagr* diagram,
                                                  MBAbstractDiagram* owner, PtUCObjectId* id) {
  MBTriplexFactoryCtxT<sModel, sNbox, sDiagr> context(model, box, diagram);
  return Create<MBOrgChartBox>(MBOrgChartBox::kType, owner, context, id,
                               "E14: Could not create MBOrgChartBox");
}

MBOrgChartRow* xvDataExtractor::MakeMBOrgChartRow(sModel* model, sNrow* row, sDiagr* diagram,
                                                  MBAbstractDiagram* owner, PtUCObjectId* id) {
  MBTriplexFactoryCtxT<sModel, sNrow, sDiagr> context(model, row, diagram);
  return Create<MBOrgChartRow>(MBOrgChartRow::kType, owner, context, id,
                               "E15: Could not create MBOrgChartRow");
}

// A ruler has no record of its own: it is built from the model and diagram records alone, hence
// the context with two slots instead of three.
MBPageRuler* xvDataExtractor::MakeMBPageRuler(sModel* model, sDiagr* diagram,
                                              MBAbstractDiagram* owner, PtUCObjectId* id) {
  MBDuplexFactoryCtxT<sModel, sDiagr> context(model, diagram);
  return Create<MBPageRuler>(MBPageRuler::kType, owner, context, id,
                             "E44: Could not create MBPageRuler");
}

// The text record is enough for a block, so neither the model nor the diagram record is passed
// along.
MBTextBlock* xvDataExtractor::MakeMBTextBlock(sTxt* text, MBAbstractDiagram* diagram,
                                              PtUCObjectId* id) {
  MBFactoryContextT<sTxt> context(text);
  return Create<MBTextBlock>(MBTextBlock::kType, diagram, context, id,
                             "E36: Could not create MBTextBlock. ");
}

// The four activity kinds share the sActiv record and the model as owner; what differs is the type
// code, the class checked and the message. The record's kind is not examined here, so the caller
// must pick the maker that fits it.
MBIDEFActivity* xvDataExtractor::MakeMBIDEFActivity(sActiv* record, PtUCObjectId* id) {
  MBFactoryContextT<sActiv> context(record);
  return Create<MBIDEFActivity>(MBIDEFActivity::kType, m_pModel, context, id,
                                "E25: Could not make MBIDEFActivity.");
}

MBDatastore* xvDataExtractor::MakeMBDatastore(sActiv* record, PtUCObjectId* id) {
  MBFactoryContextT<sActiv> context(record);
  return Create<MBDatastore>(MBDatastore::kType, m_pModel, context, id,
                             "E19: Could not make MBDatastore.");
}

MBExternal* xvDataExtractor::MakeMBExternal(sActiv* record, PtUCObjectId* id) {
  MBFactoryContextT<sActiv> context(record);
  return Create<MBExternal>(MBExternal::kType, m_pModel, context, id,
                            "E23: Could not make MBExternal.");
}

MBJunctionBox* xvDataExtractor::MakeMBJunctionBox(sActiv* record, PtUCObjectId* id) {
  MBFactoryContextT<sActiv> context(record);
  return Create<MBJunctionBox>(MBJunctionBox::kType, m_pModel, context, id,
                               "E27: Could not make MBJunctionBox.");
}

MBActivityCost* xvDataExtractor::MakeMBActivityCost(sAcost* record, MBAbstractActivity* activity,
                                                    PtUCObjectId* id) {
  MBFactoryContextT<sAcost> context(record);
  // Costs hang under an MBIDEFActivity. Any activity that is not one, or a null, throws before the
  // cost object is created.
  auto* owner = dynamic_cast<MBIDEFActivity*>(activity);
  if (owner == nullptr)
    throw xvEXDataError(
        "E8: Could not dynamic cast MBActivityCost's parent from MBAbstractActivity to "
        "MBIDEFActivity.");
  return Create<MBActivityCost>(MBActivityCost::kType, owner, context, id,
                                "E7: Could not create MBActivityCost.");
}

MBArrow* xvDataExtractor::MakeMBArrow(sIcom* record, PtUCObjectId* id) {
  MBFactoryContextT<sIcom> context(record);
  return Create<MBArrow>(MBArrow::kType, m_pModel, context, id, "E9: Could not create MBArrow ");
}

// The arrow owns its associations, so it must exist first. xvSchemaExtractor::Run does not come
// through here: it fills the same kind of context and calls the registry itself, so a change to
// how associations are made has to be carried out in both places.
MBAssociation* xvDataExtractor::MakeMBAssociation(sAssoc* record, MBArrow* arrow,
                                                  PtUCObjectId* id) {
  MBFactoryContextT<sAssoc> context(record);
  return Create<MBAssociation>(MBAssociation::kType, arrow, context, id,
                               "E11: Could not create MBAssociation. ");
}

// The association owns the usage entry. The activity the entry names is not set here;
// xvSchemaExtractor::AttachCruds adds that reference once the object exists.
MBCRUD* xvDataExtractor::MakeMBCRUD(sCrud* record, MBAssociation* association, PtUCObjectId* id) {
  MBFactoryContextT<sCrud> context(record);
  return Create<MBCRUD>(MBCRUD::kType, association, context, id, "E18: Could not create MBCRUD");
}

// Works as MakeMBCRUD does, with AttachIruns setting the activity reference afterwards.
MBIRUN* xvDataExtractor::MakeMBIRUN(sIrun* record, MBAssociation* association, PtUCObjectId* id) {
  MBFactoryContextT<sIrun> context(record);
  return Create<MBIRUN>(MBIRUN::kType, association, context, id, "E26: Could not create MBIRUN");
}

MBCostCenter* xvDataExtractor::MakeMBCostCenter(sCcent* record, int index, PtUCObjectId* id) {
  // The context receives the address of the index parameter, which lives until this function
  // returns. The index can be read during creation, but the pointer must not be kept beyond it.
  MBDuplexFactoryCtxT<sCcent, int> context(record, &index);
  return Create<MBCostCenter>(MBCostCenter::kType, m_pModel, context, id,
                              "E16: Could not create MBCostCenter. ");
}

MBFont* xvDataExtractor::MakeMBFont(sTparms* record, PtUCObjectId* id) {
  MBFactoryContextT<sTparms> context(record);
  return Create<MBFont>(MBFont::kType, m_pModel, context, id, "E24: Could not create MBFont.");
}

MBPalette* xvDataExtractor::MakeMBPalette(sColr* record, PtUCObjectId* id) {
  MBFactoryContextT<sColr> context(record);
  return Create<MBPalette>(MBPalette::kType, m_pModel, context, id,
                           "E31: Could not create MBPalette.");
}

MBBitmap* xvDataExtractor::MakeMBBitmap(CRDBitmapImage* image, PtUCObjectId* id) {
  MBFactoryContextT<CRDBitmapImage> context(image);
  return Create<MBBitmap>(MBBitmap::kType, m_pModel, context, id,
                          "E12: Could not create MBBitmap. ");
}

MBRoleType* xvDataExtractor::MakeMBRoleType(CRDRoleType* roleType, PtUCObjectId* id) {
  MBFactoryContextT<CRDRoleType> context(roleType);
  return Create<MBRoleType>(MBRoleType::kType, m_pModel, context, id,
                            "E32: Could not create MBRoleType.");
}

MBRole* xvDataExtractor::MakeMBRole(CRDRole* role, PtUCObjectId* id) {
  MBFactoryContextT<CRDRole> context(role);
  return Create<MBRole>(MBRole::kType, m_pModel, context, id, "E33: Could not create MBRole.");
}

MBResource* xvDataExtractor::MakeMBResource(CRDResource* resource, PtUCObjectId* id) {
  MBFactoryContextT<CRDResource> context(resource);
  return Create<MBResource>(MBResource::kType, m_pModel, context, id,
                            "E34: Could not create MBResource.");
}

MBRRGAssociation* xvDataExtractor::MakeMBRRGAssociation(CRDAssociation* association,
                                                        PtUCObjectId* id) {
  MBFactoryContextT<CRDAssociation> context(association);
  return Create<MBRRGAssociation>(MBRRGAssociation::kType, m_pModel, context, id,
                                  "E35: Could not create MBRRGAssociation.");
}

// The position of the data model goes along with its record, passed by address as for a cost
// centre and good for the length of the call.
MBTVModel* xvDataExtractor::MakeMBTVModel(sTVSource* record, int index, PtUCObjectId* id) {
  MBDuplexFactoryCtxT<sTVSource, int> context(record, &index);
  return Create<MBTVModel>(MBTVModel::kType, m_pModel, context, id,
                           "E17: Could not create MBTVModel. ");
}

// The data model may be null: xvSchemaExtractor::Run passes null for an entity whose tvsrc is
// negative. Having it in the context does not set the entity's reference to it, so Run sets that
// property separately.
MBTevroEntity* xvDataExtractor::MakeMBTevroEntity(sEnt* record, MBTVModel* dataModel,
                                                  PtUCObjectId* id) {
  // Under the model; the data model travels in the context only.
  MBDuplexFactoryCtxT<sEnt, MBTVModel> context(record, dataModel);
  return Create<MBTevroEntity>(MBTevroEntity::kType, m_pModel, context, id,
                               "E22: Could not make MBTevroEntity.");
}

// The entity is the owner, so entities must be made before their attributes. The entity record is
// looked up through m_pDataModel, which therefore has to be set by the time this is called.
MBTevroAttribute* xvDataExtractor::MakeMBTevroAttribute(sEA* record, MBTevroEntity* entity,
                                                        PtUCObjectId* id) {
  // The entity's record travels along: an attribute of an entity ticked for
  // the exchange is stored as exchanged with it.
  MBDuplexFactoryCtxT<sEA, const sEnt> context(record,
                                               pm::procdata::EntityOf(m_pDataModel, *record));
  return Create<MBTevroAttribute>(MBTevroAttribute::kType, entity, context, id,
                                  "E21: Could not make MBTevroAttribute.");
}

// A category has no record type of its own. The context carries the whole model record, and the
// index tells which category is meant.
MBUDPCategory* xvDataExtractor::MakeMBUDPCategory(sModel* record, int index, PtUCObjectId* id) {
  MBDuplexFactoryCtxT<sModel, int> context(record, &index);
  return Create<MBUDPCategory>(MBUDPCategory::kType, m_pModel, context, id,
                               "E39: Could not create MBUDPCategory.");
}

// The definition's own record is passed here, with its index beside it. The values of its list are
// separate objects, made by MakeMBUDPValue with this definition as owner.
MBUDPDefinition* xvDataExtractor::MakeMBUDPDefinition(sUdf* record, int index, PtUCObjectId* id) {
  MBDuplexFactoryCtxT<sUdf, int> context(record, &index);
  return Create<MBUDPDefinition>(MBUDPDefinition::kType, m_pModel, context, id,
                                 "E38: Could not create MBUDPDefinition.");
}

MBUDPInstance* xvDataExtractor::MakeMBUDPInstance(sIudf* record, MBAbstractModelComponent* owner,
                                                  PtUCObjectId* id) {
  // The cast picks the overload that takes a GVObject. Without it the call would match this same
  // function again and recurse without end.
  return MakeMBUDPInstance(record, static_cast<GVObject*>(owner), id);
}

// Takes any GVObject as owner, for owners that are not an MBAbstractModelComponent. Both overloads
// end here, so a change to how instances are made belongs in this one.
MBUDPInstance* xvDataExtractor::MakeMBUDPInstance(sIudf* record, GVObject* owner,
                                                  PtUCObjectId* id) {
  MBFactoryContextT<sIudf> context(record);
  return Create<MBUDPInstance>(MBUDPInstance::kType, owner, context, id,
                               "E40: Could not create MBUDPInstance.");
}

// Makes either an entry of a definition's value list or the value held by an instance. The caller
// passes the one that applies and null for the other; if both are given, the definition wins as
// owner and the flag says so.
MBUDPValue* xvDataExtractor::MakeMBUDPValue(uUdf* value, sUdf& definitionRecord, int index,
                                            MBUDPDefinition* definition, MBUDPInstance* instance,
                                            PtUCObjectId* id) {
  // The four numbers are copied into int variables because the context stores pointers to int. For
  // a list entry at index 2 of a definition with fmt 0x80, the context holds the type, 2, 1 and 1;
  // for an instance's value the third number is 0.
  int dataType = definitionRecord.type;
  int ofDefinition = definition != nullptr ? 1 : 0;
  int multiple = (definitionRecord.fmt & kMultipleSelection) != 0 ? 1 : 0;
  UDPValueContext context(value, &dataType, &index, &ofDefinition, &multiple);
  GVObject* owner = definition != nullptr ? static_cast<GVObject*>(definition) : instance;
  // Reached with null when neither a definition nor an instance was given. Throwing here keeps an
  // ownerless value from being created.
  if (owner == nullptr) throw xvEXDataError("E41: MBUDPValue created with no valid parent.");
  return Create<MBUDPValue>(MBUDPValue::kType, owner, context, id,
                            "E42: Could not create MBUDPValue.");
}

// Makes a value owned by a page ruler. The context has the same layout as in MakeMBUDPValue, with
// ofRuler in the slot that holds ofDefinition there.
MBUDPValue* xvDataExtractor::MakeMBSAUDPValue(uUdf* value, sUdf& definitionRecord, int index,
                                              MBPageRuler* ruler, PtUCObjectId* id) {
  int dataType = definitionRecord.type;
  int ofRuler = ruler != nullptr ? 1 : 0;
  int multiple = (definitionRecord.fmt & kMultipleSelection) != 0 ? 1 : 0;
  UDPValueContext context(value, &dataType, &index, &ofRuler, &multiple);
  // A null ruler ends the call here, so ofRuler is 1 whenever a value is really created.
  if (ruler == nullptr) throw xvEXDataError("E42: MBUDPValue created with no valid parent.");
  return Create<MBUDPValue>(MBUDPValue::kType, ruler, context, id,
                            "E43: Could not create MBUDPValue.");
}
