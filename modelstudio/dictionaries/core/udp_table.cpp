/*
 * Edits a model's UDP definition table, its keyword slots and the member tables of list
 * definitions. Definitions are referred to by index, so insert_udf and swap_udfs change the table
 * and then renumber the references through ForEachUdfReference. Member values sit in an untyped
 * array whose element type follows from the definition's type; ValueAt, StoreValue and ValueWidth
 * must agree on it. Members stay in the order they were added, and SortedUdfMembers derives the
 * value order when asked.
 */
#include "modelstudio/dictionaries/core/udp_table.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/basicutil/string_functions.h"
#include "platform/core/services.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/page_ruler.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

using pm::procdata::IsListType;

// Longer member texts are cut to this many characters before they are parsed.
constexpr std::size_t kMemberTextLimit = 279;

bool ValidType(int type) { return type >= 1 && type <= 13; }
// Type 10 is left out although it stores texts just as type 8 does, so it can never carry the
// multiple-selection bit.
bool MultiselType(int type) {
  return type == 8 || type == 9 || type == 11 || type == 12 || type == 13;
}

// Calls f on every definition index held by the model: the value records of
// in-use activities and arrows, and the ruler and lane UDP of every in-use
// swim-lane diagram's page (with the lanes' own records, which carry the
// page's lane UDP). -1 is never handed over.
template <typename F>
void ForEachUdfReference(sModel* m, F f) {
  // Records are visited by reference, so f can renumber them in place.
  auto records = [&](sIudf* udis, int n) {
    for (int i = 0; udis && i < n; ++i)
      if (udis[i].udf != -1) f(udis[i].udf);
  };
  for (int i = 0; m->acts && i < m->actslots; ++i)
    if (SlotInUse(m->acts[i])) records(m->acts[i].udis, m->acts[i].nudis);
  for (int i = 0; m->icoms && i < m->icomslots; ++i)
    if (SlotInUse(m->icoms[i])) records(m->icoms[i].udis, m->icoms[i].nudis);
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
    sDiagr& dg = m->dgrs[d];
    if (!DiagSlotInUse(dg) || dg.kind != kDiagDecomposition || dg.meth != kMethSwimLane || !dg.page)
      continue;
    sPage* p = dg.page;
    if (p->ruler) {
      int id = p->ruler->GetUdpId();
      // The ruler hands out its index by value, so f works on a local that has to be written back.
      if (id != -1) {
        f(id);
        p->ruler->SetUdpId(id);
      }
    }
    if (p->lanes_by_udf == 1 && p->lane_udf != -1) {
      f(p->lane_udf);
      for (int n = 0; p->nets && n < p->netslots; ++n)
        if (p->nets[n].lane_udi && p->nets[n].lane_udi->udf != -1) f(p->nets[n].lane_udi->udf);
    }
  }
}

// Brings a comparison result down to -1, 0 or 1, the range the other branches of CompareValues
// return.
int Sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

int CompareDates(uDate a, uDate b) {
  if (a.year != b.year) return a.year < b.year ? -1 : 1;
  if (a.month != b.month) return a.month < b.month ? -1 : 1;
  if (a.day != b.day) return a.day < b.day ? -1 : 1;
  return 0;
}

// One member's value, read or stored.
struct MemberValue {
  // Borrowed: it points into the member table or at the caller's text and is never freed through
  // this struct.
  const char* text = nullptr;
  LONG ival = 0;
  uDate date{};
  double dval = 0;
  signed char cval = 0;
};

// The cast trusts `type` to be the one the array was built with, and the index is not checked
// here, so callers must keep i within the stored members.
MemberValue ValueAt(const sUdfList& l, int type, int i) {
  MemberValue v;
  switch (type) {
    case 8:
    case 10:
      v.text = static_cast<char**>(l.vals)[i];
      break;
    case 9:
      v.ival = static_cast<LONG*>(l.vals)[i];
      break;
    case 11:
      v.date = static_cast<uDate*>(l.vals)[i];
      break;
    case 12:
      v.dval = static_cast<double*>(l.vals)[i];
      break;
    case 13:
      v.cval = static_cast<signed char>(static_cast<BYTE*>(l.vals)[i]);
      break;
    default:
      break;
  }
  return v;
}

