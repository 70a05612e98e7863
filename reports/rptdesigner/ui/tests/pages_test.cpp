// The element and preference pages and the Preferences sheet driven as a
// user drives them: real clicks and keys on the offscreen controls, with
// scripted message boxes and common dialogs, checking what lands in the
// template's format records and in the preferences.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "platform/gdi/font_enum.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/rptdesigner/core/doc_property_tree.h"
#include "reports/rptdesigner/core/layout_manager.h"
#include "reports/rptdesigner/core/page_values.h"
#include "reports/rptdesigner/core/tests/template_fixture.h"
#include "reports/rptdesigner/ui/element_pages.h"
#include "reports/rptdesigner/ui/export_pages.h"
#include "reports/rptdesigner/ui/preferences_sheet.h"

namespace {

using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;
using pm::platform::gdi::CatalogueFont;
using pm::platform::gdi::FixedFontCatalogue;
using pm::platform::ui::SetDialogDriver;
using pm::rptdesigner::testing::Leaf;
using pm::rptdesigner::testing::Table;

// The Report Layout list as texts.
class TextList : public CJXRLayoutList {
 public:
  void SetRedraw(BOOL) override {}
  int GetEntryCount() const override { return static_cast<int>(entries.size()); }
  int GetEntryKind(int position) const override { return entries.at(position).first; }
  // Keeps the kind and the text only. The id object and the last argument are dropped, so the
  // tests can check labels and positions but not which node an entry stands for.
  void InsertEntry(int position, int kind, const CString& text, const ID_OBJECT*, int) override {
    entries.insert(entries.begin() + position, {kind, text});
  }
  // Erases the entry at the position and those after it up to the next document or section entry.
  // With the kinds document, section, table, column, section, position 1 erases entries 1 to 3 and
  // stops at 4. The position must name an existing entry, because the scan starts one past it.
  void RemoveElementEntries(int position) override {
    auto end = entries.begin() + position + 1;
    // The end of the list is tested first, since the last element has no entry after it to look
    // at.
    while (end != entries.end() && end->first != JXR_KIND_DOCUMENT &&
           end->first != JXR_KIND_SECTION) {
      ++end;
    }
    entries.erase(entries.begin() + position, end);
  }
  void RemoveAllEntries() override { entries.clear(); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.second);
    return out;
  }
  std::vector<std::pair<int, std::string>> entries;
};

// Takes the place of the Properties sheet for the layout manager. It reports no window and ignores
// requests to show or drop nodes, so the manager can be driven with no second sheet on the screen.
class NoSheet : public CJXRPropertySheet {
 public:
  BOOL HasWindow() const override { return FALSE; }
  void ShowElement(int, const CIdPath*) override {}
  void DropNode(const CIdPath*) override {}
};

// A sheet that shows element pages for one element, as the Properties
// sheet does.
class ElementSheet : public CPropertySheet, public pm::rptdesigner::ui::CJXRShownElement {
 public:
  ElementSheet() : CPropertySheet("Properties") {}
  int GetCurrentIndex() const override { return index; }
  // Show() sets this before the sheet is created. 0 is the document, and 1 and 2 are the sections
  // in the order in which BuildTemplate() adds them.
  int index = 0;
};

// The stream is a temporary, so the file is flushed and closed when the statement ends and the
// caller can open it at once. Binary mode keeps the bytes as given.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The record starts zeroed, so italic and underline are off, and copying at most LF_FACESIZE - 1
// characters leaves a terminating zero even for a face name that is too long. The size is stored
// as a positive lfHeight.
LOGFONT Font(const char* face, int size, int weight = 400) {
  LOGFONT f{};
  std::strncpy(f.lfFaceName, face, LF_FACESIZE - 1);
  f.lfHeight = size;
  f.lfWeight = weight;
  return f;
}

