#pragma once
// The model side of the diagram object dictionary editor (dialog 419): what
// the form shows of an object record, how its fields are stored back, how
// Add finds or makes the object and how a typed reference number is
// checked. The dialog procedure moves texts between its controls and an
// ObjectForm; everything that touches the model is here, free of windows.
#include <string>

#include "platform/core/wintypes.h"
#include "procdata/core/model.h"
#include "uiresources/string_ids.h"

// The status code of a status text: 0 none, 1 to 4 the shared texts, 5
// any other (the status texts of the program, g_pStatusObject).
int get_status_code(const char* status);

namespace pm::dictionaries {

// The form's texts as the dialog holds them, each with its changed mark
// (the edit's modify flag).
enum ObjectField {
  kObjName,
  kObjDefinition,
  kObjSource,
  kObjNote,
  kObjObjects,
  kObjFacts,
  kObjDescription,
  kObjConstraints,
  kObjAuthor,
  kObjOtherStatus,
  kObjFieldCount
};

struct ObjectForm {
  std::string text[kObjFieldCount];
  bool modified[kObjFieldCount] = {};
  int statusCode = 0;   // the checked status radio: 0 undecided, 1..5
  int ownStatus = 0;    // code of the record's own status at loading
  int shownStatus = 0;  // code shown at loading
  int refnum = -1;      // the reference number accepted so far
  // What the dialog shows besides the texts.
  BYTE recordKind = 0;    // the record's kind (0 activity, 2 arrow name, 3 entity
                          // name, 4 own name, 5-9 junctions)
  BYTE objectType = 0;    // the record's box type (0 activity, 4, 5, 6, 7)
  int typeRadio = 41900;  // 41900 to 41904
  pm::uiresources::StringId listLabel = pm::uiresources::kStrActivitY;  // label 634
  pm::uiresources::StringId nameLabel = pm::uiresources::kStrName;  // "Name" or "Name (Read Only)"
  bool nameEnabled = true;  // false for objects showing an arrow's or entity's name
  bool costsEnabled = false;
  bool refnumShown = false;
};

// The form of an object record (Load); an empty form for -1 or a free slot.
ObjectForm LoadObjectForm(sModel* model, int actid);
// Empties the texts that Clear empties, marks them changed and leaves the
// status undecided; name and reference number stay.
void ClearObjectForm(ObjectForm* form);

enum class ObjectSave { kUpdate, kAdd, kClose };

struct ObjectSaveResult {
  bool wrote = false;        // the record changed (the model is marked)
  bool nameRefused = false;  // "Name already defined." was shown
  bool renamed = false;      // the list entry must be replaced by listText
  std::string listText;
};

// Stores the form into the record (Save); with actid -1 nothing is written.
// editorType is the object type of the type radios.
ObjectSaveResult SaveObjectForm(sModel* model, int actid, const ObjectForm& form, int editorType,
                                ObjectSave command);

// Add: the object of the editor's type with the form's name, else a new
// record of the editor's kind and type named so (its list text in
// *listText, *created set, the record reported added to the model-change
// observers); -1 for an empty name.
int AddObjectRecord(sModel* model, const ObjectForm& form, BYTE editorKind, int editorType,
                    std::string* listText, bool* created);

// The check of a reference number typed for the shown object: data stores
// and externals through valid_dsext_num, junctions against the other
// junctions without master; a conflict shows "Number is already in use.".
bool AcceptObjectNumber(sModel* model, BYTE recordKind, int editorType, int number, int actid);

// The list text of an object: its display name without carriage returns,
// "Untitled Object %d" without one.
std::string ObjectListText(sModel* model, int actid);

}  // namespace pm::dictionaries
