// Building subject areas from the rows of a subject-area query: one group
// of consecutive rows per SubjectAreaId, each row naming one member.
#include "repository/repomodels/subject_area_rows.h"

#include <ctime>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/message.h"
#include "repository/repocore/subject_area.h"

namespace {

constexpr UINT kIdsSubjectAreaColumnsMissing = 21399;
constexpr DWORD kSubjectAreaColumnsMissing = 34;
const char* const kRequired[] = {"SubjectAreaId", "Version", "ObjectName", "MemberId",
                                 "ContainerId"};
// The first enum indexes the work area's column array and follows the order of the first four
// names in kRequired. The second indexes furtherColumn.
enum { kArea = 0, kVersion = 1, kName = 2, kMember = 3 };
enum { kContainer = 0, kCreated = 1, kUpdated = 2 };

// A column that was not found has index -1 and reads as 0.
LONG Number(int col, HRTMROW row) { return col >= 0 ? rtm_row_val(col, row).AsLong() : 0; }

// The time of the cell as a broken-down time; false when it is absent (no
// column, null, or year field 0).
bool TimeOf(int col, HRTMROW row, std::tm& out) {
  if (col < 0) return false;
  const RtmTime* t = rtm_row_val(col, row).AsTime();
  if (t == nullptr || t->tm_year == 0) return false;
  out = std::tm{};
  out.tm_sec = t->tm_sec;
  out.tm_min = t->tm_min;
  out.tm_hour = t->tm_hour;
  out.tm_mday = t->tm_mday;
  out.tm_mon = t->tm_mon;
  out.tm_year = t->tm_year;
  // A negative value leaves it to the C library to work out whether daylight saving time applies.
  out.tm_isdst = -1;
  return true;
}

// The existing subject area takes over the one built from its rows; the
// built one goes.
void Finish(OBJECT_OPEN_WORKAREA* area, bool takeFlags) {
  CQNSubjectArea* existing = area->existingSubjectArea;
  CQNSubjectArea* built = area->newSubjectArea;
  existing->TransformTo(built, nullptr, nullptr);
  existing->SetVersion(static_cast<DWORD>(area->subjectAreaState[0]));
  existing->ClearProperties();
  if (takeFlags) {
    existing->SetIsPermissionClass(built->IsPermissionClass() ? 1 : 0);
    // The old permission table is deleted before its handle is overwritten, since nothing else
    // here would still reach it. Handle 0 means no table.
    if (existing->GetPermissions() != 0) rtm_delete(existing->GetPermissions());
    existing->SetPermissions(built->GetPermissions() != 0 ? rtm_append(0, built->GetPermissions())
                                                          : 0);
  } else {
    built->AssignTo(existing);
  }
  // Only now may the built area go: the steps above still read from it. Clearing both pointers
  // afterwards makes the next row start a new group and makes EndRows do nothing if no row
  // follows.
  built->Drop();
  area->newSubjectArea = nullptr;
  area->existingSubjectArea = nullptr;
}

}  // namespace

LONG CQNSubjectAreaCallback::Filter(DWORD rowLow, DWORD rowHigh, void* context) {
  auto* area = static_cast<OBJECT_OPEN_WORKAREA*>(context);
  if (area == nullptr) return 0;
  // The row handle arrives as two 32-bit halves. The cast comes before the shift so that the high
  // half is not lost: high 1 and low 2 give 0x100000002.
  const HRTMROW row = (static_cast<HRTMROW>(rowHigh) << 32) | rowLow;
  if (row == 0) {
    EndRows(area);
    return 0;
  }
  return FilterRow(row, area);
}

