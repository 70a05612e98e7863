#pragma once
// A hint the script builder gives the host of the objects it pairs and
// compares: ask for the memory of the object's client data (the host's own
// object and its property lists), which the identity and property
// comparisons read and which lies far from the repository object. A hint
// only: nothing is changed, and without a host's hint nothing is asked for.
#include "repoobjects_export.h"

class CQNObject;

namespace pm::repomodels {

// stage 0: the host's object; stage 1: what that object points to (its
// property lists), once the host's object has arrived.
using PairPrefetch = void (*)(CQNObject* object, int stage);

// Sets the host's hint (null: none); answers the one set before.
REPOOBJECTS_API PairPrefetch SetPairPrefetch(PairPrefetch hint);

}  // namespace pm::repomodels
