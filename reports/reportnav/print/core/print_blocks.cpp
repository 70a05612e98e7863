// Master-detail and indented output: the rows of a master block arranged by
// the report's print tree, master fields as labelled lines and detail
// tables printed by the detail-table jobs; and the run of the page-width
// parts of a spanned parent, side by side (span) or stacked (wrap).
#include <algorithm>

#include "platform/core/messages.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/print/core/print_rows.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_tree.h"
#include "reports/reportnav/shell/core/message.h"

namespace pm::reportnav::print {

using report::CReportRow;
using report::CReportRowSet;
using report::CReportTree;
using report::CReportTreeNode;

namespace {

constexpr UINT kStrNoStructure = 6205;
constexpr int kRuleRow = 1;
constexpr int kRuleBorder = 3;

}  // namespace

bool CPrintJob::CollectStructureRows(CReportRow& cursor) {
  CReportTree* tree = report_->GetPrintTree();
  if (tree == nullptr) {
    std::string caption;
    report_->GetCaption(caption, 0);
    auto* message = new CMessage(kStrNoStructure, kMessageWarning, kStyleOk, caption.c_str());
    message->Log();
    message->Display();
    return false;
  }
  tree->Reset();
  LONG group = -1;
  for (LONG c = 0; c < static_cast<LONG>(report_->GetColumnCount()) && group < 0; ++c)
    if (report_->IsColumnVisible(c)) group = c;
  const bool selectedOnly = (options_ & kOptSelectedOnly) != 0;
  CReportRow first;
  for (bool more = cursor.IsValid(); more; more = Next(cursor, selectedOnly)) {
    if (!Passes(cursor, selectedOnly)) continue;
    if (!first.IsValid()) {
      first = cursor;
    } else if (group >= 0 && cursor.CompareWithRow(group, first) == 2) {
      return true;
    }
    if (!tree->AddRow(cursor)) return false;
  }
  cursor = CReportRow();
  return tree->RowsAdded() != 0;
}

bool CPrintJob::OutputMasterDetail(CPrintCheckpoint* resume) {
  CReportRowSet* set = report_->RowSet();
  if (set == nullptr) return false;
  const bool selectedOnly = (options_ & kOptSelectedOnly) != 0;
  CReportRow cursor;
  CReportTreeNode* resumeNode = nullptr;
  CPrintCheckpoint* slot = nullptr;
  if (resume == nullptr) {
    linesOnPage_ = 0;
    First(set, cursor, selectedOnly);
  } else {
    if (!resume->Restore()) return false;
    if (resume->currentPosition >= 0) set->GetRowAt(resume->currentPosition, cursor);
    resumeNode = static_cast<CReportTreeNode*>(resume->resumeNode);
    if (resumeNode != nullptr) slot = resume;
  }
  const bool target = GetExportTarget() != nullptr;
  if (target) SendEvent(26);
  int lastPage = PageNumber();
  bool complete = false;
  bool ok = true;
  for (;;) {
    if ((state_ & kStateCheckpoints) && PageNumber() != lastPage && !(state_ & kStateStop)) {
      if (CPrintCheckpoint* checkpoint = AddCheckpoint(true)) {
        checkpoint->currentPosition = cursor.IsValid() ? cursor.Position() : -1;
        slot = nullptr;
      }
    }
    lastPage = PageNumber();
    if (resumeNode == nullptr) {
      const bool atEnd = !cursor.IsValid();
      if (!CollectStructureRows(cursor)) {
        complete = atEnd;
        ok = atEnd;
        break;
      }
    }
    if (!OutputMasterBlock(slot, cursor, resumeNode)) break;
    resumeNode = nullptr;
    slot = nullptr;
    NewLine(0);
  }
  if (complete) SetState(kStateComplete, true);
  const bool ended = EndPage(false);
  if (target) SendEvent(27);
  return ok && ended;
}

bool CPrintJob::OutputMasterBlock(CPrintCheckpoint* slot, const CReportRow& cursor,
                                  CReportTreeNode* resumeNode) {
  platform::PumpMessages();
  if (state_ & kStateCancelled) return false;
  CReportTree* tree = report_->GetPrintTree();
  if (tree == nullptr) return false;
  if (tree->RowsAdded() == 0) return true;
  AddKeepTogether(keepBlock_);
  int lastPage = PageNumber();
  CPrintCheckpoint* resumePoint = slot != nullptr && slot->resumeNode != nullptr ? slot : nullptr;
  CReportTreeNode* node = resumeNode != nullptr ? resumeNode : tree->Root().GetNext();
  CPrintJob* out = this;
  const bool target = GetExportTarget() != nullptr;
  if (target) SendEvent(28);
  bool ok = true;
  while (node != nullptr && ok) {
    if (PageNumber() != lastPage) {
      // A page started inside the block: output can go on from this node.
      lastPage = PageNumber();
      if (resumePoint != nullptr) {
        resumePoint->Capture(this, nullptr);
      } else {
        resumePoint = AddCheckpoint(false);
      }
      if (resumePoint != nullptr) {
        resumePoint->currentPosition = cursor.IsValid() ? cursor.Position() : -1;
        resumePoint->resumeNode = node;
      }
    }
    if (node->IsMasterField()) {
      TakeOverPosition(*out);
      out = this;
      if (node->Row().IsValid()) {
        if (target) SendEvent(30);
        ok = OutputStructureItem(node);
        if (target) SendEvent(31);
      }
      node = node->GetNext();
      continue;
    }
    CPrintJob* detail = nullptr;
    for (auto& sub : subJobs_) {
      if (sub->IsColumnPrinted(node->Column())) {
        detail = sub.get();
        break;
      }
    }
    if (detail != nullptr) {
      detail->indentLevel_ = std::max(0, node->Level() - 1);
      detail->TakeOverPosition(*out);
      out = detail;
      if (target) SendEvent(32);
      ok = detail->OutputDetailTable(node);
      if (target) SendEvent(33);
      TakeOverPosition(*detail);
      out = this;
    }
    // On to the next master field (a table without a detail job is passed).
    do {
      node = node->GetNext();
    } while (node != nullptr && !node->IsMasterField());
  }
  if (target) SendEvent(29);
  SetRowDividerPending(true);
  TakeOverPosition(*out);
  if (!ok) return false;
  if (resumePoint != nullptr) RemoveCheckpoint(resumePoint);
  // A finished block keeps nothing together with what follows it.
  Root()->keepMarks_.clear();
  NewLine(0);
  return true;
}

bool CPrintJob::OutputDetailTable(CReportTreeNode* node) {
  state_ &= ~kStateNoDrawing;
  linesOnPage_ = rowLinesOnPage_ = 0;
  std::vector<CReportTreeNode*> nodes{node};
  if (CReportTreeNode* parent = node->Parent()) {
    for (int i = node->Index() + 1; i < parent->ChildCount(); ++i)
      nodes.push_back(parent->GetChild(i));
  }
  bool ok = true;
  if (GetExportTarget() != nullptr) {
    LONG columns = 0;
    for (LONG c = 0; c < static_cast<LONG>(report_->GetColumnCount()); ++c)
      if (IsColumnPrinted(c) && !IsColumnHidden(c)) ++columns;
    SendTableBegin(0, columns);
    bool headings = false;
    for (CReportTreeNode* n : nodes) {
      if (IsRowEmpty(n->Row())) continue;
      if (!headings) {
        PrintColumnHeadings();
        headings = true;
      }
      if (!OutputTableRow(n->Row(), nullptr)) {
        ok = false;
        break;
      }
    }
    SendEvent(10);
  } else {
    int printed = 0;
    CReportRow previous;
    for (CReportTreeNode* n : nodes) {
      const CReportRow row = n->Row();
      if (!IsRowEmpty(row)) {
        if (printed == 0) {
          if (Root()->rootLinesOnPage_ > 0) AddKeepTogether(keepTable_ + 1);
          Root()->SetRowDividerPending(true);
          PrintColumnHeadings();
        }
        if (!OutputTableRow(row, previous.IsValid() ? &previous : nullptr)) {
          ok = false;
          break;
        }
        ++printed;
      }
      previous = row;
    }
    if (ok && printed > 0 && IsOptionSet(kOptBorder)) {
      RequestRuleBelow(kRuleBorder);
      DrawLineRules();
      Root()->SetRowDividerPending(true);
    }
  }
  // The table is done: its mark must not hold the lines after it.
  if (ok) Root()->keepMarks_.clear();
  state_ |= kStateNoDrawing;
  return ok;
}

bool CPrintJob::OutputStructureItem(CReportTreeNode* node) {
  if (node == nullptr) return false;
  const CReportRow& row = node->Row();
  if (!row.IsValid()) return true;
  const LONG c = node->Column();
  std::string text;
  row.GetText(c, text, FALSE);
  if (text.empty()) return true;
  const char* title = report_->GetColumnTitle(c);
  if (GetExportTarget() != nullptr) {
    if (!NewLine(0)) return false;
    if (SendEvent(18, reinterpret_cast<LONG_PTR>(title), c, 0) != 0) return false;
    if (SendEvent(20, 0, static_cast<LONG>(rtm_get_nrow(row.Handle())), c) != 0) return false;
    RtmValue value;
    row.GetValue(c, value);
    SendEvent(22, reinterpret_cast<LONG_PTR>(&value));
    std::string plain;
    row.GetText(c, plain, TRUE);
    if (!plain.empty()) SendEvent(23, reinterpret_cast<LONG_PTR>(plain.c_str()));
    SendEvent(21);
    return true;
  }
  const LONG indent = std::max(0, node->Level() - 1) * indentStep_;
  const CPrintJob* root = Root();
  if (root->rootLinesOnPage_ > 0 && node->Previous() == nullptr && node->Next() != nullptr &&
      node->Level() > 1 && node->Index() != 0)
    Root()->SetRowDividerPending(true);
  if (!EnsureLine()) return false;
  if (root->rootLinesOnPage_ == 0) {
    if (IsOptionSet(kOptBorder)) RequestRuleAbove(kRuleBorder, -1);
  } else if (node->Previous() == nullptr && node->Level() == 1) {
    RequestRuleAbove(kRuleRow, -1);
  }
  SelectFont(headingFont_);
  const LONG label = node->GetLineTitleWidth(dc_) + cellMargin_;
  DrawCell(title != nullptr ? title : "", kPosLeft, indent, label,
           IsOptionSet(kOptBorder) ? cellMargin_ : 0, false);
  const LONG x = indent + label;
  const LONG width = (line_.right - line_.left) - x - cellMargin_;
  SelectFont(normalFont_);
  CReportRowSet* set = report_->RowSet();
  const bool markup = set->IsMarkupColumn(c) != 0;
  if (!set->IsWrapColumn(c)) {
    DrawCell(text, 0, x, width, -1, markup);
    EndLine();
    return true;
  }
  LONG_STRING value;
  value.text = text;
  value.maxWidth = width - 2 * cellMargin_;
  value.done = 0;
  bool first = true;
  while (NextChunk(value, markup)) {
    if (!first && !EnsureLine()) break;
    first = false;
    DrawCell(value.chunk, 0, x, width, -1, markup);
    EndLine();
  }
  return true;
}

bool CPrintJob::OutputIndented() {
  CReportRowSet* set = report_->RowSet();
  if (set == nullptr) return false;
  linesOnPage_ = 0;
  CReportRow cursor;
  First(set, cursor, (options_ & kOptSelectedOnly) != 0);
  bool atEnd = false;
  for (;;) {
    atEnd = !cursor.IsValid();
    if (!CollectStructureRows(cursor) || !OutputIndentedBlock()) break;
  }
  if (atEnd) SetState(kStateComplete, true);
  EndPage(false);
  return true;
}

bool CPrintJob::OutputIndentedBlock() {
  platform::PumpMessages();
  if (state_ & kStateCancelled) return false;
  CReportTree* tree = report_->GetPrintTree();
  if (tree == nullptr) return false;
  if (tree->RowsAdded() == 0) return true;
  AddKeepTogether(keepTable_);
  int lastGroup = 0;
  const CReportTreeNode* previous = nullptr;
  HRTMROW lastRow = 0;
  bool ok = true;
  for (CReportTreeNode* node = tree->Root().GetNext(); node != nullptr && ok;
       node = node->GetNext()) {
    if ((previous != nullptr && previous->Level() > node->Level() &&
         previous->Previous() != nullptr) ||
        node->GetGroup() != lastGroup)
      Root()->SetRowDividerPending(true);
    if (node->Row().IsValid() && node->Row().Handle() != lastRow) {
      NoteRow(node->Row());
      lastRow = node->Row().Handle();
    }
    ok = OutputStructureItem(node);
    lastGroup = node->GetGroup();
    previous = node;
  }
  Root()->SetRowDividerPending(true);
  return ok;
}

bool CPrintJob::RunParts() {
  const int parts = static_cast<int>(subJobs_.size());
  if (parts == 0) return true;
  const CPrintJob& root = *Root();
  const int startPage = (state_ & kStateSinglePage) ? targetPage_ : root.firstPage_;
  const int endPage = (state_ & kStateSinglePage) ? targetPage_ : root.lastPage_;
  if (!(options_ & kOptWrapParts)) {
    if (!(state_ & kStatePaginating)) SetState(kStateOutputSuppressed, false);
    if (state_ & kStatePreviewPage) {
      const int index = (targetPage_ - 1) % parts;
      CPrintJob& part = *subJobs_[index];
      part.SetTargetPage(MapPreviewToPage(targetPage_));
      const bool ok = part.RunOutput(nullptr);
      if ((part.state_ & kStateComplete) && index == parts - 1) SetState(kStateComplete, true);
      return ok;
    }
    for (int page = startPage > 0 ? startPage : 1;; ++page) {
      for (auto& part : subJobs_) {
        part->SetTargetPage(page);
        if (!part->RunOutput(nullptr)) return false;
        if (part->state_ & kStateComplete) state_ |= kStateComplete;
      }
      if ((state_ & kStateComplete) || page == endPage) break;
    }
    return true;
  }
  for (int page = PageNumber();;) {
    RECT band{};
    for (int i = 0; i < parts; ++i) {
      CPrintJob& part = *subJobs_[i];
      RECT body{};
      body.left = reportArea_.left;
      if (i == 0) {
        body.top = tableTop_;
        body.bottom = body.top + (reportArea_.bottom - tableTop_) / parts - normalLineHeight_;
      } else {
        body.top = band.bottom + normalLineHeight_;
        body.bottom = body.top + (band.bottom - band.top);
      }
      body.right = body.left + part.TotalWidth();
      part.pageBodies_[page] = body;
      part.SetTargetPage(page);
      if (!part.RunOutput(nullptr)) return false;
      if (part.state_ & kStateComplete) state_ |= kStateComplete;
      auto used = part.pageBodies_.find(page);
      band = used != part.pageBodies_.end() ? used->second : body;
    }
    if (!EndPage(false)) return false;
    if ((state_ & kStateComplete) || page == endPage) break;
    if (!StartPage(false)) return false;
    page = PageNumber();
  }
  return true;
}

}  // namespace pm::reportnav::print
