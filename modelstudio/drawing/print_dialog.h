#pragma once
// The diagram print dialog "Print" on template 493: the printer (installed
// printers and a PDF file, Properties, copies, collate, print to file), the
// tree of diagrams with their scales and page counts (the rows of
// PrintDgrsRows), the print options, the job mode and "Fields...", which
// runs the diagram report's dialog 476 while diagram reports are included.
// In the report modes it chooses the diagrams and scales of report pictures.
#include <QDialog>
#include <memory>

#include "modelstudio/drawing/core/print_dialog_rows.h"
#include "platform/core/wintypes.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace pm::drawing {

class PrintTemplate;

// What "Fields..." runs: the diagram report's field dialog, which the
// program installs; null: the button does nothing.
using ReportFieldsCall = void (*)();
void SetReportFieldsCall(ReportFieldsCall call);

class CPrintDgrs : public QDialog {
 public:
  // list receives the selection list on OK (farzmalloc), null otherwise.
  CPrintDgrs(QWidget* parent, int** list, int mode);
  ~CPrintDgrs() override;
  // "Print to file" ticked (the PDF printer is a printer, not this).
  bool PrintsToFile() const;

  PrintDgrsRows& Rows() { return rows_; }
  QTreeWidget* Tree() const { return tree_; }
  // The printer chosen: its name ("" for a PDF file) and the file of a
  // print to file or of the PDF entry.
  void ChoosePrinter(int index);
  QComboBox* Printers() const { return printers_; }
  QLineEdit* FileEdit() const { return file_; }
  // The cell edit open now, or null.
  QSpinBox* CellEdit() const { return edit_; }
  // Opens the number edit of a cell as a click on it does.
  void EditCell(int row, int column);

  void accept() override;
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Refresh();
  void RefreshPrinter();
  void OnCellClicked(QTreeWidgetItem* item, int column);
  void CommitEdit(int direction);
  void AbandonEdit();
  void ReadOptions();
  int RowOf(QTreeWidgetItem* item) const;

  int** list_;
  int mode_;
  PrintDgrsRows rows_;
  QTreeWidget* tree_ = nullptr;
  std::vector<QTreeWidgetItem*> items_;
  QComboBox* printers_ = nullptr;
  QLabel* orientation_ = nullptr;
  QLineEdit* file_ = nullptr;
  QCheckBox* to_file_ = nullptr;
  QCheckBox* collate_ = nullptr;
  QSpinBox* copies_ = nullptr;
  QCheckBox* checks_[8] = {};
  QRadioButton* jobs_[3] = {};
  QPushButton* fields_ = nullptr;
  std::unique_ptr<PrintTemplate> host_;
  QSpinBox* edit_ = nullptr;
  int edit_row_ = -1, edit_column_ = -1;
  bool landscape_ = false;
};

// Runs the dialog modally: true on OK (the list is set and the diagram
// printer's blocks hold the printer chosen).
// toFile, when given, tells on OK whether "Print to file" was ticked.
bool RunPrintDialog(HWND parent, int** list, int mode, bool* toFile = nullptr);

}  // namespace pm::drawing
