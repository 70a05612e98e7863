#pragma once
// UDP definitions, the instances objects hold of them, and their values:
// setting and deleting instances, deleting and packing definitions (which
// renumbers every instance), removing list values, the purge of bad
// instances and deleting categories.
#include "procdata/core/diagram.h"
#include "procdata_export.h"

PROCDATA_API void add_audf(sModel* model, int actid, const sIudf* instance, int mode);
PROCDATA_API void add_iudf(sModel* model, int icom, const sIudf* instance, int mode);
PROCDATA_API sIudf* new_del_iudf(sModel* model, sIudf* udis, int* count, int index, int compact);
PROCDATA_API void pack_iudfs(sIudf** udis, int* count);
PROCDATA_API void pack_all_iudfs(sModel* model);
PROCDATA_API void dedupe_udi_values(sIudf* instance);
PROCDATA_API void PurgeBadIudfs(sModel* model);
PROCDATA_API void del_udf(int mode, int udf);
PROCDATA_API int del_udf2(sModel* model, int mode, int udf);
PROCDATA_API void pack_udfs(sModel* model);
PROCDATA_API int chk_udfs_for_null_lists(sModel* model);
PROCDATA_API void DelUdpValueFromDef(sModel* model, int udf, int value);
PROCDATA_API void DelUdpInstValue(sModel* model, sIudf** udis, int* count, int udf, int value);
PROCDATA_API void DelUdpValue(sModel* model, int udf, int value);
PROCDATA_API int ListUdpValueUsed(sModel* model, sIudf** udis, int* count, int udf, int value);
PROCDATA_API int udf_lst_mbr_used(sModel* model, int udf, int value);
PROCDATA_API int DeleteUDPCategory(sModel* model, int category);

namespace pm::procdata {
inline bool IsListType(int type) { return type >= XVUdpDataType::kTextList && type <= 13; }
// Frees what an instance's value owns, by the type of its definition.
PROCDATA_API void ReleaseIudfValue(const sModel* model, sIudf& instance);
// Releases every instance's value and ids, then the array; udis null, count 0.
PROCDATA_API void FreeIudfs(const sModel* model, sIudf*& udis, int& count);
// Frees a definition's list block, its value texts included.
PROCDATA_API void FreeUdfList(const sUdf& udf);
}  // namespace pm::procdata
