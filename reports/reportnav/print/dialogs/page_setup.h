#pragma once
// "Page Setup": a property sheet over one print job's profile with its own
// column of buttons (Print, Print Preview, Restore, OK, Cancel) and a page
// schematic below them that shows the settings as they stand, unsaved
// changes included. The Layout page edits line weights, orientation,
// margins and the report's position.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_propsheet.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/command_ids.h"
#include "reports/reportnav/controls/time_box.h"
#include "reports/reportnav/help_ids.h"
#include "reports/reportnav/print/core/print_dialog_rules.h"

namespace pm::reportnav::print {

class CPrintJob;
class CPrintDlg;
class CPageSetupSheet;
class CPageSchematic;

inline constexpr UINT IDD_PAGE_LAYOUT = 6113;
inline constexpr int IDC_SETUP_PRINT = 6178;
inline constexpr int IDC_SETUP_PREVIEW = 6179;
inline constexpr int IDC_SETUP_RESTORE = 6180;
inline constexpr int IDC_SETUP_OK = 6181;
inline constexpr int IDC_SETUP_CANCEL = 6182;
inline constexpr int IDC_SETUP_SCHEMATIC = 6186;
inline constexpr int IDC_LAYOUT_LINE = 1099;
inline constexpr int IDC_LAYOUT_OMIT = 1106;
inline constexpr int IDC_LAYOUT_LIGHT = 1100;
inline constexpr int IDC_LAYOUT_NORMAL = 1101;
inline constexpr int IDC_LAYOUT_HEAVY = 1102;
inline constexpr int IDC_LAYOUT_PORTRAIT = 1122;
inline constexpr int IDC_LAYOUT_LANDSCAPE = 1123;
inline constexpr int IDC_LAYOUT_TOP = 1125;
inline constexpr int IDC_LAYOUT_BOTTOM = 1127;
inline constexpr int IDC_LAYOUT_LEFT_MARGIN = 1128;
inline constexpr int IDC_LAYOUT_RIGHT_MARGIN = 1126;
inline constexpr int IDC_LAYOUT_LEFT = 1119;
inline constexpr int IDC_LAYOUT_CENTER = 1120;
inline constexpr int IDC_LAYOUT_RIGHT = 1121;
inline constexpr int IDC_MARGIN_EDIT = 1000;
inline constexpr int IDC_MARGIN_SPIN = 1001;
inline constexpr UINT WM_MARGIN_ACTIVE = WM_USER + 10100;
inline constexpr UINT WM_MARGIN_CHANGED = WM_USER + 10101;

// The miniature page: paints schematic::Layout of the sheet's values.
class CPageSchematic : public CStatic {
 public:
  BOOL Create(CPageSetupSheet* sheet, const RECT& rect, UINT id);
  void SetHighlight(DWORD bits) { highlight_ = bits; }
  DWORD Highlight() const { return highlight_; }
  void Refresh();
  // The values the picture shows, read through the sheet.
  schematic::Values ReadValues() const;

 protected:
  void OnPaint() override;
  bool PaintsItself() const override { return true; }

 private:
  CPageSetupSheet* sheet_ = nullptr;
  DWORD highlight_ = 0;
};

// A line-weight sample (1 light, 2 normal, 3 heavy).
class CLinePicture : public CStatic {
 public:
  void SetWeight(WORD weight) { weight_ = weight; }

 protected:
  void OnPaint() override;
  bool PaintsItself() const override { return true; }

