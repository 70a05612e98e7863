/*
 * Reads and changes one model's settings, texts, fonts, dates, options, data usage and marks on
 * behalf of XVModel. Many settings have two homes: a field of the model record, or, when no model
 * is attached, a profile entry that new models start from. Small descriptors tie field, key and
 * default together, so that getter and setter can't drift apart. The tables have holes: a deleted
 * record leaves a free slot that is taken again later, so loops run over the slots and test each
 * for use, while separate counters hold the number of live records. Growing a table may move it,
 * which ends the life of pointers into it.
 */
#include "modelstudio/shell/core/xvmodel.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "platform/core/rwadapters.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/startup.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::shell {
namespace {

// A diagram without an open window has a null handle and needs no repaint.
void Invalidate(HWND hwnd, bool updateNow) {
  if (hwnd) CurrentMainWindowHost().invalidateWindow(hwnd, updateNow);
}

}  // namespace

void ResetXVModelState() {
  ResetModelWindowHosts();
  SetModelExplorerHost(nullptr);
  // Null brings MarkEqualFontsByRule back, so a call installed earlier doesn't outlive the reset.
  SetMarkEqualFontsCall(nullptr);
}

// Moves the model's next number up to the first one not taken. With a start of 3 and boxes
// numbered 3, 4 and 6, the result is 5; with nothing taken at 3 it stays 3.
void AdjustNextUowNumber(sModel* model) {
  if (!model || !model->dgrs) return;
  // The numbers at or above the start that the units of work of IDEF3
  // pages carry, sorted; the answer is the first gap from the start on. One
  // sort, not a pass over every box for each number taken. Only the
  // activity boxes (the page's first ndabs slots) are units of work: a
  // junction or referent record behind them keeps a number of its own kind
  // in the same field.
  const int start = model->nextuow;
  std::vector<int> used;
  for (int d = 0; d < model->dgrslots; ++d) {
    const sDiagr& diagram = model->dgrs[d];
    if (!DiagSlotInUse(diagram) || diagram.meth != kMethIdef3 || !diagram.page) continue;
    const sPage& page = *diagram.page;
    // The smaller of the two counts keeps the loop inside the table even if ndabs is larger than
    // the slots allocated.
    const int units = page.ndabs < page.dabslots ? page.ndabs : page.dabslots;
    for (int b = 0; page.dabs && b < units; ++b) {
      if (page.dabs[b].inuse && page.dabs[b].boxnum >= start) used.push_back(page.dabs[b].boxnum);
    }
  }
  std::sort(used.begin(), used.end());
  // Duplicates have to go, because the walk below stops at the first number that differs from
  // next. With 3, 3, 4 the second 3 would meet next = 4 and end the search at 4, which is taken.
  used.erase(std::unique(used.begin(), used.end()), used.end());
  int next = start;
  for (int n : used) {
    if (n != next) break;
    ++next;
  }
  model->nextuow = next;
}

}  // namespace pm::shell

