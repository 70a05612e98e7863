/*
 * Adds to the base stream an id space of its own, translation of stored type codes and guarded
 * counts, and keeps a chain of records in it. A record is known by the position of its header: a
 * tag, then the positions of the previous and next records. Reading or writing a header moves the
 * manager there and leaves the read and write positions just behind it, where the caller goes on.
 */
#include "framework/coremeta/gv_stream.h"

#include <set>

#include "framework/coremeta/ex_base.h"
#include "framework/coremeta/gv_object.h"
#include "framework/dbtarget/tgt_target.h"
#include "framework/registryif/mil_target_registry.h"

KWTBoolean GVUDPMap::Find(std::int16_t stored, std::int16_t& current) const {
  auto at = m_xCodes.find(stored);
  if (at == m_xCodes.end()) return KWTFalse;
  current = at->second;
  return KWTTrue;
}

GVStream::GVStream(const char* path, stream_type kind, int mode, int protection)
    : KWTStream(path, kind, mode, protection, KWTFalse), m_pxIdSpace(new GVIdSpace) {}
GVStream::GVStream(std::streambuf& buffer, stream_type kind)
    : KWTStream(buffer, kind), m_pxIdSpace(new GVIdSpace) {}
GVStream::GVStream(std::iostream& stream, stream_type kind)
    : KWTStream(stream, kind), m_pxIdSpace(new GVIdSpace) {}
GVStream::GVStream(std::istream& stream, stream_type kind)
    : KWTStream(stream, kind), m_pxIdSpace(new GVIdSpace) {}
// Defined here because the header only forward-declares GVIdSpace, and the unique_ptr needs the
// complete type to delete it.
GVStream::~GVStream() = default;

std::int16_t GVStream::TranslateUDPType(std::int16_t stored) const {
  std::int16_t current = stored;
  // A miss leaves current untouched, so the stored code goes back.
  if (m_pxUDPMap != nullptr) m_pxUDPMap->Find(stored, current);
  return current;
}

KWTBoolean GVStream::SetPendingToken(char token) {
  if (m_bPending == KWTTrue) return KWTFalse;
  m_cToken = token;
  m_bPending = KWTTrue;
  return KWTTrue;
}

long GVStream::RemainingBytes() {
  const long at = tellg();
  if (at < 0) return -1;
  // Measuring moves the read position to the end, so it must be put back afterwards. At 10 in a
  // stream of 25 bytes the result is 15.
  seekg(0, std::ios_base::end);
  const long end = tellg();
  seekg(at);
  return end < at ? -1 : end - at;
}

KWTBoolean GVStream::ReadCount(long& count) {
  long stored = 0;
  *this >> stored;
  count = 0;
  if (fail() != 0) return KWTFalse;
  const long left = RemainingBytes();
  // With 3 bytes left a count of 3 passes and 5 fails. When the remaining size is unknown (-1),
  // only negative counts are refused.
  if (stored < 0 || (left >= 0 && stored > left)) {
    // Past the end: the stream's own fail state, as a short read leaves it.
    seekg(0, std::ios_base::end);
    char probe = 0;
    *this >> probe;
    return KWTFalse;
  }
  count = stored;
  return KWTTrue;
}

GVStream& operator<<(GVStream&, GVObject*) {
  throw EXUnexpected(KWTString("GVStreams"), KWTString("object pointer written"));
}

GVStream& operator>>(GVStream&, GVObject*&) {
  throw EXUnexpected(KWTString("GVStreams"), KWTString("object pointer read"));
}

GVStream& operator<<(GVStream& stream, tgt_target* target) {
  stream << (target != nullptr ? target->GetTargetName() : KWTString(""));
  return stream;
}

GVStream& operator>>(GVStream& stream, tgt_target*& target) {
  KWTString name("");
  stream >> name;
  // A failed read leaves target as the caller had it.
  if (stream.fail() != 0) return stream;
  target = name.length() == 0 ? nullptr : MILTargetRegistry::GetTargetFromId(name);
  return stream;
}

// --- record manager ------------------------------------------------------------

GVRecMgr::GVRecMgr(GVStream& stream) : m_pxStream(&stream) {
  std::set<long> seen;
  if (ReadRec(0) == ok) {
    seen.insert(0);
    // Each ReadRec sets m_nNext from the header it reads, so the loop needs no other cursor. The
    // set of seen positions stops a chain that links back on itself.
    while (m_nNext != c_nNoPos && seen.count(m_nNext) == 0) {
      const long next = m_nNext;
      if (ReadRec(next) != ok) break;
      seen.insert(next);
    }
  }
  // Steps back before the first record, so that the first MoveNext reads position 0 if a record
  // was found there.
  ReadRec(c_nNoPos);
}

