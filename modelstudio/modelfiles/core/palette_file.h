#pragma once
// The palette file (".xvp"): a model's colours and their repository ids,
// written from one model and loaded into another index by index, so that
// objects keep their colour indexes and take the new colours.
#include "platform/core/wintypes.h"

struct sModel;

// Writes the model's palette to path through a temporary file whose third
// last character is "T"; failures are told to the user (13073, 13074).
void write_palette_file(sModel* model, const char* path);
// Loads the file into the model of the current diagram window and repaints
// its open diagrams. 1 on success and for a file of a newer revision
// (13044); 0 after the message of any other failure.
int read_palette_file(const char* path);
