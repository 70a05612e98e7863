#pragma once
// Result nodes: an executed result (output node), a result kept in the
// output archive (archived result) and an imported result-set file (import
// node), with the result-set record they share and the archive file.
#include <string>

#include "reports/reportnav/folders/core/browse_node.h"

namespace pm::reportnav {

// Context-menu commands of result nodes.
inline constexpr UINT kStrShowOptions = 6094;
inline constexpr UINT kStrPrintResult = 6098;
inline constexpr UINT kStrExportResult = 6329;
inline constexpr UINT kStrPreviewResult = 6175;
inline constexpr UINT kStrArchiveOpenError = 6017;
inline constexpr UINT kStrArchiveWriteError = 6018;
inline constexpr UINT kStrArchiveReadError = 6019;

// Caption flags of output nodes and archived results.
inline constexpr WORD kOutputCaption = 74;
inline constexpr WORD kArchivedCaption = 78;

// The result-set tables and their columns.
inline constexpr const char* kResultSetExportTable = "Browser Result Set Export";
inline constexpr const char* kArchiveTable = "Browser Output Archive";
inline constexpr const char* kColReportId = "ReportId";
inline constexpr const char* kColQueryName = "Query Name";
inline constexpr const char* kColViewName = "View Name";
inline constexpr const char* kColNodePath = "Archive Node Path";
inline constexpr const char* kColOutput = "Output Rtm";
inline constexpr const char* kColView = "View Rtm";
inline constexpr const char* kColParameters = "Parameter Rtm";
inline constexpr const char* kColQueryText = "Query Text";
inline constexpr const char* kColDescription = "Query Description";
inline constexpr const char* kColTitle = "Report Title";
inline constexpr const char* kColTime = "Execution Time";
// Added to the archive: the id that the folder script's archive operation
// names, so that a renamed or moved folder above the result keeps it.
inline constexpr const char* kColArchiveId = "Archive Id";

class COutputBrowseNode : public CBrowseNode {
 public:
  explicit COutputBrowseNode(report::CReport* result);
  ~COutputBrowseNode() override;

  CBrowseNode* Clone() override { return nullptr; }
  int OnDoubleClick(int row, UINT keys, int x, int y) override;
  bool BuildContextMenu(std::vector<NodeMenuItem>& menu) override;
  int OnDragDrop(DropOffer&, const DragItem&) override { return 0; }
  int CreateDragObject(DragItem& out) override;
  bool CanCopy() override { return false; }
  bool CanMove() override { return true; }
  UINT GetBitmap() override { return kBmpOutput; }
  UINT GetOpenBitmap() override { return kBmpOutput; }
  bool CanRename() override { return true; }
  std::string GetName() override;
  void SetName(const std::string& name) override;
  WORD GetSortGroup() override { return kGroupOutput; }
  report::CReport* GetReport() override { return result_; }
  void* GetPrintJob() override { return printJob_; }
  int SetPrintJob(void* job) override;
  void ReleasePrintJob() override;
  HRTM GetResultTable() override;
  int WriteArchiveRecord(HRTM& table) override;
  int ShowOptions() override;
  bool CanShowOptions() override { return true; }
  bool CanPrint() override { return true; }
  int Print() override;
  int PrintPreview() override;
  bool IsOutputNode() override { return true; }
  int Remove() override;
  bool CanDelete() override { return true; }

  static HRTM CreateResultSetTable(const char* name = kResultSetExportTable);
  // Turns the node into an archived result under the folder; answers it.
  CBrowseNode* ArchiveTo(CBrowseNode* folder);
  // The report server of the result's definition, or none.
  void* GetReportServer();
  // The node and its result forget each other; answers the result.
  report::CReport* TakeResult();
  void SetResult(report::CReport* result);

 protected:
  // The caption flags of the node's name.
  virtual WORD CaptionFlags() const { return kOutputCaption; }

  report::CReport* result_ = nullptr;
  void* printJob_ = nullptr;
};

class COutputArchiveBrowseNode : public COutputBrowseNode {
 public:
  COutputArchiveBrowseNode(report::CReport* result, HRTMROW archiveRow, LONG archiveId);

  bool HasChildren() override { return false; }
  int OnDoubleClick(int row, UINT keys, int x, int y) override;
  int CreateDragObject(DragItem& out) override;
  UINT GetBitmap() override { return kBmpArchived; }
  UINT GetOpenBitmap() override { return kBmpArchived; }
  WORD GetSortGroup() override { return kGroupArchived; }
  int Remove() override;

  // Writes the archived results of the tree to the file (when there is one).
  static void SaveArchive(const std::string& path);
  void WriteArchiveRow(HRTM& table);
  int LoadReport();
  LONG ArchiveId() const { return archiveId_; }

 protected:
  WORD CaptionFlags() const override { return kArchivedCaption; }

 private:
  HRTMROW row_ = 0;
  LONG archiveId_ = -1;
};

class CImportBrowseNode : public CBrowseNode {
 public:
  // Takes over the result-set table.
  CImportBrowseNode(const std::string& path, HRTM table);
  ~CImportBrowseNode() override;

  int Populate() override;
  UINT GetBitmap() override { return kBmpImport; }
  UINT GetOpenBitmap() override { return kBmpImport; }
  const std::string& FilePath() const { return file_; }

 private:
  std::string file_;
  HRTM table_ = 0;
};

// The archive read at start: false (message 6019, the file kept as
// ".ebo.bad") when it exists but cannot be read or lacks a needed column.
bool ReadOutputArchive(const std::string& path);
HRTM OutputArchiveTable();
void DeleteOutputArchiveTable();
// The archive row of a keep-output operation: by its archive id when the
// archive has ids and the id is set, else by its path; 0 when none or its
// result is gone.
HRTMROW FindArchiveRow(const std::string& path, LONG archiveId);
// Builds the archived result of the row under the parent (name order) and
// rebuilds its result; answers it.
COutputArchiveBrowseNode* PlaceArchivedResult(HRTMROW row, CBrowseNode* parent);

// The frame's start-up of the folder tree: the system folders, the
// definitions with their nodes, the archive when none is held, and the
// folder script read and replayed.
void BuildFolderTree();
// Installs the folder tree's side of the shell's and the results' part calls.
void InstallFolderParts();

}  // namespace pm::reportnav
