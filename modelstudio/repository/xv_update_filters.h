#pragma once
// Object filters over framework objects for the arrow link semantics: by
// the state of an object's pending property update in the update script
// being built, or a diagram by the box it decomposes; the partial-update
// callback; and the stored revision of a model in the repository.
#include <cstdint>

#include "framework/coretools/kwt_iter.h"
#include "repository/repobridge/gv_visitor_bases.h"

class GVObject;
struct sModel;

// Passes an object whose pending update of the property does not count as a create or
// delete and has no parent update yet.
class XVParentlessPropUpdateFilter : public KWTFilter<GVObject*> {
 public:
  explicit XVParentlessPropUpdateFilter(std::int16_t code) : m_nCode(code) {}
  ~XVParentlessPropUpdateFilter() override;
  KWTBoolean Test(GVObject*& object) override;

 private:
  std::int16_t m_nCode;
};

// The same with no child update yet.
class XVChildlessPropUpdateFilter : public KWTFilter<GVObject*> {
 public:
  explicit XVChildlessPropUpdateFilter(std::int16_t code) : m_nCode(code) {}
  ~XVChildlessPropUpdateFilter() override;
  KWTBoolean Test(GVObject*& object) override;

 private:
  std::int16_t m_nCode;
};

// Passes a diagram (not a node tree) that decomposes the box and does not count as an FEO
// diagram.
class XVNonFeoDecompDiagrFilter : public KWTFilter<GVObject*> {
 public:
  explicit XVNonFeoDecompDiagrFilter(GVObject* box) : m_pxBox(box) {}
  KWTBoolean Test(GVObject*& object) override;

 private:
  GVObject* m_pxBox;
};

// Runs the process meta-model's fix-up pass after a partial update of a
// stored model; the list of updated objects is only read.
class XVPartialUpdateCallback : public CGVPartialUpdateCallback {
 public:
  void OnPartialUpdate(GVObject* model, KWTSList<GVObject*>& objects) override;
  static XVPartialUpdateCallback& Instance();
};

// The revision under which the model is stored in the current repository:
// its own unit's where it is open from the repository, else the one the
// repository map finds by the model's origin; 0 for a model never stored,
// without repository id, or when the repository map cannot be read.
class XVStoredModelRevision {
 public:
  explicit XVStoredModelRevision(const sModel* model);
  std::uint32_t GetRevision() const { return m_nRevision; }

  // The key of the repository map's origin-id lookup: the 20 id bytes
  // (GUID, then number) followed by 0xFF.
  static constexpr std::size_t kKeySize = 21;
  static void MakeKey(const sModel* model, unsigned char key[kKeySize]);

 private:
  std::uint32_t m_nRevision = 0;
};
