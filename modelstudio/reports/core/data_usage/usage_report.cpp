/*
 * Runs the data usage report dialog and turns the usage rows into a report table. UsageReportInit
 * prepares options and rows, UsageReportCommand routes the control commands, and the output paths
 * (preview, print, DDE, report writer, file) call generate_usage_report for a new table. That
 * function derives sort keys from the sequence numbers of the chosen options, sorts the rows in
 * place, adds the columns and emits row by row. Options live in g_rptopts, which
 * g_usage_report_definition keeps between openings of the dialog; sequence numbers and dictionary
 * mode are shared globals.
 */
#include "modelstudio/reports/core/data_usage/usage_report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/basicutil/string_functions.h"
#include "modelstudio/arrows/core/sort_keys.h"
#include "modelstudio/reports/core/data_usage/usage_rows.h"
#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_definitions.h"
#include "modelstudio/reports/core/report_engine.h"
#include "modelstudio/reports/core/report_output.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/text_output.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

// One sequence number per slot of kUsageOptionTable, where a value below 1 means not chosen.
// build_usage_sort_keys addresses slots by position, so reordering the table means changing the
// slot numbers there and in kFirstRunSlots too.
LONG g_usage_option_order[pm::reports::kUsageOptions] = {};
LONG g_usage_order_counter = 0;
int g_dictionary_mode = 0;
LONG g_usage_sort_keys[5] = {};
LONG g_usage_sort_key_count = 0;
// Outlives the dialog: Close stores the options here and UsageReportInit picks them up. Null makes
// the next opening a first run.
sRptOpts* g_usage_report_definition = nullptr;
int g_selected_standard_report = -1;

namespace pm::reports {

// clang-format off
const UsageOption kUsageOptionTable[kUsageOptions] = {
    {616, 0, kStrActivityName, 24, kRptNumber}, {632, 1, kStrArrowName, 24, kRptNumber},
    {620, 2, kStrArrowType, 7, kRptNumber},  {743, 3, kStrEntityName, 24, kRptOwnedText},
    {747, 5, kStrC2, 2, kRptNumber},  {748, 5, kStrR, 2, kRptNumber},
    {749, 5, kStrU, 2, kRptNumber},  {750, 5, kStrD, 2, kRptNumber},
    {746, 4, kStrAttributeName, 24, kRptBorrowedText}, {798, 6, kStrI2, 2, kRptNumber},
    {799, 6, kStrR2, 2, kRptNumber},  {800, 6, kStrU2, 2, kRptNumber},
    {801, 6, kStrN2, 2, kRptNumber},  {711, 3, kStrEntityDefinition, 24, kRptBorrowedText},
    {710, 4, kStrAttributeDefinition, 24, kRptBorrowedText},
};
// clang-format on

int UsageOptionSlot(int control) {
  for (int i = 0; i < kUsageOptions; ++i)
    if (kUsageOptionTable[i].control == control) return i;
  return -1;
}

}  // namespace pm::reports

