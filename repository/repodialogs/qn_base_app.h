#pragma once
// CQNBaseApp: the repository half of a host program's application object.
// It holds the repository pictures and fonts every repository window
// shares, the repository list and the current repository, the state of a
// long operation, and the host contract: hooks with a default and pure
// operations through which the dialogs ask the host to open, find or show
// a model in its own windows. QNInitInstance / QNExitInstance start and end
// the repository side of the host. There is one application object per
// process; the library reaches it through QNGetBaseApp.
//
// Repository objects are the repository layer's 32-bit handles (0: none).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "repodialogs_export.h"
#include "reportdata/resulttable/resulttable.h"
#include "uikits/uicontrols/kw_baseapp.h"
#include "uikits/uikit/uibitmaps.h"

class CProgressCtrl;
namespace pm::uikit {
class Bitmap;
}
// The bitmap objects of the shared pictures.
using CBitmap = pm::uikit::Bitmap;
struct AppServerInfo;
class CQNAbstractAppCallback;
class CQNApplication;
class CQNFactoryContext;
class CQNObject;
class CWnd;

using TVRRC = int;
// The review result of an update script (the change manager's answer).
using TVRURC = int;

// Kinds of bitmap that Bitmap answers.
enum BitmapType_e { btObjectClass = 1 };

// A parameter of QueryExecute: the name as the query writes it ("%Library_Id"),
// the type (1 number, 2 text), the value and, for numbers, its size in bytes
// (1 unsigned, 2 signed, 4; any other size gives 0).
struct QNQueryParameter {
  const char* name = nullptr;
  int type = 0;
  const void* value = nullptr;
  int size = 0;
};
inline constexpr int kQNParamNumber = 1;
inline constexpr int kQNParamText = 2;

// The optional second interface of a host's application class; the dialogs
// find it with a run-time type test on the application object.
class REPODIALOGS_API CAppCallBack {
 public:
  virtual bool CallBack1() { return false; }
  virtual ~CAppCallBack() = default;
  virtual void CallBack2(void*) {}
  virtual void CallBack3(void*, void*) {}
  // True when the host has that repository model open; the flag is
  // non-zero when the id is the model's master id.
  virtual bool IsModelOpen(long id, int flag) = 0;
  // The access the host has the model of that master id open with: 1
  // read-only, 2 update; 0 when it has none open or cannot tell (its locks
  // then tell: an unlocked model open for update holds the same lock as a
  // read-only one).
  virtual int OpenAccess(long id) {
    (void)id;
    return 0;
  }
};

class REPODIALOGS_API CQNBaseApp : public CKWBaseApp {
 public:
  ~CQNBaseApp() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  // --- The repository side of start-up and shut-down ---
  // Pictures, map tables, the report browser; always 1.
  int QNInitInstance();
  // Drops the query parameters, the current repository and the list, and
  // shuts the layer down when it is connected; 0.
  int QNExitInstance();
  // The four repository fonts, the link colours and the list metrics from
  // the font of `source`; `target` ends with the main window's font.
  void QNSetUpQuillonFonts(CWnd* target, CWnd* source);

