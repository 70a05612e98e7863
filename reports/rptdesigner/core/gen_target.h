#pragma once
// The output target of a report run and the operations its generators
// share. A target owns the run data, writes the report files into the
// template's output folder (Generate) and opens the main file (Show).
#include <functional>
#include <memory>

#include "platform/core/collections.h"
#include "platform/core/text_stream.h"
#include "platform/core/wintypes.h"
#include "reports/rptdesigner/core/jxr_interface.h"
#include "reports/rptdesigner/core/query_info.h"
#include "reports/rptdesigner/core/run_data.h"
#include "reports/rptdesigner/core/run_dialogs.h"
#include "rptdesigner_core_export.h"

// Output types of a template.
inline constexpr int JXR_OUTPUT_HTML = 1;
inline constexpr int JXR_OUTPUT_RTF = 2;
inline constexpr int JXR_OUTPUT_TEXT = 3;

namespace pm::rptdesigner {
inline constexpr const char* kCannotCreateDirectory = "Cannot Create Directory ";
inline constexpr const char* kCannotOpenForReader =
    "Cannot open file %s for writing! It might be already loaded in the %s reader!";
inline constexpr const char* kGeneratingSection = "Generating section: ";
inline constexpr const char* kCannotRunTextReader =
    "Cannot run the TEXT reader (MS Excel,Notepad, etc)!";
inline constexpr const char* kGettingData = "Getting data for section: ";
inline constexpr const char* kPictureNotGenerated =
    "Picture not generated! It's very likely that the intended diagram is too big. Solutions: "
    "break it into smaller Subject Areas or use a lower zoom level.  ";
inline constexpr const char* kRuntimeError =
    "JXR Runtime Error! Problems with the client application. Please report it as a problem to "
    "Tevro/Ardel's support team.";
// Makes the output folder (one level) when it does not exist; FALSE after
// "Cannot Create Directory " + folder when that fails.
RPTDESIGNER_CORE_API BOOL MakeOutputFolder(const CString& folder);
// folder + separator + name, with the separator the folder uses ('/' when
// it has none).
RPTDESIGNER_CORE_API CString JoinPath(const CString& folder, const CString& name);
// Opens a written file with the desktop's handler; FALSE when that fails.
RPTDESIGNER_CORE_API BOOL OpenDocument(const CString& path);
// printf-style formatting of the designer's messages (%s and %d only).
RPTDESIGNER_CORE_API CString FormatMessageText(const char* format, const CString& a,
                                               const CString& b = CString());
// The first column of the set (of the record, of its first columns) whose
// id equals the id; -1 when none does or the id is null.
RPTDESIGNER_CORE_API int FindColumn(CJXRRecordSet* set, const ID_OBJECT* id);
RPTDESIGNER_CORE_API int FindColumn(CJXRRecord* record, int columns, const ID_OBJECT* id);
// The name of a query node's table or column format; empty without one.
RPTDESIGNER_CORE_API CString FormatName(const CQueryNode* node);

// Writes a bitmap of the designer's resources as a JPEG file through the
// window part (DesignerWindows()); false when it could not, or without it.
RPTDESIGNER_CORE_API bool WriteImage(UINT bitmap, const CString& path);
}  // namespace pm::rptdesigner

class RPTDESIGNER_CORE_API CGenTarget {
 public:
  CGenTarget() = default;
  // Takes over the run data; the progress dialog stays the run's.
  CGenTarget(std::unique_ptr<CGenData> data, CJXRRunProgressBase* progress);
  virtual ~CGenTarget();
  CGenTarget(const CGenTarget&) = delete;
  CGenTarget& operator=(const CGenTarget&) = delete;

  // Nonzero when the files were written; every failure has been shown.
  virtual int Generate() = 0;
  // Opens the main file for the user; nonzero on success.
  virtual int Show() = 0;

  static void ExpandMacros(CString& text);
  static void ReplaceChar(CString& text, char from, char to);
  static BOOL IsBlank(const CString& text);
  // The cells one row of the hierarchical layout needs for the set (the
  // first record's nested sets decide; this restarts the set).
  static int GetHierarchyWidth(CJXRRecordSet* set);
  // The column whose value names a record of the set, or -1.
  static int FindNameColumn(const CQueryNode* node, CJXRRecordSet* set);

  CGenData* GetData() const { return m_pData.get(); }
  // What the generator writes goes to the string instead of its file
  // while one is set (tests).
  void CaptureOutput(CString* sink) { m_pCapture = sink; }

 protected:
  // Shows the progress text and pumps; false when the user cancelled.
  bool StepProgress(const CString& text);
  // Writes to the capture or the output file; a failed write sticks in
  // m_bWriteFailed and nothing more is written.
  void Put(const CString& text);

  std::unique_ptr<CGenData> m_pData;
  std::unique_ptr<pm::platform::TextStream> m_pOutput;
  CJXRRunProgressBase* m_pProgress = nullptr;
  CString* m_pCapture = nullptr;
  bool m_bWriteFailed = false;
};

namespace pm::rptdesigner {
// Makers of the targets of the HTML and RTF output types; the designer's
// own generators are in place from the start (tests put others in). The
// delimited text target is always the core's own.
using TargetMaker =
    std::function<std::unique_ptr<CGenTarget>(std::unique_ptr<CGenData>, CJXRRunProgressBase*)>;
// Answers the maker it replaces.
RPTDESIGNER_CORE_API TargetMaker SetTargetMaker(int outputType, TargetMaker maker);
// The target of the output type with the data; null (the data left with
// the caller) for a type without a target.
RPTDESIGNER_CORE_API std::unique_ptr<CGenTarget> MakeTarget(int outputType,
                                                            std::unique_ptr<CGenData>& data,
                                                            CJXRRunProgressBase* progress);
}  // namespace pm::rptdesigner
