#pragma once
// The version manager: the repository's libraries, models and their
// versions as one tree, and the actions on the versions of one model:
// open a version, compare two, mark one with a name and description, purge
// versions, and edit the description of an entry. Every change goes through
// the repository layer under object locks: the current user's object
// first, then the object acted on.
#include <string>

#include "platform/core/services.h"
#include "platform/core/wintypes.h"
#include "platform/qt/qt_dialog.h"
#include "repodialogs_export.h"
#include "repository/repodialogs/qn_dialog.h"
#include "repository/repodialogs/std_controls.h"
#include "repository/repodialogs/std_object_tree.h"

class CQNAbstractAppCallback;
class CQNPersistenceUnit;

class REPODIALOGS_API CDiffTreeContainer : public CObjectTreeContainer {
 public:
  virtual void SetDiffObjects(QWORD first, QWORD second) = 0;
  virtual CRepositoryMap& RepositoryMap() = 0;
};

class REPODIALOGS_API CDiffTree : public CStdObjectTree {
 public:
  CDiffTree(CWnd* parent, CDiffTreeContainer& owner)
      : CStdObjectTree(parent, owner, 0), m_pOwner(&owner) {}
  ~CDiffTree() override = default;
  // Keeps only versions of one model selected (the caret line's, else the
  // first selected one's) and never the repository's own line; hands the
  // owner the one or two entries kept.
  void UpdateSelection();
  void ClearSelection();

  int m_nSelected = 0;
  CDiffTreeContainer* m_pOwner = nullptr;
};

class REPODIALOGS_API CQNSelectDiffDlg : public CQNDialog, public CDiffTreeContainer {
 public:
  static constexpr UINT kTemplate = 20304;
  static constexpr int kTree = 30017;
  static constexpr const char* kQuery = "Repository Map For Punit Diff";

  // The callback shows a version opened here; null: the layer's own.
  CQNSelectDiffDlg(CWnd* parent, CQNAbstractAppCallback* appCallback, const char* query);
  ~CQNSelectDiffDlg() override = default;

  BOOL OnInitDialog() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  void SetDiffObjects(QWORD first, QWORD second) override {
    m_nFirst = first;
    m_nSecond = second;
  }
  CRepositoryMap& RepositoryMap() override { return m_tree.Map(); }

  void OnSelChange();
  void OnDescriptionChange();
  void OnUpdate();
  void OnOpenDiagram();
  void OnDiff();
  void OnPurge();
  void OnVersion();
  void UpdateDescription(int item);
  void RefreshControls();

  // The persistence-unit class of the client application, asked of the
  // server once.
  static std::string& UnitClass();
  CDiffTree& Tree() { return m_tree; }
  int SelectedCount() const { return m_tree.m_nSelected; }
  QWORD First() const { return m_nFirst; }
  QWORD Second() const { return m_nSecond; }

  std::string m_strQuery;
  CDiffTree m_tree;
  CStdDiffButton m_btnDiff;
  CStdOpenButton m_btnOpen;
  CStdUpdateButton m_btnUpdate;
  CStdDescriptionEdit m_editDescription;
  CStdDeleteButton m_btnPurge;
  CStdVersionButton m_btnVersion;
  QWORD m_nFirst = 0, m_nSecond = 0;
  int m_bDescriptionEdited = 0;
  int m_nRememberedItem = 0;
  CQNAbstractAppCallback* m_pAppCallback = nullptr;
  // The unit an Open opened (the host shows and closes it).
  CQNPersistenceUnit* m_pOpened = nullptr;

 private:
  bool IsVersion(HRTMROW row);
  bool ReadOnly() const;
  // After a purge or a marking: the tree reloaded and opened down to the
  // model, nothing selected.
  void Reload(const std::string& modelName);
  bool m_filling = false;
};