  // --- Host contract, in the order of the class's operations ---
  virtual CBitmap* Bitmap(DWORD objectId, BitmapType_e kind);
  // A status text of the repository layer during a long operation: "%n"
  // moves the progress control, anything else goes to the status window. 1.
  virtual int MessageFilter(const char* text);
  // Brings the host's window of an open unit to the front.
  virtual int ActivateOpenUnit(DWORD unitId, DWORD subObjectId, int flag) = 0;
  virtual void BeginExtendedProcess(CWnd* statusWindow, CProgressCtrl* progress);
  virtual void EndExtendedProcess();
  virtual void BeginLoggedProcess() {}
  virtual void EndLoggedProcess(const char* text, TVRRC rc) { (void)text, (void)rc; }
  // Non-zero forces read-only access wherever a model is opened.
  virtual int IsReadOnlySession() = 0;
  // The image, mask and third bitmap of a diagram state; 1 for a known state.
  virtual int GetDiagramBitmaps(const char* state, CBitmap** image, CBitmap** mask,
                                CBitmap** third);
  // Map bitmaps by container type (-1 and 0 to 13).
  virtual CBitmap* RepositoryMapIcon(int containerType);
  virtual CBitmap* RepositoryMapFolderIcon(int containerType);
  virtual void DisplayStatus(const std::string& text) { (void)text; }
  virtual void DisplayUser(const std::string& text) { (void)text; }
  // The host's current repository object, or 0.
  virtual DWORD GetCurrentObject() = 0;
  // Loads a repository diagram into the host (limited to the submodels
  // when count > 0); the diagram's handle, 0 on failure.
  virtual DWORD LoadDiagram(DWORD unitId, const DWORD* submodelIds, int count, DWORD library,
                            WORD accessMode, int flag) = 0;
  virtual int DisplayDiagram(DWORD repository, DWORD library, DWORD diagram, WORD accessMode,
                             int flag) = 0;
  virtual CWnd* FindDiagramWindow(DWORD unitId, DWORD subObjectId, int flag) = 0;
  // The id of the library's diagram of that name under the parent, 0 when none.
  virtual DWORD FindDiagram(DWORD library, DWORD parent, const char* name);
  virtual int CountOpenRepositoryModels() = 0;
  // 1 for the schema owner or an administrator of the current repository.
  virtual int IsUserAdmin();
  virtual DWORD GetCurrentRepository() const { return m_hCurrentRepository; }
  // The base lets the report browser drop the old repository's data and
  // answers 0; the hosts store the new repository.
  virtual TVRRC SetCurrentRepository(DWORD repository, DWORD sessionId);
  virtual TVRRC ResumeSession(DWORD repository, DWORD sessionId);
  virtual int IsReadOnlyClient() = 0;
  // A new application call-back object of the host's class.
  virtual CQNAbstractAppCallback* CreateAppCallback() = 0;
  // Called by the change manager during a review.
  virtual void ReviewCallbackHook() = 0;

  // --- Fields and small accessors ---
  BOOL IsMessageFilterActive() const { return m_bMessageFilterActive; }
  BOOL IsInstalling() const { return m_bInstalling; }
  BOOL IsPluginApp() const { return m_bIsPluginApp; }
  void SetInitializationState(int state) { m_nInitializationState = state; }
  BOOL IsInitializationSuccessful() const { return m_nInitializationState; }
  void SetQNApplication(CQNApplication* application) { m_pQNApplication = application; }
  CQNApplication* GetQNApplication() const { return m_pQNApplication; }
  // The object of GetCurrentRepository, null when there is none.
  CQNObject* CurrentRepository() const;
  // Image and mask of access mode 1 (read-only) or 2 (update); 1 when both
  // are set. Null pointers are not written.
  int GetAccessModeBitmaps(WORD mode, CBitmap** image, CBitmap** mask);

  // --- Services on the repository ---
  void RefreshRepositoryList();
  void DropRepositoryList();
  DWORD GetRepositoryAt(unsigned index) const;
  // The repository of that whole name (case ignored), 0 when none.
  DWORD FindRepository(const char* name) const;
  DWORD OpenLibrary(DWORD libraryId, int unused);
  // Runs the named query on the current repository with the parameters;
  // the result table (0 when the query gave none) is the caller's. 0.
  TVRRC QueryExecute(const char* queryName, HRTM* table, WORD count,
                     const QNQueryParameter* parameters);
  // "Quillon://<library>/<model>\n" for each model the user has locked; 1
  // when the text is not empty.
  int GetLockedDiagramList(DWORD repository, std::string& text);
  // The same for the models that those sessions of the user hold (a model
  // several of them hold is listed once).
  int GetLockedDiagramList(DWORD repository, const std::vector<DWORD>& sessions, std::string& text);
  int FindPunitByName(const char* unitName, const char* libraryName, CQNFactoryContext* unit,
                      CQNFactoryContext* library);
  // The resource id a picture of this object was loaded from, 0 for others.
  UINT BitmapResourceId(const CBitmap* bitmap) const;
  // Whether and against which snapshot a model saved in a local file is
  // merged back (merge_dialog.cpp): 0 merge, 1 cancel, 36 no merge.
  TVRRC GetQNPunitMergeInfo(CWnd* parent, const char* filePath, DWORD unitId, DWORD snapshotId,
                            CQNFactoryContext* unit, CQNFactoryContext* snapshot,
                            CQNFactoryContext* library);

