/*
 * Reads and writes the properties of a node tree diagram for its property sheet: root, name,
 * depth, drawing style, dates, numbers and font. Setters change the diagram, its tree and its page
 * in place, and style getters fall back to the saved settings when there is no tree or page.
 * XVNewNodeTreeWrapper starts without a diagram of its own making: its first accepted SetName
 * fills the global new-diagram request, opens the window, and takes over the diagram that
 * appeared. From then on the inherited setters work on that diagram. The saved settings give a new
 * tree its style, and the new-tree wrapper writes changes back to them.
 */
#include "modelstudio/propframework/core/node_tree_wrappers.h"

#include <algorithm>

#include "base/basicutil/string_functions.h"
#include "modelstudio/diagramkinds/core/node_tree.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/propframework/core/diagram_wrapper_calls.h"
#include "modelstudio/propframework/core/diagram_wrappers.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "platform/core/services.h"
#include "platform/core/trim.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/number_texts.h"
#include "procdata/geometry/startup.h"
#include "uiresources/string_ids.h"

using pm::propframework::FillText;
using pm::propframework::TakeHeapText;

namespace pm::propframework {

namespace {
// XVNewNodeTreeWrapper writes under the same section name as a literal; if the two spellings
// differ, saved styles are no longer read back.
constexpr const char* kStyleSection = "NodeTreStyle";
}  // namespace

// The keys used here must match those given to StoreStyleSetting, since that is how a style chosen
// for one new tree becomes the default for the next.
int NodeTreeSetting(const char* key, int defaultValue) {
  return GetAppSectProfileInt(kStyleSection, key, defaultValue);
}

// Entry i tells whether diagram slot i was in use at the time of the call. Without a model or
// diagram table the result is empty.
std::vector<bool> DiagramsInUse(const sModel* model) {
  std::vector<bool> inUse;
  for (int i = 0; model && model->dgrs && i < model->dgrslots; ++i)
    inUse.push_back(DiagSlotInUse(model->dgrs[i]));
  return inUse;
}

// Answers the current workspace only if its diagram came into being after the snapshot; the caller
// must take inUseBefore and modelBefore before opening the window.
_sCww* NewDiagramWorkspace(const std::vector<bool>& inUseBefore, sModel* modelBefore) {
  _sCww* ww = gp_cww;
  sModel* m = gp_cm;
  // Slot numbers in the snapshot mean nothing in another model, so a change of current model
  // counts as no new diagram.
  if (!ww || !m || m != modelBefore) return nullptr;
  const sDiagr* d = DiagramAt(m, ww->dgrid);
  if (!d || !DiagSlotInUse(*d)) return nullptr;
  const auto at = static_cast<std::size_t>(ww->dgrid);
  // With a snapshot of four slots, slot 4 is new because the table grew, and slot 2 is new only if
  // it was free before. If slot 2 was already in use, the current workspace is an old one and the
  // answer is null.
  return at < inUseBefore.size() && inUseBefore[at] ? nullptr : ww;
}

// The request lives in globals that outlast the opening, so the caller clears it afterwards; the
// texts are freed and the pointers overwritten with farzfree's result.
void ResetNewDiagramRequest() {
  gs_newdiagname = static_cast<char*>(farzfree(gs_newdiagname));
  gs_newdiagno = static_cast<char*>(farzfree(gs_newdiagno));
  g_newdiagtype = -1;
  g_extype = 0;
}

}  // namespace pm::propframework

namespace {

// ValidateLevelCount tells the user about both limits; SetLevelCount enforces just the lower one.
constexpr int kMinLevels = 2;
constexpr int kMaxLevels = 9999;

using pm::propframework::NodeTreeSetting;

std::string StripCRs(const char* text) {
  std::string out;
  for (const char* p = text; p && *p; ++p)
    if (*p != '\r') out += *p;
  return out;
}

}  // namespace

