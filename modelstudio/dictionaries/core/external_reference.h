#pragma once
// The model side of the external reference editor (dialog 466): what a data
// store, external or referent box, or a border arrow end, stands for when
// the dialog opens, and the binding that OK makes: an arrow, an entity, or a
// reusable object with a name of its own, reusing records where the
// dictionary already has one.
#include <string>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

namespace pm::dictionaries {

// What the edited object shows at the start.
struct ExternalReferenceStart {
  int choice = 4;       // 2 arrow, 3 entity, 4 other
  int referenced = -1;  // the record it stands for
  int icom = -1;        // the arrow of an edited segment
};
// editType 0 a box (its record actid, -1 none yet), 1 / 2 a horizontal /
// vertical segment editIdx of the page.
ExternalReferenceStart StartExternalReference(sModel* model, const sPage* page, int editType,
                                              int editIdx, int actid);

// What OK is given: A, T, K, the list selection (the arrow or entity index
// for K 2 and 3, the reusable record for K 4; -1 none) and the typed name.
struct ExternalReferenceEdit {
  int actid = -1;
  int objectType = 4;
  int choice = 4;
  int selected = -1;
  std::string typed;
  int editType = 0;
  int editIdx = -1;
};

enum class ExternalReferenceOutcome {
  kStayOpen,   // nothing selected, or "Please specify a valid name." was shown
  kUnchanged,  // the name typed again: nothing changes
  kBound,      // the model was changed
};
struct ExternalReferenceResult {
  ExternalReferenceOutcome outcome = ExternalReferenceOutcome::kStayOpen;
  int choice = 4;   // the box kind that g_atyp receives
  int target = -1;  // the record now bound (for a box: g_activid)
};
// What OK does to the model and to the page of the edited object: the
// reference record, the box kind and the record now bound.
ExternalReferenceResult ApplyExternalReference(sModel* model, sPage* page,
                                               const ExternalReferenceEdit& edit);

}  // namespace pm::dictionaries