int CQNSubjectAreaCallback::FilterRow(HRTMROW row, OBJECT_OPEN_WORKAREA* area) {
  CQNObject* read = area->object;
  // Once a required column was found missing, all later rows are passed over, so the message
  // appears once per work area and not once per row.
  if (read == nullptr || area->columnsMissing != 0) return 0;
  // Table 0 marks the first row. The column indexes are looked up here once and kept in the work
  // area for the rows that follow.
  if (area->table == 0) {
    area->table = rtm_get_hrtm(row);
    bool missing = false;
    for (int i = 0; i < 5; ++i) {
      const int col = rtm_col_exists(area->table, kRequired[i]) != 0
                          ? rtm_col_index(area->table, kRequired[i])
                          : -1;
      // The fifth required name, ContainerId, has its place in furtherColumn.
      if (i < 4) {
        area->column[i] = col;
      } else {
        area->furtherColumn[kContainer] = col;
      }
      missing = missing || col < 0;
    }
    // These two columns are optional: without them the index is -1, TimeOf returns false and the
    // area gets a null time.
    area->furtherColumn[kCreated] =
        rtm_col_exists(area->table, "Created") != 0 ? rtm_col_index(area->table, "Created") : -1;
    area->furtherColumn[kUpdated] =
        rtm_col_exists(area->table, "Updated") != 0 ? rtm_col_index(area->table, "Updated") : -1;
    if (missing) {
      area->columnsMissing = 1;
      auto* message = new CMessage(kIdsSubjectAreaColumnsMissing, kSubjectAreaColumnsMissing,
                                   kSeverityError, read->GetName());
      message->Display(CQNObject::m_hWndClient);
      message->Log();
      return 0;
    }
    area->resolvedForId = 0;
  }
  const auto id = static_cast<DWORD>(Number(area->column[kArea], row));
  const RtmValue nameValue = rtm_row_val(area->column[kName], row);
  const char* name = nameValue.AsText() != nullptr ? nameValue.AsText() : "";
  const LONG version = Number(area->column[kVersion], row);
  const auto memberId = static_cast<DWORD>(Number(area->column[kMember], row));
  const LONG container = Number(area->furtherColumn[kContainer], row);
  area->subjectAreaState[0] = static_cast<int>(version);
  std::tm created{};
  std::tm updated{};
  const bool hasCreated = TimeOf(area->furtherColumn[kCreated], row, created);
  const bool hasUpdated = TimeOf(area->furtherColumn[kUpdated], row, updated);

  // A group ends where the id changes, so the rows of one area must be consecutive. Ids 7, 7, 9
  // build area 7 at the first row, add to it at the second and start area 9 at the third.
  if (area->newSubjectArea == nullptr || id != area->resolvedForId) {
    if (area->existingSubjectArea != nullptr && area->newSubjectArea != nullptr) Finish(area, true);
    CQNSubjectArea* existing = nullptr;
    if (area->modeFlag != 0 && area->objectMap != nullptr) {
      // If the id belongs to an object of another class, the cast gives null and the area is built
      // as a new one.
      auto found = area->objectMap->find(id);
      if (found != area->objectMap->end()) existing = dynamic_cast<CQNSubjectArea*>(found->second);
    }
    area->existingSubjectArea = existing;
    area->resolvedForId = id;
    // The first row's container stands for the whole group. With rows (7, container 3) and (7,
    // container 4), the second adds no member.
    area->subjectAreaState[1] = static_cast<int>(container);
    CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
    // An area that only serves to update an existing one is created without the read object,
    // because Finish drops it again.
    CQNSubjectArea* built = factory != nullptr ? factory->CreateSubjectArea(
                                                     name, existing != nullptr ? nullptr : read, id)
                                               : nullptr;
    area->newSubjectArea = built;
    // With no area built, the next row tries again, even if it has the same id.
    if (built == nullptr) return 0;
    built->SetVersion(static_cast<DWORD>(version));
    built->SetCreated(hasCreated ? &created : nullptr);
    built->SetUpdated(hasUpdated ? &updated : nullptr);
    // In refresh mode the map keeps pointing at the existing area, never at the temporary one.
    if (existing == nullptr && area->objectMap != nullptr) (*area->objectMap)[id] = built;
  } else if (container != area->subjectAreaState[1]) {
    return 0;
  }
  // A row with member 0 still creates its area, which is how an area without members comes to
  // exist.
  if (memberId == 0 || area->newSubjectArea == nullptr) return 0;
  CQNObject* member = nullptr;
  if (area->objectMap != nullptr) {
    // Members are only looked up, never created, so they must be in the map before these rows are
    // read.
    auto found = area->objectMap->find(memberId);
    if (found != area->objectMap->end()) member = found->second;
  }
  if (member != nullptr) {
    area->newSubjectArea->AddMember(member);
  } else {
    read->HandleMissingObject();
  }
  return 0;
}

void CQNSubjectAreaCallback::EndRows(OBJECT_OPEN_WORKAREA* area) {
  // Null when there were no rows, or when the last area could not be built.
  if (area->newSubjectArea == nullptr) return;
  if (area->existingSubjectArea != nullptr) {
    Finish(area, false);
    return;
  }
  if (area->objectMap != nullptr) (*area->objectMap)[area->resolvedForId] = area->newSubjectArea;
  area->newSubjectArea = nullptr;
}
