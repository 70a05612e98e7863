/*
 * Builds the table behind the diagram report and runs the dialog that chooses its columns. A tick
 * goes through DiagramReportCommand into the shared options and the sequence numbers. Preview,
 * print and file output then call BuildDiagramReportTable, which adds the columns, walks the
 * page's boxes and nets, and lets AddRow ask a value lookup for each cell. The lookups read the
 * model from g_reportModel and the choices come from g_rptopts, so both must be set before any row
 * is added. Texts returned by the lookups are heap copies that the caller owns.
 */
#include "modelstudio/reports/core/diagram_report.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "modelstudio/dictionaries/core/udp_filter.h"
#include "modelstudio/drawing/core/display_numbers.h"
#include "modelstudio/reports/core/cell_texts/cell_texts.h"
#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_definitions.h"
#include "modelstudio/reports/core/report_output.h"
#include "platform/core/services.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/status_texts.h"
#include "procdata/core/text_output.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

// The options kept from one opening of the dialog to the next. They stay null until the first
// opening creates them, and print_diagram_report does nothing while they are null.
sRptOpts* g_dgrrptopts = nullptr;
// Sequence number of each option, indexed like kDiagramReportOptionTable. A value of 0 is shown as
// blank text beside the option.
LONG g_dgrrptseq[pm::reports::kDiagramReportOptions];
// The last sequence number given out. rpt_seq_toggle takes it and returns its new value.
int g_dgrrptseqlast = 0;

