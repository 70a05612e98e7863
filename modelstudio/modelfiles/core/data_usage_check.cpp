/*
 * Keeps the data usage check in force; g_noCheck serves at start and for null, so g_check is never
 * null.
 */
#include "modelstudio/modelfiles/core/data_usage_check.h"

namespace pm::modelfiles {

namespace {
NoDataUsageCheck g_noCheck;
DataUsageCheck* g_check = &g_noCheck;
}  // namespace

void SetDataUsageCheck(DataUsageCheck* check) { g_check = check ? check : &g_noCheck; }
DataUsageCheck& CurrentDataUsageCheck() { return *g_check; }

}  // namespace pm::modelfiles
