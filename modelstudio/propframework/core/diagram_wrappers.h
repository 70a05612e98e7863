#pragma once
// The sheet wrapper of a diagram as a whole: its title-block texts, author,
// status, dates and draw style. The chart and swim lane diagram wrappers
// derive from it.
#include <string>

#include "modelstudio/propframework/core/graphical_interfaces.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "procdata/core/diagram.h"

class XVDiagramBackgroundWrapper : public XVBaseWrapper,
                                   public XVBaseNameProp,
                                   public XVBaseAuthorProp,
                                   public XVBaseStatusProp,
                                   public XVDiagramCNumberProp,
                                   public XVDiagramUsedAtProp,
                                   public XVDiagramPageNumProp,
                                   public XVDiagramNodeNumProp,
                                   public XVDiagramScenarioProp,
                                   public XVBaseDateProp,
                                   public XVBaseDiagramTextProp,
                                   public XVDrawStyleProp {
 public:
  // The label is a string-table number; the page contents are the entry's
  // at construction.
  XVDiagramBackgroundWrapper(XVBaseDiagramHitHandler* hitHandler, sModel* model, sDiagr* diagram,
                             int index, int labelId);

  // Marks the model changed, invalidates the model definition area,
  // retitles and repaints the window of the entry at the diagram index.
  void UpdateDisplay() override;

  // --- name: mk_dgr_name; a rename equal to the parent activity's name
  // (blanks and case aside) keeps no own name ---
  void GetName(std::string& name) override;
  BOOL SetName(std::string name) override;
  BOOL IsNameEditable() override;

  // --- author: the context diagram's is the model's ---
  void GetAuthor(std::string& text) override;
  BOOL SetAuthor(std::string text) override;
  BOOL IsAuthorEditable() override;

  // --- status: the own one, else the parent activity's or the model's ---
  int GetStatusKind() override;
  int GetStatusIndex() override;
  void GetStatusText(std::string& text) override;
  BOOL SetStatus(int mode, int index, std::string text) override;

  // --- title-block texts ---
  void GetCNumber(std::string& text) override;
  BOOL SetCNumber(std::string text) override;
  void GetUsedAt(std::string& text) override;
  BOOL SetUsedAt(std::string text) override;
  void GetPageNumber(std::string& text) override;
  BOOL SetPageNumber(std::string text) override;
  // FEO diagrams show the stored number; IDEF3 and swim lane diagrams the
  // computed scenario number; others the number built on the stored one.
  void GetNodeNumber(std::string& text) override;
  BOOL SetNodeNumber(std::string text) override;
  BOOL IsNodeNumberShown() override;
  void GetScenario(std::string& text) override;
  BOOL SetScenario(std::string text) override;
  BOOL IsScenario() override;
  void GetDiagramText(std::string& text) override;
  BOOL SetDiagramText(std::string text) override;

  // --- dates: "" clears; a text that is no calendar date is refused ---
  void GetCreationDate(std::string& text) override;
  BOOL SetCreationDate(std::string text) override;
  void GetRevisionDate(std::string& text) override;
  BOOL SetRevisionDate(std::string text) override;
  void GetSystemDate(std::string& text) override;

  // --- the page's draw style byte: the model style keeps the two low bits
  // only ---
  BOOL SetModelDrawStyle(BYTE style) override;
  BYTE GetModelDrawStyle() override;
  BOOL SetDiagramDrawStyle(BYTE style) override;
  BYTE GetDiagramDrawStyle() override;

  sDiagr* GetDiagram() const { return m_pDiagram; }
  int GetDiagramIndex() const { return m_nDiagram; }

 protected:
  // The effective status text (get_box_status); null without model.
  const char* EffectiveStatus() const;

  sDiagr* m_pDiagram = nullptr;
  sPage* m_pPage = nullptr;
  int m_nDiagram = -1;
};

namespace pm::propframework {

// The text into out (emptied first; a null text leaves it empty).
void FillText(std::string& out, const char* text);
// The heap text into out, then freed.
void TakeHeapText(std::string& out, char* text);
// The index of the entry in the model's diagram table; -1 without table or
// for an entry outside it.
int DiagramIndexOf(const sModel* model, const sDiagr* diagram);
// The entry at the index of the model's diagram table; null outside it.
sDiagr* DiagramAt(sModel* model, int index);
// The activity record of the id; null outside the table.
sActiv* ActivityAt(sModel* model, int id);
// The shared status classification of a text: kind 0 none, 1 shared, 2
// own; index 0-4 for a shared name, 4 for an own text, `none` without text.
int StatusKindOf(const char* text);
int StatusIndexOf(const char* text, int none);
// Frees an own status text and leaves a shared one alone; the field is null
// afterwards.
void ReleaseStatus(char*& status);
// The shared status name of the index; null outside 0-4.
char* SharedStatus(int index);
// Invalidates a window (erasing the background), updating it at once when
// asked; nothing for a null window.
void InvalidateWindow(HWND hwnd, bool updateNow);

}  // namespace pm::propframework