  // --- Connecting (connect_flow.cpp) ---
  // Leaves the current repository, shuts an earlier connection down, starts
  // the layer and makes the server's first repository current with a new or
  // resumed session. 0 connected; 1 declined or build refused (the
  // connection is closed again); 8 no repository (the connection stays);
  // else the layer's or the session hooks' code. `masterDb` holds 256
  // characters: the layer may write the chosen master database there.
  TVRRC ConnectToQN(char* server, bool windowsAuth, const char* login, const char* password,
                    char* masterDb, AppServerInfo* serverType);
  // The same with the server type at that index of the table; 70 when none.
  TVRRC ConnectToQN(char* server, bool windowsAuth, const char* login, const char* password,
                    char* masterDb, WORD serverTypeIndex);

  BOOL m_bMessageFilterActive = 0;
  BOOL m_bIsPluginApp = 1;
  int m_nInitializationState = 0;

  // The repository pictures (resource ids in the table of qn_base_app.cpp).
  CBitmap m_bmpLibrary;                    // 20266
  CBitmap m_bmpDiagram;                    // 20871 default diagram image
  CBitmap m_bmpMapRow;                     // 20868
  CBitmap m_bmpContextUnitArchived;        // 20870
  CBitmap m_bmpActive;                     // 20872
  CBitmap m_bmpLayout;                     // 20873
  CBitmap m_bmpQuery;                      // never loaded
  CBitmap m_bmpSnapshot;                   // 20874
  CBitmap m_bmpPhysical;                   // 20882
  CBitmap m_bmpStoredDisplay;              // 20859
  CBitmap m_bmpLockedHere;                 // 20880 green lock
  CBitmap m_bmpLockedElsewhere;            // 20865 red lock
  CBitmap m_bmpInUse;                      // 20857 yellow lock, access mode 2
  CBitmap m_bmpReadOnly;                   // 20884 access mode 1
  CBitmap m_bmpMapDefault;                 // 20887
  CBitmap m_bmpDiagramMask;                // 20875
  CBitmap m_bmpActiveMask;                 // 20879
  CBitmap m_bmpLayoutMask;                 // 20876
  CBitmap m_bmpQueryMask;                  // 20878
  CBitmap m_bmpSnapshotMask;               // 20877
  CBitmap m_bmpPhysicalMask;               // 20858
  CBitmap m_bmpStoredDisplayMask;          // 20860
  CBitmap m_bmpLockMask;                   // 20881
  CBitmap m_bmpInUseMask;                  // 20885
  CBitmap m_bmpReadOnlyMask;               // 20886
  CBitmap m_bmpRepositoryFolder;           // 20861
  CBitmap m_bmpLibraryFolder;              // 20862
  CBitmap m_bmpDiagramThird;               // 20863
  CBitmap m_bmpMapRowWide;                 // 20867
  CBitmap m_bmpContextUnitArchivedFolder;  // 20869
  CBitmap m_bmpSnapshotThird;              // 20883
  CBitmap m_bmpSubjectAreaFolder;          // 20864
  CBitmap m_bmpMapFolderDefault;           // 20888
  CBitmap m_bmpModelType2Folder;           // 30187
  CBitmap m_bmpModelType1Folder;           // 30188
  CBitmap m_bmpModelType2;                 // 30190
  CBitmap m_bmpModelType1;                 // 30189
  CBitmap m_bmpMapMask1;                   // 30192
  CBitmap m_bmpMapMask2;                   // 30191
  CBitmap m_bmpDsmModel;                   // 20899
  CBitmap m_bmpDsmModelFolder;             // 20901
  CBitmap m_bmpProcessModel;               // 20911
  CBitmap m_bmpTemplate1Folder;            // 20903
  CBitmap m_bmpTemplate2Folder;            // 20906
  CBitmap m_bmpTemplate3Folder;            // 20909
  CBitmap m_bmpTemplate1;                  // 20902
  CBitmap m_bmpTemplate2;                  // 20905
  CBitmap m_bmpTemplate3;                  // 20908
  CBitmap m_bmpSpareMask1;                 // 20900
  CBitmap m_bmpSpareMask2;                 // 20904
  CBitmap m_bmpSpareMask3;                 // 20907
  CBitmap m_bmpSpareMask4;                 // 20910

