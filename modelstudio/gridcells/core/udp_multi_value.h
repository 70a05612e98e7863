#pragma once
// The sorted display list of a list-type UDP's members: each entry keeps its
// text, the member's position in the definition's list and a selected flag.
// Entries sort by text (ignoring case first, then exactly), by integer or by
// real value; equal entries keep the definition's member order.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/rwadapters.h"
#include "platform/core/wintypes.h"

class XVBaseUdpMultiValue {
 public:
  XVBaseUdpMultiValue(std::string text, int position, int selected)
      : m_strText(std::move(text)), m_nPosition(position), m_nSelected(selected ? 1 : 0) {}
  virtual ~XVBaseUdpMultiValue();
  // Negative, 0 or positive as this entry sorts before, with or after other.
  virtual int Compare(const XVBaseUdpMultiValue& other) const = 0;

  const std::string& GetText() const { return m_strText; }
  int GetPosition() const { return m_nPosition; }
  int IsSelected() const { return m_nSelected; }
  void SetSelected(int selected) { m_nSelected = selected ? 1 : 0; }

 private:
  std::string m_strText;
  int m_nPosition;
  int m_nSelected;
};

class XVStringUdpMultiValue : public XVBaseUdpMultiValue {
 public:
  XVStringUdpMultiValue(std::string text, int position, int selected)
      : XVBaseUdpMultiValue(std::move(text), position, selected) {}
  int Compare(const XVBaseUdpMultiValue& other) const override;
};

class XVIntUdpMultiValue : public XVBaseUdpMultiValue {
 public:
  XVIntUdpMultiValue(std::string text, int position, LONG value, int selected)
      : XVBaseUdpMultiValue(std::move(text), position, selected), m_nValue(value) {}
  int Compare(const XVBaseUdpMultiValue& other) const override;
  LONG GetValue() const { return m_nValue; }

 private:
  LONG m_nValue;
};

class XVDoubleUdpMultiValue : public XVBaseUdpMultiValue {
 public:
  XVDoubleUdpMultiValue(std::string text, int position, double value, int selected)
      : XVBaseUdpMultiValue(std::move(text), position, selected), m_dValue(value) {}
  int Compare(const XVBaseUdpMultiValue& other) const override;
  double GetValue() const { return m_dValue; }

 private:
  double m_dValue;
};

// A before B when A's Compare with B is negative.
struct XVMultiUDPValueCompareLT {
  bool operator()(const XVBaseUdpMultiValue* a, const XVBaseUdpMultiValue* b) const {
    return a->Compare(*b) < 0;
  }
};

// Owns its entries.
class XVUdpMultiValueList {
 public:
  explicit XVUdpMultiValueList(std::size_t capacity = 64);
  XVUdpMultiValueList(const XVUdpMultiValueList&) = delete;
  XVUdpMultiValueList& operator=(const XVUdpMultiValueList&) = delete;
  virtual ~XVUdpMultiValueList();

  // Inserts after every entry that does not sort after it (binary search).
  void insert(std::unique_ptr<XVBaseUdpMultiValue> entry);
  // Inserts many at once with the same result as inserting them one by one
  // in the given order (a stable sort, n log n).
  void insertAll(std::vector<std::unique_ptr<XVBaseUdpMultiValue>> entries);
  std::size_t entries() const { return m_entries.size(); }
  // Checked: throws RWBoundsErr past the end.
  XVBaseUdpMultiValue* operator[](std::size_t i) const;

  // Selects the entries whose member position is one of the first `count`
  // indexes (those outside 0..entries()-1 are skipped); a count below 1 or
  // above entries() changes nothing. With `keep` the bit vector of the
  // selected positions goes to the caller (all clear when nothing was
  // selected on a non-empty list); otherwise null.
  std::unique_ptr<RWBitVec> SetSelection(short count, const short* indexes, BOOL keep);
  void ClearSelection();
  // Selects the entry at a sorted position; outside the list nothing.
  void Select(int position);
  int CountSelected() const;

 private:
  std::vector<std::unique_ptr<XVBaseUdpMultiValue>> m_entries;
};

class XVUdpMultiValueListIter {
 public:
  enum State { kNew = 0, kBefore = 1, kPositioned = 2, kEnd = 3, kDestroyed = 5 };
  explicit XVUdpMultiValueListIter(const XVUdpMultiValueList* list);
  ~XVUdpMultiValueListIter();
  void Reset();
  BOOL Next();
  XVBaseUdpMultiValue* Current() const;
  int GetState() const { return m_nState; }

 private:
  const XVUdpMultiValueList* m_pList;
  int m_nPosition = 0;
  int m_nState = kNew;
};

// Owns the member lists that list cells of a display point to.
class UDPDisplayListHolder {
 public:
  UDPDisplayListHolder() = default;
  UDPDisplayListHolder(const UDPDisplayListHolder&) = delete;
  UDPDisplayListHolder& operator=(const UDPDisplayListHolder&) = delete;
  virtual ~UDPDisplayListHolder();
  // A new empty list held here; null when it cannot be made.
  XVUdpMultiValueList* CreateList();
  void DeleteAllLists();
  std::size_t ListCount() const { return m_lists.size(); }
  // Keeps a selection bit vector that a list cell points to, for as long as
  // the lists (the cells do not free it).
  RWBitVec* AdoptSelection(std::unique_ptr<RWBitVec> bits);
  // Whether the vector is one this holder keeps.
  bool IsAdoptedSelection(const void* bits) const;

 private:
  std::vector<std::unique_ptr<XVUdpMultiValueList>> m_lists;
  std::vector<std::unique_ptr<RWBitVec>> m_selections;
};
