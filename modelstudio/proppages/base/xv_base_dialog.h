#pragma once
// The main program's base dialog: the process model library's base dialog
// (help, the active model, g_inadialog) with a table that gives each
// control its help topic, and fillers that load a combo box, a list box, a
// Softel box or a Softel tree from a name list. A non-zero flag centres the
// dialog on the cursor when it opens.
#include <vector>

#include "modelstudio/shell/core/activity_goto.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_sfttree.h"
#include "platform/qt/qt_treectrl.h"
#include "procdata/ui/dialogs.h"

class XVBaseNameListIter;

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

  // Each empties the control and adds the iterator's names in its order
  // (carriage returns removed), with the tag as the item data of each item
  // that was added. A null iterator or control does nothing.
  virtual void FillSftBox(XVBaseNameListIter* iter, CSftBox* box);
  virtual void FillComboBox(XVBaseNameListIter* iter, CComboBox* box);
  virtual void FillListBox(XVBaseNameListIter* iter, CListBox* box);
  virtual void FillSftTree(XVBaseNameListIter* iter, CSftTree* tree);

  // Clears the tree and adds one top-level item per name (carriage returns
  // removed) with the name's id as item data.
  static void FillSftTree(const std::vector<pm::shell::ActivityName>& names, CTreeCtrl& tree);

  // The help topic of a control from the table; 0 when it has none.
  DWORD HelpTopicOf(UINT control) const;

  // Context help asks for the topic of the control that has the focus when
  // the table names one other than the dialog's own.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  std::vector<XVHelpTopic> m_helpTopics;
  DWORD m_nFlags;
};
