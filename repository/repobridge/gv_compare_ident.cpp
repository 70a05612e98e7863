/*
 * Anchors the virtual destructors of the host's comparison and link semantic interfaces in one
 * source file.
 */
#include "repository/repobridge/gv_compare_ident.h"

#include "repository/repobridge/gv_link_sem.h"

CGVAbstractCompareIdent::~CGVAbstractCompareIdent() = default;
CGVAbstractBaseCompareIdent::~CGVAbstractBaseCompareIdent() = default;
CGVLinkRelUpdateSem::~CGVLinkRelUpdateSem() = default;
