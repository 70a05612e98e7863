/*
 * Keeps the model's font table, in which fields, pages, rulers and objects refer to records by
 * index. A setting's text is parsed into a LOGFONT, matched with the records in use and otherwise
 * given a slot of its own. Because the references are plain indexes, a record can be moved or
 * merged only if the references to it are rewritten as well. Packing relies on this: it first
 * repairs invalid indexes, then closes gaps and merges equal fonts, and finally sees to a separate
 * turned record for bds90_fnt.
 */
#include "procdata/core/fonts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gdi/wingdi.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/lifecycle_links.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/geometry/startup.h"

namespace pm::procdata {
namespace {

constexpr std::size_t kFontTextLimit = 400;
// LOGFONT angles are in tenths of a degree, so 900 is a quarter turn.
constexpr LONG kTurned = 900;

// Holds the addresses of the default-text pointers, not the texts, because those globals get their
// values at start-up; FixOutOfRangeFonts reads them when it needs one.
const ModelFontField kModelFontFields[] = {
    {&sModel::bds_fnt, "bdstpid", &g_fa10},   {&sModel::bdu_fnt, "bdutpid", &g_fa18},
    {&sModel::rpt_fnt, "rpttpid", &g_fc8},    {&sModel::cda_fnt, "cdatpid", &g_fa10},
    {&sModel::cdi_fnt, "cditpid", &g_fa10},   {&sModel::dda_fnt, "ddatpid", &g_fa10},
    {&sModel::ddi_fnt, "dditpid", &g_fa10},   {&sModel::tb_fnt, "tbtpid", &g_fa10},
    {&sModel::nt_fnt, "nttpid", &g_fa10},     {&sModel::dgrt_fnt, "dgrtpid", &g_fa10},
    {&sModel::dgrn_fnt, "dgrntpid", &g_fa18}, {&sModel::bds90_fnt, "bdstpid90", &g_fa10r},
    {&sModel::sw_fnt, "swtpid", &g_fa10},
};

// The page's seven font fields.
int sPage::*const kPageFontFields[] = {&sPage::bds_fnt, &sPage::bdu_fnt,  &sPage::box_fnt,
                                       &sPage::lab_fnt, &sPage::note_fnt, &sPage::dgrt_fnt,
                                       &sPage::dgrn_fnt};

// Take references into fonts after this call, as the callers do, since growing may put the table
// elsewhere. The slot count is raised only once the growth has succeeded.
bool GrowFonts(sModel* model) {
  if (!GrowTable(model->fonts, model->fontslots, model->fontslots + 2)) return false;
  model->fontslots += 2;
  return true;
}

// The record must own its handle on entry: a handle copied from another record would be deleted
// under that record.
void RecreateFont(sTparms& record) {
  DeleteFontObject(record.font);
  record.font = CreateFontIndirect(&record.logfont);
}

// References to slot i must be gone or moved first, because none are changed here. The logfont
// stays in the slot, so inuse has to be tested before the contents are used.
void FreeRecord(sModel* model, int i) {
  sTparms& r = model->fonts[i];
  if (r.font) DeleteFontObject(r.font);
  r.font = nullptr;
  // Freeing a model releases only the ids of records in use: the id goes now.
  release_qnid(&r.qnid);
  r.inuse = 0;
  --model->nfonts;
}

// Calls f(int&) on every font reference of the pages and their objects;
// ruler fonts through f_ruler(CPageRuler&).
template <typename F, typename R>
void ForEachPageFont(const sModel* model, F f, R f_ruler) {
  // The model is const, but the pages are reached through pointers, so f gets writable references;
  // mv_fnt_idx uses this to renumber them.
  for (int d = 0; model->dgrs && d < model->dgrslots; ++d) {
    const sDiagr& dg = model->dgrs[d];
    if (!DiagSlotInUse(dg) || !dg.page) continue;
    sPage* p = dg.page;
    for (int i = 0; p->dabs && i < p->dabslots; ++i)
      if (p->dabs[i].inuse) f(p->dabs[i].fnt);
    for (int i = 0; p->nets && i < p->netslots; ++i)
      if (p->nets[i].inuse) f(p->nets[i].fnt);
    for (int i = 0; p->notes && i < p->noteslots; ++i)
      if (SlotInUse(p->notes[i])) f(p->notes[i].fnt);
    for (int sPage::*field : kPageFontFields) f(p->*field);
    if (p->ruler) f_ruler(*p->ruler);
  }
}

}  // namespace

const ModelFontField* ModelFontFields(int* count) {
  if (count) *count = static_cast<int>(std::size(kModelFontFields));
  return kModelFontFields;
}

// Writes the numbers in the order in which str_to_logfont reads them, with the point size as the
// fourteenth. The apostrophe before the face name is not closed.
std::string FontText(const sTparms& r) {
  const LOGFONT& f = r.logfont;
  // The extra byte ends the string even when the face name fills all LF_FACESIZE characters.
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, f.lfFaceName, LF_FACESIZE);
  char buf[512];
  std::snprintf(buf, sizeof buf, "%d %d %d %d %d %u %u %u %u %u %u %u %u %d '%s",
                static_cast<int>(f.lfHeight), static_cast<int>(f.lfWidth),
                static_cast<int>(f.lfEscapement), static_cast<int>(f.lfOrientation),
                static_cast<int>(f.lfWeight), f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet,
                f.lfOutPrecision, f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily, r.ptsize,
                face);
  return buf;
}

}  // namespace pm::procdata

