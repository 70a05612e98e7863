#pragma once
// The bodies of the object semantics that mb_semantics.cpp keeps as local
// classes; each answers 0 (continue) or 1 (veto).
#include "framework/coremeta/gv_object_sem.h"

namespace pm::pmeta {

GVObjectSem::result BoxSemantic(GVObjectSem::mode mode, GVObject* object,
                                GVObjectSemContext* context);
GVObjectSem::result ExternalSemantic(GVObjectSem::mode mode, GVObject* object,
                                     GVObjectSemContext* context);
GVObjectSem::result TunnelSemantic(GVObjectSem::mode mode, GVObject* object,
                                   GVObjectSemContext* context);
GVObjectSem::result OrgChartRowSemantic(GVObjectSem::mode mode, GVObject* object,
                                        GVObjectSemContext* context);
GVObjectSem::result OrgChartBoxSemantic(GVObjectSem::mode mode, GVObject* object,
                                        GVObjectSemContext* context);

}  // namespace pm::pmeta
