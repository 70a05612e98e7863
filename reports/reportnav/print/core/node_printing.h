#pragma once
// Printing and the preview of an output node's result: the node keeps the
// print job between runs; the print engine makes, lays out and deletes it.
namespace pm::reportnav {
class CBrowseNode;
}

namespace pm::reportnav::print {

// Prints the node's result (making and laying out its job when needed);
// the output's answer, 0 when the job cannot be made or laid out.
int PrintNode(CBrowseNode* node);
// Prepares the node's job for the preview and has the frame show it; 1
// when shown, 0 (and the node without a job) when the job fails.
int PreviewNode(CBrowseNode* node);
// Deletes a job an output node gives up (and forgets its layout).
void DeleteNodePrintJob(void* job);
// Puts PrintNode, PreviewNode and the job's deletion in the folder tree's
// calls.
void InstallNodePrinting();

}  // namespace pm::reportnav::print
