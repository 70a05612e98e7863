#pragma once
// The reportbrowser program on the repository layer: the layer started on a
// SQLite repository file or a PostgreSQL data source, the server's first
// repository made current with a session of its own, and the browser's flat
// repository calls served by the layer's flat function set
// (pm::reportnav::InstallLayerRepository). The session handle the browser
// gets is the repository's object handle.
#include <string>

#include "reports/reportnav/shell/core/browser_types.h"

namespace pm::reportnav::host {

enum class LayerBackend { kSQLite, kPostgreSQL };

struct LayerConnection {
  LayerBackend backend = LayerBackend::kSQLite;
  std::string dataSource;  // the file, or the data source name
  std::string user;
  std::string password;  // never logged, wiped once connected
  std::string master;    // the master database (schema); empty: "main" or "public"
};

// Starts the layer, opens the first repository of the server and starts a
// session on it; the browser's calls are the layer's from then on. False
// with the reason (the password never in it); nothing stays connected then.
bool ConnectLayer(LayerConnection& connection, std::string* why);
// Ends the session and shuts the layer down.
void DisconnectLayer();
// The current repository's handle, 0 when not connected.
LONG_PTR LayerSession();
// The name of the current repository ("" when not connected).
std::string LayerRepositoryName();

// Makes a new repository named `name` on the data source through the
// layer, as an installation makes one (the server's schema, metadata,
// procedures and queries), and shuts the layer down again. False with the
// reason.
bool CreateLayerRepository(LayerConnection& connection, const std::string& name, std::string* why);

// The repository's object name (the root's name) is the one given.
void InstallGivenRepositoryName(std::string name);

}  // namespace pm::reportnav::host
