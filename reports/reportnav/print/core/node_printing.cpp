/*
 * Prints or previews the result of an output node with a print job that the node keeps for the
 * next run. A process-wide set remembers which of these jobs have a finished layout, so a later
 * print can go straight to the output. A job must leave that set before it is deleted, because the
 * set knows it only by its address.
 */
#include "reports/reportnav/print/core/node_printing.h"

#include <memory>
#include <set>

#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/print/core/print_parts.h"

namespace pm::reportnav::print {
namespace {

// The node jobs whose pages are laid out; a job kept after a failed
// layout lays its pages out again at the next print.
std::set<CPrintJob*>& LaidOut() {
  static auto* jobs = new std::set<CPrintJob*>();  // used until the process ends
  return *jobs;
}

bool LayOut(CPrintJob* job) {
  // Taken out first, so a layout that fails leaves the job unmarked.
  LaidOut().erase(job);
  if (!job->LayoutPages(0)) return false;
  LaidOut().insert(job);
  return true;
}

}  // namespace

void DeleteNodePrintJob(void* job) {
  auto* printJob = static_cast<CPrintJob*>(job);
  // Without this, a new job allocated at the same address would pass for one already laid out.
  LaidOut().erase(printJob);
  delete printJob;
}

int PrintNode(CBrowseNode* node) {
  if (node == nullptr) return 0;
  auto* job = static_cast<CPrintJob*>(node->GetPrintJob());
  if (job == nullptr) {
    report::CReport* result = node->GetReport();
    if (result == nullptr) return 0;
    auto made = std::make_unique<CPrintJob>(result, nullptr);
    if (!made->CreateDeviceObjects()) return 0;
    job = made.get();
    // Ownership moves only once the node accepts the job; until then the unique_ptr deletes it on
    // each early return. The layout comes after the handover, so a job whose layout fails stays
    // with the node and is tried again by the branch below.
    if (!node->SetPrintJob(job)) return 0;
    made.release();
    if (!LayOut(job)) return 0;
  } else if (LaidOut().count(job) == 0) {
    if (!job->CreateDeviceObjects() || !LayOut(job)) return 0;
  }
  return job->StartOutput(1);
}

int PreviewNode(CBrowseNode* node) {
  if (node == nullptr) return 0;
  auto* job = static_cast<CPrintJob*>(node->GetPrintJob());
  if (job != nullptr) {
    // The preview lays the job out afresh even when it is marked as laid out.
    if (!job->CreateDeviceObjects() || !LayOut(job) || !job->PreparePreview()) {
      node->ReleasePrintJob();
      return 0;
    }
  } else {
    report::CReport* result = node->GetReport();
    if (result == nullptr) return 0;
    auto made = std::make_unique<CPrintJob>(result, nullptr);
    if (!made->CreateDeviceObjects() || !LayOut(made.get()) || !made->PreparePreview()) {
      // The unique_ptr deletes this job without going through DeleteNodePrintJob, so its mark is
      // removed by hand.
      LaidOut().erase(made.get());
      return 0;
    }
    job = made.get();
    if (!node->SetPrintJob(job)) {
      LaidOut().erase(job);
      return 0;
    }
    made.release();
  }
  return PrintWindows().showPreview(job) ? 1 : 0;
}

}  // namespace pm::reportnav::print
