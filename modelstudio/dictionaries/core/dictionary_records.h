#pragma once
// The row record of a dictionary grid, the choice values a row carries as
// code and text (junction type, status, exchange flag, importance), and the
// record of all of one row's values as texts that import and export carry.
#include <map>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "uiresources/string_ids.h"

// The record of one grid row.
class CDictionaryRecord {
 public:
  // 0 the empty row at the end, 1 stored and unchanged, 2 stored and
  // changed, 3 deleted in the grid, 4 new with data, 5 deletion applied.
  enum State {
    kEmpty = 0,
    kStored = 1,
    kChanged = 2,
    kDeleted = 3,
    kNew = 4,
    kDeletionApplied = 5
  };

  CDictionaryRecord(int state, long id, int editable)
      : m_nState(state), m_nId(id), m_bEditable(editable) {}
  virtual ~CDictionaryRecord();

  int GetState() const { return m_nState; }
  void SetState(int state) { m_nState = state; }
  long GetId() const { return m_nId; }
  // A new row takes the id of the object Save created for it.
  void SetId(long id) { m_nId = id; }
  int IsEditable() const { return m_bEditable; }
  void SetEditable(int editable) { m_bEditable = editable; }
  BYTE GetCellsLoaded() const { return m_bCellsLoaded; }
  void SetCellsLoaded(BYTE loaded) { m_bCellsLoaded = loaded; }
  bool IsEqual(const CDictionaryRecord& o) const { return m_nId == o.m_nId; }
  bool IsLess(const CDictionaryRecord& o) const { return m_nId < o.m_nId; }
  bool IsGreater(const CDictionaryRecord& o) const { return m_nId > o.m_nId; }

 private:
  int m_nState;
  long m_nId;
  int m_bEditable;
  BYTE m_bCellsLoaded = 0;
};

// A value of a coded choice list: the list's identifier (1 junction types,
// 2 status, 3 importance, 4 yes and no), the code and its text.
class CCustomStrings {
 public:
  virtual void Reset() = 0;
  // Takes code and label when the code has a label in the list.
  virtual CCustomStrings& SetFromCode(const long& code);
  // Takes the label's code and the text when the text is one of the labels.
  virtual CCustomStrings& SetFromText(const std::string& text);

  int GetListId() const { return m_nListId; }
  long GetCode() const { return m_nCode; }
  const std::string& GetText() const { return m_strText; }
  // Copies list, code and text.
  void CopyValue(const CCustomStrings& other);

 protected:
  CCustomStrings() = default;
  CCustomStrings(const CCustomStrings&) = default;
  CCustomStrings& operator=(const CCustomStrings&) = default;
  ~CCustomStrings() = default;
  void SetDefault(int listId, long code, pm::uiresources::StringId textId);

  int m_nListId = 0;
  long m_nCode = 0;
  std::string m_strText;
};

class CJunctionString : public CCustomStrings {
 public:
  CJunctionString() { Reset(); }
  // "Asynchronous AND", code 5.
  void Reset() override;
};

class CArdelOnlyString : public CCustomStrings {
 public:
  CArdelOnlyString() { Reset(); }
  // "No", code 0.
  void Reset() override;
};

class CImportanceString : public CCustomStrings {
 public:
  CImportanceString() { Reset(); }
  // "Low", code 0.
  void Reset() override;
};

// A status: 0 working, 1 draft, 2 recommended, 3 publication, 4 the user's
// own text, -1 unknown.
class CStatusString : public CCustomStrings {
 public:
  CStatusString() { Reset(); }
  // "UNKNOWN", code 4.
  void Reset() override;
  // A label (case and blanks ignored) gives its code with the trimmed text;
  // any other text gives code 4 (blanks alone are kept as typed); an empty
  // text changes nothing.
  CCustomStrings& SetFromText(const std::string& text) override;
};

// Every value of one dictionary row as text.
class CAllInOneData {
 public:
  CAllInOneData();
  CAllInOneData(const CAllInOneData& other);
  CAllInOneData& operator=(const CAllInOneData& other);
  virtual ~CAllInOneData();

  void Reset();

  std::string m_strName;
  std::string m_strDefinition;
  std::string m_strAuthor;
  std::string m_strSource;
  std::string m_strUowObjects;
  std::string m_strUowFacts;
  std::string m_strUowDescription;
  std::string m_strUowConstraints;
  CStatusString m_Status;
  std::string m_strNote;
  std::string m_strUdpDataType;
  std::string m_strSettings;
  std::string m_strEntity;
  std::string m_strRoleGroup;
  std::string m_strAssociations;
  std::vector<std::string> m_Values;
  std::vector<std::string> m_SecondList;
  int m_nUpdateExisting = 0;
  CJunctionString m_JunctionType;
  CArdelOnlyString m_ExchangeFlag;
  CImportanceString m_Importance;
  std::string m_strKind12;
  std::string m_strKeyword;
  std::map<std::string, std::string> m_UdpValues;
};