// Without a workspace m_nDiagram is -1, which gives the root list no diagram to match for
// preselection.
XVNodeTreeWrapper::XVNodeTreeWrapper(XVBaseDiagramHitHandler* hitHandler, int labelId,
                                     sModel* model, sDiagr* diagram, _sCww* workspace)
    : XVBaseWrapper(model, hitHandler, std::string()),
      m_pDiagram(diagram),
      m_pWorkspace(workspace),
      m_nDiagram(workspace ? workspace->dgrid : -1),
      m_pRootList(std::make_unique<XVDecomposedDgrListIter>(model, m_nDiagram)) {
  SetNameLabel(labelId);
  // An existing tree starts from its own root, so that its sheet shows it and
  // an Apply stores it again instead of the first decomposition in the list.
  if (m_pDiagram && m_pDiagram->kind == kDiagNodeTree) m_nRootDiagram = TreeRootDiagram();
}

int XVNodeTreeWrapper::TreeRootDiagram() const {
  const sModel* m = m_pBaseModel;
  if (!m || !m->dgrs || !m_pDiagram) return 0;
  auto isRoot = [&](int d) {
    if (d < 0 || d >= m->dgrslots || !DiagSlotInUse(m->dgrs[d])) return false;
    const sDiagr& r = m->dgrs[d];
    // The stored parent is used only while it is still a decomposition in use of the tree's own
    // activity, because the slot may since hold some other diagram.
    return r.kind == kDiagDecomposition && r.sub == 0 && r.actid == m_pDiagram->actid;
  };
  // The diagram the tree was rooted at, else a decomposition of its activity.
  if (isRoot(m_pDiagram->parent)) return m_pDiagram->parent;
  // Falls back to the first fitting decomposition in table order, and to 0 when none fits.
  for (int d = 0; d < m->dgrslots; ++d)
    if (isRoot(d)) return d;
  return 0;
}

int XVNodeTreeWrapper::GetSelectedRoot() {
  // The page selects by list position: find the root diagram in the list.
  XVDecomposedDgrListIter list(m_pBaseModel, m_nDiagram);
  // A separate list is walked so that m_pRootList keeps its own position. It is built with the
  // same arguments, so the places agree: if the tags come as 4, 9, 2 and the root is 9, the answer
  // is 1. A root that is not listed gives -1.
  list.Reset();
  for (int at = 0; ++list; ++at)
    if (static_cast<int>(list.GetTag()) == m_nRootDiagram) return at;
  return -1;
}

// Written out because the root list is held by a unique_ptr and cannot be copied: the copy gets a
// fresh list at its start. The diagram and workspace pointers are shared, so both wrappers edit
// the same diagram. A new member has to be added to this list by hand.
XVNodeTreeWrapper::XVNodeTreeWrapper(const XVNodeTreeWrapper& other)
    : XVBaseWrapper(other),
      XVBaseStatusProp(other),
      XVBaseNameListProp(other),
      XVBaseNodeNameProp(other),
      XVBaseNodeStyleProp(other),
      XVBaseDateProp(other),
      XVDiagramPageNumProp(other),
      XVDiagramCNumberProp(other),
      XVDiagramUsedAtProp(other),
      XVDiagramNodeNumProp(other),
      XVDiagramScenarioProp(other),
      XVBaseFontProp(other),
      m_pDiagram(other.m_pDiagram),
      m_pWorkspace(other.m_pWorkspace),
      m_nRootDiagram(other.m_nRootDiagram),
      m_nRootValue(other.m_nRootValue),
      m_nDiagram(other.m_nDiagram),
      m_strName(other.m_strName),
      m_bUseNameText(other.m_bUseNameText),
      m_pRootList(std::make_unique<XVDecomposedDgrListIter>(other.m_pBaseModel, other.m_nDiagram)),
      m_bChangeAll(other.m_bChangeAll) {}

XVNodeTreeWrapper::~XVNodeTreeWrapper() = default;

