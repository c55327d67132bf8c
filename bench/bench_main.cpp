// The benchmarks run on private folders (program folder, settings, runtime) and offscreen.
// Repetitions: --benchmark_repetitions=N (default 5; medians are reported with the runs).
// --smoke: every case once on small inputs (the test run uses it to show the cases still work).

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include "bench_session.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folders;
    for (const char *var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dir = folders.filePath(QString::fromLatin1(var));
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(var, dir.toUtf8());
    }
    std::vector<char *> args{argv[0]};
    bool reps = false;
    bool smoke = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) {
            smoke = true;
            continue;
        }
        reps = reps || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
        args.push_back(argv[i]);
    }
    static char defaultReps[] = "--benchmark_repetitions=5";
    static char oneRep[] = "--benchmark_repetitions=1";
    static char oneIteration[] = "--benchmark_min_time=0";
    if (smoke) {
        qvbench::setSmokeRun(true);
        args.push_back(oneRep);
        args.push_back(oneIteration);
    } else if (!reps) {
        args.push_back(defaultReps);
    }
    int n = int(args.size());
    args.push_back(nullptr);
    QApplication app(argc, argv);
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
