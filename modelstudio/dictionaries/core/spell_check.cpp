/*
 * Sends the selected texts of a model through the spelling engine's check dialog one after another
 * and stores the corrections. A CSpellCheckSelection loads the yes/no strings from the profile
 * when built and writes them back when destroyed, so the model must outlive it. CheckModel walks
 * the model twice, first for names that must stay unique, then for the other texts, and a negative
 * engine result leaves the walk as a thrown RunEnded. The engine is reached through one
 * replaceable pointer. The rest maps lexicon file names to language names by a two-letter code.
 */
#include "modelstudio/dictionaries/core/spell_check.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/drawing/core/display_numbers.h"
#include "modelstudio/shell/core/box_records.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/core/window_services.h"
#include "platform/core/winfile.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/number_texts.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/spell.h"
#include "procdata/geometry/startup.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

// In this and the next label tables the place of a label is also the place of its y or n in the
// selection string and of its field in Pass, so the three must be reordered together.
constexpr pm::uiresources::StringId kModelLabels[] = {
    kStrName,      kStrProjectName, kStrPurpose,   kStrScope,
    kStrViewpoint, kStrDefinition2, kStrAuthorName};
constexpr pm::uiresources::StringId kDiagramLabels[] = {
    kStrName, kStrDiagramText, kStrCNumber, kStrPageNumber,
    kStrUsed, kStrScenario,    kStrScale2,  kStrTextBlocks};
constexpr pm::uiresources::StringId kActivityLabels[] = {
    kStrName,  kStrDefinition2, kStrSource3,     kStrAuthorName, kStrObjects,
    kStrFacts, kStrDescription, kStrConstraints, kStrNote};
constexpr pm::uiresources::StringId kArrowLabels[] = {
    kStrName,  kStrDefinition2, kStrAuthorName,  kStrObjects,
    kStrFacts, kStrDescription, kStrConstraints, kStrNote};
constexpr pm::uiresources::StringId kNameDefinition[] = {kStrName, kStrDefinition2};
constexpr pm::uiresources::StringId kUdpLabels[] = {kStrName, kStrListValue};

// Indexed by the value of SpellSelect, so the rows follow that enum. The number in a row equals
// both the characters of its default word and the entries of its label table. Names, at position
// 0, are off in every default.
const SpellSelectDef kDefs[kSpellSelectCount] = {
    {"ModelSpellSelect", 7, "nyyyyyn", kModelLabels},
    {"DgrSpellSelect", 8, "nynnyyyy", kDiagramLabels},
    {"ActivSpellSelect", 9, "nyynyyyyy", kActivityLabels},
    {"ArrowSpellSelect", 8, "nynyyyyy", kArrowLabels},
    {"EntSpellSelect", 2, "ny", kNameDefinition},
    {"EASpellSelect", 2, "ny", kNameDefinition},
    {"CCSpellSelect", 2, "ny", kNameDefinition},
    {"UDPSpellSelect", 2, "ny", kUdpLabels},
    {"RoleSpellSelect", 2, "ny", kNameDefinition},
    {"RoleTypeSpellSelect", 2, "ny", kNameDefinition},
    {"ResourceSpellSelect", 2, "ny", kNameDefinition},
};

// Indexed by SpellUdpSelect. Each text is a profile section in which the key is a UDP's name and
// the value 0 or 1.
const char* const kUdpSections[kSpellUdpSelectCount] = {"ActivSpellUDPSels", "ArrowSpellUDPSels",
                                                        "SpellUDPListValSels"};

SpellEngine g_engine;
// Never null: SetSpellEngine puts g_engine back when it is handed null. A set engine is only
// borrowed and has to live until it is replaced.
SpellEngine* g_current = &g_engine;

