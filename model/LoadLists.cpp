/*
 * Manages the set of load lists: a vector for collection order, a hash from the case-folded name
 * to the list and the name its file goes by, and the active list. Adding, removing and renaming
 * keep the vector and the hash in step. rename and remove also write or delete files, so that the
 * set, each list's file and ListOfLL.kvl agree. saveListOfLoadLists and loadListOfLoadLists write
 * and read that file, one name per line. fillLoadLists reads only the lists already in the set, so
 * it fills nothing until they have been added, for example by loadListOfLoadLists.
 */
#include "LoadLists.h"

#include "DataFileFormat.h"
#include "Factory.h"
#include "FileProxy.h"
#include "Global.h"
#include "UnreadLines.h"
#include "platform/LineBreak.h"
#include "platform/ModalSeam.h"
#include "platform/RuntimeError.h"

#include <algorithm>

namespace kivo {

namespace {

QString listOfLoadListsFile()
{
    // dataPath() ends with the separator, so the file name is appended directly.
    return dataPath() + QStringLiteral("ListOfLL.kvl");
}

} // namespace

QString LoadLists::keyOf(const QString &name)
{
    // The keys are case-insensitive: names that differ only in case fold to the same key.
    return name.toCaseFolded();
}

void LoadLists::addLoadList(const LoadListPtr &l)
{
    if (!l)
        return;
    const QString key = keyOf(l->name());
    if (m_byKey.contains(key)) {
        msgBox(QStringLiteral("Load List: ") + l->name() + QStringLiteral(" already exist!"), Buttons::Ok,
               Icon::None, QStringLiteral("Cannot Insert Load List"));
        return;
    }
    m_byKey.insert(key, Keyed{l->name(), l});
    m_lists.push_back(l);
}

SaveOutcome LoadLists::saveAll()
{
    SaveOutcome outcome;
    // Every list is written even after one fails, with the outcomes summed; the list-of-load-lists
    // file is written last.
    for (const auto &list : m_lists)
        outcome += saveLoadList(*list);
    return outcome + saveListOfLoadLists(*this);
}

bool LoadLists::hasUnsavedChanges() const
{
    // Compares each list against its file through differsFromFile rather than reading the list's
    // changed flag.
    return std::any_of(m_lists.cbegin(), m_lists.cend(),
                       [](const LoadListPtr &list) { return differsFromFile(list->persistent()); });
}

SaveOutcome LoadLists::saveLoadList(const LoadList &l, const QString &strNewName)
{
    return saveToFile(l.persistent(), strNewName);
}

SaveOutcome LoadLists::remove(const QString &strName)
{
    const auto found = m_byKey.constFind(keyOf(strName));
    if (found == m_byKey.cend())
        return {};
    // The entry is copied before the erase, as the erase invalidates the iterator. The file
    // deleted is the one under the name the list was added with.
    const Keyed removed = found.value();
    m_byKey.erase(found);
    m_lists.erase(std::find(m_lists.begin(), m_lists.end(), removed.list));
    SaveOutcome deleted = deleteLoadListFile(removed.name, removed.list->persistent().unreadLines());
    // The last list becomes active whether or not the removed list was active, and nullptr when no
    // list remains.
    m_active = m_lists.empty() ? nullptr : m_lists.back();
    return deleted;
}

SaveOutcome LoadLists::rename(const QString &strOldName, const QString &strNewName)
{
    const auto found = m_byKey.constFind(keyOf(strOldName));
    if (found == m_byKey.cend())
        return SaveOutcome::failure();
    const Keyed old = found.value();
    UnreadLines &unread = old.list->persistent().unreadLines();
    // The original place is kept so the move can be undone if the list-of-load-lists file cannot
    // be written.
    const auto position = static_cast<std::size_t>(std::find(m_lists.begin(), m_lists.end(), old.list) - m_lists.begin());
    SaveOutcome outcome = saveLoadList(*old.list, strNewName);
    // If the file under the new name cannot be written, nothing in the set or on disk has changed
    // yet.
    if (outcome.failed())
        return outcome;
    // A new name that differs only in case may name the old file itself.
    const bool oneFile = isSameLoadListFile(old.name, strNewName);
    // size() - 1 is taken before rekey erases the list, which leaves exactly that many lists, so
    // the insert puts the list at the end: with 3 lists it goes back in at position 2.
    rekey(old.name, strNewName, m_lists.size() - 1);
    outcome += saveListOfLoadLists(*this);
    const bool renamed = !outcome.failed();
    if (!renamed)
        rekey(strNewName, old.name, position);
    // The file of the name that the list does not keep goes. One that stays, as it
    // could not be kept aside, is no failure of the rename.
    if (!oneFile)
        outcome += deleteLoadListFile(renamed ? old.name : strNewName, unread).copiesOnly();
    return outcome;
}

void LoadLists::rekey(const QString &oldName, const QString &newName, std::size_t position)
{
    // take() removes the hash entry. The list is then taken out of the vector, renamed and
    // reinserted at the position, and it is filed again under the new key and name.
    const LoadListPtr list = m_byKey.take(keyOf(oldName)).list;
    m_lists.erase(std::find(m_lists.begin(), m_lists.end(), list));
    list->setName(newName);
    m_lists.insert(m_lists.begin() + static_cast<std::ptrdiff_t>(position), list);
    m_byKey.insert(keyOf(newName), Keyed{newName, list});
}

LoadListPtr LoadLists::getLoadList(const QString &strName) const
{
    // A missing name gives a default Keyed, so the answer is nullptr.
    return m_byKey.value(keyOf(strName)).list;
}

SaveOutcome LoadLists::exportLoadList(const QString &strName, const QString &dirPath)
{
    // The active list is exported whatever strName is, as strName only names the folder and the
    // file. This throws when no list is active.
    const LoadList &active = requireActive();
    const QString folder = dirPath + strName;
    const FolderState state = ensureFolder(folder);
    const QString dest = folder + pathSeparator();
    // The last argument tells writePackage whether this call created the folder.
    return writePackage(active.persistent(), dest, exportFileName(strName), state == FolderState::Created);
}

QString LoadLists::exportFileName(const QString &strName)
{
    return strName + QStringLiteral(".kxf");
}

void LoadLists::importLoadList(const QString &strFile)
{
    // Throws when no list is active.
    loadFromFile(requireActive().persistent(), strFile);
}

void LoadLists::fillLoadLists()
{
    // An empty name makes each list read its own file.
    for (const auto &list : m_lists)
        loadFromFile(list->persistent(), QString());
}

void LoadLists::copyInto(const LoadList &source, LoadList &target) const
{
    // Fresh records are made for the target, so source and target share no records. An empty
    // source location passes nullptr, which empties that target location. Each add marks the
    // target changed, and its cursor ends at 0.
    for (int i = 0; i <= source.ArrayLength(); ++i) {
        const ModelPtr model = source.getModel(i);
        target.add(i, model ? newModel(model->tag(), model->name(), model->path(), model->pathBytes()) : nullptr);
    }
}

QString LoadLists::toString() const
{
    QString text;
    for (const auto &list : m_lists)
        text += list->name() + lineBreak();
    return text;
}

LoadList &LoadLists::requireActive() const
{
    if (!m_active)
        throw RuntimeError(ErrorNumber::Other, QStringLiteral("There is no active Load List"));
    return *m_active;
}

SaveOutcome saveListOfLoadLists(LoadLists &lists)
{
    return writeFile(lists.toString(), listOfLoadListsFile(), lists.unreadLines());
}

void loadListOfLoadLists(LoadLists &lists)
{
    const QString file = listOfLoadListsFile();
    // When there is no file, the set and its record stay as they are.
    if (fileNotExist(file))
        return;
    const QString text = readFile(file, 0);
    bool passedOver = false;
    for (const QStringView piece : splitLines(text)) {
        QString name = piece.toString();
        const LoadListPtr list = newLoadList(name);
        // A name that the name rules refuse would give a list without a name and
        // without a file of its own.
        if (list->name().isEmpty()) {
            // Blank lines are skipped without being noted as passed over.
            passedOver = passedOver || !isBlank(piece);
            continue;
        }
        // A list whose file has gone holds nothing more than its name.
        if (fileNotExist(dataFile(piece.toString())))
            continue;
        // addLoadList refuses a duplicate name with its own message; the unchanged count is how
        // the refusal is noticed here.
        const int before = lists.getCount();
        lists.addLoadList(list);
        passedOver = passedOver || lists.getCount() == before;
    }
    // The note is made once for the whole file, after every line has been looked at.
    lists.unreadLines().note(file, passedOver);
}

} // namespace kivo