int CompareValues(int type, const MemberValue& a, const MemberValue& b) {
  switch (type) {
    case 8:
    case 10:
      return Sign(bstrcmp(a.text, b.text));
    case 9:
      return a.ival < b.ival ? -1 : (a.ival > b.ival ? 1 : 0);
    case 11:
      return CompareDates(a.date, b.date);
    case 12:
      return a.dval < b.dval ? -1 : (a.dval > b.dval ? 1 : 0);
    case 13:
      return a.cval < b.cval ? -1 : (a.cval > b.cval ? 1 : 0);
    default:
      return 0;
  }
}

// Element size used when the value array grows. It must match the casts in ValueAt and StoreValue
// for the same type.
std::size_t ValueWidth(int type) {
  switch (type) {
    case 8:
    case 10:
      return sizeof(char*);
    case 9:
      return sizeof(LONG);
    case 11:
      return sizeof(uDate);
    case 12:
      return sizeof(double);
    case 13:
      return sizeof(BYTE);
    default:
      return 0;
  }
}

// Types 8 and 10 store the pointer `text` itself, not a copy, so the table takes the text over.
// The other types ignore it and use v.
void StoreValue(sUdfList& l, int type, int i, const MemberValue& v, char* text) {
  switch (type) {
    case 8:
    case 10:
      static_cast<char**>(l.vals)[i] = text;
      break;
    case 9:
      static_cast<LONG*>(l.vals)[i] = v.ival;
      break;
    case 11:
      static_cast<uDate*>(l.vals)[i] = v.date;
      break;
    case 12:
      static_cast<double*>(l.vals)[i] = v.dval;
      break;
    case 13:
      static_cast<BYTE*>(l.vals)[i] = static_cast<BYTE>(v.cval);
      break;
    default:
      break;
  }
}

char* HeapText(const std::string& s) { return pm::procdata::DupText(s.c_str()); }

// Checks against the allocated slots, not the count in use, so an unused slot at the end is still
// returned.
sUdf* Udf(sModel* m, int udf) {
  return m && m->udfs && udf >= 0 && udf < m->udfslots ? &m->udfs[udf] : nullptr;
}

}  // namespace

int find_udf_by_name(sModel* model, const char* name) {
  if (!model || !model->udfs) return -1;
  for (int i = 0; i < model->nudfs; ++i)
    if (bstrcmp(model->udfs[i].name, name) == 0) return i;
  return -1;
}

int insert_udf(int position, const char* name, int type, BYTE fmt, const RWBitVec* keywords,
               sUdfList* list, char* descr) {
  sModel* m = gp_cm;
  // The type is checked before the model is marked changed, so a refused insertion leaves no
  // trace.
  if (!m || !ValidType(type)) return -1;
  dirty_mod(m);
  if (m->nudfs >= m->udfslots) {
    m->udfs = static_cast<sUdf*>(farzrecalloc(m->udfs, static_cast<DWORD>(m->udfslots),
                                              static_cast<DWORD>(m->udfslots + 1), sizeof(sUdf)));
    ++m->udfslots;
  }
  if (position < 0 || position > m->nudfs) position = m->nudfs;
  // Runs from the top down so that no entry is overwritten before it has moved.
  for (int k = m->nudfs; k > position; --k) m->udfs[k] = m->udfs[k - 1];
  sUdf& u = m->udfs[position];
  // The old occupant's pointers now belong to the entry one higher. They are dropped here without
  // being freed, since freeing them would destroy that entry's data.
  u = sUdf{};
  u.name = pm::procdata::DupText(name);
  u.type = static_cast<BYTE>(type);
  u.fmt = fmt;
  // Without given keywords the set gets one clear bit per keyword slot; the max keeps a negative
  // count from becoming a huge size.
  u.catbits = keywords ? new RWBitVec(*keywords)
                       : new RWBitVec(static_cast<std::size_t>(std::max(m->udpcatslots, 0)));
  u.list = list;
  u.descr = descr;
  ++m->nudfs;
  // Inserting at 2 turns references 2 and 3 into 3 and 4 and leaves 0 and 1 alone. Skipping this
  // would tie values to the wrong definitions.
  ForEachUdfReference(m, [position](int& udf) {
    if (udf >= position) ++udf;
  });
  return position;
}

