#pragma once
// The check-box list's contents without its window: the "Check List
// Strings" and "Check List Settings" tables, the row handles and the list's
// order of items (each entry's item data is an index into the handles).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/controls/core/control_messages.h"

namespace pm::reportnav::controls {

inline constexpr int CHECK_COLUMN_CHECKED = 1;
inline constexpr int CHECK_COLUMN_BOLD = 2;
inline constexpr int CHECK_COLUMN_GRAYED = 3;

class CCheckListTables {
 public:
  CCheckListTables() = default;
  ~CCheckListTables();
  CCheckListTables(const CCheckListTables&) = delete;
  CCheckListTables& operator=(const CCheckListTables&) = delete;

  // Appends an item; answers its list position.
  int AddItem(const char* label, LONG data);
  int Count() const { return static_cast<int>(m_order.size()); }
  const char* GetItemText(int position) const;
  void SetItemText(int position, const char* text);
  LONG GetItemUserData(int position) const;
  void SetItemUserData(int position, LONG value);
  void SetItemState(int position, int column, SHORT value);
  SHORT GetItemState(int position, int column) const;
  void SetCheck(int position, SHORT state) { SetItemState(position, CHECK_COLUMN_CHECKED, state); }
  void SetBold(int position, bool bold) { SetItemState(position, CHECK_COLUMN_BOLD, bold ? 1 : 0); }
  void SetGrayed(int position, bool grayed) {
    SetItemState(position, CHECK_COLUMN_GRAYED, grayed ? 1 : 0);
  }
  bool IsChecked(int position, HRTM settings = 0) const;
  // 0 -> 1, 1 and -1 -> 0, others unchanged; posts 0x2B11 to the parent.
  void ToggleCheck(int position);
  // Answers true when something moved.
  bool MoveItem(int from, int to);
  int GetItemRow(int position) const;
  int FindItemByRow(int row) const;
  // Installs another settings table, answers the previous (now the caller's).
  HRTM SetSettingsTable(HRTM table);
  HRTM StringsTable() const { return m_strings; }
  HRTM SettingsTable() const { return m_settings; }
  // Item data of the list entry at a position (index into the handles).
  int ItemData(int position) const { return m_order[static_cast<size_t>(position)]; }
  void Clear();

  using PostFn = std::function<void(const PostedMessage&)>;
  void SetPostSink(PostFn sink) { m_post = std::move(sink); }

 private:
  HRTMROW StringsRow(int position) const;
  HRTMROW SettingsRow(int position, HRTM table) const;
  void MakeSettings();

  HRTM m_strings = 0;
  HRTM m_settings = 0;
  std::vector<HRTMROW> m_handles;
  std::vector<int> m_order;
  PostFn m_post;
};

}  // namespace pm::reportnav::controls
