// Describing mode and the wording of display lines: the lines a record's
// server operations leave while a display list is produced, the built-in
// texts of every kind and the popup tables of details.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "repository/repocore/base_object.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/message.h"
#include "repository/repocore/phys_prop_handler.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/text_prop_handler.h"
#include "repository/repomodels/semantic_registry.h"
#include "repository/repomodels/update_display.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

using pm::repocore::LayerText;

// The record whose display lines are being produced. AddToScript compares new updates with it,
// passes it on as the record the new line belongs to, and takes its operation when the line has no
// update of its own. It may be null, in which case such a line gets operation 0.
CQNUpdate* CQNObject::m_pCurrentUpdate = nullptr;

namespace {

// Strings of the layer's tables.
constexpr UINT kIdsSetProperty = 21014;
constexpr UINT kIdsAssignProfile = 21021;
constexpr UINT kIdsSetDefaultProfile = 21022;
constexpr UINT kIdsClearProfile = 21023;
constexpr UINT kIdsRename = 21027;
constexpr UINT kIdsClearPropertyValue = 21033;
constexpr UINT kIdsAddMember = 21034;
constexpr UINT kIdsRemoveMember = 21051;
// The old and new value texts are label prefixes that get the property name appended, while the
// four row texts after them are printf formats that take the name as their one argument.
constexpr UINT kIdsOldValue = 21533;
constexpr UINT kIdsNewValue = 21534;
constexpr UINT kIdsSetPropertyRow = 21535;
constexpr UINT kIdsClearPropertyRow = 21536;
constexpr UINT kIdsSetPhysicalPropertyRow = 21539;
constexpr UINT kIdsClearPhysicalPropertyRow = 21540;
constexpr UINT kIdsOperationCreate = 21541;
constexpr UINT kIdsOperationDelete = 21542;
constexpr UINT kIdsOperation = 21543;
constexpr UINT kIdsOperationAddMember = 21544;
constexpr UINT kIdsOperationRemoveMember = 21545;
constexpr UINT kIdsOperationAssignProfile = 21546;
constexpr UINT kIdsOperationSetPermission = 21547;
// Fact wordings, chosen in place of the update wordings when IsFact() holds. Each must take the
// same kinds of arguments as DescribeUpdate passes beside it: class name and name for the name
// text, and the object's script name first for the other two.
constexpr UINT kIdsFactName = 21599;
constexpr UINT kIdsFactProperty = 21600;
constexpr UINT kIdsFactNoProperty = 21601;

// Formats into the shared script-text buffer, always within its size.
void FormatScriptText(const char* format, ...) {
  // The format usually comes from the layer's string tables, so the compiler cannot check it
  // against the arguments. A changed text must keep the number, order and type of its
  // placeholders.
  va_list args;
  va_start(args, format);
  std::vsnprintf(CQNObject::m_pScriptTextBuf, CQNObject::kScriptTextBytes, format, args);
  va_end(args);
}

CString ScriptName(CQNObject* object) {
  CString name;
  if (object != nullptr) pm::repocore::ScriptNameOf(object, name, 1, 1);
  return name;
}

// Null objects and null names become an empty string, so the result can go straight to a %s
// placeholder. ClassNameOf follows the same rule.
CString NameOf(CQNObject* object) {
  const char* name = object != nullptr ? object->GetName() : nullptr;
  return name != nullptr ? name : "";
}

CString ClassNameOf(CQNObject* object) {
  const char* name = object != nullptr ? object->GetClassName() : nullptr;
  return name != nullptr ? name : "";
}

// The label of a physical property: its catalogue name, the script's name
// of a user-defined property, or "PID=<id>".
CString PhysicalLabel(CQNUpdate* record, unsigned id) {
  // The sources are tried in order and the first text that is not empty wins. For id 42 with
  // neither a catalogue name nor a script name the label is "PID=42", so a line is never left
  // without a label.
  CString label = CQNObject::GetPropertyName(static_cast<unsigned short>(id));
  if (label.empty() && record->GetScript() != nullptr)
    label = record->GetScript()->UDPName(static_cast<unsigned short>(id));
  if (label.empty()) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "PID=%u", id);
    label = buffer;
  }
  return label;
}

