/*
 * Puts a swim lane diagram and a single lane behind the calls that property pages make. The
 * diagram wrapper passes scale calls on to the page's ruler if there is one, reads and applies the
 * lane list, and fills a tree with lane candidates taken from text list values or roles. The lane
 * wrapper works on a separator segment and a label net, finds the page and link again through the
 * workspace at each use, and writes straight into the page's tables. Its colour and font setters
 * do not repaint; UpdateDisplay marks the model as modified and invalidates the window.
 */
#include "modelstudio/diagramkinds/core/wrappers/swim_lane_wrappers.h"

#include <cmath>

#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/diagramkinds/core/wrappers/candidate_tree.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/gridcells/core/udp_definition_iter.h"
#include "modelstudio/gridcells/core/udp_multi_value.h"
#include "modelstudio/propframework/core/arrow_wrapper_calls.h"
#include "modelstudio/propframework/core/xvcolor.h"
#include "modelstudio/shell/core/app_settings.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_iters.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using pm::diagramkinds::CurrentCandidateTreeHost;

namespace {

// Marks a colour that is not set; it is the largest value a BYTE index can hold, so it cannot also
// name a real colour.
constexpr int kNoColor = 255;
constexpr int kMinLaneWidth = 1;
// Both limits are themselves allowed widths.
constexpr int kMaxLaneWidth = 12;

// The kind's text is inserted into the message; a message that cannot be loaded gives an empty
// string, because a std::string must not be built from a null pointer.
std::string MessageWithKind(pm::uiresources::StringId id, pm::uiresources::StringId kindId) {
  const std::string kind = MsgText(kindId);
  const char* text = LoadMsgStr1(id, kind.c_str());
  return text ? text : "";
}

void ClearTree(CSftTree* tree) {
  if (tree) CurrentCandidateTreeHost().deleteAll(tree);
}

// Once redraw is turned off, every way out of the filling code has to turn it on again, or the
// tree would stay frozen.
void TreeRedraw(CSftTree* tree, bool on) {
  if (tree) CurrentCandidateTreeHost().setRedraw(tree, on);
}

// One candidate at the end of the tree; false when it could not be added.
bool AddCandidate(CSftTree* tree, const std::string& name, LONG key) {
  auto& host = CurrentCandidateTreeHost();
  // A missing tree is treated like a failed insertion. The key goes into the item data, which ties
  // the row to its value or role without relying on the displayed name.
  const int item = tree ? host.addItem(tree) : -1;
  if (item < 0) return false;
  host.setCellText(tree, item, kLaneNameColumn, name);
  host.setItemData(tree, item, key);
  return true;
}

bool IsLaneSeparator(const sHseg& s) { return pm::arrows::IsSeparator(s); }

}  // namespace

// ---- CSwimLaneDgmWrapper ----------------------------------------------------

CSwimLaneDgmWrapper::CSwimLaneDgmWrapper(XVBaseDiagramHitHandler* owner, int labelId, sModel* model,
                                         sDiagr* diagram, _sCww* workspace)
    : XVDiagramBackgroundWrapper(owner, model, diagram, workspace ? workspace->dgrid : -1, labelId),
      m_model(model),
      m_pWorkspace(workspace),
      m_pUdpIter(std::make_unique<XVUDPDefinitionIter>(m_model, XVUdpDataType::kTextList)) {
  // This is a second pointer to the page's scale, not an owner. CreateRuler and DeleteRuler keep
  // it in step with the page.
  if (m_pPage) m_pRuler = m_pPage->ruler;
}

CSwimLaneDgmWrapper::~CSwimLaneDgmWrapper() = default;

void CSwimLaneDgmWrapper::GetName(std::string& name) {
  name.clear();
  if (m_pDiagram) pm::propframework::FillText(name, m_pDiagram->title);
}

BOOL CSwimLaneDgmWrapper::ValidateName(std::string, pm::propframework::PropertySheet*) {
  return TRUE;
}

XVBaseObjectUdpIter* CSwimLaneDgmWrapper::GetUdpIter() { return m_pUdpIter.get(); }

// Without a page the answer is 0, a type for which FillLaneCandidates offers no candidates.
int CSwimLaneDgmWrapper::GetLaneType() { return m_pPage ? m_pPage->lanes_by_udf : 0; }

