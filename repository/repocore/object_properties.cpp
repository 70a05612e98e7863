// Properties of objects by name, the names under which objects are shown
// in scripts and information lists, physical property values by name,
// relations of entities and the small object utilities.
#include <cstdio>
#include <cstring>
#include <memory>

#include "reportdata/labelmap/labelmap.h"
#include "repository/repocore/base_object.h"
#include "repository/repocore/bin_text.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/message.h"
#include "repository/repocore/phys_prop_handler.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/qn_user.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/text_prop_handler.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

CQNTextPropHandler* TextProps(CQNObject* object) {
  return static_cast<CQNTextPropHandler*>(object->GetTextPropHandler());
}

void ShowThenLog(CMessage* message) {
  message->Display(CQNObject::m_hWndClient);
  message->Log();
}

// Used on failing reads so that the caller finds zeros and not what the buffer held before. A null
// buffer or a length of 0 is passed over.
void ClearBuffer(void* buffer, WORD length) {
  if (buffer != nullptr && length > 0) std::memset(buffer, 0, length);
}

// The first value of the named physical property as text; false when the
// object lacks the property. The property record is deleted here.
bool PhysicalText(CQNObject* object, const char* name, CString& text) {
  // Cleared first, so a missing property leaves an empty text and not an earlier value.
  text.clear();
  std::unique_ptr<CQNPhysicalProperty> p(object->FindProperty(name));
  if (p == nullptr) return false;
  p->GetValueString(text, 0);
  return true;
}

}  // namespace

// --- Integer buffers ---

TVRRC pm::repocore::PutIntValue(long value, int type, WORD length, void* buffer) {
  // The buffer is zeroed before anything is written, so a number too long for a text buffer leaves
  // zeros and no half number. Integers are cut to the width given: 300 put into 1 byte becomes 44.
  if (buffer == nullptr || length == 0) return kTvrFailure;
  std::memset(buffer, 0, length);
  if (type == kTvrTypeInteger) {
    if (length == 1) {
      *static_cast<signed char*>(buffer) = static_cast<signed char>(value);
    } else if (length == 2) {
      const auto v = static_cast<SHORT>(value);
      std::memcpy(buffer, &v, 2);
    } else if (length == 4) {
      const auto v = static_cast<LONG>(value);
      std::memcpy(buffer, &v, 4);
    }
    return 0;
  }
  if (type == kTvrTypeText) {
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%ld", value);
    // Room for the terminator is part of the test: -12 prints as 3 characters and needs a length
    // of 4.
    if (n < 0 || n >= static_cast<int>(length)) return kTvrBufferTooSmall;
    std::memcpy(buffer, text, static_cast<std::size_t>(n) + 1);
    return 0;
  }
  return kTvrBadDataType;
}

// Reads back what PutIntValue writes, with the sign kept: a single byte 0xFF gives -1. Text that
// is no number, an unknown type and a missing buffer all give 0, so 0 does not tell a failure from
// a real zero.
long pm::repocore::GetIntValue(int type, WORD length, const void* buffer) {
  if (buffer == nullptr || length == 0) return 0;
  if (type == kTvrTypeInteger) {
    if (length == 1) return *static_cast<const signed char*>(buffer);
    if (length == 2) {
      SHORT v = 0;
      std::memcpy(&v, buffer, 2);
      return v;
    }
    if (length == 4) {
      LONG v = 0;
      std::memcpy(&v, buffer, 4);
      return v;
    }
    return 0;
  }
  if (type == kTvrTypeText) {
    const auto* text = static_cast<const char*>(buffer);
    // strnlen stops at the buffer's length, so a text that fills the buffer without a terminator
    // is not read past its end.
    return std::strtol(std::string(text, strnlen(text, length)).c_str(), nullptr, 10);
  }
  return 0;
}

// --- Properties by name ---

