#pragma once
// The user's search of a review: four filters (kinds of change, classes,
// objects, properties), each with the values the user picked on its page of
// the find sheet, gathered in one list that tests a display record and
// describes the search as text. Each filter keeps the page's working
// selection and check next to the applied ones, so that a find sheet that
// is cancelled leaves the search as it was.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/ptr_list.h"
#include "repochanges_export.h"
#include "repository/repochanges/layer_calls.h"

class CUpdateScript;

class REPOCHANGES_API CFilter {
 public:
  virtual ~CFilter();
  virtual void ClearCandidates() {}
  virtual void AddCandidate(pm::repochanges::Record) {}
  virtual void EndCandidates() {}
  // Takes the page's working selection and find-non-matches check.
  virtual int Apply();
  virtual bool HasSelection() const = 0;
  virtual bool Matches(CUpdateScript* list, pm::repochanges::Record record) const = 0;
  // Appends the heading and the selected values; false without a selection.
  virtual bool Describe(std::string& text) const = 0;

  // The page's state.
  virtual bool HasWorkingSelection() const = 0;
  virtual void LoadSelection() = 0;
  virtual void ClearWorkingSelection() = 0;
  // The items the page lists: their texts and values, and whether each is
  // in the working selection.
  struct Item {
    std::string text;
    DWORD value = 0;
  };
  virtual std::vector<Item> Items() const = 0;
  virtual bool IsWorkingSelected(DWORD value) const = 0;
  virtual void SetWorkingSelection(const std::vector<DWORD>& values) = 0;

  int m_bFindNonMatches = 0;  // applied
  int m_bPageNonMatches = 0;  // the page's check

 protected:
  bool DescribeWith(std::string& text, UINT heading, UINT negated,
                    const std::vector<std::string>& values) const;
};

// Kind codes of the operation filter.
enum OperationCode : DWORD {
  kOpCancelled = 2,
  kOpCreate = 3,
  kOpUpdate = 4,
  kOpDelete = 5,
  kOpProhibited = 6,
};

class REPOCHANGES_API COperationFilter : public CFilter {
 public:
  int Apply() override;
  bool HasSelection() const override { return !m_applied.empty(); }
  bool Matches(CUpdateScript*, pm::repochanges::Record record) const override;
  bool Describe(std::string& text) const override;
  bool HasWorkingSelection() const override { return !m_working.empty(); }
  void LoadSelection() override { m_working = m_applied; }
  void ClearWorkingSelection() override { m_working.clear(); }
  std::vector<Item> Items() const override;
  bool IsWorkingSelected(DWORD value) const override;
  void SetWorkingSelection(const std::vector<DWORD>& values) override;
  static std::string CodeText(DWORD code);
  std::vector<DWORD> m_applied, m_working;
};

class REPOCHANGES_API CClassFilter : public CFilter {
 public:
  void ClearCandidates() override {
    m_candidates.clear();
    m_samples.clear();
  }
  void AddCandidate(pm::repochanges::Record record) override;
  // The class's name as the repository decodes it, else as an object of
  // the class names it.
  std::string ClassText(int id) const;
  int Apply() override;
  bool HasSelection() const override { return !m_applied.empty(); }
  bool Matches(CUpdateScript*, pm::repochanges::Record record) const override;
  bool Describe(std::string& text) const override;
  bool HasWorkingSelection() const override { return !m_working.empty(); }
  void LoadSelection() override { m_working = m_applied; }
  void ClearWorkingSelection() override { m_working.clear(); }
  std::vector<Item> Items() const override;
  bool IsWorkingSelected(DWORD value) const override;
  void SetWorkingSelection(const std::vector<DWORD>& values) override;
  // Whether the object page lists an object under this page's selection.
  bool Accepts(DWORD object) const;
  std::set<int> m_candidates;      // ascending class ids
  std::map<int, DWORD> m_samples;  // an object of each class
  std::vector<int> m_applied, m_working;
};