void XVNodeTreeWrapper::UpdateDisplay() {
  if (!m_pBaseModel || !m_pDiagram) return;
  dirty_mod(m_pBaseModel);
  if (m_pDiagram->hwnd) pm::drawing::invalid_modeldef(m_pDiagram->hwnd);
  if (m_pWorkspace) {
    // The layout is redone before the final invalidation, so the repaint works from the new box
    // positions.
    layout_node_tree(m_pWorkspace);
    nonfeo_win_title(m_pBaseModel, m_pWorkspace->dgrid);
  }
  pm::propframework::InvalidateWindow(m_pDiagram->hwnd, false);
}

// ---- status ------------------------------------------------------------------

int XVNodeTreeWrapper::GetStatusKind() {
  return pm::propframework::StatusKindOf(m_pBaseModel ? get_box_status(m_pBaseModel, m_pDiagram)
                                                      : nullptr);
}

int XVNodeTreeWrapper::GetStatusIndex() {
  return pm::propframework::StatusIndexOf(
      m_pBaseModel ? get_box_status(m_pBaseModel, m_pDiagram) : nullptr, -1);
}

void XVNodeTreeWrapper::GetStatusText(std::string& text) {
  FillText(text, m_pBaseModel ? get_box_status(m_pBaseModel, m_pDiagram) : nullptr);
}

// Mode 1 picks a shared status by index, mode 2 stores the given text, and other modes are refused
// before anything is released.
BOOL XVNodeTreeWrapper::SetStatus(int mode, int index, std::string text) {
  if (!m_pBaseModel || !m_pDiagram || (mode != 1 && mode != 2)) return FALSE;
  // The status may be a pointer to a shared text or a copy of the diagram's own, so it is let go
  // through ReleaseStatus; a plain farzfree could free a text that others still use.
  pm::propframework::ReleaseStatus(m_pDiagram->status);
  if (mode == 1) {
    char* shared = pm::propframework::SharedStatus(index);
    // A status equal to the model's is not stored on the diagram. Shared texts are compared by
    // pointer here, typed ones by content below.
    if (shared != m_pBaseModel->status) m_pDiagram->status = shared;
    return TRUE;
  }
  if (bstrcmp(text.c_str(), m_pBaseModel->status) == 0) return TRUE;
  m_pDiagram->status = pm::procdata::DupText(text.c_str());
  return m_pDiagram->status ? TRUE : FALSE;
}

// ---- root list and name ----------------------------------------------------------

BOOL XVNodeTreeWrapper::AcceptListName(std::string, int tag) {
  if (!m_pBaseModel || !m_pDiagram) return FALSE;
  m_bUseNameText = FALSE;
  // Changes the list's current name and tag but leaves its walk where it was.
  if (m_pRootList) m_pRootList->SetCurrentDiagram(tag);
  m_nRootDiagram = tag;
  return TRUE;
}

void XVNodeTreeWrapper::GetName(std::string& name) {
  // Without a root the caller's string is left as it came, not cleared.
  if (m_nRootDiagram < 0) return;
  if (m_bUseNameText) {
    name = m_strName;
    return;
  }
  TakeHeapText(name, mk_dgr_name(pm::propframework::DiagramAt(m_pBaseModel, m_nRootDiagram)));
}

BOOL XVNodeTreeWrapper::ValidateName(std::string, pm::propframework::PropertySheet*) {
  return TRUE;
}

// Never answers an empty name: a missing root, or a name of nothing but trailing blanks, becomes
// the "Unnamed" text. Both SetName methods use it when the user leaves the name blank.
std::string XVNodeTreeWrapper::RootName() const {
  std::string name;
  sDiagr* root = pm::propframework::DiagramAt(m_pBaseModel, m_nRootDiagram);
  if (root) TakeHeapText(name, mk_dgr_name(root));
  name = pm::platform::TrimRight(name, pm::platform::kLineSpace);
  if (name.empty()) FillText(name, LoadMsgStr(pm::uiresources::kStrUnnamed));
  return name;
}

