#pragma once
// The sheet wrappers of a text block on a diagram: an existing one, and one
// still to be placed, which its first stored text creates. A block shows its
// own text or one of the two model texts that all blocks of that kind share
// (the viewpoint or the purpose).
#include <string>

#include "modelstudio/propframework/core/diagram_window.h"
#include "modelstudio/propframework/core/graphical_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "procdata/core/diagram.h"
#include "uiresources/string_ids.h"

class XVTextBlockWrapper : public XVBaseWrapper,
                           public XVTextBlockProp,
                           public XVBaseFontProp,
                           public XVBaseColorProp,
                           public XVBaseDefaultColorProp,
                           public XVBaseColorAProp {
 public:
  XVTextBlockWrapper(XVBaseDiagramHitHandler* hitHandler, sTxt* record, sDiagr* diagram,
                     sModel* model, int index);

  // Marks the model changed, invalidates the model definition area and
  // repaints the diagram's window.
  void UpdateDisplay() override;

  // --- texts: an empty own text stores "T", an empty model text the kind's
  // name ---
  void GetText(std::string& text) override;
  BOOL SetText(std::string text) override;
  void GetPurpose(std::string& text) override;
  BOOL SetPurpose(std::string text) override;
  void GetViewpoint(std::string& text) override;
  BOOL SetViewpoint(std::string text) override;
  void GetPageType(int& type) override;
  void GetTextKind(int& kind) override;

  // --- font ---
  void GetFont(XVFontValue& font) override;
  BOOL SetFont(XVFontValue font) override;
  // Every text block of the diagram, and the diagram's font for new ones.
  BOOL ApplyFontToDiagram() override;
  BOOL SetChangeAllOccurrences(BOOL flag) override;

  // --- text colour ---
  BOOL AttachColors(XVColor& colors) override;
  void GetDefaultCheckText(std::string& text) override;
  void GetAllOccurrencesCheckText(std::string& text) override;
  void DrawSample(DRAWITEMSTRUCT* item, COLORREF a, COLORREF b, COLORREF c) override;
  void SetColorsAsDefault() override;
  BOOL GetColorIndex(int& index) override;
  BOOL SetColorIndex(BYTE index) override;
  void GetRoleName(std::string& name) override;
  void GetRoleLetter(char& letter) override;
  COLORREF GetDefaultColor() override;

  sTxt* GetRecord() const { return m_pRecord; }
  int GetIndex() const { return m_nIndex; }

 protected:
  // Shows the model text of the marker; the model's field gets the text,
  // or the kind's name when it is empty.
  BOOL SetModelText(char* marker, char* sModel::*field, pm::uiresources::StringId emptyName,
                    const std::string& text);
  HWND Window() const { return m_pDiagram ? m_pDiagram->hwnd : nullptr; }

  sTxt* m_pRecord = nullptr;
  sDiagr* m_pDiagram = nullptr;
  int m_nIndex = -1;
  BOOL m_bChangeAll = FALSE;
};

class XVNewTextBlockWrapper : public XVTextBlockWrapper {
 public:
  XVNewTextBlockWrapper(XVBaseDiagramHitHandler* hitHandler, sDiagr* diagram, sModel* model,
                        sDiagr* diagrams, pm::propframework::DiagramWindow* window, int index);

  // Each creates the text block first; 0 when it could not be created.
  BOOL SetText(std::string text) override;
  BOOL SetPurpose(std::string text) override;
  BOOL SetViewpoint(std::string text) override;

 private:
  bool MakeBlock();

  sDiagr* m_pDiagrams = nullptr;
  int m_nDiagram = -1;
  pm::propframework::DiagramWindow* m_pWindow = nullptr;
};