// Sets present apart from the text because a property can exist and still have an empty value.
// DescribeUpdate needs that difference to choose between the set and the clear wording.
CString PhysicalValue(CQNObject* object, unsigned id, bool* present) {
  *present = false;
  if (object == nullptr) return CString();
  CQNPhysicalProperty* property = object->FindProperty(id);
  if (property == nullptr) return CString();
  *present = true;
  CString text = pm::repomodels::PhysicalValueText(property);
  // FindProperty hands over an object that the caller must delete, so the text is taken first and
  // the property freed before returning.
  delete property;
  return text;
}

// With no current repository no id counts as a text property, and callers then take the
// DisplayProperty path.
bool IsTextProperty(unsigned short id) {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  return repository != nullptr && repository->IsTextProperty(id) != 0;
}

// A text property through the object's text-property handler.
CString TextPropertyOf(CQNObject* object, unsigned short id) {
  if (object == nullptr) return CString();
  auto* handler = static_cast<CQNTextPropHandler*>(object->GetTextPropHandler());
  if (handler == nullptr) return CString();
  const char* text = nullptr;
  // The handler writes a pointer into text, which is why the size passed is that of the pointer
  // and not of a string. The characters are returned as a CString, so callers hold no pointer into
  // the handler.
  if (!handler->GetTextProp(id, kTvrTypeReference, sizeof text, &text) || text == nullptr)
    return CString();
  return text;
}

// Creates the table with the first row, so a record that adds no rows leaves the handle at 0 and
// the caller can tell there is nothing to show. Only columns 0 and 1 are filled; a caller that
// wants the editable column sets it on the returned row.
HRTMROW AddRow(HRTM& table, const CString& property, const CString& value) {
  if (table == 0) table = CQNObject::CreatePopupRtm();
  HRTMROW row = rtm_row_add(table);
  rtm_row_set(table, row, 0, RtmValue::Text(property.c_str()));
  rtm_row_set(table, row, 1, RtmValue::Text(value.c_str()));
  return row;
}

// Fills a one-argument layer text. The result is cut at 511 characters, which matters only for
// very long property names.
CString Formatted(UINT id, const CString& argument) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, LayerText(id).c_str(), argument.c_str());
  return buffer;
}

// The value a physical property writes when it saves, when that is one
// text (beside it at most a number at index 0, the flag word of a bridged
// property) equal to the text the review shows: such a value can be typed
// anew. Lists, numbers, references and values shown in another form
// cannot.
class SavedValues : public CQNPropUpdate {
 public:
  // Index 0 is let pass because a number there may be the flag word that accompanies a text. A
  // number at any higher index marks a list or compound value and rules out editing. The method
  // returns 0, as the other two do, since EditableTextIndex takes a nonzero result of Save for a
  // failure.
  TVRRC SaveLong(CQNObject*, unsigned, unsigned long, int index) override {
    if (index > 0) ++others;
    return 0;
  }
  // Keeps the last text and its index. EditableTextIndex accepts them only when texts is exactly
  // 1, so with several texts the overwritten ones do not matter.
  TVRRC SaveString(CQNObject*, unsigned, const char* value, int index) override {
    ++texts;
    text = value != nullptr ? value : "";
    textIndex = index;
    return 0;
  }
  TVRRC SaveReference(CQNObject*, unsigned, CQNObject*, int) override {
    ++others;
    return 0;
  }
  int texts = 0;
  int others = 0;
  CString text;
  int textIndex = 0;
};

// The index of the property's one editable text value, -1 when it has none.
int EditableTextIndex(CQNObject* object, unsigned id, const CString& shown) {
  if (object == nullptr) return -1;
  std::unique_ptr<CQNPhysicalProperty> property(object->FindProperty(id));
  if (property == nullptr) return -1;
  SavedValues saved;
  if (property->Save(&saved) != 0 || saved.texts != 1 || saved.others != 0 || saved.text != shown)
    return -1;
  return saved.textIndex;
}

// Adds the single row of records that have no values to compare and returns 1, the result that
// tells the caller there is something to show.
int OperationRow(HRTM& table, UINT valueId) {
  AddRow(table, LayerText(kIdsOperation), LayerText(valueId));
  return 1;
}

}  // namespace

// --- Linking and describing mode ---

void CQNObject::FindAndLinkRelatedUpdates(CQNUpdate* update, CQNUpdateScript* script) {
  QNSemanticRegistry::Instance()->Fire(update, script);
}

