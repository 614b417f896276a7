/*
 * Carries out the facade's commands on the shared Library and LoadLists. Each command checks what
 * it needs, changes the model, saves what must persist, and answers through GlueEvents with
 * listener events and a status line. Library edits go to LibraryCommands, export and import to
 * ListExchange, transfers to ListTransfer, printing to ListPrinter, and the reserved list to
 * LastLoadedList, each built for one call. Edits of the active list go through listToEdit, so
 * while "Last Loaded" is active an Untitled copy is added, made active and edited instead.
 * SaveOutcome values are added together so that one notice covers every file touched.
 */
#include "Glue.h"

#include "commands/LastLoadedList.h"
#include "commands/LibraryCommands.h"
#include "commands/ListExchange.h"
#include "commands/ListPrinter.h"
#include "commands/ListTransfer.h"
#include "model/Factory.h"
#include "model/FileProxy.h"
#include "model/Global.h"
#include "model/Library.h"
#include "model/LoadLists.h"
#include "model/SaveOutcome.h"
#include "model/UnreadLinesNotice.h"
#include "platform/KivoTools.h"
#include "platform/LineBreak.h"
#include "platform/ModalSeam.h"

#include <QProgressBar>
#include <QWidget>

namespace kivo {

namespace {

const QString saveFailedText = QStringLiteral(" Your Load Lists could not be saved");

// One line for each list that earlier versions let have a name too long for its file
// to be saved again, and whose edits are therefore not saved; empty when there is none.
QString namesTooLongText(const LoadLists &lists)
{
    QString text;
    for (const LoadListPtr &list : lists) {
        // Both conditions must hold: a list whose name cannot be saved is not reported while the
        // list in memory still matches its file.
        if (!isSavableName(list->name()) && differsFromFile(list->persistent()))
            text += lineBreak() + QStringLiteral("The name of the Load List \"") + list->name()
                + QStringLiteral("\" is too long for its file to be saved. Rename it to a shorter name.");
    }
    return text;
}

// The binding stays loaded for the life of the program once a function is bound.
KivoTools &programKivoTools()
{
    // Built on first use and shared by every Glue whose binding is not replaced through
    // setKivoTools.
    static KivoTools tools;
    return tools;
}

} // namespace

Glue::Glue()
    : Glue(getLibrary(), getLoadLists())
{
}

Glue::Glue(Library &library, LoadLists &loadLists)
    : mLibrary(library)
    , mLoadLists(loadLists)
    , m_tools(&programKivoTools())
{
}

void Glue::setMainForm(QWidget *mainForm)
{
    m_mainForm = mainForm;
}

QString Glue::lastLoadedName()
{
    return LastLoadedList::name();
}

void Glue::update()
{
    // The library comes first, then the active list, then the set, each with row 0.
    raise([&](GlueListener &l) { l.LibraryChange(mLibrary, 0); });
    const LoadListPtr active = mLoadLists.activeLoadList();
    raise([&](GlueListener &l) { l.LoadListChange(active, 0); });
    raise([&](GlueListener &l) { l.LoadListsChange(mLoadLists, 0); });
    status(QStringLiteral(" Application loaded successfully"));
}

bool Glue::saveLibrary()
{
    return mLibrary.save().failed();
}

void Glue::addToLibrary(qint32 lngTag, const QString &strName, const QString &strPath)
{
    LibraryCommands(mLibrary, m_events).addToLibrary(lngTag, strName, strPath);
}

void Glue::removeFromLibrary(const QString &strKey, int intLoc)
{
    LibraryCommands(mLibrary, m_events).removeFromLibrary(strKey, intLoc);
}

void Glue::createLL(const QString &strName)
{
    const int before = mLoadLists.getCount();
    // newLoadList takes the name by reference, and the list is then looked up by whatever
    // newLoadList leaves there, not by strName.
    QString name = strName;
    mLoadLists.addLoadList(newLoadList(name));
    // addLoadList may refuse the list; an unchanged count ends the command with no event and no
    // status.
    if (mLoadLists.getCount() == before)
        return;
    setActiveLL(name);
    const SaveOutcome saved = mLoadLists.saveAll();
    showUnreadLinesNotice(saved);
    // The new list is taken to be the last row: with five lists after the add, the row is 4.
    const int row = mLoadLists.getCount() - 1;
    raise([&](GlueListener &l) { l.LoadListsChange(mLoadLists, row); });
    reportSaved(saved, QStringLiteral(" Your new Load List is ready to go!"));
}

void Glue::removeLL(const QString &strName, int intCmd)
{
    if (noLoadList()) {
        status(QStringLiteral(" No valid Load List to delete"));
        return;
    }
    if (isLastLoadedActive()) {
        status(QStringLiteral(" Cannot delete the Load List \"Last Loaded\""));
        return;
    }
    // A delete takes two calls: the first raises ConfirmDelete so the listener can ask, and only a
    // call with Answer::Yes removes the list.
    if (intCmd != static_cast<int>(Answer::Yes)) {
        raise([&](GlueListener &l) { l.ConfirmDelete(strName); });
        return;
    }
    const SaveOutcome removed = mLoadLists.remove(strName);
    const LoadListPtr active = mLoadLists.activeLoadList();
    raise([&](GlueListener &l) { l.LoadListChange(active, 0); });
    const int row = mLoadLists.getCount() - 1;
    raise([&](GlueListener &l) { l.LoadListsChange(mLoadLists, row); });
    const SaveOutcome saved = mLoadLists.saveAll();
    reportSaved(saved, QStringLiteral(" Load List removed!"));
    // Whether the removed list's file could be kept aside does not change the status.
    showUnreadLinesNotice(removed + saved);
}

void Glue::addToLL(const QString &strName, int intPos)
{
    if (noLoadList() || !getActiveLoadList()) {
        msgBox(QStringLiteral("Can only add Sound Image to an Active Load List"), Buttons::Ok, Icon::None,
               QStringLiteral("No Active Load List"));
        raise([&](GlueListener &l) { l.NoActiveList(QStringLiteral(" There is no Active Load List")); });
        return;
    }
    const LoadListPtr active = listToEdit();
    // -1 asks for the first empty location; any other position is used only if it is empty. With
    // intPos 3 taken, location becomes -1 and LocationNotEmpty names location 3.
    int location = intPos;
    if (location == -1)
        location = active->getCurrentEmpty();
    else if (!active->isLocationEmpty(location))
        location = -1;
    if (location != -1) {
        placeInLL(location, strName);
        return;
    }
    // With intPos -1 and no empty location, the list's current location is reported as the
    // occupied one.
    const int occupied = intPos == -1 ? active->CurrentLocation() : intPos;
    const ModelPtr current = active->getModel(occupied);
    const QString currentName = current ? current->name() : QString();
    raise([&](GlueListener &l) { l.LocationNotEmpty(currentName, occupied, strName); });
}

void Glue::placeInLL(int intLoc, const QString &strName)
{
    const ModelPtr record = mLibrary.getModel(strName);
    const QString path = record->path();
    if (fileNotExist(*record)) {
        raise([&](GlueListener &l) { l.FilesDoesNotExist(path, intLoc, strName); });
        return;
    }
    // addToLL has already gone through listToEdit, so when "Last Loaded" was active, this is the
    // Untitled copy.
    const LoadListPtr active = getActiveLoadList();
    active->add(intLoc, record);
    raise([&](GlueListener &l) { l.LoadListChange(active, intLoc + 1); });
    status(QStringLiteral(" Sound image added to ") + active->name());
}

void Glue::removeFromLL(int intLocation)
{
    if (!getActiveLoadList())
        return;
    const LoadListPtr active = listToEdit();
    active->remove(intLocation);
    raise([&](GlueListener &l) { l.LoadListChange(active, intLocation); });
    // Locations count from 0 inside the model but from 1 on the status line: location 0 shows as
    // Location 1.
    status(QStringLiteral(" Location %1 removed").arg(intLocation + 1));
}

void Glue::swapModels(int intId1, int intId2)
{
    if (!getActiveLoadList())
        return;
    const LoadListPtr active = listToEdit();
    int second = intId2;
    // swap takes the second index by reference, and the event reports whatever value swap leaves
    // there.
    active->swap(intId1, second);
    raise([&](GlueListener &l) { l.LoadListChange(active, second); });
    status(QStringLiteral(" Sound Image location swapped"));
}

void Glue::setActiveLL(const QString &strName)
{
    const LoadListPtr list = mLoadLists.getLoadList(strName);
    mLoadLists.setActiveLoadList(list);
    raise([&](GlueListener &l) { l.LoadListChange(list, 0); });
}

void Glue::exportLL(const QString &strName, const QString &strPath)
{
    ListExchange(*this, mLoadLists, m_events).exportLL(strName, strPath);
}

void Glue::importLL(const QString &strFile, const QString &strName)
{
    ListExchange(*this, mLoadLists, m_events).importLL(strFile, strName);
}

bool Glue::saveAll()
{
    // Cleared first, so the text describes only this call and stays empty when there is nothing to
    // save.
    m_saveFailure.clear();
    if (noLoadList()) {
        status(QStringLiteral(" There is nothing to save"));
        return false;
    }
    const SaveOutcome saved = mLoadLists.saveAll();
    reportSaved(saved, QStringLiteral(" All of your Load Lists has been saved"));
    if (saved.failed()) {
        const QString &reason = saved.reason();
        // A failure with reason R gives the trimmed status text, then R on its own line, then one
        // line for each list whose name is too long and whose edits are unsaved.
        m_saveFailure = saveFailedText.trimmed() + (reason.isEmpty() ? QString() : lineBreak() + reason)
            + namesTooLongText(mLoadLists);
    }
    showUnreadLinesNotice(saved);
    return saved.failed();
}

void Glue::renameLL(const QString &strNewName, const QString &strOldName)
{
    const LoadListPtr active = getActiveLoadList();
    if (!active) {
        status(QStringLiteral(" You have no Load List to rename"));
        return;
    }
    if (isLastLoadedActive()) {
        status(QStringLiteral(" Cannot rename the Load List \"Last Loaded\""));
        return;
    }
    // Going on would take the list out of the set and write over the other list's file.
    const LoadListPtr namesake = mLoadLists.getLoadList(strNewName);
    // A lookup that finds the active list itself, as when the new name is its current one, does
    // not block the rename.
    if (namesake && namesake != active) {
        status(QStringLiteral(" A Load List named ") + strNewName + QStringLiteral(" already exists"));
        return;
    }
    // The list keeps its old name, in the set and on disk, when its new files cannot be written.
    const SaveOutcome renamed = mLoadLists.rename(strOldName, strNewName);
    showUnreadLinesNotice(renamed);
    if (renamed.failed()) {
        status(saveFailedText);
        return;
    }
    const int row = mLoadLists.getCount() - 1;
    raise([&](GlueListener &l) { l.LoadListsChange(mLoadLists, row); });
    status(QStringLiteral(" Your Load List has been saved"));
}

// The name is ignored: the active list is saved, whatever name is passed.
bool Glue::saveLL(const QString &)
{
    if (noLoadList())
        return false;
    const LoadListPtr active = getActiveLoadList();
    if (!active)
        return false;
    SaveOutcome saved = mLoadLists.saveLoadList(*active);
    // The list of load lists is saved as well, and both outcomes feed one status line and one
    // notice.
    saved += saveListOfLoadLists(mLoadLists);
    reportSaved(saved, QStringLiteral(" Your Load List has been saved"));
    showUnreadLinesNotice(saved);
    return saved.failed();
}

void Glue::sendBlock(qint32 lgDevice, QProgressBar &objProgress)
{
    ListTransfer transfer(*m_tools, mLoadLists, m_events.reporter());
    const ListTransfer::Progress progress{
        [&objProgress](int done, int total) {
            // A done of 0 shows the bar and resets it. Each later call adds maximum/total by
            // integer division, so with a maximum of 100 and a total of 8, each step adds 12 and
            // eight steps from 0 reach 96.
            if (done == 0) {
                objProgress.setVisible(true);
                objProgress.setValue(objProgress.minimum());
            } else {
                objProgress.setValue(objProgress.value() + objProgress.maximum() / total);
            }
        },
        [&objProgress] { objProgress.setVisible(false); }};
    // recordLastLoaded is handed to send as its last callback; it copies the active list into
    // "Last Loaded" and saves every list.
    transfer.send(lgDevice, m_mainForm, progress, [this] { recordLastLoaded(); });
}

void Glue::recordLastLoaded()
{
    const SaveOutcome saved = LastLoadedList(mLoadLists).record();
    showUnreadLinesNotice(saved);
    raise([&](GlueListener &l) { l.LoadListsChange(mLoadLists, rowBeforeTransfer); });
    reportSaved(saved, QStringLiteral(" Finished Transferring to Kivo!"));
}

void Glue::loadAllLoadLists()
{
    mLoadLists.fillLoadLists();
    raise([&](GlueListener &l) { l.LoadListsChange(mLoadLists, 0); });
}

void Glue::getFileInfo(const QString &strKey, const QString &strSource, int strIndex)
{
    // An empty key clears the status line and the file information.
    if (strKey.isEmpty()) {
        status(QString());
        raise([&](GlueListener &l) { l.UpdateFileInfo(QString(), 0); });
        return;
    }
    // The source is compared exactly; any text other than these two changes nothing.
    if (strSource == QStringLiteral("Library")) {
        reportRecord(mLibrary.getModel(strKey));
    } else if (strSource == QStringLiteral("Loadlist")) {
        const LoadListPtr active = getActiveLoadList();
        if (active)
            reportRecord(active->getModel(strIndex));
    }
}

void Glue::reportRecord(const ModelPtr &m)
{
    if (!m)
        return;
    status(QStringLiteral(" ") + m->path());
    const QString fileName = getFileName(m->path());
    raise([&](GlueListener &l) { l.UpdateFileInfo(fileName, m->tag()); });
}

void Glue::addLoadList(const LoadListPtr &ll)
{
    // Makes ll active by its own name and saves every list; the status line changes only when a
    // save fails.
    mLoadLists.addLoadList(ll);
    setActiveLL(ll->name());
    const SaveOutcome saved = mLoadLists.saveAll();
    showUnreadLinesNotice(saved);
    const int row = mLoadLists.getCount() - 1;
    raise([&](GlueListener &l) { l.LoadListsChange(mLoadLists, row); });
    if (saved.failed())
        status(saveFailedText);
}

LoadListPtr Glue::getActiveLoadList() const
{
    return mLoadLists.activeLoadList();
}

bool Glue::noLoadList() const
{
    return mLoadLists.getCount() == 0;
}

bool Glue::isLastLoadedActive() const
{
    return LastLoadedList(mLoadLists).isActive();
}

LoadListPtr Glue::listToEdit()
{
    // copyToUntitled adds the copy, makes it active and saves, so the active list returned
    // afterwards is the copy.
    if (isLastLoadedActive())
        copyToUntitled();
    return getActiveLoadList();
}

void Glue::copyToUntitled()
{
    addLoadList(LastLoadedList(mLoadLists).untitledCopy());
}

void Glue::reportSaved(const SaveOutcome &saved, const QString &success)
{
    status(saved.failed() ? saveFailedText : success);
}

void Glue::printList(const QString &strList)
{
    ListPrinter(m_events.reporter()).printList(strList, mLibrary, mLoadLists, m_printer);
}

} // namespace kivo
