/*
 * Keeps the shared state in function-local statics built on first use; a reset leaves the per-file
 * records alone.
 */
#include "common/settings.h"

namespace qv {

Settings &settings()
{
    static Settings s;
    return s;
}

RuntimeFlags &runtimeFlags()
{
    static RuntimeFlags f;
    return f;
}

Collection<FileInfo> &fileInfos()
{
    static Collection<FileInfo> f;
    return f;
}

void resetSettings()
{
    settings() = Settings();
    runtimeFlags() = RuntimeFlags();
}

} // namespace qv
