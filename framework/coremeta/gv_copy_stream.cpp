#include "framework/coremeta/gv_copy_stream.h"

#include <set>

#include "framework/coremeta/ex_base.h"
#include "framework/coremeta/gv_environment.h"
#include "framework/coremeta/gv_meta_info.h"
#include "framework/coremeta/gv_object.h"

namespace {

constexpr char kHeaderToken = 0x20;
constexpr char kLevelMarker = 0x24;
constexpr char kEndMarker = 0x25;
constexpr char kPropertyToken = 1;

GVClipEntry* EntryOf(KWTHDict<GVObject*, GVClipEntry*>* entries, GVObject* object) {
  GVClipEntry* entry = nullptr;
  return entries != nullptr && entries->find(object, entry) == KWTTrue ? entry : nullptr;
}

}  // namespace

void GVClipSaveVisitor::SaveObjectHeader(GVPersObjectHeader& header, GVObject& object) {
  GVClipEntry* entry = EntryOf(m_pxEntries, &object);
  if (entry != nullptr && entry->m_pxOwner != nullptr)
    header.m_nOwnerId = entry->m_pxOwner->GetId();
  GVPersSaveVisitor::SaveObjectHeader(header, object);
}

void GVClipSaveVisitor::SaveProperties(GVObject& object) {
  GVPersSaveVisitor::SaveProperties(object);
  KWTOrderedVectorT<std::int16_t> inheritable(64);
  if (GVMetaInfo::GetInheritableProperties(object.GetType(), inheritable) != KWTTrue) return;
  for (std::size_t i = 0; i < inheritable.entries(); ++i) {
    const std::int16_t code = inheritable[i];
    // The nearest ancestor's value outside the copy goes with the object;
    // a copied ancestor carries it itself.
    std::set<GVObject*> seen;
    for (GVObject* a = &object; a != nullptr && seen.insert(a).second;) {
      auto* held = const_cast<GVProperty*>(a->FindProperty(code, KWTFalse));
      if (held != nullptr && a != &object) {
        Stream() << kPropertyToken << static_cast<short>(code);
        held->SaveTo(Stream());
        break;
      }
      a = pm::coremeta::ParentOf(a);
      if (a != nullptr && EntryOf(m_pxEntries, a) != nullptr) break;
    }
  }
}

GVCopyStream::GVCopyStream(KWTHDict<GVObject*, GVClipEntry*>* entries)
    : m_pxEntries(entries),
      m_pxStream(std::make_unique<GVStream>(m_xMemory, KWTStream::binary)),
      m_pxVisitor(std::make_unique<GVClipSaveVisitor>(*m_pxStream, entries)) {}

GVCopyStream::~GVCopyStream() = default;

void GVCopyStream::WriteHeader(GVObject* model) {
  GVStream& stream = *m_pxStream;
  stream << kHeaderToken << model->GetId()
         << static_cast<unsigned long>(pm::coremeta::ModelToken(*model));
  GVObject* unit = pm::coremeta::FindPersistenceUnit(model);
  if (unit == nullptr)
    throw EXUnexpected(KWTString("GVClipboard"), KWTString(static_cast<long>(__LINE__), 10));
  pm::coremeta::CurrentEnvironment().SaveGlobals(stream, unit);
}

void GVCopyStream::WriteEntry(GVClipEntry* entry) {
  GVStream& stream = *m_pxStream;
  if (m_bBeforeMarker && entry->m_nLevel >= 0) {
    m_bBeforeMarker = false;
    stream << kLevelMarker;
  }
  GVObject* object = entry->m_pxObject;
  GVSPropertyAccessorT<KWTString> name{KWTString("")};
  if (object->GetProperty(ZQProperty::kName, name) != KWTTrue) name.SetValue(KWTString(""));
  stream << static_cast<char>(0x21 + entry->m_nType) << static_cast<short>(entry->m_nLevel)
         << object->GetId()
         << static_cast<char>(object->GetFlag(GVObject::kOwnedOnly) == KWTTrue ? 1 : 0)
         << name.GetValue() << static_cast<short>(object->GetType());
  // A copy semantic may prepare the object; it cannot stop the copy.
  GVObjectSem* vetoer = nullptr;
  GVObjectSemContext context;
  GVObjectSemReg::FireSemantics(GVObjectSem::kCopy, object, vetoer, &context, KWTFalse);
  m_pxVisitor->Visit(object);
}

void GVCopyStream::WriteEnd() {
  *m_pxStream << kEndMarker;
  m_pxStream->flush();
  m_xBytes = m_xMemory.str();
}
