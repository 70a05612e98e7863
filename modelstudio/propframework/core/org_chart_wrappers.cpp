/*
 * Wraps organization charts for property sheets: one wrapper for the diagram as a whole, one that
 * creates a new chart, and one for a single box. A chart is kept as a node tree whose diagram
 * carries the organization chart method, so drawing values live in the page and its tree, and
 * layout goes through the node tree code. Creation runs in a fixed order: SetName stores the name,
 * the first SetRootId opens the diagram and builds the COrgChart, and SetSubordinates then fills
 * the row below the root. Box edits go through a COrgChart over the same workspace, or through the
 * model's role dictionary for names and new roles. Setters change only data; UpdateDisplay marks
 * the change, lays the chart out again and repaints.
 */
#include "modelstudio/propframework/core/org_chart_wrappers.h"

#include "modelstudio/diagramkinds/core/org_chart.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/propframework/core/diagram_wrapper_calls.h"
#include "modelstudio/propframework/core/node_tree_wrappers.h"
#include "modelstudio/propframework/core/xvcolor.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_items.h"
#include "procdata/geometry/role_lists.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

constexpr int kChartLabel = 14381;  // "Organization Chart Name"
// The mask covers 2 + 4 + 8, the dispflags bits that select box contents.
constexpr BYTE kBoxContentBits = 0x0E;
// 255 stands for "no colour" and is the value colour variables hold before the chart is asked.
constexpr BYTE kNoColor = 255;

using pm::propframework::NodeTreeSetting;

// COrgChart works with lists of long while the wrapper interfaces use int, so lists are converted
// on the way in and out.
std::vector<long> Longs(const std::vector<int>& in) { return {in.begin(), in.end()}; }

std::vector<int> Ints(const std::vector<long>& in) {
  std::vector<int> out;
  for (const long v : in) out.push_back(static_cast<int>(v));
  return out;
}

// Makes the chart's top row hold exactly one box of the root association,
// as the children of a box are matched to a list: a matching box stays with
// its subtree, the others go with theirs. (COrgChart::SetChildBoxes takes
// boxes only as parents, not the top row.)
void MatchTopLevel(COrgChart& chart, sNtree* tree, long root) {
  if (!tree) return;
  bool kept = false;
  // Boxes are only collected here and deleted after the loop, so the box indexes do not change
  // while the tree is being walked.
  std::vector<long> drop;
  for (long b = 0; b < tree->nboxes; ++b) {
    if (chart.RowOf(b) != 0) continue;
    if (!kept && chart.GetBoxAssociation(b) == root)
      kept = true;
    else
      drop.push_back(b);
  }
  int ignored = -1;
  // Deletes from the highest index down, so that the indexes still waiting in the list lie below
  // the box just removed.
  for (auto b = drop.rbegin(); b != drop.rend(); ++b) chart.DeleteBox(*b, ignored);
  // Parent -1 puts the new box in the top row; this also covers a tree that has no top box yet.
  if (!kept) chart.AddChildBox(-1, root, 0);
}

// Layout comes before the repaint so that the window is drawn with the new box positions. Without
// a workspace only the window is invalidated.
void RepaintChart(sModel* m, _sCww* ww, HWND hwnd, bool updateNow) {
  if (ww) {
    layout_node_tree(ww);
    nonfeo_win_title(m, ww->dgrid);
  }
  pm::propframework::InvalidateWindow(hwnd, updateNow);
}

}  // namespace

// ---- CXVOrgChartDiagWrapper -----------------------------------------------------

CXVOrgChartDiagWrapper::CXVOrgChartDiagWrapper(XVBaseDiagramHitHandler* hitHandler, int labelId,
                                               sModel* model, sDiagr* diagram, _sCww* workspace)
    : XVDiagramBackgroundWrapper(hitHandler, model, diagram, workspace ? workspace->dgrid : -1,
                                 labelId),
      m_pWorkspace(workspace) {}

