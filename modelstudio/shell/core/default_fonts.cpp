/*
 * Runs the default-font menu commands and maps arrow menu commands to types, bitmaps and strings.
 * A font command is looked up in a table naming the model field, settings key and diagram pages it
 * affects. RunFontCommand passes the current font index to an installable dialog call, then stores
 * a valid answer in the model and carries it to the settings and pages. The dialog's caption and
 * the chosen index travel through globals, so runs must not overlap. The arrow functions are
 * stateless lookups.
 */
#include "modelstudio/shell/core/default_fonts.h"

#include <cstring>
#include <iterator>

#include "platform/core/resources.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/diagram.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::shell {
namespace {

using P = FontPages;
// Each row holds the command, the caption's string id, the model's font index field, the settings
// key, the diagrams to update and the page field to set there. A null key skips font_to_ini, and
// P::None leaves existing pages alone.
const FontCommand kFontCommands[] = {
    {kCmdModelDefaultFontsContextActivity, 10341, &sModel::cda_fnt, "cdatpid", P::Context,
     &sPage::box_fnt},
    {kCmdModelDefaultFontsContextArrow, 10342, &sModel::cdi_fnt, "cditpid", P::Context,
     &sPage::lab_fnt},
    {kCmdModelDefaultFontsDecompositionActivity, 10343, &sModel::dda_fnt, "ddatpid", P::Child,
     &sPage::box_fnt},
    {kCmdModelDefaultFontsDecompositionArrow, 10344, &sModel::ddi_fnt, "dditpid", P::Child,
     &sPage::lab_fnt},
    {kCmdModelDefaultFontsNodeTreeText, 10345, &sModel::nt_fnt, "nttpid", P::None, nullptr},
    {kCmdModelDefaultFontsFrameUserText, 10348, &sModel::bdu_fnt, "bdutpid", P::All,
     &sPage::bdu_fnt},
    {kCmdModelDefaultFontsFrameSystemText, 10349, &sModel::bds_fnt, "bdstpid", P::All,
     &sPage::bds_fnt},
    {kCmdModelDefaultFontsTextBlocks, 10350, &sModel::tb_fnt, "tbtpid", P::All, &sPage::note_fnt},
    {kCmdModelDefaultFontsParentDiagramText, 10351, &sModel::dgrt_fnt, "dgrtpid", P::None, nullptr},
    {kCmdModelDefaultFontsParentDiagramTitleText, 10352, &sModel::dgrn_fnt, "dgrntpid", P::None,
     nullptr},
    {kCmdModelDefaultFontsReportText, 10353, &sModel::rpt_fnt, "rpttpid", P::None, nullptr},
    // The Tools menu's report font: the model's only, never the setting.
    {kCmdToolsReportsReportTextFont, 10353, &sModel::rpt_fnt, nullptr, P::None, nullptr},
};

// Answers -1, which RunFontCommand takes as no choice, so without an installed dialog no font
// changes.
int NoFontDialog(HWND, int, CommandId) { return -1; }
ChooseModelFontCall g_choose = NoFontDialog;

bool ValidFont(const sModel* m, int index) {
  return m->fonts != nullptr && index >= 0 && index < m->fontslots;
}

// Overwrites the index on every matching page, including pages that had a different font. Free
// slots and diagrams without a loaded page are skipped.
void UpdatePages(sModel* m, const FontCommand& c, int index) {
  if (c.pages == P::None || c.pageField == nullptr || m->dgrs == nullptr) return;
  for (int i = 0; i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || d.page == nullptr) continue;
    if (c.pages == P::Context && d.kind != kDiagContext) continue;
    if (c.pages == P::Child && d.kind != kDiagDecomposition) continue;
    d.page->*c.pageField = index;
  }
}

// The frame system text's twin turned by 90 degrees follows the new font.
void UpdateRotatedTwin(sModel* m) {
  const int twin = m->bds90_fnt;
  const int font = m->bds_fnt;
  // A twin in the same slot would turn the frame system font itself.
  if (!ValidFont(m, font) || !ValidFont(m, twin) || twin == font) return;
  // The twin's old handle is deleted before the struct copy overwrites it, and its own qnid is put
  // back afterwards. The copy also brings over the source's font handle, which must be replaced by
  // a new one so that the two slots never share a handle. Angles are in tenths of a degree, so 900
  // is 90 degrees.
  sTparms& t = m->fonts[twin];
  if (t.font != nullptr) DeleteFontObject(t.font);
  PtUCObjectId* keep = t.qnid;
  t = m->fonts[font];
  t.qnid = keep;
  t.logfont.lfEscapement = 900;
  t.logfont.lfOrientation = 900;
  t.font = CreateFontIndirect(&t.logfont);
  font_to_ini(m, "bdstpid90", twin);
}

