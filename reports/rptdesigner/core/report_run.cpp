// The report run: collects the data of every section of the open template
// and hands it to the target of the template's output type.
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/services.h"
#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/core/gen_target.h"
#include "reports/rptdesigner/core/jxr_interface.h"
#include "reports/rptdesigner/core/run_data.h"
#include "reports/rptdesigner/core/run_dialogs.h"
#include "reports/rptdesigner/core/template.h"

namespace {

// The picture format asked of the interface, by output type.
int PictureFormat(int outputType) {
  if (outputType == JXR_OUTPUT_HTML) return 2;
  if (outputType == JXR_OUTPUT_RTF) return 1;
  return 0;
}

// The progress texts a target shows besides one per section.
int FixedSteps(int outputType) {
  if (outputType == JXR_OUTPUT_HTML) return 3;
  if (outputType == JXR_OUTPUT_RTF) return 5;
  return 0;
}

}  // namespace

// TRUE when at least one diagram has its picture, so a partly filled list is still used; each
// diagram record without one adds an error that ends in the section number. A null list or array
// gives FALSE and no error.
BOOL CJXRReportRunner::ReportMissingPictures(const SPictureList* list, CJXRErrorsBase* errors,
                                             int section) {
  if (list == nullptr || list->ppPictures == nullptr) return FALSE;
  BOOL any = FALSE;
  for (DWORD i = 0; i < list->nCount; ++i) {
    const SDiagramPicture* d = list->ppPictures[i];
    if (d == nullptr) continue;
    if (d->pPicture != nullptr) {
      any = TRUE;
    } else if (errors != nullptr) {
      errors->AddError(d->sName + " - " + pm::rptdesigner::kPictureNotGenerated + " (" +
                       std::to_string(section) + ")");
    }
  }
  return any;
}

// Returns the result of the target's Show, or 0 on a cancel, a failure or when no section gave
// data. Progress and target are declared outside the try block, so the catch block has to reset
// them itself before its message appears.
int CJXRReportRunner::Run() {
  std::unique_ptr<CJXRRunProgressBase> progress;
  std::unique_ptr<CGenTarget> target;
  try {
    CJXRTemplate* t = GetJXRTemplate();
    CString folder = t->GetOutputFolder();
    if (!pm::rptdesigner::MakeOutputFolder(folder)) return 0;
    CJXRModelObjectInterface* model = m_pInterface;
    if (model == nullptr) throw std::runtime_error("no model interface");

    const int n = t->GetElementCount();
    auto data = std::make_unique<CGenData>(t->GetName());
    const int outputType = t->GetOutputType();
    const int pictureFormat = PictureFormat(outputType);
    std::unique_ptr<CJXRErrorsBase> errors = pm::rptdesigner::MakeRunErrors();
    progress = pm::rptdesigner::MakeRunProgress();
    // Element 0 is not counted as a section. Each section takes two steps, one while its data is
    // collected and one for the target's text: 4 elements with HTML output give 2 * 3 + 3 = 9.
    const int sections = n > 1 ? n - 1 : 0;
    progress->SetRange(0, 2 * sections + FixedSteps(outputType), 1);

    bool hasData = false;
    for (int i = 1; i < n; ++i) {
      const CJXRElement* element = t->GetElement(i);
      const CString label = element->GetFormat() != nullptr ? element->GetFormat()->GetLabel() : "";
      progress->StepText(pm::rptdesigner::kGettingData + label);
      progress->PumpMessages();
      // Checked after the pump, so that a cancel among the messages just delivered counts. It
      // takes effect between sections, not during one.
      if (progress->GetState() == JXR_RUN_CANCELLED) return 0;

      if (element->GetTree() == nullptr || element->GetId() == nullptr) {
        data->AddEmptySection();
        errors->AddError(pm::rptdesigner::LoadDesignerString(pm::rptdesigner::IDS_NO_SELECTION) +
                         label + "(" + std::to_string(i) + ")");
        continue;
      }
      PropertyPtr property(model->CreateModelObjectProperty(*element->GetId()));
      if (property == nullptr) throw std::runtime_error("no property tree");
      ApplyQueryTree(element->GetTree()->GetRoot(), property.get());

      CArray<ID_OBJECT*> path;
      path.Add(property->GetId());
      if (model->IsPicturePath(&path)) {
        SPictureList* list = model->BuildPictures(property.get(), pictureFormat, folder);
        // A null list is reported as no pictures, and FreePictureList accepts it. After the break
        // below, later sections are not collected, but the earlier ones still go to the target: if
        // section 2 of 3 has no pictures, an HTML report can still be made from section 1.
        if (list == nullptr || !ReportMissingPictures(list, errors.get(), i)) {
          FreePictureList(list);
          data->AddEmptySection();
          // Without its pictures an HTML or RTF report stops here.
          if (pictureFormat != 0) break;
          continue;
        }
        data->AddPictures(list);
      } else {
        data->AddRecordSet(model->CreateRecordSet(property.get(), outputType));
      }
      hasData = true;
      // One title for each filled section, as AddEmptySection adds for an empty one, keeps title
      // and section at the same index.
      data->AddTitle(std::to_string(i) + ". " + label);
    }

    if (!hasData) {
      errors->ShowIfErrors();
      return 0;
    }
    target = pm::rptdesigner::MakeTarget(outputType, data, progress.get());
    if (target == nullptr) {
      progress.reset();
      errors->ShowIfErrors();
      return 0;
    }
    const int generated = target->Generate();
    // Closes the progress before the error question and Show. The pointer given to MakeTarget is
    // invalid from here on, so Show must not use it.
    progress.reset();
    int result = 0;
    if (generated != 0) {
      errors->ShowIfErrors();
      result = target->Show();
    }
    target.reset();
    return result;
  } catch (...) {
    // The target goes first because it was made with a pointer to the progress.
    target.reset();
    progress.reset();
    AfxMessageBox(pm::rptdesigner::kRuntimeError, MB_OK);
    return 0;
  }
}