TVRRC CQNObject::SetProperty(const char* name, int type, WORD length, const void* value) {
  const unsigned short id = GetPropertyId(name);
  // GetPropertyId answers 0 for a null name too, so this return also keeps null away from the
  // strcmp below. No message is shown on this path.
  if (id == 0) return kTvrInvalidProperty;
  CQNRepository* repository = GetCurrentRepository();
  if (repository != nullptr && repository->IsTextProperty(id)) {
    if (CQNTextPropHandler* handler = TextProps(this))
      handler->SetTextProp(id, type, length, value);
    return 0;
  }
  if (std::strcmp(name, "Name") == 0) {
    SetName(static_cast<const char*>(value));
    return 0;
  }
  ShowThenLog(new CMessage("Attempt to set invalid property '%s' for object %s",
                           kTvrInvalidProperty, kSeverityError, name, Name().c_str()));
  return kTvrInvalidProperty;
}

// Text properties are tried first, then the two names answered here. Unlike SetProperty it does
// not stop at an id of 0, so "Name" and "Access Mode" are answered even when the repository has no
// id for them. The other failing paths show and log a message and zero the buffer.
TVRRC CQNObject::GetProperty(const char* name, int type, WORD length, void* buffer) {
  // A null name becomes an empty one, which strcmp and the message formats can take.
  const char* property = name != nullptr ? name : "";
  const unsigned short id = GetPropertyId(property);
  CQNRepository* repository = GetCurrentRepository();
  if (id != 0 && repository != nullptr && repository->IsTextProperty(id)) {
    if (CQNTextPropHandler* handler = TextProps(this)) {
      handler->GetTextProp(id, type, length, buffer);
    } else {
      ClearBuffer(buffer, length);
    }
    return 0;
  }
  if (std::strcmp(property, "Name") == 0) {
    const char* own = GetName();
    const std::size_t size = own != nullptr ? std::strlen(own) : 0;
    if (type != kTvrTypeText) {
      ShowThenLog(
          new CMessage("Bad value for '%s' property", kTvrBadDataType, kSeverityError, property));
      ClearBuffer(buffer, length);
      return kTvrBadDataType;
    }
    // The terminator needs a byte as well: the name "Order" has 5 characters and needs a length of
    // 6.
    if (buffer == nullptr || size >= length) {
      ShowThenLog(new CMessage("Buffer too small to hold value for '%s' property",
                               kTvrBufferTooSmall, kSeverityError, property));
      ClearBuffer(buffer, length);
      return kTvrBufferTooSmall;
    }
    if (own != nullptr) std::memcpy(buffer, own, size + 1);
    return 0;
  }
  if (std::strcmp(property, "Access Mode") == 0)
    return pm::repocore::PutIntValue(GetAccessMode(), type, length, buffer);
  ShowThenLog(new CMessage("Attempt to get invalid property '%s' for object %s",
                           kTvrInvalidProperty, kSeverityError, property, Name().c_str()));
  ClearBuffer(buffer, length);
  return kTvrInvalidProperty;
}

// Returns 1 with the text or 0 with an empty one. An unknown name is turned away before
// GetProperty is called, because GetProperty would put an error message before the user.
int CQNObject::DisplayProperty(const char* name, CString& text) {
  text.clear();
  const unsigned short id = GetPropertyId(name);
  if (id == 0) return 0;
  CQNRepository* repository = GetCurrentRepository();
  if (repository != nullptr && repository->IsTextProperty(id)) {
    CQNTextPropHandler* handler = TextProps(this);
    return handler != nullptr ? handler->DisplayTextProp(name, text) : 0;
  }
  char buffer[CQNTextPropHandler::kDisplayBytes] = {};
  if (GetProperty(name, kTvrTypeText, sizeof buffer, buffer) != 0) return 0;
  text = buffer;
  return 1;
}

// --- Names in scripts, classes and info lists ---

const char* CQNObject::GetClassNameByID(unsigned short classId) {
  CQNRepository* repository = GetCurrentRepository();
  if (repository == nullptr) return "";
  const char* name = repository->ClassName(static_cast<short>(classId));
  return name != nullptr ? name : "";
}

