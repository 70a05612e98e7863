/*
 * Decides by category bits whether a definition passes. The four bit filters combine three shared
 * tests from XVBitUdpFilter, and each of them rejects a null definition before testing.
 */
#include "modelstudio/gridcells/core/udp_filters.h"

#include <algorithm>

#include "procdata/core/model.h"

XVBaseUdpFilter::~XVBaseUdpFilter() = default;

BOOL XVTrivialUdpFilter::Passes(const sUdf* definition) const { return definition != nullptr; }

bool XVBitUdpFilter::AnyInCommon(const sUdf& d) const {
  if (!d.catbits || !m_pBits) return false;
  // Vectors may differ in length; a bit beyond the shorter one cannot be common.
  const std::size_t n = std::min(d.catbits->length(), m_pBits->length());
  for (std::size_t i = 0; i < n; ++i)
    if (d.catbits->testBit(i) && m_pBits->testBit(i)) return true;
  return false;
}

bool XVBitUdpFilter::AllOfFilter(const sUdf& d) const {
  // Without filter bits there is nothing to demand, so this passes where AnyInCommon fails.
  if (!m_pBits) return true;
  for (std::size_t i = 0; i < m_pBits->length(); ++i)
    if (m_pBits->testBit(i) && !(d.catbits && d.catbits->testBit(i))) return false;
  return true;
}

bool XVBitUdpFilter::NoBits(const sUdf& d) {
  // A missing vector counts the same as one with all bits clear.
  if (!d.catbits) return true;
  for (std::size_t i = 0; i < d.catbits->length(); ++i)
    if (d.catbits->testBit(i)) return false;
  return true;
}

BOOL XVPassAnyBitUdpFilter::Passes(const sUdf* d) const { return d && AnyInCommon(*d); }
BOOL XVPassAllBitsUdpFilter::Passes(const sUdf* d) const { return d && AllOfFilter(*d); }
BOOL XVPassZeroOrAnyBitUdpFilter::Passes(const sUdf* d) const {
  return d && (NoBits(*d) || AnyInCommon(*d));
}
BOOL XVPassZeroOrAllBitsUdpFilter::Passes(const sUdf* d) const {
  return d && (NoBits(*d) || AllOfFilter(*d));
}
