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

// The rich sample model "Order fulfilment", a second model file on which
// every built-in report has rows: an IDEF0 context and A0 with arrows that
// carry definitions and unit-of-work texts, an IDEF3 decomposition with an
// exclusive-or junction and a referent of an arrow, a DFD decomposition
// with a data store shown twice and an external, cost centres with
// activity costs, entities and attributes with an arrow association and
// CRUD and IRUN rows, and UDPs of the reportable types (two keywords) with
// values. Made current, saved to path and freed; true when written.
bool WriteRichSampleModel(const std::string& path);
inline constexpr const char* kRichSampleModelName = "Order fulfilment";

// The rich sample with what it lacks for one object of every class of the
// object interface: a text block, a branching arrow with a node, a tunnelled
// arrow, a ruler and a referenced data model; and on the data flow page an
// arrow into each showing of the data store, the further showing's box
// before the master's in the page's table. Saved to path and freed.
bool WriteEveryClassModel(const std::string& path);
inline constexpr int kRichSampleDiagramCount = 4;  // context, A0, IDEF3, DFD

// What the sample holds, for the tests that open it.
inline constexpr const char* kSampleModelName = "Order handling";
inline constexpr int kSampleDiagramCount = 4;  // context, A0, IDEF3, DFD

}  // namespace pm::samples
