#pragma once
// The wrappers of activity-like records (activities, processes, units of
// work, data boxes, junctions): the common base over one record of the
// model's activity table, the dictionary-row wrappers that create and delete
// records, and the property-sheet wrapper of one box on one diagram.
//
// A wrapper keeps the id of its record, not its address: the table moves
// when new_activ grows it, so the record (and a sheet's box) is looked up
// afresh on every use.
#include <string>
#include <vector>

#include "modelstudio/propframework/core/color_roles.h"
#include "modelstudio/propframework/core/graphical_interfaces.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "procdata/core/diagram.h"
#include "uiresources/string_ids.h"

namespace pm::propframework {

// The UDP iterator a wrapper owns, made and released through the calls of
// activity_wrapper_calls.h.
class OwnedActivityUdpIter {
 public:
  OwnedActivityUdpIter() = default;
  OwnedActivityUdpIter(const OwnedActivityUdpIter&) = delete;
  OwnedActivityUdpIter& operator=(const OwnedActivityUdpIter&) = delete;
  ~OwnedActivityUdpIter();
  // Makes the iterator when there is none yet; re-targets it otherwise.
  void Target(const XVModel& model, int activity);
  XVBaseObjectUdpIter* Get() const { return m_pIter; }

 private:
  XVBaseObjectUdpIter* m_pIter = nullptr;
};

// Whether two box kinds take each other's font (junctions: only junctions)
// or colours (activities of every methodology are one family).
bool FontKindsCompatible(int a, int b);
bool ColorKindsCompatible(int a, int b);

}  // namespace pm::propframework

class XVBaseActivityWrapper : public XVBaseWrapper,
                              public XVBaseDefinitionProp,
                              public XVBaseNameProp,
                              public XVBaseNoteProp,
                              public XVBaseSourceProp,
                              public XVBaseStatusProp,
                              public XVBaseUOWProp,
                              public XVBaseAuthorProp,
                              public XVBaseUdpListProp,
                              public XVBaseObjectIdProp,
                              public XVObjectRoleListProp {
 public:
  // The label is a string-table number (below 1: none). Detached.
  XVBaseActivityWrapper(sModel* model, XVBaseDiagramHitHandler* hitHandler, int labelId);
  ~XVBaseActivityWrapper() override;

  void UpdateDisplay() override {}
  int GetWrapperKind() override { return 1; }
  // Whether the box stands on a context diagram (DFD processes).
  virtual BOOL IsOnContextPage() { return FALSE; }

  // Null while detached or when the id left the table.
  sActiv* GetActivityRecord() const;
  int GetActivityId() const { return m_nActivityId; }

  // --- XVBaseNameProp ---
  // The record's name, or "Untitled Object %d" with the id.
  void GetName(std::string& name) override;
  BOOL SetName(std::string name) override = 0;

  // --- texts ---
  void GetDefinition(std::string& text) override;
  BOOL SetDefinition(std::string text) override;
  void GetNote(std::string& text) override;
  BOOL SetNote(std::string text) override;
  void GetSource(std::string& text) override;
  BOOL SetSource(std::string text) override;
  void GetFacts(std::string& text) override;
  BOOL SetFacts(std::string text) override;
  void GetObjects(std::string& text) override;
  BOOL SetObjects(std::string text) override;
  void GetConstraints(std::string& text) override;
  BOOL SetConstraints(std::string text) override;
  void GetDescription(std::string& text) override;
  BOOL SetDescription(std::string text) override;

  // --- author: null on the record means the model's author ---
  void GetAuthor(std::string& text) override;
  BOOL SetAuthor(std::string text) override;

  // --- status: null on the record means the model's default status ---
  int GetStatusKind() override;
  int GetStatusIndex() override;
  void GetStatusText(std::string& text) override;
  BOOL SetStatus(int mode, int index, std::string text) override;

  // --- UDP values ---
  XVBaseObjectUdpIter* GetUdpIter() override;
  BOOL WasObjectCreated() override { return FALSE; }
  XVBaseUdpEventHandler* GetUdpEventHandler() override { return nullptr; }

  // --- object id: moving is for the dictionary rows that allow it ---
  int GetObjectId() override { return m_nActivityId; }
  BOOL SetObjectId(int) override { return TRUE; }

  // --- roles (association ids) ---
  void GetRoleList(std::vector<int>& roles) override;
  BOOL SetRoleList(std::vector<int> roles) override;

 protected:
  // Binds the wrapper to a valid id of the table.
  void Attach(int id);
  // The notes record, made when missing; null without a record.
  sNotes* Notes(bool make);
  void GetNoteText(char* sNotes::*field, std::string& text);
  BOOL SetNoteText(char* sNotes::*field, const std::string& text);
  // The effective status text: the record's, else the model's default.
  const char* EffectiveStatus() const;

  XVModel m_model;
  int m_nActivityId = -1;
  pm::propframework::OwnedActivityUdpIter m_udpIter;
};

// A dictionary row: names compared without case and blanks, creation and
// deletion of records.
class BaseActivityDTWrapper : public XVBaseActivityWrapper, public XVBaseModifyObjectProp {
 public:
  explicit BaseActivityDTWrapper(sModel* model);

