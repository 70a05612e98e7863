/*
 * Gives tests a ready dictionary grid and helpers to read and drive its cells. A test first makes
 * definitions with Def and Members, then builds the grid with UdpGrid or ActivityGrid; each makes
 * a wrapper and a name iterator, a row iterator over both, and a core over the rows. These are
 * linked by raw pointers, so the core is dropped before the objects under it are replaced. The
 * reading helpers work on the core built last.
 */
#pragma once
// The UDP dictionary grid over a model's definitions (with UDPDTWrapper),
// definitions and list members made through the library, and a scripted
// list editor.
#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/dictionaries/core/value_sorters.h"
#include "modelstudio/dictionaries/tests/dialog_driving.h"
#include "modelstudio/dictionaries/tests/dictionary_grid_fixture.h"
#include "modelstudio/dictionaries/udp_dictionary_core.h"
#include "modelstudio/dictionaries/udp_strategies.h"
#include "modelstudio/gridcells/core/udp_definition_iter.h"
#include "modelstudio/gridcells/core/udp_dt_wrapper.h"
#include "modelstudio/gridcells/core/udp_list_calls_fill.h"
#include "modelstudio/gridcells/udp_list_editor_dlg.h"
#include "modelstudio/gridcells/xv_udp_list_push_btn.h"
#include "modelstudio/propframework/core/activity_wrapper_calls.h"
#include "modelstudio/propframework/core/activity_wrappers.h"
#include "modelstudio/propframework/core/name_lists.h"
#include "platform/core/trim.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/heap.h"
#include "procdata/core/udp.h"

namespace pm::test {

constexpr int kUdpKind = 3;
constexpr WORD kAttrSelection = 14312, kAttrRefresh = 14342;

// A Real Number definition whose decimals cannot be read.
class NoDecimalsWrapper : public UDPDTWrapper {
 public:
  using UDPDTWrapper::UDPDTWrapper;
  // Reports failure and leaves the argument untouched; handed to UdpGrid, it stands in for the
  // plain wrapper.
  BOOL GetSettingA(int&) override { return FALSE; }
};

class UdpGridTest : public DictionaryGridTest {
 protected:
  UdpGridTest() {
    pm::dictionaries::InstallUdpListCalls();
    pm::dictionaries::InstallUdpColumns();
  }
  // The core goes first because it was built over rows that point at the wrapper. The driver is
  // cleared because the one ListEditors sets captures this fixture and would otherwise outlive it.
  ~UdpGridTest() override {
    core.reset();
    activityWrapper.reset();  // gives its iterator back through the calls
    pm::platform::ui::SetDialogDriver(nullptr);
    pm::propframework::ResetWrapperHosts();
  }

