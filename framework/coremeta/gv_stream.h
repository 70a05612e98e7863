#pragma once
// The framework stream: a typed value stream with an id space for the ids
// a restore reads, the map of user-defined property types read from the
// stream and one pushed-back token. The record manager keeps a chain of
// variable-length records in such a stream, linked both ways by position.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "coremeta_export.h"
#include "framework/coretools/kwt_stream.h"
#include "framework/coretools/kwt_string.h"

class GVIdSpace;
class GVObject;
class tgt_target;

// One user-defined property type as a stream holds it, not yet registered.
struct COREMETA_API GVUDPInfo {
  std::int16_t m_nCode = 0;
  KWTString m_xName;
  std::int16_t m_nValueType = 0;
  std::uint16_t m_nFlag = 0;
  std::vector<std::int16_t> m_xUsingTypes;
  // The using types take no part.
  bool operator==(const GVUDPInfo& o) const {
    return m_nCode == o.m_nCode && m_xName == o.m_xName && m_nValueType == o.m_nValueType &&
           m_nFlag == o.m_nFlag;
  }
};

// Stored user-defined property type codes to the codes they have now.
class COREMETA_API GVUDPMap {
 public:
  void Insert(std::int16_t stored, std::int16_t current) { m_xCodes[stored] = current; }
  KWTBoolean Find(std::int16_t stored, std::int16_t& current) const;
  std::size_t entries() const { return m_xCodes.size(); }
  const std::map<std::int16_t, std::int16_t>& GetCodes() const { return m_xCodes; }
  // The types read but not yet registered, in stream order.
  std::vector<GVUDPInfo>& GetInfos() { return m_xInfos; }
  const std::vector<GVUDPInfo>& GetInfos() const { return m_xInfos; }

 private:
  std::map<std::int16_t, std::int16_t> m_xCodes;
  std::vector<GVUDPInfo> m_xInfos;
};

class COREMETA_API GVStream : public KWTStream {
 public:
  GVStream(const char* path, stream_type kind, int mode, int protection);
  GVStream(std::streambuf& buffer, stream_type kind);
  GVStream(std::iostream& stream, stream_type kind);
  GVStream(std::istream& stream, stream_type kind);
  GVStream(const GVStream&) = delete;
  GVStream& operator=(const GVStream&) = delete;
  ~GVStream() override;

  GVIdSpace& GetIdSpace() { return *m_pxIdSpace; }
  GVUDPMap* GetUDPMap() const { return m_pxUDPMap.get(); }
  void AdoptUDPMap(GVUDPMap* map) { m_pxUDPMap.reset(map); }
  // The current code of a stored one; unknown codes come back unchanged.
  std::int16_t TranslateUDPType(std::int16_t stored) const;
  // False, keeping the waiting token, when one is pending already.
  KWTBoolean SetPendingToken(char token);
  char GetPendingToken() {
    m_bPending = KWTFalse;
    return m_cToken;
  }
  KWTBoolean HasPendingToken() const { return m_bPending; }

  // Reads a count of entries that take at least one byte each: a negative
  // count, or one larger than the bytes left, fails the stream at once
  // (false, count 0) so that a damaged count cannot drive a long loop.
  KWTBoolean ReadCount(long& count);
  // The bytes between the read position and the end; -1 when unknown.
  long RemainingBytes();
  // Failed, or nothing left to read.
  bool AtEnd() { return fail() != 0 || eof() != 0 || RemainingBytes() == 0; }

 private:
  std::unique_ptr<GVIdSpace> m_pxIdSpace;
  std::unique_ptr<GVUDPMap> m_pxUDPMap;
  char m_cToken = 0;
  KWTBoolean m_bPending = KWTFalse;
};

// Object pointers have no stream form: both throw EXUnexpected.
COREMETA_API GVStream& operator<<(GVStream& stream, GVObject* object);
COREMETA_API GVStream& operator>>(GVStream& stream, GVObject*& object);
// A database target is written as its name (empty for none) and read back
// through the target registry (null for a name it does not know).
COREMETA_API GVStream& operator<<(GVStream& stream, tgt_target* target);
COREMETA_API GVStream& operator>>(GVStream& stream, tgt_target*& target);

class COREMETA_API GVRecMgrState {
 public:
  GVRecMgrState() = default;
  GVRecMgrState(long current, long previous, long next, long readPos, long writePos)
      : m_nCurrent(current),
        m_nPrev(previous),
        m_nNext(next),
        m_nRead(readPos),
        m_nWrite(writePos) {}
  bool operator==(const GVRecMgrState& other) const = default;
  long m_nCurrent = -1;
  long m_nPrev = -1;
  long m_nNext = -1;
  long m_nRead = -1;
  long m_nWrite = -1;
};

class COREMETA_API GVRecMgr {
 public:
  static constexpr long c_nNoPos = -1;
  enum eResult { ok = 0, noNext = 1, noHeader = 2, streamFailed = 3, beforeFirst = 4 };

  // Learns the chain by following it from position 0; a next link back to
  // a record already read ends the chain there.
  explicit GVRecMgr(GVStream& stream);
  GVRecMgr(const GVRecMgr&) = default;
  GVRecMgr& operator=(const GVRecMgr&) = default;
  virtual ~GVRecMgr();

  // Links a new record after the current one, at the write position.
  eResult WriteRec();
  eResult MoveFirst() { return ReadRec(m_nFirst); }
  eResult MoveLast() { return ReadRec(m_nLast); }
  eResult MovePrev() { return ReadRec(m_nPrev); }
  eResult MoveNext() { return m_nNext == c_nNoPos ? noNext : ReadRec(m_nNext); }
  eResult MoveToRecId(long position) { return ReadRec(position); }
  long GetCurrRecId() const { return m_nCurrent; }
  int bof() const { return m_nPrev == c_nNoPos ? 1 : 0; }
  int eof() const { return m_nNext == c_nNoPos ? 1 : 0; }
  GVStream* GetStream() const { return m_pxStream; }
  GVRecMgrState GetState() const;
  void SetState(const GVRecMgrState& state);

 protected:
  eResult ReadRec(long position);
  bool StreamOk() const;

 private:
  static constexpr char kTag = 4;
  GVStream* m_pxStream;
  long m_nFirst = c_nNoPos;
  long m_nPrev = c_nNoPos;
  long m_nNext = c_nNoPos;
  long m_nLast = c_nNoPos;
  long m_nCurrent = c_nNoPos;
};
