/*
 * Runs dialog 431: ObjectReportInit fills the controls from globals and kept options,
 * ObjectReportCommand turns control messages into option changes, and the output buttons make a
 * table of the current model's objects. A ticked choice is recorded twice, in the choice list of
 * the sRptOpts and as a column number, and the two must agree. Init has to run before commands,
 * because it points g_rptopts at this report's options and picks g_model. Closing frees the rows
 * and the loaded definitions but keeps g_actrptopts for the next opening.
 */
#include "modelstudio/reports/core/object_report/object_report.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/dictionaries/core/udp_filter.h"
#include "modelstudio/reports/core/activity_walk/object_rows.h"
#include "modelstudio/reports/core/activity_walk/object_table.h"
#include "modelstudio/reports/core/diagram_report.h"
#include "modelstudio/reports/core/diagram_scans/arrow_report.h"
#include "modelstudio/reports/core/model_report.h"
#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_definitions.h"
#include "modelstudio/reports/core/report_output.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/text_output.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

// Column numbers by index in kActReportChoices, 0 for a box not ticked; numbered UDP rows share
// the same run from 1 to g_actrptseqlast.
LONG g_actrptseq[pm::reports::kObjectReportChoices];
int g_actrptseqlast = 0;
int g_object_report_def = 0;

namespace {

using namespace pm::reports;

bool g_ready = false;
int g_savedActivid = 0;
sModel* g_model = nullptr;

// The position is the bit in g_atyps: 41902 at position 2 has the value 4.
constexpr int kKinds[5] = {41900, 41901, 41902, 41903, 41904};

// The index found here also indexes g_actrptseq and is the number after S in a saved sequence
// text, so reordering kActReportChoices would change what stored definitions tick.
int ChoiceIndex(int id) {
  for (int k = 0; k < kObjectReportChoices; ++k)
    if (kActReportChoices[k] == id) return k;
  return -1;
}

// The group of a choice box: 0 the object's values, 1 to 5 the arrow sides.
int GroupOf(int id) {
  // Both runs give the same five groups: 682 and 687 become 1, 686 and 691 become 5.
  if (id >= 682 && id <= 686) return id - 681;
  if (id >= 687 && id <= 691) return id - 686;
  return 0;
}

void Buttons(ReportControls& d) {
  rptopt_enable_buttons(g_rptopts, d, kObjectPreview, kObjectPrint, kObjectReport);
}

void Rebuild() {
  if (!g_ready) return;
  free_object_rows(g_object_rows);
  g_object_rows = nullptr;
  prepare_object_rows();
}

void SyncUdps(ReportControls& d) {
  udp_list_sync(d, g_model, &act_rpt_seq_toggle, kObjectPreview, kObjectPrint, kObjectReport);
  udp_list_show_seq(d, kUdpList, kObjectUdpListStatic);
}

// Reads the numbers from the list's item data, so it must run while the list is still filled; the
// check boxes left are renumbered without gaps.
void ClearUdps(ReportControls& d) {
  g_actrptseqlast = udp_list_clear_selection(d, kUdpList, g_actrptseq, g_actrptseqlast,
                                             kObjectReportChoices, kObjectUdpListStatic);
}

bool NothingReported() {
  if (g_atyps & 0x1F) return false;
  AfxMessageBox(LoadMsgStr(kStrNothingReport), MB_OK | MB_ICONEXCLAMATION);
  return true;
}

}  // namespace

// Two control values ask for something other than a toggle: IDOK rebuilds the saved sequence text,
// and kRefreshSequence repaints the numbers beside the check boxes.
void act_rpt_seq_toggle(ReportControls& d, bool on, int control) {
  if (control == IDOK) {
    farzfree(gs_rptseqstr);
    gs_rptseqstr =
        rptdef_sequence_text(d, kUdpList, g_actrptseq, g_actrptseqlast, kObjectReportChoices);
    return;
  }
  if (control == kRefreshSequence) {
    for (int i = 0; i < kObjectReportChoices; ++i)
      d.SetText(kFirstSequenceStatic + i, g_actrptseq[i] > 0 ? std::to_string(g_actrptseq[i]) : "");
    return;
  }
  const int k = ChoiceIndex(control);
  // Ids from kUdpList upward mean a UDP, kUdpList plus its index, and go on with k at -1; a lower
  // id that is no choice has no column.
  if (k < 0 && control < kUdpList) return;
  g_actrptseqlast = rpt_seq_toggle(d, on, control, g_actrptseq, k, g_actrptseqlast,
                                   kObjectReportChoices, kObjectUdpListStatic, kUdpList);
}

