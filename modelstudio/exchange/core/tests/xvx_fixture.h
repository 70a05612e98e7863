#pragma once
// Models with entities, attributes and source data models for the exchange
// file tests, and a builder of answered files written by hand from the
// file's layout (the partner's side of the round trip).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "modelstudio/exchange/core/xvx_file.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "uiresources/uiresources.h"

namespace pm::test {

inline PtUCObjectId Id(BYTE first, DWORD number) {
  BYTE guid[16] = {first, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  return PtUCObjectId(guid, number);
}

class XvxTest : public ::testing::Test {
 protected:
  XvxTest() {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    pm::exchange::ResetXvx();
    _rcInst = GetRC_Handle();
    new_base_model(1, kMethIdef0, 0);
    m_ = gp_cm;
    Text(m_->name, "Plant");
  }
  ~XvxTest() override {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    pm::exchange::ResetXvx();
    pm::procdata::ResetProcData();
  }

  static void Text(char*& field, const char* text) {
    farzfree(field);
    field = text ? pm::procdata::DupText(text) : nullptr;
  }

  // n entity slots and k attribute slots, all in use: entity i "E<i>",
  // attribute j "A<j>" owned by entity j % n.
  void Tables(int n, int k) {
    farzfree(m_->ents);
    farzfree(m_->atts);
    farzfree(m_->att_ids);
    m_->att_ids = static_cast<PtUCObjectId**>(farzcalloc(k > 0 ? k : 1, sizeof(PtUCObjectId*)));
    m_->ents = static_cast<sEnt*>(farzcalloc(n, sizeof(sEnt)));
    m_->entslots = m_->nents = n;
    for (int i = 0; i < n; ++i) {
      sEnt& e = m_->ents[i];
      e.eflags = kEntityInUse;
      e.tvsrc = -1;
      Text(e.name, ("E" + std::to_string(i)).c_str());
    }
    m_->atts = static_cast<sEA*>(farzcalloc(k > 0 ? k : 1, sizeof(sEA)));
    m_->attslots = m_->natts = k;  // att_ids keeps at least one slot
    for (int j = 0; j < k; ++j) {
      sEA& a = m_->atts[j];
      a.eflags = kEntityInUse;
      a.ent = j % n;
      Text(a.name, ("A" + std::to_string(j)).c_str());
    }
  }
  // A source data model with the id, named name.
  int DataModel(const PtUCObjectId& id, const char* name) {
    const int i = m_->nextrecs;
    m_->extrecs = static_cast<sTVSource*>(
        farzrecalloc(m_->extrecs, m_->nextrecs, m_->nextrecs + 1, sizeof(sTVSource)));
    m_->extrecs[i].qnid = new PtUCObjectId(id);
    m_->extrecs[i].name = pm::procdata::DupText(name);
    ++m_->nextrecs;
    ++m_->extrecs_on;
    return i;
  }
  std::string Path(const char* name) const { return (TempDir() / name).string(); }
  std::string Bytes(const std::string& path) const { return ReadFile(path); }
  static std::string Write(const std::string& name, const std::string& bytes) {
    return WriteTempFile(name, bytes).string();
  }

  sModel* m_ = nullptr;
};

// Little-endian words read from a file image.
inline std::uint32_t WordAt(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<BYTE>(b.at(at))) |
         static_cast<std::uint32_t>(static_cast<BYTE>(b.at(at + 1))) << 8 |
         static_cast<std::uint32_t>(static_cast<BYTE>(b.at(at + 2))) << 16 |
         static_cast<std::uint32_t>(static_cast<BYTE>(b.at(at + 3))) << 24;
}

// An exchange file as the partner writes it back.
class AnswerFile {
 public:
  AnswerFile(const char* word, short version) {
    bytes_.append(word, std::strlen(word));
    bytes_.append(7 - std::strlen(word), '\0');
    Byte(static_cast<BYTE>(version & 0xFF));
    Byte(static_cast<BYTE>((version >> 8) & 0xFF));
  }
  void Byte(BYTE b) { bytes_ += static_cast<char>(b); }
  void Word(std::uint32_t w) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<BYTE>(w >> (8 * i)));
  }
  void Id(const PtUCObjectId* id) {
    if (!id) {
      Word(0);
      return;
    }
    Word(7);
    BYTE b[PtUCId::kByteSize];
    id->ToBytes(b);
    bytes_.append(reinterpret_cast<const char*>(b), sizeof b);
  }
  void Text(const char* s) {
    if (!s) {
      Word(0);
      return;
    }
    Word(static_cast<std::uint32_t>(std::strlen(s) + 1));
    bytes_.append(s, std::strlen(s) + 1);
  }
  // Newer block: no model name, the data model's id (null: none), no
  // activities, arrows or data usage.
  void NewerBlock(int ents, int atts, const PtUCObjectId* dm) {
    for (int i = 0; i < 10; ++i) Word(0);
    Word(dm ? 1 : 0);
    Word(0);
    Word(dm ? 0 : 0xFFFFFFFFu);
    for (int i = 0; i < 5; ++i) Word(0);
    Word(static_cast<std::uint32_t>(ents));
    Word(static_cast<std::uint32_t>(atts));
    Id(dm);
  }
  void NewerEntity(const PtUCObjectId& a, const PtUCObjectId& b, BYTE pending) {
    Byte(kEntityInUse);
    Id(&a);
    Id(&b);
    Text("E");
    Text(nullptr);
    Word(0xFFFFFFFFu);
    Byte(0);
    Byte(pending);
  }
  void NewerAttribute(const PtUCObjectId& partner, int owner, BYTE pending) {
    const PtUCObjectId zero;
    Byte(kEntityInUse);
    Id(&zero);
    Id(&zero);
    Id(&zero);
    Id(&partner);
    for (int i = 0; i < 4; ++i) Text(nullptr);
    Word(static_cast<std::uint32_t>(owner));
    Byte(0);
    Byte(pending);
  }
  void OlderBlock(int ents, int atts) {
    for (int i = 0; i < 15; ++i) Word(0);
    Word(static_cast<std::uint32_t>(ents));
    Word(static_cast<std::uint32_t>(atts));
  }
  // A 28-byte entity record without texts.
  void OlderEntity(std::uint32_t word, std::uint32_t partner) {
    Word(0);
    Word(0);
    Word(word);
    Word(partner);
    Word(0);
    Word(0xFFFFFFFFu);
    Byte(kEntityInUse);
    Byte(0);
    Byte(0);
    Byte(0);
  }
  // A 44-byte attribute record without texts.
  void OlderAttribute(std::uint32_t word, std::uint32_t partner, int owner) {
    for (int i = 0; i < 5; ++i) Word(0);
    Word(word);
    Word(0);
    Word(partner);
    Word(static_cast<std::uint32_t>(owner));
    Word(0xFFFFFFFFu);
    Byte(kEntityInUse);
    Byte(0);
    Byte(0);
    Byte(0);
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace pm::test
