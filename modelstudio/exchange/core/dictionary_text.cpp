/*
 * Exports the activities (kind 0) or the arrows (any other kind) of a model as tab-separated
 * lines, and imports such lines again. Export collects the records in use, sorts them by name and
 * writes a heading line followed by one line per object. Import skips the first line, finds each
 * object by name or creates it, and lets Apply fill in its texts. Both sides share ShownAuthor and
 * ShownStatus: export writes the values shown, and import leaves an object alone where the field
 * equals them.
 */
#include "modelstudio/exchange/core/dictionary_text.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/basicutil/status_strings.h"
#include "base/basicutil/string_functions.h"
#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "modelstudio/exchange/core/abc_files.h"
#include "modelstudio/exchange/core/delimited_text.h"
#include "platform/core/services.h"
#include "platform/core/warning_box.h"
#include "procdata/core/activity_index.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/core/status_texts.h"
#include "uiresources/string_ids.h"

namespace pm::exchange {
namespace {

// The title string of a command's file dialog: the string of the number of
// its help context (none when the table has no such string).
pm::uiresources::StringId TitleOf(pm::platform::HelpId helpContext) {
  return pm::uiresources::StringIdOfNumber(pm::platform::NumberOf(helpContext));
}

// Has to keep its %s, because the export replaces the place that find returns without testing it.
constexpr const char* kHeaderWriteFailed =
    "Error writing header information to\n%s.\n\nExport aborted.";

struct Entry {
  std::string name;
  int id;
};

// The old text is freed before the new one is copied, so text must not point into field.
void Replace(char*& field, const char* text) {
  farzfree(field);
  field = pm::procdata::DupText(text);
}

// The texts of one object, in file order after the name.
struct Texts {
  // Addresses of the record's own fields, which lets one Apply serve activities and arrows. They
  // hold only as long as the record table does not move.
  char** defn;
  sNotes** notes;
  char** status;
  char** author;
  char** source;  // null for arrows
};

// The author and status an object shows, as the dictionary grid shows
// them: its own, else the model's; a status of neither is the first one of
// the status list.
std::string ShownAuthor(const sModel* m, const char* own) {
  // An empty own author counts as none, just like a null one.
  if (own && *own) return own;
  return m->author ? m->author : "";
}
std::string ShownStatus(const sModel* m, char* own) {
  const char* status = get_shown_status_str(m, own);
  if (status && *status) return status;
  return LoadMsgStr(pm::uiresources::kStrWORKING);
}

// A field equal to what the object shows is left as it is, so that an
// object that follows its model's author or status goes on following it.
void Apply(const sModel* m, Texts t, char* fields[6]) {
  // Empty columns are passed over here and below, so an import can set or replace a text but not
  // clear one.
  if (fields[1] && *fields[1]) Replace(*t.defn, fields[1]);
  if (fields[2] && *fields[2]) {
    // The notes record is made only when there is a note to store, and the note is dropped if none
    // could be made.
    if (!*t.notes) *t.notes = new_notes();
    if (*t.notes) Replace((*t.notes)->note, fields[2]);
  }
  if (fields[3] && *fields[3] && ShownStatus(m, *t.status) != fields[3]) {
    free_status(*t.status);
    *t.status = qn_resolve_status(pm::procdata::DupText(fields[3]));
  }
  if (fields[4] && *fields[4] && ShownAuthor(m, *t.author) != fields[4])
    Replace(*t.author, fields[4]);
  // Arrows have no source, so a sixth column in their file is ignored.
  if (t.source && fields[5] && *fields[5]) Replace(*t.source, fields[5]);
}

}  // namespace

// The tab goes out even for a null field, so the columns after it keep their places.
void append_field(std::string& text, const char* field) {
  text += '\t';
  // Tab-delimited without a qualifier: CRs dropped, line feeds and tabs blank.
  DelimitedFormat format;
  format.fieldDelimiter = "\t";
  format.textQualifier.clear();
  if (field) text += FieldText(field, false, format);
}

// Answers 1 once the file is written, and 0 without a model, on a cancelled dialog or after a
// failure message.
int export_dictionary_text(HWND parent, int kind, pm::platform::HelpId title) {
  sModel* m = gp_cm;
  if (!m) return 0;
  std::vector<Entry> entries;
  if (kind == 0) {
    for (int a = 0; m->acts && a < m->actslots; ++a) {
      const sActiv& r = m->acts[a];
      if (!r.inuse || r.kind != 0) continue;
      // An unnamed object is listed under a title made from its slot number, and it is sorted by
      // that title too.
      entries.push_back(
          {r.name && *r.name ? r.name : LoadMsgStr1d(pm::uiresources::kStrUntitledObject, a), a});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
      return skipwhitecmpi(x.name.c_str(), y.name.c_str()) < 0;
    });
  } else {
    for (int i = 0; m->icoms && i < m->icomslots; ++i) {
      const sIcom& r = m->icoms[i];
      if (!r.inuse) continue;
      entries.push_back(
          {r.name && *r.name ? r.name : LoadMsgStr1d(pm::uiresources::kStrUntitledArrow, i), i});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
      return bstrcmpi(x.name.c_str(), y.name.c_str()) < 0;
    });
  }
  const std::string path =
      CurrentAbcHost().saveFile(parent, m, TitleOf(title), pm::uiresources::kStrAllFiles);
  if (path.empty()) return 0;
  std::vector<std::string> parts;
  parts.push_back(LoadMsgStr(kind == 0 ? pm::uiresources::kStrNameDefinitionNoteStatusAuthorSource
                                       : pm::uiresources::kStrNameDefinitionNoteStatusAuthor));
  for (const Entry& e : entries) {
    std::string line;
    append_field(line, e.name.c_str());
    // append_field puts its tab in front, which the first column must not have: tab and Pump
    // become Pump, and the definition then follows after a tab.
    line.erase(0, 1);
    const char* defn;
    const sNotes* notes;
    std::string status;
    std::string author;
    if (kind == 0) {
      const sActiv& a = m->acts[e.id];
      defn = a.defn, notes = a.notes;
      // The shown values, not the stored ones: an object without an author of its own is written
      // with its model's.
      status = ShownStatus(m, a.status), author = ShownAuthor(m, a.author);
    } else {
      const sIcom& c = m->icoms[e.id];
      defn = c.defn, notes = c.notes;
      status = ShownStatus(m, c.status), author = ShownAuthor(m, c.author);
    }
    append_field(line, defn);
    append_field(line, notes ? notes->note : nullptr);
    append_field(line, status.c_str());
    append_field(line, author.c_str());
    if (kind == 0) append_field(line, m->acts[e.id].source);
    line += "\r\n";
    parts.push_back(std::move(line));
  }
  // The outcome picks the message: 0 is success, 1 a file that could not be opened, 2 a failure on
  // the heading part, and other values a failure later on.
  switch (detail::WriteTextParts(path, parts, 1, nullptr)) {
    case 0:
      return 1;
    case 1:
      pm::platform::WarningBox(LoadMsgStr1(pm::uiresources::kStrUnableOpen, path.c_str()));
      return 0;
    case 2: {
      std::string text = kHeaderWriteFailed;
      text.replace(text.find("%s"), 2, path);
      pm::platform::WarningBox(text);
      return 0;
    }
    default:
      pm::platform::WarningBox(
          LoadMsgStr1(pm::uiresources::kStrUnableWriteExportAborted, path.c_str()));
      return 0;
  }
}

