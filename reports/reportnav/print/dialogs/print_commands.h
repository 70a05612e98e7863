#pragma once
// The frame's print commands: "&Print..." runs the print dialog on the
// current result and then prints, previews or exports its job; "Print
// Pre&view" previews the current result; the frame's print view shows a
// prepared job's preview.
#include <memory>

#include "reports/reportnav/print/core/print_parts.h"

namespace pm::reportnav {
class CBrowseNode;
}
namespace pm::reportnav::queryframe {
class CQueryFrame;
class PreviewJob;
}  // namespace pm::reportnav::queryframe

namespace pm::reportnav::print {

class CPrintJob;

// The print dialog, then the output the user chose.
void RunPrintCommand(queryframe::CQueryFrame* frame);
// The preview of a prepared job, seen by the print view (the node keeps it).
std::unique_ptr<queryframe::PreviewJob> MakePreviewJob(CPrintJob* job);
// Registers the frame's Print, Print Result Set and Preview commands.
void RegisterPrintCommands();
// The print dialog, preview and progress windows of the print part.
PrintWindowHost& PrintDialogs();
// Registers the commands and hands the windows to the print part.
void InstallPrintCommands();

}  // namespace pm::reportnav::print
