#pragma once
// The base of every process class, the per-type index mixin, the object
// semantic every process object gets at creation, the numbering property
// semantic with a next-number counter, and the integer-flag filters.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_object_sem.h"
#include "framework/coremeta/gv_property_sem.h"
#include "platform/core/wintypes.h"
#include "procdata/core/ucid.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procmeta_export.h"

class MBBaseObject;
struct LOGPALETTE;

// A running index per object type, kept by the model, diagrams and model
// components for the objects below them.
class PROCMETA_API MBIndexMixin {
 public:
  MBIndexMixin() = default;
  // A copy starts without counters: the dictionary is never shared.
  MBIndexMixin(const MBIndexMixin&) {}
  MBIndexMixin& operator=(const MBIndexMixin& other);
  virtual ~MBIndexMixin();

  // Gives the object the next index of its own type code: 0 first.
  void AssignIndex(MBBaseObject* object);
  // The number of indexes handed out for the type (last index + 1).
  long GetCount(std::int16_t type) const;
  void ResetIndex();

 private:
  std::unique_ptr<std::unordered_map<std::int16_t, long>> m_pxCounters;
};

class PROCMETA_API MBBaseObject : public GVObject {
 public:
  static constexpr std::int16_t kType = 987;

  void AcceptVisitor(GVVisitor* visitor) override;
  // True here; levels that keep an index in an owner take it there.
  virtual KWTBoolean SetIndexInSelf();

  long GetIndex() const { return m_nIndex; }
  void SetIndex(long index) { m_nIndex = static_cast<std::int32_t>(index); }
  // The object's own removal flag (0x8000).
  KWTBoolean IsExpunging() const { return GetFlag(kRemoved); }

  // Setters of the creation semantics: raw accessors, edit flags 1.
  void PostCreateSetInteger(std::int16_t property, long value);
  void PostCreateSetDouble(std::int16_t property, double value);
  // Nothing for a null or empty text.
  void PostCreateSetString(std::int16_t property, const char* text);
  void PostCreateCondSetString(std::int16_t property, const char* text);
  // Sets 1 when bit (0 to 7) of flags is set; otherwise nothing.
  void PostCreateCondSetFlag(std::int16_t property, unsigned char flags, int bit);
  void PostCreateSetRect(std::int16_t property, const RECT& rect);
  // The palette as a palette value. Nothing is set until the
  // framework's palette value class exists.
  void PostCreateSetPalette(std::int16_t property, const LOGPALETTE& palette);
  void PostCreateSetPointFromCoords(std::int16_t property, long x, long y);
  void PostCreateSetChar(std::int16_t property, char c);
  // Nothing for a null object.
  void PostCreateSetRef(std::int16_t property, GVObject* object);
  void PostCreateSetPoint(std::int16_t property, const POINT& point);
  // Replaces an integer list by left, top, right, bottom, x, y.
  void PostCreateSetRectAndPointCoords(std::int16_t property, const RECT& rect, long x, long y);
  // A copy of the id; for a null id a fresh GUID with number 0.
  void PostCreateSetQN(std::int16_t property, const PtUCObjectId* id);
  // The id as 40 upper-case hex digits (GUID bytes, then number bytes, in
  // storage order); nothing for a null id.
  void PostCreateSetQNOriginIdStr(std::int16_t property, const PtUCObjectId* id);
  // Those 40 digits of an id.
  static std::string OriginIdText(const PtUCObjectId& id);
  void PostCreateCondSetFlag(std::int16_t property, signed char flags, int bit) {
    PostCreateCondSetFlag(property, static_cast<unsigned char>(flags), bit);
  }
  void PostCreateAppendInteger(std::int16_t property, long value);
  void PostCreateAppendDouble(std::int16_t property, double value);
  // A null text appends an empty string.
  void PostCreateAppendString(std::int16_t property, const char* text);
  void PostCreateAppendChar(std::int16_t property, char c);
  void PostCreateAppendRef(std::int16_t property, GVObject* object);

  // Owned objects of the type (supertypes followed) not being expunged.
  long CountOwnees(std::int16_t type);
  // Raises the counter above every number of the owned objects of the type.
  void ValidateNextAvailableNo(std::int16_t type, std::int16_t numberProperty,
                               std::int16_t nextProperty);
  // Keeps ownee's number unique among the owned objects of the type.
  void CheckOwneeUniqueId(std::int16_t type, std::int16_t numberProperty, std::int16_t nextProperty,
                          GVObject* ownee);
  // CheckOwneeUniqueId in a process owner for this object; false without one.
  KWTBoolean UniqueIdInOwnerPS(std::int16_t type, std::int16_t numberProperty,
                               std::int16_t nextProperty);
  // Expunges the target of the single reference unless it is being expunged.
  void ExpungeScalarReference(std::int16_t property);
  // Nulls the reference list, then expunges its former targets in order.
  void ExpungeVectorReference(std::int16_t property);
  // True when a subscriber of this object is an object of the type.
  KWTBoolean IsSubscribedToBy(std::int16_t type);