// Drives pages against the fake model's property trees, the one layout manager and a fixed set of
// fonts. A test usually calls BuildTemplate(), gives a page its format, calls Show(), works the
// controls and then reads the format record and the saved flag.
class PagesTest : public TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    // One TrueType face, one raster face and one face with the symbol character set. Fixed fonts
    // make the number of faces listed and the raster size fallback the same on every machine.
    CatalogueFont tt;
    tt.face = "Times New Roman";
    tt.type = TRUETYPE_FONTTYPE;
    CatalogueFont raster;
    raster.face = "System";
    raster.type = RASTER_FONTTYPE;
    CatalogueFont symbol;
    symbol.face = "Symbol";
    symbol.charset = SYMBOL_CHARSET;
    previousFonts_ = pm::platform::gdi::SetFontCatalogue(
        std::make_shared<FixedFontCatalogue>(std::vector<CatalogueFont>{tt, raster, symbol}));
    // The manager is given the addresses of two fixture members but lives longer than the fixture,
    // so TearDown() clears it.
    lm_.Init(&list_, &noSheet_);
    // "Orders" holds the column "Number" and the nested table "Lines", which in turn holds "Qty".
    // This gives the tests a table and a column below the top level.
    model_.propertyTrees[100] =
        Table("Orders", 100, true,
              {Leaf("Number", 101, true), Table("Lines", 110, true, {Leaf("Qty", 111, true)})});
    model_.propertyTrees[200] = Table("Clients", 200, true, {Leaf("Name", 201, true)});
  }
  void TearDown() override {
    // Some drivers capture locals of a test by reference, so none may stay installed once the test
    // body has ended.
    SetDialogDriver(nullptr);
    sheet_.reset();
    lm_.Clear();
    pm::platform::gdi::SetFontCatalogue(previousFonts_);
    TemplateTest::TearDown();
  }

  // The document, "Orders" (with the table "Lines") and "Clients", saved.
  void BuildTemplate() {
    // The order fixes the element numbers the tests use: 0 for the document, 1 for "Orders", 2 for
    // "Clients".
    lm_.AddElement(*GetDocumentId(), "");
    lm_.AddElement(FakeId(100), "Orders");
    lm_.AddElement(FakeId(200), "Clients");
    // Starting from the saved state lets a test see an edit drop the flag to 0.
    t_->SetSaved(1);
  }
  // Looks the record up on each call instead of keeping a pointer, because a test may replace the
  // template and t_ halfway through.
  CJXRDocFormat* Doc() { return dynamic_cast<CJXRDocFormat*>(t_->GetElement(0)->GetFormat()); }
  // The ids run from the node up to its top table, so {111, 110, 100} is "Qty" in "Lines" in
  // "Orders". The vector is filled before any address is taken and does not grow afterwards, so
  // the pointers added to the path stay good until GetFormat() returns.
  CJXRFormat* NodeFormat(int element, std::vector<std::int32_t> leafFirst) {
    std::vector<FakeId> ids(leafFirst.begin(), leafFirst.end());
    CIdPath path;
    for (FakeId& id : ids) path.Add(&id);
    return lm_.GetFormat(element, &path);
  }
  CJXRTabFormat* LinesTable() { return dynamic_cast<CJXRTabFormat*>(NodeFormat(1, {110, 100})); }
  CJXRColFormat* QtyColumn() {
    return dynamic_cast<CJXRColFormat*>(NodeFormat(1, {111, 110, 100}));
  }

  // Shows the page in a sheet of its own for the element.
  template <class Page>
  void Show(Page& page, int element = 0) {
    sheet_ = std::make_unique<ElementSheet>();
    // The element number has to be in place before Create(), so that a page filling its controls
    // already finds the element it belongs to.
    sheet_->index = element;
    sheet_->AddPage(&page);
    // A failed ASSERT returns from this helper only; the test that called it goes on.
    ASSERT_TRUE(sheet_->Create());
    // Qt gives keyboard focus to a control only within the active window, and the typing helpers
    // and Leave() depend on focus.
    sheet_->GetWidget()->activateWindow();
    QApplication::setActiveWindow(sheet_->GetWidget());
  }

  // A missing control is reported with its number, which a bare null widget would not tell.
  static QWidget* W(CWnd& page, int id) {
    CWnd* c = page.GetDlgItem(id);
    EXPECT_NE(c, nullptr) << id;
    return c != nullptr ? c->GetWidget() : nullptr;
  }
  // Check boxes and radio buttons take a click on their box, others in
  // their middle.
  static void Click(CWnd& page, int id) {
    QWidget* w = W(page, id);
    const bool box =
        qobject_cast<QCheckBox*>(w) != nullptr || qobject_cast<QRadioButton*>(w) != nullptr;
    // A check box can be much wider than its box and text, and a click in the empty part to the
    // right of them does nothing. Six pixels from the left edge, at half the height, hits the box
    // itself.
    QTest::mouseClick(w, Qt::LeftButton, {}, box ? QPoint(6, w->height() / 2) : w->rect().center());
  }
  static void Type(CWnd& page, int id, const QString& text) {
    QWidget* w = W(page, id);
    w->setFocus();
    // keyClicks sends the keys to the widget it is given, whichever has the focus, so a control
    // that hands its focus to another widget needs that one named here.
    QTest::keyClicks(w->focusProxy() != nullptr ? w->focusProxy() : w, text);
  }
  // Selects the whole text of an edit and types over it.
  static void Retype(CWnd& page, int id, const QString& text) {
    QWidget* w = W(page, id);
    w->setFocus();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    // Typing no characters would leave the selected text in place, so an empty text is entered
    // with the Delete key.
    if (text.isEmpty()) {
      QTest::keyClick(w, Qt::Key_Delete);
    } else {
      QTest::keyClicks(w, text);
    }
  }
  // Picks the entry of a closed combo box with the keyboard.
  static void Choose(CWnd& page, int id, int index) {
    // Walks to the first entry and then down by the index, so the result does not depend on the
    // entry chosen before. Each step is a real key press, so the page may also react to the
    // entries passed on the way.
    auto* c = qobject_cast<QComboBox*>(W(page, id));
    ASSERT_NE(c, nullptr);
    c->setFocus();
    // Up to the first entry (Home moves the caret of an editable box).
    for (int i = 0; i < c->count(); ++i) QTest::keyClick(c, Qt::Key_Up);
    // With no entry chosen the index is -1 and Up does not move it, as when the box shows a size
    // that is not in its list. One Down then reaches entry 0, from which the steps are counted.
    if (c->currentIndex() < 0) QTest::keyClick(c, Qt::Key_Down);
    for (int i = 0; i < index; ++i) QTest::keyClick(c, Qt::Key_Down);
    // An index past the end would stop at the last entry, and this check reports it.
    ASSERT_EQ(c->currentIndex(), index);
  }
  static QComboBox* Combo(CWnd& page, int id) { return qobject_cast<QComboBox*>(W(page, id)); }
  static bool Checked(CWnd& page, int id) {
    return qobject_cast<QAbstractButton*>(W(page, id))->isChecked();
  }
  // Leaves a control as Tab does.
  static void Leave(CWnd& page, int id) {
    // The key goes to the widget that really has the focus, which can be a child of the named
    // control. If Tab leaves the focus where it was, clearFocus() still causes the loss of focus
    // on which the pages take a typed size.
    QWidget* w = W(page, id);
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr ? focused : w, Qt::Key_Tab);
    if (w->hasFocus() || (focused != nullptr && focused->hasFocus())) w->clearFocus();
  }
  // The colour dialog answers `color`.
  static void PickColor(COLORREF color) {
    // The colour is captured by value because the dialog opens after this helper has returned. The
    // driver stays installed until another replaces it, and the cast to a reference throws if some
    // other kind of dialog opens.
    SetDialogDriver([color](QDialog& d) {
      auto& c = dynamic_cast<QColorDialog&>(d);
      c.setCurrentColor(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
      c.accept();
    });
  }

  // This is the one instance shared by the whole process, so entries left in it would be seen by
  // the next test.
  CJXRLayoutManager& lm_ = CJXRLayoutManager::Instance();
  TextList list_;
  NoSheet noSheet_;
  std::unique_ptr<ElementSheet> sheet_;
  // Holds the catalogue that was active before SetUp() so that TearDown() can put it back.
  std::shared_ptr<pm::platform::gdi::FontCatalogue> previousFonts_;
};

