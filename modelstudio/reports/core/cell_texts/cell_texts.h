#pragma once
// The texts the reports put into their cells in one common way: the value
// of a user-defined property (UDP) of an activity or arrow, the width and
// report-writer data type of a UDP column, and the display number of a
// box. Every text is a new heap text (farzfree), null for none.
#include "procdata/core/model.h"

// Value modes (the reports pass g_inrptfn): 0 outside a report, 1 while a
// report dialog runs, 2 while a preview builds its text, 4 while the
// report designer reads the model; 3 and 4 never pad, 4 separates list
// values by a bare line feed.
char* udp_value_text(sModel* model, const sIudf* value, int firstOnly, int mode);
// The text of value record `value` of the current arrow (g_icomid) or
// activity (g_activid), in mode g_inrptfn; null for a list UDP whose
// choice list is empty.
char* udp_value_text_of_current(sModel* model, int udf, int value, int ofArrow);
// The UDP of list row control id - 15000: its name (a new text), the
// column width in characters and the report-writer data type (9 text,
// 3 whole number, 5 real number, 6 date; 0 for an unknown type).
char* udp_column_spec(sModel* model, int listControl, int* width, int* dataType);
char* format_long_width(int width, long value);
// The longest run of characters that are not white space, plus one.
int longest_word_len(const char* text);
// The number a box shows on its page (IDEF0 and DFD activities numbered as
// the page draws them, with the model's activity numbering convention; data
// stores, externals and junctions by their own number).
char* mk_box_no(sModel* model, int dgrid, int box);
// The numbering convention mk_actno takes for a box number: the box number
// alone for "1, 2, 3, ....", the diagram's numbering format otherwise (also
// for "None", where the page shows no number but a report row needs one).
int box_number_convention(const sModel* model);
// The number of a data store (data_store) or of an external or referent as
// its page draws it: "D" before a data store's number when the model shows
// the prefix on data stores, "E" before the others' when it shows the prefix
// on externals; two blanks for no number (-1).
char* data_box_number_text(const sModel* model, int number, bool data_store);

// The display texts of an object's value of a UDP (the exchange's
// simulation export and the arrow report take them).
char* activity_udp_text(sModel* model, int activity, int udf);
char* arrow_udp_text(sModel* model, int icom, int udf);
