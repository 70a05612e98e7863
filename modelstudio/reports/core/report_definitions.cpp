/*
 * Stores named report definitions in the profile, plays them back onto a report dialog, and
 * numbers the columns the user ticks. A definition is one profile value, which rptdef_load splits
 * into g_rpttab and rptdef_save joins again. Before saving, the dialog builds gs_rptseqstr and
 * gs_rptcheckstr, which the new and update calls take over or free. rptdef_apply sets each control
 * and then sends its command, so the dialog's own handler updates options and numbering. A UDP
 * row's item data holds the UDP index in the low word and its column number, 0 for none, in the
 * high word.
 */
#include "modelstudio/reports/core/report_definitions.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/core/udp_filter.h"
#include "platform/core/services.h"
#include "platform/core/trim.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/startup.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::reports {

std::string ReadDefinitionKey(const char* key) {
  return GetAppSectProfileString(kReportSection, key, "");
}
void WriteDefinitionKey(const char* key, const char* value) {
  WriteAppSectProfileString(kReportSection, key, value);
}
int ReadDefinitionCount(const char* key) { return GetAppSectProfileInt(kReportSection, key, 0); }
void WriteDefinitionCount(const char* key, int count) {
  WriteAppSectProfileInt(kReportSection, key, count);
}

}  // namespace pm::reports

namespace {

using namespace pm::reports;

char* HeapCopy(const std::string& text) {
  char* copy = static_cast<char*>(farzmalloc(static_cast<DWORD>(text.size() + 1)));
  if (copy) std::memcpy(copy, text.data(), text.size());
  return copy;
}

// Pads the slot to three digits, so XVACT and slot 7 give XVACT007; the number of slots is kept
// apart under XVACTcnt.
std::string SlotKey(const char* prefix, int slot) {
  char key[64];
  std::snprintf(key, sizeof key, "%s%03d", prefix, slot);
  return key;
}

// The combo row that lists the name (same length, case ignored), -1 none.
int ListedName(ReportControls& d, int combo, const std::string& name) {
  const int n = d.ComboCount(combo);
  for (int i = 0; i < n; ++i) {
    const std::string item = d.ComboText(combo, i);
    if (item.size() != name.size()) continue;
    bool same = true;
    for (size_t k = 0; k < item.size() && same; ++k)
      same = std::tolower(static_cast<unsigned char>(item[k])) ==
             std::tolower(static_cast<unsigned char>(name[k]));
    if (same) return i;
  }
  return -1;
}

// Used where a save is refused, since the built texts would otherwise stay behind with no
// definition owning them.
void FreeBuiltTexts() {
  gs_rptseqstr = static_cast<char*>(farzfree(gs_rptseqstr));
  gs_rptcheckstr = static_cast<char*>(farzfree(gs_rptcheckstr));
}

// Reads whole numbers from a text, skipping white space.
struct Reader {
  const char* p;
  void Skip() {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  }
  // Moves on only when the letter matches, so a caller can try S and then P at the same place.
  bool Letter(char c) {
    Skip();
    if (*p != c) return false;
    ++p;
    return true;
  }
  // Without digits this fails with v at 0 and the position moved past white space only.
  bool Number(long& v) {
    Skip();
    char* end = nullptr;
    v = std::strtol(p, &end, 10);
    if (end == p) return false;
    p = end;
    return true;
  }
};

// Clears the rest of the group itself, then sends the command of the chosen button alone. The
// caller must keep `chosen` within the group.
void CheckRadio(ReportControls& d, int first, int last, int chosen) {
  for (int id = first; id <= last; ++id) d.SetCheck(id, id == chosen);
  d.SendCommand(chosen);
}

}  // namespace

// Ids from kUdpList up are UDPs in the list, not check boxes, so they are left out. Boxes that are
// not chosen keep their state.
void rptopt_check_choices(const sRptOpts* o, ReportControls& d) {
  if (!o) return;
  for (LONG i = 0; i < o->nchoices; ++i)
    if (o->choices[i].id < kUdpList) d.SetCheck(static_cast<int>(o->choices[i].id), true);
}