// --- Font group ---------------------------------------------------------------------

TEST_F(PagesTest, TheTablePageListsSizesShowsAnOddSizeAndTogglesBoldExactly) {
  BuildTemplate();
  CJXRTabFormat* table = LinesTable();
  ASSERT_NE(table, nullptr);
  // Size 15 is not among the listed sizes, and weight 600 is neither the 400 nor the 700 that the
  // bold box stores.
  table->SetFont(Font("Times New Roman", 15, 600));
  CJXRTable page;
  // The format is set before the page is shown, so that the controls are filled from it when they
  // are created.
  page.SetFormat(table);
  Show(page, 1);
  QComboBox* sizes = Combo(page, 3426);
  EXPECT_EQ(sizes->count(), 21);
  EXPECT_EQ(sizes->itemText(0), "6");
  EXPECT_EQ(sizes->itemText(20), "72");
  EXPECT_EQ(sizes->currentText(), "15");
  // The box shows 15 as text although none of its 21 entries is 15, so no entry is selected.
  EXPECT_EQ(static_cast<CComboBox*>(page.GetDlgItem(3426))->GetCurSel(), -1);
  // The symbol face is left out of the face list.
  QComboBox* faces = Combo(page, 3410);
  EXPECT_EQ(faces->count(), 2);
  EXPECT_EQ(faces->currentText(), "Times New Roman");
  // The preview is three taller than the size.
  LOGFONT shown{};
  ASSERT_EQ(GetObject(page.GetDlgItem(1059)->GetFont(), sizeof shown, &shown), int(sizeof shown));
  // 15 + 3 = 18. The minus sign asks GDI for a character height instead of a cell height.
  EXPECT_EQ(shown.lfHeight, -18);

  // Weight 600 shows as not bold. The first click stores 700 and the second 400, so switching bold
  // on and off does not bring 600 back.
  EXPECT_FALSE(Checked(page, 3370));
  Click(page, 3370);
  EXPECT_EQ(table->GetFont().lfWeight, 700);
  EXPECT_EQ(t_->IsSaved(), 0);
  Click(page, 3370);
  EXPECT_EQ(table->GetFont().lfWeight, 400);
  Click(page, 3371);
  EXPECT_EQ(table->GetFont().lfItalic, 1);
  // A size from the list is taken.
  Choose(page, 3426, 8);
  // Entry 8, counted from 0, is size 16. The choice works although the box started with no entry
  // selected.
  EXPECT_EQ(table->GetFont().lfHeight, 16);
}

TEST_F(PagesTest, HeaderSizesMayBeTypedForTrueTypeButFallBackForRaster) {
  BuildTemplate();
  Doc()->SetHeaderFont(Font("Times New Roman", 12));
  CJXRDocHeader page;
  page.SetFormat(Doc());
  Show(page);
  // 17 is not a listed size, but the face is TrueType, so the typed number is stored once the box
  // loses the focus.
  Retype(page, 3426, "17");
  Leave(page, 3426);
  EXPECT_EQ(Doc()->GetHeaderFont().lfHeight, 17);
  // Text that is not a number is refused as a whole, not read as 1: the record keeps 17 and the
  // box shows 17 again.
  Retype(page, 3426, "1x");
  Leave(page, 3426);
  EXPECT_EQ(Doc()->GetHeaderFont().lfHeight, 17);
  EXPECT_EQ(Combo(page, 3426)->currentText(), "17");

  // A raster face at 15: typing 15 gives 10.
  Doc()->SetHeaderFont(Font("System", 15));
  CJXRDocFooter unused;
  page.SetFormat(Doc());
  sheet_->SetActivePage(0);
  // The only page of the sheet is already the active one, so OnSetActive() is called directly to
  // load the changed font into the controls.
  page.OnSetActive();
  Retype(page, 3426, "15");
  Leave(page, 3426);
  EXPECT_EQ(Doc()->GetHeaderFont().lfHeight, 10);

  // Choosing a raster face while the box shows 15 also gives 10.
  Doc()->SetHeaderFont(Font("Times New Roman", 15));
  page.SetFormat(Doc());
  page.OnSetActive();
  EXPECT_EQ(Combo(page, 3426)->currentText(), "15");
  // The index of the face is looked up by name, so the test does not rely on the order of the face
  // list.
  Choose(page, 3410, Combo(page, 3410)->findText("System"));
  EXPECT_EQ(Doc()->GetHeaderFont().lfHeight, 10);
  EXPECT_STREQ(Doc()->GetHeaderFont().lfFaceName, "System");
  // Choosing the face alone is enough to change the size, and the box has to follow the record
  // from 15 to 10.
  EXPECT_EQ(Combo(page, 3426)->currentText(), "10");
}

TEST_F(PagesTest, ColumnPagesTakeSizesFromTheListOnly) {
  BuildTemplate();
  CJXRColFormat* qty = QtyColumn();
  qty->SetHeaderFont(Font("Times New Roman", 12));
  CJXRColumnHeader page;
  page.SetFormat(qty);
  Show(page, 1);
  // The header page of the document stores a typed 17 for this same face, while here the typing
  // has no effect and 12 stays.
  Retype(page, 1083, "17");
  Leave(page, 1083);
  EXPECT_EQ(qty->GetHeaderFont().lfHeight, 12);
  // Entry 9, counted from 0, is size 18, one step above the 16 at entry 8.
  Choose(page, 1083, 9);
  EXPECT_EQ(qty->GetHeaderFont().lfHeight, 18);
}