namespace {

using pm::shell::Invalidate;

// The four slots of the UDP filter byte and the category sets, in this order.
constexpr int kActivityFilterSlot = 0;
constexpr int kArrowFilterSlot = 1;

void CopyText(const char* text, std::string& out) { out = text ? text : ""; }

// Takes the member's address so that SetStringMember can put a new string in its place. A null
// text is stored like an empty one.
BOOL StoreText(char** member, const char* text) {
  return SetStringMember(member, text ? text : "") ? TRUE : FALSE;
}

BOOL WriteProfileText(const char* key, const char* text) {
  return WriteDefaultSectProfileString(key, text ? text : "") ? TRUE : FALSE;
}

BOOL WriteProfileInt(const char* key, int value) {
  return WriteDefaultSectProfileInt(key, value) ? TRUE : FALSE;
}

// A text of the model held in the profile for new models.
struct TextSetting {
  // A pointer to member lets one pair of functions serve each text field.
  char* sModel::*field;
  const char* key;
};

// The default counts just for the profile. A model whose field is null gives an empty text, not
// the default.
void GetTextSetting(const sModel* m, const TextSetting& s, const char* def, std::string& out) {
  if (m)
    CopyText(m->*(s.field), out);
  else
    out = GetDefaultSectProfileString(s.key, def);
}

BOOL SetTextSetting(sModel* m, const TextSetting& s, const char* text) {
  return m ? StoreText(&(m->*(s.field)), text) : WriteProfileText(s.key, text);
}

// A byte of the model held in the profile for new models; boolean ones store
// 1 for any non-zero value.
struct ByteSetting {
  BYTE sModel::*field;
  const char* key;
  int def;
  bool boolean;
};

// A model's value comes back as 0 to 255, since BYTE has no sign; the profile's value is passed on
// as it was read.
int GetByte(const sModel* m, const ByteSetting& s) {
  return m ? m->*(s.field) : GetDefaultSectProfileInt(s.key, s.def);
}

BOOL SetByte(sModel* m, const ByteSetting& s, int value) {
  // The value is narrowed before the two homes part, so profile and model hold the same number. A
  // plain setting of 256 is stored as 0 and -1 as 255, while a boolean setting of 256 is stored as
  // 1, not cut to 0.
  const int stored = s.boolean ? (value ? 1 : 0) : static_cast<BYTE>(value);
  if (!m) return WriteProfileInt(s.key, stored);
  m->*(s.field) = static_cast<BYTE>(stored);
  return TRUE;
}

struct IntSetting {
  int sModel::*field;
  const char* key;
  int def;
};

int GetInt(const sModel* m, const IntSetting& s) {
  return m ? m->*(s.field) : GetDefaultSectProfileInt(s.key, s.def);
}

// Unlike SetByte, this stores the value in full, with no narrowing or check of its range.
BOOL SetInt(sModel* m, const IntSetting& s, int value) {
  if (!m) return WriteProfileInt(s.key, value);
  m->*(s.field) = value;
  return TRUE;
}

// The key strings are the names under which the profile keeps these values, so a changed key would
// no longer find what was saved. Several differ from the field name, as "showactivitycosts" does
// from showactcosts.
constexpr ByteSetting kEnforceRules{&sModel::enforcerules, "EnforceRules", 1, true};
constexpr ByteSetting kShowActPrefix{&sModel::actprefixflg, "actprefixflg", 0, true};
constexpr ByteSetting kShowDgrPrefix{&sModel::diaprefixflg, "diaprefixflg", 1, true};
constexpr ByteSetting kShowArrowNames{&sModel::showarrnames, "ShowArrowNames", 1, true};
constexpr ByteSetting kShowIcomCodes{&sModel::icomflg, "icomflg", 0, true};
constexpr ByteSetting kShowColors{&sModel::dispcolors, "dispcolors", 1, true};
constexpr ByteSetting kShowTunnels{&sModel::showtunnel, "ShowTunnel", 1, true};
constexpr ByteSetting kShowAbc{&sModel::showactcosts, "showactivitycosts", 1, true};
constexpr ByteSetting kShadows{&sModel::boxshadows, "boxshadows", 1, true};
constexpr ByteSetting kLeafCorners{&sModel::ping, "ping", 1, true};
constexpr ByteSetting kSquiggles{&sModel::squiggles, "squiggles", 1, true};
constexpr ByteSetting kHiBlock{&sModel::hiblock, "hiblock", 1, true};
constexpr ByteSetting kLongDates{&sModel::lngdate, "lngdate", 0, true};
// Not boolean: the byte holds one of several values, which must survive as given.
constexpr ByteSetting kOffPageLabel{&sModel::oprref, "oprref", 0, false};
constexpr ByteSetting kMovable{&sModel::movable, "movable", 1, true};
constexpr ByteSetting kGrowable{&sModel::growable, "growable", 1, true};
constexpr ByteSetting kFitName{&sModel::acttextinbox, "acttextinbox", 0, false};
constexpr ByteSetting kAutoSpace{&sModel::autoadj, "autoadj", 0, true};
constexpr ByteSetting kSortArrows{&sModel::sortarrows, "SortArrows", 0, true};
constexpr ByteSetting kArrowBreak{&sModel::icombreak, "ICOMBreak", 0, false};
constexpr ByteSetting kFreqDecimals{&sModel::freqdps, "freqdps", 2, false};
constexpr ByteSetting kDurDecimals{&sModel::durdps, "durdps", 2, false};

constexpr IntSetting kNextUow{&sModel::nextuow, "NextUOWNumber", 1};
constexpr IntSetting kNextDataStore{&sModel::nextdstore, "NextDataStoreNumber", 1};
constexpr IntSetting kNextExternal{&sModel::nextext, "NextExternalNumber", 1};
constexpr IntSetting kActNumConv{&sModel::actnumconv, "actnumconv", 0};
constexpr IntSetting kDgrNumConv{&sModel::dianumconv, "dianumconv", 0};
constexpr IntSetting kCornerUnit{&sModel::llcorner, "llcorner", 0};

constexpr const char* kNumberDisplayKey = "showactivitynumbs";
// The value is a set of bits. 7 is 0x01, 0x02 and 0x04, so activity, data store and external
// numbers are shown by default and the two prefix bits, 0x08 and 0x10, are off.
constexpr int kNumberDisplayDefault = 7;
constexpr const char* kCostDecimalsKey = "costdps";
// Two counts share this byte, as the getters below show. 2 means two decimals in reports (low
// half) and none in diagrams (high half).
constexpr int kCostDecimalsDefault = 2;

int NumberDisplay(const sModel* m) {
  return m ? m->showactnums : GetDefaultSectProfileInt(kNumberDisplayKey, kNumberDisplayDefault);
}

// Reads the whole set, changes one bit and writes the set back, so that the other switches keep
// their state. Turning off 0x02 in 7 gives 5. Without a model the same happens to the profile
// value.
BOOL SetNumberDisplayBit(sModel* m, int bit, BOOL on) {
  int value = NumberDisplay(m);
  value = on ? (value | bit) : (value & ~bit);
  if (!m) return WriteProfileInt(kNumberDisplayKey, value);
  m->showactnums = static_cast<BYTE>(value);
  return TRUE;
}

int CostDecimals(const sModel* m) {
  return m ? m->costdps : GetDefaultSectProfileInt(kCostDecimalsKey, kCostDecimalsDefault);
}

// Expects the complete byte with both halves; the callers merge the half they don't change.
BOOL StoreCostDecimals(sModel* m, int value) {
  if (!m) return WriteProfileInt(kCostDecimalsKey, value);
  m->costdps = static_cast<BYTE>(value);
  return TRUE;
}

// The locale's currency symbol, cut to the ten characters the record holds.
std::string LocaleCurrencySymbol() {
  std::string symbol = g_intl.scurrency ? g_intl.scurrency : "";
  if (symbol.size() > 10) symbol.resize(10);
  return symbol;
}

// Stops at the first zero or after ten characters, so a field filled to the end doesn't run on
// into the name that follows it in the record.
std::string RecordSymbol(const char* record) {
  const char* symbol = record + kCurrencySymbolOffset;
  std::size_t n = 0;
  while (n < 10 && symbol[n]) ++n;
  return std::string(symbol, n);
}

void DateText(const sModel* m, uDate sModel::*field, std::string& out) {
  out.clear();
  if (m) pm::shell::FormatDate(m->*field, out);
}

// Dates have no profile entry. Without a model nothing is stored, and the call still reports
// success.
BOOL StoreDate(sModel* m, uDate sModel::*field, const char* text) {
  return m ? pm::shell::StoreDateText(m->*field, text) : TRUE;
}

// The marks are kept in a single byte, which gives slots 0 to 7; slot 3, for one, is the bit 0x08.
bool ValidSlot(int slot) { return slot >= 0 && slot <= 7; }
BYTE SlotBit(int slot) { return static_cast<BYTE>(1u << slot); }

// The range is tested before the table is read, since a data usage record may name an arrow
// outside it. The flag byte counts as live for any non-zero value, not just 1.
bool LiveArrow(const sModel* m, int arrow) {
  return arrow >= 0 && arrow < m->icomslots && m->icoms && m->icoms[arrow].inuse != 0;
}

void MarkArrowChanged(sModel* m, int arrow) {
  // A free slot must not be marked: the bit would make its zero flag byte non-zero, and the slot
  // would then pass for a live arrow.
  if (LiveArrow(m, arrow)) m->icoms[arrow].inuse |= kIcomDataUsageChanged;
}

// Decides whether copied data usage carries change marks: both merge flags must be set. Clearing
// an entry uses the looser test below, where one flag is enough.
bool ChangeMarksBoth(const sModel* m) {
  return (m->mflags & kModelMergeControl) && (m->mflags & kModelMergeSub);
}

bool ChangeMarksAny(const sModel* m) {
  return (m->mflags & kModelMergeControl) || (m->mflags & kModelMergeSub);
}

// The font record as the model-font operations keep it: the height from the
// point size (96 pixels to the inch), no escapement or orientation.
LOGFONT ModelLogfont(const XVFontValue& font) {
  LOGFONT lf{};
  font.GetLogFont(&lf);
  const int tenths = font.GetPointSize() * 10;
  // GDI takes a negative height as the height of the characters without internal leading. 12
  // points are 120 tenths, and 120 * 96 / 720 = 16 gives -16; 10 points give 13.33, cut to -13.
  lf.lfHeight = -(tenths * 96 / 720);
  lf.lfEscapement = 0;
  lf.lfOrientation = 0;
  return lf;
}

// Fills entry index with a new font, whether the slot was free or in use. The caller has checked
// the index.
void ReplaceFontEntry(sModel* m, int index, const LOGFONT& lf, int tenths) {
  sTparms& r = m->fonts[index];
  // Counted before the flag byte is set below, so replacing a live entry leaves the number of
  // fonts unchanged.
  if (!r.inuse) ++m->nfonts;
  r.logfont = lf;
  r.ptsize = tenths;
  // The old font object goes first, as its handle is overwritten on the next line.
  DeleteFontObject(r.font);
  r.font = CreateFontIndirect(&lf);
  // Assigns the whole byte rather than adding a bit, which also drops the equal-font mark.
  r.inuse = 1;
}

}  // namespace

