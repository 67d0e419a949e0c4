// The object model's costs: creation from templates, messages, and the parts of a frame.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
