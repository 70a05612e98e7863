#pragma once
// The interface through which the UDP iteration puts a value into a display
// (a grid cell) and reads it back, one operation per UDP data type.
#include <string>

#include "modelstudio/dictionaries/core/udp_column_cache.h"
#include "modelstudio/gridcells/core/udp_multi_value.h"
#include "platform/core/wintypes.h"
#include "procdata/core/intl.h"

// The selection handed to a list cell. A single-selection list gives a
// one-based member position (-1: none), a multiple-selection list a bit
// vector with one bit per member position; neither set means that the
// list's own selected flags carry the selection.
struct XVUdpSelection {
  int position = 0;
  RWBitVec* bits = nullptr;
  bool IsGiven() const { return position != 0 || bits != nullptr; }
  static XVUdpSelection Position(int p) { return XVUdpSelection{p, nullptr}; }
  static XVUdpSelection Bits(RWBitVec* b) { return XVUdpSelection{0, b}; }
};

// A dictionary grid column that caches the member list of its list-type UDP
// (the dictionary editors' column descriptor implements it).
class XVAbstractUdpDisplay : public UDPDisplayListHolder {
 public:
  ~XVAbstractUdpDisplay() override;

  virtual void PrepareTextCell() = 0;
  virtual void PrepareParagraphCell() = 0;
  virtual void PrepareIntegerCell() = 0;
  virtual void PrepareCommandCell() = 0;
  virtual void PrepareCharacterCell() = 0;
  virtual void PrepareDateCell(BOOL longForm) = 0;
  virtual void PrepareRealCell(int decimals) = 0;
  virtual void PrepareTextListCell(XVUdpMultiValueList* list, BOOL multiple,
                                   const XVUdpSelection& selection) = 0;
  virtual void PrepareIntegerListCell(XVUdpMultiValueList* list, BOOL multiple,
                                      const XVUdpSelection& selection) = 0;
  virtual void PrepareDateListCell(XVUdpMultiValueList* list, BOOL multiple,
                                   const XVUdpSelection& selection) = 0;
  virtual void PrepareRealListCell(XVUdpMultiValueList* list, BOOL multiple,
                                   const XVUdpSelection& selection) = 0;
  virtual void PrepareCharacterListCell(XVUdpMultiValueList* list, BOOL multiple,
                                        const XVUdpSelection& selection) = 0;

  virtual void ShowTextValue(const std::string& text) = 0;
  virtual void ShowParagraphValue(const std::string& text) = 0;
  virtual void ShowIntegerValue(LONG value) = 0;
  virtual void ShowCommandValue(const std::string& text) = 0;
  virtual void ShowCharacterValue(char c) = 0;
  virtual void ShowDateValue(const uDate* date) = 0;
  virtual void ShowRealValue(double value) = 0;
  virtual void ShowTextListValue() = 0;
  virtual void ShowIntegerListValue() = 0;
  virtual void ShowDateListValue() = 0;
  virtual void ShowRealListValue() = 0;
  virtual void ShowCharacterListValue() = 0;

  virtual BOOL ValidateText() = 0;
  virtual BOOL ValidateParagraph() = 0;
  virtual BOOL ValidateInteger() = 0;
  virtual BOOL ValidateCommand() = 0;
  virtual BOOL ValidateCharacter() = 0;
  virtual BOOL ValidateDate() = 0;
  virtual BOOL ValidateReal() = 0;
  virtual BOOL ValidateTextList() = 0;
  virtual BOOL ValidateIntegerList() = 0;
  virtual BOOL ValidateCommandList() = 0;
  virtual BOOL ValidateDateList() = 0;
  virtual BOOL ValidateRealList() = 0;
  virtual BOOL ValidateCharacterList() = 0;

  virtual int GetDisplayCode(int what) = 0;

  virtual void ReadTextValue(std::string& text) = 0;
  virtual void ReadParagraphValue(std::string& text) = 0;
  virtual void ReadIntegerValue(LONG& value) = 0;
  virtual void ReadCommandValue(std::string& text) = 0;
  virtual void ReadCharacterValue(char& c) = 0;
  virtual void ReadDateValue(uDate& date) = 0;
  virtual void ReadRealValue(double& value) = 0;
  virtual void ReadTextListValue(XVUdpMultiValueList** list) = 0;
  virtual void ReadIntegerListValue(XVUdpMultiValueList** list) = 0;
  virtual void ReadDateListValue(XVUdpMultiValueList** list) = 0;
  virtual void ReadRealListValue(XVUdpMultiValueList** list) = 0;
  virtual void ReadCharacterListValue(XVUdpMultiValueList** list) = 0;
};
