#pragma once
// The main program's base dialog: the process model library's base dialog
// (help, the active model, g_inadialog) with a table that gives each
// control its help topic, and the filling of a tree control used as a flat
// list from a name list.
#include <vector>

#include "modelstudio/shell/core/activity_goto.h"
#include "platform/qt/qt_treectrl.h"
#include "procdata/ui/dialogs.h"

// One (control id, help topic) pair; a table ends with {0, 0}.
struct XVHelpTopic {
  UINT control;
  DWORD topic;
};

class CXVBaseDialog : public CXVDBaseDialog {
 public:
  CXVBaseDialog(UINT templateId, CWnd* parent = nullptr, const XVHelpTopic* topics = nullptr,
                DWORD flags = 0);

  BOOL OnInitDialog() override;

  // Clears the tree and adds one top-level item per name (carriage returns
  // removed) with the name's id as item data.
  static void FillSftTree(const std::vector<pm::shell::ActivityName>& names, CTreeCtrl& tree);

  // The help topic of a control from the table; 0 when it has none.
  DWORD HelpTopicOf(UINT control) const;

 protected:
  std::vector<XVHelpTopic> m_helpTopics;
  DWORD m_nFlags;
};
