#pragma once
// The check for repository ids that a model carries twice, and the map of
// every id a model carries that the merge consults before it gives a copied
// record an id. The map stores copies of the ids' values; the ids stay the
// model's.
#include <cstddef>
#include <unordered_map>

#include "procdata/core/diagram.h"
#include "procdata/core/ucid.h"
#include "procdata_export.h"

class PROCDATA_API ZQIDHashMap {
 public:
  // An empty map sized for the model (not owned).
  explicit ZQIDHashMap(sModel* model);
  virtual ~ZQIDHashMap();
  ZQIDHashMap(const ZQIDHashMap&) = delete;
  ZQIDHashMap& operator=(const ZQIDHashMap&) = delete;

  // Replaces the map by a new empty one sized for the model.
  void ResetMap();
  // The estimated number of ids of the model; it only sizes the table.
  long SizeMap() const;
  // 1 when the id was seen before; otherwise enters it and answers 0. A null
  // pointer or the all-zero id answers 0 and enters nothing.
  int CheckMapForDupIDs(const PtUCObjectId* id);
  // 1 when the id is in the map, else 0; enters nothing.
  int CheckMapForID(const PtUCObjectId* id) const;
  // 1 when the model holds some id twice (the map holds every id up to the
  // first duplicate), else 0 (the map holds every id of the model).
  int VerifyNoDup_qnids();
  int VerifyNoDup_dgr_qnids(sPage* page);
  int VerifyNoDup_RoleDict_qnids();

  std::size_t GetCount() const { return m_map.size(); }

 private:
  void Resize(std::size_t buckets);

  // The hash of every identifier map of the interface (the model object's
  // origin map too).
  std::unordered_map<PtUCId, long, PtUCIdHash> m_map;
  sModel* m_model;
};
