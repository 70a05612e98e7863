#pragma once
// QNOQuillon: the process-wide narrow entry point through which a
// model-level client loads, saves, locates and removes whole persistence
// units, asks for object information and a unit's path, and reaches the
// class metadata and the permission sets, without handling repository
// objects, libraries or update scripts itself.
#include "platform/core/collections.h"
#include "platform/core/wintypes.h"
#include "repoobjects_export.h"
#include "repository/repocore/long_id.h"
#include "repository/repocore/permission_set.h"
#include "repository/repomodels/qn_path.h"
#include "repository/repomodels/quillon_metadata.h"

class CQNAbstractAppCallback;
class CQNLibrary;
class CQNPersistenceUnit;
class QNORepositoryI;

// What "qn_Object_Info2" tells of an object.
struct REPOOBJECTS_API QNOQuillonObjectInfo {
  QNOQuillonObjectInfo() = default;
  ~QNOQuillonObjectInfo();
  void Clear() { *this = QNOQuillonObjectInfo(); }

  unsigned long m_nObjectId = 0;
  unsigned long m_nContainerId = 0;
  unsigned long m_nValue2 = 0;
  unsigned short m_nClassId = 0;
  unsigned short m_nSubKind = 0;
  unsigned long m_nValue5 = 0;
  unsigned long m_nValue6 = 0;
  unsigned long m_nMasterId = 0;
  CString m_strName;
  QNOLongId m_OriginId;
  bool m_bFlag1 = false;
  bool m_bFlag2 = false;
  bool m_bFlag3 = false;
};

class REPOOBJECTS_API QNOQuillonI {
 public:
  QNOQuillonI() = default;
  QNOQuillonI(const QNOQuillonI&) = default;
  QNOQuillonI& operator=(const QNOQuillonI&) = default;

  virtual bool IsConnected() = 0;
  virtual bool GetObjectInfo(unsigned long objectId, QNOQuillonObjectInfo& info) = 0;
  virtual CQNPersistenceUnit* LoadPersistenceUnit(QNOPath path, unsigned long openFlags) = 0;
  virtual CQNPersistenceUnit* LoadPersistenceUnit(const CString& originIdText) = 0;
  virtual CQNPersistenceUnit* LoadPersistenceUnit(unsigned long objectId, unsigned long openFlags,
                                                  CQNLibrary* library, unsigned long version,
                                                  unsigned long subObjectId, bool templateFlag) = 0;
  virtual CQNPersistenceUnit* SavePersistenceUnit(CQNLibrary* library, const char* name,
                                                  unsigned short subKind,
                                                  CQNAbstractAppCallback* callback,
                                                  unsigned char* originId,
                                                  CQNPersistenceUnit* existing,
                                                  unsigned long flags) = 0;
  virtual CQNPersistenceUnit* SavePersistenceUnit(unsigned long libraryId, const char* name,
                                                  unsigned short subKind,
                                                  CQNAbstractAppCallback* callback,
                                                  unsigned char* originId,
                                                  CQNPersistenceUnit* existing,
                                                  unsigned long flags) = 0;
  virtual bool RemovePersistenceUnit(QNOPath path, unsigned long unused) = 0;
  virtual bool GetPersistenceUnitInfo(QNOPath path, QNOPath& outPath, QNOQuillonObjectInfo& info,
                                      unsigned long flags, long byLibrary) = 0;
  virtual bool GetPersistenceUnitAccessMode(CQNPersistenceUnit* unit, unsigned long& mode) = 0;
  virtual QNOMetadataI* Metadata(QNORepositoryI* repository) = 0;
  virtual QNOPermissionSetI* Permissions(unsigned long user) = 0;
  virtual CString PersistenceUnitPath(CQNPersistenceUnit* unit) = 0;

 protected:
  ~QNOQuillonI() = default;
};

class REPOOBJECTS_API QNOQuillon : public QNOQuillonI {
 public:
  // The singleton, made on first use.
  static QNOQuillon* Instance();
  // Destroys the singleton and its metadata (the next Instance makes a new
  // one).
  static void Terminate();

  bool IsConnected() override;
  // On failure the record is cleared and the answer is false.
  bool GetObjectInfo(unsigned long objectId, QNOQuillonObjectInfo& info) override;
  CQNPersistenceUnit* LoadPersistenceUnit(QNOPath path, unsigned long openFlags) override;
  // The text must be 40 hexadecimal digits; anything else gives null.
  CQNPersistenceUnit* LoadPersistenceUnit(const CString& originIdText) override;
  CQNPersistenceUnit* LoadPersistenceUnit(unsigned long objectId, unsigned long openFlags,
                                          CQNLibrary* library, unsigned long version,
                                          unsigned long subObjectId, bool templateFlag) override;
  CQNPersistenceUnit* SavePersistenceUnit(CQNLibrary* library, const char* name,
                                          unsigned short subKind, CQNAbstractAppCallback* callback,
                                          unsigned char* originId, CQNPersistenceUnit* existing,
                                          unsigned long flags) override;
  CQNPersistenceUnit* SavePersistenceUnit(unsigned long libraryId, const char* name,
                                          unsigned short subKind, CQNAbstractAppCallback* callback,
                                          unsigned char* originId, CQNPersistenceUnit* existing,
                                          unsigned long flags) override;
  bool RemovePersistenceUnit(QNOPath path, unsigned long unused) override;
  bool GetPersistenceUnitInfo(QNOPath path, QNOPath& outPath, QNOQuillonObjectInfo& info,
                              unsigned long flags, long byLibrary) override;
  bool GetPersistenceUnitAccessMode(CQNPersistenceUnit* unit, unsigned long& mode) override;
  // The metadata of the repository (the current one for null): kept while
  // it is the same repository, made anew for another one; null without a
  // repository.
  QNOMetadataI* Metadata(QNORepositoryI* repository) override;
  // A new set for the user (reference count 1; the caller releases it).
  QNOPermissionSetI* Permissions(unsigned long user) override;
  CString PersistenceUnitPath(CQNPersistenceUnit* unit) override;

  // The model id a path names (0 for none); with complete, the path is
  // rebuilt with the ids found and the repository's service.
  unsigned long FillQNOPath(QNOPath& path, bool complete);

  // Reads 40 hexadecimal digits into a long id (marker 0xFF); false for a
  // text of another length or with other characters.
  static bool ReadOriginIdText(const CString& text, QNOLongId& id);

 private:
  QNOQuillon() = default;
  QNOQuillon(const QNOQuillon& other) : QNOQuillonI(other), m_pMetadata(other.m_pMetadata) {}
  QNOQuillon& operator=(const QNOQuillon&) = delete;
  virtual ~QNOQuillon();

  // "qn_Object_Find" of a long id: the object id, 0 when none or on a
  // server failure (failed set).
  static unsigned long FindObject(const QNOLongId& id, bool* failed);

  QNOMetadataI* m_pMetadata = nullptr;
  static QNOQuillon* c_pxInstance;
};

// The singleton (QNOQuillon::Instance).
REPOOBJECTS_API QNOQuillon* Quillon();
REPOOBJECTS_API int QuillonId();
