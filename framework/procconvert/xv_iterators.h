#pragma once
// What the extraction walks and looks up: iterators over arrays of process
// model records that decide which records take part, the tables from a
// record's index to the framework object made from it, and the point key
// by which the link ends of one page share their nodes.
#include <cstdint>
#include <vector>

#include "procdata/core/diagram.h"
#include "procdata/core/model.h"

// Visits the records of an array (not owned) that Accept takes, in array
// order. At its end from construction until First; Next never sets the end
// flag, so after the last record taken it keeps that record as current.
template <class T>
class xvIterator {
 public:
  xvIterator(T* array, int count) : m_pxArray(array), m_nCount(array != nullptr ? count : 0) {}
  xvIterator(const xvIterator&) = default;
  xvIterator& operator=(const xvIterator&) = default;
  virtual ~xvIterator() = default;

  virtual bool Accept(const T& /*record*/) const { return true; }

  T* First() {
    m_nIndex = 0;
    while (m_nIndex < m_nCount - 1 && !Accept(m_pxArray[m_nIndex])) ++m_nIndex;
    m_bAtEnd = m_nCount <= 0 || (m_nIndex == m_nCount - 1 && !Accept(m_pxArray[m_nIndex]));
    return Current();
  }

  T* Next() {
    if (m_bAtEnd) return nullptr;
    const int remembered = m_nIndex;
    while (m_nIndex < m_nCount - 1) {
      ++m_nIndex;
      if (Accept(m_pxArray[m_nIndex])) return &m_pxArray[m_nIndex];
    }
    m_nIndex = remembered;
    return nullptr;
  }

  T* Current() const { return m_bAtEnd ? nullptr : &m_pxArray[m_nIndex]; }
  int Index() const { return m_nIndex; }

 private:
  T* m_pxArray;
  std::int32_t m_nCount;
  std::int32_t m_nIndex = 0;
  bool m_bAtEnd = true;
};

namespace pm::pconv {
// The in-use byte of each record kind the state iterator walks. A diagram
// slot is in use by its stored flags (b0-b4); the working marks above them
// do not make a free slot live.
inline bool RecordInUse(const sTparms& r) { return r.inuse != 0; }
inline bool RecordInUse(const sCcent& r) { return r.inuse != 0; }
inline bool RecordInUse(const sIcom& r) { return r.inuse != 0; }
inline bool RecordInUse(const sDiagr& r) { return DiagSlotInUse(r); }
inline bool RecordInUse(const sTxt& r) { return r.inuse != 0; }
inline bool RecordInUse(const sNet& r) { return r.inuse != 0; }
inline bool RecordInUse(const sDab& r) { return r.inuse != 0; }

// Bit 3 of a net's label flags marks a swim lane on a page that draws lanes
// (from the values of a UDP or the roles of a role type); on any other page
// it marks a label placed by hand, and the net names its arrow as ever.
inline bool IsSwimLaneNet(const sPage& page, BYTE labflags) {
  return PageHasLanes(page) && (labflags & kNetLabelSwimLane) != 0;
}
}  // namespace pm::pconv

// The records whose in-use byte is set.
template <class T>
class xvStateIter : public xvIterator<T> {
 public:
  xvStateIter(T* array, int count) : xvIterator<T>(array, count) {}
  bool Accept(const T& record) const override { return pm::pconv::RecordInUse(record); }
};

// Activities, data stores, externals and junctions in use; a data store or
// external that repeats another record (orig set) is left to that record.
class xvActivityIter : public xvIterator<sActiv> {
 public:
  xvActivityIter(sActiv* array, int count) : xvIterator<sActiv>(array, count) {}
  bool Accept(const sActiv& record) const override {
    if (record.inuse == 0) return false;
    return record.orig == -1 || record.kind < 1 || record.kind > 4;
  }
};

// The UDP instances of one object whose definition index names a definition.
class xvUdfInstanceIter : public xvIterator<sIudf> {
 public:
  xvUdfInstanceIter(sIudf* array, int count, int definitions)
      : xvIterator<sIudf>(array, count), m_nDefinitions(definitions) {}
  bool Accept(const sIudf& record) const override {
    return record.udf >= 0 && record.udf < m_nDefinitions;
  }

 private:
  std::int32_t m_nDefinitions;
};

// Record index to the object made from that record; the objects belong to
// the framework model. An index outside the table reads null and is not
// stored.
template <class T>
class xvIdToRefHash {
 public:
  explicit xvIdToRefHash(int slots = 0) { Resize(slots); }
  void Resize(int slots) {
    m_xSlots.assign(slots > 0 ? static_cast<std::size_t>(slots) : 0, nullptr);
  }
  void Set(long index, T* object) {
    if (index >= 0 && index < GetSize()) m_xSlots[static_cast<std::size_t>(index)] = object;
  }
  T* Get(long index) const {
    return index >= 0 && index < GetSize() ? m_xSlots[static_cast<std::size_t>(index)] : nullptr;
  }
  long GetSize() const { return static_cast<long>(m_xSlots.size()); }

 private:
  std::vector<T*> m_xSlots;
};

// A point of a page as the key of the point-to-node dictionary.
class xvPoint {
 public:
  xvPoint(long x = 0, long y = 0)
      : m_nX(static_cast<std::int32_t>(x)), m_nY(static_cast<std::int32_t>(y)) {}
  bool operator==(const xvPoint& other) const { return m_nX == other.m_nX && m_nY == other.m_nY; }
  // x * 8599 + y * 9377, wrapping in 32 bits.
  static unsigned Hash(const xvPoint& point) {
    return static_cast<std::uint32_t>(point.m_nX) * 8599u +
           static_cast<std::uint32_t>(point.m_nY) * 9377u;
  }

 private:
  std::int32_t m_nX;
  std::int32_t m_nY;
};
