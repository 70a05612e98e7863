#pragma once
// Fixed choice lists handed out as name lists (text and the tag stored when
// the user picks it): importance, IDEF3 junction types, UDP data types, the
// properties of an object kind, and the model's UDP categories. Each is
// Reset by its user, then stepped until operator++ answers 0.
#include <map>
#include <string>
#include <vector>

#include "platform/core/rwadapters.h"
#include "procdata/core/name_list_iter.h"
#include "uiresources/string_ids.h"

// A table of (tag, text) entries handed out in ascending tag order; a tag
// entered again replaces its text.
class XVBaseConstantIterator : public XVBaseNameListIter {
 public:
  virtual void FetchNext();
  virtual void FetchFirst();

 protected:
  void Enter(long tag, const std::string& text) { entries_[tag] = text; }
  // Enters message `id` of the string table (empty when missing).
  void EnterMessage(long tag, pm::uiresources::StringId id);

  void Advance() override { FetchNext(); }
  void ResetImplementation() override { FetchFirst(); }

  std::map<long, std::string> entries_;
  std::size_t position_ = 0;  // entries handed out so far
};

class XVImportanceIterator : public XVBaseConstantIterator {
 public:
  XVImportanceIterator();
};

class XVBaseJunctionTypeList : public XVBaseConstantIterator {
 public:
  XVBaseJunctionTypeList();
};

// The UDP data types by display code 1..19; code 16 holds no text and is
// skipped, so 18 entries come out. The date types carry the settings' date
// input picture of the moment of construction.
class XVUDPTypeIter : public XVBaseConstantIterator {
 public:
  XVUDPTypeIter();
  void FetchNext() override;
};

// "Undefined" (0), the object kind's registered properties by meta type,
// and "UDP: " (10000) for a kind that takes UDPs.
class XVMetaDataIterator : public XVBaseConstantIterator {
 public:
  explicit XVMetaDataIterator(int objectType);
};

inline constexpr long kMetaDataUdpTag = 10000;

// The category names of a list that the caller keeps (read live at each
// step), empty names skipped; tag 1 when the name's bit is set, else 0.
class CCategoryIterator : public XVBaseNameListIter {
 public:
  explicit CCategoryIterator(const std::vector<std::string>& names);
  virtual void FetchNext();
  virtual void FetchFirst();
  // One bit per UDP category of the current model, all clear at first.
  RWBitVec& Bits() { return bits_; }

 protected:
  void Advance() override { FetchNext(); }
  void ResetImplementation() override { FetchFirst(); }

 private:
  const std::vector<std::string>& names_;
  std::size_t index_ = 0;
  RWBitVec bits_;
};
