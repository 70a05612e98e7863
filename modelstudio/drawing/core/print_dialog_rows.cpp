/*
 * Keeps the rows of the print dialog: which diagrams are offered, which are marked, and how scale
 * and page counts follow from one another. Fill lists the diagrams under group headings. Clicks
 * and edits then change marks or texts, Recompute derives the other figures from the one that was
 * set, and GroupSummaries brings the headings into line. Row order carries the structure: a row's
 * descendants follow it directly with higher levels, and level 0 starts a group. Accept stores the
 * options and answers the marked rows as a heap list.
 */
#include "modelstudio/drawing/core/print_dialog_rows.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "modelstudio/drawing/core/diagram_printing.h"
#include "modelstudio/drawing/core/drawing_settings.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/number_texts.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::drawing {
namespace {

// Takes over the heap string: it is copied and freed here, so the caller must not use the pointer
// again.
std::string Text(char* heap) {
  std::string s = heap ? heap : "";
  farzfree(heap);
  return s;
}

std::string Title(sModel* m, int index) {
  std::string t = Text(mk_dgr_name(&m->dgrs[index]));
  if (t.empty()) {
    const char* untitled = LoadMsgStr1d(kStrUntitled, index);
    t = untitled ? untitled : "";
  }
  return t;
}

// Also screens indexes that come from DgrOfActid, so an activity without a diagram in use is
// passed over.
bool Live(const sModel* m, int i) {
  return m && m->dgrs && i >= 0 && i < m->dgrslots && DiagSlotInUse(m->dgrs[i]);
}

// The groups after the standard diagrams, in their order.
struct Group {
  // Negative, so a heading cannot be taken for a diagram index; -1 is the standard group that Fill
  // adds itself.
  int data;
  pm::uiresources::StringId text;
  bool (*member)(const sModel* m, const sDiagr& d);
};
const Group kGroups[] = {
    {-2, pm::uiresources::kStrSwimLaneDiagrams,
     [](const sModel*, const sDiagr& d) {
       return d.meth == kMethSwimLane && d.kind == kDiagDecomposition && d.sub != 0;
     }},
    {-3, pm::uiresources::kStrOrganizationCharts,
     [](const sModel*, const sDiagr& d) {
       return d.meth == kMethOrgChart && d.kind == kDiagNodeTree;
     }},
    {-4, pm::uiresources::kStrNodeTreeDiagrams,
     [](const sModel* m, const sDiagr& d) {
       // Organization charts have their own group. Another node tree is listed only if its actid
       // leads to a diagram in use whose kind is above 0.
       if (d.kind != kDiagNodeTree || d.meth == kMethOrgChart) return false;
       const int child = pm::procdata::DgrOfActid(m, d.actid);
       return Live(m, child) && m->dgrs[child].kind > 0;
     }},
    {-5, pm::uiresources::kStrFEODiagrams,
     [](const sModel*, const sDiagr& d) {
       return (d.meth == kMethIdef0 || d.meth == kMethDfd) && d.sub != 0 &&
              (d.kind == kDiagContext || d.kind == kDiagDecomposition);
     }},
    {-6, pm::uiresources::kStrIDEF3ScenarioDiagrams,
     [](const sModel*, const sDiagr& d) {
       return d.meth == kMethIdef3 && d.sub != 0 &&
              (d.kind == kDiagContext || d.kind == kDiagDecomposition);
     }},
};

bool IsDiagramRow(const PrintRow& r) { return r.level > 0 && r.data >= 0; }

}  // namespace

PrintDgrsRows::PrintDgrsRows(int mode) : mode_(mode) {
  if (const auto* s = pm::drawing::CurrentDrawingSettings()) {
    options_.colours = s->GetPrintColors();
    options_.leaf = s->GetPrintPing();
    options_.sheet = s->GetPrintSheet();
    options_.parents = s->GetPrintParent();
    options_.reports = s->GetDlgObjectRpt();
    options_.udp = s->GetPrintUDPMarker();
    g_prborder = static_cast<int>(s->GetPrintBorder());
  } else {
    g_prborder = 3;
  }
  // Bit 1 of g_prborder is the header and bit 2 the footer, so the 3 used without settings turns
  // both on.
  options_.header = (g_prborder & 1) != 0;
  options_.footer = (g_prborder & 2) != 0;
  options_.job = g_prjobmode >= 0 && g_prjobmode <= 2 ? g_prjobmode : 0;
  if (g_cww) {
    model_ = g_cww->model;
    current_diagram_ = g_cww->dgrid;
  }
}

