/*
 * Converts a horizontal or vertical segment record into one common form with two end points. The
 * constructor sets the segment type, zeroes the rest, copies the coordinates, and then takes over
 * the fields both record kinds share, unpacking the flag byte last.
 */
#include "framework/procmeta/mb_segment.h"

#include "procdata/core/diagram.h"

MBSegment::MBSegment() : m_nSegmentType(kNone) { Initialize(); }

// A null record leaves a zeroed segment that still reports kHorizontal.
MBSegment::MBSegment(const sHseg* record) : m_nSegmentType(kHorizontal) {
  Initialize();
  if (record == nullptr) return;
  m_nXStart = record->x1;
  m_nYStart = record->y;
  m_nXEnd = record->x2;
  m_nYEnd = record->y;
  TakeCommon(*record);
}

MBSegment::MBSegment(const sVseg* record) : m_nSegmentType(kVertical) {
  Initialize();
  if (record == nullptr) return;
  m_nXStart = record->x;
  m_nYStart = record->y1;
  m_nXEnd = record->x;
  m_nYEnd = record->y2;
  TakeCommon(*record);
}

// Defined in this source file because its two uses, one for each record type, are the constructors
// above.
template <class Record>
void MBSegment::TakeCommon(const Record& record) {
  m_nTrimOrArrowPoint = record.aux;
  m_nLinkId = record.lnk;
  m_nSourceOrder = record.src_conn;
  m_nSinkOrder = record.snk_conn;
  m_nSinkActId = record.snk_actid;
  m_nSourceActId = record.src_actid;
  UnpackLabd(record.labd);
}

// Leaves m_nSegmentType alone, since the constructors have set it before this call.
void MBSegment::Initialize() {
  m_nXStart = m_nYStart = m_nXEnd = m_nYEnd = 0;
  m_nTrimOrArrowPoint = m_nLinkId = m_nSourceOrder = m_nSinkOrder = 0;
  m_nLabeledSegment = m_nSourceTunnelStyle = m_nSinkTunnelStyle = 0;
  m_nSinkConnectsToBorder = m_nSourceConnectsToBorder = 0;
  m_nSinkActId = m_nSourceActId = 0;
}

void MBSegment::Copy(const MBSegment& other) {
  m_nXStart = other.m_nXStart;
  m_nYStart = other.m_nYStart;
  m_nXEnd = other.m_nXEnd;
  m_nYEnd = other.m_nYEnd;
  m_nTrimOrArrowPoint = other.m_nTrimOrArrowPoint;
  m_nLinkId = other.m_nLinkId;
  m_nSourceOrder = other.m_nSourceOrder;
  m_nSinkOrder = other.m_nSinkOrder;
  m_nLabeledSegment = other.m_nLabeledSegment;
  m_nSourceTunnelStyle = other.m_nSourceTunnelStyle;
  m_nSinkTunnelStyle = other.m_nSinkTunnelStyle;
  m_nSegmentType = other.m_nSegmentType;
  m_nSinkConnectsToBorder = other.m_nSinkConnectsToBorder;
  m_nSourceConnectsToBorder = other.m_nSourceConnectsToBorder;
  m_nSinkActId = other.m_nSinkActId;
  m_nSourceActId = other.m_nSourceActId;
}

// Bit 7 is ignored. For example, 0x2D (binary 00101101) gives labeled 1, source tunnel style 2,
// sink tunnel style 1, source at border 1 and sink at border 0.
void MBSegment::UnpackLabd(unsigned char labd) {
  m_nLabeledSegment = labd & 0x01;
  m_nSourceTunnelStyle = (labd >> 1) & 0x03;
  m_nSinkTunnelStyle = (labd >> 3) & 0x03;
  m_nSourceConnectsToBorder = (labd >> 5) & 0x01;
  m_nSinkConnectsToBorder = (labd >> 6) & 0x01;
}
