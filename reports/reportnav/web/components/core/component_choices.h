#pragma once
// What the template and report component dialogs decide: the template
// element's name, description and history; the component kinds that fit
// the place, the reports, the export styles of a kind, the component's
// properties and when OK may be pressed. The dialog windows show these
// choices and hand the user's input back.
#include <string>
#include <vector>

#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/web/core/html_element.h"

namespace pm::reportnav {
class CReportDef;
}

namespace pm::reportnav::web {

class CWebPage;

// The Web Page Template dialog.
class CTemplateChoices {
 public:
  // The page's KW_TEMPLATE element, or null when it has none yet.
  explicit CTemplateChoices(CHtmlElement* element);
  // "Created ... by ..." and, on a second line, "Updated ... by ...".
  const std::string& History() const { return history_; }
  bool OkEnabled() const { return !name.empty(); }
  // Typing in the name or the description.
  void Typed() { changed = true; }
  // After OK: the element to use, made (stamped "CREATE") when there was
  // none, its name, description and "UPDATE" stamp set when changed. A new
  // element belongs to the caller until it is put in a page.
  CHtmlElement* GetTemplateElement();

  std::string name;
  std::string description;
  bool changed = false;

 private:
  CHtmlElement* element_;
  std::string history_;
};

// One entry of a combo: its text and what it stands for.
struct ComponentEntry {
  std::string text;
  long long data = 0;
};

// The export styles that fit a component kind at a place.
class CExportStyleChoices {
 public:
  void SetTable(HRTM table) { table_ = table; }
  // Every style of the kind's tag whose "Head element" flag is set exactly
  // outside the BODY; empty without a kind or a kind not allowed there.
  void Fill(const ComponentKind* kind, bool insideBody);
  int FindLabel(const std::string& label) const;
  std::string GetLabel(int index) const;
  // The tag whose icon stands for the style of the entry (0 for none).
  WORD GetBaseElement(int index) const;
  const std::vector<ComponentEntry>& Entries() const { return entries_; }
  int selection = -1;

 private:
  HRTM table_ = 0;
  std::vector<ComponentEntry> entries_;  // data: the style's row number
};

// One line of the component's property box.
struct ComponentProperty {
  int id;
  std::string label;
  std::string value;
  bool wrapped;
  bool editable;
};

// The Report Component dialog.
class CReportComponentChoices {
 public:
  // The component edited (a component element), or the element a new one
  // goes next to (null: the page has none selected).
  CReportComponentChoices(CWebPage* page, CHtmlElement* element);

  // Fills the kinds, reports, properties and styles (the dialog's opening).
  void Open(HRTM styleTable);
  // A kind entry chosen.
  void ChooseKind(int index);
  // Typing in the report combo, leaving it, choosing an entry.
  void TypeReport(const std::string& text);
  void LeaveReport();
  void ChooseReport(int index);
  // A style entry chosen.
  void ChooseStyle(int index);
  // The description edited in the property box.
  void EditDescription(const std::string& text);
  bool OkEnabled() const;
  // OK: the report name from the selected entry when none was typed.
  void Confirm();

  const std::vector<ComponentEntry>& Kinds() const { return kinds_; }
  const std::vector<ComponentEntry>& Reports() const { return reports_; }
  const std::vector<ComponentProperty>& Properties() const { return properties_; }
  CExportStyleChoices& Styles() { return styles_; }
  bool InsideBody() const { return insideBody_; }
  bool Existing() const { return existing_; }

  const ComponentKind* kind = nullptr;
  std::string label;
  std::string reportName;
  std::string reportText;  // what the report combo shows
  std::string description;
  int kindSelection = -1;
  int reportSelection = -1;
  bool reportTyped = false;
  bool changed = false;

 private:
  void FillProperties();
  CHtmlElement* element_;
  bool insideBody_ = true;
  bool existing_ = false;
  std::vector<ComponentEntry> kinds_;    // data: row of the kind table
  std::vector<ComponentEntry> reports_;  // data: the definition (0: "[any]")
  std::vector<ComponentProperty> properties_;
  CExportStyleChoices styles_;
};

}  // namespace pm::reportnav::web
