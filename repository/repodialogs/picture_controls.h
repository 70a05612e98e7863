#pragma once
// Four small owner-drawn controls:
//
// - CPictureButton: a push button that shows a bitmap, raised, sunken or
//   latched down, embossed while disabled.
// - CPicture: a static control that shows one bitmap at its own size.
// - CHeadingBar: the column headings above a list; fixed columns keep their
//   width, columns of width -1 share what is left, width 0 hides one.
// - CCheckBoxList: a list box of check boxes whose labels and data live in
//   the result table "Check List Strings" and whose states live in the
//   table "Check List Settings" (one row per strings row), so that a dialog
//   can take the states out and put them back.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/qt/qt_controls.h"
#include "repodialogs_export.h"
#include "reportdata/resulttable/resulttable.h"
#include "uikits/uikit/uibitmaps.h"

class REPODIALOGS_API CPictureButton : public CButton {
 public:
  static constexpr UINT kLatchPattern = 20037;
  enum State : WORD { kDisabled = 0, kNormal = 1, kLatched = 2 };
  CPictureButton() = default;
  // The bitmap shown (0: none; the low 16 bits name the resource) and the
  // state; the size is read from the bitmap.
  void SetPicture(DWORD bitmapId, WORD state);
  void DrawItem(DRAWITEMSTRUCT* item) override;

  DWORD m_nBitmapId = 0;
  WORD m_nState = kDisabled;
  DWORD m_nBitmapWidth = 0, m_nBitmapHeight = 0;

 private:
  pm::uikit::Bitmap m_bitmap;
};

class REPODIALOGS_API CPicture : public CStatic {
 public:
  CPicture() = default;
  void OnPaint() override;
  pm::uikit::Bitmap m_bitmap;

 protected:
  bool PaintsItself() const override { return true; }
};

class REPODIALOGS_API CHeadingBar : public CStatic {
 public:
  CHeadingBar() = default;
  ~CHeadingBar() override { SetEmpty(); }
  CHeadingBar(const CHeadingBar&) = delete;
  CHeadingBar& operator=(const CHeadingBar&) = delete;

  // Appends a column: its heading, its width (-1 shares the free width, 0
  // hides it) and optionally a bitmap resource drawn before the text.
  void AddColumn(const std::string& heading, DWORD width, UINT bitmapId = 0);
  void SetEmpty();
  void Scroll(int position, int minimum, int maximum);
  // The column under x (client pixels) and the offset inside it.
  BOOL GetColumn(int x, int& column, int& offset);
  void SetBody(CWnd* body) { m_pBody = body; }
  std::string GetHeading(int column) const;
  // The heading as drawn: without a leading "#", "!" or "+".
  static std::string ShownHeading(const std::string& heading);
  // Left edges of the columns and, last, the right end, for a client width.
  void ComputePositions(int clientWidth);
  const std::vector<DWORD>& Positions() const { return m_positions; }
  int ScrollOffset() const { return m_nOffset; }
  void OnPaint() override;

 protected:
  bool PaintsItself() const override { return true; }
  std::vector<std::unique_ptr<pm::uikit::Bitmap>> m_bitmaps;
  std::vector<std::unique_ptr<pm::uikit::Bitmap>> m_backgrounds;
  std::vector<std::string> m_headings;
  std::vector<DWORD> m_widths;
  std::vector<DWORD> m_positions;
  int m_nOffset = 0;
  CWnd* m_pBody = nullptr;
};

class REPODIALOGS_API CCheckBoxList : public CListBox {
 public:
  static constexpr UINT kBmpChecked = 20302, kBmpUnchecked = 20303, kBmpThirdState = 20427;
  // Posted to the parent after a toggle.
  static constexpr UINT kToggled = 0x2B11;
  enum Setting { kChecked = 1, kBold = 2, kGrayed = 3 };

  CCheckBoxList();
  ~CCheckBoxList() override;
  CCheckBoxList(const CCheckBoxList&) = delete;
  CCheckBoxList& operator=(const CCheckBoxList&) = delete;

  int AddItem(const char* label, LONG data);
  void ResetContent();
  const char* GetString(int line) const;
  int GetString(int line, std::string& text) const;
  void SetString(int line, const char* text);
  LONG GetCheckBoxData(int line) const;
  void SetCheckBoxData(int line, LONG data);
  void SetChecked(int line, WORD value);
  void SetBold(int line, BOOL bold);
  void SetGrayed(int line, BOOL grayed);
  int IsChecked(int line, HRTM settings = 0) const;
  WORD GetSetting(int line, int setting) const;
  HRTM CreateSettingsRtm();
  HRTM GetSettings() const { return m_hSettings; }
  // Takes the table over; answers the previous one, which is the caller's.
  HRTM RestoreSettings(HRTM settings);
  void MoveItem(int from, int to);
  int GetOriginalPos(int line) const;
  int GetCurrentPos(int stringsRow) const;
  void SetRedraw(BOOL redraw) { m_bRedraw = redraw; }
  HRTM GetStrings() const { return m_hStrings; }

  // Flips the current line's box (0 -> 1, 1 or -1 -> 0, other values
  // stay) and tells the parent.
  void Toggle();
  void OnLButtonDown(UINT flags, POINT point);
  void OnLButtonDblClk(UINT flags, POINT point);
  void OnChar(UINT character);
  // The check box of a line in client pixels; empty above the top line.
  RECT CheckBoxRect(int line) const;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  void DrawItem(DRAWITEMSTRUCT* item) override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 private:
  LRESULT OnKeyDownMessage(WPARAM key, LPARAM);
  LRESULT OnCharMessage(WPARAM character, LPARAM);
  HRTMROW StringsRow(int line) const;
  int StringsRowNumber(int line) const;
  HRTMROW SettingsRow(int line) const;
  void UpdateSetting(int line, int setting, WORD value);
  void RepaintLine(int line);
  void Hook();

  std::vector<HRTMROW> m_rows;
  HRTM m_hStrings = 0;
  HRTM m_hSettings = 0;
  BOOL m_bRedraw = TRUE;
  pm::uikit::Bitmap m_checked, m_unchecked, m_third;
  int m_nBoxWidth = 13, m_nBoxHeight = 13;
  class Filter;
  Filter* m_pFilter = nullptr;
};
