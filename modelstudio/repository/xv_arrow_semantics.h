#pragma once
// Link semantics of arrow links and arrow name scopes, and three generic
// ones built with a property type code. The bridge fires one for each
// update of an update script being built; it only ties related updates of
// the script together as parent and child (a tie is ignored when it would
// repeat or reverse an existing one) and never changes the model or the
// updates. All are static objects that hold nothing but their code.
#include <cstdint>

#include "procdata/objectapi/zq_property_ids.h"
#include "repository/repobridge/link_semantics.h"

class CGVBaseObject;
class CQNUpdate;
class CQNUpdateScript;
class GVObject;
class XVArrowLinkEnds;

namespace xvcodes {
constexpr std::int16_t kOrgChartBox = 1212, kOrgChartRow = 1211, kNode = 1008, kTunnel = 1012,
                       kAssociation = 993, kCrud = 998, kRRGAssociation = 1218,
                       kUDPDefinition = 1014, kUDPInstance = 1015, kUDPValue = 1018,
                       kUDPCategory = 1013, kTevroAttribute = 1001, kTevroEntity = 1002,
                       kActivity = 1005, kExternal = 1003, kDatastore = 999, kCostCenter = 997;
}  // namespace xvcodes

namespace xvsem {
// The bridge object of a framework object, or none.
CGVBaseObject* WrapperOf(GVObject* object);
// The wrapper's create or delete update, or none.
CQNUpdate* CreateDeleteOf(CGVBaseObject* object);
CQNUpdate* CreateDeleteOf(GVObject* object);
// The wrapper's update of the property, or none.
CQNUpdate* PropertyUpdateOf(CGVBaseObject* object, std::int16_t code);
CQNUpdate* PropertyUpdateOf(GVObject* object, std::int16_t code);
// Makes child a child of parent (nothing for a null one).
void Tie(CQNUpdateScript* script, CQNUpdate* parent, CQNUpdate* child);
// The script's set-property update of the repository property "Name" of
// the update's repository object.
CQNUpdate* NameUpdateOf(CQNUpdate* update, CQNUpdateScript* script);
}  // namespace xvsem

// Operations on the arrow link L that the object wraps.
class XVBaseArrowLinkSem : public CGVBaseLinkRelUpdateSem {
 public:
  ~XVBaseArrowLinkSem() override;

 protected:
  // Ties the update and the updates of the connected boxes or nodes under
  // the version update of L's diagram; that update, or none.
  CQNUpdate* LinkUnderDiagramVersion(CGVBaseObject* object, CQNUpdate* update,
                                     CQNUpdateScript* script);
  // The create/delete update of a connected object, else the update of a
  // box's rectangle or a node's location.
  CQNUpdate* FindConnectionUpdate(GVObject* connected);
  // Ties the update under the version update of the parent diagram of L's
  // diagram (a diagram referring to itself has none).
  CQNUpdate* LinkUnderParentDiagramVersion(CGVBaseObject* object, CQNUpdate* update,
                                           CQNUpdateScript* script);
  // Ties the tunnel style updates of the counterpart links on the other
  // decomposition level under the update.
  void LinkTunnelStyles(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script);
  void LinkParentLinkStyle(const XVArrowLinkEnds& ends, std::int16_t endProperty,
                           std::int16_t styleProperty, CQNUpdate* update, CQNUpdateScript* script);
  void LinkChildLinkStyles(const XVArrowLinkEnds& ends, std::int16_t endProperty,
                           std::int16_t styleProperty, CQNUpdate* update, CQNUpdateScript* script);
  // Creation and deletion: a border stub goes under the parent diagram,
  // any other link under its own; then the tunnel styles.
  void LinkCreateDelete(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script);
};

class XVArrowLinkUpdateSem : public XVBaseArrowLinkSem {
 public:
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVArrowLinkUpdateSem() override;
};
class XVArrowLinkCreateSem : public XVBaseArrowLinkSem {
 public:
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVArrowLinkCreateSem() override;
};
class XVArrowLinkDeleteSem : public XVBaseArrowLinkSem {
 public:
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVArrowLinkDeleteSem() override;
};
class XVArrowLinkDrawingStyleSem : public XVBaseArrowLinkSem {
 public:
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVArrowLinkDrawingStyleSem() override;
};

// Operations on the name scope S that the object wraps.
class XVBaseArrowNameScopeSem : public CGVBaseLinkRelUpdateSem {
 public:
  ~XVBaseArrowNameScopeSem() override;

 protected:
  void LinkUnderDiagramVersion(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script);
  void LinkUnderParentDiagramVersion(CGVBaseObject* object, CQNUpdate* update,
                                     CQNUpdateScript* script);
  // S owns exactly one link, and that link has exactly one connected end,
  // on a border.
  bool IsBorderStubScope(CGVBaseObject* object);
  // The bridge object of S's first link that has a labeled segment.
  CGVBaseObject* FindLabeledLink(CGVBaseObject* object);
  // Under the diagram version update, else under the labeled link's
  // vertices or labeled segment update.
  void LinkUnderLabel(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script);
  void LinkCreateDelete(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script);
};

class XVArrowNameScopeTextBoxSem : public XVBaseArrowNameScopeSem {
 public:
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVArrowNameScopeTextBoxSem() override;
};
class XVArrowNameScopeConnectSem : public XVBaseArrowNameScopeSem {
 public:
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVArrowNameScopeConnectSem() override;
};
class XVArrowNameScopeDiagramSem : public XVBaseArrowNameScopeSem {
 public:
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVArrowNameScopeDiagramSem() override;
};
class XVArrowNameScopeCreateSem : public XVBaseArrowNameScopeSem {
 public:
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVArrowNameScopeCreateSem() override;
};
class XVArrowNameScopeDeleteSem : public XVBaseArrowNameScopeSem {
 public:
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVArrowNameScopeDeleteSem() override;
};

// The same object's update of the code becomes the update's parent.
class XVIntraObjectRelUpdateSem : public CGVLinkRelUpdateSem {
 public:
  explicit XVIntraObjectRelUpdateSem(std::int16_t code) : m_nCode(code) {}
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVIntraObjectRelUpdateSem() override;
  std::int16_t GetCode() const { return m_nCode; }

 private:
  std::int16_t m_nCode;
};

// The same with the object's "Name" set-property update as a further child.
class XVNameIntraObjectRelUpdateSem : public CGVLinkRelUpdateSem {
 public:
  explicit XVNameIntraObjectRelUpdateSem(std::int16_t code) : m_nCode(code) {}
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVNameIntraObjectRelUpdateSem() override;
  std::int16_t GetCode() const { return m_nCode; }

 private:
  std::int16_t m_nCode;
};

// The repository context's update of the code becomes the update's parent.
class XVLinkUnderContextUpdate : public CGVLinkRelUpdateSem {
 public:
  explicit XVLinkUnderContextUpdate(std::int16_t code) : m_nCode(code) {}
  void Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) override;
  ~XVLinkUnderContextUpdate() override;
  std::int16_t GetCode() const { return m_nCode; }

 private:
  std::int16_t m_nCode;
};
