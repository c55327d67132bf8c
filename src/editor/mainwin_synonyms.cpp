// The document window's synonym files.

#include "editor/mainwin.h"
#include "common/declarations.h"

#include "editor/frame_services.h"
#include "editor/synonym_file.h"
#include "platform/msg_box.h"

namespace qv {

// Returns true only after the file has been written. A cancelled dialog or a failed write returns
// false and leaves CurSFileName and SSaved as they were, and LoadSynonyms relies on that result
// before it replaces the set.
bool Mainwin::SaveSynonyms(const QString &FileName)
{
    QString name = FileName;
    // An empty name, as LoadSynonyms passes on when CurSFileName is empty, makes the user pick the
    // file.
    if (name.isEmpty()) {
        name = frame().GetSaveFile(QStringLiteral("Save Synonyms"), QStringLiteral("Synonym File"),
                                   QStringLiteral("syn"));
        if (name.isEmpty())
            return false;
    }
    QString error;
    QList<Synonym> leftOut;
    if (!writeSynonymFile(name, Synonyms, CurFileName, &error, &leftOut)) {
        MsgBox(QStringLiteral("Could not save ") + messageExcerpt(name) + QStringLiteral(": ") + error, MsgBoxIcon::Critical,
               QStringLiteral("Quorvantine"), this);
        return false;
    }
    // Entries left out do not fail the save: the user sees each as "word = synonym" on its own
    // line, and the method still returns true.
    if (!leftOut.isEmpty()) {
        QString names;
        for (const Synonym &s : leftOut)
            names += QStringLiteral("\r\n") + messageExcerpt(s.Word) + QStringLiteral(" = ") + messageExcerpt(s.Synonym);
        MsgBox(QString::number(leftOut.size()) +
                   (leftOut.size() == 1 ? QStringLiteral(" synonym was") : QStringLiteral(" synonyms were")) +
                   QStringLiteral(" left out of ") + messageExcerpt(name) +
                   QStringLiteral(": words and synonyms may not hold double quotes or line breaks.") + names,
               MsgBoxIcon::Exclamation, QStringLiteral("Quorvantine"), this);
    }
    // Set only after the write, so a failed save under a new name keeps the old one.
    CurSFileName = name;
    SSaved = true;
    return true;
}

bool Mainwin::LoadSynonyms(const QString &FileName)
{
    if (!SSaved) {
        // Button3 is Cancel, so a stray Enter keeps the current set. No goes on to load without
        // saving.
        const int answer = MsgBox(QStringLiteral("Save changes to current set of Synonyms?"),
                                  MsgBoxButtons::YesNoCancel | MsgBoxIcon::Question | MsgBoxDefault::Button3,
                                  QStringLiteral("Quorvantine"), this);
        if (answer == MsgBoxResult::Cancel)
            return false;
        // The set is about to be replaced: when the save asked for did not happen, stop.
        if (answer == MsgBoxResult::Yes && !SaveSynonyms(CurSFileName))
            return false;
    }
    // Reading into a local collection keeps the current synonyms in place when the file cannot be
    // opened or is not valid.
    Collection<Synonym> loaded;
    switch (readSynonymFile(FileName, loaded)) {
    case SynonymFileResult::CannotOpen:
        MsgBox(QStringLiteral("Could not read ") + messageExcerpt(FileName), MsgBoxIcon::Critical, QStringLiteral("Quorvantine"), this);
        return false;
    case SynonymFileResult::NotASynonymFile:
        MsgBox(messageExcerpt(FileName) + QStringLiteral(" does is not a valid synonym file."), MsgBoxIcon::Critical,
               QStringLiteral("Quorvantine"), this);
        return false;
    case SynonymFileResult::Loaded:
        break;
    }
    // The set, its file name and the saved flag change together, so a later save goes to the file
    // just loaded.
    Synonyms = loaded;
    CurSFileName = FileName;
    SSaved = true;
    return true;
}

} // namespace qv
