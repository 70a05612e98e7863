/*
 * Moves one object record between the model and an ObjectForm. LoadObjectForm copies the texts,
 * status and number out, and SaveObjectForm stores what was edited or differs. AddObjectRecord
 * finds a record by name or makes one, and AcceptObjectNumber tests a typed number. A save
 * compares against ownStatus, shownStatus and refnumShown as the load left them, so these must
 * travel with the form. The global g_chflg carries text edits within one save, and real changes
 * end in dirty_mod.
 */
#include "modelstudio/dictionaries/core/object_dictionary.h"

#include <algorithm>
#include <cstring>

#include "base/basicutil/status_strings.h"
#include "base/basicutil/string_functions.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/shell/core/model_utils.h"
#include "platform/core/services.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_events.h"
#include "procdata/core/objects.h"
#include "procdata/core/text_output.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

// A null text is code 0, so a record without a status reads as none. Without the status object
// every non-null text counts as 5.
int get_status_code(const char* status) {
  if (!status) return 0;
  return g_pStatusObject ? g_pStatusObject->GetStatusEditCode(status) : 5;
}

namespace pm::dictionaries {
namespace {

constexpr BYTE kKindArrow = 2;
constexpr BYTE kKindEntity = 3;
constexpr BYTE kKindJunctionFirst = 5;
constexpr BYTE kKindJunctionLast = 9;

// Null for a null model, an id outside 0..actslots-1 or a free slot, so callers need only one
// test.
sActiv* Record(sModel* m, int id) {
  if (!m || !m->acts || id < 0 || id >= m->actslots || !m->acts[id].inuse) return nullptr;
  return &m->acts[id];
}

// Arrow and entity objects show a name that belongs to another table, reached through xref. The
// pointer is borrowed and must not be freed; it is null when xref is out of range.
const char* DisplayName(const sModel* m, const sActiv& a) {
  if (a.kind == kKindArrow)
    return a.xref >= 0 && a.xref < m->icomslots && m->icoms[a.xref].inuse ? m->icoms[a.xref].name
                                                                          : nullptr;
  if (a.kind == kKindEntity)
    return a.xref >= 0 && a.xref < m->entslots ? m->ents[a.xref].name : nullptr;
  return a.name;
}

// std::string cannot be built from a null pointer. Past this point a missing text and an empty one
// look the same.
std::string Or(const char* text) { return text ? text : ""; }

// The field's text as get_dlgitem_str gives it: trailing blanks cut, null
// for an empty field.
char* FieldText(const std::string& text) {
  if (text.empty()) return nullptr;
  // Only blanks at the end go: " ab  " becomes " ab", and line breaks stay.
  std::string s = text;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return pm::procdata::DupText(s.c_str());
}

// Null equals only null, so a missing text differs from an empty string, and strcmp never sees a
// null pointer.
bool SameText(const char* a, const char* b) {
  if (!a || !b) return !a && !b;
  return std::strcmp(a, b) == 0;
}

// update_dlgitem_str over the form: an unchanged field keeps the stored text.
bool UpdateText(char*& stored, const ObjectForm& form, ObjectField field) {
  if (!form.modified[field]) return false;
  // Raised for every marked field, even when the text was typed back to what it was. The return
  // value reports a real difference, so such an edit marks the model but does not count as a
  // change of the record.
  g_chflg = 1;
  char* text = FieldText(form.text[field]);
  // Has to be compared before the old text is freed on the next line. Afterwards the record owns
  // the new text.
  const bool differs = !SameText(text, stored);
  farzfree(stored);
  stored = text;
  return differs;
}

}  // namespace

std::string ObjectListText(sModel* m, int actid) {
  const sActiv* a = Record(m, actid);
  if (!a) return std::string();
  const char* name = DisplayName(m, *a);
  std::string shown;
  if (name) {
    char* copy = CopyStringStripCRs(name);
    // The string takes its own characters, so the stripped copy can be freed at once.
    shown = Or(copy);
    farzfree(copy);
  }
  // Tests the stripped text, so a name made only of carriage returns also gets the untitled text
  // with its id.
  if (shown.empty()) shown = Or(LoadMsgStr1d(kStrUntitledObject, actid));
  return shown;
}

ObjectForm LoadObjectForm(sModel* m, int actid) {
  ObjectForm f;
  const sActiv* a = Record(m, actid);
  if (!a) return f;
  f.recordKind = a->kind;
  f.objectType = a->boxtype;
  // Box types below 4 share radio 41900; above that the radio is 41897 plus the type, capped: 4
  // gives 41901, 6 gives 41903, 7 and higher give 41904. The cap also keeps the index into the
  // five labels below in range.
  f.typeRadio = a->boxtype < 4 ? 41900 : std::min(41897 + a->boxtype, 41904);
  static constexpr pm::uiresources::StringId kLabels[] = {kStrActivitY, kStrDataStore, kStrEXternal,
                                                          kStrReferent, kStrJunction};
  f.listLabel = kLabels[f.typeRadio - 41900];
  f.text[kObjName] = Or(DisplayName(m, *a));
  f.costsEnabled = a->kind == 0;
  f.nameEnabled = a->kind != kKindArrow && a->kind != kKindEntity;
  f.nameLabel = f.nameEnabled ? kStrName : kStrNameReadOnly;
  f.text[kObjDefinition] = Or(a->defn);
  f.text[kObjSource] = Or(a->source);
  // Box types 4, 5 and 7 to 11 show a number. For the others refnum stays -1, and the save leaves
  // the record's number alone because refnumShown is false.
  f.refnumShown = !(a->boxtype == 6 || a->boxtype < 4 || a->boxtype > 11);
  if (f.refnumShown) f.refnum = a->num;
  if (const sNotes* n = a->notes) {
    f.text[kObjNote] = Or(n->note);
    f.text[kObjObjects] = Or(n->objects);
    f.text[kObjFacts] = Or(n->facts);
    f.text[kObjDescription] = Or(n->descr);
    f.text[kObjConstraints] = Or(n->constraints);
  }
  // The model's author stands in for a missing one. Saving the form unchanged does not make it the
  // object's own, since the save drops an author equal to the model's.
  f.text[kObjAuthor] = Or(a->author ? a->author : m->author);
  // The two codes part when the record has no status: ownStatus stays 0 while shownStatus takes
  // the code get_act_status leads to. The save uses the first to decide what to free and the
  // second to see whether another radio was chosen.
  f.ownStatus = f.shownStatus = get_status_code(a->status);
  const char* status = a->status;
  if (f.ownStatus == 0) {
    status = get_act_status(m, actid);
    f.shownStatus = get_status_code(status);
  }
  f.statusCode = f.shownStatus;
  if (f.shownStatus == 5)
    f.text[kObjOtherStatus] =
        Or(status ? status : (g_pStatusObject ? g_pStatusObject->GetUnknown() : nullptr));
  return f;
}

void ClearObjectForm(ObjectForm* f) {
  for (ObjectField field : {kObjNote, kObjDefinition, kObjSource, kObjAuthor, kObjOtherStatus,
                            kObjObjects, kObjFacts, kObjDescription, kObjConstraints}) {
    f->text[field].clear();
    // Without this mark UpdateText would skip the emptied field and the record would keep its old
    // text.
    f->modified[field] = true;
  }
  f->statusCode = 0;
}

ObjectSaveResult SaveObjectForm(sModel* m, int actid, const ObjectForm& form, int editorType,
                                ObjectSave command) {
  ObjectSaveResult r;
  // Reset before the id is checked, so after a call the flag speaks only of this save.
  g_chflg = 0;
  sActiv* a = Record(m, actid);
  if (!a) return r;
  bool changed = false;

  // Texts: an edited field replaces the stored text (null when emptied).
  changed |= UpdateText(a->defn, form, kObjDefinition);
  // The |= form runs UpdateText even when changed is already true; a short-circuiting || would
  // skip storing the later fields.
  changed |= UpdateText(a->source, form, kObjSource);
  if (form.modified[kObjNote]) {
    // UpdateText works on a local pointer, so the notes block is made only once there is a text to
    // hold. It also frees the old note, so the pointer must go back into an existing block even
    // when null, or the block would keep a freed one.
    char* note = a->notes ? a->notes->note : nullptr;
    changed |= UpdateText(note, form, kObjNote);
    if (note && !a->notes) a->notes = new_notes();
    if (a->notes) a->notes->note = note;
  }
  // Repeats the steps of the note for the other four texts, each paired with the sNotes member
  // that holds it.
  for (auto [field, member] :
       {std::pair{kObjObjects, &sNotes::objects}, std::pair{kObjFacts, &sNotes::facts},
        std::pair{kObjDescription, &sNotes::descr},
        std::pair{kObjConstraints, &sNotes::constraints}}) {
    if (!form.modified[field]) continue;
    char* text = a->notes ? a->notes->*member : nullptr;
    changed |= UpdateText(text, form, field);
    if (text && !a->notes) a->notes = new_notes();
    if (a->notes) a->notes->*member = text;
  }
  if (g_chflg) dirty_mod(m);

  // Author: a text equal to the model's author is kept as none, so the
  // object follows later changes of the model's author.
  char* author = FieldText(form.text[kObjAuthor]);
  // Remembered before the record is touched. If the record has no author and the form shows the
  // model's, the text is stored and dropped again below, and this comparison then finds no change.
  const bool authorWas = a->author != nullptr;
  std::string oldAuthor = Or(a->author);
  if (bstrcmp(author, a->author) != 0) {
    farzfree(a->author);
    a->author = author;
    // The record owns the text now; clearing the local pointer keeps the free below from releasing
    // it.
    author = nullptr;
    const int dgr = tc_get_dgr_of_actid(m, actid);
    if (dgr >= 0) dirty_dgr(m, dgr);
  }
  farzfree(author);
  if (a->author && m->author && std::strcmp(a->author, m->author) == 0)
    a->author = static_cast<char*>(farzfree(a->author));
  if (authorWas != (a->author != nullptr) || oldAuthor != Or(a->author)) changed = true;

  // Status: written when asked for, when another radio was chosen, or when
  // Other is chosen again on an object already at Other.
  if (command == ObjectSave::kAdd || form.statusCode != form.shownStatus ||
      (form.statusCode == 5 && form.ownStatus == 5)) {
    char* before = a->status;
    // A copy of the characters, because free_status may release the ones that before points to.
    const std::string beforeText = Or(before);
    // Only codes above 4 are texts of the record itself. Codes 1 to 4 are shared and must not be
    // freed here.
    if (form.ownStatus > 4 && a->status) {
      free_status(a->status);
      a->status = nullptr;
    }
    if (form.statusCode >= 1 && form.statusCode <= 4) {
      // Radios count from 1 and the status object from 0, so code 4 asks for id 3.
      a->status = g_pStatusObject ? g_pStatusObject->GetStatusFromId(form.statusCode - 1) : nullptr;
    } else if (form.statusCode == 5) {
      a->status = qn_resolve_status(FieldText(form.text[kObjOtherStatus]));
    }
    if (a->status != before || Or(a->status) != beforeText) changed = true;
  }

  // Name: not for objects that show an arrow's or entity's name.
  if (a->kind != kKindArrow && a->kind != kKindEntity) {
    char* name = FieldText(form.text[kObjName]);
    if (name && a->name && skipwhitecmpi(name, a->name) == 0) {
      // The same name up to blanks and case: nothing changes.
      farzfree(name);
    } else {
      const int other = find_actid_by_name(m, name, editorType);
      // Only the name is refused. The texts, author and status stored above stay written, and the
      // number below is still handled.
      if (other >= 0 && other != actid) {
        AfxMessageBox(LoadMsgStr(kStrNameAlreadyDefined), MB_OK | MB_ICONEXCLAMATION);
        r.nameRefused = true;
        farzfree(name);
      } else if (!name && !a->name) {
        // Still unnamed.
      } else {
        // For kinds above 3 the name loses its carriage returns. If nothing is left, the copy is
        // freed and the object is treated as unnamed.
        if (name && a->kind > 3) {
          char* flat = CopyStringStripCRs(name);
          farzfree(name);
          name = flat && *flat ? flat : static_cast<char*>(farzfree(flat));
        }
        // set_activity_name takes no model, so gp_cm has to point at m during the call and is put
        // back right after.
        sModel* current = gp_cm;
        gp_cm = m;
        pm::shell::set_activity_name(actid, name);
        gp_cm = current;
        changed = true;
        r.renamed = true;
        r.listText = ObjectListText(m, actid);
      }
    }
  }

  // The number only where the form showed one: an activity's form holds
  // none to give a data store it is copied into.
  if (form.refnumShown && a->kind >= 1 && a->kind <= 9 && a->num != form.refnum) {
    a->num = form.refnum;
    changed = true;
  }
  // Every change of the record marks the model, not only the texts.
  if (changed) dirty_mod(m);
  r.wrote = changed;
  return r;
}

int AddObjectRecord(sModel* m, const ObjectForm& form, BYTE editorKind, int editorType,
                    std::string* listText, bool* created) {
  *created = false;
  char* name = FieldText(form.text[kObjName]);
  if (!name || !m) {
    farzfree(name);
    return -1;
  }
  const int found = find_actid_by_name(m, name, editorType);
  // An object of that name is returned as it is: its fields are not filled from the form, and
  // created stays false.
  if (found >= 0) {
    farzfree(name);
    *listText = ObjectListText(m, found);
    return found;
  }
  const int id = new_activ(m);
  if (id < 0) {
    farzfree(name);
    return -1;
  }
  sActiv& a = m->acts[id];
  a.kind = editorKind;
  a.boxtype = editorKind == 0 ? 0 : static_cast<BYTE>(editorType);
  // Box type 6 carries no number. Kinds 1 to 4 take the next number for their box type and
  // junctions take theirs from next_valid_junc_num; kind 0 keeps what new_activ set.
  if (a.boxtype == 6)
    a.num = -1;
  else if (editorKind >= 1 && editorKind <= 4)
    a.num = next_valid_dsext_num(m, a.boxtype);
  else if (editorKind >= kKindJunctionFirst && editorKind <= kKindJunctionLast)
    a.num = next_valid_junc_num(m);
  // The record takes over the text, which is why this path does not free it.
  a.name = name;
  dirty_mod(m);
  *created = true;
  *listText = ObjectListText(m, id);
  // Reported last, when kind, number and name are in place for the observers.
  pm::procdata::NotifyModelChange(pm::procdata::ModelChange::kAdded,
                                  pm::procdata::ModelObjectKind::kActivity, m, id);
  return id;
}

bool AcceptObjectNumber(sModel* m, BYTE recordKind, int editorType, int number, int actid) {
  // Zero and negative numbers pass unchecked, so several objects may be without a number.
  if (!m || number <= 0) return true;
  if (recordKind >= 1 && recordKind <= 4)
    return valid_dsext_num(1, m, static_cast<BYTE>(editorType), number, actid) != 0;
  if (recordKind < kKindJunctionFirst || recordKind > kKindJunctionLast) return true;
  for (int i = 0; i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    // A junction whose orig names a master is passed over, so an instance may carry the same
    // number as another junction.
    if (i == actid || !a.inuse || a.kind < kKindJunctionFirst || a.kind > kKindJunctionLast ||
        a.orig != -1 || a.num != number)
      continue;
    AfxMessageBox(LoadMsgStr(kStrNumberAlreadyUse), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

}  // namespace pm::dictionaries
