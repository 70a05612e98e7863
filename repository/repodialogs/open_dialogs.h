#pragma once
// The open dialogs. The user picks a library, then a model or subject
// areas of one model from it, and (except in the select dialog) an access:
// read-only, unlocked or locked. The dialogs open nothing: on OK they fill
// the caller's library and model factory contexts and report the access;
// the caller opens the unit.
//
// - CQNOpenDlg: one model or one subject area (template 20313).
// - CQNOpenMultiDlg: several subject areas of one model (template 20889).
// - CSelectDgmDlg: no access buttons; answers the repository path text of
//   the chosen model or subject area (template 20890).
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "platform/core/wintypes.h"
#include "platform/qt/qt_dialog.h"
#include "repodialogs_export.h"
#include "repository/repodialogs/library_lists.h"
#include "repository/repodialogs/qn_dialog.h"
#include "repository/repodialogs/repository_map.h"

class CQNFactoryContext;

class REPODIALOGS_API CQNOpenDlg : public CQNDialog {
 public:
  static constexpr UINT kTemplate = 20313;
  static constexpr int kLibraries = 30015, kDiagrams = 30016, kInfo = 30084, kReadOnly = 30058,
                       kUnlock = 30059, kLock = 30060, kLockGroup = 30085;
  // Private message: makes item lParam the current diagram item.
  static constexpr UINT kSetCurSel = 11025;
  static constexpr const char* kUnitsQuery = "Repository Map To Persistence Units";
  static constexpr const char* kContainersQuery = "Repository Map To Containers";

  explicit CQNOpenDlg(CWnd* parent = nullptr);
  CQNOpenDlg(UINT templateId, CWnd* parent);
  ~CQNOpenDlg() override = default;
  CQNOpenDlg(const CQNOpenDlg&) = delete;
  CQNOpenDlg& operator=(const CQNOpenDlg&) = delete;

  void SetQuery(const char* name) { m_strQuery = name != nullptr ? name : ""; }
  const std::string& GetQuery() const { return m_strQuery; }
  void SetForTemplatesOnly(int on) { m_bTemplatesOnly = on; }
  int IsForTemplatesOnly() const { return m_bTemplatesOnly; }
  unsigned ModelType() const { return m_nModelType; }
  void GetOriginId(BYTE* buffer) const;

  BOOL OnInitDialog() override;
  void OnOK() override { OnOk(); }
  void OnCancel() override { EndDialog(IDCANCEL); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  virtual void OnDiagramDoubleClick() { OnOk(); }
  virtual void OnOk();

  // The submodel ids chosen (null when a whole model was), owned by the
  // dialog.
  const DWORD* GetSubmodelIds() const { return m_submodels.empty() ? nullptr : m_submodels.data(); }
  DWORD GetSubmodelCount() const { return static_cast<DWORD>(m_submodels.size()); }
  CDiagramList_Mixin* GetDiagramList() const { return m_pDiagramList; }
  CLibraryList& GetLibraryList() { return m_LibraryList; }
  CRepositoryMap& GetMap() { return m_map; }

  // Set by the caller before DoModal.
  DWORD m_hRepository = 0;
  std::string m_strInitialPath;
  CQNFactoryContext* m_pLibraryContext = nullptr;
  CQNFactoryContext* m_pModelContext = nullptr;
  // Results.
  LONG m_nSelectedLibrary = 0;
  WORD m_nAccess = 0;
  WORD m_nOpenMode = 0;
  DWORD m_nLockOption = 0;

 protected:
  void OnLibrarySelect();
  void OnDiagramSelect();
  void OnReadOnly();
  void OnUnlocked();
  void OnLocked();
  // The row of the list's current item, 0 when none.
  HRTMROW CurrentRow() const;
  bool IsSubjectArea(HRTMROW row) const;
  bool IsModel(HRTMROW row) const;
  void InitContext(CQNFactoryContext* context, HRTMROW row);
  // Called once the map is attached, before the lists are filled: a host's
  // dialog may take rows out of the map (CRepositoryMap::RemoveItem).
  virtual void OnMapAttached() {}

  std::string m_strQuery;
  CRepositoryMap m_map;
  std::vector<DWORD> m_submodels;
  BYTE m_originId[20] = {};
  unsigned m_nModelType = 0;
  CDiagramCombo m_DiagramCombo;
  CDiagramList_Mixin* m_pDiagramList = nullptr;
  CControlWnd* m_pDiagramWindow = nullptr;
  CLibraryList m_LibraryList;
  LONG m_nCurrentModel = 0;
  int m_bTemplatesOnly = 0;
  int m_bLastWasModel = 0;
};

class REPODIALOGS_API CQNOpenMultiDlg : public CQNOpenDlg {
 public:
  static constexpr UINT kTemplate = 20889;
  explicit CQNOpenMultiDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override { return CQNOpenDlg::OnInitDialog(); }
  void OnDiagramDoubleClick() override { CQNOpenDlg::OnDiagramDoubleClick(); }
  void OnOk() override { CQNOpenDlg::OnOk(); }

 protected:
  CMultiDiagramList m_MultiList;
};

class REPODIALOGS_API CSelectDgmDlg : public CQNOpenDlg {
 public:
  static constexpr UINT kTemplate = 20890;
  explicit CSelectDgmDlg(CWnd* parent = nullptr);
  void OnOk() override;
  // The repository path of the chosen model or subject area.
  std::string m_strResultPath;
};
