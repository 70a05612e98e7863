#pragma once
// The target registry: the target description files (*.tgt) of the folder
// the registry names ("Target", value "Directory" of the local machine),
// listed by vendor and version, loaded by id on demand and kept for the rest
// of the process, with the default target "Ardel.tgt" where a file cannot
// be read. MIL::Terminate ends the registry.
#include <memory>

#include "framework/coretools/kwt_hash.h"
#include "framework/coretools/kwt_string.h"
#include "framework/coretools/kwt_vector.h"
#include "registryif_export.h"

class MILDirectoryIter;
class MILProductIdent;
class tgt_target;

class REGISTRYIF_API MIL {
 public:
  MIL() = delete;
  static double GetVersion() { return 1.0; }
  // Frees the target registry; the next call builds a fresh one.
  static void Terminate();
};

// Walks the target files of the folder with their characteristics.
// Status: 0 after construction, 1 ready, 3 at end, 4 error.
class REGISTRYIF_API MILTargetDirectoryIter {
 public:
  explicit MILTargetDirectoryIter(const MILProductIdent* identity);
  ~MILTargetDirectoryIter();
  MILTargetDirectoryIter(const MILTargetDirectoryIter&) = delete;
  MILTargetDirectoryIter& operator=(const MILTargetDirectoryIter&) = delete;

  // The next readable target file. A file whose characteristics read false,
  // or cannot be read at all, is skipped.
  KWTBoolean operator++();
  const KWTString& GetIdentifier() const { return m_xIdentifier; }
  const KWTString& GetType() const { return m_xType; }
  const KWTString& GetVersion() const { return m_xVersion; }
  const KWTString& GetResourceDLL() const { return m_xResourceDLL; }
  const KWTString& GetPathName() const { return m_xPathName; }
  // The file's name up to its first ".".
  const KWTString& GetTargetName() const { return m_xTargetName; }
  const KWTString& GetPathPrefix() const;
  KWTBoolean GetStatus() const { return ToKWTBoolean(m_lStatus != 4); }
  KWTBoolean IsAtEnd() const { return ToKWTBoolean(m_lStatus == 3); }

  static const KWTString m_szTargetKey;
  static const KWTString m_szDirectoryName;
  static const KWTString m_szFilePattern;
  static const KWTString m_szEmptyPrefix;

 private:
  void FindDirectory(const MILProductIdent* identity, KWTString& folder);

  long m_lStatus = 0;
  KWTString m_xIdentifier, m_xType, m_xVersion, m_xResourceDLL;
  KWTString m_xPathName, m_xTargetName;
  std::unique_ptr<MILDirectoryIter> m_pxIter;
};

class MILTargetEntryBaseVisitor;

// Entries compare and order by their names, exactly.
class REGISTRYIF_API MILTargetEntryBase {
 public:
  explicit MILTargetEntryBase(const KWTString& name) : m_xName(name) {}
  virtual KWTBoolean IsVersion() const = 0;
  virtual KWTBoolean MatchesTarget(const tgt_target* target) const = 0;
  virtual void AcceptVisitor(MILTargetEntryBaseVisitor& visitor);
  virtual ~MILTargetEntryBase();
  const KWTString& GetName() const { return m_xName; }
  bool operator==(const MILTargetEntryBase& other) const { return m_xName == other.m_xName; }
  bool operator<(const MILTargetEntryBase& other) const { return m_xName < other.m_xName; }

 private:
  KWTString m_xName;
};

class REGISTRYIF_API MILTargetEntryVendor : public MILTargetEntryBase {
 public:
  explicit MILTargetEntryVendor(const KWTString& name) : MILTargetEntryBase(name) {}
  ~MILTargetEntryVendor() override;
  MILTargetEntryVendor(const MILTargetEntryVendor&) = delete;
  MILTargetEntryVendor& operator=(const MILTargetEntryVendor&) = delete;
  KWTBoolean IsVersion() const override { return KWTFalse; }
  KWTBoolean MatchesTarget(const tgt_target*) const override { return KWTFalse; }
  void AcceptVisitor(MILTargetEntryBaseVisitor& visitor) override;
  // The versions, sorted by display name; the vendor owns them.
  KWTPtrSortedVector<MILTargetEntryBase>& GetVersions() { return m_xVersions; }

 private:
  KWTPtrSortedVector<MILTargetEntryBase> m_xVersions{64};
};

class REGISTRYIF_API MILTargetEntryVersion : public MILTargetEntryBase {
 public:
  // The id is kept in lower case.
  MILTargetEntryVersion(const KWTString& displayName, const KWTString& targetId);
  KWTBoolean IsVersion() const override { return KWTTrue; }
  KWTBoolean MatchesTarget(const tgt_target* target) const override;
  void AcceptVisitor(MILTargetEntryBaseVisitor& visitor) override;
  const KWTString& GetTargetId() const { return m_xTargetId; }

 private:
  KWTString m_xTargetId;
};

class REGISTRYIF_API MILTargetEntryBaseVisitor {
 public:
  virtual ~MILTargetEntryBaseVisitor();
};
class REGISTRYIF_API MILTargetEntryVendorVisitor : public MILTargetEntryBaseVisitor {
 public:
  ~MILTargetEntryVendorVisitor() override;
  virtual void Visit(MILTargetEntryVendor& entry) = 0;
};
class REGISTRYIF_API MILTargetEntryVersionVisitor : public MILTargetEntryBaseVisitor {
 public:
  ~MILTargetEntryVersionVisitor() override;
  virtual void Visit(MILTargetEntryVersion& entry) = 0;
};

class REGISTRYIF_API MILTargetRegistry {
 public:
  // The instance or null; it is not made here.
  static MILTargetRegistry* GetInstance() { return c_pxSingleton; }
  // The loaded target for the id (any case), or null when neither its file
  // nor the default target can be read. The registry keeps the target.
  static tgt_target* GetTargetFromId(const KWTString& id);
  static long GetTargetVendorCount();
  static MILTargetEntryVendor* GetTargetVendor(long index);

  static const KWTString c_szDefaultTarget;

  ~MILTargetRegistry();
  MILTargetRegistry(const MILTargetRegistry&) = delete;
  MILTargetRegistry& operator=(const MILTargetRegistry&) = delete;

 private:
  friend class MIL;
  MILTargetRegistry();
  static MILTargetRegistry* Instance();
  static KWTBoolean RestoreTarget(tgt_target& target, const KWTString& path, const KWTString& id,
                                  KWTBoolean searchPath);
  tgt_target* Load(const KWTString& id);

  KWTHDict<KWTString, tgt_target*> m_xTargets{KWTString::Hash, 64};
  KWTPtrSortedVector<MILTargetEntryVendor> m_xVendors{64};
  KWTString m_xPrefix;
  static MILTargetRegistry* c_pxSingleton;
};
