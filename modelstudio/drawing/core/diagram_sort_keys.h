#pragma once
// Comparison keys over diagram indexes of g_dgrs, the diagram table of the
// model being listed, for the multi-key sort of diagram lists: each takes
// two pointers to 32-bit diagram indexes and answers negative, zero or
// positive.

int cmp_dgr_kind(const void* first, const void* second);
int cmp_dgr_class(const void* first, const void* second);
// FEO flags, taken as 0 on IDEF3 diagrams: diagrams that are not FEO first.
int cmp_dgr_feo_flag(const void* first, const void* second);
// Names without regard to case; a missing name sorts first.
int cmp_dgr_name(const void* first, const void* second);
// The displayed names: a node tree's or an FEO diagram's own name, else the
// name of the activity the diagram details.
int cmp_dgr_display_name(const void* first, const void* second);
// Number texts; an IDEF3 diagram's number carries its parents' numbers.
int cmp_dgr_number(const void* first, const void* second);

// A new text: the prefix followed by the text, which is freed.
char* prefix_str(char* text, const char* prefix);
