#pragma once
// The repository map: the client-side picture of what a repository holds
// (the repository, its libraries, their models and other stored units,
// subject areas and dependent units), one row each of the layer's
// "Library Trees" table in depth-first order, with a current row.
//
// A row is named by the table's 64-bit row handle (row number in the high
// half, table handle in the low half); 0 means no row, and as an argument
// of an accessor it stands for the current row. Without a table, or with 0
// and no current row, readers answer 0 or null and writers do nothing.
//
// The map owns its table and its selection table. It reads rows only within
// the table it holds and never trusts the tree cells for termination: every
// walk is bounded by the table's rows, parents are followed only towards
// earlier rows, and cells of an unexpected kind read as absent.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "repodialogs_export.h"
#include "reportdata/resulttable/resulttable.h"

class CQNFactoryContext;
namespace pm::uikit {
class Bitmap;
}
// The bitmap objects of the application base's shared pictures.
using CBitmap = pm::uikit::Bitmap;

// The kinds of rows by which the map's pictures are chosen.
enum QNContainerType : int {
  ctUnknown = -1,
  ctRepository = 0,
  ctLibrary = 1,
  ctModelType3 = 2,
  ctModelType2 = 3,
  ctModelType1 = 4,
  ctSubjectArea = 5,
  ctContextUnitArchived = 6,
  ctContextUnit = 7,
  ctDsmModel = 8,
  ctNsmModel = 9,
  ctTemplateType1 = 10,
  ctTemplateType2 = 11,
  ctTemplateType3 = 12,
  ctProcessModel = 13,
};
// Number of the known kinds (0 to 13).
inline constexpr int kQNContainerTypeCount = 14;

class REPODIALOGS_API CRepositoryMap {
 public:
  // The query the layer's "Library Trees" runs unless SetQuery names
  // another.
  static constexpr const char* kDefaultQuery = "Repository Map To Persistence Units";

  CRepositoryMap();
  virtual ~CRepositoryMap();
  // Own copies of the source's tables, the current row at the same row
  // number; copying also takes the query name and the session id,
  // assignment takes neither.
  CRepositoryMap(const CRepositoryMap& source);
  CRepositoryMap& operator=(const CRepositoryMap& source);

  // Detaches, then reads the tree of the repository (handle 0: stays
  // detached and answers 1). 0 when the layer gave no table.
  int Attach(DWORD repository);
  void Detach();
  void SetQuery(const char* name);
  const char* GetQuery() const { return m_strQuery.c_str(); }

  DWORD GetRepositoryHandle() const { return m_hRepository; }
  HRTM GetLibraryTreesHandle() const { return m_hTable; }
  BOOL IsAttached() const { return m_hRepository != 0; }
  // The rows of the table as read at attach (rows added since included;
  // removed rows keep their place and their count).
  DWORD GetCount() const { return m_nCount; }
  HRTMROW CurrentPos() const { return m_nCurrent; }
  void Goto(HRTMROW row) { m_nCurrent = row; }
  // The session id of the repository at attach.
  DWORD SessionId() const { return m_nSessionId; }

  // --- Finding and walking; 0 when none. The Go forms, Find, Start and
  // Next make the found row current; Over, Back, Down and Up do not.
  HRTMROW Find(LONG id);
  HRTMROW FindModelObjectID(const BYTE* originId);
  // container 0, level < 0: name compared exactly; container 0, level >= 0:
  // rows of that level, name ignoring case; container given: its whole
  // subtree (of that level when level >= 0), name ignoring case.
  HRTMROW Find(const char* name, LONG container, int level);
  HRTMROW Over(HRTMROW row = 0) const;
  HRTMROW Back(HRTMROW row = 0) const;
  HRTMROW Down(HRTMROW row = 0) const;
  HRTMROW Up(HRTMROW row = 0) const;
  HRTMROW GoOver(HRTMROW row = 0);
  HRTMROW GoBack(HRTMROW row = 0);
  HRTMROW GoDown(HRTMROW row = 0);
  HRTMROW GoUp(HRTMROW row = 0);
  HRTMROW Start();
  HRTMROW Next();

  // --- Reading a row; numbers read 0 from null cells.
  LONG Id(HRTMROW row = 0) const;
  LONG Container(HRTMROW row = 0) const;
  LONG Context(HRTMROW row = 0) const;
  LONG ClassId(HRTMROW row = 0) const;
  LONG MasterId(HRTMROW row = 0) const;
  LONG ModelType(HRTMROW row = 0) const;
  LONG Version(HRTMROW row = 0) const;
  LONG EntityCount(HRTMROW row = 0) const;
  LONG ObjectCount(HRTMROW row = 0) const;
  LONG IsArchive(HRTMROW row = 0) const;
  WORD Level(HRTMROW row = 0) const;
  BOOL IsTemplate(HRTMROW row = 0) const;
  const char* Name(HRTMROW row = 0) const;
  const char* Class(HRTMROW row = 0) const;
  // Null when the cell is null.
  const char* CreatedBy(HRTMROW row = 0) const;
  const char* UpdatedBy(HRTMROW row = 0) const;
  // Null when the cell is null or empty.
  const char* Description(HRTMROW row = 0) const;
  const struct tm* CreateTime(HRTMROW row = 0) const;
  const struct tm* UpdateTime(HRTMROW row = 0) const;
  // 20 bytes, all zero when the cell is null or empty.
  void GetOriginId(BYTE* buffer, HRTMROW row = 0) const;

