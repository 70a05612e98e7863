/*
 * Stores, reads, compares and hands over an object's text properties, all resting on a linear
 * search by id over two parallel arrays. Both arrays change together, so one index always means
 * the same property in each. Calls that take a name first turn it into an id through the owner,
 * then read the value as an address, where a null pointer means the property is absent. Whole sets
 * are compared without regard to order, and are either copied, moved, or turned into update
 * records for a script.
 */
#include "repository/repocore/text_prop_handler.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/phys_prop_handler.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"

namespace {

void ClearBuffer(void* buffer, WORD length) {
  if (buffer != nullptr && length > 0) std::memset(buffer, 0, length);
}

// A byte the display shows as it is: a letter, digit, blank or punctuation,
// and every byte above 127 (the code page's own characters and both bytes
// of a double-byte character).
bool Printable(unsigned char c) {
  // The parameter is unsigned because the ctype functions are undefined for negative values. Byte
  // 127, the delete character, fails every test here and is escaped.
  return c > 127 || std::isalnum(c) != 0 || c == ' ' || std::ispunct(c) != 0;
}

}  // namespace

CQNTextPropHandler::~CQNTextPropHandler() = default;

// The members start out empty, so the assignment can do the whole copy.
CQNTextPropHandler::CQNTextPropHandler(const CQNTextPropHandler& other) { *this = other; }

CQNTextPropHandler& CQNTextPropHandler::operator=(const CQNTextPropHandler& other) {
  if (this == &other) return *this;
  m_Ids = other.m_Ids;
  m_Values.clear();
  m_Values.reserve(other.m_Values.size());
  // Each string is duplicated, so an address obtained from one handler is not affected by changes
  // to the copy.
  for (const auto& value : other.m_Values) m_Values.push_back(std::make_unique<CString>(*value));
  return *this;
}

// Returns the index shared by both arrays, or -1 when the id is absent.
int CQNTextPropHandler::Find(WORD propertyId) const {
  for (std::size_t i = 0; i < m_Ids.size(); ++i)
    if (m_Ids[i] == propertyId) return static_cast<int>(i);
  return -1;
}

// A new id gets an empty entry first, so that the cases below write to one place whether the
// property is new or not. Every path that stores nothing must take that entry out again, or an
// empty value would remain.
void CQNTextPropHandler::SetTextProp(WORD propertyId, TVR_DATATYPE type, WORD length,
                                     const void* value) {
  int index = Find(propertyId);
  const bool added = index < 0;
  if (added) {
    m_Ids.push_back(propertyId);
    m_Values.push_back(std::make_unique<CString>());
    index = static_cast<int>(m_Ids.size() - 1);
  }
  const auto at = static_cast<std::size_t>(index);
  auto remove = [&] {
    m_Ids.erase(m_Ids.begin() + index);
    m_Values.erase(m_Values.begin() + index);
  };
  switch (type) {
    case kTvrTypeInteger: {
      long number = 0;
      if (value != nullptr) {
        if (length == 1) {
          // Read as signed, as are the wider sizes: the single byte 0xFF is stored as "-1", not
          // "255".
          number = *static_cast<const signed char*>(value);
        } else if (length == 2) {
          std::int16_t v;
          std::memcpy(&v, value, sizeof v);
          number = v;
        } else if (length == 4) {
          std::int32_t v;
          std::memcpy(&v, value, sizeof v);
          number = v;
        } else {
          // Other lengths carry no integer of a known size: nothing stored.
          if (added) remove();
          return;
        }
      } else {
        // A null integer leaves a value that was already stored untouched, whereas a null text
        // removes it.
        if (added) remove();
        return;
      }
      // The longest 64-bit value takes 20 characters with its sign, plus the NUL.
      char text[24];
      std::snprintf(text, sizeof text, "%ld", number);
      *m_Values[at] = text;
      return;
    }
    case kTvrTypeText:
    case kTvrTypeReference: {
      // The text is read up to its NUL and length is not consulted, so the caller must pass a
      // terminated string.
      const char* text = static_cast<const char*>(value);
      if (text != nullptr && *text != '\0') {
        *m_Values[at] = text;
      } else {
        remove();
      }
      return;
    }
    default:
      if (added) remove();
      return;
  }
}

