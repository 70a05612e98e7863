/*
 * Fills the metadata registry from constant tables: object types first, then property types, then
 * which properties each object type uses. The use rows refer to both by number, so they come last.
 * Objects and properties are cast to the same MetaType, so their numbers must not collide; here
 * objects take 0 to 13 and properties start at 20.
 */
#include "modelstudio/shell/core/meta_registration.h"

#include <initializer_list>

#include "base/metaregistry/metadata.h"

namespace pm::shell {
namespace {

using MT = XVMetaTypes::MetaType;
using DT = XVDataTypes::DataType;

struct ObjectRow {
  int type;
  UINT name;
  int udp;
  int exportable;
};
// The name numbers do not simply follow the type: type 6 has 16008, 7 has 16006 and 8 has 16007.
// Look a name up instead of computing it from the type.
constexpr ObjectRow kObjects[] = {
    {0, 16000, 0, 0},  {1, 16001, 1, 1},  {2, 16002, 1, 1},  {3, 16003, 0, 1},  {4, 16004, 1, 1},
    {5, 16005, 1, 1},  {6, 16008, 1, 1},  {7, 16006, 1, 1},  {8, 16007, 0, 1},  {9, 16009, 0, 1},
    {10, 16010, 0, 1}, {11, 16011, 0, 1}, {12, 16120, 0, 1}, {13, 16130, 0, 1},
};

struct PropertyRow {
  int type;
  UINT name;
  int dataType;
  UINT dataTypeName;
  int exportable;
  int mustExport;
  BYTE delimited;
  BYTE sortAs;
};
// A property is identified by its type, not its name: 20, 21, 22 and 54 all carry name 16101. Type
// 22 differs from 20 and 21 only in its data type, 10 instead of 1. There is no row for 42, so the
// numbers cannot serve as table positions.
constexpr PropertyRow kProperties[] = {
    {20, 16101, 1, 16401, 1, 1, 0, 1},  {21, 16101, 1, 16401, 1, 1, 0, 1},
    {22, 16101, 10, 16401, 1, 1, 0, 1}, {23, 16102, 1, 16401, 1, 0, 0, 0},
    {24, 16103, 1, 16401, 1, 0, 0, 1},  {25, 16104, 1, 16401, 1, 0, 0, 0},
    {26, 16105, 1, 16401, 1, 0, 0, 0},  {27, 16106, 1, 16401, 1, 0, 0, 0},
    {28, 16107, 1, 16401, 1, 0, 0, 0},  {29, 16108, 1, 16401, 1, 0, 0, 0},
    {30, 16109, 6, 16402, 1, 0, 0, 1},  {31, 16110, 1, 16401, 1, 0, 0, 0},
    {32, 16111, 5, 16405, 1, 1, 0, 1},  {33, 16112, 7, 16406, 1, 0, 0, 0},
    {34, 16113, 3, 16407, 1, 0, 0, 2},  {35, 16114, 8, 16408, 1, 0, 0, 0},
    {36, 16115, 3, 16407, 1, 0, 0, 2},  {37, 16116, 3, 16407, 1, 0, 0, 2},
    {38, 16117, 3, 16407, 1, 0, 0, 2},  {39, 16118, 2, 16403, 1, 0, 0, 0},
    {40, 16119, 9, 16413, 1, 1, 0, 1},  {41, 16121, 3, 16407, 0, 0, 0, 0},
    {43, 16122, 1, 16401, 1, 0, 0, 0},  {44, 16123, 1, 16401, 0, 0, 0, 0},
    {45, 16124, 1, 16401, 0, 0, 0, 0},  {46, 14305, 1, 16401, 1, 0, 1, 0},
    {47, 14306, 1, 16401, 1, 0, 0, 0},  {48, 14307, 1, 16401, 1, 0, 1, 0},
    {49, 16120, 0, 16400, 1, 0, 1, 0},  {50, 16129, 0, 16400, 1, 0, 1, 0},
    {51, 16131, 1, 16401, 1, 0, 0, 0},  {52, 16132, 1, 16401, 1, 0, 1, 0},
    {53, 16133, 1, 16401, 1, 1, 0, 1},  {54, 16101, 1, 16401, 1, 1, 0, 1},
};

// An initializer_list does not own its numbers. They live as long as the local array uses, so a
// row must not be kept beyond RegisterDictionaryMetaData.
struct UseRow {
  int kind;
  std::initializer_list<int> properties;
};

}  // namespace

// Returns 1 when every call succeeded and 0 at the first refusal or without a registry. Entries
// made before a refusal stay registered, as nothing here takes them back.
int RegisterDictionaryMetaData() {
  CXVMetaData* registry = CXVMetaData::GetInstance();
  if (!registry) return 0;
  for (const ObjectRow& o : kObjects)
    if (!registry->RegisterMetaObject(static_cast<MT>(o.type), o.name, o.udp, o.exportable))
      return 0;
  for (const PropertyRow& p : kProperties)
    if (!registry->RegisterMetaProperty(static_cast<MT>(p.type), p.name,
                                        static_cast<DT>(p.dataType), p.dataTypeName, p.exportable,
                                        p.mustExport, p.delimited, p.sortAs))
      return 0;
  // Each row is an object type followed by its property types, registered in the order written:
  // for type 2, properties 30 and 31 go in before 26. A number added here needs its own row in
  // kProperties.
  const UseRow uses[] = {
      {1, {21, 23, 24, 25, 26, 27, 28, 29, 30, 31}},
      {2, {20, 23, 24, 30, 31, 26, 27, 28, 29}},
      {7, {22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 36}},
      {5, {22, 23, 24, 25, 26, 27, 28, 29, 30, 31}},
      {6, {22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 37}},
      {4, {21, 23, 24, 25, 26, 27, 28, 29, 30, 31, 33, 38}},
      {8, {20, 23}},
      {3, {20, 23, 32, 47, 46, 48}},
      {9, {54, 23, 39}},
      {10, {53, 23, 39, 40}},
      {11, {20, 23, 49, 41, 43, 44}},
      {12, {20, 23, 41, 43, 44}},
      {13, {20, 23, 52}},
  };
  // Makes one call per pair, so the row for type 8 registers 20 and then 23.
  for (const UseRow& u : uses)
    for (int p : u.properties)
      if (!registry->RegisterMetaPropertyUse(static_cast<MT>(u.kind), static_cast<MT>(p))) return 0;
  return 1;
}

}  // namespace pm::shell
