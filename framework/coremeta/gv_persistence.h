#pragma once
// The persistence controller: writes an object tree, with the user-defined
// property types it uses, to a framework stream behind a header naming the
// format, and builds the tree again from such a stream. The stream is a
// flat sequence of typed values tagged by one-character tokens: the header,
// the factory registry's global section (token 17), then one record per
// object (token 2 ... 18) in depth-first order, each object before its
// ownees, with one property record (token 1) per property. The layout is
// written down in docs/persistence_stream.md.
#include <cstdint>
#include <vector>

#include "coremeta_export.h"
#include "framework/coremeta/gv_factory.h"
#include "framework/coremeta/gv_object_sem.h"
#include "framework/coremeta/gv_walker.h"
#include "framework/coretools/kwt_list.h"
#include "framework/coretools/kwt_string.h"

class GVObject;
class GVProperty;
class GVStream;
class GVUDPMap;

namespace pm::coremeta {
// The persistence-unit type: no library registers it; a model root says it
// is a unit through IsPersistenceUnit.
constexpr std::int16_t kPersistenceUnitType = 530;
// The nearest object, start first, of the unit type (by class or by the
// registry's supertypes) or answering IsPersistenceUnit; null for none.
COREMETA_API GVObject* FindPersistenceUnit(GVObject* start);
// Registered object types (any kind), and registered property types.
COREMETA_API bool IsObjectType(std::int16_t type);
COREMETA_API bool IsPropertyType(std::int16_t type);
}  // namespace pm::coremeta

class COREMETA_API GVPersHeader {
 public:
  enum result {
    ok = 0,
    failed = 1,
    badPrefix = 2,
    newerMajor = 3,
    newerMinor = 4,
    otherCompany = 5,
    otherProduct = 6
  };
  // The running product's header, from the product identification; without
  // one it throws EXUnexpected.
  GVPersHeader();
  GVPersHeader(long major, long minor, KWTString company, KWTString product, KWTString version);

  result SaveTo(GVStream& stream);
  // After an accepted read the header describes the stream.
  result RestoreFrom(GVStream& stream);

  long GetMajorVersion() const { return m_nMajor; }
  long GetMinorVersion() const { return m_nMinor; }
  KWTString GetCompanyCode() const { return m_xCompany; }
  KWTString GetProductCode() const { return m_xProduct; }
  KWTString GetProductVersion() const { return m_xVersion; }

  // The major and minor versions in a file format version text: spaces
  // dropped, parts split at commas, each part's leading decimal number.
  static void ParseFormatVersion(const KWTString& text, long& major, long& minor);

 private:
  static const char* m_pcHeaderPrefix;
  long m_nMajor = 0;
  long m_nMinor = 0;
  KWTString m_xCompany;
  KWTString m_xProduct;
  KWTString m_xVersion;
};

struct GVPersObjectHeader {
  std::int16_t m_nType = 0;
  long m_nId = 0;
  long m_nOwnerId = 0;
  std::uint16_t m_nFlags = 0;
};

class COREMETA_API GVPersExBadTree {};

class COREMETA_API GVPersExObjectCreation {
 public:
  explicit GVPersExObjectCreation(std::int16_t type) : m_nType(type) {}
  std::int16_t GetType() const { return m_nType; }

 private:
  std::int16_t m_nType;
};

// Objects made by a restore run no creation semantics and take fresh ids.
class COREMETA_API GVPersFactoryContext : public GVFactoryContext {
 public:
  KWTBoolean SemanticsNeeded() const override { return KWTFalse; }
  std::int32_t RequestId() override {
    const std::int32_t id = static_cast<std::int32_t>(m_nId);
    m_nId = 0;
    return id;
  }

 private:
  long m_nId = 0;
};

class COREMETA_API GVPersSemanticContext : public GVObjectSemContext {};

class COREMETA_API GVPersSaveVisitor : public GVVisitor {
 public:
  explicit GVPersSaveVisitor(GVStream& stream) : m_pxStream(&stream) {}
  // Writes the object's record; a null object throws GVPersExBadTree.
  void Visit(GVObject* object) override;
  virtual void SaveObjectHeader(GVPersObjectHeader& header, GVObject& object);
  virtual void SaveProperties(GVObject& object);
  virtual void SaveProperty(std::int16_t type, GVProperty& property, GVObject& object);

 protected:
  GVStream& Stream() const { return *m_pxStream; }

 private:
  GVStream* m_pxStream;
};

class COREMETA_API GVPersRestoreVisitor : public GVVisitor {
 public:
  explicit GVPersRestoreVisitor(GVStream& stream) : m_pxStream(&stream) {}
  // Reads what follows a record's owner id into the object: its flags,
  // its property records and the closing token.
  void Visit(GVObject* object) override;
  // For the next Visit only: the id record goes straight into the id
  // property, as for a throw-away object.
  void SetFlush(KWTBoolean flush) { m_bFlush = flush; }

 private:
  GVStream* m_pxStream;
  KWTBoolean m_bFlush = KWTFalse;
};

class COREMETA_API GVPersController {
 public:
  enum result {
    ok = 0,
    headerFailed = 1,
    badToken = 3,
    badPrefix = 5,
    newerMajor = 6,
    newerMinor = 7,
    otherCompany = 8,
    otherProduct = 9
  };
  GVPersController() = default;
  GVPersController(const GVPersController&) = delete;
  GVPersController& operator=(const GVPersController&) = delete;
  virtual ~GVPersController();

  // 1 also when the stream failed while it was written (a full disk).
  // Without a persistence unit at or above start: EXUnexpected.
  result SaveTo(GVStream& stream, GVObject* start, GVPersHeader& header);
  // A failed restore (3 or an exception) leaves none of the objects it
  // made alive; the exception passes on.
  result RestoreFrom(GVStream& stream, GVObject*& root, GVPersHeader& header);

 protected:
  // Null for a record that cannot come from a save: cut short, or an object
  // after the first whose owner was not made before it.
  GVObject* CreateObject(GVPersRestoreVisitor& visitor, GVUDPMap* map);

 private:
  void ExpungeMade();

  GVStream* m_pxSaveStream = nullptr;
  GVStream* m_pxRestoreStream = nullptr;
  KWTSList<GVObject*> m_xMade;
  std::vector<long> m_xMadeIds;
  GVPersFactoryContext m_xFactoryContext;
  GVPersSemanticContext m_xSemanticContext;
};
