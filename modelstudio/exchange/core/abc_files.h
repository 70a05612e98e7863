#pragma once
// The activity-based-costing tool's tab-separated files: the structure file
// written by Export Node Tree and read by Import Node Tree, and the actual
// cost file read by Import Costs; the line splitter and the text file
// helpers that the dictionary text files share.
//
// Files are read whole, so a line is never cut at a buffer's length, and
// written to a temporary file first that replaces the target only when
// every line was written.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "uiresources/string_ids.h"

namespace pm::exchange {

// What the costing exchange asks of the window part, which hands its host
// over at start-up; until then NoCostWindows answers.
class AbcHost {
 public:
  virtual ~AbcHost() = default;
  // abc_save_file_dialog (parent, model, title string, filter string): the
  // chosen path, empty for Cancel.
  virtual std::string saveFile(HWND parent, sModel* model, pm::uiresources::StringId title,
                               pm::uiresources::StringId filter) = 0;
  // abc_open_file_dialog (parent, title string, 0 or less none).
  virtual std::string openFile(HWND parent, pm::uiresources::StringId title) = 0;
  // Whether decomposition windows can be opened; without them the structure
  // import builds no decompositions.
  virtual bool opensDecompositions() = 0;
  // The decomposition window of open_new_decomposition, made from the
  // new-diagram state it set; answers the diagram made (-1 none).
  virtual int openDecompositionWindow(sModel* model) = 0;
  // Activates the diagram's window, opening it when it has none
  // (open_dgr_window).
  virtual void activateDiagram(sModel* model, int dgrid) = 0;
  // Repaints the current diagram window.
  virtual void repaint() = 0;
};

// No windows: every file dialog is cancelled, no decomposition is opened,
// nothing is activated or repainted.
class NoCostWindows : public AbcHost {
 public:
  std::string saveFile(HWND, sModel*, pm::uiresources::StringId,
                       pm::uiresources::StringId) override {
    return {};
  }
  std::string openFile(HWND, pm::uiresources::StringId) override { return {}; }
  bool opensDecompositions() override { return false; }
  int openDecompositionWindow(sModel*) override { return -1; }
  void activateDiagram(sModel*, int) override {}
  void repaint() override {}
};

// The host is not owned; null puts NoCostWindows back.
void SetAbcHost(AbcHost* host);
AbcHost& CurrentAbcHost();

// Cuts a line in place into at most six fields (all first null): trailing
// CR and LF go, blanks before a field and after it are skipped. An empty
// field stops the line in mode 0 and counts as null in mode 1. Answers the
// number of fields counted (those beyond six too).
int split_fields(int mode, char* line, char* fields[6]);

// Writes a structure file of the start page's activity and everything below
// it. Answers 0 when written (or with no current model), else 1.
int export_abc_structure(HWND parent, int replace, int option, int topLevel, int startPage);
// Reads a structure file into gp_cm below the activity of box `box` of the
// current diagram (g_cww).
void import_abc_structure(HWND parent, int box);
// Reads a cost file into the current window's model (gp_cm without one).
void import_abc_costs(HWND parent, int udf, int replace, int newActivities, int allCosts);

// The activity of an activity or centre line of the cost file: found by its
// ABC Ref. ID, else by name, else made (option 1 and 2); -1 with option 0.
int find_or_add_abc_activity(HWND parent, sModel* model, const char* id, const char* name,
                             int option, int udf);
// Fills the new-diagram state for box `box` of the current diagram with
// `boxes` boxes and opens its decomposition window; the diagram made or -1.
int open_new_decomposition(int box, int boxes);

// The ABC Ref. ID UDP of the model, -1 none.
int find_abc_udf(sModel* model);
// The activity's ABC Ref. ID (the stored text), null for none.
const char* abc_ref_id(sModel* model, int activity, int udf);

namespace detail {
// The whole file split into lines without their line ends; false when it
// cannot be opened.
bool ReadTextLines(const char* path, std::vector<std::string>& lines);
// Writes the parts into a temporary file beside the target and moves it
// over the target. Answers 0 when written, 1 when the file could not be
// created, 2 when a part of `headerParts` failed, 3 when a later part
// failed (the index of the part in `failedPart`).
int WriteTextParts(const std::string& path, const std::vector<std::string>& parts,
                   std::size_t headerParts, std::size_t* failedPart);
// The text without its carriage returns.
std::string WithoutCr(const char* text);
// The amount of a cost line: the whole field a finite number of at least 0,
// in the user's number format or as a plain decimal number.
bool ReadCostAmount(const char* field, double* amount);
}  // namespace detail

}  // namespace pm::exchange
