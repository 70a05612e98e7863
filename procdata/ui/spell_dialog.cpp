/*
 * Builds three modal Qt dialogs from plain widgets and turns the user's input back into the
 * spelling engine's cp1252 strings and option bits. Text passes through ToQ on its way into a
 * widget and through FromQ on its way out. Each dialog lives on the stack of its function, owns
 * its child widgets and runs through RunDialog. The options and word list dialogs write to the
 * caller's argument only after an accepted result, so cancelling leaves it as it was.
 */
#include "procdata/ui/spell_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/core/codepage.h"
#include "platform/qt/qt_commondlg.h"

namespace pm::procdata::ui {

namespace {
// QString::fromStdString reads UTF-8, so the cp1252 bytes are converted first: the single byte
// 0xE9 becomes C3 A9 and then one é.
QString ToQ(const std::string& s) { return QString::fromStdString(pm::cp1252::ToUtf8(s)); }
std::string FromQ(const QString& s) { return pm::cp1252::FromUtf8(s.toStdString()); }
}  // namespace

// The field starts with the first suggestion, or with the word itself when there is none; pressing
// Change without an edit then answers with the same word.
pm::procdata::SpellAnswer RunSpellDialog(HWND parent, const pm::procdata::SpellQuestion& q) {
  QDialog dialog(pm::platform::ui::DialogParent(parent));
  dialog.setWindowTitle(QStringLiteral("Check Spelling"));
  auto* grid = new QGridLayout(&dialog);
  auto* word = new QLabel(ToQ(q.word), &dialog);
  word->setObjectName(QStringLiteral("word"));
  grid->addWidget(new QLabel(QStringLiteral("Not in dictionary:"), &dialog), 0, 0);
  grid->addWidget(word, 0, 1);
  auto* changeTo =
      new QLineEdit(ToQ(q.suggestions.empty() ? q.word : q.suggestions.front()), &dialog);
  changeTo->setObjectName(QStringLiteral("changeTo"));
  // The label's mnemonic takes the keyboard to the field (and is not
  // shown as an ampersand).
  auto* changeLabel = new QLabel(QStringLiteral("Change &to:"), &dialog);
  changeLabel->setObjectName(QStringLiteral("changeToLabel"));
  changeLabel->setBuddy(changeTo);
  grid->addWidget(changeLabel, 1, 0);
  grid->addWidget(changeTo, 1, 1);
  auto* list = new QListWidget(&dialog);
  list->setObjectName(QStringLiteral("suggestions"));
  for (const std::string& s : q.suggestions) list->addItem(ToQ(s));
  // The buttons read only the field, so a picked suggestion is copied into it and can still be
  // edited.
  QObject::connect(list, &QListWidget::currentTextChanged, changeTo, &QLineEdit::setText);
  grid->addWidget(list, 2, 0, 1, 2);

  pm::procdata::SpellAnswer answer;  // Cancel unless a button says otherwise
  int row = 0;
  // The click handler uses answer, changeTo and dialog by reference, which holds because they
  // outlive RunDialog below. The action is captured by value: it is a parameter of a call that has
  // long returned when the click comes.
  auto button = [&](const char* text, const char* name, pm::procdata::SpellAction action) {
    auto* b = new QPushButton(QString::fromLatin1(text), &dialog);
    b->setObjectName(QString::fromLatin1(name));
    grid->addWidget(b, row++, 2);
    QObject::connect(b, &QPushButton::clicked, &dialog, [&, action] {
      answer.action = action;
      answer.replacement = FromQ(changeTo->text());
      // Both ignore actions accept the dialog too; otherwise the result check after RunDialog
      // would discard them.
      if (action == pm::procdata::SpellAction::Cancel) {
        dialog.reject();
      } else {
        dialog.accept();
      }
    });
  };
  using A = pm::procdata::SpellAction;
  // The mnemonics I, G, C and L differ from each other and from the T of the field's label, so
  // each Alt key reaches one control.
  button("&Ignore", "ignore", A::Ignore);
  button("I&gnore All", "ignoreall", A::IgnoreAll);
  button("&Change", "change", A::Change);
  button("Change A&ll", "changeall", A::ChangeAll);
  button("Cancel", "cancel", A::Cancel);
  // Escape and the window's close box end here without a click. A new answer is returned so that
  // the replacement text stored by the Cancel button is dropped as well.
  if (pm::platform::ui::RunDialog(dialog) != QDialog::Accepted) return pm::procdata::SpellAnswer{};
  return answer;
}

bool RunSpellOptionsDialog(HWND parent, DWORD& options) {
  QDialog dialog(pm::platform::ui::DialogParent(parent));
  dialog.setWindowTitle(QStringLiteral("Spelling Options"));
  auto* grid = new QGridLayout(&dialog);
  auto* capitals = new QCheckBox(QStringLiteral("Ignore words in &capitals"), &dialog);
  capitals->setObjectName(QStringLiteral("capitals"));
  capitals->setChecked((options & pm::procdata::kSpellIgnoreCapitals) != 0);
  grid->addWidget(capitals, 0, 0);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  grid->addWidget(buttons, 1, 0);
  if (pm::platform::ui::RunDialog(dialog) != QDialog::Accepted) return false;
  // Only this one bit is set or cleared; the other option bits pass through unchanged.
  if (capitals->isChecked()) {
    options |= pm::procdata::kSpellIgnoreCapitals;
  } else {
    options &= ~pm::procdata::kSpellIgnoreCapitals;
  }
  return true;
}

bool RunSpellWordListDialog(HWND parent, std::vector<std::string>& words) {
  QDialog dialog(pm::platform::ui::DialogParent(parent));
  dialog.setWindowTitle(QStringLiteral("User Dictionary"));
  auto* grid = new QGridLayout(&dialog);
  auto* word = new QLineEdit(&dialog);
  word->setObjectName(QStringLiteral("word"));
  auto* wordLabel = new QLabel(QStringLiteral("&Word:"), &dialog);
  wordLabel->setBuddy(word);
  grid->addWidget(wordLabel, 0, 0);
  grid->addWidget(word, 0, 1);
  auto* list = new QListWidget(&dialog);
  list->setObjectName(QStringLiteral("words"));
  for (const std::string& w : words) list->addItem(ToQ(w));
  grid->addWidget(list, 1, 0, 1, 2);
  auto* add = new QPushButton(QStringLiteral("&Add"), &dialog);
  add->setObjectName(QStringLiteral("add"));
  auto* remove = new QPushButton(QStringLiteral("&Delete"), &dialog);
  remove->setObjectName(QStringLiteral("delete"));
  grid->addWidget(add, 0, 2);
  grid->addWidget(remove, 1, 2, Qt::AlignTop);
  // Trimming comes before the split, since a leading blank would make the first section empty: "
  // foo bar" gives "foo".
  QObject::connect(add, &QPushButton::clicked, &dialog, [word, list] {
    // One word an entry: the list is kept blank-separated.
    const QString text = word->text().trimmed().section(QLatin1Char(' '), 0, 0);
    // The match is case-sensitive, so "Paris" and "paris" can both be entries.
    if (!text.isEmpty() && list->findItems(text, Qt::MatchExactly).isEmpty()) list->addItem(text);
    word->clear();
  });
  // takeItem hands the item over, so it is deleted here. With no current row it gets -1 and
  // returns null, and the delete does nothing.
  QObject::connect(remove, &QPushButton::clicked, &dialog,
                   [list] { delete list->takeItem(list->currentRow()); });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  grid->addWidget(buttons, 2, 0, 1, 3);
  if (pm::platform::ui::RunDialog(dialog) != QDialog::Accepted) return false;
  // The list widget is the working copy; the vector is rebuilt from it in list order, with added
  // words at the end.
  words.clear();
  for (int i = 0; i < list->count(); ++i) words.push_back(FromQ(list->item(i)->text()));
  return true;
}

}  // namespace pm::procdata::ui
