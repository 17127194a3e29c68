// Defines one mutable global with external linkage, so a second definition of this name elsewhere
// in the program breaks linking.
int dorvalix_core_placeholder = 0;