int CSwimLaneDgmWrapper::GetLaneSourceId() { return m_pPage ? m_pPage->lane_udf : -1; }

// Type 1 takes the values of a UDP and type 2 the roles of a role type. Any other type returns
// before the tree is touched, so earlier rows stay in it.
int CSwimLaneDgmWrapper::FillLaneCandidates(CSftTree* tree, int laneType, int source) {
  if (laneType == 1) return FillUdpLaneCandidates(tree, source);
  if (laneType == 2) return FillRoleLaneCandidates(tree, source);
  return 0;
}

// The tree is cleared before anything is checked, so an unsuitable source leaves it empty and not
// filled with the candidates of the previous source. The answer is 1 when the walk over the values
// was completed.
int CSwimLaneDgmWrapper::FillUdpLaneCandidates(CSftTree* tree, int udp) {
  ClearTree(tree);
  sModel* m = m_pBaseModel;
  if (!m || udp < 0 || udp > m->nudfs) return 0;
  // The walk stops at the definition with that table index (the lane source
  // is one); free slots before it are skipped by the walk, not counted.
  XVUDPDefinitionIter iter(m_model);
  iter.Reset();
  do {
    if (!iter.Next()) return 0;
  } while (iter.GetIndex() != udp);
  // Lanes need a fixed set of values to choose from, so a definition of any other type offers
  // none.
  if (iter.GetType() != XVUdpDataType::kTextList) return 0;
  UDPDisplayListHolder holder;
  XVUdpMultiValueList* values = iter.MakeMultiValueList(iter.GetType(), &holder);
  if (!values || values->entries() == 0) return 0;
  TreeRedraw(tree, false);
  XVUdpMultiValueListIter walk(values);
  walk.Reset();
  while (walk.Next()) {
    const XVBaseUdpMultiValue* value = walk.Current();
    if (!value) continue;
    // A failed insertion stops the filling, but the rows added so far remain and redraw is
    // restored first.
    if (!AddCandidate(tree, value->GetText(), value->GetPosition())) {
      TreeRedraw(tree, true);
      return 0;
    }
  }
  TreeRedraw(tree, true);
  return 1;
}

int CSwimLaneDgmWrapper::FillRoleLaneCandidates(CSftTree* tree, int roleType) {
  ClearTree(tree);
  sModel* m = gp_cm;
  if (roleType < 0 || !m || !m->role_dict) return 0;
  CRDRoleListIter roles(m->role_dict->GetRoleList(), m->role_dict->GetAssociationList(), roleType);
  TreeRedraw(tree, false);
  roles.Reset();
  while (++roles) {
    // The loop is left with break, not return, so that redraw is turned on again after a failed
    // insertion too.
    if (!AddCandidate(tree, roles.GetCurrent(), static_cast<LONG>(roles.GetTag()))) break;
  }
  TreeRedraw(tree, true);
  return 0;
}

// The answer 1 means that there was a diagram to read, not that it has lanes.
int CSwimLaneDgmWrapper::GetLaneList(std::vector<sSwimDispOption>& lanes) {
  if (!m_pDiagram) return 0;
  read_swimlane_list(m_pDiagram, lanes);
  return 1;
}

// The second argument, which tells of changes, is not used here; the override for a new diagram
// passes it on to create_swimlanes.
int CSwimLaneDgmWrapper::SetLaneList(std::vector<sSwimDispOption>& lanes, int) {
  if (!m_pDiagram) return 0;
  apply_swimlane_list(m_pDiagram, lanes);
  return 1;
}

// ---- the scale ----

