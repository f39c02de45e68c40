// A process that starts as a program of the suite does (the same shared
// libraries loaded and relocated: see CMakeLists.txt) and ends at once:
// what startup_bench takes from each program's run to leave the program's
// own share.
int main() { return 0; }
