/*
 * Copies one arrow's texts and status from the model into a form and writes the edited form back.
 * Both directions find the arrow by slot number, and a free or out-of-range slot leaves the model
 * untouched. Storing relies on the status codes that loading the same arrow left in the form.
 */
#include "modelstudio/dictionaries/core/arrow_dictionary.h"

#include <cstring>

#include "base/basicutil/status_strings.h"
#include "base/basicutil/string_functions.h"
#include "modelstudio/dictionaries/core/object_dictionary.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"

namespace pm::dictionaries {
namespace {

sIcom* Arrow(sModel* m, int i) {
  if (!m || !m->icoms || i < 0 || i >= m->icomslots || !m->icoms[i].inuse) return nullptr;
  return &m->icoms[i];
}
std::string Or(const char* text) { return text ? text : ""; }

// get_dlgitem_str over the form: trailing blanks cut, null when empty.
char* FieldText(const std::string& text) {
  if (text.empty()) return nullptr;
  std::string s = text;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return pm::procdata::DupText(s.c_str());
}
// update_dlgitem_str over the form.
char* Updated(const ArrowForm& form, ArrowField field, char* stored) {
  // An edited field's old text is freed here, so the caller must overwrite its pointer with the
  // result, even a null one.
  if (!form.modified[field]) return stored;
  g_chflg = 1;
  farzfree(stored);
  return FieldText(form.text[field]);
}

}  // namespace

ArrowForm LoadArrowForm(sModel* m, int icom, const ArrowForm& previous) {
  ArrowForm f;
  f.statusCode = previous.statusCode;
  const sIcom* c = Arrow(m, icom);
  if (!c) return f;
  f.text[kArrName] = Or(c->name);
  f.text[kArrNote] = c->notes ? Or(c->notes->note) : std::string();
  f.text[kArrDefinition] = Or(c->defn);
  f.text[kArrAuthor] = Or(c->author ? c->author : m->author);
  const char* status = c->status;
  f.ownStatus = f.shownStatus = f.statusCode = get_status_code(status);
  // ownStatus stays 0 here while shownStatus takes the derived code, so a store can tell the two
  // apart.
  if (f.statusCode == 0) {
    status = get_icom_status(m, icom);
    f.shownStatus = f.statusCode = get_status_code(status);
  }
  if (f.statusCode == 5)
    f.text[kArrOtherStatus] =
        Or(status ? status : (g_pStatusObject ? g_pStatusObject->GetUnknown() : nullptr));
  return f;
}

bool StoreArrowForm(sModel* m, int icom, const ArrowForm& form, bool add) {
  sIcom* c = Arrow(m, icom);
  if (!c) return false;
  bool nameChanged = false;
  if (char* name = FieldText(form.text[kArrName])) {
    const int other = find_icom_by_name(m, name, 0);
    // An unchanged name also drops the copy, and the answer stays false.
    if ((other >= 0 && other != icom) || bstrcmp(name, c->name) == 0) {
      // Another arrow's name is refused without a message.
      farzfree(name);
    } else {
      farzfree(c->name);
      c->name = name;
      nameChanged = true;
    }
  }
  char* note = Updated(form, kArrNote, c->notes ? c->notes->note : nullptr);
  if (note) {
    if (!c->notes) c->notes = new_notes();
    if (c->notes) c->notes->note = note;
  } else if (c->notes) {
    // Updated has already freed an emptied note; the notes record itself stays.
    c->notes->note = nullptr;
  }
  c->defn = Updated(form, kArrDefinition, c->defn);

  farzfree(c->author);
  c->author = FieldText(form.text[kArrAuthor]);
  // Dropping an author equal to the model's makes the next load show the model's author, even if
  // that has changed since.
  if (c->author && m->author && bstrcmp(c->author, m->author) == 0)
    c->author = static_cast<char*>(farzfree(c->author));

  // Without add, an arrow with no status of its own that shows 3 keeps its derived status if 3 is
  // left alone; choosing 2 stores one.
  if (add || form.statusCode != form.shownStatus || (form.statusCode == 5 && form.ownStatus == 5)) {
    // Only an Other text (code 5) is freed; the texts for 1 to 4 come from the status object.
    if (form.ownStatus > 4 && c->status) {
      free_status(c->status);
      c->status = nullptr;
    }
    if (form.statusCode >= 1 && form.statusCode <= 4)
      c->status = g_pStatusObject ? g_pStatusObject->GetStatusFromId(form.statusCode - 1) : nullptr;
    else if (form.statusCode == 5)
      c->status = qn_resolve_status(FieldText(form.text[kArrOtherStatus]));
  }
  return nameChanged;
}

}  // namespace pm::dictionaries