  // Expunges the subscribers that are objects of the type (supertypes
  // followed) and not being expunged, with veto.
  void ExpungeSubscribers(std::int16_t type);
  // Asks a process owner to renumber its objects of the type; 0.
  long ResequenceInOwner(std::int16_t type, std::int16_t property);
  long ResequenceSelfsTypeInOwner(std::int16_t property);
  // Numbers the owned objects of the type 0, 1, 2 ... in the order of their
  // values of the property (absent last); the count renumbered.
  long ResequenceOwnees(std::int16_t type, std::int16_t property);
  // Gives object this object's counter and advances the counter.
  void AssignNextAvailableId(std::int16_t numberProperty, std::int16_t nextProperty,
                             GVObject* object);

 protected:
  MBBaseObject(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBBaseObject(std::int16_t type, GVObject* owner, GVFactoryContext* context);
  ~MBBaseObject() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : GVObject::IsType_(type);
  }

 private:
  std::int32_t m_nIndex = 0;
};

// Sets 1053 QuillonId from a process creation context on PostCreation.
class PROCMETA_API MBBaseObjectOS : public GVObjectSem {
 public:
  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
  unsigned long GetInterests() const override { return kPostCreation; }
};

// Keeps the number property of the owned objects of a type unique under a
// process owner, with the owner's next-number counter.
class PROCMETA_API MBSeqWithNextPS : public GVPropertySemantic {
 public:
  MBSeqWithNextPS(std::int16_t type, std::int16_t nextProperty)
      : m_nType(type), m_nNextProperty(nextProperty) {}
  result Fire(mode mode, GVObject* object, GVProperty* property,
              GVPropertySemanticContext* context) override;
  unsigned long GetInterests() const override { return kPostEdit; }

 private:
  std::int16_t m_nType;
  std::int16_t m_nNextProperty;
};

// Passes an object whose integer property is present and not 0.
class PROCMETA_API MBFilterOnIntegerFlagSet : public KWTFilter<GVObject*> {
 public:
  explicit MBFilterOnIntegerFlagSet(std::int16_t property) : m_nProperty(property) {}
  KWTBoolean Test(GVObject*& object) override;

 private:
  std::int16_t m_nProperty;
};

// Passes an object whose integer property is absent or 0.
class PROCMETA_API MBFilterOnIntegerFlagReset : public KWTFilter<GVObject*> {
 public:
  explicit MBFilterOnIntegerFlagReset(std::int16_t property) : m_nProperty(property) {}
  KWTBoolean Test(GVObject*& object) override;

 private:
  std::int16_t m_nProperty;
};

// Passes an object of the type (supertypes followed) not being expunged.
class PROCMETA_API MBFilterOnTypeAndNotExpunging : public KWTFilter<GVObject*> {
 public:
  explicit MBFilterOnTypeAndNotExpunging(std::int16_t type) : m_nType(type) {}
  KWTBoolean Test(GVObject*& object) override;

 private:
  std::int16_t m_nType;
};

// Passes arrow links, name scopes, diagrams and models.
class PROCMETA_API MBArrowLinkFilter : public KWTFilter<GVObject*> {
 public:
  KWTBoolean Test(GVObject*& object) override;
};

// Passes the boxes not being expunged, other than the one left out, whose
// owner is not an FEO diagram (864 absent or 0).
class PROCMETA_API MBUnitOfWorkPSObjectFilter : public KWTFilter<GVObject*> {
 public:
  explicit MBUnitOfWorkPSObjectFilter(GVObject* leftOut = nullptr) : m_pxLeftOut(leftOut) {}
  KWTBoolean Test(GVObject*& object) override;

 private:
  GVObject* m_pxLeftOut;
};

// Sorts ascending by an integer property; an absent one sorts last.
class PROCMETA_API MBSortOnIntegerPropertyValue : public KWTSorter<GVObject*> {
 public:
  explicit MBSortOnIntegerPropertyValue(std::int16_t property) : m_nProperty(property) {}
  void Sort(GVObject** items, long n) override;

 private:
  std::int16_t m_nProperty;
};

namespace pm::pmeta {
// The integer property of the object through a raw accessor; false when
// absent or nulled.
PROCMETA_API bool ReadInteger(GVObject* object, std::int16_t property, long& value);
PROCMETA_API void WriteInteger(GVObject* object, std::int16_t property, long value);
// The target of the single reference through a raw accessor; null when the
// object or the property is absent or the reference is null.
PROCMETA_API GVObject* Referred(const GVObject* object, std::int16_t property);
}  // namespace pm::pmeta
