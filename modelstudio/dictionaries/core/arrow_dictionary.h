#pragma once
// The model side of the arrow dictionary editor (dialog 414): what the form
// shows of an arrow and how Store writes it back. The dialog procedure moves
// texts between its controls and an ArrowForm.
#include <string>

#include "platform/core/wintypes.h"
#include "procdata/core/model.h"

namespace pm::dictionaries {

enum ArrowField { kArrName, kArrDefinition, kArrNote, kArrAuthor, kArrOtherStatus, kArrFieldCount };

struct ArrowForm {
  std::string text[kArrFieldCount];
  bool modified[kArrFieldCount] = {};
  // The checked status radio: 0 undecided (shown as WORKING), 1 to 5. A
  // fresh editor starts undecided, so an arrow added before a radio is
  // touched gets no status of its own.
  int statusCode = 0;
  int ownStatus = -1;
  int shownStatus = -1;
};

// Load: the arrow's texts (the model's author when it has none) and status.
ArrowForm LoadArrowForm(sModel* model, int icom, const ArrowForm& previous);
// Store: the name unless empty or another arrow's (no message), the
// changed note and definition, the author (none when it is the model's),
// and the status when asked (add), changed, or Other chosen again. Answers
// whether the name changed.
bool StoreArrowForm(sModel* model, int icom, const ArrowForm& form, bool add);

}  // namespace pm::dictionaries
