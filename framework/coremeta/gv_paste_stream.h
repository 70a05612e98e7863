#pragma once
// The paste half's reader of a copy buffer (layout in gv_copy_stream.h).
// Level-0 objects are made once under each target, the objects they own
// and carry under the new copies, objects placed directly under the model
// once for all targets. Every object made or found for a buffer id is
// recorded in the stream's id map, through which the references read with
// the objects are bound. Every read is checked: a short or malformed buffer
// sets the error flag, after which nothing more is read.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "coremeta_export.h"
#include "framework/coremeta/gv_clip.h"
#include "framework/coremeta/gv_persistence.h"
#include "framework/coremeta/gv_property_sem.h"
#include "framework/coremeta/gv_stream.h"

class COREMETA_API GVPastePropertyContext : public GVPropertySemanticContext {
 public:
  GVPastePropertyContext() = default;
  GVPastePropertyContext(const GVPastePropertyContext&) = default;
  GVPastePropertyContext& operator=(const GVPastePropertyContext&) = default;
  ~GVPastePropertyContext() override;
  long GetValue() const { return m_nValue; }
  void SetValue(long value) { m_nValue = value; }

 private:
  long m_nValue = 0;
};

// Pasted objects run no creation semantics and take fresh ids.
class COREMETA_API GVClipCreateContext : public GVFactoryContext {
 public:
  KWTBoolean SemanticsNeeded() const override { return KWTFalse; }
  std::int32_t RequestId() override { return 0; }
};

class COREMETA_API GVPasteStream {
 public:
  // Empties the ids result when one is given.
  GVPasteStream(GVObject* model, const void* buffer, int size, KWTOrderedVectorT<long>* ids,
                GVClipIdConverter* converter);
  GVPasteStream(const GVPasteStream&) = delete;
  GVPasteStream& operator=(const GVPasteStream&) = delete;
  virtual ~GVPasteStream();

  void ReadHeader();
  void ReadLeadingEntries();
  void ReadEntries(KWTSList<GVObject*>& targets, GVClipIdConverter* converter);
  void Finish();
  long GetError() const { return m_nError; }

 private:
  struct EntryHead {
    std::int16_t level = 0;
    long id = 0;
    char flag = 0;
    KWTString name;
    std::int16_t type = 0;
  };
  bool ReadEntryHead(EntryHead& head);
  KWTBoolean CreateObject(std::int16_t level, GVObject* target, GVClipIdConverter* converter);
  void SkipObject(KWTBoolean headerRead, long id);
  void PasteByName(long id, std::int16_t type, const KWTString& name);
  KWTBoolean UpdateExisting(GVObject* object, GVClipIdConverter* converter);
  // The rest of a record into a throw-away object.
  bool Flush();
  void Fail() { m_nError = 1; }
  // Records the id in the map; a per-pass one is forgotten by the next pass.
  void Map(long id, GVObject* object, bool perPass);
  void ResolveCreated(std::size_t from);

  long m_nError = 0;
  GVObject* m_pxModel;
  std::string m_xBytes;
  std::istringstream m_xInput;
  std::unique_ptr<GVStream> m_pxStream;
  std::vector<long> m_xPerTargetIds;
  long m_nSameModel = 0;
  // Made by this paste, in the order made: new id and level.
  std::vector<std::pair<long, std::int16_t>> m_xCreated;
  KWTHSetT<long> m_xSharedIds;
  std::unique_ptr<GVUDPMap> m_pxUDPMap;
  KWTOrderedVectorT<long>* m_pxIds;
  long m_nLevel0Count = 0;
  GVClipIdConverter* m_pxConverter;
  std::unique_ptr<GVPersRestoreVisitor> m_pxVisitor;
  // Buffer ids mapped in the running target pass outside the shared ones.
  std::vector<long> m_xPassIds;
  bool m_bInPass = false;
};
