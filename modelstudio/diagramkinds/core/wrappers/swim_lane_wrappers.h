#pragma once
// The wrappers of a swim lane diagram and of one of its lanes. The diagram
// wrapper adds to the diagram background wrapper the lane kind and source
// (fixed once the diagram exists), the lane list, the lane candidates and
// the page's scale with its font and three colours. The lane wrapper edits
// a lane's separator line width, its label font and its three colours; a
// lane's name and line style follow its role or UDP value and never change
// here.
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/propframework/core/color_roles.h"
#include "modelstudio/propframework/core/diagram_wrappers.h"
#include "modelstudio/propframework/core/graphical_interfaces.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/shell/core/xvmodel.h"

class CPageRuler;
class XVUDPDefinitionIter;

// The candidate tree of the lane pages as the wrappers fill it: column 2 of
// an item holds the lane's name, its item data the lane key.
inline constexpr int kLaneNameColumn = 2;

class CSwimLaneDgmWrapper : public XVDiagramBackgroundWrapper,
                            public XVBaseUdpListProp,
                            public XVBaseSwimLaneTypeProp,
                            public XVBaseSwimLaneListProp,
                            public XVBaseRulerProp,
                            public XVBaseFontProp,
                            public XVBaseColorProp,
                            public XVColorRoleForward<0>,
                            public XVColorRoleForward<1>,
                            public XVColorRoleForward<2> {
 public:
  // The diagram index is the workspace's (-1 without one).
  CSwimLaneDgmWrapper(XVBaseDiagramHitHandler* owner, int labelId, sModel* model, sDiagr* diagram,
                      _sCww* workspace);
  ~CSwimLaneDgmWrapper() override;

  int GetWrapperKind() override { return 1; }
  // Tree emptied; 1 when the UDP at that definition position is a text
  // list with at least one value, which became the items.
  virtual int FillUdpLaneCandidates(CSftTree* tree, int udp);
  // Tree emptied and refilled with the roles of the role type; always 0.
  virtual int FillRoleLaneCandidates(CSftTree* tree, int roleType);

  // --- name: the entry's own name only; every name is valid ---
  void GetName(std::string& name) override;
  BOOL ValidateName(std::string name, pm::propframework::PropertySheet* sheet) override;
  BOOL IsAuthorEditable() override { return FALSE; }

  // --- UDP definitions of data type 8 (the wizard's lane sources) ---
  XVBaseObjectUdpIter* GetUdpIter() override;
  BOOL WasObjectCreated() override { return FALSE; }
  XVBaseUdpEventHandler* GetUdpEventHandler() override { return nullptr; }

  // --- lane kind and source: fixed on an existing diagram ---
  int GetLaneType() override;
  BOOL SetLaneType(int) override { return TRUE; }
  int GetLaneSourceId() override;
  BOOL SetLaneSourceId(int) override { return TRUE; }
  int GetCopy() override { return 0; }
  BOOL SetCopy(int) override { return TRUE; }
  int GetSourceDiagram() override { return -1; }
  BOOL SetSourceDiagram(int) override { return TRUE; }

  // --- lanes ---
  int FillLaneCandidates(CSftTree* tree, int laneType, int source) override;
  int GetLaneList(std::vector<sSwimDispOption>& lanes) override;
  int SetLaneList(std::vector<sSwimDispOption>& lanes, int changed) override;

  // --- the scale ---
  int GetUdpId() override;
  void SetUdpId(int udp) override;
  void GetLeftValue(uUdf& value) override;
  void SetLeftValue(uUdf value) override;
  void GetRightValue(uUdf& value) override;
  void SetRightValue(uUdf value) override;
  void GetMajorInc(uUdf& value) override;
  void SetMajorInc(uUdf value) override;
  void GetMinorInc(uUdf& value) override;
  void SetMinorInc(uUdf value) override;
  void GetDisplayFlags(int& top, int& bottom) override;
  void SetDisplayFlags(int top, int bottom) override;
  void GetLabelStr(std::string& label) override;
  int SetLabelStr(std::string label) override;
  void GetUnitFont(XVFontValue& font) override;
  int SetUnitFont(XVFontValue font) override;
  void GetLabelFont(XVFontValue& font) override;
  int SetLabelFont(XVFontValue font) override;
  int GetRulerUDPType() override;
  BOOL CreateRuler() override;
  BOOL DeleteRuler() override;

  // --- the scale's font: unit numbers and label share one ---
  void GetFont(XVFontValue& font) override { GetUnitFont(font); }
  BOOL SetFont(XVFontValue font) override;
  BOOL ApplyFontToDiagram() override { return FALSE; }
  BOOL SetChangeAllOccurrences(BOOL) override { return FALSE; }

  // --- the scale's colours: A label text, B unit numbers, C hash marks ---
  BOOL AttachColors(XVColor& colors) override;
  void GetDefaultCheckText(std::string& text) override { text.clear(); }
  void GetAllOccurrencesCheckText(std::string& text) override { text.clear(); }
  void DrawSample(DRAWITEMSTRUCT* item, COLORREF a, COLORREF b, COLORREF c) override;

  CPageRuler* GetRuler() const { return m_pRuler; }
  _sCww* GetWorkspace() const { return m_pWorkspace; }

 protected:
  BOOL RoleGetColorIndex(int role, int& index) override;
  BOOL RoleSetColorIndex(int role, BYTE index) override;
  void RoleGetName(int role, std::string& name) override;
  void RoleGetLetter(int role, char& letter) override;
  COLORREF RoleGetDefaultColor(int role) override;

  // Enters the value in the font table over the ruler font `current`; the
  // new index, or -1 when nothing is to be stored.
  int EnterRulerFont(const XVFontValue& font, int current);

  CPageRuler* m_pRuler = nullptr;  // the page's; borrowed
  XVModel m_model;
  _sCww* m_pWorkspace = nullptr;
  std::unique_ptr<XVUDPDefinitionIter> m_pUdpIter;
};

