#pragma once
// The browser's parts take their places in each other's calls and hosts,
// in one fixed order; the library does it as it loads.
namespace pm::reportnav {

void InstallReportNav();

}  // namespace pm::reportnav