// The copy includes the terminating zero and belongs to the caller, who releases it with farzfree;
// null when the allocation fails.
char* CopyText(const std::string& text) {
  auto* copy = static_cast<char*>(farzmalloc(static_cast<DWORD>(text.size() + 1)));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

const FontCommand* FindFontCommand(CommandId id) {
  for (const FontCommand& c : kFontCommands) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

void SetChooseModelFontCall(ChooseModelFontCall call) { g_choose = call ? call : NoFontDialog; }
int ChooseModelFont(HWND frame, int index, CommandId command) {
  return g_choose(frame, index, command);
}

// Answers TRUE in every case, also when the command is unknown, no model is open or the dialog
// gave no font.
BOOL RunFontCommand(CommandId id, HWND frame) {
  const FontCommand* c = FindFontCommand(id);
  sModel* m = g_cww != nullptr ? g_cww->model : nullptr;
  if (c == nullptr || m == nullptr) return TRUE;
  const bool report = c->field == &sModel::rpt_fnt;
  farzfree(gs_fontdlgtxt);
  gs_fontdlgtxt = CopyText(pm::platform::LoadResourceString(nullptr, c->caption).value_or(""));
  g_fontidx1 = m->*c->field;
  // Raised only while the dialog call runs, and for both commands that edit rpt_fnt.
  if (report) g_rptfnt = 1;
  g_fontidx1 = g_choose(frame, g_fontidx1, id);
  if (report) g_rptfnt = 0;
  farzfree(gs_fontdlgtxt);
  // Cleared so that the next run's farzfree does not release the same text twice.
  gs_fontdlgtxt = nullptr;
  if (g_fontidx1 != -1 && ValidFont(m, g_fontidx1)) {
    m->*c->field = g_fontidx1;
    if (c->key != nullptr) font_to_ini(m, c->key, g_fontidx1);
    UpdatePages(m, *c, g_fontidx1);
    // Runs after the model field is set, because the twin is rebuilt from the slot bds_fnt now
    // names.
    if (id == kCmdModelDefaultFontsFrameSystemText) UpdateRotatedTwin(m);
  }
  return TRUE;
}

int ArrowTypeOfCommand(CommandId id) {
  switch (id) {
    case kArrowPrecedence:
      return 0;
    case kArrowRelational:
      return 1;
    case kArrowObjectFlow:
      return 2;
    case kArrowBidirectional:
      return 3;
    case kArrowReferent:
      return 4;
    default:
      return -1;
  }
}

// Falls back to precedence for a type the methodology does not offer, matching ArrowItemShown:
// type 3 checks bidirectional in DFD but precedence in IDEF3.
CommandId CheckedArrowCommand(int type, int methodology) {
  switch (type) {
    case 1:
      return kArrowRelational;
    case 2:
      return kArrowObjectFlow;
    case 3:
      return methodology == kMethDfd ? kArrowBidirectional : kArrowPrecedence;
    case 4:
      return methodology == kMethIdef3 || methodology == kMethSwimLane ? kArrowReferent
                                                                       : kArrowPrecedence;
    default:
      return kArrowPrecedence;
  }
}

bool ArrowItemShown(CommandId id, int methodology) {
  if (id == kArrowBidirectional) return methodology == kMethDfd;
  if (id == kArrowReferent) return methodology == kMethIdef3 || methodology == kMethSwimLane;
  // Precedence, relational and object flow are shown in any methodology; an id that is no arrow
  // command gives -1 and so false.
  return ArrowTypeOfCommand(id) >= 0;
}

// Bitmap ids run in type order: relational is type 1 and gives 12998. An id that is no arrow
// command gives 0.
UINT ArrowTypeBitmap(CommandId id) {
  const int type = ArrowTypeOfCommand(id);
  return type < 0 ? 0 : 12997 + static_cast<UINT>(type);
}

pm::uiresources::StringId ArrowTypeString(CommandId id) {
  // The strings follow the commands' order, not the types'.
  static const pm::uiresources::StringId kStrings[] = {
      kStrPrecedence, kStrObjectFlow, kStrRelational, kStrBidirectional, kStrReferent3};
  // The range test guards the array index, which relies on the five arrow command ids being
  // consecutive.
  return id >= kArrowPrecedence && id <= kArrowReferent ? kStrings[OffsetIn(kArrowPrecedence, id)]
                                                        : pm::uiresources::StringId{};
}

void ResetDefaultFonts() { g_choose = NoFontDialog; }

}  // namespace pm::shell
