// The debug options, the label-version dialog and the splash.
#include "repository/repodialogs/version_dialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "platform/core/format_message.h"
#include "platform/core/resources.h"
#include "repository/dbaccess/dbclient/dbclient.h"
#include "repository/repocore/debug_dump.h"
#include "repository/repodialogs/qn_catalog.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "uiresources/string_ids.h"

namespace {

// Carries diagnostic switches between check boxes and their owners, proposes and checks the name
// of a new marked version, and paints over a splash bitmap. Debug settings are read when the
// dialog opens and written back in OnOK; the click handler merely vets the SQL box in between. The
// label dialog leaves its results in m_strVersionName and m_strDescription, for the caller to read
// once DoModal returns IDOK. The splash owns an event filter that hands each finished paint to a
// virtual drawing hook.
constexpr UINT kIdsNoConnection = 20750;
constexpr UINT kIdsSqlServerOnly = 58124;
constexpr UINT kIdsNameExists = 20725;

}  // namespace

// --- Debug options ---------------------------------------------------------------------------

BOOL QNUIDebugOptionsDlg::OnInitDialog() {
  // The controller may be null. The channel and switch boxes are then left alone here and skipped
  // again in OnOK, while the SQL box works without it.
  QNODebugDumpControllerI* controller = DebugDumpController();
  if (controller != nullptr) {
    CheckDlgButton(kSaveTimings, controller->HasChannel(DDCSaveTimingKey()) ? 1 : 0);
    CheckDlgButton(kUpdateRecords, controller->HasChannel(DDCUpdateRecordKey()) ? 1 : 0);
    // OnOK walks the same table, so a box is saved to the switch it was loaded from: box 30206,
    // for example, reads and writes switch 3.
    for (const auto& [id, number] : kSwitches)
      CheckDlgButton(id, controller->GetSwitch(number) != 0 ? 1 : 0);
  }
  CheckDlgButton(kSqlLogging, _IsSQLLoggingActivated() != 0 ? 1 : 0);
  return TRUE;
}

// Takes the tick back when there is no connection, or when the box is ticked and the DBMS is
// kOracle. The log itself does not change until OnOK.
void QNUIDebugOptionsDlg::OnSQLLogging() {
  pm::platform::ScopedResourceHandle resources(pm::repodialogs::RepoDialogsModule());
  if (QNIsConnected() == 0) {
    AfxMessageBox(pm::repodialogs::RepoDialogsText(kIdsNoConnection).c_str(), MB_OK);
    CheckDlgButton(kSqlLogging, 0);
    return;
  }
  if (IsDlgButtonChecked(kSqlLogging) != 0 && QNGetDBMSType() == kOracle) {
    AfxMessageBox(pm::repodialogs::RepoDialogsText(kIdsSqlServerOnly).c_str(), MB_OK);
    CheckDlgButton(kSqlLogging, 0);
  }
}

// The SQL log has a toggle, not a setter, so it is called only when box and state differ: ticked
// with the log off gives true != false and flips it, ticked with the log on leaves it running.
void QNUIDebugOptionsDlg::OnOK() {
  if (QNODebugDumpControllerI* controller = DebugDumpController()) {
    for (const auto& [id, key] :
         {std::pair<int, const CString*>{kSaveTimings, &DDCSaveTimingKey()},
          std::pair<int, const CString*>{kUpdateRecords, &DDCUpdateRecordKey()}}) {
      const bool on = IsDlgButtonChecked(id) != 0;
      controller->SetChannel(*key, on, on);
    }
    for (const auto& [id, number] : kSwitches)
      controller->SetSwitch(number, IsDlgButtonChecked(id) != 0 ? 1 : 0);
  }
  // The client's switch flips the log.
  if ((IsDlgButtonChecked(kSqlLogging) != 0) != (_IsSQLLoggingActivated() != 0))
    dbg_KWConnSetLogging(0);
  CDialog::OnOK();
}

const pm::platform::ui::MessageMap* QNUIDebugOptionsDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  using D = QNUIDebugOptionsDlg;
  // Static because the caller receives its address. The base map comes first, so the entry adds to
  // the base class's handling.
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(), {OnControlEntry(kSqlLogging, BN_CLICKED, &D::OnSQLLogging)}};
  return &map;
}

// --- Label version ---------------------------------------------------------------------------

