#pragma once
// Names kept unique per scope: one ascending set of names per scope key,
// ordered by the owner's own name comparison.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

class CUnique {
 public:
  explicit CUnique(int defaultKey);
  virtual ~CUnique();
  CUnique(const CUnique&) = delete;
  CUnique& operator=(const CUnique&) = delete;

  // A key below 0 means the default key.
  virtual BOOL RenameName(const std::string& oldName, const std::string& newName, int key);
  virtual BOOL AddName(const std::string& name, int key);
  virtual BOOL RemoveName(const std::string& name, int key);
  // TRUE with the element's index when found; else FALSE with the index
  // where the name belongs (untouched when the key has no set).
  virtual BOOL FindName(const std::string& name, int& index, int key);
  // Whether the key's set holds the name (log time; FindName's index
  // costs a walk of the set).
  BOOL HasName(const std::string& name, int key) { return Contains(name, key) ? TRUE : FALSE; }
  // Negative, 0 or positive as a string comparison.
  virtual int CompareNames(const std::string& a, const std::string& b) = 0;

  // The greatest name of the key's set; empty when there is none.
  std::string GetLastName(int key) const;
  int GetDefaultKey() const { return m_nDefaultKey; }
  // The names of a key in order; empty when the key has no set.
  std::vector<std::string> SetOf(int key) const;

 private:
  // Orders by the owner's comparison, so a set looks names up in log time.
  struct NameLess {
    CUnique* owner;
    bool operator()(const std::string& a, const std::string& b) const {
      return owner->CompareNames(a, b) < 0;
    }
  };
  using NameSet = std::set<std::string, NameLess>;
  int KeyOf(int key) const { return key < 0 ? m_nDefaultKey : key; }
  NameSet* Set(int key, bool make);
  bool Contains(const std::string& name, int key);

  std::map<int, NameSet> m_sets;
  int m_nDefaultKey;
};
