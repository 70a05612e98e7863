#pragma once
// CQNSaveAsDlg: where in the repository a model is saved and under which
// name. The user picks a library and types a model name or picks one of the
// library's models to overwrite it; the dialog checks the name, asks before
// an overwrite and refuses a model that another session locks or has open,
// or that the host has open. It saves nothing: on OK it fills the caller's
// library and model factory contexts, and the caller saves.
#include <string>

#include "platform/core/services.h"
#include "platform/core/wintypes.h"
#include "platform/qt/qt_dialog.h"
#include "repodialogs_export.h"
#include "repository/repodialogs/library_lists.h"
#include "repository/repodialogs/qn_dialog.h"
#include "repository/repodialogs/repository_map.h"

class CQNFactoryContext;

namespace pm::repodialogs {
// The name proposed for a model name given by the caller: at most 128
// characters, without the extensions ".tv1", ".tvt" and ".xml" (case
// ignored, repeatedly, while a "." stands after the first character), and
// without a leading path up to the last "/" (one standing after the first
// character).
REPODIALOGS_API std::string ProposedSaveName(const char* name);
// The sessions holding locks on an object, as the server answers now;
// 0 when none.
REPODIALOGS_API DWORD ObjectLockSessions(DWORD repository, DWORD objectId);
}  // namespace pm::repodialogs

class REPODIALOGS_API CQNSaveAsDlg : public CQNDialog {
 public:
  static constexpr UINT kTemplate = 20314;
  static constexpr int kLibraries = 30015, kDiagrams = 30016, kTemplateBox = 30069,
                       kLibraryManage = 30071;
  static constexpr std::size_t kNameLimit = 128;
  static constexpr const char* kUnitsQuery = "Repository Map To Persistence Units";

  CQNSaveAsDlg(CWnd* parent, bool saveAsTemplate);
  ~CQNSaveAsDlg() override = default;
  CQNSaveAsDlg(const CQNSaveAsDlg&) = delete;
  CQNSaveAsDlg& operator=(const CQNSaveAsDlg&) = delete;

  void SetQuery(const char* name) { m_strQuery = name != nullptr ? name : ""; }
  const std::string& GetQuery() const { return m_strQuery; }

  BOOL OnInitDialog() override;
  void OnOK() override { OnOk(); }
  void OnCancel() override { EndDialog(IDCANCEL); }
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  void OnLibrarySelect();
  void OnDiagramSelect();
  void OnDiagramEditChange();
  void OnLibraryManage();
  void OnOk();
  // Enables OK when a name and a library with an id are chosen.
  void IsOk();

  CLibraryList& GetLibraryList() { return m_LibraryList; }
  CDiagramCombo& GetDiagramList() { return m_DiagramCombo; }
  CRepositoryMap& GetMap() { return m_map; }
  const std::string& GetModelName() const { return m_strModelName; }

  // Set by the caller before DoModal; the contexts stay the caller's.
  DWORD m_hRepository = 0;
  bool m_bSaveAsTemplate = false;
  int m_bOfferTemplate = 1;
  CQNFactoryContext* m_pLibraryContext = nullptr;
  CQNFactoryContext* m_pModelContext = nullptr;

 protected:
  CRepositoryMap m_map;
  std::string m_strQuery;
  CDiagramCombo m_DiagramCombo;
  CLibraryList m_LibraryList;
  std::string m_strModelName;
};
