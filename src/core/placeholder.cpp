// Returns 0 and touches no state.
int virer_core_placeholder() { return 0; }
