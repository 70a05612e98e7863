#pragma once
// Items that write a structured dump of themselves into a framework stream.
#include <cstdint>

#include "coremeta_export.h"

class GVStream;

// What a dump carries from one item to the next: the depth of the
// indented form.
class COREMETA_API GVDumpableParameter {
 public:
  explicit GVDumpableParameter(std::int32_t depth = 0) : m_nDepth(depth) {}
  std::int32_t GetDepth() const { return m_nDepth; }
  void SetDepth(std::int32_t depth) { m_nDepth = depth; }

 private:
  std::int32_t m_nDepth;
};

class COREMETA_API GVDumpable {
 public:
  GVDumpable() = default;
  GVDumpable(const GVDumpable&) = default;
  GVDumpable& operator=(const GVDumpable&) = default;
  virtual ~GVDumpable() = default;
  virtual void Dump(GVStream& stream, long level, GVDumpableParameter* parameter) = 0;
};