// --- texts ---

void XVModel::GetName(std::string& out) const {
  CopyText(m_pModel ? m_pModel->name : nullptr, out);
}

BOOL XVModel::SetName(const char* name) {
  if (!m_pModel) return FALSE;
  // Compared before storing, since StoreText replaces the string the comparison needs. An
  // unchanged name causes no work on window titles or explorer items.
  const bool changed = bstrcmp(m_pModel->name, name) != 0;
  const BOOL stored = StoreText(&m_pModel->name, name);
  if (changed) {
    nonfeo_win_titles(m_pModel);
    pm::shell::CurrentModelExplorerHost().renameModelItems(m_pModel);
  }
  return stored;
}

// These texts belong to a model alone and have no entry in the profile: without a model the getter
// gives an empty text and the setter returns FALSE.
#define XV_MODEL_ONLY_TEXT(Name, field)                          \
  void XVModel::Get##Name(std::string& out) const {              \
    CopyText(m_pModel ? m_pModel->field : nullptr, out);         \
  }                                                              \
  BOOL XVModel::Set##Name(const char* text) {                    \
    return m_pModel ? StoreText(&m_pModel->field, text) : FALSE; \
  }
XV_MODEL_ONLY_TEXT(Project, project)
XV_MODEL_ONLY_TEXT(Definition, descr)
XV_MODEL_ONLY_TEXT(Scope, scope)
XV_MODEL_ONLY_TEXT(Source, source)
XV_MODEL_ONLY_TEXT(Viewpoint, viewpoint)
XV_MODEL_ONLY_TEXT(Purpose, purpose)
#undef XV_MODEL_ONLY_TEXT

namespace {
// Unlike the texts above, these four can be read and set without a model, as values for new ones.
constexpr TextSetting kAuthorName{&sModel::author, "AuthorName"};
constexpr TextSetting kAuthorInitials{&sModel::initials, "AuthorInitials"};
constexpr TextSetting kActPrefix{&sModel::actprefix, "ActivityPrefix"};
constexpr TextSetting kTimeUnit{&sModel::timeunits, "timeunits"};
}  // namespace

void XVModel::GetAuthorName(std::string& out) const {
  GetTextSetting(m_pModel, kAuthorName, "", out);
}
BOOL XVModel::SetAuthorName(const char* text) {
  return SetTextSetting(m_pModel, kAuthorName, text);
}
void XVModel::GetAuthorInitials(std::string& out) const {
  GetTextSetting(m_pModel, kAuthorInitials, "", out);
}
BOOL XVModel::SetAuthorInitials(const char* text) {
  return SetTextSetting(m_pModel, kAuthorInitials, text);
}
void XVModel::GetActivityPrefix(std::string& out) const {
  GetTextSetting(m_pModel, kActPrefix, "A", out);
}
BOOL XVModel::SetActivityPrefix(const char* text) {
  return SetTextSetting(m_pModel, kActPrefix, text);
}
void XVModel::GetTimeUnit(std::string& out) const {
  // The default is a loaded message, so it comes from the program's string resources rather than
  // from a fixed text here.
  GetTextSetting(m_pModel, kTimeUnit, LoadMsgStr(kStrDays), out);
}
BOOL XVModel::SetTimeUnit(const char* text) { return SetTextSetting(m_pModel, kTimeUnit, text); }

// --- numbers and switches ---

int XVModel::GetTimeFrame() const { return m_pModel ? m_pModel->timeframe : 255; }
BOOL XVModel::SetTimeFrame(int value) {
  if (!m_pModel) return FALSE;
  // Kept in a byte: 256 becomes 0 and -1 becomes 255, the value the getter also gives without a
  // model.
  m_pModel->timeframe = static_cast<BYTE>(value);
  return TRUE;
}

// Getter and setter are made from the same descriptor, so both use one field, key and default.
// Type is BOOL for switches and int for the settings with more than two values.
#define XV_BYTE_SETTING(Name, setting, Type)                                                \
  Type XVModel::Get##Name() const { return static_cast<Type>(GetByte(m_pModel, setting)); } \
  BOOL XVModel::Set##Name(Type value) { return SetByte(m_pModel, setting, value); }
XV_BYTE_SETTING(EnforceRules, kEnforceRules, BOOL)
XV_BYTE_SETTING(ShowActivityPrefix, kShowActPrefix, BOOL)
XV_BYTE_SETTING(ShowDiagramPrefix, kShowDgrPrefix, BOOL)
XV_BYTE_SETTING(ShowArrowNames, kShowArrowNames, BOOL)
XV_BYTE_SETTING(ShowICOMCodes, kShowIcomCodes, BOOL)
XV_BYTE_SETTING(ShowColors, kShowColors, BOOL)
XV_BYTE_SETTING(ShowTunnels, kShowTunnels, BOOL)
XV_BYTE_SETTING(ShowABCData, kShowAbc, BOOL)
XV_BYTE_SETTING(ShowShadows, kShadows, BOOL)
XV_BYTE_SETTING(ShowLeafCorners, kLeafCorners, BOOL)
XV_BYTE_SETTING(ShowSquiggles, kSquiggles, BOOL)
XV_BYTE_SETTING(BlockHighlighting, kHiBlock, BOOL)
XV_BYTE_SETTING(LongDatesInKit, kLongDates, BOOL)
XV_BYTE_SETTING(OffPageReferenceLabel, kOffPageLabel, int)
XV_BYTE_SETTING(BoxMovable, kMovable, BOOL)
XV_BYTE_SETTING(BoxResizable, kGrowable, BOOL)
XV_BYTE_SETTING(FitNameInBox, kFitName, int)
XV_BYTE_SETTING(AutoSpaceArrows, kAutoSpace, BOOL)
XV_BYTE_SETTING(SortArrows, kSortArrows, BOOL)
XV_BYTE_SETTING(ArrowBreak, kArrowBreak, int)
XV_BYTE_SETTING(FrequencyDecimals, kFreqDecimals, int)
XV_BYTE_SETTING(DurationDecimals, kDurDecimals, int)
#undef XV_BYTE_SETTING

