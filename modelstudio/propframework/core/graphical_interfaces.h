#pragma once
// The graphical and diagram-kind property interfaces: fonts, colours, box
// and arrow styles, node tree layout settings, draw styles, box shapes, text
// blocks, organization chart boxes, swim lanes and the time ruler. They
// follow the conventions of property_interfaces.h. Colour values are indexes
// into the model's palette; 255 means no colour of the object's own.
#include <string>
#include <vector>

#include "modelstudio/shell/core/xvfont_value.h"
#include "platform/core/wintypes.h"
#include "procdata/core/model.h"

class XVColor;
class CSftTree;
struct DRAWITEMSTRUCT;
struct sSwimDispOption;

// --- fonts ---

class XVBaseFontProp {
 public:
  virtual void GetFont(XVFontValue& font) = 0;
  virtual BOOL SetFont(XVFontValue font) = 0;
  // The stored font goes to every object of the kind in the diagram.
  virtual BOOL ApplyFontToDiagram() = 0;
  // Remembered for the next SetFont, which then changes every occurrence of
  // the font in the model.
  virtual BOOL SetChangeAllOccurrences(BOOL flag) = 0;
  virtual ~XVBaseFontProp();
};

class XVBaseChangeAllFontProp : public XVBaseFontProp {
 public:
  // Every object of the kind in the model.
  virtual BOOL ApplyFontToModel(BOOL flag) = 0;
};

class XVBaseActivityFontProp : public XVBaseChangeAllFontProp {};

class XVBaseArrowFont : public XVBaseChangeAllFontProp {
 public:
  // The nets of the same arrow on the diagrams of diagram type below 2.
  virtual BOOL ApplyFontToArrowInstances(BOOL flag) = 0;
};

// --- colours ---

class XVBaseColorProp {
 public:
  // Binds the page's colour table object to the wrapper's model.
  virtual BOOL AttachColors(XVColor& colors) = 0;
  // "Set as default for new %s" with the plural kind name.
  virtual void GetDefaultCheckText(std::string& text) = 0;
  // "Apply to all occurrences of this %s" with the singular kind name.
  virtual void GetAllOccurrencesCheckText(std::string& text) = 0;
  virtual void DrawSample(DRAWITEMSTRUCT* item, COLORREF a, COLORREF b, COLORREF c) = 0;
  // Handed to the colour page's palette control.
  virtual int GetPaletteMode();
  virtual ~XVBaseColorProp();
};

class XVBaseDefaultColorProp {
 public:
  // The object's colour indexes become the model's defaults for new objects
  // of the kind.
  virtual void SetColorsAsDefault() = 0;
};

class XVBaseAllOccurancesColorProp {
 public:
  virtual void ApplyColorsToAllOccurrences() = 0;
};

// One colour role of an object (A, B or C). The three roles are distinct
// interfaces with the same operations; a wrapper that carries more than one
// gives each its own body through an intermediate class.
template <int Role>
class XVBaseColorRoleProp {
 public:
  // False when the index is 255 (no colour of its own).
  virtual BOOL GetColorIndex(int& index) = 0;
  virtual BOOL SetColorIndex(BYTE index) = 0;
  virtual void GetRoleName(std::string& name) = 0;
  // The accelerator letter of the role's control.
  virtual void GetRoleLetter(char& letter) = 0;
  virtual COLORREF GetDefaultColor() = 0;
};
using XVBaseColorAProp = XVBaseColorRoleProp<0>;
using XVBaseColorBProp = XVBaseColorRoleProp<1>;
using XVBaseColorCProp = XVBaseColorRoleProp<2>;

// --- box style ---

class XVGraphicalExtensionsProp {
 public:
  virtual BOOL SetStyleFlags(BYTE flags) = 0;
  // Bits 0-2: 0 standard, 1 custom bitmap, 2 custom shape, 3 both, 4
  // custom with neither; 8 show name, 16 show number, 32 show ABC data
  // (the drawing reads bit 1 as bitmap and 2 as shape). -1 without a box.
  virtual int GetStyleFlags() = 0;
  virtual BOOL SetShape(int shape) = 0;
  // -1 without a box.
  virtual int GetShape() = 0;
  virtual BOOL SetBitmap(int bitmap) = 0;
  // 0 without a box.
  virtual int GetBitmap() = 0;
  // 0 left, 1 centre, 2 right.
  virtual BYTE GetBitmapAlignment() = 0;
  virtual BOOL SetBitmapAlignment(BYTE alignment) = 0;
  virtual ~XVGraphicalExtensionsProp();
};

