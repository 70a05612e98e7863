#pragma once
// QNOPath: the text form of a stored model's place in the repository, a URL
//   <service>://<server>/<library>/<model>?lid=<id>&mid=<id>&smid=<id>,<id>&ver=<n>
// held in parsed form, parsed from text and emitted again. Ids are origin
// ids written as 40 lower-case hexadecimal digits (GetHexStr).
#include "platform/core/collections.h"
#include "platform/core/wintypes.h"
#include "repoobjects_export.h"

class REPOOBJECTS_API QNOPath {
 public:
  // EmitPath flags: what to leave out.
  static constexpr unsigned long kNoService = 0x1;
  static constexpr unsigned long kNoIds = 0x2;
  static constexpr unsigned long kNoServer = 0x4;
  static constexpr unsigned long kNoVersion = 0x8;
  static constexpr unsigned long kUnknownService = 0x1000;

  QNOPath();
  explicit QNOPath(const CString& text);
  QNOPath(const QNOPath& other);
  QNOPath& operator=(const QNOPath& other);
  // Parses the text over the current values: fields the text has nothing
  // for keep theirs, submodel ids are appended.
  QNOPath& operator=(const CString& text);
  // A path from parts (version empty); an empty server becomes
  // CurrentServer.
  QNOPath(unsigned long serviceType, const CString& service, const CString& server,
          const CString& library, const CString& model, const CString& libraryId,
          const CString& modelId, const CArray<CString>* submodelIds);
  // A path of this repository's service "Quillon".
  QNOPath(const CString& server, const CString& library, const CString& model,
          const CString& libraryId, const CString& modelId, const CString& version,
          const CArray<CString>* submodelIds);
  virtual ~QNOPath();

  // Equal service types, object texts and ports, and services equal or both
  // this repository's; the server is not compared.
  bool operator==(const QNOPath& other) const;
  bool operator!=(const QNOPath& other) const { return !(*this == other); }

  CString Server() const { return m_strServer; }
  CString Object() const { return m_strObject; }
  CString Service() const { return m_strService; }
  CString Library() const { return m_strLibrary; }
  CString Model() const { return m_strModel; }
  CString Version() const { return m_strVersion; }
  unsigned long ServiceType() const { return m_dwServiceType; }
  WORD Port() const { return m_nPort; }
  int SubmodelCount() const { return m_SubmodelIds.GetSize(); }

  // The stored id text, or with formatted its display form.
  CString LibraryId(bool formatted) const;
  CString ModelId(bool formatted) const;
  // Empty for an index outside 0 to SubmodelCount() - 1.
  CString SubmodelId(int index, bool formatted) const;

  CString EmitPath(unsigned long flags) const;

  // The server of the current connection: on SQL Server and Sybase the
  // application's "qn1" setting of section "ujm" (its part after the second
  // ";" when it has two), else the connection's current database.
  static CString CurrentServer();

  bool IsQuillonService() const;
  // Whether the text starts with a service name of this repository in its
  // exact case, "://" and at least one more character.
  static bool IsQuillonService(const char* text);

  // Service type 0, every text empty, port 0, no submodel ids.
  void SetNull();

  // Forty lower-case hexadecimal digits of the 20 bytes; forty zeros for a
  // null pointer.
  static CString GetHexStr(const unsigned char* id);

 private:
  void Parse(const CString& text);
  // The display form of an id of 40 hexadecimal digits: its GUID and
  // number; any other text is shown as it is.
  static CString FormatId(const CString& id);
  CString QueryPart() const;

  unsigned long m_dwServiceType = kUnknownService;
  CString m_strServer;
  CString m_strObject;
  WORD m_nPort = 0;
  CString m_strService;
  CString m_strLibrary;
  CString m_strModel;
  CString m_strLibraryId;
  CString m_strModelId;
  CArray<CString> m_SubmodelIds;
  CString m_strVersion;
};