sRptTable* build_object_report_output() {
  return build_object_report_table(g_model ? g_model : gp_cm);
}

namespace pm::reports {

bool ObjectScopeCommand(ReportControls& d, int id, int code, bool ready) {
  const auto rebuild = [ready]() {
    if (!ready) return;
    free_object_rows(g_object_rows);
    g_object_rows = nullptr;
    prepare_object_rows();
  };
  switch (id) {
    case kStartActivityCombo: {
      if (code != 1) return false;
      int row = d.ComboSelection(kStartActivityCombo);
      if (row < 0) row = 0;
      g_seldgrid = d.ComboCount(kStartActivityCombo) > row
                       ? static_cast<int>(d.ComboData(kStartActivityCombo, row))
                       : -1;
      rebuild();
      return true;
    }
    case kLevelsEdit: {
      if (code != 0x0200) return false;
      const std::string text = d.GetText(kLevelsEdit);
      // Six digits at most keep atoi in range. Empty text or any other character means 999, while
      // 0 and 1 are raised to 2 and written back: "12" gives 12, "1" gives 2, "-3" gives 999.
      bool digits = !text.empty() && text.size() <= 6;
      for (char c : text) digits = digits && c >= '0' && c <= '9';
      const int n = digits ? std::atoi(text.c_str()) : 999;
      g_dpthlev = n < 2 ? 2 : n;
      if (n < 2) d.SetText(kLevelsEdit, "2");
      rebuild();
      return true;
    }
    // The stored values do not follow the button order: 617 is 0, 618 is 2 and 619 is 1.
    case 617:
      g_act_ordering = 0, prepare_object_rows();
      return true;
    case 618:
      g_act_ordering = 2, prepare_object_rows();
      return true;
    case 619:
      g_act_ordering = 1, prepare_object_rows();
      return true;
    default:
      return false;
  }
}

// The table is built here for preview, print and DDE, while the report writer and the file output
// receive `build` itself. g_bFileCR is set ahead of the build, to 1 for a text file and 0 for the
// first three.
void ObjectReportOutput(ReportControls& d, int id, sRptTable* (*build)(),
                        pm::uiresources::StringId title, pm::uiresources::StringId saveTitle,
                        const char* tag, int slot) {
  d.Focus(id);
  sRptOpts* o = g_rptopts;
  if (id == kObjectPreview) {
    g_bFileCR = 0;
    sRptTable* table = build();
    if (!table) {
      AfxMessageBox(LoadMsgStr(kStrNothingReport), MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    rpt_preview_table(d.Window(), o, table, title, kStrXVA, kStrTextFilesTxtTxtActivity, saveTitle);
    return;
  }
  if (id == kObjectPrint) {
    g_bFileCR = 0;
    rpt_print(o, build(), object_report_sort_flag(), d.Window(), 1);
    return;
  }
  const int format = rptopt_get_format(o);
  if (format == kRptDde) {
    g_bFileCR = 0;
    rpt_send_dde(o, build(), 0, d.Window());
  } else if (format == kRptWriter) {
    rpt_report_writer_output(d.Window(), o, build, rpt_report_writer_name(tag, slot).c_str());
  } else {
    g_bFileCR = 1;
    rpt_report_to_chosen_file(d.Window(), o, build, kStrXVA, kStrTextFilesTxtTxtActivity,
                              saveTitle);
  }
}

void ObjectReportInit(ReportControls& d) {
  g_ready = false;
  g_dpthlev = 999;
  g_helpid = pm::platform::HelpIdOfNumber(IDD_OBJECT_REPORT);
  d.SetCheck(kHeadingsBox, g_keepcolhdrs != 0);
  farzfree(input_date_str());
  g_rptcnt = rptdef_load(d, kObjectReportTag);
  rptdef_fill_combo(d, kStandardReportsCombo, g_rptcnt);
  g_model = g_cww && g_cww->model ? g_cww->model : gp_cm;
  g_seldgrid = -1;
  d.ComboReset(kStartActivityCombo);
  for (const pm::dictionaries::ListEntry& e : pm::dictionaries::DiagramListEntries(g_model, 1, 0))
    d.ComboAdd(kStartActivityCombo, e.text, e.data);
  g_savedActivid = g_activid;
  // Taken on the first opening or after ResetObjectReport; later openings find the options and
  // keep the ticked boxes with their column numbers.
  if (!g_actrptopts) {
    g_actrptopts = rptopt_new(0);
    std::fill(std::begin(g_actrptseq), std::end(g_actrptseq), 0);
    g_actrptseqlast = 0;
    g_rptopts = g_actrptopts;
    rptopt_set_choice(g_actrptopts, 616, 1, 0, 0);
    act_rpt_seq_toggle(d, true, 616);
  }
  g_rptopts = g_actrptopts;
  act_rpt_seq_toggle(d, false, kRefreshSequence);
  d.SetText(kModelNameStatic, g_model && g_model->name ? g_model->name : "");
  for (int i = 0; i < 5; ++i) d.SetCheck(kKinds[i], (g_atyps & (1 << i)) != 0);
  for (int id : {617, 618, 619}) d.SetCheck(id, false);
  d.SetCheck(g_act_ordering == 0 ? 617 : g_act_ordering == 1 ? 619 : 618, true);
  d.SetCheck(620, g_arrow_ordering == 0);
  d.SetCheck(621, g_arrow_ordering == 1);
  // The boxes are cleared first because rptopt_check_format_radio also ticks the stored choices
  // but does not untick the others.
  for (int id : kActReportChoices) d.SetCheck(id, false);
  rptopt_check_format_radio(g_rptopts, d, 667, 668, 670, 669, 671, 672);
  rptopt_show_multivalue(g_rptopts, d, 673, 675, 674, 676, 677);
  Buttons(d);
  rpt_enable_headings(d, g_rptopts);
  g_disporrpt = 1;
  g_activid = 0;
  g_icomid = -1;
  SelectEveryReportUdpKeyword(g_model);
  d.ListReset(kUdpList);
  g_ready = true;
  prepare_object_rows();
  SyncUdps(d);
}

bool ObjectReportCommand(ReportControls& d, int id, int code) {
  sRptOpts* o = g_rptopts;
  const int k = ChoiceIndex(id);
  if (k >= 0) {
    const bool on = d.IsChecked(id);
    const int group = GroupOf(id);
    // The choice is stored before it is numbered. When the columns are full, act_rpt_seq_toggle
    // unticks the box and sends this command again, and that inner call takes the choice back out;
    // with the order reversed, the outer call would store it again afterwards.
    rptopt_set_choice(o, id, on ? 1 : 0, group, group ? 1 : 0);
    Buttons(d);
    act_rpt_seq_toggle(d, on, id);
    return true;
  }
  for (int i = 0; i < 5; ++i) {
    if (id != kKinds[i]) continue;
    if (d.IsChecked(id)) {
      g_atyps = static_cast<BYTE>(g_atyps | (1 << i));
    } else {
      g_atyps = static_cast<BYTE>(g_atyps & ~(1 << i));
    }
    Rebuild();
    return true;
  }
  if (ObjectScopeCommand(d, id, code, g_ready)) return true;
  switch (id) {
    case IDOK:
    case IDCANCEL:
      // This comes first because it needs the filled list and g_rptopts, which is cleared below.
      // OK and Cancel share the whole path, so ticked boxes are kept after either.
      ClearUdps(d);
      rptdef_free_all(g_rptcnt);
      g_rptcnt = 0;
      free_object_rows(g_object_rows);
      g_object_rows = nullptr;
      g_actrptopts = o;
      if (g_rptopts == o) g_rptopts = nullptr;
      g_activid = g_savedActivid;
      g_disporrpt = 0;
      g_seldgrid = -1;
      g_ready = false;
      d.End(id);
      return true;
    case 9:
      CurrentReportWindowHost().help(g_helpid);
      return true;
    case 620:
      g_arrow_ordering = 0;
      return true;
    case 621:
      g_arrow_ordering = 1;
      return true;
    case kUdpList: {
      if (code != 1) return false;
      const int n = d.ListCount(kUdpList);
      for (int i = 0; i < n; ++i) {
        const LONG data = d.ListData(kUdpList, i);
        const bool selected = d.ListSelected(kUdpList, i);
        // A row whose selection and number disagree has changed since the last notification; the
        // others are passed over. Rows selected together are numbered from top to bottom.
        const bool numbered = ((data >> 16) & 0xFFFF) != 0;
        if (selected == numbered) continue;
        const int control = kUdpList + static_cast<int>(data & 0xFFFF);
        rptopt_set_choice(o, control, selected ? 1 : 0, 0, 0);
        Buttons(d);
        act_rpt_seq_toggle(d, selected, control);
      }
      return true;
    }
    case kUdpFilterButton:
      d.Focus(id);
      CurrentUdpFilterHost().udpFilterDialog(d.Window());
      g_helpid = pm::platform::HelpIdOfNumber(IDD_OBJECT_REPORT);
      SyncUdps(d);
      return true;
    case kStandardReportsCombo: {
      if (code != 1) break;
      const int row = d.ComboSelection(kStandardReportsCombo);
      g_object_report_def =
          row >= 0 ? static_cast<int>(d.ComboData(kStandardReportsCombo, row)) : -1;
      // rptdef_apply unticks the check boxes but not the UDP rows, so the UDP columns of the
      // earlier choice are removed here.
      ClearUdps(d);
      if (g_rpttab && g_object_report_def >= 0 && g_object_report_def < g_rptcnt)
        rptdef_apply(d, kUdpList, kActReportChoices, kObjectReportChoices, kActReportOptionControls,
                     kActReportSpans, &g_rpttab[g_object_report_def], 3, 8);
      break;
    }
    case kNewButton:
    case kUpdateButton:
      // Both texts must be ready before the definition calls, which take them over, or free them
      // when nothing is saved.
      act_rpt_seq_toggle(d, false, IDOK);
      farzfree(gs_rptcheckstr);
      gs_rptcheckstr = rptdef_format_text_431(d);
      if (id == kNewButton) {
        rptdef_new_from_dialog(d, kObjectReportTag);
      } else {
        rptdef_update_selected(d, kObjectReportTag);
      }
      return true;
    case kDeleteButton:
      rptdef_delete_selected(d, kObjectReportTag);
      return true;
    case kObjectPreview:
    case kObjectPrint:
    case kObjectReport:
      if (!NothingReported())
        ObjectReportOutput(d, id, &build_object_report_output, kStrDiagramObjectReportPreview,
                           kStrGenerateDiagramObjectReport, kObjectReportTag, g_object_report_def);
      return true;
    default:
      // The result is not used, so a changed format still reaches rpt_enable_headings below and
      // the command returns false.
      rptopt_format_command(d, o, id, kObjectPreview, kObjectPrint, kObjectReport);
      break;
  }
  rpt_enable_headings(d, o);
  return false;
}

// With these values the next opening checks ordering button 618, arrow ordering button 620 and
// kind box 41900.
void ResetObjectReport() {
  free_object_rows(g_object_rows);
  g_object_rows = nullptr;
  rptopt_free(g_actrptopts);
  g_actrptopts = nullptr;
  std::fill(std::begin(g_actrptseq), std::end(g_actrptseq), 0);
  g_actrptseqlast = 0;
  g_object_report_def = 0;
  g_act_ordering = 2;
  g_arrow_ordering = 0;
  g_atyps = 0x01;
}

}  // namespace pm::reports
