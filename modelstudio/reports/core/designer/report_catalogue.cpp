#include "modelstudio/reports/core/designer/report_catalogue.h"

#include <string>

#include "platform/core/resources.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;
#include "reports/rptdesigner/core/jxr_interface.h"  // no link: the designer is loaded by name

namespace pm::reports {
namespace {

// Id bands of the box kinds and arrows.
constexpr std::int32_t kArrowBand = 40000;
constexpr std::int32_t kDataStoreBand = 80000;
constexpr std::int32_t kExternalBand = 120000;
constexpr std::int32_t kReferentBand = 160000;
constexpr std::int32_t kJunctionBand = 200000;

enum Flags { kNone = 0, kSelected = 1, kExclusive = 2 };

// Builds one tree: nodes name their string number, id, flags and icon.
class TreeBuilder {
 public:
  TreeBuilder(std::int32_t type, pm::uiresources::StringId nameString, std::int32_t icon,
              const char* literal = nullptr)
      : tree_(new CArdelTree()) {
    root_ = tree_->AddNode(
        STreeNodeInfo(literal != nullptr ? literal : MsgText(nameString), type, icon, 0));
  }
  CArdelTreeNode* Root() const { return root_; }
  CArdelTree* Take() { return tree_; }

  CArdelTreeNode* Add(CArdelTreeNode* parent, std::int32_t id, pm::uiresources::StringId string,
                      int flags = kNone, std::int32_t icon = 0) {
    STreeNodeInfo info(MsgText(string), id, icon, (flags & kSelected) ? 1 : 0);
    if (flags & kExclusive) info.SetExclusive();
    return tree_->AddNode(info, parent);
  }
  // A group with its Name (and Definition) leaves.
  CArdelTreeNode* NamedGroup(CArdelTreeNode* parent, std::int32_t id,
                             pm::uiresources::StringId string, std::int32_t nameId,
                             std::int32_t definitionId = 0) {
    CArdelTreeNode* group = Add(parent, id, string);
    Add(group, nameId, kStrName3);
    if (definitionId != 0) Add(group, definitionId, kStrDefinition2);
    return group;
  }

  void TextProperties(CArdelTreeNode* parent, bool withArrows, std::int32_t band) {
    static const pm::uiresources::StringId kStrings[] = {
        kStrDefinition2, kStrStatus,     kStrNote,           kStrSource3,       kStrAuthor,
        kStrUOWFacts,    kStrUOWObjects, kStrUOWConstraints, kStrUOWDescription};
    for (int i = 0; i < 9; ++i) Add(parent, band + 103 + i, kStrings[i]);
    if (withArrows) {
      NamedGroup(parent, band + 112, kStrInputArrow, band + 113, band + 114);
      NamedGroup(parent, band + 115, kStrOutputArrow, band + 116, band + 117);
    }
  }

  void Roles(CArdelTreeNode* parent, std::int32_t band) {
    CArdelTreeNode* role = Add(parent, band + 70, kStrRole);
    static const pm::uiresources::StringId kStrings[] = {
        kStrRole,  kStrDefinition2,     kStrImportance,
        kStrGroup, kStrGroupDefinition, kStrRoleGroupImportance};
    for (int i = 0; i < 6; ++i) Add(role, band + 1701 + i, kStrings[i]);
  }

  // The UDP group, only when the model has UDP definitions; slots of a type
  // outside 1 to 13 give no node and keep their index.
  void Udps(CArdelTreeNode* parent, std::int32_t band) {
    const sModel* m = gp_cm;
    if (m == nullptr || m->nudfs <= 0 || m->udfs == nullptr) return;
    CArdelTreeNode* group = Add(parent, band + 20000, kStrUDP2, kNone, 23071);
    for (int i = 0; i < m->udfslots; ++i) {
      const sUdf& u = m->udfs[i];
      if (u.type < 1 || u.type > 13) continue;
      STreeNodeInfo info(u.name != nullptr ? u.name : "", band + 20001 + i, 0, 0);
      info.m_nKind = u.type;
      tree_->AddNode(info, group);
    }
  }

