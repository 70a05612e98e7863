/*
 * Keeps a list of lines, one per cost centre in use, in step with the model's cost centre table,
 * and moves name and definition between the edit fields and the records. A line position
 * (m_selection) and a table index (m_selected, m_previous) are different numbers, joined by the
 * ccent each line carries. Fill has to run first, as it builds the lines from the table. After
 * that SelectLine stores the fields into the centre shown before it loads the next one, and Update
 * stores them on request through the same Commit.
 */
#include "modelstudio/exchange/core/cost_centre_editor.h"

#include "modelstudio/exchange/core/cost_centres.h"
#include "platform/core/services.h"
#include "platform/core/trim.h"
#include "platform/core/warning_box.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"

namespace pm::exchange {
namespace {

constexpr const char* kEmptyName = "Please enter a valid cost center name.";
constexpr const char* kNoSelection = "No cost center selected.";

void AlreadyExists(const std::string& name) {
  pm::platform::InformationBox("Cost Center:\n\n  " + name + "\n\nalready exists.");
}

char* HeapText(const std::string& text) {
  return text.empty() ? nullptr : pm::procdata::DupText(text.c_str());
}

}  // namespace

CostCentreEditor::CostCentreEditor(sModel* model) : m_model(model) {}

void CostCentreEditor::Fill() {
  m_lines.clear();
  m_selection = m_selected = m_previous = -1;
  for (int i = 0; m_model && m_model->costctrs && i < m_model->costctrslots; ++i) {
    const sCcent& c = m_model->costctrs[i];
    if (c.inuse) m_lines.push_back({c.name ? c.name : "", i});
  }
}

bool CostCentreEditor::TakeFocusName() {
  // Reading the flag clears it, so one message moves the focus once.
  const bool focus = m_focusName;
  m_focusName = false;
  return focus;
}

int CostCentreEditor::LineOf(int ccent) const {
  for (std::size_t i = 0; i < m_lines.size(); ++i)
    if (m_lines[i].ccent == ccent) return static_cast<int>(i);
  return -1;
}

bool CostCentreEditor::Add(std::string& name, std::string& definition) {
  // Forgetting the shown centre up front matters when Add is refused: the next SelectLine then
  // loads its centre without storing the typed text into the old one.
  m_previous = -1;
  const std::string trimmed = pm::platform::TrimRight(name, pm::platform::kBlanks);
  if (trimmed.empty()) {
    pm::platform::InformationBox(kEmptyName);
    m_focusName = true;
    return false;
  }
  if (find_ccent(m_model, trimmed.c_str()) >= 0) {
    AlreadyExists(trimmed);
    return false;
  }
  const int made = new_ccent(m_model, HeapText(trimmed), HeapText(definition));
  if (made < 0) return false;
  m_lines.push_back({trimmed, made});
  m_selection = static_cast<int>(m_lines.size()) - 1;
  m_selected = m_previous = made;
  m_focusName = true;
  return true;
}

bool CostCentreEditor::Commit(int ccent, const std::string& name, const std::string& definition) {
  const std::string trimmed = pm::platform::TrimRight(name, pm::platform::kBlanks);
  if (trimmed.empty()) {
    pm::platform::InformationBox(kEmptyName);
    m_focusName = true;
    return false;
  }
  const int other = find_ccent(m_model, trimmed.c_str());
  // Finding the centre itself is no clash, so a new definition can be stored under an unchanged
  // name.
  if (other >= 0 && other != ccent) {
    AlreadyExists(trimmed);
    return false;
  }
  sCcent& c = m_model->costctrs[ccent];
  farzfree(c.name);
  c.name = HeapText(trimmed);
  farzfree(c.defn);
  c.defn = HeapText(definition);
  dirty_mod(m_model);
  const int line = LineOf(ccent);
  if (line >= 0) m_lines[static_cast<std::size_t>(line)].text = trimmed;
  return true;
}

void CostCentreEditor::SelectLine(int line, std::string& name, std::string& definition) {
  if (line < 0 || line >= static_cast<int>(m_lines.size())) return;
  m_selection = line;
  m_selected = m_lines[static_cast<std::size_t>(line)].ccent;
  if (m_previous >= 0 && m_previous != m_selected && !Commit(m_previous, name, definition)) return;
  m_previous = m_selected;
  const sCcent& c = m_model->costctrs[m_selected];
  name = c.name ? c.name : "";
  definition = c.defn ? c.defn : "";
}

bool CostCentreEditor::Update(std::string& name, std::string& definition) {
  if (m_selection < 0 || m_selected < 0) {
    pm::platform::InformationBox(kNoSelection);
    return false;
  }
  if (!Commit(m_selected, name, definition)) return false;
  m_previous = m_selected;
  return true;
}

bool CostCentreEditor::Delete() {
  if (m_selection < 0 || m_selected < 0) {
    pm::platform::InformationBox(kNoSelection);
    return false;
  }
  if (!del_ccent(m_model, m_selected, 1)) return false;
  m_lines.erase(m_lines.begin() + m_selection);
  // Deleting the last of three lines moves the position from 2 to 1; deleting the sole line gives
  // -1.
  if (m_selection >= static_cast<int>(m_lines.size()))
    m_selection = static_cast<int>(m_lines.size()) - 1;
  m_selected = m_selection >= 0 ? m_lines[static_cast<std::size_t>(m_selection)].ccent : -1;
  // The fields may still hold the deleted centre's texts; -1 stops the next SelectLine from
  // committing them into the freed slot.
  m_previous = -1;
  return true;
}

}  // namespace pm::exchange
