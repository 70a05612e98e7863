#pragma once
// The synchronizer's class factory and plug-in repository. The factory
// names the repository classes the synchronizer deals with (the data
// models' of client 1 and the process models' of client 2) and makes the
// plug-in repository whenever the layer opens a repository; it makes no
// objects and no persistence units, since the synchronizer reads and
// writes the tables with its own queries. The plug-in repository narrows
// the model-selection dialog's repository map to one kind of model while
// its client filter is set.
#include <string>
#include <vector>

#include "repository/repocore/class_factory.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/plugin_repository.h"

class CSYPluginRepository : public CQNPluginRepository {
 public:
  // Which models the repository map shows: all, data models, process models.
  enum ClientFilter : int { kAllModels = 0, kDataModels = 1, kProcessModels = 2 };

  CSYPluginRepository(const char* name, CQNObject* context);
  ~CSYPluginRepository() override;

  // "%ClientId" gives both clients, "1,2"; with a filter set,
  // "%PersistenceUnitClasses" and "%ContainerClasses" give the container
  // classes of the filtered model class only. Others as the base.
  int Eval(int parameter, CString& text, unsigned long argument) override;
  // The synchronizer adds no metadata of its own.
  void PopulateClientPropertyTypes(HRTM) override {}
  void PopulateClientObjectTypes(HRTM) override {}
  void PopulateClientPropertyUsages() override {}
  CString GetClientInfoText() override { return CString(); }
  CString GetAppDataDirectory() override { return CString(); }

  int GetClientFilter() const { return m_nClientFilter; }
  void SetClientFilter(int filter) { m_nClientFilter = filter; }

 protected:
  int m_nClientFilter = kAllModels;
};

class CSYPersistenceUnitObjectCallback : public CQNPersistenceUnitObjectCallback {
 public:
  explicit CSYPersistenceUnitObjectCallback(CQNPersistenceUnit* unit)
      : CQNPersistenceUnitObjectCallback(unit) {}
};

class CSYClassFactory : public CQNClassFactory {
 public:
  CSYClassFactory();
  ~CSYClassFactory() override;

  CQNRepository* CreateRepository(const char* name, CQNObject* context) override;
  CQNObject* CreateObject(const char*, CQNObject*, CQNFactoryContext*) override { return nullptr; }
  CQNObject* CreateObject(SHORT, CQNObject*, CQNFactoryContext*) override { return nullptr; }
  // True when the class of the id is a data-model or a process-model class.
  bool OwnsClass(SHORT classId) override;
  CQNPersistenceUnit* CreatePersistenceUnit(SHORT, CQNFactoryContext*, CQNObject*) override {
    return nullptr;
  }
  CQNPersistenceUnitObjectCallback* CreatePersistenceUnitObjectCallback(
      CQNPersistenceUnit* unit) override;

  const std::vector<std::string>& DataModelClasses() const { return m_aDataModelClasses; }
  const std::vector<std::string>& ProcessModelClasses() const { return m_aProcessModelClasses; }

 private:
  std::vector<std::string> m_aDataModelClasses;
  std::vector<std::string> m_aProcessModelClasses;
};