  void SortOrder(CArdelTreeNode* parent, std::int32_t groupId,
                 pm::uiresources::StringId groupString, std::int32_t firstId,
                 const pm::uiresources::StringId* strings, int count) {
    CArdelTreeNode* group = Add(parent, groupId, groupString);
    for (int i = 0; i < count; ++i) {
      Add(group, firstId + i, strings[i], kExclusive | (i == 0 ? kSelected : kNone));
    }
  }

 private:
  CArdelTree* tree_;
  CArdelTreeNode* root_ = nullptr;
};

const pm::uiresources::StringId kActivitySorts[] = {kStrAlphabetical, kStrDepthFirst,
                                                    kStrBreadthFirst};

// Plain leaves under the root: id, string, flags.
struct Leaf {
  std::int32_t id;
  pm::uiresources::StringId string;
  int flags;
};

void Leaves(TreeBuilder& b, CArdelTreeNode* parent, std::initializer_list<Leaf> leaves) {
  for (const Leaf& l : leaves) b.Add(parent, l.id, l.string, l.flags);
}

CArdelTree* build_activity_tree() {
  TreeBuilder b(kRptActivity, kStrActivity2, 23063);
  CArdelTreeNode* r = b.Root();
  b.SortOrder(r, 10001, kStrSortOrder, 10002, kActivitySorts, 3);
  Leaves(b, r,
         {{101, kStrName3, kSelected},
          {102, kStrNumber, kNone},
          {132, kStrParent, kNone},
          {133, kStrChildren, kNone}});
  b.TextProperties(r, true, 0);
  b.NamedGroup(r, 118, kStrControlArrow, 119, 120);
  b.NamedGroup(r, 121, kStrMechanismArrow, 122, 123);
  b.NamedGroup(r, 124, kStrCallArrow2, 125, 126);
  Leaves(b, r,
         {{130, kStrDiagramPageNumber, kNone},
          {127, kStrFrequency, kNone},
          {128, kStrDuration2, kNone}});
  b.Udps(r, 0);
  b.Add(r, 129, kStrCost);
  CArdelTreeNode* cc = b.Add(r, 131, kStrCostCenter, kNone, 23064);
  Leaves(b, cc, {{501, kStrName3, kNone}, {502, kStrDefinition2, kNone}, {503, kStrCost, kNone}});
  CArdelTreeNode* du = b.Add(r, 64, kStrDataUsage, kNone, 23072);
  b.Add(du, 1404, kStrEntity3, kNone, 23066);
  b.Add(du, 1406, kStrCRUD);
  b.Add(du, 1405, kStrAttribute2, kNone, 23080);
  b.Add(du, 1407, kStrIRUN);
  b.Roles(r, 0);
  return b.Take();
}

CArdelTree* build_arrow_tree() {
  const std::int32_t B = kArrowBand;
  TreeBuilder b(kRptArrow, kStrArrow2, 23065);
  CArdelTreeNode* r = b.Root();
  Leaves(b, r,
         {{B + 201, kStrName3, kSelected},
          {B + 202, kStrDefinition2, kNone},
          {B + 203, kStrStatus, kNone},
          {B + 204, kStrAuthor, kNone},
          {B + 205, kStrNote, kNone},
          {B + 206, kStrUOWFacts, kNone},
          {B + 207, kStrUOWObjects, kNone},
          {B + 208, kStrUOWConstraints, kNone},
          {B + 209, kStrUOWDescription, kNone}});
  b.NamedGroup(r, B + 218, kStrBranchesFrom, B + 219);
  b.NamedGroup(r, B + 222, kStrJoinedFrom, B + 223);
  b.NamedGroup(r, B + 226, kStrRenamedFrom, B + 227);
  CArdelTreeNode* source = b.NamedGroup(r, B + 210, kStrSourceObject, B + 211);
  b.Add(source, B + 228, kStrType2);
  b.Add(source, B + 212, kStrConnType);
  b.NamedGroup(r, B + 216, kStrBranchesInto, B + 217);
  b.NamedGroup(r, B + 220, kStrJoinedInto, B + 221);
  b.NamedGroup(r, B + 224, kStrRenamed, B + 225);
  CArdelTreeNode* destination = b.NamedGroup(r, B + 213, kStrDestinationObject, B + 214);
  b.Add(destination, B + 229, kStrType2);
  b.Add(destination, B + 215, kStrConnType);
  b.Udps(r, B);
  return b.Take();
}

CArdelTree* build_cost_center_tree() {
  TreeBuilder b(kRptCostCenter, kStrCostCenter, 23064);
  CArdelTreeNode* r = b.Root();
  Leaves(b, r,
         {{501, kStrName3, kSelected}, {502, kStrDefinition2, kNone}, {503, kStrCost, kNone}});
  CArdelTreeNode* act = b.Add(r, 504, kStrActivity2, kNone, 23063);
  Leaves(b, act,
         {{101, kStrName3, kNone},
          {102, kStrNumber, kNone},
          {129, kStrCost, kNone},
          {127, kStrFrequency, kNone},
          {128, kStrDuration2, kNone}});
  b.TextProperties(act, false, 0);
  b.Udps(act, 0);
  b.Roles(act, 0);
  return b.Take();
}

// Data stores, external references, referents and junctions share a shape.
CArdelTree* build_box_tree(std::int32_t type, pm::uiresources::StringId string, std::int32_t icon,
                           std::int32_t band, std::int32_t numberId) {
  TreeBuilder b(type, string, icon);
  CArdelTreeNode* r = b.Root();
  b.Add(r, band + 101, kStrName3, kSelected);
  if (numberId != 0) b.Add(r, band + numberId, kStrNumber);
  b.TextProperties(r, true, band);
  b.Udps(r, band);
  b.Roles(r, band);
  return b.Take();
}

CArdelTree* build_entity_tree() {
  TreeBuilder b(kRptEntity, kStrEntity3, 23066);
  CArdelTreeNode* r = b.Root();
  Leaves(b, r, {{701, kStrName3, kSelected}, {702, kStrDefinition2, kNone}});
  CArdelTreeNode* attribute = b.Add(r, 54, kStrAttribute2, kNone, 23080);
  Leaves(b, attribute, {{401, kStrName3, kNone}, {402, kStrDefinition2, kNone}});
  return b.Take();
}

CArdelTree* build_udp_definition_tree() {
  TreeBuilder b(kRptUdpDefinition, pm::uiresources::StringId{}, 23071, "UDP");
  Leaves(b, b.Root(),
         {{1301, kStrName3, kSelected},
          {1302, kStrDefinition2, kNone},
          {1303, kStrType2, kNone},
          {1304, kStrList, kNone},
          {1305, kStrKeywords, kNone}});
  return b.Take();
}

CArdelTree* build_model_tree() {
  TreeBuilder b(kRptModel, kStrModel2, 0);
  Leaves(b, b.Root(),
         {{1213, kStrProperty, kSelected},
          {1214, kStrValue, kSelected},
          {1201, kStrName3, kSelected},
          {1202, kStrDefinition2, kSelected},
          {1203, kStrScope, kSelected},
          {1204, kStrViewpoint, kNone},
          {1205, kStrTimeFrame, kSelected},
          {1206, kStrStatus, kSelected},
          {1207, kStrPurpose, kSelected},
          {1208, kStrSource3, kSelected},
          {1209, kStrAuthor, kSelected},
          {1210, kStrCreationDate, kSelected},
          {1211, kStrSystemLastRevisionDate, kSelected},
          {1212, kStrUserLastRevisionDate, kSelected}});
  return b.Take();
}

CArdelTree* build_diagram_tree() {
  TreeBuilder b(kRptDiagram, kStrDiagram2, 0);
  Leaves(b, b.Root(),
         {{1901, kStrName3, kSelected},
          {1902, kStrNumber, kNone},
          {1903, kStrDiagramText, kNone},
          {1204, kStrCNumber, kNone},
          {1205, kStrStatus, kNone},
          {1206, kStrPageNumber, kNone},
          {1207, kStrAuthor, kNone},
          {1208, kStrUsed, kNone},
          {1209, kStrCreationDate, kNone},
          {1210, kStrSystemLastRevisionDate, kNone},
          {1211, kStrUserLastRevisionDate, kNone}});
  return b.Take();
}

CArdelTree* build_data_usage_tree() {
  static const pm::uiresources::StringId kUsageSorts[] = {kStrObjectArrowArrowType,
                                                          kStrObjectArrowTypeArrow,
                                                          kStrArrowArrowTypeObject,
                                                          kStrArrowTypeArrowObject,
                                                          kStrEntityAttributeObjectArrowArrow,
                                                          kStrEntityAttributeObjectArrowType,
                                                          kStrEntityAttributeArrowArrow,
                                                          kStrEntityAttributeArrowType};
  TreeBuilder b(kRptDataUsage, kStrDataUsage, 23072);
  CArdelTreeNode* r = b.Root();
  b.SortOrder(r, 10001, kStrSortOrder, 10005, kUsageSorts, 8);
  b.SortOrder(r, 10100, kStrActivitySortOrder, 10101, kActivitySorts, 3);
  b.Add(r, 1401, kStrName3);
  b.Add(r, 1408, kStrNumber);
  b.Add(r, 1402, kStrArrow2, kNone, 23065);
  b.Add(r, 1403, kStrArrowType2);
  b.Add(r, 1404, kStrEntity3, kNone, 23066);
  b.Add(r, 1406, kStrCRUD);
  b.Add(r, 1405, kStrAttribute2, kNone, 23080);
  b.Add(r, 1407, kStrIRUN);
  return b.Take();
}

CArdelTree* build_plain_tree(std::int32_t type, pm::uiresources::StringId string, std::int32_t icon,
                             std::initializer_list<Leaf> leaves) {
  TreeBuilder b(type, string, icon);
  Leaves(b, b.Root(), leaves);
  return b.Take();
}

CArdelTree* build_diagram_role_tree() {
  TreeBuilder b(kRptDiagramRole, kStrDiagramRole, 23075);
  CArdelTreeNode* r = b.Root();
  b.Add(r, 1709, kStrName3, kSelected);
  b.Add(r, 1701, kStrRole, kSelected, 23073);
  b.Add(r, 1702, kStrDefinition2);
  b.Add(r, 1707, kStrResource, kNone, 23076);
  Leaves(b, r,
         {{1703, kStrImportance, kNone},
          {1704, kStrGroup, kNone},
          {1705, kStrGroupDefinition, kNone},
          {1706, kStrRoleGroupImportance, kNone}});
  return b.Take();
}

}  // namespace

CArdelTree* build_report_tree(std::int32_t type) {
  pm::platform::ScopedResourceHandle resources(_rcInst);
  switch (type) {
    case kRptActivity:
      return build_activity_tree();
    case kRptArrow:
      return build_arrow_tree();
    case kRptCostCenter:
      return build_cost_center_tree();
    case kRptDataStore:
      return build_box_tree(kRptDataStore, kStrDataStore3, 23067, kDataStoreBand, 102);
    case kRptEntity:
      return build_entity_tree();
    case kRptExternal:
      return build_box_tree(kRptExternal, kStrExternalReference, 23068, kExternalBand, 102);
    case kRptJunction:
      return build_box_tree(kRptJunction, kStrJunction2, 23060, kJunctionBand, 902);
    case kRptReferent:
      return build_box_tree(kRptReferent, kStrReferent4, 23069, kReferentBand, 0);
    case kRptModel:
      return build_model_tree();
    case kRptUdpDefinition:
      return build_udp_definition_tree();
    case kRptDataUsage:
      return build_data_usage_tree();
    case kRptRole:
      return build_plain_tree(kRptRole, kStrRole, 23073,
                              {{1501, kStrName3, kSelected},
                               {1502, kStrDefinition2, kNone},
                               {1503, kStrImportance, kNone}});
    case kRptRoleGroup:
      return build_plain_tree(kRptRoleGroup, kStrRoleGroup, 23074,
                              {{1601, kStrName3, kSelected},
                               {1602, kStrDefinition2, kNone},
                               {1603, kStrImportance, kNone}});
    case kRptDiagramRole:
      return build_diagram_role_tree();
    case kRptResource:
      return build_plain_tree(kRptResource, kStrResource, 23076,
                              {{1801, kStrName3, kSelected}, {1802, kStrDefinition2, kNone}});
    case kRptDiagram:
      return build_diagram_tree();
    default:
      return nullptr;
  }
}

}  // namespace pm::reports

CArdelTree* CreateArdelMOP(const ID_OBJECT* object) {
  // The bridge's ids derive from the designer's id class, whose value is
  // read without the designer's type information (the program never links
  // the designer).
  if (object == nullptr) return nullptr;
  return pm::reports::build_report_tree(static_cast<const ::ID_OBJECTLong*>(object)->GetValue());
}