CXVOrgChartDiagWrapper::~CXVOrgChartDiagWrapper() = default;

// Marks just this diagram's graphic as changed and asks for an immediate window update, unlike the
// other two wrappers, which mark the whole model and let the repaint wait.
void CXVOrgChartDiagWrapper::UpdateDisplay() {
  if (!m_pDiagram) return;
  dirty_dgr_graphic(m_pBaseModel, m_nDiagram);
  RepaintChart(m_pBaseModel, m_pWorkspace, m_pDiagram->hwnd, true);
}

BOOL CXVOrgChartDiagWrapper::SetDrawStyleBits(int bits) {
  if (!m_pPage) return FALSE;
  // Only the two low bits are stored, so 6 becomes 2, and the previous content of pgflags is
  // replaced.
  m_pPage->pgflags = static_cast<BYTE>(bits & 3);
  return TRUE;
}

int CXVOrgChartDiagWrapper::GetDrawStyleBits() { return m_pPage ? (m_pPage->pgflags & 3) : 0; }

// Without a tree the getter falls back to the node tree settings, which supply the starting values
// for a chart that does not exist yet.
int CXVOrgChartDiagWrapper::GetDrawBoxes() {
  return Tree() ? Tree()->drawbox : NodeTreeSetting("DrawBoxes", 1);
}

int CXVOrgChartDiagWrapper::GetBoxStyle() {
  if (!Tree()) return NodeTreeSetting("BoxStyle", 0);
  // A stored style above 2 is reported as 255, meaning none of the known styles. SetBoxStyle
  // ignores 255, so handing the value straight back leaves the tree unchanged.
  return Tree()->boxwdtpref <= 2 ? Tree()->boxwdtpref : 255;
}

// The kit and title flags belong to the page rather than the tree, so here the fallback to the
// settings depends on the page alone.
int CXVOrgChartDiagWrapper::GetIncludeKit() {
  return m_pPage ? m_pPage->idefkit : NodeTreeSetting("IncludeKit", 1);
}

int CXVOrgChartDiagWrapper::GetIncludeTitle() {
  return m_pPage ? m_pPage->ideftitle : NodeTreeSetting("IncludeTitle", 1);
}

int CXVOrgChartDiagWrapper::GetBoxContents() {
  return m_pDiagram && Tree() ? (Tree()->dispflags & kBoxContentBits) : 0;
}

void CXVOrgChartDiagWrapper::SetDrawBoxes(int value) {
  if (Tree()) Tree()->drawbox = static_cast<BYTE>(value);
}

void CXVOrgChartDiagWrapper::SetBoxStyle(int value) {
  if (Tree() && value >= 0 && value <= 2) Tree()->boxwdtpref = static_cast<BYTE>(value);
}

void CXVOrgChartDiagWrapper::SetIncludeKit(int value) {
  if (m_pPage) m_pPage->idefkit = static_cast<BYTE>(value);
}

void CXVOrgChartDiagWrapper::SetIncludeTitle(int value) {
  if (m_pPage) m_pPage->ideftitle = static_cast<BYTE>(value);
}

void CXVOrgChartDiagWrapper::SetBoxContents(int value) {
  if (!m_pDiagram || !Tree()) return;
  // Bit 1 does not count as a box content; the bits outside 2, 4 and 8 stay.
  const BYTE kept = static_cast<BYTE>(Tree()->dispflags & ~kBoxContentBits);
  // With dispflags 0x13 and value 0x05, kept is 0x11 and the value without bit 1 is 0x04, which
  // gives 0x15.
  Tree()->dispflags = static_cast<BYTE>(kept | (value & ~1));
}

void CXVOrgChartDiagWrapper::GetFont(XVFontValue& font) {
  if (m_pBaseModel && m_pPage) font.LoadFromModel(XVModel(m_pBaseModel), m_pPage->box_fnt);
}

