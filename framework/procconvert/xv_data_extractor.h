#pragma once
// The conversion library's start-up class and the extraction of an open
// process model into a framework process model: the model-level objects,
// activities, the data usage schema, diagrams with their boxes, furniture
// and arrow links, every object with a repository id. The main program
// builds the model on every save to the repository, adopts it on success
// and otherwise lets the extractor discard it.
#include <cstdint>

#include "framework/coretools/kwt_string.h"
#include "framework/procconvert/xv_iterators.h"
#include "framework/procmeta/mb_visitors.h"
#include "procconvert_export.h"

class CRDAssociation;
class CRDBitmapImage;
class CRDResource;
class CRDRole;
class CRDRoleType;
class GVObject;
class MBAbstractActivity;
class MBAbstractDiagram;
class MBAbstractModelComponent;
class MBActivityCost;
class MBArrow;
class MBArrowLink;
class MBArrowNameScope;
class MBAssociation;
class MBBitmap;
class MBBox;
class MBColor;
class MBCostCenter;
class MBCRUD;
class MBDatastore;
class MBDiagram;
class MBExternal;
class MBFont;
class MBIDEFActivity;
class MBIRUN;
class MBJunctionBox;
class MBModel;
class MBNode;
class MBNodeTree;
class MBOrgChartBox;
class MBOrgChartRow;
class MBPageRuler;
class MBPalette;
class MBResource;
class MBRole;
class MBRoleType;
class MBRRGAssociation;
class MBTevroAttribute;
class MBTevroEntity;
class MBTextBlock;
class MBTunnel;
class MBTVModel;
class MBUDPCategory;
class MBUDPDefinition;
class MBUDPInstance;
class MBUDPValue;
class MBSegment;
class PtUCObjectId;

class PROCCONVERT_API KWprocconvert {
 public:
  // The framework, then the process meta-model; once until Terminate.
  static void Initialize();
  // The process meta-model, the framework, then the registry interface
  // library; nothing unless initialised.
  static void Terminate();
  static double GetVersion();

 private:
  friend void ClearProcconvertForTests();
  static KWTBoolean m_bInitialized;
};

// The extraction's one exception: a message text, thrown by value.
class PROCCONVERT_API xvEXDataError {
 public:
  explicit xvEXDataError(const char* message) : m_xMessage(message) {}
  const KWTString& GetMessage() const { return m_xMessage; }

 private:
  KWTString m_xMessage;
};

class PROCCONVERT_API xvDataExtractor {
 public:
  enum Status { Success = 0, DataError = 1 };

  xvDataExtractor(sModel* dataModel, short dataRevision);
  // Expunges a model built and not adopted.
  ~xvDataExtractor();
  xvDataExtractor(const xvDataExtractor&) = delete;
  xvDataExtractor& operator=(const xvDataExtractor&) = delete;

  Status BuildModel();
  // The model held, once; the caller owns it from then on.
  MBModel* AdoptModel();
  // A text dump of the held model, only while the debug dump flag is set.
  void DumpModel(const char* fileName);
  void SetNextQuillonRevision(unsigned long current) {
    m_nNextQuillonRevision = static_cast<std::uint32_t>(current + 1);
  }
  unsigned long GetNextQuillonRevision() const { return m_nNextQuillonRevision; }

  MBAbstractActivity* GetActivity(long index) const { return m_activityTable.Get(index); }
  MBArrow* GetArrow(long index) const { return m_arrowTable.Get(index); }
  MBTVModel* GetTVModel(long index) const { return m_tvModelTable.Get(index); }
  MBTevroEntity* GetEntity(long index) const { return m_entityTable.Get(index); }
  MBTevroAttribute* GetAttribute(long index) const { return m_attributeTable.Get(index); }

  void AddEntityToTable(long index, MBTevroEntity* entity) { m_entityTable.Set(index, entity); }
  void AddAttributeToTable(long index, MBTevroAttribute* attribute) {
    m_attributeTable.Set(index, attribute);
  }
  void AddTVModelToTable(long index, MBTVModel* model) { m_tvModelTable.Set(index, model); }

 private:
  friend class xvSchemaExtractor;
  friend class xvDataExtractorProbe;  // tests

