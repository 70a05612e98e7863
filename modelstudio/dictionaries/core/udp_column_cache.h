#pragma once
// The member list a dictionary column keeps for the UDP cells of its rows:
// the grid cells build the list once and hand it back to the column, which
// the dictionaries own.
class XVUdpMultiValueList;

class XVUdpColumnCache {
 public:
  virtual XVUdpMultiValueList* GetCachedList() = 0;
  virtual void SetCachedList(XVUdpMultiValueList* list) = 0;
  virtual ~XVUdpColumnCache() = default;
};
