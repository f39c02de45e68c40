#include "suite/ziduzo/ziduzo.h"

int main(int argc, char** argv) { return suite::ziduzo::Main(argc, argv); }
