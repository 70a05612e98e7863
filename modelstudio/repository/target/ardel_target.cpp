// Writes the main program's target description "Ardel.tgt": a target with
// one general section, "IdentifyingReferences", whose entries name a
// process object type and the references to objects it cannot exist
// without. A created object's update then waits for the creation of what
// it refers to, a deleted referred object for the deletion of the object.
//   ardel_target <output file>
#include <cstdio>
#include <sstream>
#include <utility>
#include <vector>

#include "framework/coretools/kwt_stream.h"
#include "framework/dbtarget/tgt_injector.h"

namespace {

// An element as the description compiler's reduce actions leave it.
struct Element : tgt_stack_element {
  explicit Element(const char* identifier = "") {
    setLexeme(new SSLexLexeme(4, identifier, 1, 0));
    SetIdentifierFromLexeme();
  }
};

const std::vector<std::pair<const char*, std::vector<const char*>>> kIdentifyingReferences = {
    {"XVBox", {"XVActivityRef"}},
    // A data-usage row belongs to its activity: the activity's deletion
    // and the row's are kept or cancelled together.
    {"XVCRUD", {"XVActivityRef"}},
    {"XVIRUN", {"XVActivityRef"}},
    {"XVArrowNameScope", {"XVArrowRef"}},
    {"XVAssociation", {"XVEntityRef", "XVAttributeRef"}},
    {"XVRRGAssociation", {"XVRoleTypeRef", "XVRoleRef", "XVResourceRef"}},
    {"XVUDPInstance", {"XVDefinedByRef"}},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ardel_target <output file>\n");
    return 2;
  }
  tgt_injector::Instantiate();
  std::ostringstream errors;
  tgt_injector injector(errors);
  injector.NewTarget();
  Element section("IdentifyingReferences");
  Element list;
  for (const auto& [type, references] : kIdentifyingReferences) {
    tgt_string_list values;
    for (const char* reference : references) values.push_back(KWTString(reference));
    list.InsertResourceStringList(KWTString(type), values);
  }
  injector.NewGeneralResSection(section, list);
  std::unique_ptr<tgt_target> target = injector.GetTarget();
  if (!target || injector.GetErrorCount() != 0) {
    std::fprintf(stderr, "ardel_target: %s\n", errors.str().c_str());
    return 1;
  }
  try {
    KWTStream out(argv[1], KWTStream::binary, kwt_ios::out | kwt_ios::binary, 0, KWTFalse);
    target->SaveTo(out);
    out.flush();
    if (!out.good()) throw KWTStreamError(KWTStreamError::kNoStream);
  } catch (const KWTException& e) {
    std::fprintf(stderr, "ardel_target: cannot write %s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
