// savegame.cpp -- saved games: the typed records of the save stream and the renumbering of a
// saved world when it is loaded.
#include <cstring>

#include "runtime.h"

namespace standin {

namespace {

template <typename T>
SaveRecord Record(SaveRecord::Type type, const T* values, std::size_t count)
{
    SaveRecord record;
    record.type = type;
    record.count = int(count);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(values);
    record.bytes.assign(bytes, bytes + count * sizeof(T));
    return record;
}

template <typename T>
std::vector<T> Values(const SaveRecord& record)
{
    std::vector<T> values(record.bytes.size() / sizeof(T));
    if (!values.empty()) {
        std::memcpy(values.data(), record.bytes.data(), values.size() * sizeof(T));
    }
    return values;
}

}  // namespace

SaveRecord SaveRecord::Bools(const std::vector<bool>& values)
{
    std::vector<std::uint8_t> bytes(values.begin(), values.end());
    SaveRecord record = Record(Type::Bool, bytes.data(), bytes.size());
    static_assert(sizeof(bool) == 1, "a bool record holds one byte per element");
    return record;
}

SaveRecord SaveRecord::Floats(const std::vector<float>& values)
{
    return Record(Type::Float, values.data(), values.size());
}

SaveRecord SaveRecord::Ints(const std::vector<int>& values)
{
    return Record(Type::Int, values.data(), values.size());
}

SaveRecord SaveRecord::Bytes(const std::vector<std::uint8_t>& values)
{
    return Record(Type::Void, values.data(), values.size());
}

std::vector<int> SaveRecord::AsInts() const
{
    return Values<int>(*this);
}

std::vector<float> SaveRecord::AsFloats() const
{
    return Values<float>(*this);
}

std::vector<bool> SaveRecord::AsBools() const
{
    std::vector<bool> values;
    for (const std::uint8_t byte : bytes) {
        values.push_back(byte != 0);
    }
    return values;
}

namespace detail {

Handle RenumberedHandle(Handle saved, int generation)
{
    return saved % kLoadStride + generation * kLoadStride;
}

WorldState Renumbered(const WorldState& saved, int generation, std::map<Handle, Handle>& map)
{
    WorldState world = saved;
    world.objects.clear();
    for (const auto& [old, object] : saved.objects) {
        const Handle renumbered = RenumberedHandle(old, generation);
        map[old] = renumbered;
        world.objects[renumbered] = object;
        world.objects[renumbered].handle = renumbered;
    }
    const auto convert = [&](Handle h) {
        const auto found = map.find(h);
        return found != map.end() ? found->second : Handle{0};
    };
    for (auto& [handle, object] : world.objects) {
        object.target = convert(object.target);
    }
    for (TeamState& team : world.teams) {
        team.userTarget = convert(team.userTarget);
    }
    for (auto& [slot, h] : world.teamSlots) {
        h = convert(h);
    }
    // Objects built after the load are numbered in the same generation, after the restored
    // ones, so searches in handle order break ties as in a run never saved; modulo the stride
    // they take the numbers of that run.
    world.nextHandle = RenumberedHandle(saved.nextHandle, generation);
    return world;
}

// An answer naming an object that is gone by the save is renumbered all the same: it names no
// object after the load, as it named none before.
void RenumberScriptedObjects(int generation)
{
    for (auto& [query, answers] : RT().scripts) {
        for (ScriptValue& answer : answers) {
            if (!answer.object) continue;  // only an answer naming an object holds a handle
            const Handle h = static_cast<Handle>(answer.value);
            if (h != 0) answer.value = RenumberedHandle(h, generation);
        }
    }
}

}  // namespace detail
}  // namespace standin