BOOL CXVOrgChartDiagWrapper::SetFont(XVFontValue font) {
  if (!m_pBaseModel || !m_pPage) return FALSE;
  // SetFont returns the index of the font to use, which may differ from the page's present one, so
  // the page has to be pointed at it afterwards.
  const int index = XVModel(m_pBaseModel).SetFont(font, m_pPage->box_fnt, m_bChangeAll);
  // The change-all flag serves one font change only. It is cleared before the result is checked,
  // so a failed change does not pass it on to the next call.
  m_bChangeAll = FALSE;
  if (index < 0) return FALSE;
  m_pPage->box_fnt = index;
  return TRUE;
}

BOOL CXVOrgChartDiagWrapper::SetChangeAllOccurrences(BOOL flag) {
  m_bChangeAll = flag;
  return TRUE;
}

// ---- CXVNewOrgChartWrapper ---------------------------------------------------------

CXVNewOrgChartWrapper::CXVNewOrgChartWrapper(XVBaseDiagramHitHandler* hitHandler, int labelId,
                                             sModel* model, sDiagr* diagram, _sCww* workspace)
    : CXVOrgChartDiagWrapper(hitHandler, labelId, model, diagram, workspace) {}

void CXVNewOrgChartWrapper::UpdateDisplay() {
  // The diagram is looked up by the workspace's index on each call, so nothing happens while no
  // chart has been created.
  sDiagr* d = pm::propframework::DiagramAt(m_pBaseModel, m_pWorkspace ? m_pWorkspace->dgrid : -1);
  if (!d) return;
  dirty_mod(m_pBaseModel);
  if (d->hwnd) pm::drawing::invalid_modeldef(d->hwnd);
  RepaintChart(m_pBaseModel, m_pWorkspace, d->hwnd, false);
}

BOOL CXVNewOrgChartWrapper::SetName(std::string name) {
  if (name.empty()) return FALSE;
  m_strName = name;
  return TRUE;
}

// Creates the chart on the first call and then makes its top row match the root association. Later
// calls skip the creation and only match the top row again.
BOOL CXVNewOrgChartWrapper::SetRootId(int id) {
  m_nRoot = id;
  if (m_bCreatePending) {
    // Cleared before the window is opened, so creation is attempted once per wrapper even when the
    // opening fails.
    m_bCreatePending = FALSE;
    g_loadflg = 0;
    g_parentdiagid = -1;
    // The request asks for a node tree diagram with the organization chart method; the two globals
    // together select the kind of diagram.
    g_newdiagtype = kDiagNodeTree;
    g_extype = kMethOrgChart;
    g_parentid = -1;
    g_copyidx = -1;
    g_newdiagfeoflg = 0;
    gs_newdiagno = static_cast<char*>(farzfree(gs_newdiagno));
    farzfree(gs_newdiagname);
    // The request gets its own heap copy of the name, and the previous text is freed first.
    // SetName must have run by now, or the name passed on is empty.
    gs_newdiagname = pm::procdata::DupText(m_strName.c_str());
    // The in-use flags have to be read before the window opens, since a new diagram is recognised
    // by an entry that was free at this point.
    const std::vector<bool> before = pm::propframework::DiagramsInUse(gp_cm);
    sModel* const modelBefore = gp_cm;
    pm::propframework::OpenNewDiagramWindow();
    pm::propframework::ResetNewDiagramRequest();
    // After a failed opening the current workspace is still the caller's,
    // whose page must not be rewritten as the new chart's.
    _sCww* ww = pm::propframework::NewDiagramWorkspace(before, modelBefore);
    if (!ww || !gp_cm || ww->dgrid < 0 || !gp_cm->dgrs) return FALSE;
    sDiagr* d = &gp_cm->dgrs[ww->dgrid];
    // The starting values are written only when the page has a tree; the draw style bits are taken
    // over from the model.
    if (sNtree* t = d->page ? d->page->ntree : nullptr) {
      t->numlevels = 99;
      t->orthogonal = 1;
      t->drawbox = 1;
      t->bulletlast = 0;
      t->defboxwdt = 100;
      d->page->pgflags = static_cast<BYTE>(gp_cm->pgflags4 & 3);
    }
    // Model, workspace, diagram and page are switched together after the opening, so that the
    // inherited getters and setters act on the new chart and not on the diagram given to the
    // constructor.
    SetModel(gp_cm);
    m_pWorkspace = ww;
    m_pDiagram = d;
    m_nDiagram = ww->dgrid;
    m_pPage = d->page;
  }
  if (!m_pWorkspace) return FALSE;
  // Built anew on every call, so the COrgChart always refers to the workspace now held.
  m_pChart = std::make_unique<COrgChart>(m_pWorkspace);
  MatchTopLevel(*m_pChart, m_pWorkspace->page ? m_pWorkspace->page->ntree : nullptr, id);
  return TRUE;
}

