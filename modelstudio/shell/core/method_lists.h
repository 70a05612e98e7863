#pragma once
// What the method trees of the "Objects" tab list: the dictionary objects
// the active diagram can still take, grouped by kind, for IDEF0, IDEF3 (and
// swim lane) and DFD diagrams, and the role dictionary of an organization
// chart. Also the walk over the model's objects of one box kind
// (CBoxTypeIter) and the placement rule of a role or resource dropped on an
// organization chart box. The trees themselves (method_trees.h) only show
// these lists.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "uiresources/string_ids.h"

struct sModel;
struct _sCww;
struct sNtree;

// The masters in use of one box kind, in activity-table order: arrow
// referents by their arrow's name, entity referents by their entity's name,
// named data boxes by their own name ("Untitled Object %d" with the record
// index when they have none).
class CBoxTypeIter {
 public:
  CBoxTypeIter(sModel* model, int boxKind);
  virtual ~CBoxTypeIter();
  CBoxTypeIter(const CBoxTypeIter&) = delete;
  CBoxTypeIter& operator=(const CBoxTypeIter&) = delete;

  // The next object's name and in *id its record index; null at the end.
  // The text lives until the next call.
  const char* Next(int* id);
  // Starts again at record 0 for another box kind.
  void SetBoxKind(int boxKind);

 private:
  sModel* m_pModel;
  int m_nBoxKind;
  int m_nNext = 0;
  std::string m_sName;
  char* m_pUntitled;  // its own copy of message 10020
};

namespace pm::shell {

// Group codes of the method trees and their captions.
inline constexpr int kGroupActivities = 0;
inline constexpr int kGroupDataStores = 4;
inline constexpr int kGroupExternals = 5;
inline constexpr int kGroupReferents = 6;
inline constexpr int kGroupJunctions = 7;

struct MethodObject {
  int id = -1;
  std::string name;
};
struct MethodGroup {
  int code = 0;
  pm::uiresources::StringId caption{};  // the header's text
  UINT bitmap = 0;
  std::vector<MethodObject> objects;  // in the order found; the tree sorts them
};

// The group a box kind files under (8 to 11 as 7, below 4 as 0).
int MethodGroupOfBoxKind(int boxKind);
// The picture of an object item by its box kind (1 to 15); 0 for box kind
// 0 and unknown kinds (the item takes its group header's picture).
UINT BoxKindBitmap(int boxKind);
// GetGroupBoxKind of tree kind 0 (IDEF0), 1 (IDEF3), 2 (DFD); -1 otherwise.
int GroupBoxKind(int treeKind, int number);

// An FEO diagram: a copy diagram of level kind 0 or 1 of IDEF0 or DFD.
bool IsFeoDiagram(const sModel* model, int dgrid);

// The fills. IDEF0 reads the diagram of the window workspace; the others the
// tree's current diagram (-1: none, the IDEF3 tree then has only its
// first group header).
std::vector<MethodGroup> IDEF0Groups(sModel* model, const _sCww* window);
std::vector<MethodGroup> IDEF3Groups(sModel* model, int dgrid);
std::vector<MethodGroup> DFDGroups(sModel* model, int dgrid);

// The role dictionary as "Roles by Role Group": a group (role type) with
// its roles (associations without resource) and their resources.
struct OrgResource {
  long association = -1;
  std::string name;
};
struct OrgRole {
  long association = -1;
  std::string name;
  std::vector<OrgResource> resources;
};
struct OrgGroup {
  long id = -1;
  std::string name;
  std::vector<OrgRole> roles;
};
// Groups without a role are left out; nothing is sorted here.
std::vector<OrgGroup> OrgChartGroups(sModel* model);

// Where a role or resource dropped on organization chart box B at a point
// goes. The cursors of the drag feedback are the answers' values.
enum class OrgPlace {
  kRefused = 302,
  kSiblingAfter = 320,
  kSiblingBefore = 321,
  kOnlyChild = 322,
  kFirstChild = 323,
  kLastChild = 324,
};
inline constexpr UINT kOrgNotOverBoxCursor = 325;
// The rule: above the box's middle (and not the root) try a sibling place,
// else a child place; a place is refused where the association is already
// shown (association -1 never is); a failed try falls back to the other
// one (a child try on the root does not fall back).
OrgPlace OrgPlacement(const sNtree* tree, int box, long association, POINT pt);

}  // namespace pm::shell
