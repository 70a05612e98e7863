#pragma once
// Models for the UDP tests: definitions of every type with keywords and
// member lists, made through the library's heap so that free_model releases
// them, and an activity and an arrow to hold values.
#include <initializer_list>
#include <string>
#include <vector>

#include "modelstudio/propframework/core/tests/propframework_fixture.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"

namespace pm::test {

class GridcellsTest : public PropFrameworkTest {
 protected:
  GridcellsTest() {
    m = NewModel();
    // Start from an empty definition table (a new model's slots are free).
    for (int i = 0; i < m->udfslots; ++i) EXPECT_EQ(m->udfs[i].type, 0);
    m->udfs = static_cast<sUdf*>(farzfree(m->udfs));
    m->udfslots = m->nudfs = 0;
    act = Activity(m, "Drill");
    arrow = Icom(m, "Parts");
  }

  // Appends a definition slot (type 0: a free slot); answers its index.
  int Def(BYTE type, const char* name = "U", std::initializer_list<int> keywords = {},
          BYTE fmt = 0) {
    m->udfs = static_cast<sUdf*>(farzrecalloc(m->udfs, m->udfslots, m->udfslots + 1, sizeof(sUdf)));
    const int d = m->udfslots++;
    m->nudfs = m->udfslots;
    sUdf& u = m->udfs[d];
    u.type = type;
    u.fmt = fmt;
    if (type == 0) return d;
    u.name = pm::procdata::DupText(name);
    u.catbits = new RWBitVec(static_cast<std::size_t>(m->udpcatslots));
    for (int k : keywords) u.catbits->setBit(static_cast<std::size_t>(k));
    return d;
  }

  // A text (or command) list definition with members in definition order.
  int TextList(std::initializer_list<const char*> members, bool multiple = false,
               const char* name = "Colours", BYTE type = XVUdpDataType::kTextList) {
    const int d = Def(type, name, {}, multiple ? 0x80 : 0);
    sUdfList* l = NewList(d, members.size(), sizeof(char*));
    int i = 0;
    for (const char* t : members) static_cast<char**>(l->vals)[i++] = pm::procdata::DupText(t);
    l->nstr = l->n;
    return d;
  }

  template <class T>
  int ValueList(BYTE type, std::initializer_list<T> members, bool multiple = false,
                const char* name = "Values", BYTE fmt = 0) {
    const int d = Def(type, name, {}, static_cast<BYTE>((multiple ? 0x80 : 0) | fmt));
    sUdfList* l = NewList(d, members.size(), sizeof(T));
    int i = 0;
    for (const T& v : members) static_cast<T*>(l->vals)[i++] = v;
    return d;
  }

  // The category selection of activities (slot 0) or arrows (slot 1).
  void SelectKeywords(int slot, int mode, const std::vector<int>& keywords) {
    m->magic = static_cast<BYTE>((m->magic & ~(3 << (2 * slot))) | (mode << (2 * slot)));
    RWBitVec& bits = *m->catsets[slot];
    for (std::size_t i = 0; i < bits.length(); ++i) bits.clearBit(i);
    for (int k : keywords) bits.setBit(static_cast<std::size_t>(k));
  }

  sModel* m = nullptr;
  int act = -1;
  int arrow = -1;

 private:
  sUdfList* NewList(int d, std::size_t n, std::size_t width) {
    auto* l = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
    l->n = static_cast<int>(n);
    l->vals = n ? farzcalloc(static_cast<DWORD>(n), static_cast<DWORD>(width)) : nullptr;
    m->udfs[d].list = l;
    return l;
  }
};

}  // namespace pm::test