int XVModel::GetNextUOWNumber() const { return GetInt(m_pModel, kNextUow); }
// With a model, the number read back may be higher than the one set: the value is just the start
// of the search for a free number. Setting 3 while 3 and 4 are taken leaves 5. Without a model
// there are no boxes to search, so the profile takes the value as it is.
BOOL XVModel::SetNextUOWNumber(int value) {
  if (!m_pModel) {
    WriteProfileInt(kNextUow.key, value);
    return TRUE;
  }
  m_pModel->nextuow = value;
  pm::shell::AdjustNextUowNumber(m_pModel);
  return TRUE;
}
int XVModel::GetNextDataStoreNumber() const { return GetInt(m_pModel, kNextDataStore); }
// Stored as given, with no search for numbers already taken, in contrast to the number for units
// of work.
BOOL XVModel::SetNextDataStoreNumber(int value) {
  SetInt(m_pModel, kNextDataStore, value);
  return TRUE;
}
int XVModel::GetNextExternalNumber() const { return GetInt(m_pModel, kNextExternal); }
BOOL XVModel::SetNextExternalNumber(int value) {
  SetInt(m_pModel, kNextExternal, value);
  return TRUE;
}

int XVModel::GetRootActivityNumber() const { return m_pModel ? m_pModel->ctxno : 0; }
// The root number exists in a model only; the getter answers 0 without one.
BOOL XVModel::SetRootActivityNumber(int value) {
  if (!m_pModel) return FALSE;
  m_pModel->ctxno = value;
  return TRUE;
}

BOOL XVModel::GetPersistentNumbers() const {
  if (!m_pModel) return GetDefaultSectProfileInt("renumacts", 0);
  return (m_pModel->mflags & kModelRenumberActs) ? TRUE : FALSE;
}
BOOL XVModel::SetPersistentNumbers(BOOL value) {
  if (!m_pModel) return WriteProfileInt("renumacts", value ? 1 : 0);
  // The old state has to be read before the flag changes, or the comparison below would find no
  // difference.
  const bool old = (m_pModel->mflags & kModelRenumberActs) != 0;
  if (value)
    m_pModel->mflags |= kModelRenumberActs;
  else
    m_pModel->mflags &= ~kModelRenumberActs;
  // Runs after the flag is updated, so the renumbering sees the new setting. Setting the same
  // state again renumbers nothing.
  if (old != (value != 0)) renum_dgrs(m_pModel);
  return TRUE;
}

int XVModel::GetActivityNumberingConvention() const { return GetInt(m_pModel, kActNumConv); }
BOOL XVModel::SetActivityNumberingConvention(int value) {
  return SetInt(m_pModel, kActNumConv, value);
}
int XVModel::GetDiagramNumberingConvention() const { return GetInt(m_pModel, kDgrNumConv); }
BOOL XVModel::SetDiagramNumberingConvention(int value) {
  return SetInt(m_pModel, kDgrNumConv, value);
}
int XVModel::GetABCCornerUnit() const { return GetInt(m_pModel, kCornerUnit); }
BOOL XVModel::SetABCCornerUnit(int value) { return SetInt(m_pModel, kCornerUnit, value); }

// Each of these switches is one bit of the number display set, so setting one goes through
// SetNumberDisplayBit, which keeps the others.
#define XV_NUMBER_BIT(Name, bit)                                                               \
  BOOL XVModel::Get##Name() const { return (NumberDisplay(m_pModel) & (bit)) ? TRUE : FALSE; } \
  BOOL XVModel::Set##Name(BOOL value) { return SetNumberDisplayBit(m_pModel, bit, value); }
XV_NUMBER_BIT(ShowActivityNumbers, 0x01)
XV_NUMBER_BIT(ShowDataStoreNumbers, 0x02)
XV_NUMBER_BIT(ShowExternalNumbers, 0x04)
XV_NUMBER_BIT(ShowDataStorePrefix, 0x08)
XV_NUMBER_BIT(ShowExternalPrefix, 0x10)
#undef XV_NUMBER_BIT

int XVModel::GetCostDecimalsInDiagrams() const { return (CostDecimals(m_pModel) >> 4) & 0x0F; }
// Diagrams use the high half of the byte and reports the low half. Setting 3 on a stored 0x02
// gives 0x32, and the reports keep their 2. A value is cut to four bits, so 18 is stored as 2.
BOOL XVModel::SetCostDecimalsInDiagrams(int value) {
  return StoreCostDecimals(m_pModel, (CostDecimals(m_pModel) & 0x0F) | ((value & 0x0F) << 4));
}
int XVModel::GetCostDecimalsInReports() const { return CostDecimals(m_pModel) & 0x0F; }
// The counterpart for the low half: 4 on a stored 0x32 gives 0x34.
BOOL XVModel::SetCostDecimalsInReports(int value) {
  return StoreCostDecimals(m_pModel, (CostDecimals(m_pModel) & 0xF0) | (value & 0x0F));
}

// --- currency ---

int XVModel::GetCurrencyPlacement() const {
  // Placements are stored one higher than they are used, which leaves 0 free to mean no choice.
  // The default adds 1 to the locale's value for the same reason, and the final - 1 takes it off
  // again.
  if (!m_pModel) return GetDefaultSectProfileInt("currplace", g_intl.icurrency + 1) - 1;
  // A model without its record counts as stored 0 (no choice).
  if (!m_pModel->currency) return -1;
  // The cast fixes the sign, because plain char is signed on some compilers and unsigned on
  // others.
  return static_cast<signed char>(m_pModel->currency[0]) - 1;
}

// The reverse of the getter: choice -1 is stored as 0 and choice 3 as 4.
BOOL XVModel::SetCurrencyPlacement(int choice) {
  if (!m_pModel) return WriteProfileInt("currplace", choice + 1);
  if (!m_pModel->currency) return FALSE;
  m_pModel->currency[0] = static_cast<char>(choice + 1);
  return TRUE;
}

void XVModel::GetCurrencyName(std::string& out) const {
  if (!m_pModel) {
    out = GetDefaultSectProfileString("currency", LoadMsgStr(kStrUS));
    return;
  }
  CopyText(m_pModel->currency ? m_pModel->currency + kCurrencyNameOffset : nullptr, out);
}

