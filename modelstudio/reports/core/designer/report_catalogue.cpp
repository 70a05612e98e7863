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
  TreeBuilder(std::int32_t type, UINT nameString, std::int32_t icon, const char* literal = nullptr)
      : tree_(new CArdelTree()) {
    root_ = tree_->AddNode(
        STreeNodeInfo(literal != nullptr ? literal : MsgText(nameString), type, icon, 0));
  }
  CArdelTreeNode* Root() const { return root_; }
  CArdelTree* Take() { return tree_; }

  CArdelTreeNode* Add(CArdelTreeNode* parent, std::int32_t id, UINT string, int flags = kNone,
                      std::int32_t icon = 0) {
    STreeNodeInfo info(MsgText(string), id, icon, (flags & kSelected) ? 1 : 0);
    if (flags & kExclusive) info.SetExclusive();
    return tree_->AddNode(info, parent);
  }
  // A group with its Name (and Definition) leaves.
  CArdelTreeNode* NamedGroup(CArdelTreeNode* parent, std::int32_t id, UINT string,
                             std::int32_t nameId, std::int32_t definitionId = 0) {
    CArdelTreeNode* group = Add(parent, id, string);
    Add(group, nameId, kStrName3);
    if (definitionId != 0) Add(group, definitionId, kStrDefinition2);
    return group;
  }

  void TextProperties(CArdelTreeNode* parent, bool withArrows, std::int32_t band) {
    static const UINT kStrings[] = {kStrDefinition2, kStrStatus,         kStrNote,
                                    kStrSource3,     kStrAuthor,         kStrUOWFacts,
                                    kStrUOWObjects,  kStrUOWConstraints, kStrUOWDescription};
    for (int i = 0; i < 9; ++i) Add(parent, band + 103 + i, kStrings[i]);
    if (withArrows) {
      NamedGroup(parent, band + 112, kStrInputArrow, band + 113, band + 114);
      NamedGroup(parent, band + 115, kStrOutputArrow, band + 116, band + 117);
    }
  }

  void Roles(CArdelTreeNode* parent, std::int32_t band) {
    CArdelTreeNode* role = Add(parent, band + 70, kStrRole);
    static const UINT kStrings[] = {kStrRole,  kStrDefinition2,     kStrImportance,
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

  void SortOrder(CArdelTreeNode* parent, std::int32_t groupId, UINT groupString,
                 std::int32_t firstId, const UINT* strings, int count) {
    CArdelTreeNode* group = Add(parent, groupId, groupString);
    for (int i = 0; i < count; ++i) {
      Add(group, firstId + i, strings[i], kExclusive | (i == 0 ? kSelected : kNone));
    }
  }

 private:
  CArdelTree* tree_;
  CArdelTreeNode* root_ = nullptr;
};

const UINT kActivitySorts[] = {kStrAlphabetical, kStrDepthFirst, kStrBreadthFirst};

// Plain leaves under the root: id, string, flags.
struct Leaf {
  std::int32_t id;
  UINT string;
  int flags;
};

void Leaves(TreeBuilder& b, CArdelTreeNode* parent, std::initializer_list<Leaf> leaves) {
  for (const Leaf& l : leaves) b.Add(parent, l.id, l.string, l.flags);
}

CArdelTree* build_activity_tree() {
  TreeBuilder b(kRptActivity, 16001, 23063);
  CArdelTreeNode* r = b.Root();
  b.SortOrder(r, 10001, kStrSortOrder, 10002, kActivitySorts, 3);
  Leaves(b, r,
         {{101, 16101, kSelected}, {102, 11031, kNone}, {132, 12259, kNone}, {133, 12260, kNone}});
  b.TextProperties(r, true, 0);
  b.NamedGroup(r, 118, kStrControlArrow, 119, 120);
  b.NamedGroup(r, 121, kStrMechanismArrow, 122, 123);
  b.NamedGroup(r, 124, kStrCallArrow2, 125, 126);
  Leaves(b, r, {{130, 14562, kNone}, {127, 10511, kNone}, {128, 11045, kNone}});
  b.Udps(r, 0);
  b.Add(r, 129, kStrCost);
  CArdelTreeNode* cc = b.Add(r, 131, kStrCostCenter, kNone, 23064);
  Leaves(b, cc, {{501, 16101, kNone}, {502, 16102, kNone}, {503, 11044, kNone}});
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
  TreeBuilder b(kRptArrow, 16002, 23065);
  CArdelTreeNode* r = b.Root();
  Leaves(b, r,
         {{B + 201, 16101, kSelected},
          {B + 202, 16102, kNone},
          {B + 203, 16109, kNone},
          {B + 204, 16103, kNone},
          {B + 205, 16110, kNone},
          {B + 206, 16106, kNone},
          {B + 207, 16105, kNone},
          {B + 208, 16108, kNone},
          {B + 209, 16107, kNone}});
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
  TreeBuilder b(kRptCostCenter, 16007, 23064);
  CArdelTreeNode* r = b.Root();
  Leaves(b, r, {{501, 16101, kSelected}, {502, 16102, kNone}, {503, 11044, kNone}});
  CArdelTreeNode* act = b.Add(r, 504, kStrActivity2, kNone, 23063);
  Leaves(b, act,
         {{101, 16101, kNone},
          {102, 11031, kNone},
          {129, 11044, kNone},
          {127, 10511, kNone},
          {128, 11045, kNone}});
  b.TextProperties(act, false, 0);
  b.Udps(act, 0);
  b.Roles(act, 0);
  return b.Take();
}

// Data stores, external references, referents and junctions share a shape.
CArdelTree* build_box_tree(std::int32_t type, UINT string, std::int32_t icon, std::int32_t band,
                           std::int32_t numberId) {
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
  TreeBuilder b(kRptEntity, 16009, 23066);
  CArdelTreeNode* r = b.Root();
  Leaves(b, r, {{701, 16101, kSelected}, {702, 16102, kNone}});
  CArdelTreeNode* attribute = b.Add(r, 54, kStrAttribute2, kNone, 23080);
  Leaves(b, attribute, {{401, 16101, kNone}, {402, 16102, kNone}});
  return b.Take();
}

CArdelTree* build_udp_definition_tree() {
  TreeBuilder b(kRptUdpDefinition, 0, 23071, "UDP");
  Leaves(b, b.Root(),
         {{1301, 16101, kSelected},
          {1302, 16102, kNone},
          {1303, 14547, kNone},
          {1304, 14563, kNone},
          {1305, 14549, kNone}});
  return b.Take();
}

CArdelTree* build_model_tree() {
  TreeBuilder b(kRptModel, 11041, 0);
  Leaves(b, b.Root(),
         {{1213, 14189, kSelected},
          {1214, 14190, kSelected},
          {1201, 16101, kSelected},
          {1202, 16102, kSelected},
          {1203, 10550, kSelected},
          {1204, 10551, kNone},
          {1205, 10552, kSelected},
          {1206, 16109, kSelected},
          {1207, 10554, kSelected},
          {1208, 16104, kSelected},
          {1209, 16103, kSelected},
          {1210, 10557, kSelected},
          {1211, 10558, kSelected},
          {1212, 10559, kSelected}});
  return b.Take();
}

CArdelTree* build_diagram_tree() {
  TreeBuilder b(kRptDiagram, 11082, 0);
  Leaves(b, b.Root(),
         {{1901, 16101, kSelected},
          {1902, 11031, kNone},
          {1903, 11030, kNone},
          {1204, 11032, kNone},
          {1205, 16109, kNone},
          {1206, 11033, kNone},
          {1207, 16103, kNone},
          {1208, 11034, kNone},
          {1209, 10557, kNone},
          {1210, 10558, kNone},
          {1211, 10559, kNone}});
  return b.Take();
}

CArdelTree* build_data_usage_tree() {
  static const UINT kUsageSorts[] = {kStrObjectArrowArrowType,
                                     kStrObjectArrowTypeArrow,
                                     kStrArrowArrowTypeObject,
                                     kStrArrowTypeArrowObject,
                                     kStrEntityAttributeObjectArrowArrow,
                                     kStrEntityAttributeObjectArrowType,
                                     kStrEntityAttributeArrowArrow,
                                     kStrEntityAttributeArrowType};
  TreeBuilder b(kRptDataUsage, 14550, 23072);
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

CArdelTree* build_plain_tree(std::int32_t type, UINT string, std::int32_t icon,
                             std::initializer_list<Leaf> leaves) {
  TreeBuilder b(type, string, icon);
  Leaves(b, b.Root(), leaves);
  return b.Take();
}

CArdelTree* build_diagram_role_tree() {
  TreeBuilder b(kRptDiagramRole, 14551, 23075);
  CArdelTreeNode* r = b.Root();
  b.Add(r, 1709, kStrName3, kSelected);
  b.Add(r, 1701, kStrRole, kSelected, 23073);
  b.Add(r, 1702, kStrDefinition2);
  b.Add(r, 1707, kStrResource, kNone, 23076);
  Leaves(b, r,
         {{1703, 16122, kNone}, {1704, 14552, kNone}, {1705, 14553, kNone}, {1706, 14564, kNone}});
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
      return build_box_tree(kRptDataStore, 16006, 23067, kDataStoreBand, 102);
    case kRptEntity:
      return build_entity_tree();
    case kRptExternal:
      return build_box_tree(kRptExternal, 16008, 23068, kExternalBand, 102);
    case kRptJunction:
      return build_box_tree(kRptJunction, 16004, 23060, kJunctionBand, 902);
    case kRptReferent:
      return build_box_tree(kRptReferent, 16005, 23069, kReferentBand, 0);
    case kRptModel:
      return build_model_tree();
    case kRptUdpDefinition:
      return build_udp_definition_tree();
    case kRptDataUsage:
      return build_data_usage_tree();
    case kRptRole:
      return build_plain_tree(
          kRptRole, 16011, 23073,
          {{1501, 16101, kSelected}, {1502, 16102, kNone}, {1503, 16122, kNone}});
    case kRptRoleGroup:
      return build_plain_tree(
          kRptRoleGroup, 14554, 23074,
          {{1601, 16101, kSelected}, {1602, 16102, kNone}, {1603, 16122, kNone}});
    case kRptDiagramRole:
      return build_diagram_role_tree();
    case kRptResource:
      return build_plain_tree(kRptResource, 14565, 23076,
                              {{1801, 16101, kSelected}, {1802, 16102, kNone}});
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
