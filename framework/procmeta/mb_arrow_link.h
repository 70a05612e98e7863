#pragma once
// The arrow link class.
#include <cstddef>
#include <cstdint>

#include "framework/coretools/kwt_list.h"
#include "framework/procmeta/mb_abstract_classes.h"
#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/mb_segment.h"
#include "procmeta_export.h"

struct sNlink;
class MBArrow;
class MBArrowLinkOS;

// The creation context of a link: its record and its segment records (none
// owned).
class PROCMETA_API MBArrowLinkContext : public MBFactoryContextT<sNlink> {
 public:
  explicit MBArrowLinkContext(sNlink* record) : MBFactoryContextT<sNlink>(record) {}
  MBArrowLinkContext(const MBArrowLinkContext&) = default;
  MBArrowLinkContext& operator=(const MBArrowLinkContext&) = default;
  ~MBArrowLinkContext() override;
  void AppendHseg(sHseg* record) { m_xHsegs.append(record); }
  void AppendVseg(sVseg* record) { m_xVsegs.append(record); }
  KWTSList<sHseg*>& GetHSegList() { return m_xHsegs; }
  KWTSList<sVseg*>& GetVSegList() { return m_xVsegs; }

 private:
  KWTSList<sHseg*> m_xHsegs;
  KWTSList<sVseg*> m_xVsegs;
};

class PROCMETA_API MBArrowLink : public MBAbstractDiagramLevel {
 public:
  static constexpr std::int16_t kType = 991;

  void AcceptVisitor(GVVisitor* visitor) override;

  // Appends a segment to 969 XVVertices (the start point with the first)
  // and takes its tunnel styles and label mark; segments go to a fresh link
  // in their order from source to sink.
  void AddSegment(const MBSegment& segment);
  // The segments of a chain in order, as AddSegment of each; their
  // vertices go to 969 in as few edits as the other properties allow (the
  // pending ones before each of those, so every property is made in the
  // same order and the list ends the same).
  void AddSegments(const MBSegment* segments, std::size_t count);
  void AddHorizSegment(const sHseg* record) { AddSegment(MBSegment(record)); }
  void AddVertSegment(const sVseg* record) { AddSegment(MBSegment(record)); }
  void ConnectSource(MBAbstractLinkable* linkable);
  void ConnectSink(MBAbstractLinkable* linkable);
  // The segments of each kind in 969; false when the list ends inside a
  // segment or holds another segment type.
  KWTBoolean CountSegments(long& horizontal, long& vertical);
  // The arrow of the owning name scope (792 XVArrowRef); null without one.
  MBArrow* GetArrow() const;
  // Whether the end (944 or 940) is on a border.
  KWTBoolean EndsAtBorder(short endProperty) const;
  MBConnectionType GetSourceConnectionType();
  MBConnectionType GetSinkConnectionType();
  MBArrowLink* GetSourceContinuation(KWTBoolean tunnelled);
  MBArrowLink* GetSinkContinuation(KWTBoolean tunnelled);
  void RemoveTunnelsFromContinuations();
  void AddSquareTunnelsToContinuations();

 protected:
  MBArrowLink(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBArrowLink(GVObject* owner, GVFactoryContext* context);
  ~MBArrowLink() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractDiagramLevel::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
  friend class MBArrowLinkOS;
  void PostCreateSemantics(const sNlink* record);
  void SourcePostEditSemantics(GVObject* object);
  void SinkPostEditSemantics(GVObject* object);
  // Through typed accessors: property semantics and notifications run.
  void SetInteger(short property, long value);
  // Expunges the node at the end unless another link still has its source
  // set on it.
  void ExpungeLoneNode(short endProperty);

  std::int32_t m_nSegmentCount = 0;
};