// Takes ownership of update in every case: it is deleted here or handed to the new display line,
// whose destructor deletes it. Callers must not use the pointer afterwards. Returns the line, or
// null when no display script is active or no line could be made.
CQNUpdateDisplay* CQNObject::AddToScript(CQNUpdate* update) {
  // An update of the same class as the current record would only repeat it. It is dropped, and the
  // line then stands for the current record itself instead of being nested under it.
  if (update != nullptr && m_pCurrentUpdate != nullptr &&
      update->GetUpdateClass() == m_pCurrentUpdate->GetUpdateClass()) {
    delete update;
    update = nullptr;
  }
  if (m_pDisplayUpdateScript == nullptr) {
    delete update;
    return nullptr;
  }
  // The operation is that of the nested update if there is one, otherwise that of the current
  // record.
  const WORD operation = static_cast<WORD>(
      update != nullptr ? update->GetOperation()
                        : (m_pCurrentUpdate != nullptr ? m_pCurrentUpdate->GetOperation() : 0));
  CQNUpdateDisplay* display = nullptr;
  if (CQNClassFactory* factory = GetCurrentClassFactory())
    display = factory->CreateUpdateDisplay(m_pDisplayUpdateScript, GetHandle(), operation,
                                           m_pCurrentUpdate, TVR_UPDATE_STATUS{}, 0, update);
  if (display == nullptr) {
    delete update;
    return nullptr;
  }
  // The line joins the list only after it is built, so while its constructor searches the list for
  // the record's main line it cannot meet itself.
  m_pDisplayUpdateScript->AddTail(display);
  return display;
}

// Tells whether the display script already has a line for this object with the given operation,
// comparing the cells and not the records. The cast relies on the list holding nothing but display
// lines.
int CQNObject::FindInScript(int operation) {
  if (m_pDisplayUpdateScript == nullptr) return 0;
  for (POSITION pos = m_pDisplayUpdateScript->GetHeadPosition(); pos != nullptr;) {
    auto* d = static_cast<CQNUpdateDisplay*>(m_pDisplayUpdateScript->GetNext(pos));
    if (d->GetPropA(kColObject) == GetHandle() &&
        d->GetPropA(kColOperation) == static_cast<DWORD>(operation))
      return 1;
  }
  return 0;
}

// --- Texts ---

int CQNObject::ReturnUpdateInfo(char* buffer, int size) {
  // Hands out the shared script text. No text gives 0; a null buffer only asks whether there is a
  // text and gives 1 if so.
  if (m_pScriptTextBuf[0] == '\0') return 0;
  if (buffer == nullptr) return 1;
  if (size <= 0) return 0;
  buffer[0] = '\0';
  const std::size_t length = strnlen(m_pScriptTextBuf, kScriptTextBytes - 1);
  const int n = size - 1;
  // A text shorter than size - 1 is copied whole with its terminator. With size 20, n is 19 and up
  // to 18 characters fit.
  if (length < static_cast<std::size_t>(n)) {
    std::memcpy(buffer, m_pScriptTextBuf, length + 1);
    return 1;
  }
  // Longer texts need room for at least one character before the dots. With size 20, 15 characters
  // are copied, then "..." at positions 15 to 17 and the terminator at 18. When n is below 5 the
  // buffer stays an empty string and the result is 0.
  if (n < 5) return 0;
  std::memcpy(buffer, m_pScriptTextBuf, static_cast<std::size_t>(n - 4));
  std::memcpy(buffer + n - 4, "...", 4);
  return 1;
}