  // Only a list type gets a list record, zeroed so that it starts empty; other types pass null.
  // The result is the index Members takes into the model's definitions.
  int Def(const char* name, int type, BYTE fmt = 0) {
    sUdfList* list = pm::procdata::IsListType(type)
                         ? static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)))
                         : nullptr;
    return insert_udf(-1, name, type, fmt, nullptr, list, nullptr);
  }
  // The definition must be of a list type, since its list is handed on for every text. Each text
  // is passed as a heap copy, never as the caller's literal.
  void Members(int udf, std::initializer_list<const char*> texts) {
    sUdf& u = model->udfs[udf];
    for (const char* t : texts) {
      int member = -1, position = -1;
      char* shown =
          put_udf_list_member(u.list, u.type, pm::procdata::DupText(t), &member, &position, u.fmt);
      ASSERT_GE(member, 0) << t;
      if (u.type != 8 && u.type != 10) farzfree(shown);
    }
  }
  CDictionaryCore& UdpGrid(std::unique_ptr<UDPDTWrapper> wrapper = nullptr) {
    core.reset();
    udpWrapper = wrapper ? std::move(wrapper) : std::make_unique<UDPDTWrapper>(model);
    udpNames = std::make_unique<CUDPListIter>(model);
    rows = std::make_unique<XVWrapperDictionaryIter>(model, udpNames.get(), udpWrapper.get());
    core = std::make_unique<CUDPDictionaryCore>(rows.get(), kUdpKind, nullptr);
    core->Initialize();
    core->LoadDictionary();
    // Columns are found by kind, not by position, and 0 counts as not found.
    type = core->FindColumnOfKind(32);
    settings = core->FindColumnOfKind(47);
    value = core->FindColumnOfKind(46);
    EXPECT_TRUE(type && settings && value);
    CGXGridDriver(*core).ShowRows(1, core->GetRowCount());
    return *core;
  }
  // The activity dictionary over the model's activities.
  CDictionaryCore& ActivityGrid() {
    // This grid leaves type, settings and value as they were, so ListOf and ChooseType belong with
    // UdpGrid.
    core.reset();
    activityNames = std::make_unique<XVAllActivitiesListIter>(model);
    activityWrapper = std::make_unique<ActivityDTWrapper>(model);
    rows = std::make_unique<XVWrapperDictionaryIter>(model, activityNames.get(),
                                                     activityWrapper.get());
    core = std::make_unique<CDictionaryCore>(rows.get(), 1, nullptr);
    core->Initialize();
    core->LoadDictionary();
    return *core;
  }
  // Compares column 1 from row 1 down and returns the first match. Data rows start at 1, so 0
  // means that no row has the name.
  ROWCOL RowOf(const std::string& name) const {
    for (ROWCOL r = 1; r <= core->GetRowCount(); ++r)
      if (core->GetValueRowCol(r, 1) == name) return r;
    return 0;
  }
  CGXStyle Cell(ROWCOL r, ROWCOL c) const {
    CGXStyle s;
    core->ComposeStyleRowCol(r, c, &s);
    return s;
  }
  std::string Attr(ROWCOL r, ROWCOL c, WORD id) const { return Cell(r, c).GetUserAttribute(id); }
  // The cast is unchecked: the row's value cell must carry a CEditCtrlDataList or null.
  CEditCtrlDataList* ListOf(ROWCOL r) const {
    return static_cast<CEditCtrlDataList*>(Cell(r, value).GetItemDataPtr());
  }
  bool GreyStatic(ROWCOL r, ROWCOL c) const {
    const CGXStyle s = Cell(r, c);
    return s.GetControl() == GX_IDS_CTRL_STATIC && s.GetReadOnly() &&
           s.GetInterior() == GXGetSysColor(GX_COLOR_BTNSHADOW);
  }
  // Chooses a display code in the type cell of the row and lets the grid
  // hear of it as the drop-down's focus loss tells the view.
  void ChooseType(CGXGridDriver& d, ROWCOL row, int code) {
    ASSERT_TRUE(d.Activate(row, type));
    // The drop-down lists codes 1-15 and 17-19.
    ASSERT_TRUE(d.ChooseLine(code < 16 ? code - 1 : code - 2));
    ASSERT_EQ(Attr(row, type, kAttrSelection), std::to_string(code));
    core->OnCellChangeNotify(0, 0);
  }
  // Counts the list editors opened. After `look` ran, an editor over an
  // empty list gets the member "1" and OK (it cannot be cancelled), any
  // other is cancelled.
  void ListEditors(std::function<void()> look = {}) {
    // The driver stays set after this call returns, so it holds its own copy of `look`. Help id
    // and current cell are recorded before `look` runs, which lets it check them.
    pm::platform::ui::SetDialogDriver([this, look](QDialog& d) {
      ++editors;
      helpWhileOpen = g_helpid;
      core->GetCurrentCell(&editorRow, &editorCol);
      if (look) look();
      auto* editor = dynamic_cast<CUDPListEditorDlg*>(CWnd::FromOwnWidget(&d));
      ASSERT_NE(editor, nullptr);
      if (editor->Editor().GetCount() > 1) {
        d.reject();
        return;
      }
      // Insert opens the edit field, so the field can be fetched only after this key; Return then
      // ends the entry before OK is clicked.
      dialogs::Key(editor->Editor().GetWidget(), Qt::Key_Insert);
      QWidget* field = editor->Editor().EditField();
      ASSERT_NE(field, nullptr);
      dialogs::Key(field, 0, Qt::NoModifier, QString("1"));
      dialogs::Key(field, Qt::Key_Return);
      static_cast<CButton*>(editor->GetDlgItem(IDOK))->Click();
    });
  }

  std::unique_ptr<UDPDTWrapper> udpWrapper;
  std::unique_ptr<XVAllActivitiesListIter> activityNames;
  std::unique_ptr<ActivityDTWrapper> activityWrapper;
  std::unique_ptr<CUDPListIter> udpNames;
  ROWCOL type = 0, settings = 0, value = 0;
  int editors = 0;
  pm::platform::HelpId helpWhileOpen{};
  ROWCOL editorRow = 0, editorCol = 0;
};

}  // namespace pm::test
