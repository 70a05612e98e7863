/*
 * Builds fonts and the palette and routes visitors to them: a visitor that knows the class is
 * served here, any other goes on to MBAbstractModelLevel.
 */
#include "framework/procmeta/mb_font_palette.h"

#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_visitors.h"

MBFont::MBFont(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractModelLevel(type, signature, context) {
  // Registers under this class's own number, even when type is that of a derived class.
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBFont::MBFont(GVObject* owner, GVFactoryContext* context)
    : MBAbstractModelLevel(kType, owner, context) {}

MBFont::~MBFont() = default;

void MBFont::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBFontVisitor>(this, visitor))
    MBAbstractModelLevel::AcceptVisitor(visitor);
}

MBPalette::MBPalette(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractModelLevel(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBPalette::MBPalette(GVObject* owner, GVFactoryContext* context)
    : MBAbstractModelLevel(kType, owner, context) {}

MBPalette::~MBPalette() = default;

void MBPalette::AcceptVisitor(GVVisitor* visitor) {
  // The cast succeeds only for a visitor that is also an MBPaletteVisitor. A null visitor fails it
  // as well and is passed on to the base.
  if (auto* palette = dynamic_cast<MBPaletteVisitor*>(visitor))
    palette->Visit(this);
  else
    MBAbstractModelLevel::AcceptVisitor(visitor);
}

MBPaletteVisitor::~MBPaletteVisitor() = default;