// --- Macros -------------------------------------------------------------------------------

TEST_F(PagesTest, AddMacroInsertsTheCodeAtTheCaretOrNothingWithoutSelection) {
  BuildTemplate();
  Doc()->SetHeader("AB");
  CJXRDocHeader page;
  page.SetFormat(Doc());
  Show(page);
  auto* macros = static_cast<CListBox*>(page.GetDlgItem(1024));
  ASSERT_EQ(macros->GetCount(), 15);
  EXPECT_EQ(macros->GetCurSel(), 0);
  // The macro is searched by its text, so its place among the 15 entries does not matter. If it is
  // not found the index stays -1 and the check below stops the test before the list is asked to
  // choose it.
  int hour12 = -1;
  for (int i = 0; i < macros->GetCount(); ++i) {
    std::string text;
    macros->GetText(i, text);
    if (text == "Hour in 12-hour format(01 - 12)") hour12 = i;
  }
  ASSERT_GE(hour12, 0);
  macros->Choose(hour12);
  auto* edit = static_cast<CEdit*>(page.GetDlgItem(1047));
  // Puts the caret between "A" and "B" with nothing selected. The code goes in there with a space
  // after it, so "AB" becomes "A%Hour12 B".
  edit->SetSel(1, 1);
  // The flag is set again just before the click, so the 0 found afterwards comes from the inserted
  // macro and not from opening the page.
  t_->SetSaved(1);
  Click(page, 1127);
  EXPECT_EQ(Doc()->GetHeader(), "A%Hour12 B");
  EXPECT_EQ(t_->IsSaved(), 0);

  // With no macro selected the same button must change neither the text nor the saved flag.
  macros->SetCurSel(-1);
  t_->SetSaved(1);
  Click(page, 1127);
  EXPECT_EQ(Doc()->GetHeader(), "A%Hour12 B");
  EXPECT_EQ(t_->IsSaved(), 1);
}

// --- Immediate updates ------------------------------------------------------------------------

TEST_F(PagesTest, TypingNamesRelabelsTheLayoutListWhileTyping) {
  BuildTemplate();
  auto* section = dynamic_cast<CJXRRepFormat*>(t_->GetElement(1)->GetFormat());
  CJXRSection page;
  page.SetFormat(section);
  Show(page, 1);
  EXPECT_EQ(t_->IsSaved(), 1);  // showing the page changes nothing
  // The focus stays in the edit, so the new label must come from the key presses themselves and
  // not from leaving the control.
  Retype(page, 1054, "Or");
  EXPECT_EQ(section->GetLabel(), "'Or' section");
  EXPECT_NE(std::find(list_.Texts().begin(), list_.Texts().end(), "'Or' section"),
            list_.Texts().end());
  EXPECT_EQ(t_->IsSaved(), 0);
  // The entry number is also the value stored: entry 1 gives layout 1, shown as "Hierarchical".
  // The alignment box below works the same way.
  Choose(page, 1060, 1);
  EXPECT_EQ(section->GetLayout(), 1);
  EXPECT_EQ(Combo(page, 1060)->currentText(), "Hierarchical");
  Choose(page, 1055, 2);
  EXPECT_EQ(section->GetAlignment(), 2);

  CJXRTable table;
  table.SetFormat(LinesTable());
  Show(table, 1);
  // This control is both the name edit and the preview whose font height the first test reads.
  Retype(table, 1059, "Items");
  const auto texts = list_.Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "'Items' table"), texts.end());
  // Renaming the table must replace the table's own entry only, so the label given to the section
  // earlier is still listed.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "'Or' section"), texts.end());
}

TEST_F(PagesTest, TitlesKeepLineBreaksAndColumnsShowTheirNewLabels) {
  BuildTemplate();
  CJXRDocTitle title;
  title.SetFormat(Doc());
  Show(title);
  Retype(title, 1020, "Sales");
  // One Return is stored as the two characters CR and LF. Entry 0 of the layout list is the
  // document and repeats the title with the break in it.
  QTest::keyClick(W(title, 1020), Qt::Key_Return);
  QTest::keyClicks(W(title, 1020), "2026");
  EXPECT_EQ(Doc()->GetTitle(), "Sales\r\n2026");
  EXPECT_EQ(list_.Texts().at(0), "Sales\r\n2026");

  CJXRColFormat* qty = QtyColumn();
  // Value 3 is shown as "Default", and choosing entry 2 below stores 2.
  qty->SetAlignment(3);
  CJXRColumnHeader column;
  column.SetFormat(qty);
  Show(column, 1);
  EXPECT_EQ(Combo(column, 1068)->currentText(), "Default");
  // An empty name is accepted and not replaced by the old one, and the list shows it as a pair of
  // quotes with nothing between them.
  Retype(column, 1064, "");
  EXPECT_EQ(*qty->GetName(), "");
  const auto texts = list_.Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "'' column"), texts.end());
  Choose(column, 1068, 2);
  EXPECT_EQ(qty->GetAlignment(), 2);
}

TEST_F(PagesTest, ColourButtonsStoreThePickedColourAndCancelKeepsIt) {
  BuildTemplate();
  CJXRColFormat* qty = QtyColumn();
  qty->SetCellBkColor(RGB(255, 255, 255));
  CJXRColumnCell page;
  page.SetFormat(qty);
  Show(page, 1);
  // Opening a page may itself touch the flag, so it is set again here and the check below sees the
  // effect of the colour alone.
  t_->SetSaved(1);
  PickColor(RGB(10, 200, 30));
  Click(page, 1069);
  EXPECT_EQ(qty->GetCellBkColor(), RGB(10, 200, 30));
  EXPECT_EQ(t_->IsSaved(), 0);
  // The sample control shows the stored colour through the Base role of its palette.
  EXPECT_EQ(W(page, 1072)->palette().color(QPalette::Base), QColor(10, 200, 30));
  // This replaces the driver set by PickColor(), so the next colour dialog is cancelled and the
  // colour behind the second button must keep its value of 0.
  SetDialogDriver([](QDialog& d) { d.reject(); });
  Click(page, 1070);
  EXPECT_EQ(qty->GetCellColor(), 0u);
}