int CSwimLaneDgmWrapper::GetUdpId() { return m_pRuler ? m_pRuler->GetUdpId() : -1; }
void CSwimLaneDgmWrapper::SetUdpId(int udp) {
  // A negative id is ignored and the scale keeps its current UDP.
  if (m_pRuler && udp > -1) m_pRuler->SetUdpId(udp);
}
// Without a scale this getter, like the others below that fill a reference, leaves the argument as
// it was, so the caller has to initialise it. The matching setters then do nothing.
void CSwimLaneDgmWrapper::GetLeftValue(uUdf& value) {
  if (m_pRuler) m_pRuler->GetLeftValue(value);
}
void CSwimLaneDgmWrapper::SetLeftValue(uUdf value) {
  if (m_pRuler) m_pRuler->SetLeftValue(value);
}
void CSwimLaneDgmWrapper::GetRightValue(uUdf& value) {
  if (m_pRuler) m_pRuler->GetRightValue(value);
}
void CSwimLaneDgmWrapper::SetRightValue(uUdf value) {
  if (m_pRuler) m_pRuler->SetRightValu(value);
}
void CSwimLaneDgmWrapper::GetMajorInc(uUdf& value) {
  if (m_pRuler) m_pRuler->GetMajorInc(value);
}
void CSwimLaneDgmWrapper::SetMajorInc(uUdf value) {
  if (m_pRuler) m_pRuler->SetMajorInc(value);
}
void CSwimLaneDgmWrapper::GetMinorInc(uUdf& value) {
  if (m_pRuler) m_pRuler->GetMinorInc(value);
}
void CSwimLaneDgmWrapper::SetMinorInc(uUdf value) {
  if (m_pRuler) m_pRuler->SetMinorInc(value);
}
void CSwimLaneDgmWrapper::GetDisplayFlags(int& top, int& bottom) {
  if (m_pRuler) m_pRuler->GetDisplayFlags(top, bottom);
}
void CSwimLaneDgmWrapper::SetDisplayFlags(int top, int bottom) {
  if (m_pRuler) m_pRuler->SetDisplayFlags(top, bottom);
}
void CSwimLaneDgmWrapper::GetLabelStr(std::string& label) {
  if (m_pRuler) m_pRuler->GetLabelStr(label);
}
int CSwimLaneDgmWrapper::SetLabelStr(std::string label) {
  return m_pRuler ? m_pRuler->SetLabelStr(label) : 0;
}

// Without a scale the model's bds_fnt is shown, and without a model font index 0.
void CSwimLaneDgmWrapper::GetUnitFont(XVFontValue& font) {
  const sModel* m = m_pBaseModel;
  font.LoadFromModel(m_model, m_pRuler ? m_pRuler->GetUnitFont() : (m ? m->bds_fnt : 0));
}

void CSwimLaneDgmWrapper::GetLabelFont(XVFontValue& font) {
  const sModel* m = m_pBaseModel;
  font.LoadFromModel(m_model, m_pRuler ? m_pRuler->GetLabelFont() : (m ? m->bds_fnt : 0));
}

// Turns a font value into an index of the model's fonts, with -1 when there is no model or scale.
// The last argument is FALSE here, whereas SwimLaneWrapper::SetFont passes its change-all flag in
// that place.
int CSwimLaneDgmWrapper::EnterRulerFont(const XVFontValue& font, int current) {
  if (!m_pBaseModel || !m_pRuler) return -1;
  return m_model.SetFont(font, current, FALSE);
}

// The answer is 1 in every case, even when there is no scale. A negative index means that the font
// could not be entered, and the scale then keeps its old one.
int CSwimLaneDgmWrapper::SetUnitFont(XVFontValue font) {
  if (!m_pRuler) return 1;
  const int index = EnterRulerFont(font, m_pRuler->GetUnitFont());
  if (index >= 0) m_pRuler->SetUnitFont(index);
  return 1;
}

int CSwimLaneDgmWrapper::SetLabelFont(XVFontValue font) {
  if (!m_pRuler) return 1;
  const int index = EnterRulerFont(font, m_pRuler->GetLabelFont());
  if (index >= 0) m_pRuler->SetLabelFont(index);
  return 1;
}

// Unit and label font are entered one after the other, each starting from its own current index,
// since the two may differ beforehand.
BOOL CSwimLaneDgmWrapper::SetFont(XVFontValue font) {
  if (SetUnitFont(font) != 1) return FALSE;
  return SetLabelFont(font) == 1 ? TRUE : FALSE;
}

int CSwimLaneDgmWrapper::GetRulerUDPType() { return m_pRuler ? m_pRuler->GetRulerUDPType() : 0; }

