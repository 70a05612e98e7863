/*
 * Keeps a dialog's controls in maps keyed by control id, so report logic written against
 * ReportControls runs without a window. The logic calls the overrides, while tests read and fill
 * the same maps directly. Changing a check or a text sends no command by itself; a test has to
 * call the command handler afterwards, as a click would.
 */
#pragma once
// A scripted store of a report dialog's controls: check states, texts,
// enabled and shown flags, combo and list rows with item data, and the
// commands the logic sends (handed to the dialog's command handler, as the
// platform hands a control's WM_COMMAND to the dialog procedure).
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "modelstudio/reports/core/report_controls.h"

namespace pm::test {

class ScriptedControls : public pm::reports::ReportControls {
 public:
  struct Row {
    std::string text;
    LONG data = 0;
    bool selected = false;
  };
  std::map<int, bool> checked;
  std::map<int, std::string> texts;
  // Stored inverted, like hidden, so a control nobody has touched counts as enabled and shown.
  std::map<int, bool> disabled;
  std::map<int, bool> hidden;
  // Combos and lists share this map, so an id must stand for one or the other.
  std::map<int, std::vector<Row>> rows;
  std::vector<std::pair<int, int>> commands;
  std::function<void(int id, int code)> onCommand;
  int ended = 0;
  int focus = 0;

  HWND Window() override { return nullptr; }
  // Looking up an unknown id adds a default entry: unchecked here, an empty text in GetText.
  bool IsChecked(int id) override { return checked[id]; }
  void SetCheck(int id, bool on) override { checked[id] = on; }
  void Enable(int id, bool on) override { disabled[id] = !on; }
  bool IsEnabled(int id) override { return !disabled[id]; }
  void Show(int id, bool on) override { hidden[id] = !on; }
  void SetText(int id, const std::string& text) override { texts[id] = text; }
  std::string GetText(int id) override { return texts[id]; }
  void Focus(int id) override { focus = id; }
  // Recorded before it is passed on, so commands sent from inside the handler come later in the
  // list. Without a handler it is only recorded.
  void SendCommand(int id, int code) override {
    commands.emplace_back(id, code);
    if (onCommand) onCommand(id, code);
  }
  void End(int result) override { ended = result; }
  void ComboReset(int id) override { rows[id].clear(); }
  // Rows are appended unsorted, so the index returned is always the last one.
  int ComboAdd(int id, const std::string& text, LONG data) override {
    rows[id].push_back({text, data, false});
    return static_cast<int>(rows[id].size()) - 1;
  }
  int ComboCount(int id) override { return static_cast<int>(rows[id].size()); }
  // A row index out of range throws here; the delete calls need a valid index from the caller.
  std::string ComboText(int id, int i) override { return rows[id].at(static_cast<size_t>(i)).text; }
  LONG ComboData(int id, int i) override { return rows[id].at(static_cast<size_t>(i)).data; }
  void ComboDelete(int id, int i) override { rows[id].erase(rows[id].begin() + i); }
  int ListCount(int id) override { return static_cast<int>(rows[id].size()); }
  LONG ListData(int id, int i) override { return rows[id].at(static_cast<size_t>(i)).data; }
  void ListSetData(int id, int i, LONG data) override {
    rows[id].at(static_cast<size_t>(i)).data = data;
  }
  bool ListSelected(int id, int i) override { return rows[id].at(static_cast<size_t>(i)).selected; }
  void ListSelect(int id, int i, bool on) override {
    rows[id].at(static_cast<size_t>(i)).selected = on;
  }
  int ListTop(int) override { return 0; }
  void ListReset(int id) override { rows[id].clear(); }
  int ListAdd(int id, const std::string& text, LONG data) override {
    return ComboAdd(id, text, data);
  }
  void ListDelete(int id, int i) override { rows[id].erase(rows[id].begin() + i); }
  // Set by the test alone: adding, deleting or resetting rows leaves it as it is. No entry reads
  // as -1, no selection.
  std::map<int, int> selection;
  int ComboSelection(int id) override {
    const auto it = selection.find(id);
    return it == selection.end() ? -1 : it->second;
  }
};

}  // namespace pm::test
