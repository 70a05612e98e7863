#pragma once
// Search paths: the rows of a path table describe a chain of steps from a
// repository object through its information tables to a value. An object
// step holds an object, a list step walks the objects of an "object list"
// table, a property-list step picks a row of a "prop list" table, a
// list-of-lists step walks the lists of a "list list" table and a scalar
// step holds a text. Each step hands its current value to the next; a step
// writes its result into its own row ("Results Col").
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "repoobjects_export.h"
#include "reportdata/resulttable/resulttable.h"

class CQNObject;
class CQNBaseObject;

class REPOOBJECTS_API CSearchPathNode {
 public:
  CSearchPathNode(HRTM pathTable, HRTMROW row);
  CSearchPathNode(const CSearchPathNode&) = delete;
  CSearchPathNode& operator=(const CSearchPathNode&) = delete;
  virtual ~CSearchPathNode();

  virtual void Reset() {}
  virtual bool SetObject(CQNObject*) { return false; }
  virtual bool SetList(HRTM) { return false; }
  // Hands this step's current value to the next step.
  virtual bool PassTo(CSearchPathNode*) { return false; }
  virtual bool SetText(const char*) { return false; }
  // Moves to the next value; false (and reset) at the end.
  virtual bool Advance() {
    Reset();
    return false;
  }
  virtual bool GetValue(unsigned long& out) {
    (void)out;
    return false;
  }
  virtual CQNObject* GetCurrentObject() { return nullptr; }
  virtual bool HasValue() { return false; }
  // 1 object, 2 text, -1 none.
  virtual int GetValueKind() { return -1; }

  // Keeps the value and writes it into the step's "Results Col" cell.
  void SetResult(unsigned long value);
  unsigned long GetResult() const { return m_nResult; }
  // Feeds this step from one row of an information table.
  bool Accept(HRTM table, HRTMROW row);

  int GetItemId() const { return m_nItemId; }
  int GetItemCode() const { return m_nItemCode; }
  int GetLevel() const { return m_nLevel; }

  // The step of row n of a path table, or null (no table, a row outside it,
  // an unknown "RTM Name").
  static std::unique_ptr<CSearchPathNode> Build(HRTM pathTable, long n);

 protected:
  HRTM m_hPath = 0;
  HRTMROW m_hRow = 0;
  int m_nItemId = 0;
  int m_nItemCode = 0;
  int m_nLevel = 0;
  unsigned long m_nResult = static_cast<unsigned long>(-1);
};

class REPOOBJECTS_API CObjectSearchPathNode : public CSearchPathNode {
 public:
  CObjectSearchPathNode(HRTM pathTable, HRTMROW row);
  ~CObjectSearchPathNode() override;
  void Reset() override;
  bool SetObject(CQNObject* object) override;
  bool PassTo(CSearchPathNode* next) override;
  bool GetValue(unsigned long& out) override;
  CQNObject* GetCurrentObject() override;
  bool HasValue() override { return true; }
  int GetValueKind() override { return 1; }
  // The information table of the object (owned; Reset deletes it).
  void SetInfoTable(HRTM table);
  HRTM GetInfoTable() const { return m_hInfo; }
  bool HasRtmName() const { return m_bRtmName; }

 private:
  CQNBaseObject* m_pObject = nullptr;
  HRTM m_hInfo = 0;
  bool m_bRtmName = false;
};

class REPOOBJECTS_API CListSearchPathNode : public CSearchPathNode {
 public:
  CListSearchPathNode(HRTM pathTable, HRTMROW row, const char* tableName = "object list");
  void Reset() override;
  bool SetList(HRTM table) override;
  bool Advance() override;
  bool PassTo(CSearchPathNode* next) override;
  HRTM GetList() const { return m_hList; }
  long GetPosition() const { return m_nPosition; }

 protected:
  HRTM m_hList = 0;
  long m_nPosition = -1;
  std::string m_strTableName;
};

class REPOOBJECTS_API CPropListSearchPathNode : public CSearchPathNode {
 public:
  using CSearchPathNode::CSearchPathNode;
  void Reset() override { m_hProps = 0; }
  bool SetList(HRTM table) override;
  bool PassTo(CSearchPathNode* next) override;

 private:
  HRTM m_hProps = 0;
};

class REPOOBJECTS_API CListListSearchPathNode : public CListSearchPathNode {
 public:
  CListListSearchPathNode(HRTM pathTable, HRTMROW row)
      : CListSearchPathNode(pathTable, row, "list list") {}
  bool PassTo(CSearchPathNode* next) override;
};

class REPOOBJECTS_API CScalarSearchPathNode : public CSearchPathNode {
 public:
  using CSearchPathNode::CSearchPathNode;
  void Reset() override { m_strText.clear(); }
  bool SetText(const char* text) override;
  bool GetValue(unsigned long& out) override;
  bool HasValue() override { return true; }
  int GetValueKind() override { return 2; }
  const std::string& GetText() const { return m_strText; }

 private:
  std::string m_strText;
};

namespace pm::repocore {

// Builds the steps of every row of the path table and drives them from the
// start object: each step passes its value on to the next, list steps are
// advanced (the last one first) until every combination was walked, and the
// last step's value goes to `found` (object steps hand their object, scalar
// steps their text). An object step's information table is the object's
// GetInfoList. Answers the number of values found; -1 when a row builds no
// step. At most maxValues values are walked.
REPOOBJECTS_API long RunSearchPath(HRTM pathTable, CQNObject* start,
                                   const std::function<void(CSearchPathNode& last)>& found,
                                   long maxValues = 100000);

}  // namespace pm::repocore
