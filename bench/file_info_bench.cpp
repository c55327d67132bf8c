// Reading FileInfo.ini as start-up does, for a file whose records were each written twice
// (an old copy's file merged with a newer one): 20,000 records twice make about 3 MB.

#include "bench_session.h"

#include "frame/file_info_file.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qv;

QByteArray recordsWrittenTwice(int records)
{
    QByteArray bytes = ";header one\r\n;header two\r\n";
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < records; ++i)
            bytes += "[/home/user/projects/scripts/script" + QByteArray::number(i)
                + ".js]\r\nSynonyms=\r\nTemplate=/home/user/.local/share/Quorvantine/JavaScript.def\r\n\r\n";
    return bytes;
}

void FileInfoRead(benchmark::State &state)
{
    const QByteArray bytes = recordsWrittenTwice(int(qvbench::caseSize(state)));
    for (auto _ : state) {
        Collection<FileInfo> infos;
        FileInfoFile::parse(bytes, infos);
        benchmark::DoNotOptimize(infos.count());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}

} // namespace

BENCHMARK(FileInfoRead)->Name("FileInfoRead")->Arg(20000)->Unit(benchmark::kMillisecond);
