#pragma once
// The copy buffer's writer. Layout, all values binary: 0x20, the source
// model's id (i32) and its token (u32, pm::coremeta::ModelToken), the global
// data of the unit that encloses the model (0x11 ... 0x15); 0x24 before the
// first entry; per entry 0x21 plus its type, the level (i16), the object's
// id (i32), 1 or 0 for its by-name flag, its Name (string), its type (i16)
// and its persistence record, whose owner id is the owner recorded in the
// entry and which carries the inheritable values of ancestors not copied;
// at the end 0x25.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "coremeta_export.h"
#include "framework/coremeta/gv_clip.h"
#include "framework/coremeta/gv_persistence.h"
#include "framework/coremeta/gv_stream.h"

class COREMETA_API GVClipSaveVisitor : public GVPersSaveVisitor {
 public:
  GVClipSaveVisitor(GVStream& stream, KWTHDict<GVObject*, GVClipEntry*>* entries)
      : GVPersSaveVisitor(stream), m_pxEntries(entries) {}
  void SaveObjectHeader(GVPersObjectHeader& header, GVObject& object) override;
  void SaveProperties(GVObject& object) override;

 private:
  KWTHDict<GVObject*, GVClipEntry*>* m_pxEntries;
};

class COREMETA_API GVCopyStream {
 public:
  explicit GVCopyStream(KWTHDict<GVObject*, GVClipEntry*>* entries);
  GVCopyStream(const GVCopyStream&) = delete;
  GVCopyStream& operator=(const GVCopyStream&) = delete;
  virtual ~GVCopyStream();

  // Without a persistence unit at or above the model: EXUnexpected, after
  // the header's first three values.
  void WriteHeader(GVObject* model);
  void WriteEntry(GVClipEntry* entry);
  void WriteEnd();

  long GetSize() const { return static_cast<long>(m_xBytes.size()); }
  const char* GetBytes() const { return m_xBytes.data(); }

 private:
  KWTHDict<GVObject*, GVClipEntry*>* m_pxEntries;
  std::stringstream m_xMemory;
  std::unique_ptr<GVStream> m_pxStream;
  bool m_bBeforeMarker = true;
  std::unique_ptr<GVClipSaveVisitor> m_pxVisitor;
  // What the memory holds once the end is written.
  std::string m_xBytes;
};
