#pragma once
// CQNModelDialog: the model browser ("Open"). A tree of the repository's
// libraries on the left, the models of the selected library on the right,
// below them the submodels of the selected model (for clients that have
// submodels), the model's name and description, the lock choice and Open.
// Two splitter bars divide the panes; size, pane sizes, column widths and
// the choice of detail or list view are kept in the application's profile.
//
// After IDOK the host reads GetPersistenceUnit: the unit that Open loaded,
// bound to an application callback object that the host's main window made
// through QNModelDialogI. The host lets the unit display itself before it
// destroys the dialog, which owns that callback object.
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_imagelist.h"
#include "platform/qt/qt_listctrl.h"
#include "platform/qt/qt_treectrl.h"
#include "repodialogs_export.h"
#include "reportdata/resulttable/resulttable.h"
#include "uikits/uikit/uibitmapbuttons.h"
#include "uikits/uikit/uidialog.h"
#include "uikits/uikit/uiresizeinfo.h"

class CQNAbstractAppCallback;
class CQNPersistenceUnit;
class CAppCallBack;

// Implemented by the host's main frame window: a new application callback
// object of the host's own class for a unit the browser opened; the caller
// owns it.
class REPODIALOGS_API QNModelDialogI {
 public:
  virtual CQNAbstractAppCallback* CreateAppCallback(int reserved, int kind, int templateMode) = 0;
  virtual ~QNModelDialogI() = default;
};

// One row of a library's contents.
struct REPODIALOGS_API ModelInfoItem {
  std::string name;
  std::string createdBy;
  std::string created;
  RtmTime createdTime{};
  std::string updatedBy;
  std::string updated;
  RtmTime updatedTime{};
  std::string modelGroupName;
  LONG entityCount = 0;
  LONG objectCount = 0;
  std::string description;
  DWORD objectId = 0;
  DWORD containerId = 0;
  LONG modelType = 0;
  LONG modelGroup = 0;
  bool isSubmodel = false;
  bool hasSubmodels = false;
  int recordIndex = 0;
  bool isTemplate = false;
  int lockKind = 0;  // 3 S, U or X; 1 E; 0 none
  bool lockedByThisSession = false;
  bool openInApplication = false;
  BYTE flags[3] = {};
};

class REPODIALOGS_API CQNModelDialog : public CUIDialog {
 public:
  static constexpr UINT kTemplate = 30180;
  // Controls of the template.
  static constexpr int kTree = 30240, kModels = 30270, kSubmodels = 30243, kName = 30250,
                       kDescription = 30283, kUnlocked = 30247, kLocked = 30248, kReadOnly = 30249,
                       kDetailToggle = 30256, kListToggle = 30257, kLockGroup = 30254;
  static constexpr int kControlSlots = 17;
  static constexpr const char* kCorruptModel = "Corrupt Model. Contact System Administrator";

  explicit CQNModelDialog(CWnd* parent = nullptr);
  ~CQNModelDialog() override;
  CQNModelDialog(const CQNModelDialog&) = delete;
  CQNModelDialog& operator=(const CQNModelDialog&) = delete;

  CQNPersistenceUnit* GetPersistenceUnit() const { return m_pPersistenceUnit; }
  void SetTemplatesOnly(LONG modelType) {
    m_bTemplateMode = true;
    m_nTemplateModelType = modelType;
  }

  // Sort order of two records by a 1-based column key (negative: the
  // other way round). A null record (the corrupt-model row) sorts last
  // whichever the direction.
  static int CompareModelInfoItems(const ModelInfoItem* a, const ModelInfoItem* b, int key);
  // Image position of a record for a client, -1 for none.
  static int ImagePosition(int clientId, const ModelInfoItem& record);

