#pragma once
// The palette file commands of the File menu: Export > Palette (25215)
// and Import > Palette (25224), and the start-up install of them and of
// the reader of model files of revisions 53 to 62.
struct sModel;

// The Export Palette dialog: 0 for a null model or a cancelled dialog, else 1.
int save_palette_dialog(sModel* model);
// The Import Palette dialog: 0 without a current model (13132), the result
// of read_palette_file when a file was read, else 1.
int open_palette_dialog();

namespace pm::modelfiles {
void InstallPaletteAndOldModelFiles();
}  // namespace pm::modelfiles
