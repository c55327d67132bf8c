// Feeds arbitrary bytes to the template and help file readers: they must neither crash nor
// hang. Every reader message is answered OK so reading always goes to the end.
#include "common/code_page.h"
#include "editor/template_file.h"
#include "editor/template_model.h"
#include "platform/msg_box.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool once = [] {
        qv::setMsgBoxResponder([](const qv::MsgBoxCall &) { return qv::MsgBoxResult::OK; });
        return true;
    }();
    (void)once;
    const QString text = qv::decodeText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    qv::TemplateModel model;
    qv::readDocumentTemplate(text, model);
    qv::Collection<qv::HelpWord> help;
    qv::readHelpDefinition(QStringLiteral("Quorvantine Help Definition File\r\n\r\n\r\n      \r\n      \r\n") + text, help);
    qv::readTemplateInfo(text);
    return 0;
}
