// The open dialogs: library and model choice, access proposal and the
// results handed to the caller.
#include "repository/repodialogs/open_dialogs.h"

#include <cstring>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "repository/repocore/class_names.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repo_paths.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/qn_path.h"

namespace {

// Ids of strings loaded through RepoDialogsText. The first two take the place of the map's own
// description in the info field when no item or several items are selected; the other three label
// the access buttons.
inline constexpr UINT kNothingSelected = 20405, kMultipleSelections = 20404, kLockedText = 20701,
                      kUnlockedText = 20702, kReadOnlyText = 20703;

// May return null, so the callers below test it and fall back to repository 0, no current object
// or no font.
CQNBaseApp* App() { return QNGetBaseApp(); }

}  // namespace

// The repository set here is only a default; the member is public, and OnInitDialog reads it when
// it attaches the map, so a caller may replace it before DoModal.
CQNOpenDlg::CQNOpenDlg(CWnd* parent) : CQNDialog(kTemplate, parent, 3), m_strQuery(kUnitsQuery) {
  m_hRepository = App() != nullptr ? App()->GetCurrentRepository() : 0;
  // Both pointers name one object, seen once as a list of diagrams and once as a window. They must
  // be changed together, because OnInitDialog subclasses the control through one and fills it
  // through the other.
  m_pDiagramList = &m_DiagramCombo;
  m_pDiagramWindow = &m_DiagramCombo;
}

CQNOpenDlg::CQNOpenDlg(UINT templateId, CWnd* parent)
    : CQNDialog(templateId, parent, 3), m_strQuery(kContainersQuery) {
  m_hRepository = App() != nullptr ? App()->GetCurrentRepository() : 0;
  m_pDiagramList = &m_DiagramCombo;
  m_pDiagramWindow = &m_DiagramCombo;
}

// The base constructor has already pointed both members at the combo. They are redirected here,
// before OnInitDialog uses them, so that the inherited code works on the multiple-selection list.
CQNOpenMultiDlg::CQNOpenMultiDlg(CWnd* parent) : CQNOpenDlg(kTemplate, parent) {
  m_pDiagramList = &m_MultiList;
  m_pDiagramWindow = &m_MultiList;
}

CSelectDgmDlg::CSelectDgmDlg(CWnd* parent) : CQNOpenDlg(kTemplate, parent) {
  // The base constructor that takes a template id chooses the containers query; this replaces it
  // before OnInitDialog hands the query to the map.
  SetQuery(kUnitsQuery);
}

// Copies 20 bytes, so the buffer must hold at least that many. The value belongs to the row last
// handled by OnDiagramSelect and is all zero before that.
void CQNOpenDlg::GetOriginId(BYTE* buffer) const {
  if (buffer != nullptr) std::memcpy(buffer, m_originId, sizeof m_originId);
}

bool CQNOpenDlg::IsSubjectArea(HRTMROW row) const {
  const char* cls = m_map.Class(row);
  return cls != nullptr && QNClassNames::_IsSubjectArea(cls);
}

// A model is recognised by exclusion: a row with a class that is neither a subject area nor
// "Library".
bool CQNOpenDlg::IsModel(HRTMROW row) const {
  const char* cls = m_map.Class(row);
  return row != 0 && cls != nullptr && !QNClassNames::_IsSubjectArea(cls) &&
         std::strcmp(cls, "Library") != 0;
}

HRTMROW CQNOpenDlg::CurrentRow() const {
  return m_pDiagramList != nullptr ? m_pDiagramList->RowOf(m_pDiagramList->DLMGetCurSel()) : 0;
}

// A null context or row 0 is skipped quietly, so a caller who needs only one of the two contexts
// can leave the other null.
void CQNOpenDlg::InitContext(CQNFactoryContext* context, HRTMROW row) {
  if (context != nullptr && row != 0) m_map.InitializeFactoryContext(context, row);
}

