#pragma once
// The application information through which a client program tells the
// repository layer its build number: one instance per process, made on
// first use and deleted by Terminate.
#include "repoobjects_export.h"
#include "repository/repocore/qn_types.h"

class REPOOBJECTS_API QNOAppInfoI {
 public:
  virtual void SetClientBuildNumber(DWORD build) = 0;
  virtual DWORD ClientBuildNumber() = 0;

 protected:
  virtual ~QNOAppInfoI();
};

class REPOOBJECTS_API QNOAppInfo : public QNOAppInfoI {
 public:
  void SetClientBuildNumber(DWORD build) override { m_nClientBuildNumber = build; }
  DWORD ClientBuildNumber() override { return m_nClientBuildNumber; }

  // The instance, made (build number 0) when there is none.
  static QNOAppInfo* Instance();
  // Deletes the instance; the next Instance makes a new one.
  static void Terminate();

 private:
  QNOAppInfo() = default;
  ~QNOAppInfo() override = default;
  QNOAppInfo(const QNOAppInfo&) = delete;
  QNOAppInfo& operator=(const QNOAppInfo&) = delete;

  static QNOAppInfo* c_pxInstance;
  DWORD m_nClientBuildNumber = 0;
};

// The application information of the process (QNOAppInfo::Instance).
REPOOBJECTS_API QNOAppInfoI* AppInfo();
