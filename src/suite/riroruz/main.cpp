#include "suite/riroruz/riroruz.h"

int main(int argc, char** argv) { return suite::riroruz::Main(argc, argv); }
