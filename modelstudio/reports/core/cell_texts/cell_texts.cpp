/*
 * Makes the texts of report cells for user-defined properties and for the numbers of boxes. The
 * property functions locate a value record, by an explicit activity or arrow or through g_activid
 * and g_icomid, and hand it to udp_value_text, which picks separator and number width from the
 * mode and g_rptopts. mk_box_no goes from diagram and box to the activity record and chooses the
 * numbering by the record's kind and the diagram's method. The functions that return char* give a
 * new heap text, which the caller frees, or in some cases null.
 */
#include "modelstudio/reports/core/cell_texts/cell_texts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/drawing/core/display_numbers.h"
#include "modelstudio/reports/core/report_options.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/number_texts.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

using T = XVUdpDataType;

// The model's number display bits for the prefixes of data store and
// external numbers ("Show prefix on Data Stores", "Show prefix on Externals").
constexpr BYTE kShowDataStorePrefix = 0x08, kShowExternalPrefix = 0x10;

// Frees the heap text once it is copied, so the argument must not be used afterwards; null gives
// an empty string.
std::string Take(char* text) {
  std::string s = text ? text : "";
  farzfree(text);
  return s;
}

std::string DateText(const uDate& d, bool longDate) {
  // With this flag the date is eight digits whatever longDate says: 5 March with a fixed year of
  // 1998 gives 19980305.
  if (g_fextelflg) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", fix_year(d.year), d.month, d.day);
    return text;
  }
  return Take(longDate ? long_date_str(static_cast<short>(d.year), d.month, d.day)
                       : sht_date_str(static_cast<short>(d.year), d.month, d.day, 0));
}

std::string CharText(BYTE c) { return std::string(1, static_cast<char>(c)); }

}  // namespace

// Builds the format first: width 11 gives "%11ld", which sets 42 behind nine blanks. A negative
// width counts as 0, meaning no padding, and a width has to stay below the 48 characters of text.
char* format_long_width(int width, long value) {
  char format[16];
  std::snprintf(format, sizeof format, "%%%dld", std::max(0, width));
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return pm::procdata::DupText(text);
}

