// The benchmarks run on private folders (program folder, settings, runtime) and offscreen.
// Repetitions: --benchmark_repetitions=N (default 5; medians are reported with the runs).

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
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
    std::vector<char *> args(argv, argv + argc);
    bool reps = false;
    for (int i = 1; i < argc; ++i)
        reps = reps || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    static char defaultReps[] = "--benchmark_repetitions=5";
    if (!reps)
        args.push_back(defaultReps);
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
