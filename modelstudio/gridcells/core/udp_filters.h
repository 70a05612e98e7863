#pragma once
// Category (keyword) filters: which UDP definitions an object kind shows,
// from the model's category selection for that kind. The bit filters refer
// to the model's bit vector; they neither copy nor free it.
#include "platform/core/rwadapters.h"
#include "platform/core/wintypes.h"

struct sUdf;

class XVBaseUdpFilter {
 public:
  virtual BOOL Passes(const sUdf* definition) const = 0;
  virtual ~XVBaseUdpFilter();
};

class XVTrivialUdpFilter : public XVBaseUdpFilter {
 public:
  BOOL Passes(const sUdf* definition) const override;
};

class XVBitUdpFilter : public XVBaseUdpFilter {
 public:
  explicit XVBitUdpFilter(const RWBitVec* bits) : m_pBits(bits) {}

 protected:
  // Some bit in common / every filter bit set in the definition / the
  // definition has no bit set.
  bool AnyInCommon(const sUdf& d) const;
  bool AllOfFilter(const sUdf& d) const;
  static bool NoBits(const sUdf& d);

 private:
  const RWBitVec* m_pBits;
};

class XVPassAnyBitUdpFilter : public XVBitUdpFilter {
 public:
  using XVBitUdpFilter::XVBitUdpFilter;
  BOOL Passes(const sUdf* definition) const override;
};
class XVPassAllBitsUdpFilter : public XVBitUdpFilter {
 public:
  using XVBitUdpFilter::XVBitUdpFilter;
  BOOL Passes(const sUdf* definition) const override;
};
class XVPassZeroOrAnyBitUdpFilter : public XVBitUdpFilter {
 public:
  using XVBitUdpFilter::XVBitUdpFilter;
  BOOL Passes(const sUdf* definition) const override;
};
class XVPassZeroOrAllBitsUdpFilter : public XVBitUdpFilter {
 public:
  using XVBitUdpFilter::XVBitUdpFilter;
  BOOL Passes(const sUdf* definition) const override;
};