// Without a repository the id is 0, which the callers here treat as an unknown class and do not
// compare with an object's class.
unsigned short CQNObject::GetClassId(const char* className) {
  CQNRepository* repository = GetCurrentRepository();
  return repository != nullptr ? repository->GetClassId(className) : 0;
}

CString CQNObject::FormatClassName(int classId, const CString& name) {
  // The number is padded to three digits: class 40 with the name "Relationship" gives "040
  // Relationship", the form in which classes are looked up by GetClassId here. Results over 159
  // characters are cut.
  char text[160];
  std::snprintf(text, sizeof text, "%03i %s", classId, name.c_str());
  return text;
}

unsigned short CQNObject::GetPropertyId(const char* propertyName) {
  CQNRepository* repository = GetCurrentRepository();
  // The lookup needs the object's class as well as the name, so the same name may have different
  // ids on objects of different classes.
  if (repository == nullptr || propertyName == nullptr) return 0;
  return repository->GetPropertyId(static_cast<unsigned short>(GetClass()), propertyName);
}

const char* CQNObject::GetMacroRelationshipName(unsigned short relationshipId) {
  CQNRepository* repository = GetCurrentRepository();
  // The repository itself gets an empty name, since it would otherwise pass the question on to
  // itself.
  if (repository == nullptr || repository == this) return "";
  return repository->GetMacroRelationshipName(relationshipId);
}

bool CQNObject::IsPhysicalOnly() {
  // The presence of the property is what counts; its value is not looked at.
  std::unique_ptr<CQNPhysicalProperty> p(FindProperty("Physical Only"));
  return p != nullptr;
}

// Builds the text in steps: a name, an optional class word before it, then the place for stored
// displays and drawing objects. An entity "Customer" with both flags set gives "Entity
// {\bCustomer\}".
void CQNObject::GetScriptName(CString& out, int bold, int withClass) {
  out.clear();
  const char* own = GetName();
  CString name = own != nullptr ? own : "";
  // An object without a name borrows one, first from its parent and, if there is no parent, from
  // the object it refers to. When both leave it empty, the text for unnamed objects is used
  // further down.
  if (name.empty()) {
    if (auto* parent = dynamic_cast<CQNObject*>(ParentForProperty(1))) {
      const char* p = parent->GetName();
      name = p != nullptr ? p : "";
    } else {
      std::unique_ptr<CQNPhysicalProperty> ref(FindProperty("DO Reference Object"));
      CQNObject* value = ref != nullptr ? ref->GetValueObject(0) : nullptr;
      if (value != nullptr && value->GetName() != nullptr) name = value->GetName();
    }
  }
  CString word;
  // This runs even when no class word is wanted, because an entity hidden in the logical model
  // also changes its name here. The test for 0 keeps an unset class id from matching.
  if (CQNRepository::m_nEntity_Class != 0 && GetClass() == CQNRepository::m_nEntity_Class) {
    CString value;
    if (IsPhysicalOnly()) {
      PhysicalText(this, "Type", value);
      word = GetTevroTypeInfo(GetPropertyId("Type"), value) == "View" ? "View" : "Table";
    } else if (PhysicalText(this, "Hide in Logical", value) && value == "1") {
      word = "Table";
      CString physical;
      // The physical name replaces the logical one whenever the property exists. If its value is
      // empty, the object is shown as unnamed.
      if (PhysicalText(this, "Physical Name", physical)) name = physical;
    } else {
      word = "Entity";
    }
  }
  // The word chosen for entities goes before the label, so a physical table is not shown under the
  // label of its class.
  if (withClass) {
    if (!word.empty()) {
      out += word;
    } else {
      const char* label = KWGetLabelFromName(GetClassName());
      out += label != nullptr ? label : "";
    }
    // A class without a label adds no blank of its own.
    if (!out.empty()) out += ' ';
  }
  if (bold) out += "{\\b";
  out += name.empty() ? pm::repocore::LayerText(kIdsUnnamed) : name;
  if (bold) out += "\\}";
  CQNObject* context = GetContext();
  const unsigned short storedDisplay = GetClassId("039 Stored Display");
  // The id is tested for 0 first, as a class the repository does not know must not match. A
  // display in the area "Main" gets " of Subject Area {\bMain\}" added.
  if (storedDisplay != 0 && GetClass() == static_cast<SHORT>(storedDisplay) && context != nullptr &&
      context->GetName() != nullptr && context->GetName()[0] != '\0') {
    out += " of Subject Area {\\b";
    out += context->GetName();
    out += "\\}";
  }
  static const char* const kDrawingClasses[] = {
      "100 Drawing Object Entity",    "101 Drawing Object Relationship",
      "102 Drawing Object Rectangle", "103 Drawing Object Round Rectangle",
      "104 Drawing Object Ellipse",   "105 Drawing Object Line",
      "106 Drawing Object Polyline",  "107 Drawing Object Polygon",
      "108 Drawing Object Text Block"};
  CQNObject* outer = context != nullptr ? context->GetContext() : nullptr;
  // A drawing object is placed by the two levels above it. Past this line the context is known to
  // exist, because outer was reached through it, so its name can be asked for without another
  // test.
  if (outer == nullptr || outer->GetName() == nullptr || outer->GetName()[0] == '\0') return;
  for (const char* drawing : kDrawingClasses) {
    const unsigned short id = GetClassId(drawing);
    if (id == 0 || GetClass() != static_cast<SHORT>(id)) continue;
    // Gives the outer name, a slash and the inner one, such as " in {\bMain/Display1\}". An inner
    // context without a name leaves the part after the slash empty.
    out += " in {\\b";
    out += outer->GetName();
    out += "/";
    out += context->GetName() != nullptr ? context->GetName() : "";
    out += "\\}";
    return;
  }
}