// A control id of 0 means the dialog has no such button, and a stored format without a button
// shows as `def`. Comma comes before tab in the arguments, which is why dialog 431 passes 670
// before 669.
void rptopt_check_format_radio(const sRptOpts* o, ReportControls& d, int def, int fixed, int comma,
                               int tab, int dde, int writer) {
  if (!o) return;
  int chosen = def;
  switch (o->format) {
    case kRptFixedColumn:
      chosen = fixed ? fixed : def;
      break;
    case kRptComma:
      chosen = comma ? comma : def;
      break;
    case kRptTab:
      chosen = tab ? tab : def;
      break;
    case kRptDde:
      chosen = dde ? dde : def;
      break;
    case kRptWriter:
      chosen = writer ? writer : def;
      break;
    default:
      break;
  }
  for (int id : {def, fixed, comma, tab, dde, writer})
    if (id) d.SetCheck(id, id == chosen);
  rptopt_check_choices(o, d);
}

void rptopt_show_multivalue(const sRptOpts* o, ReportControls& d, int repeat, int header,
                            int filled, int merge, int strip) {
  if (!o) return;
  // A value other than repeating group or filled shows as header; merging can be changed only when
  // the stored value is header itself.
  const int chosen = o->multivalue == kRptRepeatingGroup ? repeat
                     : o->multivalue == kRptFilled       ? filled
                                                         : header;
  for (int id : {repeat, header, filled}) d.SetCheck(id, id == chosen);
  d.Enable(merge, o->multivalue == kRptHeader);
  d.SetCheck(merge, o->merge != 0);
  d.SetCheck(strip, o->strip != 0);
}

// DDE and the report writer leave only the Report button enabled. The format is read only after a
// choice has been found.
void rptopt_enable_buttons(const sRptOpts* o, ReportControls& d, int preview, int print,
                           int report) {
  const bool any = rptopt_any_choice(o) != 0;
  const bool shown = any && o->format != kRptDde && o->format != kRptWriter;
  d.Enable(report, any);
  d.Enable(preview, shown);
  d.Enable(print, shown);
}

void rpt_enable_headings(ReportControls& d, const sRptOpts* o) {
  const int f = rptopt_get_format(o);
  d.Enable(kHeadingsBox, f == kRptComma || f == kRptTab);
}

// Gives the offset from the first button, so 670 in the range 667 to 672 gives 3. The result 0
// means either the first button or none checked.
int first_checked_radio(ReportControls& d, int first, int last) {
  for (int id = first; id <= last; ++id)
    if (d.IsChecked(id)) return id - first;
  return 0;
}

// The box is cleared before its command goes out because the dialog's handler reads the new state
// from the box.
void uncheck_buttons(ReportControls& d, const int* controls, int count) {
  for (int i = 0; i < count; ++i) {
    if (!d.IsChecked(controls[i])) continue;
    d.SetCheck(controls[i], false);
    d.SendCommand(controls[i]);
  }
}

// Empties the slot without closing the gap, so the slots after it keep their numbers and profile
// keys, and rptdef_add can use it again.
void rptdef_free_entry(int slot) {
  if (!g_rpttab || slot < 0 || slot >= g_rptcnt) return;
  sRpts& e = g_rpttab[slot];
  e.seq = static_cast<char*>(farzfree(e.seq));
  e.name = static_cast<char*>(farzfree(e.name));
  e.format = static_cast<char*>(farzfree(e.format));
}

// Takes the count from the caller, so g_rptcnt must not be set to 0 until after this call.
void rptdef_free_all(int count) {
  if (!g_rpttab) return;
  for (int i = 0; i < count; ++i) {
    sRpts& e = g_rpttab[i];
    farzfree(e.seq);
    farzfree(e.name);
    farzfree(e.format);
  }
  g_rpttab = static_cast<sRpts*>(farzfree(g_rpttab));
}

// The first apostrophe ends the sequence and the first Q before it ends the format; later ones
// belong to the name. The value "D 2Q 1 S 4 'Year's end" gives format "D 2", sequence "1 S 4 " and
// name "Year's end". A value lacking either mark leaves the entry untouched.
bool rptdef_split(const std::string& value, sRpts* entry) {
  if (!entry) return false;
  const size_t apostrophe = value.find('\'');
  if (apostrophe == std::string::npos) return false;
  const std::string before = value.substr(0, apostrophe);
  const size_t q = before.find('Q');
  if (q == std::string::npos) return false;
  entry->name = HeapCopy(value.substr(apostrophe + 1));
  entry->seq = HeapCopy(pm::platform::TrimLeft(before.substr(q + 1), pm::platform::kWhiteSpace));
  entry->format = HeapCopy(pm::platform::TrimLeft(before.substr(0, q), pm::platform::kWhiteSpace));
  return true;
}