class SwimLaneWrapper : public XVBaseWrapper,
                        public XVBaseNameProp,
                        public XVBaseArrowStyleProp,
                        public XVBaseFontProp,
                        public XVBaseColorProp,
                        public XVBaseDefaultColorProp,
                        public XVBaseAllOccurancesColorProp,
                        public XVColorRoleForward<0>,
                        public XVColorRoleForward<1>,
                        public XVColorRoleForward<2> {
 public:
  // The separator and the label (net) are records of the workspace's page.
  SwimLaneWrapper(XVBaseDiagramHitHandler* owner, sHseg* separator, sNet* label, sModel* model,
                  _sCww* workspace, int index);

  void UpdateDisplay() override;
  int GetWrapperKind() override { return 2; }

  // --- name: the role's or the UDP value's; never set here ---
  void GetName(std::string& name) override;
  BOOL SetName(std::string) override { return FALSE; }
  BOOL CanHoldUdpValues() override { return TRUE; }
  BOOL IsNameEditable() override { return TRUE; }

  // --- the separator line: style fixed, width 1 to 12 ---
  int GetArrowType() override;
  BOOL SetArrowType(int) override { return TRUE; }
  BOOL SetTypeAsDefault(int) override { return FALSE; }
  BOOL ApplyTypeToAllInstances(int) override { return FALSE; }
  BOOL ApplyTypeToSegment(int) override { return FALSE; }
  void GetWidthRange(int& minimum, int& maximum) override;
  void GetWidth(int& width) override;
  BOOL SetWidth(int width) override;
  BOOL SetWidthAsDefault(int width) override;
  BOOL ApplyWidthToAllInstances(int width) override;
  BOOL ApplyWidthToSegment(int) override { return FALSE; }
  BOOL IsDFD() override { return FALSE; }
  BOOL IsIDEF3() override { return FALSE; }
  BOOL IsSwimLane() override { return TRUE; }
  BOOL IsArrowNamed() override { return TRUE; }
  BOOL IsStyleEditable() override { return FALSE; }

  // --- the label font ---
  void GetFont(XVFontValue& font) override;
  BOOL SetFont(XVFontValue font) override;
  BOOL ApplyFontToDiagram() override;
  BOOL SetChangeAllOccurrences(BOOL flag) override;

  // --- colours: A label text, B line, C background ---
  BOOL AttachColors(XVColor& colors) override;
  void GetDefaultCheckText(std::string& text) override;
  void GetAllOccurrencesCheckText(std::string& text) override;
  void DrawSample(DRAWITEMSTRUCT* item, COLORREF a, COLORREF b, COLORREF c) override;
  void SetColorsAsDefault() override;
  void ApplyColorsToAllOccurrences() override;

 protected:
  BOOL RoleGetColorIndex(int role, int& index) override;
  BOOL RoleSetColorIndex(int role, BYTE index) override;
  void RoleGetName(int role, std::string& name) override;
  void RoleGetLetter(int role, char& letter) override;
  COLORREF RoleGetDefaultColor(int role) override;

  sPage* Page() const;
  sNlink* Link() const;
  // Stores the width in the link and moves its ends; the link's old width
  // is handed to the end placement.
  void StoreLinkWidth(int link, int width);

  sHseg* m_pSeparator = nullptr;
  sNet* m_pLabel = nullptr;
  _sCww* m_pWorkspace = nullptr;
  int m_nIndex = -1;
  BOOL m_bChangeAll = FALSE;
};

namespace pm::diagramkinds {
// The label text colour, line colour and background colour of a lane label
// (the label record's three colour bytes).
inline constexpr int kLaneTextColor = 0, kLaneLineColor = 1, kLaneBackColor = 2;
// A lane label with a font of its own (first flag byte).
inline constexpr BYTE kLaneOwnFont = 0x40;
}  // namespace pm::diagramkinds
