#pragma once
// The rows of one displayed update script: the display records in display
// order, which of them are shown (by the frame's filter set), the empty rows
// that keep the two lists of a parallel review aligned, the toggle check and
// marks, the selection and the text of a row. The list window of the script
// view shows these rows.
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/ptr_list.h"
#include "repochanges_export.h"
#include "repository/repochanges/layer_calls.h"

class CQNUpdateScript;
class QNUPChangeManagerFilters;
class CUserFilterList;

class REPOCHANGES_API CUpdateScript {
 public:
  enum MarkKind { kToggleAll, kCancelAll, kRetainAll };
  // A refusal the user is told of (a message number and the warning icon).
  using Warn = std::function<void(unsigned message)>;

  void Attach(CPtrList* displays, CQNUpdateScript* script);
  void SetPartner(CUpdateScript* partner) { m_pPartner = partner; }
  CUpdateScript* Partner() const { return m_pPartner; }
  void SetFilters(QNUPChangeManagerFilters* filters) { m_pFilters = filters; }
  // The review's search, asked before the filter set while it is active.
  void SetUserFilters(CUserFilterList* search) { m_pSearch = search; }
  CUserFilterList* UserFilters() const { return m_pSearch; }
  void SetReadOnly(bool on) { m_bReadOnly = on; }
  bool IsReadOnly() const { return m_bReadOnly; }
  void SetPairMode(bool on) { m_bPairMode = on; }
  void SetWarn(Warn warn) { m_warn = std::move(warn); }
  CPtrList* Displays() const { return m_pDisplays; }
  CQNUpdateScript* Script() const { return m_pScript; }

  // Chains the records into display order (conflicting groups first and
  // paired with the partner's rows when there is a partner) and counts them.
  void BuildOrder();
  // Empties this list and the partner and fills both again from the
  // display order (the left list of a parallel review drives the right one).
  void Rebuild();

  int RowCount() const { return static_cast<int>(m_rows.size()); }
  pm::repochanges::Record RowRecord(int row) const;
  // The row of a record, -1 when it is not shown.
  int RowOf(pm::repochanges::Record record) const;
  bool IsVisible(pm::repochanges::Record record) const;
  // Whether some update the record's update caused has no row (the filters
  // hide it): its row then carries the marker of hidden changes.
  bool HasHiddenChildren(pm::repochanges::Record record) const;
  bool HasChildren(pm::repochanges::Record record) const;
  // A row opened with its marker shows the changes under it, whatever the
  // details filter says; closing it hides them again. The rows are made
  // anew and the record's row stays selected. False when nothing changed.
  bool IsExpanded(pm::repochanges::Record record) const { return m_expanded.count(record) != 0; }
  bool SetExpanded(pm::repochanges::Record record, bool open);
  // How deep in the tree of changes the record stands (0 at the top level).
  int Depth(pm::repochanges::Record record) const;

  // 0 toggleable, -1 not toggleable without a message (read-only), else the
  // number of the message that says why.
  int ToggleCheck(pm::repochanges::Record record) const;
  bool MarkRow(int row);
  bool ToggleSelection();
  void MarkAll(MarkKind kind);
  void RecountStatus();

  // Selection. Selecting one row alone in a list with a partner selects the
  // partner's row on that line when it carries a record.
  bool IsSelected(int row) const;
  void Select(int row, bool on);
  void SelectAlone(int row);
  void ClearSelection();
  std::vector<int> SelectedRows() const;
  void ApplySelectionRules();
  bool SelectionToggleable() const { return m_bSelectionToggleable; }

  // Search. FindNextMatch walks the display order from the record after
  // the last one it took; before it has wrapped it tests the records with
  // the search, afterwards it takes the records marked found. It answers
  // the record (marked found; `hidden` when it has no row), or null at the
  // end, which sets the wrapped flag.
  pm::repochanges::Record FindNextMatch(bool* hidden = nullptr);
  // Every match; the first one, whether any was hidden.
  pm::repochanges::Record FindAllMatches(bool* anyHidden = nullptr);
  void ClearFound();
  void SelectFound();
  // Find next: the next match shown (inserted when hidden), scrolled to and
  // selected alone; false at the end or without a search.
  bool ShowNextMatch();
  int FoundRow() const { return m_nFoundRow; }
  bool IsFound(pm::repochanges::Record record) const;
  // Shows a hidden record in the row before the next shown record of the
  // display order; answers its row.
  int InsertRecord(pm::repochanges::Record record);
  // The row asked to scroll into view (the view follows).
  std::function<void(int row)> m_onScrollTo;

  // The clipboard text of a row: letter, tab, description without markup.
  std::string RowText(int row) const;

  // Counts.
  int m_nVisible = 0, m_nOperations = 0, m_nCreates = 0, m_nDeletes = 0, m_nUpdates = 0,
      m_nGraphical = 0, m_nTopLevel = 0, m_nCancelled = 0, m_nExecutable = 0, m_nConflicts = 0;

  // Called whenever the rows or the selection change (the list window
  // follows).
  std::function<void()> m_onRowsChanged;
  std::function<void()> m_onSelectionChanged;

 private:
  void Count(pm::repochanges::Record r);
  void ResetCounts();
  void Fill();
  pm::repochanges::Record PartnerOf(pm::repochanges::Record r) const;
  void Changed();
  // The records of a display list in tree order: each top-level record
  // followed by the records under it, depth first.
  std::vector<pm::repochanges::Record> TreeOrder(CPtrList* displays);
  // Whether a parent of the record has a row and is opened.
  bool OpenedUnder(pm::repochanges::Record record) const;

  CPtrList* m_pDisplays = nullptr;
  CQNUpdateScript* m_pScript = nullptr;
  CUpdateScript* m_pPartner = nullptr;
  QNUPChangeManagerFilters* m_pFilters = nullptr;
  CUserFilterList* m_pSearch = nullptr;
  int m_nFoundRow = -1;
  long m_nSearchPos = -1;  // index into the display order, -1 none
  bool m_bWrapped = false;
  Warn m_warn;
  std::vector<pm::repochanges::Record> m_order;  // the display order
  std::vector<pm::repochanges::Record> m_rows;   // null: an empty row
  std::vector<char> m_selected;
  std::unordered_map<pm::repochanges::Record, int> m_rowMap;
  std::unordered_map<pm::repochanges::Record, int> m_depth;
  std::unordered_set<pm::repochanges::Record> m_expanded;
  bool m_bReadOnly = false;
  bool m_bPairMode = false;
  bool m_bSelectionToggleable = false;
};