// --- Export page ---------------------------------------------------------------------------------

TEST_F(PagesTest, TheExportPageShowsTheGeneratedFileAndItsGroupsByType) {
  BuildTemplate();
  t_->SetOutputType(3);
  t_->SetSaved(1);
  CJXRDocExportProp page;
  page.SetFormat(Doc());
  Show(page);
  // Opening the page of an unchanged template marks it modified.
  EXPECT_EQ(t_->IsSaved(), 0);
  const std::string folder = t_->GetOutputFolder();
  // Two groups of controls depend on the output type: type 3 shows 1113, type 1 shows 1125, and
  // type 2 shows neither.
  EXPECT_TRUE(page.GetDlgItem(1113)->IsWindowVisible());
  EXPECT_FALSE(page.GetDlgItem(1125)->IsWindowVisible());
  // The delimiter decides the file name as well: a tab gives T.txt, while the choice made by
  // button 1108 gives T.csv.
  Click(page, 1109);
  EXPECT_EQ(page.GetDlgItemText(1112), folder + "/T.txt");
  EXPECT_EQ(Doc()->GetExportSettings().m_sDelimiter, "\t");
  Click(page, 1108);
  EXPECT_EQ(page.GetDlgItemText(1112), folder + "/T.csv");
  // The entries count from 0 and the types from 1, so entry 1 stores type 2 and entry 0 stores
  // type 1.
  Choose(page, 1105, 1);
  EXPECT_EQ(t_->GetOutputType(), 2);
  EXPECT_FALSE(page.GetDlgItem(1113)->IsWindowVisible());
  EXPECT_FALSE(page.GetDlgItem(1125)->IsWindowVisible());
  EXPECT_EQ(page.GetDlgItemText(1112), folder + "/T.rtf");
  Choose(page, 1105, 0);
  EXPECT_TRUE(page.GetDlgItem(1125)->IsWindowVisible());
  // A negative width is stored as typed. Emptying the edit afterwards stores nothing, so -5 stays
  // in the record.
  Retype(page, 1130, "-5");
  EXPECT_EQ(Doc()->GetMaxColumnWidth(), -5);
  Retype(page, 1130, "");
  EXPECT_EQ(Doc()->GetMaxColumnWidth(), -5);
  Click(page, 1124);
  EXPECT_EQ(Doc()->GetPictureReports(), 1);
}

TEST_F(PagesTest, AnOtherDelimiterComesBackInTheEnabledEdit) {
  BuildTemplate();
  t_->SetOutputType(3);
  CJXRExportSettings bar;
  bar.m_nDelimiterKind = 3;
  bar.m_sDelimiter = "|";
  Doc()->SetExportSettings(bar);
  // The settings go through the file and back, so the values checked below come from what was
  // saved and not from the record set above.
  ASSERT_TRUE(t_->Save(JXR_ENCODING_PREORDER));
  lm_.Clear();
  pm::rptdesigner::ResetTemplate();
  // The earlier pointer belongs to the template that was just reset, so it has to be fetched
  // again.
  t_ = GetJXRTemplate();
  // Folder and name tell Load() which file to read, so both are set before it. They must match the
  // place where the template was saved.
  t_->SetReportsFolder(folder_.string() + "/");
  t_->SetNameAndExtension("T", "jxr");
  ASSERT_TRUE(t_->Load());
  // The manager was cleared before the reset and is set up again only when the loaded template is
  // in place.
  lm_.Init(&list_, &noSheet_);
  CJXRDocExportProp page;
  page.SetFormat(Doc());
  Show(page);
  EXPECT_EQ(page.GetDlgItemText(1111), "|");
  EXPECT_TRUE(page.GetDlgItem(1111)->IsWindowEnabled());
  EXPECT_TRUE(Checked(page, 1116));
  EXPECT_EQ(Doc()->GetExportSettings().m_sDelimiter, "|");
  EXPECT_EQ(Doc()->GetExportSettings().m_nDelimiterKind, 3);
  // Type() does not select the old text first, so ";" is added after "|" and the whole text of the
  // edit becomes the delimiter.
  Type(page, 1111, ";");
  EXPECT_EQ(Doc()->GetExportSettings().m_sDelimiter, "|;");
  // Picking a fixed delimiter replaces the typed one in the record and locks the edit that belongs
  // to the other choice.
  Click(page, 1110);
  EXPECT_FALSE(page.GetDlgItem(1111)->IsWindowEnabled());
  EXPECT_EQ(Doc()->GetExportSettings().m_sDelimiter, " ");
}

TEST_F(PagesTest, ChoosingAFolderClearsTheDefaultFlagButNotTheSavedFlag) {
  BuildTemplate();
  t_->SetOutputType(1);
  CJXRDocExportProp page;
  page.SetFormat(Doc());
  Show(page);
  const std::filesystem::path chosen = folder_ / "out";
  // The folder must exist, because the file dialog is told to go to it and select it.
  std::filesystem::create_directories(chosen);
  std::string title;
  SetDialogDriver([&](QDialog& d) {
    title = d.windowTitle().toStdString();
    auto& f = dynamic_cast<QFileDialog&>(d);
    f.setDirectory(QString::fromStdString(chosen.string()));
    f.selectFile(QString::fromStdString(chosen.string()));
    d.accept();
  });
  // Opening the export page drops the flag, so it is set only after Show(). Otherwise the check
  // below could not tell what choosing the folder does.
  t_->SetSaved(1);
  Click(page, 1117);
  // The title names the output folder in use before the choice, which by default is a folder named
  // after the template within the reports folder.
  EXPECT_EQ(title, "Output Folder: " + folder_.string() + "/T");
  EXPECT_FALSE(Doc()->IsDefaultOutputFolder());
  EXPECT_EQ(t_->IsSaved(), 1);
  EXPECT_EQ(page.GetDlgItemText(1112), chosen.string() + "/T.htm");
  // A later reports folder no longer moves the output.
  t_->SetReportsFolder("/elsewhere/");
  EXPECT_EQ(t_->GetOutputFolder(), chosen.string());
}

