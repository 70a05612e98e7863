#pragma once
// The abstract process classes: the levels of the class tree between the
// process object base and the concrete classes.
#include <cstdint>

#include "framework/coretools/kwt_iter.h"
#include "framework/procmeta/mb_base_object.h"
#include "procmeta_export.h"

struct sActiv;
struct sNotes;
struct uDate;
class MBAbstractActivityOS;
class MBAbstractExternalOS;
class MBArrowLink;
class MBDiagram;

// On which side of a linkable a link's end lies.
enum MBConnectionType : int {
  kMBNoConnection = 0,
  kMBTopSide = 1,
  kMBBottomSide = 2,
  kMBLeftSide = 3,
  kMBRightSide = 4,
  kMBNoSides = 5,
};

class PROCMETA_API MBAbstractModelLevel : public MBBaseObject {
 public:
  static constexpr std::int16_t kType = 988;

  void AcceptVisitor(GVVisitor* visitor) override;
  // Takes the next index of the object's type from the nearest owning
  // model; false when there is none.
  KWTBoolean SetIndexInSelf() override;

 protected:
  MBAbstractModelLevel(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBAbstractModelLevel(std::int16_t type, GVObject* owner, GVFactoryContext* context);
  ~MBAbstractModelLevel() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBBaseObject::IsType_(type);
  }
};

class PROCMETA_API MBAbstractDiagramLevel : public MBBaseObject {
 public:
  static constexpr std::int16_t kType = 982;

  void AcceptVisitor(GVVisitor* visitor) override;
  // Takes the next index of the object's type from the nearest owning
  // diagram (node trees included); false when there is none.
  KWTBoolean SetIndexInSelf() override;

 protected:
  MBAbstractDiagramLevel(std::int16_t type, GVFactorySignature& signature,
                         GVFactoryContext* context);
  MBAbstractDiagramLevel(std::int16_t type, GVObject* owner, GVFactoryContext* context);
  ~MBAbstractDiagramLevel() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBBaseObject::IsType_(type);
  }
};

class PROCMETA_API MBAbstractModelCompLevel : public MBBaseObject {
 public:
  static constexpr std::int16_t kType = 986;

  void AcceptVisitor(GVVisitor* visitor) override;
  // Takes the next index of the object's type from the nearest owning
  // model component; false when there is none.
  KWTBoolean SetIndexInSelf() override;

 protected:
  MBAbstractModelCompLevel(std::int16_t type, GVFactorySignature& signature,
                           GVFactoryContext* context);
  MBAbstractModelCompLevel(std::int16_t type, GVObject* owner, GVFactoryContext* context);
  ~MBAbstractModelCompLevel() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBBaseObject::IsType_(type);
  }
};

class PROCMETA_API MBAbstractDiagram : public MBAbstractModelLevel, public MBIndexMixin {
 public:
  static constexpr std::int16_t kType = 981;

  void AcceptVisitor(GVVisitor* visitor) override;
  // Numbers the owned boxes 0, 1, 2 ... from left to right (910
  // XVPersistentBoxNumber) and sets 833 XVDecompositionNumber to their count,
  // without property semantics.
  void RenumberOwnedBoxes();

 protected:
  MBAbstractDiagram(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBAbstractDiagram(std::int16_t type, GVObject* owner, GVFactoryContext* context);
  ~MBAbstractDiagram() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractModelLevel::IsType_(type);
  }
};

class PROCMETA_API MBAbstractModelComponent : public MBAbstractModelLevel, public MBIndexMixin {
 public:
  static constexpr std::int16_t kType = 985;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBAbstractModelComponent(std::int16_t type, GVFactorySignature& signature,
                           GVFactoryContext* context);
  MBAbstractModelComponent(std::int16_t type, GVObject* owner, GVFactoryContext* context);
  ~MBAbstractModelComponent() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractModelLevel::IsType_(type);
  }
};

