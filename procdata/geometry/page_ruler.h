#pragma once
// The ruler of a swim-lane page: a scale along the page whose values come
// from an integer, date or real UDP. It maps a UDP value to an x offset on
// the page and reads and writes its record of the model file.
//
// File record (little-endian): left, right, major and minor values (8 bytes
// each, the first eight bytes of uUdf), UDP id, unit font, label font, band
// height, width, area height, style (i32 each), the five colours and the
// display flags (u8 each), a label presence word (0 none; writers write 1),
// from revision 73 on the identifier record (ucid.h), then the label as a
// counted string when the presence word is non-zero.
#include <memory>
#include <string>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"
#include "procdata_export.h"

// The first revision whose ruler record holds an identifier record.
inline constexpr short kFirstRevisionWithRulerId = 73;

class PROCDATA_API CPageRuler {
 public:
  CPageRuler(sModel* model, sPage* page, LONG udp_id);
  virtual ~CPageRuler();
  CPageRuler(const CPageRuler&) = delete;
  CPageRuler& operator=(const CPageRuler&) = delete;

  virtual LONG GetUnitFont() const { return m_nUnitFont; }
  virtual void SetUnitFont(LONG font) { m_nUnitFont = font; }
  virtual LONG GetLabelFont() const { return m_nLabelFont; }
  virtual void SetLabelFont(LONG font) { m_nLabelFont = font; }
  virtual LONG GetUdpId() { return m_nUdpId; }
  virtual PtUCObjectId* GetQuillonId() const { return m_pId.get(); }
  // A new owned copy when the ruler has none, else assigned into its own.
  virtual void SetQuillonId(PtUCObjectId* id);
  virtual sModel* GetRulerModel() { return m_pModel; }
  virtual void SetUdpId(LONG udp_id) { m_nUdpId = udp_id; }
  virtual void GetLeftValue(uUdf& value) { value = m_left; }
  virtual void SetLeftValue(uUdf value) { m_left = value; }
  virtual void GetRightValue(uUdf& value) { value = m_right; }
  virtual void SetRightValu(uUdf value) { m_right = value; }
  virtual void GetMajorInc(uUdf& value) { value = m_major; }
  virtual void SetMajorInc(uUdf value) { m_major = value; }
  virtual void GetMinorInc(uUdf& value) { value = m_minor; }
  virtual void SetMinorInc(uUdf value) { m_minor = value; }
  virtual BYTE GetDisplayFlags() { return m_nDisplayFlags; }
  virtual void GetDisplayFlags(int& top, int& bottom);
  virtual void SetDisplayFlags(BYTE flags) { m_nDisplayFlags = flags; }
  virtual void SetDisplayFlags(int top, int bottom);
  virtual LONG GetStyle() { return m_nStyle; }
  virtual const char* GetLabelStr() { return m_pszLabel; }
  virtual void GetLabelStr(std::string& label);
  // 1, or 0 when the copy could not be made; an empty text leaves no label.
  virtual int SetLabelStr(const std::string& label);
  virtual XVUdpDataType::UDPDataTypes GetRulerUDPType() const;
  virtual int GetLabelTextColor() const { return m_nLabelTextColor; }
  virtual int SetLabelTextColor(int color);
  virtual int GetUnitColor() const { return m_nUnitColor; }
  virtual int SetUnitColor(int color);
  virtual int GetHashColor() const { return m_nHashColor; }
  // Sets the hash and the minor-unit colour.
  virtual int SetHashColor(int color);
  virtual BYTE GetBKColor() const { return m_nBkColor; }
  virtual int SetBKColor(int color);
  virtual BYTE GetMinorUnitColor() const { return m_nMinorUnitColor; }
  // The same as SetHashColor.
  virtual int SetMinorUnitColor(int color);
  virtual void SetStyle(LONG style) { m_nStyle = style; }
  virtual void GetDrawData(const char*& label, uUdf& left, uUdf& right, uUdf& major, uUdf& minor,
                           LONG& udp_id, LONG& unit_font, LONG& label_font, LONG& band_height,
                           LONG& width, LONG& area_height, LONG& style, BYTE& bk_color,
                           BYTE& hash_color, BYTE& minor_unit_color, BYTE& unit_color,
                           BYTE& label_text_color, BYTE& display_flags);

  // 0 when the whole record was read, 1 when any part of it could not be.
  int ReadFromFile(HANDLE file, short revision);
  // 0 on success, 1 when a write failed.
  int SaveToFile(HANDLE file);
  void SetColors(BYTE bk, BYTE hash, BYTE minor_unit, BYTE unit, BYTE label_text);
  void SetBBoxes();
  // The x offset of value from the scale's left end; 0 (x untouched for an
  // unknown type) when there is no position.
  int FindXPos(uUdf value, double& x);
  // Colour indexes beyond the model's palette become 255.
  void ClipColors();
  int IsFontUsed(LONG font) const { return font == m_nUnitFont || font == m_nLabelFont; }
  int IsUdpUsed(LONG udp) const { return udp == m_nUdpId; }
  void SetRulerModel(sModel* model) { m_pModel = model; }
  void SetRulerPage(sPage* page) { m_pPage = page; }

 private:
  std::unique_ptr<PtUCObjectId> m_pId;
  sModel* m_pModel = nullptr;
  sPage* m_pPage = nullptr;
  char* m_pszLabel = nullptr;  // owned, zeroing heap
  uUdf m_left = {};
  uUdf m_right = {};
  uUdf m_major = {};
  uUdf m_minor = {};
  LONG m_nUdpId = -1;
  LONG m_nUnitFont = 0;
  LONG m_nLabelFont = 0;
  LONG m_nBandHeight = 0;
  LONG m_nWidth = 0;
  LONG m_nAreaHeight = 0;
  LONG m_nStyle = 0;
  BYTE m_nBkColor = 255;
  BYTE m_nHashColor = 255;
  BYTE m_nMinorUnitColor = 255;
  BYTE m_nUnitColor = 255;
  BYTE m_nLabelTextColor = 255;
  BYTE m_nDisplayFlags = 0;
};

inline constexpr BYTE kRulerAtTop = 0x01;
inline constexpr BYTE kRulerAtBottom = 0x02;
inline constexpr LONG kRulerBandHeight = 18;
