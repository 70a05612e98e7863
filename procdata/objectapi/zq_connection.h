#pragma once
// The entry point of the model object interface: opens, creates, saves,
// refreshes and closes models as API object trees, in the client's own
// process (NoApp) or inside the running main program (InApp), and gives the
// status texts and the developer dumps.
#include <cstdio>
#include <string>
#include <unordered_set>

#include "base/basicutil/status_strings.h"
#include "procdata/objectapi/meta_model.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_tree.h"

class PROCDATA_API ZQAPIConnection {
 public:
  ZQAPIConnection();
  ZQAPIConnection(const ZQAPIConnection&) = delete;
  ZQAPIConnection& operator=(const ZQAPIConnection&) = delete;
  virtual ~ZQAPIConnection();
  // The 39 class ids the interface offers.
  virtual const ZQClassId* GetValidObjectTypes();
  virtual LONG GetValidObjectCount();

  // Starts the library when the main program does not run, builds the meta
  // model and the working new-model defaults; 1.
  int ZQMemoryInit();
  void ZQMemoryExit();

  sModel* GetModelListHead();
  sModel* GetModelListNext(sModel* model);
  CMetaModel* GetMetaModel() { return m_pMetaModel; }
  ZQObjectTypeMap* GetClassMap() { return m_pClassMap; }
  XVStatusString* GetStatusString() { return &m_status; }

  // Without the main program.
  ZQModel* OpenZQModelNoApp(const char* path);
  // A new model with its context diagram and one activity box; null for a
  // kind other than 0, 1 or 2 (nothing is made then).
  ZQModel* OpenNewZQModelNoApp(BYTE kind, const char* name);
  ZQModel* OpenNewEmptyZQModelNoApp(BYTE kind, const char* name);
  int SaveZQModelNoApp(ZQModel* zqModel, const char* path);
  void CloseZQModelNoApp(ZQModel* zqModel);

  // Inside the main program, through the frame's commands.
  ZQModel* OpenZQModelInApp(const char* path);
  ZQModel* OpenZQModelInAppViaDlg();
  ZQModel* OpenZQModelInAppViaQuillonDlg();
  ZQModel* OpenNewZQModelInApp(BYTE kind, const char* name);
  ZQModel* OpenNewEmptyZQModelInApp(BYTE kind, const char* name);
  ZQModel* OpenZQModelFromCurrentInApp();
  ZQModel* OpenZQModelModelInApp(sModel* model);
  // 1 when, after the frame's save command, the model is no longer marked
  // changed; else 0.
  int SaveZQModelInAppViaDlg(ZQModel* zqModel);
  void CloseZQModelInApp(ZQModel* zqModel);
  void CloseNewEmptyZQModelInApp(ZQModel* zqModel);

  ZQModel* RefreshZQModel(ZQModel* zqModel);
  // A model read from a file that cannot be written gets a new identifier.
  void ReadOnlyMdlGuidUpdate(sModel* model);
  // Offers to save a writable model file whose objects were given new ids.
  void CheckOIDUpdates(ZQModel* zqModel, sModel* model);

  // Status texts of the registered status texts object.
  char* GetWorkingStatusString() const;
  char* GetDraftStatusString() const;
  char* GetRecommendedStatusString() const;
  char* GetPublicationStatusString() const;
  char* GetUnknownStatusString() const;
  int GetWorkingStatusLength() const;
  int GetDraftStatusLength() const;
  int GetRecommendedStatusLength() const;
  int GetPublicationStatusLength() const;
  int GetUnknownStatusLength() const;
  char* GetStatusFromId(int id) const;
  int GetStatusEditCode(const char* status) const;
  int ClassifyStatusPointer(const char* status, LONG& index) const;
  char* ResolveStatus(char* status) const;
  void FreeStatus(char* status) const;

  // Developer dumps into the dump folder.
  void APIDump(ZQModel* zqModel);
  int APIDumpObject(std::FILE* file, ZQBase* object, int depth);
  void APIDumpMetaData();
  int APIDumpMetaDataObj(std::FILE* file, ZQClassId classId, int depth, int withProperties);
  void DumpMetaObjects();
  int APIDumpMetaObject(std::FILE* file, CObjectType* type, int depth, int withDetails);

 private:
  ZQModel* Wrap(sModel* model, bool guidUpdate, bool oidCheck);
  ZQModel* NewModelNoApp(BYTE kind, const char* name, int empty);
  void CloseInApp(ZQModel* zqModel);

  // Remembers a model this connection opened or made in the main program.
  ZQModel* Opened(ZQModel* zqModel);

  ZQObjectTypeMap* m_pClassMap = nullptr;
  XVStatusString m_status;
  CMetaModel* m_pMetaModel = nullptr;
  // The models this connection opened or made in the main program: only
  // their windows go when they are closed. The models that were open
  // before are the user's, and keep theirs.
  std::unordered_set<const sModel*> m_opened;
};

// The expandable warning of CheckOIDUpdates inside the main program: shows
// the text with its details and answers IDOK for Yes. Filled by the dialog
// library at start-up; null shows a message box instead.
using ZQOidUpdateDialog = int (*)(const char* text, const char* details);
PROCDATA_API void ZQSetOidUpdateDialog(ZQOidUpdateDialog dialog);

// The folder the dumps are written to: the setting "DiagnosticDumpPath",
// else the user's temporary folder.
PROCDATA_API std::string ZQDumpFolder();

// Runs every dump against the main program's current model.
extern "C" PROCDATA_API void APITest();
