#pragma once
// The sample model "Order handling", built through the process model
// library and saved by its model file writer: an IDEF0 context diagram with
// the top activity, its decomposition A0 into three boxes joined by arrows
// (with inputs, a control, a mechanism and an output at the border), an
// IDEF3 decomposition of the first box, a DFD decomposition of the last,
// and three user-defined properties with values on the activities.
#include <string>

namespace pm::samples {

// The library must be started (NGInit1). The model is made current, saved
// to path and freed; true when the file was written.
bool WriteSampleModel(const std::string& path);

// What the sample holds, for the tests that open it.
inline constexpr const char* kSampleModelName = "Order handling";
inline constexpr int kSampleDiagramCount = 4;  // context, A0, IDEF3, DFD

}  // namespace pm::samples
