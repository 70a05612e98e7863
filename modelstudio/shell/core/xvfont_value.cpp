/*
 * Carries one logical font with its point size and table index, and marks the entries of a model's
 * font table that hold an equal font. Loading an entry refreshes the marks through a replaceable
 * call before the font is copied. XVModel::SetFont later reads those marks to change all equal
 * entries together.
 */
#include "modelstudio/shell/core/xvfont_value.h"

#include <cstring>

#include "modelstudio/shell/core/xvmodel.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"

namespace {
pm::shell::MarkEqualFontsCall g_markEqualFonts = pm::shell::MarkEqualFontsByRule;
}

XVFontValue::XVFontValue() = default;

void XVFontValue::GetFaceName(std::string& out) const {
  // The length is bounded because a name may fill the array without a terminating zero.
  out.assign(m_logfont.lfFaceName, strnlen(m_logfont.lfFaceName, LF_FACESIZE));
}

void XVFontValue::GetLogFont(LOGFONT* out) const {
  if (out) *out = m_logfont;
}

void XVFontValue::SetLogFont(const LOGFONT* in) {
  if (in) m_logfont = *in;
}

void XVFontValue::SetFontIndex(int index) {
  m_nFontIndex = index;
  g_fontidx1 = index;
}

void XVFontValue::LoadFromModel(const XVModel& model, int index) {
  sModel* m = model.GetModel();
  const sTparms* entry = model.GetFontEntry(index);
  // The marking may only be asked for an entry of the table.
  if (entry)
    g_markEqualFonts(m, index);
  else
    pm::shell::ClearEqualFontMarks(m);
  if (!entry) return;
  SetFontIndex(index);
  m_logfont = entry->logfont;
  // Whole division drops the tenths: 125 becomes 12 points.
  m_nPointSize = entry->ptsize / 10;
}

namespace pm::shell {

void SetMarkEqualFontsCall(MarkEqualFontsCall call) {
  g_markEqualFonts = call ? call : MarkEqualFontsByRule;
}

void ClearEqualFontMarks(sModel* model) {
  for (int i = 0; model && model->fonts && i < model->fontslots; ++i)
    model->fonts[i].inuse &= static_cast<BYTE>(~kFontEqualMark);
}

void MarkEqualFontsByRule(sModel* model, int index) {
  ClearEqualFontMarks(model);
  if (!model || !model->fonts || index < 0 || index >= model->fontslots) return;
  const LOGFONT target = model->fonts[index].logfont;
  for (int i = 0; i < model->fontslots; ++i) {
    sTparms& e = model->fonts[i];
    // Free entries are skipped, as a mark would make their flag byte non-zero.
    if (e.inuse != 0 && cmp_logfonts(e.logfont, target) == 0) e.inuse |= kFontEqualMark;
  }
}

}  // namespace pm::shell