  // --- What the handlers work on (also read by tests) ---
  struct ControlDef {
    int id = 0;
    DWORD topLeft = 0, bottomRight = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    BYTE inUse = 0;
  };
  const ControlDef& Slot(int n) const { return m_aControls[n]; }
  RECT VerticalBar() const { return m_rcVertBar; }
  RECT HorizontalBar() const { return m_rcHorzBar; }
  int DragMode() const { return m_nDragMode; }
  bool ShowsSubmodels() const { return m_bShowSubmodels; }
  bool ShowDetails() const { return m_bShowDetails; }
  const std::vector<ModelInfoItem*>& Records() const { return m_aRecords; }
  ModelInfoItem* GetSelectedModelInfo() const;
  int LockChoice() const { return m_nLockChoice; }
  int ModelSortKey() const { return m_nModelSortKey; }
  LONG ModelClass() const { return m_nModelClass; }
  LONG SubmodelClass() const { return m_nSubmodelClass; }
  int ClientId() const { return m_nClientId; }
  CListCtrl& ModelList() { return m_ModelList; }
  CListCtrl& SubmodelList() { return m_SubmodelList; }
  CTreeCtrl& LibraryTree() { return m_LibraryTree; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  bool OpenModel();

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  // Layout and settings.
  void InitLayout();
  void SetControlDef(int slot, int id, DWORD topLeft, DWORD bottomRight);
  void SaveSettings();
  void OnRadioViewDetail();
  void OnRadioViewList();
  RECT ChildRect(CWnd& control) const;
  void Place(CWnd& control, const RECT& r);

  // Tree and lists.
  bool GetModelSubmodelClasses();
  void CreateImageList();
  bool InitTree();
  void CreateBranch(HTREEITEM parent, LONG ownerId, DWORD& row);
  void LoadLibrary();
  void ClearRecords();
  void SelectModel();
  void SetLockChoice(const ModelInfoItem& record, bool mayChange);
  // The access this program has the model of the record open with (1
  // read-only, 2 update), as the host tells it, else as the session's
  // locks tell it.
  int OpenAccess(const ModelInfoItem& record) const;
  // Whether the user's profiles let it change the unit (the server's
  // answer; true where the repository cannot say).
  static bool MayChange(DWORD unit);
  bool PopulateListRow(const ModelInfoItem& record, int row);
  int GetImageIndex(const ModelInfoItem& record) const;
  void ReadRecord(HRTM table, HRTMROW row, ModelInfoItem& record) const;
  LONG Number(HRTM table, int column, HRTMROW row) const;
  std::string Text(HRTM table, int column, HRTMROW row) const;

  // Handlers.
  void OnSelectLibrary(NMHDR*, LRESULT* result);
  void OnSelectModel(NMHDR* header, LRESULT* result);
  void OnSelectSA(NMHDR* header, LRESULT* result);
  void OnSortModels(NMHDR* header, LRESULT* result);
  void OnSortSAs(NMHDR* header, LRESULT* result);
  void OnDblclkModelList(NMHDR*, LRESULT* result);
  void OnDblclkSAList(NMHDR*, LRESULT* result);
  void OnHelp();
  LRESULT OnSetCursor(WPARAM, LPARAM);
  LRESULT OnLButtonDown(WPARAM, LPARAM point);
  LRESULT OnLButtonUp(WPARAM, LPARAM point);
  LRESULT OnMouseMove(WPARAM, LPARAM point);
  LRESULT OnEraseBkgnd(WPARAM, LPARAM);

  CQNPersistenceUnit* m_pPersistenceUnit = nullptr;
  bool m_bTemplateMode = false;
  LONG m_nTemplateModelType = 0;
  std::unique_ptr<CQNAbstractAppCallback> m_pAppCallback;
  HRTM m_hMapTable = 0;
  HRTM m_hContentsTable = 0;
  CImageList m_ItemImages;
  CImageList m_StateImages;
  int m_nLockChoice = 0;
  std::vector<ModelInfoItem*> m_aRecords;
  CUIResizeInfo m_ResizeInfo;
  std::vector<int> m_aModelWidths;
  std::vector<int> m_aSubmodelWidths;
  ControlDef m_aControls[kControlSlots];
  RECT m_rcVertBar{};
  RECT m_rcHorzBar{};
  int m_nDragMode = 0;
  int m_nGrabOffset = 0;
  int m_nVertMin = 0, m_nVertMax = 0;
  int m_nHorzMin = 0, m_nHorzMax = 0;
  bool m_bShowDetails = true;

  DWORD m_nMapRows = 0;
  int m_nClientId = 0;
  LONG m_nModelClass = 0;
  LONG m_nSubmodelClass = 0;
  int m_nRecordCount = 0;
  BYTE m_nActiveList = 0;
  bool m_bShowSubmodels = false;
  int m_aColumns[21] = {};
  int m_aImages[12] = {};
  int m_nModelSortKey = 1;
  // Looked up once per library load.
  CAppCallBack* m_pHostCallBack = nullptr;
  DWORD m_nSessionId = 0;
  int m_nSubmodelSortKey = 1;

  CEdit m_NameEdit;
  CButton m_Locked, m_Unlocked, m_ReadOnly;
  CListCtrl m_ModelList, m_SubmodelList;
  CTreeCtrl m_LibraryTree;
  CEdit m_DescriptionEdit;
  CUIBitmapToggleButton m_DetailToggle, m_ListToggle;
  CUIRadioButtonSet m_ViewButtons;
};