// --- Preference pages and the sheet
// ------------------------------------------------------------------

class PreferencesTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    path_ = (folder_ / "JXRPreferences.pref").string();
    // The file is written from the current record first, so that before_ holds a complete
    // preferences file and a test can compare it byte for byte.
    ASSERT_TRUE(GetJXRPreferences()->Save(path_));
    before_ = pm::test::ReadFile(path_);
  }
  // Runs the sheet with the page `first` and the driver's steps; the sheet's
  // own OK or Cancel ends it.
  INT_PTR Run(CJXRPreferencesSheet& sheet, std::function<void(CJXRPreferencesSheet&)> steps) {
    // OK and "Apply All Preferences" write to this path, so it is set before the run to keep the
    // writing inside the test's own folder.
    sheet.SetPreferencesPath(path_);
    // The driver is called while DoModal() runs. The steps must end the sheet, and they may use
    // the test's locals by reference because Run() returns only afterwards.
    SetDialogDriver([&sheet, steps](QDialog&) { steps(sheet); });
    return sheet.DoModal();
  }
  // Inside a modal run the nested dialogs need their own driver.
  static void Answer(ScriptedMessageBox& box, int answer) { box.Answer(answer); }

  std::string path_;
  std::string before_;
};

TEST_F(PreferencesTest, TheSheetHasNinePagesOkStoresShownPagesAndWritesTheFileOnce) {
  CJXRPreferencesSheet sheet;
  const LOGFONT title = GetJXRPreferences()->GetTitleFont();
  // The value is 1 now and becomes 2 while the sheet is open. A page that stored its old value
  // without having been shown would put the 1 back.
  GetJXRPreferences()->SetColumnAlignment(1);
  std::vector<std::string> tabs;
  INT_PTR result = Run(sheet, [&](CJXRPreferencesSheet& s) {
    EXPECT_EQ(s.Dialog()->windowTitle().toStdString(), "Yembra Preferences");
    EXPECT_EQ(s.GetDlgItem(ID_APPLY_NOW), nullptr);
    for (int i = 0; i < s.GetPageCount(); ++i) tabs.push_back(s.GetTabControl()->GetItemText(i));
    // Footer: an edit survives switching away and back.
    s.SetActivePage(2);
    Choose(s.m_footer, 1051, 2);
    s.SetActivePage(0);
    s.SetActivePage(2);
    EXPECT_EQ(Combo(s.m_footer, 1051)->currentText(), "Center");
    // The column header page is never shown; the preferences change meanwhile.
    GetJXRPreferences()->SetColumnAlignment(2);
    s.SetActivePage(8);
    Retype(s.m_general, 1128, "Ann");
    QTest::mouseClick(s.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(tabs, (std::vector<std::string>{"Title", "Header", "Footer", "Section", "Table",
                                            "Column Header", "Column Cell", "Export", "General"}));
  CJXRPreferences* p = GetJXRPreferences();
  EXPECT_EQ(p->GetFooterAlignment(), 2);
  EXPECT_EQ(p->GetAuthorName(), "Ann");
  EXPECT_EQ(p->GetColumnAlignment(), 2);  // a page never shown stored nothing
  // The title page was shown but not edited, so storing it must give back the same font byte for
  // byte.
  EXPECT_EQ(std::memcmp(&p->GetTitleFont(), &title, sizeof title), 0);
  // Reading into a second record shows that OK wrote the file as well as changing the record in
  // memory.
  CJXRPreferences reread;
  ASSERT_TRUE(reread.Load(path_));
  EXPECT_EQ(reread.GetAuthorName(), "Ann");
  EXPECT_EQ(reread.GetFooterAlignment(), 2);
}

TEST_F(PreferencesTest, CancelLeavesTheRecordAndTheFile) {
  CJXRPreferencesSheet sheet;
  // A copy is needed, since the record itself is what the cancelled edit might change.
  const CString author = GetJXRPreferences()->GetAuthorName();
  INT_PTR result = Run(sheet, [&](CJXRPreferencesSheet& s) {
    s.SetActivePage(8);
    Retype(s.m_general, 1128, "Bob");
    s.SetActivePage(3);
    Choose(s.m_section, 1055, 1);
    QTest::mouseClick(s.GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(GetJXRPreferences()->GetAuthorName(), author);
  EXPECT_EQ(GetJXRPreferences()->GetSectionAlignment(), 0);
  EXPECT_EQ(pm::test::ReadFile(path_), before_);
}

TEST_F(PreferencesTest, SectionColoursMarkTheTemplateUnsavedButAlignmentsDoNot) {
  BuildTemplate();
  CJXRPreferencesSheet sheet;
  Run(sheet, [&](CJXRPreferencesSheet& s) {
    s.SetActivePage(3);
    Choose(s.m_section, 1055, 1);
    EXPECT_EQ(t_->IsSaved(), 1);
    // The sheet's own dialog has already been handed to its driver, so a driver installed here
    // answers the next dialog to open, which is the colour dialog.
    PickColor(RGB(1, 2, 3));
    Click(s.m_section, 1103);
    EXPECT_EQ(t_->IsSaved(), 0);
    // The sheet is cancelled, yet the flag has already dropped, because the colour button clears
    // it at once and not on OK.
    s.EndDialog(IDCANCEL);
  });
  // No record of the template changed.
  EXPECT_NE(dynamic_cast<CJXRRepFormat*>(t_->GetElement(1)->GetFormat())->GetBkColor(),
            RGB(1, 2, 3));
}

TEST_F(PreferencesTest, ApplyAnsweredNoChangesNothing) {
  BuildTemplate();
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDNO);
  CJXRPreferencesSheet sheet;
  // Both fonts are copied before the run, so the comparisons below cover the table's record and
  // the preferences separately.
  const LOGFONT before = LinesTable()->GetFont();
  const LOGFONT preferred = GetJXRPreferences()->GetTableFont();
  Run(sheet, [&](CJXRPreferencesSheet& s) {
    s.SetActivePage(4);
    Click(s.m_table, 3370);
    // This button asks its question before it does anything. After "No" the bold setting clicked
    // above exists on the page only and is lost with the cancelled sheet.
    Click(s.m_table, 1080);
    s.EndDialog(IDCANCEL);
  });
  // Exactly one question is expected, although the template has several tables.
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text,
            "Do you want to apply these settings to the current report template?");
  EXPECT_EQ(std::memcmp(&LinesTable()->GetFont(), &before, sizeof before), 0);
  EXPECT_EQ(std::memcmp(&GetJXRPreferences()->GetTableFont(), &preferred, sizeof preferred), 0);
}

TEST_F(PreferencesTest, TheTablePageResetsEveryTableButNoNameAndNothingElse) {
  BuildTemplate();
  // The name and the alignment both differ from what the page would give. The alignment must be
  // reset to 2 and the name must stay.
  LinesTable()->SetName("Renamed");
  LinesTable()->SetAlignment(1);
  // A table of another element, so the test shows that the reset reaches beyond the first section.
  auto* clients = dynamic_cast<CJXRTabFormat*>(NodeFormat(2, {200}));
  ASSERT_NE(clients, nullptr);
  auto* section = dynamic_cast<CJXRRepFormat*>(t_->GetElement(1)->GetFormat());
  // Alignment 1 differs from the 2 chosen on the page, so a reset that spread to sections would
  // show.
  section->SetAlignment(1);
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDYES);
  CJXRPreferencesSheet sheet;
  Run(sheet, [&](CJXRPreferencesSheet& s) {
    s.SetActivePage(4);
    Click(s.m_table, 3371);  // italic
    Choose(s.m_table, 1060, 2);
    Click(s.m_table, 1080);
    // Cancel does not take back what was applied: the tables and the preferences record keep the
    // new values.
    s.EndDialog(IDCANCEL);
  });
  for (CJXRTabFormat* table : {LinesTable(), clients}) {
    EXPECT_EQ(table->GetFont().lfItalic, 1);
    EXPECT_EQ(table->GetAlignment(), 2);
  }
  EXPECT_EQ(*LinesTable()->GetName(), "Renamed");
  EXPECT_EQ(section->GetAlignment(), 1);
  EXPECT_EQ(GetJXRPreferences()->GetTableAlignment(), 2);
  // The file is written only by "Apply All Preferences" or OK.
  EXPECT_EQ(pm::test::ReadFile(path_), before_);
}

TEST_F(PreferencesTest, TheCellPageLeavesAlignmentsAndHeaderStyles) {
  BuildTemplate();
  CJXRColFormat* qty = QtyColumn();
  // Alignment and header colour get values of their own, so a reset that went beyond the cell
  // styles would be seen.
  qty->SetAlignment(2);
  qty->SetHeaderBkColor(RGB(9, 9, 9));
  const LOGFONT header = qty->GetHeaderFont();
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDYES);
  CJXRPreferencesSheet sheet;
  Run(sheet, [&](CJXRPreferencesSheet& s) {
    s.SetActivePage(6);
    Click(s.m_columnCell, 1092);  // underline
    Click(s.m_columnCell, 1080);
    s.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(qty->GetCellFont().lfUnderline, 1);
  EXPECT_EQ(qty->GetAlignment(), 2);
  EXPECT_EQ(qty->GetHeaderBkColor(), RGB(9, 9, 9));
  EXPECT_EQ(std::memcmp(&qty->GetHeaderFont(), &header, sizeof header), 0);
}

TEST_F(PreferencesTest, ApplyAllStoresEveryShownPageSavesAndResetsEverything) {
  BuildTemplate();
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDYES);
  CJXRPreferencesSheet sheet;
  Run(sheet, [&](CJXRPreferencesSheet& s) {
    s.SetActivePage(1);
    Choose(s.m_header, 1023, 1);
    s.SetActivePage(5);
    Click(s.m_columnHeader, 1086);  // underline
    // With this control clicked first, the button pressed next reaches beyond its own page: the
    // alignment chosen on the header page is applied too, and the file is written although the
    // sheet ends with Cancel.
    Click(s.m_columnHeader, 1126);
    Click(s.m_columnHeader, 1080);
    s.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(Doc()->GetHeaderAlignment(), 1);
  EXPECT_EQ(QtyColumn()->GetHeaderFont().lfUnderline, 1);
  // The file is read into a fresh record, since the shared preferences would hold the new values
  // even if nothing had been written.
  CJXRPreferences reread;
  ASSERT_TRUE(reread.Load(path_));
  EXPECT_EQ(reread.GetHeaderAlignment(), 1);
  EXPECT_EQ(reread.GetColumnHeaderFont().lfUnderline, 1);
}

TEST_F(PreferencesTest, TheExportPageAppliesItsPreferredTypeToTheTemplate) {
  BuildTemplate();
  t_->SetOutputType(1);
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDYES);
  CJXRPreferencesSheet sheet;
  Run(sheet, [&](CJXRPreferencesSheet& s) {
    s.SetActivePage(7);
    // Entry 2 is type 3, counting entries from 0 and types from 1. The template starts at type 1,
    // so the change is visible.
    Choose(s.m_export, 1105, 2);
    Click(s.m_export, 1109);
    Click(s.m_export, 1080);
    s.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(t_->GetOutputType(), 3);
  // Kind 1 belongs to the tab button clicked above, and it reaches the template together with the
  // type.
  EXPECT_EQ(Doc()->GetExportSettings().m_nDelimiterKind, 1);
  EXPECT_EQ(GetJXRPreferences()->GetPreferredExportFormat(), 3);
}

// --- General page
// ----------------------------------------------------------------------------------

class GeneralPageTest : public PreferencesTest {
 protected:
  // Runs the sheet on the general page.
  void OnGeneral(std::function<void(CJXRGeneralPref&)> steps) {
    CJXRPreferencesSheet sheet;
    Run(sheet, [&](CJXRPreferencesSheet& s) {
      s.SetActivePage(8);
      steps(s.m_general);
      // The steps see the state of the page before anything is stored, while checks made after the
      // run see what OK stored.
      QTest::mouseClick(s.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
    });
  }
  // The file dialog answers `path`.
  static void PickFile(const std::filesystem::path& path) {
    // The path is captured by value because the dialog opens later. The dialog is first moved to
    // the file's folder and then given the file to select.
    SetDialogDriver([path](QDialog& d) {
      auto& f = dynamic_cast<QFileDialog&>(d);
      f.setDirectory(QString::fromStdString(path.parent_path().string()));
      f.selectFile(QString::fromStdString(path.string()));
      d.accept();
    });
  }
  static bool Enabled(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled(); }
};

TEST_F(GeneralPageTest, AnUpperCaseExtensionIsRefusedAndAnUndecodableFileKeepsItsPath) {
  CJXRPreferences* p = GetJXRPreferences();
  p->SetLogoPath("Internal");
  const std::filesystem::path upper = folder_ / "logo.JPG";
  const std::filesystem::path broken = folder_ / "broken.bmp";
  // Both files hold the same bytes, so it is their names alone that make the results differ.
  WriteBytes(upper, "not a picture");
  WriteBytes(broken, "not a picture");
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  OnGeneral([&](CJXRGeneralPref& g) {
    EXPECT_EQ(g.PreviewState(), "internal");
    PickFile(upper);
    // The refused file leaves the path and the preview as they were and brings up the message.
    Click(g, 1138);
    EXPECT_EQ(g.GetDlgItemText(1139), "Internal");
    EXPECT_EQ(g.PreviewState(), "internal");
    PickFile(broken);
    Click(g, 1138);
    // An accepted extension is enough to take the path, even though the picture cannot be decoded.
    // Only the preview tells the user, with no message.
    EXPECT_EQ(g.GetDlgItemText(1139), broken.string());
    EXPECT_EQ(g.PreviewState(), "Picture Preview Unavailable");
    EXPECT_FALSE(Checked(g, 1141));
    EXPECT_FALSE(Checked(g, 1140));
  });
  // Two files were picked, and only the one with the refused extension raised a message.
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Not a vaild image format!");
  EXPECT_EQ(p->GetLogoPath(), broken.string());
  EXPECT_EQ(p->GetInternalLogoFlag(), 0);
  // The logo stays switched on with a picture that cannot be shown; only the flag for the built-in
  // one goes to 0.
  EXPECT_EQ(p->GetLogoFlag(), 1);
}

TEST_F(GeneralPageTest, NoLogoAndUseInternalMoveFlagsPathLinkAndEnableStates) {
  CJXRPreferences* p = GetJXRPreferences();
  const std::filesystem::path picture = folder_ / "logo.bmp";
  // A real picture is needed here, because a file that cannot be decoded would not give the
  // preview state "file".
  QImage image(20, 10, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(picture.string()), "BMP"));
  // The settings are made before the sheet is built, so that the page opens with a picture file, a
  // link of its own and both boxes clear.
  p->SetLogoPath(picture.string());
  p->SetCompanyLink("http://mine/");
  p->SetInternalLogoFlag(0);
  p->SetLogoFlag(1);
  OnGeneral([&](CJXRGeneralPref& g) {
    EXPECT_EQ(g.PreviewState(), "file");
    Click(g, 1140);  // No Logo
    EXPECT_TRUE(Checked(g, 1140));
    EXPECT_EQ(g.PreviewState(), "Picture Preview Unavailable");
    // Without a logo the link, the path and the button that opens the file dialog have nothing to
    // act on and are disabled together.
    for (int id : {1136, 1139, 1138}) EXPECT_FALSE(Enabled(g, id)) << id;
    // This box clears "No Logo" and overwrites both the path and the link, but the three controls
    // stay disabled.
    Click(g, 1141);  // Use Internal
    EXPECT_FALSE(Checked(g, 1140));
    EXPECT_TRUE(Checked(g, 1141));
    EXPECT_EQ(g.PreviewState(), "internal");
    EXPECT_EQ(g.GetDlgItemText(1139), "Internal");
    EXPECT_EQ(g.GetDlgItemText(1136), pm::rptdesigner::kDefaultCompanyLink);
    for (int id : {1136, 1139, 1138}) EXPECT_FALSE(Enabled(g, id)) << id;
    // "No Logo" on and off again while the path is "Internal": built-in again.
    Click(g, 1140);
    Click(g, 1140);
    EXPECT_TRUE(Checked(g, 1141));
    EXPECT_EQ(g.PreviewState(), "internal");
    // Here the three controls are enabled although the built-in logo is in use, unlike after a
    // direct click on "Use Internal". The state depends on the box clicked last.
    for (int id : {1136, 1139, 1138}) EXPECT_TRUE(Enabled(g, id)) << id;
  });
  EXPECT_EQ(p->GetLogoPath(), "Internal");
  EXPECT_EQ(p->GetInternalLogoFlag(), 1);
  EXPECT_EQ(p->GetLogoFlag(), 1);
  // The link set at the start is gone: switching to the built-in logo replaced it, and OK stored
  // the replacement.
  EXPECT_EQ(p->GetCompanyLink(), pm::rptdesigner::kDefaultCompanyLink);
}

}  // namespace