CString CQNObject::GetInfoName() {
  CString name;
  GetScriptName(name, 0, 0);
  return name;
}

// Makes the same eleven columns for both uses. With an object the table gets one row about it;
// otherwise it comes back without rows. The caller receives the handle and has to delete the
// table.
HRTM CQNObject::GetInfoList(int withObject) {
  const HRTM table = rtm_create(withObject ? "object info" : "prop list", 20, 11);
  struct Column {
    const char* name;
    int type;
    bool startsNull;
  };
  // The order matters: the row below is filled by position, with 0 for the property name, 1 for
  // the string value and 3 for the object value. A new column belongs at the end.
  static const Column kColumns[] = {
      {"Property Name", RTM_COL_STRING, false}, {"String Value", RTM_COL_STRING, true},
      {"Number Value", RTM_COL_LONG, true},     {"Object Value", RTM_COL_LONG, true},
      {"Text Value", RTM_COL_STRING, true},     {"List Value", RTM_COL_RTM, true},
      {"Item ID", RTM_COL_SHORT, false},        {"Item Code", RTM_COL_SHORT, true},
      {"Defect", RTM_COL_SHORT, true},          {"Sort Column 1", RTM_COL_SHORT, true},
      {"Sort Column 2", RTM_COL_SHORT, true}};
  for (const Column& c : kColumns) {
    const int col = rtm_col_add(table, c.type, c.name);
    if (c.startsNull) rtm_col_init_null(table, col);
  }
  if (withObject) {
    const HRTMROW row = rtm_row_add(table);
    rtm_row_set(table, row, 0, RtmValue::Text(GetClassName()));
    const CString info = GetInfoName();
    rtm_row_set(table, row, 1, RtmValue::Text(info.c_str()));
    rtm_row_set(table, row, 3, RtmValue::Number(static_cast<LONG>(GetHandle())));
  }
  return table;
}

HRTM CQNObject::GetObjectList() {
  const HRTM table = rtm_create("object list", 20, 3);
  rtm_col_add(table, RTM_COL_STRING, "Property");
  rtm_col_add(table, RTM_COL_STRING, "Value");
  rtm_col_add(table, RTM_COL_LONG, "Object");
  return table;
}

// --- Physical property values by name ---