// Removes a title that merely repeats the activity's name; GetDefaultText then takes the text from
// mk_dgr_name. The caller must make sure m_pDiagram is set.
void XVNodeTreeWrapper::DropNameOfActivity() {
  const sActiv* a = pm::propframework::ActivityAt(m_pBaseModel, m_pDiagram->actid);
  if (m_pDiagram->title && a && a->name && skipwhitecmpi(m_pDiagram->title, a->name) == 0)
    pm::shell::set_diagram_title(m_nDiagram, nullptr);
}

BOOL XVNodeTreeWrapper::SetName(std::string name) {
  if (!m_pBaseModel || !m_pDiagram || !m_pBaseModel->dgrs) return FALSE;
  // A blank name is replaced by the root's, so it needs a root; a typed name goes through without
  // that check.
  if (name.empty()) {
    if (m_nRootDiagram < 0) {
      AfxMessageBox(LoadMsgStr(pm::uiresources::kStrNoRootActivitySelectedNode),
                    MB_OK | MB_ICONEXCLAMATION);
      return FALSE;
    }
    name = RootName();
  }
  if (const sDiagr* root = pm::propframework::DiagramAt(m_pBaseModel, m_nRootValue))
    m_pDiagram->actid = root->actid;
  // The title gets its own heap copy, because name is a local string that ends with this call.
  pm::shell::set_diagram_title(m_nDiagram, pm::procdata::DupText(name.c_str()));
  m_pDiagram->parent = m_nRootValue;
  // Has to come after the title and actid are set, since it compares the one with the name of the
  // other.
  DropNameOfActivity();
  return TRUE;
}

void XVNodeTreeWrapper::GetModelText(std::string& text) {
  FillText(text, m_pBaseModel ? m_pBaseModel->name : nullptr);
}

void XVNodeTreeWrapper::GetDefaultText(std::string& text) {
  text.clear();
  if (m_pDiagram && m_pDiagram->title)
    text = StripCRs(m_pDiagram->title);
  else if (m_pDiagram)
    TakeHeapText(text, mk_dgr_name(m_pDiagram));
  // The shown text is also kept, because GetName answers with m_strName while m_bUseNameText is
  // on.
  m_strName = text;
}

int XVNodeTreeWrapper::GetLevelCount() {
  return Tree() ? Tree()->numlevels : NodeTreeSetting("Levels", 3);
}

void XVNodeTreeWrapper::SetLevelCount(int levels) {
  // Values under the minimum are raised: 1 is stored as 2.
  if (m_pBaseModel && Tree()) Tree()->numlevels = std::max(levels, kMinLevels);
}

