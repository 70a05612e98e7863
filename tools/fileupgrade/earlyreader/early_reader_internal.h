#pragma once
// The parts of the early-revision reader that its sections share: the rest
// of the file in memory with checked takes (the library's reader of old
// files), and the presence words of the model header that later sections
// follow.
#include <cstdint>
#include <vector>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata/core/old_file_reader.h"

namespace pm::fileupgrade {

// The rest of the file in memory; a counted string must end in its zero.
class EarlyIn : public pm::procdata::OldFileReader {
 public:
  EarlyIn(HANDLE file, short revision) : OldFileReader(file, revision, true) {}
};

// Presence words and counts of the header that later sections use.
struct EarlyWords {
  bool name = false;
  int costrecs = 0;  // activity cost records (below 40)
  int strlist = 0;   // obsolete string list (24 to 39)
  bool actudp_present = false, icomudp_present = false;
  int actudp = 0, icomudp = 0;       // UDP value records (24 to 39)
  int obsolete9 = 0, obsolete8 = 0;  // obsolete tables (0 to 3)
  bool ext[8] = {};                  // extension records (23 to 31)
  size_t currency_count = 0;         // bytes of the stored currency record
};

struct UdfWords {
  bool name = false;
  bool values = false;
};

// 0 on success, 1 on a failed read.
int read_udp_value_lists(EarlyIn& in, sModel* model, const std::vector<UdfWords>& words);
int read_early_diagrams(EarlyIn& in, sModel* model);
// A diagram number as revision r keeps it: below 25 a number that starts
// with two zeros gets a point after its first character, from 19 on every
// run of points becomes one. Answers the number (possibly a new block).
char* FixEarlyNumber(char* number, short r);
// The repairs after the sections were read, in their order; false when one
// fails.
bool RepairEarlyModel(sModel* model, int* busy, short revision);
// Geometry repairs of old pages (the first ndabs boxes, nhsegs and nvsegs
// segments): segment ends moved onto the boxes they touch (below 45), end
// codes of the current form (below 19), border stubs lengthened (below 51).
void EarlyBoxEnds(sPage& page);
void EarlyEndCodes(sPage& page);
void EarlyBorderStubs(sPage& page);
// The whole read after the paragraph question, with the repairs; 1 or 0.
int read_early_model_from(EarlyIn& in, sModel* model, int* busy);

}  // namespace pm::fileupgrade
