#pragma once
// The model-wide drawing resources other objects refer to: a font slot, the
// palette with its colors, and a named bitmap of the role dictionary.
#include "procdata/objectapi/zq_class_id.h"
#include "procdata/objectapi/zq_model.h"

class CRDBitmapImage;

class PROCDATA_API ZQFont : public ZQBase {
 public:
  static constexpr ZQClassId kClassId{1004};
  ZQFont(ZQModel* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQFont() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  int Commit(ZQModel* zqModel, sModel* model) override;
  // Frees the font record (its handle and id); the caller has made sure
  // that nothing of the model uses it.
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override { return 1; }
};

class ZQColor;

// The model's palette (at most one); owns its colors.
class PROCDATA_API ZQPalette : public ZQBase, public ZQChildren {
 public:
  static constexpr ZQClassId kClassId{1062};
  ZQPalette(ZQModel* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQPalette() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  // Writes the version and every dirty color; grows the palette first to
  // hold the highest color index.
  int Commit(ZQModel* zqModel, sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  // A palette is never deleted: answers false and marks neither it nor
  // its colors.
  bool DeleteThisObject(int bDelete) override;
};

// One entry of the palette; its key is the entry index.
class PROCDATA_API ZQColor : public ZQBase {
 public:
  static constexpr ZQClassId kClassId{996};
  static constexpr LONG kMaxIndex = 239;
  ZQColor(ZQPalette* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQColor() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  // Commits the whole palette when dirty.
  int Commit(ZQModel* zqModel, sModel* model) override;
  // A color is never deleted: answers false and marks nothing.
  bool DeleteThisObject(int bDelete) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override { return 1; }

 private:
  friend class ZQPalette;
};

class PROCDATA_API ZQBitmap : public ZQBase {
 public:
  static constexpr ZQClassId kClassId{1214};
  ZQBitmap(ZQModel* owner, LONG key = -1, PtUCObjectId* originId = nullptr);
  ~ZQBitmap() override;

  int GetZQID(VARIANT& id) override;
  int PValueIsValid(LONG id, uProp value) override;
  // A new bitmap takes a position in the bitmap list (0 and nothing changed
  // when the list gives none), then the name and picture are written.
  int Commit(ZQModel* zqModel, sModel* model) override;
  // Queues the image's removal at the end of the commit.
  void DeleteArdelObject(sModel* model) override;
  int GetProperty(LONG id, uProp& value, DWORD& flags) override;
  const LONG* GetValidPropertyTypes() override { return ZQBase::GetValidPropertyTypes(kClassId); }
  LONG GetValidPropertyCount() override { return ZQBase::GetValidPropertyCount(kClassId); }
  ZQClassId GetObjectType() override { return kClassId; }
  int IsValid() override;

 private:
  CRDBitmapImage* Image();
};