  // The id of the outermost library on the way to the root, 0 when none.
  LONG Library(HRTMROW row = 0) const;
  // The lock holder's session: the row's cell, else the layer's answer.
  LONG LockedBy(HRTMROW row = 0) const;
  // Sessions accessing the row's object: the cell; for a library the first
  // of its contents that has some; for a unit 1 when the host has it open.
  WORD Accesses(HRTMROW row = 0);
  QNContainerType ContainerType(HRTMROW row = 0) const;
  // Name, creation and update lines, counts, open or lock line, and with
  // `withDescription` the description in quotes; 0 without a row.
  int InfoString(std::string& out, BOOL withDescription, HRTMROW row = 0);

  // --- Pictures of the application base chosen for the row.
  CBitmap* Icon(HRTMROW row = 0) const;
  CBitmap* FolderIcon(HRTMROW row = 0) const;
  CBitmap* LockIcon(HRTMROW row = 0);
  int IconWidth(HRTMROW row = 0) const;
  int IconHeight(HRTMROW row = 0) const;
  int FolderIconWidth(HRTMROW row = 0) const;
  int FolderIconHeight(HRTMROW row = 0) const;

  BOOL IsSelected(HRTMROW row = 0) const;

  // --- Changing rows.
  void SetName(const char* name, HRTMROW row = 0);
  void SetVersion(HRTMROW row, LONG version);
  void SetLockedBy(HRTMROW row, LONG session);
  // Stores the map's own session id.
  void SetLockedBy(HRTMROW row = 0);
  // Appends a row below the row of `container` (the first argument is not
  // stored); answers the new row.
  HRTMROW Add(int unused, const char* name, SHORT classId, const char* className, LONG container);
  HRTMROW AddObjectToRepositoryMap(int unused, DWORD object, LONG container);
  // Nulls the row's id and marks it removed: walks and finds skip it, it
  // keeps its place and the count stays.
  void RemoveItem(HRTMROW row = 0);
  BOOL IsRemoved(HRTMROW row) const;
  // Asks the layer for an updated tree; 0 on failure (the old one stays).
  int RebuildRepository();
  // Takes the table (the map owns it from then on).
  void Select(HRTM selection);
  void InitializeFactoryContext(CQNFactoryContext* context, HRTMROW row = 0) const;
  void InitializeFactoryContext(std::uintptr_t context, HRTMROW row = 0) const;
  BOOL ContainsArchives(HRTMROW row = 0) const;

 protected:
  // Takes a library-tree table (owned from then on) as Attach takes the
  // layer's answer: reads the row count, the column positions and the
  // pictures; no row is current.
  void AdoptTable(HRTM table);

 private:
  // The columns, in the order the positions are kept.
  enum Column {
    kId,
    kName,
    kClass,
    kClassId,
    kLevel,
    kParentRow,
    kContainerId,
    kAccesses,
    kLockedBy,
    kEntityCount,
    kObjectCount,
    kCreated,
    kCreatedBy,
    kUpdated,
    kUpdatedBy,
    kDescription,
    kIsArchive,
    kModelType,
    kOriginId,
    kContextId,
    kVersion,
    kMasterId,
    kIsTemplate,
    kColumnCount
  };

  void ReadConstants();
  void CopyFrom(const CRepositoryMap& source);
  // The row named by the key (0: the current row) when it is a row of the
  // map's table; else 0.
  HRTMROW Resolve(HRTMROW row) const;
  HRTMROW RowAt(DWORD number) const;
  DWORD Rows() const;
  // The cell of a number column, 0 when null, absent or not a number.
  LONG Number(Column column, HRTMROW row) const;
  bool Present(Column column, HRTMROW row) const;
  const char* Text(Column column, HRTMROW row) const;
  const struct tm* Time(Column column, HRTMROW row) const;
  WORD LevelOf(HRTMROW row) const;
  WORD AccessesOf(HRTMROW row, std::vector<DWORD>& path, std::vector<std::size_t>& searched);
  bool Skipped(DWORD number) const;
  bool HostHasOpen(LONG id, LONG masterId, bool* hasCallback) const;

  std::string m_strQuery;
  HRTM m_hTable = 0;
  HRTMROW m_nCurrent = 0;
  DWORD m_nCount = 0;
  int m_aColumns[kColumnCount];
  int m_aTypes[kColumnCount];
  // The application base's lock pictures: this session, another, in use.
  CBitmap* m_pLockedBitmap = nullptr;
  CBitmap* m_pLockedOtherBitmap = nullptr;
  CBitmap* m_pInUseBitmap = nullptr;
  DWORD m_hRepository = 0;
  HRTM m_hSelection = 0;
  int m_nSelectionId = -1;
  DWORD m_nSessionId = 0;
  // Rows taken out by RemoveItem, by row number.
  std::vector<bool> m_removed;
  // The converted time records handed out by CreateTime and UpdateTime.
  mutable struct tm m_created {};
  mutable struct tm m_updated {};
};
