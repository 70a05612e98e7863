#pragma once
// The "Font" page of diagram objects: face, style, size, script, underline
// and strikeout, with how far the choice reaches (this diagram, this model,
// all instances of an arrow, every object sharing the font). One page class
// does the work; the variants only change the wording and which scope boxes
// are shown.
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "uiresources/string_ids.h"

// What the font name list keeps per face: the enumerated logical font and
// its type bits (1 raster, 2 device, 4 TrueType).
class CItemData {
 public:
  CItemData(const LOGFONT& lf, DWORD type) : m_lf(lf), m_dwType(type) {}
  LOGFONT m_lf;
  DWORD m_dwType;
};

// The font name list: each face with the TrueType (13053) or printer
// (13054) mark before it.
class CFontCombo : public CComboBox {
 public:
  void DrawItem(DRAWITEMSTRUCT* item) override;
};

// The sample: "AaBbYyZz" in the sample font, centred.
class CFontSampleWnd : public CWnd {
 public:
  BOOL Create(const RECT& rect, CWnd* parent, UINT id);
  void SetSampleFont(HFONT font) { m_hFont = font; }
  void OnPaint() override;

 protected:
  bool PaintsItself() const override { return true; }

 private:
  HFONT m_hFont = nullptr;  // the page's
};

class CXVNameFontPropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 512 };
  enum {
    IDC_FONT_NAME = 51200,
    IDC_STYLE = 51201,
    IDC_SIZE = 51202,
    IDC_SAMPLE = 51203,
    IDC_STRIKEOUT = 51204,
    IDC_UNDERLINE = 51205,
    IDC_NAME_LABEL = 51206,
    IDC_NAME = 51207,
    IDC_IN_DIAGRAM = 51210,
    IDC_ALL_OCCURRENCES = 51211,
    IDC_IN_MODEL = 51212,
    IDC_ARROW_INSTANCES = 51213,
    IDC_GLOBAL_GROUP = 51214,
    IDC_SCOPE_GROUP = 51215,
    IDC_SCRIPT = 51216,
  };
  // Item data of the style list.
  enum { kItalic = 1, kBold = 32, kRegular = 64, kBoldItalic = 33 };

  explicit CXVNameFontPropPage(UINT captionId);
  ~CXVNameFontPropPage() override;

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  void FillFontNames();
  void FillScripts();
  void FillStyles();
  void UpdateSample();

  // What the page holds now.
  const LOGFONT& GetWorkingFont() const { return m_lf; }
  int GetPointSize() const { return m_nSize; }
  HFONT GetSampleFont() const { return m_hSampleFont; }
  int GetStyleFlags() const { return m_nStyleFlags; }
  CFontCombo& FontNames() { return m_fontNames; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnFaceSelected();
  void OnFaceTyped();
  void OnStyleSelected();
  void OnScriptSelected();
  void OnSizeSelected();
  void OnSizeTyped();
  void OnEffect();
  void OnScope(UINT id);
  // Sets a check box's text to a message with one text argument.
  void SetBoxText(int id, pm::uiresources::StringId message, pm::uiresources::StringId kindId);

  CFontCombo m_fontNames;
  CFontSampleWnd m_sample;
  int m_bStrikeout = 0;
  int m_bUnderline = 0;
  std::string m_strFaceName;
  int m_nSize = 0;
  LOGFONT m_lf{};
  HFONT m_hSampleFont = nullptr;
  BYTE m_nCharSet = 0;
  int m_nWeight = 400;
  BYTE m_bItalic = 0;
  int m_nStyleFlags = 0;
  bool m_bBusy = false;  // inside a step that changes the lists
  std::vector<std::unique_ptr<CItemData>> m_itemData;
};

// Activities of IDEF0, IDEF3 and DFD diagrams.
class CXVActivityFontPropPage : public CXVNameFontPropPage {
 public:
  explicit CXVActivityFontPropPage(UINT captionId) : CXVNameFontPropPage(captionId) {}
  BOOL OnInitDialog() override;
};

// Data stores, external references, referents, junctions, swim lanes: the
// scope boxes name the kind (plural string id).
class CXVOthrActivityFontPropPage : public CXVNameFontPropPage {
 public:
  CXVOthrActivityFontPropPage(UINT captionId, pm::uiresources::StringId kindId)
      : CXVNameFontPropPage(captionId), m_nKindId(kindId) {}
  BOOL OnInitDialog() override;

 protected:
  pm::uiresources::StringId m_nKindId;
};

class CXVArrowFontPropPage : public CXVOthrActivityFontPropPage {
 public:
  explicit CXVArrowFontPropPage(UINT captionId)
      : CXVOthrActivityFontPropPage(captionId, pm::uiresources::kStrArrows) {}
  BOOL OnInitDialog() override;
};

class CXVTextFontPropPage : public CXVNameFontPropPage {
 public:
  explicit CXVTextFontPropPage(UINT captionId) : CXVNameFontPropPage(captionId) {}
  BOOL OnInitDialog() override;
};

// The ruler of a swim lane diagram: no scope at all.
class CRulerTextFontPropPage : public CXVNameFontPropPage {
 public:
  CRulerTextFontPropPage(UINT captionId, UINT /*unused*/) : CXVNameFontPropPage(captionId) {}
  BOOL OnInitDialog() override;
};

class CNodeTreeFontPropPage : public CXVNameFontPropPage {
 public:
  explicit CNodeTreeFontPropPage(UINT captionId) : CXVNameFontPropPage(captionId) {}
  BOOL OnInitDialog() override;
};

namespace pm::proppages {

// Paints "AaBbYyZz" (string 14286) into rect: centred when it is narrower,
// else at the left edge; its baseline at bottom - (height - (ascent -
// internal leading)) / 2, never below the bottom; clipped to rect.
void DrawFontSample(HDC dc, const RECT& rect, HFONT font, COLORREF textColor);
// The style list entries a face offers for its style flags (1 italic,
// 32 bold, 64 regular), in list order.
std::vector<int> OfferedStyles(int flags);

// The font page for the factory: caption 16127 the ruler's; extra 11043
// the arrows', 14285 the text blocks', 1 the node trees', another string
// id the page of other objects with that plural kind name, 0 the
// activities'.
inline constexpr UINT kNodeTreeFontExtra = 1;
std::unique_ptr<CXVBasePropertyPage> MakeFontPage(UINT captionId, UINT extra);

}  // namespace pm::proppages
