#pragma once
// The wrappers of data boxes: DFD data stores and external references and
// IDEF3 referents, each naming an arrow (referent kind 2), an entity (3) or
// itself (4). Several boxes may be occurrences of one master record, which
// holds the number. Dictionary rows and property sheets.
#include <memory>
#include <string>

#include "modelstudio/propframework/core/activity_wrappers.h"
#include "modelstudio/propframework/core/diagram_window.h"
#include "modelstudio/propframework/core/name_lists.h"

// ---- dictionary rows ----------------------------------------------------------

class DataBoxActivityDTWrapper : public BaseActivityDTWrapper, public XVBaseReferentProp {
 public:
  explicit DataBoxActivityDTWrapper(sModel* model);
  // By referent kind: the arrow's name, the entity's, or the record's own.
  void GetName(std::string& name) override;
  // A referent of an arrow or an entity shows that one's name: the same
  // name stores nothing, another one gives the record a name of its own.
  BOOL SetName(std::string name) override;
  void GetReferentKind(int& kind) override;
  // Both keep the borrowed name in step: a record of an arrow or entity
  // points at that one's name, any other owns its own.
  BOOL SetReferentKind(int kind) override;
  BOOL HasArrows() override;
  BOOL HasEntities() override;
  int GetReferencedId() override;
  BOOL SetReferencedId(int id) override;
};

class DataBoxReferenceDTWrapper : public DataBoxActivityDTWrapper, public XVBaseRfrnceNmbrProp {
 public:
  using DataBoxActivityDTWrapper::DataBoxActivityDTWrapper;
  // The number of the master (the record itself when it is one).
  void GetReferenceNumber(int& number) override;
  BOOL SetReferenceNumber(int number) override;
  BOOL IsNumberAvailable(int number) override;

 protected:
  sActiv* Master();
  // Stores through the base, then raises the model's next number of the
  // family past the number read back.
  BOOL SetNumberAndNext(int number, int sModel::*next);
};

class DataStoreActivityDTWrapper : public DataBoxReferenceDTWrapper {
 public:
  using DataBoxReferenceDTWrapper::DataBoxReferenceDTWrapper;
  // Box kind 4, referent kind 4, no number.
  BOOL CreateObject() override;
  BOOL SetObjectId(int id) override;
  BOOL SetReferenceNumber(int number) override;
  void FindNextFreeNumber(int& number) override;
};

class ExtReferentActivityDTWrapper : public DataBoxReferenceDTWrapper {
 public:
  using DataBoxReferenceDTWrapper::DataBoxReferenceDTWrapper;
  // Box kind 5, referent kind 4, the model's next external number.
  BOOL CreateObject() override;
  BOOL SetObjectId(int id) override;
  BOOL SetReferenceNumber(int number) override;
  void FindNextFreeNumber(int& number) override;
};

class ReferentActivityDTWrapper : public DataBoxActivityDTWrapper {
 public:
  using DataBoxActivityDTWrapper::DataBoxActivityDTWrapper;
  // Box kind 6, referent kind 4, no number.
  BOOL CreateObject() override;
  BOOL SetObjectId(int id) override;
};

// ---- property sheets ------------------------------------------------------------

// Where the data box of a sheet sits.
inline constexpr int kDataBoxOnBox = 0;
inline constexpr int kDataBoxOnHSeg = 1;
inline constexpr int kDataBoxOnVSeg = 2;

