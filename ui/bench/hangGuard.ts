// The benchmarks' only time limit. A figure over its target is printed, never
// failed; this limit only stops a wait that hangs, and lies far above any time
// a loaded machine takes (the slowest wait, a 5,000-element import, took over
// 180 s beside a build). A page wait that runs into it rejects with what it
// waited for, so the benchmark that cannot finish says why.
export const HANG_GUARD_MS = 10 * 60_000;

/** A benchmark's whole limit: room for a few waits, each under the guard. */
export const BENCHMARK_GUARD_MS = 3 * HANG_GUARD_MS;
