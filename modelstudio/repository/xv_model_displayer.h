#pragma once
// CModelDisplayer: the program's application callback for the repository
// layer. It restores the process model of a persistence unit and opens it,
// keeps the model's repository block in step with the unit it is bound to,
// closes the model with its windows, and picks the toggle handler of a
// change review between two versions of a unit.
//
// A plain save hands back the image it stored, which was extracted from
// the displayer's own model: armed with that image (KeepModelFor), the
// displayer keeps the model and its windows instead of closing them and
// restoring the image, and takes from the image only what the repository
// added (the diagrams' revision numbers). It does so only while the image
// still is the model's: no review of the save cancelled or edited one of
// its changes, and every repository id of the image is one the model
// carries (an object extracted without an id got a new one, which only a
// restore brings to the model).
//
// A save or refresh that restores the model shows again the page the user
// was on (StayOnShownPage), found by its repository id in the restored
// model, or, where that page is gone, its nearest parent that is not.
#include <vector>

#include "procdata/core/ucid.h"
#include "repository/repocore/application.h"

struct sModel;
class ZQIDHashMap;

class CModelDisplayer : public CQNAbstractAppCallback {
 public:
  CModelDisplayer(sModel* model, int display, int ownsUnit)
      : m_pModel(model), m_nDisplay(display), m_nOwnsUnit(ownsUnit) {}
  ~CModelDisplayer() override = default;

  void Connect(CQNPersistenceUnit* unit) override;
  void Disconnect(CQNPersistenceUnit* unit) override;
  void Clear(CQNPersistenceUnit* unit) override;
  void Display(CQNPersistenceUnit* unit) override;
  QNToggleCallback GetToggleCallback(CQNPersistenceUnit* first,
                                     CQNPersistenceUnit* second) override;

  sModel* GetModel() const { return m_pModel; }

  // The image a plain save of the model stores, and the ids the model
  // carried when the save began (every one, each once; values, so a record
  // that lost or changed its id since is not taken for the image's); a
  // null image or map disarms.
  void KeepModelFor(CQNPersistenceUnit* image, ZQIDHashMap* ids) {
    m_pKeepFor = ids != nullptr ? image : nullptr;
    m_pIds = ids;
  }
  // A review cancelled or edited changes of the image: it is restored.
  void ImageChanged() { m_bImageChanged = true; }
  // Notes the page the user is on (the current workspace's, when it shows
  // this displayer's model) and its parents up to the context page: a model
  // the displayer restores then shows the first of them it still has,
  // instead of the page the stored version marks current.
  void StayOnShownPage();

 private:
  // The model closed with its windows and freed.
  void ClearModel();
  // Keeps the model for the image it was saved as; false (nothing changed)
  // when the image must be restored.
  bool KeepModel(CQNPersistenceUnit* unit);
  // The restored model's page that StayOnShownPage noted shown again.
  void ShowNotedPage(sModel* model) const;

  sModel* m_pModel;
  int m_nDisplay;
  int m_nOwnsUnit;
  CQNPersistenceUnit* m_pKeepFor = nullptr;
  ZQIDHashMap* m_pIds = nullptr;
  CQNPersistenceUnit* m_pDeferredClear = nullptr;
  bool m_bImageChanged = false;
  std::vector<PtUCId> m_shownPages;  // the user's page, then its parents
};

namespace pm::repository {
// The refusing toggle handler: shows 14156 with the information icon.
void RefuseToggleAcrossVersions(void*, void*, void*, void*);
}  // namespace pm::repository