using pm::procdata::ForEachPageFont;

int str_to_logfont(const char* text, LOGFONT* font) {
  LOGFONT f{};
  std::string t = text ? std::string(text).substr(0, pm::procdata::kFontTextLimit) : std::string();
  long v[14] = {};
  int n = 0;
  const char* s = t.c_str();
  // strtol makes no progress at the apostrophe, which ends the loop when there are fewer than
  // fourteen numbers. The fourteenth, the stored point size, is read but not used, as the result
  // is worked out from the height.
  while (n < 14) {
    char* end = nullptr;
    const long value = std::strtol(s, &end, 10);
    if (end == s) break;
    v[n++] = value;
    s = end;
  }
  // Fields whose numbers are missing stay 0.
  f.lfHeight = v[0];
  f.lfWidth = v[1];
  f.lfEscapement = v[2];
  f.lfOrientation = v[3];
  f.lfWeight = v[4];
  f.lfItalic = static_cast<BYTE>(v[5]);
  f.lfUnderline = static_cast<BYTE>(v[6]);
  f.lfStrikeOut = static_cast<BYTE>(v[7]);
  f.lfCharSet = static_cast<BYTE>(v[8]);
  f.lfOutPrecision = static_cast<BYTE>(v[9]);
  f.lfClipPrecision = static_cast<BYTE>(v[10]);
  f.lfQuality = static_cast<BYTE>(v[11]);
  f.lfPitchAndFamily = static_cast<BYTE>(v[12]);
  const std::size_t apos = t.find('\'');
  if (apos != std::string::npos) {
    // One character less than the array holds, so the zeroed last element still ends the name.
    const std::string face = t.substr(apos + 1, LF_FACESIZE - 1);
    std::memcpy(f.lfFaceName, face.data(), face.size());
  }
  if (font) *font = f;
  // A height of -13 gives 72 * -13 / 96 = -9.75, rounded to -10, and so 100, that is 10 points.
  // Rounding comes before the multiplication, so the results are whole points.
  return static_cast<int>(-std::lround(72.0 * f.lfHeight / 96.0) * 10);
}