// Replaces the numeric code of a Type or Cardinality property by its wording. Any other property,
// a code without a wording, or a value that is not one whole number comes back unchanged.
CString CQNObject::GetTevroTypeInfo(unsigned short propertyId, const CString& value) {
  // DisplayProperty treats an id of 0 from PropertyIdOf as no such property. Without this exit an
  // id of 0 could match a property name that this object lacks.
  if (propertyId == 0) return value;
  const char* word = nullptr;
  char* end = nullptr;
  const long code = std::strtol(value.c_str(), &end, 10);
  // Requires digits to have been read and nothing to follow them, so "4" becomes "Many To Many
  // Relationship" while "4x" and an empty value stay as they are.
  const bool number = !value.empty() && end != value.c_str() && *end == '\0';
  if (number && propertyId == pm::repocore::PropertyIdOf(this, "Type")) {
    switch (code) {
      case 1:
        word = "Independent Entity";
        break;
      case 2:
        word = "Identifying Relationship";
        break;
      case 4:
        word = "Many To Many Relationship";
        break;
      case 6:
        word = "Dependent Entity";
        break;
      case 7:
        word = "Non Identifying Relationship";
        break;
      case 9:
        word = "Subcategory Relationship";
        break;
      case 17:
        word = "View";
        break;
      default:
        break;
    }
  } else if (number && propertyId == pm::repocore::PropertyIdOf(this, "Cardinality")) {
    // The worded cardinalities are negative codes, which strtol reads with their sign: "-2"
    // becomes "One or More". A positive value such as "5" falls to the default and is shown as the
    // number.
    switch (code) {
      case -1:
        word = "Zero or One";
        break;
      case -2:
        word = "One or More";
        break;
      case -3:
        word = "Zero, One or More";
        break;
      default:
        break;
    }
  }
  return word != nullptr ? CString(word) : value;
}

// Builds the sentence for a record in the shared script buffer and lets ReturnUpdateInfo copy it
// out, so the null buffer and shortening rules are the ones given there. The operation is tested
// first and, for kTvrUpdateOther, the update class. A record that fits no branch returns 0 with
// the shared text cleared.
int CQNObject::DescribeUpdate(CQNUpdate* update, char* buffer, int size) {
  // Clearing first keeps the text of an earlier record from being returned when a branch leaves
  // without writing.
  ClearScriptText();
  if (update == nullptr) return 0;
  const bool facts = update->IsFact();
  const TVRUPDATE operation = update->GetOperation();
  const CString me = ScriptName(this);
  if (operation == kTvrUpdateCreate) {
    FormatScriptText(LayerText(facts ? kIdsFactObject : kIdsCreateObject).c_str(), me.c_str());
  } else if (operation == kTvrUpdateDelete) {
    FormatScriptText(LayerText(facts ? kIdsFactNoObject : kIdsDeleteObject).c_str(), me.c_str());
  } else if (operation == kTvrUpdateOther) {
    const unsigned short kind = update->GetUpdateClass();
    if (kind == CQNRepository::m_nDoSetProperty) {
      CString name;
      update->GetPropertyName(name);
      CQNObject* to = update->GetTo();
      // A name change has its own wording: the old script name comes from this object and the new
      // name from the target object.
      if (name == "Name") {
        if (facts) {
          FormatScriptText(LayerText(kIdsFactName).c_str(), ClassNameOf(to).c_str(),
                           NameOf(to).c_str());
        } else {
          FormatScriptText(LayerText(kIdsRename).c_str(), me.c_str(), NameOf(to).c_str());
        }
      } else {
        CString value;
        // A result of 0 means there is no value to show on the target object, and the record is
        // then worded as clearing the property.
        if (DisplayProperty(to, name.c_str(), value) != 0) {
          FormatScriptText(LayerText(facts ? kIdsFactProperty : kIdsSetProperty).c_str(),
                           me.c_str(), name.c_str(), value.c_str());
        } else {
          FormatScriptText(LayerText(facts ? kIdsFactNoProperty : kIdsClearPropertyValue).c_str(),
                           me.c_str(), name.c_str());
        }
      }
    } else if (kind == CQNRepository::m_nDoSetPhysicalProp) {
      const unsigned id = update->GetPropertyId();
      const CString label = PhysicalLabel(update, id);
      bool present = false;
      CString value = PhysicalValue(update->GetTo(), id, &present);
      if (present) {
        // Only entities and relationships have their codes put into words. This happens before the
        // truncation, because the code has to be read as a complete number.
        if (GetClass() == CQNRepository::m_nEntity_Class ||
            GetClass() == CQNRepository::m_nRelationship_Class)
          value = GetTevroTypeInfo(static_cast<unsigned short>(id), value);
        QNOUpdateDescriptionEmitterRegistry::Instance()->TruncatePropertyValue(value);
        FormatScriptText(LayerText(facts ? kIdsFactPropertyPlain : kIdsSetPropertyPlain).c_str(),
                         me.c_str(), label.c_str(), value.c_str());
      } else {
        FormatScriptText(LayerText(facts ? kIdsFactNoPropertyPlain : kIdsClearProperty).c_str(),
                         me.c_str(), label.c_str());
      }
    } else if (kind == CQNRepository::m_nDoSetProfileAssignment) {
      auto* r = dynamic_cast<CQNDoSetProfileAssign*>(update);
      if (r == nullptr) return 0;
      // A handle of 0 stands for no user or no profile and is not looked up. A missing user
      // selects the default profile wording below.
      CQNObject* user = r->GetUser() != 0 ? Deref(r->GetUser(), kAnyClass) : nullptr;
      CQNObject* profile = r->GetProfile() != 0 ? Deref(r->GetProfile(), kAnyClass) : nullptr;
      // Without a profile or a target the record counts as clearing the assignment. A missing user
      // then yields an empty name in the text.
      if (profile != nullptr && r->GetTarget() != nullptr) {
        if (user != nullptr) {
          FormatScriptText(LayerText(kIdsAssignProfile).c_str(), me.c_str(),
                           ScriptName(user).c_str(), ScriptName(profile).c_str());
        } else {
          FormatScriptText(LayerText(kIdsSetDefaultProfile).c_str(), NameOf(profile).c_str());
        }
      } else {
        FormatScriptText(LayerText(kIdsClearProfile).c_str(), me.c_str(), ScriptName(user).c_str());
      }
    } else if (kind == CQNRepository::m_nDoSetPermission) {
      auto* r = dynamic_cast<CQNDoSetPermission*>(update);
      if (r == nullptr) return 0;
      // A missing target is tested before the granted flag, so that flag decides the wording only
      // when a target exists.
      const UINT id = r->GetTarget() == nullptr ? 21026 : (r->GetGranted() != 0 ? 21024 : 21025);
      FormatScriptText(LayerText(id).c_str(), me.c_str(), r->GetPermission());
    } else if (kind == CQNRepository::m_nDoAddMember || kind == CQNRepository::m_nDoRemoveMember) {
      // The member comes first in the argument list and the object that gains or loses it second,
      // the reverse of the other wordings, which begin with this object.
      FormatScriptText(
          LayerText(kind == CQNRepository::m_nDoAddMember ? kIdsAddMember : kIdsRemoveMember)
              .c_str(),
          ScriptName(update->Get2ndObject()).c_str(), me.c_str());
    } else {
      return 0;
    }
  } else {
    return 0;
  }
  return ReturnUpdateInfo(buffer, size);
}

