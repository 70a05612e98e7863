/*
 * Keeps one ascending set of names for each scope key and adds, finds, removes and renames names
 * in it. Order and equality both come from the owner's CompareNames, so two names that compare as
 * 0 are the same name. The constructor and AddName create sets; the other operations treat a key
 * without one as empty.
 */
#include "modelstudio/dictionaries/core/name_uniqueness.h"

#include <iterator>

// Making an empty set compares nothing, which matters because CompareNames is still pure virtual
// during construction.
CUnique::CUnique(int defaultKey) : m_nDefaultKey(defaultKey) { Set(defaultKey, true); }

CUnique::~CUnique() = default;

CUnique::NameSet* CUnique::Set(int key, bool make) {
  const int k = KeyOf(key);
  auto it = m_sets.find(k);
  if (it == m_sets.end()) {
    if (!make) return nullptr;
    it = m_sets.emplace(k, NameSet(NameLess{this})).first;
  }
  return &it->second;
}

bool CUnique::Contains(const std::string& name, int key) {
  const NameSet* set = Set(key, false);
  if (!set) return false;
  const auto it = set->lower_bound(name);
  // lower_bound gives the first name not less than the one sought, so equality needs its own test.
  return it != set->end() && CompareNames(name, *it) == 0;
}

BOOL CUnique::FindName(const std::string& name, int& index, int key) {
  const NameSet* set = Set(key, false);
  if (!set) return FALSE;
  const auto it = set->lower_bound(name);
  index = static_cast<int>(std::distance(set->begin(), it));
  return it != set->end() && CompareNames(name, *it) == 0 ? TRUE : FALSE;
}

BOOL CUnique::AddName(const std::string& name, int key) {
  // One lookup, and none at all for a name past the greatest: a dictionary
  // registers its names in their order.
  NameSet& set = *Set(key, true);
  // An insert with a hint does not report whether it added anything, so the size tells.
  const std::size_t before = set.size();
  set.insert(set.end(), name);
  return set.size() != before ? TRUE : FALSE;
}

BOOL CUnique::RemoveName(const std::string& name, int key) {
  NameSet* set = Set(key, false);
  if (!set) return FALSE;
  const auto it = set->lower_bound(name);
  if (it == set->end() || CompareNames(name, *it) != 0) return FALSE;
  set->erase(it);
  return TRUE;
}

BOOL CUnique::RenameName(const std::string& oldName, const std::string& newName, int key) {
  // A new name that compares equal to the old one is refused too, as the old one is still in the
  // set.
  if (!Contains(oldName, key) || Contains(newName, key)) return FALSE;
  RemoveName(oldName, key);
  return AddName(newName, key);
}

std::string CUnique::GetLastName(int key) const {
  const auto it = m_sets.find(KeyOf(key));
  if (it == m_sets.end() || it->second.empty()) return std::string();
  return *it->second.rbegin();
}

std::vector<std::string> CUnique::SetOf(int key) const {
  const auto it = m_sets.find(KeyOf(key));
  if (it == m_sets.end()) return {};
  return std::vector<std::string>(it->second.begin(), it->second.end());
}
