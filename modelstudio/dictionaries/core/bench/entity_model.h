#pragma once
// A model of n entities for the rename resolution benchmarks: entity e owns
// attributes 5e .. 5e + 4, of which the odd ones came new with an import
// and the even ones are existing. The tables are filled directly.
#include <cstdio>
#include <string>

#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"

namespace pm::bench {

class EntityModel {
 public:
  explicit EntityModel(int entities) {
    g_parentid = g_parentdiagid = -1;
    new_base_model(1, kMethIdef0, 0);
    m_ = gp_cm;
    const int attributes = entities * 5;
    farzfree(m_->ents);
    farzfree(m_->atts);
    farzfree(m_->att_ids);
    m_->ents = static_cast<sEnt*>(farzcalloc(entities, sizeof(sEnt)));
    m_->atts = static_cast<sEA*>(farzcalloc(attributes, sizeof(sEA)));
    m_->att_ids = static_cast<PtUCObjectId**>(farzcalloc(attributes, sizeof(void*)));
    m_->entslots = m_->nents = entities;
    m_->attslots = m_->natts = attributes;
    for (int e = 0; e < entities; ++e) {
      m_->ents[e].name = pm::procdata::DupText(NameOf(e).c_str());
      m_->ents[e].eflags = 0x10;
    }
    for (int a = 0; a < attributes; ++a) {
      m_->atts[a].name = pm::procdata::DupText(NameOf(a).c_str());
      m_->atts[a].ent = a / 5;
      m_->atts[a].eflags = a % 2 ? 0x50 : 0x10;
    }
  }
  ~EntityModel() {
    gp_modelhead = free_model(m_);
    gp_cm = nullptr;
  }
  EntityModel(const EntityModel&) = delete;
  EntityModel& operator=(const EntityModel&) = delete;
  sModel* get() const { return m_; }

  static std::string NameOf(int i) {
    char text[32];
    std::snprintf(text, sizeof text, "Object %06d", i);
    return text;
  }

 private:
  sModel* m_ = nullptr;
};

}  // namespace pm::bench