BOOL CQNOpenDlg::OnInitDialog() {
  CQNDialog::OnInitDialog();
  // The order matters: the query is set before the map is attached, OnMapAttached may then remove
  // rows, and only afterwards are the lists filled from the map. The diagram control is subclassed
  // before the list is given its window.
  m_map.SetQuery(m_strQuery.c_str());
  m_map.Attach(m_hRepository);
  OnMapAttached();
  m_pDiagramWindow->SubclassDlgItem(kDiagrams, this);
  m_pDiagramList->SetWindow(m_pDiagramWindow);
  m_pDiagramList->SetMap(&m_map);
  m_pDiagramList->SetSize();

  bool started = false;
  if (!m_strInitialPath.empty()) {
    CString object, server, library, model, fifth;
    DWORD libraryId = 0, modelId = 0, count = 0;
    DWORD* submodels = nullptr;
    const DWORD current = App() != nullptr ? App()->GetCurrentRepository() : 0;
    const int parsed = ParseServerPath(m_strInitialPath.c_str(), object, server, library, model,
                                       fifth, libraryId, modelId, &submodels, count, current);
    // The submodel ids from the path are released unused; only the library id and the model's name
    // decide what is preselected.
    delete[] submodels;
    if (parsed != 0 && libraryId != 0 && modelId != 0) {
      started = true;
      m_LibraryList.Init(this, &m_map, static_cast<LONG>(libraryId));
      m_nSelectedLibrary = m_LibraryList.GetLibraryId();
      if (m_nSelectedLibrary != 0) {
        m_pDiagramList->Load(m_nSelectedLibrary);
        if (m_pDiagramList->DLMGetCount() == 0) {
          SetDlgItemText(kInfo, "");
          if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
        } else {
          // A negative result means that the name is not in the list, in which case the first item
          // is selected instead.
          int line = m_pDiagramList->FindDiagramName(-1, model.c_str());
          if (line < 0) line = 0;
          m_pDiagramList->DLMSetCurSel(line);
          OnDiagramSelect();
        }
      }
    }
  }
  // Without a usable initial path the library list starts from the current object's id, or from 0
  // when there is none.
  if (!started) {
    const DWORD object = App() != nullptr ? App()->GetCurrentObject() : 0;
    const LONG id = object != 0 ? static_cast<LONG>(QNObjectId(object)) : 0;
    m_LibraryList.Init(this, &m_map, id);
    OnLibrarySelect();
  }

  HFONT font = App() != nullptr ? App()->m_fontNormal : nullptr;
  if (CWnd* info = GetDlgItem(kInfo); info != nullptr && font != nullptr) info->SetFont(font);
  // A template without the read-only button has no access choice, so nothing is labelled. In
  // templates-only mode the buttons and their group box are hidden instead.
  if (!m_bTemplatesOnly && GetDlgItem(kReadOnly) != nullptr) {
    const std::pair<int, UINT> buttons[] = {
        {kReadOnly, kReadOnlyText}, {kUnlock, kUnlockedText}, {kLock, kLockedText}};
    for (const auto& [id, text] : buttons) {
      if (CWnd* button = GetDlgItem(id)) {
        if (font != nullptr) button->SetFont(font);
        SetDlgItemText(id, pm::repodialogs::RepoDialogsText(text).c_str());
      }
    }
  } else if (m_bTemplatesOnly) {
    for (int id : {kReadOnly, kUnlock, kLock, kLockGroup})
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  }
  return TRUE;
}

void CQNOpenDlg::OnLibrarySelect() {
  m_nSelectedLibrary = m_LibraryList.GetLibraryId();
  if (m_nSelectedLibrary == 0) return;
  m_pDiagramList->Load(m_nSelectedLibrary);
  if (m_pDiagramList->DLMGetCount() > 0) {
    m_pDiagramList->DLMClearAllSelections();
    // Setting a list selection from code raises no LBN_SELCHANGE in Windows, so the handler is
    // called directly to bring the info text, OK and the access buttons up to date.
    m_pDiagramList->DLMSetCurSel(0);
    OnDiagramSelect();
  } else {
    SetDlgItemText(kInfo, "");
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
  }
}

