#include "modelstudio/shell/xv_base_dialog.h"

#include <string>

CXVBaseDialog::CXVBaseDialog(UINT templateId, CWnd* parent, const XVHelpTopic* topics, DWORD flags)
    : CXVDBaseDialog(templateId, parent), m_nFlags(flags) {
  for (const XVHelpTopic* t = topics; t && (t->control != 0 || t->topic != 0); ++t) {
    m_helpTopics.push_back(*t);
  }
}

BOOL CXVBaseDialog::OnInitDialog() { return CXVDBaseDialog::OnInitDialog(); }

void CXVBaseDialog::FillSftTree(const std::vector<pm::shell::ActivityName>& names,
                                CTreeCtrl& tree) {
  tree.DeleteAllItems();
  for (const pm::shell::ActivityName& n : names) {
    std::string text;
    for (char c : n.name)
      if (c != '\r') text += c;
    if (HTREEITEM item = tree.InsertItem(text.c_str())) {
      tree.SetItemData(item, static_cast<DWORD_PTR>(static_cast<LONG>(n.id)));
    }
  }
}

DWORD CXVBaseDialog::HelpTopicOf(UINT control) const {
  for (const XVHelpTopic& t : m_helpTopics)
    if (t.control == control) return t.topic;
  return 0;
}
