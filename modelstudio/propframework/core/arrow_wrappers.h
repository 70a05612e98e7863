#pragma once
// The arrow wrappers: what every arrow wrapper shares (texts, status,
// author, unit-of-work texts, UDP values of one arrow of the model's arrow
// table), the row wrapper of the arrow dictionary, and the property-sheet
// wrapper of one activated arrow segment, through which the sheet renames
// and merges arrows across their nets, sets the type and thickness of
// links, the label font of nets and the label and arrow colours of nets.
#include <memory>
#include <string>

#include "modelstudio/propframework/core/color_roles.h"
#include "modelstudio/propframework/core/graphical_interfaces.h"
#include "modelstudio/propframework/core/hit_handler.h"
#include "modelstudio/propframework/core/name_lists.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "procdata/core/diagram.h"

class XVBaseObjectUdpIter;

// The arrow hit handler as the arrow property-sheet wrapper uses it: the
// copies of the library's editing globals it saved at activation (the
// wrapper writes these copies; the handler writes them back after the sheet)
// and the pages it adds once the arrow has a name.
class XVArrowSheetHandler : public XVBaseDiagramHitHandler {
 public:
  struct SavedEditState {
    int renetid = -1;  // g_renetid
    int icomid = -1;   // g_icomid
    int chgscope = 0;  // g_chgscope
    int lklabel = 0;   // g_lklabel
    int arrtyp = 0;    // g_arrtyp
    int fontow1 = 0;   // g_fontow1
  };
  SavedEditState& SavedState() { return m_saved; }
  // Adds the pages that need a named arrow to the running sheet.
  virtual void AddNamedArrowPages() = 0;
  // The arrow's UDP change handler; null when there is none.
  virtual XVBaseUdpEventHandler* GetArrowUdpEventHandler() { return nullptr; }

 protected:
  SavedEditState m_saved;
};

namespace pm::propframework {

// The activated segment as the arrow hit handler describes it: the arrow
// the handler found (-1 none), the segment kind (1 horizontal, 2 vertical)
// and index, and the change scope the handler determined for its net.
struct ArrowSegmentHit {
  int icom = -1;
  int kind = 1;
  int seg = -1;
  int chgscope = 0;
};

}  // namespace pm::propframework

class XVBaseArrowWrapper : public XVBaseWrapper,
                           public XVBaseUOWProp,
                           public XVBaseNoteProp,
                           public XVBaseStatusProp,
                           public XVBaseAuthorProp,
                           public XVBaseDefinitionProp,
                           public XVBaseUdpListProp,
                           public XVBaseObjectIdProp {
 public:
  XVBaseArrowWrapper(sModel* model, XVBaseDiagramHitHandler* hitHandler, std::string nameLabel);
  ~XVBaseArrowWrapper() override;
  XVBaseArrowWrapper(const XVBaseArrowWrapper&) = delete;
  XVBaseArrowWrapper& operator=(const XVBaseArrowWrapper&) = delete;

  int GetWrapperKind() override { return 2; }
  // Creates the UDP iterator of the bound arrow when none exists.
  virtual void EnsureUdpIter();

  void GetDefinition(std::string& text) override;
  BOOL SetDefinition(std::string text) override;
  void GetNote(std::string& text) override;
  BOOL SetNote(std::string text) override;
  void GetFacts(std::string& text) override;
  BOOL SetFacts(std::string text) override;
  void GetObjects(std::string& text) override;
  BOOL SetObjects(std::string text) override;
  void GetConstraints(std::string& text) override;
  BOOL SetConstraints(std::string text) override;
  void GetDescription(std::string& text) override;
  BOOL SetDescription(std::string text) override;
  void GetAuthor(std::string& text) override;
  BOOL SetAuthor(std::string text) override;
  int GetStatusKind() override;
  int GetStatusIndex() override;
  void GetStatusText(std::string& text) override;
  BOOL SetStatus(int mode, int index, std::string text) override;
  XVBaseObjectUdpIter* GetUdpIter() override;
  BOOL WasObjectCreated() override { return FALSE; }
  XVBaseUdpEventHandler* GetUdpEventHandler() override { return nullptr; }
  int GetObjectId() override { return m_nArrow; }
  BOOL SetObjectId(int) override { return TRUE; }

  sIcom* GetArrowRecord() const { return m_pIcom; }

 protected:
  // Points the wrapper at the arrow; the callers check the index.
  void BindArrow(int arrow);
  void Unbind();
  // The text in the field of the note block (created on first use).
  BOOL SetNoteText(char* sNotes::*field, const std::string& text);
  void GetNoteText(char* sNotes::*field, std::string& text) const;

  int m_nArrow = -1;
  XVBaseObjectUdpIter* m_pUdpIter = nullptr;  // owned, freed through the calls
  XVModel m_model;
  sIcom* m_pIcom = nullptr;
};

// The row wrapper of the arrow dictionary.
class XVArrowDictionaryWrapper : public XVBaseArrowWrapper,
                                 public XVBaseNameProp,
                                 public XVBaseModifyObjectProp {
 public:
  explicit XVArrowDictionaryWrapper(sModel* model);

  void UpdateDisplay() override {}
  BOOL SetObjectId(int id) override;
  void GetName(std::string& name) override;
  BOOL ValidateName(std::string, pm::propframework::PropertySheet*) override { return TRUE; }
  BOOL SetName(std::string name) override;
  BOOL CreateObject() override;
  BOOL CanDelete() override;
  BOOL ConfirmDelete(BOOL report) override;
  BOOL DeleteObject() override;
  int GetObjectCount() override;
};