void CQNOpenDlg::OnDiagramSelect() {
  CWnd* info = GetDlgItem(kInfo);
  CWnd* ok = GetDlgItem(IDOK);
  if (info != nullptr && m_pDiagramList->DLMGetSelCount() <= 0) {
    SetDlgItemText(kInfo, pm::repodialogs::RepoDialogsText(kNothingSelected).c_str());
    if (ok != nullptr) ok->EnableWindow(FALSE);
    return;
  }
  const int current = m_pDiagramList->DLMGetCurSel();
  const HRTMROW row = m_pDiagramList->RowOf(current);
  const bool model = IsModel(row);
  if (m_pDiagramList->DLMIsSelected(current)) {
    // A multiple selection survives only while it stays among the children of one model. Say model
    // 5 has areas 11 and 12: picking 11 sets m_nCurrentModel to 5, and adding 12 keeps both.
    // Picking model 5 itself clears them, and picking 11 after that clears the model, because
    // m_bLastWasModel is set.
    const bool keep = !model && m_map.Container(row) == m_nCurrentModel &&
                      !(IsSubjectArea(row) && m_bLastWasModel);
    if (!keep) {
      m_pDiagramList->DLMClearAllSelections();
      m_pDiagramList->DLMSetCurSel(current);
      m_nCurrentModel = model ? m_map.Id(row) : m_map.Container(row);
    }
  }
  // Updated only after the test above, which needs the value from the previous selection.
  m_bLastWasModel = model ? 1 : 0;
  const int selected = m_pDiagramList->DLMGetSelCount();
  if (ok != nullptr) ok->EnableWindow(selected > 0);
  if (info != nullptr) {
    std::string text;
    if (selected == 1) {
      m_map.InfoString(text, TRUE, row);
    } else if (selected > 1) {
      text = pm::repodialogs::RepoDialogsText(kMultipleSelections);
    }
    SetDlgItemText(kInfo, text.c_str());
  }
  m_nModelType = static_cast<unsigned>(m_map.ModelType(row));
  m_map.GetOriginId(m_originId, row);
  // Cleared for each newly selected row, so that a lock choice made for the previous one does not
  // carry over; only the own-lock case below sets it again.
  m_nLockOption = 0;

  // Who holds an update lock on the row's object.
  const DWORD object = static_cast<DWORD>(m_map.Id(row));
  DWORD lockSession = 0;
  CQNBaseApp* app = App();
  const DWORD repository = app != nullptr ? app->GetCurrentRepository() : 0;
  if (object != 0) {
    DWORD other = 0;
    // lockSession ends as 0 when nobody holds the lock, as this session's id when only this
    // session does, and otherwise as the id reported for the other session.
    const int otherLocked = QNObjIsLockedInOtherSession(object, &other, 3, 0);
    if (otherLocked == 0 && QNObjIsLockedInCurSession(object, 3, 0) == 1 && repository != 0)
      lockSession = QNSessionId(repository);
    else
      lockSession = other;
  }
  // Read-only client or session: access 1, only Read-only enabled. No lock: the application's
  // default access, all three enabled. Locked by this session: access 2 with lock option 3, only
  // Lock enabled. Locked by another session: access 2 without a lock, and Lock disabled.
  BOOL readOnly = TRUE, unlock = TRUE, lock = TRUE;
  if (app != nullptr && (app->IsReadOnlyClient() != 0 || app->IsReadOnlySession() != 0)) {
    m_nAccess = 1;
    unlock = lock = FALSE;
  } else if (lockSession == 0) {
    m_nAccess = app != nullptr ? app->m_nDefaultAccessMode : 0;
  } else if (repository != 0 && lockSession == QNSessionId(repository)) {
    m_nAccess = 2;
    m_nLockOption = 3;
    readOnly = unlock = FALSE;
  } else {
    m_nAccess = 2;
    lock = FALSE;
  }
  if (GetDlgItem(kReadOnly) != nullptr) {
    GetDlgItem(kReadOnly)->EnableWindow(readOnly);
    if (CWnd* w = GetDlgItem(kUnlock)) w->EnableWindow(unlock);
    if (CWnd* w = GetDlgItem(kLock)) w->EnableWindow(lock);
    if (m_nAccess == 1) {
      // CheckRadioButton clears the whole id range before checking one button, so the three ids
      // must stay consecutive with kReadOnly first and kLock last. An access other than 1 or 2
      // leaves the buttons as they are.
      CheckRadioButton(kReadOnly, kLock, kReadOnly);
    } else if (m_nAccess == 2) {
      CheckRadioButton(kReadOnly, kLock, m_nLockOption == 3 ? kLock : kUnlock);
    }
  }
}

