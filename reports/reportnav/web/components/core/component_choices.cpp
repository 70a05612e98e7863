/*
 * Holds the decisions behind two dialogs as plain data that a window can show and change. For a
 * template, the attributes are read when the object is built and written back when the element is
 * asked for. For a report component, Open fills the kinds, reports, properties and styles; later
 * choices update the fields and set changed, and Confirm settles the report name. The kind decides
 * the style list and the style decides the label, so ChooseKind comes before ChooseStyle. The
 * component element itself is read here but not written.
 */
#include "reports/reportnav/web/components/core/component_choices.h"

#include <algorithm>

#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/report_defs.h"
#include "reports/reportnav/web/core/web_files.h"
#include "reports/reportnav/web/core/web_page.h"
#include "reports/reportnav/web/target/core/web_target.h"

namespace pm::reportnav::web {
namespace {

constexpr UINT kStrCreated = 6349;
constexpr UINT kStrUpdated = 6350;
constexpr UINT kStrBy = 6351;
constexpr UINT kStrAny = 6353;
constexpr UINT kStrDescription = 6366;
constexpr UINT kStrReport = 6367;
constexpr UINT kStrResultSet = 6368;
constexpr UINT kStrExported = 6369;
constexpr UINT kStrUser = 6370;

// Puts value in place of the first %1 of the string resource; a text without that mark comes back
// as it is.
std::string Fill(UINT id, const std::string& value) {
  std::string text = LoadBrowserString(id);
  const size_t mark = text.find("%1");
  if (mark != std::string::npos) text.replace(mark, 2, value);
  return text;
}

// One history line: the time and, when there is one, the user.
bool HistoryLine(const CHtmlElement& e, const char* prefix, UINT format, std::string& out) {
  const std::string p = prefix;
  std::string time;
  // The prefix builds the names: CREATE gives CREATE_TIME and CREATE_USER. A missing time, or one
  // that reads as 0, gives no line and leaves out untouched.
  if (e.FindAttribute((p + "_TIME").c_str()) < 0 ||
      !e.GetAttributeTimeText((p + "_TIME").c_str(), time))
    return false;
  out = Fill(format, time);
  std::string user;
  if (e.GetAttribute((p + "_USER").c_str(), user)) out += Fill(kStrBy, user);
  return true;
}

// A missing column and a null cell both read as 0, so a style without a head flag counts as a body
// style.
long Number(HRTM table, const char* column, HRTMROW row) {
  if (!rtm_col_exists(table, column)) return 0;
  const int c = rtm_col_index(table, column);
  return rtm_is_null(c, row) ? 0 : rtm_row_val(c, row).AsLong();
}

}  // namespace

// ---- template ----

CTemplateChoices::CTemplateChoices(CHtmlElement* element) : element_(element) {
  if (element_ == nullptr) return;
  element_->GetAttribute("NAME", name);
  element_->GetAttribute("DESCRIPTION", description);
  // An update is looked for just when there is a creation line, so history_ never starts with the
  // update.
  if (HistoryLine(*element_, "CREATE", kStrCreated, history_)) {
    std::string updated;
    if (HistoryLine(*element_, "UPDATE", kStrUpdated, updated)) history_ += "\r\n" + updated;
  }
}

CHtmlElement* CTemplateChoices::GetTemplateElement() {
  if (element_ == nullptr) {
    auto* created = new CKwElement(kTagKwTemplate);
    created->SetKind(FindComponentKind(kTagKwTemplate));
    created->StampTimeUser("CREATE");
    // Kept in element_ so that a second call returns the same element instead of making another.
    element_ = created;
  }
  if (changed) {
    element_->SetAttribute("NAME", name.c_str());
    element_->SetAttribute("DESCRIPTION", description.c_str());
    element_->StampTimeUser("UPDATE");
  }
  return element_;
}

// ---- styles ----

void CExportStyleChoices::Fill(const ComponentKind* kind, bool insideBody) {
  // Cleared before the early returns, so a call that finds nothing leaves an empty list and
  // selection -1, not the previous kind's styles.
  entries_.clear();
  selection = -1;
  if (kind == nullptr || table_ == 0) return;
  if (!(insideBody ? kind->insideBody : kind->outsideBody)) return;
  const int labelColumn = rtm_col_exists(table_, kColLabel) ? rtm_col_index(table_, kColLabel) : -1;
  if (labelColumn < 0) return;
  const DWORD rows = rtm_get_nrows(table_);
  for (DWORD n = 0; n < rows; ++n) {
    const HRTMROW row = rtm_nth_row(table_, n);
    if (Number(table_, kColComponent, row) != kind->tag) continue;
    // Skips a style whose head flag disagrees with the place: inside the BODY a flag of 1 gives
    // true == true and is skipped, while a flag of 0 is kept.
    if ((Number(table_, kColHeadElement, row) != 0) == insideBody) continue;
    const char* text =
        rtm_is_null(labelColumn, row) ? nullptr : rtm_row_val(labelColumn, row).AsText();
    // The row number is how GetBaseElement finds the row again, so the table must keep its row
    // order while the entries are in use.
    entries_.push_back({text != nullptr ? text : "", static_cast<long long>(n)});
  }
  if (!entries_.empty()) selection = 0;
}

int CExportStyleChoices::FindLabel(const std::string& label) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].text == label) return static_cast<int>(i);
  return -1;
}

