/*
 * Declares seven concrete item classes of a model: one diagram, two linkables and four diagram
 * levels, alike in shape and different in type number and base. Each answers a type query by
 * testing its own kType first and passing any other number to its base class. Visitors enter
 * through AcceptVisitor, which each class overrides. Constructors and destructors are protected,
 * so objects come from the befriended GVObjectFactoryT or from derived classes.
 */
#pragma once
// Node trees, organisation chart rows and boxes, page rulers, text blocks,
// nodes and tunnels.
#include <cstdint>

#include "framework/procmeta/mb_abstract_classes.h"
#include "procmeta_export.h"

class PROCMETA_API MBNode : public MBAbstractLinkable {
 public:
  // Identifies the class in IsType_, so a number must not be given to two classes.
  static constexpr std::int16_t kType = 1008;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  // Takes the type from its caller, so a derived class can hand its own number up; the owner
  // constructor has no such parameter.
  MBNode(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBNode(GVObject* owner, GVFactoryContext* context);
  ~MBNode() override;
  // Asked for 1008 it answers KWTTrue here; asked for 1012, the tunnel's number, it leaves the
  // answer to MBAbstractLinkable, the base both classes share.
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractLinkable::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};

class PROCMETA_API MBNodeTree : public MBAbstractDiagram {
 public:
  static constexpr std::int16_t kType = 1009;

  void AcceptVisitor(GVVisitor* visitor) override;
  // Integer property 882 XVMethodologyCode; 0 without it.
  long GetMethodology() const;

 protected:
  MBNodeTree(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBNodeTree(GVObject* owner, GVFactoryContext* context);
  ~MBNodeTree() override;
  // A node tree is itself a diagram, so numbers other than 1009 climb the diagram chain, while the
  // nodes climb the linkable one.
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractDiagram::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};

class PROCMETA_API MBTextBlock : public MBAbstractDiagramLevel {
 public:
  static constexpr std::int16_t kType = 1011;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBTextBlock(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBTextBlock(GVObject* owner, GVFactoryContext* context);
  ~MBTextBlock() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractDiagramLevel::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};

// As a linkable, a tunnel can stand at the source or sink end of an arrow link and takes part in
// the connection and continuation queries of MBAbstractLinkable.
class PROCMETA_API MBTunnel : public MBAbstractLinkable {
 public:
  static constexpr std::int16_t kType = 1012;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBTunnel(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBTunnel(GVObject* owner, GVFactoryContext* context);
  ~MBTunnel() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractLinkable::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};

class PROCMETA_API MBOrgChartRow : public MBAbstractDiagramLevel {
 public:
  static constexpr std::int16_t kType = 1211;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBOrgChartRow(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBOrgChartRow(GVObject* owner, GVFactoryContext* context);
  ~MBOrgChartRow() override;
  // Rows, boxes and rulers share one base, so a query for the base's type cannot tell them apart;
  // only 1211, 1212 and 1213 can.
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractDiagramLevel::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};

class PROCMETA_API MBOrgChartBox : public MBAbstractDiagramLevel {
 public:
  static constexpr std::int16_t kType = 1212;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBOrgChartBox(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBOrgChartBox(GVObject* owner, GVFactoryContext* context);
  // Being protected, it keeps outside code from deleting a box directly or putting one on the
  // stack.
  ~MBOrgChartBox() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractDiagramLevel::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};

class PROCMETA_API MBPageRuler : public MBAbstractDiagramLevel {
 public:
  static constexpr std::int16_t kType = 1213;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBPageRuler(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBPageRuler(GVObject* owner, GVFactoryContext* context);
  ~MBPageRuler() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractDiagramLevel::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
};
