/*
 * Hands the process's arguments to run, which never returns.
 */
#include "app/run.h"

int main(int argc, char** argv) { zumeli::run(std::span(argv, static_cast<std::size_t>(argc))); }
