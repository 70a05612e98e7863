#pragma once
// The designer's entry points, exported from the shared library with
// undecorated names: StartJXR opens the template browser or runs one
// template; JXROutputType and JXRDups answer, during a run, the running
// template's output type and duplicates flag (0 outside a run).
#include "platform/core/collections.h"
#include "reports/rptdesigner/core/jxr_interface.h"

#define JXR_ENTRY extern "C" __attribute__((visibility("default")))

JXR_ENTRY int StartJXR(JXRInterfaceFunction factory, int directRun, const CString& templatePath,
                       const CString& appDataFolder);
JXR_ENTRY int JXROutputType();
JXR_ENTRY BYTE JXRDups();

// The host's view of the three exports, as it resolves them by name.
using StartJXRFunction = int (*)(JXRInterfaceFunction, int, const CString&, const CString&);
using JXROutputTypeFunction = int (*)();
using JXRDupsFunction = BYTE (*)();
