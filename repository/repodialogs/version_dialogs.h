#pragma once
// Three small dialogs at the edge of the repository user interface:
//
// - QNUIDebugOptionsDlg: switches the repository layer's diagnostic outputs
//   (timing and update-record dumps, numbered debug switches) and the DBMS
//   client's SQL log.
// - QNUILabelVersionDlg: the name and description of a new marked version;
//   it proposes "MS<n>: <item>" with the first n the catalogue lacks.
// - QNUISplash: the start-up splash over the platform's splash window,
//   with a drawing hook that runs after the bitmap is drawn.
#include <memory>
#include <string>

#include "platform/core/services.h"
#include "platform/core/wintypes.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_frame.h"
#include "repodialogs_export.h"
#include "repository/repodialogs/qn_dialog.h"

class QNRCatalogI;
class QPainter;
class QRect;

class REPODIALOGS_API QNUIDebugOptionsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 30167;
  static constexpr int kSaveTimings = 30202, kUpdateRecords = 30203, kSqlLogging = 30204,
                       kTransit = 30206, kMetadata = 30209, kDiagnostics = 30231,
                       kSupertype = 30288, kManyToMany = 30289;
  // The DBMS kind whose client keeps no SQL log here.
  static constexpr WORD kOracle = 174;

  QNUIDebugOptionsDlg() : CDialog(kTemplate, nullptr) {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSQLLogging();
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  // The numbered switch of each box.
  static constexpr std::pair<int, int> kSwitches[] = {
      {kTransit, 3}, {kMetadata, 2}, {kDiagnostics, 4}, {kSupertype, 5}, {kManyToMany, 6}};
};

class REPODIALOGS_API QNUILabelVersionDlg : public CQNDialog {
 public:
  static constexpr UINT kTemplate = 20305;
  static constexpr int kName = 30001, kDescription = 30012;
  static constexpr UINT kNameLimit = 129, kDescriptionLimit = 254;

  QNUILabelVersionDlg(CWnd* parent, QNRCatalogI* catalogue, int item)
      : CQNDialog(kTemplate, parent, 3), m_pCatalogue(catalogue), m_nItem(item) {}
  // The first "MS<n>: <name>" (n from 1) the catalogue does not hold.
  static std::string ProposedName(QNRCatalogI* catalogue, const std::string& name);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnNameChange();
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  QNRCatalogI* m_pCatalogue = nullptr;
  int m_nItem = 0;
  std::string m_strVersionName;
  std::string m_strDescription;
};

class REPODIALOGS_API QNUISplash : public CSplashWindow {
 public:
  static constexpr UINT kShowTime = 2500;
  static constexpr UINT kBmpFirst = 30170, kBmpSecond = 30178, kBmpDefault = 30172;
  // The bitmap: 30170 with `first`, else 30178 with `second` non-zero,
  // else 30172. The window shows it for 2500 ms.
  QNUISplash(bool first, int second, CWnd* parent = nullptr);
  ~QNUISplash() override;
  static UINT BitmapOf(bool first, int second) {
    return first ? kBmpFirst : second != 0 ? kBmpSecond : kBmpDefault;
  }
  UINT GetBitmapId() const { return m_nBitmap; }
  BOOL IsShown() const { return m_bShown; }
  // How often the hook ran.
  int HookRuns() const { return m_nHookRuns; }

 protected:
  // Runs once the bitmap is drawn, over it; draws nothing by default.
  virtual void OnDrawAfterBitmap(QPainter& painter, const QRect& area);

 private:
  class PaintHook;
  UINT m_nBitmap = 0;
  BOOL m_bShown = FALSE;
  int m_nHookRuns = 0;
  std::unique_ptr<PaintHook> m_pHook;
};
