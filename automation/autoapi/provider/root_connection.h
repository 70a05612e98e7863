#pragma once
// What the provider root asks of the model object interface's connection:
// starting and stopping its memory, the meta model, and opening, creating,
// closing, saving, committing and refreshing API models inside the main
// program or in the client's own process.
#include <functional>
#include <memory>
#include <string>

#include "autoapi_export.h"
#include "platform/core/wintypes.h"

struct sModel;
class ZQModel;
class CMetaModel;

namespace QuorbaProxy {

class IZQConnection {
 public:
  virtual ~IZQConnection() = default;
  virtual int ZQMemoryInit() = 0;
  virtual void ZQMemoryExit() = 0;
  virtual CMetaModel* GetMetaModel() = 0;

  virtual ZQModel* OpenZQModelModelInApp(sModel* model) = 0;
  virtual ZQModel* OpenZQModelInApp(const std::string& path) = 0;
  virtual ZQModel* OpenZQModelNoApp(const std::string& path) = 0;
  virtual ZQModel* OpenNewZQModelInApp(BYTE kind, const std::string& name) = 0;
  virtual ZQModel* OpenNewEmptyZQModelInApp(BYTE kind, const std::string& name) = 0;
  virtual ZQModel* OpenNewZQModelNoApp(BYTE kind, const std::string& name) = 0;
  virtual ZQModel* OpenNewEmptyZQModelNoApp(BYTE kind, const std::string& name) = 0;
  virtual void CloseZQModelInApp(ZQModel* model) = 0;
  virtual void CloseNewEmptyZQModelInApp(ZQModel* model) = 0;
  virtual void CloseZQModelNoApp(ZQModel* model) = 0;
  virtual int SaveZQModelInAppViaDlg(ZQModel* model) = 0;
  virtual int SaveZQModelNoApp(ZQModel* model, const std::string& path) = 0;
  virtual ZQModel* CommitZQModel(ZQModel* model) = 0;
  virtual ZQModel* RefreshZQModel(ZQModel* model) = 0;
};

// The model object interface's own connection (ZQAPIConnection).
AUTOAPI_API std::unique_ptr<IZQConnection> MakeApiConnection();

// What the root makes at each start (null: the interface's connection); answers
// the factory it replaces. Tests put doubles in.
using ConnectionFactory = std::function<std::unique_ptr<IZQConnection>()>;
AUTOAPI_API ConnectionFactory SetConnectionFactory(ConnectionFactory factory);

}  // namespace QuorbaProxy