  // Rows do not validate names themselves (the grid does).
  BOOL ValidateName(std::string name, pm::propframework::PropertySheet* sheet) override;
  int CompareNames(const char* a, const char* b) override;
  // Stores the name and renames the activity's item of the method tree.
  BOOL SetName(std::string name) override;

  BOOL CreateObject() override = 0;
  // Refuses an activity that a diagram uses, with 14169 when report is set.
  BOOL ConfirmDelete(BOOL report) override;
  BOOL CanDelete() override;
  // Takes the item out of the method tree and deletes through app_del_activ.
  BOOL DeleteObject() override;
  int GetObjectCount() override;

 protected:
  // What SetObjectId of every row kind checks: a model, an id of the table
  // whose entry is in use, and (boxKind >= 0) of that box kind. Attaches.
  BOOL AttachIfValid(int id, int boxKind);
  // new_activ with the box kind and type byte set and the row attached;
  // the new id, -1 when there is no model or no entry.
  int NewRecord(BYTE boxKind, BYTE typeByte);
};

// The rows of the activity dictionary.
class ActivityDTWrapper : public BaseActivityDTWrapper {
 public:
  explicit ActivityDTWrapper(sModel* model);
  // A record of box kind 0, which no diagram shows yet.
  BOOL CreateObject() override;
  BOOL SetObjectId(int id) override;
};

// The subject of the property sheet of one activity-like box.
class BaseActivityPSWrapper : public XVBaseActivityWrapper,
                              public XVBaseActivityFontProp,
                              public XVBaseColorProp,
                              public XVBaseDefaultColorProp,
                              public XVBaseAllOccurancesColorProp,
                              public XVColorRoleForward<0>,
                              public XVColorRoleForward<1>,
                              public XVColorRoleForward<2>,
                              public XVGraphicalExtensionsProp {
 public:
  BaseActivityPSWrapper(XVBaseDiagramHitHandler* owner, int labelId, int box, sModel* model,
                        sDiagr* diagram);
  ~BaseActivityPSWrapper() override;

  // Repaints the box (refitting it when asked or in layout mode 2), marks
  // the model changed and repaints the window.
  void UpdateDisplay() override;

  // Another box of the page shows an activity of that name.
  virtual BOOL IsNameUsedOnPage(std::string name);
  // The first record of type byte 0 with that name (blanks and case aside).
  virtual BOOL FindActivityByName(std::string name, int& id);
  virtual int GetBoxKind();
  // The box's record carries exactly this name.
  virtual BOOL IsBoxActivityName(std::string name);
  virtual BOOL IsFEOPage();

  // Renames, or re-binds the box to the activity the name designates.
  BOOL SetName(std::string name) override;
  BOOL SetObjectId(int) override { return TRUE; }

  // --- fonts ---
  void GetFont(XVFontValue& font) override;
  BOOL SetFont(XVFontValue font) override;
  BOOL ApplyFontToDiagram() override;
  BOOL SetChangeAllOccurrences(BOOL flag) override;
  BOOL ApplyFontToModel(BOOL flag) override;

  // --- colours ---
  BOOL AttachColors(XVColor& colors) override;
  void GetDefaultCheckText(std::string& text) override;
  void GetAllOccurrencesCheckText(std::string& text) override;
  // Colour B fills the item, "TEXT" in colour A centred on it.
  void DrawSample(DRAWITEMSTRUCT* item, COLORREF a, COLORREF b, COLORREF c) override;
  void SetColorsAsDefault() override;
  void ApplyColorsToAllOccurrences() override;

  // --- box style ---
  BOOL SetStyleFlags(BYTE flags) override;
  int GetStyleFlags() override;
  BOOL SetShape(int shape) override;
  int GetShape() override;
  BOOL SetBitmap(int bitmap) override;
  int GetBitmap() override;
  BYTE GetBitmapAlignment() override;
  BOOL SetBitmapAlignment(BYTE alignment) override;

  int GetBoxIndex() const { return m_nBox; }
  sDiagr* GetDiagram() const { return m_pDiagram; }
  sPage* GetPage() const { return m_pDiagram ? m_pDiagram->page : nullptr; }
  // Null when the index is not one of the page's boxes.
  sDab* GetBox() const;
  // The next UpdateDisplay refits the box to its text.
  void SetFitToText() { m_bFitToText = 1; }

 protected:
  BOOL RoleGetColorIndex(int role, int& index) override;
  BOOL RoleSetColorIndex(int role, BYTE index) override;
  void RoleGetName(int role, std::string& name) override;
  void RoleGetLetter(int role, char& letter) override;
  COLORREF RoleGetDefaultColor(int role) override;

  // "Set as default for new %s" / "Apply to all occurrences of this %s"
  // with the kind names of those string numbers.
  static void CheckTexts(std::string& text, pm::uiresources::StringId format,
                         pm::uiresources::StringId kindName);
  // The index of the wrapper's diagram in the model's table, -1 none.
  int DiagramIndex() const;
  // The record a box's colours come from: the master of an occurrence.
  int ColorSource(int actid) const;
  // Repaints a box of the wrapper's page in its window and, in layout mode
  // 2, refits it and spreads its sides.
  void RefreshBox(int box, bool refit);

  int m_nBox = -1;
  sDiagr* m_pDiagram = nullptr;
  int m_bFitToText = 0;
  int m_bChangeAllFont = 0;
};