// The record is rebuilt for the new name; its placement and symbol are
// carried over, and the old record stays when the new one can't be made, so
// the model always keeps the record its file writer needs.
BOOL XVModel::SetCurrencyName(const char* name) {
  if (!m_pModel) return WriteProfileText("currency", name);
  if (!m_pModel->currency) return FALSE;
  const std::size_t length = name ? std::strlen(name) : 0;
  auto* record =
      static_cast<char*>(farzmalloc(static_cast<DWORD>(kCurrencyNameOffset + length + 1)));
  if (!record) return FALSE;
  std::memcpy(record, m_pModel->currency, kCurrencyNameOffset);
  if (length) std::memcpy(record + kCurrencyNameOffset, name, length);
  // Freed after both copies, because the fixed part came from it.
  farzfree(m_pModel->currency);
  m_pModel->currency = record;
  return TRUE;
}

void XVModel::GetCurrencySymbol(std::string& out) const {
  if (!m_pModel) {
    out = GetDefaultSectProfileString("currsymb", LocaleCurrencySymbol().c_str());
    return;
  }
  out = m_pModel->currency ? RecordSymbol(m_pModel->currency) : std::string();
}

// The record holds ten characters of symbol and its terminating zero.
BOOL XVModel::SetCurrencySymbol(const char* symbol) {
  if (!m_pModel) return WriteProfileText("currsymb", symbol);
  if (!m_pModel->currency) return FALSE;
  char* field = m_pModel->currency + kCurrencySymbolOffset;
  // All eleven bytes are cleared first, so that a shorter symbol leaves no tail of the old one
  // behind.
  std::memset(field, 0, 11);
  const std::size_t length = symbol ? std::strlen(symbol) : 0;
  // Copies ten characters at most: of a symbol with twelve, the last two are dropped and the
  // eleventh byte stays zero.
  std::memcpy(field, symbol ? symbol : "", length < 10 ? length : 10);
  return TRUE;
}

// Gives a sample amount for each placement, in the order of the placement choices 0 to 3. For "$"
// these are "$1", "1$", "$ 1" and "1 $"; the fifth text stays empty.
void XVModel::GetCurrencyPlacementFormats(const char* symbol, std::vector<std::string>& out) const {
  out.clear();
  out.resize(5);
  std::string s;
  // A symbol passed in wins over the stored one, so samples can be shown for a symbol that hasn't
  // been saved.
  if (symbol && *symbol)
    s = symbol;
  else if (!m_pModel)
    s = GetDefaultSectProfileString("currsymb", LocaleCurrencySymbol().c_str());
  else if (m_pModel->currency)
    s = RecordSymbol(m_pModel->currency);
  // Without a symbol the caller still gets five texts, all empty, and can index them.
  if (s.empty()) return;
  out[0] = s + "1";
  out[1] = "1" + s;
  out[2] = s + " 1";
  out[3] = "1 " + s;
}

// --- dates ---

void XVModel::GetCreationDate(std::string& out) const { DateText(m_pModel, &sModel::created, out); }
BOOL XVModel::SetCreationDate(const char* text) {
  return StoreDate(m_pModel, &sModel::created, text);
}
void XVModel::GetUserRevisionDate(std::string& out) const {
  DateText(m_pModel, &sModel::userrevised, out);
}
BOOL XVModel::SetUserRevisionDate(const char* text) {
  return StoreDate(m_pModel, &sModel::userrevised, text);
}
void XVModel::GetSystemRevisionDate(std::string& out) const {
  DateText(m_pModel, &sModel::revised, out);
}

// --- option list ---

int XVModel::GetModelOption(const char* key, std::string& value) const {
  // Cleared before the checks, so a caller that ignores the result doesn't read a value left from
  // before.
  value.clear();
  if (!m_pModel || !key || !*key || !m_pModel->strtab || m_pModel->nstrtab <= 0) return -1;
  const std::size_t length = std::strlen(key);
  for (int i = 0; i < m_pModel->nstrtab; ++i) {
    const char* entry = m_pModel->strtab[i];
    // The '=' must follow directly, or the key "Size" would also match "SizeMax=3". Reading
    // entry[length] stays within the string, since the match of the first length characters shows
    // that it is at least that long. The first matching entry wins.
    if (entry && std::strncmp(entry, key, length) == 0 && entry[length] == '=') {
      value = entry + length + 1;
      return i;
    }
  }
  return -1;
}

// Replaces the entry "key=value" or appends a new one. An empty value is refused, so an option
// can't be emptied this way.
BOOL XVModel::SetModelOption(const char* key, const char* value) {
  if (!m_pModel || !key || !*key || !value || !*value) return FALSE;
  const std::string entry = std::string(key) + "=" + value;
  std::string old;
  const int index = GetModelOption(key, old);
  if (index >= 0) {
    // An identical entry counts as success and keeps its string.
    if (bstrcmp(m_pModel->strtab[index], entry.c_str()) == 0) return TRUE;
    char* copy = pm::procdata::DupText(entry.c_str());
    // The old entry is still in place here, so a failed copy loses nothing.
    if (!copy) return FALSE;
    farzfree(m_pModel->strtab[index]);
    m_pModel->strtab[index] = copy;
    return TRUE;
  }
  // The copy first, so that a failed step leaves the list and its count as
  // they were.
  char* copy = pm::procdata::DupText(entry.c_str());
  if (!copy) return FALSE;
  // A negative count is taken as an empty list.
  const int count = m_pModel->nstrtab > 0 ? m_pModel->nstrtab : 0;
  auto** grown = static_cast<char**>(farzmalloc(static_cast<DWORD>((count + 1) * sizeof(char*))));
  if (!grown) {
    farzfree(copy);
    return FALSE;
  }
  if (count && m_pModel->strtab) std::memcpy(grown, m_pModel->strtab, count * sizeof(char*));
  grown[count] = copy;
  // Frees just the array of pointers. The strings it pointed to are now held by the grown array.
  farzfree(m_pModel->strtab);
  m_pModel->strtab = grown;
  m_pModel->nstrtab = count + 1;
  return TRUE;
}

// --- UDP category filters ---
// The filter byte holds two bits per slot (bit 0 every keyword, bit 1 also
// the UDPs without keywords); a new model has 0xAA, mode 2 everywhere.

int XVModel::GetActivityUdpFilterMode() const {
  // Slot 0 uses bits 0 and 1, slot 1 bits 2 and 3. From 0xAA the shift by 2 leaves 0x2A, and its
  // lowest two bits are 2, the same mode that is reported without a model.
  return m_pModel ? (m_pModel->magic >> (2 * kActivityFilterSlot)) & 3 : 2;
}

int XVModel::GetArrowUdpFilterMode() const {
  return m_pModel ? (m_pModel->magic >> (2 * kArrowFilterSlot)) & 3 : 2;
}

