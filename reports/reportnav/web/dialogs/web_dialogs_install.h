#pragma once
// The web page dialogs handed to web publishing: the Web Page edit dialog,
// Links and Find become the pages' dialog host (done when the library
// loads).
namespace pm::reportnav::web {

void InstallWebDialogs();

}  // namespace pm::reportnav::web
