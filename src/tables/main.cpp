#include "tables/setupco.h"

int main(int argc, char** argv) { return suite::tables::Main(argc, argv); }