void swap_udfs(int a, int b) {
  sModel* m = gp_cm;
  if (!m || !Udf(m, a) || !Udf(m, b)) return;
  dirty_mod(m);
  std::swap(m->udfs[a], m->udfs[b]);
  // The else matters: a reference just changed from a to b must not be changed back by the second
  // test.
  ForEachUdfReference(m, [a, b](int& udf) {
    if (udf == a)
      udf = b;
    else if (udf == b)
      udf = a;
  });
}

int AddUDPCategory(sModel* model, const char* name) {
  if (!model || !name || !model->udpcat_names) return -1;
  int slot = -1;
  for (int i = 0; i < model->udpcatslots; ++i) {
    if (!model->udpcat_names[i]) {
      // Notes the lowest free slot but keeps looking, because the name may still turn up in a
      // later slot.
      if (slot < 0) slot = i;
    } else if (std::strcmp(model->udpcat_names[i], name) == 0) {
      return i;
    }
  }
  // Names and identity objects share the slot index, so both arrays grow by one together, from the
  // old count, before the count is raised.
  if (slot < 0) {
    const auto n = static_cast<DWORD>(model->udpcatslots);
    model->udpcat_names =
        static_cast<char**>(farzrecalloc(model->udpcat_names, n, n + 1, sizeof(char*)));
    model->udpcat_ids = static_cast<PtUCObjectId**>(
        farzrecalloc(model->udpcat_ids, n, n + 1, sizeof(PtUCObjectId*)));
    slot = model->udpcatslots++;
  }
  // A reused slot may still hold the identity object of its former keyword; the new keyword starts
  // without one.
  if (model->udpcat_ids) {
    delete model->udpcat_ids[slot];
    model->udpcat_ids[slot] = nullptr;
  }
  model->udpcat_names[slot] = pm::procdata::DupText(name);
  const auto count = static_cast<std::size_t>(model->udpcatslots);
  // Brings the definitions' sets to the new slot count, so the new slot has a bit in each of them.
  // The keyword is not assigned to a definition here.
  for (int i = 0; model->udfs && i < model->udfslots; ++i)
    if (model->udfs[i].catbits) pm::dictionaries::ResizeBits(*model->udfs[i].catbits, count);
  // A missing filter set is created and a short one extended first, so the bit being set lies
  // within the set. A longer set is not cut.
  for (RWBitVec*& set : model->catsets) {
    if (!set) set = new RWBitVec(count);
    if (set->length() < count) pm::dictionaries::ResizeBits(*set, count);
    set->setBit(static_cast<std::size_t>(slot));
  }
  return slot;
}

int is_udp_category_used(sModel* model, int slot) {
  if (!model || slot < 0) return 0;
  for (int i = 0; model->udfs && i < model->udfslots; ++i) {
    const sUdf& u = model->udfs[i];
    // Slots with a type outside 1 to 13 hold no valid definition and are skipped even if they have
    // a set.
    if (ValidType(u.type) && u.catbits && u.catbits->testBit(static_cast<std::size_t>(slot)))
      return 1;
  }
  return 0;
}

