/*
 * Builds a preview page around a script and turns a run command into a program with its arguments,
 * working on strings alone.
 */
#include "editor/script_run.h"

namespace qv {

QString javaScriptPreviewPage(const QString &text)
{
    static const QLatin1String crlf("\r\n");
    // Only a bare "<html>" tag, in any letter case, counts as a whole page. Text starting with
    // another tag, even "<html lang=...>", goes into the body as markup below, and anything else
    // is wrapped as script.
    if (text.startsWith(QLatin1String("<html>"), Qt::CaseInsensitive))
        return text + crlf;
    QString page;
    auto line = [&](QStringView piece) {
        page += piece;
        page += crlf;
    };
    line(u"<html><head><title>Quorvantine Generated JavaScript Preview</title>");
    line(u"<script language='Javascript'>");
    line(u"<!--");
    line(u"function execute(){ScriptExec.location.replace('javascript:parent.'+frmExec.Command.value+';');};");
    line(u"//-->");
    line(u"</script></head><body>");
    if (text.startsWith(QLatin1Char('<'))) {
        line(text);
    } else {
        line(u"<script language='Javascript'>");
        line(u"<!--");
        line(text);
        line(u"//-->");
        line(u"</script>");
    }
    line(u"<hr><p> Results:</p><iframe name=ScriptExec width='100%'></iframe><form name='frmExec' "
         u"onSubmit='javascript:execute();return false;'><p>Execute JavaScript: <input type='text' "
         u"size='100' name='Command'><input name='Exec' type='submit' value='Execute'></p></form>"
         u"</body></html>");
    return page;
}

ShellLaunch runCommandFor(const QString &execCommand, const QString &fileName)
{
    static const QLatin1String marker("%s");
    ShellCommand split = splitShellCommand(execCommand);
    split.program.replace(marker, fileName);
    // The program already holds the real path here, so a command that is just "%s" is classified
    // by the file itself. The arguments are filled in afterwards, on the result.
    ShellLaunch l = classifyShellCommand(split);
    for (QString &arg : l.arguments)
        arg.replace(marker, fileName);
    return l;
}

} // namespace qv
