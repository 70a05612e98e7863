#pragma once
// Diagnostic dumps of a model's tables into numbered text files
// ("xvd<N>.txt") for a person to read: the current diagram's tables, the
// referenced data model's, the dictionaries and every repository id. A dump
// only reads the model.
#include <string>

#include "procdata/core/diagram.h"

namespace pm::modelfiles {

// The diagram tables of the current workspace (g_cww) and its model.
void dump_node_tree_tables();
// Data models, entities, attributes, associations, CRUD and IRUN rows.
void dump_data_model_tables(sModel* model);
// Diagrams, UDPs, activities, arrows, cost centres, palette, fonts, the role
// dictionary and the model's own ids.
void dump_dictionary_tables(sModel* model);
// Every repository id of the model.
void dump_model_tables(sModel* model);

// The path the next dump (raise 1) or the last one (0) uses: the setting
// "DiagnosticDumpPath" as a prefix, or the user's own temporary folder.
std::string dump_file_path(int raise);

// Tests: the dump counter back to 0.
void ResetDumpCounter();

}  // namespace pm::modelfiles
