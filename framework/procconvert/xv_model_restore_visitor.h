#pragma once
// The model restore visitor fills the model-level records of every object
// it visits through the restore driver's accessors: arrows, the four
// activity kinds, cost centres, data usage, the data model, fonts, the
// palette, UDP categories and definitions with their value lists, and the
// role dictionary's entries; for every diagram and node tree its page
// record and buffers, whose contents the diagram restore visitor fills.
#include <cstdint>

#include "framework/coremeta/gv_walker.h"
#include "framework/procconvert/xv_base_restore.h"
#include "framework/procmeta/mb_visitors.h"
#include "procconvert_export.h"

class GVObject;
class xvModelRestore;
class xvBaseUDPValueListRestore;
struct sActiv;
struct sDiagr;
struct sPage;
struct sNotes;
struct sUdf;

class PROCCONVERT_API xvModelRestoreVisitor : public MBArrowVisitor,
                                              public MBAssociationVisitor,
                                              public MBCostCenterVisitor,
                                              public MBCRUDVisitor,
                                              public MBDatastoreVisitor,
                                              public MBDiagramVisitor,
                                              public MBTevroAttributeVisitor,
                                              public MBTevroEntityVisitor,
                                              public MBExternalVisitor,
                                              public MBFontVisitor,
                                              public MBIDEFActivityVisitor,
                                              public MBIRUNVisitor,
                                              public MBJunctionBoxVisitor,
                                              public MBNodeTreeVisitor,
                                              public MBPaletteVisitor,
                                              public MBUDPCategoryVisitor,
                                              public MBUDPDefinitionVisitor,
                                              public MBTVModelVisitor,
                                              public MBBitmapVisitor,
                                              public MBRoleTypeVisitor,
                                              public MBRoleVisitor,
                                              public MBResourceVisitor,
                                              public MBRRGAssociationVisitor,
                                              public xvBaseRestore {
 public:
  explicit xvModelRestoreVisitor(xvModelRestore* restore) : m_pxRestore(restore) {}
  ~xvModelRestoreVisitor() override;
  xvModelRestore* GetRestore() const { return m_pxRestore; }

  void Visit(MBArrow* object) override;
  void Visit(MBAssociation* object) override;
  void Visit(MBCostCenter* object) override;
  void Visit(MBCRUD* object) override;
  void Visit(MBDatastore* object) override;
  void Visit(MBDiagram* object) override;
  void Visit(MBTevroAttribute* object) override;
  void Visit(MBTevroEntity* object) override;
  void Visit(MBExternal* object) override;
  void Visit(MBFont* object) override;
  void Visit(MBIDEFActivity* object) override;
  void Visit(MBIRUN* object) override;
  void Visit(MBJunctionBox* object) override;
  void Visit(MBNodeTree* object) override;
  void Visit(MBPalette* object) override;
  void Visit(MBUDPCategory* object) override;
  void Visit(MBUDPDefinition* object) override;
  void Visit(MBTVModel* object) override;
  void Visit(MBBitmap* object) override;
  void Visit(MBRoleType* object) override;
  void Visit(MBRole* object) override;
  void Visit(MBResource* object) override;
  void Visit(MBRRGAssociation* object) override;
  using GVVisitor::Visit;

 private:
  sActiv* RestoreActivityCommon(MBAbstractActivity* object);
  // What a CRUD and an IRUN entry share: its id, the four usage flags (the
  // first and the last differ by kind), the arrow type and the arrow.
  template <class Entry>
  void RestoreUsageEntry(MBBaseObject* object, PtUCObjectId*& id, Entry& r, std::int16_t firstFlag,
                         std::int16_t lastFlag);
  KWTBoolean HasExtraTexts(MBBaseObject* object) const;
  sNotes* NewExtraTexts() const;
  void RestoreExtraTexts(MBBaseObject* object, sNotes*& notes) const;
  void RestoreStatus(MBBaseObject* object, char*& status) const;
  sUdf* RestoreUDPDefinitionCommon(MBUDPDefinition* object);
  xvBaseUDPValueListRestore* MakeValueListRestorer(MBUDPDefinition* object, const sUdf& record);
  // The id array entry of an object index, checked against the slots.
  PtUCObjectId*& IdAt(PtUCObjectId** ids, int slots, MBBaseObject* object) const;
  long ParentActivityIndex(MBIDEFActivity* object) const;
  void RestoreCosts(MBIDEFActivity* object, sActiv& record);
  sDiagr* RestoreDiagramCommon(MBAbstractDiagram* object);
  sPage* GetPage(sDiagr& diagram) const;
  // Nets joined at nodes share the first of them as their parent net.
  void ResolveParentNet(MBArrowNameScope* scope, GVObject* parent);
  void ResolveParentNetThroughNode(GVObject* node, MBArrowNameScope* scope, GVObject* parent);
  // The text block buffer of a page and the visit of the blocks.
  void RestoreTextBlocks(MBAbstractDiagram* object, sDiagr& diagram, sPage& page);
  // The id, texts, importance, shape and bitmap that role types and roles share.
  template <class Entry>
  void RestoreRoleEntry(MBBaseObject* object, Entry& entry) const;

  xvModelRestore* m_pxRestore;
};