 private:
  WORD weight_ = 0;
};

class CPageSetupPage;

// A framed margin field: an edit showing inches and a spin button; the
// value is kept in hundredths of a millimetre.
class CMarginBox : public CStatic {
 public:
  void Init(int id, CPageSetupPage* owner, LONG value, LONG minimum, LONG maximum);
  bool Validate();
  LONG Value() const { return value_; }
  void SetValue(LONG value);
  void SetMaximum(LONG maximum) { maximum_ = maximum; }
  LONG Maximum() const { return maximum_; }
  bool ErrorPending() const { return error_; }
  CEdit& Edit() { return edit_; }
  controls::CTvrSpinButton& Spin() { return spin_; }

  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  LRESULT OnSpinUp(WPARAM, LPARAM);
  LRESULT OnSpinDown(WPARAM, LPARAM);
  void Show();
  void Accept();
  void Changed();
  int id_ = 0;
  CPageSetupPage* owner_ = nullptr;
  CEdit edit_;
  controls::CTvrSpinButton spin_;
  LONG value_ = 0, minimum_ = 0, maximum_ = 0;
  bool error_ = false;
};

class CPageSetupPage : public CPropertyPage {
 public:
  CPageSetupPage(UINT templateId, HelpId helpContext);
  void Attach(CPageSetupSheet* sheet, CPrintJob* job) {
    sheet_ = sheet;
    job_ = job;
  }
  virtual void LoadSettings() { modified_ = false; }
  virtual void ShowSettings() {}
  virtual bool SaveSettings() = 0;
  virtual void UpdateState() {}
  virtual bool GetProperty(const char* column, RtmValue& value) const;
  void MarkModified(bool on);
  bool Modified() const { return modified_; }
  BOOL OnSetActive() override;
  BOOL OnKillActive() override { return TRUE; }

 protected:
  void Highlight(DWORD bits);
  CPageSetupSheet* sheet_ = nullptr;
  CPrintJob* job_ = nullptr;
  bool modified_ = false;
  HelpId helpContext_ = kNoHelp;
};

class CLayoutPage : public CPageSetupPage {
 public:
  CLayoutPage();
  void LoadSettings() override;
  void ShowSettings() override;
  bool SaveSettings() override;
  void UpdateState() override;
  bool GetProperty(const char* column, RtmValue& value) const override;
  BOOL OnKillActive() override;
  CMarginBox& Box(int id);

  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  BOOL OnInitDialog() override;

 private:
  void OnLineChange();
  void OnWeight();
  void OnOrientation();
  void OnPosition();
  LRESULT OnMarginActive(WPARAM, LPARAM);
  LRESULT OnMarginChanged(WPARAM, LPARAM);
  void ShowWeight();
  std::array<WORD, 3> weights_{};
  int current_ = -1;
  std::array<CLinePicture, 3> samples_;
  CMarginBox left_, top_, right_, bottom_;
  LONG pageWidth_ = 0, pageHeight_ = 0;
  LONG margins_[4] = {};  // left, top, right, bottom
  DWORD options_ = 0;
  WORD position_ = 0x10;
};

inline constexpr UINT IDD_PAGE_FONTS = 6115;
inline constexpr int IDC_FONT_ELEMENT = 1107;
inline constexpr int IDC_FONT_FACE = 1104;
inline constexpr int IDC_FONT_SIZE = 1110;
inline constexpr int IDC_FONT_BOLD = 1111;
inline constexpr int IDC_FONT_ITALIC = 1112;
inline constexpr int IDC_FONT_UNDERLINE = 1113;
inline constexpr int IDC_FONT_DESCRIPTION = 1108;
inline constexpr int IDC_FONT_SAMPLE = 1106;

class CFontPage;
// The current element's name in the chosen font.
class CFontSample : public CStatic {
 public:
  void SetPage(CFontPage* page) { page_ = page; }

 protected:
  void OnPaint() override;
  bool PaintsItself() const override { return true; }

 private:
  CFontPage* page_ = nullptr;
};

// The four print fonts from the fonts the printer offers.
class CFontPage : public CPageSetupPage {
 public:
  CFontPage();
  ~CFontPage() override;
  void LoadSettings() override;
  void ShowSettings() override;
  bool SaveSettings() override;
  bool GetProperty(const char* column, RtmValue& value) const override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  struct Record {
    std::string spec;
    int face = -1;  // index into the families, -1 when the printer lacks it
    int size = 0;   // tenths of a point
    int flags = 0;
  };
  struct Family {
    std::string face;
    DWORD type = 0;
    std::vector<int> heights;  // raster faces: the sizes the printer gives
  };
  const Record& Current() const { return records_[current_ < 0 ? 0 : current_]; }
  int CurrentIndex() const { return current_; }
  HFONT SampleFont() const { return font_; }
  const std::vector<Family>& Families() const { return families_; }

 protected:
  BOOL OnInitDialog() override;

