#pragma once
// Operations on the UDP definitions of a model: the definition table and
// its order (every value record, ruler and lane index follows a definition
// when it moves), the keyword slots, the format byte of a definition, value
// record lookups and the member tables of list UDPs. Texts handed back as
// new come from the model heap (free with farzfree).
#include <string>
#include <vector>

#include "modelstudio/dictionaries/core/shared_names.h"
#include "platform/core/rwadapters.h"
#include "platform/core/wintypes.h"
#include "procdata/core/model.h"

// Results of put_udf_list_member in the member index besides a real index.
inline constexpr int kUdfMemberDuplicate = -1;
inline constexpr int kUdfMemberUnreadable = -2;
inline constexpr int kUdfMemberBadType = -4;

// The first definition named exactly so (case-sensitive); -1 none.
int find_udf_by_name(sModel* model, const char* name);
// A new definition of gp_cm at position (appended when negative or past the
// end); its keywords a copy of `keywords` (all clear when null), its member
// table `list` taken over, its name a copy, `descr` taken over. -1 for a
// type 0 or above 13, and then nothing is changed.
int insert_udf(int position, const char* name, int type, BYTE fmt, const RWBitVec* keywords,
               sUdfList* list, char* descr);
// Exchanges two definitions of gp_cm and every reference to them.
void swap_udfs(int a, int b);

// The keyword slot named exactly so, made when new (a free slot reused
// lowest first, its bit set in the four filter sets); -1 for a null model,
// a null name or a model without keyword table.
int AddUDPCategory(sModel* model, const char* name);
int is_udp_category_used(sModel* model, int slot);

int udf_decimals_of_byte(BYTE fmt);
BYTE set_udf_decimals_byte(BYTE fmt, int decimals);
void set_udf_decimals(sModel* model, int udf, int decimals);
int is_long_date_byte(BYTE fmt);
int is_long_date_udf(sModel* model, int udf);
BYTE set_long_date_byte(BYTE fmt, int flag);
int is_multisel_byte(BYTE fmt);
int is_multisel_udf(sModel* model, int udf);
BYTE set_multisel_byte(int type, BYTE fmt, int flag);
void set_multisel_udf(sModel* model, int udf, int flag);

// The object's value record of the definition; -1 none.
int find_audf(sModel* model, int activity, int udf);
int find_iudf(sModel* model, int icom, int udf);
int find_in_udp_selection(const sIudf* record, int member);

// Adds (member -1 on entry) or replaces one member of a list. `text` is a
// model-heap text handed over; the answer is the text to show, which the
// caller owns, except that a stored text of types 8 and 10 belongs to the
// table. member comes back as the new index, or kUdfMemberDuplicate,
// kUdfMemberUnreadable or kUdfMemberBadType (the text then comes back
// unchanged); position as the number of members ordering before the value.
char* put_udf_list_member(sUdfList* list, int type, char* text, int* member, int* position,
                          BYTE fmt);
// Choice 1..18 of the datatype lists into type and multiple-selection flag.
void split_udp_type_choice(int choice, int* type, int* multiple);
int cmp_packed_date(DWORD a, DWORD b);
void delete_activity_udp_value(sModel* model, int activity, int record);

namespace pm::dictionaries {

// The 1-based datatype choice that shows a definition of this type and
// format byte (the reverse of split_udp_type_choice).
int UdpTypeChoice(int type, BYTE fmt);
// The member's display text: integers as "%ld", dates as the short date,
// reals with the format byte's decimals in a field of 15, characters as one.
std::string UdpMemberText(const sUdfList& list, int type, int member, BYTE fmt);
// The members of a list definition in value order, with the member index
// as data; empty without a member table.
std::vector<ListEntry> SortedUdfMembers(const sModel* model, int udf);
// Whether a value record of the definition on an in-use activity or arrow
// holds more than one selected member.
bool HasMultipleSelections(sModel* model, int udf);
// Every record of the definition with a selection list keeps only its first
// selected member; the lists are freed.
void ReduceToSingleSelections(sModel* model, int udf);
// Reads a whole number as "%ld" does (blanks, a sign, digits; the rest
// ignored), refusing one outside 32 bits.
bool ReadLong32(const char* text, LONG* value);
// The vector resized to n bits, the first bits kept and new bits clear.
void ResizeBits(RWBitVec& bits, std::size_t n);

}  // namespace pm::dictionaries