BOOL CXVNewOrgChartWrapper::SetSubordinates(std::vector<int> associations) {
  // The chart exists only after a successful SetRootId. Box 0 is then used as the root whose
  // children are matched to the list.
  if (!m_pChart) return FALSE;
  m_pChart->SetChildBoxes(0, Longs(associations));
  return TRUE;
}

// ---- CXVOrgChartBoxWrapper -------------------------------------------------------------

CXVOrgChartBoxWrapper::CXVOrgChartBoxWrapper(XVBaseDiagramHitHandler* hitHandler, int labelId,
                                             sModel* model, sDiagr* diagram, _sCww* workspace,
                                             int box)
    : XVBaseWrapper(model, hitHandler, std::string()), m_pWorkspace(workspace), m_nBox(box) {
  SetNameLabel(labelId > 0 ? labelId : kChartLabel);
  // For a diagram of another method m_pChart stays null. The box methods then do nothing or return
  // neutral values, such as association -1 or an empty list.
  if (workspace && diagram && diagram->meth == kMethOrgChart)
    m_pChart = std::make_unique<COrgChart>(workspace);
}

CXVOrgChartBoxWrapper::~CXVOrgChartBoxWrapper() = default;

void CXVOrgChartBoxWrapper::UpdateDisplay() {
  sDiagr* d = pm::propframework::DiagramAt(m_pBaseModel, m_pWorkspace ? m_pWorkspace->dgrid : -1);
  if (!d) return;
  dirty_mod(m_pBaseModel);
  if (d->hwnd) pm::drawing::invalid_modeldef(d->hwnd);
  RepaintChart(m_pBaseModel, m_pWorkspace, d->hwnd, false);
}

BOOL CXVOrgChartBoxWrapper::SetSubordinates(std::vector<int> associations) {
  if (m_pChart) m_pChart->SetChildBoxes(m_nBox, Longs(associations));
  return TRUE;
}

BOOL CXVOrgChartBoxWrapper::ConfirmSubordinates(const std::vector<int>& associations) {
  return m_pChart ? m_pChart->ConfirmChildBoxes(m_nBox, Longs(associations)) : TRUE;
}

BOOL CXVOrgChartBoxWrapper::SetRootId(int id) {
  m_nRoot = id;
  return TRUE;
}

int CXVOrgChartBoxWrapper::GetBoxAssociation() {
  return m_pChart ? static_cast<int>(m_pChart->GetBoxAssociation(m_nBox)) : -1;
}

void CXVOrgChartBoxWrapper::SetBoxAssociation(int association) {
  if (m_pChart) m_pChart->SetBoxAssociation(m_nBox, association);
}

// Collects the children of the box's parent, so the result includes the association of the box
// itself. A box without a parent gives an empty list.
void CXVOrgChartBoxWrapper::GetSiblingAssociations(int box, std::vector<int>& associations) {
  associations.clear();
  const int parent = GetParentBox(box);
  if (parent < 0 || !m_pChart) return;
  std::vector<long> children;
  m_pChart->GetChildAssociations(parent, children);
  associations = Ints(children);
}

