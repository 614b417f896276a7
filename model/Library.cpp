/*
 * Keeps the user's sound image records in two containers that must stay in step: a vector that
 * gives the order of adding, and a hash from the case-folded name to the same shared record. add,
 * removeItem, restore and clear each change both together. add and removeItem also set the changed
 * flag, and save clears it only after a successful write. The nested Persistent adapter lets the
 * file layer read and refill the library through IPersistToFile with 0-based positions, while the
 * public getModel(int) counts from 1.
 */
#include "Library.h"

#include "FileProxy.h"
#include "Global.h"
#include "platform/LineBreak.h"
#include "platform/ModalSeam.h"
#include "platform/RuntimeError.h"

#include <algorithm>
#include <utility>

namespace kivo {

namespace {

// The library file separates fields with TAB and entries with CR LF and has no
// escapes: a record holding one of these could not be read back.
bool fitsTheLibraryFile(const QString &text)
{
    return !text.contains(u'\t') && !text.contains(u'\r') && !text.contains(u'\n');
}

} // namespace

// The file layer sees the library with 0-based positions.
class Library::Persistent final : public IPersistToFile {
public:
    // Holds a reference, not a copy: the library owns this object and cannot be copied, so the
    // reference stays tied to the library that made it.
    explicit Persistent(Library &library) : m_library(library) {}

    QString name() const override { return libraryFileBaseName(); }
    bool hasChanged() const override { return m_library.hasChanged(); }
    ModelPtr getModel(int location) const override
    {
        if (location < 0 || location >= m_library.getCount())
            return nullptr;
        return m_library.m_records[static_cast<std::size_t>(location)];
    }
    int count() const override { return m_library.getCount(); }
    // The position is ignored, so records read from the file are appended in reading order, and
    // add's refusals (duplicate key, tab or line break) apply, each with its own message.
    void addModel(int, const ModelPtr &aModel) override { m_library.add(aModel); }
    // Empties both containers but leaves the changed flag as it is.
    void clear() override { m_library.clear(); }
    UnreadLines &unreadLines() const override { return m_library.m_unreadLines; }

private:
    Library &m_library;
};

Library::Library()
    : m_persistent(std::make_unique<Persistent>(*this))
{
}

Library::~Library() = default;

QString Library::keyOf(const QString &name)
{
    // Case folding makes the keys case-insensitive: "Kick" and "KICK" fold to the same key and so
    // collide.
    return name.toCaseFolded();
}

void Library::add(const ModelPtr &m)
{
    // A null record is dropped without a message.
    if (!m)
        return;
    if (!fitsTheLibraryFile(m->name()) || !fitsTheLibraryFile(m->path())) {
        msgBox(QStringLiteral("The name and the file path of a Sound Image cannot contain tabs or line breaks"));
        return;
    }
    const QString key = keyOf(m->name());
    if (m_byKey.contains(key)) {
        msgBox(QStringLiteral("Cannot have duplicate file names"));
        return;
    }
    m_byKey.insert(key, m);
    m_records.push_back(m);
    m_changed = true;
}

void Library::removeItem(const QString &strKey)
{
    // The key is folded, so any case of the name finds the record.
    const auto found = m_byKey.constFind(keyOf(strKey));
    if (found == m_byKey.cend()) {
        msgBox(QStringLiteral("File does not exist"));
        return;
    }
    // The hash and the vector hold the same shared pointer, so std::find by pointer locates the
    // record's place in the order; both must be erased to keep them in step.
    m_records.erase(std::find(m_records.begin(), m_records.end(), found.value()));
    m_byKey.erase(found);
    m_changed = true;
}

SaveOutcome Library::save()
{
    // Nothing has changed since the last read or save, so no file is written and a default outcome
    // is returned.
    if (!m_changed)
        return {};
    SaveOutcome outcome = saveToFile(persistent(), QString());
    if (outcome.failed()) {
        // A folder that is there but full is told as the system tells it.
        msgBox(QStringLiteral("Could not save Sound Image list file") + lineBreak()
               + (outcome.reason().isEmpty() ? QStringLiteral("Kivo Rudovaz Data Path does not exist") : outcome.reason()));
        return outcome;
    }
    // The flag is cleared only after a successful write, so a failed save is tried again on the
    // next call.
    m_changed = false;
    return outcome;
}

void Library::restore(std::vector<ModelPtr> records)
{
    // clear() leaves m_changed as it is, so a restore after an edit still gets written by the next
    // save.
    clear();
    for (const ModelPtr &m : records)
        m_byKey.insert(keyOf(m->name()), m);
    // The hash is built from the records before they are moved in, so both containers hold the
    // same pointers.
    m_records = std::move(records);
}

ModelPtr Library::getModel(const QString &key) const
{
    // value() gives a null pointer for a missing key, which is turned into an exception here.
    const ModelPtr model = m_byKey.value(keyOf(key));
    if (!model)
        throw RuntimeError(ErrorNumber::InvalidArgument);
    return model;
}

ModelPtr Library::getModel(int position) const
{
    if (position < 1 || position > getCount())
        throw RuntimeError(ErrorNumber::InvalidArgument);
    // Position 1 is the first record: getModel(1) reads m_records[0].
    return m_records[static_cast<std::size_t>(position - 1)];
}

QString Library::tagExist(qint32 tagValue) const
{
    // A linear scan in the order of adding, so the earliest record with the tag wins.
    const auto found = std::find_if(m_records.begin(), m_records.end(),
                                    [tagValue](const ModelPtr &m) { return m->tag() == tagValue; });
    return found == m_records.end() ? QString() : (*found)->name();
}

bool Library::nameExist(const QString &strName) const
{
    // Keys are unique without regard to case, so only the record under this key can
    // carry exactly this name.
    const ModelPtr model = m_byKey.value(keyOf(strName));
    return model && model->name() == strName;
}

IPersistToFile &Library::persistent() noexcept
{
    return *m_persistent;
}

const IPersistToFile &Library::persistent() const noexcept
{
    return *m_persistent;
}

void Library::clear()
{
    m_records.clear();
    m_byKey.clear();
}

} // namespace kivo