// The three handlers set access and lock option as a pair, so a lock option of 3 is never left
// beside read-only access.
void CQNOpenDlg::OnReadOnly() {
  m_nAccess = 1;
  m_nLockOption = 0;
}
void CQNOpenDlg::OnUnlocked() {
  m_nAccess = 2;
  m_nLockOption = 0;
}
void CQNOpenDlg::OnLocked() {
  m_nAccess = 2;
  m_nLockOption = 3;
}

void CQNOpenDlg::OnOk() {
  const int* lines = nullptr;
  int count = m_pDiagramList->DLMGetSelections(&lines);
  std::vector<int> selected;
  if (count > 0 && lines != nullptr) selected.assign(lines, lines + count);
  // A negative count means that the list reports no set of selections, so its current item is
  // used. A count of 0 leaves the vector empty, and the dialog stays open.
  if (count < 0) {
    const int cur = m_pDiagramList->DLMGetCurSel();
    if (cur >= 0) selected.push_back(cur);
  }
  if (selected.empty()) return;
  const HRTMROW first = m_pDiagramList->RowOf(selected[0]);
  if (first == 0) return;
  bool subjectArea = false;
  if (selected.size() == 1) {
    if (!IsSubjectArea(first)) {
      InitContext(m_pModelContext, first);
      InitContext(m_pLibraryContext, m_map.Up(first));
    } else {
      subjectArea = true;
      // Up climbs one level in the map: from the area to its model, then from the model to its
      // library. The area itself goes into the model context as the sub-object id.
      const HRTMROW model = m_map.Up(first);
      InitContext(m_pModelContext, model);
      if (m_pModelContext != nullptr)
        QNFactoryContextSetSubObjectId(m_pModelContext, static_cast<DWORD>(m_map.Id(first)));
      InitContext(m_pLibraryContext, m_map.Up(model));
    }
    const DWORD repository = App() != nullptr ? App()->GetCurrentRepository() : 0;
    // This test reads the ids from the model context, so it must come after the context is filled.
    // A unit that is already open is brought forward, and the dialog ends with IDCANCEL so that
    // the caller does not open it again.
    if (m_pModelContext != nullptr &&
        QNIsPersistenceUnitAlreadyOpen(repository, m_pModelContext) != 0) {
      if (App() != nullptr)
        App()->ActivateOpenUnit(QNFactoryContextGetObjectId(m_pModelContext),
                                QNFactoryContextGetSubObjectId(m_pModelContext),
                                subjectArea ? 1 : 0);
      MessageBeep(0);
      EndDialog(IDCANCEL);
      return;
    }
  } else {
    subjectArea = true;
    HRTMROW used = first;
    if (IsModel(first)) used = m_pDiagramList->RowOf(selected[1]);
    // One row's parent stands for the whole selection, which relies on OnDiagramSelect keeping it
    // within one model.
    const HRTMROW model = m_map.Up(used);
    InitContext(m_pModelContext, model);
    if (m_pModelContext != nullptr)
      QNFactoryContextSetSubObjectId(m_pModelContext, static_cast<DWORD>(m_map.Id(used)));
    InitContext(m_pLibraryContext, m_map.Up(model));
  }
  // Left empty for a whole model, which makes GetSubmodelIds return null. Areas 11 and 12 give the
  // ids 11 and 12 and a count of 2.
  m_submodels.clear();
  if (subjectArea) {
    m_submodels.reserve(selected.size());
    for (int line : selected)
      m_submodels.push_back(static_cast<DWORD>(m_map.Id(m_pDiagramList->RowOf(line))));
  }
  if (m_nAccess == 1 || m_nAccess == 2) m_nOpenMode = m_nAccess;
  EndDialog(IDOK);
}

