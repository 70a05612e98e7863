#pragma once
// The arrow data network of the current model: where arrows branch and join
// on the diagrams that take part, the data of the origin arrows (arrows fed
// by no other arrow) migrate along the flows. One network exists at a time;
// each user builds it, uses it and frees it within one operation.
//
// The association table operations that the network and the arrow data
// editors write through (adding a record, the change marks of arrows) live
// here too, as the dictionary editors describe them.
#include <utility>
#include <vector>

#include "platform/core/wintypes.h"
#include "procdata/core/model.h"

// Frees the network (if any) and builds a new one over gp_cm.
void build_arrow_network();
// Destroys the network; nothing when none exists.
void free_arrow_network();
// Clears bit 0x04 of every arrow in use, then sets it on every origin arrow.
void flag_network_arrows();
// Clears bit 0x04 of every arrow in use.
void clear_network_arrow_flags();
// Migrates the data and answers the change summary as a heap text (free
// with farzfree), or null when nothing changes. The model is not written.
char* commit_arrow_network();
// Writes the migrated sets into the association table.
void store_arrow_network();

// Arrow flag bits the network and the editors use.
inline constexpr BYTE kIcomOriginMark = 0x04;
inline constexpr BYTE kIcomAssocChanged = 0x10;
inline constexpr BYTE kIcomAssocCommitted = 0x20;
// Association flag bits.
inline constexpr BYTE kAssocEntityRecord = 0x01;
inline constexpr BYTE kAssocCarry = 0x02;
// The flag byte that asks add_arrow_assoc to decide the entity-record bit.
inline constexpr BYTE kAssocFlagsDecide = 0xFF;

namespace pm::arrows {

// An ordered set of (entity, attribute) pairs, ascending by entity, then by
// attribute (attribute -1, the whole entity, first), without repeats.
class AssocSet {
 public:
  using Pair = std::pair<int, int>;
  // False when the pair was there already.
  bool Insert(const Pair& pair);
  bool Contains(const Pair& pair) const;
  const std::vector<Pair>& Pairs() const { return pairs_; }
  void Clear() { pairs_.clear(); }
  bool operator==(const AssocSet&) const = default;

 private:
  std::vector<Pair> pairs_;
};

// What the network found, for tests and the origin-only arrow list: whether
// an arrow has a record, whether it is an origin, its downstream arrows (in
// the order the flows were found), its stored and current sets; and which
// diagrams take part.
struct NetworkView {
  bool built = false;
  std::vector<bool> hasRecord;
  std::vector<bool> origin;
  std::vector<std::vector<int>> downstream;
  std::vector<AssocSet> stored;
  std::vector<AssocSet> current;
  std::vector<int> parts;  // diagram indexes, in table order
};
NetworkView ViewArrowNetwork();

// The association table operations. AddArrowAssoc (model, kind, arrow,
// entity, attribute, object id, flag byte, carry, first slot) answers the
// slot it filled or -1: the first free slot from `first` on (growing the
// table when none is free); flag byte 0xFF becomes 0x01 unless the arrow
// already has an entity record (0x01) for the entity, else 0; with carry
// the slot gets 0x02 and the arrow 0x20 (kind 0) or 0x10.
int AddArrowAssoc(sModel* model, int kind, int arrow, int entity, int attribute,
                  const PtUCObjectId* id, BYTE flags, BOOL carry, int first);
// Clears bit 0x10 of every arrow.
void ClearIcomMark(sModel* model);
// Every arrow with bit 0x10 gets 0x20 and loses 0x10.
void PromoteIcomMark(sModel* model);

// Both bits 0x40 and 0x100 of the model flag word: changes carry the carry bit.
bool CarryChanges(const sModel* model);

// Frees the network.
void ResetArrowNetworkState();

}  // namespace pm::arrows
