/*
 * Supplies the default behaviour of the property interfaces: permissive answers for names, node
 * numbers and authors, case-blind and exact name comparison, date checking, and a "no referent"
 * pair. A wrapper inherits these and overrides what its object kind restricts. Apart from the flag
 * label there is no state here, so the calls may come in any order.
 */
#include "modelstudio/propframework/core/property_interfaces.h"

#include "base/basicutil/string_functions.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"

// --- names ---

BOOL XVBaseNameProp::ValidateName(std::string, pm::propframework::PropertySheet*) { return TRUE; }
int XVBaseNameProp::CompareNames(const char* a, const char* b) { return bstrcmpi(a, b); }
int XVBaseNameProp::CompareNamesExact(const char* a, const char* b) { return bstrcmp(a, b); }
BOOL XVBaseNameProp::CanHoldUdpValues() { return TRUE; }
BOOL XVBaseNameProp::IsNameEditable() { return TRUE; }
// Virtual, like the other destructors here, so that deleting a wrapper through an interface
// pointer destroys the whole object.
XVBaseNameProp::~XVBaseNameProp() = default;

XVBaseNameListProp::~XVBaseNameListProp() = default;

// --- texts ---

XVBaseDefinitionProp::~XVBaseDefinitionProp() = default;
XVBaseNoteProp::~XVBaseNoteProp() = default;
XVBaseSourceProp::~XVBaseSourceProp() = default;
XVBaseDiagramTextProp::~XVBaseDiagramTextProp() = default;
XVDiagramCNumberProp::~XVDiagramCNumberProp() = default;
XVDiagramPageNumProp::~XVDiagramPageNumProp() = default;
XVDiagramUsedAtProp::~XVDiagramUsedAtProp() = default;

BOOL XVDiagramNodeNumProp::IsNodeNumberEditable() { return TRUE; }
XVDiagramNodeNumProp::~XVDiagramNodeNumProp() = default;
XVDiagramScenarioProp::~XVDiagramScenarioProp() = default;
BOOL XVBaseAuthorProp::IsAuthorEditable() { return TRUE; }
XVBaseAuthorProp::~XVBaseAuthorProp() = default;
XVBaseStatusProp::~XVBaseStatusProp() = default;

// --- dates ---

void XVBaseDateProp::GetDateFormat(std::string& format) {
  format.clear();
  // The text belongs to this function once returned, so it is copied into format before it is
  // freed.
  char* picture = input_date_str();
  if (picture) format = picture;
  farzfree(picture);
}

BOOL XVBaseDateProp::IsValidDate(std::string text) {
  if (text.empty()) return TRUE;
  // A packed value of 0 stands for a text that could not be parsed, so it must be tested before
  // unpacking.
  const DWORD packed = parse_date_str(text.c_str());
  if (packed == 0) return FALSE;
  // Parsing alone does not settle validity: the unpacked day, month and year still have to pass
  // the calendar check.
  const uDate d = pm::procdata::UnpackDate(packed);
  return chk_date(d.day, d.month, d.year) ? TRUE : FALSE;
}

XVBaseDateProp::~XVBaseDateProp() = default;

// --- the others ---

XVBaseUOWProp::~XVBaseUOWProp() = default;
XVBaseUdpListProp::~XVBaseUdpListProp() = default;
XVBaseObjectIdProp::~XVBaseObjectIdProp() = default;
XVBaseModifyObjectProp::~XVBaseModifyObjectProp() = default;
XVBaseReadWriteProp::~XVBaseReadWriteProp() = default;

std::string XVBaseTorFFlagProp::GetLabel() { return m_strLabel; }
void XVBaseTorFFlagProp::SetLabel(const std::string label) { m_strLabel = label; }
XVBaseTorFFlagProp::~XVBaseTorFFlagProp() = default;

XVBaseAttEntityListProp::~XVBaseAttEntityListProp() = default;
XVBaseUDPTypesProp::~XVBaseUDPTypesProp() = default;
XVBaseShapeProp::~XVBaseShapeProp() = default;
XVBaseResourceProp::~XVBaseResourceProp() = default;
XVRoleProp::~XVRoleProp() = default;
XVBaseJunctionTypeProp::~XVBaseJunctionTypeProp() = default;

// The two defaults belong together: no referent to report, and none accepted. A wrapper that
// overrides one needs the other as well.
int XVBaseReferentProp::GetReferencedId() { return -1; }
BOOL XVBaseReferentProp::SetReferencedId(int) { return FALSE; }
XVBaseReferentProp::~XVBaseReferentProp() = default;

XVBaseRfrnceNmbrProp::~XVBaseRfrnceNmbrProp() = default;
