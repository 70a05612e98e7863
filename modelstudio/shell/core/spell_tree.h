#pragma once
// The spelling engine's registry tree, named once at start-up.

// Formats string 14007 with "4.1" and then into "%s\SSCE" and hands the
// result to the engine; when the string cannot be loaded nothing is set.
// Answers whether a name was set.
bool NameSpellEngineTree();
