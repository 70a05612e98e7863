#pragma once
// The user's clicks in the version manager's dialog, for the tests that
// drive it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListWidget>
#include <QTest>

#include <string>

#include "repository/repodialogs/version_manager.h"

namespace xvflow {

// The line of the version manager's tree with that name, -1 when none.
inline int TreeLine(CQNSelectDiffDlg& d, const std::string& name, std::string* all = nullptr) {
  for (int i = 0; i < d.Tree().GetLineCount(); ++i) {
    CStdObjectTreeNode* node = d.Tree().NodeAt(i);
    const std::string n = node != nullptr ? node->m_strName : std::string();
    if (all != nullptr) *all += n + ",";
    if (n == name) return i;
  }
  return -1;
}

inline void ClickButton(CDialog& d, int id) {
  CWnd* button = d.GetDlgItem(id);
  ASSERT_NE(button, nullptr);
  auto* widget = qobject_cast<QAbstractButton*>(button->GetWidget());
  ASSERT_NE(widget, nullptr);
  ASSERT_TRUE(widget->isEnabled()) << id;
  widget->click();
}

// A click on the line of the version manager's tree with that name, with
// Ctrl to add it to the selection.
inline void PickLine(CQNSelectDiffDlg& d, const std::string& name, bool add = false) {
  std::string all;
  const int line = TreeLine(d, name, &all);
  ASSERT_GE(line, 0) << name << " not among " << all;
  CWnd* tree = d.GetDlgItem(CQNSelectDiffDlg::kTree);
  ASSERT_NE(tree, nullptr);
  auto* list = qobject_cast<QListWidget*>(tree->GetWidget());
  ASSERT_NE(list, nullptr);
  list->scrollToItem(list->item(line));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, add ? Qt::ControlModifier : Qt::NoModifier,
                    list->visualItemRect(list->item(line)).center());
}

}  // namespace xvflow