// TRUE means that model and page are present, not that a scale was made: one that already exists
// is taken over.
BOOL CSwimLaneDgmWrapper::CreateRuler() {
  if (!m_pBaseModel || !m_pPage) return FALSE;
  if (!m_pPage->ruler && !m_pRuler) {
    auto ruler = std::make_unique<CPageRuler>(m_pBaseModel, m_pPage, -1);
    m_pPage->ruler = ruler.release();  // the page owns it from now on
    m_pRuler = m_pPage->ruler;
    return TRUE;
  }
  // The page's scale wins over any other the wrapper remembered; a wrapper
  // that remembers one the page no longer has keeps it (it is not the
  // wrapper's to free).
  if (m_pPage->ruler) m_pRuler = m_pPage->ruler;
  return TRUE;
}

// Frees the scale only when the page and this wrapper point to the same one; otherwise nothing
// changes. Both pointers are cleared, as the remaining one would refer to freed memory.
BOOL CSwimLaneDgmWrapper::DeleteRuler() {
  if (!m_pPage || !m_pPage->ruler || m_pPage->ruler != m_pRuler) return FALSE;
  delete m_pPage->ruler;
  m_pPage->ruler = nullptr;
  m_pRuler = nullptr;
  return TRUE;
}

// ---- the scale's colours ----

BOOL CSwimLaneDgmWrapper::AttachColors(XVColor& colors) {
  return m_pBaseModel ? colors.Attach(m_pBaseModel) : FALSE;
}

// Role 0 is the label, 1 the units, and anything else the hash marks. RoleSetColorIndex, the names
// and the letters below use the same order and have to change together with it.
BOOL CSwimLaneDgmWrapper::RoleGetColorIndex(int role, int& index) {
  if (!m_pRuler) {
    index = kNoColor;
    return FALSE;
  }
  index = role == 0 ? m_pRuler->GetLabelTextColor()
                    : (role == 1 ? m_pRuler->GetUnitColor() : m_pRuler->GetHashColor());
  return index != kNoColor ? TRUE : FALSE;
}

BOOL CSwimLaneDgmWrapper::RoleSetColorIndex(int role, BYTE index) {
  // Without a scale the colour is dropped, yet the answer is still TRUE.
  if (!m_pRuler) return TRUE;
  if (role == 0) {
    m_pRuler->SetLabelTextColor(index);
  } else if (role == 1) {
    m_pRuler->SetUnitColor(index);
  } else {
    m_pRuler->SetHashColor(index);
  }
  return TRUE;
}

void CSwimLaneDgmWrapper::RoleGetName(int role, std::string& name) {
  static constexpr pm::uiresources::StringId kNames[3] = {kStrLabelColor, kStrUnitsColor,
                                                          kStrHashMarkColor};
  // The role indexes the table unchecked, so it must be 0, 1 or 2.
  name = MsgText(kNames[role]);
}

void CSwimLaneDgmWrapper::RoleGetLetter(int role, char& letter) {
  static constexpr pm::uiresources::StringId kLetters[3] = {kStrL, kStrU4, kStrH};
  const std::string text = MsgText(kLetters[role]);
  // A blank stands in for a missing text, because the first character of an empty string is no
  // usable letter.
  letter = text.empty() ? ' ' : text[0];
}

COLORREF CSwimLaneDgmWrapper::RoleGetDefaultColor(int) { return g_drtxtcolor; }

