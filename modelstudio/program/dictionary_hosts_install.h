#pragma once
// The dictionaries' hosts of the running program: the object dictionary's
// cost dialog from the property pages.
namespace pm::program {

// Hands the dictionaries their hosts; called once at start-up.
void InstallDictionaryHosts();

}  // namespace pm::program