BOOL XVNodeTreeWrapper::ValidateLevelCount(int levels) {
  // Both limits are allowed: 2 and 9999 pass, 1 and 10000 bring up the message.
  if (levels >= kMinLevels && levels <= kMaxLevels) return TRUE;
  AfxMessageBox(LoadMsgStr2d(pm::uiresources::kStrPleaseEnterNumberBetween, kMinLevels, kMaxLevels),
                MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}

// ---- style ---------------------------------------------------------------------

int XVNodeTreeWrapper::GetBulletLastLevel() {
  return Tree() ? Tree()->bulletlast : NodeTreeSetting("BulletLastLevel", 1);
}

int XVNodeTreeWrapper::GetDrawNodeNumbers() {
  // Only bit 0 of dispflags belongs to this option. The saved value is masked the same way, so a
  // stored 3 reads as 1.
  return Tree() ? (Tree()->dispflags & 1) : (NodeTreeSetting("DrawNodeNumbers", 1) & 1);
}

int XVNodeTreeWrapper::GetDrawBoxes() {
  return Tree() ? Tree()->drawbox : NodeTreeSetting("DrawBoxes", 1);
}

int XVNodeTreeWrapper::GetBoxStyle() {
  if (!Tree()) return NodeTreeSetting("BoxStyle", 0);
  // A stored value outside 0 to 2 is reported as 255, and SetBoxStyle ignores 255. A tree with
  // value 7 thus keeps it when the sheet is applied without a choice.
  return Tree()->boxwdtpref <= 2 ? Tree()->boxwdtpref : 255;
}

int XVNodeTreeWrapper::GetIncludeKit() {
  return Page() ? Page()->idefkit : NodeTreeSetting("IncludeKit", 1);
}

int XVNodeTreeWrapper::GetIncludeTitle() {
  return Page() ? Page()->ideftitle : NodeTreeSetting("IncludeTitle", 1);
}

int XVNodeTreeWrapper::GetConnectionStyle() {
  if (!Tree()) return NodeTreeSetting("ConnectionStyle", 0);
  // Works like the box style, with 0 and 1 as the known values and 255 for others.
  return Tree()->orthogonal <= 1 ? Tree()->orthogonal : 255;
}

void XVNodeTreeWrapper::SetBulletLastLevel(int value) {
  if (Tree()) Tree()->bulletlast = static_cast<BYTE>(value);
  // Called whether or not there is a tree, so a new-tree sheet can save the choice before the
  // diagram exists.
  StoreStyleSetting("BulletLastLevel", value);
}

void XVNodeTreeWrapper::SetDrawNodeNumbers(int value) {
  if (Tree()) {
    // Sets or clears bit 0 alone and keeps the other display flags; any nonzero value counts as
    // on.
    if (value)
      Tree()->dispflags |= 1;
    else
      Tree()->dispflags &= static_cast<BYTE>(~1);
  }
  StoreStyleSetting("DrawNodeNumbers", value);
}

void XVNodeTreeWrapper::SetDrawBoxes(int value) {
  if (Tree()) Tree()->drawbox = static_cast<BYTE>(value);
  StoreStyleSetting("DrawBoxes", value);
}

void XVNodeTreeWrapper::SetBoxStyle(int value) {
  // Refuses values out of range before the tree or the saved setting is touched, among them the
  // 255 that GetBoxStyle gives for an unknown style.
  if (value < 0 || value > 2) return;
  if (Tree()) Tree()->boxwdtpref = static_cast<BYTE>(value);
  StoreStyleSetting("BoxStyle", value);
}

void XVNodeTreeWrapper::SetIncludeKit(int value) {
  if (Page()) Page()->idefkit = static_cast<BYTE>(value);
  StoreStyleSetting("IncludeKit", value);
}

void XVNodeTreeWrapper::SetIncludeTitle(int value) {
  if (Page()) Page()->ideftitle = static_cast<BYTE>(value);
  StoreStyleSetting("IncludeTitle", value);
}

void XVNodeTreeWrapper::SetConnectionStyle(int value) {
  // Lets 0 and 1 through; the 255 from GetConnectionStyle leaves both the tree and the saved
  // setting as they are.
  if (value < 0 || value > 1) return;
  if (Tree()) Tree()->orthogonal = static_cast<BYTE>(value);
  StoreStyleSetting("ConnectionStyle", value);
}

// ---- dates and texts ---------------------------------------------------------------

void XVNodeTreeWrapper::GetCreationDate(std::string& text) {
  text.clear();
  if (m_pDiagram) pm::shell::FormatDate(m_pDiagram->created, text);
}

BOOL XVNodeTreeWrapper::SetCreationDate(std::string text) {
  if (!m_pDiagram) {
    UpdateDisplay();
    return TRUE;
  }
  // A text that StoreDateText does not accept ends here with FALSE and no redraw.
  if (!pm::shell::StoreDateText(m_pDiagram->created, text.c_str())) return FALSE;
  UpdateDisplay();
  return TRUE;
}

void XVNodeTreeWrapper::GetRevisionDate(std::string& text) {
  text.clear();
  if (m_pDiagram) pm::shell::FormatDate(m_pDiagram->userrevised, text);
}

BOOL XVNodeTreeWrapper::SetRevisionDate(std::string text) {
  // Sets the diagram's userrevised date and, unlike SetCreationDate, does not redraw. The system
  // date shown beside it comes from the model's own revised field.
  return m_pDiagram ? pm::shell::StoreDateText(m_pDiagram->userrevised, text.c_str()) : TRUE;
}

void XVNodeTreeWrapper::GetSystemDate(std::string& text) {
  text.clear();
  if (m_pBaseModel) pm::shell::FormatDate(m_pBaseModel->revised, text);
}

void XVNodeTreeWrapper::GetPageNumber(std::string& text) {
  FillText(text, m_pDiagram ? m_pDiagram->pageno : nullptr);
}

BOOL XVNodeTreeWrapper::SetPageNumber(std::string text) {
  if (!m_pDiagram) return FALSE;
  const BOOL stored = SetStringMember(&m_pDiagram->pageno, text);
  // Redraws whether or not the text was stored; the C-number and used-at setters below do not
  // redraw at all.
  UpdateDisplay();
  return stored;
}

void XVNodeTreeWrapper::GetCNumber(std::string& text) {
  FillText(text, m_pDiagram ? m_pDiagram->cnumber : nullptr);
}

BOOL XVNodeTreeWrapper::SetCNumber(std::string text) {
  return m_pDiagram ? static_cast<BOOL>(SetStringMember(&m_pDiagram->cnumber, text)) : FALSE;
}

void XVNodeTreeWrapper::GetUsedAt(std::string& text) {
  FillText(text, m_pDiagram ? m_pDiagram->usedat : nullptr);
}

BOOL XVNodeTreeWrapper::SetUsedAt(std::string text) {
  return m_pDiagram ? static_cast<BOOL>(SetStringMember(&m_pDiagram->usedat, text)) : FALSE;
}

// ---- font ----------------------------------------------------------------------

void XVNodeTreeWrapper::GetFont(XVFontValue& font) {
  // Without a model or page the caller's font value is left unchanged.
  if (m_pBaseModel && Page()) font.LoadFromModel(XVModel(m_pBaseModel), Page()->box_fnt);
}

BOOL XVNodeTreeWrapper::SetFont(XVFontValue font) {
  if (!m_pBaseModel || !Page()) return FALSE;
  // box_fnt is an index for the model's fonts, not a font itself. The old index goes in along with
  // the change-all flag, and the new one comes back, negative on failure.
  const int index = XVModel(m_pBaseModel).SetFont(font, Page()->box_fnt, m_bChangeAll);
  // The flag holds for one SetFont call and is dropped even when that call fails, so it cannot
  // widen a later change.
  m_bChangeAll = FALSE;
  if (index < 0) return FALSE;
  Page()->box_fnt = index;
  return TRUE;
}

// Must be called before SetFont, which reads the flag and then clears it.
BOOL XVNodeTreeWrapper::SetChangeAllOccurrences(BOOL flag) {
  m_bChangeAll = flag;
  return TRUE;
}

// ---- XVNewNodeTreeWrapper -----------------------------------------------------------

XVNewNodeTreeWrapper::XVNewNodeTreeWrapper(XVBaseDiagramHitHandler* hitHandler, int labelId,
                                           sModel* model, sDiagr* diagram, _sCww* workspace)
    : XVNodeTreeWrapper(hitHandler, labelId, model, diagram, workspace) {}

void XVNewNodeTreeWrapper::StoreStyleSetting(const char* key, int value) {
  // Keeps the low byte, matching the BYTE casts in the setters: 1 is saved as 1, -1 as 255.
  WriteAppSectProfileInt("NodeTreStyle", key, value & 0xFF);
}

void XVNewNodeTreeWrapper::GetDefaultText(std::string& text) {
  text.clear();
  // Clears the cached text too, so GetName cannot answer with a name left from before.
  m_strName.clear();
}

// Reads the saved setting even when a tree exists, unlike the inherited method.
int XVNewNodeTreeWrapper::GetLevelCount() { return NodeTreeSetting("Levels", 3); }

void XVNewNodeTreeWrapper::SetLevelCount(int levels) {
  XVNodeTreeWrapper::SetLevelCount(levels);
  // Saved even while there is no tree, in which case the inherited call does nothing;
  // GetLevelCount then gives the value back.
  WriteAppSectProfileInt("NodeTreStyle", "Levels", levels);
}

// The first call that passes the checks creates the diagram. Later calls skip that block and only
// compare the title of the existing diagram with its activity's name.
BOOL XVNewNodeTreeWrapper::SetName(std::string name) {
  if (!m_pBaseModel) return FALSE;
  if (m_nRootDiagram < 0) {
    AfxMessageBox(LoadMsgStr(pm::uiresources::kStrNoRootActivitySelectedNode),
                  MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  if (!m_pBaseModel->dgrs) return FALSE;
  if (name.empty()) name = RootName();
  if (m_bCreatePending) {
    // Cleared before the window is opened, so one wrapper tries to create a diagram at most once.
    m_bCreatePending = FALSE;
    const sDiagr* root = pm::propframework::DiagramAt(m_pBaseModel, m_nRootDiagram);
    // These globals are the request that the opening works from, so they must be complete before
    // OpenNewDiagramWindow. The parent is given twice, as the root diagram's index and as its
    // activity, with -1 when there is no root record.
    g_loadflg = 0;
    g_parentdiagid = m_nRootDiagram;
    g_newdiagtype = kDiagNodeTree;
    g_extype = 0;
    g_newdiagfeoflg = 0;
    g_parentid = root ? root->actid : -1;
    // Frees a name left from an earlier request before the pointer is overwritten; without this
    // the old text would leak.
    farzfree(gs_newdiagname);
    gs_newdiagname = pm::procdata::DupText(name.c_str());
    // Has to be taken before the opening, because NewDiagramWorkspace finds the new diagram by
    // comparing against it.
    const std::vector<bool> before = pm::propframework::DiagramsInUse(gp_cm);
    sModel* const modelBefore = gp_cm;
    pm::propframework::OpenNewDiagramWindow();
    // Comes before the success test, so the failure return below does not leave a node tree
    // request behind for the next opening.
    pm::propframework::ResetNewDiagramRequest();
    // Only a diagram entry that came into being is the new tree: after a
    // failed opening the current workspace is still the caller's.
    _sCww* ww = pm::propframework::NewDiagramWorkspace(before, modelBefore);
    if (!ww || !gp_cm || ww->dgrid < 0 || !gp_cm->dgrs) return FALSE;
    // Model, workspace, index and diagram pointer are replaced together. The pointer is looked up
    // in the table after the opening, since it points into the table itself and an address taken
    // earlier could be stale if the table was moved.
    SetModel(gp_cm);
    m_pWorkspace = ww;
    m_nDiagram = ww->dgrid;
    m_pDiagram = &gp_cm->dgrs[m_nDiagram];
    // Low system resources are never reported here: the platform always
    // has them (check_system_resources never warns).
    SetBulletLastLevel(NodeTreeSetting("BulletLastLevel", 1));
    // These calls run after m_pDiagram and m_pWorkspace are set, so the saved styles reach the new
    // tree and page. The setters write the same values back to the settings, and a saved box or
    // connection style out of range is ignored.
    SetDrawNodeNumbers(NodeTreeSetting("DrawNodeNumbers", 1));
    SetDrawBoxes(NodeTreeSetting("DrawBoxes", 1));
    SetIncludeKit(NodeTreeSetting("IncludeKit", 1));
    SetIncludeTitle(NodeTreeSetting("IncludeTitle", 1));
    SetBoxStyle(NodeTreeSetting("BoxStyle", 0));
    SetConnectionStyle(NodeTreeSetting("ConnectionStyle", 0));
  }
  // There may still be no diagram here when the creating block was skipped, and DropNameOfActivity
  // reads m_pDiagram unchecked.
  if (m_pDiagram) DropNameOfActivity();
  return TRUE;
}
