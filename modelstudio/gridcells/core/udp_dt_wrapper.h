#pragma once
// The row wrapper of the UDP dictionary grid: bound to one slot of the
// model's UDP definition table, it reads and writes the definition's name,
// definition text, type, number format, keywords and list members, and
// creates and deletes definitions. The dictionary import fills new
// definitions through it too. It never repaints.
#include <string>
#include <vector>

#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "procdata/core/model.h"

class CEditCtrlDataList;

class UDPDTWrapper : public XVBaseWrapper,
                     public XVBaseNameProp,
                     public XVBaseDefinitionProp,
                     public XVBaseObjectIdProp,
                     public XVBaseModifyObjectProp,
                     public XVBaseUDPTypesProp {
 public:
  // Label 13077 "Name:"; unbound.
  explicit UDPDTWrapper(sModel* model);
  ~UDPDTWrapper() override;

  void UpdateDisplay() override {}
  int GetWrapperKind() override { return 0; }

  // Empty while unbound.
  void GetName(std::string& name) override;
  BOOL SetName(std::string name) override;
  void GetDefinition(std::string& text) override;
  BOOL SetDefinition(std::string text) override;

  int GetObjectId() override { return m_nIndex; }
  // Binds to a slot of the table whose type is not 0; otherwise FALSE and
  // the binding stays.
  BOOL SetObjectId(int index) override;

  // A new text definition at the end of the table, no name, format or
  // keywords; the wrapper binds to it.
  BOOL CreateObject() override;
  // With values on objects and asking on: 10246 with the UDP's and the
  // model's names, Yes deletes. TRUE otherwise.
  BOOL ConfirmDelete(BOOL ask) override;
  // A model, a binding and no object with a value of the UDP.
  BOOL CanDelete() override;
  // The definition with its values, without asking.
  BOOL DeleteObject() override;
  int GetObjectCount() override;

  RWBitVec GetCategories() override;
  BOOL SetCategories(RWBitVec categories) override;
  // The type (0 unbound) and whether it may change (CanDelete).
  void GetType(BYTE& type, int& changeable) override;
  // A new type drops the member list; a list type gets an empty one.
  BOOL SetType(int type) override;
  // Decimals of real types (7, 12); bit 7 of the format stays.
  BOOL GetSettingA(int& decimals) override;
  BOOL SetSettingA(BYTE decimals) override;
  // The long-date flag of date types (6, 11).
  BOOL GetSettingB(int& longDate) override;
  BOOL SetSettingB(int longDate) override;
  // Multiple selection (bit 7); only list types other than command lists
  // take it.
  BOOL GetSettingC(int& multiple) override;
  BOOL SetSettingC(int multiple) override;
  // Every keyword slot's name, empty for a free slot.
  void GetKeywords(std::vector<std::string>& keywords) override;
  // Setting the keyword names does nothing (FALSE).
  int UdpTypesReserved() override { return 0; }
  // The members of this definition's list in value order: text, state 0,
  // member index, in use, 10259. FALSE unless bound to a list type with a
  // member list.
  long LoadValueList(CEditCtrlDataList& list) override;
  // Removes the members of deleted items (state 3) from the objects and the
  // definition, then writes new and changed items (states 1 and 2); new
  // ones are appended and take the index they were written at.
  long StoreValueList(CEditCtrlDataList& list) override;

 private:
  // Looked up each time: inserting a definition may move the table.
  sUdf* Record() const;
  void SetFormat(sUdf& udp, BYTE fmt);

  int m_nIndex = -1;
};
