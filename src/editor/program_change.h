#pragma once
// The program's own change of a document's text (loading, colouring, fonts, completions):
// DontChange keeps the Change handler from treating it as the user's edit and UndoMode 2 keeps
// it out of the undo record. The old values come back at the end of the scope, so a program
// change inside another leaves the outer one's flags in force.

namespace qv {

class ProgramChange {
public:
    ProgramChange(bool &dontChange, int &undoMode)
        : m_dontChange(dontChange), m_undoMode(undoMode), m_oldDontChange(dontChange), m_oldUndoMode(undoMode)
    {
        m_dontChange = true;
        m_undoMode = 2;
    }
    ~ProgramChange()
    {
        m_undoMode = m_oldUndoMode;
        m_dontChange = m_oldDontChange;
    }
    ProgramChange(const ProgramChange &) = delete;
    ProgramChange &operator=(const ProgramChange &) = delete;

private:
    bool &m_dontChange;
    int &m_undoMode;
    bool m_oldDontChange;
    int m_oldUndoMode;
};

} // namespace qv