TVRRC CQNObject::GetPhysPropValInfo(const char* propertyName, const char*, unsigned short& clientId,
                                    unsigned& propertyId, int& isNumber, int& isString,
                                    int& isObject, unsigned short& valueClassId) {
  clientId = 0;
  CQNRepository* repository = GetCurrentRepository();
  // The repository writes an unsigned short while the caller's id is an unsigned int, so a local
  // variable takes it. The caller's propertyId is set on success alone.
  unsigned short id = 0;
  if (repository == nullptr || propertyName == nullptr ||
      repository->GetPhysicalPropInfo(propertyName, clientId, &id, &isNumber, &isString, &isObject,
                                      &valueClassId) == 0) {
    return kTvrFailure;
  }
  propertyId = id;
  return 0;
}

namespace {

struct PropInfo {
  unsigned short clientId = 0;
  unsigned id = 0;
  int isNumber = 0;
  int isString = 0;
  int isObject = 0;
  unsigned short valueClass = 0;
};

// Turns the return code into a bool, so true means found. The extra text is passed along but plays
// no part in the lookup.
bool LookUp(CQNObject* object, const char* name, const char* extra, PropInfo& info) {
  return object->GetPhysPropValInfo(name, extra, info.clientId, info.id, info.isNumber,
                                    info.isString, info.isObject, info.valueClass) == 0;
}

}  // namespace

// The overloads work alike: look the property up by name, then store the value if the property is
// of the matching kind. An unknown name gives kTvrFailure. A property of another kind gives 0 and
// stores nothing, so a result of 0 does not show that the value was taken.
TVRRC CQNObject::SetPhysPropVal(const char* propertyName, CQNObject* value, const char* extra) {
  PropInfo info;
  if (!LookUp(this, propertyName, extra, info)) return kTvrFailure;
  return info.isObject ? SetPhysicalProp(info.id, value, -1, 1, 0) : 0;
}

TVRRC CQNObject::SetPhysPropVal(const char* propertyName, const char* value, const char* extra,
                                int index) {
  PropInfo info;
  if (!LookUp(this, propertyName, extra, info)) return kTvrFailure;
  // Texts are the one kind stored under an index from the caller; the other two overloads pass -1.
  return info.isString ? SetPhysicalProp(info.id, value, index, 0) : 0;
}

TVRRC CQNObject::SetPhysPropVal(const char* propertyName, long value, const char* extra) {
  PropInfo info;
  if (!LookUp(this, propertyName, extra, info)) return kTvrFailure;
  // The value goes in as an unsigned 32-bit number, so -1 is stored as 4294967295.
  return info.isNumber ? SetPhysicalProp(info.id, static_cast<DWORD>(value), -1, 1) : 0;
}

namespace {

// The relationships in the object's context whose property (child or
// parent entity) is this object.
std::vector<unsigned long> Relations(CQNObject* object, const char* propertyName) {
  std::vector<unsigned long> handles;
  const unsigned short relationship = CQNObject::GetClassId("040 Relationship");
  const unsigned short property = object->GetPropertyId(propertyName);
  CQNObject* context = object->GetContext();
  // An object outside any context has no relationships to search and gets an empty list.
  if (context == nullptr) return handles;
  CQNIterator* it = context->GetIterator(0, -1);
  if (it == nullptr) return handles;
  for (CQNObject* r = pm::repocore::IteratorFirst(it, static_cast<SHORT>(relationship));
       r != nullptr; r = pm::repocore::IteratorNext(it)) {
    // The property record found for each relationship is deleted at the end of its turn, so the
    // value object is compared before that.
    std::unique_ptr<CQNPhysicalProperty> p(r->FindProperty(static_cast<unsigned>(property)));
    CQNObject* value = p != nullptr ? p->GetValueObject(0) : nullptr;
    // Objects are matched with Compare and not by address, and the result holds handles, not
    // pointers.
    if (value != nullptr && object->Compare(value, 1) == kTvrCompSame)
      handles.push_back(r->GetHandle());
  }
  // Once the iterator exists there is no return before this line; a new early exit in the loop
  // would have to destroy it as well.
  pm::repocore::DestroyIterator(it);
  return handles;
}

}  // namespace