// The format byte keeps the multiple-selection flag in bit 7. The low seven bits depend on the
// type: decimals for reals, or the long-date flag in bit 0 for dates. 0x82 on a real means
// multiple selection with 2 decimals.
int udf_decimals_of_byte(BYTE fmt) { return fmt & 0x7F; }
BYTE set_udf_decimals_byte(BYTE fmt, int decimals) {
  return static_cast<BYTE>((fmt & 0x80) | (decimals & 0x7F));
}
void set_udf_decimals(sModel* model, int udf, int decimals) {
  if (sUdf* u = Udf(model, udf)) u->fmt = set_udf_decimals_byte(u->fmt, decimals);
}
int is_long_date_byte(BYTE fmt) { return fmt & 1; }
int is_long_date_udf(sModel* model, int udf) {
  const sUdf* u = Udf(model, udf);
  return u ? is_long_date_byte(u->fmt) : 0;
}
// Keeps bit 7 and clears bits 1 to 6, so decimals held in the byte are lost.
BYTE set_long_date_byte(BYTE fmt, int flag) {
  return static_cast<BYTE>((fmt & 0x80) | (flag ? 1 : 0));
}
// Yields 0x80 when set, not 1, so test for non-zero.
int is_multisel_byte(BYTE fmt) { return fmt & 0x80; }
int is_multisel_udf(sModel* model, int udf) {
  const sUdf* u = Udf(model, udf);
  return u ? is_multisel_byte(u->fmt) : 0;
}
// The bit is cleared first and set again only for types that allow it. Asking for it on type 10
// therefore turns it off.
BYTE set_multisel_byte(int type, BYTE fmt, int flag) {
  fmt = static_cast<BYTE>(fmt & 0x7F);
  if (flag && MultiselType(type)) fmt = static_cast<BYTE>(fmt | 0x80);
  return fmt;
}
void set_multisel_udf(sModel* model, int udf, int flag) {
  if (sUdf* u = Udf(model, udf)) u->fmt = set_multisel_byte(u->type, u->fmt, flag);
}

namespace {
int FindRecord(const sIudf* udis, int n, int udf) {
  for (int i = 0; udis && i < n; ++i)
    if (udis[i].udf == udf) return i;
  return -1;
}
}  // namespace

int find_audf(sModel* model, int activity, int udf) {
  if (!model || !model->acts || activity < 0 || activity >= model->actslots) return -1;
  return FindRecord(model->acts[activity].udis, model->acts[activity].nudis, udf);
}

int find_iudf(sModel* model, int icom, int udf) {
  if (!model || !model->icoms || icom < 0 || icom >= model->icomslots) return -1;
  return FindRecord(model->icoms[icom].udis, model->icoms[icom].nudis, udf);
}

int find_in_udp_selection(const sIudf* record, int member) {
  if (!record) return -1;
  const auto& sel = record->val.sel;
  // The result means different things by count: a single selection answers with the member index,
  // a longer one with the place in the selection. Member 5 gives 5 when alone but 1 in {4, 5}.
  // Compare only with -1 to learn whether it is selected.
  if (sel.count == 1) return sel.one == member ? member : -1;
  if (sel.count <= 0 || !sel.many) return -1;
  for (int i = 0; i < sel.count; ++i)
    if (sel.many[i] == member) return i;
  return -1;
}

