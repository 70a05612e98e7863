#pragma once
// The storage of the delimited-text import and export started from the main
// frame: it reaches the current model directly. Export walks every object of
// one dictionary kind and fills one record per object; import turns one
// record into a new object, or into an update of the object of the same
// name, with its texts, UDP definition settings, role groups, resource
// associations and UDP values. It goes only through the property
// interfaces of the kind's dictionary wrapper, so one algorithm serves all
// thirteen kinds.
#include <string>
#include <vector>

#include "modelstudio/exchange/core/kind_bindings.h"
#include "modelstudio/exchange/core/record_storage.h"
#include "modelstudio/propframework/core/property_interfaces.h"

class CCommitStorage : public CStorage {
 public:
  // -1 for the main frame's commands, until Prepare binds a kind.
  explicit CCommitStorage(int kind = -1);
  ~CCommitStorage() override;
  CCommitStorage(const CCommitStorage&) = delete;
  CCommitStorage& operator=(const CCommitStorage&) = delete;

  BOOL GetNextRecord(CAllInOneData& record) override;
  // FALSE, with the object it made deleted again, when the name is empty,
  // exists and overriding is off, got no valid id, or the attribute's entity
  // is unknown; FALSE without any change when the kind's wrapper cannot
  // create or find objects, or there is no index.
  BOOL CommitRecord(CAllInOneData& record) override;
  void Reset() override;
  // Switches wrapper, iterator and index, in that order, and reads the
  // wrapper's interfaces; the same kind keeps them with the names added.
  void Prepare(int kind) override;
  // Nothing for a kind without UDP values.
  void GetUdpColumnNames(std::vector<std::string>& names) override;
  // The current model, where the records go.
  const sModel* TargetModel() const override;
  std::string CommitRefusal() const override { return m_refusal; }
  bool CommitUpdated() const override { return m_updated; }
  long CommittedObject() const override { return m_committed; }

  int GetKind() const { return m_nKind; }

 private:
  void CacheInterfaces();
  void ExportProperty(int code, CAllInOneData& record);
  // The name rules set the commit flag; the others leave it.
  void CommitProperty(int code, CAllInOneData& record, bool& committed);
  void CommitName(CAllInOneData& record, bool& committed);
  void CommitAttributeName(CAllInOneData& record, bool& committed);
  void CommitValues(const CAllInOneData& record);
  void CommitKeywords(const CAllInOneData& record);
  void CommitRoleGroups(const CAllInOneData& record);
  void CommitAssociations(const CAllInOneData& record);
  // The UDP data type's display code: the type, raised by 6 for a
  // multiple-selection list; 0 without the interface.
  int DisplayTypeCode();

  int m_nKind;
  std::string m_refusal;   // why the last record was not committed
  bool m_updated = false;  // the last record went into an existing object
  long m_committed = -1;   // the object it went into (-1: none)
  CIterator m_iterator;
  CWrapper m_wrapper;
  CIndexes m_indexes;

  XVBaseNameProp* m_pName = nullptr;
  XVBaseUOWProp* m_pUow = nullptr;
  XVBaseNoteProp* m_pNote = nullptr;
  XVBaseDefinitionProp* m_pDefinition = nullptr;
  XVBaseAuthorProp* m_pAuthor = nullptr;
  XVBaseStatusProp* m_pStatus = nullptr;
  XVBaseJunctionTypeProp* m_pJunctionType = nullptr;
  XVBaseSourceProp* m_pSource = nullptr;
  XVBaseModifyObjectProp* m_pModify = nullptr;
  XVBaseObjectIdProp* m_pObjectId = nullptr;
  XVBaseAttEntityListProp* m_pAttEntity = nullptr;
  XVBaseUDPTypesProp* m_pUdpTypes = nullptr;
  XVBaseUdpListProp* m_pUdpList = nullptr;
  XVBaseRoleTypeProp* m_pRoleType = nullptr;
  XVBaseResourceProp* m_pResource = nullptr;
  XVBaseTorFFlagProp* m_pFlag = nullptr;
  XVBaseImportanceProp* m_pImportance = nullptr;
};

namespace pm::exchange {
// Whether a delimited file's text is a value of the model's UDP `name` as
// the import stores it: a whole number of the integer range, a finite real
// number (the decimal point and, between groups of three digits, the
// thousands separator of the settings), one character, a date the short
// date reading takes; for a list, members as the list shows them, one per
// line (one line only for a single choice). Texts, paragraphs, commands and
// a UDP the model does not have take any text.
bool IsUdpValueText(const sModel* model, const std::string& name, const std::string& text);
// Whether every line of a UDP definition's keywords is a keyword of the
// model (any text without a model).
bool IsKeywordText(const sModel* model, const std::string& text);
}  // namespace pm::exchange
