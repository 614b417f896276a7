/*
 * Holds one load list as a fixed array of 12 shared record slots, plus a cursor,
 * m_currentLocation, that marks where the search for an empty slot starts. add, remove and swap
 * move that cursor, and getCurrentEmpty searches from it with wrap-around. The nested Persistent
 * adapter shows the file layer all 12 positions, with nullptr for empty ones, and routes reading
 * back through add.
 */
#include "LoadList.h"

#include "Global.h"
#include "platform/ModalSeam.h"

#include <algorithm>

namespace kivo {

// The file layer sees a list as 12 positions, whatever its count of records.
class LoadList::Persistent final : public IPersistToFile {
public:
    explicit Persistent(LoadList &list) : m_list(list) {}

    QString name() const override { return m_list.name(); }
    bool hasChanged() const override { return m_list.hasChanged(); }
    ModelPtr getModel(int location) const override { return m_list.getModel(location); }
    // This is always 12, so the file layer walks every position and sees gaps as nullptr from
    // getModel.
    int count() const override { return locationCount; }
    void addModel(int intID, const ModelPtr &aModel) override { m_list.add(intID, aModel); }
    // Empties the slots but leaves the name, the cursor and the changed flag alone.
    void clear() override { m_list.clearLocations(); }
    UnreadLines &unreadLines() const override { return m_list.m_unreadLines; }

private:
    LoadList &m_list;
};

LoadList::LoadList()
    : m_persistent(std::make_unique<Persistent>(*this))
{
}

LoadList::~LoadList() = default;

void LoadList::init(QString &strName)
{
    // isValidName trims the caller's string first; on refusal the list keeps its previous name and
    // contents.
    if (!isValidName(strName))
        return;
    m_name = strName;
    m_currentLocation = 0;
    // A freshly named list counts as unchanged, unlike a new object, whose flag starts true.
    m_changed = false;
    clearLocations();
}

void LoadList::add(int intLoc, const ModelPtr &aModel)
{
    if (!isValidIndex(intLoc)) {
        msgBox(QStringLiteral("Cannot add Sound Image at this index"));
        return;
    }
    // A null model is stored as given, which empties the location.
    m_locations[static_cast<std::size_t>(intLoc)] = aModel;
    m_changed = true;
    // The cursor moves past the filled slot and wraps: adding at 11 sets it to 0.
    m_currentLocation = (intLoc + 1) % locationCount;
}

void LoadList::remove(int intID)
{
    if (!isValidIndex(intID))
        return;
    m_locations[static_cast<std::size_t>(intID)].reset();
    m_changed = true;
    // The cursor points at the freed slot, so the next getCurrentEmpty returns that slot first.
    m_currentLocation = intID;
}

ModelPtr LoadList::getModel(int intLoc) const
{
    if (!isValidIndex(intLoc))
        return nullptr;
    const ModelPtr &model = m_locations[static_cast<std::size_t>(intLoc)];
    // A record with an empty name is reported as absent.
    return isOccupied(model) ? model : nullptr;
}

void LoadList::swap(int pos1, int &pos2)
{
    if (!isValidIndex(pos1))
        return;
    // pos2 wraps at the ends, so 12 becomes 0 and -1 becomes 11; pos1 must already be in range.
    if (pos2 > ArrayLength())
        pos2 = 0;
    else if (pos2 < 0)
        pos2 = ArrayLength();
    std::swap(m_locations[static_cast<std::size_t>(pos1)], m_locations[static_cast<std::size_t>(pos2)]);
    m_currentLocation = pos2;
}

int LoadList::getCurrentEmpty() const
{
    // The search starts at the cursor and wraps. For example, with the cursor at 10, slots 10 and
    // 11 full and slot 0 empty, it returns 0. The loop runs 13 steps, the last one rechecking the
    // start, and -1 means all 12 slots are occupied.
    for (int step = 0; step <= locationCount; ++step) {
        const int location = (m_currentLocation + step) % locationCount;
        if (isLocationEmpty(location))
            return location;
    }
    return -1;
}

bool LoadList::isLocationEmpty(int intIndex) const
{
    // An index outside 0 to 11 does not count as empty.
    return isValidIndex(intIndex) && !isOccupied(m_locations[static_cast<std::size_t>(intIndex)]);
}

int LoadList::count() const
{
    // Counts only occupied slots, so records with empty names are left out.
    return static_cast<int>(std::count_if(m_locations.begin(), m_locations.end(), isOccupied));
}

IPersistToFile &LoadList::persistent() noexcept
{
    return *m_persistent;
}

const IPersistToFile &LoadList::persistent() const noexcept
{
    return *m_persistent;
}

bool LoadList::isValidIndex(int intIndex) noexcept
{
    return intIndex >= 0 && intIndex < locationCount;
}

bool LoadList::isOccupied(const ModelPtr &model) noexcept
{
    return model != nullptr && !model->name().isEmpty();
}

void LoadList::clearLocations()
{
    for (auto &location : m_locations)
        location.reset();
}

} // namespace kivo