// --- Popup tables ---

HRTM CQNObject::CreatePopupRtm() {
  // The order in which the columns are added fixes their indexes: property 0, value 1, editable 2.
  // AddRow and the GetPopupInfo methods write by these numbers, so a new column belongs at the
  // end.
  HRTM table = rtm_create("popup", 5, 3);
  rtm_col_add(table, RTM_COL_STRING, "property");
  rtm_col_add(table, RTM_COL_STRING, "value");
  const int editable = rtm_col_add(table, RTM_COL_SHORT, "editable");
  rtm_col_init_null(table, editable);
  return table;
}

int CQNObject::GetUpdatePopupInfo(CQNUpdate* update, HRTM& table) {
  return update != nullptr ? update->GetPopupInfo(table) : 0;
}

int CQNDoCreate::GetPopupInfo(HRTM& table) { return OperationRow(table, kIdsOperationCreate); }
int CQNDoDelete::GetPopupInfo(HRTM& table) { return OperationRow(table, kIdsOperationDelete); }
int CQNDoAddMember::GetPopupInfo(HRTM& table) {
  return OperationRow(table, kIdsOperationAddMember);
}
int CQNDoRemoveMember::GetPopupInfo(HRTM& table) {
  return OperationRow(table, kIdsOperationRemoveMember);
}
int CQNDoSetProfileAssign::GetPopupInfo(HRTM& table) {
  return OperationRow(table, kIdsOperationAssignProfile);
}
int CQNDoSetPermission::GetPopupInfo(HRTM& table) {
  return OperationRow(table, kIdsOperationSetPermission);
}

