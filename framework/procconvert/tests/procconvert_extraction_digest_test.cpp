// The framework tree the extractor makes of the generated model of every
// record kind, written out whole and compared with the digest of the tree
// it has always made. The text names each object in the owners' order by
// its type and its owner's place, then its properties in slot order (type,
// flag word, value; a reference by its target's place), then its
// subscribers (by place and kinds, sorted: the list itself is ordered by
// address). Ids and unique ids are left out: they differ from run to run.
// So a change in what is made, in the order properties are kept, or in who
// subscribes to whom shows as another digest; the text goes to the test
// log to compare. The dates of a model made today read "(today)".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_property.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_subject.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/procconvert/tests/procconvert_fixture.h"
#include "framework/procconvert/tests/procconvert_generated_model.h"
#include "framework/procconvert/xv_data_extractor.h"
#include "framework/procmeta/mb_model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/ucid.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace procconvert_test {
namespace {

// The tree in the owners' order (depth first, ownees as listed).
std::vector<GVObject*> Tree(GVObject* root) {
  std::vector<GVObject*> all;
  std::vector<GVObject*> pending{root};
  while (!pending.empty()) {
    GVObject* o = pending.back();
    pending.pop_back();
    all.push_back(o);
    std::vector<GVObject*> ownees;
    for (GVObject* ownee : o->GetOwnees().items())
      if (ownee != nullptr) ownees.push_back(ownee);
    pending.insert(pending.end(), ownees.rbegin(), ownees.rend());
  }
  return all;
}

std::string Written(GVObject* root) {
  const std::vector<GVObject*> all = Tree(root);
  std::map<const void*, std::size_t> place;
  for (std::size_t k = 0; k < all.size(); ++k) place[all[k]] = k;
  auto at = [&](const void* o) {
    if (o == nullptr) return std::string("null");
    const auto it = place.find(o);
    return it != place.end() ? "#" + std::to_string(it->second) : std::string("outside");
  };
  std::ostringstream out;
  for (std::size_t k = 0; k < all.size(); ++k) {
    GVObject* o = all[k];
    out << "#" << k << " type " << o->GetType() << " owner " << at(o->GetOwner()) << "\n";
    for (GVProperty* p : o->GetPropertySet().GetProperties()) {
      out << "  " << p->GetType() << " flags " << p->GetFlags() << " ";
      if (p->GetType() == ZQProperty::kId) {
        out << "(id)";
      } else if (auto* ref = dynamic_cast<GVSRef*>(p)) {
        out << "-> " << at(ref->GetValue());
      } else if (auto* refs = dynamic_cast<GVVRef*>(p)) {
        out << "->";
        for (GVObject* target : refs->GetValueList().items()) out << " " << at(target);
      } else if (dynamic_cast<GVSPropertyT<PtUCObjectId>*>(p) != nullptr) {
        out << "(unique id)";
      } else {
        out << p->DumpValue();
      }
      out << "\n";
    }
    std::vector<std::string> subscribers;
    for (const GVSubscriberReference* r : o->GetSubscriberList().items()) {
      if (r->GetReferenceCount() == 0) continue;
      subscribers.push_back(at(dynamic_cast<GVObject*>(r->GetSubscriber())) + "/" +
                            std::to_string(r->GetReferenceCount()) + "/" +
                            std::to_string(r->GetSubscriberType()));
    }
    std::sort(subscribers.begin(), subscribers.end());
    out << "  subscribers";
    for (const std::string& s : subscribers) out << " " << s;
    out << "\n";
  }
  return out.str();
}

// FNV-1a over the text: the same on every machine and run.
std::uint64_t Digest(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

using ExtractionDigestTest = ModelLibraryTest;

TEST_F(ExtractionDigestTest, TheGeneratedModelGivesTheTreeItAlwaysGave) {
  GeneratedModel g;
  xvDataExtractor x(g.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success);
  MBModel* model = x.AdoptModel();
  ASSERT_NE(model, nullptr);
  // The model is made today: the dates it holds are today's, written as
  // the model's creation date is.
  std::string text = Written(model);
  const GVProperty* created = model->FindProperty(ZQProperty::kCreatedDate, KWTFalse);
  ASSERT_NE(created, nullptr);
  const std::string today = created->DumpValue();
  ASSERT_FALSE(today.empty());
  for (std::size_t at = text.find(today); at != std::string::npos; at = text.find(today, at))
    text.replace(at, today.size(), "(today)");
  const std::uint64_t digest = Digest(text);
  // (An attribute of an entity kept here only is extracted as kept here.)
  EXPECT_EQ(digest, 0xaaee0251f872d861ull) << std::hex << "digest 0x" << digest << "\n" << text;
  model->Expunge(KWTFalse);
}

}  // namespace
}  // namespace procconvert_test
