#pragma once
// The diagram print dialog without its window: the rows of its tree (groups
// of diagrams by kind, standard diagrams nested by decomposition), their
// check states and numbers, the recomputation of scales and page counts
// from the printer's metrics, the clicks and edits of the cells, and the
// diagram selection list and options it hands back on OK. The window part
// shows these rows and forwards the user's actions.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"

namespace pm::drawing {

// Check states of columns 1 ("Print at scale") and 3 ("Print to fit").
inline constexpr int kCheckOff = 0, kCheckOn = 1, kCheckSome = 2, kCheckAll = 3;

struct PrintRow {
  int level = 0;
  int data = 0;  // negative: a group number; else the diagram index
  std::string text;
  int check1 = kCheckOff, check3 = kCheckOff;
  std::string scale, across, down;  // columns 2, 4 and 5
  bool expanded = true;
  bool selected = false;
};

// The options of the dialog's check boxes and job buttons.
struct PrintOptions {
  BOOL colours = 0, leaf = 1, sheet = 0, header = 1, footer = 1, parents = 0, reports = 0, udp = 1;
  int job = 0;  // 0 single, 1 per diagram, 2 per printer page
};

// Printable size in dots and dots per inch; zeros without a printer.
struct PrinterMetrics {
  long width = 0, height = 0, dpi_x = 0, dpi_y = 0;
};

class PrintDgrsRows {
 public:
  // Reads the options from the application object, "prborder" and
  // g_prjobmode; the model and current diagram from g_cww.
  explicit PrintDgrsRows(int mode);

  int Mode() const { return mode_; }
  int Columns() const { return mode_ == 1 ? 3 : 6; }
  sModel* Model() const { return model_; }
  PrintOptions& Options() { return options_; }
  void SetMetrics(const PrinterMetrics& m) { metrics_ = m; }
  const PrinterMetrics& Metrics() const { return metrics_; }

  // Fills the rows (groups, diagrams, their numbers, the current row chosen
  // and selected) and sets the group summaries.
  void Fill();
  const std::vector<PrintRow>& Rows() const { return rows_; }
  std::vector<PrintRow>& Rows() { return rows_; }
  int CurrentRow() const { return current_row_; }
  // Rows below a row (all levels deeper until the next row of its level).
  std::vector<int> RowsBelow(int row) const;

  // Source 1 or 2: from the scale; 3: from both page counts; 4: from the
  // pages across; 5: from the pages down. Group rows and source 0 do nothing.
  void Recompute(int row, int source);
  void RecomputeAll();
  void SetCheck(int row, int column, int state);
  void GroupSummaries();
  // A click on a check column (1 or 3) of a row.
  void ClickCheck(int row, int column);
  // Commits an edit of column 2, 4 or 5; false for an empty text (the edit
  // stays open).
  bool CommitEdit(int row, int column, const std::string& text);
  // The row a Tab (direction 1) or Shift+Tab (-1) moves the edit to.
  int NextRow(int row, int direction) const;
  // The remembered selection (diagram rows only).
  void SetSelection(const std::vector<int>& rows);
  const std::vector<int>& Selection() const { return selection_; }

  // OK: stores the options (application object, "prborder", in mode 0 also
  // the include options and g_prjobmode) and answers the selection list
  // (count, count, then pairs of diagram index and scale) from farzmalloc.
  int* Accept();

 private:
  int Number(const std::string& text, int fallback) const;
  void AddDiagram(int index, int level, std::vector<char>& seen);

  int mode_;
  sModel* model_ = nullptr;
  int current_diagram_ = -1;
  int current_row_ = -1;
  PrintOptions options_;
  PrinterMetrics metrics_;
  std::vector<PrintRow> rows_;
  std::vector<int> selection_;
};

}  // namespace pm::drawing
