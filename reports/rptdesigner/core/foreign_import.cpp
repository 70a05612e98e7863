// Import of report definitions of other report tools through the
// conversion library the interface names for their file extension.
#include <memory>

#include "platform/core/dynlib.h"
#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/core/layout_manager.h"
#include "reports/rptdesigner/core/template.h"

using pm::rptdesigner::ShowDesignerMessage;

namespace {
constexpr UINT IDS_CANNOT_LOAD_CONVERTER = 32868;
constexpr UINT IDS_NO_CONVERTER_ENTRY = 32869;
// GetProcAddress looks the function up by this exact name, so it must match what converter
// libraries export.
constexpr char kEntryPoint[] = "GetAlienReportsAsMOP";

// Releases what a list entry points to and frees the entry.
void FreeEntry(SAlienReport* entry) {
  if (entry == nullptr) return;
  // The id and the property are released through their own Release; the entry itself is a plain
  // struct and is deleted.
  if (entry->pId != nullptr) entry->pId->Release();
  if (entry->pProperty != nullptr) entry->pProperty->Release();
  delete entry;
}
}  // namespace

// Looks up the converter by the template's extension, lets it read the file and appends one
// element per report after a new document element. Returns FALSE without a message when no
// converter is registered or it yields no reports, and with a message when the library or its
// entry point cannot be loaded. The template gets no new elements in these cases, because nothing
// is added before the checks are through.
BOOL CJXRTemplate::ImportForeignReports() {
  CJXRModelObjectInterface* mo = GetJXRReportRunner()->GetInterface();
  CMapStringToString* map = mo != nullptr ? mo->GetAlienReportMap() : nullptr;
  CString library;
  if (map == nullptr || !map->Lookup(m_sExtension, library)) return FALSE;
  HMODULE module = LoadLibrary(library.c_str());
  if (module == nullptr) {
    ShowDesignerMessage(IDS_CANNOT_LOAD_CONVERTER);
    return FALSE;
  }
  auto entry = reinterpret_cast<JXRAlienReportsFunction>(GetProcAddress(module, kEntryPoint));
  if (entry == nullptr) {
    FreeLibrary(module);
    ShowDesignerMessage(IDS_NO_CONVERTER_ENTRY);
    return FALSE;
  }
  CString path = GetFilePath();
  // The pointer owns the array only; the entries are untyped pointers and have to be freed one by
  // one in the loop below.
  std::unique_ptr<CPtrArray> list(entry(path));
  if (list == nullptr || list->GetSize() == 0) {
    // The list came from the converter, so it is destroyed while the library is still loaded.
    list.reset();
    FreeLibrary(module);
    return FALSE;
  }
  CJXRLayoutManager& lm = CJXRLayoutManager::Instance();
  // Redrawing stays off while the elements are added and is turned on again after the loop.
  lm.SetRedraw(FALSE);
  const int document = AddDocumentElement();
  if (lm.IsReady()) lm.DisplayElement(document);
  for (int i = 0; i < list->GetSize(); ++i) {
    auto* report = static_cast<SAlienReport*>(list->GetAt(i));
    // A null entry is skipped and adds no element.
    if (report == nullptr) continue;
    auto format = std::make_unique<CJXRRepFormat>(report->sName);
    // The query tree and the element are made from the entry's property and id, so FreeEntry must
    // come after both.
    std::unique_ptr<CQueryTree> tree = BuildQueryTree(report->pProperty);
    const int at = AppendElement(
        std::make_unique<CJXRElement>(report->pId, std::move(tree), std::move(format)));
    if (lm.IsReady()) lm.DisplayElement(at);
    FreeEntry(report);
  }
  lm.SetRedraw(TRUE);
  // The entries are already freed here, so this drops just the array, again ahead of the library.
  list.reset();
  FreeLibrary(module);
  return TRUE;
}