namespace {

using namespace pm::reports;

// The sort keys and their groups: activity, arrow name, arrow type, entity,
// attribute.
enum UsageKey { kKeyActivity, kKeyArrowName, kKeyArrowType, kKeyEntity, kKeyAttribute };

// The options of the first run, checked in this order.
constexpr int kFirstRunSlots[13] = {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// The boxes that stay enabled in dictionary mode, checked in this order.
constexpr int kDictionaryControls[4] = {743, 711, 746, 710};
// The switches of a standard report: the multi-valued radio group, then
// Merge, Remove Special Char, Column Headings and Dictionary Report.
constexpr int kUsageSwitches[5] = {674, 676, 677, 833, 717};
constexpr int kUsageSpans[1] = {1};

int g_usageControls[kUsageOptions];
const int* UsageControls() {
  for (int i = 0; i < kUsageOptions; ++i) g_usageControls[i] = kUsageOptionTable[i].control;
  return g_usageControls;
}

char* Copy(const char* text) {
  const size_t n = text ? std::strlen(text) : 0;
  char* copy = static_cast<char*>(farzmalloc(static_cast<DWORD>(n + 1)));
  if (copy && n) std::memcpy(copy, text, n);
  return copy;
}

// The rows the cell values read: the dictionary in dictionary mode for
// texts; numbers always from the usage rows.
const usage_row* UsageRow(LONG p) {
  return p >= 0 && p < g_usage_row_count && g_usage_rows ? &g_usage_rows[p] : nullptr;
}
const usage_row* TextRow(LONG p) {
  if (g_dictionary_mode)
    return p >= 0 && p < g_dictionary_row_count && g_dictionary_rows ? &g_dictionary_rows[p]
                                                                     : nullptr;
  return UsageRow(p);
}

const sModel* Model() { return g_usage_model; }

// Cell texts of the columns.
char* Clean(sRptTable* t, const char* text, int column) {
  return text ? rpt_clean_text_copy(t, text, column) : Copy("");
}
// Negative numbers are markers: -2 is the blank that emit_usage_row puts in for a repeated
// activity, -1 a row with no activity. An activity without a name shows a title made from its
// number, and a number past the table gives an empty cell.
char* ActivityText(sRptTable* t, sRptCell v, int column, LONG) {
  if (v.num == -2) return Copy("");
  if (v.num == -1) return Clean(t, LoadMsgStr(kStrNOACTIVITY), column);
  const sModel* m = Model();
  if (!m || !m->acts || v.num < 0 || v.num >= m->actslots) return Copy("");
  const char* name = m->acts[v.num].name;
  if (!name || !*name)
    return Clean(t, LoadMsgStr1d(kStrUntitledObject, static_cast<int>(v.num)), column);
  char* plain = CopyStringStripCRs(name);
  char* text = Clean(t, plain, column);
  farzfree(plain);
  return text;
}
// Unlike in ActivityText, every negative number gives an empty cell, -1 and the repeat marker -2
// alike.
char* ArrowText(sRptTable* t, sRptCell v, int column, LONG) {
  const sModel* m = Model();
  if (v.num < 0 || !m || !m->icoms || v.num >= m->icomslots) return Copy("");
  const char* name = m->icoms[v.num].name;
  if (!name || !*name)
    return Clean(t, LoadMsgStr1d(kStrUntitledArrow, static_cast<int>(v.num)), column);
  return Clean(t, name, column);
}
// Values 3 to 6 select strings counted on from kStrNodeTree, so those strings must keep their
// places after it; everything else, including -2, is blank.
char* SideText(sRptTable*, sRptCell v, int, LONG) {
  return v.num >= 3 && v.num <= 6
             ? Copy(LoadMsgStr(pm::uiresources::NextString(kStrNodeTree, static_cast<UINT>(v.num))))
             : Copy("");
}
char* UsageText(sRptTable*, sRptCell v, int, LONG) {
  // Indexed by the codes of usage_cell_number: 1 to 4 for the CRUD bits, 5 to 8 for the IRUN bits.
  // Entry 0 is a filler, as code 0 means no use and gives an empty cell.
  static const pm::uiresources::StringId kLetters[9] = {{},     kStrC2, kStrR, kStrU, kStrD,
                                                        kStrI2, kStrR,  kStrU, kStrN2};
  return v.num >= 1 && v.num <= 8 ? Copy(LoadMsgStr(kLetters[v.num])) : Copy("");
}
char* PlainText(sRptTable* t, sRptCell v, int column, LONG) { return Clean(t, v.text, column); }

// Calls fn(control, column) for every checked column of a group.
template <typename Fn>
void EachColumn(const sRptOpts* o, int group, Fn fn) {
  if (!o) return;
  // Column numbers count the checked choices of whatever group. With groups 0, -1 and 3 in the
  // list, the group 3 option is column 1, which agrees with the order in which add_usage_columns
  // adds them.
  int column = 0;
  for (LONG i = 0; i < o->nchoices; ++i) {
    if (o->choices[i].group == -1) continue;
    if (o->choices[i].group == group) fn(static_cast<int>(o->choices[i].id), column);
    ++column;
  }
}

void EnableUsageButtons(ReportControls& d) {
  rptopt_enable_buttons(g_rptopts, d, kUsagePreview, kUsagePrint, kUsageReport);
}

void DictionaryClicked(ReportControls& d) {
  if (!d.IsChecked(kUsageDictionary)) {
    for (const UsageOption& o : kUsageOptionTable) d.Enable(o.control, true);
    g_dictionary_mode = 0;
    return;
  }
  // Every checked option is switched off through its own command first, so the old choices are
  // gone before the dictionary boxes are chosen. The box must change before the command goes out,
  // because usage_option_clicked reads its state.
  for (const UsageOption& o : kUsageOptionTable) {
    if (!d.IsChecked(o.control)) continue;
    d.SetCheck(o.control, false);
    d.SendCommand(o.control);
  }
  for (const UsageOption& o : kUsageOptionTable)
    d.Enable(o.control, std::find(std::begin(kDictionaryControls), std::end(kDictionaryControls),
                                  o.control) != std::end(kDictionaryControls));
  for (int control : kDictionaryControls) {
    d.SetCheck(control, true);
    d.SendCommand(control);
  }
  d.SetText(kStandardReportsCombo, "");
  g_dictionary_mode = 1;
}

char* ReportWriterFileName() {
  char name[64];
  // Standard report 7 gives the tag followed by 007; with none selected the name is the untitled
  // text. The caller frees the returned buffer.
  if (g_selected_standard_report >= 0) {
    std::snprintf(name, sizeof name, "%s%03d", kUsageReportTag, g_selected_standard_report);
  } else {
    std::snprintf(name, sizeof name, "%s", LoadMsgStr(kStrUntitled2));
  }
  // The report writer output fills in the full path.
  char* buffer = static_cast<char*>(farzmalloc(300));
  if (buffer) std::snprintf(buffer, 300, "%s", name);
  return buffer;
}

void RunReport(ReportControls& d) {
  sRptOpts* o = g_rptopts;
  const int format = rptopt_get_format(o);
  if (format == kRptDde) {
    // g_bFileCR is set before the table is generated, to 1 for file output and to 0 for the other
    // paths.
    g_bFileCR = 0;
    rpt_send_dde(o, generate_usage_report(d), 0, d.Window());
  } else if (format == kRptWriter) {
    g_fextelflg = 1;
    char* file = ReportWriterFileName();
    g_bFileCR = 0;
    sRptTable* table = generate_usage_report(d);
    if (file) {
      ReportWriterHost& writer = CurrentReportWriterHost();
      if (writer.writeKwdReport(o, table, 0, d.Window(), file))
        writer.startReportWriter(d.Window(), file);
    } else {
      rpt_free_table(table);
    }
    farzfree(file);
    g_fextelflg = 0;
  } else {
    g_bFileCR = 1;
    const std::string ext = LoadMsgStr(kStrXVU), filter = LoadMsgStr(kStrTextFilesTxtTxtData),
                      title = LoadMsgStr(kStrGenerateDataUsageReport);
    // The table is generated only after a file was chosen, so cancelling costs no sorting or
    // building.
    if (rpt_choose_file(ext.c_str(), filter.c_str(), title.c_str(), d.Window()))
      rpt_write_file(d.Window(), o, generate_usage_report(d), rpt_file_path(), 0, 0);
    ShowUsageStatus(nullptr);
  }
}

void Preview(ReportControls& d) {
  g_bFileCR = 0;
  sRptTable* table = generate_usage_report(d);
  // generate_usage_report returns null when no line came out, which is answered with a message
  // instead of an empty preview.
  if (!table) {
    AfxMessageBox(LoadMsgStr(kStrNothingReport), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  sRptPreview request{};
  request.title = Copy(LoadMsgStr(kStrDataUsageReportPreview));
  request.caption = rptopt_format_caption(g_rptopts);
  request.options = g_rptopts;
  request.table = table;
  request.sort = 0;
  request.extension = Copy(LoadMsgStr(kStrXVU));
  request.filter = Copy(LoadMsgStr(kStrTextFilesTxtTxtData));
  request.saveTitle = Copy(LoadMsgStr(kStrGenerateDataUsageReport));
  run_report_preview(d.Window(), &request);
  rpt_free_preview_texts(&request);
}

void Close(ReportControls& d, int id) {
  rptdef_free_all(g_rptcnt);
  g_rptcnt = 0;
  free_usage_rows();
  // Kept on OK and Cancel alike, so the next opening starts with the options as they were left.
  g_usage_report_definition = g_rptopts;
  d.End(id);
  ShowUsageStatus(nullptr);
}

}  // namespace

namespace pm::reports {

void UsageReportInit(ReportControls& d) {
  g_rptopts = g_usage_report_definition;
  d.SetCheck(kHeadingsBox, g_keepcolhdrs != 0);
  g_rptcnt = rptdef_load(d, kUsageReportTag);
  rptdef_fill_combo(d, kStandardReportsCombo, g_rptcnt);
  d.Show(kUsageRepeating, false);
  g_selected_standard_report = -1;
  build_usage_rows();
  usage_option_order(d, false, kRefreshSequence);
  d.SetText(kUsageModelName, g_usage_model && g_usage_model->name ? g_usage_model->name : "");
  // No stored definition means a first run. Each box is checked and then handled as a click, so
  // choice, buttons and sequence number all follow, in the order of kFirstRunSlots.
  if (!g_rptopts) {
    g_dictionary_mode = 0;
    g_rptopts = rptopt_new(0);
    g_usage_report_definition = g_rptopts;
    for (int slot : kFirstRunSlots) {
      const UsageOption& o = kUsageOptionTable[slot];
      d.SetCheck(o.control, true);
      usage_option_clicked(d, o.control, o.group);
    }
    // The two definition columns are registered as choices but switched off, so a first run leaves
    // them out.
    for (int slot : {13, 14}) {
      const UsageOption& o = kUsageOptionTable[slot];
      rptopt_set_choice(g_rptopts, o.control, 0, o.group, 0);
    }
  }
  // The radios go in as labeled, fixed column, comma, tab, DDE and writer, matching the cases in
  // UsageReportCommand; that is why 670 precedes 669.
  rptopt_check_format_radio(g_rptopts, d, 667, 668, 670, 669, 671, 672);
  rptopt_show_multivalue(g_rptopts, d, kUsageRepeating, kUsageHeader, kUsageFilled, kUsageMerge,
                         kUsageStrip);
  EnableUsageButtons(d);
  rpt_enable_headings(d, g_rptopts);
  d.SetCheck(kUsageDictionary, g_dictionary_mode != 0);
  d.SendCommand(kUsageDictionary);
}

void UsageReportStandardChosen(ReportControls& d, int index) {
  // Dictionary mode is left first, so that all option boxes are enabled again before the
  // definition is applied to them.
  d.SetCheck(kUsageDictionary, false);
  d.SendCommand(kUsageDictionary);
  // Stored before the range check: a negative index clears the selection, and ReportWriterFileName
  // then uses the untitled name.
  g_selected_standard_report = index;
  if (index < 0 || !g_rpttab || index >= g_rptcnt || !g_rpttab[index].name) return;
  rptdef_apply(d, kUdpList, UsageControls(), kUsageOptions, kUsageSwitches, kUsageSpans,
               &g_rpttab[index], 1, 4);
  rpt_enable_headings(d, g_rptopts);
}

bool UsageReportCommand(ReportControls& d, int id) {
  const int slot = UsageOptionSlot(id);
  if (slot >= 0) {
    usage_option_clicked(d, id, kUsageOptionTable[slot].group);
    rpt_enable_headings(d, g_rptopts);
    return true;
  }
  switch (id) {
    case kUsageDictionary:
      DictionaryClicked(d);
      break;
    case kNewButton:
    case kUpdateButton:
      // Both definition texts are rebuilt from the dialog before either call below: control number
      // 1 fills gs_rptseqstr, and the next lines replace gs_rptcheckstr.
      usage_option_order(d, false, 1);
      farzfree(gs_rptcheckstr);
      gs_rptcheckstr = usage_report_definition_string(d);
      if (id == kNewButton) {
        rptdef_new_from_dialog(d, kUsageReportTag);
      } else {
        rptdef_update_selected(d, kUsageReportTag);
      }
      break;
    case kDeleteButton:
      rptdef_delete_selected(d, kUsageReportTag);
      break;
    case 667:
      rptopt_set_format(g_rptopts, kRptLabeled);
      EnableUsageButtons(d);
      break;
    case 668:
      rptopt_set_format(g_rptopts, kRptFixedColumn);
      EnableUsageButtons(d);
      break;
    case 669:
      rptopt_set_format(g_rptopts, kRptTab);
      EnableUsageButtons(d);
      break;
    case 670:
      rptopt_set_format(g_rptopts, kRptComma);
      EnableUsageButtons(d);
      break;
    case 671:
      rptopt_set_format(g_rptopts, kRptDde);
      EnableUsageButtons(d);
      break;
    case 672:
      rptopt_set_format(g_rptopts, kRptWriter);
      EnableUsageButtons(d);
      break;
    case kUsageFilled:
      rptopt_set_multivalue(g_rptopts, kRptFilled);
      // emit_usage_row reads Merge only for the header layout, so the box is off for the filled
      // one.
      d.Enable(kUsageMerge, false);
      break;
    case kUsageHeader:
      rptopt_set_multivalue(g_rptopts, kRptHeader);
      d.Enable(kUsageMerge, true);
      break;
    case kUsageMerge:
      rptopt_set_merge(g_rptopts, d.IsChecked(kUsageMerge) ? 1 : 0);
      break;
    case kUsageStrip:
      rptopt_set_strip(g_rptopts, d.IsChecked(kUsageStrip) ? 1 : 0);
      break;
    case kHeadingsBox:
      g_keepcolhdrs = d.IsChecked(kHeadingsBox) ? 1 : 0;
      break;
    case kUsagePreview:
      Preview(d);
      break;
    case kUsagePrint:
      g_bFileCR = 0;
      rpt_print(g_rptopts, generate_usage_report(d), 0, d.Window(), 1);
      break;
    case kUsageReport:
      RunReport(d);
      break;
    case 9:
      CurrentReportWindowHost().help(g_helpid);
      break;
    case IDOK:
    case IDCANCEL:
      Close(d, id);
      return true;
    default:
      return false;
  }
  rpt_enable_headings(d, g_rptopts);
  return true;
}

void ResetUsageReport() {
  // With the definition gone, the next UsageReportInit takes its first-run path; the sequence
  // numbers must be zero by then, as that path numbers the options by clicking them.
  free_usage_report_definition();
  std::fill(std::begin(g_usage_option_order), std::end(g_usage_option_order), 0);
  g_usage_order_counter = 0;
  g_dictionary_mode = 0;
  g_usage_sort_key_count = 0;
  g_selected_standard_report = -1;
}

}  // namespace pm::reports

// The control number selects the job: 1 writes the sequence text to gs_rptseqstr, kRefreshSequence
// redraws the numbers in the dialog, and an option's control number toggles its place in the
// sequence. Other numbers do nothing.
void usage_option_order(ReportControls& d, bool checked, int control) {
  if (control == 1) {
    farzfree(gs_rptseqstr);
    gs_rptseqstr = rptdef_sequence_text(d, kUdpList, g_usage_option_order,
                                        static_cast<int>(g_usage_order_counter), kUsageOptions);
    return;
  }
  if (control == kRefreshSequence) {
    // The number fields must have consecutive ids in slot order. An option without a number shows
    // an empty field.
    for (int i = 0; i < kUsageOptions; ++i)
      d.SetText(kFirstSequenceStatic + i,
                g_usage_option_order[i] >= 1 ? std::to_string(g_usage_option_order[i]) : "");
    return;
  }
  const int slot = UsageOptionSlot(control);
  if (slot < 0) return;
  g_usage_order_counter = rpt_seq_toggle(d, checked, control, g_usage_option_order, slot,
                                         static_cast<int>(g_usage_order_counter), kUsageOptions, 0);
}

void usage_option_clicked(ReportControls& d, int control, int group) {
  const bool on = d.IsChecked(control);
  rptopt_set_choice(g_rptopts, control, on ? 1 : 0, group, 0);
  EnableUsageButtons(d);
  usage_option_order(d, on, control);
}

char* usage_report_definition_string(ReportControls& d) {
  char text[96];
  auto c = [&](int id) { return d.IsChecked(id) ? 1 : 0; };
  // The figures after R and K count the values that follow, in the order of kUsageSwitches. With
  // Merge and Column Headings checked and the others not, the end reads K 4 1 0 1 0.
  std::snprintf(text, sizeof text, "D %d R 1 %d K 4 %d %d %d %d",
                first_checked_radio(d, kFirstFormatRadio, kLastFormatRadio),
                first_checked_radio(d, kUsageFilled, kUsageHeader), c(kUsageMerge), c(kUsageStrip),
                c(kHeadingsBox), c(kUsageDictionary));
  return Copy(text);
}

void build_usage_sort_keys() {
  const LONG* n = g_usage_option_order;
  auto smallest = [&](std::initializer_list<int> slots) {
    LONG best = 0;
    for (int s : slots)
      if (n[s] > 0 && (best == 0 || n[s] < best)) best = n[s];
    return best;
  };
  // The entity and attribute keys also apply when only their letters or definition are chosen.
  // With the entity name off, C numbered 5 and the entity definition 3, the entity key takes 3.
  const LONG numbers[5] = {n[0], n[1], n[2], n[3] > 0 ? n[3] : smallest({4, 5, 6, 7, 13}),
                           n[8] > 0 ? n[8] : smallest({9, 10, 11, 12, 14})};
  static const SortKeyCompare kCompare[5] = {&cmp_usage_activity_name, &cmp_usage_arrow_name,
                                             &cmp_usage_arrow_type, &cmp_usage_entity_name,
                                             &cmp_usage_attribute_name};
  reset_sort_keys();
  g_usage_sort_key_count = 0;
  int keys[5] = {0, 1, 2, 3, 4};
  // Numbers 2, 1, 0, 3, 0 sort the keys to 2, 4, 1, 0, 3; those numbered below 1 are skipped,
  // leaving arrow name, activity, entity.
  std::stable_sort(keys, keys + 5, [&](int a, int b) { return numbers[a] < numbers[b]; });
  for (int k : keys) {
    if (numbers[k] < 1) continue;
    push_sort_key(kCompare[k]);
    g_usage_sort_keys[g_usage_sort_key_count++] = k;
  }
}

void add_usage_columns(sRptTable* t) {
  const sRptOpts* o = g_rptopts;
  if (!t || !o) return;
  const char* special = rptopt_special_chars(o);
  for (LONG i = 0; i < o->nchoices; ++i) {
    if (o->choices[i].group == -1) continue;
    const int slot = UsageOptionSlot(static_cast<int>(o->choices[i].id));
    if (slot < 0) continue;
    const UsageOption& u = kUsageOptionTable[slot];
    const int n = rpt_add_column(t, u.type, Copy(LoadMsgStr(u.header)), u.width,
                                 special ? Copy(special) : nullptr, ' ', 9);
    // The result is used as a one-based column number, hence n - 1 below; anything not above zero
    // gets no text function.
    if (n <= 0) continue;
    RptTextFn fn = &PlainText;
    if (u.group == kKeyActivity) fn = &ActivityText;
    if (u.group == kKeyArrowName) fn = &ArrowText;
    if (u.group == kKeyArrowType) fn = &SideText;
    if (u.group == 5 || u.group == 6) fn = &UsageText;
    rpt_set_text_fn(t, n - 1, fn);
  }
}

LONG usage_cell_number(LONG p, int control) {
  const usage_row* r = UsageRow(p);
  if (!r) return 0;
  switch (control) {
    case 616:
      return usage_row_activity(r);
    case 620:
      return usage_row_arrow_type(r);
    case 632:
      return usage_row_arrow(r);
    default:
      break;
  }
  if (control >= 747 && control <= 750) {
    const int bit = control - 747;
    // The code is the bit position plus 1, or plus 5 in the IRUN case. With flags 0x05, control
    // 749 tests bit 2 and returns 3, while 748 tests bit 1 and returns 0.
    return (usage_row_crud_flags(r) >> bit) & 1 ? bit + 1 : 0;
  }
  if (control >= 798 && control <= 801) {
    const int bit = control - 798;
    return (usage_row_irun_flags(r) >> bit) & 1 ? bit + 5 : 0;
  }
  return 0;
}

char* usage_cell_text(LONG p, int control) {
  const usage_row* r = TextRow(p);
  // emit_usage_row frees the entity name but not the other texts, so a missing row still returns
  // heap text for 743 and null for the rest.
  if (!r) return control == 743 ? Copy("") : nullptr;
  switch (control) {
    case 743:
      return usage_row_entity_name(r);
    case 711:
      return const_cast<char*>(usage_row_entity_definition(r));
    case 746:
      return const_cast<char*>(usage_row_attribute_name(r));
    case 710:
      return const_cast<char*>(usage_row_attribute_definition(r));
    default:
      return nullptr;
  }
}

void emit_usage_row(sRptTable* t, LONG p) {
  const sRptOpts* o = g_rptopts;
  if (!t || !o) return;
  const int format = rptopt_get_multivalue(o);
  const bool cascade = format == kRptHeader && !rptopt_get_merge(o);
  // Once a key differs, change stays nonzero, so the keys after it are written in full too.
  // Starting at 1 for the first row also keeps the comparisons below from asking for row -1; in
  // the filled layout it makes every row complete.
  LONG change = p == 0 || format == kRptFilled ? 1 : 0;
  sRptRow* row = nullptr;
  auto start = [&]() -> sRptRow* {
    if (!row) row = rpt_next_row(t, o);
    return row;
  };
  for (LONG k = 0; k < g_usage_sort_key_count; ++k) {
    const int key = static_cast<int>(g_usage_sort_keys[k]);
    bool written = false;
    if (key <= kKeyArrowType) {
      EachColumn(o, key, [&](int control, int column) {
        const LONG v = usage_cell_number(p, control);
        if (change == 0) change = v - usage_cell_number(p - 1, control);
        if (change == 0) {
          // A repeated activity or arrow is blanked with -2, while a repeated arrow type leaves
          // its cell untouched.
          if (key != kKeyArrowType && start()) rpt_set_cell(row, column, RptNumber(-2));
          return;
        }
        if (start()) rpt_set_cell(row, column, RptNumber(v));
        if (cascade) written = true;
      });
    } else {
      EachColumn(o, key, [&](int control, int column) {
        // Only the entity name is owned: each copy fetched must be freed here or handed to the
        // table, while the other texts are borrowed from the row.
        const bool owned = control == 743;
        char* text = usage_cell_text(p, control);
        if (change == 0) {
          char* before = usage_cell_text(p - 1, control);
          change = bstrcmp(before, text);
          if (owned) farzfree(before);
        }
        if (change == 0) {
          if (owned) farzfree(text);
          return;
        }
        if (text && *text && start()) {
          rpt_set_cell(row, column, RptText(text));
        } else {
          rpt_free_cell(t, column, RptText(text), row);
        }
        if (cascade) written = true;
      });
      // The usage letters are written even when the name repeats, since they can differ between
      // rows of the same name.
      EachColumn(o, key == kKeyEntity ? 5 : 6, [&](int control, int column) {
        if (start()) rpt_set_cell(row, column, RptNumber(usage_cell_number(p, control)));
      });
    }
    if (cascade && row) {
      // On a cascade line the other levels are blanked: a 0 in an activity or arrow cell would
      // print the name of number 0.
      if (key != kKeyArrowName)
        EachColumn(o, 1, [&](int, int column) { rpt_set_cell(row, column, RptNumber(-2)); });
      if (key != kKeyActivity)
        EachColumn(o, 0, [&](int, int column) { rpt_set_cell(row, column, RptNumber(-2)); });
      if (key != kKeyEntity)
        EachColumn(o, 5, [&](int, int column) { rpt_set_cell(row, column, RptNumber(0)); });
    }
    // Each changed level of a cascade closes its line, so the next key starts a new one.
    if (written) row = nullptr;
  }
  if (change != 0 || format == kRptFilled || p == 0 || !row) return;
  // Nothing changed: the usage letters join the line before, and this line goes.
  const LONG at = rpt_row_index(t, row);
  LONG before = at - 1;
  while (before >= 0 && !t->rows[before]) --before;
  if (at < 0 || before < 0) return;
  sRptRow* previous = t->rows[before];
  for (int group : {5, 6})
    EachColumn(o, group, [&](int control, int column) {
      // Only empty letter cells are filled. If the line before shows C and this row has U, the
      // line before ends up with both and this one is deleted.
      const LONG v = usage_cell_number(p, control);
      if (previous[column].num == 0 && v != 0) previous[column].num = v;
    });
  rpt_delete_row(t, at);
}

sRptTable* generate_usage_report(ReportControls&) {
  sRptTable* table = rpt_begin_table(g_rptopts);
  if (!table) return nullptr;
  set_decurse();
  g_usage_cursor_state = 1;
  build_usage_sort_keys();
  ShowUsageStatus("Sorting");
  usage_row* rows = g_dictionary_mode ? g_dictionary_rows : g_usage_rows;
  const LONG count = g_dictionary_mode ? g_dictionary_row_count : g_usage_row_count;
  // Sorting comes before emitting because emit_usage_row finds repeats by comparing with row p -
  // 1. The comparison works through the keys that build_usage_sort_keys has just pushed.
  block_sort_rows(rows, count, &cmp_sort_keys);
  g_usage_cursor_state = toggle_cursor(g_usage_cursor_state);
  add_usage_columns(table);
  for (LONG p = 0; p < count; ++p) {
    emit_usage_row(table, p);
    if ((p + 1) % 100 == 0) g_usage_cursor_state = toggle_cursor(g_usage_cursor_state);
  }
  if (rpt_row_count(table) == 0) {
    rpt_free_table(table);
    table = nullptr;
  }
  end_decurse();
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  g_usage_cursor_state = 0;
  ShowUsageStatus(nullptr);
  return table;
}

void free_usage_report_definition() {
  // Both pointers may name the same options; g_rptopts is cleared before the free so that it does
  // not dangle.
  if (g_rptopts == g_usage_report_definition) g_rptopts = nullptr;
  rptopt_free(g_usage_report_definition);
  g_usage_report_definition = nullptr;
}