class REPOCHANGES_API CObjectFilter : public CFilter {
 public:
  void ClearCandidates() override;
  void AddCandidate(pm::repochanges::Record record) override;
  void EndCandidates() override;
  int Apply() override;
  bool HasSelection() const override { return !m_applied.empty(); }
  bool Matches(CUpdateScript*, pm::repochanges::Record record) const override;
  bool Describe(std::string& text) const override;
  bool HasWorkingSelection() const override { return !m_working.empty(); }
  void LoadSelection() override { m_working = m_applied; }
  void ClearWorkingSelection() override { m_working.clear(); }
  std::vector<Item> Items() const override;
  bool IsWorkingSelected(DWORD value) const override;
  void SetWorkingSelection(const std::vector<DWORD>& values) override;
  // The entries (one per designation) and the objects chained behind each.
  struct Entry {
    DWORD object = 0;
    std::string designation;
    std::vector<DWORD> chain;
  };
  std::vector<Entry> m_entries;
  std::vector<DWORD> m_applied, m_working;  // entry objects
  // Objects the class page accepts (none: every one).
  const CClassFilter* m_pClassPage = nullptr;
  // Drops from the working selection the entries the class page refuses.
  void DropRefused();

 private:
  const Entry* EntryOf(DWORD object) const;
  std::map<std::string, size_t> m_byDesignation;
  std::set<DWORD> m_recorded;
};

class REPOCHANGES_API CPropertyFilter : public CFilter {
 public:
  void ClearCandidates() override {
    m_candidates.clear();
    m_seen.clear();
  }
  void AddCandidate(pm::repochanges::Record record) override;
  void EndCandidates() override { m_seen.clear(); }
  int Apply() override;
  bool HasSelection() const override { return !m_applied.empty(); }
  bool Matches(CUpdateScript*, pm::repochanges::Record record) const override;
  bool Describe(std::string& text) const override;
  bool HasWorkingSelection() const override { return !m_working.empty(); }
  void LoadSelection() override { m_working = m_applied; }
  void ClearWorkingSelection() override { m_working.clear(); }
  std::vector<Item> Items() const override;
  bool IsWorkingSelected(DWORD value) const override;
  void SetWorkingSelection(const std::vector<DWORD>& values) override;
  std::vector<std::string> m_candidates;
  std::vector<std::string> m_applied, m_working;

 private:
  std::set<std::string> m_seen;
};

class REPOCHANGES_API CUserFilterList {
 public:
  CUserFilterList(CPtrList* displays1, CPtrList* displays2);
  ~CUserFilterList();
  CUserFilterList(const CUserFilterList&) = delete;
  CUserFilterList& operator=(const CUserFilterList&) = delete;

  // True when at least one filter has a selection and every such filter
  // (inverted when it finds non-matches) matches.
  bool Matches(CUpdateScript* list, pm::repochanges::Record record) const;
  // A search in force, not in find-first mode, that hides unmatched rows.
  bool HidesUnmatched() const { return m_bSearchActive && !m_bFindFirst && m_bHideUnmatched; }
  int Count() const { return static_cast<int>(m_filters.size()); }
  CFilter* Filter(int i) const { return m_filters[static_cast<size_t>(i)]; }
  // One line per filter with a selection.
  std::vector<std::string> DescribeLines() const;

  COperationFilter& Operations() const { return *m_pOperations; }
  CClassFilter& Classes() const { return *m_pClasses; }
  CObjectFilter& Objects() const { return *m_pObjects; }
  CPropertyFilter& Properties() const { return *m_pProperties; }

  int m_bSearchActive = 0;
  int m_bFindFirst = 0;
  int m_bHideUnmatched = 0;
  int m_bSelectMatched = 0;
  int m_nStartPage = 0;

 private:
  std::vector<CFilter*> m_filters;
  COperationFilter* m_pOperations;
  CClassFilter* m_pClasses;
  CObjectFilter* m_pObjects;
  CPropertyFilter* m_pProperties;
};

namespace pm::repochanges {
// The review's user filter list while its frame exists, else null.
REPOCHANGES_API CUserFilterList* CurrentUserFilters();
REPOCHANGES_API void SetCurrentUserFilters(CUserFilterList* list);
}  // namespace pm::repochanges
