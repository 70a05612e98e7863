#pragma once
// Removal steps the dictionary and user-defined property classes share:
// moving the numbers of an object's siblings down over its own, and
// expunging the subscribers that refer to it by one reference.
#include <cstdint>

#include "framework/coremeta/gv_object.h"

namespace pm::pmeta {

// Every other object of exactly the type under object's owner whose number
// (an integer property) is above number gets it less one, through a firing
// accessor, so that the type's sequence semantic renumbers as it goes. The
// numbers are read before the first edit: an edit's renumbering then
// cannot make two siblings equal.
void MoveDownAbove(GVObject* object, std::int16_t type, std::int16_t property, long number);

// Expunges (with veto) the subscribers of object that are objects of the
// type (subtypes included) whose single reference property names object.
void ExpungeReferringSubscribers(GVObject* object, std::int16_t type, std::int16_t reference);

}  // namespace pm::pmeta