// Adds the row and then the diagrams below its boxes, one level deeper, before the caller goes on
// to the next box; RowsBelow depends on this order. seen is set before descending, so a diagram
// reached twice gets one row and a circle of references ends.
void PrintDgrsRows::AddDiagram(int index, int level, std::vector<char>& seen) {
  if (!Live(model_, index) || seen[index]) return;
  seen[index] = 1;
  PrintRow row;
  row.level = level;
  row.data = index;
  row.text = Text(mk_dgr_no(model_, index)) + " " + Title(model_, index);
  // Taken before the row is added, when the size is the index the row will get.
  if (index == current_diagram_) current_row_ = static_cast<int>(rows_.size());
  rows_.push_back(row);
  const sPage* page = model_->dgrs[index].page;
  if (!page || !page->dabs) return;
  // Bounded by the slots as well, so a count above the table size does not read past it.
  for (int b = 0; b < page->ndabs && b < page->dabslots; ++b) {
    const int child = pm::procdata::DgrOfActid(model_, page->dabs[b].actid);
    if (!Live(model_, child)) continue;
    const sDiagr& c = model_->dgrs[child];
    if ((c.kind == kDiagContext || c.kind == kDiagDecomposition) && c.sub == 0)
      AddDiagram(child, level + 1, seen);
  }
}

void PrintDgrsRows::Fill() {
  rows_.clear();
  selection_.clear();
  current_row_ = -1;
  if (!model_ || !model_->dgrs) return;
  std::vector<char> seen(static_cast<size_t>(model_->dgrslots), 0);
  auto group_row = [&](int data, pm::uiresources::StringId text) {
    PrintRow g;
    g.data = data;
    g.text = LoadMsgStr(text) ? LoadMsgStr(text) : "";
    rows_.push_back(g);
  };
  group_row(-1, kStrStandardDiagrams);
  for (int i = 0; i < model_->dgrslots; ++i) {
    const sDiagr& d = model_->dgrs[i];
    if (Live(model_, i) && d.kind == kDiagContext && d.sub == 0) {
      AddDiagram(i, 1, seen);
      // The first context diagram with sub 0 is the root; the rest of the standard tree comes from
      // AddDiagram.
      break;
    }
  }
  // A single row is just the heading, and a group without diagrams is not shown. The loop below
  // drops its empty headings the same way.
  if (rows_.size() == 1) rows_.clear();
  for (const Group& g : kGroups) {
    const size_t at = rows_.size();
    group_row(g.data, g.text);
    for (int i = 0; i < model_->dgrslots; ++i) {
      if (!Live(model_, i) || !g.member(model_, model_->dgrs[i])) continue;
      PrintRow row;
      row.level = 1;
      row.data = i;
      row.text = Title(model_, i);
      if (i == current_diagram_) current_row_ = static_cast<int>(rows_.size());
      rows_.push_back(row);
    }
    if (rows_.size() == at + 1) rows_.pop_back();
  }
  const char* scale = mode_ == 1 ? "70" : "100";
  for (size_t r = 0; r < rows_.size(); ++r) {
    rows_[r].scale = scale;
    Recompute(static_cast<int>(r), 1);
  }
  // The current window's diagram starts out marked at scale and as the only selected row. The
  // summaries come afterwards because they read these marks.
  if (current_row_ >= 0) {
    rows_[current_row_].check1 = kCheckOn;
    rows_[current_row_].selected = true;
    selection_ = {current_row_};
  }
  GroupSummaries();
}

// Collects the rows after this one up to the first whose level is not higher. With levels 0 1 2 2
// 1, row 1 answers rows 2 and 3, and heading row 0 answers all four others.
std::vector<int> PrintDgrsRows::RowsBelow(int row) const {
  std::vector<int> out;
  if (row < 0 || row >= static_cast<int>(rows_.size())) return out;
  for (int r = row + 1; r < static_cast<int>(rows_.size()) && rows_[r].level > rows_[row].level;
       ++r)
    out.push_back(r);
  return out;
}

