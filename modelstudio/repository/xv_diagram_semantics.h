#pragma once
// Link semantics of diagram sizes, the creation and deletion of diagrams,
// node trees, associations and role associations, name changes, tunnels,
// CRUD records, UDP values of multi-select definitions and the line width
// of arrow links. Like the arrow semantics they only tie updates of the
// script being built.
#include <cstdint>
#include <vector>

#include "modelstudio/repository/xv_arrow_semantics.h"

// The program-wide list of diagram geometry properties, filled at start-up.
const std::vector<std::int16_t>& DiagramGeometryProperties();
// Appends the code; a code already listed stays where it is.
void AddDiagramGeometryProperty(std::int16_t code);

class XVBaseDiagramSizeSem : public CGVLinkRelUpdateSem {
 public:
  ~XVBaseDiagramSizeSem() override;

 protected:
  // Ties every geometry update of the diagram and of the objects below it
  // that has no parent yet under the update.
  void LinkGeometryUpdates(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script);
};

class XVDimensionSem : public XVBaseDiagramSizeSem {
 public:
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVDimensionSem() override;
};

// Goes under the first of the diagram's own updates of its preferred
// properties; without one it collects the geometry updates itself.
class XVSubDimensionSem : public XVBaseDiagramSizeSem {
 public:
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVSubDimensionSem() override;
  // A code already listed stays where it is.
  void AddPreferredProperty(std::int16_t code);
  const std::vector<std::int16_t>& GetPreferredProperties() const { return m_aPreferred; }

 private:
  std::vector<std::int16_t> m_aPreferred;
};

class XVUDPLinkUnderMultiSelectFlagSm : public CGVLinkRelUpdateSem {
 public:
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVUDPLinkUnderMultiSelectFlagSm() override;
};

class XVDiagramCreateDeleteLinkSem : public CGVBaseLinkRelUpdateSem {
 public:
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVDiagramCreateDeleteLinkSem() override;

 protected:
  // Up the parent references while the parent is created or deleted too.
  GVObject* FindTopCreatedAncestor(GVObject* diagram);
  // The decomposed box when it is created or deleted too.
  GVObject* FindCreatedDecomposedBox(GVObject* diagram);
  // The update of the ordinary decomposition of an FEO diagram's box.
  CQNUpdate* FindFEOParentUpdate(GVObject* diagram);
};

class XVAssociationCreateDeleteLinkSem : public CGVBaseLinkRelUpdateSem {
 public:
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVAssociationCreateDeleteLinkSem() override;
};

class XVRRGAssociationCreateDeleteLinkSem : public CGVBaseLinkRelUpdateSem {
 public:
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVRRGAssociationCreateDeleteLinkSem() override;
};

class XVNameLinkUpdateSem : public CGVBaseLinkRelUpdateSem {
 public:
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVNameLinkUpdateSem() override;
};

// A page's number follows the place of the box it details on the page
// above (a box made or deleted there renumbers the pages of the boxes behind
// it), that box's number and the page above's number: it is tied under a
// change of any of these, so that it is kept or given up with the change
// that renumbered it.
class XVDiagramNumberSem : public CGVBaseLinkRelUpdateSem {
 public:
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVDiagramNumberSem() override;
};

// A box made or deleted goes under its page's revision, and the box type
// its activity takes with it (an activity no box shows any more has none)
// goes with it, so that the two are kept or given up, and shown, together.
class XVBoxCreateDeleteSem : public XVLinkUnderContextUpdate {
 public:
  XVBoxCreateDeleteSem() : XVLinkUnderContextUpdate(ZQProperty::kVersion) {}
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVBoxCreateDeleteSem() override;
};

class XVCrudLinkCreateSem : public CGVBaseLinkRelUpdateSem {
 public:
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVCrudLinkCreateSem() override;
};

// The nearest repository context of exactly the type gives its update of
// the property as the parent.
class AncestorPropertySem : public CGVBaseLinkRelUpdateSem {
 public:
  AncestorPropertySem(std::int16_t type, std::int16_t property)
      : m_nType(type), m_nProperty(property) {}
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~AncestorPropertySem() override;

 private:
  std::int16_t m_nType;
  std::int16_t m_nProperty;
};

class XVTunnelArrowUpdateLinkSem : public XVLinkUnderContextUpdate {
 public:
  XVTunnelArrowUpdateLinkSem() : XVLinkUnderContextUpdate(ZQProperty::kVersion) {}
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVTunnelArrowUpdateLinkSem() override;
};
