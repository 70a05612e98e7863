#include "modelstudio/drawing/core/display_numbers.h"

#include <cstring>
#include <string>

#include "procdata/core/heap.h"
#include "procdata/core/number_texts.h"

namespace {

char* HeapText(const std::string& s) {
  auto* t = static_cast<char*>(farzmalloc(static_cast<DWORD>(s.size() + 1)));
  if (t) std::memcpy(t, s.c_str(), s.size() + 1);
  return t;
}

// A copy of an own number; null for an empty one.
char* OwnNumber(const char* text) { return text && *text ? HeapText(text) : nullptr; }

int IndexOf(const sModel* m, const sDiagr* d) {
  if (!m || !m->dgrs || d < m->dgrs || d >= m->dgrs + m->dgrslots) return -1;
  return static_cast<int>(d - m->dgrs);
}

char* ModelActNo(const sModel* m, int kind, const char* number) {
  return mk_actno(0, kind, m->diaprefixflg, m->dianumconv + 1, 1, m->actprefix, number);
}

}  // namespace

char* mk_idef3_actno(sModel* model, long box, long dgrid) {
  if (!model || !model->dgrs || dgrid < 0 || dgrid >= model->dgrslots) return nullptr;
  const sPage* page = model->dgrs[dgrid].page;
  if (!page || !page->dabs || box < 0 || box >= page->dabslots) return nullptr;
  const std::string n = std::to_string(page->dabs[box].boxnum);
  if (model->dianumconv == 0) return HeapText(n);
  char* d = mk_idef3_diagrno(model, static_cast<int>(dgrid));
  const std::string out = std::string(d ? d : "") + "." + n;
  farzfree(d);
  return HeapText(out);
}

char* mk_page_no(sDiagr* d) {
  if (!d) return nullptr;
  sModel* m = d->model;
  if (d->kind == kDiagNodeTree && d->meth == kMethOrgChart) return OwnNumber(d->dgrno);
  if (d->kind != kDiagNodeTree && d->sub != 0 && d->dgrno && *d->dgrno) return OwnNumber(d->dgrno);
  if (!m) return nullptr;
  if (d->kind == kDiagNodeTree) {
    const int found = pm::procdata::DgrOfActid(m, d->actid);
    // A tree whose root has no decomposition has no diagram to take the
    // number from: it shows its own number text.
    if (found < 0 || found >= m->dgrslots) return OwnNumber(d->dgrno);
    // A flow's number is whole already: shown as the flow shows it.
    if (m->dgrs[found].meth == kMethIdef3)
      return m->dgrs[found].dgrno && *m->dgrs[found].dgrno ? OwnNumber(m->dgrs[found].dgrno)
                                                           : mk_idef3_diagrno(m, found);
    return ModelActNo(m, m->dgrs[found].kind, m->dgrs[found].dgrno);
  }
  if (d->meth == kMethIdef3 || d->meth == kMethSwimLane) {
    const int index = IndexOf(m, d);
    return index < 0 ? nullptr : mk_idef3_diagrno(m, index);
  }
  return ModelActNo(m, d->kind, d->dgrno);
}
