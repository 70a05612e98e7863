#include "framework/coremeta/ex_base.h"

#include <utility>

#include "framework/coremeta/gv_host_messages.h"
#include "framework/registryif/registryif_ids.h"

EXMsgData::~EXMsgData() = default;

int EXBase::StandardMessage(EXMsgData* data) const {
  (void)data;
  return 0;
}

int EXDuplicateFactory::StandardMessage(EXMsgData* data) const {
  (void)data;
  KWTString code(static_cast<long>(m_nType), 10);
  // Text kind 0: the message's own text, then the code right after it.
  return pm::coremeta::DisplayHostMessage(pm::registryif::kStrDuplicateFactory, code.data(), 64,
                                          nullptr, 0);
}

EXUnexpected::EXUnexpected(KWTString unit, KWTString line)
    : EXProgrammer(13), m_xUnit(std::move(unit)), m_xLine(std::move(line)) {}
EXUnexpected::EXUnexpected(const EXUnexpected&) = default;
EXUnexpected& EXUnexpected::operator=(const EXUnexpected&) = default;
EXUnexpected::~EXUnexpected() = default;
