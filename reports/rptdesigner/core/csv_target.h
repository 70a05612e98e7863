#pragma once
// The delimited-text target: one file with one table per report section,
// nested tables flattened into wide rows. A comma writes "<name>.csv" with
// CR LF written explicitly; the other delimiters write "<name>.txt" as text.
#include <memory>

#include "platform/core/collections.h"
#include "reports/rptdesigner/core/gen_target.h"
#include "reports/rptdesigner/core/preferences.h"
#include "rptdesigner_core_export.h"

// The flattened rows of one table of one record set: each line a run of
// finished cells, every cell followed by the delimiter; the cell count is
// -1 until the first record was flattened.
struct CSVRows {
  CArray<CString> lines;
  int nCellCount = -1;
};

class RPTDESIGNER_CORE_API CGenCSVTarget : public CGenTarget {
 public:
  // Copies the export settings of the template's document format.
  CGenCSVTarget(std::unique_ptr<CGenData> data, CJXRRunProgressBase* progress);
  ~CGenCSVTarget() override;

  int Generate() override;
  int Show() override;

  // output folder + "\" + name + ".csv" (comma) or ".txt"
  CString GetOutputPath() const;
  const CJXRExportSettings& GetExportSettings() const { return m_export; }

  // The parts of the writer, open for tests.
  CString Quote(const CString& value) const;
  void AppendHeader(const CQueryNode* table, CJXRRecordSet* set, CString& line) const;
  CSVRows Flatten(const CQueryNode* table, CJXRRecordSet* set) const;
  // The line with its last delimiter made a line end: LF for the text file,
  // CR LF (and no other CR) for the ".csv".
  CString FinishLine(const CString& line, bool binary) const;

 private:
  bool OpenFile(const CString& path);
  bool WriteBytes(const CString& bytes);
  bool CloseFiles();
  // 1 when every section was written, 0 after a cancel or a failed write.
  int WriteSections();
  bool IsBinary() const { return m_export.m_nDelimiterKind == 0; }

  HANDLE m_hBinary = nullptr;
  CJXRExportSettings m_export;
};