  // The passes of BuildModel.
  void BuildModelLevelObjects();
  void BuildRoleDictionaryObjects();
  void BuildUDPObjects();
  void BuildArrows();
  void BuildUDPValues(GVObject* owner, sIudf* instances, int count);
  MBAbstractActivity* BuildActivity(sActiv* record, PtUCObjectId* id);
  void BuildActivityLevelObjects(int index);
  void SetActivityReferences(int index);
  void SetActivityEntityRef(int index, sActiv* record);
  int GetRealActivityId(int index) const;
  void BuildUDPListDefinitionValues(const xvIterator<sUdf>& definitions);
  void SetModelReferences();
  void ResolveColorIndices(MBPalette* palette);
  void BuildDiagramLevelObjects(int index);
  void SetArrowNameScopeReferences(xvStateIter<sNet>& nets, sPage* page,
                                   xvIdToRefHash<MBArrowNameScope>& scopes);
  void SetBoxReferences(xvStateIter<sDab>& boxes, MBBox* box);
  void SetOrgBoxReferences(sNbox* record, MBOrgChartBox* box);
  void SetDiagramReferences(int index);
  void BuildArrowLinkComponents(int diagram, xvIdToRefHash<MBArrowNameScope>* scopes,
                                xvIdToRefHash<MBBox>* boxes);

  // Property setting through firing accessors, add flag 1. A colour index
  // 255 and an index below 0 set nothing.
  static void SetRef(GVObject* object, std::int16_t property, GVObject* target);
  void SetColorRef(GVObject* object, std::int16_t property, int color);
  void SetFontRef(GVObject* object, std::int16_t property, int font);

  // The makers: one object of each class, under its owner, with its records
  // in a creation context and its repository id (a fresh one for null).
  MBModel* MakeMBModel(sModel* record, PtUCObjectId* id);
  MBDiagram* MakeMBDiagram(sPage* page, sDiagr* diagram, PtUCObjectId* id);
  MBNodeTree* MakeMBNodeTree(sNtree* tree, sPage* page, sDiagr* diagram, PtUCObjectId* id);
  MBArrowNameScope* MakeMBArrowNameScope(sNet* net, MBAbstractDiagram* diagram, PtUCObjectId* id);
  MBArrowLink* MakeMBArrowLink(sNlink* link, MBArrowNameScope* scope, PtUCObjectId* id);
  MBNode* MakeMBNode(sNlink* link, MBAbstractDiagram* diagram, PtUCObjectId* id);
  MBTunnel* MakeMBTunnel(sNlink* link, MBAbstractDiagram* diagram, PtUCObjectId* id);
  MBBox* MakeMBBox(sModel* model, sDab* box, sDiagr* diagram, MBAbstractDiagram* owner,
                   PtUCObjectId* id);
  MBOrgChartBox* MakeMBOrgChartBox(sModel* model, sNbox* box, sDiagr* diagram,
                                   MBAbstractDiagram* owner, PtUCObjectId* id);
  MBOrgChartRow* MakeMBOrgChartRow(sModel* model, sNrow* row, sDiagr* diagram,
                                   MBAbstractDiagram* owner, PtUCObjectId* id);
  MBPageRuler* MakeMBPageRuler(sModel* model, sDiagr* diagram, MBAbstractDiagram* owner,
                               PtUCObjectId* id);
  MBTextBlock* MakeMBTextBlock(sTxt* text, MBAbstractDiagram* diagram, PtUCObjectId* id);
  MBIDEFActivity* MakeMBIDEFActivity(sActiv* record, PtUCObjectId* id);
  MBDatastore* MakeMBDatastore(sActiv* record, PtUCObjectId* id);
  MBExternal* MakeMBExternal(sActiv* record, PtUCObjectId* id);
  MBJunctionBox* MakeMBJunctionBox(sActiv* record, PtUCObjectId* id);
  MBActivityCost* MakeMBActivityCost(sAcost* record, MBAbstractActivity* activity,
                                     PtUCObjectId* id);
  MBArrow* MakeMBArrow(sIcom* record, PtUCObjectId* id);
  MBAssociation* MakeMBAssociation(sAssoc* record, MBArrow* arrow, PtUCObjectId* id);
  MBCRUD* MakeMBCRUD(sCrud* record, MBAssociation* association, PtUCObjectId* id);
  MBIRUN* MakeMBIRUN(sIrun* record, MBAssociation* association, PtUCObjectId* id);
  MBCostCenter* MakeMBCostCenter(sCcent* record, int index, PtUCObjectId* id);
  MBFont* MakeMBFont(sTparms* record, PtUCObjectId* id);
  MBPalette* MakeMBPalette(sColr* record, PtUCObjectId* id);
  MBBitmap* MakeMBBitmap(CRDBitmapImage* image, PtUCObjectId* id);
  MBRoleType* MakeMBRoleType(CRDRoleType* roleType, PtUCObjectId* id);
  MBRole* MakeMBRole(CRDRole* role, PtUCObjectId* id);
  MBResource* MakeMBResource(CRDResource* resource, PtUCObjectId* id);
  MBRRGAssociation* MakeMBRRGAssociation(CRDAssociation* association, PtUCObjectId* id);
  MBTVModel* MakeMBTVModel(sTVSource* record, int index, PtUCObjectId* id);
  MBTevroEntity* MakeMBTevroEntity(sEnt* record, MBTVModel* dataModel, PtUCObjectId* id);
  MBTevroAttribute* MakeMBTevroAttribute(sEA* record, MBTevroEntity* entity, PtUCObjectId* id);
  MBUDPCategory* MakeMBUDPCategory(sModel* record, int index, PtUCObjectId* id);
  MBUDPDefinition* MakeMBUDPDefinition(sUdf* record, int index, PtUCObjectId* id);
  MBUDPInstance* MakeMBUDPInstance(sIudf* record, MBAbstractModelComponent* owner,
                                   PtUCObjectId* id);
  MBUDPInstance* MakeMBUDPInstance(sIudf* record, GVObject* owner, PtUCObjectId* id);
  MBUDPValue* MakeMBUDPValue(uUdf* value, sUdf& definitionRecord, int index,
                             MBUDPDefinition* definition, MBUDPInstance* instance,
                             PtUCObjectId* id);
  MBUDPValue* MakeMBSAUDPValue(uUdf* value, sUdf& definitionRecord, int index, MBPageRuler* ruler,
                               PtUCObjectId* id);