namespace pm::reports {

// clang-format off
const DiagramReportOption kDiagramReportOptionTable[kDiagramReportOptions] = {
    {12100, kGroupActivity, kFieldName, kStrActivityName}, {12101, kGroupActivity, kFieldDefinition, kStrActivityDefinition},
    {12102, kGroupActivity, kFieldSource, kStrActivitySource}, {12103, kGroupActivity, kFieldStatus, kStrActivityStatus},
    {12104, kGroupActivity, kFieldAuthor, kStrActivityAuthor}, {12105, kGroupActivity, kFieldObjectType, kStrObjectType},
    {12106, kGroupActivity, kFieldObjects, kStrActivityObjects}, {12107, kGroupActivity, kFieldFacts, kStrActivityFacts},
    {12108, kGroupActivity, kFieldDescriptions, kStrActivityDescriptions}, {12109, kGroupActivity, kFieldConstraints, kStrActivityConstraints},
    {12110, kGroupActivity, kFieldNumber, kStrActivityNumber}, {615, kGroupActivity, kFieldNote, kStrActivityNote},
    {626, kGroupLink, kFieldName, kStrLinkName}, {12113, kGroupLink, kFieldDefinition, kStrLinkDefinition},
    {12115, kGroupLink, kFieldStatus, kStrLinkStatus}, {12116, kGroupLink, kFieldAuthor, kStrLinkAuthor},
    {12118, kGroupLink, kFieldObjects, kStrLinkObjects}, {12119, kGroupLink, kFieldFacts, kStrLinkFacts},
    {12120, kGroupLink, kFieldDescriptions, kStrLinkDescriptions}, {12121, kGroupLink, kFieldConstraints, kStrLinkConstraints},
    {12123, kGroupLink, kFieldNote, kStrLinkNote},
    {12124, kGroupJunction, kFieldName, kStrJunctionName}, {12125, kGroupJunction, kFieldDefinition, kStrJunctionDefinition},
    {12126, kGroupJunction, kFieldSource, kStrJunctionSource}, {12127, kGroupJunction, kFieldStatus, kStrJunctionStatus},
    {12128, kGroupJunction, kFieldAuthor, kStrJunctionAuthor}, {12129, kGroupJunction, kFieldObjectType, kStrObjectType},
    {12130, kGroupJunction, kFieldObjects, kStrJunctionObjects}, {12131, kGroupJunction, kFieldFacts, kStrJunctionFacts},
    {12132, kGroupJunction, kFieldDescriptions, kStrJunctionDescriptions}, {12133, kGroupJunction, kFieldConstraints, kStrJunctionConstraints},
    {12134, kGroupJunction, kFieldNumber, kStrJunctionNumber}, {12135, kGroupJunction, kFieldNote, kStrJunctionNote},
    {12136, kGroupReferent, kFieldName, kStrReferentName}, {12137, kGroupReferent, kFieldDefinition, kStrReferentDefinition},
    {12138, kGroupReferent, kFieldSource, kStrReferentSource}, {12139, kGroupReferent, kFieldStatus, kStrReferentStatus},
    {12140, kGroupReferent, kFieldAuthor, kStrReferentAuthor}, {12142, kGroupReferent, kFieldObjects, kStrReferentObjects},
    {12143, kGroupReferent, kFieldFacts, kStrReferentFacts}, {12144, kGroupReferent, kFieldDescriptions, kStrReferentDescriptions},
    {12145, kGroupReferent, kFieldConstraints, kStrReferentConstraints}, {12147, kGroupReferent, kFieldNote, kStrReferentNote},
    {12148, kGroupDataStore, kFieldName, kStrDataStoreName}, {12149, kGroupDataStore, kFieldDefinition, kStrDataStoreDefinition},
    {12150, kGroupDataStore, kFieldSource, kStrDataStoreSource}, {12151, kGroupDataStore, kFieldStatus, kStrDataStoreStatus},
    {12152, kGroupDataStore, kFieldAuthor, kStrDataStoreAuthor}, {12153, kGroupDataStore, kFieldObjects, kStrDataStoreObjects},
    {12154, kGroupDataStore, kFieldFacts, kStrDataStoreFacts}, {12155, kGroupDataStore, kFieldDescriptions, kStrDataStoreDescriptions},
    {12156, kGroupDataStore, kFieldConstraints, kStrDataStoreConstraints}, {12157, kGroupDataStore, kFieldNumber, kStrDataStoreNumber},
    {12158, kGroupDataStore, kFieldNote, kStrDataStoreNote},
    {12159, kGroupExternal, kFieldName, kStrExternalName}, {12160, kGroupExternal, kFieldDefinition, kStrExternalDefinition},
    {12161, kGroupExternal, kFieldSource, kStrExternalSource}, {12162, kGroupExternal, kFieldStatus, kStrExternalStatus},
    {12163, kGroupExternal, kFieldAuthor, kStrExternalAuthor}, {12164, kGroupExternal, kFieldObjectType, kStrExternalType},
    {12165, kGroupExternal, kFieldObjects, kStrExternalObjects}, {12166, kGroupExternal, kFieldFacts, kStrExternalFacts},
    {12167, kGroupExternal, kFieldDescriptions, kStrExternalDescriptions}, {12168, kGroupExternal, kFieldConstraints, kStrExternalConstraints},
    {12169, kGroupExternal, kFieldNumber, kStrExternalNumber}, {12170, kGroupExternal, kFieldNote, kStrExternalNote},
};
// clang-format on

int DiagramReportOptionIndex(int control) {
  // A linear search, because the control numbers have gaps and two of them (615 and 626) lie
  // outside the 12100 range, so an index can't be computed from the number.
  for (int i = 0; i < kDiagramReportOptions; ++i)
    if (kDiagramReportOptionTable[i].control == control) return i;
  return -1;
}

// Widths depend on the field alone, so an activity definition and a link definition both get 32.
// Status gets 14 and the remaining fields 24.
int DiagramReportColumnWidth(int field) {
  if (field == kFieldDefinition || field == kFieldNote) return 32;
  if (field == kFieldStatus) return 14;
  return 24;
}

// Sets one bit for each category slot that has a name, in catsets 2 and 3. With slots named at 0
// and 2 but not at 1, bits 0 and 2 are set.
void SelectEveryReportUdpKeyword(sModel* m) {
  if (!m) return;
  for (int filter : {2, 3}) {
    // A negative slot count is clamped to 0, since converting it to size_t would ask for a huge
    // vector.
    RWBitVec all(static_cast<std::size_t>(std::max(0, m->udpcatslots)), false);
    for (int s = 0; s < m->udpcatslots; ++s)
      if (m->udpcat_names && m->udpcat_names[s]) all.setBit(static_cast<std::size_t>(s));
    // An existing set is overwritten in place, so pointers to it stay valid. Only a missing one is
    // allocated, and the model then holds it.
    if (m->catsets[filter]) {
      *m->catsets[filter] = all;
    } else {
      m->catsets[filter] = new RWBitVec(all);
    }
  }
  m->magic |= 0x20 | 0x80;
}

// Follows one link only, not a chain. An orig outside the slots, such as -1, gives the record
// itself, and a record that is out of range comes back unchanged, so callers must check the range
// themselves.
int RecordMaster(const sModel* m, int record) {
  if (!m || record < 0 || record >= m->actslots) return record;
  const int master = m->acts[record].orig;
  return master >= 0 && master < m->actslots ? master : record;
}

}  // namespace pm::reports

