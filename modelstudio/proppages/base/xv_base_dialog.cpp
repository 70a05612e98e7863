/*
 * Fills list controls from names paired with a tag, and turns a help request into the topic of the
 * focused control. The iterator-based fillers share one loop and differ only in the two callbacks
 * that add an item and tag it. The help table is copied at construction, then searched when a help
 * command reaches the window procedure.
 */
#include "modelstudio/proppages/base/xv_base_dialog.h"

#include <string>

#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/name_list_iter.h"

namespace {

// Walks the iterator from its start: add (name) answers the new item's
// index, below 0 when it was not added; tag (index, tag) keeps the tag.
template <class Add, class Tag>
void FillFrom(XVBaseNameListIter& iter, Add add, Tag tag) {
  // The loop advances before it reads, so the reset has to leave the iterator ahead of its first
  // name.
  iter.Reset();
  while (++iter) {
    const int index = add(pm::proppages::WithoutCRs(iter.GetCurrent()));
    // The tag goes to the index the control answered, not to a running count, because a sorting
    // box may insert the name elsewhere.
    if (index >= 0) tag(index, iter.GetTag());
  }
}

}  // namespace

CXVBaseDialog::CXVBaseDialog(UINT templateId, CWnd* parent, const XVHelpTopic* topics, DWORD flags)
    : CXVDBaseDialog(templateId, parent, nullptr, flags != 0 ? TRUE : FALSE), m_nFlags(flags) {
  // Only a pair with both fields zero ends the table: {5, 0} is copied and the walk goes on.
  for (const XVHelpTopic* t = topics; t && (t->control != 0 || t->topic != 0); ++t) {
    m_helpTopics.push_back(*t);
  }
}

BOOL CXVBaseDialog::OnInitDialog() { return CXVDBaseDialog::OnInitDialog(); }

void CXVBaseDialog::FillSftBox(XVBaseNameListIter* iter, CSftBox* box) {
  if (iter == nullptr || box == nullptr) return;
  box->ResetContent();
  FillFrom(
      *iter, [box](const std::string& name) { return box->AddString(name.c_str()); },
      [box](int index, DWORD tag) { box->SetItemData(index, tag); });
}

void CXVBaseDialog::FillComboBox(XVBaseNameListIter* iter, CComboBox* box) {
  if (iter == nullptr || box == nullptr) return;
  box->ResetContent();
  FillFrom(
      *iter, [box](const std::string& name) { return box->AddString(name.c_str()); },
      [box](int index, DWORD tag) { box->SetItemData(index, tag); });
}

void CXVBaseDialog::FillListBox(XVBaseNameListIter* iter, CListBox* box) {
  if (iter == nullptr || box == nullptr) return;
  box->ResetContent();
  FillFrom(
      *iter, [box](const std::string& name) { return box->AddString(name.c_str()); },
      [box](int index, DWORD tag) { box->SetItemData(index, tag); });
}

void CXVBaseDialog::FillSftTree(XVBaseNameListIter* iter, CSftTree* tree) {
  if (iter == nullptr || tree == nullptr) return;
  tree->DeleteAllItems();
  FillFrom(
      *iter,
      [tree](const std::string& name) { return tree->InsertItem(tree->GetCount(), 0, name); },
      [tree](int index, DWORD tag) { tree->SetItemData(index, static_cast<LONG>(tag)); });
}

void CXVBaseDialog::FillSftTree(const std::vector<pm::shell::ActivityName>& names,
                                CTreeCtrl& tree) {
  tree.DeleteAllItems();
  for (const pm::shell::ActivityName& n : names) {
    std::string text;
    for (char c : n.name)
      if (c != '\r') text += c;
    if (HTREEITEM item = tree.InsertItem(text.c_str())) {
      // Going through LONG sign-extends the id where DWORD_PTR is wider, so -1 stays -1 when read
      // back as signed.
      tree.SetItemData(item, static_cast<DWORD_PTR>(static_cast<LONG>(n.id)));
    }
  }
}

DWORD CXVBaseDialog::HelpTopicOf(UINT control) const {
  // The first entry wins when a control is listed twice.
  for (const XVHelpTopic& t : m_helpTopics)
    if (t.control == control) return t.topic;
  return 0;
}

LRESULT CXVBaseDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A non-zero lParam already carries a help context and passes through unchanged; without a table
  // topic it stays 0 for the base class.
  if (message == WM_COMMANDHELP && lParam == 0) {
    const HWND focus = ::GetFocus();
    const DWORD topic = focus ? HelpTopicOf(static_cast<UINT>(::GetDlgCtrlID(focus))) : 0;
    if (topic != 0 && topic != GetTemplateId())
      lParam = static_cast<LPARAM>(HID_BASE_RESOURCE + topic);
  }
  return CXVDBaseDialog::DefWindowProc(message, wParam, lParam);
}
