#pragma once
// The property interfaces of model objects: names, texts, status and dates,
// unit-of-work texts, dictionary-row operations, user-defined-property
// types, roles and resources, data boxes and junctions.
//
// A client reaches an interface by a checked cross cast of the object's
// wrapper (XVBaseWrapper) to the interface class; null means the wrapper's
// class does not derive from it. The interfaces hold no data (the flag
// interface keeps its label) and declare their operations in a fixed order.
//
// Conventions: an output text is emptied and then filled; a setter answers
// 1 when it stored the value and 0 when the object no longer exists or the
// value is refused; index getters answer -1 for none.
#include <string>
#include <vector>

#include "modelstudio/propframework/core/property_sheet.h"
#include "platform/core/rwadapters.h"
#include "platform/core/wintypes.h"

class XVBaseNameListIter;
class XVBaseObjectUdpIter;
class XVBaseUdpEventHandler;
class CRDBitmapList;
class CRDAssociation;
class CEditCtrlDataList;

// The name of any named object.
class XVBaseNameProp {
 public:
  virtual void GetName(std::string& name) = 0;
  // Checks a new name before it is stored; a refusal is reported by the
  // implementation. Accepts by default.
  virtual BOOL ValidateName(std::string name, pm::propframework::PropertySheet* sheet);
  // 0 when the two names are the same name: case does not count, and a
  // missing text orders before every other (and equals an empty one).
  virtual int CompareNames(const char* a, const char* b);
  // The same with case significant.
  virtual int CompareNamesExact(const char* a, const char* b);
  virtual BOOL CanHoldUdpValues();
  virtual BOOL SetName(std::string name) = 0;
  virtual BOOL IsNameEditable();
  virtual ~XVBaseNameProp();
};

// The name of an arrow, which a rename may carry to all its nets.
class XVBaseArrowNameProp : public XVBaseNameProp {
 public:
  virtual BOOL SetArrowName(std::string name, BOOL renameAll) = 0;
  // 0: the page disables its rename-all check box.
  virtual int GetRenameScope() = 0;
  virtual BOOL ValidateArrowName(std::string name, int& mode,
                                 pm::propframework::PropertySheet* sheet) = 0;
};

// The name and settings of a node tree.
class XVBaseNodeNameProp : public XVBaseNameProp {
 public:
  virtual int GetSelectedRoot() = 0;
  virtual void GetModelText(std::string& text) = 0;
  virtual void GetDefaultText(std::string& text) = 0;
  virtual int GetLevelCount() = 0;
  virtual void SetLevelCount(int levels) = 0;
  virtual BOOL ValidateLevelCount(int levels) = 0;
  virtual void SetRootValue(int root) = 0;
};

// The list of names offered beside a name field.
class XVBaseNameListProp {
 public:
  // Null when there is no list.
  virtual XVBaseNameListIter* GetNameList() = 0;
  // The name picked from the list and its item's tag (the object's index).
  virtual BOOL AcceptListName(std::string name, int tag) = 0;
  virtual ~XVBaseNameListProp();
};

// The single-text interfaces.
class XVBaseDefinitionProp {
 public:
  virtual void GetDefinition(std::string& text) = 0;
  virtual BOOL SetDefinition(std::string text) = 0;
  virtual ~XVBaseDefinitionProp();
};

class XVBaseNoteProp {
 public:
  virtual void GetNote(std::string& text) = 0;
  virtual BOOL SetNote(std::string text) = 0;
  virtual ~XVBaseNoteProp();
};

class XVBaseSourceProp {
 public:
  virtual void GetSource(std::string& text) = 0;
  virtual BOOL SetSource(std::string text) = 0;
  virtual ~XVBaseSourceProp();
};

class XVBaseDiagramTextProp {
 public:
  virtual void GetDiagramText(std::string& text) = 0;
  virtual BOOL SetDiagramText(std::string text) = 0;
  virtual ~XVBaseDiagramTextProp();
};

class XVDiagramCNumberProp {
 public:
  virtual void GetCNumber(std::string& text) = 0;
  virtual BOOL SetCNumber(std::string text) = 0;
  virtual ~XVDiagramCNumberProp();
};

class XVDiagramPageNumProp {
 public:
  virtual void GetPageNumber(std::string& text) = 0;
  virtual BOOL SetPageNumber(std::string text) = 0;
  virtual ~XVDiagramPageNumProp();
};

class XVDiagramUsedAtProp {
 public:
  virtual void GetUsedAt(std::string& text) = 0;
  virtual BOOL SetUsedAt(std::string text) = 0;
  virtual ~XVDiagramUsedAtProp();
};

