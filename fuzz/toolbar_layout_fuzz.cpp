// CustomToolbar.ab2, the user's menu and toolbar layout: any text either fails to load and
// changes nothing, or loads a layout whose own snapshot loads back as the same layout.
#include "fuzz_support.h"

#include "frame/frame_layout.h"
#include "platform/tool_layout.h"
#include "platform/tools.h"

#include <QMainWindow>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    qvfuzz::setUp();
    static QMainWindow host;
    static qv::ToolControl control(&host);
    static qv::ToolLayout layout(control, qv::designedLayout());
    static const QByteArray designed = [] {
        layout.build();
        return layout.snapshot();
    }();

    QVFUZZ_CHECK(layout.restore(designed), QString::fromUtf8(designed));
    const QByteArray before = layout.snapshot();
    const QByteArray in = qvfuzz::bytes(data, size);
    if (!layout.restore(in)) {
        QVFUZZ_CHECK(layout.snapshot() == before, QString::fromUtf8(layout.snapshot()));
        return 0;
    }
    const QByteArray first = layout.snapshot();
    QVFUZZ_CHECK(layout.restore(first), QString::fromUtf8(first));
    QVFUZZ_CHECK(layout.snapshot() == first, QString::fromUtf8(first) + QStringLiteral("\n---- then\n") +
                                                 QString::fromUtf8(layout.snapshot()));
    return 0;
}
