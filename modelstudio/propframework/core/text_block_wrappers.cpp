/*
 * Reads and changes one text block of a diagram: its text, font and colour. The record's text
 * pointer is either a heap string of its own or one of two markers, kNotePurpose and
 * kNoteViewpoint, which say that the block shows a text kept in the model. The text setters
 * release the old pointer, store the new one, request repainting and mark the diagram as changed.
 * XVNewTextBlockWrapper starts without a record and creates the block when the first text is
 * stored, then hands over to the same setters.
 */
#include "modelstudio/propframework/core/text_block_wrappers.h"

#include "base/basicutil/string_functions.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/propframework/core/diagram_wrapper_calls.h"
#include "modelstudio/propframework/core/diagram_wrappers.h"
#include "modelstudio/propframework/core/xvcolor.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {
// A block whose colour index is 255 has no colour of its own, so palette entry 255 cannot be
// chosen for a block.
constexpr BYTE kNoColor = 255;

// The markers are recognized by address and are not this block's heap memory, so they must not be
// passed to farzfree. Clearing the pointer keeps a freed text from being used or freed again.
void DropText(sTxt& t) {
  if (!NoteShowsModelText(t.text)) farzfree(t.text);
  t.text = nullptr;
}

std::string OrName(const std::string& text, pm::uiresources::StringId name) {
  if (!text.empty()) return text;
  const char* s = LoadMsgStr(name);
  return s ? s : "";
}
}  // namespace

XVTextBlockWrapper::XVTextBlockWrapper(XVBaseDiagramHitHandler* hitHandler, sTxt* record,
                                       sDiagr* diagram, sModel* model, int index)
    : XVBaseWrapper(model, hitHandler, std::string()),
      m_pRecord(record),
      m_pDiagram(diagram),
      m_nIndex(index) {
  SetNameLabel(13077);  // "Name:"
}

void XVTextBlockWrapper::UpdateDisplay() {
  if (!m_pBaseModel || !m_pDiagram) return;
  dirty_mod(m_pBaseModel);
  if (Window()) pm::drawing::invalid_modeldef(Window());
  pm::propframework::InvalidateWindow(Window(), false);
}

void XVTextBlockWrapper::GetText(std::string& text) {
  text.clear();
  // For a marker the result stays empty. The text itself then comes from GetPurpose or
  // GetViewpoint.
  if (m_pRecord && m_pRecord->text && !NoteShowsModelText(m_pRecord->text)) text = m_pRecord->text;
}

BOOL XVTextBlockWrapper::SetText(std::string text) {
  // Without a record nothing can be stored; answering 1 would report a
  // lost text as kept.
  if (!m_pRecord) return FALSE;
  // The first call covers the area of the old text and the one after SizeTxt that of the new.
  // Without the first, a shorter text would leave remains of the longer one on screen.
  pm::propframework::InvalidTxt(Window(), m_nIndex);
  DropText(*m_pRecord);
  m_pRecord->text = pm::procdata::DupText(OrName(text, kStrT).c_str());
  pm::propframework::SizeTxt(Window(), m_nIndex);
  pm::propframework::InvalidTxt(Window(), m_nIndex);
  dirty_cdgr();
  return TRUE;
}

// Turns the block into a view of a model text. The field argument selects the member of the model
// to write, and the marker is stored as a pointer, not copied, because it is later recognized by
// its address. Other blocks with the same marker show the new text too. SetPurpose with an empty
// text stores the kStrPurpose string in the model's purpose.
BOOL XVTextBlockWrapper::SetModelText(char* marker, char* sModel::*field,
                                      pm::uiresources::StringId emptyName,
                                      const std::string& text) {
  if (!m_pBaseModel || !m_pDiagram || !m_pRecord) return FALSE;
  if (Window()) pm::drawing::invalid_modeldef(Window());
  DropText(*m_pRecord);
  m_pRecord->text = marker;
  SetStringMember(&(m_pBaseModel->*field), OrName(text, emptyName));
  if (Window()) pm::drawing::invalid_modeldef(Window());
  dirty_cdgr();
  return TRUE;
}

