// Defines one function with external linkage that returns 0.
int pm_rules_fixture_symbol() { return 0; }
