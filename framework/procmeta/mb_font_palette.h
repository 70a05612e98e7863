#pragma once
// Fonts and the palette, with the palette's visitor class.
#include <cstdint>

#include "framework/procmeta/mb_abstract_classes.h"
#include "procmeta_export.h"

struct sTparms;
struct sColr;
class MBFontOS;
class MBPaletteOS;

class PROCMETA_API MBFont : public MBAbstractModelLevel {
 public:
  static constexpr std::int16_t kType = 1004;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBFont(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBFont(GVObject* owner, GVFactoryContext* context);
  ~MBFont() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractModelLevel::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
  friend class MBFontOS;
  // The logical font (firing: the font's semantics and subscribers hear of
  // it) and the size of the entry.
  void PostCreateSemantics(const sTparms* record);
};

class PROCMETA_API MBPalette : public MBAbstractModelLevel {
 public:
  static constexpr std::int16_t kType = 1062;

  void AcceptVisitor(GVVisitor* visitor) override;

 protected:
  MBPalette(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  MBPalette(GVObject* owner, GVFactoryContext* context);
  ~MBPalette() override;
  KWTBoolean IsType_(std::int16_t type) const override {
    return type == kType ? KWTTrue : MBAbstractModelLevel::IsType_(type);
  }

 private:
  template <class Item, class Owner>
  friend class GVObjectFactoryT;
  friend class MBPaletteOS;
  // The version, then one colour per entry, numbered in record order and
  // carrying the record's id for it.
  void PostCreateSemantics(const sColr* record);
};