// --- arrow and lane line style ---

// Arrow types: 0 Precedence, 1 Relational, 2 Object flow, 3 Bidirectional,
// 4 Referent; 15 or -1 none.
class XVBaseArrowStyleProp {
 public:
  virtual int GetArrowType() = 0;
  virtual BOOL SetArrowType(int type) = 0;
  virtual BOOL SetTypeAsDefault(int type);
  virtual BOOL ApplyTypeToAllInstances(int type);
  virtual BOOL ApplyTypeToSegment(int type);
  virtual void GetWidthRange(int& minimum, int& maximum) = 0;
  virtual void GetWidth(int& width) = 0;
  virtual BOOL SetWidth(int width) = 0;
  virtual BOOL SetWidthAsDefault(int width);
  virtual BOOL ApplyWidthToAllInstances(int width);
  virtual BOOL ApplyWidthToSegment(int width);
  virtual BOOL IsDFD() = 0;
  virtual BOOL IsIDEF3() = 0;
  virtual BOOL IsSwimLane() = 0;
  // 0: the page hides its all-instances and default controls.
  virtual BOOL IsArrowNamed() = 0;
  virtual BOOL IsStyleEditable();
  virtual ~XVBaseArrowStyleProp();
};

// --- node tree and organization chart layout ---

class XVBaseNodeStyleProp {
 public:
  virtual int GetBulletLastLevel() = 0;
  virtual int GetDrawNodeNumbers() = 0;
  virtual int GetDrawBoxes() = 0;
  // 0 fit each box, 1 one size per row, 2 all one size; 255 for another.
  virtual int GetBoxStyle() = 0;
  virtual int GetIncludeKit() = 0;
  virtual int GetIncludeTitle() = 0;
  // 0 diagonal, 1 orthogonal; 255 for another.
  virtual int GetConnectionStyle() = 0;
  // Organization charts: 2 role name, 4 resource name, 8 role group name.
  virtual int GetBoxContents() = 0;
  virtual void SetBulletLastLevel(int value) = 0;
  virtual void SetDrawNodeNumbers(int value) = 0;
  virtual void SetDrawBoxes(int value) = 0;
  virtual void SetBoxStyle(int value) = 0;
  virtual void SetIncludeKit(int value) = 0;
  virtual void SetIncludeTitle(int value) = 0;
  virtual void SetConnectionStyle(int value) = 0;
  virtual void SetBoxContents(int value) = 0;
  virtual ~XVBaseNodeStyleProp();
};

// --- draw styles ---

// Model wrappers keep the model's own draw style value and its draw style
// byte for diagrams; diagram wrappers the draw style byte of their page.
class XVDrawStyleProp {
 public:
  virtual BOOL SetModelDrawStyle(BYTE style) = 0;
  virtual BYTE GetModelDrawStyle() = 0;
  virtual BOOL SetDiagramDrawStyle(BYTE style) = 0;
  virtual BYTE GetDiagramDrawStyle() = 0;
  virtual ~XVDrawStyleProp();
};

// The model's 12 activity box shape entries.
class XVActivityBoxShapeProp {
 public:
  virtual ~XVActivityBoxShapeProp();
  // Appends the entries.
  virtual void GetShapes(std::vector<int>& shapes) = 0;
  // Stores as many entries as the array holds.
  virtual void SetShapes(std::vector<int> shapes) = 0;
};

// --- text blocks ---

class XVTextBlockProp {
 public:
  // The block's own text; empty for the two model-text kinds.
  virtual void GetText(std::string& text) = 0;
  virtual BOOL SetText(std::string text) = 0;
  virtual void GetPurpose(std::string& text) = 0;
  virtual BOOL SetPurpose(std::string text) = 0;
  virtual void GetViewpoint(std::string& text) = 0;
  virtual BOOL SetViewpoint(std::string text) = 0;
  // 0 context, 1 decomposition, 2 node tree or organization chart.
  virtual void GetPageType(int& type) = 0;
  // 1 viewpoint, 2 purpose, 3 plain text.
  virtual void GetTextKind(int& kind) = 0;
  virtual ~XVTextBlockProp();
};

