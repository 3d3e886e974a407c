// Returns 0 and does nothing else.
int virer_export_placeholder() { return 0; }
