#pragma once
// Picture buttons for dialogs: CUIStandardBitmapButton turns a push button
// of a template into one that shows one of a fixed set of 24-by-24 pictures
// (or pictures named after its caption) in its up, pressed, focused and
// disabled states; CUIBitmapToggleButton stays down or up between clicks;
// CUIRadioButtonSet keeps exactly one of its toggle buttons down and lines
// them up.
//
// The layer has no bitmap button yet: the button keeps its four bitmaps and
// draws them itself (DrawItem, with a context over the button).
#include <string>
#include <vector>

#include "platform/qt/qt_controls.h"
#include "uikit_export.h"
#include "uikits/uikit/uibitmaps.h"

class CUIRadioButtonSet;

namespace pm::uikit {
class BitmapButtonWidget;
}

class UIKIT_API CUIStandardBitmapButton : public CButton {
 public:
  enum Types_e {
    Caption = 0,
    Delete,
    ToggleDelete,
    Info,
    DetailView,
    ListView,
    Insert,
    Add,
    Open,
    Show,
    Hide,
    Properties,
    Pin
  };

  CUIStandardBitmapButton();
  ~CUIStandardBitmapButton() override;

  // Takes the place of the dialog's button `controlId` and loads the four
  // pictures of the set (base name + "U", "D", "F", "X"), sizing the button
  // to its up picture. False when the control is missing or the type is
  // not one of the sets (the control stays taken then).
  bool Initialize(Types_e type, int controlId, CWnd* parent);

  // The bitmap button's four pictures, by name through the resource chain;
  // FALSE when the up picture is missing.
  BOOL LoadBitmaps(LPCSTR up, LPCSTR down = nullptr, LPCSTR focus = nullptr,
                   LPCSTR disabled = nullptr);
  void SizeToContent();
  // Draws the picture of the state: disabled, down (selected), focused or up.
  void DrawItem(DRAWITEMSTRUCT* item) override;

  const pm::uikit::Bitmap& UpBitmap() const { return m_bitmap; }
  const pm::uikit::Bitmap& DownBitmap() const { return m_bitmapSel; }
  const pm::uikit::Bitmap& FocusBitmap() const { return m_bitmapFocus; }
  const pm::uikit::Bitmap& DisabledBitmap() const { return m_bitmapDisabled; }

  // The base name of a set; empty for Caption and for values outside the sets.
  static std::string BaseName(int type);

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;
  // A press of the left button, before the button's own handling of it.
  virtual void OnLButtonDown() {}

 private:
  friend class pm::uikit::BitmapButtonWidget;
  pm::uikit::Bitmap m_bitmap, m_bitmapSel, m_bitmapFocus, m_bitmapDisabled;
};

class UIKIT_API CUIBitmapToggleButton : public CUIStandardBitmapButton {
 public:
  CUIBitmapToggleButton();
  ~CUIBitmapToggleButton() override;

  void SetDown(bool down);
  bool IsDown() const;
  void DrawItem(DRAWITEMSTRUCT* item) override;

 protected:
  friend class CUIRadioButtonSet;
  // The top-left corner in the parent's client coordinates and the size of
  // the up picture.
  void GetSize(POINT& position, int& width, int& height);
  void SetRadioButtonSet(CUIRadioButtonSet* set);
  // A click: a button of a set goes down and raises the others; one without
  // a set flips.
  void OnLButtonDown() override;

 private:
  CUIRadioButtonSet* m_pRadioSet = nullptr;
  bool m_bDown = false;
};

class UIKIT_API CUIRadioButtonSet {
 public:
  enum Direction_e { Horizontal = 1, Vertical = 2 };
  enum AlignOn_e { First = 1, Last = 2 };

  CUIRadioButtonSet() = default;
  CUIRadioButtonSet(const CUIRadioButtonSet&) = default;
  CUIRadioButtonSet& operator=(const CUIRadioButtonSet&) = default;
  virtual ~CUIRadioButtonSet();

  void AddButton(CUIBitmapToggleButton& button);
  // Every button of the set but this one goes up.
  void SetDown(CUIBitmapToggleButton* button);
  // Lines the buttons up from the first (or the last) one, each a picture's
  // width or height from the next.
  void Align(Direction_e direction, AlignOn_e alignOn);
  const std::vector<CUIBitmapToggleButton*>& Buttons() const { return m_buttons; }

 private:
  std::vector<CUIBitmapToggleButton*> m_buttons;
};

namespace pm::uikit {

// The positions Align gives: from the reference button at `reference`
// (index 0 for First, the last for Last), each step a picture's size.
UIKIT_API std::vector<POINT> AlignedPositions(size_t count, bool fromFirst, bool horizontal,
                                              POINT reference, int width, int height);

}  // namespace pm::uikit