 private:
  void SelectElement();
  void FillSizes(int wantedPoints);
  void OnFace();
  void Store();
  void UpdateSample();
  std::array<Record, 4> records_{};
  std::vector<Family> families_;
  int current_ = -1;
  int faceIndex_ = -1, sizeIndex_ = -1;
  HFONT font_ = nullptr;
  CFontSample sample_;
};

inline constexpr UINT IDD_PAGE_TEXT = 6116;
inline constexpr int IDC_TEXT_ELEMENT = 1107;
inline constexpr int IDC_TEXT_ALIGNMENT = 1129;
inline constexpr int IDC_TEXT_TOP = 1130;
inline constexpr int IDC_TEXT_BOTTOM = 1131;
inline constexpr int IDC_TEXT_TEMPLATE = 1127;
inline constexpr int IDC_TEXT_MENU = 1128;
inline constexpr int IDC_TEXT_SAMPLE = 1106;
inline constexpr UINT WM_FIELD_MENU = WM_USER + 10200;

// The small button that opens the field menu: a press only tells the owner.
class CMenuButton : public CStatic {
 public:
  void SetOwnerPage(CWnd* owner) { owner_ = owner; }
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  void OnPaint() override;
  bool PaintsItself() const override { return true; }

 private:
  LRESULT OnLButtonDown(WPARAM, LPARAM);
  CWnd* owner_ = nullptr;
};

class CTextPage;
// The current element's template expanded for the job in its print font.
class CTextSample : public CStatic {
 public:
  void SetPage(CTextPage* page) { page_ = page; }

 protected:
  void OnPaint() override;
  bool PaintsItself() const override { return true; }

 private:
  CTextPage* page_ = nullptr;
};

class CTextPage : public CPageSetupPage {
 public:
  CTextPage();
  ~CTextPage() override;
  void LoadSettings() override;
  void ShowSettings() override;
  bool SaveSettings() override;
  bool GetProperty(const char* column, RtmValue& value) const override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  struct Element {
    std::string text;
    WORD position = 0x10;
  };
  int Current() const { return current_; }
  const Element& ElementAt(int i) const { return elements_[i]; }
  HFONT SampleFont() const { return font_; }
  CPrintJob* Job() const { return job_; }
  // The field menu's entries for the template: (command, label, checked).
  struct Field {
    CommandId command;
    std::string label;
    bool checked;
  };
  std::vector<Field> FieldMenu() const;

 protected:
  BOOL OnInitDialog() override;

 private:
  void SelectElement();
  void OnElement();
  void OnAlignment();
  void OnTopBottom();
  void OnTemplateChange();
  LRESULT OnFieldMenu(WPARAM, LPARAM);
  void Highlight();
  std::array<Element, 4> elements_{};
  int current_ = -1;
  HFONT font_ = nullptr;
  CMenuButton menu_;
  CTextSample sample_;
};

class CPageSetupSheet : public CPropertySheet {
 public:
  CPageSetupSheet(CPrintDlg* owner, CPrintJob* job, UINT startPage = 0);
  ~CPageSetupSheet() override;
  // 1 OK, 2 Cancel, 3 Print, 4 Print Preview.
  INT_PTR DoModal() override;
  bool GetProperty(const char* column, RtmValue& value) const;
  void UpdateButtons();
  bool ApplyAll();
  void SetHelpContext(HelpId id);
  CPageSchematic& Schematic() { return schematic_; }
  CLayoutPage& Layout() { return layout_; }
  CTextPage& Text() { return text_; }
  CFontPage& Fonts() { return fonts_; }
  CPrintJob* Job() const { return job_; }
  // The sheet whose DoModal runs (innermost), for drivers.
  static CPageSetupSheet* Running();

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  BOOL OnInitDialog() override;

 private:
  void AddSetupPage(CPageSetupPage* page);
  CPrintDlg* owner_ = nullptr;
  CPrintJob* job_ = nullptr;
  CLayoutPage layout_;
  CFontPage fonts_;
  CTextPage text_;
  CPageSchematic schematic_;
  std::array<CButton, 5> buttons_;
  bool buttonsMade_ = false;
  bool helpPushed_ = false;
};

// The print dialog's "Page Set&up...": the sheet of the job run modally;
// 1 OK, 2 Cancel, 3 Print, 4 Print Preview.
int RunPageSetup(CWnd* owner, CPrintJob* job);

}  // namespace pm::reportnav::print