// Draws a small piece of scale: a colours the label, b the digit and c the marks, in the role
// order 0, 1, 2.
void CSwimLaneDgmWrapper::DrawSample(DRAWITEMSTRUCT* item, COLORREF a, COLORREF b, COLORREF c) {
  if (!item || !item->hDC) return;
  HDC dc = item->hDC;
  const RECT rect = item->rcItem;
  HBRUSH background = CreateSolidBrush(g_drbkcolor);
  FillRect(dc, &rect, background);
  DeleteObject(background);
  // The device context belongs to the caller, so its colours are kept here and put back once the
  // texts are drawn.
  const COLORREF oldBack = SetBkColor(dc, g_drbkcolor);
  const COLORREF oldText = SetTextColor(dc, b);
  RECT unit = rect;
  unit.top += 4;
  DrawText(dc, "8", -1, &unit, DT_LEFT | DT_TOP | DT_SINGLELINE);
  SetTextColor(dc, a);
  RECT label = rect;
  label.right += 6;
  const std::string word = MsgText(kStrLabel);
  DrawText(dc, word.c_str(), -1, &label, DT_CENTER | DT_SINGLELINE);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);

  HPEN pen = CreatePen(PS_SOLID, 2, c);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  const int middle = (rect.top + rect.bottom) / 2;
  const int left = rect.left + 3, right = rect.right - 3;
  for (int x : {left, right}) {
    MoveToEx(dc, x, rect.bottom, nullptr);
    LineTo(dc, x, middle);
  }
  // The inner marks end 8 units lower than the two outer ones. In a rectangle from 0 to 86 across
  // and 0 to 40 down, the outer marks stand at 3 and 83 and rise to 20, while the inner ones stand
  // at 23, 43 and 63 and rise to 28.
  for (int quarter = 1; quarter <= 3; ++quarter) {
    const int x = left + (right - left) * quarter / 4;
    MoveToEx(dc, x, rect.bottom, nullptr);
    LineTo(dc, x, middle + 8);
  }
  // The old pen has to be selected back first, since GDI does not delete a pen that is still
  // selected into a device context.
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

// ---- SwimLaneWrapper --------------------------------------------------------

SwimLaneWrapper::SwimLaneWrapper(XVBaseDiagramHitHandler* owner, sHseg* separator, sNet* label,
                                 sModel* model, _sCww* workspace, int index)
    : XVBaseWrapper(model, owner, MsgText(kStrName2)),
      m_pSeparator(separator),
      m_pLabel(label),
      m_pWorkspace(workspace),
      m_nIndex(index) {}

sPage* SwimLaneWrapper::Page() const { return m_pWorkspace ? m_pWorkspace->page : nullptr; }

// Looks up the link that carries the lane's width and net. The index stored in the separator is
// checked against the link table, so callers need only test for null. The result points into that
// table and is fetched anew for each call instead of being kept.
sNlink* SwimLaneWrapper::Link() const {
  sPage* p = Page();
  if (!p || !m_pSeparator || !p->links) return nullptr;
  const int link = m_pSeparator->lnk;
  if (link < 0 || link >= p->linkslots) return nullptr;
  return &p->links[link];
}

void SwimLaneWrapper::UpdateDisplay() {
  sDiagr* d = m_pWorkspace && m_pBaseModel
                  ? pm::propframework::DiagramAt(m_pBaseModel, m_pWorkspace->dgrid)
                  : nullptr;
  // Without a diagram entry the model is not marked as modified either.
  if (!d) return;
  dirty_mod(m_pBaseModel);
  if (d->hwnd) pm::drawing::invalid_modeldef(d->hwnd);
  pm::propframework::InvalidateWindow(d->hwnd, false);
}

void SwimLaneWrapper::GetName(std::string& name) {
  const sNlink* link = Link();
  // Without a link the caller's text is left as it was, not emptied.
  if (!link) return;
  name = pm::arrows::get_net_name(m_pWorkspace, link->net);
}

int SwimLaneWrapper::GetArrowType() {
  const sNlink* link = Link();
  // The type sits above the lower four bits of lkflags: 0x35 gives type 3.
  return link ? link->lkflags >> 4 : 0;
}

void SwimLaneWrapper::GetWidthRange(int& minimum, int& maximum) {
  minimum = kMinLaneWidth;
  maximum = kMaxLaneWidth;
}

void SwimLaneWrapper::GetWidth(int& width) {
  const sNlink* link = Link();
  if (link) width = link->width;
}

// Checks neither page nor index, so callers must have made sure of the page, the workspace and a
// link inside the table.
void SwimLaneWrapper::StoreLinkWidth(int link, int width) {
  sPage* p = Page();
  sNlink& l = p->links[link];
  // The old width has to be read before it is overwritten, because both end adjustments need the
  // old and the new one. The style is passed twice since it does not change.
  const int old = l.width;
  l.width = static_cast<BYTE>(width);
  sDiagr* d =
      m_pBaseModel ? pm::propframework::DiagramAt(m_pBaseModel, m_pWorkspace->dgrid) : nullptr;
  if (d && d->hwnd) pm::propframework::CurrentWrapperDrawingHost().invalidLink(d->hwnd, link);
  const int style = l.lkflags >> 4;
  auto& editor = pm::propframework::CurrentWrapperEditorHost();
  editor.adjSourceEnd(m_pWorkspace, link, style, style, old, width, 2);
  editor.adjSinkEnd(m_pWorkspace, link, style, style, old, width, 2);
}

