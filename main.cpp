// PLACEHOLDER until start-up lands: the terminal back end and the run.
#include "console/headless.h"
#include "frame/frame.h"

int main() { return 0; }