char* put_udf_list_member(sUdfList* list, int type, char* text, int* member, int* position,
                          BYTE fmt) {
  *position = -1;
  if (!list || !text) {
    *member = kUdfMemberBadType;
    return text;
  }
  // Cuts the caller's buffer in place, so a text refused further down may come back shortened.
  if (std::strlen(text) > kMemberTextLimit) text[kMemberTextLimit] = 0;
  MemberValue v;
  switch (type) {
    case 8:
    case 10:
      v.text = text;
      break;
    case 9:
      if (!pm::dictionaries::ReadLong32(text, &v.ival)) {
        *member = kUdfMemberUnreadable;
        return text;
      }
      break;
    case 11: {
      const DWORD packed = parse_date_str(text);
      const uDate d = pm::procdata::UnpackDate(packed);
      // Both an unreadable text and an impossible day are refused. Dates are the one type for
      // which this function itself tells the user.
      if (packed == 0 || !chk_date(d.day, d.month, d.year)) {
        AfxMessageBox(LoadMsgStr1(kStrDatesMustEnteredFormat, g_dtypestxt[6] ? g_dtypestxt[6] : ""),
                      MB_ICONEXCLAMATION | MB_OK);
        *member = kUdfMemberUnreadable;
        return text;
      }
      v.date = d;
      break;
    }
    case 12:
      if (!scan_double(text, &v.dval)) {
        *member = kUdfMemberUnreadable;
        return text;
      }
      break;
    case 13: {
      const char* p = text;
      while (*p == ' ' || *p == '\t') ++p;
      // Leading blanks are skipped; an empty or blank text is stored as a single space.
      v.cval = static_cast<signed char>(*p ? *p : ' ');
      break;
    }
    default:
      *member = kUdfMemberBadType;
      return text;
  }
  // *member is input and output at once, so the index to replace is saved before a result
  // overwrites it.
  const int replacing = *member;
  int before = 0;
  for (int i = 0; list->vals && i < list->nstr; ++i) {
    // The member being replaced is not compared, so it may keep its own value without counting as
    // a duplicate.
    if (i == replacing) continue;
    const int c = CompareValues(type, ValueAt(*list, type, i), v);
    if (c == 0) {
      *member = kUdfMemberDuplicate;
      return text;
    }
    // The table is unsorted, so the sorted place is found by counting smaller values. Adding 20 to
    // {10, 30} gives position 1, while its index is 2.
    if (c < 0) ++before;
  }
  *position = before;
  int index = replacing;
  if (index < 0 || index >= list->nstr) {
    // nstr counts the members in use and n the allocated ones. Identities and values grow together
    // because they share the index.
    if (list->nstr >= list->n) {
      const auto n = static_cast<DWORD>(list->n);
      list->ids =
          static_cast<PtUCObjectId**>(farzrecalloc(list->ids, n, n + 1, sizeof(PtUCObjectId*)));
      list->vals = farzrecalloc(list->vals, n, n + 1, static_cast<DWORD>(ValueWidth(type)));
      ++list->n;
    }
    index = list->nstr++;
    list->ids[index] = nullptr;
  } else if (type == 8 || type == 10) {
    // Replacing a text frees the old one, which the table owned. This must happen before the
    // pointer is overwritten.
    farzfree(static_cast<char**>(list->vals)[index]);
  }
  *member = index;
  // From here on the table owns the passed text, and the same pointer goes back for display, so
  // the caller must not free it.
  if (type == 8 || type == 10) {
    StoreValue(*list, type, index, v, text);
    return text;
  }
  StoreValue(*list, type, index, v, nullptr);
  // The typed text is no longer needed once its value is stored. The caller must carry on with the
  // returned text, which shows the stored form: "007" in an integer list comes back as "7".
  farzfree(text);
  return HeapText(pm::dictionaries::UdpMemberText(*list, type, index, fmt));
}

// Choices 14 and 15 are types 8 and 9 with multiple selection; 16 to 18 are types 11 to 13. The
// offset changes from 6 to 5 because type 10 has no such choice.
void split_udp_type_choice(int choice, int* type, int* multiple) {
  if (choice <= 13) {
    *type = choice;
    *multiple = 0;
  } else if (choice <= 15) {
    *type = choice - 6;
    *multiple = 1;
  } else {
    *type = choice - 5;
    *multiple = 1;
  }
}

// Unpacks both dates to compare year, month and day, so the order does not depend on how the
// packed value is laid out.
int cmp_packed_date(DWORD a, DWORD b) {
  return CompareDates(pm::procdata::UnpackDate(a), pm::procdata::UnpackDate(b));
}

void delete_activity_udp_value(sModel* model, int activity, int record) {
  if (!model || !model->acts || activity < 0 || activity >= model->actslots) return;
  sActiv& a = model->acts[activity];
  // The call returns the record array to use from now on and updates the count through the
  // pointer, so its result must be stored back.
  a.udis = new_del_iudf(model, a.udis, &a.nudis, record, 1);
}

