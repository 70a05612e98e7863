#pragma once
// The swim lane pages of a swim lane diagram's sheet: the "Scale" page
// chooses the UDP behind the diagram's scale with its range, increments,
// position and label; the "Display" page chooses which candidates (roles of
// the lane role group, or values of the lane UDP) are lanes and whether a
// lane label shows its role's bitmap.
#include <functional>
#include <string>
#include <vector>

#include "modelstudio/gridcells/xv_edit.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "platform/qt/qt_sfttree.h"
#include "procdata/core/intl.h"

namespace pm::diagramkinds {
// Today's date for new scales; the system's local date unless a test put
// another clock in (null restores it).
void SetScaleClock(std::function<uDate()> clock);
uDate ScaleToday();
}  // namespace pm::diagramkinds

class CSwimRulerPropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 559 };
  enum {
    IDC_NAME = 55900,
    IDC_NAME_LABEL = 55901,
    IDC_UDP = 55902,
    IDC_TOP = 55903,
    IDC_BOTTOM = 55904,
    IDC_LEFT = 55905,
    IDC_RIGHT = 55906,
    IDC_MAJOR = 55907,
    IDC_MINOR = 55908,
    IDC_LABEL = 55909,
    IDC_LEFT_DATE = 55910,
    IDC_RIGHT_DATE = 55911,
    IDC_LEFT_STATIC = 55912,
    IDC_RIGHT_STATIC = 55913,
  };

  explicit CSwimRulerPropPage(UINT captionId = 14340);

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL ValidateObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  int m_nTop = 1;
  int m_nBottom = 1;
  std::string m_strLabel;
  double m_dLeft = 0;
  double m_dRight = 0;
  double m_dMajor = 0;
  double m_dMinor = 0;
  std::string m_strLeftDate;
  std::string m_strRightDate;
  int m_nUdpType = 3;
  uDate m_leftDate{};
  uDate m_rightDate{};

  CComboBox& UdpList() { return m_udpList; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnUdpChosen();
  void OnFlagClicked() { OnDataChanged(); }
  // Shows the number or the date fields for the data type of the UDP at
  // that definition index, with the left and right statics to match.
  void ShowRangeFields(int udp);

  CComboBox m_udpList;
  CButton m_top, m_bottom;
  CXVEdit m_label, m_left, m_right, m_major, m_minor, m_leftDateEdit, m_rightDateEdit;
};

// The candidate tree: its cell clicks and selection changes go to the page.
class CSwimLaneCandidateTree : public CSftTree {
 public:
  std::function<BOOL(const pm::platform::ui::TreeEvent&)> onEvent;
  BOOL OnTreeEvent(const pm::platform::ui::TreeEvent& event) override {
    return onEvent ? onEvent(event) : FALSE;
  }
};

class CSwimSelectionPropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 552 };
  enum {
    IDC_NAME_LABEL = 55200,
    IDC_NAME = 55201,
    IDC_TREE = 55202,
    IDC_SELECT_ALL = 55203,
    IDC_CLEAR_ALL = 55204,
  };

  explicit CSwimSelectionPropPage(UINT captionId = 14320);
  ~CSwimSelectionPropPage() override;

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  CSwimLaneCandidateTree& Tree() { return m_tree; }
  // 1 checked, 0 unchecked, -1 anything else (columns 0 and 1).
  int GetCellState(int item, int column) const;
  void SetCellState(int item, int column, bool checked);

  void OnSelectAll();
  void OnClearAll();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnTreeEvent(const pm::platform::ui::TreeEvent& event);
  void OnCellClick(int item, int column);
  void OnSelectionChange();
  // Sets the cell and keeps the rule: no bitmap without the lane.
  void SetConsistent(int item, int column, bool checked);
  void SetAll(bool checked);

  BOOL m_bFirstActivation = TRUE;
  HBITMAP m_hChecked = nullptr;
  HBITMAP m_hUnchecked = nullptr;
  int m_nLastColumn = -1;
  std::vector<int> m_remembered;
  CSwimLaneCandidateTree m_tree;
  CButton m_selectAll, m_clearAll;
};
