#include "repository/repobridge/code_ids.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "framework/coremeta/gv_factory_registry.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"

namespace pm::repobridge {

namespace {

// The answers for every 16-bit key, made on the first question.
class Answers {
 public:
  template <class Ask>
  std::int32_t Get(std::uint16_t key, Ask&& ask) {
    if (m_xAnswers.empty()) m_xAnswers.assign(std::size_t{1} << 16, kUnasked);
    std::int32_t& answer = m_xAnswers[key];
    if (answer == kUnasked) answer = ask();
    return answer;
  }
  void Clear() { m_xAnswers.clear(); }

 private:
  // No answer: every answer is a 16-bit id or code.
  static constexpr std::int32_t kUnasked = INT32_MIN;
  std::vector<std::int32_t> m_xAnswers;
};

struct Translations {
  const CQNRepository* repository = nullptr;
  DWORD catalogue = 0;
  unsigned long names = 0;
  Answers propertyIds, propertyCodes, classIds, classCodes;
};

// The kept answers, emptied when they may no longer hold.
Translations& KeptFor(const CQNRepository* repository) {
  static Translations kept;
  const DWORD catalogue = repository->ClassTableGeneration();
  const unsigned long names = pm::coremeta::NameGeneration();
  if (kept.repository != repository || kept.catalogue != catalogue || kept.names != names) {
    for (Answers* answers :
         {&kept.propertyIds, &kept.propertyCodes, &kept.classIds, &kept.classCodes})
      answers->Clear();
    kept.repository = repository;
    kept.catalogue = catalogue;
    kept.names = names;
  }
  return kept;
}

// The id of a type code in one of the kept tables: the repository's id of
// the code's registry name, asked of `idOfName` once.
template <class IdOfName>
unsigned short IdOfCode(CQNRepository& repository, Translations& kept, Answers Translations::*table,
                        std::int16_t code, IdOfName&& idOfName) {
  if (code == 0) return 0;
  return static_cast<unsigned short>((kept.*table).Get(static_cast<std::uint16_t>(code), [&] {
    const KWTString name = GVFactoryRegistry::Lookup(code, KWTString());
    return name.length() == 0 ? 0 : static_cast<std::int32_t>(idOfName(repository, name.data()));
  }));
}

template <class IdOfName>
unsigned short IdOfCode(Answers Translations::*table, std::int16_t code, IdOfName&& idOfName) {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  if (code == 0 || repository == nullptr) return 0;
  return IdOfCode(*repository, KeptFor(repository), table, code, idOfName);
}

// The type code named as the repository's name of an id, asked of
// `nameOfId` once.
template <class NameOfId>
std::int16_t CodeOfId(Translations& kept, Answers Translations::*table, unsigned short id,
                      CQNRepository& repository, NameOfId&& nameOfId) {
  return static_cast<std::int16_t>((kept.*table).Get(id, [&]() -> std::int32_t {
    const char* name = nameOfId(repository);
    if (name == nullptr || *name == '\0') return 0;
    return GVFactoryRegistry::Lookup(KWTString(name), KWTString());
  }));
}

template <class NameOfId>
std::int16_t CodeOfId(Answers Translations::*table, unsigned short id, NameOfId&& nameOfId) {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  if (repository == nullptr) return 0;
  return CodeOfId(KeptFor(repository), table, id, *repository, nameOfId);
}

unsigned short PhysicalPropId(CQNRepository& repository, const char* name) {
  // The physical-property id of system 2, the process modeller's client.
  return repository.GetPhysicalPropId(name, 2) & 0xFFFFu;
}

const char* PhysicalPropName(CQNRepository& repository, unsigned short propertyId) {
  return repository.GetPhysicalPropName(propertyId);
}

}  // namespace

unsigned short PropertyIdOfCode(std::int16_t code) {
  return IdOfCode(&Translations::propertyIds, code, PhysicalPropId);
}

std::int16_t PropertyCodeOfId(unsigned short propertyId) {
  return CodeOfId(
      &Translations::propertyCodes, propertyId,
      [propertyId](CQNRepository& repository) { return PhysicalPropName(repository, propertyId); });
}

std::int16_t PropertyCodeOfCode(std::int16_t code) {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  if (repository == nullptr) return 0;
  Translations* kept = &KeptFor(repository);
  bool asked = false;
  const unsigned short id = IdOfCode(*repository, *kept, &Translations::propertyIds, code,
                                     [&asked](CQNRepository& r, const char* name) {
                                       asked = true;
                                       return PhysicalPropId(r, name);
                                     });
  // An id asked of the repository may have changed its tables or the
  // names: then the kept answers are checked again, as a second call does.
  if (asked) {
    repository = CQNObject::GetCurrentRepository();
    if (repository == nullptr) return 0;
    kept = &KeptFor(repository);
  }
  return CodeOfId(*kept, &Translations::propertyCodes, id, *repository,
                  [id](CQNRepository& r) { return PhysicalPropName(r, id); });
}

unsigned short ClassIdOfCode(std::int16_t code) {
  return IdOfCode(&Translations::classIds, code, [](CQNRepository& repository, const char* name) {
    return repository.GetClassId(name);
  });
}

std::int16_t ClassCodeOfId(unsigned short classId) {
  return CodeOfId(&Translations::classCodes, classId, [classId](CQNRepository& repository) {
    return repository.ClassName(static_cast<short>(classId));
  });
}

}  // namespace pm::repobridge