// Overwrites g_rpttab without freeing it, so the earlier table must have gone through
// rptdef_free_all. The caller stores the returned count in g_rptcnt.
int rptdef_load(ReportControls& d, const char* prefix) {
  const int count = std::max(0, ReadDefinitionCount((std::string(prefix) + "cnt").c_str()));
  g_rpttab = nullptr;
  if (count == 0) return 0;
  g_rpttab = static_cast<sRpts*>(farzcalloc(static_cast<DWORD>(count), sizeof(sRpts)));
  if (!g_rpttab) return 0;
  for (int slot = 0; slot < count; ++slot) {
    const std::string key = SlotKey(prefix, slot);
    // The whole value: a long definition is never cut.
    std::string value = ReadDefinitionKey(key.c_str());
    // An empty value is a deleted definition; its zeroed slot stays so that the later slots still
    // match their keys.
    if (value.empty()) continue;
    // A value that does not begin with D gets the format button checked at this moment put in
    // front and is written back. With the third button checked it then starts with "D 2 ".
    if (pm::platform::TrimLeft(value, pm::platform::kWhiteSpace).rfind('D', 0) != 0) {
      value = "D " + std::to_string(first_checked_radio(d, kFirstFormatRadio, kLastFormatRadio)) +
              " " + value;
      WriteDefinitionKey(key.c_str(), value.c_str());
    }
    rptdef_split(value, &g_rpttab[slot]);
  }
  return count;
}

// Unnamed slots get no row, so rows and slots can differ: with slot 1 empty, slot 2 may be in row
// 1. Callers must take the slot from the row's data.
void rptdef_fill_combo(ReportControls& d, int combo, int count) {
  d.ComboReset(combo);
  if (!g_rpttab) return;
  for (int i = 0; i < count; ++i)
    if (g_rpttab[i].name && *g_rpttab[i].name) d.ComboAdd(combo, g_rpttab[i].name, i);
}

void rptdef_save(const char* prefix, int slot) {
  WriteDefinitionCount((std::string(prefix) + "cnt").c_str(), g_rptcnt);
  if (!g_rpttab || slot < 0 || slot >= g_rptcnt) return;
  const sRpts& e = g_rpttab[slot];
  const std::string value = std::string(e.format ? e.format : "") + "Q" + (e.seq ? e.seq : "") +
                            "'" + (e.name ? e.name : "");
  WriteDefinitionKey(SlotKey(prefix, slot).c_str(), value.c_str());
}

// On success the table owns the three texts and the entry is cleared; on failure the entry still
// holds them. The caller can therefore free the entry's fields either way.
void rptdef_add(ReportControls& d, const char* prefix, sRpts* entry) {
  if (!entry) return;
  if (g_rptcnt == 0 || !g_rpttab) {
    farzfree(g_rpttab);
    g_rpttab = static_cast<sRpts*>(farzcalloc(1, sizeof(sRpts)));
    g_rptcnt = g_rpttab ? 1 : 0;
  }
  if (!g_rpttab) return;
  int slot = -1;
  for (int i = 0; i < g_rptcnt && slot < 0; ++i)
    if (!g_rpttab[i].name) slot = i;
  if (slot < 0) {
    // A failed growth leaves the old table and g_rptcnt as they were; the count rises only once
    // the larger table is in place.
    auto* grown = static_cast<sRpts*>(farzrecalloc(
        g_rpttab, static_cast<DWORD>(g_rptcnt), static_cast<DWORD>(g_rptcnt + 1), sizeof(sRpts)));
    if (!grown) return;
    g_rpttab = grown;
    slot = g_rptcnt++;
  }
  g_rpttab[slot] = *entry;
  *entry = sRpts{};
  rptdef_save(prefix, slot);
  if (g_rpttab[slot].name) d.ComboAdd(kStandardReportsCombo, g_rpttab[slot].name, slot);
}