namespace {

using namespace pm::reports;

// The model the value lookups read (the current window's, or the model
// print_diagram_report was given).
sModel* g_reportModel = nullptr;
// The value of g_icomid when the dialog opened. DiagramReportInit sets g_icomid to 0 for the
// dialog's run, and OK and Cancel both put this value back.
int g_remembered_icomid = -1;

// Null stays null, which the row code reads as "no value" and leaves the cell unset.
char* Copy(const char* text) {
  if (!text) return nullptr;
  const size_t n = std::strlen(text);
  char* copy = static_cast<char*>(farzmalloc(static_cast<DWORD>(n + 1)));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}
char* OneLine(const char* text) { return text ? CopyStringStripCRs(text) : nullptr; }
char* Msg(pm::uiresources::StringId id) { return Copy(LoadMsgStr(id)); }
// Takes over the name: it is either returned or freed and replaced by a new copy of the "unnamed"
// text. The caller must not use the old pointer afterwards.
char* NameOrUnnamed(char* name) {
  if (name && *name) return name;
  farzfree(name);
  return Msg(kStrUnnamed);
}

// Null when no model is set or the index is outside the activity slots. The value lookups rely on
// this as their range check.
const sActiv* Record(int i) {
  const sModel* m = g_reportModel;
  if (!m || !m->acts || i < 0 || i >= m->actslots) return nullptr;
  return &m->acts[i];
}

// The model's author stands in only when the record has none (null). An empty author text is kept
// as it is. Callers must have a model set, which a successful Record() call proves.
char* AuthorOf(const char* own) { return Copy(own ? own : g_reportModel->author); }

// The fallback of the value lookups: any field that isn't one of these five note texts gives null,
// and so does a record without notes.
char* UowText(const sNotes* n, int field) {
  if (!n) return nullptr;
  switch (field) {
    case kFieldNote:
      return Copy(n->note);
    case kFieldObjects:
      return Copy(n->objects);
    case kFieldFacts:
      return Copy(n->facts);
    case kFieldDescriptions:
      return Copy(n->descr);
    case kFieldConstraints:
      return Copy(n->constraints);
    default:
      return nullptr;
  }
}

// Gives the field only if the control belongs to the asked group. Control 12113 is the link
// definition, so it yields kFieldDefinition for kGroupLink and -1 for kGroupActivity.
int FieldOf(int control, int group) {
  const int i = DiagramReportOptionIndex(control);
  if (i < 0 || kDiagramReportOptionTable[i].group != group) return -1;
  return kDiagramReportOptionTable[i].field;
}

const sDiagr* Diagram(int diagram) {
  const sModel* m = g_reportModel;
  if (!m || !m->dgrs || diagram < 0 || diagram >= m->dgrslots) return nullptr;
  return &m->dgrs[diagram];
}

// The number belongs to a box on a page, not to the record, so the record's box must be found on
// this diagram first. A record without a box there gives an empty text; a diagram without a page
// gives null.
char* ActivityNumber(int record, int diagram) {
  const sDiagr* d = Diagram(diagram);
  if (!d || !d->page) return nullptr;
  const sPage* p = d->page;
  int box = -1;
  // Only the first ndabs slots are searched, the activity boxes, and the loop stops at the first
  // match.
  for (int i = 0; i < p->ndabs && i < p->dabslots && box < 0; ++i)
    if (p->dabs[i].inuse && p->dabs[i].actid == record) box = i;
  if (box < 0) return Copy("");
  return mk_box_no(g_reportModel, diagram, box);
}

// The referred arrow or entity of a box record: its own index, else the master's.
int Referred(const sActiv& own, const sActiv& master) {
  // -1 means that the box names no arrow or entity of its own.
  return own.xref != -1 ? own.xref : master.xref;
}

// Name, Definition ... of a referent, data store or external box record.
char* SharedBoxValue(int record, int field, int group) {
  sModel* m = g_reportModel;
  const sActiv* own = Record(record);
  if (!own) return nullptr;
  // Name and arrow or entity are tried on the box's own record first, while the other fields come
  // from the master. Dereferencing Record(mi) is valid because RecordMaster returns either the
  // record just checked or an orig inside the slots.
  const int mi = RecordMaster(m, record);
  const sActiv& master = *Record(mi);
  switch (field) {
    case kFieldName: {
      char* name = nullptr;
      // The box's own subtype decides where the name comes from: an arrow (2), an entity (3) or
      // the record's text (4). Any other subtype, or an index outside its slots, leaves the name
      // null and ends as the "unnamed" text.
      const int sub = RecordSubtype(*own);
      if (sub == 2) {
        const int icom = Referred(*own, master);
        if (icom >= 0 && icom < m->icomslots) name = OneLine(m->icoms[icom].name);
      } else if (sub == 3) {
        const int ent = Referred(*own, master);
        if (ent >= 0 && ent < m->entslots) name = mk_FullEntityDisplayName(m, ent);
      } else if (sub == 4) {
        name = OneLine(own->name && *own->name ? own->name : master.name);
      }
      return NameOrUnnamed(name);
    }
    case kFieldDefinition:
      // A referent's definition is reduced to one line; data stores and externals keep their line
      // breaks.
      return group == kGroupReferent ? OneLine(master.defn) : Copy(master.defn);
    case kFieldSource:
      return Copy(master.source);
    case kFieldStatus:
      return Copy(get_act_status_str(m, mi));
    case kFieldAuthor:
      return AuthorOf(master.author);
    case kFieldObjectType:
      if (group != kGroupExternal) return nullptr;
      // The type is read from the master's subtype, unlike the name above, which goes by the box's
      // own.
      switch (RecordSubtype(master)) {
        case 2:
          return Msg(kStrArrow2);
        case 3:
          return Msg(kStrEntity2);
        case 4:
          return Msg(kStrOther);
        default:
          return nullptr;
      }
    case kFieldNumber: {
      if (group == kGroupReferent) return nullptr;
      // The last argument tells a data store (true) from an external (false). Referents have no
      // number and returned above.
      return data_box_number_text(m, master.num, group == kGroupDataStore);
    }
    default:
      return UowText(master.notes, field);
  }
}

// Adds one object's cells: p counts every choice with a group.
template <typename Lookup>
void AddRow(sRptTable* table, int group, Lookup lookup) {
  // The choices come from g_rptopts, not from a parameter, so BuildDiagramReportTable must have
  // put its options there. With none set, no row is added.
  const sRptOpts* o = g_rptopts;
  if (!table || !o) return;
  sRptRow* row = nullptr;
  int p = 0;
  for (LONG i = 0; i < o->nchoices; ++i) {
    const sRptChoice& c = o->choices[i];
    // p is the column index, so it must advance for choices of other groups too. With activity
    // name, link name and activity status chosen, an activity fills cells 0 and 2 and a link fills
    // cell 1. A choice without a group takes no column.
    if (c.group == -1) continue;
    if (c.group == group) {
      char* value = lookup(static_cast<int>(c.id));
      if (value && tvrstr_is_empty(value)) value = static_cast<char*>(farzfree(value));
      if (value) {
        // The row is started at the first value that has text, so an object with nothing to show
        // adds no row at all.
        if (!row) row = rpt_next_row(table, o);
        if (row) {
          rpt_set_cell(row, p, RptText(value));
        } else {
          // Without a row no cell takes the text over, so it must be freed here.
          farzfree(value);
        }
      }
    }
    ++p;
  }
}

// Sets *record only on success. Callers test this first in their conditions, because the pointer
// could otherwise still hold the record of an earlier slot.
bool BoxRecord(const sPage* p, int i, const sModel* m, const sActiv** record) {
  if (!p->dabs[i].inuse) return false;
  const int a = p->dabs[i].actid;
  if (a < 0 || a >= m->actslots || !RecordInUse(m->acts[a])) return false;
  *record = &m->acts[a];
  return true;
}

// Whether an earlier box slot after the activity boxes shows the same master.
bool MasterSeenBefore(const sPage* p, int i, const sModel* m) {
  // Compares masters, not records, so two boxes drawn from one data store count as the same
  // object. If slots 5 and 8 share a master, slot 5 gets the row and slot 8 is skipped.
  const int master = RecordMaster(m, p->dabs[i].actid);
  for (int j = p->ndabs; j < i; ++j) {
    const int a = p->dabs[j].actid;
    if (a < 0 || a >= m->actslots) continue;
    if (RecordMaster(m, a) == master) return true;
  }
  return false;
}

// Keeps three things in step for one tick: the choice in the options, the state of the output
// buttons, and the sequence number shown beside the option.
void Ticked(ReportControls& d, int control, bool on) {
  const int i = DiagramReportOptionIndex(control);
  if (i < 0) return;
  rptopt_set_choice(g_rptopts, control, on ? 1 : 0, kDiagramReportOptionTable[i].group, 0);
  rptopt_enable_buttons(g_rptopts, d, kDgrPreview, kDgrPrint, kDgrReport);
  dgr_rpt_seq_toggle(d, on, control);
}

// Marks a diagram report as running for the lifetime of the object, so each return path of a
// command clears the two globals again. g_dgr_of_rpt points into the model's diagram array and is
// null when the window, its model or its diagram is missing.
struct ReportRun {
  ReportRun() {
    g_in_dgr_rpt = 1;
    g_dgr_of_rpt = g_cww && g_cww->model && g_cww->model->dgrs && g_cww->dgrid >= 0
                       ? &g_cww->model->dgrs[g_cww->dgrid]
                       : nullptr;
  }
  ~ReportRun() {
    g_dgr_of_rpt = nullptr;
    g_in_dgr_rpt = 0;
  }
};

}  // namespace