BOOL SwimLaneWrapper::SetWidth(int width) {
  // Only the low byte counts, as the link stores its width in a BYTE; the range check applies to
  // that byte, so 0x105 is treated as 5.
  const int w = width & 0xFF;
  if (!Page() || !m_pSeparator || !m_pWorkspace || w < kMinLaneWidth || w > kMaxLaneWidth) {
    return FALSE;
  }
  sNlink* link = Link();
  if (!link) return FALSE;
  // An unchanged width is a success, but the link is not redrawn and its ends are not adjusted
  // again.
  if (link->width == w) return TRUE;
  StoreLinkWidth(m_pSeparator->lnk, w);
  return TRUE;
}

// Stores the width for later use and leaves the current lane alone. The answer is TRUE even when
// there is no settings object to write to.
BOOL SwimLaneWrapper::SetWidthAsDefault(int width) {
  if (const pm::shell::CArdel2Settings* settings = pm::shell::HookSettings()) {
    settings->WriteDefaultSectProfileInt("SwimWidth", width & 0xFF);
  }
  return TRUE;
}

BOOL SwimLaneWrapper::ApplyWidthToAllInstances(int width) {
  sPage* p = Page();
  if (!m_pBaseModel || !m_pWorkspace || !p || !m_pLabel) return FALSE;
  for (int k = 0; p->hsegs && k < p->nhsegs; ++k) {
    const sHseg& s = p->hsegs[k];
    // The table also holds segments that do not separate lanes, and a separator's link index may
    // lie outside the link table; both are passed over because StoreLinkWidth does not check.
    if (!IsLaneSeparator(s) || s.lnk < 0 || s.lnk >= p->linkslots || !p->links) continue;
    if (p->links[s.lnk].width != width) StoreLinkWidth(s.lnk, width);
  }
  return TRUE;
}

void SwimLaneWrapper::GetFont(XVFontValue& font) {
  if (!m_pBaseModel || !m_pLabel) return;
  font.LoadFromModel(XVModel(m_pBaseModel), m_pLabel->fnt);
}

// SetChangeAllOccurrences has to be called before this, and its flag counts for one call: it is
// reset even if the font could not be entered, so it cannot affect the next change.
BOOL SwimLaneWrapper::SetFont(XVFontValue font) {
  if (!m_pBaseModel || !m_pLabel) return FALSE;
  const int index = XVModel(m_pBaseModel).SetFont(font, m_pLabel->fnt, m_bChangeAll);
  m_bChangeAll = FALSE;
  if (index < 0) return FALSE;
  m_pLabel->fnt = index;
  // Set once the font has been accepted, so that a refused font does not mark the lane as having
  // its own.
  m_pLabel->netflags |= pm::diagramkinds::kLaneOwnFont;
  return TRUE;
}

// Copies the label's font index to the nets of the page's separators. No font is entered into the
// model, because the index already belongs to it; a negative index is refused.
BOOL SwimLaneWrapper::ApplyFontToDiagram() {
  sPage* p = Page();
  if (!m_pBaseModel || !p || !m_pLabel || m_pLabel->fnt < 0) return FALSE;
  for (int k = 0; p->hsegs && k < p->nhsegs; ++k) {
    const sHseg& s = p->hsegs[k];
    if (!IsLaneSeparator(s)) continue;
    const int net = pm::arrows::SeparatorNet(p, k);
    if (net >= 0) p->nets[net].fnt = m_pLabel->fnt;
  }
  return TRUE;
}

BOOL SwimLaneWrapper::SetChangeAllOccurrences(BOOL flag) {
  m_bChangeAll = flag;
  return TRUE;
}

BOOL SwimLaneWrapper::AttachColors(XVColor& colors) {
  return m_pBaseModel ? colors.Attach(m_pBaseModel) : FALSE;
}

void SwimLaneWrapper::GetDefaultCheckText(std::string& text) {
  text = MessageWithKind(kStrSetAsDefaultNew, kStrSwimLanes);
}

