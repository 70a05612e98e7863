// The hosts between subsystems whose both sides are built but whose
// libraries do not link each other: each host below is installed here,
// once, with the routine it stands for.
#include "modelstudio/program/program_wiring.h"

#include <string>

#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/drawing/core/layer_calls.h"
#include "modelstudio/gridcells/core/udp_launchers.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"

namespace pm::program {
namespace {

// The frame's status mark comes from the dictionary editors.
class DictionaryBoxStatus final : public pm::drawing::BoxStatusHost {
 public:
  char* boxStatus(sModel* model, const sDiagr* diagram) override {
    return ::get_box_status(model, diagram);
  }
};

// The grid launcher's activity names are the editing code's display names.
class EditingActivityNames final : public pm::gridcells::ActivityDisplayNameHost {
 public:
  std::string activityDisplayName(sModel* m, int actid) override {
    char* name = get_act_display_name(m, actid);
    std::string out = name ? name : "";
    farzfree(name);
    return out;
  }
};

void WireDrawing() {
  static DictionaryBoxStatus status;
  pm::drawing::SetBoxStatusHost(&status);
  static EditingActivityNames names;
  pm::gridcells::SetActivityDisplayNameHost(&names);
}

}  // namespace

void WireBuiltCalls() { WireDrawing(); }

}  // namespace pm::program