void XVTextBlockWrapper::GetPurpose(std::string& text) {
  pm::propframework::FillText(text, m_pBaseModel ? m_pBaseModel->purpose : nullptr);
}

BOOL XVTextBlockWrapper::SetPurpose(std::string text) {
  return SetModelText(kNotePurpose, &sModel::purpose, kStrPurpose, text);
}

void XVTextBlockWrapper::GetViewpoint(std::string& text) {
  pm::propframework::FillText(text, m_pBaseModel ? m_pBaseModel->viewpoint : nullptr);
}

BOOL XVTextBlockWrapper::SetViewpoint(std::string text) {
  return SetModelText(kNoteViewpoint, &sModel::viewpoint, kStrViewpoint, text);
}

void XVTextBlockWrapper::GetPageType(int& type) {
  if (m_pDiagram) type = m_pDiagram->kind;
}

void XVTextBlockWrapper::GetTextKind(int& kind) {
  const char* t = m_pRecord ? m_pRecord->text : nullptr;
  // Pointers are compared, not characters, so a block whose own text happens to read like a marker
  // still counts as kind 3.
  kind = t == kNoteViewpoint ? 1 : t == kNotePurpose ? 2 : 3;
}

void XVTextBlockWrapper::GetFont(XVFontValue& font) {
  if (!m_pBaseModel) return;
  font.LoadFromModel(XVModel(m_pBaseModel), m_pRecord ? m_pRecord->fnt : m_pBaseModel->tb_fnt);
}

BOOL XVTextBlockWrapper::SetFont(XVFontValue font) {
  if (!m_pBaseModel || !m_pDiagram || !m_pRecord) return FALSE;
  XVModel model(m_pBaseModel);
  // The font is stored in the model and the record keeps only its index. A negative index means
  // failure, and the block then keeps its old font.
  const int index = model.SetFont(font, m_pRecord->fnt, m_bChangeAll);
  // The choice to change all occurrences holds for one call, so a later font change does not
  // repeat it unasked.
  m_bChangeAll = FALSE;
  pm::propframework::InvalidTxt(Window(), m_nIndex);
  if (index >= 0) m_pRecord->fnt = index;
  pm::propframework::SizeTxt(Window(), m_nIndex);
  return index >= 0 ? TRUE : FALSE;
}

BOOL XVTextBlockWrapper::ApplyFontToDiagram() {
  sPage* page = m_pDiagram ? m_pDiagram->page : nullptr;
  if (!page || !Window() || !m_pBaseModel) return FALSE;
  const int index = m_pRecord ? m_pRecord->fnt : m_pBaseModel->tb_fnt;
  if (index < 0) return FALSE;
  // The notes array has unused slots between the used ones, so the loop runs over all slots and
  // skips those not in use. Each block is invalidated before and after resizing, as its extent
  // changes with the font.
  for (int i = 0; page->notes && i < page->noteslots; ++i) {
    if (!page->notes[i].inuse) continue;
    pm::propframework::InvalidTxt(Window(), i);
    page->notes[i].fnt = index;
    pm::propframework::SizeTxt(Window(), i);
    pm::propframework::InvalidTxt(Window(), i);
  }
  // The page's own note font is set as well, not just that of the blocks it has now.
  page->note_fnt = index;
  return TRUE;
}

BOOL XVTextBlockWrapper::SetChangeAllOccurrences(BOOL flag) {
  m_bChangeAll = flag;
  return TRUE;
}

BOOL XVTextBlockWrapper::AttachColors(XVColor& colors) {
  return m_pBaseModel ? colors.Attach(m_pBaseModel) : FALSE;
}

void XVTextBlockWrapper::GetDefaultCheckText(std::string& text) {
  pm::propframework::FillText(text, LoadMsgStr(kStrSetAsDefaultNewText));
}

void XVTextBlockWrapper::GetAllOccurrencesCheckText(std::string& text) { text.clear(); }