void import_dictionary_text(HWND parent, int kind, pm::platform::HelpId title) {
  const std::string path = CurrentAbcHost().openFile(parent, TitleOf(title));
  if (path.empty()) return;
  std::vector<std::string> lines;
  if (!detail::ReadTextLines(path.c_str(), lines)) {
    pm::platform::WarningBox(LoadMsgStr1(pm::uiresources::kStrOpenFile, path.c_str()));
    return;
  }
  // The current window's model comes first, then gp_cm; the export reads gp_cm alone.
  sModel* m = g_cww && g_cww->model ? g_cww->model : gp_cm;
  if (!m) return;
  // Marked before the lines are read, so the model counts as changed even if no line applies.
  dirty_mod(m);
  std::unique_ptr<CsBaseIndex> index;
  if (kind == 0)
    index = std::make_unique<CsActivIndex>(m);
  else
    index = std::make_unique<CsIcomIndex>(m);
  for (std::size_t l = 1; l < lines.size(); ++l) {
    // split_fields gets a writable, terminated copy, which lives until the line has been applied.
    std::vector<char> buffer(lines[l].begin(), lines[l].end());
    buffer.push_back('\0');
    char* f[6] = {};
    // A line without a name cannot be matched to an object and is skipped.
    if (split_fields(1, buffer.data(), f) < 1 || !f[0] || !*f[0]) continue;
    LONG position = 0;
    // On a miss, position tells AddIdx where the new name belongs, so nothing may be added to the
    // index between the two calls.
    LONG id = index->FindID(f[0], position);
    if (id < 0) {
      id = kind == 0 ? new_activ(m) : new_icom(m);
      // Ends the import when no record can be made; the lines before it stay applied.
      if (id < 0) break;
      if (kind == 0)
        m->acts[id].name = pm::procdata::DupText(f[0]);
      else
        m->icoms[id].name = pm::procdata::DupText(f[0]);
      // Keeps the index current for the following lines: if Pump comes twice in the file, the
      // second line finds the activity made by the first, and its non-empty fields win.
      index->AddIdx(position, id);
    }
    if (kind == 0) {
      // Fetched afresh for each line, since creating an object may have moved the table.
      sActiv& a = m->acts[id];
      Apply(m, {&a.defn, &a.notes, &a.status, &a.author, &a.source}, f);
    } else {
      sIcom& c = m->icoms[id];
      Apply(m, {&c.defn, &c.notes, &c.status, &c.author, nullptr}, f);
    }
  }
}

}  // namespace pm::exchange