namespace pm::reports {

// Rows come in a fixed order: activities, links, junctions or data stores, then externals or
// referents. The caller owns the returned table.
sRptTable* BuildDiagramReportTable(sModel* m, int diagram, const sRptOpts* o, bool dialogBuild) {
  sRptOpts* options = const_cast<sRptOpts*>(o);
  sRptTable* table = rpt_begin_table(options);
  if (!table || !m || diagram < 0 || diagram >= m->dgrslots || !m->dgrs[diagram].page) {
    rpt_free_table(table);
    return nullptr;
  }
  // The lookups and column code read g_rptopts, so it is swapped for the given options and put
  // back after the last row. The early return above comes before the swap and needs no restoring.
  sRptOpts* kept = g_rptopts;
  g_rptopts = options;
  // This stays set after the build, so the value lookups go on reading this model until another
  // build replaces it.
  g_reportModel = m;
  set_decurse();
  add_diagram_report_columns(table);
  const sDiagr& d = m->dgrs[diagram];
  const sPage* p = d.page;
  const sActiv* rec = nullptr;
  // Activities are found by subtype 0 over all box slots, not just the first ndabs.
  for (int i = 0; i < p->dabslots; ++i)
    if (BoxRecord(p, i, m, &rec) && RecordSubtype(*rec) == 0)
      add_activity_report_row(table, p->dabs[i].actid, diagram);
  // Links are collected in two passes using the top bit of inuse. Old marks are cleared first, or
  // arrows of another page could get into the report.
  for (int i = 0; i < m->icomslots; ++i) Unmark(m->icoms[i].inuse);
  for (int i = 0; i < p->netslots; ++i) {
    const sNet& n = p->nets[i];
    if (!n.inuse || n.icom < 0 || n.icom >= m->icomslots) continue;
    // The dialog's report leaves out the lane lines of a page with lanes
    // (label flag 0x08, with 0x04 their picture); on another page these
    // flags mark a label placed by hand and a squiggle of a real arrow.
    if (dialogBuild && PageHasLanes(*p) && (n.labflags & 0x0C)) continue;
    // Several nets may show the same arrow; marking it gives it one row. Nets 2 and 5 that both
    // name arrow 3 add arrow 3 once.
    Mark(m->icoms[n.icom].inuse);
  }
  for (int i = 0; i < m->icomslots; ++i) {
    // Rows follow the arrows' order in the model, not the nets' order on the page. An arrow needs
    // bit 0x01 besides the mark, and the mark is removed afterwards so that inuse is left as a
    // plain use flag.
    if ((m->icoms[i].inuse & 0x01) && Marked(m->icoms[i].inuse)) add_link_report_row(table, i);
    Unmark(m->icoms[i].inuse);
  }
  // Junction rows exist only for IDEF3 and swim-lane diagrams, data store rows only for data flow
  // diagrams. Junctions are not merged by master, so each box gets its own row.
  if (d.meth == kMethIdef3 || d.meth == kMethSwimLane) {
    for (int i = 0; i < p->dabslots; ++i)
      if (BoxRecord(p, i, m, &rec) && RecordSubtype(*rec) >= 5 && RecordSubtype(*rec) <= 9)
        add_junction_report_row(table, p->dabs[i].actid);
  } else if (d.meth == kMethDfd) {
    for (int i = p->ndabs; i < p->dabslots; ++i)
      if (BoxRecord(p, i, m, &rec) && RecordKind(*rec) == 4 && !MasterSeenBefore(p, i, m))
        add_data_store_report_row(table, p->dabs[i].actid);
  }
  // Kinds 5 and 6 are taken together, and the diagram's method decides the group: externals on a
  // data flow diagram, referents on the others. IDEF0 diagrams have neither.
  if (d.meth != kMethIdef0) {
    for (int i = p->ndabs; i < p->dabslots; ++i) {
      if (!BoxRecord(p, i, m, &rec)) continue;
      if (RecordKind(*rec) != 5 && RecordKind(*rec) != 6) continue;
      if (MasterSeenBefore(p, i, m)) continue;
      if (d.meth == kMethDfd) {
        add_external_report_row(table, p->dabs[i].actid);
      } else {
        add_referent_report_row(table, p->dabs[i].actid);
      }
    }
  }
  g_rptopts = kept;
  end_decurse();
  // Row slots may be null, so filled ones are counted instead of trusting nrows. A table without
  // rows is freed and reported as null, which the preview turns into its "nothing to report"
  // message.
  LONG rows = 0;
  for (LONG i = 0; i < table->nrows; ++i)
    if (table->rows[i]) ++rows;
  if (rows == 0) {
    rpt_free_table(table);
    return nullptr;
  }
  return table;
}

// Later openings reuse the kept options and the sequence numbers; the first one creates empty
// options. The check boxes are set last, from whichever options are then in force.
void DiagramReportInit(ReportControls& d) {
  g_rptopts = g_dgrrptopts;
  g_helpid = pm::platform::HelpIdOfNumber(IDD_DIAGRAM_REPORT);
  // Must be saved before g_icomid is set to 0 further down, or closing the dialog would restore 0.
  g_remembered_icomid = g_icomid;
  rptopt_enable_buttons(g_rptopts, d, kDgrPreview, kDgrPrint, kDgrReport);
  // Only redraws the stored sequence numbers; the false here doesn't untick anything.
  dgr_rpt_seq_toggle(d, false, kRefreshSequence);
  if (!g_rptopts) {
    g_rptopts = rptopt_new(0);
    g_dgrrptopts = g_rptopts;
    // New options have no choices, so each option is switched off in the sequence as well, and no
    // old number stays beside an unticked box.
    for (const DiagramReportOption& o : kDiagramReportOptionTable)
      dgr_rpt_seq_toggle(d, false, o.control);
  }
  for (const DiagramReportOption& o : kDiagramReportOptionTable)
    d.SetCheck(o.control, rptopt_find_choice(g_rptopts, o.control) >= 0);
  g_disporrpt = 1;
  g_activid = -1;
  g_icomid = 0;
  sModel* m = g_cww ? g_cww->model : nullptr;
  SelectEveryReportUdpKeyword(m);
  load_udp_filter();
}

bool DiagramReportCommand(ReportControls& d, int id) {
  if (DiagramReportOptionIndex(id) >= 0) {
    // The check box is asked for its current state, which is then copied to the options.
    Ticked(d, id, d.IsChecked(id));
    return true;
  }
  switch (id) {
    case kDgrPreview: {
      d.Focus(id);
      // g_bFileCR is 0 for preview and print and 1 for file output, and is set before the table is
      // built.
      g_bFileCR = 0;
      // Lives until the case returns, so the globals cover both the building and the preview.
      ReportRun run;
      sRptTable* table = build_diagram_report_table();
      if (!table) {
        AfxMessageBox(LoadMsgStr(kStrNothingReport), MB_OK | MB_ICONEXCLAMATION);
        return true;
      }
      rpt_preview_table(d.Window(), g_rptopts, table, kStrDiagramReportPreview, kStrXVD,
                        kStrTextFilesTxtTxtDiagram, kStrGenerateDiagramReport);
      return true;
    }
    case kDgrPrint: {
      d.Focus(id);
      g_bFileCR = 0;
      ReportRun run;
      rpt_print(g_rptopts, build_diagram_report_table(), 0, d.Window(), 1);
      return true;
    }
    case kDgrReport: {
      d.Focus(id);
      ReportRun run;
      g_bFileCR = 1;
      // Gets the build function instead of a finished table, unlike preview and print, which build
      // theirs first.
      rpt_report_to_chosen_file(d.Window(), g_rptopts, &build_diagram_report_table, kStrXVD,
                                kStrTextFilesTxtTxtDiagram, kStrGenerateDiagramReport);
      return true;
    }
    case IDOK:
    case IDCANCEL:
      // OK and Cancel do the same work: ticks made before Cancel are kept for the next opening,
      // and only the id passed to End differs.
      g_icomid = g_remembered_icomid;
      g_disporrpt = 0;
      g_dgrrptopts = g_rptopts;
      d.End(id);
      return true;
    // 9 is Windows' standard IDHELP button.
    case 9:
      CurrentReportWindowHost().help(g_helpid);
      return true;
    default:
      return false;
  }
}

void ResetDiagramReport() {
  free_diagram_report_options();
  std::memset(g_dgrrptseq, 0, sizeof g_dgrrptseq);
  g_dgrrptseqlast = 0;
}

}  // namespace pm::reports

