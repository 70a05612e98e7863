/*
 * Hands out the process's single application information; Terminate resets the pointer to null so
 * that Instance can start afresh.
 */
#include "repository/repocore/app_info.h"

QNOAppInfo* QNOAppInfo::c_pxInstance = nullptr;

QNOAppInfoI::~QNOAppInfoI() = default;

QNOAppInfo* QNOAppInfo::Instance() {
  if (c_pxInstance == nullptr) c_pxInstance = new QNOAppInfo();
  return c_pxInstance;
}

void QNOAppInfo::Terminate() {
  delete c_pxInstance;
  c_pxInstance = nullptr;
}

QNOAppInfoI* AppInfo() { return QNOAppInfo::Instance(); }
