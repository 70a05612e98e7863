#pragma once
// The organization chart wrappers: the chart as a whole (a diagram with a
// box style and a font), the chart wizard, whose root creates the chart, and
// one box of a chart, which stands for a role association.
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/propframework/core/color_roles.h"
#include "modelstudio/propframework/core/diagram_wrappers.h"

class COrgChart;

class CXVOrgChartDiagWrapper : public XVDiagramBackgroundWrapper,
                               public XVOrgChartRootIdProp,
                               public XVBaseNodeStyleProp,
                               public XVBaseFontProp {
 public:
  // The diagram index is the workspace's (-1 without one).
  CXVOrgChartDiagWrapper(XVBaseDiagramHitHandler* hitHandler, int labelId, sModel* model,
                         sDiagr* diagram, _sCww* workspace);
  ~CXVOrgChartDiagWrapper() override;

  // Marks the chart's graphics changed, lays it out, retitles and repaints
  // its window at once.
  void UpdateDisplay() override;
  int GetWrapperKind() override { return 1; }
  // The two low bits of the page's draw style byte.
  virtual BOOL SetDrawStyleBits(int bits);
  virtual int GetDrawStyleBits();

  // --- root: kept by the wizard only ---
  void GetRootId(int&) override {}
  BOOL SetRootId(int) override { return TRUE; }

  // --- style: charts always bullet and number nothing of their own ---
  int GetBulletLastLevel() override { return 1; }
  int GetDrawNodeNumbers() override { return 1; }
  int GetDrawBoxes() override;
  int GetBoxStyle() override;
  int GetIncludeKit() override;
  int GetIncludeTitle() override;
  int GetConnectionStyle() override { return 0; }
  // 2 role name, 4 resource name, 8 role group name.
  int GetBoxContents() override;
  void SetBulletLastLevel(int) override {}
  void SetDrawNodeNumbers(int) override {}
  void SetDrawBoxes(int value) override;
  void SetBoxStyle(int value) override;
  void SetIncludeKit(int value) override;
  void SetIncludeTitle(int value) override;
  void SetConnectionStyle(int) override {}
  void SetBoxContents(int value) override;

  // --- the chart font of the page ---
  void GetFont(XVFontValue& font) override;
  BOOL SetFont(XVFontValue font) override;
  BOOL ApplyFontToDiagram() override { return TRUE; }
  BOOL SetChangeAllOccurrences(BOOL flag) override;

  _sCww* GetWorkspace() const { return m_pWorkspace; }
  COrgChart* GetChart() const { return m_pChart.get(); }

 protected:
  sNtree* Tree() const { return m_pPage ? m_pPage->ntree : nullptr; }

  _sCww* m_pWorkspace = nullptr;
  std::unique_ptr<COrgChart> m_pChart;
  BOOL m_bChangeAll = FALSE;
};

class CXVNewOrgChartWrapper : public CXVOrgChartDiagWrapper, public XVOrgChartNextLevelProp {
 public:
  CXVNewOrgChartWrapper(XVBaseDiagramHitHandler* hitHandler, int labelId, sModel* model,
                        sDiagr* diagram, _sCww* workspace);

  void UpdateDisplay() override;
  // The chart's name for its creation; an empty one is refused.
  BOOL SetName(std::string name) override;
  void GetRootId(int& id) override { id = m_nRoot; }
  // The first call creates the chart (opening its window); every call makes
  // the root association the chart's top box.
  BOOL SetRootId(int id) override;
  // The root box's children.
  BOOL SetSubordinates(std::vector<int> associations) override;

 private:
  BOOL m_bCreatePending = TRUE;
  std::string m_strName = " ";
  int m_nRoot = -1;
};

class CXVOrgChartBoxWrapper : public XVBaseWrapper,
                              public XVOrgChartNextLevelProp,
                              public XVOrgChartRootIdProp,
                              public XVOrgChartBoxProp,
                              public XVBaseNameProp,
                              public XVRoleProp,
                              public XVDrawStyleProp,
                              public XVBaseColorProp,
                              public XVBaseDefaultColorProp,
                              public XVBaseAllOccurancesColorProp,
                              public XVColorRoleForward<0>,
                              public XVColorRoleForward<1>,
                              public XVColorRoleForward<2> {
 public:
  CXVOrgChartBoxWrapper(XVBaseDiagramHitHandler* hitHandler, int labelId, sModel* model,
                        sDiagr* diagram, _sCww* workspace, int box);
  ~CXVOrgChartBoxWrapper() override;

  void UpdateDisplay() override;
  int GetWrapperKind() override { return 1; }

  // --- structure ---
  BOOL SetSubordinates(std::vector<int> associations) override;
  void GetRootId(int& id) override { id = m_nRoot; }
  BOOL SetRootId(int id) override;
  int GetBoxAssociation() override;
  void SetBoxAssociation(int association) override;
  void GetSiblingAssociations(int box, std::vector<int>& associations) override;
  int GetParentBox(int box) override;
  void GetChildAssociations(int box, std::vector<int>& associations) override;
  int GetBoxIndex() override { return m_nBox; }
  void SetSpareValue(int value) override { m_nSpare = value; }
  int GetPendingAssociation() override { return m_nPending; }
  void SetPendingAssociation(int association) override { m_nPending = association; }
  BOOL ConfirmSubordinates(const std::vector<int>& associations) override;

  // --- name: the role of the box's association ---
  void GetName(std::string& name) override;
  BOOL SetName(std::string name) override;
  BOOL AddRoleAssociation(int roleGroup, std::string name, int& roleIndex) override;

  // --- the chart's draw style ---
  BOOL SetModelDrawStyle(BYTE style) override;
  BYTE GetModelDrawStyle() override;
  BOOL SetDiagramDrawStyle(BYTE) override { return TRUE; }
  BYTE GetDiagramDrawStyle() override { return 0; }

  // --- colours: A text, B fill, C shape ---
  BOOL AttachColors(XVColor& colors) override;
  void GetDefaultCheckText(std::string& text) override;
  void GetAllOccurrencesCheckText(std::string& text) override;
  void DrawSample(DRAWITEMSTRUCT* item, COLORREF a, COLORREF b, COLORREF c) override;
  void SetColorsAsDefault() override;
  void ApplyColorsToAllOccurrences() override;

  COrgChart* GetChart() const { return m_pChart.get(); }

 protected:
  BOOL RoleGetColorIndex(int role, int& index) override;
  BOOL RoleSetColorIndex(int role, BYTE index) override;
  void RoleGetName(int role, std::string& name) override;
  void RoleGetLetter(int role, char& letter) override;
  COLORREF RoleGetDefaultColor(int role) override;

 private:
  _sCww* m_pWorkspace = nullptr;
  int m_nBox = -1;
  int m_nPending = -1;
  int m_nRoot = -1;
  std::unique_ptr<COrgChart> m_pChart;
  int m_nSpare = 0;
};