// The result tells only whether the property exists, so it is 1 even when the value did not fit or
// the type is unknown. With a null buffer the call is a plain test of presence.
int CQNTextPropHandler::GetTextProp(WORD propertyId, TVR_DATATYPE type, WORD length, void* buffer) {
  const int index = Find(propertyId);
  const bool found = index >= 0;
  if (!found || buffer == nullptr) {
    ClearBuffer(buffer, length);
    return found ? 1 : 0;
  }
  const CString& text = *m_Values[static_cast<std::size_t>(index)];
  switch (type) {
    case kTvrTypeInteger: {
      // Text that does not begin with a number reads as 0. A number too large for the buffer is
      // cut to its low bytes: "300" read with length 1 gives 44.
      const long number = std::atol(text.c_str());
      ClearBuffer(buffer, length);
      if (length == 1) {
        *static_cast<signed char*>(buffer) = static_cast<signed char>(number);
      } else if (length == 2) {
        const auto v = static_cast<std::int16_t>(number);
        std::memcpy(buffer, &v, sizeof v);
      } else if (length == 4) {
        const auto v = static_cast<std::int32_t>(number);
        std::memcpy(buffer, &v, sizeof v);
      }
      break;
    }
    case kTvrTypeText:
      // Strictly less, to leave room for the NUL: "abcde" needs a length of 6. A text that does
      // not fit is not cut short; the buffer comes back zeroed.
      if (text.size() < length) {
        std::memcpy(buffer, text.c_str(), text.size() + 1);
      } else {
        ClearBuffer(buffer, length);
      }
      break;
    // The buffer must have room for a pointer. The text stays the handler's own, and the address
    // holds only until this property is changed or removed.
    case kTvrTypeReference:
      *static_cast<const char**>(buffer) = text.c_str();
      break;
    default:
      ClearBuffer(buffer, length);
      break;
  }
  return 1;
}

int CQNTextPropHandler::HasTextProp(const char* propertyName) {
  const unsigned short id = pm::repocore::PropertyIdOf(GetTextPropOwner(), propertyName);
  return Find(id) >= 0 ? 1 : 0;
}

TVRCOMP CQNTextPropHandler::CompareTextProp(CQNObject* other, const char* propertyName) {
  auto* handler =
      other != nullptr ? static_cast<CQNTextPropHandler*>(other->GetTextPropHandler()) : nullptr;
  if (handler == nullptr) return kTvrCompDifferent;
  const unsigned short id = pm::repocore::PropertyIdOf(GetTextPropOwner(), propertyName);
  // An absent property leaves these null, because GetTextProp clears the pointer's bytes. Null and
  // empty then count alike as no text.
  const char* mine = nullptr;
  const char* theirs = nullptr;
  GetTextProp(id, kTvrTypeReference, sizeof mine, static_cast<void*>(&mine));
  handler->GetTextProp(id, kTvrTypeReference, sizeof theirs, static_cast<void*>(&theirs));
  const bool noMine = mine == nullptr || *mine == '\0';
  const bool noTheirs = theirs == nullptr || *theirs == '\0';
  if (noMine && noTheirs) return kTvrCompSame;
  if (noMine || noTheirs) return kTvrCompDifferent;
  return std::strcmp(mine, theirs) == 0 ? kTvrCompSame : kTvrCompDifferent;
}

int CQNTextPropHandler::DisplayTextProp(const char* propertyName, CString& out) {
  out.clear();
  const unsigned short id = pm::repocore::PropertyIdOf(GetTextPropOwner(), propertyName);
  const char* text = nullptr;
  GetTextProp(id, kTvrTypeReference, sizeof text, static_cast<void*>(&text));
  if (text == nullptr || *text == '\0') return 0;
  std::size_t i = 0;
  // The limit counts bytes of the source, not of the output: 150 control characters become 600
  // characters.
  for (; text[i] != '\0' && i < kDisplayBytes; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (Printable(c)) {
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      char escaped[8];
      // Two hex digits at least, so a tab shows as \x09.
      std::snprintf(escaped, sizeof escaped, "\\x%.2x", c);
      out += escaped;
    }
  }
  // The loop stopped at the limit with text left over; a text of exactly 150 bytes gets no dots.
  if (text[i] != '\0') out += "...";
  return 1;
}