class DataBoxPSWrapper : public BaseActivityPSWrapper,
                         public XVBaseNameListProp,
                         public XVBaseReferentProp {
 public:
  // bindId -1 binds the box activity; placeIndex is the box or segment.
  DataBoxPSWrapper(XVBaseDiagramHitHandler* owner, int box, sModel* model, sDiagr* diagram,
                   pm::propframework::DiagramWindow* window, int labelId, int placeKind,
                   int boxActivity, int bindId, int placeIndex);
  ~DataBoxPSWrapper() override;

  // Same box kind, referent kind 2 to 4, the name exactly.
  BOOL FindActivityByName(std::string name, int& id) override;
  void GetName(std::string& name) override;
  // Only an empty name is refused (14395).
  BOOL ValidateName(std::string name, pm::propframework::PropertySheet* sheet) override;
  BOOL CanHoldUdpValues() override { return m_bValid; }
  // Finds or makes the data box the name designates and puts it on the box.
  BOOL SetName(std::string name) override;

  // While no data box is bound the texts read empty.
  void GetDefinition(std::string& text) override;
  void GetNote(std::string& text) override;
  void GetSource(std::string& text) override;
  void GetAuthor(std::string& text) override;
  void GetFacts(std::string& text) override;
  void GetObjects(std::string& text) override;
  void GetConstraints(std::string& text) override;
  void GetDescription(std::string& text) override;
  int GetStatusKind() override;
  int GetStatusIndex() override;
  void GetStatusText(std::string& text) override;
  BOOL WasObjectCreated() override { return m_bNewNumber; }

  XVBaseNameListIter* GetNameList() override = 0;
  BOOL AcceptListName(std::string name, int tag) override;

  void GetReferentKind(int& kind) override { kind = m_nReferentKind; }
  BOOL SetReferentKind(int kind) override;
  BOOL HasArrows() override;
  BOOL HasEntities() override;

  BOOL IsBound() const { return m_bBound; }
  BOOL IsValid() const { return m_bValid; }

 protected:
  BOOL RoleGetColorIndex(int role, int& index) override;
  // Binds the record and then its master when it is an occurrence.
  void BindWithMaster(int id);
  // By referent kind: entities (3), the wrapper's own list (4), else arrows.
  XVBaseNameListIter* PickList(XVBaseNameListIter* own);
  sActiv* Master();

  BOOL m_bValid = 1;
  int m_nBoxActivity = -1;
  BOOL m_bNewNumber = 0;
  int m_nArrow = -1;
  int m_nEntity = -1;
  int m_nReferentKind = 4;
  int m_nLastTag = 0;
  BOOL m_bBound = 0;
  int m_nPlaceKind = kDataBoxOnBox;
  int m_nPlaceIndex = -1;
  pm::propframework::DiagramWindow* m_pWindow = nullptr;
  std::unique_ptr<XVBaseNameListIter> m_pArrowNames;
  std::unique_ptr<XVBaseNameListIter> m_pEntityNames;
};

class DataBoxReferencePSWrapper : public DataBoxPSWrapper, public XVBaseRfrnceNmbrProp {
 public:
  using DataBoxPSWrapper::DataBoxPSWrapper;
  void GetReferenceNumber(int& number) override;
  BOOL SetReferenceNumber(int number) override;
  // Refuses silently a number another master of the family carries, and
  // with 14215 a number below 1.
  BOOL IsNumberAvailable(int number) override;
  void FindNextFreeNumber(int& number) override;
};

class DataStorePSWrapper : public DataBoxReferencePSWrapper {
 public:
  DataStorePSWrapper(XVBaseDiagramHitHandler* owner, int box, sModel* model, sDiagr* diagram,
                     pm::propframework::DiagramWindow* window, int placeKind, int boxActivity,
                     int bindId, int placeIndex);
  XVBaseNameListIter* GetNameList() override { return PickList(&m_names); }
  void GetDefaultCheckText(std::string& text) override;
  void GetAllOccurrencesCheckText(std::string& text) override;

 private:
  XVDataStoreListIter m_names;
};

class ExtRfrntPSWrapper : public DataBoxReferencePSWrapper {
 public:
  ExtRfrntPSWrapper(XVBaseDiagramHitHandler* owner, int box, sModel* model, sDiagr* diagram,
                    pm::propframework::DiagramWindow* window, int placeKind, int boxActivity,
                    int bindId, int placeIndex);
  XVBaseNameListIter* GetNameList() override { return PickList(&m_names); }
  void GetDefaultCheckText(std::string& text) override;
  void GetAllOccurrencesCheckText(std::string& text) override;

 private:
  XVExtReferentListIter m_names;
};

class RfrntPSWrapper : public DataBoxPSWrapper {
 public:
  RfrntPSWrapper(XVBaseDiagramHitHandler* owner, int box, sModel* model, sDiagr* diagram,
                 pm::propframework::DiagramWindow* window, int placeKind, int boxActivity,
                 int bindId, int placeIndex);
  XVBaseNameListIter* GetNameList() override { return PickList(&m_names); }
  void GetDefaultCheckText(std::string& text) override;
  void GetAllOccurrencesCheckText(std::string& text) override;

 private:
  XVReferentListIter m_names;
};