// The names are compared up to their terminator, so leftover bytes behind it do not matter, but
// case does: "Arial" and "arial" differ. The point size is not part of a LOGFONT and is not
// compared.
int cmp_logfonts(LOGFONT a, LOGFONT b) {
  const bool equal = a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth &&
                     a.lfEscapement == b.lfEscapement && a.lfOrientation == b.lfOrientation &&
                     a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
                     a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
                     a.lfCharSet == b.lfCharSet && a.lfOutPrecision == b.lfOutPrecision &&
                     a.lfClipPrecision == b.lfClipPrecision && a.lfQuality == b.lfQuality &&
                     a.lfPitchAndFamily == b.lfPitchAndFamily &&
                     std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
  return equal ? 0 : 1;
}

// Returns -1 when the table cannot grow, so callers must be ready for an invalid index.
int ini_to_font(sModel* model, const char* key, const char* default_text) {
  std::string text = GetDefaultSectProfileString(key, default_text ? default_text : "");
  if (text.size() > pm::procdata::kFontTextLimit) text.resize(pm::procdata::kFontTextLimit);
  // An older release closed the face name with an apostrophe.
  if (text.size() >= 2 && text.back() == '\'' && text.find('\'') < text.size() - 1) {
    // "... 100 'Arial'" becomes "... 100 'Arial" and is stored back. A lone apostrophe at the end
    // is the opening one and stays; without this step the closing mark would become part of the
    // face name and prevent a match.
    text.pop_back();
    WriteDefaultSectProfileString(key, text.c_str());
  }
  LOGFONT lf{};
  const int ptsize = str_to_logfont(text.c_str(), &lf);
  int free_slot = -1;
  for (int i = 0; model->fonts && i < model->fontslots; ++i) {
    sTparms& r = model->fonts[i];
    if (!r.inuse) {
      // The search goes on past the first free slot, because an equal record may still follow.
      if (free_slot < 0) free_slot = i;
    } else if (cmp_logfonts(r.logfont, lf) == 0) {
      return i;
    }
  }
  if (free_slot < 0) {
    // No room and none to be had: no font record (the out-of-memory
    // message was shown).
    if (!pm::procdata::GrowFonts(model)) return -1;
    // No slot was free, so the old ones were all in use and the count must cover them. With 4 full
    // slots the table grows to 6, nfonts is at least 4, and the new record goes into slot 4.
    if (model->nfonts < model->fontslots - 2) model->nfonts = model->fontslots - 2;
    free_slot = model->fontslots - 2;
  }
  sTparms& r = model->fonts[free_slot];
  r.ptsize = ptsize;
  r.logfont = lf;
  r.font = CreateFontIndirect(&lf);
  r.inuse = 1;
  ++model->nfonts;
  return free_slot;
}

void font_to_ini(sModel* model, const char* key, int index) {
  if (IsFontIdInvalid(model, index)) return;
  pm::procdata::links::WriteDefaultSectProfileString(
      key, pm::procdata::FontText(model->fonts[index]).c_str());
}

// Nonzero means unusable: a null model, an index such as -1 or past the table, or a slot not in
// use.
int IsFontIdInvalid(const sModel* model, int index) {
  if (!model || index < 0 || index >= model->fontslots || !model->fonts) return 1;
  return model->fonts[index].inuse ? 0 : 1;
}

int is_fnt_used(const sModel* model, int index) {
  bool used = false;
  int count = 0;
  const auto* fields = pm::procdata::ModelFontFields(&count);
  for (int i = 0; i < count; ++i) {
    // bds90_fnt is left out here so that a record it alone refers to can be reported as 2.
    if (fields[i].field != &sModel::bds90_fnt && model->*(fields[i].field) == index) used = true;
  }
  ForEachPageFont(
      model, [&](int& f) { used = used || f == index; },
      [&](CPageRuler& r) { used = used || r.GetUnitFont() == index || r.GetLabelFont() == index; });
  if (used) return 1;
  return model->bds90_fnt == index ? 2 : 0;
}

