#pragma once
// The drawing context every diagram drawing call goes through. It holds the
// device context and the model, turns model coordinates into those of the
// device context ((v + offset) >> reduction), keeps every coordinate that
// reaches the graphics calls inside -32000..32000, and skips shapes wholly
// outside the drawing extent. Hosts derive their window, print and metafile
// contexts from it and set the protected state.
#include <functional>

#include "platform/core/wintypes.h"
#include "procdata/core/model.h"
#include "procdata_export.h"

class PROCDATA_API DrawAt {
 public:
  DrawAt();
  DrawAt(const DrawAt& other);
  DrawAt& operator=(const DrawAt& other);
  virtual ~DrawAt();

  virtual int DPtoLP(POINT* points, int count);
  virtual int LPtoDP(POINT* points, int count);
  virtual int IsBBoxInWindow(const RECT* rect);
  virtual int GetTextExtentPoint32A(const char* text, int length, SIZE* size);
  virtual int GetMetaFileA() { return m_bMetaFile; }
  virtual HDC GetDC() { return m_hdc; }
  virtual int xform(LONG* x, LONG* y, int clip);
  virtual int Is16GDI() { return 1; }
  virtual int TextOutA(LONG x, LONG y, const char* text, int length);
  virtual int Rectangle(LONG left, LONG top, LONG right, LONG bottom);
  virtual int Polygon(const POINT* points, int count);
  virtual int PolygonNC(POINT* points, int count);
  virtual int MoveToEx(LONG x, LONG y, POINT* previous);
  virtual int LineTo(LONG x, LONG y);
  virtual int Arc(LONG left, LONG top, LONG right, LONG bottom, LONG x1, LONG y1, LONG x2, LONG y2);
  virtual int RoundRect(LONG left, LONG top, LONG right, LONG bottom, LONG corner_width,
                        LONG corner_height);
  virtual int Ellipse(LONG left, LONG top, LONG right, LONG bottom);
  virtual HRGN CreateEllipticRgn(LONG left, LONG top, LONG right, LONG bottom);
  virtual HRGN CreateRoundRectRgn(LONG left, LONG top, LONG right, LONG bottom, LONG corner_width,
                                  LONG corner_height);
  virtual HRGN CreateRectRgn(LONG left, LONG top, LONG right, LONG bottom);
  virtual int FillRgn(HRGN region, HBRUSH brush);
  virtual int PaintRgn(HRGN region);
  virtual int DrawBitmap(HINSTANCE module, UINT id, const RECT* rect, int grey);
  virtual int DrawBitmap(HBITMAP bitmap, const RECT* rect, int grey);
  virtual int DrawRoleDictDIB(LONG id, const RECT* rect, int keep_aspect, BYTE alignment);
  virtual void SetModel(sModel* model) { m_pModel = model; }
  virtual sModel* GetModel() { return m_pModel; }

 protected:
  virtual void SetHdc(HDC hdc) { m_hdc = hdc; }
  virtual int xformR(LONG* x, LONG* y, int extend);
  virtual int ClipPnt(LONG* x, LONG* y, LONG other_x, LONG other_y);
  virtual void SetMetaFile(int on) { m_bMetaFile = on; }
  virtual void SetXOff(LONG v) { m_xOff = v; }
  virtual void SetYOff(LONG v) { m_yOff = v; }
  virtual void SetLogExtX(LONG v) { m_logExtX = v; }
  virtual void SetLogExtY(LONG v) { m_logExtY = v; }
  virtual LONG GetLogExtX() { return m_logExtX; }
  virtual LONG GetLogExtY() { return m_logExtY; }
  virtual void SetPreScl(LONG v) { m_preScl = v; }
  virtual void SetPenWidths(LONG scale);

  sModel* m_pModel;
  HDC m_hdc;
  LONG m_xOff;
  LONG m_yOff;
  int m_bPenPlaced;
  LONG m_lastX;
  LONG m_lastY;
  LONG m_logExtX;
  LONG m_logExtY;
  int m_bMetaFile;
  LONG m_preScl;

 private:
  void Transform(LONG* x, LONG* y) const;
  // Transforms both corners; false when the rectangle lies wholly outside
  // the extent.
  bool CornersInside(const RECT* rect, RECT* out);
};

namespace pm::procdata {

// Where the library gets a device context of the main frame window to
// measure text on, and gives it back.
class PROCDATA_API FrameDCHost {
 public:
  virtual ~FrameDCHost() = default;
  virtual HDC get() = 0;
  // Gives back a context get answered (never null).
  virtual void release(HDC dc) = 0;
};
// Without a frame window: a measuring context with fixed metrics, deleted
// when given back. The window layer installs the frame's screen context.
class PROCDATA_API MeasuringFrameDC : public FrameDCHost {
 public:
  HDC get() override;
  void release(HDC dc) override;
};
// The host is not owned; null puts MeasuringFrameDC back.
PROCDATA_API void SetFrameDCHost(FrameDCHost* host);
PROCDATA_API FrameDCHost& CurrentFrameDCHost();
PROCDATA_API HDC GetFrameDC();
PROCDATA_API void ReleaseFrameDC(HDC dc);

// Replaces how DrawRoleDictDIB draws role dictionary bitmap `id` of `dict`
// into a rectangle of the device context (tests). Without one (the
// default) the dictionary's bitmap list draws it.
using RoleDictDIBDrawer = std::function<int(CRDRoleDictionary* dict, LONG id, HDC dc,
                                            const RECT& rect, int keep_aspect, BYTE alignment)>;
PROCDATA_API RoleDictDIBDrawer SetRoleDictDIBDrawer(RoleDictDIBDrawer drawer);

// Tests: the default frame source and drawer.
PROCDATA_API void ResetDrawAtState();

}  // namespace pm::procdata