// Gives the relationships in which this object is the child, not those leading to its children.
// GetParentRelations does the same for the parent end.
std::vector<unsigned long> CQNObject::GetChildRelations() {
  return Relations(this, "Relationship Child Entity");
}

std::vector<unsigned long> CQNObject::GetParentRelations() {
  return Relations(this, "Relationship Parent Entity");
}

// --- Utilities ---

const char CBinTextConverter::m_HexDigits[17] = "0123456789ABCDEF";

// Knows capital digits alone: 'B' gives 11, while 'b' gives -1.
int CBinTextConverter::GetIndex(char c) {
  for (int i = 0; i < 16; ++i)
    if (m_HexDigits[i] == c) return i;
  return -1;
}

void CBinTextConverter::ConvertToText(const BYTE* data, long count, char* text, std::size_t size) {
  if (text == nullptr || size == 0) return;
  std::size_t at = 0;
  // Each byte needs two digits and the terminator needs one place. With a size of 5, the bytes 3A
  // F0 01 give "3AF0" and the third is left out without notice. Null data gives an empty text.
  for (long i = 0; data != nullptr && i < count && at + 2 < size; ++i) {
    text[at++] = m_HexDigits[data[i] >> 4];
    text[at++] = m_HexDigits[data[i] & 0x0F];
  }
  text[at] = '\0';
}

// Returns how many bytes were written, which can be fewer than count. The text "3AF" gives one
// byte, 3 * 16 + 10 = 58, and the single digit at the end is dropped.
long CBinTextConverter::ConvertToBin(BYTE* data, long count, const char* text) {
  if (data == nullptr || text == nullptr) return 0;
  long i = 0;
  for (; i < count; ++i) {
    const char high = text[2 * i];
    // The high digit is tested before the low one is read, so the loop does not look past the
    // terminator.
    if (high == '\0') break;
    const char low = text[2 * i + 1];
    if (low == '\0') break;
    data[i] = static_cast<BYTE>(GetIndex(high) * 16 + GetIndex(low));
  }
  return i;
}

DWORD CQNObject::IsDefaultObject() {
  static const BYTE kDefaultObjectGuid[16] = {0x35, 0x6A, 0x14, 0x39, 0x13, 0xA7, 0xAA, 0x4C,
                                              0x9F, 0xBF, 0x9A, 0xA5, 0x75, 0xFA, 0x9F, 0x44};
  // The origin id is taken as 16 bytes that mark a default object, followed by a 4-byte number.
  // That number is the result, so a default object numbered 0 looks the same as one that is not a
  // default.
  if (std::memcmp(m_OriginId, kDefaultObjectGuid, 16) != 0) return 0;
  DWORD number = 0;
  std::memcpy(&number, m_OriginId + 16, 4);
  return number;
}

DWORD CQNObject::GetCurrentUserId() {
  CQNRepository* repository = GetCurrentRepository();
  if (repository == nullptr) return 0;
  CQNObject* user = repository->GetLoggedInUser();
  // The master id is returned and not the object id. 0 means that there is no repository or no
  // user logged in.
  return user != nullptr ? user->GetMasterId() : 0;
}

// Returns the first update in script order that agrees in class, operation, property and object,
// the object being compared by address. The update stays in the script, so the caller must not
// delete it.
CQNUpdate* CQNObject::FindUpdateForObject(unsigned short updateClass, int operation,
                                          const char* propertyName, CQNUpdateScript* script) {
  if (script == nullptr) return nullptr;
  // An unknown or null property name gives 0 here, and the search then finds updates whose
  // property id is 0.
  const unsigned propertyId = GetPropertyId(propertyName);
  for (POSITION pos = script->GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* u = script->GetNext(pos);
    if (u != nullptr && u->GetUpdateClass() == updateClass && u->GetOperation() == operation &&
        u->GetPropertyId() == propertyId && u->GetObjectA() == this)
      return u;
  }
  return nullptr;
}
