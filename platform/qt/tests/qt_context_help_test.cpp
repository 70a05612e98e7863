// Context-help mode: the next click goes to the caller with the widget
// under it, not to the widget; Escape leaves the mode without a click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

#include "platform/qt/qt_context_help.h"

namespace pm::platform::ui {
namespace {

struct Window {
  QWidget top;
  QPushButton* first = new QPushButton("first");
  QPushButton* second = new QPushButton("second");
  int firstClicks = 0;
  int secondClicks = 0;
  Window() {
    auto* layout = new QVBoxLayout(&top);
    layout->addWidget(first);
    layout->addWidget(second);
    QObject::connect(first, &QPushButton::clicked, [this] { ++firstClicks; });
    QObject::connect(second, &QPushButton::clicked, [this] { ++secondClicks; });
    top.resize(200, 120);
    top.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
  }
};

TEST(ContextHelp, TheNextClickIsTheCallersWithTheWidgetUnderIt) {
  Window w;
  std::vector<QWidget*> asked;
  BeginContextHelp([&](QWidget* target, const QPoint&) { asked.push_back(target); });
  ASSERT_TRUE(InContextHelp());
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
  QTest::mouseClick(w.second, Qt::LeftButton);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], w.second);
  EXPECT_EQ(w.secondClicks, 0) << "the help click reached the button";
  EXPECT_FALSE(InContextHelp());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // Over: clicks are the widgets' again and ask for no help.
  QTest::mouseClick(w.second, Qt::LeftButton);
  QTest::mouseClick(w.first, Qt::LeftButton);
  EXPECT_EQ(w.secondClicks, 1);
  EXPECT_EQ(w.firstClicks, 1);
  EXPECT_EQ(asked.size(), 1u);
}

TEST(ContextHelp, EscapeAndASecondModeLeaveWithoutAClick) {
  Window w;
  int asked = 0;
  BeginContextHelp([&](QWidget*, const QPoint&) { ++asked; });
  QTest::keyClick(w.first, Qt::Key_Escape);
  EXPECT_FALSE(InContextHelp());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  QTest::mouseClick(w.first, Qt::LeftButton);
  EXPECT_EQ(w.firstClicks, 1);
  EXPECT_EQ(asked, 0);
  // A mode begun over another replaces it: one cursor, one click asked.
  int second = 0;
  BeginContextHelp([&](QWidget*, const QPoint&) { ++asked; });
  BeginContextHelp([&](QWidget*, const QPoint&) { ++second; });
  QTest::mouseClick(w.first, Qt::LeftButton);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(w.firstClicks, 1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EndContextHelp();  // off already: nothing
  EXPECT_FALSE(InContextHelp());
}

}  // namespace
}  // namespace pm::platform::ui
