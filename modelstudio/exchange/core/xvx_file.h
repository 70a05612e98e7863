#pragma once
// The exchange file with the data-modelling product (".xvx"): the model's
// entities, attributes and data usage go out under the header word "XVtoTV"
// and come back answered under "TVtoXV" (or "AOtoXV" from the second
// partner) with the partner's ids filled in. Two layouts: version 69 (the
// newer one) and 59 (the older one); the writer writes either, the reader
// reads both.
//
// The writer writes into the file with the first letter of the extension
// replaced by "T" and moves it over the target; the model's link to the file
// (xvxpath) is set only once the file is in place. The reader reads the
// whole file into memory and checks every count against the bytes left
// before it uses it.
#include "platform/core/guid.h"
#include "procdata/core/model.h"
#include "uiresources/string_ids.h"

// While 1, read_xvx_file does not report a file that has not been answered
// yet (the export's re-read of the linked file).
extern int g_xvx_quiet;

// Byte-wise comparison of two 16-byte GUIDs: 1 or 0.
int guid_differs(const GUID* a, const GUID* b);
int guid_equals(const GUID* a, const GUID* b);

// Writes the exchange file of the model to path: older 0 the newer layout,
// 1 the older one. Failures are reported to the user.
void write_xvx_file(sModel* model, const char* path, int older);

// Takes the partner's ids from an answered exchange file. 0 when the name is
// wrong, the file cannot be opened or cannot be processed; 1 when the ids
// were taken over, and when the file was refused for its header word or
// version (the user has been told). A successful read of the model's linked
// file removes the link; any other outcome keeps it.
int read_xvx_file(sModel* model, const char* path);

// Before a dictionary of entities or attributes is edited: reads the
// model's linked file; when the link remains, asks 10189 whether to sever
// it. 0 when the user declines, else 1 (the link is gone).
int check_exchange_link(sModel* model);

namespace pm::exchange {

inline constexpr pm::uiresources::StringId kMsgSeverXvxLink =
    pm::uiresources::kStrEntryDictionarySeverModels;

// Message numbers of the exchange file.
inline constexpr pm::uiresources::StringId kMsgXvxNotXvx =
    pm::uiresources::kStrXVXFileImportAborted;
inline constexpr pm::uiresources::StringId kMsgXvxCannotOpen =
    pm::uiresources::kStrUnableOpenFileImport;
inline constexpr pm::uiresources::StringId kMsgXvxBadFormat =
    pm::uiresources::kStrCorrectXVXFormatFile;
inline constexpr pm::uiresources::StringId kMsgXvxUnanswered =
    pm::uiresources::kStrDataYetBeenUpdated;
inline constexpr pm::uiresources::StringId kMsgXvxNewer =
    pm::uiresources::kStrCannotImportFromBecauseBeenSavedNewer;
inline constexpr pm::uiresources::StringId kMsgXvxOlder =
    pm::uiresources::kStrCannotImportFromBecauseBeenSavedOlder;
inline constexpr pm::uiresources::StringId kMsgXvxDone =
    pm::uiresources::kStrImportCompletedTevroIDs;
inline constexpr pm::uiresources::StringId kMsgXvxCannotProcess =
    pm::uiresources::kStrErrorWhileLoadingFileCannotProcessTevroDataFile;
inline constexpr pm::uiresources::StringId kMsgXvxChanged =
    pm::uiresources::kStrEntitiesAttributesChangedSince;
inline constexpr pm::uiresources::StringId kMsgXvxCannotCreate =
    pm::uiresources::kStrUnableOpenFileExport;
inline constexpr pm::uiresources::StringId kMsgXvxWriteFailed =
    pm::uiresources::kStrUnableExportTevroVia;

// Bit of sModel::mflags: the model was exported in the newer layout.
inline constexpr DWORD kModelNewerXvxExport = 0x200;

// What the exchange file asks of the window part (the data usage check it
// runs before writing is the reports' pm::modelfiles::DataUsageCheck). The
// window part hands its host over at start-up; until then NoXvxTargetChoice
// answers.
class XvxHost {
 public:
  virtual ~XvxHost() = default;
  // XVXTargetDlg on the model: the index of the chosen source data model,
  // -1 when nothing was chosen.
  virtual int chooseTarget(sModel* model) = 0;
};

// Nothing is chosen: the file carries no data model.
class NoXvxTargetChoice : public XvxHost {
 public:
  int chooseTarget(sModel*) override { return -1; }
};

// The host is not owned; null puts NoXvxTargetChoice back.
void SetXvxHost(XvxHost* host);
XvxHost& CurrentXvxHost();

// Tests: the host and g_xvx_quiet back to their defaults.
void ResetXvx();

}  // namespace pm::exchange