// Changes references only; neither record is moved or freed. The contents of new_index must
// already be in place, because the turned record may be rebuilt from them.
void mv_fnt_idx(sModel* model, int new_index, int old_index) {
  ForEachPageFont(
      model,
      [&](int& f) {
        if (f == old_index) f = new_index;
      },
      [&](CPageRuler& r) {
        if (r.GetUnitFont() == old_index) r.SetUnitFont(new_index);
        if (r.GetLabelFont() == old_index) r.SetLabelFont(new_index);
      });
  if (model->bds_fnt == old_index) {
    model->bds_fnt = new_index;
    if (model->bds90_fnt == new_index) {
      // The box-name font has taken over the turned record, so bds90_fnt gives it up; pack_fonts
      // later makes it another.
      model->bds90_fnt = -1;
    } else if (!IsFontIdInvalid(model, model->bds90_fnt) && !IsFontIdInvalid(model, new_index)) {
      sTparms& turned = model->fonts[model->bds90_fnt];
      // The turned record takes the new font's values but keeps its own id and handle. With the
      // copied handle left in, RecreateFont would delete the font of new_index.
      PtUCObjectId* own_id = turned.qnid;
      HFONT old_font = turned.font;
      turned = model->fonts[new_index];
      turned.qnid = own_id;
      turned.logfont.lfEscapement = pm::procdata::kTurned;
      turned.logfont.lfOrientation = pm::procdata::kTurned;
      turned.font = old_font;
      pm::procdata::RecreateFont(turned);
      font_to_ini(model, "bdstpid90", model->bds90_fnt);
    }
  }
  // bds_fnt is missing from this list because it was handled above, together with its turned
  // record.
  for (int sModel::*field :
       {&sModel::bdu_fnt, &sModel::rpt_fnt, &sModel::cda_fnt, &sModel::cdi_fnt, &sModel::dda_fnt,
        &sModel::ddi_fnt, &sModel::tb_fnt, &sModel::nt_fnt, &sModel::dgrt_fnt, &sModel::dgrn_fnt,
        &sModel::bds90_fnt, &sModel::sw_fnt}) {
    if (model->*field == old_index) model->*field = new_index;
  }
}

void FixOutOfRangeFonts(sModel* model) {
  int count = 0;
  const auto* fields = pm::procdata::ModelFontFields(&count);
  // The model's fields come first, since the pages below fall back on them.
  for (int i = 0; i < count; ++i) {
    if (IsFontIdInvalid(model, model->*(fields[i].field)))
      model->*(fields[i].field) = ini_to_font(model, fields[i].key, *fields[i].default_text);
  }
  for (int d = 0; model->dgrs && d < model->dgrslots; ++d) {
    const sDiagr& dg = model->dgrs[d];
    if (!DiagSlotInUse(dg) || !dg.page) continue;
    sPage* p = dg.page;
    auto fix = [&](int& f, int fallback) {
      if (IsFontIdInvalid(model, f)) f = fallback;
    };
    const bool context = dg.kind == kDiagContext;
    // Page fields are repaired before the objects that fall back on them: a box with a bad index
    // takes the page's box_fnt, which may itself just have come from cda_fnt or dda_fnt.
    fix(p->bds_fnt, model->bds_fnt);
    fix(p->bdu_fnt, model->bdu_fnt);
    fix(p->box_fnt, context ? model->cda_fnt : model->dda_fnt);
    fix(p->lab_fnt, context ? model->cdi_fnt : model->ddi_fnt);
    fix(p->note_fnt, model->tb_fnt);
    fix(p->dgrt_fnt, model->dgrt_fnt);
    fix(p->dgrn_fnt, model->dgrn_fnt);
    if (p->ruler) {
      if (IsFontIdInvalid(model, p->ruler->GetUnitFont())) p->ruler->SetUnitFont(model->bds_fnt);
      if (IsFontIdInvalid(model, p->ruler->GetLabelFont())) p->ruler->SetLabelFont(model->bds_fnt);
    }
    for (int i = 0; p->dabs && i < p->dabslots; ++i)
      if (p->dabs[i].inuse) fix(p->dabs[i].fnt, p->box_fnt);
    for (int i = 0; p->nets && i < p->netslots; ++i)
      if (p->nets[i].inuse) fix(p->nets[i].fnt, p->lab_fnt);
    for (int i = 0; p->notes && i < p->noteslots; ++i)
      if (SlotInUse(p->notes[i])) fix(p->notes[i].fnt, p->note_fnt);
  }
}