// Builds up to three rows: the operation, the old value and the new value. When there is neither
// an old nor a new value it returns 0 before the first AddRow, so no table is created.
int CQNDoSetProperty::GetPopupInfo(HRTM& table) {
  CString name;
  GetPropertyName(name);
  CQNObject* object = GetObjectA();
  CQNObject* to = Get2ndObject();
  const unsigned short id = pm::repocore::PropertyIdOf(object, name.c_str());
  const bool text = IsTextProperty(id);
  CString oldValue;
  CString newValue;
  // If the record's object and its target are the same object, its present value is already the
  // new one, and no old value is read.
  if (object != nullptr && object != to) {
    if (text) {
      oldValue = TextPropertyOf(object, id);
    } else {
      CQNObject::DisplayProperty(object, name.c_str(), oldValue);
    }
  }
  if (text) {
    newValue = TextPropertyOf(to, id);
  } else {
    CQNObject::DisplayProperty(to, name.c_str(), newValue);
  }
  bool modified = false;
  // A value typed in the review wins over the one in the target object.
  if (GetDisplay() != nullptr && GetDisplay()->GetModifiedValue() != nullptr) {
    newValue = GetDisplay()->GetModifiedValue();
    modified = true;
  }
  // A typed value counts as new even when it is empty, so emptying a text is shown as setting it
  // and not as clearing the property.
  const bool hasNew = modified || !newValue.empty();
  if (oldValue.empty() && !hasNew) return 0;
  AddRow(table, LayerText(kIdsOperation),
         Formatted(hasNew ? kIdsSetPropertyRow : kIdsClearPropertyRow, name));
  if (!oldValue.empty()) AddRow(table, LayerText(kIdsOldValue) + name, oldValue);
  if (hasNew) {
    HRTMROW row = AddRow(table, LayerText(kIdsNewValue) + name, newValue);
    // The editable cell holds 0 for a property that is not a text, 1 for an editable text and 2
    // for a text that already has a typed value.
    const LONG editable = !text ? 0 : (modified ? 2 : 1);
    rtm_row_set(table, row, 2, RtmValue::Number(editable));
  }
  return 1;
}

int CQNDoSetPhysicalProp::GetPopupInfo(HRTM& table) {
  CString name;
  GetPropertyName(name);
  CQNObject* object = GetObjectA();
  bool present = false;
  // As in the property version, no old value is read when object and target are the same. The
  // present flag is not used in this method, which judges by whether the text is empty.
  const CString oldValue = object != GetTo() ? PhysicalValue(object, m_nPropId, &present) : "";
  CString newValue = PhysicalValue(GetTo(), m_nPropId, &present);
  // A single text value is editable as a text property's is; a typed
  // value (column 13) replaces it.
  const bool editable = !newValue.empty() && EditableTextIndex(GetTo(), m_nPropId, newValue) >= 0;
  bool modified = false;
  if (editable && GetDisplay() != nullptr && GetDisplay()->GetModifiedValue() != nullptr) {
    newValue = GetDisplay()->GetModifiedValue();
    modified = true;
  }
  const bool hasNew = modified || !newValue.empty();
  if (oldValue.empty() && !hasNew) return 0;
  AddRow(table, LayerText(kIdsOperation),
         Formatted(hasNew ? kIdsSetPhysicalPropertyRow : kIdsClearPhysicalPropertyRow, name));
  if (!oldValue.empty()) AddRow(table, LayerText(kIdsOldValue) + name, oldValue);
  if (hasNew) {
    HRTMROW row = AddRow(table, LayerText(kIdsNewValue) + name, newValue);
    // A row that cannot be edited keeps the column's initial null here, whereas the property
    // version writes 0.
    if (editable) rtm_row_set(table, row, 2, RtmValue::Number(modified ? 2 : 1));
  }
  return 1;
}

// Writes a typed text into the target object and returns 1 on success. The index is looked up
// again from the present value, so the text goes back to the same position it was saved from, and
// a property without a single editable text is refused with 0.
int CQNDoSetPhysicalProp::ModifyValue(const char* text) {
  if (m_pTo == nullptr || text == nullptr) return 0;
  bool present = false;
  const int index = EditableTextIndex(m_pTo, m_nPropId, PhysicalValue(m_pTo, m_nPropId, &present));
  if (index < 0) return 0;
  // SetPhysicalProp reports success as 0, which is turned round here into the 1 that this method's
  // callers get.
  return m_pTo->SetPhysicalProp(m_nPropId, text, index, 0) == 0 ? 1 : 0;
}