// The count is not lowered, in memory or in the profile, because later definitions are found by
// their slot number.
void rptdef_delete(const char* prefix, int slot) {
  if (slot < 0 || g_rptcnt < 1) return;
  rptdef_free_entry(slot);
  WriteDefinitionKey(SlotKey(prefix, slot).c_str(), nullptr);
}

void rptdef_new_from_dialog(ReportControls& d, const char* prefix) {
  const std::string name =
      pm::platform::TrimRight(d.GetText(kStandardReportsCombo), pm::platform::kBlanks);
  if (name.empty()) {
    AfxMessageBox(LoadMsgStr(kStrNoReportNameGiven), MB_OK | MB_ICONEXCLAMATION);
    FreeBuiltTexts();
    return;
  }
  if (ListedName(d, kStandardReportsCombo, name) >= 0) {
    AfxMessageBox(LoadMsgStr(kStrReportNameAlreadyDefined), MB_OK | MB_ICONEXCLAMATION);
    FreeBuiltTexts();
    return;
  }
  // The entry now owns both built texts, so the globals are cleared to keep a later farzfree from
  // releasing them again.
  sRpts entry{gs_rptseqstr, HeapCopy(name), gs_rptcheckstr};
  gs_rptseqstr = nullptr;
  gs_rptcheckstr = nullptr;
  rptdef_add(d, prefix, &entry);
  farzfree(entry.seq);
  farzfree(entry.name);
  farzfree(entry.format);
}

void rptdef_update_selected(ReportControls& d, const char* prefix) {
  const std::string name =
      pm::platform::TrimRight(d.GetText(kStandardReportsCombo), pm::platform::kBlanks);
  // The definition is found by the text in the combo box, not by its selected row, so a name typed
  // in another case also matches.
  const int row = name.empty() ? -1 : ListedName(d, kStandardReportsCombo, name);
  if (row < 0) {
    AfxMessageBox(LoadMsgStr(kStrNoReportSelected), MB_OK | MB_ICONEXCLAMATION);
    FreeBuiltTexts();
    return;
  }
  if (AfxMessageBox(LoadMsgStr1(kStrYouSureYouWantUpdate, name.c_str()),
                    MB_YESNO | MB_ICONQUESTION) != IDYES) {
    FreeBuiltTexts();
    return;
  }
  const int slot = static_cast<int>(d.ComboData(kStandardReportsCombo, row));
  // The slot is checked before anything is freed, because the code below writes straight into the
  // table.
  if (!g_rpttab || slot < 0 || slot >= g_rptcnt) {
    FreeBuiltTexts();
    return;
  }
  rptdef_free_entry(slot);
  g_rpttab[slot] = sRpts{gs_rptseqstr, HeapCopy(name), gs_rptcheckstr};
  gs_rptseqstr = nullptr;
  gs_rptcheckstr = nullptr;
  rptdef_save(prefix, slot);
}

