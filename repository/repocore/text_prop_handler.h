#pragma once
// CQNTextPropHandler: the text properties of one object, values of any
// length kept as strings whatever their type at the interface (integers as
// their decimal text). Two parallel arrays: the ids and their values; an id
// occurs once and an empty value is never stored.
//
// Data types at the interface: 1 an integer of 1, 2 or 4 bytes; 2 a text in
// a buffer of the given length; 6 the address of a text.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/collections.h"
#include "repoobjects_export.h"
#include "repository/repocore/qn_types.h"

class CQNObject;
class CQNUpdateScript;

using TVR_DATATYPE = int;
inline constexpr TVR_DATATYPE kTvrTypeInteger = 1;
inline constexpr TVR_DATATYPE kTvrTypeText = 2;
inline constexpr TVR_DATATYPE kTvrTypeReference = 6;

class REPOOBJECTS_API CQNTextPropHandler {
 public:
  // Bytes of a text that DisplayTextProp shows before it cuts with "...".
  static constexpr std::size_t kDisplayBytes = 150;

  CQNTextPropHandler() = default;
  // Copies the ids and values.
  CQNTextPropHandler(const CQNTextPropHandler& other);
  CQNTextPropHandler& operator=(const CQNTextPropHandler& other);
  virtual ~CQNTextPropHandler();

  // --- The table of operations, in its order ---
  virtual CQNObject* GetTextPropOwner() = 0;
  // 3 when both lack the property or the texts are equal, else 1.
  virtual TVRCOMP CompareTextProp(CQNObject* other, const char* propertyName);

  // An empty (or null) text removes the property; an unknown type stores
  // nothing.
  void SetTextProp(WORD propertyId, TVR_DATATYPE type, WORD length, const void* value);
  // 1 when the object has the property. Absent, too small a buffer or an
  // unknown type: the buffer is cleared to its length.
  int GetTextProp(WORD propertyId, TVR_DATATYPE type, WORD length, void* buffer);
  int HasTextProp(const char* propertyName);
  // At most 150 bytes of the text with control characters escaped; 0 when
  // there is no text.
  int DisplayTextProp(const char* propertyName, CString& text);
  void ClearTextProps();
  // Text properties travel with their object: nothing is sent (0).
  TVRRC ServerSetTextProp(WORD propertyId);

  int GetTextPropCount() const { return static_cast<int>(m_Ids.size()); }
  // The rows of 250 characters that the values occupy on the server (a
  // started row counts whole; an empty value none).
  unsigned long GetTextPropRows() const;
  // 0 (null) outside 0..count-1; the name is the catalogue's (null for id
  // 0 or without owner).
  unsigned GetTextPropId(int index) const;
  const char* GetTextPropName(int index);
  const char* GetTextPropValue(int index) const;
  // 1 when the other has no handler, 2 when the counts differ or a value
  // differs (case-sensitive) or is missing, else 3 (order does not count).
  TVRCOMP CompareTextProps(CQNObject* other);
  // With a script: a set-property record for each property (by the name
  // filter) that differs or that only the other has; without one this
  // handler takes all of the other's properties.
  TVRRC TransformTextProps(CQNTextPropHandler* other, const char* propertyName,
                           CQNUpdateScript* script);
  // The target's properties are replaced by these, which this loses.
  void AssignTextProps(CQNTextPropHandler* target);

  WORD GetTextPropIdArray(int index) const { return m_Ids[static_cast<std::size_t>(index)]; }
  int GetTextPropIdArraySize() const { return static_cast<int>(m_Ids.size()); }
  const CString& GetTextPropValueArray(int index) const {
    return *m_Values[static_cast<std::size_t>(index)];
  }
  int GetTextPropValueArraySize() const { return static_cast<int>(m_Values.size()); }

 private:
  int Find(WORD propertyId) const;

  std::vector<WORD> m_Ids;
  // Each value has a place of its own, so that the address GetTextProp
  // hands out for type 6 stays valid while other properties change.
  std::vector<std::unique_ptr<CString>> m_Values;
};
