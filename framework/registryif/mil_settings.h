#pragma once
// The product identity every registry path of this library is built from,
// the settings kept below the product's key (default connection, report
// browser definition file), INI settings and a folder iterator.
#include <memory>

#include "framework/coretools/kwt_string.h"
#include "platform/core/winfile.h"
#include "registryif_export.h"

// One registered identity per process.
class REGISTRYIF_API MILProductIdent {
 public:
  // Registers the identity when none is registered; otherwise answers the
  // registered one and ignores the texts.
  static MILProductIdent* Initialize(const KWTString& company, const KWTString& product,
                                     const KWTString& version, const KWTString& fileFormatVersion);
  static void Terminate();
  static MILProductIdent* GetProductIdent() { return ms_pxSingleton; }

  const KWTString& GetCompanyName() const { return m_xCompanyName; }
  const KWTString& GetProductName() const { return m_xProductName; }
  const KWTString& GetVersionName() const { return m_xVersionName; }
  const KWTString& GetFileFormatVersion() const { return m_xFileFormatVersion; }
  // company\product\version, the part of every registry path after "Software\".
  const KWTString& GetProductIdString() const { return m_xProductId; }

  MILProductIdent(const KWTString& company, const KWTString& product, const KWTString& version,
                  const KWTString& fileFormatVersion);

 private:
  void SetProductId_();

  KWTString m_xCompanyName, m_xProductName, m_xVersionName, m_xFileFormatVersion;
  KWTString m_xProductId;
  static MILProductIdent* ms_pxSingleton;
};

// The default database connection below "DB Connection" of the local machine.
class REGISTRYIF_API MILDBConnection {
 public:
  MILDBConnection();
  // Writes User, Database and Server; failures are not reported.
  void SaveValues();

  KWTString m_xUser;
  KWTString m_xDatabase;
  KWTString m_xServer;

  static const KWTString m_szDBConnectionKey;
  static const KWTString m_szUser;
  static const KWTString m_szDatabase;
  static const KWTString m_szServer;
};

// The report browser's definition file ("ReportBrowser", value
// "ReportDefinitionFile" of the local machine). Status 4 after a failure.
class REGISTRYIF_API MILReportBrowser {
 public:
  explicit MILReportBrowser(const MILProductIdent* identity);
  const KWTString& GetFullPath() const { return m_xFullPath; }
  KWTBoolean GetStatus() const { return ToKWTBoolean(m_lStatus != 4); }
  KWTBoolean IsAtEnd() const { return ToKWTBoolean(m_lStatus == 3); }

  static const KWTString m_szReportBrowserKey;
  static const KWTString m_szDirectoryName;

 private:
  void FindFullPath(const MILProductIdent* identity, KWTString& path);

  long m_lStatus = 0;
  KWTString m_xFullPath;
};

// An INI file; a name without a folder lives in the Windows folder.
class REGISTRYIF_API MILIniFile {
 public:
  explicit MILIniFile(const KWTString& fileName) : m_xFileName(fileName) {}
  const KWTString& GetFileName() const { return m_xFileName; }
  // At most 254 characters of the value; the default when the key is absent.
  void ReadSetting(const KWTString& section, const KWTString& key, const KWTString& defaultValue,
                   KWTString& result) const;
  KWTBoolean WriteSetting(const KWTString& section, const KWTString& key,
                          const KWTString& value) const;

 private:
  static std::unique_ptr<char[]> AllocateNullTermString(const KWTString& text);
  KWTString m_xFileName;
};

// The entries of a folder that match a pattern, as the platform's search
// yields them ("." and ".." and folders included). States: 0 not started,
// 1 on an entry, 2 no more entries, 3 nothing matched at the start, 4 error.
class REGISTRYIF_API MILDirectoryIter {
 public:
  MILDirectoryIter();
  explicit MILDirectoryIter(const KWTString& pattern);
  MILDirectoryIter(const KWTString& folder, const KWTString& pattern);
  ~MILDirectoryIter();
  MILDirectoryIter(const MILDirectoryIter&) = delete;
  MILDirectoryIter& operator=(const MILDirectoryIter&) = delete;

  KWTBoolean operator++();
  const KWTString& GetPathName() const { return m_xPathName; }
  const KWTString& GetFileName() const { return m_xFileName; }
  const KWTString& GetPathPrefix() const { return m_xPathPrefix; }
  // The pattern the search is started with (prefix and pattern).
  const char* GetSearchPattern() const { return m_pcPattern.get(); }
  KWTBoolean IsAtEnd() const { return ToKWTBoolean(m_lState == 2 || m_lState == 3); }
  KWTBoolean GetStatus() const { return ToKWTBoolean(m_lState != 4); }
  long GetState() const { return m_lState; }

 private:
  void InitFindData();
  void AllocatePattern(const KWTString& pattern);
  KWTBoolean StartIter();
  KWTBoolean Advance();

  long m_lState = 0;
  WIN32_FIND_DATA m_xFindData;
  KWTString m_xPathName, m_xFileName, m_xPathPrefix;
  std::unique_ptr<char[]> m_pcPattern;
  HANDLE m_hSearch = INVALID_HANDLE_VALUE;
};

namespace pm::registryif {

// The platform search calls the folder iterator makes; tests derive from
// BuiltFindFile to give errors the file layer does not produce.
class REGISTRYIF_API FindFileHost {
 public:
  virtual ~FindFileHost() = default;
  virtual HANDLE findFirst(LPCSTR pattern, LPWIN32_FIND_DATA data) = 0;
  virtual BOOL findNext(HANDLE search, LPWIN32_FIND_DATA data) = 0;
  virtual BOOL findClose(HANDLE search) = 0;
};
// FindFirstFile, FindNextFile and FindClose of the file layer.
class REGISTRYIF_API BuiltFindFile : public FindFileHost {
 public:
  HANDLE findFirst(LPCSTR pattern, LPWIN32_FIND_DATA data) override;
  BOOL findNext(HANDLE search, LPWIN32_FIND_DATA data) override;
  BOOL findClose(HANDLE search) override;
};
// The host is not owned; null puts BuiltFindFile back.
REGISTRYIF_API void SetFindFileHost(FindFileHost* host);
REGISTRYIF_API FindFileHost& CurrentFindFileHost();

}  // namespace pm::registryif