namespace {
// Packs the first 32 categories into one value: bits 0 and 5 set give 0x21. Later categories don't
// fit in the mask; the functions that return the bit vector itself give access to them.
DWORD CategoryMask(const sModel* m, int slot) {
  if (!m || !m->catsets[slot]) return 0;
  const RWBitVec& bits = *m->catsets[slot];
  DWORD mask = 0;
  for (std::size_t i = 0; i < 32 && i < bits.length(); ++i)
    if (bits.testBit(i)) mask |= 1u << i;
  return mask;
}
}  // namespace

DWORD XVModel::GetActivityUdpCategoryMask() const {
  return CategoryMask(m_pModel, kActivityFilterSlot);
}
DWORD XVModel::GetArrowUdpCategoryMask() const { return CategoryMask(m_pModel, kArrowFilterSlot); }

// Hands out the model's own bit vector, not a copy, so it must not be used after the model has
// changed or released it.
const RWBitVec* XVModel::GetActivityUdpCategories() const {
  return m_pModel ? m_pModel->catsets[kActivityFilterSlot] : nullptr;
}
const RWBitVec* XVModel::GetArrowUdpCategories() const {
  return m_pModel ? m_pModel->catsets[kArrowFilterSlot] : nullptr;
}

// The slot returned may be free; whoever needs a live arrow has to test its flag byte.
sIcom* XVModel::GetIcom(int arrow) const {
  if (!m_pModel || !m_pModel->icoms || arrow < 0 || arrow >= m_pModel->icomslots) return nullptr;
  return &m_pModel->icoms[arrow];
}

// --- fonts and windows ---

int XVModel::SetFont(const XVFontValue& font, int currentIndex, BOOL changeForAll) {
  if (!m_pModel) return -1;
  // Brought into the stored form first, because the search below compares it with entries that
  // ReplaceFontEntry wrote in this same form.
  const LOGFONT lf = ModelLogfont(font);
  const int tenths = font.GetPointSize() * 10;
  // Changes the entry in place for all its users, together with the entries marked equal. The
  // marks have to be up to date, as XVFontValue::LoadFromModel leaves them.
  if (changeForAll) {
    if (currentIndex < 0 || currentIndex >= m_pModel->fontslots || !m_pModel->fonts) return -1;
    ReplaceFontEntry(m_pModel, currentIndex, lf, tenths);
    for (int i = 0; i < m_pModel->fontslots; ++i) {
      // Bit 0x02 is kFontEqualMark. ReplaceFontEntry resets it, so a second change for all needs
      // the marks set anew.
      if (i != currentIndex && (m_pModel->fonts[i].inuse & 0x02))
        ReplaceFontEntry(m_pModel, i, lf, tenths);
    }
    RedrawWindows(FALSE);
    return currentIndex;
  }
  int freeSlot = -1;
  // The search runs on past the first free slot, because an equal font further up is reused in
  // preference to a second copy of it.
  for (int i = 0; m_pModel->fonts && i < m_pModel->fontslots; ++i) {
    const sTparms& r = m_pModel->fonts[i];
    if (!r.inuse) {
      if (freeSlot < 0) freeSlot = i;
    } else if (cmp_logfonts(r.logfont, lf) == 0) {
      return i;
    }
  }
  if (freeSlot < 0) {
    auto* grown = static_cast<sTparms*>(
        farzrecalloc(m_pModel->fonts, static_cast<DWORD>(m_pModel->fontslots),
                     static_cast<DWORD>(m_pModel->fontslots + 2), sizeof(sTparms)));
    // The table pointer is replaced after this check, so a failed growth leaves the model with its
    // old table and count.
    if (!grown) return -1;
    m_pModel->fonts = grown;
    // Taken before the count goes up: a full table of 4 yields index 4 and then has 6 slots, which
    // leaves one spare for the next font.
    freeSlot = m_pModel->fontslots;
    m_pModel->fontslots += 2;
  }
  ReplaceFontEntry(m_pModel, freeSlot, lf, tenths);
  return freeSlot;
}

// Null outside the table, which LoadFromModel takes as the sign to clear the marks. An entry
// inside the table may be free.
sTparms* XVModel::GetFontEntry(int index) const {
  if (!m_pModel || !m_pModel->fonts || index < 0 || index >= m_pModel->fontslots) return nullptr;
  return &m_pModel->fonts[index];
}

// Repaints the open windows of the model's diagrams. Node trees can be left out when a change
// doesn't show in them.
void XVModel::RedrawWindows(BOOL skipTreeDiagrams) const {
  if (!m_pModel || !m_pModel->dgrs) return;
  for (int i = 0; i < m_pModel->dgrslots; ++i) {
    const sDiagr& d = m_pModel->dgrs[i];
    if (!DiagSlotInUse(d) || !d.hwnd) continue;
    if (skipTreeDiagrams && d.kind == kDiagNodeTree) continue;
    Invalidate(d.hwnd, true);
  }
}

// Called after a change to model texts. The context diagram is marked and repainted just when one
// of its notes shows such a text, but the model is marked as changed in either case.
void XVModel::RefreshContextTextBlocks() const {
  if (!m_pModel) return;
  const int ctx = get_context_dgrid(m_pModel);
  if (ctx >= 0 && m_pModel->dgrs && m_pModel->dgrs[ctx].page) {
    const sDiagr& d = m_pModel->dgrs[ctx];
    const sPage& page = *d.page;
    bool shown = false;
    // Stops at the first note that qualifies, since one is enough for a repaint of the whole
    // window.
    for (int i = 0; page.notes && i < page.noteslots && !shown; ++i)
      shown = SlotInUse(page.notes[i]) && NoteShowsModelText(page.notes[i].text);
    if (shown) {
      dirty_dgr(m_pModel, ctx);
      // The current diagram is invalidated without an immediate update; another window is asked to
      // update at once.
      const bool current = g_cww && g_cww->model == m_pModel && g_cww->dgrid == ctx;
      Invalidate(d.hwnd, !current);
    }
  }
  dirty_mod(m_pModel);
}

void XVModel::CheckNumberingAfterChange() const {
  if (!m_pModel) return;
  for (int i = 0; m_pModel->dgrs && i < m_pModel->dgrslots; ++i) {
    const sDiagr& d = m_pModel->dgrs[i];
    if (!DiagSlotInUse(d)) continue;
    if (d.kind == -5) g_cutpaste = -2;
    // Ten or more boxes in use on one page switch the diagram numbering convention to 1. Node
    // trees don't count, and nothing here switches it back when boxes are removed.
    if (d.kind != kDiagNodeTree && d.page && CountSlotsInUse(d.page->dabs, d.page->dabslots) > 9)
      m_pModel->dianumconv = 1;
  }
  // Comes after the loop, so the host finds g_cutpaste as the loop left it.
  pm::shell::CurrentArrowEditingHost().recheckCutPasteState();
}

