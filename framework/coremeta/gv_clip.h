#pragma once
// The clipboard of framework objects. The copy half (GVClipList built from
// a list of objects) collects the given objects, everything they own and
// the objects their references oblige the copy to carry, drops the objects
// whose dependencies stay unresolved, and writes them in ascending distance
// from the given objects into a memory buffer (gv_copy_stream.h). The paste
// half (GVClipList built from a buffer) reads it back and makes the objects
// anew under each of a list of targets (gv_paste_stream.h). The buffer is
// private to the process: it names its source model by a token of this
// process and is never put on the system clipboard here.
#include <cstdint>
#include <memory>
#include <vector>

#include "coremeta_export.h"
#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_object_sem.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coretools/kwt_hash.h"
#include "framework/coretools/kwt_list.h"
#include "framework/coretools/kwt_vector.h"

class GVObject;
class GVCopyStream;
class GVClipList;

class COREMETA_API GVClip {
 public:
  // Written as 0x21 plus the type.
  enum entry_type { kPaste = 0, kReserved = 1, kByNameOrSame = 2 };
  // Copies the sources out of the source model and pastes them under each
  // target of the target model; true when the paste reported an id. A null
  // ids vector is replaced by a local one.
  static KWTBoolean CopyTo(KWTSList<GVObject*>& sources, GVObject& sourceModel,
                           KWTSList<GVObject*>& targets, GVObject& targetModel,
                           class GVClipIdConverter* converter, KWTOrderedVectorT<long>* ids);
};

// One object of a copy: the object through which it entered (its owner for
// given and owned objects, the referencing object for one carried along)
// and its distance from the given objects.
struct COREMETA_API GVClipEntry {
  GVObject* m_pxObject = nullptr;
  GVObject* m_pxOwner = nullptr;
  std::int16_t m_nLevel = 0;
  GVClip::entry_type m_nType = GVClip::kPaste;
};

class COREMETA_API GVClipDependency {
 public:
  GVClipDependency() = default;
  GVClipDependency(GVObject* dependent, GVObject* provider, std::int16_t propertyType,
                   GVFactoryRegistry::clip_reference referenceType)
      : m_pxDependent(dependent),
        m_pxProvider(provider),
        m_nPropertyType(propertyType),
        m_nReferenceType(referenceType) {}
  GVClipDependency(const GVClipDependency&) = default;
  GVClipDependency& operator=(const GVClipDependency&) = default;
  virtual ~GVClipDependency();
  bool operator==(const GVClipDependency& o) const {
    return m_pxDependent == o.m_pxDependent && m_pxProvider == o.m_pxProvider &&
           m_nPropertyType == o.m_nPropertyType && m_nReferenceType == o.m_nReferenceType;
  }
  GVObject* GetDependent() const { return m_pxDependent; }
  void SetDependent(GVObject* o) { m_pxDependent = o; }
  GVObject* GetProvider() const { return m_pxProvider; }
  void SetProvider(GVObject* o) { m_pxProvider = o; }
  std::int16_t GetPropertyType() const { return m_nPropertyType; }
  void SetPropertyType(std::int16_t t) { m_nPropertyType = t; }
  GVFactoryRegistry::clip_reference GetReferenceType() const { return m_nReferenceType; }
  void SetReferenceType(GVFactoryRegistry::clip_reference t) { m_nReferenceType = t; }

 private:
  GVObject* m_pxDependent = nullptr;
  GVObject* m_pxProvider = nullptr;
  std::int16_t m_nPropertyType = 0;
  GVFactoryRegistry::clip_reference m_nReferenceType = GVFactoryRegistry::kClipRegistry;
};

class COREMETA_API GVClipDependencyList : public KWTOrderedVectorT<GVClipDependency> {
 public:
  explicit GVClipDependencyList(std::size_t capacity) : KWTOrderedVectorT(capacity) {}
};

// The caller's map of source ids into the destination.
class COREMETA_API GVClipIdConverter : public GVIdConverter {
 public:
  // The id of the object that stands for the source id, or 0.
  long ConvertId(long storedId) override = 0;
  virtual void RegisterConversion(long copiedId, long createdId) = 0;
};

