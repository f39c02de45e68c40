#include "telematic/vatfile.h"

int main(int argc, char** argv) { return suite::telematic::Main(argc, argv); }