void SwimLaneWrapper::GetAllOccurrencesCheckText(std::string& text) {
  text = MessageWithKind(kStrApplyAllDiagram, kStrSwimLanes);
}

// Shows a lane in small: a colours the text, b the separator line and c the lane's background, in
// the order of the colour roles.
void SwimLaneWrapper::DrawSample(DRAWITEMSTRUCT* item, COLORREF a, COLORREF b, COLORREF c) {
  if (!item || !item->hDC) return;
  HDC dc = item->hDC;
  const RECT rect = item->rcItem;
  HBRUSH background = CreateSolidBrush(g_drbkcolor);
  FillRect(dc, &rect, background);
  DeleteObject(background);
  const int y = 3 * (rect.top + rect.bottom) / 4;
  RECT band{rect.left, rect.top, rect.right, y};
  HBRUSH fill = CreateSolidBrush(c);
  FillRect(dc, &band, fill);
  DeleteObject(fill);

  const COLORREF oldText = SetTextColor(dc, a);
  // With a transparent background mode the text keeps the lane's fill behind it instead of a box
  // in the context's background colour.
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  RECT text{band.left + 2, band.top, band.right + 2, y - 2};
  const std::string word = MsgText(kStrTEXT);
  DrawText(dc, word.c_str(), -1, &text, DT_VCENTER | DT_SINGLELINE);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldText);

  // The line is drawn after the fill, so the band does not cover its upper half.
  HPEN pen = CreatePen(PS_SOLID, 3, b);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  MoveToEx(dc, rect.left - 2, y, nullptr);
  LineTo(dc, rect.right + 3, y);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void SwimLaneWrapper::SetColorsAsDefault() {
  if (!m_pBaseModel || !m_pLabel) return;
  // Colours that are not set are copied as 255 as well and so clear the model's default for that
  // role.
  for (int i = 0; i < 3; ++i) m_pBaseModel->clrx[i] = m_pLabel->clr[i];
}

// Gives the nets of the page's separators this label's three colours, including 255 for one that
// is not set. It covers the current page and leaves the repaint to UpdateDisplay.
void SwimLaneWrapper::ApplyColorsToAllOccurrences() {
  sPage* p = Page();
  if (!p || !m_pLabel) return;
  for (int k = 0; p->hsegs && k < p->nhsegs; ++k) {
    if (!IsLaneSeparator(p->hsegs[k])) continue;
    const int net = pm::arrows::SeparatorNet(p, k);
    // A separator for which no net is found has no label to colour, and a negative number must not
    // be used as an index.
    if (net < 0) continue;
    for (int i = 0; i < 3; ++i) p->nets[net].clr[i] = m_pLabel->clr[i];
  }
}

// A missing label and a colour that is not set look the same to the caller: index 255 and FALSE.
BOOL SwimLaneWrapper::RoleGetColorIndex(int role, int& index) {
  if (!m_pLabel || m_pLabel->clr[role] == kNoColor) {
    index = kNoColor;
    return FALSE;
  }
  index = m_pLabel->clr[role];
  return TRUE;
}

BOOL SwimLaneWrapper::RoleSetColorIndex(int role, BYTE index) {
  // Without a label nothing is stored, though the answer remains TRUE.
  if (m_pLabel) m_pLabel->clr[role] = index;
  return TRUE;
}

void SwimLaneWrapper::RoleGetName(int role, std::string& name) {
  // The order is that of the label's clr array: 0 text, 1 line, 2 background. The letters below
  // follow it too.
  static constexpr pm::uiresources::StringId kNames[3] = {kStrLabelColor, kStrLineColor,
                                                          kStrBackgroundColor};
  name = MsgText(kNames[role]);
}

void SwimLaneWrapper::RoleGetLetter(int role, char& letter) {
  static constexpr pm::uiresources::StringId kLetters[3] = {kStrT, kStrL, kStrB};
  const std::string text = MsgText(kLetters[role]);
  letter = text.empty() ? ' ' : text[0];
}

COLORREF SwimLaneWrapper::RoleGetDefaultColor(int role) {
  // The background role falls back to the drawing's background colour, while text and line share
  // its text colour and so stand out from it.
  return role == pm::diagramkinds::kLaneBackColor ? g_drbkcolor : g_drtxtcolor;
}
