/*
 * Keeps one program-wide list of resource tables and finds entries by exact, case-sensitive name.
 * Numbers go through the same search as text, so 7 is looked up as "#7". Tables are copied but
 * their entries are not: the entry arrays must outlive both the registration and any reference
 * handed out.
 */
#include "Resources.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "SysUtils.h"

namespace {
// Built on first use, so tables can be registered even during static initialisation.
std::vector<TResourceTable>& Tables() {
    static std::vector<TResourceTable> tables;
    return tables;
}

const TResourceEntry* Lookup(const std::string& name) {
    auto& tables = Tables();
    for (auto t = tables.rbegin(); t != tables.rend(); ++t)
        for (size_t i = 0; i < t->Count; ++i)
            if (name == t->Entries[i].Name) return &t->Entries[i];
    return nullptr;
}
}  // namespace

void RegisterResources(const TResourceTable& table) { Tables().push_back(table); }

void UnregisterResources(const TResourceTable& table) {
    auto& tables = Tables();
    // Tables match by entry array address, so a table registered twice is removed entirely.
    tables.erase(std::remove_if(tables.begin(), tables.end(),
                                [&](const TResourceTable& t) { return t.Entries == table.Entries; }),
                 tables.end());
}

const TResourceEntry& FindResource(const std::string& name) {
    if (const TResourceEntry* e = Lookup(name)) return *e;
    throw EResNotFound("Resource " + name + " not found");
}

const TResourceEntry& FindResource(int id) {
    if (const TResourceEntry* e = Lookup("#" + std::to_string(id))) return *e;
    throw EResNotFound("Resource " + std::to_string(id) + " not found");
}

bool HasResource(const std::string& name) { return Lookup(name) != nullptr; }