// The property-sheet wrapper of one activated arrow segment.
class XVArrowWrapper : public XVBaseArrowWrapper,
                       public XVBaseArrowNameProp,
                       public XVBaseNameListProp,
                       public XVBaseArrowStyleProp,
                       public XVBaseArrowFont,
                       public XVBaseColorProp,
                       public XVBaseDefaultColorProp,
                       public XVBaseAllOccurancesColorProp,
                       public XVColorRoleForward<0>,
                       public XVColorRoleForward<1>,
                       public XVColorRoleForward<2> {
 public:
  XVArrowWrapper(XVArrowSheetHandler* hitHandler, int nameLabel,
                 pm::propframework::DiagramWindow* window, sModel* model,
                 const pm::propframework::ArrowSegmentHit& hit);
  ~XVArrowWrapper() override;

  void UpdateDisplay() override;
  BOOL WasObjectCreated() override { return m_bCreated; }
  XVBaseUdpEventHandler* GetUdpEventHandler() override;

  // --- name ---
  void GetName(std::string& name) override;
  BOOL SetName(std::string) override { return FALSE; }
  BOOL SetArrowName(std::string name, BOOL renameAll) override;
  int GetRenameScope() override;
  BOOL ValidateArrowName(std::string name, int& mode,
                         pm::propframework::PropertySheet* sheet) override;
  XVBaseNameListIter* GetNameList() override { return &m_names; }
  BOOL AcceptListName(std::string name, int tag) override;

  // --- style ---
  int GetArrowType() override;
  BOOL SetArrowType(int type) override;
  BOOL SetTypeAsDefault(int type) override;
  BOOL ApplyTypeToAllInstances(int type) override;
  BOOL ApplyTypeToSegment(int type) override;
  void GetWidthRange(int& minimum, int& maximum) override;
  void GetWidth(int& width) override;
  BOOL SetWidth(int width) override;
  BOOL SetWidthAsDefault(int width) override;
  BOOL ApplyWidthToAllInstances(int width) override;
  BOOL ApplyWidthToSegment(int width) override;
  BOOL IsDFD() override { return GetDiagramMeth() == kMethDfd; }
  BOOL IsIDEF3() override { return GetDiagramMeth() == kMethIdef3; }
  BOOL IsSwimLane() override { return GetDiagramMeth() == kMethSwimLane; }
  BOOL IsArrowNamed() override { return m_bNamed; }

  // --- label font ---
  void GetFont(XVFontValue& font) override;
  BOOL SetFont(XVFontValue font) override;
  BOOL ApplyFontToDiagram() override;
  BOOL SetChangeAllOccurrences(BOOL flag) override;
  BOOL ApplyFontToModel(BOOL flag) override;
  BOOL ApplyFontToArrowInstances(BOOL flag) override;

  // --- colours ---
  BOOL AttachColors(XVColor& colors) override;
  void GetDefaultCheckText(std::string& text) override;
  void GetAllOccurrencesCheckText(std::string& text) override;
  void DrawSample(DRAWITEMSTRUCT* item, COLORREF a, COLORREF b, COLORREF c) override;
  int GetPaletteMode() override { return 1; }
  void SetColorsAsDefault() override;
  void ApplyColorsToAllOccurrences() override;
  // The bodies of colour roles A (label), B (arrow) and C (none).
  BOOL RoleGetColorIndex(int role, int& index) override;
  BOOL RoleSetColorIndex(int role, BYTE index) override;
  void RoleGetName(int role, std::string& name) override;
  void RoleGetLetter(int role, char& letter) override;
  COLORREF RoleGetDefaultColor(int role) override;

  // For the hit handler and the tests.
  int GetNetIndex() const { return m_nNet; }
  int GetNetArrow() const { return m_nNetIcom; }
  int GetLinkIndex() const { return m_nLink; }
  BOOL IsNetRebuilt() const { return m_bNetRebuilt; }
  void SetTypeNotApplicable(BOOL on) { m_bTypeNA = on; }

 private:
  sPage* Page() const { return m_pCww ? m_pCww->page : nullptr; }
  sDiagr* Diagram() const;
  HWND Hwnd() const;
  sNet* Net() const;
  sNlink* Link() const;
  int GetDiagramMeth() const;
  void RebuildRenamedNet();
  void MoveArrowNets(int oldArrow, int newArrow);
  // Re-places both ends of the link after its style or width changed.
  // The change carried along the arrow's continuations: mask 1 the type
  // (0 to 15), 2 the thickness.
  void AdjustEnds(int oldStyle, int newStyle, int oldWidth, int newWidth, int mask);
  void InvalidateLink(HWND window, int link) const;

  BOOL m_bCreated = FALSE;
  _sCww* m_pCww = nullptr;
  BYTE m_nTypeByte = 0;
  pm::propframework::DiagramWindow* m_pWindow = nullptr;
  XVArrowSheetHandler* m_pArrowHandler = nullptr;
  int m_nSegment = -1;
  int m_nSegKind = 1;
  int m_nLink = -1;
  int m_bSavedFontFlag = 0;
  int m_nNet = -1;
  int m_nIcomAtActivation = -1;
  int m_nScopeAtActivation = 0;
  BOOL m_bNetRebuilt = FALSE;
  int m_nNetIcom = -1;
  BOOL m_bTypeNA = FALSE;
  BOOL m_bNamed = FALSE;
  BOOL m_bChangeAllFonts = FALSE;
  BOOL m_bRepaintLinks = FALSE;
  XVArrowNameListIter m_names;
};
