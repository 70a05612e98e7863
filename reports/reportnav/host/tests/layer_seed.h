#pragma once
// A sample repository made through the repository layer, as an
// installation makes one, for trying and testing reportbrowser on it: the
// libraries "Acme Library" (id 100) and "Globex Library" (id 110), a table
// of orders (text, number and time columns and the library's id), the
// update procedure "Orders_SetAmount" (amount, order) and the named
// queries "Open Orders" (author "Library Reports", filtered on
// %LibraryId), "By Customer" (author "Reports", parameter %Customer) and
// "Order Amounts" (author "Library Reports", filtered on %LibraryId, its
// Amount column edited through Orders_SetAmount).
#include <string>

#include "reports/reportnav/host/layer_connection.h"

namespace pm::reportnav::host {

// Makes the repository `name` and its sample on the data source; the layer
// is shut down again. False with the reason.
bool SeedLayerRepository(LayerConnection connection, const std::string& name, std::string* why);

}  // namespace pm::reportnav::host
