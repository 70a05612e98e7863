/*
 * Decodes the file into m, then runs three repair steps in a fixed order; decoding or either of
 * the first two repairs answering 0 stops the read.
 */
#include "modelstudio/modelfiles/core/old_model_reader.h"

#include "modelstudio/modelfiles/core/model_load.h"
#include "procdata/core/load_repairs.h"
#include "procdata/core/model_open.h"

int read_old_model_file(HANDLE file, sModel* m, short revision) {
  if (!pm::procdata::DecodeOldModelFile(file, m, revision)) return 0;
  int cursor = 0, missing = 0, active = -1;
  if (!repair_loaded_model(m, &cursor, revision, &missing, &active)) return 0;
  if (!post_load_model4(m)) return 0;
  return repair_model_links(m, revision, &missing, active);
}