// Returns the longest run without blanks plus one: "Cost per unit" gives 5, and a null or empty
// text gives 1. Codes 9 to 13, tabs and line breaks among them, end a word too.
int longest_word_len(const char* text) {
  int longest = 0, run = 0;
  for (const char* c = text ? text : ""; *c; ++c) {
    const bool blank = *c == ' ' || (*c >= 9 && *c <= 13);
    run = blank ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest + 1;
}

char* udp_value_text(sModel* m, const sIudf* v, int firstOnly, int mode) {
  if (!m || !v || !m->udfs || v->udf < 0 || v->udf >= m->udfslots) return nullptr;
  const sUdf& u = m->udfs[v->udf];
  const int type = u.type;
  // Depends on the list types standing next to each other in XVUdpDataType, from kTextList to
  // kCharacterList.
  const bool list = type >= T::kTextList && type <= T::kCharacterList;
  if (list) {
    if (!u.list || u.list->n <= 0 || v->val.sel.count < 0) return nullptr;
    // Without bit 0x80 in fmt the property is single-valued, so one selection is shown even if the
    // record holds more.
    if (!(u.fmt & 0x80)) firstOnly = 1;
  }
  std::string separator = mode == 4 ? "\n" : "\r\n";
  int width = 0;
  // Modes 3 and 4 never pad. Mode 0 ignores the report options, and the remaining modes drop the
  // padding for repeating groups and the labeled format.
  if (mode == 3 || mode == 4) {
    width = 0;
  } else if (mode != 0 && g_rptopts &&
             (rptopt_get_multivalue(g_rptopts) == kRptRepeatingGroup ||
              rptopt_get_format(g_rptopts) == kRptLabeled)) {
    // In the labeled format with strip on, the line break stays as the separator.
    if (rptopt_get_multivalue(g_rptopts) == kRptRepeatingGroup || !rptopt_get_strip(g_rptopts))
      separator = rptopt_value_joiner(g_rptopts);
  } else if (type == T::kInteger || type == T::kIntegerList) {
    // One less than the column width that udp_column_spec gives, 12 for integers and 16 for reals.
    width = 11;
  } else if (type == T::kReal || type == T::kRealList) {
    width = 15;
  }
  const bool longDate = (u.fmt & 0x01) != 0;
  const BYTE decimals = static_cast<BYTE>(GetUDFDecimalsFromByte(u.fmt));
  if (!list) {
    switch (type) {
      case T::kText:
      case T::kParagraph:
      case T::kCommand:
        return v->val.text ? pm::procdata::DupText(v->val.text) : nullptr;
      case T::kInteger:
        return format_long_width(width, v->val.ival);
      case T::kCharacter:
        return pm::procdata::DupText(CharText(v->val.cval).c_str());
      case T::kDate:
        return pm::procdata::DupText(DateText(v->val.date, longDate).c_str());
      case T::kReal:
        return double_to_str(decimals, width, v->val.dval);
      default:
        return nullptr;
    }
  }
  const sUdfList& l = *u.list;
  // Text of one list entry; the property's type decides how the untyped vals array is read. An
  // index outside the list gives an empty string, which still takes its place between separators.
  const auto choice = [&](int i) -> std::string {
    if (i < 0 || i >= l.n || !l.vals) return {};
    switch (type) {
      case T::kTextList:
      case T::kCommandList: {
        const char* t = static_cast<char**>(l.vals)[i];
        return t ? t : "";
      }
      case T::kIntegerList:
        return Take(format_long_width(width, static_cast<LONG*>(l.vals)[i]));
      case T::kDateList:
        return DateText(static_cast<uDate*>(l.vals)[i], longDate);
      case T::kRealList:
        return Take(double_to_str(decimals, width, static_cast<double*>(l.vals)[i]));
      case T::kCharacterList:
        return CharText(static_cast<BYTE*>(l.vals)[i]);
      default:
        return {};
    }
  };
  std::string text;
  const int count = v->val.sel.count;
  for (int k = 0; k < count; ++k) {
    // A single selection is stored directly in one, several in the many array. A missing array
    // leads to -1 and so to empty entries.
    const int index = count == 1 ? v->val.sel.one : (v->val.sel.many ? v->val.sel.many[k] : -1);
    if (k) text += separator;
    text += choice(index);
    if (firstOnly) break;
  }
  return pm::procdata::DupText(text.c_str());
}

char* udp_value_text_of_current(sModel* m, int udf, int value, int ofArrow) {
  if (!m) return nullptr;
  const sIudf* records = nullptr;
  int count = 0;
  if (ofArrow) {
    if (!m->icoms || g_icomid < 0 || g_icomid >= m->icomslots) return nullptr;
    records = m->icoms[g_icomid].udis, count = m->icoms[g_icomid].nudis;
  } else {
    if (!m->acts || g_activid < 0 || g_activid >= m->actslots) return nullptr;
    records = m->acts[g_activid].udis, count = m->acts[g_activid].nudis;
  }
  // The index must lie within the current record's values and belong to the wanted property; an
  // index found for another activity or arrow is mostly caught this way.
  if (!records || value < 0 || value >= count || records[value].udf != udf) return nullptr;
  return udp_value_text(m, &records[value], 0, g_inrptfn);
}

char* udp_column_spec(sModel* m, int control, int* width, int* dataType) {
  const int u = control - 15000;
  // Width and type stay 0 and the title is empty when the control names no property slot.
  int w = 0, t = 0;
  const char* name = nullptr;
  if (m && m->udfs && u >= 0 && u < m->udfslots) {
    name = m->udfs[u].name;
    switch (m->udfs[u].type) {
      case T::kText:
      case T::kCommand:
      case T::kTextList:
      case T::kCommandList:
        w = 21, t = 9;
        break;
      case T::kParagraph:
        w = 33, t = 9;
        break;
      case T::kInteger:
      case T::kIntegerList:
        w = 12, t = 3;
        break;
      case T::kCharacter:
      case T::kCharacterList:
        w = 2, t = 9;
        break;
      case T::kDate:
      case T::kDateList:
        w = (m->udfs[u].fmt & 0x01) ? size_long_date() : 13;
        t = 6;
        break;
      case T::kReal:
      case T::kRealList:
        w = 16, t = 5;
        break;
      default:
        break;
    }
    // Widens a narrow column so that the longest word of its title fits, up to 21. An integer
    // column of 12 titled "Responsibilities" becomes 17, while wider columns, such as paragraphs
    // with 33, stay as they are.
    if (w > 0 && w < 21) w = std::max(w, std::min(21, longest_word_len(name)));
  }
  if (width) *width = w;
  if (dataType) *dataType = t;
  return pm::procdata::DupText(name ? name : "");
}

// 0 when actnumconv is 0, otherwise dianumconv plus one, so dianumconv 2 gives 3. A null model
// gives 1.
int box_number_convention(const sModel* m) {
  return m && m->actnumconv == 0 ? 0 : (m ? m->dianumconv + 1 : 1);
}

char* data_box_number_text(const sModel* m, int number, bool data_store) {
  // -1 means that the object has no number; two blanks take its place.
  if (number == -1) return pm::procdata::DupText("  ");
  const BYTE bit = data_store ? kShowDataStorePrefix : kShowExternalPrefix;
  const char* prefix = m && (m->showactnums & bit) ? LoadMsgStr(data_store ? kStrD2 : kStrE) : "";
  char text[48];
  std::snprintf(text, sizeof text, "%s%d", prefix ? prefix : "", number);
  return pm::procdata::DupText(text);
}

char* mk_box_no(sModel* m, int dgrid, int box) {
  if (!m || !m->dgrs || dgrid < 0 || dgrid >= m->dgrslots) return nullptr;
  const sDiagr& d = m->dgrs[dgrid];
  const sPage* p = d.page;
  if (!p || !p->dabs || box < 0 || box >= p->dabslots) return nullptr;
  const sDab& b = p->dabs[box];
  // A break anywhere in the chain from diagram to page, box and activity record gives null.
  if (!m->acts || b.actid < 0 || b.actid >= m->actslots) return nullptr;
  const sActiv& a = m->acts[b.actid];
  if (a.kind == 0) {
    if (d.meth == kMethIdef3 || d.meth == kMethSwimLane) return mk_idef3_actno(m, box, dgrid);
    // As the page draws it: by position on IDEF0 pages unless the model
    // keeps persistent numbers; an FEO page of a context diagram with more
    // than one box numbers its boxes as a decomposition, without the prefix.
    const bool byPosition = !(m->mflags & kModelRenumberActs) && d.meth == kMethIdef0;
    const int kind = d.kind == kDiagContext && d.sub && p->ndabs > 1 ? kDiagDecomposition : d.kind;
    // By position, the box's slot index is the number; otherwise it is the stored boxnum, so slot
    // 2 with boxnum 5 passes 2 or 5.
    return mk_actno(byPosition ? box : b.boxnum, kind, d.sub ? 0 : m->diaprefixflg,
                    box_number_convention(m), 0, m->actprefix, d.dgrno);
  }
  if (a.kind >= 5 && a.kind <= 9) {
    char text[48];
    std::snprintf(text, sizeof text, "%s%ld", LoadMsgStr(kStrJ), static_cast<long>(a.num));
    return pm::procdata::DupText(text);
  }
  // Other objects than data stores carry "E" on data flow diagrams only.
  if (a.boxtype != 4 && d.meth != kMethDfd) {
    if (a.num == -1) return pm::procdata::DupText("  ");
    return pm::procdata::DupText(std::to_string(a.num).c_str());
  }
  return data_box_number_text(m, a.num, a.boxtype == 4);
}

// Reads the given activity directly, so unlike udp_value_text_of_current it needs no g_activid.
// Null when the activity has no value for the property.
char* activity_udp_text(sModel* m, int activity, int udf) {
  const int i = find_audf(m, activity, udf);
  return i < 0 ? nullptr : udp_value_text(m, &m->acts[activity].udis[i], 0, g_inrptfn);
}

// The same lookup for an arrow, without g_icomid.
char* arrow_udp_text(sModel* m, int icom, int udf) {
  const int i = find_iudf(m, icom, udf);
  return i < 0 ? nullptr : udp_value_text(m, &m->icoms[icom].udis[i], 0, g_inrptfn);
}