class PROCMETA_API MBAbstractActivity : public MBAbstractModelComponent {
 public:
  static constexpr std::int16_t kType = 979;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBAbstractActivity(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBAbstractActivity(std::int16_t type, GVObject* owner, GVFactoryContext* context);
  ~MBAbstractActivity() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractModelComponent::IsType_(type);
  }

 private:
  friend class MBAbstractActivityOS;
  // Sets the box type and texts from the activity record.
  void PostCreateSemantics(const sActiv* record);
};

class PROCMETA_API MBAbstractExternal : public MBAbstractActivity {
 public:
  static constexpr std::int16_t kType = 983;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBAbstractExternal(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBAbstractExternal(std::int16_t type, GVObject* owner, GVFactoryContext* context);
  ~MBAbstractExternal() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractActivity::IsType_(type);
  }

 private:
  friend class MBAbstractExternalOS;
  // Sets the 862 XVExternalNumber from the activity record.
  void PostCreateSemantics(const sActiv* record);
};

class PROCMETA_API MBAbstractLinkable : public MBAbstractDiagramLevel {
 public:
  static constexpr std::int16_t kType = 984;

  void AcceptVisitor(GVVisitor* visitor) override;

  // The direct owner as a diagram; null otherwise.
  MBDiagram* GetOwningDiagram() const;
  KWTBoolean OwningDiagramPropagatesArrows() const;
  // 0 when the link's source (sink) end does not refer to this linkable.
  MBConnectionType GetSourceConnectionType(MBArrowLink* link);
  MBConnectionType GetSinkConnectionType(MBArrowLink* link);
  // The link on another diagram that continues the link's source (sink)
  // end through this linkable; tunnelled chooses candidates with (without)
  // a sink (source) tunnel. Null on diagrams that do not propagate arrows.
  MBArrowLink* GetSourceContinuation(MBArrowLink* link, KWTBoolean tunnelled);
  MBArrowLink* GetSinkContinuation(MBArrowLink* link, KWTBoolean tunnelled);

  virtual KWTBoolean ContinuesArrows() const { return KWTFalse; }
  virtual MBDiagram* GetContinuationDiagram() { return nullptr; }
  virtual KWTBoolean ContinuedInto(GVObject*) { return KWTFalse; }
  virtual MBConnectionType GetSourceConnectionType_(MBArrowLink*) { return kMBNoSides; }
  virtual MBConnectionType GetSinkConnectionType_(MBArrowLink*) { return kMBNoSides; }
  virtual MBArrowLink* GetSourceContinuation_(MBArrowLink*, KWTFilter<GVObject*>&,
                                              MBConnectionType) {
    return nullptr;
  }
  virtual MBArrowLink* GetSinkContinuation_(MBArrowLink*, KWTFilter<GVObject*>&, MBConnectionType) {
    return nullptr;
  }

 protected:
  MBAbstractLinkable(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBAbstractLinkable(std::int16_t type, GVObject* owner, GVFactoryContext* context);
  ~MBAbstractLinkable() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractDiagramLevel::IsType_(type);
  }
};

class PROCMETA_API MBAbstractDataUsage : public MBAbstractModelLevel {
 public:
  static constexpr std::int16_t kType = 980;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBAbstractDataUsage(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBAbstractDataUsage(std::int16_t type, GVObject* owner, GVFactoryContext* context);
  ~MBAbstractDataUsage() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractModelLevel::IsType_(type);
  }
};

// Orders boxes by their 1102 XVBoxCoordinates (absent: all zero): by left,
// then by top.
class PROCMETA_API MBSortByBoxLocation : public KWTSorter<GVObject*> {
 public:
  void Sort(GVObject** items, long n) override;
  long Compare(GVObject* const& a, GVObject* const& b) override;
};

namespace pm::pmeta {
// Sets 894, 900, 865, 840 and 819 from the five texts of a note record, each
// only when present and not empty; nothing for a null record.
void PostCreateSetNotes(MBBaseObject* object, const sNotes* notes);
// A date as year x 10000 + month x 100 + day.
PROCMETA_API long DateNumber(const uDate& date);
}  // namespace pm::pmeta