// --- data usage ---

void XVModel::GetDataUsageCopy(sAssoc** entries, PtUCObjectId*** ids, int* used,
                               int* capacity) const {
  *entries = nullptr;
  *ids = nullptr;
  *used = 0;
  *capacity = 0;
  // The outputs were set to null and 0 above, so a return here or after a failed allocation gives
  // the caller an empty result, not a stray pointer.
  if (!m_pModel || !m_pModel->assocs || m_pModel->assocslots <= 0) return;
  const int slots = m_pModel->assocslots;
  auto* table = static_cast<sAssoc*>(farzcalloc(static_cast<DWORD>(slots), sizeof(sAssoc)));
  if (!table) return;
  // Both arrays get the same number of slots, because entry i and id i belong together.
  auto** copies =
      static_cast<PtUCObjectId**>(farzcalloc(static_cast<DWORD>(slots), sizeof(PtUCObjectId*)));
  if (!copies) {
    farzfree(table);
    return;
  }
  // The records can be copied as bytes, but the ids are objects held by pointer. Each gets a copy
  // of its own, or the model and the caller would both try to delete the same one. The caller owns
  // what it receives.
  std::memcpy(table, m_pModel->assocs, slots * sizeof(sAssoc));
  for (int i = 0; m_pModel->assoc_ids && i < slots; ++i)
    if (m_pModel->assoc_ids[i]) copies[i] = new PtUCObjectId(*m_pModel->assoc_ids[i]);
  *entries = table;
  *ids = copies;
  *used = m_pModel->nassocs;
  *capacity = slots;
}

// The counterpart of GetDataUsageCopy: an edited copy goes into the model and the caller gets the
// former table, which it then owns and can swap back. The four parts change together, since counts
// and arrays must match. The arguments must not be null when a model is attached.
void XVModel::SwapDataUsage(sAssoc** entries, PtUCObjectId*** ids, int* used, int* capacity) {
  if (!m_pModel) return;
  std::swap(m_pModel->assocs, *entries);
  std::swap(m_pModel->assoc_ids, *ids);
  std::swap(m_pModel->nassocs, *used);
  std::swap(m_pModel->assocslots, *capacity);
}

// Puts a record into the first free slot from start on and returns its index, or -1 if there is
// none. A negative start counts as 0.
int XVModel::AddDataUsage(int arrow, int entity, int attribute, BOOL changeMark, int start) {
  if (!m_pModel) return -1;
  // Growing may move the table, so pointers to entries taken before this call must not be used
  // afterwards.
  if (m_pModel->nassocs >= m_pModel->assocslots) extend_assoc_table(m_pModel);
  if (!m_pModel->assocs) return -1;
  for (int i = start < 0 ? 0 : start; i < m_pModel->assocslots; ++i) {
    sAssoc& e = m_pModel->assocs[i];
    if (SlotInUse(e)) continue;
    e.icom = arrow;
    e.ent = entity;
    e.att = attribute;
    e.aflags = 0;
    // The slot may still hold the id of the record that used it before, as ClearDataUsageEntry
    // leaves ids in place. The new record must not inherit it.
    if (m_pModel->assoc_ids) {
      delete m_pModel->assoc_ids[i];
      m_pModel->assoc_ids[i] = nullptr;
    }
    if (changeMark) {
      // The change is noted twice, on the record and on its arrow.
      e.aflags |= 0x02;
      MarkArrowChanged(m_pModel, arrow);
    }
    ++m_pModel->nassocs;
    return i;
  }
  return -1;
}

void XVModel::ClearDataUsageEntry(int index) {
  sAssoc* e = GetDataUsageEntry(index);
  if (!e || !SlotInUse(*e)) return;
  // Has to come before the slot is freed, because e->icom is overwritten on the next line and the
  // arrow would be lost.
  if (ChangeMarksAny(m_pModel)) MarkArrowChanged(m_pModel, e->icom);
  e->icom = kFreeDataUsageSlot;
  e->ent = -1;
  e->att = -1;
  e->aflags = 0;
  // The guard keeps the count from going negative if it doesn't agree with the table.
  if (m_pModel->nassocs > 0) --m_pModel->nassocs;
}

// Frees the arrow's records where they are, without closing the gaps, so the indexes of other
// records stay valid. The arrow gets no change mark here.
void XVModel::DeleteArrowDataUsage(int arrow) {
  if (!m_pModel || !m_pModel->assocs || arrow < 0) return;
  for (int i = 0; i < m_pModel->assocslots; ++i) {
    sAssoc& e = m_pModel->assocs[i];
    if (!SlotInUse(e) || e.icom != arrow) continue;
    e.icom = kFreeDataUsageSlot;
    e.ent = -1;
    e.att = -1;
    e.aflags = 0;
    if (m_pModel->assoc_ids) {
      delete m_pModel->assoc_ids[i];
      m_pModel->assoc_ids[i] = nullptr;
    }
    if (m_pModel->nassocs > 0) --m_pModel->nassocs;
  }
}

void XVModel::CopyArrowDataUsage(int target, int source) {
  // Copying an arrow onto itself would double its records.
  if (!m_pModel || !m_pModel->assocs || target < 0 || source < 0 || target == source) return;
  // Taken first: adding may grow (and move) the table.
  std::vector<std::pair<int, int>> taken;
  for (int i = 0; i < m_pModel->assocslots; ++i) {
    const sAssoc& e = m_pModel->assocs[i];
    if (SlotInUse(e) && e.icom == source) taken.emplace_back(e.ent, e.att);
  }
  const BOOL mark = ChangeMarksBoth(m_pModel) ? TRUE : FALSE;
  // Each copied entity gets one entity record (0x01): the first entry of it,
  // unless the target has one already. The carry bit stays with the entry.
  const auto hasEntityRecord = [this, target](int entity) {
    // Goes through m_pModel each time rather than a saved pointer, as AddDataUsage may have moved
    // the table since the last call.
    for (int i = 0; i < m_pModel->assocslots; ++i) {
      const sAssoc& e = m_pModel->assocs[i];
      if (SlotInUse(e) && e.icom == target && e.ent == entity && (e.aflags & 0x01)) return true;
    }
    return false;
  };
  int start = 0;
  for (const auto& [entity, attribute] : taken) {
    // For records of entities 5, 5 and 7 and an empty target, the first and third copy get the
    // 0x01 bit: by the second, entity 5 already has its entity record.
    const bool entityRecord = !hasEntityRecord(entity);
    const int at = AddDataUsage(target, entity, attribute, mark, start);
    // With no slot to be had, the copy ends here and keeps the records already added.
    if (at < 0) break;
    if (entityRecord) m_pModel->assocs[at].aflags |= 0x01;
    // The slots up to here are now known to be taken, so the next search needn't look at them
    // again.
    start = at + 1;
  }
}

