/*
 * Adds and removes library records for Glue and saves the library right after each change. When
 * that save fails, saveLibraryOrRestore puts back the records copied before the change, so memory
 * keeps matching the file. Results reach the listener through the GlueEvents that Glue shares.
 */
#include "LibraryCommands.h"

#include "commands/GlueEvents.h"
#include "model/Factory.h"
#include "model/Library.h"

namespace kivo {

LibraryCommands::LibraryCommands(Library &library, GlueEvents &events)
    : m_library(library)
    , m_events(events)
{
}

bool LibraryCommands::saveLibraryOrRestore(const std::vector<ModelPtr> &before)
{
    // Returns true only for a failed save, after the records have been restored.
    if (!m_library.save().failed())
        return false;
    m_library.restore(before);
    return true;
}

void LibraryCommands::addToLibrary(qint32 lngTag, const QString &strName, const QString &strPath)
{
    // The tag is checked before the name, so a record that clashes on both is reported as
    // FileAlreadyExist, together with the text that tagExist returned.
    const QString old = m_library.tagExist(lngTag);
    if (!old.isEmpty()) {
        m_events.raise([&](GlueListener &l) { l.FileAlreadyExist(lngTag, strName, strPath, old); });
        return;
    }
    if (m_library.nameExist(strName)) {
        m_events.raise([&](GlueListener &l) { l.NameAlreadyExist(lngTag, strName, strPath); });
        return;
    }
    const std::vector<ModelPtr> before = m_library.records();
    m_library.add(newModel(lngTag, strName, strPath));
    // An unchanged count means add refused the record; nothing is saved or reported.
    if (m_library.records().size() == before.size())
        return;
    if (saveLibraryOrRestore(before)) {
        m_events.status(QStringLiteral(" File not added: the library could not be saved"));
        return;
    }
    const int row = m_library.getCount() - 1;
    m_events.raise([&](GlueListener &l) { l.LibraryChange(m_library, row); });
    m_events.status(QStringLiteral(" File added"));
}

void LibraryCommands::removeFromLibrary(const QString &strKey, int intLoc)
{
    const std::vector<ModelPtr> before = m_library.records();
    m_library.removeItem(strKey);
    if (saveLibraryOrRestore(before)) {
        m_events.status(QStringLiteral(" File not removed: the library could not be saved"));
        return;
    }
    m_events.raise([&](GlueListener &l) { l.LibraryChange(m_library, intLoc); });
    m_events.status(QStringLiteral(" File removed"));
}

} // namespace kivo
