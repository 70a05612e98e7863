#include "reports/rptbridge/pictures/pictures.h"

#include <memory>
#include <new>
#include <vector>

#include "reports/rptbridge/bridge.h"

namespace pm::rptbridge {

namespace {

constexpr int kKinds = 7;

// One diagram while its picture is made.
struct DiagInfo {
  int entry = 0;  // position in the chosen list; 0 for the current diagram
  HENHMETAFILE metafile = nullptr;
  int bitmap = 0;  // non-zero: the bitmap was written
  int number = 0;  // the number the bitmap was written under
  std::string name;
  int scale = 100;
  bool HasPicture(int kind) const { return kind == 1 ? metafile != nullptr : bitmap != 0; }
};

std::string WithoutAngles(std::string name) {
  std::string out;
  for (char c : name)
    if (c != '<' && c != '>') out += c;
  return out;
}

// The start value of the activity walk: the first choice of the order
// group -2, the second -3, else -4.
int ActivityStart(CJXRModelObjectProperty* activity) {
  CJXRModelObjectProperty* order = activity ? activity->GetFirstChild() : nullptr;
  CJXRModelObjectProperty* first = order ? order->GetFirstChild() : nullptr;
  if (first && first->IsSelected()) return -2;
  CJXRModelObjectProperty* second = first ? order->GetNextChild() : nullptr;
  if (second && second->IsSelected()) return -3;
  return -4;
}

SConcretePicture* MakePicture(int kind, DiagInfo& d) {
  if (kind == 1) {
    auto* emf = new SEMFPicture;
    const UINT size = GetEnhMetaFileBits(d.metafile, 0, nullptr);
    if (size > 0) {
      emf->pBytes = new BYTE[size];
      emf->nBytes = GetEnhMetaFileBits(d.metafile, size, emf->pBytes);
    }
    emf->nScale = d.scale;
    DeleteEnhMetaFile(d.metafile);
    d.metafile = nullptr;
    return emf;
  }
  auto* jpeg = new SJPEGPicture;
  jpeg->sFileName = "diagram" + std::to_string(d.number) + ".jpeg";
  return jpeg;
}

void AddHotSpots(SConcretePicture* picture, DiagIterFn iter, int start, bool endCall,
                 ID_OBJECT* kindId) {
  if (!iter) return;
  std::string name;
  int rect[4] = {};
  for (int p = iter(start, &name, rect); p >= 0; p = iter(p, &name, rect)) {
    auto* spot = new SPictureDetails;
    spot->sName = name;
    spot->pCategoryId = kindId ? kindId->Clone() : nullptr;
    spot->rect = RECT{rect[0], rect[1], rect[2], rect[3]};
    picture->m_details.Add(spot);
    name.clear();
  }
  if (endCall) iter(-1, &name, rect);
}

}  // namespace

SPictureList* build_pictures(CJXRModelObjectInterface* model, CJXRModelObjectProperty* root,
                             int kind, const std::string& folder, const PictureCalls& c) {
  auto* top = dynamic_cast<CJXRTopPictModelObjectProperty*>(root);
  if (kind == 0 || !top) return nullptr;
  const auto* topId = dynamic_cast<const ::ID_OBJECTLong*>(top->GetId());
  if (!topId || topId->GetValue() != JXR_PICTURE_ID) return nullptr;

  // Which kinds get hot spots and tables, and the activity order.
  bool selected[kKinds] = {};
  for (int k = 0; k < kKinds; ++k) selected[k] = top->KindNode(k) && top->KindNode(k)->IsSelected();
  const int activityStart = selected[0] ? ActivityStart(top->KindNode(0)) : -4;

  CJXRModelObjectProperty* type = top->TypeNode();
  CJXRModelObjectProperty* current = type ? type->GetFirstChild() : nullptr;
  CJXRModelObjectProperty* runTime = current ? type->GetNextChild() : nullptr;
  std::vector<DiagInfo> diagrams;
  if (current && current->IsSelected()) {
    DiagInfo d;
    if (kind == 1) {
      // The host gives no scale for the current diagram: the one a chosen
      // diagram starts with, so that a page holds the picture.
      d.scale = 60;
      d.metafile = c.currentDiagAsMetaFile ? c.currentDiagAsMetaFile() : nullptr;
    } else {
      d.bitmap = c.currentDiagAsBitmap ? c.currentDiagAsBitmap(folder.c_str(), 0) : 0;
    }
    if (!d.HasPicture(kind)) return nullptr;
    d.name = c.currentDiagramName ? c.currentDiagramName() : std::string();
    diagrams.push_back(std::move(d));
  } else if (runTime && runTime->IsSelected()) {
    const int count = c.getDgrSelList ? c.getDgrSelList(kind == 2 ? 2 : 1) : 0;
    if (count <= 0) {
      if (c.freeDgrSelList) c.freeDgrSelList(1);
      return nullptr;
    }
    int asked = 0;
    for (int n = 1; n <= count; ++n) {
      // The host answers the diagram's index, -1 when it cannot show it.
      if (!c.setDiagramToCurrent || c.setDiagramToCurrent(n) < 0) continue;
      DiagInfo d;
      d.entry = n;
      d.name = WithoutAngles(c.currentDiagramName ? c.currentDiagramName() : std::string());
      if (kind == 1) {
        d.scale = 60;
        d.metafile = c.enhMetaFileForDiagram ? c.enhMetaFileForDiagram(n, &d.scale) : nullptr;
      } else {
        d.number = asked++;
        d.bitmap = c.bitmapForDiagram ? c.bitmapForDiagram(n, folder.c_str(), d.number) : 0;
      }
      diagrams.push_back(std::move(d));
    }
  } else {
    return nullptr;
  }

  auto* list = new SPictureList;
  std::vector<SDiagramPicture*> pictures;
  std::vector<int> entries;
  for (DiagInfo& d : diagrams) {
    if (!d.HasPicture(kind)) continue;
    if (d.entry > 0 && c.setDiagramToCurrent) c.setDiagramToCurrent(d.entry);
    auto* picture = new SDiagramPicture;
    picture->nKind = kind;
    picture->sName = d.name;
    picture->pPicture = MakePicture(kind, d);
    for (int k = 0; k < kKinds; ++k) {
      if (!selected[k]) continue;
      AddHotSpots(picture->pPicture, c.iterators[k],
                  k == 0   ? activityStart
                  : k == 1 ? -2
                           : -1,
                  k <= 1, top->KindNode(k)->GetId());
    }
    pictures.push_back(picture);
    entries.push_back(d.entry);
  }

  // One table per picture and kind, made with the picture's diagram
  // current: each picture owns its own sets (diagram roles too), so that
  // the designer frees every set once.
  for (int k = 0; k < kKinds; ++k) {
    if (!selected[k] || pictures.empty()) continue;
    CJXRArdelModelObjectProperty* node = top->KindNode(k);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      if (c.setDiagramToCurrent) c.setDiagramToCurrent(entries[i]);
      pictures[i]->recordSets.Add(model->CreateRecordSet(node, kind));
      pictures[i]->categoryIds.Add(node->GetId()->Clone());
    }
    if (c.freeDgrSelList) c.freeDgrSelList(0);
  }
  if (c.freeDgrSelList) c.freeDgrSelList(1);

  list->nCount = static_cast<DWORD>(pictures.size());
  list->ppPictures = new SDiagramPicture*[pictures.empty() ? 1 : pictures.size()];
  for (std::size_t i = 0; i < pictures.size(); ++i) list->ppPictures[i] = pictures[i];
  return list;
}

}  // namespace pm::rptbridge