namespace pm::dictionaries {

int UdpTypeChoice(int type, BYTE fmt) {
  if (!is_multisel_byte(fmt)) return type;
  // Type 9 with the bit set gives choice 15, and type 11 gives 16.
  if (type == 8 || type == 9) return type + 6;
  if (type == 11 || type == 12 || type == 13) return type + 5;
  return type;
}

std::string UdpMemberText(const sUdfList& list, int type, int member, BYTE fmt) {
  if (!list.vals || member < 0 || member >= list.nstr) return {};
  const MemberValue v = ValueAt(list, type, member);
  char buffer[32];
  switch (type) {
    case 8:
    case 10:
      return v.text ? v.text : "";
    case 9:
      std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(v.ival));
      return buffer;
    case 11: {
      char* s = sht_date_str(static_cast<short>(v.date.year), v.date.month, v.date.day, 0);
      // The formatter's heap text is copied and then freed, so the caller gets an ordinary string
      // with nothing to release.
      std::string out = s ? s : "";
      farzfree(s);
      return out;
    }
    case 12: {
      char* s = double_to_str(static_cast<BYTE>(udf_decimals_of_byte(fmt)), 15, v.dval);
      std::string out = s ? s : "";
      farzfree(s);
      return out;
    }
    case 13:
      return std::string(1, static_cast<char>(v.cval));
    default:
      return {};
  }
}

std::vector<ListEntry> SortedUdfMembers(const sModel* model, int udf) {
  std::vector<ListEntry> out;
  if (!model || !model->udfs || udf < 0 || udf >= model->udfslots) return out;
  const sUdf& u = model->udfs[udf];
  if (!u.list || !IsListType(u.type) || !u.list->vals) return out;
  // Sorts indexes and leaves the table alone, because selections refer to members by index.
  // Members 10, 30, 20 come out with indexes 0, 2, 1.
  std::vector<int> order(static_cast<std::size_t>(u.list->nstr));
  for (int i = 0; i < u.list->nstr; ++i) order[static_cast<std::size_t>(i)] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return CompareValues(u.type, ValueAt(*u.list, u.type, a), ValueAt(*u.list, u.type, b)) < 0;
  });
  out.reserve(order.size());
  for (int i : order) out.push_back({UdpMemberText(*u.list, u.type, i, u.fmt), i});
  return out;
}

bool ReadLong32(const char* text, LONG* value) {
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  // strtoll gives 0 when it finds no digits, so without this check "abc" would read as 0.
  if (*p < '0' || *p > '9') return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(start, &end, 10);
  // Parsing in 64 bits lets "2147483648" be seen as too large instead of wrapping. On refusal
  // *value is left untouched.
  if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  *value = static_cast<LONG>(v);
  return true;
}

namespace {
// Visits the value records of activities and arrows only; unlike ForEachUdfReference it leaves out
// swim-lane rulers and lanes.
template <typename F>
void ForEachRecordOf(sModel* m, int udf, F f) {
  auto records = [&](sIudf* udis, int n) {
    for (int i = 0; udis && i < n; ++i)
      if (udis[i].udf == udf) f(udis[i]);
  };
  for (int i = 0; m && m->acts && i < m->actslots; ++i)
    if (SlotInUse(m->acts[i])) records(m->acts[i].udis, m->acts[i].nudis);
  for (int i = 0; m && m->icoms && i < m->icomslots; ++i)
    if (SlotInUse(m->icoms[i])) records(m->icoms[i].udis, m->icoms[i].nudis);
}
}  // namespace

bool HasMultipleSelections(sModel* model, int udf) {
  bool found = false;
  ForEachRecordOf(model, udf, [&](sIudf& r) {
    if (r.val.sel.count > 1) found = true;
  });
  return found;
}

void ReduceToSingleSelections(sModel* model, int udf) {
  ForEachRecordOf(model, udf, [](sIudf& r) {
    if (!r.val.sel.many) return;
    if (r.val.sel.count > 1) {
      // The first selected member has to be copied before the list is freed below. With a count of
      // 1, `one` already holds the member and only the list goes.
      r.val.sel.one = static_cast<short>(r.val.sel.many[0]);
      r.val.sel.count = 1;
    }
    r.val.sel.many = static_cast<WORD*>(farzfree(r.val.sel.many));
  });
}

void ResizeBits(RWBitVec& bits, std::size_t n) {
  if (bits.length() == n) return;
  // Goes through a copy of the words because the set is replaced as a whole by one built for n
  // bits.
  const std::vector<std::uint32_t> words = bits.ToWords();
  bits = RWBitVec::FromWords(words.data(), words.size(), n);
}

}  // namespace pm::dictionaries