  static constexpr int kMapTypes = 14;
  CBitmap* m_apMapIcons[kMapTypes] = {};
  CBitmap* m_apMapFolderIcons[kMapTypes] = {};

  CWnd* m_pStatusWnd = nullptr;
  CProgressCtrl* m_pProgressCtrl = nullptr;
  BOOL m_bReviewChanges = 1;
  std::string m_strChangeManagerText;
  DWORD m_nChangeManagerValue = 0;
  BOOL m_bInstalling = 0;
  DWORD m_hRepositoryList = 0;

 protected:
  DWORD m_hCurrentRepository = 0;

 public:
  WORD m_nDefaultAccessMode = 0;
  HRTM m_hQueryParameters = 0;
  // Host call-backs for model windows; QNInitInstance only checks them.
  void (*m_pNewWindowCallback)(CWnd*) = nullptr;
  void (*m_pDestroyWindowCallback)(CWnd*) = nullptr;
  BOOL (*m_pConfirmSaveCallback)(CWnd*) = nullptr;
  CQNApplication* m_pQNApplication = nullptr;

 protected:
  explicit CQNBaseApp(const char* appName = nullptr);
  void SetIsPluginApp(int on) { m_bIsPluginApp = on; }

 private:
  void FreeBitmaps();
  // True when the repository accepts this client's build.
  bool ValidateBuildNumber(WORD clientId);
  // The connect flow's steps after the layer started: the first
  // repository, the build check, the sessions left open, the session.
  TVRRC StartSession();
};

// The application object as the repository base, null when there is none
// or it is not one.
REPODIALOGS_API CQNBaseApp* QNGetBaseApp();

// The resource selector of the library's dialogs: select true makes the
// library's resources current and answers the previous handle; false puts
// `previous` back and answers null.
REPODIALOGS_API HINSTANCE QNResourceSelector(bool select, HINSTANCE previous);

extern "C" {
// The access mode the current session has on the object, -1 when none.
REPODIALOGS_API int QNGetAccessType(DWORD objectId);
}

namespace pm::repodialogs {

// The debug trace channel of the library: silent unless a sink is set
// (tests, diagnostics). Answers the previous sink.
using TraceSink = std::function<void(const std::string&)>;
REPODIALOGS_API TraceSink SetTraceSink(TraceSink sink);
REPODIALOGS_API void Trace(const std::string& line);

// The primary language of the system's default language, from the locale
// of the environment (LC_ALL, LC_CTYPE, LANG): 0x04 Chinese (sub-language
// in the high byte: 2 simplified), 0x11 Japanese, 0x12 Korean, 0x09 others.
REPODIALOGS_API WORD SystemDefaultLangId();

// The parameter resolver QueryExecute hands to the layer (repository
// object, parameter name, buffer, size): 1 when the buffer holds the value.
REPODIALOGS_API int QueryParameterResolver(DWORD repository, const char* name, char* buffer,
                                           int size);

// The library's state back to its start for tests: trace sink and the
// report browser's start-up flag.
REPODIALOGS_API void ResetBaseApp();

}  // namespace pm::repodialogs
