// Checkpoints of the pagination pass: the whole output position of a job
// and its sub-jobs at the start of a page, recorded and restored; and the
// mapping between page numbers and print-preview pages of page-width parts.
#include "reports/reportnav/print/core/print_job.h"

namespace pm::reportnav::print {

bool CPrintCheckpoint::Capture(CPrintJob* job, CPrintCheckpoint* parent) {
  if (job == nullptr || (job->state_ & (kStateComplete | kStateStop))) return false;
  if ((job->parent_ != nullptr) != (parent != nullptr)) return false;
  owner = job;
  current = previous = 0;
  currentPosition = previousPosition = -1;
  state = job->state_;
  pageNumber = job->pageNumber_;
  const CPrintJob* root = job->Root();
  totalLines = root->totalLines_;
  linesOnPage = job->linesOnPage_;
  rootLinesOnPage = root->rootLinesOnPage_;
  rowLinesOnPage = job->rowLinesOnPage_;
  firstPage = job->firstPage_;
  lastPage = job->lastPage_;
  targetPage = job->targetPage_;
  rowsOutput = root->rowsOutput_;
  firstRow = root->firstRowOnPage_;
  lastRow = root->lastRowOnPage_;
  body = job->pageBody_;
  line = job->line_;
  tableTop = job->tableTop_;
  font = job->currentFont_;
  indentLevel = job->indentLevel_;
  subJobs.clear();
  for (auto& sub : job->subJobs_) {
    auto checkpoint = std::make_unique<CPrintCheckpoint>();
    if (!checkpoint->Capture(sub.get(), this)) return false;
    subJobs.push_back(std::move(checkpoint));
  }
  return true;
}

bool CPrintCheckpoint::Restore() {
  if (owner == nullptr || owner->subJobs_.size() != subJobs.size()) return false;
  CPrintJob& job = *owner;
  job.state_ = state;
  job.pageNumber_ = pageNumber;
  CPrintJob* root = job.Root();
  root->totalLines_ = totalLines;
  job.linesOnPage_ = linesOnPage;
  root->rootLinesOnPage_ = rootLinesOnPage;
  job.rowLinesOnPage_ = rowLinesOnPage;
  job.firstPage_ = firstPage;
  job.lastPage_ = lastPage;
  job.targetPage_ = targetPage;
  root->rowsOutput_ = rowsOutput;
  root->firstRowOnPage_ = firstRow;
  root->lastRowOnPage_ = lastRow;
  job.pageBody_ = body;
  job.line_ = line;
  job.tableTop_ = tableTop;
  job.indentLevel_ = indentLevel;
  job.currentFont_ = nullptr;
  job.SelectFont(font);
  job.line_ = line;
  if (job.IsPageBreakLine()) {
    if (!job.EndPage(false) || !job.StartPage(false)) return false;
  }
  for (auto& sub : subJobs)
    if (!sub->Restore()) return false;
  return true;
}

CPrintCheckpoint* CPrintJob::AddCheckpoint(bool prepare) {
  if (prepare) DeleteCheckpoints();
  auto checkpoint = std::make_unique<CPrintCheckpoint>();
  if (!checkpoint->Capture(this, nullptr)) return nullptr;
  checkpoints_.push_back(std::move(checkpoint));
  return checkpoints_.back().get();
}

void CPrintJob::RemoveCheckpoint(CPrintCheckpoint* checkpoint) {
  for (auto it = checkpoints_.begin(); it != checkpoints_.end(); ++it) {
    if (it->get() == checkpoint) {
      checkpoints_.erase(it);
      return;
    }
  }
}

int CPrintJob::MapPageToPreview(int page) const {
  const int parts = static_cast<int>(subJobs_.size());
  if ((options_ & kOptWrapParts) || parts < 2) return page;
  return (page - 1) * parts + 1;
}

int CPrintJob::MapPreviewToPage(int index) const {
  const int parts = static_cast<int>(subJobs_.size());
  if ((options_ & kOptWrapParts) || parts < 2) return index;
  return (index - 1) / parts + 1;
}

}  // namespace pm::reportnav::print
