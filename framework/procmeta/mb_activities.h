/*
 * Declares five concrete classes that end the abstract branches for activities, externals and data
 * usages. Their constructors and destructors are protected, so instances come and go through the
 * befriended GVObjectFactoryT. Each class answers type queries by comparing its own number and
 * then asking its base. Where a class has a private PostCreateSemantics, a befriended semantics
 * class calls it to copy the activity record into properties.
 */
#pragma once
// Activities, externals, referents, junctions and IRUN entries.
#include <cstdint>

#include "framework/procmeta/mb_abstract_classes.h"
#include "procmeta_export.h"

struct sActiv;
class MBIDEFActivityOS;
class MBJunctionBoxOS;

// Has no record-copying method of its own: the external number is set at the MBAbstractExternal
// level.
class PROCMETA_API MBExternal : public MBAbstractExternal {
 public:
  static constexpr std::int16_t kType = 1003;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBExternal(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBExternal(GVObject* owner, GVFactoryContext* context);
  ~MBExternal() override;
  // A query climbs until a number matches: 1003 here, then 983, 979, 985 and 988, and finally
  // MBBaseObject. An external therefore also counts as an activity and a model component.
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractExternal::IsType_(type);
  }

 private:
  // The factory needs this access because the constructors and the destructor are protected.
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};

class PROCMETA_API MBIDEFActivity : public MBAbstractActivity {
 public:
  static constexpr std::int16_t kType = 1005;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBIDEFActivity(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBIDEFActivity(GVObject* owner, GVFactoryContext* context);
  ~MBIDEFActivity() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractActivity::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
  // PostCreateSemantics is private, so the semantics class can reach it only as a friend.
  friend class MBIDEFActivityOS;
  // Duration, frequency and the override-costs flag of the record.
  void PostCreateSemantics(const sActiv* record);
};

// Belongs to the data usage branch: it answers to 1006, 980 and 988 but not to the activity number
// 979.
class PROCMETA_API MBIRUN : public MBAbstractDataUsage {
 public:
  static constexpr std::int16_t kType = 1006;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBIRUN(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBIRUN(GVObject* owner, GVFactoryContext* context);
  ~MBIRUN() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractDataUsage::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};

// A sibling of MBExternal: it answers to 983 but not to 1003, so code that looks for MBExternal
// passes it by.
class PROCMETA_API MBReferent : public MBAbstractExternal {
 public:
  static constexpr std::int16_t kType = 1010;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBReferent(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBReferent(GVObject* owner, GVFactoryContext* context);
  ~MBReferent() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractExternal::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};

// Derives from the activity level directly, so it answers to 979 but neither to the external
// number 983 nor to 1005.
class PROCMETA_API MBJunctionBox : public MBAbstractActivity {
 public:
  static constexpr std::int16_t kType = 1034;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBJunctionBox(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBJunctionBox(GVObject* owner, GVFactoryContext* context);
  ~MBJunctionBox() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractActivity::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
  friend class MBJunctionBoxOS;
  // The junction kind's text (kinds 5 to 9) and the junction number.
  void PostCreateSemantics(const sActiv* record);
};
