/*
 * Supplies the destructors of the graphical property interfaces and the default answers that a
 * wrapper inherits when it does not override them.
 */
#include "modelstudio/propframework/core/graphical_interfaces.h"

XVBaseFontProp::~XVBaseFontProp() = default;

// A wrapper whose colour page needs another palette mode must override this.
int XVBaseColorProp::GetPaletteMode() { return 0; }
XVBaseColorProp::~XVBaseColorProp() = default;

XVGraphicalExtensionsProp::~XVGraphicalExtensionsProp() = default;

// The arrow style operations that only some wrappers offer store nothing.
BOOL XVBaseArrowStyleProp::SetTypeAsDefault(int) { return FALSE; }
// FALSE tells the caller that nothing was applied; the argument is ignored.
BOOL XVBaseArrowStyleProp::ApplyTypeToAllInstances(int) { return FALSE; }
BOOL XVBaseArrowStyleProp::ApplyTypeToSegment(int) { return FALSE; }
BOOL XVBaseArrowStyleProp::SetWidthAsDefault(int) { return FALSE; }
BOOL XVBaseArrowStyleProp::ApplyWidthToAllInstances(int) { return FALSE; }
BOOL XVBaseArrowStyleProp::ApplyWidthToSegment(int) { return FALSE; }
// Unlike the refusals above, the default here permits: a wrapper whose arrow style must stay fixed
// has to override it.
BOOL XVBaseArrowStyleProp::IsStyleEditable() { return TRUE; }
XVBaseArrowStyleProp::~XVBaseArrowStyleProp() = default;

XVBaseNodeStyleProp::~XVBaseNodeStyleProp() = default;
XVDrawStyleProp::~XVDrawStyleProp() = default;
XVActivityBoxShapeProp::~XVActivityBoxShapeProp() = default;
XVTextBlockProp::~XVTextBlockProp() = default;
XVOrgChartRootIdProp::~XVOrgChartRootIdProp() = default;
XVOrgChartNextLevelProp::~XVOrgChartNextLevelProp() = default;
XVOrgChartBoxProp::~XVOrgChartBoxProp() = default;
XVBaseSwimLaneTypeProp::~XVBaseSwimLaneTypeProp() = default;
XVBaseSwimLaneListProp::~XVBaseSwimLaneListProp() = default;
