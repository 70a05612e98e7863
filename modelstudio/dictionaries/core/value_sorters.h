#pragma once
// The values of a list UDP kept in the order of their kind: one small
// stateless sorter per kind (text, character, integer, real, date,
// command) that checks a value, rewrites it into its stored or display form
// and compares two values, and the sorted value list that the UDP columns,
// cells and imports fill, search and join into one stored text. Every
// operation uses the program-wide current sort kind (SetCurrentSortType).
#include <map>
#include <memory>
#include <string>
#include <vector>

// Sort kinds.
inline constexpr int kSortText = 1;
inline constexpr int kSortCharacter = 2;
inline constexpr int kSortInteger = 3;
inline constexpr int kSortReal = 4;
inline constexpr int kSortDate = 5;
inline constexpr int kSortCommand = 6;

void SetCurrentSortType(int kind);
int GetCurrentSortType();

// The items of the lists (state 3 removed, 4 a state the live count leaves
// out) are the grid cells' list value items.
#include "modelstudio/dictionaries/core/list_edit_ctrl_data.h"

class CEditCtrlDataList;

class CBaseSort {
 public:
  virtual ~CBaseSort() = default;
  // Appends the list's values to out, one line feed ahead of each once out
  // is not empty; removed values and refused display forms add nothing.
  virtual void JoinValues(const CEditCtrlDataList& list, std::string& out);
  virtual bool Accept(std::string& text) = 0;
  virtual int Compare(std::string a, std::string b) = 0;
  virtual bool FormatValue(std::string& text);
  virtual void Normalize(std::string& text);
};

class CXVStringSort : public CBaseSort {
 public:
  bool Accept(std::string& text) override;
  int Compare(std::string a, std::string b) override;
};

class CCharSort : public CXVStringSort {
 public:
  bool Accept(std::string& text) override;
  void Normalize(std::string& text) override;
};

class CNumSort : public CBaseSort {
 public:
  bool Accept(std::string& text) override;
  int Compare(std::string a, std::string b) override;
  // The international number reader: thousands separators dropped, the
  // decimal separator taken as the point; an empty text reads as 0.
  virtual bool ParseNumber(std::string text, double& value);
};

class CRealSort : public CNumSort {
 public:
  bool Accept(std::string& text) override;
  bool FormatValue(std::string& text) override;
  void Normalize(std::string& text) override;
  int precision = 2;
};

class CDateSort : public CBaseSort {
 public:
  bool Accept(std::string& text) override;
  int Compare(std::string a, std::string b) override;
};

class CSortCollection {
 public:
  CSortCollection();
  CBaseSort* GetSorter(int kind) const;

 private:
  std::map<int, std::unique_ptr<CBaseSort>> sorters_;
};

struct DataCompare {
  bool operator()(const CListEditCtrlData& a, const CListEditCtrlData& b) const;
};

class CEditCtrlDataList {
 public:
  void AddValue(const CListEditCtrlData& item);
  int CountLiveValues() const;
  CListEditCtrlData* FindValue(std::string text);
  CListEditCtrlData* FindValueById(int id);
  int CompareTexts(const std::string& a, const std::string& b) const;
  bool ValidateValue(std::string& text) const;
  void SetPrecision(int precision);
  bool FormatValue(std::string& text) const;
  void GetText(std::string& out) const;

  std::size_t entries() const { return items_.size(); }
  CListEditCtrlData& operator[](std::size_t i) { return items_.at(i); }
  const CListEditCtrlData& operator[](std::size_t i) const { return items_.at(i); }
  int ValuesAdded() const { return added_; }
  // Empties the list; its sorters (and the real sorter's precision) stay.
  void clear() { items_.clear(); }

 private:
  CBaseSort* Sorter() const;

  std::vector<CListEditCtrlData> items_;
  CSortCollection sorters_;
  int added_ = 0;
};