GVRecMgr::~GVRecMgr() = default;

bool GVRecMgr::StreamOk() const {
  GVStream& s = *m_pxStream;
  s.flush();
  if (s.eof() != 0 || s.fail() != 0 || s.bad() != 0 || s.good() == 0) return false;
  try {
    // A usable write position is required even for reading: ReadRec fails with streamFailed when
    // tellp throws or gives -1.
    return s.tellp() != -1;
  } catch (const KWTStreamError&) {
    return false;
  }
}

GVRecMgrState GVRecMgr::GetState() const {
  long write = -1;
  try {
    write = m_pxStream->tellp();
  } catch (const KWTStreamError&) {
  }
  return GVRecMgrState(m_nCurrent, m_nPrev, m_nNext, m_pxStream->tellg(), write);
}

void GVRecMgr::SetState(const GVRecMgrState& state) {
  if (GetState() == state) return;
  // ReadRec takes the links from the header and moves both positions behind it, so the saved links
  // and positions have to be set after it.
  ReadRec(state.m_nCurrent);
  m_nPrev = state.m_nPrev;
  m_nNext = state.m_nNext;
  m_pxStream->seekg(state.m_nRead);
  m_pxStream->seekp(state.m_nWrite);
}

GVRecMgr::eResult GVRecMgr::ReadRec(long position) {
  const GVRecMgrState saved = GetState();
  GVStream& s = *m_pxStream;
  // Also reached by MovePrev from a record without a predecessor, and by MoveFirst or MoveLast
  // while no record is known.
  if (position == c_nNoPos) {
    m_nCurrent = m_nPrev = c_nNoPos;
    m_nNext = m_nLast != c_nNoPos ? 0 : c_nNoPos;
    s.seekg(0);
    s.seekp(0);
    return beforeFirst;
  }
  eResult result = ok;
  long prev = 0;
  long next = 0;
  s.seekg(position);
  char tag = 0;
  s >> tag;
  if (!StreamOk()) {
    result = streamFailed;
  } else if (tag != kTag) {
    result = noHeader;
  } else {
    s >> prev >> next;
    if (!StreamOk()) result = streamFailed;
  }
  if (result != ok) {
    // The error is cleared first, so that the stream can be used again after a failed probe.
    s.clear(0);
    // The state as it was: positions only, the record there was read before.
    m_nCurrent = saved.m_nCurrent;
    m_nPrev = saved.m_nPrev;
    m_nNext = saved.m_nNext;
    s.seekg(saved.m_nRead < 0 ? 0 : saved.m_nRead);
    if (saved.m_nWrite >= 0) s.seekp(saved.m_nWrite);
    return result;
  }
  m_nCurrent = position;
  m_nPrev = prev;
  m_nNext = next;
  // These widen to the lowest and highest positions read: records at 0, 40 and 90 give 0 and 90.
  if (m_nFirst == c_nNoPos || m_nFirst > position) m_nFirst = position;
  if (m_nLast < position) m_nLast = position;
  s.seekp(s.tellg());
  return ok;
}

// With the current record at 0 and the write position at 40, the new header at 40 gets previous 0
// and no next, and the header at 0 gets next 40. Before the first record there is nothing to
// relink. A successor the current record had is no longer reached by next links, since the new
// record ends the chain.
GVRecMgr::eResult GVRecMgr::WriteRec() {
  const GVRecMgrState saved = GetState();
  GVStream& s = *m_pxStream;
  long p = -1;
  try {
    p = s.tellp();
  } catch (const KWTStreamError&) {
    return streamFailed;
  }
  const long r = m_nCurrent;
  s << kTag << r << c_nNoPos;
  if (p < 0 || !StreamOk()) {
    s.clear(0);
    m_nCurrent = saved.m_nCurrent;
    m_nPrev = saved.m_nPrev;
    m_nNext = saved.m_nNext;
    return streamFailed;
  }
  // The end of the new header is noted before the relinking below moves both positions away from
  // it.
  const long e = s.tellp();
  if (r != c_nNoPos) {
    s.seekg(r);
    char tag = 0;
    long prev = 0;
    long next = 0;
    // The old header is read first because its previous link has to be written back unchanged.
    s >> tag >> prev >> next;
    s.seekp(r);
    s << tag << prev << p;
  }
  s.seekg(e);
  s.seekp(e);
  s.flush();
  m_nCurrent = p;
  m_nPrev = r;
  m_nNext = c_nNoPos;
  m_nLast = p;
  if (m_nFirst == c_nNoPos) m_nFirst = p;
  return ok;
}