  sModel* m_pDataModel;
  MBModel* m_pModel = nullptr;
  std::int16_t m_dataRevision;
  xvIdToRefHash<MBAbstractActivity> m_activityTable;
  xvIdToRefHash<MBCostCenter> m_costCenterTable;
  xvIdToRefHash<MBUDPCategory> m_udpCategoryTable;
  xvIdToRefHash<MBUDPDefinition> m_udpDefinitionTable;
  xvIdToRefHash<MBFont> m_fontTable;
  xvIdToRefHash<MBTVModel> m_tvModelTable;
  xvIdToRefHash<MBTevroEntity> m_entityTable;
  xvIdToRefHash<MBTevroAttribute> m_attributeTable;
  xvIdToRefHash<MBArrow> m_arrowTable;
  xvIdToRefHash<MBAbstractDiagram> m_diagramTable;
  xvIdToRefHash<MBColor> m_colorTable;
  xvIdToRefHash<MBBitmap> m_bitmapTable;
  xvIdToRefHash<MBRoleType> m_roleTypeTable;
  xvIdToRefHash<MBRole> m_roleTable;
  xvIdToRefHash<MBResource> m_resourceTable;
  xvIdToRefHash<MBRRGAssociation> m_rrgAssociationTable;
  // One page's boxes by the activity they show, while its links are built.
  xvIdToRefHash<MBBox> m_boxTable;
  std::uint32_t m_nNextQuillonRevision = 0;
  // The message of the error that ended the last build (for tests).
  KWTString m_xFailure;
};

// Numbers the boxes of a walk: boxes of IDEF activities 0, 1, 2 ... in
// visiting order, all others from the start value down (start - 1 first).
class PROCCONVERT_API xvBoxReindexVisitor : public MBBoxVisitor {
 public:
  explicit xvBoxReindexVisitor(long start) : m_nextOtherIndex(static_cast<std::int32_t>(start)) {}
  ~xvBoxReindexVisitor() override;
  void Visit(MBBox* box) override;
  using MBBoxVisitor::Visit;

 private:
  std::int32_t m_nextActivityIndex = 0;
  std::int32_t m_nextOtherIndex;
};

namespace pm::pconv {
// Tests: clears the library's initialised flag.
PROCCONVERT_API void ResetForTests();
}  // namespace pm::pconv