void pack_fonts(sModel* model) {
  FixOutOfRangeFonts(model);
  int turned_only = -1;  // the record used only by bds90_fnt
  int i = 0;
  while (i < model->fontslots) {
    sTparms* fonts = model->fonts;
    if (!fonts[i].inuse) {
      int j = i + 1;
      while (j < model->fontslots && !fonts[j].inuse) ++j;
      if (j < model->fontslots) {
        // The record moves whole; the old slot keeps no handle or id.
        fonts[i] = fonts[j];
        fonts[j] = sTparms{};
        if (turned_only == j) turned_only = i;
        // Called after the record has been copied down, as it may read slot i to rebuild the
        // turned record. Starting again from 0 still comes to an end, because each move brings a
        // record to a lower slot.
        mv_fnt_idx(model, i, j);
        i = 0;
      } else {
        ++i;
      }
      continue;
    }
    const int u = is_fnt_used(model, i);
    if (u == 0) {
      // The index stays at i, so the next pass finds the gap and fills it from a later slot.
      pm::procdata::FreeRecord(model, i);
      continue;
    }
    if (u == 1) {
      LOGFONT& lf = fonts[i].logfont;
      // A record with other users must be upright. If bds90_fnt shares it, turned_only is not set
      // here, and a separate turned record can be made after the loop.
      if (lf.lfOrientation == pm::procdata::kTurned && lf.lfEscapement == pm::procdata::kTurned) {
        lf.lfOrientation = 0;
        lf.lfEscapement = 0;
        pm::procdata::RecreateFont(fonts[i]);
        if (model->bds90_fnt == model->bds_fnt) model->bds_fnt = i;
      }
    } else {
      turned_only = i;
    }
    // The turned record stays apart: it is neither merged nor merged into.
    if (i > 0 && u == 1) {
      int j = 0;
      while (j < i && (!fonts[j].inuse || j == turned_only ||
                       cmp_logfonts(fonts[j].logfont, fonts[i].logfont) != 0))
        ++j;
      if (j < i) {
        // References move to the earlier equal record before this one is freed; the other order
        // would leave them on an empty slot.
        mv_fnt_idx(model, j, i);
        pm::procdata::FreeRecord(model, i);
        continue;
      }
    }
    ++i;
  }
  model->nfonts = CountSlotsInUse(model->fonts, model->fontslots);
  if (turned_only == -1 && !IsFontIdInvalid(model, model->bds_fnt)) {
    // Without room for it the turned record is not made.
    if (model->nfonts >= model->fontslots && !pm::procdata::GrowFonts(model)) return;
    // The records in use now fill slots 0 to nfonts - 1, so index nfonts is the first free one.
    sTparms& r = model->fonts[model->nfonts];
    r = model->fonts[model->bds_fnt];
    r.logfont.lfEscapement = pm::procdata::kTurned;
    r.logfont.lfOrientation = pm::procdata::kTurned;
    // The copy brought along the handle and id of the bds_fnt record. Both are replaced, so that
    // freeing one record leaves the other's intact.
    r.font = CreateFontIndirect(&r.logfont);
    r.inuse = 1;
    r.qnid = nullptr;
    model->bds90_fnt = model->nfonts;
    ++model->nfonts;
  }
}

// Accepts null, so RecreateFont also works on a record that has no font yet.
void DeleteFontObject(HFONT font) {
  if (font) DeleteObject(font);
}
