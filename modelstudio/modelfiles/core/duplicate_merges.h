#pragma once
// Repairs of loaded models that join repeated entries: arrows whose names
// are equal but for case (with their report), and CRUD and IRUN rows equal
// in activity, arrow, arrow role and entity or attribute.
struct sModel;

// Merges each arrow into the next one of an equal name (case ignored) in
// name order, so the last of a run survives; its references follow. Shows
// the duplicate-arrow report when any were merged.
void merge_duplicate_arrows(sModel* model);

// The rows of one such run become the first of them with the usage bits of
// all; message 11187 (11188 for IRUN) once when any went. Free rows take no
// part.
void remove_duplicate_cruds(sModel* model);
void remove_duplicate_iruns(sModel* model);