// Works on the current window's diagram with the options in g_rptopts. It takes no arguments so
// that it can be passed as a callback to the file output.
sRptTable* build_diagram_report_table() {
  if (!g_cww || !g_cww->model) return nullptr;
  return BuildDiagramReportTable(g_cww->model, g_cww->dgrid, g_rptopts, true);
}

// One column per choice, in choice order. AddRow counts its cells through the same list, so a
// change to the order or to what is skipped must be made in both.
void add_diagram_report_columns(sRptTable* table) {
  if (!g_rptopts) return;
  for (LONG i = 0; i < g_rptopts->nchoices; ++i)
    add_diagram_report_column(table, static_cast<int>(g_rptopts->choices[i].id));
}

void add_diagram_report_column(sRptTable* table, int control) {
  const int i = DiagramReportOptionIndex(control);
  if (!table || i < 0) return;
  const DiagramReportOption& o = kDiagramReportOptionTable[i];
  // Title and special characters are copied, so the column shares no memory with the message
  // strings or the options.
  const char* special = rptopt_special_chars(g_rptopts);
  rpt_add_column(table, kRptOwnedText, Copy(LoadMsgStr(o.title)), DiagramReportColumnWidth(o.field),
                 special ? Copy(special) : nullptr, ' ', 9);
}

