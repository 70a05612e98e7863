#pragma once
// The class metadata of a repository as model-level clients see it through
// the narrow interface: the superclass of a class, the id of a class name,
// whether an association of a property with a class is maintained by the
// client, and the bypass set (the property-class pairs the permission check
// lets pass). QNOMetadataFileQualifier places client metadata file names
// next to the running program.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/collections.h"
#include "platform/core/wintypes.h"
#include "repoobjects_export.h"
#include "repository/repocore/reference_counted.h"

class CQNRepository;

class REPOOBJECTS_API QNOMetadataI : public QNReferenceCountedI {
 public:
  QNOMetadataI() = default;
  QNOMetadataI(const QNOMetadataI&) = default;
  QNOMetadataI& operator=(const QNOMetadataI&) = default;
  ~QNOMetadataI() override;
  // 0 for a class without a superclass or not listed.
  virtual unsigned short SuperClassId(unsigned short classId) = 0;
  // Exact (byte) comparison; 0 when no class has the name.
  virtual unsigned short ClassIdFromName(const CString& name) = 0;
  // False when the pair is in the bypass set.
  virtual bool IsNotBypassed(unsigned long value, unsigned short key) = 0;
  // The flag of the association (class, property, client); false without one.
  virtual bool IsClientMaintained(unsigned long classId, unsigned short propertyId,
                                  unsigned short clientId) = 0;
  virtual void AddBypass(unsigned long value, unsigned short key) = 0;
};

class REPOOBJECTS_API QNOMetadata : public QNOMetadataI {
 public:
  // The metadata of the repository (the current one for null; none
  // either: the integer 666 is thrown). Reference count 1.
  explicit QNOMetadata(CQNRepository* repository);
  ~QNOMetadata() override;
  QNOMetadata(const QNOMetadata&) = delete;
  QNOMetadata& operator=(const QNOMetadata&) = delete;

  void AddReference() override { ++m_nReferences; }
  void RemoveReference() override;
  unsigned short SuperClassId(unsigned short classId) override;
  unsigned short ClassIdFromName(const CString& name) override;
  // The first call lets the repository fill the set (PopulateBypassSet).
  bool IsNotBypassed(unsigned long value, unsigned short key) override;
  bool IsClientMaintained(unsigned long classId, unsigned short propertyId,
                          unsigned short clientId) override;
  void AddBypass(unsigned long value, unsigned short key) override;

  // The handle of the repository the tables were read from.
  DWORD RepositoryHandle() const { return m_nRepository; }
  DWORD ClassRows() const { return m_nClassRows; }
  DWORD AssociationRows() const { return m_nAssociationRows; }
  // The number of values the bypass set holds for a key.
  std::size_t BypassCount(unsigned short key) const {
    const auto it = m_Bypass.find(key);
    return it != m_Bypass.end() ? it->second.size() : 0;
  }

 private:
  // Reads both queries again when the repository reloaded its class table
  // since they were read (a repository that is gone keeps what was read).
  void Refresh();
  void Load(CQNRepository* repository);

  long m_nReferences = 1;
  DWORD m_nRepository = 0;
  DWORD m_nGeneration = 0;
  DWORD m_nClassRows = 0;
  DWORD m_nAssociationRows = 0;
  // Indexes over the rows, the first row of a key winning.
  std::unordered_map<unsigned short, unsigned short> m_SuperClasses;
  std::unordered_map<std::string, unsigned short> m_ClassIds;
  std::unordered_map<std::uint64_t, bool> m_ClientMaintained;
  bool m_bBypassLoaded = false;
  std::unordered_map<unsigned short, std::vector<unsigned long>> m_Bypass;
};

class REPOOBJECTS_API QNOMetadataFileQualifier {
 public:
  // The prefix is the running program's folder.
  QNOMetadataFileQualifier();
  // The prefix is the folder of the program path given.
  explicit QNOMetadataFileQualifier(const char* programPath);
  virtual ~QNOMetadataFileQualifier();
  QNOMetadataFileQualifier(const QNOMetadataFileQualifier&) = default;
  QNOMetadataFileQualifier& operator=(const QNOMetadataFileQualifier&) = default;

  CString Qualify(const CString& name) const { return m_strPrefix + name; }
  const CString& Prefix() const { return m_strPrefix; }

 private:
  CString m_strPrefix;
};
