#pragma once
// The value-list restorers of a list-type UDP definition: each reads one
// kind of value (texts, integers, doubles, dates, single characters) from
// the MBUDPValue objects the definition owns into the value array of the
// definition record's value list, at each value's sequence number.
#include <cstddef>
#include <cstdint>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_object_filters.h"
#include "framework/procconvert/xv_base_restore.h"
#include "procconvert_export.h"

class MBUDPDefinition;
class MBUDPValue;

class PROCCONVERT_API xvBaseUDPValueListRestore : public xvBaseRestore {
 public:
  ~xvBaseUDPValueListRestore() override;
  xvBaseUDPValueListRestore(const xvBaseUDPValueListRestore&) = delete;
  xvBaseUDPValueListRestore& operator=(const xvBaseUDPValueListRestore&) = delete;

  // The value objects the definition owns (subtypes included).
  long GetValueCount() const;
  long GetElementSize() const { return m_nElementSize; }
  // Fills record.list->vals; the list must have room for record.list->n
  // elements. A value object without a sequence number, with one outside
  // 0 to n - 1, or without its value property leaves its element zero.
  void RestoreValues(sUdf& record);

 protected:
  xvBaseUDPValueListRestore(MBUDPDefinition* definition, std::int16_t valueProperty,
                            long elementSize);
  std::int16_t ValueProperty() const { return m_nValueProperty; }
  // Reads the value of one object into element at of the array.
  virtual void RestoreElement(MBUDPValue* value, void* values, long at) = 0;

 private:
  MBUDPDefinition* m_pxDefinition;
  std::int16_t m_nValueProperty;
  std::int32_t m_nElementSize;
  GVOwneeFilterOnType m_xFilter;
  GVOwneeListIter m_xValues;
};

// Types 8 and 10: each element a new zero-terminated copy of the text.
class PROCCONVERT_API xvStringUDPValueListRestore : public xvBaseUDPValueListRestore {
 public:
  explicit xvStringUDPValueListRestore(MBUDPDefinition* definition);

 protected:
  void RestoreElement(MBUDPValue* value, void* values, long at) override;
};

// Type 9: 32-bit integers.
class PROCCONVERT_API xvLongUDPValueListRestore : public xvBaseUDPValueListRestore {
 public:
  explicit xvLongUDPValueListRestore(MBUDPDefinition* definition);

 protected:
  void RestoreElement(MBUDPValue* value, void* values, long at) override;
};

// Type 12: doubles.
class PROCCONVERT_API xvDoubleUDPValueListRestore : public xvBaseUDPValueListRestore {
 public:
  explicit xvDoubleUDPValueListRestore(MBUDPDefinition* definition);

 protected:
  void RestoreElement(MBUDPValue* value, void* values, long at) override;
};

// Type 11: dates.
class PROCCONVERT_API xvSDateUDPValueListRestore : public xvBaseUDPValueListRestore {
 public:
  explicit xvSDateUDPValueListRestore(MBUDPDefinition* definition);

 protected:
  void RestoreElement(MBUDPValue* value, void* values, long at) override;
};

// Type 13: the first character of the text; an empty text leaves 0.
class PROCCONVERT_API xvCharUDPValueListRestore : public xvBaseUDPValueListRestore {
 public:
  explicit xvCharUDPValueListRestore(MBUDPDefinition* definition);

 protected:
  void RestoreElement(MBUDPValue* value, void* values, long at) override;
};
