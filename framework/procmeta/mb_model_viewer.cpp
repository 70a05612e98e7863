/*
 * Writes a text dump of an object tree and, on request, of the trees that one object's references
 * lead to. ShowModel clears the id dictionary, lets ShowObject and the recursive ShowChildren
 * print and record the tree, and then goes through the dictionary to dump each object and add up
 * the sizes. The tree must therefore be written before the property section. ShowNeighborhood
 * repeats this with one viewer for the object and then for each reference target, so the
 * dictionary holds just the latest tree.
 */
#include "framework/procmeta/mb_model_viewer.h"

#include <cstdio>
#include <string>
#include <typeinfo>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_origin_id.h"
#include "framework/coremeta/gv_property.h"
#include "framework/coremeta/gv_vproperty.h"
#include "platform/core/guid.h"
#include "platform/core/typename.h"
#include "platform/core/wintime.h"

namespace {

// Indentation of ShowChildren, shared by all viewers: dumps do not run at
// the same time.
int g_depth = 0;

const char kLine60[] = "************************************************************\n";

// Gives null when the accessor is null or holds another kind of value; ValueText then falls
// through to its "unsupported datatype" text.
template <class T>
T* As(GVPropertyAccessor* accessor) {
  return dynamic_cast<T*>(accessor);
}

// The value part of a property's line, by the value type of its code.
std::string ValueText(std::int16_t valueType, GVPropertyAccessor* accessor) {
  char buffer[64];
  std::string text;
  switch (valueType) {
    case 85:
      if (auto* typed = As<GVSPropertyRawAccessorT<float>>(accessor)) {
        // The buffer is large enough for any finite float: the lowest one prints as 47 characters
        // with %f, which makes 58 with the label, quotes and terminator.
        std::snprintf(buffer, sizeof buffer, ", Value='%f'",
                      static_cast<double>(typed->GetValue()));
        return buffer;
      }
      break;
    case 86:
      return ", Values= <FloatList not implemented yet>";
    case 87:
      if (auto* typed = As<GVSPropertyRawAccessorT<long>>(accessor))
        return ", Value='" + std::to_string(typed->GetValue()) + "'";
      break;
    case 88:
      if (auto* typed = As<GVVPropertyRawAccessorT<long>>(accessor)) {
        text = ", Values=";
        // Each number is followed by a space, so 3 and 7 give ", Values=3 7 " and an empty list
        // leaves just the label.
        for (long value : typed->GetValueList().items()) text += std::to_string(value) + " ";
        return text;
      }
      break;
    case 89:
      if (auto* typed = As<GVSPropertyRawAccessorT<GVObject*>>(accessor)) {
        GVObject* target = typed->GetValue();
        return target != nullptr ? ", Id=" + std::to_string(target->GetId()) : ", Null reference";
      }
      break;
    case 90:
      if (auto* typed = As<GVVPropertyRawAccessorT<GVObject*>>(accessor)) {
        text = ", Ids=";
        // Null entries are written out, so the positions in the list stay visible.
        for (GVObject* target : typed->GetValueList().items())
          text += target != nullptr ? std::to_string(target->GetId()) + " " : "<null> ";
        return text;
      }
      break;
    case 91:
      if (auto* typed = As<GVSPropertyRawAccessorT<KWTString>>(accessor))
        return ", Value='" + std::string(typed->GetValue().data()) + "'";
      break;
    case 92:
      return ", Values= <StringList not implemented yet>";
    case 93:
      if (auto* typed = As<GVSPropertyRawAccessorT<PtUCObjectId>>(accessor)) {
        const PtUCObjectId id = typed->GetValue();
        // Pads the number to at least eight hexadecimal digits: 26 becomes "+0000001A", placed
        // right after the GUID.
        std::snprintf(buffer, sizeof buffer, "+%08lX", static_cast<unsigned long>(id.GetNumber()));
        return ", Value='" + pm::platform::GuidToString(id.GetGuid()) + buffer + "'";
      }
      break;
    default:
      break;
  }
  return ", Values= <unsupported datatype>";
}

}  // namespace

MBModelViewer::MBModelViewer() : KWTHDict<long, GVObject*>(&GVIdSpace::HashId, 64) {}

MBModelViewer::~MBModelViewer() = default;