void SetText(HWND window, const std::string& text) {
  if (window) SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string GetText(HWND window) {
  if (!window) return {};
  const LRESULT length = SendMessage(window, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  // One character more than the text, because WM_GETTEXT also writes the terminating zero and
  // counts it in the size it is given.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const LRESULT got = SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                  reinterpret_cast<LPARAM>(text.data()));
  // The answer of WM_GETTEXT leaves out the terminator, so resizing to it drops the zero. A
  // negative answer, or one that does not fit the buffer, gives an empty text.
  text.resize(got < 0 ? 0 : static_cast<size_t>(got) < text.size() ? static_cast<size_t>(got) : 0);
  return text;
}

std::string StripTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Drops carriage returns only and keeps line feeds, so "Order\r\nentry" becomes "Order\nentry".
// Null gives an empty text.
std::string WithoutReturns(const char* text) {
  std::string out;
  for (const char* p = text ? text : ""; *p; ++p)
    if (*p != '\r') out += *p;
  return out;
}

void Show(pm::uiresources::StringId id, UINT icon) { AfxMessageBox(LoadMsgStr(id), MB_OK | icon); }

// A position outside the string counts as not selected. This lets Pass and the destructor ask for
// a UDP that was added after the selection strings were sized.
bool Yes(const std::string& select, int position) {
  return position >= 0 && static_cast<size_t>(position) < select.size() &&
         select[static_cast<size_t>(position)] == 'y';
}

// The engine ended the run with this result.
struct RunEnded {
  // The negative status of checkCtrlDlg, which CheckModel turns into a message.
  short result;
};

// Takes over a text of the model heap: it is copied before it is freed, and the caller must not
// use the pointer again.
std::string TakeHeap(char* text) {
  std::string out = text ? text : "";
  farzfree(text);
  return out;
}

}  // namespace

const SpellSelectDef& SpellSelectDefOf(SpellSelect which) { return kDefs[static_cast<int>(which)]; }
const char* SpellUdpSectionOf(SpellUdpSelect which) {
  return kUdpSections[static_cast<int>(which)];
}

short SpellEngine::resetLex() { return SSCE_ResetLex(); }
short SpellEngine::checkCtrlDlg(HWND parent, HWND control, int options) {
  return SSCE_CheckCtrlDlg(parent, control, options);
}
short SpellEngine::getStatistics(DWORD* checked, DWORD* changed, DWORD* errors) {
  return SSCE_GetStatistics(checked, changed, errors);
}
// A run keeps the engine it started with, since Run holds its own reference, so a change made here
// counts from the next run on.
void SetSpellEngine(SpellEngine* engine) { g_current = engine ? engine : &g_engine; }
SpellEngine& CurrentSpellEngine() { return *g_current; }

// The fallback is put together in the stored form, count, blank and word, so that a missing entry
// goes through the same parser as a stored one.
std::string ReadSpellSelectString(const char* key, int length, const char* defaults) {
  char fallback[64];
  std::snprintf(fallback, sizeof fallback, "%d %s", length, defaults);
  return ParseSpellSelectString(GetDefaultSectProfileString(key, fallback), length, defaults);
}

std::string ParseSpellSelectString(std::string stored, int length, const char* defaults) {
  if (stored.size() > 400) stored.resize(400);
  // The count, one blank, the word.
  const char* p = stored.c_str();
  char* end = nullptr;
  // The count is only skipped, not used. Without leading digits strtol leaves end at the start,
  // and the text is then read as the word itself.
  std::strtol(p, &end, 10);
  p = end;
  while (*p == ' ' || *p == '\t') ++p;
  std::string word;
  while (*p && *p != ' ' && *p != '\t') word += *p++;
  // A word shorter than the table's length takes the default's later
  // characters, whatever count was stored with it: fields added later take
  // their default, and a short word is never read past its end.
  const std::string def = defaults;
  // With length 8 and default "nynyyyyy", a stored "3 yny" keeps its three characters and takes
  // the default from position 3 on, which gives "ynyyyyyy". A word longer than length is not cut.
  if (word.size() < static_cast<size_t>(length) && word.size() < def.size())
    word += def.substr(word.size(), static_cast<size_t>(length) - word.size());
  return word;
}

void WriteSpellSelectString(const char* key, const std::string& value) {
  // The form ParseSpellSelectString reads: "nynyyyyy" is stored as "8 nynyyyyy". A blank inside
  // the value would end the word there when it is read back.
  const std::string text = std::to_string(value.size()) + " " + value;
  WriteDefaultSectProfileString(key, text.c_str());
}

// Without a model only the eleven strings are loaded; the per-UDP strings stay empty and the cost
// centre index stays null.
CSpellCheckSelection::CSpellCheckSelection(sModel* model) : m_pModel(model) {
  for (int i = 0; i < kSpellSelectCount; ++i)
    m_select[i] = ReadSpellSelectString(kDefs[i].key, kDefs[i].length, kDefs[i].defaults);
  if (!model) return;
  for (int k = 0; k < kSpellUdpSelectCount; ++k) {
    std::string& s = m_udp[k];
    // One character for each definition slot, 'n' at first, so that a position always equals the
    // index of the definition in udfs. Slots without a name keep their 'n'.
    s.assign(static_cast<size_t>(model->nudfs > 0 ? model->nudfs : 0), 'n');
    for (int u = 0; u < model->nudfs; ++u) {
      const char* name = model->udfs[u].name;
      if (name && *name && GetAppSectProfileInt(kUdpSections[k], name, 0) != 0)
        s[static_cast<size_t>(u)] = 'y';
    }
  }
  // Pass uses this index to test cost centre names and keeps it in step with the names it changes.
  m_pIndex = std::make_unique<CsCcentIndex>(model);
}

// Saving is tied to the end of the object's life and happens whether or not a check was run or
// went through.
CSpellCheckSelection::~CSpellCheckSelection() {
  for (int i = 0; i < kSpellSelectCount; ++i) WriteSpellSelectString(kDefs[i].key, m_select[i]);
  if (!m_pModel) return;
  for (int k = 0; k < kSpellUdpSelectCount; ++k) {
    for (int u = 0; u < m_pModel->nudfs; ++u) {
      // The names are read again here, so the choice for a UDP that the run has renamed is stored
      // under its new name.
      const char* name = m_pModel->udfs[u].name;
      if (name && *name) WriteAppSectProfileInt(kUdpSections[k], name, Yes(m_udp[k], u) ? 1 : 0);
    }
  }
}

// One run over the model.
struct CSpellCheckSelection::Run {
  CSpellCheckSelection& sel;
  const SpellProgressFields& dlg;
  SpellEngine& calls = CurrentSpellEngine();
  // Run is filled by position in CheckModel, so the order of the members up to this one is part of
  // that call.
  sModel* m;
  // Whether a text of the model changed: its diagrams show it again.
  bool changed = false;

  // Every path that stores a correction ends here. The flag is separate from the model's dirty
  // mark because it tells CheckModel whether this run has to repaint diagrams.
  void Changed() {
    dirty_mod(m);
    changed = true;
  }

  // Checks a text with its label: FALSE when the engine changed nothing,
  // else TRUE and the edit control's text (trailing blanks cut) in out.
  bool Check(pm::uiresources::StringId label, const std::string& labelText, const std::string& text,
             std::string& out) {
    // An empty StringId means that the label is not a resource text; labelText is shown instead,
    // as with the names of UDPs.
    SetText(dlg.label, label != pm::uiresources::StringId{} ? MsgText(label) : labelText);
    SetText(dlg.edit, text);
    const short r = calls.checkCtrlDlg(dlg.dialog, dlg.edit, 0);
    // Thrown before the edit control is read, so the text being checked when the engine stops is
    // not written back. The exception leaves all loops of Pass at once.
    if (r < 0) throw RunEnded{r};
    // Here changed is the engine's count for this check and hides the member of the same name.
    DWORD checked = 0, changed = 0, errors = 0;
    calls.getStatistics(&checked, &changed, &errors);
    if (changed == 0) return false;
    out = StripTrailingBlanks(GetText(dlg.edit));
    return true;
  }

  // A text of the model heap; an emptied text is kept.
  void Field(pm::uiresources::StringId label, char** field, const std::string& labelText = {}) {
    // Takes the address of the pointer, because a correction replaces the whole heap text. Null
    // and empty texts never reach the engine.
    if (!*field || !**field) return;
    std::string out;
    // The engine may report a change that leaves the same text after trailing blanks are cut; the
    // model is then not marked changed.
    if (!Check(label, labelText, *field, out) || out.empty() || out == *field) return;
    // Freeing the old text is possible here because out is a separate copy. Anyone who kept the
    // old pointer must fetch it again.
    farzfree(*field);
    *field = pm::procdata::DupText(out.c_str());
    Changed();
  }

  // A text held by an object of the role dictionary; an emptied text is
  // stored empty.
  void RoleText(pm::uiresources::StringId label, const std::string& text,
                const std::function<void(std::string)>& set) {
    if (text.empty()) return;
    std::string out;
    if (!Check(label, {}, text, out) || out == text) return;
    set(out);
    Changed();
  }

  // A name with its test; a name another object has is refused and the
  // stored one checked again.
  void Name(pm::uiresources::StringId label, const std::function<std::string()>& current,
            const std::function<bool(const std::string&)>& unique,
            const std::function<void(const std::string&)>& accept) {
    // Repeats only after a refused name. The round ends when the engine changes nothing, the text
    // comes back empty or equal to the stored name, a unique name is accepted, or the engine stops
    // the run by the exception.
    for (;;) {
      // Read anew in each round, so a refused correction is discarded and the edit control shows
      // the stored name again.
      const std::string name = current();
      if (name.empty()) return;
      std::string out;
      const bool changed = Check(label, {}, name, out);
      // Comes before the result is looked at, so the reset also happens when the name is refused
      // or unchanged.
      calls.resetLex();
      if (!changed || out.empty()) return;
      // Stops before the uniqueness test, so a name that ends up as it was is neither refused nor
      // marks the model changed.
      if (out == name) return;
      if (!unique(out)) {
        Show(kStrNameAlreadyDefined, MB_ICONEXCLAMATION);
        continue;
      }
      accept(out);
      Changed();
      return;
    }
  }

  void Kind(pm::uiresources::StringId label) { SetText(dlg.kind, MsgText(label)); }
  void Object(const std::string& name, bool udp = false) {
    SetText(dlg.name, name);
    SetText(dlg.property, udp ? "UDP: " : "Prop:");
  }

  // Replaces a heap name in place.
  static void Replace(char** field, const std::string& text) {
    farzfree(*field);
    *field = pm::procdata::DupText(text.c_str());
  }

  // Works for activities and arrows alike: values gives the object's value array and find the
  // place in it for a definition. The selection is indexed by the definition u, the array by v,
  // and the two need not be equal.
  void UdpValues(sIudf* (*values)(sModel*, int), int (*find)(sModel*, int, int), int object,
                 const std::string& select) {
    for (int u = 0; u < m->nudfs; ++u) {
      const sUdf& d = m->udfs[u];
      if ((d.type != XVUdpDataType::kText && d.type != XVUdpDataType::kParagraph) ||
          !Yes(select, u))
        continue;
      const int v = find(m, object, u);
      // Negative means that the object holds no value for this definition.
      if (v < 0) continue;
      SetText(dlg.property, "UDP: ");
      // The empty StringId makes Check show the definition's name as the label.
      Field({}, &values(m, object)[v].val.text, d.name ? d.name : "");
    }
  }

  void Pass(bool names);
};

// One walk serves both passes, and names selects which half of each section runs. Kind and Object
// are set in either case, so the dialog shows the progress even where nothing is selected.
void CSpellCheckSelection::Run::Pass(bool names) {
  using S = SpellSelect;
  // Model and diagram texts belong to the second pass as a whole. The model's name and the diagram
  // titles are treated as plain texts there, without a uniqueness test.
  if (!names) {
    const std::string& s = sel.Select(S::kModel);
    Kind(kStrModel2);
    // A model with a null or empty name is shown under its project name.
    Object(m->name && *m->name ? m->name : (m->project ? m->project : ""));
    char** fields[] = {&m->name,      &m->project, &m->purpose, &m->scope,
                       &m->viewpoint, &m->descr,   &m->author};
    for (int i = 0; i < 7; ++i)
      if (Yes(s, i)) Field(kModelLabels[i], fields[i]);
    const std::string& ds = sel.Select(S::kDiagram);
    Kind(kStrDiagram2);
    for (int d = 0; d < m->ndgrs; ++d) {
      sDiagr& g = m->dgrs[d];
      if (!DiagSlotInUse(g)) continue;
      Object(TakeHeap(mk_page_no(&g)) + ": " + TakeHeap(mk_dgr_name(&g)));
      // Positions 0 to 4 of the selection are texts of the diagram itself. Positions 5 to 7,
      // scenario, scale and text blocks, belong to its page and are skipped when it has none.
      char** texts[] = {&g.title, &g.text, &g.cnumber, &g.pageno, &g.usedat};
      for (int i = 0; i < 5; ++i)
        if (Yes(ds, i)) Field(kDiagramLabels[i], texts[i]);
      sPage* p = g.page;
      if (!p) continue;
      if (Yes(ds, 5)) Field(kStrScenario, &p->scenario);
      if (Yes(ds, 6) && p->ruler) {
        // The ruler keeps its label itself, so the text is fetched and set through its methods
        // instead of Field. An emptied label is ignored, as it is in Field.
        std::string scale;
        p->ruler->GetLabelStr(scale);
        std::string out;
        if (!scale.empty() && Check(kStrScale2, {}, scale, out) && !out.empty() && out != scale) {
          p->ruler->SetLabelStr(out);
          Changed();
        }
      }
      // A node tree or org chart page read from a file keeps its note
      // count without a note table.
      if (Yes(ds, 7) && p->notes) {
        for (int t = 0; t < p->noteslots; ++t) {
          sTxt& note = p->notes[t];
          if (!note.inuse || NoteShowsModelText(note.text)) continue;
          Field(kStrTextBlock, &note.text);
        }
      }
    }
  }

  const std::string& as = sel.Select(S::kActivity);
  Kind(kStrActivity2);
  for (int a = 0; a < m->nacts; ++a) {
    sActiv& act = m->acts[a];
    if (!act.inuse) continue;
    Object(WithoutReturns(act.name));
    if (names) {
      // Kinds 2 and 3 borrow the name of their arrow or entity, checked there.
      if (!Yes(as, 0) || act.kind == 2 || act.kind == 3) continue;
      Name(
          kStrName, [&] { return std::string(m->acts[a].name ? m->acts[a].name : ""); },
          [&](const std::string& n) { return act_name_unique(m, a, n.c_str()) != 0; },
          [&](const std::string& n) {
            char* name = pm::procdata::DupText(n.c_str());
            // When the host answers false the new heap text is still owned here: it is freed, and
            // the name is replaced directly in the record. On true it must not be freed.
            if (!pm::shell::CurrentActivityNameHost().setActivityName(m, a, name)) {
              farzfree(name);
              Replace(&m->acts[a].name, n);
            }
          });
      continue;
    }
    // Ordered as positions 1 to 3 of the activity string; position 0 is the name from the first
    // pass.
    char** own[] = {&act.defn, &act.source, &act.author};
    for (int i = 0; i < 3; ++i)
      if (Yes(as, i + 1)) Field(kActivityLabels[i + 1], own[i]);
    if (sNotes* n = act.notes) {
      // The notes follow at positions 4 to 8. For an arrow the same five stand at 3 to 7, because
      // an arrow has no source text.
      char** notes[] = {&n->objects, &n->facts, &n->descr, &n->constraints, &n->note};
      for (int i = 0; i < 5; ++i)
        if (Yes(as, i + 4)) Field(kActivityLabels[i + 4], notes[i]);
    }
    UdpValues([](sModel* mm, int o) { return mm->acts[o].udis; }, &find_audf, a,
              sel.UdpSelect(SpellUdpSelect::kActivity));
  }

  const std::string& rs = sel.Select(S::kArrow);
  Kind(kStrArrow2);
  for (int i = 0; i < m->nicoms; ++i) {
    sIcom& ic = m->icoms[i];
    if (!ic.inuse) continue;
    Object(ic.name ? ic.name : "");
    if (names) {
      if (!Yes(rs, 0)) continue;
      Name(
          kStrName, [&] { return std::string(m->icoms[i].name ? m->icoms[i].name : ""); },
          [&](const std::string& n) { return icom_name_unique(m, i, n.c_str()) != 0; },
          [&](const std::string& n) { Replace(&m->icoms[i].name, n); });
      continue;
    }
    // Positions 1 and 2 of the arrow string.
    char** own[] = {&ic.defn, &ic.author};
    for (int k = 0; k < 2; ++k)
      if (Yes(rs, k + 1)) Field(kArrowLabels[k + 1], own[k]);
    if (sNotes* n = ic.notes) {
      char** notes[] = {&n->objects, &n->facts, &n->descr, &n->constraints, &n->note};
      for (int k = 0; k < 5; ++k)
        if (Yes(rs, k + 3)) Field(kArrowLabels[k + 3], notes[k]);
    }
    UdpValues([](sModel* mm, int o) { return mm->icoms[o].udis; }, &find_iudf, i,
              sel.UdpSelect(SpellUdpSelect::kArrow));
  }

  const std::string& es = sel.Select(S::kEntity);
  Kind(kStrEntity2);
  for (int e = 0; e < m->nents; ++e) {
    sEnt& ent = m->ents[e];
    if (!(ent.eflags & kEntityInUse)) continue;
    Object(ent.name ? ent.name : "");
    if (names && Yes(es, 0)) {
      Name(
          kStrName, [&] { return std::string(m->ents[e].name ? m->ents[e].name : ""); },
          [&](const std::string& n) { return ent_name_unique(m, e, n.c_str()) != 0; },
          [&](const std::string& n) { Replace(&m->ents[e].name, n); });
    } else if (!names && Yes(es, 1)) {
      Field(kStrDefinition2, &ent.defn);
    }
  }

  const std::string& eas = sel.Select(S::kAttribute);
  Kind(kStrAttribute);
  for (int t = 0; t < m->natts; ++t) {
    sEA& att = m->atts[t];
    if (!(att.eflags & kEntityInUse)) continue;
    Object(att.name && *att.name ? att.name : (att.parentname ? att.parentname : ""));
    if (names && Yes(eas, 0)) {
      // Both parts of an attribute's name are handled the same way, so the member to read is
      // passed as a pointer to member. The record is looked up again on each call.
      auto text = [&](char* sEA::*f) {
        const char* s = m->atts[t].*f;
        return std::string(s ? s : "");
      };
      Name(
          kStrName, [&] { return text(&sEA::name); },
          [&](const std::string& n) {
            return ea_name_unique(m, t, m->atts[t].parentname, n.c_str()) != 0;
          },
          [&](const std::string& n) { Replace(&m->atts[t].name, n); });
      // Uniqueness is judged on qualifier and name together. The first correction is already
      // stored at this point: if "Nmae" became "Name", the qualifier "Custmer" corrected to
      // "Customer" is tested as Customer with Name.
      Name(
          kStrName, [&] { return text(&sEA::parentname); },
          [&](const std::string& n) {
            return ea_name_unique(m, t, n.c_str(), m->atts[t].name) != 0;
          },
          [&](const std::string& n) { Replace(&m->atts[t].parentname, n); });
    } else if (!names && Yes(eas, 1)) {
      Field(kStrDefinition2, &att.defn);
    }
  }

  const std::string& cs = sel.Select(S::kCostCentre);
  Kind(kStrCostCenter);
  for (int c = 0; c < m->ncostctrs; ++c) {
    sCcent& cc = m->costctrs[c];
    if (!cc.inuse) continue;
    Object(cc.name ? cc.name : "");
    if (names && Yes(cs, 0)) {
      CsCcentIndex& index = *sel.m_pIndex;
      Name(
          kStrName, [&] { return std::string(m->costctrs[c].name ? m->costctrs[c].name : ""); },
          [&](const std::string& n) {
            LONG at = 0;
            const LONG found = index.FindID(n.c_str(), at);
            // No cost centre in the index has this name.
            if (found < 0) return true;
            if (found != c) return false;
            // Found under this one: a twin beside it under another refuses.
            std::string scratch;
            // If this cost centre was found at location 5, locations 4 and 6 are compared too. At
            // location 0 the lower neighbour is -1, so the test relies on a negative id for places
            // off either end.
            for (LONG near : {at - 1, at + 1}) {
              const LONG id = index.GetIdFromLoc(near);
              if (id >= 0 && id != c && n == index.KeyText(id, scratch)) return false;
            }
            return true;
          },
          [&](const std::string& n) {
            // The old entry is searched by id, location after location, and removed while the
            // record still has its old name. A negative id ends the search.
            for (LONG at = 0;; ++at) {
              const LONG id = index.GetIdFromLoc(at);
              if (id < 0) break;
              if (id == c) {
                index.DeleteID(at);
                break;
              }
            }
            Replace(&m->costctrs[c].name, n);
            LONG at = 0;
            // Here the result is not needed: the call supplies the location at which AddIdx enters
            // the new name. It has to follow the removal, which may shift the locations.
            index.FindID(n.c_str(), at);
            index.AddIdx(at, c);
          });
    } else if (!names && Yes(cs, 1)) {
      Field(kStrDefinition2, &cc.defn);
    }
  }

  const std::string& us = sel.Select(S::kUdp);
  Kind(kStrUDP2);
  for (int u = 0; u < m->nudfs; ++u) {
    sUdf& d = m->udfs[u];
    if (d.type == XVUdpDataType::kNone) continue;
    SetText(dlg.name, d.name ? d.name : "");
    SetText(dlg.property, "UDP: ");
    if (names && Yes(us, 0)) {
      Name(
          kStrName, [&] { return std::string(m->udfs[u].name ? m->udfs[u].name : ""); },
          [&](const std::string& n) { return udf_name_unique(m, u, n.c_str()) != 0; },
          [&](const std::string& n) { Replace(&m->udfs[u].name, n); });
    } else if (!names && Yes(us, 1) && d.type == XVUdpDataType::kTextList && d.list) {
      auto** values = static_cast<char**>(d.list->vals);
      // Each list value is a heap text of its own and is corrected in place. The array may be null
      // although the list exists.
      for (int v = 0; values && v < d.list->n; ++v) Field(kStrListValue, &values[v]);
    }
  }

  CRDRoleDictionary* rd = m->role_dict;
  // Handles the three lists of the role dictionary, which share the calls for names and
  // descriptions. A null list, as when the model has no role dictionary, sets the kind label and
  // nothing more.
  auto roleKind = [&](pm::uiresources::StringId label, SpellSelect which, auto* list) {
    const std::string& s = sel.Select(which);
    Kind(label);
    if (!list || !list->HasStorage()) return;
    for (long id = 0; id < list->GetCount(); ++id) {
      if (!list->IsValidIndex(id)) continue;
      auto* item = list->GetItemAt(id);
      std::string name;
      item->GetName(name);
      Object(name);
      if (names && Yes(s, 0)) {
        Name(
            kStrName,
            [&] {
              std::string n;
              // The item is fetched by its id again in each callback, so a refused name is read
              // back from the list.
              list->GetItemAt(id)->GetName(n);
              return n;
            },
            [&](const std::string& n) {
              // The lists have different search methods, so the choice must be made at compile
              // time; the branch that is not taken is not instantiated for that list type.
              if constexpr (std::is_same_v<std::remove_pointer_t<decltype(list)>,
                                           CRDResourceList>) {
                const long found = list->FindResourceA(n.c_str());
                return found < 0 || found == id;
              } else {
                long found = -1;
                // The name may be found under the item's own id, which is no conflict; found tells
                // the two cases apart.
                return !list->IsNameInList(n, found) || found == id;
              }
            },
            [&](const std::string& n) { list->GetItemAt(id)->SetName(n); });
      } else if (!names && Yes(s, 1)) {
        std::string text;
        item->GetDescription(text);
        RoleText(kStrDefinition2, text,
                 [&](std::string t) { list->GetItemAt(id)->SetDescription(t); });
      }
    }
  };
  roleKind(kStrRoleGroup2, S::kRoleType, rd ? rd->GetRoleTypeList() : nullptr);
  roleKind(kStrRole, S::kRole, rd ? rd->GetRoleList() : nullptr);
  roleKind(kStrResource, S::kResource, rd ? rd->GetResourceList() : nullptr);
}

namespace {
// The model's open diagrams paint again: the names and texts a run changed
// show at once, also after a cancel that kept the changes made before it.
void RedrawDiagrams(sModel* m) {
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || !d.hwnd) continue;
    InvalidateRect(d.hwnd, nullptr, TRUE);
    // Paints at once instead of waiting for the message queue, so the corrected texts are visible
    // before CheckModel shows its closing message.
    UpdateWindow(d.hwnd);
  }
}
}  // namespace

