#pragma once
// Where each arrow of a model comes from and goes to, with the ICOM role it
// meets each object with, and which other arrows it branches into, joins or
// is renamed to. One pass over the page data of the diagrams fills one
// record per arrow. Entry lists are kept in object display-name order,
// arrow lists in arrow-name order; no list holds two equal elements.
#include <vector>

#include "procdata/core/model.h"

// Fixed object ids of relation entries.
inline constexpr int kRelInputBorder = -23;
inline constexpr int kRelControlBorder = -24;
inline constexpr int kRelOutputBorder = -25;
inline constexpr int kRelMechanismBorder = -26;
inline constexpr int kRelInputTunnel = -33;
inline constexpr int kRelControlTunnel = -34;
inline constexpr int kRelOutputTunnel = -35;
inline constexpr int kRelMechanismTunnel = -36;
inline constexpr int kRelUnnamedActivity = -1;
// Connection kinds.
inline constexpr int kRelKindInput = 3;
inline constexpr int kRelKindControl = 4;
inline constexpr int kRelKindSource = 5;
inline constexpr int kRelKindMechanism = 6;
inline constexpr int kRelKindToReference = 93;
inline constexpr int kRelKindFromReference = 95;

struct sRelationEntry {
  int object;
  int kind;
};

// The lists stay empty until their first element is added.
struct sArrowRelations {
  std::vector<sRelationEntry> sources, destinations;
  std::vector<int> branchesInto, joinedInto, renamedTo, branchesFrom, joinedFrom, renamedFrom;
};

// The display name of a relation object: the arrow of an object standing
// for an arrow, the entity's full name, the object's own name, the text of
// a fixed negative id; "Untitled Object %d" for none.
std::string relation_object_name(const sModel* model, int object);
// The arrow's name; "Untitled Arrow %d" for none, "Unnamed Arrow" for a
// negative id.
std::string relation_arrow_name(const sModel* model, int arrow);
// Object order: negative ids first, then display names ignoring blanks and
// case, then connection kind. Arrow order: names ignoring case.
int compare_relation_entries(const sModel* model, const sRelationEntry& a, const sRelationEntry& b);
int compare_arrow_names(const sModel* model, int a, int b);

// Each adds unless an equal element is in the list; an object shown as a
// copy of a master (object kinds 4 to 7) is entered as the master.
void add_relation_source(const sModel* model, sArrowRelations* r, int object, int kind);
void add_relation_destination(const sModel* model, sArrowRelations* r, int object, int kind);
void add_relation_arrow(const sModel* model, std::vector<int>* list, int arrow);

// One record per slot of the arrow table (icomslots); the caller frees the
// array with destroy_arrow_relations_array. A report diagram of 0 or more
// makes it the only diagram that counts.
sArrowRelations** collect_arrow_relations(sModel* model, int reportDiagram);
void destroy_arrow_relations(sArrowRelations* record);
void destroy_arrow_relations_array(sArrowRelations** records, int count);