int CXVOrgChartBoxWrapper::GetParentBox(int box) {
  return m_pChart ? static_cast<int>(m_pChart->GetParent(box)) : -1;
}

void CXVOrgChartBoxWrapper::GetChildAssociations(int box, std::vector<int>& associations) {
  associations.clear();
  if (!m_pChart) return;
  std::vector<long> children;
  m_pChart->GetChildAssociations(box, children);
  associations = Ints(children);
}

void CXVOrgChartBoxWrapper::GetName(std::string& name) {
  name.clear();
  if (m_nBox == -1 || !m_pChart) return;
  pm::propframework::TakeHeapText(name, m_pChart->GetBoxRoleName(m_nBox));
}

// Goes from the box to its association and on to the role, and renames the role itself. The new
// name therefore applies to every association that refers to that role, not just to this box.
BOOL CXVOrgChartBoxWrapper::SetName(std::string name) {
  if (!m_pBaseModel || !m_pBaseModel->role_dict) return FALSE;
  CRDAssociationList* associations = m_pBaseModel->role_dict->GetAssociationList();
  CRDRoleList* roles = m_pBaseModel->role_dict->GetRoleList();
  const long association = GetBoxAssociation();
  if (!associations->IsValidIndex(association)) return FALSE;
  const long role = associations->GetItemAt(association)->GetRoleID();
  if (!roles->IsValidIndex(role)) return FALSE;
  roles->GetItemAt(role)->SetName(name);
  return TRUE;
}

// Adds an empty role, links it to the group and then names it. roleIndex is written before the
// success check, so it is meaningful only when the call returns TRUE.
BOOL CXVOrgChartBoxWrapper::AddRoleAssociation(int roleGroup, std::string name, int& roleIndex) {
  if (!m_pBaseModel || !m_pBaseModel->role_dict || roleGroup < 0) return FALSE;
  CRDRoleList* roles = m_pBaseModel->role_dict->GetRoleList();
  long id = -1;
  const int made = roles->AddItem(CRDRoleContext(), id);
  roleIndex = static_cast<int>(id);
  if (!made || id < 0) return FALSE;
  const BOOL result =
      m_pBaseModel->role_dict->GetAssociationList()->AddAssociation(id, roleGroup, -1);
  if (roles->IsValidIndex(id)) roles->GetItemAt(id)->SetName(name);
  return result;
}

BOOL CXVOrgChartBoxWrapper::SetModelDrawStyle(BYTE style) {
  sPage* page = m_pWorkspace ? m_pWorkspace->page : nullptr;
  if (!page) return FALSE;
  page->pgflags = static_cast<BYTE>(style & 3);
  return TRUE;
}

BYTE CXVOrgChartBoxWrapper::GetModelDrawStyle() {
  const sPage* page = m_pWorkspace ? m_pWorkspace->page : nullptr;
  return page ? static_cast<BYTE>(page->pgflags & 3) : 0;
}

BOOL CXVOrgChartBoxWrapper::AttachColors(XVColor& colors) {
  return m_pBaseModel ? colors.Attach(m_pBaseModel) : FALSE;
}

void CXVOrgChartBoxWrapper::GetDefaultCheckText(std::string& text) {
  pm::propframework::FillText(
      text, LoadMsgStr(kStrApplyAllSiblingsBox));  // "Apply to all siblings of this box"
}

void CXVOrgChartBoxWrapper::GetAllOccurrencesCheckText(std::string& text) {
  // "Apply to all %s in this diagram" with "boxes".
  pm::propframework::FillText(text, LoadMsgStr(kStrApplyAllDiagram));
  // A std::string must not be built from a null pointer, so a string that cannot be loaded counts
  // as empty.
  const std::string kinds = LoadMsgStr(kStrBoxes) ? LoadMsgStr(kStrBoxes) : "";
  const auto at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, kinds);
}