// Recomputes the flag from the table in two passes: cleared on every slot first, then set where a
// record exists. Arrows that lost their last record would otherwise keep it.
void XVModel::UpdateArrowDataFlags() {
  if (!m_pModel || !m_pModel->icoms) return;
  for (int i = 0; i < m_pModel->icomslots; ++i)
    m_pModel->icoms[i].inuse &= static_cast<BYTE>(~kIcomHasDataUsage);
  for (int i = 0; m_pModel->assocs && i < m_pModel->assocslots; ++i) {
    const sAssoc& e = m_pModel->assocs[i];
    // Records that name a missing or free arrow are passed over, because the bit alone would make
    // a free slot look live.
    if (SlotInUse(e) && LiveArrow(m_pModel, e.icom))
      m_pModel->icoms[e.icom].inuse |= kIcomHasDataUsage;
  }
}

void XVModel::PackCrudIrun() {
  if (m_pModel) pack_crud_irun(m_pModel);
}

// --- marks ---

void XVModel::ClearEntityMarks(int slot) {
  if (!m_pModel || !ValidSlot(slot)) return;
  for (int i = 0; m_pModel->ents && i < m_pModel->entslots; ++i)
    m_pModel->ents[i].marks &= static_cast<BYTE>(~SlotBit(slot));
}

void XVModel::ClearAttributeMarks(int slot) {
  if (!m_pModel || !ValidSlot(slot)) return;
  for (int i = 0; m_pModel->atts && i < m_pModel->attslots; ++i)
    m_pModel->atts[i].marks &= static_cast<BYTE>(~SlotBit(slot));
}

// An index outside the table gives a null record and a slot outside 0 to 7 has no bit; in both
// cases nothing happens.
void XVModel::SetEntityMark(int index, int slot) {
  if (sEnt* e = GetEntity(index); e && ValidSlot(slot)) e->marks |= SlotBit(slot);
}
void XVModel::SetAttributeMark(int index, int slot) {
  if (sEA* a = GetAttribute(index); a && ValidSlot(slot)) a->marks |= SlotBit(slot);
}
void XVModel::ResetEntityMark(int index, int slot) {
  if (sEnt* e = GetEntity(index); e && ValidSlot(slot))
    e->marks &= static_cast<BYTE>(~SlotBit(slot));
}
void XVModel::ResetAttributeMark(int index, int slot) {
  if (sEA* a = GetAttribute(index); a && ValidSlot(slot))
    a->marks &= static_cast<BYTE>(~SlotBit(slot));
}
// A bad index or slot reads as not marked, the same answer as for a clear bit.
BOOL XVModel::IsEntityMarked(int index, int slot) const {
  const sEnt* e = GetEntity(index);
  return (e && ValidSlot(slot) && (e->marks & SlotBit(slot))) ? TRUE : FALSE;
}
BOOL XVModel::IsAttributeMarked(int index, int slot) const {
  const sEA* a = GetAttribute(index);
  return (a && ValidSlot(slot) && (a->marks & SlotBit(slot))) ? TRUE : FALSE;
}
void XVModel::SetDataUsageMark(int index, int slot) {
  // These marks share aflags with other flags: 0x01 is the entity record bit and 0x02 the change
  // mark, so slots 0 and 1 touch those bits.
  if (sAssoc* e = GetDataUsageEntry(index); e && ValidSlot(slot)) e->aflags |= SlotBit(slot);
}

// Index lookups are bounded by the table's slots: the in-use counters count
// live records only, and a live record may sit above that count after a
// deletion left a hole.
sEnt* XVModel::GetEntity(int index) const {
  if (!m_pModel || !m_pModel->ents || index < 0 || index >= m_pModel->entslots) return nullptr;
  return &m_pModel->ents[index];
}

sEA* XVModel::GetAttribute(int index) const {
  if (!m_pModel || !m_pModel->atts || index < 0 || index >= m_pModel->attslots) return nullptr;
  return &m_pModel->atts[index];
}

// May return a free slot, so callers test SlotInUse themselves. The pointer holds until the table
// grows or is swapped.
sAssoc* XVModel::GetDataUsageEntry(int index) const {
  if (!m_pModel || !m_pModel->assocs || index < 0 || index >= m_pModel->assocslots) return nullptr;
  return &m_pModel->assocs[index];
}

// This and the three methods after it add the attached model to the arguments and pass them to the
// pm::shell function of the same name, where the work is done.
void XVModel::ChangeBoxActivity(sDiagr* diagram, int oldRecord, int newRecord, BOOL keepRefs,
                                int box) {
  pm::shell::ChangeBoxActivity(m_pModel, diagram, oldRecord, newRecord, keepRefs, box);
}

void XVModel::RenameActivityRecord(sDiagr* diagram, int record, const char* name) {
  pm::shell::RenameActivityRecord(m_pModel, diagram, record, name);
}

int XVModel::SetDataBoxReferent(int referentKind, int referentIndex, const char* name, int current,
                                int linkMode, int linkIndex, sPage* page, BOOL* numberAssigned,
                                int boxKind) {
  return pm::shell::SetDataBoxReferent(m_pModel, referentKind, referentIndex, name, current,
                                       linkMode, linkIndex, page, numberAssigned, boxKind);
}

bool XVModel::IsRecordUsedElsewhere(int record, const sPage* page, int box) const {
  return pm::shell::IsRecordUsedElsewhere(m_pModel, record, page, box);
}

namespace pm::shell {

void FormatDate(const uDate& date, std::string& out) {
  out.clear();
  // A date of zeros stands for no date and gives an empty text.
  if (date.year == 0 && date.month == 0 && date.day == 0) return;
  char* text = sht_date_str(static_cast<short>(date.year), date.month, date.day, 0);
  if (text) out = text;
  // The formatted text was allocated for this call and is released once it has been copied.
  farzfree(text);
}

// An empty text clears the date and counts as success. Text that can't be read, or that names no
// real day, returns FALSE.
BOOL StoreDateText(uDate& date, const char* text) {
  if (!text || !*text) {
    date = uDate{};
    return TRUE;
  }
  const DWORD packed = parse_date_str(text);
  if (packed == 0) return FALSE;
  const uDate d = pm::procdata::UnpackDate(packed);
  if (!chk_date(d.day, d.month, d.year)) return FALSE;
  // Assigned after both checks, so a refused text leaves the old date standing.
  date = d;
  return TRUE;
}

}  // namespace pm::shell
