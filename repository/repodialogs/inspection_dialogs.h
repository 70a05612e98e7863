#pragma once
// Inspection windows over the repository layer's memory: the object list
// (modeless, remembers its place and class choice), the members of one
// object (modeless, opened from the object list) and the live result
// tables with their sizes (modal).
#include <string>
#include <vector>

#include "platform/qt/qt_controls.h"
#include "repodialogs_export.h"
#include "reportdata/resulttable/resulttable.h"
#include "repository/repodialogs/qn_dialog.h"

class CListContentsDlg;

class REPODIALOGS_API CObjectListDlg : public CQNDialog {
 public:
  // Creates the window at once; the object deletes itself after its window
  // is destroyed.
  explicit CObjectListDlg(CWnd* parent);
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  void LoadObjectList();
  void OnObjectDblClick();
  void OnRtmList();
  void OnCancel() override;
  void OnDestroy() override;
  void PostNcDestroy() override;

  DWORD m_hObject = 0;
  std::vector<int> m_tabStops;
  CListContentsDlg* m_pContents = nullptr;
  CListBox* m_pObjects = nullptr;

 private:
  POINT m_restored{};
  bool m_bRestored = false;
};

class REPODIALOGS_API CListContentsDlg : public CQNDialog {
 public:
  explicit CListContentsDlg(CObjectListDlg* owner);
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  // Lists the members of the object, one "<handle>\t<name>" line each.
  void ShowContents(DWORD object);

  CObjectListDlg* m_pOwner = nullptr;
  DWORD m_hObject = 0;
  int m_nTabStops[2] = {};
  CListBox* m_pList = nullptr;
};

class REPODIALOGS_API CRtmListDlg : public CQNDialog {
 public:
  explicit CRtmListDlg(CWnd* parent);
  ~CRtmListDlg() override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  // The listing of the live tables and the memory they use.
  virtual HRTM TakeListing(DWORD& memory);
  // The line of one table name: from its first visible character, at most
  // 48 bytes and "..." when longer, other non-printable characters blanked.
  static std::string ShownName(const std::string& name);

  HRTM m_hListing = 0;
};