// --- organization charts ---

class XVOrgChartRootIdProp {
 public:
  virtual void GetRootId(int& id) = 0;
  virtual BOOL SetRootId(int id) = 0;
  virtual ~XVOrgChartRootIdProp();
};

class XVOrgChartNextLevelProp {
 public:
  // Makes the box's children match a list of role associations.
  virtual BOOL SetSubordinates(std::vector<int> associations) = 0;
  virtual ~XVOrgChartNextLevelProp();
};

class XVOrgChartBoxProp {
 public:
  virtual int GetBoxAssociation() = 0;
  virtual void SetBoxAssociation(int association) = 0;
  virtual void GetSiblingAssociations(int box, std::vector<int>& associations) = 0;
  virtual int GetParentBox(int box) = 0;
  virtual void GetChildAssociations(int box, std::vector<int>& associations) = 0;
  virtual int GetBoxIndex() = 0;
  virtual void SetSpareValue(int value) = 0;
  virtual int GetPendingAssociation() = 0;
  virtual void SetPendingAssociation(int association) = 0;
  // Asks before subordinates that have boxes of their own would go for the
  // list (as SetSubordinates takes it); FALSE when the user keeps them.
  virtual BOOL ConfirmSubordinates(const std::vector<int>& associations) = 0;
  virtual ~XVOrgChartBoxProp();
};

// --- swim lanes ---

class XVBaseSwimLaneTypeProp {
 public:
  virtual int GetLaneType() = 0;
  virtual BOOL SetLaneType(int type) = 0;
  // The UDP index or role type id the lanes come from.
  virtual int GetLaneSourceId() = 0;
  virtual BOOL SetLaneSourceId(int id) = 0;
  virtual int GetCopy() = 0;
  virtual BOOL SetCopy(int copy) = 0;
  // -1 for an existing diagram.
  virtual int GetSourceDiagram() = 0;
  virtual BOOL SetSourceDiagram(int diagram) = 0;
  virtual ~XVBaseSwimLaneTypeProp();
};

class XVBaseSwimLaneListProp {
 public:
  virtual int FillLaneCandidates(CSftTree* tree, int laneType, int source) = 0;
  virtual int GetLaneList(std::vector<sSwimDispOption>& lanes) = 0;
  virtual int SetLaneList(std::vector<sSwimDispOption>& lanes, int changed) = 0;
  virtual ~XVBaseSwimLaneListProp();
};

// The time ruler of a swim lane diagram; the first nineteen operations
// forward to the page ruler.
class XVBaseRulerProp {
 public:
  virtual int GetUdpId() = 0;
  virtual void SetUdpId(int udp) = 0;
  virtual void GetLeftValue(uUdf& value) = 0;
  virtual void SetLeftValue(uUdf value) = 0;
  virtual void GetRightValue(uUdf& value) = 0;
  virtual void SetRightValue(uUdf value) = 0;
  virtual void GetMajorInc(uUdf& value) = 0;
  virtual void SetMajorInc(uUdf value) = 0;
  virtual void GetMinorInc(uUdf& value) = 0;
  virtual void SetMinorInc(uUdf value) = 0;
  virtual void GetDisplayFlags(int& top, int& bottom) = 0;
  virtual void SetDisplayFlags(int top, int bottom) = 0;
  virtual void GetLabelStr(std::string& label) = 0;
  virtual int SetLabelStr(std::string label) = 0;
  virtual void GetUnitFont(XVFontValue& font) = 0;
  // 1 also when nothing was stored (no model or no ruler).
  virtual int SetUnitFont(XVFontValue font) = 0;
  virtual void GetLabelFont(XVFontValue& font) = 0;
  virtual int SetLabelFont(XVFontValue font) = 0;
  virtual int GetRulerUDPType() = 0;
  // Creates the page's ruler or adopts an existing one.
  virtual BOOL CreateRuler() = 0;
  // Destroys it when the wrapper holds it.
  virtual BOOL DeleteRuler() = 0;
};