void CQNTextPropHandler::ClearTextProps() {
  m_Ids.clear();
  m_Values.clear();
}

// An index out of range gives 0, which GetTextPropName takes as no property.
unsigned CQNTextPropHandler::GetTextPropId(int index) const {
  return index >= 0 && index < GetTextPropCount() ? m_Ids[static_cast<std::size_t>(index)] : 0;
}

const char* CQNTextPropHandler::GetTextPropName(int index) {
  const unsigned id = GetTextPropId(index);
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  if (id == 0 || GetTextPropOwner() == nullptr || repository == nullptr) return nullptr;
  return repository->GetPhysicalPropName(id);
}

const char* CQNTextPropHandler::GetTextPropValue(int index) const {
  if (index < 0 || index >= GetTextPropValueArraySize()) return nullptr;
  return m_Values[static_cast<std::size_t>(index)]->c_str();
}

TVRCOMP CQNTextPropHandler::CompareTextProps(CQNObject* other) {
  auto* handler =
      other != nullptr ? static_cast<CQNTextPropHandler*>(other->GetTextPropHandler()) : nullptr;
  if (handler == nullptr) return kTvrCompDifferent;
  // With equal counts and unique ids, finding each of our ids on the other side is enough; the
  // other cannot hold an extra one.
  if (handler->m_Ids.size() != m_Ids.size()) return kTvrCompChanged;
  for (std::size_t i = 0; i < m_Ids.size(); ++i) {
    const int at = handler->Find(m_Ids[i]);
    if (at < 0 || *handler->m_Values[static_cast<std::size_t>(at)] != *m_Values[i])
      return kTvrCompChanged;
  }
  return kTvrCompSame;
}

// With a script this handler is left unchanged and the differences go to the class factory as
// records. Without one the whole set is replaced, and the name filter is not applied.
TVRRC CQNTextPropHandler::TransformTextProps(CQNTextPropHandler* other, const char* propertyName,
                                             CQNUpdateScript* script) {
  if (other == nullptr) return 0;
  if (script == nullptr) {
    ClearTextProps();
    for (std::size_t i = 0; i < other->m_Ids.size(); ++i) {
      m_Ids.push_back(other->m_Ids[i]);
      m_Values.push_back(std::make_unique<CString>(*other->m_Values[i]));
    }
    return 0;
  }
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  CQNObject* me = GetTextPropOwner();
  CQNObject* them = other->GetTextPropOwner();
  // Without a filter even a null name passes, so both loops test for that separately.
  auto passes = [&](const char* name) {
    return propertyName == nullptr || (name != nullptr && std::strcmp(name, propertyName) == 0);
  };
  // Our own properties first: one that the other lacks also compares as different and gets its
  // record here.
  for (int i = 0; i < GetTextPropCount(); ++i) {
    const char* name = GetTextPropName(i);
    if (!passes(name) || name == nullptr) continue;
    if (CompareTextProp(them, name) != kTvrCompSame && factory != nullptr)
      factory->CreateDoSetProperty(me, them, name, script);
  }
  // This pass takes only ids that we lack, so no property is recorded twice.
  for (int i = 0; i < other->GetTextPropCount(); ++i) {
    const char* name = other->GetTextPropName(i);
    if (!passes(name) || name == nullptr) continue;
    if (Find(other->m_Ids[static_cast<std::size_t>(i)]) < 0 && factory != nullptr)
      factory->CreateDoSetProperty(me, them, name, script);
  }
  return 0;
}

void CQNTextPropHandler::AssignTextProps(CQNTextPropHandler* target) {
  // Without the test for itself, clearing the target would destroy the values about to be moved.
  if (target == nullptr || target == this) return;
  target->ClearTextProps();
  // Only the owning pointers move, so the strings keep their addresses and from now on belong to
  // the target.
  target->m_Ids = std::move(m_Ids);
  target->m_Values = std::move(m_Values);
  // A moved-from vector has no guaranteed content, so both are emptied explicitly to keep their
  // sizes equal.
  ClearTextProps();
}