class XVDiagramNodeNumProp {
 public:
  virtual void GetNodeNumber(std::string& text) = 0;
  virtual BOOL SetNodeNumber(std::string text) = 0;
  virtual BOOL IsNodeNumberShown() = 0;
  virtual BOOL IsNodeNumberEditable();
  virtual ~XVDiagramNodeNumProp();
};

class XVDiagramScenarioProp {
 public:
  virtual void GetScenario(std::string& text) = 0;
  virtual BOOL SetScenario(std::string text) = 0;
  virtual BOOL IsScenario() = 0;
  virtual ~XVDiagramScenarioProp();
};

class XVBaseAuthorProp {
 public:
  virtual void GetAuthor(std::string& text) = 0;
  virtual BOOL SetAuthor(std::string text) = 0;
  virtual BOOL IsAuthorEditable();
  virtual ~XVBaseAuthorProp();
};

// A status: one of the standard statuses or a free text.
class XVBaseStatusProp {
 public:
  // 0 no status, 1 a standard status, 2 a free text.
  virtual int GetStatusKind() = 0;
  // 0 WORKING, 1 DRAFT, 2 RECOMMENDED, 3 PUBLICATION, 4 a free text; -1 none.
  virtual int GetStatusIndex() = 0;
  virtual void GetStatusText(std::string& text) = 0;
  // Mode 1 stores the standard status of the index, mode 2 the text; any
  // other mode stores nothing and answers 0.
  virtual BOOL SetStatus(int mode, int index, std::string text) = 0;
  virtual ~XVBaseStatusProp();
};

// The dates of an object, edited as texts in the short date format.
class XVBaseDateProp {
 public:
  // The date input picture of the settings' short date format.
  virtual void GetDateFormat(std::string& format);
  // An empty text is valid; any other must parse to a real calendar date.
  virtual BOOL IsValidDate(std::string text);
  virtual void GetCreationDate(std::string& text) = 0;
  virtual BOOL SetCreationDate(std::string text) = 0;
  virtual void GetRevisionDate(std::string& text) = 0;
  virtual BOOL SetRevisionDate(std::string text) = 0;
  // Read only.
  virtual void GetSystemDate(std::string& text) = 0;
  virtual ~XVBaseDateProp();
};

// The four unit-of-work texts.
class XVBaseUOWProp {
 public:
  virtual void GetFacts(std::string& text) = 0;
  virtual BOOL SetFacts(std::string text) = 0;
  virtual void GetObjects(std::string& text) = 0;
  virtual BOOL SetObjects(std::string text) = 0;
  virtual void GetConstraints(std::string& text) = 0;
  virtual BOOL SetConstraints(std::string text) = 0;
  virtual void GetDescription(std::string& text) = 0;
  virtual BOOL SetDescription(std::string text) = 0;
  virtual ~XVBaseUOWProp();
};

class XVBaseUdpListProp {
 public:
  // The object's user-defined-property iterator, set to the object.
  virtual XVBaseObjectUdpIter* GetUdpIter() = 0;
  virtual BOOL WasObjectCreated() = 0;
  // What the UDP value dialog's Filter and Dictionary buttons call; null
  // when the object kind has none.
  virtual XVBaseUdpEventHandler* GetUdpEventHandler() = 0;
  virtual ~XVBaseUdpListProp();
};

class XVBaseObjectIdProp {
 public:
  virtual int GetObjectId() = 0;
  // Points the wrapper at another object of its kind; 0 when there is none.
  virtual BOOL SetObjectId(int id) = 0;
  virtual ~XVBaseObjectIdProp();
};

// The operations of a dictionary grid on its rows.
class XVBaseModifyObjectProp {
 public:
  virtual BOOL CreateObject() = 0;
  virtual BOOL ConfirmDelete(BOOL report) = 0;
  virtual BOOL CanDelete() = 0;
  virtual BOOL DeleteObject() = 0;
  virtual int GetObjectCount() = 0;
  virtual ~XVBaseModifyObjectProp();
};

class XVBaseReadWriteProp {
 public:
  virtual BOOL IsReadOnly() = 0;
  virtual ~XVBaseReadWriteProp();
};

// A yes/no flag with a label, which the deriving wrapper sets.
class XVBaseTorFFlagProp {
 public:
  virtual BOOL GetFlag() = 0;
  virtual BOOL SetFlag(BOOL flag) = 0;
  // 1: the flag is forced on and locked.
  virtual BOOL IsFlagForced() = 0;
  // A copy, so that the caller owns it.
  virtual std::string GetLabel();
  virtual void SetLabel(const std::string label);
  virtual ~XVBaseTorFFlagProp();

 private:
  std::string m_strLabel;
};