std::string CExportStyleChoices::GetLabel(int index) const {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return {};
  return entries_[static_cast<size_t>(index)].text;
}

WORD CExportStyleChoices::GetBaseElement(int index) const {
  if (index < 0 || index >= static_cast<int>(entries_.size()) || table_ == 0) return 0;
  const HRTMROW row =
      rtm_nth_row(table_, static_cast<DWORD>(entries_[static_cast<size_t>(index)].data));
  return row != 0 ? static_cast<WORD>(Number(table_, kColBaseElement, row)) : 0;
}

// ---- report component ----

CReportComponentChoices::CReportComponentChoices(CWebPage*, CHtmlElement* element)
    : element_(element) {
  // No element counts as a place inside the BODY, which offers the body kinds.
  insideBody_ = element == nullptr || element->FindAncestorOrSelf(kTagBody) != nullptr;
  if (element != nullptr && element->IsComponent()) {
    auto* component = static_cast<CKwElement*>(element);
    existing_ = true;
    kind = component->Kind();
    // The style name held by the component wins over its EXPORT_STYLE attribute.
    label = component->exportStyleName;
    if (label.empty()) component->GetAttribute("EXPORT_STYLE", label);
    component->GetAttribute("DESCRIPTION", description);
  }
}

void CReportComponentChoices::Open(HRTM styleTable) {
  // The table has to be set before ChooseKind runs below, because Fill lists nothing without one.
  // The lists are appended to, so Open is meant to run once for each object.
  styles_.SetTable(styleTable);
  const ComponentKind* table = ComponentKindTable();
  for (int i = 0; i < kComponentKindCount; ++i)
    if (insideBody_ ? table[i].insideBody : table[i].outsideBody)
      kinds_.push_back({LoadBrowserString(table[i].label), i});
  // Entry 0 stands for no particular report, which is why the searches below start at 1 and
  // Confirm turns selection 0 into an empty name.
  reports_.push_back({LoadBrowserString(kStrAny), 0});
  for (CReportDef* def : ReportDefs()) {
    const std::string title = def->GetTitle();
    if (title.empty()) continue;
    bool present = false;
    // Titles are compared exactly here, and the first definition with a title is the one listed.
    for (size_t i = 1; i < reports_.size() && !present; ++i) present = reports_[i].text == title;
    if (present) continue;
    // Keeps the entries sorted without regard to case: with "beta" already listed, "Alpha" stops
    // at once and goes in front of it.
    auto at = reports_.begin() + 1;
    while (at != reports_.end() && CompareNoCase(at->text.c_str(), title.c_str()) <= 0) ++at;
    reports_.insert(at, {title, static_cast<long long>(reinterpret_cast<std::uintptr_t>(def))});
  }
  reportSelection = 0;
  // A new component starts with the definition of the current open report, matched by the address
  // stored in data.
  if (!existing_) {
    for (report::CReport* open : report::OpenReports()) {
      if (!open->IsCurrentReport() || open->ReportDef() == nullptr) continue;
      for (size_t i = 1; i < reports_.size(); ++i)
        if (reports_[i].data ==
            static_cast<long long>(reinterpret_cast<std::uintptr_t>(open->ReportDef())))
          reportSelection = static_cast<int>(i);
    }
  } else {
    std::string report;
    element_->GetAttribute("REPORT", report);
    bool found = false;
    for (size_t i = 1; i < reports_.size() && !found; ++i)
      if (CompareNoCase(reports_[i].text.c_str(), report.c_str()) == 0) {
        reportSelection = static_cast<int>(i);
        found = true;
      }
    // A report name that matches no entry is kept as if it had been typed, so Confirm hands it
    // back unchanged.
    if (!found && !report.empty()) {
      reportText = report;
      reportName = report;
      reportTyped = true;
    }
  }
  if (reportText.empty()) reportText = reports_[static_cast<size_t>(reportSelection)].text;
  FillProperties();
  if (!existing_) {
    if (!kinds_.empty()) ChooseKind(0);
    return;
  }
  kindSelection = -1;
  // Kinds are matched by address, so the component's kind must point into the same kind table.
  for (size_t i = 0; i < kinds_.size(); ++i)
    if (kind != nullptr && &table[kinds_[i].data] == kind) kindSelection = static_cast<int>(i);
  // The kind does not fit this place; with kind null, OK stays off until another is chosen.
  if (kindSelection < 0) {
    kind = nullptr;
    label.clear();
    return;
  }
  // ChooseKind empties label when the style is not in the list and sets changed. Both are put
  // back, since opening the dialog is not an edit and the stored style name must survive.
  const std::string kept = label;
  ChooseKind(kindSelection);
  styles_.selection = styles_.FindLabel(kept);
  label = kept;
  changed = false;
}

