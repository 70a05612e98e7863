#pragma once
// The profile of the program's application object, which the layer reads
// its "ujm" settings from. A window program installs its application's
// profile at start-up; without one (null) the program has no application
// object and the layer reads no settings.
#include "repoobjects_export.h"

namespace pm::platform {
class AppProfile;
}

namespace pm::repocore {

REPOOBJECTS_API void SetApplicationProfile(const pm::platform::AppProfile* profile);
REPOOBJECTS_API const pm::platform::AppProfile* ApplicationProfile();

}  // namespace pm::repocore
