/*
 * Adds the remaining value classes to the object fixture, so that a test can make a property of
 * any of these types from its numeric code. SetUp registers a factory for each code, New creates
 * properties through the registry, and Hex turns stream contents into text that can be compared
 * with an expected record.
 */
#pragma once
// The framework's value classes registered under their built-in codes, and
// memory streams to write their records to and read them back from.
#include <sstream>
#include <string>
#include <vector>

#include "framework/coremeta/gv_origin_id.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_stream.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/coremeta/tests/gv_object_fixture.h"

namespace coremeta_test {

constexpr std::int16_t kDouble = 1036, kFloat = 85, kFloatList = 86, kIntegerList = 88,
                       kReference = 89, kReferenceList = 90, kStringList = 92, kOriginId = 93,
                       kTargetReference = 248, kFetchedList = 150;

class ValueTest : public ObjectTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, and the registrations below build on it.
    ObjectTest::SetUp();
    // The pointer is not kept: the object is made for what its construction registers, and New
    // later reaches it through the code given here.
    new GVPropertyFactoryT<GVSPropertyT<double>>(kDouble, "Double", KWTTrue, KWTFalse, 1);
    new GVPropertyFactoryT<GVSPropertyT<float>>(kFloat, "Float", KWTTrue, KWTFalse, 1);
    new GVPropertyFactoryT<GVVPropertyT<float>>(kFloatList, "FloatList", KWTTrue, KWTFalse, 1);
    new GVPropertyFactoryT<GVVPropertyT<long>>(kIntegerList, "IntegerList", KWTTrue, KWTFalse, 1);
    new GVPropertyFactoryT<GVSRef>(kReference, "Reference", KWTFalse, KWTFalse, 1);
    new GVPropertyFactoryT<GVVRef>(kReferenceList, "ReferenceList", KWTFalse, KWTFalse, 1);
    new GVPropertyFactoryT<GVVPropertyT<KWTString>>(kStringList, "StringList", KWTTrue, KWTFalse,
                                                    1);
    new GVPropertyFactoryT<GVSPropertyT<PtUCObjectId>>(kOriginId, "OriginId", KWTTrue, KWTFalse, 1);
    new GVPropertyFactoryT<GVSPropertyT<tgt_target*>>(kTargetReference, "TargetReference", KWTTrue,
                                                      KWTFalse, 1);
    // The alias refers to kStringList, whose factory is already in place at this point. Tests
    // therefore use a property of this code as a GVVPropertyT<KWTString>.
    R::RegisterAliasProperty(kFetchedList, "FetchedList", kStringList, KWTTrue, KWTFalse, KWTTrue,
                             KWTFalse);
  }

 public:
  // A new property of the type on the object.
  template <class P = GVProperty>
  static P* New(GVObject* owner, std::int16_t type) {
    // The result is null when the property is not a P, so naming the wrong class shows up as a
    // null pointer and not as a bad cast.
    return dynamic_cast<P*>(R::CreateItem(type, owner, nullptr, nullptr));
  }
  static std::string Bytes(const std::stringstream& s) { return s.str(); }
  static std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: with a signed char, FE would be negative and index outside the
    // digits. As unsigned, it gives 15 and 14, hence "FE".
    for (unsigned char c : bytes) {
      // The blank goes before every byte but the first, so there is none at the end and empty
      // input gives an empty string.
      if (!out.empty()) out += ' ';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
    return out;
  }
};

}  // namespace coremeta_test
