#pragma once
// The merge's last stage: the source's arrow data associations, CRUD and
// IRUN rows brought into the target in its numbering; when a sub model
// split off under merge control comes back into its master, the
// associations it added, restored and dropped, the drops applied to the
// master and listed in the Data Association Change Report.
#include "modelstudio/modelfiles/core/model_merge.h"

namespace pm::modelfiles {

// What the report shows and deletes through other subsystems; the reports'
// window part implements it and hands it over at start-up. Until then
// DataUsageReportDefaults answers.
class DataUsageReportHost {
 public:
  virtual ~DataUsageReportHost() = default;
  // del_arrow_assoc (model, row).
  virtual void delArrowAssoc(sModel* model, int row) = 0;
  // show_report_preview with the report's title, extra text, extension,
  // filter and prompt.
  virtual void showReportPreview(const char* text, const char* title, const char* extra,
                                 const char* extension, const char* filter, const char* prompt) = 0;
  // append_attribute_display_name (model, attribute): the attribute's
  // display name appended to the print text.
  virtual void appendAttributeDisplayName(sModel* model, int attribute) = 0;
};
// Without the reports: the row goes by delete_association_row, the error
// report dialog shows the text, an attribute shows its base name alone.
class DataUsageReportDefaults : public DataUsageReportHost {
 public:
  void delArrowAssoc(sModel* model, int row) override;
  void showReportPreview(const char* text, const char* title, const char* extra,
                         const char* extension, const char* filter, const char* prompt) override;
  void appendAttributeDisplayName(sModel* model, int attribute) override;
};
// The host is not owned; null puts DataUsageReportDefaults back.
void SetDataUsageReportHost(DataUsageReportHost* host);
DataUsageReportHost& CurrentDataUsageReportHost();

// The stage (the engine runs it when data usage is merged and the source
// has entities in use).
void merge_data_usage(sModel* target, sModel* source, MergeMaps& maps, ZQIDHashMap& ids);

// Writes one association row of the model into the report, under the part
// the section argument names (0 added, 1 deleted, 2 restored); row -3 with
// the section argument 4 only remembers the model as the sub model the
// header names.
void report_assoc_change(sModel* model, int row, int section);
// Shows the report when anything was written, then releases its text.
void show_assoc_change_report();

// Deletes an association row: a first-association flag passes to another
// row of the arrow and entity (one without attribute first); the row is
// freed with its flags and repository id, and the count shrinks.
void delete_association_row(sModel* model, int row);

// Tests: the report state forgotten.
void ResetAssocChangeReport();

}  // namespace pm::modelfiles
