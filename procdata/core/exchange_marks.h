#pragma once
// The two marks of an entity or attribute as the repository stores them and
// the synchronizer and the object interface read them: process-only (the
// local mark: kept in this program only, not synchronized) and generated
// (the exchange mark: made here, to be carried to the data model). A record
// with neither belongs to the data model it is linked to.
#include "procdata/core/model.h"

namespace pm::procdata {

struct StoredExchangeMarks {
  long processOnly;
  long generated;
};

inline StoredExchangeMarks StoredMarksOf(const sEnt& e) {
  return {e.xvonly != 0 ? 1L : 0L, e.generated != 0 ? 1L : 0L};
}

// Whether the entity is kept in this program only: the local mark without
// the exchange mark.
inline bool KeptHereOnly(const sEnt& e) { return e.xvonly != 0 && e.generated == 0; }

// `owner` is the attribute's entity, null when it has none. An attribute
// kept here under an entity ticked for the exchange is exchanged with it; an
// attribute of an entity kept here only is kept here with it (the dictionary
// shows either tick locked, set or cleared); otherwise the bytes of its own
// marks are kept as they are.
inline StoredExchangeMarks StoredMarksOf(const sEA& a, const sEnt* owner) {
  const bool forced = owner != nullptr && owner->generated != 0;
  if (forced && a.xvonly != 0 && a.generated == 0) return {0L, 1L};
  if (owner != nullptr && KeptHereOnly(*owner))
    return {a.xvonly != 0 ? static_cast<long>(a.xvonly) : 1L, 0L};
  return {static_cast<long>(a.xvonly), static_cast<long>(a.generated)};
}

// The attribute's entity record, null when it has none or the index is out
// of the table.
inline const sEnt* EntityOf(const sModel* m, const sEA& a) {
  return m != nullptr && m->ents != nullptr && a.ent >= 0 && a.ent < m->entslots ? &m->ents[a.ent]
                                                                                 : nullptr;
}

}  // namespace pm::procdata