void CReportComponentChoices::FillProperties() {
  properties_.clear();
  properties_.push_back({0, LoadBrowserString(kStrDescription), description, true, true});
  if (!existing_) return;
  std::string value;
  if (element_->GetAttribute("EXPORTED_REPORT", value))
    properties_.push_back({1, LoadBrowserString(kStrReport), value, false, false});
  if (element_->GetAttribute("EXPORTED_RESULTSET", value))
    properties_.push_back({2, LoadBrowserString(kStrResultSet), value, true, false});
  if (element_->FindAttribute("EXPORT_TIME") >= 0 &&
      element_->GetAttributeTimeText("EXPORT_TIME", value))
    properties_.push_back({3, LoadBrowserString(kStrExported), value, false, false});
  if (element_->GetAttribute("EXPORT_USER", value))
    properties_.push_back({4, LoadBrowserString(kStrUser), value, false, false});
}

void CReportComponentChoices::ChooseKind(int index) {
  if (index < 0 || index >= static_cast<int>(kinds_.size())) return;
  kindSelection = index;
  kind = &ComponentKindTable()[kinds_[static_cast<size_t>(index)].data];
  styles_.Fill(kind, insideBody_);
  // Without a label the first style is taken; otherwise the same label is looked for under the new
  // kind. If it is not there, selection is -1, label becomes empty and OK goes off.
  styles_.selection =
      label.empty() ? (styles_.Entries().empty() ? -1 : 0) : styles_.FindLabel(label);
  label = styles_.GetLabel(styles_.selection);
  changed = true;
}

void CReportComponentChoices::TypeReport(const std::string& text) {
  reportText = text;
  reportTyped = true;
  changed = true;
}

void CReportComponentChoices::LeaveReport() {
  if (!reportTyped) return;
  reportName = reportText;
  // An emptied combo falls back to entry 0, which also ends the typed state.
  if (reportName.empty()) ChooseReport(0);
}

void CReportComponentChoices::ChooseReport(int index) {
  if (index < 0 || index >= static_cast<int>(reports_.size())) return;
  reportSelection = index;
  reportText = reports_[static_cast<size_t>(index)].text;
  reportName.clear();
  reportTyped = false;
  changed = true;
}

void CReportComponentChoices::ChooseStyle(int index) {
  styles_.selection = index;
  label = styles_.GetLabel(index);
  changed = true;
}

void CReportComponentChoices::EditDescription(const std::string& text) {
  description = text;
  changed = true;
  FillProperties();
}

bool CReportComponentChoices::OkEnabled() const {
  // A new component needs just a kind and a style; an existing one must also have been changed.
  return kind != nullptr && !label.empty() && (!existing_ || changed);
}

void CReportComponentChoices::Confirm() {
  // Takes the text directly, so a typed name counts even when LeaveReport has not run.
  if (reportTyped) {
    reportName = reportText;
    return;
  }
  reportName = reportSelection > 0 ? reports_[static_cast<size_t>(reportSelection)].text : "";
}

}  // namespace pm::reportnav::web
