#pragma once
// The sheet wrapper of a node tree diagram, and the wrapper of the node tree
// wizard, whose name creates the tree and whose style values also become
// the defaults of the next new tree (settings section "NodeTreStyle").
#include <memory>
#include <string>

#include "modelstudio/propframework/core/graphical_interfaces.h"
#include "modelstudio/propframework/core/name_lists.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "procdata/core/diagram.h"

class XVNodeTreeWrapper : public XVBaseWrapper,
                          public XVBaseStatusProp,
                          public XVBaseNameListProp,
                          public XVBaseNodeNameProp,
                          public XVBaseNodeStyleProp,
                          public XVBaseDateProp,
                          public XVDiagramPageNumProp,
                          public XVDiagramCNumberProp,
                          public XVDiagramUsedAtProp,
                          public XVDiagramNodeNumProp,
                          public XVDiagramScenarioProp,
                          public XVBaseFontProp {
 public:
  // The diagram index is the workspace's (-1 without one).
  XVNodeTreeWrapper(XVBaseDiagramHitHandler* hitHandler, int labelId, sModel* model,
                    sDiagr* diagram, _sCww* workspace);
  XVNodeTreeWrapper(const XVNodeTreeWrapper& other);
  XVNodeTreeWrapper& operator=(const XVNodeTreeWrapper&) = delete;
  ~XVNodeTreeWrapper() override;

  // Marks the model changed, invalidates the model definition area, lays
  // the tree out again, retitles and repaints its window.
  void UpdateDisplay() override;

  // --- status: the diagram's effective one ---
  int GetStatusKind() override;
  int GetStatusIndex() override;
  void GetStatusText(std::string& text) override;
  BOOL SetStatus(int mode, int index, std::string text) override;

  // --- root list ---
  XVBaseNameListIter* GetNameList() override { return m_pRootList.get(); }
  BOOL AcceptListName(std::string name, int tag) override;

  // --- name and levels ---
  void GetName(std::string& name) override;
  BOOL ValidateName(std::string name, pm::propframework::PropertySheet* sheet) override;
  BOOL SetName(std::string name) override;
  // The root diagram's position in the root list; -1 when it is not listed.
  int GetSelectedRoot() override;
  void GetModelText(std::string& text) override;
  void GetDefaultText(std::string& text) override;
  int GetLevelCount() override;
  void SetLevelCount(int levels) override;
  // 2 to 9999; otherwise 14215 is shown.
  BOOL ValidateLevelCount(int levels) override;
  void SetRootValue(int root) override { m_nRootValue = root; }

  // --- style: the tree's values, or the settings without a tree ---
  int GetBulletLastLevel() override;
  int GetDrawNodeNumbers() override;
  int GetDrawBoxes() override;
  int GetBoxStyle() override;
  int GetIncludeKit() override;
  int GetIncludeTitle() override;
  int GetConnectionStyle() override;
  int GetBoxContents() override { return 0; }
  void SetBulletLastLevel(int value) override;
  void SetDrawNodeNumbers(int value) override;
  void SetDrawBoxes(int value) override;
  void SetBoxStyle(int value) override;
  void SetIncludeKit(int value) override;
  void SetIncludeTitle(int value) override;
  void SetConnectionStyle(int value) override;
  void SetBoxContents(int) override {}

  // --- dates: the system date is the model's last change ---
  void GetCreationDate(std::string& text) override;
  BOOL SetCreationDate(std::string text) override;
  void GetRevisionDate(std::string& text) override;
  BOOL SetRevisionDate(std::string text) override;
  void GetSystemDate(std::string& text) override;

  // --- title-block texts; a node tree has neither number nor scenario ---
  void GetPageNumber(std::string& text) override;
  BOOL SetPageNumber(std::string text) override;
  void GetCNumber(std::string& text) override;
  BOOL SetCNumber(std::string text) override;
  void GetUsedAt(std::string& text) override;
  BOOL SetUsedAt(std::string text) override;
  void GetNodeNumber(std::string&) override {}
  BOOL SetNodeNumber(std::string) override { return TRUE; }
  BOOL IsNodeNumberShown() override { return FALSE; }
  BOOL IsNodeNumberEditable() override { return FALSE; }
  void GetScenario(std::string&) override {}
  BOOL SetScenario(std::string) override { return FALSE; }
  BOOL IsScenario() override { return FALSE; }

  // --- the node tree font of the page ---
  void GetFont(XVFontValue& font) override;
  BOOL SetFont(XVFontValue font) override;
  BOOL ApplyFontToDiagram() override { return TRUE; }
  BOOL SetChangeAllOccurrences(BOOL flag) override;

  sDiagr* GetDiagram() const { return m_pDiagram; }
  _sCww* GetWorkspace() const { return m_pWorkspace; }
  int GetDiagramIndex() const { return m_nDiagram; }

 protected:
  sPage* Page() const { return m_pDiagram ? m_pDiagram->page : nullptr; }
  sNtree* Tree() const { return Page() ? Page()->ntree : nullptr; }
  // The name a tree named with an empty text takes: the root diagram's,
  // trimmed on the right, else "Unnamed".
  std::string RootName() const;
  // The decomposition diagram an existing tree is rooted at: its parent
  // diagram when that decomposes the tree's activity, else the first
  // decomposition of that activity; 0 when there is none.
  int TreeRootDiagram() const;
  // An own name equal to the parent activity's (blanks and case aside) is
  // dropped, so that the tree shows the activity's name.
  void DropNameOfActivity();
  // Writes a style value to the "NodeTreStyle" settings in the wizard.
  virtual void StoreStyleSetting(const char*, int) {}

  sDiagr* m_pDiagram = nullptr;
  _sCww* m_pWorkspace = nullptr;
  int m_nRootDiagram = 0;
  int m_nRootValue = -1;
  int m_nDiagram = -1;
  std::string m_strName;
  BOOL m_bUseNameText = TRUE;
  std::unique_ptr<XVDecomposedDgrListIter> m_pRootList;
  BOOL m_bChangeAll = FALSE;
};

class XVNewNodeTreeWrapper : public XVNodeTreeWrapper {
 public:
  XVNewNodeTreeWrapper(XVBaseDiagramHitHandler* hitHandler, int labelId, sModel* model,
                       sDiagr* diagram, _sCww* workspace);

  // The first call creates the tree (opening its window) and gives it the
  // "NodeTreStyle" settings; later calls store nothing.
  BOOL SetName(std::string name) override;
  void GetDefaultText(std::string& text) override;
  int GetLevelCount() override;
  void SetLevelCount(int levels) override;

 protected:
  void StoreStyleSetting(const char* key, int value) override;

 private:
  BOOL m_bCreatePending = TRUE;
};

namespace pm::propframework {

// The "NodeTreStyle" setting of the key, or the default.
int NodeTreeSetting(const char* key, int defaultValue);

// After the window of a new-diagram request was asked to open: the current
// workspace when it shows a diagram entry that was not in use before
// (inUseBefore holds the in-use flags of the model's entries then), else
// null. A failed opening leaves the caller's workspace current, which must
// not be taken for the new diagram.
_sCww* NewDiagramWorkspace(const std::vector<bool>& inUseBefore, sModel* modelBefore);
std::vector<bool> DiagramsInUse(const sModel* model);
// Resets the request globals after the window was opened.
void ResetNewDiagramRequest();

}  // namespace pm::propframework