// Replaces the base handling: the answer is a path text, and neither the access nor the submodel
// ids are set. With no current item, the text typed in the control is looked up by name; if that
// fails too, the dialog beeps and stays open.
void CSelectDgmDlg::OnOk() {
  int line = m_pDiagramList->DLMGetCurSel();
  if (line < 0) {
    const std::string typed = m_pDiagramWindow->GetText();
    line = m_pDiagramList->FindDiagramName(-1, typed.c_str());
    if (line < 0) {
      MessageBeep(0);
      return;
    }
  }
  const HRTMROW row = m_pDiagramList->RowOf(line);
  if (row == 0) {
    MessageBeep(0);
    return;
  }
  BYTE libraryOrigin[20] = {}, modelOrigin[20] = {}, areaOrigin[20] = {};
  std::string libraryName, modelName;
  const bool area = IsSubjectArea(row);
  // Turns a null name into an empty string, since std::string must not be built from a null
  // pointer.
  auto nameOf = [this](HRTMROW r) {
    const char* n = m_map.Name(r);
    return std::string(n != nullptr ? n : "");
  };
  // An area lies two levels below its library and a model one, so the two branches climb
  // differently to collect the same library and model names and origin ids.
  if (area) {
    const HRTMROW model = m_map.Up(row);
    const HRTMROW library = m_map.Up(model);
    libraryName = nameOf(library);
    m_map.GetOriginId(libraryOrigin, library);
    modelName = nameOf(model);
    m_map.GetOriginId(modelOrigin, model);
    m_map.GetOriginId(areaOrigin, row);
  } else {
    const HRTMROW library = m_map.Up(row);
    libraryName = nameOf(library);
    m_map.GetOriginId(libraryOrigin, library);
    modelName = nameOf(row);
    m_map.GetOriginId(modelOrigin, row);
    InitContext(m_pModelContext, row);
    InitContext(m_pLibraryContext, library);
  }
  // Holds the area's origin id as hex text, or nothing when a whole model was chosen, so the path
  // then names only library and model.
  CArray<CString> submodels;
  if (area) submodels.push_back(QNOPath::GetHexStr(areaOrigin));
  const DWORD repository = App() != nullptr ? App()->GetCurrentRepository() : 0;
  const char* server = repository != 0 ? QNObjectName(repository) : nullptr;
  const QNOPath path(server != nullptr ? server : "", libraryName, modelName,
                     QNOPath::GetHexStr(libraryOrigin), QNOPath::GetHexStr(modelOrigin), "",
                     &submodels);
  m_strResultPath = path.EmitPath(0);
  EndDialog(IDOK);
}

LRESULT CQNOpenDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Lets other code select an item by its index in lParam with the same effects as a user's click.
  // The message is fully handled here and does not reach the base class.
  if (message == kSetCurSel) {
    (void)wParam;
    m_pDiagramList->DLMSetCurSel(static_cast<int>(lParam));
    OnDiagramSelect();
    return 0;
  }
  return CQNDialog::WindowProc(message, wParam, lParam);
}

const pm::platform::ui::MessageMap* CQNOpenDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  using D = CQNOpenDlg;
  // Built once and shared by all instances; messages without an entry go on to the base class map.
  // The double-click entry names a virtual method, so a derived dialog's override runs, and
  // through it that dialog's own OnOk.
  static const pm::platform::ui::MessageMap map{
      CQNDialog::GetMessageMap(),
      {
          OnControlEntry(kLibraries, LBN_SELCHANGE, &D::OnLibrarySelect),
          OnControlEntry(kDiagrams, LBN_SELCHANGE, &D::OnDiagramSelect),
          OnControlEntry(kDiagrams, LBN_DBLCLK, &D::OnDiagramDoubleClick),
          OnControlEntry(kReadOnly, BN_CLICKED, &D::OnReadOnly),
          OnControlEntry(kUnlock, BN_CLICKED, &D::OnUnlocked),
          OnControlEntry(kLock, BN_CLICKED, &D::OnLocked),
      }};
  return &map;
}