// Reads the record itself, not its master as the referent, data store and external lookups do. The
// diagram is needed for the number only.
char* get_activity_report_value(int record, int control, int diagram) {
  const sActiv* a = Record(record);
  const int field = FieldOf(control, kGroupActivity);
  if (!a || field < 0) return nullptr;
  switch (field) {
    case kFieldName:
      return NameOrUnnamed(OneLine(a->name));
    case kFieldDefinition:
      return Copy(a->defn);
    case kFieldSource:
      return Copy(a->source);
    case kFieldStatus:
      return Copy(get_act_status_str(g_reportModel, record));
    case kFieldAuthor:
      return AuthorOf(a->author);
    case kFieldObjectType: {
      // The tests run upward and depend on their order: 0 to 3 are activities, and the last one
      // catches just 7 to 11 because 4, 5 and 6 have already returned.
      const int kind = RecordKind(*a);
      if (kind <= 3) return Msg(kStrActivity2);
      if (kind == 4) return Msg(kStrDataStore3);
      if (kind == 5) return Msg(kStrExternal);
      if (kind == 6) return Msg(kStrReferent2);
      if (kind <= 11) return Msg(kStrJunction2);
      return nullptr;
    }
    case kFieldNumber:
      return ActivityNumber(record, diagram);
    default:
      return UowText(a->notes, field);
  }
}

