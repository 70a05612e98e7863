#pragma once
// Report and view definitions: what the browser knows about one runnable
// report (a row of the repository's named queries, a served report, a
// host's report) and about a saved view of a report. All live in one
// process-wide list in creation order until the browser is reset.
#include <string>
#include <vector>

#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/shell/core/browser_types.h"

namespace pm::reportnav {

class CReportDef {
 public:
  // From a row of the definition table; path may be null.
  CReportDef(const char* path, HRTMROW row);
  // Without a row (host and served reports).
  CReportDef(const char* path, const char* title, const char* text, const char* description);
  virtual ~CReportDef();
  CReportDef(const CReportDef&) = delete;
  CReportDef& operator=(const CReportDef&) = delete;

  virtual CReportDef* GetBaseDef() { return this; }
  virtual std::string GetName() const { return std::string(); }
  virtual HRTM GetViewTable() const { return 0; }
  // A report shows message 6121 and keeps nothing.
  virtual void SetViewTable(HRTM table);
  virtual BOOL IsView() const { return FALSE; }
  virtual const char* GetParameterList() const { return nullptr; }
  virtual const char* GetAuthor() const;
  virtual int CreateBrowseNodes();
  virtual std::string GetDescription() const;
  virtual void SetDescription(const char* text);

  std::string GetTitle() const;
  void SetTitle(const std::string& title) { title_ = title; }
  std::string GetRowName() const;
  std::string GetText() const;
  void SetText(const std::string& text) { text_ = text; }
  BOOL IsSystem() const;
  int GetCategoryCount() const;
  BOOL GetCategory(int index, std::string& out) const;
  BOOL HasParameter(const char* name) const;
  BOOL GetParameter(int index, std::string& out) const;
  BOOL AcceptsNoRows() const;
  // Runs the report (session 0: the browser's); the caller owns the table.
  HRTM Execute(LONG_PTR session);
  // Applies an edit through a stored procedure; nonzero on success.
  int CallServer(const char* procedure, HRTM arguments);
  int IndexOf() const;

  const std::string& Path() const { return path_; }
  void SetPath(const std::string& path) { path_ = path; }
  const std::vector<std::string>& Parameters() const { return parameters_; }
  HRTMROW Row() const { return row_; }
  void SetRow(HRTMROW row) { row_ = row; }
  void* OwnerServer() const { return ownerServer_; }
  void SetOwnerServer(void* server) { ownerServer_ = server; }
  BOOL IsEditable() const { return editable_; }
  void SetEditable(BOOL on) { editable_ = on; }
  void SetSystem(BOOL on) { system_ = on; }
  // Marked system by its category, or a system query of the repository.
  BOOL IsSystemDefinition() const { return system_ || IsSystem(); }
  BOOL NodesCreated() const { return nodesCreated_; }
  void SetNodesCreated(BOOL on) { nodesCreated_ = on; }
  LONG& References() { return references_; }

 protected:
  void ParseParameters();
  // A text cell of the definition row; null without a row, a column or a value.
  const char* RowText(const char* column) const;

  void* ownerServer_ = nullptr;
  std::vector<std::string> parameters_;
  std::string path_;
  std::string title_;
  std::string text_;
  std::string description_;
  HRTMROW row_ = 0;
  LONG references_ = 0;
  BOOL editable_ = FALSE;
  BOOL system_ = FALSE;
  BOOL nodesCreated_ = FALSE;
};

class CViewDef : public CReportDef {
 public:
  // Takes over the view table.
  CViewDef(CReportDef* base, HRTM viewTable);
  ~CViewDef() override;

  CReportDef* GetBaseDef() override { return base_; }
  std::string GetName() const override;
  HRTM GetViewTable() const override { return view_; }
  void SetViewTable(HRTM table) override;
  BOOL IsView() const override { return TRUE; }
  const char* GetParameterList() const override;
  const char* GetAuthor() const override;
  int CreateBrowseNodes() override;
  std::string GetDescription() const override;
  void SetDescription(const char* text) override;

  void SetBase(CReportDef* base);
  BOOL GetBaseReportPath(std::string& out) const;

 private:
  const char* ViewText(const char* column) const;

  CReportDef* base_ = nullptr;
  HRTM view_ = 0;
};

// The definitions in creation order.
const std::vector<CReportDef*>& ReportDefs();
// Deletes every definition.
void DeleteAllReportDefs();
// The first definition with exactly that path (case counts), or null.
CReportDef* FindReportDefByPath(const char* path);
// The first report (not view) whose row name is the view's "Base Query".
CReportDef* FindViewBase(HRTM viewTable);

// Makes the definitions of the session when there are none (named queries,
// then the saved views of the views file) and places the nodes of every
// definition that has none yet.
void LoadReportDefs(LONG_PTR session);

// The saved views file: every view's table, one after the other. Written
// to a new file that replaces the old one only when complete; answers
// whether it was written (a failure logs a silent message).
bool WriteViewsFile(const std::string& path);
// The tables one after the other into a temporary file beside path, synced
// and renamed over it, so a failed write leaves the old file whole; a
// failure logs a silent message naming `what` ("saved views").
bool WriteTablesFile(const std::string& path, const std::vector<HRTM>& tables, const char* what);
// The tables of the file in order (read until it ends or a table fails).
std::vector<HRTM> ReadViewsFile(const std::string& path);

}  // namespace pm::reportnav