void rptdef_delete_selected(ReportControls& d, const char* prefix) {
  const std::string name =
      pm::platform::TrimRight(d.GetText(kStandardReportsCombo), pm::platform::kBlanks);
  const int row = name.empty() ? -1 : ListedName(d, kStandardReportsCombo, name);
  if (row < 0) {
    AfxMessageBox(LoadMsgStr(kStrNoReportSelected), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (AfxMessageBox(LoadMsgStr1(kStrYouSureYouWantDeleteReport, name.c_str()),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // The slot is read from the row's data, so the row can be removed only afterwards.
  rptdef_delete(prefix, static_cast<int>(d.ComboData(kStandardReportsCombo, row)));
  d.ComboDelete(kStandardReportsCombo, row);
}

// Replays a stored definition in a fixed order: columns, format, radio groups, check boxes.
// `options` lists the first button of each radio group followed by the check boxes, and `spans`
// gives the distance from a group's first to its last button.
void rptdef_apply(ReportControls& d, int udpList, const int* choices, int nChoices,
                  const int* options, const int* spans, const sRpts* entry, int nRadio,
                  int nCheck) {
  if (!entry) return;
  uncheck_buttons(d, choices, nChoices);
  Reader seq{entry->seq ? entry->seq : ""};
  long count = 0;
  // The order of the items sets the column order, since each command takes the next number: after
  // a clean start, "2 S 4 P 7" makes choice 4 column 1 and UDP 7 column 2.
  if (seq.Number(count)) {
    for (long i = 0; i < count; ++i) {
      long v = 0;
      if (seq.Letter('S')) {
        if (!seq.Number(v)) break;
        // An index outside the dialog's choices is skipped.
        if (v < 0 || v >= nChoices) continue;
        d.SetCheck(choices[v], true);
        d.SendCommand(choices[v]);
      } else if (seq.Letter('P')) {
        if (!seq.Number(v)) break;
        // A UDP that is not in the list now, for instance because the filter hides it, is skipped,
        // and the following items move up one column.
        const int row = udp_list_find_item(d, udpList, static_cast<int>(v));
        if (row < 0) continue;
        d.ListSelect(udpList, row, true);
        d.SendCommand(udpList, 1);
      } else {
        break;
      }
    }
  }
  Reader fmt{entry->format ? entry->format : ""};
  long v = 0;
  if (fmt.Letter('D') && fmt.Number(v) && v >= 0 && v <= kLastFormatRadio - kFirstFormatRadio)
    CheckRadio(d, kFirstFormatRadio, kLastFormatRadio, kFirstFormatRadio + static_cast<int>(v));
  // A text that ends after the D part, as rptdef_load makes from a value without one, leaves the
  // radio groups and check boxes as they are.
  if (!fmt.Letter('R')) return;
  long n = 0;
  if (!fmt.Number(n)) return;
  for (long j = 0; j < n; ++j) {
    if (!fmt.Number(v)) return;
    // Surplus values are still read, so that the reader stands at K when the radio groups are
    // done.
    if (j >= nRadio) continue;
    const int first = options[j];
    // A first button 617 with span 2 accepts 0 to 2, and the value 1 checks 618.
    if (v < 0 || v > spans[j]) continue;
    CheckRadio(d, first, first + spans[j], first + static_cast<int>(v));
  }
  if (!fmt.Letter('K')) return;
  if (!fmt.Number(n)) return;
  for (long j = 0; j < n; ++j) {
    if (!fmt.Number(v)) return;
    if (j >= nCheck) continue;
    const int id = options[nRadio + j];
    d.SetCheck(id, v != 0);
    d.SendCommand(id);
  }
}

// Writes offsets within each radio group, so 669 is saved as "D 2". The order and the counts 3 and
// 8 must match the tables and counts that ObjectReportCommand passes to rptdef_apply, or stored
// values would reach the wrong controls.
char* rptdef_format_text_431(ReportControls& d) {
  char text[160];
  auto c = [&](int id) { return d.IsChecked(id) ? 1 : 0; };
  std::snprintf(text, sizeof text, "D %d R 3 %d %d %d K 8 %d %d %d %d %d %d %d %d",
                first_checked_radio(d, 667, 672), first_checked_radio(d, 673, 675),
                first_checked_radio(d, 617, 619), first_checked_radio(d, 620, 621), c(676), c(677),
                c(833), c(41900), c(41901), c(41902), c(41903), c(41904));
  return HeapCopy(text);
}

// Same layout as the text for 431, but with 793 to 795 as the third radio group and five check
// boxes.
char* rptdef_format_text_444(ReportControls& d) {
  char text[160];
  auto c = [&](int id) { return d.IsChecked(id) ? 1 : 0; };
  std::snprintf(text, sizeof text, "D %d R 3 %d %d %d K 5 %d %d %d %d %d",
                first_checked_radio(d, 667, 672), first_checked_radio(d, 673, 675),
                first_checked_radio(d, 617, 619), first_checked_radio(d, 793, 795), c(676), c(677),
                c(641), c(642), c(833));
  return HeapCopy(text);
}

// Goes by column number, so the text lists items in column order: seq {2, 0, 1} with last 2 gives
// "  2 S 2 S 0 ". A number found in neither place is left out, and the leading count covers only
// the items written.
char* rptdef_sequence_text(ReportControls& d, int udpList, const LONG* seq, int last,
                           int nChoices) {
  std::string items;
  int count = 0;
  for (int number = 1; number <= last && count < kMaxReportColumns; ++number) {
    int k = 0;
    while (k < nChoices && seq[k] != number) ++k;
    if (k < nChoices) {
      items += "S " + std::to_string(k) + " ";
      ++count;
      continue;
    }
    const int udp = udp_list_find_by_seq(d, udpList, number);
    if (udp < 0) continue;
    items += "P " + std::to_string(udp) + " ";
    ++count;
  }
  char head[16];
  std::snprintf(head, sizeof head, " %2d ", count);
  return HeapCopy(head + items);
}

int udp_list_find_item(ReportControls& d, int list, int udp) {
  const int n = d.ListCount(list);
  for (int i = 0; i < n; ++i)
    if ((d.ListData(list, i) & 0xFFFF) == udp) return i;
  return -1;
}

int udp_list_find_by_seq(ReportControls& d, int list, int number) {
  // Rows without a column hold 0 in the high word, so a search for 0 would return an unticked UDP.
  if (number <= 0) return -1;
  const int n = d.ListCount(list);
  for (int i = 0; i < n; ++i) {
    const LONG data = d.ListData(list, i);
    if (((data >> 16) & 0xFFFF) == number) return static_cast<int>(data & 0xFFFF);
  }
  return -1;
}

// The eight statics follow the scroll position: with row 3 on top, the first static shows the
// number of row 3. Those past the last row are blanked.
void udp_list_show_seq(ReportControls& d, int list, int firstStatic) {
  const int top = d.ListTop(list);
  const int n = d.ListCount(list);
  for (int i = 0; i < 8; ++i) {
    const int row = top + i;
    const int number = row < n ? static_cast<int>((d.ListData(list, row) >> 16) & 0xFFFF) : 0;
    d.SetText(firstStatic + i, number > 0 ? std::to_string(number) : std::string());
  }
}

// Returns the new last number, which the caller must store. An index k of 0 or more means a check
// box numbered in seq; below 0, `id` is kUdpList plus a UDP index and the number is in the row's
// data.
int rpt_seq_toggle(ReportControls& d, bool on, int id, LONG* seq, int k, int last, int nChoices,
                   int firstListStatic, int udpList) {
  const int row = k < 0 ? udp_list_find_item(d, udpList, id - kUdpList) : -1;
  if (k < 0 && row < 0) return last;
  auto numberOf = [&]() -> int {
    return k >= 0 ? static_cast<int>(seq[k])
                  : static_cast<int>((d.ListData(udpList, row) >> 16) & 0xFFFF);
  };
  if (on) {
    if (numberOf() > 0) return last;
    if (last >= kMaxReportColumns) {
      // The column-order text counts at most 99 items.
      AfxMessageBox(LoadMsgStr(kTooManyColumns), MB_OK | MB_ICONEXCLAMATION);
      // The control is switched off before its command is sent; the nested call then finds no
      // number to remove and returns, so this does not loop.
      if (k >= 0) {
        d.SetCheck(id, false);
        d.SendCommand(id);
      } else {
        d.ListSelect(udpList, row, false);
        d.SendCommand(udpList, 1);
      }
      return last;
    }
    ++last;
    if (k >= 0) {
      seq[k] = last;
      d.SetText(kFirstSequenceStatic + k, std::to_string(last));
    } else {
      d.ListSetData(udpList, row, (d.ListData(udpList, row) & 0xFFFF) | (LONG(last) << 16));
    }
  } else {
    const int n = numberOf();
    if (n <= 0) return last;
    if (k >= 0) {
      seq[k] = 0;
    } else {
      d.ListSetData(udpList, row, d.ListData(udpList, row) & 0xFFFF);
    }
    // Closes the gap in both places that share the numbering: removing column 2 of 4 turns 3 into
    // 2 and 4 into 3, and last becomes 3.
    for (int i = 0; i < nChoices; ++i)
      if (seq[i] > n) --seq[i];
    const int rows = d.ListCount(udpList);
    for (int i = 0; i < rows; ++i) {
      const LONG data = d.ListData(udpList, i);
      const int number = static_cast<int>((data >> 16) & 0xFFFF);
      if (number > n) d.ListSetData(udpList, i, (data & 0xFFFF) | (LONG(number - 1) << 16));
    }
    --last;
    for (int i = 0; i < nChoices; ++i)
      d.SetText(kFirstSequenceStatic + i, seq[i] > 0 ? std::to_string(seq[i]) : std::string());
  }
  if (firstListStatic > 0 && d.ListCount(udpList) > 0)
    udp_list_show_seq(d, udpList, firstListStatic);
  return last;
}

int udp_list_clear_selection(ReportControls& d, int list, LONG* seq, int last, int nChoices,
                             int firstListStatic) {
  const int n = d.ListCount(list);
  for (int i = 0; i < n; ++i) {
    // Read afresh for each row, because removing one column lowers the numbers of the rows still
    // to come.
    const LONG data = d.ListData(list, i);
    const int udp = static_cast<int>(data & 0xFFFF);
    rptopt_set_choice(g_rptopts, pm::reports::kUdpList + udp, 0, 0, 0);
    if ((data >> 16) & 0xFFFF)
      last = rpt_seq_toggle(d, false, pm::reports::kUdpList + udp, seq, -1, last, nChoices,
                            firstListStatic, list);
    d.ListSelect(list, i, false);
  }
  return last;
}

void udp_list_sync(ReportControls& d, sModel* m, void (*order)(ReportControls&, bool, int),
                   int preview, int print, int report) {
  const int list = pm::reports::kUdpList;
  if (!m || !m->udfs || m->nudfs == 0) {
    // The rows stay until their numbers have been taken back, because the `order` call looks the
    // UDP up by its row.
    for (int row = d.ListCount(list) - 1; row >= 0; --row) {
      const int u = static_cast<int>(d.ListData(list, row) & 0xFFFF);
      rptopt_set_choice(g_rptopts, list + u, 0, 0, 0);
      if (order) order(d, false, list + u);
    }
    d.ListReset(list);
    rptopt_enable_buttons(g_rptopts, d, preview, print, report);
    return;
  }
  load_udp_filter();
  for (int u = 0; u < m->udfslots; ++u) {
    if (m->udfs[u].type == 0) continue;
    const bool passes = udf_passes_filter(m, u) != 0;
    const int row = udp_list_find_item(d, list, u);
    if (!passes) {
      rptopt_set_choice(g_rptopts, list + u, 0, 0, 0);
      // The number must go before the row does: it is stored in the row's data, and deleting that
      // first would leave a gap in the columns.
      if (row >= 0) {
        if (order) order(d, false, list + u);
        d.ListDelete(list, row);
      }
      rptopt_enable_buttons(g_rptopts, d, preview, print, report);
    } else if (row < 0) {
      // Data equal to the bare index leaves the high word 0, so a new row starts without a column;
      // rows already listed keep theirs.
      d.ListAdd(list, m->udfs[u].name ? m->udfs[u].name : "", u);
    }
  }
}

bool rptopt_format_command(ReportControls& d, sRptOpts* o, int id, int preview, int print,
                           int report) {
  // Format choices break out to refresh the output buttons, which depend on the format; the other
  // options return at once.
  switch (id) {
    case 667:
      rptopt_set_format(o, kRptLabeled);
      break;
    case 668:
      rptopt_set_format(o, kRptFixedColumn);
      break;
    case 669:
      rptopt_set_format(o, kRptTab);
      break;
    case 670:
      rptopt_set_format(o, kRptComma);
      break;
    case 671:
      rptopt_set_format(o, kRptDde);
      break;
    case 672:
      rptopt_set_format(o, kRptWriter);
      break;
    case 673:
      rptopt_set_multivalue(o, kRptRepeatingGroup), d.Enable(676, false);
      return true;
    case 674:
      rptopt_set_multivalue(o, kRptFilled), d.Enable(676, false);
      return true;
    case 675:
      rptopt_set_multivalue(o, kRptHeader), d.Enable(676, true);
      return true;
    case 676:
      rptopt_set_merge(o, d.IsChecked(id) ? 1 : 0);
      return true;
    case 677:
      rptopt_set_strip(o, d.IsChecked(id) ? 1 : 0);
      return true;
    case pm::reports::kHeadingsBox:
      // This setting is a global and not part of `o`, so it is not tied to one report's options.
      g_keepcolhdrs = d.IsChecked(id) ? 1 : 0;
      return true;
    default:
      return false;
  }
  rptopt_enable_buttons(o, d, preview, print, report);
  return true;
}
