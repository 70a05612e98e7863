/*
 * A plain value object that owns nothing and keeps no pointer to the record it was made from. It
 * is filled by its constructors and afterwards changes only by assignment.
 */
#pragma once
// One segment of an arrow link as the link's vertex list takes it, made from
// a horizontal or a vertical segment record.
#include "procmeta_export.h"

struct sHseg;
struct sVseg;

class PROCMETA_API MBSegment {
 public:
  enum SegmentType { kNone = 0, kVertical = 1, kHorizontal = 2 };

  MBSegment();
  // A bare nullptr fits both record constructors and does not compile; a null must have a record
  // pointer type, which then also decides the segment type.
  explicit MBSegment(const sHseg* record);
  explicit MBSegment(const sVseg* record);
  // Copy assigns all sixteen fields, so nothing stays uninitialized. A new field has to be added
  // to Copy as well as to Initialize.
  MBSegment(const MBSegment& other) { Copy(other); }
  MBSegment& operator=(const MBSegment& other) {
    if (this != &other) Copy(other);
    return *this;
  }

  long GetXStart() const { return m_nXStart; }
  long GetYStart() const { return m_nYStart; }
  long GetXEnd() const { return m_nXEnd; }
  long GetYEnd() const { return m_nYEnd; }
  long GetTrimOrArrowPoint() const { return m_nTrimOrArrowPoint; }
  long GetLinkId() const { return m_nLinkId; }
  long GetSourceOrder() const { return m_nSourceOrder; }
  long GetSinkOrder() const { return m_nSinkOrder; }
  long GetLabeledSegment() const { return m_nLabeledSegment; }
  long GetSourceTunnelStyle() const { return m_nSourceTunnelStyle; }
  long GetSinkTunnelStyle() const { return m_nSinkTunnelStyle; }
  // The stored int comes from an enumerator in a constructor or from another segment, so the cast
  // yields a value of the enum.
  SegmentType GetSegmentType() const { return static_cast<SegmentType>(m_nSegmentType); }
  long GetSinkConnectsToBorder() const { return m_nSinkConnectsToBorder; }
  long GetSourceConnectsToBorder() const { return m_nSourceConnectsToBorder; }
  long GetSinkActId() const { return m_nSinkActId; }
  long GetSourceActId() const { return m_nSourceActId; }

 private:
  void Initialize();
  void Copy(const MBSegment& other);
  void UnpackLabd(unsigned char labd);
  template <class Record>
  void TakeCommon(const Record& record);

  int m_nXStart;
  int m_nYStart;
  int m_nXEnd;
  int m_nYEnd;
  int m_nTrimOrArrowPoint;
  int m_nLinkId;
  int m_nSourceOrder;
  int m_nSinkOrder;
  int m_nLabeledSegment;
  int m_nSourceTunnelStyle;
  int m_nSinkTunnelStyle;
  int m_nSegmentType;
  int m_nSinkConnectsToBorder;
  int m_nSourceConnectsToBorder;
  int m_nSinkActId;
  int m_nSourceActId;
};
