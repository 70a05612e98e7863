/*
 * Compares diagrams by kind, class, name or number for a sort over indexes into g_dgrs. A
 * comparison looks up both entries through Entry, which does not check the range, so g_dgrs must
 * be set and the indexes valid before sorting. The number comparison builds temporary texts on the
 * library heap and frees them before it returns.
 */
#include "modelstudio/drawing/core/diagram_sort_keys.h"

#include "base/basicutil/string_functions.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/text_output.h"

namespace {

const sDiagr& Entry(const void* p) { return g_dgrs[*static_cast<const int*>(p)]; }

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

const char* DisplayName(const sDiagr& d, const sModel* m) {
  const bool own = d.title && (d.kind == kDiagNodeTree || (d.sub && (d.kind == 0 || d.kind == 1)));
  if (own) return d.title;
  // An activity without a name, or an index outside the table, falls through to the diagram's
  // title, which can be null.
  if (m && m->acts && d.actid >= 0 && d.actid < m->actslots && m->acts[d.actid].name)
    return m->acts[d.actid].name;
  return d.title;
}

// The number text of an IDEF3 diagram with its parents' numbers in front;
// a copy of the entry's own for other classes. A damaged parent chain
// stops after as many steps as the model has diagrams.
char* NumberText(int index) {
  const sDiagr& d = g_dgrs[index];
  char* text = AppendStr(nullptr, d.dgrno);
  if (d.meth != kMethIdef3) return text;
  const int limit = d.model ? d.model->dgrslots : 0;
  int at = index;
  for (int steps = 0; steps < limit; ++steps) {
    const sDiagr& current = g_dgrs[at];
    if (current.meth != kMethIdef3 || current.parent == -1 || current.parent == at) break;
    at = current.parent;
    // The dot goes in first and the parent's number before it: number 2 under parent 1 becomes
    // ".2", then "1.2".
    text = prefix_str(text, ".");
    text = prefix_str(text, g_dgrs[at].dgrno ? g_dgrs[at].dgrno : "");
  }
  return text;
}

bool IsF(char c) { return c == 'F' || c == 'f'; }

}  // namespace

char* prefix_str(char* text, const char* prefix) {
  // Copies on the library heap, which the callers free.
  char* out = AppendStr(nullptr, prefix);
  if (text) out = AppendStr(out, text);
  // The old text is gone after this, so a caller must go on with the result.
  farzfree(text);
  return out;
}

int cmp_dgr_kind(const void* a, const void* b) { return Entry(a).kind - Entry(b).kind; }

int cmp_dgr_class(const void* a, const void* b) {
  return static_cast<int>(Entry(a).meth) - static_cast<int>(Entry(b).meth);
}

int cmp_dgr_feo_flag(const void* a, const void* b) {
  auto feo = [](const sDiagr& d) { return d.meth == kMethIdef3 ? 0 : (d.sub ? 1 : 0); };
  return feo(Entry(a)) - feo(Entry(b));
}

int cmp_dgr_name(const void* a, const void* b) { return bstrcmpi(Entry(a).title, Entry(b).title); }

int cmp_dgr_display_name(const void* a, const void* b) {
  const sModel* m = Entry(a).model;
  return bstrcmpi(DisplayName(Entry(a), m), DisplayName(Entry(b), m));
}

int cmp_dgr_number(const void* a, const void* b) {
  char* first = NumberText(*static_cast<const int*>(a));
  char* second = NumberText(*static_cast<const int*>(b));
  int result = 0;
  if (first && second) {
    int i = 0;
    while (first[i] && first[i] == second[i]) ++i;
    // At the first difference an F sorts before a dot: "A1F1" comes before "A1.1".
    if (first[i] == '.' && IsF(second[i]))
      result = 1;
    else if (second[i] == '.' && IsF(first[i]))
      result = -1;
    if (result == 0 && first[0] && first[1] == '.' && second[0] && second[1] == '.') {
      auto dotAt3 = [](const char* s) { return s[2] && s[3] == '.'; };
      // A one-character second part followed by a dot sorts later, so "A.12" comes before "A.1.2".
      if (dotAt3(first) != dotAt3(second)) result = dotAt3(first) ? 1 : -1;
    }
  }
  // Reached only when the special cases above decide nothing.
  if (result == 0) result = Sign(ANCompareStrings(first, second));
  farzfree(first);
  farzfree(second);
  return result;
}
