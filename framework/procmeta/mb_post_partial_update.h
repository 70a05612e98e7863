#pragma once
// The repair after a partial update from the repository: the ends of the
// updated arrows' links at a child diagram's borders are paired with the
// links of the same arrow at the decomposed box on the parent diagram
// (both lose their tunnel marks) or, without such a link, marked as square
// tunnels; and every diagram of the model gets its FEO flag checked.
#include <memory>
#include <vector>

#include "framework/coremeta/gv_object.h"
#include "framework/coretools/kwt_list.h"
#include "procmeta_export.h"

class MBAbstractLinkable;
class MBArrow;
class MBArrowLink;
class MBDiagram;

// An arrow as a dictionary key: equal when the same arrow object, hashed by
// its framework id.
class PROCMETA_API MBLinkWrapperKey {
 public:
  explicit MBLinkWrapperKey(MBArrow* arrow) : m_pxArrow(arrow) {}
  bool operator==(const MBLinkWrapperKey& other) const { return m_pxArrow == other.m_pxArrow; }
  MBArrow* GetArrow() const { return m_pxArrow; }
  static unsigned Hash(const MBLinkWrapperKey& key);

 private:
  MBArrow* m_pxArrow;
};

// One link of an updated arrow with the links its two ends were paired
// with on the continuation diagram.
class PROCMETA_API MBLinkWrapper {
 public:
  explicit MBLinkWrapper(MBArrowLink* link) : m_pxLink(link) {}

  MBArrowLink* GetLink() const { return m_pxLink; }
  MBArrowLink* GetSourcePartner() const { return m_pxSourcePartner; }
  MBArrowLink* GetSinkPartner() const { return m_pxSinkPartner; }

  // Not paired yet, no tunnel mark (946 or 942 null or 0) and the end's
  // linkable continues the arrow on another diagram.
  KWTBoolean NeedsSourcePartner() const;
  KWTBoolean NeedsSinkPartner() const;
  MBAbstractLinkable* GetSourceLinkable() const;
  MBAbstractLinkable* GetSinkLinkable() const;
  MBDiagram* GetSourceContinuationDiagram() const;
  MBDiagram* GetSinkContinuationDiagram() const;
  // The nearest diagram above the link.
  MBDiagram* GetDiagram() const;
  // Records each link as the other's partner at the ends that meet and
  // nulls both ends' tunnel marks (firing).
  void PairSource(MBLinkWrapper& partner);
  void PairSink(MBLinkWrapper& partner);
  // Sets the end's tunnel mark to 2 (firing).
  void MarkSourceSquareTunnel();
  void MarkSinkSquareTunnel();

 private:
  MBArrowLink* m_pxLink;
  MBArrowLink* m_pxSourcePartner = nullptr;
  MBArrowLink* m_pxSinkPartner = nullptr;
};

// The wrapped links of one arrow in the order they were added; owns them.
class PROCMETA_API MBLinkWrapperContainer {
 public:
  MBLinkWrapperContainer() = default;
  MBLinkWrapperContainer(const MBLinkWrapperContainer&) = delete;
  MBLinkWrapperContainer& operator=(const MBLinkWrapperContainer&) = delete;
  ~MBLinkWrapperContainer();

  // Nothing for a null link.
  void Add(MBArrowLink* link);
  // The wrapper of this container whose link continues the wrapper's source
  // (sink) end: on the end's continuation diagram, with its sink (source)
  // at what the end's linkable continues into; the first with the end's
  // connection type, else the first at all; null when none.
  MBLinkWrapper* FindSourcePartner(MBLinkWrapper* wrapper) const;
  MBLinkWrapper* FindSinkPartner(MBLinkWrapper* wrapper) const;
  const std::vector<std::unique_ptr<MBLinkWrapper>>& GetWrappers() const { return m_xWrappers; }

 private:
  std::vector<std::unique_ptr<MBLinkWrapper>> m_xWrappers;
};

class PROCMETA_API MBPostPartialUpdate {
 public:
  // Keeps both; owns neither.
  MBPostPartialUpdate(GVObject* model, KWTSList<GVObject*>& updated)
      : m_pxModel(model), m_xUpdated(updated) {}
  MBPostPartialUpdate(const MBPostPartialUpdate&) = delete;
  MBPostPartialUpdate& operator=(const MBPostPartialUpdate&) = delete;
  ~MBPostPartialUpdate() { m_pxModel = nullptr; }

  void PostProcess();

 private:
  void AddSquareTunnels();

  GVObject* m_pxModel;
  KWTSList<GVObject*>& m_xUpdated;
};