// Accepts digits only, so an empty text, "-5" or "12a" gives the fallback. The cast is needed
// because isdigit is undefined for negative char values.
int PrintDgrsRows::Number(const std::string& text, int fallback) const {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      }))
    return fallback;
  return std::atoi(text.c_str());
}

// source names the figure that leads: 1 or 2 the scale, 3 both page counts, 4 the pages across, 5
// the pages down. The others are overwritten from it. 0, headings and diagrams without a page
// leave the row unchanged.
void PrintDgrsRows::Recompute(int row, int source) {
  if (source == 0 || row < 0 || row >= static_cast<int>(rows_.size())) return;
  PrintRow& r = rows_[row];
  if (r.data < 0 || !Live(model_, r.data) || !model_->dgrs[r.data].page) return;
  // Without printer metrics no page count can be computed.
  const long pw = metrics_.width, ph = metrics_.height;
  if (pw <= 0 || ph <= 0) return;
  const sPage* p = model_->dgrs[r.data].page;
  long W, H;
  // A sheet is measured less its offsets. Otherwise header and footer heights count only when
  // switched on, so figures already shown stay behind a changed option until they are recomputed.
  if (options_.sheet) {
    W = p->skwdt - p->skoffx;
    H = p->skhgt - p->skoffy;
  } else {
    W = p->aawdt + 5;
    H = p->aahgt + 5;
    if (options_.header) H += p->idefkit == 1 ? 88 : p->idefkit == 2 ? 22 : 0;
    if (options_.footer) H += p->ideftitle == 1 ? 64 : p->ideftitle == 2 ? 22 : 0;
  }
  // 100 model units make dpi_x device units, so 800 units at 300 become 2400. The minimum of 1
  // keeps the divisions below from meeting 0.
  const long Wd = std::max(1L, W * metrics_.dpi_x / 100);
  const long Hd = std::max(1L, H * metrics_.dpi_y / 100);
  switch (source) {
    case 1:
    case 2: {
      const long s = std::max(1, Number(r.scale, 100));
      const long w = Wd * s / 100, h = Hd * s / 100;
      // Rounds up to whole pages. A width of 2400 on paper 2000 wide needs 2 pages at scale 100;
      // at 70 it shrinks to 1680 and needs 1.
      r.across = std::to_string((w + pw - 1) / pw);
      r.down = std::to_string((h + ph - 1) / ph);
      break;
    }
    case 3: {
      const long a = std::max(1, Number(r.across, 1));
      const long d = std::max(1, Number(r.down, 1));
      // The smaller scale is used so that both directions fit. A width of 2400 on one page of 2000
      // allows 83, a height of 3000 on one page of 3000 allows 100, and the row gets 83.
      const long s1 = pw * a * 100 / Wd, s2 = ph * d * 100 / Hd;
      r.scale = std::to_string(std::max(1L, std::min(s1, s2)));
      break;
    }
    case 4: {
      const long a = std::max(1, Number(r.across, 1));
      // Only the width decides and the pages down follow. With the same sizes 2 pages across give
      // 166; the height grows to 4980 and needs 2 pages down.
      const long s = std::max(1L, pw * a * 100 / Wd);
      r.down = std::to_string((Hd * s / 100 + ph - 1) / ph);
      r.scale = std::to_string(s);
      break;
    }
    case 5: {
      const long d = std::max(1, Number(r.down, 1));
      // The mirror case: 2 pages down give 200, the width grows to 4800 and needs 3 pages across.
      const long s = std::max(1L, ph * d * 100 / Hd);
      r.across = std::to_string((Wd * s / 100 + pw - 1) / pw);
      r.scale = std::to_string(s);
      break;
    }
    default:
      break;
  }
}

// Rows printed to fit keep their page counts and get a new scale; the others keep their scale and
// get new counts.
void PrintDgrsRows::RecomputeAll() {
  for (size_t r = 0; r < rows_.size(); ++r)
    Recompute(static_cast<int>(r), rows_[r].check3 != kCheckOff ? 3 : 1);
}

