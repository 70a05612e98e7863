/*
 * Keeps the installed profile as a plain pointer; it is not owned, so it must outlive its use.
 */
#include "repository/repocore/application_profile.h"

namespace pm::repocore {
namespace {
const pm::platform::AppProfile* g_profile = nullptr;
}

void SetApplicationProfile(const pm::platform::AppProfile* profile) { g_profile = profile; }
const pm::platform::AppProfile* ApplicationProfile() { return g_profile; }

}  // namespace pm::repocore
