#pragma once
// Vector pictures of diagrams: a diagram recorded with its frame into a
// metafile at 100 percent (designer reports), and the diagram as its window
// shows it copied to the clipboard ("Copy P&icture", 25285). Each recording
// releases the model's drawing objects and makes them anew around it.
#include "platform/core/wintypes.h"
#include "platform/gdi/metafile.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"

void create_model_gdi_objects(sModel* model);
void delete_model_gdi_objects(sModel* model);
HENHMETAFILE diagram_to_enh_metafile(sModel* model, int diagram);
HENHMETAFILE GetCurrentDiagAsMetaFile();
void copy_picture_to_clipboard(HWND window);

namespace pm::diagramwin {

// The picture's extents in hundredths of a millimetre for a visible
// rectangle of width by height page units at scale k percent, the scale
// lowered until both are below 32768.
struct MetafileExtents {
  long x;
  long y;
  long k;
};
MetafileExtents ComputeMetafileExtents(long width, long height, long k);

// What the recordings need of the platform: a memory metafile context and
// putting the picture on the clipboard for a window, which then owns it: 0
// done, 1 the clipboard cannot be opened, 2 it cannot be emptied.
class MetafileHost {
 public:
  virtual ~MetafileHost() = default;
  virtual HDC createMetafile() = 0;
  virtual int putOnClipboard(HWND window, METAFILEPICT* picture) = 0;
};
// The platform's CreateMetaFile and no clipboard (1).
class DefaultMetafileHost : public MetafileHost {
 public:
  HDC createMetafile() override;
  int putOnClipboard(HWND, METAFILEPICT*) override { return 1; }
};
// Installs the host; null puts the default host back. The host must
// outlive its use.
void SetMetafileHost(MetafileHost* host);

}  // namespace pm::diagramwin