// A collapsed row passes its mark on to the rows below it, while an expanded one changes alone.
// Headings are not updated here, so GroupSummaries has to follow.
void PrintDgrsRows::SetCheck(int row, int column, int state) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  auto put = [&](PrintRow& r) { (column == 1 ? r.check1 : r.check3) = state; };
  put(rows_[row]);
  if (!rows_[row].expanded)
    for (int b : RowsBelow(row)) put(rows_[b]);
}

// Gathers flags over the rows of a group: 1 for some row at scale, 2 for some row to fit, 4 for
// some row unmarked. Two rows at scale and one unmarked give 5, so the heading shows kCheckSome in
// column 1 and off in column 3. Both kinds together show kCheckSome in both columns.
void PrintDgrsRows::GroupSummaries() {
  int group = -1, flags = 0;
  auto finish = [&] {
    if (group < 0) return;
    const bool at_scale = flags & 1, to_fit = flags & 2, some_off = flags & 4;
    int c1 = kCheckOff, c3 = kCheckOff;
    if (at_scale && to_fit) {
      c1 = c3 = kCheckSome;
    } else if (at_scale) {
      c1 = some_off ? kCheckSome : kCheckAll;
    } else if (to_fit) {
      c3 = some_off ? kCheckSome : kCheckAll;
    }
    rows_[group].check1 = c1;
    rows_[group].check3 = c3;
  };
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    const PrintRow& row = rows_[r];
    if (row.level == 0) {
      finish();
      group = r;
      flags = 0;
      continue;
    }
    if (row.check1 != kCheckOff) flags |= 1;
    if (row.check3 != kCheckOff) flags |= 2;
    if (row.check1 == kCheckOff && row.check3 == kCheckOff) flags |= 4;
  }
  // The last group has no heading after it that would close it.
  if (rows_.size() >= 2) finish();
}

// Column 1 prints at scale and column 3 to fit; marking one clears the other, so a row is printed
// one way at most.
void PrintDgrsRows::ClickCheck(int row, int column) {
  if (row < 0 || row >= static_cast<int>(rows_.size()) || (column != 1 && column != 3)) return;
  PrintRow& r = rows_[row];
  const int other = column == 1 ? 3 : 1;
  const int s = column == 1 ? r.check1 : r.check3;
  if (r.level == 0) {
    // A partly marked group becomes fully marked first; the next click clears it.
    const int now = (s == kCheckOff || s == kCheckSome) ? kCheckAll : kCheckOff;
    (column == 1 ? r.check1 : r.check3) = now;
    (column == 1 ? r.check3 : r.check1) = kCheckOff;
    for (int b : RowsBelow(row)) {
      (column == 1 ? rows_[b].check1 : rows_[b].check3) = now == kCheckAll ? kCheckOn : kCheckOff;
      (column == 1 ? rows_[b].check3 : rows_[b].check1) = kCheckOff;
    }
    return;
  }
  // Stays 0 when the mark is neither on nor off, and Recompute then does nothing.
  int source = 0;
  if (s == kCheckOff || s == kCheckOn) {
    const bool on = s == kCheckOff;
    SetCheck(row, column, on ? kCheckOn : kCheckOff);
    SetCheck(row, other, kCheckOff);
    // A row printed at scale is recomputed from its scale, one printed to fit
    // (or no longer at scale) from its page counts.
    source = (column == 1) == on ? 1 : 3;
  } else {
    SetCheck(row, other, kCheckOff);
  }
  if (r.selected) {
    // The other selected rows take over the marks only; their scale and page counts stay as they
    // are.
    for (int sel : selection_) {
      if (sel == row || sel < 0 || sel >= static_cast<int>(rows_.size())) continue;
      rows_[sel].check1 = r.check1;
      rows_[sel].check3 = r.check3;
    }
  }
  Recompute(row, source);
  GroupSummaries();
}

