// The benchmarks, or with "--child <mode>" one of the cases that run in a process of their own.
#include "bench_support.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstring>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::quietPlatformWarnings();
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return bench::childMain(argc, argv, argv[2]);
    bench::BenchApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::printSummary();
    return 0;
}
