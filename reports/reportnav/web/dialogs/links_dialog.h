#pragma once
// "Links": the links of a page, all or those that do not resolve, with the
// properties of the selected one, and the way to the Web Page dialog.
#include <memory>

#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/controls/prop_value_box.h"
#include "reports/reportnav/web/dialogs/core/link_choices.h"

namespace pm::reportnav::web {

inline constexpr UINT IDD_LINKS = 6281;
inline constexpr int IDC_LINKS_TITLE = 1209;
inline constexpr int IDC_LINKS_LIST = 1183;
inline constexpr int IDC_LINKS_ALL = 1073;
inline constexpr int IDC_LINKS_UNRESOLVED = 1214;
inline constexpr int IDC_LINKS_BASE = 1215;
inline constexpr int IDC_LINKS_PROPERTIES = 1198;
inline constexpr int IDC_LINKS_PROPERTIES_AREA = 1201;
inline constexpr int IDC_LINKS_FIND = 1207;
inline constexpr int IDC_LINKS_MOVE = 1208;
inline constexpr int IDC_LINKS_DELETE = 1211;
inline constexpr int IDC_LINKS_EDIT_PAGE = 1195;

class CLinkResolveDlg : public CDialog {
 public:
  CLinkResolveDlg(CWebPage& page, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  // Cleared by the Web Page dialog, which has the page open already.
  void EnableEditPage(bool on) { editEnabled_ = on; }
  CLinkChoices& Choices() { return choices_; }
  controls::CPropValueBox& PropertyBox() { return properties_; }
  CHtmlElement* SelectedElement();

 private:
  void FillList(bool all);
  void ShowProperties();
  void OnAll() { OnRadio(); }
  void OnRadio();
  void OnSelChange() { ShowProperties(); }
  void OnEditPage();
  void OnNoAction() {}

  CWebPage& page_;
  CLinkChoices choices_;
  controls::CPropValueBox properties_;
  bool editEnabled_ = true;
};

}  // namespace pm::reportnav::web