// Empty text is refused with false. A row out of range answers true and changes nothing.
bool PrintDgrsRows::CommitEdit(int row, int column, const std::string& text) {
  if (text.empty()) return false;
  if (row < 0 || row >= static_cast<int>(rows_.size())) return true;
  // The column number serves directly as Recompute's source: 2 scale, 4 pages across, 5 pages
  // down.
  const int source = column == 2 ? 2 : column;
  auto put = [&](int r) {
    (column == 2 ? rows_[r].scale : column == 4 ? rows_[r].across : rows_[r].down) = text;
    Recompute(r, source);
  };
  put(row);
  PrintRow& r = rows_[row];
  if (r.level == 0) {
    // An edit on a heading also marks the whole group: a scale means printing at scale, a page
    // count printing to fit. An edit on a diagram row leaves the marks alone.
    for (int b : RowsBelow(row)) {
      put(b);
      rows_[b].check1 = column == 2 ? kCheckOn : kCheckOff;
      rows_[b].check3 = column == 2 ? kCheckOff : kCheckOn;
    }
    r.check1 = column == 2 ? kCheckAll : kCheckOff;
    r.check3 = column == 2 ? kCheckOff : kCheckAll;
    return true;
  }
  if (!r.selected) {
    if (!r.expanded)
      for (int b : RowsBelow(row)) put(b);
  } else {
    // For a selected row the edit reaches the whole selection, and through collapsed rows the ones
    // below them. A row reached twice gets the same text again, which does no harm.
    for (int sel : selection_) {
      if (sel < 0 || sel >= static_cast<int>(rows_.size())) continue;
      if (sel != row) put(sel);
      if (!rows_[sel].expanded)
        for (int b : RowsBelow(sel)) put(b);
    }
  }
  GroupSummaries();
  return true;
}

// Wraps at both ends: with 5 rows, forward from 4 gives 0 and back from 0 gives 4. Only the sign
// of direction counts.
int PrintDgrsRows::NextRow(int row, int direction) const {
  const int n = static_cast<int>(rows_.size());
  if (n == 0 || direction == 0) return row;
  if (direction > 0) return row + 1 >= n ? 0 : row + 1;
  return row - 1 < 0 ? n - 1 : row - 1;
}

// Headings and indexes out of range are dropped. The selected flags and selection_ must change
// together, as clicks test the flag and then walk the list.
void PrintDgrsRows::SetSelection(const std::vector<int>& rows) {
  for (PrintRow& r : rows_) r.selected = false;
  selection_.clear();
  for (int r : rows) {
    if (r < 0 || r >= static_cast<int>(rows_.size()) || !IsDiagramRow(rows_[r])) continue;
    rows_[r].selected = true;
    selection_.push_back(r);
  }
}

int* PrintDgrsRows::Accept() {
  pm::drawing::DrawingSettings* s = pm::drawing::CurrentDrawingSettings();
  // Replaces the header and footer bits only; other bits of g_prborder survive.
  g_prborder = (g_prborder & ~3) | (options_.header ? 1 : 0) | (options_.footer ? 2 : 0);
  if (s) {
    s->SetPrintColors(options_.colours);
    s->SetPrintPing(options_.leaf);
    s->SetPrintSheet(options_.sheet);
    s->SetPrintUDPMarker(options_.udp);
    s->SetPrintBorder(g_prborder);
    // The parents, reports and job options are stored in mode 0 only.
    if (mode_ == 0) {
      s->SetPrintParent(options_.parents);
      s->SetDlgObjectRpt(options_.reports);
    }
  }
  if (mode_ == 0 && options_.job >= 0 && options_.job <= 2) g_prjobmode = options_.job;
  std::vector<int> pairs;
  int previous = 100;
  for (const PrintRow& r : rows_) {
    if (!IsDiagramRow(r) || (r.check1 == kCheckOff && r.check3 == kCheckOff)) continue;
    // A scale that is not a plain number takes that of the marked row before it, or 100 for the
    // first; 0 becomes 1.
    const int scale = std::max(1, Number(r.scale, previous));
    previous = scale;
    pairs.push_back(r.data);
    pairs.push_back(scale);
  }
  const int n = static_cast<int>(pairs.size() / 2);
  auto* list = static_cast<int*>(farzmalloc(static_cast<DWORD>((2 + pairs.size()) * sizeof(int))));
  // The options have been stored by now, so a failed allocation loses only the list.
  if (!list) return nullptr;
  // The count stands twice in front of the pairs: diagram 4 at 70 and diagram 9 at 100 give 2 2 4
  // 70 9 100. With nothing marked the list is 0 0. The block comes from farzmalloc and passes to
  // the caller.
  list[0] = list[1] = n;
  std::copy(pairs.begin(), pairs.end(), list + 2);
  return list;
}

}  // namespace pm::drawing