class XVBaseAttEntityListProp {
 public:
  virtual int GetEntityIndex() = 0;
  virtual BOOL SetEntityIndex(int entity) = 0;
  virtual void GetEntityDisplayName(std::string& name) = 0;
  virtual ~XVBaseAttEntityListProp();
};

// The definition of a user-defined property.
class XVBaseUDPTypesProp {
 public:
  virtual RWBitVec GetCategories() = 0;
  virtual BOOL SetCategories(RWBitVec categories) = 0;
  virtual void GetType(BYTE& type, int& kind) = 0;
  virtual BOOL SetType(int type) = 0;
  virtual BOOL GetSettingA(int& value) = 0;
  virtual BOOL SetSettingA(BYTE value) = 0;
  virtual BOOL GetSettingB(int& value) = 0;
  virtual BOOL SetSettingB(int value) = 0;
  virtual BOOL GetSettingC(int& value) = 0;
  virtual BOOL SetSettingC(int value) = 0;
  // Every keyword of the model, an empty entry where one is missing.
  virtual void GetKeywords(std::vector<std::string>& keywords) = 0;
  // Answers 0 in every implementation; nothing relies on it.
  virtual int UdpTypesReserved() = 0;
  // The definition's members as the sorted value list of the dictionary
  // editors holds them, and the edited list written back.
  virtual long LoadValueList(CEditCtrlDataList& list) = 0;
  virtual long StoreValueList(CEditCtrlDataList& list) = 0;
  virtual ~XVBaseUDPTypesProp();
};

// The roles assigned to an object (association indexes).
class XVObjectRoleListProp {
 public:
  virtual void GetRoleList(std::vector<int>& roles) = 0;
  virtual BOOL SetRoleList(std::vector<int> roles) = 0;
};

class XVBaseImportanceProp {
 public:
  virtual int GetImportance() = 0;
  virtual BOOL SetImportance(int importance) = 0;
};

class XVBaseShapeProp {
 public:
  virtual int GetShape() = 0;
  virtual BOOL SetShape(int shape) = 0;
  virtual ~XVBaseShapeProp();
};

class XVBaseBitmapImageProp {
 public:
  // Null when the model has no role dictionary.
  virtual CRDBitmapList* GetBitmapList() = 0;
  virtual int GetBitmapIndex() = 0;
  // Refuses a negative index.
  virtual BOOL SetBitmapIndex(int index) = 0;
};

// The role groups of a role.
class XVBaseRoleTypeProp {
 public:
  // No effect in every implementation; nothing relies on it.
  virtual void RoleTypeReserved1(int role, int value) = 0;
  virtual void GetRoleTypeList(int role, std::vector<int>& roleTypes) = 0;
  // Answers 1 in every implementation; nothing relies on it.
  virtual int RoleTypeReserved2(int role, int value) = 0;
  virtual long SetRoleTypes(int role, std::vector<int> roleTypes) = 0;
};

class XVBaseResourceProp {
 public:
  virtual ~XVBaseResourceProp();
  // A value the wrapper keeps and does not interpret (-1 at construction).
  virtual int GetResourceValue() = 0;
  virtual void SetResourceValue(int value) = 0;
  virtual void GetRoleAssociations(int resource, std::vector<CRDAssociation>& associations) = 0;
  virtual long SetRoleAssociations(int resource, std::vector<CRDAssociation> associations) = 0;
};

class XVRoleProp {
 public:
  virtual ~XVRoleProp();
  // Creates a role of that name, answers its index and associates it with
  // the role group, without a resource.
  virtual BOOL AddRoleAssociation(int roleGroup, std::string name, int& roleIndex) = 0;
};

class XVBaseJunctionTypeProp {
 public:
  virtual void GetJunctionType(int& type) = 0;
  virtual BOOL SetJunctionType(int type) = 0;
  virtual ~XVBaseJunctionTypeProp();
};

// The referent behind a data box: 2 arrow, 3 entity, 4 other.
class XVBaseReferentProp {
 public:
  virtual void GetReferentKind(int& kind) = 0;
  virtual BOOL SetReferentKind(int kind) = 0;
  virtual BOOL HasArrows() = 0;
  virtual BOOL HasEntities() = 0;
  virtual int GetReferencedId();
  virtual BOOL SetReferencedId(int id);
  virtual ~XVBaseReferentProp();
};

class XVBaseRfrnceNmbrProp {
 public:
  virtual void GetReferenceNumber(int& number) = 0;
  virtual BOOL SetReferenceNumber(int number) = 0;
  virtual void FindNextFreeNumber(int& number) = 0;
  virtual BOOL IsNumberAvailable(int number) = 0;
  virtual ~XVBaseRfrnceNmbrProp();
};
