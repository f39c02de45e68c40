#include "tables/setupco.h"

int main() { return suite::tables::SetupCoMain(); }
