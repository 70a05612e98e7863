#pragma once
// The columns of a dictionary grid: one description per column, the
// defaults of a dictionary kind from the meta-data registry, and the saved
// layout (which columns are shown, in which order, how wide, and the row
// height in text lines) kept in the model's settings list under the kind's
// registered name.
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/core/udp_column_cache.h"
#include "platform/core/wintypes.h"

struct sModel;

namespace pm::dictionaries {
// The column kinds that hold the name of a dictionary's objects.
bool IsNameKind(int kind);
// The reader's buffer of one layout field; a longer field is cut to it.
inline constexpr int kLayoutFieldSize = 300;
}  // namespace pm::dictionaries

// One column. A list-type UDP column also caches the member list the UDP
// cells show (not owned).
class CXVColumnDescription : public XVUdpColumnCache {
 public:
  CXVColumnDescription(std::string title, int kind, int width, int position, int udpColumn,
                       int movable, int hidden, BYTE sortKind);
  ~CXVColumnDescription() override;

  int GetKind() const { return m_nKind; }
  void SetKind(int kind) { m_nKind = kind; }
  int GetPosition() const { return m_nPosition; }
  void SetPosition(int position) { m_nPosition = position; }
  int IsUdpColumn() const { return m_bUdpColumn; }
  void SetUdpColumn(int on) { m_bUdpColumn = on; }
  std::string GetTitle() const { return m_strTitle; }
  void SetTitle(const std::string& title) { m_strTitle = title; }
  int IsMovable() const { return m_bMovable; }
  void SetMovable(int on) { m_bMovable = on; }
  int IsHidden() const { return m_bHidden; }
  void SetHidden(int on) { m_bHidden = on; }
  // -1: none stored (the grid's default width applies).
  int GetWidth() const { return m_nWidth; }
  void SetWidth(int width) { m_nWidth = width; }
  BYTE GetSortKind() const { return m_nSortKind; }
  void SetSortKind(BYTE kind) { m_nSortKind = kind; }

  XVUdpMultiValueList* GetCachedList() override { return m_pCachedList; }
  void SetCachedList(XVUdpMultiValueList* list) override { m_pCachedList = list; }

 private:
  int m_nKind;
  int m_nPosition;
  int m_bUdpColumn;
  std::string m_strTitle;
  int m_bMovable;
  int m_bHidden;
  int m_nWidth;
  BYTE m_nSortKind;
  XVUdpMultiValueList* m_pCachedList = nullptr;
};

// The ordered descriptions of one dictionary, with a position for walking
// them. The layout is read from and written to the model the dictionary
// edits (null: the defaults, and nothing is saved).
class CXVColumnDescIter {
 public:
  CXVColumnDescIter(int dictionaryKind, sModel* model);
  ~CXVColumnDescIter();
  CXVColumnDescIter(const CXVColumnDescIter&) = delete;
  CXVColumnDescIter& operator=(const CXVColumnDescIter&) = delete;

  void Reset() { m_nPosition = -1; }
  BOOL Next();
  CXVColumnDescription* GetCurrent() const;
  // Both counted from 1.
  BOOL Move(int from, int to);
  int GetRowHeight() const { return m_nRowHeight; }
  void SetRowHeight(int lines) {
    if (lines >= 1) m_nRowHeight = lines;
  }
  std::string GetKindName() const;
  int GetDictionaryKind() const { return m_nDictionaryKind; }
  sModel* GetModel() const { return m_pModel; }
  void Append(std::unique_ptr<CXVColumnDescription> description);
  // The same descriptions in the given order (not deleted); any left out
  // follow in their old order, and pointers not in the set are ignored.
  void Reorder(const std::vector<CXVColumnDescription*>& order);
  void LoadDefaults();
  void LoadLayout();
  BOOL SaveLayout();
  // The value SaveLayout stores.
  std::string LayoutText() const;

  int GetCount() const { return static_cast<int>(m_list.size()); }
  // Counted from 0; null outside the list.
  CXVColumnDescription* At(int index) const;

 private:
  std::vector<std::unique_ptr<CXVColumnDescription>> m_list;
  int m_nPosition = -1;
  int m_nDictionaryKind;
  int m_nRowHeight = 1;
  sModel* m_pModel;
};
