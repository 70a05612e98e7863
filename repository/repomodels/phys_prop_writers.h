#pragma once
// The two writers of physical property values: CQNPhysPropBulkSave copies
// the values of objects into the server's object-property table while
// objects are written in bulk; CQNPhysPropUpdate writes the values of one
// property by stored procedure while an update script runs, and links the
// update with the updates its references depend on.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "repoobjects_export.h"
#include "repository/repocore/phys_prop_handler.h"

class CQNObject;
class CQNUpdate;
class CQNUpdateScript;

class REPOOBJECTS_API CQNPhysPropBulkSave : public CQNPropUpdate {
 public:
  // The longest piece of a text value in one row.
  static constexpr int kPieceLength = 250;

  // Starts a bulk copy into "qnObjectProperty" on the active connection
  // and binds the row; *result gets 0, 39 when the copy cannot start, or
  // the code of the first failing bind.
  CQNPhysPropBulkSave(CQNObject* object, TVRRC* result);
  // *result gets the code of the current repository's FlushBulkCopy.
  ~CQNPhysPropBulkSave() override;
  CQNPhysPropBulkSave(const CQNPhysPropBulkSave&) = delete;
  CQNPhysPropBulkSave& operator=(const CQNPhysPropBulkSave&) = delete;

  // Every save answers the stored result at once when it is not 0.
  TVRRC SaveLong(CQNObject* object, unsigned propertyId, unsigned long value, int index) override;
  TVRRC SaveString(CQNObject* object, unsigned propertyId, const char* text, int index) override;
  TVRRC SaveReference(CQNObject* object, unsigned propertyId, CQNObject* referenced,
                      int index) override;

 private:
  struct Row {
    LONG objectId = 0;
    LONG propertyId = 0;
    SHORT sequence = 0;
    SHORT piece = 0;
    LONG valueObjectId = 0;
    char text[kPieceLength + 1] = {};
    LONG intValue = 0;
  };
  // The row's object: the property's owner, else this saver's object (one
  // saver writes the values of a whole population).
  LONG RowObjectId(CQNObject* owner) const;
  // Sends the row with the nulls of its kind (column numbers from 1).
  TVRRC Send(bool objectNull, bool textNull, bool intNull);

  CQNObject* m_pObject;
  // The owner of the row being sent.
  CQNObject* m_pRowOwner = nullptr;
  LONG m_nObjectId;
  Row m_Row;
  TVRRC* m_pResult;
  TVRRC m_nResult = 0;
};

class REPOOBJECTS_API CQNPhysPropUpdate : public CQNPropUpdate {
 public:
  CQNPhysPropUpdate(CQNUpdate* update, CQNUpdateScript* script)
      : m_pUpdate(update), m_pScript(script) {}
  ~CQNPhysPropUpdate() override = default;

  // "qn_Property_New" per value (a text per piece of at most the object's
  // GetMaxStringArg characters).
  TVRRC SaveLong(CQNObject* object, unsigned propertyId, unsigned long value, int index) override;
  TVRRC SaveString(CQNObject* object, unsigned propertyId, const char* text, int index) override;
  TVRRC SaveReference(CQNObject* object, unsigned propertyId, CQNObject* referenced,
                      int index) override;
  // A referenced object created or deleted by the same script, in a context
  // of the same class, becomes the parent of this writer's update.
  void LinkRefUpdate(CQNObject* object, unsigned propertyId, CQNObject* referenced,
                     int index) override;
  // The user-cancel of the script's delete of the referenced object.
  void RemoveCancelledDeletes(CQNObject* object, CQNObject* referenced) override;

 private:
  CQNUpdate* m_pUpdate;
  CQNUpdateScript* m_pScript;
};

namespace pm::repocore {

// The pieces of a text value the bulk save writes: (piece number, text);
// a 250-character piece does not end in white space, an all-blank piece is
// skipped with its number used up.
REPOOBJECTS_API std::vector<std::pair<int, std::string>> BulkSavePieces(const char* text);
// The pieces of a text value the stored-procedure writer sends, for a
// maximum argument length.
REPOOBJECTS_API std::vector<std::string> ProcedurePieces(const char* text, std::size_t maximum);

}  // namespace pm::repocore
