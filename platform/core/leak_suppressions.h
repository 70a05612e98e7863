#pragma once

// Libraries that keep allocations of their own until the process ends and
// are not this system's to free: fontconfig's pattern caches, the per-thread
// data of GLib and CUPS and the session-bus connection of D-Bus (under Qt),
// and the database driver manager and drivers (the PostgreSQL driver keeps
// 336 bytes of every failed execute), and the dynamic loader's dependency
// list of a linked library that is opened once more by its path (its module
// file name), which the loader keeps with the library, and its global scope
// list, grown when such a library is opened again into the global scope (the
// SQLite driver loading the DBMS client library as an extension), and the
// dynamic loader's error text of a library that did not load, which it keeps
// for the thread until the next error.
// Sanitizer builds hand the list to the leak checker through
// `__lsan_default_suppressions`; every program defining that symbol returns
// this whole list, since the checker sees only one definition per process.
namespace pm::platform {

inline constexpr const char kLeakSuppressions[] =
    "leak:libfontconfig.so\nleak:libglib-2.0.so\nleak:libcups.so\nleak:libdbus-1.so\n"
    "leak:libodbc.so\nleak:libodbcinst.so\nleak:libsqlite3odbc\nleak:psqlodbc\n"
    "leak:libpq.so\nleak:libsqlite3.so\nleak:libcrypto.so\nleak:libssl.so\n"
    "leak:_dl_map_object_deps\nleak:add_to_global_resize\nleak:_dlerror_run\n";

}  // namespace pm::platform
