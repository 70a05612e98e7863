// The writers of physical property values: the bulk save into the
// object-property table and the stored-procedure writer of update scripts.
#include "repository/repomodels/phys_prop_writers.h"

#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/server_road.h"
#include "repository/repomodels/save_read_back.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

// std::isspace is undefined for negative values, which a plain char above 127 can have; hence the
// cast.
bool IsWhite(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

namespace pm::repocore {

// Cuts the text into blocks of at most kPieceLength and moves white space at the end of a full
// block to the start of the next piece. With 300 characters and blanks at positions 248 and 249,
// piece 0 holds 248 characters and piece 1 the other 52, starting with the two blanks. Joined in
// number order, the pieces give back the text. Null or empty text gives no piece, so SaveString
// handles that case itself.
std::vector<std::pair<int, std::string>> BulkSavePieces(const char* text) {
  std::vector<std::pair<int, std::string>> pieces;
  if (text == nullptr || *text == '\0') return pieces;
  const std::string value = text;
  const std::size_t full = CQNPhysPropBulkSave::kPieceLength;
  std::size_t at = 0;
  int number = 0;
  while (at < value.size()) {
    // The last piece is taken as it stands, so white space at the very end of the text stays in
    // it.
    if (value.size() - at <= full) {
      pieces.emplace_back(number, value.substr(at));
      break;
    }
    const std::string block = value.substr(at, full);
    std::size_t cut = block.size();
    while (cut > 0 && IsWhite(block[cut - 1])) --cut;
    if (cut == 0) {
      // White space only: sent whole, as it is part of the text. A block
      // left out (its number used up) loaded back without its blanks.
      pieces.emplace_back(number, block);
      at += full;
    } else {
      pieces.emplace_back(number, block.substr(0, cut));
      at += cut;
    }
    ++number;
  }
  return pieces;
}

// Works like BulkSavePieces, but only the space character counts as blank, and the remainder is
// pushed even when empty: null and empty text both give one empty piece. With maximum 5, "ab   cd"
// becomes "ab" and "   cd".
std::vector<std::string> ProcedurePieces(const char* text, std::size_t maximum) {
  std::vector<std::string> pieces;
  const std::string value = text != nullptr ? text : "";
  // A maximum of 0 would never move the position forward, and the loop would not end.
  if (maximum == 0) maximum = 1;
  std::size_t at = 0;
  while (value.size() - at > maximum) {
    const std::string block = value.substr(at, maximum);
    std::size_t last = block.find_last_not_of(' ');
    // A block that is all spaces, or has only its first character set, goes out whole.
    std::size_t keep = last == std::string::npos || last == 0 ? maximum : last + 1;
    pieces.push_back(block.substr(0, keep));
    at += keep;
  }
  pieces.push_back(value.substr(at));
  return pieces;
}

}  // namespace pm::repocore

// --- The bulk save ---

CQNPhysPropBulkSave::CQNPhysPropBulkSave(CQNObject* object, TVRRC* result)
    : m_pObject(object),
      m_nObjectId(object != nullptr ? static_cast<LONG>(object->GetId()) : -1),
      m_pResult(result) {
  // A failure here or in a bind leaves m_nResult set, and the save methods then return it without
  // sending a row.
  CQNServerProc* conn = CQNObject::GetServerProc();
  if (conn == nullptr || conn->BulkCopyInit("qnObjectProperty") != kTvrOk) {
    m_nResult = kTvrBulkStartFailed;
  } else {
    // The order of this table fixes the column numbers, counted from 1, that Send uses for its
    // nulls: 5 is ValueObjectId, 6 StringValue, 7 IntValue. The binds point into m_Row, so every
    // save fills that one row before sending it.
    struct Bind {
      void* value;
      int terminator;
      const char* column;
      DWORD flags;
      LONG length;
    } binds[] = {
        {&m_Row.objectId, 0, "ObjectId", 0x1, 4},
        {&m_Row.propertyId, 0, "PropertyId", 0x1, 4},
        {&m_Row.sequence, 0, "SequenceNumber", 0x1, 2},
        {&m_Row.piece, 0, "ValueSequenceCount", 0x1, 2},
        {&m_Row.valueObjectId, 0, "ValueObjectId", 0x1, 4},
        {m_Row.text, 1, "StringValue", 0x2, kPieceLength + 1},
        {&m_Row.intValue, 0, "IntValue", 0x1, 4},
    };
    int index = 1;
    for (const Bind& b : binds) {
      const TVRRC rc =
          conn->BulkCopyBind(b.value, b.terminator, b.column, index++, b.flags, b.length);
      if (rc != kTvrOk) {
        m_nResult = rc;
        break;
      }
    }
  }
  if (m_pResult != nullptr) *m_pResult = m_nResult;
}

CQNPhysPropBulkSave::~CQNPhysPropBulkSave() {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  TVRRC rc = kTvrFailure;
  if (repository != nullptr) {
    rc = repository->FlushBulkCopy();
  } else if (CQNServerProc* conn = CQNObject::GetServerProc()) {
    conn->BulkCopyDone();
    rc = 0;
  }
  // An earlier error wins over the code of the flush. The result is written again here, so the
  // caller's variable must outlive the saver, and its final value can be read only after the saver
  // is destroyed.
  if (m_pResult != nullptr) *m_pResult = m_nResult != 0 ? m_nResult : rc;
}

// The fallback id was read in the constructor and is -1 when the saver was made without an object.
LONG CQNPhysPropBulkSave::RowObjectId(CQNObject* owner) const {
  return owner != nullptr ? static_cast<LONG>(owner->GetId()) : m_nObjectId;
}

TVRRC CQNPhysPropBulkSave::Send(bool objectNull, bool textNull, bool intNull) {
  // A dropped write counts as success: m_nResult stays unchanged and the caller goes on with its
  // next value.
  if (pm::repomodels::PropertyWriteDropped(m_pRowOwner, static_cast<unsigned>(m_Row.propertyId),
                                           m_Row.sequence))
    return 0;
  CQNServerProc* conn = CQNObject::GetServerProc();
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  if (conn == nullptr) return m_nResult = kTvrFailure;
  // All three flags are set for each row, so a null from the previous row does not carry over to
  // this one.
  conn->BulkCopySetNull(5, objectNull ? 1 : 0);
  conn->BulkCopySetNull(6, textNull ? 1 : 0);
  conn->BulkCopySetNull(7, intNull ? 1 : 0);
  TVRRC rc;
  if (repository != nullptr) {
    rc = repository->BulkCopySendRow();
  } else {
    rc = conn->BulkCopySend();
  }
  // The error sticks: later saves return it at once, and the destructor reports it.
  if (rc != 0) m_nResult = rc;
  return rc;
}

TVRRC CQNPhysPropBulkSave::SaveLong(CQNObject* owner, unsigned propertyId, unsigned long value,
                                    int index) {
  if (m_nResult != 0) return m_nResult;
  m_pRowOwner = owner != nullptr ? owner : m_pObject;
  m_Row.objectId = RowObjectId(owner);
  m_Row.propertyId = static_cast<LONG>(propertyId);
  m_Row.sequence = static_cast<SHORT>(index);
  m_Row.piece = 0;
  m_Row.valueObjectId = 0;
  m_Row.text[0] = '\0';
  m_Row.intValue = static_cast<LONG>(value);
  return Send(true, true, false);
}

TVRRC CQNPhysPropBulkSave::SaveReference(CQNObject* owner, unsigned propertyId,
                                         CQNObject* referenced, int index) {
  if (m_nResult != 0) return m_nResult;
  m_pRowOwner = owner != nullptr ? owner : m_pObject;
  m_Row.objectId = RowObjectId(owner);
  m_Row.propertyId = static_cast<LONG>(propertyId);
  m_Row.sequence = static_cast<SHORT>(index);
  m_Row.piece = 0;
  // The id comes from the saver's own object, not from the row's owner. A null reference is stored
  // as id 0, not as a null column.
  m_Row.valueObjectId = m_pObject != nullptr && referenced != nullptr
                            ? static_cast<LONG>(m_pObject->GetReferenceId(referenced))
                            : 0;
  m_Row.text[0] = '\0';
  m_Row.intValue = 0;
  return Send(false, true, true);
}

TVRRC CQNPhysPropBulkSave::SaveString(CQNObject* owner, unsigned propertyId, const char* text,
                                      int index) {
  if (m_nResult != 0) return m_nResult;
  m_pRowOwner = owner != nullptr ? owner : m_pObject;
  m_Row.objectId = RowObjectId(owner);
  m_Row.propertyId = static_cast<LONG>(propertyId);
  m_Row.sequence = static_cast<SHORT>(index);
  m_Row.valueObjectId = 0;
  m_Row.intValue = 0;
  // Null and empty text are stored alike, as one row whose three value columns are all null.
  if (text == nullptr || *text == '\0') {
    m_Row.piece = 0;
    m_Row.text[0] = '\0';
    return Send(true, true, true);
  }
  for (const auto& [number, piece] : pm::repocore::BulkSavePieces(text)) {
    m_Row.piece = static_cast<SHORT>(number);
    // A piece has at most 250 characters, so with its terminator it fits the 251 bytes of the
    // row's text.
    std::memcpy(m_Row.text, piece.c_str(), piece.size() + 1);
    const TVRRC rc = Send(true, false, true);
    // Pieces sent before the failure are not taken back here.
    if (rc != 0) return rc;
  }
  return 0;
}

// --- The stored-procedure writer ---

namespace {

constexpr int kNumber = 0x1;

// "qn_Property_New" with the session, object, property, index and piece,
// then the value object id, the integer and the text (each null when not
// given).
TVRRC PropertyNew(CQNObject* object, unsigned propertyId, int index, int piece,
                  const LONG* valueObject, const LONG* number, const char* text, bool textGiven) {
  if (pm::repomodels::PropertyWriteDropped(object, propertyId, index)) return 0;
  LONG session = static_cast<LONG>(pm::repocore::CurrentSessionId());
  LONG id = object != nullptr ? static_cast<LONG>(object->GetId()) : 0;
  LONG property = static_cast<LONG>(propertyId);
  LONG sequence = index;
  SHORT pieceNumber = static_cast<SHORT>(piece);
  // The values are copied into locals because the call takes addresses. A null pointer in
  // valueObject or number means the value is not given, which differs from a given 0.
  LONG objectValue = valueObject != nullptr ? *valueObject : 0;
  LONG intValue = number != nullptr ? *number : 0;
  // Each parameter goes as a kind, an address and a length, and the 8 must match the number of
  // these triples. A value that is not given passes a null address with length 0, while an empty
  // text passes a real address with length 0, which keeps the two apart.
  return CQNObject::ServerCall(
      "qn_Property_New", nullptr, 8, kNumber, static_cast<void*>(&session), 4, kNumber,
      static_cast<void*>(&id), 4, kNumber, static_cast<void*>(&property), 4, kNumber,
      static_cast<void*>(&sequence), 4, kNumber, static_cast<void*>(&pieceNumber), 2, kNumber,
      valueObject != nullptr ? static_cast<void*>(&objectValue) : nullptr,
      valueObject != nullptr ? 4 : 0, kNumber,
      number != nullptr ? static_cast<void*>(&intValue) : nullptr, number != nullptr ? 4 : 0, 0x2,
      textGiven ? const_cast<char*>(text) : nullptr,
      textGiven && text != nullptr ? static_cast<int>(std::strlen(text)) : 0);
}

}  // namespace

TVRRC CQNPhysPropUpdate::SaveLong(CQNObject* object, unsigned propertyId, unsigned long value,
                                  int index) {
  const LONG number = static_cast<LONG>(value);
  return PropertyNew(object, propertyId, index, 0, nullptr, &number, nullptr, false);
}

TVRRC CQNPhysPropUpdate::SaveReference(CQNObject* object, unsigned propertyId,
                                       CQNObject* referenced, int index) {
  // Sends the referenced object's own id, where the bulk save asks its object for a reference id.
  // Here too a null reference is sent as 0.
  const LONG id = referenced != nullptr ? static_cast<LONG>(referenced->GetId()) : 0;
  return PropertyNew(object, propertyId, index, 0, &id, nullptr, nullptr, false);
}

TVRRC CQNPhysPropUpdate::SaveString(CQNObject* object, unsigned propertyId, const char* text,
                                    int index) {
  // Null text is sent as one call with no value. Empty text goes on to the loop and is sent as one
  // empty piece, unlike in the bulk save.
  if (text == nullptr)
    return PropertyNew(object, propertyId, index, 0, nullptr, nullptr, nullptr, false);
  const std::size_t maximum = object != nullptr ? object->GetMaxStringArg() : 250;
  int piece = 0;
  for (const std::string& part : pm::repocore::ProcedurePieces(text, maximum)) {
    // Pieces are numbered from 0 in text order, and the first failing call ends the loop with the
    // earlier pieces already sent.
    const TVRRC rc =
        PropertyNew(object, propertyId, index, piece++, nullptr, nullptr, part.c_str(), true);
    if (rc != 0) return rc;
  }
  return 0;
}

void CQNPhysPropUpdate::LinkRefUpdate(CQNObject* object, unsigned, CQNObject* referenced, int) {
  if (referenced == nullptr || object == nullptr || m_pScript == nullptr) return;
  CQNObject* theirs = referenced->GetContext();
  CQNObject* mine = object->GetContext();
  // The classes compared are those of the two contexts, not of the objects themselves, so the
  // contexts may be different objects. An object without a context is not linked.
  if (theirs == nullptr || mine == nullptr || theirs->GetClass() != mine->GetClass()) return;
  if (CQNUpdate* parent = referenced->FindCreateDeleteUpdate(m_pScript))
    m_pScript->LinkParentChild(parent, m_pUpdate);
}

void CQNPhysPropUpdate::RemoveCancelledDeletes(CQNObject*, CQNObject* referenced) {
  if (referenced == nullptr || m_pScript == nullptr) return;
  // Only a delete record of exactly this object is looked up; it is marked as cancelled by the
  // user and not taken out of the script here. Without such a record nothing happens.
  if (CQNUpdate* deletion = m_pScript->Find(CQNRepository::m_nDoDelete, referenced))
    deletion->UserCancel();
}