void XVTextBlockWrapper::DrawSample(DRAWITEMSTRUCT* item, COLORREF a, COLORREF, COLORREF) {
  if (!item || !item->hDC) return;
  HDC dc = item->hDC;
  RECT rect = item->rcItem;
  // The device context belongs to the caller, so the old text and background colours are kept and
  // put back at the end.
  const COLORREF oldText = SetTextColor(dc, a);
  HBRUSH background = CreateSolidBrush(g_drbkcolor);
  FillRect(dc, &rect, background);
  // The brush was created for this one fill and would leak a GDI object with each drawing if it
  // were not deleted.
  DeleteObject(background);
  const COLORREF oldBack = SetBkColor(dc, g_drbkcolor);
  DrawText(dc, LoadMsgStr(kStrTEXT), -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
}

void XVTextBlockWrapper::SetColorsAsDefault() {
  int index = kNoColor;
  // GetColorIndex answers FALSE for 255, so a block without a colour of its own leaves the model's
  // default as it is.
  if (GetColorIndex(index) && m_pBaseModel) m_pBaseModel->txtclr = static_cast<BYTE>(index);
}

BOOL XVTextBlockWrapper::GetColorIndex(int& index) {
  if (!m_pRecord) return FALSE;
  // The index is written even when the answer is FALSE because of 255. Only a missing record
  // leaves the caller's value alone.
  index = m_pRecord->clr;
  return m_pRecord->clr != kNoColor ? TRUE : FALSE;
}

BOOL XVTextBlockWrapper::SetColorIndex(BYTE index) {
  if (!m_pRecord) return FALSE;
  // 255 is accepted too and takes the block's own colour away.
  m_pRecord->clr = index;
  return TRUE;
}

void XVTextBlockWrapper::GetRoleName(std::string& name) {
  pm::propframework::FillText(name, LoadMsgStr(kStrTextColor));
}

void XVTextBlockWrapper::GetRoleLetter(char& letter) {
  const char* s = LoadMsgStr(kStrT);
  letter = s && *s ? s[0] : 'T';
}

COLORREF XVTextBlockWrapper::GetDefaultColor() { return g_drtxtcolor; }

// ---- XVNewTextBlockWrapper ----------------------------------------------------

XVNewTextBlockWrapper::XVNewTextBlockWrapper(XVBaseDiagramHitHandler* hitHandler, sDiagr* diagram,
                                             sModel* model, sDiagr* diagrams,
                                             pm::propframework::DiagramWindow* window, int index)
    : XVTextBlockWrapper(hitHandler, nullptr, diagram, model, -1),
      m_pDiagrams(diagrams),
      m_nDiagram(index),
      m_pWindow(window) {}

// Creates the block at most once. The index is -1 until new_txt succeeds, so a later setter finds
// the index and record in place and changes the same block. If new_txt fails, the index stays -1
// and the next call tries again.
bool XVNewTextBlockWrapper::MakeBlock() {
  if (!m_pDiagrams || m_nDiagram < 0 || !m_pWindow) return false;
  if (m_nIndex == -1) {
    const int block = new_txt(&m_pDiagrams[m_nDiagram]);
    if (block < 0) return false;
    m_nIndex = block;
    g_editidx = block;
    // The record can only be fetched now, since the window looks it up by the new block's index.
    m_pRecord = m_pWindow->GetText(block);
  }
  return m_pRecord != nullptr;
}

BOOL XVNewTextBlockWrapper::SetText(std::string text) {
  // The base setter needs the record and index that MakeBlock fills in. As the block is made here
  // and not in the constructor, a wrapper that is dropped without storing a text adds nothing to
  // the diagram.
  return MakeBlock() ? XVTextBlockWrapper::SetText(std::move(text)) : FALSE;
}

BOOL XVNewTextBlockWrapper::SetPurpose(std::string text) {
  return MakeBlock() ? XVTextBlockWrapper::SetPurpose(std::move(text)) : FALSE;
}

BOOL XVNewTextBlockWrapper::SetViewpoint(std::string text) {
  return MakeBlock() ? XVTextBlockWrapper::SetViewpoint(std::move(text)) : FALSE;
}