std::string QNUILabelVersionDlg::ProposedName(QNRCatalogI* catalogue, const std::string& name) {
  // The catalogue is finite: a bound keeps a catalogue that knows every
  // name from running without end.
  for (int n = 1; n < 100000; ++n) {
    // With "MS1: Orders" and "MS2: Orders" in the catalogue, the third pass returns "MS3: Orders".
    // A null catalogue accepts the first candidate.
    const std::string candidate = pm::platform::FormatPrintf("MS%d: %s", n, name.c_str());
    if (catalogue == nullptr || !catalogue->Contains(candidate.c_str())) return candidate;
  }
  // Reached after 99999 taken candidates. The bare name may be taken too, which OnOK checks.
  return name;
}

BOOL QNUILabelVersionDlg::OnInitDialog() {
  if (auto* name = dynamic_cast<CEdit*>(GetDlgItem(kName))) name->SetLimitText(kNameLimit);
  if (auto* description = dynamic_cast<CEdit*>(GetDlgItem(kDescription)))
    description->SetLimitText(kDescriptionLimit);
  const std::string base =
      m_pCatalogue != nullptr ? m_pCatalogue->ItemName(m_nItem) : std::string();
  SetDlgItemText(kName, ProposedName(m_pCatalogue, base).c_str());
  // Called directly so that m_strVersionName and the OK button match the proposed name from the
  // start.
  OnNameChange();
  return TRUE;
}

void QNUILabelVersionDlg::OnNameChange() {
  CWnd* name = GetDlgItem(kName);
  m_strVersionName = name != nullptr ? name->GetWindowText() : std::string();
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(!m_strVersionName.empty());
}

// Reads both fields afresh. A name the catalogue already holds brings a message and leaves the
// dialog open with the text intact for correction.
void QNUILabelVersionDlg::OnOK() {
  CWnd* name = GetDlgItem(kName);
  CWnd* description = GetDlgItem(kDescription);
  m_strVersionName = name != nullptr ? name->GetWindowText() : std::string();
  m_strDescription = description != nullptr ? description->GetWindowText() : std::string();
  if (m_pCatalogue != nullptr && m_pCatalogue->Contains(m_strVersionName.c_str())) {
    pm::platform::ScopedResourceHandle resources(pm::repodialogs::RepoDialogsModule());
    AfxMessageBox(pm::repodialogs::RepoDialogsText(kIdsNameExists).c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  EndDialog(IDOK);
}

const pm::platform::ui::MessageMap* QNUILabelVersionDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  using D = QNUILabelVersionDlg;
  static const pm::platform::ui::MessageMap map{
      CQNDialog::GetMessageMap(), {OnControlEntry(kName, EN_CHANGE, &D::OnNameChange)}};
  return &map;
}

// --- Splash ----------------------------------------------------------------------------------

// Runs the splash's hook over its label each time the label has painted
// the bitmap.
class QNUISplash::PaintHook : public QObject {
 public:
  explicit PaintHook(QNUISplash* splash) : splash_(splash) {}
  // sendEvent passes through this filter again. passing_ lets that inner event reach the label,
  // which paints its bitmap; without it the filter would call itself endlessly.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (passing_ || event->type() != QEvent::Paint) return false;
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return false;
    passing_ = true;
    QCoreApplication::sendEvent(object, event);
    passing_ = false;
    QPainter painter(widget);
    splash_->OnDrawAfterBitmap(painter, widget->rect());
    ++splash_->m_nHookRuns;
    // The label has already painted through the inner event, so the outer one stops here; passing
    // it on would paint the bitmap over the hook's drawing.
    return true;
  }

 private:
  QNUISplash* splash_;
  bool passing_ = false;
};

QNUISplash::QNUISplash(bool first, int second, CWnd* parent) : m_nBitmap(BitmapOf(first, second)) {
  pm::platform::ScopedResourceHandle resources(pm::repodialogs::RepoDialogsModule());
  m_bShown = Create(m_nBitmap, kShowTime, parent);
  // The filter goes in after Create, so a paint that happens inside Create does not run the hook.
  if (m_bShown && GetWidget() != nullptr) {
    m_pHook = std::make_unique<PaintHook>(this);
    GetWidget()->installEventFilter(m_pHook.get());
  }
}

QNUISplash::~QNUISplash() {
  // This body runs before m_pHook and the base class are destroyed, so the filter is detached
  // while both still exist.
  if (m_pHook != nullptr && GetWidget() != nullptr) GetWidget()->removeEventFilter(m_pHook.get());
}

void QNUISplash::OnDrawAfterBitmap(QPainter&, const QRect&) {}