void CXVOrgChartBoxWrapper::DrawSample(DRAWITEMSTRUCT* item, COLORREF a, COLORREF b, COLORREF) {
  if (!item || !item->hDC) return;
  HDC dc = item->hDC;
  RECT rect = item->rcItem;
  // The device context belongs to the caller, so the previous text and background colours are kept
  // and put back at the end.
  const COLORREF oldText = SetTextColor(dc, a);
  HBRUSH background = CreateSolidBrush(b);
  FillRect(dc, &rect, background);
  DeleteObject(background);
  const COLORREF oldBack = SetBkColor(dc, b);
  // DT_VCENTER takes effect only together with DT_SINGLELINE; the length -1 means the text ends at
  // its null character.
  DrawText(dc, LoadMsgStr(kStrTEXT), -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
}

// Copies this box's three colours to its siblings. A colour that GetNodeColors leaves unset is
// passed on as 255.
void CXVOrgChartBoxWrapper::SetColorsAsDefault() {
  if (!m_pChart) return;
  BYTE fill = kNoColor, line = kNoColor, shape = kNoColor;
  m_pChart->GetNodeColors(m_nBox, &fill, &line, &shape);
  m_pChart->SetSiblingColors(m_nBox, fill, line, shape);
}

void CXVOrgChartBoxWrapper::ApplyColorsToAllOccurrences() {
  if (!m_pChart) return;
  BYTE fill = kNoColor, line = kNoColor, shape = kNoColor;
  m_pChart->GetNodeColors(m_nBox, &fill, &line, &shape);
  m_pChart->SetAllBoxColors(fill, line, shape);
}

// Role 0 is the line colour, shown to the user as the text colour, 1 is the fill and anything else
// the shape. FALSE with index 255 means that no colour is set or that there is no chart.
BOOL CXVOrgChartBoxWrapper::RoleGetColorIndex(int role, int& index) {
  DWORD value = kNoColor;
  if (m_pChart) {
    if (role == 0)
      m_pChart->GetLineColor(m_nBox, &value);
    else if (role == 1)
      m_pChart->GetFillColor(m_nBox, &value);
    else
      m_pChart->GetShapeColor(m_nBox, &value);
  }
  index = static_cast<int>(value);
  return value != kNoColor ? TRUE : FALSE;
}

BOOL CXVOrgChartBoxWrapper::RoleSetColorIndex(int role, BYTE index) {
  if (!m_pChart) return TRUE;
  if (role == 0) return m_pChart->SetLineColor(m_nBox, index);
  if (role == 1) return m_pChart->SetFillColor(m_nBox, index);
  return m_pChart->SetShapeColor(m_nBox, index);
}

void CXVOrgChartBoxWrapper::RoleGetName(int role, std::string& name) {
  static constexpr pm::uiresources::StringId kNames[3] = {
      kStrTextColor, kStrBackgroundColor, kStrShapeColor};  // Text, Background, Shape Color
  // The role indexes a table of three, so callers must pass 0, 1 or 2.
  pm::propframework::FillText(name, LoadMsgStr(kNames[role]));
}

void CXVOrgChartBoxWrapper::RoleGetLetter(int role, char& letter) {
  static constexpr pm::uiresources::StringId kLetters[3] = {kStrT, kStrB, kStrS};  // "T", "B", "S"
  const char* s = LoadMsgStr(kLetters[role]);
  // A missing or empty string gives a blank, so the letter is always set.
  letter = s && *s ? s[0] : ' ';
}

COLORREF CXVOrgChartBoxWrapper::RoleGetDefaultColor(int role) {
  // Only the background role has its own default; the text and shape roles share the default text
  // colour.
  return role == 1 ? g_drbkcolor : g_drtxtcolor;
}
