/*
 * Hands the command line to suite::arcfix::Main and returns its exit status.
 */
#include "suite/arcfix/arcfix.h"

int main(int argc, char** argv) { return suite::arcfix::Main(argc, argv); }