BOOL CSpellCheckSelection::CheckModel(const SpellProgressFields& dialog) {
  // Without a model there is also no cost centre index, so this test has to come before Pass.
  if (!m_pModel) return TRUE;
  Run run{*this, dialog, CurrentSpellEngine(), m_pModel};
  run.calls.resetLex();
  try {
    // Names go first. If the engine ends the run in this pass, the second one is skipped and no
    // definition or note has been checked.
    run.Pass(true);
    run.Pass(false);
  } catch (const RunEnded& end) {
    // Corrections stored before the stop are not undone, so the diagrams need the repaint here as
    // well.
    if (run.changed) RedrawDiagrams(m_pModel);
    switch (end.result) {
      case SSCE_STATUS_BUSY:
        Show(kStrSpellCheckerUseAnother, MB_ICONEXCLAMATION);
        break;
      // Ending the check by choice needs no message, but the caller still gets FALSE.
      case SSCE_STATUS_CANCELLED:
        break;
      case SSCE_STATUS_OUT_OF_MEMORY:
        Show(kStrOutOfMemory, MB_ICONEXCLAMATION);
        break;
      case SSCE_STATUS_TOO_MANY_SESSIONS:
        Show(kStrThereTooManySpell, MB_ICONEXCLAMATION);
        break;
      default:
        Show(kStrUnknownSpellCheckerError, MB_ICONEXCLAMATION);
        break;
    }
    // Both ways out reset the lexicon after the message, in the same way as it was reset at the
    // start of the run.
    run.calls.resetLex();
    return FALSE;
  }
  if (run.changed) RedrawDiagrams(m_pModel);
  Show(kStrSpellingCheckComplete, MB_ICONINFORMATION);
  run.calls.resetLex();
  return TRUE;
}