// A null root still produces the headings and a total of 0, because both tree calls return at once
// and the dictionary stays empty.
void MBModelViewer::ShowModel(GVObject* root, std::ofstream& stream) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  // The fields are not padded with zeros, so five past nine and three seconds appears as 9:5:3.
  stream << now.wMonth << "/" << now.wDay << "/" << now.wYear << ", " << now.wHour << ":"
         << now.wMinute << ":" << now.wSecond << "\n\n";
  stream << "*************\n"
         << " Object Tree\n"
         << "*************\n";
  // A viewer can be used for several dumps; without this, objects of the previous tree would be
  // dumped and counted again.
  clear();
  ShowObject(root, stream, 0);
  ShowChildren(root, stream);
  stream << "\n\n\n"
         << "*******************\n"
         << " Object Properties\n"
         << "*******************\n";
  unsigned long total = 0;
  // Objects come in the dictionary's order, which need not be that of the tree above.
  KWTHDictIter<long, GVObject*> objects(*this);
  while (++objects == KWTTrue) {
    // Dump both writes the object and returns the size that goes into the total.
    total += objects.value()->Dump(stream, 1);
    stream << "\n";
  }
  stream << "\n\n\n" << kLine60 << " Effective Model Size: " << total << "\n" << kLine60;
  stream << "\n\n\n" << kLine60 << " Factory Registry: Allocation sizes \n" << kLine60;
}

void MBModelViewer::ShowObject(GVObject* object, std::ofstream& stream, int indent) {
  if (object == nullptr) return;
  for (int i = 0; i < indent; ++i) stream << "\t";
  const GVProperty* name = object->FindProperty(ZQProperty::kName, KWTTrue);
  // typeid on the dereferenced pointer yields the object's actual class, not GVObject.
  stream << pm::platform::ReadableTypeName(typeid(*object)) << "(" << object->GetType()
         << "):\tId=" << object->GetId() << ", Name='"
         << (name != nullptr ? name->DumpValue() : std::string("<can't find name>")) << "' "
         << GVDumpPointer(object) << "'\n";
  // The id is the key, so the property section depends on ids being unique within the tree.
  insertKeyAndValue(object->GetId(), object);
}

void MBModelViewer::ShowChildren(GVObject* object, std::ofstream& stream) {
  if (object == nullptr) return;
  // Raised before the loop and lowered after it, with the null return ahead of both, so the depth
  // balances. From 0, the root's children are written with one tab, and the nested call for a
  // child raises it to 2 for the grandchildren.
  ++g_depth;
  GVOwneeListIter ownees(object, nullptr, nullptr);
  while (++ownees == KWTTrue) {
    GVObject* child = ownees.GetValue();
    ShowObject(child, stream, g_depth);
    ShowChildren(child, stream);
  }
  --g_depth;
}

void MBModelViewer::ShowProperties(GVObject* object, std::ofstream& stream) {
  if (object == nullptr) return;
  GVPropertyListIter properties(object, nullptr, nullptr);
  while (++properties == KWTTrue) {
    GVProperty* property = properties.GetValue();
    GVPropertyAccessor* accessor = property->CreateRawAccessor();
    KWTReferenceUser hold(accessor);
    // Loads the property's value into the accessor, and so must come before ValueText reads it.
    accessor->GetPropertyValue(property, object);
    std::string text = "Prop: " + pm::platform::ReadableTypeName(typeid(*property)) + ", Type=" +
                       GVFactoryRegistry::Lookup(property->GetType(), KWTString("")).data() + "(" +
                       std::to_string(property->GetType()) + ")";
    // Translate maps the property's type to the value type code that ValueText switches on.
    text += ValueText(GVFactoryRegistry::Translate(property->GetType(), KWTFalse), accessor);
    stream << "\t" << text << "\n";
  }
  stream << "\tSubscriber info:\n";
  // The returned size is ignored here; only ShowModel adds sizes up.
  object->Dump(stream, 1);
}

MBNeighborhoodVisitor::~MBNeighborhoodVisitor() = default;

void MBNeighborhoodVisitor::ShowTarget(GVObject* target) {
  if (target == nullptr) return;
  *m_pxStream << "\n" << std::flush << "\n" << std::flush;
  // Restarts the shared viewer: ShowModel clears what it recorded for the previous tree.
  m_pxViewer->ShowModel(target, *m_pxStream);
}

void MBNeighborhoodVisitor::VisitType(GVSRef* reference) {
  if (reference == nullptr || reference->GetFlag(GVProperty::kNulled) == KWTTrue) return;
  ShowTarget(reference->GetValue());
}

void MBNeighborhoodVisitor::VisitType(GVVRef* reference) {
  if (reference == nullptr || reference->GetFlag(GVProperty::kNulled) == KWTTrue) return;
  const KWTSList<GVObject*> targets = reference->GetValues();
  // No duplicates are removed, so a target listed twice is shown twice.
  for (GVObject* target : targets.items()) ShowTarget(target);
}

// Follows references one step only: the targets' trees are shown, but not the references held by
// the targets.
void MBNeighborhoodViewer::ShowNeighborhood(GVObject* object, std::ofstream& stream) {
  if (object == nullptr) return;
  MBModelViewer viewer;
  // The visitor keeps pointers to the viewer and the stream, so both must outlive it; the viewer
  // does because it is declared first.
  MBNeighborhoodVisitor neighbours(viewer, stream);
  viewer.ShowModel(object, stream);
  GVPropertyListIter properties(object, nullptr, nullptr);
  while (++properties == KWTTrue) properties.GetValue()->AcceptVisitor(&neighbours);
}
