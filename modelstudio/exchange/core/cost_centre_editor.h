#pragma once
// The Cost Center Editor without its window: the list of cost centres (one
// line per cost centre in use, the index as item data), the selected one and
// the one whose name and definition the edit fields show, and the rules of
// Add, Update, Delete and of a change of selection with their messages.
#include <string>
#include <vector>

#include "procdata/core/model.h"

namespace pm::exchange {

class CostCentreEditor {
 public:
  struct Line {
    std::string text;
    int ccent;
  };

  explicit CostCentreEditor(sModel* model);

  // The lines of the cost centres in use, in table order; nothing selected.
  void Fill();
  const std::vector<Line>& Lines() const { return m_lines; }
  // The selected line, -1 none.
  int Selection() const { return m_selection; }
  int SelectedCcent() const { return m_selected; }
  int PreviousCcent() const { return m_previous; }
  // Set when a message asked for the focus in the name edit.
  bool TakeFocusName();

  // The edit fields' texts are passed in; where the editor shows a cost
  // centre, they come back with its name and definition.
  bool Add(std::string& name, std::string& definition);
  void SelectLine(int line, std::string& name, std::string& definition);
  bool Update(std::string& name, std::string& definition);
  bool Delete();

 private:
  // The fields into the cost centre; false after the message that refused.
  bool Commit(int ccent, const std::string& name, const std::string& definition);
  int LineOf(int ccent) const;

  sModel* m_model;
  std::vector<Line> m_lines;
  int m_selection = -1;
  int m_selected = -1;
  int m_previous = -1;
  bool m_focusName = false;
};

}  // namespace pm::exchange