namespace {
// In the Bokm\xE5l entry the escape is one single byte and ends before the l, which is no
// hexadecimal digit. A letter from a to f in that place would be read as part of the escape.
const std::vector<SpellLanguage> kLanguages = {
    {"am", "American English"},
    {"br", "British English"},
    {"sc", "Catalan"},
    {"cz", "Czech"},
    {"da", "Danish"},
    {"du", "Dutch"},
    {"fi", "Finnish"},
    {"fr", "French"},
    {"ge", "German"},
    {"hu", "Hungarian"},
    {"it", "Italian"},
    {"nb", "Norwegian Bokm\xE5l"},
    {"no", "Norwegian Nynorsk"},
    {"pl", "Polish"},
    {"pb", "Brazilian Portuguese"},
    {"po", "Iberian Portuguese"},
    {"ru", "Russian"},
    {"sp", "Spanish"},
    {"sw", "Swedish"},
};
}  // namespace

const std::vector<SpellLanguage>& SpellLanguages() { return kLanguages; }

// The comparison is case sensitive: "am" is found, "AM" is not.
const char* SpellLanguageName(const std::string& code) {
  for (const SpellLanguage& l : kLanguages)
    if (code == l.code) return l.name;
  return nullptr;
}

// Only the first two characters of the code are used, so "am" gives "Ssceam.tlx,ssceam2.clx" and a
// longer code cannot overrun the buffer.
std::string SpellLexFilesOf(const std::string& code) {
  char text[64];
  std::snprintf(text, sizeof text, "Ssce%.2s.tlx,ssce%.2s2.clx", code.c_str(), code.c_str());
  return text;
}

std::vector<std::string> SpellLanguagesInFolder(const std::string& folder) {
  std::vector<std::string> names;
  if (folder.empty()) return names;
  WIN32_FIND_DATA found{};
  // No match and a folder that cannot be searched end the same way, with an empty list. The early
  // return is needed because there is no handle to close.
  HANDLE search = FindFirstFile((folder + "/*.clx").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string file = found.cFileName;
    // The code stands at positions 5 and 6; a shorter name has none.
    if (file.size() < 6) continue;
    // For "ssceam2.clx" the two characters at offset 4 are "am", which gives American English. Two
    // files with the same code list their language twice.
    if (const char* name = SpellLanguageName(file.substr(4, 2))) names.push_back(name);
  } while (FindNextFile(search, &found));
  FindClose(search);
  return names;
}

// Turns the null of an unknown code into an empty text, because a std::string must not be built
// from a null pointer.
std::string SpellLanguageOfLexFiles(const std::string& files) {
  const char* name = SpellLanguageName(pm::procdata::SpellCodeOfLexFiles(files));
  return name ? name : "";
}