char* get_link_report_value(int arrow, int control) {
  const sModel* m = g_reportModel;
  const int field = FieldOf(control, kGroupLink);
  if (!m || arrow < 0 || arrow >= m->icomslots || field < 0) return nullptr;
  const sIcom& c = m->icoms[arrow];
  switch (field) {
    case kFieldName:
      return NameOrUnnamed(OneLine(c.name));
    case kFieldDefinition:
      return Copy(c.defn);
    case kFieldStatus:
      return Copy(get_icom_status_str(m, arrow));
    case kFieldAuthor:
      // The arrow's own author is reduced to one line; the model's author is copied unchanged.
      return c.author ? OneLine(c.author) : Copy(m->author);
    default:
      return UowText(c.notes, field);
  }
}

char* get_junction_report_value(int record, int control) {
  const sActiv* a = Record(record);
  const int field = FieldOf(control, kGroupJunction);
  if (!a || field < 0) return nullptr;
  switch (field) {
    case kFieldName:
      return NameOrUnnamed(OneLine(a->name));
    case kFieldDefinition:
      return OneLine(a->defn);
    case kFieldSource:
      return Copy(a->source);
    case kFieldStatus:
      return Copy(get_act_status_str(g_reportModel, record));
    case kFieldAuthor:
      return AuthorOf(a->author);
    case kFieldObjectType: {
      const int sub = RecordSubtype(*a);
      // The five type names must have consecutive string ids starting at kStrAsynchronous. Subtype
      // 5 takes that string itself and subtype 9 the one four further on.
      return sub >= 5 && sub <= 9
                 ? Msg(pm::uiresources::NextString(kStrAsynchronous, static_cast<UINT>(sub - 5)))
                 : nullptr;
    }
    case kFieldNumber: {
      // 16 characters hold any 32-bit number: at most 10 digits, a sign and the terminator.
      char text[16];
      std::snprintf(text, sizeof text, "%d", a->num);
      return Copy(text);
    }
    default:
      return UowText(a->notes, field);
  }
}