// A context for semantics that run during a copy (the copy itself fires
// with a plain one).
class COREMETA_API GVClipContext : public GVObjectSemContext {
 public:
  GVClipContext(std::int16_t value, GVClipList& list) : m_nValue(value), m_pxList(&list) {}
  GVClipContext(const GVClipContext&) = default;
  ~GVClipContext() override;
  void* GetPointer() const { return m_pxPointer; }
  void SetPointer(void* p) { m_pxPointer = p; }
  std::int16_t GetValue() const { return m_nValue; }
  GVClipList& GetList() const { return *m_pxList; }

 private:
  void* m_pxPointer = nullptr;
  std::int16_t m_nValue;
  GVClipList* m_pxList;
};

class COREMETA_API GVClipList {
 public:
  enum mode { plain = 0, converted = 1 };

  // The copy: collects and writes the buffer. Null objects are skipped;
  // without a persistence unit above the model it throws EXUnexpected.
  GVClipList(KWTSList<GVObject*>& objects, GVObject& model, mode mode,
             GVClipIdConverter* converter);
  // The paste: all the work is done when it returns.
  GVClipList(KWTSList<GVObject*>& targets, GVObject& model, void* buffer, int size,
             KWTOrderedVectorT<long>* ids, GVClipIdConverter* converter);
  // Both halves own what they made; copying would share it.
  GVClipList(const GVClipList&) = delete;
  GVClipList& operator=(const GVClipList&) = delete;
  virtual ~GVClipList();

  long GetBufferSize() const;
  void CopyBuffer(void* destination) const;
  // Whether the paste met a malformed buffer (it stopped reading there).
  KWTBoolean GetPasteError() const { return ToKWTBoolean(m_nPasteError != 0); }

 private:
  KWTBoolean Insert(GVObject* owner, GVObject* object, std::int16_t level, GVClip::entry_type type,
                    KWTBoolean ownerFix);
  void Expand(GVObject* object, std::int16_t level, GVClip::entry_type type);
  void AddOwnees(GVObject* object, std::int16_t level, GVClip::entry_type type);
  void AddReferences(GVObject* object, std::int16_t level, GVClip::entry_type type);
  void AddReference(GVObject* object, GVProperty* property, std::int16_t level,
                    GVClip::entry_type type, KWTBoolean ownerFix);
  void AddReferenceObject(GVObject* object, GVObject* target, std::int16_t propertyType,
                          std::int16_t level, GVClip::entry_type type,
                          GVFactoryRegistry::clip_reference referenceType, KWTBoolean ownerFix);
  void AddDependency(GVObject* dependent, GVObject* provider, std::int16_t propertyType,
                     GVFactoryRegistry::clip_reference referenceType);
  void PurgeUnresolved();

  mode m_nMode = plain;
  KWTHDict<GVObject*, GVClipEntry*> m_xEntries;
  std::unique_ptr<GVCopyStream> m_pxCopyStream;
  std::unique_ptr<GVClipDependencyList> m_pxDependencies;
  long m_nGivenCount = 0;
  GVClipIdConverter* m_pxConverter = nullptr;
  // The entries themselves, in the order made; the dictionary only finds.
  std::vector<std::unique_ptr<GVClipEntry>> m_xOwnedEntries;
  // The objects whose ownees and references wait to be collected, nearest
  // last: the collection walks depth-first without recursion.
  struct Pending;
  std::vector<Pending> m_xPending;
  long m_nPasteError = 0;
};

namespace pm::coremeta {
// The token that names a model in the buffers of this process: the same
// for the same object as long as it lives, never another object's.
COREMETA_API std::uint32_t ModelToken(const GVObject& model);
// Whether the token was handed out for this very model.
COREMETA_API bool IsModelToken(const GVObject& model, std::uint32_t token);
// Parent (152) read raw; null for none.
COREMETA_API GVObject* ParentOf(GVObject* object);
}  // namespace pm::coremeta