char* get_referent_report_value(int record, int control) {
  const int field = FieldOf(control, kGroupReferent);
  return field < 0 ? nullptr : SharedBoxValue(record, field, kGroupReferent);
}
char* get_data_store_report_value(int record, int control) {
  const int field = FieldOf(control, kGroupDataStore);
  return field < 0 ? nullptr : SharedBoxValue(record, field, kGroupDataStore);
}
char* get_external_report_value(int record, int control) {
  const int field = FieldOf(control, kGroupExternal);
  return field < 0 ? nullptr : SharedBoxValue(record, field, kGroupExternal);
}

void add_activity_report_row(sRptTable* t, int record, int diagram) {
  AddRow(t, kGroupActivity, [&](int c) { return get_activity_report_value(record, c, diagram); });
}
void add_link_report_row(sRptTable* t, int arrow) {
  AddRow(t, kGroupLink, [&](int c) { return get_link_report_value(arrow, c); });
}
void add_junction_report_row(sRptTable* t, int record) {
  AddRow(t, kGroupJunction, [&](int c) { return get_junction_report_value(record, c); });
}
void add_referent_report_row(sRptTable* t, int record) {
  AddRow(t, kGroupReferent, [&](int c) { return get_referent_report_value(record, c); });
}
void add_data_store_report_row(sRptTable* t, int record) {
  AddRow(t, kGroupDataStore, [&](int c) { return get_data_store_report_value(record, c); });
}
void add_external_report_row(sRptTable* t, int record) {
  AddRow(t, kGroupExternal, [&](int c) { return get_external_report_value(record, c); });
}

void dgr_rpt_seq_toggle(ReportControls& d, bool on, int control) {
  // The statics must be numbered consecutively in table order: the option at index 2 shows its
  // number in kFirstSequenceStatic + 2. No sequence state changes here.
  if (control == kRefreshSequence) {
    for (int i = 0; i < kDiagramReportOptions; ++i)
      d.SetText(kFirstSequenceStatic + i, g_dgrrptseq[i] > 0 ? std::to_string(g_dgrrptseq[i]) : "");
    return;
  }
  const int k = DiagramReportOptionIndex(control);
  if (k < 0) return;
  g_dgrrptseqlast =
      rpt_seq_toggle(d, on, control, g_dgrrptseq, k, g_dgrrptseqlast, kDiagramReportOptions, 0);
}

// Prints without the dialog, using the options kept from it. Lane lines are not left out here,
// since the table is built with dialogBuild false.
void print_diagram_report(sModel* model, int diagram, int toFile, int askForFile) {
  sRptOpts* o = g_dgrrptopts;
  if (!o || !rptopt_any_choice(o)) return;
  sRptTable* table = BuildDiagramReportTable(model, diagram, o, false);
  g_in_dgr_rpt = 1;
  g_dgr_of_rpt =
      model && diagram >= 0 && diagram < model->dgrslots ? &model->dgrs[diagram] : nullptr;
  if (!toFile) {
    g_bFileCR = 0;
    rpt_print(o, table, 0, nullptr, 0);
  } else {
    g_bFileCR = 1;
    bool go = true;
    // Without asking, the report goes to the path that rpt_file_path() already holds.
    if (askForFile) {
      const std::string ext = LoadMsgStr(kStrXVD);
      const std::string filter = LoadMsgStr(kStrTextFilesTxtTxtDiagram);
      const std::string title = LoadMsgStr(kStrGenerateDiagramReport);
      go = rpt_choose_file(ext.c_str(), filter.c_str(), title.c_str(), _hWndFrame) != 0;
    }
    if (go) {
      rpt_write_file(_hWndFrame, o, table, rpt_file_path(), 0, askForFile ? 0 : 1);
    } else {
      // When the user gives up the file choice, nothing else takes the table, so it is freed here.
      rpt_free_table(table);
    }
  }
  g_dgr_of_rpt = nullptr;
  g_in_dgr_rpt = 0;
}

void free_diagram_report_options() {
  // After the dialog both pointers may name the same options. The shared one has to be cleared
  // before the free, or it would be left pointing at freed memory.
  if (g_rptopts == g_dgrrptopts) g_rptopts = nullptr;
  rptopt_free(g_dgrrptopts);
  g_dgrrptopts = nullptr;
}
